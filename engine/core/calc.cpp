/*
 * Computes on CalcValue, a value that is empty, a 64-bit integer, a real or a vector of 2 to 4
 * doubles, and lists the operators and functions by name for an expression evaluator. Each
 * operation takes its first operand in x, the further ones in an array or a second parameter, and
 * overwrites x with the result. It returns false when the operand types don't fit, and x then
 * keeps its old value. Integers mostly stay integers and wrap around, a mix of integer and real is
 * computed as real, and scalars spread over vectors in the four basic operations. CalcOperators
 * and CalcFunctions at the end tie a name and an operand count to each implementation, with small
 * templates adapting plain math functions to the common row signature.
 */
#include "engine/core/calc.h"

#include <cmath>
#include <limits>

#include "engine/math/scalar.h"

namespace Ko {
namespace {
constexpr Dbl TwoPow63 = 9223372036854775808.0;

// Double to integer the way the processor converts: toward zero, and the lowest value of the
// type for NaN or anything outside its range (a plain cast would be undefined there).
Long ToLong(Dbl x) { return (x >= -TwoPow63 && x < TwoPow63) ? Long(x) : std::numeric_limits<Long>::min(); }
// The bounds are exclusive because the cast truncates: -2147483648.5 still becomes -2147483648,
// while -2147483649.0 no longer fits. NaN fails both comparisons and so takes the lowest value.
Int ToInt(Dbl x) { return (x > -2147483649.0 && x < 2147483648.0) ? Int(x) : std::numeric_limits<Int>::min(); }
// 2.5 becomes 3.0 and -2.5 becomes -3.0, while 2.3 becomes 2.8 and truncates to 2.
Dbl RoundHalfAway(Dbl x) { return x >= 0 ? x + 0.5 : x - 0.5; }  // to be truncated by the caller
// NaN fails both comparisons and comes out as 0.
Dbl Saturate(Dbl x) { return x >= 1 ? 1 : (x > 0 ? x : 0); }

// Wrapping integer arithmetic (signed overflow would be undefined).
Long WrapAdd(Long a, Long b) { return Long(ULong(a) + ULong(b)); }
// With an unsigned detour, 0 minus the smallest integer gives the smallest integer again, which
// FAbs relies on.
Long WrapSub(Long a, Long b) { return Long(ULong(a) - ULong(b)); }
Long WrapMul(Long a, Long b) { return Long(ULong(a) * ULong(b)); }

// Testing one side for a vector is enough, as the types must be equal.
Bool SameVectors(const CalcValue &a, const CalcValue &b) { return a.vector() && a.type == b.type; }
// Two scalars, or two vectors of one type.
Bool Matching(const CalcValue &a, const CalcValue &b) { return (a.scalar() && b.scalar()) || SameVectors(a, b); }
// NaN counts as false, in line with CalcNot, which turns NaN into 1. Reads the integer or the
// real, so the operand must be a scalar.
Bool Truth(const CalcValue &a) { return a.type == CALC_INT ? a.i != 0 : (a.r == a.r && a.r != 0); }

// Applies f to the real or to each vector component.
template <typename F> void EachComponent(CalcValue &x, F f) {
  // A real lives in v[0] and counts as one component. Integers must be converted or handled by the
  // caller first, since their bits would be read as a double here.
  Int n = x.type == CALC_REAL ? 1 : x.components();
  for (Int k = 0; k < n; ++k) x.v[k] = f(x.v[k]);
}
// Combines the components of two values of one vector type.
template <typename F> void EachPair(CalcValue &x, const CalcValue &y, F f) {
  // Needs equal types, checked by the callers with SameVectors or Matching.
  for (Int k = 0; k < x.components(); ++k) x.v[k] = f(x.v[k], y.v[k]);
}

enum ARITH { ARITH_ADD, ARITH_SUB, ARITH_MUL, ARITH_DIV };

Dbl Apply(ARITH op, Dbl a, Dbl b) {
  switch (op) {
    case ARITH_ADD: return a + b;
    case ARITH_SUB: return a - b;
    case ARITH_MUL: return a * b;
    case ARITH_DIV: return a / b;
  }
  return 0;
}

// The cases go from the narrowest to the widest: two integers, two scalars, scalar with vector,
// vector with scalar, equal vectors. The integer case must come first, because integers are
// scalars too and would lose digits above 2^53 as doubles. Vectors of different sizes match no
// case and fail.
Bool Arith(CalcValue &x, const CalcValue &y, ARITH op) {
  if (x.type == CALC_INT && y.type == CALC_INT) {
    switch (op) {
      case ARITH_ADD: x.i = WrapAdd(x.i, y.i); break;
      case ARITH_SUB: x.i = WrapSub(x.i, y.i); break;
      case ARITH_MUL: x.i = WrapMul(x.i, y.i); break;
      // Division is the one integer operation here that leaves the integers: 7 / 2 gives 3.5.
      // Dividing as doubles also turns a zero divisor into an infinity or NaN instead of a trap.
      case ARITH_DIV: x.setReal(Dbl(x.i) / Dbl(y.i)); break;
    }
    return true;
  }
  if (x.scalar() && y.scalar()) {
    x.setReal(Apply(op, x.asDbl(), y.asDbl()));
    return true;
  }
  if (x.scalar() && y.vector()) {
    // The scalar has to be read before the type changes and the components are written over it.
    // The scalar stays the left operand: 12 / Vec2(3, 4) gives (4, 3).
    Dbl s = x.asDbl();
    x.type = y.type;
    for (Int k = 0; k < y.components(); ++k) x.v[k] = Apply(op, s, y.v[k]);
    return true;
  }
  if (x.vector() && y.scalar()) {
    Dbl s = y.asDbl();
    // The two smaller vectors are multiplied by the reciprocal while Vec4 divides each component,
    // so the last bit of a result can depend on the vector type.
    if (op == ARITH_DIV && x.type != CALC_VEC4) {
      Dbl inv = 1 / s;
      EachComponent(x, [inv](Dbl c) { return c * inv; });
    } else {
      EachComponent(x, [op, s](Dbl c) { return Apply(op, c, s); });
    }
    return true;
  }
  if (SameVectors(x, y)) {
    EachPair(x, y, [op](Dbl a, Dbl b) { return Apply(op, a, b); });
    return true;
  }
  return false;
}

Bool IntegerPair(const CalcValue &x, const CalcValue &y) { return x.type == CALC_INT && y.type == CALC_INT; }

// Integer comparison of two integers, double comparison of other scalars.
template <typename F> Bool Order(CalcValue &x, const CalcValue &y, F f) {
  // f must accept both Long and Dbl. Comparing integers as integers matters above 2^53:
  // 9007199254740993 and 9007199254740992 would be the same double. A comparison with NaN yields
  // 0.
  if (!x.scalar() || !y.scalar()) return false;
  Bool result = IntegerPair(x, y) ? f(x.i, y.i) : f(x.asDbl(), y.asDbl());
  x.setInt(result);
  return true;
}

// Sets `equal` only when it returns true, so callers must test the return value before reading it.
Bool Equality(CalcValue &x, const CalcValue &y, Bool &equal) {
  if (IntegerPair(x, y)) {
    equal = x.i == y.i;
  } else if (x.scalar() && y.scalar()) {
    equal = x.asDbl() == y.asDbl();
  } else if (SameVectors(x, y)) {
    // Vectors are equal when all components match exactly, without a tolerance; one NaN component
    // makes them unequal.
    equal = true;
    for (Int k = 0; k < x.components(); ++k) equal &= x.v[k] == y.v[k];
  } else {
    return false;
  }
  return true;
}

// Both operands are already values here, so nothing is skipped as in a short-circuit; the result
// is the integer 0 or 1.
template <typename F> Bool Logical(CalcValue &x, const CalcValue &y, F f) {
  if (!x.scalar() || !y.scalar()) return false;
  x.setInt(f(Truth(x), Truth(y)));
  return true;
}

// Table rows. The first operand is x, the others follow in `a`.
Bool OpNot(CalcValue &x, const CalcValue *) { return CalcNot(x); }
Bool OpBitNot(CalcValue &x, const CalcValue *) { return CalcBitNot(x); }
// Turns a public two-operand function into a table row at compile time, with a[0] as the right
// operand.
template <Bool (*Binary)(CalcValue &, const CalcValue &)> Bool Op2(CalcValue &x, const CalcValue *a) {
  return Binary(x, a[0]);
}

// Functions of one scalar with a real result.
template <Dbl (*F)(Dbl)> Bool RealOfScalar(CalcValue &x, const CalcValue *) {
  if (!x.scalar()) return false;
  x.setReal(F(x.asDbl()));
  return true;
}
// Easing curves of one scalar, in single precision.
template <Flt (*F)(Flt)> Bool Curve(CalcValue &x, const CalcValue *) {
  if (!x.scalar()) return false;
  x.setReal(F(x.asFlt()));
  return true;
}
// a[0] goes to the curve as its second parameter.
template <Flt (*F)(Flt, Flt)> Bool Curve2(CalcValue &x, const CalcValue *a) {
  if (!x.scalar() || !a[0].scalar()) return false;
  x.setReal(F(x.asFlt(), a[0].asFlt()));
  return true;
}
// Functions of two scalars with a real result.
template <Dbl (*F)(Dbl, Dbl)> Bool RealOfScalars(CalcValue &x, const CalcValue *a) {
  if (!x.scalar() || !a[0].scalar()) return false;
  x.setReal(F(x.asDbl(), a[0].asDbl()));
  return true;
}

Dbl Ln(Dbl x) { return std::log(x); }
Dbl Log2(Dbl x) { return std::log2(x); }
Dbl Sin(Dbl x) { return std::sin(x); }
Dbl Cos(Dbl x) { return std::cos(x); }
Dbl Tan(Dbl x) { return std::tan(x); }
// The cotangent as the tangent of the complementary angle, which avoids dividing by a tangent of
// 0.
Dbl Ctg(Dbl x) { return std::tan(PiHalfD - x); }
Dbl Atan(Dbl x) { return std::atan(x); }
// Uses sin² + cos² = 1: for a cosine of 0.6 the root is taken of 0.64.
Dbl SineOfCosine(Dbl x) { return SqrtS(1 - x * x); }
Dbl DegToRad(Dbl x) { return x * 0.017453292519943295; }
Dbl RadToDeg(Dbl x) { return x * 57.29577951308232; }
// atan2 wants y first, so the operands swap: Angle(0, 1) is a quarter turn, about 1.5708.
Dbl Angle(Dbl x, Dbl y) { return std::atan2(y, x); }
Dbl Pow(Dbl a, Dbl b) { return std::pow(a, b); }
// Maps a signed slider value to a positive factor, symmetric around 1: 0 gives 1, 1 gives 2 and -1
// gives 1/2.
Dbl ScaleFactor(Dbl x) { return x >= 0 ? x + 1 : 1 / (1 - x); }
// The inverse of ScaleFactor: 2 gives 1, and 0.5 gives 1 - 2 = -1.
Dbl ScaleFactorR(Dbl x) { return x >= 1 ? x - 1 : 1 - 1 / x; }
// Counts whole steps, then scales back: 7.9 with step 2 gives 3.95, 3, 6, and -7.9 gives -6. With
// a step of 0 the quotient is infinite or NaN, the conversion gives the lowest integer, and that
// times 0 is a zero.
Dbl AlignTrunc(Dbl x, Dbl step) { return ToInt(x / step) * step; }
// Halves go away from zero: 7 with step 2 gives 3.5, 4, 8, and -7 gives -8.
Dbl AlignRound(Dbl x, Dbl step) { return ToInt(RoundHalfAway(x / step)) * step; }
// Rounds toward negative infinity, unlike AlignTrunc: -7 with step 2 gives -3.5, -4, -8.
Dbl AlignFloor(Dbl x, Dbl step) { return Dbl(ToLong(std::floor(x / step))) * step; }
Dbl AlignCeil(Dbl x, Dbl step) { return Dbl(ToLong(std::ceil(x / step))) * step; }

Bool FAbs(CalcValue &x, const CalcValue *) {
  if (x.type == CALC_INT) {
    if (x.i < 0) x.i = WrapSub(0, x.i);  // the smallest integer stays as it is
    return true;
  }
  if (x.type != CALC_REAL && !x.vector()) return false;
  EachComponent(x, [](Dbl c) { return std::fabs(c); });
  return true;
}

Dbl SignOf(Dbl c) { return c > 0 ? 1 : (c == 0 ? 0 : -1); }  // NaN counts as negative

Bool FSign(CalcValue &x, const CalcValue *) {
  if (x.type == CALC_INT) {
    x.i = x.i > 0 ? 1 : (x.i < 0 ? -1 : 0);
  } else if (x.type == CALC_REAL) {
    // The sign of a real becomes an integer, while a vector keeps doubles in its components.
    x.setInt(Long(SignOf(x.r)));
  } else if (x.vector()) {
    EachComponent(x, SignOf);
  } else {
    return false;
  }
  return true;
}

Bool FSat(CalcValue &x, const CalcValue *) {
  if (x.type == CALC_INT) {
    // Clamping an integer to 0..1 leaves 1 for every positive value.
    x.i = x.i >= 1 ? 1 : 0;
    return true;
  }
  if (x.type != CALC_REAL && !x.vector()) return false;
  EachComponent(x, Saturate);
  return true;
}

template <Bool Smaller> Bool FMinMax(CalcValue &x, const CalcValue *a) {
  const CalcValue &y = a[0];
  // Both comparisons are false when NaN is involved, so the first operand wins: Min(1, NaN) is 1
  // but Min(NaN, 1) is NaN.
  auto pick = [](Dbl p, Dbl q) { return (Smaller ? q < p : q > p) ? q : p; };
  if (IntegerPair(x, y)) {
    if (Smaller ? y.i < x.i : y.i > x.i) x.i = y.i;
  } else if (x.scalar() && y.scalar()) {
    // A mixed pair becomes real whichever side wins: Min(2, 3.5) gives the real 2.
    x.setReal(pick(x.asDbl(), y.asDbl()));
  } else if (SameVectors(x, y)) {
    EachPair(x, y, pick);
  } else {
    return false;
  }
  return true;
}

Bool FAvg(CalcValue &x, const CalcValue *a) {
  const CalcValue &y = a[0];
  if (!Matching(x, y)) return false;
  if (x.scalar()) {
    // Always real, so the average of the integers 1 and 2 is 1.5.
    x.setReal((x.asDbl() + y.asDbl()) * 0.5);
  } else {
    EachPair(x, y, [](Dbl p, Dbl q) { return (p + q) * 0.5; });
  }
  return true;
}

// Rounding functions: integers stay, reals become 64-bit integers, vector components go
// through 32-bit integers and stay doubles.
template <Dbl (*F)(Dbl)> Bool FRounding(CalcValue &x, const CalcValue *) {
  if (x.type == CALC_INT) return true;
  if (x.type == CALC_REAL) {
    // F only prepares the value and the conversion truncates it. Round turns -2.5 into -3.0 and
    // then -3, Floor turns -2.5 into -3 before the cast.
    x.setInt(ToLong(F(x.r)));
  } else if (x.vector()) {
    EachComponent(x, [](Dbl c) { return Dbl(ToInt(F(c))); });
  } else {
    return false;
  }
  return true;
}
Dbl Same(Dbl x) { return x; }  // the conversion itself truncates
Dbl Floor(Dbl x) { return std::floor(x); }
Dbl Ceil(Dbl x) { return std::ceil(x); }

Bool FFrac(CalcValue &x, const CalcValue *) {
  if (x.type == CALC_INT) {
    x.i = 0;
  } else if (x.type == CALC_REAL) {
    // Subtracting the floor keeps the fraction in the positive direction: -1.25 gives -1.25 + 2 =
    // 0.75, not -0.25.
    x.r -= std::floor(x.r);
  } else if (x.vector()) {
    EachComponent(x, [](Dbl c) {
      // Vector components go through single precision, so they carry fewer digits than the
      // fraction of a real.
      Flt f = Flt(c);
      return Dbl(f - std::floor(f));
    });
  } else {
    return false;
  }
  return true;
}

template <Int Power> Bool FPower(CalcValue &x, const CalcValue *) {
  if (x.type == CALC_INT) {
    Long a = x.i;
    // Integer powers wrap around modulo 2^64 instead of turning into reals. Any Power other than 2
    // cubes.
    x.i = Power == 2 ? WrapMul(a, a) : WrapMul(WrapMul(a, a), a);
    return true;
  }
  if (x.type != CALC_REAL && !x.vector()) return false;
  EachComponent(x, [](Dbl c) { return Power == 2 ? c * c : c * c * c; });
  return true;
}

template <Dbl (*F)(Dbl)> Bool FRoot(CalcValue &x, const CalcValue *) {
  // An integer becomes a real here and then passes the type check below like any other real.
  if (x.type == CALC_INT) x.setReal(Dbl(x.i));
  if (x.type != CALC_REAL && !x.vector()) return false;
  EachComponent(x, F);
  return true;
}
Dbl Cbrt(Dbl x) { return std::cbrt(x); }

template <Int N> Bool FMakeVector(CalcValue &x, const CalcValue *a) {
  if (!x.scalar()) return false;
  for (Int k = 0; k < N - 1; ++k)
    if (!a[k].scalar()) return false;
  // All operands are collected before x is touched, since x holds the first one and its storage
  // becomes the vector.
  Dbl c[4] = {x.asDbl(), 0, 0, 0};
  for (Int k = 0; k < N - 1; ++k) c[k + 1] = a[k].asDbl();
  // Needs CALC_TYPE to number the vector types 3, 4 and 5 for two, three and four components.
  x.type = CALC_TYPE(N + 1);
  for (Int k = 0; k < N; ++k) x.v[k] = c[k];
  return true;
}

Dbl SumOfSquares(const CalcValue &x) {
  Dbl s = 0;
  for (Int k = 0; k < x.components(); ++k) s += x.v[k] * x.v[k];
  return s;
}

Bool FLength(CalcValue &x, const CalcValue *) {
  if (!x.vector()) return false;
  // Scalars are refused above rather than treated as one component. For Vec2(3, 4) the sum is 25
  // and the length 5.
  x.setReal(std::sqrt(SumOfSquares(x)));
  return true;
}

Bool FLength2(CalcValue &x, const CalcValue *) {
  if (!x.vector()) return false;
  x.setReal(SumOfSquares(x));
  return true;
}

Bool FDot(CalcValue &x, const CalcValue *a) {
  if (!SameVectors(x, a[0])) return false;
  Dbl s = 0;
  for (Int k = 0; k < x.components(); ++k) s += x.v[k] * a[0].v[k];
  x.setReal(s);
  return true;
}

Bool FCross(CalcValue &x, const CalcValue *a) {
  const CalcValue &y = a[0];
  if (x.type != CALC_VEC || y.type != CALC_VEC) return false;
  Dbl p = x.v[0], q = x.v[1], r = x.v[2];
  // The usual right-handed order: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1). Swapping the operands
  // flips the sign.
  x.setVec(q * y.v[2] - r * y.v[1], r * y.v[0] - p * y.v[2], p * y.v[1] - q * y.v[0]);
  return true;
}

Bool FPerp(CalcValue &x, const CalcValue *) {
  Dbl p = x.v[0], q = x.v[1], r = x.v[2];
  if (x.type == CALC_VEC2) {
    // A quarter turn clockwise with y up: (1, 0) becomes (0, -1).
    x.setVec2(q, -p);
  } else if (x.type == CALC_VEC) {
    // Picks the pair with the larger of |x| and |z|, so the result is zero only for a zero vector.
    // (0, 0, 2) takes the second form and gives (0, 2, 0); the first would give zero. The result
    // isn't normalized.
    if (std::fabs(p) >= std::fabs(r))
      x.setVec(-q, p, 0);
    else
      x.setVec(0, r, -q);
  } else {
    return false;
  }
  return true;
}

// The fraction must be a scalar and isn't clamped, so values outside 0..1 extrapolate. Lerp(10,
// 20, 0.25) gives 10 + 10 * 0.25 = 12.5, real even between integers.
Bool FLerp(CalcValue &x, const CalcValue *a) {
  const CalcValue &b = a[0], &t = a[1];
  if (!t.scalar() || !Matching(x, b)) return false;
  Dbl s = t.asDbl();
  if (x.scalar()) {
    Dbl p = x.asDbl();
    x.setReal(p + (b.asDbl() - p) * s);
  } else {
    EachPair(x, b, [s](Dbl p, Dbl q) { return p + (q - p) * s; });
  }
  return true;
}

template <Bool Clamp> Bool FLerpR(CalcValue &x, const CalcValue *a) {
  if (!x.scalar() || !a[0].scalar() || !a[1].scalar()) return false;
  // The inverse of Lerp, with the value as the third operand: LerpR(10, 20, 12.5) gives 2.5 / 10 =
  // 0.25. With equal ends the clamped form still yields a number in 0..1: LerpRS(5, 5, 7)
  // saturates infinity to 1, and LerpRS(5, 5, 5) turns NaN into 0.
  Dbl lo = x.asDbl(), t = (a[1].asDbl() - lo) / (a[0].asDbl() - lo);
  x.setReal(Clamp ? Saturate(t) : t);
  return true;
}

// e is the fraction after easing. Works in single precision like the curves; callers have checked
// that both ends are scalars, so it can't fail.
Bool LerpSmooth(CalcValue &x, const CalcValue &b, Flt e) {
  Flt lo = x.asFlt();
  x.setReal(e * (b.asFlt() - lo) + lo);
  return true;
}
template <Flt (*F)(Flt)> Bool FLerpSmooth(CalcValue &x, const CalcValue *a) {
  if (!x.scalar() || !a[0].scalar() || !a[1].scalar()) return false;
  return LerpSmooth(x, a[0], F(a[1].asFlt()));
}
// The fourth operand shapes the curve and is passed on as its second parameter.
template <Flt (*F)(Flt, Flt)> Bool FLerpSmooth2(CalcValue &x, const CalcValue *a) {
  if (!x.scalar() || !a[0].scalar() || !a[1].scalar() || !a[2].scalar()) return false;
  return LerpSmooth(x, a[0], F(a[1].asFlt(), a[2].asFlt()));
}

template <Bool Left> Bool FRotate(CalcValue &x, const CalcValue *a) {
  if (!IntegerPair(x, a[0])) return false;
  // Rotates only the low 32 bits, and the count wraps at 32, so -1 becomes 31 and rotating left by
  // -1 equals rotating right by 1.
  UInt value = UInt(x.i), n = UInt(a[0].i) & 31;
  // A count of 0 must skip this, because the opposite shift would be by 32 bits, which is
  // undefined for a 32-bit value.
  if (n) value = Left ? (value << n) | (value >> (32 - n)) : (value >> n) | (value << (32 - n));
  // Widening from unsigned makes the result non-negative: Rol(0x80000001, 1) gives 3.
  x.i = Long(value);
  return true;
}
}  // namespace

// A vector yields its first component and an empty value 0; v[0] also serves for a real.
Dbl CalcValue::asDbl() const {
  if (type == CALC_INT) return Dbl(i);
  return type == CALC_NONE ? 0 : v[0];
}

Flt CalcValue::asFlt() const {
  if (type == CALC_INT) return Flt(i);
  return type == CALC_NONE ? 0 : Flt(v[0]);
}

// Integers keep their low 32 bits, so 4294967297 gives 1; reals are rounded with halves away from
// zero, so -2.5 gives -3.
Int CalcValue::asInt() const {
  if (type == CALC_INT) return Int(UInt(ULong(i)));
  return type == CALC_NONE ? 0 : ToInt(RoundHalfAway(v[0]));
}

UInt CalcValue::asUInt() const {
  if (type == CALC_INT) return UInt(ULong(i));
  // Goes through 64 bits, because a value such as 4000000000.0 fits UInt but not Int.
  return type == CALC_NONE ? 0 : UInt(ULong(ToLong(v[0] + 0.5)));
}

ULong CalcValue::asULong() const {
  if (type == CALC_INT) return ULong(i);
  if (type == CALC_NONE) return 0;
  Dbl x = v[0] + 0.5;
  // ToLong covers only values below 2^63, so the upper half is shifted down, converted and shifted
  // back up: 2^63 + 2048 converts 2048 and adds 2^63.
  if (x >= TwoPow63) return ULong(ToLong(x - TwoPow63)) + (ULong(1) << 63);
  return ULong(ToLong(x));
}

// Logical not for numbers, but normalization for vectors: (3, 4) becomes (0.6, 0.8). A real stays
// real, as 1.0 or 0.0.
Bool CalcNot(CalcValue &x) {
  if (x.type == CALC_INT) {
    x.i = x.i == 0;
  } else if (x.type == CALC_REAL) {
    x.r = (x.r == 0 || x.r != x.r) ? 1.0 : 0.0;
  } else if (x.vector()) {
    Dbl s = SumOfSquares(x);
    // A zero vector has no direction and stays zero; going on would divide by 0 and fill it with
    // NaN.
    if (s == 0) return true;
    Dbl length = std::sqrt(s);
    if (x.type == CALC_VEC4) {
      EachComponent(x, [length](Dbl c) { return c / length; });
    } else {
      Dbl inv = 1 / length;
      EachComponent(x, [inv](Dbl c) { return c * inv; });
    }
  } else {
    return false;
  }
  return true;
}

// Reals are refused rather than converted. ~5 gives -6.
Bool CalcBitNot(CalcValue &x) {
  if (x.type != CALC_INT) return false;
  x.i = ~x.i;
  return true;
}

Bool CalcAdd(CalcValue &x, const CalcValue &y) { return Arith(x, y, ARITH_ADD); }
Bool CalcSub(CalcValue &x, const CalcValue &y) { return Arith(x, y, ARITH_SUB); }
Bool CalcMul(CalcValue &x, const CalcValue &y) { return Arith(x, y, ARITH_MUL); }
Bool CalcDiv(CalcValue &x, const CalcValue &y) { return Arith(x, y, ARITH_DIV); }

Bool CalcPow(CalcValue &x, const CalcValue &y) {
  if (!x.scalar() || !y.scalar()) return false;
  // Real even for two integers: 2 ** 3 gives 8.0, so the result can't go on to the integer-only
  // operators.
  x.setReal(std::pow(x.asDbl(), y.asDbl()));
  return true;
}

// Integers only. A divisor of 0 gives 0 instead of trapping, and otherwise the sign follows the
// dividend: -7 % 3 gives -1.
Bool CalcMod(CalcValue &x, const CalcValue &y) {
  if (!IntegerPair(x, y)) return false;
  // A divisor of -1 always leaves 0, also for the smallest integer, where % would trap.
  x.i = (y.i == 0 || y.i == -1) ? 0 : x.i % y.i;
  return true;
}

Bool CalcAnd(CalcValue &x, const CalcValue &y) {
  if (!IntegerPair(x, y)) return false;
  x.i &= y.i;
  return true;
}

Bool CalcOr(CalcValue &x, const CalcValue &y) {
  if (!IntegerPair(x, y)) return false;
  x.i |= y.i;
  return true;
}

Bool CalcXor(CalcValue &x, const CalcValue &y) {
  if (!IntegerPair(x, y)) return false;
  x.i ^= y.i;
  return true;
}

Bool CalcShl(CalcValue &x, const CalcValue &y) {
  if (!IntegerPair(x, y)) return false;
  // The mask keeps the count in 0..63, where the shift is defined: 64 shifts by 0 and -1 by 63.
  // Bits pushed out at the top are lost.
  x.i = Long(ULong(x.i) << (y.i & 63));
  return true;
}

Bool CalcShr(CalcValue &x, const CalcValue &y) {
  if (!IntegerPair(x, y)) return false;
  // The sign is kept, so -8 >> 1 gives -4; the count is masked as in CalcShl.
  x.i >>= (y.i & 63);
  return true;
}

Bool CalcEqual(CalcValue &x, const CalcValue &y) {
  Bool equal;
  // Operands that can't be compared, such as a scalar with a vector, fail instead of counting as
  // unequal.
  if (!Equality(x, y, equal)) return false;
  x.setInt(equal);
  return true;
}

Bool CalcNotEqual(CalcValue &x, const CalcValue &y) {
  Bool equal;
  if (!Equality(x, y, equal)) return false;
  x.setInt(!equal);
  return true;
}

Bool CalcGreater(CalcValue &x, const CalcValue &y) {
  // The generic lambda lets Order call it with two integers or two doubles.
  return Order(x, y, [](auto a, auto b) { return a > b; });
}
Bool CalcLess(CalcValue &x, const CalcValue &y) {
  return Order(x, y, [](auto a, auto b) { return a < b; });
}
Bool CalcGreaterEqual(CalcValue &x, const CalcValue &y) {
  return Order(x, y, [](auto a, auto b) { return a >= b; });
}
Bool CalcLessEqual(CalcValue &x, const CalcValue &y) {
  return Order(x, y, [](auto a, auto b) { return a <= b; });
}

Bool CalcLogicalAnd(CalcValue &x, const CalcValue &y) {
  return Logical(x, y, [](Bool a, Bool b) { return a && b; });
}
Bool CalcLogicalOr(CalcValue &x, const CalcValue &y) {
  return Logical(x, y, [](Bool a, Bool b) { return a || b; });
}
Bool CalcLogicalXor(CalcValue &x, const CalcValue &y) {
  return Logical(x, y, [](Bool a, Bool b) { return a != b; });
}

namespace {
// Packs the level into the low byte and the operand count above it: Info(3, 2) is 3 + 512 = 515. A
// level must stay below 256.
constexpr UInt Info(UInt level, UInt operands) { return level | (operands << 8); }
}  // namespace

// Levels run from 0 for the unary operators to 9 for the parentheses; note that the shifts have a
// higher number than the bitwise operators. The comma and parentheses have no operands and a null
// function, so a caller must handle them before calling through the row.
const CalcOperator CalcOperators[CalcOperatorCount] = {
    {Info(0, 1), "!", OpNot},
    {Info(0, 1), "~", OpBitNot},
    {Info(3, 2), "+", Op2<CalcAdd>},
    {Info(3, 2), "-", Op2<CalcSub>},
    {Info(2, 2), "*", Op2<CalcMul>},
    {Info(1, 2), "**", Op2<CalcPow>},
    {Info(2, 2), "/", Op2<CalcDiv>},
    {Info(2, 2), "%", Op2<CalcMod>},
    {Info(4, 2), "&", Op2<CalcAnd>},
    {Info(4, 2), "|", Op2<CalcOr>},
    {Info(4, 2), "^", Op2<CalcXor>},
    {Info(5, 2), "<<", Op2<CalcShl>},
    {Info(5, 2), ">>", Op2<CalcShr>},
    {Info(6, 2), "==", Op2<CalcEqual>},
    {Info(6, 2), "!=", Op2<CalcNotEqual>},
    {Info(6, 2), ">", Op2<CalcGreater>},
    {Info(6, 2), "<", Op2<CalcLess>},
    {Info(6, 2), ">=", Op2<CalcGreaterEqual>},
    {Info(6, 2), "<=", Op2<CalcLessEqual>},
    {Info(7, 2), "&&", Op2<CalcLogicalAnd>},
    {Info(7, 2), "||", Op2<CalcLogicalOr>},
    {Info(7, 2), "^^", Op2<CalcLogicalXor>},
    {Info(8, 0), ",", nullptr},
    {Info(9, 0), "(", nullptr},
    {Info(9, 0), ")", nullptr},
};

// The number counts all operands including x, so a function finds one fewer in `a`: Lerp has 3 and
// reads a[0] and a[1]. It must match what the function reads, since the functions check operand
// types but not how many there are.
const CalcFunction CalcFunctions[CalcFunctionCount] = {
    {1, "Abs", FAbs},
    {1, "Sign", FSign},
    {1, "Sat", FSat},
    {2, "Min", FMinMax<true>},
    {2, "Max", FMinMax<false>},
    {2, "Avg", FAvg},
    {1, "Trunc", FRounding<Same>},
    {1, "Round", FRounding<RoundHalfAway>},
    {1, "Floor", FRounding<Floor>},
    {1, "Ceil", FRounding<Ceil>},
    {1, "Frac", FFrac},
    {2, "AlignTrunc", RealOfScalars<AlignTrunc>},
    {2, "AlignRound", RealOfScalars<AlignRound>},
    {2, "AlignFloor", RealOfScalars<AlignFloor>},
    {2, "AlignCeil", RealOfScalars<AlignCeil>},
    {1, "Ln", RealOfScalar<Ln>},
    {1, "Log2", RealOfScalar<Log2>},
    {2, "Log", RealOfScalars<Log>},
    {1, "Sin", RealOfScalar<Sin>},
    {1, "Cos", RealOfScalar<Cos>},
    {1, "Tan", RealOfScalar<Tan>},
    {1, "Ctg", RealOfScalar<Ctg>},
    {1, "Acos", RealOfScalar<Acos>},
    {1, "Asin", RealOfScalar<Asin>},
    {1, "Atan", RealOfScalar<Atan>},
    {1, "CosSin", RealOfScalar<SineOfCosine>},
    {1, "DegToRad", RealOfScalar<DegToRad>},
    {1, "RadToDeg", RealOfScalar<RadToDeg>},
    {2, "Angle", RealOfScalars<Angle>},
    {1, "Sqr", FPower<2>},
    {1, "Cube", FPower<3>},
    {1, "Sqrt", FRoot<SqrtS>},
    {1, "Cbrt", FRoot<Cbrt>},
    {2, "Pow", RealOfScalars<Pow>},
    {2, "Pinch", Curve2<Pinch>},
    {1, "SmoothSqr", Curve<SmoothSqr>},
    {1, "SmoothCube", Curve<SmoothCube>},
    {1, "SmoothCubeInv", Curve<SmoothCubeInv>},
    {1, "SmoothCube2", Curve<SmoothCube2>},
    {1, "SmoothSextic", Curve<SmoothSextic>},
    {1, "SmoothSin", Curve<SmoothSin>},
    {2, "SmoothPow", Curve2<SmoothPow>},
    {2, "SmoothPinch", Curve2<SmoothPinch>},
    {2, "Vec2", FMakeVector<2>},
    {3, "Vec", FMakeVector<3>},
    {4, "Vec4", FMakeVector<4>},
    {1, "Len", FLength},
    {1, "Length", FLength},
    {1, "Len2", FLength2},
    {1, "Length2", FLength2},
    {2, "Dot", FDot},
    {2, "Cross", FCross},
    {1, "Perp", FPerp},
    {3, "Lerp", FLerp},
    {3, "LerpR", FLerpR<false>},
    {3, "LerpRS", FLerpR<true>},
    {3, "LerpSmoothSqr", FLerpSmooth<SmoothSqr>},
    {3, "LerpSmoothCube", FLerpSmooth<SmoothCube>},
    {3, "LerpSmoothCube2", FLerpSmooth<SmoothCube2>},
    {3, "LerpSmoothSextic", FLerpSmooth<SmoothSextic>},
    {3, "LerpSmoothSin", FLerpSmooth<SmoothSin>},
    {4, "LerpSmoothPow", FLerpSmooth2<SmoothPow>},
    {4, "LerpSmoothPinch", FLerpSmooth2<SmoothPinch>},
    {1, "ScaleFactor", RealOfScalar<ScaleFactor>},
    {1, "ScaleFactorR", RealOfScalar<ScaleFactorR>},
    {2, "Rol", FRotate<true>},
    {2, "Ror", FRotate<false>},
};
}  // namespace Ko
