#pragma once
// What the character script functions share: the current script character in the forms the
// functions ask for, and the one way every function gives a character a new action.
#include "engine/core/string.h"
#include "game/characters/guest.h"

class Action;
class ActionBase;

// The current script character when it is still the same object and a guest or worker; null
// otherwise.
Character *ScriptChr();
// The current character as a guest whose resident pointer is set. A guest whose resident pointer
// is null logs "NULL POINTER ERROR" and counts as none.
Guest *ScriptGuest();
Worker *ScriptWorker();

// A new action of the kind on top of the character's list, set up and started; started tells
// whether the start took it. The record stays on the list either way, as the AI leaves it.
Action &GiveAction(Character &character, const ActionBase &kind, Ko::Bool *started = nullptr);
