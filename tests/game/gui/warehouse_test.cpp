// The warehouse and the shopping list made from the game's archive: the stock count over storages
// of the test's own, the category filter, watched resources and the daily-use chart; the cart's
// prices, haggling, purchase and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/menu.h"
#include "game/content/scenario.h"
#include "game/base/notifications.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/transport.h"
#include "menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// Fills the global object list with storages, lets the warehouse window count them, and compares
// its rows, sums and chart with expected values. A recount needs refresh() after Store, since the
// rows come from the last count. Cart builds on the same catalogue and adds a market and a home
// location, then drives the shopping list, which takes gold and gossip points from tavernState and
// puts caravans into transports. All of this is global state, so each TearDown empties or restores
// what its tests touched.
class Stock : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    // Made in the order bacon, turnip, ale, while the tests expect rows as ale, bacon, turnip, so
    // the expected order is not the order of creation.
    for (const auto &[key, tag] : {std::pair{u"bacon", u"meat"}, {u"turnip", u"vegetables"}, {u"ale", u"alcohols"}}) {
      BaseResources &r = *scenario.resources.getOrCreate(String(key));
      r.key = key;
      r.addGroup(String(tag));
    }
    create({GameWindowId::GUI_Warehouse, GameWindowId::GUI_ShoppingList});
  }
  void TearDown() override {
    GameObjects.clear();
    ObjectGroups::clear();
    scenario.resources.clear();
    statistics.clear();
    // These two settings belong to the global window and outlast a test; a filter left behind
    // would hide rows in the next one.
    guiWarehouse.hideEmpty = 1;
    guiWarehouse.filterKey.clear();
    MenuWindows::TearDown();
  }
  // A storage object of the group "storages" holding resource stacks of (key, amount, quality).
  static void Store(std::initializer_list<std::tuple<const Char *, Int, Int>> stacks) {
    GameObject &o = GameObjects.New();
    o.setId(UID().makeNew());
    o.groups.add(String(u"storages"));
    Storage &s = o.storagePart(STORAGE_STOCK);
    for (const auto &[key, amount, quality] : stacks) {
      Item &item = s.items.New();
      if (!item.setResource(String(key), amount, quality)) {
        // A resource the catalogue lacks, packed as another tool would.
        item.kind = ITEM_RESOURCE;
        // The amount goes into the item's value, while key and quality sit in its one contents
        // element, which New() has to make before contents[0] is used.
        item.value = amount;
        item.contents.New().key = key;
        item.contents[0].quality = quality;
      }
    }
    // Registered last, when the object already has its id, its group and its stacks.
    ObjectGroups::add(o);
  }
  // (key, quality, amount) of every entry in order.
  static std::vector<std::string> Entries() {
    std::vector<std::string> out;
    for (Int i = 0; i < guiWarehouse.entries.count(); ++i) {
      const ResourcesStats &e = guiWarehouse.entries[i];
      // Quality comes before amount here, the reverse of Store: the stack (turnip, 5, 2) reads
      // back as "turnip 2 5".
      out.push_back(Text8(e.key) + " " + std::to_string(e.quality) + " " + std::to_string(e.amount));
    }
    return out;
  }
  // Keys of the rows left after hiding and filtering. A visible index is not an index into
  // entries, hence visToData.
  static std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (Int v = 0; v < guiWarehouse.entryList.visCount; ++v)
      out.push_back(Text8(guiWarehouse.entryList.visToData(v)->key));
    return out;
  }
  static void Select(const Char *key) {
    // The cursor is a visible index. With several rows of one key the last one wins, and with no
    // match the cursor stays where it was.
    for (Int v = 0; v < guiWarehouse.entryList.visCount; ++v)
      if (Equal(guiWarehouse.entryList.visToData(v)->key, key)) guiWarehouse.entryList.cursor = v;
    guiWarehouse.showDetails();
  }
};

TEST_F(Stock, BothWindowsComeFromTheArchiveHidden) {
  EXPECT_TRUE(gameWindow(GameWindowId::GUI_Warehouse).created);
  EXPECT_TRUE(gameWindow(GameWindowId::GUI_ShoppingList).created);
  EXPECT_FALSE(visible(guiWarehouse, u"res"));
  EXPECT_FALSE(visible(guiShoppingList, u"bg"));
  guiWarehouse.open();
  EXPECT_TRUE(visible(guiWarehouse, u"res"));
  for (const Char *panel : {u"production", u"sub"}) EXPECT_FALSE(visible(guiWarehouse, panel));
  EXPECT_FALSE(guiWarehouse.get(u"sb1", GO_BUTTON).visible);
  guiWarehouse.closeWithRecipes();
  EXPECT_FALSE(visible(guiWarehouse, u"res"));
}

