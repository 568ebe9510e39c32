// zstd blocks without a frame. Up to 128 KB: one block, its varint 1 (compressed, filling the rest
// of the payload) or 0 (raw). Above: per block a varint J and J compressed bytes, or J = 0 and the
// block's raw bytes. One context runs across the blocks, so later blocks refer to earlier ones.
#define ZSTD_STATIC_LINKING_ONLY
#define ZSTD_DISABLE_DEPRECATE_WARNINGS
#include <zstd.h>

#include <bit>

#include "engine/io/codec_common.h"

namespace Ko::Codecs {
namespace {
constexpr Long kBlock = 131072;
const ZSTD_customMem kMem = {LibAlloc, LibFree, nullptr};

Long RingSize(Int window_log, Long full) { return MinL((Long(1) << window_log) + kBlock, full); }
}  // namespace

Int ZstdWindowLog(Long size) {
  Int k = size <= 1 ? 0 : 64 - std::countl_zero(ULong(size - 1));
  return k < 10 ? 10 : k > 30 ? 30 : k;
}

Bool ZstdCompress(File &src, File &dest, Int level) {
  ZSTD_CCtx *cctx = ZSTD_createCCtx_advanced(kMem);
  if (!cctx) return false;
  Int max_level = ZSTD_maxCLevel();
  level = level < 1 ? 1 : level > max_level ? max_level : level;
  Long size = src.left();
  Int window_log = ZstdWindowLog(size);
  ZSTD_parameters params = ZSTD_getParams(level, ULong(size), 0);
  params.cParams.windowLog = UInt(window_log);
  Bool good = !ZSTD_isError(ZSTD_compressBegin_advanced(cctx, nullptr, 0, params, ULong(size)));
  // Input in memory is compressed where it lies; otherwise blocks are read into a ring that
  // keeps the window behind the current block.
  Bool in_place = InPlace(src);
  Long ring_size = RingSize(window_log, size);
  HeapBuffer ring(good && !in_place ? ring_size : 0);
  Long out_size = Long(ZSTD_compressBound(size_t(MinL(size, kBlock))));
  HeapBuffer out(good ? out_size : 0);
  Bool single = size <= kBlock;
  Long o = 0;
  while (good && size > 0) {
    Long b = MinL(kBlock, size);
    if (o + b > ring_size) o = 0;
    const Byte *at = Take(src, b, in_place ? nullptr : ring.data() + o);
    if (!at) {
      good = false;
      break;
    }
    size -= b;
    size_t n = ZSTD_compressBlock(cctx, out.data(), size_t(out_size), at, size_t(b));
    if (ZSTD_isError(n)) {
      good = false;
      break;
    }
    if (n == 0) {
      // zstd declined the block: it goes raw, and stays history for the blocks after it.
      dest.putUInt(0);
      good = dest.put(at, b);
    } else {
      dest.putUInt(single ? 1u : UInt(n));
      good = dest.put(out.data(), Long(n));
    }
    o += b;
  }
  ZSTD_freeCCtx(cctx);
  return good && dest.ok;
}

Bool ZstdDecompress(File &src, File &dest, Long packed, Long full) {
  DecodeTarget target(dest, full);
  SourceRange range(src, packed);
  ZSTD_DCtx *dctx = ZSTD_createDCtx_advanced(kMem);
  if (!dctx) return false;
  Bool good = !ZSTD_isError(ZSTD_decompressBegin(dctx));
  Long in_size = MinL(Long(ZSTD_compressBound(size_t(kBlock))), packed);
  HeapBuffer in(InPlace(src) ? 0 : in_size);
  Long ring_size = target.direct() ? 0 : RingSize(ZstdWindowLog(full), full);
  HeapBuffer ring(ring_size);
  // Direct: blocks follow each other in dest's block and are enciphered once all are there,
  // since later blocks read the earlier ones.
  Byte *base = target.direct() ? target.room() : nullptr;
  Bool single = full <= kBlock;
  Long produced = 0, o = 0;
  while (good && produced < full) {
    UInt j = 0;
    src.getUInt(j);
    if (!src.ok) {
      good = false;
      break;
    }
    Long want = MinL(kBlock, full - produced);
    if (!base && ring_size - o < want) o = 0;
    Byte *at = base ? base + produced : ring.data() + o;
    Long made;
    if (j != 0) {
      if (single && j != 1) {
        good = false;
        break;
      }
      Long len = single ? src.left() : Long(j);
      const Byte *input = len <= in_size ? Take(src, len, in.data()) : nullptr;
      if (!input) {
        good = false;
        break;
      }
      size_t n = ZSTD_decompressBlock(dctx, at, size_t(want), input, size_t(len));
      if (ZSTD_isError(n)) {
        good = false;
        break;
      }
      made = Long(n);
    } else {
      if (!src.getFast(at, want)) {
        good = false;
        break;
      }
      ZSTD_insertBlock(dctx, at, size_t(want));
      made = want;
    }
    produced += made;
    if (!base) {
      if (!target.put(at, made)) good = false;
      o += made;
    }
  }
  ZSTD_freeDCtx(dctx);
  if (good && base) good = target.commit(produced);
  return good && src.ok && produced == full;
}
}  // namespace Ko::Codecs
