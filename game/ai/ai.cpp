#include "game/ai/ai.h"

#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/characters/character.h"

using namespace Ko;

AI::AI() = default;
AI::~AI() = default;

void AI::bindOwner(Character *character) {
  owner = character;
  state.setOwner(this);
  for (Int i = actions.count() - 1; i >= 0; --i) {
    if (character) actions[i].owner.set(character);
    else actions[i].owner.clear();
  }
}

Action &AI::pushAction() { return actions.New(); }

Action *AI::topAction() { return actions.count() ? &actions.last() : nullptr; }

void AI::cancelAllActions(Bool clear) {
  for (Int i = 0; i < actions.count(); ++i)
    if (actions[i].prototype) actions[i].prototype->cancel(actions[i]);
  if (clear)
    while (actions.count()) actions.removeLast();
}

void AI::update() {
  for (Int i = events.count() - 1; i >= 0; --i)
    if (events[i].prototype) events[i].prototype->run(*this);
  state.advanceTimers();
  if (state.allowsActions() && actions.count()) {
    // What is on top when the update returns goes, even an Action the update pushed.
    if (!actions.last().update()) actions.remove(actions.count() - 1, true);
    return;
  }
  if (!customAI && !(owner && owner->events.count())) state.update();
}
