#pragma once
// The one Lua state of the game, made without any of Lua's libraries: scripts see only the
// game's script functions and the globals that scripts assign themselves.
#include "engine/core/types.h"

struct lua_State;

// Bytes the scripts' state may hold while a script runs; an allocation past them fails, which
// stops the running script with a memory error. The game's own calls into the state between
// runs are never refused.
constexpr Ko::Long ScriptMemoryCeiling = Ko::Long(64) << 20;

// A fresh state with every script function registered; null when Lua cannot get memory.
lua_State *NewScriptState();
// Closes the state and nulls the pointer.
void CloseScriptState(lua_State *&state);
// Bytes the state holds now.
Ko::Long ScriptStateMemory(lua_State *L);
// While on, the state grows no further than the ceiling.
void ScriptStateCeiling(lua_State *L, Ko::Bool on);
