// Statuses over time, their effects, the catalogues, the daily roll, cures and the records.
#include <string>
#include <vector>

#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/ai/actions/sleep_actions.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/status_catalogue.h"
#include "game/objects/game_object.h"
#include "game/objects/tul_particles.h"
#include "tests/game/characters/body_fixture.h"
#include "tests/game/characters/test_character.h"
#include "tests/game/script/script_test_support.h"
#include "tests/support/file_bytes.h"
#include "support/utf8_text.h"

namespace ChrTest {
namespace {
using Ko::Test::Text;

// Resets what the tests share before each one: the clock, the random seed, the catalogues and the
// tavern's sickness factor. These are globals that the tests change, so a value left over could
// show up in the next test. A test of a status over time adds it to an owner, drives it with Run
// and then reads its value, direction and effects.
class Statuses : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    UID seed;
    // A fixed seed makes the random draws the same at every run, so a test sees the same
    // break-outs each time.
    seed.l[0] = 81;
    seed.l[1] = 260;
    Random.seed(seed);
    gameClock.timeUnits = 0;
    // Looking up an unknown key adds an entry, as the catalogue test does with "Plague". Clearing
    // first drops such entries, so the counts start from the built ones.
    statusEffects.clear();
    sicknessCatalogue.clear();
    positiveStatusCatalogue.clear();
    buildStatusCatalogues();
    tavernState.sicknessFactor = 1;
  }
  void TearDown() override {
    gameClock.timeUnits = 0;
    BodyTest::TearDown();
  }
  // The status's updates over the game seconds, a second at a time.
  static void Run(CharacterStatus &status, Flt seconds) {
    // The clock moves on before each update and the loop stops once the status ends, so a large
    // number of seconds is just an upper limit. Calls add up, since the clock is not set back.
    // Other statuses of the same owner are not updated here.
    for (Flt t = 0; t < seconds && !status.ended; t += 1) {
      gameClock.timeUnits += 1;
      status.update();
    }
  }
};

TEST_F(Statuses, TwoSicknessesSharingAnEffectNeverHaveItInForceTwice) {
  Worker worker;
  Sickness a = sicknessOf(String(u"Cold")), b = sicknessOf(String(u"Food poisoning"));
  for (Sickness *s : {&a, &b}) {
    // With "Nausea" as the one effect in both pools, each break-out can bring nothing else, so the
    // two sicknesses must compete for it. a and b are copies, so the catalogue keeps its own
    // pools.
    s->pool.clear();
    s->pool.New() = statusEffectOf(String(u"Nausea"));
  }
  worker.addStatus(a);
  worker.addStatus(b);
  const Flt loyal = worker.loyalty;
  // The first sickness breaks out first in each round, which is why it is the one expected to hold
  // the effect. The loyalty must fall by 3 in all, not by 3 for each sickness or attempt.
  for (Int n = 0; n < 20; ++n) {
    worker.sicknesses[0].breakOut();
    worker.sicknesses[1].breakOut();
  }
  EXPECT_EQ(worker.sicknesses[0].activeEffects.count() + worker.sicknesses[1].activeEffects.count(), 1);
  EXPECT_FLOAT_EQ(worker.loyalty, loyal - 3);  // applied once
  EXPECT_TRUE(worker.sicknesses[0].findActiveEffect(String(u"Nausea")));
  EXPECT_FALSE(worker.sicknesses[1].findActiveEffect(String(u"Nausea")));
}

TEST_F(Statuses, PercentTextsTakeTheIntegerPart) {
  // 0.456 is 45.6 percent; rounding would show 46.
  EXPECT_EQ(Text(PercentText(0.456f)), "45%");
  Sickness s;
  // One update adds the rate to the value: 0.346 + 0.11 = 0.456, so the text must again be cut to
  // 45.
  s.value = 0.346f;
  s.rate = 0.11f;
  s.updateValue();
  EXPECT_EQ(Text(s.percentText), "45%");
}

