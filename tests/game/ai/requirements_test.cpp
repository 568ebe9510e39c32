// A tenant's needs, satisfaction and complaints, the room conditions and the stored "Tenant".
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "game/ai/record_io.h"
#include "game/ai/requirements.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/script/script_runner.h"
#include "game/tavern/room.h"
#include "tests/game/characters/guest_fixture.h"

namespace GuestTest {
namespace {
using AIRecord::Put;

template <typename List> std::vector<std::string> Keys(const List &needs) {
  std::vector<std::string> keys;
  for (Int i = 0; i < needs.count(); ++i) keys.push_back(Text(needs[i].key));
  return keys;
}

class Tenants : public GuestFixture {
 protected:
  void SetUp() override {
    GuestFixture::SetUp();
    buildNeedCatalogue();
    notificationLog.clear();
  }
  void TearDown() override {
    notificationLog.clear();
    GuestFixture::TearDown();
  }
  static Memx<Need> Own(std::initializer_list<const Char *> keys) {
    Memx<Need> own;
    for (const Char *k : keys) own.New() = Need(String(k), nullptr);
    return own;
  }
};

TEST_F(Tenants, TheTenantNeedsAndTheirSatisfaction) {
  Memx<Need> own = Own({u"Eat", u"Sleep"});
  Requirements r;
  EXPECT_FLOAT_EQ(r.satisfaction(), 0);  // no tenant needs yet: no division by zero
  r.setup(own, true);
  EXPECT_EQ(Keys(r.needs), (std::vector<std::string>{"Performance", "SleepTenant", "Eat", "Drink", "Fun", "Toilet", "TalkTenant"}));
  EXPECT_EQ(Keys(own), (std::vector<std::string>{"Eat"}));
  for (const Need &n : r.needs) {
    EXPECT_GE(n.weight, 10);
    EXPECT_LE(n.weight, 30);
  }
  EXPECT_GE(r.satisfaction(), -12.5f);
  EXPECT_LE(r.satisfaction(), 12.5f);
  r.setup(own, false);  // once only
  EXPECT_EQ(r.needs.count(), 7);

  Memx<Need> none;
  Requirements plain;
  plain.setup(none, false);
  EXPECT_EQ(Keys(plain.needs), (std::vector<std::string>{"Eat", "Drink", "SleepTenant", "Fun", "Toilet", "TalkTenant"}));
  for (Need &n : plain.needs) n.weight = 0;
  EXPECT_FLOAT_EQ(plain.satisfaction(), -25);
  ASSERT_NE(plain.find(u"eat"), nullptr);
  EXPECT_EQ(plain.find(u"Sleep"), nullptr);
}

TEST_F(Tenants, LevelsSinkAndSteerTheOwnNeeds) {
  Memx<Need> own = Own({u"Eat", u"Sleep"});
  Requirements r;
  Memx<Need> empty;
  r.buildForResident(empty, false);
  for (Need &n : r.needs) n.weight = 30;
  r.find(u"Eat")->weight = 15;
  r.find(u"Drink")->weight = 14;
  Clock(100.0, 0.0f);
  r.update(own, false, false);
  // Eat at 15 disables the own Eat; Drink at 14 is added; the own Sleep is gone.
  EXPECT_EQ(own[0].disabled, 1);
  EXPECT_EQ(Keys(own), (std::vector<std::string>{"Eat", "Drink"}));
  EXPECT_FLOAT_EQ(own[0].factor3, 1 - 0.025f * 15);
  EXPECT_EQ(Keys(r.needs).front(), "Drink");  // sorted by level

  // Below 15 the own need is enabled again, once the next check is due.
  r.find(u"Eat")->weight = 14;
  r.update(own, false, false);
  EXPECT_EQ(own[0].disabled, 1);  // not yet due
  Clock(110.0, 1.0f);
  r.update(own, true, false);  // hidden: nothing
  EXPECT_FLOAT_EQ(r.find(u"Eat")->weight, 14);
  r.update(own, false, false);
  EXPECT_EQ(own[0].disabled, 0);
  EXPECT_NEAR(r.find(u"Eat")->weight, 14 - 0.6f, 1e-4);

  // A guest with no own need the catalogue knows gets the first tenant need walked, however
  // high its level; from then on the levels stand for the rest.
  Memx<Need> bare;
  for (Need &n : r.needs) n.weight = 30;
  Clock(120.0, 0.0f);
  r.update(bare, false, false);
  ASSERT_EQ(bare.count(), 1);
  EXPECT_EQ(bare[0].disabled, 0);
}

TEST_F(Tenants, AGuestsOwnRequirementsAreBuiltLookedUpSunkReviewedAndReset) {
  Resident &bard = Person("bard");
  bard.special = u"bard";
  Guest &g = Visitor(&bard);
  g.needs.New() = Need(String(u"Sleep"), nullptr);
  g.setupRequirements();
  EXPECT_EQ(Keys(g.requirements.needs),
            (std::vector<std::string>{"Performance", "SleepTenant", "Eat", "Drink", "Fun", "Toilet", "TalkTenant"}));
  EXPECT_EQ(g.needs.count(), 0);  // the own "Sleep" became the tenant's
  Need *eatNeed = g.requirements.find(u"eat");
  ASSERT_NE(eatNeed, nullptr);
  Flt *eat = &eatNeed->weight;
  EXPECT_EQ(eatNeed, g.requirements.find(u"Eat"));
  EXPECT_EQ(g.requirements.find(u"Sleep"), nullptr);

  // A tenant's frame sinks the levels.
  *eat = 20;
  Clock(100.0, 1.0f);
  g.requirements.update(g.needs, g.hidden, false);
  EXPECT_NEAR(g.requirements.find(u"Eat")->weight, 20 - 0.6f, 1e-4);  // sorted by level since

  // The review comes once in 10 time units.
  EXPECT_TRUE(g.requirements.tenantCheckDue());
  EXPECT_FALSE(g.requirements.tenantCheckDue());
  gameClock.timeUnits += 10;
  EXPECT_TRUE(g.requirements.tenantCheckDue());

  // With every level at 0 the tenant is warned first, then (while the warning cools down) gives
  // the room up; the player hears of both, and the tenant needs stay for a later stay.
  for (Int i = 0; i < g.requirements.needs.count(); ++i) g.requirements.needs[i].weight = 0;
  EXPECT_FLOAT_EQ(g.requirements.satisfaction(), -25);
  Rooms.getOrCreate(4)->id = 4;
  g.rentedRoom = 4;
  g.checkTenancyEnd();
  ASSERT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(g.rentedRoom, 4);
  for (Int i = 0; i < 400 && g.rentedRoom >= 0; ++i) g.checkTenancyEnd();
  EXPECT_EQ(g.rentedRoom, -1);
  ASSERT_EQ(notificationLog.entries.count(), 2);
  EXPECT_EQ(notificationLog.entries[0].kind, 32);
  EXPECT_EQ(notificationLog.entries[1].kind, 32);
  EXPECT_TRUE(notificationLog.entries[0].text == langTexts.getWithName(g.name(), String(u"opinion.tenantUnhappy")));
  EXPECT_TRUE(notificationLog.entries[1].text == langTexts.getWithName(g.name(), String(u"basic.tenantLeft")));
  EXPECT_EQ(g.requirements.needs.count(), 7);
}

TEST_F(Tenants, ASecondComplaintWithinTwelveHoursIsRefused) {
  Script &bad = *scenario.scripts.getOrCreate(String(u"basic.tennantBad"));
  bad.key = u"basic.tennantBad";
  bad.source = "tenantComplaints = (tenantComplaints or 0) + 1";
  Guest &g = Visitor(&Person("anna"));
  Requirements r;
  Clock(100.0, 0.0f);
  EXPECT_TRUE(r.complain(g));
  ASSERT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(notificationLog.entries[0].kind, 32);
  EXPECT_EQ(scriptRunner.getGlobalInt("tenantComplaints"), 1);
  Clock(112.0, 0.0f);
  EXPECT_FALSE(r.complain(g));
  Clock(112.5, 0.0f);
  EXPECT_TRUE(r.complain(g));
  EXPECT_EQ(scriptRunner.getGlobalInt("tenantComplaints"), 2);
  EXPECT_EQ(notificationLog.entries.count(), 2);
}

TEST_F(Tenants, RoomConditionsByKind) {
  Room room;
  struct Case {
    Int kind;
    const Char *name;
    Flt value, dirt;
    Bool met;
  } cases[] = {{4, u"", 0, 0, true},         {4, u"1 < 2", 0, 0, true},    {4, u"os.exit()", 0, 0, false},
               {4, u"then then", 0, 0, false}, {5, u"", 100, 0, true},     {5, u"", 100, 1, false},
               {5, u"", 60, 40, true},         {9, u"", 0, 0, false},
               // An empty room is of quality 0 and of no style.
               {2, u"", 0, 0, true},           {2, u"", 1, 0, false},        {3, u"Plain", 0, 0, true},
               {3, u"folk", 0, 0, false}};
  for (const Case &c : cases) {
    Requirement q;
    q.kind = c.kind;
    q.name = c.name;
    q.value = c.value;
    room.dirt = c.dirt;
    EXPECT_EQ(q.isMetBy(room), c.met) << c.kind << " " << Text(q.name);
  }
}

TEST_F(Tenants, TheRecordRoundTripsAndADamagedNeedListEmptiesIt) {
  Requirements r;
  Memx<Need> own;
  r.setup(own, false);
  r.tenantValue2 = 3;
  r.lastTenantCheck = 7;
  File f;
  f.writeMem();
  ASSERT_TRUE(r.save(f));
  const std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  File in(bytes.data(), Int(bytes.size()));
  Requirements back;
  ASSERT_TRUE(back.load(in));
  EXPECT_EQ(back.needs.count(), 6);
  EXPECT_EQ(back.isSetUp, 1);
  File again;
  again.writeMem();
  ASSERT_TRUE(back.save(again));
  EXPECT_EQ(Ko::Test::RewoundBytes(again), bytes);

  File huge;
  huge.writeMem();
  Put(huge, Int(2));
  Put(huge, Flt(1));
  Put(huge, Flt(2));
  Put(huge, Flt(3));
  Put(huge, Byte(1));
  huge.putUInt(1u << 30);
  huge.putStr(u"Tenant");
  huge.pos(0);
  Requirements damaged;
  damaged.needs.New();
  EXPECT_FALSE(damaged.load(huge));
  EXPECT_EQ(damaged.needs.count(), 0);
  EXPECT_FLOAT_EQ(damaged.tenantValue3, 3);
}
}  // namespace
}  // namespace GuestTest
