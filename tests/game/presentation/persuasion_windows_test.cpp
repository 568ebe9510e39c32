// The persuasion windows as the game's archive holds them: every element found at create, the
// start screen for a candidate and the help panel's toggle.
#include <gtest/gtest.h>

#include "content/asset_ids.h"
#include "engine/io/pak_set.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/wannabe_worker.h"
#include "game/frame/modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/presentation/persuasion_cards.h"
#include "support/placeholder_assets.h"
#include "tests/engine/gui/gui_fixtures.h"
#include "tests/game/gui/gui_test_support.h"

namespace {
using namespace Ko;

class PersuasionWindows : public Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    ASSERT_TRUE(Paks.addFile(String(KO_PROJECT_PAK)));
    table_ = std::make_unique<GuiTest::WindowTable>(true);
    for (GameWindowId id : {GameWindowId::GUI_MinigameExit, GameWindowId::GUI_PersuasionWheel,
                            GameWindowId::GUI_PersuasionCards})
      gameGui.create(id);
    innkeeperSkills.skills.clear();
    for (const Char *key : PersuasionSkillKeys) {
      InnkeeperSkill &s = *innkeeperSkills.skills.getOrCreate(String(key));
      s.key = key;
      s.level = 3;
    }
  }
  void TearDown() override {
    modeCards.current = nullptr;
    persuasionCards.candidate = nullptr;
    innkeeperSkills.skills.clear();
    table_.reset();
    Paks.del();
    GuiFrames::TearDown();
  }
  Ko::Test::PlaceholderAssets assets;
  std::unique_ptr<GuiTest::WindowTable> table_;
};

TEST_F(PersuasionWindows, StartScreenShowsTraitsCardsAndTheCandidate) {
  WannabeWorker w;
  w.name = u"Hilda";
  w.professionTitle = u"Cook";
  w.level = 2;
  for (const Char *key : {u"sly", u"tough"}) {
    Trait &t = *w.traits.getOrCreate(String(key));
    t.key = t.name = key;
    t.icon = CacheRef<Image>(AssetIds::Image::persuasion_hiddenTrait);
  }
  persuasionCards.start(w);
  GUI_PersuasionCards &c = guiPersuasionCards;
  EXPECT_TRUE(c.traitSlots[0]->image.is());
  EXPECT_TRUE(c.traitSlots[1]->image.is());
  for (Int i = 2; i < 5; ++i) EXPECT_FALSE(c.traitSlots[i]->image.is()) << i;
  EXPECT_EQ(c.availableTexts[4]->text, u"x3");
  EXPECT_EQ(c.playedTexts[4]->text, u"");
  EXPECT_EQ(c.usedImages[4]->colorAdd, Color(150, 150, 150, 0));
  EXPECT_EQ(c.nameText->text, u"Hilda, Cook, level 2");
}

TEST_F(PersuasionWindows, LongDescriptionsAreCutAtASpace) {
  String eighty;
  for (Int i = 0; i < 8; ++i) eighty += u"abcd efgh ";
  ASSERT_EQ(eighty.length(), 80);
  EXPECT_EQ(GUI_PersuasionCards::shortDescription(eighty), eighty);
  String longer = eighty;
  longer += u"x";
  String expected;
  for (Int i = 0; i < 79; ++i) expected += eighty[i];
  expected += u"...";
  EXPECT_EQ(GUI_PersuasionCards::shortDescription(longer), expected);
}

TEST_F(PersuasionWindows, HelpTogglesAndTheCloseButtonClearsIt) {
  GUI_PersuasionCards &c = guiPersuasionCards;
  c.helpClicked();
  EXPECT_TRUE(c.helpShown);
  c.helpClicked();
  EXPECT_FALSE(c.helpShown);
  c.helpClicked();
  guiMinigameExit.closeClicked();
  EXPECT_FALSE(c.helpShown);
  c.helpClicked();
  EXPECT_TRUE(c.helpShown);
}
}  // namespace
