/*
 * Checks the reader of SND files, which hold either raw PCM or Opus packets with a table of their
 * sizes. The tests build files with SndFile from packets they encode, open them through
 * SoundStream and compare the output with a separate decode or with a straight read of the same
 * file. Reader exposes the packet to be decoded next and the bytes to be dropped, which show where
 * a seek restarts. Damage to the header or table must fail the open, while missing packet data
 * just shortens the sound.
 */
#include "engine/sound/sound_snd.h"

#include <gtest/gtest.h>

#include "engine/sound/opus_packet.h"
#include "support/stream_bytes.h"

namespace Ko {
namespace {
namespace kt = Ko::Test;
using kt::Bytes;

// Valid only while the stream is open on an Opus SND file; for another reader the dynamic_cast
// gives null.
SndOpusFile &Reader(SoundStream &s) {
  return *dynamic_cast<SndOpusFile *>(static_cast<SoundReader *>(s.decoder_));
}

TEST(OpusRate, NearestDecodingRate) {
  struct Case {
    Int in, out;
  } cases[] = {{44100, 48000}, {48000, 48000}, {36000, 48000}, {35999, 24000}, {22050, 24000},
               {16000, 16000}, {14000, 16000}, {11025, 12000}, {10000, 12000}, {9999, 8000}, {0, 8000}};
  // Halfway between two rates the higher one wins: 36000 lies midway between 24000 and 48000 and
  // gives 48000, while 35999 gives 24000. A rate of 0 ends at the lowest, 8000.
  for (const Case &c : cases) EXPECT_EQ(OpusRate(c.in), c.out) << c.in;
}

TEST(SoundSnd, RawPcmIsServedFromTheFile) {
  std::vector<int32_t> tone = kt::Tone(44100, 2, 44100, 300, 0.4, 16);
  Bytes pcm = kt::Pcm(tone, 16);
  SoundStream s;
  ASSERT_TRUE(kt::OpenStream(s, kt::SndFile(0, 2, 44100, 44100, pcm)));
  EXPECT_EQ(s.kind(), SOUND_STREAM_RAW);
  EXPECT_EQ(s.info().size, 176400);
  EXPECT_EQ(s.info().block, 4);
  EXPECT_FLOAT_EQ(s.length(), 1.f);
  ASSERT_TRUE(s.seek(4000));
  Bytes b = kt::ReadToEnd(s, 1000, 400);
  EXPECT_EQ(b, Bytes(pcm.begin() + 4000, pcm.begin() + 4400));
}

TEST(SoundSnd, OpusPacketsReadAsTheirDecodeLessThePreSkip) {
  std::vector<int32_t> tone = kt::Sweep(1920, 2, 48000);
  std::vector<Bytes> packets = kt::EncodeOpusPackets(tone, 2);
  ASSERT_EQ(packets.size(), 2u);
  std::vector<int16_t> decoded = kt::DecodeOpusPackets(packets, 2);
  ASSERT_EQ(decoded.size(), 1920u * 2);
  // Offsets count single samples, so both are doubled for stereo: the 312 sample frames of
  // pre-skip are left out and the 1000 that the header promises are kept. The rest of the second
  // packet must not be heard.
  Bytes expected = kt::AsBytes(decoded, 312 * 2, 1000 * 2);
  SoundStream s;
  ASSERT_TRUE(kt::OpenStream(s, kt::SndFile(2, 2, 48000, 1000, {}, packets, 312)));
  EXPECT_EQ(s.kind(), SOUND_STREAM_SND_OPUS);
  EXPECT_EQ(Reader(s).sizes.count(), 2);  // (1000 + 312 + 959) / 960
  EXPECT_EQ(s.info().size, 4000);
  // Small reads go through the buffer, a large one straight into the caller's memory.
  for (Int chunk : {3000, 4000, 7}) {
    // The rewind has to bring the pre-skip back: packet 0 comes next and 312 * 4 = 1248 bytes of
    // its output are dropped.
    ASSERT_TRUE(s.seek(0));
    EXPECT_EQ(Reader(s).nextPacket, 0);
    EXPECT_EQ(Reader(s).offset, 312 * 4);
    EXPECT_EQ(kt::ReadToEnd(s, chunk), expected) << chunk;
  }
}

TEST(SoundSnd, SeekRestartsPreRollPacketsBeforeTheTarget) {
  std::vector<int32_t> tone = kt::Sweep(960 * 60, 2, 48000);
  std::vector<Bytes> packets = kt::EncodeOpusPackets(tone, 2);
  Long frames = 960 * 60 - 120;
  Bytes file = kt::SndFile(2, 2, 48000, ULong(frames), {}, packets, 120);
  SoundStream whole;
  ASSERT_TRUE(kt::OpenStream(whole, file));
  std::vector<int16_t> straight = kt::Samples(kt::ReadToEnd(whole, 9000));
  ASSERT_EQ(Long(straight.size()), frames * 2);
  Long pos = (40 * 960 + 500 - 120) * 4;  // in packet 40
  struct Case {
    Bool fast;
    Int first;
  } cases[] = {{false, 8}, {true, 36}};
  for (const Case &c : cases) {
    SoundStream s;
    ASSERT_TRUE(kt::OpenStream(s, file));
    if (c.fast) s.fastSeek();
    ASSERT_TRUE(s.seek(pos));
    // With the pre-skip added, the target is 500 sample frames into packet 40. A normal seek
    // restarts 32 packets before it, at 8, and a fast one 4 before it, at 36. The bytes to drop
    // are then (32 * 960 + 500) * 4 = 124880 or (4 * 960 + 500) * 4 = 17360.
    EXPECT_EQ(Reader(s).nextPacket, c.first);
    EXPECT_EQ(Reader(s).offset, Int(pos + 120 * 4 - Long(c.first) * 3840));
    std::vector<int16_t> got = kt::Samples(kt::ReadToEnd(s, 5000, 4800 * 4));
    std::vector<int16_t> want(straight.begin() + pos / 2, straight.begin() + pos / 2 + 4800 * 2);
    // The restarted decoder has another history than the straight one, so the samples are checked
    // for lining up and not for being equal.
    EXPECT_EQ(kt::BestLag(want, got, 40), 0);
  }
  SoundStream s;
  ASSERT_TRUE(kt::OpenStream(s, file));
  // Seeking past the end succeeds here; the end shows at the read, which returns 0.
  EXPECT_TRUE(s.seek(Long(70) * 3840));  // past the last packet
  Byte b[16];
  EXPECT_EQ(s.read(b, 16), 0);
}

TEST(SoundSnd, DamagedHeadersFailTheOpen) {
  std::vector<Bytes> packets = kt::EncodeOpusPackets(kt::Sweep(1920, 1, 48000), 1);
  Bytes good = kt::SndFile(2, 1, 48000, 1000, {}, packets, 312);
  Bytes cutTable(good.begin(), good.begin() + 16);
  struct Case {
    const char *what;
    Bytes file;
  } cases[] = {
      {"version 1", kt::SndFile(2, 1, 48000, 1000, {}, packets, 312, 1)},
      {"codec 1", kt::SndFile(1, 1, 48000, 1000, {}, packets, 312)},
      {"codec 3", kt::SndFile(3, 1, 48000, 1000, {}, packets, 312)},
      {"3 channels", kt::SndFile(2, 3, 48000, 1000, {}, packets, 312)},
      {"0 channels", kt::SndFile(2, 0, 48000, 1000, {}, packets, 312)},
      {"header cut", Bytes(good.begin(), good.begin() + 9)},
      {"table cut", cutTable},
      // 2^60 frames would need a size table of petabytes: refused before it is made.
      {"2^60 frames", kt::SndFile(2, 1, 48000, 1ull << 60, {}, packets, 312)},
      {"more packets than bytes", kt::SndFile(2, 1, 48000, 960 * 5000, {}, packets, 0)},
      {"raw length out of range", kt::SndFile(0, 2, 48000, ~0ull, Bytes(64, 1))},
  };
  for (const Case &c : cases) {
    SoundStream s;
    EXPECT_FALSE(kt::OpenStream(s, c.file)) << c.what;
    EXPECT_EQ(s.kind(), SOUND_STREAM_NONE) << c.what;
  }
  // The undamaged file must open, which ties the failures above to the one thing changed in each
  // row.
  SoundStream s;
  EXPECT_TRUE(kt::OpenStream(s, good));
}

TEST(SoundSnd, CutPacketsEndTheSoundEarlyWithEarlierSamplesIntact) {
  std::vector<Bytes> packets = kt::EncodeOpusPackets(kt::Sweep(960 * 10, 2, 48000), 2);
  Bytes file = kt::SndFile(2, 2, 48000, 960 * 10 - 312, {}, packets, 312);
  SoundStream whole;
  ASSERT_TRUE(kt::OpenStream(whole, file));
  Bytes all = kt::ReadToEnd(whole, 4000);
  ASSERT_EQ(Long(all.size()), whole.info().size);
  // The packets are the last thing in the file, so taking their sizes off its length gives the
  // place where they start.
  Long packetsAt = Long(file.size());
  for (const Bytes &p : packets) packetsAt -= Long(p.size());
  // The cuts fall one byte into the first packet, three bytes into the third and one byte before
  // the end. The size table stays whole in each case, so the file opens, and what is read must be
  // a true beginning of the full output.
  for (Long cut : {packetsAt + 1, packetsAt + Long(packets[0].size() + packets[1].size()) + 3, Long(file.size()) - 1}) {
    SoundStream s;
    ASSERT_TRUE(kt::OpenStream(s, Bytes(file.begin(), file.begin() + cut))) << cut;
    Bytes got = kt::ReadToEnd(s, 4000);
    EXPECT_LT(got.size(), all.size()) << cut;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin())) << cut;
  }
}
}  // namespace
}  // namespace Ko
