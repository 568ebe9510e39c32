/*
 * Provides component-wise arithmetic, comparison and geometry for vectors of two to four floats or
 * doubles, nearly all of it inline. Compound operators and other modifying members work in place,
 * most returning the vector for chaining, while the free operators build new values. The
 * length-changing members normalize and setLength instead return the former length, with 0 meaning
 * that nothing was changed. Exact equality goes through Differ and ordering through CompareStep,
 * and these two decide how NaNs behave in the vector comparisons. Float vectors widen to double
 * implicitly, but going back takes an explicit cast.
 */
#pragma once
// Float and double vectors: plain records with public components, copied by value.
#include <climits>

#include "engine/math/scalar.h"

namespace Ko {
// Names are enough here because these types appear only in declarations, as references or as a
// return type; code that calls asText or a matrix transform needs the full definitions.
class String;
struct Color;
struct Rect;
struct Matrix3;
struct Matrix;
struct MatrixM;

// Text forms take this as "no count given": each type then uses its own default.
constexpr Int DefaultDecimals = INT_MAX;

// A component pair differs only when it is ordered and unequal, so NaNs compare as equal.
inline Bool Differ(Flt a, Flt b) { return a < b || a > b; }
inline Bool Differ(Dbl a, Dbl b) { return a < b || a > b; }
// One step of the lexicographic order: -1 unless a >= b (so a NaN gives -1), 1 when a > b, else 0.
inline Int CompareStep(Flt a, Flt b) { return !(a >= b) ? -1 : (a > b ? 1 : 0); }
// With a NaN on either side the result is -1 in both directions, so a sort based on it needs input
// without NaNs. Zeros of opposite sign give 0.
inline Int CompareStep(Dbl a, Dbl b) { return !(a >= b) ? -1 : (a > b ? 1 : 0); }

struct Vec2 {
  Flt x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(Flt x, Flt y) : x(x), y(y) {}
  // Explicit, so a lone number does not silently turn into a vector; Vec2(3) is (3, 3).
  constexpr explicit Vec2(Flt all) : x(all), y(all) {}

  Vec2 &operator+=(const Vec2 &v) { x += v.x; y += v.y; return *this; }
  Vec2 &operator-=(const Vec2 &v) { x -= v.x; y -= v.y; return *this; }
  Vec2 &operator*=(const Vec2 &v) { x *= v.x; y *= v.y; return *this; }
  // Divides component by component with no test for zero: a zero in v gives an infinity or a NaN
  // in that component.
  Vec2 &operator/=(const Vec2 &v) { x /= v.x; y /= v.y; return *this; }
  // The factor is taken by value, which keeps v *= v.x correct: a reference would see x already
  // changed when y is scaled.
  Vec2 &operator*=(Flt s) { x *= s; y *= s; return *this; }
  Vec2 &operator/=(Flt s) { x /= s; y /= s; return *this; }
  // By the x and y parts of the first two rows (and of the position). The transforms are
  // defined with the matrix types.
  Vec2 &operator*=(const Matrix3 &m);
  Vec2 &operator*=(const Matrix &m);

  Bool operator!=(const Vec2 &v) const { return Differ(x, v.x) || Differ(y, v.y); }
  // Built on !=, so a NaN component matches anything: (NaN, 1) == (5, 1) is true. Use another test
  // where NaNs must be noticed.
  Bool operator==(const Vec2 &v) const { return !(*this != v); }
  // True when any component differs from s.
  Bool operator!=(Flt s) const { return Differ(x, s) || Differ(y, s); }

