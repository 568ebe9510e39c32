// The body's animation: custom plays, the walk choice by injury and drink, footsteps, the
// overlay and the bend of the pose.
#include "engine/math/animated_skeleton.h"
#include "tests/game/characters/body_fixture.h"

namespace ChrTest {
namespace {
namespace Anim = AssetIds::Animation;
const UID kSwing(11, 0, 0, 77), kDance(12, 0, 0, 77), kWave(13, 0, 0, 77);

class Pose : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    for (const UID &id : {kSwing, kDance, kWave}) animations.add(id);
  }
  SkelAnim *find(Body &b, const UID &id) { return b.skeleton.findSkelAnim(id); }
};

TEST_F(Pose, ALoopedPlayTakesOverAtOnceOnceTheClockRuns) {
  Body &b = make();
  ASSERT_TRUE(b.playAnimation(kSwing, 2, false));
  EXPECT_FLOAT_EQ(b.customAnimRate, 0.5f);
  EXPECT_EQ(b.fighting, 0);
  b.customAnimTime = 0.7f;
  ASSERT_TRUE(b.playAnimation(kDance, -1, false));
  EXPECT_EQ(b.animSet.custom, find(b, kDance));
  EXPECT_EQ(b.animSet.previousCustom, find(b, kSwing));
  EXPECT_FLOAT_EQ(b.previousAnimTime, 0.7f);
  EXPECT_EQ(b.customAnimTime, 0);
  EXPECT_EQ(b.fighting, 1);
  EXPECT_EQ(b.blend.customWeight, 1);
  EXPECT_EQ(b.blend.previousWeight, 1);
  // Paused, the previous one stays; the next running update drops it.
  runClock(0);
  b.updateBlendWeights();
  EXPECT_EQ(b.blend.previousWeight, 1);
  runClock(1);
  b.updateBlendWeights();
  EXPECT_EQ(b.blend.previousWeight, 0);
  // Keeping the time carries the position over.
  b.customAnimTime = 0.3f;
  b.playAnimation(kSwing, 0, true);
  EXPECT_FLOAT_EQ(b.customAnimTime, 0.3f);
  EXPECT_FLOAT_EQ(b.customAnimRate, 999999.0f);
}

TEST_F(Pose, ATimedPlayRisesWhileBusyAndFallsAfter) {
  Body &b = make();
  b.playAnimation(kSwing, 3, false);
  b.busy = 1;
  for (Int i = 0; i < 15; ++i) b.updateBlendWeights();
  EXPECT_NEAR(b.blend.customWeight, 0.5f, 1e-4f);
  b.busy = 0;
  for (Int i = 0; i < 6; ++i) b.updateBlendWeights();
  EXPECT_NEAR(b.blend.customWeight, 0.1f, 1e-4f);
}

TEST_F(Pose, APlayTheSkeletonLacksEndsTheProgram) {
  Body &b = make();
  EXPECT_EXIT(b.playAnimation(UID(99, 0, 0, 77), -1, false), ::testing::ExitedWithCode(255), "not found in skeleton");
}

TEST_F(Pose, TheWalkFollowsInjuryThenDrinkAndRunningLeavesItAlone) {
  struct Case {
    Flt hurt, drunk;
    UID idle, walk;
    const UID *run;  // null: unchanged
    Flt factor;      // below 0: unchanged
  };
  const UID injured = Anim::character_injuredRun;
  const Case cases[] = {
      {3.5f, 0, Anim::character_hurtIdle, Anim::character_heavyInjuryWalk, &injured, 0.7f},
      {2.5f, 2, Anim::character_hurtIdle, Anim::character_injuryWalk, &injured, 0.8f},
      {1.5f, 2, Anim::character_drunkIdle, Anim::character_drunkWalk, nullptr, -1},
      {1.5f, 0, Anim::character_lightInjuryIdle, Anim::character_lightInjuryWalk, nullptr, 0.9f},
      {0.5f, 0, Anim::character_lightInjuryIdle, Anim::character_limpWalk, nullptr, 0.5f},
      {0, 0, Anim::character_idle, Anim::character_walkMale, nullptr, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.hurt << " " << c.drunk);
    Body &b = make();
    b.setSpeedFactor(u"hurt", 0.25f, true);
    SkelAnim *run = b.animSet.run;
    b.hurtLevel = c.hurt;
    b.drunkLevel = c.drunk;
    b.chooseWalkAnimation();
    EXPECT_EQ(b.animSet.idle, find(b, c.idle));
    EXPECT_EQ(b.animSet.walk, find(b, c.walk));
    EXPECT_EQ(b.animSet.run, c.run ? find(b, *c.run) : run);
    EXPECT_EQ(b.animSet.slotIdle, find(b, Anim::character_slotIdleAgain));
    EXPECT_FLOAT_EQ(b.speedFactors.find(String(u"hurt"))->value, c.factor < 0 ? 0.25f : c.factor);
  }

  // Healed below 2 the injured run stays; running changes nothing but the factor.
  Body &b = make();
  b.hurtLevel = 2.5f;
  b.chooseWalkAnimation();
  b.hurtLevel = 0.5f;
  b.chooseWalkAnimation();
  EXPECT_EQ(b.animSet.run, find(b, Anim::character_injuredRun));
  const ChrAnimSet before = b.animSet;
  b.running = 1;
  b.hurtLevel = 3.5f;
  b.chooseWalkAnimation();
  EXPECT_EQ(b.animSet.walk, before.walk);
  EXPECT_EQ(b.animSet.idle, before.idle);
  EXPECT_FLOAT_EQ(b.speedFactors.find(String(u"hurt"))->value, 1);
}

