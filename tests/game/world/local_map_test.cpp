/*
 * Builds a small map, turns it into bytes, loads those bytes into another or an emptied map and
 * compares what comes back, then exercises searching, listing, splitting and copying on maps in
 * memory. Most loading tests go through fill, Saved and Load; records of older versions are
 * written by hand, field by field, so their order is the layout the loader must accept. The home
 * is a pointer into the map's own places, and many checks are about it staying valid. Residents
 * and resources live in the global scenario, which tests have to empty again.
 */
#include "game/world/local_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "support/file_bytes.h"
#include "world_test_support.h"

namespace {
using namespace WorldTest;
using Ko::Byte;
using Ko::Int;
using Ko::Vec2;
using Bytes = std::vector<Byte>;
using Keys = std::vector<std::string>;

class Maps : public World {
 protected:
  // The marker and zone test puts a resource into the global scenario; it is emptied here so that
  // no later test finds it.
  ~Maps() override { scenario.resources.clear(); }

  // Two places, the second the home; two roads; a marker and a zone; a background.
  void fill(LocalMap &map) {
    // The road ends lie 0.01 away from the places, not on them, so linking has to work by
    // nearness. The far end of "north" at (1, 1) meets no place.
    map.name = u"Vale";
    map.homeKey = u"inn";
    AddPlace(map, u"mill", Vec2(0, 0)).kind = u"farm";
    AddPlace(map, u"inn", Vec2(1, 0)).kind = u"tavern";
    AddRoad(map, u"west", {Vec2(0.01f, 0), Vec2(0.5f, 0.1f), Vec2(0.99f, 0)});
    AddRoad(map, u"north", {Vec2(1, 0.01f), Vec2(1, 1)});
    map.markers.New().place(Vec2(0.5f, 0.5f), u"Here");
    map.markers.last().name = u"m";
    map.zones.New().resource = u"salt";
    map.zones.last().radius = 0.5f;
    map.backgroundId = AssetIds::Image::icon_tavern;
    map.size = Vec2(8, 6);
    // Linking comes last because the road links and the route graph are built from the places and
    // roads as they stand; anything added later needs another relink.
    map.relink();
  }
  static Bytes Saved(const LocalMap &map) {
    Stream s;
    map.save(s.f);
    return Ko::Test::FileBytes(s.f);
  }
  static Ko::Bool Load(LocalMap &map, const Bytes &bytes) {
    Ko::File f(bytes.data(), Int(bytes.size()));
    return map.load(f);
  }
  // The home is none or one of the map's own places.
  static void ExpectHomeLive(const LocalMap &map) {
    // The index check is by address: a pointer to a place that was removed has no valid index. The
    // key comparison then shows that the pointer and homeKey were changed together.
    if (map.home) {
      EXPECT_GE(map.locations.validIndex(map.home), 0);
      EXPECT_TRUE(Equal(map.home->key, map.homeKey));
    }
  }
  static Keys NodeKeys(const LocalMap &map) {
    Keys keys;
    for (Int i = 0; i < map.routes.nodes.count(); ++i) keys.push_back(Text(map.routes.nodes.key(i)));
    return keys;
  }
};

TEST_F(Maps, ASavedMapClearedAndLoadedIsTheSameWithItsRoadsInTheirDirection) {
  LocalMap map;
  fill(map);
  const Bytes bytes = Saved(map);
  map.clear();
  // Wrong values are put in after the clear, so the checks below pass only if the load itself
  // brings back the key, the size and the background.
  map.homeKey = u"elsewhere";
  map.size = Vec2(1, 1);
  map.backgroundId = Ko::UID();
  ASSERT_TRUE(Load(map, bytes));
  EXPECT_EQ(Text(map.name), "Vale");
  EXPECT_EQ(Text(map.homeKey), "inn");
  ASSERT_EQ(map.locations.count(), 2);
  EXPECT_EQ(Text(map.locations[0].key), "mill");
  EXPECT_EQ(Text(map.locations[1].kind), "tavern");
  // The home is expected as the address of a place made by this load, found through the stored key
  // "inn".
  EXPECT_EQ(map.home, &map.locations[1]);
  ASSERT_EQ(map.paths.count(), 2);
  const MapPath &west = *map.paths.find(u"west");
  EXPECT_EQ(Text(west.name), "west");
  using P = std::vector<std::pair<float, float>>;
  EXPECT_EQ(Points(west.points), (P{{0.01f, 0}, {0.5f, 0.1f}, {0.99f, 0}}));
  EXPECT_GT(west.dots.count(), 0);
  ASSERT_EQ(map.markers.count(), 1);
  EXPECT_EQ(Text(map.markers[0].text), "Here");
  // The helper map never sets a marker picture, so this is the one a new marker starts with, kept
  // through the save.
  EXPECT_EQ(map.markers[0].imageId, AssetIds::Image::world_markerPicture);
  EXPECT_TRUE(map.markers[0].picture.is());
  ASSERT_EQ(map.zones.count(), 1);
  EXPECT_EQ(map.zones[0].radius, 0.5f);
  EXPECT_EQ(map.backgroundId, AssetIds::Image::icon_tavern);
  EXPECT_TRUE(map.background.is());
  EXPECT_EQ(map.size, Vec2(8, 6));
  // Re-linked: the roads' links and the route graph over the loaded places.
  EXPECT_EQ(Texts(map.paths.find(u"north")->endLinks), (Keys{"north"}));
  // Six nodes in key order: one "l." node for each of the two places, and an "p_s." start and
  // "p_e." end node for each of the two roads.
  EXPECT_EQ(NodeKeys(map), (Keys{"l.inn", "l.mill", "p_e.north", "p_e.west", "p_s.north", "p_s.west"}));
  // A second round gives the same points and the same bytes.
  EXPECT_TRUE(Saved(map) == bytes);
  LocalMap again;
  ASSERT_TRUE(Load(again, Saved(map)));
  EXPECT_EQ(Points(again.paths.find(u"west")->points), (P{{0.01f, 0}, {0.5f, 0.1f}, {0.99f, 0}}));
  EXPECT_EQ(log.text(), "");
}

TEST_F(Maps, VersionFiveKeepsTheSizeAndBackground) {
  LocalMap source;
  fill(source);
  Bytes bytes = Saved(source);
  // Version 5 ends with the zones: no background id and no size before the tag.
  const size_t tail = 16 + 8 + 9;
  // Cuts 33 bytes off the end: 16 for the background id, 8 for the two floats of the size and 9
  // for the tag, which is one length byte and the eight letters of "LocalMap". The tag is put back
  // afterwards, since the loader expects it right behind the zones.
  Bytes v5(bytes.begin(), bytes.end() - Int(tail));
  // The version is the first integer of the record, so changing its low byte is enough to make
  // this a version 5 record.
  v5[0] = 5;
  const Bytes tag(bytes.end() - 9, bytes.end());
  v5.insert(v5.end(), tag.begin(), tag.end());
  LocalMap map;
  // Size and background differ from those of the source map, so a value taken from the record by
  // mistake would show.
  map.size = Vec2(9, 9);
  map.background.set(AssetIds::Image::icon_gold);
  ASSERT_TRUE(Load(map, v5));
  EXPECT_EQ(map.size, Vec2(9, 9));
  EXPECT_EQ(map.background.id(), AssetIds::Image::icon_gold);
  EXPECT_EQ(map.locations.count(), 2);
  EXPECT_EQ(map.home, &map.locations[1]);
}

// These versions store roads in an older form that is read past, not adopted. The map is filled
// beforehand to show what such a load replaces (name, places, home) and what it leaves alone
// (roads, graph, home key).
TEST_F(Maps, VersionsZeroAndOneLeaveTheRoadsAndTheGraph) {
  for (Int v : {0, 1}) {
    SCOPED_TRACE(v);
    LocalMap map;
    fill(map);
    const Keys nodes = NodeKeys(map);
    Stream s;
    s.i32(v).str("Old");
    // Up to version 3, eight raw bytes stand where later versions hold the text of the home key.
    // They give no key, which is why homeKey is still "inn" below.
    s.f.put("12345678", 8);
    s.var(0);                                                         // places
    s.var(1).i32(0).f32(75).f32(1).f32(1).f32(9).u8(0).u8(0).u8(0).u8(255).i32(1).f32(4).f32(4);  // old roads
    s.var(0).var(0);                                                  // markers, zones
    if (v == 1) s.i32(0).i32(1).str("web").i32(1).var(1).str("x").str("PathWeb");  // residents, path webs
    s.str("LocalMap");
    ASSERT_TRUE(map.load(s.rewind()));
    EXPECT_EQ(Text(map.name), "Old");
    EXPECT_EQ(map.locations.count(), 0);
    EXPECT_EQ(map.home, nullptr);  // its place is gone
    EXPECT_EQ(map.paths.count(), 2);
    EXPECT_EQ(map.paths.find(u"west")->points.count(), 3);
    // The graph is not rebuilt by these versions: it still has "l.inn" and "l.mill" although the
    // list of places is now empty.
    EXPECT_EQ(NodeKeys(map), nodes);
    EXPECT_EQ(Text(map.homeKey), "inn");
    EXPECT_EQ(map.pathWebs.count(), v == 1 ? 1 : 0);
    if (v == 1) {
      // The record holds "web" just once, as the key in front of the web's own data, so the name
      // is filled from the key.
      EXPECT_EQ(Text(map.pathWebs.find(u"web")->name), "web");
      EXPECT_EQ(Texts(map.pathWebs.find(u"web")->texts), Keys{"x"});
    }
  }
}

TEST_F(Maps, UnknownVersionsFailAtOnceWhateverFollows) {
  for (Int v : {7, -1}) {
    LocalMap map;
    // The name comes right after the version, so finding it unchanged shows that the loader
    // stopped at the version.
    map.name = u"kept";
    Stream s;
    s.i32(v).str("LocalMap");
    EXPECT_FALSE(map.load(s.rewind()));
    EXPECT_EQ(Text(map.name), "kept");
  }
  EXPECT_EQ(log.count(MapFailed), 2);
}

TEST_F(Maps, OldResidentListsReachTheGameOnlyFromVersionFour) {
  // A version's record with a residents list of `count`, of which `written` records follow.
  auto record = [](Int v, Int count, Int written) {
    Stream s;
    s.i32(v).str("");
    if (v <= 3) s.f.put("12345678", 8);
    else s.str("");
    // No places, roads, markers or zones, then the number of residents. Places, markers and zones
    // are counted with var, roads and residents with a plain integer.
    s.var(0).i32(0).var(0).var(0).i32(count);
    for (Int i = 0; i < written; ++i) {
      s.f.putStr(Ko::String(u"r") + Ko::String(i));
      Resident r;
      r.name = u"Ana";
      r.save(s.f);
    }
    // Version 2 has a count of path webs after the residents, here zero; version 3 goes straight
    // to the tag.
    if (v == 2) s.i32(0);
    s.str("LocalMap");
    return Ko::Test::FileBytes(s.f);
  };
  scenario.residents.clear();
  LocalMap map;
  EXPECT_TRUE(Load(map, record(4, 0, 0)));
  // Two residents are announced and none follow. A single warning is logged, so the load gives up
  // at the first one that fails and does not try the second.
  EXPECT_FALSE(Load(map, record(4, 2, 0)));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Resident"), 1);
  EXPECT_EQ(scenario.residents.count(), 0);
  // Versions 2 and 3 read their list past and throw it away; version 4 hands it to the game.
  for (Int v : {2, 3}) {
    EXPECT_TRUE(Load(map, record(v, 2, 2))) << v;
    EXPECT_EQ(scenario.residents.count(), 0) << v;
  }
  EXPECT_TRUE(Load(map, record(4, 2, 2)));
  ASSERT_EQ(scenario.residents.count(), 2);
  EXPECT_EQ(Text(scenario.residents.find(Ko::String(u"r1"))->name), "Ana");
  scenario.residents.clear();
}

TEST_F(Maps, FindingPlacesTakesTheLastMatchLetterCaseIgnored) {
  LocalMap map;
  Location &first = AddPlace(map, u"Inn", Vec2(0, 0));
  Location &second = AddPlace(map, u"inn", Vec2(2, 0));
  // "Inn" and "inn" are two separate places to the list but equal to the search, and the one added
  // later wins.
  EXPECT_EQ(map.findLocation(u"INN"), &second);
  EXPECT_EQ(map.findLocation(u"mill"), nullptr);
  // Both places are 1 away from (1, 0). The search runs from the last place to the first and a
  // later candidate must be strictly nearer, so the tie goes to the second.
  EXPECT_EQ(map.nearestLocation(Vec2(1, 0), 2), &second);  // equal: the one visited first
  EXPECT_EQ(map.nearestLocation(Vec2(0.5f, 0), 0.6f), &first);
  // The limit itself is excluded: the first place is exactly 0.5 away, so it is found with 0.6 and
  // not with 0.5.
  EXPECT_EQ(map.nearestLocation(Vec2(0.5f, 0), 0.5f), nullptr);
  AddRoad(map, u"r", {Vec2(5, 5)});
  EXPECT_EQ(map.nearestPath(Vec2(4, 5), 2), map.paths.find(u"r"));
  EXPECT_EQ(map.nearestPath(Vec2(4, 5), 1), nullptr);
  AddRoad(map, u"empty", {});
  // A road without points matches even with a limit of 0.5, where "r" at distance 1 is out of
  // reach. Callers must be ready to get a road that has no points.
  EXPECT_EQ(map.nearestPath(Vec2(4, 5), 0.5f), map.paths.find(u"empty"));
}

TEST_F(Maps, ListingKeysKeepsToShownDiscoveredPlaces) {
  LocalMap map;
  AddPlace(map, u"a", Vec2()).nation = u"Sambria";
  AddPlace(map, u"b", Vec2()).town = 1;
  AddPlace(map, u"c", Vec2()).visible = 0;
  AddPlace(map, u"d", Vec2()).locked = 1;
  Location &e = AddPlace(map, u"e", Vec2());
  e.town = 1;
  e.nation = u"sambria";
  Ko::Memc<Ko::String> keys;
  map.listLocationKeys(keys, false, Ko::String());
  // The hidden "c" and the locked "d" are left out, and the keys come from the last place to the
  // first. The same list is passed to the calls below, which replace its content instead of adding
  // to it.
  EXPECT_EQ(Texts(keys), (Keys{"e", "b", "a"}));
  map.listLocationKeys(keys, true, Ko::String());
  EXPECT_EQ(Texts(keys), (Keys{"e", "b"}));
  // The nation is compared with letter case ignored, so "Sambria" and "sambria" both match; the
  // empty text used above means no filter.
  map.listLocationKeys(keys, false, u"SAMBRIA");
  EXPECT_EQ(Texts(keys), (Keys{"e", "a"}));
}

TEST_F(Maps, SplittingARoadInsideItGivesANewRoadRunningBack) {
  LocalMap map;
  MapPath &road = AddRoad(map, u"r", {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0)});
  road.density = 40;
  // Index 0 would leave the old road a single point, and 3 is past the last point. A refused split
  // returns null and leaves the road and the map as they were.
  EXPECT_EQ(map.splitPath(road, 0), nullptr);
  EXPECT_EQ(map.splitPath(road, 3), nullptr);
  EXPECT_EQ(map.paths.count(), 1);
  EXPECT_EQ(road.points.count(), 3);
  MapPath *split = map.splitPath(road, 1);
  ASSERT_NE(split, nullptr);
  using P = std::vector<std::pair<float, float>>;
  // The split point (1, 0) belongs to both halves, so they still meet. The new road starts at the
  // old far end and runs back to it.
  EXPECT_EQ(Points(road.points), (P{{0, 0}, {1, 0}}));
  EXPECT_EQ(Points(split->points), (P{{2, 0}, {1, 0}}));
  EXPECT_EQ(map.paths.count(), 2);
  // The new road is stored under its own name, a freshly made id written as text, so it can't
  // clash with a name given by hand.
  EXPECT_EQ(Text(map.paths.dataKey(split)), Text(split->name));
  EXPECT_EQ(split->name.length(), Ko::UIDTextLength);
  EXPECT_EQ(split->density, 75);  // a new road's defaults
  // Both lengths are measured again after the split: the road of length 2 becomes two of length 1.
  EXPECT_NEAR(road.length, 1, 1e-5f);
  EXPECT_NEAR(split->length, 1, 1e-5f);
}

