/*
 * Checks reading vectors from text and writing them back as text. It first pins the small scanners
 * for white characters and commas, then the parsers for floating-point, integer, byte and short
 * vectors, and then the text forms and string appending. The last test joins both directions by
 * parsing what `asText` produced. Missing or unreadable components read as 0, and integers too
 * large for their target keep the low bits.
 */
#include "engine/math/text_vec.h"

#include <gtest/gtest.h>

#include <string>

namespace Ko {
namespace {

// Cuts each character down to a char so that results can be compared with plain literals and
// printed on failure. That loses nothing for the ASCII text the vectors produce.
std::string Narrow(const String &s) {
  std::string out;
  for (Int i = 0; i < s.length(); ++i) out += char(s[i]);
  return out;
}

TEST(TextVec, SeparatorsAndWhiteCharacters) {
  for (Char c : {Char(9), Char(10), Char(13), Char(32), Char(0xA0), Char(0x3000)}) EXPECT_TRUE(WhiteChar(c)) << int(c);
  EXPECT_FALSE(WhiteChar(Char('a')));
  EXPECT_FALSE(WhiteChar(Char(0x2000)));
  EXPECT_TRUE(WhiteChar(Char8(0xA0)));
  EXPECT_FALSE(WhiteChar(Char8(0x30)));
  EXPECT_EQ(*SkipWhiteChars(u" \t\u3000x"), u'x');
  EXPECT_EQ(*SkipWhiteChars("\r\n y"), 'y');
  EXPECT_EQ(SkipWhiteChars(static_cast<const Char *>(nullptr)), nullptr);
  const Char *t = u" \t, 5";
  // White characters before the comma are skipped, and the result points just past the comma, at
  // the space before the 5. Without a comma the result is null, not the end of the text.
  EXPECT_EQ(SkipComma(t), t + 3);
  EXPECT_EQ(SkipComma(u" ;5"), nullptr);
  EXPECT_EQ(SkipComma(static_cast<const Char8 *>(nullptr)), nullptr);
}

TEST(TextVec, ReadsComponentsInTextOrder) {
  const struct {
    const Char *text;
    Vec out;
  } cases[] = {
      {u"1, 2, 3", Vec(1, 2, 3)},
      {u"1 ,2 ,3", Vec(1, 2, 3)},
      {u"1;2;3", Vec(1, 0, 0)},            // no comma: the rest is missing
      {u"1,,3", Vec(1, 0, 3)},             // an empty component is 0
      {u"", Vec(0, 0, 0)},
      {nullptr, Vec(0, 0, 0)},
      {u"1e2, 0x10, .5", Vec(100, 16, 0.5f)},
      {u"-1.5,0b11,  -0x1F", Vec(-1.5f, 3, -31)},
      {u"1, 2, 3, 4", Vec(1, 2, 3)},       // extra components ignored
      {u"1, 2, 3 apples", Vec(1, 2, 3)},
      {u"1,\t2, 3", Vec(1, 0, 0)},         // only spaces precede a number: the tab ends it
      {u"\u00A01, 2, 3", Vec(0, 0, 0)},    // nor before the first one
  };
  for (const auto &c : cases) {
    // Filled with 9s so that a component the parser failed to write would show up instead of
    // passing as 0.
    Vec v(9, 9, 9);
    EXPECT_EQ(ParseVec(v, c.text), c.out) << (c.text ? Narrow(c.text) : "null");
  }
}

TEST(TextVec, EveryWidthConvertsItsComponents) {
  Vec2 v2;
  EXPECT_EQ(ParseVec2(v2, u"0.25, -8"), Vec2(0.25f, -8));
  Vec4 v4;
  EXPECT_EQ(ParseVec4(v4, u"1, 2, 3, 4"), Vec4(1, 2, 3, 4));
  // Doubles keep what the number reader gives, to the last bit or so of its fraction sum.
  VecD2 d2;
  ParseVecD2(d2, u"0.5, 1e300");
  EXPECT_EQ(d2, VecD2(0.5, 1e300));
  ParseVecD2(d2, "0.3, -2");
  EXPECT_DOUBLE_EQ(d2.x, 0.3);
  EXPECT_EQ(d2.y, -2);
  EXPECT_EQ(ParseVecD2(d2, static_cast<const Char8 *>(nullptr)), VecD2(0, 0));
  VecD d3;
  ParseVecD(d3, u"1, 2, 0.1");
  EXPECT_EQ(d3.xy(), VecD2(1, 2));
  EXPECT_DOUBLE_EQ(d3.z, 0.1);
  VecD4 d4;
  ParseVecD4(d4, u"1,2,3,0.7");
  EXPECT_EQ(VecD(d4.x, d4.y, d4.z), VecD(1, 2, 3));
  EXPECT_DOUBLE_EQ(d4.w, 0.7);

  VecI2 i2;
  EXPECT_EQ(ParseVecI2(i2, u"2.5, -2.5"), VecI2(3, -3));  // half away from zero
  EXPECT_EQ(ParseVecI2(i2, u"1,\t2"), VecI2(1, 0));
  VecI i3;
  // The first two are the limits of a 32-bit integer. 4294967297 is 2^32 + 1, so its low 32 bits
  // are 1.
  EXPECT_EQ(ParseVecI(i3, u"0x7FFFFFFF, -2147483648, 4294967297"), VecI(INT_MAX, INT_MIN, 1));
  VecI4 i4;
  // A missing last component is 0, as in the floating-point forms.
  EXPECT_EQ(ParseVecI4(i4, u"1, 2, 3"), VecI4(1, 2, 3, 0));
}

TEST(TextVec, ByteAndShortVectorsKeepTheLowBits) {
  VecB4 b4;
  // 256 is 0x100, whose low byte is 0, and -1 has the low byte 0xFF, which is 255.
  EXPECT_EQ(ParseByte4(b4, u"255, 256, -1, 0x10"), VecB4(255, 0, 255, 16));
  VecSB4 s4;
  // The same bits read as signed: 128 is 0x80, hence -128, and -129 ends in 0x7F, hence 127.
  EXPECT_EQ(ParseByte4(s4, u"127, 128, -1, -129"), VecSB4(127, -128, -1, 127));
  VecB2 b2;
  // Rounding comes before the cut to a byte: 1.5 goes up to 2 and 2.49 down to 2.
  EXPECT_EQ(ParseByte2(b2, u"1.5, 2.49"), VecB2(2, 2));
  VecSB2 s2;
  EXPECT_EQ(ParseByte2(s2, u"-3"), VecSB2(-3, 0));
  VecB b3;
  EXPECT_EQ(ParseByte3(b3, u"10, 20, 300"), VecB(10, 20, 44));
  VecSB s3;
  EXPECT_EQ(ParseByte3(s3, u"-10, 0x80, 1"), VecSB(-10, -128, 1));
  VecUS2 u2;
  EXPECT_EQ(ParseUShort2(u2, u"65535, 65536"), VecUS2(65535, 0));
  VecUS u3;
  // -1 keeps 0xFFFF, which is 65535, and 0x12345 loses its leading 1.
  EXPECT_EQ(ParseUShort3(u3, u"1, -1, 0x12345"), VecUS(1, 65535, 0x2345));

  // A four-byte struct with member names of its own also works; the components land in r, g, b, a
  // order.
  struct Rgba {
    Byte r, g, b, a;
  } colour{};
  ParseByte4(colour, u"1, 2, 3, 256");
  EXPECT_EQ(colour.r, 1);
  EXPECT_EQ(colour.g, 2);
  EXPECT_EQ(colour.b, 3);
  EXPECT_EQ(colour.a, 0);
}

TEST(TextVec, TextForms) {
  // Without an argument, floats print 3 decimals, doubles 9 and halves 2. The argument sets the
  // number of decimals, and with -3 trailing zeros are dropped, so 1.5, 0, 2 stays short.
  const struct {
    String text;
    const char *expect;
  } cases[] = {
      {Vec(1, 2.5f, -3).asText(), "1.000, 2.500, -3.000"},
      {Vec2(0.1f, 2).asText(1), "0.1, 2.0"},
      {Vec4(1, 2, 3, 4).asText(0), "1, 2, 3, 4"},
      {VecD2(0.1, -1).asText(), "0.100000000, -1.000000000"},
      {VecD(1.5, 0, 2).asText(-3), "1.5, 0, 2"},
      {VecD4(1, 2, 3, 4).asText(2), "1.00, 2.00, 3.00, 4.00"},
      {VecH(Vec(0.5f, 1, -2)).asText(), "0.50, 1.00, -2.00"},
      {VecH2(Vec2(1, 2)).asText(1), "1.0, 2.0"},
      {VecH4(Vec4(1, 2, 3, 4)).asText(), "1.00, 2.00, 3.00, 4.00"},
      {VecI2(-3, 4).asText(), "-3, 4"},
      {VecI(INT_MIN, 0, 7).asText(), "-2147483648, 0, 7"},
      {VecI4(1, 2, 3, 4).asText(), "1, 2, 3, 4"},
      {VecB4(255, 0, 1, 2).asText(), "255, 0, 1, 2"},
      {VecSB2(-128, 127).asText(), "-128, 127"},
      {VecUS(65535, 1, 2).asText(), "65535, 1, 2"},
  };
  for (const auto &c : cases) EXPECT_EQ(Narrow(c.text), c.expect);
}

TEST(TextVec, AppendingVectorsToStrings) {
  String s = u"at ";
  s += Vec2(1, -0.5f);
  EXPECT_EQ(Narrow(s), "at 1.000, -0.500");
  s = u"";
  s += Vec(1, 2, 3);
  EXPECT_EQ(Narrow(s), "1.000, 2.000, 3.000");
  s = u"";
  s += Vec4(0, 0, 0, 1);
  EXPECT_EQ(Narrow(s), "0.000, 0.000, 0.000, 1.000");
  s = u"size ";
  s += VecI2(640, -480);
  EXPECT_EQ(Narrow(s), "size 640, -480");
  s = u"";
  s += VecI(1, 2, 3);
  s += u" / ";
  s += VecI4(4, 5, 6, 7);
  EXPECT_EQ(Narrow(s), "1, 2, 3 / 4, 5, 6, 7");

  // Adding to a const string must build a new one: the left side is checked afterwards to be
  // unchanged. The joined text has 10 characters, so a capacity of at least 16 means there is
  // spare room.
  const String left = u"pixel ";
  String joined = left + VecI2(3, 4);
  EXPECT_EQ(Narrow(joined), "pixel 3, 4");
  EXPECT_GE(joined.capacity(), 16);
  EXPECT_EQ(Narrow(left), "pixel ");
  EXPECT_EQ(Narrow(String(u"x=") + VecI2(-1, 1) + u"!"), "x=-1, 1!");
}

TEST(TextVec, TextFormsReadBack) {
  // These values are exact within the three decimals that `asText` writes. A value such as 0.0001
  // would print as 0.000 and not read back.
  const Vec v(1.25f, -7.5f, 1000);
  Vec back;
  // The string from `asText` is a temporary that lives until the end of the full expression, so
  // its characters remain valid while the parser reads them.
  EXPECT_EQ(ParseVec(back, v.asText()()), v);
  const VecI4 i(-5, 0, 99, INT_MAX);
  VecI4 ib;
  EXPECT_EQ(ParseVecI4(ib, i.asText()()), i);
}

}  // namespace
}  // namespace Ko
