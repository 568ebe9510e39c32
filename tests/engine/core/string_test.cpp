#include "engine/core/string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/memc.h"
#include "engine/core/memory.h"

namespace Ko {
// Readable failure output for the engine's strings.
void PrintTo(const String &s, std::ostream *os) {
  *os << '"';
  for (Int i = 0; i < s.length(); ++i) {
    Char c = s[i];
    if (c >= 32 && c < 127)
      *os << char(c);
    else
      *os << "\\u" << std::hex << int(c) << std::dec;
  }
  *os << '"';
}

namespace {
std::u16string Text(const String &s) { return std::u16string(s(), size_t(s.length())); }
std::string Text(const String8 &s) { return std::string(s(), size_t(s.length())); }

// A string with a buffer keeps its terminator right after the text.
void ExpectSound(const String &s) {
  if (!s.data()) {
    EXPECT_EQ(s.capacity(), 0);
    EXPECT_EQ(s.length(), 0);
    return;
  }
  EXPECT_GE(s.capacity(), s.length() + 1);
  EXPECT_EQ(s.data()[s.length()], 0);
}

class StringTest : public ::testing::Test {
 protected:
  void SetUp() override { blocks_ = MemBlocks(); }
  // Every buffer a test took is given back.
  void TearDown() override { EXPECT_EQ(MemBlocks(), blocks_); }
  Int blocks_ = 0;
};

TEST_F(StringTest, SingleAppendsGrowByHalfWithAFloorOf16) {
  String s;
  EXPECT_EQ(s.data(), nullptr);
  EXPECT_EQ(s.capacity(), 0);
  EXPECT_EQ(s.length(), 0);
  EXPECT_EQ(s()[0], 0);  // no buffer reads as the empty text
  Int capacities[26];
  for (Char c = 'a'; c <= 'z'; ++c) {
    s += c;
    capacities[c - 'a'] = s.capacity();
    ExpectSound(s);
  }
  EXPECT_EQ(capacities[0], 16);
  EXPECT_EQ(capacities[14], 16);
  EXPECT_EQ(capacities[15], 24);
  EXPECT_EQ(capacities[22], 24);
  EXPECT_EQ(capacities[23], 36);
  EXPECT_EQ(Text(s), u"abcdefghijklmnopqrstuvwxyz");

  // The character 0 appends nothing.
  s += Char(0);
  s += '\0';
  EXPECT_EQ(s.length(), 26);
}

TEST_F(StringTest, ConstructionTakesAnExactBuffer) {
  String a(u"abc"), b("abc"), empty(u""), none(static_cast<const Char *>(nullptr));
  EXPECT_EQ(a.capacity(), 4);
  EXPECT_EQ(b.capacity(), 4);
  EXPECT_EQ(Text(b), u"abc");
  EXPECT_EQ(empty.data(), nullptr);
  EXPECT_EQ(none.data(), nullptr);
  String copy(a);
  EXPECT_EQ(copy.capacity(), 4);
  EXPECT_NE(copy.data(), a.data());
  String moved(static_cast<String &&>(copy));
  EXPECT_EQ(copy.data(), nullptr);
  EXPECT_EQ(Text(moved), u"abc");
  EXPECT_EQ(Text(String(Char(u'x'))), u"x");
  EXPECT_EQ(String(Char(0)).data(), nullptr);
}

TEST_F(StringTest, AssignmentReusesABufferThatIsLargeEnough) {
  String s(u"abc");
  s = u"";
  EXPECT_EQ(s.capacity(), 4);
  EXPECT_EQ(s.length(), 0);
  EXPECT_EQ(s.data()[0], 0);
  s = u"abcdef";
  EXPECT_EQ(s.capacity(), 7);
  s = "xy";
  EXPECT_EQ(s.capacity(), 7);
  EXPECT_EQ(Text(s), u"xy");
  s = static_cast<const Char *>(nullptr);
  EXPECT_EQ(s.length(), 0);
  EXPECT_EQ(s.capacity(), 7);

  String small;
  small = Char(u'q');
  EXPECT_EQ(small.capacity(), 2);
  small = true;
  EXPECT_EQ(Text(small), u"1");
  small = Char(0);
  EXPECT_EQ(small.length(), 0);

  // Its own buffer, or a tail of it.
  String t(u"abcdef");
  t = t.data();
  EXPECT_EQ(Text(t), u"abcdef");
  t = t.data() + 3;
  EXPECT_EQ(Text(t), u"def");
  EXPECT_EQ(t.capacity(), 7);
  const String &same = t;  // self-assignment, through a reference
  t = same;
  EXPECT_EQ(Text(t), u"def");

  // Moving swaps the records.
  String u(u"long enough text"), v(u"v");
  const Char *old = u.data();
  v = static_cast<String &&>(u);
  EXPECT_EQ(v.data(), old);
}

TEST_F(StringTest, NumbersAsText) {
  struct Case {
    String s;
    const char16_t *text;
  };
  const Case cases[] = {
      {String(Int(0)), u"0"},
      {String(Int(-42)), u"-42"},
      {String(Int(-2147483647 - 1)), u"-2147483648"},
      {String(UInt(4294967295u)), u"4294967295"},
      {String(Long(-9223372036854775807LL - 1)), u"-9223372036854775808"},
      {String(ULong(18446744073709551615ULL)), u"18446744073709551615"},
      {String(true), u"1"},
      {String(false), u"0"},
      {String(u"n=") + 5, u"n=5"},
      {String(u"ab") + Int(5), u"ab5"},
      {String(u"b=") + true, u"b=1"},
      {String(u"x") + Long(-7) + ULong(8) + UInt(9), u"x-789"},
      {String(u"c") + 'z' + Char(0x0104), u"cz\u0104"},
      {String(u"e") + '\x80', u"e\u20AC"},
      {FormatInt(-1234567, -1, 3), u"-1 234 567"},
      {FormatInt(5, 3), u"005"},
      {FormatUInt(7), u"7"},
      {FormatLong(-5, 0), u"-"},
      {FormatULong(1048576, -1, 3), u"1 048 576"},
      {String(u"x=") + 2.0f, u"x=2.000"},
      {String(Flt(-0.0004f)), u"-0.000"},
      {String(1.5f), u"1.500"},
      {String(0.1), u"0.100000000"},
      {String(u"d") + 0.25, u"d0.250000000"},
      {String(reinterpret_cast<const void *>(std::uintptr_t(255))), u"0x00000000000000FF"},
      {FormatReal(1234567.891, 2, 3), u"1 234 567.89"},
      {FormatReal(1.5, -3), u"1.5"},
      {TextHex(255, 4, 0, true), u"0x00FF"},
      {TextHex(255), u"FF"},
      {TextHexBytes("\x0A\xFF", 2, true), u"0x0AFF"},
      {TextHexBytes(nullptr, 3, false), u"000000"},
      {TextHexBytes("\x12", 0, false), u""},
  };
  for (const Case &c : cases) EXPECT_EQ(Text(c.s), c.text);

  String s(u"v");
  s += Byte(200);
  s += Int(-1);
  s += UInt(3);
  s += false;
  EXPECT_EQ(Text(s), u"v200-130");
  s = u"x=";
  s += 2.0f;
  EXPECT_EQ(Text(s), u"x=2.000");
  s = 0.1;
  EXPECT_EQ(Text(s), u"0.100000000");
  s = -0.25f;
  EXPECT_EQ(Text(s), u"-0.250");
  s = reinterpret_cast<const void *>(std::uintptr_t(0xABC));
  EXPECT_EQ(Text(s), u"0x0000000000000ABC");
  s += static_cast<const void *>(nullptr);
  EXPECT_EQ(Text(s), u"0x0000000000000ABC0x0000000000000000");
  s += std::numeric_limits<Dbl>::infinity();
  s += 0.5f;
  EXPECT_EQ(Text(s), u"0x0000000000000ABC0x0000000000000000Inf0.500");
  String8 d8;
  d8 = 2.5;
  EXPECT_EQ(std::string(d8()), "2.500000000");
  s = Long(12);
  EXPECT_EQ(Text(s), u"12");
  s = ULong(13);
  s = UInt(14);
  s = Int(-15);
  EXPECT_EQ(Text(s), u"-15");
}

TEST_F(StringTest, ConcatenationReservesForTheResult) {
  String e = EmptyString + u"";
  EXPECT_EQ(e.data(), nullptr);
  e = EmptyString + static_cast<const Char8 *>(nullptr);
  EXPECT_EQ(e.data(), nullptr);
  EXPECT_EQ((EmptyString + EmptyString).data(), nullptr);

  String a = EmptyString + "abc";  // need 4, 1.5 times is 6, at least 16
  EXPECT_EQ(a.capacity(), 16);
  String left(u"0123456789012345678");  // 19 characters
  String b = left + u"x";              // need 21, reserved 31
  EXPECT_EQ(b.capacity(), 31);
  EXPECT_EQ(Text(b), u"0123456789012345678x");
  String plain = left + u"";  // an empty right side is a plain copy
  EXPECT_EQ(plain.capacity(), 20);
  EXPECT_EQ(left.length(), 19);  // the operands stay as they were

  // A chain appends onto its temporary.
  String name(u"inn");
  String message = EmptyString + "Can't load " + name + u" (" + 3 + ')';
  EXPECT_EQ(Text(message), u"Can't load inn (3)");
  String8 n8("x");
  EXPECT_EQ(Text(n8 + "y" + 2), "xy2");
  EXPECT_EQ(Text(EmptyString8 + "a"), "a");
  EXPECT_EQ(Text(n8 + u"\u0105"), u"x\u0105");
  EXPECT_EQ(Text(n8 + String(u"w")), u"xw");
  EXPECT_EQ(Text(String(u"p") + String8("\xE9")), u"p\u00E9");
}

TEST_F(StringTest, AppendingItsOwnText) {
  String s(u"abc");  // exact buffer: any append reallocates
  s += s;
  EXPECT_EQ(Text(s), u"abcabc");
  ExpectSound(s);
  String t(u"hello");
  t += t.data() + 3;  // a tail of its own buffer, across a reallocation
  EXPECT_EQ(Text(t), u"hellolo");
  t.reserve(100);
  t += t.data() + 5;  // and without one
  EXPECT_EQ(Text(t), u"hellololo");
  String8 u("ab");
  u += u;
  EXPECT_EQ(Text(u), "abab");
}

TEST_F(StringTest, CapacityManagement) {
  String s(u"abcdef");
  s.reserve(10);
  EXPECT_EQ(s.capacity(), 11);
  s.reserve(5);
  EXPECT_EQ(s.capacity(), 11);
  s.setCapacity(11);
  EXPECT_EQ(s.capacity(), 11);
  EXPECT_EQ(Text(s), u"abcdef");
  s.clear();
  EXPECT_EQ(s.capacity(), 11);
  EXPECT_EQ(s.length(), 0);
  s = u"abcdef";
  s.setCapacity(20, 3);  // only three characters are kept
  EXPECT_EQ(s.capacity(), 20);
  EXPECT_EQ(Text(s), u"abc");
  ExpectSound(s);
  s = u"abcdef";
  s.setCapacity(3);  // too small for the text: cut so the terminator fits
  EXPECT_EQ(s.capacity(), 3);
  EXPECT_EQ(Text(s), u"ab");
  ExpectSound(s);
  s.setCapacity(-1);
  EXPECT_EQ(s.data(), nullptr);
  EXPECT_EQ(s.length(), 0);
  s = u"x";
  s.free();
  EXPECT_EQ(s.data(), nullptr);
  EXPECT_EQ(s.capacity(), 0);
  s.reserve(0);
  EXPECT_EQ(s.data(), nullptr);
  s.reserve(1);
  EXPECT_EQ(s.capacity(), 2);
  ExpectSound(s);
}

TEST_F(StringTest, IndexingOutsideReadsZero) {
  String s(u"ab");
  EXPECT_EQ(s[0], u'a');
  EXPECT_EQ(s[1], u'b');
  EXPECT_EQ(s[-1], 0);
  EXPECT_EQ(s[2], 0);
  EXPECT_EQ(s[-2147483647 - 1], 0);
  EXPECT_EQ(String()[0], 0);
  EXPECT_EQ(String8("a")[1], 0);
  EXPECT_EQ(s.first(), u'a');
  EXPECT_EQ(s.last(), u'b');
  EXPECT_EQ(String().last(), 0);
}

TEST_F(StringTest, Editing) {
  struct Case {
    const char16_t *start;
    void (*edit)(String &);
    const char16_t *result;
  };
  const Case cases[] = {
      {u"abcdef", [](String &s) { s.removeRange(-2, 3); }, u"bcdef"},
      {u"abcdef", [](String &s) { s.removeRange(2, 100); }, u"ab"},
      {u"abcdef", [](String &s) { s.removeRange(6, 1); }, u"abcdef"},
      {u"abcdef", [](String &s) { s.removeRange(-10, 3); }, u"abcdef"},
      {u"abcdef", [](String &s) { s.removeRange(1, -1); }, u"abcdef"},
      {u"abcdef", [](String &s) { s.keep(2, 3); }, u"cde"},
      {u"abcdef", [](String &s) { s.keep(2, 10); }, u"cdef"},
      {u"abcdef", [](String &s) { s.keep(-1, 3); }, u"ab"},
      {u"abcdef", [](String &s) { s.keep(10, 3); }, u""},
      {u"abcdef", [](String &s) { s.keep(2, 2147483647); }, u"cdef"},
      {u"abcdef", [](String &s) { s.truncate(2); }, u"ab"},
      {u"abcdef", [](String &s) { s.truncate(-3); }, u""},
      {u"abc", [](String &s) { s.truncate(10); }, u"abc"},
      {u"abc", [](String &s) { s.removeLastChars(2); }, u"a"},
      {u"abc", [](String &s) { s.removeLastChars(9); }, u""},
      {u"abc", [](String &s) { s.removeLastChars(-1); }, u"abc"},
      {u" \t\r\n\u00A0\u3000a b\u3000 ", [](String &s) { s.trim(); }, u"a b"},
      {u" \t ", [](String &s) { s.trim(); }, u""},
      {u"banana", [](String &s) { s.replaceChar(u'a', 0); }, u"bnn"},
      {u"banana", [](String &s) { s.replaceChar(u'a', u'o'); }, u"bonono"},
      {u"banana", [](String &s) { s.replaceChar(0, u'o'); }, u"banana"},
      {u"a", [](String &s) { s.endLine(1); }, u"a\n"},
      {u"a\n", [](String &s) { s.endLine(1); }, u"a\n"},
      {u"", [](String &s) { s.endLine(1); }, u""},
      {u"a", [](String &s) { s.endLine(2); }, u"a\n\n"},
      {u"a", [](String &s) { s.space(2); }, u"a  "},
      {u"a\u3000", [](String &s) { s.space(); }, u"a\u3000"},
      {u"", [](String &s) { s.space(); }, u""},
      {u"\\", [](String &s) { s.setTrailingSlash(false); }, u"\\"},
      {u"a/", [](String &s) { s.setTrailingSlash(false); }, u"a"},
      {u"a//", [](String &s) { s.setTrailingSlash(false); }, u"a/"},
      {u"", [](String &s) { s.setTrailingSlash(true); }, u""},
      {u"a", [](String &s) { s.setTrailingSlash(true); }, u"a\\"},
      {u"a/", [](String &s) { s.setTrailingSlash(true); }, u"a/"},
      {u"ace", [](String &s) { s.insert(1, Char(u'b')); }, u"abce"},
      {u"ace", [](String &s) { s.insert(-5, Char(u'_')); }, u"_ace"},
      {u"ace", [](String &s) { s.insert(99, Char(u'!')); }, u"ace!"},
      {u"ace", [](String &s) { s.insert(1, Char(0)); }, u"ace"},
      {u"ae", [](String &s) { s.insert(1, String(u"bcd")); }, u"abcde"},
      {u"ab", [](String &s) { s.insert(1, s); }, u"aabb"},
      {u"ab", [](String &s) { s.insert(1, String()); }, u"ab"},
  };
  for (const Case &c : cases) {
    String s(c.start);
    c.edit(s);
    EXPECT_EQ(Text(s), c.result) << "from " << std::string(c.start, c.start + std::u16string(c.start).size());
    ExpectSound(s);
  }
}

TEST_F(StringTest, InsertInPlaceAndWithGrowth) {
  String s(u"ad");
  s.insert(1, String(u"bc"));  // exact buffer of 3: grows to 16
  EXPECT_EQ(s.capacity(), 16);
  EXPECT_EQ(Text(s), u"abcd");
  const Char *buffer = s.data();
  s.insert(0, String(u"__"));  // fits: no new buffer
  EXPECT_EQ(s.data(), buffer);
  EXPECT_EQ(Text(s), u"__abcd");
  String empty;
  empty.insert(0, Char(u'x'));
  EXPECT_EQ(Text(empty), u"x");
}

TEST_F(StringTest, HexToBytes) {
  struct Case {
    const char16_t *text;
    Int count;
    Bool ok;
    Byte bytes[3];
  };
  const Case cases[] = {
      {u"0aFf", 2, true, {0x0A, 0xFF, 0x77}},
      {u"0aF", 2, false, {0x0A, 0xF0, 0x77}},
      {u"0x", 2, false, {0x00, 0x00, 0x77}},
      {u"zz12", 2, false, {0x00, 0x00, 0x77}},
      {u"12zz", 2, false, {0x12, 0x00, 0x77}},
      {u"123456", 2, false, {0x12, 0x34, 0x77}},
      {u"", 3, false, {0, 0, 0}},
      {u"", 0, true, {0x77, 0x77, 0x77}},
  };
  for (const Case &c : cases) {
    Byte out[3] = {0x77, 0x77, 0x77};
    EXPECT_EQ(String(c.text).hexToBytes(out, c.count), c.ok) << std::string(c.text, c.text + std::u16string(c.text).size());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], c.bytes[i]) << i;
  }
  EXPECT_TRUE(String(u"abcd").hexToBytes(nullptr, 2));
  EXPECT_FALSE(String(u"abc").hexToBytes(nullptr, 2));
}

