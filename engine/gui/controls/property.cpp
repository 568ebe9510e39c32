/*
 * Binds one field of a caller's record to a text line and, for draggable types, a button. Typing
 * runs Changed, which writes the field; Dragged only composes a text and sets it on the line,
 * whose callback then does the same write. The callbacks hold the row's address, so a row must
 * stay in place while its controls live.
 */
#include "engine/gui/controls/property.h"

#include <cmath>

#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/core/number_text.h"
#include "engine/gui/gui.h"
#include "engine/math/scalar.h"

namespace Ko {
namespace {
Bool HasDragButton(Byte type) {
  switch (type) {
    case MEMBER_INT: case MEMBER_UINT: case MEMBER_REAL: case MEMBER_VEC2: case MEMBER_INT_VEC2: return true;
  }
  return false;
}

// A colour of 3 or 4 bytes has one byte per channel, so it counts as whole numbers. The final
// range test relies on the enum keeping its types from MEMBER_INT_VEC2 to MEMBER_BYTE_VEC4
// together.
Bool IntegerType(const MemberDesc &m) {
  switch (m.type) {
    case MEMBER_BOOL: case MEMBER_INT: case MEMBER_UINT: case MEMBER_UID: return true;
    case MEMBER_COLOR: return m.size == 3 || m.size == 4;
  }
  return m.type >= MEMBER_INT_VEC2 && m.type <= MEMBER_BYTE_VEC4;
}

Bool WideType(const MemberDesc &m) {
  switch (m.type) {
    case MEMBER_REAL: return m.size == 8;
    case MEMBER_VEC2: return m.size == 16;
    case MEMBER_VEC3: return m.size == 24;
    case MEMBER_VEC4: return m.size == 32;
    case MEMBER_COLOR: return m.size == 24 || m.size == 32;
  }
  return false;
}
}  // namespace

Property::~Property() {
  button.clear();
  textline.clear();
  name.clear();
}

Int Property::usedPrecision() const {
  if (precision != AutoPrecision) return precision;
  if (IntegerType(member)) return 0;
  return WideType(member) ? 9 : 3;
}

// The upper bound is applied last and wins if the two cross: with min 5 and max 3, a 4 becomes 5
// and then 3.
Dbl Property::clamp(Dbl v) const {
  if (hasMin && v < min) v = min;
  if (hasMax && v > max) v = max;
  return v;
}

Property &Property::setup(const String &label, const MemberDesc &m) {
  member = m;
  editor = GO_TEXTLINE;
  textline.create().func(Changed, this, true);
  button.clear();
  if (HasDragButton(m.type)) {
    button.create();
    button.style = BUTTON_STYLE_PROPERTY;
    button.mode = BUTTON_REPEAT;
    button.setFocusable(false);
    button.func(Dragged, this, true);
  }
  if (IntegerType(m)) dragScale = 40;
  name.create(label);
  return *this;
}

Property &Property::range(Dbl lo, Dbl hi) {
  min = lo, max = hi;
  hasMin = hasMax = 1;
  return *this;
}

Property &Property::refresh() {
  // QUIET keeps Changed from running; otherwise a field of 0.12345 shown with 3 digits would be
  // overwritten by its own rounded text.
  textline.set(member.asText(object, usedPrecision()), QUIET);
  return *this;
}

Property &Property::addTo(GuiObj &parent) {
  parent.add(name);
  parent.add(textline);
  if (button.is()) parent.add(button);
  return *this;
}

void Property::Changed(void *p) {
  Property &row = *static_cast<Property *>(p);
  const String &t = row.textline.text;
  switch (row.member.type) {
    case MEMBER_INT: row.member.setLong(row.object, Long(row.clamp(Dbl(ParseLong(t()))))); break;
    // The outer Max guards against a negative bound, as converting a negative double to an
    // unsigned type is undefined.
    case MEMBER_UINT: row.member.setULong(row.object, ULong(Max(0.0, row.clamp(Dbl(ParseULong(t())))))); break;
    case MEMBER_REAL: row.member.setDouble(row.object, row.clamp(ParseDbl(t()))); break;
    default: row.member.setText(row.object, t); break;
  }
}

void Property::Dragged(void *p) {
  Property &row = *static_cast<Property *>(p);
  GuiManager &g = GUI;
  Vec2 move;
  Int pointers = 0;
  Bool allPushed = true;
  for (Int i = 0; i < Touches.count(); ++i) {
    Touch &t = Touches[i];
    if (t.on() && t.guiObject == &row.button) {
      move += t.delta;
      ++pointers;
      allPushed &= t.pd();
    }
  }
  if (g.mouseObject == &row.button && Mouse.b(MOUSE_LEFT)) {
    move += Mouse.delta;
    ++pointers;
    allPushed &= Mouse.bp(MOUSE_LEFT);
  }
  if (!pointers) return;
  // The field is read only when allPushed holds for all pointers counted, so a second finger
  // joining a drag does not restart it.
  if (allPushed) row.drag = row.member.asDouble(row.object);
  Flt d = move.x + move.y;
  // Without movement the text is not set again, so a mere press cannot round the field.
  if (d == 0) return;
  // The sum stays unrounded so that slow drags add up: at scale 40, three moves of 0.005 take 10
  // to 10.6, shown as 11, while rounding at each step would stay at 10.
  row.drag = row.clamp(row.drag + Dbl(row.dragScale) * d);
  String text;
  switch (row.member.type) {
    case MEMBER_BOOL: case MEMBER_INT: text = FormatInt(Int(std::round(row.drag))); break;
    case MEMBER_UINT: text = FormatReal(Max(0.0, std::round(row.drag)), 0); break;
    default: text = FormatReal(row.drag, row.usedPrecision()); break;
  }
  row.textline.set(text);
}

Rect PropertiesLayout(Memx<Property> &rows, const Vec2 &leftTop, Flt h, Flt w, const TextStyle *labelStyle) {
  if (!labelStyle) {
    const GuiSkin *s = GUI.defaultSkin.get();
    labelStyle = s ? s->textStyle.get() : nullptr;
  }
  Flt label = 0;
  if (labelStyle)
    for (Int i = 0; i < rows.count(); ++i) label = Max(label, labelStyle->textWidth(rows[i].name.text));
  Flt e = 0.92f * h;
  Flt alignX = labelStyle ? labelStyle->align.x : 0;
  Flt right = leftTop.x;
  for (Int i = 0; i < rows.count(); ++i) {
    Property &row = rows[i];
    Flt top = leftTop.y - i * h, centre = top - h / 2;
    // The label's rect is a single point, placed by the style's alignment: for a 0.4 wide column
    // it lies at 0.2 for align 0, at 0 for 1 and at 0.4 for -1.
    Flt ax = leftTop.x + label / 2 * (1 - alignX);
    row.name.rect(Rect(ax, centre, ax, centre));
    row.name.textStyle.set(const_cast<TextStyle *>(labelStyle));
    Flt x = leftTop.x + label + 0.01f;
    // A row with a button gives up the button's width, so the right edges of all rows line up.
    Flt lineW = row.button.is() ? w - e : w;
    row.textline.rect(Rect(x, centre - e / 2, x + lineW, centre + e / 2));
    Flt end = x + lineW;
    if (row.button.is()) {
      row.button.rect(Rect(end, centre - e / 2, end + e, centre + e / 2));
      end += e;
    }
    right = Max(right, end);
  }
  return Rect(leftTop.x, leftTop.y - rows.count() * h, right, leftTop.y);
}
}  // namespace Ko
