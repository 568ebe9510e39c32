/*
 * Checks the scalar helpers: angles, easing curves, interpolation, a small linear solver, float
 * inspection and functions that step a value toward a target. Exact comparison is used where a
 * result must hit a limit or an end value, and a tolerance where rounding is expected. Sweeps over
 * a range test properties such as monotonicity, while tables and single calls fix particular
 * values. The stepping functions change their argument in place, so consecutive calls in those
 * tests build on each other.
 */
#include "engine/math/scalar.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "engine/math/vec.h"

namespace Ko {
namespace {

TEST(Scalar, InverseTrigonometryIsClampedToItsDomain) {
  // A cosine computed from rounded vectors can land just above 1, where std::acos would return
  // NaN; the clamp yields the angle at the nearest end instead.
  EXPECT_EQ(Acos(1.0000001f), 0.0f);
  EXPECT_EQ(Acos(-2.0f), Pi);
  EXPECT_EQ(Asin(5.0f), PiHalf);
  EXPECT_EQ(Asin(-5.0f), -PiHalf);
  EXPECT_EQ(Acos(1.5), 0.0);
  EXPECT_EQ(Asin(-1.5), -PiHalfD);
  EXPECT_FLOAT_EQ(Acos(0.5f), std::acos(0.5f));
}

TEST(Scalar, AngleCosSinUsesTheBetterInverse) {
  // The sine alone is 0 for both 0 and pi, so the cosine must decide. Near those ends acos is
  // inaccurate because the cosine is flat; asin has the same trouble near pi/2.
  EXPECT_EQ(AngleCosSin(-1, 0), Pi);
  EXPECT_FLOAT_EQ(AngleCosSin(0, 1), PiHalf);
  EXPECT_FLOAT_EQ(AngleCosSin(1, 0), 0);
  // Round trip over the half turn, on both sides of the switch between the inverses.
  for (Flt a = 0; a <= Pi; a += 0.05f) EXPECT_NEAR(AngleCosSin(std::cos(a), std::sin(a)), a, 1e-6f) << a;
}

TEST(Scalar, AngleNormalizeWrapsIntoTheHalfOpenTurn) {
  EXPECT_FLOAT_EQ(AngleNormalize(3 * Pi), Pi);
  EXPECT_EQ(AngleNormalize(-Pi), Pi);  // -pi is outside (-pi, pi]
  EXPECT_EQ(AngleNormalize(0), 0);
  EXPECT_NEAR(AngleNormalize(Pi2 + 1), 1, 1e-6f);
  EXPECT_NEAR(AngleNormalize(-Pi2 - 1), -1, 1e-6f);
  for (Flt a = -20; a < 20; a += 0.37f) {
    Flt n = AngleNormalize(a);
    EXPECT_GT(n, -Pi) << a;
    EXPECT_LE(n, Pi) << a;
  }
}

// In the first case the raw difference of -6 wraps to 2 pi - 6, about 0.2832; half of that added
// to 3 gives 3.1416.
TEST(Scalar, LerpAngleTakesTheShorterWay) {
  // 3 to -3 crosses pi, not 0.
  EXPECT_NEAR(LerpAngle(3, -3, 0.5f), Pi, 1e-5f);
  EXPECT_FLOAT_EQ(LerpAngle(3, -3, 0), 3);
  EXPECT_NEAR(LerpAngle(0.5f, 1.5f, 0.5f), 1.0f, 1e-6f);
}

TEST(Scalar, AnglesOfVectors) {
  EXPECT_FLOAT_EQ(AngleBetween(Vec(1, 0, 0), Vec(0, 2, 0)), PiHalf);
  EXPECT_FLOAT_EQ(AngleBetween(Vec(1, 0, 0), Vec(-1, 0, 0)), Pi);
  // The third vector gives the sign: x cross y is +z, which points against (0, 0, -1), so the
  // angle is negative.
  EXPECT_FLOAT_EQ(AngleBetween(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, -1)), -PiHalf);
  // The second argument is the direction of angle 0 and the third that of a quarter turn.
  EXPECT_FLOAT_EQ(AngleInPlane(Vec(0, 0, 3), Vec(0, 0, 1), Vec(1, 0, 0)), 0);
  EXPECT_FLOAT_EQ(AngleInPlane(Vec(1, 0, 0), Vec(0, 0, 1), Vec(1, 0, 0)), PiHalf);
  // From just below -x to just above it is a small step across pi, not nearly a full turn.
  EXPECT_NEAR(AngleDelta(Vec2(-1, -0.1f), Vec2(-1, 0.1f)), -0.199337f, 1e-5f);
  // A zero vector has no direction; the result is 0 rather than the NaN of dividing by its length.
  EXPECT_EQ(CosBetween(Vec(), Vec(1, 0, 0)), 0);
  EXPECT_FLOAT_EQ(CosBetween(Vec(2, 0, 0), Vec(1, 1, 0)), std::sqrt(0.5f));
}

TEST(Scalar, AngleFastIsMonotoneLikeAtan2) {
  EXPECT_EQ(AngleFast(Vec2(0, 0)), 0);
  EXPECT_EQ(AngleFast(Vec2(1, 0)), 0);
  EXPECT_FLOAT_EQ(AngleFast(Vec2(0, 1)), PiHalf);
  EXPECT_FLOAT_EQ(AngleFast(Vec2(-1, 0)), Pi);
  EXPECT_FLOAT_EQ(AngleFast(Vec2(0, -1)), -PiHalf);
  // Starts below -pi so the first sample passes. The sweep stays inside (-pi, pi), since the angle
  // jumps at the negative x axis.
  Flt prev = -4;
  for (Flt a = -Pi + 0.01f; a < Pi; a += 0.05f) {
    Flt f = AngleFast(Vec2(std::cos(a), std::sin(a)));
    EXPECT_GT(f, prev) << a;
    prev = f;
  }
}

TEST(Scalar, EasingCurvesHitTheirEnds) {
  struct Curve {
    const char *name;
    Flt (*f)(Flt);
    // Asks for exactly 0.5 at the midpoint. SmoothSextic also comes to (1 - 17 + 88) / 144 = 0.5
    // there, but EasingCurveValues checks it with a tolerance instead.
    Bool symmetric;
  };
  const Curve curves[] = {
      {"SmoothCube", SmoothCube, true},
      {"SmoothCube2", SmoothCube2, true},
      {"SmoothCubeInv", SmoothCubeInv, true},
      {"SmoothSqr", SmoothSqr, true},
      {"SmoothSin", SmoothSin, true},
      {"SmoothSextic", SmoothSextic, false},
      {"SmoothQuintic", SmoothQuintic, true},
      {"SmoothPow 3", [](Flt s) { return SmoothPow(s, 3); }, true},
      {"SmoothPinch 4", [](Flt s) { return SmoothPinch(s, 4); }, true},
  };
  for (const Curve &c : curves) {
    EXPECT_EQ(c.f(0), 0.0f) << c.name;
    EXPECT_EQ(c.f(1), 1.0f) << c.name;
    if (c.symmetric) {
      EXPECT_EQ(c.f(0.5f), 0.5f) << c.name;
    }
    Flt prev = 0;
    for (Flt s = 0.01f; s < 1; s += 0.01f) {
      Flt v = c.f(s);
      EXPECT_GE(v, prev) << c.name << " at " << s;
      prev = v;
    }
  }
  // The clamped curves stay at their ends outside [0, 1].
  EXPECT_EQ(SmoothCube(-1), 0);
  EXPECT_EQ(SmoothSin(2), 1);
  EXPECT_EQ(SmoothSextic(1.5f), 1);
  EXPECT_EQ(SmoothPow(-0.1f, 2), 0);
}

TEST(Scalar, EasingCurveValues) {
  EXPECT_FLOAT_EQ(SmoothCube(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(SmoothCube2(0.25f), 0.0625f);
  EXPECT_FLOAT_EQ(SmoothSqr(0.75f), 0.875f);
  EXPECT_NEAR(SmoothSextic(0.5f), 4.f / 9 / 64 - 17.f / 9 / 16 + 22.f / 9 / 4, 1e-6f);
  for (Flt s = 0.05f; s < 1; s += 0.1f) EXPECT_NEAR(SmoothCubeInv(SmoothCube(s)), s, 2e-6f) << s;
  for (Flt s = 0; s <= 1; s += 0.125f) EXPECT_FLOAT_EQ(Pinch(s, 1), s);
  EXPECT_FLOAT_EQ(Pinch(0.5f, 3), 0.75f);  // bent toward 1
  EXPECT_FLOAT_EQ(Pinch(0.5f, 1.f / 3), 0.25f);
  EXPECT_FLOAT_EQ(SmoothPow(0.25f, 2), 0.125f);
  // This fits 6s^5 - 15s^4 + 10s^3, which at -1 is -6 - 15 - 10.
  EXPECT_FLOAT_EQ(SmoothQuintic(-1), -31);  // not clamped
}

TEST(Scalar, Falloffs) {
  EXPECT_EQ(SmoothFalloff(0), 1);
  EXPECT_EQ(SmoothFalloff(1), 0);
  EXPECT_EQ(SmoothFalloff(-3), 0);
  EXPECT_FLOAT_EQ(SmoothFalloff(-0.5f), 0.5f);
  EXPECT_EQ(SqrFalloff(0), 1);
  EXPECT_FLOAT_EQ(SqrFalloff(-0.5f), 0.75f);
  EXPECT_EQ(SqrFalloff(1), 0);
}

TEST(Scalar, InterpolationAndValues) {
  // Catmull-Rom passes through its inner points.
  Vec p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 1), p3(4, 0, 0);
  EXPECT_TRUE(Equal(Lerp4(p0, p1, p2, p3, 0), p1));
  EXPECT_TRUE(Equal(Lerp4(p0, p1, p2, p3, 1), p2));
  EXPECT_TRUE(Equal(Lerp4(Vec2(0, 0), Vec2(1, 1), Vec2(2, 2), Vec2(3, 3), 0.5f), Vec2(1.5f, 1.5f)));

  // 0 is neutral, while 1 doubles and -1 halves, so these opposite inputs give factors that
  // cancel.
  Vec f = ScaleFactor(Vec(0, 1, -1));
  EXPECT_EQ(f, Vec(1, 2, 0.5f));
  EXPECT_FLOAT_EQ(PowOneMinus(0.75f, 2), 0.0625f);
  EXPECT_DOUBLE_EQ(Log(8.0, 2.0), 3.0);
}

TEST(Scalar, ColourLerpRoundsPerChannel) {
  struct Rgba {
    Byte r, g, b, a;
  };
  Rgba m = Lerp(Rgba{0, 255, 10, 200}, Rgba{255, 0, 20, 100}, 0.5f);
  // The exact value is 127.5 in both r and g; truncation would give 127.
  EXPECT_EQ(m.r, 128);
  EXPECT_EQ(m.g, 128);
  EXPECT_EQ(m.b, 15);
  EXPECT_EQ(m.a, 150);
  // Beyond the ends the channels are limited, never wrapped.
  Rgba over = Lerp(Rgba{0, 255, 0, 0}, Rgba{255, 0, 0, 0}, 2);
  EXPECT_EQ(over.r, 255);
  EXPECT_EQ(over.g, 0);
  EXPECT_EQ(LerpChannel(10, 20, std::numeric_limits<Flt>::quiet_NaN()), 0);
}

TEST(Scalar, Solve2x2) {
  Flt x = -7, y = -7;
  EXPECT_EQ(Solve2x2(1, 0, 0, 1, 3, 4, x, y), 1);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  // The sentinels are set before two calls and checked after both: neither the zero right-hand
  // side (-1) nor the singular system (0, determinant 1 * 4 - 2 * 2) changes the outputs.
  x = y = -7;
  EXPECT_EQ(Solve2x2(1, 0, 0, 1, 0, 0, x, y), -1);
  EXPECT_EQ(Solve2x2(1, 2, 2, 4, 1, 1, x, y), 0);  // parallel basis
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -7);
  EXPECT_EQ(Solve2x2(2, 1, 1, 3, 5, 10, x, y), 1);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 3);
}

