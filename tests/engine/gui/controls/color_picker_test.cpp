// The colour picker fed whole frames of input as the message procedure feeds the devices: typed
// rows, drags on the row buttons, the field and the swatch, the RGBA row's round trip, Escape.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/services.h"
#include "engine/gui/controls/color_picker.h"
#include "engine/gui/gui_skin.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tests/engine/gui/cell_font.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace Ko::ColorPickerTests {
namespace {
enum : Int { HID_ESCAPE = 41 };

Int Calls = 0;
void CountCall(void *) { ++Calls; }

Bool LoadSkin(GuiSkin &skin, const String &, void *) {
  skin.textline.textStyle = u"units";
  skin.text.textStyle = u"units";
  return true;
}

class Picker : public Ko::Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    // Narrow characters, as a real font's, so the rows fit the window.
    Ko::Test::UnitAdvance = 4;
    // Fonts and styles of earlier tests may have other widths.
    TextStyles.freeAll();
    Fonts.freeAll();
    Fonts.setLoadUser(Ko::Test::LoadUnitFont, nullptr);
    TextStyles.setLoadUser(Ko::Test::LoadUnitStyle, nullptr);
    GuiSkins.setLoadUser(LoadSkin, nullptr);
    GUI.defaultSkin = u"skin";
    Calls = 0;
    picker.create(u"wall");
    picker.func(CountCall, nullptr, true);
    picker.activate();
    frame();
  }
  void TearDown() override {
    owned.reset();  // its label style holds the font, which must not outlive the test
    GuiFrames::TearDown();
    Ko::Test::DropGuiAssets();
  }
  String text(Int row) { return picker.rows[row].textline.text; }
  // Typed into a row as the keyboard would: the old text selected, the new one typed.
  void typeInto(Int row, const Char *t) {
    TextLine &line = picker.rows[row].textline;
    line.activate();
    line.selectAll();
    InputServices.text(t);
    frame();
  }
  static Vec2 at(GuiObj &o, Flt fx, Flt fy) {
    Rect r = o.screenRect();
    return Vec2(r.min.x + fx * r.w(), r.min.y + fy * r.h());
  }
  std::unique_ptr<ColorPicker> owned = std::make_unique<ColorPicker>();
  ColorPicker &picker = *owned;
};

TEST_F(Picker, TheCloseButtonSitsAtTheRightEndOfTheBar) {
  const Button &close = picker.buttons[2];
  ASSERT_TRUE(close.visible);
  const Rect r = close.rect_, w = picker.rect_;
  EXPECT_GT(r.h(), 0.01f);
  EXPECT_NEAR(r.w(), r.h(), 1e-5f);
  EXPECT_NEAR(r.max.x, w.max.x, 1e-5f);
  EXPECT_NEAR(r.max.y, w.max.y, 1e-5f);
}

TEST_F(Picker, TypingIntoRedUpdatesTheOtherRowsButKeepsItsText) {
  EXPECT_EQ(picker.title, String(u"Color Picker - \"wall\""));
  EXPECT_EQ(text(ColorPicker::RGBA), String(u"FF0000FF"));
  typeInto(ColorPicker::RED, u"128");
  EXPECT_FLOAT_EQ(picker.rgba.x, 128 / 255.0f);
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(text(ColorPicker::RED), String(u"128"));
  EXPECT_EQ(text(ColorPicker::HUE), String(u"0"));
  EXPECT_EQ(text(ColorPicker::SAT), String(u"255"));
  EXPECT_EQ(text(ColorPicker::LUM), String(u"128"));
  EXPECT_EQ(text(ColorPicker::RGBA), String(u"BC0000FF"));
}

TEST_F(Picker, RealModeShowsThreeDecimalsAndClampsToTheRange) {
  picker.modeButton.push();
  frames(2);
  ASSERT_EQ(picker.realMode, 1);
  EXPECT_EQ(text(ColorPicker::ALPHA), String(u"1.000"));
  picker.setColor(Vec4(1, 0, 0, 0.5f), QUIET);
  typeInto(ColorPicker::ALPHA, u"2");
  EXPECT_EQ(picker.rgba.w, 1.0f);
}

TEST_F(Picker, DraggingARowButtonAddsFortyPerUnitUpToTheMaximum) {
  Button &drag = picker.rows[ColorPicker::GREEN].button;
  Vec2 p = at(drag, 0.5f, 0.5f);
  pointAt(p);
  frame();
  ASSERT_EQ(GUI.litObject, &drag);
  button(true);
  frame();
  pointAt(p + Vec2(0.1f, 0));
  frame();
  EXPECT_EQ(text(ColorPicker::GREEN), String(u"4"));
  EXPECT_FLOAT_EQ(picker.rgba.y, 4 / 255.0f);
  button(false);
  frame();
  // From 250 a drag of 20 stops at the row's maximum.
  typeInto(ColorPicker::GREEN, u"250");
  pointAt(p);
  frame();
  button(true);
  frame();
  pointAt(p + Vec2(0.5f, 0));
  frame();
  EXPECT_EQ(text(ColorPicker::GREEN), String(u"255"));
  EXPECT_EQ(picker.rgba.y, 1.0f);
  button(false);
  frame();
}

