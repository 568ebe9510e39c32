#pragma once
// The engine's own sound file with Opus packets: 48000 Hz, packets of 960 sample frames, the
// encoder's look-ahead as the pre-skip. The encoder runs with fixed settings and no threads, so
// the same samples give the same bytes on every build.
#include <cstdint>
#include <string>
#include <vector>

namespace Ko::Tool {
constexpr int SndRate = 48000;

struct SndOptions {
  int channels = 1;        // 1 or 2; the samples are interleaved
  int bitrate = 32000;     // bits per second
  bool voice = false;      // tuned for speech rather than music
  int complexity = 8;      // 0..10
};

// Float samples in -1..1 (clipped) as an SND file; empty when the encoder refuses.
std::string EncodeSnd(const std::vector<float> &samples, const SndOptions &options);
}  // namespace Ko::Tool
