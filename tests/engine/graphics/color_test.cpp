/*
 * Checks conversions between colour bytes, floats, sRGB and linear values, hues and text. Most
 * tests compare pure functions with worked values. The linear form of a Color is different: it
 * depends on a global table that SetColorTable and the display's linear switch select, so tests
 * that change it set it back to the linear one before they end.
 */
#include "engine/graphics/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/shared.h"
#include "engine/graphics/display.h"

namespace Ko {
namespace {
TEST(Color, BytesOfFloats) {
  struct Case {
    Flt in;
    Byte out;
  };
  // Floats are limited to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.998 gives
  // 254.49 and so 254, 0.9981 gives 254.52 and so 255. NaN must land on 0, since converting it
  // straight to an integer is undefined.
  const Case cases[] = {{0.5f, 128}, {-0.2f, 0}, {1.3f, 255}, {1.0f, 255}, {0.0f, 0},
                        {0.9981f, 255}, {0.998f, 254}, {std::numeric_limits<Flt>::quiet_NaN(), 0}};
  for (const Case &c : cases) EXPECT_EQ(FltToByteRounded(c.in), c.out) << c.in;
  EXPECT_EQ(Color(Vec4(0.5f, -0.2f, 1.3f, 1)), Color(128, 0, 255, 255));
  // Three components leave alpha at 255, and 0.25 becomes 63.75, rounded to 64.
  EXPECT_EQ(Color(Vec(0.5f, 0.25f, 0)), Color(128, 64, 0, 255));
  // The factor applies to alpha alone, 200 to 100.
  EXPECT_EQ(Color(Color(1, 2, 3, 200), 0.5f), Color(1, 2, 3, 100));
}

TEST(Color, SrgbTablesAndLookUps) {
  EXPECT_EQ(SRGBToLinearFltTable[0], 0.0f);
  EXPECT_EQ(SRGBToLinearFltTable[255], 1.0f);
  EXPECT_EQ(LinearToSRGBByteTable[3138], 255);
  // Encoding 0.5 gives about 0.7354, times 255 is 187.5, stored as 188. Decoding 0.5 on the next
  // line gives 0.2140, or 54.6, stored as 55.
  EXPECT_EQ(LinearToSRGBByte(0.5f), 188);
  EXPECT_EQ(GammaToLinearByte(0.5f), 55);
  // Out-of-range inputs land on the table's ends.
  EXPECT_EQ(LinearToSRGBByte(-1), 0);
  EXPECT_EQ(LinearToSRGBByte(7), 255);
  EXPECT_EQ(GammaToLinearByte(std::numeric_limits<Flt>::quiet_NaN()), 0);
  EXPECT_EQ(GammaToLinearByte(2), 255);
  EXPECT_EQ(ColorFromLinear(Vec(0.5f, 0, 1)), Color(188, 0, 255, 255));
  // The byte tables agree with the float curves they sample.
  for (Int i = 0; i <= 255; ++i) {
    Flt x = i / 255.0f;
    EXPECT_NEAR(SRGBToLinearFltTable[i], GammaToLinear(x), 1e-6f) << i;
    // The byte table samples the curve in steps, so a round trip may be off by one.
    EXPECT_NEAR(LinearToSRGBByte(GammaToLinear(x)), i, 1) << i;
  }
  EXPECT_NEAR(LinearToGamma(GammaToLinear(0.7f)), 0.7f, 1e-5f);
  Vec4 v = GammaToLinear(Vec4(0.5f, 0.5f, 0.5f, 0.5f));
  // Alpha is not part of the curve and passes through unchanged.
  EXPECT_EQ(v.w, 0.5f);
}

TEST(Color, LinearFormFollowsTheCurrentTable) {
  Color c(128, 0, 255, 51);
  SetColorTable(true);
  Vec4 linear = c.asLinearVec4();
  // 128 / 255 is 0.502, which decodes to 0.2158, while alpha 51 is plainly 51 / 255 = 0.2.
  EXPECT_NEAR(linear.x, 0.2158f, 1e-4f);
  EXPECT_EQ(linear.z, 1.0f);
  EXPECT_FLOAT_EQ(linear.w, 0.2f);
  EXPECT_EQ(SRGBToLinear(c).x, linear.x);
  SetColorTable(false);
  EXPECT_FLOAT_EQ(c.asLinearVec4().x, 128 / 255.0f);
  EXPECT_EQ(SRGBToLinear(c).x, linear.x);  // always decoded
  EXPECT_FLOAT_EQ(c.asVec4().x, 128 / 255.0f);
  // The table is global state, so it is put back for the tests that follow.
  SetColorTable(true);
}
TEST(Color, ArithmeticHueAndTextTable) {
  struct Case {
    const char *what;
    Color got, want;
  };
  Color parsed(1, 2, 3, 4), shortText(1, 2, 3, 4);
  // Parsing changes the colour in place, so it runs before the table copies the results. Six
  // digits return false, yet the three bytes that were read are kept and the missing alpha becomes
  // 0.
  const Bool parsedOk = parsed.fromHex(u"FF8000FF");
  const Bool shortOk = shortText.fromHex(u"FF8000");
  // Products are divided by 255: 128 * 128 / 255 is 64.25, so 64. Hues wrap by whole turns, which
  // makes -0.25 equal 0.75, and 1/12 is halfway from red to yellow, so green is 128. Brightness
  // outside 0..1 is limited in the byte form.
  const Case cases[] = {
      {"Color(Vec4)", Color(Vec4(0.5f, -0.2f, 1.3f, 1)), Color(128, 0, 255, 255)},
      {"grey", Color(0.5f), Color(128, 128, 128, 128)},
      {"grey with alpha", Color(0.25f, 1), Color(64, 64, 64, 255)},
      {"white with alpha", Color::White(0.5f), Color(255, 255, 255, 128)},
      {"ColorMul", ColorMul(Color(255, 128, 0, 255), Color(128, 128, 128, 128)), Color(128, 64, 0, 128)},
      {"ColorMulRGB", ColorMulRGB(Color(255, 128, 0, 77), 128), Color(128, 64, 0, 77)},
      {"ColorAdd saturates", ColorAdd(Color(200, 1, 0, 255), Color(100, 2, 0, 1)), Color(255, 3, 0, 255)},
      {"ColorScale", ColorScale(Color(100, 200, 10, 255), 1.5f), Color(150, 255, 15, 255)},
      {"ColorScaleRGB drops alpha", ColorScaleRGB(Color(100, 200, 10, 255), 0.5f), Color(50, 100, 5, 0)},
      {"ColorHSB(-0.25)", ColorHSB(-0.25f, 1, 1), Color(128, 0, 255, 255)},
      {"ColorHSB(0.75)", ColorHSB(0.75f, 1, 1), Color(128, 0, 255, 255)},
      {"ColorHSB grey", ColorHSB(0.3f, 0, 2), Color(255, 255, 255, 255)},
      {"ColorHSB black", ColorHSB(0.3f, 1, -1), Color(0, 0, 0, 255)},
      {"ColorHue(0)", ColorHue(0), Color(255, 0, 0, 255)},
      {"ColorHue(0.5)", ColorHue(0.5f), Color(0, 255, 255, 255)},
      {"ColorHue(1/12)", ColorHue(1.0f / 12), Color(255, 128, 0, 255)},
      {"fromHex 8 digits", parsed, Color(255, 128, 0, 255)},
      {"fromHex 6 digits", shortText, Color(255, 128, 0, 0)},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_TRUE(parsedOk);
  EXPECT_FALSE(shortOk);
  Color bad(9, 9, 9, 9);
  EXPECT_FALSE(bad.fromHex(u"FFx000FF"));
  EXPECT_EQ(bad, Color(255, 0, 0, 0));  // bytes after a bad digit are 0

  EXPECT_EQ(Color(255, 128, 0, 255).asText(), String(u"255, 128, 0, 255"));
  EXPECT_EQ(Color(255, 128, 0, 10).toHex(), String(u"FF80000A"));
  Color back;
  // The first byte, 1, needs its leading zero in the text, or the digits after it would shift.
  EXPECT_TRUE(back.fromHex(Color(1, 171, 205, 239).toHex()));
  EXPECT_EQ(back, Color(1, 171, 205, 239));
}

// The hues in the loop fall one into each of the six sectors. For the tiny negative hue at the
// end, adding a whole turn rounds to exactly 1.0 in a float, which must count as sector 0 again.
TEST(Color, FloatHueForms) {
  Vec hsb = RgbToHsb(Vec(0, 0, 0));
  EXPECT_EQ(hsb, Vec(0, 1, 0));  // black: no hue, full saturation
  // Each sector and back again, brightness not limited in the float form.
  for (Flt h : {0.05f, 0.2f, 0.4f, 0.55f, 0.7f, 0.9f}) {
    Vec rgb = HsbToRgb(Vec(h, 0.6f, 1.5f));
    Vec again = RgbToHsb(rgb);
    EXPECT_NEAR(again.x, h, 1e-5f) << h;
    EXPECT_NEAR(again.y, 0.6f, 1e-5f) << h;
    EXPECT_NEAR(again.z, 1.5f, 1e-5f) << h;
    // Brightness is 1 here because bytes cannot hold more; the tolerance of 1 covers rounding.
    Color bytes = ColorHSB(h, 0.6f, 1);
    Vec unit = HsbToRgb(Vec(h, 0.6f, 1));
    EXPECT_NEAR(bytes.r, unit.x * 255, 1) << h;
    EXPECT_NEAR(bytes.g, unit.y * 255, 1) << h;
    EXPECT_NEAR(bytes.b, unit.z * 255, 1) << h;
  }
  // A hue a hair below a whole turn is red, not magenta.
  EXPECT_EQ(ColorHSB(-1e-9f, 1, 1), Color(255, 0, 0, 255));
}

TEST(Color, DisplaysLinearSwitchMovesTheLinearForm) {
  // D is shared by the whole program, so its setting is remembered and restored below. Each switch
  // must reach Color at once: the same byte reads 0.502 undecoded and 0.2159 decoded.
  const Bool was = D.linearColorsOn;
  D.linearColors(false);
  EXPECT_NEAR(Color(128, 0, 0, 0).asLinearVec4().x, 0.502f, 1e-3f);
  D.linearColors(true);
  EXPECT_NEAR(Color(128, 0, 0, 0).asLinearVec4().x, 0.2159f, 1e-4f);
  D.linearColors(was);
  // Selects the linear table even if the display's setting was off before, as the other tests
  // leave it.
  SetColorTable(true);
}
}  // namespace
}  // namespace Ko
