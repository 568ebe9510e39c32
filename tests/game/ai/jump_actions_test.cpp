// Jumping down: the jump carries the character as far as its clip's "Root" keys travel and lands
// it on the floor below, the clip's drop stretched to that height; with every landing blocked it
// does not begin; no landing spot is left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "content/asset_ids.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/skel_anim.h"
#include "engine/graphics/skeleton.h"
#include "game/ai/action.h"
#include "game/ai/actions/jump_actions.h"
#include "game/ai/virtual_target.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "tests/game/characters/body_assets.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

constexpr Flt Travel = 1.2f;

// While it lives the "Animation" cache answers the jump with a one-second clip whose "Root"
// moves Travel forward and drops 0.5.
class JumpClip {
 public:
  JumpClip() { Animations.setLoadUser(Load, nullptr); }
  ~JumpClip() {
    Animations.lock();
    Animations.freeAll();
    Animations.unlock();
    Animations.setLoadUser([](Animation &a, const String &name, void *) { return a.load(name); }, nullptr);
  }
  JumpClip(const JumpClip &) = delete;
  JumpClip &operator=(const JumpClip &) = delete;

 private:
  static Bool Load(Animation &a, const String &name, void *) {
    if (name != AssetIds::Animation::drink_jumpDown.toText()) return false;
    a.del();
    a.duration = 1;
    AnimBone &root = a.getBone("Root", 0, 0, 0);
    root.keys.positions.setNum(3);
    root.keys.positions[0] = {0, Vec(0, 0.5f, 0)};
    root.keys.positions[1] = {0.5f, Vec(0, 0.7f, 0.6f)};
    root.keys.positions[2] = {1, Vec(0, 0, Travel)};
    return true;
  }
};

class JumpDown : public ::testing::Test {
 protected:
  void SetUp() override { ChrAssets::MakeSkeleton(skeleton_); }
  void TearDown() override {
    gameClock.totalHours = 0;
    gameClock.timeUnits = 0;
  }
  Worker &Jumper(FixtureTavern &tavern, const Vec &at, Skeleton *skeleton = nullptr) {
    Worker &w = tavern.worker(at);
    w.skeleton.create(skeleton ? skeleton : &skeleton_, 1, Matrix(Vec()));
    FixtureTavern::place(w, at);
    return w;
  }
  static const AnimBone &RootKeys(Character &c) {
    const SkelAnim *binding = c.skeleton.findSkelAnim(AssetIds::Animation::drink_jumpDown);
    const Animation &clip = *binding->animation;
    return clip.bones[clip.findBoneIndex("Root", 0, 0, 0)];
  }

  Ko::Test::PlaceholderAssets assets_;
  Skeleton skeleton_;
};

TEST_F(JumpDown, TheJumpLandsOnTheFloorBelowAsFarAsTheClipTravels) {
  struct Case {
    Flt height, floor;
  };
  for (const Case c : {Case{4.3f, 2}, Case{1.0f, 0}, Case{0.4f, 0}}) {
    SCOPED_TRACE(c.height);
    // A skeleton for each round: its clip bindings go with the round's animations.
    Skeleton skeleton;
    ChrAssets::MakeSkeleton(skeleton);
    FixtureTavern tavern;
    JumpClip clip;  // over the tavern's own animations
    const Vec start(10, c.height, 10);
    Worker &w = Jumper(tavern, start, &skeleton);
    EXPECT_FLOAT_EQ(jumpLength(w), Travel);
    Bool started = false;
    Action &jump = Ko::Test::StartAction(w, u"jumpingDown", started);
    ASSERT_TRUE(started);
    const TulObject *landing = jump.extra.other.get();
    ASSERT_NE(landing, nullptr);
    EXPECT_FLOAT_EQ(landing->pos().y, c.floor);

    ASSERT_TRUE(jump.prototype->perform(jump));
    jump.performed = 1;
    // The clip now drops exactly down to the floor, and the jumper waits on it.
    const Mema<AnimKeyVec> &keys = RootKeys(w).keys.positions;
    EXPECT_NEAR(std::fabs(keys[0].v.y - keys[keys.count() - 1].v.y), c.height - c.floor, 1e-5f);
    EXPECT_FLOAT_EQ(w.pos().y, c.floor);
    EXPECT_EQ(w.controller.actor.group(), 10);
    EXPECT_NEAR(jump.waitTimer, 2.7f, 1e-5f);

    tavern.runUntilIdle(w, 60);
    ASSERT_EQ(w.ai.actions.count(), 0);
    const Vec end = w.pos();
    EXPECT_FLOAT_EQ(end.y, c.floor);
    EXPECT_NEAR(std::hypot(end.x - start.x, end.z - start.z), Travel, 1e-4f);
    EXPECT_EQ(w.controller.actor.group(), 1);
    EXPECT_EQ(virtualTargets.count(), 0);
  }
}

TEST_F(JumpDown, NoFreeLandingOrNoClipMeansNoJump) {
  FixtureTavern tavern;
  JumpClip clip;  // over the tavern's own animations
  Worker &w = Jumper(tavern, Vec(10, 2.5f, 10));
  // Furniture all around the jumper covers every spot the jump could reach.
  GameObject &crates = tavern.object(Vec(10, 1, 10), {u"decor"});
  crates.actor.create(Ball(Travel + 0.5f, Vec()), 1, nullptr, true);
  crates.actor.pos(Vec(10, 1, 10)).group(12).obj(&crates);
  Bool started = true;
  Ko::Test::StartAction(w, u"jumpingDown", started);
  EXPECT_FALSE(started);
  EXPECT_EQ(virtualTargets.count(), 0);

  crates.actor.del();
  Worker &bare = tavern.worker(Vec(20, 2.5f, 20));
  bare.skeleton.create(nullptr, 1, Matrix(Vec(20, 2.5f, 20)));  // a body without clips
  Ko::Test::StartAction(bare, u"jumpingDown", started);
  EXPECT_FALSE(started);
  // The same jumper with room around it does jump; a cancelled jump takes its landing along.
  Action &jump = Ko::Test::StartAction(w, u"jumpingDown", started);
  ASSERT_TRUE(started);
  EXPECT_EQ(virtualTargets.count(), 1);
  w.ai.cancelAllActions(true);
  EXPECT_EQ(virtualTargets.count(), 0);
  (void)jump;
}
}  // namespace
