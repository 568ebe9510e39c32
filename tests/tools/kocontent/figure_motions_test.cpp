// The figure's animations as the archive holds them, posed on the archive's skeleton the way a
// character's blend poses it: the joints stand where the turns each motion is made of put them,
// worked out here from the skeleton's rest joints alone; the hands reach the mouth when eating and
// drinking, the punch goes ahead, a lying body lies on its back, and two motions blended give the
// pose between them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/asset_ids.h"
#include "content_fixtures.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/skeleton.h"
#include "engine/math/animated_skeleton.h"
#include "tools/kocontent/motions.h"

namespace Ko::ContentTest {
namespace {
constexpr Flt Deg = 3.14159265f / 180;

class FigureMotions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mounted.ok);
    skeleton = Skeletons.acquire(AssetIds::Skeleton::character_figure, nullptr, false);
    ASSERT_NE(skeleton, nullptr);
    ASSERT_GT(skeleton->bones.count(), 15);
  }
  void TearDown() override {
    if (skeleton) Skeletons.releaseRef(skeleton);
    Animations.freeAll();
    Skeletons.freeAll();
  }

  Int bone(const char *name) const {
    const Int i = skeleton->findBoneIndex(name);
    EXPECT_GE(i, 0) << name;
    return i;
  }
  Vec rest(const char *name) const { return skeleton->bones[bone(name)].pos; }

  // The figure in the animation at the time, standing at the origin.
  void pose(const UID &animation, Flt time) { poseBlend(animation, time, UID(), 0, 0); }
  // The first animation, then the second laid over it with its weight.
  void poseBlend(const UID &first, Flt time, const UID &second, Flt secondTime, Flt weight) {
    posed.create(skeleton, 1, Matrix(1.0f));
    posed.clear();
    const SkelAnim *a = posed.getSkelAnim(first);
    ASSERT_NE(a, nullptr);
    posed.animate(a, time, 1, false);
    if (second.valid()) posed.animate(posed.getSkelAnim(second), secondTime, weight, true);
    posed.updateMatrix(Matrix(1.0f));
  }
  // Where a joint of the posed figure stands: its rest point carried by its bone.
  Vec joint(const char *name) const { return rest(name) * posed.bones[bone(name)].matrix; }
  // The mouth before the head's joint and a little above it; the right palm below the wrist.
  Vec mouth() const { return (rest("Head") + Vec(0, 0.05f, 0.1f)) * posed.bones[bone("Head")].matrix; }
  Vec palm() const { return (rest("HandR") + Vec(0, -0.04f, 0)) * posed.bones[bone("HandR")].matrix; }
  Flt seconds(const char *key) const { return Tool::MotionSeconds(Tool::MotionOfKey(key)); }

  Mounted mounted{KO_PROJECT_PAK};
  Skeleton *skeleton = nullptr;
  AnimatedSkeleton posed;
};

// A limb's vector turned forward by the angle in degrees: about the figure's side axis, the lower
// end of a hanging limb coming forward (its top end going back for a bone that points up).
Vec Forward(const Vec &v, Flt degrees) {
  const Flt c = std::cos(degrees * Deg), s = std::sin(degrees * Deg);
  return Vec(v.x, v.y * c + v.z * s, -v.y * s + v.z * c);
}

void Near(const Vec &got, const Vec &want, Flt within, const char *what) {
  EXPECT_LT(Dist(got, want), within) << what << ": at " << got.x << " " << got.y << " " << got.z << ", wanted " << want.x
                                     << " " << want.y << " " << want.z;
}

// A leg posed by its thigh's and its knee's forward turns about a moved pelvis: the knee and the
// ankle.
struct Leg {
  Vec knee, ankle;
};

