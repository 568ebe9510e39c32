#pragma once
// The built-in quest tables: threats, rewards, quest places and the campaign's quests.
#include "engine/core/types.h"
#include "engine/core/uid.h"

struct QuestThreatRow {
  const Ko::Char8 *key;
  Ko::Int stat;  // 1 strength .. 5 endurance
  const Ko::Char *text;  // the designer's name
  Ko::Int min;   // the range runs to 10
};
extern const QuestThreatRow QuestThreatTable[];
extern const Ko::Int QuestThreatTableCount;

struct QuestRewardRow {
  const Ko::Char8 *key;
  const Ko::Char *name;
  Ko::UID icon;
  Ko::Byte flag;
};
extern const QuestRewardRow QuestRewardTable[];
extern const Ko::Int QuestRewardTableCount;

// A place and the threats it draws from with weight 1 each (null after the last; none for a
// place whose threats come from the whole catalogue).
struct QuestPlaceRow {
  const Ko::Char8 *key;
  const Ko::Char8 *const *threats;
};
extern const QuestPlaceRow QuestPlaceTable[];
extern const Ko::Int QuestPlaceTableCount;

// A title is the text of titleKey, then suffix, then the text of secondKey when there is one;
// a null titleKey means the text of "quest." + key. A repeat below 0 keeps the entry's own, and
// a null failure script keeps the entry's.
struct CampaignQuestRow {
  const Ko::Char8 *key;
  const Ko::Char8 *titleKey;
  const Ko::Char *suffix;
  const Ko::Char8 *secondKey;
  Ko::Int repeat;
  struct Threat {
    const Ko::Char8 *key;
    Ko::Int strength;
  } threats[4];  // a null key after the last
  const Ko::Char *finishS;
  const Ko::Char *finishF;
};
extern const CampaignQuestRow CampaignQuestTable[];
extern const Ko::Int CampaignQuestTableCount;
