#include "engine/core/uid.h"

#include <atomic>
#include <cstring>

#include "engine/math/text_vec.h"

#include "engine/core/calc.h"
#include "engine/core/number_text.h"
#include "engine/core/text.h"
#include "engine/platform/os/system_linux.h"

namespace Ko {
namespace {
// Value of an id digit, -1 for any other character. Upper-case letters read as lower-case.
Int DigitValue(Char c) {
  switch (c) {
    case '!': return 0;
    case '#': return 1;
    case '^': return 2;
    case '-': return 3;
    case '_': return 4;
    default: break;
  }
  if (c >= '0' && c <= '9') return 5 + Int(c - '0');
  if (c >= 'a' && c <= 'z') return 15 + Int(c - 'a');
  if (c >= 'A' && c <= 'Z') return 15 + Int(c - 'A');
  return -1;
}

// n digits of value, least significant first.
Char *PutDigits(Char *dest, UInt value, Int n) {
  for (Int k = 1; k < n; ++k) {
    *dest++ = Char(UIDDigits[value % UIDBase]);
    value /= UIDBase;
  }
  *dest++ = Char(UIDDigits[value % UIDBase]);
  return dest;
}


const Char *SkipWhite(const Char *t) {
  while (WhiteChar(*t)) ++t;
  return t;
}

// Past the white characters and one comma; null when no comma follows.
const Char *SkipSeparator(const Char *t) {
  t = SkipWhite(t);
  return *t == ',' ? t + 1 : nullptr;
}

Bool IsSeparator(Char c) { return c == '/' || c == '\\'; }

// A bijection of 64-bit values that spreads every input bit over the whole output.
ULong Mix64(ULong x) {
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The ids of one thread: 192 bits from the kernel, drawn at the thread's first id, and a count.
// Asking the kernel for every id costs a system call each. Ids mixed from the count and the
// kernel's key differ in at least 122 bits' worth within a thread (the mixing is a bijection of
// the count), and meet another thread's or another run's no more often than kernel-random ids.
// Once ids are seeded, the key comes from the seed and the thread's ordinal instead.
std::atomic<ULong> id_generation{0};  // counts the changes between the kernel and seeds
std::atomic<Bool> ids_seeded{false};
std::atomic<ULong> id_seed{0};
thread_local ULong thread_ordinal = 0;

struct IdStream {
  ULong key[2], count;
  ULong generation = 0;
  IdStream() { fromKernel(); }
  void fromKernel() {
    Byte seed[16], start[16];
    Platform::NewUUID(seed);
    Platform::NewUUID(start);
    std::memcpy(key, seed, sizeof(key));
    std::memcpy(&count, start, sizeof(count));
  }
  void follow() {
    const ULong g = id_generation.load(std::memory_order_acquire);
    if (g == generation) return;
    generation = g;
    if (!ids_seeded.load(std::memory_order_relaxed)) return fromKernel();
    key[0] = Mix64(id_seed.load(std::memory_order_relaxed) ^ Mix64(thread_ordinal + 1));
    key[1] = Mix64(key[0] + 0x9E3779B97F4A7C15ull);
    count = 0;
  }
};
thread_local IdStream Ids;
}  // namespace

void UID::seedIds(ULong seed) {
  id_seed.store(seed, std::memory_order_relaxed);
  ids_seeded.store(true, std::memory_order_relaxed);
  id_generation.fetch_add(1, std::memory_order_acq_rel);
}

void UID::kernelIds() {
  ids_seeded.store(false, std::memory_order_relaxed);
  id_generation.fetch_add(1, std::memory_order_acq_rel);
}

void UID::setThreadOrdinal(ULong ordinal) { thread_ordinal = ordinal; }

UID &UID::randomize() {
  IdStream &ids = Ids;
  ids.follow();
  // Both halves are bijections of the count; the high one also depends on the second key.
  l[0] = Mix64(ids.count++ + ids.key[0]);
  l[1] = Mix64(l[0] ^ ids.key[1]);
  // Shaped as a version-4 UUID, as the kernel's ids are.
  b[6] = Byte((b[6] & 0x0F) | 0x40);
  b[8] = Byte((b[8] & 0x3F) | 0x80);
  return *this;
}

UID &UID::makeNew() {
  do randomize();
  while (!valid());
  return *this;
}

Char *UID::toText(Char *buffer) const {
  Char *p = buffer;
  for (UInt w : i) p = PutDigits(p, w, 6);
  *p = 0;
  return buffer;
}

String UID::toText() const {
  Char buffer[UIDTextLength + 1];
  return String(toText(buffer));
}

String UID::toUidText() const {
  String s;
  s.reserve(4 + 4 * 10 + 3 * 2 + 1);
  s += u"UID(";
  for (Int k = 0; k < 4; ++k) {
    if (k) s += u", ";
    s += i[k];
  }
  s += Char(')');
  return s;
}

String UID::toHex() const { return TextHexBytes(b, 16, false); }

Bool UID::fromText24(const Char *text) {
  zero();
  if (!text) return false;
  UID id;
  for (Int w = 0; w < 4; ++w) {
    UInt value = 0, scale = 1;
    for (Int k = 0; k < 6; ++k, scale *= UIDBase) {
      Int d = DigitValue(*text++);
      if (d < 0) return false;
      value += UInt(d) * scale;  // wraps like the writer's inverse
    }
    id.i[w] = value;
  }
  if (*text) return false;
  *this = id;
  return true;
}

Bool UID::fromHex(const String &text) {
  UID id;
  if (!text.hexToBytes(id.b, 16)) return zero(), false;
  *this = id;
  return true;
}

Bool UID::fromUidText(const Char *text) {
  zero();
  if (!text) return false;
  const Char *t = SkipWhite(text);
  if ((t[0] == 'U' || t[0] == 'u') && (t[1] == 'I' || t[1] == 'i') && (t[2] == 'D' || t[2] == 'd')) t = SkipWhite(t + 3);
  if (*t != '(') return false;
  ++t;
  Int commas = 0;
  for (const Char *c = t; *c; ++c)
    if (*c == ',') ++commas;
  Int values;
  if (commas == 15) values = 16;
  else if (commas == 3) values = 4;
  else if (commas == 1) values = 2;
  else return false;

  UID id;
  for (Int k = 0; k < values; ++k) {
    if (k && !(t = SkipSeparator(t))) return false;
    CalcValue v;
    t = ParseValue(t, v, values != 2);
    if (!v.is()) return false;
    if (values == 16) id.b[k] = Byte(v.asUInt());
    else if (values == 4) id.i[k] = v.asUInt();
    else id.l[k] = v.asULong();
  }
  *this = id;
  return *SkipWhite(t) == ')';
}

Bool UID::fromText(const String &text) {
  String s(text);
  Int close = TextPosI(s(), Char(')'));
  if (close >= 0) s.truncate(close + 1);
  Int line = TextPosI(s(), Char('\n'));
  if (line >= 0) s.truncate(line);
  s.trim();
  if (s.first() == '"') s.removeRange(0, 1);
  Int quote = TextPosI(s(), Char('"'));
  if (quote >= 0) s.truncate(quote);
  if (fromHex(s) || fromUidText(s()) || fromText24(s())) return true;
  zero();
  return false;
}

UID FileNameToUID(const String &path) {
  UID id;
  const Char *name = path();
  for (const Char *p = name; *p; ++p)
    if (IsSeparator(*p)) name = p + 1;
  if (*name) id.fromText24(name);
  return id;
}

String EncodeBytes(const void *data, Int size) {
  String s;
  if (!data || size <= 0) return s;
  Long room = (Long(size) + 3) / 4 * 6;
  s.reserve(Int(room < 0x7FFFFFFE ? room : 0x7FFFFFFE));
  const Byte *p = static_cast<const Byte *>(data);
  Char digits[6];
  for (; size >= 4; size -= 4, p += 4) {
    UInt value = UInt(p[0]) | UInt(p[1]) << 8 | UInt(p[2]) << 16 | UInt(p[3]) << 24;
    s.appendRaw(digits, Int(PutDigits(digits, value, 6) - digits));
  }
  if (size > 0) {
    // The fewest digits that hold the largest value of the tail's bytes.
    static constexpr Int TailDigits[4] = {0, 2, 3, 5};
    UInt value = 0;
    for (Int k = 0; k < size; ++k) value |= UInt(p[k]) << (8 * k);
    s.appendRaw(digits, Int(PutDigits(digits, value, TailDigits[size]) - digits));
  }
  return s;
}
}  // namespace Ko
