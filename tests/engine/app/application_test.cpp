/*
 * Checks the application object in two ways: inside the test process, and through separate
 * programs started by a shell. The in-process tests push platform events into the real queue, let
 * MainApp.pumpMessages() handle them, then read MainApp's fields or the "calls" list that their
 * callbacks fill. That state is global, so the fixture drains the queue and resets it before a
 * test and resets it again afterwards. The EntryPoint tests judge whole runs by exit status,
 * printed text and elapsed time, because start-up, shut-down and leak reports can only be seen
 * from outside the process.
 */
#include "engine/app/application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/display_link.h"
#include "engine/app/services.h"
#include "engine/app/state.h"
#include "engine/app/window.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/platform/sdl/events_sdl.h"
#include "engine/platform/os/process_linux.h"
#include "engine/platform/sdl/window_sdl.h"
#include "tests/support/temp_folder.h"

namespace Ko {
namespace {
using Clock = std::chrono::steady_clock;

// The callbacks in these tests capture nothing, so they record through this global. Tests compare
// the whole list, which checks the order of the calls as well as their number.
std::vector<std::string> calls;
void Note(const std::string &what) { calls.push_back(what); }

// The x argument fills both e.x and e.code, so one helper serves positions, mouse buttons and
// keys: Push(EVENT_KEY_DOWN, 67) queues code 67.
void Push(Platform::EVENT_TYPE type, Int x = 0, Int y = 0, const Char *text = nullptr) {
  Platform::Event e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.code = x;
  e.text = text;
  // A failed ASSERT leaves only this helper. The test is marked as failed but carries on without
  // the event.
  ASSERT_TRUE(Platform::PushEvent(e));
}

// The application object and its neighbours as a fresh start finds them, with events flowing.
class ApplicationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // SetUp's VideoInit, which starts the video.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    log_name_ = LogFileName();
    SetLogFileName(String());
  }
  // The video the tests started ends with them: a later test finds none running.
  static void TearDownTestSuite() {
    Platform::VideoQuit();
    SetLogFileName(log_name_);
  }
  static inline String log_name_;
  void SetUp() override {
    ASSERT_TRUE(Platform::VideoInit());
    Platform::Event e;
    // Throws away whatever the video start or an earlier test left in the queue, so the first pump
    // meets only the events its own test pushes.
    while (Platform::PollEvent(e)) {
    }
    Reset();
  }
  void TearDown() override { Reset(); }
  // Puts back by hand each global these tests change. A new test that touches another field of
  // MainApp or another service must add it here, or the value leaks into the tests after it.
  static void Reset() {
    Application &app = MainApp;
    app.flags = 0;
    app.active = app.activationApplied = false;
    app.minimizedFlag = app.maximizedFlag = false;
    app.quit = false;
    app.activeWait = app.backgroundWait = 0;
    app.pendingResize = VecI2();
    app.activateCallback = app.deactivateCallback = app.closeCallback = nullptr;
    app.dropCallback = nullptr;
    // -1 stands for no focus change waiting; the pump leaves the same value once it has applied
    // one.
    PendingActivation = -1;
    CursorRefreshCount = 0;
    // Fresh link objects drop the callbacks a test installed, which would otherwise go on writing
    // to "calls" in later tests.
    DisplayServices = DisplayLink();
    InputServices = InputLink();
    GuiServices = GuiLink();
    CurrentState = nullptr;
    PendingState = &DefaultState;
    calls.clear();
  }
};

// The first setActive(true) acquires the input but skips activateCallback; it only sets
// activationApplied. Later changes run both, the input service before the callback in either
// direction.
TEST_F(ApplicationTest, FirstActivationRunsNoCallback) {
  MainApp.activateCallback = [] { Note("activate"); };
  MainApp.deactivateCallback = [] { Note("deactivate"); };
  InputServices.acquire = [](Bool on) { Note(on ? "acquire" : "release"); };
  MainApp.setActive(true);
  EXPECT_EQ(calls, std::vector<std::string>{"acquire"});
  EXPECT_TRUE(MainApp.activationApplied);
  EXPECT_GE(Time.framesToSkip(), 1);

  calls.clear();
  // Repeating the current value must do nothing: the list below starts with "release", not with a
  // second "acquire".
  MainApp.setActive(true);  // no change
  MainApp.setActive(false);
  MainApp.setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"release", "deactivate", "acquire", "activate"}));
}

