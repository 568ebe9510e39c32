// The developer's look-inside windows made from the game's archive: the script console, the task
// lists, the developer log and the character window.
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/window.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/script/script_runner.h"
#include "menu_fixture.h"
#include "tests/game/frame/wired_start_up.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;

// Fixture for the script console, with the start-up wiring in place so that scripts really run.
// Its helpers work the way a user would: click a row, type, tick the box, each followed by a frame
// in which the window takes the change up.
class Console : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    scenario.scripts.clear();
    scriptList.clear();
    // The window is a global, so its working copy would otherwise still hold the script of the
    // test before.
    guiDevScript.workingCopy = Script();
    create({W::GUI_DevScript});
    wired_ = std::make_unique<FrameTest::WiredStartUp>();
    showDevScriptWindow();
    frame();
  }
  void TearDown() override {
    // The per-frame list holds plain pointers to the scenario's scripts, so it is emptied before
    // they are.
    scriptList.clear();
    guiDevScript.workingCopy = Script();
    scenario.scripts.clear();
    // Closing the runner drops its Lua globals, so counters such as ran and frames start from nil
    // in the next test.
    scriptRunner.close();
    wired_.reset();
    MenuWindows::TearDown();
  }
  std::unique_ptr<FrameTest::WiredStartUp> wired_;
  List<GUI_DevScript::Row> &list() { return guiDevScript.list; }
  // row is a visible row. A failed check here ends the helper but not the test that called it.
  void pick(Int row) {
    click(list().elementScreenRect(row).center());
    ASSERT_EQ(list().cursor, row);
    frame();
  }
  // The text reaches the script through the box's change, which the frame delivers; there is no
  // separate save step.
  void typeCode(const Char *source) {
    guiDevScript.get<TextBox>(u"code", GO_TEXTBOX).set(String(source));
    frame();
  }
  std::string box(const Char *name) { return Text8(guiDevScript.get<TextBox>(name, GO_TEXTBOX).text); }
  // A new script chosen in the list; its key.
  String addAndPick() {
    call(guiDevScript, u"add");
    // The new script is known by having a key but no code yet. The key is tested first because the
    // "..." row has none and would find no script.
    for (Int v = 0; v < list().visCount; ++v)
      if (list().visToData(v)->key.is() && !scenario.scripts.find(list().visToData(v)->key)->source.is()) {
        const String key = list().visToData(v)->key;
        pick(v);
        return key;
      }
    ADD_FAILURE() << "no new row";
    return String();
  }
  void tick(Bool on) {
    guiDevScript.get<CheckBox>(u"", GO_CHECKBOX).set(on);
    frame();
  }
  // Counts entries rather than looking for one, since the same script can be in the list more than
  // once.
  Int copiesInFrameList(const Script *script) {
    Int n = 0;
    for (Script *s : scriptList.scripts) n += s == script;
    return n;
  }
};

TEST_F(Console, AddListsANewScriptAboveTheEmptyRow) {
  ASSERT_TRUE(visible(guiDevScript, u""));
  ASSERT_EQ(guiDevScript.rows.count(), 1);
  call(guiDevScript, u"add");
  call(guiDevScript, u"add");
  // Two added scripts and the "..." row, which stays last and has no key. The scripts share a
  // name, so the key of 24 characters is what tells them apart.
  ASSERT_EQ(guiDevScript.rows.count(), 3);
  for (Int i = 0; i < 2; ++i) {
    const GUI_DevScript::Row &row = guiDevScript.rows[i];
    EXPECT_EQ(Text8(row.name), "New Script");
    EXPECT_EQ(row.key.length(), 24);
    ASSERT_NE(scenario.scripts.find(row.key), nullptr);
  }
  EXPECT_FALSE(guiDevScript.rows[0].key == guiDevScript.rows[1].key);
  EXPECT_EQ(Text8(guiDevScript.rows[2].name), "...");
  EXPECT_FALSE(guiDevScript.rows[2].key.is());
}

TEST_F(Console, TypedCodeChangesTheScenarioScriptAtOnceAndStaysAfterClosing) {
  const String key = addAndPick();
  typeCode(u"ran = (ran or 0) + 1");
  Script &stored = *scenario.scripts.find(key);
  EXPECT_EQ(std::string(stored.source()), "ran = (ran or 0) + 1");
  // Marks the script for compiling again, so that its next run uses the new text and not the code
  // compiled before.
  EXPECT_EQ(stored.recompile, 1);

  // Pressing the window's third title button closes it. Nothing is confirmed, so the script
  // checked next has its code from the typing alone.
  guiDevScript.get<Window>(u"", GO_WINDOW).buttons[2].call(false);
  frame();
  EXPECT_FALSE(visible(guiDevScript, u""));
  EXPECT_EQ(std::string(scenario.scripts.find(key)->source()), "ran = (ran or 0) + 1");
  guiDevScript.open();
  EXPECT_EQ(box(u"code"), "ran = (ran or 0) + 1");

  // "run" runs the working copy; the "..." row leaves an empty one that runs nothing.
  call(guiDevScript, u"run");
  // The code adds 1 to ran, taking 0 when it is nil, so the value equals the number of runs. It
  // must still be 1 after the empty copy is run below.
  EXPECT_EQ(scriptRunner.getGlobalInt("ran"), 1);
  frame();
  // The last visible row is "...". Choosing it empties both the working copy and the code box.
  pick(list().visCount - 1);
  EXPECT_FALSE(guiDevScript.workingCopy.source.is());
  EXPECT_EQ(box(u"code"), "");
  call(guiDevScript, u"run");
  EXPECT_EQ(scriptRunner.getGlobalInt("ran"), 1);
}

