#pragma once
// What the guest's interaction menu asks of the windows, which their owners fill; an empty hook
// is the absent case its comment names. The loot table a thief draws from.
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"

class Guest;
struct LootItem;
struct Resident;

// Filled by game/gui (guest_window_hooks.cpp, rent_room.cpp): each opens a window or the
// interaction ring, which lie above the characters, so the menu cannot call them.
struct GuestMenuHooks {
  // Windows: the guest card, the rent-room window, the adventurer quests, and the interaction
  // popup opened again on the guest (none without them).
  void (*openCard)(Guest &guest) = nullptr;
  void (*openRentWindow)(Guest &guest) = nullptr;
  void (*openQuests)(Guest &guest) = nullptr;
  void (*reopenMenu)(Guest &guest) = nullptr;
};
KO_HOOKS(GuestMenuHooks, openCard, openRentWindow, openQuests, reopenMenu)
inline GuestMenuHooks guestMenuHooks;

// The item of the loot roll 1..11; the first row for a roll outside.
LootItem lootItem(Ko::Int roll);
