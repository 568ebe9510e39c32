/*
 * Checks the calculator's value type and its two tables, CalcOperators and CalcFunctions. Each
 * test lists rows of inputs and expected results; RunOperators and RunFunctions find the entry by
 * symbol or name and call it through its function pointer. The first operand is both input and
 * output, so it is copied before the call. A refused operation must return false and leave that
 * operand as it was. ExpectValue compares the type before the payload, so an int 1 and a real 1
 * are different results.
 */
#include "engine/core/calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace Ko {
namespace {

constexpr Long LongMin = std::numeric_limits<Long>::min();
constexpr Long LongMax = std::numeric_limits<Long>::max();
const Dbl NaN = std::nan("");
const Dbl Inf = std::numeric_limits<Dbl>::infinity();

CalcValue I(Long v) { return CalcValue(v); }
CalcValue R(Dbl v) { return CalcValue(v); }
CalcValue V2(Dbl x, Dbl y) { return CalcValue(x, y); }
CalcValue V3(Dbl x, Dbl y, Dbl z) { return CalcValue(x, y, z); }
CalcValue V4(Dbl x, Dbl y, Dbl z, Dbl w) { return CalcValue(x, y, z, w); }

// Used for messages only. std::to_string prints reals with six decimals, so two values that fail a
// comparison may look the same.
std::string Show(const CalcValue &v) {
  switch (v.type) {
    case CALC_NONE: return "none";
    case CALC_INT: return "int " + std::to_string(v.i);
    case CALC_REAL: return "real " + std::to_string(v.r);
    default: break;
  }
  std::string s = "vec" + std::to_string(v.components()) + " (";
  for (Int k = 0; k < v.components(); ++k) s += (k ? ", " : "") + std::to_string(v.v[k]);
  return s + ")";
}

// NaN equals nothing, itself included, and the difference of two equal infinities is NaN, so both
// need their own branch. Finite values get a tolerance that grows with their size: about 1e-9 at
// 1024 and 1e-12 at 0. Zero and minus zero count as equal.
void ExpectComponent(Dbl got, Dbl want, const std::string &what) {
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << what;
  } else if (std::isinf(want)) {
    EXPECT_EQ(got, want) << what;
  } else {
    EXPECT_NEAR(got, want, 1e-12 * (1 + std::fabs(want))) << what;
  }
}

void ExpectValue(const CalcValue &got, const CalcValue &want, const std::string &what) {
  // The payload members share storage, so comparing them makes sense only once the types agree. A
  // failed ASSERT leaves this helper, not the test that called it.
  ASSERT_EQ(Int(got.type), Int(want.type)) << what << ": got " << Show(got) << ", want " << Show(want);
  if (got.type == CALC_INT) {
    EXPECT_EQ(got.i, want.i) << what;
  } else if (got.type == CALC_REAL) {
    ExpectComponent(got.r, want.r, what);
  } else {
    for (Int k = 0; k < got.components(); ++k) ExpectComponent(got.v[k], want.v[k], what);
  }
}

const CalcOperator &Op(const char *symbol) {
  for (const CalcOperator &op : CalcOperators)
    if (!std::strcmp(op.symbol, symbol)) return op;
  // An unknown symbol fails the test, but a reference must still be returned, so the last row
  // stands in.
  ADD_FAILURE() << "no operator " << symbol;
  return CalcOperators[CalcOperatorCount - 1];
}

// Gives null for an unknown name; RunFunctions checks for that before calling.
const CalcFunction *Fn(const char *name) {
  for (const CalcFunction &f : CalcFunctions)
    if (!std::strcmp(f.name, name)) return &f;
  return nullptr;
}

