#pragma once
// A tenant's side of renting: the tenant needs whose levels (0 to 40) sink with game time and
// steer the guest's own needs, the satisfaction their average gives and the complaint it leads
// to, stored as the record "Tenant".
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "game/ai/need.h"

namespace Ko {
class File;
}
class Guest;

struct Requirements {
  // The tenant needs of the table for the guest: "Performance" for a bard, "SleepTenant" in
  // place of an own "Sleep" need (which leaves the own list), then food, drink, fun, toilet, talk.
  void buildForResident(Ko::Memx<Need> &ownNeeds, Ko::Bool bard);
  // Once: the tenant needs built with levels in 10..30.
  void setup(Ko::Memx<Need> &ownNeeds, Ko::Bool bard);
  // The tenant need of the key, letter case ignored, the last first; null for none.
  Need *find(const Ko::String &key);
  // Levels sink by the frame's game hours; every 4 to 6 time units (not with skip) the own needs
  // follow the levels: a level of 15 or more disables the own need of its key, a lower one
  // enables or adds it; an own "Sleep" need is removed. Nothing while hidden.
  void update(Ko::Memx<Need> &ownNeeds, Ko::Bool hidden, Ko::Bool skip);
  // Whether the tenant check interval has passed since the last check (in game-time units); when
  // it has, the next interval starts now.
  Ko::Bool tenantCheckDue();
  // The average level mapped from 0..40 onto -25..25; 0 without tenant needs.
  Ko::Flt satisfaction() const;
  // At most once in 12 game hours: the notification "opinion.tenantUnhappy" (kind 32) and the
  // script "basic.tennantBad" run with the guest as the script character.
  Ko::Bool complain(Guest &guest);
  // The notification "basic.tenantLeft" (kind 32).
  void notifyLeft(Guest &guest);

  // Version 5 and the tag "Tenant"; false when a need cannot be written.
  Ko::Bool save(Ko::File &f) const;
  // Versions 1 to 5, others only the tag; a damaged need list empties it, the rest still read.
  Ko::Bool load(Ko::File &f);
  // A count the bytes left cannot hold, a failing need or a failed stream: empty and false.
  Ko::Bool loadNeeds(Ko::File &f);

  Ko::Byte flag = 0;
  Ko::Int mark = -101;  // never stored
  Ko::Flt tenantValue1 = 0, tenantValue2 = 0, tenantValue3 = 0;
  Ko::Flt lastNeedCheck = 0;  // game-time units
  Ko::Flt checkInterval = 2;
  Ko::Byte spare = 0;
  Ko::Byte isSetUp = 0;
  Ko::Memc<Need> needs;  // weight is the level, factor1 the decay per game hour
  Ko::Flt lastTenantCheck = 0;
  Ko::Flt tenantCheckInterval = 10;
  Ko::Flt lastComplaint = 0;  // game hours; 0 for never
  Ko::Flt complaintCooldown = 12;
};

// A character's requirement list is its tenant needs (a guest's): the entry of the id, the last
// first, null for none; the entry leaves while it still carries the id (a stale one stays).
Need *findRequirement(Character &owner, const Ko::UID &id);
void removeRequirement(Character &owner, const Need *entry, const Ko::UID &id);
