#pragma once
// The innkeeper's five social skills ("intimidation", "oratory", "passion", "deception",
// "wisdom"): levels that rise as points are collected, tested against difficulties by
// conversations, quests and events, and stored inside the tavern state as the list "Innkeeper"
// of "Skill" records.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}

struct InnkeeperSkill {
  static constexpr Ko::Int MaxLevel = 10;

  Ko::String key;
  Ko::Int level = 1;
  Ko::Int points = 0;  // never reset
  Ko::CacheRef<Ko::Image> icon;

  // The points at which this level rises to the next: 3 at level 1, 55 at level 9.
  Ko::Int threshold() const;
};

class InnkeeperSkills {
 public:
  // The five skills at level 1 with no points and their own icons, the old ones gone.
  void create();
  // Points to the key's skill and at most one level when they reach its threshold, announced;
  // an unknown key does nothing.
  void rise(const Ko::String &key, Ko::Int amount);
  // The success chance in percent, 0..100; -1 for an unknown key.
  Ko::Int chance(const Ko::String &key, Ko::Int difficulty) const;
  // Every test first gives 3 points; then success when difficulty < 1d20 + level. An unknown
  // key fails.
  Ko::Bool test(const Ko::String &key, Ko::Int difficulty);
  // A difficulty that scripts give as text: "d1" to "d5", anything else 10.
  static Ko::Int difficulty(const Ko::String &text);

  InnkeeperSkill *find(const Ko::String &key) { return skills.find(key); }
  const InnkeeperSkill *find(const Ko::String &key) const { return skills.find(key); }

  // Version 0: the count and every skill in key order, then the tag "Innkeeper".
  Ko::Bool save(Ko::File &f) const;
  // A skill whose own tag is wrong is logged and the list goes on; a wrong list tag, a damaged
  // count or a short stream fails. A count that the bytes left cannot hold fails before the
  // skills change.
  Ko::Bool load(Ko::File &f);

  Ko::Map<Ko::String, InnkeeperSkill> skills;
};
extern InnkeeperSkills innkeeperSkills;
