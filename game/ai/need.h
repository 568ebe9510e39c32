#pragma once
// What guests come for: the need catalogue (one entry per need kind, unlocked as the fame grows
// and lockable by scripts) and the need a character carries, with its weight, cooling and record.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}
class ActionBase;
class Character;
struct ListElm;

class NeedBase {
 public:
  virtual ~NeedBase() = default;
  virtual Ko::Bool isAvailable() const { return !locked; }
  virtual Ko::Bool isActive() const { return !locked && !notUnlocked; }
  // The action key, the icon by its id, the threshold (a tenth of the value), text and lock.
  virtual void define(Ko::Bool lock, const Ko::String &action_key, const Ko::UID &icon_id, Ko::Flt value,
                      const Ko::String &name_text);

  // The not-yet-unlocked byte, then the locked one.
  void saveFlags(Ko::File &f) const;
  void loadFlags(Ko::File &f);

  Ko::String key;
  Ko::String text;
  Ko::CacheRef<Ko::Image> icon;
  Ko::String actionKey;
  Ko::Int first = 1;
  Ko::Flt threshold = 0;
  Ko::Byte notUnlocked = 1;
  Ko::Byte locked = 0;
  Ko::Byte fifth = 0;
  Ko::Int sixth = 8;
};

// Every need kind by its key.
extern Ko::Map<Ko::String, NeedBase> needCatalogue;
inline constexpr Ko::Int NeedKindCount = 20;
// Finds or makes each of the twenty entries and defines it; entries are never removed and an
// existing entry keeps its unlocked state.
void buildNeedCatalogue();
// Every entry not yet unlocked whose threshold lies below the fame unlocks; those above 0 are
// announced ("notes.newNeed").
void unlockNeeds(Ko::Flt fame);
// The catalogue inside the tavern state's record: an int32 count, then per entry in key order its
// key and flags. The load clears the catalogue, reads the flags into new entries and builds it.
void saveNeedFlags(Ko::File &f);
Ko::Bool loadNeedFlags(Ko::File &f);

struct Need {
  Need() { id.makeNew(); }
  // From the catalogue entry of the key, with a random weight in 5..20; none there:
  // "Incorrect need base" and no base.
  Need(const Ko::String &need_key, Character *owner);

  // Cooling ends once 12 game hours have passed; ready when neither cooling nor disabled, with
  // an available base.
  Ko::Bool isReady();
  // Rests from now for its cooling length.
  void startCooling();
  // The action registered under the base's action key, else the kind whose own key it is; null
  // for none.
  static const ActionBase *actionPrototype(const NeedBase *need_base);
  // Icon, text and a grey (disabled or cooling) or white colour; false for no need.
  static Ko::Bool toListElement(ListElm &row, const Need *need);

  // Version 7 and the end tag "Need"; a load reads versions 1 to 7 (1 to 6 get a fresh id).
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::UID id;
  Ko::String text;
  Ko::CacheRef<Ko::Image> icon;
  NeedBase *base = nullptr;
  Ko::String key;
  Ko::Int number = 0;
  Ko::UInt colour = 0xffffffffu;
  Ko::Byte flag = 0;
  Ko::Byte disabled = 0;
  Ko::Flt factor1 = 1.0f, factor2 = 1.0f;
  Ko::Flt weight = 10.0f;
  Ko::Flt factor3 = 1.0f;
  Ko::Byte cooling = 0;
  Ko::Flt coolingStart = 0;  // game hours
  Ko::Flt coolingLength = 12.0f;
  // Run-time marks of the actions that serve it: the guest has called for service, an action's
  // finish met the need, and how often its action would not start (the guest drops it after two).
  Ko::Byte ordered = 0;
  Ko::Byte satisfied = 0;
  Ko::Int failures = 0;
};

// -1, 0 or 1 by ascending weight.
Ko::Int compareNeedWeight(const Need &a, const Need &b);