TEST_F(StringTest, WidthConversionsGoThroughTheCodePage) {
  String8 from_wide(String(u"a\u20AC\u0104\u00E9"));
  EXPECT_EQ(Text(from_wide), "a\x80?\xE9");
  String back(from_wide);
  EXPECT_EQ(Text(back), u"a\u20AC?\u00E9");
  String8 s8;
  s8 = u"\u0410b";
  EXPECT_EQ(Text(s8), "?b");
  s8 += Char(0x2122);
  s8 += String(u"\u00FF");
  s8 += 'z';
  s8 += Byte(7);
  s8 += true;
  s8 += Int(-3);
  EXPECT_EQ(Text(s8), "?b\x99\xFFz71-3");
  EXPECT_TRUE(s8.hasNonAscii());
  EXPECT_FALSE(String8("abc").hasNonAscii());
  EXPECT_TRUE(String(u"\u00E9").hasNonAscii());
  s8 = Long(-4);
  EXPECT_EQ(Text(s8), "-4");
  s8 = false;
  EXPECT_EQ(Text(s8), "0");
  s8 = ULong(5);
  s8 = UInt(6);
  s8 = Int(7);
  EXPECT_EQ(Text(s8), "7");
  String w;
  w += String8("\x93q\x94");
  w += "\x85";
  EXPECT_EQ(Text(w), u"\u201Cq\u201D\u2026");
}

