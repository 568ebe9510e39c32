/*
 * Keeps the world map's data and its file record, and answers searches over it. Places, roads,
 * markers and zones are owned here, while home and the route graph are derived: operator= and the
 * loading of records with roads end in relink, which rebuilds both. load wraps read, which takes
 * the fields in stored order by version and stops at the first damaged list, so a failed load can
 * leave the map partly replaced. Places are loaded and assigned over the ones already there, as
 * other code holds pointers to them.
 */
#include "game/world/local_map.h"

#include "engine/io/file.h"
#include "engine/io/text_data.h"
#include "game/base/game_log.h"
#include "game/characters/resident.h"
#include "game/world/map/map_io.h"
#include "game/world/map/transport.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;

namespace {
const Char MapTag[] = u"LocalMap";
constexpr Int MapVersion = 6;
// A stored road of the road table: its key and its record.
constexpr ULong RoadEntryMinBytes = 1 + MapPathMinBytes;
// A stored path web: its key, version and end tag.
constexpr ULong PathWebEntryMinBytes = 1 + 4 + 8;

Bool Fail(const Char *what) {
  LogWarning(String(u"Loading failed at data: ") + what);
  return false;
}

// A counted list read over the elements it holds: the list is resized to the count first. A
// count that cannot be in the bytes left, a failing element or a short read empties the list.
template <typename List> Bool LoadList(File &f, List &list, ULong least) {
  Int n = 0;
  Bool ok = MapIo::GetCount(f, n, least);
  if (ok) {
    list.setNum(n);
    for (Int i = 0; i < n && ok; ++i) ok = list[i].load(f);
  }
  if (ok && f.ok) return true;
  list.clear();
  return false;
}

template <typename List> void SaveList(File &f, const List &list) {
  f.putUInt(UInt(list.count()));
  for (Int i = 0; i < list.count(); ++i)
    if (!list[i].save(f)) break;
}
}  // namespace

// home and routes are not copied, as they would point into src; relink works them out from this
// map's own places and roads.
LocalMap &LocalMap::operator=(const LocalMap &src) {
  if (this == &src) return *this;
  name = src.name;
  size = src.size;
  background = src.background;
  backgroundId = src.backgroundId;
  pathWebs = src.pathWebs;
  homeKey = src.homeKey;
  caravanTimer = src.caravanTimer;
  locations = src.locations;
  // Roads the source lacks go; the others are assigned where they lie.
  for (Int i = paths.count() - 1; i >= 0; --i)
    if (!src.paths.find(paths.key(i))) paths.removeAt(i);
  for (Int i = 0; i < src.paths.count(); ++i) *paths.getOrCreate(src.paths.key(i)) = src.paths[i];
  markers = src.markers;
  zones = src.zones;
  relink();
  return *this;
}

void LocalMap::clear() {
  name.clear();
  home = nullptr;
  locations.clear();
  paths.clear();
  markers.clear();
  zones.clear();
  transports.clear();  // their routes and places were this map's
}

void LocalMap::del() {
  home = nullptr;
  // What refers to the places and roads is dropped before them: first the transports, then the
  // route graph.
  transports.clear();
  routes.freeAll();
  locations.freeAll();
  paths.freeAll();
  markers.freeAll();
  zones.freeAll();
  pathWebs.freeAll();
  name.free();
  homeKey.free();
  background.clear();
  backgroundId = UID();
  size = Vec2(4, 4);
  caravanTimer = 0;
}

Bool LocalMap::exportTexts(const String &file) const {
  TextData data;
  for (Int i = locations.count() - 1; i >= 0; --i) {
    const Location &l = locations[i];
    if (!l.key.is()) continue;
    TextNode *node = data.findNode(l.key);
    if (!node) {
      node = &data.nodes.New();
      node->name = l.key;
    }
    node->nodes.add(TextNode(u"name", l.nameText));
    node->nodes.add(TextNode(u"desc", l.descText));
  }
  return data.save(file, ENCODING_UTF8);
}

// Writes what read expects for version 6, in the same order; a new field needs a higher MapVersion
// and a branch there. The caravan timer is not stored.
Bool LocalMap::save(File &f) const {
  Put(f, MapVersion);
  f.putStr(name);
  f.putStr(homeKey);
  SaveList(f, locations);
  // A plain four-byte count, unlike the putUInt of SaveList; read takes it with GetCount32.
  Put(f, paths.count());
  for (Int i = 0; i < paths.count(); ++i) {
    f.putStr(paths.key(i));
    paths[i].save(f);
  }
  SaveList(f, markers);
  SaveList(f, zones);
  f.put(backgroundId.b, 16);
  Put(f, size);
  f.putStr(MapTag);
  return true;
}

Bool LocalMap::load(File &f) {
  // read can drop places and then fail before its relink, so the count is compared here whatever
  // the outcome.
  const Int before = locations.count();
  Bool ok = read(f);
  // Removed places may have held the home: it is looked up again rather than left dangling.
  if (locations.count() < before) findHome();
  return ok;
}

