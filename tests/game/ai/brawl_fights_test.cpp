// Bar fights: the triggers' scores over rooms of guests, the guards' veto, one fight a day, the
// end of a fight, the riot and the controller's record.
#include <vector>

#include "engine/io/file.h"
#include "game/ai/brawl_fights.h"
#include "game/ai/fighting_module.h"
#include "game/ai/record_io.h"
#include "game/base/notifications.h"
#include "support/file_bytes.h"
#include "tests/game/characters/guest_fixture.h"
#include "tests/game/characters/test_character.h"

namespace GuestTest {
namespace {
using AIRecord::Put;

// A crowd that always scores as told, announced as the crowd is.
class Fixed : public CrowdBarFightTrigger {
 public:
  explicit Fixed(Flt value) : score(value) {}
  Flt check(const Room &) const override { return score; }
  Flt score;
};

class Brawls : public GuestFixture {
 protected:
  void SetUp() override {
    GuestFixture::SetUp();
    brawlController = BrawlFightController();
    notificationLog.clear();
    tavernState.brawlFactor = 1.0f;
    gameClock.day = 4;
  }
  void TearDown() override {
    brawlController = BrawlFightController();
    notificationLog.clear();
    GuestFixture::TearDown();
  }
  // A room of that many guests, every one with a resident of the group.
  static Room &Filled(Int guests, const char *group = "Townfolks", Int id = 3) {
    Room &room = *Rooms.getOrCreate(id);
    room.id = id;
    for (Int i = 0; i < guests; ++i) {
      Guest &g = Visitor(&Person(("guest" + std::to_string(id) + "_" + std::to_string(Guests.count())).c_str(), group));
      g.room = id;
    }
    return room;
  }
  static Int Noticed(const char *text) {
    Int n = 0;
    for (Int i = 0; i < notificationLog.entries.count(); ++i) n += Text(notificationLog.entries[i].text) == text;
    return n;
  }
};

TEST_F(Brawls, TheCrowdCountsFromTwentyGuestsUpToFiftyFive) {
  struct Row {
    Int guests;
    Flt score;
  } rows[] = {{0, 0}, {19, 0}, {20, 20 * 7.0f / 55}, {55, 7}, {70, 7}};
  for (const Row &row : rows) {
    Guests.clear();
    Rooms.clear();
    EXPECT_NEAR(brawlController.crowd.check(Filled(row.guests)), row.score, 1e-4f) << row.guests;
  }
}

TEST_F(Brawls, SharesOfOutlawsDrunkAndUnhappyGuestsScoreUpToSeven) {
  Room &room = Filled(4, "Outlaws");
  Filled(1, "Townfolks");
  // The catalogue's group is written "Outlaws": four of five is past three quarters.
  EXPECT_FLOAT_EQ(brawlController.outlaws.check(room), 7);
  EXPECT_FLOAT_EQ(brawlController.drunkenness.check(room), 0);
  EXPECT_FLOAT_EQ(brawlController.happiness.check(room), 0);
  Guests[0].drunkLevel = 2;
  Guests[1].drunkLevel = 1.9f;
  EXPECT_FLOAT_EQ(brawlController.drunkenness.check(room), 0.2f / 0.75f * 7);
  Guests[2].moods.New().set(String(u"angry"), -3, 5, CacheRef<Image>());
  Guests[2].moods.New().set(String(u"fed"), 1, 5, CacheRef<Image>());
  Guests[3].moods.New().set(String(u"fed"), 1, 5, CacheRef<Image>());
  EXPECT_FLOAT_EQ(brawlController.happiness.check(room), 0.2f / 0.75f * 7);
  // The politics are built but never asked by the controller.
  EXPECT_FLOAT_EQ(brawlController.politics.check(room), 0);
}

TEST_F(Brawls, OneGuardOnTheStaffBlocksEvenTheHighestScore) {
  Room &room = Filled(55);
  const Fixed highest(7);
  // A draw the score of 0.7 beats, so that only the guard can stop the fight.
  SeedWhere([](RandomGenerator &r) { return r.randomFloat(0, 1000) < 0.7f; });
  const RandomGenerator seeded = Random;
  brawlController.checkRoom(highest, room, 1);
  EXPECT_EQ(brawlController.fightActive, 1);

  brawlController = BrawlFightController();
  Workers.New().professionGroup = u"guard";
  tavernState.brawlFactor = 2.0f;
  Random = seeded;
  brawlController.checkRoom(highest, room, 1);
  EXPECT_EQ(brawlController.fightActive, 0);
  EXPECT_EQ(brawlController.foughtToday, 0);
}

TEST_F(Brawls, HalfTheRoomMakesAFussAndTheFightIsAnnounced) {
  Room &room = Filled(5);
  Guests[1].awake = 0;  // knocked out guests are passed over
  brawlController.checkRoom(Fixed(1e6f), room, 1);
  EXPECT_EQ(brawlController.fightActive, 1);
  EXPECT_EQ(brawlController.foughtToday, 1);
  std::vector<std::string> fussing;
  for (Int i = 0; i < Guests.count(); ++i) fussing.push_back(Actions(Guests[i]).empty() ? "" : Actions(Guests[i])[0]);
  EXPECT_EQ(fussing, (std::vector<std::string>{"guestFussUp", "", "guestFussUp", "", ""}));
  EXPECT_EQ(Noticed("The tavern is overcrowded and some guests started a fight!"), 1);
}

TEST_F(Brawls, AFightOfOneGuestSendsNobodyUsesTheDayAndEndsTenSecondsLater) {
  Room &room = Filled(1);
  // As the check of the day's rooms does.
  brawlController.lastCheckTime = 100;
  brawlController.fightDay = gameClock.day;
  brawlController.checkRoom(Fixed(1e6f), room, 100);
  ASSERT_EQ(brawlController.fightActive, 1);
  EXPECT_TRUE(Guests[0].ai.actions.count() == 0);
  EXPECT_EQ(Noticed("The tavern is overcrowded and some guests started a fight!"), 1);
  brawlController.update(105);
  EXPECT_EQ(brawlController.fightActive, 1);
  brawlController.update(110);
  EXPECT_EQ(brawlController.fightActive, 0);
  // The day is used: later checks that day start nothing and leave the day as it was.
  EXPECT_EQ(brawlController.foughtToday, 1);
  brawlController.update(200);
  EXPECT_EQ(brawlController.foughtToday, 1);
  // A new day lifts the block and its checks take the new day.
  gameClock.day = 5;
  brawlController.update(300);
  EXPECT_EQ(brawlController.foughtToday, 0);
  EXPECT_EQ(brawlController.fightDay, 5);
}

TEST_F(Brawls, AFightLastsWhileAnyGuestFights) {
  Filled(2);
  Guest &g = Guests[0];
  g.fightingModule()->initGuest(g, false);
  g.ai.state.switchTo(String(u"fightingGuest"), false);
  brawlController.fightActive = 1;
  brawlController.fightStartTime = 0;
  brawlController.update(20);
  EXPECT_EQ(brawlController.fightActive, 1);
  g.ai.state.switchTo(String(u"wonderGuest"), false);
  brawlController.update(30);
  EXPECT_EQ(brawlController.fightActive, 0);
}

TEST_F(Brawls, ARiotUsesTheDayButLeavesTheFightDay) {
  Filled(4);
  Guests[3].room = -1;
  brawlController.fightDay = 2;
  brawlController.startRiot();
  EXPECT_EQ(brawlController.fightActive, 1);
  EXPECT_EQ(brawlController.foughtToday, 1);
  EXPECT_EQ(brawlController.fightDay, 2);
  Int fussing = 0;
  for (Int i = 0; i < Guests.count(); ++i) fussing += Guests[i].ai.actions.count();
  EXPECT_EQ(fussing, 2);
  EXPECT_EQ(Guests[3].ai.actions.count(), 0);
  // The earlier day lets the next check clear the mark.
  brawlController.fightActive = 0;
  brawlController.update(1000);
  EXPECT_EQ(brawlController.fightDay, 4);
}

TEST_F(Brawls, SwitchedOffNothingHappensAndARunningFightIsNeverEnded) {
  Room &room = Filled(55);
  (void)room;
  brawlController.setActive(false);
  brawlController.fightActive = 1;
  brawlController.update(1000);
  EXPECT_EQ(brawlController.fightActive, 1);
  EXPECT_FLOAT_EQ(brawlController.lastCheckTime, 0);
  EXPECT_EQ(brawlController.fightDay, 0);
}

TEST_F(Brawls, TheRecordReadsBackToTheSameBytesAndAWrongTagChangesNothing) {
  BrawlFightController &c = brawlController;
  c.fightActive = 1;
  c.factor = 0.25f;
  c.foughtToday = 1;
  c.fightDay = 12;
  File f;
  f.writeMem();
  ASSERT_TRUE(c.save(f));
  const std::vector<Byte> bytes = Ko::Test::FileBytes(f);
  BrawlFightController back;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(back.load(in));
  EXPECT_EQ(in.left(), 0);
  File again;
  again.writeMem();
  ASSERT_TRUE(back.save(again));
  EXPECT_EQ(Ko::Test::FileBytes(again), bytes);
  EXPECT_EQ(back.fightDay, 12);

  std::vector<Byte> wrong = bytes;
  wrong.back() ^= 1;
  BrawlFightController kept;
  File bad(wrong.data(), Int(wrong.size()));
  EXPECT_FALSE(kept.load(bad));
  EXPECT_EQ(kept.fightDay, 0);
  EXPECT_FLOAT_EQ(kept.factor, 0.1f);
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: BrawlFightController"), 1);
}
}  // namespace
}  // namespace GuestTest
