/*
 * Runs the occurrences of catalogue events, from being picked or added to their conversation.
 * EventManager::update ticks each occurrence and now and then draws a new one by weight. An
 * occurrence waits for its condition, marks its target object, and then either runs through
 * runFirst or is ignored once its wait is over; a forced one runs at once. Scripts run on the way
 * can change the catalogue or reset the manager, so definitions are looked up again by key and
 * occurrences are checked by address and id before they are touched again.
 */
#include "game/script/scripted_event.h"

#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_lookups.h"
#include "game/base/game_hooks.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/frame/starters.h"
#include "game/base/weighted_choice.h"
#include "game/frame/world_modes.h"
#include "game/base/game_log.h"
#include "game/gui/game_windows.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "game/script/script_timer.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"

using namespace Ko;

const Ko::Char8 ScriptedEventModuleName[] = "Event";
const Ko::Char8 EventManagerModuleName[] = "EventManager";

Memx<ScriptedEvent> scriptedEvents{32};
EventManager eventManager;

namespace {
// The smallest stored occurrence: its version and a one-byte end tag.
constexpr ULong MinEventBytes = 5;

template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }
template <typename T> void Get(File &f, T &v) { f.get(&v, sizeof(T)); }

void DevLog(const String &text) {
  guiDevLog.add(text, 2);
}

// A chunk run as a record of its own; empty text runs nothing.
void RunChunk(const String &source, const String &key) {
  if (!source.is()) return;
  Script script;
  script.key = key;
  script.source = String8(source);
  script.run();
}

