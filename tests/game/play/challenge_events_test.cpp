// The sandbox challenges on the real start-up, counted from the game's own events: a row per
// quantity their conditions read, each doing the event the way the game does it, then checking
// that the quantity moved by one event's worth and that every challenge reading it, once its
// count is reached, completes at the next check with its notification.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/string.h"
#include "engine/core/text.h"
#include "game/characters/character.h"
#include "game/content/scenario.h"
#include "game/base/modes.h"
#include "game/base/notifications.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/tavern_state.h"
#include "game/base/challenge.h"
#include "game/play/staff_play.h"
#include "support/play_session.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using StaffPlay::Hired;

using Ko::Test::Text;

Flt Stat(const Char *key) {
  const SimpleStat *s = tavernState.simpleStats.find(String(key));
  return s ? s->value : 0;
}

const ObjectBase *Furniture(const Char *key) {
  for (Int i = 0; i < scenario.furniture.count(); ++i)
    if (Equal(scenario.furniture[i].key, String(key), true)) return &scenario.furniture[i];
  return nullptr;
}

// Bought in the build mode: held from the shop's entry, then put down.
GameObject *Place(const Char *key, const Vec &at) {
  const ObjectBase *def = Furniture(key);
  if (!def || !modeDecorate.hold(*def)) return nullptr;
  return &modeDecorate.placeHeld(at);
}

// The notifications in the log that name the title.
Int Notes(const String &title) {
  Int n = 0;
  for (Int i = 0; i < notificationLog.entries.count(); ++i)
    if (title.is() && TextPosI(notificationLog.entries[i].text, title()) >= 0) ++n;
  return n;
}

struct Row {
  const char *quantity;
  std::vector<const char16_t *> challenges;  // the top-level ones reading it, lowest count first
  std::function<Flt()> read;
  std::function<Bool(Play::Session &)> event;  // one event's worth; false when it could not be done
  Flt step;                                     // what one event adds
  Int times;                                    // events enough for every challenge of the row
};

Int placed = 0;
Vec NextSpot() {
  ++placed;
  return Vec(Flt(2 + (placed % 8) * 2), 0, Flt(-4 - (placed / 8) * 2));
}

Row FurnitureRow(const char *quantity, const Char *group, const Char *key, std::vector<const char16_t *> challenges,
                 Int times = 1) {
  return {quantity, challenges, [group] { return Flt(ObjectGroups::count(String(group))); },
          [key](Play::Session &) { return Place(key, NextSpot()) != nullptr; }, 1, times};
}

