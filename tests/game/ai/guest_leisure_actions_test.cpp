// Pastimes at the furniture: darts pays the tavern and puts off a tenant's boredom, the mirror
// and darts raise a resident's stats, the notice board starts the visit anew, and the nearer
// washstand wins.
#include <gtest/gtest.h>

#include <string>

#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/need.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/item.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;


// Puts a group and a resident under fixed keys into the global scenario for the length of one
// test. Both tracked stats start at 4, so a raise of a quarter reads as 4.25, and the group's
// equal budget bounds leave 7 as the sum it can hand out.
class GuestLeisure : public ::testing::Test {
 protected:
  void SetUp() override {
    gameClock.frameTime = FixtureTavern::FrameSeconds;
    SocialGroup &group = *scenario.socialGroups.getOrCreate(String(u"anglers"));
    group.key = u"anglers";
    group.budgetMin = group.budgetMax = 7;
    Resident &r = *scenario.residents.getOrCreate(String(u"leisureGuest"));
    r.key = u"leisureGuest";
    r.socialGroup = u"anglers";
    r.stats.stat2 = r.stats.stat4 = 4;
  }
  void TearDown() override {
    scenario.residents.removeKey(String(u"leisureGuest"));
    scenario.socialGroups.removeKey(String(u"anglers"));
    gameClock.frameTime = 0;
  }
  GameObject &Usable(const Vec &at, const char16_t *group) {
    GameObject &o = tavern.object(at, {group});
    o.capacity = 1;
    o.condition = 100;
    o.reachable = 1;
    return o;
  }
  static Resident &Res() { return *scenario.residents.find(String(u"leisureGuest")); }
  Guest &Bound(const Vec &at) {
    Guest &g = tavern.guest(at);
    g.resident = &Res();
    g.residentKey = u"leisureGuest";
    return g;
  }
  // Begun at the object already, performed, then run to its end.
  static Action &Play(Character &who, const char16_t *key, Bool &started) {
    // Setting arrived skips the walk, so the first update performs and the later ones count the
    // wait down. The limit of 500 updates keeps an action that goes on and on from hanging the
    // run; a start that failed is handed back without one update.
    Action &a = Ko::Test::StartAction(who, key, started);
    if (!started) return a;
    a.arrived = 1;
    for (Int i = 0; i < 500 && a.update(); ++i) {
    }
    return a;
  }
  // Zero stands in while the category has no record yet. The statistics are global and SetUp does
  // not reset them, so callers compare the figure before and after.
  static Flt Income(Int category) {
    const Statistic *s = statistics.income.find(category);
    return s ? s->today() : 0;
  }
  static Flt GroupIncome() {
    const Statistic *s = statistics.incomeByGroup.find(String(u"anglers"));
    return s ? s->today() : 0;
  }

  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern;

 private:
};

TEST_F(GuestLeisure, DartsPaysFiveToTenPutsOffATenantsBoredomAndRaisesTheSecondStat) {
  struct Case {
    // -5 ends 40 higher, at 35, while 10 ends at 40 and not at 50. A plain reset to 40 would fail
    // the second case and a plain addition of 40 the first.
    Flt fun, after;
  } cases[] = {{10, 40}, {-5, 35}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fun);
    Usable(Vec(20, 0, 20), u"darts");
    Guest &g = Bound(Vec(10, 0, 10));
    g.rentedRoom = 4;
    Need &fun = g.requirements.needs.New();
    fun.key = u"Fun";
    fun.weight = c.fun;
    // The resident outlives the pass, so without this reset the second case would start from 4.25
    // and end at 4.5.
    Res().stats.stat2 = 4;
    const Int gold = tavernState.gold;
    const Flt others = Income(7), group = GroupIncome();
    Bool started = false;
    Action &a = Play(g, u"guestGame", started);
    ASSERT_TRUE(started);
    EXPECT_GE(a.waitTimer, -0.2f);
    EXPECT_FLOAT_EQ(fun.weight, c.after);
    EXPECT_FLOAT_EQ(Res().stats.stat2, 4.25f);
    // The price is drawn, so the gold gained is measured first and then both books, the category's
    // and the group's, must have grown by that same sum.
    const Int paid = tavernState.gold - gold;
    EXPECT_GE(paid, 5);
    EXPECT_LE(paid, 10);
    EXPECT_FLOAT_EQ(Income(7) - others, Flt(paid));
    EXPECT_FLOAT_EQ(GroupIncome() - group, Flt(paid));
    // Takes the played board out of the search, both for the next case and for the guest after the
    // loop, who must find none.
    ObjectGroups::clear();
  }
  // Without a board there is no game.
  Guest &g = Bound(Vec(10, 0, 10));
  Bool started = true;
  Play(g, u"guestGame", started);
  EXPECT_FALSE(started);
}

