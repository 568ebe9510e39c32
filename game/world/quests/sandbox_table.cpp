// The live challenge table built from the built-in sandbox rows.
#include "game/content/scenario.h"
#include "game/content/tables/challenge_table.h"
#include "game/base/challenge.h"

using namespace Ko;

namespace {
Challenge &Add(const String &key) {
  Challenge &c = *scenario.challenges.getOrCreate(key);
  // The reset drops whatever the entry held, so the lists appended to later start empty; the key
  // is set after it, since the reset replaces that too.
  c = Challenge();
  c.key = key;
  return c;
}

// A null column of a row becomes an empty String.
String Text(const Char8 *text) { return text ? String(text) : String(); }
}  // namespace

void Challenge::buildTable() {
  scenario.challenges.clear();
  for (Int i = 0; i < ChallengeTableCount; ++i) {
    const ChallengeRow &row = ChallengeTable[i];
    // Each row makes two challenges: key "feast" fills "feast" and "feast_Q", and the parent
    // refers to its sub by that key.
    const String key(row.key), subKey = key + u"_Q";

    Challenge &c = Add(key);
    c.title = Text(row.title);
    c.description = Text(row.description);
    c.condition = Text(row.ownCondition);
    c.rewardScript = Text(row.rewardScript);
    c.rewardText = Text(row.rewardText);
    c.rewardIcon = row.rewardIcon;
    c.locked = !row.unlocked;
    for (const Char8 *unlock : row.unlocks)
      if (unlock) c.unlocks.New() = unlock;
    c.subChallenges.New() = subKey;

    Challenge &sub = Add(subKey);
    sub.isSub = 1;
    sub.locked = 0;
    // The row's condition goes to the sub; the parent has ownCondition instead.
    sub.condition = Text(row.condition);
    sub.title = Text(row.subTitle);
    sub.description = Text(row.subDescription);
  }
}
