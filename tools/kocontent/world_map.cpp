/*
 * Turns a text description of the world map into checked rows, and those rows into the game's
 * LocalMap and its texts. ReadWorldMap goes group by group through the nodes, stops at the first
 * fault with a message naming the row, and checks references between rows once all groups are in.
 * BuildWorldMap reports no errors and relies on those checks, so rows must pass ReadWorldMap
 * before they reach it. WorldMapTexts takes the same rows and lists the names and descriptions
 * under text keys.
 */
#include "tools/kocontent/world_map.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/io/text_data.h"
#include "game/content/tables/location_kind_table.h"
#include "game/content/tables/resource_table.h"
#include "game/world/local_map.h"
#include "tools/lib/manifest.h"
#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
namespace {
// The first row whose key matches exactly, or null. The pointer leads into the static table, so
// nobody frees it.
const LocationKindRow *KindRow(const std::string &key) {
  for (Int i = 0; i < LocationKindTableCount; ++i)
    if (Utf8(String(LocationKindTable[i].key)) == key) return &LocationKindTable[i];
  return nullptr;
}

bool KnownResource(const std::string &key) {
  for (Int i = 0; i < ResourceTableCount; ++i)
    if (key == ResourceTable[i].key) return true;
  return false;
}

// Accepts a text only when strtod consumes it to the end: "12.5" reads, "12x" and "12 " do not.
// Infinities, NaN and magnitudes above 1000 are refused as well, and out keeps its old value on
// failure. errno is cleared first because strtod sets it on a range error but does not reset it on
// success.
bool Number(const std::string &text, float &out) {
  if (text.empty()) return false;
  errno = 0;
  char *end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (errno || *end || !std::isfinite(v) || std::fabs(v) > 1000) return false;
  out = float(v);
  return true;
}

// One group's rows: a name, then its fields.
struct Reader {
  // Both are references to the caller's strings, so a Reader must not outlive them.
  const std::string &file;
  std::string &error;

  // Returns false whatever happens, so that a caller can set the message and leave in one
  // statement.
  bool fail(const std::string &where, const std::string &why) {
    error = file + ": " + where + ": " + why;
    return false;
  }
  bool flag(const std::string &where, const TextNode &f, bool &out) {
    const std::string v = Utf8(f.value);
    if (v != "0" && v != "1") return fail(where, "the flag " + Utf8(f.name) + " is \"" + v + "\", not 0 or 1");
    out = v == "1";
    return true;
  }
  bool number(const std::string &where, const TextNode &f, float &out) {
    if (!Number(Utf8(f.value), out)) return fail(where, "the number " + Utf8(f.name) + " does not read");
    return true;
  }
  // A list of numbers, in pairs when `pairs` is set, exactly two when `point` is.
  bool numbers(const std::string &where, const TextNode &f, std::vector<float> &out, bool point) {
    // Starting empty means that a field given twice replaces its first list instead of adding to
    // it.
    out.clear();
    for (const TextNode &item : f.nodes) {
      float v = 0;
      if (!Number(Utf8(item.value), v)) return fail(where, Utf8(f.name) + " holds \"" + Utf8(item.value) + "\"");
      out.push_back(v);
    }
    // A list that is no point may be empty, as zero is even; a road without points between its
    // ends passes this way.
    if (point ? out.size() != 2 : out.size() % 2 != 0)
      return fail(where, Utf8(f.name) + (point ? " is not two numbers" : " is not a list of x y pairs"));
    return true;
  }
  bool point(const std::string &where, const TextNode &f, float &x, float &y) {
    std::vector<float> v;
    if (!numbers(where, f, v, true)) return false;
    x = v[0], y = v[1];
    return true;
  }
};
}  // namespace

bool ReadWorldMap(const std::string &file, WorldMapRows &out, std::string &error) {
  // Cleared before loading, so that an unreadable file leaves no rows of an earlier map behind.
  out = WorldMapRows();
  TextData data;
  if (!data.load(FromUtf8(file))) {
    error = file + ": not readable as text data";
    return false;
  }
  return ReadWorldMap(data, file, out, error);
}

