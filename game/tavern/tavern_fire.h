#pragma once
// The tavern's fire emergency as one global record: who fights the fire, the timing of the
// passes that make people flee and look for water, and whether the emergency runs. The searches
// for seats and company read `active`.
#include "engine/core/memc.h"
#include "engine/core/string.h"

class Character;

class TavernFireController {
 public:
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
