// The vermin: the timed spawn checks of "Threats" and their lock, rats made where the tavern has
// a spawn area, the rats' choice between wandering and the traps, a rat caught at its trap, the
// fright it gives, and the stored record.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/ai/task_manager.h"
#include "game/characters/animal.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/characters/threats.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/frame/starters.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "support/file_bytes.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "tests/game/script/script_test_support.h"

namespace {
using namespace Ko;
using AIRecord::Put;

// The rat's object shows the content's stand-in body; other objects are the placeholders'.
Bool RatObject(Object &object, const String &name, void *) {
  if (name != AssetIds::Object::animal_rat.toText()) return false;
  object.del();
  object.mesh.set(AssetIds::Mesh::animal_ratBody, nullptr);
  return true;
}

// Sets up the rats' globals for each test and puts them back afterwards. Hall gives the tavern its
// spawn area and Trap places something for a rat to choose; the tests then call the spawn checks,
// the choice or the update directly, with the clock's frame values set by hand.
class Vermin : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied before the threat hooks are installed, so that TearDown can give back the hooks as
    // they were.
    savedState_ = gameStateHooks;
    Objects.setLoadUser(RatObject, nullptr);
    installThreatHooks();
    buildTaskRegistry();
    // The spawn counts and the choices below are random; the fixed seed makes them repeat.
    Random.seed(UID(4, 0, 4, 0));
    tavernState.verminLevel = 2;
    threats = Threats();
  }
  void TearDown() override {
    taskManager.clear();
    Animals.clear();
    threats = Threats();
    tavernState.verminLevel = 2;
    gameClock = GameClock();
    gameStateHooks = savedState_;
  }
  // A hall with a door to the outside: the one spawn area.
  Room &Hall() {
    Room &r = tavern.room(0, 2, 2, 6, 6);
    tavern.door(CellKey(6, 0, 4), CellKey(8, 0, 4));
    return r;
  }
  // The bait is written just for a baited trap, while the catch is written each time. By the cases
  // below a catch of 0.49 still leaves the trap free and 0.5 makes it full.
  GameObject &Trap(const Vec &at, Bool baited = false, Flt caught = 0) {
    GameObject &trap = tavern.object(at, {u"ratTraps"});
    trap.actor.create(Ball(0.2f, Vec()), 0, nullptr, true);
    trap.actor.pos(at);
    if (baited) trap.var(String(u"bait")).set(1.0f);
    trap.var(String(u"catch")).set(caught);
    return trap;
  }

  // Declared before the tavern, so the assets exist when the tavern is built and go after it.
  Ko::Test::PlaceholderAssets assets_;
  Ko::Test::FixtureTavern tavern;

 private:
  GameStateHooks savedState_;
};

TEST_F(Vermin, TheLockStopsTheTimersSpawnsButNotAScriptsAndRatsComeOnlyWhereAnAreaIs) {
  // With about one check in four succeeding, 300 checks without a rat cannot be put down to luck.
  for (Int i = 0; i < 300; ++i) threats.trySpawnRat();
  EXPECT_EQ(Animals.count(), 0);  // no spawn area

  const Room &hall = Hall();
  // The first kind is the rats' own. Its lock holds back trySpawnRat, while spawnRat, called
  // directly below, makes its rat all the same.
  threats.kinds[0].locked = 1;
  for (Int i = 0; i < 300; ++i) threats.trySpawnRat();
  EXPECT_EQ(Animals.count(), 0);
  spawnRat(Vec(3, 0, 3));
  ASSERT_EQ(Animals.count(), 1);
  EXPECT_EQ(Animals[0].kind, &RatKind);

  // Unlocked at level 2: 50 against 10 to 20, about one check in four.
  threats.kinds[0].locked = 0;
  Animals.clear();
  for (Int i = 0; i < 400; ++i) threats.trySpawnRat();
  // About 400 / 4 = 100 rats are expected; the limits lie wide on both sides.
  EXPECT_GT(Animals.count(), 50);
  EXPECT_LT(Animals.count(), 140);
  std::map<Int, Int> looks;
  for (Int i = 0; i < Animals.count(); ++i) {
    const Vec at = Animals[i].pos();
    EXPECT_EQ(at.x, std::round(at.x));
    EXPECT_EQ(roomIdAt(at), hall.id);
    ++looks[Animals[i].meshVariation];
  }
  // 4 - floor(sqrt(r)) for r in [0, 24]: the first look most often, the fifth rarely.
  EXPECT_GE(looks.begin()->first, 0);
  EXPECT_LE(looks.rbegin()->first, 4);
  // By the formula above, r from 16 up gives look 0 and r from 1 to below 4 gives look 3, so the
  // first has by far the larger share.
  EXPECT_GT(looks[0], looks[3]);
}

