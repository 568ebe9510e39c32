// Delayed script actions: scheduling from scripts, the world tick's pass, what each kind does
// when due and the stored list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/file.h"
#include "event_test_support.h"
#include "game/base/game_hooks.h"
#include "game/base/mode.h"
#include "game/base/challenge.h"
#include "support/file_bytes.h"

namespace {
using namespace Ko;

// Scripts fill the shared scriptTimers list, a pass over it takes the frame's game hours off the
// delays, and the tests read what the due entries changed: script globals, the mode, challenges,
// variables or scriptedEvents. Most tests set the frame length by hand through Pass; the first
// goes through worldTick with a test clock, because it is about the clock's speed. The last one
// writes the list to an in-memory file, loads it again and then feeds the loader damaged data.
class Timers : public EventTest::Fixture {
 protected:
  static void Pass(Flt hours) {
    gameClock.frameHours = hours;
    updateScriptTimers();
  }
};

TEST_F(Timers, AnEventDueNowStartsInTheFirstRunningFrameAndNotWhileTheClockStands) {
  installScriptEventHooks();
  Def(u"k").force = 0;
  Run("TimerEvent(0, 'k')");
  ASSERT_EQ(scriptTimers.count(), 1);
  PlayTest::TestClock clock;
  // The delay is 0 from the start, so being due is not enough: three frames of a standing clock
  // must leave the timer where it is.
  gameClock.speed = 0;
  for (int i = 0; i < 3; ++i) {
    clock.frames(1);
    worldTick();
  }
  EXPECT_EQ(scriptTimers.count(), 1);
  EXPECT_EQ(scriptedEvents.count(), 0);
  gameClock.speed = 1;
  clock.frames(1);
  worldTick();
  EXPECT_EQ(scriptTimers.count(), 0);
  ASSERT_EQ(scriptedEvents.count(), 1);
  EXPECT_EQ(scriptedEvents[0].key, String(u"k"));
  // After a single frame the condition is already behind it; an occurrence from the periodic pick
  // still waits at that point.
  EXPECT_EQ(scriptedEvents[0].waitingForCondition, 0);
}

TEST_F(Timers, ActionsDueTogetherRunFromTheLastScheduled) {
  for (const char *digit : {"1", "2", "3"}) {
    Script &s = *scenario.scripts.getOrCreate(String(u"s") + digit);
    s.source = String8((std::string("order = (order or '') .. '") + digit + "'").c_str());
  }
  ScriptTest::SetNil("order");
  Run("TimerScript(0, 's1') TimerScript(1, 's2') TimerScript(0.5, 's3')");
  // The delays become -0.6, 0.4 and -0.1. The list is walked from its end, so s3 runs before s1
  // although s1 was due earlier; the next 0.5 brings s2 to -0.1.
  Pass(0.6f);
  EXPECT_EQ(scriptRunner.getGlobalText("order"), String(u"31"));
  Pass(0.5f);
  EXPECT_EQ(scriptRunner.getGlobalText("order"), String(u"312"));
  EXPECT_EQ(scriptTimers.count(), 0);
}

TEST_F(Timers, ConversationsEnterTheConversationModeEvenWithAnUnknownKey) {
  Conversation &talk = Conv(u"talk");
  Conversation &other = Conv(u"other");
  // Set beforehand, so that a failed lookup which cleared the conversation would show.
  modeConversation.conversation = &talk;
  Run("TimerConversation(0, 'nobody')");
  Pass(0.1f);
  EXPECT_EQ(currentModeId(), 10);
  EXPECT_EQ(modeConversation.conversation, &talk);
  EXPECT_EQ(modeConversation.eventConversation, 0);
  // Timers pass only in running frames, which a conversation has none of: back to play first.
  setMode(1);
  Run("TimerConversationLikeEvent(0, 'other')");
  Pass(0.1f);
  EXPECT_EQ(modeConversation.conversation, &other);
  EXPECT_EQ(modeConversation.eventConversation, 1);
}

TEST_F(Timers, SchedulingNeedsANumberDelayAndATextOrNumberKey) {
  for (const char *call : {"TimerScript('x', 'k')", "TimerEvent(1)", "TimerEvent(1, true)", "TimerEvent(1, {})",
                           "TimerConversation()", "ChallangeTimer('1', 'c')"}) {
    // Even '1' is refused as a delay, though Lua itself would convert it to a number.
    Run(call);
    EXPECT_EQ(scriptTimers.count(), 0) << call;
  }
  Run("TimerEvent(2, 5) TimerChallange(1.5, 'c')");
  ASSERT_EQ(scriptTimers.count(), 2);
  EXPECT_EQ(scriptTimers[0].key, String(u"5"));
  EXPECT_EQ(scriptTimers[0].type, SCRIPT_TIMER_EVENT);
  EXPECT_EQ(scriptTimers[0].delay, 2);
  EXPECT_EQ(scriptTimers[1].type, SCRIPT_TIMER_CHALLENGE);
  EXPECT_EQ(scriptTimers[1].flag, 0);
}

TEST_F(Timers, AChallengeUnlocksOnceAndOnlyWhenItExists) {
  Challenge &c = *scenario.challenges.getOrCreate(u"c");
  c.autoFocus = 0;
  Run("ChallangeTimer(1, 'c') ChallangeTimer(1, 'unknown')");
  Pass(0.5f);
  EXPECT_EQ(c.locked, 1);
  Pass(0.6f);
  EXPECT_EQ(c.locked, 0);
  // Firing must look the key up without creating an entry for it.
  EXPECT_EQ(scenario.challenges.find(u"unknown"), nullptr);
  c.locked = 1;  // a second firing would unlock it again
  Pass(5);
  EXPECT_EQ(c.locked, 1);
  EXPECT_EQ(scriptTimers.count(), 0);
}

TEST_F(Timers, AStoredVariableActionSetsTheVariableTrue) {
  ScriptTimer &t = scriptTimers.New();
  t.type = SCRIPT_TIMER_VARIABLE;
  t.key = u"doorOpen";
  // Already overdue, so it fires in a pass of no length.
  t.delay = -1;
  Pass(0);
  const Varible *v = scenario.variables.find(u"doorOpen");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->type, VARIBLE_BOOL);
  EXPECT_EQ(v->name, String(u"doorOpen"));
  // Adding to a boolean leaves it as it is.
  EXPECT_EQ(ScriptTest::Results("VarAdd('doorOpen', 2)"), std::vector<std::string>{"b:true"});
}

