// The script functions over goods, recipes and the menu, and the progression switches.
#include <string>
#include <vector>

#include "game/ai/need.h"
#include "game/characters/threats.h"
#include "game/base/mode.h"
#include "game/gui/game_windows.h"
#include "game/tavern/recipe.h"
#include "game/tavern/tavern_records.h"
#include "tests/game/tavern/goods_fixture.h"

namespace {
using namespace Ko;
using ScriptTest::Results;
using Strings = std::vector<std::string>;

// Adds known recipes to the state that the goods fixture looks after. They are reset on both sides
// of a test, inside the base class's own set-up and tear-down.
class ScriptGoods : public GoodsTest::Goods {
 protected:
  void SetUp() override {
    Goods::SetUp();
    tavernState.knownRecipes.reset();
  }
  void TearDown() override {
    tavernState.knownRecipes.reset();
    Goods::TearDown();
  }
  // Creates or reuses the recipe of a key. The price keeps its fraction, which the menu test needs
  // to show the truncation, and all dishes share one rarity, so in the random draws the set word
  // is what tells them apart.
  static Recipe &Dish(const Char *key, Int kind, Flt price, const Char *set = nullptr) {
    Recipe &r = *scenario.recipes.getOrCreate(String(key));
    r.key = key;
    r.kind = kind;
    r.price = price;
    r.rarity = 10;
    if (set) r.sets.add(String(set));
    return r;
  }
};

TEST_F(ScriptGoods, APackIsNeverNegativeAndATakeReturnsTheShortfall) {
  EXPECT_EQ(Results("ResourcesGive('fish')"), Strings{});  // two arguments needed
  EXPECT_EQ(GameObjects.count(), 0);
  // A negative amount still builds a pack with one stack in its output storage, but the stack's
  // value is raised to 0 and not stored as -5.
  Results("ResourcesGive('fish', -5)");
  ASSERT_EQ(GameObjects.count(), 1);
  const Vec at = static_cast<const GameObject &>(GameObjects[0]).pos();
  EXPECT_FLOAT_EQ(at.z, -5);
  Storage *part = GameObjects[0].storages.find(STORAGE_OUTPUT);
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->items.count(), 1);
  EXPECT_EQ(part->items[0].value, 0);

  GameObject &store = Store(Vec(4, 0, 4), 1, {u"fish"});
  Stack(*store.storages.find(STORAGE_STOCK), u"fish", 4);
  EXPECT_EQ(Results("ResourcesNumber('fish')"), Strings{"f:4"});
  // Without an amount nothing is taken and nothing is returned. The next call confirms that the
  // four are still there: asked for 10, it takes 4 and answers with the 6 it could not find.
  EXPECT_EQ(Results("ResourcesTake('fish')"), Strings{});
  EXPECT_EQ(Results("ResourcesTake('fish', 10)"), Strings{"f:6"});
  // A stack that has been used up is removed from the storage, not left behind with the value 0.
  EXPECT_EQ(store.storages.find(STORAGE_STOCK)->items.count(), 0);
  EXPECT_EQ(Results("ResourcesNumber('fish')"), Strings{"f:0"});
  EXPECT_EQ(Results("ResourcesTake('fish', 3)"), Strings{"f:3"});
}

TEST_F(ScriptGoods, ResourceRecordsAnswerAndChangeByKey) {
  // The rows share one record, so their order counts: the price of 12.7 is cut to 12 and read back
  // by the next row, and the lock flag stays 0 until a real boolean arrives. Most missing keys
  // answer -1, but ResourcesName gives an empty string.
  struct Case {
    const char *call;
    Strings results;
  } cases[] = {
      {"getResourcesPrice('fish', 12.7)", {"f:12"}},
      {"getResourcesPrice('fish')", {"f:12"}},
      {"getResourcesPrice('nothing', 3)", {"f:-1"}},
      {"getResourcesPrice()", {"f:-1"}},
      {"ResourcesLock('fish', 1)", {"f:0"}},  // only a boolean changes the flag
      {"ResourcesLock('fish', true)", {"f:1"}},
      {"ResourcesLock('fish')", {"f:1"}},
      {"ResourcesLock('nothing', true)", {"f:-1"}},
      {"ResourcesNumber()", {"f:-1"}},
      {"ResourcesName('nothing')", {"s:"}},
      {"ResourcesUse('fish')", {"f:-1"}},  // no series yet
      {"getRandomResources('spices')", {"s:"}},
  };
  for (const Case &c : cases) EXPECT_EQ(Results(c.call), c.results) << c.call;
  // Checks the record as well as the answer, because the fraction has to be gone from the stored
  // price too.
  EXPECT_FLOAT_EQ(scenario.resources.find(String(u"fish"))->price, 12);
  EXPECT_EQ(scenario.resources.find(String(u"fish"))->lock, 1);
}

