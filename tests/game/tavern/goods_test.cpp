// Goods: resource prices and random picks, packs and items with their stored forms, storages,
// the searches over the tavern's stores and goods put away or dropped.
#include "engine/math/random.h"
#include "game/ai/actions/device_actions.h"
#include "game/characters/guest.h"
#include "game/base/game_hooks.h"
#include "game/base/save_game.h"
#include "game/frame/starters.h"
#include "game/tavern/prepared_dishes.h"
#include "game/objects/object_work.h"
#include "game/tavern/recipe.h"
#include "game/tavern/resources_pack.h"
#include "game/tavern/room.h"
#include "tests/game/tavern/goods_fixture.h"

using namespace GoodsTest;

namespace {
// The goods' hooks as the start-up fills them, for one test: what they replace comes back after.
class RealGoodsHooks {
 public:
  RealGoodsHooks() { installGoodsHooks(); }
  // Runs even when a failed ASSERT leaves the test early, so the replaced hooks do not reach the
  // next test.
  ~RealGoodsHooks() {
    gameStateHooks = state_;
    gameStateRows.statistics = row_;
  }

 private:
  // Members are initialised before the constructor's body runs, so both copies hold the hooks as
  // they were before installGoodsHooks. Filling them in the body after that call would save the
  // new hooks instead.
  const GameStateHooks state_ = gameStateHooks;
  const SaveRecordRow row_ = gameStateRows.statistics;
};

// Prices ---------------------------------------------------------------------------------------

TEST_F(Goods, ThePriceMovesByTheRollWithinHalfAndTwiceTheBase) {
  // With a base price of 10 the limits are 5 and 20. At 10 a roll of 0.05 gives 10.5; at 20 a rise
  // and at 5 a fall change nothing, and 19.5 with a rise ends at 20.
  struct Case {
    Flt current, roll, expected;
  } cases[] = {{20, 0.05f, 20}, {5, -0.05f, 5}, {10, 0.05f, 10.5f}, {10, -0.05f, 9.5f}, {19.5f, 0.05f, 20}};
  for (const Case &c : cases) {
    // The resource belongs to the shared scenario and keeps the last case's result, so both prices
    // are set again in each pass.
    BaseResources &flour = *scenario.resources.find(String(u"flour"));
    flour.price = 10;
    flour.currentPrice = c.current;
    EXPECT_FLOAT_EQ(flour.updatePrice(c.roll), c.expected) << c.current << " " << c.roll;
    EXPECT_FLOAT_EQ(flour.currentPrice, c.expected);
    // The day's price series holds one value, overwritten each day.
    const Statistic *series = statistics.prices.find(String(u"FLOUR"));
    ASSERT_NE(series, nullptr);
    // The count is still 1 in the fifth pass, after four earlier updates of the same resource. The
    // lookup by "FLOUR" also shows that the series' key matches in any case.
    ASSERT_EQ(series->values.count(), 1);
    EXPECT_FLOAT_EQ(series->values[0], c.expected);
  }
}

TEST_F(Goods, RandomPicksLeaveLockedResourcesOut) {
  // The spice is the only one of its group, and locked.
  for (Int i = 0; i < 20; ++i) EXPECT_EQ(Text(randomResourceKey(String(u"spices"))), "");
  std::map<std::string, int> seen;
  // A fixed seed makes the 200 draws repeat from run to run, so the count of distinct keys below
  // cannot fail by chance.
  Random.seed(UID(1, 2, 3, 4));
  // An empty group name means no restriction by group, so each unlocked resource can come up; four
  // different ones must.
  for (Int i = 0; i < 200; ++i) ++seen[Text(randomResourceKey(String()))];
  EXPECT_EQ(seen.count("saffron"), 0u);
  EXPECT_EQ(seen.size(), 4u);
  for (Int i = 0; i < 20; ++i) {
    const std::string key = Text(randomResourceKey(String(u"LIQUIDS")));
    EXPECT_TRUE(key == "water" || key == "wine") << key;
  }
  // A group without members gives an empty key, as the locked spice did, so callers have to be
  // ready for an empty result.
  EXPECT_EQ(Text(randomResourceKey(String(u"noSuchGroup"))), "");
}

TEST_F(Goods, AnOwnedPickTakesOnlyWhatTheWarehouseHolds) {
  // With nothing in stock there is no pick even when no group is asked for.
  EXPECT_EQ(Text(randomOwnedResourceKey(String())), "");
  Stock()["fish"] = 3;
  // Saffron is in stock but is not food. Flour is food but not in stock, so fish is the only key
  // left to pick.
  Stock()["saffron"] = 1;
  for (Int i = 0; i < 10; ++i) {
    const std::string key = Text(randomOwnedResourceKey(String(u"food")));
    EXPECT_EQ(key, "fish");
  }
  EXPECT_EQ(Text(randomOwnedResourceKey(String(u"alcohols"))), "");
}

// The resource record ------------------------------------------------------------------------

TEST_F(Goods, AVersion0ResourceTakesItsPriceAsTodaysPrice) {
  const Bytes bytes = Written([](File &f) {
    // Version 0 as it lies in the file: key, a second text, a UID, the object id, one skipped
    // number, price, freshness, chart and end tag. It holds no price of the day, which is why load
    // has to take the plain price for it.
    Int version = 0;
    f.put(&version, 4);
    f.putStr(u"cream");
    f.putStr(u"obsolete");
    f.putUID(UID());
    UID object(5, 6, 7, 8);
    f.put(&object, 16);
    Int skipped = 0;
    f.put(&skipped, 4);
    // Freshness is stored as a fraction but kept whole: 5.9 must come back as 5, cut off and not
    // rounded to 6.
    Flt price = 7.5f, fresh = 5.9f;
    f.put(&price, 4);
    f.put(&fresh, 4);
    Int n = 3;
    f.put(&n, 4);
    for (Flt p : {0.5f, 1.5f, 2.5f}) f.put(&p, 4);
    f.putStr(u"baseResources");
  });
  BaseResources r;
  // Cleared by hand before the load, so the check below tells whether reading an old record
  // touches the flag.
  r.watched = 0;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(r.load(in));
  EXPECT_EQ(Text(r.key), "cream");
  EXPECT_EQ(r.objectId, UID(5, 6, 7, 8));
  EXPECT_FLOAT_EQ(r.price, 7.5f);
  EXPECT_FLOAT_EQ(r.currentPrice, 7.5f);
  EXPECT_EQ(r.fresh, 5);
  EXPECT_EQ(r.groups.count(), 0);
  EXPECT_EQ(r.watched, 0);
  // The chart takes the length stored in the file, here 3, and is not filled up to
  // PriceChartPoints.
  ASSERT_EQ(r.chart.count(), 3);
  EXPECT_FLOAT_EQ(r.chart[0], 0.5f);
  EXPECT_FLOAT_EQ(r.chart[2], 2.5f);
}

TEST_F(Goods, AResourceRoundTripKeepsGroupsRecipeAndChartInOrder) {
  BaseResources r;
  r.key = u"lager";
  r.setup(12, 130, CacheRef<Image>(), UID(9, 9, 9, 9));
  r.addGroup(String(u"alcohols")).addGroup(String(u"liquids"));
  r.uRec = u"lager";
  r.currentPrice = 13.25f;
  r.watched = 1;
  r.lock = 1;
  // Each point holds its own index, so a chart shifted by even one place shows: point 37 has to
  // read 37. setup has already given the chart its full length.
  for (Int i = 0; i < r.chart.count(); ++i) r.chart[i] = Flt(i);
  const Bytes bytes = Written([&](File &f) { EXPECT_TRUE(r.save(f)); });
  BaseResources back;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(back.load(in));
  EXPECT_EQ(Text(back.key), "lager");
  ASSERT_EQ(back.groups.count(), 2);
  EXPECT_EQ(Text(back.groups[1]), "liquids");
  EXPECT_EQ(Text(back.uRec), "lager");
  EXPECT_FLOAT_EQ(back.currentPrice, 13.25f);
  EXPECT_EQ(back.watched, 1);
  EXPECT_EQ(back.fresh, 130);
  ASSERT_EQ(back.chart.count(), PriceChartPoints);
  EXPECT_FLOAT_EQ(back.chart[37], 37);
  EXPECT_EQ(back.lock, 1);
}

// Packs ----------------------------------------------------------------------------------------

TEST_F(Goods, APackTakesTheResourcesDescriptionAndRefusesAnUnknownKey) {
  ResourcesPack pack;
  ASSERT_TRUE(pack.set(String(u"FISH"), 0, 4, 3));
  // The pack was asked for as "FISH" and carries the catalogue's spelling, not the caller's.
  EXPECT_EQ(Text(pack.key), "fish");
  EXPECT_EQ(pack.amount, 4);
  EXPECT_EQ(pack.quality, 3);
  ASSERT_EQ(pack.groups.count(), 2);
  EXPECT_FLOAT_EQ(pack.fresh, 10);
  ResourcesPack other;
  EXPECT_FALSE(other.set(String(u"unobtainium"), 0, 10, 2));
  // A refused set leaves the key empty, so the pack does not end up half described.
  EXPECT_EQ(Text(other.key), "");
  EXPECT_FALSE(dropResourcePack(String(u"unobtainium"), 10, 2, Vec()));
  // The unknown key is turned down before any object is made; a refused drop leaves no empty pack
  // in the world.
  EXPECT_EQ(GameObjects.count(), 0);
  // Assigning copies the description and keeps amount and quality.
  ResourcesPack into;
  into.amount = 7;
  into.quality = 1;
  into.assign(pack);
  EXPECT_EQ(Text(into.key), "fish");
  EXPECT_EQ(into.amount, 7);
  EXPECT_EQ(into.quality, 1);
}

TEST_F(Goods, AVersion2PackLoadsTheDefaultsAndVersion3KeepsAmountAndQuality) {
  const Bytes v2 = Written([](File &f) {
    Int version = 2;
    f.put(&version, 4);
    f.putStr(u"");
    f.putStr(u"fish");
    Flt fresh = 3;
    f.put(&fresh, 4);
    f.putUInt(1);
    f.putStr(u"seafood");
    Int extra = 0;
    f.put(&extra, 4);
    UID id;
    f.put(&id, 16);
    f.putStr(u"ResourcesPack");
  });
  ResourcesPack old;
  File in2(v2.data(), Int(v2.size()));
  ASSERT_TRUE(old.load(in2));
  // Version 2 has no place for quality and amount, so a loaded pack reports 2 and 10.
  EXPECT_EQ(old.quality, 2);
  EXPECT_EQ(old.amount, 10);
  // The catalogue lists two groups for fish but the file names one: a loaded pack keeps the groups
  // it was stored with.
  ASSERT_EQ(old.groups.count(), 1);

  ResourcesPack pack;
  ASSERT_TRUE(pack.set(String(u"fish"), 0, 4, 3));
  const Bytes v3 = Written([&](File &f) { EXPECT_TRUE(pack.save(f)); });
  ResourcesPack back;
  File in3(v3.data(), Int(v3.size()));
  ASSERT_TRUE(back.load(in3));
  EXPECT_EQ(back.quality, 3);
  EXPECT_EQ(back.amount, 4);
  EXPECT_EQ(Text(back.key), "fish");
}

TEST_F(Goods, APackModelNamedOutsideTheDataIsRefusedAndLeftOut) {
  const Bytes bytes = Written([](File &f) {
    Int version = 1;
    f.put(&version, 4);
    f.putStr(u"../../etc/passwd");
    f.putStr(u"fish");
    // One block of 4 + 4 + 4 + 16 = 28 zero bytes covers the fields between the key and the end
    // tag.
    Byte rest[4 + 4 + 4 + 16] = {};
    f.put(rest, sizeof(rest));
    f.putStr(u"ResourcesPack");
  });
  ResourcesPack pack;
  File in(bytes.data(), Int(bytes.size()));
  // A refused mesh name costs the pack only its model. Loading carries on to the end tag and
  // succeeds, so the goods are not lost with the name.
  EXPECT_TRUE(pack.load(in));
  EXPECT_FALSE(pack.model.is());
  EXPECT_EQ(log_.count("WARRINING: Mesh name refused: ../../etc/passwd"), 1);
}

TEST_F(Goods, ADroppedPackLiesInPartOneAndTeachesItsRecipe) {
  // uRec is the link from a resource to the recipe it teaches; the drop below has to follow it.
  scenario.resources.find(String(u"wine"))->uRec = u"mulledWine";
  scenario.recipes.getOrCreate(String(u"mulledWine"))->key = u"mulledWine";
  // The known recipes are shared state. They are emptied here so that the single entry found later
  // comes from this drop, and again at the end for the tests that follow.
  tavernState.knownRecipes.reset();
  EXPECT_TRUE(dropResourcePack(String(u"wine"), 6, 1, Vec(1, 0, 2)));
  ASSERT_EQ(GameObjects.count(), 1);
  GameObject &g = GameObjects[0];
  EXPECT_TRUE(g.inGroup(u"resources"));
  EXPECT_EQ(Text(g.key), "wine");
  // The cast makes the call use the const form of pos().
  const Vec at = static_cast<const GameObject &>(g).pos();
  EXPECT_FLOAT_EQ(at.x, 1);
  EXPECT_FLOAT_EQ(at.z, 2);
  Storage *part = g.storages.find(STORAGE_OUTPUT);
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->items.count(), 1);
  EXPECT_EQ(part->items[0].value, 6);
  EXPECT_TRUE(part->items[0].isResource(String(u"wine")));
  // The item points back to the object that holds it, not to the pack it was made from.
  EXPECT_EQ(part->items[0].holder.get(), &g);
  ASSERT_EQ(tavernState.knownRecipes.known.count(), 1);
  EXPECT_EQ(Text(tavernState.knownRecipes.known[0]), "mulledWine");
  tavernState.knownRecipes.reset();
}

