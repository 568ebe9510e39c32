// The fighting module and its states: blows, will and fear, searches, timed states, the guards,
// and the module's record.
#include <cstring>
#include <vector>

#include "engine/io/file.h"
#include "game/ai/fighting_module.h"
#include "game/ai/record_io.h"
#include "game/ai/task_manager.h"
#include "game/characters/worker_hooks.h"
#include "support/file_bytes.h"
#include "tests/game/characters/guest_fixture.h"
#include "tests/game/characters/test_character.h"

namespace GuestTest {
namespace {
using AIRecord::Put;

// Fixture for the fighting module's tests. Characters are put into a fight by switching their
// character state, and time moves by hand: Units() shifts the game clock, and a following update()
// lets the module react to it.
class Fighting : public GuestFixture {
 protected:
  void SetUp() override {
    GuestFixture::SetUp();
    // The hooks are saved after the base SetUp and put back before the base TearDown, so the base
    // class finds the ones it left. In between, a test runs with default hooks.
    savedWorker_ = workerHooks;
    workerHooks = WorkerHooks();
  }
  void TearDown() override {
    // A knock-down posts a pickup task that refers to its guest, so the tasks go before the base
    // takes down the rest.
    taskManager.clear();
    workerHooks = savedWorker_;
    GuestFixture::TearDown();
  }
  // A guest of a resident of its own at the point, its module set up.
  static Guest &Fighter(const char *key, const Vec &at = Vec()) {
    Guest &g = Visitor(&Person(key));
    g.skeleton.root.matrix.pos = at;
    g.fightingModule()->initGuest(g, false);
    return g;
  }
  // The guest in its fighting state, as a started brawl leaves it.
  static FightingModule &InFight(Guest &g) {
    // The module's own state is not set here. The switch of character state starts its fight,
    // which keeps the two in step and sets freshFight.
    g.ai.state.switchTo(String(u"fightingGuest"), false);
    return *g.fightingModule();
  }
  // Moving the clock ends nothing by itself; a timed state notices that its time is up at the next
  // update().
  static void Units(Dbl dt) { gameClock.timeUnits += dt; }
  static std::string State(const Character &c) { return Text(c.ai.state.currentKeyText()); }

