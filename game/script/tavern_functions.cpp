// Script functions over the tavern state.
#include <lua.hpp>

#include <cmath>

#include "game/script/script_functions.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The cell range [from, from + count) of a script's numbers, clipped to the grid; false for a
// number that is not finite.
Bool GridRange(Dbl from, Dbl count, Int &lo, Int &hi) {
  if (!std::isfinite(from) || !std::isfinite(count)) return false;
  Dbl a = std::trunc(from), b = a + std::trunc(count);
  if (a < 0) a = 0;
  if (b > LandGridSize) b = LandGridSize;
  lo = Int(a);
  hi = b > a ? Int(b) : lo;
  return true;
}
}  // namespace

// LandAvalible(flag, x, y [, w [, h]]): opens or closes the land cells of the rectangle.
int Lua_LandAvalible(lua_State *L) {
  if (lua_gettop(L) < 3 || lua_type(L, 1) != LUA_TBOOLEAN) return 0;
  if (lua_type(L, 2) != LUA_TNUMBER || lua_type(L, 3) != LUA_TNUMBER) return 0;
  Bool open = lua_toboolean(L, 1) != 0;
  Dbl w = lua_gettop(L) >= 4 && lua_type(L, 4) == LUA_TNUMBER ? lua_tonumber(L, 4) : 1.0;
  Dbl h = lua_gettop(L) >= 5 && lua_type(L, 5) == LUA_TNUMBER ? lua_tonumber(L, 5) : 1.0;
  Int x0, x1, y0, y1;
  if (!GridRange(lua_tonumber(L, 2), w, x0, x1) || !GridRange(lua_tonumber(L, 3), h, y0, y1)) return 0;
  tavernState.setLandRect(open ? 1 : 0, x0, y0, x1 - x0, y1 - y0);
  return 0;
}
