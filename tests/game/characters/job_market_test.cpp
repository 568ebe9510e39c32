// The job applicants' pool: its start, its daily renewal, generated applicants and the records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "game/characters/job_market.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/save_game.h"
#include "game/frame/starters.h"
#include "game/tavern/tavern_state.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

using Ko::Test::Text;

// Checks the pool of job applicants: its size, its first filling, its daily renewal, the
// applicants made for a profession, and the records of both. Applicants and market settings are
// separate globals, so the fixture resets the two together and puts the tavern's fame back
// afterwards. Records are compared through the bytes this function copies out. It rewinds the file
// and reads it to its end, so a file must be rewound again before a load. An empty file gives an
// empty vector without a read.
std::vector<Byte> Bytes(File &f) {
  std::vector<Byte> out(size_t(f.size()));
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Int(out.size()));
  return out;
}

class Market : public ::testing::Test {
 protected:
  void SetUp() override {
    // Applicants are generated from the professions and worker traits, so both catalogues are
    // built before any test asks for one.
    createProfessions();
    buildWorkerTraitCatalogue();
    jobApplicants.clear();
    jobMarket = JobMarket();
    fame_ = tavernState.fame;
  }
  void TearDown() override {
    jobApplicants.clear();
    jobMarket = JobMarket();
    // A later day's market would draw from these professions.
    scenario.professions.clear();
    tavernState.fame = fame_;
  }
  Int CountOf(const char16_t *profession) {
    Int n = 0;
    for (Int i = 0; i < jobApplicants.count(); ++i) n += Equal(jobApplicants[i].professionKey, profession) ? 1 : 0;
    return n;
  }
  Ko::Test::PlaceholderAssets assets_;
  Flt fame_ = 0;
};

// The cases fit twice the fame cut to 12 to 32: fame 10 gives 20, fame 16 just reaches 32, and
// fame 40 stays there.
TEST_F(Market, ThePoolSizeFollowsFameBetweenTwelveAndThirtyTwo) {
  struct Case {
    Flt fame;
    Int size;
  } cases[] = {{0, 12}, {10, 20}, {16, 32}, {40, 32}};
  for (const Case &c : cases) {
    tavernState.fame = c.fame;
    jobMarket.refreshDaily();
    EXPECT_EQ(jobMarket.poolSize, c.size) << c.fame;
  }
}

TEST_F(Market, TheStartingPoolHoldsTenOfFourProfessions) {
  // This cook must be gone afterwards: with it kept, the pool would hold 11 applicants and three
  // cooks.
  jobApplicants.New().generate(String(u"cook1"), 0);
  jobMarket.fillInitial();
  EXPECT_EQ(jobApplicants.count(), 10);
  EXPECT_EQ(CountOf(u"waiter1"), 3);
  EXPECT_EQ(CountOf(u"laborer1"), 3);
  EXPECT_EQ(CountOf(u"cook1"), 2);
  EXPECT_EQ(CountOf(u"guard1"), 2);
  for (Int i = 0; i < jobApplicants.count(); ++i) EXPECT_EQ(jobApplicants[i].level, 1);
}

TEST_F(Market, AWaiterOfTierTwoIsAWomanOfLevelElevenAskingWithinHerRange) {
  const Profession *waiter = findProfession(String(u"waiter2"));
  ASSERT_NE(waiter, nullptr);
  // Salary, traits and description are drawn at random, so the ranges are checked on 20
  // applicants.
  for (Int i = 0; i < 20; ++i) {
    WannabeWorker w;
    w.generate(String(u"waiter2"), 1);
    EXPECT_FALSE(w.male);
    EXPECT_EQ(w.level, 11);
    EXPECT_GE(w.salary, 33 + waiter->wage);
    EXPECT_LE(w.salary, 52 + waiter->wage);
    // A result of 0 from rfind started at 0 means that the key begins with this text; what follows
    // it varies.
    EXPECT_EQ(Text(w.descriptionKey).rfind("workers.rndDescF", 0), 0u);
    EXPECT_LE(w.traits.count(), 4);
  }
  // An unknown profession still leaves its key on the applicant, while level and salary keep the
  // values of a new one.
  WannabeWorker unknown;
  unknown.generate(String(u"juggler"), 1);
  EXPECT_EQ(Text(unknown.professionKey), "juggler");
  EXPECT_EQ(unknown.level, 1);
  EXPECT_EQ(unknown.salary, 0);
}

