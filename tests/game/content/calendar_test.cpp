/*
 * Tests date arithmetic and the stored form of the calendar. The date tests rest on the default
 * calendar, whose eight months of 15 days give a 120-day year, and compare day, month and year
 * after each step. The loading tests write a record into a memory stream, by hand or through save,
 * rewind it and load it, often into a calendar that already has content, which shows what loading
 * keeps, replaces or empties. Failed loads are also followed through the captured log.
 */
#include <gtest/gtest.h>

#include <string>

#include "content_test_support.h"
#include "game/content/calendar.h"
#include "game/content/scenario.h"
#include "game/content/calendar_defaults.h"
#include "../script/script_test_support.h"
#include "support/utf8_text.h"

namespace {
using ContentTest::Stream;

using Ko::Test::Text;

// A calendar with the default seasons and months, as the game starts with.
Calendar DefaultCalendar() {
  Calendar c;
  fillDefaultCalendar(c);
  return c;
}

GameDate Date(int day, int month, int year = 1347) {
  GameDate d;
  d.day = day;
  d.month = month;
  d.year = year;
  return d;
}

// With 15-day months, 250 days are two years of 120 and 10 days over, so 1/1/1347 becomes
// 11/1/1349. Adding 0 still normalises: day 40 of month 1 gives up two months of 15 and becomes
// day 10 of month 3, while a date already in range stays as it is.
TEST(GameDate, AddingDaysCarriesMonthsAndYears) {
  Calendar c = DefaultCalendar();
  const struct {
    int day, month, year, add;
    int toDay, toMonth, toYear;
  } cases[] = {
      {1, 1, 1347, 250, 11, 1, 1349}, {15, 8, 1347, 1, 1, 1, 1348}, {15, 1, 1347, 1, 1, 2, 1347},
      {40, 1, 1347, 0, 10, 3, 1347},  {3, 4, 1347, 0, 3, 4, 1347},  {1, 1, 1347, 120, 1, 1, 1348},
  };
  for (const auto &t : cases) {
    GameDate d = Date(t.day, t.month, t.year);
    d.addDays(t.add, c);
    EXPECT_EQ(d.day, t.toDay) << t.day << "/" << t.month << " + " << t.add;
    EXPECT_EQ(d.month, t.toMonth) << t.day << "/" << t.month << " + " << t.add;
    EXPECT_EQ(d.year, t.toYear) << t.day << "/" << t.month << " + " << t.add;
  }
}

TEST(GameDate, DatesOutsideTheCalendarStayInsideTheMonthList) {
  Calendar c = DefaultCalendar();
  // Day 20 is taken as a day of month 8, so 20 - 15 leaves day 5, and the carry past the last
  // month wraps to month 1 of the next year.
  GameDate beyond = Date(20, 12);
  beyond.addDays(0, c);  // month 12 of 8: counted from the last month
  EXPECT_EQ(beyond.month, 1);
  EXPECT_EQ(beyond.day, 5);
  EXPECT_EQ(beyond.year, 1348);
  // A month number on either side of the list, 9 or 0, gives an empty name, but the day and the
  // space after it are still written.
  EXPECT_EQ(Text(Date(3, 9).text(c)), "3 ");
  EXPECT_EQ(Text(Date(3, 0).text(c)), "3 ");

  Calendar empty;
  empty.months.clear();
  GameDate d = Date(14, 2);
  // Without months there is nothing to carry into, so the day just grows, 14 + 5 = 19, and the
  // month stays.
  d.addDays(5, empty);
  EXPECT_EQ(d.day, 19);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(Text(d.text(empty)), "19 ");

  // Months shorter than a day, as code or an editor might leave them, still let time pass.
  Calendar zero;
  for (int i = 0; i < zero.months.count(); ++i) zero.months[i].days = 0;
  GameDate z = Date(1, 1);
  // Each month counts as one day here, so a year lasts eight: 17 days are two years and one month.
  // If a length of 0 were subtracted as it stands, the carry would never use up the days.
  z.addDays(17, zero);
  EXPECT_EQ(z.day, 1);
  EXPECT_EQ(z.month, 2);
  EXPECT_EQ(z.year, 1349);
}

TEST(GameDate, DayOfYear) {
  Calendar c = DefaultCalendar();
  const struct {
    int n, day, month;
    bool beyond;
  } cases[] = {{15, 15, 1, false}, {16, 1, 2, false}, {120, 15, 8, false},
               {121, 7, 5, true},  {0, 1, 1, false},  {-5, 1, 1, false}};
  // Days of the year count from 1, so 15 ends month 1 and 16 starts month 2. Zero and negative
  // numbers give the first day. 121 is past the year's end: beyondYear is set and the date keeps
  // the 7/5 it began with.
  for (const auto &t : cases) {
    GameDate d = Date(7, 5);
    d.fromDayOfYear(t.n, c);
    EXPECT_EQ(d.day, t.day) << t.n;
    EXPECT_EQ(d.month, t.month) << t.n;
    EXPECT_EQ(d.beyondYear, t.beyond) << t.n;
    EXPECT_EQ(d.year, 1347) << t.n;
  }
}

TEST(GameDate, DefaultDateReadsAsTheFirstMonth) {
  GameDate d;
  EXPECT_EQ(d.day, 1);
  EXPECT_EQ(d.month, 1);
  EXPECT_EQ(d.year, 1347);
  EXPECT_FALSE(d.beyondYear);
  EXPECT_EQ(Text(d.text(Calendar())), "1 Mistmorns");
  // Writing a date does not normalise it, so a day below 1 appears as it is.
  GameDate late = Date(-4, 8);
  EXPECT_EQ(Text(late.text(Calendar())), "-4 Frostrim");
}

TEST(Calendar, ConstructionAndDefaults) {
  Calendar c;
  // The constructor already supplies seasons and named months, but the year length stays 0 until
  // it is computed.
  EXPECT_EQ(c.yearLength, 0);
  ASSERT_EQ(c.seasons.count(), 4);
  EXPECT_FALSE(c.seasons[0].name.is());
  ASSERT_EQ(c.months.count(), 8);
  EXPECT_EQ(Text(c.months[7].name), "Frostrim");
  EXPECT_EQ(c.months[3].days, 15);

  fillDefaultCalendar(c);
  EXPECT_EQ(c.yearLength, 120);
  const char *const seasons[][2] = {{"Spring", "spring"}, {"Summer", "summer"}, {"Autumn", "autumn"}, {"Winter", "winter"}};
  ASSERT_EQ(c.seasons.count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Text(c.seasons[i].name), seasons[i][0]);
    EXPECT_EQ(Text(c.seasons[i].key), seasons[i][1]);
    EXPECT_FALSE(c.seasons[i].image.is());
  }
  c.months.clear();
  // The year length does not follow the month list by itself, so a change to the list needs this
  // call after it.
  c.computeYearLength();
  EXPECT_EQ(c.yearLength, 0);
}

