// Script functions over furniture, rooms, crops, upgrades and the walls.
#include <lua.hpp>

#include "engine/math/random.h"
#include "engine/world/object.h"
#include "game/content/scenario.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/path_manager.h"
#include "game/base/text_keys.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/overlap.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/tavern/room.h"
#include "game/tavern/room_types.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade.h"
#include "content/asset_ids.h"

using namespace Ko;

namespace {
// Gives scripts control over the tavern's fittings: the furniture catalogue and placed objects,
// rooms, crops, upgrades, walls, fire and lights. Catalogue functions change definitions in
// scenario.furniture, found by key through EachDefinitionOf, whereas placed pieces live in
// GameObjects and are reached through their room, group or position. Loops written here announce
// their length to ScriptVisits before they start. Changes to what is placed have to be followed by
// marking the paths dirty, as creation does.
Memc<ObjectBase> &Definitions() { return scenario.furniture; }

// Calls f for every definition with the key, not just the first, so duplicates are all changed. It
// runs from the last index to the first, which matters to callers that keep a single result.
template <typename F> void EachDefinitionOf(const String &key, F f) {
  Memc<ObjectBase> &all = Definitions();
  ScriptVisits(all.count());
  for (Int i = all.count() - 1; i >= 0; --i)
    if (Equal(all[i].key, key, true)) f(all[i]);
}

// One definition picked at random among the locked ones that pass the test, never a plot.
template <typename F> int RandomLocked(lua_State *L, F pass) {
  // Holds pointers into the catalogue, so the test passed in must not add or remove definitions.
  Memc<ObjectBase *> found;
  Memc<ObjectBase> &all = Definitions();
  ScriptVisits(all.count());
  for (Int i = 0; i < all.count(); ++i)
    if (all[i].locked && !all[i].hasGroup(String(u"plot")) && pass(all[i])) found.add(&all[i]);
  // This has to come before the draw, which needs at least one candidate. With three found, the
  // index is 0, 1 or 2.
  if (!found.count()) return ScriptReturnText(L, String());
  return ScriptReturnText(L, found[Random(UInt(found.count()))]->key);
}

// Null stands for both a missing argument and an unknown id, so callers need just one test.
Room *RoomArg(lua_State *L) { return ScriptArgCount(L) >= 1 ? Rooms.find(ScriptArgInt(L, 1)) : nullptr; }

// The crop's place in the unlocked list, -1 when absent.
Int CropIndex(const String &key) {
  Memc<String> &crops = tavernState.unlockedCrops;
  ScriptVisits(crops.count());
  for (Int i = 0; i < crops.count(); ++i)
    if (Equal(crops[i], key, true)) return i;
  return -1;
}
}  // namespace

// Furniture

int Lua_FurnitureCreate(lua_State *L) {
  // A key and three coordinates are required; there is no default position.
  if (ScriptArgCount(L) < 4) return 0;
  const Vec at(ScriptArgFloat(L, 2), ScriptArgFloat(L, 3), ScriptArgFloat(L, 4));
  Bool created = false;
  EachDefinitionOf(ScriptArgText(L, 1), [&](ObjectBase &def) {
    // A missing asset skips the definition rather than ending the game.
    if (!ScriptMayCreateObject("FurnitureCreate", GameObjects.count())) return;
    Ko::Object *asset = CacheOf<Ko::Object>().acquire(def.objectId, nullptr, true);
    if (!asset) return;
    Ko::Object o;
    // This local object carries the asset and the position into create and setupFromTemplate. The
    // position is set first, so the piece is already in place when its room is worked out at the
    // end.
    o.setBase(asset);
    o.matrix.pos = at;
    GameObject &object = GameObjects.New();
    object.create(o);
    object.setupFromTemplate(o);
    object.registerTasks();
    object.registerGroupRoles();
    object.linkSeats();
    object.updateRoomId();
    // Set only after a piece was really made, so a call that skipped every definition triggers no
    // path rebuild.
    created = true;
    // Gives back the reference taken by acquire. Nothing between the two returns early, so a new
    // early exit there would have to release it as well.
    CacheOf<Ko::Object>().releaseRef(asset);
  });
  // A new piece changes where one can walk: the next frame rebuilds the ways, or walkers would
  // be sent straight through it until something else did.
  if (created) {
    pathManager.areaPathsDirty = 1;
    pathRebuildPending = 1;
  }
  return 0;
}

