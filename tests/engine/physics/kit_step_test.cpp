// The kit's step as a task of its dispatcher: what writes, reads, queries and reports do while
// it runs. The scene here gets a dispatcher that holds the task until the test lets it run on a
// thread of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/physics/physics.h"

namespace Ko {
namespace {
using namespace Platform;

constexpr Flt kStep = 1.0f / 60;
constexpr Byte kShapeFlags = KIT_SHAPE_SIMULATION | KIT_SHAPE_SCENE_QUERY | KIT_SHAPE_VISUALIZATION;

class HeldDispatcher : public KitCpuDispatcher {
 public:
  void submitTask(KitTask &task) override { held = &task; }
  UInt getWorkerCount() const override { return 1; }
  // Runs the held task on another thread and waits for it.
  void run() {
    ASSERT_NE(held, nullptr);
    KitTask *task = held;
    held = nullptr;
    std::thread worker([&] {
      worker_id = std::this_thread::get_id();
      task->run();
      task->release();
    });
    worker.join();
  }

  KitTask *held = nullptr;
  std::thread::id worker_id;
};

std::atomic<std::thread::id> g_filter_thread;

// Keeps every pair and asks for all reports.
UShort ReportAll(UInt attributes0, const KitFilterData &, UInt attributes1, const KitFilterData &, UShort &pair_flags) {
  g_filter_thread = std::this_thread::get_id();
  pair_flags = KIT_PAIR_CONTACT_DEFAULT | KIT_PAIR_NOTIFY_TOUCH_FOUND | KIT_PAIR_NOTIFY_TOUCH_PERSISTS |
               KIT_PAIR_NOTIFY_TOUCH_LOST | KIT_PAIR_NOTIFY_CONTACT_POINTS;
  if (KitFilterObjectIsTrigger(attributes0) || KitFilterObjectIsTrigger(attributes1))
    pair_flags = KIT_PAIR_TRIGGER_DEFAULT;
  return KIT_FILTER_DEFAULT;
}

struct Events : KitSimulationEventCallback {
  struct Contact {
    KitContactPairHeader header;
    std::vector<KitContactPair> pairs;
    std::thread::id thread;
  };
  void onConstraintBreak(KitConstraintInfo *, UInt) override {}
  void onWake(KitRigidActor **, UInt) override {}
  void onSleep(KitRigidActor **, UInt) override {}
  void onContact(const KitContactPairHeader &header, const KitContactPair *pairs, UInt count) override {
    contacts.push_back({header, std::vector<KitContactPair>(pairs, pairs + count), std::this_thread::get_id()});
    if (on_contact) on_contact();
  }
  void onTrigger(KitTriggerPair *, UInt) override {}
  void onAdvance(const KitRigidActor *const *, const KitTransform *, UInt) override {}

  std::vector<Contact> contacts;
  void (*on_contact)() = nullptr;
};

class KitStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics.create(u"Bin", 1, false);
    KitSceneDesc desc(Physx.physics->getTolerancesScale());
    desc.filterShader = ReportAll;
    desc.cpuDispatcher = &dispatcher;
    desc.simulationEventCallback = &events;
    scene = Physx.physics->createScene(desc);
    ASSERT_NE(scene, nullptr);
    material = Physics.defaultMaterial.kit();
  }
  void TearDown() override {
    if (dispatcher.held) dispatcher.run();
    scene->fetchResults(true);
    scene->release();
    Physics.del();
  }

  KitRigidDynamic *Ball(const KitVec &pos, Flt radius = 0.5f) {
    KitTransform pose;
    pose.p = pos;
    KitRigidDynamic *ball = Physx.physics->createRigidDynamic(pose);
    KitFilterData query;
    query.word0 = 1;
    ball->createShape(KitGeometry::Sphere(radius), *material, kShapeFlags)->setQueryFilterData(query);
    Flt density = 1;
    ball->updateMassAndInertia(&density, 1);
    scene->addActor(*ball);
    return ball;
  }
  // One whole step: start, let the worker run it, fetch.
  void Step() {
    ASSERT_TRUE(scene->simulate(kStep));
    dispatcher.run();
    ASSERT_TRUE(scene->fetchResults(false));
  }

