/*
 * Gates what a running script may do: list visits, new entries and creations are charged to
 * ScriptWork, and creations are also held to a limit on what is already present. Callers ask
 * before they create and go on when the answer is true.
 */
#include "game/script/script_limits.h"

#include "engine/core/log.h"
#include "game/characters/animal.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"

using namespace Ko;

namespace {
// The work is charged before the count is compared, so a call refused by the limit has paid too.
// With a limit of 10, a present count of 9 passes and 10 is refused.
Bool MayCreate(const Char8 *function, Int present, Int limit, const Char *what, Long cost) {
  if (!ScriptWork(cost)) return false;
  if (present < limit) return true;
  // A loop of refused calls writes one line a run, not one a call.
  String line = String(u"Script refused: ") + String(String8(function));
  if (const Script *script = scriptList.currentScript) line += String(u" in ") + ScriptLabel(*script);
  line += String(u", scripts make no more than ") + String(limit) + u" " + what;
  LogScriptProblem(line);
  return false;
}
}  // namespace

Bool ScriptVisits(Long count) { return ScriptWork(count * ScriptVisitCost); }

Bool ScriptAddsEntry() { return ScriptWork(ScriptEntryCost); }

Int ScriptCharacterCount() { return Guests.count() + Workers.count() + Animals.count(); }

Bool ScriptMayCreateCharacter(const Char8 *function) {
  return MayCreate(function, ScriptCharacterCount(), ScriptCharacterLimit, u"characters", ScriptCreationCost);
}

Bool ScriptMayCreateObject(const Char8 *function, Int present, Long cost) {
  return MayCreate(function, present, ScriptObjectLimit, u"objects", cost);
}
