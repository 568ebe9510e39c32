// The new-day report's first two pages from the game's archive: the day's sums, the favour
// texts, the periods of page 2, the next fame, the chart of the latest days and the page tabs.
#include <gtest/gtest.h>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "guest_windows_fixture.h"

namespace {
using namespace Ko;
using GuestWindowsTest::GuestWindows;
using MenuTest::Text8;

class Report : public GuestWindows {
 protected:
  // Replaces a statistic's daily values, oldest first, so that the last one is today's.
  static Statistic &series(Statistic &s, std::initializer_list<Flt> values) {
    s.values.clear();
    for (Flt v : values) s.values.add(v);
    return s;
  }
};

// Today's values are 1.7 and 2.6; the 5 belongs to yesterday and must not count. Added up in one
// go they would give 4.3 and show 4, so the 3 proves that the running sum is cut after each
// category.
TEST_F(Report, PageOneSumsTodayTruncatingAfterEachCategory) {
  series(*statistics.income.getOrCreate(1), {5, 1.7f});
  series(*statistics.income.getOrCreate(2), {2.6f});
  guiNewDayPage1.show();
  EXPECT_EQ(text(guiNewDayPage1, u"income"), "3");  // 2.6 -> 2, then 3.7 -> 3
  EXPECT_EQ(text(guiNewDayPage1, u"outcome"), "0");
  EXPECT_EQ(text(guiNewDayPage1, u"total"), "3");
  statistics.clear();
  guiNewDayPage1.refresh();
  // A refresh with no statistics has to write zeros over the earlier sums.
  for (const Char *name : {u"income", u"outcome", u"total", u"guests"}) EXPECT_EQ(text(guiNewDayPage1, name), "0");
}

TEST_F(Report, FavourShowsAtMostOneDecimalAndAMissingGroupShowsZero) {
  group(u"Distressed").favorShare = 37.26f;
  group(u"Townfolks").favorShare = 40;
  group(u"Nobles").favorShare = 12.96f;
  series(*statistics.visitsByGroup.getOrCreate(String(u"Distressed")), {3.9f});
  // A marker text, set before the refresh, shows whether the field is written at all; without a
  // visit series it must be left alone.
  guiNewDayPage1.get<Text>(u"v2", GO_TEXT).set(String(u"kept"));
  guiNewDayPage1.refresh();
  EXPECT_EQ(text(guiNewDayPage1, u"f1"), "37.3%");
  EXPECT_EQ(text(guiNewDayPage1, u"f2"), "40%");
  EXPECT_EQ(text(guiNewDayPage1, u"f3"), "13%");
  EXPECT_EQ(text(guiNewDayPage1, u"f4"), "0%");
  EXPECT_EQ(text(guiNewDayPage1, u"v1"), "3");
  EXPECT_EQ(text(guiNewDayPage1, u"v2"), "kept");  // a group without the series
}

// The calculation is checked by itself first and then on the page, where the label and the number
// are joined with a space: a fame of 2.35 gives 11 and shows as Next: 11.
TEST_F(Report, NextFameCountsTheTenthsLeft) {
  const struct {
    Flt fame;
    Int next;
  } cases[] = {{2.35f, 11}, {0, 1}, {0.05f, 1}, {1.0f, 10}};
  for (const auto &c : cases) EXPECT_EQ(GUI_NewDayPage2::nextFame(c.fame), c.next) << c.fame;
  langTexts.map(String(u"gui.NDP2nextFame"))->text = u"Next:";
  tavernState.fame = 2.35f;
  guiNewDayPage2.show();
  EXPECT_EQ(text(guiNewDayPage2, u"nextFame"), "Next: 11");
}

TEST_F(Report, OnTheFirstDayYesterdayKeepsItsTextAndEveryPeriodIsToday) {
  series(statistics.guestsHappy, {4.8f});
  series(statistics.guestVisits, {6});
  // With one day of values there is no yesterday, and the page leaves these two fields untouched.
  // The marker has to be set before the page is shown.
  for (const Char *name : {u"sy", u"ay"}) guiNewDayPage2.get<Text>(name, GO_TEXT).set(String(u"-"));
  guiNewDayPage2.show();
  EXPECT_EQ(text(guiNewDayPage2, u"sy"), "-");
  EXPECT_EQ(text(guiNewDayPage2, u"ay"), "-");
  for (const Char *name : {u"s", u"sw", u"st"}) EXPECT_EQ(text(guiNewDayPage2, name), "4") << Text8(String(name));
  for (const Char *name : {u"a", u"aw", u"at"}) EXPECT_EQ(text(guiNewDayPage2, name), "6") << Text8(String(name));
  // Ten days: the week holds the last seven, the sums truncated at the end.
  series(statistics.guestVisits, {1, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 2});
  guiNewDayPage2.refresh();
  EXPECT_EQ(text(guiNewDayPage2, u"aw"), "5");
  EXPECT_EQ(text(guiNewDayPage2, u"at"), "8");
  EXPECT_EQ(text(guiNewDayPage2, u"ay"), "0");
  EXPECT_EQ(text(guiNewDayPage2, u"a"), "2");
}

TEST_F(Report, TheChartShowsTheLatestNinetyDaysAndNothingForNoVisits) {
  Statistic &visits = statistics.guestVisits;
  visits.values.clear();
  // A day's value is its own number, so a column tells which day it holds: of 120 days the first
  // 30 fall away, and columns 0 and 89 hold days 31 and 120.
  for (Int day = 1; day <= 120; ++day) visits.values.add(Flt(day));
  guiNewDayPage2.show();
  ChartImage &chart = guiNewDayPage2.chart;
  ASSERT_EQ(chart.columns.count(), 90);
  EXPECT_EQ(chart.columns[0].value, 31);
  EXPECT_EQ(chart.columns[89].value, 120);
  EXPECT_EQ(chart.columns[1].colour, Color(0x5f, 0xcb, 0xfb, 0xff));
  EXPECT_EQ(guiNewDayPage2.get<GuiImage>(u"chart", GO_IMAGE).image.get(), &chart);
  // A short game fills the first columns; the rest stay empty.
  series(visits, {4, 5});
  guiNewDayPage2.refresh();
  EXPECT_EQ(chart.columns[1].value, 5);
  // Column 2 held day 33 a moment ago, so the zero also shows that a refresh clears the old chart.
  EXPECT_EQ(chart.columns[2].value, 0);
  series(visits, {0, 0, 0});
  guiNewDayPage2.refresh();
  // When the visits are all zero the image is detached from the chart, so nothing is drawn.
  EXPECT_EQ(guiNewDayPage2.get<GuiImage>(u"chart", GO_IMAGE).image.get(), nullptr);
}

// A row holds keys and not finished texts: the opinion is looked up under the prefix opinion. and
// the reason under leave. The second guest has neither, and its cells must come out empty.
TEST_F(Report, YesterdaysGuestsAreListedWithWhyTheyWentAndTheirOpinion) {
  GuestSummary &row = newDayReport.report.New();
  row.text = u"Ada";
  row.text2 = u"goodFood";
  row.reason = u"noSeat";
  newDayReport.report.New().text = u"Bo";
  langTexts.map(String(u"opinion.goodFood"))->text = u"Tasty";
  langTexts.map(String(u"leave.noSeat"))->text = u"Found no seat";
  guiNewDayPage2.show();
  ASSERT_EQ(guiNewDayPage2.list.visCount, 2);
  // The list may order its rows differently from the data, so the visible row is first mapped to
  // its data and the column then turns its member into text.
  auto cell = [](Int column, Int row) {
    return Text8(guiNewDayPage2.list.column(column).member.asText(guiNewDayPage2.list.visToData(row)));
  };
  EXPECT_EQ(cell(4, 0), "Found no seat");
  EXPECT_EQ(cell(5, 0), "Tasty");
  EXPECT_EQ(cell(4, 1), "");
  EXPECT_EQ(cell(5, 1), "");
}

TEST_F(Report, ATabOpensTheNextPageAtTheCurrentCornerAndTheOwnTabRefreshesInPlace) {
  guiNewDayPage1.show();
  GuiObj &w1 = guiNewDayPage1.get(u"w1", GO_WINDOW);
  w1.moveLeftTopTo(Vec2(-0.9f, 0.3f));
  series(statistics.guestVisits, {7});
  // The first number is the page the tab is pressed on, the second the page wanted. The visits
  // were added after page 1 was shown, so the 7 proves a refresh, and the unchanged left edge
  // proves that the window was not placed anew.
  reportTab(1, 1);
  EXPECT_TRUE(shows(guiNewDayPage1, u"w1", GO_WINDOW));
  EXPECT_EQ(text(guiNewDayPage1, u"guests"), "7");
  EXPECT_NEAR(w1.rect_.min.x, -0.9f, 1e-5);
  reportTab(1, 2);
  EXPECT_FALSE(shows(guiNewDayPage1, u"w1", GO_WINDOW));
  GuiObj &w2 = guiNewDayPage2.get(u"w2", GO_WINDOW);
  EXPECT_TRUE(w2.visible);
  // Page 2 takes over the top left corner of page 1 as it stands now, (-0.9, 0.3), so a report the
  // player has moved does not jump.
  EXPECT_NEAR(w2.rect_.min.x, -0.9f, 1e-5);
  EXPECT_NEAR(w2.rect_.max.y, 0.3f, 1e-5);
  EXPECT_EQ(text(guiNewDayPage2, u"a"), "7");
  // A page nobody built stays shut and the report stays where it is.
  reportTab(2, 3);
  EXPECT_TRUE(w2.visible);
}
}  // namespace
