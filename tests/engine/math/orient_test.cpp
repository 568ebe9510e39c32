/*
 * Checks orientations, quaternions, motion between poses and animation layer blending, mostly by
 * round trips and hand-worked values. Rotations are largely compared as matrices, row by row
 * within a tolerance, so two representations of the same turn count as equal. The layer tests
 * depend on global state: their fixture swaps in a hand-driven clock and a duration hook before
 * each test, then puts the system clock back and clears the hook. Within a layer test the calls
 * build on each other, since blend and time carry over from one step to the next.
 */
#include "engine/math/orient.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/timer.h"
#include "engine/math/mesh_link.h"

namespace Ko {
// The animation system's records, reduced to what the layer reads.
struct Animation {
  Flt duration;
};
struct SkelAnim {
  Byte *boneMap;
  // May be null; the duration hook installed by the fixture then reports 0.
  const Animation *animation;
};

namespace {
::testing::AssertionResult Near(const Vec &a, const Vec &b, Flt tol = 1e-5f) {
  if (Equal(a, b, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}
::testing::AssertionResult Near(const Matrix3 &a, const Matrix3 &b, Flt tol = 1e-5f) {
  // Compares axis by axis and returns the first failing pair, so the message shows the vectors
  // that differ rather than a bare false.
  for (auto [ra, rb] : {std::pair(a.x, b.x), std::pair(a.y, b.y), std::pair(a.z, b.z)})
    if (auto r = Near(ra, rb, tol); !r) return r;
  return ::testing::AssertionSuccess();
}
// Unit lengths and a zero dot product; it says nothing about which way the pair points.
Bool Orthonormal(const Orient &o) {
  return Equal(o.dir.length(), 1.0f, 1e-6f) && Equal(o.perp.length(), 1.0f, 1e-6f) &&
         Equal(Dot(o.dir, o.perp), 0.0f, 1e-6f);
}

TEST(Orient, DefaultIsIdentityAndConvertsBothWays) {
  Matrix3 m(Orient{});
  EXPECT_TRUE(Near(m, Matrix3().identity(), 0));
  Matrix3 r;
  r.setRotateXY(0.3f, 1.2f);
  Orient o(r);
  EXPECT_TRUE(Near(Matrix3(o), r));
  OrientP p(Orient(r), Vec(1, 2, 3));
  Matrix mp(p);
  EXPECT_EQ(mp.pos, Vec(1, 2, 3));
  EXPECT_TRUE(Near(mp.x, r.x));
  OrientM om(Orient(r), VecD(1e9, 0, 0));
  EXPECT_EQ(MatrixM(om).pos, VecD(1e9, 0, 0));
  // Built from a position and a direction alone, so the perpendicular has to be the one PerpN
  // picks.
  OrientP fromDir(Vec(5, 0, 0), Vec(1, 0, 0));
  EXPECT_EQ(fromDir.perp, PerpN(Vec(1, 0, 0)));
}

TEST(Orient, FixRepairsBlendedOrientations) {
  // With no direction there is nothing to normalize: fix reports false and must leave perp at its
  // length of 3.
  Orient zero(Vec(0, 0, 0), Vec(0, 3, 0));
  EXPECT_FALSE(zero.fix());
  EXPECT_EQ(zero.perp, Vec(0, 3, 0));  // untouched

  // Here perp lies along dir, so removing that part leaves nothing to normalize. The repair still
  // succeeds by falling back to PerpN of the normalized direction.
  Orient parallel(Vec(0, 0, 2), Vec(0, 0, 5));
  EXPECT_TRUE(parallel.fix());
  EXPECT_EQ(parallel.dir, Vec(0, 0, 1));
  EXPECT_EQ(parallel.perp, PerpN(Vec(0, 0, 1)));

  // The weighted sum of two orientations, as bone blending forms it.
  Orient a, b(Vec(1, 0, 0), Vec(0, 1, 0));
  a *= 0.5f;
  b *= 0.5f;
  a += b;
  EXPECT_TRUE(a.fix());
  EXPECT_TRUE(Orthonormal(a));
  EXPECT_TRUE(Near(a.dir, Vec(0.70710677f, 0, 0.70710677f)));

  // Taking out the part along dir turns (0, 2, 1) into (0, 2, 0), which normalizes to (0, 1, 0).
  Orient skew(Vec(0, 0, 1), Vec(0, 2, 1));
  skew.fixPerp();
  EXPECT_EQ(skew.perp, Vec(0, 1, 0));
}

TEST(Orient, TransformsAndRelativeRotation) {
  Matrix3 scaled;
  // The scale of 3 tells the two modes of mul apart: false renormalizes the axes, true keeps them
  // at length 3.
  scaled.setRotateZ(0.4f).scale(3.0f);
  Orient o;
  o.mul(scaled, false);
  EXPECT_TRUE(Orthonormal(o));
  Orient raw;
  raw.mul(scaled, true);
  EXPECT_NEAR(raw.dir.length(), 3, 1e-5f);

  OrientP p(Orient(), Vec(1, 0, 0));
  Matrix m;
  m.setRotateZ(PiHalf);
  m.pos = Vec(0, 0, 5);
  // Rotation comes before translation: the quarter turn takes (1, 0, 0) to (0, 1, 0), then the
  // matrix position adds 5 in z.
  p.mul(m, true);
  EXPECT_TRUE(Near(p.pos, Vec(0, 1, 5)));

  Matrix3 ma, mb;
  ma.setRotateXY(0.2f, 0.9f);
  mb.setRotateXY(-1.1f, 0.3f);
  Matrix3 t = GetTransform(Orient(ma), Orient(mb));
  EXPECT_TRUE(Near(ma.mul(t), mb));
}

TEST(Quaternion, RoundTripsThroughEveryBranch) {
  struct Case {
    const char *branch;
    Matrix3 m;
    // Tells whether the matrix meets the condition named in branch, so a case cannot silently
    // drift into testing another one. For example, a turn of 2.5 about z has z.z = 1 and x.x = y.y
    // = -0.80, and -0.80 < 0.80 selects the second case.
    Bool (*takes)(const Matrix3 &);
  } cases[] = {
      {"z.z >= 0, x.x >= -y.y", Matrix3().setRotateX(0.1f), [](const Matrix3 &m) { return m.z.z >= 0 && m.x.x >= -m.y.y; }},
      {"z.z >= 0, x.x < -y.y", Matrix3().setRotateZ(2.5f), [](const Matrix3 &m) { return m.z.z >= 0 && m.x.x < -m.y.y; }},
      {"z.z < 0, x.x > y.y", Matrix3().setRotateX(2.5f), [](const Matrix3 &m) { return m.z.z < 0 && m.x.x > m.y.y; }},
      {"z.z < 0, x.x <= y.y", Matrix3().setRotateY(2.5f), [](const Matrix3 &m) { return m.z.z < 0 && m.x.x <= m.y.y; }},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(c.takes(c.m)) << c.branch;
    Quaternion q(c.m);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5f) << c.branch;
    // The matrices are compared, not the quaternions, because q and -q describe the same rotation.
    EXPECT_TRUE(Near(Matrix3(q), c.m)) << c.branch;
  }
  // A general rotation too.
  Matrix3 g;
  g.setRotateZ(-2.9f).rotateX(1.7f).rotateY(-0.4f);
  EXPECT_TRUE(Near(Matrix3(Quaternion(g)), g));
}

TEST(Quaternion, MatrixForm) {
  EXPECT_TRUE(Near(Matrix3(Quaternion(0, 0, 0, 2)), Matrix3().identity(), 0));
  Flt a = 0.8f;
  EXPECT_TRUE(Near(Matrix3(Quaternion(0, 0, std::sin(a / 2), std::cos(a / 2))), Matrix3().setRotateZ(a)));
  // A quaternion holds half the angle, so a quarter turn uses pi/4; the x axis then lands on (0,
  // 1, 0).
  Flt h = PiHalf / 2;
  Matrix3 q(Quaternion(0, 0, std::sin(h), std::cos(h)));
  EXPECT_TRUE(Near(q, Matrix3(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1))));
}

TEST(Quaternion, ProductFollowsTheMatrixOrder) {
  Matrix3 a, b;
  a.setRotateXY(0.5f, -0.7f);
  b.setRotateZ(1.3f).rotateX(0.4f);
  Quaternion qa(a), qb(b), qab;
  qa.mul(qb, qab);
  EXPECT_TRUE(Near(Matrix3(qab), Matrix3(a).mul(b)));
  Quaternion c = qa;
  // The operand is also the destination, so the product must not read components it has already
  // overwritten.
  c.mul(c);
  EXPECT_TRUE(Near(Matrix3(c), Matrix3(a).mul(a)));
  // For a unit quaternion the conjugate is the inverse, so multiplying the two gives the identity.
  Quaternion undo = qa.conj();
  EXPECT_TRUE(Near(Matrix3(undo.mul(qa)), Matrix3().identity()));
}

TEST(Quaternion, AngleVector) {
  EXPECT_EQ(Quaternion().angleVector(), Vec());
  // This is the half angle: sin and cos of 120 degrees encode a turn of 240, and the negative w is
  // what calls for the shorter way round.
  Flt a = 120 * PiD / 180;
  // A turn of 240 degrees about y is one of -120 degrees.
  EXPECT_TRUE(Near(Quaternion(0, std::sin(a), 0, std::cos(a)).angleVector(), Vec(0, -2 * Pi / 3, 0)));
  EXPECT_TRUE(Near(Quaternion(Matrix3().setRotate(Vec(0.6f, 0, 0.8f), 0.5f)).angleVector(), Vec(0.3f, 0, 0.4f)));
}

TEST(Motion, VelocitiesBetweenPoses) {
  Matrix from(Vec(1, 2, 3)), to;
  to.setRotateZ(0.5f);
  to.pos = Vec(4, 2, 3);
  Vec lin, ang;
  // This form takes no time step, so lin is the plain displacement, 4 - 1 = 3 in x.
  GetVel(lin, ang, from, to);
  EXPECT_EQ(lin, Vec(3, 0, 0));
  EXPECT_TRUE(Near(ang, Vec(0, 0, 0.5f)));

  // World-space rotation: from an already turned pose, one more turn about x.
  Matrix3 f, t;
  f.setRotateY(1.0f);
  t = f;
  t.rotateX(0.25f);
  GetAngVel(ang, f, t);
  EXPECT_TRUE(Near(ang, Vec(0.25f, 0, 0)));
}

TEST(Motion, DeltaBendsAnOrbitIntoAnArc) {
  // A sideways step as long as the arm: the angle between them is a quarter turn, so the step
  // turns by an eighth toward the pivot and stretches from chord to arc (pi/2 over sqrt 2).
  MatrixM from(VecD(1, 0, 0)), to(VecD(1, 1, 0));
  VecD pivot(0, 0, 0);
  Vec lin, ang;
  GetDelta(lin, ang, pivot, from, to);
  // The step (0, 1, 0) turned by an eighth is (-0.707, 0.707, 0); times 1.111, the ratio of arc to
  // chord, that is 0.785, or pi/4, on each axis.
  EXPECT_TRUE(Near(lin, Vec(-Pi / 4, Pi / 4, 0)));
  EXPECT_EQ(ang, Vec());

  // Moving along the arm is not bent.
  MatrixM near(VecD(5, 0, 0));
  GetDelta(lin, ang, pivot, from, near);
  EXPECT_EQ(lin, Vec(4, 0, 0));

  // Per second, and nothing for a vanishing step.
  GetVel(lin, ang, pivot, from, near, 0.5f);
  EXPECT_EQ(lin, Vec(8, 0, 0));
  // lin still holds (8, 0, 0) from the call before, so the zeros below show that the outputs are
  // overwritten, not left alone.
  GetVel(lin, ang, pivot, from, to, 0.00001f);
  EXPECT_EQ(lin, Vec());
  EXPECT_EQ(ang, Vec());
}

// Drives the global timer to a steady frame step.
class AnimLayerTest : public ::testing::Test {
 protected:
  // Static because the clock calls a function without an object. It is not reset between tests, so
  // the time it reports keeps growing.
  static ULong ticks;
  static ULong Ticks() { return ticks; }