// What a carrier drops and what a caravan delivers name only the resource, its amount and quality.
TEST_F(Goods, ABarePackIsSpawnedWithTheCataloguesDescription) {
  // It has to live until the end of the test: both spawns run with the real hooks, and leaving the
  // scope puts the old ones back.
  const RealGoodsHooks installed;
  ResourcesPack bare;
  // Only the key, amount and quality are filled in. The groups stay empty, so those found on the
  // spawned item must have come from the scenario's resources.
  bare.key = u"wine";
  bare.amount = 7;
  bare.quality = 1;
  EXPECT_TRUE(spawnResourcesPack(bare, Vec(3, 0, -1)));
  bare.key = u"unobtainium";
  EXPECT_FALSE(spawnResourcesPack(bare, Vec(4, 0, -1)));

  ASSERT_EQ(GameObjects.count(), 1) << "an unknown resource spawns nothing";
  Storage *part = GameObjects[0].storages.find(STORAGE_OUTPUT);
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->items.count(), 1);
  const Item &item = part->items[0];
  EXPECT_EQ(item.value, 7);
  ASSERT_EQ(item.contents.count(), 1);
  const Memc<String> &groups = scenario.resources.find(String(u"wine"))->groups;
  ASSERT_EQ(item.contents[0].groups.count(), groups.count());
  // Without this check a resource with no groups would let the loop below pass without comparing
  // anything.
  ASSERT_GT(groups.count(), 0);
  for (Int i = 0; i < groups.count(); ++i) EXPECT_EQ(Text(item.contents[0].groups[i]), Text(groups[i]));
}

