// A dish's quality from the cook, the ingredients it carries, the device and chance; the list of
// waiting dishes with its claims, and a waiting dish read back from a save.
#include <gtest/gtest.h>

#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/tavern/item.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/recipe.h"
#include "game/tavern/storage.h"
#include "support/fixture_tavern.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

// Makes an item as a worker carries it: one pack with one unit of the resource. The key is set on
// the item and on the pack inside it.
Item Pack(const char16_t *key, Int quality) {
  Item item;
  item.kind = ITEM_RESOURCE;
  item.key = key;
  item.value = 1;
  ResourcesPack &pack = item.contents.New();
  pack.key = key;
  pack.amount = 1;
  pack.quality = quality;
  return item;
}

// Sets up a tavern with a cook and two recipes: stew needs two ingredients, tea none. With the
// cook's own share at nothing, a test picks the score through the stove and the carried packs, so
// each quality can be worked out by hand.
class Dishes : public ::testing::Test {
 protected:
  void SetUp() override {
    Recipe &stew = *scenario.recipes.getOrCreate(String(u"stew"));
    stew.key = u"stew";
    stew.kind = 1;
    // Added to the stove's dirtness when the stew is cooked.
    stew.dirt = 7;
    stew.ingredients.add(String(u"pork"));
    stew.ingredients.add(String(u"flour"));
    Recipe &tea = *scenario.recipes.getOrCreate(String(u"tea"));
    tea.key = u"tea";
    tea.kind = 2;
    // A cook whose own share of the score is nothing: the device's "cook" value sets it.
    cook_ = &tavern_.worker(Vec(4, 0, 4));
    cook_->level = 0;
    cook_->focus[0] = -0.5f;
    // A sure success would give quality 3 and hide the score.
    cook_->sureSuccesses = 0;
  }
  void TearDown() override {
    // Recipes and waiting dishes are global, and the listed dishes belong to this test's objects.
    scenario.recipes.clear();
    preparedDishes.clear();
  }
  GameObject &Stove(Flt cookValue) {
    GameObject &stove = tavern_.object(Vec(5, 0, 5), {u"stoves"});
    stove.var(String(u"cook")).set(cookValue);
    return stove;
  }
  // A dish of the recipe in the object's output part.
  static Item &Dish(GameObject &holder, const char16_t *recipe) {
    Item &dish = holder.storagePart(STORAGE_OUTPUT).items.New();
    dish.setDish(*scenario.recipes.find(String(recipe)));
    // The list answers with the object that holds a dish, so the link is set before the dish is
    // added.
    dish.holder.set(&holder);
    return dish;
  }

  FixtureTavern tavern_;
  Worker *cook_ = nullptr;
};

TEST_F(Dishes, TheScoreGivesTheQualityAndAnExcellentDishPleasesTheCook) {
  // A score of 110 already makes quality 3, and 50 still makes quality 1; the values just beside
  // them, 109.9 and 50.01, both give 2.
  struct Case {
    const char16_t *recipe;
    Flt cookValue;
    Int quality;
  } cases[] = {
      {u"tea", 110, 3}, {u"tea", 50, 1}, {u"tea", 50.01f, 2}, {u"tea", 109.9f, 2},
      // Without ingredients there is no bonus: the score alone decides.
      {u"tea", 60, 2},
  };
  for (const Case &c : cases) {
    // The mood from an excellent dish would otherwise still be there when the next case checks for
    // none.
    cook_->moods.clear();
    DishInfo dish;
    dish.setRecipe(*scenario.recipes.find(String(c.recipe)));
    // With 1.0 as the last argument the stove's value becomes the score unchanged.
    dish.rollQuality(*cook_, &Stove(c.cookValue), 1.0f);
    EXPECT_EQ(dish.quality, c.quality) << c.cookValue;
    EXPECT_EQ(cook_->findMood(String(u"crticSucces")) != nullptr, c.quality == 3) << c.cookValue;
  }
  EXPECT_EQ(dishQualityOf(110), 3);
  EXPECT_EQ(dishQualityOf(50), 1);
  EXPECT_EQ(dishQualityOf(50.01f), 2);
}

