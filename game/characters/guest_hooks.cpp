// The guests' answers to the hooks of the parts below them.
#include "game/ai/ai.h"
#include "game/ai/actions/action_base.h"
#include "game/characters/guest.h"
#include "game/base/game_hooks.h"
#include "game/tavern/room.h"

using namespace Ko;

void installGuestHooks() {
  GameStateHooks &g = gameStateHooks;
  // The count hook stands for the whole set: once it is filled, a repeated call changes nothing.
  if (!g.guests.count) {
    Fill(g.guests.count, [] { return Guests.count(); });
    // The index is checked in every hook, so one out of range yields null, false or no removal.
    Fill(g.guests.at, [](Int i) -> Game::Obj * { return i >= 0 && i < Guests.count() ? &Guests[i] : nullptr; });
    Fill(g.guests.leaving, [](Int i) { return i >= 0 && i < Guests.count() && Guests[i].removalPending != 0; });
    Fill(g.guests.remove, [](Int i) {
      if (i >= 0 && i < Guests.count()) Guests.remove(i, true);
    });
  }
}
