/*
 * Measures, copies, searches, replaces and splits zero-terminated text in 8-bit and 16-bit
 * characters, and relates paths to folders. A pattern search goes through FindPattern, which works
 * out the word boundaries and the pattern's compare values, then Scan looks for the first
 * character and Pattern::at settles each candidate. Conversions, sort keys and word tests read
 * shared tables, so CharTablesReady has to run before the helpers that use them. Copies take the
 * size of the whole buffer, cut what does not fit and end with a terminator.
 */
#include "engine/core/text.h"

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Ko {
namespace {
inline Bool IsSeparator(Char c) { return c == '/' || c == '\\'; }

// Value, sort key and word test of a character of either width.
inline Char Wide(Char c) { return c; }
inline Char Wide(Char8 c) { return AnsiToWide[static_cast<Byte>(c)]; }
inline UShort Key(Char c) { return CharOrder[c]; }
inline UShort Key(Char8 c) { return CharOrder8[static_cast<Byte>(c)]; }
template <typename C> inline Bool IsWord(C c) { return CharKindFast(Wide(c)) == CHAR_WORD; }

template <typename A, typename B> inline Bool Same(A a, B b, Bool case_sensitive) {
  return case_sensitive ? Wide(a) == Wide(b) : Key(a) == Key(b);
}

// The pattern matches the text at its start; the end of the text matches no pattern character.
template <typename T, typename P> Bool MatchAt(const T *text, const P *pattern, Bool case_sensitive) {
  for (; *pattern; ++pattern, ++text)
    if (!*text || !Same(*text, *pattern, case_sensitive)) return false;
  return true;
}

// Which ends of a pattern need a word boundary under whole-word matching.
template <typename P> struct WordEnds {
  Bool before = false, after = false;
  WordEnds(const P *pattern, Int length, Bool whole) {
    if (whole && length > 0) {
      // A side is tested only if the pattern's own end character is a word character: for "+x",
      // with + not being one, whole-word matching checks just the right side.
      before = IsWord(pattern[0]);
      after = IsWord(pattern[length - 1]);
    }
  }
};

// What the search compares a character by: its value, or its sort key when case is ignored.
template <Bool CaseSensitive, typename C> inline UShort SearchValue(C c) {
  if constexpr (CaseSensitive) return UShort(Wide(c));
  else return Key(c);
}

// The pattern's values, taken once so that the search compares plain numbers.
template <Bool CaseSensitive, typename P> struct Pattern {
  // Values beyond the first 64 are not kept; MatchAt compares those from the pattern itself, which
  // at length 70 means positions 64 to 69.
  static constexpr Int kKept = 64;
  UShort kept[kKept];
  Int n, length;
  const P *text;
  const WordEnds<P> &ends;
  Pattern(const P *pattern, Int length, const WordEnds<P> &ends) : length(length), text(pattern), ends(ends) {
    n = length < kKept ? length : kKept;
    for (Int i = 0; i < n; ++i) kept[i] = SearchValue<CaseSensitive>(pattern[i]);
  }
  // 1: the pattern is at pos (whose first character matches); 0: it is not; -1: the text ends
  // inside this try, so every later one fails too.
  template <typename T> Int at(const T *text_, Int pos) const {
    Int k = 1;
    for (; k < n; ++k) {
      T t = text_[pos + k];
      if (!t) return -1;
      if (SearchValue<CaseSensitive>(t) != kept[k]) return 0;
    }
    if (n < length && !MatchAt(text_ + pos + n, text + n, CaseSensitive)) return 0;
    if (ends.before && pos > 0 && IsWord(text_[pos - 1])) return 0;
    if (ends.after && IsWord(text_[pos + length])) return 0;
    return 1;
  }
};

// The scan looks for the first character and tries the rest only where it is found.
template <Bool CaseSensitive, typename T, typename P> Int Scan(const T *text, const Pattern<CaseSensitive, P> &pattern) {
  const UShort first = pattern.kept[0];
  // A failed try moves pos on by one, not by the characters matched, so overlapping starts are
  // tried: "aab" in "aaab" fails at 0 and is found at 1.
  for (Int pos = 0;; ++pos) {
    T c;
    while ((c = text[pos]) && SearchValue<CaseSensitive>(c) != first) ++pos;
    if (!c) return -1;
    Int r = pattern.at(text, pos);
    if (r) return r > 0 ? pos : -1;
  }
}

#if defined(__SSE2__)
// Exact search in 16-bit text, eight characters at a time. The loads are aligned, so they never
// reach into a page the text does not touch, though they read around its ends within their 16
// bytes; those lanes are masked off before the text starts and the terminator stops the scan.
template <typename P>
__attribute__((no_sanitize_address)) Int ScanWide(const Char *text, const Pattern<true, P> &pattern) {
  const __m128i want = _mm_set1_epi16(Short(pattern.kept[0])), zero = _mm_setzero_si128();
  uintptr_t start = reinterpret_cast<uintptr_t>(text);
  const Char *block = reinterpret_cast<const Char *>(start & ~uintptr_t(15));
  // For text that starts 6 bytes into its block, valid is 0xFFFF << 6: bits 6 to 15 remain, which
  // are lanes 3 to 7, and higher bits drop out against the 16-bit mask.
  UInt valid = 0xFFFFu << (start & 15);
  for (;; block += 8, valid = 0xFFFFu) {
    __m128i v = _mm_load_si128(reinterpret_cast<const __m128i *>(block));
    UInt hits = UInt(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, want), _mm_cmpeq_epi16(v, zero)))) & valid;
    for (; hits; hits &= hits - 1) {
      UInt byte = UInt(__builtin_ctz(hits));
      // A hit in lane 2 sets bits 4 and 5: this clears bit 4 and the loop's step clears bit 5, so
      // the next round sees the next lane.
      hits &= ~(1u << byte);  // the lane's other byte
      const Char *at = block + byte / 2;
      // Hits are taken from the lowest lane up, so lanes past the terminator in the same block are
      // never tried.
      if (!*at) return -1;
      Int pos = Int(at - text);
      Int r = pattern.at(text, pos);
      if (r) return r > 0 ? pos : -1;
    }
  }
}
// Only the case-sensitive search has a vector form, since sort keys need a table lookup for each
// character. A specialization must be declared before the first use that would instantiate it, so
// these stand ahead of FindPatternAs.
template <> inline Int Scan(const Char *text, const Pattern<true, Char> &pattern) { return ScanWide(text, pattern); }
template <> inline Int Scan(const Char *text, const Pattern<true, Char8> &pattern) { return ScanWide(text, pattern); }
#endif

