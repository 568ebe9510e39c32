#pragma once
// A quest taken by an adventurer: its threats worked through one at a time at the quest's place,
// the report it writes, and the records of old tavern states.
#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "game/base/tul_object.h"
#include "game/base/quest_base.h"

class Character;
struct QuestBase;

// One line of a quest's report.
struct QuestJournalLog {
  Ko::Flt time = 0;  // game time units
  Ko::CacheRef<Ko::Image> icon;
  Ko::String text;

  // A varint count, then the lines; a wrong end tag or a count the bytes left cannot hold
  // empties the list and gives false.
  static void saveList(Ko::File &f, const Ko::Memc<QuestJournalLog> &list);
  static Ko::Bool loadList(Ko::Memc<QuestJournalLog> &list, Ko::File &f);
};

// The quest record of old tavern states: read and kept, never consulted.
struct LegacyQuest {
  Ko::String key, title, text2;
  Ko::Byte flag = 0;
  Ko::Int value = 0;
  Ko::Byte raw[8] = {};
  Ko::Flt f1 = 0.1f, f2 = 0.01f, f3 = 0;
  Ko::Int value2 = 0;

  Ko::Bool load(Ko::File &f);
  // A varint count, then the records.
  static Ko::Bool loadList(Ko::File &f, Ko::Memc<LegacyQuest> &list);
};

struct QuestAdventurer {
  Ko::UID id;
  Ko::String baseKey;  // the definition it was made from; empty for generated ones
  Ko::String scriptArrival;
  Ko::String scriptFinishS;
  Ko::String scriptFinishF;
  Ko::String location;  // key of its map place
  Ko::Int level = 1;
  Ko::String name = u"S";
  Ko::Flt expiryHours = 240;  // while it waits for an adventurer
  Ko::Byte noExpiry = 0;
  Ko::Byte assigned = 0;
  Ko::Byte arrived = 0;
  Ko::Byte finished = 0;
  Ko::Byte spare1 = 0;
  Ko::Int attemptsLeft = 1;  // give-ups left
  Ko::Byte notify = 1;
  Ko::Byte spare2 = 0;
  Ko::Int result = -1;  // -1 open, 0 failed, 1 victory
  Ko::Memc<QuestReward> rewards;
  Ko::Memc<QuestThreat> threats;
  Ko::Memc<QuestJournalLog> journal;
  Ko::Int revealedRewards = 0;
  Ko::Int revealedThreats = 0;
  Ko::String extraText;
  Ko::Flt stepTimer = 0;  // game hours to the next threat step
  Ko::Int currentThreat = 0;
  Ko::Dbl finishHour = 0;  // total hours at its end
  Ko::Flt *stats = nullptr;  // the adventurer's five stats; not owned
  TulRef<Character> adventurer;

  // One tick; false when the quest is to go.
  Ko::Bool update();
  void assign(Character *guest);
  void arrive();
  void resolveThreat();
  void returnHome();
  void reset();
  void addJournalLine(const Ko::String &text, Ko::Image *icon);
  void relink();
  // Once its adventurer is home, a won quest without a success script of its own (a generated
  // one) gives what its rewards promised: gold by the level, a furniture piece, a recipe, or
  // influence at the town nearest the quest's place; a thank-you note gives nothing more. A
  // designed quest's success script is its reward, so it gives nothing here.
  void payRewards();
  // The gold of a money reward at the level (kept within 1..9); 0 for any other reward.
  static Ko::Int rewardGold(const Ko::String &key, Ko::Int level);
  // The influence the locals' gratitude adds.
  static constexpr Ko::Flt RewardInfluence = 10;

  // From a definition: a new id, its place, attempts, rewards and threats (open difficulties
  // drawn), scripts; announced.
  static void fromBase(QuestAdventurer &quest, QuestBase &base);
  // A random quest of the level at the place (a random free site for an empty key) from the
  // quest place's threats.
  static void generate(QuestAdventurer &quest, Ko::Int level, const Ko::String &locationKey,
                       const Ko::String &placeKey);

  // Version 9, then the end tag.
  void save(Ko::File &f) const;
  // Versions 3 to 9; false, logged, for a short file or a wrong end tag.
  Ko::Bool load(Ko::File &f);
  // The tavern state's list: a varint count, then the records.
  static void saveList(Ko::File &f, const Ko::Memx<QuestAdventurer> &list);
  static Ko::Bool loadList(Ko::File &f, Ko::Memx<QuestAdventurer> &list);

 private:
  Ko::String adventurerName() const;
  void end(Ko::Int result);
};
