// The object window made from the game's archive: the storage caption and tab, durability, the
// traits shown, users that left, the tabs a group offers, a destroyed object; the cooking panel's
// stocks, batch maximum, recipe list and cook tasks; the garden panel; and the hooks that open
// the object and rent windows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/characters/guest_menu.h"
#include "game/base/notifications.h"
#include "game/frame/world_modes.h"
#include "game/gui/interaction_ring.h"
#include "game/objects/object_hooks.h"
#include "game/objects/game_object.h"
#include "game/tavern/crops.h"
#include "game/base/quest_adventurer.h"
#include "staff_fixture.h"
#include "support/resource_item.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using StaffTest::StaffWindows;

// Warehouse amounts by resource key, read by the hook that SetUp installs. It is a global because
// the hook is a plain function pointer, so the lambda behind it cannot capture anything.
std::map<std::u16string, Int> Stock;

class ObjectWindow : public StaffWindows {
 protected:
  void SetUp() override {
    StaffWindows::SetUp();
    // A game shut down by an earlier test leaves the kinds unregistered.
    if (!taskRegistry.count()) buildTaskRegistry();
    stockHook_ = notificationHooks.warehouseAmount;
    // A key with no entry counts as zero in stock. The lookup goes through find, so asking for an
    // amount does not add the key.
    notificationHooks.warehouseAmount = [](const String &key) {
      auto it = Stock.find(std::u16string(key()));
      return it == Stock.end() ? 0 : it->second;
    };
    create({GameWindowId::GUI_Object});
  }
  // The windows let go of their objects before GameObjects is cleared; guiStorageList.object is a
  // raw pointer and would be left dangling. The task list, the catalogues and Stock are global as
  // well, so whatever stayed in them would reach the next test.
  void TearDown() override {
    guiObject.object.clear();
    guiStorageList.object = nullptr;
    guiObject.recipeKey.clear();
    taskManager.tasks.clear();
    GameObjects.clear();
    cropCatalogue.clear();
    scenario.recipes.clear();
    scenario.resources.clear();
    tavernState.knownRecipes.known.clear();
    Stock.clear();
    notificationHooks.warehouseAmount = stockHook_;
    StaffWindows::TearDown();
  }

  // Gives each object an id of its own. A slot freed by removeElement is used again for the next
  // object, so two objects can have the same address one after the other, and only the id tells
  // them apart.
  static GameObject &object(std::initializer_list<const char16_t *> groups) {
    GameObject &o = GameObjects.New();
    o.setId(UID().makeNew());
    o.key = u"thing";
    for (const char16_t *g : groups) o.groups.add(String(g));
    return o;
  }
  // The icon is what lets a test tell a filled image slot from an empty one. A second call for the
  // same key finds the same entry.
  static void resource(const char16_t *key) {
    scenario.resources.getOrCreate(String(key))->icon = CacheRef<Image>(AssetIds::Image::level_1);
  }
  // Registers every ingredient as a resource too, so its slot has an icon to show. The reference
  // returned lets a test set the tier or the equipment afterwards. A repeated key gives back the
  // same recipe, and the ingredients passed are then added to those it has; the one test that
  // repeats a key passes none.
  static Recipe &recipe(const char16_t *key, Int kind, std::initializer_list<const char16_t *> ingredients) {
    Recipe &r = *scenario.recipes.getOrCreate(String(key));
    r.key = key;
    r.kind = kind;
    for (const char16_t *i : ingredients) {
      resource(i);
      r.ingredients.add(String(i));
    }
    return r;
  }
  static bool shown(const Char *name, Byte kind) { return visible(guiObject, name, kind); }
  static UID image(const Char *name) { return guiObject.get<GuiImage>(name, GO_IMAGE).image.id(); }
  static std::string tip(const Char *name) { return Text8(guiObject.get(name, GO_IMAGE).desc); }
  // Counts the cook tasks of all objects together, while the window's "q" text counts those of the
  // shown object. A task may have no prototype, so that is checked before its key is read.
  static Int cookTasks() {
    Int n = 0;
    for (Int i = 0; i < taskManager.tasks.count(); ++i)
      if (taskManager.tasks[i].prototype && Equal(taskManager.tasks[i].prototype->key, u"cook")) ++n;
    return n;
  }

 private:
  Int (*stockHook_)(const String &) = nullptr;
};

