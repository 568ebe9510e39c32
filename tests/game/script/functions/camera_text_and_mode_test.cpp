// The script functions over the camera, the mouse, the screen effects, the screen texts, the
// conversation replacements, the modes and the cutscenes.
#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <vector>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer/camera.h"
#include "event_test_support.h"
#include "engine/app/state.h"
#include "game/base/end_states.h"
#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/notifications.h"
#include "game/base/modes.h"
#include "game/base/world_overlays.h"
#include "game/presentation/cutscenes.h"
#include "game/tavern/tavern_state.h"

namespace {
using namespace Ko;
using ScriptTest::Results;
using Strings = std::vector<std::string>;

// Runs short Lua snippets against the global camera, mouse, effects, texts, modes and cutscenes,
// then reads those globals to see what the script did. Run executes a snippet for its effects,
// while Results also returns what it left, as strings with a type prefix such as i: for an integer
// or s: for a string. The functions write straight into shared state, so the fixture saves the
// camera before a test and resets the rest afterwards. Values that a single test touches beyond
// that are put back by the test itself.
class ScriptCameraTextMode : public EventTest::Fixture {
 protected:
  void SetUp() override {
    EventTest::Fixture::SetUp();
    camera_ = gameCamera;
    at_ = Cam.at;
  }
  // The base teardown runs last, after the globals these tests change have been reset.
  // currentCutscene is set to null before cutscenes is emptied, because it points at an entry of
  // that map.
  void TearDown() override {
    gameCamera = camera_;
    Cam.at = at_;
    screenEffects.mono = screenEffects.sepia = screenEffects.sepiaTarget = 0;
    screenEffects.sepiaFadeTime = screenEffects.blackWhite = 0;
    hideGui = guiHiddenByScript = 0;
    screenTexts.clear();
    for (Byte &b : Mouse.buttons) b = 0;
    modeConversation.lineReplacements.clear();
    modeConversation.replacements.clear();
    modeCutscene.queue.clear();
    currentCutscene = nullptr;
    cutscenes.clear();
    langTexts.map.clear();
    EventTest::Fixture::TearDown();
  }
  GameCamera camera_;
  VecD at_;
};

TEST_F(ScriptCameraTextMode, MovesTruncateOnlyWithoutSpeedAndTimesSetTheSpeed) {
  // The height of 7 is there to show that moves take x and z from the script and y from the
  // camera.
  Cam.at = VecD(0, 7, 0);
  gameCamera.speed = 10;
  Run("CameraMoveTo(10.8, -3.2)");
  // Fractions are cut toward zero, not rounded down: 10.8 becomes 10 and -3.2 becomes -3.
  EXPECT_EQ(gameCamera.goal, Vec(10, 7, -3));
  EXPECT_TRUE(gameCamera.moving);
  EXPECT_FLOAT_EQ(gameCamera.speed, 10);
  Run("CameraMoveToSpeed(10.8, -3.2)");
  // This variant keeps the fractions. Without a third argument neither call touches the speed.
  EXPECT_EQ(gameCamera.goal, Vec(10.8f, 7, -3.2f));
  EXPECT_FLOAT_EQ(gameCamera.speed, 10);
  // 3-4-5 from the camera: five units in two seconds.
  Run("CameraMoveTo(3, 4, 2)");
  EXPECT_FLOAT_EQ(gameCamera.speed, 2.5f);
  // Without a current character the time still sets the speed.
  Run("CameraMoveToChr(0.5)");
  // The goal stays where the previous move put it, five units away, and 5 / 0.5 s gives the speed
  // of 10.
  EXPECT_EQ(gameCamera.goal, Vec(3, 7, 4));
  EXPECT_FLOAT_EQ(gameCamera.speed, 10);
  Run("CameraMoveTo(1)");  // one argument: nothing
  EXPECT_EQ(gameCamera.goal, Vec(3, 7, 4));
  Run("CameraJumpTo(-2.9, 5.5)");
  // A jump moves the camera itself and cuts toward zero as well: -2.9 becomes -2 and 5.5 becomes
  // 5, with the height kept.
  EXPECT_EQ(Cam.at, VecD(-2, 7, 5));
  Run("CameraZoom(20, 0)");
  EXPECT_FLOAT_EQ(gameCamera.zoomGoal, 20);
  EXPECT_TRUE(gameCamera.zooming);
  // A time of 0 gives no speed to work out, so the old one stays.
  EXPECT_FLOAT_EQ(gameCamera.speed, 10);
  // Called without an argument it locks; unlocking takes an explicit false.
  Run("CameraLock() ");
  EXPECT_TRUE(gameCamera.locked);
  Run("CameraLock(false)");
  EXPECT_FALSE(gameCamera.locked);
}

TEST_F(ScriptCameraTextMode, MouseClickedReadsTheStateBitsInItsOwnOrder) {
  // Bits 4, 8, 2 and 1 answer 1, 2, 3 and 4. With several set the first in that order wins, so 4 |
  // 1 answers 1. A button number of 8 or -1, or a number given as a string, answers 0 even though
  // button 0 has its bit set.
  struct Case {
    Byte bits;
    const char *call;
    const char *result;
  } cases[] = {
      {4, "MouseClicked(0)", "i:1"}, {8, "MouseClicked(0)", "i:2"}, {2, "MouseClicked(0)", "i:3"},
      {1, "MouseClicked(0)", "i:4"}, {0, "MouseClicked(0)", "i:0"}, {4 | 1, "MouseClicked(0)", "i:1"},
      {4, "MouseClicked(8)", "i:0"}, {4, "MouseClicked('0')", "i:0"}, {4, "MouseClicked(-1)", "i:0"},
  };
  for (const Case &c : cases) {
    Mouse.buttons[0] = c.bits;
    EXPECT_EQ(Results(c.call), Strings{c.result}) << int(c.bits) << " " << c.call;
  }
}

TEST_F(ScriptCameraTextMode, ScreenEffectsTakeOnlyNumbersClampedToOne) {
  // A leftover fade time shows that the call with one argument resets it to 0 instead of keeping
  // it.
  screenEffects.sepiaFadeTime = 3;
  Run("SetSepia(2)");
  EXPECT_FLOAT_EQ(screenEffects.sepiaTarget, 1);
  EXPECT_FLOAT_EQ(screenEffects.sepiaFadeTime, 0);
  Run("SetSepia(0.5, 4)");
  EXPECT_FLOAT_EQ(screenEffects.sepiaTarget, 0.5f);
  EXPECT_FLOAT_EQ(screenEffects.sepiaFadeTime, 4);
  Run("SetMono(0.25) SetMono('x') SetBlackWhite(-3)");
  // The string passed in between is ignored, so 0.25 survives; the -3 below is raised to 0.
  EXPECT_FLOAT_EQ(screenEffects.mono, 0.25f);
  EXPECT_FLOAT_EQ(screenEffects.blackWhite, 0);
  Run("HideGUI()");
  // Both flags move together: hiding sets the two of them and showing clears them.
  EXPECT_TRUE(hideGui && guiHiddenByScript);
  Run("ShowGUI()");
  EXPECT_FALSE(hideGui || guiHiddenByScript);
}

TEST_F(ScriptCameraTextMode, DrawTextQueuesTheTextWithItsTime) {
  Run("DrawText('a', 0, 0, 2)");
  ASSERT_EQ(screenTexts.count(), 1);
  EXPECT_EQ(String8(screenTexts[0].text), String8("a"));
  EXPECT_FLOAT_EQ(screenTexts[0].seconds, 2);
  Run("DrawText('b')");
  EXPECT_EQ(screenTexts.count(), 2);
  // Without a time the text is still queued, with 0 seconds.
  EXPECT_FLOAT_EQ(screenTexts[1].seconds, 0);
}

TEST_F(ScriptCameraTextMode, ANewLetterIsKeptAndAnnouncedByTheLettersNote) {
  // The log and the letters are global and this fixture's teardown leaves them alone, so the test
  // empties them before and after.
  notificationLog.clear();
  tavernState.letters.clear();
  // The note takes its words from this language key, not from the key of the letter.
  langTexts.set(u"basic.letter", u"A letter came", false);
  Run("LetterNew('letter.debt')");
  ASSERT_EQ(tavernState.letters.count(), 1);
  EXPECT_EQ(String8(tavernState.letters[0].key), String8("letter.debt"));
  ASSERT_EQ(notificationLog.entries.count(), 1);
  const Notification &note = notificationLog.entries[0];
  EXPECT_EQ(note.kind, 18);
  EXPECT_EQ(String8(note.text), String8("A letter came"));
  EXPECT_TRUE(note.icon.id() == AssetIds::Image::letter_notification);
  notificationLog.clear();
  tavernState.letters.clear();
}

TEST_F(ScriptCameraTextMode, GetTextFillsNamesAndNeverGivesAnEmptyText) {
  langTexts.set(u"k.empty", u"", false);
  langTexts.set(u"k.two", u"#name1 meets #name2", false);
  // An empty entry comes back as a single space. The names fill #name1 and #name2 in argument
  // order. If the first argument is not a string the last argument is returned, and with no
  // argument nothing is.
  struct Case {
    const char *call;
    Strings results;
  } cases[] = {
      {"getText('k.empty')", {"s: "}},
      {"getText('k.two', 'Ann', 'Bo')", {"s:Ann meets Bo"}},
      {"getText(5, 'x', 'last')", {"s:last"}},
      {"getText()", {}},
  };
  for (const Case &c : cases) EXPECT_EQ(Results(c.call), c.results) << c.call;
}

TEST_F(ScriptCameraTextMode, ReplacementsGoToTheirTwoLists) {
  // The call with one argument adds nothing, having no replacement to store. replaceText and
  // StartReplacingText fill separate lists, and StopReplacingText empties the second alone.
  Run("replaceText('who', 'Ann') replaceText('lonely') StartReplacingText('inn', 'Marsh')");
  ASSERT_EQ(modeConversation.lineReplacements.count(), 1);
  EXPECT_EQ(String8(modeConversation.lineReplacements[0].replacement), String8("Ann"));
  ASSERT_EQ(modeConversation.replacements.count(), 1);
  EXPECT_EQ(String8(modeConversation.replacements[0].pattern), String8("inn"));
  Run("StopReplacingText()");
  EXPECT_EQ(modeConversation.replacements.count(), 0);
  EXPECT_EQ(modeConversation.lineReplacements.count(), 1);
}

TEST_F(ScriptCameraTextMode, SetModePassesThroughPlayAndIgnoresOtherNumbers) {
  setMode(4);
  ASSERT_EQ(currentModeId(), 4);
  Run("SetMode(4)");
  EXPECT_EQ(currentModeId(), 4);
  EXPECT_EQ(Results("getMode()"), Strings{"i:4"});
  Run("SetMode(8)");
  // The script's number is not simply the mode's id: 8 leads to mode 12, while 4 and 1 keep their
  // values.
  EXPECT_EQ(currentModeId(), 12);
  Run("SetMode(9) SetMode('1')");
  // An unlisted number and a digit given as a string both leave the mode as it was.
  EXPECT_EQ(currentModeId(), 12);
  Run("SetMode(1)");
  EXPECT_EQ(currentModeId(), 1);
}

TEST_F(ScriptCameraTextMode, StartCutsceneQueuesTheRestAndAnUnknownKeyKeepsTheMode) {
  setMode(1);
  cutscenes.getOrCreate(String(u"scene1"));
  Run("StartCutscene('scene1', 'scene2')");
  EXPECT_EQ(currentCutscene, cutscenes.find(u"scene1"));
  // The first key starts at once and the others wait in the queue. scene2 is queued although no
  // cutscene of that key exists yet.
  ASSERT_EQ(modeCutscene.queue.count(), 1);
  EXPECT_EQ(String8(modeCutscene.queue[0]), String8("scene2"));
  EXPECT_EQ(currentModeId(), 22);
  setMode(1);
  Run("StartCutscene('nothing')");
  // A failed start still drops the current cutscene and the queue left by the earlier call; the
  // mode alone is untouched.
  EXPECT_EQ(currentCutscene, nullptr);
  EXPECT_EQ(modeCutscene.queue.count(), 0);
  EXPECT_EQ(currentModeId(), 1);
}
}  // namespace

