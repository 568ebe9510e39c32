// Generated residents, their portraits and the residents list of old maps.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "content/asset_ids.h"
#include "support/placeholder_assets.h"
#include "game/ai/record_io.h"
#include "game/characters/portraits.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/characters/trait.h"
#include "game/content/name_database.h"
#include "game/content/scenario.h"

using namespace Ko;
using AIRecord::Put;

namespace {
// The manifest's id of an image key.
UID ManifestId(const std::string &key) {
  // Keys are matched together with the kind, so an entry of another kind with the same key is not
  // taken for the image.
  for (const AssetIds::Entry &e : AssetIds::Table)
    if (!std::strcmp(e.kind, "Image") && key == e.key) return e.id;
  // Records a failure without stopping the test; the caller goes on with an empty id.
  ADD_FAILURE() << "no image " << key;
  return UID();
}

// The ids of one portrait list, "portrait.<table>.v<variant>.1" to ".<count>".
std::set<std::string> ListIds(const std::string &list, Int count) {
  std::set<std::string> ids;
  // The numbers start at 1 and include the count: "portrait.f1.v1" with 9 gives the ids of ".1" to
  // ".9".
  for (Int i = 1; i <= count; ++i) ids.insert(String8(ManifestId(list + "." + std::to_string(i)).toHex())());
  return ids;
}

// Turns the id into a std::string, which can be compared, kept in a set and printed when a check
// fails.
std::string Hex(const CacheRef<Image> &image) { return String8(image.id().toHex())(); }

class Portraits : public ::testing::Test {
 protected:
  Ko::Test::PlaceholderAssets assets_;
};

// Gender 1 leads to the "m" tables and 2 to the "f" tables, with the age class as the digit after
// it. Other genders, or class 4, give the general portrait, and a woman of class 0 the female one.
// Variants can share a table: a woman of class 2 and variant 4 gets "portrait.f2.v3".
TEST_F(Portraits, FixedPicksAndFallbacks) {
  struct Case {
    Int gender, ageClass, variant, index;
    const char *key;
  };
  const Case cases[] = {
      {0, 1, 1, 1, "portrait.general"},  {3, 2, 1, 1, "portrait.general"},
      {1, 4, 1, 1, "portrait.general"},  {2, 0, 1, 1, "portrait.female"},
      {1, 1, 0, 3, "portrait.m1.other"}, {2, 1, 2, 5, "portrait.f1.v2.5"},
      {1, 2, 1, 99, "portrait.m2.v1.2"}, {1, 2, 2, 0, "portrait.m2.v2.5"},
      {1, 3, 2, 35, "portrait.m3.v2.2"}, {1, 1, 2, 24, "portrait.m1.v2.1"},
      {2, 2, 4, 1, "portrait.f2.v3.1"},  {2, 3, 0, 8, "portrait.f3.v1.8"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Hex(pickPortrait(c.gender, c.ageClass, c.variant, c.index)), String8(ManifestId(c.key).toHex())());
  }
}

// An index of -1 asks for a random draw. Since the result varies, the checks are on membership in
// a list and not on one fixed id.
TEST_F(Portraits, DrawsStayInTheirList) {
  // An old man of variant 0 or 1 has a single portrait.
  const std::string single = String8(ManifestId("portrait.m3.other").toHex())();
  for (Int i = 0; i < 20; ++i) {
    EXPECT_EQ(Hex(pickPortrait(1, 3, 0, -1)), single);
    EXPECT_EQ(Hex(pickPortrait(1, 3, 1, -1)), single);
  }
  // A woman of variant 3 draws from variant 1, and reaches more than one of its portraits.
  const std::set<std::string> first = ListIds("portrait.f1.v1", 9);
  std::set<std::string> seen;
  // With nine portraits and 200 draws, getting the same one every time is practically impossible
  // unless the draw is stuck.
  for (Int i = 0; i < 200; ++i) {
    const std::string id = Hex(pickPortrait(2, 1, 3, -1));
    EXPECT_TRUE(first.count(id)) << id;
    seen.insert(id);
  }
  EXPECT_GT(seen.size(), 1u);
  // Drawn gender, class and variant still give a portrait of some table.
  for (Int i = 0; i < 50; ++i) EXPECT_TRUE(pickPortrait(-1, -1, -1, -1).is());
}

// Fills the global scenario with just enough to generate residents: groups, names, traits, two
// recipes, one open and one locked location. TearDown empties the lists again, because the globals
// outlive each test.
class Generation : public ::testing::Test {
 protected:
  void SetUp() override {
    createSocialGroups();
    buildNameDatabase(NameDatabase);
    buildGuestTraitCatalogue();
    for (const Char *key : {u"stew", u"pie"}) {
      Recipe &r = *scenario.recipes.getOrCreate(String(key));
      r.key = key;
      // The "!" makes the shown name differ from the key, so a test can tell which of the two a
      // dish took.
      r.customName = String(key) + u"!";
    }
    Location &mill = scenario.localMap.locations.New();
    mill.key = u"mill";
    mill.nation = u"Vallia";
    Location &cave = scenario.localMap.locations.New();
    cave.key = u"cave";
    cave.locked = 1;  // undiscovered: never a home
  }
  void TearDown() override {
    scenario.socialGroups.clear();
    scenario.recipes.clear();
    scenario.localMap.locations.clear();
    NameDatabase.clear();
  }
  Ko::Test::PlaceholderAssets assets_;
};

TEST_F(Generation, AnUnknownGroupSetsOnlyTheGroupAndTheLook) {
  // The look is drawn at random, so its range is checked over several residents.
  for (Int i = 0; i < 20; ++i) {
    Resident r;
    r.key = u"k";
    r.generate(u"Pirates", String());
    EXPECT_EQ(r.socialGroup, String(u"Pirates"));
    EXPECT_GE(r.appearance, 0);
    EXPECT_LE(r.appearance, 6);
    EXPECT_GE(r.appearanceVariant, 0);
    EXPECT_LE(r.appearanceVariant, 4);
    EXPECT_EQ(r.isMale, 1);
    EXPECT_FALSE(r.name.is());
    EXPECT_EQ(r.favouriteDishes.count(), 0);
    EXPECT_EQ(r.traits.count(), 0);
    EXPECT_FALSE(r.homePlace.is());
    EXPECT_FALSE(r.portrait.is());
  }
}

// With only two recipes available, a resident with three dishes must hold one of them twice, so
// repeated dishes are allowed. Forty residents are enough to expect both dish counts and both
// hidden and open dishes.
TEST_F(Generation, AGroupMemberGetsGenderNameDishesHomeAndPortrait) {
  const std::string hidden = String8(ManifestId("recipe.undiscovered").toHex())();
  std::set<Int> dishCounts;
  Int hiddenDishes = 0, dishes = 0;
  for (Int i = 0; i < 40; ++i) {
    Resident r;
    // Distinct keys let the location and the group be checked for all 40 entries at the end.
    r.key = String(u"c") + String(i);
    r.generate(u"Couriers", String());
    EXPECT_EQ(r.isMale, 0);  // couriers are women
    EXPECT_TRUE(r.name.is());
    dishCounts.insert(r.favouriteDishes.count());
    for (const FavouriteDish &d : r.favouriteDishes) {
      ++dishes;
      EXPECT_TRUE(Equal(d.key, u"stew") || Equal(d.key, u"pie"));
      EXPECT_EQ(d.name, d.key + u"!");
      if (d.hidden) {
        ++hiddenDishes;
        EXPECT_EQ(Hex(d.image), hidden);
      } else {
        EXPECT_FALSE(d.image.is());  // the recipes have no icon
      }
    }
    EXPECT_EQ(r.homePlace, String(u"mill"));
    EXPECT_EQ(r.nation, String(u"Vallia"));
    EXPECT_TRUE(r.portrait.is());
  }
  EXPECT_EQ(dishCounts, (std::set<Int>{2, 3}));
  EXPECT_GT(hiddenDishes, 0);
  EXPECT_LT(hiddenDishes, dishes);
  // Generating a resident also enters it in its home location and its social group, so both counts
  // must match the number of residents made.
  EXPECT_EQ(scenario.localMap.findLocation(u"mill")->residents.count(), 40);
  EXPECT_EQ(scenario.socialGroups.find(String(u"Couriers"))->members.count(), 40);

  // A given home place that the map lacks is kept, with no nation.
  Resident far;
  far.key = u"far";
  // The given place is not looked for among the open locations; it is stored as it stands, and the
  // nation stays empty because no location supplies one.
  far.generate(u"Knights", u"nowhere");
  EXPECT_EQ(far.isMale, 1);
  EXPECT_EQ(far.homePlace, String(u"nowhere"));
  EXPECT_FALSE(far.nation.is());
}

TEST_F(Generation, AnEmptyGroupKeyPicksAGroupOfTheMap) {
  for (Int i = 0; i < 20; ++i) {
    Resident r;
    r.generate(String(), String());
    EXPECT_NE(scenario.socialGroups.find(r.socialGroup), nullptr);
  }
}

// The count, then that many records unless fewer are asked for.
void WriteList(File &f, Int count, const Char *name, Int records = -1) {
  // The count is written independently of the records that follow, which lets a test promise two
  // and deliver one.
  Put(f, count);
  for (Int i = 0; i < (records < 0 ? count : records); ++i) {
    f.putStr(String(u"r") + String(i));
    Resident r;
    r.name = name;
    r.save(f);
  }
}

// Four lists are read in turn against a game that holds one resident named "old". That name shows
// after a read whether the game's residents were touched.
TEST(ResidentList, ReadsWholeBeforeTheGameTakesIt) {
  scenario.residents.clear();
  *scenario.residents.getOrCreate(String(u"r0")) = Resident();
  scenario.residents.find(String(u"r0"))->name = u"old";

  File dropped;
  dropped.writeMem();
  WriteList(dropped, 2, u"Ana");
  dropped.pos(0);
  // With false the list is read through successfully but thrown away, so the count stays 1
  // although two records were stored.
  EXPECT_TRUE(readResidentList(dropped, false));
  EXPECT_EQ(scenario.residents.count(), 1);

  // A damaged second record leaves the game's residents as they were.
  File damaged;
  damaged.writeMem();
  WriteList(damaged, 2, u"Ana", 1);
  damaged.putStr(u"r1");
  // The second record ends right after its key and version number. The first one was read whole,
  // yet it must not reach the game either.
  Put(damaged, Int(22));
  damaged.pos(0);
  EXPECT_FALSE(readResidentList(damaged, true));
  EXPECT_EQ(scenario.residents.find(String(u"r0"))->name, String(u"old"));

  File huge;
  huge.writeMem();
  // A count of about a billion with no bytes behind it must be refused, which also leaves the file
  // marked as failed.
  Put(huge, Int(1) << 30);
  huge.pos(0);
  EXPECT_FALSE(readResidentList(huge, true));
  EXPECT_FALSE(huge.ok);

  File taken;
  taken.writeMem();
  WriteList(taken, 2, u"Ana");
  taken.pos(0);
  EXPECT_TRUE(readResidentList(taken, true));
  ASSERT_EQ(scenario.residents.count(), 2);
  // WriteList never sets the key on the resident it saves, so this one comes from the key stored
  // in front of the record.
  EXPECT_EQ(scenario.residents.find(String(u"r1"))->key, String(u"r1"));
  EXPECT_EQ(scenario.residents.find(String(u"r0"))->name, String(u"Ana"));
  scenario.residents.clear();
}
}  // namespace
