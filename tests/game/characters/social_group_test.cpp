// Social groups: the built-in catalogue, arrival weights and favor shares, and the stored group
// with its likes in the current and the older versions.
#include <gtest/gtest.h>

#include <vector>

#include "content/asset_ids.h"
#include "support/file_bytes.h"
#include "game/ai/record_io.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/world/location.h"

using namespace Ko;
using AIRecord::Put;

namespace {
// Checks the built-in social groups, from the catalogue through arrival weights and favor shares
// to saving and loading. SetUp builds the catalogue anew for each of the fixture's tests, because
// they unlock groups and change favor in the global scenario. Separate record tests write older
// layouts by hand and load them without the catalogue, and a second fixture adds residents to
// check group membership against the clock.
class SocialGroups : public ::testing::Test {
 protected:
  void SetUp() override { createSocialGroups(); }
  void TearDown() override { scenario.socialGroups.clear(); }
  // The key has to be in the catalogue, since the result of the lookup is used without a check.
  SocialGroup &group(const Char *key) { return *scenario.socialGroups.find(String(key)); }
};

TEST_F(SocialGroups, OnlyTheDistressedArriveByChanceAtTheStart) {
  ASSERT_EQ(scenario.socialGroups.count(), 14);
  Memc<WeightedOption> options;
  socialGroupWeights(options, false);
  ASSERT_EQ(options.count(), 1);
  // An option's value is the group's index in the scenario's list, not a key.
  EXPECT_EQ(scenario.socialGroups.key(options[0].value), String(u"Distressed"));
  EXPECT_FLOAT_EQ(options[0].weight, 500);

  for (Int i = 0; i < scenario.socialGroups.count(); ++i) scenario.socialGroups[i].locked = 1;
  // The list still holds the option from the first call; a count of 0 shows that each call starts
  // it afresh.
  socialGroupWeights(options, false);
  EXPECT_EQ(options.count(), 0);
}

TEST_F(SocialGroups, SpecialGroupsAreLeftOutWhenAsked) {
  // Knights are a special group, so once unlocked they count in the first call and drop out when
  // special groups are left out.
  group(u"Knights").locked = 0;
  Memc<WeightedOption> options;
  socialGroupWeights(options, false);
  EXPECT_EQ(options.count(), 2);
  socialGroupWeights(options, true);
  ASSERT_EQ(options.count(), 1);
  EXPECT_EQ(scenario.socialGroups.key(options[0].value), String(u"Distressed"));
}

TEST_F(SocialGroups, CatalogueRows) {
  struct Row {
    const Char *key;
    Flt maleShare;
    Int maleOutfits, femaleOutfits, needs, likes;
  };
  // The male share fits the outfits: rows with a share of 1.1 have no female outfits, and rows
  // with 0 have no male ones.
  const Row rows[] = {
      {u"Distressed", 0.65f, 8, 8, 12, 23}, {u"Nobles", 0.65f, 6, 5, 11, 20}, {u"SoldiersU", 1.1f, 5, 0, 12, 0},
      {u"Couriers", 0, 0, 5, 0, 0},         {u"Seers", 0, 0, 6, 0, 0},        {u"Knights", 1.1f, 8, 0, 0, 0},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(String8(String(r.key))());
    SocialGroup &g = group(r.key);
    EXPECT_EQ(g.key, String(r.key));
    EXPECT_FLOAT_EQ(g.maleShare, r.maleShare);
    EXPECT_EQ(g.maleOutfits.count(), r.maleOutfits);
    EXPECT_EQ(g.femaleOutfits.count(), r.femaleOutfits);
    EXPECT_EQ(g.needs.count(), r.needs);
    EXPECT_EQ(g.likes.count(), r.likes);
    EXPECT_EQ(g.maleHeads.count(), 10);
    EXPECT_EQ(g.femaleHeads.count(), 4);
  }
  // Outfits that carry their own head, variants and weights as the designers set them.
  const SocialGroup &d = group(u"Distressed");
  EXPECT_EQ(d.maleOutfits[0].enabled, 1);
  EXPECT_EQ(d.maleOutfits[1].enabled, 0);
  EXPECT_EQ(d.maleOutfits[7].enabled, 1);
  EXPECT_EQ(d.maleOutfits[6].parts, 576);
  const SocialGroup &y = group(u"SoldiersY");
  EXPECT_EQ(y.maleOutfits[1].layer, 0);
  EXPECT_FLOAT_EQ(y.maleOutfits[1].weight, 5);
  EXPECT_EQ(group(u"Seers").femaleOutfits[0].layer, 7);
}

TEST_F(SocialGroups, LikesAndUnknownMatters) {
  const SocialGroup &nobles = group(u"Nobles");
  EXPECT_FLOAT_EQ(nobles.likeIndifference(u"noToilet"), 95);
  EXPECT_EQ(nobles.likeValue(u"staffBad"), -15);
  EXPECT_EQ(nobles.likes.find(String(u"rats"))->flag, 0);
  EXPECT_FLOAT_EQ(nobles.likeIndifference(u"stains"), 0);  // nobles do not mind stains
  EXPECT_EQ(nobles.likeValue(u"stains"), 0);
}

TEST_F(SocialGroups, FavorSharesOfLockedGroupsAreZeroAndTheOpenOnesMakeAHundred) {
  group(u"Townfolks").locked = 0;
  group(u"Outlaws").locked = 0;
  // Counted in, this favor would take 100 of 180 and push the open groups far below a hundred.
  group(u"Nobles").favor = 100;  // locked: no share however high
  updateFavorShares();
  EXPECT_FLOAT_EQ(group(u"Nobles").favorShare, 0);
  const Flt sum =
      group(u"Distressed").favorShare + group(u"Townfolks").favorShare + group(u"Outlaws").favorShare;
  EXPECT_NEAR(sum, 100, 1e-3);
  // The open groups' favor adds up to 80, of which this one holds 50, so its share is 62.5.
  EXPECT_NEAR(group(u"Distressed").favorShare, 50.0f / 80 * 100, 1e-3);
}

TEST_F(SocialGroups, AGroupsAngleAroundAPlaceFollowsThePlacesCountAlone) {
  Location place;
  struct Case {
    Int count;
    Flt total, angle;
  };
  // The angle is 45 degrees times the place's count, divided by the total: 3 * 45 / 4 = 33.75 and
  // 8 * 45 / 2 = 180. A total of 0 gives 0 instead of a division by zero.
  const Case cases[] = {{1, 4, 11.25f}, {3, 4, 33.75f}, {8, 2, 180}, {0, 5, 0}, {2, 0, 0}};
  for (const Case &c : cases) {
    place.spareCount = c.count;
    EXPECT_FLOAT_EQ(locationGroupAngle(group(u"Distressed"), place, c.total), c.angle) << c.count << "/" << c.total;
    EXPECT_FLOAT_EQ(locationGroupAngle(group(u"Nobles"), place, c.total), c.angle);
  }
}

TEST_F(SocialGroups, RecordsRoundTripByteForByte) {
  SocialGroup &g = group(u"Distressed");
  g.members.add(String(u"r1"));
  g.members.add(String(u"r2"));
  g.visits = 7;
  File a;
  a.writeMem();
  ASSERT_TRUE(g.save(a));
  // Writing leaves the position at the end, so the file is rewound before it is read.
  a.pos(0);
  SocialGroup back;
  ASSERT_TRUE(back.load(a));
  EXPECT_EQ(back.members.count(), 2);
  EXPECT_EQ(back.needs.count(), 12);
  EXPECT_EQ(back.likes.count(), 23);
  EXPECT_EQ(back.maleOutfits.count(), 8);
  EXPECT_FLOAT_EQ(back.likeIndifference(u"highPrices"), 90);
  File b;
  b.writeMem();
  ASSERT_TRUE(back.save(b));
  // Saving the loaded copy again and comparing the bytes covers every field that save writes,
  // including those not checked one by one above.
  EXPECT_EQ(Ko::Test::RewoundBytes(a), Ko::Test::RewoundBytes(b));

  LikeBase like;
  like.set(30, -4.5f, 1);
  File c;
  c.writeMem();
  ASSERT_TRUE(like.save(c));
  c.pos(0);
  LikeBase likeBack;
  ASSERT_TRUE(likeBack.load(c));
  File d2;
  d2.writeMem();
  ASSERT_TRUE(likeBack.save(d2));
  EXPECT_EQ(Ko::Test::RewoundBytes(c), Ko::Test::RewoundBytes(d2));
}

// A group record of version 6 or 7 as the older game wrote it.
void WriteOld(File &f, Int version, const Char *key, Flt maleShare) {
  // The values follow the order in which load reads them, without names or markers between them,
  // so moving or resizing one shifts all that come after it.
  Put(f, version);
  Put(f, Int(0));  // members
  f.putStr(String(key));
  f.putStr(String(u"title"));
  f.putStr(String());
  Put(f, Byte(1));
  Put(f, Byte(0));
  Put(f, Byte(0));
  f.putUID(UID());
  Put(f, Flt(20));
  Put(f, Int(3));
  Put(f, Int(5));
  // Comes back as the upper end of the budget, which the test reads to show that the fields before
  // it were laid out right.
  Put(f, Int(9));
  // Version 6 has no male share at all, so load has to work one out from the key.
  if (version >= 7) Put(f, maleShare);
  f.putUInt(0);
  f.putUInt(0);
  Put(f, Int(0));
  Put(f, Int(0));
  f.putUID(UID());
  f.putUID(UID());
  // A list of needs with a single entry, whose key follows.
  f.putUInt(1);
  f.putStr(String(u"Drink"));
  Put(f, Flt(120));
  Put(f, Int(0));
  f.putStr(String(u"SocialGroup"));
}

TEST(SocialGroupRecord, OlderVersionsDeriveMaleShareAndSpecialFromTheKey) {
  struct Case {
    Int version;
    const Char *key;
    Flt expectedShare;
    Byte special;
  };
  // Version 6 takes the share from the key, with 0.5 for Townfolks; version 7 keeps the stored 0.3
  // even for Knights. Whether a group is special comes from the key in both.
  const Case cases[] = {
      {6, u"Knights", 1.1f, 1}, {6, u"Seers", -0.1f, 1}, {6, u"Aviary", 0.7f, 1},
      {6, u"Townfolks", 0.5f, 0}, {7, u"Knights", 0.3f, 1}, {7, u"Townfolks", 0.3f, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.version);
    File f;
    f.writeMem();
    WriteOld(f, c.version, c.key, 0.3f);
    f.pos(0);
    SocialGroup g;
    ASSERT_TRUE(g.load(f));
    EXPECT_FLOAT_EQ(g.maleShare, c.expectedShare);
    EXPECT_EQ(g.special, c.special);
    EXPECT_EQ(g.budgetMax, 9);
    ASSERT_EQ(g.needs.count(), 1);
    EXPECT_EQ(g.needs[0].name, String(u"Drink"));
    // A group read from a file dresses its guests in the built-in bodies too.
    EXPECT_EQ(g.maleBody, AssetIds::Object::guest_maleBody);
    EXPECT_EQ(g.femaleBody, AssetIds::Object::guest_femaleBody);
  }
}

TEST(SocialGroupRecord, ACountPastTheBytesLeftFailsAndKeepsTheGroup) {
  SocialGroup g;
  g.members.add(String(u"kept"));
  File f;
  f.writeMem();
  Put(f, Int(8));
  // Asks for over a billion members although the file ends right here. The count has to be checked
  // against the bytes left before the old members are dropped, or the group would lose them on a
  // failed load.
  Put(f, Int(1 << 30));  // members
  f.pos(0);
  EXPECT_FALSE(g.load(f));
  ASSERT_EQ(g.members.count(), 1);
  EXPECT_EQ(g.members[0], String(u"kept"));

  File t;
  t.writeMem();
  Put(t, Int(9));
  t.putStr(String(u"Other"));
  t.pos(0);
  SocialGroup unknown;
  EXPECT_FALSE(unknown.load(t));  // an unknown version reads only the tag
}
}  // namespace

