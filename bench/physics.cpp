// 1,000 boxes falling onto a plane for 600 fixed steps: through the physics wrapper (its frame
// cycle, pair filter, material combining and contact bookkeeping over Bullet) against the same
// scene built directly in Bullet. Each iteration runs both sides and reports the wrapper's
// stepping time over Bullet's as the counter "ratio" (target: at most 1.2).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/physics/physics.h"

namespace {
using Clock = std::chrono::steady_clock;
using namespace Ko;
using namespace Ko::Platform;

constexpr int kSide = 10;  // 10 x 10 x 10 boxes
constexpr int kSteps = 600;
constexpr float kStep = 1.0f / 60;
constexpr float kHalf = 0.5f;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

btVector3 BoxPosition(int i) {
  int x = i % kSide, z = (i / kSide) % kSide, y = i / (kSide * kSide);
  return btVector3((x - kSide / 2) * 1.3f, 2 + y * 1.3f, (z - kSide / 2) * 1.3f);
}

// The wrapper's side: kit actors driven by the frame's stop / start cycle.
double RunWrapper(float &final_height) {
  Physics.create(u"Bin", 1, false);
  const Byte flags = KIT_SHAPE_SIMULATION | KIT_SHAPE_SCENE_QUERY | KIT_SHAPE_VISUALIZATION;
  KitMaterial &material = *Physics.defaultMaterial.kit();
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
    Physx.scene->addActor(*box);
    boxes.push_back(box);
  }

  Clock::time_point start = Clock::now();
  for (int i = 0; i < kSteps; ++i) {
    Physics.stopSimulation();
    Physics.startSimulation(kStep);
  }
  Physics.stopSimulation();
  double seconds = Seconds(start);
  final_height = boxes.back()->getGlobalPose().p.y;
  Physics.del();
  return seconds;
}

// Bullet's side, with the values the wrapper gives its bodies: Bullet multiplies the two
// bodies' coefficients, so each takes the square root of the combined value.
double RunBullet(float &final_height) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.8f, 0));
  world.getSolverInfo().m_restitutionVelocityThreshold = 2;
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
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    btRigidBody *body = new btRigidBody(info);
    world.addRigidBody(body);
    shapes.push_back(shape);
    bodies.push_back(body);
  }

  Clock::time_point start = Clock::now();
  for (int i = 0; i < kSteps; ++i) world.stepSimulation(kStep, 0, kStep);
  double seconds = Seconds(start);
  final_height = bodies.back()->getWorldTransform().getOrigin().y();

  for (btRigidBody *body : bodies) {
    world.removeRigidBody(body);
    delete body;
  }
  for (btBoxShape *shape : shapes) delete shape;
  world.removeRigidBody(&ground);
  return seconds;
}

double LastRatio = 0;

void BM_FallingBoxes(benchmark::State &state) {
  double wrapper = 0, bullet = 0;
  float wrapper_height = 0, bullet_height = 0;
  for (auto _ : state) {
    wrapper += RunWrapper(wrapper_height);
    bullet += RunBullet(bullet_height);
  }
  LastRatio = wrapper / bullet;
  state.counters["ratio"] = LastRatio;
  state.counters["wrapper_ms"] = wrapper * 1000 / double(state.iterations());
  state.counters["bullet_ms"] = bullet * 1000 / double(state.iterations());
  // Both sides simulate the same scene: the top box ends up at about the same height.
  state.counters["height_gap"] = std::fabs(wrapper_height - bullet_height);
  state.counters["hw"] = wrapper_height; state.counters["hb"] = bullet_height;
}
BENCHMARK(BM_FallingBoxes)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("wrapper / Bullet stepping time: %.3f (target: at most 1.2)\n", LastRatio);
  return 0;
}
