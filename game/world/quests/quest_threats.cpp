// Threats and rewards of quests: their catalogues, the threat's roll and shown chance, and
// their stored records.
#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/content/tables/quest_tables.h"
#include "game/base/lang_texts.h"
#include "game/world/map/map_io.h"
#include "game/base/quest_base.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;
using MapIo::Fail;
using MapIo::EndTag;

// Entries serve as templates: quests copy them and then set the difficulty in their own copy.
Map<String, QuestThreat> questThreatCatalogue;
Map<String, QuestReward> questRewardCatalogue;

namespace {
const Char8 ThreatTag[] = "QuestThreat";
const Char8 RewardTag[] = "QuestReward";
// The least a stored record takes before its end tag.
constexpr ULong ThreatMinBytes = 29;
// Four bytes of version and at least one for each of key, name, icon, script and flag2 make 9. A
// new field in save changes this sum.
constexpr ULong RewardMinBytes = 9;

// The chance of s + r2 >= r1 + d for two rolls below 6, by s - d + 6.
constexpr Flt ChanceTable[12] = {0, 2.78f, 8.33f, 16.67f, 27.78f, 41.67f, 58.33f, 72.22f, 83.33f, 91.67f, 97.22f, 100};

// All or nothing: one failed record empties the list, including those already read.
template <typename T> Bool LoadList(File &f, Memc<T> &list, ULong least) {
  Int n = 0;
  Bool ok = MapIo::GetCount(f, n, least);
  list.clear();
  for (Int i = 0; ok && i < n; ++i) ok = list.New().load(f);
  if (ok && f.ok) return true;
  list.clear();
  return false;
}
}  // namespace

// A null image clears the old icon instead of keeping it. The difficulty rolled here is a starting
// value that generate and addThreat can replace.
void QuestThreat::set(Int s, const String &text, Image *image, Int min, Int max) {
  stat = s;
  defaultText = text;
  if (image) icon.set(image);
  else icon.clear();
  minDifficulty = min;
  maxDifficulty = max;
  difficulty = Random(min, max);
}

// Stats are numbered from 1, so 1 to 5 map to the entries 0 to 4. Another number or missing stats
// count as 0, and fractions are cut: 3.9 gives 3.
Int QuestThreat::statValue(const Flt *stats) const {
  if (!stats || stat < 1 || stat > 5) return 0;
  return Int(stats[stat - 1]);
}

String QuestThreat::text(const QuestThreat &threat) { return langTexts.get(String(u"quest.") + threat.key, false); }

// Gives the percentage for the rule in roll. Stat 4 against difficulty 5 gives index 5, 41.67%: 15
// of the 36 pairs have r2 above r1. Indexes outside 0 to 11 are held at the ends, which are 0 and
// 100.
Flt QuestThreat::chance(const QuestThreat &threat, const Flt *stats) {
  if (!stats) return 0;
  Long i = Long(threat.statValue(stats)) - threat.difficulty + 6;
  return ChanceTable[i < 0 ? 0 : i > 11 ? 11 : i];
}

// Both rolls run from 0 to 5 and a tie wins, so a stat equal to the difficulty succeeds in 21 of
// 36 cases. A change to this rule needs a new ChanceTable. The sums use Long so that extreme
// loaded difficulties do not overflow.
Bool QuestThreat::roll(const QuestThreat &threat, const Flt *stats) {
  const Long s = threat.statValue(stats);
  const Long r1 = Random(UInt(6));
  const Long r2 = Random(UInt(6));
  return s + r2 >= r1 + threat.difficulty;
}

// Threats get no icon, and 10 as the common upper limit of difficulty. Building again refreshes
// existing entries and rolls their difficulty anew.
void QuestThreat::buildTable() {
  for (Int i = 0; i < QuestThreatTableCount; ++i) {
    const QuestThreatRow &row = QuestThreatTable[i];
    const String key(row.key);
    QuestThreat &t = *questThreatCatalogue.getOrCreate(key);
    t.key = key;
    t.set(row.stat, row.text, nullptr, row.min, 10);
  }
}

// The spare fields are written too, since load expects them at their places.
void QuestThreat::save(File &f) const {
  Put<Int>(f, 1);
  f.putStr(key);
  Put(f, stat);
  f.putUID(icon.id());
  f.putStr(defaultText);
  Put(f, flag);
  Put(f, difficulty);
  Put(f, minDifficulty);
  Put(f, maxDifficulty);
  Put(f, spareInt);
  Put(f, spareByte2);
  f.putStr(ThreatTag);
}

Bool QuestThreat::load(File &f) {
  const Int version = Get<Int>(f);
  if (f.ok && version == 1) {
    f.getStr(key);
    stat = Get<Int>(f);
    const UID id = f.getUID();
    // The icon is set only when its id was really read; after a read error it stays as it was.
    if (f.ok) MapIo::SetImage(icon, id);
    f.getStr(defaultText);
    flag = Get<Byte>(f);
    difficulty = Get<Int>(f);
    minDifficulty = Get<Int>(f);
    maxDifficulty = Get<Int>(f);
    spareInt = Get<Int>(f);
    spareByte2 = Get<Byte>(f);
  }
  return EndTag(f, ThreatTag);
}

void QuestThreat::saveList(File &f, const Memc<QuestThreat> &list) {
  f.putUInt(UInt(list.count()));
  for (const QuestThreat &t : list) t.save(f);
}

Bool QuestThreat::loadList(File &f, Memc<QuestThreat> &list) { return LoadList(f, list, ThreatMinBytes); }

void QuestReward::set(const String &n, Image *image, const String &s, Byte flag) {
  name = n;
  if (image) icon.set(image);
  else icon.clear();
  script = s;
  flag1 = flag;
}

// The script stays empty for catalogue rewards; payRewards recognizes a reward by its key.
void QuestReward::buildTable() {
  for (Int i = 0; i < QuestRewardTableCount; ++i) {
    const QuestRewardRow &row = QuestRewardTable[i];
    const String key(row.key);
    QuestReward &r = *questRewardCatalogue.getOrCreate(key);
    r.key = key;
    // The catalogue's own images must exist.
    CacheRef<Image> image(row.icon);
    r.set(row.name, image, String(), row.flag);
  }
}

// Of the two flags only flag2 is stored; flag1 comes from the catalogue table through set.
void QuestReward::save(File &f) const {
  Put<Int>(f, 1);
  f.putStr(key);
  f.putStr(name);
  f.putUID(icon.id());
  f.putStr(script);
  Put(f, flag2);
  f.putStr(RewardTag);
}

// For a version other than 1 the fields keep their defaults, and the end tag must follow
// immediately.
Bool QuestReward::load(File &f) {
  const Int version = Get<Int>(f);
  if (f.ok && version == 1) {
    f.getStr(key);
    f.getStr(name);
    const UID id = f.getUID();
    if (f.ok) MapIo::SetImage(icon, id);
    f.getStr(script);
    flag2 = Get<Byte>(f);
  }
  return EndTag(f, RewardTag);
}

void QuestReward::saveList(File &f, const Memc<QuestReward> &list) {
  f.putUInt(UInt(list.count()));
  for (const QuestReward &r : list) r.save(f);
}

Bool QuestReward::loadList(File &f, Memc<QuestReward> &list) { return LoadList(f, list, RewardMinBytes); }
