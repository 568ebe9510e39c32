// Two measures of the physics wrapper over Bullet.
// - 1,000 boxes falling onto a plane for 600 fixed steps: through the wrapper (its frame cycle,
//   pair filter, material combining, contact tests and bookkeeping) against the same scene built
//   directly in Bullet with the same solver settings. No body falls asleep on either side, so
//   both step every box every time. Each iteration runs both sides; "ratio" is the wrapper's
//   quickest stepping time over Bullet's (target: at most 1.2).
// - 400 boxes stepped the way a frame drives physics in a game that keeps up with real time: the
//   world update stops and starts the frame's steps, and between the object updates, which last
//   as long as the time the frame simulates, the frame calls step three times. "share" is the
//   main thread's time in those calls, the wait for the frame's results included, over the
//   frames' own time, those calls and the object updates between them (target: below 10 %).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <vector>

#include "engine/physics/physics.h"

namespace {
using namespace Ko;
using namespace Ko::Platform;

constexpr int kSide = 10;  // 10 x 10 x 10 boxes
constexpr int kSteps = 600;
constexpr float kStep = 1.0f / 60;
constexpr float kHalf = 0.5f;

// Processor time of the whole process (the main thread and the physics worker), which other
// work on the machine disturbs less than the wall clock.
double Now() { return double(std::clock()) / CLOCKS_PER_SEC; }
double Wall() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

btVector3 BoxPosition(int i) {
  int x = i % kSide, z = (i / kSide) % kSide, y = i / (kSide * kSide);
  return btVector3((x - kSide / 2) * 1.3f, 2 + y * 1.3f, (z - kSide / 2) * 1.3f);
}

// The wrapper's side: kit actors driven by the frame's stop / start cycle.
double RunWrapper(float &final_height, int &asleep) {
  Physics.create(u"Bin", 1, false);
  const Byte flags = KIT_SHAPE_SIMULATION | KIT_SHAPE_SCENE_QUERY | KIT_SHAPE_VISUALIZATION;
  // One friction whether sliding or not, as Bullet has.
  PhysMtrl wood;
  wood.reset().bounciness(0.3f).frictionStatic(1.2f).frictionDynamic(1.2f);
  KitMaterial &material = *wood.kit();
  KitTransform up;
  up.q = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
  KitRigidStatic *ground = Physx.physics->createRigidStatic(up);
  ground->createShape(KitGeometry::Plane(), material, flags);
  Physx.scene->addActor(*ground);
  std::vector<KitRigidDynamic *> boxes;
  for (int i = 0; i < kSide * kSide * kSide; ++i) {
    btVector3 p = BoxPosition(i);
    KitTransform pose;
    pose.p = {p.x(), p.y(), p.z()};
    KitRigidDynamic *box = Physx.physics->createRigidDynamic(pose);
    box->createShape(KitGeometry::Box(kHalf, kHalf, kHalf), material, flags);
    float density = 1;
    box->updateMassAndInertia(&density, 1);
    box->setSleepThreshold(0);
    Physx.scene->addActor(*box);
    boxes.push_back(box);
  }

  double start = Now();
  for (int i = 0; i < kSteps; ++i) {
    Physics.stopSimulation();
    Physics.startSimulation(kStep);
  }
  Physics.stopSimulation();
  double seconds = Now() - start;
  final_height = 0;
  asleep = 0;
  for (KitRigidDynamic *box : boxes) {
    final_height += box->getGlobalPose().p.y / float(boxes.size());
    asleep += box->isSleeping();
  }
  Physics.del();
  return seconds;
}

// Bullet's side, with the values the wrapper gives its bodies: Bullet multiplies the two
// bodies' coefficients, so each takes the square root of the combined value.
double RunBullet(float &final_height, int &asleep) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.8f, 0));
  world.getSolverInfo().m_restitutionVelocityThreshold = 2;
  // The solver settings the wrapper's scene runs with.
  world.getSolverInfo().m_numIterations = 20;
  world.getSolverInfo().m_solverMode =
      SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_RANDMIZE_ORDER | SOLVER_USE_2_FRICTION_DIRECTIONS;
  const float friction = std::sqrt(1.2f), restitution = std::sqrt(0.3f);

  btStaticPlaneShape plane(btVector3(0, 1, 0), 0);
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &plane));
  ground.setFriction(friction);
  ground.setRestitution(restitution);
  world.addRigidBody(&ground);

  const int count = kSide * kSide * kSide;
  std::vector<btBoxShape *> shapes;
  std::vector<btRigidBody *> bodies;
  const float mass = 8 * kHalf * kHalf * kHalf;
  for (int i = 0; i < count; ++i) {
    btBoxShape *shape = new btBoxShape(btVector3(kHalf, kHalf, kHalf));
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(BoxPosition(i));
    info.m_friction = friction;
    info.m_restitution = restitution;
    info.m_angularDamping = 1 - std::exp(-0.05f);
    // The wrapper's boxes have a sleep threshold of 0, which is Bullet's speeds of 0: never.
    info.m_linearSleepingThreshold = 0;
    info.m_angularSleepingThreshold = 0;
    btRigidBody *body = new btRigidBody(info);
    world.addRigidBody(body);
    shapes.push_back(shape);
    bodies.push_back(body);
  }

  double start = Now();
  for (int i = 0; i < kSteps; ++i) world.stepSimulation(kStep, 0, kStep);
  double seconds = Now() - start;
  final_height = 0;
  asleep = 0;
  for (btRigidBody *body : bodies) {
    final_height += body->getWorldTransform().getOrigin().y() / float(count);
    asleep += body->getActivationState() == ISLAND_SLEEPING;
  }

  for (btRigidBody *body : bodies) {
    world.removeRigidBody(body);
    delete body;
  }
  for (btBoxShape *shape : shapes) delete shape;
  world.removeRigidBody(&ground);
  return seconds;
}

