#pragma once
#include "engine/core/hook_list.h"
// A guest's needs met with the tavern's furniture: a night in a bed, the outhouse, a smoke at its
// seat, a bath a worker prepares, and pastimes at chests, washstands, mirrors, darts and boards.
class Character;

// What the kinds ask of the effects; an empty hook is the absent case.
struct GuestServiceHooks {
  // The smoke effect 1.2 above the smoker (none without it).
  void (*spawnSmoke)(Character &smoker) = nullptr;
};
KO_HOOKS(GuestServiceHooks, spawnSmoke)
inline GuestServiceHooks guestServiceHooks;

// Each family takes over its rows.
void registerGuestSleepActionKinds();
void registerGuestServiceActionKinds();
// Chests, washstands, the mirror, darts, the notice board and a book back to its shelf.
void registerGuestLeisureActionKinds();
