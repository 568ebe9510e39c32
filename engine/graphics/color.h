#pragma once
// The engine's 8-bit RGBA colour, its float forms and the sRGB transfer functions. Byte results of
// the sRGB curves come from tables built once at start-up (InitSRGB); 8-bit to float conversions
// are table loads through the table the display's linear-colour switch selects.
#include <atomic>

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/math/vec.h"

namespace Ko {
struct Color {
  Byte r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(Byte r, Byte g, Byte b, Byte a) : r(r), g(g), b(b), a(a) {}
  // Bytes of each component, without sRGB conversion.
  explicit Color(const Vec4 &v);
  // Bytes of x, y, z; alpha 255.
  explicit Color(const Vec &v);
  // c with its alpha byte-scaled by f.
  Color(const Color &c, Flt alphaScale);
  // Grey: the byte of v in every channel, alpha included; or the byte of l with alpha a.
  explicit Color(Flt v);
  Color(Flt l, Flt a);
  // White with the byte of a as alpha.
  static Color White(Flt a);

  constexpr Bool operator==(const Color &c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
  constexpr Bool operator!=(const Color &c) const { return !(*this == c); }

  // Each byte over 255.
  Vec4 asVec4() const;
  Vec asVec() const;
  // r, g, b through the current table (linear when the display draws in linear colour), alpha / 255.
  Vec4 asLinearVec4() const;

  // Eight upper-case hexadecimal digits, bytes r, g, b, a.
  String toHex() const;
  // True only for exactly eight valid digits; bytes not read become 0.
  Bool fromHex(const String &text);
  // "r, g, b, a" in decimal.
  String asText() const;
};
static_assert(sizeof(Color) == 4);

// i * (1/255).
extern Flt ByteToFltTable[256];
// The sRGB-encoded byte i decoded to linear light.
extern Flt SRGBToLinearFltTable[256];
// Linear values to sRGB bytes, indexed by trunc(v * 3138 + 0.5).
extern Byte LinearToSRGBByteTable[3139];
// sRGB values decoded to linear bytes, indexed by trunc(v * 553 + 0.5).
extern Byte SRGBToLinearByteTable[554];
// The table asLinearVec4 reads: ByteToFltTable at start, SRGBToLinearFltTable while the display
// draws in linear colour. Switched by the display thread and read by any thread without a lock;
// a conversion running during the switch may use either table.
extern std::atomic<const Flt *> ColorByteToFlt;
inline const Flt *ColorTable() { return ColorByteToFlt.load(std::memory_order_relaxed); }

// Fills the four tables; run once at start-up, before any image or draw code.
void InitSRGB();
// Points ColorByteToFlt at the sRGB-decoding table or the plain one.
void SetColorTable(Bool linear);

// Always linearised: r, g, b through the sRGB table, alpha / 255.
Vec4 SRGBToLinear(const Color &c);
// r, g, b of linear light encoded to sRGB bytes; alpha 255.
Color ColorFromLinear(const Vec &linear);
Byte LinearToSRGBByte(Flt x);
Byte GammaToLinearByte(Flt x);
// The sRGB decoding and encoding curves, in single precision; w stays.
Flt GammaToLinear(Flt x);
Vec GammaToLinear(const Vec &v);
Vec4 GammaToLinear(const Vec4 &v);
Flt LinearToGamma(Flt x);
Vec LinearToGamma(const Vec &v);
Vec4 LinearToGamma(const Vec4 &v);

// Channel arithmetic on bytes. Mul: (a * b + 128) / 255 per channel; MulRGB leaves alpha; Add
// saturates at 255; Scale byte-scales every channel by f, ScaleRGB the colour with alpha 0.
Color ColorMul(const Color &a, const Color &b);
Color ColorMulRGB(const Color &c, Byte f);
Color ColorAdd(const Color &a, const Color &b);
Color ColorScale(const Color &c, Flt f);
Color ColorScaleRGB(const Color &c, Flt f);

// Hue in turns (0..1 is the full circle, other values wrap), saturation and brightness 0..1.
Color ColorHSB(Flt h, Flt s, Flt v);
// The fully saturated, full-brightness colour of hue h.
Color ColorHue(Flt h);
// Float forms: x hue, y saturation, z brightness (not limited in HsbToRgb).
Vec HsbToRgb(const Vec &hsb);
Vec RgbToHsb(const Vec &rgb);
}  // namespace Ko
