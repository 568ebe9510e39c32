#pragma once
// What the guest's interaction menu asks of the windows, the bard's performance lock and the
// ladies' hostess state, which their owners fill; an empty hook is the absent case its comment
// names. The loot table a thief draws from.
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"

class Guest;
struct LootItem;
struct Resident;

struct GuestMenuHooks {
  // Windows: the guest card, the rent-room window, the adventurer quests, and the interaction
  // popup opened again on the guest (none without them).
  void (*openCard)(Guest &guest) = nullptr;
  void (*openRentWindow)(Guest &guest) = nullptr;
  void (*openQuests)(Guest &guest) = nullptr;
  void (*reopenMenu)(Guest &guest) = nullptr;
  // The bard's last performance and its lock in game hours, and a new performance noted (false:
  // never locked; nothing noted without them).
  Ko::Bool (*performanceLock)(const Resident &bard, Ko::Dbl &last, Ko::Flt &lockHours) = nullptr;
  void (*performed)(Resident &bard, Ko::Dbl now) = nullptr;
  // A lady's hostess state: her last charm and its lock (false: never locked), busy, whether her
  // client is that guest, her image for busy or available (zero: her portrait), and a charm noted.
  Ko::Bool (*charmLock)(const Resident &lady, Ko::Dbl &last, Ko::Flt &lockHours) = nullptr;
  Ko::Bool (*ladyBusy)(const Resident &lady) = nullptr;
  Ko::Bool (*holdsClient)(const Resident &lady, const Guest &client) = nullptr;
  Ko::UID (*hostessImage)(const Resident &lady, Ko::Bool busy) = nullptr;
  void (*charmed)(Resident &lady, Ko::Dbl now) = nullptr;
};
KO_HOOKS(GuestMenuHooks, openCard, openRentWindow, openQuests, reopenMenu, performanceLock, performed, charmLock,
         ladyBusy, holdsClient, hostessImage, charmed)
inline GuestMenuHooks guestMenuHooks;

// The item of the loot roll 1..11; the first row for a roll outside.
LootItem lootItem(Ko::Int roll);
