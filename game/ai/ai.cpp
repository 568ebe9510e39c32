/*
 * Drives a character frame by frame and reads and writes its record. An update runs the AI events
 * first, then the state's timers, and then gives the frame either to the top Action or to the
 * character state. Event entries point to shared prototype objects; the record holds just their
 * keys, which a load turns back into pointers. The owner has to be bound before a load, since the
 * loaded Actions take it from the AI, and linkReferences comes after the load.
 */
#include "game/ai/ai.h"

#include "engine/math/scalar.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/record_io.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

// One constant object per event serves all characters, and the entries keep plain pointers to it,
// so anything that differs between characters belongs in the AI or its owner.
const AIEvents_GuestTimeInTavern guestTimeEvent;
const AIEvents_LookForCriminals lookForCriminalsEvent;
const AIEvents_Tiredness tirednessEvent;

namespace {
const Char AITag[] = u"AI";
const Char EventTag[] = u"AI Events";
// The least stored sizes: a named variable (its name and an empty value record), an event entry,
// and the oldest Action record with empty texts.
constexpr Int LeastVariable = LeastText + 4 + LeastText + 4 + LeastText;
constexpr Int LeastEvent = 4 + LeastText + LeastText;
constexpr Int LeastAction = 4 + 48 + 1 + (4 + LeastText + 8 + 48 + LeastText + LeastText) + 4 + 12 + 12 + 4 +
                            LeastText + LeastText;

// Letter case counts. For an unknown key the result is null: the entry then does nothing, but
// keeps its key and is saved with it again.
const AIEventsBase *EventOfKey(const String &key) {
  const AIEventsBase *const events[] = {&tirednessEvent, &guestTimeEvent, &lookForCriminalsEvent};
  for (const AIEventsBase *event : events)
    if (Equal(key, event->key, true)) return event;
  return nullptr;
}

Bool LoadEvent(File &f, AIEventEntry &entry) {
  Int version = -1;
  Get(f, version);
  if (f.ok && version == 0) {
    f.getStr(entry.key);
    entry.prototype = EventOfKey(entry.key);
  }
  return ReadEndTag(f, EventTag);
}

Bool LoadVariables(File &f, Map<String, Varible> &variables) {
  variables.clear();
  Int count = 0;
  Get(f, count);
  if (!CountFits(f, count, LeastVariable)) return false;
  for (Int i = 0; i < count; ++i) {
    const String name = f.getStr();
    // The read is checked before getOrCreate, so a broken name does not create a variable.
    if (!f.ok || !variables.getOrCreate(name)->load(f)) {
      variables.clear();
      return false;
    }
  }
  return true;
}

Bool LoadEvents(File &f, Memc<AIEventEntry> &events) {
  events.clear();
  UInt count = 0;
  f.getUInt(count);
  // Widened to Long first, because a damaged count above the Int range would turn negative as an
  // Int.
  if (!CountFits(f, Long(count), LeastEvent)) {
    LogWarning(String(u"Loading failed at data: ") + EventTag);
    return false;
  }
  Bool ok = true;
  for (UInt i = 0; ok && i < count; ++i) ok = LoadEvent(f, events.New());
  if (ok && f.ok) return true;
  events.clear();
  return false;
}
}  // namespace

// The events -------------------------------------------------------------------------------------

void AIEvents_GuestTimeInTavern::run(AI &ai) const {
  if (Guest *guest = asGuest(ai.owner)) guest->timeLeft -= gameClock.frameHours;
}

void AIEvents_LookForCriminals::run(AI &ai) const {
  if (!enabled) return;
  if (Worker *worker = asWorker(ai.owner)) worker->lookForCriminals();
}

// At these rates a rested worker reaches the cap of 25 after about 71 game hours of work (25 /
// 0.35), and a break takes 10 game hours to bring 25 down to 0 (25 / 2.5).
void AIEvents_Tiredness::run(AI &ai) const {
  Worker *worker = asWorker(ai.owner);
  if (!worker) return;
  if (worker->onBreak) {
    worker->tiredness -= 2.5f * gameClock.frameHours;
    const String state = ai.state.currentKeyText();
    // Has to come before the clamp below, which lifts negative values to 0 and would hide that the
    // rest is complete.
    if (worker->tiredness < 0 && !Equal(state, u"sleeping", true) && !Equal(state, u"sleepingGuest", true)) {
      worker->onBreak = 0;
      worker->chat.add(String(u"breakStop"));
      ai.state.switchToDefault(false);
    }
  } else {
    worker->tiredness += 0.35f * gameClock.frameHours;
  }
  worker->tiredness = Min(Max(worker->tiredness, 0.0f), 25.0f);
}