template <Bool CaseSensitive, typename T, typename P>
Int FindPatternAs(const T *text, const P *pattern, Int length, const WordEnds<P> &ends) {
  return Scan<CaseSensitive>(text, Pattern<CaseSensitive, P>(pattern, length, ends));
}

template <typename T, typename P> Int FindPattern(const T *text, const P *pattern, Bool case_sensitive, Bool whole) {
  // An empty pattern ends here, so Pattern always has the first value that Scan reads.
  if (!text || !pattern || !*pattern) return -1;
  CharTablesReady();
  Int length = Length(pattern);
  WordEnds<P> ends(pattern, length, whole);
  return case_sensitive ? FindPatternAs<true>(text, pattern, length, ends)
                        : FindPatternAs<false>(text, pattern, length, ends);
}

template <typename T, typename P> Bool Contains(const T *text, const P *pattern, Bool case_sensitive, Bool whole) {
  if (!text || !pattern) return false;
  // An empty pattern is contained in any text, though FindPattern reports -1 for it.
  if (!*pattern) return true;
  return FindPattern(text, pattern, case_sensitive, whole) >= 0;
}

template <typename P> Bool StartsWith(const Char *text, const P *prefix, Bool case_sensitive, Bool whole) {
  if (!text || !prefix) return false;
  if (!*prefix) return true;
  CharTablesReady();
  if (!MatchAt(text, prefix, case_sensitive)) return false;
  Int length = Length(prefix);
  // Whole-word matching asks for a boundary only behind the prefix, as its front is the start of
  // the text. The match above has proved text[length] to be the terminator at the furthest.
  return !(whole && IsWord(prefix[length - 1]) && IsWord(text[length]));
}

template <typename D, typename S> D *CopyConverted(D *dest, const S *src, Int size, D (*convert)(S)) {
  // size counts characters including the terminator: size 4 turns "hello" into "hel". A null src
  // gives an empty text, while a null dest or a size below 1 writes nothing.
  if (!dest || size <= 0) return dest;
  Int n = 0;
  if (src)
    for (; n < size - 1 && src[n]; ++n) dest[n] = convert(src[n]);
  dest[n] = 0;
  return dest;
}
template <typename C> C Same1(C c) { return c; }
Char8 ToAnsi(Char c) { return WideToAnsi[c]; }
Char ToWide(Char8 c) { return AnsiToWide[static_cast<Byte>(c)]; }

enum class PathRelation { Outside, Same, Inside };