// A catalogue resource without stock still gets one row, of quality 2 and amount 0. One with stock
// gets a row for each quality found, and pearl, which the catalogue lacks, gets none.
TEST_F(Stock, TheCountSplitsQualitiesIntoRowsAndSumsThemPerResource) {
  const struct {
    std::vector<std::tuple<const Char *, Int, Int>> stacks;
    std::vector<std::string> entries;
    Int turnips;
  } cases[] = {
      {{}, {"ale 2 0", "bacon 2 0", "turnip 2 0"}, 0},
      {{{u"turnip", 5, 2}, {u"turnip", 3, 3}},  {"ale 2 0", "bacon 2 0", "turnip 2 5", "turnip 3 3"}, 8},
      {{{u"turnip", 50, 2}, {u"turnip", 1, 1}, {u"pearl", 4, 2}, {u"pearl", 4, 3}},
       {"ale 2 0", "bacon 2 0", "turnip 2 50", "turnip 1 1"}, 51},
  };
  for (const auto &c : cases) {
    GameObjects.clear();
    ObjectGroups::clear();
    // Each stack goes into a storage object of its own, so the sums run over several storages: 5
    // and 3 turnips give 8.
    for (const auto &s : c.stacks) Store({s});
    guiWarehouse.refresh();
    EXPECT_EQ(Entries(), c.entries);
    // Asked for in capitals on purpose: the lookup ignores case.
    EXPECT_EQ(guiWarehouse.amount(String(u"TURNIP")), c.turnips);
    EXPECT_EQ(guiWarehouse.inStock(String(u"turnip")), c.turnips > 0);
    EXPECT_EQ(guiWarehouse.amount(String(u"pearl")), 0);
  }
  // Hidden while empty: only the stocked rows show, and the game reads the same sums.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"turnip", "turnip"}));
  installWarehouseHooks();
  ASSERT_TRUE(notificationHooks.warehouseAmount);
  EXPECT_EQ(notificationHooks.warehouseAmount(String(u"turnip")), 51);
  // Counts stocked rows rather than resources: turnip appears twice, for its qualities 2 and 1.
  EXPECT_EQ(guiWarehouse.keysInStock(String(u"vegetables")).count(), 2);
  EXPECT_EQ(guiWarehouse.keysInStock(String(u"meat")).count(), 0);

  // A negative stack neither adds a row nor removes one: with empty rows shown there are four,
  // ale, bacon and two of turnip.
  Store({{u"ale", -2, 2}});
  guiWarehouse.refresh();
  guiWarehouse.get<CheckBox>(u"sa", GO_CHECKBOX).set(true);
  frame();
  EXPECT_EQ(guiWarehouse.hideEmpty, 0);
  EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(Stock, TheFilterShowsOneCategoryAndOpeningResetsIt) {
  // All three have stock, so hiding empty rows cannot drop any and the filter alone decides what
  // shows.
  Store({{u"bacon", 2, 2}, {u"turnip", 1, 2}, {u"ale", 1, 2}});
  guiWarehouse.open();
  guiWarehouse.refresh();
  ComboBox &filter = guiWarehouse.get<ComboBox>(u"filter", GO_COMBOBOX);
  ASSERT_EQ(guiWarehouse.rows.count(), 13);
  EXPECT_EQ(Text8(guiWarehouse.rows[5].text2), "meat");
  filter.set(5);
  frame();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"bacon"}));
  guiWarehouse.open();
  EXPECT_EQ(filter.selected, 0);
  // open() has put the selector back to its first row; the list is redrawn before its rows are
  // read, with no new count.
  guiWarehouse.redraw();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"ale", "bacon", "turnip"}));
}

