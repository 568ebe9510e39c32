// A conversation played through its windows from the game's archive: the conversation mode's
// conversation set and mode 10 entered, answers taken with the digit keys and the buttons, the
// mouse resting on answers for their tips, with real Lua and a test clock.
#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/keyboard.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/window.h"
#include "game/characters/worker_hooks.h"
#include "game/content/scenario.h"
#include "game/base/game_state.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/story_hooks.h"
#include "game/content/conversation.h"
#include "game/content/conversation.h"
#include "game/script/script_runner.h"
#include "menu_fixture.h"
#include "tests/game/script/script_test_support.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// USB HID usages of the main row's digits 1 to 5.
constexpr Int HidDigit1 = 30;

// Counts runs of TipTitle. SetUp zeroes it, and the tests compare it across frames, which tells a
// tip filled again from one that merely stays visible.
Int TipRuns = 0;

// What the replacement script functions do, over the mode's two lists.
int ReplaceText(lua_State *L) {
  // Pairs in lineReplacements are the one-shot kind: the tests below expect them to be gone by the
  // next line. TearDown clears what a test leaves behind.
  TextReplacement &r = modeConversation.lineReplacements.New();
  r.pattern = String(String8(lua_tostring(L, 1)));
  r.replacement = String(String8(lua_tostring(L, 2)));
  return 0;
}
// Adds to the lasting list instead, so the pair goes on applying from line to line until
// StopReplacingText empties the list.
int StartReplacingText(lua_State *L) {
  TextReplacement &r = modeConversation.replacements.New();
  r.pattern = String(String8(lua_tostring(L, 1)));
  r.replacement = String(String8(lua_tostring(L, 2)));
  return 0;
}
int StopReplacingText(lua_State *) {
  // Drops all lasting pairs at once, whatever their pattern. One-shot pairs are in the other list
  // and stay untouched.
  modeConversation.replacements.clear();
  return 0;
}
// A tip script's filling: counted, and the tip shown.
int TipTitle(lua_State *) {
  ++TipRuns;
  guiTip.show();
  return 0;
}

