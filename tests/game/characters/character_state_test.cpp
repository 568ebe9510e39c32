// The state holder, the prototypes' registry, the holder's record and its re-linking, and the
// AI's choice between its Actions and its state.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/io/file.h"
#include "game/ai/action.h"
#include "game/ai/ai.h"
#include "game/characters/character.h"
#include "game/characters/character_states.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/objects/game_object.h"
#include "tests/game/script/script_test_support.h"
#include "tests/support/file_bytes.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

// A state that counts what happens to it; its update answers `stays`.
class CountingState : public CharacterStateBase {
 public:
  explicit CountingState(const Char *key) : CharacterStateBase(key) {}
  // The count comes first and the call then goes on to the base, so whatever the base does on
  // entry still happens; `finish` and `ended` follow the same pattern.
  void start(CharacterState &s) const override {
    ++starts;
    CharacterStateBase::start(s);
  }
  // Does not call the base: the answer is `stays` alone, so a test decides when the state ends.
  Bool update(CharacterState &) const override {
    ++updates;
    return stays;
  }
  void finish(CharacterState &s) const override {
    ++finishes;
    CharacterStateBase::finish(s);
  }
  void ended(CharacterState &s) const override {
    ++ends;
    CharacterStateBase::ended(s);
  }
  // Mutable because the overrides are const: the registry hands out shared prototypes, and data of
  // one character belongs in its CharacterState instead.
  mutable Int starts = 0, updates = 0, finishes = 0, ends = 0;
  Bool stays = true;
};

using Ko::Test::Text;

// Puts two counting states in the global registry beside the real ones and makes `testDefault` the
// default of the character under test. The clock, hooks, objects and workers are globals too, so
// they are reset to keep one test from leaking into the next.
class States : public ::testing::Test {
 protected:
  void SetUp() override {
    gameClock = GameClock();
    gameStateHooks = GameStateHooks();
    auto &map = CharacterStateRegistry::entries();
    *map.getOrCreate(String(u"testDefault")) = &fallback;
    *map.getOrCreate(String(u"testEnding")) = &ending;
    chr.defaultState = u"testDefault";
  }
  void TearDown() override {
    auto &map = CharacterStateRegistry::entries();
    // The registry holds plain pointers to members of this fixture, so both names must go before
    // the fixture is destroyed, or the next lookup would meet dangling pointers.
    map.removeKey(String(u"testDefault"));
    map.removeKey(String(u"testEnding"));
    gameClock = GameClock();
    gameStateHooks = GameStateHooks();
    GameObjects.clear();
    Workers.clear();
  }
  CharacterState &state() { return chr.ai.state; }
  // An empty log gives an empty string, so `last()` is not asked of a list without entries.
  std::string lastLog() { return chr.log.count() ? Text(chr.log.last()) : std::string(); }

  CountingState fallback{u"testDefault"}, ending{u"testEnding"};
  Character chr;
};

TEST_F(States, TheRegistryHoldsThirtyFourNamesOfThirtyPrototypes) {
  // The fixture's two are taken out for the count.
  auto &map = CharacterStateRegistry::entries();
  EXPECT_EQ(map.count() - 2, 34);
  // A set of pointers folds names that share a prototype into one: 34 names less the 4 second
  // names tested below give 30.
  std::set<const CharacterStateBase *> reached;
  for (Int i = 0; i < map.count(); ++i) reached.insert(map[i]);
  reached.erase(&fallback);
  reached.erase(&ending);
  EXPECT_EQ(reached.size(), 30u);
  // Every prototype is registered but the tenant, which nothing leads to.
  std::set<std::string> own;
  // Goes through the list of prototypes rather than the registry, which is how one without a name
  // there can be noticed: 30 reached and the tenant make 31.
  for (const CharacterStateBase *p : CharacterStatePrototypes) {
    own.insert(Text(p->key));
    EXPECT_EQ(reached.count(p) == 0, p->key == u"tenant") << Text(p->key);
  }
  EXPECT_EQ(own.size(), 31u);
  for (const Char *second : {u"waiting", u"wonder", u"leaving", u"fleeing"})
    EXPECT_NE(CharacterStateRegistry::lookup(String(second)), nullptr);
  EXPECT_EQ(CharacterStateRegistry::lookup(String(u"wonder")), CharacterStateRegistry::lookup(String(u"wonderGuest")));
  // The names keep their letter case.
  EXPECT_EQ(CharacterStateRegistry::lookup(String(u"Working")), nullptr);
}

