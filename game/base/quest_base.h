#pragma once
// A designer-made adventurer quest, with the threats it sets and the rewards it promises, and
// the built-in catalogues of both.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}

// An obstacle of a quest, rolled against one of the adventurer's stats.
struct QuestThreat {
  Ko::String key;  // its prefix names the stat
  Ko::Int stat = 0;  // 1 strength, 2 dexterity, 3 intelligence, 4 charisma, 5 endurance
  Ko::CacheRef<Ko::Image> icon;
  Ko::String defaultText;
  Ko::Byte spareByte1 = 0;
  Ko::Byte flag = 1;
  Ko::Int difficulty = -1;  // below 0: drawn from the range when a quest is made
  Ko::Int minDifficulty = 0;
  Ko::Int maxDifficulty = 0;
  Ko::Int spareInt = 0;
  Ko::Byte spareByte2 = 0;

  // The stat, text, icon and range; the difficulty drawn from the range.
  void set(Ko::Int stat, const Ko::String &text, Ko::Image *icon, Ko::Int min, Ko::Int max);
  // The stat the threat tests, truncated; 0 without stats or for a stat outside 1..5.
  Ko::Int statValue(const Ko::Flt *stats) const;
  // The language text of "quest." + key; empty without one.
  static Ko::String text(const QuestThreat &threat);
  // The percentage the roll succeeds with, P(s + r2 >= r1 + d); 0 without stats.
  static Ko::Flt chance(const QuestThreat &threat, const Ko::Flt *stats);
  // One step: r1 then r2 below 6, success when s + r2 >= r1 + d. Without stats s is 0.
  static Ko::Bool roll(const QuestThreat &threat, const Ko::Flt *stats);
  // Fills the catalogue.
  static void buildTable();

  void save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  // A varint count, then the records; a count the bytes left cannot hold or a failing record
  // empties the list and gives false.
  static void saveList(Ko::File &f, const Ko::Memc<QuestThreat> &list);
  static Ko::Bool loadList(Ko::File &f, Ko::Memc<QuestThreat> &list);
};

struct QuestReward {
  Ko::String key;
  Ko::String name;
  Ko::CacheRef<Ko::Image> icon;
  Ko::String script;
  Ko::Byte flag1 = 0;
  Ko::Byte flag2 = 1;
  Ko::Int chance = 0;

  void set(const Ko::String &name, Ko::Image *icon, const Ko::String &script, Ko::Byte flag);
  static void buildTable();

  void save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  static void saveList(Ko::File &f, const Ko::Memc<QuestReward> &list);
  static Ko::Bool loadList(Ko::File &f, Ko::Memc<QuestReward> &list);
};

struct QuestBase {
  Ko::Byte lock = 0;
  Ko::String key;
  Ko::String name = u"S";
  Ko::String scriptFinishS;  // run on coming home after a success
  Ko::String scriptFinishF;  // run on coming home otherwise
  Ko::String scriptArrival;  // run on reaching the quest location
  Ko::String location;
  Ko::String questLocation;  // where a quest made from it is placed
  Ko::Flt popular = 100;
  Ko::Flt rest = 120;
  Ko::Int repeat = 1;  // give-ups allowed
  Ko::Int completions = 0;
  Ko::Byte noExpiry = 0;
  Ko::String extraText;
  Ko::Memc<QuestReward> rewards;
  Ko::Memc<QuestThreat> threats;  // resolved in list order

  // A copy of the catalogue's entry, its difficulty replaced by a strength of 0 or more; a key
  // the catalogue lacks adds nothing.
  void addThreat(const Ko::String &key, Ko::Int strength);
  void addReward(const Ko::String &key);

  // Version 5, then the end tag.
  void save(Ko::File &f) const;
  // Versions 1 to 5; false, logged, for a short file or a wrong end tag.
  Ko::Bool load(Ko::File &f);
  // The scenario's list: an int32 count, then key and record each. Reading empties it first and
  // stops at the first record that fails.
  static void saveList(Ko::File &f, const Ko::Map<Ko::String, QuestBase> &list);
  static Ko::Bool loadList(Ko::File &f, Ko::Map<Ko::String, QuestBase> &list);
};

// The built-in catalogues, by key; filled once at start-up.
extern Ko::Map<Ko::String, QuestThreat> questThreatCatalogue;
extern Ko::Map<Ko::String, QuestReward> questRewardCatalogue;

// The campaign's definitions, built into the scenario's list at every game start.
void createCampaignQuests();
