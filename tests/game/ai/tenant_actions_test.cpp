// Tenants pass the time with the furniture of their rooms and chat with standing guests: each
// pastime lasts its own span, takes or leaves its furniture, and ends in moods and put-off needs.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/asset_ids.h"
#include "engine/graphics/skeleton.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/need.h"
#include "game/ai/virtual_target.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/item.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/prop_meshes.h"
#include "tests/game/characters/body_assets.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

using Ko::Test::Text;

// Fixture for one tavern with a single room, room_, reaching from 2 to 10 on both floor axes, so
// objects at 4 to 8 stand inside it and those at 20 or 30 outside. The tests furnish the room with
// the helpers, start a pastime by its key, then call perform, finish, cancel or onTimeout on its
// prototype by hand, so no time has to pass.
class TenantPastimes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two props the hand can tell apart.
    ASSERT_NE(props_.of(AssetIds::Object::prop_openBook), nullptr);
    ASSERT_NE(props_.of(AssetIds::Object::prop_book), nullptr);
    // The reading test tells an open book from a closed one by pointer alone. If both props shared
    // a mesh, its checks would pass whichever book was in the hand.
    ASSERT_NE(props_.of(AssetIds::Object::prop_openBook), props_.of(AssetIds::Object::prop_book));
    Ko::Test::StartActionClock();
    // All tenants made by Tenant() point at this one record, so a stat raised by one guest's
    // pastime is still raised for the next guest in the same test.
    Resident &r = *scenario.residents.getOrCreate(String(u"lodger"));
    r.key = u"lodger";
    r.stats.stat3 = 4;
    ChrAssets::MakeSkeleton(skeleton_);
  }
  void TearDown() override {
    // The residents and the clock are globals that outlive the fixture, so what SetUp put there is
    // taken out again before the next test.
    scenario.residents.removeKey(String(u"lodger"));
    gameClock.frameTime = 0;
  }

  // A tenant of the room with a "Fun" and a "TalkTenant" need at 10.
  Guest &Tenant(const Vec &at, Int rented) {
    Guest &g = tavern.guest(at);
    g.resident = scenario.residents.find(String(u"lodger"));
    g.residentKey = u"lodger";
    g.rentedRoom = rented;
    // Both needs start well under the levels a put-off need reaches (25 and up), so an untouched
    // need and a delayed one cannot be confused.
    for (const char16_t *key : {u"Fun", u"TalkTenant"}) {
      Need &need = g.requirements.needs.New();
      need.key = key;
      need.weight = 10;
    }
    return g;
  }
  // Dereferences the result of find without a check, so the guest must carry the need, as those
  // from Tenant() do.
  static Flt Level(Guest &g, const char16_t *key) { return g.requirements.find(String(key))->weight; }

  // An object of the group standing where it is put (in the room inside it); with seats, each a free seat at the object facing +z.
  GameObject &Furniture(const Vec &at, const char16_t *group, Int seats = 0) {
    GameObject &o = tavern.object(at, {group});
    for (Int i = 0; i < seats; ++i) {
      SlotSeat &s = o.seats.New();
      s.setId(UID().makeNew());
      s.owner = &o;
      // Seats are spaced half a unit apart along x: with two seats, the first is at the object's
      // own position and the second at x + 0.5.
      s.position = at + Vec(0.5f * Flt(i), 0, 0);
      s.direction = Vec(0, 0, 1);
      s.pos();
    }
    return o;
  }
  // Makes three kinds of shelf: stocked, with an empty book part (books = 0), and with no book
  // part set up at all (withPart = false). In the last case storagePart is not called and books is
  // ignored.
  GameObject &Shelf(const Vec &at, Int books, Bool withPart = true) {
    GameObject &shelf = tavern.object(at, {u"bookshelf"});
    if (withPart) {
      Storage &part = shelf.storagePart(STORAGE_STOCK);
      for (Int i = 0; i < books; ++i) {
        Item &book = part.items.New();
        book.kind = ITEM_BOOK;
        book.key = u"lore";
      }
    }
    return shelf;
  }
  // Matches a part of a log line, so a fixed prefix is enough to find a message whose ending
  // varies.
  static Bool Logged(const Character &who, const char *text) {
    for (Int i = 0; i < who.log.count(); ++i)
      if (Text(who.log[i]).find(text) != std::string::npos) return true;
    return false;
  }
  static Bool HasMood(Character &who, const char16_t *key) { return who.findMood(String(key)) != nullptr; }
  // An object of the group standing at the desk, linked both ways as a chair to its table.
  GameObject &LinkTo(GameObject &desk, const Vec &at, const char16_t *group) {
    // The group is not checked, which lets a test link something that is no seat and see it passed
    // over.
    GameObject &o = tavern.object(at, {group});
    o.table = &desk;
    desk.linkedChairs.New() = &o;
    return o;
  }

  Ko::Test::PlaceholderAssets assets_;
  Ko::Test::PropMeshes props_{AssetIds::Object::prop_openBook, AssetIds::Object::prop_book};
  ChrAssets::Animations animations_;
  // Empty until SetUp fills it. Guests do not get it by default; the test that needs a playing
  // clip attaches it to its talker and detaches it afterwards.
  Skeleton skeleton_;
  FixtureTavern tavern;
  // Must stay below tavern: members are initialised in the order they are declared, and this
  // reference is bound to a room that tavern creates.
  Room &room_ = tavern.room(-1, 2, 2, 10, 10);
};

