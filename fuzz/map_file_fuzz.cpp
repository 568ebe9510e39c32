// Map files from arbitrary bytes through the editor's map load, over a world map that already
// holds places, roads, markers and zones: a load that fails leaves that map byte for byte as it
// was; one that succeeds gives a map whose file reads again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/content/scenario.h"
#include "game/editor/editor_map.h"
#include "game/world/local_map.h"

namespace {
const char Target[] = "map_file";

std::vector<Ko::Byte> Saved(const LocalMap &map) {
  Ko::File f;
  f.writeMem();
  map.save(f);
  std::vector<Ko::Byte> out(size_t(f.size()));
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Ko::Long(out.size()));
  return out;
}

// A map with something of every list, from the first `places` of a few places.
void Fill(LocalMap &map, int places) {
  map.del();
  map.name = u"Marsh";
  map.homeKey = u"p0";
  for (int i = 0; i < places; ++i) {
    Location &l = map.locations.New();
    l.key = Ko::String(u"p") + i;
    l.nameText = Ko::String(u"Place ") + i;
    l.mapPos = Ko::Vec2(Ko::Flt(i) * 0.3f, Ko::Flt(i % 2) * 0.4f);
  }
  for (int i = 0; i + 1 < places; ++i) {
    MapPath &road = *map.paths.getOrCreate(Ko::String(u"r") + i);
    road.name = Ko::String(u"r") + i;
    road.points.add(map.locations[i].mapPos);
    road.points.add(map.locations[i + 1].mapPos);
    road.resample();
  }
  map.markers.New().place(Ko::Vec2(0.5f, 0.5f), Ko::String(u"Mark"));
  Zone &zone = map.zones.New();
  zone.resource = u"fish";
  zone.position = Ko::Vec2(0.2f, 0.2f);
  map.relink();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Images.setLoadUser(
      [](Ko::Image &image, const Ko::String &name, void *) {
        return !(name.first() & 1) && image.create(1, 1, 1, Ko::R8G8B8A8, Ko::IMAGE_SOFT, 1);
      },
      nullptr);
  Ko::TextStyles.setLoadUser([](Ko::TextStyle &, const Ko::String &, void *) { return true; }, nullptr);
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Ko::Fuzz::Seeds seeds;
    LocalMap map;
    for (int places : {0, 1, 4}) {
      Fill(map, places);
      seeds.push_back(Saved(map));
    }
    map.del();
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Every fill gives its places new ids, so the bytes to keep are taken after it.
  Fill(scenario.localMap, 2);
  const std::vector<Ko::Byte> before = Saved(scenario.localMap);
  Ko::File f(data, Ko::Int(size));
  if (!loadMapFrom(f)) {
    Ko::Fuzz::CheckThat(Saved(scenario.localMap) == before, Target, "a failed load leaves the map as it was");
    return 0;
  }
  const std::vector<Ko::Byte> once = Saved(scenario.localMap);
  Ko::File again(once.data(), Ko::Int(once.size()));
  Ko::Fuzz::CheckThat(loadMapFrom(again), Target, "a loaded map's file reads again");
  return 0;
}