// A close callback replaces the default: once it is set, close() leaves quit alone, and ending the
// loop is up to the callback.
TEST_F(ApplicationTest, CloseRunsTheCallbackOrEndsTheLoop) {
  MainApp.close();
  EXPECT_TRUE(MainApp.quit);
  MainApp.quit = false;
  MainApp.closeCallback = [] { Note("close"); };
  MainApp.close();
  EXPECT_FALSE(MainApp.quit);
  EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

TEST_F(ApplicationTest, CloseAndQuitEventsCloseUnlessClosingIsDisabled) {
  struct Case {
    UInt flags;
    Platform::EVENT_TYPE event;
    Bool quits;
  };
  const Case cases[] = {
      {0, Platform::EVENT_WINDOW_CLOSE, true},
      {0, Platform::EVENT_QUIT, true},
      {CloseDisabled, Platform::EVENT_WINDOW_CLOSE, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.event));
    MainApp.quit = false;
    // RunInBackground lets the pump return although the application is inactive; without it the
    // call would sleep until activation.
    MainApp.flags = c.flags | RunInBackground;
    Push(c.event);
    MainApp.pumpMessages();
    EXPECT_EQ(MainApp.quit, c.quits);
  }
  MainApp.quit = false;
  MainApp.flags = RunInBackground;
  // The posted message takes effect only when the pump handles it, so quit is read after
  // pumpMessages().
  ASSERT_TRUE(PostCloseMessage());
  MainApp.pumpMessages();
  EXPECT_TRUE(MainApp.quit);
}

TEST_F(ApplicationTest, InactivePumpSleepsUntilAnEventComes) {
  // Without running in background the pump returns only once the application is active.
  auto start = Clock::now();
  // The clock starts before the thread does, so the 150 ms delay lies wholly inside the measured
  // time; the 140 ms bound leaves some slack for timers. The thread must be joined before its
  // object is destroyed, or the program terminates.
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Platform::Event e;
    e.type = Platform::EVENT_FOCUS_GAINED;
    Platform::PushEvent(e);
  });
  MainApp.pumpMessages();
  sender.join();
  EXPECT_TRUE(MainApp.active);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(140));

  // In background: no wait at all, or at most the background wait.
  MainApp.setActive(false);
  MainApp.flags = RunInBackground;
  start = Clock::now();
  MainApp.pumpMessages();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
  // No event is queued, so the pump waits out its full limit of 120 ms. The application stays
  // inactive, which shows that the time limit ended the wait and not an activation.
  MainApp.backgroundWait = 120;
  start = Clock::now();
  MainApp.pumpMessages();
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(110));
  EXPECT_FALSE(MainApp.active);
}

TEST_F(ApplicationTest, WindowEventsBecomeApplicationState) {
  MainApp.flags = RunInBackground;
  Push(Platform::EVENT_WINDOW_MINIMIZED);
  MainApp.pumpMessages();
  EXPECT_TRUE(MainApp.minimized());
  Push(Platform::EVENT_WINDOW_MAXIMIZED);
  MainApp.pumpMessages();
  EXPECT_FALSE(MainApp.minimized());
  EXPECT_TRUE(MainApp.maximized());
  Push(Platform::EVENT_WINDOW_RESTORED);
  Push(Platform::EVENT_WINDOW_MOVED, 40, 50);
  MainApp.pumpMessages();
  EXPECT_FALSE(MainApp.maximized());
  // The stored position is the event's point moved by the border's min corner, so the expected
  // value is built from borderNormal and doesn't assume a border size.
  EXPECT_EQ(MainApp.windowPos, VecI2(40, 50) + MainApp.borderNormal.min);

  // A focus change waits for the end of the pump.
  Push(Platform::EVENT_FOCUS_GAINED);
  MainApp.pumpMessages();
  EXPECT_TRUE(MainApp.active);
  // Back at -1, the pending change has been used up and can't be applied again by a later pump.
  EXPECT_EQ(PendingActivation, -1);
  Push(Platform::EVENT_FOCUS_LOST);
  MainApp.pumpMessages();
  EXPECT_FALSE(MainApp.active);

  // A left click activates at once.
  InputServices.mouseButton = [](Int button, Bool down) { Note("button " + std::to_string(button) + (down ? " down" : " up")); };
  Push(Platform::EVENT_MOUSE_DOWN, 0);
  Push(Platform::EVENT_MOUSE_UP, 0);
  Push(Platform::EVENT_MOUSE_DOWN, 1);
  Platform::Event e;
  ASSERT_TRUE(Platform::PollEvent(e));
  // The first queued event is handled by hand, outside the pump, so the activation seen next can't
  // come from the step that applies pending focus changes at the pump's end. The pump then takes
  // the other two events.
  WindowProc(e);
  EXPECT_TRUE(MainApp.active);
  MainApp.pumpMessages();
  EXPECT_EQ(calls, (std::vector<std::string>{"button 0 down", "button 0 up", "button 1 down"}));
}

