/*
 * Keeps a keyed table of skills, raises them as points come in, rolls them against difficulties
 * and writes them to the save stream. create() or load() fills the table; until then a lookup by
 * key finds nothing. test() goes through rise() before it rolls, so a roll can already profit from
 * the level it has just earned. load() builds a separate map and copies it over the live one after
 * the list's end tag has been read.
 */
#include "game/characters/innkeeper_skills.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/objects/object_traits.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

InnkeeperSkills innkeeperSkills;

namespace {
const Char ListTag[] = u"Innkeeper";
const Char SkillTag[] = u"Skill";
// A skill of an unknown version: its key, its version and its tag.
constexpr Int LeastSkill = LeastText + 4 + LeastText;

struct BuiltIn {
  const Char *key;
  UID icon;
};
const BuiltIn Skills[] = {
    {u"intimidation", AssetIds::Image::skill_intimidation}, {u"oratory", AssetIds::Image::skill_oratory},
    {u"passion", AssetIds::Image::skill_passion},           {u"deception", AssetIds::Image::skill_deception},
    {u"wisdom", AssetIds::Image::skill_wisdom},
};

// An existing key gives back its entry, so a key stored twice in a save ends as one skill.
InnkeeperSkill &Add(Map<String, InnkeeperSkill> &map, const String &key) {
  InnkeeperSkill &skill = *map.getOrCreate(key);
  skill.key = key;
  return skill;
}
}  // namespace

// The points are a running total, so this is the total needed, not the amount since the last rise.
// At level 2, n is 3 and the result 3 * 4 / 2 = 6.
Int InnkeeperSkill::threshold() const {
  const Int n = level + 1;
  return n * (n + 1) / 2;
}

void InnkeeperSkills::create() {
  skills.clear();
  for (const BuiltIn &b : Skills) Add(skills, String(b.key)).icon = CacheRef<Image>(b.icon);
}

void InnkeeperSkills::rise(const String &key, Int amount) {
  InnkeeperSkill *skill = find(key);
  if (!skill) return;
  skill->points += amount;
  // Surplus points wait for later calls: at level 1 with 10 points this call gives level 2, and
  // the next one level 3, as 10 is also past 6. At MaxLevel points still add up, without a notice.
  if (skill->level >= InnkeeperSkill::MaxLevel || skill->points < skill->threshold()) return;
  ++skill->level;
  const String text = langTexts.getWithName(langTexts.get(String(u"gui.") + key, false), String(u"reward.skillRise"_tk));
  CacheRef<Image> image;
  if (const ImageGet *entry = scenario.icons.find(String(u"skill.") + key)) image = entry->image();
  addNotification(text, NotificationKind::SkillRise, image);
}

Int InnkeeperSkills::chance(const String &key, Int difficulty) const {
  const InnkeeperSkill *skill = find(key);
  if (!skill) return -1;
  // One point of difference is one face of the die in test(), thus 5 percent. Difficulty 10 at
  // level 3 gives 100 - 7 * 5 = 65, which matches the 13 rolls from 8 to 20 that succeed.
  const Dbl c = std::round(100.0 - (Dbl(difficulty) - Dbl(skill->level)) * 5.0);
  return c < 0 ? 0 : c > 100 ? 100 : Int(c);
}

Bool InnkeeperSkills::test(const String &key, Int difficulty) {
  rise(key, 3);
  const InnkeeperSkill *skill = find(key);
  if (!skill) return false;
  return difficulty < Random(1, 20) + skill->level;
}

Int InnkeeperSkills::difficulty(const String &text) {
  static const struct {
    const Char *text;
    Int value;
  } named[] = {{u"d1", 3}, {u"d2", 6}, {u"d3", 10}, {u"d4", 14}, {u"d5", 17}};
  // This form of Equal ignores letter case, so "D1" gives 3 as well.
  for (const auto &n : named)
    if (Equal(text, n.text)) return n.value;
  return 10;
}

Bool InnkeeperSkills::save(File &f) const {
  Put(f, Int(0));
  Put(f, Int(skills.count()));
  for (Int i = 0; i < skills.count(); ++i) {
    const InnkeeperSkill &s = skills[i];
    f.putStr(skills.key(i));
    Put(f, Int(0));
    Put(f, s.level);
    Put(f, s.points);
    // load() reads an id for every skill of version 0, so a skill without an icon still has to
    // write one.
    f.putUID(s.icon.is() ? s.icon.id() : UID());
    f.putStr(SkillTag);
  }
  f.putStr(ListTag);
  return f.ok;
}

Bool InnkeeperSkills::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && version == 0) {
    Int count = -1;
    Get(f, count);
    if (!CountFits(f, count, LeastSkill)) {
      LogWarning(String(u"Loading failed at data: ") + ListTag);
      return false;
    }
    // Read aside, so that a damaged list leaves the skills as they were.
    Map<String, InnkeeperSkill> read;
    for (Int i = 0; i < count; ++i) {
      const String key = f.getStr();
      Int skillVersion = -1;
      Get(f, skillVersion);
      if (!f.ok) break;
      InnkeeperSkill &s = Add(read, key);
      // A skill of another version keeps level 1, no points and no icon, and its tag is expected
      // right after the version.
      if (skillVersion == 0) {
        Get(f, s.level);
        Get(f, s.points);
        const UID icon = f.getUID();
        if (f.ok) SetStoredImage(s.icon, icon);
      }
      // A wrong tag of one skill does not stop the list.
      if (!ReadEndTag(f, SkillTag) && !f.ok) break;
    }
    if (!ReadEndTag(f, ListTag)) return false;
    skills.clear();
    for (Int i = 0; i < read.count(); ++i) {
      InnkeeperSkill &s = Add(skills, read.key(i));
      s.level = read[i].level;
      s.points = read[i].points;
      s.icon = read[i].icon;
    }
    return true;
  }
  // With another list version nothing but the tag is read, and the skills stay as they were.
  return ReadEndTag(f, ListTag);
}
