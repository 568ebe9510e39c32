// Script functions that bring people and animals into the tavern: guests of a group, a given
// resident, special guests through an open entrance, and animals at a point or in a spawn area.
#include <lua.hpp>

#include "game/characters/animal.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/characters/threats.h"
#include "game/content/scenario.h"
#include "game/script/functions/script_character.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/script/script_records.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "content/asset_ids.h"

using namespace Ko;

namespace {
// The entrance of the name (the last of that name), else a random open one.
Portal *EntranceNamed(const String &name) {
  if (name.is() && ScriptVisits(Portals.count()))
    for (Int i = Portals.count() - 1; i >= 0; --i)
      if (Equal(Portals[i].name_, name)) return &Portals[i];
  return randomSpawnPortal();
}

void Select(Guest *guest) {
  if (guest) scriptList.currentCharacter.set(guest);
  else scriptList.currentCharacter.clear();
}

// The first present guest bound to the resident of the key.
Guest *PresentGuestOf(const String &key) {
  ScriptVisits(Guests.count());
  for (Int i = 0; i < Guests.count(); ++i) {
    Resident *r = Guests[i].validResident();
    if (r && Equal(r->key, key)) return &Guests[i];
  }
  return nullptr;
}

void SpawnSpecialKind(const Char8 *function, const Char *kind) {
  if (ScriptMayCreateCharacter(function)) spawnSpecialGuest(randomSpawnPortal(), String(kind));
}

// The point of three arguments, else a random cell of a script spawn area, else the origin.
Vec AnimalPoint(lua_State *L) {
  if (ScriptArgCount(L) >= 3) return Vec(ScriptArgFloat(L, 1), ScriptArgFloat(L, 2), ScriptArgFloat(L, 3));
  if (Room *area = findSpawnArea(ROOM_ANY)) {
    const CellKey cell = area->randomCell();
    return Vec(Flt(cell.x), Flt(cell.y), Flt(cell.z));
  }
  return Vec(0, 0, 0);
}

void SpawnAnimalOf(lua_State *L, const Char8 *function, const UID &asset, const AnimalBase &kind, Bool randomLook) {
  if (ScriptMayCreateCharacter(function)) spawnAnimal(asset, kind, AnimalPoint(L), randomLook);
}
}  // namespace

int Lua_SpawnGuest(lua_State *L) {
  if (!ScriptMayCreateCharacter("SpawnGuest")) {
    Select(nullptr);
    return 0;
  }
  Portal *entrance = EntranceNamed(ScriptArgText(L, 2));
  Select(spawnGuest(entrance, 1, ScriptArgText(L, 1), String()));
  return 0;
}

int Lua_SpawnResident(lua_State *L) {
  const String key = ScriptArgText(L, 1);
  if (Guest *present = PresentGuestOf(key)) {
    Select(present);
    return ScriptReturnFlag(L, false);
  }
  // Refused, the spawn fails as one that found no resident free to come would.
  if (!ScriptMayCreateCharacter("SpawnResident")) {
    Select(nullptr);
    return ScriptReturnFlag(L, true);
  }
  Portal *entrance = EntranceNamed(ScriptArgText(L, 2));
  Select(spawnGuest(entrance, 1, String(), key));
  return ScriptReturnFlag(L, true);
}

int Lua_SpawnSpecial(lua_State *L) {
  if (!tavernState.openPortals.count() || !ScriptMayCreateCharacter("SpawnSpecial")) return 0;
  if (Guest *guest = spawnSpecialGuest(randomSpawnPortal(), ScriptArgText(L, 1))) Select(guest);
  return 0;
}

int Lua_SpawnBard(lua_State *) {
  SpawnSpecialKind("SpawnBard", u"bard");
  return 0;
}

int Lua_SpawnAdventurer(lua_State *) {
  SpawnSpecialKind("SpawnAdventurer", u"adventurer");
  return 0;
}

int Lua_SpawnVedeta(lua_State *) {
  SpawnSpecialKind("SpawnVedeta", u"lady");
  return 0;
}

int Lua_SpawnChicken(lua_State *L) {
  SpawnAnimalOf(L, "SpawnChicken", AssetIds::Object::animal_chicken, ChickenKind, true);
  return 0;
}

int Lua_SpawnGriffon(lua_State *L) {
  SpawnAnimalOf(L, "SpawnGriffon", AssetIds::Object::animal_griffon, GriffonKind, true);
  return 0;
}

int Lua_SpawnHorse(lua_State *L) {
  SpawnAnimalOf(L, "SpawnHorse", AssetIds::Object::animal_horse, HorseKind, true);
  return 0;
}

int Lua_SpawnRat(lua_State *L) {
  if (ScriptMayCreateCharacter("SpawnRat")) spawnRat(AnimalPoint(L));
  return 0;
}

int Lua_SpecialGuestNumber(lua_State *L) {
  if (ScriptArgCount(L) < 1) return ScriptReturnInt(L, 0);
  const String kind = ScriptArgText(L, 1);
  const Bool onlyTenants = ScriptArgFlag(L, 2, true);
  ScriptVisits(Guests.count());
  Int count = 0;
  for (Int i = 0; i < Guests.count(); ++i) {
    const Guest &g = Guests[i];
    const Resident *r = g.checkedResident();
    if (r && Equal(r->special, kind) && (!onlyTenants || g.rentedRoom >= 0)) ++count;
  }
  return ScriptReturnInt(L, count);
}