Bool LocalMap::read(File &f) {
  Int v = Get<Int>(f);
  if (!f.ok || v < 0 || v > MapVersion) return Fail(MapTag);
  f.getStr(name);
  if (v <= 3) {
    // Up to version 3 eight bytes stand where the home key is now; they are skipped and homeKey
    // keeps its value.
    Byte skipped[8];
    f.get(skipped, 8);
  } else {
    f.getStr(homeKey);
  }
  if (!LoadList(f, locations, LocationMinBytes)) return Fail(MapTag);

  if (v <= 1) {
    // The old road list: read through and thrown away.
    Int n = 0;
    if (!MapIo::GetCount(f, n, MapPathMinBytes)) return Fail(MapTag);
    MapPath old;
    for (Int i = 0; i < n; ++i)
      if (!old.load(f)) return Fail(MapTag);
  } else {
    paths.clear();
    Int n = 0;
    if (!MapIo::GetCount32(f, n, RoadEntryMinBytes)) return Fail(MapTag);
    for (Int i = 0; i < n; ++i) {
      String key = f.getStr();
      // A key met twice lands on the same road, which the later record is loaded over.
      MapPath &road = *paths.getOrCreate(key);
      road.name = key;
      if (!road.load(f)) {
        paths.clear();
        return Fail(MapTag);
      }
    }
  }
  if (!LoadList(f, markers, MarkerMinBytes) || !LoadList(f, zones, ZoneMinBytes)) return Fail(MapTag);
  // Versions 1 to 4 hold residents here, which must be read to reach the rest.
  if (v >= 1 && v <= 4 && !readResidentList(f, v == 4)) return Fail(MapTag);
  if (v == 1 || v == 2) {
    pathWebs.clear();
    Int n = 0;
    if (!MapIo::GetCount32(f, n, PathWebEntryMinBytes)) return Fail(MapTag);
    for (Int i = 0; i < n; ++i) {
      String key = f.getStr();
      PathWeb &web = *pathWebs.getOrCreate(key);
      web.name = key;
      web.load(f);  // a damaged web is logged and kept
    }
  }
  // Older records leave the background and the size as they were.
  if (v == 6) {
    f.get(backgroundId.b, 16);
    if (f.ok) MapIo::SetImage(background, backgroundId);
    size = Get<Vec2>(f);
  }
  // Needs the places and roads complete, and comes before the tag test, so a wrong tag still
  // leaves the map linked.
  if (v >= 2) relink();
  if (!f.ok) return Fail(MapTag);
  if (!f.getStrEqual(MapTag)) return Fail(MapTag);
  return true;
}

void LocalMap::relink() {
  findHome();
  for (Int i = paths.count() - 1; i >= 0; --i) paths[i].updateLinks(paths);
  buildRouteGraph();
}

Location *LocalMap::findLocation(const String &key) const {
  for (Int i = locations.count() - 1; i >= 0; --i)
    if (Equal(locations[i].key, key)) return const_cast<Location *>(&locations[i]);
  return nullptr;
}

void LocalMap::listLocationKeys(Memc<String> &keys, Bool townsOnly, const String &nation) const {
  keys.clear();
  for (Int i = locations.count() - 1; i >= 0; --i) {
    const Location &l = locations[i];
    if (!l.visible || l.locked || (townsOnly && !l.town)) continue;
    if (nation.is() && !Equal(l.nation, nation)) continue;
    keys.add(l.key);
  }
}

Location *LocalMap::nearestLocation(const Vec2 &point, Flt maxDistance) {
  Location *best = nullptr;
  // Starts as the limit and shrinks with each find, so one comparison serves both: with a limit of
  // 5, places at 4 and then 2 leave the one at 2.
  Flt bestDist = maxDistance;
  for (Int i = locations.count() - 1; i >= 0; --i) {
    Flt d = Dist(locations[i].mapPos, point);
    if (d < bestDist) best = &locations[i], bestDist = d;
  }
  return best;
}

MapPath *LocalMap::nearestPath(const Vec2 &point, Flt maxDistance) {
  MapPath *best = nullptr;
  Flt bestDist = maxDistance;
  for (Int i = paths.count() - 1; i >= 0; --i) {
    Flt d = paths[i].distanceTo(point);
    if (d < bestDist) best = &paths[i], bestDist = d;
  }
  return best;
}

MapPath *LocalMap::splitPath(MapPath &road, Int index) {
  if (index <= 0 || index >= road.points.count()) return nullptr;
  UID fresh;
  fresh.makeNew();
  String key = fresh.toText();
  MapPath &split = *paths.getOrCreate(key);
  split.name = key;
  split.points.clear();
  // The point at the index goes to both roads, so they still meet there. With five points and
  // index 2, the new road gets points 4, 3, 2 and the old one keeps 0, 1, 2.
  for (Int i = road.points.count() - 1; i >= index; --i) split.points.add(road.points[i]);
  road.points.setNum(index + 1);
  road.resample();
  split.resample();
  return &split;
}

void LocalMap::giveBackground(const UID &id) {
  if (background) return;
  MapIo::SetImage(background, id);
  // An id whose image did not load is not kept.
  if (background) backgroundId = id;
}

void LocalMap::setSize(Flt value, Bool byHeight) {
  if (!background) return;
  Flt w = Flt(background->w()), h = Flt(background->h());
  if (w <= 0 || h <= 0) return;
  // An image of 2000 x 1000 with the value 4 gives (8, 4) by height and (4, 2) by width.
  if (byHeight) size = Vec2(value * w / h, value);
  else size = Vec2(value, value * h / w);
}