TEST_F(Stock, AWatchedResourceKeepsItsIconAcrossRecounts) {
  Store({{u"ale", 3, 2}});
  guiWarehouse.refresh();
  Select(u"ale");
  guiWarehouse.onWatch();
  // The flag is kept on the catalogue resource, not on the row, which is how a recount can give
  // the row its icon again.
  EXPECT_EQ(scenario.resources.find(String(u"ale"))->watched, 1);
  guiWarehouse.refresh();
  EXPECT_TRUE(guiWarehouse.entries[0].watchedIcon.is());
  EXPECT_FALSE(guiWarehouse.entries[1].watchedIcon.is());
  Select(u"ale");
  // onWatch toggles: the second call on the same resource clears the flag, and the icon goes
  // without a recount.
  guiWarehouse.onWatch();
  EXPECT_FALSE(guiWarehouse.entries[0].watchedIcon.is());
  EXPECT_EQ(scenario.resources.find(String(u"ale"))->watched, 0);
}

TEST_F(Stock, TheChartShowsTheLastNinetyDaysAndNothingWithoutUse) {
  // No device here: the chart draws into memory in place of a texture.
  ChartImage &image = guiWarehouse.chart;
  image.width = 600;
  image.height = 200;
  ASSERT_TRUE(image.createTry(600, 200, 1, R8G8B8A8, IMAGE_SOFT, 1));
  Store({{u"ale", 3, 2}});
  guiWarehouse.refresh();
  Statistic &use = *statistics.resourceUse.getOrCreate(String(u"ale"));
  GuiImage &chart = guiWarehouse.get<GuiImage>(u"chart", GO_IMAGE);
  // Five recorded days of zero count as no use, so the picture stays unset.
  for (Int i = 0; i < 5; ++i) use.values.add(0);
  Select(u"ale");
  EXPECT_FALSE(chart.image.is());

  use.values.clear();
  for (Int i = 1; i <= 10; ++i) use.values.add(Flt(i));
  Select(u"ale");
  // There are 90 columns however few days are recorded. Ten days fill columns 0 to 9, and the rest
  // hold 0.
  ASSERT_EQ(guiWarehouse.chart.columns.count(), 90);
  EXPECT_EQ(guiWarehouse.chart.columns[9].value, 10);
  EXPECT_EQ(guiWarehouse.chart.columns[10].value, 0);
  EXPECT_EQ(guiWarehouse.chart.columns[89].value, 0);
  EXPECT_TRUE(chart.image.is());

  use.values.clear();
  // Of 100 days the oldest ten are dropped: 100 - 90 = 10, so column 0 holds the value 10 and
  // column 89 the value 99.
  for (Int i = 0; i < 100; ++i) use.values.add(Flt(i));
  Select(u"ale");
  EXPECT_EQ(guiWarehouse.chart.columns[0].value, 10);  // day 10 on the left
  EXPECT_EQ(guiWarehouse.chart.columns[89].value, 99);
}

class Cart : public Stock {
 protected:
  void SetUp() override {
    Stock::SetUp();
    place_ = &scenario.localMap.locations.New();
    place_->key = u"market";
    Location &home = scenario.localMap.locations.New();
    home.key = u"home";
    scenario.localMap.homeKey = u"home";
    // The lambda captures nothing, which works because place_ is a static member.
    guiShoppingList.tradedLocation = [] { return place_; };
    gold_ = tavernState.gold;
    gossip_ = tavernState.gossipEconomic;
  }
  void TearDown() override {
    // The window lets go of the location before the map that holds it is deleted.
    guiShoppingList.tradedLocation = nullptr;
    guiShoppingList.entries.clear();
    for (const Char *box : {u"express", u"protection"}) guiShoppingList.get<CheckBox>(box, GO_CHECKBOX).set(false, QUIET);
    transports.clear();
    scenario.localMap.del();
    tavernState.gold = gold_;
    tavernState.gossipEconomic = gossip_;
    Stock::TearDown();
  }
  static Merchandise Good(Int price) {
    Merchandise m;
    m.name = u"sack";
    m.price = price;
    m.type = Merchandise::PACK;
    m.key = u"turnip";
    return m;
  }
  static inline Location *place_ = nullptr;
  Int gold_ = 0, gossip_ = 0;
};

