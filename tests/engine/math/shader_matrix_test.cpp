/*
 * Checks how matrices, velocities and fur motion reach the shader constants, then level of detail,
 * depth steps, view descriptions and immediate drawing. The fixture points the global
 * ShaderServices at byte arrays filled with 0xEE, so a test can read what a setter wrote and see
 * which bytes it left alone. ActiveView is the other shared global: setters take the camera from
 * it, so a test fills it in before the call. The drawing tests install a batcher that keeps its
 * vertices instead of rendering them.
 */
#include "engine/math/shader_matrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/math/draw_shapes.h"
#include "engine/math/mesh_link.h"

namespace Ko {
namespace {
::testing::AssertionResult Near(const Vec &a, const Vec &b, Flt tol = 1e-5f) {
  if (Equal(a, b, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// A shader constant over a plain byte array.
struct FakeParam {
  std::vector<Byte> bytes;
  Bool changed = false;
  ShaderParam param;

  // param points at this object's own bytes and flag, so a FakeParam has to stay where it was
  // built. The 0xEE fill marks what has not been written.
  explicit FakeParam(Int size) : bytes(size_t(size), 0xEE) {
    param.data = bytes.data();
    param.size = size;
    param.changed = &changed;
  }
  template <typename T> T at(Long offset) const {
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof(T));
    return v;
  }
  Vec vec(Long offset) const { return at<Vec>(offset); }
  Bool untouched(Long from, Long to) const {
    for (Long i = from; i < to; ++i)
      if (bytes[size_t(i)] != 0xEE) return false;
    return true;
  }
};

// The renderer's constants at their real sizes, and a recorded buffer sizing.
class ShaderConstants : public ::testing::Test {
 protected:
  // Static because the hooks below are lambdas without captures; -1 stands for a hook that was not
  // called.
  static Int matrixCount, furVelCount;

  void SetUp() override {
    ShaderServices.viewMatrix = &view.param;
    ShaderServices.objVel = &vel.param;
    ShaderServices.furVel = &fur.param;
    ShaderServices.projMatrix = &proj.param;
    ShaderServices.setMatrixCount = [](Int n) { matrixCount = n; };
    ShaderServices.setFurVelCount = [](Int n) { furVelCount = n; };
    matrixCount = furVelCount = -1;
    ActiveView = ActiveViewState();
    ActiveView.viewRotation.identity();
    ActiveView.viewMatrix.identity();
  }
  void TearDown() override {
    ShaderServices = ShaderLink();
    ActiveView = ActiveViewState();
  }

  FakeParam view{256 * 48}, vel{256 * 32}, fur{256 * 16}, proj{64};
};
Int ShaderConstants::matrixCount = -1;
Int ShaderConstants::furVelCount = -1;

TEST(GpuMatrix, RowsAreTheTransposedAxes) {
  GpuMatrix g(Matrix(1, 2, 3));
  EXPECT_EQ(g.x, Vec4(1, 0, 0, 1));
  EXPECT_EQ(g.y, Vec4(0, 1, 0, 2));
  EXPECT_EQ(g.z, Vec4(0, 0, 1, 3));

  Matrix r;
  // A rotation tells rows from columns, which the identity above cannot: row x collects the x of
  // each axis and ends with the translation's x.
  r.setRotateXY(0.3f, 0.5f);
  r.pos = Vec(4, 5, 6);
  GpuMatrix t(r);
  EXPECT_EQ(t.x, Vec4(r.x.x, r.y.x, r.z.x, r.pos.x));
  EXPECT_EQ(t.z, Vec4(r.x.z, r.y.z, r.z.z, r.pos.z));
}

TEST(GpuMatrix, ViewSpaceTranslationIsFormedInDouble) {
  MatrixM view(VecD(-(1e7 - 1), 0, 0));  // a camera at 1e7 - 1 looking along z
  GpuMatrix g;
  g.set(Matrix(1e7f, 0, 0), view);
  EXPECT_EQ(g.x.w, 1.0f);
  EXPECT_EQ(g.y.w, 0.0f);

  // A camera position that float cannot hold.
  MatrixM far(VecD(-(1e8 - 1.5), 0, 0));
  // Floats near 1e8 are 8 apart, so a camera rounded to float would lose the 1.5. The sum has to
  // be formed in double and only its small result narrowed.
  g.set(Matrix(1e8f, 0, 0), far);
  EXPECT_EQ(g.x.w, 1.5f);
  g.set(MatrixM(VecD(1e12 + 0.25, 0, 0)), MatrixM(VecD(-1e12, 0, 0)));
  EXPECT_EQ(g.x.w, 0.25f);

  // The rotation is the product's.
  Matrix obj;
  obj.setRotateZ(0.5f);
  MatrixM turn;
  turn.setRotateX(0.25f);
  Matrix3 prod;
  // Turns about different axes do not commute, so a swapped multiplication order would show in
  // this row.
  obj.Matrix3::mul(turn, prod);
  g.set(obj, turn);
  EXPECT_EQ(g.y, Vec4(prod.x.y, prod.y.y, prod.z.y, 0));
}

TEST_F(ShaderConstants, MatrixSetters) {
  ActiveView.viewMatrix = MatrixM(VecD(-100, 0, 0));
  // View-space x is 101 - 100 = 1. This setter leaves the count hook uncalled, while
  // SetMatrixKeepVel below reports one matrix.
  SetMatrixOnly(MatrixM(VecD(101, 2, 3)));
  EXPECT_TRUE(view.changed);
  EXPECT_EQ(matrixCount, -1);
  GpuMatrix g = view.at<GpuMatrix>(0);
  EXPECT_EQ(g.x, Vec4(1, 0, 0, 1));
  EXPECT_TRUE(view.untouched(48, 96));

  SetMatrixKeepVel(Matrix(102, 0, 0));
  EXPECT_EQ(matrixCount, 1);
  EXPECT_EQ(view.at<GpuMatrix>(0).x.w, 2);
  EXPECT_TRUE(vel.untouched(0, 256 * 32));

  // Too small a constant takes nothing.
  FakeParam small(47);
  small.param.set(Matrix(1, 2, 3), MatrixM(VecD()));
  EXPECT_FALSE(small.changed);
  EXPECT_TRUE(small.untouched(0, 47));
}

TEST_F(ShaderConstants, ProjectionIsUploadedTransposed) {
  Matrix4 &p = ActiveView.projMatrix;
  p.x = Vec4(1, 2, 3, 4);
  p.y = Vec4(5, 6, 7, 8);
  p.z = Vec4(9, 10, 11, 12);
  p.w = Vec4(13, 14, 15, 16);
  SetProjMatrix();
  EXPECT_TRUE(proj.changed);
  EXPECT_EQ(proj.at<Vec4>(0), Vec4(1, 5, 9, 13));
  EXPECT_EQ(proj.at<Vec4>(48), Vec4(4, 8, 12, 16));

  SetProjMatrix(0.5f);  // clip.x += clip.w * 0.5: row i's first element grows by half its last
  // Worked out: 1 + 4 / 2 = 3, 5 + 8 / 2 = 9, 9 + 12 / 2 = 15, 13 + 16 / 2 = 21. The second row
  // stays, as the shift touches only clip.x.
  EXPECT_EQ(proj.at<Vec4>(0), Vec4(3, 9, 15, 21));
  EXPECT_EQ(proj.at<Vec4>(16), Vec4(2, 6, 10, 14));
  EXPECT_EQ(ActiveView.projMatrix.x.x, 1);  // the view's own projection stays
}

TEST_F(ShaderConstants, VelocitiesRelativeToTheCamera) {
  ActiveView.camVel = Vec(1, 0, 0);
  ActiveView.viewRotation.setRotateZ(PiHalf);
  // The camera's velocity comes off first, (3, 0, 0) - (1, 0, 0) = (2, 0, 0), and the quarter turn
  // about z makes that (0, 2, 0). Nothing is taken off the second vector, which lies along the
  // turn's axis and so keeps its value.
  SetVel(Vec(3, 0, 0), Vec(0, 0, 7));
  EXPECT_TRUE(vel.changed);
  EXPECT_TRUE(Near(vel.vec(0), Vec(0, 2, 0)));
  EXPECT_EQ(vel.vec(16), Vec(0, 0, 7));

  vel.changed = false;
  SetVel(Vec(3, 0, 0), Vec(0, 0, 7));  // the same values again: no upload
  EXPECT_FALSE(vel.changed);

  SetVelAt(191, Vec(1, 0, 0), Vec(1, 1, 1));
  EXPECT_EQ(vel.vec(191 * 32 + 16), Vec(1, 1, 1));
  EXPECT_TRUE(Near(vel.vec(191 * 32), Vec()));

  SetVelAt(255, Vec(1, 0, 0), Vec(2, 2, 2));  // the last of the 256 elements
  EXPECT_EQ(vel.vec(255 * 32 + 16), Vec(2, 2, 2));

  // An index past a smaller constant is dropped instead of written behind it.
  FakeParam two(2 * 32);
  ShaderServices.objVel = &two.param;
  std::vector<Byte> before = two.bytes;
  // Element 2 would start at byte 64, which is already the end of this constant.
  SetVelAt(2, Vec(5, 5, 5), Vec(5, 5, 5));
  EXPECT_FALSE(two.changed);
  EXPECT_EQ(two.bytes, before);
  ShaderServices.objVel = &vel.param;

  SetNoVel();
  EXPECT_TRUE(Near(vel.vec(0), Vec(0, -1, 0)));
  EXPECT_EQ(vel.vec(16), Vec());
}

TEST_F(ShaderConstants, FurVelocity) {
  ActiveView.furVelScale = 1;
  // A velocity of length 5 comes out at length 0.92 with its direction kept, so long vectors are
  // cut back.
  SetFurVel(Vec(0, 0, 5), Matrix3().identity());
  EXPECT_TRUE(fur.changed);
  EXPECT_NEAR(fur.vec(0).length(), 0.92f, 1e-6f);
  EXPECT_TRUE(Near(fur.vec(0), Vec(0, 0, 0.92f)));

  // Scaled and offset upward, turned into view space, then into the object's axes.
  ActiveView.furVelScale = 0.1f;
  ActiveView.furUp = 0.2f;
  ActiveView.viewMatrix.setRotateZ(PiHalf);
  Matrix3 obj = Matrix3().setRotateY(PiHalf).scale(2.0f);
  SetFurVel(Vec(1, 0, 0), obj);
  // Scale and upward offset give (0.1, 0.2, 0), which the view's quarter turn makes (-0.2, 0.1,
  // 0). Its length of about 0.22 is below the 0.92 met above, so the expected value needs no
  // shortening.
  Vec f(0.1f, 0.2f, 0);
  f *= Matrix3().setRotateZ(PiHalf);
  EXPECT_TRUE(Near(fur.vec(0), DivNormalized(f, obj) / 2));
}

TEST_F(ShaderConstants, SkinnedFurUsesAtMost255Bones) {
  AnimatedSkeleton skel;
  skel.bones.setNum(300);
  for (Int b = 0; b < 300; ++b) {
    // Bone b carries b + 1, which is also its slot in the constant because slot 0 belongs to the
    // root, so a value shows where it came from.
    skel.bones[b].furVel = Vec(Flt(b + 1), 0, 0);
    skel.bones[b].matrix.setScalePos(2, Vec());
  }
  skel.root.furVel = Vec(0, 0, 3);
  skel.root.matrix.setRotateY(PiHalf);
  SetSkinFurVel(skel);
  // The constant holds the root and bones 0 to 254; bones 255 to 299 are dropped.
  EXPECT_EQ(furVelCount, 256);
  EXPECT_TRUE(Near(fur.vec(0), DivNormalized(Vec(0, 0, 3), static_cast<const Matrix3 &>(skel.root.matrix))));
  EXPECT_EQ(fur.vec(16), Vec(1, 0, 0));          // bone 0, in its own axes over their length
  EXPECT_EQ(fur.vec(255 * 16), Vec(255, 0, 0));  // bone 254, the last element the constant holds

  skel.bones.del();  // a skeleton without bone records sends only its root
  SetSkinFurVel(skel);
  EXPECT_EQ(furVelCount, 1);
}

TEST_F(ShaderConstants, ParamWritesStayInside) {
  // Element 1 ends at 16 + 12 = 28 and fits into 40 bytes; element 2 does not.
  FakeParam p(40);
  p.param.set(Vec(1, 2, 3), 1);
  EXPECT_EQ(p.vec(16), Vec(1, 2, 3));
  p.changed = false;
  p.param.set(Vec(4, 5, 6), 2);  // 32 + 12 > 40
  p.param.set(Vec(4, 5, 6), -1);
  EXPECT_FALSE(p.changed);
  EXPECT_TRUE(p.untouched(28, 40));
  FakeParam tiny(8);
  tiny.param.set(Vec(1, 1, 1));
  tiny.param.set(Matrix4());
  EXPECT_FALSE(tiny.param.setConditional(Vec(1, 1, 1), Vec()));
  EXPECT_FALSE(tiny.changed);
  EXPECT_TRUE(tiny.untouched(0, 8));
}

// A CPU record goes through the translation into the GPU layout; a record smaller than the
// parameter's ends the program instead of being read past its end.
TEST(ShaderParamRecord, TranslatesTheRecordAndRefusesASmallerOne) {
  FakeParam p(32);
  p.param.cpuSize = 24;
  // An entry holds the offset in the record, the offset in the constant and the byte count. The
  // second vector moves from 12 to 16, so bytes 12 to 15 stay unwritten padding.
  p.param.fullTranslation.add(ShaderParam::Translation{0, 0, 12});
  p.param.fullTranslation.add(ShaderParam::Translation{12, 16, 12});
  p.param.optimize();
  const Vec two[2] = {Vec(1, 2, 3), Vec(4, 5, 6)};
  p.param.set(&two);
  EXPECT_TRUE(p.changed);
  EXPECT_EQ(p.vec(0), Vec(1, 2, 3));
  EXPECT_EQ(p.vec(16), Vec(4, 5, 6));
  EXPECT_TRUE(p.untouched(12, 16));
  const Vec one(7, 8, 9);
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run.
  EXPECT_EXIT(p.param.set(&one), ::testing::ExitedWithCode(255), "of 24 bytes set from a record of 12");
}

TEST_F(ShaderConstants, LevelOfDetailDistance) {
  ActiveView.camPos = VecD(0, 0, -10);
  ActiveView.lodFactor = 2;
  Matrix m(Vec(2, 2, 2), Vec(0, 0, 0));
  // Scaled by 2, the point lies at z = 2, which is 12 from the camera: 144 times the factor 2,
  // over the squared scale 4, is 72.
  EXPECT_FLOAT_EQ(LodDist2(Vec(0, 0, 1), m), (144.0f) * 2 / 4);
  ActiveView.mode = 3;  // orthographic: only the factor and the scale count
  EXPECT_FLOAT_EQ(LodDist2(Vec(0, 0, 1), m), 0.5f);
  ActiveView.mode = 0;
  ActiveView.camPos = VecD(1e9, 0, 0);
  // Floats near 1e9 are 64 apart, so the offset of 3 survives only if the positions are subtracted
  // in double.
  MatrixM far(1.0f, VecD(1e9 + 3, 0, 4));
  EXPECT_FLOAT_EQ(LodDist2(Vec(0, 0, 0), far), 25 * 2);
}

TEST(DepthStep, GrowsWithDistanceOnlyInPerspective) {
  Flt prev = 0;
  for (Dbl d : {1.0, 10.0, 100.0, 500.0}) {
    Flt s = DepthStep(0.1, 1000, d, true, 24);
    EXPECT_GT(s, prev) << d;
    // For a small step, dc = c^2 / (g n) * step.
    Dbl g = 1000 / (1000 - 0.1);
    // Here c is the distance, n the near plane, and 16777216 is 2^24 for 24 bits. At distance 10
    // the step is about 100 / 0.1 / 2^24 = 0.00006.
    EXPECT_NEAR(s, d * d / (g * 0.1) / 16777216.0, 0.01 * s) << d;
    prev = s;
  }
  // Without perspective the step is the far distance over 2^16, whatever the depth.
  for (Dbl d : {1.0, 10.0, 100.0, 500.0}) EXPECT_FLOAT_EQ(DepthStep(0.1, 1000, d, false, 16), 1000.0f / 65536) << d;
}

TEST(ViewDesc, CaptureAndCopy) {
  ActiveView.mode = 4;
  ActiveView.nearZ = 0.5f;
  ActiveView.farZ = 300;
  ActiveView.fov = 1.2f;
  ActiveView.viewport = Rect(-1, -1, 1, 1);
  ViewDesc v;
  ViewDesc::capture(v);
  EXPECT_EQ(v.mode, 4);
  EXPECT_EQ(v.farZ, 300);
  EXPECT_EQ(v.viewport, Rect(-1, -1, 1, 1));

  ViewDesc dest;
  // A viewport unlike the source's shows that copyView leaves the destination's own in place while
  // it takes over mode, near plane and fov.
  dest.viewport = Rect(0, 0, 2, 2);
  dest.viewportFlag = true;
  ViewDesc::copyView(dest, v);
  EXPECT_EQ(dest.mode, 4);
  EXPECT_EQ(dest.nearZ, 0.5f);
  EXPECT_EQ(dest.fov, 1.2f);
  EXPECT_EQ(dest.viewport, Rect(0, 0, 2, 2));
  EXPECT_TRUE(dest.viewportFlag);

  static const ViewDesc *made = nullptr;
  ViewDesc::ViewDescSet = [](const ViewDesc &p) { made = &p; };
  dest.set();
  EXPECT_EQ(made, &dest);
  ViewDesc::ViewDescSet = nullptr;
  dest.set();  // without a renderer nothing happens
  ActiveView = ActiveViewState();
}

// Immediate drawing, against a batcher that records what it is given.
class Recorder : public ImmediateBatcher {
 public:
  struct Batch {
    Int type = 0, mode = 0;
    std::vector<Vec2> vtx2;
  };
  const Color *color_ = nullptr;
  std::vector<Vec> lines, quads;
  std::vector<Batch> batches;
  Int ends = 0;
  Bool full = false;  // addVtx finds no room
  Vec2 room[16];

  void color(const Color &c) override { color_ = &c; }
  void setType(Int type, Int mode) override { batches.push_back({type, mode, {}}); }
  void setTypeIfNone(Int type, Int mode) override {
    if (!open) setType(type, mode);
    open = true;
  }
  void flushShape(BatchShape, Int) override {}
  void reset() override { open = false; }
  Vec2 halfPixel() const override { return Vec2(0.5f, 0.5f); }
  // The caller fills the room after this returns, so the vertices can be collected only in end. A
  // second call before end would overwrite the first one's vertices.
  void *addVtx(Int n) override {
    if (full || n > 16) return nullptr;
    pending = n;
    return room;
  }
  // After a refused addVtx pending is still 0, so the batch is recorded without vertices.
  void end() override {
    if (!batches.empty())
      for (Int i = 0; i < pending; ++i) batches.back().vtx2.push_back(room[i]);
    pending = 0;
    open = false;
    ++ends;
  }
  void quad(const Vec &a, const Vec &b, const Vec &c, const Vec &d) override { quads.insert(quads.end(), {a, b, c, d}); }
  void line(const Vec &a, const Vec &b) override { lines.insert(lines.end(), {a, b}); }

 private:
  Int pending = 0;
  Bool open = false;
};

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override { ImmediateDraw = &rec; }
  void TearDown() override { ImmediateDraw = nullptr; }
  Recorder rec;
  Byte colorBytes[4] = {1, 2, 3, 4};
  const Color &color = *reinterpret_cast<const Color *>(colorBytes);
};

TEST_F(Drawing, BoxOutlineAndFaces) {
  Box b(Vec(0, 0, 0), Vec(1, 2, 3));
  Draw(b, color, false);
  EXPECT_EQ(rec.color_, &color);
  ASSERT_EQ(rec.lines.size(), 24u);  // twelve edges
  Vec along[3] = {Vec(1, 0, 0), Vec(0, 2, 0), Vec(0, 0, 3)};
  // Points come in pairs, and the edges in groups of four along x, y and z, so i / 8 picks the
  // axis: points 8 to 15 give 1, for y.
  for (size_t i = 0; i < 24; i += 2) EXPECT_EQ(rec.lines[i + 1] - rec.lines[i], along[i / 8]) << i;
  EXPECT_EQ(rec.ends, 1);

  Draw(b, color, true);
  ASSERT_EQ(rec.quads.size(), 24u);  // six faces
  for (size_t q = 0; q < 24; q += 4) {
    // Each face lies in a plane of the box and winds outward.
    Vec n = Cross(rec.quads[q + 1] - rec.quads[q], rec.quads[q + 2] - rec.quads[q]);
    // The middle of two opposite corners is the face's centre, so the line to it from the box's
    // centre points outward.
    Vec mid = (rec.quads[q] + rec.quads[q + 2]) * 0.5f;
    EXPECT_GT(Dot(n, mid - b.center()), 0) << q;
  }
  EXPECT_EQ(rec.ends, 2);

  ImmediateDraw = nullptr;
  Draw(b, color, true);  // no batcher: nothing happens
}

TEST_F(Drawing, SegmentsAsLinesAndBands) {
  Edge2 e(Vec2(0, 0), Vec2(2, 0));
  e.draw(color);
  ASSERT_EQ(rec.batches.size(), 1u);
  EXPECT_EQ(rec.batches[0].type, 1);
  EXPECT_EQ(rec.batches[0].mode, 1);
  EXPECT_EQ(rec.batches[0].vtx2, (std::vector<Vec2>{Vec2(0, 0), Vec2(2, 0)}));

  e.draw(color, 0.5f);
  // The width counts to each side, so 0.5 gives a band 1 wide across the segment.
  EXPECT_EQ(rec.batches[1].mode, 2);
  EXPECT_EQ(rec.batches[1].vtx2, (std::vector<Vec2>{Vec2(0, 0.5f), Vec2(2, 0.5f), Vec2(0, -0.5f), Vec2(2, -0.5f)}));

  // A segment without length has no direction to widen across, so all four corners must fall on
  // its point.
  Edge2 dot(Vec2(1, 1), Vec2(1, 1));
  dot.draw(color, 3);
  EXPECT_EQ(rec.batches[2].vtx2, std::vector<Vec2>(4, Vec2(1, 1)));

  rec.full = true;  // no room: nothing written, the batch still ends
  e.draw(color);
  EXPECT_TRUE(rec.batches[3].vtx2.empty());
  EXPECT_EQ(rec.ends, 4);
}
}  // namespace
}  // namespace Ko