TEST_F(States, ASecondNameEntersItsPrototypeUnderThatName) {
  // Entered first so that the next switch has a state to finish and a previous key to record.
  state().switchTo(String(u"working"), false);
  chr.busy = 1;
  state().switchTo(String(u"waiting"), false);
  // `currentKey` keeps the name that was asked for, while `current->key` is the prototype's own;
  // code that compares keys has to know which of the two it holds.
  EXPECT_EQ(Text(state().currentKey), "waiting");
  ASSERT_NE(state().current, nullptr);
  EXPECT_EQ(Text(state().current->key), "WaitingGuest");
  EXPECT_EQ(Text(state().previousKey), "working");
  EXPECT_EQ(lastLog(), "State Start: WaitingGuest");
  // The finish of the old state is logged before the start of the new one, so it is the last line
  // but one.
  EXPECT_EQ(Text(chr.log[chr.log.count() - 2]), "State Finish: working");
  EXPECT_EQ(state().timeLimit, 4);
  EXPECT_EQ(chr.busy, 0);
  EXPECT_TRUE(state().current->servable);
  // Keeping the animation keeps the body busy.
  chr.busy = 1;
  state().switchTo(String(u"escorted"), true);
  EXPECT_EQ(chr.busy, 1);
  // The limit of 4 from the waiting state does not carry over; -1 replaces it on entry.
  EXPECT_EQ(state().timeLimit, -1);
}

TEST_F(States, AStateThatEndsGoesToTheDefaultWithoutItsFinish) {
  ending.stays = false;
  state().switchTo(String(u"testEnding"), false);
  ASSERT_EQ(ending.starts, 1);
  // False reports that the state ended, even though the default has already been entered by the
  // time the call returns.
  EXPECT_FALSE(state().update());
  EXPECT_EQ(ending.updates, 1);
  EXPECT_EQ(ending.ends, 1);
  EXPECT_EQ(ending.finishes, 0);
  EXPECT_EQ(fallback.starts, 1);
  EXPECT_EQ(fallback.finishes, 0);
  EXPECT_EQ(Text(state().currentKey), "testDefault");
  EXPECT_EQ(lastLog(), "State Start: testDefault");
  // A state that goes on stays.
  EXPECT_TRUE(state().update());
  // Still 1 after two calls: the call that entered the default did not update it as well.
  EXPECT_EQ(fallback.updates, 1);
  EXPECT_EQ(Text(state().currentKey), "testDefault");
}

TEST_F(States, EnteringAgainRestartsTheStateTimerButNotTheRunningTime) {
  gameClock.frameHours = 0.5f;
  state().switchTo(String(u"testEnding"), false);
  state().advanceTimers();
  state().switchTo(String(u"testEnding"), false);
  EXPECT_EQ(ending.starts, 2);
  // Entering the same name again is a full switch, with a finish and a new start, not a call that
  // does nothing.
  EXPECT_EQ(ending.finishes, 1);
  EXPECT_EQ(state().timeInState, 0);
  EXPECT_EQ(state().runningTime, 0.5f);
  state().advanceTimers();
  EXPECT_EQ(state().timeInState, 0.5f);
  // Two steps of 0.5 add up to 1.0 here, while `timeInState` went 0.5, 0, 0.5 because the second
  // entry cleared it.
  EXPECT_EQ(state().runningTime, 1.0f);
}

TEST_F(States, AnEmptyNameEntersTheDefaultStateUnderNoName) {
  chr.defaultState = u"break";
  state().switchTo(String(), false);
  EXPECT_EQ(state().current, CharacterStateRegistry::lookup(String(u"break")));
  // The key stays empty although `current` is set, so an empty key does not prove that there is no
  // state.
  EXPECT_EQ(Text(state().currentKey), "");
  EXPECT_EQ(lastLog(), "State Start: break");
}

TEST_F(States, TheDeadEnterOnlyTheStatesThatRunWhileDead) {
  chr.dead = 1;
  chr.awake = 0;
  auto &map = CharacterStateRegistry::entries();
  std::set<std::string> entered;
  for (Int i = 0; i < map.count(); ++i) {
    // Cleared on each round, so that a state left from an earlier name cannot pass for one entered
    // now.
    state().current = nullptr;
    state().currentKey.clear();
    state().switchTo(map.key(i), false);
    // A refused switch leaves `current` null, which is what tells the two outcomes apart.
    if (state().current) entered.insert(Text(map.key(i)));
  }
  EXPECT_EQ(entered, (std::set<std::string>{"carried", "dead"}));
  // Nothing runs for them but those states either.
  state().switchTo(String(u"dead"), false);
  EXPECT_TRUE(state().update());
  chr.dead = 0;
  // Entered while `dead` is lifted, since the switch would be refused otherwise; the flag then
  // goes back up to test `update` on a state already held.
  state().switchTo(String(u"testEnding"), false);
  chr.dead = 1;
  EXPECT_FALSE(state().update());
  EXPECT_EQ(ending.updates, 0);
  // Knocked out, a state that runs while unconscious still runs.
  chr.dead = 0;
  state().switchTo(String(u"passedOut"), false);
  // `awake` was set to 0 at the top and the test never raises it, so this update runs for an
  // unconscious character.
  EXPECT_TRUE(state().update());
}

