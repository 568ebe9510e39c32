#pragma once
// 16-bit floats (sign, 5 exponent bits of bias 15, 10 mantissa bits) and their vectors.
#include <bit>

#include "engine/math/vec.h"

namespace Ko {
struct Half {
  UShort data = 0;

  constexpr Half() = default;
  // Truncating and without denormals: magnitudes below 2^-14 become a signed zero and the dropped
  // mantissa bits are not rounded. Finite magnitudes beyond the range become a signed infinity.
  Half(Flt f) : data(FromFlt(f)) {}
  operator Flt() const { return ToFlt(data); }

  static constexpr Half Bits(UShort bits) {
    Half h;
    h.data = bits;
    return h;
  }

  static UShort FromFlt(Flt f) {
    UInt b = std::bit_cast<UInt>(f);
    UInt sign = (b >> 16) & 0x8000u;
    UInt e = (b >> 23) & 0xFFu;
    if (e <= 112) return UShort(sign);
    if (e >= 143) {
      if (e != 255) return UShort(sign | 0x7C00u);  // too large: infinity, never a NaN
      UInt m = (b >> 13) & 0x3FFu;
      if ((b & 0x7FFFFFu) && !m) m = 0x200u;  // a NaN whose top mantissa bits are zero stays a NaN
      return UShort(sign | 0x7C00u | m);
    }
    return UShort(sign | ((e - 112) << 10) | ((b >> 13) & 0x3FFu));
  }
  static Flt ToFlt(UShort h) {
    UInt sign = UInt(h & 0x8000u) << 16;
    UInt e = (h >> 10) & 31u;
    UInt m = UInt(h & 0x3FFu) << 13;
    if (e == 0) return std::bit_cast<Flt>(sign);  // denormals read as zero
    if (e == 31) return std::bit_cast<Flt>(sign | 0x7F800000u | m);
    return std::bit_cast<Flt>(sign | ((e + 112) << 23) | m);
  }
};

struct VecH2 {
  Half x, y;

  constexpr VecH2() = default;
  constexpr VecH2(Half x, Half y) : x(x), y(y) {}
  VecH2(const Vec2 &v) : x(v.x), y(v.y) {}
  operator Vec2() const { return Vec2(x, y); }

  String asText(Int decimals = DefaultDecimals) const;
};

struct VecH {
  Half x, y, z;

  constexpr VecH() = default;
  constexpr VecH(Half x, Half y, Half z) : x(x), y(y), z(z) {}
  VecH(const Vec &v) : x(v.x), y(v.y), z(v.z) {}
  operator Vec() const { return Vec(x, y, z); }

  String asText(Int decimals = DefaultDecimals) const;
};

struct VecH4 {
  Half x, y, z, w;

  constexpr VecH4() = default;
  constexpr VecH4(Half x, Half y, Half z, Half w) : x(x), y(y), z(z), w(w) {}
  VecH4(const Vec4 &v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
  operator Vec4() const { return Vec4(x, y, z, w); }

  String asText(Int decimals = DefaultDecimals) const;
};

static_assert(sizeof(Half) == 2 && sizeof(VecH) == 6 && sizeof(VecH4) == 8);

// Ordered as floats; the vectors component by component.
inline Int Compare(const Half &a, const Half &b) { return CompareStep(Flt(a), Flt(b)); }
inline Int Compare(const VecH2 &a, const VecH2 &b) {
  if (Int c = Compare(a.x, b.x)) return c;
  return Compare(a.y, b.y);
}
inline Int Compare(const VecH &a, const VecH &b) {
  if (Int c = Compare(a.x, b.x)) return c;
  if (Int c = Compare(a.y, b.y)) return c;
  return Compare(a.z, b.z);
}
inline Int Compare(const VecH4 &a, const VecH4 &b) {
  if (Int c = Compare(a.x, b.x)) return c;
  if (Int c = Compare(a.y, b.y)) return c;
  if (Int c = Compare(a.z, b.z)) return c;
  return Compare(a.w, b.w);
}
}  // namespace Ko
