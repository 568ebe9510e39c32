// The day-by-day statistics: sums and averages, the reset and the rollover, gold booked by
// category and payer group, and the "statistic" record of every version.
#include "game/tavern/recipe.h"
#include "tests/game/tavern/goods_fixture.h"

using namespace GoodsTest;

namespace {
// Checks the daily series behind the statistics: totals over the newest days, average prices, the
// start of a new day, gold booked by category and payer group, and the stored record. A series
// runs from the oldest day to the newest, so today is its last value. The tests fill series
// directly or through reset and addGold, call newDay where a day has to end, and then read the
// shared statistics. The fixture empties these first and adds the group nobles with a favor of 42,
// which the series by group build on.
class Stats : public Goods {
 protected:
  void SetUp() override {
    Goods::SetUp();
    statistics.clear();
    SocialGroup &nobles = *scenario.socialGroups.getOrCreate(String(u"nobles"));
    nobles.favor = 42;
    nobles.title = u"Nobles";
  }
  void TearDown() override {
    scenario.socialGroups.clear();
    Goods::TearDown();
  }
  static Statistic Series(std::initializer_list<Flt> values) {
    Statistic s;
    for (Flt v : values) s.values.add(v);
    return s;
  }
};

TEST_F(Stats, SumsOfTheNewestDays) {
  struct Case {
    std::vector<Flt> values;
    // Zero days give -1, an empty series gives 0, and a negative or too large number takes the
    // whole series. The fraction is cut after adding: 1.6 + 2.6 = 4.2 gives 4, where rounding each
    // value first would give 5.
    Int n, sum;
  } cases[] = {{{1.6f, 2.6f}, 0, -1}, {{}, 3, 0}, {{1.6f, 2.6f}, 5, 4}, {{1, 2, 3}, 2, 5}, {{1, 2, 3}, -1, 6}};
  for (const Case &c : cases) {
    Statistic s;
    for (Flt v : c.values) s.values.add(v);
    EXPECT_EQ(s.sumOfLast(c.n), c.sum) << c.n;
  }
  statistics.recipeSales.getOrCreate(String(u"stew"))->values = Series({1, 2, 4}).values;
  EXPECT_EQ(statistics.recipeTotal(String(u"STEW"), -1), 7);
  EXPECT_EQ(statistics.recipeTotal(String(u"stew"), 2), 6);
  EXPECT_EQ(statistics.recipeTotal(String(u"stew"), 0), -1);
  EXPECT_EQ(statistics.recipeTotal(String(u"pie"), 3), -1);
  // A series that exists but has no days totals 0, while an unknown key gives -1, as pie does
  // above.
  statistics.resourceUse.getOrCreate(String(u"fish"));
  EXPECT_EQ(statistics.resourceUseTotal(String(u"fish"), -1), 0);
}

TEST_F(Stats, TheAveragePriceEndsOnTodaysPrice) {
  scenario.resources.find(String(u"fish"))->currentPrice = 6;
  statistics.prices.getOrCreate(String(u"fish"))->values = Series({4, 5, 6}).values;
  // The window moves on by one: the oldest value drops out and today's price is added at the end,
  // so 4, 5, 6 with a price of 6 gives (5 + 6 + 6) / 3. For two days it is (6 + 6) / 2.
  EXPECT_NEAR(statistics.averagePrice(String(u"fish"), 7), 17.0f / 3, 1e-5f);
  EXPECT_NEAR(statistics.averagePrice(String(u"fish"), 2), 6, 1e-5f);
  EXPECT_FLOAT_EQ(statistics.averagePrice(String(u"fish"), 0), -1);
  EXPECT_FLOAT_EQ(statistics.averagePrice(String(u"wine"), 7), -1);
  // In play a price series holds one value: the average is today's price.
  statistics.prices.find(String(u"fish"))->values = Series({3}).values;
  EXPECT_FLOAT_EQ(statistics.averagePrice(String(u"fish"), 7), 6);
}

TEST_F(Stats, AfterAResetAndARolloverIncomeHasTwoDaysAndPricesOne) {
  Recipe &stew = *scenario.recipes.getOrCreate(String(u"stew"));
  stew.key = u"stew";
  statistics.recipeSales.getOrCreate(String(u"stew"))->values = Series({2, 3}).values;
  statistics.reset();
  EXPECT_EQ(Text(statistics.income.find(1)->name), "Selling Food Income");
  EXPECT_EQ(Text(statistics.costs.find(5)->name), "Total amout lost in gambling");
  // Category 6 is not created by reset; it comes into being when gold is first booked under it.
  EXPECT_EQ(statistics.income.find(6), nullptr);
  EXPECT_EQ(Text(statistics.guestsHappy.name), "Guest Happy");
  EXPECT_EQ(Text(statistics.visitsByGroup.find(String(u"nobles"))->name), "Nobles");
  // The sales keep their days.
  EXPECT_EQ(statistics.recipeSales.find(String(u"stew"))->values.count(), 2);
  statistics.prices.find(String(u"fish"))->set(4.5f);
  statistics.newDay();
  for (Int i = 0; i < statistics.income.count(); ++i) EXPECT_EQ(statistics.income[i].values.count(), 2);
  for (Int i = 0; i < statistics.prices.count(); ++i) EXPECT_EQ(statistics.prices[i].values.count(), 1);
  const Statistic &sales = *statistics.recipeSales.find(String(u"stew"));
  ASSERT_EQ(sales.values.count(), 3);
  // Sales open the new day at 0, whereas the favor series opens it with the group's present favor,
  // 42.
  EXPECT_FLOAT_EQ(sales.values[2], 0);
  const Statistic &favor = *statistics.favorByGroup.find(String(u"nobles"));
  ASSERT_EQ(favor.values.count(), 2);
  EXPECT_FLOAT_EQ(favor.values[1], 42);
  EXPECT_EQ(statistics.guestVisits.values.count(), 2);
}

TEST_F(Stats, GoldOfANewPayerGroupStartsItsSeries) {
  tavernState.gold = 0;
  // Neither the category nor the group has a series yet, so the booking must create both and put
  // the 25 in as their first day.
  tavernState.addGold(25, 6, String(u"outlaws"));
  const Statistic *outlaws = statistics.incomeByGroup.find(String(u"outlaws"));
  ASSERT_NE(outlaws, nullptr);
  ASSERT_EQ(outlaws->values.count(), 1);
  EXPECT_FLOAT_EQ(outlaws->values[0], 25);
  ASSERT_NE(statistics.income.find(6), nullptr);
  EXPECT_FLOAT_EQ(statistics.income.find(6)->today(), 25);
  statistics.newDay();
  // newDay extends the series of category 6 but not the one of outlaws, which is not among the
  // groups set up here.
  EXPECT_EQ(statistics.incomeByGroup.find(String(u"outlaws"))->values.count(), 1);
  EXPECT_EQ(statistics.income.find(6)->values.count(), 2);
  tavernState.resetState();
}

TEST_F(Stats, TheRecordRoundTripsAndAVersion2FileLeavesTheLaterParts) {
  statistics.reset();
  statistics.income.find(1)->add(30);
  statistics.costs.find(4)->add(12);
  statistics.guestsHappy.add(2);
  statistics.happyByGroup.find(String(u"nobles"))->add(1);
  // The day is closed before saving, so the booked amounts are at index 0 and the new day follows
  // at index 1.
  statistics.newDay();
  const Bytes bytes = Written([](File &f) { EXPECT_TRUE(statistics.save(f)); });
  Statistics back;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(back.load(in));
  ASSERT_EQ(back.income.count(), statistics.income.count());
  ASSERT_EQ(back.income.find(1)->values.count(), 2);
  EXPECT_FLOAT_EQ(back.income.find(1)->values[0], 30);
  EXPECT_EQ(Text(back.income.find(1)->name), "Selling Food Income");
  EXPECT_FLOAT_EQ(back.costs.find(4)->values[0], 12);
  EXPECT_FLOAT_EQ(back.guestsHappy.values[0], 2);
  EXPECT_EQ(Text(back.prices.find(String(u"fish"))->key), "fish");
  EXPECT_FLOAT_EQ(back.happyByGroup.find(String(u"nobles"))->values[0], 1);

  // Version 2 ends after the three single series, each stored as a string, an id and a count of
  // days. The parts by group and the resource use are not in it.
  const Bytes v2 = Written([](File &f) {
    Int version = 2, none = 0;
    f.put(&version, 4);
    for (Int i = 0; i < 4; ++i) f.put(&none, 4);  // prices, sales, income, costs
    for (Int i = 0; i < 3; ++i) {                  // gold, visits, happy
      f.putStr(u"");
      f.putUID(UID());
      f.put(&none, 4);
    }
    f.putStr(u"statistic");
  });
  File in2(v2.data(), Int(v2.size()));
  // This load goes into the object that the first one filled: income is emptied, because the file
  // states a count of 0, while the parts the file lacks must stay as they were.
  ASSERT_TRUE(back.load(in2));
  EXPECT_EQ(back.income.count(), 0);
  EXPECT_EQ(back.resourceUse.count(), statistics.resourceUse.count());
  EXPECT_NE(back.visitsByGroup.find(String(u"nobles")), nullptr);
  EXPECT_NE(back.happyByGroup.find(String(u"nobles")), nullptr);
}
}  // namespace
