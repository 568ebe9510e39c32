/*
 * Checks the resource records that buildResources makes from ResourceTable: their order, columns,
 * icons, objects and groups. Each fixture test starts with a build, and the rebuild test then
 * edits the map and builds again to show that nothing of the edits remains, unlike the recipes,
 * where some fields last. The final test runs setup and addGroup on a record of its own.
 */
#include <set>

#include "catalogue_fixture.h"
#include "game/content/tables/resource_table.h"

namespace {
using namespace CatalogueTest;
using namespace Ko;

class Resources : public Catalogues {};

TEST_F(Resources, TheBuildHoldsEveryRowInKeyOrder) {
  buildResources(s);
  ASSERT_EQ(s.resources.count(), 74);
  std::set<std::string> table;
  for (Int i = 0; i < ResourceTableCount; ++i) table.insert(ResourceTable[i].key);
  std::set<std::string> built;
  for (Int i = 0; i < s.resources.count(); ++i) {
    const BaseResources &r = s.resources[i];
    built.insert(Text(r.key));
    EXPECT_EQ(Text(s.resources.key(i)), Text(r.key));
    // Strictly less, so this shows both the order and that no two keys differ only in letter case.
    if (i > 0) {
      EXPECT_LT(Compare(s.resources.key(i - 1), s.resources.key(i)), 0) << Text(r.key);
    }
  }
  EXPECT_EQ(built, table);
  // Case-insensitive order, not table order: "ale" comes first, "bree" before "bread"'s row.
  EXPECT_EQ(Text(s.resources.key(0)), "ale");
  EXPECT_NE(s.resources.find(u"WATER"), nullptr);
}

TEST_F(Resources, RowsAsTabled) {
  buildResources(s);
  const struct {
    const char16_t *key;
    Flt price;
    Int fresh;
    std::vector<std::string> groups;
    const char *uRec;
  } cases[] = {
      {u"water", 0.2f, -100, {"liquids", "utilities"}, ""},
      {u"milk", 8, 2, {"animalProducts", "liquids"}, ""},
      {u"garlic", 8, 35, {"vegetables", "food", "spices"}, ""},
      {u"wine", 6.5f, 300, {"alcohols", "food"}, "tableWine"},
      {u"waterGold", 100, -100, {"liquids", "food"}, "goldWaterCup"},
      {u"dirtyMugs", 0, -100, {"utilities"}, ""},
      {u"serega", 100, 200, {"alcohols"}, "serega"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Text(c.key));
    const BaseResources *r = s.resources.find(c.key);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->price, c.price);
    EXPECT_EQ(r->fresh, c.fresh);
    // Groups keep the order they were added in and are not sorted: garlic has "vegetables" before
    // "food".
    EXPECT_EQ(List(r->groups), c.groups);
    EXPECT_EQ(Text(r->uRec), c.uRec);
  }
}

TEST_F(Resources, EveryRecordStartsAtItsPriceWithAFlatChartAndOneReferenceOnItsOwnIcon) {
  buildResources(s);
  std::set<Image *> icons;
  std::set<std::string> objects;
  int uRecs = 0;
  for (Int i = 0; i < s.resources.count(); ++i) {
    const BaseResources &r = s.resources[i];
    SCOPED_TRACE(Text(r.key));
    EXPECT_EQ(r.currentPrice, r.price);
    ASSERT_EQ(r.chart.count(), PriceChartPoints);
    // The chart starts at 1 whatever the price, for water at 0.2 as for serega at 100.
    for (Flt point : r.chart) EXPECT_EQ(point, 1.0f);
    EXPECT_FALSE(r.lock);
    EXPECT_FALSE(r.watched);
    ASSERT_TRUE(r.icon.is());
    EXPECT_EQ(Images.references(r.icon.get()), 1);
    // The icon is found by name, "resource.water" for water, so two records with swapped icons
    // would fail although the icons stay distinct.
    EXPECT_EQ(r.icon.id(), Ko::Test::PlaceholderAssets::FindKey("Image", "resource." + Text(r.key))->id);
    icons.insert(r.icon.get());
    EXPECT_TRUE(r.objectId.valid());
    objects.insert(Text(r.objectId.toText()));
    uRecs += r.uRec.is();
  }
  EXPECT_EQ(icons.size(), 74u);
  // Objects are shared where icons are not: 36 records use the common one, which leaves 38 records
  // for the other 21.
  EXPECT_EQ(objects.size(), 22u);
  EXPECT_EQ(uRecs, 15);
  // The common pack object: 36 rows, the five rare spirits among them.
  const UID common = s.resources.find(u"mustard")->objectId;
  int on_common = 0;
  for (Int i = 0; i < s.resources.count(); ++i) on_common += s.resources[i].objectId == common;
  EXPECT_EQ(on_common, 36);
  EXPECT_EQ(s.resources.find(u"gamba")->objectId, common);
  EXPECT_EQ(s.resources.find(u"wine")->objectId, s.resources.find(u"seafood")->objectId);
  EXPECT_NE(s.resources.find(u"wine")->objectId, common);
}

