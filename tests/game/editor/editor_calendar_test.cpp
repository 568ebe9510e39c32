// The calendar editor as the game's archive holds it: months and seasons added through their
// input windows, the typed month length, and the two default buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/controls/text_line.h"
#include "game/content/scenario.h"
#include "game/editor/editor_calendar.h"
#include "tests/game/gui/menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// Text that is no number, or none at all, counts as too small and gives 1 day, so a month is at
// least one day long.
TEST(CalendarMonthDays, TypedLengthsKeepToOneUpToNineThousandNineHundredNinetyNine) {
  struct Case {
    const Char *typed;
    Int days;
  } cases[] = {{u"0", 1}, {u"-3", 1}, {u"x", 1}, {u"", 1}, {u"1", 1},
               {u"31", 31}, {u"9998", 9998}, {u"9999", 9999}, {u"100000", 9999}};
  for (const Case &c : cases) EXPECT_EQ(monthDaysOf(String(c.typed)), c.days) << Text8(String(c.typed));
}

// The calendar belongs to the shared scenario, so its seasons, months and year length are saved
// before the window opens and put back after it is deleted.
class CalendarEditing : public MenuTest::MenuWindows {
 protected:
  GUI_EditorCalendar &w = guiEditorCalendar;

  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    saved_.seasons = scenario.calendar.seasons;
    saved_.months = scenario.calendar.months;
    saved_.yearLength = scenario.calendar.yearLength;
    w.create();
    w.open();
  }
  void TearDown() override {
    w.release();
    w.del();
    scenario.calendar.seasons = saved_.seasons;
    scenario.calendar.months = saved_.months;
    scenario.calendar.yearLength = saved_.yearLength;
    MenuWindows::TearDown();
  }
  TextLine &line(const Char *name) { return w.get<TextLine>(name, GO_TEXTLINE); }
  void addMonth(const Char *key, const Char *name, const Char *days) {
    // Confirming hides this input window, so it is shown again for each month, as a user would
    // open it.
    w.get(u"am", GO_WINDOW).show();
    line(u"monthKey").set(String(key), QUIET);
    line(u"monthName").set(String(name), QUIET);
    line(u"monthDays").set(String(days), QUIET);
    w.onConfirmMonth();
  }
  Calendar &c = scenario.calendar;

 private:
  Calendar saved_;
};

TEST_F(CalendarEditing, DefaultMonthsReplaceTwelveCustomOnesWithEightOfAHundredAndTwentyDays) {
  // Emptied first so that the count and the year depend on the test's own months: 12 x 30 = 360
  // days.
  c.months.clear();
  for (Int i = 0; i < 12; ++i) addMonth(u"m", u"Custom", u"30");
  ASSERT_EQ(c.months.count(), 12);
  EXPECT_EQ(c.yearLength, 360);
  w.onDefaultMonths();
  ASSERT_EQ(c.months.count(), 8);
  for (Int i = 0; i < 8; ++i) {
    EXPECT_EQ(c.months[i].days, 15);
    // The default months are known by name alone and have no key, though a month typed without a
    // key is refused.
    EXPECT_FALSE(c.months[i].key.is());
  }
  EXPECT_EQ(Text8(c.months[0].name), "Mistmorns");
  EXPECT_EQ(c.yearLength, 120);
  EXPECT_EQ(w.monthList.visCount, 8);
}

TEST_F(CalendarEditing, AMonthWithAnEmptyKeyAddsNothingButTheYearIsRecomputed) {
  w.onDefaultMonths();
  // A wrong length set on purpose. It returns to 8 x 15 = 120 although no month is added, which
  // shows that confirming recomputes the year in either case.
  c.yearLength = 0;
  addMonth(u"", u"Nameless", u"20");
  EXPECT_EQ(c.months.count(), 8);
  EXPECT_EQ(c.yearLength, 120);
  EXPECT_TRUE(w.get(u"am", GO_WINDOW).hidden());

  // A repeated key gives a second month, lengths as typed and kept to the range.
  addMonth(u"dup", u"One", u"0");
  addMonth(u"dup", u"Two", u"100000");
  ASSERT_EQ(c.months.count(), 10);
  EXPECT_EQ(Text8(c.months[8].key), "dup");
  EXPECT_EQ(Text8(c.months[9].key), "dup");
  EXPECT_EQ(c.months[8].days, 1);
  EXPECT_EQ(c.months[9].days, 9999);
  // The year adds up the lengths as kept, 1 and 9999, and not the typed 0 and 100000: 10120 days
  // in all.
  EXPECT_EQ(c.yearLength, 120 + 1 + 9999);
  EXPECT_EQ(w.monthList.visCount, 10);
}

TEST_F(CalendarEditing, DefaultSeasonsLeaveExactlyTheFourAndConfirmAddsATypedOne) {
  w.get(u"as", GO_WINDOW).show();
  line(u"seasonKey").set(String(u"monsoon"), QUIET);
  line(u"seasonName").set(String(u"Monsoon"), QUIET);
  w.onConfirmSeason();
  EXPECT_TRUE(w.get(u"as", GO_WINDOW).hidden());
  // The calendar may have had seasons before, so the new one is looked for at the end and the list
  // is compared with the calendar's own count.
  ASSERT_GE(c.seasons.count(), 1);
  EXPECT_EQ(Text8(c.seasons.last().key), "monsoon");
  EXPECT_EQ(Text8(c.seasons.last().name), "Monsoon");
  EXPECT_EQ(w.seasonList.visCount, c.seasons.count());

  // The defaults replace the whole list, the season just added included, and do not join it.
  w.onDefaultSeasons();
  ASSERT_EQ(c.seasons.count(), 4);
  const char *keys[] = {"spring", "summer", "autumn", "winter"};
  for (Int i = 0; i < 4; ++i) EXPECT_EQ(Text8(c.seasons[i].key), keys[i]);
  EXPECT_EQ(w.seasonList.visCount, 4);
}
}  // namespace