// Fixture for the conversation tests. A test builds lines in a scenario conversation, enters mode
// 10 with start, takes answers with digit, then reads the buttons and the log. The windows, mode,
// scenario and hooks are globals, so SetUp and TearDown must put each one back to a known state or
// one test's conversation would show up in the next.
class Talk : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    // The three hook tables are copied before anything below changes them, so that TearDown can
    // hand them back as they were.
    story_ = storyHooks;
    state_ = gameStateHooks;
    worker_ = workerHooks;
    // Emptied before installConversationHooks runs, so the hook called in the last test is not one
    // left over from an earlier fixture. The other worker hooks keep their values.
    workerHooks.startConversation = nullptr;
    storyHooks = StoryHooks();
    gameStateHooks = GameStateHooks();
    // Has to follow the two resets above, which would otherwise wipe what it installs.
    installConversationHooks();
    create({GameWindowId::Window_Conversation, GameWindowId::Window_ConversationEvent, GameWindowId::GUI_Tip});
    gameGui.created = 1;
    gameGui.relayout();
    // The text the tests expect on a button that ends the conversation, both for an answer marked
    // #END and for the first button when no answer is available.
    langTexts.set(String(u"basic.end"), String(u"Farewell"), false);
    lua_State *L = scriptRunner.state();
    // The functions become globals of this one Lua state. TearDown closes the runner, so they are
    // registered again for each test.
    lua_register(L, "replaceText", ReplaceText);
    lua_register(L, "StartReplacingText", StartReplacingText);
    lua_register(L, "StopReplacingText", StopReplacingText);
    lua_register(L, "TipTitle", TipTitle);
    TipRuns = 0;
    currentMode = nullptr;
    inEditor = 0;
  }
  void TearDown() override {
    // The mode points at a conversation owned by the scenario, so it is left while that
    // conversation still exists; the scenario's conversations are cleared further down.
    if (currentMode == &modeConversation) currentMode->leave();
    currentMode = nullptr;
    inEditor = 0;
    // Both replacement lists and the portrait belong to the global mode and would otherwise alter
    // the texts and pictures of the next test.
    modeConversation.lineReplacements.clear();
    modeConversation.replacements.clear();
    modeConversation.portrait.clear();
    scenario.conversations.clear();
    scenario.scripts.clear();
    scenario.icons.clear();
    storyHooks = story_;
    gameStateHooks = state_;
    workerHooks = worker_;
    scriptRunner.close();
    MenuWindows::TearDown();
  }

  // Returns the scenario's own object, not a copy. The same key gives the same conversation again
  // with the lines it already has, and the reference ends when scenario.conversations is cleared.
  Conversation &conversation(const Char *key = u"talk") {
    Conversation &c = *scenario.conversations.getOrCreate(String(key));
    c.key = key;
    return c;
  }
  // The first line made is the start line.
  static DialogueLine &line(Conversation &c, const Char *key, const Char *text,
                            std::initializer_list<const Char *> answers = {}) {
    // Set while still empty, so later lines do not displace it. In a conversation built from "q"
    // and then "a", "q" stays the start line.
    if (!c.startLineKey.is()) c.startLineKey = key;
    DialogueLine &l = *c.lines.getOrCreate(String(key));
    l.key = key;
    l.text = text;
    // Added to whatever the line already holds, as nothing here empties the list first. Keys need
    // not have a line: some tests name missing ones on purpose.
    for (const Char *a : answers) l.answers.add(String(a));
    return l;
  }
  static void script(const Char *key, const char *source) { scenario.scripts.getOrCreate(String(key))->source = source; }
  static void icon(const Char *key, const UID &id) { scenario.icons.getOrCreate(String(key))->set(id, String()); }

  // The conversation and its style are set before the mode switch, because entering mode 10
  // already shows the start line and its answers. The assertion is fatal just for this helper; the
  // calling test goes on after it fails.
  void start(Conversation &c, Bool event = false) {
    modeConversation.conversation = &c;
    modeConversation.eventConversation = event;
    setMode(10);
    ASSERT_EQ(currentModeId(), 10);
  }
  // Asks anew on each call, so the helpers below read the event window after start(c, true) and
  // the normal one after start(c).
  ConversationWindow &window() { return currentConversationWindow(); }
  // A frame of the game state: the GUI, then the conversation mode's window.
  void talkFrame() {
    // The mode is checked inside the frame, since an answer taken earlier may have ended the
    // conversation and left another mode current, or none.
    frameThen([&] {
      if (currentMode == &modeConversation) modeConversation.update();
    });
  }
  // Takes n from 1 to 5: digit(1) sends usage 30 and digit(4) sends 33. The key is released in a
  // frame of its own, so that the same digit counts as a new press next time.
  void digit(Int n) {
    key(HidDigit1 + n - 1, true);
    talkFrame();
    key(HidDigit1 + n - 1, false);
    talkFrame();
  }
  // Buttons are named from a0 while the digits start at 1, so answerText(1) reads the button that
  // digit(2) presses.
  std::string answerText(Int i) { return buttonText(window(), (String(u"a") + i)()); }
  Bool answerDisabled(Int i) { return window().get((String(u"a") + i)(), GO_BUTTON).isDisabled(); }
  // An empty UID means the answer shows no icon.
  UID answerIcon(Int i) { return window().get<GuiImage>((String(u"ai") + i)(), GO_IMAGE).image.id(); }
  // The log's texts, oldest first.
  std::vector<std::string> logged() {
    std::vector<std::string> out;
    for (const ChatMessages::Entry &e : window().log.entries) out.push_back(Text8(e.text));
    return out;
  }
  // The form in which the player's own words are logged: coloured and indented, without the "[1]"
  // number the button shows. Lines of the other speaker are logged plain.
  static std::string said(const char *text) { return std::string("[color=531]       ") + text + "[/color]"; }

 private:
  // The hook tables as SetUp found them, held for TearDown.
  StoryHooks story_;
  GameStateHooks state_;
  WorkerHooks worker_;
};

