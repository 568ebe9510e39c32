#pragma once
// A guest's bodily needs met with the tavern's furniture: a night in a bed, the outhouse, a smoke
// at its seat, and a bath a worker prepares.
class Character;

// What the kinds ask of the effects; an empty hook is the absent case.
struct GuestServiceHooks {
  // The smoke effect 1.2 above the smoker (none without it).
  void (*spawnSmoke)(Character &smoker) = nullptr;
};
inline GuestServiceHooks guestServiceHooks;

// Each family takes over its rows.
void registerGuestSleepActionKinds();
void registerGuestServiceActionKinds();