TEST_F(TenantPastimes, EachPastimeLastsItsOwnSpan) {
  Furniture(Vec(4, 0, 4), u"beds", 2);
  Furniture(Vec(6, 0, 4), u"dressers");
  // The armchair stands first in the room: the desk's chair, of the same group, has no seat.
  Furniture(Vec(4, 0, 8), u"seats", 1);
  GameObject &desk = Furniture(Vec(8, 0, 4), u"Desks");
  LinkTo(desk, Vec(8, 0, 5), u"Seats");
  Shelf(Vec(8, 0, 8), 3);
  struct Case {
    const char16_t *key;
    Flt low, high;
  } cases[] = {
      {u"tenantBardPractice", 25, 45}, {u"tenantChatWithGuests", 20, 40}, {u"tenantDollUp", 30, 55},
      {u"tenantPerfume", 10, 25},      {u"tenantPrepareForPerformance", 16.5f, 16.5f},
      {u"tenantRead", 45, 90},         {u"tenantRest", 45, 90},           {u"tenantWriteSong", 35, 70},
  };
  // The chat needs somebody standing about to talk to; the other pastimes ignore this guest.
  Guest &partner = tavern.guest(Vec(5, 0, 6));
  for (const Case &c : cases) {
    SCOPED_TRACE(Text(String(c.key)));
    Guest &g = Tenant(Vec(5, 0, 5), room_.id);
    // With a book already in the inventory, tenantRead needs no search action first.
    Item &book = g.inventory.New();
    book.kind = ITEM_BOOK;
    Flt lowest = 1e9f, highest = -1;
    for (Int run = 0; run < 24; ++run) {
      g.ai.actions.clear();
      Bool started = false;
      Action &a = Ko::Test::StartAction(g, c.key, started);
      ASSERT_TRUE(started);
      ASSERT_TRUE(a.prototype->perform(a));
      EXPECT_GE(a.waitTimer, c.low);
      EXPECT_LE(a.waitTimer, c.high);
      lowest = std::min(lowest, a.waitTimer);
      highest = std::max(highest, a.waitTimer);
      a.prototype->finish(a);
      // A chat leaves an answering action with the partner. It is cleared along with the slot,
      // since a guest who has a slot counts as seated and would not be asked in the next run.
      partner.ai.actions.clear();
      partner.slot = nullptr;
    }
    // The span is drawn anew each time, not fixed at one end.
    if (c.high > c.low) {
      // The 24 runs must spread over more than a quarter of the span: for tenantRest, 45 to 90,
      // the longest and shortest must differ by more than 11.25. A fixed span such as 16.5 has no
      // spread and is left out.
      EXPECT_GT(highest - lowest, 0.25f * (c.high - c.low));
    }
  }
}

