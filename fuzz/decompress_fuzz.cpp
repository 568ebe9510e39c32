// Decompression of arbitrary bytes: every header form and codec must fail or succeed without
// faults, from memory (read in place) and from a stream (read in pieces: an enciphered File),
// into a fresh memory File (decoded in place) and into a growing block container (decoded
// through the codecs' rings).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/compress.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_seeds.h"

namespace {
// Streams that honestly declare this much are valid work, but too slow to decode per input.
constexpr Ko::Long kFullCap = Ko::Long(1) << 20;

// Adds a byte that depends on the position, so that offsets that go wrong show as other bytes.
struct PositionCipher : Ko::Cipher {
  void encrypt(void *d, const void *s, Ko::Long n, Ko::Int o) override { Apply(d, s, n, o); }
  void decrypt(void *d, const void *s, Ko::Long n, Ko::Int o) override { Apply(d, s, n, o); }
  static void Apply(void *d, const void *s, Ko::Long n, Ko::Int o) {
    for (Ko::Long i = 0; i < n; ++i)
      static_cast<Ko::Byte *>(d)[i] = Ko::Byte(static_cast<const Ko::Byte *>(s)[i] ^ Ko::Byte((o + i) * 29));
  }
} cipher;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Every refused stream is logged; the log file would only grow.
  Ko::SetLogFileName(Ko::String());
  // A few kilobytes of text and counting bytes packed by every codec the build has.
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    std::vector<Ko::Byte> plain;
    for (int i = 0; i < 3000; ++i) plain.push_back(i % 7 ? Ko::Byte("the tavern's ledger "[i % 20]) : Ko::Byte(i));
    Ko::Fuzz::Seeds out;
    for (Ko::CompressionType codec : {Ko::CODEC_COPY, Ko::CODEC_ZLIB, Ko::CODEC_LZMA, Ko::CODEC_SNAPPY, Ko::CODEC_RLE,
                                      Ko::CODEC_LZ4, Ko::CODEC_ZSTD}) {
      Ko::File src(plain.data(), Ko::Int(plain.size())), dest;
      dest.writeMem();
      if (Ko::compress(src, dest, codec, 5)) out.push_back(Ko::Fuzz::Written(dest));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  Ko::File src(data, Ko::Int(size));
  Ko::CompressionType codec;
  Ko::Long packed = 0, full = 0;
  if (Ko::decompressHeader(src, codec, packed, full) && full > kFullCap &&
      full <= Ko::DecompressSizeLimit)
    return 0;
  // The enciphered copy reads back as the input itself.
  std::vector<Ko::Byte> hidden(size);
  cipher.encrypt(hidden.data(), data, Ko::Long(size), 0);
  for (bool streamed : {false, true})
    for (bool memory : {true, false}) {
      if (streamed) src.readMem(hidden.data(), Ko::Int(size), &cipher);
      else src.readMem(data, Ko::Int(size));
      Ko::File dest;
      if (!memory) dest.writeMem(4096);
      if (Ko::decompress(src, dest, memory) && dest.pos() != full) __builtin_trap();
    }
  return 0;
}
