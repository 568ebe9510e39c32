#pragma once
// Owned, growable, zero-terminated texts: Ko::String (UTF-16) and Ko::String8 (ANSI bytes).
#include "engine/core/chars.h"
#include "engine/core/types.h"

namespace Ko {
class String;
class String8;

// The record and the operations both widths share. A string without a buffer is the empty
// string; with a buffer, data[length] is 0 and capacity >= length + 1.
template <typename C, typename Self> class StringCore {
 public:
  using CharType = C;

  Int length() const { return length_; }
  Int capacity() const { return capacity_; }
  Bool is() const { return length_ > 0; }
  // The buffer, null while the string has none.
  const C *data() const { return data_; }
  // The text, never null.
  const C *operator()() const { return data_ ? data_ : Empty(); }
  // The character at i, 0 outside the text.
  C operator[](Int i) const { return UInt(i) < UInt(length_) ? data_[i] : C(0); }
  C first() const { return length_ ? data_[0] : C(0); }
  C last() const { return length_ ? data_[length_ - 1] : C(0); }

  // A buffer of exactly n characters (none for 0), keeping what fits of the old one. When the
  // new buffer cannot hold the text, the text is cut so that the terminator fits.
  Self &setCapacity(Int n) { return setCapacity(n, capacity_); }
  Self &setCapacity(Int n, Int keep);
  // Room for n characters and the terminator.
  Self &reserve(Int n);
  Self &clear() {
    length_ = 0;
    if (data_) data_[0] = 0;
    return self();
  }
  Self &free();

  // Appends one character without the zero test; the caller knows it is not 0.
  Self &pushChar(C c) {
    Int n = length_;
    C *d = data_;
    if (n + 1 >= capacity_) [[unlikely]]
      d = growForOne();
    d[n] = c;
    d[n + 1] = 0;
    length_ = n + 1;
    return self();
  }

  Self &insert(Int pos, C c);
  Self &insert(Int pos, const Self &text);
  Self &removeRange(Int pos, Int n);
  Self &removeLastChars(Int n);
  Self &truncate(Int n);
  // Keeps count characters from start on.
  Self &keep(Int start, Int count);
  // Removes tab, line feed, carriage return, space, U+00A0 and U+3000 at both ends.
  Self &trim();
  // Every from becomes to; a to of 0 removes them.
  Self &replaceChar(C from, C to);
  // n line feeds unless the string is empty or ends with one.
  Self &endLine(Int n = 1);
  // n spaces unless the string is empty or ends with a white character.
  Self &space(Int n = 1);
  Self &setTrailingSlash(Bool on);
  Bool hasNonAscii() const;

  // Appends n characters of text. The text may lie inside the string's own buffer.
  Self &appendRaw(const C *text, Int n);
  // The same, inline while the buffer has room: the common append of a short text.
  Self &append(const C *text, Int n) {
    Int len = length_;
    if (n > 0 && Long(len) + n < capacity_) [[likely]] {
      // A text inside the buffer ends before the free room begins, so the copy never overlaps.
      CopyShort(data_ + len, text, size_t(n) * sizeof(C));
      len += n;
      data_[len] = 0;
      length_ = len;
      return self();
    }
    return appendRaw(text, n);
  }

 protected:
  StringCore() = default;
  StringCore(const StringCore &) = delete;
  ~StringCore() { free(); }

  // Up to 16 bytes in two overlapping moves each way, no call; longer texts through memcpy.
  static void CopyShort(void *dest, const void *src, size_t bytes) {
    auto *d = static_cast<unsigned char *>(dest);
    auto *s = static_cast<const unsigned char *>(src);
    auto pair = [d, s, bytes](auto word) {
      decltype(word) a, b;
      __builtin_memcpy(&a, s, sizeof a);
      __builtin_memcpy(&b, s + bytes - sizeof b, sizeof b);
      __builtin_memcpy(d, &a, sizeof a);
      __builtin_memcpy(d + bytes - sizeof b, &b, sizeof b);
    };
    if (bytes > 16) __builtin_memcpy(d, s, bytes);
    else if (bytes >= 8) pair(0ull);
    else if (bytes >= 4) pair(0u);
    else if (bytes >= 2) pair(static_cast<unsigned short>(0));
    else *d = *s;
  }
  static const C *Empty() {
    static const C empty[1] = {0};
    return empty;
  }
  Self &self() { return static_cast<Self &>(*this); }
  // Grows the buffer by the append rule for `added` more characters.
  void grow(Int added);
  // Room for one more character when the buffer is full; returns the new buffer. Out of line,
  // so the append fast path keeps the length in a register.
  [[gnu::cold]] [[gnu::noinline]] C *growForOne();
  Self &insertRaw(Int pos, const C *text, Int n);
  // Assignment rule: reuses a large enough buffer, else takes exactly n + 1 characters.
  void assignRaw(const C *text, Int n);
  // An exact buffer for a new string of n characters.
  void constructRaw(const C *text, Int n);
  void swapRecord(StringCore &other) {
    C *d = data_;
    Int c = capacity_, l = length_;
    data_ = other.data_;
    capacity_ = other.capacity_;
    length_ = other.length_;
    other.data_ = d;
    other.capacity_ = c;
    other.length_ = l;
  }
  static Bool White(C c);

  C *data_ = nullptr;
  Int capacity_ = 0;
  Int length_ = 0;
};

extern template class StringCore<Char, String>;
extern template class StringCore<Char8, String8>;

class String : public StringCore<Char, String> {
 public:
  String() = default;
  String(const String &s) { constructRaw(s.data_, s.length_); }
  String(String &&s) noexcept { swapRecord(s); }
  String(const String8 &s);
  String(const Char8 *text);
  String(const Char *text);
  explicit String(Char c);
  explicit String(Int value);
  explicit String(UInt value);
  explicit String(Long value);
  explicit String(ULong value);
  explicit String(Bool value);
  explicit String(Flt value);  // 3 decimals
  explicit String(Dbl value);  // 9 decimals
  explicit String(const void *pointer);  // "0x" and 16 hexadecimal digits

