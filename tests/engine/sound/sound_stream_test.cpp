/*
 * Checks SoundStream as the common front of the WAV, MP3, FLAC and Ogg readers: which reader a
 * file's bytes select, what format it reports, and how reads and seeks behave. OpenBytes opens a
 * stream over bytes in memory, and ReadAll drains it in pieces of a chosen size, so one file can
 * be read in several ways and compared. The MP3 reader is reached through the global hook
 * SoundOpenMp3; the dispatch test replaces it with a probe and puts the real one back at its end.
 * A failed open must leave the stream with the kind SOUND_STREAM_NONE.
 */
#include "engine/sound/sound_stream.h"

#include <gtest/gtest.h>

#include <ogg/ogg.h>

#include <cstring>
#include <list>
#include <vector>

#include "support/sound_encode.h"

namespace Ko {
namespace {
namespace kt = Ko::Test;
using kt::Bytes;
using kt::Pcm;
using kt::WavWriter;

// Opens a stream over a copy of the bytes in memory; the copies live as long as the program.
Bool OpenBytes(SoundStream &s, const Bytes &bytes) {
  // A list, because its elements stay where they are as more are added. In a vector, growth could
  // move the earlier copies while streams still read from them.
  static std::list<Bytes> kept;
  const Bytes &copy = kept.emplace_back(bytes);
  File f;
  f.readMem(copy.data(), Int(copy.size()));
  return s.open(f);
}

// Reads everything in reads of `chunk` bytes.
Bytes ReadAll(SoundStream &s, Int chunk) {
  Bytes out;
  std::vector<Byte> buf(size_t(chunk) + 0);
  for (;;) {
    Long left = s.info().size - s.position();
    if (left <= 0) break;
    // Never asks for more than the reported size leaves. A read may return less than asked for, so
    // just the bytes it gave are appended, and 0 or an error ends the loop.
    Int got = s.read(buf.data(), Int(left < chunk ? left : chunk));
    if (got <= 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + got);
  }
  return out;
}

// Builds the 16-byte body of a fmt chunk, with the byte rate and block size worked out from the
// rest: 1 channel, 8000 Hz and 16 bits give 16000 and 2. The odd-chunk case adds one byte to make
// it 17 long.
Bytes Fmt(int format, int channels, int rate, int bits) {
  Bytes f;
  kt::PutLE(f, format, 2);
  kt::PutLE(f, channels, 2);
  kt::PutLE(f, rate, 4);
  kt::PutLE(f, rate * channels * bits / 8, 4);
  kt::PutLE(f, channels * bits / 8, 2);
  kt::PutLE(f, bits, 2);
  return f;
}

TEST(SoundStreamWav, ChunkLayoutsAndFormats) {
  const Bytes pcm = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    const char *what;
    Bytes file;
    Bool opens;
    Byte bytesPerSample;
  } cases[] = {
      {"LIST before fmt", WavWriter().chunk("LIST", Bytes(10, 'x')).fmt(1, 2, 22050, 16).data(pcm).bytes(), true, 2},
      // The odd chunk's pad byte must be skipped, else "data" is looked for one byte early.
      {"odd chunk before data", WavWriter().fmt(1, 1, 8000, 8).chunk("junk", Bytes(3, 'j')).data(pcm).bytes(), true, 1},
      {"odd fmt chunk", WavWriter().chunk("fmt ", [] { Bytes f = Fmt(1, 1, 8000, 16); f.push_back(9); return f; }())
                            .data(pcm).bytes(), true, 2},
      {"24 bits", WavWriter().fmt(1, 1, 8000, 24).data(Bytes(9, 1)).bytes(), true, 3},
      {"32 bits", WavWriter().fmt(1, 1, 8000, 32).data(pcm).bytes(), true, 4},
      {"3 channels", WavWriter().fmt(1, 3, 8000, 16).data(pcm).bytes(), false, 0},
      {"12 bits", WavWriter().fmt(1, 1, 8000, 12).data(pcm).bytes(), false, 0},
      {"float format", WavWriter().fmt(3, 1, 8000, 32).data(pcm).bytes(), false, 0},
      {"data before fmt", WavWriter().data(pcm).fmt(1, 1, 8000, 16).bytes(), false, 0},
      {"no data", WavWriter().fmt(1, 1, 8000, 16).bytes(), false, 0},
      {"not WAVE", [] { Bytes b = WavWriter().fmt(1, 1, 8000, 16).data(Bytes(4, 0)).bytes(); b[8] = 'X'; return b; }(),
       false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SoundStream s;
    ASSERT_EQ(OpenBytes(s, c.file), c.opens);
    // A refused file must leave nothing of its format behind, even if its fmt chunk was good, as
    // in the "no data" case.
    if (!c.opens) {
      EXPECT_EQ(s.kind(), SOUND_STREAM_NONE);
      EXPECT_EQ(s.info().frequency, 0);
      continue;
    }
    EXPECT_EQ(s.kind(), SOUND_STREAM_RAW);
    EXPECT_EQ(s.info().bytesPerSample, c.bytesPerSample);
    EXPECT_EQ(s.info().block, c.bytesPerSample * s.info().channels);
    // Reads of 3 bytes don't divide the 8 bytes of data, so sample frames are split between reads.
    Bytes all = ReadAll(s, 3);
    EXPECT_EQ(Long(all.size()), s.info().size);
    // The 24-bit case has 9 bytes of its own instead of pcm, so there just the size is checked.
    if (all.size() == pcm.size()) {
      EXPECT_EQ(all, pcm);
    }
  }
}

TEST(SoundStreamWav, SeeksWithinTheDataAndRefusesNegative) {
  Bytes pcm = Pcm(kt::Tone(100, 2, 8000, 100, 0.5, 16), 16);
  SoundStream s;
  ASSERT_TRUE(OpenBytes(s, WavWriter().chunk("LIST", Bytes(5, 0)).fmt(1, 2, 8000, 16).data(pcm).bytes()));
  EXPECT_FLOAT_EQ(s.length(), 100.f / 8000);
  ASSERT_TRUE(s.seek(40));
  Byte b[4];
  ASSERT_EQ(s.read(b, 4), 4);
  EXPECT_EQ(Bytes(b, b + 4), Bytes(pcm.begin() + 40, pcm.begin() + 44));
  EXPECT_FALSE(s.seek(-4));
  // The refused seek leaves the position where the last read ended, at 40 + 4.
  EXPECT_EQ(s.position(), 44);
}

// The MP3 reader stands behind a hook; here a probe that records its calls.
struct Mp3Probe {
  static inline Int calls = 0;
  static inline Long data_size = 0;
  static inline Long file_pos = 0;
  // Notes the data size it is given and where the file stands, then refuses, so the open fails
  // although the right reader was chosen.
  static Bool Open(SoundStream &s, Long size) {
    ++calls;
    data_size = size;
    file_pos = s.file_.pos();
    return false;
  }
};

TEST(SoundStreamDispatch, FirstBytesChooseTheMp3Reader) {
  // A size of -1 means that the MP3 data isn't bounded by a chunk; format 85 in a WAV passes the
  // chunk's 7 bytes. The second byte needs its top three bits set to complete the sync: 0xFB and
  // 0xE0 have them, while 0x1F and 0xDB don't.
  SoundOpenMp3 = Mp3Probe::Open;
  struct Case {
    Bytes file;
    Bool reaches;
    Long size;
  } cases[] = {
      {{0xFF, 0xFB, 0x90, 0x00, 0, 0}, true, -1},
      {{'I', 'D', '3', 4, 0, 0}, true, -1},
      {{0xFF, 0xE0, 0, 0}, true, -1},
      {{0xFF, 0x1F, 0x90, 0x00, 0, 0}, false, 0},
      {{0xFF, 0xDB, 0x90, 0x00}, false, 0},
      {{'I', 'D', '4', 0}, false, 0},
      {WavWriter().fmt(85, 2, 44100, 0).data(Bytes(7, 0xAA)).bytes(), true, 7},
  };
  for (const Case &c : cases) {
    Mp3Probe::calls = 0;
    SoundStream s;
    EXPECT_FALSE(OpenBytes(s, c.file));
    EXPECT_EQ(Mp3Probe::calls, c.reaches ? 1 : 0) << Int(c.file[0]) << " " << Int(c.file[1]);
    EXPECT_EQ(s.kind(), SOUND_STREAM_NONE);
    if (c.reaches) {
      EXPECT_EQ(Mp3Probe::data_size, c.size);
    }
    if (c.size > 0) {
      // The 7 data bytes are followed by one pad byte, so the data begins 8 bytes before the end
      // of the file.
      EXPECT_EQ(Mp3Probe::file_pos, Long(c.file.size()) - 8);  // at the data chunk's bytes
    }
  }
  // Without a hook, MP3 bytes must be refused like an unknown format, not lead to a call through
  // null.
  SoundOpenMp3 = nullptr;
  SoundStream s;
  EXPECT_FALSE(OpenBytes(s, {0xFF, 0xFB, 0x90, 0x00}));
  EXPECT_FALSE(s.open(String()));
  EXPECT_FALSE(s.open(u"/nonexistent/sound.wav"));
  SoundOpenMp3 = SoundOpenMp3File;
}

// Sample frame i holds i on the left and -i on the right.
std::vector<int32_t> Ramp(int frames) {
  std::vector<int32_t> s;
  // The value gives the position away: three frames are 0, 0, 1, -1, 2, -2. A seek that lands
  // wrong shows by how many frames it missed.
  for (int i = 0; i < frames; ++i) s.insert(s.end(), {i, -i});
  return s;
}

TEST(SoundStreamFlac, ReadsInAnySizeAcrossFrames) {
  std::vector<int32_t> samples = Ramp(10000);
  SoundStream s;
  ASSERT_TRUE(OpenBytes(s, kt::EncodeFlac(samples, 2, 16, 44100, 1152)));
  EXPECT_EQ(s.kind(), SOUND_STREAM_FLAC);
  EXPECT_EQ(s.info().frequency, 44100);
  EXPECT_EQ(s.info().block, 4);
  EXPECT_EQ(s.info().size, 40000);
  // Reads smaller, larger and not a multiple of a frame all give the same bytes.
  for (Int chunk : {6, 1000, 4608, 9999}) {
    SCOPED_TRACE(chunk);
    // One stream serves all the chunk sizes, so the rewind must also drop what the previous round
    // left decoded. A FLAC frame is 1152 * 4 = 4608 bytes here; 6 ends in the middle of a sample
    // frame, and 9999 spans more than two FLAC frames.
    ASSERT_TRUE(s.seek(0));
    EXPECT_EQ(ReadAll(s, chunk), Pcm(samples, 16));
  }
}

TEST(SoundStreamFlac, SeekIsDoneByTheNextRead) {
  SoundStream s;
  ASSERT_TRUE(OpenBytes(s, kt::EncodeFlac(Ramp(4000), 2, 16, 44100, 1152)));
  Byte b[8];
  ASSERT_EQ(s.read(b, 8), 8);
  EXPECT_FALSE(s.seek(-1000));
  EXPECT_EQ(s.position(), 8);
  ASSERT_TRUE(s.seek(1000));
  // The position tells the target at once, before a read has fetched anything from there.
  EXPECT_EQ(s.position(), 1000);
  ASSERT_GT(s.read(b, 8), 0);
  // Byte 1000 is sample frame 1000 / 4 = 250, which Ramp filled with 250 and -250. The right
  // channel goes through Short to get its sign back from the two bytes.
  EXPECT_EQ(b[0] | b[1] << 8, 250);
  EXPECT_EQ(Short(b[2] | b[3] << 8), -250);
  EXPECT_EQ(b[4] | b[5] << 8, 251);
  // Seeking where the stream stands is free and changes nothing.
  Long at = s.position();
  EXPECT_TRUE(s.seek(at));
  ASSERT_GT(s.read(b, 2), 0);
  EXPECT_EQ(b[0] | b[1] << 8, 252);
}

TEST(SoundStreamFlac, EightBitSamplesComeOutUnsigned) {
  SoundStream s;
  ASSERT_TRUE(OpenBytes(s, kt::EncodeFlac({-128, 127, 0, -1}, 1, 8, 8000)));
  EXPECT_EQ(s.info().bytesPerSample, 1);
  Byte b[4] = {};
  ASSERT_EQ(s.read(b, 4), 4);
  // FLAC stores signed 8-bit samples and the stream gives them out with 128 added: -128 becomes 0,
  // 0 becomes 128 and -1 becomes 127.
  EXPECT_EQ(Bytes(b, b + 4), (Bytes{0, 255, 128, 127}));
}

TEST(SoundStreamOgg, VorbisAndOpusOpenWithTheirFormats) {
  std::vector<int32_t> stereo = kt::Tone(24000, 2, 24000, 500, 0.5, 16);
  SoundStream v;
  ASSERT_TRUE(OpenBytes(v, kt::EncodeVorbis(stereo, 2, 24000)));
  EXPECT_EQ(v.kind(), SOUND_STREAM_VORBIS);
  EXPECT_EQ(v.info().frequency, 24000);
  EXPECT_EQ(v.info().channels, 2);
  EXPECT_EQ(v.info().size, 24000 * 4);
  EXPECT_GT(v.info().bitRate, 0u);
  EXPECT_EQ(Long(ReadAll(v, 4096).size()), v.info().size);

  std::vector<int32_t> six = kt::Tone(24000, 6, 48000, 500, 0.5, 16);
  SoundStream o;
  ASSERT_TRUE(OpenBytes(o, kt::EncodeOpus(six, 6)));
  EXPECT_EQ(o.kind(), SOUND_STREAM_OPUS);
  EXPECT_EQ(o.info().frequency, 48000);
  // Six channels go in and two come out, so the size counts 4 bytes per sample frame, not 12.
  EXPECT_EQ(o.info().channels, 2);
  EXPECT_EQ(o.info().size, 24000 * 4);
  Bytes pcm = ReadAll(o, 3840);
  EXPECT_EQ(Long(pcm.size()), o.info().size);
  // The mix to stereo carries the tone.
  Int peak = 0;
  for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
    // The two bytes are joined low byte first and cast to Short, since without the sign a small
    // negative sample would count as a huge peak.
    Int v16 = Short(pcm[i] | pcm[i + 1] << 8);
    peak = v16 > peak ? v16 : peak;
  }
  EXPECT_GT(peak, 4000);

