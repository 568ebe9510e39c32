// Variable-length integers and the string forms of File.
#include <bit>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/chars.h"
#include "engine/core/text.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
// Characters staged on the stack per step of a conversion.
constexpr Int kChunk = 8192;

Long MinLong(Long a, Long b) { return a < b ? a : b; }

// Each unit's low byte into bytes, telling whether every unit was ASCII (the bytes are then the
// text's narrow form). One pass, so a writer need not look at the text twice.
Bool NarrowAscii(const Char *text, Int n, Char8 *bytes) {
  Int i = 0;
  UInt seen = 0;
#if defined(__SSE2__)
  __m128i wide = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + 8));
    wide = _mm_or_si128(wide, _mm_or_si128(a, b));
    // Saturating, so a unit above 255 does not pass for ASCII; such texts are written wide anyway.
    _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes + i), _mm_packus_epi16(a, b));
  }
  wide = _mm_and_si128(wide, _mm_set1_epi16(Short(0xFF80)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, _mm_setzero_si128())) != 0xFFFF) seen = 0x80;
#endif
  for (; i < n; ++i) {
    seen |= text[i];
    bytes[i] = Char8(text[i]);
  }
  return !(seen & 0xFF80);
}
}  // namespace

// Integers. Writers build the bytes locally and write them at once; readers take one byte at a
// time, a missing byte counting as 0 (so a cut value ends at the first missing byte).

File &File::putUInt(UInt v) {
  Byte b[5];
  Int n = 0;
  for (; n < 4 && v >= 0x80; ++n, v >>= 7) b[n] = Byte(v | 0x80);
  b[n++] = Byte(v);
  put(b, n);
  return *this;
}

File &File::putULong(ULong v) {
  Byte b[9];
  Int n = 0;
  for (; n < 8 && v >= 0x80; ++n, v >>= 7) b[n] = Byte(v | 0x80);
  b[n++] = Byte(v);
  put(b, n);
  return *this;
}

namespace {
// The bytes of a signed count into b (5 at most); returns how many.
Int EncodeSInt(Int v, Byte *b) {
  UInt m = v < 0 ? ~UInt(v) : UInt(v);
  b[0] = Byte((m & 0x3F) | (v < 0 ? 0x40 : 0) | (m >= 0x40 ? 0x80 : 0));
  Int n = 1;
  m >>= 6;
  if (b[0] & 0x80) {
    for (; n < 4 && m >= 0x80; ++n, m >>= 7) b[n] = Byte(m | 0x80);
    b[n++] = Byte(m);
  }
  return n;
}
}  // namespace

File &File::putSInt(Int v) {
  Byte b[5];
  put(b, EncodeSInt(v, b));
  return *this;
}

namespace {
// One byte for the decoders.
inline Byte NextByte(File &f) {
  Byte b;
  if (f.getRaw(&b, 1) == 1) return b;
  f.ok = false;
  return 0;
}
}  // namespace

File &File::getUInt(UInt &v) {
  v = 0;
  for (Int i = 0; i < 4; ++i) {
    Byte b = NextByte(*this);
    v |= UInt(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) return *this;
  }
  v |= UInt(NextByte(*this)) << 28;
  return *this;
}

File &File::getULong(ULong &v) {
  v = 0;
  for (Int i = 0; i < 8; ++i) {
    Byte b = NextByte(*this);
    v |= ULong(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) return *this;
  }
  v |= ULong(NextByte(*this)) << 56;
  return *this;
}

File &File::getSInt(Int &v) {
  Byte b = NextByte(*this);
  Bool negative = b & 0x40;
  UInt m = b & 0x3F;
  if (b & 0x80) {
    Int i = 0;
    for (; i < 3; ++i) {
      b = NextByte(*this);
      m |= UInt(b & 0x7F) << (6 + 7 * i);
      if (!(b & 0x80)) break;
    }
    if (i == 3) m |= UInt(NextByte(*this)) << 27;
  }
  v = Int(negative ? ~m : m);
  return *this;
}

// String cores.

Bool File::countFits(Long count, Int unit) {
  Long room = left();
  if (count >= 0 && count * unit <= room) return true;
  // A damaged count: nothing is allocated or read, the rest of the File counts as consumed.
  ok = false;
  pos(size_);
  return false;
}

Bool File::readCount(Long &count, Bool &wide, Bool previous) {
  Int c = 0;
  getSInt(c);
  wide = (c < 0) != previous;
  count = c < 0 ? -Long(c) : Long(c);
  if (c == 0) wide = false;
  return count != 0;
}