TEST_F(GuestLeisure, TheMirrorKeepsTheGuestAFewSecondsAndRaisesTheFourthStat) {
  Room &room = tavern.room(-1, 2, 2, 4, 4);
  GameObject &mirror = Usable(Vec(2, 0, 2), u"mirrors");
  Guest &g = Bound(Vec(4, 0, 4));
  g.rentedRoom = room.id;
  // Built by hand and not through Play, because the drawn wait of 3 to 10 seconds has to be read
  // right after the performing update, before later updates run it down.
  Action &a = g.ai.pushAction();
  a.setup(*findAction(String(u"mirror")), g);
  ASSERT_TRUE(a.start(true));
  a.arrived = 1;
  ASSERT_TRUE(a.update());
  EXPECT_GE(a.waitTimer, 3.0f);
  EXPECT_LE(a.waitTimer, 10.0f);
  EXPECT_EQ(g.usedObject.get(), &mirror);
  while (a.update()) {
  }
  EXPECT_FLOAT_EQ(Res().stats.stat4, 4.25f);

  // A guest without a room of its own finds no mirror.
  Guest &passer = Bound(Vec(4, 0, 4));
  Action &none = passer.ai.pushAction();
  none.setup(*findAction(String(u"mirror")), passer);
  EXPECT_FALSE(none.start(true));
}

TEST_F(GuestLeisure, TheNoticeBoardEmptiesThePlansAndStartsTheVisitAnew) {
  Usable(Vec(20, 0, 20), u"boards");
  Guest &g = Bound(Vec(10, 0, 10));
  g.ai.pushAction().setup(*findAction(String(u"guestChest")), g);  // an older plan below
  // Zeroed so that the 7 gold and the time of 4 or more checked at the end must come from the new
  // visit.
  g.timeLeft = 0;
  g.gold = 0;
  const Int needsBefore = g.needs.count();
  Bool started = false;
  Play(g, u"noteBoard", started);
  ASSERT_TRUE(started);
  EXPECT_EQ(g.ai.actions.count(), 0);
  // The group equips it anew: its budget, and needs drawn as for a first-kind visit.
  EXPECT_EQ(g.gold, 7);
  EXPECT_GT(g.needs.count(), needsBefore);
  EXPECT_GE(g.timeLeft, 4.0f);
}

TEST_F(GuestLeisure, TheNearerWashstandAlwaysWins) {
  // 10 away against two 40 away: the random parts differ by 2 at most.
  GameObject &near = Usable(Vec(20, 0, 10), u"Washstands");
  Usable(Vec(10, 0, 50), u"Washstands");
  Usable(Vec(10, 0, -30), u"Washstands");
  // The choice has a random part, hence fifty tries. The guests pile up without leaving, yet a
  // washstand with room for one stays on offer, so starting the walk must not use up its place.
  for (Int i = 0; i < 50; ++i) {
    Guest &g = tavern.guest(Vec(10, 0, 10));
    Action &a = g.ai.pushAction();
    a.setup(*findAction(String(u"guestRefresh")), g);
    ASSERT_TRUE(a.start(true));
    ASSERT_EQ(a.target.get(), &near) << i;
  }
}
}  // namespace

namespace {
TEST_F(GuestLeisure, ABookGoesBackOnTheShelfOnlyWhileTheGuestHoldsIt) {
  for (const Bool holds : {true, false}) {
    SCOPED_TRACE(holds);
    GameObject &shelf = Usable(Vec(20, 0, 20), u"bookshelf");
    Storage &store = shelf.storagePart(STORAGE_STOCK);
    Guest &g = tavern.guest(Vec(10, 0, 10));
    Item &book = g.inventory.New();
    // Both cases carry the same key and differ in the kind alone. The action starts either way; a
    // guest without a real book plays it through, leaves the shelf empty and keeps its item.
    book.kind = holds ? ITEM_BOOK : ITEM_RESOURCE;
    book.key = u"herbal";
    Bool started = false;
    Play(g, u"guestPutBookBack", started);
    ASSERT_TRUE(started);
    ASSERT_EQ(store.items.count(), holds ? 1 : 0);
    EXPECT_EQ(g.inventory.count(), holds ? 0 : 1);
    if (holds) {
      EXPECT_EQ(std::string(String8(store.items[0].key)()), "herbal");
    }
    ObjectGroups::clear();
  }
}
}  // namespace