// With fame 0 the pool size is 12. From 5, one goes and two come: 6. From 12, one goes and the one
// free place is filled: 12. From 14, one goes and 13 is still above the size, so nobody comes. An
// empty pool has nobody to lose and gains two.
TEST_F(Market, AtTheDefaultRateOneApplicantGoesAndThePoolGrowsByAtMostTwo) {
  tavernState.fame = 0;
  struct Case {
    Int before, after;
  } cases[] = {{0, 2}, {5, 6}, {12, 12}, {14, 13}};
  for (const Case &c : cases) {
    jobApplicants.clear();
    for (Int i = 0; i < c.before; ++i) jobApplicants.New().generate(String(u"cook1"), 0);
    // What is left in the accumulator carries over to the next day, so each case starts it from
    // zero.
    jobMarket.refreshAccumulator = 0;
    jobMarket.refreshDaily();
    EXPECT_EQ(jobApplicants.count(), c.after) << c.before;
    EXPECT_LE(jobMarket.refreshAccumulator, 0) << c.before;
  }
}

TEST_F(Market, RecordsRoundTripByteForByte) {
  WannabeWorker w;
  w.generate(String(u"waiter1"), 1);
  w.traits.getOrCreate(String(u"smart"))->key = u"smart";
  w.eternal = true;
  w.loyalty = 40;
  w.motivation = 3;
  w.fixedSalary = true;
  File a;
  a.writeMem();
  ASSERT_TRUE(w.save(a));
  a.pos(0);
  WannabeWorker back;
  ASSERT_TRUE(back.load(a));
  EXPECT_TRUE(back.male);  // gender is not stored
  EXPECT_EQ(Text(back.name), Text(w.name));
  EXPECT_EQ(back.salary, w.salary);
  EXPECT_EQ(back.loyalty, 40);
  EXPECT_EQ(back.motivation, 3);
  EXPECT_TRUE(back.eternal);
  EXPECT_EQ(back.portrait.id(), w.portrait.id());
  File b;
  b.writeMem();
  ASSERT_TRUE(back.save(b));
  EXPECT_EQ(Bytes(a), Bytes(b));

  jobMarket.fillInitial();
  jobMarket.levelSpread = 2.5f;
  File m;
  m.writeMem();
  ASSERT_TRUE(jobMarket.save(m));
  const std::vector<Byte> first = Bytes(m);
  m.pos(0);
  // This resets the settings but not the applicants, who are a separate list. Ten after the load,
  // not twenty, shows that loading replaces the pool.
  jobMarket = JobMarket();
  ASSERT_TRUE(jobMarket.load(m));
  EXPECT_EQ(jobApplicants.count(), 10);
  EXPECT_FLOAT_EQ(jobMarket.levelSpread, 2.5f);
  File m2;
  m2.writeMem();
  ASSERT_TRUE(jobMarket.save(m2));
  EXPECT_EQ(Bytes(m2), first);

  // Version 0 has no level spread.
  File v0;
  v0.writeMem();
  const Int zero = 0, pool = 20;
  const Flt rate = 2, acc = 0.5f;
  // The order is version, pool size, refresh rate, accumulator, then the applicant count and the
  // closing tag.
  v0.put(&zero, 4); v0.put(&pool, 4); v0.put(&rate, 4); v0.put(&acc, 4);
  v0.putUInt(0);
  v0.putStr(u"jobMarket");
  v0.pos(0);
  jobMarket = JobMarket();
  ASSERT_TRUE(jobMarket.load(v0));
  EXPECT_EQ(jobMarket.poolSize, 20);
  EXPECT_FLOAT_EQ(jobMarket.refreshRate, 2);
  EXPECT_EQ(jobApplicants.count(), 0);
}

// Loyalty and motivation are stored as floats: a damaged one past what an Int holds, or not a
// number, reads as the nearest whole number an Int holds (0 for not a number).
TEST_F(Market, AStoredLoyaltyOutOfRangeIsCutToAWholeNumber) {
  WannabeWorker w;
  w.generate(String(u"waiter1"), 1);
  // These two values are also the patterns looked for in the bytes, so they differ from each other
  // and are set by hand.
  w.loyalty = 40;
  w.motivation = 3;
  File a;
  a.writeMem();
  ASSERT_TRUE(w.save(a));
  std::vector<Byte> bytes = Bytes(a);
  const Flt forty = 40, three = 3, huge = 1e31f, nan = std::nanf("");
  // Gives the offset of the first place holding the float's four bytes, or the size of the record
  // if there is none. It compares bytes because the field may start at any offset.
  auto at = [&](Flt v) {
    for (size_t i = 0; i + sizeof(Flt) <= bytes.size(); ++i)
      if (!std::memcmp(&bytes[i], &v, sizeof(Flt))) return i;
    return bytes.size();
  };
  const size_t loyalty = at(forty), motivation = at(three);
  ASSERT_LT(loyalty, bytes.size());
  // Motivation directly behind loyalty confirms that the two matches are the fields and not chance
  // hits elsewhere in the record.
  ASSERT_EQ(motivation, loyalty + sizeof(Flt));
  std::memcpy(&bytes[loyalty], &huge, sizeof(Flt));
  std::memcpy(&bytes[motivation], &nan, sizeof(Flt));
  File in(bytes.data(), Int(bytes.size()));
  WannabeWorker back;
  ASSERT_TRUE(back.load(in));
  // The largest float below 2^31, which is 2^31 - 128: the next float up is 2^31 itself and no
  // longer fits an Int.
  EXPECT_EQ(back.loyalty, 2147483520);
  EXPECT_EQ(back.motivation, 0);
}

