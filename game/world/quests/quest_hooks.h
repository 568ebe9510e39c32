#pragma once
// What quests and transports ask of the characters, the scripts' objects and the windows. Each
// owner fills its hooks; an empty hook is the absent case its comment names.
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"

class Character;
class Location;
class Transport;

struct QuestHooks {
  // The five adventurer stats (strength, dexterity, intelligence, charisma, endurance) of the
  // guest's valid resident; null without one, and then the quest's stats stay as they were.
  Ko::Flt *(*adventurerStats)(Character &guest) = nullptr;
  // The quest the guest's valid resident is on: written on accepting, zeroed at home (nothing
  // is held without it).
  void (*setResidentQuest)(Character &guest, const Ko::UID &quest) = nullptr;
  // The guest whose valid resident is on the quest, the last match of a walk from the last
  // guest to the first (none without it).
  Character *(*guestOnQuest)(const Ko::UID &quest) = nullptr;
  // The character's away flag (not kept without it).
  void (*setAway)(Character &character, Ko::Bool away) = nullptr;

  // Cargo: a recipe learnt (nothing without it).
  void (*learnRecipe)(const Ko::String &key) = nullptr;
  // A worker reaching a place without a script of its key: the place's first attached scripted
  // event starts (nothing without it).
  void (*startPlaceEvent)(Location &place) = nullptr;

  // Windows: the quest list refreshed, the adventurer window hidden while it shows the quest,
  // the transport window filled from a hovered caravan (nothing without them).
  void (*refreshQuestList)() = nullptr;
  void (*hideQuestWindow)(const Ko::UID &quest) = nullptr;
  void (*openTransportWindow)(Transport &transport) = nullptr;
};
KO_HOOKS(QuestHooks, adventurerStats, setResidentQuest, guestOnQuest, setAway, learnRecipe, startPlaceEvent,
         refreshQuestList, hideQuestWindow, openTransportWindow)
inline QuestHooks questHooks;

// The scenario script of the key run with the place and character as the script's current ones
// (either may be null); false when the scenario has no such script.
Ko::Bool runQuestScript(const Ko::String &key, Location *place, Character *character);