TEST_F(ObjectWindow, TheStorageCaptionAndTabFollowTheSlotGroups) {
  GameObject &plain = object({});
  guiObject.openOn(plain);
  EXPECT_EQ(text(guiObject, u"storage"), "Storage: Not avalible");
  EXPECT_FALSE(shown(u"b1", GO_BUTTON));
  EXPECT_EQ(guiObject.res.visCount, 0);
  EXPECT_EQ(guiObject.take.visCount, 0);
  EXPECT_TRUE(shown(u"b0", GO_BUTTON));

  GameObject &shelf = object({});
  Storage &s = shelf.storagePart(STORAGE_STOCK);
  s.maxStacks = 4;
  s.stackLimit = 10;
  s.items.New() = Ko::Test::ResourceItem(u"bread", 3);
  shelf.storagePart(STORAGE_OUTPUT).items.New() = Ko::Test::ResourceItem(u"ale", 2);
  guiObject.openOn(shelf);
  // The caption is maxStacks by stackLimit, whatever the storage holds at the moment.
  EXPECT_EQ(text(guiObject, u"storage"), "Storage: 4x10");
  EXPECT_TRUE(shown(u"b1", GO_BUTTON));
  EXPECT_TRUE(shown(u"ic1", GO_IMAGE));
  // The rows count stacks, not amounts: three bread in the stock make one row in res, and two ale
  // in the output storage make one row in take.
  EXPECT_EQ(guiObject.res.visCount, 1);
  EXPECT_EQ(guiObject.take.visCount, 1);
  // The storage button lists the shown object's stock.
  create({GameWindowId::GUI_StorageList});
  EXPECT_FALSE(visible(guiStorageList, u""));
  call(guiObject, u"storage");
  EXPECT_TRUE(visible(guiStorageList, u""));
  EXPECT_EQ(guiStorageList.object, &shelf);
}

TEST_F(ObjectWindow, TheRequiredResourceShowsOnlyForAnObjectThatTakesOne) {
  resource(u"firewood");
  guiObject.openOn(object({}));
  EXPECT_FALSE(shown(u"reqT", GO_TEXT));
  EXPECT_FALSE(shown(u"req", GO_IMAGE));
  GameObject &oven = object({});
  Storage &fuel = oven.storagePart(STORAGE_SUPPLY);
  fuel.accepted.add(String(u"firewood"));
  fuel.items.New() = Ko::Test::ResourceItem(u"firewood", 3);
  fuel.items.New() = Ko::Test::ResourceItem(u"firewood", 4);
  guiObject.openOn(oven);
  EXPECT_TRUE(shown(u"reqT", GO_TEXT));
  EXPECT_TRUE(shown(u"req", GO_IMAGE));
  // The amount is summed over the stacks of the supply storage: 3 + 4.
  EXPECT_EQ(text(guiObject, u"req2"), "7");
}

TEST_F(ObjectWindow, DurabilityScalesTheMaskFromItsWidthAtCreate) {
  const Flt full = guiObject.durabilityWidth;
  ASSERT_GT(full, 0);
  // The order matters: 100 comes after 50 and 0, so a mask scaled from its current width instead
  // of the one kept at creation would not get back to full.
  for (Flt condition : {50.0f, 0.0f, 100.0f}) {
    SCOPED_TRACE(condition);
    GameObject &o = object({});
    o.condition = condition;
    guiObject.openOn(o);
    const GuiObj &mask = guiObject.get(u"durabilityBarMask", GO_WINDOW);
    // At condition 0 the mask is hidden, and its width is then left unchecked.
    EXPECT_EQ(mask.visible != 0, condition > 0);
    if (condition > 0) {
      EXPECT_NEAR(mask.rect_.w(), full * condition / 100, 1e-5f);
    }
  }
}