TEST_F(Statuses, ASongTurnsStopsRisingFadesAndEndsWithNoEffectLeft) {
  Character guest;
  guest.addStatus(positiveStatusOf(String(u"SoothingBardsSong")));
  ASSERT_EQ(guest.positiveStatuses.count(), 1);
  PositiveStatus &song = guest.positiveStatuses[0];
  // The runs add up to 199, 250, 302, 392 and 407 seconds. The direction is 1 until about 200,
  // then falls by about 0.01 a second: 0.5 at 250, no longer above 0 at 302 and -1 by 407.
  // Changing one run shifts all the later checks.
  Run(song, 199);
  EXPECT_FLOAT_EQ(song.direction, 1);
  EXPECT_FLOAT_EQ(song.value, 1);
  EXPECT_TRUE(song.activeEffects.count() > 0);
  Run(song, 51);
  EXPECT_NEAR(song.direction, 0.5f, 0.02f);  // half-way through the turn
  Run(song, 52);
  EXPECT_LE(song.direction, 0);
  // Taken once the direction is no longer positive, so it is the height from which the song may
  // only fall.
  const Flt atStop = song.value;
  Run(song, 90);
  EXPECT_LE(song.value, atStop);  // no longer rising
  Run(song, 15);
  EXPECT_FLOAT_EQ(song.direction, -1);
  EXPECT_LT(song.value, atStop);
  Run(song, 2000);
  ASSERT_TRUE(song.ended);
  EXPECT_EQ(song.level(), 0);
  EXPECT_EQ(song.activeEffects.count(), 0);
  EXPECT_EQ(guest.moods.count(), 0);  // both moods gone with their effects
  EXPECT_LE(song.remaining, 0);
}

TEST_F(Statuses, WoundsAreAtFullStrengthAfterTheFirstUpdate) {
  Worker worker;
  worker.addStatus(sicknessOf(String(u"Wounds")));
  Sickness &w = worker.sicknesses[0];
  Run(w, 4);
  EXPECT_FLOAT_EQ(w.value, 1);
  EXPECT_EQ(w.level(), 2);
  EXPECT_EQ(w.activeEffects.count(), 1);  // an effect at every update
}

TEST_F(Statuses, EffectsChangeTheOwnerAndAreUndone) {
  Worker worker;
  const Flt hurt = worker.hurtLevel;
  struct Case {
    const char *key;
  } cases[] = {{"Hurt"}, {"Great mood"}, {"Dizzyness"}};
  // Each effect is undone right after it is applied, so the worker must end with the hurt level it
  // began with and no mood left.
  for (const Case &c : cases) {
    StatusEffect e = statusEffectOf(String(c.key));
    e.apply(worker);
    e.remove(worker);
  }
  EXPECT_FLOAT_EQ(worker.hurtLevel, hurt);
  EXPECT_EQ(worker.moods.count(), 0);

  // Here the effect stays in force so that its mood can be read. The mood's key is "Greatmood",
  // without the space of the effect's key.
  StatusEffect great = statusEffectOf(String(u"Great mood"));
  great.apply(worker);
  ASSERT_EQ(worker.moods.count(), 1);
  EXPECT_EQ(Text(worker.moods[0].key), "Greatmood");
  EXPECT_EQ(worker.moods[0].value, 3);
  EXPECT_FLOAT_EQ(worker.moods[0].timeLeft, 72);
}

TEST_F(Statuses, FavourEffectsFavourTheirOwnNationOrGroup) {
  Resident r;
  r.key = u"r";
  Guest guest;
  // The guest is tied to the local resident by pointer and by key. The loop below changes that
  // resident's nation and group between the cases.
  guest.resident = &r;
  guest.residentKey = u"r";
  struct Case {
    const char *effect, *nation, *group;
    Flt change;
  } cases[] = {
      {"NationUntermarch", "untermarch", "", 3},  // without regard to case
      {"NationUntermarch", "Sambria", "", -1},
      {"SocialTownsfolk", "", "Townfolks", 5},
      {"SocialTownsfolk", "", "Nobles", -5.0f / 3},
  };
  // A match gives the full gain and a mismatch costs a third of it: 3 against -1 for the nation, 5
  // against -5/3 for the group. The effect's key says "Townsfolk" while the group it favours is
  // "Townfolks", so the two spellings must not be made alike on one side alone.
  for (const Case &c : cases) {
    r.nation = String(c.nation);
    r.socialGroup = String(c.group);
    // Back to zero, so that the mood read below is this case's change and not a sum over the
    // cases.
    guest.mood = 0;
    StatusEffect e = statusEffectOf(String(c.effect));
    e.apply(guest);
    EXPECT_FLOAT_EQ(guest.mood, c.change) << c.effect << " " << c.nation << c.group;
  }
}

