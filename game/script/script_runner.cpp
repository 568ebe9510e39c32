#include "game/script/script_runner.h"

#include <lua.hpp>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memc.h"
#include "game/script/lua_state.h"
#include "game/script/script_records.h"

using namespace Ko;

ScriptRunner scriptRunner;
Bool useCompiledScripts = true;

namespace {
// The bytes lua_dump hands out, gathered into one block.
struct ChunkBuffer {
  Byte *data = nullptr;
  Long size = 0;
  Long capacity = 0;
};

// A chunk handed to lua_load in one piece.
struct ChunkSource {
  Long count;
  const char *bytes;
};

Int TruncateToInt(Dbl value) {
  if (!(value == value)) return 0;  // NaN
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return Int(value);
}

Ko::String8 StackText(lua_State *L, Int index) {
  Ko::String8 text;
  size_t length = 0;
  const char *bytes = lua_tolstring(L, index, &length);
  if (bytes && length) text.appendRaw(bytes, length > 0x7FFFFFFE ? 0x7FFFFFFE : Int(length));
  return text;
}

// The instruction budget of one run, counted by a hook every kHookStep instructions. Once it
// is spent the hook raises at every instruction, so no handler in the script can outlast it.
constexpr Int kHookStep = 10000;
Long budget_left = 0;
Int run_depth = 0;
ULong run_number = 0;

void BudgetHook(lua_State *L, lua_Debug *) {
  budget_left -= kHookStep;
  if (budget_left > 0) return;
  lua_sethook(L, BudgetHook, LUA_MASKCOUNT, 1);
  luaL_error(L, "script ran past %d instructions", int(ScriptInstructionBudget));
}

// The problem lines written in the current outermost run.
Ko::Memc<Ko::String> logged_lines;
ULong logged_run = 0;

// A reason of any length, from a script's error() for one, takes a line of its own at most.
constexpr Int kReasonLength = 200;
constexpr Int kSourceLabelLength = 40;

// A state left this full after a failed run's garbage is collected would fail every later
// script; it is made afresh instead.
constexpr Long kKeptMemory = ScriptMemoryCeiling / 2;

// Sources load as text only: bytecode is never taken from a record's source.
Int LoadSource(lua_State *L, const Script &script) {
  return luaL_loadbufferx(L, script.source(), size_t(script.source.length()), script.source(), "t");
}
}  // namespace

Bool ScriptWork(Long instructions) {
  if (run_depth == 0) return true;
  if (budget_left <= 0) return false;
  budget_left -= instructions > 0 ? instructions : 0;
  if (budget_left > 0) return true;
  // The hook stops the script at its next instruction; a game function never raises itself.
  if (lua_State *L = scriptRunner.state()) lua_sethook(L, BudgetHook, LUA_MASKCOUNT, 1);
  return false;
}

ULong ScriptRunNumber() { return run_number; }

Ko::String ScriptLabel(const Script &script) {
  if (script.key.is()) return script.key;
  if (script.name.is()) return script.name;
  // A record of no name, such as a condition: the first line of its source, cut short.
  Ko::String8 start;
  const Ko::Char8 *source = script.source();
  Int n = 0;
  while (n < script.source.length() && source[n] != '\n' && source[n] != '\r' && n < kSourceLabelLength) ++n;
  start.appendRaw(source, n);
  Ko::String label = Ko::String(u"\"") + Ko::String(start);
  if (n < script.source.length()) label += u"...";
  return label + u"\"";
}

void LogScriptProblem(const Ko::String &line) {
  if (run_depth > 0) {
    if (logged_run != run_number) {
      logged_run = run_number;
      logged_lines.clear();
    }
    for (Int i = 0; i < logged_lines.count(); ++i)
      if (Ko::Equal(logged_lines[i], line, true)) return;
    logged_lines.add(line);
  }
  Ko::WriteLogLine(line);
}

ScriptRunner::ScriptRunner() : state_(NewScriptState()) {}

ScriptRunner::~ScriptRunner() { close(); }

void ScriptRunner::close() { CloseScriptState(state_); }

lua_State *ScriptRunner::open() {
  if (!state_) state_ = NewScriptState();
  return state_;
}

int ScriptRunner::chunkWriter(lua_State *, const void *bytes, size_t size, void *data) {
  ChunkBuffer &buffer = *static_cast<ChunkBuffer *>(data);
  if (!size) return 0;
  if (Long(size) > Long(INT_MAX) - buffer.size) {
    std::free(buffer.data);
    buffer = ChunkBuffer();
    return 1;
  }
  Long needed = buffer.size + Long(size);
  if (needed > buffer.capacity) {
    Long capacity = buffer.capacity ? buffer.capacity : 256;
    while (capacity < needed) capacity *= 2;
    void *grown = std::realloc(buffer.data, size_t(capacity));
    if (!grown) {
      std::free(buffer.data);
      buffer = ChunkBuffer();
      return 1;
    }
    buffer.data = static_cast<Byte *>(grown);
    buffer.capacity = capacity;
  }
  std::memcpy(buffer.data + buffer.size, bytes, size);
  buffer.size = needed;
  return 0;
}

const char *ScriptRunner::chunkReader(lua_State *, void *data, size_t *size) {
  ChunkSource &source = *static_cast<ChunkSource *>(data);
  if (source.count <= 0) return nullptr;
  *size = size_t(source.count);
  source.count = 0;
  return source.bytes;
}

Bool ScriptRunner::run(Script &script) {
  if (!script.source.is()) return false;
  scriptList.currentScript = &script;
  if (!script.chunk() || !script.compiled || script.recompile == 1) compile(script);
  return useCompiledScripts ? runCompiled(script) : runSource(script);
}