TEST(CalcValue, Conversions) {
  struct Case {
    CalcValue value;
    // Vectors convert by their first component: (1.5, 7, 8) gives 1.5 here and 2 in the integer
    // columns.
    Dbl as_dbl;
    Flt as_flt;
    // Reals round with halves away from zero, so -2.5 gives -3. NaN and reals beyond the range,
    // such as 1e10, give the lowest Int, while an int value keeps its low 32 bits.
    Int as_int;
    // Reals have 0.5 added before the fraction is dropped, so -2.5 gives -2, stored as 4294967294,
    // where asInt gives -3. Large reals keep their low 32 bits: 10000000000 - 2 * 4294967296 =
    // 1410065408. NaN and the rows from 2^63 up give 0.
    UInt as_uint;
    // Reals in the upper half of the range survive: 18446744073709549568 is 2048 below 2^64 and
    // comes back unchanged. NaN gives 2^63.
    ULong as_ulong;
  } cases[] = {
      {CalcValue(), 0, 0, 0, 0, 0},
      {I(-1), -1, -1, -1, 0xFFFFFFFFu, ~ULong(0)},
      {I(0x123456789), 4886718345.0, 4886718345.0f, 0x23456789, 0x23456789u, 0x123456789u},
      {R(-2.5), -2.5, -2.5f, -3, 4294967294u, ~ULong(0) - 1},  // -2.5 + 0.5 is -2
      {R(2.5), 2.5, 2.5f, 3, 3, 3},
      {R(2.4999), 2.4999, 2.4999f, 2, 2, 2},
      {R(1e10), 1e10, 1e10f, std::numeric_limits<Int>::min(), 1410065408u, 10000000000u},
      {R(NaN), NaN, std::numeric_limits<Flt>::quiet_NaN(), std::numeric_limits<Int>::min(), 0, ULong(1) << 63},
      {R(9223372036854775808.0), 9223372036854775808.0, 9223372036854775808.0f, std::numeric_limits<Int>::min(), 0,
       ULong(1) << 63},
      {R(18446744073709549568.0), 18446744073709549568.0, 18446744073709549568.0f, std::numeric_limits<Int>::min(), 0,
       18446744073709549568u},
      {V3(1.5, 7, 8), 1.5, 1.5f, 2, 2, 2},
  };
  for (const Case &c : cases) {
    std::string what = Show(c.value);
    ExpectComponent(c.value.asDbl(), c.as_dbl, what);
    if (std::isnan(c.as_flt)) {
      EXPECT_TRUE(std::isnan(c.value.asFlt())) << what;
    } else {
      // Compared exactly, unlike the Dbl above: the expected value is already a Flt.
      EXPECT_EQ(c.value.asFlt(), c.as_flt) << what;
    }
    EXPECT_EQ(c.value.asInt(), c.as_int) << what;
    EXPECT_EQ(c.value.asUInt(), c.as_uint) << what;
    EXPECT_EQ(c.value.asULong(), c.as_ulong) << what;
  }
}

TEST(CalcValue, PayloadIsShared) {
  CalcValue v(3.0, 4.0);
  EXPECT_EQ(v.type, CALC_VEC2);
  EXPECT_EQ(v.components(), 2);
  // The integer, the real and the first vector component occupy the same storage, so writing one
  // destroys the others and type tells which is valid.
  EXPECT_EQ(&v.r, &v.v[0]);
  EXPECT_EQ(static_cast<void *>(&v.i), static_cast<void *>(&v.v[0]));
  v.setInt(5);
  EXPECT_TRUE(v.scalar());
  EXPECT_FALSE(v.vector());
  // components() counts vector parts, so a scalar has 0, not 1.
  EXPECT_EQ(v.components(), 0);
}

TEST(CalcOperators, TableShape) {
  std::set<std::string> symbols;
  for (const CalcOperator &op : CalcOperators) {
    symbols.insert(op.symbol);
    // Punctuation rows have no operation and no operands; the others have one or two.
    EXPECT_EQ(op.func == nullptr, op.operands() == 0) << op.symbol;
    EXPECT_LE(op.operands(), 2) << op.symbol;
  }
  // A duplicate symbol would make the set smaller than the table. Op returns the first match, so a
  // second row with the same symbol would not be reached.
  EXPECT_EQ(symbols.size(), size_t(CalcOperatorCount));
  // Unlike C: "**" binds tighter than "*", bitwise operators tighter than shifts.
  EXPECT_LT(Op("**").level(), Op("*").level());
  EXPECT_LT(Op("&").level(), Op("<<").level());
  EXPECT_LT(Op("^").level(), Op(">>").level());
  EXPECT_LT(Op("<<").level(), Op("==").level());
  EXPECT_LT(Op("==").level(), Op("&&").level());
  EXPECT_EQ(Op("!").operands(), 1);
  EXPECT_EQ(Op("~").operands(), 1);
  EXPECT_EQ(Op("(").level(), Op(")").level());
}

// x is the left operand and y the right one.
struct OpCase {
  const char *symbol;
  CalcValue x, y;
  Bool ok;
  CalcValue result;  // ignored when the operation fails: x must stay as it was
};

