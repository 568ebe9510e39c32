// The activity states: the chat's length, gambling against the tavern, the escort's end and the
// wedding's choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/random.h"
#include "game/characters/world_shows.h"
#include "game/ai/action.h"
#include "game/ai/fighting_module.h"
#include "game/ai/need.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task_manager.h"
#include "game/characters/resident.h"
#include "game/characters/character_states.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/weighted_choice.h"
#include "game/base/world_overlays.h"
#include "game/objects/game_object.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"
#include "support/placeholder_assets.h"
#include "tests/game/characters/test_character.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

using Ko::Test::Text;
using TestGuest = TestPerson<Guest>;
// The floating texts shown, oldest first.
std::vector<std::string> Texts() {
  std::vector<std::string> shown;
  takeWorldShows();
  for (Int i = 0; i < floatingTexts.count(); ++i) shown.push_back(Text(floatingTexts[i].text));
  return shown;
}

class Activities : public ::testing::Test {
 protected:
  void SetUp() override {
    buildActionRegistry();
    Random.seed(UID(3, 1, 4, 1));
    gameClock = GameClock();
    savedState_ = gameStateHooks;
    worldShows.clear();
    floatingTexts.clear();
    tavernState.gold = 0;
    tavernFire = TavernFireController();  // a burning tavern sends every guest home
    tavernState.openPortals.clear();       // with a way out left open a guest who gives up leaves
    g.ai.bindOwner(&g);
    g.setDefaultState(String(u"wonderGuest"));
    table.setId(UID().makeNew());
  }
  void TearDown() override {
    gameStateHooks = savedState_;
    tavernFire = TavernFireController();
    tavernState.openPortals.clear();
    worldShows.clear();
    floatingTexts.clear();
    tavernState.gold = 0;
    gameClock = GameClock();
  }
  std::string Key(const Character &c) const { return Text(c.ai.state.currentKeyText()); }
  GameStateHooks savedState_;

  Ko::Test::PlaceholderAssets assets_;
  GameObject table;
  TestGuest g;
};

TEST_F(Activities, AChatLastsNoLongerThanItsFirstUpdate) {
  g.ai.state.switchTo(String(u"guestChatting"), false);
  EXPECT_EQ(Key(g), "guestChatting");
  EXPECT_FALSE(g.ai.state.update());
  EXPECT_EQ(Key(g), "wonderGuest");
}

// Timed like a chat, in game hours; a smoking worker goes back to work at the end.
TEST_F(Activities, SmokingLoveAndAPerformanceEndAtTheirHours) {
  TestWorker w;
  w.ai.bindOwner(&w);
  w.setDefaultState(String(u"working"));
  const struct {
    const char16_t *key;
    Flt hours;
    Character *who;
    const char *back;
  } cases[] = {{u"smokingGuest", 4, &g, "wonderGuest"},
               {u"love", 8, &g, "wonderGuest"},
               {u"performance", 8, &g, "wonderGuest"},
               {u"smokingGuest", 4, &w, "working"}};
  for (const auto &c : cases) {
    const std::string key = Text(String(c.key));
    c.who->ai.state.switchTo(String(c.key), false);
    ASSERT_EQ(Key(*c.who), key);
    c.who->ai.state.timeInState = c.hours - 0.01f;
    EXPECT_TRUE(c.who->ai.state.update()) << key;
    EXPECT_EQ(Key(*c.who), key);
    c.who->ai.state.timeInState = c.hours + 0.01f;
    EXPECT_FALSE(c.who->ai.state.update()) << key;
    EXPECT_EQ(Key(*c.who), c.back) << key;
  }
}

// An Action that never ends by itself: a pastime or a walk that goes on and on.
class Endless : public ActionBase {
 public:
  Bool perform(Action &action) const override {
    action.waitTimer = 1e9f;
    return true;
  }
  Bool finish(Action &) const override { return true; }
};

