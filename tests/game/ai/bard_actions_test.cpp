// A bard at a podium: its song sung line by line, the room's cheers and tips, the song's status
// for everyone present, the podium kept by the bard that got there first, and the end handing
// the bard back.
#include <gtest/gtest.h>

#include <string>

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "engine/platform/audio/audio_test.h"
#include "engine/sound/sound_device.h"
#include "engine/sound/sound_thread.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/delayed_actions.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/characters/status_catalogue.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

// The tests share global tables: scenario, langTexts, the clock, the delayed actions. SetUp fills
// them and TearDown takes the same keys out again, so no test sees another's residents, songs or
// statuses. A typical test binds guests to residents, lets the bard perform once, then drives its
// song by ticks or by frames.
class BardShow : public ::testing::Test {
 protected:
  void SetUp() override {
    gameClock.frameTime = FixtureTavern::FrameSeconds;
    gameClock.timeUnits = 100;
    // Cheers() counts the whole queue, so it has to start empty.
    delayedActionController.clear();
    SocialGroup &group = *scenario.socialGroups.getOrCreate(String(u"anglers"));
    group.key = u"anglers";
    MakeResident(u"bard");
    MakeResident(u"listener");
    MakeResident(u"rival");
    // The dollar sign parts the lines of a song: this text is sung as "a...", "...b..." and
    // "...c". The key is "song." plus the key of the song added below.
    langTexts.set(String(u"song.ballad"), String(u"a$b$c"), false);
    BardSong &song = Res(u"bard").bardRepertoire.songs.New();
    song.set(String(u"ballad"), String(u"Ballad"), 1, String(), 0);
    room_ = &tavern.room(-1, 2, 2, 10, 10);
    podium_ = &tavern.object(Vec(6, 0, 6), {u"podiums"});
    podium_->capacity = 1;
    podium_->condition = 100;
    podium_->reachable = 1;
    // A fixed seed makes the drawn tips, delays and cheer shares the same in each run.
    Random.seed(UID(99, 5, 17, 2));
  }
  void TearDown() override {
    delayedActionController.clear();
    effectList.clear();
    ObjectGroups::clear();
    langTexts.map.removeKey(String(u"song.ballad"));
    positiveStatusCatalogue.removeKey(String(u"ballad"));
    for (const char16_t *key : {u"bard", u"listener", u"rival"}) scenario.residents.removeKey(String(key));
    scenario.socialGroups.removeKey(String(u"anglers"));
    gameClock.frameTime = 0;
    gameClock.timeUnits = 0;
  }
  // All three residents belong to "anglers", the group whose factor the test of cheer shares
  // changes in the bard's repertoire.
  static void MakeResident(const char16_t *key) {
    Resident &r = *scenario.residents.getOrCreate(String(key));
    r.key = key;
    r.socialGroup = u"anglers";
  }
  static Resident &Res(const char16_t *key) { return *scenario.residents.find(String(key)); }
  // Both the pointer and the key are set, and this must come before the action starts, since the
  // song comes from the resident's repertoire.
  Guest &Bound(const Vec &at, const char16_t *key) {
    Guest &g = tavern.guest(at);
    g.resident = &Res(key);
    g.residentKey = key;
    return g;
  }
  // The bard begun and standing at its podium, performed once.
  Action &Perform(Guest &bard) {
    // Setting arrived skips the walk to the podium, so the first update already performs: it picks
    // the song, claims the podium and hands out the status. No line is sung yet.
    Bool started = false;
    Action &a = Ko::Test::StartAction(bard, u"performance", started);
    EXPECT_TRUE(started);
    a.arrived = 1;
    EXPECT_TRUE(a.update());
    return a;
  }
  // Calls the kind's timeout directly, so one call is one step of the song, whatever the clock or
  // waitTimer say.
  static void Tick(Action &a) { a.prototype->onTimeout(a); }
  // Counts every waiting entry, not just cheers; the "endPerformance" entry counts too.
  static Int Cheers() { return delayedActionController.entries.count(); }
  // The record is missing until something is booked under 7, hence the 0. It is a running sum, so
  // callers compare the difference of two readings.
  static Flt OtherIncome() {
    const Statistic *s = statistics.income.find(7);
    return s ? s->today() : 0;
  }

  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern;
  Room *room_ = nullptr;
  GameObject *podium_ = nullptr;
};