TEST_F(Resources, GroupSizes) {
  buildResources(s);
  std::map<std::string, int> groups;
  // A record counts once in each of its groups, so the sizes add up to 129 for 74 records. The
  // whole map is compared, and a misspelled group would appear as an extra key.
  for (Int i = 0; i < s.resources.count(); ++i)
    for (const String &g : s.resources[i].groups) ++groups[Text(g)];
  const std::map<std::string, int> expected = {
      {"food", 52},       {"utilities", 16},     {"alcohols", 14}, {"vegetables", 10},
      {"artisan", 7},     {"meat", 6},           {"plantsProducts", 5}, {"fruits", 5},
      {"spices", 5},      {"liquids", 4},        {"animalProducts", 3}, {"seafood", 2}};
  EXPECT_EQ(groups, expected);
}

TEST_F(Resources, ARebuildUndoesAdditionsAndEdits) {
  buildResources(s);
  // This key is not in the table, so the rebuild has to remove it.
  BaseResources *added = s.resources.getOrCreate(u"saffron");
  added->key = u"saffron";
  BaseResources *water = s.resources.find(u"water");
  water->price = water->currentPrice = 3;
  // Changes one point and adds another, so both the values and the length of the chart have to be
  // restored.
  water->chart[5] = 2;
  water->chart.New() = 4;
  water->lock = water->watched = 1;
  water->addGroup(u"food");
  water->uRec = u"tea";
  buildResources(s);
  EXPECT_EQ(s.resources.count(), 74);
  EXPECT_EQ(s.resources.find(u"saffron"), nullptr);
  // Looked up again, as the rebuild may have replaced the record the old pointer led to.
  water = s.resources.find(u"water");
  EXPECT_EQ(water->price, 0.2f);
  EXPECT_EQ(water->currentPrice, 0.2f);
  EXPECT_EQ(water->chart.count(), PriceChartPoints);
  EXPECT_EQ(water->chart[5], 1.0f);
  EXPECT_FALSE(water->lock || water->watched);
  EXPECT_EQ(List(water->groups), (std::vector<std::string>{"liquids", "utilities"}));
  EXPECT_FALSE(water->uRec.is());
  EXPECT_EQ(Images.references(water->icon.get()), 1);
}

TEST(BaseResourcesSetup, TakesOverTheIconAndTruncatesFreshness) {
  Ko::Test::PlaceholderAssets assets;
  {
    BaseResources r;
    CacheRef<Image> icon(AssetIds::Image::resource_wine);
    r.setup(6.5f, -2.75f, icon, AssetIds::Object::pack_wine);
    // The fraction is cut off toward zero: -2.75 gives -2, where rounding down would give -3, and
    // 1.9 below gives 1.
    EXPECT_EQ(r.fresh, -2);
    EXPECT_EQ(Images.references(icon.get()), 2);  // the caller's and the record's
    r.setup(7, 1.9f, icon, AssetIds::Object::pack_wine);  // the same icon: no second reference
    EXPECT_EQ(r.fresh, 1);
    EXPECT_EQ(Images.references(icon.get()), 2);
    CacheRef<Image> other(AssetIds::Image::resource_ale);
    Image *first = icon.get();
    r.setup(7, 0, other, AssetIds::Object::pack_wine);
    // Only the caller's reference on the first icon is left once the record takes the other.
    EXPECT_EQ(Images.references(first), 1);
    EXPECT_EQ(r.icon.get(), other.get());
    r.addGroup(u"food").addGroup(u"food");
    // Groups are not checked for repeats: adding "food" twice stores it twice.
    EXPECT_EQ(List(r.groups), (std::vector<std::string>{"food", "food"}));
  }
}
}  // namespace
