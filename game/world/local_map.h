#pragma once
// The world map outside the tavern: its places, the roads between them with the route graph
// over both, markers, resource zones, the background and the home location. One map lives in
// the scenario record for the whole run; the rest of the game keeps plain pointers to its places,
// which keep their addresses while places are added, removed or assigned over.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "game/world/location.h"
#include "game/world/map/map_path.h"
#include "game/world/map/marker.h"
#include "game/world/map/route_graph.h"
#include "game/world/map/zone.h"

namespace Ko {
class File;
}

class LocalMap {
 public:
  LocalMap() = default;
  LocalMap(const LocalMap &) = delete;
  // Every field; places and roads are assigned one by one, so those the map keeps keep their
  // addresses. The map then re-links itself: its home in its own places, the road links and the
  // route graph.
  LocalMap &operator=(const LocalMap &src);

  // Empties the name, the places, roads, markers and zones and forgets the home; the size,
  // background, home key and path webs stay.
  void clear();
  // Everything back to its start value, the background released and the memory given back.
  void del();

  // The record in its newest version, then its end tag; true (write failures show in the
  // stream's ok flag).
  Ko::Bool save(Ko::File &f) const;
  // A record of any version; the versions with roads re-link the map at their end. False
  // (logged) for an unknown version, a damaged list, a short file or a wrong end tag; a load
  // that removed places finds the home again by its key.
  Ko::Bool load(Ko::File &f);

  // The home found again, then every road's links and the route graph rebuilt.
  void relink();
  void findHome() { home = findLocation(homeKey); }
  // The last place whose key equals the text, letter case ignored; null when none.
  Location *findLocation(const Ko::String &key) const;
  // The keys of the places that are visible and discovered (towns only, of one nation when the
  // text is not empty), from the last place to the first.
  void listLocationKeys(Ko::Memc<Ko::String> &keys, Ko::Bool townsOnly, const Ko::String &nation) const;
  // The place, or road by its nearest control point, nearest to the point and closer than the
  // distance; a road without points counts as distance -1. Of equal ones the later visited.
  Location *nearestLocation(const Ko::Vec2 &point, Ko::Flt maxDistance);
  MapPath *nearestPath(const Ko::Vec2 &point, Ko::Flt maxDistance);
  // The editor's split: a new road under a new key takes the points from the last down to the
  // one at the index, the old road keeps those up to it; both are resampled. Null, and nothing
  // changed, for the index 0 or any index not inside the road.
  MapPath *splitPath(MapPath &road, Ko::Int index);
  // Every place's source texts as a text-data file: a node by key (places sharing a key share
  // it) with "name" and "desc" values, from the last place to the first; keyless places are left
  // out. False when the file cannot be written.
  Ko::Bool exportTexts(const Ko::String &file = Ko::String(u"map.txt")) const;
  // The size from the background's proportions: the height (by height) or the width set to the
  // value. Nothing without a background.
  void setSize(Ko::Flt value, Ko::Bool byHeight);
  // The image of the id as the ground of a map that has none, its id kept with it so that a
  // saved map shows the same ground when loaded.
  void giveBackground(const Ko::UID &id);
  // Every place's daily refresh, from the last place to the first; also once when a game starts.
  void newDay();
  // Every place's random errands drawn again, from the last place to the first (a sandbox start).
  void randomizeLocations();

  void buildRouteGraph() { routes.build(paths, locations); }
  // The route between the graph's nodes nearest to the two points, the goal first.
  void findRoute(Ko::Memc<RouteNode *> &route, const Ko::Vec2 &start, const Ko::Vec2 &goal) {
    routes.findRoute(route, start, goal);
  }

  Ko::String name;
  Ko::Vec2 size{4, 4};  // map units
  Ko::CacheRef<Ko::Image> background;
  Ko::UID backgroundId;
  Ko::Map<Ko::String, PathWeb> pathWebs;  // kept from old maps, never written
  Ko::String homeKey;
  Location *home = nullptr;  // the location of homeKey; not owned
  Ko::Flt caravanTimer = 0;  // game hours until the next random caravan
  Ko::Memx<Location> locations{32};
  Ko::Map<Ko::String, MapPath> paths;  // by road name
  Ko::Memc<Marker> markers;
  Ko::Memc<Zone> zones;
  RouteGraph routes;

 private:
  Ko::Bool read(Ko::File &f);
};