TEST_F(Talk, FromTheArchiveEveryElementIsFoundAndTheTipStartsHidden) {
  // Each create finds every element it names or ends the program; here they all came.
  for (GameWindowId id : {GameWindowId::Window_Conversation, GameWindowId::Window_ConversationEvent, GameWindowId::GUI_Tip})
    EXPECT_TRUE(gameWindow(id).created);
  // Each window's log hangs in that window's own "text" region, so the two styles keep separate
  // logs.
  EXPECT_EQ(windowConversation.log.parent(), &windowConversation.get(u"text", GO_REGION));
  EXPECT_EQ(windowConversationEvent.log.parent(), &windowConversationEvent.get(u"text", GO_REGION));
  EXPECT_FALSE(visible(guiTip, u"w1"));
  EXPECT_FALSE(visible(guiTip, u"s1", GO_IMAGE));
  EXPECT_FALSE(visible(windowConversation, u"bg"));
  // Laid out beside the screen's left edge, below its top.
  const Rect bg = windowConversation.get(u"bg", GO_WINDOW).screenRect();
  // Screen coordinates have their origin in the middle with y pointing up, so the left edge lies
  // at -D.half.x and the top at D.half.y.
  EXPECT_NEAR(bg.min.x, 1.66f - D.half.x, 1e-4f);
  EXPECT_NEAR(bg.max.y, D.half.y - 0.15f, 1e-4f);
}

TEST_F(Talk, ThreeAvailableAnswersAreNumberedAndTheOtherButtonsDisabled) {
  Conversation &c = conversation();
  // Five keys but three usable answers: "gone" has no line at all and the condition of "never" is
  // false. The numbering closes the gaps, so "c", the fifth key, becomes [3].
  line(c, u"hello", u"Good evening.", {u"a", u"b", u"gone", u"never", u"c"});
  line(c, u"a", u"Ale, please.", {u"hello"});
  line(c, u"b", u"A room.", {u"hello"});
  line(c, u"c", u"Nothing.", {u"hello"});
  line(c, u"never", u"Hidden", {u"hello"}).condition = u"1 > 2";
  start(c);
  EXPECT_EQ(answerText(0), "[1]   Ale, please.");
  EXPECT_EQ(answerText(1), "[2]   A room.");
  EXPECT_EQ(answerText(2), "[3]   Nothing.");
  for (Int i : {3, 4}) {
    EXPECT_EQ(answerText(i), "");
    EXPECT_TRUE(answerDisabled(i));
  }
  EXPECT_EQ(logged(), std::vector<std::string>{"Good evening."});

  // Button four holds no answer, so its key must add nothing to the log.
  digit(4);
  EXPECT_EQ(logged().size(), 1u);
  digit(2);
  // Taking "b" logs two entries: the player's words, then the line it leads to, which is "hello"
  // again.
  EXPECT_EQ(logged(), (std::vector<std::string>{"Good evening.", said("A room."), "Good evening."}));
}

TEST_F(Talk, TheAnswersShowTheEndTextAndTheirIcons) {
  Conversation &c = conversation();
  line(c, u"q", u"Anything else?", {u"bye", u"last", u"info", u"more"});
  // With #END in it the whole text gives way to the "basic.end" text, not just the marker. The
  // answer still leads back to "q", so it gets no end icon.
  line(c, u"bye", u"Well #END it", {u"q"});
  // No follow-ups, so taking it would end the conversation; the end icon says so.
  line(c, u"last", u"That is all.");
  // This one has no follow-ups either, but its own info icon takes precedence over the end icon.
  line(c, u"info", u"Tell me.").infoIconKey = u"pin";
  line(c, u"more", u"More.", {u"q"});
  icon(u"pin", AssetIds::Image::workerCard_shift1_normal);
  start(c);
  EXPECT_EQ(answerText(0), "[1]   Farewell");
  EXPECT_EQ(answerIcon(0), UID());
  EXPECT_EQ(answerIcon(1), AssetIds::Image::conversation_end);
  EXPECT_EQ(answerIcon(2), AssetIds::Image::workerCard_shift1_normal);
  EXPECT_EQ(answerIcon(3), UID());
}

// One key press moves on by two lines: the player says "2", then its follow-up "3" becomes the
// current line. Neither names a speaker, so the name set by "1" stays.
TEST_F(Talk, ALineWithoutASpeakerKeepsTheLastOne) {
  Conversation &c = conversation();
  line(c, u"1", u"I am Ann.", {u"2"}).displayedName = u"Ann";
  line(c, u"2", u"Go on.", {u"3"});
  line(c, u"3", u"So.", {u"1"});
  start(c);
  EXPECT_EQ(text(windowConversation, u"name"), "Ann");
  digit(1);
  EXPECT_EQ(Text8(c.currentLineKey), "3");
  EXPECT_EQ(text(windowConversation, u"name"), "Ann");
}