TEST_F(Market, DamagedRecordsFailAndEmptyThePool) {
  // A trait count past the bytes left.
  File t;
  t.writeMem();
  const Int eight = 8, many = 1 << 28;
  t.put(&eight, 4); t.put(&many, 4);
  t.pos(0);
  WannabeWorker w;
  EXPECT_FALSE(w.load(t));

  // An applicant count past the bytes left, then an applicant that fails.
  for (const UInt count : {UInt(1) << 30, UInt(1)}) {
    // The pool is filled before each load, so that finding it empty is the work of the failed
    // load.
    jobMarket.fillInitial();
    File m;
    m.writeMem();
    const Int one = 1, pool = 12;
    const Flt rate = 1, acc = 0;
    m.put(&one, 4); m.put(&pool, 4); m.put(&rate, 4); m.put(&acc, 4);
    m.putUInt(count);
    for (Int i = 0; i < 4; ++i) m.put(&many, 4);  // no applicant record
    m.pos(0);
    EXPECT_FALSE(jobMarket.load(m)) << count;
    EXPECT_EQ(jobApplicants.count(), 0) << count;
  }
}
TEST_F(Market, TheGameReachesThePoolThroughItsRowNewDayResetAndStart) {
  // The rows and hooks are shared by the whole program and not covered by the fixture. They are
  // copied here, blanked for the test and put back at its end.
  const GameStateRows rows = gameStateRows;
  const GameStateHooks hooks = gameStateHooks;
  gameStateRows = GameStateRows();
  gameStateHooks = GameStateHooks();
  // Static, so that the lambda can count without a capture; it is set to zero again because a
  // static keeps its value if the test is repeated.
  static Int refreshed = 0;
  refreshed = 0;
  jobMarketHooks.refreshHireWindow = [] { ++refreshed; };
  installJobMarketHooks();
  ASSERT_TRUE(gameStateRows.jobMarket.filled());

  // A game start: the starting pool.
  jobMarket.fillInitial();
  EXPECT_EQ(jobApplicants.count(), 10);
  EXPECT_EQ(CountOf(u"waiter1"), 3);
  // The new day: the pool renewed for the fame, the hire window told.
  tavernState.fame = 16;
  jobMarket.refreshDaily();
  EXPECT_EQ(jobMarket.poolSize, 32);
  // Ten applicants less one, plus the two a day can add, although the pool now has room for 32.
  EXPECT_EQ(jobApplicants.count(), 11);
  EXPECT_EQ(refreshed, 1);

  File m;
  m.writeMem();
  ASSERT_TRUE(gameStateRows.jobMarket.save(m));
  // The tavern reset: an empty pool with the settings of a new game.
  jobMarket.levelSpread = 0.5f;
  resetJobMarket();
  EXPECT_EQ(jobApplicants.count(), 0);
  EXPECT_EQ(jobMarket.poolSize, 12);
  EXPECT_FLOAT_EQ(jobMarket.levelSpread, 1);
  m.pos(0);
  ASSERT_TRUE(gameStateRows.jobMarket.load(m));
  EXPECT_EQ(jobApplicants.count(), 11);
  EXPECT_EQ(jobMarket.poolSize, 32);

  // A loaded sandbox raises the level spread to at least 1.
  for (const Flt spread : {0.25f, 2.5f}) {
    jobMarket.levelSpread = spread;
    raiseJobMarketLevel();
    EXPECT_FLOAT_EQ(jobMarket.levelSpread, spread < 1 ? 1 : spread);
  }

  // Freeing empties the pool.
  freeJobMarket();
  EXPECT_EQ(jobApplicants.count(), 0);

  jobMarketHooks = JobMarketHooks();
  gameStateRows = rows;
  gameStateHooks = hooks;
}
}  // namespace
