// The known recipes: learning with its note, the unsorted append, the random pick by rarity, the
// vessels, a dropped pack that teaches its recipe and the stored list.
#include <random>

#include "game/tavern/prepared_dishes.h"
#include "game/tavern/recipe.h"
#include "game/tavern/tavern_records.h"
#include "tests/game/tavern/goods_fixture.h"

namespace GoodsTest {
namespace {

// Gives each test an empty list of known recipes and four catalogue entries of equal rarity. The
// list lives in the global tavernState, so it is reset on both sides of a test and nothing learned
// here reaches the next one.
class KnownRecipeList : public Goods {
 protected:
  void SetUp() override {
    Goods::SetUp();
    tavernState.knownRecipes.reset();
    for (const Char *key : {u"b", u"A", u"c", u"raquore"}) Add(key, 10);
  }
  void TearDown() override {
    tavernState.knownRecipes.reset();
    Goods::TearDown();
  }
  // A repeated key changes the entry it already has. The reference lets a caller set more fields
  // in the same line, as the locked recipe below does.
  static Recipe &Add(const Char *key, Flt rarity) {
    Recipe &r = *scenario.recipes.getOrCreate(String(key));
    r.key = key;
    r.rarity = rarity;
    return r;
  }
  // Copies the keys in stored order, so the tests can check where a recipe was put and not just
  // that it is there.
  static std::vector<std::string> Known() {
    std::vector<std::string> out;
    const Memx<String> &known = tavernState.knownRecipes.known;
    for (Int i = 0; i < known.count(); ++i) out.push_back(Text(known[i]));
    return out;
  }
};

TEST_F(KnownRecipeList, LearningAddsCatalogueKeysOnceWithANoteAndSortsBeforeItLooks) {
  KnownRecipes &k = tavernState.knownRecipes;
  // The result tells whether the recipe was known before the call, not whether it was added. A key
  // outside the catalogue gives false too, with no entry and no note.
  EXPECT_FALSE(k.learn(String(u"unknown")));
  EXPECT_TRUE(Known().empty());
  EXPECT_EQ(notificationLog.entries.count(), 0);

  // The append is unsorted; the next learning sorts before it appends.
  for (const Char *key : {u"b", u"A"}) EXPECT_FALSE(k.learn(String(key)));
  EXPECT_EQ(Known(), (std::vector<std::string>{"b", "A"}));
  // The list is b, A at this point: learning c sorts it to A, b and then puts c at the end.
  EXPECT_FALSE(k.learn(String(u"c")));
  EXPECT_EQ(Known(), (std::vector<std::string>{"A", "b", "c"}));
  EXPECT_EQ(notificationLog.entries.count(), 3);
  EXPECT_EQ(notificationLog.entries[0].kind, 7);

  // B matches the known b because case is ignored, so the call gives true and adds neither an
  // entry nor a note.
  EXPECT_TRUE(k.learn(String(u"B")));
  EXPECT_EQ(Known(), (std::vector<std::string>{"A", "b", "c"}));
  EXPECT_EQ(notificationLog.entries.count(), 3);
  EXPECT_TRUE(k.contains(String(u"C")));
  EXPECT_FALSE(k.contains(String(u"raquore")));
}

TEST_F(KnownRecipeList, TheRandomPickWeighsRarityAndLeavesLockedAndKnownOut) {
  scenario.recipes.clear();
  // Rare is added first, yet the roll of 100 below lands on it as the last candidate, so
  // candidates do not come in the order of adding.
  Add(u"rare", 10);
  Add(u"common", 30);
  Add(u"other", 10);
  Add(u"locked", 50).locked = 1;
  Add(u"never", 0);
  // The fixed seed repeats the same rolls at each run. The weights that count are 10 + 30 + 10 =
  // 50, so common should get 30 / 50 = 0.6 of the draws.
  std::mt19937 gen(82);
  std::uniform_real_distribution<float> roll(0, 100);
  std::map<std::string, int> drawn;
  for (int i = 0; i < 10000; ++i) ++drawn[Text(findRandomRecipe(false, String(), roll(gen)))];
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_NEAR(drawn["common"] / 10000.0, 0.6, 0.02);
  EXPECT_NEAR(drawn["rare"] / 10000.0, 0.2, 0.02);
  EXPECT_NEAR(drawn["other"] / 10000.0, 0.2, 0.02);
  // A roll no running total exceeds takes the last candidate.
  EXPECT_EQ(Text(findRandomRecipe(false, String(), 100)), "rare");

  // Written straight into the list in capitals: the pick must still recognise the catalogue's
  // common as known.
  tavernState.knownRecipes.known.New() = u"COMMON";
  tavernState.knownRecipes.known.New() = u"other";
  // With true, known recipes are left out, and rare is the one candidate that remains whatever the
  // roll.
  EXPECT_EQ(Text(findRandomRecipe(true, String(), 50)), "rare");
  scenario.recipes.find(String(u"rare"))->sets.add(String(u"Simple"));
  // The second argument keeps only recipes of that set, again ignoring case.
  EXPECT_EQ(Text(findRandomRecipe(false, String(u"simple"), 99)), "rare");
  for (Int i = 0; i < scenario.recipes.count(); ++i) scenario.recipes[i].locked = 1;
  // With no candidate left the result is an empty key.
  EXPECT_EQ(Text(findRandomRecipe(false, String(), 50)), "");
}

TEST_F(KnownRecipeList, VesselsComeFromTheModelTable) {
  const KnownRecipes &k = tavernState.knownRecipes;
  // Types 0 to 2 take model 7 + type with the flag and 10 + type without it; a type outside that
  // range falls back to 7.
  struct Case {
    Int type;
    Bool flag;
    Int model;
  } cases[] = {{0, true, 7}, {0, false, 10}, {1, true, 8}, {1, false, 11}, {2, true, 9}, {2, false, 12},
               {3, true, 7}, {3, false, 7}, {-1, false, 7}};
  for (const Case &c : cases) EXPECT_EQ(k.vessel(c.type, c.flag), KnownRecipeModels[c.model]) << c.type;
}

TEST_F(KnownRecipeList, ADroppedPackTeachesItsRecipeOnce) {
  scenario.resources.find(String(u"wine"))->uRec = u"raquore";
  EXPECT_TRUE(dropResourcePack(String(u"wine"), 6, 1, Vec(1, 0, 2)));
  // The second drop still succeeds, but its recipe is known by now, so there is one entry and one
  // note.
  EXPECT_TRUE(dropResourcePack(String(u"wine"), 6, 1, Vec(3, 0, 2)));
  EXPECT_EQ(Known(), std::vector<std::string>{"raquore"});
  EXPECT_EQ(notificationLog.entries.count(), 1);
}

TEST_F(KnownRecipeList, TheStoredListComesBackAndAHugeCountFailsAtOnce) {
  KnownRecipes &k = tavernState.knownRecipes;
  k.known.New() = u"stew";
  k.known.New() = u"Lager";
  Bytes bytes = Written([&](File &f) { EXPECT_TRUE(k.save(f)); });
  KnownRecipes back;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(back.load(in));
  ASSERT_EQ(back.known.count(), 2);
  EXPECT_EQ(Text(back.known[1]), "Lager");

  for (UInt count : {0x80000000u, 0x7fffffffu, 5u}) {
    // A little-endian count followed by a single one-letter text. Even the modest count of 5
    // promises more than these bytes hold, so the load has to fail.
    Bytes damaged = {Byte(count), Byte(count >> 8), Byte(count >> 16), Byte(count >> 24), 1, 'a'};
    KnownRecipes list;
    list.known.New() = u"kept";
    File f(damaged.data(), Int(damaged.size()));
    EXPECT_FALSE(list.load(f)) << count;
    // The entry kept from before the load is gone as well: a failed load leaves an empty list.
    EXPECT_EQ(list.known.count(), 0) << count;
  }
}
}  // namespace
}  // namespace GoodsTest
