/*
 * Checks the text helpers for length, bounded copying, searching, replacing, splitting and path
 * prefixes, in their 16-bit, 8-bit, mixed and String forms. Most tests run a table of inputs with
 * the expected result and print the inputs when a row fails. Results are turned into standard
 * strings first, with null shown as a word of its own, so that null and empty text stay apart. One
 * test compares the exact search with the standard library's search on random text. The tables
 * also record where similar functions differ, above all for null and empty arguments.
 */
#include "engine/core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace Ko {
namespace {
// Takes the stored length instead of looking for a terminator, so a wrong length shows up as a
// wrong text.
std::u16string Text(const String &s) { return std::u16string(s(), size_t(s.length())); }
// A null pointer becomes a visible word, which lets the tables compare null results like any other
// and print them.
std::u16string Text(const Char *s) { return s ? std::u16string(s) : u"(null)"; }
// Cuts each unit down to one byte, so letters outside ASCII come out changed; it serves only to
// label failures.
std::string Narrow(const std::u16string &s) { return std::string(s.begin(), s.end()); }

TEST(Text, Lengths) {
  // The casts choose between the 16-bit and 8-bit overloads, which a bare null pointer would leave
  // open.
  EXPECT_EQ(Length(static_cast<const Char *>(nullptr)), 0);
  EXPECT_EQ(Length(static_cast<const Char8 *>(nullptr)), 0);
  EXPECT_EQ(Length(u"abc"), 3);
  EXPECT_EQ(Length("ab"), 2);
}

TEST(Text, BoundedCopies) {
  Char w[8];
  Char8 n[8];
  // The size counts the terminator: 4 gives room for three characters and the zero.
  EXPECT_EQ(Text(CopyText(w, u"abcdef", 4)), u"abc");
  EXPECT_EQ(std::string(CopyText(n, "abcdef", 4)), "abc");
  w[0] = u'q';
  CopyText(w, u"abc", 0);
  EXPECT_EQ(w[0], u'q');  // no room: nothing written
  EXPECT_EQ(CopyText(static_cast<Char *>(nullptr), u"abc", 4), nullptr);
  EXPECT_EQ(Text(CopyText(w, static_cast<const Char *>(nullptr), 4)), u"");
  // A size of 1 has room for the terminator alone.
  EXPECT_EQ(Text(CopyText(w, u"ab", 1)), u"");
  // In the 8-bit set the euro sign is 0x80; the second letter has no code there and turns into a
  // question mark. The next line goes the other way.
  EXPECT_EQ(std::string(CopyText(n, u"\u20AC\u0104x", 8)), "\x80?x");
  EXPECT_EQ(Text(CopyText(w, "\x80\xE9", 8)), u"\u20AC\u00E9");
  // The returned count leaves out the terminator: with a size of 4, three characters are written.
  EXPECT_EQ(CopyTextCount(w, u"abcdef", 4), 3);
  EXPECT_EQ(CopyTextCount(w, u"abcdef", 0), 0);
  EXPECT_EQ(CopyTextCount(nullptr, u"abcdef", 4), 0);

  CopyText(w, u"ab", 8);
  // The size is that of the whole buffer, not of the free part: two characters are there, five
  // more fit, and the eighth place takes the terminator.
  EXPECT_EQ(Text(AppendText(w, "cdefghij", 8)), u"abcdefg");
  EXPECT_EQ(Text(AppendText(w, "z", 8)), u"abcdefg");  // full
  CopyText(w, u"ab", 8);
  // An exact fit: two characters, the converted one and the terminator fill the 4 places.
  EXPECT_EQ(Text(AppendText(w, "\x80", 4)), u"ab\u20AC");
  EXPECT_EQ(Text(AppendText(w, nullptr, 8)), u"ab\u20AC");
  EXPECT_EQ(AppendText(nullptr, "x", 8), nullptr);
}

TEST(Text, MergePath) {
  struct Case {
    const Char *folder, *name;
    Int size;
    const char16_t *result;
  };
  // A backslash is put between the parts unless the folder is empty or null, or already ends with
  // either kind of slash. The size cuts the result at any point: with 8, "data\" takes 5 places,
  // two characters of the name follow and the terminator takes the last.
  const Case cases[] = {
      {u"data", u"x.txt", 32, u"data\\x.txt"},
      {u"data/", u"x.txt", 32, u"data/x.txt"},
      {u"data\\", u"x.txt", 32, u"data\\x.txt"},
      {u"", u"x.txt", 32, u"x.txt"},
      {nullptr, u"x.txt", 32, u"x.txt"},
      {u"data", nullptr, 32, u"data\\"},
      {u"data", u"x.txt", 8, u"data\\x."},
      {u"data", u"x.txt", 5, u"data"},  // no room for the separator
      {u"data", u"x.txt", 6, u"data\\"},
      {u"folder", u"x", 4, u"fol"},
  };
  for (const Case &c : cases) {
    Char buffer[32];
    // Filling the buffer keeps a zero that happened to be there from hiding a missing terminator.
    for (Char &ch : buffer) ch = u'#';
    EXPECT_EQ(Text(MergePath(buffer, c.folder, c.name, c.size)), c.result);
    // The terminator itself must lie within the given size, so the length stays below it.
    EXPECT_LT(Length(buffer), c.size);
  }
  Char one[1] = {u'#'};
  EXPECT_EQ(Text(MergePath(one, u"a", u"b", 1)), u"");
}

TEST(Text, CharacterSearch) {
  const Char *t = u"inn keeper";
  EXPECT_EQ(TextPos(t, u'k'), t + 4);
  EXPECT_EQ(TextPos(t, u'z'), nullptr);
  // The terminator is not part of the text, so looking for a zero finds nothing. The index form
  // below answers -1 where this one gives null.
  EXPECT_EQ(TextPos(t, Char(0)), nullptr);
  EXPECT_EQ(TextPos(static_cast<const Char *>(nullptr), u'a'), nullptr);
  EXPECT_EQ(TextPosI(t, u'e'), 5);
  EXPECT_EQ(TextPosI(t, u'Z'), -1);
  EXPECT_EQ(TextPosI("abc", 'c'), 2);
  EXPECT_EQ(TextPosI("abc", '\0'), -1);
  const Char8 *n = "abc";
  EXPECT_EQ(TextPos(n, 'b'), n + 1);
}

TEST(Text, PatternSearch) {
  struct Case {
    const Char *text, *pattern;
    // With whole set, a match counts only if no word character touches it, and each end is tested
    // only where the pattern itself has a word character at that end.
    Bool case_sensitive, whole;
    Int pos;
  };
  // A rejected hit does not end the search: in "concat cat" the one at 3 follows an 'n', so the
  // result is 7. In "a.xb" the pattern ".x" needs no test before the dot, but the 'b' after the
  // 'x' rejects it. An empty pattern is never found. Ignoring case covers the Polish letters in
  // the table, but the Cyrillic pair stays different.
  const Case cases[] = {
      {u"Hello World", u"WORLD", false, true, 6},
      {u"Hello World", u"WORLD", true, true, -1},
      {u"Hello World", u"World", true, false, 6},
      {u"abc", u"", false, false, -1},
      {nullptr, u"a", false, false, -1},
      {u"abc", nullptr, false, false, -1},
      {u"abc", u"abcd", false, false, -1},  // the end of the text matches nothing
      {u"concat", u"cat", false, true, -1},
      {u"cats", u"cat", false, true, -1},
      {u"a cat.", u"cat", false, true, 2},
      {u"cat-like", u"cat", false, true, 0},
      {u"concat cat", u"cat", false, true, 7},
      {u"concat", u"cat", false, false, 3},
      {u"a.xb", u".x", false, true, -1},
      {u"ab.x c", u".x", false, true, 2},
      {u"a, b", u", ", false, true, 1},  // no word character at either end: matched everywhere
      {u"x_cat", u"cat", false, true, -1},  // '_' is a word character
      {u"9cat", u"cat", false, true, -1},
      {u"\u017B\u00F3\u0142w", u"\u017C\u00D3\u0141", false, false, 0},
      {u"\u0410\u0411", u"\u0430", false, false, -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TextPosI(c.text, c.pattern, c.case_sensitive, c.whole), c.pos)
        << Narrow(Text(c.text)) << " / " << Narrow(Text(c.pattern));
  EXPECT_EQ(TextPosI("Hello World", "WORLD", false, true), 6);
  EXPECT_EQ(TextPosI("concat", "cat", false, true), -1);
  // Case is ignored for accented letters of the 8-bit set too: 0xC9 and 0xE9 are the two cases of
  // one letter.
  EXPECT_EQ(TextPosI("\xC9t\xE9", "\xE9T", false, false), 0);
  const Char8 *n = "the cat";
  EXPECT_EQ(TextPos(n, "CAT"), n + 4);
  EXPECT_EQ(TextPos(n, "CAT", true), nullptr);
  EXPECT_EQ(TextPosI(String(u"ab"), u"B"), 1);
}

// The exact search scans eight characters at a time: every start alignment, every place of the
// match and of the terminator around those blocks gives what a plain search gives.
TEST(Text, PatternSearchAtEveryAlignment) {
  // The fixed seed repeats the same 3000 rounds on each run, so a failure can be reproduced.
  std::mt19937 rng(11);
  std::vector<char16_t> buffer(200);
  for (int round = 0; round < 3000; ++round) {
    // Offsets 0 to 8 cover each start within a block of eight characters and one beyond; lengths 0
    // to 39 put the terminator anywhere in up to five blocks.
    int offset = int(rng() % 9), length = int(rng() % 40);
    std::u16string text;
    // Only three different letters, so partial matches and repeated hits are frequent.
    for (int i = 0; i < length; ++i) text += char16_t(u'a' + rng() % 3);
    std::u16string pattern;
    // At least one character: for an empty pattern the standard search gives 0, while TextPosI
    // gives -1.
    for (int i = 0, n = 1 + int(rng() % 4); i < n; ++i) pattern += char16_t(u'a' + rng() % 3);
    std::copy(text.begin(), text.end(), buffer.begin() + offset);
    buffer[size_t(offset + length)] = 0;
    // A search that runs past the terminator would find the pattern's first letter everywhere and
    // report a hit that the standard search does not have.
    for (size_t i = size_t(offset + length) + 1; i < buffer.size(); ++i) buffer[i] = pattern[0];  // bait past the end
    const Char *at = reinterpret_cast<const Char *>(buffer.data() + offset);
    size_t expected = text.find(pattern);
    EXPECT_EQ(TextPosI(at, reinterpret_cast<const Char *>(pattern.c_str()), true),
              expected == std::u16string::npos ? -1 : Int(expected))
        << "offset " << offset << " text " << std::string(text.begin(), text.end()) << " pattern "
        << std::string(pattern.begin(), pattern.end());
  }
}

TEST(Text, ContainsStartsAndEnds) {
  // Empty text counts as contained, although TextPosI gives -1 for it. Null text contains nothing,
  // not even that.
  EXPECT_TRUE(TextContains(u"abc", u""));
  EXPECT_FALSE(TextContains(static_cast<const Char *>(nullptr), u""));
  EXPECT_FALSE(TextContains(u"abc", static_cast<const Char *>(nullptr)));
  EXPECT_TRUE(TextContains(u"a \u20AC sign", "\x80"));
  EXPECT_TRUE(TextContains(u"ABC", "b"));
  EXPECT_FALSE(TextContains(u"ABC", "b", true));
  EXPECT_TRUE(TextContains("a \x80 sign", u"\u20AC"));
  EXPECT_FALSE(TextContains("concat", u"cat", false, true));
  EXPECT_TRUE(TextContains(String(u"abc"), u"BC"));
  EXPECT_TRUE(TextContains(String(u"abc"), "BC"));

  struct Case {
    const Char *text, *prefix;
    Bool case_sensitive, whole, result;
  };
  // Here whole looks only at the character after the prefix, and the end of the text is as good as
  // a sign there. Null text does not start even with an empty prefix.
  const Case cases[] = {
      {u"Data/x", u"data", false, false, true},
      {u"Data/x", u"data", true, false, false},
      {u"abc", u"", false, false, true},
      {nullptr, u"", false, false, false},
      {u"abc", nullptr, false, false, false},
      {u"ab", u"abc", false, false, false},
      {u"cats", u"cat", false, true, false},
      {u"cat s", u"cat", false, true, true},
      {u"cat", u"cat", false, true, true},
      {u"a.b", u"a.", false, true, true},  // ends with a sign: no test after it
  };
  for (const Case &c : cases)
    EXPECT_EQ(TextStartsWith(c.text, c.prefix, c.case_sensitive, c.whole), c.result)
        << Narrow(Text(c.text)) << " / " << Narrow(Text(c.prefix));
  EXPECT_TRUE(TextStartsWith(u"Data", "DA"));
  EXPECT_FALSE(TextStartsWith(u"Datas", "DATA", false, true));
  EXPECT_TRUE(TextStartsWith(String(u"Inn"), u"in"));

  EXPECT_TRUE(TextEndsWith(u"Image.PNG", u".png"));
  EXPECT_FALSE(TextEndsWith(u"Image.PNG", u".png", true));
  // A text shorter than the suffix fails even when it matches the suffix's tail.
  EXPECT_FALSE(TextEndsWith(u"png", u".png"));
  EXPECT_TRUE(TextEndsWith(u"png", u""));
  // Null on both sides succeeds here, whereas TextStartsWith refuses null text.
  EXPECT_TRUE(TextEndsWith(static_cast<const Char *>(nullptr), nullptr));
  EXPECT_TRUE(TextEndsWith(String(u"a.txt"), u"TXT"));
}

TEST(Text, Replace) {
  struct Case {
    const Char *text, *from, *to;
    Bool case_sensitive, whole;
    const char16_t *result;
  };
  // Matches are taken from left to right and do not overlap: in "aaa" the first two letters become
  // "b" and the last stays, giving "ba". Text that only comes together through a removal is not
  // matched again, so "aabb" without "ab" is "ab". A null replacement removes the match, and an
  // empty or null pattern leaves the text as it was.
  const Case cases[] = {
      {u"aaa", u"aa", u"b", false, false, u"ba"},
      {u"cat concat cat", u"cat", u"dog", false, true, u"dog concat dog"},
      {u"cat concat cat", u"cat", u"dog", false, false, u"dog condog dog"},
      {u"aabb", u"ab", u"", false, false, u"ab"},
      {u"Cat cAT", u"cat", u"x", false, false, u"x x"},
      {u"Cat cAT", u"cat", u"x", true, false, u"Cat cAT"},
      {u"abc", u"", u"x", false, false, u"abc"},
      {u"abc", nullptr, u"x", false, false, u"abc"},
      {u"abc", u"b", nullptr, false, false, u"ac"},
      {u"aa", u"a", u"aa", false, false, u"aaaa"},  // the replacement is not searched again
      // After a replacement no character counts as before the next position.
      {u"a-a-a", u"a-", u"", false, true, u"a"},
      {u"x,y,,z", u",", u", ", false, true, u"x, y, , z"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Text(TextReplace(c.text, c.from, c.to, c.case_sensitive, c.whole)), c.result)
        << Narrow(Text(c.text));
  // Empty or null text gives a String without any memory, not one that holds a lone terminator.
  EXPECT_EQ(TextReplace(u"", u"a", u"b").data(), nullptr);
  EXPECT_EQ(TextReplace(static_cast<const Char *>(nullptr), u"a", u"b").data(), nullptr);
  EXPECT_EQ(Text(TextReplace(String(u"one two"), u"two", u"three")), u"one three");

  EXPECT_EQ(Text(TextReplaceChar(u"a/b/c", u'/', u'\\')), u"a\\b\\c");
  // Zero as the new character removes the old one, so the result gets shorter instead of ending at
  // the first hit.
  EXPECT_EQ(Text(TextReplaceChar(u"banana", u'a', 0)), u"bnn");
  String exact = TextReplaceChar(u"banana", u'n', u'm');
  // Six characters and the terminator: no spare room is taken.
  EXPECT_EQ(exact.capacity(), 7);
  EXPECT_EQ(TextReplaceChar(nullptr, u'a', u'b').data(), nullptr);
  EXPECT_EQ(Text(TextReplaceChar(String(u"x.y"), u'.', u'_')), u"x_y");
}

TEST(Text, Split) {
  struct Case {
    const Char *text;
    Char separator;
    std::vector<std::u16string> parts;
  };
  // There is always one part more than there are separators, so two in "a,,b" give three parts and
  // the middle one is empty. Empty and null text have no separator and give one empty part.
  const Case cases[] = {
      {u"a,,b", u',', {u"a", u"", u"b"}},
      {u",", u',', {u"", u""}},
      {u"", u',', {u""}},
      {nullptr, u',', {u""}},
      {u"one two", u' ', {u"one", u"two"}},
      {u"abc", u',', {u"abc"}},
      {u"a,b,", u',', {u"a", u"b", u""}},
  };
  for (const Case &c : cases) {
    Memc<String> parts = TextSplit(c.text, c.separator);
    std::vector<std::u16string> got;
    for (const String &s : parts) got.push_back(Text(s));
    EXPECT_EQ(got, c.parts) << Narrow(Text(c.text));
  }
  Memc<String> reused = TextSplit(u"x,y,z", u',');
  // This form fills a container the caller owns; the three earlier parts must not remain in front
  // of the new one.
  TextSplit(reused, u"q", u',');  // cleared first
  ASSERT_EQ(reused.count(), 1);
  EXPECT_EQ(Text(reused[0]), u"q");
  EXPECT_EQ(TextSplit(String(u"1;2"), u';').count(), 2);
  Memb<String> blocks(2);  // any container through the view
  TextSplit(blocks, u"a|b|c", u'|');
  ASSERT_EQ(blocks.count(), 3);
  EXPECT_EQ(Text(blocks[2]), u"c");
}

TEST(Text, SuffixAndPrefixRemoval) {
  // The suffix is compared without regard to case, and what remains keeps its own letters.
  EXPECT_EQ(Text(RemoveSuffix(u"Image.PNG", u".png")), u"Image");
  EXPECT_EQ(Text(RemoveSuffix(u"Image.PNG", u".jpg")), u"Image.PNG");
  EXPECT_EQ(Text(RemoveSuffix(u".png", u".PNG")), u"");
  EXPECT_EQ(Text(RemoveSuffix(String(u"a.b"), u"")), u"a.b");
  const Char *t = u"Data/x";
  // The result points into the given text, so it is compared by address; without a match it is the
  // unchanged start.
  EXPECT_EQ(SkipStart(t, u"DATA/"), t + 5);
  EXPECT_EQ(SkipStart(t, u"Other"), t);
  EXPECT_EQ(SkipStart(t, nullptr), t);
}

TEST(Text, PathPrefixes) {
  struct Case {
    const Char *path, *folder;
    Bool starts;
    const char16_t *skipped;  // null: SkipStartPath gives null
    const char16_t *after;    // null: PathAfterFolder gives null
  };
  // Case and the kind of slash are ignored, and a slash at the folder's end is optional, but the
  // match must stop at a name's border: "Data/Mapsx" is not in "Data/Maps". Outside the folder
  // SkipStartPath returns the whole path and PathAfterFolder null. For the folder itself both give
  // null, and with only a slash left SkipStartPath gives empty text. Repeated slashes are skipped
  // together, as in "Data//x".
  const Case cases[] = {
      {u"Data\\Maps\\a", u"data/maps", true, u"a", u"a"},
      {u"Data\\Maps", u"data/maps/", true, nullptr, nullptr},
      {u"Data/Mapsx", u"Data/Maps", false, u"Data/Mapsx", nullptr},
      {u"Data/Maps/a", u"data\\maps\\", true, u"a", u"a"},
      {u"Data/Maps", u"Data/Maps", true, nullptr, nullptr},
      {u"Other/a", u"Data", false, u"Other/a", nullptr},
      {u"Data/Maps/", u"Data/Maps", true, u"", nullptr},
      {u"Data/Maps/a/b", u"Data/Maps", true, u"a/b", u"a/b"},
      {u"ab", u"a", false, u"ab", nullptr},
      {u"a", u"ab", false, u"a", nullptr},
      {u"Data/x", u"", true, u"Data/x", nullptr},
      {u"Data/x", nullptr, true, u"Data/x", nullptr},
      {u"Data//x", u"Data/", true, u"x", u"x"},
  };
  for (const Case &c : cases) {
    std::string label = Narrow(Text(c.path)) + " in " + Narrow(Text(c.folder));
    EXPECT_EQ(PathStartsWith(c.path, c.folder), c.starts) << label;
    EXPECT_EQ(Text(SkipStartPath(c.path, c.folder)), c.skipped ? c.skipped : u"(null)") << label;
    EXPECT_EQ(Text(PathAfterFolder(c.path, c.folder)), c.after ? c.after : u"(null)") << label;
  }
  EXPECT_FALSE(PathStartsWith(static_cast<const Char *>(nullptr), u"a"));
  // An empty folder holds every path, even a null one, unlike the prefix test on plain text.
  EXPECT_TRUE(PathStartsWith(static_cast<const Char *>(nullptr), u""));
  EXPECT_TRUE(PathStartsWith(u"Data\\Maps\\a", "data/maps"));
  EXPECT_FALSE(PathStartsWith(u"Data/Mapsx", "Data/Maps"));
  EXPECT_TRUE(PathStartsWith(u"\u00C9t\u00E9/a", "\xE9T\xC9"));
  EXPECT_EQ(PathAfterFolder(nullptr, u"a"), nullptr);
  // An empty folder counts as no folder here, so there is nothing after it.
  EXPECT_EQ(PathAfterFolder(u"a/b", u""), nullptr);
  EXPECT_EQ(Text(SkipStartPath(String(u"Data/Maps/a"), String(u"data"))), u"Maps/a");
  // The String form turns the null result for the folder itself into a String without memory.
  EXPECT_EQ(SkipStartPath(String(u"Data"), String(u"data")).data(), nullptr);
  EXPECT_TRUE(PathStartsWith(String(u"Data/a"), u"DATA"));
}

}  // namespace
}  // namespace Ko