TEST_F(Maps, MarkersAndZonesReadTheirVersions) {
  BaseResources &salt = *scenario.resources.getOrCreate(u"salt");
  salt.icon.set(AssetIds::Image::icon_gold);
  Stream v0;
  v0.i32(0).str("m").f32(1).f32(2).str("Old road").u8(1).u8(2).u8(3).u8(4).f32(2).f32(0.5f).f32(3).str("Marker");
  Marker old;
  ASSERT_TRUE(old.load(v0.rewind()));
  // Version 0 has no picture id, so the marker ends up with an empty id and no picture instead of
  // a new marker's default one.
  EXPECT_EQ(old.imageId, Ko::UID());
  EXPECT_FALSE(old.picture.is());
  EXPECT_EQ(Text(old.text), "Old road");
  EXPECT_EQ(old.position, Vec2(1, 2));
  EXPECT_EQ(old.showTo, 3);
  EXPECT_EQ(old.frame.id(), AssetIds::Image::world_markerFrame);
  // The phase is not in the record; whatever value the marker gets must lie between 0 and 1.
  EXPECT_GE(old.phase, 0);
  EXPECT_LE(old.phase, 1);

  Stream zones;
  Zone known, unknown;
  known.resource = u"SALT";
  unknown.resource = u"amber";
  unknown.icon.set(AssetIds::Image::icon_star0);
  known.save(zones.f);
  unknown.save(zones.f);
  Zone a, b;
  ASSERT_TRUE(a.load(zones.rewind()));
  // The second zone is read from where the first one stopped, so this also checks that a zone
  // reads exactly the bytes it wrote.
  ASSERT_TRUE(b.load(zones.f));
  // A zone's icon is not stored but looked up through its resource, letter case ignored: "SALT"
  // finds "salt". No resource is called "amber", so the star icon set before saving is gone after
  // the load.
  EXPECT_EQ(a.icon.get(), salt.icon.get());
  EXPECT_FALSE(b.icon.is());
  EXPECT_EQ(b.color.g, 155);

  Stream wrong;
  wrong.i32(3).str("Zones");
  EXPECT_FALSE(a.load(wrong.rewind()));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Zone"), 1);
}

