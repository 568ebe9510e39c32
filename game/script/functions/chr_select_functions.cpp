// The current script character: the forms the character functions read it in, the one way they
// give it an action, and the functions that choose it.
#include <lua.hpp>

#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/characters/character.h"
#include "game/characters/resident.h"
#include "game/base/game_log.h"
#include "game/script/functions/script_character.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/script/script_records.h"
#include "game/script/scripted_event.h"

using namespace Ko;

// Keeps one character selected for scripts and hands it out in the type a caller needs. The Lua
// functions look up a guest, a worker or the running event's target and pass it to Select, which
// writes scriptList.currentCharacter. The typed readers narrow what ScriptCharacter returns and
// give null when the type does not fit. A failed lookup by key or name clears the selection, while
// a failed random pick leaves the previous one in place.
Character *ScriptChr() { return dynamic_cast<Character *>(ScriptCharacter()); }

Guest *ScriptGuest() {
  Guest *guest = asGuest(ScriptChr());
  // A guest without a resident counts as no guest and is logged; a character of another type gives
  // null silently.
  if (guest && !guest->resident) {
    LogWarning(String(u"NULL POINTER ERROR"));
    return nullptr;
  }
  return guest;
}

Worker *ScriptWorker() { return asWorker(ScriptChr()); }

Action &GiveAction(Character &character, const ActionBase &kind, Bool *started) {
  Action &action = character.ai.pushAction();
  // The action is set up in place after being pushed, and setup must come before start. The
  // reference is returned even when start fails, so a caller that cares passes started.
  action.setup(kind, character);
  const Bool ok = action.start(true);
  if (started) *started = ok;
  return action;
}

namespace {
void Select(ChrBase *character) {
  if (character) scriptList.currentCharacter.set(character);
  else scriptList.currentCharacter.clear();
}
}  // namespace

int Lua_SetGuest(lua_State *L) {
  const String key = ScriptArgText(L, 1);
  ScriptVisits(Guests.count());
  // The walk runs backwards, so among guests sharing a key the one with the highest index is
  // chosen.
  for (Int i = Guests.count() - 1; i >= 0; --i) {
    const Resident *r = Guests[i].checkedResident();
    if (r && Equal(r->key, key)) {
      Select(&Guests[i]);
      return ScriptReturnFlag(L, true);
    }
  }
  Select(nullptr);
  return ScriptReturnFlag(L, false);
}

int Lua_SetWorker(lua_State *L) {
  const String name = ScriptArgText(L, 1);
  ScriptVisits(Workers.count());
  for (Int i = Workers.count() - 1; i >= 0; --i) {
    Worker &worker = Workers[i];
    if (Equal(worker.name(), name)) {
      Select(&worker);
      return ScriptReturnFlag(L, true);
    }
  }
  // No worker has the name: the old selection is dropped, so later calls cannot act on it by
  // mistake.
  Select(nullptr);
  return ScriptReturnFlag(L, false);
}

int Lua_SetRelatedChr(lua_State *) {
  // A dropped occurrence is no longer running, so it changes nothing.
  const ScriptedEvent *event = eventManager.running();
  if (!event) return 0;
  // A target that is absent or not a Character casts to null, which clears the selection.
  Select(dynamic_cast<Character *>(event->target.get()));
  return 0;
}

int Lua_setRandomGuest(lua_State *L) {
  ScriptVisits(Guests.count());
  if (Guest *guest = Guest::randomGuest(ScriptArgText(L, 1))) Select(guest);
  return 0;
}

int Lua_setRandomTenant(lua_State *L) {
  ScriptVisits(Guests.count());
  Guest *tenant = pickRandomTenant(ScriptArgText(L, 1));
  if (tenant) Select(tenant);
  return ScriptReturnFlag(L, tenant != nullptr);
}

int Lua_getRandomWorker(lua_State *L) {
  ScriptVisits(Workers.count());
  Worker *worker = findRandomWorker(ScriptArgText(L, 1));
  // An empty text tells the script that nobody matched; the selection is then unchanged.
  if (!worker) return ScriptReturnText(L, String());
  Select(worker);
  return ScriptReturnText(L, worker->name());
}