// Every state that has a time limit, through the AI as the world tick runs it, with an endless
// Action on top: a state whose own rule ends it at its limit ends there all the same and hands
// the character back to its default state; the others (the renewed wait, the tenant's and the
// wedding's hold, the croupier's) are left by something else and stay.
TEST_F(Activities, EveryTimedStateEndsAtItsLimitAsItsRuleSaysWhileAnActionRuns) {
  TestWorker w;
  w.ai.bindOwner(&w);
  w.setDefaultState(String(u"working"));
  const Endless endless;
  const struct {
    const char16_t *key;
    Character *who;
    Flt hours;         // its limit
    const char *back;  // the state after it; null: it stays
  } cases[] = {
      {u"discover", &w, 12, "working"},          {u"sleeping", &w, 8, "working"},
      {u"restInBed", &w, 99, "working"},         {u"smokingGuest", &w, 4, "working"},
      {u"playingGuest", &g, 2, "wonderGuest"},   {u"smokingGuest", &g, 4, "wonderGuest"},
      {u"eatingGuest", &g, 2, "wonderGuest"},    {u"sleepingGuest", &g, 8, "wonderGuest"},
      {u"performance", &g, 8, "wonderGuest"},    {u"love", &g, 8, "wonderGuest"},
      {u"waitingGuest", &g, 4, nullptr},         {u"rent", &g, 2, nullptr},
      {u"wedding", &g, 2, nullptr},              {u"gamble", &w, 4, nullptr},
  };
  const Flt step = 0.05f;
  for (const auto &c : cases) {
    const std::string key = Text(String(c.key));
    SCOPED_TRACE(key);
    Character &who = *c.who;
    who.ai.actions.clear();
    who.ai.state.switchTo(String(c.key), false);
    const String entered = who.ai.state.currentKey;
    ASSERT_FLOAT_EQ(who.ai.state.timeLimit, c.hours);
    Action &hold = who.ai.pushAction();
    hold.setup(endless, who);
    ASSERT_TRUE(hold.start(false));
    gameClock.frameHours = step;
    gameClock.frameTime = step / gameClock.rate;
    Flt hours = 0;
    while (Equal(who.ai.state.currentKey, entered) && hours < 3 * c.hours) {
      gameClock.totalHours += step;
      hours += step;
      who.ai.update();
    }
    if (c.back) {
      EXPECT_EQ(Key(who), c.back);
      EXPECT_NEAR(hours, c.hours, 2 * step) << "left after " << hours << " game hours";
    } else {
      EXPECT_TRUE(Equal(who.ai.state.currentKey, entered)) << "left for " << Key(who) << " after " << hours;
    }
    who.ai.actions.clear();
  }
  gameClock.frameHours = gameClock.frameTime = 0;
}

TEST_F(Activities, AWinningStakeTheTavernCannotPayMovesNoGoldAndShowsNothing) {
  g.ai.state.switchTo(String(u"gambleGuest"), false);
  g.usedObject.set(&table);  // the game's Action seats the guest at the table
  Int won = 0, lost = 0;
  for (int bet = 0; bet < 200; ++bet) {
    const Int before = tavernState.gold;
    const size_t shown = Texts().size();
    g.ai.state.timeInState = 1.5f;
    g.ai.state.update();
    if (tavernState.gold > before) {
      ++lost;
      ASSERT_EQ(Texts().size(), shown + 1);
      EXPECT_EQ(Texts().back(), "-" + std::to_string(tavernState.gold - before));
      const Int stake = tavernState.gold - before;
      EXPECT_GE(stake, 15);
      EXPECT_LE(stake, 120);
    } else {
      ++won;
      EXPECT_EQ(tavernState.gold, before);
      if (before == 0) {
        EXPECT_EQ(Texts().size(), shown);
      }
    }
    tavernState.gold = 0;  // the tavern never has the gold to pay
    EXPECT_LE(g.ai.state.timeInState, 0.75f);
  }
  EXPECT_GT(won, 60);
  EXPECT_GT(lost, 60);
  // Without its table the guest stops.
  g.usedObject.clear();
  EXPECT_FALSE(g.ai.state.update());
}

TEST_F(Activities, AGamblerPlaysOutItsOwnLimitWhateverItsTimeBefore) {
  g.ai.state.runningTime = 500;  // long in the tavern already
  g.ai.state.switchTo(String(u"gambleGuest"), false);
  g.usedObject.set(&table);
  const Flt limit = g.ai.state.timeLimit;
  EXPECT_GE(limit, 4);
  EXPECT_LE(limit, 14);
  g.ai.state.runningTime += limit - 0.1f;
  EXPECT_TRUE(g.ai.state.update());
  g.ai.state.runningTime += 0.2f;
  EXPECT_FALSE(g.ai.state.update());
}

TEST_F(Activities, AfterAnEscortATenantRentsOnAndAnyOtherWonders) {
  TestGuest lady;
  lady.ai.bindOwner(&lady);
  lady.setDefaultState(String(u"rent"));
  struct Case {
    Int room;
    const char *next;
  };
  for (const Case c : {Case{3, "rent"}, Case{0, "rent"}, Case{-1, "wonderGuest"}}) {
    SCOPED_TRACE(c.room);
    g.rentedRoom = c.room;
    g.ai.state.switchTo(String(u"escorted"), false);
    lady.ai.state.switchTo(String(u"escorting"), false);
    lady.ai.state.partner.set(&g);
    lady.ai.state.switchTo(String(u"rent"), false);
    EXPECT_EQ(Key(g), c.next);
  }
}