TEST_F(FigureMotions, TheWalkAndTheRunSwingTheLegsAgainstEachOtherAndBendTheKneeComingForward) {
  auto leg = [&](const char *side, const Vec &pelvis, Flt thigh, Flt knee) {
    const std::string s(side);
    const Vec hip = rest(("Leg" + s + "U").c_str()), kneeRest = rest(("Leg" + s + "D").c_str()),
              ankleRest = rest(("Foot" + s + "0").c_str());
    Leg l;
    l.knee = hip + pelvis + Forward(kneeRest - hip, thigh);
    l.ankle = l.knee + Forward(ankleRest - kneeRest, thigh + knee);
    return l;
  };
  struct Case {
    const char *key;
    Flt cycle;  // the moment, as a share of the cycle
    Vec pelvis;
    Flt leftThigh, leftKnee, rightThigh, rightKnee;
  } cases[] = {
      // The left leg passing under the body with its knee bent most, the right behind it.
      {"character.walkMale", 0, Vec(), 0, -38, 0, -8},
      {"character.walkMale", 0.25f, Vec(0, -0.01f, 0), 25, -8, -25, -8},
      {"character.walkFemale", 0.75f, Vec(0, -0.01f, 0), -25, -8, 25, -8},
      {"character.run", 0.25f, Vec(0, -0.03f, 0), 40, -8, -40, -8},
      {"character.run", 0.5f, Vec(), 0, -8, 0, -68},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.cycle));
    const AssetIds::Entry *e = nullptr;
    for (const AssetIds::Entry &x : AssetIds::Table)
      if (std::string(x.kind) == "Animation" && x.key == std::string(c.key)) e = &x;
    ASSERT_NE(e, nullptr);
    pose(e->id, c.cycle * seconds(c.key));
    const Leg left = leg("L", c.pelvis, c.leftThigh, c.leftKnee), right = leg("R", c.pelvis, c.rightThigh, c.rightKnee);
    Near(joint("LegLD"), left.knee, 0.005f, "left knee");
    Near(joint("FootL0"), left.ankle, 0.005f, "left ankle");
    Near(joint("LegRD"), right.knee, 0.005f, "right knee");
    Near(joint("FootR0"), right.ankle, 0.005f, "right ankle");
  }
  // Each footfall tells the character to step.
  const Animation *walk = Animations.acquire(AssetIds::Animation::character_walkMale, nullptr, false);
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->eventOccurs("step", 0, 0.01f));
  EXPECT_TRUE(walk->eventOccurs("step", walk->duration * 0.5f, 0.01f));
  EXPECT_FALSE(walk->eventOccurs("step", walk->duration * 0.25f, 0.01f));
  Animations.releaseRef(const_cast<Animation *>(walk));
}

TEST_F(FigureMotions, SeatedTheThighsLieForwardAtTheSeatAndTheShinsHangDown) {
  for (const UID &id : {AssetIds::Animation::guest_seated, AssetIds::Animation::character_slotIdle,
                        AssetIds::Animation::anim_M_Common_Sit_Eat_Soup_Var02}) {
    pose(id, 0);
    for (const char *side : {"L", "R"}) {
      const std::string s(side);
      const Vec hip = rest(("Leg" + s + "U").c_str()) + Vec(0, -0.15f, 0);
      const Vec knee = hip + Forward(rest(("Leg" + s + "D").c_str()) - rest(("Leg" + s + "U").c_str()), 90);
      Near(joint(("Leg" + s + "D").c_str()), knee, 0.005f, "knee");
      Near(joint(("Foot" + s + "0").c_str()), knee + (rest(("Foot" + s + "0").c_str()) - rest(("Leg" + s + "D").c_str())),
           0.005f, "ankle");
    }
  }
}

TEST_F(FigureMotions, EatingAndDrinkingBringTheRightHandToTheMouthAndDownAgain) {
  struct Case {
    const char *key;
    UID id;
  } cases[] = {{"anim.M_Common_Sit_Eat_Soup_Var02", AssetIds::Animation::anim_M_Common_Sit_Eat_Soup_Var02},
               {"guest.drinking", AssetIds::Animation::guest_drinking},
               {"anim.F_DrinkingBeer", AssetIds::Animation::anim_F_DrinkingBeer}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    const Flt cycle = seconds(c.key);
    pose(c.id, cycle * 0.5f);
    EXPECT_LT(Dist(palm(), mouth()), 0.12f) << "the hand at the mouth";
    pose(c.id, 0);
    EXPECT_GT(Dist(palm(), mouth()), 0.25f) << "the hand down";
  }
}

