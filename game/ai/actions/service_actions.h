#pragma once
// The kinds that serve a guest: taking its order at the table and bringing what it ordered;
// with the service roll and the state questions they share with cooking and the counter.

#include "engine/core/string.h"

class Action;
class Character;
class Order;

namespace ServiceWork {
// The guest's current state by its prototype's key, else the name it was switched to.
bool inState(const Character &guest, const char16_t *state);
// A state that lets it be served, on a seat.
bool canBeServed(const Character &guest);
// The taken order fails with its reason; a guest still waiting for it on his seat is told (the
// need rests and counts a failure) and goes back to his default state instead of waiting out his
// patience.
void failTakenOrder(Order &order, const Ko::String &reason);
}  // namespace ServiceWork

// The kinds take over their rows: order taking and serving, cooking and the counter.
void registerServiceActionKinds();
void registerCookingActionKinds();