Bool File::readCount32(Long &count, Bool &wide) {
  UInt l = 0;
  get(&l, 4);
  wide = l & 0x80000000u;
  count = l & 0x7FFFFFFFu;
  return count != 0;
}

void File::readChars(String &s, Long count, Bool wide) {
  s.reserve(Int(count));
  Char units[kChunk];
  if (wide) {
    while (count > 0) {
      Int n = Int(MinLong(count, kChunk));
      if (!get(units, Long(n) * 2)) return;
      s.appendRaw(units, n);
      count -= n;
    }
    return;
  }
  CharTablesReady();
  Char8 bytes[kChunk];
  while (count > 0) {
    Int n = Int(MinLong(count, kChunk));
    if (!get(bytes, n)) return;
    for (Int i = 0; i < n; ++i) units[i] = AnsiToWide[Byte(bytes[i])];
    s.appendRaw(units, n);
    count -= n;
  }
}

void File::readChars(String8 &s, Long count, Bool wide) {
  s.reserve(Int(count));
  Char8 bytes[kChunk];
  if (!wide) {
    while (count > 0) {
      Int n = Int(MinLong(count, kChunk));
      if (!get(bytes, n)) return;
      s.appendRaw(bytes, n);
      count -= n;
    }
    return;
  }
  CharTablesReady();
  Char units[kChunk];
  while (count > 0) {
    Int n = Int(MinLong(count, kChunk));
    if (!get(units, Long(n) * 2)) return;
    for (Int i = 0; i < n; ++i) bytes[i] = WideToAnsi[units[i]];
    s.appendRaw(bytes, n);
    count -= n;
  }
}

void File::readChars(Char8 *buffer, Int size, Long count, Bool wide) {
  Long take = buffer && size > 0 ? MinLong(count, size - 1) : 0;
  if (!wide) {
    get(buffer, take);
  } else {
    CharTablesReady();
    Char units[kChunk];
    for (Long done = 0; done < take;) {
      Int n = Int(MinLong(take - done, kChunk));
      get(units, Long(n) * 2);
      for (Int i = 0; i < n; ++i) buffer[done + i] = WideToAnsi[units[i]];
      done += n;
    }
  }
  if (buffer && size > 0) buffer[take] = 0;
  getRaw(nullptr, (count - take) * (wide ? 2 : 1));
}

void File::readChars(Char *buffer, Int size, Long count, Bool wide) {
  Long take = buffer && size > 0 ? MinLong(count, size - 1) : 0;
  if (wide) {
    get(buffer, take * 2);
  } else if (take) {
    // The bytes land in the front of the buffer and widen in place, last first.
    Byte *bytes = reinterpret_cast<Byte *>(buffer);
    get(bytes, take);
    CharTablesReady();
    for (Long i = take - 1; i >= 0; --i) buffer[i] = AnsiToWide[bytes[i]];
  }
  if (buffer && size > 0) buffer[take] = 0;
  getRaw(nullptr, (count - take) * (wide ? 2 : 1));
}

template <typename T> File &File::getStrInto(T &s, Bool previous) {
  s.clear();
  Long count;
  Bool wide;
  if (readCount(count, wide, previous) && countFits(count, wide ? 2 : 1)) readChars(s, count, wide);
  // Once the File has failed every string reads as empty.
  if (!ok) s.clear();
  return *this;
}

template <typename C> File &File::getStrBuffer(C *buffer, Int size, Bool previous) {
  Long count;
  Bool wide;
  if (readCount(count, wide, previous)) {
    if (countFits(count, wide ? 2 : 1)) readChars(buffer, size, count, wide);
  } else if (buffer && size > 0) {
    buffer[0] = 0;
  }
  if (!ok && buffer && size > 0) buffer[0] = 0;
  return *this;
}

String File::getStr() {
  String s;
  getStr(s);
  return s;
}
File &File::getStr(String &s) { return getStrInto(s, false); }
File &File::getStr(String8 &s) { return getStrInto(s, false); }
File &File::getStr(Char8 *buffer, Int size) { return getStrBuffer(buffer, size, false); }
File &File::getStr(Char *buffer, Int size) { return getStrBuffer(buffer, size, false); }

template <typename C> Bool File::getStrEqualTo(const C *text, Bool case_sensitive, Int length) {
  Char units[128];
  units[0] = 0;
  Long count = 0;
  Bool wide;
  if (readCount(count, wide, false) && countFits(count, wide ? 2 : 1)) {
    if (count >= Long(std::size(units))) {
      String s;
      readChars(s, count, wide);
      if (!ok) s.clear();
      return (length < 0 || s.length() == length) && Compare(s(), text, case_sensitive) == 0;
    }
    readChars(units, Int(std::size(units)), count, wide);
  }
  if (!ok) units[0] = count = 0;
  return (length < 0 || count == length) && Compare(units, text, case_sensitive) == 0;
}

