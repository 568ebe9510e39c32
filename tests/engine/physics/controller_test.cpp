// The character controller on static boxes, driven frame by frame at 60 frames a second the way
// the world update drives physics: stop, start, then the object updates.
#include "engine/physics/controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/timer.h"
#include "engine/io/file.h"
#include "tests/support/file_bytes.h"

namespace Ko {
namespace {
using Test::FileBytes;
using namespace Platform;

constexpr Flt kPi = 3.14159265f;
constexpr Flt kFrame = 1.0f / 60;

class ControllerTest : public ::testing::Test {
 protected:
  static ULong ticks;
  static ULong Ticks() { return ticks; }

  void SetUp() override {
    // One tick of the clock is one frame.
    Time.setClock(TimeClock{Ticks, 60});
    Time.create();
    for (Int i = 0; i < 10; ++i) Tick();
    ASSERT_NEAR(Time.step(), kFrame, 1e-6);
    Physics.create(u"Bin", 1, false);
  }
  void TearDown() override {
    Physics.del();
    Time.setClock(SystemClock());
    Time.create();
  }
  static void Tick() {
    ++ticks;
    Time.update();
  }
  // One frame: the last frame's steps end, the next start, the controller moves.
  static void Frame(Controller &c, const Vec &velocity = Vec(), Bool crouch = false, Flt jump = 0) {
    Tick();
    Physics.stopSimulation();
    Physics.startSimulation(kFrame);
    c.update(velocity, crouch, jump);
  }
  // Frames until the controller stands on something; false when it never does.
  static Bool Land(Controller &c, Int frames = 120) {
    for (Int i = 0; i < frames; ++i) {
      Frame(c);
      if (c.onGround && i > 10) return true;
    }
    return false;
  }
  // A static box between the corners, turned about z by the angle.
  static void Block(Actor &a, const Vec &min, const Vec &max, Flt angle = 0) {
    Matrix3 turn;
    turn.setRotateZ(angle);
    a.create(Shape(OBox(Box(min, max), Matrix(turn, Vec()))), 0);
  }
  static std::vector<Byte> Saved(const Controller &c) {
    File f;
    f.writeMem();
    EXPECT_TRUE(c.save(f));
    return FileBytes(f);
  }
};
ULong ControllerTest::ticks = 0;

TEST_F(ControllerTest, CreateKeepsTheCapsuleSound) {
  struct Case {
    Flt radius, height;
    Flt radius_made, height_made;
  };
  // The radius fits the height, with a floor of four skins; the height fits two radii.
  const Case cases[] = {{0.5f, 0.8f, 0.395f, 0.8f}, {0.5f, 0.02f, 0.02f, 0.05f}, {0.4f, 1.8f, 0.4f, 1.8f}};
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << k.radius << " " << k.height);
    Controller c;
    c.create(k.radius, k.height, Vec(0, 5, 0));
    EXPECT_NEAR(c.radius, k.radius_made, 1e-6f);
    EXPECT_NEAR(c.fullHeight, k.height_made, 1e-6f);
    EXPECT_EQ(c.heightCur, c.fullHeight);
    EXPECT_FLOAT_EQ(c.crouchHeight, 0.67f * c.fullHeight);
    EXPECT_EQ(c.stepHeight, c.radius);
    ASSERT_TRUE(c.actor.is());
    EXPECT_EQ(c.actor.group(), 30);
    EXPECT_EQ(c.actor.material(), &Physics.ctrlMoveMaterial);
    EXPECT_EQ(c.actor.body->getLockFlags(), KIT_LOCK_ANGULAR_X | KIT_LOCK_ANGULAR_Y | KIT_LOCK_ANGULAR_Z);
    KitShape *shape = nullptr;
    c.actor.actor->getShapes(&shape, 1);
    EXPECT_NEAR(shape->getGeometry().halfHeight, c.fullHeight / 2 - c.radius, 1e-6f);
  }

