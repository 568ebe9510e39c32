#include "game/script/lua_state.h"

#include <lua.hpp>

#include "game/script/script_functions.h"

lua_State *NewScriptState() {
  // Lua's own allocator and panic handler; no library is opened, so io, os, package, debug,
  // load, dofile, require and the string metatable never exist in the state.
  lua_State *state = luaL_newstate();
  if (state) registerScriptApi(state);
  return state;
}

void CloseScriptState(lua_State *&state) {
  if (!state) return;
  lua_close(state);
  state = nullptr;
}
