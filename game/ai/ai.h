#pragma once
// A character's mind as far as the characters use it: the stack of running Actions, the AI
// events that run every frame, the named variables, the count of work in progress and the
// character state that decides what comes next when no Action runs.
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "game/characters/character_state.h"
#include "game/objects/tul_object.h"
#include "game/objects/varible.h"

class AI;
class Action;
class Character;

// The prototype of an AI event, run every frame for every entry that names it.
class AIEventsBase {
 public:
  explicit AIEventsBase(const Ko::Char *event_key) : key(event_key) {}
  virtual ~AIEventsBase() = default;
  virtual void run(AI &ai) const = 0;

  Ko::String key;
  Ko::Byte enabled = 1;
};

struct AIEventEntry {
  Ko::String key;
  const AIEventsBase *prototype = nullptr;  // null: the entry does nothing
};

class AI {
 public:
  AI();
  AI(const AI &) = delete;
  AI &operator=(const AI &) = delete;
  virtual ~AI();

  // The owner of the AI, its state holder and every Action, top first.
  virtual void bindOwner(Character *character);

  // The events from the last to the first, the state timers, then the top Action when the state
  // allows Actions, else the state itself (unless scripts drive the character).
  void update();
  // A new Action on top of the stack, not yet set up.
  Action &pushAction();
  // The top Action; null for an empty stack.
  Action *topAction();
  // Every Action's cancel from the bottom up; with clear they all go.
  void cancelAllActions(Ko::Bool clear);

  Ko::Map<Ko::String, Varible> variables;
  Ko::Int breakBlockCount = 0;  // work Actions in progress that keep a worker from its break
  Ko::Byte customAI = 0;
  Ko::Flt activityValue = 0;
  Character *owner = nullptr;
  Ko::Memx<Action> actions;  // first the bottom, last the top
  Ko::Memc<AIEventEntry> events;
  CharacterState state;
  TulRef<TulObject> target;
};
