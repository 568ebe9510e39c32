// LZ4 and LZ4HC: one block up to 64 KB; above, linked 64 KB blocks (each may refer to the one
// before it), each prefixed with a varint of its length - 1.
#include <climits>

#include <lz4.h>
#include <lz4hc.h>

#include "engine/io/codec_common.h"

namespace Ko::Codecs {
namespace {
constexpr Long kBlockMax = 65809;  // LZ4's bound for 64 KB of input
// Decoding: 64 KB of history and room for the next block. Encoding: sixteen pieces, so that most
// pieces follow the previous one in memory, which LZ4 compresses faster than a detached one.
constexpr Long kRing = 131072;
constexpr Long kEncodeRing = 16 * kPiece;
}  // namespace

Bool Lz4Compress(File &src, File &dest, Int level) {
  Long size = src.left();
  if (size <= kPiece) {
    StackBuffer<kPiece> in(InPlace(src) ? 0 : size);
    const Byte *at = Take(src, size, in.data());
    if (!at) return false;
    Int bound = LZ4_compressBound(Int(size));
    StackBuffer<kBlockMax> out(bound);
    const char *s = reinterpret_cast<const char *>(at);
    char *d = reinterpret_cast<char *>(out.data());
    Int n = level < 1 ? LZ4_compress_default(s, d, Int(size), bound)
                      : LZ4_compress_HC(s, d, Int(size), bound, level);
    return n > 0 && dest.put(out.data(), n);
  }
  Bool fast = level < 1;
  HeapBuffer state(fast ? Long(sizeof(LZ4_stream_t)) : Long(sizeof(LZ4_streamHC_t)));
  auto *stream = reinterpret_cast<LZ4_stream_t *>(state.data());
  auto *stream_hc = reinterpret_cast<LZ4_streamHC_t *>(state.data());
  if (fast) LZ4_resetStream(stream);
  else LZ4_resetStreamHC(stream_hc, level);
  // Input in memory stays where it is: every piece follows the previous one.
  Bool in_place = InPlace(src);
  HeapBuffer ring(in_place ? 0 : kEncodeRing);
  StackBuffer<kBlockMax> out(kBlockMax);
  Long o = 0;
  while (size > 0) {
    Long piece = MinL(size, kPiece);
    if (o + piece > kEncodeRing) o = 0;
    const Byte *at = Take(src, piece, in_place ? nullptr : ring.data() + o);
    if (!at) return false;
    size -= piece;
    const char *s = reinterpret_cast<const char *>(at);
    char *d = reinterpret_cast<char *>(out.data());
    Int n = fast ? LZ4_compress_fast_continue(stream, s, d, Int(piece), Int(kBlockMax), 1)
                 : LZ4_compress_HC_continue(stream_hc, s, d, Int(piece), Int(kBlockMax));
    if (n <= 0) return false;
    dest.putUInt(UInt(n - 1));
    if (!dest.put(out.data(), n)) return false;
    o += piece;
  }
  return dest.ok;
}

Bool Lz4Decompress(File &src, File &dest, Long packed, Long full, Bool chunked) {
  DecodeTarget target(dest, full);
  if (!chunked) {
    if (packed > INT_MAX || full > INT_MAX) return false;
    StackBuffer<kBlockMax> in(InPlace(src) ? 0 : packed);
    const Byte *input = Take(src, packed, in.data());
    if (!input) return false;
    HeapBuffer temp(target.direct() ? 0 : full);
    Byte *at = target.direct() ? target.room() : temp.data();
    Byte spare = 0;
    Int n = LZ4_decompress_safe(reinterpret_cast<const char *>(input),
                                reinterpret_cast<char *>(at ? at : &spare), Int(packed), Int(full));
    if (n != full) return false;
    return target.direct() ? target.commit(full) : target.put(at, full);
  }
  SourceRange range(src, packed);
  LZ4_streamDecode_t stream;
  LZ4_setStreamDecode(&stream, nullptr, 0);
  StackBuffer<kBlockMax> in(kBlockMax);
  HeapBuffer ring(target.direct() ? 0 : kRing);
  // Direct: blocks follow each other in dest's block, and are enciphered once all are there,
  // since each block reads the one before it.
  Byte *base = target.direct() ? target.room() : nullptr;
  Long produced = 0, o = 0;
  while (src.left() > 0) {
    UInt v = 0;
    src.getUInt(v);
    Long len = Long(v) + 1;
    const Byte *input = src.ok && len <= kBlockMax ? Take(src, len, in.data()) : nullptr;
    if (!input) return false;
    if (o > kPiece) o = 0;
    Byte *at = base ? base + produced : ring.data() + o;
    Long room = MinL(full - produced, kPiece);
    Int n = LZ4_decompress_safe_continue(&stream, reinterpret_cast<const char *>(input),
                                         reinterpret_cast<char *>(at), Int(len), Int(room));
    if (n < 0) return false;
    produced += n;
    if (!base) {
      if (!target.put(at, n)) return false;
      o += n;
    }
  }
  if (base && !target.commit(produced)) return false;
  return src.ok && produced == full;
}
}  // namespace Ko::Codecs
