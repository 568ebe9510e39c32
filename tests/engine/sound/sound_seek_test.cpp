// Every format seeks to the sample: after a seek the next frames are those a straight decode gives
// at that position. The files have the shape encoders and muxers write.
#include <gtest/gtest.h>

#include "engine/sound/sound_stream.h"
#include "support/stream_bytes.h"
#include "support/webm_mux.h"

namespace Ko {
namespace {
namespace kt = Ko::Test;
using kt::Bytes;

constexpr Int kFrames = 4096;

// A sweep with bursts of noise, which fill and drain an MP3 encoder's bit reservoir.
std::vector<int32_t> Source(int frames, int rate) {
  std::vector<int32_t> s = kt::Sweep(frames, 2, rate);
  uint32_t seed = 7;
  for (size_t i = 0; i < s.size(); ++i) {
    seed = seed * 1664525 + 1013904223;
    if ((i / 2) % 33000 < 11000) s[i] += int32_t(seed >> 16 & 0x3FFF) - 0x2000;
  }
  return s;
}

struct Format {
  const char *name;
  Bytes file;
  Byte kind;
  // Opus decoders start afresh at a seek and only converge on the straight decode's samples:
  // for them the frames must line up, not match to the bit.
  Bool exact;
};

std::vector<Format> Formats() {
  const int rate = 44100, frames = rate * 4;
  std::vector<int32_t> cd = Source(frames, rate), opus = Source(48000 * 4, 48000);
  kt::VorbisPackets vorbis = kt::EncodeVorbisPackets(cd, 2, rate);
  int preSkip = 0;
  std::vector<Bytes> packets = kt::EncodeOpusPackets(opus, 2, &preSkip, 96000, true);
  int64_t padding = int64_t(packets.size()) * 960 - 48000 * 4 - preSkip;
  return {
      {"WAV", kt::WavWriter().fmt(1, 2, rate, 16).data(kt::Pcm(cd, 16)).bytes(), SOUND_STREAM_RAW, true},
      {"Ogg Vorbis", kt::EncodeVorbis(cd, 2, rate), SOUND_STREAM_VORBIS, true},
      {"FLAC", kt::EncodeFlac(cd, 2, 16, rate), SOUND_STREAM_FLAC, true},
      {"Ogg Opus", kt::EncodeOpus(opus, 2), SOUND_STREAM_OPUS, false},
      {"MP3 CBR", kt::EncodeMp3File(cd, 2, rate, false, 64), SOUND_STREAM_MP3, true},
      {"MP3 VBR", kt::EncodeMp3File(cd, 2, rate, true), SOUND_STREAM_MP3, true},
      {"WebM Vorbis", kt::MuxedVorbisWebm(vorbis, 4, double(frames) * 1e9 / rate), SOUND_STREAM_WEBM_VORBIS, true},
      {"WebM Opus", kt::MuxedOpusWebm(packets, 2, preSkip, padding), SOUND_STREAM_WEBM_OPUS, false},
  };
}

// The fault MP3 seeking had shows only when a frame's main data begins before the frame right
// before it, so the MP3 fixtures must have such frames.
Int FramesReachingBeyondTheOneBefore(const Bytes &file) {
  std::vector<size_t> starts = kt::Mp3FrameStarts(file);
  kt::Mp3Reservoir r = kt::Mp3Reservoirs(file, starts);
  Int deep = 0;
  for (size_t i = 1; i < starts.size(); ++i)
    if (r.back[i] > r.carried[i - 1]) ++deep;
  return deep;
}

void SeeksLikeTheStraightDecode(const Format &f) {
  SoundStream whole;
  ASSERT_TRUE(kt::OpenStream(whole, f.file));
  ASSERT_EQ(whole.kind(), f.kind);
  if (f.kind == SOUND_STREAM_MP3) {
    ASSERT_GT(FramesReachingBeyondTheOneBefore(f.file), 20);
  }
  const Long block = whole.info().block;
  std::vector<int16_t> straight = kt::Samples(kt::ReadToEnd(whole, 7000));
  ASSERT_EQ(Long(straight.size()) * 2, whole.info().size);
  Long frames = whole.info().size / block;
  ASSERT_GT(frames, 3 * kFrames);
  // The start, the first frames, both ends of a block, and places spread over the rest, taken
  // backwards as often as forwards.
  Long last = frames - kFrames;
  std::vector<Long> at = {last, 0, 1, 1151, 1152, 2 * last / 3, 577, last / 2, 44100, last - 1, last / 5, 3 * last / 4};
  SoundStream s;
  ASSERT_TRUE(kt::OpenStream(s, f.file));
  for (Long p : at) {
    ASSERT_TRUE(s.seek(p * block)) << p;
    std::vector<int16_t> got = kt::Samples(kt::ReadToEnd(s, 3000, kFrames * block));
    std::vector<int16_t> want(straight.begin() + p * 2, straight.begin() + (p + kFrames) * 2);
    ASSERT_EQ(got.size(), want.size()) << p;
    if (f.exact) {
      EXPECT_EQ(got, want) << p;
    } else {
      EXPECT_EQ(kt::BestLag(want, got, 60), 0) << p;
    }
  }
}

TEST(SoundSeek, EveryFormatLandsOnTheStraightDecodesSamples) {
  for (const Format &f : Formats()) {
    SCOPED_TRACE(f.name);
    SeeksLikeTheStraightDecode(f);
  }
}
}  // namespace
}  // namespace Ko
