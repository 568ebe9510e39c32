// Decoding 60 s of stereo, Ogg Vorbis, FLAC and MP3 at 44.1 kHz and SND Opus at 48 kHz, through
// SoundStream::read in the sound thread's half-buffer reads (4586 frames) against each library's
// own decoding loop over the same bytes in memory, the two in turns in every iteration. The
// counters hold the library's time and the ratios: the stream layer's overhead.
#include <benchmark/benchmark.h>

#include <FLAC/stream_decoder.h>
#include <mpg123.h>
#include <opus/opus.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <random>

#include "engine/sound/sound_stream.h"
#include "support/alternate.h"
#include "support/sound_encode.h"

namespace {
using Ko::Test::Bytes;
// A sample frame is two 16-bit channels, 4 bytes, so kHalf is 18344 bytes.
constexpr int kRate = 44100, kSeconds = 60, kHalf = 4586 * 4;

// Interleaved stereo, the right channel at 0.8 of the left. The fixed seed gives every call at one
// rate the same samples. The tones peak at 9000, which leaves the noise ample room inside 16 bits
// without clamping.
std::vector<int32_t> Music(int rate = kRate) {
  std::vector<int32_t> s(size_t(rate) * kSeconds * 2);
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0, 600);
  for (size_t i = 0; i < s.size() / 2; ++i) {
    double t = double(i) / rate;
    double v = 6000 * std::sin(2 * M_PI * 220 * t) + 3000 * std::sin(2 * M_PI * 331 * t + 0.3 * std::sin(t)) +
               noise(rng);
    s[2 * i] = int32_t(v);
    s[2 * i + 1] = int32_t(0.8 * v);
  }
  return s;
}

// Encoded on the first call and kept. Each benchmark calls its getter before timing starts, so the
// calls inside the timed lambdas only fetch the reference.
const Bytes &Vorbis() {
  static Bytes b = Ko::Test::EncodeVorbis(Music(), 2, kRate, 0.4f);
  return b;
}
const Bytes &Flac() {
  static Bytes b = Ko::Test::EncodeFlac(Music(), 2, 16, kRate);
  return b;
}

const Bytes &Mp3() {
  static Bytes b = Ko::Test::EncodeMp3(Music(), 2, kRate, 192);
  return b;
}
// 60 s of Opus packets at 48 kHz and the SND file around them (the encoder's delay as pre-skip).
struct SndOpus {
  std::vector<Bytes> packets;
  Bytes file;
  SndOpus() {
    int lookahead = 0;
    std::vector<int32_t> music = Music(48000);
    // One more 20 ms packet of silence, so that the encoder's delay does not cut off the end of
    // the music.
    music.resize(music.size() + 960 * 2, 0);
    packets = Ko::Test::EncodeOpusPackets(music, 2, &lookahead);
    // Rounded up to the packets that cover delay and music: a lookahead of 312 gives (2880000 +
    // 312 + 959) / 960 = 3001.
    packets.resize((48000ull * kSeconds + uint64_t(lookahead) + 959) / 960);
    file = Ko::Test::SndFile(2, 2, 48000, 48000ull * kSeconds, {}, packets, uint32_t(lookahead));
  }
};
const SndOpus &Snd() {
  static SndOpus s;
  return s;
}

// One whole decode through the stream layer; false when it opens or ends wrongly.
bool Engine(std::vector<uint8_t> &buf, const Bytes &file, Ko::Long expected) {
  Ko::File f;
  f.readMem(file.data(), Ko::Int(file.size()));
  Ko::SoundStream s;
  if (!s.open(f)) return false;
  Ko::Long total = 0;
  // Sizes are in bytes. The last read is cut to what is left: 10584000 bytes take 576 full reads
  // and one of 17856.
  while (total < s.info().size) {
    Ko::Long left = s.info().size - total;
    Ko::Int got = s.read(buf.data(), Ko::Int(left < kHalf ? left : kHalf));
    // An early end or an error leaves the loop instead of spinning; the total then misses the
    // expected size and the run fails.
    if (got <= 0) break;
    total += got;
  }
  benchmark::DoNotOptimize(buf.data());
  return total == expected;
}

