#pragma once
// Random adventurer quests: the kinds of job a quest can be (quest places), the free quest
// sites of the map, and the manager that counts game time down to the next generated quest.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "game/base/weighted_choice.h"

namespace Ko {
class File;
}
class Location;

struct QuestPlace {
  Ko::String key;  // "quest." + key is a generated quest's title
  Ko::Byte hidden = 0;  // never picked at random
  Ko::Memc<WeightedName> threatWeights;
  Ko::Memc<WeightedName> rewardWeights;

  void addThreatWeight(const Ko::String &threat, Ko::Flt weight);
};
extern Ko::Map<Ko::String, QuestPlace> questPlaceCatalogue;
void createQuestPlaces();

// A place of the map that is an adventure site and holds no quest, chosen at random; null when
// there is none.
Location *randomQuestSite();

struct QuestManager {
  Ko::Flt countdown = 200;  // game hours to the next generated quest

  // A random quest of a level by the tavern's fame at a random free site; its id.
  Ko::UID generate();
  // The countdown runs at 1 / the quest ratio of game time, not at all for a ratio of 0 or less.
  void update();
  void reset() { countdown = 200; }

  void save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};
extern QuestManager questManager;

// The catalogues and transports let go, with their memory and images, at the game's end.
void freeQuestCatalogues();

// Fills the quest steps of the start-up, the tavern's tick and the world tick, the game
// starters and the load.
void installQuestHooks();