TEST_F(Talk, ExtraLinesOfAScriptAreLoggedLastNumberedFirst) {
  Conversation &c = conversation();
  line(c, u"1", u"Ready?", {u"2"});
  line(c, u"2", u"Yes.", {u"3"});
  line(c, u"3", u"Then listen.", {u"1"}).scriptKey = u"extra";
  // extraLine tells how many of the numbered eventText globals to log. They follow the line's own
  // text from the highest number down, here "second" before "first".
  script(u"extra", "extraLine = 2 eventText1 = 'first' eventText2 = 'second' eventIcon1 = '' eventIcon2 = ''");
  start(c);
  digit(1);
  EXPECT_EQ(logged(), (std::vector<std::string>{"Ready?", said("Yes."), "Then listen.", said("second"), said("first")}));
  // Back at 0 once the lines are logged. As a Lua global, a 2 left standing would outlive this
  // line and could bring the extras up again.
  EXPECT_EQ(scriptRunner.getGlobalInt("extraLine"), 0);
}

TEST_F(Talk, ATipShowsAfterTheMouseRestsOnAnAnswerAndAtOnceOnItsIcon) {
  Conversation &c = conversation();
  line(c, u"q", u"Well?", {u"a"});
  line(c, u"a", u"Bribe him.", {u"q"}).tipScript = u"TipTitle('bribe')";
  start(c);
  const Int runsAtRefresh = TipRuns;  // the normal window runs it once as it offers the answer
  EXPECT_EQ(runsAtRefresh, 1);

  GuiObj &answer = window().get(u"a0", GO_BUTTON);
  // The first frame brings the mouse onto the answer and 29 more let it rest, which is still short
  // of the delay. The two frames after those take it past.
  pointAt(answer.screenRect().center());
  talkFrame();
  for (Int i = 0; i < 29; ++i) talkFrame();  // 0.3 s still: not yet past the delay
  EXPECT_EQ(TipRuns, runsAtRefresh);
  talkFrame();
  talkFrame();
  EXPECT_GT(TipRuns, runsAtRefresh);
  EXPECT_TRUE(visible(guiTip, u"w1"));
  // The tip lines up with the left edge of the answer it belongs to.
  EXPECT_NEAR(guiTip.get(u"w1", GO_WINDOW).screenRect().min.x, answer.screenRect().min.x, 1e-4f);

  // Over the icon the tip comes with the first frame.
  const Int before = TipRuns;
  pointAt(window().get(u"ai0", GO_IMAGE).screenRect().center());
  talkFrame();
  // One frame gives exactly one more run: the icon has no delay to wait out.
  EXPECT_EQ(TipRuns, before + 1);

  // Away from both, it fades out.
  pointAt(Vec2(-1.2f, -0.9f));
  // Sixty frames are enough for the fade to finish. The unchanged count shows that the script is
  // not run while the tip goes away.
  for (Int i = 0; i < 60; ++i) talkFrame();
  EXPECT_EQ(TipRuns, before + 1);
  EXPECT_FALSE(visible(guiTip, u"w1"));
}

// The two answers drop out for different reasons, a false condition and no tries left. The first
// button then turns into the way out, with the end text and icon, instead of leaving the player
// stuck.
TEST_F(Talk, WithNoAnswerAvailableTheFirstButtonEndsTheConversation) {
  Conversation &c = conversation();
  line(c, u"q", u"Hm.", {u"x", u"y"});
  line(c, u"x", u"No.").condition = u"false";
  line(c, u"y", u"Never.").tries = 0;
  start(c);
  EXPECT_EQ(answerText(0), "[1]   Farewell");
  EXPECT_FALSE(answerDisabled(0));
  EXPECT_EQ(answerIcon(0), AssetIds::Image::conversation_end);
  // Called directly, without input, to test the button's effect by itself; the key follows below.
  // Ending goes back to mode 1 and empties the log.
  window().answer(0);
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_EQ(window().log.entries.count(), 0);
  // The digit key does the same.
  start(c);
  digit(1);
  EXPECT_EQ(currentModeId(), 1);
}

