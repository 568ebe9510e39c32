// An adventurer quest in a played sandbox game: offered at the cave, taken from the cave's ring
// on the map screen by clicks, its adventurer out over the roads and home again, its money paid
// once.
#include <gtest/gtest.h>

#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/base/mode.h"
#include "game/play/sidemenu_play.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/world/local_map.h"
#include "game/world/map/location_menu.h"
#include "game/world/map/transport.h"
#include "game/base/quest_adventurer.h"
#include "game/base/quest_base.h"

using namespace Ko;
using namespace SideMenuPlay;
using W = GameWindowId;

namespace {
// The income of no other category, where a quest's money goes.
Dbl OtherIncome() {
  const Statistic *s = statistics.income.find(7);
  Dbl sum = 0;
  if (s)
    for (Int i = 0; i < s->values.count(); ++i) sum += s->values[i];
  return sum;
}

Bool QuestTransport() {
  for (Int i = 0; i < transports.count(); ++i)
    if (transports[i].kind == Transport::TO_QUEST || transports[i].kind == Transport::FROM_QUEST) return true;
  return false;
}
}  // namespace

TEST(SideMenuQuest, AQuestTakenAtTheCaveRunsToItsEndAndPaysOnce) {
  Play::Session game;
  ASSERT_TRUE(ToSandbox(game));
  std::string err;
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nscript SpawnGuest()\nframes 5\n", &err)) << err;
  ASSERT_GT(Guests.count(), 0);
  // A lodger with an adventurer's stats, strong enough for any threat.
  Guest &hero = Guests[Guests.count() - 1];
  Resident &r = *scenario.residents.getOrCreate(String(u"testHero"));
  r.key = u"testHero";
  r.name = u"Bram";
  for (Flt *s : {&r.stats.stat1, &r.stats.stat2, &r.stats.stat3, &r.stats.stat4, &r.stats.stat5}) *s = 50;
  hero.bindResident(&r);
  hero.rentedRoom = 0;

  Location *cave = scenario.localMap.findLocation(u"caveHollow");
  ASSERT_NE(cave, nullptr);
  QuestAdventurer &quest = tavernState.adventurerQuests.New();
  QuestAdventurer::generate(quest, 2, cave->key, String());
  ASSERT_GT(quest.threats.count(), 0);
  ASSERT_EQ(cave->questId, quest.id);
  quest.rewards.clear();
  quest.rewards.add(*questRewardCatalogue.find(String(u"rew_money1")));
  quest.noExpiry = 1;
  const UID id = quest.id;

  ASSERT_TRUE(Press(game, guiSideMenu, u"map"));
  ASSERT_TRUE(OpenPlaceMenu(game, *cave));
  ASSERT_TRUE(ChooseAction(game, LocationQuest));
  ASSERT_TRUE(Shown(W::GUI_QuestAdventurer));
  EXPECT_EQ(guiQuestAdventurer.quest, &quest);
  Int row = -1;
  for (Int v = 0; v < guiQuestAdventurer.adventurers.visCount; ++v)
    if (const AdventurerDetails *d = guiQuestAdventurer.adventurers.visToData(v); d && d->guest() == &hero) row = v;
  ASSERT_GE(row, 0) << "the lodger is not offered";
  Vec2 at;
  ASSERT_TRUE(RowPoint(guiQuestAdventurer.adventurers, row, at));
  ASSERT_TRUE(ClickAt(game, at));
  EXPECT_EQ(guiQuestAdventurer.adventurer, &r);
  ASSERT_TRUE(Press(game, guiQuestAdventurer, u"AcceptButton"));
  ASSERT_TRUE(quest.assigned);
  EXPECT_FALSE(Shown(W::GUI_QuestAdventurer));

  // Out over the roads, the threats at the cave, home again.
  const Dbl income = OtherIncome();
  ASSERT_TRUE(game.steps("script GameSpeed(4)\n", &err)) << err;
  ASSERT_TRUE(game.until([&] { return QuestTransport(); }, 20000)) << "he never set out";
  ASSERT_TRUE(game.until([&] { return tavernState.findQuest(id) && tavernState.findQuest(id)->arrived; }, 200000));
  ASSERT_TRUE(game.until(
      [&] {
        const QuestAdventurer *q = tavernState.findQuest(id);
        return !q || (q->finished && !q->assigned && !QuestTransport());
      },
      400000));
  const QuestAdventurer *done = tavernState.findQuest(id);
  ASSERT_NE(done, nullptr);
  ASSERT_EQ(done->result, 1);
  EXPECT_DOUBLE_EQ(OtherIncome() - income, Dbl(QuestAdventurer::rewardGold(u"rew_money1", 2)));
  ASSERT_TRUE(game.frames(200));
  EXPECT_DOUBLE_EQ(OtherIncome() - income, Dbl(QuestAdventurer::rewardGold(u"rew_money1", 2)));
}