// Equality of two strings, case-blind and exact, against the plain texts' comparison's answer,
// over the lengths, the folded pairs and the cases that fold nothing.
TEST_F(StringTest, EqualityAgreesWithTheComparison) {
  struct Case {
    const Char *a, *b;
    Bool blind, exact;
  };
  const Case cases[] = {
      {u"storages", u"storages", true, true},
      {u"Storages", u"sTORAGES", true, false},
      {u"stor", u"storages", false, false},
      {u"storages", u"stor", false, false},
      {u"", u"", true, true},
      {u"", u"a", false, false},
      {u"\u00C4rger", u"\u00E4RGER", true, false},  // a folded pair beyond ASCII
      {u"stra\u00DFe", u"STRA\u1E9EE", true, false},
      {u"\u03A9", u"\u03C9", false, false},  // Greek keeps its case
      {u"chest1", u"chest2", false, false},
      {u"a_b", u"a b", false, false},
  };
  for (const Case &c : cases) {
    const String a(c.a), b(c.b);
    const long at = &c - cases;
    EXPECT_EQ(Equal(a, b), c.blind) << "case " << at;
    EXPECT_EQ(Equal(b, a), c.blind) << "case " << at;
    EXPECT_EQ(Equal(a, c.b), c.blind) << "case " << at;
    EXPECT_EQ(Equal(a, b, true), c.exact) << "case " << at;
    EXPECT_EQ(Equal(a, c.b, true), c.exact) << "case " << at;
    EXPECT_EQ(SameChars(a, c.b, b.length()), c.exact) << "case " << at;
    EXPECT_EQ(Compare(c.a, c.b) == 0, c.blind) << "case " << at;
  }
  // The count bounds the characters looked at, and the text's length must be that count.
  EXPECT_TRUE(SameChars(String(u"stor"), u"storages", 4));
  EXPECT_FALSE(SameChars(String(u"storages"), u"storages", 4));
  EXPECT_TRUE(Equal(String8("Inn"), String8("iNN")));
  EXPECT_FALSE(Equal(String8("Inn"), String8("Inns")));
  EXPECT_FALSE(Equal(String8("\xC4"), String8("\xC5")));
  EXPECT_TRUE(Equal(String8("\xC4"), String8("\xE4")));
}