// A queued key comes back by its USB HID usage, pushed or released; codes outside the usage
// table are refused.
TEST_F(ApplicationTest, QueuedKeysReachTheKeyFeedsByTheirUsage) {
  MainApp.flags = RunInBackground;
  InputServices.keyPush = [](Int code, Bool repeat) { Note("push " + std::to_string(code) + (repeat ? " repeat" : "")); };
  InputServices.keyRelease = [](Int code) { Note("release " + std::to_string(code)); };
  Push(Platform::EVENT_KEY_DOWN, 67);  // F10
  Push(Platform::EVENT_KEY_UP, 67);
  Push(Platform::EVENT_KEY_DOWN, 41);  // Escape
  MainApp.pumpMessages();
  EXPECT_EQ(calls, (std::vector<std::string>{"push 67", "release 67", "push 41"}));
  // Built by hand because Push asserts that the event is accepted, while these codes must be
  // refused.
  for (Int code : {0, -3, 512}) {
    Platform::Event e;
    e.type = Platform::EVENT_KEY_DOWN;
    e.code = code;
    EXPECT_FALSE(Platform::PushEvent(e)) << code;
  }
}

// Leaves no note, so "calls" shows drawing only.
Bool CountingUpdate() { return true; }
void CountingDraw() { Note("draw"); }

TEST_F(ApplicationTest, ExposedWindowIsDrawnOnlyWhileFramesSleep) {
  // Static because CurrentState still points to it when the test body ends; TearDown's Reset
  // clears that pointer only afterwards.
  static State shown(CountingUpdate, CountingDraw);
  CurrentState = PendingState = &shown;
  Push(Platform::EVENT_WINDOW_EXPOSED);
  Push(Platform::EVENT_FOCUS_GAINED);  // ends the sleeping pump
  MainApp.pumpMessages();
  EXPECT_EQ(calls, std::vector<std::string>{"draw"});

  // Running frames draw anyway: no extra picture.
  calls.clear();
  MainApp.setActive(false);
  MainApp.flags = RunInBackground;
  Push(Platform::EVENT_WINDOW_EXPOSED);
  MainApp.pumpMessages();
  EXPECT_TRUE(calls.empty());
}

TEST_F(ApplicationTest, ResizeIsAppliedAfterThePumpOnceTheDisplayExists) {
  static VecI2 resized;
  // A static keeps its value when the test is repeated in one process, so it is cleared here as
  // well.
  resized = VecI2();
  DisplayServices.resize = [](Int w, Int h) { resized = VecI2(w, h); };
  MainApp.flags = RunInBackground;

  Push(Platform::EVENT_WINDOW_RESIZED, 800, 600);
  MainApp.pumpMessages();
  EXPECT_EQ(resized, VecI2());  // no display yet: nothing to resize

  DisplayServices.created = [] { return true; };
  // Two sizes arrive in one pump and the later one wins: 640 by 480 reaches the display, and
  // pendingResize then holds (-1, -1).
  Push(Platform::EVENT_WINDOW_RESIZED, 800, 600);
  Push(Platform::EVENT_WINDOW_RESIZED, 640, 480);
  MainApp.pumpMessages();
  EXPECT_EQ(resized, VecI2(640, 480));
  EXPECT_EQ(MainApp.pendingResize, VecI2(-1, -1));

  resized = VecI2();
  Push(Platform::EVENT_WINDOW_MINIMIZED);
  // A minimized window's size must not reach the display, so "resized" keeps the value it was just
  // given.
  Push(Platform::EVENT_WINDOW_RESIZED, 1, 1);
  MainApp.pumpMessages();
  EXPECT_EQ(resized, VecI2());
}

std::vector<std::string> dropped;
GuiObj *dropped_on = nullptr;
Vec2 dropped_at;
// An address that is only passed along and compared. A callback that read through it would access
// invalid memory.
GuiObj *const kSomeObject = reinterpret_cast<GuiObj *>(0x1000);