TEST_F(States, AnUnknownNameIsLoggedAndLeavesNoState) {
  ScriptTest::LogCapture log;
  state().switchTo(String(u"x"), false);
  EXPECT_EQ(log.count("WARRINING: Failed to found state: x"), 1);
  // The key is stored even when the lookup fails; only `current` shows whether a state was found.
  EXPECT_EQ(Text(state().currentKey), "x");
  EXPECT_EQ(state().current, nullptr);
  EXPECT_EQ(state().timeLimit, -1);
  EXPECT_FALSE(state().update());
  // Without a state the queries still answer: Actions are allowed, and the icon and text are
  // empty.
  EXPECT_TRUE(state().allowsActions());
  EXPECT_FALSE(state().iconImage());
  EXPECT_EQ(Text(state().currentKeyText()), "");
}

TEST_F(States, LeavingAStateLetsGoOfTheUsedObject) {
  GameObject &bed = GameObjects.New();
  bed.setId(UID(5, 5, 5, 5));
  // Both sides of the link are set by hand, the bed's user and the character's used object,
  // because the switch has to undo both.
  bed.users.New().set(&chr);
  chr.usedObject.set(&bed);
  state().switchTo(String(u"sleeping"), false);
  EXPECT_EQ(bed.users.count(), 0);
  EXPECT_FALSE(chr.usedObject.valid());
  // Going back to the default forgets even a reference that no longer resolves.
  chr.usedObject.setId(UID(6, 6, 6, 6));
  state().switchToDefault(false);
  // Looks at the stored id, since `valid()` could be false merely because the id finds no object.
  EXPECT_FALSE(chr.usedObject.storedId().valid());
}

// The record ----------------------------------------------------------------------------------------

struct Record {
  Int version;
  // Which optional fields `Write` puts in the record, whatever the version says.
  Bool partner, object, animation, value;
};

// Builds the record byte by byte instead of through `save`, so that `load` is tested against a
// fixed layout: version, state name, three times, the optional fields in the order below, then the
// closing tag.
std::vector<Byte> Write(const Record &r, const Char *tag = u"ChrState") {
  File f;
  f.writeMem();
  f.put(&r.version, 4);
  f.putStr(u"break");
  // In order: the time in the state, its limit and the running time. Three floats of 4 bytes make
  // the 12 written next.
  const Flt times[3] = {1.5f, 4, 9};
  f.put(times, 12);
  const UID partner(1, 2, 3, 4), object(5, 6, 7, 8), animation(9, 10, 11, 12);
  if (r.partner) f.put(&partner, 16);
  if (r.object) f.put(&object, 16);
  if (r.animation) f.put(&animation, 16);
  if (r.value) {
    Varible v;
    v.set(Int(42));
    v.save(f);
  }
  f.putStr(tag);
  return Ko::Test::FileBytes(f);
}

TEST_F(States, EveryVersionOfTheRecordReadsItsOwnFields) {
  // Version 0 has no optional field, 1 adds the partner, 2 the animation, 3 the value and 4 the
  // object. The object is the newest but sits between partner and animation, so a reader cannot
  // just append fields by version.
  const Record cases[] = {
      {0, false, false, false, false}, {1, true, false, false, false}, {2, true, false, true, false},
      {3, true, false, true, true},   {4, true, true, true, true},
  };
  for (const Record &c : cases) {
    SCOPED_TRACE(c.version);
    std::vector<Byte> bytes = Write(c);
    File f(bytes.data(), Int(bytes.size()));
    CharacterState back;
    ASSERT_TRUE(back.load(f));
    // Reaching the exact end shows that no field was skipped or read twice.
    EXPECT_EQ(f.pos(), f.size());
    EXPECT_EQ(Text(back.currentKey), "break");
    EXPECT_EQ(back.current, CharacterStateRegistry::lookup(String(u"break")));
    EXPECT_EQ(back.timeInState, 1.5f);
    EXPECT_EQ(back.timeLimit, 4);
    EXPECT_EQ(back.runningTime, 9);
    EXPECT_EQ(back.partner.storedId().valid(), c.partner);
    // Loading restores only the id; the pointer stays null until `relink` looks it up.
    EXPECT_EQ(back.partner.pointer(), nullptr);
    EXPECT_EQ(back.object.storedId() == UID(5, 6, 7, 8), c.object);
    EXPECT_EQ(back.animation == UID(9, 10, 11, 12), c.animation);
    EXPECT_EQ(back.value.asInt(), c.value ? 42 : 0);
  }
  // Another version reads nothing before the tag.
  const Int seven = 7;
  File f;
  f.writeMem();
  f.put(&seven, 4);
  f.putStr(u"ChrState");
  // Back to the start, to read what was just written.
  f.pos(0);
  CharacterState other;
  // An unfamiliar version alone is no failure: the tag follows at once and matches, so the load
  // succeeds with an empty state name.
  EXPECT_TRUE(other.load(f));
  EXPECT_EQ(Text(other.currentKey), "");
}

