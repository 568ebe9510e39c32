// Script functions that flip the game's progression switches: needs, professions, guest groups,
// modes, rats, shifts, fees, adventures and special guests.
#include <lua.hpp>

#include "game/ai/need.h"
#include "game/characters/profession.h"
#include "game/characters/social_group.h"
#include "game/characters/threats.h"
#include "game/content/scenario.h"
#include "game/base/mode.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// Reads a locked flag, or sets it from the second argument's truth: -1 without the record.
template <typename T> int ReadOrSetLock(lua_State *L, T *record) {
  if (ScriptArgCount(L) < 1 || !record) return ScriptReturnNumber(L, -1);
  if (ScriptArgCount(L) >= 2) record->locked = ScriptArgFlag(L, 2);
  return ScriptReturnNumber(L, record->locked ? 1 : 0);
}

// A byte flag set from the first argument's truth when there is one, then returned.
int ByteFlag(lua_State *L, Byte &flag, Bool negate = false) {
  if (ScriptArgCount(L) >= 1) flag = (ScriptArgFlag(L, 1) != negate) ? 1 : 0;
  return flag;
}
}  // namespace

int Lua_NeedLock(lua_State *L) {
  if (NeedBase *need = needCatalogue.find(ScriptArgText(L, 1))) {
    need->locked = ScriptArgFlag(L, 2, true) ? 1 : 0;
    need->notUnlocked = 0;
  }
  return 0;
}

int Lua_NeedAllLock(lua_State *L) {
  Byte locked = ScriptArgFlag(L, 1, true) ? 1 : 0;
  ScriptVisits(needCatalogue.count());
  for (Int i = 0; i < needCatalogue.count(); ++i) needCatalogue[i].locked = locked;
  return 0;
}

int Lua_ProfessionLock(lua_State *L) { return ReadOrSetLock(L, scenario.professions.find(ScriptArgText(L, 1))); }

int Lua_SocialGroupLock(lua_State *L) { return ReadOrSetLock(L, scenario.socialGroups.find(ScriptArgText(L, 1))); }

int Lua_ModeLock(lua_State *L) {
  if (ScriptArgCount(L) < 1 || lua_type(L, 1) != LUA_TNUMBER) return 0;
  Int id = ScriptArgInt(L, 1);
  if (id < 1 || id > 4) return 0;  // 0, 5 and anything outside have no lock
  if (Mode *mode = modeOfId(id)) mode->locked = ScriptArgBoolean(L, 2, true) ? 1 : 0;
  return 0;
}

int Lua_RatMeatLocked(lua_State *L) {
  // Kept as its opposite: whether rat meat may be served.
  return ScriptReturnFlag(L, !ByteFlag(L, tavernState.ratMeatUnlocked, true));
}

int Lua_LocksRats(lua_State *L) { return ScriptReturnFlag(L, ByteFlag(L, threats.kinds[0].locked)); }

int Lua_LockShifts(lua_State *L) { return ScriptReturnFlag(L, ByteFlag(L, tavernState.shiftsUnlocked, true)); }

int Lua_OuthouseFeeUnlock(lua_State *) {
  tavernState.outhouseFeeUnlocked = 1;
  return 0;
}

int Lua_UnlockRandomAdventures(lua_State *L) {
  tavernState.randomAdventuresUnlocked = ScriptArgFlag(L, 1, true) ? 1 : 0;
  return 0;
}

int Lua_UnlockSpecial(lua_State *L) {
  String key = ScriptArgText(L, 1);
  Memc<String> &keys = tavernState.unlockedSpecialGuests;
  if (!key.is()) return 0;
  ScriptVisits(keys.count());
  for (Int i = 0; i < keys.count(); ++i)
    if (Equal(keys[i], key, true)) return 0;
  if (ScriptAddsEntry()) keys.add(key);
  return 0;
}
