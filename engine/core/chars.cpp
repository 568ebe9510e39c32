#include "engine/core/chars.h"

#include <mutex>
#include <type_traits>

#include "engine/platform/os/locale_posix.h"

namespace Ko {
Char AnsiToWide[256];
Char8 WideToAnsi[65536];
Char CaseDownTable[65536];
Char CaseUpTable[65536];
UShort CharOrder[65536];
UShort CharOrder8[256];
UShort CharFlagTable[65536];
constinit std::atomic<Bool> CharTablesBuilt{false};

namespace {
// Windows-1252 bytes 0x80-0x9F; the five undefined bytes keep their own value.
constexpr Char Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Characters with the explicit sort keys 1, 2, ... in order; a zero ends the list.
constexpr Char SingleKeys[] = {
    0x000D, 0x000A, '/', '\\', '|', '.', ',', '!', '@', '#', '$', '%', '^', '&', '*', '(', ')', '[',
    ']', '{', '}', '<', '>', '~', '-', '+', '=', ';', ':', '`', '\'', '"', '?', ' ', '\t', '_',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0,
};
// Pairs sharing one key each, following the single keys.
constexpr Char PairKeys[][2] = {
    {'A', 'a'},       {0x0104, 0x0105}, {0x00C0, 0x00E0}, {0x00C1, 0x00E1}, {0x00C2, 0x00E2},
    {0x00C3, 0x00E3}, {0x00C4, 0x00E4}, {0x00C5, 0x00E5}, {0x00C6, 0x00E6}, {'B', 'b'},
    {'C', 'c'},       {0x0106, 0x0107}, {0x00C7, 0x00E7}, {'D', 'd'},       {'E', 'e'},
    {0x0118, 0x0119}, {0x00C8, 0x00E8}, {0x00C9, 0x00E9}, {0x00CA, 0x00EA}, {0x00CB, 0x00EB},
    {'F', 'f'},       {'G', 'g'},       {'H', 'h'},       {'I', 'i'},       {0x00CC, 0x00EC},
    {0x00CD, 0x00ED}, {0x00CE, 0x00EE}, {0x00CF, 0x00EF}, {'J', 'j'},       {'K', 'k'},
    {'L', 'l'},       {0x0141, 0x0142}, {'M', 'm'},       {'N', 'n'},       {0x0143, 0x0144},
    {0x00D1, 0x00F1}, {'O', 'o'},       {0x00D2, 0x00F2}, {0x00D3, 0x00F3}, {0x00D4, 0x00F4},
    {0x00D5, 0x00F5}, {0x00D6, 0x00F6}, {0x00D8, 0x00F8}, {'P', 'p'},       {'Q', 'q'},
    {'R', 'r'},       {0x0154, 0x0155}, {'S', 's'},       {0x015A, 0x015B}, {0x00DF, 0x1E9E},
    {'T', 't'},       {'U', 'u'},       {0x00D9, 0x00F9}, {0x00DA, 0x00FA}, {0x00DB, 0x00FB},
    {0x00DC, 0x00FC}, {'V', 'v'},       {'W', 'w'},       {'X', 'x'},       {'Y', 'y'},
    {0x00DD, 0x00FD}, {'Z', 'z'},       {0x017B, 0x017C}, {0x0179, 0x017A},
};

struct CharRange {
  Char first, last;
};
constexpr CharRange SignRanges[] = {
    {0x0021, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x007E}, {0x00A7, 0x00A7},
    {0x00AB, 0x00AB}, {0x00B1, 0x00B1}, {0x00BB, 0x00BB}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7},
    {0x2013, 0x2014}, {0x2018, 0x201F}, {0x2022, 0x2022}, {0x2026, 0x2026}, {0x2030, 0x2030},
    {0x2039, 0x203A},
};
constexpr CharRange SpecialRanges[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x00B0, 0x00B0}, {0x00B2, 0x00B3}, {0x2122, 0x2122},
    {0x2190, 0x2195}, {0x2605, 0x2605}, {0x2620, 0x2620}, {0x2622, 0x2623}, {0x263A, 0x263A},
    {0x2640, 0x2640}, {0x2642, 0x2642},
};
constexpr CharRange CombiningRanges[] = {{0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}};
constexpr CharRange CombiningBelow = {0x0E38, 0x0E3A};

