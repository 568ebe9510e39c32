/*
 * Implements two owned text types of different character width over one shared buffer record, plus
 * the concatenation, slicing and number-text functions that return new strings. Text of the same
 * width goes through the raw construct, assign, append and insert methods; text of the other width
 * is converted one character at a time through lookup tables, which CharTablesReady must prepare
 * before they are read. Numbers are first written into a stack buffer and then assigned or
 * appended as narrow text. Capacities count the terminator, so a text of n characters needs n + 1.
 */
#include "engine/core/string.h"

#include <climits>
#include <cstring>
#include <cstdint>
#include <type_traits>

#include "engine/core/memory.h"
#include "engine/core/number_text.h"

namespace Ko {
// Constant initialization gives both a valid empty state before any dynamic initializer runs, so
// static objects elsewhere may build on them.
constinit const String EmptyString;
constinit const String8 EmptyString8;

namespace {
// A null text counts as empty, which lets the pointer overloads below accept null without a test
// of their own.
template <typename C> Int TextLength(const C *text) {
  if (!text) return 0;
  const C *p = text;
  while (*p) ++p;
  return static_cast<Int>(p - text);
}

// The byte count is computed as Long, since n characters of two bytes can exceed the Int range.
template <typename C> C *NewBuffer(Int n) { return static_cast<C *>(Alloc(Long(n) * Long(sizeof(C)))); }

// Capacity of a concatenation's result: 1.5 times what it needs, at least 16.
Int ConcatCapacity(Long total) {
  // A total of 20 needs 21 and gets 31; a total of 5 needs 6, would get 9 and is raised to 16.
  Long need = total + 1;
  Long cap = need + need / 2;
  // When the spare room alone passes the Int range it is given up; the program exits only if the
  // needed size itself does not fit.
  if (cap > INT_MAX) cap = need;
  if (cap < 16) cap = 16;
  if (cap > INT_MAX) OutOfMemoryExit(need * Long(sizeof(Char)));
  return static_cast<Int>(cap);
}

// The append rule: 1.5 times the capacity, at least what is needed and at least 16.
Int GrownCapacity(Int capacity, Long need, Long char_size) {
  // A full buffer of 16 that needs 17 grows to 24, while one of 100 that needs 300 gets exactly
  // 300. Growing by a factor keeps repeated short appends from reallocating each time.
  Long cap = Long(capacity) + capacity / 2;
  if (cap < need) cap = need;
  if (cap < 16) cap = 16;
  if (cap > INT_MAX) {
    if (need > INT_MAX) OutOfMemoryExit(need * char_size);
    cap = INT_MAX;
  }
  return static_cast<Int>(cap);
}

// Fixed allowances of the number forms when a concatenation reserves its result.
constexpr Int IntAllowance = 11, LongAllowance = 20, FltAllowance = 10, DblAllowance = 20;
// The same decimals serve assignment and append, so a value reads alike whichever way it enters a
// string.
constexpr Int FltDecimals = 3, DblDecimals = 9;

// "0x" and exactly 16 hexadecimal digits.
const char *PointerText(const void *pointer, char (&buffer)[NumberTextBuffer]) {
  return TextHex(static_cast<ULong>(reinterpret_cast<std::uintptr_t>(pointer)), buffer, 16, 0, true);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared core

template <typename C, typename Self> Bool StringCore<C, Self>::White(C c) {
  // Going through the unsigned type matters for bytes above 127: a signed 0xA0 would widen to
  // 0xFFFFFFA0 and miss the test. The 0x3000 case can match only in the wide string.
  UInt u = static_cast<UInt>(static_cast<std::make_unsigned_t<C>>(c));
  return u == 0x09 || u == 0x0A || u == 0x0D || u == 0x20 || u == 0xA0 || u == 0x3000;
}

// Replaces the buffer and keeps at most `keep` characters of the old one. From capacity 16 and
// length 10, n = 8 copies 8 characters and then cuts the length to 7 for the terminator; with keep
// = 3 the length becomes 3.
template <typename C, typename Self> Self &StringCore<C, Self>::setCapacity(Int n, Int keep) {
  if (n < 0) n = 0;
  if (keep < 0) keep = 0;
  // An equal capacity changes nothing, so `keep` cuts the text only when the buffer is really
  // replaced.
  if (n == capacity_) return self();
  // The new buffer is taken before the old one is released, because the kept text is copied
  // between them.
  C *buffer = NewBuffer<C>(n);
  Int copy = capacity_ < n ? capacity_ : n;
  if (keep < copy) copy = keep;
  if (buffer && copy > 0) CopyMem(buffer, data_, Long(copy) * Long(sizeof(C)));
  Ko::Free(data_);
  data_ = buffer;
  capacity_ = n;
  // The text is what was kept and what the buffer can hold with its terminator.
  if (!n) {
    length_ = 0;
  } else {
    if (length_ > copy) length_ = copy;
    if (length_ > n - 1) length_ = n - 1;
    data_[length_] = 0;
  }
  return self();
}

// Takes exactly n + 1 characters, without the spare room that grow adds, and never shrinks. Zero
// or a negative n does nothing.
template <typename C, typename Self> Self &StringCore<C, Self>::reserve(Int n) {
  if (n > 0 && capacity_ < Long(n) + 1) {
    // n + 1 would overflow Int here, so this request ends as out of memory.
    if (n == INT_MAX) OutOfMemoryExit(Long(n) * Long(sizeof(C)) + Long(sizeof(C)));
    setCapacity(n + 1, length_);
  }
  return self();
}

// Unlike clear, this gives the buffer back; the destructor runs it too.
template <typename C, typename Self> Self &StringCore<C, Self>::free() {
  Ko::Free(data_);
  capacity_ = 0;
  length_ = 0;
  return self();
}

template <typename C, typename Self> void StringCore<C, Self>::grow(Int added) {
  // Summed as Long so that two large lengths cannot wrap around before GrownCapacity checks the
  // limit.
  Long need = Long(length_) + Long(added) + 1;
  if (capacity_ >= need) return;
  setCapacity(GrownCapacity(capacity_, need, sizeof(C)), length_);
}

template <typename C, typename Self> C *StringCore<C, Self>::growForOne() {
  grow(1);
  return data_;
}

// The slow path behind append, and also complete by itself: null text or n <= 0 leaves the string
// as it is.
template <typename C, typename Self> Self &StringCore<C, Self>::appendRaw(const C *text, Int n) {
  if (!text || n <= 0) return self();
  if (Long(length_) + n + 1 > capacity_) {
    // A text inside the buffer moves with it.
    if (data_ && text >= data_ && text <= data_ + length_) {
      // Growing frees the old buffer, so the position is remembered as an offset and turned back
      // into a pointer in the new one. This is what makes appending a string to itself work.
      auto offset = text - data_;
      grow(n);
      text = data_ + offset;
    } else {
      grow(n);
    }
  }
  CopyMem(data_ + length_, text, Long(n) * Long(sizeof(C)));
  length_ += n;
  data_[length_] = 0;
  return self();
}

// Does nothing when text is the string's own start, and otherwise makes the string hold exactly n
// characters. Null or empty text empties the string but keeps its buffer for reuse.
template <typename C, typename Self> void StringCore<C, Self>::assignRaw(const C *text, Int n) {
  if (data_ && text == data_) return;
  if (!text || n <= 0) {
    clear();
    return;
  }
  if (data_ && text > data_ && text < data_ + capacity_) {
    // The string's own tail always fits.
    CopyMem(data_, text, Long(n) * Long(sizeof(C)));
  } else if (capacity_ < Long(n) + 1) {
    // The old text is not needed and the source lies outside the buffer, so the buffer can go
    // before the new one is taken.
    Ko::Free(data_);
    data_ = NewBuffer<C>(n + 1);
    capacity_ = n + 1;
    CopyMem(data_, text, Long(n) * Long(sizeof(C)));
  } else {
    CopyMem(data_, text, Long(n) * Long(sizeof(C)));
  }
  length_ = n;
  data_[n] = 0;
}

// For constructors only: it overwrites data_ without releasing anything, so the record must still
// be without a buffer. Null or empty text leaves it that way.
template <typename C, typename Self> void StringCore<C, Self>::constructRaw(const C *text, Int n) {
  if (!text || n <= 0) return;
  data_ = NewBuffer<C>(n + 1);
  capacity_ = n + 1;
  length_ = n;
  CopyMem(data_, text, Long(n) * Long(sizeof(C)));
  data_[n] = 0;
}

template <typename C, typename Self> Self &StringCore<C, Self>::insert(Int pos, C c) {
  // A 0 inside the text would end it early for readers that look for the terminator.
  if (!c) return self();
  return insertRaw(pos, &c, 1);
}

template <typename C, typename Self> Self &StringCore<C, Self>::insert(Int pos, const Self &text) {
  if (!text.length_) return self();
  // insertRaw moves the tail before it reads the source, which would disturb a source in the same
  // buffer. The copy keeps the source apart.
  if (&text == this) {
    Self copy(text);
    return insertRaw(pos, copy.data_, copy.length_);
  }
  return insertRaw(pos, text.data_, text.length_);
}

// Positions outside the text are clamped to its start or end. The source must not lie in this
// string's buffer.
template <typename C, typename Self> Self &StringCore<C, Self>::insertRaw(Int pos, const C *text, Int n) {
  if (pos < 0) pos = 0;
  if (pos > length_) pos = length_;
  Long need = Long(length_) + n + 1;
  Long tail = Long(length_ - pos) * Long(sizeof(C));
  if (capacity_ < need) {
    // The old buffer is kept until the new one holds head, text and tail.
    C *old = data_;
    Int cap = GrownCapacity(capacity_, need, sizeof(C));
    C *buffer = NewBuffer<C>(cap);
    CopyMem(buffer, old, Long(pos) * Long(sizeof(C)));
    CopyMem(buffer + pos, text, Long(n) * Long(sizeof(C)));
    CopyMem(buffer + pos + n, old + pos, tail);
    Ko::Free(old);
    data_ = buffer;
    capacity_ = cap;
  } else {
    // The tail moves first, or the inserted text would overwrite it. Inserting \"cd\" at 2 into
    // \"abef\" shifts \"ef\" to index 4 and then fills 2 and 3. The old and new places of the tail
    // may overlap.
    CopyMem(data_ + pos + n, data_ + pos, tail);
    CopyMem(data_ + pos, text, Long(n) * Long(sizeof(C)));
  }
  length_ += n;
  data_[length_] = 0;
  return self();
}

// The part of the range before the text is dropped: pos = -2 with n = 5 removes the first 3
// characters. The sum is tested as Long because n + pos could underflow Int.
template <typename C, typename Self> Self &StringCore<C, Self>::removeRange(Int pos, Int n) {
  if (pos < 0) {
    n = (Long(n) + pos < 0) ? 0 : n + pos;
    pos = 0;
  }
  if (pos >= length_ || n <= 0) return self();
  if (n > length_ - pos) n = length_ - pos;
  // The extra character carries the terminator along. Removing 2 at position 1 from \"abcde\"
  // moves 5 - 1 - 2 + 1 = 3 characters, \"de\" and the 0.
  CopyMem(data_ + pos, data_ + pos + n, Long(length_ - pos - n + 1) * Long(sizeof(C)));
  length_ -= n;
  return self();
}

// An empty string returns before the write below, as it may have no buffer to write to.
template <typename C, typename Self> Self &StringCore<C, Self>::removeLastChars(Int n) {
  if (!length_ || n <= 0) return self();
  length_ = n >= length_ ? 0 : length_ - n;
  data_[length_] = 0;
  return self();
}

template <typename C, typename Self> Self &StringCore<C, Self>::truncate(Int n) {
  if (n < 0) n = 0;
  // n below length_ also proves that a buffer exists, so the terminator can be written.
  if (n < length_) {
    length_ = n;
    data_[n] = 0;
  }
  return self();
}

// Cuts the end first, then the front. On \"abcdefg\", keep(2, 3) truncates to \"abcde\" and
// removes 2, leaving \"cde\". A negative start shortens the result: keep(-1, 3) leaves \"ab\".
template <typename C, typename Self> Self &StringCore<C, Self>::keep(Int start, Int count) {
  Long end = Long(start) + count;
  truncate(end < 0 ? 0 : (end > INT_MAX ? INT_MAX : static_cast<Int>(end)));
  if (start > 0) removeRange(0, start < length_ ? start : length_);
  return self();
}

// The end is cut before the front so that trailing white characters are not shifted. A text of
// white characters alone is already empty when the second scan starts.
template <typename C, typename Self> Self &StringCore<C, Self>::trim() {
  Int end = length_;
  while (end > 0 && White(data_[end - 1])) --end;
  truncate(end);
  Int start = 0;
  while (start < length_ && White(data_[start])) ++start;
  removeRange(0, start);
  return self();
}

template <typename C, typename Self> Self &StringCore<C, Self>::replaceChar(C from, C to) {
  if (!from || from == to || !length_) return self();
  // Compacts in place: out never passes i, so no unread character is overwritten. Removing '-'
  // from \"a-b-c\" leaves out at 3 and the text \"abc\".
  Int out = 0;
  for (Int i = 0; i < length_; ++i) {
    C c = data_[i];
    if (c == from) {
      if (!to) continue;
      c = to;
    }
    data_[out++] = c;
  }
  length_ = out;
  data_[out] = 0;
  return self();
}

template <typename C, typename Self> Self &StringCore<C, Self>::endLine(Int n) {
  // The test is made once, before the loop, so n = 2 on \"a\" adds both line feeds.
  if (length_ && data_[length_ - 1] != '\n')
    for (Int i = 0; i < n; ++i) pushChar('\n');
  return self();
}

template <typename C, typename Self> Self &StringCore<C, Self>::space(Int n) {
  if (length_ && !White(data_[length_ - 1]))
    for (Int i = 0; i < n; ++i) pushChar(' ');
  return self();
}

// Either slash counts as present, but the one added is a backslash. Switching off removes a single
// slash and leaves a text of one slash alone.
template <typename C, typename Self> Self &StringCore<C, Self>::setTrailingSlash(Bool on) {
  if (!length_) return self();
  C end = data_[length_ - 1];
  Bool slash = end == '/' || end == '\\';
  if (on) {
    if (!slash) pushChar('\\');
  } else if (slash && length_ > 1) {
    data_[--length_] = 0;
  }
  return self();
}

template <typename C, typename Self> Bool StringCore<C, Self>::hasNonAscii() const {
  // Eight bytes at a time: a unit above 127 sets a bit above the low seven of its lane. The
  // writers of every stored string ask this.
  constexpr ULong high = sizeof(C) == 1 ? 0x8080808080808080ull : 0xFF80FF80FF80FF80ull;
  const Byte *bytes = reinterpret_cast<const Byte *>(data_);
  const Long size = Long(length_) * Long(sizeof(C));
  ULong seen = 0;
  Long i = 0;
  for (; i + 8 <= size; i += 8) {
    // memcpy reads the word without asking anything of the buffer's alignment.
    ULong word;
    std::memcpy(&word, bytes + i, 8);
    seen |= word;
  }
  // The remaining units go into the lowest lane, which the mask covers as well. Five wide
  // characters are 10 bytes: one word takes 8, and k starts at 4 for the last one.
  for (Long k = i / Long(sizeof(C)); k < length_; ++k) seen |= ULong(static_cast<std::make_unsigned_t<C>>(data_[k]));
  return (seen & high) != 0;
}

// The member bodies live here, so these two instantiations supply what the header declares extern.
// Another character width would need its own line.
template class StringCore<Char, String>;
template class StringCore<Char8, String8>;

// ---------------------------------------------------------------------------------------------
// Width conversion

namespace {
// Assignment rule for a text of the other width, converted through the tables.
void AssignWide(Char *&data, Int &capacity, Int &length, const Char8 *text, Int n) {
  // Empty input keeps the buffer, as assignRaw does.
  if (n <= 0) {
    length = 0;
    if (data) data[0] = 0;
    return;
  }
  if (capacity < Long(n) + 1) {
    // The source has the other character width and so belongs to a different buffer; releasing the
    // old one first loses nothing.
    Free(data);
    data = NewBuffer<Char>(n + 1);
    capacity = n + 1;
  }
  CharTablesReady();
  // The Byte cast keeps the index in 0 to 255 where the narrow character type is signed.
  for (Int i = 0; i < n; ++i) data[i] = AnsiToWide[static_cast<Byte>(text[i])];
  length = n;
  data[n] = 0;
}
void AssignAnsi(Char8 *&data, Int &capacity, Int &length, const Char *text, Int n) {
  if (n <= 0) {
    length = 0;
    if (data) data[0] = 0;
    return;
  }
  if (capacity < Long(n) + 1) {
    Free(data);
    data = NewBuffer<Char8>(n + 1);
    capacity = n + 1;
  }
  CharTablesReady();
  // One byte comes out per UTF-16 unit, so the length carries over unchanged.
  for (Int i = 0; i < n; ++i) data[i] = WideToAnsi[text[i]];
  length = n;
  data[n] = 0;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// String

String::String(const String8 &s) { *this = s; }
String::String(const Char8 *text) { *this = text; }
String::String(const Char *text) { constructRaw(text, TextLength(text)); }
// A zero character gives the empty string, not a text of length 1.
String::String(Char c) {
  if (c) constructRaw(&c, 1);
}
String::String(Int value) { *this = value; }
String::String(UInt value) { *this = value; }
String::String(Long value) { *this = value; }
String::String(ULong value) { *this = value; }
String::String(Bool value) { *this = value; }
String::String(Flt value) { *this = value; }
String::String(Dbl value) { *this = value; }
String::String(const void *pointer) { *this = pointer; }

// Copying reuses this string's buffer when it is large enough; the move assignment in the header
// swaps records instead.
String &String::operator=(const String &s) {
  if (&s != this) assignRaw(s.data_, s.length_);
  return *this;
}
String &String::operator=(const String8 &s) {
  AssignWide(data_, capacity_, length_, s.data_, s.length_);
  return *this;
}
String &String::operator=(const Char8 *text) {
  AssignWide(data_, capacity_, length_, text, TextLength(text));
  return *this;
}
String &String::operator=(const Char *text) {
  assignRaw(text, TextLength(text));
  return *this;
}
String &String::operator=(Char c) {
  // A zero character passes length 0 and so clears the string.
  assignRaw(&c, c ? 1 : 0);
  return *this;
}
void String::assignAnsi(const Char8 *text) { AssignWide(data_, capacity_, length_, text, TextLength(text)); }
// The text lives in the local buffer, so it must be copied into the string before the function
// returns. The other number overloads follow the same pattern.
String &String::operator=(Int value) {
  char buffer[NumberTextBuffer];
  assignAnsi(Ko::FormatInt(value, buffer));
  return *this;
}
String &String::operator=(UInt value) {
  char buffer[NumberTextBuffer];
  assignAnsi(Ko::FormatUInt(value, buffer));
  return *this;
}
String &String::operator=(Long value) {
  char buffer[NumberTextBuffer];
  assignAnsi(Ko::FormatLong(value, buffer));
  return *this;
}
String &String::operator=(ULong value) {
  char buffer[NumberTextBuffer];
  assignAnsi(Ko::FormatULong(value, buffer));
  return *this;
}
// The cast selects the character overload. A plain char would promote to Int and store \"49\"
// instead of \"1\".
String &String::operator=(Bool value) { return *this = Char(value ? '1' : '0'); }
String &String::operator=(Flt value) {
  char buffer[NumberTextBuffer];
  assignAnsi(Ko::FormatReal(value, buffer, FltDecimals));
  return *this;
}
String &String::operator=(Dbl value) {
  char buffer[NumberTextBuffer];
  assignAnsi(Ko::FormatReal(value, buffer, DblDecimals));
  return *this;
}
String &String::operator=(const void *pointer) {
  char buffer[NumberTextBuffer];
  assignAnsi(PointerText(pointer, buffer));
  return *this;
}

String &String::operator+=(const String8 &s) {
  // The call operator gives an empty text rather than null. The length is then measured again up
  // to the first 0.
  appendAnsi(s());
  return *this;
}
String &String::operator+=(const Char8 *text) {
  appendAnsi(text);
  return *this;
}
String &String::operator+=(const Char *text) { return appendRaw(text, TextLength(text)); }
// Shared by the narrow texts and the number overloads. Growing first leaves room for the converted
// characters, which are written over the old terminator before a new one is set.
void String::appendAnsi(const Char8 *text) {
  Int n = TextLength(text);
  if (!n) return;
  grow(n);
  CharTablesReady();
  for (Int i = 0; i < n; ++i) data_[length_ + i] = AnsiToWide[static_cast<Byte>(text[i])];
  length_ += n;
  data_[length_] = 0;
}
String &String::operator+=(Int value) {
  char buffer[NumberTextBuffer];
  appendAnsi(Ko::FormatInt(value, buffer));
  return *this;
}
String &String::operator+=(UInt value) {
  char buffer[NumberTextBuffer];
  appendAnsi(Ko::FormatUInt(value, buffer));
  return *this;
}
String &String::operator+=(Long value) {
  char buffer[NumberTextBuffer];
  appendAnsi(Ko::FormatLong(value, buffer));
  return *this;
}
String &String::operator+=(ULong value) {
  char buffer[NumberTextBuffer];
  appendAnsi(Ko::FormatULong(value, buffer));
  return *this;
}
// A Byte is appended as a number, not as a character: 65 adds \"65\".
String &String::operator+=(Byte value) { return *this += UInt(value); }
// pushChar skips the zero test, which is fine for these two digits.
String &String::operator+=(Bool value) { return pushChar(value ? '1' : '0'); }
String &String::operator+=(Flt value) {
  char buffer[NumberTextBuffer];
  appendAnsi(Ko::FormatReal(value, buffer, FltDecimals));
  return *this;
}
String &String::operator+=(Dbl value) {
  char buffer[NumberTextBuffer];
  appendAnsi(Ko::FormatReal(value, buffer, DblDecimals));
  return *this;
}
String &String::operator+=(const void *pointer) {
  char buffer[NumberTextBuffer];
  appendAnsi(PointerText(pointer, buffer));
  return *this;
}

// Fills the whole buffer even when the text is bad, so the caller finds no stale bytes after a
// false result. With a null buffer only the length is tested, not the digits.
Bool String::hexToBytes(void *buffer, Int count) const {
  Bool ok = Long(length_) == 2 * Long(count);
  if (!buffer) return ok;
  Byte *out = static_cast<Byte *>(buffer);
  // Rounded up so that an odd last digit is still read: 3 digits give n = 2.
  Int n = (length_ + 1) / 2;
  if (count < n) n = count;
  Int i = 0;
  for (; i < n; ++i) {
    // For an odd length the last low index lies one past the text, where the index operator yields
    // 0.
    Int high = HexValue((*this)[2 * i]), low = HexValue((*this)[2 * i + 1]);
    if (high < 0) {
      ok = false;
      break;
    }
    if (low < 0) {
      // A good high digit before a bad low one is kept, so \"1x\" stores 0x10. The increment steps
      // past that byte, or the fill below would clear it.
      out[i++] = static_cast<Byte>(high * 16);
      ok = false;
      break;
    }
    out[i] = static_cast<Byte>(high * 16 + low);
  }
  for (; i < count; ++i) out[i] = 0;
  return ok;
}

// ---------------------------------------------------------------------------------------------
// String8

String8::String8(const String &s) { *this = s; }
// Same width, so the text is copied without the tables; the constructor above converts.
String8::String8(const Char8 *text) { constructRaw(text, TextLength(text)); }

String8 &String8::operator=(const String8 &s) {
  if (&s != this) assignRaw(s.data_, s.length_);
  return *this;
}
String8 &String8::operator=(const String &s) {
  // Characters are converted by count rather than up to a terminator.
  AssignAnsi(data_, capacity_, length_, s.data_, s.length_);
  return *this;
}
String8 &String8::operator=(const Char8 *text) {
  assignRaw(text, TextLength(text));
  return *this;
}
String8 &String8::operator=(const Char *text) {
  AssignAnsi(data_, capacity_, length_, text, TextLength(text));
  return *this;
}
String8 &String8::operator=(Int value) {
  char buffer[NumberTextBuffer];
  // Assigning the buffer as a narrow text needs no table here, because the width is already right.
  return *this = Ko::FormatInt(value, buffer);
}
String8 &String8::operator=(UInt value) {
  char buffer[NumberTextBuffer];
  return *this = Ko::FormatUInt(value, buffer);
}
String8 &String8::operator=(Long value) {
  char buffer[NumberTextBuffer];
  return *this = Ko::FormatLong(value, buffer);
}
String8 &String8::operator=(ULong value) {
  char buffer[NumberTextBuffer];
  return *this = Ko::FormatULong(value, buffer);
}
String8 &String8::operator=(Bool value) {
  Char8 c = value ? '1' : '0';
  // Passed as a one-character text: this class has no assignment from a single character, and a
  // plain char would be taken as a number.
  assignRaw(&c, 1);
  return *this;
}

String8 &String8::operator=(Dbl value) {
  char buffer[NumberTextBuffer];
  return *this = Ko::FormatReal(value, buffer, DblDecimals);
}

// The source is another type and cannot share this buffer, so growing cannot invalidate it.
String8 &String8::operator+=(const String &s) {
  if (!s.length_) return *this;
  grow(s.length_);
  CharTablesReady();
  for (Int i = 0; i < s.length_; ++i) data_[length_ + i] = WideToAnsi[s.data_[i]];
  length_ += s.length_;
  data_[length_] = 0;
  return *this;
}
String8 &String8::operator+=(const Char8 *text) { return appendRaw(text, TextLength(text)); }
String8 &String8::operator+=(Int value) {
  char buffer[NumberTextBuffer];
  return *this += static_cast<const Char8 *>(Ko::FormatInt(value, buffer));
}
// Written as digits like the wide version, through the unsigned formatter.
String8 &String8::operator+=(Byte value) {
  char buffer[NumberTextBuffer];
  return *this += static_cast<const Char8 *>(Ko::FormatUInt(value, buffer));
}
String8 &String8::operator+=(Bool value) { return pushChar(value ? '1' : '0'); }

// ---------------------------------------------------------------------------------------------
// Concatenation

namespace {
// The left operand copied into a buffer reserved for the whole result.
String ConcatStart(const String &a, Long right) {
  // Two empty operands give a string without a buffer. Otherwise the capacity covers both sides,
  // so appending the right one afterwards does not reallocate: 3 + 3 characters reserve 16.
  String r;
  if (Long(a.length()) + right == 0) return r;
  r.setCapacity(ConcatCapacity(Long(a.length()) + right));
  r.appendRaw(a.data(), a.length());
  return r;
}
String ConcatStart(const String8 &a, Long right) {
  String r;
  if (Long(a.length()) + right == 0) return r;
  r.setCapacity(ConcatCapacity(Long(a.length()) + right));
  // The narrow left side is widened while it is appended, so the mixed operators share the code of
  // the wide ones.
  r += a;
  return r;
}
}  // namespace

String operator+(const String &a, const String &b) {
  // Nothing to add: the plain copy takes an exact buffer instead of a reserved one.
  if (!b.length()) return a;
  String r = ConcatStart(a, b.length());
  r += b;
  return r;
}
String operator+(const String &a, const Char8 *b) {
  Int n = TextLength(b);
  if (!n) return a;
  String r = ConcatStart(a, n);
  r += b;
  return r;
}
String operator+(const String &a, const Char *b) {
  Int n = TextLength(b);
  if (!n) return a;
  String r = ConcatStart(a, n);
  r += b;
  return r;
}
// The narrow character counts as one, since widening yields a single wide character.
String operator+(const String &a, Char8 c) {
  if (!c) return a;
  String r = ConcatStart(a, 1);
  r += c;
  return r;
}
String operator+(const String &a, Char c) {
  if (!c) return a;
  String r = ConcatStart(a, 1);
  r += c;
  return r;
}
namespace {
// a followed by a value's text, with room for `allowance` characters taken at once.
template <typename T> String ConcatValue(const String &a, T value, Long allowance) {
  // The allowance only sets the first reservation; a longer number text still fits, because +=
  // grows the buffer.
  String r = ConcatStart(a, allowance);
  r += value;
  return r;
}
}  // namespace
// 11 characters hold the longest Int text, \"-2147483648\".
String operator+(const String &a, Int value) { return ConcatValue(a, value, IntAllowance); }
String operator+(const String &a, UInt value) { return ConcatValue(a, value, IntAllowance); }
// 20 characters hold both extremes, \"-9223372036854775808\" and the largest ULong,
// \"18446744073709551615\".
String operator+(const String &a, Long value) { return ConcatValue(a, value, LongAllowance); }
String operator+(const String &a, ULong value) { return ConcatValue(a, value, LongAllowance); }
String operator+(const String &a, Bool value) { return ConcatValue(a, value, 1); }
String operator+(const String &a, Flt value) { return ConcatValue(a, value, FltAllowance); }
String operator+(const String &a, Dbl value) { return ConcatValue(a, value, DblAllowance); }

String8 operator+(const String8 &a, const Char8 *b) {
  Int n = TextLength(b);
  if (!n) return a;
  String8 r;
  if (a.length() + Long(n)) r.setCapacity(ConcatCapacity(Long(a.length()) + n));
  // An empty left side is skipped by appendRaw, leaving the reserved buffer for b alone.
  r.appendRaw(a.data(), a.length());
  r += b;
  return r;
}
String8 operator+(const String8 &a, Int value) {
  String8 r;
  // Reserved at once, as a number always adds at least one character.
  r.setCapacity(ConcatCapacity(Long(a.length()) + IntAllowance));
  r.appendRaw(a.data(), a.length());
  r += value;
  return r;
}
String operator+(const String8 &a, const String &b) {
  // The result is wide even when nothing is added, so the narrow side is converted on its own.
  if (!b.length()) return String(a);
  String r = ConcatStart(a, b.length());
  r += b;
  return r;
}
String operator+(const String8 &a, const Char *b) {
  Int n = TextLength(b);
  if (!n) return String(a);
  String r = ConcatStart(a, n);
  r += b;
  return r;
}

// ---------------------------------------------------------------------------------------------
// Whole-string functions

String CaseDown(const String &s) {
  String r(s);
  CharTablesReady();
  // r owns a fresh copy, so writing through the cast does not touch s. An empty r has a null
  // pointer here, but the loop then does not run.
  Char *p = const_cast<Char *>(r.data());
  for (Int i = 0; i < r.length(); ++i) p[i] = CaseDownTable[p[i]];
  return r;
}

// start = -2 with count = 5 gives the first 3 characters. The count is held at INT_MIN if the
// shift would underflow, and a start past the end gives an empty string.
String Substring(const String &s, Int start, Int count) {
  if (start < 0) {
    count = (Long(count) + start < Long(INT_MIN)) ? INT_MIN : count + start;
    start = 0;
  }
  if (start > s.length()) return String();
  // start now lies between 0 and the length, so the subtraction cannot go negative or overflow.
  if (count > s.length() - start) count = s.length() - start;
  String r;
  if (count < 1) return r;
  // An exact buffer, since a slice is not expected to grow as a concatenation is.
  r.setCapacity(count + 1);
  r.appendRaw(s.data() + start, count);
  return r;
}

namespace {
// The pointer type selects the converting constructor, which copies the text out of the caller's
// stack buffer.
String FromNumberText(const char *text) { return String(static_cast<const Char8 *>(text)); }
}  // namespace

String FormatInt(Int value, Int digits, Int group) {
  char buffer[NumberTextBuffer];
  // The buffer argument selects the overload that writes characters, so this is not a recursive
  // call. The functions below work the same way.
  return FromNumberText(FormatInt(value, buffer, digits, group));
}
String FormatUInt(UInt value, Int digits, Int group) {
  char buffer[NumberTextBuffer];
  return FromNumberText(FormatUInt(value, buffer, digits, group));
}
String FormatLong(Long value, Int digits, Int group) {
  char buffer[NumberTextBuffer];
  return FromNumberText(FormatLong(value, buffer, digits, group));
}
String FormatULong(ULong value, Int digits, Int group) {
  char buffer[NumberTextBuffer];
  return FromNumberText(FormatULong(value, buffer, digits, group));
}

String FormatReal(Dbl value, Int precision, Int group) {
  char buffer[NumberTextBuffer];
  return FromNumberText(FormatReal(value, buffer, precision, group));
}
String TextHex(ULong value, Int digits, Int group, Bool prefix) {
  char buffer[NumberTextBuffer];
  return FromNumberText(TextHex(value, buffer, digits, group, prefix));
}

String TextHexBytes(const void *bytes, Int count, Bool prefix) {
  static const char Digits[] = "0123456789ABCDEF";
  String r;
  if (count < 0) count = 0;
  // Three bytes with the prefix make 3 * 2 + 2 = 8 characters.
  Long size = Long(count) * 2 + (prefix ? 2 : 0);
  // INT_MAX itself is refused as well, because the terminator needs one more.
  if (size >= INT_MAX) OutOfMemoryExit(size * Long(sizeof(Char)));
  // Reserving the full size up front means that none of the appends below reallocates.
  r.reserve(static_cast<Int>(size));
  if (prefix) r += "0x";
  const Byte *p = static_cast<const Byte *>(bytes);
  for (Int i = 0; i < count; ++i) {
    Byte b = p ? p[i] : 0;
    // High half first: 0x2F gives '2' and then 'F'.
    r.pushChar(Digits[b >> 4]);
    r.pushChar(Digits[b & 15]);
  }
  return r;
}
}  // namespace Ko
