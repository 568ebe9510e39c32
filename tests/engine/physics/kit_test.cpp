// The kit under the wrapper: materials, masses and kinematic bodies as the actors rely on them,
// and the helpers that cross between engine and kit types.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/math/orient.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace Ko {
namespace {
using namespace Platform;

constexpr Byte kShapeFlags = KIT_SHAPE_SIMULATION | KIT_SHAPE_SCENE_QUERY | KIT_SHAPE_VISUALIZATION;

class KitTest : public Test::PhysicsObjectTest {
 protected:
  static KitRigidDynamic *Body(const Matrix &pose, const KitGeometry &geometry, PhysMtrl &material) {
    KitRigidDynamic *body = Physx.physics->createRigidDynamic(ToKit(pose));
    body->createShape(geometry, *material.kit(), kShapeFlags);
    Flt density = 1;
    body->updateMassAndInertia(&density, 1);
    Physx.scene->addActor(*body);
    return body;
  }
  // A static ground plane through the origin facing up, tilted about z by `angle`.
  static KitRigidStatic *Ground(PhysMtrl &material, Flt angle = 0) {
    Matrix3 up;
    up.x = Vec(-std::sin(angle), std::cos(angle), 0);  // the kit's plane faces its x axis
    up.y = Vec(-std::cos(angle), -std::sin(angle), 0);
    up.z = Vec(0, 0, 1);
    KitRigidStatic *ground = Physx.physics->createRigidStatic(ToKit(Matrix(up, Vec())));
    ground->createShape(KitGeometry::Plane(), *material.kit(), kShapeFlags);
    Physx.scene->addActor(*ground);
    return ground;
  }
};

TEST_F(KitTest, BouncinessCombinesByTheHigherMode) {
  struct Case {
    PHYS_MTRL_MODE mode;
    Flt minHeight, maxHeight;  // of the top of the first bounce, dropped from 2 m
  };
  const Case cases[] = {{PHYS_MTRL_MAXIMUM, 1.6f, 2.3f}, {PHYS_MTRL_MINIMUM, 0, 0.2f}, {PHYS_MTRL_AVERAGE, 0.3f, 0.8f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(Int(c.mode));
    Physics.del();
    Physics.create(u"Bin", 1, false);
    PhysMtrl ball_material, ground_material;
    ball_material.reset().bounciness(1).bouncinessMode(c.mode);
    ground_material.reset().bounciness(0);
    Ground(ground_material);
    KitRigidDynamic *ball = Body(Matrix(Vec(0, 2.5f, 0)), KitGeometry::Sphere(0.5f), ball_material);
    Flt top = 0;
    Bool bounced = false;
    for (Int i = 0; i < 180; ++i) {
      Frames(1);
      Flt vy = ball->getLinearVelocity().y, y = ball->getGlobalPose().p.y - 0.5f;
      if (vy > 0.1f) bounced = true;
      if (bounced) top = std::max(top, y);
    }
    EXPECT_GE(top, c.minHeight);
    EXPECT_LE(top, c.maxHeight);
  }
}

TEST_F(KitTest, StaticFrictionHoldsABoxOnASlopeThatLowFrictionLetsGo) {
  struct Case {
    Flt friction;
    Bool slides;
  };
  const Flt slope = 0.4f;  // rad; tan = 0.42
  for (const Case &c : {Case{1.0f, false}, Case{0.1f, true}}) {
    SCOPED_TRACE(c.friction);
    Physics.del();
    Physics.create(u"Bin", 1, false);
    PhysMtrl material;
    material.reset().frictionStatic(c.friction).frictionDynamic(c.friction);
    Ground(material, slope);
    Matrix pose(Vec(0, 0.5f, 0));
    pose.x = Vec(std::cos(slope), std::sin(slope), 0);
    pose.y = Vec(-std::sin(slope), std::cos(slope), 0);
    pose.pos = pose.y * 0.5f;  // resting on the slope
    KitRigidDynamic *box = Body(pose, KitGeometry::Box(0.5f, 0.5f, 0.5f), material);
    Frames(120);
    Flt moved = (FromKit(box->getGlobalPose().p) - pose.pos).length();
    if (c.slides) EXPECT_GT(moved, 0.5f);
    else EXPECT_LT(moved, 0.05f);
  }
}

TEST_F(KitTest, MassAndMassFrameFollowTheShapesAndTheirDensities) {
  KitRigidDynamic *body = Physx.physics->createRigidDynamic(ToKit(Matrix(Vec(0, 10, 0))));
  KitTransform left, right;
  left.p = {-1, 0, 0};
  right.p = {1, 0, 0};
  body->createShape(KitGeometry::Box(0.5f, 0.5f, 0.5f), *Physics.defaultMaterial.kit(), kShapeFlags)->setLocalPose(left);
  body->createShape(KitGeometry::Box(0.5f, 0.5f, 0.5f), *Physics.defaultMaterial.kit(), kShapeFlags)->setLocalPose(right);
  Flt densities[] = {1, 3};
  ASSERT_TRUE(body->updateMassAndInertia(densities, 2));
  EXPECT_NEAR(body->getMass(), 4, 1e-5f);
  EXPECT_NEAR(body->getCMassLocalPose().p.x, 0.5f, 1e-5f);
  // Inertia about the long axis: the boxes' own (m/6 each) plus m d^2.
  EXPECT_NEAR(body->getMassSpaceInertiaTensor().x + body->getMassSpaceInertiaTensor().y +
                  body->getMassSpaceInertiaTensor().z,
              (1.0f / 6 + 3.0f / 6) * 3 + 2 * (1 * 1.5f * 1.5f + 3 * 0.5f * 0.5f), 1e-3f);
  // The actor's pose is still its origin, not its centre of mass.
  EXPECT_NEAR(body->getGlobalPose().p.x, 0, 1e-6f);
  EXPECT_NEAR(body->getGlobalPose().p.y, 10, 1e-6f);
  EXPECT_FALSE(body->updateMassAndInertia(densities, 3));

  Physx.scene->addActor(*body);
  Frames(30);  // falls without turning: gravity acts at the centre of mass
  KitTransform pose = body->getGlobalPose();
  EXPECT_NEAR(pose.p.x, 0, 1e-4f);
  EXPECT_NEAR(std::fabs(pose.q.w), 1, 1e-5f);
  EXPECT_LT(pose.p.y, 9);
}

TEST_F(KitTest, KinematicBodiesReachTheirTargetAtTheStepAndPushOthers) {
  PhysMtrl material;
  material.reset().frictionStatic(0.5f).frictionDynamic(0.5f);
  Ground(material);
  KitRigidDynamic *pusher = Body(Matrix(Vec(-2, 0.5f, 0)), KitGeometry::Box(0.5f, 0.5f, 0.5f), material);
  pusher->setRigidBodyFlag(KIT_BODY_KINEMATIC, true);
  KitRigidDynamic *ball = Body(Matrix(Vec(0, 0.5f, 0)), KitGeometry::Sphere(0.5f), material);
  Frames(10);
  EXPECT_NEAR(pusher->getGlobalPose().p.x, -2, 1e-5f);  // no target: stays
  EXPECT_FALSE(pusher->isSleeping());

  Flt x = -2;
  for (Int i = 0; i < 60; ++i) {
    x += 0.05f;  // 3 m/s
    ASSERT_TRUE(pusher->setKinematicTarget(ToKit(Matrix(Vec(x, 0.5f, 0)))));
    EXPECT_NEAR(pusher->getGlobalPose().p.x, x - 0.05f, 1e-4f);  // until the step runs
    Frames(1);
    EXPECT_NEAR(pusher->getGlobalPose().p.x, x, 1e-4f);
  }
  EXPECT_GT(ball->getGlobalPose().p.x, 1);  // pushed along, never passed through
  EXPECT_GT(ball->getGlobalPose().p.x, x);

  // A dynamic body refuses targets, and a kinematic one velocities.
  EXPECT_FALSE(ball->setKinematicTarget(KitTransform()));
  pusher->setLinearVelocity({5, 0, 0});
  EXPECT_NEAR(pusher->getLinearVelocity().x, 3, 0.01f);  // what the last step made of the target
}

TEST_F(KitTest, RestingBodiesFallAsleepAndWakeWhenPushed) {
  Ground(Physics.defaultMaterial);
  KitRigidDynamic *ball = Body(Matrix(Vec(0, 0.5f, 0)), KitGeometry::Sphere(0.5f), Physics.defaultMaterial);
  Frames(200);
  EXPECT_TRUE(ball->isSleeping());
  ball->addForce({0, 3, 0}, KIT_VELOCITY_CHANGE);
  EXPECT_FALSE(ball->isSleeping());
  Frames(1);
  EXPECT_GT(ball->getGlobalPose().p.y, 0.52f);
}

// Hamilton product a b, vector part first.
KitQuat Mul(const KitQuat &a, const KitQuat &b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

TEST(KitHelpersTest, MatricesAndKitPosesAgree) {
  Matrix m(Matrix3(Quaternion(0.2f, -0.4f, 0.1f, 0.888819f)), Vec(1, 2, 3));
  KitTransform t = ToKit(m);
  EXPECT_NEAR(t.q.x * t.q.x + t.q.y * t.q.y + t.q.z * t.q.z + t.q.w * t.q.w, 1, 1e-5f);
  // The kit turns a point by q v q* and adds p; the engine adds its rows weighted by the point.
  const Vec p(0.3f, -1.2f, 2.5f);
  KitQuat turned = Mul(Mul(t.q, {p.x, p.y, p.z, 0}), {-t.q.x, -t.q.y, -t.q.z, t.q.w});
  Vec kit = Vec(turned.x, turned.y, turned.z) + FromKit(t.p);
  Vec engine = m.x * p.x + m.y * p.y + m.z * p.z + m.pos;
  EXPECT_NEAR((kit - engine).length(), 0, 1e-5f);

  Matrix back = FromKit(t);
  EXPECT_NEAR((back.x - m.x).length() + (back.y - m.y).length() + (back.z - m.z).length(), 0, 1e-5f);
  EXPECT_EQ(back.pos, m.pos);
}

TEST(KitHelpersTest, MemoryStreams) {
  OutputStream out;
  Byte block[5000];
  for (Int i = 0; i < 5000; ++i) block[i] = Byte(i * 7);
  EXPECT_EQ(out.write(block, 100), 100u);
  EXPECT_EQ(out.capacity, 100u + 8192);
  EXPECT_EQ(out.write(block, 5000), 5000u);
  EXPECT_EQ(out.capacity, 100u + 8192);  // still fits
  EXPECT_EQ(out.write(block, 5000), 5000u);
  EXPECT_EQ(out.capacity, 10100u + 8192);
  EXPECT_EQ(out.size, 10100);
  EXPECT_EQ(out.write(block, 0), 0u);

  InputStream in(out.data, UInt(out.size));
  Byte back[8000];
  EXPECT_EQ(in.read(back, 100), 100u);
  EXPECT_EQ(std::memcmp(back, block, 100), 0);
  EXPECT_EQ(in.read(back, 8000), 8000u);
  EXPECT_EQ(in.read(back, 8000), 2000u);  // only what is left
  EXPECT_EQ(std::memcmp(back, block + 3000, 2000), 0);
  EXPECT_EQ(in.read(back, 10), 0u);
}
}  // namespace
}  // namespace Ko
