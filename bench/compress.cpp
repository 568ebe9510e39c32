// Compressing and decompressing 16 MB of mixed data through the stream front end (Ko::File to
// Ko::File, header and framing included) against each library's own calls on plain memory.
// Every iteration runs both, taking turns at going first, so that the machine's drift falls on
// both alike. The table's time is the front end's; counters: lib_ms (the library's mean),
// ratio (front end over library, of the means) and ratio_best (of the best times).
#include <benchmark/benchmark.h>

#include <lz4.h>
#include <lz4hc.h>
#include <lzma/LzmaDec.h>
#include <lzma/LzmaEnc.h>
#include <snappy-c.h>
#include <zlib.h>
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/io/compress.h"
#include "support/alternate.h"
#include "tests/support/file_bytes.h"

namespace {
using Bytes = std::vector<Ko::Byte>;

constexpr size_t kTotal = size_t(16) << 20;

// Text, runs, noise and repeats of earlier parts, as game data mixes them.
Bytes Mixed(size_t n) {
  static const char *const words[] = {"guest ", "ale ", "room ", "tavern ", "gold ", "stew ",
                                      "bard ", "the ", "of ", "and "};
  std::mt19937 rng(7);
  Bytes b;
  b.reserve(n + 4096);
  while (b.size() < n) {
    switch (rng() % 4) {
      case 0:
        for (int i = int(rng() % 40); i >= 0; --i)
          for (const char *w = words[rng() % 10]; *w; ++w) b.push_back(Ko::Byte(*w));
        break;
      case 1: b.insert(b.end(), 3 + rng() % 300, Ko::Byte(rng())); break;
      case 2:
        for (int i = int(16 + rng() % 600); i > 0; --i) b.push_back(Ko::Byte(rng()));
        break;
      default:
        if (b.size() > 100) {
          size_t from = rng() % (b.size() - 50), len = 8 + rng() % 4000;
          for (size_t i = 0; i < len && from + i < b.size(); ++i) b.push_back(b[from + i]);
        }
        break;
    }
  }
  b.resize(n);
  return b;
}

const Bytes &Input() {
  static const Bytes input = Mixed(kTotal);
  return input;
}

struct Codec {
  const char *name;
  Ko::CompressionType id;
  Ko::Int level;
};
const Codec kCodecs[] = {
    {"zlib", Ko::CODEC_ZLIB, 6},  {"LZMA", Ko::CODEC_LZMA, 1}, {"snappy", Ko::CODEC_SNAPPY, 0},
    {"LZ4", Ko::CODEC_LZ4, 0},    {"LZ4HC", Ko::CODEC_LZ4, 9}, {"zstd", Ko::CODEC_ZSTD, 3},
    {"RLE", Ko::CODEC_RLE, 0},
};

void *SdkAlloc(void *, size_t size) { return std::malloc(size); }
void SdkFree(void *, void *p) { std::free(p); }
ISzAlloc kSdkAlloc = {SdkAlloc, SdkFree};

Bytes FrontStream(const Codec &c) {
  const Bytes &in = Input();
  Ko::File src(in.data(), Ko::Int(in.size()));
  Ko::File dest;
  dest.writeMem();
  Ko::compress(src, dest, c.id, c.level);
  return Ko::Test::FileBytes(dest);
}

// Both sides write into memory that is already there: the front end into a fixed memory File
// that each iteration reuses, the library into a vector.
constexpr size_t kRoom = kTotal + kTotal / 4 + (1 << 20);

using KoBench::Alternate;

// LZ4 above 64 KB is a chain of 64 KB blocks, each compressed against the one before: the
// library's streaming calls over the buffer, the block lengths kept aside.
std::vector<int> lz4_lengths;

// The library alone, memory to memory, same parameters: one call over the whole buffer, or for
// LZ4 the same block calls that the stream format is made of.
size_t LibPack(const Codec &c, const Bytes &in, Bytes &out) {
  size_t n = in.size();
  const char *s = reinterpret_cast<const char *>(in.data());
  char *d = reinterpret_cast<char *>(out.data());
  switch (c.id) {
    case Ko::CODEC_ZLIB: {
      z_stream z{};
      deflateInit2(&z, c.level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
      z.next_in = const_cast<Bytef *>(in.data());
      z.avail_in = uInt(n);
      z.next_out = out.data();
      z.avail_out = uInt(out.size());
      int r = deflate(&z, Z_FINISH);
      size_t got = r == Z_STREAM_END ? z.total_out : 0;
      deflateEnd(&z);
      return got;
    }
    case Ko::CODEC_LZMA: {
      CLzmaEncProps props;
      LzmaEncProps_Init(&props);
      props.level = c.level;
      props.reduceSize = UInt32(n);
      props.numThreads = 1;
      SizeT props_size = LZMA_PROPS_SIZE, out_len = out.size() - LZMA_PROPS_SIZE;
      if (LzmaEncode(out.data() + LZMA_PROPS_SIZE, &out_len, in.data(), n, &props, out.data(),
                     &props_size, 0, nullptr, &kSdkAlloc, &kSdkAlloc) != SZ_OK)
        return 0;
      return out_len + LZMA_PROPS_SIZE;
    }
    case Ko::CODEC_SNAPPY: {
      size_t got = out.size();
      return snappy_compress(s, n, d, &got) == SNAPPY_OK ? got : 0;
    }
    case Ko::CODEC_LZ4: {
      static LZ4_stream_t fast;
      static LZ4_streamHC_t high;
      if (c.level < 1) LZ4_resetStream(&fast);
      else LZ4_resetStreamHC(&high, c.level);
      lz4_lengths.clear();
      size_t got = 0;
      for (size_t o = 0; o < n; o += 65536) {
        int piece = int(n - o < 65536 ? n - o : 65536);
        int len = c.level < 1 ? LZ4_compress_fast_continue(&fast, s + o, d + got, piece, 65809, 1)
                              : LZ4_compress_HC_continue(&high, s + o, d + got, piece, 65809);
        if (len <= 0) return 0;
        lz4_lengths.push_back(len);
        got += size_t(len);
      }
      return got;
    }
    case Ko::CODEC_ZSTD: {
      // The front end's window: the whole input.
      ZSTD_CCtx *cctx = ZSTD_createCCtx();
      ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, c.level);
      ZSTD_CCtx_setParameter(cctx, ZSTD_c_windowLog, 26);
      size_t got = ZSTD_compress2(cctx, d, out.size(), s, n);
      ZSTD_freeCCtx(cctx);
      return ZSTD_isError(got) ? 0 : got;
    }
    default: return 0;
  }
}

bool LibUnpack(const Codec &c, const Bytes &packed, size_t packed_size, Bytes &out) {
  const char *s = reinterpret_cast<const char *>(packed.data());
  char *d = reinterpret_cast<char *>(out.data());
  switch (c.id) {
    case Ko::CODEC_ZLIB: {
      z_stream z{};
      inflateInit2(&z, -15);
      z.next_in = const_cast<Bytef *>(packed.data());
      z.avail_in = uInt(packed_size);
      z.next_out = out.data();
      z.avail_out = uInt(out.size());
      int r = inflate(&z, Z_FINISH);
      inflateEnd(&z);
      return r == Z_STREAM_END;
    }
    case Ko::CODEC_LZMA: {
      SizeT out_len = out.size(), in_len = packed_size - LZMA_PROPS_SIZE;
      ELzmaStatus status;
      return LzmaDecode(out.data(), &out_len, packed.data() + LZMA_PROPS_SIZE, &in_len,
                        packed.data(), LZMA_PROPS_SIZE, LZMA_FINISH_END, &status,
                        &kSdkAlloc) == SZ_OK;
    }
    case Ko::CODEC_SNAPPY: {
      size_t got = out.size();
      return snappy_uncompress(s, packed_size, d, &got) == SNAPPY_OK;
    }
    case Ko::CODEC_LZ4: {
      LZ4_streamDecode_t stream;
      LZ4_setStreamDecode(&stream, nullptr, 0);
      size_t at = 0, made = 0;
      for (int len : lz4_lengths) {
        int n = LZ4_decompress_safe_continue(&stream, s + at, d + made, len, 65536);
        if (n < 0) return false;
        at += size_t(len);
        made += size_t(n);
      }
      return at == packed_size && made == out.size();
    }
    case Ko::CODEC_ZSTD: {
      ZSTD_DCtx *dctx = ZSTD_createDCtx();
      ZSTD_DCtx_setParameter(dctx, ZSTD_d_windowLogMax, 27);
      size_t got = ZSTD_decompressDCtx(dctx, d, out.size(), s, packed_size);
      ZSTD_freeDCtx(dctx);
      return got == out.size();
    }
    default: return false;
  }
}

void Compress(benchmark::State &state, Codec c) {
  const Bytes &in = Input();
  Ko::File src, dest;
  dest.writeMemFixed(Ko::Int(kRoom));  // touched once before timing, like the library's vector
  Bytes out(kRoom);
  Ko::Long packed = 0;
  size_t lib_packed = 0;
  Alternate(
      state, "lib_ms",
      [&] {
        src.readMem(in.data(), Ko::Int(in.size()));
        dest.writeMemFixed(Ko::Int(kRoom));
        Ko::Bool good = Ko::compress(src, dest, c.id, c.level);
        packed = dest.pos();
        return good;
      },
      [&] {
        lib_packed = LibPack(c, in, out);
        benchmark::DoNotOptimize(out.data());
        return lib_packed != 0;
      },
      "front end failed", "library failed");
  state.SetBytesProcessed(Ko::Long(state.iterations()) * Ko::Long(Input().size()));
  state.counters["packed"] = Ko::Dbl(packed);
  state.counters["lib_packed"] = Ko::Dbl(lib_packed);
}

void Decompress(benchmark::State &state, Codec c) {
  const Bytes &in = Input();
  Bytes stream = FrontStream(c);
  Ko::File src, dest;
  dest.writeMemFixed(Ko::Int(in.size()));  // touched once before timing, as above
  Bytes packed(kRoom), out(in.size());
  size_t packed_size = LibPack(c, in, packed);
  Alternate(
      state, "lib_ms",
      [&] {
        src.readMem(stream.data(), Ko::Int(stream.size()));
        return Ko::decompress(src, dest, true);
      },
      [&] {
        Ko::Bool good = LibUnpack(c, packed, packed_size, out);
        benchmark::DoNotOptimize(out.data());
        return good;
      },
      "front end failed", "library failed");
  state.SetBytesProcessed(Ko::Long(state.iterations()) * Ko::Long(Input().size()));
  if (dest.size() != Ko::Long(in.size()) || !Ko::EqualMem(dest.memory(), in.data(), dest.size()) || out != in)
    state.SkipWithError("round trip differs");
}
}  // namespace

int main(int argc, char **argv) {
  for (const Codec &c : kCodecs) {
    if (c.id == Ko::CODEC_RLE) continue;  // the engine's own codec: no library to compare with
    std::string name = c.name;
    benchmark::RegisterBenchmark(("Compress/" + name).c_str(), Compress, c)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(2);
    benchmark::RegisterBenchmark(("Decompress/" + name).c_str(), Decompress, c)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(2);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
