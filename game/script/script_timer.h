#pragma once
// Delayed script actions: each waits its game hours, is performed once in the first frame its
// delay falls below zero, and is dropped.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class File;
}

enum SCRIPT_TIMER_TYPE : Ko::Int {
  SCRIPT_TIMER_VARIABLE = 0,  // sets a script variable to true
  SCRIPT_TIMER_SCRIPT = 1,
  SCRIPT_TIMER_CONVERSATION = 2,
  SCRIPT_TIMER_EVENT = 3,
  SCRIPT_TIMER_CHALLENGE = 4,  // unlocks it
  SCRIPT_TIMER_CONVERSATION_EVENT = 5,  // a conversation in the event window
};

struct ScriptTimer {
  Ko::Int type = SCRIPT_TIMER_VARIABLE;
  Ko::Byte flag = 0;  // carried with the record
  Ko::String key;
  Ko::Flt delay = 0;  // game hours still to wait

  // One frame's game hours pass; false once the action is due.
  Ko::Bool update();
  // What the action does when due; a key that names nothing does nothing, but a conversation
  // action enters the conversation mode all the same.
  void perform() const;
  // Version 0 with the end tag "Timer".
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};

// The pending actions in the order they were scheduled.
extern Ko::Memc<ScriptTimer> scriptTimers;

// The world tick's pass, from the last action to the first; a due one leaves the list (the last
// entry takes its place) before it is performed.
void updateScriptTimers();
// The list as the tavern record holds it: a count and the records. A count the file cannot hold,
// or any failed record, loads an empty list and gives false.
Ko::Bool saveScriptTimers(Ko::File &f);
Ko::Bool loadScriptTimers(Ko::File &f);

extern const Ko::Char8 ScriptTimerModuleName[];