TEST_F(Talk, AnAnswerOfOneTryIsOfferedOnceAlsoAfterTheScenarioIsSavedAndRead) {
  Conversation &c = conversation();
  line(c, u"q", u"Ask.", {u"once", u"again"});
  // One try: taking the answer brings the count to 0, and at 0 it is no longer offered. "again"
  // then moves up from [2] to [1].
  line(c, u"once", u"The secret?", {u"q"}).tries = 1;
  line(c, u"again", u"Again.", {u"q"});
  start(c);
  EXPECT_EQ(answerText(0), "[1]   The secret?");
  digit(1);
  EXPECT_EQ(answerText(0), "[1]   Again.");
  EXPECT_EQ(c.lines.find(String(u"once"))->tries, 0);
  setMode(1);

  File f;
  f.writeMem();
  ASSERT_TRUE(scenario.save(f));
  // Emptied so that what is found afterwards can come only from the file. From here on c refers to
  // a conversation that is gone; the test goes on with back.
  scenario.conversations.clear();
  // Writing left the position at the end of the memory file, so reading needs it back at the
  // start.
  f.pos(0);
  ASSERT_TRUE(scenario.load(f, false));
  Conversation *back = scenario.conversations.find(String(u"talk"));
  ASSERT_NE(back, nullptr);
  start(*back);
  EXPECT_EQ(answerText(0), "[1]   Again.");
  EXPECT_EQ(answerText(1), "");
}

TEST_F(Talk, ALineWithoutFollowUpsEndsInPlayOrInTheStoryEditor) {
  // The second pass gets the same conversation back from the scenario, so its lines are set again
  // over the old ones. The first answer is "end" both times, which is the one digit(1) takes.
  for (Byte editor : {0, 1}) {
    SCOPED_TRACE(editor);
    Conversation &c = conversation();
    line(c, u"q", u"Done?", {u"end"});
    line(c, u"end", u"Done.");
    start(c);
    inEditor = editor;
    digit(1);
    // The end of a conversation leads to mode 17 with the editor flag set and to mode 1 without
    // it.
    EXPECT_EQ(currentMode, editor ? modeOfId(17) : modeOfId(1));
    EXPECT_EQ(windowConversation.log.entries.count(), 0);
    EXPECT_EQ(modeConversation.conversation, nullptr);
    // The mode reached is left by hand, so that the next pass starts with no current mode, just as
    // SetUp arranged for the first.
    if (currentMode) currentMode->leave();
    currentMode = nullptr;
  }
}

TEST_F(Talk, WhenEveryFollowUpFailsTheLineIsSaidAgain) {
  Conversation &c = conversation();
  line(c, u"q", u"Pay up.", {u"a"});
  // Unlike a line with an empty answer list, which ends the conversation, this one names
  // follow-ups that all fail: "x" by its condition and "missing" for want of a line. The talk then
  // returns to "q", the line the answer was offered under.
  line(c, u"a", u"Later.", {u"x", u"missing"});
  line(c, u"x", u"Never.").condition = u"false";
  start(c);
  digit(1);
  EXPECT_EQ(Text8(c.currentLineKey), "q");
  EXPECT_EQ(logged(), (std::vector<std::string>{"Pay up.", said("Later."), "Pay up."}));
}

// Follows both kinds through three spoken lines. The script of "a" sets NAME as a one-shot and
// TITLE as lasting; by the time "r" is said NAME is already dropped, while TITLE becomes "my lady"
// in the line and on the button. The script of "b" then stops it, so "s" shows TITLE unchanged.
TEST_F(Talk, ReplacementsLastAsLongAsTheirKind) {
  Conversation &c = conversation();
  line(c, u"q", u"Hello NAME.", {u"a"});
  line(c, u"a", u"I am NAME.", {u"r"}).scriptKey = u"oneShot";
  line(c, u"r", u"Hi NAME, TITLE.", {u"b"});
  line(c, u"b", u"Bye NAME TITLE.", {u"s"}).scriptKey = u"stop";
  line(c, u"s", u"TITLE?", {u"q"});
  script(u"oneShot", "replaceText('NAME', 'Ann') StartReplacingText('TITLE', 'my lady')");
  script(u"stop", "StopReplacingText()");
  start(c);
  digit(1);
  // The answer's own one-shot is gone; the persistent one applies, to the answers too.
  EXPECT_EQ(logged().back(), "Hi NAME, my lady.");
  EXPECT_EQ(answerText(0), "[1]   Bye NAME my lady.");
  digit(1);
  // Stopped, the persistent one no longer applies; the player's own entries never change.
  EXPECT_EQ(logged(), (std::vector<std::string>{"Hello NAME.", said("I am NAME."), "Hi NAME, my lady.",
                                                said("Bye NAME TITLE."), "TITLE?"}));
}

