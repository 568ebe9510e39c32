#include "engine/graphics/color.h"

#include <cmath>

#include "engine/core/shared.h"

namespace Ko {
Flt ByteToFltTable[256];
Flt SRGBToLinearFltTable[256];
Byte LinearToSRGBByteTable[3139];
Byte SRGBToLinearByteTable[554];
const Flt *ColorByteToFlt = ByteToFltTable;

namespace {
constexpr Flt kInv255 = 1.0f / 255;

Byte ClampedByte(Flt v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return Byte(v);
}
Byte ByteScale(Byte c, Flt f) { return ClampedByte(Flt(c) * f + 0.5f); }
}  // namespace

Color::Color(const Vec4 &v) : r(FltToByteRounded(v.x)), g(FltToByteRounded(v.y)), b(FltToByteRounded(v.z)), a(FltToByteRounded(v.w)) {}
Color::Color(const Vec &v) : r(FltToByteRounded(v.x)), g(FltToByteRounded(v.y)), b(FltToByteRounded(v.z)), a(255) {}
Color::Color(const Color &c, Flt alphaScale) : r(c.r), g(c.g), b(c.b), a(ByteScale(c.a, alphaScale)) {}

Vec4 Color::asVec4() const { return Vec4(r * kInv255, g * kInv255, b * kInv255, a * kInv255); }
Vec Color::asVec() const { return Vec(r * kInv255, g * kInv255, b * kInv255); }
Vec4 Color::asLinearVec4() const {
  const Flt *t = ColorByteToFlt;
  return Vec4(t[r], t[g], t[b], a * kInv255);
}

void InitSRGB() {
  for (Int i = 255; i >= 0; --i) ByteToFltTable[i] = Flt(i) * kInv255;
  for (Int i = 255; i >= 0; --i) {
    Dbl c = i / 255.0;
    SRGBToLinearFltTable[i] =
        Flt(c > 0.04045 ? std::pow(c * 0.9478672985781991 + 0.05213270142180095, 2.4) : c * 0.07739938080495357);
  }
  const Flt step3138 = 1.0f / 3138;
  for (Int i = 3138; i >= 0; --i) {
    Flt x = Flt(i) * step3138;
    Flt v = x > 0.0031308f ? std::pow(x, 0.41666666f) * 269.025f - 14.025f : x * 3294.6f;
    LinearToSRGBByteTable[i] = ClampedByte(v + 0.5f);
  }
  const Flt step553 = 1.0f / 553;
  for (Int i = 553; i >= 0; --i) {
    Flt x = Flt(i) * step553;
    Flt v = x > 0.04045f ? std::pow(x * 0.94786733f + 0.052132703f, 2.4f) : x * 0.07739938f;
    SRGBToLinearByteTable[i] = FltToByteRounded(v);
  }
}

void SetColorTable(Bool linear) { ColorByteToFlt = linear ? SRGBToLinearFltTable : ByteToFltTable; }

Vec4 SRGBToLinear(const Color &c) {
  return Vec4(SRGBToLinearFltTable[c.r], SRGBToLinearFltTable[c.g], SRGBToLinearFltTable[c.b], c.a / 255.0f);
}

Byte LinearToSRGBByte(Flt x) {
  Flt i = x * 3138 + 0.5f;
  return LinearToSRGBByteTable[!(i > 0) ? 0 : i >= 3138 ? 3138 : Int(i)];
}
Byte GammaToLinearByte(Flt x) {
  Flt i = x * 553 + 0.5f;
  return SRGBToLinearByteTable[!(i > 0) ? 0 : i >= 553 ? 553 : Int(i)];
}
Color ColorFromLinear(const Vec &v) { return Color(LinearToSRGBByte(v.x), LinearToSRGBByte(v.y), LinearToSRGBByte(v.z), 255); }

Flt GammaToLinear(Flt x) { return x > 0.04045f ? std::pow(x * 0.94786733f + 0.052132703f, 2.4f) : x * 0.07739938f; }
Vec GammaToLinear(const Vec &v) { return Vec(GammaToLinear(v.x), GammaToLinear(v.y), GammaToLinear(v.z)); }
Vec4 GammaToLinear(const Vec4 &v) { return Vec4(GammaToLinear(v.x), GammaToLinear(v.y), GammaToLinear(v.z), v.w); }
Flt LinearToGamma(Flt x) { return x > 0.0031308f ? std::pow(x, 0.41666666f) * 1.055f - 0.055f : x * 12.92f; }
Vec LinearToGamma(const Vec &v) { return Vec(LinearToGamma(v.x), LinearToGamma(v.y), LinearToGamma(v.z)); }
Vec4 LinearToGamma(const Vec4 &v) { return Vec4(LinearToGamma(v.x), LinearToGamma(v.y), LinearToGamma(v.z), v.w); }
}  // namespace Ko