Bool File::getStrEqual(const Char *text, Bool case_sensitive) { return getStrEqualTo(text, case_sensitive, -1); }
Bool File::getStrEqual(const Char8 *text, Bool case_sensitive) { return getStrEqualTo(text, case_sensitive, -1); }
// The lengths too, either way, as Equal on two strings asks: a stored NUL ends only the compare.
Bool File::getStrEqual(const String &text, Bool case_sensitive) {
  return getStrEqualTo(text(), case_sensitive, text.length());
}

String File::getStrPrevious() {
  String s;
  getStrPrevious(s);
  return s;
}
File &File::getStrPrevious(String &s) { return getStrInto(s, true); }
File &File::getStrPrevious(String8 &s) { return getStrInto(s, true); }
File &File::getStrPrevious(Char8 *buffer, Int size) { return getStrBuffer(buffer, size, true); }
File &File::getStrPrevious(Char *buffer, Int size) { return getStrBuffer(buffer, size, true); }

String File::getStr32() {
  String s;
  getStr32(s);
  return s;
}

File &File::getStr32(String &s) {
  s.clear();
  Long count;
  Bool wide;
  if (readCount32(count, wide) && countFits(count, wide ? 2 : 1)) readChars(s, count, wide);
  if (!ok) s.clear();
  return *this;
}

File &File::getStr32(String8 &s) {
  s.clear();
  Long count;
  Bool wide;
  if (readCount32(count, wide) && countFits(count, wide ? 2 : 1)) readChars(s, count, wide);
  if (!ok) s.clear();
  return *this;
}

File &File::getStr32(Char *buffer, Int size) {
  Long count;
  Bool wide;
  if (readCount32(count, wide)) {
    if (countFits(count, wide ? 2 : 1)) readChars(buffer, size, count, wide);
  } else if (buffer && size > 0) {
    buffer[0] = 0;
  }
  if (!ok && buffer && size > 0) buffer[0] = 0;
  return *this;
}

template <typename S> S File::getTerminated() {
  using C = typename S::CharType;
  S s;
  Int n = 0;
  get(&n, 4);
  // The stored terminator is counted too; a count the File cannot hold is refused.
  if (ok && (n < 0 || n == 0x7FFFFFFF)) {
    ok = false;
    pos(size_);
  }
  if (ok && countFits(Long(n) + 1, Int(sizeof(C)))) {
    s.setCapacity(n + 1);
    readChars(s, n, sizeof(C) == 2);
    C terminator;
    get(&terminator, sizeof(C));
  }
  if (!ok) s.clear();
  return s;
}

String File::getStrZ() { return getTerminated<String>(); }
String8 File::getStr8Z() { return getTerminated<String8>(); }

// String writers.

void File::putChars(const Char *text, Int length, Bool wide) {
  if (wide) {
    put(text, Long(length) * 2);
    return;
  }
  // Only texts of ASCII characters are written narrow, and the code page keeps those as they are:
  // each unit's low byte, four units at a time.
  static_assert(std::endian::native == std::endian::little);
  // Each step narrowed into the File's room when it has it, else on the stack and put.
  Char8 staged[kChunk];
  for (Int done = 0; done < length;) {
    Int n = Int(MinLong(length - done, kChunk)), i = 0;
    Byte *at = room(n);
    Char8 *bytes = at ? reinterpret_cast<Char8 *>(at) : staged;
    for (; i + 4 <= n; i += 4) {
      ULong units;
      std::memcpy(&units, text + done + i, 8);
      UInt packed = UInt(units & 0xFF) | UInt((units >> 8) & 0xFF00) | UInt((units >> 16) & 0xFF0000) |
                    UInt((units >> 24) & 0xFF000000u);
      std::memcpy(bytes + i, &packed, 4);
    }
    for (; i < n; ++i) bytes[i] = Char8(text[done + i]);
    if (at) wrote(n);
    else put(bytes, n);
    done += n;
  }
}

void File::putChars(const Char8 *text, Int length, Bool wide) {
  if (!wide) {
    put(text, length);
    return;
  }
  CharTablesReady();
  Char staged[kChunk];
  for (Int done = 0; done < length;) {
    Int n = Int(MinLong(length - done, kChunk));
    const Long bytes = Long(n) * 2;
    Byte *at = room(bytes);
    // The room need not be aligned for a unit: each goes in as two bytes.
    Byte *units = at ? at : reinterpret_cast<Byte *>(staged);
    for (Int i = 0; i < n; ++i) std::memcpy(units + 2 * i, &AnsiToWide[Byte(text[done + i])], 2);
    if (at) wrote(bytes);
    else put(units, bytes);
    done += n;
  }
}

