/*
 * Checks how a trader fills a place's goods from its market and how single goods entries get their
 * limit text, needed mark and saved record. Filling joins two sources: the place's market gives
 * the closeness of each resource, and the global catalogue gives its price, lock and icon. The
 * needed mark goes through the tavern's menu to the recipes and their ingredients. The load tests
 * write records by hand to reach other versions, a wrong closing tag and a missing image.
 */
#include "game/world/map/merchant.h"

#include <gtest/gtest.h>

#include "game/tavern/tavern_state.h"
#include "game/world/location.h"
#include "../world_test_support.h"

namespace {
using namespace WorldTest;
using Ko::Int;

// The global catalogue holds the resources the goods are priced from; the test gives it back.
class Merchants : public World {
 protected:
  ~Merchants() override {
    scenario.resources.clear();
    scenario.recipes.clear();
    tavernState.menuPositions.clear();
  }
  // Calling this again with the same key overwrites the entry, since getOrCreate returns the
  // existing one.
  BaseResources &resource(const Ko::Char *key, Ko::Flt price, Ko::Byte lock = 0) {
    BaseResources &r = *scenario.resources.getOrCreate(Ko::String(key));
    r.key = key;
    r.price = price;
    r.lock = lock;
    r.icon.set(AssetIds::Image::icon_gold);
    return r;
  }
};

TEST_F(Merchants, GoodsArePricedByClosenessAndLockedOrUnknownResourcesLeftOut) {
  resource(u"salt", 2);
  resource(u"iron", 2);
  resource(u"silk", 2, 1);
  Location place;
  // An entry from an earlier filling; it must be gone afterwards, because filling replaces the
  // list and does not add to it.
  place.merchandise.New().key = u"stale";
  place.market.getOrCreate(u"salt")->total = 1.0f;
  place.market.getOrCreate(u"iron")->total = 0.5f;
  place.market.getOrCreate(u"silk")->total = 1.0f;
  place.market.getOrCreate(u"gold")->total = 1.0f;  // not in the catalogue
  langTexts.set(u"resources.salt", u"Salt", false);
  Merchant trader;
  trader.fillGoods(&place);
  ASSERT_EQ(place.merchandise.count(), 2);
  // From the last key to the first: salt, then iron.
  EXPECT_EQ(Text(place.merchandise[0].key), "salt");
  // Ten pieces at price 2 make 20, and the closeness adds 2 divided by the total: 2 for salt at
  // 1.0, 4 for iron at 0.5. The trader's factor then multiplies the whole sum, so a factor of 2
  // turns 22 into 44.
  EXPECT_EQ(place.merchandise[0].price, 22);
  EXPECT_EQ(Text(place.merchandise[0].name), "Salt (x10)");
  EXPECT_EQ(place.merchandise[0].type, Merchandise::PACK);
  EXPECT_EQ(place.merchandise[0].image.id(), AssetIds::Image::icon_gold);
  EXPECT_EQ(Text(place.merchandise[1].key), "iron");
  EXPECT_EQ(place.merchandise[1].price, 24);
  trader.priceFactor = 2;
  trader.fillGoods(&place);
  EXPECT_EQ(place.merchandise[0].price, 44);
  trader.fillGoods(nullptr);  // no place, nothing to fill
  // A resource at no closeness prices past any purse: held at the largest price.
  place.market.clear();
  // A total of 0 makes the surcharge infinite, so the price has to be limited before it becomes an
  // Int.
  place.market.getOrCreate(u"salt")->total = 0;
  trader.fillGoods(&place);
  ASSERT_EQ(place.merchandise.count(), 1);
  EXPECT_EQ(place.merchandise[0].price, 0x7FFFFFFF);
}

// Zero and negative limits both show the infinity sign. set() writes only the text: the limit
// field keeps its -1 and has to be assigned separately.
TEST_F(Merchants, TheLimitTextFollowsTheArgumentAndTheLimitStays) {
  const struct {
    Int limit;
    const char16_t *text;
  } cases[] = {{5, u"5"}, {0, u"\u221E"}, {-1, u"\u221E"}, {120, u"120"}};
  for (const auto &c : cases) {
    Merchandise m;
    m.set(u"salt", nullptr, 10, Merchandise::PACK, c.limit);
    EXPECT_EQ(Text(m.limitText), Text(Ko::String(c.text))) << c.limit;
    EXPECT_EQ(m.limit, -1);
  }
  Merchandise chicken;
  chicken.set(u"", nullptr, 50, Merchandise::CHICKEN, 2);
  EXPECT_EQ(Text(chicken.name), "Chicken");
}

TEST_F(Merchants, AGoodsEntryIsNeededWhileADishOnTheMenuUsesIt) {
  // The recipe spells the ingredient in lower case and the goods key is in capitals, so the match
  // has to ignore case.
  scenario.recipes.getOrCreate(u"stew")->ingredients.add(u"meat");
  tavernState.menuPositions.New().key = u"stew";
  Merchandise meat, salt;
  meat.key = u"MEAT";
  salt.key = u"salt";
  meat.markNeeded();
  salt.markNeeded();
  EXPECT_EQ(meat.needed, 1);
  EXPECT_EQ(meat.neededIcon.id(), AssetIds::Image::world_neededIcon);
  EXPECT_EQ(salt.needed, 0);
  EXPECT_FALSE(salt.neededIcon.is());
}

TEST_F(Merchants, RecordsReadBackAndOnlyATraderOfVersionZeroStoresItsFactor) {
  Merchandise goods;
  goods.set(u"salt", nullptr, 31, Merchandise::PACK, 3);
  goods.limit = 3;
  goods.image.set(AssetIds::Image::icon_gold);
  Stream s;
  goods.save(s.f);
  // Going back to the start overwrites just the four bytes of the version; the rest of the record
  // stays as saved.
  s.f.pos(0);
  s.i32(7);  // any version reads alike
  Merchandise back;
  ASSERT_TRUE(back.load(s.rewind()));
  EXPECT_EQ(Text(back.key), "salt");
  EXPECT_EQ(back.price, 31);
  EXPECT_EQ(back.limit, 3);
  // The record holds no limit text, so loading rebuilds it from the limit.
  EXPECT_EQ(Text(back.limitText), "3");
  EXPECT_EQ(back.type, Merchandise::PACK);
  EXPECT_EQ(back.image.id(), AssetIds::Image::icon_gold);

  Merchant trader;
  trader.priceFactor = 1.5f;
  Stream t;
  trader.save(t.f);
  Merchant read;
  ASSERT_TRUE(read.load(t.rewind()));
  EXPECT_EQ(read.priceFactor, 1.5f);

  Merchant later;
  // A version 1 record goes straight from the version to the closing tag, so the factor keeps its
  // default of 1.
  Stream v1;
  v1.i32(1).str("Merchant");
  EXPECT_TRUE(later.load(v1.rewind()));
  EXPECT_EQ(later.priceFactor, 1.0f);
  Stream wrong;
  // The tag has to match as a whole: a longer word that begins with the right one fails the load
  // and is logged.
  wrong.i32(0).f32(3).str("Merchants");
  EXPECT_FALSE(later.load(wrong.rewind()));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Merchant"), 1);
}

TEST_F(Merchants, AGoodsImageThatIsMissingIsLoggedAndLeftOut) {
  const Ko::UID missing(1, 2, 3, 4);
  Stream s;
  s.i32(0).uid(missing).str("salt").str("Salt").i32(1).i32(1).i32(1);
  Merchandise m;
  // Set beforehand to show that loading removes the old image when the new one is not found, while
  // the load itself still succeeds.
  m.image.set(AssetIds::Image::icon_gold);
  ASSERT_TRUE(m.load(s.rewind()));
  EXPECT_FALSE(m.image.is());
  EXPECT_EQ(log.count("WARRINING: Image not found: " + Text(missing.toText())), 1);
}
}  // namespace
