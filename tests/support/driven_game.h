#pragma once
// The real executable run in a folder of its own on a step file, as the boot and play programs
// drive it: a copy of it beside a copy of the built archive, its home and data folders inside,
// the display and sound on their null devices and no message boxes. The caller puts the steps in
// the folder's "steps.txt"; the game's output goes to its "out.txt" and "err.txt".
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace Play {
// The file's bytes; empty when it does not open.
std::string ReadFile(const std::filesystem::path &path);
// The game's exit status, -1 when it did not exit. `env` adds variables of its own after the
// null devices' ("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=...", a later one winning).
int RunDriven(const Ko::Test::TempFolder &folder, const char *program, const char *archive,
              const std::string &env = std::string());
}  // namespace Play
