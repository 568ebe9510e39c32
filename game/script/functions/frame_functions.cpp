// Script functions that act on the game frame.
#include <lua.hpp>

#include <cmath>

#include "engine/core/timer.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/mode.h"
#include "game/base/steam.h"
#include "game/script/script_functions.h"
#include "game/gui/game_windows.h"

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

// ---------------------------------------------------------------------------------------------
// Game time and speed

// Hour([hour]): a number becomes the hour of the day as it is, unwrapped.
int Lua_Hour(lua_State *L) {
  if (ScriptArgCount(L) >= 1 && lua_type(L, 1) == LUA_TNUMBER) gameClock.hourOfDay = ScriptArgFloat(L, 1);
  return ScriptReturnNumber(L, gameClock.hour());
}

int Lua_DayPassed(lua_State *L) { return ScriptReturnNumber(L, gameClock.day); }

int Lua_TimePassed(lua_State *L) { return ScriptReturnNumber(L, gameClock.totalHours); }

// GameSpeed([step]): 0 stops, 1, 2 and 4 run at that speed, through the HUD's controls where
// they exist; returns the engine's speed truncated.
int Lua_GameSpeed(lua_State *L) {
  if (ScriptArgCount(L) >= 1 && lua_type(L, 1) == LUA_TNUMBER) {
    switch (ScriptArgInt(L, 1)) {
      case 0: GUI_Hud::pause(); break;
      case 1: GUI_Hud::play(); break;
      case 2: GUI_Hud::speedUp(); break;
      case 4: GUI_Hud::speedMax(); break;
      default: break;
    }
  }
  Dbl speed = Time.speed();
  return ScriptReturnNumber(L, std::isfinite(speed) && std::fabs(speed) < 2147483647.0 ? Dbl(Int(speed)) : 0);
}
