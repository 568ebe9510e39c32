/*
 * Checks DateTime through its fields, its binary form, its text form, its order and the system
 * clock. Make builds the values, ExpectFields compares field by field, and Text turns the engine's
 * String into a standard string that GoogleTest can compare and print. The save and load cases run
 * on Files in memory, so the position has to go back to 0 between writing and reading. The failure
 * cases start from a filled DateTime, so the zeros they expect must have been written by the call
 * under test.
 */
#include "engine/core/datetime.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/file.h"

namespace Ko {
namespace {

std::u16string Text(const String &s) { return std::u16string(s(), size_t(s.length())); }

DateTime Make(Int year, Int month, Int day, Int hour, Int minute, Int second) {
  DateTime d;
  d.year = year;
  d.month = Byte(month);
  d.day = Byte(day);
  d.hour = Byte(hour);
  d.minute = Byte(minute);
  d.second = Byte(second);
  return d;
}

void ExpectFields(const DateTime &d, Int year, Int month, Int day, Int hour, Int minute, Int second) {
  EXPECT_EQ(d.year, year);
  EXPECT_EQ(d.month, month);
  EXPECT_EQ(d.day, day);
  EXPECT_EQ(d.hour, hour);
  EXPECT_EQ(d.minute, minute);
  EXPECT_EQ(d.second, second);
}

TEST(DateTime, RoundTripsThroughItsNineBytes) {
  const DateTime values[] = {Make(2019, 11, 5, 14, 3, 7), Make(-1, 12, 31, 23, 59, 59), DateTime()};
  // The order is second, minute, hour, day, month, then the year as four bytes with the lowest
  // first: 0x07E3 gives E3 07 00 00.
  const Byte expected[9] = {7, 3, 14, 5, 11, 0xE3, 0x07, 0x00, 0x00};  // 2019 = 0x07E3
  for (const DateTime &d : values) {
    File f;
    f.writeMem(16);
    ASSERT_TRUE(d.save(f));
    EXPECT_EQ(f.size(), 9);
    // The address tells which value is in hand, as the loop goes by reference; the expected bytes
    // describe the first one only.
    if (&d == &values[0]) {
      Byte bytes[9];
      ASSERT_TRUE(f.pos(0));
      ASSERT_TRUE(f.get(bytes, 9));
      for (Int k = 0; k < 9; ++k) EXPECT_EQ(bytes[k], expected[k]) << k;
    }
    ASSERT_TRUE(f.pos(0));
    // Ones in the fields show a load that leaves one untouched, even for the all-zero value.
    DateTime back = Make(1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(back.load(f));
    ExpectFields(back, d.year, d.month, d.day, d.hour, d.minute, d.second);
  }
}

TEST(DateTime, ShortLoadGivesZeroAndFalse) {
  // One byte short of a whole record: the time, day and month are there, yet none of them may
  // remain in the result.
  const Byte eight[8] = {7, 3, 14, 5, 11, 0xE3, 0x07, 0x00};
  File f(eight, 8);
  DateTime d = Make(2019, 11, 5, 14, 3, 7);
  EXPECT_FALSE(d.load(f));
  EXPECT_FALSE(f.ok);
  ExpectFields(d, 0, 0, 0, 0, 0, 0);
}

TEST(DateTime, SaveReportsAFullFile) {
  File f;
  f.writeMemFixed(8);
  EXPECT_FALSE(Make(2019, 11, 5, 14, 3, 7).save(f));
}

TEST(DateTime, TextForms) {
  DateTime d = Make(2019, 11, 5, 14, 3, 7);
  EXPECT_EQ(Text(d.toText(true)), u"2019-11-05 14:03:07");
  EXPECT_EQ(Text(d.toText(false)), u"2019-11-05 14:03");
  EXPECT_EQ(Text(DateTime().toText(false)), u"0-00-00 00:00");
  EXPECT_EQ(Text(Make(-5, 1, 2, 3, 4, 5).toText(true)), u"-5-01-02 03:04:05");

  DateTime back;
  back.fromText(d.toText(true));
  ExpectFields(back, 2019, 11, 5, 14, 3, 7);
  back.fromText(d.toText(false));
  // The previous call left 7 in the seconds, so the 0 shows that absent seconds are cleared and
  // not kept.
  ExpectFields(back, 2019, 11, 5, 14, 3, 0);
  back.fromText(String(u"02019-1-005 7:8:9"));  // leading zeros and single digits read too
  ExpectFields(back, 2019, 1, 5, 7, 8, 9);
  back.fromText(String(u"2019-x-05 14:03"));  // a non-number reads as 0
  ExpectFields(back, 2019, 0, 5, 14, 3, 0);
}

TEST(DateTime, MisshapenTextGivesZero) {
  const Char *bad[] = {
      u"2019-11-05  14:03",     // two blanks
      u"2019-11 14:03",         // two date parts
      u"2019-11-05 14:03:07:01", // four time parts
      u"2019-11-05 14",         // one time part
      u"-5-01-02 03:04:05",     // the minus splits the year off
      u"2019-11-05",
      u"",
  };
  for (const Char *t : bad) {
    DateTime d = Make(2019, 11, 5, 14, 3, 7);
    d.fromText(String(t));
    ExpectFields(d, 0, 0, 0, 0, 0, 0);
  }
}

TEST(DateTime, CompareOrdersByYearFirst) {
  struct Case {
    DateTime a, b;
    Int result;
  };
  const Case cases[] = {
      {Make(2019, 11, 5, 14, 3, 7), Make(2019, 11, 5, 14, 3, 8), -1},
      {Make(2019, 11, 5, 14, 3, 7), Make(2019, 11, 5, 14, 3, 7), 0},
      {Make(2020, 1, 1, 0, 0, 0), Make(2019, 12, 31, 23, 59, 59), 1},
      {Make(2019, 2, 1, 0, 0, 0), Make(2019, 1, 31, 23, 59, 59), 1},
      {Make(2019, 1, 1, 10, 0, 0), Make(2019, 1, 1, 9, 59, 59), 1},
      // Far-apart years whose difference does not fit in 32 bits.
      {Make(-2000000000, 1, 1, 0, 0, 0), Make(2000000000, 1, 1, 0, 0, 0), -1},
      {Make(2000000000, 1, 1, 0, 0, 0), Make(-2000000000, 1, 1, 0, 0, 0), 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.a.compare(c.b), c.result) << Text(c.a.toText(true)).size();
    // Swapping the sides must flip the sign, so each row tests both directions.
    EXPECT_EQ(c.b.compare(c.a), -c.result);
  }
}

// Minutes since 1 January of year 0 in the proleptic calendar, for comparing two clock readings.
Long Minutes(const DateTime &d) {
  Long y = d.year, m = d.month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year. The term with 153 then gives the days from 1 March to the month:
  // 31 for April, 306 for January.
  if (m <= 2) y -= 1, m += 12;
  Long days = 365 * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d.day;
  return (days * 24 + d.hour) * 60 + d.minute;
}

TEST(DateTime, ClockReadingsArePlausible) {
  DateTime local, utc;
  local.getLocal();
  utc.getUTC();
  for (const DateTime *d : {&local, &utc}) {
    EXPECT_GE(d->year, 1970);
    EXPECT_GE(d->month, 1);
    EXPECT_LE(d->month, 12);
    EXPECT_GE(d->day, 1);
    EXPECT_LE(d->day, 31);
    EXPECT_LE(d->hour, 23);
    EXPECT_LE(d->minute, 59);
    EXPECT_LE(d->second, 59);
  }
  // Time zones lie within 14 hours of UTC (one more minute for the gap between the readings).
  Long difference = Minutes(local) - Minutes(utc);
  EXPECT_LE(difference, 14 * 60 + 1);
  EXPECT_GE(difference, -14 * 60 - 1);
}

}  // namespace
}  // namespace Ko
