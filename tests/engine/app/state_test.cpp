#include "engine/app/state.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/app/services.h"
#include "engine/app/sound_link.h"
#include "engine/core/sync.h"
#include "engine/core/timer.h"
#include "engine/platform/os/threads_posix.h"

namespace Ko {
namespace {
std::vector<std::string> calls;
void Note(const char *what) { calls.push_back(what); }

const Char *const kCacheNames[] = {u"Environment", u"Object",     u"Mesh",        u"PhysBody",
                                   u"Water Material", u"Material", u"Gui Skin",  u"Panel",
                                   u"Panel Image", u"Text Style", u"Font",        u"ImageAtlas",
                                   u"Image",       u"Enum",       u"Skeleton",    u"Animation"};
const char *const kCacheNotes[] = {"cache Environment", "cache Object",     "cache Mesh",       "cache PhysBody",
                                   "cache Water Material", "cache Material", "cache Gui Skin", "cache Panel",
                                   "cache Panel Image", "cache Text Style", "cache Font",       "cache ImageAtlas",
                                   "cache Image",       "cache Enum",       "cache Skeleton",   "cache Animation"};
template <int I> void CacheUpdate() { Note(kCacheNotes[I]); }
template <int... I> void HookAllCaches(std::integer_sequence<int, I...>) {
  (SetCacheHooks(kCacheNames[I], CacheUpdate<I>, nullptr), ...);
}

// A state whose callbacks write down that they ran.
Bool init_result = true, update_result = true;
Bool SInit() { Note("S.init"); return init_result; }
Bool SUpdate() { Note("S.update"); return update_result; }
void SDraw() { Note("S.draw"); }
void SShut() { Note("S.shut"); }
State S(SUpdate, SDraw, SInit, SShut);

Bool TInit() { Note("T.init"); return init_result; }
Bool TUpdate() { Note("T.update"); return true; }
void TDraw() { Note("T.draw"); }
void TShut() { Note("T.shut"); }
State T(TUpdate, TDraw, TInit, TShut);

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    StateShut();
    Reset();
  }
  static void Reset() {
    CurrentState = nullptr;
    PendingState = &DefaultState;
    StateDrawEvery = 1;
    DisplayServices = DisplayLink();
    PhysicsServices = PhysicsLink();
    RendererServices = RendererLink();
    GuiServices = GuiLink();
    InputServices = InputLink();
    GameServices = GameLink();
    SoundWake = nullptr;
    for (const Char *name : kCacheNames) SetCacheHooks(name, nullptr, nullptr);
    MainApp.quit = false;
    MainApp.minimizedFlag = false;
    MainApp.active = false;
    init_result = update_result = true;
    calls.clear();
  }
};