double LastRatio = 0;

// The quickest run of each side counts, so that other work on the machine weighs less.
void BM_FallingBoxes(benchmark::State &state) {
  double wrapper = 1e30, bullet = 1e30;
  float wrapper_height = 0, bullet_height = 0;
  int wrapper_asleep = 0, bullet_asleep = 0;
  Int round = 0;
  for (auto _ : state) {
    // Alternate which side runs first.
    if (round++ % 2) {
      bullet = std::min(bullet, RunBullet(bullet_height, bullet_asleep));
      wrapper = std::min(wrapper, RunWrapper(wrapper_height, wrapper_asleep));
    } else {
      wrapper = std::min(wrapper, RunWrapper(wrapper_height, wrapper_asleep));
      bullet = std::min(bullet, RunBullet(bullet_height, bullet_asleep));
    }
  }
  LastRatio = wrapper / bullet;
  state.counters["ratio"] = LastRatio;
  state.counters["wrapper_ms"] = wrapper * 1000;
  state.counters["bullet_ms"] = bullet * 1000;
  // Both sides simulate the same scene: the boxes' mean height ends up the same.
  state.counters["wrapper_height"] = wrapper_height;
  state.counters["bullet_height"] = bullet_height;
  // Bodies asleep at the end: none on either side.
  state.counters["wrapper_asleep"] = wrapper_asleep;
  state.counters["bullet_asleep"] = bullet_asleep;
}
BENCHMARK(BM_FallingBoxes)->Unit(benchmark::kMillisecond)->Iterations(4);

// The frame's object updates between two calls of step.
void Work(double seconds) {
  for (double end = Wall() + seconds; Wall() < end;) {
  }
}

double LastShare = 0;

void BM_StepShare(benchmark::State &state) {
  constexpr int kBoxes = 400, kFrames = 30, kStepsPerFrame = 3;
  double in_step = 0, waiting = 0, simulated = 0, frames_time = 0;
  for (auto _ : state) {
    Physics.create(u"Bin", 1, false);
    const Byte flags = KIT_SHAPE_SIMULATION | KIT_SHAPE_SCENE_QUERY | KIT_SHAPE_VISUALIZATION;
    KitMaterial &material = *Physics.defaultMaterial.kit();
    KitTransform up;
    up.q = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
    KitRigidStatic *ground = Physx.physics->createRigidStatic(up);
    ground->createShape(KitGeometry::Plane(), material, flags);
    Physx.scene->addActor(*ground);
    for (int i = 0; i < kBoxes; ++i) {
      KitTransform pose;
      // Four layers of 10 x 10, falling for most of the run.
      pose.p = {(i % 10 - 5) * 1.3f, 8 + (i / 100) * 1.3f, (i / 10 % 10 - 5) * 1.3f};
      KitRigidDynamic *box = Physx.physics->createRigidDynamic(pose);
      box->createShape(KitGeometry::Box(kHalf, kHalf, kHalf), material, flags);
      float density = 1;
      box->updateMassAndInertia(&density, 1);
      Physx.scene->addActor(*box);
    }
    double simulated_before = Physx.scene->getStepSeconds();
    const double frames_start = Wall();
    for (int frame = 0; frame < kFrames; ++frame) {
      // The world update waits here for the last frame's steps.
      double start = Wall();
      Physics.stopSimulation();
      waiting += Wall() - start;
      Physics.startSimulation(kStepsPerFrame * kStep);
      in_step += Wall() - start;
      // One step's time of object updates before each call, as the state update and the two
      // draws of a frame make.
      for (int call = 0; call < kStepsPerFrame; ++call) {
        Work(kStep);
        start = Wall();
        Physics.step();
        in_step += Wall() - start;
      }
    }
    double start = Wall();
    Physics.stopSimulation();
    waiting += Wall() - start;
    in_step += Wall() - start;
    frames_time += Wall() - frames_start;
    simulated += Physx.scene->getStepSeconds() - simulated_before;
    Physics.del();
  }
  LastShare = frames_time > 0 ? in_step / frames_time : 0;
  state.counters["share_pct"] = LastShare * 100;
  state.counters["in_step_ms"] = in_step * 1000 / double(state.iterations());
  state.counters["in_stop_ms"] = waiting * 1000 / double(state.iterations());  // of in_step_ms
  state.counters["simulated_ms"] = simulated * 1000 / double(state.iterations());
  state.counters["frames_ms"] = frames_time * 1000 / double(state.iterations());
}
BENCHMARK(BM_StepShare)->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("wrapper / Bullet stepping time: %.3f (target: at most 1.2)\n", LastRatio);
  std::printf("main thread in the physics calls, waits included / the frames' time, 400 boxes: %.2f %% "
              "(target: below 10 %%)\n",
              LastShare * 100);
  return 0;
}