// Items ----------------------------------------------------------------------------------------

TEST_F(Goods, ADrinkRecipeMakesADrinkItemMatchedInAnyCase) {
  Recipe lager;
  lager.key = u"lager";
  // The recipe's kind decides what the item becomes: 2 gives ITEM_DRINK with isDrink set, 1 gives
  // ITEM_DISH without it.
  lager.kind = 2;
  Item drink;
  drink.setDish(lager);
  EXPECT_EQ(drink.kind, ITEM_DRINK);
  EXPECT_EQ(drink.value, 1);
  EXPECT_EQ(Text(drink.key), "lager");
  EXPECT_EQ(drink.dish.isDrink, 1);
  // isDish is true for a drink as well, so code that needs only food has to look at kind or
  // isDrink.
  EXPECT_TRUE(drink.isDish());
  EXPECT_TRUE(drink.isDishOf(String(u"LAGER")));
  EXPECT_FALSE(drink.isDishOf(String(u"ale")));
  Recipe stew;
  stew.key = u"stew";
  stew.kind = 1;
  Item food;
  food.setDish(stew);
  EXPECT_EQ(food.kind, ITEM_DISH);
  EXPECT_EQ(food.dish.isDrink, 0);
}

TEST_F(Goods, AResourceItemWithoutContentsIsNoResourceAndHasNoMark) {
  Item item;
  item.kind = ITEM_RESOURCE;
  // The kind alone does not make a resource: the key is looked up in the contents, and an item
  // with none must answer false instead of reading a first pack.
  EXPECT_FALSE(item.isResource(String(u"flour")));
  EXPECT_FALSE(item.qualityIcon().is());
  Item poor, plain, good;
  ASSERT_TRUE(poor.setResource(String(u"flour"), 5, 1));
  ASSERT_TRUE(plain.setResource(String(u"flour"), 5, 2));
  ASSERT_TRUE(good.setResource(String(u"flour"), 5, 3));
  EXPECT_TRUE(poor.isResource(String(u"Flour")));
  // Quality 1 shows the poor mark, 3 the good mark and 2 none. The pointers can be compared
  // because the cache gives the same image for the same id.
  EXPECT_EQ(poor.qualityIcon().get(), CacheRef<Image>(AssetIds::Image::item_quality_poor).get());
  EXPECT_FALSE(plain.qualityIcon().is());
  EXPECT_EQ(good.qualityIcon().get(), CacheRef<Image>(AssetIds::Image::item_quality_good).get());
  EXPECT_EQ(good.value, 5);
  EXPECT_EQ(good.kind, ITEM_RESOURCE);
}

