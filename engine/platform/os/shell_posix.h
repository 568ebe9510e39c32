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
// Starts the program file with the arguments after its name (UTF-8), folder (when not empty)
// as its working folder; standard input reads nothing. hide sends its standard output and error
// nowhere, the nearest this system has to a hidden window. True when it started; it runs on its
// own and is reaped in the background.
Bool ShellRun(const Char *program, const std::vector<std::string> &args, const Char *folder, Bool hide);
// Whether path is a regular file this process may execute.
Bool IsExecutableFile(const Char *path);
// Test hook: the program started in place of "xdg-open"; null restores it.
void SetShellOpener(const char *program);
}  // namespace Ko::Platform