  void SetUp() override {
    // The clock must be in place before create and the updates read it. At 1000 ticks a second,
    // 100 ticks a frame make a step of 0.1, which the assertion confirms before any test relies on
    // it.
    Time.setClock(TimeClock{Ticks, 1000});
    Time.create();
    for (Int i = 0; i < 10; ++i) {
      ticks += 100;
      Time.update();
    }
    dt = Flt(Time.step());
    ASSERT_NEAR(dt, 0.1f, 1e-6f);
    SkelAnimDuration = [](const SkelAnim &b) { return b.animation ? b.animation->duration : 0.0f; };
  }
  void TearDown() override {
    // Both settings are global, so leaving them would let later tests run on the frozen counter.
    SkelAnimDuration = nullptr;
    Time.setClock(SystemClock());
    Time.create();
  }

  Flt dt = 0;
  Animation anim{1.0f};
  SkelAnim binding{nullptr, &anim};
};
ULong AnimLayerTest::ticks = 0;

TEST_F(AnimLayerTest, NothingPlays) {
  AnimLayer layer;
  layer.time = 0.5f;
  // Without a binding the step returns false and leaves the preset time as it was.
  EXPECT_FALSE(layer.stepBlend(1, 1, 1));
  EXPECT_EQ(layer.time, 0.5f);
  EXPECT_EQ(layer.blend, 0);
}

TEST_F(AnimLayerTest, BlendsInBeforeTimeAdvances) {
  AnimLayer layer;
  layer.skelAnim = &binding;
  // The arguments are the blend-in rate, the blend-out rate and the playback speed: a rate of 4
  // over 0.1 s adds 0.4 to blend, and a speed of 2 moves time by 0.2.
  EXPECT_TRUE(layer.stepBlend(4, 1, 2));  // 0.4
  EXPECT_TRUE(layer.stepBlend(4, 1, 2));  // 0.8
  EXPECT_EQ(layer.time, 0);
  EXPECT_FLOAT_EQ(layer.blend, 2 * dt * 4);
  // 0.8 + 0.4 is capped at 1, and the same call already advances time instead of waiting for the
  // next frame.
  EXPECT_TRUE(layer.stepBlend(4, 1, 2));  // reaches 1: now time moves
  EXPECT_EQ(layer.blend, 1);
  EXPECT_EQ(layer.prevTime, 0);
  EXPECT_FLOAT_EQ(layer.timeStep, dt * 2);
  EXPECT_FLOAT_EQ(layer.time, dt * 2);
  EXPECT_TRUE(layer.stepBlend(4, 1, 2));
  EXPECT_FLOAT_EQ(layer.prevTime, dt * 2);
  EXPECT_FLOAT_EQ(layer.time, dt * 4);
}

TEST_F(AnimLayerTest, BlendsOutOnceEndedAndDropsTheBinding) {
  AnimLayer layer;
  layer.skelAnim = &binding;
  layer.time = 1.0f;  // at the duration
  layer.blend = 0.25f;
  EXPECT_TRUE(layer.stepBlend(1, 1.5f, 1));  // 0.25 - 0.15
  EXPECT_FLOAT_EQ(layer.blend, 0.25f - dt * 1.5f);
  EXPECT_EQ(layer.time, 1.0f);
  // About 0.1 is left and 0.15 would be taken, so blend stops at 0. The layer then clears its
  // pointer and returns false; the binding itself belongs to the fixture.
  EXPECT_FALSE(layer.stepBlend(1, 1.5f, 1));
  EXPECT_EQ(layer.blend, 0);
  EXPECT_EQ(layer.skelAnim, nullptr);

  // A binding without an animation has no duration: it only blends out.
  SkelAnim empty{nullptr, nullptr};
  layer.skelAnim = &empty;
  layer.blend = 1;
  // Even time 0 counts as ended against a duration of 0, so blend falls from 1 at once.
  layer.time = 0;
  EXPECT_TRUE(layer.stepBlend(1, 1, 1));
  EXPECT_LT(layer.blend, 1);
}
}  // namespace
}  // namespace Ko