// Walks path and folder together; for a path inside the folder `below` receives the part under it.
template <typename F> PathRelation RelatePath(const Char *path, const F *folder, const Char *&below) {
  CharTablesReady();
  const F *start = folder;
  for (;; ++path, ++folder) {
    Char p = *path;
    F f = *folder;
    if (Key(p) == Key(f)) {
      if (!p) return PathRelation::Same;
      continue;
    }
    if (IsSeparator(p) && IsSeparator(Wide(f))) continue;
    if (!f) {
      if (IsSeparator(p)) {
        below = path + 1;
        return PathRelation::Inside;
      }
      // Only a folder that ends in its own separator may be followed directly by more path, so
      // C:\Database is outside C:\Data.
      if (folder > start && IsSeparator(Wide(folder[-1]))) {
        below = path;
        return PathRelation::Inside;
      }
      return PathRelation::Outside;
    }
    // The path may lack the folder's final separator: C:\Data is the same as C:\Data\.
    if (!p && IsSeparator(Wide(f)) && !folder[1]) return PathRelation::Same;
    return PathRelation::Outside;
  }
}
}  // namespace

Int Length(const Char8 *text) {
  if (!text) return 0;
  const Char8 *p = text;
  while (*p) ++p;
  return static_cast<Int>(p - text);
}
Int Length(const Char *text) {
  if (!text) return 0;
  const Char *p = text;
  while (*p) ++p;
  return static_cast<Int>(p - text);
}

Char8 *CopyText(Char8 *dest, const Char8 *src, Int size) { return CopyConverted(dest, src, size, &Same1<Char8>); }
Char *CopyText(Char *dest, const Char *src, Int size) { return CopyConverted(dest, src, size, &Same1<Char>); }
Char8 *CopyText(Char8 *dest, const Char *src, Int size) {
  CharTablesReady();
  return CopyConverted(dest, src, size, &ToAnsi);
}
Char *CopyText(Char *dest, const Char8 *src, Int size) {
  CharTablesReady();
  return CopyConverted(dest, src, size, &ToWide);
}

Int CopyTextCount(Char *dest, const Char *src, Int size) {
  if (!dest || size <= 0) return 0;
  CopyText(dest, src, size);
  return Length(dest);
}

Char *AppendText(Char *dest, const Char8 *src, Int size) {
  if (!dest || !src) return dest;
  Int length = Length(dest);
  // size is the whole buffer, and the text already there uses part of it: "abc" in a size of 6
  // leaves room for 2 characters and the terminator.
  if (size - length <= 1) return dest;
  CopyText(dest + length, src, size - length);
  return dest;
}

Char *MergePath(Char *dest, const Char *folder, const Char *name, Int size) {
  if (!dest || size <= 0) return dest;
  Int n = CopyTextCount(dest, folder, size);
  // The separator goes in only if the terminator still fits behind it: a 7-character folder in
  // size 8 gets none, and name is cut to nothing. An empty folder gets none either, so the result
  // is the bare name.
  if (n > 0 && !IsSeparator(dest[n - 1]) && n + 1 < size) {
    dest[n++] = '\\';
    dest[n] = 0;
  }
  CopyText(dest + n, name, size - n);
  return dest;
}

const Char8 *TextPos(const Char8 *text, Char8 c) {
  if (!text || !c) return nullptr;
  for (; *text; ++text)
    if (*text == c) return text;
  return nullptr;
}
const Char *TextPos(const Char *text, Char c) {
  if (!text || !c) return nullptr;
  for (; *text; ++text)
    if (*text == c) return text;
  return nullptr;
}
Int TextPosI(const Char8 *text, Char8 c) {
  const Char8 *p = TextPos(text, c);
  return p ? static_cast<Int>(p - text) : -1;
}
Int TextPosI(const Char *text, Char c) {
  const Char *p = TextPos(text, c);
  return p ? static_cast<Int>(p - text) : -1;
}

const Char8 *TextPos(const Char8 *text, const Char8 *pattern, Bool case_sensitive, Bool whole) {
  Int i = FindPattern(text, pattern, case_sensitive, whole);
  return i < 0 ? nullptr : text + i;
}
Int TextPosI(const Char8 *text, const Char8 *pattern, Bool case_sensitive, Bool whole) {
  return FindPattern(text, pattern, case_sensitive, whole);
}
Int TextPosI(const Char *text, const Char *pattern, Bool case_sensitive, Bool whole) {
  return FindPattern(text, pattern, case_sensitive, whole);
}

Bool TextContains(const Char *text, const Char *pattern, Bool case_sensitive, Bool whole) {
  return Contains(text, pattern, case_sensitive, whole);
}
Bool TextContains(const Char *text, const Char8 *pattern, Bool case_sensitive, Bool whole) {
  return Contains(text, pattern, case_sensitive, whole);
}
Bool TextContains(const Char8 *text, const Char *pattern, Bool case_sensitive, Bool whole) {
  return Contains(text, pattern, case_sensitive, whole);
}

