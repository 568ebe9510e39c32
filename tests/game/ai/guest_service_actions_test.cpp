// The outhouse: its dirt, its fee for a guest with a resident once the fee is unlocked, a
// tenant's reset toilet level and the opinion of a guest who found none; a smoke only in a seat;
// one bath reserved and one preparation posted per wish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/characters/world_shows.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/need.h"
#include "game/ai/task_manager.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/base/game_clock.h"
#include "game/base/world_overlays.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/tul_particles.h"
#include "game/content/scenario.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

using Ko::Test::Text;

// The lists of shows, bubbles and effects and the fee unlock are global and outlive a test.
// TearDown empties the lists and puts the unlock back to the value SetUp saved; the resident and
// its group are taken out of the scenario again.
class GuestServices : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFee_ = tavernState.outhouseFeeUnlocked;
    worldShows.clear();
    bubbles.clear();
    gameClock.frameTime = FixtureTavern::FrameSeconds;
    // The bath wish posts a task of a registered kind, so the registry has to be built before that
    // test starts its action.
    buildTaskRegistry();
    SocialGroup &group = *scenario.socialGroups.getOrCreate(String(u"sailors"));
    group.key = u"sailors";
    Resident &r = *scenario.residents.getOrCreate(String(u"serviceGuest"));
    r.key = u"serviceGuest";
    r.socialGroup = u"sailors";
  }
  void TearDown() override {
    worldShows.clear();
    bubbles.clear();
    effectList.clear();
    tavernState.outhouseFeeUnlocked = savedFee_;
    scenario.residents.removeKey(String(u"serviceGuest"));
    scenario.socialGroups.removeKey(String(u"sailors"));
    gameClock.frameTime = 0;
  }
  GameObject &Usable(const Vec &at, const char16_t *group) {
    GameObject &o = tavern.object(at, {group});
    o.capacity = 1;
    o.condition = 100;
    o.reachable = 1;
    return o;
  }
  // A stale guest keeps its pointer to the resident while its key names someone else. The pointer
  // alone is then not enough: such a guest counts as unbound when the fee is booked.
  static void Bind(Guest &g, Bool stale) {
    g.resident = scenario.residents.find(String(u"serviceGuest"));
    g.residentKey = stale ? u"someoneElse" : u"serviceGuest";
  }
  static Action &Start(Character &who, const char16_t *key, Bool &started) {
    return Ko::Test::StartAction(who, key, started);
  }
  static Flt OthersIncome() {
    const Statistic *s = statistics.income.find(7);
    return s ? s->today() : 0;
  }
  static Flt GroupIncome() {
    const Statistic *s = statistics.incomeByGroup.find(String(u"sailors"));
    return s ? s->today() : 0;
  }

  // The action icons the kinds ask for.
  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern;

 private:
  Byte savedFee_ = 0;
};

