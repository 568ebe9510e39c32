// Decompression of arbitrary bytes: every header form and codec, into a fresh memory File and
// into a growing block container, must fail or succeed without faults.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/compress.h"

namespace {
// Streams that honestly declare this much are valid work, but too slow to decode per input.
constexpr Ko::Long kFullCap = Ko::Long(1) << 20;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Every refused stream is logged; the log file would only grow.
  Ko::SetLogFileName(Ko::String());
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
  for (bool memory : {true, false}) {
    src.readMem(data, Ko::Int(size));
    Ko::File dest;
    if (!memory) dest.writeMem(4096);
    if (Ko::decompress(src, dest, memory) && dest.pos() != full) __builtin_trap();
  }
  return 0;
}
