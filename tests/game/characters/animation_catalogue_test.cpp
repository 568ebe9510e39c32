/*
 * Checks the global table that maps animation names to asset ids: its size and order, lookup by
 * name, a name listed twice, and its place among the start-up steps. The fixture builds the table
 * before each of its tests and frees it after, while the start-up test does both itself through
 * the wired step.
 */
#include "game/characters/animation_catalogue.h"

#include <gtest/gtest.h>

#include "content/asset_ids.h"
#include "game/base/game_hooks.h"
#include "tests/game/frame/wired_start_up.h"

using namespace Ko;

namespace A = AssetIds::Animation;

class AnimationCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { buildAnimationCatalogue(); }
  void TearDown() override { freeAnimationCatalogue(); }
};

TEST_F(AnimationCatalogueTest, HoldsEveryKeyOnceInCharacterOrder) {
  ASSERT_EQ(AnimationCatalogue.count(), 97);
  // Strictly rising neighbours prove both the order and that no key occurs twice.
  for (Int i = 1; i < AnimationCatalogue.count(); ++i)
    EXPECT_LT(Compare(AnimationCatalogue.key(i - 1), AnimationCatalogue.key(i)), 0) << i;
  for (Int i = 0; i < AnimationCatalogue.count(); ++i) {
    const AnimationEntry &e = AnimationCatalogue[i];
    EXPECT_EQ(Compare(e.key, AnimationCatalogue.key(i), true), 0);
    EXPECT_EQ(Compare(e.name, e.key, true), 0);
    EXPECT_TRUE(e.animationId.valid());
  }
}

TEST_F(AnimationCatalogueTest, LookupIgnoresLetterCaseAndNeverCreates) {
  struct Case {
    const Char *asked;
    const Char *found;  // null: not in the table
    UID id;
  };
  const Case cases[] = {
      {u"m_drunk_walk", u"M_Drunk_Walk", A::anim_M_Drunk_Walk},
      {u"YELLING", u"yelling", A::anim_yelling},
      {u"m_01.flirt", u"M_01.Flirt", A::anim_M_01_Flirt},
      {u"M__Mix_DwarfIdle", u"M__Mix_DwarfIdle", A::anim_M__Mix_DwarfIdle},
      {u"M_Mix_DwarfIdle", nullptr, UID()},  // the double underscore is part of the key
      {u"F_Common_Stand_Surprise_Var01", nullptr, UID()},
      {u"", nullptr, UID()},
  };
  for (const Case &c : cases) {
    const AnimationEntry *e = findAnimation(String(c.asked));
    if (!c.found) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Compare(e->name, c.found, true), 0);
    EXPECT_EQ(e->animationId, c.id);
  }
  // The failed lookups above must not have added entries, so the count is unchanged.
  EXPECT_EQ(AnimationCatalogue.count(), 97);
}

TEST_F(AnimationCatalogueTest, ARepeatedKeyTakesItsLaterId) {
  const AnimationEntry *warm = findAnimation(String(u"M_Common_Stand_WarmingHands_Var01"));
  ASSERT_NE(warm, nullptr);
  EXPECT_EQ(warm->animationId, A::anim_M_Common_Stand_WarmingHands_Var01_again);
  // Guards the check above: if both constants held the same id, it could not tell which one won.
  EXPECT_NE(warm->animationId, A::anim_M_Common_Stand_WarmingHands_Var01);
  // The key is spelled "Suprise"; the correctly spelled form is expected to be missing in the
  // lookup test, so correcting the key would break both.
  const AnimationEntry *surprise = findAnimation(String(u"F_Common_Stand_Suprise_Var01"));
  ASSERT_NE(surprise, nullptr);
  EXPECT_EQ(surprise->animationId, A::anim_F_Common_Stand_Suprise_Var01);
  // Building again changes nothing.
  buildAnimationCatalogue();
  EXPECT_EQ(AnimationCatalogue.count(), 97);
  EXPECT_EQ(findAnimation(String(u"M_Common_Stand_WarmingHands_Var01"))->animationId,
            A::anim_M_Common_Stand_WarmingHands_Var01_again);
}

TEST(AnimationCatalogueInit, TheStartUpStepBuildsIt) {
  InitSteps saved = initSteps;
  // Cleared first, so a non-null step below can only come from the wiring.
  initSteps.buildAnimations = nullptr;
  {
    FrameTest::WiredStartUp wired;
    ASSERT_NE(initSteps.buildAnimations, nullptr);
    initSteps.buildAnimations();
    EXPECT_EQ(AnimationCatalogue.count(), 97);
    // This test runs without the fixture, so it has to empty the global table itself.
    freeAnimationCatalogue();
    EXPECT_EQ(AnimationCatalogue.count(), 0);
  }
  // The wiring object's scope has ended by now, so this restore has the last word on the global
  // steps.
  initSteps = saved;
}