TEST_F(Goods, AVersion1ItemKeepsTheLaterFieldsDefaults) {
  const UID id(1, 2, 3, 4);
  const Bytes bytes = Written([&](File &f) {
    // A version 1 item stops after its contents and the empty end text. The waiting state, number,
    // flag, position and dirty kind are not in the file, so they keep the values of a new item;
    // for number that is -1, not 0.
    Int version = 1, kind = ITEM_BOOK, value = 1;
    f.put(&version, 4);
    f.putStr(u"Book 1");
    f.putUID(UID());
    f.put(&id, 16);
    f.put(&kind, 4);
    f.putUID(UID());
    f.put(&value, 4);
    f.putUInt(0);
    f.putStr(u"");
  });
  Item item;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(item.load(in));
  EXPECT_EQ(Text(item.name), "Book 1");
  EXPECT_EQ(item.id, id);
  EXPECT_EQ(item.kind, ITEM_BOOK);
  EXPECT_EQ(item.waiting, 0);
  EXPECT_EQ(item.number, -1);
  EXPECT_EQ(item.flag, 0);
  EXPECT_FLOAT_EQ(item.position.x, 0);
  EXPECT_EQ(Text(item.dirtyKind), "");
}

TEST_F(Goods, SavedToolsAndWaitingDishesKeepWhatTheyAre) {
  Item hammer;
  hammer.makeTool(String(u"hammer"));
  Recipe stew;
  stew.key = u"stew";
  stew.kind = 1;
  Item dish;
  dish.setDish(stew);
  dish.dish.quality = 3;
  dish.waiting = 1;
  const Bytes bytes = Written([&](File &f) {
    // Both items go into one file without a separator, so the dish reads back only if the tool's
    // load stops exactly where its save did.
    EXPECT_TRUE(hammer.save(f));
    EXPECT_TRUE(dish.save(f));
  });
  // Emptied between saving and loading, so the one entry checked below can only come from the
  // load.
  preparedDishes.clear();
  File in(bytes.data(), Int(bytes.size()));
  Item tool, food;
  ASSERT_TRUE(tool.load(in));
  ASSERT_TRUE(food.load(in));
  EXPECT_TRUE(tool.isTool(String(u"Hammer")));
  // The tool's icon must be there again after loading, as the same cached image.
  EXPECT_EQ(tool.icon.get(), CacheRef<Image>(AssetIds::Image::item_tool).get());
  EXPECT_TRUE(food.isDishOf(String(u"stew")));
  EXPECT_EQ(food.dish.quality, 3);
  EXPECT_EQ(food.waiting, 1);
  EXPECT_EQ(food.id, dish.id);
  // Only the waiting dish read is listed as prepared, by its id.
  ASSERT_EQ(preparedDishes.entries.count(), 1);
  EXPECT_EQ(preparedDishes.entries[0].itemId, dish.id);
  preparedDishes.clear();
}

