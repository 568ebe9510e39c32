#pragma once
// Character tables: the ANSI code page, case forms, character classes and the sort keys through
// which names, keys and paths are matched without regard to case.
#include <atomic>

#include "engine/core/types.h"

namespace Ko {
// Flag bits of CharFlagTable.
enum CHAR_FLAG : UShort {
  CHARF_BASE2 = 0x001,
  CHARF_DIGIT = 0x002,
  CHARF_HEX = 0x004,
  CHARF_SIGN = 0x008,
  CHARF_LETTER = 0x010,
  CHARF_UNDERSCORE = 0x020,
  CHARF_UPPER = 0x040,
  CHARF_SPACE = 0x080,
  CHARF_SPECIAL = 0x100,
  CHARF_COMBINING = 0x200,        // drawn on the previous character
  CHARF_COMBINING_ABOVE = 0x400,  // of those, the ones drawn above it
  CHARF_NOT_LETTER = 0x800,
};

enum CHAR_KIND : Byte {
  CHAR_NONE = 0,
  CHAR_WORD = 1,  // letters, decimal digits, '_'
  CHAR_SPACE = 2,
  CHAR_SIGN = 3,
};

// The tables, indexed by the character's value. Read them only once they are built
// (CharTablesReady); every function below makes sure of that itself.
extern Char AnsiToWide[256];        // UTF-16 character of each ANSI byte (Windows-1252)
extern Char8 WideToAnsi[65536];     // ANSI byte of each character, '?' where none maps to it
extern Char CaseDownTable[65536];
extern Char CaseUpTable[65536];
extern UShort CharOrder[65536];     // sort keys: equal keys are equal characters when case is ignored
extern UShort CharOrder8[256];      // CharOrder of each ANSI byte's character
extern UShort CharFlagTable[65536];
extern std::atomic<Bool> CharTablesBuilt;

// Builds every table once; later calls do nothing.
void InitCharTables();
inline void CharTablesReady() {
  if (!CharTablesBuilt.load(std::memory_order_acquire)) InitCharTables();
}

inline Char CharToWide(Char8 c) { CharTablesReady(); return AnsiToWide[static_cast<Byte>(c)]; }
inline Char8 CharToAnsi(Char c) { CharTablesReady(); return WideToAnsi[c]; }

inline UShort CharFlags(Char c) { CharTablesReady(); return CharFlagTable[c]; }
// For callers that built the tables already (the font code's character pairs).
inline UShort CharFlagsBoth(Char a, Char b) { return CharFlagTable[a] | CharFlagTable[b]; }
inline UShort CharFlagsBoth(Char8 a, Char8 b) {
  return CharFlagTable[AnsiToWide[static_cast<Byte>(a)]] | CharFlagTable[AnsiToWide[static_cast<Byte>(b)]];
}

inline CHAR_KIND CharKindFast(Char c) {
  UShort f = CharFlagTable[c];
  if (f & (CHARF_DIGIT | CHARF_LETTER | CHARF_UNDERSCORE)) return CHAR_WORD;
  if (f & CHARF_SPACE) return CHAR_SPACE;
  if (f & CHARF_SIGN) return CHAR_SIGN;
  return CHAR_NONE;
}
inline CHAR_KIND CharKind(Char c) { CharTablesReady(); return CharKindFast(c); }

// 0-15 for a hexadecimal digit, -1 for anything else.
inline Int HexValue(Char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline Char CaseUp(Char c) { CharTablesReady(); return CaseUpTable[c]; }
inline Char CaseDown(Char c) { CharTablesReady(); return CaseDownTable[c]; }

// Name of a character for key displays ("Tab", "Enter", "Space", "Tilde"), null for the others.
const Char8 *CharName(Char c);

// A 16-bit character against an ANSI byte.
inline Bool CharEqual(Char w, Char8 b, Bool case_sensitive) {
  CharTablesReady();
  Byte u = static_cast<Byte>(b);
  return case_sensitive ? w == AnsiToWide[u] : CharOrder[w] == CharOrder8[u];
}

// A character above 127 (a byte of 128 or more); null is false.
Bool HasNonAscii(const Char8 *text);
Bool HasNonAscii(const Char *text);

// Three-way comparisons (-1, 0, 1). A null text counts as empty. Without case_sensitive the sort
// keys decide, so only the letters the keys fold compare equal across case.
Int Compare(const Char8 *a, const Char8 *b, Bool case_sensitive = false);
Int Compare(const Char *a, const Char *b, Bool case_sensitive = false);
Int Compare(const Char *a, const Char8 *b, Bool case_sensitive = false);
// Digit runs compare by their length first, so "file9" comes before "file10".
Int CompareNatural(const Char8 *a, const Char8 *b, Bool case_sensitive = false);
Int CompareNatural(const Char *a, const Char *b, Bool case_sensitive = false);
// '/' equals '\\' and one trailing separator is ignored.
Int ComparePaths(const Char *a, const Char *b, Bool case_sensitive = false);
}  // namespace Ko
