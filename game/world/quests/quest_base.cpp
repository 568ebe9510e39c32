// Quest definitions: built from the catalogues, stored with the scenario, and the campaign's.
#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/content/tables/quest_tables.h"
#include "game/base/lang_texts.h"
#include "game/base/game_log.h"
#include "game/world/map/map_io.h"
#include "game/base/quest_base.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;

namespace {
const Char8 BaseTag[] = "QuestBase";
// The version save writes; load still accepts 1 to 5.
constexpr Int BaseVersion = 5;
// A key and a record of an unknown version: its length, the version and the end tag.
constexpr ULong EntryMinBytes = 1 + 4 + 1;

Bool Fail() {
  LogWarning(String(u"Loading failed at data: ") + BaseTag);
  return false;
}

String Text(const Char8 *key) { return langTexts.get(String(key), false); }
}  // namespace

// An unknown key adds nothing. A negative strength keeps the difficulty of the catalogue entry,
// while 0 and above replace it in this quest's copy.
void QuestBase::addThreat(const String &threatKey, Int strength) {
  const QuestThreat *entry = questThreatCatalogue.find(threatKey);
  if (!entry) return;
  QuestThreat &t = threats.add(*entry);
  if (strength >= 0) t.difficulty = strength;
}

void QuestBase::addReward(const String &rewardKey) {
  if (const QuestReward *entry = questRewardCatalogue.find(rewardKey)) rewards.add(*entry);
}

// The key is not part of the record: saveList writes it in front, and loadList puts it back into
// the entry.
void QuestBase::save(File &f) const {
  Put<Int>(f, BaseVersion);
  Put(f, lock);
  f.putStr(name);
  f.putStr(scriptFinishS);
  f.putStr(scriptFinishF);
  f.putStr(scriptArrival);
  f.putStr(location);
  f.putStr(questLocation);
  Put(f, popular);
  Put(f, rest);
  Put(f, repeat);
  Put(f, completions);
  Put(f, noExpiry);
  f.putStr(extraText);
  QuestReward::saveList(f, rewards);
  QuestThreat::saveList(f, threats);
  f.putStr(BaseTag);
}

// Versions 1 to 3 have a short layout without name, places or lists; 4 and 5 have the full one,
// with scriptFinishF new in 5. For any other version nothing is read, so the record passes only if
// the tag follows at once.
Bool QuestBase::load(File &f) {
  const Int version = Get<Int>(f);
  if (!f.ok) return Fail();
  if (version >= 1 && version <= 3) {
    lock = Get<Byte>(f);
    f.getStr(scriptFinishS);
    popular = Get<Flt>(f);
    rest = Get<Flt>(f);
    repeat = Get<Int>(f);
    if (version >= 2) f.getStr(scriptArrival);
    if (version == 2)
      for (Int i = 0; i < 10; ++i) Get<Int>(f);  // dropped
  } else if (version == 4 || version == 5) {
    lock = Get<Byte>(f);
    f.getStr(name);
    f.getStr(scriptFinishS);
    if (version == 5) f.getStr(scriptFinishF);
    f.getStr(scriptArrival);
    f.getStr(location);
    f.getStr(questLocation);
    popular = Get<Flt>(f);
    rest = Get<Flt>(f);
    repeat = Get<Int>(f);
    completions = Get<Int>(f);
    noExpiry = Get<Byte>(f);
    f.getStr(extraText);
    // A list that fails is emptied; a count past the file leaves the stream where no tag is.
    if (f.ok) QuestReward::loadList(f, rewards);
    if (f.ok) QuestThreat::loadList(f, threats);
  }
  const String tag = f.ok ? f.getStr() : String();
  // The stream is tested again because reading the tag can itself fail.
  if (!f.ok || !Equal(tag, BaseTag)) return Fail();
  return true;
}

// The count goes out as an Int and is read back by GetCount32, unlike the adventurer quests with
// putUInt and GetCount. Change both sides together.
void QuestBase::saveList(File &f, const Map<String, QuestBase> &list) {
  Put<Int>(f, list.count());
  for (Int i = 0; i < list.count(); ++i) {
    f.putStr(list.key(i));
    list[i].save(f);
  }
}

Bool QuestBase::loadList(File &f, Map<String, QuestBase> &list) {
  list.clear();
  Int n = 0;
  if (!MapIo::GetCount32(f, n, EntryMinBytes)) return Fail();
  for (Int i = 0; i < n; ++i) {
    String key;
    f.getStr(key);
    if (!f.ok) return Fail();
    // A repeated key loads into the entry already there, so the later record overwrites the fields
    // it contains.
    QuestBase &q = *list.getOrCreate(key);
    q.key = key;
    // After a failed record the stream's place is unknown.
    if (!q.load(f)) return false;
  }
  return true;
}

// Needs the threat and reward catalogues filled first, as addThreat and addReward ignore keys they
// cannot find. Existing entries are updated in place, which leaves their completions untouched.
void createCampaignQuests() {
  for (Int i = 0; i < CampaignQuestTableCount; ++i) {
    const CampaignQuestRow &row = CampaignQuestTable[i];
    const String key(row.key);
    QuestBase &q = *scenario.quests.getOrCreate(key);
    q.key = key;
    // The title is put together from the row's own text key, or "quest." plus the quest key, then
    // the suffix and an optional second text.
    String title = row.titleKey ? Text(row.titleKey) : langTexts.get(String(u"quest.") + key, false);
    title += row.suffix;
    if (row.secondKey) title += Text(row.secondKey);
    q.name = title;
    // A negative repeat in the table keeps the value the entry already has.
    if (row.repeat >= 0) q.repeat = row.repeat;
    q.noExpiry = 1;
    // Both lists are emptied before filling, otherwise a second run would double their contents.
    q.threats.clear();
    for (const CampaignQuestRow::Threat &t : row.threats)
      if (t.key) q.addThreat(String(t.key), t.strength);
    q.rewards.clear();
    q.addReward(u"rew_money1");
    q.scriptFinishS = row.finishS;
    if (row.finishF) q.scriptFinishF = row.finishF;
  }
}
