// A guest bound to its resident: what a stale binding answers, barks, the frame of a hidden guest
// and of a tenant, references after the visit, binding and re-linking.
#include "engine/core/timer.h"
#include "game/characters/portal.h"
#include "game/base/sound_bank.h"
#include "tests/game/characters/body_fixture.h"
#include "tests/game/characters/guest_fixture.h"

namespace GuestTest {
namespace {

// The resident's one bark in the sound bank, its cooldown held above 0: a request sets it to -1
// (no sound starts while it runs), which is how a bark shows.
SoundBankEntry &BarkOf(Resident &r) {
  SoundBankEntry &e = *soundBank.getOrCreate(String(u"guestTestBark"));
  e.name = u"guestTestBark";
  e.cooldown = 99;
  r.barks.clear();
  r.barks.add(String(u"guestTestBark"));
  return e;
}
bool Barked(SoundBankEntry &e) {
  const bool requested = e.cooldown < 0;
  e.cooldown = 99;
  return requested;
}

TEST_F(GuestFixture, AResidentWhoseKeyChangedSinceBindingIsNoLongerTheGuests) {
  Group("nobles");
  Resident &r = Person("anna", "nobles");
  r.nation = u"north";
  r.special = u"bard";
  Guest &g = Visitor(&r);
  SoundBankEntry &bark = BarkOf(r);
  g.barkTimer = Flt(Time.appTime()) - 10;

  EXPECT_EQ(Text(g.nation()), "north");
  EXPECT_EQ(Text(g.specialKey()), "bard");
  EXPECT_NE(g.socialGroup(), nullptr);
  g.bark();
  EXPECT_TRUE(Barked(bark));

  r.key = u"someoneElse";
  g.barkTimer = Flt(Time.appTime()) - 10;
  EXPECT_EQ(g.validResident(), nullptr);
  EXPECT_TRUE(g.nation() == String());
  EXPECT_TRUE(g.specialKey() == String());
  EXPECT_EQ(g.socialGroup(), nullptr);
  g.bark();
  EXPECT_FALSE(Barked(bark));
  soundBank.removeKey(String(u"guestTestBark"));
}

TEST_F(GuestFixture, AKeyRewrittenInPlaceIsJudgedByItsTextNotItsLength) {
  const struct {
    const char16_t *key;
    bool stillValid;
  } cases[] = {
      {u"anna", true},   {u"ANNA", true},  {u"anne", false},
      {u"annab", false}, {u"ann", false},  {u"", false},
  };
  Resident &r = Person("anna");
  Guest &g = Visitor(&r);
  for (const auto &c : cases) {
    // Written over the same buffer, as a record reused for another person would be.
    r.key = u"anna";
    ASSERT_EQ(g.validResident(), &r);
    r.key = c.key;
    EXPECT_EQ(g.validResident(), c.stillValid ? &r : nullptr) << Text(String(c.key));
  }
}

TEST_F(GuestFixture, TwoBarksWithinFiveSecondsRunOne) {
  Resident &r = Person("anna");
  Guest &g = Visitor(&r);
  SoundBankEntry &bark = BarkOf(r);
  g.barkTimer = Flt(Time.appTime()) - 6;
  g.bark();
  EXPECT_TRUE(Barked(bark));
  g.bark();
  EXPECT_FALSE(Barked(bark));
  // Just past five seconds the next one runs.
  g.barkTimer = Flt(Time.appTime()) - 5.01f;
  g.bark();
  EXPECT_TRUE(Barked(bark));
  soundBank.removeKey(String(u"guestTestBark"));
}

TEST_F(GuestFixture, ANullResidentIsLoggedWhereAStepMustReachIt) {
  Guest &g = Visitor(nullptr);
  EXPECT_EQ(g.checkedResident(), nullptr);
  EXPECT_EQ(log_.count("WARRINING: NULL POINTER ERROR"), 1);
  // A stale one is skipped without the line.
  Resident &r = Person("anna");
  Guest &h = Visitor(&r);
  r.key = u"renamed";
  EXPECT_EQ(h.checkedResident(), nullptr);
  EXPECT_EQ(log_.count("WARRINING: NULL POINTER ERROR"), 1);
}

TEST_F(GuestFixture, AfterTheVisitAnEarlierReferenceNoLongerResolves) {
  Resident &r = Person("anna");
  Guest &g = Visitor(&r);
  TulRef<Guest> before(&g);
  ObjRef<Character> asCharacter(&g);
  ASSERT_TRUE(before.valid());
  g.endVisit();
  EXPECT_FALSE(before.valid());
  EXPECT_FALSE(asCharacter.valid());
  EXPECT_TRUE(g.id().valid());
  EXPECT_EQ(findGuestById(before.storedId()), nullptr);
  EXPECT_EQ(findGuestById(g.id()), &g);
}

TEST_F(GuestFixture, BindingCopiesThePersonAndLeavesAnIconAlreadySet) {
  Resident &r = Person("anna");
  r.desc = u"tall";
  r.isMale = 0;
  r.special = u"lady";
  for (const char *key : {"a", "b", "c"}) r.traits.getOrCreate(String(key))->key = key;
  r.requirements.New().name = u"dressers";
  Guest &g = Visitor(&r);
  EXPECT_EQ(Text(g.name()), "anna Name");
  EXPECT_EQ(Text(g.description), "tall");
  EXPECT_EQ(g.male, 0);
  EXPECT_EQ(Text(g.kind), "lady");
  ASSERT_EQ(g.tenantEntries.count(), 1);
  EXPECT_EQ(Text(g.tenantEntries[0].name), "dressers");
  // The resident's traits, last first.
  ASSERT_EQ(g.traits.count(), 3);
  EXPECT_EQ(Text(g.traits[0].key), "c");
  EXPECT_EQ(Text(g.traits[2].key), "a");

  Guest &unbound = Visitor(nullptr);
  unbound.name_ = u"kept";
  unbound.bindResident(nullptr);
  EXPECT_EQ(Text(unbound.name()), "kept");
  EXPECT_EQ(unbound.resident, nullptr);
}

TEST_F(GuestFixture, ReLinkingFindsTheOrderAndTheEntranceByIdAndDressesALady) {
  Resident &r = Person("anna");
  r.special = u"lady";
  Guest &g = Visitor(&r);
  Order &o = orderList.New();
  o.id.makeNew();
  g.order.ptr = nullptr;
  g.order.id = o.id;
  Portals.New().setId(UID().makeNew());
  Portal &portal = Portals.New();
  portal.setId(UID().makeNew());
  g.entrance.setId(portal.id());
  g.linkAfterLoad();
  EXPECT_EQ(g.order.get(), &o);
  EXPECT_EQ(g.entrance.get(), &portal);
  // Without a linked hostess character the lady is drawn in her own dress.
  EXPECT_EQ(g.bodyDrawMask, 2);
}

// Guests with bodies, for their frame ----------------------------------------------------------------

class GuestFrames : public ChrTest::BodyTest, public GuestTools {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    Reset();
    buildActionRegistry();
    InstallStandIns();
  }
  void TearDown() override {
    Reset();
    BodyTest::TearDown();
  }
};

// An AI event that notes when the AI ran, with the level of its guest's first tenant need then.
class NoteAI : public AIEventsBase {
 public:
  NoteAI() : AIEventsBase(u"note") {}
  void run(AI &ai) const override {
    Guest *g = asGuest(ai.owner);
    const bool level = g && g->requirements.needs.count();
    world.calls.push_back(level ? "ai " + std::to_string(int(g->requirements.needs[0].weight)) : "ai");
  }
};
// One tenant need at 20, sinking 4 a game hour.
void OneTenantNeed(Guest &g) {
  g.requirements.needs.clear();
  Need &n = g.requirements.needs.New();
  n.key = u"Fun";
  n.weight = 20;
  n.factor1 = 4;
}
const NoteAI noteAI;

TEST_F(GuestFrames, ATenantsRequirementsRunBeforeItsAIAndANonTenantsNever) {
  Guest &tenant = make<Guest>();
  Guest &visitor = make<Guest>();
  tenant.rentedRoom = 0;
  tenant.ai.addEvent(noteAI);
  visitor.ai.addEvent(noteAI);
  OneTenantNeed(tenant);
  OneTenantNeed(visitor);
  gameClock.frameHours = 0.25f;

  // The tenant's level has sunk by the time its AI runs; the visitor's never does.
  EXPECT_TRUE(tenant.update());
  EXPECT_EQ(world.calls, std::vector<std::string>{"ai 19"});
  world.calls.clear();
  EXPECT_TRUE(visitor.update());
  EXPECT_EQ(world.calls, std::vector<std::string>{"ai 20"});
}

TEST_F(GuestFrames, AHiddenGuestNeitherUpdatesNorShowsItsIcon) {
  Resident &r = Person("anna");
  r.watched = 1;
  Guest &g = make<Guest>();
  g.bindResident(&r);
  g.rentedRoom = 0;
  g.ai.addEvent(noteAI);
  g.timeLeft = 5;
  EXPECT_TRUE(AssetIds::Image::guest_watched == g.overlayIcon());

  g.hidden = 1;
  g.pos(Vec(0, -20, 0));
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(g.update());
  EXPECT_TRUE(world.calls.empty());
  EXPECT_EQ(g.timeLeft, 5);
  // Nothing held it inside the grounds either.
  EXPECT_LT(g.pos().y, -10);
  EXPECT_FALSE(g.overlayIcon().valid());
}

TEST_F(GuestFrames, AnOpenRentRequestShowsItsIconOnlyWhileTheGuestRentsNothing) {
  Resident &r = Person("anna");
  r.tenant = 1;
  r.watched = 1;
  Guest &g = make<Guest>();
  g.bindResident(&r);
  EXPECT_TRUE(AssetIds::Image::guest_rentRequest == g.overlayIcon());
  g.rentedRoom = 3;
  EXPECT_TRUE(AssetIds::Image::guest_watched == g.overlayIcon());
  r.watched = 0;
  EXPECT_FALSE(g.overlayIcon().valid());
}

TEST_F(GuestFrames, CreationStartsTheVisitWonderingWithItsTimeEvent) {
  Guest &g = make<Guest>();
  EXPECT_EQ(Text(g.defaultState), "wonderGuest");
  EXPECT_EQ(Text(g.ai.state.currentKeyText()), "wonderGuest");
  EXPECT_EQ(g.ai.owner, &g);
  EXPECT_EQ(g.requirements.isSetUp, 1);
  // The guest-time event takes each frame's game hours off the time left.
  g.timeLeft = 3;
  gameClock.frameHours = 0.25f;
  g.ai.update();
  EXPECT_FLOAT_EQ(g.timeLeft, 2.75f);
}
}  // namespace
}  // namespace GuestTest
