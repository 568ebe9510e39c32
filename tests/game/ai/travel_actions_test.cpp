// Leaving the tavern's grounds: the walk to an entrance, then a worker's trip over the map, an
// adventurer's quest trip or a worker vanishing for a while.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/travel_actions.h"
#include "game/characters/portal.h"
#include "game/content/scenario.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"
#include "game/world/map/transport.h"
#include "game/world/quests/quest_hooks.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

// Runs the travel actions frame by frame in the fixture tavern and judges them by what they leave
// behind: the character's action queue, its hidden flag and the shared transports list. SetUp
// gives the local map a home and a farm, adds one entrance and then builds the paths. Push sets an
// action up but leaves it unstarted, so a test can fill in its wait or destination first. The map,
// the transports and the quest hooks are globals, so TearDown has to put them back for the next
// test.
class Travel : public ::testing::Test {
 protected:
  void SetUp() override {
    quest_ = questHooks;
    buildActionRegistry();
    Ko::Test::StartActionClock();
    transports.clear();
    // Both pointers are kept while the list grows, so the tests rely on New() leaving earlier
    // locations where they are.
    home_ = &scenario.localMap.locations.New();
    home_->key = u"home";
    place_ = &scenario.localMap.locations.New();
    place_->key = u"farm";
    place_->mapPos = Vec2(5, 5);
    scenario.localMap.home = home_;
    entrance_ = &tavern.portal(Vec(14, 0, 10), true);
    tavern.buildPaths();
  }
  void TearDown() override {
    questHooks = quest_;
    transports.clear();
    tavernState.adventurerQuests.clear();
    // The home is dropped before the locations are cleared, so it never points at an element that
    // is gone.
    scenario.localMap.home = nullptr;
    scenario.localMap.locations.clear();
  }
  Action &Push(Character &who, const char *cls) {
    Action &a = who.ai.pushAction();
    a.setup(*findActionClass(cls), who);
    return a;
  }

  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern;
  Location *home_ = nullptr, *place_ = nullptr;
  Portal *entrance_ = nullptr;
  QuestHooks quest_;
};

TEST_F(Travel, AVanishedWorkerStaysAwayForItsWaitOnceAtTheEntrance) {
  struct Case {
    Flt wait;
    // A wait of 30 seconds is 300 frames of a tenth, give or take one for the frames at either
    // end; a wait of 0 may still hide the worker for a single frame.
    Int least, most;  // frames of a tenth of a second hidden
  };
  for (const Case &c : {Case{30, 299, 301}, Case{0, 0, 1}}) {
    SCOPED_TRACE(c.wait);
    Worker &w = tavern.worker(Vec(10, 0, 10));
    Action &vanish = Push(w, "Action_Vanish");
    vanish.waitTimer = c.wait;  // as the script's ChrVanish(seconds) gives it
    ASSERT_TRUE(vanish.start(true));
    EXPECT_EQ(vanish.target.get(), entrance_);
    Int hidden = 0, frames = 0;
    Bool hiddenBeforeArriving = false;
    // The frame limit keeps an action that never ends from hanging the test; the count check after
    // the loop then reports it.
    while (w.ai.actions.count() && frames < 2000) {
      tavern.run(1);
      ++frames;
      if (w.hidden) {
        ++hidden;
        if (Dist(static_cast<const TulObject &>(w).pos(), entrance_->position) > 1.5f) hiddenBeforeArriving = true;
      }
    }
    EXPECT_EQ(w.ai.actions.count(), 0);
    EXPECT_FALSE(w.hidden);
    EXPECT_FALSE(hiddenBeforeArriving);
    EXPECT_GE(hidden, c.least);
    EXPECT_LE(hidden, c.most);
  }
}

