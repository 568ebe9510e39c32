#pragma once
// The one Lua state of the game, made without any of Lua's libraries: scripts see only the
// game's script functions and the globals that scripts assign themselves.
struct lua_State;

// A fresh state with every script function registered; null when Lua cannot get memory.
lua_State *NewScriptState();
// Closes the state and nulls the pointer.
void CloseScriptState(lua_State *&state);
