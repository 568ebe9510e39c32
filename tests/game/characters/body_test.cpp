// The body: its capsule from the asset, its speed from the factors, its steering and its record.
#include <cmath>
#include <functional>

#include "engine/io/file.h"
#include "engine/physics/phys_body.h"
#include "tests/game/characters/body_fixture.h"
#include "tests/game/script/script_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/path_floor_world.h"

namespace ChrTest {
namespace {
constexpr Flt kDegree = 0.017453292f;

// A physical body of the parts: capsules of that radius and height, or a box.
struct Part {
  Bool capsule;
  Flt r = 0.3f, h = 1.6f;
};
void MakeBody(PhysBody &body, std::initializer_list<Part> parts) {
  body.parts.setNum(Int(parts.size()));
  Int i = 0;
  for (const Part &p : parts) {
    PhysPart &part = body.parts[i++];
    part.type = PHYS_SHAPE;
    part.shape = p.capsule ? Shape(Capsule(p.r, p.h, Vec(0, p.h / 2, 0), Vec(0, 1, 0))) : Shape(Box(Vec(-0.2f), Vec(0.2f)));
  }
}

using BodyCreation = BodyTest;

TEST_F(BodyCreation, TheCapsuleFollowsTheMeshBoxUnlessTheBodyGivesOne) {
  Body &plain = make();
  // Half-height 0.9: 1.8 high; 1.8 x 0.05 is below the least radius.
  EXPECT_NEAR(plain.controller.fullHeight, 1.8f, 1e-5f);
  EXPECT_NEAR(plain.controller.radius, 0.175f, 1e-5f);
  ASSERT_TRUE(plain.controller.actor.is());
  EXPECT_EQ(plain.controller.actor.group(), 1);
  EXPECT_TRUE(plain.controller.actor.trigger());
  EXPECT_EQ(plain.controller.actor.obj(), static_cast<Game::Obj *>(&plain));
  // The actor stands at the root; the capsule's centre is the box's.
  EXPECT_EQ(plain.controller.actor.pos(), Vec());
  EXPECT_NEAR(plain.controller.shapeOffset.y, 0.9f, 1e-5f);
  EXPECT_TRUE(plain.id().valid());
  EXPECT_NE(plain.animSet.idle, nullptr);
  EXPECT_EQ(plain.animSet.pelvis, 0);
  EXPECT_EQ(plain.animSet.neck, -1);

  // A body of one capsule gives its own size, scaled with the asset.
  PhysBody capsule;
  MakeBody(capsule, {{true, 0.3f, 1.6f}});
  Object o;
  ChrAssets::MakeObject(o, &mesh, Matrix(Matrix3(2), Vec(1, 0, 0)));
  o.physBody.set(&capsule);
  Body scaled;
  scaled.create(o);
  EXPECT_NEAR(scaled.controller.radius, 0.6f, 1e-5f);
  EXPECT_NEAR(scaled.controller.fullHeight, 3.2f, 1e-5f);
  EXPECT_NEAR(scaled.controller.shapeOffset.y, 1.6f, 1e-5f);
  o.physBody.clear();
  o.mesh.clear();
}

TEST_F(BodyCreation, AnAssetWithoutAMeshOrWithABodyOtherThanOneCapsuleEndsTheProgram) {
  Body bare;
  EXPECT_EXIT(bare.create(Object()), ::testing::ExitedWithCode(255), "Attempting to create a character without Mesh");
  struct Case {
    const char *what;
    std::initializer_list<Part> parts;
  };
  const Case cases[] = {{"two parts, the first a capsule", {{true}, {false}}}, {"one box", {{false}}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PhysBody body;
    MakeBody(body, c.parts);
    Object o;
    ChrAssets::MakeObject(o, &mesh, Matrix(Vec()));
    o.physBody.set(&body);
    Body b;
    EXPECT_EXIT(b.create(o), ::testing::ExitedWithCode(255), "Character Controller can be created only from PhysBody Capsule");
    o.physBody.clear();
    o.mesh.clear();
  }
}

TEST_F(BodyCreation, TheBodyKeepsFacingTheWayItsAssetFaced) {
  Matrix3 turned;
  turned.setRotateY(1.0f);
  Body &b = make(Matrix(turned, Vec(2, 0, 1)));
  const Vec facing = b.matrix().z;
  b.update();
  Vec after = b.matrix().z;
  after.normalize();
  EXPECT_NEAR(Dot(after, facing), 1, 1e-4f);
  EXPECT_NEAR(b.pos().x, 2, 1e-4f);
}

// Speed and steering ----------------------------------------------------------------------------

using BodySteering = BodyTest;

TEST_F(BodySteering, FactorsHaveAFloorRunningSpeedsUpAndAPausedClockStops) {
  struct Case {
    const char *what;
    std::function<void(Body &)> set;
    Flt speed;
  };
  const Case cases[] = {
      {"as made", [](Body &) {}, 1.4f},
      {"frozen", [](Body &b) { b.frozen = 1; }, 0.42f},
      {"frozen and running", [](Body &b) { b.frozen = b.running = 1; }, 0.42f},
      {"drunk, sneaking and encumbered", [](Body &b) { b.drunkLevel = 1.5f, b.sneaking = 1, b.carrying = true; }, 0.42f},
      {"just drunk", [](Body &b) { b.drunkLevel = 2; }, 0.84f},
      {"not drunk at 1", [](Body &b) { b.drunkLevel = 1; }, 1.4f},
      {"running", [](Body &b) { b.running = 1; }, 2.52f},
      {"running, paused", [](Body &b) { b.running = 1, runClock(0); }, 0},
      {"twice as fast a clock", [](Body &) { runClock(2); }, 2.8f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    runClock();
    Body &b = make();
    c.set(b);
    EXPECT_NEAR(b.moveSpeed(), c.speed, 1e-5f);
  }
}

TEST_F(BodySteering, MovementOnlyFactorsLeaveThePaceOfActions) {
  Body &b = make();
  b.setSpeedFactor(u"trait_speedy", 1.5f, false);
  b.setSpeedFactor(u"hurt", 0.5f, true);
  EXPECT_NEAR(b.speed, 1.05f, 1e-5f);
  EXPECT_NEAR(b.speedProduct(true), 1.5f, 1e-5f);
  EXPECT_NEAR(b.speedProduct(false), 0.75f, 1e-5f);
  // The state factors are movement only, the frozen one paces actions too.
  b.frozen = 1;
  b.running = 1;
  b.moveSpeed();
  EXPECT_NEAR(b.speedProduct(true), 0.3f, 1e-5f);
  b.frozen = 0;
  b.moveSpeed();
  EXPECT_NEAR(b.speedProduct(true), 1.5f, 1e-5f);
  // The state factors are the body's own: the move speed writes them back, and follows a new
  // base speed.
  b.running = 0;
  b.moveSpeed();
  b.setSpeedFactor(u"drunk", 0.1f, true);
  EXPECT_NEAR(b.moveSpeed(), 1.4f * 0.75f, 1e-5f);
  b.baseSpeed = 2;
  EXPECT_NEAR(b.moveSpeed(), 2 * 0.75f, 1e-5f);
}

TEST_F(BodySteering, WalkingBackwardsIsSlowerTheMoreTheBodyRuns) {
  struct Case {
    Flt forward, strafe, runWeight, share;
  };
  const Case cases[] = {
      {-1, 0, 1, 0.75f}, {-1, 0, 0, 1}, {-0.5f, 0, 1, 0.5f}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 0.5f, 1, 0.5f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.forward << " " << c.strafe << " " << c.runWeight);
    Body &b = make();
    b.moveInput = Vec(c.strafe, 0, c.forward);
    b.blend.runWeight = c.runWeight;
    EXPECT_NEAR(b.movementVelocity().length(), c.share * 1.4f, 1e-4f);
  }
}

TEST_F(BodySteering, TheYawRateIsLimitedByHowFarTheHeadingIsOff) {
  struct Case {
    Flt error;  // radians to the left of the heading
    Flt startRate;
    Int calls;
    Flt rate;
    Flt turns = 0;  // whole turns already in the yaw
    Flt within = 1e-4f;  // a yaw of many turns is held less finely
  };
  const Case cases[] = {
      {0.0005f, 2.0f, 1, 0},          // close enough: stops at once
      {0.00099f, 2.0f, 1, 0},         // just within
      {0.00105f, 0, 1, 0.00105f / (3.5f * kFrame)},  // just outside: one frame's worth of the angle
      {-0.00105f, 0, 1, -0.00105f / (3.5f * kFrame)},
      {0.0005f, 2.0f, 1, 0, 20, 0.005f},  // a yaw of many turns faces the same way
      {0.0015f, 0, 1, 0.0015f / (3.5f * kFrame), 20, 0.005f},
      {0.0005f, 2.0f, 1, 0, 300, 0.005f},
      {0.0015f, 0, 1, 0.0015f / (3.5f * kFrame), 300, 0.005f},
      {5 * kDegree, 0, 5, 0.1f},      // up to 5 degrees: 0.1 at most
      {4 * kDegree, 0, 5, 0.1f},
      {25 * kDegree, 0, 20, 1.55f},   // halfway between
      {45 * kDegree, 0, 20, 3.0f},    // from 45 degrees: 3
      {90 * kDegree, 0, 20, 3.0f},
      {-45 * kDegree, 0, 20, -3.0f},
      {45 * kDegree, 0, 1, 22 * kFrame},  // the rate changes by 22 a second at most
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.error);
    Body &b = make();
    b.yawRate = c.startRate;
    b.yaw = c.turns * Pi2;
    // The body faces +z (yaw 0, or whole turns of it); the direction is turned from the yaw as
    // it is held by the error.
    const Dbl at = Dbl(b.yaw) + PiHalfD + c.error;
    const Vec dir(Flt(std::cos(at)), 0, Flt(std::sin(at)));
    for (Int i = 0; i < c.calls; ++i) b.turnTowards(dir);
    EXPECT_NEAR(b.yawRate, c.rate, c.within);
    EXPECT_EQ(b.turnDir, Sign(c.rate));
  }
}

TEST_F(BodySteering, ABodyFacesADirectionOnlyWithinItsTolerance) {
  struct Case {
    Flt toleranceDegrees, error;
    Bool faces;
  };
  const Case cases[] = {
      {30, 0.0005f, true}, {30, -0.4f, true}, {30, 0.6f, false},
      // A tolerance below the angle at which the body stops turning still holds.
      {0.01f, 0, true}, {0.01f, 0.0005f, false}, {0.01f, -0.0005f, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.toleranceDegrees << " " << c.error);
    Body &b = make();
    b.turnTo(Vec(0, 0, 4), c.toleranceDegrees);
    const Vec dir(std::cos(Pi / 2 + c.error), 0, std::sin(Pi / 2 + c.error));
    EXPECT_EQ(b.turnTowards(dir), c.faces);
  }
}

// An L of ground, up from the origin along x = 0 and across to (4, 0, 4): a path between its arms
// turns at the inner corner (one or two waypoints, as the corner's edge is cut).
const Ko::Test::GroundRect LArms[] = {{-0.5f, -1, 0.5f, 4.5f}, {-0.5f, 3.5f, 5, 4.5f}};

TEST_F(BodySteering, APathIsFollowedToItsEndAndAnUnreachablePointStopsTheBody) {
  Ko::Test::PathFloorWorld paths({LArms[0], LArms[1]});
  ASSERT_TRUE(paths.built());
  const Vec target(4, 0, 4);
  for (const Bool pathsStay : {true, false}) {
    SCOPED_TRACE(pathsStay);
    ASSERT_TRUE(paths.lay({LArms[0], LArms[1]}));
    Body &b = make();
    const Vec start = b.controller.actor.pos();
    ASSERT_TRUE(b.moveTo(target));
    EXPECT_EQ(b.moveState, MOVE_FOLLOWING);
    const Int points = b.path.count();
    ASSERT_GE(points, 3);
    ASSERT_LE(points, 4);
    EXPECT_EQ(b.path.last(), start);  // the next waypoint is the last
    EXPECT_NEAR(Dist(b.path[0], target), 0, 1e-4f);
    for (Int i = 1; i < points - 1; ++i) {
      EXPECT_GT(b.path[i].z, 3) << i;
      EXPECT_LT(b.path[i].x, 0.6f) << i;
    }
    EXPECT_FLOAT_EQ(b.facingTolerance, 0.5235988f);
    // Ahead and facing: the start point is passed and the body walks on.
    b.steer();
    EXPECT_EQ(b.path.count(), points - 1);
    EXPECT_EQ(b.forwardDir, 1);
    EXPECT_GT(b.moveInput.z, 0);

    // Each waypoint reached is dropped; past the last the path is searched once more, and a
    // search that finds nothing further (or fails) stops the body in that frame.
    for (Int left = points - 1; left > 1; --left) {
      b.pos(b.path.last());
      b.steer();
      EXPECT_EQ(b.path.count(), left - 1);
      EXPECT_EQ(b.moveState, MOVE_FOLLOWING);
    }
    b.pos(target);
    if (!pathsStay) pathManager.del();
    const Int searches = pathManager.pathSearchCount;
    b.steer();
    EXPECT_EQ(pathManager.pathSearchCount - searches, pathsStay ? 1 : 0);
    EXPECT_EQ(b.moveState, MOVE_IDLE);
    EXPECT_EQ(b.path.count(), 0);
    EXPECT_EQ(b.moveInput, Vec());
  }

  // Off the ground, and without any paths, there is no walk.
  ASSERT_TRUE(paths.lay({LArms[0], LArms[1]}));
  Body &b = make();
  EXPECT_FALSE(b.moveTo(Vec(9, 0, 9)));
  EXPECT_EQ(b.moveState, MOVE_IDLE);
  pathManager.del();
  EXPECT_FALSE(b.moveTo(Vec(0, 0, 1)));
  EXPECT_EQ(b.moveState, MOVE_IDLE);
}

// A long game step (a fast clock on a slow machine) that reaches a waypoint goes on along the
// path with the rest of its length: it ends on the path as far along it as a run of short steps
// would, and the waypoints it passed are done. A step short of the waypoint keeps its velocity.
TEST_F(BodySteering, AFramesStepGoesOnPastTheWaypointAlongThePath) {
  Ko::Test::PathFloorWorld paths({LArms[0], LArms[1]});
  ASSERT_TRUE(paths.built());
  // The body starts 0.5 before the L's corner.
  Memc<Vec> probe;
  ASSERT_TRUE(pathManager.findPath(Vec(), Vec(4, 0, 4), probe));
  ASSERT_GE(probe.count(), 3);
  const Vec corner = probe[1], start = corner - Vec(0, 0, 0.5f);
  // The point that far along the way from the start through the corner and on.
  auto along = [&](Flt distance, Int &passed) {
    Vec from = start;
    passed = 0;
    for (Int i = 1; i < probe.count(); ++i) {
      const Vec to = probe[i];
      const Flt leg = Dist(Vec(from.x, 0, from.z), Vec(to.x, 0, to.z));
      if (leg >= distance) return from + (to - from) * (distance / leg);
      distance -= leg;
      from = to;
      if (i < probe.count() - 1) ++passed;
    }
    return from;
  };
  for (const Flt frame : {kFrame, 0.25f, 0.4f, 1.0f, 3.0f}) {
    SCOPED_TRACE(frame);
    runClock();
    Body &b = make(Matrix(start));
    ASSERT_TRUE(b.moveTo(Vec(4, 0, 4)));
    const Int points = b.path.count();
    ASSERT_EQ(points, probe.count());
    EXPECT_NEAR(Dist(b.path[points - 2], corner), 0, 1e-4f);
    gameClock.frameTime = frame;
    b.moveInput.z = 1;
    b.steer();
    ASSERT_EQ(b.path.count(), points - 1);
    EXPECT_EQ(b.forwardDir, 1);
    const Vec heading = b.movementVelocity();
    EXPECT_NEAR(heading.length(), 1.4f, 1e-4f);
    const Vec v = b.alongPath(heading);
    Int passed = 0;
    const Vec expected = along(1.4f * frame, passed);
    const Vec end = start + v * frame;
    EXPECT_NEAR(Dist(Vec(end.x, 0, end.z), Vec(expected.x, 0, expected.z)), 0, 2e-3f);
    if (1.4f * frame <= 0.5f) {
      EXPECT_EQ(v, heading);
    }
    EXPECT_EQ(b.path.count(), points - 1 - passed);
    EXPECT_NEAR(Dist(b.path[0], Vec(4, 0, 4)), 0, 1e-4f);
  }
}

TEST_F(BodySteering, TurningOnTheSpotStopsOnceTheBodyFacesItsTarget) {
  Body &b = make();
  b.turnTo(Vec(4, 0, 0), 2);
  EXPECT_EQ(b.moveState, MOVE_TURNING);
  Int frames = 0;
  while (b.moveState == MOVE_TURNING && frames < 600) {
    b.steer();
    ++frames;
  }
  EXPECT_EQ(b.moveState, MOVE_IDLE);
  // Facing +x: yaw + pi/2 is 0 within the tolerance.
  EXPECT_LT(Abs(AngleNormalize(b.yaw + Pi / 2)), 2 * kDegree);
  EXPECT_GT(frames, 1);
}

TEST_F(BodySteering, OnlyAFlyingBodyRisesWithVerticalInput) {
  for (Bool flying : {false, true}) {
    SCOPED_TRACE(flying);
    Body &b = make(Matrix(Vec(0, 5, 0)));
    b.controller.flying = flying;
    b.moveInput = Vec(0, 1, 0);
    EXPECT_NEAR(b.movementVelocity().y, flying ? 1.4f : 0, 1e-5f);
    // Through the capsule: the flying one goes up, the walking one does not.
    for (Int i = 0; i < 30; ++i) {
      Physics.stopSimulation();
      Physics.startSimulation(kFrame);
      b.update();
    }
    Physics.stopSimulation();
    if (flying) EXPECT_GT(b.controller.actor.pos().y, 5.3f);
    else EXPECT_LE(b.controller.actor.pos().y, 5.0f);
  }
}

// The record --------------------------------------------------------------------------------------

std::vector<Byte> Saved(ChrBase &b) {
  File f;
  f.writeMem();
  EXPECT_TRUE(b.save(f));
  return Ko::Test::FileBytes(f);
}

using BodyRecord = BodyTest;

TEST_F(BodyRecord, ABodySavedWhileWalkingPlansItsPathAgain) {
  Ko::Test::PathFloorWorld paths({{-1, -1, 7, 5}});
  ASSERT_TRUE(paths.built());
  Body &b = make(Matrix(Vec(1, 0, 2)));
  b.yaw = 0.5f;
  b.blend.runWeight = 0.25f;
  b.customAnimTime = 1.5f;
  b.busy = 1;
  ASSERT_TRUE(b.moveTo(Vec(5, 0, 2)));
  std::vector<Byte> saved = Saved(b);

  ScriptTest::LogCapture log;
  Body back;
  const Int searches = pathManager.pathSearchCount;
  File f(saved.data(), Int(saved.size()));
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(f.pos(), f.size());
  EXPECT_EQ(back.id(), b.id());
  EXPECT_FLOAT_EQ(back.yaw, 0.5f);
  EXPECT_FLOAT_EQ(back.blend.runWeight, 0.25f);
  EXPECT_FLOAT_EQ(back.customAnimTime, 1.5f);
  EXPECT_EQ(back.busy, 1);
  EXPECT_EQ(back.moveState, MOVE_FOLLOWING);
  EXPECT_EQ(back.moveTarget, Vec(5, 0, 2));
  EXPECT_EQ(pathManager.pathSearchCount - searches, 1);
  EXPECT_EQ(back.path.count(), 2);
  EXPECT_EQ(back.controller.actor.obj(), static_cast<Game::Obj *>(&back));
  EXPECT_NEAR(back.controller.actor.pos().x, 1, 1e-4f);
  // The capsule walks in the characters' group again, colliding with what they collide with.
  ASSERT_EQ(b.controller.actor.group(), 1);
  EXPECT_EQ(back.controller.actor.group(), 1);
}

TEST_F(BodyRecord, AnAssetOrMeshNoCacheHasIsLoggedAndLeftOut) {
  Body &b = make();
  std::vector<Byte> saved = Saved(b);
  // The asset's and the mesh's ids come before the variation id and the text "control test".
  const std::string bytes(saved.begin(), saved.end());
  const size_t text = bytes.find("control test");
  ASSERT_NE(text, std::string::npos);
  const size_t ids = text - 1 - 4 - 32;
  for (size_t i = 0; i < 32; ++i) saved[ids + i] = Byte(0x5A + i);

  ScriptTest::LogCapture log;
  Body back;
  File f(saved.data(), Int(saved.size()));
  EXPECT_TRUE(back.load(f));
  EXPECT_FALSE(back.objectAsset.get());
  EXPECT_FALSE(back.mesh.is());
  EXPECT_EQ(log.count("WARRINING: Loading Obj error"), 2);
}

TEST_F(BodyRecord, ACutRecordFailsLogged) {
  Body &b = make();
  std::vector<Byte> saved = Saved(b);
  // Version, id, flag and five floats come before the capsule's record.
  const size_t head = 4 + 16 + 1 + 20;
  {
    ScriptTest::LogCapture log;
    Body back;
    File f(saved.data(), Int(head + 10));
    EXPECT_FALSE(back.load(f));
    EXPECT_EQ(log.count("WARRINING: Loading Obj error"), 1);
  }
  // Cut after the skeleton: what was read of it is not trusted either.
  ScriptTest::LogCapture log;
  Body back;
  File f(saved.data(), Int(saved.size() - 3));
  EXPECT_FALSE(back.load(f));
  EXPECT_GE(log.count("WARRINING: Loading Obj error"), 1);
  EXPECT_EQ(back.moveState, MOVE_IDLE);
}
}  // namespace
}  // namespace ChrTest
