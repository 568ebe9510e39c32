/*
 * Keeps a list of delayed actions that scripts schedule and that survive in a save. The Lua
 * functions append an entry through Schedule, updateScriptTimers counts each delay down in game
 * hours, and an entry whose delay falls below zero is taken out and performed. An action stores a
 * key rather than a pointer, so its subject is looked up when it falls due.
 */
#include "game/script/script_timer.h"

#include <lua.hpp>

#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/game_log.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/base/challenge.h"
#include "game/script/scripted_event.h"

using namespace Ko;

const Ko::Char8 ScriptTimerModuleName[] = "Timer";

Memc<ScriptTimer> scriptTimers;

namespace {
// The smallest stored action: version, empty key, delay, type, flag and a one-byte end tag.
constexpr ULong MinTimerBytes = 15;

template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }
template <typename T> void Get(File &f, T &v) { f.get(&v, sizeof(T)); }
}  // namespace

// True means still waiting. With a delay of 0.5 and frames of 0.2 hours the delay goes 0.3, 0.1,
// -0.1, so the third call reports it due.
Bool ScriptTimer::update() {
  delay -= gameClock.frameHours;
  return delay >= 0;
}

// A script, event or challenge key that names nothing has no effect, while a missing variable is
// created and set.
void ScriptTimer::perform() const {
  const Bool named = key.is();
  switch (type) {
    case SCRIPT_TIMER_VARIABLE:
      if (named) scenario.variables.mapGetOrAdd(key)->set(true);
      break;
    case SCRIPT_TIMER_SCRIPT:
      if (named)
        if (Script *script = scenario.scripts.find(key)) script->run();
      break;
    case SCRIPT_TIMER_CONVERSATION:
    case SCRIPT_TIMER_CONVERSATION_EVENT:
      if (named)
        if (Conversation *c = scenario.conversations.find(key)) modeConversation.conversation = c;
      if (type == SCRIPT_TIMER_CONVERSATION_EVENT) modeConversation.eventConversation = 1;
      setMode(ModeId::Conversation);
      break;
    case SCRIPT_TIMER_EVENT:
      if (named && scenario.events.find(key)) eventManager.add(key);
      break;
    case SCRIPT_TIMER_CHALLENGE:
      if (named && scenario.challenges.find(key)) Challenge::unlock(key);
      break;
    default: break;
  }
}

// The order and types written here must match load(), which reads the fields back without names or
// lengths to guide it.
Bool ScriptTimer::save(File &f) const {
  Put(f, Int(0));
  f.putStr(key);
  Put(f, delay);
  Put(f, type);
  Put(f, flag);
  f.putStr(ScriptTimerModuleName);
  return f.ok;
}

Bool ScriptTimer::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (version == 0) {
    f.getStr(key);
    Get(f, delay);
    Get(f, type);
    Get(f, flag);
  }
  // Read for any version: the tag shows whether the reading stopped where the record ends, and a
  // mismatch fails the load.
  String tag = f.getStr();
  if (!f.ok || !Equal(tag, ScriptTimerModuleName)) {
    LogWarning(String(u"Loading failed at data: ") + ScriptTimerModuleName);
    return false;
  }
  return true;
}

void updateScriptTimers() {
  for (Int i = scriptTimers.count() - 1; i >= 0; --i) {
    // A performed action's script may have emptied the list.
    if (i >= scriptTimers.count()) continue;
    if (scriptTimers[i].update()) continue;
    // Out of the list first: performing may schedule new actions.
    const ScriptTimer due = scriptTimers[i];
    // Walking down from the end puts actions appended by perform() at or past i, so they wait for
    // the next update unless the list was cleared meanwhile.
    scriptTimers.remove(i);
    due.perform();
  }
}

Bool saveScriptTimers(File &f) {
  f.putUInt(UInt(scriptTimers.count()));
  for (Int i = 0; i < scriptTimers.count(); ++i) scriptTimers[i].save(f);
  return f.ok;
}

Bool loadScriptTimers(File &f) {
  UInt n = 0;
  f.getUInt(n);
  scriptTimers.clear();
  // The count is checked before it sizes the list. A claim of 100 timers needs at least 1500
  // bytes.
  if (!f.ok || !CountFits(f, n, MinTimerBytes)) {
    f.ok = false;
    return false;
  }
  scriptTimers.setNum(Int(n));
  Bool ok = true;
  for (Int i = 0; i < scriptTimers.count() && ok; ++i) ok = scriptTimers[i].load(f);
  if (ok && f.ok) return true;
  // A half-read list is dropped whole, so a failed load leaves no timers.
  scriptTimers.clear();
  return false;
}

// ---------------------------------------------------------------------------------------------
// Scheduling functions: a number delay and a text or number key, else nothing.

namespace {
// The delay must be a real Lua number: the text "2" is refused, though a key may be either type.
// ScriptAddsEntry stands last so that calls with unusable arguments are not charged for an entry.
int Schedule(lua_State *L, Int type) {
  if (ScriptArgCount(L) < 2 || lua_type(L, 1) != LUA_TNUMBER) return 0;
  Int kind = lua_type(L, 2);
  if ((kind != LUA_TSTRING && kind != LUA_TNUMBER) || !ScriptAddsEntry()) return 0;
  ScriptTimer &timer = scriptTimers.New();
  timer.type = type;
  timer.delay = ScriptArgFloat(L, 1);
  timer.key = ScriptArgText(L, 2);
  return 0;
}
}  // namespace

int Lua_TimerScript(lua_State *L) { return Schedule(L, SCRIPT_TIMER_SCRIPT); }
int Lua_TimerConversation(lua_State *L) { return Schedule(L, SCRIPT_TIMER_CONVERSATION); }
int Lua_TimerEvent(lua_State *L) { return Schedule(L, SCRIPT_TIMER_EVENT); }
int Lua_ChallangeTimer(lua_State *L) { return Schedule(L, SCRIPT_TIMER_CHALLENGE); }
int Lua_TimerConversationLikeEvent(lua_State *L) { return Schedule(L, SCRIPT_TIMER_CONVERSATION_EVENT); }
