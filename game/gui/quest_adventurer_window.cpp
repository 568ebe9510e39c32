#include "game/gui/game_windows.h"
#include "game/world/quest_adventurer.h"

using namespace Ko;

Flt GUI_QuestAdventurer::totalChance(const QuestAdventurer &quest, const Flt *stats) {
  Flt total = 1;
  Int n = quest.threats.count() < ShownThreats ? quest.threats.count() : ShownThreats;
  for (Int k = 0; k < n; ++k) total *= QuestThreat::chance(quest.threats[k], stats) * 0.01f;
  return total * 100;
}

String GUI_QuestAdventurer::percentText(Flt percent) { return FormatReal(percent, -1) + u"%"; }

Bool GUI_QuestAdventurer::reveal(QuestAdventurer &quest, Bool threat, Int &points) {
  Int shown = threat ? quest.threats.count() : quest.rewards.count();
  Int slots = threat ? ShownThreats : ShownRewards;
  if (shown > slots) shown = slots;
  Int &revealed = threat ? quest.revealedThreats : quest.revealedRewards;
  // Once everything the window can show is known, a press costs nothing.
  if (points < RevealCost || revealed >= shown) return false;
  points -= RevealCost;
  ++revealed;
  return true;
}
