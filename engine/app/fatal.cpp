#include "engine/app/fatal.h"

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/core/callstack.h"
#include "engine/core/string.h"
#include "engine/platform/sdl/message_box_sdl.h"
#include "engine/platform/os/system_linux.h"
#include "engine/platform/os/threads_posix.h"

namespace Ko {
DisplayLink DisplayServices;

SyncLock &DisplayLock() {
  static SyncLock lock;
  return lock;
}

const Char *LangText(const Char *english, Byte language, const Char *translated) {
  return MainApp.language == language ? translated : english;
}

const Char *ErrorTitle() {
  switch (MainApp.language) {
    case 21: return u"Błąd";
    case 25: return u"Ошибка";
    case 22: return u"Erro";
    case 4: return u"错误";
    default: return u"Error";
  }
}

void ShowMessage(const Char *title, const Char *text, Byte icon) {
  if (!Platform::ShowMessageBox(title, text, icon == 1)) {
    Platform::WriteStdErr(text);
    Platform::WriteStdErr(u"\n");
  }
}

void DebuggerBreak() { Platform::DebuggerBreak(); }

void Application::showError(const Char *text) {
  if (!text || !text[0]) return;
  const DisplayLink &display = DisplayServices;
  if (display.isFullScreen() && display.windowExists && display.windowExists()) {
    if (display.hideWindow) display.hideWindow();
    if (display.ownsOutput && display.ownsOutput()) {
      if (Platform::CurrentThreadId() == mainThreadId) {
        SyncLocker lock(DisplayLock());
        if (display.ownsOutput() && display.leaveFullScreen) display.leaveFullScreen();
      } else {
        quit = true;
      }
    }
  }
  Platform::DebugOutput(text);
  Platform::DebugOutput(u"\n");
  if (display.freeCursor) display.freeCursor();
  ShowMessage(ErrorTitle(), text, 1);
}

void Exit(const String &message) {
  if (MainApp.flags & CallStackOnFatalError) {
    String stack;
    if (CaptureCallStack(stack)) {
      String text = message;
      text.endLine();
      text += u"Current Call Stack:\n";
      text += stack;
      ExitError(text());
    }
  }
  ExitError(message());
}

void Exit(const Char *message) { Exit(String(message)); }

void ExitError(const Char *text) {
  if (MainApp.exitCallback) MainApp.exitCallback(text);
  MainApp.showError(text);
  ExitProcess();
}

void ExitProcess() {
  if (MainApp.flags & BreakOnFatalError) DebuggerBreak();
  // No static destructor or thread join may run here: a worker thread may be the one failing.
  Platform::ExitNow(-1);
}
}  // namespace Ko