TEST_F(BardShow, ASongIsSungLineByLineThenTheNextSongComes) {
  Guest &bard = Bound(Vec(4, 0, 4), u"bard");
  const Int gold = tavernState.gold;
  Action &a = Perform(bard);
  EXPECT_EQ(std::string(String8(bard.ai.state.currentKey)()), "performance");
  EXPECT_EQ(std::string(String8(bard.defaultState)()), "performance");
  EXPECT_EQ(bard.usedObject.get(), podium_);
  EXPECT_GE(a.waitTimer, 60.0f);
  EXPECT_LE(a.waitTimer, 120.0f);
  // After the last line comes one tick with an empty bubble, then the next song. The repertoire
  // holds only the ballad, so the fifth tick starts it anew.
  const char *sung[] = {"a...", "...b...", "...c", "", "a..."};
  for (const char *line : sung) {
    Tick(a);
    EXPECT_EQ(std::string(String8(bard.chat.text)()), line);
  }
  // Alone in the room the bard earns nothing and nobody cheers.
  EXPECT_EQ(tavernState.gold, gold);
  EXPECT_EQ(Cheers(), 0);

  // Without a song there is an empty bubble.
  Res(u"bard").bardRepertoire.currentSong.clear();
  // Old text goes in first, so that an empty bubble proves the tick replaced it.
  bard.chat.say(String(u"old"));
  Tick(a);
  EXPECT_FALSE(bard.chat.text.is());
}

TEST_F(BardShow, TheBardsMoodsAndTheListenersGroupMakeCheersRarer) {
  struct Case {
    Int warmedUp;
    Flt groupFactor, share;
  } cases[] = {{0, 1, 0.75f}, {10, 1, 0.625f}, {0, 2, 0.5f}};
  Guest &bard = Bound(Vec(4, 0, 4), u"bard");
  Bound(Vec(8, 0, 8), u"listener");
  Action &a = Perform(bard);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.share);
    // Moods are cleared for each case, or the second case's WarmedUp would also lower the share in
    // the third.
    bard.moods.clear();
    if (c.warmedUp) bard.moods.New().set(String(u"WarmedUp"), c.warmedUp, 0, CacheRef<Image>());
    Res(u"bard").bardRepertoire.values.getOrCreate(String(u"anglers"))->value = c.groupFactor;
    delayedActionController.clear();
    const Int n = 10000;
    for (Int i = 0; i < n; ++i) {
      Tick(a);
      // Nothing here reads the effects; clearing them now and then keeps the list short over 10000
      // ticks.
      if (i % 100 == 0) effectList.clear();
    }
    // At 10000 draws the share's standard deviation is at most 0.005, so 0.015 leaves room for
    // chance yet tells 0.625 from 0.75. For 0.75 that means about 7350 to 7650 cheers.
    EXPECT_NEAR(Flt(Cheers()) / n, c.share, 0.015f);
  }
}

