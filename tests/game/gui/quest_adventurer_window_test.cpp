#include <gtest/gtest.h>

#include "game/gui/game_windows.h"
#include "game/base/quest_adventurer.h"

using namespace Ko;

namespace {
QuestThreat Threat(Int stat, Int difficulty) {
  QuestThreat t;
  t.stat = stat;
  t.difficulty = difficulty;
  return t;
}
}  // namespace

TEST(QuestAdventurerWindowChance, CombinesTheShownThreatsIntoOneText) {
  // Strength 3, dexterity 2, intelligence 9 and the rest 0.
  const Flt stats[5] = {3, 2, 9, 0, 0};
  EXPECT_EQ(GUI_QuestAdventurer::percentText(QuestThreat::chance(Threat(1, 3), stats)), String(u"58.3%"));
  EXPECT_EQ(GUI_QuestAdventurer::percentText(QuestThreat::chance(Threat(2, 3), stats)), String(u"41.7%"));
  EXPECT_EQ(GUI_QuestAdventurer::percentText(QuestThreat::chance(Threat(3, 2), stats)), String(u"100%"));

  QuestAdventurer two;
  two.threats.add(Threat(1, 3));
  two.threats.add(Threat(2, 3));
  QuestAdventurer none;
  QuestAdventurer seven;  // five sure threats, then two that cannot be passed
  for (Int i = 0; i < 5; ++i) seven.threats.add(Threat(3, 2));
  for (Int i = 0; i < 2; ++i) seven.threats.add(Threat(4, 12));
  struct Case {
    const char *name;
    const QuestAdventurer *quest;
    const Flt *stats;
    const char16_t *text;
  } cases[] = {
      {"two threats", &two, stats, u"24.3%"},
      {"no adventurer", &two, nullptr, u"0%"},
      {"no threats", &none, stats, u"100%"},
      {"no threats, no adventurer", &none, nullptr, u"100%"},
      {"seven threats", &seven, stats, u"100%"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GUI_QuestAdventurer::percentText(GUI_QuestAdventurer::totalChance(*c.quest, c.stats)), String(c.text));
  }
}

TEST(QuestAdventurerWindowChance, RevealingCostsFivePointsUntilEverythingShownIsKnown) {
  QuestAdventurer quest;
  quest.threats.add(Threat(1, 1));
  quest.threats.add(Threat(2, 1));
  for (Int i = 0; i < 6; ++i) quest.rewards.New();
  Int points = 4;
  EXPECT_FALSE(GUI_QuestAdventurer::reveal(quest, true, points));
  EXPECT_EQ(points, 4);
  EXPECT_EQ(quest.revealedThreats, 0);

  points = 100;
  EXPECT_TRUE(GUI_QuestAdventurer::reveal(quest, true, points));
  EXPECT_TRUE(GUI_QuestAdventurer::reveal(quest, true, points));
  EXPECT_FALSE(GUI_QuestAdventurer::reveal(quest, true, points));  // both threats known
  EXPECT_EQ(quest.revealedThreats, 2);
  EXPECT_EQ(points, 90);
  // Six rewards, four places: the fifth press is free and changes nothing.
  for (Int i = 0; i < 4; ++i) EXPECT_TRUE(GUI_QuestAdventurer::reveal(quest, false, points));
  EXPECT_FALSE(GUI_QuestAdventurer::reveal(quest, false, points));
  EXPECT_EQ(quest.revealedRewards, 4);
  EXPECT_EQ(points, 70);
}
