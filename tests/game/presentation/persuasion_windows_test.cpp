// The persuasion windows as the game's archive holds them: every element found at create, the
// start screen for a candidate and the help panel's toggle.
#include <gtest/gtest.h>

#include "content/asset_ids.h"
#include "engine/io/pak_set.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/wannabe_worker.h"
#include "game/base/modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/presentation/persuasion_cards.h"
#include "support/placeholder_assets.h"
#include "tests/engine/gui/gui_fixtures.h"
#include "tests/game/gui/gui_test_support.h"
#include "persuasion_skills.h"

namespace {
using namespace Ko;

// Puts the three persuasion windows, loaded from the project archive, through a real card game and
// checks what they show. The tests drive two globals: persuasionCards holds the game and
// guiPersuasionCards shows it, so an action on one is usually checked on the other. Tests that lay
// cards first call playing(), which takes who_ through the start button and the trait's flight to
// the selecting state. Because the game, the mouse and the archive set are global, SetUp and
// TearDown bracket each test.
class PersuasionWindows : public Test::GuiFrames {
 protected:
  // The archive has to be mounted before create() runs, since the windows' elements come from it.
  // The three cards given per skill are the x3 that tests read later.
  void SetUp() override {
    GuiFrames::SetUp();
    ASSERT_TRUE(Paks.addFile(String(KO_PROJECT_PAK)));
    table_ = std::make_unique<GuiTest::WindowTable>(true);
    for (GameWindowId id : {GameWindowId::GUI_MinigameExit, GameWindowId::GUI_PersuasionWheel,
                            GameWindowId::GUI_PersuasionCards})
      gameGui.create(id);
    PersuasionTest::GiveSkills(3);
  }
  // Undone in the reverse order: the game is cleared while the window table still stands, and the
  // archive goes after both.
  void TearDown() override {
    PersuasionTest::ClearGame();
    table_.reset();
    Paks.del();
    GuiFrames::TearDown();
  }
  // A game on the candidate's first trait, its flight landed: cards may be laid.
  void playing(Int traitCount = 1) {
    // Keys run t0, t1 and so on. getOrCreate finds a key that is already there, so a second call
    // on the same who_ adds no duplicates.
    for (Int i = 0; i < traitCount; ++i) {
      const String key = String(u"t") + i;
      Trait &t = *who_.traits.getOrCreate(key);
      t.key = t.name = key;
    }
    persuasionCards.start(who_);
    persuasionCards.startButton();
    ASSERT_EQ(persuasionCards.current(), &persuasionCards.nextTrait);
    // Ends the flight by hand instead of waiting on the clock. A failed ASSERT in this helper
    // leaves the helper alone, not the calling test, which then runs on.
    persuasionCards.nextTrait.advance();
    ASSERT_EQ(persuasionCards.current(), &persuasionCards.selecting);
  }
  static void rightClickAt(const Vec2 &at) {
    Mouse.position = at;
    // The pushed state lasts for one update. It is cleared afterwards so that a later update does
    // not take the same click again.
    Mouse.buttons[MOUSE_RIGHT] = INPUT_PUSHED;
    guiPersuasionCards.update();
    Mouse.buttons[MOUSE_RIGHT] = 0;
  }
  Ko::Test::PlaceholderAssets assets;
  std::unique_ptr<GuiTest::WindowTable> table_;
  WannabeWorker who_;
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
  // Two traits fill slots 0 and 1; slots 2 to 4 must stay without an image.
  for (Int i = 2; i < 5; ++i) EXPECT_FALSE(c.traitSlots[i]->image.is()) << i;
  EXPECT_EQ(c.availableTexts[4]->text, u"x3");
  // A count of zero is shown as no text at all, not as x0.
  EXPECT_EQ(c.playedTexts[4]->text, u"");
  EXPECT_EQ(c.usedImages[4]->colorAdd, Color(150, 150, 150, 0));
  EXPECT_EQ(c.nameText->text, u"Hilda, Cook, level 2");
}

TEST_F(PersuasionWindows, LongDescriptionsAreCutAtASpace) {
  String eighty;
  for (Int i = 0; i < 8; ++i) eighty += u"abcd efgh ";
  // Eight times ten characters is exactly the limit: a text of 80 is returned unchanged, with its
  // trailing space.
  ASSERT_EQ(eighty.length(), 80);
  EXPECT_EQ(GUI_PersuasionCards::shortDescription(eighty), eighty);
  String longer = eighty;
  longer += u"x";
  String expected;
  // With 81 characters the text is cut at its last space, index 79, so 79 characters remain and
  // the dots follow the word directly.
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
  // Help is open at this point. If closing left the flag set, the next helpClicked would hide the
  // help instead of showing it.
  guiMinigameExit.closeClicked();
  EXPECT_FALSE(c.helpShown);
  c.helpClicked();
  EXPECT_TRUE(c.helpShown);
}
TEST_F(PersuasionWindows, ARightClickOverASkillButtonTakesOneOfItsCardsBack) {
  playing();
  PersuasionCardsGame &g = persuasionCards;
  GUI_PersuasionCards &c = guiPersuasionCards;
  g.layCard(4);
  ASSERT_EQ(g.played[4], 1);
  EXPECT_EQ(c.playedTexts[4]->text, u"x1");
  // Away from every skill button nothing is taken back.
  rightClickAt(Vec2(-100, -100));
  EXPECT_EQ(g.played[4], 1);
  // The button is found by name while the counts use the skill's index; btn_wisdom belongs to
  // index 4.
  rightClickAt(c.get<Button>(u"btn_wisdom", GO_BUTTON).screenRect().center());
  EXPECT_EQ(g.played[4], 0);
  EXPECT_EQ(g.available[4], 3);
  EXPECT_EQ(c.playedTexts[4]->text, u"");
  EXPECT_EQ(c.availableTexts[4]->text, u"x3");
}

TEST_F(PersuasionWindows, TheBetShowsEachSkillsFactor) {
  playing();
  PersuasionCardsGame &g = persuasionCards;
  // A card lies on skill 0 alone, yet bet() fills the factors of the other skills too. The steps
  // are not even: 1 gives x1.25 but 3 gives x2, and -4 leaves the text blank.
  const Int modifiers[PersuasionSkillCount] = {3, 1, -2, 0, -4};
  for (Int i = 0; i < PersuasionSkillCount; ++i) g.target.modifiers.m[i] = modifiers[i];
  g.layCard(0);
  g.bet();
  const Char *const shown[PersuasionSkillCount] = {u"x2", u"x1.25", u"x0.5", u"x1", u""};
  for (Int i = 0; i < PersuasionSkillCount; ++i) EXPECT_EQ(guiPersuasionCards.factorTexts[i]->text, shown[i]) << i;
}

TEST_F(PersuasionWindows, TheScoreCountsOverTheThresholdAndEndsGreenWhenReached) {
  struct Case {
    Int cards;
    const Char *shown;
    // Five cards at double value make 10.0, which meets the threshold of 10 exactly and counts as
    // reached; four make 8.0 and end red.
    Color color;
  } cases[] = {{5, u"10.0/10", Color(0, 255, 0, 255)}, {4, u"8.0/10", Color(255, 0, 0, 255)}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.cards);
    // The second case reuses the same game and candidate, so the state and traits of the first
    // must go before playing() starts over.
    modeCards.current = nullptr;
    who_.traits.clear();
    playing();
    PersuasionCardsGame &g = persuasionCards;
    for (Int &m : g.target.modifiers.m) m = 3;  // every card counts twice
    g.target.threshold = 10;
    // Spreads the cards over the skills, so five cards take one from each of five skills and stay
    // within the three given.
    for (Int i = 0; i < k.cards; ++i) g.layCard(i % PersuasionSkillCount);
    g.bet();
    Text &score = *guiPersuasionCards.scoreText;
    // At 600 ms the count is still running; the further 1000 ms take it past its end, where the
    // final colour is set.
    Ko::Test::FakeMs += 600;
    g.score.drawGui();
    ASSERT_EQ(score.codes.count(), 1);
    EXPECT_EQ(score.codes[0].color, Color(255, 255, 255, 255)) << "white while it counts";
    Ko::Test::FakeMs += 1000;
    g.score.drawGui();
    EXPECT_EQ(score.text, k.shown);
    ASSERT_EQ(score.codes.count(), 1);
    EXPECT_EQ(score.codes[0].colorMode, 1);
    // The code must point at the start of the current text, so that the colour covers the whole
    // score.
    EXPECT_EQ(score.codes[0].position, score.text());
    EXPECT_EQ(score.codes[0].color, k.color);
  }
}
}  // namespace
