#pragma once
// The characters that block each other and cannot step aside: while registered each walks in
// the stuck group, through the others, and goes back to the characters' group once nobody
// stands close by. Not saved; an entry whose character is gone drops out at the next update.
#include "engine/core/map.h"
#include "engine/core/uid.h"
#include "game/base/tul_object.h"

class Character;

class StuckCharacters {
 public:
  struct Entry {
    TulRef<Character> character;
    Ko::Flt added = 0;    // game time units
    Ko::Flt lastTry = 0;  // 0 while none was made
  };

  StuckCharacters();

  // Registers the character unless its top Action keeps it out or it is registered already.
  void add(Character &character);
  // Once a frame: the stuck group kept, and those with room around them released.
  void update();
  void clear() { entries.clear(); }
  Ko::Bool contains(const Character &character) const;

  // By the character's engine object id: its second 8 bytes, then its first, unsigned.
  Ko::Map<Ko::UID, Entry> entries;
  Ko::Flt unused1 = -1.0f;
  Ko::Flt minStuckTime = 0.5f;
  Ko::Flt retryInterval = 0.5f;
  Ko::Flt clearRadius = 0.2f;
  Ko::Flt unused2 = 0.2f;
};
extern StuckCharacters stuckCharacters;
