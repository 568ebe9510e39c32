#pragma once
// The one short clip that stands in for every sound of the default content until recordings
// exist: a soft blip as a RIFF WAVE file, the same bytes on every build.
#include <string>

namespace Ko::Tool {
// Mono, 8-bit unsigned PCM at PlaceholderSoundRate, PlaceholderSoundFrames frames long.
constexpr int PlaceholderSoundRate = 8000;
constexpr int PlaceholderSoundFrames = 800;
std::string PlaceholderSound();
// 8-bit unsigned mono samples as a RIFF WAVE file of that rate.
std::string MonoWave8(const std::string &pcm, int rate);
}  // namespace Ko::Tool