  HeldDispatcher dispatcher;
  Events events;
  KitScene *scene = nullptr;
  KitMaterial *material = nullptr;
};

TEST_F(KitStepTest, WritesDuringTheStepApplyAfterItAndReadsShowTheFetchedStep) {
  KitRigidDynamic *ball = Ball({0, 0, 0});
  ball->setLinearVelocity({60, 0, 0});  // 1 m per step
  ASSERT_TRUE(scene->simulate(kStep));
  EXPECT_FALSE(scene->checkResults(false));
  EXPECT_FALSE(scene->fetchResults(false));
  ASSERT_NE(dispatcher.held, nullptr);

  ball->setLinearVelocity({0, 0, 30});
  EXPECT_NEAR(ball->getLinearVelocity().x, 60, 1e-4f);  // the write waits
  dispatcher.run();
  EXPECT_TRUE(scene->checkResults(false));
  // The step has run, but until it is fetched reads show the state it started from.
  EXPECT_NEAR(ball->getGlobalPose().p.x, 0, 1e-5f);
  EXPECT_NEAR(ball->getWorldBounds(1).max.x, 0.5f, 1e-4f);
  ASSERT_TRUE(scene->fetchResults(false));
  EXPECT_EQ(scene->getTimestamp(), 1u);
  EXPECT_NEAR(ball->getGlobalPose().p.x, 1, 1e-4f);  // the step ran with the old velocity
  EXPECT_NEAR(ball->getLinearVelocity().z, 30, 1e-4f);
  EXPECT_NEAR(ball->getLinearVelocity().x, 0, 1e-4f);
  Step();
  EXPECT_NEAR(ball->getGlobalPose().p.z, 0.5f, 1e-4f);
  EXPECT_GT(scene->getStepSeconds(), 0);
}

// Locks set one axis at a time over what was read, during a step, all hold after it.
TEST_F(KitStepTest, LocksWrittenDuringTheStepReadBackAtOnceAndAllApplyAfterIt) {
  scene->setGravity({0, -9.8f, 0});
  KitRigidDynamic *ball = Ball({0, 0, 0});
  ASSERT_TRUE(scene->simulate(kStep));
  for (Byte axis : {KIT_LOCK_ANGULAR_X, KIT_LOCK_ANGULAR_Y, KIT_LOCK_LINEAR_Y}) {
    ball->setLockFlags(Byte(ball->getLockFlags() | axis));
    EXPECT_EQ(ball->getLockFlags() & axis, axis);
  }
  dispatcher.run();
  ASSERT_TRUE(scene->fetchResults(false));
  EXPECT_EQ(ball->getLockFlags(), KIT_LOCK_ANGULAR_X | KIT_LOCK_ANGULAR_Y | KIT_LOCK_LINEAR_Y);
  // The body holds them: stopped after the step that ran before them, it falls no further.
  ball->setLinearVelocity({0, 0, 0});
  const Flt y = ball->getGlobalPose().p.y;
  for (Int i = 0; i < 10; ++i) Step();
  EXPECT_NEAR(ball->getGlobalPose().p.y, y, 1e-5f);
}

// A body made a trigger and then given its collisions back, both during one step, as a body
// made while the step runs is set up: each write reads the one before it, and the last holds.
TEST_F(KitStepTest, ShapeFlagsWrittenDuringTheStepReadBackAtOnceAndApplyInOrder) {
  scene->setGravity({0, -9.8f, 0});
  KitRigidStatic *ground = Physx.physics->createRigidStatic(KitTransform());
  ground->createShape(KitGeometry::Box(10, 0.5f, 10), *material, kShapeFlags);
  scene->addActor(*ground);
  KitRigidDynamic *ball = Ball({0, 1, 0});
  KitShape *shape = nullptr;
  ASSERT_EQ(ball->getShapes(&shape, 1), 1);
  ASSERT_TRUE(scene->simulate(kStep));
  shape->setFlag(KIT_SHAPE_SIMULATION, false);
  shape->setFlag(KIT_SHAPE_TRIGGER, true);
  EXPECT_EQ(shape->getFlags() & (KIT_SHAPE_SIMULATION | KIT_SHAPE_TRIGGER), KIT_SHAPE_TRIGGER);
  // Collisions back on only where the flags read say they are off.
  if (!(shape->getFlags() & KIT_SHAPE_SIMULATION)) {
    shape->setFlag(KIT_SHAPE_TRIGGER, false);
    shape->setFlag(KIT_SHAPE_SIMULATION, true);
  }
  dispatcher.run();
  ASSERT_TRUE(scene->fetchResults(false));
  EXPECT_EQ(shape->getFlags() & (KIT_SHAPE_SIMULATION | KIT_SHAPE_TRIGGER), KIT_SHAPE_SIMULATION);
  // The ball lands on the ground instead of falling through it.
  for (Int i = 0; i < 120; ++i) Step();
  EXPECT_NEAR(ball->getGlobalPose().p.y, 1.0f, 0.05f);
}