Bool TextStartsWith(const Char *text, const Char *prefix, Bool case_sensitive, Bool whole) {
  return StartsWith(text, prefix, case_sensitive, whole);
}
Bool TextStartsWith(const Char *text, const Char8 *prefix, Bool case_sensitive, Bool whole) {
  return StartsWith(text, prefix, case_sensitive, whole);
}

Bool TextEndsWith(const Char *text, const Char *suffix, Bool case_sensitive) {
  Int lt = Length(text), ls = Length(suffix);
  // Tested first so that lt - ls is never negative; for "txt" in "a.txt" the comparison starts at
  // index 2.
  if (ls > lt) return false;
  return Compare(lt ? text + (lt - ls) : text, suffix, case_sensitive) == 0;
}

String TextReplace(const Char *text, const Char *from, const Char *to, Bool case_sensitive, Bool whole) {
  if (!text || !*text || !from || !*from) return String(text);
  CharTablesReady();
  Int length = Length(from), to_length = Length(to);
  WordEnds<Char> ends(from, length, whole);
  String result;
  Char previous = 0;  // the last text character copied; none after a replacement
  for (Int pos = 0; text[pos];) {
    // The tests run over the source, not the result, so a replacement is never searched again:
    // "aaa" with "aa" replaced by "b" gives "ba". MatchAt must come before the read of text[pos +
    // length], as the match keeps that index within the text and its terminator.
    if ((!ends.before || !previous || !IsWord(previous)) && MatchAt(text + pos, from, case_sensitive) &&
        !(ends.after && IsWord(text[pos + length]))) {
      result.appendRaw(to, to_length);
      pos += length;
      previous = 0;
    } else {
      previous = text[pos++];
      result.pushChar(previous);
    }
  }
  return result;
}

String TextReplaceChar(const Char *text, Char from, Char to) {
  String result;
  Int length = Length(text);
  if (!length) return result;
  result.reserve(length);
  for (Int i = 0; i < length; ++i) {
    Char c = text[i] == from ? to : text[i];
    // A zero in `to` deletes the character: "a-b" with '-' replaced by 0 gives "ab".
    if (c) result.pushChar(c);
  }
  return result;
}

void TextSplit(const MemPtr<String> &parts, const Char *text, Char separator) {
  // parts is emptied before text is read, so text must not point into it. There is one part more
  // than there are separators: null or empty text gives one empty part, and "a,,b" split at the
  // comma gives three, the middle one empty.
  parts.clear();
  String *part = &parts.New();
  if (text)
    for (; *text; ++text) {
      if (*text == separator)
        part = &parts.New();
      else
        part->pushChar(*text);
    }
}
Memc<String> TextSplit(const Char *text, Char separator) {
  Memc<String> parts;
  TextSplit(MemPtr<String>(parts), text, separator);
  return parts;
}

String RemoveSuffix(const Char *text, const Char *suffix) {
  String result(text);
  if (TextEndsWith(text, suffix, false)) result.removeLastChars(Length(suffix));
  return result;
}

// Ignores case and returns a pointer into text, or text itself when the prefix is absent.
const Char *SkipStart(const Char *text, const Char *prefix) {
  return TextStartsWith(text, prefix, false, false) ? text + Length(prefix) : text;
}

Bool PathStartsWith(const Char *path, const Char *folder) {
  // An empty folder holds every path, and this is tested first, so even a null path counts as
  // inside it.
  if (!folder || !*folder) return true;
  if (!path) return false;
  const Char *below = nullptr;
  return RelatePath(path, folder, below) != PathRelation::Outside;
}
Bool PathStartsWith(const Char *path, const Char8 *folder) {
  if (!folder || !*folder) return true;
  if (!path) return false;
  const Char *below = nullptr;
  return RelatePath(path, folder, below) != PathRelation::Outside;
}

// The result tells three cases apart: the part below the folder, null when path is the folder
// itself, and path unchanged when it lies elsewhere or no folder is given. The pointer leads into
// path and lasts no longer than its text.
const Char *SkipStartPath(const Char *path, const Char *folder) {
  if (!path || !folder || !*folder) return path;
  const Char *below = nullptr;
  switch (RelatePath(path, folder, below)) {
    case PathRelation::Inside: return below;
    case PathRelation::Same: return nullptr;
    default: return path;
  }
}
String SkipStartPath(const String &path, const String &folder) { return String(SkipStartPath(path(), folder())); }

const Char *PathAfterFolder(const Char *path, const Char *folder) {
  if (!path || !*path || !folder || !*folder) return nullptr;
  const Char *below = nullptr;
  if (RelatePath(path, folder, below) == PathRelation::Inside && *below) return below;
  return nullptr;
}
}  // namespace Ko
