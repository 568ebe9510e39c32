// Script functions of the building: the tile cost and the room the build mode paints.
#include <lua.hpp>

#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/script/script_functions.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

// TileCost([n]): a number sets the cost of a floor tile; the cost is returned either way.
int Lua_TileCost(lua_State *L) {
  if (ScriptArgCount(L) >= 1 && lua_type(L, 1) == LUA_TNUMBER) tavernState.tileCost = ScriptArgInt(L, 1);
  return ScriptReturnInt(L, tavernState.tileCost);
}

// getSelectedRoomID(): the room the build mode's next tile joins; -1 outside the build mode.
int Lua_getSelectedRoomID(lua_State *L) {
  return ScriptReturnInt(L, currentModeId() == ModeId::Build ? modeBuild.roomId : -1);
}
