#include "game/script/script_limits.h"

#include "engine/core/log.h"
#include "game/characters/animal.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"

using namespace Ko;

namespace {
// A loop of refused calls writes one line a run, not one a call.
ULong character_refusal_run = ~ULong(0), object_refusal_run = ~ULong(0);

Bool MayCreate(const Char8 *function, Int present, Int limit, const Char *what, Long cost, ULong &logged_in) {
  if (!ScriptWork(cost)) return false;
  if (present < limit) return true;
  if (logged_in != ScriptRunNumber()) {
    logged_in = ScriptRunNumber();
    String line = String(u"Script refused: ") + String(String8(function));
    if (const Script *script = scriptList.currentScript) line += String(u" in ") + script->key;
    line += String(u", scripts make no more than ") + String(limit) + u" " + what;
    WriteLogLine(line);
  }
  return false;
}
}  // namespace

Bool ScriptVisits(Long count) { return ScriptWork(count * ScriptVisitCost); }

Bool ScriptAddsEntry() { return ScriptWork(ScriptEntryCost); }

Int ScriptCharacterCount() { return Guests.count() + Workers.count() + Animals.count(); }

Bool ScriptMayCreateCharacter(const Char8 *function) {
  return MayCreate(function, ScriptCharacterCount(), ScriptCharacterLimit, u"characters", ScriptCreationCost,
                   character_refusal_run);
}

Bool ScriptMayCreateObject(const Char8 *function, Int present, Long cost) {
  return MayCreate(function, present, ScriptObjectLimit, u"objects", cost, object_refusal_run);
}