 private:
  WorkerHooks savedWorker_;
};

// Blows without dodges, will and fear held still so that only the blow decides.
TEST_F(Fighting, ABlowCostsEnduranceAndKnocksDownOnlyWhereTheStateAllowsIt) {
  // The situation the guest is in when the blow falls. The value also goes into the resident's
  // key, so a start used in two rows would share a resident.
  enum Start { DEFENDING, NONE, DAZED, GETTING_UP, DOWN, IGNORE, CALM };
  struct Row {
    Start start;
    Flt endurance, damage;
    const char *expect;
    Flt left;
  } rows[] = {
      {DEFENDING, 5, 5, "fightingState_Down", 0},  // exactly 0 knocks out
      {DEFENDING, 5, 3, "fightingState_Dazed", 2},
      {NONE, 5, 5, "fightingState_None", 0},        // None has no Down
      {DAZED, 5, 5, "fightingState_Dazed", 0},      // nor has Dazed
      {GETTING_UP, 5, 3, "fightingState_GettingUp", 2},  // refused, still paid
      {DOWN, 5, 5, "fightingState_Down", 5},        // no damage on the floor
      {IGNORE, 5, 3, "fightingState_Defending", 2},  // Ignore carries the defending key
      {CALM, 5, 5, "fightingState_Defending", 5},
  };
  for (const Row &row : rows) {
    // A resident of its own: a resident's module outlives its guest.
    Guest &g = Fighter(("row" + std::to_string(row.start)).c_str());
    // Even the rows that end up outside the fight start inside it and are then led away by the
    // switch below.
    FightingModule &m = InFight(g);
    m.evasion = 0;
    m.willGain = m.fearGain = 0;
    switch (row.start) {
      // Leaving the fighting character state is what takes the module to None.
      case NONE: g.ai.state.switchTo(String(u"wonderGuest"), false); break;
      case DAZED: m.current->tryInterrupt(m.dazed, nullptr); break;
      // Getting up follows Down only when that state's time runs out, so it is set by hand here:
      // first current, then enter() to start its clock.
      case GETTING_UP: m.current = &m.gettingUp; m.gettingUp.enter(m); break;
      case DOWN: m.current->tryInterrupt(m.down, nullptr); break;
      case IGNORE: m.setFightable(false); break;
      // Calm keeps the defending state but lets the blow cost nothing, hence 5 endurance left
      // after 5 damage.
      case CALM: m.setCalm(); break;
      default: break;
    }
    // Set after the switch, since starting a fight loads will and fear from their reset values.
    // Equal values mean no flight, and with both gains at 0 the blow cannot tip them.
    m.will = m.fear = 0.5f;
    m.endurance = row.endurance;
    m.receiveHit(row.damage, 1, nullptr);
    EXPECT_EQ(Text(m.current->key), row.expect) << row.start;
    EXPECT_FLOAT_EQ(m.endurance, row.left) << row.start;
    // The key cannot tell Ignore from Defending, so the state's address is compared as well.
    if (row.start == IGNORE) {
      EXPECT_EQ(m.current, &m.ignore);
    }
    Guests.clear();
    taskManager.clear();
  }
}

TEST_F(Fighting, WillAgainstFearDecidesWhoStaysFleesOrLeaves) {
  struct Row {
    bool worker;
    Flt will, fear;
    const char *state;  // the character state afterwards
    bool fighting;
  } rows[] = {
      {false, 0.5f, 0.5f, "fightingGuest", true},  // equal: no flight
      {false, 0, 0, "wonderGuest", false},         // no will left: the guest leaves
      {false, 0.3f, 0.6f, "fleeingGuest", false},
      {true, 0.3f, 0.6f, "fightingGuest", true},   // a worker never flees
  };
  for (const Row &row : rows) {
    TestWorker worker;
    worker.setId(UID().makeNew());
    worker.ai.bindOwner(&worker);
    worker.setDefaultState(String(u"working"));
    Character *who = &worker;
    if (row.worker) {
      worker.fightingData.initWorker(worker);
      worker.ai.state.switchTo(String(u"fightingGuest"), false);
    } else {
      Guest &g = Fighter("decider");
      InFight(g);
      who = &g;
    }
    FightingModule &m = *who->fightingModule();
    // Written after the fight has begun, or the reset values would replace the row's numbers.
    m.will = row.will;
    m.fear = row.fear;
    // Will at 0 is a case of its own: 0 against 0 is equal, like 0.5 against 0.5, yet the guest
    // leaves. With 0.3 against 0.6 a guest flees, while a worker stays in the fight.
    m.decide();
    EXPECT_EQ(State(*who), row.state) << row.will << " " << row.fear << " " << row.worker;
    EXPECT_EQ(m.isFighting(), row.fighting) << row.will << " " << row.fear;
    // A fleeing guest no longer counts as fighting, but its module is in the fleeing state and not
    // in None.
    if (!strcmp(row.state, "fleeingGuest")) {
      EXPECT_EQ(m.current, &m.fleeing);
    }
    Guests.clear();
  }
}

TEST_F(Fighting, AFearfulGuestSearchesOnlyOnceRightAfterTheFightStarts) {
  Guest &a = Fighter("afraid");
  Fighter("other", Vec(1, 0, 0));
  FightingModule &m = *a.fightingModule();
  // The reset values must be in place before InFight, which copies them into will and fear.
  m.willReset = 0.2f;
  m.fearReset = 0.6f;
  InFight(a);
  ASSERT_EQ(m.freshFight, 1);
  // Will 0.2 is below fear 0.6, so this search succeeds only because the fight is fresh, and it
  // uses that flag up.
  m.findOpponent();
  ASSERT_NE(m.opponentModule(), nullptr);
  EXPECT_EQ(m.opponentModule()->ownerChr(), &Guests[1]);
  EXPECT_EQ(m.freshFight, 0);
  // Later searches find nobody while will stays below fear.
  m.opponent.clear();
  // Enough time to pass the search interval, so that the empty result comes from fear and not from
  // searching too soon.
  Units(1);
  m.findOpponent();
  EXPECT_EQ(m.opponentModule(), nullptr);
  // Within the search interval nothing is looked at at all, whatever the will.
  m.will = 1;
  m.fear = 0;
  Units(0.1);
  m.findOpponent();
  EXPECT_EQ(m.opponentModule(), nullptr);
  Units(0.5);
  m.findOpponent();
  // 4 x (will - fear) = 4: a draw below 1 happens a quarter of the time; try a few searches.
  for (int i = 0; i < 20 && !m.opponentModule(); ++i) {
    // At one chance in four, the search above and these twenty all miss about 0.24% of the time
    // (0.75 to the power 21).
    Units(0.5);
    m.findOpponent();
  }
  EXPECT_NE(m.opponentModule(), nullptr);
}

TEST_F(Fighting, AnAttackedWorkerTurnsOnItsAttacker) {
  TestWorker worker;
  worker.setId(UID().makeNew());
  worker.ai.bindOwner(&worker);
  worker.setDefaultState(String(u"working"));
  FightingModule &w = *worker.fightingModule();
  w.initWorker(worker);
  worker.ai.state.switchTo(String(u"fightingGuest"), false);
  w.evasion = 0;
  w.will = 0.1f;
  w.fear = 0.9f;
  Guest &g = Fighter("attacker");
  // The attacker is passed with the blow and becomes the opponent at once, without a search,
  // although will 0.1 is far below fear 0.9. It is not in a fight itself.
  w.receiveHit(1, 1, g.fightingModule());
  EXPECT_EQ(w.opponentModule(), g.fightingModule());
  EXPECT_EQ(w.current, &w.dazed);
  EXPECT_TRUE(w.isFighting());
}

TEST_F(Fighting, ASetUpModuleHoldsTenAttacksFavouringTheLightOnes) {
  Guest &g = Fighter("lists");
  const FightingModule &m = *g.fightingModule();
  ASSERT_EQ(m.attacks.count(), 10);
  struct Expect {
    Int from, to, count;
    Flt factor, duration;
  } spans[] = {{0, 4, 4, 1.0f, 0.6f}, {4, 7, 3, 1.0f, 0.4f}, {7, 9, 2, 1.3f, 1.1f}, {9, 10, 1, 2.0f, 0.5f}};
  // Spans are half-open and as long as their count: 4 + 3 + 2 + 1 = 10. The two kinds with factor
  // 1.0 thus fill seven of the ten places. Count 4 maps to the first attack animation, count 1 to
  // the fourth.
  for (const Expect &e : spans)
    for (Int i = e.from; i < e.to; ++i) {
      EXPECT_EQ(m.attacks[i].count, e.count) << i;
      EXPECT_FLOAT_EQ(m.attacks[i].damageFactor, e.factor) << i;
      EXPECT_FLOAT_EQ(m.attacks[i].duration, e.duration) << i;
      EXPECT_EQ(m.attacks[i].animation, m.animationIds[FightingModule::ANIM_ATTACK1 + (e.count == 4 ? 0 : 4 - e.count)]);
    }
  // Set up once: a second preparation keeps the list and the drawn stats.
  const Flt strength = m.strength;
  g.fightingModule()->initGuest(g, true);
  EXPECT_EQ(m.attacks.count(), 10);
  EXPECT_EQ(m.strength, strength);
}

TEST_F(Fighting, AGuardFightsWithFullWillThatNeitherDecaysNorGivesWayToFear) {
  TestWorker guard;
  guard.setId(UID().makeNew());
  guard.ai.bindOwner(&guard);
  // The profession must be known before initWorker, which gives a guard its full will and zero
  // decay and fear gain.
  guard.professionKey = u"guardCaptain";
  guard.setDefaultState(String(u"working"));
  FightingModule &m = *guard.fightingModule();
  m.initWorker(guard);
  EXPECT_FLOAT_EQ(m.will, 1.0f);
  EXPECT_FLOAT_EQ(m.willDecay, 0);
  EXPECT_FLOAT_EQ(m.fearGain, 0);
  guard.ai.state.switchTo(String(u"fightingGuest"), false);
  // Ten times the step that costs the cook below some of its will.
  m.update(10);
  EXPECT_FLOAT_EQ(m.will, 1.0f);
  const Flt fear = m.fear;
  m.raiseFear(1);
  EXPECT_FLOAT_EQ(m.fear, fear);
  // Any other worker loses will as it fights.
  TestWorker cook;
  cook.setId(UID().makeNew());
  cook.ai.bindOwner(&cook);
  FightingModule &c = *cook.fightingModule();
  c.initWorker(cook);
  cook.ai.state.switchTo(String(u"fightingGuest"), false);
  c.update(1);
  EXPECT_FLOAT_EQ(c.willDecay, 0.1f);
  EXPECT_LT(c.will, c.willReset);
}

// Timed states -------------------------------------------------------------------------------

TEST_F(Fighting, ASecondBlowRestartsTheDazeAndTheFighterReturnsToDefending) {
  Guest &g = Fighter("dazed");
  FightingModule &m = InFight(g);
  m.evasion = 0;
  m.willGain = m.fearGain = 0;
  m.receiveHit(1, 1, nullptr);
  ASSERT_EQ(m.current, &m.dazed);
  Units(0.3);
  m.receiveHit(1, 1, nullptr);
  Units(0.3);  // 0.6 after the first blow, 0.3 after the second
  // A step of 0 is enough to end a timed state, because its time is measured on the game clock and
  // not by the step.
  m.update(0);
  EXPECT_EQ(m.current, &m.dazed);
  // Now 0.6 after the second blow, and the daze is over. At 0.6 after the first it still held,
  // which shows that the second blow began it anew.
  Units(0.3);
  m.update(0);
  EXPECT_EQ(m.current, &m.defending);
}

TEST_F(Fighting, AKnockDownPostsAPickupLastsHalfAMinuteToAMinuteAndEndsWithFullEndurance) {
  Guest &g = Fighter("floored");
  FightingModule &m = InFight(g);
  m.evasion = 0;
  m.willGain = m.fearGain = 0;
  m.endurance = 1;
  m.receiveHit(5, 1, nullptr);
  ASSERT_EQ(m.current, &m.down);
  EXPECT_FALSE(g.awake);
  // The length is drawn anew for a knock-down, so the waits below are counted from down.duration:
  // one unit short of it, then one past it.
  EXPECT_GE(m.down.duration, 30.0f);
  EXPECT_LE(m.down.duration, 60.0f);
  ASSERT_EQ(g.tasks.count(), 1);
  Task *pickup = g.tasks[0].get();
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(Text(pickup->prototype->key), "pickupBody");
  EXPECT_EQ(pickup->character.get(), &g);

  // Nothing wakes a fighter before its time, not even a blow.
  Units(m.down.duration - 1);
  m.update(0);
  m.receiveHit(5, 1, nullptr);
  EXPECT_EQ(m.current, &m.down);
  Units(2);
  m.update(0);
  ASSERT_EQ(m.current, &m.gettingUp);
  EXPECT_TRUE(g.awake);
  EXPECT_TRUE(pickup->finished);
  // Endurance is filled when getting up ends, not when it begins.
  EXPECT_LT(m.endurance, m.enduranceMax);
  Units(7.1);
  m.update(0);
  EXPECT_EQ(m.current, &m.defending);
  EXPECT_FLOAT_EQ(m.endurance, m.enduranceMax);
}

TEST_F(Fighting, APausedStateNeverTimesOutAndRefusesEveryInterruption) {
  Guest &g = Fighter("carried");
  FightingModule &m = InFight(g);
  m.evasion = 0;
  m.willGain = m.fearGain = 0;
  m.current->tryInterrupt(m.dazed, nullptr);
  m.dazed.pause();
  // Far longer than a daze lasts, so only the pause can be holding the state.
  Units(10);
  m.update(0);
  m.receiveHit(1, 1, nullptr);
  EXPECT_EQ(m.current, &m.dazed);
  EXPECT_FALSE(m.dazed.tryInterrupt(m.dodging, nullptr));
  // Entered anew it runs again.
  m.dazed.enter(m);
  Units(1);
  m.update(0);
  EXPECT_EQ(m.current, &m.defending);
}

TEST_F(Fighting, AttackingWithoutAnAttackNeverStrikes) {
  Guest &a = Fighter("striker");
  Guest &b = Fighter("target", Vec(0.5f, 0, 0));
  FightingModule &m = InFight(a);
  FightingModule &o = InFight(b);
  m.opponent.set(&o);
  ASSERT_TRUE(m.current->tryInterrupt(m.attacking, nullptr));
  // Entered directly, the state has no attack to take a length from. A duration of 0 here means it
  // does not end by time, not that it ends at once.
  EXPECT_FLOAT_EQ(m.attacking.duration, 0);
  const Flt before = o.endurance;
  Units(100);
  m.update(0);
  EXPECT_EQ(m.current, &m.attacking);
  EXPECT_FLOAT_EQ(o.endurance, before);
  // With an attack the blow lands when its time is up.
  o.evasion = 0;
  // Attacking without an attack would not end by itself, so the fighter is put back by hand before
  // the throw.
  m.current = &m.defending;
  m.throwAttack(m.attacks[9]);
  ASSERT_EQ(m.current, &m.attacking);
  // The last entry of the list lasts 0.5 and has factor 2.0, so after 0.6 the blow has landed and
  // costs twice the striker's strength.
  Units(0.6);
  m.update(0);
  EXPECT_EQ(m.current, &m.defending);
  EXPECT_FLOAT_EQ(o.endurance, before - m.strength * 2.0f);
}

TEST_F(Fighting, AFighterWhoseSkeletonLacksTheAnimationsFightsOn) {
  Guest &g = Fighter("custom");
  FightingModule &m = InFight(g);
  m.animation.play(g, m.animationIds[FightingModule::ANIM_DAMAGE], false);
  EXPECT_EQ(g.animSet.custom, nullptr);
  EXPECT_EQ(m.animation.active, 1);
  EXPECT_FLOAT_EQ(m.animation.duration, 0);
  m.evasion = 0;
  // The daze comes from the state and not from the animation, so a missing one does not hold up
  // the fight.
  m.receiveHit(1, 1, nullptr);
  EXPECT_EQ(m.current, &m.dazed);
}

// The record ---------------------------------------------------------------------------------

std::vector<Byte> Saved(const FightingModule &m) {
  File f;
  f.writeMem();
  EXPECT_TRUE(m.save(f));
  return Ko::Test::FileBytes(f);
}

Bool Loaded(FightingModule &m, const std::vector<Byte> &bytes, Character *owner) {
  File f(bytes.data(), Int(bytes.size()));
  // Bytes left over count as failure too, so a reader that stops short of the record's end is
  // caught.
  return m.load(f, owner) && f.left() == 0;
}

TEST_F(Fighting, TheRecordRoundTripsByteForByteWithItsStateApplied) {
  Guest &g = Fighter("saved");
  FightingModule &m = InFight(g);
  m.name = u"Brute";
  m.evasion = 0;
  m.receiveHit(1, 1, nullptr);
  ASSERT_EQ(m.stateIndex(), 3);
  const std::vector<Byte> bytes = Saved(m);
  Guest &h = Fighter("loaded");
  h.ai.pushAction();  // read with the guest before its module
  FightingModule back;
  ASSERT_TRUE(Loaded(back, bytes, &h));
  // Applying the loaded state must not drop actions the owner has already read.
  EXPECT_EQ(h.ai.actions.count(), 1);
  EXPECT_EQ(back.current, &back.dazed);
  EXPECT_EQ(back.returnState, &back.defending);
  EXPECT_EQ(back.id, m.id);
  EXPECT_EQ(back.attacks.count(), 10);
  EXPECT_FLOAT_EQ(back.will, m.will);
  // Saving the loaded module again compares the whole record, including fields without a check of
  // their own.
  EXPECT_EQ(Saved(back), bytes);
}

TEST_F(Fighting, IgnoreIsSavedAsNone) {
  Guest &g = Fighter("ignored");
  FightingModule &m = *g.fightingModule();
  m.setFightable(false);
  FightingModule back;
  ASSERT_TRUE(Loaded(back, Saved(m), &g));
  EXPECT_EQ(back.current, &back.none);
}

TEST_F(Fighting, AVersionOneRecordReadsFearBeforeWill) {
  File f;
  f.writeMem();
  // In version 1 the name follows the version directly, with no id between them.
  Put(f, Int(1));
  f.putStr(u"old");
  f.putUInt(0);
  Put(f, Byte(1));
  // Fear and will get different values, so reading them in the newer order would show up as a
  // swap.
  for (Flt v : {7.0f, 1.5f, 0.3f, 30.0f, 12.0f, 0.8f /*fear*/, 0.4f /*will*/, 0.5f}) Put(f, v);
  f.putStr(u"fightingModule");
  FightingModule back;
  ASSERT_TRUE(Loaded(back, Ko::Test::FileBytes(f), nullptr));
  EXPECT_FLOAT_EQ(back.fear, 0.8f);
  EXPECT_FLOAT_EQ(back.will, 0.4f);
  EXPECT_FLOAT_EQ(back.strength, 7.0f);
  EXPECT_EQ(Text(back.name), "old");
}

TEST_F(Fighting, DamagedRecordsFailWithTheirTagAndAllocateNothingForAHugeCount) {
  Guest &g = Fighter("damaged");
  const std::vector<Byte> good = Saved(*g.fightingModule());
  // The count sits after the version, the id and the name "" (one byte).
  std::vector<Byte> huge(good.begin(), good.begin() + 21);
  // The 21 bytes kept are 4 of version, 16 of id and 1 of name. Nothing follows the count, so
  // reading fails at the first attack and the list stays empty.
  for (Byte b : {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) huge.push_back(b);
  FightingModule back;
  EXPECT_FALSE(Loaded(back, huge, nullptr));
  EXPECT_EQ(back.attacks.count(), 0);
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: attack"), 1);

  std::vector<Byte> tag = good;
  // The closing tag is the last thing in the record, so a change in its text is noticed only after
  // all the rest has been read.
  tag[tag.size() - 2] ^= 1;
  EXPECT_FALSE(Loaded(back, tag, nullptr));
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: fightingModule"), 1);
  // A broken attack empties the list.
  std::vector<Byte> attack = good;
  const std::string bytes(good.begin(), good.end());
  // Finds the tag of the first attack, so the failure comes while the list is being read.
  const size_t at = bytes.find("attack");
  ASSERT_NE(at, std::string::npos);
  attack[at] = 'x';
  FightingModule other;
  EXPECT_FALSE(Loaded(other, attack, nullptr));
  EXPECT_EQ(other.attacks.count(), 0);
}
}  // namespace
}  // namespace GuestTest
