// Map placeholders: which kinds stay, which are turned into game objects by the loading thread,
// and what a river starts with.
#include <gtest/gtest.h>

#include "game/characters/portal.h"
#include "game/base/loading.h"
#include "game/frame/starters.h"
#include "game/objects/game_object.h"
#include "game/objects/load_obj.h"
#include "game/tavern/storage.h"
#include "object_fixture.h"
#include "support/placeholder_assets.h"

namespace ObjectTest {
namespace {

class Placeholders : public ObjectWorld {
 protected:
  // These containers and the furniture switch are global. One test ends with the switch off, which
  // would stop rubble from converting in the next test.
  void TearDown() override {
    LoadObjs.map.clear();
    Portals.clear();
    placeholderFurnitureEnabled = true;
    ObjectWorld::TearDown();
  }
  // Builds a template that holds only a type, then creates an entry under a fresh id. The
  // reference points into LoadObjs, so it is good only until TearDown clears the map.
  LoadObj &placeholder(Int type, const Vec &at = Vec(3, 0, 4)) {
    Object o;
    fill(o, &bigBody, Matrix(at), {{u"type", nullptr, type}});
    LoadObj &l = *LoadObjs.map(UID().makeNew());
    l.create(o);
    return l;
  }
  // Adds up the amounts inside the items, which differs from the item count: one item can stand
  // for 100.
  static Int Amount(const Storage &s) {
    Int sum = 0;
    for (Int i = 0; i < s.items.count(); ++i) sum += s.items[i].value;
    return sum;
  }
  Ko::Test::PlaceholderAssets assets;
};

TEST_F(Placeholders, KindsThatDoNotConvertStayAndDrawNothing) {
  for (Int type : {0, 5, -3}) {
    LoadObj &l = placeholder(type);
    // A negative type is stored as 0, so -3 becomes 0 while 5 is kept as it is.
    EXPECT_EQ(l.type, type < 0 ? 0 : type);
    EXPECT_EQ(l.convert(), nullptr) << type;
    EXPECT_TRUE(l.update()) << type;
    EXPECT_EQ(l.drawPrepare(), 0u) << type;
  }
  EXPECT_EQ(GameObjects.count(), 0);
  LoadObj &l = placeholder(0);
  l.pos(Vec(7, 1, -2));
  EXPECT_EQ(l.pos(), Vec(7, 1, -2));
  EXPECT_EQ(l.matrix().pos, Vec(7, 1, -2));
}

TEST_F(Placeholders, AnEntranceIsMadeAtOnceAtThePlaceholder) {
  // Starts from an empty list, so the one portal counted below must come from create() inside
  // placeholder(), before convert() is called.
  Portals.clear();
  LoadObj &l = placeholder(1, Vec(2, 0, 9));
  ASSERT_EQ(Portals.count(), 1);
  EXPECT_EQ(Portals[0].position, Vec(2, 0, 9));
  EXPECT_EQ(Portals[0].open, 1);
  EXPECT_FALSE(Portals[0].name().is());
  // The portal was already made by create(), so there is no game object left for convert() to
  // return.
  EXPECT_EQ(l.convert(), nullptr);
}

TEST_F(Placeholders, ARiverStartsSwitchedOnWithItsWater) {
  LoadObj &l = placeholder(2, Vec(10, 0, 5));
  GameObject *river = l.convert();
  ASSERT_NE(river, nullptr);
  EXPECT_EQ(GameObjects.count(), 1);
  EXPECT_TRUE(river->name() == u"river");
  EXPECT_TRUE(river->icon.is());
  EXPECT_EQ(river->switchedOn, 1);
  EXPECT_EQ(river->bought, 0);
  EXPECT_EQ(river->fixedInPlace, 1);
  EXPECT_TRUE(river->inGroup(u"waters"));
  EXPECT_TRUE(river->inGroup(u"storages"));
  EXPECT_NEAR(river->pos().x, 10, 1e-4f);
  const Storage *out = river->storages.find(STORAGE_OUTPUT), *stock = river->storages.find(STORAGE_STOCK);
  ASSERT_TRUE(out && stock);
  // The output holds a single item of 100, while the stock's 300 is split over two items.
  EXPECT_EQ(out->items.count(), 1);
  EXPECT_EQ(Amount(*out), 100);
  EXPECT_EQ(stock->items.count(), 2);
  EXPECT_EQ(Amount(*stock), 300);
  EXPECT_EQ(out->waterSource, 1);
  EXPECT_EQ(stock->waterSource, 1);
  // Converted once: the world drops it and a second call makes nothing.
  EXPECT_FALSE(l.update());
  EXPECT_EQ(l.convert(), nullptr);
  EXPECT_EQ(GameObjects.count(), 1);
}

TEST_F(Placeholders, RubbleConvertsOnlyAtTheFirstStartAndFurnitureAlways) {
  // With the switch off, type 3 gives no object, and update() stays true so that the placeholder
  // is kept.
  placeholderFurnitureEnabled = false;
  LoadObj &kept = placeholder(3);
  EXPECT_EQ(kept.convert(), nullptr);
  EXPECT_TRUE(kept.update());
  placeholderFurnitureEnabled = true;
  GameObject *rubble = placeholder(3).convert();
  ASSERT_NE(rubble, nullptr);
  EXPECT_TRUE(rubble->inGroup(u"removable"));
  EXPECT_EQ(rubble->canSell, 0);
  EXPECT_EQ(rubble->fixedInPlace, 1);
  // Switched off again to show that the switch holds back type 3 but not type 4.
  placeholderFurnitureEnabled = false;
  GameObject *bench = placeholder(4).convert();
  ASSERT_NE(bench, nullptr);
  EXPECT_EQ(bench->canSell, 1);
  EXPECT_EQ(bench->fixedInPlace, 1);
  EXPECT_FALSE(bench->inGroup(u"removable"));
}

TEST_F(Placeholders, TheLoadingThreadConvertsEveryPlaceholder) {
  placeholder(4);
  placeholder(0);
  placeholder(2);
  convertPlaceholders();
  EXPECT_EQ(GameObjects.count(), 2);
  Int left = 0;
  // update() is true for a placeholder that stays. Types 4 and 2 have become objects, so only type
  // 0 adds 1.
  for (Int i = 0; i < LoadObjs.count(); ++i) left += LoadObjs.map[i].update();
  EXPECT_EQ(left, 1);
}
}  // namespace
}  // namespace ObjectTest