TEST(Scalar, FloatingPointTests) {
  const Dbl inf = std::numeric_limits<Dbl>::infinity(), nan = std::numeric_limits<Dbl>::quiet_NaN();
  EXPECT_TRUE(IsInf(inf));
  EXPECT_TRUE(IsInf(-inf));
  EXPECT_FALSE(IsInf(nan));
  EXPECT_FALSE(IsInf(1e308));
  EXPECT_TRUE(IsNaN(nan));
  EXPECT_TRUE(IsNaN(-nan));
  EXPECT_FALSE(IsNaN(inf));
  EXPECT_FALSE(IsNaN(0.0));
  EXPECT_EQ(Trunc(2.75), 2.0);
  EXPECT_EQ(Trunc(-2.75), -2.0);
}

TEST(Scalar, PrevFloatStepsTowardMinusInfinity) {
  // Works on bit patterns because a float comparison cannot tell -0 from +0 and never finds a NaN
  // equal to itself. Stepping down lowers the pattern of a positive value and raises that of a
  // negative one; zero needs its own case, as 0 - 1 would wrap to a NaN pattern.
  auto prev = [](UInt bits) {
    Flt f = std::bit_cast<Flt>(bits);
    PrevFloat(f);
    return std::bit_cast<UInt>(f);
  };
  const struct {
    UInt in, out;
  } cases[] = {
      {0x3F800000u, 0x3F7FFFFFu},  // 1 loses one unit, borrowing from the exponent
      {0x00000000u, 0x80000001u},  // +0 becomes the smallest negative denormal
      {0x80000000u, 0x80000001u},  // -0 too
      {0xBF800000u, 0xBF800001u},  // -1 grows in magnitude
      {0xFF7FFFFFu, 0xFF800000u},  // the most negative finite value becomes -inf
      {0x7F800000u, 0x7F7FFFFFu},  // +inf becomes the largest finite value
      {0xFF800000u, 0xFF800000u},  // -inf stays
      {0xFFC00000u, 0xFFC00000u},  // negative NaN stays
      {0x7FC00000u, 0x7FC00000u},  // so does a positive one
      {0x7F800001u, 0x7F800001u},  // never stepping a NaN into an infinity
  };
  for (const auto &c : cases) EXPECT_EQ(prev(c.in), c.out) << std::hex << c.in;
}