// A stored block: version 0, the seasons (name, zero image id) and months (name, days), the tag.
Stream &Block(Stream &s, std::initializer_list<const char *> seasons,
              std::initializer_list<std::pair<const char *, int>> months, const char *tag = "Calendar") {
  s.i32(0).var(Ko::UInt(seasons.size()));
  for (const char *name : seasons) s.str(name).uid(Ko::UID());
  s.var(Ko::UInt(months.size()));
  for (auto [name, days] : months) s.str(name).i32(days);
  s.str(tag);
  return s;
}

TEST(Calendar, EmptyBlockEmptiesBothLists) {
  Stream s;
  Block(s, {}, {});
  Calendar c = DefaultCalendar();
  EXPECT_TRUE(c.load(s.rewind()));
  EXPECT_EQ(c.seasons.count(), 0);
  EXPECT_EQ(c.months.count(), 0);
  EXPECT_EQ(c.yearLength, 120);  // a cache, left to computeYearLength
}

TEST(Calendar, ReadingKeepsTheKeysOfReusedElementsAndClampsLengths) {
  Stream s;
  // The upper-case end tag is accepted, because tags are compared without regard to letter case.
  Block(s, {"Wet", "Dry"}, {{"A", 0}, {"B", 20000}, {"C", -3}, {"D", 30}, {"E", 1}, {"F", 9999}, {"G", 2}, {"H", 3}},
        "CALENDAR");
  Calendar c = DefaultCalendar();
  // Keys are not part of the block. Loading reuses the element at the same index, so this month
  // takes the name C and keeps its key, just as the second season becomes Dry but is still keyed
  // summer.
  c.months[2].key = u"third";
  EXPECT_TRUE(c.load(s.rewind()));
  ASSERT_EQ(c.months.count(), 8);
  // Lengths are held to 1..9999: 0 and -3 become 1, 20000 becomes 9999, and both limits pass
  // unchanged.
  const int days[] = {1, 9999, 1, 30, 1, 9999, 2, 3};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c.months[i].days, days[i]) << i;
  EXPECT_EQ(Text(c.months[2].name), "C");
  EXPECT_EQ(Text(c.months[2].key), "third");
  ASSERT_EQ(c.seasons.count(), 2);
  EXPECT_EQ(Text(c.seasons[1].name), "Dry");
  EXPECT_EQ(Text(c.seasons[1].key), "summer");
}