TEST_F(Timers, TheStoredListRoundTripsAndADamagedOneLoadsEmpty) {
  Run("TimerScript(3, 'a') TimerEvent(0.5, 'b')");
  scriptTimers[1].flag = 1;
  File f;
  f.writeMem();
  ASSERT_TRUE(saveScriptTimers(f));
  std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  // Emptied first, or the entries still in memory could pass for loaded ones.
  scriptTimers.clear();
  ASSERT_TRUE(loadScriptTimers(f));
  ASSERT_EQ(scriptTimers.count(), 2);
  EXPECT_EQ(scriptTimers[1].key, String(u"b"));
  EXPECT_EQ(scriptTimers[1].flag, 1);
  EXPECT_EQ(scriptTimers[0].delay, 3);
  File again;
  again.writeMem();
  saveScriptTimers(again);
  // Comparing the bytes also covers the stored fields that have no check of their own.
  EXPECT_EQ(Ko::Test::FileBytes(again), bytes);

  // The last record's tag spoilt: nothing is left pending.
  bytes[bytes.size() - 2] = Byte('x');
  // The damage sits at the very end, after entries that read well, and those are dropped too.
  File bad(bytes.data(), Int(bytes.size()));
  ScriptTest::LogCapture log;
  EXPECT_FALSE(loadScriptTimers(bad));
  EXPECT_EQ(scriptTimers.count(), 0);
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Timer"), 1);

  File huge;
  huge.writeMem();
  // A count of 2147483648 with no record behind it, one more than a signed 32-bit number holds.
  huge.putUInt(0x80000000u);
  huge.pos(0);
  EXPECT_FALSE(loadScriptTimers(huge));
  EXPECT_EQ(scriptTimers.count(), 0);
}
}  // namespace
