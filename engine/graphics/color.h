#pragma once
// The engine's 8-bit RGBA colour, its float forms and the sRGB transfer functions. Byte results of
// the sRGB curves come from tables built once at start-up (InitSRGB); 8-bit to float conversions
// are table loads through the table the display's linear-colour switch selects.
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

  constexpr Bool operator==(const Color &c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
  constexpr Bool operator!=(const Color &c) const { return !(*this == c); }

  // Each byte over 255.
  Vec4 asVec4() const;
  Vec asVec() const;
  // r, g, b through the current table (linear when the display draws in linear colour), alpha / 255.
  Vec4 asLinearVec4() const;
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
// draws in linear colour.
extern const Flt *ColorByteToFlt;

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
}  // namespace Ko
