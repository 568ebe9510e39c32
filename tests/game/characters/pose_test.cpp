// The body's animation: custom plays, the walk choice by injury and drink, footsteps, the
// overlay and the bend of the pose.
#include <vector>

#include "engine/math/animated_skeleton.h"
#include "tests/game/characters/body_fixture.h"
#include "tests/support/path_floor_world.h"

namespace ChrTest {
namespace {
namespace Anim = AssetIds::Animation;
// These ids are registered by this fixture itself, so each test knows which plays the skeleton can
// resolve. The ids starting with 98 and 99 used further down are not among them and stand for
// animations the skeleton lacks.
const UID kSwing(11, 0, 0, 77), kDance(12, 0, 0, 77), kWave(13, 0, 0, 77);

// Fixture for the body's pose. It adds three animations to those of the base fixture, and its
// tests call the blend and pose steps directly, mostly without the steering around them, so a
// weight or a phase can be checked after an exact number of updates.
class Pose : public BodyTest {
 protected:
  void SetUp() override {
    // The base set-up comes first and the ids are added after it, yet before a test calls make(),
    // so that bodies are built with the three animations already present.
    BodyTest::SetUp();
    for (const UID &id : {kSwing, kDance, kWave}) animations.add(id);
  }
  // Looks the id up in this body's own skeleton. The tests compare pointers, so the expected value
  // has to come from the same body as the animation set under test.
  SkelAnim *find(Body &b, const UID &id) { return b.skeleton.findSkelAnim(id); }
};

// Follows one slot handover: a play of fixed length, a looped play replacing it, then a play that
// keeps the time. The looped play starts at full weight, while the replaced animation keeps its
// weight until an update runs with the clock moving.
TEST_F(Pose, ALoopedPlayTakesOverAtOnceOnceTheClockRuns) {
  Body &b = make();
  // The second argument is the length: 2 gives the rate 1 / 2 = 0.5, and -1 below asks for a loop.
  // The third tells whether the current time is kept.
  ASSERT_TRUE(b.playAnimation(kSwing, 2, false));
  EXPECT_FLOAT_EQ(b.customAnimRate, 0.5f);
  // A play with a length leaves fighting at 0; the looped one below sets it to 1.
  EXPECT_EQ(b.fighting, 0);
  // A time other than 0 makes the handover visible: 0.7 has to move to previousAnimTime while
  // customAnimTime restarts at 0.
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
  // With the clock running again, a single update is enough to take the previous weight from 1 to
  // 0; there is no gradual fade here.
  runClock(1);
  b.updateBlendWeights();
  EXPECT_EQ(b.blend.previousWeight, 0);
  // Keeping the time carries the position over.
  b.customAnimTime = 0.3f;
  // A length of 0 cannot be turned into a rate by division, so the very large rate 999999 is
  // expected instead. The last argument is true, which is why 0.3 survives the change of
  // animation.
  b.playAnimation(kSwing, 0, true);
  EXPECT_FLOAT_EQ(b.customAnimTime, 0.3f);
  EXPECT_FLOAT_EQ(b.customAnimRate, 999999.0f);
}

// Measures both slopes of a timed play. Busy, the weight gains 1/30 per update, so 15 updates give
// 0.5. No longer busy, it loses 1/15 per update, so 6 updates take off 0.4 and leave 0.1. Both
// checks stop short of the limits 0 and 1, where clamping would hide a wrong slope.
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
  // The statement runs in a child process, so the exit does not end the test run. The exit code
  // must be 255 and the text must appear in what the child writes to stderr.
  EXPECT_EXIT(b.playAnimation(UID(99, 0, 0, 77), -1, false), ::testing::ExitedWithCode(255), "not found in skeleton");
}

// Runs the choice for each injury level on a fresh body, then checks two things that depend on
// earlier state: the injured run that outlasts healing, and a running body that keeps its
// animations.
TEST_F(Pose, TheWalkFollowsInjuryThenDrinkAndRunningLeavesItAlone) {
  struct Case {
    // The inputs. The two rows with drink 2 show the precedence: at hurt 2.5 the injury decides,
    // at 1.5 the drink does.
    Flt hurt, drunk;
    UID idle, walk;
    const UID *run;  // null: unchanged
    Flt factor;      // below 0: unchanged
  };
  // A local copy, because the table keeps its address; it has to live as long as the cases do.
  const UID injured = Anim::character_injuredRun;
  // The factor does not simply fall with the injury. It is 0.7 at hurt 3.5 and 0.8 at 2.5, but 0.9
  // at 1.5 and only 0.5 for the limp at 0.5.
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
    // Each case needs its own body, since the injured run set by one case would stay on and spoil
    // the cases that expect the run unchanged.
    Body &b = make();
    // Plants a factor that no row expects, so the drunk row can tell an untouched factor from one
    // set anew. It also makes sure the entry exists when it is looked up below.
    b.setSpeedFactor(u"hurt", 0.25f, true);
    // Taken before the choice is made; rows without a run animation must still show this pointer
    // afterwards.
    SkelAnim *run = b.animSet.run;
    b.hurtLevel = c.hurt;
    b.drunkLevel = c.drunk;
    b.chooseWalkAnimation();
    EXPECT_EQ(b.animSet.idle, find(b, c.idle));
    EXPECT_EQ(b.animSet.walk, find(b, c.walk));
    EXPECT_EQ(b.animSet.run, c.run ? find(b, *c.run) : run);
    // The slot idle is the same in every row, whatever the injury or the drink.
    EXPECT_EQ(b.animSet.slotIdle, find(b, Anim::character_slotIdleAgain));
    EXPECT_FLOAT_EQ(b.speedFactors.find(String(u"hurt"))->value, c.factor < 0 ? 0.25f : c.factor);
  }

