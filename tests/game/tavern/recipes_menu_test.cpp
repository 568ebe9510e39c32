// Recipes and the menu: the suggested price and time band, what cooking lacks, the recipe
// records of every version, and the menu's positions with their availability.
#include "content/asset_ids.h"
#include "game/content/list_elm.h"
#include "game/tavern/recipe.h"
#include "game/tavern/room.h"
#include "tests/game/tavern/goods_fixture.h"

using namespace GoodsTest;

namespace {
// Checks how recipes are priced, graded by time, tested for missing things and stored, and how
// menu positions take a recipe over and decide whether it can be sold. The helpers put a recipe
// into the scenario, a cauldron into the world and a position on the tavern's menu; a test then
// changes stock, fuel or objects and calls refresh before it reads the availability. All of this
// is state shared beyond one test, so the tests that set language texts clear them again.
class RecipesAndMenu : public Goods {
 protected:
  // Fetches or creates the recipe, so a second call with the same key would add its ingredients to
  // the first dish. Callers keep earlier results while they add more dishes, so the container must
  // not move its elements.
  static Recipe &Dish(const Char *key, std::initializer_list<const Char *> ingredients, const Char *equipment = u"") {
    Recipe &r = *scenario.recipes.getOrCreate(String(key));
    r.key = key;
    r.kind = 1;
    r.setup(CacheRef<Image>(), String(equipment));
    for (const Char *i : ingredients) r.addIngredient(String(i), true, scenario.resources);
    return r;
  }
  // The group name is the link to a recipe's equipment string. The storage is not touched here, so
  // the object counts as a cauldron without a fuel store until a test asks for its supply part.
  static GameObject &Cauldron() {
    GameObject &o = GameObjects.New();
    o.setId(UID().makeNew());
    o.groups.add(String(u"Cauldrons"));
    ObjectGroups::add(o);
    return o;
  }
  // makeFood also changes the recipe: it marks it as on the menu and fills in a price below zero.
  static MenuPosition &Position(Recipe &r) {
    MenuPosition &p = tavernState.menuPositions.New();
    p.makeFood(r);
    return p;
  }
};

// The tier 1 rows fit one reckoning: the base plus twice the ingredient prices, times 1.1, less
// 2.2, with the fraction cut. Flour gives 20 + 10 = 30, then 33, then 30.8 and so 30; three fish
// give 15 + 24 = 39, then 42.9, then 40.7 and so 40.
TEST_F(RecipesAndMenu, TheSuggestedPriceFollowsTierIngredientsAndTime) {
  scenario.resources.find(String(u"fish"))->currentPrice = 4.0f;
  scenario.resources.find(String(u"water"))->currentPrice = 1.5f;
  scenario.resources.find(String(u"flour"))->currentPrice = 5.0f;
  struct Case {
    Int tier;
    std::vector<const Char *> ingredients;
    Flt time;
    Int price;
  } cases[] = {
      {2, {u"fish", u"water"}, 6.0f, 52},            // 15 + 8 + 3, then x1.1 and 13.2
      {1, {u"flour"}, -1.0f, 30},                    // one ingredient: base 20
      {1, {u"fish", u"fish", u"fish"}, -1.0f, 40},   // three times counts six times
      {1, {}, -1.0f, 14},                            // none: base 15
      {1, {u"unobtainium"}, -1.0f, 19},              // an unknown key adds nothing
  };
  for (const Case &c : cases) {
    Recipe r;
    r.tier = c.tier;
    r.time = c.time;
    for (const Char *i : c.ingredients) r.addIngredient(String(i), true, scenario.resources);
    EXPECT_EQ(r.computePrice(), c.price) << c.tier << " " << c.ingredients.size();
  }
}

TEST_F(RecipesAndMenu, TheTimeBandsHaveTheirEdges) {
  // A value on an edge belongs to the band above it: 0.99 is still level 1 and 1 is level 2. A
  // negative time has level 0, apart from a time of 0, and the top band is open, so 8 and 50 both
  // give 5.
  const std::pair<Flt, Int> cases[] = {{-1, 0}, {0, 1}, {0.99f, 1}, {1, 2}, {2, 3}, {3.9f, 3}, {4, 4}, {8, 5}, {50, 5}};
  for (auto [time, level] : cases) {
    Recipe r;
    r.time = time;
    EXPECT_EQ(r.timeLevel(), level) << time;
  }
}

TEST_F(RecipesAndMenu, MissingThingsComeAsLinesIngredientsLastFirst) {
  langTexts.set(String(u"menu.missingIngredient"), String(u"Missing:"), false);
  // #name1 is replaced by the equipment's name. No text is set for Cauldrons, so the group key
  // itself is shown.
  langTexts.set(String(u"menu.missingEquipment"), String(u"No #name1"), false);
  langTexts.set(String(u"menu.unusableEquipment"), String(u"Broken #name1"), false);
  langTexts.set(String(u"resources.flour"), String(u"Flour"), false);
  langTexts.set(String(u"resources.fish"), String(u"Fish"), false);
  // An ingredient that is no known resource gets no line, which is why unobtainium is absent from
  // the text. The equipment follows the ingredients.
  Recipe &stew = Dish(u"stew", {u"flour", u"fish", u"unobtainium"}, u"Cauldrons");
  EXPECT_EQ(Text(stew.missingText()), "Missing: Fish\nMissing: Flour\nNo Cauldrons");
  EXPECT_FALSE(stew.cookableNow());
  Stock()["flour"] = 1;
  Stock()["fish"] = 2;
  GameObject &cauldron = Cauldron();
  // At condition 0 the cauldron counts as present but unusable, so its line changes to the other
  // text instead of going away.
  cauldron.condition = 0;
  EXPECT_EQ(Text(stew.missingText()), "Broken Cauldrons");
  cauldron.condition = 100;
  EXPECT_EQ(Text(stew.missingText()), "");
  // The recipe list also counts the unknown ingredient as missing.
  EXPECT_FALSE(stew.cookableNow());
  Recipe &soup = Dish(u"soup", {u"fish"}, u"Cauldrons");
  EXPECT_TRUE(soup.cookableNow());
  soup.customName = u"Grandma's soup";
  EXPECT_EQ(Text(soup.displayName()), "Grandma's soup");
  // The texts outlive the test; left in place, they would give names to things that other tests
  // expect to show as bare keys.
  langTexts.map.clear();
}

TEST_F(RecipesAndMenu, ListRowsMarkWhatIsOnTheMenuAndWhatCannotBeCookedNow) {
  langTexts.set(String(u"resources.fish"), String(u"Fish"), false);
  Recipe &soup = Dish(u"soup", {u"fish"});
  soup.customName = u"Fish soup";
  ListElm row;
  EXPECT_FALSE(RecipeListRow::set(row, nullptr));
  ASSERT_TRUE(RecipeListRow::set(row, &soup));
  EXPECT_EQ(Text(row.text), "Fish soup");
  EXPECT_EQ(Text(row.key), "soup");
  EXPECT_FALSE(row.image2.get());
  EXPECT_EQ(row.image3.id(), AssetIds::Image::menu_warning);
  // Cookable and on the menu: the marker, and the warning gone from the row it fills again.
  Stock()["fish"] = 1;
  // The flag is set by hand and no menu position is made, so the marker in the row comes from the
  // recipe itself.
  soup.onMenu = 1;
  ASSERT_TRUE(RecipeListRow::set(row, &soup));
  EXPECT_EQ(row.image2.id(), AssetIds::Image::world_neededIcon);
  EXPECT_FALSE(row.image3.get());

  ListElm resourceRow;
  EXPECT_FALSE(BaseResources::toListElm(resourceRow, nullptr));
  ASSERT_TRUE(BaseResources::toListElm(resourceRow, scenario.resources.find(String(u"fish"))));
  EXPECT_EQ(Text(resourceRow.text), "Fish");
  EXPECT_EQ(Text(resourceRow.key), "fish");
  // This is part of the test and not just tidying: without the texts, the rows below must fall
  // back to the keys.
  langTexts.map.clear();

  // Nothing names them yet: the rows show their keys.
  soup.customName.clear();
  ASSERT_TRUE(RecipeListRow::set(row, &soup));
  EXPECT_EQ(Text(row.text), "soup");
  ASSERT_TRUE(BaseResources::toListElm(resourceRow, scenario.resources.find(String(u"fish"))));
  EXPECT_EQ(Text(resourceRow.text), "fish");
}

TEST_F(RecipesAndMenu, ARecipeRoundTripKeepsEveryFieldAndTheIngredientOrder) {
  Recipe r;
  r.key = u"pie";
  r.secondText = u"second";
  r.number = 7;
  r.rarity = 2.5f;
  r.kind = 1;
  r.tier = 3;
  r.tags.getOrCreate(String(u"sweet"))->set(Int(2));
  r.price = 44;
  r.time = 5;
  r.dirt = 3;
  r.locked = 1;
  r.equipment = u"Ovens";
  r.likedBy = u"nobles";
  r.region = u"Sambria";
  r.effect = u"sugarRush";
  for (const Char *i : {u"flour", u"milk", u"eggs"}) r.addIngredient(String(i), true, scenario.resources);
  r.sets.add(String(u"simple"));
  r.cookAnimation = u"knead";
  r.extra.vessel = 2;
  r.extra.cookSlotModel = UID(1, 1, 1, 1);
  r.onMenu = 1;
  r.customName = u"Grandma's Pie";
  r.illegal = 1;
  // A field written and read with different sizes would shift the ones behind it, so a check on
  // one field also guards those stored ahead of it.
  const Bytes bytes = Written([&](File &f) { EXPECT_TRUE(r.save(f)); });
  Recipe back;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(back.load(in));
  EXPECT_EQ(Text(back.key), "pie");
  EXPECT_EQ(back.number, 7);
  EXPECT_EQ(back.tier, 3);
  EXPECT_TRUE(back.hasTag(String(u"SWEET")));
  EXPECT_FALSE(back.hasTag(String(u"spicy")));
  EXPECT_EQ(back.locked, 1);
  EXPECT_EQ(Text(back.likedBy), "nobles");
  EXPECT_EQ(Text(back.effect), "sugarRush");
  ASSERT_EQ(back.ingredients.count(), 3);
  // The order matters beyond looks: missingText goes through the ingredients last first, so a load
  // that reversed them would turn its lines round.
  EXPECT_EQ(Text(back.ingredients[0]), "flour");
  EXPECT_EQ(Text(back.ingredients[1]), "milk");
  EXPECT_EQ(Text(back.ingredients[2]), "eggs");
  EXPECT_TRUE(back.usesIngredient(String(u"MILK")));
  EXPECT_EQ(Text(back.cookAnimation), "knead");
  EXPECT_EQ(back.extra.vessel, 2);
  EXPECT_EQ(back.extra.cookSlotModel, UID(1, 1, 1, 1));
  EXPECT_EQ(back.extra.eatModel, AssetIds::Object::recipe_eatModel);
  EXPECT_EQ(back.onMenu, 1);
  EXPECT_EQ(Text(back.customName), "Grandma's Pie");
  EXPECT_EQ(back.illegal, 1);
}

TEST_F(RecipesAndMenu, AVersion3RecipeLeavesTheLaterFieldsAlone) {
  // The order of the puts is the format. The tag count of 0 means that no tags follow, the
  // ingredient count of 1 is followed by one string, and the record closes with the word recipe.
  const Bytes bytes = Written([](File &f) {
    Int version = 3, number = 9, kind = 2, tier = 2, tags = 0, obsolete = 0, count = 1;
    Flt rarity = 4, price = 12, time = 0.1f, dirt = 1;
    Byte locked = 0;
    f.put(&version, 4);
    f.putStr(u"ale");
    f.putUID(UID());
    f.putStr(u"");
    f.put(&number, 4);
    f.put(&rarity, 4);
    f.put(&kind, 4);
    f.put(&tier, 4);
    f.put(&tags, 4);
    f.put(&obsolete, 4);
    f.put(&price, 4);
    f.put(&time, 4);
    f.put(&dirt, 4);
    f.put(&locked, 1);
    f.putStr(u"");
    f.put(&count, 4);
    f.putStr(u"cereals");
    f.putStr(u"recipe");
  });
  Recipe r;
  // Version 3 has none of these fields. They are filled beforehand, so that a reset to defaults
  // would be noticed as well as a stray read.
  r.likedBy = u"outlaws";
  r.region = u"Yorevale";
  r.effect = u"cheer";
  r.sets.add(String(u"simple"));
  r.cookAnimation = u"pour";
  r.extra.vessel = 1;
  r.onMenu = 1;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(r.load(in));
  EXPECT_EQ(Text(r.key), "ale");
  EXPECT_EQ(r.kind, 2);
  EXPECT_FLOAT_EQ(r.price, 12);
  ASSERT_EQ(r.ingredients.count(), 1);
  EXPECT_EQ(Text(r.likedBy), "outlaws");
  EXPECT_EQ(Text(r.region), "Yorevale");
  EXPECT_EQ(Text(r.effect), "cheer");
  EXPECT_EQ(r.sets.count(), 1);
  EXPECT_EQ(Text(r.cookAnimation), "pour");
  EXPECT_EQ(r.extra.vessel, 1);
  EXPECT_EQ(r.onMenu, 1);
}

TEST_F(RecipesAndMenu, TheCatalogueRoundTripsInKeyOrder) {
  Dish(u"stew", {u"fish"}).price = 30;
  Dish(u"ale", {u"water"}).kind = 2;
  const Bytes bytes = Written([](File &f) { EXPECT_TRUE(saveRecipeCatalogue(f, scenario.recipes)); });
  ContentMap<Recipe> back;
  // This entry is not in the file; the count of 2 after loading shows that the map is emptied
  // first and not merged into.
  back.getOrCreate(String(u"stale"));
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(loadRecipeCatalogue(in, back));
  ASSERT_EQ(back.count(), 2);
  EXPECT_EQ(Text(back.key(0)), "ale");
  EXPECT_EQ(back[0].kind, 2);
  EXPECT_FLOAT_EQ(back.find(String(u"STEW"))->price, 30);
}

// The menu ------------------------------------------------------------------------------------

TEST_F(RecipesAndMenu, ACauldronDishNeedsACauldronWithFuelOrWithoutAFuelStore) {
  Stock()["fish"] = 1;
  Recipe &stew = Dish(u"stew", {u"fish"}, u"Cauldrons");
  // A fuel store has to hold at least this much: 2 is refused below and 3 is enough.
  stew.fuel = 3;
  MenuPosition &p = Position(stew);
  p.refresh();
  EXPECT_EQ(p.available, 0);
  EXPECT_EQ(p.warningIcon.get(), CacheRef<Image>(AssetIds::Image::menu_warning).get());
  GameObject &fuelled = Cauldron();
  // Asking for the supply part gives this cauldron a fuel store. The item reference is good only
  // up to the clear further down.
  Item &fuel = fuelled.storagePart(STORAGE_SUPPLY).items.New();
  fuel.value = 2;
  p.refresh();
  EXPECT_EQ(p.available, 0);
  fuel.value = 3;
  p.refresh();
  EXPECT_EQ(p.available, 1);
  EXPECT_FALSE(p.warningIcon.is());
  // An emptied store differs from no store: the part still exists, so the cauldron is out of fuel.
  fuelled.storagePart(STORAGE_SUPPLY).items.clear();
  p.refresh();
  EXPECT_EQ(p.available, 0);
  Cauldron();  // no fuel store at all
  p.refresh();
  EXPECT_EQ(p.available, 1);
  Stock()["fish"] = 0;
  p.refresh();
  EXPECT_EQ(p.available, 0);
}

TEST_F(RecipesAndMenu, OnlyFoodAndDrinkOfAKnownRecipeWithItsStockCanBeAvailable) {
  Stock()["fish"] = 1;
  Recipe &soup = Dish(u"soup", {u"fish"});
  Recipe &odd = Dish(u"odd", {u"fish", u"unobtainium"});
  MenuPosition other;
  // Soup could be cooked at once, so the refusal comes from the position's kind alone.
  other.makeOther(soup);
  EXPECT_EQ(other.kind, 6);
  other.refresh();
  EXPECT_EQ(other.available, 0);
  EXPECT_TRUE(other.warningIcon.is());
  MenuPosition drink;
  drink.makeDrink(soup);
  drink.refresh();
  EXPECT_EQ(drink.available, 1);
  MenuPosition unknown;
  // Built by hand as food under a key that no recipe has; refresh must cope with finding nothing.
  unknown.kind = 0;
  unknown.key = u"noSuchRecipe";
  unknown.refresh();
  EXPECT_EQ(unknown.available, 0);
  MenuPosition &missing = Position(odd);
  MenuPosition &fine = Position(soup);
  tavernState.refreshMenu();
  EXPECT_EQ(missing.available, 0);
  EXPECT_EQ(fine.available, 1);
}

TEST_F(RecipesAndMenu, APositionFromARecipeTakesItsPriceAndMarksIt) {
  langTexts.set(String(u"recipe.soup"), String(u"Soup"), false);
  Recipe &soup = Dish(u"soup", {u"fish"});
  // The price is cut and not rounded, so 12.9 becomes 12.
  soup.price = 12.9f;
  MenuPosition &p = Position(soup);
  EXPECT_EQ(p.kind, 0);
  EXPECT_EQ(p.price, 12);
  EXPECT_EQ(Text(p.key), "soup");
  EXPECT_EQ(Text(p.name), "Soup");
  EXPECT_EQ(soup.onMenu, 1);
  EXPECT_TRUE(menuContains(String(u"SOUP")));
  EXPECT_FALSE(menuContains(String(u"stew")));
  // With the name emptied, recipeDisplayName finds the text again and writes it back into the
  // position, so asking for the name changes its argument.
  p.name = u"";
  EXPECT_EQ(Text(recipeDisplayName(p)), "Soup");
  EXPECT_EQ(Text(p.name), "Soup");
  Room room;
  room.id = 3;
  room.servicePrice = 21;
  MenuPosition bath, sleep, none;
  bath.makeRoomService(room, 5);
  sleep.makeRoomService(room, 2);
  // 3 is no room service that can be offered, so this position keeps a roomId of -1, unlike 5 for
  // the bath and 2 for sleep.
  none.makeRoomService(room, 3);
  EXPECT_EQ(bath.roomId, 3);
  EXPECT_EQ(bath.price, 21);
  EXPECT_EQ(bath.icon.get(), CacheRef<Image>(AssetIds::Image::menu_service_bath).get());
  EXPECT_EQ(sleep.icon.get(), CacheRef<Image>(AssetIds::Image::menu_service_sleep).get());
  EXPECT_EQ(none.roomId, -1);
  langTexts.map.clear();
}

TEST_F(RecipesAndMenu, ARecipeWithoutAPriceGoesOnTheMenuAtItsSuggestedPrice) {
  // The built-in catalogue leaves the price at -1; the menu must not sell at it.
  scenario.resources.find(String(u"flour"))->currentPrice = 5.0f;
  Recipe &bread = Dish(u"bread", {u"flour"});
  bread.time = -1.0f;
  ASSERT_LT(bread.price, 0);
  MenuPosition &food = Position(bread);
  EXPECT_EQ(food.price, 30);
  // The suggested price is stored in the recipe too, so it no longer counts as unpriced.
  EXPECT_FLOAT_EQ(bread.price, 30.0f);
  Recipe &ale = Dish(u"ale", {u"flour"});
  ale.time = -1.0f;
  ale.kind = 2;
  MenuPosition drink;
  drink.makeDrink(ale);
  EXPECT_EQ(drink.price, 30);
  // A recipe priced at 0 keeps it: only a missing price is filled in.
  Recipe &gift = Dish(u"gift", {u"flour"});
  gift.price = 0;
  EXPECT_EQ(Position(gift).price, 0);
}

TEST_F(RecipesAndMenu, AVersion1PositionKeepsItsPriceStateAndFactor) {
  // Version 1 has no price state or factor, so the 3 and 0.5 expected below do not come from the
  // file but from the newly made position.
  const Bytes bytes = Written([](File &f) {
    Int version = 1, price = 17, kind = 1, room = -1;
    Byte available = 1;
    f.put(&version, 4);
    f.putStr(u"");
    f.putStr(u"");
    f.put(&price, 4);
    f.put(&kind, 4);
    f.put(&available, 1);
    f.put(&room, 4);
    f.putStr(u"ale");
    f.putStr(u"MenuPosition");
  });
  MenuPosition p;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(p.load(in));
  EXPECT_EQ(p.price, 17);
  EXPECT_EQ(Text(p.key), "ale");
  EXPECT_EQ(p.priceState, 3);
  EXPECT_FLOAT_EQ(p.priceFactor, 0.5f);
}
}  // namespace
