#pragma once
// The application object: the flags that configure the window, the loop, fatal errors and the
// exit; the start-up and shut-down orders; the window's geometry; and the callbacks through
// which the game hears about activation, closing, dropped files and fatal errors.
#include <atomic>

#include "engine/core/memc.h"
#include "engine/core/program.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
namespace Platform {
struct NativeWindow;
}
class GuiObj;


// A window icon: 32-bit pixels, bytes red, green, blue, alpha, rows from the top.
struct WindowIcon {
  Int width = 0, height = 0;
  const Byte *pixels = nullptr;
};

class Application {
 public:
  Application();

  // Placement of the first window in the work area: x -1 left, 0 centre, 1 right; y 1 top,
  // 0 centre, -1 bottom.
  VecI2 windowAlign{-1, 1};
  // The base reads these (the fatal exit, the log, the caches), so they live in its record.
  UInt &flags = ProgramServices.flags;
  // Milliseconds the pump waits for events while active (0 none, negative until one comes),
  // and while inactive when running in background.
  Int activeWait = 0;
  Int backgroundWait = 0;
  // The command-line arguments after the program's name.
  Mema<String> arguments;

  void (*deactivateCallback)() = nullptr;
  void (*activateCallback)() = nullptr;
  // Files dropped on the window; while set, the window accepts them.
  void (*dropCallback)(Memc<String> &names, GuiObj *obj, const Vec2 &pos) = nullptr;
  // Runs instead of setting `quit` when the window is asked to close.
  void (*closeCallback)() = nullptr;
  // The screen units changed through a reset or a GUI-scale change; given the old half extents.
  void (*onDisplayChange)(const Vec2 &oldHalf) = nullptr;
  // First step of a fatal error.
  void (*&exitCallback)(const Char *text) = ProgramServices.exitCallback;

  Bool active = false;
  // Set at the end of every setActive; activation callbacks run only once it is set, so the
  // first activation runs none.
  Bool activationApplied = false;
  Bool minimizedFlag = false, maximizedFlag = false;
  std::atomic<Bool> quit{false};
  Bool closed = false;
  // The executable's file is removed at exit.
  Bool deleteSelfAtExit = false;
  Bool elevated = false;
  // 0 nothing, 1 keep the system awake, 2 keep the display on.
  Byte stayAwake = 0;
  Byte &language = ProgramServices.language;  // Windows primary language id: 9 English, 21 Polish
  UInt processId = 0;
  ULong &mainThreadId = ProgramServices.mainThreadId;

  Platform::NativeWindow *window = nullptr;
  VecI2 windowPos;   // outer position of the normal window
  VecI2 windowSize;  // client size of the normal window
  // A client size reported by the window system, applied after the pump while both are > 0.
  VecI2 pendingResize;
  VecI2 desktopSize;
  RectI workArea;
  // Frame offsets around the client area: left and top negative.
  RectI borderNormal, borderMaximized;
  String exePath;
  String backgroundText;
  UInt styleWindowed = 0, styleMaximized = 0, styleFullScreen = 0;
  // Null: no icon of the program's own.
  const WindowIcon *icon = nullptr;
  // Calls from any thread, run on the main thread at the start of the next frame.
  CallQueue &calls = MainCalls();

  // The start-up; false ends the program (the shut-down still runs).
  Bool create();
  // The shut-down; with the leak report on, the exit status tells whether blocks leaked.
  void del();
  // Pumps events and runs frames until `quit`.
  void loop();
  // One turn of the loop: a frame, then the events it left; false once the program quits.
  Bool turn();
  void pumpMessages();
  // One frame.
  void update();

  void setActive(Bool active);
  // The window was asked to close: the close callback, or the end of the loop.
  void close();
  // False when another instance refuses this start.
  Bool checkInstance();
  void deleteSelf();

  const String &name() const { return name_; }
  Application &name(const String &name);
  Bool minimized() const { return minimizedFlag; }
  Bool maximized() const { return maximizedFlag; }
  // Blocks allocated since the program started and not given back. Blocks of the globals built
  // before it are their destructors' to free, after the shut-down.
  Int liveBlocks() const;
  // The blocks of other globals live when the program's entry started.
  Int globalBlocks = 0;

  // The main window (failure is fatal) and its removal.
  void windowCreate();
  void windowDel();

  // The error box; returns once it is closed.
  void showError(const Char *text);

 private:
  void fadeOut();

  String name_;
};

extern Application MainApp;
// The project's own 16-byte identifier, stored by the game's set-up.
inline UID ProjectID;

// Whether a touch surface exists.
extern Bool TouchSupported;
// A plain box; icon 1 is the error icon. Without a display it writes to standard error.
void ShowMessage(const Char *title, const Char *text, Byte icon);
// The program's entry: fills the arguments, runs the start-up, the loop when the start-up
// succeeded, and always the shut-down. Returns the process's exit status.
int Main(int argc, char **argv);
// Main in its two halves, for a program that runs the frames itself: the arguments stored and the
// start-up run (false: it failed, and only the shut-down follows), then the shut-down.
Bool MainStart(int argc, char **argv);
int MainEnd();
}  // namespace Ko