  // Healed below 2 the injured run stays; running changes nothing but the factor.
  Body &b = make();
  // Hurt 2.5 installs the injured run, and the next choice at 0.5 does not put the normal one
  // back.
  b.hurtLevel = 2.5f;
  b.chooseWalkAnimation();
  b.hurtLevel = 0.5f;
  b.chooseWalkAnimation();
  EXPECT_EQ(b.animSet.run, find(b, Anim::character_injuredRun));
  // A copy by value, so later changes to the body's set cannot alter what is compared.
  const ChrAnimSet before = b.animSet;
  b.running = 1;
  // On a body that is not running, this level would bring the heavy injury walk and the factor
  // 0.7. Running, the walk and idle stay those of hurt 0.5, and the factor goes from 0.5 to 1.
  b.hurtLevel = 3.5f;
  b.chooseWalkAnimation();
  EXPECT_EQ(b.animSet.walk, before.walk);
  EXPECT_EQ(b.animSet.idle, before.idle);
  EXPECT_FLOAT_EQ(b.speedFactors.find(String(u"hurt"))->value, 1);
}

// Covers three situations with the same 90 updates: standing on the ground, walking on it, and
// walking off it. Only the second may count a footstep.
TEST_F(Pose, OnlyAWalkingBodyOnTheGroundStepsAndAdvancesItsPhase) {
  for (Int forward : {0, 1}) {
    SCOPED_TRACE(forward);
    Body &b = make();
    for (Int i = 0; i < 90; ++i) {
      // Ground and direction are set again before every update, so the result does not rest on
      // whether updatePose leaves them alone.
      b.controller.onGround = true;
      b.forwardDir = forward;
      b.updatePose();
    }
    if (forward) {
      // A phase above 1 means the counter runs on past the end of a pass instead of wrapping back
      // to 0.
      EXPECT_GT(b.blend.walkPhase, 1.0f);
      EXPECT_EQ(b.footsteps, 1);  // the step at half a second, once in the first pass
    } else {
      EXPECT_EQ(b.blend.walkPhase, 0);
      EXPECT_EQ(b.footsteps, 0);
    }
  }
  // Off the ground no step is heard.
  Body &b = make();
  // Differs from the walking pass above only in that onGround is never set, so the missing
  // footstep can be put down to the ground check alone.
  for (Int i = 0; i < 90; ++i) {
    b.forwardDir = 1;
    b.updatePose();
  }
  EXPECT_EQ(b.footsteps, 0);
}