TEST_F(StateTest, OneFrameRunsEveryStepInOrder) {
  InputServices.update = [] { Note("input update"); };
  InputServices.clear = [] { Note("input clear"); };
  InputServices.drawCursor = [] { Note("cursor"); };
  RendererServices.updateStatistics = [] { Note("statistics"); };
  RendererServices.gpuTiming = [] { return true; };
  RendererServices.beginDraw = [] { Note("begin draw"); };
  RendererServices.cleanup = [] { Note("cleanup"); };
  RendererServices.endDraw = [] { Note("end draw"); };
  RendererServices.countFrame = [](Flt seconds) { Note(seconds >= 0 ? "count frame" : "negative gpu time"); };
  DisplayServices.update = [] { Note("display update"); };
  DisplayServices.resetAdaptation = [](Flt v) { Note(v == 1 ? "adaptation 1" : "adaptation ?"); };
  DisplayServices.waitGpu = [] { Note("wait gpu"); };
  DisplayServices.drawFade = [] { Note("fade"); };
  DisplayServices.drawVr = [] { Note("vr"); };
  DisplayServices.present = [] {
    Note(DisplayLock().owned() ? "present under lock" : "present without lock");
  };
  GuiServices.drawDragImage = [] { Note("drag image"); };
  PhysicsServices.step = [] { Note("physics"); };
  SoundWake = [] { Note("sound wake"); };
  HookAllCaches(std::make_integer_sequence<int, 16>());
  MainApp.calls.add([] { Note("queued call"); });
  S.set();

  MainApp.update();

  const std::vector<std::string> expected = {
      "input update", "statistics", "display update", "queued call",
      // the switch
      "S.init", "adaptation 1",
      // the state update: the 13 delayed unloads, physics, the callback, the sound thread
      "cache Environment", "cache Object", "cache Mesh", "cache PhysBody", "cache Water Material",
      "cache Material", "cache Gui Skin", "cache Panel", "cache Panel Image", "cache Text Style",
      "cache Font", "cache ImageAtlas", "cache Image", "physics", "S.update", "sound wake",
      // the draw
      "wait gpu", "begin draw", "S.draw", "physics", "cleanup", "end draw", "fade", "drag image", "cursor", "vr",
      "wait gpu", "present under lock", "wait gpu", "count frame", "physics",
      "input clear"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(CurrentState, &S);
  EXPECT_FALSE(MainApp.quit);
  EXPECT_FALSE(DisplayLock().owned());
}

TEST_F(StateTest, SwitchShutsTheOldStateFirstAndAFailedInitStaysForTheShutDown) {
  S.set();
  ASSERT_TRUE(StateUpdate());
  EXPECT_DOUBLE_EQ(Time.stateTime(), 0);
  calls.clear();

  init_result = false;
  T.set();
  EXPECT_FALSE(StateUpdate());
  EXPECT_EQ(calls, (std::vector<std::string>{"S.shut", "T.init"}));
  EXPECT_EQ(CurrentState, &T);

  calls.clear();
  StateShut();
  EXPECT_EQ(calls, std::vector<std::string>{"T.shut"});
  EXPECT_EQ(CurrentState, nullptr);
}

Bool PlainUpdate() {
  Note("plain update");
  return true;
}
void PlainDraw() { Note("plain draw"); }

TEST_F(StateTest, StatesThatCannotRunEndTheLoop) {
  static State no_init(PlainUpdate, PlainDraw);
  static State no_update(nullptr, PlainDraw);
  static State no_draw(PlainUpdate, nullptr);
  struct Case {
    const char *what;
    State *state;
    Bool update, draw;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"without init: activated without a call", &no_init, true, true, {"plain update", "plain draw"}},
      {"without update", &no_update, false, true, {"plain draw"}},
      {"without draw", &no_draw, true, false, {"plain update"}},
      {"a null state", nullptr, false, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    PendingState = c.state;
    EXPECT_EQ(StateUpdate(), c.update);
    EXPECT_EQ(StateDraw(), c.draw);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(StateTest, FalseUpdateQuitsAfterTheInputClearWithoutDrawing) {
  InputServices.clear = [] { Note("input clear"); };
  S.set();
  update_result = false;
  MainApp.update();
  EXPECT_TRUE(MainApp.quit);
  EXPECT_EQ(calls, (std::vector<std::string>{"S.init", "S.update", "input clear"}));
}

TEST_F(StateTest, NothingIsDrawnWithoutSomethingToDrawOn) {
  DisplayServices.present = [] { Note("present"); };
  struct Case {
    const char *what;
    void (*arrange)();
  };
  const Case cases[] = {
      {"minimized", [] { MainApp.minimizedFlag = true; }},
      {"full screen and inactive", [] { DisplayServices.fullScreenWanted = true; }},
      {"the display cannot draw yet", [] { DisplayServices.canDraw = [] { return false; }; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    MainApp.minimizedFlag = false;
    DisplayServices.fullScreenWanted = false;
    DisplayServices.canDraw = nullptr;
    CurrentState = nullptr;
    S.set();
    c.arrange();
    calls.clear();
    MainApp.update();
    EXPECT_EQ(calls, (std::vector<std::string>{"S.init", "S.update"}));
    EXPECT_FALSE(MainApp.quit);
  }
  // Once there is something to draw on, the frame draws and presents.
  MainApp.minimizedFlag = false;
  DisplayServices.fullScreenWanted = false;
  DisplayServices.canDraw = nullptr;
  calls.clear();
  MainApp.update();
  EXPECT_EQ(calls, (std::vector<std::string>{"S.update", "S.draw", "present"}));
}

// One frame in n is drawn: every frame updates, the others neither draw nor present.
TEST_F(StateTest, OneFrameInTheDrawIntervalIsDrawn) {
  DisplayServices.present = [] { Note("present"); };
  S.set();
  MainApp.update();
  StateDrawEvery = 3;
  Int updates = 0, draws = 0, presents = 0;
  for (Int i = 0; i < 9; ++i) {
    calls.clear();
    MainApp.update();
    for (const std::string &c : calls) {
      updates += c == "S.update";
      draws += c == "S.draw";
      presents += c == "present";
    }
  }
  StateDrawEvery = 1;
  EXPECT_EQ(updates, 9);
  EXPECT_EQ(draws, 3);
  EXPECT_EQ(presents, 3);
  EXPECT_FALSE(MainApp.quit);
}

TEST_F(StateTest, FadeStartsOnlyForAStateThatIsNotNextYet) {
  static Int fades;
  fades = 0;
  DisplayServices.setFade = [](Flt) { ++fades; };
  S.set(0.5f);
  S.set(0.5f);
  EXPECT_EQ(fades, 1);
  EXPECT_EQ(PendingState, &S);
  T.set(0.25f);
  EXPECT_EQ(fades, 2);
  EXPECT_EQ(PendingState, &T);
}

std::atomic<ULong> present_thread{0};

TEST_F(StateTest, PresentThreadPresentsUnlessTheDisplayOwnsTheOutput) {
  DisplayServices.present = [] {
    EXPECT_TRUE(DisplayLock().owned());
    present_thread = Platform::CurrentThreadId();
  };
  ASSERT_TRUE(FlipThreadCreate());
  S.set();
  ASSERT_TRUE(StateUpdate());

  ASSERT_TRUE(StateDraw());
  { SyncLocker wait_for_the_present(DisplayLock()); }
  EXPECT_NE(present_thread.load(), 0u);
  EXPECT_NE(present_thread.load(), Platform::CurrentThreadId());

  // Exclusive full screen: the swap chain presents on the thread that owns the output.
  DisplayServices.ownsOutput = [] { return true; };
  present_thread = 0;
  ASSERT_TRUE(StateDraw());
  EXPECT_EQ(present_thread.load(), Platform::CurrentThreadId());

  StateShut();
  EXPECT_FALSE(FlipThreadActive());
}

Int ran[3];
void RunFirst(Int *) { ++ran[0]; }
void RunSecond(Int *) { ++ran[1]; }
void RunLater(Int *) { ++ran[2]; }

TEST(TimedCalls, DueCallsRunOnceWithTheirHandleCleared) {
  TimedCalls timed;
  Int h1 = 7, h2 = 8, h3 = 9;
  ran[0] = ran[1] = ran[2] = 0;
  timed.setInterval(8);  // a check every second
  timed.add(&h1, RunFirst, 0.5f);
  timed.add(&h2, RunSecond, 1.0f);
  timed.add(&h3, RunLater, 3.0f);

  timed.update(1.0);
  EXPECT_EQ(ran[0], 1);
  EXPECT_EQ(ran[1], 1);
  EXPECT_EQ(ran[2], 0);
  EXPECT_EQ(h1, -1);
  EXPECT_EQ(h2, -1);
  EXPECT_EQ(h3, 9);
  EXPECT_EQ(timed.count(), 1);

  timed.update(3.5);  // past the next check (2.0)
  EXPECT_EQ(ran[2], 1);
  EXPECT_EQ(timed.count(), 0);

  timed.add(&h3, RunLater, 4.0f);
  timed.update(4.2);  // before the next check (4.5)
  EXPECT_EQ(ran[2], 1);
  timed.update(4.5);
  EXPECT_EQ(ran[2], 2);
}

TEST(CacheHooks, OnlyKnownCachesTakeHooks) {
  EXPECT_TRUE(SetCacheHooks(u"Image", nullptr, nullptr));
  EXPECT_FALSE(SetCacheHooks(u"image", nullptr, nullptr));
  EXPECT_FALSE(SetCacheHooks(u"Sound", nullptr, nullptr));
  EXPECT_FALSE(SetCacheHooks(nullptr, nullptr, nullptr));
}
}  // namespace
}  // namespace Ko
