// The worker states: the next task or an idle Action, fatigue breaks, dismissal, the break's
// pastimes, symptoms of sick workers, bed rest and the gambling hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/characters/character_states.h"
#include "game/characters/character_status.h"
#include "game/characters/duty.h"
#include "game/characters/guest.h"
#include "game/characters/worker_state_hooks.h"
#include "game/base/game_clock.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/recipe.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "engine/io/file.h"
#include "support/placeholder_assets.h"
#include "tests/game/script/script_test_support.h"
#include "tests/game/characters/test_character.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

using Ko::Test::Text;

// A task kind whose score is set by the test.
std::map<const Task *, Flt> scores;
class ScoredTask : public TaskBase {
 public:
  Flt score(Worker &, Task &task) const override { return task.score = scores[&task]; }
};


class WorkerStates : public ::testing::Test {
 protected:
  void SetUp() override {
    buildActionRegistry();
    Random.seed(UID(5, 6, 7, 8));
    gameClock = GameClock();
    gameClock.totalHours = 50;
    taskManager.clear();
    FloorTiles.freeAll();
    gameStateHooks = GameStateHooks();
    scores.clear();
    w.ai.bindOwner(&w);
    w.setDefaultState(String(u"working"));
    fillLaborerDuties(w.duties);
    kind.key = u"scored";
    kind.action = findAction(String(u"doNothing"));
  }
  void TearDown() override {
    taskManager.clear();
    gameStateHooks = GameStateHooks();
    gameClock = GameClock();
  }
  Task &Post(Flt score) {
    Task &t = taskManager.post(kind);
    scores[&t] = score;
    t.postedTime = 0;
    return t;
  }
  static void WithFloor(Int tiles) {
    for (Int x = 0; x < tiles; ++x) FloorTiles.getOrCreate(CellKey(2 * x, 0, 0));
  }
  std::vector<std::string> Actions() const {
    std::vector<std::string> keys;
    for (Int i = 0; i < w.ai.actions.count(); ++i)
      keys.push_back(w.ai.actions[i].prototype ? Text(w.ai.actions[i].prototype->key) : "?");
    return keys;
  }
  void Enter(const Char *state) { w.ai.state.switchTo(String(state), false); }
  void Step() {
    w.ai.actions.clear();
    w.ai.state.update();
  }
  void AddTrait(const Char *key) { w.traits.New().key = key; }
  Sickness &AddSickness(const Char *key) {
    Sickness &s = w.sicknesses.New();
    s.key = key;
    return s;
  }
  // A symptom in force: a due one has waited far past its time, one not due has just begun.
  // The effects lie in a growing array, so a symptom is looked up again by Effect once every
  // one is added rather than held by a reference that the next addition would leave dangling.
  static void Symptom(Sickness &s, const Char *name, Bool due) {
    StatusEffect &e = s.activeEffects.New();
    e.key = name;
    e.duration = due ? 1 : 1000;
    e.appliedTime = StatusNow() - (due ? 1000 : 0);
  }
  static StatusEffect &Effect(Sickness &s, const Char *name) {
    StatusEffect *e = s.findActiveEffect(String(name));
    EXPECT_NE(e, nullptr) << Text(String(name));
    static StatusEffect none;
    return e ? *e : none;
  }
  // Whether the symptom's time was taken again at the clock's current time.
  static Bool Restarted(const StatusEffect &e) { return !e.expired && e.appliedTime == StatusNow(); }

  Ko::Test::PlaceholderAssets assets_;
  ScoredTask kind;
  TestWorker w;
};

TEST_F(WorkerStates, NoTaskWithAScoreAboveZeroIsTakenAndTheIdleBranchRaisesTheBonus) {
  Task &zero = Post(0);
  Task &below = Post(-5);
  Enter(u"working");
  w.idleBonus = 3;
  Step();
  EXPECT_FALSE(zero.assignedWorker.get());
  EXPECT_FALSE(below.assignedWorker.get());
  EXPECT_FLOAT_EQ(w.idleBonus, 13);
  // Without floor tiles the idle Action is always doing nothing.
  EXPECT_EQ(Actions(), std::vector<std::string>{"doNothing"});

  Task &good = Post(2);
  Step();
  EXPECT_EQ(good.assignedWorker.get(), &w);
  EXPECT_FLOAT_EQ(w.idleBonus, 30);
  ASSERT_EQ(w.ai.actions.count(), 1);
  EXPECT_EQ(w.ai.actions[0].task.get(), &good);
}

