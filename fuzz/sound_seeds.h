/*
 * Builds small sound files in memory for the fuzz targets, which pass a function such as Mp3 or
 * Snd by name to WriteSeedsWhenAsked. Tone samples are generated first, then encoded, and bare
 * packets are wrapped in a container. The functions share no state.
 */
#pragma once
// The sound targets' seeds: a tenth of a second of tone in every container the sound streams
// read, made with the encoder libraries and the tests' writers.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "tests/support/sound_encode.h"
#include "tests/support/webm_mux.h"

namespace Ko::Fuzz {
namespace SoundSeeds {
namespace kt = Ko::Test;

inline std::vector<int32_t> Tone16(int rate, int channels) { return kt::Tone(rate / 10, channels, rate, 440, 0.5, 16); }

inline Seeds Wav() {
  Seeds out;
  // Only the 16-bit file is stereo. The tone and the fmt call must agree on channels, or the
  // header would misdescribe the samples.
  for (int bits : {8, 16, 24}) {
    const std::vector<int32_t> s = kt::Tone(800, bits == 16 ? 2 : 1, 8000, 440, 0.5, bits);
    out.push_back(kt::WavWriter().fmt(1, bits == 16 ? 2 : 1, 8000, bits).data(kt::Pcm(s, bits)).bytes());
  }
  return out;
}
inline Seeds Flac() {
  return {kt::EncodeFlac(kt::Tone(800, 1, 8000, 440, 0.5, 16), 1, 16, 8000),
          kt::EncodeFlac(kt::Tone(4410, 2, 44100, 440, 0.5, 24), 2, 24, 44100)};
}
inline Seeds Vorbis() { return {kt::EncodeVorbis(Tone16(8000, 1), 1, 8000), kt::EncodeVorbis(Tone16(44100, 2), 2, 44100)}; }
inline Seeds Opus() { return {kt::EncodeOpus(Tone16(48000, 1), 1), kt::EncodeOpus(Tone16(48000, 2), 2)}; }
inline Seeds Mp3() { return {kt::EncodeMp3(Tone16(44100, 2), 2, 44100, 64), kt::EncodeMp3(Tone16(22050, 1), 1, 22050, 32)}; }
inline Seeds Snd() {
  const std::vector<int32_t> pcm = kt::Tone(800, 1, 8000, 440, 0.5, 16);
  int lookahead = 0;
  // Fills lookahead, so it must run before the SndFile call that stores it.
  const std::vector<kt::Bytes> packets = kt::EncodeOpusPackets(Tone16(48000, 2), 2, &lookahead);
  return {kt::SndFile(0, 1, 8000, 800, kt::Pcm(pcm, 16)),
          kt::SndFile(2, 2, 48000, 4800, {}, packets, uint32_t(lookahead))};
}
inline Seeds Webm() {
  int lookahead = 0;
  const std::vector<kt::Bytes> opus = kt::EncodeOpusPackets(Tone16(48000, 2), 2, &lookahead);
  kt::WebmMuxer o;
  o.audio(1, "A_OPUS", 48000, 2, kt::OpusHead(2, lookahead));
  // Each packet counts as 20 ms: five packets would give 100,000,000 ns, the last block starting
  // at 80,000,000.
  o.durationNs = double(opus.size()) * 20e6;
  for (size_t k = 0; k < opus.size(); ++k) o.block(1, int64_t(k) * 20000000, opus[k]);
  const kt::VorbisPackets v = kt::EncodeVorbisPackets(Tone16(44100, 2), 2, 44100);
  kt::WebmMuxer w;
  // A tick of 10,000 ns is shorter than one sample at 44100 Hz, about 22,676 ns. SampleTimeNs
  // below is given the same 10000, so change both together.
  w.timecodeScale = 10000;
  w.audio(1, "A_VORBIS", 44100, 2, kt::XiphLace(v.headers[0], v.headers[1], v.headers[2]));
  w.durationNs = 1e8;
  for (size_t k = 0; k < v.audio.size(); ++k) w.block(1, kt::SampleTimeNs(v.start[k], 44100, 10000), v.audio[k]);
  return {o.bytes(), w.bytes()};
}
}  // namespace SoundSeeds
}  // namespace Ko::Fuzz