TEST(Scalar, StepToward01) {
  Flt v = 0.9f;
  StepToward01(v, true, 0.25f);
  EXPECT_EQ(v, 1);
  StepToward01(v, false, 0.25f);
  EXPECT_EQ(v, 0.75f);
  v = 0.1f;
  StepToward01(v, false, 0.5f, 0.25f);
  EXPECT_EQ(v, 0);
  // With two step sizes, the first one, 0.5, applies on the way to 1.
  StepToward01(v, true, 0.5f, 0.25f);
  EXPECT_EQ(v, 0.5f);
  // A Bool in third place means jump at once. Read as a step of 1 up and 0.01 down, the second
  // call would leave 0.99 instead of 0.
  StepToward01(v, true, true, 0.01f);
  EXPECT_EQ(v, 1);
  StepToward01(v, false, true, 0.01f);
  EXPECT_EQ(v, 0);
  v = std::numeric_limits<Flt>::quiet_NaN();
  StepToward01(v, true, 0.1f);
  EXPECT_EQ(v, 0);
}

TEST(Scalar, StepTowardSign) {
  const struct {
    Flt v;
    Int dir;
    Flt d, expect;
  } cases[] = {
      {0.05f, 0, 0.1f, 0},      // would cross 0: stops there
      {-0.2f, 0, 0.1f, -0.1f},  // moves toward 0
      {0.3f, 0, 0.1f, 0.2f},
      {0, 0, 0.1f, 0},          // already 0
      {0.1f, 0, 0.1f, 0},       // lands on 0
      {0.95f, 1, 0.1f, 1},      // limited to [-1, 1]
      {-0.95f, -1, 0.1f, -1},
      {0.5f, -1, 0.25f, 0.25f},
      {std::numeric_limits<Flt>::quiet_NaN(), 1, 0.1f, -1},
  };
  for (const auto &c : cases) {
    Flt v = c.v;
    StepTowardSign(v, c.dir, c.d);
    EXPECT_FLOAT_EQ(v, c.expect) << c.v << " dir " << c.dir;
  }
  Flt v = 0.5f;
  StepTowardSign(v, 1, 0.25f, 0.125f);
  EXPECT_EQ(v, 0.75f);
  // Returning to 0 uses the second step size: 0.75 - 0.125 = 0.625.
  StepTowardSign(v, 0, 0.25f, 0.125f);
  EXPECT_EQ(v, 0.625f);
}

TEST(Scalar, ApproachExp) {
  Flt v = 10;
  // The share of the distance that remains is the third argument raised to the fourth. Here 0.5^1
  // leaves 4 of 8, giving 6; next 0.25^0.5 = 0.5 leaves 2 of 4, giving 4. For the vector, 0.5^2
  // leaves a quarter, so x goes from 10 to 2 + 8 / 4 = 4.
  ApproachExp(v, 2, 0.5f, 1);
  EXPECT_FLOAT_EQ(v, 6);
  ApproachExp(v, 2, 0.25f, 0.5f);
  EXPECT_FLOAT_EQ(v, 4);
  Vec p(10, 0, -2);
  ApproachExp(p, Vec(2, 0, 2), 0.5f, 2);
  EXPECT_TRUE(Equal(p, Vec(4, 0, 1)));
}

}  // namespace
}  // namespace Ko
