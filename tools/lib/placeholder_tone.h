#pragma once
// The tone that stands in for every song until music exists: a steady triangle wave as a RIFF
// WAVE file, in whole numbers so that the same bytes come on every build.
#include <string>

namespace Ko::Tool {
constexpr int PlaceholderToneRate = 8000;
// Mono, 8-bit unsigned PCM at PlaceholderToneRate; `period` frames a wave (at least 4).
std::string PlaceholderTone(int seconds, int period);
}  // namespace Ko::Tool
