#pragma once
// The sandbox's world map: an engine text data file (content/tables/world_map.txt) with the home
// place's key and four groups of named nodes,
//   places={millbrook={kind=village at=[0.55 0.3] name=Millbrook desc=`...` randomRecipe=1}}
//   roads={homeMillbrook={from=home to=millbrook via=[0.2 0.08 0.4 0.22] hidden=0}}
//   zones={millbrookLager={resource=lager at=[0.6 0.35] radius=0.35}}
//   markers={quellMarsh={text=`Quell Marsh` at=[-0.3 0.6]}}
// A place also takes links=[keys], tradeRoadLocked=0|1, randomFurniture=0|1 and hidden=0|1. A road
// runs from its first place through its "via" points to the second, so its ends lie on them and
// the route graph joins them. The content tool writes the map into the Sandbox scenario and the
// places' names and descriptions into the language file.
#include <string>
#include <utility>
#include <vector>

class LocalMap;

namespace Ko {
struct TextData;
}

namespace Ko::Tool {
struct WorldMapPlace {
  std::string key, kind, name, desc;
  float x = 0, y = 0;
  std::vector<std::string> links;
  bool randomRecipe = false, randomFurniture = false, hidden = false, tradeRoadLocked = true;
};
struct WorldMapRoad {
  std::string name, from, to;
  std::vector<float> via;  // x, y pairs
  bool hidden = false;
};
struct WorldMapZone {
  std::string name, resource;
  float x = 0, y = 0, radius = 1;
};
struct WorldMapMarker {
  std::string name, text;
  float x = 0, y = 0;
};
struct WorldMapRows {
  std::string home;
  std::vector<WorldMapPlace> places;
  std::vector<WorldMapRoad> roads;
  std::vector<WorldMapZone> zones;
  std::vector<WorldMapMarker> markers;
};

// False with "file: what: reason" for an unreadable file, an unknown group or field, a name given
// twice, a place of a kind the catalogue lacks, a zone of a resource it lacks, a road or link to
// a place not listed, a home not listed, a number that does not read, or a flag other than 0 or 1.
bool ReadWorldMap(const std::string &file, WorldMapRows &out, std::string &error);
bool ReadWorldMap(const TextData &data, const std::string &file, WorldMapRows &out, std::string &error);

// The map filled from the rows: places with their kind's icon, flags and label zooms and an id
// derived from their key, roads resampled, zones, markers and the home, then linked.
void BuildWorldMap(const WorldMapRows &rows, LocalMap &map);

// The language texts of the places: "location." + key and "location." + key + "Desc".
std::vector<std::pair<std::u16string, std::u16string>> WorldMapTexts(const WorldMapRows &rows);
}  // namespace Ko::Tool