void ScriptRunner::compile(Script &script) {
  lua_State *L = open();
  if (!L || !script.source.is()) return;
  Int top = lua_gettop(L);
  if (LoadSource(L, script) != LUA_OK) {
    lua_settop(L, top);
    return;
  }
  ChunkBuffer buffer;
  Int status = lua_dump(L, chunkWriter, &buffer, 1);
  lua_settop(L, top);
  if (status != 0 || buffer.size <= 0) {
    std::free(buffer.data);
    return;
  }
  script.setChunk(buffer.data, Int(buffer.size));
  script.compiled = true;
}

Int ScriptRunner::call(const Script &script, Int top, Bool &gone) {
  ScriptRunGuard guard(script);
  // A script run from inside another shares the outer run's budget.
  if (run_depth++ == 0) {
    ++run_number;
    budget_left = ScriptInstructionBudget;
    lua_sethook(state_, BudgetHook, LUA_MASKCOUNT, kHookStep);
    ScriptStateCeiling(state_, true);
  }
  Int status = lua_pcall(state_, 0, 0, 0);
  if (--run_depth == 0) {
    lua_sethook(state_, nullptr, 0, 0);
    ScriptStateCeiling(state_, false);
  }
  gone = !guard.alive();
  if (gone) lua_settop(state_, top);
  return status;
}

Bool ScriptRunner::failed(Script &script, Int top, Int status) {
  if (status == LUA_ERRMEM) {
    script.error = "script ran past its memory ceiling of ";
    script.error += Ko::String8(Ko::String(ScriptMemoryCeiling >> 20));
    script.error += " MB";
  } else {
    script.error = StackText(state_, -1);
  }
  Ko::String8 reason = script.error;
  if (reason.length() > kReasonLength) reason.truncate(kReasonLength).appendRaw("...", 3);
  LogScriptProblem(Ko::String(u"Script failed: ") + ScriptLabel(script) + u": " + Ko::String(reason));
  lua_settop(state_, top);
  if (status == LUA_ERRMEM && run_depth == 0) {
    // What the script kept in globals stays; when that alone nears the ceiling, the state goes.
    lua_gc(state_, LUA_GCCOLLECT, 0);
    const Long kept = ScriptStateMemory(state_);
    if (kept > kKeptMemory) {
      Ko::WriteLogLine(Ko::String(u"Script state made afresh: its globals held ") + Ko::String(kept) + u" bytes");
      close();
    }
  }
  return false;
}

Bool ScriptRunner::runCompiled(Script &script) {
  lua_State *L = open();
  if (!L || !script.chunk() || !script.compiled) return false;
  Int top = lua_gettop(L);
  ChunkSource source{script.chunkSize(), reinterpret_cast<const char *>(script.chunk())};
  Ko::String8 name(script.name);
  // Only chunks this runner dumped are ever stored in a record, so binary mode is safe here.
  if (lua_load(L, chunkReader, &source, name(), "b") != LUA_OK) {
    // Nothing ran: the source may still run.
    lua_settop(L, top);
    script.compiled = false;
    return runSource(script);
  }
  Bool gone;
  Int status = call(script, top, gone);
  if (gone) return status == LUA_OK;
  if (status == LUA_OK) {
    script.error.clear();
    return true;
  }
  // Running the source now would repeat what the chunk did before it failed.
  script.compiled = false;
  return failed(script, top, status);
}

Bool ScriptRunner::runSource(Script &script) {
  lua_State *L = open();
  if (!L) return false;
  Int top = lua_gettop(L);
  Bool gone = false;
  Int status = LoadSource(L, script);
  if (status == LUA_OK) status = call(script, top, gone);
  if (gone) return status == LUA_OK;
  if (status == LUA_OK) {
    script.error.clear();
    return true;
  }
  return failed(script, top, status);
}

Bool ScriptRunner::checkSyntax(Script &script) {
  lua_State *L = open();
  if (!L) return false;
  Int top = lua_gettop(L);
  if (LoadSource(L, script) != LUA_OK) {
    script.error = StackText(L, -1);
    lua_settop(L, top);
    return false;
  }
  script.error.clear();
  lua_settop(L, top);
  return true;
}

Int ScriptRunner::getGlobalInt(const Ko::Char8 *name) {
  lua_State *L = open();
  if (!L) return 0;
  lua_getglobal(L, name ? name : "");
  lua_Integer value = lua_tointegerx(L, -1, nullptr);
  lua_pop(L, 1);
  return Int(UInt(ULong(value)));
}

Int ScriptRunner::takeGlobalInt(const Ko::Char8 *name) {
  lua_State *L = open();
  if (!L) return 0;
  if (!name) name = "";
  lua_getglobal(L, name);
  Int value = TruncateToInt(lua_tonumberx(L, -1, nullptr));
  lua_pop(L, 1);
  lua_pushnumber(L, 0);
  lua_setglobal(L, name);
  return value;
}

Ko::String ScriptRunner::getGlobalText(const Ko::Char8 *name) {
  lua_State *L = open();
  if (!L) return Ko::String();
  lua_getglobal(L, name ? name : "");
  Ko::String text(StackText(L, -1));
  lua_pop(L, 1);
  return text;
}

void ScriptRunner::setGlobalNumber(const Ko::Char8 *name, Dbl value) {
  lua_State *L = open();
  if (!L) return;
  lua_pushnumber(L, value);
  lua_setglobal(L, name ? name : "");
}

Bool ScriptRunner::testCondition(const Ko::String8 &condition, const Ko::String &key) {
  if (!open()) return false;
  Script check;
  check.key = key;
  check.source = "if ";
  check.source += condition;
  check.source += " then result = 1 else result = 0 end ";
  setGlobalNumber("result", 0);
  if (!run(check)) return false;
  return getGlobalInt("result") != 0;
}