TEST_F(GuestServices, AnOuthouseVisitDirtiesItAndPaysOnlyOnceTheFeeIsUnlocked) {
  struct Case {
    const char *name;
    Byte unlocked;
    Bool stale;
    // The fee of 10 needs both the unlock and a matching resident; a case with one of the two
    // missing pays 0 and shows no bubble.
    Int paid;
  } cases[] = {{"fee locked", 0, false, 0}, {"fee unlocked", 1, false, 10}, {"stale resident", 1, true, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    tavernState.outhouseFeeUnlocked = c.unlocked;
    GameObject &outhouse = Usable(Vec(20, 0, 20), u"outhouse");
    Guest &g = tavern.guest(Vec(10, 0, 10));
    Bind(g, c.stale);
    const Int gold = tavernState.gold;
    const Flt others = OthersIncome(), group = GroupIncome();
    const Int shown = bubbles.count();
    Bool started = false;
    Action &a = Start(g, u"guestToilet", started);
    ASSERT_TRUE(started);
    EXPECT_EQ(a.target.get(), &outhouse);
    // The outhouse is held from the start, before the guest has walked there.
    EXPECT_EQ(g.usedObject.get(), &outhouse);
    a.arrived = 1;
    ASSERT_TRUE(a.update());  // the perform
    // The dirt is a variable kept on the object under this exact spelling; reading another key
    // would not find it.
    const Flt dirt = outhouse.var(String(u"dirtness")).asFloat();
    EXPECT_GE(dirt, 5);
    EXPECT_LE(dirt, 40);
    EXPECT_GE(a.waitTimer, 6.0f);
    EXPECT_LE(a.waitTimer, 36.0f);
    EXPECT_EQ(tavernState.gold - gold, c.paid);
    EXPECT_FLOAT_EQ(OthersIncome() - others, Flt(c.paid));
    EXPECT_FLOAT_EQ(GroupIncome() - group, Flt(c.paid));
    // What the visit shows waits in a queue until this call turns it into bubbles, so the count is
    // compared afterwards.
    takeWorldShows();
    ASSERT_EQ(bubbles.count() - shown, c.paid ? 1 : 0);
    if (c.paid) {
      const Bubble &fee = bubbles.last();
      EXPECT_TRUE(fee.animated && fee.strip.frames == 12 && fee.strip.speed == 12 && !fee.strip.pingPong);
      EXPECT_FLOAT_EQ(fee.worldPos.y, g.pos().y + 1.5f);
    }
    ObjectGroups::clear();  // the next case's outhouse alone
  }
}

TEST_F(GuestServices, OnlyATenantOfARealRoomHasItsToiletLevelReset) {
  // Room 0 is not a tenancy: the level stays at 3 there, while room 5 sets it to 40. The outhouse
  // is let go in both cases.
  for (const Int room : {0, 5}) {
    SCOPED_TRACE(room);
    GameObject &outhouse = Usable(Vec(20, 0, 20), u"outhouse");
    Guest &g = tavern.guest(Vec(10, 0, 10));
    g.rentedRoom = room;
    Need &toilet = g.requirements.needs.New();
    toilet.key = u"Toilet";
    toilet.weight = 3;
    Bool started = false;
    Action &a = Start(g, u"guestToilet", started);
    ASSERT_TRUE(started);
    // The prototype's finish is called directly, without a walk or a wait, so what is checked
    // below comes from the start and the finish alone.
    EXPECT_TRUE(a.prototype->finish(a));
    EXPECT_FLOAT_EQ(toilet.weight, room > 0 ? 40.0f : 3.0f);
    EXPECT_EQ(outhouse.users.count(), 0);
    EXPECT_FALSE(g.usedObject.get());
    ObjectGroups::clear();
  }
}

TEST_F(GuestServices, WithoutAnOuthouseTheGroupsChanceDecidesTheOpinion) {
  SocialGroup &group = *scenario.socialGroups.find(String(u"sailors"));
  struct Case {
    Flt chance;
    // The chance is the chance to be spared: at 100 none of the 20 guests takes offence, at 0 each
    // of them gains one noToilet impression.
    Int opinions;  // over 20 tries
  } cases[] = {{100, 0}, {0, 20}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.chance);
    // The second case gets the same entry back, and set then overwrites its chance, so the cases
    // do not add up.
    LikeBase &like = *group.likes.getOrCreate(String(u"noToilet"));
    like.key = u"noToilet";
    like.set(c.chance, -5, 1);
    Int got = 0;
    for (Int i = 0; i < 20; ++i) {
      Guest &g = tavern.guest(Vec(10, 0, 10));
      Bind(g, false);
      Bool started = true;
      Action &a = Start(g, u"guestToilet", started);
      EXPECT_FALSE(started);
      EXPECT_TRUE(a.finished);
      for (Int k = 0; k < g.impressions.count(); ++k) got += Text(g.impressions[k].key) == "noToilet";
    }
    // A draw of exactly 0 would spare the guest at chance 0; twenty such draws do not happen.
    EXPECT_EQ(got, c.opinions);
  }
}

TEST_F(GuestServices, ASeatedGuestSmokesInItsSmokingState) {
  GameObject &table = tavern.table(Vec(4, 0, 4));
  SlotSeat &seat = tavern.chair(table, Vec(4, 0, 5));
  Guest &g = tavern.guest(Vec(4, 0, 5));
  // Seated by hand, so the start finds a slot already and has no need to push a search for one.
  g.slot = &seat;
  Need &need = g.needs.New();
  need.key = u"Smoke";
  Action &a = g.ai.pushAction();
  // The need's id goes in before setup; through it the finished smoke marks this need satisfied.
  a.extra.id = need.id;
  a.setup(*findAction(String(u"guestSmoke")), g);
  ASSERT_TRUE(a.start(true));
  EXPECT_EQ(g.ai.actions.count(), 1);  // no seat search on top
  const Int effects = effectList.count();
  EXPECT_TRUE(a.update());
  // The smoke rises 1.2 over the smoker, who owns it.
  ASSERT_EQ(effectList.count(), effects + 1);
  EXPECT_EQ(effectList.last().owner.get(), &g);
  EXPECT_FLOAT_EQ(effectList.last().pos().y, g.pos().y + 1.2f);
  EXPECT_FALSE(a.update());
  EXPECT_EQ(Text(g.ai.state.currentKey), "smokingGuest");
  ASSERT_EQ(g.chat.queue.count(), 1);
  EXPECT_EQ(Text(g.chat.queue[0]), "smoke");
  EXPECT_TRUE(need.satisfied);
  g.slot = nullptr;
}

