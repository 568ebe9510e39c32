// The fight animation on a real skeleton: one it has plays timed or held, one it lacks is left out.
#include "game/ai/fighting_module.h"
#include "tests/game/characters/body_fixture.h"

namespace ChrTest {
namespace {
const UID kDodge(21, 0, 0, 77);

class FightAnimation : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    animations.add(kDodge);
  }
};

TEST_F(FightAnimation, AnAnimationTheSkeletonLacksIsSkippedAndTheBodyKeepsItsPose) {
  Body &b = make();
  FightingAnimation a;
  a.play(b, kDodge, false);
  SkelAnim *dodge = b.skeleton.findSkelAnim(kDodge);
  ASSERT_NE(dodge, nullptr);
  EXPECT_EQ(b.animSet.custom, dodge);
  EXPECT_EQ(b.fighting, 1);
  EXPECT_EQ(a.held, 0);
  // A custom model without the fight set: no end of the program, the last pose stays.
  a.play(b, UID(99, 0, 0, 77), true);
  EXPECT_EQ(b.animSet.custom, dodge);
  EXPECT_EQ(a.active, 1);
  EXPECT_EQ(a.held, 1);
  EXPECT_FLOAT_EQ(a.duration, 0);
}
}  // namespace
}  // namespace ChrTest
