/*
 * Drives the global Physics object through create, frames and del, and compares its counters,
 * clocks and group tables with the kit scene beneath it. A frame is startSimulation, any number of
 * step() calls and stopSimulation; the scene's timestamp shows how many steps really ran. The
 * first half of the tests checks this planning, including calls from other threads and calls with
 * no world; the later ones put bodies in the scene, run many frames and check where they rest and
 * what the contact callback receives. All of them work on the same globals, so the fixture builds
 * a world for each of its tests and puts changed settings back afterwards.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/app/display_link.h"
#include "engine/app/services.h"
#include "engine/core/cpu.h"
#include "engine/core/memory.h"
#include "engine/math/orient.h"

namespace Ko {
namespace {
using namespace Platform;

// One step at 60 steps a second, the rate a new world has. Frame times below are often written as
// multiples of it, so that the planned number of steps can be read off.
constexpr Flt kStep = 1.0f / 60;

// Bodies are made straight in the kit, so a test depends on Physics only for the world, the
// default material and the running of frames.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Physics.create(u"Bin", 1, false); }
  void TearDown() override {
    // Single tests change these settings. TearDown runs even when an ASSERT has ended the test
    // early, so the next test never starts with whole frames, a callback or a display rate it did
    // not ask for.
    Physics.wholeFrames = false;
    Physics.contactCallback(nullptr);
    DisplayServices.refreshRate = 0;
    Physics.del();
    // Leftover time counts towards the next frame's steps, so a remainder from one test could
    // shift the step count of another.
    Physics.accumulator = 0;
  }
  // Tests use the difference of two readings, so steps run earlier in the same world do not
  // matter.
  static UInt Steps() { return Physx.scene->getTimestamp(); }

  // A kit actor with one shape in the default material, in the scene.
  static KitRigidActor *Add(KitRigidActor *actor, const KitGeometry &geometry, UInt group, Flt density) {
    KitShape *shape = actor->createShape(geometry, *Physics.defaultMaterial.kit(),
                                         KIT_SHAPE_SIMULATION | KIT_SHAPE_SCENE_QUERY | KIT_SHAPE_VISUALIZATION);
    KitFilterData data;
    // word0 carries the collision group. The tests of ignore, reportContact and ActorInfo::group
    // expect to meet the number put here.
    data.word0 = group;
    shape->setSimulationFilterData(data);
    // Mass is worked out from the attached shape's volume and the density, so this has to follow
    // createShape. A static actor has no mass and its density argument goes unused.
    if (actor->getType() == KIT_RIGID_DYNAMIC)
      static_cast<KitRigidDynamic *>(actor)->updateMassAndInertia(&density, 1);
    Physx.scene->addActor(*actor);
    return actor;
  }
  // A 1 m box of density 1 in the default material.
  static KitRigidDynamic *Box(const Vec &pos) {
    KitRigidDynamic *box = Physx.physics->createRigidDynamic(ToKit(Matrix(pos)));
    Add(box, KitGeometry::Box(0.5f, 0.5f, 0.5f), 0, 1);
    return box;
  }
  // The density is 1, so the mass equals the volume: about 0.524 for a radius of 0.5.
  static KitRigidDynamic *Ball(const Vec &pos, Flt radius, UInt group) {
    KitRigidDynamic *ball = Physx.physics->createRigidDynamic(ToKit(Matrix(pos)));
    Add(ball, KitGeometry::Sphere(radius), group, 1);
    return ball;
  }
  // The plane y = 0, solid below: the kit's plane faces +x, turned to face +y.
  static KitRigidStatic *Ground(UInt group) {
    KitTransform pose;
    // z and w are the sine and cosine of 45 degrees, half the angle. That is a turn of 90 degrees
    // about z, which takes the normal (1, 0, 0) to (0, 1, 0).
    pose.q = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
    KitRigidStatic *ground = Physx.physics->createRigidStatic(pose);
    Add(ground, KitGeometry::Plane(), group, 0);
    return ground;
  }
  // Finishes the frame before and starts the next, so the new frame is still open on return. Call
  // stopSimulation before reading poses or velocities, or the last steps may be missing from them.
  static void Frame(Flt seconds) {
    Physics.stopSimulation();
    Physics.startSimulation(seconds);
  }
};

// What one startSimulation should plan from an empty accumulator: frameTime is the planned steps
// times stepTime, accumulator the time left for later frames.
struct PlanCase {
  Flt frame;
  Int planned;  // steps of the frame
  Flt stepTime, frameTime, accumulator;
};

TEST_F(PhysicsTest, StartPlansWholeStepsAndCompressesLongBacklogs) {
  // 2.5 steps of time give 2 steps and keep half a one. 0.5 s would take 30 steps, so it is
  // compressed to 16 longer ones of 0.03125 s that use up all the time. Half a step of time runs
  // nothing and is kept whole.
  const PlanCase cases[] = {
      {2.5f * kStep, 2, kStep, 2 * kStep, 0.5f * kStep},
      {0.5f, 16, 0.5f / 16, 0.5f, 0},
      {0.5f * kStep, 0, 0, 0, 0.5f * kStep},
  };
  for (const PlanCase &c : cases) {
    SCOPED_TRACE(c.frame);
    // The first case leaves half a step behind, which would otherwise lengthen the second case's
    // frame.
    Physics.accumulator = 0;
    UInt before = Steps();
    Physics.startSimulation(c.frame);
    EXPECT_TRUE(Physics.simulating);
    EXPECT_EQ(Physics.stepping, c.planned > 0);
    // The first step is already started when startSimulation returns, so pendingSteps counts the
    // ones after it: 1 for a plan of 2, 15 for a plan of 16.
    EXPECT_EQ(Physics.pendingSteps, c.planned > 0 ? c.planned - 1 : 0);
    EXPECT_NEAR(Physics.stepTime, c.stepTime, 1e-7f);
    EXPECT_NEAR(Physics.frameTime, c.frameTime, 1e-6f);
    EXPECT_NEAR(Physics.accumulator, c.accumulator, 1e-7f);

    // Nobody called step(), so the stop itself has to run the steps still pending before the
    // timestamp can agree with the plan.
    Physics.stopSimulation();
    EXPECT_FALSE(Physics.simulating);
    EXPECT_EQ(Steps() - before, UInt(c.planned));
    EXPECT_EQ(Physics.updated, c.planned > 0);
    EXPECT_NEAR(Physics.updatedTime, c.frameTime, 1e-6f);
    EXPECT_NEAR(Physics.curStepTime, c.frameTime, 1e-6f);
    EXPECT_EQ(Physics.pendingSteps, 0);
  }
}

TEST_F(PhysicsTest, ExactlyTheThresholdStartsNothing) {
  // A frame with one step comes first, so that updated is true and updatedTime is not 0. The empty
  // frame below has to bring both back.
  Physics.startSimulation(kStep);
  Physics.stopSimulation();
  ASSERT_TRUE(Physics.updated);
  Physics.accumulator = 0;
  UInt before = Steps();
  // A power of two is exact in a float, so the comparison sits right on the value. The frame
  // counts as simulating although no step was started, and the time is kept.
  Physics.startSimulation(1.0f / 32768);
  EXPECT_TRUE(Physics.simulating);
  EXPECT_FALSE(Physics.stepping);
  EXPECT_FLOAT_EQ(Physics.accumulator, 1.0f / 32768);
  Physics.stopSimulation();
  EXPECT_FALSE(Physics.updated);
  EXPECT_EQ(Physics.updatedTime, 0);
  EXPECT_EQ(Steps(), before);
}

// Time too short for a step is not lost: 0.75 of a step runs nothing, then 0.75 + 0.75 = 1.5 runs
// one step and keeps 0.5. updatedTimePrev is 0 at the end because the frame before ran no step.
TEST_F(PhysicsTest, LeftoversAddUpAcrossFrames) {
  Physics.startSimulation(0.75f * kStep);
  Physics.stopSimulation();
  EXPECT_FALSE(Physics.updated);
  Physics.startSimulation(0.75f * kStep);
  EXPECT_EQ(Physics.pendingSteps, 0);
  EXPECT_TRUE(Physics.stepping);
  EXPECT_NEAR(Physics.accumulator, 0.5f * kStep, 1e-7f);
  Physics.stopSimulation();
  EXPECT_TRUE(Physics.updated);
  EXPECT_NEAR(Physics.updatedTime, kStep, 1e-7f);
  EXPECT_NEAR(Physics.updatedTimePrev, 0, 1e-7f);
}

// Negative, NaN and infinite times count as no time. A NaN that reached the accumulator would stay
// there, since every sum with it is NaN again. The frame still opens, so starts and stops remain
// paired.
TEST_F(PhysicsTest, BadFrameTimesAddNothing) {
  for (Flt bad : {-1.0f, NAN, INFINITY}) {
    Physics.startSimulation(bad);
    EXPECT_TRUE(Physics.simulating);
    EXPECT_EQ(Physics.accumulator, 0);
    Physics.stopSimulation();
  }
}

// The ten steps of time offered by the second start are dropped: they reach neither the open
// frame's plan nor the accumulator.
TEST_F(PhysicsTest, SecondStartBeforeStopChangesNothing) {
  Physics.startSimulation(2.5f * kStep);
  Flt accumulator = Physics.accumulator;
  Int pending = Physics.pendingSteps;
  Physics.startSimulation(10 * kStep);
  EXPECT_EQ(Physics.accumulator, accumulator);
  EXPECT_EQ(Physics.pendingSteps, pending);
  EXPECT_NEAR(Physics.frameTime, 2 * kStep, 1e-7f);
  Physics.stopSimulation();
}

TEST_F(PhysicsTest, StepStartsOnePendingStepAtATime) {
  Physics.startSimulation(kStep);
  Physics.stopSimulation();  // updatedTime = 1 step
  // The extra tenth keeps the division clear of the edge between two and three steps. One step
  // starts at once, which leaves two pending.
  Physics.startSimulation(3 * kStep + 0.1f * kStep);
  ASSERT_EQ(Physics.pendingSteps, 2);
  UInt before = Steps();
  // The steps run on a worker: each step() fetches one that is done and starts the next.
  Physx.scene->checkResults(true);
  Physics.step();
  EXPECT_EQ(Physics.pendingSteps, 1);
  EXPECT_EQ(Steps() - before, 1u);
  // After a step the helpers' time is the frame before the last.
  EXPECT_NEAR(Physics.curStepTime, Physics.updatedTimePrev, 1e-7f);
  Physx.scene->checkResults(true);
  Physics.step();
  Physx.scene->checkResults(true);
  Physics.step();  // nothing left to start
  EXPECT_EQ(Physics.pendingSteps, 0);
  // The third step is done on the worker but not counted yet: with none pending, step() returns
  // without fetching it and leaves that to the stop.
  EXPECT_EQ(Steps() - before, 2u);
  Physics.stopSimulation();
  EXPECT_EQ(Steps() - before, 3u);
  EXPECT_NEAR(Physics.updatedTime, 3 * kStep, 1e-6f);
  EXPECT_NEAR(Physics.updatedTimePrev, kStep, 1e-7f);
}

// Whole frames: nothing runs beside the frame. A write between the start and the stop meets every
// step of the frame, reads see the world as the last stop left it, and the steps all run at the
// stop, however long the machine takes over the frame.
TEST_F(PhysicsTest, WholeFramesRunEveryStepAtTheStop) {
  Physics.wholeFrames = true;
  // Without gravity the velocity set below is the only thing that moves the ball.
  Physx.scene->setGravity(ToKit(Vec()));
  KitRigidDynamic *ball = Ball(Vec(0, 5, 0), 0.5f, 0);
  Frame(kStep);
  Physics.stopSimulation();
  Physics.startSimulation(3 * kStep + 0.1f * kStep);
  // All three are pending here; outside this mode the count would be 2, with the first step
  // already running.
  EXPECT_EQ(Physics.pendingSteps, 3);
  const UInt before = Steps();
  ball->setLinearVelocity(ToKit(Vec(6, 0, 0)));
  // Gives a worker ample time to finish a step if one had been started, so that the checks below
  // do not pass just by being quick.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (Int i = 0; i < 3; ++i) Physics.step();
  EXPECT_EQ(Steps(), before);
  EXPECT_NEAR(ball->getGlobalPose().p.x, 0, 1e-6f);
  Physics.stopSimulation();
  EXPECT_EQ(Steps() - before, 3u);
  EXPECT_TRUE(Physics.updated);
  EXPECT_NEAR(Physics.updatedTime, 3 * kStep, 1e-6f);
  // The velocity set after the start carried the body through all three steps.
  EXPECT_NEAR(ball->getGlobalPose().p.x, 6 * 3 * kStep, 1e-4f);
}

// Frames planned and finished on one thread (the world's update, as while a game loads) while
// the frame loop steps on another: every planned step runs exactly once.
TEST_F(PhysicsTest, StepsFromAnotherThreadNeitherLoseNorRepeatAStep) {
  constexpr Int kFrames = 300;
  std::atomic<Bool> done{false};
  const UInt before = Steps();
  std::thread world([&] {
    for (Int i = 0; i < kFrames; ++i) {
      Physics.startSimulation(3 * kStep);
      // Offers the other thread a chance to call step() while the frame is open, which is the
      // overlap under test.
      std::this_thread::yield();
      Physics.stopSimulation();
    }
    done = true;
  });
  Int stepped = 0;
  while (!done) {
    Physics.step();
    ++stepped;
  }
  world.join();
  // With no call from this thread at all, the count below would say nothing about two threads.
  EXPECT_GT(stepped, 0);
  EXPECT_EQ(Physics.pendingSteps, 0);
  // 300 frames of 3 steps make 900. A lost step would give less, and one started by both threads
  // more.
  EXPECT_EQ(Steps() - before, UInt(3 * kFrames));
}

TEST_F(PhysicsTest, StepWithoutPendingStepsTakesNoLock) {
  std::atomic<Bool> holding{false}, release{false};
  std::thread holder([&] {
    // The write lock is held throughout the check, so a step() or an idle stopSimulation that
    // asked for it would block and done would stay false.
    Physics.lock.enterWrite();
    holding = true;
    while (!release) std::this_thread::yield();
    Physics.lock.leaveWrite();
  });
  while (!holding) std::this_thread::yield();
  std::atomic<Bool> done{false};
  std::thread caller([&] {
    Physics.step();
    Physics.stopSimulation();  // not started: nothing to do
    done = true;
  });
  // The wait has a limit, so a blocked caller makes the test fail after five seconds instead of
  // hanging the run.
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
  // Read before the lock is given back, because a blocked caller would finish right after that and
  // hide the failure.
  Bool finished = done;
  // The holder has to let go before the joins, or a blocked caller could never be joined.
  release = true;
  caller.join();
  holder.join();
  EXPECT_TRUE(finished);
}

// Calls step and del through the function pointers in PhysicsServices and expects the same effect
// as on Physics itself. Of three planned steps one is started and two are pending, so a single
// step() leaves one.
TEST_F(PhysicsTest, FrameHooksDriveAndReleasePhysics) {
  ASSERT_NE(PhysicsServices.step, nullptr);
  ASSERT_NE(PhysicsServices.del, nullptr);
  Physics.startSimulation(3 * kStep);
  UInt before = Steps();
  Physx.scene->checkResults(true);
  PhysicsServices.step();
  EXPECT_EQ(Steps() - before, 1u);
  EXPECT_EQ(Physics.pendingSteps, 1);
  PhysicsServices.del();  // finishes the running frame first
  EXPECT_FALSE(Physics.created());
  EXPECT_FALSE(Physics.simulating);
  EXPECT_TRUE(Physics.updated);
}

TEST_F(PhysicsTest, CollisionGroupsTables) {
  for (Int g = 0; g < 32; ++g) EXPECT_EQ(Physics.collisionGroups(g), 0xFFFFFFFFu);
  // A pair with either group outside 0 to 31 is dropped whole. All 32 masks are checked again, so
  // a write to a wrong entry would show too.
  Physics.ignore(3, 40).ignore(-1, 3).ignore(40, 40);
  for (Int g = 0; g < 32; ++g) EXPECT_EQ(Physics.collisionGroups(g), 0xFFFFFFFFu);
  // A group out of range gets an empty mask and so collides with nothing.
  EXPECT_EQ(Physics.collisionGroups(32), 0u);
  EXPECT_EQ(Physics.collisionGroups(-1), 0u);

  // The table is symmetric: ignoring (3, 5) clears bit 5 in mask 3 and bit 3 in mask 5. Passing
  // false sets both bits again, with the groups in either order.
  Physics.ignore(3, 5);
  EXPECT_EQ(Physics.collisionGroups(3), ~(1u << 5));
  EXPECT_EQ(Physics.collisionGroups(5), ~(1u << 3));
  Physics.ignore(10, 10);
  EXPECT_EQ(Physics.collisionGroups(10), ~(1u << 10));
  Physics.ignore(5, 3, false);
  EXPECT_EQ(Physics.collisionGroups(3), 0xFFFFFFFFu);
  EXPECT_EQ(Physics.collisionGroups(5), 0xFFFFFFFFu);

  // With a third argument reportContact sets a pair, with two it asks for one. The pair set as
  // (14, 1) answers in both orders, while the one with group 32 is not stored.
  Physics.reportContact(14, 1, true).reportContact(14, 32, true);
  EXPECT_TRUE(Physics.reportContact(1, 14));
  EXPECT_TRUE(Physics.reportContact(14, 1));
  EXPECT_FALSE(Physics.reportContact(14, 32));
  EXPECT_FALSE(Physics.reportContact(14, 2));
}

// Stands outside the fixture, which would create a world. Settings made without one are ignored,
// not kept for a later create.
TEST(PhysicsUncreatedTest, CallsBeforeCreateChangeNothing) {
  ASSERT_FALSE(Physics.created());
  UInt mask = Physics.collisionMask[3];
  Int precision = Physics.precision(), frequency = Physics.frequency;
  Physics.ignore(3, 5).reportContact(1, 2, true).precision(30);
  EXPECT_EQ(Physics.collisionMask[3], mask);
  EXPECT_FALSE(Physics.reportContact(1, 2));
  EXPECT_EQ(Physics.precision(), precision);
  EXPECT_EQ(Physics.frequency, frequency);
  // The second offered here must not reach the accumulator, or it would wait there as a backlog
  // for the next world.
  Physics.startSimulation(1);
  EXPECT_FALSE(Physics.simulating);
  Physics.step();
  Physics.stopSimulation();
  EXPECT_EQ(Physics.accumulator, 0);
}

TEST_F(PhysicsTest, PrecisionZeroFollowsTheDisplay) {
  EXPECT_EQ(Physics.precision(), 60);
  Physics.precision(30);
  EXPECT_EQ(Physics.frequency, 30);
  EXPECT_FLOAT_EQ(Physics.stepLength(), 1.0f / 30);
  // Zero and negative values choose the same automatic rate: precision reads back as 0, while
  // frequency holds the rate in use, either the display's or 60 when that is unknown.
  for (Int value : {0, -5}) {
    DisplayServices.refreshRate = 0;
    Physics.precision(value);
    EXPECT_EQ(Physics.precision(), 0);
    EXPECT_EQ(Physics.frequency, 60);
    DisplayServices.refreshRate = 75;
    Physics.precision(value);
    EXPECT_EQ(Physics.frequency, 75);
    EXPECT_FLOAT_EQ(Physics.stepLength(), 1.0f / 75);
    // The display's read reaches an automatic step rate.
    DisplayServices.refreshRate = 50;
    ASSERT_NE(DisplayServices.refreshRateRead, nullptr);
    DisplayServices.refreshRateRead();
    EXPECT_EQ(Physics.frequency, 50);
    DisplayServices.refreshRate = 0;  // unknown
    Physics.precision(value);
    EXPECT_EQ(Physics.frequency, 60);
  }
}

TEST_F(PhysicsTest, CreateSetsTheDefaultsAndASecondCreateTouchesNothing) {
  EXPECT_EQ(Physics.ctrlStandMode, 1);
  EXPECT_EQ(Physics.groundGroups, 0u);
  // Group 30 is kept apart: slopeGroups has every bit but that one, pushGroups has that one alone.
  EXPECT_EQ(Physics.slopeGroups, ~(1u << 30));
  EXPECT_EQ(Physics.pushGroups, 1u << 30);
  EXPECT_FLOAT_EQ(Physics.minGroundNormalY, 0.65f);
  EXPECT_FLOAT_EQ(Physics.skin, 0.005f);
  EXPECT_FLOAT_EQ(Physics.gravity.y, -9.8f);
  EXPECT_FLOAT_EQ(Physx.scene->getGravity().y, -9.8f);
  // One worker fewer than there are cores, and none on a single core: 8 cores give 7.
  EXPECT_EQ(CpuDispatcher.getWorkerCount(), UInt(std::max(CPU.cores() - 1, 0)));
  EXPECT_EQ(Physx.ignoreIds.next, 1u);  // id 0 is taken: it means none

  // These differ from the defaults, so a second create that reset anything would show. Its other
  // path, stand mode and flag must be ignored as well.
  Physics.groundGroups |= 4;
  Physics.ignore(1, 2);
  KitScene *scene = Physx.scene;
  Physics.create(u"Elsewhere", 0, true);
  EXPECT_EQ(Physx.scene, scene);
  EXPECT_EQ(Physics.ctrlStandMode, 1);
  EXPECT_EQ(Physics.groundGroups, 4u);
  EXPECT_EQ(Physics.collisionGroups(1), ~(1u << 2));
}

TEST_F(PhysicsTest, DelReleasesEverythingAndCreateWorksAgain) {
  KitRigidDynamic *ball = Ball(Vec(0, 5, 0), 0.5f, 0);
  ASSERT_NE(ball, nullptr);
  // Two and a half steps: half a step is left when the world goes.
  Physics.startSimulation(2.5f * kStep);
  Physics.del();
  EXPECT_FALSE(Physics.created());
  EXPECT_EQ(Physics.accumulator, 0);
  EXPECT_EQ(Physx.physics, nullptr);
  // The kit takes one foundation at a time, so one left behind here would make the create below
  // fail.
  EXPECT_EQ(KitGetFoundation(), nullptr);
  EXPECT_EQ(Physics.defaultMaterial.kit(), nullptr);
  EXPECT_EQ(Physics.gravity, Vec());
  EXPECT_FALSE(Physics.simulating);
  EXPECT_EQ(CpuDispatcher.getWorkerCount(), 0u);  // the workers went with the scene

  // Stand mode 0 instead of the fixture's 1 shows that this create really set the world up and did
  // not return early.
  Physics.create(u"Bin", 0, false);
  ASSERT_TRUE(Physics.created());
  EXPECT_NE(Physics.defaultMaterial.kit(), nullptr);
  EXPECT_EQ(Physics.ctrlStandMode, 0);
  // The new world's first frame of 0.6 steps runs none: nothing of the old one's half is added.
  Physics.startSimulation(0.6f * kStep);
  // With the old half step added, 0.5 + 0.6 = 1.1 would have started a step.
  EXPECT_FALSE(Physics.stepping);
  Physics.stopSimulation();
}

// Compares the number of allocated blocks before create and after del. The fixture is not used, as
// its own create would already be part of the first count.
TEST(PhysicsUncreatedTest, ACreateAndDelGiveBackEveryBlock) {
  ASSERT_FALSE(Physics.created());
  Int before = MemBlocks();
  Physics.create(u"Bin", 1, false);
  ASSERT_TRUE(Physics.created());
  Physics.del();
  EXPECT_EQ(MemBlocks(), before);
}

TEST(PhysicsDeathTest, FailedCreateIsFatal) {
  struct Allocator : KitAllocatorCallback {
    void *allocate(size_t size, const char *, const char *, Int) override { return ::operator new(size); }
    void deallocate(void *p) override { ::operator delete(p); }
  };
  struct Quiet : KitErrorCallback {
    void reportError(Int, const char *, const char *, Int) override {}
  };
  // The statement runs in a child process, so neither the occupied foundation nor the exit touches
  // the other tests. Both callbacks are static because the foundation goes on using them after the
  // call that made it.
  EXPECT_EXIT(
      {
        static Allocator allocator;
        static Quiet quiet;
        KitCreateFoundation(KitFoundationVersion, allocator, quiet);  // the kit takes one foundation only
        Physics.create(u"Bin", 1, false);
      },
      ::testing::ExitedWithCode(255),
      "Can't initialize physics.\nPlease make sure you have PhysX DLL files in the path specified in "
      "'Physics.create' method.");
}

TEST(PhysicsDeathTest, OnlyKitAbortsAreFatal) {
  // These calls run in the test process itself, so a code wrongly treated as fatal would end the
  // whole program here.
  for (Int code : {KIT_ERROR_DEBUG_WARNING, KIT_ERROR_INVALID_PARAMETER, KIT_ERROR_INVALID_OPERATION,
                   KIT_ERROR_PERF_WARNING, KIT_ERROR_INTERNAL})
    ErrorCallback.reportError(code, "ignored", __FILE__, __LINE__);
  // The expected text is a regular expression, hence the escaped parentheses; 64 is the number of
  // KIT_ERROR_ABORT.
  EXPECT_EXIT(ErrorCallback.reportError(KIT_ERROR_ABORT, "out of luck", __FILE__, __LINE__),
              ::testing::ExitedWithCode(255), "Physx\\(64\\): out of luck");
}

TEST_F(PhysicsTest, BallFallsWithGravityAndComesToRest) {
  Ground(0);
  const Flt radius = 0.5f;
  KitRigidDynamic *ball = Ball(Vec(0, 5, 0), radius, 0);
  EXPECT_NEAR(ball->getMass(), 4.0f / 3 * 3.14159265f * radius * radius * radius, 1e-4f);

  // 30 frames of free fall: half a second.
  for (Int i = 0; i < 30; ++i) Frame(kStep);
  // Frame leaves the thirtieth frame open; this closes it, so that the checks see all 30 steps.
  Physics.stopSimulation();
  Flt t = 0.5f;
  // The formulas give -4.9 m/s and a height of 3.775 m. Each step moves the ball with the speed
  // reached at its end, so it falls about 0.04 m further than the formula, which the tolerance of
  // 0.05 allows.
  EXPECT_NEAR(ball->getLinearVelocity().y, -9.8f * t, 0.05f);
  EXPECT_NEAR(ball->getGlobalPose().p.y, 5 - 0.5f * 9.8f * t * t, 0.05f);
  EXPECT_NEAR(ball->getLinearVelocity().x, 0, 1e-4f);

  for (Int i = 0; i < 600; ++i) Frame(kStep);
  Physics.stopSimulation();
  Vec pos = FromKit(ball->getGlobalPose().p);
  EXPECT_NEAR(pos.y, radius, 0.02f);
  EXPECT_NEAR(pos.x, 0, 0.01f);
  EXPECT_NEAR(pos.z, 0, 0.01f);
  EXPECT_LT(FromKit(ball->getLinearVelocity()).length(), 0.05f);
}

// The angle in degrees between the actor's orientation and the identity.
Flt TurnDegrees(const KitRigidActor &actor) {
  KitQuat q = actor.getGlobalPose().q;
  // q and -q are the same orientation, hence the fabs. Dividing by the length allows for a
  // quaternion not quite of length 1, and the min stops rounding from passing a value above 1 to
  // acos, which would return NaN.
  Flt w = std::min(1.0f, std::fabs(q.w) / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w));
  // w is the cosine of half the angle: 0.7071 gives 2 * 45 = 90 degrees.
  return 2 * std::acos(w) * 180 / 3.14159265f;
}

// Flat drops used to land on one corner first and spin away.
TEST_F(PhysicsTest, BoxDroppedFlatComesToRestBelowItsDrop) {
  for (Flt drop : {0.5f, 5.0f}) {
    SCOPED_TRACE(drop);
    // Each height gets a new world, so the second box does not meet the first one or a second
    // ground.
    Physics.del();
    Physics.create(u"Bin", 1, false);
    Ground(0);
    // The box is 1 m high, so its centre starts half a metre above the height its underside drops
    // from. A 5 m fall takes about one second of the five simulated.
    KitRigidDynamic *box = Box(Vec(0, 0.5f + drop, 0));
    for (Int i = 0; i < 300; ++i) Frame(kStep);
    Physics.stopSimulation();
    Vec pos = FromKit(box->getGlobalPose().p);
    EXPECT_LT(std::sqrt(pos.x * pos.x + pos.z * pos.z), 0.01f);
    EXPECT_NEAR(pos.y, 0.5f, 0.01f);
    EXPECT_LT(TurnDegrees(*box), 1.0f);
  }
}

TEST_F(PhysicsTest, StackOfTenBoxesStands) {
  Ground(0);
  std::vector<KitRigidDynamic *> boxes;
  // The boxes start exactly touching, with centres at 0.5, 1.5 and so on up to 9.5. Each may move
  // less than a centimetre in ten seconds, which rules out sinking, sliding and toppling alike.
  for (Int i = 0; i < 10; ++i) boxes.push_back(Box(Vec(0, 0.5f + Flt(i), 0)));
  for (Int i = 0; i < 600; ++i) Frame(kStep);
  Physics.stopSimulation();
  for (Int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    Vec moved = FromKit(boxes[size_t(i)]->getGlobalPose().p) - Vec(0, 0.5f + Flt(i), 0);
    EXPECT_LT(moved.length(), 0.01f);
  }
}

TEST_F(PhysicsTest, IgnoredGroupsPassThrough) {
  Physics.ignore(31, 4);
  Ground(31);
  KitRigidDynamic *ball = Ball(Vec(0, 1, 0), 0.5f, 4);
  for (Int i = 0; i < 60; ++i) Frame(kStep);
  Physics.stopSimulation();
  // One second of free fall from y = 1 ends near -3.9, while a ball held by the ground would lie
  // at 0.5.
  EXPECT_LT(ball->getGlobalPose().p.y, -1);
}

// The callback receives no context argument, so the log is static, and each test that uses it
// clears it first.
struct ContactLog {
  struct Call {
    ActorInfo a, b;
    std::vector<PhysContact> contacts;
  };
  static std::vector<Call> calls;
  static void Record(const ActorInfo &a, const ActorInfo &b, const PhysContact *contacts, Int count) {
    // The points are copied, so the log does not depend on the caller's array lasting beyond the
    // call. A count of 0 gives an empty list.
    calls.push_back({a, b, std::vector<PhysContact>(contacts, contacts + count)});
  }
};
std::vector<ContactLog::Call> ContactLog::calls;

TEST_F(PhysicsTest, ContactsReachTheCallbackForReportedGroupsOnly) {
  ContactLog::calls.clear();
  Physics.contactCallback(ContactLog::Record);
  Physics.reportContact(14, 1, true);
  KitRigidStatic *ground = Ground(14);
  KitRigidDynamic *ball = Ball(Vec(0, 0.5f, 0), 0.5f, 1);
  KitRigidDynamic *other = Ball(Vec(5, 0.5f, 0), 0.5f, 2);  // group 2 is not reported
  int owner = 0;
  // The actor's name carries the pointer that comes back as ActorInfo::obj, and userData the one
  // that comes back as user. Both addresses are only compared, never read through.
  ball->setName(reinterpret_cast<const char *>(&owner));
  ball->userData = &owner + 1;

  for (Int i = 0; i < 30; ++i) Frame(kStep);
  Physics.stopSimulation();
  ASSERT_FALSE(ContactLog::calls.empty());
  for (const ContactLog::Call &call : ContactLog::calls) {
    // Either actor may come first in a report, so the ball and the ground are told apart by
    // pointer.
    Bool ball_first = call.a.actor == ball;
    const ActorInfo &b = ball_first ? call.a : call.b, &g = ball_first ? call.b : call.a;
    EXPECT_NE(call.a.actor, other);
    EXPECT_NE(call.b.actor, other);
    EXPECT_EQ(g.actor, ground);
    EXPECT_EQ(b.group, 1u);
    EXPECT_EQ(g.group, 14u);
    EXPECT_TRUE(b.dynamic);
    EXPECT_FALSE(g.dynamic);
    EXPECT_TRUE(b.collision);
    EXPECT_EQ(b.obj, reinterpret_cast<Game::Obj *>(&owner));
    EXPECT_EQ(b.user, &owner + 1);
  }

  // Resting: the contact forces carry the ball's weight, and point toward the first actor.
  const ContactLog::Call &last = ContactLog::calls.back();
  ASSERT_GT(last.contacts.size(), 0u);
  EXPECT_LE(last.contacts.size(), 32u);
  Vec total;
  for (const PhysContact &c : last.contacts) {
    total += c.force;
    // The normal points toward actor a: up if that is the ball, down if it is the ground. The sign
    // turns both cases into +1.
    Flt toward_ball = last.a.actor == ball ? 1.0f : -1.0f;
    EXPECT_NEAR(c.normal.y * toward_ball, 1, 1e-3f);
    EXPECT_NEAR(c.pos.y, 0, 0.02f);
  }
  // The weight is about 0.524 * 9.8 = 5.1, with a tenth allowed either way. fabs is needed because
  // the sign of the force also depends on the order of the actors.
  EXPECT_NEAR(std::fabs(total.y), ball->getMass() * 9.8f, ball->getMass() * 9.8f * 0.1f);

  // Lifted off the ground: one last report, without points.
  ContactLog::calls.clear();
  ball->setGlobalPose(ToKit(Matrix(Vec(0, 10, 0))));
  Frame(kStep);
  Physics.stopSimulation();
  ASSERT_EQ(ContactLog::calls.size(), 1u);
  EXPECT_TRUE(ContactLog::calls[0].contacts.empty());
  // The end of a contact is reported once; another frame apart must add no call.
  Frame(kStep);
  Physics.stopSimulation();
  EXPECT_EQ(ContactLog::calls.size(), 1u);
}

TEST_F(PhysicsTest, ReportedHeadersWithoutImpulsesStillCallWithNoPoints) {
  ContactLog::calls.clear();
  Physics.contactCallback(ContactLog::Record);
  KitRigidStatic *ground = Ground(14);
  KitRigidDynamic *ball = Ball(Vec(0, 0.5f, 0), 0.5f, 1);
  // An actor without a shape has no filter data, so there is no group to take from it.
  KitRigidDynamic *bare = Physx.physics->createRigidDynamic(KitTransform());

  KitContactPair pairs[2];
  pairs[0].contactCount = pairs[1].contactCount = 4;  // points, but no impulses
  KitContactPairHeader header;
  header.actors[0] = ball;
  header.actors[1] = ground;
  // The header is built by hand and passed straight to the callback, so no simulation is needed.
  // Its two pairs make one call, not two.
  EventCallback.onContact(header, pairs, 2);
  ASSERT_EQ(ContactLog::calls.size(), 1u);
  EXPECT_TRUE(ContactLog::calls[0].contacts.empty());
  EXPECT_EQ(ContactLog::calls[0].a.actor, ball);
  EXPECT_EQ(ContactLog::calls[0].b.group, 14u);

  // Removed actors and actors without shapes are not reported.
  header.flags = KIT_CONTACT_REMOVED_ACTOR_1;
  EventCallback.onContact(header, pairs, 2);
  // Cleared so that the actor without shapes is the only reason left to drop the next report.
  header.flags = 0;
  header.actors[1] = bare;
  EventCallback.onContact(header, pairs, 2);
  EXPECT_EQ(ContactLog::calls.size(), 1u);
  Physics.contactCallback(nullptr);
  // The header is valid again, so only the null callback can keep the count at 1.
  header.actors[1] = ground;
  EventCallback.onContact(header, pairs, 2);
  EXPECT_EQ(ContactLog::calls.size(), 1u);

  ActorInfo none;
  // An old group is put in first to show that set(nullptr) clears the fields and does not just
  // return.
  none.group = 7;
  none.set(nullptr);
  EXPECT_EQ(none.group, 0u);
  EXPECT_EQ(none.actor, nullptr);
}

}  // namespace
}  // namespace Ko
