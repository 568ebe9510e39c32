/*
 * Checks which sound each random draw plays, where and how it plays, and that a call uses up
 * exactly one draw. NextDraw puts the global generator in a state with a known next result, then
 * Played makes the call and finds the record it added by comparing the sound records before and
 * after. The order matters: a draw taken between the two would spoil the prepared one.
 */
#include "game/base/random_sounds.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/random.h"
#include "game/presentation/presentation_test_support.h"

namespace {
using namespace Ko;
using PresentationTest::SoundId;
using RandomSoundsTest = PresentationTest::SoundFixture;

// The global generator in a state whose next draw below n is `draw`.
void NextDraw(UInt n, UInt draw) {
  // Tries the seeds 1, 2, 3 and so on until one gives the wanted draw. The draw is made on a copy,
  // so the global generator receives the state from before it. The draw must be below n, or no
  // seed fits and the loop does not end.
  for (UInt k = 1;; ++k) {
    RandomGenerator g;
    g.seed(UID(k, 0x5eed, 0, 0));
    RandomGenerator probe = g;
    if (probe(n) == draw) {
      Random = g;
      return;
    }
  }
}

// The record a call made, or null; every call draws exactly once.
SoundRecord *Played(UInt n, void (*call)(Bool, const Vec &), Bool male, const Vec &position = Vec(1, 2, 3)) {
  std::set<SoundRecord *> before = PresentationTest::Records();
  // A copy advanced by one draw of the same range. If the call drew twice, not at all, or from
  // elsewhere, the two state words checked below would differ.
  RandomGenerator once = Random;
  once(n);
  call(male, position);
  EXPECT_EQ(Random.s0, once.s0);
  EXPECT_EQ(Random.s1, once.s1);
  SoundRecord *made = nullptr;
  for (SoundRecord *r : PresentationTest::Records())
    if (!before.count(r)) {
      // A second new record fails here, with made still holding the first.
      EXPECT_EQ(made, nullptr) << "two sounds";
      made = r;
    }
  return made;
}

// One row for each kind of call. The lambdas without captures give the calls that take only a
// position the same signature as the others, so one function pointer type serves them all.
struct Picker {
  const char *name;
  void (*call)(Bool male, const Vec &position);
  // Draws run from 0 to range - 1 and may go past the list: fightMiss draws out of 10 but has 3
  // sounds, so draws 3 to 9 are silent.
  UInt range;
  Int men, women;  // sounds of each list; -1: one list for everybody
};
const Picker Pickers[] = {
    {"fightHit", [](Bool, const Vec &p) { RandomSounds::fightHit(p); }, 10, 5, -1},
    {"fightHurt", RandomSounds::fightHurt, 10, 10, 10},
    {"fightKnockout", RandomSounds::fightKnockout, 10, 10, 6},
    {"fightMiss", [](Bool, const Vec &p) { RandomSounds::fightMiss(p); }, 10, 3, -1},
    {"fightDown", [](Bool, const Vec &p) { RandomSounds::fightDown(p); }, 10, 4, -1},
    {"workerStart", RandomSounds::workerStart, 10, 10, 10},
    {"idleContent", RandomSounds::idleContent, 20, 20, 20},
    {"idleDiscontent", RandomSounds::idleDiscontent, 9, 9, 9},
};

// What each draw of each list plays: the manifest's sound of that draw, or nothing past the
// list's end; the women's idle-content draws 18 and 19 share one sound.
TEST_F(RandomSoundsTest, EveryDrawPlaysItsListsSoundOrNothingPastItsEnd) {
  start();
  for (const Picker &p : Pickers)
    for (Bool male : {true, false}) {
      // A shared list is run for both sexes as well, and must give the same sounds. Its names have
      // no sex in them, as in "fightHit.4" beside "fightKnockout.female.4".
      Int sounds = p.women < 0 || male ? p.men : p.women;
      std::string list = std::string(p.name) + "." + (p.women < 0 ? "" : male ? "male." : "female.");
      for (UInt draw = 0; draw < p.range; ++draw) {
        SCOPED_TRACE(list + std::to_string(draw));
        NextDraw(p.range, draw);
        SoundRecord *r = Played(p.range, p.call, male);
        if (Int(draw) >= sounds) {
          EXPECT_EQ(r, nullptr);
          continue;
        }
        ASSERT_NE(r, nullptr);
        UInt clip = !male && std::string(p.name) == "idleContent" && draw == 19 ? 18 : draw;
        EXPECT_EQ(r->name, SoundId(list + std::to_string(clip)).toText());
      }
    }
}

TEST_F(RandomSoundsTest, TheFixedSoundsAndTheSilentDraws) {
  start();
  auto knockout = [](Bool male, const Vec &p) { RandomSounds::fightKnockout(male, p); };
  auto miss = [](Bool, const Vec &p) { RandomSounds::fightMiss(p); };
  // These rows name most ids directly instead of building them from the draw, as a check that does
  // not depend on the naming rule. The women's knockout list has 6 sounds, so draws 6 and 9 are
  // silent, while the men's reaches 9.
  const struct {
    void (*call)(Bool, const Vec &);
    Bool male;
    UInt draw;
    UID id;  // zero: nothing plays
  } cases[] = {
      {miss, true, 0, AssetIds::Sound::fightMiss_0},
      {miss, false, 1, AssetIds::Sound::fightMiss_1},
      {miss, true, 2, AssetIds::Sound::fightMiss_2},
      {miss, true, 3, UID()},
      {knockout, false, 0, AssetIds::Sound::fightKnockout_female_0},
      {knockout, false, 5, SoundId("fightKnockout.female.5")},
      {knockout, false, 6, UID()},
      {knockout, false, 9, UID()},
      {knockout, true, 9, SoundId("fightKnockout.male.9")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.male << " " << c.draw);
    NextDraw(10, c.draw);
    SoundRecord *r = Played(10, c.call, c.male);
    if (!c.id.valid()) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, c.id.toText());
  }
}

