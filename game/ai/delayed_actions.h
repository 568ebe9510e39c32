#pragma once
// Actions that start later than they are decided: one list ordered by due time, whose first
// entry, once due, becomes an Action on its character's stack, one a tick.
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/io/file.h"
#include "game/base/tul_object.h"

class ActionBase;
class Character;

struct DelayedAction {
  Ko::String tag = u"delayedAction";  // the end tag of its record
  const ActionBase *prototype = nullptr;
  Ko::String key;  // the kind's saved name, kept as read when no kind has it
  ObjRef<Character> character;
  TulRef<TulObject> target;  // what the character turns to when it starts; may be empty
  Ko::Flt registeredAt = 0;  // base-speed seconds of the game clock
  Ko::Flt delay = 0;
  Ko::Byte stopFirst = 0;    // stop and drop the path first
  Ko::String text;           // the new Action's extra text; not saved

  Ko::Flt due() const { return registeredAt + delay; }
  // After a whole game is loaded: the character among the workers, then the guests; the target
  // among the selectables.
  void linkReferences();
};

class DelayedActionController {
 public:
  // After every entry due at the same time or earlier.
  void add(const ActionBase &prototype, Character &character, Ko::Flt delay, Ko::Bool stopFirst, TulObject *target,
           const Ko::String &text);
  // Once a tick: the first entry, when due, starts (when its character may run its kind) and goes.
  void run();
  // Every entry of the character goes; the others keep their order.
  void cancelFor(const Character &character);
  void clear() { entries.clear(); }
  // Version 1: the varint count, the entries, the end tag "delayedActionController". A damaged
  // list is emptied and fails the load.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  void linkReferences();

  Ko::String name = u"delayedActionController";
  Ko::Memx<DelayedAction> entries;  // the soonest first
};
inline DelayedActionController delayedActionController;
