// Script functions over the script variables, which the scenario record keeps by name.
#include <lua.hpp>

#include "game/content/scenario.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"

using namespace Ko;

int ScriptReturnVariable(lua_State *L, const Varible &v) {
  switch (v.type) {
    case VARIBLE_FLOAT: return ScriptReturnNumber(L, v.asFloat());
    case VARIBLE_INT: return ScriptReturnNumber(L, v.asInt());
    case VARIBLE_TEXT: return ScriptReturnText(L, v.toText());
    case VARIBLE_BOOL: return ScriptReturnFlag(L, v.asBool());
    default:
      if (!ScriptRoom(L, 1)) return 0;
      lua_pushnil(L);
      return 1;
  }
}

namespace {
int ReturnNil(lua_State *L) {
  if (!ScriptRoom(L, 1)) return 0;
  lua_pushnil(L);
  return 1;
}

// The variable of the first argument's name, made typeless when new; null for no name.
Varible *Named(lua_State *L) {
  String name = ScriptArgText(L, 1);
  if (!name.is()) return nullptr;
  if (Varible *v = scenario.variables.find(name)) return v;
  return ScriptAddsEntry() ? scenario.variables.mapGetOrAdd(name) : nullptr;
}

// A number, or a text that reads as one.
Bool NumberArg(lua_State *L, Int i) {
  return lua_type(L, i) == LUA_TNUMBER || (lua_type(L, i) == LUA_TSTRING && lua_isnumber(L, i));
}
}  // namespace

// Var(name [, value]): numbers and numeric texts become floats, other texts texts, booleans the
// integer 1 or 0; other values leave the variable as it is.
int Lua_Var(lua_State *L) {
  Varible *v = Named(L);
  if (!v) return ReturnNil(L);
  if (ScriptArgCount(L) >= 2) {
    if (NumberArg(L, 2)) v->set(ScriptArgFloat(L, 2));
    else if (lua_type(L, 2) == LUA_TSTRING) v->set(ScriptArgText(L, 2));
    else if (lua_type(L, 2) == LUA_TBOOLEAN) v->set(Int(lua_toboolean(L, 2) ? 1 : 0));
  }
  return ScriptReturnVariable(L, *v);
}

// VarAdd(name, value): adds by the variable's type; a typeless variable stays typeless.
int Lua_VarAdd(lua_State *L) {
  Varible *v = Named(L);
  if (!v) return ReturnNil(L);
  if (ScriptArgCount(L) >= 2) {
    if (NumberArg(L, 2)) v->add(ScriptArgFloat(L, 2));
    else if (lua_type(L, 2) == LUA_TSTRING) {
      // A text that keeps growing costs by its length.
      const String text = ScriptArgText(L, 2);
      if (ScriptVisits(text.length())) v->add(text);
    }
  }
  return ScriptReturnVariable(L, *v);
}

int Lua_RemoveVar(lua_State *L) {
  String name = ScriptArgText(L, 1);
  if (name.is()) scenario.variables.removeKey(name);
  return 0;
}