void RunOperators(const std::vector<OpCase> &cases) {
  for (const OpCase &c : cases) {
    const CalcOperator &op = Op(c.symbol);
    ASSERT_NE(op.func, nullptr) << c.symbol;
    // The operation overwrites its left operand, so it works on a copy and c.x stays available for
    // the check after a refusal.
    CalcValue x = c.x;
    std::string what = Show(c.x) + " " + c.symbol + " " + Show(c.y);
    EXPECT_EQ(op.func(x, &c.y), c.ok) << what;
    ExpectValue(x, c.ok ? c.result : c.x, what);
  }
}

// Integer results stay integers and wrap at 64 bits: LongMax * 2 is 2^64 - 2, which reads as -2.
// Division and ** give reals even for two integers. A scalar is applied to each component of a
// vector, but vectors of different sizes are refused. The remainder is defined where C++ leaves it
// undefined: 7 % 0 and LongMin % -1 both give 0.
TEST(CalcOperators, Arithmetic) {
  RunOperators({
      {"/", I(7), I(2), true, R(3.5)},  // no integer division
      {"/", I(1), I(0), true, R(Inf)},
      {"/", I(0), I(0), true, R(NaN)},
      {"+", I(LongMax), I(1), true, I(LongMin)},  // wraps
      {"-", I(LongMin), I(1), true, I(LongMax)},
      {"*", I(LongMax), I(2), true, I(-2)},
      {"*", I(3), R(0.5), true, R(1.5)},
      {"-", R(1), I(3), true, R(-2)},
      {"+", I(2), V2(1, 2), true, V2(3, 4)},
      {"-", I(1), V2(1, 2), true, V2(0, -1)},  // the scalar stays on the left
      {"/", I(1), V2(2, 4), true, V2(0.5, 0.25)},
      {"-", V2(1, 2), I(1), true, V2(0, 1)},
      {"/", V3(1, 2, 3), R(4), true, V3(0.25, 0.5, 0.75)},
      {"/", V4(1, 2, 3, 6), I(3), true, V4(1.0 / 3, 2.0 / 3, 1, 2)},
      {"*", V3(1, 2, 3), V3(2, 2, -1), true, V3(2, 4, -3)},
      {"+", V2(1, 2), V3(1, 2, 3), false, {}},
      {"+", V4(1, 2, 3, 4), V2(1, 2), false, {}},
      {"+", CalcValue(), I(1), false, {}},
      {"*", I(1), CalcValue(), false, {}},
      {"%", I(7), I(2), true, I(1)},
      {"%", I(-7), I(2), true, I(-1)},  // the dividend's sign
      {"%", I(7), I(-2), true, I(1)},
      {"%", I(7), I(0), true, I(0)},
      {"%", I(LongMin), I(-1), true, I(0)},
      {"%", R(7), I(2), false, {}},
      {"**", I(2), I(10), true, R(1024)},
      {"**", R(2), R(0.5), true, R(std::sqrt(2.0))},
      {"**", V2(1, 2), I(2), false, {}},
  });
}

// Both operands must be integers. Only the low six bits of a shift count matter: 64 becomes 0, and
// -1 becomes 63, so 1 << -1 gives the same as 1 << 63.
TEST(CalcOperators, BitsAndShifts) {
  RunOperators({
      {"&", I(6), I(3), true, I(2)},
      {"|", I(6), I(3), true, I(7)},
      {"^", I(6), I(3), true, I(5)},
      {"&", R(6), I(3), false, {}},
      {"<<", I(1), I(64), true, I(1)},  // the count is taken modulo 64
      {"<<", I(1), I(63), true, I(LongMin)},
      {"<<", I(1), I(-1), true, I(LongMin)},
      {">>", I(-8), I(1), true, I(-4)},  // arithmetic
      {">>", I(LongMin), I(63), true, I(-1)},
      {">>", I(8), R(1), false, {}},
  });
  CalcValue x = I(0);
  // A unary operator gets null for its right operand.
  EXPECT_TRUE(Op("~").func(x, nullptr));
  ExpectValue(x, I(-1), "~0");
  x = R(1);
  EXPECT_FALSE(Op("~").func(x, nullptr));
  ExpectValue(x, R(1), "~1.0");
}