TEST_F(FigureMotions, ALyingBodyLiesOnItsBackAndAPunchGoesAhead) {
  pose(AssetIds::Animation::sleep_lying, 0);
  const Vec pelvis = rest("Body") + Vec(0, -0.05f, 0);
  // Head and feet at the pelvis's height, the head behind it, the feet ahead of it.
  Near(joint("Head"), pelvis + Vec(0, 0, -(rest("Head").y - rest("Body").y)), 0.01f, "head");
  Near(joint("FootL0"), pelvis + Vec(rest("FootL0").x, 0, rest("Body").y - rest("FootL0").y), 0.02f, "left foot");
  // The face looks up: the head's forward is the world's up.
  EXPECT_GT(posed.bones[bone("Head")].matrix.z.y, 0.99f);

  const Flt fight = seconds("fight.attack1");
  pose(AssetIds::Animation::fight_attack1, fight * 0.25f);  // the blow's height
  const Vec shoulder = joint("ArmRU"), blow = joint("HandR");
  EXPECT_GT(blow.z - shoulder.z, 0.3f) << "the fist out before the shoulder";
  EXPECT_NEAR(blow.y, shoulder.y, 0.1f);
  pose(AssetIds::Animation::fight_attack1, fight * 0.75f);  // back on guard
  EXPECT_LT(joint("HandR").z, blow.z - 0.1f);
  EXPECT_GT(joint("HandR").y, joint("ArmRU").y - 0.05f) << "the fists up";
}

TEST_F(FigureMotions, WorkHoldsBothHandsBeforeTheBodyAndABlendPosesHalfwayBetween) {
  pose(AssetIds::Animation::work_device, 0);
  for (const char *hand : {"HandL", "HandR"}) EXPECT_GT(joint(hand).z, 0.2f) << hand;

  // Standing blended half into sitting: the pelvis half as low, the thighs half as far forward.
  poseBlend(AssetIds::Animation::character_idle, 0, AssetIds::Animation::guest_seated, 0, 0.5f);
  const Vec hip = rest("LegLU") + Vec(0, -0.075f, 0);
  Near(joint("LegLD"), hip + Forward(rest("LegLD") - rest("LegLU"), 45), 0.005f, "half-seated knee");
}

TEST(FigureMotionKeys, EachKeyFamilyGetsItsMotion) {
  using Tool::Motion;
  struct Case {
    const char *key;
    Motion motion;
  } cases[] = {{"character.walkMale", Motion::Walk},     {"M_Drunk_Walk", Motion::Walk},
               {"character.crouchWalk", Motion::CrouchWalk}, {"character.carryWalk", Motion::CarryWalk},
               {"character.run", Motion::Run},           {"M_Running_funny_scared", Motion::Run},
               {"guest.seated", Motion::Sit},            {"guest.seatedWait3", Motion::Sit},
               {"M__Common_Sit_Eat_Rapid_Var01", Motion::SitEat}, {"M_Common_Sit_BeerDrink_Toast_Var02", Motion::SitDrink},
               {"guest.drinking", Motion::Drink},        {"sleep.lying", Motion::Lie},
               {"F_GoToBed", Motion::Lie},               {"drink.passOutFloor", Motion::Lie},
               {"chores.makeBed", Motion::Work},         {"work.mop", Motion::Work},
               {"M_Common_Stand_FloorWashing_Var01", Motion::Work}, {"fight.attack2", Motion::Fight},
               {"M_Kicking", Motion::Fight},             {"anim.kickOutGesture", Motion::Gesture},
               {"M_Common_Dance_Full_Var01", Motion::Dance}, {"character.idle", Motion::Stand}};
  for (const Case &c : cases) EXPECT_EQ(int(Tool::MotionOfKey(c.key)), int(c.motion)) << c.key;
}
}  // namespace
}  // namespace Ko::ContentTest