TEST_F(Statuses, TheCataloguesHoldTheirEntries) {
  // These are exact counts: an entry added to a catalogue or taken from it needs its number
  // changed here.
  EXPECT_EQ(statusEffects.count(), 25);
  EXPECT_EQ(sicknessCatalogue.count(), 4);
  EXPECT_EQ(positiveStatusCatalogue.count(), 26);
  EXPECT_EQ(Text(debugSickness.key), "DebugSickness");
  EXPECT_EQ(debugSickness.pool.count(), 6);
  // A negative recovery time goes with a sickness that does not turn by itself, as the runs of
  // this one and of the loaded hangover show.
  EXPECT_LT(debugSickness.recoveryTime, 0);
  const Sickness &hangover = sicknessOf(String(u"Hangover"));
  ASSERT_EQ(hangover.pool.count(), 3);
  EXPECT_EQ(Text(hangover.pool[1].key), "Headache");
  EXPECT_EQ(Text(hangover.cureItem), "lager");
  EXPECT_FLOAT_EQ(hangover.recoveryDelay, 300);
  EXPECT_EQ(Text(positiveStatusOf(String(u"Letima3")).text), "Dlecryssian Lullaby");
  EXPECT_FLOAT_EQ(positiveStatusOf(String(u"Letima3")).chanceLevel2, 0.3f);
  EXPECT_EQ(Text(statusEffectOf(String(u"Sweet")).needKey), "Eat_Sweet");

  // A key the catalogue lacks becomes an empty entry of that key.
  Sickness &unknown = sicknessOf(String(u"Plague"));
  EXPECT_EQ(Text(unknown.key), "Plague");
  EXPECT_EQ(unknown.pool.count(), 0);
  EXPECT_EQ(sicknessCatalogue.count(), 5);
}

TEST_F(Statuses, DebugSicknessFallsOnlyThroughItsCure) {
  Worker worker;
  worker.addStatus(debugSickness);
  Sickness &s = worker.sicknesses[0];
  // After 300 seconds without a cure the sickness is still at full value and direction 1, so the
  // fall checked below comes from the doses.
  Run(s, 300);
  EXPECT_FLOAT_EQ(s.value, 1);
  EXPECT_FLOAT_EQ(s.direction, 1);
  s.addDoses(4);  // 0.8 of cure: above the threshold
  Run(s, 40);
  EXPECT_LT(s.value, 1);
}

TEST_F(Statuses, AStatusShowsOneEffectOverTheHeadThatFollowsItsOwnerAndGoesWithIt) {
  // The list is shared by the whole game, so it must be empty for the counts below to mean this
  // worker's effects.
  effectList.clear();
  Worker worker;
  worker.addStatus(sicknessOf(String(u"Cold")));
  worker.addStatus(sicknessOf(String(u"Food poisoning")));
  ASSERT_EQ(effectList.count(), 1);  // the second replaced the first's
  ASSERT_EQ(worker.statusEffect.get(), &effectList[0]);
  EXPECT_EQ(effectList[0].owner.get(), static_cast<TulObject *>(&worker));

  worker.pos(Vec(3, 0, 2));
  // The first sickness is updated although the second one made the effect now shown. The effect is
  // reached through the worker's link, so either status can move it.
  Run(worker.sicknesses[0], 1);
  const Vec over = worker.pos() + Vec(0, 1.5f, 0);
  EXPECT_LT(Dist(effectList[0].pos(), over), 1e-4f);

  // Ending one sickness takes the shared effect away even though the other is still on the worker.
  worker.sicknesses[1].end();
  EXPECT_EQ(effectList.count(), 0);
  EXPECT_FALSE(worker.statusEffect.valid());
  // A link that no longer resolves is neither moved nor removed.
  worker.statusEffect.set(&effectList.New());
  // The effect goes while the worker still holds its link, so both the update and the end must
  // check that the link resolves before they use it.
  effectList.clear();
  Run(worker.sicknesses[0], 1);
  worker.sicknesses[0].end();
  EXPECT_EQ(effectList.count(), 0);

  // The sleeping effect stands over the sleeper, tied to the bed.
  GameObject bed;
  bed.setId(UID().makeNew());
  spawnSleepEffect(worker, bed);
  ASSERT_EQ(effectList.count(), 1);
  EXPECT_EQ(effectList[0].owner.get(), static_cast<TulObject *>(&bed));
  // The effect is placed by the sleeper and not by its owner, the bed, and stands at 1.2, lower
  // than the 1.5 of a status effect.
  EXPECT_LT(Dist(effectList[0].pos(), worker.pos() + Vec(0, 1.2f, 0)), 1e-4f);
  // The effect's owner is the local bed, so it must not stay in the shared list after the test.
  effectList.clear();
}

