/*
 * Converts colours between bytes, floats, hex text, sRGB, linear light and
 * hue-saturation-brightness, and does saturating byte arithmetic. InitSRGB must run before the
 * lookup tables are used, as they start out zero. The byte-returning gamma conversions read those
 * tables, while the float ones compute the curve directly. SetColorTable switches the shared
 * ColorByteToFlt pointer between the plain and the linear table.
 */
#include "engine/graphics/color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/shared.h"

namespace Ko {
Flt ByteToFltTable[256];
Flt SRGBToLinearFltTable[256];
Byte LinearToSRGBByteTable[3139];
Byte SRGBToLinearByteTable[554];
std::atomic<const Flt *> ColorByteToFlt{ByteToFltTable};

namespace {
constexpr Flt kInv255 = 1.0f / 255;

// The negated test sends NaN to 0 as well. The fraction is cut off, so callers add 0.5 first to
// round.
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
// Members are initialized in declaration order, so r must be declared before the channels that
// copy it.
Color::Color(Flt v) : r(FltToByteRounded(v)), g(r), b(r), a(r) {}
Color::Color(Flt l, Flt alpha) : r(FltToByteRounded(l)), g(r), b(r), a(FltToByteRounded(alpha)) {}
Color Color::White(Flt alpha) { return Color(255, 255, 255, FltToByteRounded(alpha)); }

Vec4 Color::asVec4() const { return Vec4(r * kInv255, g * kInv255, b * kInv255, a * kInv255); }
Vec Color::asVec() const { return Vec(r * kInv255, g * kInv255, b * kInv255); }
Vec4 Color::asLinearVec4() const {
  const Flt *t = ColorTable();
  return Vec4(t[r], t[g], t[b], a * kInv255);
}

String Color::toHex() const {
  const Byte bytes[4] = {r, g, b, a};
  return TextHexBytes(bytes, 4, false);
}
Bool Color::fromHex(const String &text) {
  Byte bytes[4];
  Bool ok = text.hexToBytes(bytes, 4);
  *this = Color(bytes[0], bytes[1], bytes[2], bytes[3]);
  return ok;
}
String Color::asText() const {
  String s = String(Int(r));
  s += u", ";
  s += Int(g);
  s += u", ";
  s += Int(b);
  s += u", ";
  s += Int(a);
  return s;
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
    // The sRGB curve already multiplied by 255: 269.025 = 1.055 * 255, 14.025 = 0.055 * 255 and
    // 3294.6 = 12.92 * 255.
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

void SetColorTable(Bool linear) {
  // Relaxed order publishes the pointer but not the table contents, so InitSRGB must have finished
  // before other threads read through it.
  ColorByteToFlt.store(linear ? SRGBToLinearFltTable : ByteToFltTable, std::memory_order_relaxed);
}

Vec4 SRGBToLinear(const Color &c) {
  return Vec4(SRGBToLinearFltTable[c.r], SRGBToLinearFltTable[c.g], SRGBToLinearFltTable[c.b], c.a / 255.0f);
}

Byte LinearToSRGBByte(Flt x) {
  Flt i = x * 3138 + 0.5f;
  // Rounds to the nearest entry: x = 0.5 gives 1569.5 and so entry 1569. The limits are tested
  // before the conversion to Int, which is undefined for values out of range; NaN takes entry 0.
  return LinearToSRGBByteTable[!(i > 0) ? 0 : i >= 3138 ? 3138 : Int(i)];
}
Byte GammaToLinearByte(Flt x) {
  Flt i = x * 553 + 0.5f;
  return SRGBToLinearByteTable[!(i > 0) ? 0 : i >= 553 ? 553 : Int(i)];
}
Color ColorFromLinear(const Vec &v) { return Color(LinearToSRGBByte(v.x), LinearToSRGBByte(v.y), LinearToSRGBByte(v.z), 255); }

// Values outside 0 to 1 are not clamped; negative ones take the straight branch, which keeps pow
// from a negative base.
Flt GammaToLinear(Flt x) { return x > 0.04045f ? std::pow(x * 0.94786733f + 0.052132703f, 2.4f) : x * 0.07739938f; }
Vec GammaToLinear(const Vec &v) { return Vec(GammaToLinear(v.x), GammaToLinear(v.y), GammaToLinear(v.z)); }
Vec4 GammaToLinear(const Vec4 &v) { return Vec4(GammaToLinear(v.x), GammaToLinear(v.y), GammaToLinear(v.z), v.w); }
Flt LinearToGamma(Flt x) { return x > 0.0031308f ? std::pow(x, 0.41666666f) * 1.055f - 0.055f : x * 12.92f; }
Vec LinearToGamma(const Vec &v) { return Vec(LinearToGamma(v.x), LinearToGamma(v.y), LinearToGamma(v.z)); }
Vec4 LinearToGamma(const Vec4 &v) { return Vec4(LinearToGamma(v.x), LinearToGamma(v.y), LinearToGamma(v.z), v.w); }

Color ColorMul(const Color &x, const Color &y) {
  // Adding 128 before dividing rounds approximately and keeps 255 neutral: 255 * c + 128 divided
  // by 255 is c again, while 128 * 128 gives 64.
  auto mul = [](Int p, Int q) { return Byte((p * q + 128) / 255); };
  return Color(mul(x.r, y.r), mul(x.g, y.g), mul(x.b, y.b), mul(x.a, y.a));
}
Color ColorMulRGB(const Color &c, Byte f) {
  auto mul = [f](Int p) { return Byte((p * f + 128) / 255); };
  return Color(mul(c.r), mul(c.g), mul(c.b), c.a);
}
Color ColorAdd(const Color &x, const Color &y) {
  auto add = [](Int p, Int q) { return Byte(p + q < 255 ? p + q : 255); };
  return Color(add(x.r, y.r), add(x.g, y.g), add(x.b, y.b), add(x.a, y.a));
}
Color ColorScale(const Color &c, Flt f) { return Color(ByteScale(c.r, f), ByteScale(c.g, f), ByteScale(c.b, f), ByteScale(c.a, f)); }
Color ColorScaleRGB(const Color &c, Flt f) { return Color(ByteScale(c.r, f), ByteScale(c.g, f), ByteScale(c.b, f), 0); }

namespace {
// x in 0..6 (the sector and its fraction) of a hue in turns; non-finite hues count as 0.
Flt HueSectors(Flt h) {
  if (!std::isfinite(h)) return 0;
  // Subtracting the floor wraps negative hues too: -0.25 becomes 0.75 and x = 4.5.
  Flt x = (h - std::floor(h)) * 6;
  return x >= 6 ? 0 : x;  // a hue a hair below a whole turn rounds up to 6
}
// v is the largest channel and p the smallest; within a sector q falls from v to p and t rises
// from p to v.
template <typename T> void BySector(Flt x, T v, T p, T q, T t, T &r, T &g, T &b) {
  if (x < 1) r = v, g = t, b = p;
  else if (x < 2) r = q, g = v, b = p;
  else if (x < 3) r = p, g = v, b = t;
  else if (x < 4) r = p, g = q, b = v;
  else if (x < 5) r = t, g = p, b = v;
  else r = v, g = p, b = q;
}
Flt Saturate(Flt s) { return s > 0 ? (s < 1 ? s : 1) : 0; }
}  // namespace

Color ColorHSB(Flt h, Flt s, Flt v) {
  s = Saturate(s);
  v = v >= 1 ? 1 : v > 0 ? v : 0;
  Flt V = v * 255;
  Flt x = HueSectors(h), f = x - std::floor(x);
  // For hue 0.25 at full saturation and brightness, x is 1.5 and f is 0.5, so P = 0 and Q = 128;
  // sector 1 then gives 128, 255, 0.
  Int P = Int((1 - s) * V + 0.5f), Q = Int((1 - f * s) * V + 0.5f), T = Int((1 - (1 - f) * s) * V + 0.5f);
  Int Vb = Int(V + 0.5f);
  Int r, g, b;
  BySector(x, Vb, P, Q, T, r, g, b);
  return Color(Byte(r), Byte(g), Byte(b), 255);
}

Color ColorHue(Flt h) {
  Flt x = HueSectors(h);
  // Falling channels use 255 - F, so hue 0.25 has F = 128 and red 127, one less than ColorHSB
  // gives.
  Int F = Int((x - std::floor(x)) * 255 + 0.5f);
  Int r, g, b;
  if (x < 1) r = 255, g = F, b = 0;
  else if (x < 2) r = 255 - F, g = 255, b = 0;
  else if (x < 3) r = 0, g = 255, b = F;
  else if (x < 4) r = 0, g = 255 - F, b = 255;
  else if (x < 5) r = F, g = 0, b = 255;
  else r = 255, g = 0, b = 255 - F;
  return Color(Byte(r), Byte(g), Byte(b), 255);
}

Vec HsbToRgb(const Vec &hsb) {
  // Brightness is not clamped here, unlike in ColorHSB, so values above 1 pass through.
  Flt s = Saturate(hsb.y), v = hsb.z;
  Flt x = HueSectors(hsb.x), f = x - std::floor(x);
  Flt p = (1 - s) * v, q = (1 - f * s) * v, t = (1 - (1 - f) * s) * v;
  Vec rgb;
  BySector(x, v, p, q, t, rgb.x, rgb.y, rgb.z);
  return rgb;
}

Vec RgbToHsb(const Vec &rgb) {
  Flt r = rgb.x, g = rgb.y, b = rgb.z;
  Flt max = std::max(std::max(g, b), r), min = std::min(std::min(g, b), r), d = max - min;
  Flt hue = 0;
  if (d > 0) {
    // Adding 6 when blue exceeds green keeps the hue from going negative: red 1, green 0, blue 0.5
    // gives -0.5 + 6 = 5.5, or about 0.917 turns.
    if (r >= max) hue = (g - b) / d + (g < b ? 6 : 0);
    else if (g >= max) hue = (b - r) / d + 2;
    else hue = (r - g) / d + 4;
  }
  // Black would divide by zero, so its saturation is set to 1.
  return Vec(hue * (1.0f / 6), max == 0 ? 1 : 1 - min / max, max);
}
}  // namespace Ko