TEST_F(KitStepTest, APoseWrittenDuringTheStepIsReadBackAndAppliesInOrderAfterIt) {
  KitRigidDynamic *ball = Ball({0, 0, 0});
  ASSERT_TRUE(scene->simulate(kStep));
  KitTransform moved;
  moved.p = {4, 0, 0};
  ball->setGlobalPose(moved);
  // The game places a piece and asks where it stands in the same frame: the write, not the
  // pose the step started from.
  EXPECT_NEAR(ball->getGlobalPose().p.x, 4, 1e-5f);
  // An actor added during the step, placed twice before it joins: the later pose wins.
  KitRigidDynamic *late = Ball({0, 0, 0});
  KitTransform first, second;
  first.p = {1, 0, 0};
  second.p = {-6, 0, 5};
  late->setGlobalPose(first);
  late->setGlobalPose(second);
  EXPECT_NEAR(late->getGlobalPose().p.x, -6, 1e-5f);
  EXPECT_NEAR(late->getGlobalPose().p.z, 5, 1e-5f);
  dispatcher.run();
  ASSERT_TRUE(scene->fetchResults(false));
  EXPECT_NEAR(ball->getGlobalPose().p.x, 4, 1e-4f);
  EXPECT_NEAR(late->getGlobalPose().p.x, -6, 1e-4f);
  EXPECT_NEAR(late->getGlobalPose().p.z, 5, 1e-4f);
  EXPECT_EQ(late->getScene(), scene);
}

// The position read alone follows the mass frame as the whole pose does, to the bit: before
// a step, while one runs, with a pose written during it, after it, and once the frame changes.
TEST_F(KitStepTest, ThePositionAloneIsThePosesWhateverTheMassFrame) {
  KitRigidDynamic *ball = Ball({1, 2, 3});
  KitTransform frame;
  frame.q = {0.2f, -0.4f, 0.1f, 0.8888194f};  // a turn about a slanted axis
  frame.p = {0.3f, -0.7f, 0.25f};
  ball->setCMassLocalPose(frame);
  KitTransform turned;
  turned.q = {0, 0.6f, 0, 0.8f};
  turned.p = {-2, 1.5f, 4};
  ball->setGlobalPose(turned);
  ball->setLinearVelocity({6, 0, -3});
  ball->setAngularVelocity({0, 2, 1});
  auto same = [&](const char *when) {
    SCOPED_TRACE(when);
    const KitVec p = ball->getGlobalPosition(), q = ball->getGlobalPose().p;
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    EXPECT_EQ(p.z, q.z);
  };
  same("at rest");
  EXPECT_NEAR(ball->getGlobalPosition().x, -2, 1e-5f);
  ASSERT_TRUE(scene->simulate(kStep));
  same("during the step");
  KitTransform moved = turned;
  moved.p = {5, -1, 0.5f};
  ball->setGlobalPose(moved);
  same("written during the step");
  dispatcher.run();
  ASSERT_TRUE(scene->fetchResults(false));
  same("after the step");
  Step();
  same("after another");
  frame.p = {-0.6f, 0.1f, 0.9f};
  ball->setCMassLocalPose(frame);
  same("in a new mass frame");
  KitTransform plain;
  ball->setCMassLocalPose(plain);
  same("in the actor's own frame");
}