TEST_F(States, AWrongTagFailsLoggedAndTheRecordWritesBackTheSame) {
  ScriptTest::LogCapture log;
  std::vector<Byte> bad = Write({4, true, true, true, true}, u"Chr");
  File f(bad.data(), Int(bad.size()));
  CharacterState back;
  EXPECT_FALSE(back.load(f));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: ChrState"), 1);
  EXPECT_EQ(back.runningTime, 9);  // what was read stays

  std::vector<Byte> good = Write({4, true, true, true, true});
  File g(good.data(), Int(good.size()));
  // Loads over the object left half filled by the failed attempt; the good record replaces it.
  ASSERT_TRUE(back.load(g));
  File out;
  out.writeMem();
  EXPECT_TRUE(back.save(out));
  // Equal byte for byte, though nothing was re-linked: the references are written from their
  // stored ids, with no need for live objects.
  EXPECT_EQ(Ko::Test::FileBytes(out), good);
}

TEST_F(States, RelinkingFindsThePartnerAmongGuestsThenWorkersAndTheObject) {
  Worker &worker = Workers.New();
  worker.setId(UID(1, 2, 3, 4));
  GameObject &bed = GameObjects.New();
  bed.setId(UID(5, 6, 7, 8));

  std::vector<Byte> bytes = Write({4, true, true, true, true});
  File f(bytes.data(), Int(bytes.size()));
  CharacterState s;
  ASSERT_TRUE(s.load(f));
  s.relink();
  // No guest carries this id here, so the search has to go on to the workers.
  EXPECT_EQ(s.partner.get(), &worker);
  EXPECT_EQ(s.object.get(), &bed);

  // An id that names nobody stays as it is.
  worker.setId(UID(9, 9, 9, 9));
  // A new reader over the same bytes, because the first one has already read to its end.
  File again(bytes.data(), Int(bytes.size()));
  CharacterState lost;
  ASSERT_TRUE(lost.load(again));
  lost.relink();
  EXPECT_EQ(lost.partner.pointer(), nullptr);
  // The pointer is null but the id survives, so a failed lookup loses nothing of what the record
  // said.
  EXPECT_EQ(lost.partner.storedId(), UID(1, 2, 3, 4));
}

// The AI's step ---------------------------------------------------------------------------------------

// An event that counts its runs.
class CountingEvent : public AIEventsBase {
 public:
  CountingEvent() : AIEventsBase(u"test") {}
  void run(AI &) const override { ++runs; }
  // Mutable for the same reason as the counters of CountingState: `run` is const.
  mutable Int runs = 0;
};

TEST_F(States, TheAIRunsItsTopActionOrElseItsStateUnlessScriptsDriveIt) {
  CountingEvent event;
  chr.ai.events.New().prototype = &event;
  chr.ai.events.New();  // without a prototype: nothing
  state().switchTo(String(u"testDefault"), false);
  gameClock.frameHours = 0.25f;
  chr.ai.update();
  EXPECT_EQ(fallback.updates, 1);
  EXPECT_EQ(event.runs, 1);
  EXPECT_EQ(state().timeInState, 0.25f);
  // An Action on the stack runs instead of the state; one without a kind ends and goes.
  chr.ai.pushAction();
  // The Action without a kind is removed within this one update, yet it still takes the state's
  // turn, so `fallback.updates` stays at 1.
  chr.ai.update();
  EXPECT_EQ(fallback.updates, 1);
  EXPECT_EQ(chr.ai.actions.count(), 0);
  // 0.25 from each of two updates: the timer also advances in the step where the Action ran
  // instead of the state.
  EXPECT_EQ(state().timeInState, 0.5f);
  // Under a script's control only the events and the timers run.
  chr.ai.customAI = 1;
  chr.ai.update();
  EXPECT_EQ(fallback.updates, 1);
  // One run for each of the three updates so far, whether the state, an Action or a script had the
  // turn.
  EXPECT_EQ(event.runs, 3);
  chr.ai.customAI = 0;
  chr.ai.update();
  // With the control given back, the state goes on from where it was, without being entered again.
  EXPECT_EQ(fallback.updates, 2);
}
}  // namespace