int Lua_FurnitureLock(lua_State *L) {
  // Leaving out the second argument locks; false unlocks.
  Byte locked = ScriptArgFlag(L, 2, true) ? 1 : 0;
  EachDefinitionOf(ScriptArgText(L, 1), [&](ObjectBase &def) { def.locked = locked; });
  return 0;
}

int Lua_FurnitureLockAll(lua_State *L) {
  Byte locked = ScriptArgFlag(L, 1, true) ? 1 : 0;
  ScriptVisits(Definitions().count());
  for (Int i = 0; i < Definitions().count(); ++i) Definitions()[i].locked = locked;
  return 0;
}

int Lua_UnlockAllFurniture(lua_State *) {
  ScriptVisits(Definitions().count());
  for (Int i = 0; i < Definitions().count(); ++i) Definitions()[i].locked = 0;
  return 0;
}

int Lua_FurnitureLockCheck(lua_State *L) {
  // Starting from true makes an unknown key report locked. If several definitions share the key,
  // the one with the lowest index decides, as it is visited last.
  Bool locked = true;
  EachDefinitionOf(ScriptArgText(L, 1), [&](ObjectBase &def) { locked = def.locked != 0; });
  return ScriptReturnFlag(L, locked);
}

int Lua_FurnitureUnlock(lua_State *L) {
  Bool notify = ScriptArgFlag(L, 2, true);
  EachDefinitionOf(ScriptArgText(L, 1), [&](ObjectBase &def) {
    def.locked = 0;
    // The lock is already cleared by now; the flag only silences the message.
    if (!notify) return;
    // A key of bench looks up the text Object.bench, which is then put into the unlock message.
    String name = langTexts.get(String(u"Object.") + def.key, false);
    addNotification(langTexts.getWithName(name, String(u"basic.objectUnlock"_tk)), NotificationKind::Unlocked, def.icon,
                    CacheRef<Image>(AssetIds::Image::research_note));
  });
  return 0;
}

int Lua_FurnitureTypeNumber(lua_State *L) { return ScriptReturnNumber(L, ObjectGroups::count(ScriptArgText(L, 1))); }

int Lua_getRandomObject(lua_State *L) {
  String style = ScriptArgText(L, 1);
  return RandomLocked(L, [&](const ObjectBase &def) { return Equal(def.style, style, true); });
}

int Lua_getRandomObjectType(lua_State *L) {
  String group = ScriptArgText(L, 1);
  return RandomLocked(L, [&](const ObjectBase &def) { return def.hasGroup(group); });
}

// Rooms

int Lua_getRoomDirt(lua_State *L) {
  Room *room = RoomArg(L);
  if (!room) return ScriptReturnNumber(L, -1);
  if (ScriptArgCount(L) >= 2) {
    Flt dirt = ScriptArgFloat(L, 2);
    // Keeps dirt within 0 to 100: -5 becomes 0, 130 becomes 100 and 42 stays.
    room->dirt = dirt < 0 ? 0 : dirt > 100 ? 100 : dirt;
    // Needed after each write to dirt here, since the field alone does not carry the change
    // further.
    room->applyDirt();
  }
  return ScriptReturnNumber(L, room->dirt);
}

int Lua_CleanTavern(lua_State *L) {
  ScriptVisits(Rooms.count());
  for (Int i = 0; i < Rooms.count(); ++i) {
    Rooms[i].dirt = 0;
    Rooms[i].applyDirt();
  }
  return ScriptReturnNumber(L, -1);
}

int Lua_getRoomStats(lua_State *L) {
  Room *room = RoomArg(L);
  if (!room) return ScriptReturnNumber(L, -1);
  // Only the word quality selects the computed quality; any other word, or none, gives the dirt.
  if (Equal(ScriptArgText(L, 2), u"quality", true)) return ScriptReturnNumber(L, room->computeQuality());
  return ScriptReturnNumber(L, room->dirt);
}

