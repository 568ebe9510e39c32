/*
 * Runs a character's current state and moves it from one state to the next. The holder keeps the
 * key, timers and references, and passes itself to a shared prototype found in the registry by
 * name. A switch finishes the old state, looks up the new one and enters it; a state whose own
 * update returns false is ended and the default state follows. Loading restores ids and the
 * prototype, and relink must run later, once the guests, workers and objects exist, to turn those
 * ids into references.
 */
#include "game/characters/character_state.h"

#include "engine/io/file.h"
#include "game/ai/ai.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
const Char StateTag[] = u"ChrState";

// The text comes from the prototype current at the call, so a finish logs the state being left and
// a start the one entered. Without an owner nothing is logged.
void Log(CharacterState &state, const Char *what) {
  if (Character *owner = state.owner()) owner->log(String(what) + state.currentKeyText());
}

// Fields go out as their raw bytes, so changing the type of a saved field changes the record.
template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }
template <typename T> void Get(File &f, T &v) { f.get(&v, sizeof(T)); }
}  // namespace

// The base operations ---------------------------------------------------------------------------------

void CharacterStateBase::start(CharacterState &state) const { Log(state, u"State Start: "); }
Bool CharacterStateBase::update(CharacterState &) const { return true; }
void CharacterStateBase::finish(CharacterState &state) const { Log(state, u"State Finish: "); }
void CharacterStateBase::ended(CharacterState &state) const { Log(state, u"State Ended: "); }
void CharacterStateBase::relink(CharacterState &) const {}

// The holder ------------------------------------------------------------------------------------------

Character *CharacterState::owner() const { return ai ? ai->owner : nullptr; }

void CharacterState::enter(const CharacterStateBase *prototype) {
  timeInState = 0;
  if (prototype) {
    // Set before start runs, so that a prototype's start can replace the limit with its own.
    timeLimit = prototype->duration;
    prototype->start(*this);
  } else {
    timeLimit = -1;
  }
}

void CharacterState::switchTo(const String &name, Bool keepAnimation) {
  Character *chr = owner();
  if (chr && chr->dead) {
    const CharacterStateBase *p = CharacterStateRegistry::lookup(name);
    // A refused switch returns before anything changes: the old state is not finished and the used
    // object is not left.
    if (!p || !p->runsWhenDead) return;
  }
  previousKey = current ? current->key : String();
  if (current) current->finish(*this);
  current = CharacterStateRegistry::find(chr, name);
  // Keeps the name as asked for, even when it is empty or unregistered. An empty one is saved as
  // such, and load resolves it to the default state again.
  currentKey = name;
  if (chr) {
    chr->leaveUsedObject(false);
    if (!keepAnimation) chr->busy = 0;
  }
  enter(current);
}

void CharacterState::switchToDefault(Bool skipFinish) {
  Character *chr = owner();
  const String name = chr ? chr->defaultState : String();
  if (chr && chr->dead) {
    const CharacterStateBase *p = CharacterStateRegistry::lookup(name);
    if (!p || !p->runsWhenDead) return;
  }
  // Unlike switchTo, this leaves previousKey as it was.
  if (current && !skipFinish) current->finish(*this);
  current = CharacterStateRegistry::find(chr, name);
  currentKey = name;
  if (chr) {
    chr->leaveUsedObject(true);
    chr->busy = 0;
  }
  enter(current);
}

Bool CharacterState::update() {
  Character *chr = owner();
  // A dead or unconscious owner only pauses such a state: it stays current, without ended or a
  // switch.
  if (chr && current && ((chr->dead && !current->runsWhenDead) || (!chr->awake && !current->runsWhenUnconscious)))
    return false;
  if (!current) return false;
  if (current->update(*this)) return true;
  // The state that is current now ends: its update may have switched already.
  if (current) current->ended(*this);
  // Finish is skipped because ended has already taken its place.
  switchToDefault(true);
  return false;
}