TEST(CalcOperators, Comparisons) {
  // 2^53 + 1 has no exact Dbl and would round to 2^53, so comparing these two integers as reals
  // would call them equal.
  const Long big = Long(1) << 53;
  // Vectors can be tested for equality with vectors of the same size, giving one int for the
  // whole. Ordering them is refused, as is comparing a vector with a scalar.
  RunOperators({
      {"==", I(3), R(3.0), true, I(1)},
      {"==", I(big + 1), I(big), true, I(0)},  // integers compare as integers
      {"==", R(NaN), R(NaN), true, I(0)},
      {"!=", I(3), I(4), true, I(1)},
      {"==", V3(1, 2, 3), V3(1, 2, 3), true, I(1)},
      {"!=", V2(1, 2), V2(1, 3), true, I(1)},
      {"==", V2(1, 2), V2(1, 3), true, I(0)},
      {"==", I(3), V2(3, 3), false, {}},
      {"==", V2(1, 2), V3(1, 2, 0), false, {}},
      {">", I(big + 1), I(big), true, I(1)},
      {">", I(3), R(2.5), true, I(1)},
      {"<", R(-1), I(0), true, I(1)},
      {">=", I(2), I(2), true, I(1)},
      {"<=", I(3), I(2), true, I(0)},
      {">", V3(1, 2, 3), V3(0, 0, 0), false, {}},
      {"<", I(1), V2(0, 0), false, {}},
  });
}

// Operands are judged by truth, not value: 1 ^^ 2 is 0 because both are true. A real is not cut to
// an integer first, so -0.5 counts as true. The result is an int even for real operands.
TEST(CalcOperators, Logical) {
  RunOperators({
      {"&&", I(1), R(0.0), true, I(0)},
      {"&&", I(2), R(-0.5), true, I(1)},
      {"||", I(0), R(NaN), true, I(0)},  // a NaN is false
      {"||", I(0), I(-3), true, I(1)},
      {"^^", I(1), R(2), true, I(0)},
      {"^^", I(0), I(5), true, I(1)},
      {"&&", V2(1, 1), I(1), false, {}},
  });
}

// The result keeps the operand's type. For vectors the operator divides by the length: (3, 4) has
// length 5 and gives (0.6, 0.8). A zero vector stays zero instead of becoming NaN.
TEST(CalcOperators, Not) {
  struct Case {
    CalcValue x;
    Bool ok;
    CalcValue result;
  } cases[] = {
      {I(0), true, I(1)},
      {I(-5), true, I(0)},
      {R(0.0), true, R(1.0)},  // still a real
      {R(NaN), true, R(1.0)},
      {R(2), true, R(0.0)},
      {V2(3, 4), true, V2(0.6, 0.8)},  // vectors are normalised
      {V2(0, 0), true, V2(0, 0)},
      {V3(0, 0, -2), true, V3(0, 0, -1)},
      {V4(1, 1, 1, 1), true, V4(0.5, 0.5, 0.5, 0.5)},
      {CalcValue(), false, CalcValue()},
  };
  for (const Case &c : cases) {
    CalcValue x = c.x;
    EXPECT_EQ(Op("!").func(x, nullptr), c.ok) << Show(c.x);
    ExpectValue(x, c.result, "!" + Show(c.x));
  }
}

TEST(CalcFunctions, TableShape) {
  std::set<std::string> names;
  for (const CalcFunction &f : CalcFunctions) {
    names.insert(f.name);
    EXPECT_NE(f.func, nullptr) << f.name;
    EXPECT_GE(f.args, 1) << f.name;
    EXPECT_LE(f.args, 4) << f.name;
  }
  EXPECT_EQ(names.size(), size_t(CalcFunctionCount));
  // The first and last names pin the ends of the table, so a function added at either end has to
  // be entered here too.
  EXPECT_STREQ(CalcFunctions[0].name, "Abs");
  EXPECT_STREQ(CalcFunctions[CalcFunctionCount - 1].name, "Ror");
  // Len and Length are two names for one function, as are Len2 and Length2; the latter pair gives
  // the squared length.
  EXPECT_EQ(Fn("Len")->func, Fn("Length")->func);
  EXPECT_EQ(Fn("Len2")->func, Fn("Length2")->func);
  EXPECT_NE(Fn("Len")->func, Fn("Len2")->func);
}

struct FnCase {
  const char *name;
  std::vector<CalcValue> args;  // the first receives the result
  Bool ok;
  CalcValue result;
};