TEST_F(TenantPastimes, AChatPicksOnlyAStandingOrdinaryGuestOtherThanTheTalker) {
  Guest &talker = Tenant(Vec(4, 0, 4), room_.id);
  Guest &seated = tavern.guest(Vec(5, 0, 4));
  // From here on each guest is ruled out for one reason of its own: a seat, secondKind, the bard
  // kind, standing outside the rooms, or not being awake. With just these about, the chat must
  // refuse to start.
  SlotSeat &chair = Furniture(Vec(5, 0, 4), u"seats", 1).seats[0];
  seated.slot = &chair;
  Guest &excluded = tavern.guest(Vec(6, 0, 4));
  excluded.secondKind = 1;
  Guest &bard = tavern.guest(Vec(7, 0, 4));
  bard.kind = u"bard";
  tavern.guest(Vec(20, 0, 20));  // outside every room
  Guest &knockedOut = tavern.guest(Vec(8, 0, 4));
  knockedOut.awake = 0;
  Bool started = false;
  Ko::Test::StartAction(talker, u"tenantChatWithGuests", started);
  EXPECT_FALSE(started);

  Guest &free = tavern.guest(Vec(6, 0, 8));
  // Repeated so that a choice which lands on one of the unsuitable guests now and then would show
  // up.
  for (Int run = 0; run < 10; ++run) {
    talker.ai.actions.clear();
    Action &a = Ko::Test::StartAction(talker, u"tenantChatWithGuests", started);
    ASSERT_TRUE(started);
    EXPECT_EQ(a.extra.other.get(), &free);
    // The talker walks to a spot just in front of the guest, on its side.
    ASSERT_TRUE(dynamic_cast<VirtualTarget *>(a.target.get()));
    EXPECT_NEAR(Dist(a.target.get()->pos(), free.pos()), 0.1f, 1e-4f);
    // Tells the near side from the far one. The guest is about 4.47 from the talker, so a spot 0.1
    // in front of it is about 4.37 away, while one behind it would be farther than the guest.
    EXPECT_LT(Dist(a.target.get()->pos(), talker.pos()), Dist(free.pos(), talker.pos()));
    a.prototype->cancel(a);
  }
  // Ten chats were started and cancelled, so a spot left behind by any cancel would be counted
  // here.
  EXPECT_EQ(virtualTargets.count(), 0);
}

TEST_F(TenantPastimes, TheGuestAnswersAsLongAndATalkThatDriftsApartEnds) {
  struct Case {
    const char *name;
    // The talker stays at z = 4 and the partner starts 1 away. The moves make the distance 1.2,
    // which the talk survives, then 2.7 and 0.1, which end it. The last move is into the second
    // room and is far away as well.
    Vec partnerMovesTo;
    Bool ends;
  } cases[] = {
      {"close enough", Vec(5, 0, 5.2f), false},
      {"too far", Vec(5, 0, 6.7f), true},
      {"too close", Vec(5, 0, 4.1f), true},
      {"another room", Vec(22, 0, 22), true},
  };
  tavern.room(-1, 20, 20, 24, 24);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Guest &talker = Tenant(Vec(5, 0, 4), room_.id);
    talker.skeleton.create(&skeleton_, 1, Matrix(Vec(5, 0, 4)));
    Guest &partner = tavern.guest(Vec(5, 0, 5));
    Bool started = false;
    Action &a = Ko::Test::StartAction(talker, u"tenantChatWithGuests", started);
    ASSERT_TRUE(started);
    ASSERT_TRUE(a.prototype->perform(a));
    Action *answer = partner.ai.topAction();
    ASSERT_TRUE(answer);
    EXPECT_EQ(Text(answer->key), "chatResponse");
    // The answer copies the talker's drawn span, so both sides of the talk run equally long.
    EXPECT_FLOAT_EQ(answer->waitTimer, a.waitTimer);
    EXPECT_EQ(answer->target.get(), &talker);
    EXPECT_FLOAT_EQ(a.timeLimit, 0.05f);
    FixtureTavern::place(partner, c.partnerMovesTo);
    // Called directly in place of waiting for the 0.05 limit; this is the step that looks at where
    // the partner is now.
    a.prototype->onTimeout(a);
    EXPECT_EQ(Bool(answer->finished), c.ends);
    if (c.ends) {
      EXPECT_EQ(a.waitTimer, 0);
    } else {
      // The next talk comes when this clip (one second) has played.
      EXPECT_GT(a.waitTimer, 0);
      // The limit counts from timeLimitStart, not from now, so the time already gone is added to
      // the clip's length: 3 units after the start, the new limit is 4.
      EXPECT_NEAR(a.timeLimit, Flt(gameClock.timeUnits) - a.timeLimitStart + 1, 1e-3f);
    }
    talker.skeleton.create(nullptr, 1, Matrix(Vec()));
    // The next case must find its own partner and not a guest or a spot left from this one.
    Guests.clear();
    virtualTargets.clear();
  }
}

