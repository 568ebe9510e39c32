// What a place of the world map has beside its stored fields: its kind, its influence rewards,
// its market of nearby resources with its traders and goods, its crier offers, its mission's
// furniture and recipe, and the places and roads a trade road opened there reveals.
#include "content/asset_ids.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_skin.h"
#include "engine/math/random.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/content/tables/location_kind_table.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/objects/object_groups.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/tavern_records.h"
#include "game/world/local_map.h"
#include "game/world/location.h"

using namespace Ko;

namespace {
// Fills a place with what the rest of the game offers there. The catalogue gives a new place its
// look and flags; newDay renews market, trader, goods and one crier offer by way of restock.
// Opening a trade road and listing reachable places both work on the local map's route graph and
// look places up by key, skipping keys that find none. Pulse marks places through linkHighlight,
// which the editor draws in red.
constexpr Int ActionLoan = 77, ActionAdvert = 44;
constexpr Int ReachDepth = 9;

struct RewardKind {
  const Char *key;
  UID icon;
};
// The order matters: RewardSets names these rows by their position counted from 1, so moving or
// inserting a row changes what the sets hand out.
const RewardKind RewardKinds[] = {
    {u"influanceRecipe", AssetIds::Image::influence_kind1},
    {u"influanceWorkers", AssetIds::Image::influence_kind2},
    {u"influanceBluePrint", AssetIds::Image::influence_kind3},
    {u"influanceResources", AssetIds::Image::influence_kind4},
    {u"influanceQualityResources", AssetIds::Image::influence_kind5},
    {u"influanceTownCires", AssetIds::Image::influence_kind6},
    {u"influanceTradeRoad", AssetIds::Image::influence_kind7},
    {u"influanceDiscount", AssetIds::Image::influence_kind8},
};
// The kinds of each set, level 1 to 5.
const Int RewardSets[5][5] = {{7, 1, 2, 6, 4}, {7, 3, 5, 1, 8}, {1, 7, 6, 3, 2}, {5, 7, 1, 4, 3}, {7, 8, 3, 1, 6}};

void AddCrierOffer(Memc<TownCrier> &criers) {
  criers.New().generate();
}

void Pulse(Location &place, Flt seconds) { place.linkHighlight = seconds; }

// Walks depth first. Closing a node on entry ends loops in the graph and keeps a place from being
// listed twice. A place ends its branch, so places lying behind it are not reached through it, and
// the budget drops by one for each node passed.
void Reach(RouteGraph &graph, RouteNode &node, Int budget, Memc<Location *> &out) {
  if (node.closed || budget == 0) return;
  node.closed = 1;
  if (node.kind == RouteNode::PLACE) {
    if (Location *place = scenario.localMap.findLocation(node.owner)) {
      out.add(place);
      Pulse(*place, 1.0f);
    }
    return;
  }
  for (Int i = node.edges.count() - 1; i >= 0; --i)
    if (RouteNode *next = node.edges[i]->other(&node)) Reach(graph, *next, budget - 1, out);
}
}  // namespace

void InfluenceReward::set(Int kind_, Int level_, const CacheRef<Image> &icon_, const String &key_) {
  kind = kind_;
  level = level_;
  icon = icon_;
  key = key_;
  text = langTexts.get(String(u"basic.") + key_, false);
}

// One set is drawn for all five levels, so the rewards of a place belong together. If set 1 is
// drawn, level 2 reads kind 3, which is row 2 of RewardKinds, "influanceBluePrint".
void Location::buildInfluenceRewards() {
  influenceRewards.clear();
  const Int set = Int(Random(UInt(5)));
  for (Int level = 1; level <= 5; ++level) {
    const Int kind = RewardSets[set][level - 1];
    const RewardKind &k = RewardKinds[kind - 1];
    influenceRewards.New().set(kind, level, CacheRef<Image>(k.icon), String(k.key));
  }
}

void Location::buildCatalogue() {
  for (Int i = 0; i < LocationKindTableCount; ++i) {
    const LocationKindRow &row = LocationKindTable[i];
    LocationKind &kind = *locationKinds.getOrCreate(String(row.key));
    kind.key = row.key;
    kind.icon.set(row.icon);
    kind.defaultName = row.name;
    kind.town = row.town;
    kind.shop = row.shop;
    kind.labelMinZoom = row.labelMinZoom;
    kind.iconScale = row.iconScale;
    // getOrCreate hands back an existing entry when the catalogue is built again, so the old menu
    // entries must go first or they would pile up.
    kind.extraMenu.clear();
    if (Equal(kind.key, u"bank", true))
      kind.extraMenu.New().set(ActionLoan, CacheRef<Image>(AssetIds::Image::locationKind_loanEntry),
                               langTexts.get(String(u"basic.loan"_tk), false), Varible(Int(0)));
    else if (Equal(kind.key, u"advert", true))
      kind.extraMenu.New().set(ActionAdvert, CacheRef<Image>(AssetIds::Image::locationKind_advertEntry),
                               langTexts.get(String(u"basic.addAdvert"_tk), false), Varible(Int(0)));
  }
}

void Location::setFromCatalogue(const LocationKind &k, const Vec2 &position) {
  kind = k.key;
  mapPos = position;
  name_.clear();
  town = k.town;
  icon = k.icon;
  iconScale = k.iconScale;
  shop = k.shop;
  labelMinZoom = k.labelMinZoom;
  labelMaxZoom = k.labelMaxZoom;
  const GuiSkin *skin = GUI.defaultSkin.get();
  labelStyle = skin && skin->textStyle.is() ? *skin->textStyle : TextStyle();
  // Comes after kind is set, because the name falls back on the text of "map." + kind when the key
  // has none.
  updateName();
}

