// Closest hits on 1,000 boxes standing on a triangle-mesh floor, on the same scene built through
// the wrapper and directly in Bullet; "ratio" is the wrapper's quickest run over Bullet's, and
// both sides must hit the same number of times.
// - 10,000 rays down through Physics::ray with a hit record (the physics lock, the kit's filter
//   and per-shape tests, the hit record with the floor's true triangle normal) against Bullet's
//   rayTest with its closest-hit callback (target: at most 1.25).
// - 10,000 balls of 0.3 m swept 50 m down slantwise through the kit's sweep asking for the nearest hit against
//   Bullet's convexSweepTest with its closest-hit callback (target: at most 1.3).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include "engine/physics/actor.h"
#include "engine/physics/physics.h"

namespace {
using namespace Ko;
using namespace Ko::Platform;

constexpr int kRays = 10000, kBoxes = 1000, kGrid = 32;  // the floor: 32 x 32 quads
constexpr float kFloor = 50;                              // half its side
constexpr int kPasses = 8;                                // over each pair of scenes
constexpr float kBall = 0.3f;                             // the swept balls' radius
// The sweeps go slantwise, so that each one's swept box holds many boxes.
const btVector3 kSweep = btVector3(0.6f, -0.7f, 0.4f).normalized() * 50;

double Now() { return double(std::clock()) / CLOCKS_PER_SEC; }

struct Scene {
  std::vector<btVector3> floor_points;
  std::vector<int> floor_indices;
  std::vector<btVector3> boxes;  // centres of 1 m boxes on the floor
  std::vector<btVector3> starts;  // rays go 40 m straight down from there
};

const Scene &TheScene() {
  static const Scene scene = [] {
    Scene s;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-kFloor, kFloor), height(0, 0.5f);
    for (int z = 0; z <= kGrid; ++z)
      for (int x = 0; x <= kGrid; ++x)
        s.floor_points.push_back(btVector3(-kFloor + 2 * kFloor * x / kGrid, height(rng), -kFloor + 2 * kFloor * z / kGrid));
    for (int z = 0; z < kGrid; ++z)
      for (int x = 0; x < kGrid; ++x) {
        int a = z * (kGrid + 1) + x, b = a + 1, c = a + kGrid + 1, d = c + 1;
        s.floor_indices.insert(s.floor_indices.end(), {a, c, b, b, c, d});
      }
    for (int i = 0; i < kBoxes; ++i) s.boxes.push_back(btVector3(across(rng), 1.5f, across(rng)));
    for (int i = 0; i < kRays; ++i) s.starts.push_back(btVector3(across(rng), 30, across(rng)));
    return s;
  }();
  return scene;
}

// The wrapper's scene: a kit triangle mesh for the floor and the boxes as actors.
class WrapperScene {
 public:
  WrapperScene() {
    const Scene &s = TheScene();
    Physics.create(u"Bin", 1, false);
    std::vector<KitVec> points;
    for (const btVector3 &p : s.floor_points) points.push_back({p.x(), p.y(), p.z()});
    KitTriangleMeshDesc desc;
    desc.points = {UInt(points.size()), UInt(sizeof(KitVec)), points.data()};
    desc.triangles = {UInt(s.floor_indices.size() / 3), UInt(3 * sizeof(int)), s.floor_indices.data()};
    OutputStream cooked;
    Physx.cooking[1]->cookTriangleMesh(desc, cooked);
    InputStream in(cooked.data, UInt(cooked.size));
    mesh_ = Physx.physics->createTriangleMesh(in);
    floor_ = Physx.physics->createRigidStatic(KitTransform());
    floor_->createShape(KitGeometry::TriangleMesh(mesh_), *Physics.defaultMaterial.kit(),
                        KIT_SHAPE_SIMULATION | KIT_SHAPE_SCENE_QUERY | KIT_SHAPE_VISUALIZATION)
        ->setQueryFilterData({1, 0, 0, 0});
    Physx.scene->addActor(*floor_);
    boxes_ = std::vector<Actor>(kBoxes);
    for (int i = 0; i < kBoxes; ++i) {
      Vec c(s.boxes[size_t(i)].x(), s.boxes[size_t(i)].y(), s.boxes[size_t(i)].z());
      boxes_[size_t(i)].create(Box(c - Vec(0.5f), c + Vec(0.5f)), 0);
    }
  }
  ~WrapperScene() {
    for (Actor &a : boxes_) a.del();
    floor_->release();
    mesh_->release();
    Physics.del();
  }
  double rays(int &hits) const {
    hits = 0;
    PhysHit hit;
    double start = Now();
    for (const btVector3 &p : TheScene().starts) hits += Physics.ray(Vec(p.x(), p.y(), p.z()), Vec(0, -40, 0), &hit);
    return Now() - start;
  }
  double sweeps(int &hits) const {
    hits = 0;
    KitQueryFilterData filter;
    filter.data.word0 = ~0u;
    const KitGeometry ball = KitGeometry::Sphere(kBall);
    double start = Now();
    for (const btVector3 &p : TheScene().starts) {
      KitTransform pose;
      pose.p = {p.x(), p.y(), p.z()};
      KitHitBuffer<KitSweepHit> found;
      Physics.lock.enterRead();
      const btVector3 dir = kSweep.normalized();
      hits += Physx.scene->sweep(ball, pose, {dir.x(), dir.y(), dir.z()}, kSweep.length(), found, KIT_HIT_DEFAULT,
                                 filter) &&
              found.hasBlock;
      Physics.lock.leaveRead();
    }
    return Now() - start;
  }