TEST_F(TenantPastimes, ASecondTalkerTakesTheGuestOver) {
  Guest &first = Tenant(Vec(5, 0, 4), room_.id);
  Guest &second = Tenant(Vec(4, 0, 5), room_.id);
  // Neither talker is asked by the other.
  first.secondKind = second.secondKind = 1;
  Guest &partner = tavern.guest(Vec(5, 0, 5));
  Bool started = false;
  Action &a = Ko::Test::StartAction(first, u"tenantChatWithGuests", started);
  ASSERT_TRUE(started);
  ASSERT_EQ(a.extra.other.get(), &partner);
  ASSERT_TRUE(a.prototype->perform(a));
  // Kept across the second talker's perform, which adds another action to the same list, so the
  // checks below rely on the list not moving its entries.
  Action *firstAnswer = partner.ai.topAction();
  Action &b = Ko::Test::StartAction(second, u"tenantChatWithGuests", started);
  ASSERT_TRUE(started);
  ASSERT_TRUE(b.prototype->perform(b));
  EXPECT_TRUE(firstAnswer->finished);
  Action *secondAnswer = partner.ai.topAction();
  ASSERT_NE(secondAnswer, firstAnswer);
  EXPECT_EQ(secondAnswer->target.get(), &second);
  // The first talk notices its partner answers someone else and ends.
  a.prototype->onTimeout(a);
  // Ending the first talk must finish its own answer at most. Finishing whatever the partner has
  // on top would cut off the second talker.
  EXPECT_FALSE(secondAnswer->finished);
}