TEST_F(RandomSoundsTest, ASoundPlaysOnceAtThePositionAndGoesWhenDone) {
  start();
  UID id = SoundId("fightMiss.1");
  mount({id}, 0.1);
  NextDraw(10, 1);
  // The position is unlike Played's default, so the check on pos shows that the caller's value
  // gets through.
  SoundRecord *r = Played(10, [](Bool, const Vec &p) { RandomSounds::fightMiss(p); }, true, Vec(4, 0.5f, -2));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name, id.toText());
  EXPECT_TRUE(r->playing);
  EXPECT_TRUE(r->is3D);
  EXPECT_EQ(r->pos, Vec(4, 0.5f, -2));
  EXPECT_EQ(r->range, 1);
  EXPECT_EQ(r->volume, 1);
  EXPECT_EQ(r->group, SOUND_GROUP_FX);
  EXPECT_EQ(r->speed, 1);
  EXPECT_FALSE(r->loop);
  // The record exists as soon as the call returns; the voice is counted only after a pass.
  pass();
  EXPECT_EQ(audio.startedVoices(), 1);
  // At most ten passes, so a sound that never finishes fails the checks below instead of hanging
  // the test.
  for (Int i = 0; i < 10 && SoundList.count(); ++i) pass(0.5);
  EXPECT_EQ(SoundList.count(), 0);
  EXPECT_EQ(audio.liveVoices(), 0);
}

TEST_F(RandomSoundsTest, WithoutADeviceACallStillDrawsOnceAndPlaysNothing) {
  start(false);
  // Draw 0 of fightHurt has a sound, so the silence can only come from the missing device. Played
  // still checks that the draw was used up, which keeps the random sequence the same with and
  // without sound.
  NextDraw(10, 0);
  EXPECT_EQ(Played(10, [](Bool male, const Vec &p) { RandomSounds::fightHurt(male, p); }, true), nullptr);
  EXPECT_EQ(SoundList.count(), 0);
}
}  // namespace