// Storages -------------------------------------------------------------------------------------

TEST_F(Goods, AOneStackStorageAcceptsOnlyWhatFitsOntoItsStack) {
  Storage s;
  s.accepted.add(String(u"flour"));
  s.accepted.add(String(u"fish"));
  Stack(s, u"flour", 7);
  // The stack holds 7 and the limit is 10: three more just fit, four would make 11. Fish is on the
  // accepted list but refused, as flour occupies the only stack.
  EXPECT_TRUE(s.canAccept(String(u"flour"), 3));
  EXPECT_FALSE(s.canAccept(String(u"flour"), 4));
  EXPECT_FALSE(s.canAccept(String(u"fish"), 1));
  Storage empty;
  empty.accepted.add(String(u"fish"));
  EXPECT_TRUE(empty.canAccept(String(u"fish"), 1));
  EXPECT_FALSE(empty.canAccept(String(u"wine"), 1));
  // Priority 0 closes a store: the fish it took two lines earlier is now refused.
  empty.priority = 0;
  EXPECT_FALSE(empty.canAccept(String(u"fish"), 1));
}

TEST_F(Goods, PuttingMergesWhileTheStackHasRoomAndTakingDropsAnEmptyStack) {
  Storage s;
  Stack(s, u"flour", 7);
  Item three, four;
  ASSERT_TRUE(three.setResource(String(u"flour"), 3, 2));
  ASSERT_TRUE(four.setResource(String(u"flour"), 4, 2));
  // 7 + 3 = 10 fills the stack exactly, so the item is merged into it and no second entry appears.
  s.putItem(three);
  ASSERT_EQ(s.items.count(), 1);
  EXPECT_EQ(s.items[0].value, 10);
  // The full stack takes no more, so the four start a stack of their own although the store has
  // room for one: 1 - 2 gives -1 free stacks. putItem does not refuse for want of space; canAccept
  // is the question to ask first.
  s.putItem(four);
  EXPECT_EQ(s.items.count(), 2);
  EXPECT_EQ(s.freeStacks(), -1);
  EXPECT_EQ(s.totalCount(), 14);
  EXPECT_EQ(s.amountOf(String(u"FLOUR")), 14);
  Item tool;
  tool.makeTool(String(u"hammer"));
  // Goods that are no resource give a null result and leave the list as it was, so the result has
  // to be checked before use.
  EXPECT_EQ(s.putItem(tool), nullptr);
  EXPECT_EQ(s.items.count(), 2);
  // Asking for 12 from a stack of 10 yields 10, the amount really taken. The emptied stack leaves
  // the list, so items[0] is then the stack of 4 and an earlier reference to it no longer means
  // the same goods.
  EXPECT_EQ(s.take(s.items[0], 12), 10);
  ASSERT_EQ(s.items.count(), 1);
  EXPECT_EQ(s.items[0].value, 4);
}

TEST_F(Goods, GroupsAreCountedAndRemovedByTheFirstPack) {
  Storage s;
  s.maxStacks = 4;
  Stack(s, u"flour", 3);
  Stack(s, u"fish", 5);
  Stack(s, u"wine", 2);
  // Flour and fish are both food, 3 + 5 = 8, and fish counts again under seafood: a pack belongs
  // to each of its groups.
  EXPECT_EQ(s.amountOfGroup(String(u"food")), 8);
  EXPECT_EQ(s.amountOfGroup(String(u"seafood")), 5);
  // Whole stacks go, of every resource in the group, and the name matches in any case.
  s.removeGroup(String(u"FOOD"));
  ASSERT_EQ(s.items.count(), 1);
  EXPECT_TRUE(s.items[0].isResource(String(u"wine")));
}

TEST_F(Goods, ATemplateIndexIsKeptWithinThePresets) {
  Storage s;
  // Without presets there is no index to keep to, so the choice becomes -1, meaning none.
  s.setTemplate(1);
  EXPECT_EQ(s.templateIndex, -1);
  for (const Char *key : {u"flour", u"fish", u"wine"}) {
    StorageTemplate &t = s.templates.New();
    t.name = key;
    t.resources.add(String(key));
  }
  // Three presets allow the indexes 0 to 2, so 5 becomes 2 and -2 becomes 0.
  s.setTemplate(5);
  EXPECT_EQ(s.templateIndex, 2);
  EXPECT_EQ(Text(s.accepted[0]), "wine");
  s.setTemplate(-2);
  EXPECT_EQ(s.templateIndex, 0);
  // Applying a preset replaces the accepted list; had it been added to, "wine" from the choice
  // before would still be there.
  ASSERT_EQ(s.accepted.count(), 1);
  EXPECT_EQ(Text(s.accepted[0]), "flour");
}