TEST_F(BardShow, AListenerTipsOneToSixGoldAndCheersTheBardSoonAfter) {
  Guest &bard = Bound(Vec(4, 0, 4), u"bard");
  Guest &listener = Bound(Vec(8, 0, 8), u"listener");
  Action &a = Perform(bard);
  const Flt income = OtherIncome();
  Int paid = 0;
  for (Int i = 0; i < 200; ++i) {
    const Int before = tavernState.gold, cheers = Cheers();
    Tick(a);
    const Int tip = tavernState.gold - before;
    // Tip and cheer come together: a tick that queues no cheer must not move the gold either.
    if (Cheers() == cheers) {
      EXPECT_EQ(tip, 0);
      continue;
    }
    EXPECT_GE(tip, 1);
    EXPECT_LE(tip, 6);
    paid += tip;
    const DelayedAction &cheer = delayedActionController.entries[Cheers() - 1];
    EXPECT_EQ(cheer.character.get(), &listener);
    EXPECT_EQ(cheer.target.get(), &bard);
    EXPECT_EQ(std::string(String8(cheer.prototype->key)()), "cheers");
    EXPECT_GE(cheer.delay, 0.3f);
    EXPECT_LE(cheer.delay, 1.5f);
  }
  // Without this the test would also pass if no tick had drawn a cheer.
  EXPECT_GT(paid, 0);
  EXPECT_FLOAT_EQ(OtherIncome() - income, Flt(paid));

  // A listener already cheering is left alone.
  delayedActionController.clear();
  // The action is only set up, never started; its place on the listener's stack is enough to rule
  // out another cheer.
  listener.ai.pushAction().setup(*findActionClass("Action_Cheers"), listener);
  for (Int i = 0; i < 50; ++i) Tick(a);
  EXPECT_EQ(Cheers(), 0);
}

TEST_F(BardShow, OnlyWorkersOnDutyCheerAboutEveryOtherTickAndPayNothing) {
  Guest &bard = Bound(Vec(4, 0, 4), u"bard");
  Worker &worker = tavern.worker(Vec(8, 0, 8));
  worker.ai.state.currentKey = u"working";
  Action &a = Perform(bard);
  const Int gold = tavernState.gold;
  for (const Bool onBreak : {false, true}) {
    SCOPED_TRACE(onBreak);
    worker.onBreak = onBreak;
    delayedActionController.clear();
    const Int n = 2000;
    for (Int i = 0; i < n; ++i) Tick(a);
    // On duty, 2000 ticks should give 920 to 1080 cheers.
    EXPECT_NEAR(Flt(Cheers()) / n, onBreak ? 0.0f : 0.5f, 0.04f);
  }
  EXPECT_EQ(tavernState.gold, gold);
}

TEST_F(BardShow, EveryoneInTheRoomCatchesTheSongsStatus) {
  // The status has the song's key and must be in the catalogue before Perform, because the first
  // performing hands it out without any tick.
  PositiveStatus &status = *positiveStatusCatalogue.getOrCreate(String(u"ballad"));
  status.key = u"ballad";
  Guest &bard = Bound(Vec(4, 0, 4), u"bard");
  Guest &listener = Bound(Vec(8, 0, 8), u"listener");
  Guest &outside = Bound(Vec(20, 0, 20), u"rival");
  Worker &worker = tavern.worker(Vec(8, 0, 4));
  Perform(bard);
  for (Character *c : {static_cast<Character *>(&listener), static_cast<Character *>(&worker),
                       static_cast<Character *>(&bard)}) {
    ASSERT_EQ(c->positiveStatuses.count(), 1);
    EXPECT_EQ(std::string(String8(c->positiveStatuses[0].key)()), "ballad");
  }
  EXPECT_EQ(outside.positiveStatuses.count(), 0);
}

TEST_F(BardShow, ASecondBardAtAClaimedPodiumFailsOnceAndLeavesTheClaim) {
  // Room for two lets both bards start and become users, so the claim is settled only when the
  // second one arrives.
  podium_->capacity = 2;
  Guest &first = Bound(Vec(4, 0, 4), u"bard");
  Guest &second = Bound(Vec(8, 0, 8), u"rival");
  Bool started = false;
  Action &mine = Ko::Test::StartAction(first, u"performance", started);
  ASSERT_TRUE(started);
  Action &late = Ko::Test::StartAction(second, u"performance", started);
  ASSERT_TRUE(started);
  ASSERT_EQ(podium_->users.count(), 2);
  late.arrived = 1;
  // The failing update still returns true and marks the action finished; the next one returns
  // false. The attempts stay at 0, so it is not retried.
  EXPECT_TRUE(late.update());
  EXPECT_TRUE(late.finished);
  EXPECT_FALSE(late.update());
  EXPECT_EQ(late.attempts, 0);
  EXPECT_EQ(std::string(String8(second.defaultState)()), "wonderGuest");
  EXPECT_EQ(second.usedObject.get(), nullptr);
  // Failing removes only the second bard's own entry among the users.
  ASSERT_EQ(podium_->users.count(), 1);
  EXPECT_EQ(podium_->users[0].get(), &first);
  EXPECT_EQ(mine.target.get(), podium_);

  // Without a free podium a bard says so and does not start.
  Guest &third = Bound(Vec(8, 0, 4), u"listener");
  // The first bard still holds its place, so a capacity of 1 leaves none free.
  podium_->capacity = 1;
  Ko::Test::StartAction(third, u"performance", started);
  EXPECT_FALSE(started);
  ASSERT_GT(third.chat.queue.count(), 0);
  EXPECT_EQ(std::string(String8(third.chat.queue.last())()), "noPodium");
}