// The library's own loop over memory.
struct Mem {
  // Borrowed: the encoded bytes must outlive the decoder reading them.
  const Bytes *b;
  size_t pos = 0;
};

void DecodeVorbis(benchmark::State &state) {
  const Bytes &file = Vorbis();
  // In the order read, seek, close, tell. vorbisfile reads with an item size of 1, so the byte
  // count returned is also the item count. Close has nothing to release.
  ov_callbacks cb{[](void *p, size_t size, size_t n, void *d) {
                    Mem &m = *static_cast<Mem *>(d);
                    size_t k = std::min(size * n, m.b->size() - m.pos);
                    std::memcpy(p, m.b->data() + m.pos, k);
                    m.pos += k;
                    return k;
                  },
                  [](void *d, ogg_int64_t off, int whence) {
                    Mem &m = *static_cast<Mem *>(d);
                    m.pos = size_t(whence == SEEK_CUR ? Ko::Long(m.pos) + off
                                   : whence == SEEK_END ? Ko::Long(m.b->size()) + off
                                                        : off);
                    return 0;
                  },
                  [](void *) { return 0; }, [](void *d) { return long(static_cast<Mem *>(d)->pos); }};
  std::vector<char> buf(kHalf);
  auto library = [&] {
    // A new cursor for each run, so every decode starts at byte 0.
    Mem m{&file};
    OggVorbis_File vf;
    ov_open_callbacks(&m, &vf, nullptr, 0, cb);
    // The ov_read arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. A call may
    // return less than a full buffer, hence the summing.
    int bs = 0;
    long total = 0, got;
    while ((got = ov_read(&vf, buf.data(), kHalf, 0, 2, 1, &bs)) > 0) total += got;
    ov_clear(&vf);
    benchmark::DoNotOptimize(buf.data());
    return total == long(kRate) * kSeconds * 4;
  };
  std::vector<uint8_t> engine_buf(kHalf);
  KoBench::Alternate(
      state, "library_ms", [&] { return Engine(engine_buf, Vorbis(), Ko::Long(kRate) * kSeconds * 4); }, library, "short", "short");
}

void DecodeFlac(benchmark::State &state) {
  const Bytes &file = Flac();
  // The callbacks are plain C function pointers and capture nothing; their state reaches them
  // through the client pointer.
  struct Ctx {
    Mem m;
    std::vector<uint8_t> out;
    long total = 0;
  };
  auto library = [&] {
    // Room for the largest block FLAC allows, 65535 sample frames of 4 bytes.
    Ctx c{{&file}, std::vector<uint8_t>(65536 * 4)};
    FLAC__StreamDecoder *d = FLAC__stream_decoder_new();
    // Checking would add an MD5 hash over all decoded samples to the library's time.
    FLAC__stream_decoder_set_md5_checking(d, false);
    FLAC__stream_decoder_init_stream(
        d,
        [](const FLAC__StreamDecoder *, FLAC__byte b[], size_t *n, void *p) {
          Mem &m = static_cast<Ctx *>(p)->m;
          *n = std::min(*n, m.b->size() - m.pos);
          std::memcpy(b, m.b->data() + m.pos, *n);
          m.pos += *n;
          // Reporting the end at zero bytes is what lets the decoding call below finish.
          return *n ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
        },
        nullptr, nullptr, nullptr, nullptr,
        [](const FLAC__StreamDecoder *, const FLAC__Frame *f, const FLAC__int32 *const ch[], void *p) {
          Ctx &c = *static_cast<Ctx *>(p);
          uint8_t *o = c.out.data();
          // FLAC hands over one array per channel; this interleaves them as little-endian 16-bit,
          // -2 becoming FE FF. Each block overwrites the previous one.
          for (unsigned i = 0; i < f->header.blocksize; ++i)
            for (unsigned k = 0; k < 2; ++k) {
              *o++ = uint8_t(ch[k][i]);
              *o++ = uint8_t(ch[k][i] >> 8);
            }
          c.total += long(f->header.blocksize) * 4;
          return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
        },
        nullptr, [](const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus, void *) {}, &c);
    FLAC__stream_decoder_process_until_end_of_stream(d);
    FLAC__stream_decoder_delete(d);
    benchmark::DoNotOptimize(c.out.data());
    // The error callback ignores what it is told, so lost blocks show only in this total.
    return c.total == long(kRate) * kSeconds * 4;
  };
  std::vector<uint8_t> engine_buf(kHalf);
  KoBench::Alternate(
      state, "library_ms", [&] { return Engine(engine_buf, Flac(), Ko::Long(kRate) * kSeconds * 4); }, library, "short", "short");
}