TEST_F(ObjectWindow, SixOfTheTraitsWithALevelShow) {
  GameObject &o = object({});
  const UID icons[] = {AssetIds::Image::level_1, AssetIds::Image::level_2, AssetIds::Image::level_3,
                       AssetIds::Image::level_4, AssetIds::Image::level_5, AssetIds::Image::level_6,
                       AssetIds::Image::level_7};
  // This trait comes first both by key and by the order of adding, so showing it would push every
  // expected icon one slot on.
  o.traits.getOrCreate(String(u"a0"))->name = u"a0";  // level 0: nothing to show
  for (Int i = 0; i < 7; ++i) {
    ObjectTrait &t = *o.traits.getOrCreate(String(u"b") + i);
    t.level = 1;
    t.icon = CacheRef<Image>(icons[i]);
  }
  guiObject.openOn(o);
  // Seven traits have a level but the slots end at t6, so b0 to b5 show and b6 is left out.
  for (Int i = 1; i <= 6; ++i) EXPECT_EQ(image((String(u"t") + i)()), icons[i - 1]) << "t" << i;
}

TEST_F(ObjectWindow, AUserThatLeftTheWorldIsDroppedAtTheNextRefresh) {
  GameObject &bench = object({});
  // Guests keep their block's memory when they leave the list, as the game's characters do.
  auto guest = [](const char16_t *name) -> Guest & {
    Guest &g = Guests.New();
    g.setId(UID().makeNew());
    g.name_ = name;
    return g;
  };
  Guest &stays = guest(u"Stays");
  Guest &leaves = guest(u"Leaves");
  bench.users.New().set(&stays);
  bench.users.New().set(&leaves);
  guiObject.openOn(bench);
  EXPECT_EQ(tip(u"us2"), "Leaves");
  // Its slot now holds someone else.
  Guests.removeElement(&leaves);
  // The new guest takes over the freed slot, which the next line makes sure of. The bench's second
  // user now points at memory holding a live guest with another id, so a check of the address
  // alone would keep it.
  Guest &next = guest(u"Next");
  ASSERT_EQ(&next, &leaves);
  guiObject.refresh();
  // The refresh takes the user out of the object's own list, not just out of the picture.
  ASSERT_EQ(bench.users.count(), 1);
  EXPECT_EQ(bench.users[0].get(), &stays);
  EXPECT_EQ(tip(u"us1"), "Stays");
  EXPECT_FALSE(image(u"us2").valid());
  Guests.clear();
}

TEST_F(ObjectWindow, TheGroupsDecideTheCookAndGardenTabs) {
  struct Case {
    std::initializer_list<const char16_t *> groups;
    bool cook, garden;
  } cases[] = {{{u"kitchenware", u"gardens"}, true, true},
               {{u"trellis"}, false, true},
               {{u"kitchenware"}, true, false},
               {{u"tables"}, false, false}};
  // Kitchenware brings the cook tab b2, and either gardens or trellis brings the garden tab b4. An
  // object in both kinds of group gets both, and tables bring neither.
  for (const Case &c : cases) {
    guiObject.openOn(object(c.groups));
    EXPECT_EQ(shown(u"b2", GO_BUTTON), c.cook);
    EXPECT_EQ(shown(u"b4", GO_BUTTON), c.garden);
    EXPECT_FALSE(shown(u"b3", GO_BUTTON));
    EXPECT_FALSE(shown(u"b5", GO_BUTTON));
  }
  // The cook and the garden button have the same corner. This is read after the last case, in
  // which neither of them shows.
  EXPECT_EQ(guiObject.get(u"b2", GO_BUTTON).rect_.min, guiObject.get(u"b4", GO_BUTTON).rect_.min);
}

TEST_F(ObjectWindow, ADestroyedObjectHidesTheWindowAndItsTabsDoNothing) {
  GameObject &o = object({u"kitchenware"});
  o.storagePart(STORAGE_STOCK).maxStacks = 2;
  recipe(u"stew", 1, {u"meat"});
  // With a recipe chosen and its object in the kitchenware group, prepRecipe would have something
  // to post if the object were still there.
  guiObject.recipeKey = u"stew";
  guiObject.openOn(o);
  ASSERT_TRUE(shown(u"bg", GO_WINDOW));
  // Its slot now holds another object.
  GameObjects.removeElement(&o);
  // The newcomer sits at the same address under another id, so the window has to notice the loss
  // by the id.
  ASSERT_EQ(&object({}), &o);
  gameGui.update();
  EXPECT_FALSE(shown(u"bg", GO_WINDOW));
  // Shown again by hand, so that the buttons are pressed on a window whose object is gone.
  guiObject.show();
  call(guiObject, u"b1");
  call(guiObject, u"prepRecipe");
  // The text is still the one filled in for the old object. The new object in its slot has no
  // storage, so a refill from it would have changed the caption.
  EXPECT_EQ(text(guiObject, u"storage"), "Storage: 2x10");  // not refilled
  EXPECT_EQ(cookTasks(), 0);
}

