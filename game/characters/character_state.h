#pragma once
// What a character does whenever its AI has no Action to run: one state holder per character,
// naming its state and keeping the timers and references the state needs, over shared state
// prototypes that hold only their constant properties and their behaviour; a registry maps
// state names to prototypes.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "game/base/tul_object.h"
#include "game/base/varible.h"

namespace Ko {
class File;
}
class AI;
class Character;
class CharacterState;
class GameObject;

// The prototype of one state. It keeps nothing of any one character.
class CharacterStateBase {
 public:
  explicit CharacterStateBase(const Ko::Char *own_key) : key(own_key) {}
  CharacterStateBase(const CharacterStateBase &) = delete;
  CharacterStateBase &operator=(const CharacterStateBase &) = delete;
  virtual ~CharacterStateBase() = default;

  // Entered: logs "State Start: " and the key.
  virtual void start(CharacterState &state) const;
  // While current and no Action runs; false when the state has ended.
  virtual Ko::Bool update(CharacterState &state) const;
  // Left for another state: logs "State Finish: ".
  virtual void finish(CharacterState &state) const;
  // Its own update ended it: logs "State Ended: ". The default state follows without finish.
  virtual void ended(CharacterState &state) const;
  // After a load, once the holder's references are back.
  virtual void relink(CharacterState &state) const;

  Ko::String key;
  Ko::UID icon;  // zero: none
  Ko::Byte allowsActions = 1;
  Ko::Flt duration = -1;  // game hours; below 0 no limit
  Ko::Byte chatBubbles = 1;
  Ko::Byte approachable = 1;
  Ko::Byte fussTarget = 1;
  Ko::Byte runsWhenDead = 0;
  Ko::Byte runsWhenUnconscious = 0;
  Ko::Byte servable = 0;
  Ko::Int priority = 2;  // above 2 no scripted animation plays
  // Its own update ends it once its time limit has passed; the AI then asks it even while an
  // Action runs, or a walk or a pastime that never ends would hold the character in it for good.
  Ko::Byte endsAtLimit = 0;
};

class CharacterState {
 public:
  CharacterState() = default;
  CharacterState(const CharacterState &) = delete;
  CharacterState &operator=(const CharacterState &) = delete;
  virtual ~CharacterState() = default;

  virtual void setOwner(AI *owner_ai) { ai = owner_ai; }
  // Enters the state registered under the name (an empty name: the owner's default state).
  // keepAnimation false also clears the body's busy flag. A dead owner enters only states that
  // run while dead.
  virtual void switchTo(const Ko::String &name, Ko::Bool keepAnimation);
  // Enters the owner's default state; skipFinish leaves the current state's finish out.
  virtual void switchToDefault(Ko::Bool skipFinish);

  // One state step; false when nothing runs or the state ended (the default state then follows).
  Ko::Bool update();
  // A state that ends at its limit is past a limit above 0.
  Ko::Bool pastItsLimit() const;
  // The frame's game hours onto both timers.
  void advanceTimers();
  // True without a current state.
  Ko::Bool allowsActions() const;
  Ko::CacheRef<Ko::Image> iconImage() const;
  // The current prototype's key, empty without one.
  Ko::String currentKeyText() const;
  // After a whole game is loaded: the partner among guests then workers, the object among the
  // game objects, then the prototype's relink.
  void relink();

  // Version 4 and the end tag "ChrState". A load reads versions 0 to 4 (any other reads nothing
  // before the tag), finds the prototype by the name and keeps the references as ids; false,
  // logged, when the end tag does not follow.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  // The character of the owning AI; null without one.
  Character *owner() const;
  // The current state has not outlived its time limit yet (a limit of -1 is outlived at once).
  Ko::Bool withinLimit() const { return timeInState <= timeLimit; }

  Ko::String currentKey;
  const CharacterStateBase *current = nullptr;
  Ko::String previousKey;
  AI *ai = nullptr;
  Ko::Flt timeInState = 0;
  Ko::Flt timeLimit = -1;
  Ko::Flt runningTime = 0;  // never reset but by loading
  ObjRef<Character> partner;
  ObjRef<GameObject> object;
  Ko::UID animation;
  Varible value;

 private:
  void enter(const CharacterStateBase *prototype);
};

// From state names to prototypes, built once when the program starts; names are compared with
// their letter case.
class CharacterStateRegistry {
 public:
  // The prototype of the name (an empty name: the character's default state); null, logged as a
  // warning, when there is none.
  static const CharacterStateBase *find(const Character *character, const Ko::String &name);
  // Without a warning.
  static const CharacterStateBase *lookup(const Ko::String &name);
  static Ko::Map<Ko::String, const CharacterStateBase *> &entries();
};

// A state that acts each time its hour in the state is full starts the next hour at `start` hours
// in, counted from where the hour ran out; overdue by more than that, at `start` afresh.
inline void restartHour(Ko::Flt &timeInState, Ko::Flt start) {
  const Ko::Flt next = timeInState - 1.0f + start;
  timeInState = next <= 1.0f ? next : start;
}

// Stores the worker, searched from the list's last element to its first, whose id the reference
// keeps; false when the reference is already valid, its id is zero or none matches.
Ko::Bool relinkToWorker(ObjRef<Character> &ref);
// The same over the guest list.
Ko::Bool relinkToGuest(ObjRef<Character> &ref);
