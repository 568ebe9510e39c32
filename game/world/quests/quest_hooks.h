#pragma once
// What quests and transports ask of the windows of game/gui, which lies above game/world: the
// gui's install fills them; an empty hook is the absent case its comment names.
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

class Character;
class Location;
class Transport;

struct QuestHooks {
  // Windows: the quest list refreshed, the adventurer window hidden while it shows the quest,
  // the transport window filled from a hovered caravan (nothing without them).
  void (*refreshQuestList)() = nullptr;
  void (*hideQuestWindow)(const Ko::UID &quest) = nullptr;
  void (*openTransportWindow)(Transport &transport) = nullptr;
};
KO_HOOKS(QuestHooks, refreshQuestList, hideQuestWindow, openTransportWindow)
inline QuestHooks questHooks;

// The scenario script of the key run with the place and character as the script's current ones
// (either may be null); false when the scenario has no such script.
Ko::Bool runQuestScript(const Ko::String &key, Location *place, Character *character);