  // With an anchor the actor sits there and the capsule keeps its offset; a new height keeps
  // the capsule's bottom.
  Controller c;
  const Vec anchor(1, 0, 0);
  c.create(0.5f, 2, Vec(1, 1, 0), &anchor);
  EXPECT_EQ(c.shapeOffset, Vec(0, 1, 0));
  EXPECT_EQ(c.actor.pos(), anchor);
  c.height(1.2f);
  KitShape *shape = nullptr;
  c.actor.actor->getShapes(&shape, 1);
  EXPECT_FLOAT_EQ(c.heightCur, 1.2f);
  EXPECT_NEAR(shape->getGeometry().halfHeight, 0.1f, 1e-6f);
  EXPECT_NEAR(shape->getLocalPose().p.y, 0.6f, 1e-6f);  // bottom at 0 either way
  c.height(0.3f);  // below two radii
  EXPECT_FLOAT_EQ(c.heightCur, 1.01f);
  Controller none;
  none.height(3);
  EXPECT_EQ(none.heightCur, 0);
}

TEST_F(ControllerTest, GroundHitsLieBetweenTheFeetAndTheStepAndBlocksAbove) {
  Controller c;
  c.create(0.5f, 2, Vec(0, 1, 0));
  Actor other;
  other.create(Box(Vec(5), Vec(6)), 0);
  Physics.groundGroups = 1u << 2;
  struct Case {
    const char *name;
    Flt y;
    Vec normal;
    UInt group;
    Bool ground, blocked;
    Bool steep;  // left for the controller to tell a step from a slope
    Bool dynamic = false;
  };
  // Feet at 0, step 0.5, blocks from 0.49 up.
  const Case cases[] = {
      {"flat at the feet", 0, Vec(0, 1, 0), 0, true, false, false},
      {"flat below the feet", -0.05f, Vec(0, 1, 0), 0, true, false, false},
      {"too far below", -0.07f, Vec(0, 1, 0), 0, false, false, false},
      {"flat above the step", 0.55f, Vec(0, 1, 0), 0, false, true, false},
      {"steep slope", 0.1f, Vec(0.8f, 0.6f, 0), 0, false, false, true},
      {"steep slope of a moving body", 0.1f, Vec(0.8f, 0.6f, 0), 0, false, false, false, true},
      {"steep where obstacles start", 0.495f, Vec(0.8f, 0.6f, 0), 0, false, true, false},
      {"steep ground group", 0.1f, Vec(0.8f, 0.6f, 0), 2, true, false, false},
      {"not a slope group", 0.1f, Vec(0, 1, 0), 30, false, false, false},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    ControllerGroundCallback ground(c);
    ground.minY = -0.06f;
    ground.maxY = 0.5f;
    ground.minBlockY = 0.49f;
    ground.maxBlockDist2 = 1;
    ground.testBlocking = true;
    PhysHit hit;
    hit.collision = true;
    hit.actor = other.actor;
    hit.group = k.group;
    hit.pos = Vec(0.5f, k.y, 0);
    hit.normal = k.normal;
    hit.dynamic = k.dynamic;
    EXPECT_TRUE(ground.hit(hit));
    EXPECT_EQ(ground.found, k.ground);
    EXPECT_EQ(ground.blocked, k.blocked);
    EXPECT_EQ(ground.steep, k.steep);
  }
  // Its own actor and hits without collision are never ground.
  for (Bool own : {true, false}) {
    ControllerGroundCallback ground(c);
    ground.minY = -1;
    ground.maxY = 1;
    PhysHit hit;
    hit.collision = !own;
    hit.actor = own ? other.actor : c.actor.actor;
    hit.normal = Vec(0, 1, 0);
    ground.hit(hit);
    EXPECT_FALSE(ground.found);
  }
}

