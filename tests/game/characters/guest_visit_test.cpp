// A visit's bookkeeping: the new visit, the arrival counted once, the tenancy review and what the
// resident keeps of the visit at its end.
#include "game/objects/display_lookups.h"
#include "game/base/lang_texts.h"
#include "game/world/location.h"
#include "tests/game/characters/guest_fixture.h"

namespace GuestTest {
namespace {

class Visit : public GuestFixture {
 protected:
  int NotesOf(Int kind) const {
    int n = 0;
    for (const Note &note : Notes())
      if (note.kind == kind) ++n;
    return n;
  }
  // One visit of the resident that ends with the mood.
  Guest &VisitWith(Resident &r, Flt mood) {
    Guests.clear();
    Guest &g = Visitor(&r);
    g.arrive();
    g.mood = mood;
    g.endVisit();
    return g;
  }
};

TEST_F(Visit, ArrivingTwiceCountsTheVisitOnce) {
  SocialGroup &sailors = Group("sailors");
  sailors.title = u"Sailors";
  Resident &r = Person("anna", "sailors");
  r.special = u"bard";
  Guest &g = Visitor(&r);
  g.arrive();
  g.arrive();
  EXPECT_EQ(r.visiting, 1);
  EXPECT_EQ(r.visits, 1);
  EXPECT_EQ(sailors.visits, 1);
  EXPECT_EQ(statistics.guestVisits.today(), 1);
  EXPECT_EQ(statistics.visitsByGroup.find(String(u"sailors"))->today(), 1);
  // The bard's visit and the first of its group are noted once each.
  EXPECT_EQ(NotesOf(12), 1);
  EXPECT_EQ(NotesOf(11), 1);
  EXPECT_EQ(world.voices.heard(), (std::vector<std::pair<std::string, Int>>{{"VedadeL16", -1}}));
  // The pool: the 25 common keys, then the group's ten.
  ASSERT_EQ(g.chat.randomPool.count(), 35);
  EXPECT_EQ(Text(g.chat.randomPool[25]), "sailors0");
  EXPECT_EQ(Text(g.chat.randomPool[34]), "sailors9");
  // A second guest of the group is no new type.
  Guest &h = Visitor(&Person("bert", "sailors"));
  h.arrive();
  EXPECT_EQ(NotesOf(11), 1);
  EXPECT_EQ(sailors.visits, 2);
}

TEST_F(Visit, AGuestWithoutGroupChatsFromExactlyTheCommonPool) {
  Guest &g = Visitor(&Person("anna"));
  g.chat.randomPool.New() = u"old";
  g.arrive();
  ASSERT_EQ(g.chat.randomPool.count(), 26);
  EXPECT_EQ(Text(g.chat.randomPool[1]), "mf0");
  EXPECT_EQ(Text(g.chat.randomPool[25]), "mf24");
  // A stale resident does not arrive at all.
  Resident &r = Person("bert");
  Guest &h = Visitor(&r);
  r.key = u"renamed";
  h.arrive();
  EXPECT_EQ(r.visits, 0);
  EXPECT_EQ(h.chat.randomPool.count(), 0);
}

TEST_F(Visit, TheMoodSetsWhenTheResidentMayComeBack) {
  struct Case {
    Flt mood;
    Int loyalty;  // before
    Flt hours;    // after now
  };
  const Case cases[] = {{30, 0, 73}, {-30, 0, 23}, {0, 0, 48}, {7.9f, 0, 55},
                        // Falling below -2 adds three days.
                        {-30, -2, 23 + 72}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mood);
    Resident &r = Person("anna");
    r.loyalty = c.loyalty;
    VisitWith(r, c.mood);
    EXPECT_FLOAT_EQ(r.lastVisitEnd, 100);
    EXPECT_FLOAT_EQ(r.returnUntil, 100 + c.hours);
  }
}

TEST_F(Visit, FourSatisfiedVisitsMakeAPatronNotedOnce) {
  langTexts.set(String(u"notes.newPatron"), String(u"#name1 comes back"), false);
  Resident &r = Person("anna");
  for (int visit = 1; visit <= 5; ++visit) {
    VisitWith(r, 20);
    EXPECT_EQ(r.loyalty, visit);
    EXPECT_EQ(r.patron, visit >= 4 ? 1 : 0) << visit;
  }
  EXPECT_EQ(NotesOf(28), 1);
  EXPECT_EQ(Notes()[0].text, "anna Name comes back");
  EXPECT_EQ(statistics.guestsHappy.today(), 5);
  // One unsatisfied visit takes all the loyalty; then each takes one more, and the patron goes.
  VisitWith(r, 10);
  EXPECT_EQ(r.loyalty, 0);
  EXPECT_EQ(r.patron, 1);
  for (int visit = 0; visit < 3; ++visit) VisitWith(r, -1);
  EXPECT_EQ(r.loyalty, -3);
  EXPECT_EQ(r.patron, 0);
  EXPECT_EQ(NotesOf(29), 1);
}

TEST_F(Visit, AVeryHappyGuestGivesMoreLoyaltyAndInfluenceAtHome) {
  Location &home = scenario.localMap.locations.New();
  home.key = u"harbour";
  Resident &r = Person("anna");
  r.homePlace = u"harbour";
  const Flt before = home.influence;
  Guest &g = Visitor(&r);
  g.fromAdvert = 1;
  g.mood = 25;
  g.endVisit();
  EXPECT_EQ(r.loyalty, 2);
  EXPECT_FLOAT_EQ(home.influence, before + 3);
  // Below a fame of 0.1 the visit adds what it would at 0.1.
  tavernState.fame = 0;
  VisitWith(r, 15);
  EXPECT_NEAR(tavernState.fame, 1.1f / 10, 1e-5f);
}

TEST_F(Visit, OnlyAClearMoodPublishesAnOpinion) {
  struct Case {
    Flt first, second;
    const char *opinion;  // the one with all the weight, or none
  };
  const Case cases[] = {{5, 0, nullptr}, {12, -1, "good"}, {-4, 1, "bad"}, {0, 0, nullptr}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.first);
    opinionMessages.clear();
    Guests.clear();
    Guest &g = Visitor(&Person("anna"));
    g.addImpression(String(c.first > 0 ? u"good" : u"bad"), c.first, c.first < 0);
    g.addImpression(String(u"other"), c.second, c.second < 0);
    const String o = g.opinionText();
    if (!c.opinion) {
      EXPECT_TRUE(o == String());
      EXPECT_TRUE(Opinions().empty());
    } else {
      EXPECT_EQ(Text(o), c.opinion);
      EXPECT_EQ(Opinions(), std::vector<std::string>{std::string("opinion.") + c.opinion});
    }
  }
}