// On failure out may already hold the rows read so far, even the faulty one, so a caller has to go
// by the result and not by the rows.
bool ReadWorldMap(const TextData &data, const std::string &file, WorldMapRows &out, std::string &error) {
  out = WorldMapRows();
  Reader r{file, error};
  // One set of names for each group kind, in the order of index below. A road may bear a place's
  // name, but two places may not share one, even when the file has two "places" groups, since the
  // sets live across the whole loop.
  std::set<std::string> names[4];
  for (const TextNode &group : data.nodes) {
    const std::string g = Utf8(group.name);
    // Only stored here, because the places may come later in the file; a second home replaces the
    // first.
    if (g == "home") {
      out.home = Utf8(group.value);
      continue;
    }
    const int index = g == "places" ? 0 : g == "roads" ? 1 : g == "zones" ? 2 : g == "markers" ? 3 : -1;
    if (index < 0) return r.fail(g.empty() ? "a node without a name" : g, "no such group");
    for (const TextNode &row : group.nodes) {
      const std::string name = Utf8(row.name);
      const std::string where = g + "." + (name.empty() ? "?" : name);
      if (name.empty()) return r.fail(where, "a row without a name");
      if (!names[index].insert(name).second) return r.fail(where, "is listed twice");
      // Set by the "at" field of a place, zone or marker. A road has no such field and sets it
      // itself, as its position comes from the places at its ends.
      bool placed = false;
      if (index == 0) {
        WorldMapPlace p;
        p.key = name;
        for (const TextNode &f : row.nodes) {
          const std::string n = Utf8(f.name);
          if (n == "kind") p.kind = Utf8(f.value);
          else if (n == "name") p.name = Utf8(f.value);
          else if (n == "desc") p.desc = Utf8(f.value);
          else if (n == "at") {
            if (!r.point(where, f, p.x, p.y)) return false;
            placed = true;
          } else if (n == "links") {
            for (const TextNode &item : f.nodes) p.links.push_back(Utf8(item.value));
          } else if (n == "randomRecipe") {
            if (!r.flag(where, f, p.randomRecipe)) return false;
          } else if (n == "randomFurniture") {
            if (!r.flag(where, f, p.randomFurniture)) return false;
          } else if (n == "hidden") {
            if (!r.flag(where, f, p.hidden)) return false;
          } else if (n == "tradeRoadLocked") {
            if (!r.flag(where, f, p.tradeRoadLocked)) return false;
          } else {
            return r.fail(where, "no field \"" + n + "\"");
          }
        }
        // BuildWorldMap dereferences the result of this same lookup without a test, so an unknown
        // kind has to be stopped here.
        if (!KindRow(p.kind)) return r.fail(where, "no place kind \"" + p.kind + "\"");
        if (p.name.empty()) return r.fail(where, "no name");
        out.places.push_back(p);
      } else if (index == 1) {
        WorldMapRoad road;
        road.name = name;
        for (const TextNode &f : row.nodes) {
          const std::string n = Utf8(f.name);
          if (n == "from") road.from = Utf8(f.value);
          else if (n == "to") road.to = Utf8(f.value);
          else if (n == "via") {
            if (!r.numbers(where, f, road.via, false)) return false;
          } else if (n == "hidden") {
            if (!r.flag(where, f, road.hidden)) return false;
          } else {
            return r.fail(where, "no field \"" + n + "\"");
          }
        }
        out.roads.push_back(road);
        placed = true;
      } else if (index == 2) {
        WorldMapZone z;
        z.name = name;
        for (const TextNode &f : row.nodes) {
          const std::string n = Utf8(f.name);
          if (n == "resource") z.resource = Utf8(f.value);
          else if (n == "at") {
            if (!r.point(where, f, z.x, z.y)) return false;
            placed = true;
          } else if (n == "radius") {
            if (!r.number(where, f, z.radius)) return false;
          } else {
            return r.fail(where, "no field \"" + n + "\"");
          }
        }
        if (!KnownResource(z.resource)) return r.fail(where, "no resource \"" + z.resource + "\"");
        if (!(z.radius > 0)) return r.fail(where, "the radius is not above 0");
        out.zones.push_back(z);
      } else {
        WorldMapMarker m;
        m.name = name;
        for (const TextNode &f : row.nodes) {
          const std::string n = Utf8(f.name);
          if (n == "text") m.text = Utf8(f.value);
          else if (n == "at") {
            if (!r.point(where, f, m.x, m.y)) return false;
            placed = true;
          } else {
            return r.fail(where, "no field \"" + n + "\"");
          }
        }
        out.markers.push_back(m);
      }
      if (!placed) return r.fail(where, "no position");
    }
  }
  // From here on every place is known, so roads and links may name places listed after them.
  const std::set<std::string> &places = names[0];
  if (!places.count(out.home)) return r.fail("home", "\"" + out.home + "\" is no place of the map");
  for (const WorldMapRoad &road : out.roads)
    for (const std::string &end : {road.from, road.to})
      if (!places.count(end)) return r.fail("roads." + road.name, "\"" + end + "\" is no place of the map");
  // Each link is checked in its own direction only: the other place need not link back, but a
  // place may not link to itself.
  for (const WorldMapPlace &p : out.places)
    for (const std::string &link : p.links)
      if (!places.count(link) || link == p.key)
        return r.fail("places." + p.key, "the link \"" + link + "\" is no other place of the map");
  return true;
}

