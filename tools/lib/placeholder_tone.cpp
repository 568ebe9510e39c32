/*
 * Computes a triangle wave in whole numbers and has MonoWave8 add the header; a length of zero or
 * less becomes one second.
 */
#include "tools/lib/placeholder_tone.h"

#include "tools/lib/placeholder_sound.h"

namespace Ko::Tool {
std::string PlaceholderTone(int seconds, int period) {
  if (period < 4) period = 4;
  const int frames = PlaceholderToneRate * (seconds > 0 ? seconds : 1), peak = 32, half = period / 2;
  std::string pcm;
  pcm.reserve(size_t(frames));
  for (int i = 0; i < frames; ++i) {
    const int phase = i % period;
    const int rise = phase < half ? phase : period - phase;  // 0..half
    // With a period of 8, phase 0 gives 96 and phase 4 gives 160.
    pcm.push_back(char(128 - peak + 2 * peak * rise / half));
  }
  return MonoWave8(pcm, PlaceholderToneRate);
}
}  // namespace Ko::Tool
