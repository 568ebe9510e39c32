/*
 * Runs the story and minigame modes by number through setMode, with 1 for play, 6 for darts, 7 for
 * the wheel, 8 for the cards, 10 for a conversation, 11 for a narration and 22 for a cutscene. The
 * modes are global objects that take up what was stored in them before they are entered, so the
 * tests fill the fields first, switch, and then look at the current mode, the windows and the
 * camera. The fixtures undo this afterwards, in an order that drops pointers before what they
 * point at. Small calculations, such as the sectors of the wheel, are called directly without
 * entering a mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/app/keyboard.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"
#include "game/base/settings.h"
#include "engine/physics/physics.h"
#include "game/base/game_camera.h"
#include "game/base/minigame_hooks.h"
#include "game/tavern/tavern_state.h"
#include "game/base/story_hooks.h"
#include "game/content/conversation.h"
#include "engine/platform/os/system_linux.h"
#include "game/presentation/cutscenes.h"
#include "game/presentation/darts_minigame.h"
#include "game/presentation/knife_game_object.h"
#include "game/presentation/persuasion_wheel.h"
#include "game/base/sound_bank.h"
#include "frame_windows.h"
#include "play_fixture.h"

namespace {
using namespace Ko;

TEST(CutsceneMode, HoldingOverASecondSkipsAndAReleaseStartsAgain) {
  Mode_Cutscene &m = modeCutscene;
  m.holdTime = 0;
  // Four steps of 0.25 add up to exactly 1, which is not yet over a second. The fifth makes 1.25
  // and skips.
  for (Int step = 0; step < 4; step++) EXPECT_FALSE(m.holdToSkip(0.25f, true)) << step;
  EXPECT_TRUE(m.holdToSkip(0.25f, true));
  EXPECT_FALSE(m.holdToSkip(0.25f, false));
  EXPECT_EQ(m.holdTime, 0);
  for (Int step = 0; step < 4; step++) EXPECT_FALSE(m.holdToSkip(0.25f, true)) << step;
  // The mode is shared with the other tests, so no held time is left in it.
  m.holdTime = 0;
}

class CutsceneQueue : public PlayTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    // Each entry also carries its own key, since the tests read the key from the cutscene being
    // played.
    for (const Char *key : {u"one", u"two", u"three", u"four"}) cutscenes(String(key))->key = key;
  }
  void TearDown() override {
    modeCutscene.queue.clear();
    // The pointer goes before the map it points into is freed.
    currentCutscene = nullptr;
    cutscenes.freeAll();
    PlayTest::PlayFixture::TearDown();
  }
  // Every cutscene ended by a skip until play is current, the keys played in order.
  String PlayAll() {
    String played;
    // The guard ends the loop after ten scenes, so a queue that never empties gives a wrong text
    // and not an endless test.
    for (Int guard = 0; guard < 10 && currentMode == &modeCutscene; guard++) {
      // Read before finish, which moves on to the next scene.
      played += currentCutscene->key;
      played += u" ";
      modeCutscene.finish();
    }
    return played;
  }
};

TEST_F(CutsceneQueue, PlaysEachQueuedKeyThenPlay) {
  // The first scene is set as the current one by hand; the queue holds only those after it.
  currentCutscene = cutscenes.find(String(u"one"));
  for (const Char *key : {u"two", u"three", u"four"}) modeCutscene.queue.add(String(key));
  setMode(22);
  EXPECT_EQ(PlayAll(), String(u"one two three four "));
  EXPECT_EQ(currentMode, &modePlay);
}

TEST_F(CutsceneQueue, UnknownKeysArePassedOver) {
  currentCutscene = cutscenes.find(String(u"one"));
  // The key "TWO" finds the scene "two", and its own spelling is played: the search ignores letter
  // case. The keys on both sides of it find nothing, and neither stops the queue.
  for (const Char *key : {u"missing", u"TWO", u"gone"}) modeCutscene.queue.add(String(key));
  setMode(22);
  EXPECT_EQ(PlayAll(), String(u"one two "));
  EXPECT_EQ(currentMode, &modePlay);
}

// A cutscene's sounds stay free to play: the same scene queued twice asks for them again.
TEST_F(CutsceneQueue, ItsNarrationAndMusicKeepTheirNamesFreeForTheNextScene) {
  Cutscene &one = *cutscenes.find(String(u"one"));
  one.narration = u"test.narration";
  one.music = u"test.music";
  // The names are put into the bank beforehand, so there are entries whose cooldown can be read
  // after both plays.
  soundBank.mapGetOrAdd(one.narration);
  soundBank.mapGetOrAdd(one.music);
  currentCutscene = &one;
  modeCutscene.queue.add(String(u"one"));
  setMode(22);
  EXPECT_EQ(PlayAll(), String(u"one one "));
  for (const String &name : {one.narration, one.music}) {
    const SoundBankEntry *e = soundBank.find(name);
    ASSERT_NE(e, nullptr);
    EXPECT_LT(e->cooldown, 0) << String8(name)();
  }
  // The bank outlives the test, so its two made-up names are taken out again.
  soundBank.removeKey(one.narration);
  soundBank.removeKey(one.music);
}

TEST_F(CutsceneQueue, LeavingRestoresTheView) {
  currentCutscene = cutscenes.find(String(u"one"));
  setMode(22);
  // In radians: 65 degrees during a cutscene, against the 45 degrees of play checked below.
  EXPECT_NEAR(gameOptions.viewFov.current(), 1.134464f, 1e-6f);
  EXPECT_EQ(gameOptions.edgeSoften.current(), 0);
  setMode(1);
  EXPECT_NEAR(gameOptions.viewFov.current(), 0.7853982f, 1e-6f);
  EXPECT_EQ(gameOptions.edgeSoften.current(), 2);
}

TEST_F(CutsceneQueue, EndsTwoSecondsAfterItsNarrationWithItsSubtitlesOnTheWay) {
  PlayTest::TestClock clock(4);  // frames of 0.25 s
  Cutscene &one = *cutscenes.find(String(u"one"));
  // The later line is added first, so the subtitles must be chosen by their start and not by their
  // place in the list.
  for (const auto &[key, start] : {std::pair{u"cut.late", 1.0f}, std::pair{u"cut.early", 0.5f}}) {
    CutsceneSubtitle &line = one.subtitles.getOrCreate(String())->New();
    line.textKey = key;
    line.start = start;
  }
  // The texts are stored under the line's key with a dot after it.
  langTexts.set(String(u"cut.early."), String(u"first"), false);
  langTexts.set(String(u"cut.late."), String(u"second"), false);
  currentCutscene = &one;
  modeCutscene.queue.add(String(u"two"));
  setMode(22);
  const struct {
    Int frames;
    const Char *subtitle;
  } steps[] = {{2, u""}, {1, u"first"}, {2, u"second"}};
  // The frames add up over the steps. At 0.5 s, the very start of the first line, nothing shows
  // yet; at 0.75 s the first line stands, and at 1.25 s the second has taken its place.
  for (const auto &step : steps) {
    for (Int i = 0; i < step.frames; i++) {
      clock.frames(1);
      modeCutscene.update();
    }
    EXPECT_EQ(modeCutscene.subtitle, String(step.subtitle)) << modeCutscene.elapsed;
  }
  // Three frames more make eight in all. No narration is set, so the two seconds count from the
  // start of the scene, and the ninth frame, at 2.25 s, is the first past them.
  for (Int i = 0; i < 3; i++) {
    clock.frames(1);
    modeCutscene.update();
  }
  EXPECT_EQ(currentCutscene, &one);  // 2.0 s: not yet over
  clock.frames(1);
  modeCutscene.update();
  EXPECT_EQ(currentCutscene, cutscenes.find(String(u"two")));
  EXPECT_EQ(currentMode, &modeCutscene);
}

TEST(ConversationMode, ReplacementsApplyTheLineListThenTheOther) {
  Mode_conversation &m = modeConversation;
  auto add = [](Memc<TextReplacement> &list, const Char *pattern, const Char *replacement) {
    TextReplacement &r = list.New();
    r.pattern = pattern;
    r.replacement = replacement;
  };
  // The line list's last entry first: "#hero" becomes "#name", which the earlier entry then
  // fills; the scene list runs after both.
  add(m.lineReplacements, u"#NAME", u"Ada");
  add(m.lineReplacements, u"#hero", u"#name");
  add(m.replacements, u"ada", u"Bea");
  add(m.replacements, u"town", u"village");
  // Patterns ignore letter case and replace each place they match. The text goes to "#name of the
  // TOWN, #name", then to "Ada of the TOWN, Ada", and the scene list makes the rest of it.
  String text(u"#Hero of the TOWN, #hero");
  m.applyReplacements(text);
  EXPECT_EQ(text, String(u"Bea of the village, Bea"));
  // Both lists belong to the shared mode and would change the text of a later conversation.
  m.lineReplacements.clear();
  m.replacements.clear();
}

TEST_F(CutsceneQueue, AConversationModeWithoutAConversationReturnsToPlay) {
  // Without a conversation the mode is given up while it is being entered; no update is needed to
  // get back to play.
  modeConversation.conversation = nullptr;
  setMode(10);
  EXPECT_EQ(currentMode, &modePlay);
  EXPECT_EQ(currentModeId(), 1);
}

// The play windows a conversation hides and shows, made real.
class ConversationWindows : public CutsceneQueue {
 protected:
  using W = GameWindowId;
  void SetUp() override {
    CutsceneQueue::SetUp();
    // Only these five windows are made real, and they must exist before a test shows or hides
    // them.
    windows_ = std::make_unique<FrameTest::RealWindows>(
        std::initializer_list<W>{W::GUI_Worker, W::GUI_Guest, W::GUI_SideMenu, W::GUI_Notifications, W::GUI_Hud});
    talk.key = u"well";
  }
  void TearDown() override {
    // The mode points at the fixture's own conversation, which is about to go. The windows are
    // taken down before the base fixture.
    modeConversation.conversation = nullptr;
    modeConversation.eventConversation = 0;
    windows_.reset();
    CutsceneQueue::TearDown();
  }
  // The result has a fixed order: worker, guest, side menu, notifications, HUD. The expected list
  // below is read the same way.
  static std::vector<bool> Shown() {
    std::vector<bool> out;
    for (W id : {W::GUI_Worker, W::GUI_Guest, W::GUI_SideMenu, W::GUI_Notifications, W::GUI_Hud})
      out.push_back(FrameTest::RealWindows::shown(id));
    return out;
  }
  Conversation talk;
  std::unique_ptr<FrameTest::RealWindows> windows_;
};

// Which conversation window runs the talk is tested with the real windows (Talk).
TEST_F(ConversationWindows, ATalkHidesThePlayWindowsUntilLeftInEitherWindow) {
  for (Byte event : {0, 1}) {
    SCOPED_TRACE(int(event));
    // Each window starts in the opposite of the state it should have during the talk, so one the
    // mode does not touch would fail the check.
    for (W id : {W::GUI_Worker, W::GUI_Guest, W::GUI_SideMenu}) FrameTest::RealWindows::show(id);
    for (W id : {W::GUI_Notifications, W::GUI_Hud}) gameWindow(id).window->hide();
    // Stored before the switch, and again in each pass, because leaving the mode clears both
    // fields.
    modeConversation.conversation = &talk;
    modeConversation.eventConversation = event;
    // A leftover value, so the 0 after the switch shows that entering starts the fade anew.
    modeConversation.fade = 0.5f;
    setMode(10);
    ASSERT_EQ(currentModeId(), 10);
    EXPECT_EQ(modeConversation.fade, 0);
    modeConversation.update();
    // The cards and the side menu go; the notifications and the HUD stay up.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true, true}));
    setMode(1);
    // Leaving brings back the side menu only; the worker's card stays closed although it was open
    // before the talk.
    EXPECT_TRUE(FrameTest::RealWindows::shown(W::GUI_SideMenu));
    EXPECT_FALSE(FrameTest::RealWindows::shown(W::GUI_Worker));
    EXPECT_EQ(modeConversation.conversation, nullptr);
    EXPECT_EQ(modeConversation.eventConversation, 0);
  }
}

TEST(ConversationMode, ThePortraitHangsLeftOfTheDialogueWindow) {
  // The rectangle comes out 1.6 wide and 2.56 high.
  Rect r = conversationPortraitRect(0.5f, 1.0f);
  EXPECT_NEAR(r.min.x, -0.82f, 1e-5f);
  EXPECT_NEAR(r.max.x, 0.78f, 1e-5f);
  EXPECT_NEAR(r.min.y, -1.6f, 1e-5f);
  EXPECT_NEAR(r.max.y, 0.96f, 1e-5f);
}

TEST_F(CutsceneQueue, ANarrationWithoutPicturesReturnsToPlayAtItsFirstUpdate) {
  // Unlike a conversation without its data, this mode can be entered; it is the first update that
  // finds nothing to show and leaves.
  setMode(11);
  EXPECT_EQ(currentModeId(), 11);
  modeNarration.update();
  EXPECT_EQ(currentMode, &modePlay);
}

TEST_F(CutsceneQueue, EscInDartsNeverReachesTheGameState) {
  // The darts game stands its own board in the world.
  Physics.create(u"Bin", 1, false);
  ASSERT_TRUE(Physics.created());
  setMode(6);
  // 27 is the code of Esc. The keyboard is updated before the game state, so the key counts as
  // pushed in this frame.
  Keyboard.push(27, -1);
  Keyboard.update();
  GameState::update();
  // Let go at once, so Esc is not still down for the next test.
  PlayTest::ReleaseAll();
  EXPECT_EQ(currentMode, &modeDarts);
  EXPECT_EQ(currentModeId(), 6);
  // Left properly, so the darts game takes its own board down.
  setMode(1);
}

// A dartboard in the world, and the darts game's own board, state and darts.
class DartsBoard : public CutsceneQueue {
 protected:
  void SetUp() override {
    CutsceneQueue::SetUp();
    Physics.create(u"Bin", 1, false);
    ASSERT_TRUE(Physics.created());
    windows_ = std::make_unique<FrameTest::RealWindows>(std::initializer_list<GameWindowId>{GameWindowId::GUI_Darts});
    // The box is one unit on each side and stands at (4, 1.5, 0); the positions expected of the
    // darts game follow from this.
    GameObject &b = GameObjects.New();
    b.actor.create(Box(Vec(-0.5f), Vec(0.5f)), 1);
    b.actor.pos(Vec(4, 1.5f, 0));
    // The mode finds the board through this reference, so it is set before the mode is entered.
    modeDarts.board.set(&b);
  }
  void TearDown() override {
    dartsGame.darts.clear();
    dartsGame.boardCopy.reset();
    dartsGame.current = nullptr;
    // The reference is dropped before the objects are cleared, so it never points at a deleted
    // board.
    modeDarts.board.clear();
    GameObjects.clear();
    tavernState.viewedStorey = 0;
    windows_.reset();
    CutsceneQueue::TearDown();
  }
  std::unique_ptr<FrameTest::RealWindows> windows_;
};

TEST_F(DartsBoard, PlayingHidesTheWorldsBoardAndLeavingRestoresStoreyCameraAndBoard) {
  GameObject &b = *modeDarts.board.get();
  // Storey, camera and a stray score of 40 are set before the switch: the first two must come back
  // on leaving, the score must be gone on entering.
  tavernState.viewedStorey = 1;
  gameCameraView.setFromAt(VecD(7, 8, 9), Vec(0, 0, -1));
  // A copy, since the camera's own matrix changes during the game.
  MatrixM before = gameCameraView.matrix;
  modeDarts.playerScores.add(40);

  setMode(6);
  ASSERT_EQ(currentModeId(), 6);
  EXPECT_TRUE(FrameTest::RealWindows::shown(GameWindowId::GUI_Darts));
  // The game's own board stands where the world's does, and the game runs.
  ASSERT_NE(dartsGame.boardCopy, nullptr);
  EXPECT_NEAR(dartsGame.boardCopy->matrix().pos.x, 4, 1e-5f);
  EXPECT_NE(dartsGame.current, nullptr);
  // The world's board is hidden and taken out of collisions and rays, since the game's own board
  // now stands in the same place.
  EXPECT_FALSE(b.visible);
  EXPECT_FALSE(b.actor.collision());
  EXPECT_FALSE(b.actor.ray());
  EXPECT_TRUE(b.actor.kinematic());
  // Five scores and a total of 0: the stray 40 was cleared and not counted as a first round.
  EXPECT_EQ(modeDarts.playerScores.count(), 5);
  EXPECT_EQ(modeDarts.playerTotal(), 0);
  // The eye stands two units before the board, looking at it.
  EXPECT_NEAR(modeDarts.eyePoint.z, b.matrix().pos.z - 0.35f + 2.0f, 1e-3f);
  EXPECT_NEAR(modeDarts.aimDir.z, -1, 1e-4f);
  // Changed during the game, so the 1 found after leaving must be the storey remembered at the
  // start.
  tavernState.viewedStorey = 0;
  modeDarts.update();  // the game's camera sways before the board
  // The camera has really moved, so the equal positions at the end show that it was put back.
  EXPECT_NE(gameCameraView.matrix.pos.x, before.pos.x);

  // A dart is left in the list so that leaving has something to clear away.
  dartsGame.darts.push_back(std::make_unique<KnifeGameObject>());  // a thrown dart
  setMode(1);
  EXPECT_EQ(dartsGame.boardCopy, nullptr);
  EXPECT_EQ(dartsGame.current, nullptr);
  EXPECT_TRUE(dartsGame.darts.empty());
  EXPECT_FALSE(FrameTest::RealWindows::shown(GameWindowId::GUI_Darts));
  EXPECT_TRUE(b.visible);
  EXPECT_TRUE(b.actor.collision());
  EXPECT_TRUE(b.actor.ray());
  // Collision, rays and visibility return, but the board remains kinematic.
  EXPECT_TRUE(b.actor.kinematic());
  EXPECT_EQ(tavernState.viewedStorey, 1);
  // Compared exactly, as the old view is given back and not worked out again.
  EXPECT_EQ(gameCameraView.matrix.pos.x, before.pos.x);
  EXPECT_EQ(gameCameraView.matrix.pos.z, before.pos.z);
}

TEST(DartsMinigame, ANewGameZeroesTheScoresAndTheTotalsAddThem) {
  Mode_minigameDarts &m = modeDarts;
  // A turn left over from an earlier game, so the 0 below is set by the new one.
  m.turn = 2;
  m.newGame();
  EXPECT_EQ(m.turn, 0);
  // The count is checked before the scores are indexed, up to the last one at 4.
  ASSERT_EQ(m.rivalScores.count(), 5);
  for (auto &noise : m.swayNoise) EXPECT_NE(noise, nullptr);
  m.playerScores[0] = 20, m.playerScores[4] = 5;
  m.rivalScores[2] = 60;
  EXPECT_EQ(m.playerTotal(), 25);
  EXPECT_EQ(m.rivalTotal(), 60);
  // The noise made by the new game would otherwise stay in the shared mode.
  for (auto &noise : m.swayNoise) noise.reset();
}

// A minigame state that does nothing but note its calls, with the numbers a card was given, so a
// test can compare what was passed on and in which order.
struct RecordingState : MinigameState {
  void enter() override { PlayTest::Call("state enter"); }
  void update() override { PlayTest::Call("state update"); }
  void drawGui() override { PlayTest::Call("state draw"); }
  void card(Int index, Int flag) override { PlayTest::Call("card " + std::to_string(index) + " " + std::to_string(flag)); }
};

class Persuasion : public CutsceneQueue {
 protected:
  void SetUp() override {
    CutsceneQueue::SetUp();
    PlayTest::calls.clear();
    windows_ = std::make_unique<FrameTest::RealWindows>(
        std::initializer_list<GameWindowId>{GameWindowId::GUI_Tip, GameWindowId::GUI_SideMenu});
  }
  void TearDown() override {
    modeWheel.current = nullptr;
    modeWheel.finished = 0;
    // The cards test stores a pointer to a local state here, so it is cleared for the tests that
    // follow.
    modeCards.current = nullptr;
    windows_.reset();
    CutsceneQueue::TearDown();
  }
  std::unique_ptr<FrameTest::RealWindows> windows_;
};

// The wheel's own windows are tested with the real ones (OfferPersuasionGame).
TEST_F(Persuasion, TheWheelHidesTheTipAndGivesItAndTheSideMenuBackWhenLeft) {
  using W = GameWindowId;
  FrameTest::RealWindows::show(W::GUI_Tip);
  // Hidden before the wheel begins, yet shown after it: leaving opens the side menu however it
  // stood, just as a conversation does.
  gameWindow(W::GUI_SideMenu).window->hide();
  setMode(7);
  ASSERT_EQ(currentMode, &modeWheel);
  EXPECT_EQ(currentModeId(), 7);
  // Entering always starts at the ready state of the wheel, whatever was current before.
  EXPECT_EQ(modeWheel.current, &persuasionWheel.ready);
  EXPECT_FALSE(FrameTest::RealWindows::shown(W::GUI_Tip));
  setMode(1);
  EXPECT_TRUE(FrameTest::RealWindows::shown(W::GUI_Tip));
  EXPECT_TRUE(FrameTest::RealWindows::shown(W::GUI_SideMenu));
}

TEST_F(Persuasion, CardsWithoutAStateIgnoreUpdateAndDrawing) {
  setMode(8);
  ASSERT_EQ(currentMode, &modeCards);
  // Cleared after the switch, so names noted while entering do not count.
  PlayTest::calls.clear();
  modeCards.update();
  modeCards.drawGui();
  modeCards.forwardCard(2, 1);
  EXPECT_TRUE(PlayTest::calls.empty());
  RecordingState state;
  // The state is set directly, so its enter is not called and is missing from the list below.
  modeCards.current = &state;
  modeCards.update();
  modeCards.drawGui();
  modeCards.forwardCard(2, -1);
  EXPECT_EQ(PlayTest::calls, (std::vector<std::string>{"state update", "state draw", "card 2 -1"}));
  // The mode is left while the local state still exists, because it holds a pointer to it until
  // then.
  setMode(1);
}

TEST(WheelMinigame, SectorsOfAngles) {
  const Flt Pi = 3.14159265f;
  // The circle has five sectors of 0.4 Pi each, numbered 1, 2, 3, 4 and then 0. An edge belongs to
  // the sector before it: 0.4 Pi is still 1, a little more is 2. Angles outside one turn wrap, so
  // 2 Pi + 0.1 is back in 1 and -0.1 falls into the last sector, 0.
  struct Case {
    Flt angle;
    Int sector;
  } cases[] = {{0, 1},           {0.4f * Pi, 1},     {0.4f * Pi + 1e-4f, 2}, {0.8f * Pi + 1e-4f, 3},
               {1.2f * Pi + 1e-4f, 4}, {1.6f * Pi + 1e-4f, 0}, {2 * Pi + 0.1f, 1}, {-0.1f, 0}};
  for (const Case &c : cases) EXPECT_EQ(Mode_PersuassionMinigame::sectorOf(c.angle), c.sector) << c.angle;
}

TEST(WheelMinigame, TicksOnlyWhenTheSectorChanges) {
  // Static, so the sound function can count without capturing anything. It is therefore set to 0
  // by hand.
  static Int ticks;
  ticks = 0;
  Mode_PersuassionMinigame &w = modeWheel;
  w.tickSound = [] { ticks++; };
  w.lastSector = 1;
  w.angle = 0.1f;
  // Asking for the sector is not a mere question: it compares with the last one, sounds a tick on
  // a change and remembers the new sector.
  EXPECT_EQ(w.sectorAt(), 1);
  EXPECT_EQ(ticks, 0);
  // The first edge lies at 0.4 Pi, about 1.257, so 1.5 is in sector 2.
  w.angle = 1.5f;
  EXPECT_EQ(w.sectorAt(), 2);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(w.lastSector, 2);
  // The shared wheel must not keep a function that counts for this test.
  w.tickSound = nullptr;
  w.angle = 3.1415927f;
  w.lastSector = 0;
}

TEST(WheelMinigame, BandPictures) {
  Mode_PersuassionMinigame &w = modeWheel;
  w.bandRange = 10;
  // A value on an edge gets the lower picture: with a range of 10, 3.1 gives 4 but 3.0 gives 3.
  // Below the last edge the picture stays at 0, so -3.5 gives no negative number.
  struct Case {
    Flt value;
    Int picture;
  } cases[] = {{3.1f, 4}, {3.0f, 3}, {1.0f, 2}, {-1, 1}, {-3.0f, 0}, {-3.5f, 0}};
  for (const Case &c : cases) EXPECT_EQ(w.bandPicture(c.value), c.picture) << c.value;
}

TEST(CardsMinigame, MultiplierLabels) {
  // The label has only the decimals it needs: 2.0 becomes "x2" and 0.125 keeps all three, while
  // the zero of 10 is no decimal and stays. A multiplier of 0 gives an empty label, not "x0".
  struct Case {
    Flt value;
    const Char *label;
  } cases[] = {{1.5f, u"x1.5"}, {2.0f, u"x2"}, {10.0f, u"x10"}, {0, u""}, {1.25f, u"x1.25"}, {0.125f, u"x0.125"}};
  for (const Case &c : cases)
    EXPECT_EQ(Mode_PersuassionMinigameCards::multiplierLabel(c.value), String(c.label)) << c.value;
}
}  // namespace
