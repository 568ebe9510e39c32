#pragma once
// Bodies and characters over the physics stand-in, made from the in-memory skeleton and mesh,
// with the game clock running at 60 frames a second and every hook empty unless a test fills
// it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/timer.h"
#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"
#include "game/ai/actions/action_base.h"
#include "game/characters/character.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/tavern_state.h"
#include "support/placeholder_assets.h"
#include "tests/game/characters/body_assets.h"
#include "game/ai/virtual_target.h"
#include "game/content/scenario.h"

namespace ChrTest {
using namespace Ko;

constexpr Flt kFrame = 1.0f / 60;

// A body alone: an animal's or a person's, as the tests need it.
class Body : public ChrBase {
 public:
  Ko::Vec pos() const override { return skeleton.root.matrix.pos; }
  Ko::Int roomId() const override { return -1; }
  Ko::Bool isCarrying() const override { return carrying; }
  void playVoice() override { ++footsteps; }
  using ChrBase::pos;

  Ko::Bool carrying = false;
  Ko::Int footsteps = 0;
};

class BodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // One tick of the engine's clock is one frame.
    Time.setClock(TimeClock{Ticks, 60});
    Time.create();
    for (Int i = 0; i < 10; ++i) tick();
    Physics.create(u"Bin", 1, false);
    ChrAssets::MakeSkeleton(skeleton);
    ChrAssets::MakeMesh(mesh, skeleton);
    runClock();
    objectHooks = ObjectHooks();
    gameStateHooks = GameStateHooks();
    tavernHooks = TavernHooks();
  }
  void TearDown() override {
    bodies.clear();
    // The places the characters went to look at go with them, and the professions they took.
    virtualTargets.clear();
    scenario.professions.clear();
    Physics.del();
    gameClock = GameClock();
    objectHooks = ObjectHooks();
    gameStateHooks = GameStateHooks();
    tavernHooks = TavernHooks();
    Time.setClock(SystemClock());
    Time.create();
  }

  static ULong Ticks() { return ticks; }
  static void tick() {
    ++ticks;
    Time.update();
  }

  static void runClock(Int speed = 1) {
    gameClock = GameClock();
    gameClock.speed = speed;
    gameClock.frameTime = kFrame * Flt(speed);
    gameClock.frameHours = gameClock.frameTime * gameClock.rate;
  }

  // A body of the kind, created at the point from an asset with the fixture's mesh.
  template <typename T = Body> T &make(const Matrix &at = Matrix(Vec()), Mesh *with = nullptr) {
    Object o;
    ChrAssets::MakeObject(o, with ? with : &mesh, at);
    std::unique_ptr<T> body = std::make_unique<T>();
    body->create(o);
    T &made = *body;
    bodies.push_back(std::move(body));
    return made;
  }

  Ko::Test::PlaceholderAssets assets;
  ChrAssets::Animations animations;
  Skeleton skeleton;
  Mesh mesh;
  std::vector<std::unique_ptr<ChrBase>> bodies;
  static inline ULong ticks = 0;
};
}  // namespace ChrTest