TEST_F(Statuses, TheDailyChanceMultipliesItsFactors) {
  Worker worker;
  // The product is built up step by step: 0.01, times 4 for the trait "sickly" is 0.04, then times
  // 3 for the rat bite and 2 for the tavern is 0.24.
  worker.sicknessChance = 0.01f;
  EXPECT_FLOAT_EQ(dailySicknessChance(worker), 0.01f);
  worker.traits.New().key = u"sickly";
  EXPECT_FLOAT_EQ(dailySicknessChance(worker), 0.04f);
  worker.sicknessFactors.getOrCreate(String(u"ratBite"))->value = 3;
  tavernState.sicknessFactor = 2;
  EXPECT_FLOAT_EQ(dailySicknessChance(worker), 0.24f);
}

TEST_F(Statuses, ACureFetchAsksForEnoughDoses) {
  struct Case {
    Flt cure, dose;
    Int doses;
  } cases[] = {{0, 0.3f, 3}, {0.45f, 0.3f, 1}, {0.58f, 0.2f, 1}, {0, 0.1f, 8}, {0.2f, 0.2f, 3}};
  // In these cases the answer is the smallest number of doses that takes the cure above 0.7. From
  // 0 with doses of 0.1 that is 8, as seven would just reach 0.7; from 0.45 one dose of 0.3 gives
  // 0.75.
  for (const Case &c : cases) {
    Sickness s;
    s.cure = c.cure;
    s.cureDose = c.dose;
    EXPECT_EQ(s.dosesWanted(), c.doses) << c.cure << " " << c.dose;
  }
  // Far enough along, or no storage holds the item: no fetch.
  Worker worker;
  worker.addStatus(sicknessOf(String(u"Cold")));
  Sickness &s = worker.sicknesses[0];
  s.cure = 0.61f;
  EXPECT_FALSE(s.takeCure());
  s.cure = 0.2f;
  EXPECT_FALSE(s.takeCure());
  EXPECT_EQ(worker.ai.actions.count(), 0);
}

TEST_F(Statuses, ASickWorkerRoundTripsByteForByteAndNeverTurnsAfterLoading) {
  TestWorker worker;
  worker.addStatus(sicknessOf(String(u"Hangover")));
  Sickness &s = worker.sicknesses[0];
  Run(s, 120);
  s.medicated = 1;
  // A break-out can move an effect between the two arrays, so their sum is checked: the record
  // must hold at least one effect for the round trip to test.
  ASSERT_GT(s.activeEffects.count() + s.pool.count(), 0);
  File f;
  f.writeMem();
  ASSERT_TRUE(worker.saveWorkerPart(f));
  std::vector<Byte> first = Ko::Test::RewoundBytes(f);

  TestWorker back;
  File in(first.data(), Int(first.size()));
  ASSERT_TRUE(back.loadWorkerPart(in));
  ASSERT_EQ(back.sicknesses.count(), 1);
  // Saving the loaded worker again compares the stored fields all at once, as a field read back
  // wrongly would change the bytes.
  File again;
  again.writeMem();
  ASSERT_TRUE(back.saveWorkerPart(again));
  EXPECT_EQ(Ko::Test::RewoundBytes(again), first);

  Sickness &loaded = back.sicknesses[0];
  EXPECT_EQ(Text(loaded.key), "Hangover");
  EXPECT_EQ(loaded.medicated, 1);
  EXPECT_LT(loaded.recoveryTime, 0);
  loaded.medicated = 0;
  loaded.start(back, true);
  // 2000 seconds is far past the hangover's recovery delay of 300, so a sickness that could still
  // turn would have done so.
  Run(loaded, 2000);
  EXPECT_FLOAT_EQ(loaded.direction, 1);
  EXPECT_FALSE(loaded.ended);
}