TEST_F(WorkerStates, ATraitBreakWaitsOutAScoldAndThePauseAfterTheLastBreak) {
  WithFloor(4);
  AddTrait(u"smoker");
  Enter(u"working");
  auto smokes = [&](int steps) {
    int n = 0;
    for (int i = 0; i < steps; ++i) {
      Step();
      n += Actions().size() && Actions()[0] == "guestSmoke";
    }
    return n;
  };
  // A fresh scold holds the pipe back.
  w.scoldCooldown = 5;
  EXPECT_EQ(smokes(300), 0);
  // Once it has run out the smoker lights up, one in fifteen looks...
  w.scoldCooldown = -0.01f;
  int looks = 0;
  while (looks < 300 && !(Step(), Actions().size() && Actions()[0] == "guestSmoke")) ++looks;
  ASSERT_LT(looks, 300) << "the smoker never smoked";
  // ... and not again before the pause after it is over.
  EXPECT_GT(w.scoldCooldown, 3.9f);
  EXPECT_EQ(smokes(300), 0);
  w.scoldCooldown = -0.01f;
  EXPECT_GT(smokes(300), 0);
}

TEST_F(WorkerStates, AFatigueBreakStartsPastTheThresholdOfTheBreakDutyLevel) {
  struct Case {
    Flt tiredness;
    Int breakLevel;
    Byte onBreak;
    bool breaks;
  };
  const Case cases[] = {
      {12.5f, 2, 0, true}, {12.0f, 2, 0, false}, {12.5f, 2, 1, false},
      {4.5f, 4, 0, true},  {19.0f, 0, 0, false}, {16.5f, 7, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.tiredness << " at level " << c.breakLevel);
    w.duties[0].slots[0] = c.breakLevel;
    w.tiredness = c.tiredness;
    w.onBreak = c.onBreak;
    w.ai.breakBlockCount = 3;
    w.chat.queue.clear();
    Enter(u"working");
    Step();
    EXPECT_EQ(Text(w.ai.state.currentKeyText()), c.breaks ? "break" : "working");
    if (c.breaks) {
      EXPECT_EQ(w.onBreak, 1);
      EXPECT_EQ(w.ai.breakBlockCount, 0);
      ASSERT_EQ(w.chat.queue.count(), 1);
      EXPECT_EQ(Text(w.chat.queue[0]), "breakStart");
    }
  }
}

TEST_F(WorkerStates, ADismissedWorkerTurnsFiredAndMayStartAnActionInTheSameStep) {
  WithFloor(4);
  Enter(u"working");
  w.dismissPending = 1;
  Step();
  EXPECT_EQ(Text(w.defaultState), "fired");
  EXPECT_EQ(Text(w.ai.state.currentKeyText()), "fired");
  // The working step went on to its idle choice (a walk that finds no tile to walk to stays
  // behind the one that follows it).
  ASSERT_GE(w.ai.actions.count(), 1);
  const std::string idle = Actions().back();
  EXPECT_TRUE(idle == "sweep" || idle == "randomMove" || idle == "doNothing") << idle;

  // Fired: every linked task goes back to the board and the worker walks out.
  Task &held = Post(1);
  held.assignedWorker.set(&w);
  w.ai.pushAction().setup(*kind.action, w).setTask(&held);
  w.inventory.New();
  Enter(u"fired");
  EXPECT_EQ(w.ai.actions.count(), 0);
  EXPECT_EQ(w.inventory.count(), 0);
  EXPECT_FLOAT_EQ(held.delay, 0.15f);
  w.ai.state.update();
  EXPECT_EQ(Actions(), std::vector<std::string>{"fired"});
  w.ai.state.update();  // busy: nothing more
  EXPECT_EQ(w.ai.actions.count(), 1);
}