int Lua_hasRoomFurnitureType(lua_State *L) {
  Room *room = ScriptArgCount(L) >= 2 ? RoomArg(L) : nullptr;
  if (!room) return ScriptReturnNumber(L, 0);
  // Looked up, not made: a name no object carries adds no group.
  ObjectGroup *group = objectGroupMap.find(ScriptArgText(L, 2));
  if (!group) return ScriptReturnFlag(L, false);
  ScriptVisits(group->objects.count());
  // References in a group can be empty, so each is tested before its room is compared. The first
  // match ends the search.
  for (Int i = 0; i < group->objects.count(); ++i)
    if (GameObject *o = group->objects[i].get(); o && o->room == room->id) return ScriptReturnFlag(L, true);
  return ScriptReturnFlag(L, false);
}

int Lua_getRoomID(lua_State *L) {
  // The type test refuses numeric strings too, and reports -1 instead of converting them.
  if (ScriptArgCount(L) < 2 || lua_type(L, 1) != LUA_TNUMBER || lua_type(L, 2) != LUA_TNUMBER)
    return ScriptReturnNumber(L, -1);
  const Flt level = ScriptArgFloat(L, 3, 0);
  // The script gives x, z and then an optional level, which becomes the height as twice its value,
  // truncated: level 1 gives 2 and level 1.25 also gives 2. Without a level the height is 0.
  const Vec at(Flt(ScriptArgInt(L, 1)), Flt(Int(2 * level)), Flt(ScriptArgInt(L, 2)));
  return ScriptReturnNumber(L, roomIdAt(at));
}

int Lua_getRoomResources(lua_State *L) {
  Room *room = ScriptArgCount(L) >= 2 ? RoomArg(L) : nullptr;
  // An unknown room or a missing second argument counts as holding nothing.
  return ScriptReturnNumber(L, room ? room->resourceAmount(ScriptArgText(L, 2)) : 0);
}

int Lua_getRoomResourcesGroup(lua_State *L) {
  Room *room = ScriptArgCount(L) >= 2 ? RoomArg(L) : nullptr;
  return ScriptReturnNumber(L, room ? room->resourceGroupAmount(ScriptArgText(L, 2)) : 0);
}

int Lua_RoomsNumber(lua_State *L) {
  ScriptVisits(Rooms.count());
  return ScriptReturnNumber(L, roomsOfType(ScriptArgText(L, 1)));
}

int Lua_RoomTypeLock(lua_State *L) {
  if (ScriptArgCount(L) < 1) return ScriptReturnNumber(L, -1);
  String key = ScriptArgText(L, 1);
  ScriptVisits(roomTypeCatalogue.count());
  for (Int i = 0; i < roomTypeCatalogue.count(); ++i) {
    RoomType &type = roomTypeCatalogue[i];
    if (!Equal(type.key, key, true)) continue;
    // Reached for the first type with the key, and the return below ends the walk there. Without a
    // second argument the type is locked.
    type.locked = ScriptArgBoolean(L, 2, true) ? 1 : 0;
    return ScriptReturnNumber(L, type.locked);
  }
  return ScriptReturnNumber(L, -1);
}

int Lua_RoomTypeLockAll(lua_State *) {
  ScriptVisits(roomTypeCatalogue.count());
  for (Int i = 0; i < roomTypeCatalogue.count(); ++i) roomTypeCatalogue[i].locked = 1;
  return 0;
}

// Crops, upgrades and the walls

int Lua_CropsIs(lua_State *L) {
  String key = ScriptArgText(L, 1);
  // An empty key returns no value at all, whereas any other key gets a true or false answer.
  if (!key.is()) return 0;
  return ScriptReturnFlag(L, CropIndex(key) >= 0);
}

int Lua_UnlockCrops(lua_State *L) {
  String key = ScriptArgText(L, 1);
  // The lookup keeps each crop in the list once, which is why locking can stop after removing a
  // single entry.
  if (key.is() && CropIndex(key) < 0) tavernState.unlockedCrops.add(key);
  return 0;
}

int Lua_LockCrops(lua_State *L) {
  String key = ScriptArgText(L, 1);
  Int at = key.is() ? CropIndex(key) : -1;
  if (at < 0) return 0;
  Memc<String> &crops = tavernState.unlockedCrops;
  // Fills the gap with the last entry and drops the tail, so the order is not kept: locking b in
  // a, b, c, d leaves a, d, c. If the crop is last already, it is copied onto itself and then
  // removed.
  crops[at] = crops[crops.count() - 1];
  crops.removeLast();
  return 0;
}