TEST_F(Pose, OnlyAWalkingBodyOnTheGroundStepsAndAdvancesItsPhase) {
  for (Int forward : {0, 1}) {
    SCOPED_TRACE(forward);
    Body &b = make();
    for (Int i = 0; i < 90; ++i) {
      b.controller.onGround = true;
      b.forwardDir = forward;
      b.updatePose();
    }
    if (forward) {
      EXPECT_GT(b.blend.walkPhase, 1.0f);
      EXPECT_EQ(b.footsteps, 1);  // the step at half a second, once in the first pass
    } else {
      EXPECT_EQ(b.blend.walkPhase, 0);
      EXPECT_EQ(b.footsteps, 0);
    }
  }
  // Off the ground no step is heard.
  Body &b = make();
  for (Int i = 0; i < 90; ++i) {
    b.forwardDir = 1;
    b.updatePose();
  }
  EXPECT_EQ(b.footsteps, 0);
}

TEST_F(Pose, TheOverlayFadesInPlaysOnceAndFadesOut) {
  Body &b = make();
  b.startOverlay(kWave);
  ASSERT_NE(b.overlay.animation, nullptr);
  auto frames = [&](Int n) {
    for (Int i = 0; i < n; ++i) {
      tick();
      b.blendAnimations();
    }
  };
  frames(30);
  EXPECT_NEAR(b.overlay.weight, 0.5f, 1e-3f);
  EXPECT_EQ(b.overlay.time, 0);  // the time waits for the full weight
  frames(60);
  EXPECT_EQ(b.overlay.weight, 1);
  EXPECT_NEAR(b.overlay.time, 0.5f, 0.02f);
  frames(60);
  EXPECT_LT(b.overlay.weight, 1);
  frames(60);
  EXPECT_EQ(b.overlay.animation, nullptr);
  // A skeleton without the animation shows none.
  b.startOverlay(UID(98, 0, 0, 77));
  EXPECT_EQ(b.overlay.animation, nullptr);
}

TEST_F(Pose, ASkeletonWithoutAPelvisBendsAsOneWhosePelvisPointsUp) {
  Skeleton bare;
  ChrAssets::MakeSkeleton(bare, ChrAssets::Pelvis::Missing);
  Mesh bare_mesh;
  ChrAssets::MakeMesh(bare_mesh, bare);
  // The spine's world matrix after one pose at the pitch.
  auto spine = [](Mesh &m, Flt pitch) {
    Object o;
    ChrAssets::MakeObject(o, &m, Matrix(Vec()));
    Body b;
    b.create(o);
    b.blend.idleOffset = 0;
    b.pitch = pitch;
    b.updatePose();
    o.mesh.clear();
    return b.skeleton.bones[1].matrix;
  };
  const Matrix up = spine(mesh, 0.3f), missing = spine(bare_mesh, 0.3f), straight = spine(bare_mesh, 0);
  EXPECT_LT(Dist(up.y, missing.y) + Dist(up.z, missing.z), 1e-4f);
  EXPECT_GT(Dist(missing.y, straight.y) + Dist(missing.z, straight.z), 0.05f);
}
}  // namespace
}  // namespace ChrTest