TEST_F(WorkerStates, TheBreakDrawsOnlyThePastimesTheTraitsAllow) {
  WithFloor(4);
  struct Case {
    std::vector<const Char *> traits;
    std::vector<std::string> allowed;
  };
  const Case cases[] = {
      {{u"gloom", u"dull"}, {"randomMove", "goSleep", "tenantChatWithGuests"}},
      {{}, {"randomMove", "goSleep", "tenantChatWithGuests", "guestGame", "tenantRead"}},
  };
  for (const Case &c : cases) {
    w.traits.clear();
    for (const Char *t : c.traits) AddTrait(t);
    Enter(u"break");
    std::vector<std::string> seen;
    for (int i = 0; i < 400; ++i) {
      Step();
      // The pastime drawn comes first; a bed-less sleep that failed leaves a walk above it.
      ASSERT_GE(w.ai.actions.count(), 1);
      ASSERT_LE(w.ai.actions.count(), 2);
      const std::string k = Text(w.ai.actions[0].prototype->key);
      if (std::find(seen.begin(), seen.end(), k) == seen.end()) seen.push_back(k);
    }
    std::sort(seen.begin(), seen.end());
    std::vector<std::string> want = c.allowed;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(seen, want) << c.traits.size();
  }
}

TEST_F(WorkerStates, ADueSymptomOfTheFirstSicknessStartsItsActionAndTheSecondIsNotRead) {
  gameClock.timeUnits = 2000;
  Sickness &cold = AddSickness(u"cold");
  Symptom(cold, u"Diarrhea", false);
  Symptom(cold, u"Runny nose", true);
  Sickness &flu = AddSickness(u"flu");
  Symptom(flu, u"Diarrhea", true);
  StatusEffect &calm = Effect(cold, u"Diarrhea"), &nose = Effect(cold, u"Runny nose");
  StatusEffect &fluToilet = Effect(flu, u"Diarrhea");
  Enter(u"workingSick");
  Step();
  EXPECT_EQ(Actions(), std::vector<std::string>{"sneeze"});
  EXPECT_TRUE(nose.expired);        // its time came
  EXPECT_FALSE(calm.expired);       // asked first, not yet due
  EXPECT_FALSE(fluToilet.expired);  // never asked

  gameClock.timeUnits = 2100;
  symptomDone(w);
  EXPECT_TRUE(Restarted(nose));
  EXPECT_FALSE(Restarted(calm));
  gameClock.timeUnits = 2200;
  symptomDone(w);  // told once only
  EXPECT_FALSE(Restarted(nose));
}

TEST_F(WorkerStates, TwoSickWorkersKeepTheirOwnSymptoms) {
  gameClock.timeUnits = 2000;
  TestWorker other;
  other.ai.bindOwner(&other);
  Sickness &mine = AddSickness(u"cold");
  Symptom(mine, u"Runny nose", true);
  Symptom(mine, u"Bad stomach", false);
  Sickness &theirs = other.sicknesses.New();
  theirs.key = u"gut";
  Symptom(theirs, u"Bad stomach", true);
  StatusEffect &myNose = Effect(mine, u"Runny nose"), &myStomach = Effect(mine, u"Bad stomach");
  StatusEffect &theirStomach = Effect(theirs, u"Bad stomach");
  Enter(u"workingSick");
  other.ai.state.switchTo(String(u"workingSick"), false);
  Step();
  other.ai.state.update();
  gameClock.timeUnits = 2100;
  symptomDone(w);
  symptomDone(other);
  EXPECT_TRUE(Restarted(myNose));
  EXPECT_FALSE(Restarted(myStomach));
  EXPECT_TRUE(Restarted(theirStomach));

  // A sickness cured in between is not told about.
  Symptom(mine, u"Diarrhea", true);
  Step();
  w.sicknesses.clear();
  symptomDone(w);  // nothing left to tell: no crash, nothing kept
  EXPECT_EQ(w.ai.state.value.type, VARIBLE_NONE);
}

TEST_F(WorkerStates, RestInBedWithoutABedEndsAtItsFirstUpdate) {
  Sickness &s = AddSickness(u"flu");
  Enter(u"restInBed");
  EXPECT_EQ(s.medicated, 1);
  EXPECT_EQ(Text(w.ai.state.currentKeyText()), "restInBed");
  w.ai.state.update();
  EXPECT_EQ(Text(w.ai.state.currentKeyText()), "working");
  EXPECT_EQ(s.medicated, 0);
}

