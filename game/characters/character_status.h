#pragma once
// The passing conditions of a character, as far as the character itself handles them: a
// strength with two thresholds, the effects in force and the operations the character calls.
// The statuses' own update, effects and catalogues join these classes.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

class Character;

// One effect of a status on its owner.
struct StatusEffect {
  Ko::String key;
  Ko::String text;
  Character *owner = nullptr;
  Ko::Int kind = 0;
  Ko::Flt value = 0;
};

class CharacterStatus {
 public:
  virtual ~CharacterStatus() = default;

  // Takes hold of the owner; keepRemaining leaves the time left as it is.
  virtual void start(Character &character, Ko::Bool keepRemaining);
  virtual void end() { ended = 1; }
  // One frame of the status while it has not ended.
  virtual void update() {}

  // 2 at or above high, 1 above low, else 0.
  Ko::Int level() const { return value >= high ? 2 : value > low ? 1 : 0; }

  Ko::Flt value = 0;
  Ko::Flt low = 0.1f;
  Ko::Flt high = 0.9f;
  Ko::String text;  // shown to the player
  Ko::String key;   // two statuses of one list never share it
  Ko::Byte ended = 0;
  Character *owner = nullptr;
  Ko::Memc<StatusEffect> activeEffects;
};

class PositiveStatus : public CharacterStatus {};

class Sickness : public CharacterStatus {
 public:
  // One effect in force, drawn at random, ends and is undone on the owner.
  void endRandomSymptom();

  Ko::Byte medicated = 0;  // treated, as in a bed
};

// Run-time tests of a status definition.
inline Sickness *asSickness(CharacterStatus *status) { return dynamic_cast<Sickness *>(status); }
inline PositiveStatus *asPositiveStatus(CharacterStatus *status) { return dynamic_cast<PositiveStatus *>(status); }
