#include "game/objects/game_object.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
// Each main store of an object standing in the room, from the last object to the first.
template <typename F> void EachMainStore(Int room, F visit) {
  for (Int i = GameObjects.count() - 1; i >= 0; --i) {
    GameObject &o = GameObjects[i];
    if (o.room != room) continue;
    if (Storage *s = o.storages.find(STORAGE_STOCK)) visit(*s);
  }
}
}  // namespace

Flt Room::resourceAmount(const String &resource) const {
  Int n = 0;
  EachMainStore(id, [&](Storage &s) { n += s.amountOf(resource); });
  return Flt(n);
}

Flt Room::resourceGroupAmount(const String &group) const {
  Int n = 0;
  EachMainStore(id, [&](Storage &s) { n += s.amountOfGroup(group); });
  return Flt(n);
}

void Room::removeResources(const String &group) const {
  EachMainStore(id, [&](Storage &s) { s.removeGroup(group); });
}