// The maximum is the smallest stock among the ingredients, but no more than ten. Stocks of 12, 4
// and 7 give 4; with 30, 11 and 12 the smallest is 11, which is cut to 10. A single zero makes the
// maximum 0 and disables the prepare button.
TEST_F(ObjectWindow, TheStocksOfTheSelectedRecipeGiveTheBatchMaximum) {
  struct Case {
    const char *what;
    std::vector<Int> stocks;
    const char *max;
    bool canCook;
  } cases[] = {
      {"the smallest stock", {12, 4, 7}, "4", true},
      {"at most ten", {30, 11, 12}, "10", true},
      {"one missing", {5, 0, 9}, "0", false},
  };
  GameObject &oven = object({u"kitchenware"});
  recipe(u"pie", 1, {u"flour", u"meat", u"salt"});
  guiObject.recipeKey = u"pie";
  // In the order of the recipe's ingredients, so that key i belongs to the texts and images
  // numbered i + 1.
  const char16_t *keys[] = {u"flour", u"meat", u"salt"};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (Int i = 0; i < 3; ++i) Stock[keys[i]] = c.stocks[size_t(i)];
    guiObject.openOn(oven);
    for (Int i = 0; i < 3; ++i) {
      EXPECT_TRUE(shown((String(u"e") + (i + 1))(), GO_TEXT));
      // The stock is shown as it is, without the limit of ten: 30 stays 30.
      EXPECT_EQ(text(guiObject, (String(u"e") + (i + 1))()), std::to_string(c.stocks[size_t(i)]));
    }
    // The recipe has three ingredients, so the fourth slot stays empty.
    EXPECT_FALSE(shown(u"e4", GO_TEXT));
    EXPECT_FALSE(image(u"i4").valid());
    EXPECT_EQ(text(guiObject, u"max"), c.max);
    EXPECT_EQ(guiObject.get(u"prepRecipe", GO_BUTTON).isDisabled(), !c.canCook);
  }
}

TEST_F(ObjectWindow, EachPreparePostsACookTaskOfTheTiersKind) {
  for (Int tier : {1, 2, 3}) {
    SCOPED_TRACE(tier);
    // cookTasks counts over all objects, so tasks of the tier before would spoil the count and the
    // indices below.
    taskManager.tasks.clear();
    GameObject &oven = object({u"kitchenware"});
    // The recipe needs no ingredients, so it can be prepared with Stock left empty.
    recipe(u"soup", 1, {}).tier = tier;
    guiObject.recipeKey = u"soup";
    guiObject.openOn(oven);
    EXPECT_EQ(text(guiObject, u"q"), "0");
    call(guiObject, u"prepRecipe");
    call(guiObject, u"prepRecipe");
    EXPECT_EQ(text(guiObject, u"q"), "2");
    ASSERT_EQ(cookTasks(), 2);
    for (Int i = 0; i < 2; ++i) {
      const Task &t = taskManager.tasks[i];
      // Tier 1 gives tasks of kind 18, tiers 2 and 3 of kind 11.
      EXPECT_EQ(t.kind, tier == 1 ? 18 : 11);
      EXPECT_EQ(Text8(t.extra.name), "soup");
      EXPECT_EQ(t.object.get(), &oven);
    }
    // Another object's queue is its own.
    guiObject.openOn(object({u"kitchenware"}));
    // Both tasks are still in the task manager at this point; they belong to the first oven, so
    // they do not count here.
    EXPECT_EQ(text(guiObject, u"q"), "0");
  }
}

