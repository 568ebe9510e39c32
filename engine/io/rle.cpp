#include "engine/io/rle.h"

#include <climits>

#include "engine/io/codec_common.h"

namespace Ko {
namespace {
using Codecs::MinL;

constexpr Long kFill = 4096;  // pattern buffer for runs into targets that are not written in place

Int VarLength(UInt v) {
  Int k = 1;
  while (k < 5 && v >= (1u << (7 * k))) ++k;
  return k;
}

Bool PutLiterals(File &dest, const Byte *data, Long n) {
  dest.putUInt(UInt(2 * (n - 1)));
  return dest.put(data, n);
}
}  // namespace

Bool CompressRLE(File &src, File &dest) {
  Long left = src.left();
  if (left > INT_MAX) return false;
  Int n = Int(left > 0 ? left : 0);
  Codecs::StackBuffer<65536> input(Codecs::InPlace(src) ? 0 : n);
  const Byte *b = Codecs::Take(src, n, input.data());
  if (!b) return false;
  Int c = 0, d = 0;  // c: first pending literal; d: where the search for a run goes on
  for (;;) {
    while (d + 2 < n && !(b[d] == b[d + 1] && b[d] == b[d + 2])) ++d;
    if (d + 2 >= n) break;
    Int pending = d - c;
    if (pending > 0) {
      // Splitting the literals costs a header; a run must be at least that long plus 3 to pay.
      Int k = VarLength(UInt(pending - 1) * 2u);
      if (k >= 2) {
        if (Long(d) + 2 + k >= n) break;
        Int e = d + 3;
        while (e <= d + 2 + k && b[e] == b[d]) ++e;
        if (e <= d + 2 + k) {
          d = e;
          continue;
        }
      }
      if (!PutLiterals(dest, b + c, pending)) return false;
    }
    Int end = d + 3;
    while (end < n && b[end] == b[d]) ++end;
    dest.putUInt(UInt(end - d - 3) * 2u + 1u);
    dest.put(b + d, 1);
    c = d = end;
  }
  if (c < n && !PutLiterals(dest, b + c, n - c)) return false;
  return dest.ok;
}

Bool DecompressRLE(File &src, File &dest, Long packed, Long full) {
  Codecs::DecodeTarget target(dest, full);
  Codecs::SourceRange range(src, packed);
  Long produced = 0;
  Byte fill[kFill];
  Int fill_byte = -1;
  while (src.left() > 0) {
    UInt h = 0;
    src.getUInt(h);
    if (!src.ok) return false;
    if (h & 1) {
      Long r = Long(h >> 1) + 3;
      Byte v = 0;
      if (!src.get(&v, 1) || r > full - produced) return false;
      if (target.direct()) {
        SetMem(target.room(), v, r);
        if (!target.commit(r)) return false;
      } else {
        if (fill_byte != v) {
          SetMem(fill, v, kFill);
          fill_byte = v;
        }
        for (Long left = r; left > 0; left -= kFill)
          if (!dest.put(fill, MinL(left, kFill))) return false;
      }
      produced += r;
    } else {
      Long l = Long(h >> 1) + 1;
      if (l > full - produced || !src.copyTo(dest, l)) return false;
      produced += l;
    }
  }
  return src.ok && dest.ok && produced == full;
}

Long MeasureRLE(File &src, Long packed, Long limit) {
  Long start = src.pos();
  Bool was_ok = src.ok;
  src.ok = true;
  Long total = 0;
  {
    Codecs::SourceRange range(src, packed);
    while (total >= 0 && src.left() > 0) {
      UInt h = 0;
      src.getUInt(h);
      Long skip = h & 1 ? 1 : Long(h >> 1) + 1;
      if (!src.ok || skip > src.left()) {
        total = -1;
        break;
      }
      total += h & 1 ? Long(h >> 1) + 3 : skip;
      if (total > limit) total = -1;
      else src.pos(src.pos() + skip);
    }
  }
  src.pos(start);
  src.ok = was_ok;
  return total;
}
}  // namespace Ko
