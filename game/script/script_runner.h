#pragma once
// The holder of the Lua state: compiles script records, runs them from their compiled chunk or
// from source, tests their syntax and reads the globals scripts set.
#include "engine/core/string.h"
#include "engine/core/types.h"

struct lua_State;
class Script;

// Instructions one run may take; past them the run stops with a Lua error, so a script that
// never ends cannot hang the game. Game functions count their own work against it too (see
// ScriptWork).
constexpr Ko::Long ScriptInstructionBudget = 100000000;

// Counts a game function's work, in instructions, against the running script's budget. False
// once the budget is spent: the script then stops at its next instruction, and the function
// should not do the work. Outside a run nothing is counted and the result is true.
Ko::Bool ScriptWork(Ko::Long instructions);
// Counts the outermost runs so far; a run's number holds until the next one starts.
Ko::ULong ScriptRunNumber();
// What a log line calls the record: its key, else its name, else the start of its source.
Ko::String ScriptLabel(const Script &script);
// A failure or refusal line for the log, written once a run: the same line again within the
// outermost run that wrote it is left out. Outside a run every line is written.
void LogScriptProblem(const Ko::String &line);

class ScriptRunner {
 public:
  // Makes the state and registers the script functions.
  ScriptRunner();
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner &) = delete;
  ScriptRunner &operator=(const ScriptRunner &) = delete;

  // Null only when no state can be made.
  lua_State *state() { return open(); }
  // Closes the state with everything scripts left in it; the next use opens a fresh one.
  void close();

  // Runs a record: nothing for an empty source; otherwise it becomes the current script, is
  // compiled when it has no valid chunk or asks for it, and runs.
  Ko::Bool run(Script &script);
  // Builds the record's chunk from its source. A source that does not compile leaves the
  // record as it was and logs nothing.
  void compile(Script &script);
  // Runs the chunk. Only a chunk that cannot be loaded falls back to the source; a chunk that
  // fails while running is not run again: the error is kept and logged once, with the script's
  // key and the reason, and the next run compiles afresh.
  Ko::Bool runCompiled(Script &script);
  // Compiles the source and runs it.
  Ko::Bool runSource(Script &script);
  // Compiles the source only; the message of a failure goes to Script::error.
  Ko::Bool checkSyntax(Script &script);

  // A global as an integer: integers, integral floats and numeric strings; 0 for the rest.
  Ko::Int getGlobalInt(const Ko::Char8 *name);
  // A global as a number truncated toward zero; the global becomes 0.
  Ko::Int takeGlobalInt(const Ko::Char8 *name);
  // A global as text: strings and numbers; empty for the rest.
  Ko::String getGlobalText(const Ko::Char8 *name);
  // Assigns the number to the global.
  void setGlobalNumber(const Ko::Char8 *name, Ko::Dbl value);

  // A condition text: true only when it runs and sets "result" to a non-zero integer. The
  // global is reset to 0 first, so a condition that fails never counts as met through a value
  // another script left. key names the condition in the failure log line.
  Ko::Bool testCondition(const Ko::String8 &condition, const Ko::String &key = Ko::String());

  // The writer given to lua_dump and the reader given to lua_load.
  static int chunkWriter(lua_State *L, const void *bytes, size_t size, void *data);
  static const char *chunkReader(lua_State *L, void *data, size_t *size);

 private:
  // lua_pcall of the loaded function; gone tells that the script destroyed its own record,
  // which then must not be touched (the stack is already back at top).
  Ko::Int call(const Script &script, Ko::Int top, Ko::Bool &gone);
  Ko::Bool failed(Script &script, Ko::Int top, Ko::Int status);
  // The state, made again after a close.
  lua_State *open();

  lua_State *state_ = nullptr;
};

extern ScriptRunner scriptRunner;
// Per-frame and record runs use the compiled chunk; always on.
extern Ko::Bool useCompiledScripts;