Bool CharacterState::pastItsLimit() const {
  // With a limit of 2 hours, 2.0 is not yet past it and 2.1 is. Limits of 0 and -1 never count as
  // passed.
  return current && current->endsAtLimit && timeLimit > 0 && timeInState > timeLimit;
}

void CharacterState::advanceTimers() {
  timeInState += gameClock.frameHours;
  runningTime += gameClock.frameHours;
}

Bool CharacterState::allowsActions() const { return !current || current->allowsActions; }

CacheRef<Image> CharacterState::iconImage() const {
  CacheRef<Image> image;
  if (current && current->icon.valid()) image = current->icon;
  return image;
}

String CharacterState::currentKeyText() const { return current ? current->key : String(); }

Bool relinkToWorker(ObjRef<Character> &ref) {
  if (ref.valid() || !ref.storedId().valid()) return false;
  for (Int i = Workers.count() - 1; i >= 0; --i)
    if (Workers[i].id() == ref.storedId()) {
      ref.relink(&Workers[i]);
      return true;
    }
  return false;
}

Bool relinkToGuest(ObjRef<Character> &ref) {
  if (ref.valid() || !ref.storedId().valid()) return false;
  for (Int i = Guests.count() - 1; i >= 0; --i)
    if (Guests[i].id() == ref.storedId()) {
      ref.relink(&Guests[i]);
      return true;
    }
  return false;
}

void CharacterState::relink() {
  // A partner that is already valid makes both calls return false without searching.
  if (!relinkToGuest(partner)) relinkToWorker(partner);
  if (!object.valid() && object.storedId().valid()) {
    for (Int i = 0; i < GameObjects.count(); ++i)
      if (GameObjects[i].id() == object.storedId()) {
        object.relink(&GameObjects[i]);
        break;
      }
  }
  // Comes last, so that the prototype finds the partner and object already restored.
  if (current) current->relink(*this);
}

// The record --------------------------------------------------------------------------------------

Bool CharacterState::save(File &f) const {
  // The fields that follow must keep the order in which load reads them.
  Put(f, Int(4));
  f.putStr(currentKey);
  Put(f, timeInState);
  Put(f, timeLimit);
  Put(f, runningTime);
  Put(f, partner.storedId());
  Put(f, object.storedId());
  Put(f, animation);
  value.save(f);
  f.putStr(StateTag);
  return true;
}

Bool CharacterState::load(File &f) {
  Int version = -1;
  Get(f, version);
  // Version starts at -1, so a failed read cannot pass for version 0.
  if (f.ok && version >= 0 && version <= 4) {
    f.getStr(currentKey);
    Get(f, timeInState);
    Get(f, timeLimit);
    Get(f, runningTime);
    UID id;
    if (version >= 1) {
      Get(f, id);
      partner.setId(id);
    }
    if (version == 4) {
      Get(f, id);
      object.setId(id);
    }
    if (version >= 2) Get(f, animation);
    if (version >= 3 && f.ok) value.load(f);
  }
  // Sets the prototype without calling start, which leaves the loaded timers and limit in place.
  // The owner must be bound before this, or an empty key cannot fall back to its default state.
  current = CharacterStateRegistry::find(owner(), currentKey);
  if (f.ok && f.getStrEqual(StateTag)) return true;
  LogWarning(String(u"Loading failed at data: ") + StateTag);
  return false;
}

// The registry --------------------------------------------------------------------------------------

const CharacterStateBase *CharacterStateRegistry::lookup(const String &name) {
  // The map yields a pointer to its stored pointer, null when the name is not registered.
  const CharacterStateBase *const *p = entries().find(name);
  return p ? *p : nullptr;
}

const CharacterStateBase *CharacterStateRegistry::find(const Character *character, const String &name) {
  // An empty name without a character stays empty and is looked up as it is.
  const String key = name.is() || !character ? name : character->defaultState;
  if (const CharacterStateBase *p = lookup(key)) return p;
  LogWarning(String(u"Failed to found state: ") + key);
  return nullptr;
}
