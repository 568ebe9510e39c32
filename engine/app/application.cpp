#include "engine/app/application.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/app/display_link.h"
#include "engine/app/process.h"
#include "engine/app/services.h"
#include "engine/app/sound_link.h"
#include "engine/app/state.h"
#include "engine/app/window.h"
#include "engine/core/chars.h"
#include "engine/core/exit.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/number_text.h"
#include "engine/core/path.h"
#include "engine/core/sync.h"
#include "engine/core/timer.h"
#include "engine/io/filesystem.h"
#include "engine/io/network.h"
#include "engine/io/pak_set.h"
#include "engine/platform/os/app_linux.h"
#include "engine/platform/os/process_linux.h"
#include "engine/platform/os/system_linux.h"
#include "engine/platform/os/threads_posix.h"
#include "engine/platform/sdl/clipboard_sdl.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
Bool TouchSupported = false;

namespace {
void Label(const Char *label) {
  if (LogStartup) WriteLogLine(String(label));
}

// The leak report runs when blocks are still live at shut-down. It waits until every static
// destructor has run, since globals may free what they hold only then; the box shows what is
// left after them, and the exit status tells of the leak either way. What it needs is copied
// here first: the application object itself is gone by that time.
std::atomic<Bool> leak_check_armed{false};
const Char *leak_box_title = u"Error";

void LeakCheckAtExit() {
  if (!leak_check_armed.load()) return;
  Int n = MemBlocks();
  if (n < 0) n = -n;
  if (!n) Platform::ExitNow(-1);
  char digits[NumberTextBuffer];
  const char *d = FormatInt(n, digits);
  static const Char kTail[] = u" Memory Leak(s)";
  Char text[64];
  Int len = 0;
  for (; *d; ++d) text[len++] = Char(*d);
  for (const Char *t = kTail; *t; ++t) text[len++] = *t;
  text[len] = 0;
  Platform::DebugOutput(text);
  Platform::DebugOutput(u"\n");
  ShowMessage(leak_box_title, text, 1);
  Platform::ExitNow(-1);
}

// Registered before any other global is built, so it runs after every static destructor.
struct LeakCheckRegistration {
  LeakCheckRegistration() { std::atexit(LeakCheckAtExit); }
};
__attribute__((init_priority(101))) LeakCheckRegistration leak_check_registration;
}  // namespace

Application::Application() : backgroundText(u"Running in background") {
  // What the base asks of the application: its thread, the error box and the clipboard.
  mainThreadId = Platform::CurrentThreadId();
  ProgramServices.showError = [](const Char *text) { MainApp.showError(text); };
  ProgramServices.clipboardGet = Platform::ClipboardText;
  ProgramServices.clipboardSet = Platform::SetClipboardText;
}

Application &Application::name(const String &name) {
  name_ = name;
  if (window) Platform::WindowSetTitle(window, name_());
  return *this;
}

Int Application::liveBlocks() const { return MemBlocks() - globalBlocks; }

Bool Application::create() {
  // The video layer first: screens, touch surfaces and the desktop come from it.
  if (!Platform::VideoInit()) WriteLogLine(String(u"No video device could be opened"));
  TouchSupported = Platform::TouchDeviceCount() > 0;
  mainThreadId = Platform::CurrentThreadId();
  elevated = Platform::ProcessElevated();
  processId = Platform::CurrentProcessId();
  Int w, h;
  if (Platform::DesktopSize(w, h)) desktopSize = VecI2(w, h);
  Platform::ScreenRect full, work;
  if (Platform::ScreenBounds(0, full, work)) workArea = RectI(work.x, work.y, work.x + work.w, work.y + work.h);
  exePath = ProcessImagePath(processId);

  Time.create();
  InitCRC32();
  if (exePath.is()) SetCurrentFolder(PathFolder(exePath));
  if (StartupServices.colorTables) StartupServices.colorTables();
  InitSocket();
  if (SoundStreamCallbacks) SoundStreamCallbacks();
  // The present thread is not started: a GL context presents from the thread that made it
  // current, so the frame presents on the main thread under the display lock.
  if (InputServices.readLayout) InputServices.readLayout();
  if (DisplayServices.enumMonitors) DisplayServices.enumMonitors();

  Label(u"InitPre");
  if (GameServices.initPre) GameServices.initPre();
  if (!checkInstance()) return false;

  windowCreate();
  if (SoundCreate) SoundCreate();
  if (InputServices.create && !InputServices.create())
    Exit(LangText(u"Can't create DirectInput", 21, u"Nie można utworzyć DirectInput"));
  if (DisplayServices.create && !DisplayServices.create()) return false;

  Label(u"Init");
  return GameServices.init ? GameServices.init() : true;
}

