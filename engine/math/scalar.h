#pragma once
// Scalar helpers, clamped inverse trigonometry, angle wrapping, easing curves, value steppers
// and floating-point bit tests.
#include <bit>
#include <cmath>

#include "engine/core/types.h"

namespace Ko {
constexpr Flt Pi = 3.1415927f;
constexpr Flt PiHalf = 1.5707964f;
constexpr Flt Pi2 = 6.2831855f;  // a full turn
constexpr Dbl PiD = 3.141592653589793;
constexpr Dbl PiHalfD = 1.5707963267948966;
// Default tolerance of the tolerant comparisons.
constexpr Flt Eps = 0.000030517578125f;  // 2^-15

inline constexpr Int Min(Int a, Int b) { return a < b ? a : b; }
inline constexpr Int Max(Int a, Int b) { return a > b ? a : b; }
inline constexpr Flt Min(Flt a, Flt b) { return a < b ? a : b; }
inline constexpr Flt Max(Flt a, Flt b) { return a > b ? a : b; }
inline constexpr Dbl Min(Dbl a, Dbl b) { return a < b ? a : b; }
inline constexpr Dbl Max(Dbl a, Dbl b) { return a > b ? a : b; }
inline constexpr Flt Sqr(Flt x) { return x * x; }
inline constexpr Dbl Sqr(Dbl x) { return x * x; }
inline constexpr Flt Cube(Flt x) { return x * x * x; }
inline Flt Abs(Flt x) { return std::fabs(x); }
inline Dbl Abs(Dbl x) { return std::fabs(x); }
// -1, 0 or 1; a NaN gives 0.
inline constexpr Int Sign(Flt x) { return (x > 0) - (x < 0); }
inline constexpr Flt Sat(Flt x) { return x >= 1 ? 1.0f : (x > 0 ? x : 0.0f); }

// Square root of positive values, 0 for the rest (NaN included).
inline Flt SqrtS(Int x) { return x > 0 ? std::sqrt(Flt(x)) : 0.0f; }
inline Flt SqrtS(Flt x) { return x > 0 ? std::sqrt(x) : 0.0f; }
inline Dbl SqrtS(Dbl x) { return x > 0 ? std::sqrt(x) : 0.0; }

// Length of (x, y); the integer form sums in wrapping 32-bit arithmetic.
inline Flt Dist(Int x, Int y) { return std::sqrt(Flt(Int(UInt(x) * UInt(x) + UInt(y) * UInt(y)))); }
inline Flt Dist(Flt x, Flt y) { return std::sqrt(x * x + y * y); }

// Position of the largest of four, the smallest of three; the lowest position on ties.
inline Int MaxIndex(Int a, Int b, Int c, Int d) {
  Int i = 0, m = a;
  if (b > m) { i = 1; m = b; }
  if (c > m) { i = 2; m = c; }
  if (d > m) i = 3;
  return i;
}
inline Int MinIndex(Flt a, Flt b, Flt c) {
  Int i = 0;
  Flt m = a;
  if (b < m) { i = 1; m = b; }
  if (c < m) i = 2;
  return i;
}
inline Int MinIndex(Dbl a, Dbl b, Dbl c) {
  Int i = 0;
  Dbl m = a;
  if (b < m) { i = 1; m = b; }
  if (c < m) i = 2;
  return i;
}
inline constexpr Int Less(Int a, Int b) { return a < b ? 1 : 0; }

// Tolerant equality. The default and vector forms treat a NaN difference as equal; the forms
// with an explicit tolerance do not.
inline Bool Equal(Flt a, Flt b) { return !(Abs(a - b) > Eps); }
inline Bool Equal(Flt a, Flt b, Flt eps) { return eps >= Abs(a - b); }
inline Bool Equal(Dbl a, Dbl b, Dbl eps) { return eps >= Abs(a - b); }

// Trigonometry. CosSin writes the cosine first: rotations rely on that order.
inline void CosSin(Flt &c, Flt &s, Flt angle) {
  c = std::cos(angle);  // the compiler joins the pair into one sincos evaluation
  s = std::sin(angle);
}
inline Flt Acos(Flt x) { return x >= 1 ? 0.0f : (x <= -1 ? Pi : std::acos(x)); }
inline Dbl Acos(Dbl x) { return x >= 1 ? 0.0 : (x <= -1 ? PiD : std::acos(x)); }
inline Flt Asin(Flt x) { return x >= 1 ? PiHalf : (x <= -1 ? -PiHalf : std::asin(x)); }
inline Dbl Asin(Dbl x) { return x >= 1 ? PiHalfD : (x <= -1 ? -PiHalfD : std::asin(x)); }
// The angle in [0, pi] of cosine c and non-negative sine s, through the better-conditioned inverse.
Flt AngleCosSin(Flt c, Flt s);
// Wraps an angle into (-pi, pi].
Flt AngleNormalize(Flt x);
// From a toward b along the shorter way round.
inline Flt LerpAngle(Flt a, Flt b, Flt t) { return a + AngleNormalize(b - a) * t; }

// Easing curves over [0, 1].
inline Flt SmoothCube(Flt s) { return s <= 0 ? 0.0f : (s >= 1 ? 1.0f : (3 - 2 * s) * s * s); }
Flt SmoothCube2(Flt s);
Flt SmoothCubeInv(Flt s);
Flt SmoothSqr(Flt s);
Flt SmoothSin(Flt s);
Flt SmoothSextic(Flt s);
Flt SmoothPow(Flt s, Flt p);
inline Flt Pinch(Flt s, Flt p) { return s * p / ((p - 1) * s + 1); }
Flt SmoothPinch(Flt s, Flt p);
// The fade curve of the gradient noise; not clamped.
inline Flt SmoothQuintic(Flt s) { return ((6 * s - 15) * s + 10) * s * s * s; }

// Falloffs: 1 at 0, 0 from 1 on.
inline Flt SmoothFalloff(Flt x) {
  Flt a = Abs(x);
  return a >= 1 ? 0.0f : 1 - (3 - 2 * a) * a * a;
}
inline Flt SqrFalloff(Flt x) {
  Flt q = x * x;
  return q >= 1 ? 0.0f : 1 - q;
}

inline Flt PowOneMinus(Flt a, Flt b) { return std::pow(1 - a, b); }
inline Dbl Log(Dbl x, Dbl base) { return std::log(x) / std::log(base); }

// Solves x * (ax, ay) + y * (bx, by) = (cx, cy). Returns 1 when solved, 0 for a degenerate
// basis and -1 for the zero solution; x and y are written only when 1 is returned.
Int Solve2x2(Flt ax, Flt ay, Flt bx, Flt by, Flt cx, Flt cy, Flt &x, Flt &y);

// Channel blend of two colours (any record of byte fields r, g, b, a), rounded and limited to 0..255.
inline Byte LerpChannel(Byte a, Byte b, Flt t) {
  Flt v = a * (1 - t) + b * t + 0.5f;
  return v >= 255 ? Byte(255) : (v > 0 ? Byte(v) : Byte(0));  // NaN gives 0
}
template <typename C>
  requires requires(C c) { c.r; c.g; c.b; c.a; }
C Lerp(const C &a, const C &b, Flt t) {
  C c = a;
  c.r = LerpChannel(a.r, b.r, t);
  c.g = LerpChannel(a.g, b.g, t);
  c.b = LerpChannel(a.b, b.b, t);
  c.a = LerpChannel(a.a, b.a, t);
  return c;
}

// Floating-point tests on the bits.
inline Bool IsInf(Dbl x) { return (std::bit_cast<ULong>(x) << 1) == 0xFFE0000000000000ull; }
inline Bool IsNaN(Dbl x) { return (std::bit_cast<ULong>(x) << 1) > 0xFFE0000000000000ull; }
inline Dbl Trunc(Dbl x) {
  Dbl whole;
  std::modf(x, &whole);
  return whole;
}
// The next float toward minus infinity. Minus infinity and NaNs stay as they are.
void PrevFloat(Flt &x);

// Steppers that move a state a little every frame.
inline void StepToward01(Flt &v, Bool on, Flt up, Flt down) { v = Sat(on ? v + up : v - down); }
inline void StepToward01(Flt &v, Bool on, Flt d) { StepToward01(v, on, d, d); }
inline void StepToward01(Flt &v, Bool on, Bool instant, Flt d) {
  if (instant) v = on ? 1.0f : 0.0f;
  else StepToward01(v, on, d);
}
// dir != 0 moves v by dir * change within [-1, 1]; dir 0 brings v back to 0 by back, stopping there.
void StepTowardSign(Flt &v, Int dir, Flt change, Flt back);
inline void StepTowardSign(Flt &v, Int dir, Flt d) { StepTowardSign(v, dir, d, d); }
// The remaining distance to target shrinks to the fraction keep per second.
inline void ApproachExp(Flt &v, Flt target, Flt keep, Flt dt) { v = target + (v - target) * std::pow(keep, dt); }
}  // namespace Ko
