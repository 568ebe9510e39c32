// The notification panel, the quest windows, the tutorial pointer and the tip pages as the
// game's archive holds them, on the play screen with the side menu and the journal.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/mouse.h"
#include "engine/core/memory.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/window.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/base/lang_texts.h"
#include "game/frame/starters.h"
#include "game/gui/game_controls.h"
#include "game/base/notification_messages.h"
#include "game/base/tutorial_pointer.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "game/world/location.h"
#include "game/world/map/location_menu.h"
#include "game/base/quest_adventurer.h"
#include "guest_windows_fixture.h"
#include "tests/game/content/content_test_support.h"
#include "tests/game/script/script_test_support.h"

namespace {
using namespace Ko;
using GuestWindowsTest::GuestWindows;
using MenuTest::Text8;
using W = GameWindowId;

// The windows under test. SetUp creates them in this order, and the first test walks the same list
// to check that each was made. The HUD and the recipe window are created beside it, because tests
// press or open them but do not check their creation.
constexpr W OwnWindows[] = {W::GUI_Notifications, W::GUI_QuestAdventurer, W::GUI_Professions, W::GUI_QuestList,
                            W::GUI_QuestLog,      W::GUI_Gossips,         W::GUI_TipPages};

// Expectations are joined from the language texts by key, so they compare with whatever wording is
// loaded instead of a fixed English one.
std::string L(const char16_t *key) { return Text8(langTexts.get(String(key), false)); }

// The stat number picks the attribute that meets the threat: in the chance test, 1 is shown as
// strength and 2 as dexterity.
QuestThreat Threat(Int stat, Int difficulty, const char16_t *key = u"wolf") {
  QuestThreat t;
  t.key = key;
  t.stat = stat;
  t.difficulty = difficulty;
  return t;
}

// The windows, the tavern, the scripts and the pointer are globals that outlive a test, so
// whatever a test changes in them has to be put back in TearDown.
class QuestPanels : public GuestWindows {
 protected:
  void SetUp() override {
    GuestWindows::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before any window is created.
    if (HasFatalFailure()) return;
    // Accepting a quest gives the guest an action whose prototype is checked by key, so the
    // registry has to be filled first.
    buildActionRegistry();
    for (W id : OwnWindows) gameGui.create(id);
    gameGui.create(W::GUI_Hud);
    gameGui.create(W::GUI_SelectRecipe);
    gameGui.relayout();
    // Both values are taken before a test can change them, and TearDown writes them back.
    gossip_ = tavernState.gossipAdventure;
    unlocked_ = tavernState.randomAdventuresUnlocked;
    notificationMessages.removeAll();
  }
  void TearDown() override {
    notificationMessages.removeAll();
    // With the mask at zero, a mask of 31 seen in a later test must have been set after this
    // point.
    notificationMessages.categoryMask = 0;
    // Collapsed and fully out at -1 is the state tests start from; the pulsing test adds its first
    // news without collapsing the panel itself.
    guiNotifications.collapsed = 1;
    guiNotifications.slideOffset = -1;
    // The offer window holds plain pointers, so they are dropped before the quest list they may
    // point into is cleared below.
    guiQuestAdventurer.quest = nullptr;
    guiQuestAdventurer.adventurer = nullptr;
    guiQuestLog.questId = UID();
    guiTipPages.reset();
    // The pointer's picture too: the images it was taken from go with the test.
    Tutorial = TutorialPointer();
    tavernState.adventurerQuests.clear();
    tavernState.gossipAdventure = gossip_;
    tavernState.randomAdventuresUnlocked = unlocked_;
    scenario.scripts.removeKey(String(u"s"));
    // Two tests expect the global "runs" to end at 1, so a count must not carry over from one test
    // to the next.
    scriptRunner.close();
    GuestWindows::TearDown();
  }
  // A quest at the place; its threats and rewards added by the test.
  static QuestAdventurer &quest(const char16_t *place = u"nowhere") {
    // Tests keep this reference while they add more quests and later compare addresses, so they
    // rely on New leaving earlier elements where they are.
    QuestAdventurer &q = tavernState.adventurerQuests.New();
    // The trip action and the outcome log refer to a quest by id, so every quest made here needs
    // one of its own.
    q.id.makeNew();
    q.location = place;
    q.name = u"Wolves";
    return q;
  }
  // A guest renting a room, with its resident's five attributes.
  Guest &adventurer(const char16_t *key, Flt s1, Flt s2) {
    Resident &r = person(key);
    r.stats.stat1 = s1;
    r.stats.stat2 = s2;
    Guest &g = visitor(r);
    // Room 0 counts as a rented room; a guest without one holds -1.
    g.rentedRoom = 0;
    return g;
  }
  // A frame runs before the press, so that changes made since the last one are taken in before the
  // button is used.
  void pressButton(GuiObjs &window, const Char *name) {
    frame();
    press(window.get(name, GO_BUTTON));
  }
  // Fills the page texts and leaves the current and the furthest page alone, so call reset() first
  // when the window has already been paged through.
  static void threePages() {
    guiTipPages.pages.clear();
    for (const Char *p : {u"one", u"two", u"three"}) guiTipPages.pages.add(String(p));
  }
  static std::string text(GuiObjs &w, const Char *name) { return Text8(w.get<Text>(name, GO_TEXT).text); }
  // Runs one line as a script of its own. A failure prints the line with the script's error and
  // lets the test go on.
  static void RunLine(const char *source) {
    Script s;
    s.key = u"line";
    s.source = source;
    EXPECT_TRUE(s.run()) << source << ": " << Text8(s.error());
  }
  // A lesson script counting its runs in the global "runs".
  static void lessonScript() {
    // An unset Lua global is nil and cannot be added to, hence "or 0" for the first run. The key
    // "s" is the name tests hand to the pointer, and TearDown removes it.
    scenario.scripts.getOrCreate(String(u"s"))->source = "runs = (runs or 0) + 1";
  }