TEST_F(Vermin, AtRatLevelTwoACheckComesEveryTwentyFiveToTwentyNineHours) {
  threats.armCountdown();
  EXPECT_GE(threats.ratCountdown, 25);
  EXPECT_LE(threats.ratCountdown, 29);
  gameClock.frameHours = 0.25f;
  Int checks = 0;
  Flt last = threats.ratCountdown;
  for (Int i = 0; i < 4000; ++i) {  // 1000 hours
    threats.update();
    // The countdown falls from update to update, so a rise means that a check was made and the
    // countdown armed again.
    if (threats.ratCountdown > last) {
      ++checks;
      // The quarter hour leaves room for the frame's own time coming off the new countdown.
      EXPECT_GE(threats.ratCountdown, 25 - 0.25f);
      EXPECT_LE(threats.ratCountdown, 29);
    }
    last = threats.ratCountdown;
  }
  // 1000 hours hold about 34.5 checks at 29 hours apart and 40 at 25 hours apart.
  EXPECT_GE(checks, 34);
  EXPECT_LE(checks, 40);

  // A stored level of 0 counts as 1 rather than dividing by it.
  tavernState.verminLevel = 0;
  // The range is 50 to 58 hours divided by the level: 25 to 29 at level 2, and undivided here.
  threats.armCountdown();
  EXPECT_GE(threats.ratCountdown, 50);
  EXPECT_LE(threats.ratCountdown, 58);
  threats.trySpawnRat();
}

TEST_F(Vermin, TrapsWeighByBaitAndDistanceAndFullOnesAreNeverChosen) {
  Animal &rat = spawnRat(Vec(1, 0, 1));
  // Without traps only wandering, at level x 25 + 50.
  Memc<WeightedOption> none = ratChoices(rat);
  ASSERT_EQ(none.count(), 1);
  EXPECT_EQ(none[0].value, 0);
  EXPECT_FLOAT_EQ(none[0].weight, 100);

  struct Case {
    Flt distance;
    Bool baited;
    Flt caught;
    Flt weight;  // 0: not a choice
  };
  // The weights follow (120 - distance / 2) / 11, with 155 in place of 120 for a baited trap. At
  // 10 this gives 115 / 11 or 150 / 11. It reaches zero at 240, or 310 with bait, and from there
  // the trap is no choice.
  for (const Case c : {Case{10, false, 0, 115.0f / 11}, Case{10, true, 0, 150.0f / 11}, Case{239, false, 0, 0.5f / 11},
                       Case{240, false, 0, 0}, Case{309, true, 0, 0.5f / 11}, Case{310, true, 0, 0},
                       Case{1, true, 1, 0}, Case{1, true, 0.5f, 0}, Case{1, false, 0.49f, 119.5f / 11}}) {
    SCOPED_TRACE(testing::Message() << c.distance << (c.baited ? " baited " : " ") << c.caught);
    // Takes the trap of the case before out of its group, so that the rat finds one trap at a
    // time.
    ObjectGroups::clear();
    // The rat stands at x = 1, so adding 1 makes the distance exactly the case's.
    GameObject &trap = Trap(Vec(1 + c.distance, 0, 1), c.baited, c.caught);
    Memc<WeightedOption> options = ratChoices(rat);
    ASSERT_EQ(options.count(), c.weight > 0 ? 2 : 1);
    // The value is an index into the traps, and wandering takes the one after the last. A trap
    // that is full or too far still counts, so wandering is 1 even when it is the single option.
    EXPECT_EQ(options.last().value, 1);  // wandering, after the one trap
    if (c.weight > 0) {
      EXPECT_EQ(options[0].value, 0);
      EXPECT_NEAR(options[0].weight, c.weight, 1e-4f);
    }
    (void)trap;
  }
}

TEST_F(Vermin, ARatWandersWithoutTrapsGoesForOneWhenItChoosesAndIsCaughtThere) {
  Animal &rat = spawnRat(Vec(1, 0, 1));
  gameClock.frameTime = 0.1f;
  for (Int i = 0; i < 50; ++i) {
    // An expired timer makes the rat choose anew at this update instead of after several seconds.
    rat.wanderTimer = 0;
    EXPECT_TRUE(rat.update());
    EXPECT_EQ(rat.raidTarget.get(), nullptr);
    EXPECT_GE(rat.wanderTimer, 3);
    EXPECT_LE(rat.wanderTimer, 10);
  }

  GameObject &trap = Trap(Vec(1.6f, 0, 1), true);
  Int frames = 0;
  // The choice is random and may fall on wandering many times. The limit of 500 lets the test fail
  // at the check below rather than run on without end.
  while (!rat.raidTarget.get() && frames++ < 500) {
    rat.wanderTimer = 0;
    ASSERT_TRUE(rat.update());
  }
  ASSERT_EQ(rat.raidTarget.get(), &trap);
  // The time allowed for going to a trap is longer than the 3 to 10 of wandering.
  EXPECT_GE(rat.wanderTimer, 12);
  EXPECT_LE(rat.wanderTimer, 16);

  // Within half a unit of its trap: the trap holds the catch, a worker is asked to throw it out,
  // and the rat's animal is done.
  rat.stopMove();
  // 0.4 from the trap at x = 1.6, so within the half unit.
  rat.pos(Vec(1.2f, 0, 1));
  EXPECT_FALSE(rat.update());
  EXPECT_FLOAT_EQ(trap.var(String(u"catch")).asFloat(), 1);
  ASSERT_EQ(trap.tasks.count(), 1);
  EXPECT_EQ(std::string(String8(trap.tasks[0]->prototype->key)()), "throwOut");
}