// Traces one overlay through its life by frame count. The weight rises by 1/60 per frame, so it is
// 0.5 at frame 30 and full at 60. The time then runs, reaching about 0.5 at frame 90. By frame 150
// the weight is falling, and by 210 the animation has been dropped.
TEST_F(Pose, TheOverlayFadesInPlaysOnceAndFadesOut) {
  Body &b = make();
  b.startOverlay(kWave);
  ASSERT_NE(b.overlay.animation, nullptr);
  // The clock must advance before each blend, since the fades and the overlay's time are measured
  // over ticked frames.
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
  // The tolerance of 0.02 allows for one frame more or less, which is about 0.017.
  EXPECT_NEAR(b.overlay.time, 0.5f, 0.02f);
  frames(60);
  EXPECT_LT(b.overlay.weight, 1);
  frames(60);
  // The end of the fade clears the pointer, so a null animation is the sign that no overlay is
  // active.
  EXPECT_EQ(b.overlay.animation, nullptr);
  // A skeleton without the animation shows none.
  b.startOverlay(UID(98, 0, 0, 77));
  EXPECT_EQ(b.overlay.animation, nullptr);
}

// Compares three poses of the same bone: the fixture's mesh and a mesh without a pelvis at pitch
// 0.3, and the latter again at pitch 0. A skeleton lacking the pelvis must bend like the complete
// one, not stay straight.
TEST_F(Pose, ASkeletonWithoutAPelvisBendsAsOneWhosePelvisPointsUp) {
  Skeleton bare;
  ChrAssets::MakeSkeleton(bare, ChrAssets::Pelvis::Missing);
  Mesh bare_mesh;
  ChrAssets::MakeMesh(bare_mesh, bare);
  // The spine's world matrix after one pose at the pitch.
  auto spine = [](Mesh &m, Flt pitch) {
    // Object and body are built anew for each call, so no blend state is carried from one pose to
    // the next.
    Object o;
    ChrAssets::MakeObject(o, &m, Matrix(Vec()));
    Body b;
    b.create(o);
    // The same idle offset in every call leaves the mesh and the pitch as the only differences.
    b.blend.idleOffset = 0;
    b.pitch = pitch;
    b.updatePose();
    // The mesh belongs to the caller and outlives this object, so the object lets go of it before
    // it is destroyed.
    o.mesh.clear();
    // Returned as a copy, because the body and its bones end with the lambda.
    return b.skeleton.bones[1].matrix;
  };
  const Matrix up = spine(mesh, 0.3f), missing = spine(bare_mesh, 0.3f), straight = spine(bare_mesh, 0);
  EXPECT_LT(Dist(up.y, missing.y) + Dist(up.z, missing.z), 1e-4f);
  // Guards the check above: if the pitch bent nothing, both skeletons would agree trivially. The
  // bent spine must therefore differ clearly from the straight one.
  EXPECT_GT(Dist(missing.y, straight.y) + Dist(missing.z, straight.z), 0.05f);
}