namespace {
// Residents and groups are both global, and the clock stands at 100 hours, against which a
// resident's time to return is measured.
class GroupMembers : public ::testing::Test {
 protected:
  void SetUp() override {
    createSocialGroups();
    gameClock.totalHours = 100;
  }
  void TearDown() override {
    scenario.residents.clear();
    scenario.socialGroups.clear();
    gameClock.totalHours = 0;
  }
  // Makes a resident who is free to visit: 200 lies past the clock's 100. Joining a known group
  // also adds the resident to that group's members; tests then change single fields to rule one
  // out.
  Resident &resident(const Char *key, const Char *group) {
    Resident &r = *scenario.residents(String(key));
    r.key = key;
    r.returnUntil = 200;
    r.setSocialGroup(group);
    return r;
  }
};

TEST_F(GroupMembers, OnlyMembersFreeToComeBackArePicked) {
  struct Case {
    Byte locked, visiting;
    Flt returnUntil;
    Bool canVisit;
  };
  // The limit is inclusive: with the clock at 100, a returnUntil of 100 still allows a visit and
  // 99 does not. Being locked or already visiting rules it out whatever the time.
  const Case cases[] = {{0, 0, 200, true}, {1, 0, 200, false}, {0, 1, 200, false}, {0, 0, 99, false}, {0, 0, 100, true}};
  for (const Case &c : cases) {
    Resident r;
    r.locked = c.locked;
    r.visiting = c.visiting;
    r.returnUntil = c.returnUntil;
    EXPECT_EQ(r.canVisit(), c.canVisit) << Int(c.locked) << Int(c.visiting) << c.returnUntil;
  }

  resident(u"a", u"Nobles").locked = 1;
  resident(u"b", u"Nobles").visiting = 1;
  const SocialGroup &nobles = *scenario.socialGroups.find(String(u"Nobles"));
  // Locked and visiting residents remain members; they are passed over when one is picked.
  ASSERT_EQ(nobles.members.count(), 2);
  EXPECT_EQ(nobles.pickMember(), nullptr);
  resident(u"c", u"Nobles");
  // A member key may outlive its resident, so picking has to skip keys that lead nowhere.
  scenario.socialGroups.find(String(u"Nobles"))->members.add(String(u"gone"));  // no such resident
  // The pick is random, so one right answer could be luck; twenty in a row with three unfit
  // members in the list could hardly be.
  for (Int i = 0; i < 20; ++i) {
    const Resident *picked = nobles.pickMember();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->key, String(u"c"));
  }
}

TEST_F(GroupMembers, AnUnknownGroupKeepsTheKeyAndJoinsNoGroup) {
  Resident &r = resident(u"x", u"Pirates");
  EXPECT_EQ(r.socialGroup, String(u"Pirates"));
  for (Int i = 0; i < scenario.socialGroups.count(); ++i) EXPECT_EQ(scenario.socialGroups[i].members.count(), 0);
}
}  // namespace
