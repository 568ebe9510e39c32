// The stored forms of a challenge (versions 1 to 12), of a challenge table and of the check
// progress.
#include <cmath>

#include "engine/io/file.h"
#include "game/base/challenge.h"
#include "game/world/map/map_io.h"
#include "game/base/challenge_progress.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;
using MapIo::Fail;

namespace {
const Char8 ChallengeTag[] = "Challenge";
const Char8 ProgressTag[] = "ChallengeProgress";
constexpr Int ChallengeVersion = 12;
// The least a stored string takes: its length alone.
constexpr ULong StringMinBytes = 1;
// The least a key with a record that reads takes: the key, the version and the end tag.
constexpr ULong TableEntryMinBytes = StringMinBytes + 4 + 1 + 9;

// The stored fields in their order.
enum Field : Int {
  F_TITLE = 2,
  F_DESCRIPTION,
  F_REWARD_SCRIPT,
  F_CONDITION,
  F_LOCKED,
  F_SHOW_REWARD,
  F_SHOW_NOTIFICATION,
  F_OPTIONAL,
  F_IS_SUB,
  F_REWARD_TEXT,
  F_REWARD_ICON,
  F_CLAIMED,
  F_COMPLETED,
  F_COMPLETION_SCRIPT,
  F_UNLOCK_SCRIPT,
  F_REPEAT_SCRIPT,
  F_UNLOCKS,
  F_SUB_CHALLENGES,
  F_AUTO_FOCUS,
};

constexpr UInt Bits(Int from, Int to) {
  UInt bits = 0;
  for (Int i = from; i <= to; ++i) bits |= 1u << i;
  return bits;
}
constexpr UInt Bit(Int i) { return 1u << i; }

// The fields each version holds, by version.
constexpr UInt VersionFields[ChallengeVersion + 1] = {
    0,
    Bit(F_TITLE) | Bits(F_REWARD_SCRIPT, F_LOCKED) | Bit(F_UNLOCKS),
    Bits(F_TITLE, F_LOCKED) | Bit(F_UNLOCKS),
    Bits(F_TITLE, F_LOCKED) | Bits(F_REWARD_TEXT, F_REWARD_ICON) | Bit(F_UNLOCKS),
    Bits(F_TITLE, F_LOCKED) | Bits(F_REWARD_TEXT, F_COMPLETED) | Bit(F_UNLOCKS),
    Bits(F_TITLE, F_LOCKED) | Bits(F_REWARD_TEXT, F_COMPLETION_SCRIPT) | Bit(F_UNLOCKS),
    Bits(F_TITLE, F_LOCKED) | Bits(F_REWARD_TEXT, F_UNLOCK_SCRIPT) | Bit(F_UNLOCKS),
    Bits(F_TITLE, F_SHOW_REWARD) | Bits(F_REWARD_TEXT, F_UNLOCK_SCRIPT) | Bit(F_UNLOCKS),
    Bits(F_TITLE, F_SHOW_REWARD) | Bits(F_IS_SUB, F_UNLOCK_SCRIPT) | Bits(F_UNLOCKS, F_SUB_CHALLENGES),
    Bits(F_TITLE, F_SHOW_REWARD) | Bits(F_OPTIONAL, F_UNLOCK_SCRIPT) | Bits(F_UNLOCKS, F_SUB_CHALLENGES),
    Bits(F_TITLE, F_UNLOCK_SCRIPT) | Bits(F_UNLOCKS, F_SUB_CHALLENGES),
    Bits(F_TITLE, F_SUB_CHALLENGES),
    Bits(F_TITLE, F_AUTO_FOCUS),
};
// Records from this version on take their texts from the language texts.
constexpr Int TranslatedFrom = 7;

void PutList(File &f, const Memc<String> &list) {
  Put<Int>(f, list.count());
  for (const String &s : list) f.putStr(s);
}

// An int32 count, then that many strings; false for a count no stream of the bytes left holds.
Bool GetList(File &f, Memc<String> &list) {
  Int n = 0;
  if (!MapIo::GetCount32(f, n, StringMinBytes)) return false;
  list.clear();
  for (Int i = 0; i < n && f.ok; ++i) f.getStr(list.New());
  return f.ok;
}
}  // namespace

