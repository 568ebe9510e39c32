#pragma once
// The one exit path for errors the program cannot continue from.
#include "engine/core/types.h"

namespace Ko {
class String;

// Ends the program: the message (with the call stack when the application asks for it), the
// exit callback, the error box, then the process exit with status -1.
[[noreturn]] void Exit(const String &message);
[[noreturn]] void Exit(const Char *message);
// The tail of Exit: the exit callback, the error box and the process exit.
[[noreturn]] void ExitError(const Char *text);
[[noreturn]] void ExitProcess();

// The translated text when the application language is `language`, else the English one.
const Char *LangText(const Char *english, Byte language, const Char *translated);
// Title of the error box in the application language.
const Char *ErrorTitle();
void DebuggerBreak();
}  // namespace Ko
