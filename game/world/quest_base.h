#pragma once
// A designer-made adventurer quest, with the threats it sets and the rewards it promises.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"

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
};

struct QuestReward {
  Ko::String key;
  Ko::String name;
  Ko::CacheRef<Ko::Image> icon;
  Ko::String script;
  Ko::Byte flag1 = 0;
  Ko::Byte flag2 = 1;
  Ko::Int chance = 0;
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
};