void Location::rebuildMarket() {
  market.clear();
  const Memc<Zone> &zones = scenario.localMap.zones;
  for (Int i = zones.count() - 1; i >= 0; --i) {
    const Zone &zone = zones[i];
    const Flt d = Dist(mapPos, zone.position);
    // A distance is never negative, so this test also drops zones of radius 0 before the division
    // below.
    if (d >= zone.radius || !findResource(zone.resource)) continue;
    MarketEntry &entry = *market.getOrCreate(zone.resource);
    entry.resource = zone.resource;
    entry.icon = zone.icon;
    entry.text = resourceDisplayName(zone.resource);
    // A zone adds 1 at its centre and falls to 0 at its rim. Radius 4 at distance 1 adds 0.75; a
    // second zone of the same resource with radius 2 at distance 1 adds 0.5, giving a total of
    // 1.25 from 2 zones.
    entry.total += 1 - d / zone.radius;
    entry.count += 1;
  }
}

void Location::restock() {
  rebuildMarket();
  merchandise.clear();
  // Traders and goods the place held before, loaded ones included, are dropped here; just the one
  // default merchant is left to fill the goods.
  merchants.clear();
  merchants.New();
  for (Int i = merchants.count() - 1; i >= 0; --i) merchants[i].fillGoods(this);
}

void Location::newDay() {
  restock();
  // Removing one and adding one keeps the number of offers, so five stay five; an empty list grows
  // to one.
  if (criers.count()) criers.remove(0);  // the last offer takes its place
  AddCrierOffer(criers);
  // Unlike randomizeMissions, which draws over the present key, the daily draw leaves a furniture
  // already set alone.
  if (randomFurniture && town && !furniture.is()) furniture = randomLockedObjectKey();
}

void LocalMap::newDay() {
  for (Int i = locations.count() - 1; i >= 0; --i) locations[i].newDay();
}

void LocalMap::randomizeLocations() {
  for (Int i = locations.count() - 1; i >= 0; --i) locations[i].randomizeMissions();
}

void Location::randomizeMissions() {
  if (randomFurniture) furniture = randomLockedObjectKey();
  if (randomRecipe) recipe = findRandomRecipe(true, recipeTag);
}

// Works on the linked places and roads only; tradeRoadOpen, which menu() reads to choose between
// trade and trade road, is not changed here.
void Location::openTradeRoad() {
  LocalMap &map = scenario.localMap;
  for (Int i = linkedLocations.count() - 1; i >= 0; --i) {
    Location *linked = map.findLocation(linkedLocations[i]);
    if (!linked) continue;
    // Residents are made only when the place turns visible, so a second call adds none. Each
    // social group gives two, so three groups make six, and it is the opening place that must be a
    // town, not the revealed one.
    if (!linked->visible) {
      linked->visible = 1;
      if (town)
        for (Int g = 0; g < scenario.socialGroups.count(); ++g)
          for (Int n = 0; n < 2; ++n) {
            UID id;
            const String key = id.makeNew().toText();
            Resident &r = *scenario.residents.getOrCreate(key);
            r.key = key;
            r.generate(scenario.socialGroups.key(g), linked->key);
          }
    }
    Memc<RouteNode *> route;
    // Runs for places that were visible already too, so their roads are unhidden as well.
    map.findRoute(route, linked->mapPos, mapPos);
    for (RouteNode *node : route)
      if (node && node->kind == RouteNode::ROAD_END)
        if (MapPath *road = map.paths.find(node->owner)) road->hidden = 0;
  }
}

void Location::refreshTexts() {
  updateName();
  // The label is stored as finished text, so a change of language has to build it again from the
  // key.
  for (Merchandise &good : merchandise) good.name = resourceDisplayName(good.key) + u" (x10)";
}

void Location::highlightLinked() {
  for (const String &key : linkedLocations)
    if (Location *place = scenario.localMap.findLocation(key)) Pulse(*place, 20.0f);
}

Memc<Location *> Location::reachableLocations() {
  Memc<Location *> out;
  RouteGraph &graph = scenario.localMap.routes;
  // The closed marks live in the shared graph and stay set after a walk, so each walk clears them
  // first; two walks can't be interleaved.
  for (Int i = 0; i < graph.nodes.count(); ++i) graph.nodes[i].closed = 0;
  RouteNode *start = graph.findNode(String(u"l.") + key);
  if (!start) return out;
  // Keeps this place out of its own result when a road leads back to it.
  start->closed = 1;
  for (Int i = start->edges.count() - 1; i >= 0; --i) {
    RouteNode *next = start->edges[i]->other(start);
    if (!next || next->closed) continue;
    // A place joined directly is listed but not walked through, as in Reach. Otherwise the node is
    // a stretch of road, and the search goes on from its far ends with the full depth budget.
    if (next->kind == RouteNode::PLACE) {
      next->closed = 1;
      if (Location *place = scenario.localMap.findLocation(next->owner)) {
        out.add(place);
        Pulse(*place, 1.0f);
      }
    } else {
      next->closed = 1;
      for (Int k = next->edges.count() - 1; k >= 0; --k)
        if (RouteNode *on = next->edges[k]->other(next)) Reach(graph, *on, ReachDepth, out);
    }
  }
  return out;
}

Int compareMarketEntries(const MarketEntry &a, const MarketEntry &b) {
  if (a.total < b.total) return -1;
  if (a.total > b.total) return 1;
  return 0;
}