// The counterpart to the test above: here the script belongs to the line being said, not to the
// answer before it. Its one-shot lasts for that line and the answers offered under it.
TEST_F(Talk, AFollowUpsOneShotReplacementAppliesToItsAnswers) {
  Conversation &c = conversation();
  line(c, u"q", u"Hello.", {u"a"});
  line(c, u"a", u"Who?", {u"r"});
  line(c, u"r", u"I am NAME.", {u"b"}).scriptKey = u"forNext";
  line(c, u"b", u"Hi NAME.", {u"q"});
  script(u"forNext", "replaceText('NAME', 'Bo')");
  start(c);
  digit(1);
  EXPECT_EQ(logged().back(), "I am Bo.");
  EXPECT_EQ(answerText(0), "[1]   Hi Bo.");
}

TEST_F(Talk, AStartLineMarkedAsAnAnswerLeavesTheLogAtTheFirstChoice) {
  Conversation &c = conversation();
  // With the answer mark the start line is logged at first like any other, then taken out when the
  // player chooses. That leaves two entries where an unmarked start line would leave three.
  line(c, u"q", u"Psst.", {u"a"}).answer = 1;
  line(c, u"a", u"What?", {u"r"});
  line(c, u"r", u"Nothing.", {u"a"});
  start(c);
  EXPECT_EQ(logged(), std::vector<std::string>{"Psst."});
  digit(1);
  EXPECT_EQ(logged(), (std::vector<std::string>{said("What?"), "Nothing."}));
}

TEST_F(Talk, AConversationStartedAfterAnUnfinishedOneKeepsItsEntriesAbove) {
  Conversation &first = conversation(u"first");
  line(first, u"q", u"Wait here.", {u"a"});
  line(first, u"a", u"Fine.", {u"q"});
  start(first);
  digit(1);
  // Leaving by a mode switch is not an ending, so the log is kept. The second conversation's first
  // line is therefore the fourth entry.
  setMode(1);  // left by another mode switch
  Conversation &second = conversation(u"second");
  line(second, u"s", u"Back again?", {u"t"});
  line(second, u"t", u"Yes.", {u"s"});
  start(second);
  EXPECT_EQ(logged(), (std::vector<std::string>{"Wait here.", said("Fine."), "Wait here.", "Back again?"}));
}

TEST_F(Talk, OnlyTheChosenWindowFadesInAndTakesTheKeysAndBothFadeOutWhenLeft) {
  Conversation &c = conversation();
  line(c, u"q", u"Well met.", {u"a"});
  line(c, u"a", u"Likewise.", {u"q"});
  // A window that is fading out is still visible for some frames, so visibility alone would count
  // it as showing.
  auto showing = [](GuiObj *o) { return o && o->visible && o->fading() != GUI_FADE_OUT; };
  for (Bool event : {false, true}) {
    SCOPED_TRACE(event ? "event window" : "dialogue window");
    // The two windows have different types, so one arm is cast to the shared base to let the
    // conditional yield a base reference.
    ConversationWindow &chosen =
        event ? static_cast<ConversationWindow &>(windowConversationEvent) : windowConversation;
    ConversationWindow &other =
        event ? windowConversation : static_cast<ConversationWindow &>(windowConversationEvent);
    GuiObj *chosenRoot = chosen.find(u"bg", GO_WINDOW), *otherRoot = other.find(u"bg", GO_WINDOW);
    ASSERT_TRUE(chosenRoot && otherRoot);
    // Compared with its earlier count, not with 0: in the second pass the other window still holds
    // the entries of the first, which was left without being ended.
    const Int otherLogged = other.log.entries.count();
    start(c, event);
    EXPECT_TRUE(showing(chosenRoot));
    EXPECT_FALSE(showing(otherRoot));
    const Int logged = chosen.log.entries.count();
    EXPECT_GT(logged, 0);
    digit(1);
    EXPECT_GT(chosen.log.entries.count(), logged);
    EXPECT_EQ(other.log.entries.count(), otherLogged);
    setMode(1);
    EXPECT_FALSE(showing(chosenRoot));
    EXPECT_FALSE(showing(otherRoot));
  }
}

