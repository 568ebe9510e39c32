// The object matrices and velocities of a draw, over constants in plain memory, and the
// technique names.
#include "engine/graphics/renderer/shader_constants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/math/mesh_link.h"
#include "engine/math/render_link.h"
#include "engine/math/shader_matrix.h"

namespace Ko {
namespace {
// A constant over a byte array, filled with a marker so that untouched bytes show.
struct CpuParam {
  std::vector<Byte> bytes;
  Bool changed = false;
  ShaderParam param;

  explicit CpuParam(Int size) : bytes(size_t(size), 0xEE) {
    param.data = bytes.data();
    param.size = UInt(size);
    param.changed = &changed;
  }
  GpuMatrix matrix(Int i) const {
    GpuMatrix m;
    std::memcpy(&m, bytes.data() + size_t(i) * sizeof(GpuMatrix), sizeof m);
    return m;
  }
  Vec vec(Long offset) const {
    Vec v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
  }
  Bool untouched(Long from) const {
    for (size_t i = size_t(from); i < bytes.size(); ++i)
      if (bytes[i] != 0xEE) return false;
    return true;
  }
};

class ObjectConstants : public ::testing::Test {
 protected:
  static Int count;
  void SetUp() override {
    ShaderServices.viewMatrix = &view.param;
    ShaderServices.objVel = &vel.param;
    ShaderServices.setMatrixCount = [](Int n) { count = n; };
    count = -1;
    ActiveView = ActiveViewState();
    ActiveView.viewRotation.identity();
    ActiveView.viewMatrix.identity();
    ObjMatrix = MatrixM(1.0f, VecD());
  }
  void TearDown() override {
    ShaderServices = ShaderLink();
    ActiveView = ActiveViewState();
    Renderer.velocityStage = false;
  }
  // Room beyond the 256 elements the buffer holds, to see that nothing lands there.
  CpuParam view{300 * 48}, vel{300 * 32};
};
Int ObjectConstants::count = -1;

TEST_F(ObjectConstants, ASkeletonSetsTheRootAndAtMost255Bones) {
  AnimatedSkeleton skel;
  skel.bones.setNum(300);
  for (Int i = 0; i < 300; ++i) skel.bones[i].matrix = Matrix(Flt(i + 1), 0, 0);
  skel.root.matrix = Matrix(0, 7, 0);
  SetSkinMatrices(skel);
  EXPECT_EQ(count, 256);
  EXPECT_EQ(view.matrix(0).y.w, 7);       // the root first
  EXPECT_EQ(view.matrix(1).x.w, 1);       // bone 0
  EXPECT_EQ(view.matrix(255).x.w, 255);   // bone 254, the last one sent
  EXPECT_TRUE(view.untouched(256 * 48));  // bone 255 and beyond are not
  EXPECT_TRUE(view.changed);
  EXPECT_TRUE(vel.untouched(0));  // velocities only while the velocity stage draws
  EXPECT_EQ(ObjMatrix.pos, VecD(0, 7, 0));

  CpuParam rootOnly(300 * 48);
  ShaderServices.viewMatrix = &rootOnly.param;
  skel.bones.del();
  SetSkinMatrices(skel);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(rootOnly.untouched(48));
}

TEST_F(ObjectConstants, BoneVelocitiesAreRelativeToTheCameraInViewSpace) {
  Renderer.velocityStage = true;
  ActiveView.camVel = Vec(1, 0, 0);
  // The view turned a quarter about y: world x is view -z; the velocity matrix scales as well.
  CamVelMatrix = Matrix3().setRotateY(PiHalf);
  for (Vec *axis : {&CamVelMatrix.x, &CamVelMatrix.y, &CamVelMatrix.z}) axis->setLength(0.04f);
  AnimatedSkeleton skel;
  skel.bones.setNum(1);
  skel.bones[0].vel = Vec(3, 0, 0);
  skel.bones[0].angVel = Vec(0, 2, 0);
  skel.root.vel = Vec(1, 0, 0);  // moving with the camera
  SetSkinMatrices(skel);
  Vec rel = Vec(2, 0, 0) * CamVelMatrix;
  EXPECT_NEAR(vel.vec(0).length(), 0, 1e-6f);  // the root keeps its place in view
  EXPECT_NEAR(vel.vec(32).x, rel.x, 1e-6f);
  EXPECT_NEAR(vel.vec(32).z, rel.z, 1e-6f);
  EXPECT_NEAR(vel.vec(48).y, 2 * 0.04f, 1e-6f);  // angular velocity, 16 bytes on, in the same units
  EXPECT_TRUE(vel.untouched(64));
}

TEST_F(ObjectConstants, FarFromTheOriginTheTranslationIsTakenInDouble) {
  // Neither position has a float of its own: their difference does.
  MatrixM camera(VecD(1e7 + 0.25, 3, -1e7 - 0.5));
  camera.inverse(ActiveView.viewMatrix, true);
  MatrixM object(VecD(1e7 + 0.25, 3, -1e7 + 0.5));
  MatrixM before = ObjMatrix;
  SetMatrix(object);
  EXPECT_EQ(count, 1);
  GpuMatrix g = view.matrix(0);
  EXPECT_EQ(Vec(g.x.w, g.y.w, g.z.w), Vec(0, 0, 1));
  EXPECT_EQ(ObjMatrix, before);
  EXPECT_TRUE(vel.untouched(0));
}

TEST_F(ObjectConstants, AFloatMatrixBecomesTheObjectAndMovesOnlyWithTheCamera) {
  ActiveView.camVel = Vec(0, 0, 2);
  CamVelMatrix = Matrix3(0.04f);
  SetMatrix(Matrix(1, 2, 3));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ObjMatrix.pos, VecD(1, 2, 3));
  EXPECT_EQ(view.matrix(0).x.w, 1);
  EXPECT_NEAR(vel.vec(0).z, -2 * 0.04f, 1e-7f);  // in the velocity matrix's units, as the lists send
  EXPECT_EQ(vel.vec(0).x, 0);
  EXPECT_EQ(vel.vec(16), Vec());
  // The identity object: the view itself.
  ActiveView.viewMatrix = MatrixM(VecD(4, 5, 6));
  SetMatrix();
  EXPECT_EQ(view.matrix(0).z.w, 6);
}

TEST(ShaderNames, TheDigitsOfTheNumbersInOrder) {
  EXPECT_EQ(ShaderName(1, 0, 2), String8("102"));
  EXPECT_EQ(ShaderName(7), String8("7"));
  EXPECT_EQ(ShaderName(1, -1), String8("1-1"));
  EXPECT_EQ(ShaderName(12, 3, 0, 4, 5), String8("123045"));
  EXPECT_EQ(ShaderNameBase(0, 1, 1), String8("Base011"));
  EXPECT_EQ(ShaderNameSoft(1, 0, -2), String8("Soft10-2"));
  EXPECT_EQ(ShaderName(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9),
            String8("10000000000000000000009"));
}
}  // namespace
}  // namespace Ko