TEST_F(ControllerTest, AWallKeepsOnlyTheVelocityAlongIt) {
  Actor floor, wall;
  Block(floor, Vec(-10, -1, -10), Vec(10, 0, 10));
  Block(wall, Vec(1, 0, -10), Vec(2, 5, 10));
  Controller c;
  // 2 cm from the wall.
  c.create(0.5f, 1.8f, Vec(0.48f, 0.95f, 0));
  ASSERT_TRUE(Land(c));
  Frame(c, Vec(2, 0, 1));
  EXPECT_NEAR(c.lastVel.x, 0, 1e-3f);
  EXPECT_NEAR(c.lastVel.z, 1, 1e-3f);
  // Away from the wall nothing is taken.
  Frame(c, Vec(-2, 0, 1));
  EXPECT_NEAR(c.lastVel.x, -2, 1e-3f);
  EXPECT_NEAR(c.lastVel.z, 1, 1e-2f);
}

TEST_F(ControllerTest, AJumpJustAfterLosingTheGroundStillStarts) {
  struct Case {
    Int frames;  // in the air before the jump
    Bool jumps;
  };
  for (const Case k : {Case{8, true}, Case{14, false}}) {
    SCOPED_TRACE(k.frames);
    Actor floor;
    Block(floor, Vec(-10, -1, -10), Vec(10, 0, 10));
    Controller c;
    c.create(0.5f, 1.8f, Vec(0, 0.95f, 0));
    ASSERT_TRUE(Land(c));
    floor.del();  // the ledge is gone
    for (Int i = 0; i < k.frames; ++i) Frame(c);
    EXPECT_FALSE(c.onGround);
    Flt falling = c.actor.vel().y;
    // The jump frame is the next one in the air: 0.15 s or 0.25 s.
    Frame(c, Vec(), false, 5);
    EXPECT_NEAR(c.airTime, (k.frames + 1) * kFrame, 1e-4f);
    EXPECT_EQ(c.jumping, k.jumps);
    Physics.stopSimulation();
    if (k.jumps) EXPECT_GT(c.actor.vel().y, falling + 4);
    else EXPECT_LT(c.actor.vel().y, falling);
  }
}

TEST_F(ControllerTest, StandModeOneHoldsAStillCapsuleOnASlopeOnly) {
  struct Case {
    Flt degrees;
    Bool stand;
  };
  for (const Case k : {Case{10, true}, Case{0, false}}) {
    SCOPED_TRACE(k.degrees);
    Actor ramp;
    Block(ramp, Vec(-10, -1, -10), Vec(10, 0, 10), k.degrees * kPi / 180);
    Controller c;
    c.create(0.5f, 1.8f, Vec(0, 1.2f, 0));
    ASSERT_TRUE(Land(c));
    Frame(c);
    EXPECT_NEAR(c.groundHitNormal.y, std::cos(k.degrees * kPi / 180), 1e-3f);
    Physics.stopSimulation();  // the material applies with the step's results
    EXPECT_EQ(c.actor.material(), k.stand ? &Physics.ctrlStandMaterial : &Physics.ctrlMoveMaterial);
    // Walking, it moves in the move material.
    Frame(c, Vec(1, 0, 0));
    Physics.stopSimulation();
    EXPECT_EQ(c.actor.material(), &Physics.ctrlMoveMaterial);
  }
}

// A capsule standing still keeps the ground it found, and falls once that ground is taken
// away: on flat ground, and on a slope where standing turns its gravity off (stand mode 2).
TEST_F(ControllerTest, AStillCapsuleKeepsItsGroundUntilTheGroundGoes) {
  struct Case {
    Byte mode;
    Flt degrees;
  };
  for (const Case k : {Case{1, 0}, Case{2, 10}}) {
    SCOPED_TRACE(k.degrees);
    Physics.del();
    Physics.create(u"Bin", k.mode, false);
    Actor floor;
    Block(floor, Vec(-10, -1, -10), Vec(10, 0, 10), k.degrees * kPi / 180);
    Controller c;
    c.create(0.5f, 1.8f, Vec(0, 1.2f, 0));
    ASSERT_TRUE(Land(c));
    for (Int i = 0; i < 30; ++i) Frame(c);
    Physics.stopSimulation();
    const Vec stood = c.actor.pos();
    EXPECT_TRUE(c.onGround);
    floor.del();
    Int frames = 0;
    while (c.onGround && frames < 30) Frame(c), ++frames;
    EXPECT_FALSE(c.onGround);
    for (Int i = 0; i < 30; ++i) Frame(c);
    Physics.stopSimulation();
    EXPECT_LT(c.actor.pos().y, stood.y - 0.5f);
    // A walk from where it fell sweeps again and finds nothing below.
    Frame(c, Vec(1, 0, 0));
    EXPECT_FALSE(c.onGround);
  }
}