// The same image key is used differently by the two styles: the event window shows the picture in
// its own "image" element and leaves the portrait empty, the normal window hands it to the mode's
// portrait.
TEST_F(Talk, TheEventWindowShowsTheLinesPictureInsideIt) {
  Conversation &c = conversation();
  line(c, u"q", u"A storm.", {u"a"}).imageKey = u"storm";
  line(c, u"a", u"Hide.", {u"q"});
  icon(u"storm", AssetIds::Image::workerCard_shift2_normal);
  start(c, true);
  EXPECT_EQ(windowConversationEvent.get<GuiImage>(u"image", GO_IMAGE).image.id(),
            AssetIds::Image::workerCard_shift2_normal);
  EXPECT_FALSE(modeConversation.portrait.is());
  EXPECT_EQ(windowConversationEvent.log.entries.count(), 1);
  EXPECT_EQ(windowConversation.log.entries.count(), 0);
  // The normal window makes it the portrait instead.
  setMode(1);
  start(c);
  EXPECT_EQ(modeConversation.portrait.id(), AssetIds::Image::workerCard_shift2_normal);
}
}  // namespace

namespace {
TEST_F(Talk, OfMoreThanFiveAnswersTheFirstFiveAreOfferedAndAVanishedOneDoesNothing) {
  Conversation &c = conversation();
  // Six usable answers for five buttons: the sixth is left out of answerKeys too, so no button or
  // digit leads to it.
  line(c, u"q", u"Choose.", {u"1", u"2", u"3", u"4", u"5", u"6"});
  for (const Char *key : {u"1", u"2", u"3", u"4", u"5", u"6"}) line(c, key, key, {u"q"});
  start(c);
  for (Int i = 0; i < 5; ++i) EXPECT_EQ(answerText(i), "[" + std::to_string(i + 1) + "]   " + std::to_string(i + 1));
  EXPECT_EQ(window().answerKeys.count(), 5);

  // The editor takes the second answer's line away while it is offered.
  c.lines.removeKey(String(u"2"));
  // The window still offers the key "2", but its line can no longer be found, so the press logs
  // nothing. The third answer still works and adds two entries, its own text and "Choose." again,
  // which makes three.
  digit(2);
  EXPECT_EQ(logged().size(), 1u);
  digit(3);
  EXPECT_EQ(logged().size(), 3u);
}

TEST_F(Talk, ScriptsReachTheLogOfTheCurrentStyleAndTheSpeakersName) {
  Conversation &c = conversation();
  line(c, u"q", u"Storm!", {u"a"}).displayedName = u"Guard";
  line(c, u"a", u"Run.", {u"q"});
  start(c, true);
  // Goes to the window of the running style, here the event window, and is logged in the form of
  // the player's own words.
  logConversationLine(String(u"You feel brave."), nullptr);
  EXPECT_EQ(Text8(windowConversationEvent.log.entries.last().text), said("You feel brave."));
  EXPECT_EQ(windowConversation.log.entries.count(), 0);
  setMode(1);
  start(c);
  // Both script functions return the name the current line displays, not the key of the
  // conversation.
  EXPECT_EQ(ScriptTest::Results("ConvName(), ConversationName()"), (std::vector<std::string>{"s:Guard", "s:Guard"}));

  // An interaction menu's command names the conversation to make current.
  setMode(1);
  // Emptied first, so that the checks below see what the hook itself sets. An unknown key returns
  // false and leaves it empty.
  modeConversation.conversation = nullptr;
  EXPECT_FALSE(workerHooks.startConversation(String(u"nothing")));
  EXPECT_EQ(modeConversation.conversation, nullptr);
  // The capitals show that the key is looked up without regard to case: "TALK" finds "talk".
  EXPECT_TRUE(workerHooks.startConversation(String(u"TALK")));
  EXPECT_EQ(modeConversation.conversation, &c);
}
}  // namespace
