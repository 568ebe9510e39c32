#pragma once
// Helpers of the world-map tests: the placeholder assets with the marker's text style, the log
// sent to a file, stored records built by hand and read back, and the map's hooks emptied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../content/content_test_support.h"
#include "../script/script_test_support.h"
#include "content/asset_ids.h"
#include "engine/gui/text_style.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/objects/object_hooks.h"
#include "game/world/local_map.h"
#include "game/world/map/map_hooks.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace WorldTest {
using ContentTest::Stream;

using Ko::Test::Text;

inline std::vector<std::string> Texts(const Ko::Memc<Ko::String> &list) {
  std::vector<std::string> out;
  for (const Ko::String &s : list) out.push_back(Text(s));
  return out;
}

// The points of a list, as pairs.
inline std::vector<std::pair<float, float>> Points(const Ko::Memc<Ko::Vec2> &list) {
  std::vector<std::pair<float, float>> out;
  for (const Ko::Vec2 &p : list) out.emplace_back(p.x, p.y);
  return out;
}

// A road of the map under its name, with these control points, resampled.
inline MapPath &AddRoad(LocalMap &map, const Ko::Char *name, std::initializer_list<Ko::Vec2> points) {
  MapPath &road = *map.paths.mapGetOrAdd(Ko::String(name));
  road.points.clear();
  for (const Ko::Vec2 &p : points) road.points.add(p);
  road.resample();
  return road;
}

inline Location &AddPlace(LocalMap &map, const Ko::Char *key, const Ko::Vec2 &at) {
  Location &place = map.locations.New();
  place.key = key;
  place.mapPos = at;
  return place;
}

// The text style cache answers the manifest's text style ids with the default style while the
// fixture lives; the other caches answer as the placeholder assets do.
class World : public ::testing::Test {
 protected:
  World() {
    Ko::TextStyles.setLoadUser(
        [](Ko::TextStyle &, const Ko::String &name, void *) {
          return Ko::Test::PlaceholderAssets::Find("TextStyle", name) != nullptr;
        },
        nullptr);
  }
  ~World() override {
    mapHooks = MapHooks();
    langTexts.map.clear();
    Ko::TextStyles.lock();
    Ko::TextStyles.freeAll();
    Ko::TextStyles.unlock();
    Ko::TextStyles.setLoadUser([](Ko::TextStyle &s, const Ko::String &name, void *) { return s.load(name); }, nullptr);
  }

  Ko::Test::PlaceholderAssets assets;
  ScriptTest::LogCapture log;
};

inline const std::string LocationFailed = "WARRINING: Loading failed at data: Location";
inline const std::string MapFailed = "WARRINING: Loading failed at data: LocalMap";
}  // namespace WorldTest
