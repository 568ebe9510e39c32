// A guest's night: the bed it takes and the price it books, lying down on the side it came
// from at its own pace, and a failed night leaving the bed free.
#include <gtest/gtest.h>

#include <string>

#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/need.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/room.h"
#include "game/objects/tul_particles.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

using Ko::Test::Text;

class GuestSleeping : public ::testing::Test {
 protected:
  void SetUp() override {
    gameClock.timeUnits = 50;
    gameClock.frameTime = FixtureTavern::FrameSeconds;
  }
  void TearDown() override {
    gameClock.timeUnits = 0;
    gameClock.frameTime = 0;
    effectList.clear();
  }
  GameObject &Bed(const Vec &at, std::initializer_list<const char16_t *> groups) {
    GameObject &bed = tavern.object(at, groups);
    bed.capacity = 1;
    bed.condition = 100;
    bed.reachable = 1;
    return bed;
  }
  Action &Start(Guest &g, Bool &started) {
    Action &a = g.ai.pushAction();
    a.setup(*findAction(String(u"guestSleep")), g);
    started = a.start(true);
    return a;
  }
  // The sleeping effect over a sleeper is an object asset.
  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern;
};

TEST_F(GuestSleeping, TheNightCostsTheRoomsFeeOrThirtyOutsideEveryRoom) {
  Room &room = tavern.room(-1, 2, 2, 4, 4);
  room.fee = 55;
  struct Case {
    Vec at;
    Int price;
  } cases[] = {{Vec(20, 0, 20), 30}, {Vec(2, 0, 2), 55}};
  for (const Case &c : cases) {
    GameObject &bed = Bed(c.at, {u"beds"});
    Guest &g = tavern.guest(Vec(10, 0, 10));
    Bool started = false;
    Action &a = Start(g, started);
    ASSERT_TRUE(started);
    EXPECT_EQ(a.target.get(), &bed);
    Order *order = a.extra.order.get();
    ASSERT_TRUE(order);
    EXPECT_EQ(Text(order->name), "Sleep");
    EXPECT_EQ(order->price, c.price);
    ASSERT_EQ(bed.users.count(), 1);
    EXPECT_EQ(bed.users[0].get(), &g);
    EXPECT_EQ(g.usedObject.get(), &bed);
    ObjectGroups::clear();  // the next case's bed alone
  }
}

TEST_F(GuestSleeping, ATenantSleepsInItsRoomPreferringTheLadysBed) {
  Room &room = tavern.room(-1, 2, 2, 6, 2);
  // Both beds stand in the room; a third outside it.
  Bed(Vec(2, 0, 2), {u"Beds"});
  GameObject &lady = Bed(Vec(6, 0, 2), {u"vedetaBeds"});
  Bed(Vec(20, 0, 20), {u"beds"});
  Guest &tenant = tavern.guest(Vec(4, 0, 2));
  tenant.rentedRoom = room.id;
  Bool started = false;
  Action &a = Start(tenant, started);
  ASSERT_TRUE(started);
  EXPECT_EQ(a.target.get(), &lady);
  EXPECT_FLOAT_EQ(a.reach, 1.2f);

  // A room id the map does not know leaves the tenant without a bed, free ones elsewhere or not.
  Guest &lost = tavern.guest(Vec(4, 0, 2));
  lost.rentedRoom = room.id + 50;
  Action &none = Start(lost, started);
  EXPECT_FALSE(started);
  EXPECT_TRUE(none.finished);
  EXPECT_FALSE(none.extra.order.get());
  ASSERT_EQ(lost.chat.queue.count(), 1);
  EXPECT_EQ(Text(lost.chat.queue[0]), "noSleep");
}

TEST_F(GuestSleeping, ASlowGuestLiesDownOnItsSideThenSleepsCuringItsSicknesses) {
  // The bed stands at the origin facing +z; the guest comes from the -z end.
  GameObject &bed = Bed(Vec(0, 0, 0), {u"beds"});
  Guest &g = tavern.guest(Vec(0, 0, -1));
  g.sicknesses.New().key = u"Cold";
  g.setSpeedFactor(String(u"tired"), 0.5f, false);
  Need &need = g.needs.New();
  need.key = u"Sleep";
  Action &a = g.ai.pushAction();
  a.extra.id = need.id;
  a.setup(*findAction(String(u"guestSleep")), g);
  ASSERT_TRUE(a.start(true));
  a.arrived = 1;
  ASSERT_TRUE(a.update());  // the perform
  EXPECT_FLOAT_EQ(a.timeLimit, 0.8f);
  EXPECT_FLOAT_EQ(a.waitTimer, 6.8f);
  EXPECT_EQ(a.extra.index, 1);
  Int frames = 0, lay = -1;
  while (frames < 200) {
    gameClock.timeUnits += 0.1;
    const Bool going = a.update();
    ++frames;
    if (lay < 0 && a.animation.valid()) lay = frames;
    if (!going) break;
  }
  EXPECT_NEAR(lay * 0.1f, 0.8f, 0.15f);
  EXPECT_NEAR(frames * 0.1f, 6.8f, 0.25f);
  EXPECT_EQ(Text(g.ai.state.currentKey), "sleepingGuest");
  EXPECT_EQ(g.ai.state.object.get(), &bed);
  EXPECT_EQ(g.sicknesses[0].medicated, 1);
  EXPECT_TRUE(need.satisfied);
}

// The failed walker lets go of his own hold; one who lies in the bed already keeps his.
TEST_F(GuestSleeping, AFailedNightLetsGoOfTheWalkersHoldOnly) {
  GameObject &bed = Bed(Vec(20, 0, 20), {u"beds"});
  Guest &g = tavern.guest(Vec(10, 0, 10));
  Bool started = false;
  Action &a = Start(g, started);
  ASSERT_TRUE(started);
  Guest &other = tavern.guest(Vec(10, 0, 10));
  bed.users.New().set(&g);
  bed.users.New().set(&other);
  a.fail(String(u"test"));
  ASSERT_EQ(bed.users.count(), 1);
  EXPECT_EQ(bed.users[0].get(), &other);
  EXPECT_FALSE(g.usedObject.get());
}
}  // namespace
