// The camera record, its stored form and mouse step, the view's field of view and projection,
// and world points to the screen and back.
#include "engine/graphics/renderer/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/app/mouse.h"
#include "engine/io/file.h"
#include "engine/math/shader_matrix.h"
#include "renderer_fixtures.h"
#include "tests/support/file_bytes.h"

namespace Ko {
namespace {
::testing::AssertionResult Near(const Vec &a, const Vec &b, Flt tol) {
  // A failure prints both vectors, which a bare true or false in EXPECT_TRUE would hide.
  if (Equal(a, b, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// Compares exactly, with no tolerance, because a save and load must return the same bits.
// prevMatrix and prevPos are left out: load derives them from the loaded matrix.
Bool SameStoredFields(const Camera &a, const Camera &b) {
  return a.yaw == b.yaw && a.pitch == b.pitch && a.roll == b.roll && a.dist == b.dist && a.at == b.at &&
         a.matrix == b.matrix && a.vel == b.vel && a.angVel == b.angVel;
}

// The 125 bytes are one version byte, four floats (16), the double position `at` (24), the matrix
// with its double position (36 + 24) and two velocity vectors (24).
TEST(CameraStore, ADefaultCameraIs125BytesFromAZeroVersionAndComesBackWhole) {
  File f;
  f.writeMem();
  EXPECT_TRUE(Camera().save(f));
  std::vector<Byte> bytes = Ko::Test::FileBytes(f);
  EXPECT_EQ(bytes.size(), 125u);
  EXPECT_EQ(bytes[0], 0);

  Camera c;
  c.setSpherical(VecD(1e6 + 0.5, 2, -3), 0.3f, -0.2f, 0.1f, 7);
  c.vel = Vec(1, 2, 3);
  c.angVel = Vec(-1, 0.5f, 0);
  // Set apart from the matrix so that the checks below prove a loaded camera takes its previous
  // matrix from the current one, not from the saved camera.
  c.prevMatrix = MatrixM(VecD(9, 9, 9));
  File g;
  g.writeMem();
  ASSERT_TRUE(c.save(g));
  // Saving leaves the file at its end, so it is rewound before the load.
  g.pos(0);
  Camera back;
  ASSERT_TRUE(back.load(g));
  EXPECT_TRUE(SameStoredFields(back, c));
  EXPECT_EQ(back.prevMatrix, back.matrix);
  EXPECT_EQ(back.prevPos, back.matrix.pos);
}

TEST(CameraStore, AnotherVersionOrAShortStreamFailsAndChangesNothing) {
  Camera saved;
  saved.setSpherical(VecD(5, 6, 7), 1, 0.5f, 0, 3);
  File good;
  good.writeMem();
  ASSERT_TRUE(saved.save(good));
  std::vector<Byte> bytes = Ko::Test::FileBytes(good);
  ASSERT_EQ(bytes.size(), 125u);

  // Three ways to fail: a full-length stream with version 1, one that ends partway through the
  // fields, and one with nothing after the version byte.
  std::vector<Byte> version1 = bytes;
  version1[0] = 1;
  std::vector<Byte> short60(bytes.begin(), bytes.begin() + 60), versionOnly(bytes.begin(), bytes.begin() + 1);
  for (const std::vector<Byte> *stream : {&version1, &short60, &versionOnly}) {
    Camera c;
    // A state other than the default, so a load that reset the camera before failing would be
    // caught as well as one that kept half of the fields.
    c.setFromAt(VecD(1, 2, 3), Vec(0, 0, 4));
    Camera before = c;
    File f(stream->data(), Int(stream->size()));
    EXPECT_FALSE(c.load(f)) << stream->size();
    EXPECT_TRUE(SameStoredFields(c, before)) << stream->size();
  }
}

TEST(CameraSetUp, DegenerateDirectionsStillGiveAnOrthonormalCamera) {
  Camera c;
  // A zero direction has no length to normalize: the distance is 0, the view axis falls back to +z
  // and the target is the camera's own position.
  c.setFromAt(VecD(1, 2, 3), Vec(0, 0, 0));
  EXPECT_EQ(c.dist, 0);
  EXPECT_EQ(c.matrix.z, Vec(0, 0, 1));
  EXPECT_EQ(c.at, VecD(1, 2, 3));

  // Up along the direction: the up axis is some perpendicular.
  c.setFromAt(VecD(), Vec(0, 5, 0), Vec(0, 1, 0));
  EXPECT_EQ(c.dist, 5);
  const Matrix3 &m = c.matrix;
  EXPECT_NEAR(Dot(m.x, m.y), 0, 1e-6f);
  EXPECT_NEAR(Dot(m.y, m.z), 0, 1e-6f);
  EXPECT_NEAR(Dot(m.x, m.z), 0, 1e-6f);
  EXPECT_NEAR(m.y.length(), 1, 1e-6f);
  EXPECT_TRUE(Near(Cross(m.x, m.y), m.z, 1e-6f));  // right-handed
  // Looking straight up is a pitch of a quarter turn, pi / 2.
  EXPECT_EQ(c.pitch, 1.5707964f);
  EXPECT_EQ(c.at, VecD(0, 5, 0));

  // The angles of a direction give it back through the spherical form.
  Camera d;
  d.setFromAt(VecD(), Vec(1, 1, 2));
  Camera e;
  // Only the z axes are compared. The spherical form places the camera by its target and a
  // distance of 1, so the two positions differ.
  e.setSpherical(VecD(), d.yaw, d.pitch, 0, 1);
  EXPECT_TRUE(Near(e.matrix.z, d.matrix.z, 1e-5f));
}

TEST(CameraMouse, TheWheelZoomsByAThirdAndClampsTheMinimumFirst) {
  struct Case {
    Flt wheel, minDist, maxDist, dist;
  } cases[] = {{1, 3, 100, 7.6923075f}, {-10, 3, 100, 40}, {-40, 3, 100, 100},
               // With the limits crossed a result below the minimum becomes it, any other the maximum.
               {0, 50, 20, 50}, {-40, 50, 20, 20}};
  // The mouse is global state, so its values are kept here and put back after the loop for the
  // tests that follow.
  Vec2 wheel = Mouse.wheel, delta = Mouse.delta;
  for (const Case &k : cases) {
    Camera c;
    c.dist = 10;
    Mouse.wheel = Vec2(0, k.wheel);
    Mouse.delta = Vec2();
    c.transformByMouse(k.minDist, k.maxDist, CamMouseZoom | CamMouseKeepVel | CamMouseNoActivate);
    EXPECT_NEAR(c.dist, k.dist, 1e-4f) << k.wheel << " " << k.minDist << " " << k.maxDist;
  }
  Mouse.wheel = wheel;
  Mouse.delta = delta;
}

// Angles stay within 2^-15 (0.0000305) of 0 and of pi, which keeps the tangent of the half angle
// finite and above zero. An orthographic value is a size, so 10 passes unchanged.
TEST(ViewFov, AnglesAreClampedAndHalfSizesAreNot) {
  struct Case {
    Byte mode;
    Vec2 fov;
    Flt want;  // the given axis after computeFov
  } cases[] = {{FovVertical, Vec2(0, 0), 0.000030517578f},
               {FovVertical, Vec2(4, 4), 3.1415622f},
               {FovHorizontal, Vec2(-1, 0), 0.000030517578f},
               {FovOrthoVertical, Vec2(10, 10), 10}};
  for (const Case &c : cases) {
    ViewParams v;
    v.rect = RectI(0, 0, 200, 100);
    v.setFov(c.fov, c.mode);
    // Only the axis named by the mode is taken from the input; the other is derived from the
    // rectangle and checked separately below.
    Flt given = c.mode == FovHorizontal ? v.fov.x : v.fov.y;
    EXPECT_EQ(given, c.want) << Int(c.mode);
  }
  // The derived axis follows the aspect; orthographic tangents are the half sizes.
  ViewParams o;
  o.rect = RectI(0, 0, 200, 100);
  // The vertical half size 10 is kept and the horizontal one becomes 10 * 200 / 100 = 20; the x
  // passed in is ignored.
  o.setFov(Vec2(10, 10), FovOrthoVertical);
  EXPECT_EQ(o.fov, Vec2(20, 10));
  EXPECT_EQ(o.fovTan, Vec2(20, 10));
  // A rectangle without height counts as square instead of dividing by zero.
  ViewParams flat;
  flat.rect = RectI(0, 0, 200, 0);
  flat.setFov(Vec2(1, 1), FovVertical);
  EXPECT_NEAR(flat.fov.x, 1, 1e-6f);
  EXPECT_TRUE(std::isfinite(flat.fovTan.x));
}

TEST(ViewProjection, NearMapsToDepthOneAndFarToZero) {
  // Depth of a point on the view axis. With x and y at 0, only the z and w rows of the matrix
  // contribute, and the result is divided by w as the device does.
  auto depth = [](const Matrix4 &m, Flt z) {
    Flt cz = z * m.z.z + m.w.z, cw = z * m.z.w + m.w.w;
    return cz / cw;
  };
  ViewParams persp;
  persp.rect = RectI(0, 0, 160, 90);
  persp.setFov(Vec2(1, 1), FovVertical);
  persp.setFrom(0.05f).setRange(100);
  persp.setProjMatrix();
  // A copy, because the orthographic setProjMatrix below writes to the same ActiveView matrix.
  const Matrix4 p = ActiveView.projMatrix;
  EXPECT_NEAR(depth(p, 0.05f), 1, 1e-6f);
  EXPECT_NEAR(depth(p, 100), 0, 1e-6f);
  EXPECT_GT(depth(p, 1), depth(p, 2));  // nearer is greater
  EXPECT_EQ(p.x.x, 1 / persp.fovTan.x);
  EXPECT_EQ(p.x.y, 0);  // everything else stays 0

  ViewParams ortho;
  ortho.rect = RectI(0, 0, 160, 90);
  ortho.setFov(Vec2(5, 5), FovOrthoVertical);
  ortho.setRange(40);
  ortho.setProjMatrix();
  // A reference to the live matrix, so the checks must come before ActiveView is reset at the end.
  const Matrix4 &q = ActiveView.projMatrix;
  EXPECT_EQ(depth(q, 0), 1);
  EXPECT_EQ(depth(q, 40), 0);
  EXPECT_EQ(q.y.y, 1 / 5.0f);
  // ActiveView is global; resetting it keeps this projection out of later tests.
  ActiveView = ActiveViewState();
}

// On the display: activation, and points to the screen and back.
class CameraView : public Test::NullRenderer {};

// An unchanged camera skips the matrix upload and the frustum rebuild. Marker values planted
// between two activations show what the second one wrote.
TEST_F(CameraView, ActivatingTheSameCameraAgainSendsOnlyItsAngularVelocity) {
  Cam.setFromAt(VecD(1, 2, 3), Vec(0, 0, 1));
  Cam.set();
  EXPECT_EQ(ActiveView.camPos, VecD(1, 2, 3));
  EXPECT_EQ(CamFrustum.matrix.pos, VecD(1, 2, 3));
  GpuMatrix sent;
  std::memcpy(&sent, MainShaders.CamMatrix->data, sizeof sent);
  // The uploaded matrix holds the translation in the w of each row, so the position (1, 2, 3) puts
  // 1 in x.w and 3 in z.w.
  EXPECT_EQ(sent.x.w, 1);
  EXPECT_EQ(sent.z.w, 3);

  // Marks that a second activation would overwrite.
  std::memset(MainShaders.CamMatrix->data, 0x55, sizeof sent);
  ViewFrustum.range = -7;
  Cam.angVel = Vec(0, 1, 0);
  Cam.set();
  EXPECT_EQ(MainShaders.CamMatrix->data[0], 0x55);
  EXPECT_EQ(ViewFrustum.range, -7);
  Vec angVel;
  std::memcpy(&angVel, MainShaders.CamAngVel->data, sizeof angVel);
  // The angular velocity is scaled by D.velocityScale on its way to the shader, so an input of 1
  // arrives as the scale itself.
  EXPECT_NEAR(angVel.y, D.velocityScale, 1e-6f);

  // A moved camera rebuilds all of it.
  Cam.matrix.pos.x += 1;
  // The position is changed directly, without a setter, so set has to notice the difference by
  // itself.
  Cam.set();
  EXPECT_NE(MainShaders.CamMatrix->data[0], 0x55);
  EXPECT_EQ(ViewFrustum.range, D.viewActive.range);
}

TEST_F(CameraView, PointsBehindProjectButDoNotCount) {
  Cam.setFromAt(VecD(0, 0, 0), Vec(0, 0, 1));
  Cam.set();
  // A starting value that no projection here gives, so a changed x proves that the function wrote
  // its output even though it returned false.
  Vec2 s(99, 99);
  EXPECT_FALSE(PosToScreen(Vec(1, 1, -5), s));
  EXPECT_TRUE(std::isfinite(s.x) && s.x != 99);  // written all the same
  EXPECT_TRUE(PosToScreen(Vec(1, 1, 5), s));
  EXPECT_FALSE(PosToScreen(Vec(0, 0, 0.01f), s));  // in front of the near distance only
  // The near distance is still 0.05, yet a point at 0.01 now counts: the orthographic test starts
  // at 0 instead of the near distance.
  D.viewRect(nullptr, 0.05f, 100, Vec2(2, 2), FovOrthoVertical);
  EXPECT_TRUE(PosToScreen(Vec(0, 0, 0.01f), s));  // orthographic: from 0 on
}

TEST_F(CameraView, TheScreenPointOfAWorldPointLeadsBackToIt) {
  Cam.setFromAt(VecD(1e5, 3, -2), Vec(1, -0.2f, 1));
  Cam.set();
  for (Byte mode : {Byte(FovVertical), Byte(FovOrthoVertical)}) {
    D.viewRect(nullptr, 0.05f, 100, mode == FovVertical ? Vec2(1.2f, 1.2f) : Vec2(8, 8), mode);
    for (const VecD &p : {VecD(1e5 + 4, 1, 5), VecD(1e5 + 10, 6, 3)}) {
      Vec2 s;
      ASSERT_TRUE(PosToScreen(p, s));
      // Depth is measured along the camera's z axis, not as the distance to the point. The
      // subtraction is done in doubles before narrowing to floats, whose spacing near 1e5 is about
      // 0.008.
      Flt depth = Dot(Vec(p - CamMatrix.pos), CamMatrix.z);
      VecD back = ScreenToPosRT(s, depth);
      EXPECT_NEAR(Dist2(back, p), 0, 1e-4) << Int(mode);
      // The ray through the point passes through it.
      VecD from;
      Vec dir;
      ScreenToPosDir(s, from, dir);
      Vec toPoint = Vec(p - from);
      // The cross product vanishes when the direction is parallel to the line from the ray's start
      // to the point.
      EXPECT_NEAR(Cross(toPoint, dir).length(), 0, 2e-3f) << Int(mode);
    }
  }
}

TEST_F(CameraView, ASpheresScreenRectangleIsItsOutline) {
  Cam.setFromAt(VecD(0, 0, 0), Vec(0, 0, 1));
  Cam.set();
  Rect r;
  // The camera is 0.5 from the centre of a sphere of radius 2, so it is inside and there is no
  // outline; the whole view is returned.
  EXPECT_TRUE(ToScreenRect(BallM(2, VecD(0, 0.5, 0)), r));  // around the camera
  EXPECT_EQ(r.min, D.viewRectUnits.min);
  EXPECT_EQ(r.max, D.viewRectUnits.max);
  EXPECT_FALSE(ToScreenRect(BallM(1, VecD(0, 0, -10)), r));  // behind

  BallM ball(1, VecD(2, -1, 10));
  ASSERT_TRUE(ToScreenRect(ball, r));
  // The bounds of many points of the sphere's surface.
  Rect seen(1e9f, 1e9f, -1e9f, -1e9f);
  // The half step in b keeps the samples off the poles, where a whole ring would fall on one
  // point. The rectangle starts inverted, so the first sample sets all four sides.
  for (Int i = 0; i < 200; ++i)
    for (Int j = 0; j < 100; ++j) {
      Flt a = i * Pi2 / 200, b = (j + 0.5f) * Pi / 100;
      Vec n(std::sin(b) * std::cos(a), std::cos(b), std::sin(b) * std::sin(a));
      Vec2 s;
      // The result is ignored because the ball spans depths 9 to 11, wholly in front of the
      // camera.
      PosToScreen(ball.pos + VecD(n * ball.r), s);
      seen.include(s);
    }
  // Samples can only approach the outline from inside, hence the tolerance.
  EXPECT_NEAR(r.min.x, seen.min.x, 2e-3f);
  EXPECT_NEAR(r.max.x, seen.max.x, 2e-3f);
  EXPECT_NEAR(r.min.y, seen.min.y, 2e-3f);
  EXPECT_NEAR(r.max.y, seen.max.y, 2e-3f);
}

TEST_F(CameraView, AnEdgeThroughTheNearPlaneCountsOnlyInFront) {
  // With the camera at the origin looking along +z, a point's z is its depth, so the first point
  // of the edge is 5 behind.
  Cam.setFromAt(VecD(0, 0, 0), Vec(0, 0, 1));
  Cam.set();
  const VecD points[2] = {VecD(1, 0.5, -5), VecD(1, 0.5, 10)};
  const VecI2 edge(0, 1);
  Rect r;
  ASSERT_TRUE(ToScreenRect(points, &edge, 1, r));
  // The edge is cut where its depth equals D.viewFrom. Since x / z grows as z shrinks, that cut
  // end gives the right side of the rectangle and the point at depth 10 the left.
  Vec2 nearEnd = PosToScreen(VecD(1, 0.5, D.viewFrom)), farEnd = PosToScreen(points[1]);
  EXPECT_NEAR(r.max.x, nearEnd.x, 1e-3f);
  EXPECT_NEAR(r.min.x, farEnd.x, 1e-3f);
  // Wholly behind: nothing.
  const VecD behind[2] = {VecD(1, 0, -5), VecD(2, 0, -1)};
  EXPECT_FALSE(ToScreenRect(behind, &edge, 1, r));
  // A pyramid around the camera covers the view.
  PyramidM around(OrientM(Orient(Vec(0, 0, 1), Vec(0, 1, 0)), VecD(0, 0, -1)), 1, 5);
  ASSERT_TRUE(ToScreenRect(around, r));
  EXPECT_EQ(r.max, D.viewRectUnits.max);
}
}  // namespace
}  // namespace Ko
