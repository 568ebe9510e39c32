#include "engine/sound/sound_webm.h"

#include <gtest/gtest.h>

#include "sound_test_util.h"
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
// of that many bytes in place of packet 40; `preSkip` replaces the encoder's.
Bytes OpusWebm(Bool video = true, size_t big = 0, int preSkip = -1) {
  const OpusClip &c = Opus();
  WebmMuxer m;
  if (video) m.video(1, "V_VP9", 64, 48);
  m.audio(2, "A_OPUS", 48000, 2, kt::OpusHead(2, preSkip < 0 ? c.lookahead : preSkip));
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
  // The encoder's pre-skip, and one of more frames than 16 bits of bytes hold.
  for (int preSkip : {312, 20000}) {
    SCOPED_TRACE(preSkip);
    Bytes expected = kt::AsBytes(lib, size_t(preSkip) * 2);
    SoundStream s;
    ASSERT_TRUE(kt::OpenStream(s, OpusWebm(true, 0, preSkip)));
    EXPECT_EQ(s.kind(), SOUND_STREAM_WEBM_OPUS);
    EXPECT_EQ(s.info().block, 4);
    EXPECT_EQ(s.info().frequency, 48000);
    EXPECT_EQ(s.info().size, Long(c.packets.size()) * 960 * 4 - preSkip * 4);
    for (Int chunk : {11520 * 2, 3000}) {
      ASSERT_TRUE(s.seek(0));
      EXPECT_EQ(kt::ReadToEnd(s, chunk), expected) << chunk;
    }
  }
}

