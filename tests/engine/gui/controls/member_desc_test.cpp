// Member descriptions over a small record: texts, reads, comparisons and writes by type and size.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>

#include "engine/core/number_text.h"
#include "engine/core/uid.h"
#include "engine/graphics/color.h"
#include "engine/gui/controls/member_desc.h"

namespace Ko {
namespace {
// The fields cover the storage sizes that the tests address by offset. The numeric fields and
// arrays start at zero, so a write that should not reach the record can be told from one that did.
struct Record {
  Long i64 = 0;
  UShort u16 = 0;
  Byte flag = 0;
  SByte sb4[4] = {};
  Byte color[4] = {};
  Flt f = 0;
  Dbl d = 0;
  Char text16[8] = {};
  String str;
  UID id;
  Byte odd[3] = {};
};

// Takes a raw size, so a test can pair a type with a size it does not support; MEMBER reads both
// offset and size from a real field.
MemberDesc Member(Byte type, size_t offset, size_t size) { return MemberDesc().set(type, UInt(offset), UInt(size)); }
#define MEMBER(type, field) Member(type, offsetof(Record, field), sizeof(Record::field))

TEST(MemberDescTest, TextsAndAlignment) {
  Record r;
  r.i64 = -5;
  r.u16 = 65535;
  r.flag = 1;
  r.f = 1.23456f;
  r.d = 0.5;
  // With INT_MAX the member's own digit count shows: the Flt 1.23456 gives three decimals, the Dbl
  // 0.5 gives nine. A precision of 1 cuts the same Flt to 1.2.
  struct Case {
    MemberDesc m;
    Int precision;
    const Char *text;
    Int align;
  } cases[] = {
      {MEMBER(MEMBER_INT, i64), INT_MAX, u"-5", -1},
      {MEMBER(MEMBER_UINT, u16), INT_MAX, u"65535", -1},
      {MEMBER(MEMBER_BOOL, flag), INT_MAX, u"1", -1},
      {MEMBER(MEMBER_REAL, f), INT_MAX, u"1.235", -1},
      {MEMBER(MEMBER_REAL, f), 1, u"1.2", -1},
      {MEMBER(MEMBER_REAL, d), INT_MAX, u"0.500000000", -1},
      {MEMBER(MEMBER_STRING, str), INT_MAX, u"", 1},
      // A 3-byte integer is no integer at all.
      {Member(MEMBER_INT, offsetof(Record, odd), 3), INT_MAX, u"", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(String8(String(c.text))());
    EXPECT_EQ(c.m.asText(&r, c.precision), String(c.text));
    EXPECT_EQ(c.m.defaultAlign(), c.align);
  }
  // A null record gives empty text and index -1 instead of a read at the offset.
  EXPECT_EQ(MEMBER(MEMBER_INT, i64).asText(nullptr), String());
  EXPECT_EQ(MEMBER(MEMBER_INT, i64).asIndex(nullptr), -1);
}

TEST(MemberDescTest, BoolsOfTexts) {
  Record r;
  MemberDesc m = MEMBER(MEMBER_STRING, str);
  struct Case {
    const Char *text;
    Bool value;
  } cases[] = {{u"0abc", false}, {u"abc", true}, {u"", true}, {u"10", true}};
  for (const Case &c : cases) {
    r.str = c.text;
    EXPECT_EQ(m.asBool(&r), c.value) << String8(r.str)();
  }
}

TEST(MemberDescTest, Comparisons) {
  Record a, b;
  a.str = u"item2";
  b.str = u"item10";
  // Digit runs compare as numbers, 2 before 10. Character by character, '1' before '2' would give
  // the opposite sign.
  EXPECT_EQ(MEMBER(MEMBER_STRING, str).compare(&a, &b), -1);
  EXPECT_EQ(MEMBER(MEMBER_STRING, str).compare(&b, &a), 1);
  // The second half decides first.
  a.id = UID(5, 1);
  b.id = UID(1, 2);
  EXPECT_EQ(MEMBER(MEMBER_UID, id).compare(&a, &b), -1);
  // Equal second halves leave the decision to the first ones, 5 against 9.
  b.id = UID(9, 1);
  EXPECT_EQ(MEMBER(MEMBER_UID, id).compare(&a, &b), -1);
  EXPECT_EQ(Member(MEMBER_INT, offsetof(Record, odd), 3).compare(&a, &b), 0);
  EXPECT_EQ(MEMBER(MEMBER_INT, i64).compare(nullptr, &b), 0);
}

TEST(MemberDescTest, WritesToColoursAndVectors) {
  Record r;
  MemberDesc color = MEMBER(MEMBER_COLOR, color);
  // 0.5 * 255 is 127.5 and rounds up to 128, in alpha as well.
  color.setDouble(&r, 0.5);
  EXPECT_EQ(r.color[0], 128);
  EXPECT_EQ(r.color[3], 128);
  // Integers saturate instead of keeping their low byte.
  color.setInt(&r, 300);
  EXPECT_EQ(r.color[0], 255);
  EXPECT_EQ(r.color[2], 255);
  color.setInt(&r, -4);
  EXPECT_EQ(r.color[1], 0);
  // Red, green and blue pass through the sRGB curve: 0.5 becomes about 0.7354, times 255 is 188.
  // Alpha stays linear at 128.
  color.setColor(&r, Vec4(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(r.color[0], 188);
  EXPECT_EQ(r.color[2], 188);
  EXPECT_EQ(r.color[3], 128);

  // The signed range is used to both ends: 1 maps to 127 but -1 to -128.
  MEMBER(MEMBER_INT_VEC4, sb4).setColor(&r, Vec4(1, -1, 0, 1));
  EXPECT_EQ(r.sb4[0], 127);
  EXPECT_EQ(r.sb4[1], -128);
  EXPECT_EQ(r.sb4[2], 0);
  EXPECT_EQ(r.sb4[3], 127);
  EXPECT_EQ(MEMBER(MEMBER_INT_VEC4, sb4).asText(&r), String(u"127, -128, 0, 127"));
}

TEST(MemberDescTest, TextArraysKeepTheirTerminator) {
  Record r;
  // Non-zero filler proves that setText writes the terminator itself. Of eight places seven hold
  // text, so "a long " remains.
  for (Char &c : r.text16) c = u'#';
  MemberDesc m = MEMBER(MEMBER_TEXT_ARRAY, text16);
  m.setText(&r, u"a long text");
  EXPECT_EQ(m.asText(&r), String(u"a long "));
  EXPECT_EQ(r.text16[7], 0);
  m.setInt(&r, -12);
  EXPECT_EQ(m.asInt(&r), -12);
}

TEST(MemberDescTest, CustomFunctionsReplaceTheBuiltIns) {
  Record r;
  MemberDesc m = MEMBER(MEMBER_INT, i64);
  // Static, so that the lambda can write it without a capture.
  static String written;
  m.textFunc = [](const void *) { return String(u"42"); };
  m.setFunc = [](void *, const String &text) { written = text; };
  EXPECT_EQ(m.asInt(&r), 42);
  EXPECT_EQ(m.asDouble(&r), 42);
  m.setDouble(&r, 2.5);
  EXPECT_EQ(r.i64, 0);
  // Parsed back, so the test does not depend on how many digits setDouble writes.
  EXPECT_EQ(ParseDbl(written()), 2.5);
}
}  // namespace
}  // namespace Ko
