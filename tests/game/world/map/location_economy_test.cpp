// A place's kind, its influence rewards, its market of nearby resources, its daily refresh and
// the places and roads a trade road reveals, on the scenario's own world map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../world_test_support.h"
#include "engine/io/text_data.h"
#include "engine/math/random.h"
#include "game/characters/job_market.h"
#include "game/characters/profession.h"
#include "game/frame/starters.h"
#include "game/objects/object_base.h"
#include "support/temp_folder.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/map_path.h"

namespace {
using namespace WorldTest;
using Ko::Int;
using Ko::String;
using Ko::Vec2;
using Keys = std::vector<std::string>;

// Fixture for tests that work on process-wide objects: scenario, locationKinds and jobApplicants.
// The constructor builds the catalogue of kinds and the destructor empties what a test may have
// filled, so no test sees another's places, zones or applicants. A test that adds more to shared
// state has to clear that itself.
class Economy : public World {
 protected:
  Economy() { Location::buildCatalogue(); }
  // Runs even when a failed ASSERT ends a test early. scenario.furniture is not in this list, so
  // the tests that fill it clear it in their last line.
  ~Economy() override {
    scenario.localMap.del();
    scenario.resources.clear();
    scenario.socialGroups.clear();
    scenario.residents.clear();
    locationKinds.clear();
    jobApplicants.clear();
    scenario.professions.clear();
  }
  static LocalMap &map() { return scenario.localMap; }
  // The resource is only a key: rebuildMarket counts the zone only if resource() has registered
  // the same key, which the pearls zone below makes use of.
  static Zone &zone(const Ko::Char *resource, const Vec2 &at, Ko::Flt radius) {
    Zone &z = map().zones.New();
    z.resource = resource;
    z.position = at;
    z.radius = radius;
    return z;
  }
  // The lookup key and the entry's own key field are set separately, so both are given here.
  static void resource(const Ko::Char *key) { scenario.resources.getOrCreate(String(key))->key = key; }
  // Keeps the order of the list, so a caller for whom order has no meaning sorts the result first.
  // The pointers are followed unchecked and must not be null.
  static Keys Names(const Ko::Memc<Location *> &places) {
    Keys out;
    for (const Location *p : places) out.push_back(Text(p->key));
    return out;
  }
};

TEST_F(Economy, TheCatalogueHoldsTheKindsWithTheirFlagsZoomsAndExtraEntries) {
  // Pins the catalogue's size: adding or removing a kind in buildCatalogue means changing this
  // number as well.
  EXPECT_EQ(locationKinds.count(), 35);
  const LocationKind *town = locationKinds.find(String(u"TOWN"));  // keys ignore letter case
  ASSERT_TRUE(town);
  EXPECT_EQ(town->town, 1);
  EXPECT_EQ(town->shop, 1);
  EXPECT_FLOAT_EQ(town->labelMinZoom, 1.25f);
  const LocationKind &bank = *locationKinds.find(String(u"bank"));
  ASSERT_EQ(bank.extraMenu.count(), 1);
  EXPECT_EQ(bank.extraMenu[0].action, 77);
  EXPECT_EQ(locationKinds.find(String(u"advert"))->extraMenu[0].action, 44);
  // Lookup forgives letter case but not spelling, so this key must be written exactly as the
  // catalogue has it.
  EXPECT_TRUE(locationKinds.find(String(u"bank"))->icon == locationKinds.find(String(u"Embessy"))->icon);
  EXPECT_FLOAT_EQ(locationKinds.find(String(u"randomTown"))->iconScale, 1.5f);

  // A tavern placed by the editor shows its label at every zoom.
  Location place;
  // Starts at the opposite of the expected value, so the 0 below proves that setFromCatalogue
  // overwrites the flag and does not merely leave a default.
  place.shop = 1;
  place.setFromCatalogue(*locationKinds.find(String(u"tavern")), Vec2(1, 2));
  EXPECT_EQ(Text(place.kind), "tavern");
  EXPECT_EQ(place.shop, 0);
  EXPECT_EQ(place.labelMinZoom, 0);
  EXPECT_EQ(place.labelMaxZoom, 100);
  EXPECT_EQ(place.mapPos, Vec2(1, 2));
}

TEST_F(Economy, TheMapTextsShareANodePerKeyAndLeaveOutKeylessPlaces) {
  Ko::Test::TempFolder folder;
  // Only the first element names std::pair; that fixes the list's element type, and the braced
  // pairs after it convert to it.
  for (const auto &[key, name] : {std::pair{u"", u"nobody"}, {u"mill", u"Old mill"}, {u"mill", u"New mill"}}) {
    Location &p = map().locations.New();
    p.key = key;
    p.nameText = name;
    p.descText = String(name) + u" desc";
  }
  ASSERT_TRUE(map().exportTexts(folder.name("map.txt")));
  Ko::TextData data;
  ASSERT_TRUE(data.load(folder.name("map.txt")));
  // Three places leave one node: the empty key is skipped and the two mills share theirs. Each
  // mill adds a name and a description, hence four children, with New mill at 0 and 1 and Old mill
  // from 2 on.
  ASSERT_EQ(data.nodes.count(), 1);
  const Ko::TextNode &mill = data.nodes[0];
  EXPECT_EQ(Text(mill.name), "mill");
  ASSERT_EQ(mill.nodes.count(), 4);
  EXPECT_EQ(Text(mill.nodes[0].value), "New mill");  // the later place first
  EXPECT_EQ(Text(mill.nodes[1].value), "New mill desc");
  EXPECT_EQ(Text(mill.nodes[2].value), "Old mill");
}

TEST_F(Economy, RewardsAreGrantedHighestFirstAndOnlyByAnAdd) {
  // One profession of tier 1: an applicant's level is 1 plus the root of a roll up to its
  // quality, so a quality within 0 to 3 gives level 1 or 2.
  Profession &cook = *scenario.professions.getOrCreate(String(u"cook"));
  cook.key = u"cook";
  cook.tier = 1;
  jobApplicants.clear();
  Location place;
  // The kind at index i belongs to level i + 1, so level 1 has kind 7 and level 5 has kind 1.
  const Int kinds[] = {7, 8, 2, 6, 1};
  for (Int level = 1; level <= 5; ++level)
    place.influenceRewards.New().set(kinds[level - 1], level, Ko::CacheRef<Ko::Image>(), String(u"r"));
  // A new place may already hold offers, so the test compares against this count instead of
  // expecting exactly five.
  const Int offers = place.criers.count();

  // Set directly, as the script setter does: nothing until the next add, even of 0.
  place.influence = 60;
  for (const InfluenceReward &r : place.influenceRewards) EXPECT_EQ(r.given, 0);
  place.addInfluence(0);
  Keys given;
  for (const InfluenceReward &r : place.influenceRewards) given.push_back(std::to_string(r.given));
  // Influence 60 reaches levels 1 to 3, that is kinds 7, 8 and 2. Together they account for the
  // discount, the unlocked trade road and the three applicants checked next.
  EXPECT_EQ(given, (Keys{"1", "1", "1", "0", "0"}));
  EXPECT_EQ(place.discount, 10);
  EXPECT_EQ(place.tradeRoadLocked, 0);
  ASSERT_EQ(jobApplicants.count(), 3);
  for (Int i = 0; i < jobApplicants.count(); ++i) {
    const WannabeWorker &w = jobApplicants[i];
    EXPECT_EQ(Text(w.professionKey), "cook");
    EXPECT_TRUE(w.level == 1 || w.level == 2) << w.level;
  }
  // Levels 4 and 5, kinds 6 and 1, were still ungranted: this call brings the five offers and
  // unlocks the recipe.
  place.addInfluence(100);
  EXPECT_EQ(place.criers.count(), offers + 5);
  EXPECT_EQ(place.recipeLocked, 0);

  // From 0 to 100 in one call: the last entry, level 5 (criers), is granted before level 4
  // (applicants).
  Location fresh;
  jobApplicants.clear();
  // Applicants (kind 2) sit at level 4 and criers (kind 6) at level 5. Both draw from Ko::Random,
  // so the order of granting shows in the values that come out.
  const Int freshKinds[] = {4, 5, 8, 2, 6};
  for (Int level = 1; level <= 5; ++level)
    fresh.influenceRewards.New().set(freshKinds[level - 1], level, Ko::CacheRef<Ko::Image>(), String(u"r"));
  const Int before = fresh.criers.count();
  const Ko::UID seed(1, 2, 3, 4);
  // Seeded only after fresh is built, so anything its construction draws cannot shift the sequence
  // that is replayed below.
  Ko::Random.seed(seed);
  fresh.addInfluence(100);
  // The criers drew first: the same seed gives the same offers before any applicant's draws.
  Ko::Random.seed(seed);
  ASSERT_EQ(fresh.criers.count(), before + 5);
  for (Int i = 0; i < 5; ++i) {
    TownCrier expected;
    // Has to draw exactly as the granted criers did. Had the applicants drawn first, the replay
    // would start at another point of the sequence and the fields would differ.
    expected.generate();
    // New offers are appended, so the granted ones start at index before.
    const TownCrier &got = fresh.criers[before + i];
    EXPECT_EQ(Text(got.crierName), Text(expected.crierName)) << i;
    EXPECT_EQ(got.guests, expected.guests) << i;
    EXPECT_EQ(got.days, expected.days) << i;
    EXPECT_EQ(got.price, expected.price) << i;
  }
  EXPECT_EQ(jobApplicants.count(), 3);
  EXPECT_EQ(fresh.discount, 10);
  for (const InfluenceReward &r : fresh.influenceRewards) EXPECT_EQ(r.given, 1);
}

TEST_F(Economy, AnEditorBuiltRewardListIsOneSetInLevelOrder) {
  langTexts.map(String(u"basic.influanceTradeRoad"))->text = u"Trade road";
  Location place;
  // A leftover entry already marked as given: five entries and not six, all with given at 0, show
  // that the list is replaced and not extended.
  place.influenceRewards.New().given = 1;
  place.buildInfluenceRewards();
  ASSERT_EQ(place.influenceRewards.count(), 5);
  for (Int i = 0; i < 5; ++i) {
    const InfluenceReward &r = place.influenceRewards[i];
    EXPECT_EQ(r.level, i + 1);
    EXPECT_EQ(r.given, 0);
    EXPECT_TRUE(r.icon.is());
    // The test does not fix which level carries kind 7, so it looks at each. The text comes from
    // langTexts, which is why the mapping is set before the list is built.
    if (r.kind == 7) {
      EXPECT_EQ(Text(r.text), "Trade road");
    }
  }
}

TEST_F(Economy, ZonesAddTheirClosenessToTheMarket) {
  resource(u"wheat");
  resource(u"fish");
  // Closeness is 1 - distance / radius. With radius 1, a distance of 0.5 gives 0.5 and a distance
  // of 0 gives 1. At exactly the radius it is 0, and then the market has no entry at all, not one
  // with a zero total.
  const struct {
    Ko::Flt distance;
    Ko::Flt total;
    Int count;
  } cases[] = {{1.0f, 0, 0}, {0, 1.0f, 1}, {0.5f, 0.5f, 1}};
  for (const auto &c : cases) {
    map().zones.clear();
    zone(u"wheat", Vec2(c.distance, 0), 1.0f);
    Location place;
    place.rebuildMarket();
    const MarketEntry *e = place.market.find(String(u"wheat"));
    EXPECT_EQ(e ? e->count : 0, c.count) << c.distance;
    if (e) {
      EXPECT_FLOAT_EQ(e->total, c.total) << c.distance;
    }
  }
  map().zones.clear();
  // Two zones of one resource add up: 1 - 1/2 = 0.5 and 1 - 3/4 = 0.25 make the 0.75 expected
  // below, with a count of 2.
  zone(u"fish", Vec2(1, 0), 2.0f);
  zone(u"fish", Vec2(0, 3), 4.0f);
  zone(u"pearls", Vec2(0, 0), 1.0f);  // not in the catalogue
  Location place;
  place.rebuildMarket();
  // Fish alone: wheat is still registered but has no zone any more, and pearls has a zone right at
  // the place but no catalogue entry.
  ASSERT_EQ(place.market.count(), 1);
  EXPECT_FLOAT_EQ(place.market[0].total, 0.75f);
  EXPECT_EQ(place.market[0].count, 2);
  MarketEntry rich, poor;
  rich.total = 2;
  // The larger total compares as the greater one; poor keeps its default total, which is below 2.
  EXPECT_EQ(compareMarketEntries(rich, poor), 1);
  EXPECT_EQ(compareMarketEntries(poor, rich), -1);
  EXPECT_EQ(compareMarketEntries(poor, poor), 0);
}

TEST_F(Economy, ANewDayReplacesTheFirstOfferAndGivesATownARandomFurniture) {
  Location place;
  place.criers.clear();
  for (const Ko::Char *n : {u"A", u"B", u"C", u"D", u"E"}) place.criers.New().crierName = n;
  ObjectBase &locked = scenario.furniture.New();
  locked.key = u"lockedBench";
  // As the only piece of furniture it makes the random draw's result certain.
  locked.locked = 1;
  place.randomFurniture = 1;
  place.newDay();
  Keys offers;
  for (Int i = 0; i < 4; ++i) offers.push_back(Text(place.criers[i].crierName));
  // The first offer goes and the last takes its slot, so A B C D E becomes E B C D with the new
  // one behind, not B C D E.
  EXPECT_EQ(offers, (Keys{"E", "B", "C", "D"}));
  // The fifth is a crier drawn anew, not a default offer.
  ASSERT_EQ(place.criers.count(), 5);
  EXPECT_GE(place.criers[4].guests, 5);
  EXPECT_GE(place.criers[4].days, 2);
  EXPECT_EQ(place.merchants.count(), 1);
  EXPECT_TRUE(place.furniture.is() == false);  // not a town
  place.town = 1;
  place.newDay();
  EXPECT_EQ(Text(place.furniture), "lockedBench");
  // A key that is not in scenario.furniture: its survival shows that a new day fills only an empty
  // slot.
  place.furniture = u"kept";
  place.newDay();
  EXPECT_EQ(Text(place.furniture), "kept");
  scenario.furniture.clear();
}

TEST_F(Economy, AGameStartRefreshesEveryPlaceAndASandboxStartDrawsTheirErrands) {
  ObjectBase &locked = scenario.furniture.New();
  locked.key = u"lockedBench";
  locked.locked = 1;
  Location &road = map().locations.New();
  road.randomFurniture = 1;  // not a town: only the start's draw gives it one
  Location &plain = map().locations.New();
  scenario.localMap.newDay();
  EXPECT_FALSE(road.furniture.is());
  EXPECT_EQ(road.merchants.count(), 1);
  EXPECT_EQ(plain.merchants.count(), 1);
  // Unlike newDay, this draw does not ask for a town, only for randomFurniture, so road gets its
  // piece and plain stays without.
  scenario.localMap.randomizeLocations();
  EXPECT_EQ(Text(road.furniture), "lockedBench");
  EXPECT_FALSE(plain.furniture.is());
  scenario.furniture.clear();
}

TEST_F(Economy, ATradeRoadUnhidesItsRoadsAndPeoplesHiddenPlacesFromATown) {
  SocialGroup &g1 = *scenario.socialGroups.getOrCreate(String(u"nobles"));
  g1.key = u"nobles";
  scenario.socialGroups.getOrCreate(String(u"peasants"))->key = u"peasants";
  Location &town = AddPlace(map(), u"town", Vec2(0, 0));
  Location &shown = AddPlace(map(), u"shown", Vec2(1, 0));
  Location &hidden = AddPlace(map(), u"hidden", Vec2(0, 1));
  hidden.visible = 0;
  // The ends lie near the places, none on them, so each route's ends are the places' nodes.
  AddRoad(map(), u"east", {Vec2(0.03f, 0), Vec2(0.97f, 0)}).hidden = 1;
  AddRoad(map(), u"north", {Vec2(0, 0.03f), Vec2(0, 0.97f)}).hidden = 1;
  // Ties the roads' ends to the places; it has to follow the last AddPlace and AddRoad, since the
  // routes used below depend on it.
  map().relink();
  town.town = 1;

  town.linkedLocations.add(String(u"shown"));
  town.openTradeRoad();
  // The linked place was visible already, so its road is unhidden but nobody moves in.
  EXPECT_EQ(scenario.residents.count(), 0);
  EXPECT_EQ(map().paths.find(String(u"east"))->hidden, 0);
  EXPECT_EQ(map().paths.find(String(u"north"))->hidden, 1);

  // Opening again takes in links added since. Only the place that was still hidden gets residents:
  // 2 groups times 2 makes 4.
  town.linkedLocations.add(String(u"hidden"));
  town.openTradeRoad();
  EXPECT_EQ(hidden.visible, 1);
  ASSERT_EQ(scenario.residents.count(), 4);  // two per group
  for (Int i = 0; i < scenario.residents.count(); ++i) EXPECT_EQ(Text(scenario.residents[i].homePlace), "hidden");
  EXPECT_EQ(map().paths.find(String(u"north"))->hidden, 0);

  // The route graph's neighbours, never the place itself; outside the graph nothing.
  Keys reached = Names(town.reachableLocations());
  std::sort(reached.begin(), reached.end());
  EXPECT_EQ(reached, (Keys{"hidden", "shown"}));
  EXPECT_EQ(shown.linkHighlight, 1.0f);
  Location stray;
  // Has a key but was never added to the map, so the route graph has no node for it.
  stray.key = u"nowhere";
  EXPECT_TRUE(stray.reachableLocations().count() == 0);
}
}  // namespace
