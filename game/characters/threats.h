#pragma once
// The tavern's vermin: the record "Threats" with its timed spawn checks, and the rats' own
// behaviour (scurrying, scaring the people near them, going for the traps).
#include "engine/core/memc.h"
#include "engine/core/types.h"
#include "engine/math/vec.h"
#include "game/base/weighted_choice.h"

namespace Ko {
class File;
}
class Animal;
class Character;
class GameObject;

class Threats {
 public:
  // Per threat kind; the first is the rats, whose lock stops the timer's spawns. The others and
  // the factors are kept for the record.
  struct Kind {
    Ko::Byte locked = 0;
    Ko::Flt factor = 1;
  };

  // The countdown in game hours; a check when it runs out, the next one a fresh interval away.
  void update();
  // One spawn check: a rat at a random point of a spawn area, more likely at a higher rat level
  // and never while the rats are locked.
  void trySpawnRat();
  // The next check a random interval away.
  void armCountdown();
  Ko::Flt ratInterval() const;
  Ko::Bool ratsLocked() const { return kinds[0].locked != 0; }

  // Version 0: the three kinds, then the tag "Threats"; other versions read the tag alone.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Kind kinds[3];
  Ko::Flt ratIntervalMin = 50, ratIntervalMax = 58;  // game hours before the rat level divides
  Ko::Flt ratCountdown = 0;                          // game hours; not stored
};
extern Threats threats;

// The tavern state's rat level, at least 1.
Ko::Int ratLevel();
// A rat at the point, of a random look (most often the first).
Animal &spawnRat(const Ko::Vec &at);

// The rat's moves from its model; one without them stands.
void setupRat(Animal &rat);
// The rat's frame: caught at its trap (false), or scaring and deciding where to go next.
Ko::Bool updateRat(Animal &rat);
// The rat scares the character: a mood "rat", and only for a new one a chat and a guest's
// impression of the tavern.
void scareCharacter(Character &who);
// The rat's choices: each trap of "ratTraps" not full, the nearer the heavier (baited ones more
// so), valued by its place in the group; then wandering, valued by the number of traps.
Ko::Memc<WeightedOption> ratChoices(const Animal &rat);

// The world tick's spawner and the game start's skills and countdown.
void installThreatHooks();
// A game start gives fresh skills and a first rat check as far off as any later one.
void resetInnkeeperSkills();
