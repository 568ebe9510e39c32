#pragma once
// The passing conditions of a character: a strength between 0 and 1 that climbs and falls again,
// with two thresholds, effects that break out of a pool while it is strong and wear off as it
// weakens, and the records a worker's sicknesses are saved in.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"

namespace Ko {
class File;
}
class Character;
class TulObject;
class TulParticles;

// An effect object of the asset at the point, owned by the object; null when the asset is missing.
TulParticles *spawnOwnedEffect(const Ko::UID &asset, const Ko::Vec &at, TulObject &owner);

// One effect of a status on its owner. Kinds: 0 speed, 1 none, 2 mood, 3 loyalty, 4 none, 5 a
// guest's need, 6 a nation's favour, 7 a social group's favour, 8 hurt.
struct StatusEffect {
  // Name shown, kind, description, and either the strength with the seconds it lasts or the
  // kind's parameter (5 the need, 6 the nation, 7 the group).
  void setup(const Ko::String &name, Ko::Int effectKind, const Ko::String &description, Ko::Flt strength,
             Ko::Flt seconds);
  void setupWithKey(const Ko::String &name, Ko::Int effectKind, const Ko::String &description,
                    const Ko::String &parameter);
  void apply(Character &character);
  void remove(Character &character);
  // Ever likelier with the time since applied; once it fired, it stays false.
  Ko::Bool expiresNow();
  void restart();
  // Version 1 and the end tag "statusEffect"; the need, favour keys and owner are not stored.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::String key;
  Ko::String text;
  Character *owner = nullptr;
  Ko::Int kind = 0;
  Ko::String needKey;
  Ko::String homePlaceKey;  // kind 6: the nation favoured
  Ko::String groupKey;      // kind 7: the social group favoured
  Ko::String displayName;
  Ko::Flt appliedValue = 0;
  Ko::Flt value = 0;
  Ko::Flt moodDuration = 72.0f;  // game hours
  Ko::Flt appliedTime = 0;
  Ko::Flt duration = 60.0f;
  Ko::Byte expired = 0;
};

class CharacterStatus {
 public:
  virtual ~CharacterStatus() = default;

  // The effect object of the asset over the owner, in place of any other.
  virtual void showEffect(const Ko::UID &asset);
  virtual void updateValue();
  // One frame of the status while it has not ended.
  virtual void update();
  // Takes hold of the owner; keepRemaining leaves the time left as it is.
  virtual void start(Character &character, Ko::Bool keepRemaining);
  virtual void end();

  // 2 at or above high, 1 above low, else 0.
  Ko::Int level() const { return value >= high ? 2 : value > low ? 1 : 0; }
  StatusEffect *findActiveEffect(const Ko::String &effectKey);
  // A random effect of the pool comes into force, unless the owner has one of its key in force.
  void breakOut();
  // A random effect in force is undone and goes back to the pool.
  void wearOff();

  Ko::Flt startTime = 0;
  Ko::Flt interval = 3.0f;
  Ko::Flt lastUpdate = 0;
  Ko::Flt direction = 1.0f;
  Ko::Flt value = 0;
  Ko::Flt low = 0.1f;
  Ko::Flt high = 0.9f;
  Ko::Flt remaining = 0;
  Ko::UID effectId;
  Ko::String text;  // shown to the player
  Ko::String key;   // two statuses of one list never share it
  Ko::Byte ended = 0;
  Character *owner = nullptr;
  Ko::Memc<StatusEffect> pool;
  Ko::Memc<StatusEffect> activeEffects;
  Ko::Flt rate = 0.1f;
  Ko::Flt duration = 60.0f;
  Ko::Flt recoveryTime = -1.0f;  // below 0: the direction never turns
  Ko::Flt recoveryDelay = 0;
  Ko::Flt chanceLevel1 = 0.02f;
  Ko::Flt chanceLevel2 = 0.08f;
  Ko::String percentText;
  Ko::String secondText;

 protected:
  // The shared body of one interval's step; false when the interval has not passed.
  Ko::Bool step();
};

class PositiveStatus : public CharacterStatus {
 public:
  Ko::String spareText;
};

class Sickness : public CharacterStatus {
 public:
  Sickness();
  void updateValue() override;
  void update() override;
  // A fetch of enough cure items from a storage started for the owner; false when the cure is
  // far enough along, nothing stores the item or the fetch did not start.
  Ko::Bool takeCure();
  void addDoses(Ko::Int count) { cure += Ko::Flt(count) * cureDose; }
  // The doses a fetch asks for: enough to lift the cure half as far again past its threshold.
  Ko::Int dosesWanted() const;
  // Version 1 and the end tag "sickness"; a loaded sickness never turns by itself.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::Flt spareTime = 86400.0f;
  Ko::Flt spareValue = 0;
  Ko::String cureItem;
  Ko::Flt cureDose = 0;
  Ko::Flt cureDrop = 0.03f;
  Ko::Flt cure = 0;
  Ko::Flt cureDecay = 0.01f;
  Ko::Flt cureThreshold = 0.5f;
  Ko::Flt cureGain = 0.02f;
  Ko::Byte medicated = 0;  // treated, as in a bed
};

// Run-time tests of a status definition.
inline Sickness *asSickness(CharacterStatus *status) { return dynamic_cast<Sickness *>(status); }
inline PositiveStatus *asPositiveStatus(CharacterStatus *status) { return dynamic_cast<PositiveStatus *>(status); }

// The game time statuses run on: base-speed seconds of the game clock.
Ko::Flt StatusNow();
// The integer part of the share as a percentage, "45%" for 0.456.
Ko::String PercentText(Ko::Flt share);
