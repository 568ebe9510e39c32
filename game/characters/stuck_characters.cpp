/*
 * Keeps stuck characters in a collision group of their own until the space around them is clear.
 * add records the character with the game time and switches its actor's group; update holds it
 * there and switches it back once the minimum time has passed and the search within clearRadius
 * finds nobody. Entries are keyed by runtime id, so a character is listed at most once.
 */
#include "game/characters/stuck_characters.h"

#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/characters/character.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/objects/overlap.h"

using namespace Ko;

StuckCharacters stuckCharacters;

namespace {
// The entries are found through this order, so it must stay consistent and return 0 only for equal
// ids; l[1] decides before l[0].
Int CompareRuntimeIds(const UID &a, const UID &b) {
  if (a.l[1] != b.l[1]) return a.l[1] < b.l[1] ? -1 : 1;
  if (a.l[0] != b.l[0]) return a.l[0] < b.l[0] ? -1 : 1;
  return 0;
}

const UID &RuntimeId(const Character &character) { return static_cast<const Game::Obj &>(character).id; }
}  // namespace

StuckCharacters::StuckCharacters() : entries(32, &CompareRuntimeIds) {}

Bool StuckCharacters::contains(const Character &character) const { return entries.contains(RuntimeId(character)); }

void StuckCharacters::add(Character &character) {
  const Action *top = character.ai.actions.count() ? &character.ai.actions.last() : nullptr;
  // The current action can forbid the switch through its prototype. This is tested only on adding,
  // so a later action does not end an entry.
  if (top && top->prototype && top->prototype->noStuckPass) return;
  if (contains(character)) return;
  Entry *entry = entries.getOrCreate(RuntimeId(character));
  if (!entry) return;
  entry->character.set(&character);
  entry->added = Flt(gameClock.timeUnits);
  entry->lastTry = 0;
  character.controller.actor.group(GROUP_CHARACTER_STUCK);
}

void StuckCharacters::update() {
  const Flt now = Flt(gameClock.timeUnits);
  // A removal moves the next entry into its place, which waits for the next frame.
  for (Int i = 0; i < entries.count(); ++i) {
    Entry &entry = entries[i];
    Character *character = entry.character.get();
    if (!character) {
      entries.removeAt(i);
      continue;
    }
    character->controller.actor.group(GROUP_CHARACTER_STUCK);
    if (now - entry.added < minStuckTime || now - entry.lastTry < retryInterval) continue;
    const Vec at = static_cast<const TulObject &>(*character).pos();
    if (findCharactersInSphere(at, character, clearRadius).count()) {
      entry.lastTry = now;
      continue;
    }
    // The group is restored before the removal, because update no longer reaches the character
    // once its entry is gone.
    character->controller.actor.group(GROUP_CHARACTER);
    entries.removeAt(i);
  }
}