TEST_F(Activities, AWeddingChoiceOfFourStartsNothing) {
  // The roll that lands in option 4: past 40 of the 50 weights, below 45.
  Memc<WeightedOption> options;
  for (const auto &o : {std::pair{1, 10}, {2, 10}, {3, 20}, {4, 5}, {5, 5}}) options.New().set(o.first, Flt(o.second));
  ASSERT_EQ(WeightedChoice::pickIndex(options, 85.0f), 4);
  buildNeedCatalogue();
  g.ai.state.switchTo(String(u"wedding"), false);
  Int idle = 0, orders = 0;
  for (int i = 0; i < 400; ++i) {
    g.ai.actions.clear();
    g.needs.clear();
    EXPECT_TRUE(g.ai.state.update());
    idle += g.ai.actions.count() == 0;
    if (!g.needs.count()) continue;
    // Options 2 and 3: a drink or a meal is wanted, and its order waits on the list.
    ++orders;
    EXPECT_TRUE(g.needs[0].key == u"Drink" || g.needs[0].key == u"Eat");
    ASSERT_EQ(g.ai.actions.count(), 1);
    EXPECT_EQ(Text(g.ai.actions[0].prototype->key), "guestTakeOrder");
    EXPECT_FALSE(g.ai.actions[0].performed);
  }
  // Option 4 is a tenth of the weights, 2 and 3 three fifths.
  EXPECT_GT(idle, 20);
  EXPECT_LT(idle, 65);
  EXPECT_GT(orders, 200);
  EXPECT_LT(orders, 280);
  EXPECT_EQ(Key(g), "wedding");
  g.needs.clear();
  needCatalogue.clear();
}
}  // namespace

namespace {
// The module is the guest's resident's; the state only hands it on.
TEST_F(Activities, AFighterStartsItsModuleAttacksWhenItCanActAndStopsItOnLeaving) {
  static Resident fighter;
  fighter.key = u"fighter";
  FightingModule &module = fighter.fightingModule;
  FightingModule foe;
  TestGuest opponent;
  opponent.setId(UID().makeNew());

  // Without a module the fight is over at the first update.
  g.ai.state.switchTo(String(u"fightingGuest"), false);
  EXPECT_EQ(g.running, 1);
  EXPECT_EQ(Text(g.defaultState), "fightingGuest");
  EXPECT_FALSE(g.ai.state.current->update(g.ai.state));
  g.ai.state.switchTo(String(u"wonderGuest"), false);
  EXPECT_EQ(module.current, &module.none);
  EXPECT_FALSE(module.owner.valid());

  g.bindResident(&fighter);
  ASSERT_EQ(g.fightingModule(), &module);
  g.ai.state.switchTo(String(u"fightingGuest"), false);
  EXPECT_TRUE(module.isFighting());
  EXPECT_EQ(module.current, &module.defending);
  // An opponent in reach, and time enough since the last blow; while the module's state cannot
  // act nothing is thrown.
  foe.owner.set(&opponent);
  module.opponent.set(&foe);
  gameClock.timeUnits = 10;
  module.defending.active = 0;
  g.running = 0;
  EXPECT_TRUE(g.ai.state.update());
  EXPECT_EQ(g.running, 1);
  EXPECT_EQ(g.ai.actions.count(), 0);
  module.defending.active = 1;
  EXPECT_TRUE(g.ai.state.update());
  ASSERT_GE(g.ai.actions.count(), 1);
  EXPECT_EQ(Text(g.ai.actions[0].prototype->key), "attack");
  g.ai.actions.clear();

  // A fighter still carrying someone drops the body first.
  TestGuest carried;
  carried.setId(UID().makeNew());
  g.carriedPerson.set(&carried);
  g.ai.actions.clear();
  g.ai.state.update();
  ASSERT_GE(g.ai.actions.count(), 1);
  EXPECT_EQ(Text(g.ai.actions[0].prototype->key), "dropBody");
  g.carriedPerson.clear();
  g.ai.actions.clear();

  g.ai.state.switchTo(String(u"wonderGuest"), false);
  EXPECT_FALSE(module.isFighting());
  EXPECT_EQ(module.opponent.get(), nullptr);
  EXPECT_EQ(module.current, &module.none);
  g.resident = nullptr;
}
}  // namespace

namespace {
TEST_F(Activities, AnEscortedGuestEndsTheTasksAboutItAndTheWorkersActionsAimedAtIt) {
  buildTaskRegistry();
  taskManager.clear();
  const ActionBase *walk = findAction(String(u"randomMove"));
  ASSERT_NE(walk, nullptr);
  g.setId(UID().makeNew());
  TestWorker w;
  w.setId(UID().makeNew());
  w.ai.bindOwner(&w);
  Task &task = taskManager.post(**taskRegistry.find(String(u"throwOut")));
  task.character.set(&g);
  task.assignedWorker.set(&w);
  g.tasks.New().set(&task);
  Action &aimed = w.ai.pushAction();
  aimed.setup(*walk, w);
  aimed.setTarget(&g);
  Action &other = w.ai.pushAction();
  other.setup(*walk, w);
  other.setTarget(&table);

  g.ai.state.switchTo(String(u"escorted"), false);
  EXPECT_EQ(aimed.finished, 1);
  EXPECT_EQ(other.finished, 0);
  EXPECT_EQ(task.finished, 1);
  EXPECT_FALSE(task.character.valid());
  EXPECT_EQ(g.tasks.count(), 0);
  taskManager.clear();
}
}  // namespace
