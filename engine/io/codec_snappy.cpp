// Snappy: one block up to 64 KB; above, independent 64 KB chunks, each prefixed with a varint of
// its compressed length - 1.
#include <snappy-c.h>

#include "engine/io/codec_common.h"

namespace Ko::Codecs {
namespace {
constexpr Long kChunkMax = 76490;  // snappy's bound for 64 KB of input
}

Bool SnappyCompress(File &src, File &dest) {
  Long size = src.left();
  // The output does not mark which form it holds: 65536 bytes give one block, 65537 give two
  // chunks. The decoder is told the form by a caller that compares the full size with kSingleMax
  // in compress.cpp, so the two limits have to agree.
  if (size <= kPiece) {
    StackBuffer<kPiece> in(InPlace(src) ? 0 : size);
    const Byte *at = Take(src, size, in.data());
    if (!at) return false;
    size_t n = snappy_max_compressed_length(size_t(size));
    StackBuffer<kChunkMax> out{Long(n)};
    if (snappy_compress(reinterpret_cast<const char *>(at), size_t(size),
                        reinterpret_cast<char *>(out.data()), &n) != SNAPPY_OK)
      return false;
    return dest.put(out.data(), Long(n));
  }
  StackBuffer<kPiece> in(kPiece);
  StackBuffer<kChunkMax> out(kChunkMax);
  while (size > 0) {
    Long piece = MinL(size, kPiece);
    const Byte *at = Take(src, piece, in.data());
    if (!at) return false;
    size -= piece;
    // snappy_compress takes the capacity in n and leaves the compressed length there, so n is set
    // again for each chunk.
    size_t n = size_t(kChunkMax);
    if (snappy_compress(reinterpret_cast<const char *>(at), size_t(piece),
                        reinterpret_cast<char *>(out.data()), &n) != SNAPPY_OK)
      return false;
    // Snappy output is never empty, so n - 1 can't wrap; a chunk of 300 bytes is announced as 299.
    dest.putUInt(UInt(n - 1));
    if (!dest.put(out.data(), Long(n))) return false;
  }
  return dest.ok;
}

Bool SnappyDecompress(File &src, File &dest, Long packed, Long full, Bool chunked) {
  DecodeTarget target(dest, full);
  if (!chunked) {
    StackBuffer<kChunkMax> in(InPlace(src) ? 0 : packed);
    const Byte *input = Take(src, packed, in.data());
    if (!input) return false;
    HeapBuffer temp(target.direct() ? 0 : full);
    Byte *at = target.direct() ? target.room() : temp.data();
    size_t n = size_t(full);
    Byte spare = 0;
    // n goes in as the room and comes back as the length made: a block declaring more than full
    // fails in snappy, one declaring less fails the comparison. spare stands in when at is null.
    if (snappy_uncompress(reinterpret_cast<const char *>(input), size_t(packed),
                          reinterpret_cast<char *>(at ? at : &spare), &n) != SNAPPY_OK ||
        Long(n) != full)
      return false;
    return target.direct() ? target.commit(full) : target.put(at, full);
  }
  SourceRange range(src, packed);
  StackBuffer<kChunkMax> in(kChunkMax);
  StackBuffer<kPiece> out(target.direct() ? 0 : kPiece);
  Long produced = 0;
  while (src.left() > 0) {
    UInt v = 0;
    src.getUInt(v);
    // Widened before adding, so 0xFFFFFFFF does not wrap to a length of 0.
    Long len = Long(v) + 1;
    const Byte *input = src.ok && len <= kChunkMax ? Take(src, len, in.data()) : nullptr;
    if (!input) return false;
    Long room = full - produced;
    Byte *at = target.direct() ? target.room() : out.data();
    // out holds one piece, while a direct target has room for all that remains. With full = 100000
    // and 65536 produced, the next chunk may make at most 34464 bytes.
    if (!target.direct()) room = MinL(room, kPiece);
    // A chunk may bring no more than the room left.
    size_t n = 0;
    if (snappy_uncompressed_length(reinterpret_cast<const char *>(input), size_t(len), &n) !=
            SNAPPY_OK ||
        Long(n) > room)
      return false;
    if (snappy_uncompress(reinterpret_cast<const char *>(input), size_t(len),
                          reinterpret_cast<char *>(at), &n) != SNAPPY_OK)
      return false;
    produced += Long(n);
    if (!(target.direct() ? target.commit(Long(n)) : target.put(at, Long(n)))) return false;
  }
  // Input that ends early between two chunks raises no error in the loop; the total reveals it.
  return src.ok && produced == full;
}
}  // namespace Ko::Codecs
