// Script functions that act on the running scenario's content.
#include "game/content/scenario.h"
#include "game/script/script_functions.h"
#include "game/script/script_records.h"

using namespace Ko;

// Changes the running scenario from a script: its music theme and the lock marks of events and
// scripts, found by key. A script's lock is followed by scriptList.rebuild, while an event's lock
// is a plain field write.
int Lua_SetMusicThame(lua_State *L) {
  scenario.musicTheme = ScriptArgText(L, 1);
  scenario.playMusicTheme();
  return 0;
}

int Lua_LockEvent(lua_State *L) {
  EventDef *event = scenario.events.find(ScriptArgText(L, 1));
  // The result -1 marks an unknown key, apart from 0 for unlocked and 1 for locked.
  if (!event) return ScriptReturnNumber(L, -1);
  Bool locked = ScriptArgFlag(L, 2, true);
  event->lock = locked ? 1 : 0;
  return ScriptReturnNumber(L, locked ? 1 : 0);
}

int Lua_UnlockEvent(lua_State *L) {
  if (EventDef *event = scenario.events.find(ScriptArgText(L, 1))) event->lock = 0;
  return 0;
}

int Lua_LockScript(lua_State *L) {
  Script *script = scenario.scripts.find(ScriptArgText(L, 1));
  if (!script) return ScriptReturnNumber(L, -1);
  script->locked = ScriptArgFlag(L, 2, true);
  // Must follow the write above, because the list is rebuilt from these scripts.
  scriptList.rebuild(scenario.scripts);
  return ScriptReturnNumber(L, script->locked ? 1 : 0);
}

int Lua_UnlockScript(lua_State *L) {
  if (Script *script = scenario.scripts.find(ScriptArgText(L, 1))) {
    script->locked = false;
    scriptList.rebuild(scenario.scripts);
  }
  return 0;
}
