#pragma once
// The tavern's fire emergency as one global record: who fights the fire, the timing of the
// passes that make people flee and look for water, and whether the emergency runs. The searches
// for seats and company read `active`.
#include "engine/core/memc.h"
#include "engine/core/string.h"

namespace Ko {
class File;
}
class Character;

class TavernFireController {
 public:
  // The first burning object: every worker into the fire state, the guests fleeing; nothing
  // while an emergency runs.
  void start();
  // The frame: the forcing pass every fleeInterval and, while noWater, the search for water.
  void update();
  // With nothing burning any more: workers back to their default state, guests to renting or
  // wondering.
  void checkEnd();
  Ko::Bool isFirefighter(const Character &character) const;
  // An extinguish Action at a random burning object; nothing when none burns.
  void assignFirefighter(Character &character);
  void removeFirefighter(Character &character);
  // The character flees and the next search for water falls due.
  void firefighterOutOfWater(Character &character);
  // Inactive, without touching the characters; fleeInterval stays.
  void reset();
  // Version 1 and the end tag. A load checks the tag before it forces anybody, so a failed
  // record changes no character.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::String tag{u"TavernFireController"};  // end tag of its record
  Ko::Memc<Character *> firefighters;       // workers sent to extinguish
  Ko::Flt fleeInterval = 3.0f;              // between two passes of forcing workers and guests
  Ko::Flt startTime = 0;                    // of the current emergency, in game time units
  Ko::Flt lastFleePass = 0;
  Ko::Byte active = 0;   // an emergency runs
  Ko::Byte noWater = 0;  // a firefighter found no water: workers in the fire state flee
  Ko::Flt lastWaterCheck = 0;
  Ko::Flt waterInterval = 3.0f;
};
inline TavernFireController tavernFire;