// Whatever the map held before is dropped. Each row's kind must be in the table, as ReadWorldMap
// ensures.
void BuildWorldMap(const WorldMapRows &rows, LocalMap &map) {
  map.clear();
  map.homeKey = FromUtf8(rows.home);
  for (const WorldMapPlace &p : rows.places) {
    const LocationKindRow &kind = *KindRow(p.kind);
    Location &l = map.locations.New();
    // The archive's bytes do not depend on the run: the id comes from the key.
    l.setId(DeriveAssetId("Location", p.key));
    l.key = FromUtf8(p.key);
    l.kind = kind.key;
    l.icon.set(kind.icon);
    l.town = kind.town;
    l.shop = kind.shop;
    l.iconScale = kind.iconScale;
    l.labelMinZoom = kind.labelMinZoom;
    l.mapPos = Vec2(p.x, p.y);
    l.nameText = FromUtf8(p.name);
    l.descText = FromUtf8(p.desc);
    l.visible = !p.hidden;
    l.showLabel = 1;
    l.randomRecipe = p.randomRecipe;
    l.randomFurniture = p.randomFurniture;
    l.tradeRoadLocked = p.tradeRoadLocked;
    for (const std::string &link : p.links) l.linkedLocations.New() = FromUtf8(link);
  }
  // The position of a place by its key. The zero vector at the end is reached only for a key that
  // is no place, which ReadWorldMap refuses for the ends of a road.
  auto at = [&](const std::string &key) {
    for (const WorldMapPlace &p : rows.places)
      if (p.key == key) return Vec2(p.x, p.y);
    return Vec2();
  };
  for (const WorldMapRoad &r : rows.roads) {
    // Road names are unique after reading, so each row gets a path of its own here.
    MapPath &road = *map.paths.getOrCreate(FromUtf8(r.name));
    road.name = FromUtf8(r.name);
    road.hidden = r.hidden;
    road.points.clear();
    road.points.New() = at(r.from);
    // Takes the numbers two at a time between the two ends: from, then via {1, 2, 3, 4} as (1, 2)
    // and (3, 4), then to. An empty via leaves just the ends. The resampling follows once the last
    // point is in.
    for (size_t i = 0; i + 1 < r.via.size(); i += 2) road.points.New() = Vec2(r.via[i], r.via[i + 1]);
    road.points.New() = at(r.to);
    road.resample();
  }
  for (const WorldMapZone &z : rows.zones) {
    Zone &zone = map.zones.New();
    zone.resource = FromUtf8(z.resource);
    zone.position = Vec2(z.x, z.y);
    zone.radius = z.radius;
  }
  for (const WorldMapMarker &m : rows.markers) {
    Marker &marker = map.markers.New();
    marker.place(Vec2(m.x, m.y), FromUtf8(m.text));
    marker.name = FromUtf8(m.name);
    // A label in the map's own lettering, shown at every zoom of the map screen; no picture.
    marker.showFrom = 0;
    marker.showTo = 100;
    marker.size = 0.12f;
    marker.imageId = UID();
    marker.picture.clear();
  }
  // Runs once, after the locations, paths, zones and markers have all been added.
  map.relink();
}

// A place "mill" gives "location.mill" for its name and "location.millDesc" for its description,
// in the order of the rows. An empty description gets no entry.
std::vector<std::pair<std::u16string, std::u16string>> WorldMapTexts(const WorldMapRows &rows) {
  std::vector<std::pair<std::u16string, std::u16string>> texts;
  auto wide = [](const std::string &s) { return Platform::FromUtf8(s.c_str()); };
  for (const WorldMapPlace &p : rows.places) {
    texts.emplace_back(u"location." + wide(p.key), wide(p.name));
    if (!p.desc.empty()) texts.emplace_back(u"location." + wide(p.key) + u"Desc", wide(p.desc));
  }
  return texts;
}
}  // namespace Ko::Tool