TEST_F(Goods, AStorageRoundTripKeepsItsPartsAndVersion3KeepsTheStoredChoice) {
  Storage s;
  s.partKind = 2;
  s.priority = 4;
  s.maxStacks = 3;
  s.stackLimit = 20;
  for (const Char *key : {u"flour", u"fish"}) {
    StorageTemplate &t = s.templates.New();
    t.name = key;
    t.resources.add(String(key));
  }
  // The preset leaves only fish accepted, and wine is added by hand after it. A load that applied
  // the preset again would lose the wine, so the two entries checked below show that the stored
  // list wins.
  s.setTemplate(1);
  // The player chose more than the preset.
  s.accepted.add(String(u"wine"));
  s.allowed.add(String(u"flour"));
  Stack(s, u"fish", 12);
  // Stack hands back the stored item itself, so its pack's quality can be changed in place before
  // saving.
  Stack(s, u"wine", 3).contents[0].quality = 3;
  const Bytes bytes = Written([&](File &f) { EXPECT_TRUE(s.save(f)); });
  Storage back;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(back.load(in));
  EXPECT_EQ(back.partKind, 2);
  EXPECT_EQ(back.priority, 4);
  EXPECT_EQ(back.maxStacks, 3);
  EXPECT_EQ(back.stackLimit, 20);
  EXPECT_EQ(back.templateIndex, 1);
  ASSERT_EQ(back.accepted.count(), 2);
  EXPECT_EQ(Text(back.accepted[1]), "wine");
  ASSERT_EQ(back.templates.count(), 2);
  EXPECT_EQ(Text(back.templates[1].name), "fish");
  ASSERT_EQ(back.items.count(), 2);
  EXPECT_EQ(back.amountOf(String(u"fish")), 12);
  EXPECT_EQ(back.items[1].contents[0].quality, 3);
}

TEST_F(Goods, AVersion2StorageAppliesItsTemplateIndex) {
  const Bytes bytes = Written([](File &f) {
    Int version = 2, kind = 2, priority = 3, stacks = 2, limit = 10;
    // The numbers are written in the order of this list, which is the order load reads them in:
    // version, part kind, priority, stack count, stack limit.
    for (Int *v : {&version, &kind, &priority, &stacks, &limit}) f.put(v, 4);
    Int n = 1;
    f.put(&n, 4);
    f.putStr(u"fish");  // accepted as stored
    n = 0;
    f.put(&n, 4);  // allowed
    f.putUInt(2);
    for (const Char *key : {u"flour", u"wine"}) {
      Int v = 1, count = 1;
      f.put(&v, 4);
      f.putStr(key);
      f.putUID(UID());
      f.put(&count, 4);
      f.putStr(key);
      // The spelling is part of the stored form and must stay as it is for the preset to load.
      f.putStr(u"StorageTamplate");
    }
    // Only two presets are stored, so index 7 is brought down to 1. Its "wine" then replaces the
    // stored "fish", the opposite of what version 3 does.
    Int index = 7;
    f.put(&index, 4);
    f.putUInt(0);
    f.putStr(u"Storage");
  });
  Storage s;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(s.load(in));
  EXPECT_EQ(s.templateIndex, 1);
  ASSERT_EQ(s.accepted.count(), 1);
  EXPECT_EQ(Text(s.accepted[0]), "wine");
}

// Searches -------------------------------------------------------------------------------------

TEST_F(Goods, PuttingAwayPrefersPriorityOverDistance) {
  GameObject &near = Store(Vec(10, 0, 0), 2, {u"flour"});
  GameObject &far = Store(Vec(30, 0, 0), 3, {u"flour"});
  // The far store has priority 3 against 2 and wins at three times the distance; distance counts
  // only after priority.
  EXPECT_EQ(findStorageToPut(String(u"flour"), 5, Vec()), &far);
  // Burning, unreachable and broken stores are passed over.
  far.var(String(u"onFire")).set(true);
  EXPECT_EQ(findStorageToPut(String(u"flour"), 5, Vec()), &near);
  // The far store goes on burning to the end of the test, so from here each null result is decided
  // by the near store alone.
  near.reachable = 0;
  EXPECT_EQ(findStorageToPut(String(u"flour"), 5, Vec()), nullptr);
  near.reachable = 1;
  // A condition of 10 already counts as broken, not just 0.
  near.condition = 10;
  EXPECT_EQ(findStorageToPut(String(u"flour"), 5, Vec()), nullptr);
  near.condition = 100;
  EXPECT_EQ(findStorageToPut(String(u"fish"), 5, Vec()), nullptr);
}

TEST_F(Goods, FetchingFindsTheNearestStoreHoldingTheResourceBelowTheBound) {
  GameObject &a = Store(Vec(20, 0, 0), 2, {u"fish"});
  GameObject &b = Store(Vec(5, 0, 0), 6, {u"fish"});
  GameObject &c = Store(Vec(1000, 0, 0), 2, {u"fish"});
  GameObject &d = Store(Vec(0, 0, 12), 2, {u"fish"});
  for (GameObject *o : {&a, &b, &c, &d}) Stack(o->storagePart(STORAGE_STOCK), u"fish", 4);
  // The nearer store is of too high a priority; the far one's path, over ground running out to
  // it, is longer than any path counts; the nearest of all stands off the ground, where no path
  // goes.
  ASSERT_TRUE(paths_.lay({{-4, -1, 1004, 1}}));
  // Below 5 only the priority 2 stores qualify, and of those just the one 20 away can be walked
  // to. Raising the bound to 7 lets in the priority 6 store 5 away, which is nearer.
  EXPECT_EQ(findStorageFor(Vec(), String(u"fish"), 5, true, false), &a);
  EXPECT_EQ(findStorageFor(Vec(), String(u"fish"), 7, true, false), &b);
  EXPECT_EQ(findStorageFor(Vec(), String(u"fish"), 7, false, false), nullptr);
  EXPECT_EQ(findStorageFor(Vec(), String(u"wine"), 7, true, false), nullptr);
  // With this store broken and the priority 6 one above the bound, the two left cannot be reached
  // on foot, so nothing is found.
  a.condition = 0;
  EXPECT_EQ(findStorageFor(Vec(), String(u"fish"), 5, true, false), nullptr);
  // This answers yes where findStorageFor has just found nothing: it does not promise a store that
  // anyone can walk to.
  EXPECT_TRUE(isInLowerPriorityStorage(String(u"fish"), 5));
  // The bound is exclusive: stores of priority 2 do not count as lower than 2.
  EXPECT_FALSE(isInLowerPriorityStorage(String(u"fish"), 2));
  EXPECT_FALSE(isInLowerPriorityStorage(String(u"wine"), 9));
}