// Damage anywhere fails the load with a warning and never leaves the home pointing at a place
// that is gone.
TEST_F(Maps, AMapCutAnywhereFailsLoggedWithItsHomeLive) {
  LocalMap source;
  fill(source);
  const Bytes bytes = Saved(source);
  Int cuts = 0;
  for (size_t n = 0; n < bytes.size(); ++n) {
    LocalMap map;
    fill(map);
    // The home is moved to a third place that the record does not have. Once the load replaces the
    // places, "spare" is gone, and a home left unchanged would point to freed or reused memory.
    AddPlace(map, u"spare", Vec2(3, 3));
    map.homeKey = u"spare";
    map.findHome();
    Bytes cut(bytes.begin(), bytes.begin() + Int(n));
    EXPECT_FALSE(Load(map, cut)) << n;
    ExpectHomeLive(map);
    ++cuts;
  }
  // One map warning for each cut length, however deep in the record the load failed.
  EXPECT_EQ(log.count(MapFailed), cuts);
}

TEST_F(Maps, CountsPastTheBytesLeftFailWithoutMakingTheElements) {
  auto head = [](Stream &s) {
    s.i32(6).str("").str("");
  };
  std::vector<Bytes> records;
  {
    Stream s;  // places
    head(s);
    s.var(0x80000000u);
    records.push_back(Ko::Test::FileBytes(s.f));
  }
  // The road count is a signed integer, so both a negative count and the largest positive one have
  // to be refused.
  for (Int roads : {Int(0x80000000u), 0x7FFFFFFF}) {
    Stream s;
    head(s);
    s.var(0).i32(roads);
    records.push_back(Ko::Test::FileBytes(s.f));
  }
  {
    Stream s;  // markers, then zones
    head(s);
    s.var(0).i32(0).var(0x80000000u);
    records.push_back(Ko::Test::FileBytes(s.f));
    Stream z;
    head(z);
    z.var(0).i32(0).var(0).var(0x7FFFFFFFu);
    records.push_back(Ko::Test::FileBytes(z.f));
  }
  {
    Stream s;  // a road's points
    head(s);
    // One road announcing 0x40000000 points. At 8 bytes a point that is 0x200000000 bytes, which
    // wraps to 0 in 32 bits, so a size check done in 32 bits would let it through.
    s.var(0).i32(1).str("r").i32(2).f32(1).f32(1).f32(1).f32(1).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).i32(0x40000000);
    records.push_back(Ko::Test::FileBytes(s.f));
  }
  for (const Bytes &r : records) {
    LocalMap map;
    // Counted before the load and compared after del, so a block that a failed load leaves
    // allocated makes the test fail.
    const Int blocks = Ko::MemBlocks();
    EXPECT_FALSE(Load(map, r));
    EXPECT_EQ(map.locations.count() + map.paths.count() + map.markers.count() + map.zones.count(), 0);
    map.del();
    EXPECT_EQ(Ko::MemBlocks(), blocks);
  }
  EXPECT_EQ(log.count(MapFailed), Int(records.size()));
}