namespace {
TEST_F(ScriptCameraTextMode, EndGameGivesTheCreditsTheirTitles) {
  // EndGame chooses the credits as the next state. The old choice is put back at the end so that
  // the test program does not move on to them.
  State *pending = PendingState;
  Run("EndGame()");
  EXPECT_EQ(String8(creditsTitle), String8("Game Over"));
  EXPECT_EQ(String8(creditsSubtitle), String8(""));
  EXPECT_EQ(PendingState, &CreditsState);
  Run("ShowCredits('The End', 'for now')");
  EXPECT_EQ(String8(creditsTitle), String8("The End"));
  EXPECT_EQ(String8(creditsSubtitle), String8("for now"));
  PendingState = pending;
  creditsTitle.clear();
  creditsSubtitle.clear();
}
}  // namespace

namespace {
// A scenario file holding the scripts "a" and "b", whole or cut to half its bytes.
void WriteScenario(const char *name, bool cut) {
  auto s = std::make_unique<Scenario>();
  for (const Char *key : {u"a", u"b"}) {
    Script &script = *s->scripts.getOrCreate(String(key));
    script.key = key;
    script.source = "x = 'new'";
  }
  // The scenario is saved to memory first because the cut version needs the full size before its
  // half can be written out.
  File mem;
  mem.writeMem();
  ASSERT_TRUE(s->save(mem));
  std::vector<Byte> bytes(size_t(mem.size()));
  // Saving leaves the position at the end, so it goes back to the start before the bytes are read.
  mem.pos(0);
  mem.get(bytes.data(), Long(bytes.size()));
  File out;
  ASSERT_TRUE(out.write(String(name)));
  out.put(bytes.data(), Long(cut ? bytes.size() / 2 : bytes.size()));
}

TEST_F(ScriptCameraTextMode, IncludeScenarioDataAddsOnlyNewKeysFromAWholeFileInsideTheData) {
  // The scenario already holds "a" with another source, which shows whether an include overwrites
  // existing keys.
  Script &old = *scenario.scripts.getOrCreate(String(u"a"));
  old.key = u"a";
  old.source = "x = 'old'";
  WriteScenario("cut.scenario", true);
  WriteScenario("whole.scenario", false);
  ScriptTest::LogCapture log;
  Run("IncludeScenarioData('cut.scenario') IncludeScenarioData('../whole.scenario')");
  Run("IncludeScenarioData('/tmp/whole.scenario') IncludeScenarioData('missing.scenario')");
  // None of the four calls may add anything. A file that breaks off halfway contributes nothing,
  // not even scripts that could be read before the break, and names that climb out or start at the
  // root are refused by name.
  EXPECT_EQ(scenario.scripts.count(), 1);
  EXPECT_EQ(log.count("IncludeScenarioData: could not read cut.scenario"), 1);
  EXPECT_EQ(log.count("IncludeScenarioData: refused the file name ../whole.scenario"), 1);
  EXPECT_EQ(log.count("IncludeScenarioData: refused the file name /tmp/whole.scenario"), 1);
  Run("IncludeScenarioData('whole.scenario') IncludeScenarioData('whole.scenario')");
  // One old script plus the new "b" makes two. The second include finds both keys present and
  // changes nothing, and "a" keeps its old source.
  ASSERT_EQ(scenario.scripts.count(), 2);
  EXPECT_EQ(std::string(String8(scenario.scripts.find(String(u"a"))->source)()), "x = 'old'");
  EXPECT_EQ(std::string(String8(scenario.scripts.find(String(u"b"))->source)()), "x = 'new'");
}
}  // namespace