 private:
  KitTriangleMesh *mesh_ = nullptr;
  KitRigidStatic *floor_ = nullptr;
  std::vector<Actor> boxes_;
};

// The same scene built directly in Bullet.
class BulletScene {
 public:
  BulletScene()
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
        vertices_(int(TheScene().floor_indices.size() / 3), const_cast<int *>(TheScene().floor_indices.data()),
                  3 * sizeof(int), int(TheScene().floor_points.size()),
                  const_cast<btScalar *>(&TheScene().floor_points[0].x()), sizeof(btVector3)),
        floor_shape_(&vertices_, true),
        floor_(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floor_shape_)),
        box_shape_(btVector3(0.5f, 0.5f, 0.5f)) {
    world_.addRigidBody(&floor_);
    for (const btVector3 &c : TheScene().boxes) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &box_shape_);
      info.m_startWorldTransform.setOrigin(c);
      bodies_.push_back(new btRigidBody(info));
      world_.addRigidBody(bodies_.back());
    }
  }
  ~BulletScene() {
    for (btRigidBody *body : bodies_) {
      world_.removeRigidBody(body);
      delete body;
    }
    world_.removeRigidBody(&floor_);
  }
  double rays(int &hits) const {
    hits = 0;
    double start = Now();
    for (const btVector3 &p : TheScene().starts) {
      btVector3 to = p - btVector3(0, 40, 0);
      btCollisionWorld::ClosestRayResultCallback ray(p, to);
      world_.rayTest(p, to, ray);
      hits += ray.hasHit();
    }
    return Now() - start;
  }
  double sweeps(int &hits) const {
    hits = 0;
    btSphereShape ball(kBall);
    double start = Now();
    for (const btVector3 &p : TheScene().starts) {
      const btTransform from(btQuaternion::getIdentity(), p), to(btQuaternion::getIdentity(), p + kSweep);
      btCollisionWorld::ClosestConvexResultCallback sweep(from.getOrigin(), to.getOrigin());
      world_.convexSweepTest(&ball, from, to, sweep);
      hits += sweep.hasHit();
    }
    return Now() - start;
  }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btTriangleIndexVertexArray vertices_;
  btBvhTriangleMeshShape floor_shape_;
  btRigidBody floor_;
  btBoxShape box_shape_;
  std::vector<btRigidBody *> bodies_;
};

double LastRatio = 0, LastSweepRatio = 0;

// Both scenes stand side by side and their passes alternate, so that other work on the machine
// falls on both alike; the quickest pass of each counts.
template <typename WrapperPass, typename BulletPass>
double Alternate(benchmark::State &state, WrapperPass ours_pass, BulletPass their_pass) {
  double wrapper = 1e30, bullet = 1e30;
  int wrapper_hits = 0, bullet_hits = 0;
  for (auto _ : state) {
    WrapperScene ours;
    BulletScene theirs;
    for (int pass = 0; pass < kPasses; ++pass) {
      wrapper = std::min(wrapper, (ours.*ours_pass)(wrapper_hits));
      bullet = std::min(bullet, (theirs.*their_pass)(bullet_hits));
    }
  }
  const double ratio = wrapper / bullet;
  state.counters["ratio"] = ratio;
  state.counters["wrapper_ms"] = wrapper * 1000;
  state.counters["bullet_ms"] = bullet * 1000;
  state.counters["wrapper_hits"] = wrapper_hits;
  state.counters["bullet_hits"] = bullet_hits;
  return ratio;
}

void BM_ClosestRays(benchmark::State &state) {
  LastRatio = Alternate(state, &WrapperScene::rays, &BulletScene::rays);
}
BENCHMARK(BM_ClosestRays)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ClosestSweeps(benchmark::State &state) {
  LastSweepRatio = Alternate(state, &WrapperScene::sweeps, &BulletScene::sweeps);
}
BENCHMARK(BM_ClosestSweeps)->Unit(benchmark::kMillisecond)->Iterations(4);
}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("Physics::ray / Bullet's rayTest, 10,000 closest hits: %.3f (target: at most 1.25)\n", LastRatio);
  std::printf("The kit's sweep / Bullet's convexSweepTest, 10,000 closest hits: %.3f (target: at most 1.3)\n",
              LastSweepRatio);
  return 0;
}
