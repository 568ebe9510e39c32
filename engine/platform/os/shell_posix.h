#pragma once
// Opening files, folders and web pages with the desktop's opener. The opener is started
// directly with an argument list, never through a shell interpreter.
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace Ko::Platform {
// The argument list that opens target: the opener's name, then the target as one argument.
std::vector<std::string> OpenerArgv(const Char *target);
// Starts the opener on target with folder (when not empty) as its working folder. True when the
// opener started; it runs on its own and is reaped in the background.
Bool ShellOpen(const Char *target, const Char *folder);
// Test hook: the program started in place of "xdg-open"; null restores it.
void SetShellOpener(const char *program);
}  // namespace Ko::Platform
