// The "Room" record from arbitrary bytes: the first byte picks the version (0 to 11), the rest is
// the record behind it. A record the room takes saves and loads back to the same room; one it
// refuses leaves no more cells, doors or services than the bytes could hold.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/material.h"
#include "engine/io/file.h"
#include "engine/physics/physics.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"

namespace {
void Check(bool condition, int line) { Ko::Fuzz::CheckAt(condition, "room_record", line); }

bool SameRoom(const Room &a, const Room &b) {
  if (a.id != b.id || a.access != b.access || a.typeId != b.typeId || a.fee != b.fee ||
      a.servicePrice != b.servicePrice || a.patrolPriority != b.patrolPriority || a.cells.count() != b.cells.count() ||
      a.doors.count() != b.doors.count() || a.services.count() != b.services.count() ||
      a.tasks.count() != b.tasks.count() || a.customName != b.customName)
    return false;
  for (Ko::Int i = 0; i < a.services.count(); ++i)
    if (a.services[i].index != b.services[i].index || a.services[i].enabled != b.services[i].enabled) return false;
  return true;
}

std::vector<std::uint8_t> Input(Ko::Int version, const std::vector<std::uint8_t> &record) {
  std::vector<std::uint8_t> out{std::uint8_t(version)};
  out.insert(out.end(), record.begin() + 4, record.end());
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // A stain's decal names its material by id: any id loads as an empty material here.
  Ko::Materials.setLoadUser([](Ko::Material &, const Ko::String &, void *) { return true; }, nullptr);
  // A loaded stain makes its trigger in the physics scene.
  Ko::Physics.create(u"Bin", 1, false);
  buildServiceCatalogue();
  buildRoomTypeCatalogue();
  // The service positions take their icons from the content.
  Ko::Fuzz::IconsAsSmallImages();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Room r;
    r.id = 3;
    r.cells.add(CellKey(0, 0, 0));
    r.cells.add(CellKey(2, 0, 0));
    r.doors.add(5);
    r.setType(5);
    tavernState.roomServices.clear();
    return Ko::Fuzz::Seeds{Input(10, Ko::Fuzz::Record([&](Ko::File &f) { r.save(f); }))};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const Ko::Int version = data[0] % 12;
  Ko::File in;
  in.writeMem();
  in.put(&version, 4);
  if (size > 1) in.put(data + 1, Ko::Long(size - 1));
  in.pos(0);
  Room room;
  const bool loaded = room.load(in);
  // Nothing read can hold more entries than the bytes given.
  Check(room.cells.count() * 12 <= Ko::Int(size), __LINE__);
  Check(room.doors.count() * 4 <= Ko::Int(size), __LINE__);
  Check(room.services.count() <= Ko::Int(size), __LINE__);
  if (loaded) {
    Check(version <= 10, __LINE__);
    Ko::File out;
    out.writeMem();
    Check(room.save(out), __LINE__);
    out.pos(0);
    Room again;
    Check(again.load(out), __LINE__);
    Check(SameRoom(again, room), __LINE__);
  }
  tavernState.roomServices.clear();
  return 0;
}