  // Avoids the root, which is enough for comparing lengths. Squares leave the float range early: a
  // component of 1e20 already makes the result infinite.
  Flt length2() const { return x * x + y * y; }
  Flt length() const { return std::sqrt(x * x + y * y); }
  // Unit length; the zero vector stays. Returns the former length.
  Flt normalize() {
    // For (3, 4) s is 25, len 5 and inv 0.2, which leaves (0.6, 0.8) and returns 5. The zero test
    // prevents 1 / 0; it also catches vectors so small that their squares underflow to 0, and
    // these stay as they are.
    Flt s = x * x + y * y;
    if (s == 0) return 0;
    Flt len = std::sqrt(s), inv = 1 / len;
    x *= inv;
    y *= inv;
    return len;
  }
  Flt setLength(Flt len) {
    // A zero vector has no direction to scale, so it stays zero whatever len is. Otherwise (3, 4)
    // with len 10 is scaled by 2 to (6, 8) and 5 is returned; a negative len reverses the
    // direction.
    Flt s = x * x + y * y;
    if (s == 0) return 0;
    Flt old = std::sqrt(s);
    *this *= len / old;
    return old;
  }
  Vec2 &abs() { x = std::fabs(x); y = std::fabs(y); return *this; }
  Vec2 &chs() { x = -x; y = -y; return *this; }
  // Into r: below min (or NaN) becomes min, otherwise above max becomes max.
  Vec2 &clamp(const Rect &r);

  String asText(Int decimals = DefaultDecimals) const;
  // A filled square of half-size r through the immediate-mode batcher.
  void draw(const Color &color, Flt r) const;
  // The corners draw writes, in batch order: (x-r, y+r), (x+r, y+r), (x-r, y-r), (x+r, y-r).
  void pointQuad(Vec2 (&out)[4], Flt r) const {
    // For the centre (1, 2) and r = 0.5 the corners are (0.5, 2.5), (1.5, 2.5), (0.5, 1.5) and
    // (1.5, 1.5).
    out[0] = Vec2(x - r, y + r);
    out[1] = Vec2(x + r, y + r);
    out[2] = Vec2(x - r, y - r);
    out[3] = Vec2(x + r, y - r);
  }
};

struct Vec {
  Flt x = 0, y = 0, z = 0;

  constexpr Vec() = default;
  constexpr Vec(Flt x, Flt y, Flt z) : x(x), y(y), z(z) {}
  constexpr Vec(const Vec2 &xy, Flt z) : x(xy.x), y(xy.y), z(z) {}
  constexpr explicit Vec(Flt all) : x(all), y(all), z(all) {}

  constexpr Vec2 xy() const { return Vec2(x, y); }

  Vec &operator+=(const Vec &v) { x += v.x; y += v.y; z += v.z; return *this; }
  Vec &operator-=(const Vec &v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  Vec &operator*=(const Vec &v) { x *= v.x; y *= v.y; z *= v.z; return *this; }
  Vec &operator/=(const Vec &v) { x /= v.x; y /= v.y; z /= v.z; return *this; }
  Vec &operator*=(Flt s) { x *= s; y *= s; z *= s; return *this; }
  Vec &operator/=(Flt s) { x /= s; y /= s; z /= s; return *this; }
  // Transforms by the matrix types (rows are axes; a Matrix adds its position), defined with them.
  Vec &operator*=(const Matrix3 &m);
  Vec &operator*=(const Matrix &m);
  // The inverse transform of an orthonormal matrix.
  Vec &divNormalized(const Matrix3 &m);
  Vec &divNormalized(const Matrix &m);
  // The inverse of a matrix of orthogonal, scaled rows.
  Vec &div(const Matrix3 &m);

  Bool operator==(const Vec &v) const { return !(*this != v); }
  Bool operator!=(const Vec &v) const { return Differ(x, v.x) || Differ(y, v.y) || Differ(z, v.z); }
  Bool operator!=(Flt s) const { return Differ(x, s) || Differ(y, s) || Differ(z, s); }

  Flt length2() const { return x * x + y * y + z * z; }
  Flt length() const { return std::sqrt(x * x + y * y + z * z); }
  Flt normalize() {
    // Same contract as Vec2::normalize: 0 is returned, and nothing divided, when the squared
    // length is 0.
    Flt s = x * x + y * y + z * z;
    if (s == 0) return 0;
    Flt len = std::sqrt(s), inv = 1 / len;
    x *= inv;
    y *= inv;
    z *= inv;
    return len;
  }
  Flt setLength(Flt len) {
    Flt s = x * x + y * y + z * z;
    if (s == 0) return 0;
    Flt old = std::sqrt(s);
    *this *= len / old;
    return old;
  }
  // Shortens the vector to max and never lengthens it. Squares are compared first, so the root is
  // taken only when needed, and s > max * max guarantees s > 0 for the division. (0, 6, 8) with
  // max 5 has s = 100 > 25 and is halved to (0, 3, 4). Since only the square of max is compared,
  // max must not be negative.
  Vec &clipLength(Flt max) {
    Flt s = x * x + y * y + z * z;
    if (s > max * max) *this *= max / std::sqrt(s);
    return *this;
  }
  Vec &abs() { x = std::fabs(x); y = std::fabs(y); z = std::fabs(z); return *this; }
  Vec &chs() { x = -x; y = -y; z = -z; return *this; }
  // About the y axis; a zero angle of either sign leaves the vector bit for bit.
  Vec &rotateY(Flt angle) {
    if (angle == 0) return *this;
    Flt c, s;
    CosSin(c, s, angle);
    // The new x waits in nx because the z line still needs the old x. With c = 0 and s = 1, (1, 0,
    // 0) becomes (0, 0, -1) and (0, 0, 1) becomes (1, 0, 0).
    Flt nx = x * c + z * s;
    z = z * c - x * s;
    x = nx;
    return *this;
  }

  String asText(Int decimals = DefaultDecimals) const;
};

struct Vec4 {
  Flt x = 0, y = 0, z = 0, w = 0;

