// The new-day report's resource and category pages and the sales table from the game's archive:
// the rows of the first day and of a trend, the chart of the latest days with its hover, the
// recipes without sales, the tabs that reach the pages and the way to the sales chart.
#include <gtest/gtest.h>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "guest_windows_fixture.h"

namespace {
using namespace Ko;
using GuestWindowsTest::GuestWindows;
using MenuTest::Text8;
using W = GameWindowId;

// Tests share the global page objects, the statistics and the scenario, so what one test leaves in
// them reaches the next unless the fixture takes it out.
class ReportPages : public GuestWindows {
 protected:
  void SetUp() override {
    GuestWindows::SetUp();
    // A fatal failure in the base's SetUp only returns from that function, so it has to be asked
    // for here before windows are created on a broken setup.
    if (HasFatalFailure()) return;
    statistics.clear();  // the pages sum every series the statistics hold
    for (W id : {W::GUI_NewDayPage3, W::GUI_NewDayPage4, W::GUI_NewDaySales, W::GUI_Stats}) gameGui.create(id);
  }
  // The pages hold plain pointers into shared data: series into the statistics, selected into the
  // recipe catalogue. They are set to null first, so that no page points at an entry once the
  // clears below have removed it.
  void TearDown() override {
    guiNewDayPage4.series = nullptr;
    guiNewDayPage4.text.clear();
    guiNewDaySales.selected = nullptr;
    guiStats.series = nullptr;
    GuestWindows::TearDown();
    scenario.recipes.clear();
    scenario.resources.clear();
    tavernState.knownRecipes.known.clear();
    statistics.clear();
  }
  // Replaces the values, oldest day first, so the last one is today and the one before it
  // yesterday. It hands back the same series, which lets a test compare its address with the
  // page's pointer.
  static Statistic &series(Statistic &s, std::initializer_list<Flt> values) {
    s.values.clear();
    for (Flt v : values) s.values.add(v);
    return s;
  }
  // Null when no row has the key. The pointer reaches into the page's own rows, so read it before
  // the page is refreshed again.
  static const StatsSumUp *row(const Memc<StatsSumUp> &rows, const Char *key) {
    for (Int i = 0; i < rows.count(); ++i)
      if (rows[i].key == key) return &rows[i];
    return nullptr;
  }
  // Enters the recipe in the catalogue and among the known ones, since page three lists only
  // recipes found in both.
  static void recipe(const Char *key) {
    scenario.recipes.getOrCreate(String(key))->key = key;
    tavernState.knownRecipes.known.New() = key;
  }
  // A page-4 row chosen as a click on it chooses it.
  static void choose(const Char *key) {
    GUI_NewDayPage4 &page = guiNewDayPage4;
    // The cursor counts visible rows, so each position is turned into its data row before the keys
    // are compared. With an unknown key the cursor stays put and onSelect() acts on the old
    // position.
    for (Int i = 0; i < page.list.visCount; ++i)
      if (page.list.visToData(i)->key == key) page.list.cursor = i;
    page.onSelect();
  }
};

// With one value per series there is no yesterday and so no trend mark. Fractions are cut, not
// rounded: 5.5 shows as 5. Cost rows carry a minus sign, but the outcome total is shown as a plain
// 7.
TEST_F(ReportPages, OnTheFirstDayEveryRowShowsTodayAndAWeekButFoodSales) {
  series(*statistics.income.getOrCreate(1), {12});
  series(*statistics.income.getOrCreate(2), {5.5f});
  series(*statistics.costs.getOrCreate(1), {7});
  guiNewDayPage4.show();
  const Memc<StatsSumUp> &rows = guiNewDayPage4.rows;
  ASSERT_EQ(rows.count(), 10);  // categories without a series are listed too
  EXPECT_EQ(Text8(rows[0].key), "foodSales");
  EXPECT_EQ(Text8(rows[9].key), "gamblingCost");
  const struct {
    const Char *key;
    const char *today, *week;
  } cases[] = {{u"foodSales", "12", ""}, {u"drinkSales", "5", "5"}, {u"resourcesCost", "-7", "-7"},
               {u"tipsEarned", "0", "0"}, {u"gamblingCost", "0", "0"}};
  // The last two cases have no series at all and still show 0, not an empty text.
  for (const auto &c : cases) {
    const StatsSumUp *r = row(rows, c.key);
    ASSERT_TRUE(r) << Text8(String(c.key));
    EXPECT_EQ(Text8(r->today), c.today) << Text8(String(c.key));
    EXPECT_EQ(Text8(r->week), c.week) << Text8(String(c.key));
    EXPECT_EQ(Text8(r->yesterday), "") << Text8(String(c.key));
    EXPECT_FALSE(r->icon) << Text8(String(c.key));
  }
  EXPECT_EQ(text(guiNewDayPage4, u"income"), "17");
  EXPECT_EQ(text(guiNewDayPage4, u"outcome"), "7");
  EXPECT_EQ(text(guiNewDayPage4, u"profit"), "10");
}

// The mark follows the stored numbers, not the signed texts: staff costs go from 20 to 30 and get
// the rise mark, although -30 is less than -20. Equal days, as the 3 and 3 of the drinks, get no
// mark.
TEST_F(ReportPages, ATrendComparesTheRawValuesSoRisingCostsRise) {
  series(*statistics.costs.getOrCreate(2), {20, 30});
  series(*statistics.income.getOrCreate(1), {9, 4});
  series(*statistics.income.getOrCreate(2), {3, 3});
  guiNewDayPage4.show();
  const StatsSumUp *staff = row(guiNewDayPage4.rows, u"staffPayment");
  EXPECT_EQ(Text8(staff->today), "-30");
  EXPECT_EQ(Text8(staff->yesterday), "-20");
  EXPECT_EQ(Text8(staff->week), "-50");
  EXPECT_EQ(staff->icon.id(), AssetIds::Image::mark_rise);
  const StatsSumUp *food = row(guiNewDayPage4.rows, u"foodSales");
  EXPECT_EQ(Text8(food->week), "13");
  EXPECT_EQ(food->icon.id(), AssetIds::Image::mark_fall);
  EXPECT_FALSE(row(guiNewDayPage4.rows, u"drinkSales")->icon);
}

// Of 120 days the chart keeps the last 90, days 31 to 120, so its columns run from 31.25 to
// 120.25. A quarter is exact in a float, which makes 31.25 a true tie at one decimal; the expected
// 31.3 settles that it rounds up.
TEST_F(ReportPages, TheChartHoldsTheLatestNinetyDaysAndItsHoverFollowsThem) {
  Statistic &rent = series(*statistics.income.getOrCreate(3), {});
  for (Int day = 1; day <= 120; ++day) rent.values.add(Flt(day) + 0.25f);
  guiNewDayPage4.show();
  EXPECT_EQ(guiNewDayPage4.get<GuiImage>(u"chart", GO_IMAGE).image.get(), nullptr);  // nothing chosen
  choose(u"rentIncome");
  EXPECT_EQ(Text8(guiNewDayPage4.text), "rentIncome");
  EXPECT_EQ(guiNewDayPage4.series, &rent);
  ChartImage &chart = guiNewDayPage4.chart;
  ASSERT_EQ(chart.columns.count(), 90);
  EXPECT_EQ(chart.columns[0].value, 31.25f);
  EXPECT_EQ(chart.columns[89].value, 120.25f);
  EXPECT_EQ(guiNewDayPage4.get<GuiImage>(u"chart", GO_IMAGE).image.get(), &chart);
  const Rect r = guiNewDayPage4.get(u"chart", GO_IMAGE).screenRect();
  guiNewDayPage4.hover(Vec2(r.min.x, r.center().y));
  EXPECT_EQ(text(guiNewDayPage4, u"v"), "31.3");
  // Just inside the right edge, so that the point still falls in the last of the 90 columns.
  guiNewDayPage4.hover(Vec2(r.max.x - 1e-4f, r.max.y));
  EXPECT_EQ(text(guiNewDayPage4, u"v"), "120.3");
  guiNewDayPage4.hover(Vec2(r.max.x + 0.01f, r.center().y));  // outside: kept
  EXPECT_EQ(text(guiNewDayPage4, u"v"), "120.3");
  // A short series: past its end the hover shows nothing.
  series(rent, {2, 4});
  // The series was refilled directly, so the page has to rebuild its columns before the hover can
  // read the new values.
  guiNewDayPage4.refresh();
  guiNewDayPage4.hover(r.center());
  EXPECT_EQ(text(guiNewDayPage4, u"v"), "");
  // A column stays a ninetieth of the width however short the series is. A fifth of that is inside
  // the first column, while the centre above lies far past the second.
  guiNewDayPage4.hover(Vec2(r.min.x + 0.2f * r.w() / 90, r.center().y));
  EXPECT_EQ(text(guiNewDayPage4, u"v"), "2");
  // A series of zeros draws no chart; the choice lasts across closing and reopening.
  series(rent, {0, 0});
  guiNewDayPage4.hide();
  guiNewDayPage4.show();
  EXPECT_EQ(guiNewDayPage4.series, &rent);
  EXPECT_EQ(guiNewDayPage4.get<GuiImage>(u"chart", GO_IMAGE).image.get(), nullptr);
}

// A resource needs both a use today and a catalogue entry. Salt keeps {3, 0} and drops out for
// today's 0, Ghost is used today but has no entry, and Bread's 2.7 shows as 2.
TEST_F(ReportPages, PageThreeListsOnlyTodaysResourcesAndEveryKnownRecipe) {
  for (const Char *key : {u"Bread", u"Salt", u"Ghost"}) series(*statistics.resourceUse.getOrCreate(String(key)), {3, 0});
  series(*statistics.resourceUse.getOrCreate(String(u"Bread")), {0, 2.7f});
  series(*statistics.resourceUse.getOrCreate(String(u"Ghost")), {4});  // the catalogue lacks it
  for (const Char *key : {u"Bread", u"Salt"}) scenario.resources.getOrCreate(String(key));
  recipe(u"stew");
  recipe(u"ale");
  tavernState.knownRecipes.known.New() = u"lost";  // not in the catalogue
  // Eight days, one more than a week: the week leaves out the first day's 1, while the total takes
  // it in and comes to 36.5, shown as 36.
  series(*statistics.recipeSales.getOrCreate(String(u"stew")), {1, 2, 3, 4, 5, 6, 7, 8.5f});
  guiNewDayPage3.show();
  ASSERT_EQ(guiNewDayPage3.resourceRows.count(), 1);
  EXPECT_EQ(Text8(guiNewDayPage3.resourceRows[0].key), "Bread");
  EXPECT_EQ(Text8(guiNewDayPage3.resourceRows[0].text2), "2");
  const Memc<StatsSumUp> &recipes = guiNewDayPage3.recipeRows;
  ASSERT_EQ(recipes.count(), 2);
  EXPECT_EQ(Text8(recipes[0].key), "stew");
  EXPECT_EQ(Text8(recipes[0].today), "8");
  EXPECT_EQ(Text8(recipes[0].yesterday), "7");
  EXPECT_EQ(Text8(recipes[0].week), "35");  // 2 + .. + 8.5, truncated at the end
  EXPECT_EQ(Text8(recipes[0].total), "36");
  // A recipe that has no sales series gets empty texts, unlike a category without a series, which
  // shows 0.
  for (const String *s : {&recipes[1].today, &recipes[1].yesterday, &recipes[1].week, &recipes[1].total})
    EXPECT_EQ(Text8(*s), "");
  EXPECT_EQ(guiNewDayPage3.recipeList.visCount, 2);
}

// Each page is a window of its own, so a switch hides one, shows the other and hands over the left
// top corner. The y axis points up, so that corner is min.x and max.y; page four is checked for
// the first and page three for the second.
TEST_F(ReportPages, TheTabsReachPagesThreeAndFourAtTheCurrentCorner) {
  guiNewDayPage1.show();
  guiNewDayPage1.get(u"w1", GO_WINDOW).moveLeftTopTo(Vec2(-0.8f, 0.2f));
  // Added before page four is opened, so the 6 read below shows that the tab also fills the page.
  series(*statistics.costs.getOrCreate(1), {6});
  reportTab(1, 4);
  GuiObj &w4 = guiNewDayPage4.get(u"w4", GO_WINDOW);
  EXPECT_TRUE(w4.visible);
  EXPECT_NEAR(w4.rect_.min.x, -0.8f, 1e-5);
  EXPECT_EQ(text(guiNewDayPage4, u"outcome"), "6");
  reportTab(4, 3);
  EXPECT_FALSE(w4.visible);
  GuiObj &w3 = guiNewDayPage3.get(u"w3", GO_WINDOW);
  EXPECT_TRUE(w3.visible);
  EXPECT_NEAR(w3.rect_.max.y, 0.2f, 1e-5);
}

TEST_F(ReportPages, TheSalesTableLeadsToTheChosenRecipesChart) {
  recipe(u"stew");
  recipe(u"ale");
  Statistic &stew = series(*statistics.recipeSales.getOrCreate(String(u"stew")), {4, 6});
  guiNewDaySales.show();
  guiNewDaySales.refresh();
  call(guiNewDaySales, u"sells");  // nothing chosen: nothing happens
  EXPECT_TRUE(visible(guiNewDaySales, u"bg"));
  EXPECT_FALSE(visible(guiStats, u""));
  guiNewDaySales.list.cursor = 0;
  guiNewDaySales.onSelect();
  // The selection is the catalogue's own entry, not a copy, which is why TearDown has to drop it.
  ASSERT_EQ(guiNewDaySales.selected, scenario.recipes.find(String(u"stew")));
  EXPECT_EQ(text(guiNewDaySales, u"s1"), "6");
  EXPECT_EQ(text(guiNewDaySales, u"s2"), "10");
  call(guiNewDaySales, u"sells");
  EXPECT_FALSE(visible(guiNewDaySales, u"bg"));
  EXPECT_TRUE(visible(guiStats, u""));
  EXPECT_EQ(guiStats.series, &stew);
  // A recipe without sales gives the chart no series.
  guiNewDaySales.show();
  // The chart still holds the stew's series from the step above, so the null below shows that it
  // is replaced and not just left unset.
  guiNewDaySales.list.cursor = 1;
  guiNewDaySales.onSelect();
  call(guiNewDaySales, u"sells");
  EXPECT_EQ(guiStats.series, nullptr);
}
}  // namespace