Bool Challenge::save(File &f) const {
  Put<Int>(f, ChallengeVersion);
  f.putStr(title);
  f.putStr(description);
  f.putStr(rewardScript);
  f.putStr(condition);
  Put(f, locked);
  Put(f, showReward);
  Put(f, showNotification);
  Put(f, optional);
  Put(f, isSub);
  f.putStr(rewardText);
  f.put(&rewardIcon, sizeof(rewardIcon));
  Put(f, claimed);
  Put(f, completed);
  f.putStr(completionScript);
  f.putStr(unlockScript);
  f.putStr(repeatScript);
  PutList(f, unlocks);
  PutList(f, subChallenges);
  Put(f, autoFocus);
  f.putStr(ChallengeTag);
  return f.ok;
}

Bool Challenge::load(File &f) {
  const Int version = Get<Int>(f);
  const Bool known = f.ok && version >= 1 && version <= ChallengeVersion;
  const UInt fields = known ? VersionFields[version] : 0;
  auto has = [fields](Field field) { return (fields & Bit(field)) != 0; };
  auto str = [&](Field field, String &s) {
    if (has(field) && f.ok) f.getStr(s);
  };
  auto byte = [&](Field field, Byte &b) {
    if (has(field) && f.ok) b = Get<Byte>(f);
  };
  str(F_TITLE, title);
  str(F_DESCRIPTION, description);
  str(F_REWARD_SCRIPT, rewardScript);
  str(F_CONDITION, condition);
  byte(F_LOCKED, locked);
  byte(F_SHOW_REWARD, showReward);
  byte(F_SHOW_NOTIFICATION, showNotification);
  byte(F_OPTIONAL, optional);
  byte(F_IS_SUB, isSub);
  str(F_REWARD_TEXT, rewardText);
  if (has(F_REWARD_ICON) && f.ok) {
    UID icon;
    if (f.get(&icon, sizeof(icon))) rewardIcon = icon;
  }
  byte(F_CLAIMED, claimed);
  byte(F_COMPLETED, completed);
  str(F_COMPLETION_SCRIPT, completionScript);
  str(F_UNLOCK_SCRIPT, unlockScript);
  str(F_REPEAT_SCRIPT, repeatScript);
  // A list count that cannot be right leaves the stream at an unknown place.
  if (has(F_UNLOCKS) && f.ok && !GetList(f, unlocks)) return Fail(ChallengeTag);
  if (has(F_SUB_CHALLENGES) && f.ok && !GetList(f, subChallenges)) return Fail(ChallengeTag);
  byte(F_AUTO_FOCUS, autoFocus);
  if (!f.ok) return Fail(ChallengeTag);
  const String tag = f.getStr();
  if (!known || !f.ok || !Equal(tag, ChallengeTag)) return Fail(ChallengeTag);
  if (version >= TranslatedFrom) translate(*this);
  return true;
}

Bool Challenge::saveTable(File &f, const Map<String, Challenge> &table) {
  Put<Int>(f, table.count());
  for (Int i = 0; i < table.count() && f.ok; ++i) {
    f.putStr(table.key(i));
    table[i].save(f);
  }
  return f.ok;
}

Bool Challenge::loadTable(File &f, Map<String, Challenge> &table) {
  table.clear();
  Int n = 0;
  if (!MapIo::GetCount32(f, n, TableEntryMinBytes)) return Fail(ChallengeTag);
  for (Int i = 0; i < n; ++i) {
    String key;
    f.getStr(key);
    if (!f.ok) return Fail(ChallengeTag);
    Challenge &c = *table.getOrCreate(key);
    c.key = key;
    if (!c.load(f)) return false;
  }
  return true;
}

void ChallengeProgress::save(File &f) const {
  Put<Int>(f, 0);
  PutList(f, checkList);
  Put<Flt>(f, timer);
}

Bool ChallengeProgress::load(File &f) {
  checkList.clear();
  Get<Int>(f);  // the version, read as any
  if (!f.ok || !GetList(f, checkList)) return Fail(ProgressTag);
  const Flt t = Get<Flt>(f);
  if (!f.ok || !std::isfinite(t)) return Fail(ProgressTag);
  timer = t;
  return true;
}