TEST(ChallengeEvents, EachQuantityMovesWithItsEventAndCompletesItsChallenges) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  std::string error;
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 2\n", &error)) << error;

  Int recipe = 0;
  std::vector<Row> rows = {
      // A guest's good word raises the fame a tenth at a time.
      {"Fame()", {u"sandbox_getFame"}, [] { return tavernState.effectiveFame * 10; },
       [](Play::Session &) {
         tavernState.addFame(0.1f, true);
         return true;
       },
       1, 13},
      {"WorkersNumber(\"laborer1\")", {u"sandbox_extraHand"}, [] { return Flt(countWorkersWithProfession(String(u"laborer1"))); },
       [](Play::Session &g) { return g.steps("script CreateWorker('laborer1', 1)\nframes 1\n"); }, 1, 2},
      {"WorkersNumber(\"waiter1\")", {}, [] { return Flt(countWorkersWithProfession(String(u"waiter1"))); },
       [](Play::Session &g) { return g.steps("script CreateWorker('waiter1', 1)\nframes 1\n"); }, 1, 1},
      // With the labourers and the waiter above, a cook makes the team.
      {"WorkersNumber(\"cook1\")", {u"sandbox_dreamTeam"}, [] { return Flt(countWorkersWithProfession(String(u"cook1"))); },
       [](Play::Session &g) { return g.steps("script CreateWorker('cook1', 1)\nframes 1\n"); }, 1, 1},
      {"getSimpleStats(\"workersFire\")", {u"sandbox_fireStaff"}, [] { return Stat(u"workersFire"); },
       [](Play::Session &g) {
         std::string e;
         if (!g.steps("script CreateWorker('waiter1', 1)\nframes 1\n", &e)) return false;
         Worker *w = Hired(u"waiter1");
         if (!w) return false;
         w->fire();
         return true;
       },
       1, 1},
      // A gossip spread at a table adds a point to its pool.
      {"getSimpleStats(\"gossipEconomic\")", {u"sandbox_gossipGirl"}, [] { return Stat(u"gossipEconomic"); },
       [](Play::Session &) {
         tavernState.addGossipPoints(1, 1, false, Vec());
         return true;
       },
       1, 5},
      {"KnowRecipesNumber()", {u"sandbox_CookingNotes", u"sandbox_CookingData"},
       [] { return Flt(tavernState.knownRecipes.known.count()); },
       [&recipe](Play::Session &) {
         while (recipe < scenario.recipes.count()) {
           const String key = scenario.recipes[recipe++].key;
           if (!tavernState.knownRecipes.contains(key)) return !tavernState.knownRecipes.learn(key);
         }
         return false;
       },
       1, 25},
      FurnitureRow("FurnitureNumber(\"Counters\")", u"counters", u"counterBar1", {u"sandbox_counterBar"}),
      FurnitureRow("FurnitureNumber(\"Exhibits\")", u"Exhibits", u"target1", {u"sandbox_decorative"}, 10),
      FurnitureRow("FurnitureNumber(\"outhouse\")", u"outhouse", u"outhouse1", {u"sandbox_outhouse"}),
      FurnitureRow("FurnitureNumber(\"waters\")", u"waters", u"well", {u"sandbox_well"}),
      FurnitureRow("FurnitureNumber(\"tools\")", u"tools", u"toolShelf", {u"sandbox_toolshelf"}),
      FurnitureRow("FurnitureNumber(\"gardens\")", u"gardens", u"garden", {u"sandbox_garden"}),
      // The kitchen's furniture alone: its challenge also asks for the kitchen room.
      FurnitureRow("FurnitureNumber(\"KitchenTables\")", u"KitchenTables", u"kitchen1", {}),
      FurnitureRow("FurnitureNumber(\"Stoves\")", u"Stoves", u"stove1", {}),
      FurnitureRow("FurnitureNumber(\"dishwashers\")", u"dishwashers", u"dishwasher", {}),
  };

  for (Row &row : rows) {
    SCOPED_TRACE(row.quantity);
    std::vector<Challenge *> challenges;
    for (const char16_t *key : row.challenges) {
      Challenge::unlock(String(key));
      Challenge::unlock(String(key) + u"_Q");
      Challenge *c = scenario.challenges.find(String(key));
      ASSERT_NE(c, nullptr) << Text(String(key));
      challenges.push_back(c);
    }
    // Nothing done yet: a few checks leave them open.
    ASSERT_TRUE(game.steps("script GameSpeed(4)\nframes 30\nscript GameSpeed(0)\nframes 1\n", &error)) << error;
    for (Challenge *c : challenges) ASSERT_FALSE(c->completed) << Text(c->key) << " before its event";

    const Flt before = row.read();
    ASSERT_TRUE(row.event(game));
    EXPECT_FLOAT_EQ(row.read(), before + row.step) << "one event";
    for (Int i = 1; i < row.times; ++i) ASSERT_TRUE(row.event(game)) << "event " << i;
    EXPECT_FLOAT_EQ(row.read(), before + row.step * row.times);
    std::printf("%s: %g -> %g after %d events\n", row.quantity, before, row.read(), row.times);

    std::vector<Int> notes;
    for (Challenge *c : challenges) notes.push_back(Notes(c->title));
    ASSERT_TRUE(game.steps("script GameSpeed(1)\n", &error)) << error;
    game.until(
        [&] {
          for (Challenge *c : challenges)
            if (!c->completed) return false;
          return true;
        },
        3000);
    ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 1\n", &error)) << error;
    for (size_t i = 0; i < challenges.size(); ++i) {
      EXPECT_TRUE(challenges[i]->completed) << Text(challenges[i]->key);
      EXPECT_GT(Notes(challenges[i]->title), notes[i]) << Text(challenges[i]->key) << " posted no notification";
    }
  }
}
}  // namespace