TEST_F(Console, AFailedRunShowsItsError) {
  addAndPick();
  // A function that does not exist, so the run fails and the Lua error, which names it, lands in
  // the output box.
  typeCode(u"FloodTheCellar()");
  call(guiDevScript, u"run");
  EXPECT_NE(box(u"output").find("FloodTheCellar"), std::string::npos) << box(u"output");
  // The sandbox has no file access.
  typeCode(u"io.open('x.txt', 'w')");
  call(guiDevScript, u"run");
  EXPECT_NE(box(u"output").find("'io'"), std::string::npos) << box(u"output");
}

TEST_F(Console, RunEveryFrameAddsTheScriptAndClearingRemovesEveryCopy) {
  const String key = addAndPick();
  // A script the scenario has unlocked runs in the per-frame pass.
  guiDevScript.workingCopy.locked = false;
  typeCode(u"frames = (frames or 0) + 1");
  Script *stored = scenario.scripts.find(key);
  tick(true);
  EXPECT_EQ(copiesInFrameList(stored), 1);
  // Two passes with one entry in the list give 2; a script listed twice would have given 4.
  scriptList.runAll();
  scriptList.runAll();
  EXPECT_EQ(scriptRunner.getGlobalInt("frames"), 2);

  // A second entry put in by hand, as ticking alone gives one. Clearing the box has to remove
  // both, or the script would keep running.
  scriptList.scripts.add(stored);
  tick(false);
  EXPECT_EQ(copiesInFrameList(stored), 0);
}

// ------------------------------------------------------------------------------------------

class DevTasks : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    // The clock is a global and a test below stops it, so its speed is kept for TearDown.
    speed_ = gameClock.speed;
    taskManager.clear();
    TaskManager::readyTasks.clear();
    create({W::GUI_DevTasks});
  }
  void TearDown() override {
    // readyTasks holds pointers to tasks owned by the board, so it is emptied before the board is.
    TaskManager::readyTasks.clear();
    taskManager.clear();
    gameClock.speed = speed_;
    MenuWindows::TearDown();
  }
  void pick(List<DEBUG_TASK> &list, Int row) {
    click(list.elementScreenRect(row).center());
    ASSERT_EQ(list.cursor, row);
  }
  // A member, so that it outlives the tasks posted with it: TearDown clears the board before the
  // fixture goes.
  TaskBase kind_;
  Int speed_ = 1;
};

TEST_F(DevTasks, TheDebugButtonsFlipOnlyTheSelectedTask) {
  Task &a = taskManager.post(kind_);
  Task &b = taskManager.post(kind_);
  const UID idA = a.uid, idB = b.uid;
  // Only a is ready, while both are on the board, so the ready list has one row and the full list
  // two.
  TaskManager::readyTasks.add(&a);
  guiDevTasks.refresh();
  guiDevTasks.show();
  frame();
  ASSERT_EQ(guiDevTasks.readyRows.count(), 1);
  ASSERT_EQ(guiDevTasks.allRows.count(), 2);
  const DEBUG_TASK &row = guiDevTasks.readyRows[0];
  EXPECT_EQ(Text8(row.name), Text8(a.description()));
  // A task without an object or a character shows a single space, not an empty text.
  EXPECT_EQ(Text8(row.object), " ");
  EXPECT_EQ(Text8(row.chr), " ");

  // Nothing is selected yet, so the button must leave both tasks alone.
  call(guiDevTasks, u"debug1");
  EXPECT_EQ(taskManager.find(idA)->debug, 0);
  EXPECT_EQ(taskManager.find(idB)->debug, 0);

  pick(guiDevTasks.readyList, 0);
  call(guiDevTasks, u"debug1");
  EXPECT_EQ(taskManager.find(idA)->debug, 1);
  EXPECT_EQ(taskManager.find(idB)->debug, 0);
  EXPECT_TRUE(guiDevTasks.readyRows[0].debug);

  // The board's list picks the other task by its row.
  Int rowB = -1;
  for (Int v = 0; v < guiDevTasks.allList.visCount; ++v)
    if (guiDevTasks.allList.visToData(v)->id == idB) rowB = v;
  ASSERT_GE(rowB, 0);
  pick(guiDevTasks.allList, rowB);
  // debug1 acts on the ready list's selection and debug2 on the full list's. The flag set on a
  // before must survive this.
  call(guiDevTasks, u"debug2");
  EXPECT_EQ(taskManager.find(idB)->debug, 1);
  EXPECT_EQ(taskManager.find(idA)->debug, 1);
}