  SoundStream mono;
  ASSERT_TRUE(OpenBytes(mono, kt::EncodeOpus(kt::Tone(9600, 1, 48000, 500, 0.5, 16), 1)));
  EXPECT_EQ(mono.info().channels, 1);
  // Mono blocks are 2 bytes, so this is sample frame 4800, the middle of the sound.
  ASSERT_TRUE(mono.seek(2 * 4800));
  Byte b[200];
  EXPECT_EQ(mono.read(b, 200), 200);
}

// One flipped bit in a codebook's lengths: the headers pass, the decoder fails to start, and the
// library would start it again at the next seek over codebooks it left half built.
TEST(SoundStreamOgg, VorbisDecoderThatFailedToStartIsNotRestarted) {
  Bytes ogg = kt::EncodeVorbis(kt::Tone(2000, 1, 8000, 440, 0.5, 16), 1, 8000);
  // Pins the byte to be changed: if the encoder's output ever differs, the test stops here instead
  // of damaging some other field. 61 and 57 differ in one bit.
  ASSERT_EQ(ogg[493], 61);
  ogg[493] = 57;
  // The changed byte lies in the second Ogg page, which starts at 58. A page header is 27 bytes
  // plus one per segment, with the segment count in its last fixed byte, and the body is as long
  // as those segment sizes add up to.
  size_t page = 58, header = 27 + ogg[page + 26], body = 0;
  ASSERT_EQ(std::memcmp(&ogg[page], "OggS", 4), 0);
  for (size_t k = 0; k < ogg[page + 26]; ++k) body += ogg[page + 27 + k];
  ogg_page p{&ogg[page], long(header), &ogg[page + header], long(body)};
  // The page carries a checksum. Without a new one the library would drop the page as corrupt, and
  // the damaged codebook would never reach the decoder.
  ogg_page_checksum_set(&p);
  SoundStream s;
  ASSERT_TRUE(OpenBytes(s, ogg));
  Byte b[4096];
  EXPECT_LE(s.read(b, 4096), 0);
  // The seek must be refused as well, and the read after it must still fail, which shows that the
  // decoder wasn't set up again.
  EXPECT_FALSE(s.seek(2000));
  EXPECT_LE(s.read(b, 4096), 0);
}

// A frame of 128 channels is past what a stream's block holds: the stream is refused rather than
// read and seeked with a block of 0.
TEST(SoundStreamOgg, VorbisOfMoreChannelsThanABlockHoldsIsRefused) {
  SoundStream most, more;
  ASSERT_TRUE(OpenBytes(most, kt::EncodeVorbis(kt::Tone(800, 127, 8000, 440, 0.5, 16), 127, 8000)));
  // 127 channels of 2 bytes make 254, which still fits in a byte; 128 make 256, whose low eight
  // bits are 0.
  EXPECT_EQ(most.info().block, 254);
  EXPECT_FALSE(OpenBytes(more, kt::EncodeVorbis(kt::Tone(800, 128, 8000, 440, 0.5, 16), 128, 8000)));
  EXPECT_EQ(more.kind(), SOUND_STREAM_NONE);
}

TEST(SoundStreamOgg, DamagedOggFailsCleanly) {
  Bytes ogg = kt::EncodeVorbis(kt::Tone(4000, 1, 8000, 500, 0.5, 16), 1, 8000);
  // The first page takes 58 bytes, so this leaves the identification header and two bytes of the
  // next page. The file is recognised as Ogg, but the headers that must follow are gone.
  ogg.resize(60);
  SoundStream s;
  EXPECT_FALSE(OpenBytes(s, ogg));
  EXPECT_EQ(s.kind(), SOUND_STREAM_NONE);
}
}  // namespace
}  // namespace Ko
