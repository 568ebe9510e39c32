// Script functions that act on the game frame.
#include <lua.hpp>

#include "game/frame/steam.h"
#include "game/script/script_functions.h"

using namespace Ko;

int Lua_UnlockAchievement(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  String8 name = ScriptArgText8(L, 1);
  if (name.is()) steamUnlockAchievement(name);
  // The call yields its argument.
  if (!ScriptRoom(L, 1)) return 0;
  lua_pushvalue(L, 1);
  return 1;
}
