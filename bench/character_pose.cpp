// A tavern's worth of character bodies (230) on one skeleton, each frame steered along a path
// and posed: weights, blend, bending and the root, then the bone matrices. Against it, the same
// skeletons given the same animations at the same weights directly by the animated skeleton and
// their matrices from the same roots. Every iteration runs both sides, taking turns at going
// first; "ratio" is the mean of the bodies' time over the plain skeletons' (target: at most 1.5).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/timer.h"
#include "engine/physics/physics.h"
#include "game/characters/chr_base.h"
#include "game/base/game_clock.h"
#include "game/objects/object_hooks.h"
#include "tests/support/path_floor_world.h"
#include "support/alternate.h"
#include "tests/game/characters/body_assets.h"

namespace {
using namespace Ko;
using KoBench::Alternate;

class Body : public ChrBase {
 public:
  Vec pos() const override { return skeleton.root.matrix.pos; }
  Int roomId() const override { return -1; }
  using ChrBase::pos;
};

constexpr Int kBodies = 230;

// The animations and weights the body's blend gives, straight into a plain skeleton.
void PlainBlend(AnimatedSkeleton &k, const ChrBase &body) {
  const ChrBlend &bl = body.blend;
  const ChrAnimSet &s = body.animSet;
  const Flt a = bl.moveWeight, b = bl.crouchWeight, h = bl.runWeight, m = bl.backwardWeight, l = bl.strafeWeight,
            f = bl.customWeight, c = bl.previousWeight, q = bl.slotIdleWeight;
  const Flt e = (1 - b) * (1 - a), t = a * b * (1 - l), v = a * (1 - b) * (1 - l) * (1 - h), w = a * (1 - b) * (1 - l) * h;
  const Flt K = 10 * bl.idleOffset + Flt(Time.appTime()), phase = bl.walkPhase;
  k.clear();
  k.animate(s.idle, K, (1 - f) * e * (1 - c) - (1 - f) * q, false);
  k.animate(s.crouchIdle, K, b * (1 - a), false);
  k.animate(s.walk, phase, (1 - m) * v, false);
  k.animate(s.walk, -phase, m * v, false);
  k.animate(s.run, phase, (1 - m) * w, false);
  k.animate(s.run, -phase, m * w, false);
  k.animate(s.crouchWalk, phase, (1 - m) * t, false);
  k.animate(s.crouchWalk, -phase, m * t, false);
  k.animate(s.slotIdle, K, (1 - f) * q, false);
  k.animate(s.custom, body.customAnimTime, f * (1 - c), body.fighting != 0);
  k.animate(s.previousCustom, body.previousAnimTime, c, false);
  k.updateMatrix(body.skeleton.root.matrix);
}

void CharacterPose(benchmark::State &state) {
  Physics.create(u"Bin", 1, false);
  {
    ChrAssets::Animations animations;
    Skeleton skeleton;
    ChrAssets::MakeSkeleton(skeleton);
    Mesh mesh;
    ChrAssets::MakeMesh(mesh, skeleton);
    gameClock = GameClock();
    gameClock.frameTime = 1.0f / 60;
    gameClock.frameHours = gameClock.frameTime * gameClock.rate;
    // Open ground under every body's long straight walk, so that every body keeps steering.
    Ko::Test::PathFloorWorld paths({{-8, -4, 40, 84}});
    if (!paths.built()) state.SkipWithError("no path world");

    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<AnimatedSkeleton> plain(kBodies);
    for (Int i = 0; i < kBodies; ++i) {
      Object o;
      ChrAssets::MakeObject(o, &mesh, Matrix(Vec(Flt(i % 15) * 2, 0, Flt(i / 15) * 2)));
      std::unique_ptr<Body> b = std::make_unique<Body>();
      b->create(o);
      o.mesh.clear();
      b->moveTo(b->pos() + Vec(Flt(i % 7) - 3, 0, 50));
      b->running = i % 3 == 0;
      b->sneaking = i % 23 == 0;  // a thief now and then
      if (i % 4 == 0) {
        b->playAnimation(AssetIds::Animation::character_spare, -1, false);
        b->busy = 1;
      }
      plain[size_t(i)].create(&skeleton, 1, b->matrix());
      bodies.push_back(std::move(b));
    }
    // Weights settle before the timing starts.
    for (Int frame = 0; frame < 30; ++frame)
      for (auto &b : bodies) b->steerAndPose();

    Alternate(
        state, "skeleton_ms",
        [&] {
          for (auto &b : bodies) b->steerAndPose();
          benchmark::DoNotOptimize(bodies.back()->skeleton.bones[0].matrix);
        },
        [&] {
          for (Int i = 0; i < kBodies; ++i) PlainBlend(plain[size_t(i)], *bodies[size_t(i)]);
          benchmark::DoNotOptimize(plain.back().bones[0].matrix);
        });
    objectHooks = ObjectHooks();
    gameClock = GameClock();
    bodies.clear();
  }
  Physics.del();
}
BENCHMARK(CharacterPose)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