void DecodeMp3(benchmark::State &state) {
  const Bytes &file = Mp3();
  mpg123_init();
  auto library = [&] {
    mpg123_handle *m = mpg123_new(nullptr, nullptr);
    mpg123_param(m, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // All formats are cleared and one allowed, so the output stays 16-bit stereo at kRate.
    mpg123_format_none(m);
    mpg123_format(m, kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(m);
    mpg123_feed(m, file.data(), file.size());
    long total = 0;
    for (;;) {
      off_t num;
      unsigned char *audio;
      size_t bytes;
      int r = mpg123_decode_frame(m, &num, &audio, &bytes);
      // Announces the format and carries no audio. Once the fed bytes run out, the result is
      // MPG123_NEED_MORE, which ends the loop below.
      if (r == MPG123_NEW_FORMAT) continue;
      if (r != MPG123_OK) break;
      benchmark::DoNotOptimize(audio);
      total += long(bytes);
    }
    mpg123_delete(m);
    // At least, not exactly: the encoder's delay and padding add samples to the music.
    return total >= long(kRate) * kSeconds * 4;
  };
  // The decoder's delay is not part of the stream: 529 sample frames fewer per whole decode.
  std::vector<size_t> frames = Ko::Test::Mp3FrameStarts(file);
  // Engine compares exactly, so this counts whole frames of 1152 samples: 2300 frames would give
  // (2649600 - 529) * 4 = 10596284 bytes.
  const Ko::Long mp3_expected = (Ko::Long(frames.size()) * 1152 - 529) * 4;
  std::vector<uint8_t> engine_buf(kHalf);
  KoBench::Alternate(
      state, "library_ms", [&] { return Engine(engine_buf, Mp3(), mp3_expected); }, library, "short", "short");
}

void DecodeSndOpus(benchmark::State &state) {
  const SndOpus &snd = Snd();
  std::vector<opus_int16> pcm(kHalf / 2);
  auto library = [&] {
    int err = 0;
    // Opus carries state from packet to packet, so each run needs a fresh decoder.
    OpusDecoder *d = opus_decoder_create(48000, 2, &err);
    long total = 0;
    for (const Bytes &p : snd.packets) {
      int n = opus_decode(d, p.data(), opus_int32(p.size()), pcm.data(), 960, 0);
      benchmark::DoNotOptimize(pcm.data());
      total += n * 4;
    }
    opus_decoder_destroy(d);
    // The raw packets still include the pre-skip, so the total may exceed the 11520000 bytes that
    // the engine's side must match exactly.
    return total >= 48000l * kSeconds * 4;
  };
  std::vector<uint8_t> engine_buf(kHalf);
  KoBench::Alternate(
      state, "library_ms", [&] { return Engine(engine_buf, Snd().file, 48000ll * kSeconds * 4); }, library, "short", "short");
}

}  // namespace

// Manual time takes what Alternate sets, the engine's run alone; otherwise the library's turn
// would count too.
BENCHMARK(DecodeVorbis)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(DecodeFlac)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(DecodeMp3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(DecodeSndOpus)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