TEST_F(DevTasks, TheListsFollowTheBoardWhileShownAndCatchUpAsTheyComeUp) {
  gameClock.speed = 1;
  taskManager.post(kind_);
  // Hidden, the window does not gather rows, although the clock is running.
  gameGui.update();
  ASSERT_FALSE(visible(guiDevTasks, u""));
  EXPECT_EQ(guiDevTasks.allRows.count(), 0);
  // Shown with the clock stopped, the lists hold the board as it stands, then stay as they are.
  gameClock.speed = 0;
  guiDevTasks.show();
  gameGui.update();
  EXPECT_EQ(guiDevTasks.allRows.count(), 1);
  // With the clock stopped a shown window keeps its rows, so the new task stays out until the
  // speed is 1 again.
  taskManager.post(kind_);
  gameGui.update();
  EXPECT_EQ(guiDevTasks.allRows.count(), 1);
  gameClock.speed = 1;
  gameGui.update();
  EXPECT_EQ(guiDevTasks.allRows.count(), 2);
  // A ready entry the board no longer holds is left out.
  Task &gone = taskManager.post(kind_);
  // Put in the ready list, then marked finished and removed from the board, so that the ready list
  // alone still names it.
  TaskManager::readyTasks.add(&gone);
  gone.finished = 1;
  taskManager.removeFinished();
  gameGui.update();
  EXPECT_EQ(guiDevTasks.readyRows.count(), 0);
  // Hidden and shown again, the board's changes in between show at once.
  guiDevTasks.hide();
  gameGui.update();
  taskManager.post(kind_);
  gameClock.speed = 0;
  guiDevTasks.show();
  gameGui.update();
  // The two tasks from before and the one posted while hidden. The clock is stopped, so it is the
  // showing itself that brings the list up to date.
  EXPECT_EQ(guiDevTasks.allRows.count(), 3);
}

// ------------------------------------------------------------------------------------------

class DevLogAndLikes : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    guiDevLog.entries.clear();
    create({W::GUI_DevLog, W::GUI_DevGuestLikes});
  }
  void TearDown() override {
    guiDevLog.entries.clear();
    guiDevGuestLikes.target.clear();
    MenuWindows::TearDown();
  }
};

TEST_F(DevLogAndLikes, TheLogKeepsItsLastThousandLines) {
  for (Int i = 1; i <= 1001; ++i) guiDevLog.add(String(u"line ") + i, 2);
  ASSERT_EQ(guiDevLog.entries.count(), 1000);
  EXPECT_EQ(Text8(guiDevLog.entries[0].text), "line 2");
  EXPECT_EQ(Text8(guiDevLog.entries[999].text), "line 1001");
  EXPECT_EQ(guiDevLog.entries[999].number, 2);
  EXPECT_EQ(guiDevLog.list.absCount, 1000);
}

TEST_F(DevLogAndLikes, TheGuestWindowKeepsItsLastContentsAfterTheGuestLeaves) {
  Guest guest;
  // The window finds its guest again by this id, which is why the test can make the guest
  // disappear simply by changing it.
  guest.setId(UID().makeNew());
  Impression &like = guest.impressions.New();
  like.text = u"opinion.food";
  like.value = 2;
  guest.log(String(u"sat down"));
  Item &bread = guest.inventory.New();
  bread.name = u"Bread";
  bread.number = 3;
  guest.inventory.New().name = u"Mug";

  GUI_DevGuestLikes::showDebug(&guest);
  ASSERT_TRUE(visible(guiDevGuestLikes, u""));
  ASSERT_EQ(guiDevGuestLikes.likeRows.count(), 1);
  EXPECT_EQ(Text8(guiDevGuestLikes.likeRows[0].text), "opinion.food");
  ASSERT_EQ(guiDevGuestLikes.logRows.count(), 1);
  ASSERT_EQ(guiDevGuestLikes.inventoryRows.count(), 2);
  // The rows run the other way round from the inventory: "Mug", added last, comes first and the
  // bread second.
  EXPECT_EQ(Text8(guiDevGuestLikes.inventoryRows[0].name), "Mug");
  EXPECT_EQ(Text8(guiDevGuestLikes.inventoryRows[1].number), "3");

  // Shown, it follows the guest every frame.
  guest.log(String(u"ordered"));
  gameGui.update();
  EXPECT_EQ(guiDevGuestLikes.logRows.count(), 2);

  // A new id stands in for leaving: the guest the window was opened for can no longer be found.
  // The lists are emptied as well, so rows still showing must be the ones kept from before and not
  // a fresh reading.
  guest.setId(UID().makeNew());
  guest.impressions.clear();
  guest.inventory.clear();
  gameGui.update();
  EXPECT_EQ(guiDevGuestLikes.likeRows.count(), 1);
  EXPECT_EQ(guiDevGuestLikes.inventoryRows.count(), 2);
  EXPECT_EQ(guiDevGuestLikes.likesList.absCount, 1);
}
}  // namespace