TEST_F(Visit, TheDaysSummaryKeepsItsOwnCopiesOfTheGuest) {
  Resident &r = Person("anna");
  {
    Guest &g = Visitor(&r);
    g.arrive();
    g.addImpression(String(u"cosy"), 15, false);
    g.endVisit();
    Guests.clear();
  }
  ASSERT_EQ(newDayReport.today.count(), 1);
  const GuestSummary &s = newDayReport.today[0];
  EXPECT_EQ(Text(s.text), "anna Name");
  EXPECT_EQ(Text(s.key), "anna");
  EXPECT_EQ(Text(s.text2), "cosy");
  EXPECT_EQ(s.moodImage.get(), moodIcon(15).get());
  EXPECT_EQ(s.groupIcon.get(), nullptr);  // no group of that key
  EXPECT_EQ(r.visiting, 0);
  // A guest that never arrived leaves no line.
  Guest &h = Visitor(&Person("bert"));
  h.endVisit();
  EXPECT_EQ(newDayReport.today.count(), 1);
}

TEST_F(Visit, ANullResidentEndsTheVisitWithoutReadingIt) {
  Guest &g = Visitor(nullptr);
  g.mood = 30;
  const UID before = g.id();
  g.beginVisit(false);
  g.endVisit();
  EXPECT_FALSE(g.id() == before);
  EXPECT_GE(log_.count("WARRINING: NULL POINTER ERROR"), 2);
  EXPECT_EQ(newDayReport.today.count(), 0);
  EXPECT_EQ(statistics.guestsHappy.today(), 0);
}

