#pragma once
// The persistent record of one person of the region, whom guests are bound to while they visit.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/sound/sound.h"
#include "game/ai/fighting_module.h"
#include "game/ai/requirement.h"
#include "game/characters/bard_repertoire.h"
#include "game/characters/favorite_food.h"
#include "game/characters/trait.h"
#include "game/characters/vedeta.h"
#include "game/base/varible.h"

namespace Ko {
class File;
}

// A dish a resident likes.
struct FavouriteDish {
  Ko::String key;   // recipe key
  Ko::String name;  // the recipe's display name when the dish was chosen
  Ko::CacheRef<Ko::Image> image;
  Ko::Byte hidden = 1;  // shows the undiscovered-dish image
};

struct Resident {
  Ko::String key;
  Ko::String socialGroup;
  Ko::String special;  // "bard", "lady", "adventurer" or empty
  Ko::String name;
  Ko::String desc;
  Ko::String nation;
  Ko::String homePlace;  // world-map location key
  Ko::Byte isMale = 1;
  Ko::Int appearance = 0;  // 0..6: age class of the portrait and body variant
  Ko::Int appearanceVariant = 0;
  Ko::Int appearanceExtra = 0;
  Ko::Byte reservedFlag = 0;
  Ko::CacheRef<Ko::Image> portrait;
  // Its owner is pointed at this resident only while it is read, so a copied resident never
  // points at the one it was copied from; the key is written from the resident.
  FavoriteFood stats;
  BardRepertoire bardRepertoire;
  // A bard's performance (its song music is the repertoire's extraA): its own pose (a zero id:
  // the tavern's default), the music playing, the game hours of its last performance and the lock after it. None
  // of it is stored.
  Ko::UID bardAnimation;
  Ko::Byte bardAtSlot = 0;  // practises on the slot's own point rather than half a step ahead
  Ko::Sound music;
  Ko::Flt lastPerformance = 0;
  Ko::Flt performanceLock = 0;  // game hours after a performance before the next; 0: none
  Vedeta hostess;  // a lady's service state
  Ko::UID customModel;  // replaces the group's models when not zero
  Ko::UID reservedId1, reservedId2;  // the first: the quest an adventurer is on (zero at home)
  Ko::Byte watched = 0;
  Ko::Byte reservedFlag2 = 0;
  Ko::Map<Ko::String, Varible> variables;  // the guest's named script values between visits
  Ko::Map<Ko::String, Trait> traits;
  Ko::Memc<FavouriteDish> favouriteDishes;
  Ko::Memc<Ko::String> barks;
  Ko::Memc<Requirement> requirements;  // what it wants of a room it rents; copied into its guest
  Ko::Byte locked = 0;  // never picked as a returning visitor
  Ko::Byte tenant = 0;
  Ko::Byte visiting = 0;
  Ko::Flt lastVisitEnd = 0;  // game hours
  Ko::Flt returnUntil = 0;
  Ko::Int visits = 0;
  Ko::Flt reservedValue = 0;
  Ko::Byte patron = 0;
  Ko::Int loyalty = 0;  // patron counter
  Ko::Int reservedCount = 0;
  Ko::String welcome;  // script run when the resident's guest is spawned
  Ko::String goodbye;  // script run when it leaves
  Ko::Flt tenantSince = 0;
  Ko::Flt tenantPeriod = 24;
  // Its guest fights with it; saved inside the guest's record.
  FightingModule fightingModule;

  // Fills a resident whose key is set: the group (a random one when empty), appearance, then,
  // when the group exists, gender, name, two or three dishes, traits, home place (a random
  // discovered place when empty) and portrait.
  void generate(const Ko::String &group, const Ko::String &home);
  // Stores the group and joins its members; an unknown group keeps the key and is logged.
  void setSocialGroup(const Ko::String &group);
  // One of the barks, drawn uniformly, without touching its cooldown.
  void playRandomBark() const;
  // Free to come back: not visiting, not locked and not past returnUntil.
  Ko::Bool canVisit() const;

  // Version 22 and the end tag "Resident"; false when the stream, a sub-record or a requirement
  // fails.
  Ko::Bool save(Ko::File &f) const;
  // Versions 0 to 22, each reading only the fields it stored; false, logged, at a wrong end tag,
  // a damaged sub-record or a dish, bark, song or requirement count the bytes left cannot hold.
  Ko::Bool load(Ko::File &f);
};

// A residents list of old maps: an int32 count, then a key and a record each, read whole before
// any goes into the running scenario's residents (with intoGame; else dropped). False, logged,
// at a count the bytes left cannot hold or a record that does not read.
Ko::Bool readResidentList(Ko::File &f, Ko::Bool intoGame);
