#include "tools/lib/placeholder_sound.h"

#include "tools/lib/put_le.h"

namespace Ko::Tool {
std::string PlaceholderSound() {
  const int frames = PlaceholderSoundFrames, period = 10, peak = 48;
  std::string pcm;
  // A triangle of 800 Hz that fades out, in whole numbers so that no maths library changes a
  // byte.
  for (int i = 0; i < frames; ++i) {
    int phase = i % period;
    int wave = phase < period / 2 ? phase * 4 - period : (period - phase) * 4 - period;  // -10..10
    int level = peak * (frames - i) / frames;
    pcm.push_back(char(128 + wave * level / 10));
  }
  return MonoWave8(pcm, PlaceholderSoundRate);
}

std::string MonoWave8(const std::string &pcm, int rate) {
  std::string out("RIFF");
  Put32(out, std::uint32_t(4 + 8 + 16 + 8 + pcm.size()));
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // channels
  Put32(out, std::uint32_t(rate));
  Put32(out, std::uint32_t(rate));  // bytes per second
  Put16(out, 1);                    // block
  Put16(out, 8);                    // bits
  out += "data";
  Put32(out, std::uint32_t(pcm.size()));
  return out + pcm;
}
}  // namespace Ko::Tool