// Whether the occurrence at the address is still the one with the id: a script it ran may have
// reset the manager.
Bool Alive(const ScriptedEvent *event, const UID &id) {
  // The address is checked first, so the id is read only from a place the list still holds. The id
  // then tells a new occurrence at the same address from the old one.
  return scriptedEvents.validIndex(event) >= 0 && event->id == id;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// ScriptedEvent

ScriptedEvent &ScriptedEvent::setTarget(TulObject *object) {
  target.set(object);
  return *this;
}

// Refreshes the cached pointer by key, since a script may have changed the catalogue since the
// last lookup. Null means the key is gone.
EventDef *ScriptedEvent::liveDefinition() {
  definition = scenario.events.find(key);
  return definition;
}

void ScriptedEvent::unmark() {
  TulObject *object = target.get();
  if (!object) return;
  object->hasEvent = 0;
  Memx<ScriptedEventRef> &refs = object->events;
  // Goes downwards so that a removal does not make the loop skip an entry.
  for (Int i = refs.count() - 1; i >= 0; --i)
    if (refs[i].event == this) refs.remove(i, true);
}

// False asks the manager to remove the occurrence. One that finishes during a tick still returns
// true and is removed on the next tick, by the check of finished.
Bool ScriptedEvent::tick() {
  if (finished) return false;
  // A target known only by its stored id is searched for again each tick until the object is
  // found.
  if (!target.valid() && target.storedId().valid()) target.relink(findTulObjectById(target.storedId()));
  // Copied to the stack because a script run below may destroy this occurrence, and its members
  // with it.
  const UID self = id;
  EventDef *def = liveDefinition();
  if (!def) {
    // Its definition left the catalogue: nothing can play it any more.
    unmark();
    finished = 1;
    return false;
  }
  // A forced definition skips the condition, the marking and the ignore wait.
  if (def->force) {
    // Started and over: a target marked now would lead a click to nothing.
    run();
    if (Alive(this, self)) finished = 1;
    return true;
  }
  // The wait starts once the target is marked. Without canBeIgnored it runs down with no effect,
  // and the mark stays until the occurrence is run.
  if (attached) {
    waitLeft -= gameClock.frameHours;
    if (canBeIgnored && waitLeft < 0) {
      RunChunk(ignoreScript, key);
      // After the ignore script, no member may be touched until the occurrence is known to exist.
      // If it is gone, true keeps the manager from removing anything.
      if (!Alive(this, self)) return true;
      unmark();
      finished = 1;
    }
    return true;
  }
  if (waitingForCondition) {
    update();
    // When the condition passes, control falls through and the target is marked in the same tick.
    if (!Alive(this, self) || waitingForCondition) return true;
  }
  if (TulObject *object = target.get()) {
    object->hasEvent = 1;
    ScriptedEventRef &ref = object->events.New();
    ref.event = this;
    ref.id = id;
    attached = 1;
  }
  return true;
}

// Tests the condition about once a game hour and, when it passes, chooses the target. A failed
// test leaves waitingForCondition set for the next check.
void ScriptedEvent::update() {
  checkTimer += gameClock.frameHours;
  if (!(checkTimer > 1.0f) || !liveDefinition()) return;
  // The next check comes an hour after this one was due.
  checkTimer = checkTimer < 2.0f ? checkTimer - 1.0f : 0.0f;
  const UID self = id;
  // A copy, because the condition's script may change the catalogue the text belongs to. An empty
  // condition counts as passed.
  const String condition = definition->condition;
  if (condition.is() && !scriptRunner.testCondition(String8(condition), key)) return;
  // Both the occurrence and its definition may have gone during the test, and the lines below read
  // both.
  if (!Alive(this, self) || !liveDefinition()) return;
  DevLog(u"Event Initialize Succes");
  waitingForCondition = 0;
  const Int kind = definition->target;
  const String filter = definition->extra;
  // Any other kind leaves the target as it was.
  if (kind == EVENT_TARGET_GUEST) setTarget(Guest::randomGuest(filter));
  else if (kind == EVENT_TARGET_WORKER) setTarget(findRandomWorker(filter));
  TulObject *object = target.get();
  DevLog(String(u"Target: ") + (object ? object->name() : String()));
}

void ScriptedEvent::run() {
  eventManager.setRunning(this);
  EventDef *def = liveDefinition();
  Conversation *conversation = def ? scenario.conversations.find(def->c_key) : nullptr;
  // Set before the conversation is checked, so an event whose conversation is missing is not tried
  // again every tick.
  finished = 1;
  unmark();
  if (!conversation) {
    // Content names what is missing; the game goes on in its mode.
    LogWarning(String(u"Event error: ") + key);
    return;
  }
  modeConversation.conversation = conversation;
  modeConversation.eventConversation = def->showP ? 0 : 1;
  setMode(ModeId::Conversation);
}

// The definition is not written; load() finds it again by key. A change to these fields needs a
// new version number and a matching branch there.
Bool ScriptedEvent::save(File &f) const {
  Put(f, Int(3));
  f.put(&target.storedId(), 16);
  f.put(&id, 16);
  f.putStr(key);
  Put(f, waitingForCondition);
  Put(f, attached);
  Put(f, finished);
  Put(f, canBeIgnored);
  Put(f, waitLeft);
  f.putStr(ignoreScript);
  f.putStr(ScriptedEventModuleName);
  return f.ok;
}

Bool ScriptedEvent::load(File &f) {
  Int version = -1;
  Get(f, version);
  // Version 1 has no id, version 2 adds it, and version 3 adds the ignore script at the end. Older
  // records are read by skipping what they lack.
  if (version >= 1 && version <= 3) {
    UID stored;
    f.get(&stored, 16);
    target.setId(stored);
    if (version >= 2) f.get(&id, 16);
    f.getStr(key);
    Get(f, waitingForCondition);
    Get(f, attached);
    Get(f, finished);
    Get(f, canBeIgnored);
    Get(f, waitLeft);
    if (version == 3) f.getStr(ignoreScript);
    if (stored.valid()) target.relink(findTulObjectById(stored));
    if (EventDef *def = liveDefinition()) {
      if (version >= 2) ignoreScript = def->ignore;
    } else {
      // With no definition left, the occurrence is marked finished and the next tick has it
      // removed.
      finished = 1;
    }
  }
  String tag = f.getStr();
  if (!f.ok || !Equal(tag, ScriptedEventModuleName)) {
    LogWarning(String(u"Loading failed at data: ") + ScriptedEventModuleName);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// EventManager

ScriptedEvent *EventManager::running() const {
  return live(running_) ? running_.event : nullptr;
}

// The id is kept beside the address so that running() gives null once the occurrence is gone, even
// if another has taken its place.
void EventManager::setRunning(ScriptedEvent *event) {
  running_.event = event;
  running_.id = event ? event->id : UID();
}

Bool EventManager::live(const ScriptedEventRef &ref) {
  return ref.event && ref.id.valid() && Alive(ref.event, ref.id);
}

// Drops dead references from the front until a live one is found, and runs that one. The index
// stays at 0, as each removal moves the next entry there.
Bool EventManager::runFirst(TulObject &object) {
  Memx<ScriptedEventRef> &refs = object.events;
  for (Int i = 0; i < refs.count();) {
    if (!live(refs[i])) {
      refs.remove(i, true);
      continue;
    }
    // run() unmarks the object and so edits this same list; the loop must end here.
    refs[i].event->run();
    return true;
  }
  object.hasEvent = 0;
  return false;
}

void EventManager::update() {
  for (Int i = scriptedEvents.count() - 1; i >= 0; --i) {
    // A script an occurrence ran may have shortened the list.
    if (i >= scriptedEvents.count()) continue;
    ScriptedEvent &event = scriptedEvents[i];
    const UID self = event.id;
    if (event.tick()) continue;
    // tick() may have run a script that already emptied the list, so the element is removed only
    // if it is still the same one.
    if (Alive(&event, self)) scriptedEvents.removeElement(&event, true);
  }

  nextPickIn -= gameClock.frameHours;
  if (nextPickIn >= 0) return;
  // Restarted before candidates are gathered, so a pick that finds none also waits for the next
  // countdown.
  restartCountdown(nextPickIn, Random.randomFloat(16.0f, 36.0f));
  Memc<Varible> candidates;
  const Map<String, EventDef> &catalogue = scenario.events;
  for (Int i = catalogue.count() - 1; i >= 0; --i) {
    const EventDef &def = catalogue[i];
    if (def.lock || tavernState.effectiveFame > def.minFame) continue;
    Varible &v = candidates.New();
    v.set(def.weight);
    v.name = catalogue.key(i);
  }
  if (!candidates.count()) return;
  String key = WeightedChoice::pickVariableName(candidates);
  if (EventDef *def = scenario.events.find(key)) {
    ScriptedEvent &event = scriptedEvents.New();
    event.key = key;
    event.definition = def;
    // A drawn event can be ignored whatever its definition says, unlike one placed by add() or
    // addToCharacter().
    event.canBeIgnored = 1;
    event.waitLeft = def->ignoreWait;
    event.ignoreScript = def->ignore;
  }
  if (scriptedEvents.count()) {
    const EventDef *newest = scriptedEvents.last().definition;
    DevLog(String(u"New Event Initialized Try : ") + (newest ? newest->name : String()));
  }
}

// References still held by objects are not visited here; live() finds them dead later and runFirst
// drops them.
void EventManager::reset() {
  nextPickIn = Flt(Random(24, 36));
  scriptedEvents.clear();
  running_ = ScriptedEventRef();
}

void EventManager::addToCharacter(const String &key, Character *character) {
  const EventDef *def = scenario.events.find(key);
  if (!def) return;
  // Set before the chunk runs, so that script functions working on the current character reach
  // this one.
  if (character) scriptList.currentCharacter.set(character);
  else scriptList.currentCharacter.clear();
  // Copied first: the chunk may change the catalogue.
  const String extraEfect = def->extraEfect;
  RunChunk(extraEfect, key);
  // The earlier pointer may no longer be good after the chunk, and the event itself may have been
  // removed.
  def = scenario.events.find(key);
  if (!def) return;
  ScriptedEvent &event = scriptedEvents.New();
  event.key = key;
  event.definition = const_cast<EventDef *>(def);
  event.canBeIgnored = def->canBeignored;
  event.waitLeft = def->ignoreWait;
  event.ignoreScript = def->ignore;
  event.setTarget(character);
  event.waitingForCondition = 0;
}

void EventManager::addToObject(const String &key, TulObject *object) {
  EventDef *def = scenario.events.find(key);
  if (!def) return;
  ScriptedEvent &event = scriptedEvents.New();
  event.key = key;
  event.definition = def;
  // An event on an object is not ignorable, so the mark stays until it is run.
  event.canBeIgnored = 0;
  event.waitLeft = def->ignoreWait;
  event.ignoreScript = def->ignore;
  event.setTarget(object);
  event.waitingForCondition = 0;
}

// Clearing waitingForCondition skips update(), and with it both the condition and the choice of a
// guest or worker. A forced definition runs on its next tick.
void EventManager::add(const String &key) {
  EventDef *def = scenario.events.find(key);
  if (!def) return;
  ScriptedEvent &event = scriptedEvents.New();
  event.key = key;
  event.definition = def;
  event.canBeIgnored = def->canBeignored;
  event.waitLeft = def->ignoreWait;
  event.ignoreScript = def->ignore;
  event.waitingForCondition = 0;
}

Bool EventManager::save(File &f) const {
  Put(f, Int(1));
  Put(f, nextPickIn);
  f.putUInt(UInt(scriptedEvents.count()));
  for (Int i = 0; i < scriptedEvents.count(); ++i) scriptedEvents[i].save(f);
  f.putStr(EventManagerModuleName);
  return f.ok;
}

Bool EventManager::load(File &f) {
  Int version = -1;
  Get(f, version);
  Bool ok = true;
  if (version == 1) {
    Get(f, nextPickIn);
    UInt n = 0;
    f.getUInt(n);
    scriptedEvents.clear();
    if (!f.ok || !CountFits(f, n, MinEventBytes)) {
      f.ok = false;
      LogWarning(String(u"Loading failed at data: ") + EventManagerModuleName);
      return false;
    }
    scriptedEvents.setNum(Int(n));
    // Stops at the first bad record, since the position of the next one is then unknown.
    for (Int i = 0; i < scriptedEvents.count() && ok; ++i) ok = scriptedEvents[i].load(f);
    if (!ok || !f.ok) {
      scriptedEvents.clear();
      ok = false;
    }
  }
  String tag = f.getStr();
  if (!ok) return false;
  if (!f.ok || !Equal(tag, EventManagerModuleName)) {
    LogWarning(String(u"Loading failed at data: ") + EventManagerModuleName);
    return false;
  }
  return true;
}

void resetScripts() {
  scenario.variables.clear();
  scriptList.clear();
}

// Timers go together with the events, so that no action scheduled earlier fires after the reset.
void resetScriptedEvents() {
  eventManager.reset();
  scriptTimers.clear();
}

// ---------------------------------------------------------------------------------------------
// Wiring

ScriptedEvent *findScriptedEvent(const UID &id) {
  if (!id.valid()) return nullptr;
  for (Int i = scriptedEvents.count() - 1; i >= 0; --i)
    if (scriptedEvents[i].id == id) return &scriptedEvents[i];
  return nullptr;
}

void installScriptEventHooks() {
  // The start-up's first pick lies 24 to 36 game hours ahead.
  eventManager.reset();
}