TEST_F(KitStepTest, ActorsAddedAndShapesCreatedDuringTheStepJoinBeforeTheNext) {
  KitRigidDynamic *first = Ball({0, 0, 0});
  ASSERT_TRUE(scene->simulate(kStep));
  KitRigidDynamic *late = Ball({5, 0, 0});
  EXPECT_EQ(scene->getNbActors(), 1);
  EXPECT_EQ(late->getScene(), nullptr);
  EXPECT_FALSE(scene->addActor(*late));  // already joining
  // Outside the step's world until it joins: a write to it reads back at once and it joins there.
  KitTransform moved;
  moved.p = {7, 1, -2};
  late->setGlobalPose(moved);
  EXPECT_NEAR(late->getGlobalPose().p.x, 7, 1e-5f);
  EXPECT_NEAR(late->getGlobalPose().p.z, -2, 1e-5f);
  KitShape *extra = first->createShape(KitGeometry::Box(1, 1, 1), *material, kShapeFlags);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(first->getNbShapes(), 1);
  dispatcher.run();
  scene->fetchResults(false);
  EXPECT_EQ(scene->getNbActors(), 2);
  EXPECT_EQ(late->getScene(), scene);
  EXPECT_NEAR(late->getGlobalPose().p.x, 7, 1e-5f);
  EXPECT_NEAR(late->getWorldBounds(1).max.x, 7.5f, 1e-4f);
  EXPECT_EQ(first->getNbShapes(), 2);
  EXPECT_EQ(extra->getActor(), first);
}

TEST_F(KitStepTest, TheStepRunsOnTheDispatcherAndReportsComeWithTheFetch) {
  KitTransform up;
  up.q = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
  KitRigidStatic *ground = Physx.physics->createRigidStatic(up);
  ground->createShape(KitGeometry::Plane(), *material, kShapeFlags);
  scene->addActor(*ground);
  scene->setGravity({0, -9.8f, 0});
  KitRigidDynamic *ball = Ball({0, 0.5f, 0});
  KitRigidDynamic *other = Ball({3, 0.5f, 0});
  g_filter_thread = std::thread::id();
  Step();
  EXPECT_EQ(g_filter_thread.load(), dispatcher.worker_id);
  ASSERT_EQ(events.contacts.size(), 2u);
  for (const Events::Contact &c : events.contacts) EXPECT_EQ(c.thread, std::this_thread::get_id());

  // Released during the step: the step still saw it touch, the report says it is gone.
  events.contacts.clear();
  ASSERT_TRUE(scene->simulate(kStep));
  other->release();
  EXPECT_EQ(scene->getNbActors(), 3);
  dispatcher.run();
  scene->fetchResults(false);
  EXPECT_EQ(scene->getNbActors(), 2);
  ASSERT_EQ(events.contacts.size(), 2u);
  Int removed = 0;
  for (const Events::Contact &c : events.contacts) {
    if (c.header.flags & (KIT_CONTACT_REMOVED_ACTOR_0 | KIT_CONTACT_REMOVED_ACTOR_1)) {
      ++removed;
      EXPECT_TRUE(c.header.actors[0] == nullptr || c.header.actors[1] == nullptr);
      for (const KitContactPair &p : c.pairs)
        EXPECT_TRUE(p.flags & (KIT_CONTACT_REMOVED_SHAPE_0 | KIT_CONTACT_REMOVED_SHAPE_1));
    } else {
      EXPECT_TRUE(c.header.actors[0] == ball || c.header.actors[1] == ball);
    }
  }
  EXPECT_EQ(removed, 1);
}

TEST_F(KitStepTest, WritesFromAReportApplyAfterTheLastReport) {
  KitTransform up;
  up.q = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
  KitRigidStatic *ground = Physx.physics->createRigidStatic(up);
  ground->createShape(KitGeometry::Plane(), *material, kShapeFlags);
  scene->addActor(*ground);
  static KitRigidDynamic *a, *b;
  a = Ball({0, 0.5f, 0});
  b = Ball({3, 0.5f, 0});
  // The first report's callback releases both balls; the second report is still whole.
  events.on_contact = [] {
    if (a) a->release(), b->release(), a = nullptr;
  };
  Step();
  ASSERT_EQ(events.contacts.size(), 2u);
  EXPECT_EQ(events.contacts[1].header.flags, 0);
  EXPECT_EQ(scene->getNbActors(), 1);
}