TEST_F(Statuses, DamagedSicknessRecordsFailLogged) {
  Sickness s = sicknessOf(String(u"Cold"));
  s.activeEffects.New() = statusEffectOf(String(u"Nausea"));
  File f;
  f.writeMem();
  ASSERT_TRUE(s.save(f));
  std::vector<Byte> good = Ko::Test::RewoundBytes(f);
  const std::string bytes(good.begin(), good.end());

  {  // An effect's end tag damaged: the array is emptied and the load fails, logged.
    std::vector<Byte> bad = good;
    const size_t tag = bytes.find("statusEffect");
    ASSERT_NE(tag, std::string::npos);
    // One character is replaced and the length stays the same, so the fields around the tag are
    // still read from their right places.
    bad[tag] = 'X';
    ScriptTest::LogCapture log;
    Sickness back;
    File in(bad.data(), Int(bad.size()));
    EXPECT_FALSE(back.load(in));
    EXPECT_EQ(back.pool.count(), 0);
    EXPECT_EQ(log.count("WARRINING: Loading failed at data: statusEffect"), 1);
  }
  {  // A pool count past the bytes left fails before anything is made. All-zero bytes read as
     // empty texts and zero values up to the count: 2 texts, 8 floats, a text, 9 floats, the
     // byte, a float and 2 texts.
    File head;
    head.writeMem();
    AIRecord::Put(head, Int(1));
    std::vector<Byte> huge = Ko::Test::RewoundBytes(head);
    // An empty text takes one byte and a float four, so the terms follow the list above in order,
    // 78 bytes in all. A field stored before the pool needs its bytes added here, or the count is
    // read from the wrong place.
    huge.resize(huge.size() + 2 + 32 + 1 + 36 + 1 + 4 + 2, 0);
    for (Byte b : {Byte(0xFF), Byte(0xFF), Byte(0xFF), Byte(0xFF), Byte(0x0F)}) huge.push_back(b);
    Sickness probe;
    // The entry put in beforehand shows that a failed load also empties a pool that was already
    // filled.
    probe.pool.New();
    File in(huge.data(), Int(huge.size()));
    EXPECT_FALSE(probe.load(in));
    EXPECT_EQ(probe.pool.count(), 0);
  }
}

TEST_F(Statuses, AWorkerWithADamagedSicknessFailsItsLoad) {
  TestWorker worker;
  worker.addStatus(sicknessOf(String(u"Cold")));
  worker.addStatus(sicknessOf(String(u"Wounds")));
  File f;
  f.writeMem();
  ASSERT_TRUE(worker.saveWorkerPart(f));
  std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  const std::string text(bytes.begin(), bytes.end());
  // The last occurrence is damaged, so the load fails after earlier data has been read, and still
  // no sickness may be kept.
  const size_t tag = text.rfind("sickness");
  ASSERT_NE(tag, std::string::npos);
  bytes[tag] = 'X';
  TestWorker back;
  // Placed before the load to show that a failure at the sicknesses leaves the positive statuses
  // as they were.
  back.positiveStatuses.New().key = u"kept";
  File in(bytes.data(), Int(bytes.size()));
  EXPECT_FALSE(back.loadWorkerPart(in));
  EXPECT_EQ(back.sicknesses.count(), 0);
  EXPECT_EQ(back.positiveStatuses.count(), 1);
}
}  // namespace
}  // namespace ChrTest
