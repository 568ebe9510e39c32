#pragma once
// Property rows: a name label, a text line showing a caller's field through its member
// description and, for numbers, a button that changes the value while a pointer drags on it.
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/member_desc.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"

namespace Ko {
class Property {
 public:
  static constexpr Int AutoPrecision = 0x7FFFFFFF;

  Dbl min = 0, max = 0;
  Byte hasMin = 0, hasMax = 0;
  Flt dragScale = 1;  // value change per screen unit of pointer movement
  Int precision = AutoPrecision;
  MemberDesc member;
  Text name;
  TextLine textline;
  Button button;  // the drag button of number rows
  Byte editor = 0;
  Dbl drag = 0;  // the dragged value, kept between frames unrounded
  void *object = nullptr;  // the edited record

  Property() = default;
  Property(const Property &) = delete;
  Property &operator=(const Property &) = delete;
  ~Property();

  // A row for that field: the text line always, the drag button for numbers.
  Property &setup(const String &name, const MemberDesc &member);
  Property &range(Dbl min, Dbl max);
  // The text line shows the field again, without its callback.
  Property &refresh();
  // Label, text line and button join the parent.
  Property &addTo(GuiObj &parent);
  // Digits after the point in number texts.
  Int usedPrecision() const;
  Dbl clamp(Dbl v) const;

 private:
  static void Changed(void *row);
  static void Dragged(void *row);
};

// Lays the rows out from (x, y) down, row height h, value width w; the labels take the style
// (none: the default skin's). Returns the rect the rows cover.
Rect PropertiesLayout(Memx<Property> &rows, const Vec2 &leftTop, Flt h, Flt w, const TextStyle *labelStyle);
}  // namespace Ko