TEST(Calendar, SavedCalendarReadsBack) {
  Calendar c = DefaultCalendar();
  c.months.New().name = u"Thirteenth \u0141";
  c.months.last().days = 3;
  Stream s;
  ASSERT_TRUE(c.save(s.f));
  Calendar back;
  // Emptied so that loading has to make new season elements, with no key left over from reused
  // ones.
  back.seasons.clear();
  ASSERT_TRUE(back.load(s.rewind()));
  EXPECT_EQ(s.f.left(), 0);
  ASSERT_EQ(back.months.count(), 9);
  EXPECT_EQ(Text(back.months[8].name), Text(c.months[8].name));
  EXPECT_EQ(back.months[8].days, 3);
  ASSERT_EQ(back.seasons.count(), 4);
  EXPECT_EQ(Text(back.seasons[2].name), "Autumn");
  EXPECT_FALSE(back.seasons[2].key.is());  // keys are not stored
}

TEST(Calendar, SeasonPicturesByIdAndMissingOnesLeftOut) {
  ContentTest::ImageFiles files;
  const Ko::UID present(11, 22, 33, 44), missing(55, 66, 77, 88);
  files.add(present);
  ScriptTest::LogCapture log;

  Stream s;
  s.i32(0).var(2).str("Wet").uid(present).str("Dry").uid(missing).var(0).str("Calendar");
  Calendar c;
  ASSERT_TRUE(c.load(s.rewind()));
  ASSERT_EQ(c.seasons.count(), 2);
  EXPECT_TRUE(c.seasons[0].image.is());
  EXPECT_FALSE(c.seasons[1].image.is());
  // A missing picture costs only the image: the load succeeds, the season stays, and one warning
  // gives the id.
  EXPECT_EQ(log.count("WARRINING: Season image not found: " + std::string(Ko::String8(missing.toText())())), 1);

  // The picture is stored by its id, and a season without one by the zero id.
  Stream out;
  c.save(out.f);
  Calendar back;
  ASSERT_TRUE(back.load(out.rewind()));
  EXPECT_TRUE(back.seasons[0].image.id() == present);
  EXPECT_FALSE(back.seasons[1].image.is());

  // Reading a season again replaces its picture.
  Stream none;
  Block(none, {"Bare"}, {});
  ASSERT_TRUE(back.load(none.rewind()));
  EXPECT_FALSE(back.seasons[0].image.is());
}

TEST(Calendar, DamagedBlocksFailWithoutHugeLists) {
  ScriptTest::LogCapture log;
  const std::string warning = "WARRINING: Loading failed at data: Calendar";

  // A season count that cannot be in the bytes left: nothing is allocated for it.
  Stream big;
  big.i32(0).var(0x7FFFFFF0u).str("x");
  Calendar c = DefaultCalendar();
  EXPECT_FALSE(c.load(big.rewind()));
  EXPECT_EQ(c.seasons.count(), 0);
  // Reading stops at the seasons, so the months are not reached and keep their defaults.
  EXPECT_EQ(c.months.count(), 8);

  Stream months;
  months.i32(0).var(0).var(1000000).str("x");
  Calendar m = DefaultCalendar();
  EXPECT_FALSE(m.load(months.rewind()));
  EXPECT_EQ(m.months.count(), 0);

  // Data that ends inside the months empties them; the tag then cannot match.
  Stream cut;
  // Two months are announced, but the second has a name and no length. The season before them was
  // read whole and stays.
  cut.i32(0).var(1).str("S").uid(Ko::UID()).var(2).str("M").i32(10).str("Nxxxxx");
  Calendar t = DefaultCalendar();
  EXPECT_FALSE(t.load(cut.rewind()));
  EXPECT_EQ(t.seasons.count(), 1);
  EXPECT_EQ(t.months.count(), 0);

  // Another version reads only the tag and keeps both lists.
  Stream other;
  other.i32(3).str("Calendar");
  Calendar o = DefaultCalendar();
  EXPECT_TRUE(o.load(other.rewind()));
  EXPECT_EQ(o.months.count(), 8);
  Stream wrong;
  wrong.i32(3).str("Calendars");
  EXPECT_FALSE(o.load(wrong.rewind()));
  EXPECT_EQ(o.seasons.count(), 4);

  // One warning for each failed load: big, months, cut and wrong. The load of other succeeds and
  // adds none.
  EXPECT_EQ(log.count(warning), 4);
}
}  // namespace