TEST_F(Visit, ANewVisitStartsFromTheResident) {
  SocialGroup &folk = Group("folk");
  folk.budgetMin = folk.budgetMax = 3;
  Resident &r = Person("anna", "folk");
  r.special = u"bard";
  r.variables.getOrCreate(String(u"met"))->set(Int(3));
  Guest &g = Visitor(&r);
  g.mood = 9;
  for (int i = 0; i < 50; ++i) {
    g.gold = 0;
    g.beginVisit(true);
    EXPECT_EQ(g.gold, 3);  // the group's budget
    EXPECT_GE(g.timeLeft, 4);
    EXPECT_LE(g.timeLeft, 12);
  }
  EXPECT_EQ(g.mood, 0);
  EXPECT_EQ(g.secondKind, 1);
  EXPECT_EQ(g.bodyDrawMask, 10);
  EXPECT_EQ(g.variables.find(String(u"met"))->asInt(), 3);
  // A second-kind visit draws no needs.
  EXPECT_EQ(g.needs.count(), 0);
  // The visit's end gives the variables back.
  g.variables.getOrCreate(String(u"met"))->set(Int(4));
  g.endVisit();
  EXPECT_EQ(r.variables.find(String(u"met"))->asInt(), 4);
}

TEST_F(Visit, OnlyATenantScoringBelowMinusTwelveAndAHalfGivesUpItsRoom) {
  Room &room = *Rooms.getOrCreate(4);
  room.id = 4;
  struct Case {
    Flt score;
    bool warns;
    double share;  // of the checks that end the tenancy
  };
  const Case cases[] = {{-10, false, 0}, {-12.5f, false, 0}, {-20, false, 0.15}, {-20, true, 0}, {-25, false, 0.25}};
  // One tenant need at the level that scores so (0..40 onto -25..25); a warning posted this hour
  // cools down, so the next is refused, or none was ever posted and one goes out.
  auto tenant = [](Guest &g, Flt score, bool warns) {
    g.requirements.needs.New().weight = (score + 25) * 0.8f;
    g.requirements.lastComplaint = warns ? 0.0f : Flt(gameClock.totalHours);
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.score);
    int left = 0;
    const int checks = 4000;
    for (int i = 0; i < checks; ++i) {
      Guests.clear();
      Guest &g = Visitor(&Person("anna"));
      g.rentedRoom = 4;
      tenant(g, c.score, c.warns);
      g.setDefaultState(String(u"rent"));
      g.checkTenancyEnd();
      if (g.rentedRoom < 0) {
        ++left;
        EXPECT_EQ(Text(g.defaultState), "wonderGuest");
      }
    }
    EXPECT_NEAR(left / double(checks), c.share, 0.02);
  }
  // A locked tenancy never ends by itself.
  Guest &g = Visitor(&Person("bert"));
  g.rentedRoom = 4;
  g.tenancyLocked = 1;
  tenant(g, -25, false);
  for (int i = 0; i < 200; ++i) g.checkTenancyEnd();
  EXPECT_EQ(g.rentedRoom, 4);
}
TEST_F(Visit, AGuestLeavingFailsItsOpenOrdersSoTheListDropsThem) {
  Clock(30, 0.01f);
  Guest &g = Visitor(&Person("anna"));
  Guest &other = Visitor(&Person("bert"));
  auto orderOf = [](Guest &who, Int status, Byte closed) -> Order & {
    Order &o = orderList.New();
    o.guest.set(&who);
    o.status = status;
    o.closed = closed;
    o.endTime = closed ? 10 : 0;
    return o;
  };
  Order &cooking = orderOf(g, 2, 0), &ready = orderOf(g, 3, 0), &failed = orderOf(g, 5, 0);
  Order &eaten = orderOf(g, 4, 1), &theirs = orderOf(other, 2, 0);
  g.order.set(&ready);
  g.endVisit();
  for (Order *o : {&cooking, &ready, &failed}) {
    EXPECT_EQ(o->status, 5);
    EXPECT_EQ(o->closed, 1);
    EXPECT_FLOAT_EQ(o->endTime, 30);
  }
  EXPECT_EQ(eaten.status, 4);
  EXPECT_FLOAT_EQ(eaten.endTime, 10);
  EXPECT_EQ(theirs.status, 2);
  EXPECT_EQ(theirs.closed, 0);
  // Two days on, only the other guest's order is still listed.
  dropOldOrders(30 + 49);
  ASSERT_EQ(orderList.count(), 1);
  EXPECT_EQ(&orderList[0], &theirs);
}
}  // namespace
}  // namespace GuestTest