// The scenario's copy carries the map: the editor's snapshot before a test run and the way back.
TEST_F(Maps, AScenarioCopyHoldsTheMapAndRestoresItWhereItLies) {
  Scenario original;
  fill(original.localMap);
  Scenario copy;
  copy = original;
  LocalMap &m = copy.localMap;
  ASSERT_EQ(m.locations.count(), 2);
  EXPECT_EQ(m.paths.count(), 2);
  // The home must point into the copy's own places; a pointer copied as it is would still lead
  // into the original.
  EXPECT_EQ(m.home, &m.locations[1]);
  EXPECT_EQ(m.locations[1].id(), original.localMap.locations[1].id());
  EXPECT_EQ(Text(m.locations[0].name()), Text(original.localMap.locations[0].name()));
  EXPECT_EQ(m.paths.find(u"west")->id(), original.localMap.paths.find(u"west")->id());
  EXPECT_EQ(NodeKeys(m), NodeKeys(original.localMap));
  Ko::Memc<RouteNode *> route;
  m.findRoute(route, Vec2(0, 0), Vec2(1, 0));
  // The four nodes are the two places and the two ends of "west". The route is listed from its
  // goal: the first node is "l.inn", at the point (1, 0) asked for as the end.
  ASSERT_EQ(route.count(), 4);
  EXPECT_EQ(route[0], m.routes.findNode(u"l.inn"));  // the copy's own graph

  // The editor changes the copy; assigning the snapshot back puts it as it was, in place.
  Scenario snapshot;
  snapshot = copy;
  // These addresses are taken before the edits and compared after the assignment: elements that
  // exist on both sides are overwritten where they lie, so pointers held to them stay usable.
  Location *mill = &m.locations[0], *inn = &m.locations[1];
  MapPath *west = m.paths.find(u"west");
  mill->key = u"renamed";
  AddPlace(m, u"new", Vec2(5, 5));
  west->points[0] = Vec2(4, 4);
  m.paths.removeKey(u"north");
  AddRoad(m, u"added", {Vec2(2, 2), Vec2(3, 3)});
  m.relink();
  copy = snapshot;
  ASSERT_EQ(m.locations.count(), 2);
  EXPECT_EQ(&m.locations[0], mill);
  EXPECT_EQ(&m.locations[1], inn);
  EXPECT_EQ(Text(mill->key), "mill");
  EXPECT_EQ(m.home, inn);
  EXPECT_EQ(m.paths.find(u"west"), west);
  EXPECT_EQ(west->points[0], Vec2(0.01f, 0));
  EXPECT_NE(m.paths.find(u"north"), nullptr);
  EXPECT_EQ(m.paths.find(u"added"), nullptr);
  EXPECT_EQ(NodeKeys(m), NodeKeys(original.localMap));
  EXPECT_EQ(Saved(m), Saved(original.localMap));
}
}  // namespace