TEST_F(BardShow, TheEndFreesThePodiumAndHandsTheBardBack) {
  Guest &bard = Bound(Vec(4, 0, 4), u"bard");
  Action &a = Perform(bard);
  // Ticks at 5 s and 4 to 6 s later; none past that while less than a draw is left.
  a.waitTimer = 12;
  // The clock is moved by hand one frame at a time; the bound stops the loop should the action
  // never end.
  for (Int i = 0; i < 500; ++i) {
    gameClock.timeUnits += FixtureTavern::FrameSeconds;
    if (!a.update()) break;
  }
  // Two ticks fit into the 12 seconds, so the second line is the last one sung.
  EXPECT_EQ(std::string(String8(bard.chat.text)()), "...b...");
  EXPECT_EQ(podium_->users.count(), 0);
  EXPECT_EQ(bard.usedObject.get(), nullptr);
  EXPECT_FLOAT_EQ(Res(u"bard").lastPerformance, Flt(gameClock.totalHours));
  // Nobody else is in the room to cheer, so the single entry is the one queued by the ending.
  ASSERT_EQ(Cheers(), 1);
  EXPECT_EQ(std::string(String8(delayedActionController.entries[0].prototype->key)()), "endPerformance");
  EXPECT_TRUE(delayedActionController.entries[0].stopFirst);
}
TEST_F(BardShow, TheMusicPlaysFlatFromThePerformanceToItsEndOrFailure) {
  Ko::Platform::AudioTestDevice audio;
  audio.install();
  SoundPassesByCaller = true;
  ASSERT_TRUE(InitSound());
  Guest &bard = Bound(Vec(4, 0, 4), u"bard");
  Resident &r = Res(u"bard");
  // Each round takes another sound and another ending: first the common bardSong until the time
  // runs out, then the bard's own sound, broken off by a failure.
  for (const Bool own : {false, true}) {
    SCOPED_TRACE(own);
    r.bardRepertoire.extraA = own ? UID(5, 6, 7, 8) : UID();
    Action &a = Perform(bard);
    const SoundRecord *music = r.music.record();
    ASSERT_NE(music, nullptr);
    const UID played = own ? r.bardRepertoire.extraA : AssetIds::Sound::bardSong;
    EXPECT_EQ(std::string(String8(music->name)()), std::string(String8(played.toText())()));
    EXPECT_FALSE(music->is3D);
    EXPECT_FALSE(music->loop);
    EXPECT_EQ(music->group, 0);
    EXPECT_TRUE(r.music.playing());
    if (own) {
      a.fail(String(u"interrupted"));
      EXPECT_EQ(std::string(String8(bard.defaultState)()), "wonderGuest");
    } else {
      a.waitTimer = 0;
      EXPECT_FALSE(a.update());
    }
    EXPECT_FALSE(r.music.playing());
    // Empties the stack so that the second round's performance starts on its own.
    bard.ai.actions.clear();
  }
  // Sound is shut down while the test device is still installed, in the reverse order of the
  // setup.
  ShutSound();
  SoundPassesByCaller = false;
  audio.uninstall();
}
}  // namespace
