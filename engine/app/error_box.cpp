#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/core/exit.h"
#include "engine/platform/os/system_linux.h"
#include "engine/platform/os/threads_posix.h"
#include "engine/platform/sdl/message_box_sdl.h"

namespace Ko {
void ShowMessage(const Char *title, const Char *text, Byte icon) {
  if (!Platform::ShowMessageBox(title, text, icon == 1)) {
    Platform::WriteStdErr(text);
    Platform::WriteStdErr(u"\n");
  }
}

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
}  // namespace Ko
