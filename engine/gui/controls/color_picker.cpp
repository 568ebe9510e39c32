/*
 * Keeps one colour in two forms, linear RGBA and HSB, and lets it be edited by dragging on drawn
 * areas or by typing into property rows. Whichever form is edited, the other is recomputed first,
 * then the callback runs, then the rows that show affected values are refreshed. Both forms are
 * stored because RGB cannot hold everything HSB does: a grey has no hue, and black has no
 * saturation either. The colour held when the window was last opened from hidden is kept apart, so
 * a click can bring it back. create must run before the rows exist.
 */
#include "engine/gui/controls/color_picker.h"

#include <cmath>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/core/number_text.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/gui/controls/control_call.h"
#include "engine/gui/gui.h"
#include "engine/math/scalar.h"
#include "engine/math/solids.h"

namespace Ko {
namespace {
// The Windows virtual-key code of the browser Back key, which closes the picker just as Escape
// does.
constexpr Byte KEY_BROWSER_BACK = 0xA6;

Flt Sat01(Flt v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
Rect Moved(Rect r, const Vec2 &d) { return r += d; }

// Exact comparison, with no tolerance: the smallest difference counts as a change and leads to a
// callback.
Bool Same(const Vec4 &a, const Vec4 &b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
Bool Same(const Vec &a, const Vec &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Maps a row number to the float it edits, by reference, so that the same function serves reading
// and writing. The RGBA row has no single channel and would fall into the default case, luminance,
// which is why the tables below give that row its own pair of functions.
Flt &Channel(ColorPicker &p, Int row) {
  switch (row) {
    case ColorPicker::RED: return p.rgba.x;
    case ColorPicker::GREEN: return p.rgba.y;
    case ColorPicker::BLUE: return p.rgba.z;
    case ColorPicker::ALPHA: return p.rgba.w;
    case ColorPicker::HUE: return p.hsb.x;
    case ColorPicker::SAT: return p.hsb.y;
    default: return p.hsb.z;
  }
}

// Saturation and brightness are clamped for the conversion only; the hsb passed in keeps its
// values, and hue goes through as it is.
Vec RgbOf(const Vec &hsb) { return HsbToRgb(Vec(hsb.x, Sat01(hsb.y), Sat01(hsb.z))); }

// The bytes the RGBA row shows: sRGB red, green, blue and alpha x 255.
Color ShownBytes(const Vec4 &rgba) {
  Color c = ColorFromLinear(rgba.xyz());
  // Adding 0.5 before the cast rounds to nearest instead of cutting off: alpha 0.5 gives 127.5 +
  // 0.5 = 128.
  c.a = Byte(Sat01(rgba.w) * 255 + 0.5f);
  return c;
}

Int HexDigit(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// One instance per row, so that a plain function pointer without a row argument can stand in the
// table. In byte mode the stored 0 to 1 value is scaled for display only: 0.2 shows as 51.
template <Int R> String RowText(const void *p) {
  const ColorPicker &cp = *static_cast<const ColorPicker *>(p);
  Flt v = Channel(const_cast<ColorPicker &>(cp), R);
  if (cp.realMode) return FormatReal(v, 3);
  return FormatInt(Int(std::lround(v * 255)));
}

template <Int R> void RowSet(void *p, const String &text) {
  ColorPicker &cp = *static_cast<ColorPicker *>(p);
  // Undoes the scaling of RowText: in byte mode a typed 51 becomes 51 / 255 = 0.2. No clamping
  // happens here.
  Flt v = ParseFloat(text());
  if (!cp.realMode) v /= 255;
  Flt &c = Channel(cp, R);
  Bool changed = v != c;
  if (changed) c = v;
  // Relies on red, green and blue being the first rows. The other colour form is brought up to
  // date before call(), so the callback never sees rgba and hsb disagree. The edited row itself is
  // not in the refresh list.
  if (R <= ColorPicker::BLUE) {
    if (changed) {
      cp.hsb = RgbToHsb(cp.rgba.xyz());
      cp.call();
    }
    cp.refresh({ColorPicker::HUE, ColorPicker::SAT, ColorPicker::LUM, ColorPicker::RGBA});
  } else if (R == ColorPicker::ALPHA) {
    // Alpha has no part in HSB, so only the hex row depends on it.
    if (changed) cp.call();
    cp.refresh(ColorPicker::RGBA);
  } else {
    if (changed) {
      Vec rgb = RgbOf(cp.hsb);
      cp.rgba = Vec4(rgb, cp.rgba.w);
      cp.call();
    }
    cp.refresh({ColorPicker::RED, ColorPicker::GREEN, ColorPicker::BLUE, ColorPicker::RGBA});
  }
}

String RgbaText(const void *p) {
  Color c = ShownBytes(static_cast<const ColorPicker *>(p)->rgba);
  static const char Hex[] = "0123456789ABCDEF";
  Char out[9];
  Byte b[4] = {c.r, c.g, c.b, c.a};
  // High digit first, two characters per byte: 0x3C is written as "3" and then "C".
  for (Int i = 0; i < 4; ++i) out[i * 2] = Char(Hex[b[i] >> 4]), out[i * 2 + 1] = Char(Hex[b[i] & 15]);
  out[8] = 0;
  return String(out);
}

// Typed bytes equal to the shown ones change nothing; others are sRGB like the shown text.
void RgbaSet(void *p, const String &text) {
  ColorPicker &cp = *static_cast<ColorPicker *>(p);
  Byte b[4] = {};
  const Char *t = text();
  // Reads up to eight digits and stops at the first character that is not one, the terminator
  // included. Bytes not reached stay 0, and a lone digit counts as the high one: "FF8" gives FF,
  // 80, 00, 00, so the alpha is 0 too.
  for (Int i = 0; i < 4; ++i) {
    Int hi = HexDigit(*t);
    if (hi < 0) break;
    ++t;
    Int lo = HexDigit(*t);
    if (lo < 0) {
      b[i] = Byte(hi << 4);
      break;
    }
    ++t;
    b[i] = Byte(hi << 4 | lo);
  }
  Color typed(b[0], b[1], b[2], b[3]);
  Color shown = ShownBytes(cp.rgba);
  if (typed.r != shown.r || typed.g != shown.g || typed.b != shown.b || typed.a != shown.a) {
    Vec4 v = SRGBToLinear(typed);
    if (!Same(v, cp.rgba)) {
      cp.rgba = v;
      cp.hsb = RgbToHsb(v.xyz());
      cp.call();
    }
  }
  cp.refresh({ColorPicker::RED, ColorPicker::GREEN, ColorPicker::BLUE, ColorPicker::ALPHA, ColorPicker::HUE,
              ColorPicker::SAT, ColorPicker::LUM});
}

void ToggleRealMode(void *p) {
  ColorPicker &cp = *static_cast<ColorPicker *>(p);
  cp.setRealMode(!cp.realMode);
}

// Indexed by row number, like the two tables that follow; the three must stay in the order of the
// row enum. Entry 4 is the hex row.
const MemberDesc::TextFunc RowGets[ColorPicker::ROWS] = {
    RowText<0>, RowText<1>, RowText<2>, RowText<3>, RgbaText, RowText<5>, RowText<6>, RowText<7>};
const MemberDesc::SetFunc RowSets[ColorPicker::ROWS] = {
    RowSet<0>, RowSet<1>, RowSet<2>, RowSet<3>, RgbaSet, RowSet<5>, RowSet<6>, RowSet<7>};
const Char *const RowNames[ColorPicker::ROWS] = {u"Red", u"Green", u"Blue", u"Alpha",
                                                 u"RGBA", u"Hue", u"Sat", u"Lum"};
}  // namespace

// Parts.
Bool ColorPicker::Part::pointer(const GuiContext &ctx, Vec2 &pos) const {
  // Finds the position pressing on this part: the mouse while its left button is held, else the
  // first active touch that belongs to the part. pos is written only when the result is true.
  if (!ctx.visible || !ctx.enabled || !visible || disabled_) return false;
  if (GUI.mouseObject == this && Mouse.b(MOUSE_LEFT)) {
    pos = Mouse.position;
    return true;
  }
  for (Int i = 0; i < Touches.count(); ++i) {
    const Touch &t = Touches[i];
    if (t.on() && t.guiObject == this) {
      pos = t.position;
      return true;
    }
  }
  return false;
}

void ColorPicker::SatLum::update(const GuiContext &ctx) {
  Vec2 p;
  if (!pointer(ctx, p)) return;
  Rect r = Moved(rect_, ctx.offset);
  ColorPicker &cp = picker();
  // The position becomes a fraction of the area, saturation rightwards and brightness upwards.
  // Clamping makes a pointer beyond the edge pick the edge value: 1.19 of the width counts as 1.
  cp.setHsb(Vec(cp.hsb.x, Sat01((p.x - r.min.x) / r.w()), Sat01((p.y - r.min.y) / r.h())));
}

void ColorPicker::Hue::update(const GuiContext &ctx) {
  Vec2 p;
  if (!pointer(ctx, p)) return;
  Rect r = Moved(rect_, ctx.offset);
  ColorPicker &cp = picker();
  cp.setHsb(Vec(Sat01((p.y - r.min.y) / r.h()), cp.hsb.y, cp.hsb.z));
}

void ColorPicker::Colors::update(const GuiContext &ctx) {
  Vec2 p;
  if (!pointer(ctx, p)) return;
  Rect r = Moved(rect_, ctx.offset);
  // Only the lower half, where the old colour is drawn, reacts; a press on the new colour above it
  // does nothing.
  if (p.x < r.min.x || p.x > r.max.x || p.y < r.min.y || p.y > r.center().y) return;
  ColorPicker &cp = picker();
  // While the button stays down this runs on every update, so the comparison keeps the callback to
  // the one time the colour really changes.
  if (!Same(cp.rgba, cp.oldRgba)) {
    cp.rgba = cp.oldRgba;
    cp.hsb = RgbToHsb(cp.rgba.xyz());
    cp.call();
  }
  for (Int i = 0; i < ROWS; ++i) cp.refresh(i);
}

void ColorPicker::SatLum::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  const ColorPicker &cp = picker();
  Rect r = Moved(rect_, ctx.offset);
  D.clip(&ctx.clip);
  // The area is split into 8 x 8 cells of two triangles, with the exact colour computed at each
  // corner. Blending across one large quad would stray much further from the true HSB surface.
  constexpr Int N = 8;
  Batcher.end();
  Batcher.setType(VI_2D_COL, 0);
  for (Int y = 0; y < N; ++y)
    for (Int x = 0; x < N; ++x) {
      Flt x0 = Flt(x) / N, x1 = Flt(x + 1) / N, y0 = Flt(y) / N, y1 = Flt(y + 1) / N;
      Vec2 a(r.min.x + x0 * r.w(), r.min.y + y0 * r.h()), b(r.min.x + x1 * r.w(), a.y),
          c(a.x, r.min.y + y1 * r.h()), d(b.x, c.y);
      Color ca = ColorHSB(cp.hsb.x, x0, y0), cb = ColorHSB(cp.hsb.x, x1, y0), cc = ColorHSB(cp.hsb.x, x0, y1),
            cd = ColorHSB(cp.hsb.x, x1, y1);
      // Clockwise on screen, as every 2D shape.
      Batcher.addTriCol(cc, cd, ca, c, d, a);
      Batcher.addTriCol(cd, cb, ca, d, b, a);
    }
  Batcher.end();
  r.draw(GUI.borderColor(), false);
  // D.alpha hands back the state it replaces, which is restored once the marker is drawn so that
  // later drawing is unaffected.
  Byte was = D.alpha(13);
  Circle circle;
  circle.r = 0.01f;
  circle.pos = Vec2(r.min.x + Sat01(cp.hsb.y) * r.w(), r.min.y + Sat01(cp.hsb.z) * r.h());
  circle.draw(Color(255, 255, 255, 255), false, 96);
  D.alpha(was);
}

void ColorPicker::Hue::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  const ColorPicker &cp = picker();
  Rect r = Moved(rect_, ctx.offset);
  D.clip(&ctx.clip);
  Color below(255, 0, 0, 255);
  Flt bottom = r.min.y;
  Batcher.end();
  Batcher.setType(VI_2D_COL, 0);
  // Each band covers 1/72 of the hue circle, or 5 degrees, and starts with the colour the last one
  // ended on, so no seams show. Since 72 is a multiple of 6, the pure hues fall exactly on band
  // edges: yellow, at 1/6, is the top of band 12.
  for (Int i = 1; i <= 72; ++i) {
    Flt top = r.min.y + Flt(i) / 72 * r.h();
    Color above = ColorHue(Flt(i) / 72);
    Vec2 a(r.min.x, bottom), b(r.max.x, bottom), c(r.min.x, top), d(r.max.x, top);
    Batcher.addTriCol(above, above, below, c, d, a);
    Batcher.addTriCol(above, below, below, d, b, a);
    below = above;
    bottom = top;
  }
  Batcher.end();
  r.draw(GUI.borderColor(), false);
  Byte was = D.alpha(13);
  Flt y = r.min.y + Sat01(cp.hsb.x) * r.h();
  Rect marker(r.min.x - 0.01f, y - 0.008f, r.max.x + 0.01f, y + 0.008f);
  marker.draw(Color(255, 255, 255, 255), false);
  D.alpha(was);
}

void ColorPicker::Colors::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  const ColorPicker &cp = picker();
  Rect r = Moved(rect_, ctx.offset);
  D.clip(&ctx.clip);
  auto bytes = [](const Vec4 &c) {
    return Color(Byte(Sat01(c.x) * 255 + 0.5f), Byte(Sat01(c.y) * 255 + 0.5f), Byte(Sat01(c.z) * 255 + 0.5f), 255);
  };
  Flt mid = r.center().y;
  Rect(r.min.x, mid, r.max.x, r.max.y).draw(bytes(cp.rgba));
  Rect(r.min.x, r.min.y, r.max.x, mid).draw(bytes(cp.oldRgba));
  r.draw(GUI.borderColor(), false);
}

// The picker.
ColorPicker::ColorPicker() : rows(32) {}

ColorPicker::~ColorPicker() {
  // Off the window first, so nothing it lists is freed under it.
  Window::clear();
  rows.freeAll();
  newLabel.clear();
  oldLabel.clear();
  modeButton.clear();
  colors.clear();
  hue.clear();
  satLum.clear();
}

ColorPicker &ColorPicker::create(const String &name) {
  TextStyle &label = labelStyle;
  label.reset(1);
  label.size = Vec2(0.04f, 0.04f);
  label.align = Vec2(1, 0);

  String t = u"Color Picker";
  if (name.is()) {
    t += u" - \"";
    t += name;
    t += u"\"";
  }
  Window::create(t);
  rect(Rect(-0.505f, -0.345f, 0.505f, 0.345f));
  if (GUI.desktop) GUI.desktop->add(*this);
  buttons[2].show();

  satLum.create(this);
  // Each part is placed from the rectangle of the one before it, so this order matters: the hue
  // strip spans x 0.635 to 0.685, and the colour swatch then starts at 0.725.
  satLum.rect(Rect(0.04f, -0.595f, 0.595f, -0.04f));
  add(satLum);
  const Rect &s = satLum.rect_;
  hue.create(this);
  hue.rect(Rect(s.max.x + 0.04f, s.min.y, s.max.x + 0.09f, s.max.y));
  add(hue);
  const Rect &h = hue.rect_;
  colors.create(this);
  colors.rect(Rect(h.max.x + 0.04f, h.max.y - 0.14f, h.max.x + 0.18f, h.max.y));
  add(colors);
  const Rect &c = colors.rect_;
  newLabel.create(u"New");
  oldLabel.create(u"Old");
  for (Text *l : {&newLabel, &oldLabel}) {
    Flt y = c.min.y + (l == &newLabel ? 0.75f : 0.25f) * c.h();
    l->rect(Rect(c.max.x + 0.01f, y, c.max.x + 0.01f, y));
    l->textStyle.set(&label);
    add(*l);
  }
  // c.min.x - 0.04 is the right edge of the hue strip, so cx is the middle of the space between
  // the strip and the client's right side.
  Flt cx = (clientRect_.w() + c.min.x - 0.04f) / 2;
  modeButton.create(u"Byte / Real");
  modeButton.rect(Rect(cx - 0.1f, c.min.y - 0.01f - 0.04f, cx + 0.1f, c.min.y - 0.01f));
  modeButton.mode = BUTTON_TOGGLE;
  modeButton.setFocusable(false);
  modeButton.func(ToggleRealMode, this, false);
  add(modeButton);

  rows.freeAll();
  rows.setNum(ROWS);
  for (Int i = 0; i < ROWS; ++i) {
    MemberDesc m;
    m.set(i == RGBA ? MEMBER_STRING : MEMBER_INT, 0, 0);
    m.textFunc = RowGets[i];
    m.setFunc = RowSets[i];
    Property &p = rows[i];
    p.setup(RowNames[i], m);
    // The row functions cast this pointer back to a ColorPicker, so it has to be the picker
    // itself.
    p.object = this;
    p.addTo(*this);
  }
  rows[RGBA].textline.setTooltip(u"Color in RRGGBBAA Hexadecimal format");
  PropertiesLayout(rows, Vec2(c.min.x, modeButton.rect_.min.y - 0.01f), 0.045f, 0.15f, &label);
  TextLine &hex = rows[RGBA].textline;
  hex.maxLength(8);
  Rect hr = hex.rect_;
  hr.max.x += hr.h();
  hex.rect(hr);

  // setRealMode returns early when the mode is unchanged. Starting from 1 forces the switch to
  // bytes to run in full, which gives the new rows their range, drag scale and type. It skips the
  // hex row, hence the separate refresh.
  realMode = 1;
  setRealMode(false);
  refresh(RGBA);
  return *this;
}

ColorPicker &ColorPicker::func(GuiCallback f, void *user, Bool imm) {
  func_ = f;
  funcUser = user;
  immediate = imm;
  return *this;
}

void ColorPicker::call() { RunControlCall(func_, funcUser, immediate); }

void ColorPicker::refresh(Int row) {
  // Row numbers outside the present rows are ignored.
  if (row >= 0 && row < rows.count()) rows[row].refresh();
}

void ColorPicker::refresh(std::initializer_list<Int> list) {
  for (Int r : list) refresh(r);
}

ColorPicker &ColorPicker::setColor(const Vec4 &c, Byte mode) {
  if (!Same(c, rgba)) {
    rgba = c;
    hsb = RgbToHsb(c.xyz());
    // Only QUIET holds the callback back; the other modes behave alike here. The rows are
    // refreshed in either case.
    if (mode != QUIET) call();
  }
  for (Int i = 0; i < ROWS; ++i) refresh(i);
  return *this;
}

ColorPicker &ColorPicker::setHsb(const Vec &v, Byte mode) {
  if (!Same(v, hsb)) {
    // hsb is stored as given and never derived back from the RGB, so dragging the brightness down
    // to black and up again keeps the hue and saturation.
    hsb = v;
    rgba = Vec4(RgbOf(v), rgba.w);
    if (mode != QUIET) call();
  }
  refresh({RED, GREEN, BLUE, HUE, SAT, LUM, RGBA});
  return *this;
}

// Changes how the rows present and accept values; rgba and hsb are not written here. The hex row
// looks the same in both modes and is left out.
ColorPicker &ColorPicker::setRealMode(Bool real) {
  if (Bool(realMode) == real) return *this;
  realMode = real;
  for (Int i = 0; i < rows.count(); ++i) {
    if (i == RGBA) continue;
    Property &p = rows[i];
    p.range(0, real ? 1 : 255);
    p.dragScale = real ? 0.4f : 40.0f;
    p.member.type = real ? MEMBER_REAL : MEMBER_INT;
    p.refresh();
  }
  return *this;
}

GuiObj &ColorPicker::show() {
  // Taken only on the way from hidden to shown, so calling show on an open picker does not
  // overwrite the colour the user can return to.
  if (hidden()) oldRgba = rgba;
  return Window::show();
}

void ColorPicker::update(const GuiContext &ctx) {
  GuiManager &g = GUI;
  if (!updateWindow(ctx)) return;
  if (g.keyboardWindow != this) return;
  const KeyEvent &k = Keyboard.current;
  Bool first = k.flags & KEY_FLAG_FIRST;
  // Only the first press of the key counts, so a key held down and repeating does not close the
  // window. The input is eaten before hiding so that it does not act on something else as well.
  if (((k.key == KEY_ESCAPE || k.key == KEY_BROWSER_BACK) && first) || Mouse.bp(MOUSE_MIDDLE)) {
    Keyboard.eat();
    Mouse.eat(MOUSE_MIDDLE);
    hide();
  }
}
}  // namespace Ko