TEST_F(GuestServices, ASmokingWorkerGoesBackToItsStateOnceThePipeIsOut) {
  GameObject &table = tavern.table(Vec(4, 0, 4));
  SlotSeat &seat = tavern.chair(table, Vec(4, 0, 5));
  // Two starting states, because a return to one fixed state would pass with a single one.
  for (const char16_t *from : {u"working", u"break"}) {
    SCOPED_TRACE(Text(String(from)));
    Worker &w = tavern.worker(Vec(4, 0, 5));
    w.ai.state.switchTo(String(from), false);
    w.slot = &seat;
    Action &a = w.ai.pushAction();
    a.setup(*findAction(String(u"guestSmoke")), w);
    ASSERT_TRUE(a.start(true));
    EXPECT_TRUE(a.update());
    EXPECT_EQ(Text(w.ai.state.currentKey), "smokingGuest");
    tavern.runUntilIdle(w, 20);
    EXPECT_EQ(Text(w.ai.state.currentKey), Text(String(from)));
    EXPECT_FALSE(w.slot);
    // If the check above failed, the worker would keep a pointer to the seat the next case uses as
    // well.
    w.slot = nullptr;
  }
}

TEST_F(GuestServices, AGuestWhoFindsNoSeatDoesNotSmoke) {
  Guest &g = tavern.guest(Vec(10, 0, 10));
  Bool started = false;
  Action &a = Start(g, u"guestSmoke", started);
  // Having no seat does not refuse the smoke at once: the start succeeds and the search for a seat
  // fails afterwards. The smoking state and the chat line must therefore wait until the guest
  // sits.
  ASSERT_TRUE(started);
  tavern.runUntilIdle(g, 20);
  EXPECT_TRUE(a.finished || !g.ai.actions.count());
  EXPECT_NE(Text(g.ai.state.currentKey), "smokingGuest");
  EXPECT_EQ(g.chat.queue.count(), 0);
}

TEST_F(GuestServices, OneBathWishReservesOneBathAndPostsOnePreparation) {
  GameObject &a1 = Usable(Vec(20, 0, 20), u"Baths");
  GameObject &a2 = Usable(Vec(24, 0, 20), u"Baths");
  Guest &g = tavern.guest(Vec(10, 0, 10));
  const Int posted = taskManager.tasks.count();
  Bool started = false;
  Action &a = Start(g, u"guestWaitForBath", started);
  ASSERT_TRUE(started);
  EXPECT_EQ(Text(g.ai.state.currentKey), "waitingGuest");
  // The sum is checked because either bath may be chosen; it must stay 1 after the perform too, or
  // one wish would keep two baths busy.
  EXPECT_EQ(a1.users.count() + a2.users.count(), 1);
  a.arrived = 1;
  EXPECT_TRUE(a.update());   // the perform takes
  EXPECT_FALSE(a.update());  // and the wish ends without a second try
  EXPECT_EQ(a.attempts, 0);
  EXPECT_FLOAT_EQ(g.ai.activityValue, -1);
  EXPECT_EQ(a1.users.count() + a2.users.count(), 1);
  ASSERT_EQ(taskManager.tasks.count() - posted, 1);
  ASSERT_EQ(g.tasks.count(), 1);
  const Task &task = *g.tasks[0].ptr;
  EXPECT_EQ(Text(task.prototype->key), "prepareBath");
  EXPECT_EQ(task.character.get(), &g);
  EXPECT_TRUE(task.object.get() == &a1 || task.object.get() == &a2);

  // With no bath free the wish fails at once.
  Guest &late = tavern.guest(Vec(10, 0, 12));
  // The first guest still holds its bath, so late takes the second and later is the one left
  // without.
  Guest &later = tavern.guest(Vec(10, 0, 12));
  Start(late, u"guestWaitForBath", started);
  EXPECT_TRUE(started);
  Start(later, u"guestWaitForBath", started);
  EXPECT_FALSE(started);
}

TEST_F(GuestServices, ABathTheWorkerPreparedTakesTheGuestAndPausesItsAI) {
  GameObject &bath = Usable(Vec(20, 0, 20), u"Baths");
  Guest &g = tavern.guest(Vec(10, 0, 10));
  Action &a = g.ai.pushAction();
  a.setup(*findAction(String(u"guestTakeBath")), g);
  // The bath is handed in from outside and not searched for. The second action below gets no
  // target and fails to start, though a bath stands in the tavern.
  a.setTarget(&bath);
  ASSERT_TRUE(a.start(true));
  EXPECT_EQ(g.usedObject.get(), &bath);
  a.arrived = 1;
  a.update();
  EXPECT_FLOAT_EQ(g.ai.activityValue, 5.0f);

  Action &none = g.ai.pushAction();
  none.setup(*findAction(String(u"guestTakeBath")), g);
  EXPECT_FALSE(none.start(true));
}
}  // namespace
