/*
 * Chooses wording by the application language and carries a fatal message to the end of the
 * process. Exit may append the call stack, ExitError reports the text and ExitProcess ends the
 * program; each hands on to the next and none returns.
 */
#include "engine/core/exit.h"

#include "engine/core/callstack.h"
#include "engine/core/program.h"
#include "engine/core/string.h"
#include "engine/platform/os/system_linux.h"

namespace Ko {
const Char *LangText(const Char *english, Byte language, const Char *translated) {
  return ProgramServices.language == language ? translated : english;
}

const Char *ErrorTitle() {
  switch (ProgramServices.language) {
    case 21: return u"Błąd";
    case 25: return u"Ошибка";
    case 22: return u"Erro";
    case 4: return u"错误";
    default: return u"Error";
  }
}

void DebuggerBreak() { Platform::DebuggerBreak(); }

void Exit(const String &message) {
  if (ProgramServices.flags & CallStackOnFatalError) {
    String stack;
    if (CaptureCallStack(stack)) {
      String text = message;
      text.endLine();
      text += u"Current Call Stack:\n";
      text += stack;
      ExitError(text());
    }
  }
  // Reached only when no stack was asked for or its capture failed, since ExitError above does not
  // return.
  ExitError(message());
}

void Exit(const Char *message) { Exit(String(message)); }

void ExitError(const Char *text) {
  // The callback runs before any display, and also for a null text; showError then replaces the
  // debug and stderr output.
  if (ProgramServices.exitCallback) ProgramServices.exitCallback(text);
  if (ProgramServices.showError) {
    ProgramServices.showError(text);
  } else if (text && text[0]) {
    Platform::DebugOutput(text);
    Platform::DebugOutput(u"\n");
    Platform::WriteStdErr(text);
    Platform::WriteStdErr(u"\n");
  }
  ExitProcess();
}

void ExitProcess() {
  if (ProgramServices.flags & BreakOnFatalError) DebuggerBreak();
  // No static destructor or thread join may run here: a worker thread may be the one failing.
  Platform::ExitNow(-1);
}

CallQueue &MainCalls() {
  static CallQueue calls;
  return calls;
}
}  // namespace Ko
