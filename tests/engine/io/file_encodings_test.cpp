/*
 * Pins down the byte forms that a File writes and reads: variable-length integers, counted
 * strings, ids and names. Most tests pass a writer lambda to Written, compare the bytes with
 * literal ones or open a second File over them, and then check the value, the position and the ok
 * flag. Input that runs out clears ok: an integer takes its missing bytes as zero, while a string
 * or an id comes back empty rather than partial. A tag or an id count outside the known ones also
 * reads as empty, but leaves ok set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/io/file.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
using Bytes = std::vector<Byte>;

// The bytes a writer produced.
Bytes Written(const std::function<void(File &)> &write) {
  // Blocks of 16 bytes make a longer output cross from one block to the next, so the writers'
  // block step is exercised without large inputs.
  File f;
  f.writeMem(16);
  write(f);
  EXPECT_TRUE(f.ok);
  Bytes b(size_t(f.size()));
  // After writing, the position stands behind the last byte, so the File is rewound before its
  // content is copied out.
  f.pos(0);
  f.getRaw(b.data(), f.size());
  return b;
}

// Copies by length and not up to a terminator, so a NUL inside the string and the units behind it
// stay part of the comparison.
std::u16string Text(const String &s) { return std::u16string(s(), size_t(s.length())); }

// Integers

TEST(FileEncodings, UnsignedExamples) {
  // Seven bits go into a byte, lowest group first, with the top bit set while more bytes follow.
  // 300 is 2 * 128 + 44: 44 is 0x2C and goes out as 0xAC, then the 2 as 0x02. The largest value
  // takes five bytes, and the fifth holds just the top four bits, 0x0F.
  struct Case {
    UInt value;
    Bytes bytes;
  } cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {300, {0xAC, 0x02}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x80, 0x80, 0x01}},
      {4294967295u, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const Case &c : cases) {
    Bytes b = Written([&](File &f) { f.putUInt(c.value); });
    EXPECT_EQ(b, c.bytes) << c.value;
    File r(b.data(), Int(b.size()));
    // Starts at 1, which no case holds, so a reader that left its target untouched would fail even
    // for the value 0.
    UInt v = 1;
    r.getUInt(v);
    EXPECT_EQ(v, c.value);
    EXPECT_TRUE(r.ok);
    // Nothing may be left over: a reader that took one byte too few would still give the right
    // value for some inputs and put the next field out of step.
    EXPECT_EQ(r.left(), 0);
  }
}

// A 64-bit value takes at most nine bytes. Eight groups of seven bits cover 56 bits, and the ninth
// byte carries the last eight whole, without a continuation bit. So 1 << 63 ends in 0x80, which is
// bit 63 itself, while (1 << 56) - 1 fits in eight bytes and ends in 0x7F.
TEST(FileEncodings, UnsignedLongExamples) {
  struct Case {
    ULong value;
    Bytes bytes;
  } cases[] = {
      {0, {0x00}},
      {300, {0xAC, 0x02}},
      {1ull << 63, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
      {~0ull, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {(1ull << 56) - 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case &c : cases) {
    Bytes b = Written([&](File &f) { f.putULong(c.value); });
    EXPECT_EQ(b, c.bytes) << c.value;
    File r(b.data(), Int(b.size()));
    ULong v = 1;
    r.getULong(v);
    EXPECT_EQ(v, c.value);
    EXPECT_TRUE(r.ok);
  }
}

// The first byte holds a continuation bit, the sign in 0x40 and six value bits; later bytes hold
// seven. A negative value is stored as its complement, so -1 stores 0 and becomes 0x40, and -65
// stores 64: the low six bits are 0, giving 0xC0, and the rest is 0x01. The complement also lets
// the smallest Int fit, because 0x7FFFFFFF is stored for it.
TEST(FileEncodings, SignedExamples) {
  struct Case {
    Int value;
    Bytes bytes;
  } cases[] = {
      {0, {0x00}},
      {63, {0x3F}},
      {64, {0x80, 0x01}},
      {-1, {0x40}},
      {-64, {0x7F}},
      {-65, {0xC0, 0x01}},
      {0x7FFFFFFF, {0xBF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {Int(0x80000000u), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const Case &c : cases) {
    Bytes b = Written([&](File &f) { f.putSInt(c.value); });
    EXPECT_EQ(b, c.bytes) << c.value;
    File r(b.data(), Int(b.size()));
    Int v = 1;
    r.getSInt(v);
    EXPECT_EQ(v, c.value);
    EXPECT_TRUE(r.ok);
  }
}

// The bytes that are present still count: 0xAC gives its low seven bits, 0x2C, and asks for a
// second byte that is not there. The target is overwritten even so, which means a caller has to
// look at ok and not at the value.
TEST(FileEncodings, CutIntegersDecodeTheirMissingBytesAsZero) {
  const Byte cut[] = {0xAC};  // 300 without its second byte
  File f(cut, 1);
  UInt v = 7;
  f.getUInt(v);
  EXPECT_EQ(v, 0x2Cu);
  EXPECT_FALSE(f.ok);

  // A File of length 0 has no first byte either, so the old 7 is replaced by 0.
  File empty(cut, 0);
  Int s = 7;
  empty.getSInt(s);
  EXPECT_EQ(s, 0);
  EXPECT_FALSE(empty.ok);

  // The fifth byte's bits above bit 31 fall off and nothing more is read.
  const Byte over[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
  // The fifth byte ends the number whatever its top bit says, so the sixth stays for the next read
  // and ok is not cleared.
  File o(over, 6);
  o.getUInt(v);
  EXPECT_EQ(v, 0xFFFFFFFFu);
  EXPECT_EQ(o.pos(), 5);
  EXPECT_TRUE(o.ok);
}

// Strings

TEST(FileEncodings, StringWritersPickTheWidth) {
  EXPECT_EQ(Written([](File &f) { f.putStr(String(u"abc")); }), (Bytes{0x03, 0x61, 0x62, 0x63}));
  EXPECT_EQ(Written([](File &f) { f.putStr(u"a\u00E9"); }), (Bytes{0x41, 0x61, 0x00, 0xE9, 0x00}));
  EXPECT_EQ(Written([](File &f) { f.putStr("abc"); }), (Bytes{0x03, 0x61, 0x62, 0x63}));
  // An ANSI byte above 127 makes the 8-bit text go out as UTF-16.
  EXPECT_EQ(Written([](File &f) { f.putStr(String8("x\xE9")); }), (Bytes{0x41, 0x78, 0x00, 0xE9, 0x00}));
  // An empty string and a null text pointer both become a single zero count, so a reader cannot
  // tell them apart.
  EXPECT_EQ(Written([](File &f) { f.putStr(String()); }), (Bytes{0x00}));
  EXPECT_EQ(Written([](File &f) { f.putStr(static_cast<const Char *>(nullptr)); }), (Bytes{0x00}));
  // This form has a plain 32-bit count, low byte first, whose top bit marks UTF-16. Its size is
  // four bytes even for an empty string; one wide unit gives 01 00 00 80 and then two bytes.
  EXPECT_EQ(Written([](File &f) { f.putStr32(String()); }), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(Written([](File &f) { f.putStr32(String(u"ab")); }), (Bytes{2, 0, 0, 0, 0x61, 0x62}));
  EXPECT_EQ(Written([](File &f) { f.putStr32(String(u"\u0100")); }), (Bytes{1, 0, 0, 0x80, 0x00, 0x01}));
}

TEST(FileEncodings, StringsReadBackIntoEveryTarget) {
  // The writer goes wide for this text, and the narrow reader below must turn the character it
  // cannot express into '?' while keeping the accented one as the single byte 0xE9.
  String wide(u"caf\u00E9 \u4E2D");  // one character the code page lacks
  Bytes b = Written([&](File &f) {
    f.putStr(String(u"plain"));
    f.putStr(wide);
    f.putStr(String8("d\xE9j\xE0"));
    f.putStr32(wide);
    f.putStr32(String(u"ascii"));
  });
  File f(b.data(), Int(b.size()));
  EXPECT_EQ(Text(f.getStr()), u"plain");
  String8 narrow;
  f.getStr(narrow);
  EXPECT_STREQ(narrow(), "caf\xE9 ?");
  String s;
  f.getStr(s);
  // The 8-bit text held bytes above 127 and went out as UTF-16, so its characters come back as the
  // units that the code page maps them to.
  EXPECT_EQ(Text(s), u"d\u00E9j\u00E0");
  EXPECT_EQ(Text(f.getStr32()), Text(wide));
  f.getStr32(narrow);
  EXPECT_STREQ(narrow(), "ascii");
  EXPECT_TRUE(f.ok);
  // Five strings of different forms follow each other without separators, so ending exactly at the
  // end shows that each reader consumed its own bytes and no more.
  EXPECT_EQ(f.left(), 0);
}

TEST(FileEncodings, LongStringsCrossTheStagingChunks) {
  std::u16string units;
  // Every third unit, the first included, is above 255, so this string goes out wide as 40000
  // bytes, far more than one block of 1024.
  for (Int i = 0; i < 20000; ++i) units += Char(i % 3 ? 'a' + i % 26 : 0x100 + i % 500);
  String wide(units.c_str());
  std::string bytes;
  for (Int i = 0; i < 30000; ++i) bytes += char('A' + i % 26);
  String8 narrow(bytes.c_str());
  File f;
  f.writeMem(1024);
  f.putStr(wide).putStr(narrow).putStr(String(bytes.c_str()));
  f.pos(0);
  EXPECT_EQ(Text(f.getStr()), units);
  String8 n2;
  f.getStr(n2);
  // Compared with its length, so a character lost or doubled at a chunk border shows even if the
  // text before it is right.
  EXPECT_EQ(std::string(n2(), size_t(n2.length())), bytes);
  String w2;
  f.getStr(w2);
  EXPECT_EQ(w2.length(), 30000);
  EXPECT_TRUE(f.ok);
}

// Whether a text goes out narrow is decided on all its units, wherever the one that is not ASCII
// stands among the 16-unit steps of the narrowing, and a unit above 255 is never taken for a byte.
TEST(FileEncodings, OneUnitAnywhereDecidesTheWidth) {
  // The lengths lie around multiples of 16, so the odd unit falls in a full step, at the edge of
  // one, or in the remainder behind the last one.
  for (Int length : {1, 15, 16, 17, 31, 32, 33, 100}) {
    for (Int at : {0, 14, 15, 16, 31, length - 1}) {
      if (at >= length) continue;
      // 0x7F is the last unit that stays narrow and 0x80 the first that does not. 0x141 and 0xFF41
      // both have the low byte 0x41, so a narrowing that looked at the low byte alone would write
      // them as 'A'.
      for (Char odd : {Char(0x7F), Char(0x80), Char(0xFF), Char(0x100), Char(0x141), Char(0xFF41)}) {
        std::u16string units;
        for (Int i = 0; i < length; ++i) units += Char('a' + i % 26);
        units[size_t(at)] = odd;
        const Bool wide = odd > 0x7F;
        Bytes expect;
        // The signed count: a sign bit and six bits in the first byte.
        UInt m = wide ? UInt(length - 1) : UInt(length);
        // Builds the count by hand, as a check independent of putSInt. The complement of -length
        // is length - 1: for 100 wide units m is 99, or 0x63, giving 0x23 + 0x40 + 0x80 = 0xE3 and
        // then 0x01. For 100 narrow ones m is 0x64, giving 0xA4 and 0x01.
        expect.push_back(Byte((m & 0x3F) | (wide ? 0x40 : 0) | (m >= 0x40 ? 0x80 : 0)));
        if (m >= 0x40) expect.push_back(Byte(m >> 6));
        for (Char c : units) {
          expect.push_back(Byte(c));
          if (wide) expect.push_back(Byte(c >> 8));
        }
        String text(units.c_str());
        EXPECT_EQ(Written([&](File &f) { f.putStr(text); }), expect) << length << " " << at << " " << Int(odd);
        // The overload that takes a text pointer must choose the same width as the one that takes
        // a String.
        EXPECT_EQ(Written([&](File &f) { f.putStr(text()); }), expect) << length << " " << at << " " << Int(odd);
        File r(expect.data(), Int(expect.size()));
        EXPECT_EQ(Text(r.getStr()), units);
      }
    }
  }
}

// A string that fits where put would copy it is narrowed there, into the last block or a disk
// write's buffer, and one that is not ASCII after all is written wide over that: either way the
// bytes are those of the string written alone, whether it fits the room, just fits or runs past.
TEST(FileEncodings, StringsNarrowedInPlaceAfterOtherBytesAreAsWrittenAlone) {
  // In lateWide 99 units narrow well before the last one fails, so the most bytes have to be
  // overwritten; in earlyWide the first unit already decides.
  std::u16string ascii(100, u'a'), lateWide = ascii, earlyWide = ascii;
  lateWide.back() = u'\u00E9';
  earlyWide.front() = u'\u0100';
  Ko::Test::TempFolder folder("ko_strings_");
  for (const std::u16string &units : {std::u16string(), std::u16string(u"abc"), ascii, lateWide, earlyWide}) {
    const String text(units.c_str());
    // The x in front and the y behind are guards: x would be damaged by a rewrite that starts too
    // early, and y would land in the wrong place if the File kept the length of the abandoned
    // narrow attempt.
    Bytes expect{'x'};
    const Bytes alone = Written([&](File &f) { f.putStr(text); });
    expect.insert(expect.end(), alone.begin(), alone.end());
    expect.push_back('y');
    // Blocks with room, blocks the string just fills, blocks it runs past.
    for (UInt block : {65536u, UInt(1 + alone.size()), 16u}) {
      File f;
      f.writeMem(block);
      f.put("x", 1);
      f.putStr(text).put("y", 1);
      Bytes b(size_t(f.size()));
      f.pos(0);
      f.getRaw(b.data(), f.size());
      EXPECT_EQ(b, expect) << units.size() << " " << block;
    }
    const String name = folder.name("s.bin");
    File disk;
    ASSERT_TRUE(disk.write(name));
    disk.put("x", 1);
    disk.putStr(text).put("y", 1);
    // Closed before the file is read back, because written bytes may still be waiting in the
    // buffer until then.
    ASSERT_TRUE(disk.close());
    File back;
    ASSERT_TRUE(back.readStd(name));
    Bytes b(size_t(back.size()));
    back.getRaw(b.data(), back.size());
    EXPECT_EQ(b, expect) << units.size() << " on disk";
  }
}

// A stored string compared in place answers as Equal on the string read, and leaves the File
// right after it, for the short ones on the stack and the long ones alike.
TEST(FileEncodings, StoredStringComparesAsEqualWould) {
  std::u16string long_text(300, u'x');
  struct Case {
    std::u16string stored;
    std::u16string text;
  } cases[] = {
      {u"Tag", u"Tag"},       {u"Tag", u"tag"},      {u"Tag", u"Tags"},    {u"Tags", u"Tag"},
      {u"", u""},             {u"", u"x"},           {u"été", u"ÉTÉ"},
      {u"中", u"中"}, {std::u16string(u"a\0b", 3), u"a"},       {long_text, long_text}, {long_text, long_text + u"y"},
      {long_text + u"Y", long_text + u"y"},
  };
  for (const Case &c : cases) {
    String stored;
    // Appended with an explicit length, since building the String from a text pointer would stop
    // at the NUL in the "a\0b" case.
    stored.appendRaw(c.stored.data(), Int(c.stored.size()));
    String text(c.text.c_str());
    for (Bool exact : {false, true}) {
      Bytes b = Written([&](File &f) {
        f.putStr(stored);
        // A marker behind the string. Reading 77 back below shows that the comparison consumed the
        // whole string even when the first character already differed.
        f.putSInt(77);
      });
      File plain(b.data(), Int(b.size()));
      // The expected answer comes from a separate File over the same bytes: read the string in
      // full, then call Equal. The comparison in place has to agree with that, with and without
      // regard to case.
      const Bool expect = Equal(plain.getStr(), text(), exact);
      File f(b.data(), Int(b.size()));
      EXPECT_EQ(f.getStrEqual(text(), exact), expect) << Int(c.stored.size()) << " " << exact;
      Int next = 0;
      f.getSInt(next);
      EXPECT_EQ(next, 77);
      EXPECT_TRUE(f.ok);
      // Two strings: Equal also asks for the same length.
      File s(b.data(), Int(b.size()));
      EXPECT_EQ(s.getStrEqual(stored, exact), true);
      File t(b.data(), Int(b.size()));
      File u(b.data(), Int(b.size()));
      EXPECT_EQ(t.getStrEqual(text, exact), Equal(u.getStr(), text, exact));
    }
  }
  // A stored NUL: a text pointer ends at it, a string of another length never equals it.
  String nul;
  nul.appendRaw(u"a\0b", 3);
  Bytes held = Written([&](File &f) { f.putStr(nul); });
  for (Bool exact : {false, true}) {
    File p(held.data(), Int(held.size())), q(held.data(), Int(held.size())), r(held.data(), Int(held.size()));
    // The stored string is a, NUL, b. Against a pointer the comparison ends at the NUL and
    // succeeds; against a String of length 1 the lengths 3 and 1 differ and it fails.
    EXPECT_TRUE(p.getStrEqual(u"a", exact)) << exact;
    EXPECT_FALSE(q.getStrEqual(String(u"a"), exact)) << exact;
    EXPECT_TRUE(r.getStrEqual(nul, exact)) << exact;
  }
  // 8-bit texts, and a File that runs out: the string reads as empty.
  Bytes tag = Written([](File &f) { f.putStr(u"Room"); });
  File narrow(tag.data(), Int(tag.size()));
  // Without the second argument the comparison ignores case.
  EXPECT_TRUE(narrow.getStrEqual("ROOM"));
  // Three bytes hold the count 4 and only two of the four characters.
  File cut(tag.data(), 3);
  EXPECT_FALSE(cut.getStrEqual(u"Room"));
  EXPECT_FALSE(cut.ok);
  File empty(tag.data(), 0);
  // A read that fails counts as the empty string, so it equals "" although nothing was stored. A
  // caller that compares with an empty text has to check ok as well.
  EXPECT_TRUE(empty.getStrEqual(u""));
  EXPECT_FALSE(empty.ok);
}

// Here a positive count means UTF-16 units and a negative one 8-bit characters. 0x03 is therefore
// three units in six bytes, and 0x42, which is -3, three characters in three bytes.
TEST(FileEncodings, PreviousFormReadsTheSignTheOtherWay) {
  const Byte wide[] = {0x03, 0x61, 0x00, 0x62, 0x00, 0x63, 0x00};
  File w(wide, sizeof wide);
  EXPECT_EQ(Text(w.getStrPrevious()), u"abc");
  const Byte narrow[] = {0x42, 0x61, 0x62, 0x63};
  File n(narrow, sizeof narrow);
  EXPECT_EQ(Text(n.getStrPrevious()), u"abc");
  // The current form's "abc" is three UTF-16 units to the older reader: six bytes not there.
  const Byte current[] = {0x03, 0x61, 0x62, 0x63};
  File c(current, sizeof current);
  EXPECT_EQ(Text(c.getStrPrevious()), u"");
  EXPECT_FALSE(c.ok);
}

// Every string reader of a count beyond the File: empty, ok cleared, the position at the end.
TEST(FileEncodings, CountBeyondTheRestYieldsEmptyAndEndsTheFile) {
  // Each head promises more than the bytes behind it: a count of 1000, stored in two bytes, is
  // followed by ten. The sign picks the width in which the reader will look for them.
  Bytes varint = Written([](File &f) { f.putSInt(1000); });
  Bytes varint_wide = Written([](File &f) { f.putSInt(-1000); });
  Bytes varint_previous = Written([](File &f) { f.putSInt(1000); });  // 1000 UTF-16 units to it
  Bytes count32 = {0xE8, 0x03, 0x00, 0x00};
  Bytes count32_wide = {0x05, 0x00, 0x00, 0x80};  // 5 units need 10 bytes; 6 are there
  // Read as a signed 32-bit number this is -1, a length the terminated forms must refuse and not
  // use.
  Bytes negative32 = {0xFF, 0xFF, 0xFF, 0xFF};

  struct Case {
    const char *name;
    Bytes head;
    Long rest;
    std::function<Bool(File &)> read;  // true when the target came back empty
  };
  Case cases[] = {
      {"getStr String", varint, 10, [](File &f) { return !f.getStr().is(); }},
      {"getStr String wide", varint_wide, 10, [](File &f) { return !f.getStr().is(); }},
      {"getStr String8", varint, 10,
       [](File &f) {
         // The target starts out as "old", so a reader that fails without clearing it is caught;
         // the buffer cases below do the same.
         String8 s("old");
         f.getStr(s);
         return !s.is();
       }},
      {"getStr char buffer", varint, 10,
       [](File &f) {
         Char8 b[8] = "old";
         f.getStr(b, 8);
         return b[0] == 0;
       }},
      {"getStr wide buffer", varint_wide, 10,
       [](File &f) {
         Char b[8] = u"old";
         f.getStr(b, 8);
         return b[0] == 0;
       }},
      {"getStrPrevious", varint_previous, 10, [](File &f) { return !f.getStrPrevious().is(); }},
      {"getStrPrevious buffer", varint_previous, 10,
       [](File &f) {
         Char b[8] = u"old";
         f.getStrPrevious(b, 8);
         return b[0] == 0;
       }},
      {"getStr32 8-bit", count32, 10, [](File &f) { return !f.getStr32().is(); }},
      {"getStr32 wide", count32_wide, 6, [](File &f) { return !f.getStr32().is(); }},
      {"getStr32 String8", count32, 10,
       [](File &f) {
         String8 s("old");
         f.getStr32(s);
         return !s.is();
       }},
      {"getStr32 buffer", count32_wide, 6,
       [](File &f) {
         Char b[8] = u"old";
         f.getStr32(b, 8);
         return b[0] == 0;
       }},
      {"getStrZ", count32, 10, [](File &f) { return !f.getStrZ().is(); }},
      {"getStr8Z", count32, 10, [](File &f) { return !f.getStr8Z().is(); }},
      {"getStrZ negative", negative32, 10, [](File &f) { return !f.getStrZ().is(); }},
      {"getStr8Z negative", negative32, 10, [](File &f) { return !f.getStr8Z().is(); }},
  };
  for (const Case &c : cases) {
    Bytes data = c.head;
    // The padding is readable data, so a reader that ignored the bounds and took what was there
    // would return x characters instead of an empty string.
    data.resize(data.size() + size_t(c.rest), 'x');
    File f(data.data(), Int(data.size()));
    EXPECT_TRUE(c.read(f)) << c.name;
    EXPECT_FALSE(f.ok) << c.name;
    // Going to the end keeps later reads from taking the middle of a damaged string for a new
    // field.
    EXPECT_EQ(f.pos(), f.size()) << c.name;
  }
}

// ok stays cleared once it is cleared, and string readers then give empty results. A caller can
// read a whole record and test ok once at the end.
TEST(FileEncodings, AfterAFailureEveryStringReadsEmpty) {
  Bytes b = Written([](File &f) { f.putStr(String(u"intact")); });
  File f(b.data(), Int(b.size()));
  f.ok = false;
  EXPECT_EQ(Text(f.getStr()), u"");
  EXPECT_EQ(f.left(), 0);  // the bytes were consumed all the same
}

// A buffer of n characters receives at most n - 1 and a terminator, while the File moves past the
// whole stored string. The final "end" reads correctly only if each cut or skipped string before
// it was consumed in full.
TEST(FileEncodings, BufferTargetsCutAndSkipTheRest) {
  Bytes b = Written([](File &f) {
    f.putStr("abcdef").putStr(u"\u0101bcdef").putStr("xyz").putStr("skip").putStr32(String(u"\u0102longer"));
    f.putStr("end");
  });
  File f(b.data(), Int(b.size()));
  Char8 small[4];
  f.getStr(small, 4);
  EXPECT_STREQ(small, "abc");
  // One count byte and six characters, although only three of them were kept.
  EXPECT_EQ(f.pos(), 7);  // after the whole string
  f.getStr(small, 4);
  EXPECT_STREQ(small, "?bc");  // narrowed
  Char wide[8];
  f.getStr(wide, 8);  // widened in place
  EXPECT_EQ(std::u16string(wide), u"xyz");
  // With no buffer and a size of 0 the string is passed over without being converted.
  f.getStr(static_cast<Char8 *>(nullptr), 0);  // only skips
  f.getStr32(wide, 4);
  EXPECT_EQ(std::u16string(wide), u"\u0102lo");
  EXPECT_EQ(Text(f.getStr()), u"end");
  EXPECT_TRUE(f.ok);
}

// The 32-bit count leaves out the terminator, which is stored all the same and as wide as a
// character. The wide string takes 4 + 2 * 2 + 2 = 10 bytes, so the trailing 0x7A stays unread;
// the narrow one takes 4 + 3 + 1 = 8.
TEST(FileEncodings, TerminatedFormsKeepTheirCountAndSkipTheTerminator) {
  const Byte wide[] = {2, 0, 0, 0, 0x61, 0, 0x01, 0x01, 0, 0, 0x7A};
  File f(wide, sizeof wide);
  String s = f.getStrZ();
  EXPECT_EQ(Text(s), u"a\u0101");
  // The count plus one.
  EXPECT_EQ(s.capacity(), 3);
  EXPECT_EQ(f.pos(), 10);
  const Byte narrow[] = {3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0};
  File n(narrow, sizeof narrow);
  EXPECT_STREQ(n.getStr8Z()(), "abc");
  EXPECT_EQ(n.pos(), 8);
  EXPECT_STREQ(n.getStr8Z()(), "");  // count 0: just the terminator
  EXPECT_TRUE(n.ok);
}

// Ids and names

UID IdWithBytes(Int n) {
  UID id;
  for (Int i = 0; i < n; ++i) id.b[i] = Byte(i + 1);
  return id;
}

// The count is the position of the last non-zero byte plus one, so zeros at the end cost nothing
// but zeros in between are kept: with only b[3] set, the count is 4 and three zero bytes come
// before the 9.
TEST(FileEncodings, CompactIdsStopAtTheLastNonZeroByte) {
  EXPECT_EQ(Written([](File &f) { f.putUID(UID()); }), (Bytes{0}));
  EXPECT_EQ(Written([](File &f) { f.putUID(IdWithBytes(5)); }), (Bytes{5, 1, 2, 3, 4, 5}));
  UID inner;
  inner.b[3] = 9;
  EXPECT_EQ(Written([&](File &f) { f.putUID(inner); }), (Bytes{4, 0, 0, 0, 9}));
  for (Int n : {0, 1, 5, 15, 16}) {
    Bytes b = Written([&](File &f) { f.putUID(IdWithBytes(n)); });
    File r(b.data(), Int(b.size()));
    EXPECT_EQ(r.getUID(), IdWithBytes(n));
    EXPECT_EQ(r.left(), 0);
  }
}

TEST(FileEncodings, CompactIdReaderSkipsNamesAndOddCounts) {
  Bytes b = Written([](File &f) {
    f.putNameCompact(u"Gui/Credits");
    f.putNameCompact(IdWithBytes(3).toText()());
    f.putStr("tail");
  });
  File f(b.data(), Int(b.size()));
  // A name stands where an id is expected. The reader gives the zero id but still consumes the
  // name, so the id behind it is found.
  EXPECT_EQ(f.getUID(), UID());  // the name is skipped
  EXPECT_EQ(f.getUID(), IdWithBytes(3));
  EXPECT_EQ(Text(f.getStr()), u"tail");
  EXPECT_TRUE(f.ok);

  // 17 is more than an id holds and is not the name mark 255. Only the count byte is consumed, the
  // result is the zero id, and ok stays set.
  const Byte odd[] = {17, 1, 2};
  File o(odd, sizeof odd);
  EXPECT_EQ(o.getUID(), UID());
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.pos(), 1);

  const Byte bad_name[] = {255, 0x20, 'a'};  // a 32-byte name in 1 byte
  File n(bad_name, sizeof bad_name);
  EXPECT_EQ(n.getUID(), UID());
  EXPECT_FALSE(n.ok);
  EXPECT_EQ(n.pos(), n.size());

  const Byte cut[] = {5, 1, 2};
  File c(cut, sizeof cut);
  // The two bytes that are present are not handed out as part of an id.
  EXPECT_EQ(c.getUID(), UID());
  EXPECT_FALSE(c.ok);
}

// The first byte tells the form: 0 for no name, 1 for a string, 2 for an id in its full 16 bytes.
// The writer recognises the text of an id by itself. The string has the previous form, in which
// 0x42 is three 8-bit characters and 0x01 one UTF-16 unit.
TEST(FileEncodings, TaggedNames) {
  UID id = IdWithBytes(16);
  String id_text = id.toText();
  Bytes as_id = {2};
  as_id.insert(as_id.end(), id.b, id.b + 16);
  EXPECT_EQ(Written([&](File &f) { f.putNameTagged(id_text()); }), as_id);
  EXPECT_EQ(Written([](File &f) { f.putNameTagged(u""); }), (Bytes{0}));
  EXPECT_EQ(Written([](File &f) { f.putNameTagged(nullptr); }), (Bytes{0}));
  EXPECT_EQ(Written([](File &f) { f.putNameTagged(u"abc"); }), (Bytes{1, 0x42, 'a', 'b', 'c'}));
  EXPECT_EQ(Written([](File &f) { f.putNameTagged(u"\u00E9"); }), (Bytes{1, 0x01, 0xE9, 0x00}));

  Bytes b = Written([&](File &f) {
    f.putNameTagged(id_text());
    f.putNameTagged(u"Folder\\name.txt");
    f.putNameTagged(u"\u00E9t\u00E9");
    f.putNameTagged(u"");
  });
  b.push_back(7);  // an unknown tag
  File f(b.data(), Int(b.size()));
  EXPECT_EQ(Text(f.getNameTagged()), Text(id_text));
  EXPECT_EQ(Text(f.getNameTagged()), u"Folder\\name.txt");
  EXPECT_EQ(Text(f.getNameTagged()), u"\u00E9t\u00E9");
  EXPECT_EQ(Text(f.getNameTagged()), u"");
  // The tag 7 reads as an empty name, and ok is still set in the check below.
  EXPECT_EQ(Text(f.getNameTagged()), u"");
  EXPECT_TRUE(f.ok);
}

// One byte decides: 0 to 16 is the length of a compact id, and 255 announces a string in the
// current form, so "abc" has the count 3 here and not the 0x42 of the tagged form.
TEST(FileEncodings, CompactNames) {
  UID id = IdWithBytes(7);
  String id_text = id.toText();
  EXPECT_EQ(Written([&](File &f) { f.putNameCompact(UID().toText()()); }), (Bytes{0}));
  EXPECT_EQ(Written([](File &f) { f.putNameCompact(u"abc"); }), (Bytes{255, 3, 'a', 'b', 'c'}));
  EXPECT_EQ(Written([&](File &f) { f.putNameCompact(id_text()); }), (Bytes{7, 1, 2, 3, 4, 5, 6, 7}));

  Bytes b = Written([&](File &f) {
    f.putNameCompact(UID().toText()());
    f.putNameCompact(id_text());
    f.putNameCompact(u"\u00E9t\u00E9");
  });
  b.push_back(100);  // a count no writer makes
  File f(b.data(), Int(b.size()));
  // The text of the zero id does not survive the round trip: it is stored as the count 0, which
  // reads back as an empty name.
  EXPECT_EQ(Text(f.getNameCompact()), u"");
  EXPECT_EQ(Text(f.getNameCompact()), Text(id_text));
  String s;
  f.getNameCompact(s);
  EXPECT_EQ(Text(s), u"\u00E9t\u00E9");
  // 100 lies between the id lengths and 255, so it gives an empty name without clearing ok.
  EXPECT_EQ(Text(f.getNameCompact()), u"");
  EXPECT_TRUE(f.ok);

  const Byte cut[] = {16, 1, 2, 3};
  File c(cut, sizeof cut);
  EXPECT_EQ(Text(c.getNameCompact()), u"");
  EXPECT_FALSE(c.ok);
}
}  // namespace
}  // namespace Ko
