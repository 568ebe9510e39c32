// Market research on a dish of the menu: its timing and note, the fair price and every social
// group's view; and the markers' and zones' drawing on the null device.
#include "game/world/map/market_research.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/draw_fixtures.h"
#include "engine/io/pak_set.h"
#include "engine/math/solids.h"
#include "game/base/notifications.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "../world_test_support.h"

namespace {
using namespace WorldTest;
using Ko::Bool;
using Ko::Flt;
using Ko::Int;
using Ko::String;
using Ko::Vec2;

class Research : public World {
 protected:
  Research() {
    for (const Ko::Char *g : {u"nobles", u"peasants", u"artists"}) {
      SocialGroup &group = *scenario.socialGroups.getOrCreate(String(g));
      group.key = g;
      group.title = String(g) + u" title";
    }
    notificationLog.clear();
  }
  ~Research() override {
    scenario.recipes.clear();
    scenario.resources.clear();
    scenario.socialGroups.clear();
    statistics.clear();
    notificationLog.clear();
    marketResearch = MarketResearch();
    tavernState.menuPositions.clear();
  }
  // The dish as a position of the tavern's menu, where a research looks for it.
  static MenuPosition &OnMenu(MenuPosition dish) {
    MenuPosition &p = tavernState.menuPositions.New();
    p = dish;
    return p;
  }
  // A dish of that level whose one ingredient (when asked) has averaged 10 gold.
  static MenuPosition Dish(Int level, Bool ingredient, Int price) {
    Recipe &r = *scenario.recipes.getOrCreate(String(u"stew"));
    r.key = u"stew";
    r.tier = level;
    r.ingredients.clear();
    if (ingredient) {
      BaseResources &b = *scenario.resources.getOrCreate(String(u"salt"));
      b.key = u"salt";
      b.currentPrice = 10;
      statistics.prices.getOrCreate(String(u"salt"))->values.add(10);
      r.ingredients.add(String(u"salt"));
    }
    MenuPosition p;
    p.key = u"stew";
    p.price = price;
    return p;
  }
};

TEST_F(Research, TheFairPriceAndEveryGroupsViewOfIt) {
  MenuPosition salted = Dish(2, true, 10);
  MarketResearch::compute(salted);
  EXPECT_FLOAT_EQ(salted.fairPrice, 31.5f);
  EXPECT_EQ(salted.results.count(), 3);  // the lowest key too

  // Level 2 without ingredients: a fair price of 15.
  const struct {
    Int price;
    Flt value;
    std::string text;
    bool icon;
  } cases[] = {{15, 45, "avenger", false}, {30, 90, "", true}, {2, 6, "super low", true}};
  for (const auto &c : cases) {
    MenuPosition p = Dish(2, false, c.price);
    MarketResearch::compute(p);
    ASSERT_EQ(p.results.count(), 3);
    const Opinions &o = p.results[0];
    EXPECT_FLOAT_EQ(o.priceValue, c.value) << c.price;
    EXPECT_EQ(Text(o.priceText), c.text) << c.price;
    EXPECT_EQ(o.priceIcon.is(), c.icon) << c.price;
    EXPECT_TRUE(o.popularityValue >= 0 && o.popularityValue <= 90);
  }
  EXPECT_TRUE(researchLevelIcon(0) == researchLevelIcon(19.9f));
  EXPECT_FALSE(researchLevelIcon(45).is());
}

TEST_F(Research, TheNoteComesAtTheFirstStepPastTwelveHours) {
  langTexts.map(String(u"notes.marketReserch"))->text = u"Research on #name1 is done";
  langTexts.map(String(u"recipe.stew"))->text = u"Stew";
  MenuPosition &p = OnMenu(Dish(2, false, 15));
  marketResearch.start(p);
  EXPECT_EQ(p.researchState, 1);
  for (Int i = 0; i < 4; ++i) marketResearch.update(3);  // exactly 12 hours
  EXPECT_EQ(notificationLog.entries.count(), 0);
  EXPECT_EQ(p.researchState, 1);
  marketResearch.update(0.01f);
  ASSERT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(notificationLog.entries[0].kind, 2);
  EXPECT_EQ(Text(notificationLog.entries[0].text), "Research on Stew is done");
  EXPECT_EQ(p.researchState, 2);
  EXPECT_EQ(p.results.count(), 3);
  EXPECT_EQ(marketResearch.target, nullptr);

  // A dish whose recipe is gone still finishes, without results.
  MenuPosition &lost = tavernState.menuPositions.New();
  lost.key = u"gone";
  marketResearch.start(lost);
  marketResearch.update(13);
  EXPECT_EQ(lost.researchState, 2);
  EXPECT_EQ(lost.results.count(), 0);
}

TEST_F(Research, AResearchWhosePositionLeftTheMenuEndsUnreported) {
  MenuPosition &p = OnMenu(Dish(2, false, 15));
  marketResearch.start(p);
  tavernState.menuPositions.clear();  // a load or a new game
  marketResearch.update(13);
  EXPECT_EQ(marketResearch.target, nullptr);
  EXPECT_EQ(notificationLog.entries.count(), 0);
  // Removed from the menu, it ends at once.
  MenuPosition &q = OnMenu(Dish(2, false, 15));
  marketResearch.start(q);
  marketResearch.forget(q);
  EXPECT_EQ(marketResearch.target, nullptr);
  EXPECT_FALSE(marketResearch.timer > 0);
}

class MapDrawing : public Ko::Test::NullDrawing {
 protected:
  void SetUp() override {
    Ko::InitSRGB();
    Ko::Paks.addExeResources();
    NullDrawing::SetUp();
  }
  void TearDown() override {
    NullDrawing::TearDown();
    Ko::Paks.del();
  }
  Int drawnVertices() {
    Ko::Batcher.end();
    Int n = 0;
    for (const auto &d : null->draws()) n += d.count;
    return n;
  }
  Ko::Test::PlaceholderAssets assets;
};

TEST_F(MapDrawing, AZoneIsThirtyTwoFaintDiscsAndAMarkerFadesOutsideItsZoomRange) {
  null->resetCalls();
  Ko::Circle(0.5f, Vec2()).draw(Ko::Color(1, 2, 3, 11));
  const Int disc = drawnVertices();
  ASSERT_GT(disc, 0);
  null->resetCalls();
  Zone zone;
  zone.position = Vec2(1, 2);
  zone.drawArea(Vec2(1, 0), 2);
  EXPECT_EQ(drawnVertices(), 32 * disc);
  EXPECT_EQ(zone.color.a, 11);
  EXPECT_EQ(zone.screenPos, Vec2(4, 4));

  // At a scale s the label is gone 1 / (s + 1) outside the range and half there at half that.
  const struct {
    Flt showTo, scale;
    Int alpha;
  } cases[] = {{0.5f, 1, 0}, {0.75f, 1, 127}, {2, 1, 255}, {0.25f, 1, 0}};
  for (const auto &c : cases) {
    Marker m;
    m.showTo = c.showTo;
    m.draw(Vec2(), c.scale);
    EXPECT_EQ(m.style.color.a, c.alpha) << c.showTo;
  }
}
}  // namespace
