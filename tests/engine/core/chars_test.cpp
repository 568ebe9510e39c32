/*
 * Pins down the character tables and the comparisons built on them: conversion between single
 * bytes and wide characters, case mapping, flags, kinds, and the plain, natural and path orders.
 * Most tests walk a table of cases, and a failure prints the character or the strings concerned.
 * The last test reads the sort key arrays directly and checks the numbers that the order of the
 * comparison cases rests on.
 */
#include "engine/core/chars.h"

#include <gtest/gtest.h>

#include <string>

namespace Ko {
namespace {

TEST(Chars, AnsiRoundTripOfTheWholeCodePage) {
  // Every byte has its own character, and that character goes back to the byte.
  for (Int b = 0; b < 256; ++b) {
    Char w = CharToWide(static_cast<Char8>(b));
    // The cast to Byte matters where Char8 is signed: 0xE9 would otherwise compare as -23 and not
    // as 233.
    EXPECT_EQ(static_cast<Byte>(CharToAnsi(w)), b) << "byte " << b;
  }
  struct Case {
    Byte byte;
    Char wide;
  };
  const Case cases[] = {
      {0x41, u'A'},   {0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x92, 0x2019},
      {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
      // Undefined bytes keep their own value.
      {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(CharToWide(static_cast<Char8>(c.byte)), c.wide) << std::hex << int(c.byte);
    EXPECT_EQ(static_cast<Byte>(CharToAnsi(c.wide)), c.byte);
  }
}

TEST(Chars, CharactersWithoutAnAnsiByteBecomeQuestionMarks) {
  // U+0080 is displaced by the euro sign at 0x80; the others are outside the code page.
  for (Char w : {Char(0x0080), Char(0x0104), Char(0x0410), Char(0x3000), Char(0xFFFF), Char(0xD800)})
    EXPECT_EQ(CharToAnsi(w), '?') << std::hex << int(w);
  // A question mark also converts to itself, so a '?' result alone does not tell that a character
  // had no byte.
  EXPECT_EQ(CharToAnsi(u'?'), '?');
  EXPECT_EQ(CharToAnsi(0), 0);
}

TEST(Chars, CaseTablesAreFixedWhateverTheLocale) {
  EXPECT_EQ(CaseUp(u'a'), u'A');
  EXPECT_EQ(CaseDown(u'A'), u'a');
  EXPECT_EQ(CaseDown(Char(0x0410)), Char(0x0430));  // Cyrillic
  EXPECT_EQ(CaseUp(Char(0x0105)), Char(0x0104));    // Polish
  EXPECT_EQ(CaseDown(Char(0x1E9E)), Char(0x00DF));  // the sharp s pair
  EXPECT_EQ(CaseUp(Char(0x00DF)), Char(0x1E9E));
  // A character without case comes back unchanged.
  EXPECT_EQ(CaseUp(u'1'), u'1');
}

TEST(Chars, Flags) {
  struct Case {
    Char c;
    // Bits that must be present and bits that must be absent; a flag named in neither is left
    // unchecked. For '7', digit and hex must be set and base 2 must not.
    UShort set, clear;
  };
  const Case cases[] = {
      {u'0', CHARF_BASE2 | CHARF_DIGIT | CHARF_HEX | CHARF_NOT_LETTER, CHARF_LETTER},
      {u'7', CHARF_DIGIT | CHARF_HEX, CHARF_BASE2},
      {u'f', CHARF_HEX | CHARF_LETTER, CHARF_UPPER | CHARF_DIGIT | CHARF_NOT_LETTER},
      {u'G', CHARF_LETTER | CHARF_UPPER, CHARF_HEX},
      {u'_', CHARF_SIGN | CHARF_UNDERSCORE | CHARF_NOT_LETTER, CHARF_LETTER},
      {u' ', CHARF_SPACE, CHARF_SIGN},
      {u'\n', 0, CHARF_SPACE},
      {0x3000, CHARF_SPACE, 0},
      {0x00D7, CHARF_SIGN, CHARF_LETTER},
      {0x2026, CHARF_SIGN, 0},
      {0x00A9, CHARF_SPECIAL, CHARF_SIGN},
      {0x2642, CHARF_SPECIAL, 0},
      {0x0E31, CHARF_COMBINING | CHARF_COMBINING_ABOVE, 0},
      {0x0E38, CHARF_COMBINING, CHARF_COMBINING_ABOVE},
      {0x0E4E, CHARF_COMBINING | CHARF_COMBINING_ABOVE, 0},
      {0x0E3B, 0, CHARF_COMBINING},
      {0x0416, CHARF_LETTER | CHARF_UPPER, CHARF_NOT_LETTER},
      {0x00E9, CHARF_LETTER, CHARF_UPPER},
  };
  for (const Case &c : cases) {
    UShort f = CharFlags(c.c);
    EXPECT_EQ(f & c.set, c.set) << std::hex << int(c.c);
    EXPECT_EQ(f & c.clear, 0) << std::hex << int(c.c);
  }
  EXPECT_EQ(CharFlagsBoth(u'0', u' '), CharFlags(u'0') | CharFlags(u' '));
  // The narrow overload has to convert its bytes first: '\xA0' must give the flags of U+00A0, not
  // those of a negative index.
  EXPECT_EQ(CharFlagsBoth('\xA0', 'a'), CharFlags(0x00A0) | CharFlags(u'a'));
}

TEST(Chars, Kinds) {
  EXPECT_EQ(CharKind(u'_'), CHAR_WORD);  // although '_' is a sign too
  EXPECT_EQ(CharKind(u'a'), CHAR_WORD);
  EXPECT_EQ(CharKind(u'5'), CHAR_WORD);
  EXPECT_EQ(CharKind(u'\t'), CHAR_SPACE);
  EXPECT_EQ(CharKind(u','), CHAR_SIGN);
  // A line break is no space here, in step with its flags, which lack CHARF_SPACE.
  EXPECT_EQ(CharKind(u'\n'), CHAR_NONE);
  EXPECT_EQ(CharKind(0x00A9), CHAR_NONE);
}

TEST(Chars, HexValuesNamesAndNonAscii) {
  EXPECT_EQ(HexValue(u'0'), 0);
  EXPECT_EQ(HexValue(u'9'), 9);
  EXPECT_EQ(HexValue(u'a'), 10);
  EXPECT_EQ(HexValue(u'F'), 15);
  EXPECT_EQ(HexValue(u'g'), -1);
  EXPECT_EQ(HexValue(0xFF10), -1);  // full-width digit
  EXPECT_STREQ(CharName(u'\t'), "Tab");
  EXPECT_STREQ(CharName(u'\n'), "Enter");
  EXPECT_STREQ(CharName(u' '), "Space");
  EXPECT_STREQ(CharName(u'`'), "Tilde");
  EXPECT_EQ(CharName(u'a'), nullptr);
  // The cast picks the narrow overload, as a bare nullptr would fit either width. Null counts as
  // text without characters.
  EXPECT_FALSE(HasNonAscii(static_cast<const Char8 *>(nullptr)));
  EXPECT_FALSE(HasNonAscii(u"abc~"));
  EXPECT_TRUE(HasNonAscii(u"ab\u0080"));
  // 0x7F is the last ASCII code, so it passes, and 0x80 in the next line is the first that does
  // not.
  EXPECT_FALSE(HasNonAscii("abc\x7F"));
  EXPECT_TRUE(HasNonAscii("x\x80"));
}

TEST(Chars, CharEqualAcrossWidths) {
  EXPECT_TRUE(CharEqual(0x20AC, '\x80', true));
  EXPECT_TRUE(CharEqual(u'A', 'a', false));
  EXPECT_FALSE(CharEqual(u'A', 'a', true));
  EXPECT_TRUE(CharEqual(0x00C9, '\xE9', false));  // É against é
}

// Reduces a result to -1, 0 or 1, so the case tables fix only the direction. The tests that call
// without it expect exactly these values.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(Chars, Compare) {
  struct Case {
    const Char *a, *b;
    Bool case_sensitive;
    Int result;
  };
  // Null and empty text are equal, and a text that ends first sorts first. "Zebra" comes before
  // the word with the dotted Z because the first letters already have different keys; the 'e' and
  // 'a' after them are never decisive.
  const Case cases[] = {
      {u"abc", u"ABC", false, 0},
      {u"abc", u"ABC", true, 1},
      {u"ab", u"abc", false, -1},
      {u"ab", u"abc", true, -1},
      {nullptr, u"", false, 0},
      {nullptr, nullptr, true, 0},
      {nullptr, u"x", false, -1},
      {u"x", nullptr, false, 1},
      {u"", nullptr, true, 0},
      // The order of the sort keys.
      {u"_", u" ", false, 1},
      {u"_", u"\t", false, 1},
      {u"_", u"0", false, -1},
      {u"/", u".", false, -1},
      {u"9", u"a", false, -1},
      {u"A", u"\u0104", false, -1},
      {u"\u0104", u"B", false, -1},
      {u"\u0105", u"\u0104", false, 0},
      {u"\u00DF", u"\u1E9E", false, 0},
      {u"\u0410", u"\u0430", false, -1},  // Cyrillic keeps its case
      {u"\u00FF", u"\u0178", false, -1},  // not one of the folded letters
      {u"Zebra", u"\u017Bar", false, -1},
      {u"a\r", u"a\n", false, -1},
  };
  for (const Case &c : cases) {
    // A u16string must not be built from null, so the message gets a placeholder. The copy to
    // std::string cuts each character to one byte, which can garble the message but not the check.
    std::u16string a = c.a ? c.a : u"(null)", b = c.b ? c.b : u"(null)";
    EXPECT_EQ(Sign(Compare(c.a, c.b, c.case_sensitive)), c.result)
        << std::string(a.begin(), a.end()) << " / " << std::string(b.begin(), b.end());
  }
}

TEST(Chars, CompareOtherWidths) {
  EXPECT_EQ(Compare("abc", "ABC"), 0);
  EXPECT_EQ(Compare("abc", "ABC", true), 1);
  EXPECT_EQ(Compare("\xE9", "a", true), 1);  // bytes compare unsigned
  EXPECT_EQ(Compare(static_cast<const Char8 *>(nullptr), "x"), -1);
  // The literal is split because a hex escape takes every hex digit that follows: written as one
  // piece, the '1' would become part of the escape.
  EXPECT_EQ(Compare(u"\u20AC1", "\x80" "1", true), 0);
  EXPECT_EQ(Compare(u"\u00C9t\u00E9", "\xE9T\xC9"), 0);
  EXPECT_EQ(Compare(u"ab", "abc"), -1);
  EXPECT_EQ(Compare(u"b", "a", true), 1);
  // The same code in both widths is not the same character: byte 0x80 is the euro sign.
  EXPECT_NE(Compare(u"\u0080", "\x80"), 0);
  EXPECT_NE(Compare(u"x\u0080", "x\x80", true), 0);
}

TEST(Chars, CompareNatural) {
  struct Case {
    const Char *a, *b;
    Bool case_sensitive;
    Int result;
  };
  // Digit runs compare as numbers: "file9" is below "file10" since 9 < 10, although '9' is above
  // '1'. Leading zeros still count, so "007" is above "7" and not equal to it.
  const Case cases[] = {
      {u"file9", u"file10", false, -1},
      {u"file10", u"file9", false, 1},
      {u"File10", u"file9", false, 1},
      {u"a10", u"a9", true, 1},
      {u"100", u"99", false, 1},
      {u"007", u"7", false, 1},
      {u"1a", u"12", false, -1},
      {u"x12y", u"x12z", false, -1},
      {u"x12", u"x12", true, 0},
      {u"abc", u"ABC", false, 0},
      {u"abc", u"ABC", true, 1},
      {u"a2b", u"a10", false, -1},
      {nullptr, u"", false, 0},
      {nullptr, u"1", false, -1},
  };
  for (const Case &c : cases) {
    std::u16string a = c.a ? c.a : u"(null)", b = c.b ? c.b : u"(null)";
    EXPECT_EQ(Sign(CompareNatural(c.a, c.b, c.case_sensitive)), c.result)
        << std::string(a.begin(), a.end()) << " / " << std::string(b.begin(), b.end());
  }
  EXPECT_EQ(CompareNatural("img2", "img10"), -1);
  // With case sensitivity the letters decide by code: 'I' is 73 and 'i' is 105, so "Img" comes
  // first.
  EXPECT_EQ(CompareNatural("Img", "img", true), -1);
}

TEST(Chars, ComparePaths) {
  struct Case {
    const Char *a, *b;
    Bool case_sensitive;
    Int result;
  };
  // Both slashes are the same separator, and one at the end is ignored when a name precedes it:
  // "a/b/" equals "a\b". Only one is dropped, so "a//" stays above "a", and a lone "/" stays above
  // null. By code '/' (47) would follow '.' (46), so "a/b" before "a.b" needs the special rank of
  // the separator.
  const Case cases[] = {
      {u"Data/A", u"data\\a\\", false, 0},
      {u"a/b/", u"a\\b", false, 0},
      {u"a\\b", u"a/b/", true, 0},
      {u"a//", u"a", false, 1},
      {u"a", u"a//", false, -1},
      {u"Data/A", u"data/a", true, -1},
      {u"a/b", u"a.b", false, -1},
      {u"a/b", u"a.b", true, -1},  // a separator is below every other character
      {u"a.b", u"a/b", true, 1},
      {u"ab", u"a", false, 1},
      {nullptr, u"", false, 0},
      {nullptr, u"/", false, -1},
  };
  for (const Case &c : cases) {
    std::u16string a = c.a ? c.a : u"(null)", b = c.b ? c.b : u"(null)";
    EXPECT_EQ(Sign(ComparePaths(c.a, c.b, c.case_sensitive)), c.result)
        << std::string(a.begin(), a.end()) << " / " << std::string(b.begin(), b.end());
  }
}

TEST(Chars, SortKeysAreAPermutation) {
  // Only the listed pairs share a key; every other character has its own.
  CharTablesReady();
  static Byte seen[65536];
  Int shared = 0;
  for (UInt c = 0; c < 65536; ++c) {
    // Counts a character whose key was already taken, so a pair with a common key adds one.
    if (seen[CharOrder[c]]++) ++shared;
  }
  // 64 shared keys leave 65536 - 64 = 65472 different ones. With the first at 0 and the last at
  // 65471, as checked below, the keys have no gaps.
  EXPECT_EQ(shared, 64);
  EXPECT_EQ(CharOrder[0], 0);
  EXPECT_EQ(CharOrder[u'\r'], 1);
  EXPECT_EQ(CharOrder[u'_'], 36);
  EXPECT_EQ(CharOrder[u'0'], 37);
  EXPECT_EQ(CharOrder[0x017A], 110);
  // Keys up to 110 belong to characters placed by hand in the order; the remaining ones follow
  // from 111, starting with code 1.
  EXPECT_EQ(CharOrder[1], 111);
  EXPECT_EQ(CharOrder[0xFFFF], 65471);
  // A byte must sort exactly like the wide character it stands for, or comparing narrow with wide
  // text would disagree with comparing two wide ones.
  for (Int b = 0; b < 256; ++b) EXPECT_EQ(CharOrder8[b], CharOrder[AnsiToWide[b]]);
}

}  // namespace
}  // namespace Ko