TEST_F(TenantPastimes, AChatEndsInATenantsNeedsOrAWorkersMoodAndLeavesNoSpot) {
  struct Case {
    const char *name;
    Int rented;  // -2: a worker talks
    Bool delays;
  } cases[] = {{"tenant", 0, false}, {"renter", 1, true}, {"worker", -2, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    tavern.guest(Vec(5, 0, 5));
    Character *talker = nullptr;
    Guest *tenant = nullptr;
    if (c.rented == -2) {
      talker = &tavern.worker(Vec(5, 0, 4));
    } else {
      // A rented value of 0 stands for having no rented room, so that tenant's needs are expected
      // to stay at 10.
      tenant = &Tenant(Vec(5, 0, 4), c.rented == 1 ? room_.id : 0);
      talker = tenant;
    }
    // The same talker goes through all three endings before the needs are read. The bounds
    // therefore also catch delays that pile up: TalkTenant may rise from 10 by 20 to 30, and two
    // such rises would reach at least 50, above the 40 allowed.
    for (Int ending = 0; ending < 3; ++ending) {
      Bool started = false;
      Action &a = Ko::Test::StartAction(*talker, u"tenantChatWithGuests", started);
      ASSERT_TRUE(started);
      ASSERT_EQ(virtualTargets.count(), 1);
      ASSERT_TRUE(a.prototype->perform(a));
      if (ending == 0) a.prototype->finish(a);
      if (ending == 1) a.fail(String(u"test"));
      if (ending == 2) a.prototype->cancel(a);
      EXPECT_EQ(virtualTargets.count(), 0) << "ending " << ending;
      talker->ai.actions.clear();
    }
    if (tenant) {
      const Flt talk = Level(*tenant, u"TalkTenant"), fun = Level(*tenant, u"Fun");
      if (c.delays) {
        EXPECT_GE(talk, 30);
        EXPECT_LE(talk, 40);
        EXPECT_GE(fun, 25);
        EXPECT_LE(fun, 35);
      } else {
        EXPECT_EQ(talk, 10);
        EXPECT_EQ(fun, 10);
      }
    } else {
      EXPECT_TRUE(HasMood(*talker, u"Fun"));
    }
    Guests.clear();
  }
}

TEST_F(TenantPastimes, ATenantWithoutARentedRoomGetsMoodsButNoDelays) {
  Room &zero = *Rooms(0);
  zero.id = 0;
  Furniture(Vec(6, 0, 4), u"dressers");
  // Gives room 0 a dresser of its own, so a tenant whose rented value is 0 is not refused for want
  // of furniture and the test can compare what finish does.
  Furniture(Vec(30, 0, 30), u"dressers").room = 0;
  for (const Int rented : {0, room_.id}) {
    SCOPED_TRACE(rented);
    Guest &g = Tenant(Vec(5, 0, 5), rented);
    Bool started = false;
    Action &a = Ko::Test::StartAction(g, u"tenantDollUp", started);
    ASSERT_TRUE(started);
    ASSERT_TRUE(a.prototype->perform(a));
    a.prototype->finish(a);
    EXPECT_TRUE(HasMood(g, u"DolledUp"));
    if (rented == 0) {
      EXPECT_EQ(Level(g, u"Fun"), 10);
    } else {
      EXPECT_GE(Level(g, u"Fun"), 25);
    }
  }
}

TEST_F(TenantPastimes, AReaderWithABookSkipsTheSearchButPutsItBackAfterwards) {
  Furniture(Vec(4, 0, 8), u"seats", 1);
  Shelf(Vec(8, 0, 8), 2);
  for (const Bool holding : {true, false}) {
    SCOPED_TRACE(holding);
    Guest &g = Tenant(Vec(5, 0, 5), room_.id);
    // Finishing the first pass raised the shared resident to 4.25. Without this reset the second
    // pass would end at 4.5 and fail the last check.
    scenario.residents.find(String(u"lodger"))->stats.stat3 = 4;
    if (holding) {
      Item &book = g.inventory.New();
      book.kind = ITEM_BOOK;
    }
    Bool started = false;
    Action &a = Ko::Test::StartAction(g, u"tenantRead", started);
    ASSERT_TRUE(started);
    // Below the reading lies the put-back, begun at its shelf.
    ASSERT_EQ(g.ai.actions.count(), holding ? 2 : 3);
    EXPECT_EQ(Text(g.ai.actions[0].key), "guestPutBookBack");
    EXPECT_TRUE(g.ai.actions[0].target.valid());
    EXPECT_EQ(&g.ai.actions[1], &a);
    if (!holding) {
      EXPECT_EQ(Text(g.ai.actions[2].key), "guestSearchForBook");
    }
    ASSERT_TRUE(dynamic_cast<SlotSeat *>(a.target.get()));
    // Performs the reading itself even where the search still lies on top of it, so the search is
    // not played through here.
    ASSERT_TRUE(a.prototype->perform(a));
    EXPECT_EQ(Ko::Test::PropMeshes::inHand(g), props_.of(AssetIds::Object::prop_openBook));
    a.prototype->finish(a);
    EXPECT_EQ(Ko::Test::PropMeshes::inHand(g), props_.of(AssetIds::Object::prop_book));
    EXPECT_FLOAT_EQ(scenario.residents.find(String(u"lodger"))->stats.stat3, 4.25f);
  }
}

TEST_F(TenantPastimes, AShelfWithAnEmptyBookPartStopsReadingOneWithoutThePartDoesNot) {
  Furniture(Vec(4, 0, 8), u"seats", 1);
  struct Case {
    const char *name;
    Bool part;
    Int books;
    Bool reads;
  } cases[] = {{"empty part", true, 0, false}, {"no part", false, 0, true}, {"stocked", true, 1, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Shelf(Vec(8, 0, 8), c.books, c.part);
    Guest &g = Tenant(Vec(5, 0, 5), room_.id);
    // The tenant already holds a book, so an empty shelf matters here although nothing has to be
    // fetched from it.
    g.inventory.New().kind = ITEM_BOOK;
    Bool started = false;
    Ko::Test::StartAction(g, u"tenantRead", started);
    EXPECT_EQ(started, c.reads);
    ObjectGroups::clear();
  }
}

TEST_F(TenantPastimes, WritingNeedsADeskWithALinkedSeat) {
  GameObject &desk = Furniture(Vec(8, 0, 4), u"Desks");
  Guest &g = Tenant(Vec(5, 0, 5), room_.id);
  // A linked object of another group does not make the desk usable; the start still fails until a
  // seat is linked below.
  LinkTo(desk, Vec(8, 0, 5), u"tables");
  Bool started = true;
  Ko::Test::StartAction(g, u"tenantWriteSong", started);
  EXPECT_FALSE(started);
  LinkTo(desk, Vec(8, 0, 6), u"Seats");
  Action &a = Ko::Test::StartAction(g, u"tenantWriteSong", started);
  EXPECT_TRUE(started);
  EXPECT_EQ(a.target.get(), &desk);
  ASSERT_TRUE(a.prototype->perform(a));
  a.prototype->finish(a);
  EXPECT_TRUE(HasMood(g, u"Inspired"));
}

TEST_F(TenantPastimes, DollingUpTakesTheDresserPerfumeLeavesItFree) {
  GameObject &dresser = Furniture(Vec(6, 0, 4), u"dressers");
  struct Case {
    const char16_t *key;
    Int users;
    const char16_t *mood;
  } cases[] = {{u"tenantDollUp", 1, u"DolledUp"}, {u"tenantPerfume", 0, u"Perfumed"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(Text(String(c.key)));
    Guest &g = Tenant(Vec(5, 0, 5), room_.id);
    Bool started = false;
    Action &a = Ko::Test::StartAction(g, c.key, started);
    ASSERT_TRUE(started);
    EXPECT_FLOAT_EQ(a.reach, 0.3f);
    ASSERT_TRUE(a.prototype->perform(a));
    EXPECT_EQ(dresser.users.count(), c.users);
    // The same dresser serves both cases, so dolling up has to release it in finish before the
    // perfume case can expect no users.
    EXPECT_EQ(g.usedObject.get(), c.users ? &dresser : nullptr);
    EXPECT_EQ(g.controller.actor.group(), 10);
    a.prototype->finish(a);
    EXPECT_EQ(dresser.users.count(), 0);
    EXPECT_EQ(g.controller.actor.group(), 1);
    Mood *mood = g.findMood(String(c.mood));
    ASSERT_TRUE(mood);
    EXPECT_TRUE(mood->icon);
  }
}

TEST_F(TenantPastimes, TheGameFindsATenantsFurnitureInTheRentedRoom) {
  Guest &g = Tenant(Vec(5, 0, 5), room_.id);
  // Begins as true so that the check below proves StartAction wrote the refusal.
  Bool started = true;
  Ko::Test::StartAction(g, u"tenantDollUp", started);
  EXPECT_FALSE(started);
  tavern.object(Vec(20, 0, 20), {u"dressers"});  // outside the room
  Ko::Test::StartAction(g, u"tenantDollUp", started);
  EXPECT_FALSE(started);
  GameObject &dresser = tavern.object(Vec(6, 0, 4), {u"dressers"});
  Action &a = Ko::Test::StartAction(g, u"tenantDollUp", started);
  EXPECT_TRUE(started);
  EXPECT_EQ(a.target.get(), &dresser);
}

TEST_F(TenantPastimes, PractiseHoldsPoseSixThenTen) {
  // This furniture is what lets the practice start; in the bare room of the failure test the same
  // pastime is refused.
  Furniture(Vec(4, 0, 4), u"beds", 2);
  Guest &g = Tenant(Vec(5, 0, 5), room_.id);
  Bool started = false;
  Action &a = Ko::Test::StartAction(g, u"tenantBardPractice", started);
  ASSERT_TRUE(started);
  ASSERT_TRUE(a.prototype->perform(a));
  EXPECT_EQ(g.bodyDrawMask, 6);
  a.prototype->finish(a);
  EXPECT_EQ(g.bodyDrawMask, 10);
  EXPECT_TRUE(HasMood(g, u"WarmedUp"));
}

TEST_F(TenantPastimes, AFailedPractiseChatOrRestLogsNothingAndStillLeavesTheList) {
  for (const char16_t *key : {u"tenantBardPractice", u"tenantChatWithGuests", u"tenantRest"}) {
    SCOPED_TRACE(Text(String(key)));
    Guest &g = Tenant(Vec(5, 0, 5), room_.id);
    // Moves the actor off group 1 first, so the check after the refused start shows that failing
    // put it back.
    g.controller.actor.group(10);
    Bool started = true;
    Action &a = Ko::Test::StartAction(g, key, started);
    EXPECT_FALSE(started);
    // The refused action is not marked finished at once. It leaves the list when the guest is run,
    // which must go idle before the limit of 20.
    EXPECT_FALSE(a.finished);
    EXPECT_EQ(g.controller.actor.group(), 1);
    EXPECT_LT(tavern.runUntilIdle(g, 20), 20);
    EXPECT_EQ(g.ai.actions.count(), 0);
    EXPECT_FALSE(Logged(g, "Action failed:"));
    // A tenant left standing from the previous pass would be a fit partner, and the chat would
    // then start instead of failing.
    Guests.clear();
  }
  // The perfume's fail is the plain one.
  Guest &g = Tenant(Vec(5, 0, 5), room_.id);
  Bool started = true;
  Ko::Test::StartAction(g, u"tenantPerfume", started);
  EXPECT_FALSE(started);
  EXPECT_TRUE(Logged(g, "Action failed:"));
}
}  // namespace
