#include "tools/lib/placeholder_tone.h"

#include "tools/lib/put_le.h"

namespace Ko::Tool {
std::string PlaceholderTone(int seconds, int period) {
  if (period < 4) period = 4;
  const int frames = PlaceholderToneRate * (seconds > 0 ? seconds : 1), peak = 32, half = period / 2;
  std::string pcm;
  pcm.reserve(size_t(frames));
  for (int i = 0; i < frames; ++i) {
    const int phase = i % period;
    const int rise = phase < half ? phase : period - phase;  // 0..half
    pcm.push_back(char(128 - peak + 2 * peak * rise / half));
  }
  std::string out("RIFF");
  Put32(out, std::uint32_t(4 + 8 + 16 + 8 + pcm.size()));
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // channels
  Put32(out, PlaceholderToneRate);
  Put32(out, PlaceholderToneRate);  // bytes per second
  Put16(out, 1);                    // block
  Put16(out, 8);                    // bits
  out += "data";
  Put32(out, std::uint32_t(pcm.size()));
  return out + pcm;
}
}  // namespace Ko::Tool
