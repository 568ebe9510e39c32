#pragma once
// Traits: named properties of guests and workers. The two catalogues of definitions built at
// start-up, the held trait with its hidden form and record, and the weighted roll that gives
// residents and applicants theirs.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}

// A trait a character holds, copied from a catalogue entry.
struct Trait {
  // The hidden texts and icon while hidden; else its own, the texts looked up again.
  Ko::String displayName();
  Ko::String description();
  Ko::CacheRef<Ko::Image> iconImage() const;

  // Version 1 and the end tag "Trait": key, icon id and the hidden flag. A load of another
  // version reads no field before the tag; the texts follow the key.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::CacheRef<Ko::Image> icon;
  Ko::String key;
  Ko::String name;
  Ko::String desc;
  Ko::Byte hidden = 0;
};

struct TraitDefinition {
  // All fields; name and desc are the texts of "worker." + key and of that and "Desc".
  TraitDefinition &set(const Ko::String &trait_key, const Ko::UID &icon_id, const Ko::Memc<Ko::String> &excluded,
                       const Ko::String &only_profession, Ko::Flt base, Ko::Flt factor);
  // Its weight in a roll of that factor.
  Ko::Flt weight(Ko::Flt factor) const { return factor * weightFactor + baseWeight; }
  // A held trait of it, not hidden.
  Trait held() const;
  // Whether one of the keys that rule it out is among the held ones.
  template <typename Has> Ko::Bool excludedBy(Has has) const {
    for (Ko::Int i = 0; i < excludes.count(); ++i)
      if (has(excludes[i])) return true;
    return false;
  }

  Ko::String key;
  Ko::String name;
  Ko::String desc;
  Ko::CacheRef<Ko::Image> icon;
  Ko::Flt baseWeight = 10;
  Ko::Flt weightFactor = 0;
  Ko::Memc<Ko::String> excludes;
  Ko::String profession;  // when set, only applicants of this profession receive it
};

extern Ko::Memc<TraitDefinition> GuestTraitCatalogue, WorkerTraitCatalogue;
// Both fill their catalogue anew.
void buildGuestTraitCatalogue();
void buildWorkerTraitCatalogue();

// Up to four draws weighted by the factor, each among the entries (from the last to the first)
// that nothing held rules out and that suit the profession when one is given; then every held
// trait is hidden with the chance in percent.
void rollTraits(const Ko::Memc<TraitDefinition> &catalogue, Ko::Flt factor, Ko::Int hidingChance,
                const Ko::String *profession, Ko::Map<Ko::String, Trait> &traits);