TEST_F(Vermin, ACharacterScaredTwiceGetsNoSecondChatOrImpression) {
  SocialGroup &group = *scenario.socialGroups.getOrCreate(String(u"Townfolks"));
  group.key = u"Townfolks";
  LikeBase &like = *group.likes.getOrCreate(String(u"rats"));
  like.key = u"rats";
  like.value = -6;
  like.indifference = 0;
  Resident &person = *scenario.residents.getOrCreate(String(u"ratWatcher"));
  person.key = u"ratWatcher";
  person.socialGroup = u"Townfolks";
  Guest &guest = tavern.guest(Vec(3, 0, 3));
  guest.bindResident(&person);
  Worker &worker = tavern.worker(Vec(4, 0, 3));

  // Both rounds make the same checks: the second scare must leave the mood at -4 rather than add
  // to it, and the chat and the impression at one each.
  for (Int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    scareCharacter(guest);
    scareCharacter(worker);
    for (Character *who : {static_cast<Character *>(&guest), static_cast<Character *>(&worker)}) {
      const Mood *mood = who->findMood(String(u"rat"));
      ASSERT_NE(mood, nullptr);
      EXPECT_EQ(mood->value, -4);
      EXPECT_EQ(who->chat.queue.count(), 1);
    }
    ASSERT_EQ(guest.impressions.count(), 1);
    EXPECT_EQ(std::string(String8(guest.impressions[0].key)()), "rats");
    // The impression takes its value from the liking for "rats" of the guest's group, found
    // through the resident. The worker gets the mood and the chat but no impression.
    EXPECT_FLOAT_EQ(guest.impressions[0].value, -6);
    EXPECT_EQ(worker.impressions.count(), 0);
  }
  // Unbound before the resident is removed, or the guest would be left pointing at an entry that
  // is gone.
  guest.bindResident(nullptr);
  scenario.residents.removeKey(String(u"ratWatcher"));
  scenario.socialGroups.removeKey(String(u"Townfolks"));
}

TEST_F(Vermin, TheRecordRoundTripsAndDamagedOnesFailLeavingTheLocks) {
  threats.kinds[0].locked = 1;
  threats.kinds[1].factor = 0.5f;
  File f;
  f.writeMem();
  ASSERT_TRUE(threats.save(f));
  const std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  // 4 bytes of version, three kinds of a lock byte and a 4-byte factor each, then the tag
  // "Threats" as a length byte and 7 characters: 27 in all.
  EXPECT_EQ(bytes.size(), 4u + 3 * 5 + 1 + 7);
  Threats back;
  ASSERT_TRUE(back.load(f));
  EXPECT_TRUE(back.ratsLocked());
  EXPECT_FLOAT_EQ(back.kinds[1].factor, 0.5f);
  File again;
  again.writeMem();
  ASSERT_TRUE(back.save(again));
  EXPECT_EQ(Ko::Test::FileBytes(again), bytes);

  struct Case {
    const char *name;
    Int version;
    const char16_t *tag;
    Bool ok;
  };
  for (const Case c : {Case{"wrong tag", 0, u"Threat", false}, Case{"later version", 2, u"Threats", true},
                       Case{"later version, wrong tag", 2, u"Thr", false}}) {
    SCOPED_TRACE(c.name);
    ScriptTest::LogCapture log;
    File d;
    d.writeMem();
    Put(d, c.version);
    // The kinds are written just for version 0; in a record of version 2 the tag follows the
    // number at once.
    if (c.version == 0)
      for (Int i = 0; i < 3; ++i) {
        Put(d, Byte(0));
        Put(d, Flt(2));
      }
    d.putStr(c.tag);
    d.pos(0);
    EXPECT_EQ(back.load(d), c.ok);
    // The version 0 record holds three open locks, so a lock still closed shows that a failed load
    // takes none of them over. The later version loads without changing the locks either.
    EXPECT_TRUE(back.ratsLocked());
    EXPECT_EQ(log.count("WARRINING: Loading failed at data: Threats"), c.ok ? 0 : 1);
  }
}
}  // namespace