void RunFunctions(const std::vector<FnCase> &cases) {
  for (const FnCase &c : cases) {
    const CalcFunction *f = Fn(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    std::string what = std::string(c.name) + "(";
    for (size_t k = 0; k < c.args.size(); ++k) what += (k ? ", " : "") + Show(c.args[k]);
    what += ")";
    EXPECT_EQ(size_t(f->args), c.args.size()) << what;
    // args[0] receives the result, so the row's values are copied first. The function gets the
    // remaining arguments as a pointer just behind it; with a single argument that is the end of
    // the vector and must not be read.
    std::vector<CalcValue> args = c.args;
    EXPECT_EQ(f->func(args[0], args.data() + 1), c.ok) << what;
    ExpectValue(args[0], c.ok ? c.result : c.args[0], what);
  }
}

// Abs of LongMin stays LongMin, since 2^63 does not fit in a Long. Sign counts a NaN component as
// negative. Min and Max turn real when an int meets a real, and they refuse a vector beside a
// scalar. Avg of two integers is real: 1 and 2 give 1.5.
TEST(CalcFunctions, SignsAndLimits) {
  RunFunctions({
      {"Abs", {I(-5)}, true, I(5)},
      {"Abs", {I(LongMin)}, true, I(LongMin)},
      {"Abs", {V2(-1, 2)}, true, V2(1, 2)},
      {"Abs", {CalcValue()}, false, {}},
      {"Sign", {I(-9)}, true, I(-1)},
      {"Sign", {R(-3.5)}, true, I(-1)},  // a real gives an int
      {"Sign", {R(0)}, true, I(0)},
      {"Sign", {V3(2, 0, NaN)}, true, V3(1, 0, -1)},
      {"Sat", {I(5)}, true, I(1)},
      {"Sat", {I(0)}, true, I(0)},
      {"Sat", {R(1.5)}, true, R(1)},
      {"Sat", {V2(-1, 0.25)}, true, V2(0, 0.25)},
      {"Min", {I(3), R(2.5)}, true, R(2.5)},
      {"Min", {I(3), I(2)}, true, I(2)},
      {"Max", {I(3), I(2)}, true, I(3)},
      {"Max", {V2(1, 5), V2(3, 2)}, true, V2(3, 5)},
      {"Min", {V2(1, 5), I(1)}, false, {}},
      {"Avg", {I(1), I(2)}, true, R(1.5)},
      {"Avg", {V2(1, 2), V2(3, 6)}, true, V2(2, 4)},
      {"Avg", {V2(1, 2), V3(3, 6, 0)}, false, {}},
  });
  CalcValue zero = R(-0.0);
  EXPECT_TRUE(Fn("Abs")->func(zero, nullptr));
  // Needs its own check because ExpectComponent accepts -0.0 where 0 is wanted.
  EXPECT_FALSE(std::signbit(zero.r));
}

// Scalars round to a 64-bit int, with LongMin for NaN or values out of range. Vectors stay real
// but pass through 32 bits, so 3e9 becomes -2147483648. Frac measures up from the floor: -0.25 -
// (-1) = 0.75. The Align functions round the quotient and multiply back: 7 / 2 = 3.5 rounds to 4
// and gives 8, while -3.5 rounds to -4 and gives -8.
TEST(CalcFunctions, Rounding) {
  RunFunctions({
      {"Round", {R(-2.5)}, true, I(-3)},
      {"Floor", {R(-2.5)}, true, I(-3)},
      {"Trunc", {R(-2.5)}, true, I(-2)},
      {"Ceil", {R(-2.5)}, true, I(-2)},
      {"Round", {I(7)}, true, I(7)},
      {"Round", {V2(0.5, -0.5)}, true, V2(1, -1)},
      {"Floor", {V2(3e9, -0.5)}, true, V2(-2147483648.0, -1)},  // out of the 32-bit range
      {"Trunc", {R(1e19)}, true, I(LongMin)},
      {"Round", {R(NaN)}, true, I(LongMin)},
      {"Frac", {R(-0.25)}, true, R(0.75)},
      {"Frac", {I(5)}, true, I(0)},
      {"Frac", {V2(1.25, -0.5)}, true, V2(0.25, 0.5)},
      {"Frac", {V2(0.1, 0)}, true, V2(Dbl(0.1f), 0)},  // vectors in single precision
      {"AlignRound", {I(7), I(2)}, true, R(8)},
      {"AlignTrunc", {I(7), I(2)}, true, R(6)},
      {"AlignFloor", {I(-7), I(2)}, true, R(-8)},
      {"AlignCeil", {I(-7), I(2)}, true, R(-6)},
      {"AlignRound", {R(-7), R(2)}, true, R(-8)},
      {"AlignTrunc", {V2(7, 7), I(2)}, false, {}},
  });
}

// The square of 3037000500 is just above LongMax; the expected value is multiplied as ULong
// because signed overflow is undefined. Inputs outside a function's domain are clamped: Sqrt(-4)
// is 0, Acos(2) equals Acos(1) and Asin(-5) equals Asin(-1). CosSin turns a sine into a cosine:
// sqrt(1 - 0.36) = 0.8, and 0 where the difference is negative. ScaleFactorR undoes ScaleFactor:
// -1 gives 0.5 and 0.5 gives -1.
TEST(CalcFunctions, PowersLogsAndAngles) {
  const Dbl pi = 3.141592653589793;
  RunFunctions({
      {"Sqr", {I(3037000500)}, true, I(Long(ULong(3037000500) * ULong(3037000500)))},  // wraps
      {"Sqr", {R(1.5)}, true, R(2.25)},
      {"Cube", {I(-3)}, true, I(-27)},
      {"Cube", {V2(2, -1)}, true, V2(8, -1)},
      {"Sqrt", {I(-4)}, true, R(0)},
      {"Sqrt", {I(9)}, true, R(3)},
      {"Sqrt", {V2(4, -1)}, true, V2(2, 0)},
      {"Cbrt", {I(-27)}, true, R(-3)},
      {"Pow", {I(2), I(10)}, true, R(1024)},
      {"Pow", {V2(2, 2), I(2)}, false, {}},
      {"Ln", {R(std::exp(2.0))}, true, R(2)},
      {"Log2", {I(8)}, true, R(3)},
      {"Log", {I(100), I(10)}, true, R(2)},
      {"Sin", {R(pi / 2)}, true, R(1)},
      {"Cos", {I(0)}, true, R(1)},
      {"Tan", {R(pi / 4)}, true, R(std::tan(pi / 4))},
      {"Ctg", {R(pi / 4)}, true, R(std::tan(1.5707963267948966 - pi / 4))},
      {"Atan", {I(1)}, true, R(pi / 4)},
      {"Acos", {I(2)}, true, R(0)},
      {"Acos", {R(-1.5)}, true, R(pi)},
      {"Asin", {I(-5)}, true, R(-pi / 2)},
      {"CosSin", {R(0.6)}, true, R(0.8)},
      {"CosSin", {I(2)}, true, R(0)},
      {"DegToRad", {I(180)}, true, R(pi)},
      {"RadToDeg", {R(pi)}, true, R(180)},
      {"Angle", {I(0), I(1)}, true, R(pi / 2)},  // x first, then y
      {"Angle", {I(-1), I(0)}, true, R(pi)},
      {"Sin", {V2(0, 0)}, false, {}},
      {"ScaleFactor", {I(-1)}, true, R(0.5)},
      {"ScaleFactor", {I(1)}, true, R(2)},
      {"ScaleFactorR", {R(0.5)}, true, R(-1)},
      {"ScaleFactorR", {I(2)}, true, R(1)},
  });
}

TEST(CalcFunctions, CurvesInSinglePrecision) {
  RunFunctions({
      {"SmoothSqr", {R(0.3)}, true, R(Dbl(2 * 0.3f * 0.3f))},
      {"SmoothCube", {R(0.5)}, true, R(0.5)},
      {"SmoothCube2", {I(1)}, true, R(1)},
      {"SmoothCubeInv", {I(0)}, true, R(0)},
      {"SmoothSextic", {R(-1)}, true, R(0)},
      {"SmoothSin", {R(0.5)}, true, R(0.5)},
      {"SmoothPow", {R(0.5), I(3)}, true, R(0.5)},
      {"SmoothPinch", {R(0.5), I(4)}, true, R(0.5)},
      {"Pinch", {R(0.3), I(1)}, true, R(Dbl(0.3f))},
      {"SmoothSqr", {V2(0.5, 0.5)}, false, {}},
      {"LerpSmoothCube", {I(10), I(20), R(0.5)}, true, R(15)},
      {"LerpSmoothSqr", {I(0), I(1), R(0.3)}, true, R(Dbl(2 * 0.3f * 0.3f))},
      {"LerpSmoothCube2", {I(2), I(4), I(1)}, true, R(4)},
      {"LerpSmoothSextic", {I(2), I(4), I(0)}, true, R(2)},
      {"LerpSmoothSin", {I(0), I(8), R(0.5)}, true, R(4)},
      {"LerpSmoothPow", {I(0), I(10), R(0.5), I(2)}, true, R(5)},
      {"LerpSmoothPinch", {I(0), I(10), R(0.5), I(2)}, true, R(5)},
      {"LerpSmoothPow", {I(0), I(10), V2(0.5, 0.5), I(2)}, false, {}},
  });
}

// Perp in 3D zeroes x or z, whichever is smaller in magnitude, then swaps the other two and
// negates one: (0.5, 2, 1) gives (0, 1, -2), whose dot product with the input is 2 - 2 = 0. Lerp
// does not clamp its step: 1 + (3 - 1) * 2 = 5. LerpR is its inverse, (3 - 2) / (4 - 2) = 0.5, and
// LerpRS also limits the result to 0..1, so 6 gives 1 instead of 2.
TEST(CalcFunctions, Vectors) {
  RunFunctions({
      {"Vec2", {I(1), R(2.5)}, true, V2(1, 2.5)},
      {"Vec", {I(1), I(2), I(3)}, true, V3(1, 2, 3)},
      {"Vec4", {I(1), I(2), I(3), R(4.5)}, true, V4(1, 2, 3, 4.5)},
      {"Vec2", {V2(1, 2), I(1)}, false, {}},
      {"Vec", {I(1), I(2), V2(0, 0)}, false, {}},
      {"Len", {V2(3, 4)}, true, R(5)},
      {"Length2", {V3(1, 2, 2)}, true, R(9)},
      {"Len", {R(3)}, false, {}},
      {"Dot", {V3(1, 2, 3), V3(4, 5, 6)}, true, R(32)},
      {"Dot", {V2(1, 2), V3(1, 2, 3)}, false, {}},
      {"Cross", {V3(1, 0, 0), V3(0, 1, 0)}, true, V3(0, 0, 1)},
      {"Cross", {V3(0, 1, 0), V3(1, 0, 0)}, true, V3(0, 0, -1)},
      {"Cross", {V2(1, 0), V2(0, 1)}, false, {}},
      {"Perp", {V2(1, 2)}, true, V2(2, -1)},
      {"Perp", {V3(1, 2, 0.5)}, true, V3(-2, 1, 0)},
      {"Perp", {V3(0.5, 2, 1)}, true, V3(0, 1, -2)},
      {"Perp", {V3(1, 2, -1)}, true, V3(-2, 1, 0)},  // a tie keeps x and y
      {"Perp", {V4(1, 2, 3, 4)}, false, {}},
      {"Lerp", {V2(0, 0), V2(2, 4), R(0.5)}, true, V2(1, 2)},
      {"Lerp", {V2(0, 0), V2(2, 4), V2(0.5, 0.5)}, false, {}},
      {"Lerp", {I(1), I(3), I(2)}, true, R(5)},
      {"Lerp", {I(1), V2(3, 3), R(0.5)}, false, {}},
      {"LerpR", {I(2), I(4), I(3)}, true, R(0.5)},
      {"LerpR", {I(2), I(4), I(6)}, true, R(2)},
      {"LerpRS", {I(2), I(4), I(6)}, true, R(1)},
      {"LerpRS", {I(2), I(4), I(0)}, true, R(0)},
  });
}

// Only the low 32 bits take part. Rotating 0x80000001 left by one carries the top bit round to the
// bottom, giving 3. With 0x100000001 the upper half is dropped and a count of 32 becomes 0,
// leaving 1. The result is widened without a sign, so -1 comes back as 4294967295.
TEST(CalcFunctions, Rotations) {
  RunFunctions({
      {"Rol", {I(0x80000001), I(1)}, true, I(3)},
      {"Rol", {I(-1), I(0)}, true, I(4294967295)},  // the low 32 bits, never negative
      {"Ror", {I(3), I(1)}, true, I(0x80000001)},
      {"Rol", {I(1), I(33)}, true, I(2)},  // the count modulo 32
      {"Ror", {I(0x100000001), I(32)}, true, I(1)},
      {"Rol", {R(1), I(1)}, false, {}},
  });
}

}  // namespace
}  // namespace Ko