TEST_F(ScriptGoods, LearningAKnownRecipeIsTrueWithoutANote) {
  Dish(u"stew", 1, 8.9f);
  // The result says whether the recipe was known before the call, so the first lesson answers
  // false although it succeeds and adds a note. An unknown key answers false as well, so false
  // alone does not show that anything was learnt.
  EXPECT_EQ(Results("RecipeLearn('stew')"), Strings{"b:false"});
  EXPECT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(Results("RecipeLearn('stew')"), Strings{"b:true"});
  EXPECT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(Results("RecipeIsKnow('stew')"), Strings{"b:true"});
  EXPECT_EQ(Results("RecipeLearn('nothing')"), Strings{"b:false"});
  EXPECT_EQ(Results("RecipeName('nothing')"), Strings{});
  Results("RenameRecipe('stew', 'Swamp pot')");
  EXPECT_EQ(Results("RecipeName('stew')"), Strings{"s:Swamp pot"});
}

TEST_F(ScriptGoods, TheMenuTakesEveryAddAndKeepsTheRecipesPriceForANegativeOne) {
  Dish(u"stew", 1, 8.9f);
  Dish(u"ale", 2, 3);
  Dish(u"odd", 3, 3);
  EXPECT_EQ(Results("AddToMenu('stew')"), Strings{});  // not known yet
  EXPECT_EQ(Results("InMenuElems()"), Strings{"i:0"});
  Results("UnlockAllRecipes()");
  // A negative price means the recipe's own: 8.9 is cut to 8, just as the explicit 15.8 of the
  // next call is cut to 15.
  Results("AddToMenu('stew', -3)");
  Results("AddToMenu('stew', 15.8)");
  Results("AddToMenu('ale')");
  Results("AddToMenu('odd')");  // a kind without a menu position
  // Three positions from four calls: stew twice, as a repeated dish is not merged, then ale. The
  // odd one is dropped without an error.
  EXPECT_EQ(Results("InMenuElems()"), Strings{"i:3"});
  const Memx<MenuPosition> &menu = tavernState.menuPositions;
  EXPECT_EQ(menu[0].price, 8);
  EXPECT_EQ(menu[1].price, 15);
  // Menu kinds count from 0 and recipe kinds from 1, so kind 1 becomes 0 and kind 2 becomes 1.
  EXPECT_EQ(menu[0].kind, 0);
  EXPECT_EQ(menu[2].kind, 1);
  EXPECT_EQ(Results("InMenu('stew')"), Strings{"b:true"});
  EXPECT_EQ(Results("InMenu('odd')"), Strings{"b:false"});
  EXPECT_EQ(Results("InMenu('')"), Strings{"b:false"});
}

// A tier is looked up as the text of 2 to its power: tier 1 looks for "2" and tier 31 for
// "2147483648". Tier 32 wraps round to "1". Without a tier, with 0 or with a text, the word is
// "-1". Each word belongs to one dish, which makes the random draw predictable.
TEST_F(ScriptGoods, ARandomRecipeIsFilteredByItsTierAsAPowerOfTwo) {
  Dish(u"none", 1, 1, u"-1");
  Dish(u"first", 1, 1, u"2");
  Dish(u"top", 1, 1, u"2147483648");
  Dish(u"wrapped", 1, 1, u"1");
  struct Case {
    const char *call, *key;
  } cases[] = {{"RecipeRandom()", "none"},      {"RecipeRandom(1)", "first"},     {"RecipeRandom(31)", "top"},
               {"RecipeRandom(32)", "wrapped"}, {"getRandomRecipe(0)", "none"}, {"RecipeRandom('1')", "none"}};
  for (const Case &c : cases) EXPECT_EQ(Results(c.call), Strings{std::string("s:") + c.key}) << c.call;
  Results("RecipeLearn('first')");
  // True as the second argument leaves out known recipes, and the tier has no other dish. The 0 in
  // the next call is no boolean and filters nothing, although Lua itself treats 0 as true.
  EXPECT_EQ(Results("RecipeRandom(1, true)"), Strings{"s:"});
  EXPECT_EQ(Results("RecipeRandom(1, 0)"), Strings{"s:first"});
}

