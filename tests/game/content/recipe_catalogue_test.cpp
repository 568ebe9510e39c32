/*
 * Checks the recipes that buildDishCatalogue writes: their order, columns, images, models and
 * ingredients, and what a repeated build overwrites. Most tests call the fixture's build and then
 * read s.recipes through its helpers, where kind 1 is a dish and kind 2 a drink. Two tests stand
 * apart: one compares the static dish tables with each other, the other runs setup and
 * addIngredient on a single recipe. Many totals are exact, so a change to the tables has to be
 * carried over here.
 */
#include <cstring>
#include <set>

#include "catalogue_fixture.h"
#include "game/content/tables/recipe_table.h"
#include "game/tavern/known_recipe_models.h"

namespace {
using namespace CatalogueTest;
using namespace Ko;

class Recipes : public Catalogues {
 protected:
  // The resources go in first, so the map that ingredient names are compared with is full before a
  // recipe is made.
  void build() {
    buildResources(s);
    buildDishCatalogue(s);
  }
  // A missing key is reported as a failure but does not end the test; the empty static recipe
  // gives the caller something valid to read meanwhile.
  const Recipe &at(const char16_t *key) {
    const Recipe *r = s.recipes.find(key);
    EXPECT_NE(r, nullptr) << Text(key);
    static const Recipe none;
    return r ? *r : none;
  }
  // The pointers lead into s.recipes, so gather them again after the map changes.
  std::vector<const Recipe *> of(Int kind) {
    std::vector<const Recipe *> out;
    for (Int i = 0; i < s.recipes.count(); ++i)
      if (s.recipes[i].kind == kind) out.push_back(&s.recipes[i]);
    return out;
  }
  // A tag counts only if it is stored as an integer above 0. The type is checked before the
  // value's bytes are read as an Int, and a tag present with 0 counts as absent.
  bool tagged(const Recipe &r, const char16_t *tag) {
    const Varible *v = r.tags.find(tag);
    return v && v->type == VARIBLE_INT && *reinterpret_cast<const Int *>(v->value) > 0;
  }
  bool inSet(const Recipe &r, const char *set) {
    for (const String &x : r.sets)
      if (Equal(x, set)) return true;
    return false;
  }
};

TEST_F(Recipes, AllRowsInKeyOrderWithLetterCaseIgnored) {
  build();
  ASSERT_EQ(s.recipes.count(), 135);
  EXPECT_EQ(of(2).size(), 23u);
  EXPECT_EQ(of(1).size(), 112u);
  // Gives the key that follows the given one, or an empty text after the last.
  auto next = [&](const char16_t *key) {
    Int i = -1;
    EXPECT_NE(s.recipes.findIndex(key, i), nullptr);
    return i + 1 < s.recipes.count() ? Text(s.recipes.key(i + 1)) : std::string();
  };
  // In plain character order the capital D would come before the small c; with case ignored,
  // "crownRibs" comes first.
  EXPECT_EQ(next(u"crownRibs"), "DatesWalnuts");
  EXPECT_EQ(next(u"mushroomSoup"), "MustardCabbage");
  for (const char16_t *key : {u"syllabub", u"SYLLABUB"}) EXPECT_EQ(Text(at(key).key), "Syllabub");
  // The map's key and the record's own key must agree in spelling, letter case included.
  for (Int i = 0; i < s.recipes.count(); ++i) EXPECT_EQ(Text(s.recipes[i].key), Text(s.recipes.key(i)));
}

TEST_F(Recipes, DishColumnsOverAllDishes) {
  build();
  const auto dishes = of(1);
  // Each dish falls into exactly one group of a tally, so the numbers of each add up to 112: here
  // 39 + 30 + 27 + 10 + 6.
  EXPECT_EQ(Tally(dishes, [](const Recipe *r) { return Text(r->equipment); }),
            (std::map<std::string, int>{{"Ovens", 39}, {"Cauldrons", 30}, {"Stoves", 27}, {"KitchenTables", 10},
                                        {"Grill", 6}}));
  EXPECT_EQ(Tally(dishes, [](const Recipe *r) { return std::to_string(r->ingredients.count()); }),
            (std::map<std::string, int>{{"4", 56}, {"3", 42}, {"2", 14}}));
  // The tally keeps letter case, so "Distressed" is counted apart from "distressed"; the one dish
  // spelled so is friedEggs. The empty key counts dishes with no such group.
  EXPECT_EQ(Tally(dishes, [](const Recipe *r) { return Text(r->likedBy); }),
            (std::map<std::string, int>{{"distressed", 32}, {"nobles", 29}, {"townfolks", 17}, {"outlaws", 15},
                                        {"travelers", 14}, {"Distressed", 1}, {"", 4}}));
  EXPECT_EQ(Tally(dishes, [](const Recipe *r) { return Text(r->region); }),
            (std::map<std::string, int>{{"Untermarchia", 28}, {"Sambria", 18}, {"Yorevale", 16}, {"", 50}}));
  int sweet = 0, spicy = 0, legendary = 0, simple = 0, tier2 = 0, own_model = 0;
  // An untouched recipe gives the default model; a dish has a model of its own when it differs
  // from that.
  const Recipe fresh;
  for (const Recipe *r : dishes) {
    SCOPED_TRACE(Text(r->key));
    sweet += tagged(*r, u"sweet");
    spicy += tagged(*r, u"spicy");
    // No dish is both, so the 32 sweet and 15 spicy ones are 47 different dishes.
    EXPECT_FALSE(tagged(*r, u"sweet") && tagged(*r, u"spicy"));
    EXPECT_FALSE(tagged(*r, u"alkohol"));
    legendary += inSet(*r, "legendary");
    simple += inSet(*r, "simple");
    // With at most one set for each dish, none is counted as both legendary and simple.
    EXPECT_LE(r->sets.count(), 1);
    tier2 += r->tier == 2;
    own_model += r->extra.eatModel != fresh.extra.eatModel;
    EXPECT_TRUE(r->time == 2 || r->time == 4 || r->time == 5 || r->time == 6 || r->time == 7 || r->time == 8 ||
                r->time == 12 || r->time == 16);
  }
  EXPECT_EQ(sweet, 32);
  EXPECT_EQ(spicy, 15);
  EXPECT_EQ(legendary, 23);
  EXPECT_EQ(simple, 42);
  EXPECT_EQ(tier2, 7);
  EXPECT_EQ(own_model, 64);
  // The simple set also holds two drinks.
  int simple_drinks = 0;
  for (const Recipe *r : of(2)) simple_drinks += inSet(*r, "simple");
  EXPECT_EQ(simple_drinks, 2);
}

TEST_F(Recipes, Drinks) {
  build();
  int alkohol = 0;
  for (const Recipe *r : of(2)) {
    SCOPED_TRACE(Text(r->key));
    // The f matters: 0.1 has no exact binary form, so the double 0.1 would not equal the stored
    // float.
    EXPECT_EQ(r->time, 0.1f);
    EXPECT_FALSE(r->equipment.is());
    EXPECT_EQ(r->tier, 1);
    // goldWaterCup is the one drink that starts locked.
    EXPECT_EQ(r->locked, Equal(r->key, u"goldWaterCup"));
    alkohol += tagged(*r, u"alkohol");
  }
  EXPECT_EQ(alkohol, 14);
  const Recipe &sambrian = at(u"sambrian");
  EXPECT_EQ(List(sambrian.ingredients), (std::vector<std::string>{"sambrian", "moonshine", "citrus"}));
  EXPECT_EQ(Text(sambrian.likedBy), "nobles");
  EXPECT_EQ(Text(at(u"kvass").region), "Yorevale");
  // The nine plain drinks share one image, held once by each.
  const Image *shared = at(u"spirit").icon.get();
  int sharing = 0;
  for (Int i = 0; i < s.recipes.count(); ++i) sharing += s.recipes[i].icon.get() == shared;
  EXPECT_EQ(sharing, 9);
  // Equal to the number of recipes sharing the image, so no recipe holds it twice and the build
  // leaves no reference behind.
  EXPECT_EQ(Images.references(shared), 9);
}

TEST_F(Recipes, RowsGivenInFull) {
  build();
  const struct {
    const char16_t *key;
    const char *equipment;
    Flt time;
    Int tier;
    std::vector<std::string> ingredients;
    const char *likedBy, *region;
  } cases[] = {
      {u"beanOnion", "Cauldrons", 5, 2, {"beans", "onion", "garlic"}, "outlaws", "Untermarchia"},
      {u"friedEggs", "Stoves", 8, 1, {"eggs", "fat"}, "Distressed", ""},
      {u"carrotPie", "Ovens", 16, 2, {"carrot", "flour", "nuts", "rootSpice"}, "nobles", "Yorevale"},
      {u"hunterStew", "Cauldrons", 5, 1, {"sausage", "leaves", "mushroom"}, "", ""},
      {u"clamChowder", "Cauldrons", 6, 1, {"seaFood", "wine", "cream", "onion"}, "distressed", ""},
      {u"fishPatties", "Stoves", 2, 1, {"fish", "egg", "bread", "herbs"}, "distressed", "Sambria"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Text(c.key));
    const Recipe &r = at(c.key);
    EXPECT_EQ(Text(r.equipment), c.equipment);
    EXPECT_EQ(r.time, c.time);
    EXPECT_EQ(r.tier, c.tier);
    // The order of the ingredients is compared too, not just which ones there are.
    EXPECT_EQ(List(r.ingredients), c.ingredients);
    EXPECT_EQ(Text(r.likedBy), c.likedBy);
    EXPECT_EQ(Text(r.region), c.region);
  }
}

TEST_F(Recipes, PresentationComesFromTheTavernDefaultsByNumber) {
  build();
  const Recipe fresh;
  const RecipeExtra &plain = fresh.extra;
  // A plain value in a row means that the field keeps the default of a new recipe. For garlicBread
  // three models are replaced and modelC stays; for mossDumplings the models all stay and only the
  // numbers are checked against its own.
  const struct {
    const char16_t *key;
    UID animation, held, slot, modelC;
    Int vessel, bit1, bit2;
  } cases[] = {
      {u"garlicBread", KnownRecipeModels[0], KnownRecipeModels[6], KnownRecipeModels[13], plain.modelC, 0, 0, 3},
      {u"breadAndCheese", KnownRecipeModels[0], KnownRecipeModels[6], KnownRecipeModels[13], plain.modelC, 0, 0, 3},
      {u"rolledPancakes", KnownRecipeModels[1], KnownRecipeModels[4], plain.cookSlotModel, plain.modelC, 0, 0, 3},
      {u"savouryEggs", KnownRecipeModels[1], plain.cookHeldModel, KnownRecipeModels[4], KnownRecipeModels[8], 1, 1, 0},
      {u"mossDumplings", plain.cookAnimationId, plain.cookHeldModel, plain.cookSlotModel, plain.modelC, 1, 0, 1},
      {u"herbalSoup", plain.cookAnimationId, plain.cookHeldModel, plain.cookSlotModel, plain.modelC, 0, 2, 3},
      {u"kasha", plain.cookAnimationId, plain.cookHeldModel, plain.cookSlotModel, plain.modelC, 0, 2, 3},
      {u"ale", plain.cookAnimationId, plain.cookHeldModel, plain.cookSlotModel, plain.modelC, 0, 0, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Text(c.key));
    const RecipeExtra &x = at(c.key).extra;
    EXPECT_EQ(x.cookAnimationId, c.animation);
    EXPECT_EQ(x.cookHeldModel, c.held);
    EXPECT_EQ(x.cookSlotModel, c.slot);
    EXPECT_EQ(x.modelC, c.modelC);
    EXPECT_EQ(x.vessel, c.vessel);
    EXPECT_EQ(x.eatBit1, c.bit1);
    EXPECT_EQ(x.eatBit2, c.bit2);
  }
  // Four dishes eat from one model; the others with a model of their own have it alone.
  const UID shared = at(u"garlicBread").extra.eatModel;
  EXPECT_TRUE(shared.valid());
  for (const char16_t *key : {u"breadAndCheese", u"berryBread", u"buzzedFigs"}) EXPECT_EQ(at(key).extra.eatModel, shared);
  std::set<std::string> models;
  int with_model = 0;
  for (Int i = 0; i < s.recipes.count(); ++i)
    if (s.recipes[i].extra.eatModel != plain.eatModel) {
      ++with_model;
      models.insert(Text(s.recipes[i].extra.eatModel.toText()));
    }
  // The four sharing dishes add 4 to with_model but a single entry to the set, hence 3 fewer. Any
  // other shared model would make the set smaller still.
  EXPECT_EQ(models.size(), size_t(with_model - 3));
  EXPECT_EQ(at(u"beanOnion").extra.eatModel, plain.eatModel);
}

TEST_F(Recipes, IngredientsAreResourcesButForThreeKeptAsListed) {
  build();
  // Collects each ingredient without a resource as "recipe:ingredient". The set is compared whole,
  // so a new unknown name fails, and so does one of these three if it becomes known. "egg" is
  // unknown while the "eggs" of friedEggs is found.
  std::set<std::string> strays;
  for (Int i = 0; i < s.recipes.count(); ++i)
    for (const String &ingredient : s.recipes[i].ingredients)
      if (!s.resources.find(ingredient)) strays.insert(Text(s.recipes[i].key) + ":" + Text(ingredient));
  EXPECT_EQ(strays, (std::set<std::string>{"fishPatties:egg", "mulledWine:tableWine", "sambrian:sambrian"}));
}

// A dish takes its content from one of two tables, with 26 and 86 rows, together the 112 dishes.
// Counting rows by key finds a dish listed in both tables or twice in one.
TEST(RecipeTables, EveryDishHasExactlyOneRowOfContent) {
  std::map<std::string, int> rows;
  for (Int i = 0; i < DishFullRowCount; ++i) ++rows[DishFullRows[i].key];
  for (Int i = 0; i < DishAuthoredRowCount; ++i) ++rows[DishAuthoredRows[i].key];
  std::set<std::string> keys;
  for (Int i = 0; i < DishKeyCount; ++i) {
    keys.insert(DishKeys[i].key);
    // Indexing adds a missing key with 0, so a dish without a row shows up as 0 against 1.
    EXPECT_EQ(rows[DishKeys[i].key], 1) << DishKeys[i].key;
  }
  EXPECT_EQ(DishFullRowCount, 26);
  EXPECT_EQ(DishAuthoredRowCount, 86);
  // The other direction: a row whose key is not among the dish keys.
  for (const auto &[key, n] : rows) EXPECT_TRUE(keys.count(key)) << key << " is no dish";
}

TEST_F(Recipes, ARebuildWritesItsFieldsAndKeepsTheRest) {
  build();
  // A recipe the tables do not know must outlast the rebuild, with its price.
  Recipe own;
  own.key = u"pieOfTheHouse";
  own.price = 99;
  *s.recipes.getOrCreate(u"pieOfTheHouse") = own;
  Recipe &oatmeal = *s.recipes.find(u"oatmeal");
  // Copied before the edits, since oatmeal refers to the record in the map itself.
  const std::vector<std::string> ingredients = List(oatmeal.ingredients);
  oatmeal.rarity = 55;
  oatmeal.price = 42;
  oatmeal.customName = u"Porridge";
  oatmeal.effect = u"warm";
  oatmeal.locked = 1;
  // From here to likedBy come fields the build writes again; the five edits before them are fields
  // it leaves alone.
  oatmeal.equipment = u"Grill";
  oatmeal.ingredients.New() = u"salt";
  oatmeal.time = 1;
  oatmeal.likedBy = u"nobles";
  // The build locks this drink again, yet it does not clear the lock set on oatmeal above.
  s.recipes.find(u"goldWaterCup")->locked = 0;
  const std::vector<std::string> sets = List(s.recipes.find(u"grainDrink")->sets);
  buildDishCatalogue(s);
  // Running it twice more would show lists that grow with each build: ingredients, sets, tags and
  // image references must stay as after the first.
  buildDishCatalogue(s);
  // The 135 of the catalogue and the one added here.
  EXPECT_EQ(s.recipes.count(), 136);
  ASSERT_NE(s.recipes.find(u"pieOfTheHouse"), nullptr);
  EXPECT_EQ(s.recipes.find(u"pieOfTheHouse")->price, 99);
  const Recipe &rebuilt = at(u"oatmeal");
  EXPECT_EQ(List(rebuilt.ingredients), ingredients);
  EXPECT_EQ(Text(rebuilt.equipment), Text(at(u"kasha").equipment));
  EXPECT_EQ(rebuilt.time, 8);
  EXPECT_NE(Text(rebuilt.likedBy), "nobles");
  EXPECT_EQ(rebuilt.rarity, 55);
  EXPECT_EQ(rebuilt.price, 42);
  EXPECT_EQ(Text(rebuilt.customName), "Porridge");
  EXPECT_EQ(Text(rebuilt.effect), "warm");
  EXPECT_EQ(rebuilt.locked, 1);
  EXPECT_EQ(at(u"goldWaterCup").locked, 1);
  EXPECT_EQ(List(at(u"grainDrink").sets), sets);
  EXPECT_EQ(List(at(u"grainDrink").sets), std::vector<std::string>{"simple"});
  EXPECT_EQ(at(u"breadSoup").tags.count(), 0);
  EXPECT_EQ(at(u"ale").tags.count(), 1);
  EXPECT_EQ(Images.references(at(u"ale").icon.get()), 1);
}

TEST(RecipeOperations, SetupAndIngredients) {
  Ko::Test::PlaceholderAssets assets;
  Map<String, BaseResources> resources;
  resources.getOrCreate(u"Flour");
  {
    Recipe r;
    r.ingredients.New() = u"old";
    CacheRef<Image> icon(AssetIds::Image::recipe_ale);
    // Setup also empties the ingredient list, so "old" is gone before new ones are added.
    r.setup(icon, u"Ovens");
    EXPECT_EQ(Text(r.equipment), "Ovens");
    EXPECT_EQ(r.icon.get(), icon.get());
    EXPECT_EQ(Images.references(icon.get()), 2);
    EXPECT_EQ(r.ingredients.count(), 0);
    // The second argument keeps an ingredient that the resources lack. "flour" is found as "Flour"
    // and stored as written here, "sugar" is dropped, and "egg" is kept because of true.
    r.addIngredient(u"flour", false, resources).addIngredient(u"sugar", false, resources).addIngredient(u"egg", true, resources);
    EXPECT_EQ(List(r.ingredients), (std::vector<std::string>{"flour", "egg"}));
  }
}
}  // namespace
