/*
 * Pins down the exact texts that the number formatters write into a caller's buffer and the values
 * that the parsers read back from 8-bit and 16-bit text. Most tests walk a table of inputs and
 * expected results and print the failing input. Formatter rows also pass through ExpectInside,
 * because a result may start anywhere in the buffer; ParseValue rows pass through ExpectParsed
 * once per character width, so both widths must obey one table. The last test joins the two halves
 * by parsing what FormatReal wrote.
 */
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/calc.h"
#include "engine/core/memory.h"

namespace Ko {
namespace {

// Copies each byte to one 16-bit unit, which is a right conversion for ASCII only, so the tables
// that use it have to stay within ASCII.
std::u16string Wide(const char *text) { return std::u16string(text, text + std::strlen(text)); }

// Formatter results must lie inside the caller's buffer, the terminator at its last byte for
// the integer forms.
void ExpectInside(const char *text, const char (&buffer)[NumberTextBuffer]) {
  // The parameter is a reference to an array of exactly NumberTextBuffer bytes, so a buffer of
  // another size does not compile. The check suits only texts written into the buffer; the special
  // values of FormatReal are compared without it.
  EXPECT_GE(text, buffer);
  EXPECT_LT(text, buffer + NumberTextBuffer);
}

// A digit count of -1 means as many as the value needs, and a group of 0 means no spaces. Groups
// are counted from the right and include padding zeros: 42 with 6 digits in groups of 2 gives "00
// 00 42".
TEST(FormatInteger, DigitsAndGroups) {
  struct Case {
    Long value;
    Int digits, group;
    const char *text;
  } cases[] = {
      {-1234567, -1, 3, "-1 234 567"},
      {1234567, -1, 3, "1 234 567"},
      {123456, -1, 3, "123 456"},
      {5, 3, 0, "005"},
      {12345, 3, 0, "345"},  // a fixed count keeps the lowest digits
      {0, 0, 0, ""},
      {-5, 0, 0, "-"},  // the sign stays even without digits
      {0, -1, 0, "0"},
      {0, -1, 3, "0"},
      {1234, -1, 1, "1 2 3 4"},
      {42, 6, 2, "00 00 42"},
      {std::numeric_limits<Int>::min(), -1, 0, "-2147483648"},
      {std::numeric_limits<Int>::max(), -1, 0, "2147483647"},
  };
  for (const Case &c : cases) {
    char buffer[NumberTextBuffer];
    // The cast drops the upper half of the value, so each row must fit 32 bits for the two forms
    // to agree.
    const char *text = FormatInt(Int(c.value), buffer, c.digits, c.group);
    EXPECT_STREQ(text, c.text) << c.value << " digits " << c.digits << " group " << c.group;
    ExpectInside(text, buffer);
    // The text ends at the buffer's end, so a short one starts far from the first byte. Callers
    // must use the returned pointer and not the buffer's address.
    EXPECT_EQ(buffer[NumberTextBuffer - 1], 0);
    // The 64-bit form writes the same texts for values that fit both.
    EXPECT_STREQ(FormatLong(c.value, buffer, c.digits, c.group), c.text);
  }
}

// The least Long has no positive counterpart: negating it as a signed value overflows, so its
// magnitude exists only as an unsigned number. These rows hold the formatters to the full range of
// each type.
TEST(FormatInteger, ExtremesOfEveryWidth) {
  char buffer[NumberTextBuffer];
  EXPECT_STREQ(FormatLong(std::numeric_limits<Long>::min(), buffer), "-9223372036854775808");
  EXPECT_STREQ(FormatLong(std::numeric_limits<Long>::max(), buffer, -1, 3), "9 223 372 036 854 775 807");
  EXPECT_STREQ(FormatUInt(4294967295u, buffer), "4294967295");
  EXPECT_STREQ(FormatULong(~ULong(0), buffer, -1, 3), "18 446 744 073 709 551 615");
}

// A group of g digits costs g + 1 characters, so the room of 254 shrinks to 254 * g / (g + 1)
// digits. For g = 3 that is 190 digits with (190 - 1) / 3 = 63 spaces. For the huge group the
// product 254 * g exceeds 32 bits, which makes that row a test for overflow.
TEST(FormatInteger, DigitCountIsCutToTheRoom) {
  struct Case {
    Int digits, group;
    size_t length;  // what the room allows, sign included
  } cases[] = {
      {1000, 0, 255},                // 254 digits and the sign
      {1000, 3, 1 + 190 + 63},       // room 3 * 254 / 4 = 190 digits, 63 spaces
      {1000, 1, 1 + 127 + 126},      // room 127 digits, one space between each
      {1000, 2147483647, 1 + 253},   // a huge group leaves room for one space that never comes
  };
  for (const Case &c : cases) {
    char buffer[NumberTextBuffer];
    const char *text = FormatInt(-7, buffer, c.digits, c.group);
    ExpectInside(text, buffer);
    EXPECT_EQ(std::strlen(text), c.length) << "group " << c.group;
    EXPECT_EQ(text[0], '-');
    // The cut must fall on the padding zeros in front; the value's own lowest digit still has to
    // end the text.
    EXPECT_EQ(text[std::strlen(text) - 1], '7');
  }
  // An unsigned value needs no place for a sign, so one digit more fits than in the rows above.
  char buffer[NumberTextBuffer];
  EXPECT_EQ(std::strlen(FormatULong(1, buffer, 1000)), 255u);
  EXPECT_EQ(FormatULong(1, buffer, 1000), buffer);  // the whole buffer but the terminator
}

// The prefix is not counted among the digits: 255 with 4 digits gives "0x00FF", six characters. As
// in the decimal forms, a fixed count keeps the lowest digits, so 0x1234 with 2 digits gives "34".
TEST(TextHex, DigitsPrefixAndGroups) {
  struct Case {
    ULong value;
    Int digits, group;
    Bool prefix;
    const char *text;
  } cases[] = {
      {255, -1, 0, false, "FF"},
      {255, 4, 0, true, "0x00FF"},
      {0, -1, 0, true, "0x0"},
      {0, 4, 0, false, "0000"},
      {0xDEADBEEF, -1, 4, false, "DEAD BEEF"},
      {~ULong(0), -1, 0, true, "0xFFFFFFFFFFFFFFFF"},
      {0x1234, 2, 0, false, "34"},
  };
  for (const Case &c : cases) {
    char buffer[NumberTextBuffer];
    const char *text = TextHex(c.value, buffer, c.digits, c.group, c.prefix);
    EXPECT_STREQ(text, c.text);
    ExpectInside(text, buffer);
  }
  char buffer[NumberTextBuffer];
  const char *text = TextHex(1, buffer, 1000, 0, true);
  EXPECT_EQ(text, buffer);  // 253 digits and the prefix fill the buffer
  EXPECT_EQ(std::strlen(text), 255u);
}

// A negative precision is an upper limit with trailing zeros dropped: at -3, 1.5 stays "1.5" and
// 2.0 becomes "2". Halves round away from zero, judged by the double's exact value. Fraction
// digits are grouped from the point rightwards. A negative value that rounds to zero keeps its
// sign only when a fraction is written, and negative zero never shows one.
TEST(FormatReal, Table) {
  struct Case {
    Dbl value;
    Int precision, group;
    const char *text;
  } cases[] = {
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {0.125, 2, 0, "0.13"},
      {1.005, 2, 0, "1.00"},  // the double nearest 1.005 lies below it
      {0.1, 9, 0, "0.100000000"},
      {1.5, -3, 0, "1.5"},
      {2.0, -3, 0, "2"},
      {-0.0004, -3, 0, "0"},  // nothing but a zero integer part: no sign
      {-0.0004, 3, 0, "-0.000"},
      {-0.0, 3, 0, "0.000"},
      {-0.4, 0, 0, "0"},
      {0.0, 0, 0, "0"},
      {1234567.891, 2, 3, "1 234 567.89"},
      {-1234567.0, 0, 3, "-1 234 567"},
      {0.1234567, 7, 3, "0.123 456 7"},
      {0.05, -3, 0, "0.05"},
      {0.9996, 3, 0, "1.000"},
      {1.0 / 3, 15, 0, "0.333333333333333"},
      {0.5, 12, 4, "0.5000 0000 0000"},
      {4294967295.0, 0, 0, "4294967295"},
      {4294967296.0, 0, 0, "4294967296"},
      {1e15, 1, 3, "1 000 000 000 000 000.0"},
      {-12345678901.0, -2, 0, "-12345678901"},
  };
  for (const Case &c : cases) {
    char buffer[NumberTextBuffer];
    const char *text = FormatReal(c.value, buffer, c.precision, c.group);
    EXPECT_STREQ(text, c.text) << c.value << " precision " << c.precision << " group " << c.group;
    ExpectInside(text, buffer);
  }
}

TEST(FormatReal, PrecisionIsClamped) {
  for (Dbl x : {0.0, 1.0 / 7, -2.75, 123456.789}) {
    // Two buffers are needed because both results are compared at once; with a shared one the
    // second call would overwrite the first text.
    char a[NumberTextBuffer], b[NumberTextBuffer];
    EXPECT_STREQ(FormatReal(x, a, 20), FormatReal(x, b, 15));
    EXPECT_STREQ(FormatReal(x, a, -20), FormatReal(x, b, -9));
  }
  char buffer[NumberTextBuffer];
  EXPECT_STREQ(FormatReal(1.0 / 7, buffer, -20), "0.142857143");
}

TEST(FormatReal, SpecialValuesGiveStaticTexts) {
  char buffer[NumberTextBuffer];
  Dbl inf = std::numeric_limits<Dbl>::infinity();
  EXPECT_STREQ(FormatReal(inf, buffer, 3), "Inf");
  EXPECT_STREQ(FormatReal(-inf, buffer, 3), "-Inf");
  EXPECT_STREQ(FormatReal(std::nan(""), buffer, 3), "NaN");
  EXPECT_STREQ(FormatReal(-std::nan(""), buffer, 0), "NaN");
}

// An integer part longer than the buffer holds would lose its leading digits; it becomes a
// mantissa with an exponent instead, which reads back as the same magnitude.
TEST(FormatReal, HugeValuesTakeAnExponent) {
  // The exponent is settled after rounding: the mantissa 9.9996 at three places becomes 10.000, so
  // the text is "1.000e151". Grouping counts towards the length: 1e70 in groups of 1 would take 71
  // + 70 = 141 characters, while the 126 digits of 1e125 below are still written out.
  struct Case {
    Dbl value;
    Int precision, group;
    const char *text;
  } cases[] = {
      {1e200, 3, 0, "1.000e200"},
      {-1.5e300, -3, 0, "-1.5e300"},
      {9.9996e150, 3, 0, "1.000e151"},
      {std::numeric_limits<Dbl>::max(), 3, 0, "1.798e308"},
      {1e70, 0, 1, "1e70"},  // 71 digits with spaces between them do not fit
  };
  for (const Case &c : cases) {
    char buffer[NumberTextBuffer];
    const char *text = FormatReal(c.value, buffer, c.precision, c.group);
    EXPECT_STREQ(text, c.text);
    ExpectInside(text, buffer);
  }
  for (Dbl x : {1e127, 3.25e200, -7e307}) {
    char buffer[NumberTextBuffer];
    Dbl back = ParseDbl(FormatReal(x, buffer, 9));
    // The ratio is compared because neighbouring doubles of this size lie much further apart than
    // any fixed tolerance. Nine places of a mantissa of at least 1 leave a relative error of about
    // 5e-10 at most. A lost sign would give -1.
    EXPECT_NEAR(back / x, 1.0, 1e-9) << x;
  }
  // The largest values that still fit are written in full.
  char buffer[NumberTextBuffer];
  // A length of 126 together with a leading '1' shows that no digit was dropped at the front.
  const char *text = FormatReal(1e125, buffer, 0);
  EXPECT_EQ(std::strlen(text), 126u);
  EXPECT_EQ(text[0], '1');
}

TEST(Formatters, DoNotAllocate) {
  // The block count is read before and after, so a block that one of these calls kept would show
  // as a difference. The results are ignored here; other tests check them.
  Int before = MemBlocks();
  char buffer[NumberTextBuffer];
  FormatInt(-5, buffer, -1, 3);
  FormatULong(~ULong(0), buffer, 40, 3);
  TextHex(0xABC, buffer, 8, 2, true);
  FormatReal(1234.5678, buffer, 3, 3);
  FormatReal(1e300, buffer, 9);
  CalcValue value;
  ParseValue("0x1.8p3", value);
  ParseBool(u"true");
  ParseLong(u"12.5");
  EXPECT_EQ(MemBlocks(), before);
}

// One row serves both character widths. Only the field that matches the type is compared, so the
// other number in a row is just a filler zero.
struct ParseCase {
  const char *text;
  // When false, a point or an exponent mark ends the number: "1.5" gives 1 after one character.
  // Integers then run up to 2^64 - 1 and wrap into Long, so 18446744073709551615 reads as -1; one
  // more still turns into a real.
  Bool reals;
  CALC_TYPE type;
  Long integer;     // for CALC_INT
  Dbl real;         // for CALC_REAL
  Int consumed;     // characters before the returned position
};

void ExpectParsed(const ParseCase &c, const CalcValue &value, Long consumed) {
  EXPECT_EQ(Int(value.type), Int(c.type)) << '"' << c.text << '"';
  if (c.type == CALC_INT) {
    EXPECT_EQ(value.i, c.integer) << '"' << c.text << '"';
  }
  if (c.type == CALC_REAL) {
    EXPECT_DOUBLE_EQ(value.r, c.real) << '"' << c.text << '"';
    // Negative zero equals zero in a comparison, so only the sign bit tells the result of "-."
    // from that of ".".
    EXPECT_EQ(std::signbit(value.r), std::signbit(c.real)) << '"' << c.text << '"';
  }
  // Checked for CALC_NONE as well: a lone sign or a bare "0x" is consumed although no number
  // follows, while "abc" leaves the position at the start.
  EXPECT_EQ(consumed, c.consumed) << '"' << c.text << '"';
}

TEST(ParseValue, BothWidths) {
  // The least Long cannot be written as a plain literal: the minus is an operator applied to
  // 9223372036854775808, which is already out of range.
  const Long min = std::numeric_limits<Long>::min();
  ParseCase cases[] = {
      {"  -0x1F", true, CALC_INT, -31, 0, 7},
      {"0b101", true, CALC_INT, 5, 0, 5},
      {"0B12", true, CALC_INT, 1, 0, 3},
      {"1.5e2", true, CALC_REAL, 0, 150, 5},
      {"0x1.8p3", true, CALC_REAL, 0, 12, 7},
      {"0x1e", true, CALC_INT, 30, 0, 4},  // 'e' is a digit in base 16
      {".5", true, CALC_REAL, 0, 0.5, 2},
      {"1.2.3", true, CALC_REAL, 0, 1.2, 3},
      {"-", true, CALC_NONE, 0, 0, 1},
      {"", true, CALC_NONE, 0, 0, 0},
      {"abc", true, CALC_NONE, 0, 0, 0},
      {"0x", true, CALC_NONE, 0, 0, 2},
      {".", true, CALC_REAL, 0, 0, 1},
      {"-.", true, CALC_REAL, 0, -0.0, 2},
      {"9223372036854775807", true, CALC_INT, 9223372036854775807, 0, 19},
      {"9223372036854775808", true, CALC_REAL, 0, 9.2233720368547758e18, 19},
      {"-9223372036854775808", true, CALC_INT, min, 0, 20},
      {"-9223372036854775809", true, CALC_REAL, 0, -9.2233720368547758e18, 20},
      {"18446744073709551616", true, CALC_REAL, 0, 18446744073709551616.0, 20},
      {"18446744073709551616", false, CALC_REAL, 0, 18446744073709551616.0, 20},
      {"18446744073709551615", false, CALC_INT, -1, 0, 20},
      {"1.5", false, CALC_INT, 1, 0, 1},
      {"1e5", false, CALC_INT, 1, 0, 1},
      {"e5", true, CALC_REAL, 0, 0, 2},
      {"Pear", true, CALC_REAL, 0, 0, 1},
      {"2e-3x", true, CALC_REAL, 0, 2 * std::pow(10.0, -3), 4},
      {"1e+2", true, CALC_REAL, 0, 100, 4},
      {"3e0", true, CALC_REAL, 0, 3, 3},
      {"3e", true, CALC_REAL, 0, 3, 2},
      {"0b1p4", true, CALC_REAL, 0, 16, 5},
      {"1e400", true, CALC_REAL, 0, std::numeric_limits<Dbl>::infinity(), 5},
      {"0e99999999999999999999", true, CALC_REAL, 0, 0, 22},  // zero stays zero
      {"7 8", true, CALC_INT, 7, 0, 1},
      {"\t7", true, CALC_NONE, 0, 0, 0},  // only spaces are skipped
      {"- 7", true, CALC_NONE, 0, 0, 1},
  };
  for (const ParseCase &c : cases) {
    CalcValue value;
    // The value holds an old integer first, so a row that expects CALC_NONE passes only if
    // ParseValue resets the type.
    value.setInt(99);
    const Char8 *end8 = ParseValue(c.text, value, c.reals);
    ExpectParsed(c, value, end8 - c.text);

    // The string has a name so that it outlives the parse and both c_str() calls give the same
    // address, which the subtraction below relies on.
    std::u16string wide = Wide(c.text);
    CalcValue value16;
    const Char *end16 = ParseValue(wide.c_str(), value16, c.reals);
    ExpectParsed(c, value16, end16 - wide.c_str());
  }
}

// Reals read back as the nearest double, whatever the form and the length of the text.
TEST(ParseValue, RealsAreCorrectlyRounded) {
  const Dbl max = std::numeric_limits<Dbl>::max();
  // 9007199254740993 is 2^53 + 1, midway between two doubles. The final 1 after 900 zeros lifts
  // the value just above the tie, so a reader that forgets dropped digits would round down.
  std::string long_fraction = "9007199254740993." + std::string(900, '0') + "1";
  // The digits alone are worth 1e-401, which underflows to zero, and 1e401 alone overflows. Only a
  // reader that combines both exponents before converting gets 1.0.
  std::string long_zeros = "0." + std::string(400, '0') + "1e401";
  struct Case {
    std::string text;
    Dbl value;
  } cases[] = {
      {"0.3", 0.3},
      {"0.1", 0.1},
      {"0.30000000000000004", 0.30000000000000004},
      {"1e23", 1e23},
      {"8.589973e9", 8.589973e9},
      {"1.7976931348623157e308", max},
      {"1.7976931348623158e308", max},  // still nearer to the largest than to infinity
      {"1.8e308", std::numeric_limits<Dbl>::infinity()},
      {"2.2250738585072014e-308", std::numeric_limits<Dbl>::min()},
      {"4.9406564584124654e-324", std::numeric_limits<Dbl>::denorm_min()},
      {"1e-400", 0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"9007199254740993.0", 9007199254740992.0},      // a tie goes to the even neighbour
      {"9007199254740993.000000000000001", 9007199254740994.0},
      {long_fraction, 9007199254740994.0},             // a non-zero digit far past the kept ones
      {long_zeros, 1.0},
      {"3p2", 12},
      {"1.5p-1", 0.75},
      {"0x1.fffffffffffff8p0", 2.0},
      {"0x.8", 0.5},
      {"0b0.11", 0.75},
      {"0b100000000000000000000000000000000000000000000000000001p0", 9007199254740992.0},
      {"0b100000000000000000000000000000000000000000000000000011p0", 9007199254740996.0},
  };
  for (const Case &c : cases) {
    CalcValue value;
    ParseValue(c.text.c_str(), value);
    ASSERT_EQ(Int(value.type), Int(CALC_REAL)) << c.text;
    // Compared exactly, because EXPECT_DOUBLE_EQ accepts a few neighbouring doubles and would let
    // a wrong rounding pass.
    EXPECT_EQ(value.r, c.value) << c.text;
    EXPECT_EQ(ParseDbl(Wide(c.text.c_str()).c_str()), c.value) << c.text;
    std::string negative = "-" + c.text;
    EXPECT_EQ(ParseDbl(negative.c_str()), -c.value) << negative;
  }
  EXPECT_EQ(ParseFloat(u"0.3"), 0.3f);
}

TEST(ParseValue, NullText) {
  CalcValue value(5);
  // The cast picks the overload; a bare nullptr would fit both widths equally.
  EXPECT_EQ(ParseValue(static_cast<const Char8 *>(nullptr), value), nullptr);
  EXPECT_EQ(value.type, CALC_NONE);
  value.setInt(5);
  EXPECT_EQ(ParseValue(static_cast<const Char *>(nullptr), value), nullptr);
  EXPECT_EQ(value.type, CALC_NONE);
}

TEST(ParseValue, WideCharactersAboveAsciiEndTheNumber) {
  CalcValue value;
  const Char text[] = {'1', '2', 0xFF10, '3', 0};  // a full-width digit is no digit
  EXPECT_EQ(ParseValue(text, value), text + 2);
  EXPECT_EQ(value.i, 12);
  const Char8 bytes[] = {'4', Char8(0xB2), 0};
  EXPECT_EQ(ParseValue(bytes, value), bytes + 1);
  EXPECT_EQ(value.i, 4);
}

// Reals round halves away from zero for Int, so -2.5 gives -3, whereas the unsigned reader gives
// 4294967294, which is -2 modulo 2^32. A real too large for Int gives the least Int, but UInt
// keeps 1e10 modulo 2^32 = 1410065408.
TEST(TypedReaders, ConvertTheParsedValue) {
  struct Case {
    const char *text;
    Int as_int;
    UInt as_uint;
    Dbl as_dbl;
  } cases[] = {
      {"2.5", 3, 3, 2.5},
      {"-2.5", -3, 4294967294u, -2.5},
      {"abc", 0, 0, 0},
      {"", 0, 0, 0},
      {"0x7FFFFFFF", 2147483647, 2147483647u, 2147483647.0},
      {"4294967297", 1, 1, 4294967297.0},  // integers keep their low 32 bits
      {"-1", -1, 4294967295u, -1},
      {"1e10", std::numeric_limits<Int>::min(), 1410065408u, 1e10},
      {"12abc", 12, 12, 12},
  };
  for (const Case &c : cases) {
    std::u16string wide = Wide(c.text);
    EXPECT_EQ(ParseInt(c.text), c.as_int) << c.text;
    EXPECT_EQ(ParseInt(wide.c_str()), c.as_int) << c.text;
    EXPECT_EQ(ParseUInt(wide.c_str()), c.as_uint) << c.text;
    EXPECT_DOUBLE_EQ(ParseDbl(c.text), c.as_dbl) << c.text;
    EXPECT_DOUBLE_EQ(ParseDbl(wide.c_str()), c.as_dbl) << c.text;
    EXPECT_FLOAT_EQ(ParseFloat(wide.c_str()), Flt(c.as_dbl)) << c.text;
  }
  EXPECT_EQ(ParseInt(static_cast<const Char8 *>(nullptr)), 0);
  EXPECT_EQ(ParseInt(static_cast<const Char *>(nullptr)), 0);
  EXPECT_EQ(ParseUInt(nullptr), 0u);
  EXPECT_EQ(ParseFloat(nullptr), 0.0f);
  EXPECT_EQ(ParseDbl(static_cast<const Char *>(nullptr)), 0.0);
}

// The word must be the whole text, in any letter case and without spaces around it. Otherwise the
// number decides after rounding: 0.5 counts as 1 and is true, 0.4 counts as 0.
TEST(TypedReaders, Bool) {
  struct Case {
    const char16_t *text;
    Bool value;
  } cases[] = {
      {u"TRUE", true}, {u"true", true},   {u"tRuE", true},  {u"2", true},
      {u"-1", true},   {u"0.5", true},    {u" true", false}, {u"truex", false},
      {u"0.4", false}, {u"0", false},     {u"", false},     {u"tru", false},
      {u"false", false},
  };
  for (const Case &c : cases) EXPECT_EQ(ParseBool(c.text), c.value);
  EXPECT_FALSE(ParseBool(nullptr));
}

// Only the first digit after the point decides the rounding, by half of the base: in 0x1.8 the 8
// is half of 16, so the result is 2. Exponents are not read, and integers past 64 bits wrap where
// ParseValue would turn to a real.
TEST(TypedReaders, LongHasItsOwnDigitLoop) {
  struct Case {
    const char16_t *text;
    Long value;
  } cases[] = {
      {u"2.5", 3},
      {u"2.49", 2},
      {u"1e3", 1},
      {u"-2.5", -3},
      {u"  -0x10", -16},
      {u"0x1.8", 2},
      {u"0b11.1", 4},
      {u"1.2.9", 1},  // a second point ends the number
      {u"9223372036854775807", 9223372036854775807},
      {u"-9223372036854775808", std::numeric_limits<Long>::min()},
      {u"18446744073709551617", 1},  // wraps
      {u"", 0},
      {u"x", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(ParseLong(c.text), c.value);
  EXPECT_EQ(ParseLong(nullptr), 0);
  EXPECT_EQ(ParseULong(u"18446744073709551615"), ~ULong(0));
  EXPECT_EQ(ParseULong(u"-1"), ~ULong(0));
  EXPECT_EQ(ParseULong(nullptr), 0u);
}

TEST(NumberText, RealsSurviveTheRoundTrip) {
  for (Dbl x : {0.0, 1.0, -1.0, 0.1, 123.456, -98765.4321, 1e-5, 4294967296.5, 1e17}) {
    char buffer[NumberTextBuffer];
    const char *text = FormatReal(x, buffer, 9);
    // The tolerance is absolute near zero, where nine decimal places limit the text, and relative
    // for large values, where the precision of a double does.
    EXPECT_NEAR(ParseDbl(text), x, 1e-9 * (1 + std::fabs(x))) << text;
  }
}

}  // namespace
}  // namespace Ko