TEST_F(ObjectWindow, TheCookTabListsTheKnownRecipesTheObjectMakesNewestFirst) {
  recipe(u"ale", 2, {});
  recipe(u"stew", 1, {}).equipment = u"ovens";
  recipe(u"wine", 2, {});
  recipe(u"roast", 1, {}).equipment = u"grill";
  for (const char16_t *k : {u"ale", u"stew", u"wine", u"roast", u"unknown"})
    tavernState.knownRecipes.known.New() = String(k);
  // Reads the rows from top to bottom as the list shows them, so the comparisons below cover the
  // order as well as the selection.
  auto listed = [] {
    std::vector<std::string> keys;
    for (Int v = 0; v < guiObject.list.visCount; ++v) keys.push_back(Text8(guiObject.list.visToData(v)->key));
    return keys;
  };
  guiObject.openOn(object({u"Counters", u"kitchenware", u"ovens"}));
  call(guiObject, u"b2");
  // An object in the Counters group lists the recipes of kind 2 only: stew is left out although
  // the object is also in the ovens group. Wine was learned after ale, so it stands first.
  EXPECT_EQ(listed(), (std::vector<std::string>{"wine", "ale"}));
  EXPECT_TRUE(shown(u"cook", GO_WINDOW));
  EXPECT_FALSE(shown(u"main", GO_WINDOW));
  EXPECT_EQ(image(u"ic2"), AssetIds::Image::objectWindow_tab_marked);
  EXPECT_EQ(image(u"ic0"), AssetIds::Image::objectWindow_tab);

  guiObject.openOn(object({u"kitchenware", u"ovens"}));
  call(guiObject, u"b2");
  // Without Counters the recipes of kind 1 are listed, provided their equipment is among the
  // object's groups: stew needs ovens and stays, roast needs a grill and drops out. The known key
  // "unknown" has no recipe in the scenario and is passed over in both lists.
  EXPECT_EQ(listed(), (std::vector<std::string>{"stew"}));
  // Choosing the row selects its recipe.
  guiObject.list.cursor = 0;
  // Setting the cursor does not go through a click, so the handler is called directly.
  guiObject.onRecipeSelected();
  EXPECT_EQ(Text8(guiObject.recipeKey), "stew");
}

TEST_F(ObjectWindow, TheGardenShowsItsLevelsAndItsCrop) {
  resource(u"carrot");
  // The catalogue entry gets only its key here; the one icon set for the carrot is that of the
  // resource.
  cropCatalogue.getOrCreate(String(u"carrot"))->key = u"carrot";
  GameObject &bed = object({u"gardens"});
  bed.var(String(u"water")).set(45.0f);
  guiObject.openOn(bed);
  EXPECT_EQ(image(u"gWater"), AssetIds::Image::level_5);
  EXPECT_EQ(tip(u"gWater"), "45.000");
  EXPECT_EQ(image(u"soil"), AssetIds::Image::level_0);  // no variable: 0, and none made
  // Looked up with find, since var would create the variable and hide the very thing being
  // checked.
  EXPECT_EQ(bed.vars.find(String(u"fertilize")), nullptr);
  EXPECT_EQ(text(guiObject, u"gName"), "");
  EXPECT_EQ(text(guiObject, u"timeLeft"), "");

  bed.var(String(u"crop")).set(String(u"carrot"));
  bed.var(String(u"planted")).set(Int(1));
  // The time left is cut to whole units, not rounded: 7.8 shows as 7.
  bed.var(String(u"update")).set(7.8f);
  guiObject.refresh();
  EXPECT_EQ(text(guiObject, u"gName"), "carrot");
  EXPECT_TRUE(image(u"gIco").valid());
  EXPECT_EQ(text(guiObject, u"timeLeft"), "Ready In : 7");
}
}  // namespace

namespace {
using namespace Ko;

// The modes, the object menus, the guests' menus and the scripts open the windows through hooks.
class WindowHooks : public ObjectWindow {
 protected:
  // The hooks are saved first and two of them emptied, so that a window opening through them later
  // shows that installObjectWindowHooks filled them in. Without this, hooks left by an earlier
  // test could pass for new ones.
  void SetUp() override {
    ObjectWindow::SetUp();
    objects_ = objectHooks;
    menus_ = guestMenuHooks;
    objectHooks.openObjectWindow = nullptr;
    guestMenuHooks.openRentWindow = nullptr;
    installObjectWindowHooks();
    create({GameWindowId::GUI_RentRoom});
  }
  // The rent window is released before the guests are cleared, because it refers to one of them.
  // The saved hooks go back before the base class is torn down.
  void TearDown() override {
    guiRentRoom.release();
    Guests.clear();
    objectHooks = objects_;
    guestMenuHooks = menus_;
    ObjectWindow::TearDown();
  }