TEST_F(KitStepTest, AQueryDuringTheStepWaitsForItAndSeesItsResults) {
  KitRigidDynamic *ball = Ball({0, 0, 0});
  ball->setLinearVelocity({60, 0, 0});
  KitRaycastHit hit;
  ASSERT_TRUE(scene->raycast({-10, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.actor, ball);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_FALSE(scene->raycast({-10, 0, 0}, {1, 0, 0}, 100, hit, 2));  // its query word is 1

  ASSERT_TRUE(scene->simulate(kStep));
  std::atomic<Bool> asking{false};
  std::thread worker([&] {
    while (!asking) std::this_thread::yield();
    // Gives the query time to run ahead if it did not wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    dispatcher.run();
  });
  asking = true;
  Bool found = scene->raycast({-10, 0, 0}, {1, 0, 0}, 100, hit);
  worker.join();
  ASSERT_TRUE(found);
  EXPECT_NEAR(hit.distance, 10.5f, 1e-3f);
  EXPECT_NEAR(ball->getGlobalPose().p.x, 0, 1e-5f);  // not fetched yet
  scene->fetchResults(false);
}

// The step keeps the broadphase boxes and velocities of bodies that stand; each way of moving
// one after it stood a while must still bring it into pairs and queries where it went.
TEST_F(KitStepTest, ABodyThatStoodIsMetWhereverItMovesAfter) {
  enum class Move { StaticPose, KinematicPose, KinematicTarget, StaticAddedBackElsewhere, MadeKinematicAndPlaced };
  const struct {
    const char *name;
    Move move;
  } cases[] = {
      {"a static body placed", Move::StaticPose},
      {"a kinematic body placed", Move::KinematicPose},
      {"a kinematic body driven to a target", Move::KinematicTarget},
      {"a static body taken out and added back elsewhere", Move::StaticAddedBackElsewhere},
      {"a dynamic body made kinematic and placed", Move::MadeKinematicAndPlaced},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    KitTransform home, there;
    there.p = {10, 0.9f, 0};  // its bottom 0.1 into the ball's top
    const Bool is_static = c.move == Move::StaticPose || c.move == Move::StaticAddedBackElsewhere;
    KitRigidActor *mover = nullptr;
    KitRigidDynamic *body = nullptr;
    if (is_static) {
      mover = Physx.physics->createRigidStatic(home);
    } else {
      mover = body = Physx.physics->createRigidDynamic(home);
      if (c.move != Move::MadeKinematicAndPlaced) body->setRigidBodyFlag(KIT_BODY_KINEMATIC, true);
    }
    KitFilterData query;
    query.word0 = 2;
    mover->createShape(KitGeometry::Box(0.5f, 0.5f, 0.5f), *material, kShapeFlags)->setQueryFilterData(query);
    if (body) {
      Flt density = 1;
      body->updateMassAndInertia(&density, 1);
    }
    scene->addActor(*mover);
    KitRigidDynamic *ball = Ball({10, 0, 0});
    // Long enough for boxes that are not set again to settle in the broadphase's tree of
    // bodies that stand.
    for (Int i = 0; i < 4; ++i) Step();
    if (c.move == Move::MadeKinematicAndPlaced) {
      body->setRigidBodyFlag(KIT_BODY_KINEMATIC, true);
      for (Int i = 0; i < 4; ++i) Step();
    }
    events.contacts.clear();
    switch (c.move) {
      case Move::KinematicTarget: ASSERT_TRUE(body->setKinematicTarget(there)); break;
      case Move::StaticAddedBackElsewhere:
        scene->removeActor(*mover);
        mover->setGlobalPose(there);
        scene->addActor(*mover);
        break;
      default: mover->setGlobalPose(there); break;
    }
    Step();
    Step();
    Bool met = false;
    for (const Events::Contact &contact : events.contacts)
      met |= (contact.header.actors[0] == mover && contact.header.actors[1] == ball) ||
             (contact.header.actors[0] == ball && contact.header.actors[1] == mover);
    EXPECT_TRUE(met);
    EXPECT_LT(ball->getGlobalPose().p.y, -0.01f);  // pushed down, out of the box
    KitRaycastHit hit;
    EXPECT_FALSE(scene->raycast({0, 10, 0}, {0, -1, 0}, 20, hit, 2));  // gone from where it stood
    ASSERT_TRUE(scene->raycast({10, 10, 0}, {0, -1, 0}, 20, hit, 2));
    EXPECT_EQ(hit.actor, mover);
    EXPECT_NEAR(hit.distance, 8.6f, 1e-3f);
    mover->release();
    ball->release();
  }
}

// A kinematic body's velocity is its last step's motion: the move's while it is driven, none once
// it stands, and the motion again when driven anew, also over a step of another length.
TEST_F(KitStepTest, AKinematicBodysVelocityFollowsEachStepsMotion) {
  KitTransform home;
  KitRigidDynamic *body = Physx.physics->createRigidDynamic(home);
  body->setRigidBodyFlag(KIT_BODY_KINEMATIC, true);
  body->createShape(KitGeometry::Box(0.5f, 0.5f, 0.5f), *material, kShapeFlags);
  scene->addActor(*body);
  auto velocity = [&](Flt step, const KitVec &linear, Flt angular_y) {
    ASSERT_TRUE(scene->simulate(step));
    dispatcher.run();
    ASSERT_TRUE(scene->fetchResults(false));
    const KitVec v = body->getLinearVelocity(), w = body->getAngularVelocity();
    EXPECT_NEAR(v.x, linear.x, 1e-2f);
    EXPECT_NEAR(v.y, linear.y, 1e-2f);
    EXPECT_NEAR(v.z, linear.z, 1e-2f);
    EXPECT_NEAR(w.x, 0, 1e-2f);
    EXPECT_NEAR(w.y, angular_y, 1e-2f);
    EXPECT_NEAR(w.z, 0, 1e-2f);
  };
  for (Int i = 0; i < 3; ++i) velocity(kStep, {0, 0, 0}, 0);
  KitTransform moved;
  moved.p = {1, 0, 0};
  ASSERT_TRUE(body->setKinematicTarget(moved));
  velocity(kStep, {60, 0, 0}, 0);
  velocity(kStep, {0, 0, 0}, 0);
  velocity(kStep, {0, 0, 0}, 0);
  // A quarter turn about y and 2 m along z in half a step's time.
  KitTransform turned = moved;
  turned.q = {0, std::sqrt(0.5f), 0, std::sqrt(0.5f)};
  turned.p.z = 2;
  ASSERT_TRUE(body->setKinematicTarget(turned));
  velocity(kStep / 2, {0, 0, 240}, 3.14159265f / 2 / (kStep / 2));
  velocity(kStep / 2, {0, 0, 0}, 0);
  velocity(kStep, {0, 0, 0}, 0);
  // Placed rather than driven: no motion of its own.
  moved.p = {-3, 0, 0};
  body->setGlobalPose(moved);
  velocity(kStep, {0, 0, 0}, 0);
}

// A body taken out of the scene leaves its pairs: the ball resting on it falls and no report
// names it; put back, it holds the ball again.
TEST_F(KitStepTest, ABodyTakenOutLeavesItsPairs) {
  scene->setGravity({0, -9.8f, 0});
  KitTransform at;
  at.p = {0, -0.5f, 0};
  KitRigidStatic *floor = Physx.physics->createRigidStatic(at);
  floor->createShape(KitGeometry::Box(2, 0.5f, 2), *material, kShapeFlags);
  scene->addActor(*floor);
  KitRigidDynamic *ball = Ball({0, 0.5f, 0});
  auto names_floor = [&] {
    for (const Events::Contact &contact : events.contacts)
      if (contact.header.actors[0] == floor || contact.header.actors[1] == floor) return true;
    return false;
  };
  for (Int i = 0; i < 4; ++i) Step();
  EXPECT_TRUE(names_floor());
  EXPECT_NEAR(ball->getGlobalPose().p.y, 0.5f, 0.02f);
  scene->removeActor(*floor);
  events.contacts.clear();
  for (Int i = 0; i < 20; ++i) Step();
  EXPECT_FALSE(names_floor());
  const Flt fallen = ball->getGlobalPose().p.y;
  EXPECT_LT(fallen, 0.2f);
  // Back under the ball: met again and holding it.
  at.p = {0, fallen - 1.0f, 0};
  floor->setGlobalPose(at);
  scene->addActor(*floor);
  ball->setLinearVelocity({0, 0, 0});
  events.contacts.clear();
  for (Int i = 0; i < 10; ++i) Step();
  EXPECT_TRUE(names_floor());
  EXPECT_NEAR(ball->getGlobalPose().p.y, fallen, 0.05f);
}

// Reads while a step runs show where each body began it, static ones included, and a pose written
// meanwhile reads back at once.
TEST_F(KitStepTest, ReadsDuringTheStepShowWhereEveryKindOfBodyBeganIt) {
  KitTransform at;
  at.q = {0, 0.6f, 0, 0.8f};
  at.p = {2, 1, -3};
  KitRigidStatic *wall = Physx.physics->createRigidStatic(at);
  wall->createShape(KitGeometry::Box(1, 1, 0.25f), *material, kShapeFlags);
  scene->addActor(*wall);
  KitTransform from;
  from.p = {-4, 0, 0};
  KitRigidDynamic *lift = Physx.physics->createRigidDynamic(from);
  lift->setRigidBodyFlag(KIT_BODY_KINEMATIC, true);
  lift->createShape(KitGeometry::Box(0.5f, 0.5f, 0.5f), *material, kShapeFlags);
  scene->addActor(*lift);
  ASSERT_TRUE(scene->simulate(kStep));
  EXPECT_EQ(lift->getGlobalPose().p.x, -4);
  dispatcher.run();
  ASSERT_TRUE(scene->fetchResults(false));
  // Placed between steps: the next step's reads show the new place, not the last step's.
  from.p.x = -5;
  lift->setGlobalPose(from);
  const KitTransform wall_before = wall->getGlobalPose();
  const KitBounds wall_box = wall->getWorldBounds(1);
  KitTransform up = from;
  up.p.y = 2;
  ASSERT_TRUE(lift->setKinematicTarget(up));
  ASSERT_TRUE(scene->simulate(kStep));
  dispatcher.run();  // done, not fetched
  EXPECT_EQ(lift->getGlobalPose().p.x, -5);
  EXPECT_EQ(lift->getGlobalPose().p.y, 0);
  EXPECT_EQ(lift->getGlobalPosition().y, 0);
  EXPECT_EQ(lift->getLinearVelocity().y, 0);
  const KitTransform wall_during = wall->getGlobalPose();
  EXPECT_EQ(wall_during.p.x, wall_before.p.x);
  EXPECT_EQ(wall_during.q.y, wall_before.q.y);
  EXPECT_EQ(wall_during.q.w, wall_before.q.w);
  EXPECT_EQ(wall->getWorldBounds(1).max.x, wall_box.max.x);
  EXPECT_EQ(wall->getWorldBounds(1).min.z, wall_box.min.z);
  KitTransform placed = at;
  placed.p = {7, 1, 7};
  wall->setGlobalPose(placed);
  EXPECT_NEAR(wall->getGlobalPose().p.x, 7, 1e-5f);
  EXPECT_NEAR(wall->getGlobalPosition().z, 7, 1e-5f);
  ASSERT_TRUE(scene->fetchResults(false));
  EXPECT_NEAR(lift->getGlobalPose().p.y, 2, 1e-5f);
  EXPECT_NEAR(lift->getLinearVelocity().y, 120, 1e-2f);
  EXPECT_NEAR(wall->getGlobalPose().p.x, 7, 1e-5f);
  EXPECT_NEAR(wall->getWorldBounds(1).max.x - wall->getWorldBounds(1).min.x, wall_box.max.x - wall_box.min.x, 1e-4f);
}

// Queries walk their own tree of the bodies that stand; it must find each of many of them, and
// follow a standing body's filter words, shapes and removal.
TEST_F(KitStepTest, QueriesFindEveryStandingBodyAndFollowWhatChangesOnOne) {
  constexpr Int kSide = 12;
  std::vector<KitRigidStatic *> boxes;
  auto at = [](Int i) { return KitVec{Flt(i % kSide) * 2, 0, Flt(i / kSide) * 2}; };
  for (Int i = 0; i < kSide * kSide; ++i) {
    KitTransform pose;
    pose.p = at(i);
    KitRigidStatic *box = Physx.physics->createRigidStatic(pose);
    KitFilterData query;
    query.word0 = 2;
    box->createShape(KitGeometry::Box(0.4f, 0.4f, 0.4f), *material, kShapeFlags)->setQueryFilterData(query);
    scene->addActor(*box);
    boxes.push_back(box);
  }
  KitRigidDynamic *ball = Ball({-5, 0, -5});
  for (Int i = 0; i < 4; ++i) Step();  // the boxes settle among the bodies that stand

  // What a ray from above, a ball swept down and a ball placed on the spot meet, with `mask`.
  auto met = [&](const KitVec &p, UInt mask, KitRigidActor *&ray, KitRigidActor *&swept, KitRigidActor *&placed) {
    KitQueryFilterData filter;
    filter.data.word0 = mask;
    KitHitBuffer<KitRaycastHit> rays;
    ray = scene->raycast({p.x, 10, p.z}, {0, -1, 0}, 20, rays, KIT_HIT_DEFAULT, filter) && rays.hasBlock
              ? rays.block.actor
              : nullptr;
    KitTransform from;
    from.p = {p.x, 10, p.z};
    KitHitBuffer<KitSweepHit> sweeps;
    swept = scene->sweep(KitGeometry::Sphere(0.1f), from, {0, -1, 0}, 20, sweeps, KIT_HIT_DEFAULT, filter) &&
                    sweeps.hasBlock
                ? sweeps.block.actor
                : nullptr;
    KitTransform there;
    there.p = p;
    KitHitBuffer<KitOverlapHit> overlaps;
    placed = scene->overlap(KitGeometry::Sphere(0.1f), there, overlaps, filter) && overlaps.hasBlock
                 ? overlaps.block.actor
                 : nullptr;
  };
  auto expect_met = [&](const KitVec &p, UInt mask, KitRigidActor *who) {
    KitRigidActor *ray, *swept, *placed;
    met(p, mask, ray, swept, placed);
    EXPECT_EQ(ray, who);
    EXPECT_EQ(swept, who);
    EXPECT_EQ(placed, who);
  };
  for (Int i = 0; i < kSide * kSide; ++i) {
    SCOPED_TRACE(i);
    expect_met(at(i), 2, boxes[size_t(i)]);
    expect_met(at(i), 4, nullptr);
  }
  // A filter that no standing body has still finds the moving ones.
  expect_met({-5, 0, -5}, 1, ball);

  // One change after another, each seen at once and after the steps that follow: box 5's word
  // changes, box 17 takes a second shape with a word of its own, box 30 leaves.
  auto checks = [&](Int changes) {
    for (Int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round ? "after two more steps" : "at once");
      expect_met(at(5), 2, nullptr);
      expect_met(at(5), 4, boxes[5]);
      if (changes >= 2) expect_met(at(17), 8, boxes[17]);
      expect_met(at(17), 2, boxes[17]);
      expect_met(at(30), 2, changes >= 3 ? nullptr : boxes[30]);
      expect_met(at(31), 2, boxes[31]);
      if (!round) {
        Step();
        Step();
      }
    }
  };
  KitFilterData four;
  four.word0 = 4;
  KitShape *shape = nullptr;
  ASSERT_EQ(boxes[5]->getShapes(&shape, 1), 1);
  shape->setQueryFilterData(four);
  checks(1);
  KitFilterData eight;
  eight.word0 = 8;
  boxes[17]->createShape(KitGeometry::Sphere(0.3f), *material, kShapeFlags)->setQueryFilterData(eight);
  checks(2);
  scene->removeActor(*boxes[30]);
  boxes[30]->release();
  boxes[30] = nullptr;
  checks(3);
  for (KitRigidStatic *box : boxes)
    if (box) box->release();
  ball->release();
}
}  // namespace
}  // namespace Ko