// With no goods the price is transport alone: 100, plus 50 for express and 50 for protection.
// Discount and haggle add up but stop at 99 percent: 95 + 30 would be 125, so 99 is taken off 100
// and 1 remains.
TEST_F(Cart, AnEmptyCartPaysTransportWithTheDiscountShown) {
  const struct {
    Bool express, protection;
    Int discount, haggle;
    std::string transport, dis, total;
  } cases[] = {{false, false, 0, 0, "100", "-0%  (0)", "100"},
               {true, false, 10, 0, "150", "-10%  (15)", "135"},
               {true, true, 0, 0, "200", "-0%  (0)", "200"},
               {false, false, 95, 30, "100", "-99%  (99)", "1"}};
  for (const auto &c : cases) {
    place_->discount = c.discount;
    place_->haggle = c.haggle;
    guiShoppingList.get<CheckBox>(u"express", GO_CHECKBOX).set(c.express, QUIET);
    guiShoppingList.get<CheckBox>(u"protection", GO_CHECKBOX).set(c.protection, QUIET);
    // The texts are read after clear(), which works them out anew from the boxes and percentages
    // set above.
    guiShoppingList.clear();
    EXPECT_EQ(text(guiShoppingList, u"c2"), c.transport);
    EXPECT_EQ(text(guiShoppingList, u"dis"), c.dis);
    EXPECT_EQ(text(guiShoppingList, u"c3"), c.total);
    EXPECT_EQ(text(guiShoppingList, u"c1"), "0");
    // The double negation expects the buy button to be disabled: an empty cart cannot be bought
    // even though transport has a price.
    EXPECT_FALSE(!guiShoppingList.get(u"buy", GO_BUTTON).disabled_);
  }
}

TEST_F(Cart, HagglingCostsFivePointsUpToThirtyPercent) {
  tavernState.gossipEconomic = 100;
  // Three calls reach the limit, each adding 10 percent for 5 points, so 100 falls to 85. The
  // fourth changes nothing and costs nothing.
  for (Int i = 0; i < 4; ++i) guiShoppingList.onHaggle();
  EXPECT_EQ(place_->haggle, 30);
  EXPECT_EQ(tavernState.gossipEconomic, 85);
  // One point short of the price, so the haggle is refused.
  tavernState.gossipEconomic = 4;
  place_->haggle = 0;
  guiShoppingList.onHaggle();
  EXPECT_EQ(place_->haggle, 0);
}

TEST_F(Cart, ABuySendsAVisibleCaravanAndTooLittleGoldKeepsTheCart) {
  place_->haggle = 20;
  ASSERT_TRUE(guiShoppingList.add(Good(40)));
  ASSERT_TRUE(guiShoppingList.add(Good(60)));
  EXPECT_TRUE(!guiShoppingList.get(u"buy", GO_BUTTON).disabled_);
  EXPECT_EQ(text(guiShoppingList, u"c3"), "160");  // 200 less 20 percent
  // One less than the total of 160, which is goods of 40 and 60 plus 100 for transport, less 40.
  tavernState.gold = 159;
  guiShoppingList.onBuy();
  EXPECT_EQ(guiShoppingList.entries.count(), 2);
  EXPECT_EQ(transports.count(), 0);

  // Without a home on the map no caravan could leave: nothing is paid.
  tavernState.gold = 1000;
  scenario.localMap.homeKey = u"nowhere";
  guiShoppingList.onBuy();
  EXPECT_EQ(tavernState.gold, 1000);
  EXPECT_EQ(transports.count(), 0);
  scenario.localMap.homeKey = u"home";

  guiShoppingList.onBuy();
  // 1000 less the 160 shown in the window.
  EXPECT_EQ(tavernState.gold, 840);
  ASSERT_EQ(transports.count(), 1);
  EXPECT_EQ(transports[0].alwaysVisible, 1);
  EXPECT_EQ(transports[0].cargo.count(), 2);
  EXPECT_EQ(guiShoppingList.entries.count(), 0);
  // A purchase uses up the haggled percentage, so the next cart starts without it.
  EXPECT_EQ(place_->haggle, 0);
}

TEST_F(Cart, ALeftReleaseOverARowTakesItOut) {
  ASSERT_TRUE(guiShoppingList.add(Good(40)));
  ASSERT_TRUE(guiShoppingList.add(Good(60)));
  frame();
  // The rectangle is read after a frame has run with both goods in the list; row 1 is the one
  // costing 60.
  const Rect row = guiShoppingList.list.elementScreenRect(1);
  clickThen(row.center(), [] { guiShoppingList.update(); });
  ASSERT_EQ(guiShoppingList.entries.count(), 1);
  EXPECT_EQ(guiShoppingList.entries[0].price, 40);
  // The goods' sum follows the removal at once: 100 becomes 40.
  EXPECT_EQ(text(guiShoppingList, u"c1"), "40");
}
}  // namespace