 private:
  ObjectHooks objects_;
  GuestMenuHooks menus_;
};

TEST_F(WindowHooks, AClickOrAMenuEntryOpensTheObjectWindowOnThatObject) {
  // Route 0 calls the function directly and route 1 goes through the hook. The window is hidden
  // before each, so it cannot count as open from the pass before.
  for (Int route = 0; route < 2; ++route) {
    SCOPED_TRACE(route);
    guiObject.hide();
    GameObject &o = object({});
    o.name_ = u"Barrel";
    if (route == 0) showObjectWindowFor(o);
    else objectHooks.openObjectWindow(o);
    EXPECT_TRUE(shown(u"bg", GO_WINDOW));
    EXPECT_EQ(guiObject.object.get(), &o);
    EXPECT_EQ(text(guiObject, u"name"), "Barrel");
  }
}

// An object whose first entry asks for its second page, as a menu page or a floor tile's
// submenu does.
class Paged : public TulObject {
 public:
  Int page = 0;
  Vec pos() const override { return Vec(); }
  Int roomId() const override { return -1; }
  // Page 0 has a single entry with action 0; page 1 has three, with actions 10, 11 and 12.
  Memc<CentextMenuElem> menu() override {
    Memc<CentextMenuElem> m;
    for (Int i = 0; i < (page ? 3 : 1); ++i)
      m.New().set(page * 10 + i, CacheRef<Image>(), String(u"entry"), Varible(i));
    return m;
  }
  // The page has to change before the hook is called, as the ring takes its new entries from
  // menu().
  void onMenuChoice(CentextMenuElem) override {
    page = 1;
    objectHooks.openContextMenu(*this);
  }
};

TEST_F(WindowHooks, AMenuPageOpensTheRingAgainWhereItStoodWithThePagesEntries) {
  Paged o;
  o.setId(UID().makeNew());
  interactionRing.open(&o, Vec2(0.2f, -0.1f));
  ASSERT_EQ(interactionRing.entries.count(), 1);
  // The ring closes as it hands the chosen entry over.
  interactionRing.close();
  CentextMenuElem chosen;
  // Reopening fills the ring's entries again, so the choice is held in a copy of its own.
  chosen.copy(interactionRing.entries[0]);
  o.onMenuChoice(static_cast<CentextMenuElem &&>(chosen));
  EXPECT_TRUE(interactionRing.isOpen);
  EXPECT_EQ(interactionRing.target.get(), &o);
  ASSERT_EQ(interactionRing.entries.count(), 3);
  EXPECT_EQ(interactionRing.entries[2].action, 12);
  // The hook is given the object and no position, so the ring has to keep the centre from the
  // first opening.
  EXPECT_FLOAT_EQ(interactionRing.centre.x, 0.2f);
  EXPECT_FLOAT_EQ(interactionRing.centre.y, -0.1f);
  interactionRing.close();
  // The object is a local of this test, so the ring must not go on referring to it.
  interactionRing.target.clear();
  interactionRing.entries.clear();
}

TEST_F(WindowHooks, TheNoticeBoardsQuestsOpenTheAdventurerWindowWithNothingChosen) {
  create({GameWindowId::GUI_QuestAdventurer});
  QuestAdventurer chosen;
  // Set beforehand, so that the null found below comes from the opening. It also means the window
  // no longer points at this local when the test ends.
  guiQuestAdventurer.quest = &chosen;
  guiQuestAdventurer.hide();
  objectHooks.openQuestWindow();
  EXPECT_TRUE(visible(guiQuestAdventurer, u"bg"));
  EXPECT_EQ(guiQuestAdventurer.quest, nullptr);
  guiQuestAdventurer.hide();
}

TEST_F(WindowHooks, AGuestsMenuOrAScriptOpensTheRentWindowForThatGuest) {
  // The hook is read when the loop begins, after SetUp has installed it; the second entry is the
  // function called directly.
  for (void (*open)(Guest &) : {guestMenuHooks.openRentWindow, openRentRoomFor}) {
    guiRentRoom.hide();
    // A new guest on each pass, so the second opening has to replace the guest of the first.
    Guest &g = Guests.New();
    g.setId(UID().makeNew());
    g.name_ = u"Lodger";
    open(g);
    EXPECT_TRUE(visible(guiRentRoom, u""));
    EXPECT_EQ(guiRentRoom.guest.get(), &g);
    EXPECT_EQ(text(guiRentRoom, u"name"), "Lodger");
  }
}
}  // namespace
