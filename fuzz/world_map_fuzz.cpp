// Stored world maps of every version, places, roads, path webs, markers, zones, goods and traders
// from arbitrary bytes: read, used, written and read again. A record read once reads again from
// what it writes; places, markers and zones write the same bytes the second time, roads after
// two rounds (each round reverses their points). The first byte chooses the record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/base/route_length.h"
#include "game/world/local_map.h"

namespace {
const char Target[] = "world_map";

std::vector<Ko::Byte> Bytes(const Ko::File &file) {
  Ko::File &f = const_cast<Ko::File &>(file);
  std::vector<Ko::Byte> out(size_t(f.size()));
  Ko::Long at = f.pos();
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Ko::Long(out.size()));
  f.pos(at);
  return out;
}

template <typename T> std::vector<Ko::Byte> Saved(const T &record) {
  Ko::File f;
  f.writeMem();
  record.save(f);
  return Bytes(f);
}

template <typename T> Ko::Bool Load(T &record, const std::vector<Ko::Byte> &bytes) {
  Ko::File f(bytes.data(), Ko::Int(bytes.size()));
  return record.load(f);
}

// A record that read writes what reads again, into the same bytes when `same`.
template <typename T> void Again(const T &record, Ko::Bool same) {
  const std::vector<Ko::Byte> first = Saved(record);
  T back;
  Ko::Fuzz::CheckThat(Load(back, first), Target, "a written record reads again");
  if (same) Ko::Fuzz::CheckThat(Saved(back) == first, Target, "the second record has the first one's bytes");
}

void UseMap(LocalMap &map, const uint8_t *data, size_t size) {
  Ko::Memc<RouteNode *> route;
  for (size_t i = 0; i + 1 < size && i < 8; i += 2) {
    Ko::Vec2 a(Ko::Flt(data[i] % 16) * 0.25f, Ko::Flt(data[i] / 16) * 0.25f);
    Ko::Vec2 b(Ko::Flt(data[i + 1] % 16) * 0.25f, Ko::Flt(data[i + 1] / 16) * 0.25f);
    map.findRoute(route, a, b);
    routeLength(route);
    map.nearestLocation(a, 0.5f);
    map.nearestPath(b, 0.5f);
  }
  if (map.paths.count()) map.splitPath(map.paths[0], size > 2 ? data[2] % 4 : 1);
  map.relink();
  LocalMap copy;
  copy = map;
  Ko::Fuzz::CheckThat(copy.locations.count() == map.locations.count() && copy.paths.count() == map.paths.count(),
                      Target, "a copy holds every place and road");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // Every other image id is there: found ones are kept, missing ones are logged and left out.
  Ko::Images.setLoadUser(
      [](Ko::Image &image, const Ko::String &name, void *) {
        return !(name.first() & 1) && image.create(1, 1, 1, Ko::R8G8B8A8, Ko::IMAGE_SOFT, 1);
      },
      nullptr);
  Ko::TextStyles.setLoadUser([](Ko::TextStyle &, const Ko::String &, void *) { return true; }, nullptr);
  // A map of two places and the road between them, each of its records alone, a marker, a zone,
  // goods and a trader as the game writes them, behind their choice byte.
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    LocalMap map;
    Location &inn = map.locations.New();
    inn.key = u"inn";
    inn.mapPos = Ko::Vec2(0.25f, 0.5f);
    Location &town = map.locations.New();
    town.key = u"town";
    town.mapPos = Ko::Vec2(1.5f, 2);
    town.shop = 1;
    MapPath &road = *map.paths.mapGetOrAdd(Ko::String(u"north road"));
    for (const Ko::Vec2 &p : {Ko::Vec2(0.25f, 0.5f), Ko::Vec2(1, 1.25f), Ko::Vec2(1.5f, 2)}) road.points.add(p);
    road.resample();
    map.relink();
    Marker marker;
    marker.place(Ko::Vec2(1, 1), Ko::String(u"camp"));
    Zone zone;
    Ko::Memc<Merchandise> goods;
    goods.New().name = u"fish";
    Ko::Memc<Merchant> traders;
    Merchant &trader = traders.New();
    trader.spareValue = 250;
    Merchant::Entry &entry = trader.entries.New();
    entry.text = u"salt";
    entry.value = 12;
    auto records = [](const auto &list) {
      Ko::File f;
      f.writeMem();
      SaveRecords(f, list);
      return Ko::Fuzz::Written(f);
    };
    Ko::Fuzz::Seeds seeds{Prefixed(0, Saved(map)),    Prefixed(1, Saved(inn)),     Prefixed(1, Saved(town)),
                          Prefixed(2, Saved(road)),   Prefixed(4, Saved(marker)),  Prefixed(5, Saved(zone)),
                          Prefixed(6, records(goods)), Prefixed(7, records(traders))};
    map.del();
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  const std::vector<Ko::Byte> body(data + 1, data + size);
  switch (data[0] % 8) {
    case 0: {
      LocalMap map;
      if (Load(map, body)) {
        UseMap(map, data, size);
        LocalMap back;
        Ko::Fuzz::CheckThat(Load(back, Saved(map)), Target, "a written map reads again");
      }
      map.del();
      break;
    }
    case 1: {
      Location place;
      if (Load(place, body)) {
        place.addInfluence(Ko::Flt(data[0]));
        place.isAdventureSite();
        Again(place, true);
      }
      break;
    }
    case 2: {
      MapPath road;
      if (Load(road, body)) {
        MapPath once;
        Ko::Fuzz::CheckThat(Load(once, Saved(road)), Target, "a written road reads again");
        MapPath twice;
        Ko::Fuzz::CheckThat(Load(twice, Saved(once)), Target, "a road written twice reads again");
        Ko::Fuzz::CheckThat(Saved(twice) == Saved(road), Target, "two rounds give the road's own bytes");
        road.screenPos();
        road.nearestPointIndex(Ko::Vec2(1, 1));
      }
      break;
    }
    case 3: {
      PathWeb web;
      Ko::File f(body.data(), Ko::Int(body.size()));
      web.load(f);
      break;
    }
    case 4: {
      Marker marker;
      if (Load(marker, body)) Again(marker, true);
      break;
    }
    case 5: {
      Zone zone;
      if (Load(zone, body)) Again(zone, true);
      break;
    }
    case 6: {
      Ko::Memc<Merchandise> goods;
      Ko::File f(body.data(), Ko::Int(body.size()));
      if (LoadRecords(f, goods, MerchandiseMinBytes)) {
        Ko::File out;
        out.writeMem();
        SaveRecords(out, goods);
        out.pos(0);
        Ko::Memc<Merchandise> back;
        Ko::Fuzz::CheckThat(LoadRecords(out, back, MerchandiseMinBytes), Target, "written goods read again");
      }
      break;
    }
    default: {
      Ko::Memc<Merchant> traders;
      Ko::File f(body.data(), Ko::Int(body.size()));
      if (LoadRecords(f, traders, MerchantMinBytes)) {
        Ko::File out;
        out.writeMem();
        SaveRecords(out, traders);
        out.pos(0);
        Ko::Memc<Merchant> back;
        Ko::Fuzz::CheckThat(LoadRecords(out, back, MerchantMinBytes), Target, "written traders read again");
      }
      break;
    }
  }
  return 0;
}
