/*
 * Converts fractions to bytes, rounds sizes to powers of two, manages reusable ids, decodes XML
 * entities and packs bytes into strings. The functions are independent of each other apart from
 * the byte conversions, which share one clamp; the only lasting state is inside each IdPool, which
 * has no locking.
 */
#include "engine/core/shared.h"

#include <cmath>

namespace Ko {
namespace {
// Clamped in floating point first, so huge values and NaN never reach the conversion.
Byte ClampByte(Flt v) {
  // The negated test also catches NaN, which v <= 0 would let through.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return Byte(v);
}

// Compares the text at t with a pattern, reading past the end as 0 so a cut entity never matches.
Bool Follows(const Char *t, Int left, const char *pattern) {
  for (Int i = 0; pattern[i]; ++i)
    if (i >= left || t[i] != Char(pattern[i])) return false;
  return true;
}
}  // namespace

// For 0.5 the sum 128.5 is cut to 128 and gives 127; for 0 the result is -1, which the clamp
// raises to 0.
Byte FltToByte(Flt x) { return ClampByte(std::trunc(x * 256.0f + 0.5f) - 1.0f); }
Byte FltToByte2(Flt x) { return ClampByte(std::trunc(x * 128.0f + 0.5f) - 1.0f); }
Byte FltToByteRounded(Flt x) { return ClampByte(std::trunc(x * 255.0f + 0.5f)); }

// For 6, p is 4 and 6 does not exceed 4 + 2, so the result is 4; 7 gives 8.
UInt NearestPow2(UInt n) {
  UInt p = 0x80000000u;
  while (p > n) p >>= 1;
  // Doubling this value would overflow to 0.
  if (p == 0x80000000u) return p;
  return n > p + p / 2 ? p << 1 : p;
}

// For 5 the loop stops at 8, giving 3. The k < 64 test comes first because a shift by 64 is
// undefined; values above 2^63 give 64.
Int CeilLog2(ULong n) {
  Int k = 0;
  while (k < 64 && (ULong(1) << k) < n) ++k;
  return k;
}

UInt IdPool::take() {
  if (returned.count()) {
    UInt id = returned.last();
    returned.removeLast();
    return id;
  }
  return next++;
}

// Ids in returned stay below next, so take never hands out a fresh id that is also waiting there.
// Each id must be given back once only, as the list is not searched.
void IdPool::giveBack(UInt id) {
  if (id >= next) return;
  // All other ids are already back: with next at 3 and 0 and 1 returned, giving back 2 restarts
  // the numbering at 0.
  if (UInt(returned.count()) == next - 1) {
    next = 0;
    returned.clear();
  } else if (id == next - 1) {
    next = id;
  } else {
    returned.add(id);
  }
}

String DecodeXmlEntities(const String &text) {
  String out;
  Int n = text.length();
  out.reserve(n);
  const Char *t = text();
  for (Int i = 0; i < n; ++i) {
    Char c = t[i];
    if (c == '&') {
      const Char *rest = t + i + 1;
      Int left = n - i - 1;
      struct Entity {
        const char *name;
        Int length;
        Char c;
      };
      static const Entity entities[] = {
          {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"apos;", 5, '\''}, {"quot;", 5, '"'}, {"amp;", 4, '&'}};
      Bool matched = false;
      for (const Entity &e : entities) {
        if (Follows(rest, left, e.name)) {
          out.pushChar(e.c);
          // The loop's own step skips the '&'. Decoded characters are not read again, so
          // "&amp;lt;" gives "&lt;".
          i += e.length;
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    out.pushChar(c);
  }
  return out;
}

String StringFromBytes(const void *data, Int size) {
  String s;
  if (!data || size <= 0) return s;
  const Byte *b = static_cast<const Byte *>(data);
  // Widened first, so adding 1 cannot overflow at the largest size. Bytes 1, 2, 3 give the
  // characters 0x0201 and 0x0003.
  Int n = Int((Long(size) + 1) / 2);
  s.reserve(n);
  for (Int i = 0; i < n; ++i) {
    UInt lo = b[i * 2], hi = i * 2 + 1 < size ? b[i * 2 + 1] : 0;
    s.pushChar(Char(lo | hi << 8));
  }
  return s;
}

// With a null dest this only checks the length. For an odd size the last character's high half is
// ignored.
Bool StringToBytes(const String &text, void *dest, Int size) {
  if (size < 0 || text.length() != (Long(size) + 1) / 2) return false;
  if (dest) {
    Byte *b = static_cast<Byte *>(dest);
    const Char *t = text();
    for (Int i = 0; i < size; ++i) b[i] = Byte((i & 1) ? t[i >> 1] >> 8 : t[i >> 1]);
  }
  return true;
}
}  // namespace Ko