void SetFlags(const CharRange *ranges, Int count, UShort flag) {
  for (Int i = 0; i < count; ++i)
    for (UInt c = ranges[i].first; c <= ranges[i].last; ++c) CharFlagTable[c] |= flag;
}

std::mutex &BuildLock() {
  static std::mutex lock;
  return lock;
}

void BuildTables() {
  // Code page: bytes run downward so the lowest byte wins a character two bytes share.
  for (UInt c = 0; c < 65536; ++c) WideToAnsi[c] = '?';
  for (Int b = 255; b >= 0; --b) {
    Char c = (b >= 0x80 && b <= 0x9F) ? Cp1252High[b - 0x80] : static_cast<Char>(b);
    AnsiToWide[b] = c;
    WideToAnsi[c] = static_cast<Char8>(b);
  }

  static Bool letter[65536];
  Platform::FillCaseTables(CaseDownTable, CaseUpTable, letter);
  CaseDownTable[0x1E9E] = 0x00DF;
  CaseUpTable[0x00DF] = 0x1E9E;

  for (UInt c = 0; c < 65536; ++c) CharOrder[c] = 0;
  UShort key = 1;
  for (const Char *c = SingleKeys; *c; ++c) CharOrder[*c] = key++;
  for (const auto &pair : PairKeys) {
    CharOrder[pair[0]] = key;
    CharOrder[pair[1]] = key++;
  }
  for (UInt c = 1; c < 65536; ++c)
    if (!CharOrder[c]) CharOrder[c] = key++;
  for (Int b = 0; b < 256; ++b) CharOrder8[b] = CharOrder[AnsiToWide[b]];

  for (UInt c = 0; c < 65536; ++c) CharFlagTable[c] = 0;
  CharFlagTable[u'_'] |= CHARF_UNDERSCORE;
  for (Char c : {Char(0x0009), Char(0x0020), Char(0x00A0), Char(0x3000)}) CharFlagTable[c] |= CHARF_SPACE;
  for (Char c = '0'; c <= '9'; ++c) CharFlagTable[c] |= CHARF_DIGIT | CHARF_HEX;
  CharFlagTable[u'0'] |= CHARF_BASE2;
  CharFlagTable[u'1'] |= CHARF_BASE2;
  for (Char c = 'a'; c <= 'f'; ++c) CharFlagTable[c] |= CHARF_HEX;
  for (Char c = 'A'; c <= 'F'; ++c) CharFlagTable[c] |= CHARF_HEX;
  SetFlags(SignRanges, sizeof(SignRanges) / sizeof(SignRanges[0]), CHARF_SIGN);
  SetFlags(SpecialRanges, sizeof(SpecialRanges) / sizeof(SpecialRanges[0]), CHARF_SPECIAL);
  SetFlags(CombiningRanges, sizeof(CombiningRanges) / sizeof(CombiningRanges[0]),
           CHARF_COMBINING | CHARF_COMBINING_ABOVE);
  for (UInt c = CombiningBelow.first; c <= CombiningBelow.last; ++c) CharFlagTable[c] &= ~CHARF_COMBINING_ABOVE;

  for (UInt c = 0; c < 65536; ++c) {
    UShort &f = CharFlagTable[c];
    if (letter[c]) f |= CHARF_LETTER;
    if (CaseDownTable[c] != c) f |= CHARF_UPPER;
    if (!letter[c] || c == '_') f |= CHARF_NOT_LETTER;
  }
}

// Builds the tables before the program's entry point, so no thread ever builds them lazily.
struct StartUpBuild {
  StartUpBuild() { CharTablesReady(); }
} TheStartUpBuild;