TEST_F(StringTest, ComparisonIgnoresCaseUnlessAsked) {
  String a(u"Tavern"), b(u"tAVERN"), c(u"tavernkeeper");
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(Equal(a, b, true));
  EXPECT_TRUE(Equal(a, String(u"Tavern"), true));
  EXPECT_TRUE(a == u"TAVERN");
  EXPECT_TRUE(a == "tavern");
  EXPECT_TRUE(a < c);
  EXPECT_TRUE(c > a);
  EXPECT_TRUE(a <= b && a >= b);
  EXPECT_EQ(Compare(a, b, true), -1);
  EXPECT_TRUE(String8("Inn") == "INN");
  EXPECT_TRUE(String8("a") < String8("B"));
}

TEST_F(StringTest, WholeStringFunctions) {
  EXPECT_EQ(Text(CaseDown(String(u"AbC\u0104\u0410"))), u"abc\u0105\u0430");
  EXPECT_EQ(CaseDown(String()).data(), nullptr);
  struct Case {
    Int start, count;
    const char16_t *result;
  };
  const Case cases[] = {
      {2, 3, u"cde"}, {-2, 3, u"a"}, {4, 10, u"ef"}, {6, 1, u""}, {9, 1, u""}, {1, 0, u""}, {0, -1, u""},
  };
  String s(u"abcdef");
  for (const Case &c : cases) EXPECT_EQ(Text(Substring(s, c.start, c.count)), c.result) << c.start << "," << c.count;
  EXPECT_EQ(Substring(s, 1, 2).capacity(), 3);
  EXPECT_EQ(Substring(s, 1, 0).data(), nullptr);
}

TEST_F(StringTest, ContainersHoldStringsAsPlainRecords) {
  // A zero-filled record is the empty string, and elements move as raw bytes.
  alignas(String) unsigned char raw[sizeof(String)] = {};
  const String &zero = *reinterpret_cast<const String *>(raw);
  EXPECT_EQ(zero.length(), 0);
  EXPECT_EQ(zero()[0], 0);
  {
    Memc<String> list;
    for (Int i = 0; i < 40; ++i) list.New() = EmptyString + "item " + i;  // grows the block several times
    EXPECT_EQ(Text(list[0]), u"item 0");
    EXPECT_EQ(Text(list[39]), u"item 39");
    list.setNum(3);
    EXPECT_EQ(Text(list[2]), u"item 2");
  }
}

TEST_F(StringTest, EmptyStringsStayEmpty) {
  EXPECT_EQ(EmptyString.data(), nullptr);
  EXPECT_EQ(EmptyString8.data(), nullptr);
  String m = EmptyString + "x";
  EXPECT_EQ(EmptyString.length(), 0);
}

}  // namespace
}  // namespace Ko