// Bodies in each part of the blend, posed for 40 frames: a walker at the camera, a sneaking
// runner whose crouch plants its foot, a pitched body walking slantwise (bent, head included
// at the end), a fighter turning on the spot and a gliding flyer, at distances that disable
// nothing, the head's children, or the toes too. Their root and bone matrices are the ones
// this scene was recorded with.
TEST_F(Pose, AFixedSceneOfBodiesPosesAsRecorded) {
  // The idle's time and the real step come from the engine's clock, and the distances from the
  // camera: all three as a fresh start leaves them, whatever ran before. Both are given back
  // after, for the caches stamp their releases with the clock.
  struct Restore {
    // Both globals are captured when the struct is constructed, so it has to be declared before
    // they are changed. The destructor also runs when an ASSERT leaves the test early, so later
    // tests get them back in that case too.
    TimeClass time = Time;
    VecD camera = ActiveView.camPos;
    ~Restore() {
      Time = time;
      ActiveView.camPos = camera;
    }
  } restore;
  Time = TimeClass();
  // The clock source is set before create(), and the ten ticks that follow bring the step and the
  // time to the same state on every run. The recorded numbers depend on this sequence.
  Time.setClock(TimeClock{Ticks, 60});
  Time.create();
  for (Int i = 0; i < 10; ++i) tick();
  ActiveView.camPos = VecD();
  // Open ground under both walks: each runs straight to its end.
  Ko::Test::PathFloorWorld paths({{-24, -8, 24, 44}});
  ASSERT_TRUE(paths.built());
  Body &walker = make(Matrix(Vec(0, 0, 0)));
  Body &sneaker = make(Matrix(Vec(20, 0, 5)));
  Body &slant = make(Matrix(Vec(10, 0, 0)));
  Body &fighter = make(Matrix(Vec(-20, 0, 6)));
  Body &flyer = make(Matrix(Vec(3, 0, 9)));
  // This order is also the order of the recorded values; a body moved or inserted here shifts
  // every block after it.
  Body *all[] = {&walker, &sneaker, &slant, &fighter, &flyer};
  Flt offset = 0.1f;
  for (Body *b : all) {
    // The offsets run 0.1, 0.3, 0.5, 0.7 and 0.9, which gives each body a known idle position of
    // its own that the recording relies on.
    b->blend.idleOffset = offset;
    offset += 0.2f;
    b->controller.onGround = true;
  }
  walker.moveTo(Vec(4, 0, 30));
  sneaker.running = 1;
  sneaker.sneaking = 1;
  sneaker.moveTo(Vec(-5, 0, 40));
  slant.pitch = 0.3f;
  // A length of -1 loops the play, so it is at full weight from the first frame and the fighter's
  // pose does not depend on a fade.
  fighter.playAnimation(AssetIds::Animation::character_spare, -1, false);
  fighter.busy = 1;
  fighter.turnTo(Vec(-30, 0, -4), 1);
  flyer.controller.flying = true;
  flyer.running = 1;
  flyer.moveInput = Vec(0.5f, 0.2f, 1);
  for (Int frame = 0; frame < 40; ++frame) {
    tick();
    walker.steerAndPose();
    sneaker.steerAndPose();
    fighter.steerAndPose();
    // The slant body is posed without steering, so its directions and yaw rate are supplied by
    // hand in every frame. The others go through steerAndPose.
    slant.forwardDir = 1;
    slant.strafeDir = -1;
    slant.yawRate = 0.4f;
    slant.updatePose();
    flyer.forwardDir = 1;
    flyer.turnDir = 1;
    flyer.steerAndPose();
  }
  // Has to come after the last frame and before the matrices are collected, because the recorded
  // slant values include its effect.
  slant.applyPose();

  std::vector<Flt> posed;
  // Flattens a matrix into 12 numbers, the three axes followed by the position, which is the
  // layout of the table below.
  auto add = [&](const Matrix &m) {
    for (const Vec &v : {m.x, m.y, m.z, m.pos})
      for (Flt f : {v.x, v.y, v.z}) posed.push_back(f);
  };
  for (Body *b : all) {
    // One root and seven bones make 8 matrices, or 8 * 12 = 96 numbers per body and 480 for all
    // five. Another bone count would misalign the comparison, so the test stops here.
    ASSERT_EQ(b->skeleton.bones.count(), 7);
    add(b->skeleton.root.matrix);
    for (const AnimSkelBone &bone : b->skeleton.bones) add(bone.matrix);
  }
  // Each matrix as x, y, z and pos.
  const Flt recorded[] = {
      // the walker: root, then bones 0 to 6
      0.991227865f, -2.52562204e-05f, -0.132163897f, 2.50346693e-05f, 1, -3.33796061e-06f,
      0.132163897f, 0, 0.991227865f, -2.25312015e-05f, 0, 3.00416445e-06f,
      0.991227865f, -2.52562204e-05f, -0.132163897f, 2.50346693e-05f, 1, -3.33796061e-06f,
      0.132163897f, 0, 0.991227865f, -2.25312015e-05f, 0, 3.00416445e-06f,
      -0.991228104f, 2.52562259e-05f, 0.132163927f, 0.118769191f, 0.438835323f, 0.89068377f,
      -0.0579756945f, 0.898567617f, -0.434988827f, -0.142515525f, 0.67339766f, -1.06882167f,
      0.991227865f, -2.52562204e-05f, -0.132163897f, 2.50346693e-05f, 1, -3.33796061e-06f,
      0.132163897f, 0, 0.991227865f, -2.25312015e-05f, 0, 3.00416445e-06f,
      0.991227865f, -2.52562204e-05f, -0.132163897f, 2.50346693e-05f, 1, -3.33796061e-06f,
      0.132163897f, 0, 0.991227865f, -2.25312015e-05f, 0, 3.00416445e-06f,
      -0.991228104f, 2.52562259e-05f, 0.132163927f, 0.118769191f, 0.438835323f, 0.89068377f,
      -0.0579756945f, 0.898567617f, -0.434988827f, -0.142515525f, 0.67339766f, -1.06882167f,
      0.991227865f, -2.52562204e-05f, -0.132163897f, 2.50346693e-05f, 1, -3.33796061e-06f,
      0.132163897f, 0, 0.991227865f, -2.37829354e-05f, -0.0500000007f, 3.17106242e-06f,
      0.991227865f, -2.52562204e-05f, -0.132163897f, 2.50346693e-05f, 1, -3.33796061e-06f,
      0.132163897f, 0, 0.991227865f, -2.25312015e-05f, 0, 3.00416445e-06f,
      // the sneaker: root, then bones 0 to 6
      0.81373316f, 0.000888106762f, 0.581237912f, -0.00072268222f, 0.999999583f, -0.000516201544f,
      -0.581238151f, 0, 0.813733518f, 20.0006504f, 3.57627869e-07f, 5.00046444f,
      0.81373316f, 0.000888106762f, 0.581237912f, -0.00072268222f, 0.999999583f, -0.000516201544f,
      -0.581238151f, 0, 0.813733518f, 20.0006504f, 3.57627869e-07f, 5.00046444f,
      -0.813733339f, -0.000888106995f, -0.581238031f, -0.511071801f, 0.477396965f, 0.714771271f,
      0.276846439f, 0.878687382f, -0.388927668f, 20.6130695f, 0.627123535f, 4.14211941f,
      0.81373316f, 0.000888106762f, 0.581237912f, -0.00072268222f, 0.999999583f, -0.000516201544f,
      -0.581238151f, 0, 0.813733518f, 20.0006504f, 3.57627869e-07f, 5.00046444f,
      0.81373316f, 0.000888106762f, 0.581237912f, -0.00072268222f, 0.999999583f, -0.000516201544f,
      -0.581238151f, 0, 0.813733518f, 20.0006504f, 3.57627869e-07f, 5.00046444f,
      -0.813733339f, -0.000888106995f, -0.581238031f, -0.511071801f, 0.477396965f, 0.714771271f,
      0.276846439f, 0.878687382f, -0.388927668f, 20.6130695f, 0.627123535f, 4.14211941f,
      0.81373316f, 0.000888106762f, 0.581237912f, -0.00072268222f, 0.999999583f, -0.000516201544f,
      -0.581238151f, 0, 0.813733518f, 20.0006504f, 3.57627869e-07f, 5.00046444f,
      0.81373316f, 0.000888106762f, 0.581237912f, -0.00072268222f, 0.999999583f, -0.000516201544f,
      -0.581238151f, 0, 0.813733518f, 20.0006504f, 3.57627869e-07f, 5.00046444f,
      // the slant: root, then bones 0 to 6
      0.707037508f, 0.00989572983f, 0.707106769f, -0.0139946761f, 0.99990207f, 0,
      -0.707037508f, -0.00989572983f, 0.707106769f, 10.0125952f, 8.81552696e-05f, 0,
      0.707037508f, 0.00989572983f, 0.707106769f, -0.0139946761f, 0.99990207f, 0,
      -0.707037508f, -0.00989572983f, 0.707106769f, 10.0125952f, 8.81552696e-05f, 0,
      -0.923689008f, 0.00169149134f, -0.383139491f, -0.315879166f, 0.562579632f, 0.764018714f,
      0.216838762f, 0.826741517f, -0.519114316f, 10.3748569f, 0.524875104f, -0.916822433f,
      0.707037508f, 0.00989572983f, 0.707106769f, -0.0139946761f, 0.99990207f, 0,
      -0.707037508f, -0.00989572983f, 0.707106769f, 10.0125952f, 8.81552696e-05f, 0,
      0.707037508f, 0.00989572983f, 0.707106769f, -0.0139946761f, 0.99990207f, 0,
      -0.707037508f, -0.00989572983f, 0.707106769f, 10.0125952f, 8.81552696e-05f, 0,
      -0.923689008f, 0.00169149134f, -0.383139491f, -0.315879166f, 0.562579632f, 0.764018714f,
      0.216838762f, 0.826741517f, -0.519114316f, 10.3748569f, 0.524875104f, -0.916822433f,
      0.707037508f, 0.00989572983f, 0.707106769f, -0.0139946761f, 0.99990207f, 0,
      -0.707037508f, -0.00989572983f, 0.707106769f, 10.0132952f, -0.0499069504f, 0,
      0.707037508f, 0.00989572983f, 0.707106769f, -0.0139946761f, 0.99990207f, 0,
      -0.707037508f, -0.00989572983f, 0.707106769f, 10.0125952f, 8.81552696e-05f, 0,
      // the fighter: root, then bones 0 to 6
      -0.69542259f, 0, 0.718600988f, -0, 1, 0,
      -0.718600988f, 0, -0.69542259f, -20, 0, 6,
      -0.69542259f, 0, 0.718600988f, -0, 1, 0,
      -0.718600988f, 0, -0.69542259f, -20, 0, 6,
      0.69542259f, 0, -0.718600988f, -0.652460515f, 0.419058144f, -0.631415486f,
      0.3011356f, 0.907959402f, 0.291422486f, -19.2170467f, 0.697130263f, 6.75769854f,
      -0.69542259f, 0, 0.718600988f, -0, 1, 0,
      -0.718600988f, 0, -0.69542259f, -20, 0, 6,
      -0.69542259f, 0, 0.718600988f, -0, 1, 0,
      -0.718600988f, 0, -0.69542259f, -20, 0, 6,
      0.69542259f, 0, -0.718600988f, -0.652460515f, 0.419058144f, -0.631415486f,
      0.3011356f, 0.907959402f, 0.291422486f, -19.2170467f, 0.697130263f, 6.75769854f,
      -0.69542259f, 0, 0.718600988f, -0, 1, 0,
      -0.718600988f, 0, -0.69542259f, -20, 0, 6,
      -0.69542259f, 0, 0.718600988f, -0, 1, 0,
      -0.718600988f, 0, -0.69542259f, -20, 0, 6,
      // the flyer: root, then bones 0 to 6
      0.84349364f, -0.186412677f, -0.503754735f, 0.35239324f, 0.899853945f, 0.257064164f,
      0.405385673f, -0.394351721f, 0.824711561f, 2.68284607f, 0.0901314616f, 8.76864243f,
      0.84349364f, -0.186412677f, -0.503754735f, 0.35239324f, 0.899853945f, 0.257064164f,
      0.405385673f, -0.394351721f, 0.824711561f, 2.68284607f, 0.0901314616f, 8.76864243f,
      -0.84349364f, 0.186412677f, 0.503754735f, 0.480813205f, -0.156048819f, 0.862825334f,
      0.239451915f, 0.969999611f, 0.0419965535f, 2.52874207f, 1.35721493f, 8.04172897f,
      0.84349364f, -0.186412677f, -0.503754735f, 0.35239324f, 0.899853945f, 0.257064164f,
      0.405385673f, -0.394351721f, 0.824711561f, 2.68284607f, 0.0901314616f, 8.76864243f,
      0.84349364f, -0.186412677f, -0.503754735f, 0.35239324f, 0.899853945f, 0.257064164f,
      0.405385673f, -0.394351721f, 0.824711561f, 2.68284607f, 0.0901314616f, 8.76864243f,
      -0.84349364f, 0.186412677f, 0.503754735f, 0.480813205f, -0.156048819f, 0.862825334f,
      0.239451915f, 0.969999611f, 0.0419965535f, 2.52874207f, 1.35721493f, 8.04172897f,
      0.84349364f, -0.186412677f, -0.503754735f, 0.35239324f, 0.899853945f, 0.257064164f,
      0.405385673f, -0.394351721f, 0.824711561f, 2.66522646f, 0.0451387651f, 8.7557888f,
      0.84349364f, -0.186412677f, -0.503754735f, 0.35239324f, 0.899853945f, 0.257064164f,
      0.405385673f, -0.394351721f, 0.824711561f, 2.68284607f, 0.0901314616f, 8.76864243f,
  };
  // The loop indexes both lists with one counter, so unequal sizes must end the test before it
  // reads past the table.
  ASSERT_EQ(posed.size(), std::size(recorded));
  // The message turns the flat index back into a place. For i = 200, 200 / 96 = 2 is the slant
  // body, the remainder 8 lies in matrix 0, its root, and value 8 is the z component of the z
  // axis.
  for (size_t i = 0; i < posed.size(); ++i)
    EXPECT_NEAR(posed[i], recorded[i], 1e-5f) << "body " << i / 96 << " matrix " << i % 96 / 12 << " value " << i % 12;
}
}  // namespace
}  // namespace ChrTest
