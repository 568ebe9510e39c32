#pragma once
// The kinds of a guest's path through a visit: leaving, passing by and fleeing; the searches for
// a seat, a gaming seat and a counter; ordering at a table and table talk. What they share of
// each other, and what they ask of the windows.
#include "engine/core/hook_list.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

class Action;
class Character;
class Guest;
class Portal;
class SlotSeat;
struct Need;

// What the visit kinds ask of the guest window, which lies in game/gui above the actions; the
// guest window's install fills it. An empty hook is the absent case.
struct VisitHooks {
  // The guest information window forgets the guest when it shows it (nothing without it).
  void (*forgetShownGuest)(Guest &guest) = nullptr;
};
KO_HOOKS(VisitHooks, forgetShownGuest)
inline VisitHooks visitHooks;

// The last open entrance that is not the guest's arrival entrance; null for none.
Portal *chooseExit(const Guest &guest);
// A guest without a rented room gives up and leaves for the reason, a key of the "leave." texts
// ("guestLeave" on top, started); others stay.
void giveUpAndLeave(Character &character, const Ko::Char *reason);
// The need entry the Action serves: the owner's need of the id its extra data carries; null for
// none.
Need *servedNeed(Action &action);
// The Action serves the character's need at the index (out of range: none).
void linkNeed(Action &action, Character &character, Ko::Int index);
// The free seats of the kind at tables of the group whose object stands in a room the filter
// takes, each object and its seats from the last to the first. Broken or burning seats and
// tables, and seats without a table, are left out.
Ko::Memc<SlotSeat *> freeSeats(Ko::Int seatKind, const Ko::Char *tableGroup, Ko::Bool (*roomTaken)(Ko::Int room, Ko::Int wanted),
                               Ko::Int wanted);
// A room with a door that everybody may enter, each weighing 10; -1 for none.
Ko::Int drawOpenRoom();

// Each family takes over its rows.
void registerLeaveActionKinds();
void registerSeatSearchActionKinds();
void registerGuestOrderActionKinds();
void registerCounterActionKinds();