// Mode locks, needs, threats and the tavern's flags are global, so each switch a test turns is put
// back here before the goods fixture clears its own state.
class ScriptSwitches : public GoodsTest::Goods {
 protected:
  void TearDown() override {
    clearModeLocks();
    scenario.professions.clear();
    needCatalogue.clear();
    threats.kinds[0].locked = 0;
    tavernState.unlockedSpecialGuests.clear();
    tavernState.shiftsUnlocked = tavernState.ratMeatUnlocked = 0;
    Goods::TearDown();
  }
};

TEST_F(ScriptSwitches, FlagsTakeTheLuaTruthAndStoreTheirOwnSense) {
  Profession &cook = *scenario.professions.getOrCreate(String(u"cook"));
  NeedBase &hunger = *needCatalogue.getOrCreate(String(u"hunger"));
  // Any value but nil and false counts as true, so the 0 locks the cook. The answers differ in
  // sense: LockShifts returns whether shifts are unlocked, false after locking, while
  // RatMeatLocked returns whether the meat is locked.
  struct Case {
    const char *call;
    Strings results;
  } cases[] = {
      {"ProfessionLock('cook')", {"f:0"}},  // one argument only reads
      {"ProfessionLock('cook', 0)", {"f:1"}},
      {"ProfessionLock('nobody', true)", {"f:-1"}},
      {"LockShifts(true)", {"b:false"}},
      {"LockShifts()", {"b:false"}},
      {"LockShifts(false)", {"b:true"}},
      {"RatMeatLocked(false)", {"b:false"}},
      {"LocksRats(1)", {"b:true"}},
  };
  for (const Case &c : cases) EXPECT_EQ(Results(c.call), c.results) << c.call;
  EXPECT_TRUE(cook.locked);
  EXPECT_EQ(tavernState.shiftsUnlocked, 1);
  // RatMeatLocked(false) answered false, yet the stored flag is 1, because the tavern keeps the
  // opposite sense.
  EXPECT_EQ(tavernState.ratMeatUnlocked, 1);
  EXPECT_TRUE(threats.ratsLocked());

  Results("NeedLock('hunger', false)");
  EXPECT_EQ(hunger.locked, 0);
  // Unlocking a need clears both of its flags, not just the lock.
  EXPECT_EQ(hunger.notUnlocked, 0);
  Results("NeedAllLock()");
  EXPECT_EQ(hunger.locked, 1);

  tavernState.unlockedSpecialGuests.clear();
  // Neither the empty key nor the second 'bard' adds an entry, so one guest remains.
  Results("UnlockSpecial('')");
  Results("UnlockSpecial('bard')");
  Results("UnlockSpecial('bard')");
  ASSERT_EQ(tavernState.unlockedSpecialGuests.count(), 1);
}

TEST_F(ScriptSwitches, AModeLockNeedsABooleanToUnlock) {
  Results("ModeLock(4, 0)");  // not a boolean: the default locks
  EXPECT_EQ(modeOfId(4)->locked, 1);
  Results("ModeLock(4, false)");
  EXPECT_EQ(modeOfId(4)->locked, 0);
  // Neither these two modes nor a mode number given as text can be locked by the call, so the loop
  // finds all nine modes open.
  Results("ModeLock(9)");
  Results("ModeLock(5)");
  Results("ModeLock('2')");
  for (Int id = 1; id <= 9; ++id) EXPECT_EQ(modeOfId(id)->locked, 0) << id;
}
}  // namespace