TEST_F(WorkerStates, GamblingHoldsUntilSomethingElseSwitchesTheWorker) {
  Enter(u"gamble");
  w.ai.state.runningTime = 30;
  for (int i = 0; i < 50; ++i) {
    w.ai.state.timeInState += 0.7f;
    EXPECT_TRUE(w.ai.state.update());
    EXPECT_LE(w.ai.state.timeInState, 1.4f);
  }
  EXPECT_FLOAT_EQ(w.ai.state.timeLimit, 31.0f);
  EXPECT_EQ(Text(w.ai.state.currentKeyText()), "gamble");
}

TEST_F(WorkerStates, ACroupierKeepsHisTableWhileAGuestPlaysThereAndThenGoesBackToWork) {
  GameObject table, other;
  Guest &player = Guests.New();
  player.ai.bindOwner(&player);
  player.ai.state.switchTo(String(u"gambleGuest"), false);
  player.usedObject.set(&table);
  Enter(u"gamble");
  w.ai.state.object.set(&table);
  EXPECT_TRUE(w.ai.state.update());
  // One who plays at another table holds nobody here.
  player.usedObject.set(&other);
  EXPECT_FALSE(w.ai.state.update());
  EXPECT_EQ(Text(w.ai.state.currentKeyText()), "working");
  EXPECT_FALSE(w.ai.state.object.valid());
  Guests.clear();
}

TEST_F(WorkerStates, DiscoveryEndsOnceARecipeIsLearnedOrTheTimeIsUp) {
  Enter(u"discover");
  w.ai.state.timeInState = 2;
  Step();
  ASSERT_EQ(w.ai.actions.count(), 1);
  EXPECT_EQ(w.ai.actions[0].prototype, findActionClass("Action_RecipeDiscover"));
  // Past 4 hours with nothing to discover it keeps working it out, up to its 12 hours.
  w.ai.state.timeInState = 4.5f;
  Step();
  EXPECT_EQ(Text(w.ai.state.currentKeyText()), "discover");
  w.ai.state.timeInState = 12.5f;
  Step();
  EXPECT_EQ(Text(w.ai.state.currentKeyText()), "working");
}

TEST_F(WorkerStates, ADiscoveredRecipeNeedsAStoreForEveryIngredientAndIsLearnedAndTold) {
  langTexts.set(String(u"notes.recipeDiscovered"), String(u"#name1 found"), false);
  Recipe &stew = *scenario.recipes.getOrCreate(String(u"stew"));
  stew.key = u"stew";
  stew.customName = u"Stew";
  stew.ingredients.add(String(u"carrots"));
  stew.ingredients.add(String(u"meat"));
  // One ready, reachable store that takes carrots only.
  GameObject &store = GameObjects.New();
  store.groups.add(String(u"storages"));
  store.condition = 100;
  store.reachable = 1;
  Storage &stock = *store.storages.getOrCreate(STORAGE_STOCK);
  stock.accepted.add(String(u"carrots"));
  stock.maxStacks = 4;
  ObjectGroups::add(store);
  for (Bool meatStored : {false, true}) {
    SCOPED_TRACE(meatStored);
    if (meatStored) stock.accepted.add(String(u"meat"));
    Enter(u"discover");
    w.ai.state.timeInState = 4.5f;
    Step();
    EXPECT_EQ(tavernState.knownRecipes.contains(String(u"stew")), meatStored);
    EXPECT_EQ(Text(w.ai.state.currentKeyText()), meatStored ? "working" : "discover");
  }
  Bool told = false;
  for (Int i = 0; i < notificationLog.entries.count(); ++i)
    if (notificationLog.entries[i].kind == 26) told = Text(notificationLog.entries[i].text) == "Stew found";
  EXPECT_TRUE(told);
  ObjectGroups::freeAll();
  GameObjects.clear();
  scenario.recipes.clear();
  tavernState.knownRecipes.known.clear();
  notificationLog.clear();
  langTexts.map.clear();
}
}  // namespace

namespace {
TEST(DutyRecord, AWrongEndTagIsLoggedAndFails) {
  ScriptTest::LogCapture log;
  DutyEntry d;
  d.set(u"cooking", 2, 11);
  File f;
  f.writeMem();
  ASSERT_TRUE(d.save(f));
  // The tag's last letter damaged.
  f.pos(f.size() - 1);
  const Byte bad = 'X';
  f.put(&bad, 1);
  f.pos(0);
  DutyEntry back;
  EXPECT_FALSE(back.load(f));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Diuty"), 1);
}
}  // namespace
