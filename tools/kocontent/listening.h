#pragma once
// The listening sheet: every song and sound of a built archive, decoded by the game's own sound
// reader, one after the other, each announced by its name (spoken by espeak-ng), in one Ogg Opus
// file for a person to hear, with a chart that lists them by the moment they start.
#include <string>

#include "tools/kocontent/content_build.h"

namespace Ko::Tool {
// Writes `sheet` (Ogg Opus) and the chart beside it (the same name with ".txt"); false with the
// reason. Music plays its first 10 seconds, voices up to 2.5 and other clips up to 4; a clip that
// another name shares plays once and the chart names both.
bool WriteListeningSheet(const Build &b, const std::string &archive, const std::string &sheet, std::string &error);
}  // namespace Ko::Tool