TEST_F(ControllerTest, TheRecordReloadsACrouchedController) {
  Actor floor;
  Block(floor, Vec(-10, -1, -10), Vec(10, 0, 10));
  Controller c;
  c.create(0.4f, 1.8f, Vec(2, 0.95f, 1));
  ASSERT_TRUE(Land(c));
  Frame(c, Vec(), true);
  ASSERT_TRUE(c.crouched);
  EXPECT_FLOAT_EQ(c.heightCur, c.crouchHeight);
  Physics.stopSimulation();
  c.actor.group(1);  // an owner's group, as a character's capsule walks in
  std::vector<Byte> saved = Saved(c);
  ASSERT_EQ(saved.size(), 1u + 89 + 81);
  EXPECT_EQ(saved[0], 0);     // version
  EXPECT_EQ(saved[1] & 1, 1);  // crouched
  Flt radius;
  std::memcpy(&radius, &saved[2], 4);
  EXPECT_EQ(radius, 0.4f);

  Controller d;
  File f(saved.data(), Int(saved.size()));
  ASSERT_TRUE(d.load(f));
  EXPECT_TRUE(d.crouched);
  EXPECT_EQ(d.heightCur, c.heightCur);
  EXPECT_EQ(d.radius, 0.4f);
  EXPECT_EQ(d.actor.group(), 1);
  EXPECT_EQ(d.actor.material(), &Physics.ctrlMoveMaterial);
  KitShape *shape = nullptr;
  d.actor.actor->getShapes(&shape, 1);
  EXPECT_NEAR(shape->getGeometry().halfHeight, d.crouchHeight / 2 - 0.4f, 1e-6f);
  EXPECT_NEAR(FromKit(d.actor.actor->getGlobalPose().p).x, 2, 1e-3f);
  EXPECT_EQ(Saved(d), saved);
  // It stands up again where there is room.
  Frame(d);
  Frame(d);
  EXPECT_FALSE(d.crouched);
  EXPECT_EQ(d.heightCur, d.fullHeight);
}

TEST_F(ControllerTest, AFlyingCapsuleMovesFreelyAndFallsAgainOnceItWalks) {
  Actor floor;
  Block(floor, Vec(-10, -1, -10), Vec(10, 0, 10));
  Controller c;
  c.create(0.4f, 1.8f, Vec(0, 0.95f, 0));
  ASSERT_TRUE(Land(c));
  c.flying = true;
  // Up and hovering: the velocity asked for is the velocity it has, without gravity.
  for (Int i = 0; i < 60; ++i) Frame(c, Vec(0, 1, 0));
  Physics.stopSimulation();
  const Flt risen = c.actor.pos().y;
  EXPECT_GT(risen, 1.5f);
  EXPECT_FALSE(c.onGround);
  for (Int i = 0; i < 30; ++i) Frame(c);
  Physics.stopSimulation();
  EXPECT_NEAR(c.actor.pos().y, risen, 0.02f);
  EXPECT_FALSE(c.actor.gravity());
  // The flag is part of the record.
  std::vector<Byte> saved = Saved(c);
  EXPECT_EQ(saved[1] & 8, 8);
  Controller d;
  File f(saved.data(), Int(saved.size()));
  ASSERT_TRUE(d.load(f));
  EXPECT_TRUE(d.flying);
  // Walking again, it comes down.
  c.flying = false;
  for (Int i = 0; i < 30; ++i) Frame(c);
  Physics.stopSimulation();
  EXPECT_TRUE(c.actor.gravity());
  EXPECT_LT(c.actor.pos().y, risen - 0.5f);
}

