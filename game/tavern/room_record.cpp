// The "Room" record: versions 0 to 10, written as 10.
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "game/base/part_assets.h"
#include "game/objects/stain.h"
#include "game/base/game_log.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
constexpr Int RoomVersion = 10;
constexpr const Char *RoomTag = u"Room";

Bool Failed() {
  LogWarning(String(u"Loading failed at data: ") + RoomTag);
  return false;
}

// A count the bytes left can hold, each entry at least the size given.
Bool CountFits(File &f, Long count, Long entry_size) { return f.ok && count >= 0 && count * entry_size <= f.left(); }

// Doors and cells are written last first; the reader puts them back in their order, so the save
// of a load holds the same bytes.
template <typename T> void PutReversed(File &f, const Memc<T> &list) {
  Int n = list.count();
  f.put(&n, 4);
  for (Int i = n - 1; i >= 0; --i) f.put(&list[i], sizeof(T));
}

template <typename T> Bool GetList(File &f, Memc<T> &list) {
  Int n = -1;
  f.get(&n, 4);
  if (!CountFits(f, n, sizeof(T))) return false;
  for (Int i = 0; i < n; ++i) f.get(&list.New(), sizeof(T));
  list.reverse();
  return f.ok;
}
}  // namespace

Bool Room::save(File &f) const {
  Int version = RoomVersion;
  f.put(&version, 4);
  f.putStr(name);
  f.put(&customName, 1);
  f.put(&id, 4);
  f.putStr(IconName(icon));
  f.put(&access, 4);
  f.put(&typeId, 4);
  f.put(&servicePrice, 4);
  f.putUInt(UInt(services.count()));
  for (const RoomService &s : services) s.save(f);
  f.putUInt(UInt(tasks.count()));
  for (const TaskRef &t : tasks) f.put(&t.id, 16);
  f.put(&patrolPriority, 4);
  PutReversed(f, doors);
  PutReversed(f, cells);
  // Only stains that are still there are counted, so the count matches what follows.
  Memc<Stain *> kept;
  for (const RoomStain &s : stains)
    if (Stain *stain = dynamic_cast<Stain *>(s.stain.get())) kept.add(stain);
  f.putUInt(UInt(kept.count()));
  for (Stain *stain : kept)
    if (!stain->save(f)) break;
  f.put(&dirt, 4);
  f.put(&safety, 4);
  f.put(&fee, 4);
  f.put(&serviceBusy, 1);
  f.putStr(RoomTag);
  return f.ok;
}

Bool Room::loadServices(File &f) {
  UInt n = 0;
  f.getUInt(n);
  services.clear();
  if (!CountFits(f, Long(n), 9)) return f.ok = false;
  for (UInt i = 0; i < n; ++i)
    if (!services.New().load(f)) {
      services.clear();
      return false;
    }
  return true;
}

Bool Room::loadStains(File &f) {
  UInt n = 0;
  f.getUInt(n);
  stains.clear();
  ownedStains.clear();
  if (!CountFits(f, Long(n), 1)) return f.ok = false;
  for (UInt i = 0; i < n; ++i) {
    auto stain = std::make_shared<Stain>();
    if (!stain->load(f) || !f.ok) {
      stains.clear();
      ownedStains.clear();
      return false;
    }
    ownedStains.push_back(stain);
    stains.New().stain.set(stain.get());
  }
  return true;
}

Bool Room::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  // A version this reader does not know fails, even when an end tag follows.
  if (!f.ok || version < 0 || version > RoomVersion) return Failed();
  {
    f.getStr(name);
    if (version >= 9) f.get(&customName, 1);
    f.get(&id, 4);
    String iconName = f.getStr();
    Int storedAccess = 0, type = 0;
    f.get(&storedAccess, 4);
    f.get(&type, 4);
    if (!f.ok) return Failed();
    setType(type);
    access = storedAccess;
    IconByName(icon, iconName);
    if (version >= 6) f.get(&servicePrice, 4);
    // A damaged list is dropped and the room still loads; a count past the file fails it.
    if (!loadServices(f) && !f.ok) return Failed();
    // The positions follow the loaded switches, priced at the loaded price.
    for (Int kind : {ServiceSleep, ServiceBath}) {
      tavernState.removeRoomService(*this, kind);
      for (const RoomService &s : services)
        if (s.index == kind && s.enabled) {
          tavernState.addRoomService(*this, kind);
          break;
        }
    }
    if (version >= 2) {
      UInt n = 0;
      f.getUInt(n);
      tasks.clear();
      if (!CountFits(f, Long(n), 16)) return Failed();
      for (UInt i = 0; i < n; ++i) f.get(&tasks.New().id, 16);
    }
    if (version >= 3) f.get(&patrolPriority, 4);
    doors.clear();
    cells.clear();
    if (!GetList(f, doors) || !GetList(f, cells)) return Failed();
    updateBounds();
    if (version >= 4 && !loadStains(f) && !f.ok) return Failed();
    if (version >= 5) f.get(&dirt, 4);
    if (version >= 10) f.get(&safety, 4);
    if (version >= 7) f.get(&fee, 4);
    if (version >= 8) {
      f.get(&serviceBusy, 1);
      // No hostess's service runs in a room that was just loaded.
      if (version >= 9) serviceBusy = 0;
    }
  }
  if (!f.ok || !f.getStrEqual(RoomTag)) return Failed();
  return true;
}