  String &operator=(const String &s);
  String &operator=(String &&s) noexcept {
    swapRecord(s);
    return *this;
  }
  String &operator=(const String8 &s);
  String &operator=(const Char8 *text);
  String &operator=(const Char *text);
  String &operator=(Char c);
  String &operator=(Int value);
  String &operator=(UInt value);
  String &operator=(Long value);
  String &operator=(ULong value);
  String &operator=(Bool value);
  String &operator=(Flt value);
  String &operator=(Dbl value);
  String &operator=(const void *pointer);

  String &operator+=(const String &s) { return append(s.data_, s.length_); }
  String &operator+=(const String8 &s);
  String &operator+=(const Char8 *text);
  String &operator+=(const Char *text);
  String &operator+=(Char c) {
    if (c) pushChar(c);
    return *this;
  }
  String &operator+=(Char8 c) {
    if (c) pushChar(CharToWide(c));
    return *this;
  }
  String &operator+=(Int value);
  String &operator+=(UInt value);
  String &operator+=(Long value);
  String &operator+=(ULong value);
  String &operator+=(Byte value);
  String &operator+=(Bool value);
  String &operator+=(Flt value);
  String &operator+=(Dbl value);
  String &operator+=(const void *pointer);

  // Two hexadecimal digits per byte into buffer (count bytes). True when the text is exactly
  // that long and every digit is valid; bytes after a bad digit become 0.
  Bool hexToBytes(void *buffer, Int count) const;

 private:
  friend class String8;
  void appendAnsi(const Char8 *text);
  void assignAnsi(const Char8 *text);
};

class String8 : public StringCore<Char8, String8> {
 public:
  String8() = default;
  String8(const String8 &s) { constructRaw(s.data_, s.length_); }
  String8(String8 &&s) noexcept { swapRecord(s); }
  String8(const String &s);
  String8(const Char8 *text);

  String8 &operator=(const String8 &s);
  String8 &operator=(String8 &&s) noexcept {
    swapRecord(s);
    return *this;
  }
  String8 &operator=(const String &s);
  String8 &operator=(const Char8 *text);
  String8 &operator=(const Char *text);
  String8 &operator=(Int value);
  String8 &operator=(UInt value);
  String8 &operator=(Long value);
  String8 &operator=(ULong value);
  String8 &operator=(Bool value);
  String8 &operator=(Dbl value);

  String8 &operator+=(const String8 &s) { return append(s.data_, s.length_); }
  String8 &operator+=(const String &s);
  String8 &operator+=(const Char8 *text);
  String8 &operator+=(Char8 c) {
    if (c) pushChar(c);
    return *this;
  }
  String8 &operator+=(Char c) {
    if (c) pushChar(CharToAnsi(c));
    return *this;
  }
  String8 &operator+=(Int value);
  String8 &operator+=(Byte value);
  String8 &operator+=(Bool value);

