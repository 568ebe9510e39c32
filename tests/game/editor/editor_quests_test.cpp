// The quest editor made from the game's archive: new quests take the record's defaults, typed
// keys are used as they stand, and rewards reach the quest at once.
#include <gtest/gtest.h>

#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "game/content/scenario.h"
#include "game/editor/editor_quests.h"
#include "tests/game/gui/menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// Runs each test on the global quest editor with an empty quest catalogue. SetUp copies the
// scenario's quests aside, clears them, then creates and opens the window. TearDown deletes the
// window before it puts the quests back.
class QuestsEditor : public MenuTest::MenuWindows {
 protected:
  GUI_EditorQuests &w = guiEditorQuests;

  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    quests_ = scenario.quests;
    scenario.quests.clear();
    w.create();
    w.open();
  }
  void TearDown() override {
    w.release();
    w.del();
    // The window object is global and would carry this copy into the next test.
    w.workingCopy = QuestBase();
    scenario.quests = quests_;
    MenuWindows::TearDown();
  }
  // Does what typing a key and confirming it does: the line is filled quietly, then the handler is
  // called directly.
  void add(const Char *key) {
    w.get<TextLine>(u"nr", GO_TEXTLINE).set(String(key), QUIET);
    w.onAddQuest();
  }
  TextLine &line(const Char *name) { return w.get<TextLine>(name, GO_TEXTLINE); }

 private:
  ContentMap<QuestBase> quests_;
};

TEST_F(QuestsEditor, ANewQuestShowsTheRecordsDefaults) {
  add(u"hunt");
  ASSERT_TRUE(scenario.quests.contains(String(u"hunt")));
  // The new quest is selected at once, so the lines below show its record. Fractional values
  // appear with three decimals, "100.000", and the repeat count as a whole number.
  EXPECT_EQ(Text8(w.workingCopy.key), "hunt");
  EXPECT_EQ(Text8(line(u"name").text), "S");
  EXPECT_EQ(Text8(line(u"popular").text), "100.000");
  EXPECT_EQ(Text8(line(u"rest").text), "120.000");
  EXPECT_EQ(Text8(line(u"repeat").text), "1");
  ASSERT_EQ(w.questRows.count(), 1);
  // The small window for the key closes after the quest is made. It shares the name "nr" with its
  // text line.
  EXPECT_TRUE(w.get(u"nr", GO_WINDOW).hidden());
}

TEST_F(QuestsEditor, AnEmptyKeyMakesAndThenSelectsTheEmptyKeyQuest) {
  add(u"");
  ASSERT_EQ(scenario.quests.count(), 1);
  EXPECT_TRUE(scenario.quests.contains(String()));
  // The name marks the stored quest. The second add with the same key must find this quest, not
  // make a fresh one with the default name.
  line(u"name").set(String(u"Nameless"), QUIET);
  w.onField();
  add(u"");
  EXPECT_EQ(scenario.quests.count(), 1);
  EXPECT_EQ(Text8(w.workingCopy.name), "Nameless");
}

TEST_F(QuestsEditor, AConfirmedRewardIsStoredAtOnceAndShownWithItsTruncatedChance) {
  add(u"hunt");
  line(u"rewName").set(String(u"Gold"), QUIET);
  line(u"rewScript").set(String(u"AddGold(5)"), QUIET);
  line(u"rewChance").set(String(u"12.5"), QUIET);
  // No other handler is called afterwards, so the confirmation itself must put the reward into the
  // scenario's quest.
  w.onConfirmReward();
  const QuestBase &q = *scenario.quests.find(String(u"hunt"));
  ASSERT_EQ(q.rewards.count(), 1);
  EXPECT_EQ(Text8(q.rewards[0].name), "Gold");
  EXPECT_EQ(Text8(q.rewards[0].script), "AddGold(5)");
  EXPECT_EQ(Text8(q.rewards[0].key), "");
  // The fraction is cut off, not rounded: 12.5 is stored as 12 and listed as "12.000".
  EXPECT_EQ(q.rewards[0].chance, 12);
  ASSERT_EQ(w.rewardRows.count(), 1);
  EXPECT_EQ(Text8(w.rewardRows[0].text), "");
  EXPECT_EQ(Text8(w.rewardRows[0].text2), "12.000");
}

TEST_F(QuestsEditor, EditsGoToTheSelectedQuestAndRemovedOnesStayGone) {
  add(u"a");
  add(u"b");
  ASSERT_EQ(w.questRows.count(), 2);
  EXPECT_EQ(Text8(w.questRows[0].key), "b");  // last key first
  // With the last key first, row 0 is "b" and row 1 is "a".
  w.questList.cursor = 1;
  w.onSelect();
  ASSERT_EQ(Text8(w.workingCopy.key), "a");
  w.get<TextBox>(u"scriptArrival", GO_TEXTBOX).set(String(u"Arrive()"), QUIET);
  w.onField();
  EXPECT_EQ(Text8(scenario.quests.find(String(u"a"))->scriptArrival), "Arrive()");
  EXPECT_EQ(Text8(scenario.quests.find(String(u"b"))->scriptArrival), "");

  w.onRemove();
  EXPECT_FALSE(scenario.quests.contains(String(u"a")));
  EXPECT_EQ(w.questRows.count(), 1);
  // The form still has its fields after the removal. Writing them must neither bring "a" back nor
  // land in "b", whose name stays "S".
  line(u"name").set(String(u"Ghost"), QUIET);
  w.onField();
  EXPECT_EQ(scenario.quests.count(), 1);
  EXPECT_EQ(Text8(scenario.quests.find(String(u"b"))->name), "S");
}

TEST_F(QuestsEditor, TypingInMaxOnlyRebuildsTheList) {
  add(u"a");
  // Added behind the window's back, so it can appear in the list only if the rows are built again.
  scenario.quests.getOrCreate(String(u"z"))->key = u"z";
  const QuestBase before = w.workingCopy;
  w.get<TextLine>(u"max", GO_TEXTLINE).set(String(u"7"));
  frame();  // runs the line's queued callback
  EXPECT_EQ(w.questRows.count(), 2);
  EXPECT_EQ(Text8(w.questRows[0].key), "z");
  EXPECT_EQ(scenario.quests.count(), 2);
  // The rebuild leaves the selection alone: "a" is still the quest being edited, although its row
  // has moved down.
  EXPECT_EQ(Text8(w.workingCopy.key), Text8(before.key));
}
}  // namespace
