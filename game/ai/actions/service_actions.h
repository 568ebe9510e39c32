#pragma once
// The kinds that serve a guest: taking its order at the table and bringing what it ordered;
// with the service roll and the state questions they share with cooking and the counter.

class Action;
class Character;

namespace ServiceWork {
// The guest's current state by its prototype's key, else the name it was switched to.
bool inState(const Character &guest, const char16_t *state);
// A state that lets it be served, on a seat.
bool canBeServed(const Character &guest);
}  // namespace ServiceWork

// The kinds take over their rows: order taking and serving, cooking and the counter.
void registerServiceActionKinds();
void registerCookingActionKinds();
