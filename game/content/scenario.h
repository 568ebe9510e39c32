#pragma once
// The content of the running game: its texts and start values, the world map, the calendar and
// one keyed table per kind of content. One global record lives for the whole run; temporaries
// are read from other scenario files and merged into it.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "game/characters/profession.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/characters/wannabe_worker.h"
#include "game/content/calendar.h"
#include "game/content/chat_catalogue.h"
#include "game/content/lore.h"
#include "game/base/image_get.h"
#include "game/content/conversation.h"
#include "game/objects/object_base.h"
#include "game/base/varible.h"
#include "game/script/event_def.h"
#include "game/script/script_records.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/recipe.h"
#include "game/tavern/upgrade.h"
#include "game/base/challenge.h"
#include "game/world/local_map.h"
#include "game/base/quest_base.h"

// A whim entry of the whims editor, keyed by its first text.
struct Whim {
  Ko::String name;
  Ko::String text1, text2;
  Ko::Int value1 = 0, value2 = 0;
  Ko::String text3;
};

// A table of content records by key; keys that differ only in letter case are one key, and the
// records keep their addresses while others are added.
template <typename T> using ContentMap = Ko::Map<Ko::String, T>;

namespace Ko {
class File;
}

class Scenario {
 public:
  Scenario();
  Scenario(const Scenario &) = delete;
  // Every field and table, element by element, the world map included: its places and roads are
  // assigned where they lie, so pointers into a map assigned over stay good for the places it
  // keeps. Assigning the record to itself changes nothing.
  Scenario &operator=(const Scenario &src);

  // Empties the name, the world map, the recipes, resources, variables, custom workers, scripts
  // and conversations, and gives the calendar its default seasons and months; everything else
  // stays.
  void reset();
  // Back to the record as constructed: every text and table freed with its memory, the numbers
  // at their start values and the constructed calendar. The game's shut-down calls it once
  // nothing reads the record any more.
  void del();
  // Rebuilds the built-in resources, recipes, social groups and icons through the builders'
  // hooks, then the starting recipes and resources.
  void setDefaults();
  // Switches the music to the season playlist that musicTheme names ("spring", "summer", "fall"
  // or "autumn", "winter", in any case); any other word changes nothing.
  void playMusicTheme();
  // Makes sure that events holds the locked event "learnRecipe"; the rest of an existing one
  // stays.
  void addDefaultEvents();

  // The scenario data: version 16 of the block with the world objects, then the end tag
  // "scenario". False when the stream or a record's writer fails (a furniture record among
  // them), so the caller keeps the file it had.
  Ko::Bool save(Ko::File &f) const;
  // Reads a block of versions 1 to 16 into a copy of the record and takes the copy over only
  // when the block reads up to its end tag; otherwise the record stays as it was, logged, and the
  // result is false. The world objects come to the world from versions 10 and 11 always, from
  // 12 to 16 only with readWorld; without it the reader stops before them and succeeds. The
  // first form asks baseContentMerged.
  Ko::Bool load(Ko::File &f);
  Ko::Bool load(Ko::File &f, Ko::Bool readWorld);
  // Adds or overwrites the 27 built-in gossips; their names and values stay.
  void addDefaultLore();

  // The catalogue entry of the key, made when missing; its record carries the key.
  Script *addScript(const Ko::String &key);
  // The furniture entry of the key, letter case ignored, the last of equal keys; null when none
  // has it. The pointer goes stale when the list changes, an append included.
  ObjectBase *findFurniture(Ko::String key);

  Ko::String label;
  Ko::String name;
  Ko::String desc;
  Ko::Int ver = 1;
  Ko::String newDayScript;    // script run by the new-day step
  Ko::String loadGameScript;  // script run when a game starts or is loaded
  Ko::String filePath;        // the editor's scenario file
  Ko::Int gold = 5000;
  Ko::String musicTheme;
  Ko::Memc<Ko::String> startingRes;  // resource keys the player starts with
  Ko::Memc<Ko::String> startingRec;  // recipe keys known at the start
  LocalMap localMap;
  ContentMap<Recipe> recipes;
  ContentMap<BaseResources> resources;
  ContentMap<SocialGroup> socialGroups;
  ContentMap<WannabeWorker> customWorkers;
  ContentMap<Script> scripts;
  ContentMap<EventDef> events;
  ContentMap<LoreEntry> lore;
  ContentMap<Profession> professions;
  ContentMap<Varible> variables;  // names compare with letter case
  ContentMap<ImageGet> icons;
  Ko::Memc<ObjectBase> furniture;
  Calendar calendar;
  ContentMap<Resident> residents;
  TalkMap talks;
  ContentMap<Conversation> conversations;
  ContentMap<PaintingInfo> wallFinishes;
  ContentMap<Challenge> challenges;
  ContentMap<Upgrade> upgrades;
  ContentMap<Whim> whims;
  ContentMap<QuestBase> quests;
};

// The running scenario.
extern Scenario scenario;

// Fills the save games' scenario row and the scenario files' reader where they are empty.
void installScenarioData();

// The builders of the built-in tables that setDefaults rebuilds, each filled by the catalogue
// that owns it; an empty one leaves its table as it is.
inline void (*ScenarioBuildResources)(Scenario &scenario) = nullptr;
inline void (*ScenarioBuildDishes)(Scenario &scenario) = nullptr;
inline void (*ScenarioBuildSocialGroups)(Scenario &scenario) = nullptr;
// Rebuilds the icon dictionary from the tables above.
inline void (*ScenarioBuildIcons)(Scenario &scenario) = nullptr;
