#pragma once
// 16-byte asset and record ids and their text forms. Asset files are named by the 24-character
// form, six base-41 digits per 32-bit word, least significant digit first.
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
// The digits of the id alphabet, value 0 first.
inline constexpr Char8 UIDDigits[] = "!#^-_0123456789abcdefghijklmnopqrstuvwxyz";
inline constexpr Int UIDBase = 41;
inline constexpr Int UIDTextLength = 24;

struct UID {
  // One 16-byte value seen as bytes, as little-endian words or as two little-endian halves.
  union {
    Byte b[16];
    UInt i[4];
    ULong l[2];
  };

  constexpr UID() : l{0, 0} {}
  constexpr UID(UInt w0, UInt w1, UInt w2, UInt w3) : i{w0, w1, w2, w3} {}
  constexpr UID(ULong lo, ULong hi) : l{lo, hi} {}

  UID &zero() {
    l[0] = l[1] = 0;
    return *this;
  }
  // The all-zero id refers to nothing.
  Bool valid() const { return (l[0] | l[1]) != 0; }

  // 16 random bytes shaped like a version-4 UUID, from this thread's generator (seeded once
  // from the kernel).
  UID &randomize();
  // A fresh id that is never the zero id.
  UID &makeNew();
  // From here on every thread's ids come from the seed and the thread's place among the threads
  // started, not from the kernel, so that a run that draws them in the same order repeats them.
  static void seedIds(ULong seed);
  // Every thread's ids from the kernel again, as at the start.
  static void kernelIds();
  // The calling thread's place: 0 for the first thread, the count of threads started before it
  // for the others (see Thread).
  static void setThreadOrdinal(ULong ordinal);

  // The 24-character form and its terminator into buffer, which holds at least 25 characters.
  Char *toText(Char *buffer) const;
  String toText() const;
  // "UID(w0, w1, w2, w3)" with the words in decimal.
  String toUidText() const;
  // 32 upper-case hexadecimal digits, byte 0 first.
  String toHex() const;

  // The readers leave the zero id on failure (fromUidText keeps the values when only the
  // closing parenthesis is missing, for the editor's id fields).
  Bool fromText24(const Char *text);
  Bool fromHex(const String &text);
  Bool fromUidText(const Char *text);
  // Any of the forms, with surrounding quotes or pasted text around them.
  Bool fromText(const String &text);

  Bool operator==(const UID &o) const { return l[0] == o.l[0] && l[1] == o.l[1]; }
  Bool operator!=(const UID &o) const { return !(*this == o); }
};
static_assert(sizeof(UID) == 16, "ids are stored as their 16 bytes");

// Order of ids for sorted lists: the high half decides first, then the low half.
inline Int Compare(const UID &a, const UID &b) {
  if (a.l[1] != b.l[1]) return a.l[1] < b.l[1] ? -1 : 1;
  if (a.l[0] != b.l[0]) return a.l[0] < b.l[0] ? -1 : 1;
  return 0;
}

// The id named by the last component of a path; the zero id for anything else.
UID FileNameToUID(const String &path);
// Any bytes in the id alphabet: 6 digits per 4 bytes, and 2, 3 or 5 for a tail of 1, 2 or 3.
String EncodeBytes(const void *data, Int size);
}  // namespace Ko
