#include "game/script/lua_state.h"

#include <lua.hpp>

#include <cstdlib>

#include "engine/core/log.h"
#include "game/script/script_functions.h"

namespace {
struct StateMemory {
  Ko::Long used = 0;
  Ko::Bool ceiling = false;
};

// Lua's allocator, counting what the state holds. Shrinking and freeing always succeed, as Lua
// requires.
void *Allocate(void *data, void *block, size_t old_size, size_t new_size) {
  StateMemory &memory = *static_cast<StateMemory *>(data);
  const Ko::Long had = block ? Ko::Long(old_size) : 0;
  if (!new_size) {
    std::free(block);
    memory.used -= had;
    return nullptr;
  }
  const Ko::Long growth = Ko::Long(new_size) - had;
  if (memory.ceiling && growth > 0 && memory.used + growth > ScriptMemoryCeiling) return nullptr;
  void *moved = std::realloc(block, new_size);
  if (moved) memory.used += growth;
  return moved;
}

// Null for a state whose allocator is not this one (made or changed elsewhere).
StateMemory *MemoryOf(lua_State *L) {
  void *data = nullptr;
  if (!L || lua_getallocf(L, &data) != Allocate) return nullptr;
  return static_cast<StateMemory *>(data);
}

// An error outside every protected call; Lua ends the program when this returns.
int Panic(lua_State *L) {
  const char *message = lua_tostring(L, -1);
  Ko::WriteLogLine(Ko::String(u"Script failed outside a protected call: ") +
                   Ko::String(Ko::String8(message ? message : "")));
  return 0;
}
}  // namespace

lua_State *NewScriptState() {
  // No library is opened, so io, os, package, debug, load, dofile, require and the string
  // metatable never exist in the state.
  // Outside the engine's counted blocks, as Lua's own memory is: the state lives from static
  // start-up to program exit, past the leak report.
  StateMemory *memory = static_cast<StateMemory *>(std::calloc(1, sizeof(StateMemory)));
  if (!memory) return nullptr;
  lua_State *state = lua_newstate(Allocate, memory);
  if (!state) {
    std::free(memory);
    return nullptr;
  }
  lua_atpanic(state, Panic);
  registerScriptApi(state);
  return state;
}

void CloseScriptState(lua_State *&state) {
  if (!state) return;
  StateMemory *memory = MemoryOf(state);
  lua_close(state);
  std::free(memory);  // null for a state made elsewhere
  state = nullptr;
}

Ko::Long ScriptStateMemory(lua_State *L) {
  const StateMemory *memory = MemoryOf(L);
  return memory ? memory->used : 0;
}

void ScriptStateCeiling(lua_State *L, Ko::Bool on) {
  if (StateMemory *memory = MemoryOf(L)) memory->ceiling = on;
}
