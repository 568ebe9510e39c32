#pragma once
// The colour picker: a saturation-brightness field, a hue strip, a swatch of the new colour over
// the one it opened with, a byte / real toggle and eight rows (Red, Green, Blue, Alpha, RGBA,
// Hue, Sat, Lum) that edit the colour; every change is reported through one callback.
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/member_desc.h"
#include "engine/gui/controls/property.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/math/vec.h"

namespace Ko {
class ColorPicker : public Window {
 public:
  enum ROW : Int { RED, GREEN, BLUE, ALPHA, RGBA, HUE, SAT, LUM, ROWS };

  // The parts: each points at the picker through its user value.
  class Part : public GuiCustom {
   public:
    ColorPicker &picker() const { return *static_cast<ColorPicker *>(user); }
    // The pointer held on the part this frame, in screen space; false for none.
    Bool pointer(const GuiContext &ctx, Vec2 &pos) const;
  };
  class SatLum : public Part {
   public:
    void update(const GuiContext &ctx) override;
    void draw(const GuiContext &ctx) override;
  };
  class Hue : public Part {
   public:
    void update(const GuiContext &ctx) override;
    void draw(const GuiContext &ctx) override;
  };
  class Colors : public Part {
   public:
    void update(const GuiContext &ctx) override;
    void draw(const GuiContext &ctx) override;
  };

  MemberDesc md;
  Byte realMode = 0;
  Byte immediate = 0;
  Vec hsb = Vec(0, 1, 1);
  Vec4 rgba = Vec4(1, 0, 0, 1);
  Vec4 oldRgba = Vec4(1, 0, 0, 1);
  Memx<Property> rows;
  SatLum satLum;
  Hue hue;
  Colors colors;
  Text newLabel, oldLabel;
  Button modeButton;
  // The labels' style; each picker keeps its own, so no font outlives the pickers.
  TextStyle labelStyle;
  void *funcUser = nullptr;
  GuiCallback func_ = nullptr;

  ColorPicker();
  ~ColorPicker() override;
  ColorPicker &create(const String &name = String());
  ColorPicker &func(GuiCallback func, void *user = nullptr, Bool immediate = false);
  // Mode 1 (QUIET) keeps the callback silent.
  ColorPicker &setColor(const Vec4 &rgba, Byte mode = SET_DEFAULT);
  ColorPicker &setHsb(const Vec &hsb, Byte mode = SET_DEFAULT);
  ColorPicker &setRealMode(Bool real);
  // The callback, directly or through the GUI queue.
  void call();
  void refresh(Int row);
  void refresh(std::initializer_list<Int> list);

  GuiObj &show() override;
  void update(const GuiContext &ctx) override;
};
}  // namespace Ko
