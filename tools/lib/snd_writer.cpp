/*
 * Encodes float samples with libopus and packs the result as an SND file. EncodeSnd first codes
 * all packets into memory, because their sizes are written ahead of their data. A failure returns
 * an empty string, never a partial file.
 */
#include "tools/lib/snd_writer.h"

#include <opus/opus.h>

#include <algorithm>
#include <cmath>

#include "tools/lib/put_le.h"

namespace Ko::Tool {
namespace {
constexpr int PacketFrames = 960;

// Seven bits a byte, but the last permitted byte carries eight: nine bytes hold 8 * 7 + 8 = 64
// bits.
void PutVarint(std::string &out, std::uint64_t v, int max_bytes) {
  for (int i = 0; i < max_bytes - 1; ++i) {
    if (v < 0x80) {
      Put8(out, std::uint32_t(v));
      return;
    }
    Put8(out, std::uint32_t(v & 0x7F) | 0x80);
    v >>= 7;
  }
  Put8(out, std::uint32_t(v));
}

// Scaling by 32767 keeps both ends symmetric: -1 gives -32767.
std::int16_t Sample16(float v) {
  const float c = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return std::int16_t(std::lround(c));
}
}  // namespace

std::string EncodeSnd(const std::vector<float> &samples, const SndOptions &options) {
  const int ch = options.channels;
  if (ch < 1 || ch > 2) return std::string();
  int err = 0;
  OpusEncoder *enc = opus_encoder_create(SndRate, ch, options.voice ? OPUS_APPLICATION_VOIP : OPUS_APPLICATION_AUDIO, &err);
  if (!enc || err != OPUS_OK) return std::string();
  opus_encoder_ctl(enc, OPUS_SET_BITRATE(options.bitrate));
  opus_encoder_ctl(enc, OPUS_SET_COMPLEXITY(options.complexity));
  opus_encoder_ctl(enc, OPUS_SET_SIGNAL(options.voice ? OPUS_SIGNAL_VOICE : OPUS_SIGNAL_MUSIC));
  opus_encoder_ctl(enc, OPUS_SET_VBR(1));
  opus_int32 lookahead = 0;
  opus_encoder_ctl(enc, OPUS_GET_LOOKAHEAD(&lookahead));

  const std::uint64_t frames = samples.size() / size_t(ch);
  // Rounds up and adds room for the encoder's delay, so the tail is not lost. For 48000 frames and
  // a look-ahead of 312 that is 51 packets; the rest is fed as silence.
  const std::uint64_t packets = (frames + std::uint64_t(lookahead) + PacketFrames - 1) / PacketFrames;
  std::vector<std::string> coded;
  coded.reserve(size_t(packets));
  std::vector<opus_int16> pcm(size_t(PacketFrames * ch));
  unsigned char packet[1500];
  for (std::uint64_t p = 0; p < packets; ++p) {
    for (int i = 0; i < PacketFrames * ch; ++i) {
      const std::uint64_t at = p * PacketFrames * std::uint64_t(ch) + std::uint64_t(i);
      pcm[size_t(i)] = at < samples.size() ? Sample16(samples[size_t(at)]) : 0;
    }
    const opus_int32 n = opus_encode(enc, pcm.data(), PacketFrames, packet, opus_int32(sizeof packet));
    if (n < 0) {
      opus_encoder_destroy(enc);
      return std::string();
    }
    coded.emplace_back(reinterpret_cast<const char *>(packet), size_t(n));
  }
  opus_encoder_destroy(enc);

  std::string out("SND");
  out.push_back('\0');
  PutVarint(out, 0, 5);  // version
  Put8(out, 2);          // Opus
  Put8(out, std::uint32_t(ch));
  Put32(out, SndRate);
  PutVarint(out, frames, 9);
  PutVarint(out, std::uint32_t(lookahead), 5);
  // No packet count is stored; a reader derives it from the frames and look-ahead above.
  for (const std::string &c : coded) Put16(out, std::uint32_t(c.size()));
  for (const std::string &c : coded) out += c;
  return out;
}
}  // namespace Ko::Tool
