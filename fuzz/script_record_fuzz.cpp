// Script records from arbitrary bytes: loaded, run, saved and loaded again.
#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_seeds.h"
#include "game/script/script_functions.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"

namespace {
// Scripts of the input may loop or grow without end; the state's own ceiling bounds their memory
// and the harness's hook their steps, so that such inputs end in a Lua error instead of a hang.
constexpr long kStepLimit = 200000;

long steps = 0;

void CountSteps(lua_State *L, lua_Debug *) {
  steps += 1000;
  if (steps > kStepLimit) luaL_error(L, "step limit");
}

void RunBounded(Script &script) {
  steps = 0;
  script.run();
}

// Each input starts from a fresh set of globals: what scripts assigned is removed and the
// script functions are bound again.
void ResetGlobals() {
  lua_State *L = scriptRunner.state();
  lua_pushglobaltable(L);
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_pushnil(L);
    lua_rawset(L, -4);
  }
  lua_pop(L, 1);
  registerScriptApi(L);
  lua_gc(L, LUA_GCCOLLECT, 0);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // The state's own ceiling bounds a script's memory; the hook bounds its steps between runs.
  lua_State *L = scriptRunner.state();
  lua_sethook(L, CountSteps, LUA_MASKCOUNT, 1000);
  // Records of small scripts as the editor stores them: a loop with locals, a call of the game's
  // functions, and two records after each other.
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    const char *sources[] = {"local n = 0\nfor i = 1, 10 do n = n + i end\nresult = n",
                             "if GetGold then result = GetGold() else result = 0 end",
                             "result = string.rep('a', 3) .. tostring(#{1, 2, 3})"};
    Ko::Fuzz::Seeds out;
    Ko::Fuzz::Seed both;
    for (const char *source : sources) {
      Script s;
      s.name = u"seed";
      s.source = Ko::String8(source);
      Ko::Fuzz::Seed one = Ko::Fuzz::Record([&](Ko::File &f) { s.save(f); });
      both.insert(both.end(), one.begin(), one.end());
      out.push_back(one);
    }
    out.push_back(both);
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Ko::File f(data, Ko::Int(size));
  // Several records may follow each other.
  for (int i = 0; i < 4 && f.left() > 0; ++i) {
    Script script;
    script.key = u"fuzz";
    Ko::Bool loaded = script.load(f);
    RunBounded(script);
    scriptRunner.checkSyntax(script);
    if (!loaded) break;

    Ko::File out;
    out.writeMem();
    script.save(out);
    out.pos(0);
    Script again;
    again.load(out);
    RunBounded(again);
  }
  ResetGlobals();
  return 0;
}