TEST_F(ApplicationTest, DroppedFilesReachOnlyADropCallback) {
  MainApp.flags = RunInBackground;
  dropped.clear();
  GuiServices.objectAt = [](const Vec2 &) { return kSomeObject; };
  DisplayServices.pixelToScreen = [](const VecI2 &p) { return Vec2(Flt(p.x) / 100, Flt(p.y) / 100); };
  auto drop = [] {
    Push(Platform::EVENT_DROP_BEGIN);
    Push(Platform::EVENT_DROP_FILE, 0, 0, u"/tmp/first.txt");
    Push(Platform::EVENT_DROP_FILE, 0, 0, u"/tmp/second ż.txt");
    Push(Platform::EVENT_DROP_COMPLETE);
    MainApp.pumpMessages();
  };
  drop();
  EXPECT_TRUE(dropped.empty());

  MainApp.dropCallback = [](Memc<String> &names, GuiObj *obj, const Vec2 &pos) {
    for (const String &n : names) dropped.push_back(String8(n)());
    dropped_on = obj;
    dropped_at = pos;
  };
  drop();
  // Two names, not four: the files dropped while no callback was set are not kept for a later one.
  ASSERT_EQ(dropped.size(), 2u);
  EXPECT_EQ(dropped[0], "/tmp/first.txt");
  EXPECT_EQ(dropped_on, kSomeObject);
  EXPECT_GE(dropped_at.x, 0);
}

TEST_F(ApplicationTest, ScreenChangeRefreshesTheCursorForEightMoreFrames) {
  static Int refreshed, changed;
  refreshed = changed = 0;
  InputServices.refreshCursor = [] { ++refreshed; };
  DisplayServices.changed = [] { ++changed; };
  MainApp.flags = RunInBackground;

  Push(Platform::EVENT_DISPLAY_CHANGED);
  MainApp.pumpMessages();
  EXPECT_EQ(changed, 0);  // before the display exists nothing is told

  DisplayServices.created = [] { return true; };
  Push(Platform::EVENT_DISPLAY_CHANGED);
  MainApp.pumpMessages();
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(CursorRefreshCount, 8);
  // Twelve updates run past the eight counted frames. The total stops at 9, one refresh more than
  // the count of 8, and the counter rests at 0 without going below it.
  for (Int frame = 0; frame < 12; ++frame) MainApp.calls.update();
  EXPECT_EQ(refreshed, 9);
  EXPECT_EQ(CursorRefreshCount, 0);
}

TEST_F(ApplicationTest, SingleInstanceChecksWithoutAskingTheSystem) {
  // RefuseStart alone makes the check fail; with no flags set it passes.
  MainApp.flags = RefuseStart;
  EXPECT_FALSE(MainApp.checkInstance());
  MainApp.flags = 0;
  EXPECT_TRUE(MainApp.checkInstance());
}

