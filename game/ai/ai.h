#pragma once
// A character's mind as far as the characters use it: the stack of running Actions, the AI
// events that run every frame, the named variables, the count of work in progress and the
// character state that decides what comes next when no Action runs.
#include "engine/core/hook_list.h"
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "game/characters/character_state.h"
#include "game/base/tul_object.h"
#include "game/base/varible.h"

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

// A guest's time in the tavern runs out by the frame's game hours.
class AIEvents_GuestTimeInTavern : public AIEventsBase {
 public:
  AIEvents_GuestTimeInTavern() : AIEventsBase(u"guestTime") {}
  void run(AI &ai) const override;
};
// A guard looks out for criminals while enabled.
class AIEvents_LookForCriminals : public AIEventsBase {
 public:
  AIEvents_LookForCriminals() : AIEventsBase(u"lookForCriminals") {}
  void run(AI &ai) const override;
};
// A worker tires while working and rests on a break, within 0 to 25; a break ends when the
// tiredness is gone, unless the worker sleeps.
class AIEvents_Tiredness : public AIEventsBase {
 public:
  AIEvents_Tiredness() : AIEventsBase(u"tiredness") {}
  void run(AI &ai) const override;
};
extern const AIEvents_GuestTimeInTavern guestTimeEvent;
extern const AIEvents_LookForCriminals lookForCriminalsEvent;
extern const AIEvents_Tiredness tirednessEvent;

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
  // The event's prototype for the entry; always true.
  Ko::Bool runEvent(AIEventEntry &entry);
  // An entry of the event: its key and prototype.
  void addEvent(const AIEventsBase &event);
  // A new Action on top of the stack, not yet set up.
  Action &pushAction();
  // The top Action; null for an empty stack.
  Action *topAction();
  // Every Action's cancel from the bottom up; with clear they all go.
  void cancelAllActions(Ko::Bool clear);

  // Version 2 and the end tag "AI": variables, the state holder, the events, the Actions and the
  // counters. A load reads versions 1 and 2 with the owner already bound; a list whose element
  // fails is emptied and fails the load.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  // After a whole game is loaded: every Action, from the top down.
  void linkReferences(Character &character);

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