TEST_F(Goods, WaterComesFromTheNearestSourceHoldingWater) {
  GameObject &well = Store(Vec(8, 0, 0), 2, {});
  GameObject &pond = Store(Vec(3, 0, 0), 2, {});
  GameObject &spring = Store(Vec(1, 0, 12), 2, {});
  for (GameObject *o : {&well, &pond, &spring}) {
    o->groups.add(String(u"waters"));
    // The name on the object and the entry in ObjectGroups are kept apart, so a group added by
    // hand also has to be registered for searches by group.
    ObjectGroups::add(*o);
  }
  // Belonging to the waters is not enough; a source counts once it holds some water.
  EXPECT_FALSE(waterStored());
  // The spring off the ground is known to hold water, but no one can walk to it.
  Stack(spring.storagePart(STORAGE_OUTPUT), u"water", 100);
  EXPECT_TRUE(waterStored());
  EXPECT_EQ(findWaterSource(Vec(), true), nullptr);
  Stack(well.storagePart(STORAGE_OUTPUT), u"water", 100);
  EXPECT_EQ(findWaterSource(Vec(), true), &well);
  Stack(pond.storagePart(STORAGE_OUTPUT), u"water", 100);
  // Both sources now hold water and stand on walkable ground, so distance decides: 3 against 8.
  EXPECT_EQ(findWaterSource(Vec(), true), &pond);
}

// Water in a store counts while the store is below priority 5 and in working order, and only in
// its main part; behind a store that holds none it is still found.
TEST_F(Goods, WaterIsStoredInTheMainPartOfAWorkingStoreBelowPriorityFive) {
  struct Case {
    // The first row is the one that counts. Each later row changes a single value of it, the
    // priority, the condition or the part, so a failure names the rule that broke.
    Int priority;
    Flt condition;
    STORAGE_PART part;
    Bool stored;
  } cases[] = {
      {4, 50, STORAGE_STOCK, true},
      {5, 50, STORAGE_STOCK, false},
      {4, 0, STORAGE_STOCK, false},
      {4, 50, STORAGE_OUTPUT, false},
  };
  for (const Case &c : cases) {
    GameObject &o = Store(Vec(), c.priority, {u"water"});
    o.condition = c.condition;
    Stack(o.storagePart(c.part), u"water", 5);
    Store(Vec(), 2, {u"fish"});  // looked at first
    EXPECT_EQ(waterStored(), c.stored) << c.priority << " " << c.condition << " " << c.part;
    // Each case's stores stay in the world for the following ones. Water left over from the first
    // case would make the later ones true.
    o.storagePart(c.part).items.clear();
  }
  EXPECT_FALSE(waterStored());
}

TEST_F(Goods, TakingFromTheStoresUsesOneStackPerPart) {
  GameObject &o = Store(Vec(), 2, {u"fish"}, 4);
  Storage &s = o.storagePart(STORAGE_STOCK);
  Stack(s, u"fish", 8);
  Stack(s, u"fish", 10);
  // The result is what could not be taken. One stack per part is used in a call, so the stack of
  // 10 goes, 15 - 10 = 5 is returned and the stack of 8 stays untouched, although it could have
  // covered the rest.
  EXPECT_EQ(takeFromStorages(String(u"fish"), 15), 5);
  ASSERT_EQ(s.items.count(), 1);
  EXPECT_EQ(s.items[0].value, 8);
  EXPECT_EQ(takeFromStorages(String(u"fish"), 3), 0);
  EXPECT_EQ(s.items[0].value, 5);
  // With none of the resource stored, the whole amount comes back.
  EXPECT_EQ(takeFromStorages(String(u"wine"), 3), 3);
}