 private:
  friend class String;
};

// Global empty strings onto which messages are built: EmptyString + "Can't load " + name.
extern const String EmptyString;
extern const String8 EmptyString8;

// Concatenation. The result of an lvalue left side is reserved at 1.5 times its length, and a
// temporary left side is appended to in place, so chains reallocate rarely.
String operator+(const String &a, const String &b);
String operator+(const String &a, const Char8 *b);
String operator+(const String &a, const Char *b);
String operator+(const String &a, Char8 c);
String operator+(const String &a, Char c);
String operator+(const String &a, Int value);
String operator+(const String &a, UInt value);
String operator+(const String &a, Long value);
String operator+(const String &a, ULong value);
String operator+(const String &a, Bool value);
String operator+(const String &a, Flt value);
String operator+(const String &a, Dbl value);
inline String operator+(String &&a, const String &b) { return static_cast<String &&>(a += b); }
inline String operator+(String &&a, const Char8 *b) { return static_cast<String &&>(a += b); }
inline String operator+(String &&a, const Char *b) { return static_cast<String &&>(a += b); }
inline String operator+(String &&a, Char8 c) { return static_cast<String &&>(a += c); }
inline String operator+(String &&a, Char c) { return static_cast<String &&>(a += c); }
inline String operator+(String &&a, Int value) { return static_cast<String &&>(a += value); }
inline String operator+(String &&a, UInt value) { return static_cast<String &&>(a += value); }
inline String operator+(String &&a, Long value) { return static_cast<String &&>(a += value); }
inline String operator+(String &&a, ULong value) { return static_cast<String &&>(a += value); }
inline String operator+(String &&a, Bool value) { return static_cast<String &&>(a += value); }
inline String operator+(String &&a, Flt value) { return static_cast<String &&>(a += value); }
inline String operator+(String &&a, Dbl value) { return static_cast<String &&>(a += value); }

String8 operator+(const String8 &a, const Char8 *b);
String8 operator+(const String8 &a, Int value);
inline String8 operator+(String8 &&a, const Char8 *b) { return static_cast<String8 &&>(a += b); }
inline String8 operator+(String8 &&a, Int value) { return static_cast<String8 &&>(a += value); }
// Mixed widths give a wide string.
String operator+(const String8 &a, const String &b);
String operator+(const String8 &a, const Char *b);

// Comparison of strings ignores case unless asked, as names and paths do throughout.
inline Int Compare(const String &a, const String &b, Bool case_sensitive = false) { return Compare(a(), b(), case_sensitive); }
inline Int Compare(const String &a, const Char *b, Bool case_sensitive = false) { return Compare(a(), b, case_sensitive); }
inline Int Compare(const String &a, const Char8 *b, Bool case_sensitive = false) { return Compare(a(), b, case_sensitive); }
inline Int Compare(const String8 &a, const String8 &b, Bool case_sensitive = false) { return Compare(a(), b(), case_sensitive); }
inline Int Compare(const String8 &a, const Char8 *b, Bool case_sensitive = false) { return Compare(a(), b, case_sensitive); }
// Texts of other lengths differ either way: only the end has the sort key 0, and every other
// character has one key.
inline Bool Equal(const String &a, const String &b, Bool case_sensitive = false) {
  return a.length() == b.length() && Compare(a(), b(), case_sensitive) == 0;
}
inline Bool Equal(const String &a, const Char *b, Bool case_sensitive = false) { return Compare(a(), b, case_sensitive) == 0; }
inline Bool Equal(const String &a, const Char8 *b, Bool case_sensitive = false) { return Compare(a(), b, case_sensitive) == 0; }
inline Bool Equal(const String8 &a, const String8 &b, Bool case_sensitive = false) {
  return a.length() == b.length() && Compare(a(), b(), case_sensitive) == 0;
}
inline Bool Equal(const String8 &a, const Char8 *b, Bool case_sensitive = false) { return Compare(a(), b, case_sensitive) == 0; }

// Whether the text holds exactly the n characters at b (length and every character, letter
// case counted). Short names are told faster by this loop than by a library call.
inline Bool SameChars(const String &a, const Char *b, Int n) {
  if (a.length() != n) return false;
  const Char *p = a.data();
  Int i = 0;
  while (i < n && p[i] == b[i]) ++i;
  return i == n;
}
inline Bool operator==(const String &a, const String &b) { return Equal(a, b); }
inline Bool operator==(const String &a, const Char *b) { return Equal(a, b); }
inline Bool operator==(const String &a, const Char8 *b) { return Equal(a, b); }
inline Bool operator==(const String8 &a, const String8 &b) { return Equal(a, b); }
inline Bool operator==(const String8 &a, const Char8 *b) { return Equal(a, b); }
inline Bool operator<(const String &a, const String &b) { return Compare(a, b) < 0; }
inline Bool operator>(const String &a, const String &b) { return Compare(a, b) > 0; }
inline Bool operator<=(const String &a, const String &b) { return Compare(a, b) <= 0; }
inline Bool operator>=(const String &a, const String &b) { return Compare(a, b) >= 0; }
inline Bool operator<(const String8 &a, const String8 &b) { return Compare(a, b) < 0; }
inline Bool operator>(const String8 &a, const String8 &b) { return Compare(a, b) > 0; }

// Every character through CaseDownTable.
String CaseDown(const String &s);
// count characters from start; a negative start shortens the count.
String Substring(const String &s, Int start, Int count);

// Strings of formatted numbers.
String FormatInt(Int value, Int digits = -1, Int group = 0);
String FormatUInt(UInt value, Int digits = -1, Int group = 0);
String FormatLong(Long value, Int digits = -1, Int group = 0);
String FormatULong(ULong value, Int digits = -1, Int group = 0);
String FormatReal(Dbl value, Int precision, Int group = 0);
String TextHex(ULong value, Int digits = -1, Int group = 0, Bool prefix = false);
// "0x" when asked, then two upper-case digits per byte; a null pointer gives "00" per byte.
String TextHexBytes(const void *bytes, Int count, Bool prefix);
}  // namespace Ko