TEST_F(Picker, TheSwatchsLowerHalfRestoresTheOpeningColour) {
  picker.setColor(Vec4(0, 0, 1, 1), QUIET);
  Calls = 0;
  struct Case {
    Flt y;
    Vec4 after;
    Int calls;
  } cases[] = {{0.75f, Vec4(0, 0, 1, 1), 0}, {0.25f, Vec4(1, 0, 0, 1), 1}};
  for (const Case &c : cases) {
    pointAt(at(picker.colors, 0.5f, c.y));
    frame();
    button(true);
    frame();
    button(false);
    frame();
    EXPECT_EQ(picker.rgba.z, c.after.z) << c.y;
    EXPECT_EQ(picker.rgba.x, c.after.x) << c.y;
    EXPECT_EQ(Calls, c.calls) << c.y;
  }
  EXPECT_EQ(text(ColorPicker::BLUE), String(u"0"));
}

TEST_F(Picker, EscapeInTheFrameItOpensClosesIt) {
  picker.hide();
  frame();
  key(HID_ESCAPE, true);
  picker.activate();
  frame();
  EXPECT_TRUE(picker.hidden());
}

TEST_F(Picker, TheFieldsTopRightGivesFullSaturationAndBrightnessClampedBeyond) {
  picker.setHsb(Vec(0.5f, 0.2f, 0.2f), QUIET);
  pointAt(at(picker.satLum, 0.5f, 0.5f));
  frame();
  button(true);
  frame();
  EXPECT_NEAR(picker.hsb.y, 0.5f, 0.01f);
  Rect r = picker.satLum.screenRect();
  pointAt(Vec2(r.max.x, r.max.y));
  frame();
  EXPECT_NEAR(picker.hsb.y, 1, 0.005f);
  EXPECT_NEAR(picker.hsb.z, 1, 0.005f);
  pointAt(Vec2(r.max.x + 0.2f, r.max.y + 0.2f));
  frame();
  EXPECT_EQ(picker.hsb.y, 1.0f);
  EXPECT_EQ(picker.hsb.z, 1.0f);
  EXPECT_EQ(picker.hsb.x, 0.5f);
  button(false);
  frame();
}

TEST_F(Picker, TheRgbaRowRoundTripsItsOwnTextAndDecodesSrgb) {
  picker.setColor(Vec4(0.5f, 0.5f, 0.5f, 1), QUIET);
  EXPECT_EQ(text(ColorPicker::RGBA), String(u"BCBCBCFF"));
  Calls = 0;
  typeInto(ColorPicker::RGBA, u"BCBCBCFF");
  EXPECT_EQ(Calls, 0);
  EXPECT_EQ(picker.rgba.x, 0.5f);
  typeInto(ColorPicker::RGBA, u"808080ff");
  EXPECT_EQ(Calls, 1);
  EXPECT_NEAR(picker.rgba.x, 0.2159f, 1e-4f);
  EXPECT_EQ(picker.rgba.w, 1.0f);
  EXPECT_EQ(text(ColorPicker::RED), String(u"55"));
  // Reading stops at the first character that is not a digit; the rest are 0.
  typeInto(ColorPicker::RGBA, u"FFx");
  EXPECT_EQ(picker.rgba.x, 1.0f);
  EXPECT_EQ(picker.rgba.y, 0.0f);
  EXPECT_EQ(picker.rgba.w, 0.0f);
}

// The field on the OpenGL device: hue 0 runs from black along the bottom to red at the top right.
class PickerOnGl : public Ko::Test::GlDrawing {
 protected:
  // The renderer's links too: GUI draws clip through its screen-to-pixel conversion.
  void SetUp() override {
    openDisplay(96, 96, u"picker", RendererInstall);
    if (HasFatalFailure()) return;
    Platform::GpuView *target = D.backBufferView();
    Display::device->setRenderTargets(1, &target, nullptr);
    D.viewPixels(nullptr);
  }
  Color at(const std::vector<Byte> &px, Int x, Int y) const {
    const Byte *p = &px[size_t(y * width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]);
  }
};

TEST_F(PickerOnGl, TheFieldOfHueZeroIsRedAtTheTopRightAndBlackAlongTheBottom) {
  ColorPicker picker;
  picker.satLum.create(&picker);
  Vec2 margin = D.unitsPerPixel * 8;
  picker.satLum.rect(Rect(-D.half.x + margin.x, -D.half.y + margin.y, D.half.x - margin.x, D.half.y - margin.y));
  picker.hsb = Vec(0, 0, 0);  // the marker sits at the bottom left, away from the samples
  GuiContext ctx;
  ctx.visible = ctx.enabled = 1;
  ctx.clip = ctx.client = Rect(-D.half.x, -D.half.y, D.half.x, D.half.y);
  D.clear(Color(0, 0, 255, 255));
  picker.satLum.draw(ctx);
  Batcher.end();
  std::vector<Byte> px = pixels();
  Color red = at(px, width - 8 - 3, 8 + 3);
  EXPECT_GT(red.r, 220);
  EXPECT_LT(red.g, 40);
  EXPECT_LT(red.b, 40);
  for (Int x = 20; x < width - 10; x += 10) {
    Color c = at(px, x, height - 8 - 2);
    EXPECT_LT(Max(c.r, Max(c.g, c.b)), 40) << x;
  }
  // Left of the field the clear colour stays.
  EXPECT_EQ(at(px, 2, height / 2).b, 255);
}
}  // namespace
}  // namespace Ko::ColorPickerTests