TEST_F(Dishes, CarriedIngredientsRaiseTheScoreAndAreUsedUp) {
  // Two good packs for two ingredients give 100, one gives 50; the stove adds 10.
  cook_->inventory.New() = Pack(u"pork", 3);
  cook_->inventory.New() = Pack(u"flour", 3);
  // Water is not part of the recipe, so it must neither count nor be used up.
  cook_->inventory.New() = Pack(u"water", 3);
  GameObject &stove = Stove(10);
  DishInfo both;
  both.setRecipe(*scenario.recipes.find(String(u"stew")));
  both.rollQuality(*cook_, &stove, 1.0f);
  // 100 + 10 = 110 just reaches the best quality.
  EXPECT_EQ(both.quality, 3);
  ASSERT_EQ(cook_->inventory.count(), 1);
  EXPECT_TRUE(cook_->inventory[0].isResource(String(u"water")));
  EXPECT_FLOAT_EQ(stove.var(String(u"dirtness")).asFloat(), 7);

  // Pork is missing this time, so only one of the two ingredients adds to the score.
  cook_->inventory.New() = Pack(u"flour", 3);
  DishInfo one;
  one.setRecipe(*scenario.recipes.find(String(u"stew")));
  one.rollQuality(*cook_, &stove, 1.0f);
  EXPECT_EQ(one.quality, 2);  // 50 + 10
  // The flour is gone and the water is left.
  EXPECT_EQ(cook_->inventory.count(), 1);
}

TEST_F(Dishes, SureSuccessesMakeExcellentDishesWhateverTheChance) {
  // Each dish uses up one of these, so two are excellent and the third depends on its score again.
  cook_->sureSuccesses = 2;
  for (int i = 0; i < 2; ++i) {
    DishInfo dish;
    dish.setRecipe(*scenario.recipes.find(String(u"tea")));
    // Cooking without a device is allowed.
    dish.rollQuality(*cook_, nullptr, 0.5f);
    EXPECT_EQ(dish.quality, 3);
  }
  EXPECT_EQ(cook_->sureSuccesses, 0);
  DishInfo after;
  after.setRecipe(*scenario.recipes.find(String(u"tea")));
  after.rollQuality(*cook_, nullptr, 0.5f);
  // No ingredients, no stove and nothing from the cook leave a score in the lowest range.
  EXPECT_EQ(after.quality, 1);
}

TEST_F(Dishes, TheNewestFreeDishIsFoundAndAClaimHoldsOnlyWhileTheClaimerLives) {
  GameObject &first = tavern_.object(Vec(2, 0, 2), {u"counters"});
  GameObject &second = tavern_.object(Vec(3, 0, 2), {u"counters"});
  preparedDishes.add(Dish(first, u"stew"));
  Item &later = Dish(second, u"stew");
  preparedDishes.add(later);
  // Adding a dish to the list also marks the item as waiting.
  EXPECT_EQ(later.waiting, 1);
  // Both counters hold a stew, and the one added last is found first. Case does not matter.
  EXPECT_EQ(preparedDishes.find(String(u"STEW")), &second);
  EXPECT_EQ(preparedDishes.find(String(u"tea")), nullptr);

  Worker &waiter = tavern_.worker(Vec(1, 0, 1));
  // A claim gives back the holder and notes the claimer on the dish itself.
  EXPECT_EQ(preparedDishes.reserveFor(String(u"stew"), &waiter), &second);
  EXPECT_EQ(later.dish.reservedBy.get(), &waiter);
  // The newer stew is claimed, so the search moves on to the older one; once that is claimed too,
  // nothing is found.
  EXPECT_EQ(preparedDishes.find(String(u"stew")), &first);
  EXPECT_EQ(preparedDishes.reserveFor(String(u"stew"), cook_), &first);
  EXPECT_EQ(preparedDishes.find(String(u"stew")), nullptr);

  // The waiter leaves (its id no longer matches): its claim no longer holds.
  waiter.setId(UID().makeNew());
  // The dish is free again without anyone having released it, because the search checks each claim
  // against its claimer.
  EXPECT_EQ(preparedDishes.find(String(u"stew")), &second);

  preparedDishes.removeItem(later);
  // Only the given dish leaves the list; the first stew is still in it.
  EXPECT_EQ(preparedDishes.entries.count(), 1);
}

TEST_F(Dishes, AWaitingDishReadFromASaveIsListedAgain) {
  Item dish;
  dish.setDish(*scenario.recipes.find(String(u"stew")));
  // Set by hand, without adding the dish to the list: the mark in the record is what makes loading
  // list it.
  dish.waiting = 1;
  File f;
  f.writeMem();
  ASSERT_TRUE(dish.save(f));
  f.pos(0);
  GameObject &counter = tavern_.object(Vec(2, 0, 2), {u"counters"});
  // The item is read in its place on the counter, so the search can lead back to that object.
  Item &back = counter.storagePart(STORAGE_OUTPUT).items.New();
  ASSERT_TRUE(back.load(f));
  // Nothing here calls add, so the entry comes from the load alone.
  ASSERT_EQ(preparedDishes.entries.count(), 1);
  EXPECT_EQ(preparedDishes.find(String(u"stew")), &counter);
}
}  // namespace