inline Bool IsSeparator(Char c) { return c == '/' || c == '\\'; }
inline Bool IsDigit(Char c) { return c >= '0' && c <= '9'; }
inline Int Sign(Int d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

const Char8 EmptyText8[1] = {0};
const Char EmptyText16[1] = {0};
inline const Char8 *NotNull(const Char8 *t) { return t ? t : EmptyText8; }
inline const Char *NotNull(const Char *t) { return t ? t : EmptyText16; }

// Character value and sort key of one side of a comparison.
inline UInt Value(Char8 c) { return static_cast<Byte>(c); }
inline UInt Value(Char c) { return c; }
inline UInt Key(Char8 c) { return CharOrder8[static_cast<Byte>(c)]; }
inline UInt Key(Char c) { return CharOrder[c]; }

template <typename A, typename B> Int CompareTexts(const A *a, const B *b, Bool case_sensitive) {
  CharTablesReady();
  a = NotNull(a);
  b = NotNull(b);
  if (case_sensitive) {
    for (;; ++a, ++b) {
      UInt x = Value(*a), y = Value(*b);
      if (x != y) return x < y ? -1 : 1;
      if (!x) return 0;
    }
  }
  for (;; ++a, ++b) {
    // Same code in one width is the same character, so its key need not be looked up; across
    // widths a byte's character may differ from the code of the same value.
    if constexpr (std::is_same_v<A, B>) {
      if (*a == *b) {
        if (!*a) return 0;
        continue;
      }
    }
    UInt x = Key(*a), y = Key(*b);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

template <typename C> Int CompareNaturalTexts(const C *a, const C *b, Bool case_sensitive) {
  CharTablesReady();
  a = NotNull(a);
  b = NotNull(b);
  for (Int i = 0;; ++i) {
    C x = a[i], y = b[i];
    if (x == y) {
      if (!x) return 0;
      continue;
    }
    if (!case_sensitive && Key(x) == Key(y)) continue;
    // The characters before i are equal in both texts, so one side's digit test serves both.
    if ((IsDigit(Char(Value(x))) && IsDigit(Char(Value(y)))) || (i > 0 && IsDigit(Char(Value(a[i - 1]))))) {
      for (Int j = i;; ++j) {
        Bool da = IsDigit(Char(Value(a[j]))), db = IsDigit(Char(Value(b[j])));
        if (!da && !db) break;
        if (!da) return -1;
        if (!db) return 1;
      }
    }
    if (case_sensitive) return Value(x) < Value(y) ? -1 : 1;
    return Key(x) < Key(y) ? -1 : 1;
  }
}
}  // namespace

void InitCharTables() {
  std::lock_guard<std::mutex> guard(BuildLock());
  if (CharTablesBuilt.load(std::memory_order_relaxed)) return;
  BuildTables();
  CharTablesBuilt.store(true, std::memory_order_release);
}

const Char8 *CharName(Char c) {
  switch (c) {
    case '\t': return "Tab";
    case '\n': return "Enter";
    case ' ': return "Space";
    case '`': return "Tilde";
    default: return nullptr;
  }
}

Bool HasNonAscii(const Char8 *text) {
  if (text)
    for (; *text; ++text)
      if (static_cast<Byte>(*text) >= 128) return true;
  return false;
}
Bool HasNonAscii(const Char *text) {
  if (text)
    for (; *text; ++text)
      if (*text > 127) return true;
  return false;
}

Int Compare(const Char8 *a, const Char8 *b, Bool case_sensitive) { return CompareTexts(a, b, case_sensitive); }
Int Compare(const Char *a, const Char *b, Bool case_sensitive) { return CompareTexts(a, b, case_sensitive); }
Int Compare(const Char *a, const Char8 *b, Bool case_sensitive) {
  if (!case_sensitive) return CompareTexts(a, b, false);
  // Exact comparison of the mixed form goes through the byte's character.
  CharTablesReady();
  a = NotNull(a);
  b = NotNull(b);
  for (;; ++a, ++b) {
    UInt x = *a, y = AnsiToWide[static_cast<Byte>(*b)];
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

Int CompareNatural(const Char8 *a, const Char8 *b, Bool case_sensitive) {
  return CompareNaturalTexts(a, b, case_sensitive);
}
Int CompareNatural(const Char *a, const Char *b, Bool case_sensitive) {
  return CompareNaturalTexts(a, b, case_sensitive);
}

Int ComparePaths(const Char *a, const Char *b, Bool case_sensitive) {
  CharTablesReady();
  if (!a) return (b && *b) ? -1 : 0;
  if (!b) return *a ? 1 : 0;
  for (;; ++a, ++b) {
    Char x = *a, y = *b;
    if (case_sensitive ? x == y : CharOrder[x] == CharOrder[y]) {
      if (!x) return 0;
      continue;
    }
    Bool sx = IsSeparator(x), sy = IsSeparator(y);
    if (sx && sy) continue;
    if ((sx && !y && !a[1]) || (sy && !x && !b[1])) return 0;
    if (case_sensitive) {
      if (sx) return -1;
      if (sy) return 1;
      return x < y ? -1 : 1;
    }
    return Sign(Int(CharOrder[x]) - Int(CharOrder[y]));
  }
}
}  // namespace Ko