TEST_F(Travel, AGuestSentToTheMapEndsAtTheEntranceWithoutATrip) {
  Guest &g = tavern.guest(Vec(10, 0, 10));
  Action &go = Push(g, "Action_GoToMap");
  go.extra.other.set(place_);
  ASSERT_TRUE(go.start(true));
  tavern.runUntilIdle(g, 1000);
  EXPECT_EQ(g.ai.actions.count(), 0);
  EXPECT_LT(Dist(static_cast<const TulObject &>(g).pos(), entrance_->position), 1.5f);
  EXPECT_EQ(transports.count(), 0);
  EXPECT_FALSE(g.hidden);
}

TEST_F(Travel, ABusyWorkerGoesToTheMapAfterItsQueuedActions) {
  Worker &w = tavern.worker(Vec(10, 0, 10));
  Action &queued = Push(w, "Action_Vanish");
  queued.waitTimer = 1;
  ASSERT_TRUE(queued.start(true));
  Action &trip = sendWorkerAction(w, place_, String(u"buy"));
  ASSERT_EQ(w.ai.actions.count(), 2);
  // New actions go on the end and the last one is the one that runs, so index 0 is the back of the
  // queue.
  EXPECT_EQ(&w.ai.actions[0], &trip);
  EXPECT_EQ(w.ai.topAction(), &queued);
  EXPECT_EQ(trip.extra.other.get(), place_);
  // The vanish runs out first; only then does the trip start.
  Int framesToFirst = 0;
  // The check comes after each frame, so even the frame in which the vanish ends must not yet have
  // made a transport.
  while (w.ai.actions.count() == 2 && framesToFirst < 1000) {
    tavern.run(1);
    ++framesToFirst;
    EXPECT_EQ(transports.count(), 0);
  }
  tavern.runUntilIdle(w, 1000);
  ASSERT_EQ(transports.count(), 1);
  EXPECT_EQ(transports[0].kind, Transport::WORKER_TRIP);
  EXPECT_EQ(transports[0].destination.get(), place_);
  EXPECT_TRUE(Equal(transports[0].scriptKey, u"buy"));
  EXPECT_EQ(transports[0].alwaysVisible, 1);
  // Unlike a vanished worker, this one stays hidden with an empty queue: it is away on its trip.
  EXPECT_TRUE(w.hidden);
}

TEST_F(Travel, EveryQuestWhoseIdMatchesInAnyCaseGetsItsOwnTrip) {
  QuestAdventurer &first = tavernState.adventurerQuests.New();
  first.id.makeNew();
  first.location = u"farm";
  // A quest with an id of its own sits between the two that match, so a trip made for every quest
  // would give 3 transports instead of 2.
  tavernState.adventurerQuests.New().id.makeNew();
  QuestAdventurer &twin = tavernState.adventurerQuests.New();
  twin.id = first.id;
  twin.location = u"farm";
  std::string upper = String8(first.id.toHex())();
  std::string lower = upper;
  for (char &c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  // If lowering changed nothing, both rounds would try the same text and prove nothing about case.
  ASSERT_NE(upper, lower);
  for (const std::string &text : {upper, lower}) {
    SCOPED_TRACE(text);
    transports.clear();
    // Each round needs a new guest, because the one before is left hidden by its trip.
    Guest &g = tavern.guest(Vec(10, 0, 10));
    Action &go = Push(g, "Action_StartQuest");
    go.extra.text = String(text.c_str());
    ASSERT_TRUE(go.start(true));
    tavern.runUntilIdle(g, 1000);
    EXPECT_EQ(g.ai.actions.count(), 0);
    ASSERT_EQ(transports.count(), 2);
    for (Int i = 0; i < transports.count(); ++i) {
      EXPECT_EQ(transports[i].kind, Transport::TO_QUEST);
      EXPECT_EQ(transports[i].questId, first.id);
      EXPECT_EQ(transports[i].traveller.get(), &g);
      EXPECT_EQ(transports[i].destination.get(), place_);
    }
    EXPECT_TRUE(g.hidden);
  }
}
}  // namespace