TEST_F(ControllerTest, ABadRecordLeavesNoController) {
  Controller c;
  c.create(0.4f, 1.8f, Vec(0, 3, 0));
  std::vector<Byte> saved = Saved(c);
  auto with = [&](Int offset, Flt value) {
    std::vector<Byte> bytes = saved;
    std::memcpy(&bytes[size_t(offset)], &value, 4);
    return bytes;
  };
  std::vector<Byte> version = saved;
  version[0] = 1;
  struct Case {
    const char *name;
    std::vector<Byte> bytes;
  };
  const Case cases[] = {
      {"version 1", version},
      {"short", {saved.begin(), saved.begin() + 60}},
      {"no actor state", {saved.begin(), saved.begin() + 90}},
      {"radius 0", with(2, 0)},
      {"radius NaN", with(2, NAN)},
      {"height infinite", with(6, INFINITY)},
      {"height below two radii", with(6, 0.5f)},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Controller d;
    d.create(1, 3, Vec(5, 5, 5));
    File f(k.bytes.data(), Int(k.bytes.size()));
    EXPECT_FALSE(d.load(f));
    EXPECT_FALSE(d.actor.is());
    EXPECT_EQ(d.radius, 0);
    EXPECT_EQ(d.heightCur, 0);
    d.update(Vec(1, 0, 0));  // nothing to move
  }
}

// Walking at 2 m/s toward something that starts 1 m ahead: a step lower than the step height is
// walked up, a higher one stops the capsule, and so do slopes steeper than ground may be; a
// walkable slope is climbed. Where it stops, it keeps the ground and does not ride up.
TEST_F(ControllerTest, StepsBelowTheStepHeightAreWalkedUpAndSteepSlopesStopTheWalk) {
  struct Case {
    const char *name;
    Flt step, degrees;  // a step's height, or a slope's angle
    Flt min_feet, max_feet, max_x;  // where the walk ends
  };
  const Case cases[] = {
      {"0.3 m step", 0.3f, 0, 0.28f, 0.32f, 1e9f},
      {"0.5 m step", 0.5f, 0, -0.02f, 0.02f, 0.7f},
      {"50 degree slope", 0, 50, -0.02f, 0.02f, 0.9f},
      {"60 degree slope", 0, 60, -0.02f, 0.02f, 0.9f},
      {"30 degree slope", 0, 30, 0.8f, 1e9f, 1e9f},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Actor floor, ahead;
    Block(floor, Vec(-10, -1, -10), Vec(10, 0, 10));
    Matrix3 turn;
    turn.setRotateZ(k.degrees * kPi / 180);
    // A slope is a box turned about its top edge at x = 1.
    ahead.create(Shape(OBox(Box(Vec(0, k.step - 5, -10), Vec(20, k.step, 10)), Matrix(turn, Vec(1, 0, 0)))), 0);
    Controller c;
    c.create(0.4f, 1.8f, Vec(0, 0.95f, 0));
    ASSERT_EQ(c.stepHeight, 0.4f);
    ASSERT_TRUE(Land(c));
    Int ground = 0;
    Flt low = 1e9f, high = -1e9f;
    for (Int i = 0; i < 180; ++i) {
      Frame(c, Vec(2, 0, 0));
      ground += c.onGround;
      if (i >= 120) {
        low = std::min(low, c.actor.pos().y);
        high = std::max(high, c.actor.pos().y);
      }
    }
    const Flt feet = c.actor.pos().y - 0.9f;
    EXPECT_EQ(ground, 180);
    EXPECT_GE(feet, k.min_feet);
    EXPECT_LE(feet, k.max_feet);
    EXPECT_LE(c.actor.pos().x, k.max_x);
    if (k.max_x < 1e9f) {
      EXPECT_LT(high - low, 5e-3f);  // standing, not hopping
    }
  }
}
}  // namespace
}  // namespace Ko
