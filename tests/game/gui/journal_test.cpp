// The journal's pages from the game's archive: which challenges get rows and marks, the parts of
// the selected one, watching and claiming, the needs by fame threshold, the upgrade points and
// the wheel outside the tree's frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/mouse.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "game/tavern/upgrade.h"
#include "game/tavern/upgrade_manager.h"
#include "game/base/challenge.h"
#include "guest_windows_fixture.h"
#include "tests/game/script/script_test_support.h"

namespace {
using namespace Ko;
using GuestWindowsTest::GuestWindows;
using MenuTest::Text8;

// Fills the shared scenario, need catalogue and tavernState with challenges, needs and upgrades,
// opens the journal's pages on them and reads back rows, button states and texts. The data has to
// exist before a page is opened, because opening builds the rows. Selection is mostly imitated by
// writing the list's cursor and calling the page's handler directly, so the page's logic is tested
// apart from mouse hits; only the wheel test places the pointer.
class Journal : public GuestWindows {
 protected:
  // Title and language text are both the key, so a row's text can be compared with the key. Only
  // the flags passed here are written: showReward, claimed and optional are left as they are, and
  // a test sets them on the returned reference.
  static Challenge &challenge(const char16_t *key, Byte locked = 0, Byte completed = 0, Byte sub = 0) {
    Challenge &c = *scenario.challenges.getOrCreate(String(key));
    c.key = key;
    c.locked = locked;
    c.completed = completed;
    c.isSub = sub;
    c.title = key;
    langTexts.map(String(u"challanges.") + key + u"@Name")->text = key;
    return c;
  }
  static std::vector<std::string> rows(const Memc<ListElm> &list) {
    std::vector<std::string> out;
    for (const ListElm &r : list) out.push_back(Text8(r.text));
    return out;
  }
  static Bool disabled(GuiObjs &w, const Char *b) { return w.get<Button>(b, GO_BUTTON).disabled_ != 0; }
};

// Creation order and key order would both put "done" before "open", so only the completed flag
// explains the expected order. "hidden" is completed as well as locked, which shows that the lock
// wins.
TEST_F(Journal, OpenChallengesComeFirstAndLockedOrSubChallengesGetNoRow) {
  challenge(u"done", 0, 1).showReward = 1;
  challenge(u"hidden", 1, 1);
  challenge(u"open");
  challenge(u"part", 0, 0, 1);
  guiJournalQuests.open();
  EXPECT_EQ(rows(guiJournalQuests.rows), (std::vector<std::string>{"open", "done"}));
  EXPECT_EQ(guiJournalQuests.rows[0].colour, Color(0, 0, 0, 255));
  EXPECT_EQ(guiJournalQuests.rows[1].colour, Color(128, 128, 128, 255));
  EXPECT_NE(guiJournalQuests.rows[1].image2.get(), nullptr);  // the reward waits
}

TEST_F(Journal, PartsShowTheirStateAndAnOptionalPartHasAStarAndNoIcon) {
  Challenge &parent = challenge(u"parent");
  // The parent holds keys, not objects, so the parts may be created after it, provided they exist
  // before onSelect() builds partRows. The locked p4 gets no row there.
  for (const char16_t *k : {u"p1", u"p2", u"p3", u"p4"}) parent.subChallenges.add(String(k));
  challenge(u"p1", 0, 1, 1);
  challenge(u"p2", 0, 0, 1);
  challenge(u"p3", 0, 1, 1).optional = 1;
  challenge(u"p4", 1, 0, 1);
  guiJournalQuests.open();
  EXPECT_EQ(rows(guiJournalQuests.rows), std::vector<std::string>{"parent"});
  guiJournalQuests.list.cursor = 0;
  guiJournalQuests.onSelect();
  const Memc<ListElm> &parts = guiJournalQuests.partRows;
  EXPECT_EQ(rows(parts), (std::vector<std::string>{"p1", "p2", "*p3"}));
  EXPECT_NE(parts[0].image.get(), parts[1].image.get());  // done and open marks
  EXPECT_EQ(parts[2].image.get(), nullptr);
}

// watch() toggles the row under the cursor. The first call moves the mark from b to a, since one
// challenge at most is watched; the second, on the same row, clears a's flag, the current key and
// the row's image.
TEST_F(Journal, WatchingTwiceLeavesNoChallengeWatched) {
  challenge(u"a");
  challenge(u"b").shown = 1;
  guiJournalQuests.open();
  guiJournalQuests.list.cursor = 0;
  guiJournalQuests.watch();
  EXPECT_EQ(Text8(tavernState.currentChallengeKey), "a");
  EXPECT_EQ(scenario.challenges.find(String(u"b"))->shown, 0);
  EXPECT_NE(guiJournalQuests.rows[0].image.get(), nullptr);
  guiJournalQuests.watch();
  EXPECT_EQ(scenario.challenges.find(String(u"a"))->shown, 0);
  EXPECT_FALSE(tavernState.currentChallengeKey.is());
  EXPECT_EQ(guiJournalQuests.rows[0].image.get(), nullptr);
}

TEST_F(Journal, AClaimRunsTheRewardOnceAndThenTheButtonIsDisabled) {
  ScriptTest::SetNil("claims");
  Challenge &c = challenge(u"won", 0, 1);
  c.showReward = 1;
  // The script counts its own runs: from nil it gives 1, and a second run would give 2. The global
  // is set to nil first so that no earlier count is added.
  c.rewardScript = u"claims = (claims or 0) + 1";
  guiJournalQuests.open();
  guiJournalQuests.list.cursor = 0;
  guiJournalQuests.onSelect();
  EXPECT_FALSE(disabled(guiJournalQuests, u"claim"));
  guiJournalQuests.claim();
  guiJournalQuests.claim();
  EXPECT_EQ(ScriptTest::Results("claims"), std::vector<std::string>{"i:1"});
  EXPECT_EQ(c.claimed, 1);
  EXPECT_TRUE(disabled(guiJournalQuests, u"claim"));
  EXPECT_EQ(guiJournalQuests.rows[0].image2.get(), nullptr);
  // An empty reward script only marks the claim.
  Challenge &quiet = challenge(u"quiet", 0, 1);
  // This challenge was created after open(), so it is chosen by key and not through a row: claim()
  // goes by selectedKey.
  guiJournalQuests.selectedKey = u"quiet";
  guiJournalQuests.claim();
  EXPECT_EQ(quiet.claimed, 1);
}

// The needs are created in falling order of threshold, so the rows must come out reversed. The
// product is cut, not rounded: 0.99 gives 9.9 and shows 9, while 2.5 shows 25 and is held in
// number as 250.
TEST_F(Journal, NeedsShowTheirFameTimesTenSortedByThreshold) {
  const struct {
    const char16_t *key;
    Flt threshold;
  } needs[] = {{u"a", 2.5f}, {u"b", 0.99f}, {u"c", 0}};
  for (const auto &n : needs) {
    NeedBase &b = *needCatalogue.getOrCreate(String(n.key));
    b.key = n.key;
    b.text = n.key;
    b.threshold = n.threshold;
  }
  guiJournalTaverns.open();
  const Memc<ListElm> &r = guiJournalTaverns.rows;
  ASSERT_EQ(r.count(), 3);
  EXPECT_EQ(Text8(r[0].key), "c");
  EXPECT_EQ(Text8(r[1].text2), "9");
  EXPECT_EQ(Text8(r[2].text2), "25");
  EXPECT_EQ(r[2].number, 250);
}

TEST_F(Journal, WithEveryPointSpentYesStaysDisabled) {
  Upgrade &u = *scenario.upgrades.getOrCreate(String(u"cellar"));
  u.key = u"cellar";
  u.hidden = 0;
  tavernState.upgradePointsEarned = 2;
  tavernState.upgradePointsSpent = 2;
  guiJournalTaverns.open();
  guiJournalTaverns.selectUpgrade(u);
  EXPECT_TRUE(disabled(guiJournalTaverns, u"yes"));
  // Called past the disabled button, so buy() itself has to refuse when earned less spent is 2 - 2
  // = 0. With 3 earned, one point is left and the button opens.
  guiJournalTaverns.buy();
  EXPECT_EQ(u.bought, 0);
  tavernState.upgradePointsEarned = 3;
  guiJournalTaverns.refreshDetails();
  EXPECT_FALSE(disabled(guiJournalTaverns, u"yes"));
  EXPECT_EQ(text(guiJournalTaverns, u"points"), "1");
}

TEST_F(Journal, TheWheelZoomsTheTreeOnlyInsideItsFrame) {
  guiJournalTaverns.open();
  const Rect tree = guiJournalTaverns.get(u"rect", GO_CUSTOM).screenRect();
  const Flt zoom = upgradeManager.zoom;
  pointAt(Vec2(tree.min.x - 0.05f, tree.center().y));
  frame();
  // Set after frame(), right before updateTree() reads it, so that nothing in the frame can use it
  // up first.
  Mouse.wheel.y = 1;
  guiJournalTaverns.updateTree();
  EXPECT_EQ(upgradeManager.zoom, zoom);
  pointAt(tree.center());
  frame();
  Mouse.wheel.y = 1;
  guiJournalTaverns.updateTree();
  EXPECT_NE(upgradeManager.zoom, zoom);
  // The manager is global and would carry the changed zoom into later tests.
  upgradeManager.reset();
}

TEST_F(Journal, TheTabsShowOnePageAtATime) {
  // No skill table, whatever a persuasion game before left.
  innkeeperSkills.skills.clear();
  // Mode 12 brings up the quests page without a call to open(); from there the tab buttons'
  // callbacks switch the pages.
  setMode(12);
  EXPECT_TRUE(shows(guiJournalQuests, u"", GO_WINDOW));
  guiJournalQuests.get<Button>(u"guide", GO_BUTTON).call(false);
  frame();
  EXPECT_FALSE(shows(guiJournalQuests, u"", GO_WINDOW));
  EXPECT_TRUE(shows(guiJournalGuide, u"", GO_WINDOW));
  guiJournalGuide.get<Button>(u"chr", GO_BUTTON).call(false);
  frame();
  EXPECT_FALSE(shows(guiJournalGuide, u"", GO_WINDOW));
  EXPECT_TRUE(shows(guiJournalInnkeeper, u"", GO_WINDOW));
  EXPECT_EQ(text(guiJournalInnkeeper, u"s1"), "0");  // no skill table: 0, nothing added
  EXPECT_EQ(innkeeperSkills.skills.count(), 0);
}
}  // namespace