 private:
  Int gossip_ = 0;
  Byte unlocked_ = 0;
};

TEST_F(QuestPanels, FromTheArchiveEachWindowFindsEveryElementAndStartsHidden) {
  // Each create finds every element it uses or ends the program; here they all came.
  for (W id : OwnWindows) {
    SCOPED_TRACE(Text8(String(gameWindow(id).name)));
    EXPECT_TRUE(gameWindow(id).created);
  }
  EXPECT_FALSE(shows(guiNotifications, u"bg", GO_WINDOW));
  EXPECT_FALSE(shows(guiQuestAdventurer, u"bg", GO_WINDOW));
  EXPECT_FALSE(shows(guiProfessions, u"", GO_WINDOW));
  EXPECT_FALSE(shows(guiTipPages, u"", GO_WINDOW));
  // The six priority boxes offer five levels and start at "Normal".
  for (const Char *box : {u"s1", u"s6"}) {
    // The first and the last box stand for the six. Rows count from 0, so 2 is the middle of the
    // five levels.
    ComboBox &c = guiProfessions.get<ComboBox>(box, GO_COMBOBOX);
    EXPECT_EQ(c.rows(), 5);
    EXPECT_EQ(c.selected, 2);
  }
  guiProfessions.get(u"name", GO_TEXTLINE);
  // Every filter starts on and lets every category through.
  for (const Char *f : {u"f1", u"f5"}) EXPECT_TRUE(guiNotifications.get<Button>(f, GO_BUTTON).on);
  // One bit for each of the filters f1 to f5: 1 + 2 + 4 + 8 + 16 = 31.
  EXPECT_EQ(notificationMessages.categoryMask, 31);
}

// Ada's first attribute equals the difficulty, 3 against 3, which gives 58.3% (21/36). Her second
// is one short, 2 against 3, which gives 41.7% (15/36). The quest's chance is the product: 0.583 x
// 0.417 = 0.243, shown as 24.3%.
TEST_F(QuestPanels, TheQuestWindowShowsChancesFromTheSelectedAdventurerAndItsReveals) {
  QuestAdventurer &q = quest();
  q.threats.add(Threat(1, 3));
  q.threats.add(Threat(2, 3));
  // Counts from the front of the threat list: the first threat is known and the second stays
  // hidden.
  q.revealedThreats = 1;
  Guest &g = adventurer(u"Ada", 3, 2);
  guiQuestAdventurer.setQuest(&q);
  guiQuestAdventurer.setAdventurerFromGuest(&g);
  guiQuestAdventurer.refreshLists();
  guiQuestAdventurer.refreshDetails();
  guiQuestAdventurer.open();
  EXPECT_EQ(text(guiQuestAdventurer, u"chanceS"), "24.3%");
  EXPECT_EQ(text(guiQuestAdventurer, u"c1"), L(u"quest.challange") + " : " + L(u"quest.strength") + "3 (58.3%)");
  // The second threat is still unknown: its chance counts, its name does not show.
  EXPECT_EQ(text(guiQuestAdventurer, u"t2"), L(u"quest.unknow"));
  EXPECT_EQ(text(guiQuestAdventurer, u"aa1"), "3");
  EXPECT_EQ(text(guiQuestAdventurer, u"advName"), "Ada");
  EXPECT_TRUE(shows(guiQuestAdventurer, u"windowQuestsAvailable", GO_WINDOW));
  EXPECT_TRUE(shows(guiQuestAdventurer, u"windowAdventurerAvailable", GO_WINDOW));
  EXPECT_FALSE(guiQuestAdventurer.get(u"AcceptButton", GO_BUTTON).isDisabled());

  // Four points buy nothing; five reveal the second threat.
  tavernState.gossipAdventure = 4;
  guiQuestAdventurer.revealThreat();
  EXPECT_EQ(q.revealedThreats, 1);
  tavernState.gossipAdventure = 5;
  guiQuestAdventurer.revealThreat();
  EXPECT_EQ(q.revealedThreats, 2);
  EXPECT_EQ(tavernState.gossipAdventure, 0);
  // The 41.7% shown now was already part of the 24.3% above; the reveal changes what is displayed,
  // not the odds.
  EXPECT_EQ(text(guiQuestAdventurer, u"c2"), L(u"quest.challange") + " : " + L(u"quest.dexterity") + "3 (41.7%)");

  // Without an adventurer every chance is 0.
  guiQuestAdventurer.adventurer = nullptr;
  guiQuestAdventurer.refreshDetails();
  EXPECT_EQ(text(guiQuestAdventurer, u"chanceS"), "0%");
  EXPECT_EQ(text(guiQuestAdventurer, u"advName"), "");
}

TEST_F(QuestPanels, AcceptGivesTheQuestItsAdventurerStartsTheTripAndHides) {
  QuestAdventurer &q = quest();
  Guest &g = adventurer(u"Ada", 5, 5);
  // A second tenant makes the selection mean something: with Ada alone, any selected row would be
  // hers.
  adventurer(u"Bob", 1, 1);
  guiQuestAdventurer.setQuest(&q);
  guiQuestAdventurer.setAdventurerFromGuest(&g);
  guiQuestAdventurer.refreshLists();
  guiQuestAdventurer.open();
  // The rows run from the last guest to the first; Ada's row is selected by her name.
  ASSERT_EQ(guiQuestAdventurer.adventurerRows.count(), 2);
  EXPECT_EQ(Text8(guiQuestAdventurer.adventurers.visToData(guiQuestAdventurer.adventurers.cursor)->name), "Ada");
  EXPECT_EQ(text(guiQuestAdventurer, u"chanceS"), "100%");  // no threats
  guiQuestAdventurer.accept();
  EXPECT_EQ(q.adventurer.get(), &g);
  // The assertion stops the test here if there is no action, since the next line reads the first
  // one.
  ASSERT_GT(g.ai.actions.count(), 0);
  const Action &trip = g.ai.actions[0];
  ASSERT_NE(trip.prototype, nullptr);
  EXPECT_EQ(Text8(trip.prototype->key), "StartQuest");
  // The action carries the quest as text, not as a pointer: its 128-bit id in hex, which is 32
  // digits.
  EXPECT_EQ(Text8(trip.extra.text), Text8(q.id.toHex()));
  EXPECT_EQ(trip.extra.text.length(), 32);
  EXPECT_FALSE(shows(guiQuestAdventurer, u"bg", GO_WINDOW));

  // A selected guest that has left: accept does nothing.
  guiQuestAdventurer.open();
  QuestAdventurer &other = quest();
  guiQuestAdventurer.setQuest(&other);
  // The guests end here, so g must not be used below. The window still has its selection, and
  // accept has to notice that nobody stands behind it.
  Guests.clear();
  guiQuestAdventurer.accept();
  EXPECT_FALSE(other.adventurer.valid());
  EXPECT_TRUE(shows(guiQuestAdventurer, u"bg", GO_WINDOW));
}

// Rows run from the newest quest to the oldest, so row 0 leads to the second quest and row 1 to
// the first.
TEST_F(QuestPanels, QuestRowsNameThePlaceAndEachLeadsToItsOwnQuest) {
  QuestAdventurer &first = quest();
  QuestAdventurer &second = quest();
  guiQuestList.refresh();
  ASSERT_EQ(guiQuestList.list.visCount, 2);
  // With the place key "nowhere" both rows read just ": ", so they cannot be told apart by text,
  // and what they lead to must come from the row's own quest.
  for (Int v = 0; v < 2; ++v) EXPECT_EQ(Text8(guiQuestList.list.visToData(v)->text), ": ");
  EXPECT_TRUE(guiQuestList.get(u"QuestDetails", GO_BUTTON).isDisabled());
  const struct {
    Int row;
    QuestAdventurer *quest;
  } cases[] = {{0, &second}, {1, &first}};
  for (const auto &c : cases) {
    // Moving the cursor by hand does not report a selection, so onSelect is called to enable the
    // details button.
    guiQuestList.list.cursor = c.row;
    guiQuestList.onSelect();
    EXPECT_FALSE(guiQuestList.get(u"QuestDetails", GO_BUTTON).isDisabled());
    guiQuestList.showDetails();
    EXPECT_EQ(guiQuestAdventurer.quest, c.quest);
    EXPECT_TRUE(shows(guiQuestAdventurer, u"bg", GO_WINDOW));
  }
  // A row whose quest has gone opens the window with none.
  tavernState.adventurerQuests.removeElement(&second, true);
  guiQuestList.list.cursor = 0;
  guiQuestList.showDetails();
  EXPECT_EQ(guiQuestAdventurer.quest, nullptr);
}

// A game that had quests ends without a block held: both windows' rows go with their memory.
TEST_F(QuestPanels, ReleasedQuestRowsGiveTheirMemoryBack) {
  quest(u"Millbrook");
  quest(u"Oakford");
  for (const bool list : {true, false}) {
    Memc<QuestDesc> &rows = list ? guiQuestList.rows : guiGossips.rows;
    auto release = [&] { list ? guiQuestList.release() : guiGossips.release(); };
    // Starts from rows that hold nothing: release and then freeAll give back what earlier use may
    // have left, so the count below is a true baseline.
    release();
    rows.freeAll();
    // Nothing that keeps memory may be added between this count and the last one, or the
    // comparison fails for a reason unrelated to the rows.
    const Int before = MemBlocks();
    fillQuestRows(rows);
    ASSERT_EQ(rows.count(), 2);
    // Shows that filled rows do hold memory; without this, the final equality would also pass if
    // nothing had been allocated.
    EXPECT_GT(MemBlocks(), before);
    release();
    EXPECT_EQ(MemBlocks(), before) << (list ? "the quest list" : "the gossips");
  }
}

TEST_F(QuestPanels, TheGossipWindowShowsThePoolsAndRandomAdventuresOnlyOnceUnlocked) {
  tavernState.gossipAdventure = 17;
  quest();
  // The window is opened again for the second value without being rebuilt, so opening must apply
  // the current unlock state.
  for (Byte unlocked : {Byte(0), Byte(1)}) {
    SCOPED_TRACE(unlocked);
    tavernState.randomAdventuresUnlocked = unlocked;
    guiGossips.open();
    EXPECT_EQ(text(guiGossips, u"g3"), "17");
    // Still one row after the second opening: the rows are filled afresh, not added to those
    // already there.
    EXPECT_EQ(guiGossips.rows.count(), 1);
    EXPECT_EQ(shows(guiGossips, u"sb4", GO_BUTTON), unlocked != 0);
    EXPECT_TRUE(shows(guiGossips, u"sb1", GO_BUTTON));
    EXPECT_FALSE(shows(guiGossips, u"sb2", GO_BUTTON));
    EXPECT_FALSE(shows(guiGossips, u"wrk", GO_WINDOW));
  }
}

// The log keeps the quest's id and not a pointer, so an update after the quest or its adventurer
// has gone finds nothing and shows nothing.
TEST_F(QuestPanels, TheOutcomeLogFindsItsQuestByIdAtEachUse) {
  guiQuestLog.open();
  EXPECT_EQ(guiQuestLog.list.visCount, 0);
  QuestAdventurer &q = quest();
  Guest &g = adventurer(u"Ada", 1, 1);
  q.adventurer.set(&g);
  q.addJournalLine(u"set out", nullptr);
  q.addJournalLine(u"arrived", nullptr);
  guiQuestLog.setQuest(&q);
  guiQuestLog.open();
  EXPECT_EQ(guiQuestLog.list.visCount, 2);
  EXPECT_EQ(text(guiQuestLog, u"name"), "Ada");
  // The adventurer left (its place taken by another object): no name; the quest gone: no lines.
  g.setId(Ko::UID().makeNew());
  guiQuestLog.update();
  EXPECT_EQ(text(guiQuestLog, u"name"), "");
  tavernState.adventurerQuests.clear();
  guiQuestLog.update();
  EXPECT_EQ(guiQuestLog.list.visCount, 0);
  pressButton(guiQuestLog, u"AcceptButton");
  EXPECT_FALSE(shows(guiQuestLog, u"bg", GO_WINDOW));
}

TEST_F(QuestPanels, ThePanelSlidesInWhenOpenedAndRestsOutWhenCollapsed) {
  guiNotifications.show();
  guiNotifications.collapsed = 0;
  guiNotifications.slideOffset = -1;
  // A step of 0.25 moves the panel by 0.5, so two steps bring it from -1 to 0, and the third must
  // stop at 0 instead of running past it.
  guiNotifications.slide(0.25f);
  EXPECT_FLOAT_EQ(guiNotifications.slideOffset, -0.5f);
  guiNotifications.slide(0.25f);
  EXPECT_FLOAT_EQ(guiNotifications.slideOffset, 0);
  guiNotifications.slide(0.25f);
  EXPECT_FLOAT_EQ(guiNotifications.slideOffset, 0);
  // The origin is the middle of the screen, so D.half turns distances from the left and top edges
  // into coordinates: the left side lies 0.15 beyond the left edge, and the top 0.85 below the
  // upper one.
  const Rect bg = guiNotifications.get(u"bg", GO_WINDOW).rect_;
  EXPECT_NEAR(bg.min.x, -0.15f - D.half.x, 1e-5f);
  EXPECT_NEAR(bg.max.y, D.half.y - 0.85f, 1e-5f);
  EXPECT_NEAR(guiNotifications.get(u"info", GO_WINDOW).rect_.min.x, 0.765f - D.half.x, 1e-5f);
  // Collapsed, it goes back and rests at -0.8.
  guiNotifications.collapsed = 1;
  // At the opening speed ten steps of 0.1 would cover 2, far more than the 0.8 needed, so the
  // value checked is where the panel stops and not where the steps ran out.
  for (Int i = 0; i < 10; ++i) guiNotifications.slide(0.1f);
  EXPECT_FLOAT_EQ(guiNotifications.slideOffset, -0.8f);
  // A game start puts it back at the edge to slide in again.
  refreshNotificationPanel();
  // The start position -1 differs from the collapsed rest of -0.8, so this cannot pass on the
  // value left by the loop above.
  EXPECT_FLOAT_EQ(guiNotifications.slideOffset, -1.0f);
}

TEST_F(QuestPanels, NewsBehindACollapsedPanelPulsesUntilItOpens) {
  guiNotifications.show();
  auto &openClose = guiNotifications.get<TulButton>(u"OpenClose", GO_BUTTON);
  // The third argument is the category that the filters go by, the fourth is the kind of action a
  // click runs, and the last is the object it aims at.
  guiNotifications.add(u"news", {}, 1, 0, nullptr);
  EXPECT_EQ(openClose.alert, 1);
  guiNotifications.slide(0.1f);
  EXPECT_EQ(openClose.alert, 1);  // still collapsed
  pressButton(guiNotifications, u"OpenClose");
  EXPECT_EQ(guiNotifications.collapsed, 0);
  // The alert is looked at after the next slide step, in which the panel is no longer collapsed;
  // the step before the press had left it on.
  guiNotifications.slide(0.1f);
  EXPECT_EQ(openClose.alert, 0);
  // Open, news does not pulse.
  guiNotifications.add(u"more", {}, 1, 0, nullptr);
  EXPECT_EQ(openClose.alert, 0);
}

TEST_F(QuestPanels, NewsKeepsTheScrollWhenScrolledUpAndTheNewestInViewAtTheEnd) {
  guiNotifications.show();
  guiNotifications.collapsed = 0;
  Region &list = guiNotifications.get<Region>(u"list", GO_REGION);
  for (Int i = 0; i < 40; ++i) guiNotifications.add(String(i), {}, 1, 0, nullptr);
  frame();
  SlideBar &bar = list.area.vertical;
  // The overflow must exceed 1 so that the offset of 0.3 set further down is clearly away from the
  // end and counts as scrolled up.
  ASSERT_GT(bar.total, bar.page + 1);  // forty rows of 0.11 overflow the region
  // The largest offset is the total less one page, so equality means that the last row is in view.
  EXPECT_NEAR(bar.offset, bar.total - bar.page, 1e-4f);
  guiNotifications.add(u"newest", {}, 1, 0, nullptr);
  frame();
  // The new row made the total larger, so an offset left where it was would now fall short of the
  // end.
  EXPECT_NEAR(bar.offset, bar.total - bar.page, 1e-4f);
  bar.setOffset(0.3f);
  guiNotifications.add(u"while reading", {}, 1, 0, nullptr);
  frame();
  EXPECT_NEAR(bar.offset, 0.3f, 1e-4f);
}

TEST_F(QuestPanels, AFilterOffHidesItsCategoryAndKeepsTheOthersColours) {
  guiNotifications.show();
  // The number is both the text and the category: two rows of category 0 with one of category 1
  // between them.
  for (Int c : {0, 1, 0}) guiNotifications.add(String(c), {}, c, 0, nullptr);
  pressButton(guiNotifications, u"f2");
  EXPECT_EQ(guiNotifications.filters[1], 0);
  // The second filter owns bit 2, so 31 becomes 29 and the other four categories stay on.
  EXPECT_EQ(notificationMessages.categoryMask, 31 & ~2);
  ASSERT_EQ(notificationMessages.visibleRows.count(), 2);
  // The colour follows the row's place among all entries, not among the visible ones: the second
  // visible row is the third entry and keeps that entry's colour.
  EXPECT_EQ(notificationMessages.visibleRows[1].rowColor, Color(85, 47, 32, 255));  // third of all
}

TEST_F(QuestPanels, ARowsClickOpensTheWindowOfItsKind) {
  setMode(1);
  gameGui.created = 1;
  // The action kind of a row, the window its click must open, and the name of that window's root
  // element, which is empty for some of them.
  struct Case {
    Int kind;
    GuiObjs *window;
    const Char *root;
  } cases[] = {
      {31, &guiNewDayPage1, u"w1"},          {30, &guiJournalTaverns, u""}, {33, &guiJournalInnkeeper, u""},
      {34, &guiJournalGuide, u""},           {7, &guiSelectRecipe, u"bg"},   {5, &guiQuestAdventurer, u"bg"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    // Windows from the previous case are hidden and the mode is put back, so that a window found
    // showing was opened by this click.
    gameGui.hideAll();
    setMode(1);
    notificationMessages.removeAll();
    notificationMessages.add(u"row", {}, 1, c.kind, nullptr);
    // Set by hand in place of a mouse lying over the row; update then takes the click for this
    // row.
    notificationMessages.visibleRows[0].hovered = 1;
    Mouse.push(MOUSE_LEFT);
    notificationMessages.update();
    // The press must be used up by the row, so that nothing behind the panel reacts to the same
    // click.
    EXPECT_FALSE(Mouse.bp(MOUSE_LEFT));
    Mouse.release(MOUSE_LEFT);
    Mouse.clear();
    EXPECT_TRUE(shows(*c.window, c.root, GO_WINDOW));
  }
}

TEST_F(QuestPanels, PlaceRowsOpenTheMapOnThePlaceOrTakeTheCameraHomeAndDecorateOpensItsMode) {
  Location &mill = scenario.localMap.locations.New();
  mill.key = u"mill";
  mill.mapPos = Vec2(3, -2);
  mill.setId(UID().makeNew());
  const struct {
    Int kind;
    TulObject *target;
    Int mode;
  } cases[] = {{19, &mill, 2}, {14, nullptr, 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    setMode(1);
    // Deliberately not 1.5, the zoom a place row sets, so the checks can tell a changed zoom from
    // an untouched one.
    modeMap.zoom = 2;
    notificationMessages.removeAll();
    notificationMessages.add(u"row", {}, 1, c.kind, c.target);
    notificationMessages.visibleRows[0].onClick();
    EXPECT_EQ(currentModeId(), c.mode);
  }
  EXPECT_FLOAT_EQ(modeMap.zoom, 2);  // the decorate row left the map as it was
  setMode(1);
  notificationMessages.removeAll();
  notificationMessages.add(u"row", {}, 1, 19, &mill);
  notificationMessages.visibleRows[0].onClick();
  EXPECT_FLOAT_EQ(modeMap.zoom, 1.5f);
  // The map is panned by the negated position of the place, so (3, -2) gives (-3, 2).
  EXPECT_FLOAT_EQ(modeMap.panX, -3);
  EXPECT_FLOAT_EQ(modeMap.panY, 2);
  EXPECT_FLOAT_EQ(mill.flash, 1.0f);
  // The tavern's own row takes the camera back to the tavern's point.
  setMode(1);
  tavernState.origin = Vec(7, 0, -3);
  const Vec goal = gameCamera.goal;
  // Cleared first, so that a moving camera below is the work of the click.
  gameCamera.moving = 0;
  notificationMessages.removeAll();
  notificationMessages.add(u"home", {}, 1, 3, nullptr);
  notificationMessages.visibleRows[0].onClick();
  EXPECT_TRUE(gameCamera.moving);
  EXPECT_FLOAT_EQ(gameCamera.goal.x, 7);
  EXPECT_FLOAT_EQ(gameCamera.goal.z, -3);
  gameCamera.moving = 0;
  gameCamera.goal = goal;
  setMode(1);
  // The place was added to the shared scenario, so it is taken out again for the tests that
  // follow.
  scenario.localMap.locations.clear();
}

TEST_F(QuestPanels, APlacesQuestOpensItsReportWhenTakenAndItsOfferOtherwise) {
  const LocationMenuHooks saved = locationMenuHooks;
  // Both hooks are emptied before installing, so the calls below work only if the installation
  // filled them in.
  locationMenuHooks.openQuestLog = locationMenuHooks.openQuestOffer = nullptr;
  installLocationMenuHooks();
  gameGui.hideAll();
  QuestAdventurer &taken = quest();
  taken.assigned = 1;
  QuestAdventurer &offered = quest();
  locationMenuHooks.openQuestLog(taken);
  EXPECT_TRUE(shows(guiQuestLog, u"bg", GO_WINDOW));
  // The log resolves its quest from the stored id, and must arrive at this very object.
  EXPECT_EQ(guiQuestLog.quest(), &taken);
  locationMenuHooks.openQuestOffer(offered);
  EXPECT_EQ(guiQuestAdventurer.quest, &offered);
  EXPECT_TRUE(shows(guiQuestAdventurer, u"bg", GO_WINDOW));
  locationMenuHooks = saved;
}

TEST_F(QuestPanels, TheListFollowsTheQuestsAndTheOfferLetsGoOfAQuestThatRunsOut) {
  const QuestHooks saved = questHooks;
  questHooks.refreshQuestList = nullptr;
  questHooks.hideQuestWindow = nullptr;
  installLocationMenuHooks();
  QuestAdventurer &shown = quest(), &other = quest();
  // Stops the test if the hook was not installed, since the next line calls it.
  ASSERT_TRUE(questHooks.refreshQuestList);
  questHooks.refreshQuestList();
  EXPECT_EQ(guiQuestList.rows.count(), 2);

  // Another quest running out leaves the offer as it is; its own quest closes it.
  guiQuestAdventurer.setQuest(&shown);
  guiQuestAdventurer.open();
  // One frame lasts an hour and both quests have half an hour left, so a single update ends either
  // of them and returns false.
  gameClock.frameHours = 1;
  shown.expiryHours = other.expiryHours = 0.5f;
  // The quest that is not shown runs out first, while the window is open on the other one; in the
  // reverse order the window would already be closed and this check would prove nothing.
  EXPECT_FALSE(other.update());
  EXPECT_TRUE(shows(guiQuestAdventurer, u"bg", GO_WINDOW));
  EXPECT_EQ(guiQuestAdventurer.quest, &shown);
  EXPECT_FALSE(shown.update());
  EXPECT_FALSE(shows(guiQuestAdventurer, u"bg", GO_WINDOW));
  EXPECT_EQ(guiQuestAdventurer.quest, nullptr);
  // The clock is shared, so a frame length left at 1 would make time pass in later tests.
  gameClock.frameHours = 0;
  questHooks = saved;
}

TEST_F(QuestPanels, AScriptTipPostsAGuideNoteAndLeavesThePagesClosed) {
  RunLine("ShowTip('Mind the fire')");
  ASSERT_EQ(notificationMessages.entries.count(), 1);
  const NotificationMessage &tip = notificationMessages.entries[0];
  EXPECT_EQ(Text8(tip.text), "Mind the fire");
  EXPECT_EQ(tip.category, 3);
  // Kind 34 is the one whose click opens the guide in the journal, as the row click test shows.
  EXPECT_EQ(tip.actionKind, 34);
  EXPECT_EQ(tip.iconId, AssetIds::Image::tip_notification);
  EXPECT_FALSE(shows(guiTipPages, u"", GO_WINDOW));
}

TEST_F(QuestPanels, TipPagesCountThroughThePagesAndCloseAfterTheFurthest) {
  threePages();
  guiTipPages.show();
  guiTipPages.refresh();
  EXPECT_EQ(text(guiTipPages, u"pages"), "1/3");
  pressButton(guiTipPages, u"next");
  EXPECT_EQ(text(guiTipPages, u"pages"), "2/3");
  pressButton(guiTipPages, u"next");
  EXPECT_EQ(text(guiTipPages, u"pages"), "3/3");
  pressButton(guiTipPages, u"next");
  // "next" stops at the last page and does not close the window; that is left to "close".
  EXPECT_EQ(text(guiTipPages, u"pages"), "3/3");
  pressButton(guiTipPages, u"prev");
  EXPECT_EQ(text(guiTipPages, u"pages"), "2/3");
  pressButton(guiTipPages, u"prev");
  EXPECT_EQ(text(guiTipPages, u"pages"), "1/3");
  EXPECT_EQ(text(guiTipPages, u"text"), "one");
  pressButton(guiTipPages, u"prev");
  EXPECT_EQ(text(guiTipPages, u"pages"), "1/3");
  // "close" goes back to the furthest page, then fades out.
  pressButton(guiTipPages, u"close");
  EXPECT_EQ(text(guiTipPages, u"pages"), "3/3");
  EXPECT_EQ(text(guiTipPages, u"text"), "three");
  // The first "close" moved from page 1 to page 3 and must not have begun the fade, which belongs
  // to a press on the furthest page.
  EXPECT_EQ(guiTipPages.get<Window>(u"", GO_WINDOW).fadeState, GUI_FADE_NONE);
  pressButton(guiTipPages, u"close");
  EXPECT_NE(guiTipPages.get<Window>(u"", GO_WINDOW).fadeState, GUI_FADE_NONE);

  // Three "close" presses from the first page: pages 2 and 3, then the fade.
  guiTipPages.reset();
  threePages();
  guiTipPages.show();
  guiTipPages.continuePage();
  EXPECT_EQ(text(guiTipPages, u"pages"), "2/3");
  guiTipPages.continuePage();
  EXPECT_EQ(text(guiTipPages, u"pages"), "3/3");

  // Without pages: "0/0", and the page buttons do nothing.
  guiTipPages.reset();
  guiTipPages.refresh();
  guiTipPages.nextPage();
  guiTipPages.previousPage();
  EXPECT_EQ(text(guiTipPages, u"pages"), "0/0");
  EXPECT_EQ(text(guiTipPages, u"text"), "");
  // The counter shows the index plus one, so index 0 reads "1/3" with pages; an empty list is a
  // case of its own and reads "0/0".
  EXPECT_EQ(guiTipPages.currentPage, 0);
}

TEST_F(QuestPanels, AScriptPointsTheArrowWithItsWindowKeyAndHidesItByItsFourthArgument) {
  auto &play = guiHud.get<TulButton>(u"play", GO_BUTTON);
  // The pair of window number 11 and index 1 stands for the HUD's "play" button, and the third
  // argument is the script remembered on it.
  RunLine("SetGuiArrow('11', 1, 'lesson')");  // a numeric text is a number to Lua
  EXPECT_EQ(play.attention, 1);
  EXPECT_EQ(Text8(play.scriptName), "lesson");
  RunLine("SetGuiArrow(11, 1, 'lesson', false)");
  EXPECT_EQ(play.attention, 0);
  // A name instead of a number only stores the key.
  RunLine("SetGuiArrow('play', 1, 'other')");
  EXPECT_EQ(play.attention, 0);
  EXPECT_EQ(Text8(Tutorial.scriptKey), "other");
}

TEST_F(QuestPanels, PointingMarksAHudButtonWhosePressClearsItAndRunsTheScriptOnce) {
  lessonScript();
  // A window number and an index pick the button: (11, 1) is the HUD's "play", (11, 0) its "stop",
  // and (1, 0) the side menu's "play".
  Tutorial.pointAt(11, 1, u"s", true);
  auto &play = guiHud.get<TulButton>(u"play", GO_BUTTON);
  EXPECT_EQ(play.attention, 1);
  EXPECT_EQ(Text8(play.scriptName), "s");
  // The side menu's "play" takes the click (the HUD's strip lets the mouse through to the world).
  Tutorial.pointAt(1, 0, u"s", true);
  gameGui.hideAll();
  guiSideMenu.show();
  auto &side = guiSideMenu.get<TulButton>(u"play", GO_BUTTON);
  EXPECT_EQ(side.attention, 1);
  frame();
  press(side);
  EXPECT_EQ(side.attention, 0);
  // The first press cleared the mark together with its script, so the second is an ordinary press
  // and the count stays at 1.
  press(side);
  EXPECT_EQ(scriptRunner.getGlobalInt("runs"), 1);
  // A pair the table lacks changes nothing.
  auto &stop = guiHud.get<TulButton>(u"stop", GO_BUTTON);
  // Two ways to miss: a known window with an unknown index, then an unknown window.
  Tutorial.pointAt(11, 3, u"s", true);
  Tutorial.pointAt(99, 0, u"s", true);
  EXPECT_EQ(stop.attention, 0);
  // The reset unmarks the buttons of the scenario's list.
  Tutorial.pointAt(11, 0, u"s", true);
  // The entry names the pair marked just above. The reset goes by this list, so the button has to
  // be in it to be unmarked.
  Tutorial.arrows.New() = TutorialArrow{11, 0, String()};
  Tutorial.reset();
  EXPECT_EQ(stop.attention, 0);
  EXPECT_FALSE(stop.scriptName.is());
}

TEST_F(QuestPanels, ABlockingArrowEatsClicksOutsideAndEndsOnAClickInside) {
  lessonScript();
  const struct {
    const char *name;
    Rect rect;
    bool shows;
  } rects[] = {
      {"on screen", Rect(0, 0, 0.4f, 0.2f), true},
      {"inverted", Rect(0.4f, 0, 0, 0.2f), false},
      {"off screen", Rect(D.half.x + 1, 0, D.half.x + 2, 0.2f), false},
  };
  for (const auto &c : rects) {
    SCOPED_TRACE(c.name);
    Tutorial.setRect(c.rect);
    EXPECT_EQ(Tutorial.shown != 0, c.shows);
  }
  // The last case left the arrow hidden, so a visible rectangle is set again before the clicks are
  // tried.
  Tutorial.setRect(Rect(0, 0, 0.4f, 0.2f));
  Tutorial.blocking = 1;
  Tutorial.setScript(u"s");
  // Outside the rectangle, which spans 0 to 0.4 across and 0 to 0.2 up. Both buttons are pushed,
  // as both must be eaten.
  Mouse.setPosition(Vec2(-0.5f, -0.5f));
  Mouse.push(MOUSE_RIGHT);
  Mouse.push(MOUSE_LEFT);
  EXPECT_FALSE(Tutorial.update());
  EXPECT_FALSE(Mouse.bp(MOUSE_LEFT));
  EXPECT_FALSE(Mouse.bp(MOUSE_RIGHT));
  EXPECT_TRUE(Tutorial.shown);
  // The buttons are let go and the state cleared, so that the next push counts as a new click at
  // the new position.
  Mouse.release(MOUSE_LEFT);
  Mouse.release(MOUSE_RIGHT);
  Mouse.clear();
  Mouse.setPosition(Vec2(0.2f, 0.1f));
  Mouse.push(MOUSE_LEFT);
  // True is returned for the one update in which the click inside ends the arrow. The call after
  // it returns false, and the script has run once.
  EXPECT_TRUE(Tutorial.update());
  EXPECT_FALSE(Tutorial.shown);
  EXPECT_FALSE(Tutorial.update());
  EXPECT_EQ(scriptRunner.getGlobalInt("runs"), 1);
  Mouse.release(MOUSE_LEFT);
  Mouse.clear();
}

TEST_F(QuestPanels, WritingTheTavernDuringALessonKeepsItsMarksAndArrow) {
  // Wired before the save, so that the save runs with the notifications and the pointer attached,
  // as a lesson in progress has them.
  wireNotificationsAndTutorialPointer();
  Tutorial.pointAt(11, 1, u"s", true);
  Tutorial.setRect(Rect(0, 0, 0.4f, 0.2f));
  File f;
  // The record goes to memory, so the test leaves no file behind.
  f.writeMem();
  ASSERT_TRUE(tavernState.save(f));
  EXPECT_TRUE(Tutorial.shown);
  EXPECT_EQ(guiHud.get<TulButton>(u"play", GO_BUTTON).attention, 1);
}

// The tutorial record ------------------------------------------------------------------------------

TEST(TutorialRecord, VersionsZeroToTwoLoadALaterOneReadsOnlyItsTagAndAWrongTagFails) {
  Ko::Test::PlaceholderAssets assets;
  using ContentTest::Stream;
  // The part shared by versions 0 to 2. The four floats are the rectangle, of which the last,
  // 0.25, is read back as rect.max.y; the bytes behind them include the blocking flag.
  auto head = [](Stream &s, Int version) {
    s.i32(version).u8(0).u8(1).f32(-0.5f).f32(-0.25f).f32(0.5f).f32(0.25f).u8(1).u8(1).u8(0);
  };
  Stream v0, v1, v2, v3, wrong;
  head(v0, 0);
  v0.str("Tutorial");
  head(v1, 1);
  // Version 1 adds four numbers between the shared part and the closing tag.
  for (Int i = 0; i < 4; ++i) v1.i32(0);
  v1.str("Tutorial");
  head(v2, 2);
  // Version 2 puts the arrow list before those four numbers. Its single arrow points at window 11
  // with the text "next" and closes with a tag of its own.
  v2.var(1).i32(1).i32(11).i32(1).str("next").str("Tutorial");
  for (Int i = 0; i < 4; ++i) v2.i32(0);
  v2.str("Tutorial");
  // A later version is followed directly by the tag, so loading succeeds and the fields keep their
  // defaults, with blocking at 0.
  v3.i32(3).str("Tutorial");
  head(wrong, 0);
  // The tag comes last, so the fields have been read by the time it fails to match; this is why
  // the case expects a failed load with the values present.
  wrong.str("Tutorail");
  const struct {
    const char *name;
    Stream *record;
    bool ok, read;
  } cases[] = {
      {"version 0", &v0, true, true}, {"version 1", &v1, true, true}, {"version 2", &v2, true, true},
      {"version 3", &v3, true, false}, {"wrong tag", &wrong, false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TutorialPointer t;
    ScriptTest::LogCapture log;
    File &f = c.record->rewind();
    EXPECT_EQ(t.load(f), c.ok);
    // The text has to match the logged line letter for letter; a failed load reports it once and a
    // good one not at all.
    EXPECT_EQ(log.count("WARRINING: Loading failed at data: Tutorial"), c.ok ? 0 : 1);
    if (c.ok) {
      // Nothing may be left over: a version read with the wrong layout would stop short of the end
      // even if it reported success.
      EXPECT_EQ(f.left(), 0);
    }
    EXPECT_EQ(t.blocking, c.read ? 1 : 0);
    if (c.read) {
      EXPECT_FLOAT_EQ(t.rect.max.y, 0.25f);
    }
  }
  // The pointers of the loop are gone, so version 2 is rewound and loaded into a new one to look
  // at its arrow.
  TutorialPointer t;
  ASSERT_TRUE(t.load(v2.rewind()));
  ASSERT_EQ(t.arrows.count(), 1);
  EXPECT_EQ(t.arrows[0].arrow, 11);
  EXPECT_EQ(Text8(t.arrows[0].text), "next");
}
}  // namespace
