#pragma once
// Live scripted events: each occurrence of a definition waits for its condition and its target,
// marks the target, and plays the definition's conversation when started; the manager ticks
// them, drops the finished ones and now and then starts one by weighted choice.
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "game/base/tul_object.h"
#include "game/script/event_def.h"

namespace Ko {
class File;
}
class Character;

class ScriptedEvent {
 public:
  ScriptedEvent() { id.makeNew(); }
  ~ScriptedEvent() { id.zero(); }

  // False asks the manager to drop the occurrence.
  Ko::Bool tick();
  // The condition check of a waiting occurrence, at most once per gathered game hour.
  void update();
  // Plays the definition's conversation in the conversation mode. A definition or conversation
  // that is missing is logged and ends the occurrence; the mode stays.
  void run();
  ScriptedEvent &setTarget(TulObject *object);
  // One "Event" record, versions 1 to 3.
  Ko::Bool load(Ko::File &f);
  // Version 3.
  Ko::Bool save(Ko::File &f) const;

  Ko::UID id;
  TulRef<TulObject> target;
  Ko::String key;
  EventDef *definition = nullptr;  // the catalogue's, looked up by key
  Ko::String ignoreScript;
  Ko::Flt checkTimer = 0;  // game hours since the last condition check
  Ko::Byte waitingForCondition = 1;
  Ko::Byte attached = 0;  // the target is marked
  Ko::Byte finished = 0;  // dropped by the next manager update
  Ko::Byte canBeIgnored = 0;
  Ko::Flt waitLeft = 6;  // game hours before an ignorable occurrence is ignored

 private:
  // The target loses its mark and its references to this occurrence.
  void unmark();
  // The definition of the key while the catalogue still holds it.
  EventDef *liveDefinition();
};

// The live occurrences; their addresses stay while others come and go.
extern Ko::Memx<ScriptedEvent> scriptedEvents;
// The live occurrence of the id, the last one listed; null for none and the zero id.
ScriptedEvent *findScriptedEvent(const Ko::UID &id);

class EventManager {
 public:
  // The per-world-tick pass.
  void update();
  // Every occurrence destroyed, none running, the next pick in 24 to 36 game hours.
  void reset();
  // Occurrences of a definition key; a key the catalogue lacks adds nothing.
  void addToCharacter(const Ko::String &key, Character *character);
  void addToObject(const Ko::String &key, TulObject *object);
  void add(const Ko::String &key);
  // The "EventManager" record. A failed occurrence empties the list.
  Ko::Bool load(Ko::File &f);
  Ko::Bool save(Ko::File &f) const;

  // The occurrence started last while it is still live; null once it has been dropped.
  ScriptedEvent *running() const;
  void setRunning(ScriptedEvent *event);
  // Whether the reference still leads to the live occurrence it was made for.
  static Ko::Bool live(const ScriptedEventRef &ref);
  // Starts the first live occurrence the object carries; stale references are dropped, and an
  // object left with none loses its mark. False when nothing started.
  static Ko::Bool runFirst(TulObject &object);

  Ko::Flt nextPickIn = 24;  // game hours

 private:
  ScriptedEventRef running_;
};
extern EventManager eventManager;

// The end tags of the records.
extern const Ko::Char8 ScriptedEventModuleName[];
extern const Ko::Char8 EventManagerModuleName[];

// The tavern reset's steps: the scenario's variables and the script list emptied; the events'
// manager and the script timers.
void resetScripts();
void resetScriptedEvents();

// Fills the hooks through which the world tick, the play mode and the object core reach the
// events, the timers and the script variables; filled ones stay.
void installScriptEventHooks();