TEST(SoundWebm, FirstPlayableAudioTrackIsTaken) {
  const kt::VorbisPackets &v = Vorbis().p;
  Bytes vorbisHeaders = kt::XiphLace(v.headers[0], v.headers[1], v.headers[2]);
  // A second of duration over one Opus packet, or over a hundred Vorbis packets (above two seconds).
  auto clip = [&](std::vector<WebmMuxer::Track> tracks, Bool duration = true) {
    WebmMuxer m;
    m.tracks = tracks;
    if (duration) m.durationNs = 1e9;
    for (const auto &t : tracks) {
      if (t.type != 2) continue;
      if (t.codec == "A_OPUS" || t.codec == "A_AAC") m.block(t.number, 0, Opus().packets[0]);
      else m.laced(t.number, 0, std::vector<Bytes>(v.audio.begin(), v.audio.begin() + 100));
    }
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
      // Opus lasts as long as its packets; Vorbis as long as the segment says.
      {"6-channel Vorbis, then stereo Opus", clip({surround, opus}), SOUND_STREAM_WEBM_OPUS, 3840},
      {"AAC alone", clip({aac}), SOUND_STREAM_NONE, 0},
      {"6-channel Vorbis, then stereo AAC", clip({surround, aac}), SOUND_STREAM_NONE, 0},
      {"video only", clip({vp9}), SOUND_STREAM_NONE, 0},
      {"a_vorbis", clip({vp9, lowerVorbis}), SOUND_STREAM_WEBM_VORBIS, 176400},
      {"no duration", clip({opus}, false), SOUND_STREAM_WEBM_OPUS, 3840},
      {"Vorbis without duration", clip({lowerVorbis}, false), SOUND_STREAM_WEBM_VORBIS, 4 * v.start[100]},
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

TEST(SoundWebm, OpusSeekRestartsItsPreRollEarlyAndLandsOnTheByte) {
  const OpusClip &c = Opus();
  Long pos = (100 * 960 + 333) * 4 - 1248;  // in block 100
  for (Bool fast : {false, true}) {
    SCOPED_TRACE(fast);
    SoundStream s;
    ASSERT_TRUE(kt::OpenStream(s, OpusWebm()));
    if (fast) s.fastSeek();
    ASSERT_TRUE(s.seek(pos));
    Int first = fast ? 96 : 68;
    EXPECT_EQ(Reader(s).block, first);
    // A fresh decoder started on the same block, its output from the target on.
    std::vector<int16_t> lib = kt::DecodeOpusPackets(std::vector<Bytes>(c.packets.begin() + first, c.packets.end()), 2);
    size_t from = size_t(100 * 960 + 333 - first * 960) * 2;
    EXPECT_EQ(kt::ReadToEnd(s, 20000, 4800 * 4), kt::AsBytes(lib, from, 4800 * 2));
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
  // The places come from the packets, not from the block times: blocks that all begin late
  // read and seek as the same packets on time.
  SoundStream late;
  ASSERT_TRUE(kt::OpenStream(late, VorbisWebm("A_VORBIS", 100000000)));
  ASSERT_TRUE(late.seek(4000));
  EXPECT_EQ(kt::Samples(kt::ReadToEnd(late, 5000, 3000 * 4)),
            std::vector<int16_t>(straight.begin() + 2000, straight.begin() + 2000 + 3000 * 2));
}

// Files as muxers write them: block times in milliseconds, several packets in a block, a codec
// delay, and for Opus the last block's padding to drop.
TEST(SoundWebm, MuxedVorbisReadsAsTheSamePacketsInOgg) {
  std::vector<int32_t> source = kt::Sweep(44100 * 3, 2, 44100);
  SoundStream webm, ogg;
  ASSERT_TRUE(kt::OpenStream(webm, kt::MuxedVorbisWebm(Vorbis().p, 4, 3e9)));
  ASSERT_TRUE(kt::OpenStream(ogg, kt::EncodeVorbis(source, 2, 44100)));
  EXPECT_EQ(webm.info().size, ogg.info().size);
  // The Ogg reader rounds where this one truncates: the samples agree within one step.
  std::vector<int16_t> a = kt::Samples(kt::ReadToEnd(webm, 10000)), b = kt::Samples(kt::ReadToEnd(ogg, 10000));
  ASSERT_EQ(a.size(), b.size());
  Int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(Int(a[i]) - Int(b[i])));
  EXPECT_LE(worst, 1);
}

TEST(SoundWebm, MuxedOpusEndsWhereItsPaddingBegins) {
  // Packets of 20 ms, and of 120 ms, the longest there are.
  for (int frame : {960, 5760}) {
    SCOPED_TRACE(frame);
    const int frames = 48000 * 3 + 777;
    int preSkip = 0;
    std::vector<Bytes> packets =
        kt::EncodeOpusPackets(kt::Sweep(frames, 2, 48000), 2, &preSkip, 96000, true, frame);
    int64_t padding = int64_t(packets.size()) * frame - frames - preSkip;
    ASSERT_GT(padding, 0);
    std::vector<int16_t> lib = kt::DecodeOpusPackets(packets, 2);
    ASSERT_EQ(lib.size(), packets.size() * size_t(frame) * 2);
    SoundStream s;
    ASSERT_TRUE(kt::OpenStream(s, kt::MuxedOpusWebm(packets, 2, preSkip, padding, frame)));
    EXPECT_EQ(s.info().size, Long(frames) * 4);
    EXPECT_EQ(kt::ReadToEnd(s, 6000), kt::AsBytes(lib, size_t(preSkip) * 2, size_t(frames) * 2));
    // The last frames, reached by a seek, end there too.
    ASSERT_TRUE(s.seek(Long(frames - 1000) * 4));
    EXPECT_EQ(kt::ReadToEnd(s, 6000).size(), 4000u);
  }
}

// A looping sound wraps by a seek to its start, which a muxed WebM Vorbis file must take, and so
// must the rewind of a stop.
using SoundWebmLoopTest = kt::SoundTest;
TEST_F(SoundWebmLoopTest, LoopingVorbisPlaysOnThroughItsWraps) {
  start();
  kt::VorbisPackets p = kt::EncodeVorbisPackets(kt::Sweep(22050, 2, 44100), 2, 44100);
  String name = file("loop.webm", kt::MuxedVorbisWebm(p, 4, 0.5e9));
  SoundStream alone;
  ASSERT_TRUE(alone.open(name));
  Bytes once = kt::ReadToEnd(alone, 7000);
  ASSERT_EQ(once.size(), 22050u * 4);
  Sound s;
  s.create(name, true).play();
  pass(0, false);
  const SoundRecord &r = *s.record();
  ASSERT_TRUE(r.voice.created());
  // Both halves go out first, then one half for each half played.
  const Int half = Int(r.voice.bufferSize / 2);
  Bytes heard(r.voice.buffer.data(), r.voice.buffer.data() + 2 * half);
  while (heard.size() < 3 * once.size() + 2 * size_t(half)) {
    passFrames(ULong(half / 4), 44100);
    ASSERT_TRUE(s.playing()) << heard.size();
    const Byte *h = r.voice.buffer.data() + r.lastHalf * half;
    heard.insert(heard.end(), h, h + half);
  }
  auto follows = [&](const Bytes &got) {
    size_t wrong = 0;
    for (size_t i = 0; i < got.size(); ++i) wrong += got[i] != once[i % once.size()];
    return wrong;
  };
  EXPECT_EQ(follows(heard), 0u);
  // Halves submitted after a stop and a play start the sound again.
  s.stop();
  s.play();
  heard.clear();
  for (Int k = 0; k < 8; ++k) {
    passFrames(ULong(half / 4), 44100);
    ASSERT_TRUE(s.playing()) << k;
    const Byte *h = r.voice.buffer.data() + r.lastHalf * half;
    heard.insert(heard.end(), h, h + half);
  }
  EXPECT_EQ(follows(heard), 0u);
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