void Application::fadeOut() {
  Bool sound = SoundPlaying && SoundPlaying();
  Byte alpha = GetWindowAlpha(window);
  // There is no system setting for window animations to respect here.
  Bool fade_window = window && !DisplayServices.isFullScreen();
  if (!fade_window) HideWindow(window);
  if (!sound && !fade_window) return;
  Flt volume = SoundVolumeGlobal ? SoundVolumeGlobal() : 1.f;
  Dbl end = Time.now() + 0.2 - 0.001;
  for (;;) {
    Flt left = Flt(end - Time.now());
    Flt k = 5 * left > 0 ? 5 * left : 0;
    if (sound) {
      if (SoundVolumeSetGlobal) SoundVolumeSetGlobal(k * volume);
      if (SoundWake) SoundWake();
    }
    if (fade_window) SetWindowAlpha(Byte(std::lround(alpha * k)), window);
    if (left <= 0) break;
    Long ms = std::lround(1000 * left);
    TimeClass::wait(Int(ms < 1 ? ms : 1));
  }
}

void Application::del() {
  Label(u"ShutState");
  StateShut();
  Label(u"Shut");
  if (GameServices.shut) GameServices.shut();
  activationApplied = false;
  setActive(false);

  FreeCache(u"Object");
  // The meshes the Objects showed hold buffers of the display, which goes next.
  FreeCache(u"Mesh");
  if (PhysicsServices.del) PhysicsServices.del();
  if (DisplayServices.del) DisplayServices.del();
  if (flags & FadeOutOnExit) fadeOut();

  if (SoundDelete) SoundDelete();
  FreeCache(u"Enum");
  FreeCache(u"Skeleton");
  FreeCache(u"Animation");
  ShutSocket();
  windowDel();
  Paks.del();
  if (InputServices.del) InputServices.del();
  Platform::VideoQuit();

  deleteSelf();
  // Nothing runs the queue any more; calls left in it (one that queues itself each frame)
  // would keep its lists.
  calls.del();
  arguments.del();
  exePath.free();
  name_.free();
  backgroundText.free();
  closed = true;

  if ((flags & LeakReport) && liveBlocks() != 0) {
    leak_box_title = ErrorTitle();
    leak_check_armed = true;
  }
}

void Application::setActive(Bool on) {
  if (active == on) return;
  active = on;
  DisplayLink &display = DisplayServices;
  if (display.isFullScreen()) {
    if (display.outputOwned()) {
      SyncLocker lock(DisplayLock());
      if (on) {
        if (display.setOutputOwned) display.setOutputOwned(true);
      } else {
        MinimizeWindow(true, window);
        if (display.setOutputOwned) display.setOutputOwned(false);
      }
    }
    if (!display.outputOwned()) {
      // The display changes the screen's mode itself: to its resolution while active.
      if (on) {
        if (display.setMonitorMode) display.setMonitorMode();
        RestoreWindow(true, window);
      } else {
        MinimizeWindow(true, window);
        if (display.setMonitorMode) display.setMonitorMode();
      }
    }
  }
  Time.skipFrames(1);
  if (InputServices.acquire) InputServices.acquire(on);
  if (activationApplied) {
    if (on) {
      if (activateCallback) activateCallback();
    } else if (deactivateCallback) {
      deactivateCallback();
    }
  }
  // Only the display can be kept on here; the system stays awake on its own.
  if (stayAwake == 2) Platform::KeepDisplayOn(active || (flags & RunInBackground));
  activationApplied = true;
}

void Application::close() {
  if (closeCallback) closeCallback();
  else quit = true;
}

Bool Application::checkInstance() {
  if (flags & RefuseStart) return false;
  if (!(flags & (ActivateRunningInstance | WaitForRunningInstance))) return true;
  Memc<UInt> ids;
  ListProcesses(ids);
  for (Int i = ids.count() - 1; i >= 0; --i) {
    UInt id = ids[i];
    if (id == processId) continue;
    // File names differ by case here, so only the very same path is the same executable.
    String image = ProcessImagePath(id);
    if (!image.is() || ComparePaths(image(), exePath(), true) != 0) continue;
    if (flags & WaitForRunningInstance) {
      WaitForProcess(id, -1);
      continue;
    }
    WriteLogLine(String(u"Another instance is running (process ") + id +
                 u"); windows of other processes cannot be brought to the front here");
    return false;
  }
  return true;
}

void Application::deleteSelf() {
  if (!deleteSelfAtExit) return;
  // No script: the file of a running program can be removed at once.
  if (!Platform::DeleteOwnExecutable()) WriteLogLine(String(u"The program's file could not be removed"));
}

Application MainApp;
}  // namespace Ko