int Lua_UpgradeAllow(lua_State *L) {
  // Both marks are cleared together, so the upgrade becomes visible as well as available.
  if (Upgrade *u = scenario.upgrades.find(ScriptArgText(L, 1))) u->locked = u->hidden = 0;
  return 0;
}

int Lua_UpgradeBlock(lua_State *L) {
  Upgrade *u = scenario.upgrades.find(ScriptArgText(L, 1));
  if (!u) return 0;
  // With only a key this is a query; the stored state is returned either way.
  if (ScriptArgCount(L) >= 2) u->blocked = ScriptArgFlag(L, 2) ? 1 : 0;
  return ScriptReturnFlag(L, u->blocked != 0);
}

int Lua_UnlockAllUpgrades(lua_State *) {
  ScriptVisits(scenario.upgrades.count());
  for (Int i = scenario.upgrades.count() - 1; i >= 0; --i) scenario.upgrades[i].applyNow();
  return 0;
}

int Lua_WallVisable(lua_State *L) {
  // Called without an argument, it just reports the current state.
  if (ScriptArgCount(L) >= 1) tavernState.wallsVisible = ScriptArgFlag(L, 1) ? 1 : 0;
  return ScriptReturnFlag(L, tavernState.wallsVisible != 0);
}

int Lua_RecalcPaths(lua_State *) {
  // The rebuild gathers the world's pieces only when they are marked changed; a script asks
  // for the ways anew whatever it changed.
  pathManager.areaPathsDirty = 1;
  pathManager.rebuildInBackground();
  return 0;
}

// Fire and lights

int Lua_IgniteNear(lua_State *L) {
  ScriptVisits(GameObjects.count());
  // Nearness is measured by path from the world origin, not from a character or the current spot.
  // If nothing is found, nothing burns.
  if (GameObject *o = findNearestObjectByPath(Vec(0, 0, 0), ScriptArgText(L, 1))) {
    o->switchedOn = 1;
    o->setOnFire();
  }
  return 0;
}

int Lua_IgniteAllInRadius(lua_State *L) {
  Vec centre(0, 0, 0);
  // The centre is taken only when the radius and all three coordinates are given; otherwise it is
  // the origin. The radius defaults to 10.
  if (ScriptArgCount(L) >= 4) centre = Vec(ScriptArgFloat(L, 2), ScriptArgFloat(L, 3), ScriptArgFloat(L, 4));
  ScriptVisits(GameObjects.count());
  Memc<GameObject *> found = findObjectsInSphere(centre, ScriptArgFloat(L, 1, 10));
  for (Int i = found.count() - 1; i >= 0; --i) found[i]->setOnFire();
  return 0;
}

int Lua_LightsNumber(lua_State *L) {
  ObjectGroup &lights = ObjectGroups::group(String(u"lights"));
  ScriptVisits(lights.objects.count());
  // Counts objects that still exist and are switched on, so the result can be smaller than the
  // group.
  Int lit = 0;
  for (Int i = 0; i < lights.objects.count(); ++i)
    if (GameObject *o = lights.objects[i].get(); o && o->switchedOn) ++lit;
  return ScriptReturnNumber(L, lit);
}

int Lua_removeRoomResources(lua_State *L) {
  Room *room = ScriptArgCount(L) >= 2 ? RoomArg(L) : nullptr;
  if (!room) return 0;
  const String key = ScriptArgText(L, 2);
  ScriptVisits(GameObjects.count());
  for (Int i = GameObjects.count() - 1; i >= 0; --i) {
    GameObject &o = GameObjects[i];
    if (o.room != room->id) continue;
    // Only the stock storage is emptied; objects without one, and other storages of the same
    // object, are left alone.
    Storage *s = o.storages.find(STORAGE_STOCK);
    if (!s) continue;
    // Backwards, so that removing an item does not make the walk skip the one after it.
    for (Int j = s->items.count() - 1; j >= 0; --j)
      if (s->items[j].isResource(key)) s->items.remove(j, true);
  }
  return 0;
}
