/*
 * Checks the MP3 reader behind SoundStream against mpg123's own decode of the same bytes. Mp3
 * makes a file with an exact number of frames, LibDecode gives its samples untrimmed, and the
 * tests drop the first 529 sample frames, the decoder delay, before they compare. Reader looks
 * into the open stream for the frame to be decoded next and the bytes to be thrown away after a
 * seek. The later tests put tags, other layers, a WAV wrapper and damage around or into such
 * files.
 */
#include "engine/sound/sound_mp3.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include "support/stream_bytes.h"

namespace Ko {
namespace {
namespace kt = Ko::Test;
using kt::Bytes;

// Call this only on a stream opened as MP3: the dynamic_cast gives null for another kind of
// reader.
Mp3File &Reader(SoundStream &s) { return *dynamic_cast<Mp3File *>(static_cast<SoundReader *>(s.decoder_)); }

// The first `frames` frames of a 192 kbit/s encoding: at that rate a frame's bit reservoir always
// lies within the frame before it.
Bytes Mp3(int frames, int channels = 2, int rate = 44100) {
  // Encodes four frames more than asked for and cuts where the first unwanted one starts: Mp3(39)
  // encodes 43 * 1152 sample frames and ends at starts[39]. The spare frames make sure that this
  // start exists.
  Bytes all = kt::EncodeMp3(kt::Sweep(1152 * (frames + 4), channels, rate), channels, rate, 192);
  std::vector<size_t> starts = kt::Mp3FrameStarts(all);
  EXPECT_GT(starts.size(), size_t(frames));
  return Bytes(all.begin(), all.begin() + Long(starts[size_t(frames)]));
}

// The library's own decode of the whole file, every frame's samples.
std::vector<int16_t> LibDecode(const Bytes &file) {
  mpg123_init();
  mpg123_handle *m = mpg123_new(nullptr, nullptr);
  // The info frame is to be decoded as audio, and gapless trimming is switched off below, so the
  // output keeps the samples of each frame, the decoder delay included.
  mpg123_param(m, MPG123_ADD_FLAGS, MPG123_NO_READAHEAD | MPG123_QUIET | MPG123_IGNORE_INFOFRAME, 0);
  mpg123_param(m, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
  mpg123_format_none(m);
  mpg123_format2(m, 0, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  mpg123_open_feed(m);
  mpg123_feed(m, file.data(), file.size());
  std::vector<int16_t> out;
  for (;;) {
    off_t num;
    unsigned char *audio;
    size_t bytes;
    int r = mpg123_decode_frame(m, &num, &audio, &bytes);
    // A format notice comes without samples and the next call goes on. Once the fed bytes are used
    // up, the library asks for more, which is not MPG123_OK and ends the loop.
    if (r == MPG123_NEW_FORMAT) continue;
    if (r != MPG123_OK) break;
    const int16_t *p = reinterpret_cast<const int16_t *>(audio);
    out.insert(out.end(), p, p + bytes / 2);
  }
  mpg123_delete(m);
  return out;
}

Bytes Id3(int total) {
  // The size field leaves out the 10-byte header and holds 7 bits per byte. For a total of 4000, n
  // is 3990 = 31 * 128 + 22, stored as 0, 0, 31, 22. Just the header is returned; the caller grows
  // it to the full length with zeros.
  int n = total - 10;
  return Bytes{'I', 'D', '3', 4, 0, 0, uint8_t(n >> 21 & 0x7F), uint8_t(n >> 14 & 0x7F), uint8_t(n >> 7 & 0x7F),
               uint8_t(n & 0x7F)};
}

// Frames of a header and a zero body: MPEG-1 at 44100 Hz, stereo.
Bytes SilentFrames(Byte layerBits, Byte bitRate, int length, int count) {
  Bytes out;
  for (int i = 0; i < count; ++i) {
    // The base 0xF9 is the rest of the sync, MPEG-1 and no checksum; the layer bits go in above
    // the lowest bit. The length must fit the bit rate, or the next header isn't where a parser
    // looks: layer II at 160 kbit/s gives 144 * 160000 / 44100 = 522 bytes.
    Bytes f(size_t(length), 0);
    f[0] = 0xFF, f[1] = Byte(0xF9 | layerBits << 1), f[2] = Byte(bitRate << 4), f[3] = 0;
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

TEST(SoundMp3, ReadsEveryFrameLessTheDecoderDelay) {
  Bytes file = Mp3(39);
  std::vector<int16_t> lib = LibDecode(file);
  ASSERT_EQ(lib.size(), size_t(39 * 1152 * 2));
  SoundStream s;
  ASSERT_TRUE(kt::OpenStream(s, file));
  EXPECT_EQ(s.kind(), SOUND_STREAM_MP3);
  EXPECT_EQ(s.info().size, 4 * (39 * 1152 - 529));
  EXPECT_EQ(s.info().frequency, 44100);
  EXPECT_EQ(s.info().channels, 2);
  EXPECT_EQ(s.info().block, 4);
  EXPECT_EQ(s.info().bitRate, 192000u);
  Bytes expected = kt::AsBytes(lib, 529 * 2);
  // Whole frames go straight to the caller, smaller reads through the frame buffer.
  for (Int chunk : {4608, 9216 + 4, 1000, 3}) {
    // Seeking to 0 sets up the delay again: decoding starts at frame 0 and the first 529 * 4 =
    // 2116 bytes are dropped. Without that, the second chunk size would compare against shifted
    // samples.
    ASSERT_TRUE(s.seek(0));
    EXPECT_EQ(Reader(s).nextFrame, 0u);
    EXPECT_EQ(Reader(s).offset, 529 * 4);
    EXPECT_EQ(kt::ReadToEnd(s, chunk), expected) << chunk;
  }
}

TEST(SoundMp3, SeekRestartsTwoFramesBeforeTheTarget) {
  Bytes file = Mp3(39);
  std::vector<int16_t> lib = LibDecode(file);
  Bytes straight = kt::AsBytes(lib, 529 * 2);
  SoundStream s;
  ASSERT_TRUE(kt::OpenStream(s, file));
  ASSERT_TRUE(s.seek(40000));
  // Byte 40000 is sample frame 10000, or 10529 with the delay, which lies in frame 9. Decoding
  // restarts two frames earlier, at 7, so (10529 - 7 * 1152) * 4 = 9860 bytes are dropped.
  EXPECT_EQ(Reader(s).nextFrame, 7u);
  EXPECT_EQ(Reader(s).offset, 9860);
  EXPECT_EQ(kt::ReadToEnd(s, 5000, 20000), Bytes(straight.begin() + 40000, straight.begin() + 60000));
  for (Long pos : {Long(4), Long(1152 * 4 * 3), Long(150000), s.info().size - 4}) {
    ASSERT_TRUE(s.seek(pos)) << pos;
    Long n = std::min<Long>(8000, s.info().size - pos);
    EXPECT_EQ(kt::ReadToEnd(s, 4608, n), Bytes(straight.begin() + pos, straight.begin() + pos + n)) << pos;
  }
  ASSERT_TRUE(s.seek(0));
  EXPECT_FALSE(s.seek(s.info().size));  // one past the last sample frame
  EXPECT_FALSE(s.seek(-4));
}

TEST(SoundMp3, TagsLayersAndFormatChanges) {
  Bytes plain = Mp3(12);
  Long size = 4 * (12 * 1152 - 529);
  Bytes tagged = Id3(4000), bigTag = Id3(100000);
  tagged.resize(4000, 0);
  tagged.insert(tagged.end(), plain.begin(), plain.end());
  bigTag.resize(100000, 0);
  bigTag.insert(bigTag.end(), plain.begin(), plain.end());
  Bytes switched = plain, other = Mp3(6, 2, 48000);
  switched.insert(switched.end(), other.begin(), other.end());
  // MPEG-2 frames hold 576 samples, and a mono sample takes 2 bytes, hence the other size formula
  // in its row.
  Bytes mpeg2 = Mp3(20, 1, 22050);
  struct Case {
    const char *what;
    Bytes file;
    Bool opens;
    Long size;
    Bool reads;
  } cases[] = {
      {"a 4000-byte tag", tagged, true, size, true},
      {"a 100000-byte tag", bigTag, false, 0, false},
      {"44100 then 48000 Hz", switched, false, 0, false},
      {"MPEG-2 mono", mpeg2, true, 2 * (20 * 576 - 529), true},
      {"layer I", SilentFrames(3, 9, 312, 20), false, 0, false},
      {"layer II", SilentFrames(2, 9, 522, 20), true, 4 * (20 * 1152 - 529), false},
      {"no frame", Bytes(5000, 0x55), false, 0, false},
  };
  for (const Case &c : cases) {
    SoundStream s;
    ASSERT_EQ(kt::OpenStream(s, c.file), c.opens) << c.what;
    if (!c.opens) continue;
    EXPECT_EQ(s.info().size, c.size) << c.what;
    Bytes got = kt::ReadToEnd(s, 4608);
    // Layer II is the odd row: it opens and reports a size, but its reads give nothing.
    EXPECT_EQ(got.empty(), !c.reads) << c.what;
  }
  SoundStream a, b;
  ASSERT_TRUE(kt::OpenStream(a, plain));
  ASSERT_TRUE(kt::OpenStream(b, tagged));
  EXPECT_EQ(Reader(b).offsets[0], 4000);
  EXPECT_EQ(kt::ReadToEnd(a, 4608), kt::ReadToEnd(b, 4608));
}

TEST(SoundMp3, WavFormat85OpensTheMp3AndReadsOnAfterRelink) {
  Bytes mp3 = Mp3(20);
  // The 0xFF bytes after the data chunk start like a frame sync. A scan that ran past the chunk
  // would meet them, so the size must equal that of the bare MP3.
  Bytes wav = kt::WavWriter().fmt(85, 2, 44100, 0).data(mp3).chunk("LIST", Bytes(3000, 0xFF)).bytes();
  SoundStream plain;
  ASSERT_TRUE(kt::OpenStream(plain, mp3));
  Bytes all = kt::ReadToEnd(plain, 4608);
  SoundStream s;
  ASSERT_TRUE(kt::OpenStream(s, wav));
  EXPECT_EQ(s.kind(), SOUND_STREAM_MP3);
  EXPECT_EQ(s.info().size, plain.info().size);
  Bytes first = kt::ReadToEnd(s, 3000, 30000);
  // The sound layer's move: the stream changes places, its File with it.
  SoundStream moved;
  moved.swap(s);
  // Both streams are relinked because the swap exchanged their places. The old one is deleted
  // before the rest is read, so a reader still tied to the old File would be found out.
  moved.relink();
  s.relink();
  s.del();
  Bytes rest = kt::ReadToEnd(moved, 4608);
  first.insert(first.end(), rest.begin(), rest.end());
  EXPECT_EQ(first.size(), all.size());
  EXPECT_EQ(first, all);
}

TEST(SoundMp3, DamagedFilesEndEarlyWithEarlierFramesIntact) {
  Bytes file = Mp3(30);
  std::vector<size_t> starts = kt::Mp3FrameStarts(file);
  SoundStream whole;
  ASSERT_TRUE(kt::OpenStream(whole, file));
  Bytes all = kt::ReadToEnd(whole, 4608);
  // Compares the frames before the damage, or as much of them as was read: for 10 frames that is
  // (10 * 1152 - 529) * 4 = 43964 bytes.
  auto intact = [&](const Bytes &got, Long frames) {
    Long n = std::min<Long>((frames * 1152 - 529) * 4, Long(got.size()));
    return std::equal(got.begin(), got.begin() + n, all.begin());
  };
  for (size_t frame : {size_t(0), size_t(10), size_t(29)}) {
    Bytes cut(file.begin(), file.begin() + Long(starts[frame] + 200));
    SoundStream s;
    if (!kt::OpenStream(s, cut)) {
      EXPECT_EQ(frame, 0u);
      continue;
    }
    Bytes got = kt::ReadToEnd(s, 4608);
    EXPECT_LT(got.size(), all.size()) << frame;
    EXPECT_TRUE(intact(got, Long(frame))) << frame;
  }
  for (size_t at : {size_t(2), size_t(40), size_t(300)}) {
    Bytes flipped = file;
    // Offset 2 hits the frame's header, 40 and 300 its later bytes. A frame borrows bits only from
    // frames before it, so the 15 frames ahead of the damage must decode as before. Refusing the
    // file is accepted too.
    flipped[starts[15] + at] ^= 0x5A;
    SoundStream s;
    if (!kt::OpenStream(s, flipped)) continue;
    Bytes got = kt::ReadToEnd(s, 4608);
    EXPECT_TRUE(intact(got, 15)) << at;
  }
}
}  // namespace
}  // namespace Ko
