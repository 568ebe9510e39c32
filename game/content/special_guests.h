#pragma once
// The twenty named guests defined in code (six bards, six ladies, six adventurers and two
// ghosts) in the scenario's residents, the choice of one of a special kind, and the timer that
// brings them on their own.
#include "engine/core/string.h"
#include "engine/core/types.h"

// Creates the entries that are missing and writes the defined fields of all twenty; the other
// fields keep their values, so running it again restores only what it defines.
void buildSpecialGuests();
// The six bards' songs and music again (and Letima's gender), for the entries that exist.
void refreshBardSongs();
// The key of a resident of the kind (ignoring case) who is neither locked nor present in the
// tavern, all candidates weighing the same; empty when there is none. The result is written and
// returned.
Ko::String &pickSpecialGuestKey(Ko::String &result, const Ko::String &kind);

struct SpecialGuestTimer {
  // Counts the frame's game hours down; once past zero it restarts at 24 to 120 hours times the
  // tavern's interval factor and brings a guest of a random unlocked kind through a random open
  // entrance (nobody without unlocked kinds or an open entrance).
  void update();
  void restart();

  Ko::Flt arrivalIn = 0;  // game hours
};
extern SpecialGuestTimer specialGuestTimer;

// The world tick's timer and the starters' and the loader's special-resident step, where empty;
// the timer's first countdown starts here.
void installSpecialGuestHooks();
// Where a start builds the special guests, a loaded save only refreshes the bards' songs.
void SetUpSpecialResidents();