// Runs a program with the test environment, its output in files; returns its exit status.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Gives the whole file as text, and empty text if it can't be opened, so an empty result alone
// doesn't prove that the program ran.
std::string Read(const std::filesystem::path &path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The extra variables follow the fixed ones, so they can override them. The program and the output
// paths are quoted against spaces, but args and env reach the shell as they are: callers must
// quote values in them. The call blocks until the program ends.
ProgramRun RunProgram(const std::string &program, const std::string &args, const std::string &env = std::string()) {
  Ko::Test::TempFolder folder("ko_app_run_");
  std::string cmd = "env KO_NO_MSGBOX=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + env + " '" + program + "' " +
                    args + " >'" + folder.path("out").string() + "' 2>'" + folder.path("err").string() + "'";
  int rc = std::system(cmd.c_str());
  ProgramRun r;
  // This is the shell's status: a program killed by a signal may show up as a number above 128 and
  // not as -1.
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = Read(folder.path("out"));
  r.err = Read(folder.path("err"));
  return r;
}

// Headless windows never get the focus. The offscreen driver's OpenGL keeps heap blocks of
// its own, which must not show up in the program's leak count.
TEST(EntryPoint, StateSwitchOrderAndACleanExit) {
  ProgramRun r = RunProgram(KO_FRAME_PROGRAM, "order");
  std::string expected = "Init\nA.init\nstep 0\n";
  // Ten update and draw pairs, strictly in turn, then A is shut before B starts; B is shut without
  // a single update.
  for (int i = 0; i < 10; ++i) expected += "A.update\nA.draw\n";
  expected += "A.shut\nB.init\nB.shut\n";
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(EntryPoint, ALeakedBlockIsReportedAfterTheStaticDestructors) {
  ProgramRun r = RunProgram(KO_FRAME_PROGRAM, "leak");
  EXPECT_EQ(r.err, "1 Memory Leak(s)\n");
  // An exit status holds eight bits, so -1 would also read as 255 here.
  EXPECT_EQ(r.status, 255);
}

// Live at shut-down but freed by a static destructor: no box, yet the exit status still tells.
TEST(EntryPoint, ABlockLiveAtShutDownEndsWithTheLeakStatusEvenWhenFreedLater) {
  ProgramRun r = RunProgram(KO_FRAME_PROGRAM, "held");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 255);
}

TEST(EntryPoint, InputDevicesThatFailAreFatal) {
  ProgramRun en = RunProgram(KO_FRAME_PROGRAM, "inputfail");
  EXPECT_EQ(en.err, "Can't create DirectInput\n");
  EXPECT_EQ(en.status, 255);
  // The same failure with its message in Polish, compared byte for byte as UTF-8.
  ProgramRun pl = RunProgram(KO_FRAME_PROGRAM, "inputfail-pl");
  EXPECT_EQ(pl.err, "Nie można utworzyć DirectInput\n");
  EXPECT_EQ(pl.status, 255);
  EXPECT_EQ(pl.out, "");  // Init is never reached
}

TEST(EntryPoint, SelfDeleteRemovesTheProgramFileWithoutAScript) {
  Ko::Test::TempFolder folder("ko_app_self_");
  std::filesystem::path copy = folder.path("frame_copy");
  // The run deletes its own file, so it gets a copy; the built program is still needed by the
  // other tests.
  std::filesystem::copy_file(KO_FRAME_PROGRAM, copy);
  ProgramRun r = RunProgram(copy.string(), "deleteself");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Init\n");
  EXPECT_FALSE(std::filesystem::exists(copy));
  // Nothing else was written beside it.
  for (const auto &entry : std::filesystem::directory_iterator(folder.root()))
    EXPECT_EQ(entry.path().filename(), "log.txt") << entry.path();
}

// Another instance is a process of the very same file: private copies keep other tests' runs
// of the program out of it.
TEST(EntryPoint, SecondInstanceIsRefusedOrWaits) {
  Ko::Test::TempFolder one("ko_app_one_"), two("ko_app_two_");
  std::filesystem::path first = one.path("frame_copy"), other = two.path("frame_copy");
  // Two copies with the same content and different paths, so the test can tell whether instances
  // are matched by path or by content.
  std::filesystem::copy_file(KO_FRAME_PROGRAM, first);
  std::filesystem::copy_file(KO_FRAME_PROGRAM, other);
  std::u16string first_name = std::filesystem::path(first).u16string();
  const Char *sleep_args[] = {u"sleep", u"1500"};
  auto start_sleeper = [&] {
    UInt id = Platform::StartProcess(first_name.c_str(), sleep_args, 2);
    EXPECT_NE(id, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its image is in place
    return id;
  };

  // The waiting run ends after the sleeper does, however long the runs before it took.
  const auto slept = Clock::now();
  UInt sleeper = start_sleeper();
  // Needs the sleeper still alive, so it comes first. Being refused is no error: the status is 0
  // and only the missing "Init" shows it.
  ProgramRun refused = RunProgram(first.string(), "instance");
  EXPECT_EQ(refused.status, 0);
  EXPECT_EQ(refused.out, "");  // ended before Init

  ProgramRun elsewhere = RunProgram(other.string(), "instance");
  EXPECT_EQ(elsewhere.out, "Init\n");  // a copy with another path is not counted
  EXPECT_EQ(elsewhere.status, 0);

  ProgramRun waited = RunProgram(first.string(), "wait-instance");
  EXPECT_EQ(waited.out, "Init\n");
  EXPECT_EQ(waited.status, 0);
  EXPECT_GE(Clock::now() - slept, std::chrono::milliseconds(1500));
  // Collects the child process at the end; 0 means the sleeper finished normally.
  EXPECT_EQ(Platform::ReapProcess(sleeper), 0);
}

TEST(EntryPoint, GameStartsRunsFramesAndQuitsCleanlyOnClose) {
  Ko::Test::TempFolder data("ko_app_game_data_");  // the game's user data stays out of the home folder
  auto start = Clock::now();
  // The variable makes the game quit by itself after five frames. The folder's path is quoted here
  // because RunProgram passes env to the shell unquoted.
  ProgramRun r = RunProgram(KO_GAME_PROGRAM, "", "KO_TEST_QUIT_AFTER_FRAMES=5 XDG_DATA_HOME='" + data.str() + "'");
  // The game asks for the leak report: its shut-down gives back every block the run took.
  EXPECT_EQ(r.status, 0);
  // A leak would print its count here, as the "leak" run does, so empty error output is part of
  // the check.
  EXPECT_EQ(r.err, "");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
}
}  // namespace
}  // namespace Ko
