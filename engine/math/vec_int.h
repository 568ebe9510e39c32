/*
 * Provides vectors of two to four integers, with equality, a three-way Compare() and a few
 * in-place changes. Negation, Perp() and Dist2() go through the wrapping helpers, so they are
 * defined for every input, while the +, - and * operators on vectors use built-in signed
 * arithmetic and need results that fit in Int. The Compare() overloads rest on CompareInt() and
 * let the first differing component decide.
 */
#pragma once
// Integer, byte and 16-bit vectors: pixel sizes, mesh indices and vertex component formats.
#include "engine/math/vec.h"

namespace Ko {
// A declaration is enough, since clamp() takes only a reference.
struct RectI;

// Wrapping 32-bit arithmetic, so that overflow is defined.
inline constexpr Int AddWrap(Int a, Int b) { return Int(UInt(a) + UInt(b)); }
inline constexpr Int SubWrap(Int a, Int b) { return Int(UInt(a) - UInt(b)); }
// 65536 * 65536 is 2^32, which wraps to 0.
inline constexpr Int MulWrap(Int a, Int b) { return Int(UInt(a) * UInt(b)); }
// Negating -2147483648 gives the same value again, because its positive counterpart does not fit
// in 32 bits.
inline constexpr Int NegWrap(Int a) { return Int(0u - UInt(a)); }

// Compares instead of subtracting, so values far apart keep the right sign: -2147483648 against 1
// gives -1, although their difference does not fit in Int.
template <typename T> inline constexpr Int CompareInt(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

struct VecI2 {
  Int x = 0, y = 0;

  constexpr VecI2() = default;
  constexpr VecI2(Int x, Int y) : x(x), y(y) {}
  // Explicit, so that a lone Int never turns into a vector unnoticed.
  constexpr explicit VecI2(Int all) : x(all), y(all) {}

  // Explicit because it can lose precision: 16777217 becomes 16777216 in a 32-bit float.
  constexpr explicit operator Vec2() const { return Vec2(Flt(x), Flt(y)); }

  // Built-in arithmetic here and in the next two operators: the caller keeps the results within
  // Int.
  VecI2 &operator+=(const VecI2 &v) { x += v.x; y += v.y; return *this; }
  VecI2 &operator-=(const VecI2 &v) { x -= v.x; y -= v.y; return *this; }
  VecI2 &operator*=(Int s) { x *= s; y *= s; return *this; }

  constexpr Bool operator==(const VecI2 &v) const { return x == v.x && y == v.y; }
  constexpr Bool operator!=(const VecI2 &v) const { return !(*this == v); }

  // Negative components negated; the smallest Int stays as it is.
  VecI2 &abs() {
    if (x < 0) x = NegWrap(x);
    if (y < 0) y = NegWrap(y);
    return *this;
  }
  // Flips both signs in place, so (3, -4) becomes (-3, 4), and returns the vector for chaining.
  VecI2 &chs() {
    x = NegWrap(x);
    y = NegWrap(y);
    return *this;
  }
  VecI2 &clamp(const RectI &r);

  String asText() const;
};

struct VecI {
  Int x = 0, y = 0, z = 0;

  constexpr VecI() = default;
  constexpr VecI(Int x, Int y, Int z) : x(x), y(y), z(z) {}
  constexpr VecI(const VecI2 &xy, Int z) : x(xy.x), y(xy.y), z(z) {}
  constexpr explicit VecI(Int all) : x(all), y(all), z(all) {}

  constexpr VecI2 xy() const { return VecI2(x, y); }
  constexpr explicit operator Vec() const { return Vec(Flt(x), Flt(y), Flt(z)); }

  VecI &operator+=(const VecI &v) { x += v.x; y += v.y; z += v.z; return *this; }
  VecI &operator-=(const VecI &v) { x -= v.x; y -= v.y; z -= v.z; return *this; }

  constexpr Bool operator==(const VecI &v) const { return x == v.x && y == v.y && z == v.z; }
  constexpr Bool operator!=(const VecI &v) const { return !(*this == v); }

  String asText() const;
};

struct VecI4 {
  Int x = 0, y = 0, z = 0, w = 0;

  constexpr VecI4() = default;
  constexpr VecI4(Int x, Int y, Int z, Int w) : x(x), y(y), z(z), w(w) {}
  constexpr explicit VecI4(Int all) : x(all), y(all), z(all), w(all) {}

  constexpr Bool operator==(const VecI4 &v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
  constexpr Bool operator!=(const VecI4 &v) const { return !(*this == v); }

  String asText() const;
};

// Byte, signed-byte and 16-bit vectors.
template <typename T> struct VecN2 {
  T x = 0, y = 0;
  constexpr VecN2() = default;
  constexpr VecN2(T x, T y) : x(x), y(y) {}
  constexpr Bool operator==(const VecN2 &v) const { return x == v.x && y == v.y; }
  constexpr Bool operator!=(const VecN2 &v) const { return !(*this == v); }
  String asText() const;
};
template <typename T> struct VecN3 {
  T x = 0, y = 0, z = 0;
  constexpr VecN3() = default;
  constexpr VecN3(T x, T y, T z) : x(x), y(y), z(z) {}
  constexpr Bool operator==(const VecN3 &v) const { return x == v.x && y == v.y && z == v.z; }
  constexpr Bool operator!=(const VecN3 &v) const { return !(*this == v); }
  String asText() const;
};
template <typename T> struct VecN4 {
  T x = 0, y = 0, z = 0, w = 0;
  constexpr VecN4() = default;
  constexpr VecN4(T x, T y, T z, T w) : x(x), y(y), z(z), w(w) {}
  constexpr Bool operator==(const VecN4 &v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
  constexpr Bool operator!=(const VecN4 &v) const { return !(*this == v); }
  String asText() const;
};

using VecB2 = VecN2<Byte>;
using VecB = VecN3<Byte>;
using VecB4 = VecN4<Byte>;
using VecSB2 = VecN2<SByte>;
using VecSB = VecN3<SByte>;
using VecSB4 = VecN4<SByte>;
using VecUS2 = VecN2<UShort>;
using VecUS = VecN3<UShort>;

// Holds the types to their packed sizes, so arrays of them have no gaps between components or
// elements.
static_assert(sizeof(VecB4) == 4 && sizeof(VecSB) == 3 && sizeof(VecUS) == 6 && sizeof(VecI4) == 16);

// Arithmetic on integer vectors.
inline VecI2 operator-(const VecI2 &v) { return VecI2(NegWrap(v.x), NegWrap(v.y)); }
inline VecI2 operator+(const VecI2 &a, const VecI2 &b) { return VecI2(a.x + b.x, a.y + b.y); }
inline VecI2 operator-(const VecI2 &a, const VecI2 &b) { return VecI2(a.x - b.x, a.y - b.y); }
inline VecI2 operator*(const VecI2 &v, Int s) { return VecI2(v.x * s, v.y * s); }
// Rounds toward zero, so -7 / 2 gives -3; s must not be 0.
inline VecI2 operator/(const VecI2 &v, Int s) { return VecI2(v.x / s, v.y / s); }
inline VecI operator+(const VecI &a, const VecI &b) { return VecI(a.x + b.x, a.y + b.y, a.z + b.z); }
inline VecI operator-(const VecI &a, const VecI &b) { return VecI(a.x - b.x, a.y - b.y, a.z - b.z); }

// A quarter turn: (1, 0) becomes (0, -1). The dot product with v is x*y - y*x, which is 0.
inline VecI2 Perp(const VecI2 &v) { return VecI2(v.y, NegWrap(v.x)); }
// Squared distance in wrapping 32-bit arithmetic.
inline Int Dist2(const VecI2 &a, const VecI2 &b) {
  // (0, 0) to (3, 4) gives 25. Results above 2147483647 wrap: a distance of 50000 along x gives
  // -1794967296 instead of 2500000000.
  Int dx = SubWrap(a.x, b.x), dy = SubWrap(a.y, b.y);
  return AddWrap(MulWrap(dx, dx), MulWrap(dy, dy));
}

// Lexicographic order, each component with its own signedness.
inline Int Compare(const VecI2 &a, const VecI2 &b) {
  // A non-zero result settles the order at once, so (1, 9) comes before (2, 0) and y counts just
  // when x is equal.
  if (Int c = CompareInt(a.x, b.x)) return c;
  return CompareInt(a.y, b.y);
}
inline Int Compare(const VecI &a, const VecI &b) {
  if (Int c = CompareInt(a.x, b.x)) return c;
  if (Int c = CompareInt(a.y, b.y)) return c;
  return CompareInt(a.z, b.z);
}
inline Int Compare(const VecI4 &a, const VecI4 &b) {
  if (Int c = CompareInt(a.x, b.x)) return c;
  if (Int c = CompareInt(a.y, b.y)) return c;
  if (Int c = CompareInt(a.z, b.z)) return c;
  return CompareInt(a.w, b.w);
}
// The component type decides the order: the bits 0xC8 are 200 as a Byte and sort after 100, but
// are -56 as an SByte and sort before it.
template <typename T> inline Int Compare(const VecN2<T> &a, const VecN2<T> &b) {
  if (Int c = CompareInt(a.x, b.x)) return c;
  return CompareInt(a.y, b.y);
}
template <typename T> inline Int Compare(const VecN3<T> &a, const VecN3<T> &b) {
  if (Int c = CompareInt(a.x, b.x)) return c;
  if (Int c = CompareInt(a.y, b.y)) return c;
  return CompareInt(a.z, b.z);
}
template <typename T> inline Int Compare(const VecN4<T> &a, const VecN4<T> &b) {
  if (Int c = CompareInt(a.x, b.x)) return c;
  if (Int c = CompareInt(a.y, b.y)) return c;
  if (Int c = CompareInt(a.z, b.z)) return c;
  return CompareInt(a.w, b.w);
}

// Reversing the winding of index lists; a null array or n <= 0 does nothing.
void SwapXY(VecI2 *v, Int n);  // edges
// (a, b, c) becomes (c, b, a).
void SwapXZ(VecI *v, Int n);   // triangles
void SwapXZ(VecI4 *v, Int n);  // quads: (a, b, c, d) becomes (c, b, a, d)
}  // namespace Ko
