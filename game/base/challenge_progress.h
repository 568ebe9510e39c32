#pragma once
// The sandbox challenges' check state: the keys of the unlocked challenges and the game time
// until the next check. One global object, stored in the tavern-state record.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class File;
}

class ChallengeProgress {
 public:
  Ko::Memc<Ko::String> checkList;  // keys in key order, completed ones included
  Ko::Flt timer = 1.0f;            // seconds of game time until the next check

  // The keys of every challenge of the live table that is not locked.
  void rebuild();
  // A new game: no keys, a full second to the first check.
  void reset();

  // Version 0: the count, the keys and the timer.
  void save(Ko::File &f) const;
  // Empties the list and reads a record into it. False, logged, for a count below 0 or beyond
  // the bytes left, a cut record or a timer that is not a number.
  Ko::Bool load(Ko::File &f);
};
extern ChallengeProgress challengeProgress;

