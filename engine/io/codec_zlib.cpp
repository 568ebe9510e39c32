// Raw deflate (window bits -15): no zlib header or trailer.
#include <zlib.h>

#include "engine/io/codec_common.h"

namespace Ko::Codecs {
Bool ZlibCompress(File &src, File &dest, Int level) {
  z_stream z{};
  if (level < 1) level = 1;
  if (level > 9) level = 9;
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  StackBuffer<kPiece> in(kPiece), out(kPiece);
  Long left = src.left(), piece = PieceFor(src);
  Bool done = false, good = true;
  while (good && !done) {
    Long n = MinL(left, piece);
    const Byte *at = Take(src, n, in.data());
    if (!at) {
      good = false;
      break;
    }
    left -= n;
    Int flush = left > 0 ? Z_NO_FLUSH : Z_FINISH;
    z.next_in = const_cast<Byte *>(at);
    z.avail_in = uInt(n);
    do {
      z.next_out = out.data();
      z.avail_out = uInt(kPiece);
      Int r = deflate(&z, flush);
      if (r == Z_STREAM_ERROR) {
        good = false;
        break;
      }
      Long produced = kPiece - Long(z.avail_out);
      if (produced > 0 && !dest.put(out.data(), produced)) {
        good = false;
        break;
      }
      if (r == Z_STREAM_END) done = true;
    } while (z.avail_out == 0 || (flush == Z_FINISH && !done));
  }
  deflateEnd(&z);
  return good && done;
}

Bool ZlibDecompress(File &src, File &dest, Long packed, Long full) {
  DecodeTarget target(dest, full);
  SourceRange range(src, packed);
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  StackBuffer<kPiece> in(kPiece);
  StackBuffer<kPiece> out(target.direct() ? 0 : kPiece);
  Byte spare = 0;  // next_out must point somewhere even when no room is left
  Long produced = 0, piece = PieceFor(src);
  Bool good = false;
  for (;;) {
    if (z.avail_in == 0) {
      Long n = MinL(src.left(), piece);
      if (n > 0) {
        const Byte *at = Take(src, n, in.data());
        if (!at) break;
        z.next_in = const_cast<Byte *>(at);
        z.avail_in = uInt(n);
      }
    }
    Long room = full - produced;
    Byte *at;
    if (target.direct()) {
      room = MinL(room, Long(1) << 30);
      at = room > 0 ? target.room() : &spare;
    } else {
      room = MinL(room, kPiece);
      at = out.data();
    }
    z.next_out = at;
    z.avail_out = uInt(room);
    Int r = inflate(&z, Z_NO_FLUSH);
    Long n = room - Long(z.avail_out);
    if (n > 0) {
      produced += n;
      if (!(target.direct() ? target.commit(n) : target.put(at, n))) break;
    }
    if (r == Z_STREAM_END) {
      good = produced == full;
      break;
    }
    // Errors, a dictionary request, or no progress: input ran out or more than full would come.
    if (r != Z_OK) break;
  }
  // Bytes read ahead but not consumed go back, so src continues right after the deflate data.
  if (z.avail_in > 0) src.pos(src.pos() - Long(z.avail_in));
  inflateEnd(&z);
  return good;
}
}  // namespace Ko::Codecs