  constexpr Vec4() = default;
  constexpr Vec4(Flt x, Flt y, Flt z, Flt w) : x(x), y(y), z(z), w(w) {}
  constexpr Vec4(const Vec &xyz, Flt w) : x(xyz.x), y(xyz.y), z(xyz.z), w(w) {}
  constexpr explicit Vec4(Flt all) : x(all), y(all), z(all), w(all) {}

  constexpr Vec2 xy() const { return Vec2(x, y); }
  constexpr Vec xyz() const { return Vec(x, y, z); }

  Vec4 &operator+=(const Vec4 &v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
  Vec4 &operator-=(const Vec4 &v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
  Vec4 &operator*=(const Vec4 &v) { x *= v.x; y *= v.y; z *= v.z; w *= v.w; return *this; }
  Vec4 &operator*=(Flt s) { x *= s; y *= s; z *= s; w *= s; return *this; }
  Vec4 &operator/=(Flt s) { x /= s; y /= s; z /= s; w /= s; return *this; }

  Bool operator==(const Vec4 &v) const { return !(*this != v); }
  Bool operator!=(const Vec4 &v) const {
    return Differ(x, v.x) || Differ(y, v.y) || Differ(z, v.z) || Differ(w, v.w);
  }

  Vec4 &abs() { x = std::fabs(x); y = std::fabs(y); z = std::fabs(z); w = std::fabs(w); return *this; }

  String asText(Int decimals = DefaultDecimals) const;
};

struct VecD2 {
  Dbl x = 0, y = 0;

  constexpr VecD2() = default;
  constexpr VecD2(Dbl x, Dbl y) : x(x), y(y) {}
  // Implicit, because widening a float to a double loses nothing; this lets float vectors be
  // passed where double ones are expected.
  constexpr VecD2(const Vec2 &v) : x(v.x), y(v.y) {}
  constexpr explicit VecD2(Dbl all) : x(all), y(all) {}

  // Explicit, because narrowing rounds each component to float precision.
  constexpr explicit operator Vec2() const { return Vec2(Flt(x), Flt(y)); }

  VecD2 &operator+=(const VecD2 &v) { x += v.x; y += v.y; return *this; }
  VecD2 &operator-=(const VecD2 &v) { x -= v.x; y -= v.y; return *this; }
  VecD2 &operator*=(Dbl s) { x *= s; y *= s; return *this; }
  VecD2 &operator/=(Dbl s) { x /= s; y /= s; return *this; }

  Bool operator==(const VecD2 &v) const { return !(*this != v); }
  Bool operator!=(const VecD2 &v) const { return Differ(x, v.x) || Differ(y, v.y); }

  Dbl length2() const { return x * x + y * y; }
  Dbl length() const { return std::sqrt(x * x + y * y); }
  Dbl normalize() {
    Dbl s = x * x + y * y;
    if (s == 0) return 0;
    Dbl len = std::sqrt(s), inv = 1 / len;
    x *= inv;
    y *= inv;
    return len;
  }
  VecD2 &abs() { x = std::fabs(x); y = std::fabs(y); return *this; }
  VecD2 &sat() { x = SatD(x); y = SatD(y); return *this; }

  String asText(Int decimals = DefaultDecimals) const;

  // Clamps to [0, 1], shared by the sat members of the three double vectors. 1.7 gives 1, 0.4
  // stays and -0.2 gives 0; a NaN fails both tests and also becomes 0.
  static constexpr Dbl SatD(Dbl v) { return v >= 1 ? 1.0 : (v > 0 ? v : 0.0); }
};

struct VecD {
  Dbl x = 0, y = 0, z = 0;

  constexpr VecD() = default;
  constexpr VecD(Dbl x, Dbl y, Dbl z) : x(x), y(y), z(z) {}
  constexpr VecD(const Vec &v) : x(v.x), y(v.y), z(v.z) {}
  constexpr explicit VecD(Dbl all) : x(all), y(all), z(all) {}

  // Large coordinates lose their small differences here, so subtract in double first and narrow
  // the result.
  constexpr explicit operator Vec() const { return Vec(Flt(x), Flt(y), Flt(z)); }
  constexpr VecD2 xy() const { return VecD2(x, y); }

  VecD &operator+=(const VecD &v) { x += v.x; y += v.y; z += v.z; return *this; }
  VecD &operator-=(const VecD &v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  VecD &operator*=(Dbl s) { x *= s; y *= s; z *= s; return *this; }
  VecD &operator/=(Dbl s) { x /= s; y /= s; z /= s; return *this; }
  // In double arithmetic, rows widened, plus the double position (defined with the matrix types).
  VecD &operator*=(const MatrixM &m);

  Bool operator==(const VecD &v) const { return !(*this != v); }
  Bool operator!=(const VecD &v) const { return Differ(x, v.x) || Differ(y, v.y) || Differ(z, v.z); }

  Dbl length2() const { return x * x + y * y + z * z; }
  Dbl length() const { return std::sqrt(x * x + y * y + z * z); }
  Dbl normalize() {
    Dbl s = x * x + y * y + z * z;
    if (s == 0) return 0;
    Dbl len = std::sqrt(s), inv = 1 / len;
    x *= inv;
    y *= inv;
    z *= inv;
    return len;
  }
  VecD &abs() { x = std::fabs(x); y = std::fabs(y); z = std::fabs(z); return *this; }
  VecD &sat() { x = VecD2::SatD(x); y = VecD2::SatD(y); z = VecD2::SatD(z); return *this; }

  String asText(Int decimals = DefaultDecimals) const;
};

struct VecD4 {
  Dbl x = 0, y = 0, z = 0, w = 0;

  constexpr VecD4() = default;
  constexpr VecD4(Dbl x, Dbl y, Dbl z, Dbl w) : x(x), y(y), z(z), w(w) {}
  constexpr VecD4(const Vec4 &v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
  constexpr explicit VecD4(Dbl all) : x(all), y(all), z(all), w(all) {}

  constexpr explicit operator Vec4() const { return Vec4(Flt(x), Flt(y), Flt(z), Flt(w)); }

  VecD4 &operator+=(const VecD4 &v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
  VecD4 &operator-=(const VecD4 &v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
  VecD4 &operator*=(Dbl s) { x *= s; y *= s; z *= s; w *= s; return *this; }

  Bool operator==(const VecD4 &v) const { return !(*this != v); }
  Bool operator!=(const VecD4 &v) const {
    return Differ(x, v.x) || Differ(y, v.y) || Differ(z, v.z) || Differ(w, v.w);
  }

  Dbl length2() const { return x * x + y * y + z * z + w * w; }
  Dbl length() const { return std::sqrt(length2()); }
  // Divides by the length (the other vectors multiply by its reciprocal).
  Dbl normalize() {
    Dbl s = length2();
    if (s == 0) return 0;
    Dbl len = std::sqrt(s);
    // Each quotient is rounded once, whereas multiplying by a reciprocal rounds twice, so
    // switching between the two forms can change the last bits of the result.
    x /= len;
    y /= len;
    z /= len;
    w /= len;
    return len;
  }
  VecD4 &abs() { x = std::fabs(x); y = std::fabs(y); z = std::fabs(z); w = std::fabs(w); return *this; }
  VecD4 &sat() {
    x = VecD2::SatD(x);
    y = VecD2::SatD(y);
    z = VecD2::SatD(z);
    w = VecD2::SatD(w);
    return *this;
  }

  String asText(Int decimals = DefaultDecimals) const;
};

// Arithmetic.
inline Vec2 operator-(const Vec2 &v) { return Vec2(-v.x, -v.y); }
inline Vec2 operator+(const Vec2 &a, const Vec2 &b) { return Vec2(a.x + b.x, a.y + b.y); }
inline Vec2 operator-(const Vec2 &a, const Vec2 &b) { return Vec2(a.x - b.x, a.y - b.y); }
// Multiplies matching components, giving a vector; the scalar product is Dot.
inline Vec2 operator*(const Vec2 &a, const Vec2 &b) { return Vec2(a.x * b.x, a.y * b.y); }
inline Vec2 operator/(const Vec2 &a, const Vec2 &b) { return Vec2(a.x / b.x, a.y / b.y); }
inline Vec2 operator*(const Vec2 &v, Flt s) { return Vec2(v.x * s, v.y * s); }
// Scalar on the left, computed the same way as scalar on the right, so both orders give identical
// results.
inline Vec2 operator*(Flt s, const Vec2 &v) { return Vec2(v.x * s, v.y * s); }
inline Vec2 operator/(const Vec2 &v, Flt s) { return Vec2(v.x / s, v.y / s); }

inline Vec operator-(const Vec &v) { return Vec(-v.x, -v.y, -v.z); }
inline Vec operator+(const Vec &a, const Vec &b) { return Vec(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec operator-(const Vec &a, const Vec &b) { return Vec(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vec operator*(const Vec &a, const Vec &b) { return Vec(a.x * b.x, a.y * b.y, a.z * b.z); }
inline Vec operator/(const Vec &a, const Vec &b) { return Vec(a.x / b.x, a.y / b.y, a.z / b.z); }
inline Vec operator*(const Vec &v, Flt s) { return Vec(v.x * s, v.y * s, v.z * s); }
inline Vec operator*(Flt s, const Vec &v) { return Vec(v.x * s, v.y * s, v.z * s); }
inline Vec operator/(const Vec &v, Flt s) { return Vec(v.x / s, v.y / s, v.z / s); }

inline Vec4 operator-(const Vec4 &v) { return Vec4(-v.x, -v.y, -v.z, -v.w); }
inline Vec4 operator+(const Vec4 &a, const Vec4 &b) { return Vec4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Vec4 operator-(const Vec4 &a, const Vec4 &b) { return Vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Vec4 operator*(const Vec4 &a, const Vec4 &b) { return Vec4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
inline Vec4 operator*(const Vec4 &v, Flt s) { return Vec4(v.x * s, v.y * s, v.z * s, v.w * s); }
inline Vec4 operator*(Flt s, const Vec4 &v) { return Vec4(v.x * s, v.y * s, v.z * s, v.w * s); }

inline VecD2 operator-(const VecD2 &v) { return VecD2(-v.x, -v.y); }
inline VecD2 operator+(const VecD2 &a, const VecD2 &b) { return VecD2(a.x + b.x, a.y + b.y); }
inline VecD2 operator-(const VecD2 &a, const VecD2 &b) { return VecD2(a.x - b.x, a.y - b.y); }
inline VecD2 operator*(const VecD2 &v, Dbl s) { return VecD2(v.x * s, v.y * s); }
inline VecD2 operator*(Dbl s, const VecD2 &v) { return VecD2(v.x * s, v.y * s); }

inline VecD operator-(const VecD &v) { return VecD(-v.x, -v.y, -v.z); }
inline VecD operator+(const VecD &a, const VecD &b) { return VecD(a.x + b.x, a.y + b.y, a.z + b.z); }
inline VecD operator-(const VecD &a, const VecD &b) { return VecD(a.x - b.x, a.y - b.y, a.z - b.z); }
inline VecD operator*(const VecD &v, Dbl s) { return VecD(v.x * s, v.y * s, v.z * s); }
inline VecD operator*(Dbl s, const VecD &v) { return VecD(v.x * s, v.y * s, v.z * s); }

inline VecD4 operator+(const VecD4 &a, const VecD4 &b) { return VecD4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline VecD4 operator-(const VecD4 &a, const VecD4 &b) { return VecD4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }

// Tolerant equality; a NaN difference counts as equal.
inline Bool Equal(const Vec2 &a, const Vec2 &b, Flt eps = Eps) {
  // The tolerance applies to each component on its own, and a difference of exactly eps still
  // passes. Tolerant equality does not chain: a may equal b and b equal c while a and c differ, so
  // it is no basis for sorting.
  return !(Abs(a.x - b.x) > eps) && !(Abs(a.y - b.y) > eps);
}
inline Bool Equal(const Vec &a, const Vec &b, Flt eps = Eps) {
  return !(Abs(a.x - b.x) > eps) && !(Abs(a.y - b.y) > eps) && !(Abs(a.z - b.z) > eps);
}
inline Bool Equal(const Vec4 &a, const Vec4 &b) {
  return !(Abs(a.x - b.x) > Eps) && !(Abs(a.y - b.y) > Eps) && !(Abs(a.z - b.z) > Eps) && !(Abs(a.w - b.w) > Eps);
}
// Texture coordinates that differ by whole repeats count as equal.
Bool EqualWrap(const Vec2 &a, const Vec2 &b);

// Lexicographic three-way order, x first.
inline Int Compare(const Vec2 &a, const Vec2 &b) {
  // The first component that differs decides: (1, 5) against (1, 7) gives 0 for x, then -1 for y.
  // The later components are not looked at once a step is nonzero.
  if (Int c = CompareStep(a.x, b.x)) return c;
  return CompareStep(a.y, b.y);
}
inline Int Compare(const Vec &a, const Vec &b) {
  if (Int c = CompareStep(a.x, b.x)) return c;
  if (Int c = CompareStep(a.y, b.y)) return c;
  return CompareStep(a.z, b.z);
}
inline Int Compare(const Vec4 &a, const Vec4 &b) {
  if (Int c = CompareStep(a.x, b.x)) return c;
  if (Int c = CompareStep(a.y, b.y)) return c;
  if (Int c = CompareStep(a.z, b.z)) return c;
  return CompareStep(a.w, b.w);
}
inline Int Compare(const VecD2 &a, const VecD2 &b) {
  if (Int c = CompareStep(a.x, b.x)) return c;
  return CompareStep(a.y, b.y);
}
inline Int Compare(const VecD &a, const VecD &b) {
  if (Int c = CompareStep(a.x, b.x)) return c;
  if (Int c = CompareStep(a.y, b.y)) return c;
  return CompareStep(a.z, b.z);
}
inline Int Compare(const VecD4 &a, const VecD4 &b) {
  if (Int c = CompareStep(a.x, b.x)) return c;
  if (Int c = CompareStep(a.y, b.y)) return c;
  if (Int c = CompareStep(a.z, b.z)) return c;
  return CompareStep(a.w, b.w);
}

// Products.
inline Flt Dot(const Vec2 &a, const Vec2 &b) { return a.x * b.x + a.y * b.y; }
inline Flt Dot(const Vec &a, const Vec &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Flt Dot(const Vec4 &a, const Vec4 &b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Dbl Dot(const VecD2 &a, const VecD2 &b) { return a.x * b.x + a.y * b.y; }
inline Dbl Dot(const VecD &a, const VecD &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A single number, the z that the 3D product of the two would have: (1, 0) with (0, 1) gives 1,
// the swapped order -1, and parallel vectors 0.
inline Flt Cross(const Vec2 &a, const Vec2 &b) { return a.x * b.y - a.y * b.x; }
inline Vec Cross(const Vec &a, const Vec &b) {
  // Perpendicular to both inputs, and swapping them flips the sign: (1, 0, 0) with (0, 1, 0) gives
  // (0, 0, 1). Its length is the area of the parallelogram they span.
  return Vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline VecD Cross(const VecD &a, const VecD &b) {
  return VecD(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// Normalised cross product; parallel inputs give the zero vector.
inline Vec CrossN(const Vec &a, const Vec &b) {
  // The result of normalize is dropped, so a caller that must detect parallel inputs has to test
  // the returned vector for zero.
  Vec c = Cross(a, b);
  c.normalize();
  return c;
}

// Perpendiculars.
inline Vec2 Perp(const Vec2 &v) { return Vec2(v.y, -v.x); }
// A quarter turn that keeps the length: (1, 0) becomes (0, -1) and (0, 1) becomes (1, 0).
inline VecD2 Perp(const VecD2 &v) { return VecD2(v.y, -v.x); }
inline Vec2 PerpN(const Vec2 &v) {
  Vec2 p(v.y, -v.x);
  p.normalize();
  return p;
}
// Drops the smaller of x and z in magnitude.
inline VecD Perp(const VecD &v) {
  // Either choice has a zero dot product with v. Keeping the larger of x and z means a nonzero v
  // gives a nonzero result: (0, 0, 2) takes the second form and gives (0, 2, 0), and (0, 3, 0)
  // takes the first and gives (-3, 0, 0). The length is generally not that of v.
  return std::fabs(v.x) >= std::fabs(v.z) ? VecD(-v.y, v.x, 0) : VecD(0, v.z, -v.y);
}
inline Vec PerpN(const Vec &v) {
  // Must choose the same branch as Perp for the two to agree on direction; a zero v stays zero
  // through normalize.
  Vec p = std::fabs(v.x) >= std::fabs(v.z) ? Vec(-v.y, v.x, 0) : Vec(0, v.z, -v.y);
  p.normalize();
  return p;
}

// Reflection about a plane of unit normal n, and a half turn about the unit axis n.
inline Vec Reflect(const Vec &v, const Vec &n) { return v - n * (2 * Dot(v, n)); }
inline VecD Reflect(const VecD &v, const Vec &n) {
  // Twice the distance along n, computed in double because v is double. For v = (1, -1, 0) and n =
  // (0, 1, 0) d is -2 and the result (1, 1, 0); an n that is not of unit length would give a wrong
  // amount.
  Dbl d = 2 * (v.x * n.x + v.y * n.y + v.z * n.z);
  return VecD(v.x - n.x * d, v.y - n.y * d, v.z - n.z * d);
}
// The exact opposite of Reflect: the part along n is kept and the rest reversed, so (1, 1, 0)
// about (0, 1, 0) gives (-1, 1, 0).
inline Vec MirrorAroundAxis(const Vec &v, const Vec &n) { return n * (2 * Dot(v, n)) - v; }

// Distances.
inline Flt Dist2(const Vec2 &a, const Vec2 &b) { return (a - b).length2(); }
inline Flt Dist2(const Vec &a, const Vec &b) { return (a - b).length2(); }
inline Dbl Dist2(const VecD &a, const VecD &b) { return (a - b).length2(); }
// The float point is widened before the subtraction, so the difference of two distant but
// close-together points keeps its double precision.
inline Dbl Dist2(const Vec &a, const VecD &b) { return (VecD(a) - b).length2(); }
inline Dbl Dist2(const VecD &a, const Vec &b) { return (a - VecD(b)).length2(); }
inline Flt Dist(const Vec2 &a, const Vec2 &b) { return (a - b).length(); }
inline Flt Dist(const Vec &a, const Vec &b) { return (a - b).length(); }
inline Dbl Dist(const VecD &a, const VecD &b) { return (a - b).length(); }
inline Dbl Dist(const VecD &a, const Vec &b) { return (a - VecD(b)).length(); }
inline Dbl Dist(const Vec &a, const VecD &b) { return (VecD(a) - b).length(); }

// Array forms; a null array or n <= 0 does nothing.
void Normalize(Vec *v, Int n);
// Flips the sign of every component (mesh normals of a mirrored mesh).
void Chs(Vec *v, Int n);

// Angles between vectors.
inline Flt AngleBetween(const Vec &a, const Vec &b) { return std::atan2(Cross(a, b).length(), Dot(a, b)); }
// Negative when cross(a, b) points against axis.
inline Flt AngleBetween(const Vec &a, const Vec &b, const Vec &axis) {
  Vec c = Cross(a, b);
  // The unsigned angle lies in [0, pi], and a and b need not be of unit length, as both arguments
  // scale alike. For (1, 0, 0) and (0, 2, 0) c is (0, 0, 2) and the angle pi / 2; an axis of (0,
  // 0, -1) then makes it negative. Only the side that axis points to matters, not its length.
  Flt angle = std::atan2(c.length(), Dot(a, b));
  return Dot(c, axis) < 0 ? -angle : angle;
}
// Direction of v in the plane of the axes x and y.
inline Flt AngleInPlane(const Vec &v, const Vec &x, const Vec &y) { return std::atan2(Dot(v, y), Dot(v, x)); }
// From the direction of a to that of b, in (-pi, pi].
inline Flt AngleDelta(const Vec2 &a, const Vec2 &b) {
  // The plain difference can be almost a full turn off: from 170 to -170 degrees it is -340, which
  // has to be wrapped to 20.
  return AngleNormalize(std::atan2(b.y, b.x) - std::atan2(a.y, a.x));
}
// A cheap monotone stand-in for atan2, for sorting and comparing directions only.
inline Flt AngleFast(const Vec2 &v) {
  // Dividing by the sum of magnitudes puts q in [-1, 1] without a root or a trigonometric call;
  // the zero vector would divide by 0 and gets 0 instead.
  Flt c = Abs(v.x) + Abs(v.y);
  if (c == 0) return 0;
  Flt q = v.x / c;
  // The upper half runs from 0 at (1, 0) through PiHalf at (0, 1) to twice that at (-1, 0); the
  // lower half mirrors it with negative values. Between these points it drifts from the true
  // angle: (2, 1) gives about 0.524 where atan2 gives 0.464.
  return v.y >= 0 ? (1 - q) * PiHalf : (q - 1) * PiHalf;
}
inline Flt CosBetween(const Vec &a, const Vec &b) {
  // Multiplying the squared lengths first needs one root instead of two. A zero vector makes p 0
  // and the answer 0 rather than 0 / 0. The quotient is not clamped to [-1, 1], which matters
  // before passing it to acos.
  Flt p = Dot(a, a) * Dot(b, b);
  return p == 0 ? 0.0f : Dot(a, b) / std::sqrt(p);
}

// Catmull-Rom point between p1 (t = 0) and p2 (t = 1).
template <typename V> V CatmullRom(const V &p0, const V &p1, const V &p2, const V &p3, Flt t) {
  Flt t2 = t * t, t3 = t2 * t;
  Flt w0 = t2 - (t3 + t) * 0.5f;
  Flt w1 = t3 * 1.5f - t2 * 2.5f + 1;
  Flt w3 = (t3 - t2) * 0.5f;
  // Taken as the remainder so that the weights add up to 1 and four equal points give that same
  // point, apart from rounding. At t = 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625.
  Flt w2 = 1 - w0 - w1 - w3;
  return p0 * w0 + p1 * w1 + p2 * w2 + p3 * w3;
}
inline Vec2 Lerp4(const Vec2 &p0, const Vec2 &p1, const Vec2 &p2, const Vec2 &p3, Flt t) {
  return CatmullRom(p0, p1, p2, p3, t);
}
inline Vec Lerp4(const Vec &p0, const Vec &p1, const Vec &p2, const Vec &p3, Flt t) {
  return CatmullRom(p0, p1, p2, p3, t);
}

// A signed exponent-like factor: 0 gives 1, 1 gives 2, -1 gives 0.5.
inline Flt ScaleFactor(Flt s) { return s >= 0 ? s + 1 : 1 / (1 - s); }
// The same per component.
inline Vec ScaleFactor(const Vec &v) {
  // Opposite inputs give reciprocal factors: 3 gives 4 and -3 gives 0.25. Both branches meet at 1
  // for 0, and the divisor 1 - c is above 1 whenever it is used.
  auto f = [](Flt c) { return c >= 0 ? c + 1 : 1 / (1 - c); };
  return Vec(f(v.x), f(v.y), f(v.z));
}
inline void ApproachExp(Vec &v, const Vec &target, Flt keep, Flt dt) {
  // The share of the remaining distance that is left after dt: keep = 0.25 and dt = 0.5 give 0.5,
  // so v covers half the way. Powers multiply as their exponents add, so two steps of dt / 2 end
  // where one step of dt does, apart from rounding.
  Flt f = std::pow(keep, dt);
  // With dt = 0 the factor is 1 and v stays in place, apart from rounding; with keep = 0 and a
  // positive dt it is 0 and v lands on target.
  v = target + (v - target) * f;
}
}  // namespace Ko
