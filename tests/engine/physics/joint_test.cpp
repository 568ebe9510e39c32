// Joints: what each create gives the kit, breaking, the records of every type, and joints that
// outlive their physics object.
#include "engine/physics/joint.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/io/file.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/file_bytes.h"

namespace Ko {
namespace {
using Test::FileBytes;
using namespace Platform;

constexpr Flt kStep = 1.0f / 60;

std::vector<Byte> Saved(const Joint &j) {
  File f;
  f.writeMem();
  EXPECT_TRUE(j.save(f));
  return FileBytes(f);
}

// A joint record written field by field.
class Record {
 public:
  Record &byte(Byte b) {
    bytes.push_back(b);
    return *this;
  }
  Record &flt(Flt v) {
    Byte b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
    return *this;
  }
  Record &vec(const Vec &v) { return flt(v.x).flt(v.y).flt(v.z); }
  // Anchors, axes and normals of two frames.
  Record &frames() { return vec(Vec(0, 1, 0)).vec(Vec(0, -1, 0)).vec(Vec(1, 0, 0)).vec(Vec(0, 0, 1)).vec(Vec(0, 1, 0)).vec(Vec(1, 0, 0)); }
  std::vector<Byte> bytes{0};  // version 0
};

class JointTest : public Test::PhysicsObjectTest {
 protected:
  static Bool Load(Joint &j, const std::vector<Byte> &bytes, Actor &a, Actor *b) {
    File f(bytes.data(), Int(bytes.size()));
    return j.load(f, a, b);
  }
};

TEST_F(JointTest, AHingeLimitsItsAnglesAsTheKitPairs) {
  Actor door, frame;
  door.create(Box(Vec(0, 0, 0), Vec(1, 2, 0.1f)), 1);
  frame.create(Box(Vec(-1, 0, 0), Vec(0, 2, 0.1f)), 0);
  Joint j;
  j.createHinge(door, &frame, Vec(0, 1, 0), Vec(0, 1, 0), -1, 1, false);
  ASSERT_NE(j.kit(), nullptr);
  ASSERT_EQ(j.kit()->getConcreteType(), KIT_JOINT_REVOLUTE);
  auto *hinge = static_cast<KitRevoluteJoint *>(j.kit());
  EXPECT_TRUE(hinge->getRevoluteJointFlags() & KIT_REVOLUTE_LIMIT_ENABLED);
  EXPECT_FALSE(hinge->getRevoluteJointFlags() & KIT_REVOLUTE_DRIVE_ENABLED);
  EXPECT_EQ(hinge->getLimit().upper, 1);
  EXPECT_EQ(hinge->getLimit().lower, -1);
  EXPECT_FLOAT_EQ(hinge->getLimit().contactDistance, 0.1f);
  EXPECT_EQ(hinge->getLimit().restitution, 0);
  EXPECT_FLOAT_EQ(hinge->getLimit().bounceThreshold, 0.5f);
  EXPECT_FALSE(hinge->getConstraintFlags() & KIT_CONSTRAINT_COLLISION_ENABLED);
  // The anchor and axis in each actor's space: the door's centre is (0.5, 1, 0.05).
  const KitFrame &f0 = hinge->getLocalPose(0), &f1 = hinge->getLocalPose(1);
  EXPECT_EQ(FromKit(f0.origin), Vec(-0.5f, 0, -0.05f));
  EXPECT_EQ(FromKit(f1.origin), Vec(0.5f, 0, -0.05f));
  EXPECT_EQ(FromKit(f0.axis), Vec(0, 1, 0));
  EXPECT_EQ(FromKit(f0.normal), PerpN(Vec(0, 1, 0)));
  EXPECT_FALSE(j.broken());

  // The door turns about the hinge but stays on it.
  door.angVel(Vec(0, 2, 0));
  Frames(30);
  EXPECT_NEAR((Vec(-0.5f, 0, -0.05f) * door.matrix() - Vec(0, 1, 0)).length(), 0, 0.02f);
}

TEST_F(JointTest, WhatCreatesNothing) {
  Actor wall, floor, box, absent;
  wall.create(Box(Vec(0), Vec(1)), 0);
  floor.create(Box(Vec(2), Vec(3)), 0);
  box.create(Box(Vec(4), Vec(5)), 1);
  Joint j;
  j.createFixed(wall, &floor);  // two static actors
  EXPECT_EQ(j.kit(), nullptr);
  EXPECT_TRUE(j.broken());
  j.createFixed(wall);
  EXPECT_EQ(j.kit(), nullptr);
  j.createHinge(box, &absent, Vec(), Vec(1, 0, 0), -1, 1, false);
  EXPECT_EQ(j.kit(), nullptr);
  j.createFixed(absent, &box);
  EXPECT_EQ(j.kit(), nullptr);
  EXPECT_EQ(Physx.physics->getNbJoints(), 0u);
  j.createFixed(wall, &box);  // the second one moves
  EXPECT_NE(j.kit(), nullptr);
  j.createFixed(box);  // replaces the first
  EXPECT_EQ(Physx.physics->getNbJoints(), 1u);
}

TEST_F(JointTest, BreakValuesAndABoxThatHangsOrFalls) {
  Actor box;
  box.create(Box(Vec(-0.5f), Vec(0.5f)), 1);
  Joint j;
  j.createFixed(box);
  j.breakable(-1, 50);
  Flt force, torque;
  j.kit()->getBreakForce(force, torque);
  EXPECT_EQ(force, FLT_MAX);
  EXPECT_EQ(torque, 50);

  // 1 kg: it weighs 9.8 N.
  struct Case {
    Flt force;
    Bool breaks;
  };
  for (const Case c : {Case{5, true}, Case{20, false}}) {
    SCOPED_TRACE(c.force);
    Actor hung;
    hung.create(Box(Vec(9.5f, 4.5f, 0), Vec(10.5f, 5.5f, 1)), 1);
    Joint holding;
    holding.createFixed(hung).breakable(c.force, -1);
    Frames(60);
    EXPECT_EQ(holding.broken(), c.breaks);
    if (c.breaks) EXPECT_LT(hung.pos().y, 1);
    else EXPECT_NEAR(hung.pos().y, 5, 0.01f);
    // A broken joint saves as none and loads as none.
    std::vector<Byte> saved = Saved(holding);
    if (c.breaks) {
      EXPECT_EQ(saved, (std::vector<Byte>{0, 0}));
      Joint again;
      EXPECT_TRUE(Load(again, saved, hung, nullptr));
      EXPECT_EQ(again.kit(), nullptr);
    } else {
      EXPECT_EQ(saved.size(), 2u + 8);
    }
  }
}

TEST_F(JointTest, ASphericalRecordKeepsItsConeBelowPiAndItsTwistAboveZero) {
  Actor ball;
  ball.create(Ball(0.5f, Vec(0, 2, 0)), 1);
  Joint j;
  Record r;
  r.byte(3).frames().byte(0).byte(1).byte(1).byte(1).flt(4).flt(-1).flt(100).flt(200);
  ASSERT_TRUE(Load(j, r.bytes, ball, nullptr));
  ASSERT_NE(j.kit(), nullptr);
  ASSERT_EQ(j.kit()->getConcreteType(), KIT_JOINT_D6);
  auto *d6 = static_cast<KitD6Joint *>(j.kit());
  EXPECT_EQ(d6->getMotion(KIT_D6_X), KIT_D6_LOCKED);
  EXPECT_EQ(d6->getMotion(KIT_D6_SWING1), KIT_D6_LIMITED);
  EXPECT_EQ(d6->getMotion(KIT_D6_SWING2), KIT_D6_LIMITED);
  EXPECT_EQ(d6->getMotion(KIT_D6_TWIST), KIT_D6_LIMITED);
  EXPECT_EQ(d6->getSwingLimit().yAngle, 3.1415622f);
  EXPECT_EQ(d6->getSwingLimit().zAngle, 3.1415622f);
  EXPECT_FLOAT_EQ(d6->getSwingLimit().contactDistance, 0.1f);
  EXPECT_FLOAT_EQ(d6->getSwingLimit().restitution, 0.1f);
  EXPECT_EQ(d6->getTwistLimit().upper, 0);
  EXPECT_EQ(d6->getTwistLimit().lower, 0);
  Flt force, torque;
  j.kit()->getBreakForce(force, torque);
  EXPECT_EQ(force, 100);
  EXPECT_EQ(torque, 200);
}

TEST_F(JointTest, EveryTypesRecordSavesLoadsAndSavesTheSameBytes) {
  Actor a, b;
  a.create(Box(Vec(-0.5f), Vec(0.5f)), 1);
  b.create(Box(Vec(1, -0.5f, -0.5f), Vec(2, 0.5f, 0.5f)), 1);
  struct Case {
    const char *name;
    Record record;
  };
  Record fixed, hinge, free_hinge, spherical, free_ball, slider, distance, spring;
  fixed.byte(1).flt(FLT_MAX).flt(30);
  hinge.byte(2).frames().byte(1).byte(1).byte(1).flt(-0.5f).flt(1.5f).byte(1).byte(1).flt(2).flt(40).flt(1.5f).flt(7).flt(8);
  free_hinge.byte(2).frames().byte(0).byte(0).byte(0).byte(0).byte(0).flt(0).flt(FLT_MAX).flt(1).flt(FLT_MAX).flt(FLT_MAX);
  spherical.byte(3).frames().byte(1).byte(1).byte(1).byte(0).flt(0.75f).flt(0.25f).flt(FLT_MAX).flt(FLT_MAX);
  free_ball.byte(3).frames().byte(0).byte(0).byte(0).byte(0).flt(5).flt(6);
  slider.byte(4).frames().flt(-2).flt(1).byte(1).flt(FLT_MAX).flt(FLT_MAX);
  distance.byte(5).vec(Vec(0.5f, 0, 0)).vec(Vec(-0.5f, 0, 0)).flt(0.1f).flt(2).byte(0).byte(0).flt(9).flt(10);
  spring.byte(5).vec(Vec(0, 0.5f, 0)).vec(Vec(0, 0.5f, 0)).flt(0).flt(1).byte(1).byte(1).flt(100).flt(5).flt(9).flt(10);
  const Case cases[] = {{"fixed", fixed},        {"hinge with a drive", hinge}, {"free hinge", free_hinge},
                        {"spherical", spherical}, {"free ball", free_ball},     {"slider", slider},
                        {"distance", distance},   {"spring", spring}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Joint j;
    ASSERT_TRUE(Load(j, c.record.bytes, a, &b));
    ASSERT_NE(j.kit(), nullptr);
    std::vector<Byte> saved = Saved(j);
    // The fixed joint's placement comes from the actors, so only its break values are stored.
    EXPECT_EQ(saved, c.record.bytes);
    Joint again;
    ASSERT_TRUE(Load(again, saved, a, &b));
    EXPECT_EQ(Saved(again), saved);
  }
}

TEST_F(JointTest, LoadedJointsHoldTheirBodiesAsTheirKindSays) {
  // Each body starts 1 m below its world point, at rest, and falls with gravity for a second.
  const Vec top(0, 5, 0);
  auto frames = [](Record &r, const Vec &local, const Vec &world, const Vec &axis, const Vec &normal) -> Record & {
    return r.vec(local).vec(world).vec(axis).vec(axis).vec(normal).vec(normal);
  };
  Record ball, rope, rail;
  // A ball on a point with a cone of 0.5: it may not swing, and hangs at 1 m.
  frames(ball.byte(3), Vec(0, 1, 0), top, Vec(0, -1, 0), Vec(1, 0, 0)).byte(0).byte(1).byte(0).byte(0).flt(0.5f);
  ball.flt(FLT_MAX).flt(FLT_MAX);
  // A rope of 0.5 to 2 m: it falls until taut at 2 m.
  rope.byte(5).vec(Vec()).vec(top).flt(0.5f).flt(2).byte(0).byte(0).flt(FLT_MAX).flt(FLT_MAX);
  // A rail along x from -1 to 1: gravity cannot move it, a push sideways stops at the end.
  frames(rail.byte(4), Vec(), top - Vec(0, 1, 0), Vec(1, 0, 0), Vec(0, 1, 0)).flt(-1).flt(1).byte(0);
  rail.flt(FLT_MAX).flt(FLT_MAX);
  struct Case {
    const char *name;
    const Record &record;
    Vec push;
    Vec expected;
    Flt tolerance;  // the slider's end lets it back a little, as Bullet's limits do
  };
  for (const Case &c : {Case{"spherical", ball, Vec(), top - Vec(0, 1, 0), 0.03f},
                        Case{"distance", rope, Vec(), top - Vec(0, 2, 0), 0.03f},
                        Case{"slider", rail, Vec(3, 0, 0), top + Vec(0.85f, -1, 0), 0.2f}}) {
    SCOPED_TRACE(c.name);
    Actor body;
    body.create(Ball(0.25f, top - Vec(0, 1, 0)), 1);
    Joint j;
    ASSERT_TRUE(Load(j, c.record.bytes, body, nullptr));
    ASSERT_NE(j.kit(), nullptr);
    body.vel(c.push);
    Frames(60);
    EXPECT_NEAR((body.pos() - c.expected).length(), 0, c.tolerance);
  }
}

TEST_F(JointTest, AD6JointWithAFreeLinearAxisSlidesAlongIt) {
  Actor body;
  body.create(Ball(0.25f, Vec(0, 4, 0)), 1);
  KitFrame world;
  world.origin = {0, 4, 0};
  KitD6Joint *d6 = KitD6JointCreate(*Physx.physics, body.actor, KitFrame(), nullptr, world);
  ASSERT_NE(d6, nullptr);
  d6->setMotion(KIT_D6_X, KIT_D6_FREE);
  body.vel(Vec(2, 0, 0));
  Frames(30);
  // Half a second: 1 m along x, none down.
  EXPECT_NEAR(body.pos().x, 1, 0.02f);
  EXPECT_NEAR(body.pos().y, 4, 0.02f);
  d6->release();
}

TEST_F(JointTest, DamagedRecordsLoadNoJoint) {
  Actor a;
  a.create(Box(Vec(-0.5f), Vec(0.5f)), 1);
  Record version, type, nan_anchor, nan_break, inf_angle, short_record;
  version.bytes[0] = 1;
  version.byte(1).flt(1).flt(1);
  type.byte(6).flt(1).flt(1);
  nan_anchor.byte(4).vec(Vec(NAN, 0, 0)).vec(Vec()).vec(Vec(1, 0, 0)).vec(Vec(1, 0, 0)).vec(Vec(0, 1, 0)).vec(Vec(0, 1, 0));
  nan_anchor.flt(0).flt(1).byte(0).flt(1).flt(1);
  nan_break.byte(1).flt(NAN).flt(1);
  inf_angle.byte(2).frames().byte(0).byte(1).byte(0).flt(INFINITY).flt(1).byte(0).byte(0).flt(0).flt(1).flt(1).flt(1).flt(1);
  short_record.byte(1).flt(1);
  struct Case {
    const char *name;
    const Record &record;
  };
  for (const Case &c : {Case{"version 1", version}, Case{"type 6", type}, Case{"NaN anchor", nan_anchor},
                        Case{"NaN break force", nan_break}, Case{"infinite angle", inf_angle},
                        Case{"short", short_record}}) {
    SCOPED_TRACE(c.name);
    Joint j;
    j.createFixed(a);
    EXPECT_FALSE(Load(j, c.record.bytes, a, nullptr));
    EXPECT_EQ(j.kit(), nullptr);
  }
  EXPECT_EQ(Physx.physics->getNbJoints(), 0u);
  // A sound record without the actors it needs loads as no joint.
  Actor absent;
  Joint j;
  EXPECT_TRUE(Load(j, Record().byte(1).flt(1).flt(1).bytes, absent, nullptr));
  EXPECT_EQ(j.kit(), nullptr);
}

TEST_F(JointTest, AJointOfAnEarlierPhysicsObjectIsAbsent) {
  Actor box;
  box.create(Box(Vec(-0.5f), Vec(0.5f)), 1);
  Joint j;
  j.createFixed(box);
  ASSERT_NE(j.kit(), nullptr);
  Physics.del();  // releases every kit joint
  Physics.create(u"Bin", 1, false);
  EXPECT_EQ(j.kit(), nullptr);
  EXPECT_TRUE(j.broken());
  EXPECT_EQ(Saved(j), (std::vector<Byte>{0, 0}));
  j.breakable(1, 1);
  j.del();  // must not touch the freed kit joint
  EXPECT_EQ(j.joint, nullptr);
  EXPECT_EQ(Physx.physics->getNbJoints(), 0u);
}

// The kit tells the scene's callback which joints broke, with the step's results.
struct BreakEvents : KitSimulationEventCallback {
  void onConstraintBreak(KitConstraintInfo *constraints, UInt count) override {
    for (UInt i = 0; i < count; ++i) broken.push_back(constraints[i]);
  }
  void onWake(KitRigidActor **, UInt) override {}
  void onSleep(KitRigidActor **, UInt) override {}
  void onContact(const KitContactPairHeader &, const KitContactPair *, UInt) override {}
  void onTrigger(KitTriggerPair *, UInt) override {}
  void onAdvance(const KitRigidActor *const *, const KitTransform *, UInt) override {}
  std::vector<KitConstraintInfo> broken;
};

UShort KeepAll(UInt, const KitFilterData &, UInt, const KitFilterData &, UShort &pair_flags) {
  pair_flags = KIT_PAIR_CONTACT_DEFAULT;
  return KIT_FILTER_DEFAULT;
}

TEST_F(JointTest, TheKitReportsABrokenJointAfterTheStep) {
  BreakEvents events;
  KitSceneDesc desc(Physx.physics->getTolerancesScale());
  desc.filterShader = KeepAll;
  desc.cpuDispatcher = &CpuDispatcher;
  desc.simulationEventCallback = &events;
  desc.gravity = {0, -9.8f, 0};
  KitScene *scene = Physx.physics->createScene(desc);
  ASSERT_NE(scene, nullptr);
  KitRigidDynamic *box = Physx.physics->createRigidDynamic(KitTransform());
  box->createShape(KitGeometry::Box(0.5f, 0.5f, 0.5f), *Physics.defaultMaterial.kit(), KIT_SHAPE_SIMULATION);
  Flt density = 1;
  box->updateMassAndInertia(&density, 1);
  scene->addActor(*box);
  KitFixedJoint *joint = KitFixedJointCreate(*Physx.physics, box, KitFrame(), nullptr, KitFrame());
  ASSERT_NE(joint, nullptr);
  joint->userData = &events;
  joint->setBreakForce(5, FLT_MAX);
  ASSERT_TRUE(scene->simulate(kStep));
  scene->checkResults(true);
  // Broken in the step, but only the fetch tells.
  EXPECT_FALSE(joint->getConstraintFlags() & KIT_CONSTRAINT_BROKEN);
  EXPECT_TRUE(events.broken.empty());
  ASSERT_TRUE(scene->fetchResults(true));
  EXPECT_TRUE(joint->getConstraintFlags() & KIT_CONSTRAINT_BROKEN);
  ASSERT_EQ(events.broken.size(), 1u);
  EXPECT_EQ(events.broken[0].joint, joint);
  EXPECT_EQ(events.broken[0].externalReference, &events);
  EXPECT_EQ(events.broken[0].type, UInt(KIT_JOINT_FIXED));
  // Releasing its actor leaves the joint without it.
  KitFixedJoint *other = KitFixedJointCreate(*Physx.physics, box, KitFrame(), nullptr, KitFrame());
  box->release();
  KitRigidActor *a0, *a1;
  other->getActors(a0, a1);
  EXPECT_EQ(a0, nullptr);
  EXPECT_TRUE(other->getConstraintFlags() & KIT_CONSTRAINT_BROKEN);
  other->release();
  joint->release();
  scene->release();
}

// A joint written while a step runs and released before the step's results are fetched (a load
// thread replacing a door while the game steps): the queued write applies to the joint while it
// still exists, and the joint is gone once the step is fetched.
TEST_F(JointTest, AJointWrittenDuringAStepAndReleasedBeforeItsFetchIsGoneAfterIt) {
  KitSceneDesc desc(Physx.physics->getTolerancesScale());
  desc.filterShader = KeepAll;
  desc.cpuDispatcher = &CpuDispatcher;
  KitScene *scene = Physx.physics->createScene(desc);
  ASSERT_NE(scene, nullptr);
  KitRigidDynamic *box = Physx.physics->createRigidDynamic(KitTransform());
  box->createShape(KitGeometry::Box(0.5f, 0.5f, 0.5f), *Physics.defaultMaterial.kit(), KIT_SHAPE_SIMULATION);
  scene->addActor(*box);
  const UInt before = Physx.physics->getNbJoints();
  KitFixedJoint *joint = KitFixedJointCreate(*Physx.physics, box, KitFrame(), nullptr, KitFrame());
  ASSERT_NE(joint, nullptr);
  ASSERT_TRUE(scene->simulate(kStep));
  joint->setBreakForce(5, 7);
  joint->release();
  ASSERT_TRUE(scene->fetchResults(true));
  EXPECT_EQ(Physx.physics->getNbJoints(), before);
  box->release();
  scene->release();
}
}  // namespace
}  // namespace Ko