TEST_F(Goods, StoringMergesOntoTheStackThatHadRoomOrDropsAPackWithANote) {
  // The note's text is looked up by key and #name1 is replaced by the resource's own text, so both
  // entries are needed for "You got Flour" below.
  langTexts.set(String(u"notes.getRes"), String(u"You got #name1"), false);
  langTexts.set(String(u"resources.flour"), String(u"Flour"), false);
  GameObject &o = Store(Vec(), 2, {u"flour"});
  Storage &s = o.storagePart(STORAGE_STOCK);
  Stack(s, u"flour", 7);
  storeResource(String(u"flour"), 3);
  ASSERT_EQ(s.items.count(), 1);
  EXPECT_EQ(s.items[0].value, 10);
  // The three were merged onto the existing stack, so the store's single place is used and no
  // second stack was begun.
  EXPECT_EQ(s.freeStacks(), 0);
  ASSERT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(notificationLog.entries[0].kind, 24);
  EXPECT_EQ(Text(notificationLog.entries[0].text), "You got Flour");
  // Nothing takes more: the goods go down as a pack.
  storeResource(String(u"flour"), 4);
  // A stack of 10 cannot take four more and there is no free place. The goods are not split: all
  // four go into the dropped pack.
  EXPECT_EQ(s.items.count(), 1);
  // The store itself is the first object and the new pack the second.
  ASSERT_EQ(GameObjects.count(), 2);
  GameObject &pack = GameObjects[1];
  EXPECT_TRUE(pack.inGroup(u"resources"));
  const Vec at = static_cast<const GameObject &>(pack).pos();
  EXPECT_FLOAT_EQ(at.z, -5);
  EXPECT_EQ(pack.storagePart(STORAGE_OUTPUT).amountOf(String(u"flour")), 4);
  // A note is written for dropped goods just as for stored ones.
  EXPECT_EQ(notificationLog.entries.count(), 2);
  langTexts.map.clear();
}

TEST_F(Goods, WithoutStoresStoredGoodsAreDroppedAtTheTavernsEdge) {
  storeResource(String(u"fish"), 6);
  ASSERT_EQ(GameObjects.count(), 1);
  const Vec at = static_cast<const GameObject &>(GameObjects[0]).pos();
  // With no store and no room laid out the pack lands at x 0, z -5, the same depth as in the test
  // before.
  EXPECT_FLOAT_EQ(at.x, 0);
  EXPECT_FLOAT_EQ(at.z, -5);
  EXPECT_EQ(notificationLog.entries.count(), 1);
  // An unknown resource is neither dropped nor noted.
  storeResource(String(u"unobtainium"), 6);
  EXPECT_EQ(GameObjects.count(), 1);
  EXPECT_EQ(notificationLog.entries.count(), 1);
}

TEST_F(Goods, RoomsSumAndEmptyTheirMainStores) {
  Room room;
  room.id = 4;
  GameObject &a = Store(Vec(), 2, {}, 4);
  GameObject &b = Store(Vec(), 2, {}, 4);
  GameObject &elsewhere = Store(Vec(), 2, {}, 4);
  // A room finds its stores by this number alone; all three objects stand at the same spot.
  a.room = b.room = 4;
  elsewhere.room = 5;
  Stack(a.storagePart(STORAGE_STOCK), u"fish", 3);
  Stack(a.storagePart(STORAGE_STOCK), u"wine", 2);
  Stack(b.storagePart(STORAGE_STOCK), u"fish", 4);
  Stack(b.storagePart(STORAGE_OUTPUT), u"fish", 50);  // not a main store
  Stack(elsewhere.storagePart(STORAGE_STOCK), u"fish", 9);
  // 3 + 4 = 7: neither the 50 in the output part nor the 9 in room 5 are counted.
  EXPECT_FLOAT_EQ(room.resourceAmount(String(u"fish")), 7);
  EXPECT_FLOAT_EQ(room.resourceGroupAmount(String(u"liquids")), 2);
  // The name given here is a group, not a resource key: fish goes because it is seafood, and the
  // wine beside it stays.
  room.removeResources(String(u"seafood"));
  EXPECT_FLOAT_EQ(room.resourceAmount(String(u"fish")), 0);
  EXPECT_FLOAT_EQ(room.resourceAmount(String(u"wine")), 2);
  EXPECT_EQ(elsewhere.storagePart(STORAGE_STOCK).amountOf(String(u"fish")), 9);
  EXPECT_EQ(b.storagePart(STORAGE_OUTPUT).amountOf(String(u"fish")), 50);
}

// A device's product goes onto a stack of its resource only while the store's stack limit allows.
TEST_F(Goods, ProductsStackWithinTheStoresOwnLimits) {
  GameObject &o = Store(Vec(), 2, {u"flour"}, 2, 10);
  Storage &s = o.storagePart(STORAGE_STOCK);
  s.putResource(String(u"flour"), 6, 2, &o);
  s.putResource(String(u"flour"), 6, 2, &o);
  // 6 + 6 = 12 would pass the limit of 10, so the second product opens its own stack instead of
  // being split over the first.
  ASSERT_EQ(s.items.count(), 2);
  EXPECT_TRUE(s.items[0].isResource(String(u"flour")));
  EXPECT_EQ(s.items[0].holder.get(), &o);
  EXPECT_EQ(s.items[0].value, 6);
  EXPECT_EQ(s.items[1].value, 6);
  s.putResource(String(u"flour"), 4, 2);
  // Both stacks had room for four more, and the later one took them: 6 + 4 = 10.
  EXPECT_EQ(s.items[1].value, 10);
  EXPECT_TRUE(isInLowerPriorityStorage(String(u"flour"), 5));
  // A place is still missing for wine, because the only store accepts nothing but flour.
  EXPECT_EQ(findStorageToPut(String(u"wine"), 1, Vec()), nullptr);
}
}  // namespace
