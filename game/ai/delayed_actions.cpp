/*
 * Holds Actions back until their time on the game clock and then puts them on the character's
 * stack. add keeps the list sorted by due time, and run relies on that by looking at the first
 * entry alone. A record stores ids and the kind's name: load finds the kind again, while the
 * character and target are found later by linkReferences, once the game's objects exist.
 */
#include "game/ai/delayed_actions.h"

#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/record_io.h"
#include "game/characters/character.h"
#include "game/characters/character_state.h"
#include "game/base/game_clock.h"
#include "game/base/game_lookups.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

namespace {
// Version, two ids, the kind's name, two times, the mark and the tag.
constexpr Int LeastEntry = 4 + 32 + LeastText + 8 + 1 + LeastText;
}  // namespace

void DelayedAction::linkReferences() {
  // Guests are searched just when no worker matched.
  if (!relinkToWorker(character)) relinkToGuest(character);
  if (!target.valid() && target.storedId().valid()) {
    TulObject *found = findTulObjectById(target.storedId());
    if (found && found->id() == target.storedId()) target.relink(found);
  }
}

void DelayedActionController::add(const ActionBase &prototype, Character &character, Flt delay, Bool stopFirst,
                                  TulObject *target, const String &text) {
  const Flt now = Flt(gameClock.timeUnits);
  const Flt due = now + delay;
  // Stays at the end unless a later entry is found. With entries due at 10, 20 and 20, a new one
  // due at 15 goes to index 1 and one due at 20 to index 3.
  Int at = entries.count();
  for (Int i = 0; i < entries.count(); ++i)
    if (entries[i].due() > due) {
      at = i;
      break;
    }
  DelayedAction &entry = entries.insertNew(at);
  entry.prototype = &prototype;
  entry.key = prototype.savedName;
  entry.character.set(&character);
  entry.target.set(target);
  entry.registeredAt = now;
  entry.delay = delay;
  entry.stopFirst = stopFirst;
  entry.text = text;
}

void DelayedActionController::run() {
  if (!entries.count()) return;
  DelayedAction &first = entries.first();
  if (gameClock.timeUnits < Dbl(first.due())) return;
  Character *chr = first.character.get();
  // An entry whose character is gone, whose kind is unknown or whose gate refuses is not tried
  // again: the removal below takes it in any case.
  if (chr && first.prototype && first.prototype->ownerGatePasses(*chr)) {
    if (first.stopFirst) {
      chr->stopMove();
      chr->path.clear();
    }
    Action &action = chr->ai.pushAction();
    action.setup(*first.prototype, *chr, false);
    if (const TulObject *target = first.target.get()) chr->turnTo(target->pos(), 5.0f);
    // Set between setup and start, so the Action has its text when it starts.
    action.extra.text = first.text;
    action.start(true);
  }
  entries.remove(0, true);
}

void DelayedActionController::cancelFor(const Character &character) {
  // Backwards, because a removal moves later entries down by one and a forward loop would step
  // over the next.
  for (Int i = entries.count() - 1; i >= 0; --i)
    if (entries[i].character.pointer() == &character) entries.remove(i, true);
}

Bool DelayedActionController::save(File &f) const {
  Put(f, Int(1));
  f.putUInt(UInt(entries.count()));
  for (Int i = 0; i < entries.count(); ++i) {
    const DelayedAction &e = entries[i];
    Put(f, Int(1));
    Put(f, e.character.storedId());
    Put(f, e.target.storedId());
    // The key is written rather than taken from the prototype, so an entry of an unknown kind
    // keeps its name through another save.
    f.putStr(e.key);
    Put(f, e.registeredAt);
    Put(f, e.delay);
    Put(f, e.stopFirst);
    f.putStr(e.tag);
  }
  f.putStr(name);
  return f.ok;
}

Bool DelayedActionController::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && version == 1) {
    entries.clear();
    UInt count = 0;
    f.getUInt(count);
    if (!CountFits(f, Long(count), LeastEntry)) {
      LogWarning(String(u"Loading failed at data: ") + name);
      return false;
    }
    Bool ok = true;
    for (UInt i = 0; ok && i < count; ++i) {
      DelayedAction &e = entries.New();
      Int entry_version = -1;
      Get(f, entry_version);
      // An entry of another version stays without character and kind, and its end tag must follow
      // at once.
      if (entry_version == 1) {
        e.character.setId(GetId(f));
        e.target.setId(GetId(f));
        f.getStr(e.key);
        e.prototype = findSavedAction(e.key);
        Get(f, e.registeredAt);
        Get(f, e.delay);
        Get(f, e.stopFirst);
      }
      ok = ReadEndTag(f, e.tag());
    }
    if (!ok || !f.ok) {
      entries.clear();
      return false;
    }
  }
  return ReadEndTag(f, name());
}

void DelayedActionController::linkReferences() {
  for (Int i = 0; i < entries.count(); ++i) entries[i].linkReferences();
}
