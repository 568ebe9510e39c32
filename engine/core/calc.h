#pragma once
// Values of the expression calculator and the operations that combine them. Every operation
// takes its first operand as an in/out value (the result replaces it, type included) and
// returns false, leaving it unchanged, when the operand types are not accepted.
#include "engine/core/types.h"

namespace Ko {
enum CALC_TYPE : Byte {
  CALC_NONE = 0,
  CALC_INT = 1,   // signed 64-bit integer
  CALC_REAL = 2,  // double
  CALC_VEC2 = 3,  // two doubles
  CALC_VEC = 4,   // three doubles
  CALC_VEC4 = 5,  // four doubles
};

struct CalcValue {
  CALC_TYPE type = CALC_NONE;
  // One storage for every type: the integer, the real and x share the first 8 bytes.
  union {
    Long i;
    Dbl r;
    Dbl v[4];  // x, y, z, w
  };

  CalcValue() : v{0, 0, 0, 0} {}
  explicit CalcValue(Int value) : CalcValue() { setInt(value); }
  explicit CalcValue(Long value) : CalcValue() { setInt(value); }
  explicit CalcValue(Dbl value) : CalcValue() { setReal(value); }
  CalcValue(Dbl x, Dbl y) : CalcValue() { setVec2(x, y); }
  CalcValue(Dbl x, Dbl y, Dbl z) : CalcValue() { setVec(x, y, z); }
  CalcValue(Dbl x, Dbl y, Dbl z, Dbl w) : CalcValue() { setVec4(x, y, z, w); }

  CalcValue &setNone() {
    type = CALC_NONE;
    return *this;
  }
  CalcValue &setInt(Long value) {
    type = CALC_INT;
    i = value;
    return *this;
  }
  CalcValue &setReal(Dbl value) {
    type = CALC_REAL;
    r = value;
    return *this;
  }
  CalcValue &setVec2(Dbl x, Dbl y) {
    type = CALC_VEC2;
    v[0] = x, v[1] = y;
    return *this;
  }
  CalcValue &setVec(Dbl x, Dbl y, Dbl z) {
    type = CALC_VEC;
    v[0] = x, v[1] = y, v[2] = z;
    return *this;
  }
  CalcValue &setVec4(Dbl x, Dbl y, Dbl z, Dbl w) {
    type = CALC_VEC4;
    v[0] = x, v[1] = y, v[2] = z, v[3] = w;
    return *this;
  }

  Bool is() const { return type != CALC_NONE; }
  Bool scalar() const { return type == CALC_INT || type == CALC_REAL; }
  Bool vector() const { return type >= CALC_VEC2 && type <= CALC_VEC4; }
  // Components of a vector (2 to 4), 0 for the other types.
  Int components() const { return vector() ? type - 1 : 0; }

  // Conversions of the number readers. Reals and vectors convert their first component, none
  // gives 0, integers keep their low bits. Into integers a real rounds half away from zero
  // (asInt) or has 0.5 added (asUInt, asULong) and is truncated; a NaN or a value outside the
  // range of that truncation gives its lowest integer, as the processor's conversion does.
  Dbl asDbl() const;
  Flt asFlt() const;
  Int asInt() const;
  UInt asUInt() const;
  ULong asULong() const;
};

// Operators.
Bool CalcNot(CalcValue &x);     // "!": logical not of scalars, normalisation of vectors
Bool CalcBitNot(CalcValue &x);  // "~"
Bool CalcAdd(CalcValue &x, const CalcValue &y);
Bool CalcSub(CalcValue &x, const CalcValue &y);
Bool CalcMul(CalcValue &x, const CalcValue &y);
Bool CalcPow(CalcValue &x, const CalcValue &y);
Bool CalcDiv(CalcValue &x, const CalcValue &y);  // always real for scalars
Bool CalcMod(CalcValue &x, const CalcValue &y);  // integers; a divisor of 0 gives 0
Bool CalcAnd(CalcValue &x, const CalcValue &y);
Bool CalcOr(CalcValue &x, const CalcValue &y);
Bool CalcXor(CalcValue &x, const CalcValue &y);
Bool CalcShl(CalcValue &x, const CalcValue &y);  // the count is taken modulo 64
Bool CalcShr(CalcValue &x, const CalcValue &y);  // arithmetic shift
Bool CalcEqual(CalcValue &x, const CalcValue &y);
Bool CalcNotEqual(CalcValue &x, const CalcValue &y);
Bool CalcGreater(CalcValue &x, const CalcValue &y);
Bool CalcLess(CalcValue &x, const CalcValue &y);
Bool CalcGreaterEqual(CalcValue &x, const CalcValue &y);
Bool CalcLessEqual(CalcValue &x, const CalcValue &y);
Bool CalcLogicalAnd(CalcValue &x, const CalcValue &y);
Bool CalcLogicalOr(CalcValue &x, const CalcValue &y);
Bool CalcLogicalXor(CalcValue &x, const CalcValue &y);

// A table operation: x is the first operand and receives the result, more holds the others.
using CalcFunc = Bool (*)(CalcValue &x, const CalcValue *more);

struct CalcOperator {
  UInt info;  // low byte: precedence level (lower binds tighter); next byte: operand count
  const Char8 *symbol;
  CalcFunc func;  // null for the punctuation rows
  Int level() const { return Int(info & 0xFF); }
  Int operands() const { return Int((info >> 8) & 0xFF); }
};

struct CalcFunction {
  Int args;
  const Char8 *name;
  CalcFunc func;
};

constexpr Int CalcOperatorCount = 25;
constexpr Int CalcFunctionCount = 67;
// Rows in their fixed order; some symbols are prefixes of later ones ("*" and "**"), so a
// reader of expressions must take the longest match.
extern const CalcOperator CalcOperators[CalcOperatorCount];
extern const CalcFunction CalcFunctions[CalcFunctionCount];
}  // namespace Ko
