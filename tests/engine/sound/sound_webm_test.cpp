#include "engine/sound/sound_webm.h"

#include <gtest/gtest.h>

#include "support/stream_bytes.h"
#include "support/webm_mux.h"

namespace Ko {
namespace {
namespace kt = Ko::Test;
using kt::Bytes;
using kt::WebmMuxer;

WebmFile &Reader(SoundStream &s) { return *dynamic_cast<WebmFile *>(static_cast<SoundReader *>(s.decoder_)); }

constexpr int kOpusFrames = 960 * 150;

struct OpusClip {
  std::vector<Bytes> packets;
  int lookahead = 0;
  OpusClip() { packets = kt::EncodeOpusPackets(kt::Sweep(kOpusFrames, 2, 48000), 2, &lookahead); }
};
const OpusClip &Opus() {
  static OpusClip clip;
  return clip;
}

// A VP9 video track beside the stereo Opus track, blocks interleaved by time. `big` puts a frame
// of that many bytes in place of packet 40.
Bytes OpusWebm(Bool video = true, size_t big = 0) {
  const OpusClip &c = Opus();
  WebmMuxer m;
  if (video) m.video(1, "V_VP9", 64, 48);
  m.audio(2, "A_OPUS", 48000, 2, kt::OpusHead(2, c.lookahead));
  m.durationNs = double(c.packets.size()) * 20e6;
  for (size_t k = 0; k < c.packets.size(); ++k) {
    if (video && k % 2 == 0) m.block(1, int64_t(k) * 20000000, Bytes(30, uint8_t(k)));
    m.block(2, int64_t(k) * 20000000, big && k == 40 ? Bytes(big, 7) : c.packets[k]);
  }
  return m.bytes();
}

struct VorbisClip {
  kt::VorbisPackets p;
  VorbisClip() { p = kt::EncodeVorbisPackets(kt::Sweep(44100 * 3, 2, 44100), 2, 44100); }
};
const VorbisClip &Vorbis() {
  static VorbisClip clip;
  return clip;
}

// Block times exact to the sample at a 10 us timecode scale.
Bytes VorbisWebm(const std::string &codec = "A_VORBIS", int64_t shiftNs = 0, Bytes headers = {}) {
  const kt::VorbisPackets &v = Vorbis().p;
  WebmMuxer m;
  m.timecodeScale = 10000;
  if (headers.empty()) headers = kt::XiphLace(v.headers[0], v.headers[1], v.headers[2]);
  m.audio(1, codec, 44100, 2, headers);
  m.durationNs = 3e9;
  for (size_t k = 0; k < v.audio.size(); ++k) m.block(1, kt::SampleTimeNs(v.start[k], 44100, 10000) + shiftNs, v.audio[k]);
  return m.bytes();
}

TEST(SoundWebm, OpusBesideVideoDropsItsPreSkip) {
  const OpusClip &c = Opus();
  ASSERT_EQ(c.lookahead, 312);
  std::vector<int16_t> lib = kt::DecodeOpusPackets(c.packets, 2);
  Bytes expected = kt::AsBytes(lib, 312 * 2);
  SoundStream s;
  ASSERT_TRUE(kt::OpenStream(s, OpusWebm()));
  EXPECT_EQ(s.kind(), SOUND_STREAM_WEBM_OPUS);
  EXPECT_EQ(s.info().block, 4);
  EXPECT_EQ(s.info().frequency, 48000);
  EXPECT_EQ(s.info().size, Long(c.packets.size()) * 960 * 4 - 1248);
  for (Int chunk : {11520 * 2, 3000}) {
    ASSERT_TRUE(s.seek(0));
    EXPECT_EQ(kt::ReadToEnd(s, chunk), expected) << chunk;
  }
}

TEST(SoundWebm, FirstPlayableAudioTrackIsTaken) {
  const kt::VorbisPackets &v = Vorbis().p;
  Bytes vorbisHeaders = kt::XiphLace(v.headers[0], v.headers[1], v.headers[2]);
  auto clip = [&](std::vector<WebmMuxer::Track> tracks, Bool duration = true) {
    WebmMuxer m;
    m.tracks = tracks;
    if (duration) m.durationNs = 1e9;
    for (const auto &t : tracks)
      if (t.type == 2) m.block(t.number, 0, Opus().packets[0]);
    return m.bytes();
  };
  WebmMuxer::Track surround{1, 2, "A_VORBIS", vorbisHeaders, 44100, 6};
  WebmMuxer::Track opus{2, 2, "A_OPUS", kt::OpusHead(2, 0), 48000, 2};
  WebmMuxer::Track aac{2, 2, "A_AAC", {}, 48000, 2};
  WebmMuxer::Track lowerVorbis{1, 2, "a_vorbis", vorbisHeaders, 44100, 2};
  WebmMuxer::Track vp9{3, 1, "V_VP9", {}, 0, 0, 64, 48};
  struct Case {
    const char *what;
    Bytes file;
    Byte kind;
    Long size;
  } cases[] = {
      {"6-channel Vorbis, then stereo Opus", clip({surround, opus}), SOUND_STREAM_WEBM_OPUS, 192000},
      {"AAC alone", clip({aac}), SOUND_STREAM_NONE, 0},
      {"6-channel Vorbis, then stereo AAC", clip({surround, aac}), SOUND_STREAM_NONE, 0},
      {"video only", clip({vp9}), SOUND_STREAM_NONE, 0},
      {"a_vorbis", clip({vp9, lowerVorbis}), SOUND_STREAM_WEBM_VORBIS, 176400},
      {"no duration", clip({opus}, false), SOUND_STREAM_WEBM_OPUS, 0},
      {"not EBML", Bytes(64, 0x1A), SOUND_STREAM_NONE, 0},
  };
  for (const Case &c : cases) {
    SoundStream s;
    EXPECT_EQ(kt::OpenStream(s, c.file), c.kind != SOUND_STREAM_NONE) << c.what;
    EXPECT_EQ(s.kind(), c.kind) << c.what;
    EXPECT_EQ(s.info().size, c.size) << c.what;
  }
}

TEST(SoundWebm, DamagedVorbisHeadersFailTheOpen) {
  const kt::VorbisPackets &v = Vorbis().p;
  Bytes bad = v.headers[2];
  bad[bad.size() / 2] ^= 0xFF;
  Bytes monoIdentity = v.headers[0];
  monoIdentity[11] = 1;  // the identification header's channel count against a stereo track
  for (const Bytes &headers : {kt::XiphLace(v.headers[0], v.headers[1], bad), Bytes{1, 2, 3},
                               kt::XiphLace(monoIdentity, v.headers[1], v.headers[2])}) {
    SoundStream s;
    EXPECT_FALSE(kt::OpenStream(s, VorbisWebm("A_VORBIS", 0, headers)));
  }
}

TEST(SoundWebm, OversizedFrameEndsTheStream) {
  SoundStream s;
  ASSERT_TRUE(kt::OpenStream(s, OpusWebm(true, 70000)));
  EXPECT_EQ(Long(kt::ReadToEnd(s, 4000).size()), 40 * 960 * 4 - 1248);
}

TEST(SoundWebm, OpusSeekLandsOnTheByte) {
  SoundStream whole;
  ASSERT_TRUE(kt::OpenStream(whole, OpusWebm()));
  std::vector<int16_t> straight = kt::Samples(kt::ReadToEnd(whole, 20000));
  Long pos = (100 * 960 + 333) * 4 - 1248;  // in block 100
  struct Case {
    Bool fast;
    Int block;
  } cases[] = {{false, 68}, {true, 96}};
  for (const Case &c : cases) {
    SoundStream s;
    ASSERT_TRUE(kt::OpenStream(s, OpusWebm()));
    if (c.fast) s.fastSeek();
    ASSERT_TRUE(s.seek(pos));
    EXPECT_EQ(Reader(s).block, c.block);
    EXPECT_EQ(Reader(s).offset, Int(pos + 1248 - Long(c.block) * 3840));
    std::vector<int16_t> got = kt::Samples(kt::ReadToEnd(s, 20000, 4800 * 4));
    std::vector<int16_t> want(straight.begin() + pos / 2, straight.begin() + pos / 2 + 4800 * 2);
    EXPECT_EQ(kt::BestLag(want, got, 50), 0) << c.fast;
  }
}

TEST(SoundWebm, VorbisSeekLandsOnTheByte) {
  SoundStream whole;
  ASSERT_TRUE(kt::OpenStream(whole, VorbisWebm()));
  EXPECT_EQ(whole.kind(), SOUND_STREAM_WEBM_VORBIS);
  EXPECT_EQ(whole.info().size, 44100 * 3 * 4);
  std::vector<int16_t> straight = kt::Samples(kt::ReadToEnd(whole, 16384));
  // Sample 0 of the stream is sample 0 of the sound.
  std::vector<int32_t> source = kt::Sweep(44100 * 3, 2, 44100);
  EXPECT_EQ(kt::BestLag(std::vector<int16_t>(source.begin(), source.begin() + 20000), straight, 60), 0);
  SoundStream s;
  ASSERT_TRUE(kt::OpenStream(s, VorbisWebm()));
  for (Long frame : {Long(0), Long(1), Long(1000), Long(44100), Long(77777), Long(44100 * 2 + 12345)}) {
    ASSERT_TRUE(s.seek(frame * 4)) << frame;
    std::vector<int16_t> got = kt::Samples(kt::ReadToEnd(s, 5000, 3000 * 4));
    std::vector<int16_t> want(straight.begin() + frame * 2, straight.begin() + frame * 2 + 3000 * 2);
    EXPECT_EQ(kt::BestLag(want, got, 60), 0) << frame;
    EXPECT_EQ(got, want) << frame;
  }
  // Blocks that begin later than the sound's start: a seek before the first fails.
  SoundStream late;
  ASSERT_TRUE(kt::OpenStream(late, VorbisWebm("A_VORBIS", 100000000)));
  EXPECT_FALSE(late.seek(4000));
}

TEST(SoundWebm, DamagedFilesFailOrEndEarly) {
  Bytes file = OpusWebm();
  SoundStream whole;
  ASSERT_TRUE(kt::OpenStream(whole, file));
  Bytes all = kt::ReadToEnd(whole, 4000);
  for (size_t cut : {size_t(20), size_t(200), file.size() / 3, file.size() - 5}) {
    SoundStream s;
    if (!kt::OpenStream(s, Bytes(file.begin(), file.begin() + Long(cut)))) continue;
    Bytes got = kt::ReadToEnd(s, 4000);
    EXPECT_LT(got.size(), all.size()) << cut;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin())) << cut;
  }
  for (size_t at = 0; at < file.size(); at += file.size() / 41) {
    Bytes flipped = file;
    flipped[at] ^= 0x21;
    SoundStream s;
    if (kt::OpenStream(s, flipped)) kt::ReadToEnd(s, 4000, 1 << 22);
  }
}
}  // namespace
}  // namespace Ko