// The AI -----------------------------------------------------------------------------------------

AI::AI() = default;
AI::~AI() = default;

void AI::bindOwner(Character *character) {
  owner = character;
  state.setOwner(this);
  // Each Action holds its own reference to the owner, so those already on the stack must follow a
  // change too.
  for (Int i = actions.count() - 1; i >= 0; --i) {
    if (character) actions[i].owner.set(character);
    else actions[i].owner.clear();
  }
}

Bool AI::runEvent(AIEventEntry &entry) {
  if (entry.prototype) entry.prototype->run(*this);
  return true;
}

// Adding the same event twice makes it run twice a frame; a worker would tire at double speed.
void AI::addEvent(const AIEventsBase &event) {
  AIEventEntry &entry = events.New();
  entry.key = event.key;
  entry.prototype = &event;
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
  for (Int i = events.count() - 1; i >= 0; --i) runEvent(events[i]);
  state.advanceTimers();
  // A state past its limit is updated even while Actions wait, and may change what the next line
  // asks: whether Actions are allowed and whether there are still some.
  if (actions.count() && state.pastItsLimit()) state.update();
  if (state.allowsActions() && actions.count()) {
    // What is on top when the update returns goes, even an Action the update pushed.
    if (!actions.last().update()) actions.remove(actions.count() - 1, true);
    return;
  }
  // owner->events is the character's own list, not the AI events run above; while it has entries
  // the state waits.
  if (!customAI && !(owner && owner->events.count())) state.update();
}

Bool AI::save(File &f) const {
  Put(f, Int(2));
  Put(f, Int(variables.count()));
  for (Int i = 0; i < variables.count(); ++i) {
    f.putStr(variables.key(i));
    if (!variables[i].save(f)) return false;
  }
  if (!state.save(f)) return false;
  f.putUInt(UInt(events.count()));
  for (Int i = 0; i < events.count(); ++i) {
    Put(f, Int(0));
    f.putStr(events[i].key);
    f.putStr(EventTag);
  }
  Put(f, customAI);
  Put(f, activityValue);
  // A failing Action fails the whole record: a count the reader would misread is never left.
  f.putUInt(UInt(actions.count()));
  for (Int i = 0; i < actions.count(); ++i)
    if (!actions[i].save(f)) return false;
  // Written a second time on purpose of the layout: version 1 records have customAI only here, and
  // load reads this place for both versions.
  Put(f, customAI);
  Put(f, breakBlockCount);
  f.putStr(AITag);
  return f.ok;
}

Bool AI::load(File &f) {
  Int version = -1;
  Get(f, version);
  // For another version nothing is changed and the end tag must follow at once.
  if (f.ok && (version == 1 || version == 2)) {
    if (version == 1) {
      Int unused = 0;
      Get(f, unused);
    }
    if (!LoadVariables(f, variables)) {
      LogWarning(String(u"Loading failed at data: ") + AITag);
      return false;
    }
    state.setOwner(this);
    if (!state.load(f)) return false;
    if (!LoadEvents(f, events)) return false;
    if (version == 2) {
      Get(f, customAI);
      Get(f, activityValue);
    }
    while (actions.count()) actions.removeLast();
    UInt count = 0;
    f.getUInt(count);
    Bool ok = CountFits(f, Long(count), LeastAction);
    for (UInt i = 0; ok && i < count; ++i) ok = actions.New().load(f);
    if (!ok || !f.ok) {
      while (actions.count()) actions.removeLast();
      LogWarning(String(u"Loading failed at data: ") + AITag);
      return false;
    }
    for (Int i = actions.count() - 1; i >= 0; --i) {
      if (owner) actions[i].owner.set(owner);
      else actions[i].owner.clear();
    }
    Get(f, customAI);
    Get(f, breakBlockCount);
  }
  return ReadEndTag(f, AITag);
}

void AI::linkReferences(Character &character) {
  for (Int i = actions.count() - 1; i >= 0; --i) actions[i].linkReferences(character);
}