Bool File::putShortStr(const Char *text, Int length) {
  if (length > kChunk) return false;
  Byte count[5];
  const Int c = EncodeSInt(length, count);
  const Long n = c + Long(length);
  // Narrowed where put would copy it, when the File has the room: no staging, no second copy.
  if (Byte *at = room(n)) {
    if (NarrowAscii(text, length, reinterpret_cast<Char8 *>(at + c))) {
      std::memcpy(at, count, size_t(c));
      wrote(n);
      return true;
    }
  } else {
    Char8 bytes[kChunk];
    if (NarrowAscii(text, length, bytes)) {
      put(count, c);
      if (length) put(bytes, length);
      return true;
    }
  }
  // Not ASCII after all: the wide form, longer than the narrow one, covers what was narrowed.
  putSInt(-length);
  put(text, Long(length) * 2);
  return true;
}

File &File::putStr(const String &s) {
  if (putShortStr(s.data(), s.length())) return *this;
  Bool wide = s.hasNonAscii();
  putSInt(wide ? -s.length() : s.length());
  if (s.length()) putChars(s.data(), s.length(), wide);
  return *this;
}

File &File::putStr(const String8 &s) {
  Bool wide = s.hasNonAscii();
  putSInt(wide ? -s.length() : s.length());
  if (s.length()) putChars(s.data(), s.length(), wide);
  return *this;
}

File &File::putStr(const Char *text) {
  Int length = Length(text);
  if (putShortStr(text, length)) return *this;
  Bool wide = HasNonAscii(text);
  putSInt(wide ? -length : length);
  if (length) putChars(text, length, wide);
  return *this;
}

File &File::putStr(const Char8 *text) {
  Int length = Length(text);
  Bool wide = HasNonAscii(text);
  putSInt(wide ? -length : length);
  if (length) putChars(text, length, wide);
  return *this;
}

File &File::putStr32(const String &s) {
  Bool wide = s.hasNonAscii();
  UInt l = UInt(s.length()) | (wide ? 0x80000000u : 0u);
  put(&l, 4);
  if (s.length()) putChars(s.data(), s.length(), wide);
  return *this;
}

// Ids and names.

File &File::putUID(const UID &id) {
  Byte b[17];
  Int k = 16;
  while (k && !id.b[k - 1]) --k;
  b[0] = Byte(k);
  CopyMem(b + 1, id.b, k);
  put(b, k + 1);
  return *this;
}

UID File::getUID() {
  UID id;
  Byte k = 0;
  get(&k, 1);
  if (k <= 16) {
    if (k && !get(id.b, k)) id.zero();
  } else if (k == 255) {
    // A name written in the compact name-or-id form: skipped, only ids are wanted here.
    Long count;
    Bool wide;
    if (readCount(count, wide, false) && countFits(count, wide ? 2 : 1)) getRaw(nullptr, count * (wide ? 2 : 1));
  }
  return id;
}

File &File::putNameTagged(const Char *text) {
  UID id;
  if (!text || !*text) {
    Byte tag = 0;
    put(&tag, 1);
  } else if (id.fromText24(text)) {
    Byte b[17];
    b[0] = 2;
    CopyMem(b + 1, id.b, 16);
    put(b, 17);
  } else {
    Byte tag = 1;
    put(&tag, 1);
    Int length = Length(text);
    Bool wide = HasNonAscii(text);
    // The older string form: a positive count announces UTF-16 units.
    putSInt(wide ? length : -length);
    putChars(text, length, wide);
  }
  return *this;
}

String File::getNameTagged() {
  String s;
  Byte tag = 0;
  get(&tag, 1);
  if (tag == 1) {
    getStrPrevious(s);
  } else if (tag == 2) {
    UID id;
    get(id.b, 16);
    s = id.toText();
  }
  return s;
}

File &File::putNameCompact(const Char *text) {
  UID id;
  if (!text || !*text) {
    Byte k = 0;
    put(&k, 1);
  } else if (id.fromText24(text)) {
    putUID(id);
  } else {
    Byte k = 255;
    put(&k, 1);
    putStr(text);
  }
  return *this;
}

String File::getNameCompact() {
  String s;
  getNameCompact(s);
  return s;
}

File &File::getNameCompact(String &s) {
  s.clear();
  Byte k = 0;
  get(&k, 1);
  if (k >= 1 && k <= 16) {
    UID id;
    if (get(id.b, k)) s = id.toText();
  } else if (k == 255) {
    getStr(s);
  }
  return *this;
}
}  // namespace Ko
