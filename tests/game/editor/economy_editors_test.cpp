// The recipes, resources, shop objects, translation and upgrades editors made from the game's
// archive, driven through their elements and operations on a scenario of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../gui/menu_fixture.h"
#include "engine/app/mouse.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/io/file.h"
#include "engine/io/xml_data.h"
#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "game/editor/economy_editors.h"
#include "game/objects/object_traits.h"
#include "game/tavern/upgrade_catalogue.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// The editor windows and the scenario are globals that outlive a test, so this fixture empties the
// catalogues both before and after each one and puts the windows back to a known state. The
// fixtures below derive from it and drive a window by filling its controls and then calling its
// handler.
class EconomyEditors : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    // A fatal assertion in the base SetUp leaves just that function, so the failure has to be
    // asked for here before going on.
    if (HasFatalFailure()) return;
    clearContent();
  }
  void TearDown() override {
    clearContent();
    // The copies are the records being edited. Left filled, they would carry one test's edits into
    // the next test that opens the same window.
    guiEditorRecipes.copy = Recipe();
    guiEditorResources.copy = BaseResources();
    guiEditorObjects.copy = ObjectBase();
    // The windows' controls and rows hold icons: kept past the images they came from, they
    // would give back the next test's images that happen to be made at the same places.
    for (Memc<ListElm> *rows : {&guiEditorRecipes.recipeRows, &guiEditorRecipes.ingredientRows,
                                &guiEditorRecipes.chooserRows, &guiEditorResources.rows, &guiEditorObjects.objectRows,
                                &guiEditorObjects.traitRows, &guiEditorTranslation.rows})
      rows->clear();
    for (GuiObjs *window : std::initializer_list<GuiObjs *>{&guiEditorRecipes, &guiEditorResources, &guiEditorObjects,
                                                            &guiEditorTranslation, &guiEditorUpgrades})
      window->del();
    guiEditorTranslation.filter.clear();
    guiEditorTranslation.compared.map.clear();
    // The selection points into the upgrade catalogue, which was emptied above, so it must not
    // survive into the next test.
    guiEditorUpgrades.selected = nullptr;
    // The release helper of the upgrade tests turns a cell into a mouse position by multiplying
    // with the zoom alone, which holds while the offset is zero.
    guiEditorUpgrades.zoom = 0.1f;
    guiEditorUpgrades.offset = Vec2();
    // The lit object may be a control of one of the windows just deleted.
    GUI.litObject = nullptr;
    Mouse.clear();
    // Button states are set by hand in the tests and would otherwise be seen as still held or
    // released by the next window that updates.
    for (Byte &b : Mouse.buttons) b = 0;
    Mouse.position = Mouse.delta = Mouse.wheel = Vec2();
    MenuWindows::TearDown();
  }
  static void clearContent() {
    scenario.recipes.clear();
    scenario.resources.clear();
    scenario.furniture.clear();
    scenario.upgrades.clear();
    scenario.scripts.clear();
  }
  static std::string line(GuiObjs &w, const Char *name) { return Text8(w.get<TextLine>(name, GO_TEXTLINE).text); }
  // The text is set with QUIET, and the tests then call the window's handler or apply themselves,
  // so the moment an edit takes effect is explicit. The two helpers below work the same way.
  static void type(GuiObjs &w, const Char *name, const Char *text) { w.get<TextLine>(name, GO_TEXTLINE).set(text, QUIET); }
  static void typeBox(GuiObjs &w, const Char *name, const Char *text) { w.get<TextBox>(name, GO_TEXTBOX).set(text, QUIET); }
  static void tick(GuiObjs &w, const Char *name, bool on) { w.get<CheckBox>(name, GO_CHECKBOX).set(on, QUIET); }
  // The row of the key chosen in the list, then the window's select.
  template <typename Select> static void choose(List<ListElm> &list, const String &key, Select select) {
    for (Int v = 0; v < list.visCount; ++v)
      if (Equal(list.visToData(v)->key, key)) {
        list.cursor = v;
        select();
        return;
      }
    ADD_FAILURE() << "no row " << Text8(key);
  }
  // The tests set further fields through the returned reference before they add another record to
  // the same catalogue. The recipe helper below is used in the same way.
  static BaseResources &resource(const Char *key, Flt price) {
    BaseResources &r = createRecord(scenario.resources, String(key));
    r.setup(price, 0, CacheRef<Image>(), UID());
    return r;
  }
  static Recipe &recipe(const Char *key, std::initializer_list<const Char *> ingredients) {
    Recipe &r = createRecord(scenario.recipes, String(key));
    for (const Char *i : ingredients) r.ingredients.add(String(i));
    return r;
  }
  static std::vector<std::string> texts(const Memc<String> &list) {
    std::vector<std::string> out;
    for (const String &s : list) out.push_back(Text8(s));
    return out;
  }
};

// ------------------------------------------------------------------------------------------
// Recipes.

class RecipesEditor : public EconomyEditors {
 protected:
  GUI_EditorRecipes &w = guiEditorRecipes;
  // Goes through the window's own onSelect, which is what loads the recipe into the copy and the
  // form.
  void pick(const Char *key) { choose(w.recipeList, String(key), [this] { w.onSelect(); }); }
};

TEST_F(RecipesEditor, ShowsTheComputedPriceAndRemovesTheLastEqualIngredient) {
  resource(u"flour", 10);
  Recipe &bread = recipe(u"bread", {u"flour"});
  bread.time = 2;
  // The resources are named in capitals and the ingredients in small letters, so the stew also
  // shows that an ingredient finds its resource in any case.
  resource(u"A", 1);
  resource(u"B", 1);
  recipe(u"stew", {u"a", u"b", u"a", u"nothing"});
  w.create();
  pick(u"bread");
  // (20 + 2 x 10) x 1.1 + 2 x 2.2 = 48.4
  EXPECT_EQ(text(w, u"price"), "48");
  EXPECT_EQ(line(w, u"key"), "bread");

  pick(u"stew");
  // Fatal on purpose: the checks after it index rows 0 and 3.
  ASSERT_EQ(w.ingredientList.visCount, 4);
  EXPECT_FALSE(w.ingredientList.visToData(0)->image2.is());  // a resource of the catalogue
  EXPECT_TRUE(w.ingredientList.visToData(3)->image2.is());   // the missing-entry mark
  // The chosen row is the first "a", yet the entry taken out is the later equal one. From a, b, a,
  // nothing the result is a, b, nothing; removing the entry under the cursor would have left b, a,
  // nothing.
  w.ingredientList.cursor = 0;  // the row of "A"
  w.onRemoveIngredient();
  EXPECT_EQ(texts(w.copy.ingredients), (std::vector<std::string>{"a", "b", "nothing"}));
}

TEST_F(RecipesEditor, ANewRecipeTakesTheTypedKeyOrANewIdForAnEmptyOrTakenOne) {
  Recipe &bread = recipe(u"bread", {});
  // A price that a fresh recipe would not be given by chance, read again at the end to show that
  // the taken key did not overwrite the existing recipe.
  bread.price = 7;
  w.create();
  struct Case {
    const Char *typed;
    // False where the typed key must be replaced by a generated one. "BREAD" counts as taken
    // because keys are compared without regard to case.
    bool kept;
  } cases[] = {{u"", false}, {u"bread", false}, {u"BREAD", false}, {u"soup", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(Text8(c.typed));
    // Taken anew for each case, since every press adds one recipe whatever was typed: the
    // catalogue grows from 1 to 5.
    const Int before = scenario.recipes.count();
    type(w, u"nKey", c.typed);
    call(w, u"add_R");
    ASSERT_EQ(scenario.recipes.count(), before + 1);
    if (c.kept) {
      EXPECT_TRUE(scenario.recipes.find(String(c.typed)));
    }
  }
  Int random = 0;
  for (Int i = 0; i < scenario.recipes.count(); ++i) {
    const String &key = scenario.recipes.key(i);
    // A record holds its key a second time beside the catalogue's, and the two must agree for
    // generated keys as well.
    EXPECT_EQ(Text8(scenario.recipes[i].key), Text8(key));
    // A generated key is told from the typed ones by its length of 24. The three come from the
    // empty text, "bread" and "BREAD".
    if (key.length() == 24) ++random;
  }
  EXPECT_EQ(random, 3);
  EXPECT_EQ(scenario.recipes.find(String(u"bread"))->price, 7);
  EXPECT_FALSE(visible(w, u"new_R"));
  EXPECT_EQ(w.recipeList.visCount, 5);
}

TEST_F(RecipesEditor, RarityPresetsPricesAndTheDescriptionText) {
  resource(u"flour", 10);
  resource(u"malt", 4);
  recipe(u"bread", {u"flour"});
  recipe(u"beer", {u"malt", u"malt"}).tier = 2;
  w.create();
  pick(u"bread");
  call(w, u"r3");
  EXPECT_EQ(scenario.recipes.find(String(u"bread"))->rarity, 30);
  // The slider runs from 0 to 1 where the rarity is stored in hundredths, so 30 shows as 0.3.
  EXPECT_FLOAT_EQ(w.get<Slider>(u"rare", GO_SLIDER).value, 0.3f);

  // Prices the whole catalogue and not just the recipe chosen: beer gets its price too. The sums
  // come to 41.8 and 42.9 and are stored as 41 and 42, so the fraction is dropped, where rounding
  // would give 42 and 43.
  call(w, u"cdp");
  // With the time of -1: (20 + 20) x 1.1 - 2.2 and (10 + 15 + 16) x 1.1 - 2.2.
  EXPECT_EQ(scenario.recipes.find(String(u"bread"))->price, 41);
  EXPECT_EQ(scenario.recipes.find(String(u"beer"))->price, 42);

  // The description is not a field of the recipe but a language text whose key is built from the
  // recipe's: "recipe." + "bread" + "Desc".
  typeBox(w, u"desc", u"Fresh from the oven");
  w.onField();
  EXPECT_EQ(Text8(langTexts.get(String(u"recipe.breadDesc"), false)), "Fresh from the oven");
  typeBox(w, u"desc", u"");
  w.onField();
  // Asks for the entry itself, because an emptied description must remove the key and not leave an
  // empty text under it.
  EXPECT_FALSE(langTexts.has(String(u"recipe.breadDesc")));
}

// The lock and illegal boxes and the ingredient buttons change only the copy; choosing another
// recipe writes them back first.
TEST_F(RecipesEditor, ASelectionKeepsTheEditsOfTheRecipeLeft) {
  resource(u"flour", 1);
  recipe(u"bread", {});
  recipe(u"beer", {});
  w.create();
  pick(u"bread");
  tick(w, u"lock", true);
  w.apply();
  tick(w, u"illegal", true);
  w.apply();
  // The ingredient is added by key from this line, so it has to be filled before the handler runs.
  type(w, u"ai", u"flour");
  w.onAddIngredient();
  pick(u"beer");
  // Looked up after the second pick, as that is the step that stores the edits.
  const Recipe &bread = *scenario.recipes.find(String(u"bread"));
  EXPECT_EQ(bread.locked, 1);
  EXPECT_EQ(bread.illegal, 1);
  EXPECT_EQ(texts(bread.ingredients), (std::vector<std::string>{"flour"}));
  // The form still held bread's ticks when beer was chosen, and they must not be written to beer.
  EXPECT_EQ(scenario.recipes.find(String(u"beer"))->locked, 0);
  // The marks belong to the rows, so the rows are built again from the stored recipes before they
  // are looked at.
  w.fillRecipes();
  EXPECT_TRUE(w.recipeList.visToData(0)->image2.is());  // descending keys: "bread", then "beer"
  EXPECT_FALSE(w.recipeList.visToData(1)->image2.is());
}

// ------------------------------------------------------------------------------------------
// Resources.

class ResourcesEditor : public EconomyEditors {
 protected:
  GUI_EditorResources &w = guiEditorResources;
  void SetUp() override {
    EconomyEditors::SetUp();
    if (HasFatalFailure()) return;
    // The year length is the one calendar value these tests change. The scenario is shared, so it
    // is kept here and put back in TearDown.
    calendar_ = scenario.calendar.yearLength;
  }
  void TearDown() override {
    scenario.calendar.yearLength = calendar_;
    EconomyEditors::TearDown();
  }
  // Changes the copy's chart alone; the stored resource and the drawn image stay as they were.
  void fill(Flt v) {
    for (Flt &e : w.copy.chart) e = v;
  }
  Color pixel(Int x, Int y) {
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The lock is given back before returning so that the next pixel can take it.
    EXPECT_TRUE(w.chart.lockRead());
    const Color c = w.chart.color(x, y);
    w.chart.unlock();
    return c;
  }
  // A frame's mouse over the chart: the right button held at the share of its width and height
  // (from its top), moved by the share of its width this frame.
  void paint(Flt across, Flt down, Flt moved) {
    GuiImage &chart = w.get<GuiImage>(u"chart", GO_IMAGE);
    const Rect s = chart.screenRect();
    Mouse.buttons[1] = INPUT_DOWN;
    // Screen y grows upwards, so a distance from the top is subtracted from the upper edge. In the
    // tests below the factor painted is twice that share: 0.25 gives 0.5 and 0.75 gives 1.5.
    Mouse.position = Vec2(s.min.x + s.w() * across, s.max.y - s.h() * down);
    Mouse.delta = Vec2(s.w() * moved, 0);
    GUI.litObject = &chart;
    w.update();
  }
  Int calendar_ = 0;
};

TEST_F(ResourcesEditor, LevelSmoothAndClearWorkOnTheHundredPoints) {
  w.create();
  ASSERT_EQ(w.copy.chart.count(), PriceChartPoints);
  // A level chart has the value 1 throughout. All twos must come down to it, and all zeros, which
  // have no average to divide by, must reach it as well.
  for (Flt v : {2.0f, 0.0f}) {
    fill(v);
    w.onLevel();
    for (Flt e : w.copy.chart) ASSERT_NEAR(e, 1.0f, 1e-5f) << v;
  }
  fill(1);
  // One peak at the first point shows that smoothing wraps round the year. Points 99, 0 and 1 each
  // average one 4 and two 1s, (4 + 1 + 1) / 3 = 2. The averages must come from the old values:
  // with point 0 already replaced by 2, point 1 would be 4 / 3.
  w.copy.chart[0] = 4;
  w.onSmooth();
  for (Int i = 0; i < PriceChartPoints; ++i)
    EXPECT_NEAR(w.copy.chart[i], (i == 0 || i == 1 || i == 99) ? 2.0f : 1.0f, 1e-5f) << i;
  w.onClear();
  for (Flt e : w.copy.chart) ASSERT_EQ(e, 1.0f);
}

TEST_F(ResourcesEditor, TheMousePaintsOneEntryStillAndFillsTheGapOfAFastMove) {
  resource(u"flour", 1);
  w.create();
  w.open();
  choose(w.list, String(u"flour"), [this] { w.onSelect(); });
  // A share of 0.505 is the middle of column 50 of the hundred, away from the edges where rounding
  // could pick a neighbour.
  paint(0.505f, 0.25f, 0);
  Int changed = 0;
  // An entry counts as painted if it is no longer 1, the value a chart starts with, so the heights
  // painted here avoid the middle of the chart.
  for (Flt e : w.copy.chart) changed += e != 1.0f;
  EXPECT_EQ(changed, 1);
  EXPECT_NEAR(w.copy.chart[50], 0.5f, 1e-4f);
  EXPECT_EQ(text(w, u"test"), "50 : 0.500");

  w.onClear();
  // The mouse moved by 25 columns in one frame and now stands at 50.5. The entries set reach back
  // by half of that, 50.5 - 12.5 = 38, which makes the 13 entries from 38 to 50.
  paint(0.505f, 0.75f, 0.25f);
  std::vector<Int> set;
  for (Int i = 0; i < PriceChartPoints; ++i)
    if (w.copy.chart[i] != 1.0f) set.push_back(i);
  ASSERT_EQ(set.size(), 13u);
  EXPECT_EQ(set.front(), 38);
  EXPECT_EQ(set.back(), 50);
  EXPECT_NEAR(w.copy.chart[50], 1.5f, 1e-4f);
}

// A right drag where the chart lies while the window is hidden, or over another object, belongs
// to what is under the mouse.
TEST_F(ResourcesEditor, AHiddenOrUnlitChartIsNotPainted) {
  resource(u"flour", 1);
  w.create();
  w.open();
  choose(w.list, String(u"flour"), [this] { w.onSelect(); });
  // The window is hidden while the mouse, the button and the lit object are all as they would be
  // for painting, so being hidden is the only thing that can stop it.
  w.hide();
  paint(0.5f, 0.1f, 0.25f);
  w.open();
  GuiImage &chart = w.get<GuiImage>(u"chart", GO_IMAGE);
  Mouse.buttons[1] = INPUT_DOWN;
  Mouse.position = chart.screenRect().center();
  GUI.litObject = &w.get(u"icon", GO_IMAGE);
  w.update();
  for (Flt e : w.copy.chart) ASSERT_EQ(e, 1.0f);
  w.refresh();
  // The stored resource is checked after the refresh too, so a change cannot have slipped past the
  // copy.
  for (Flt e : scenario.resources.find(String(u"flour"))->chart) ASSERT_EQ(e, 1.0f);
}

TEST_F(ResourcesEditor, TheChartDrawsFactorsTheNeutralLineAndTheMonths) {
  w.create();
  scenario.calendar.computeYearLength();
  ASSERT_GT(scenario.calendar.yearLength, 0);
  // Zero factors leave the columns empty, so that the month colours of row 0 can be seen. Column
  // 10 alone is filled.
  fill(0);
  w.copy.chart[10] = 2.0f;
  w.drawChart();
  const Color factor(255, 255, 255, 128), line(0, 128, 255, 255), odd(255, 0, 0, 255), even(255, 128, 0, 255);
  // A factor of 2 fills the whole column, from row 0 to row 99. The neutral line at row 50 lies
  // over the factor, and the factor in turn covers the month colour of row 0.
  for (Int y = 0; y < PriceChartPoints; ++y) ASSERT_EQ(pixel(10, y), y == 50 ? line : factor) << y;
  EXPECT_EQ(pixel(0, 0), odd);
  bool evenSeen = false;
  for (Int x = 0; x < PriceChartPoints; ++x) evenSeen |= pixel(x, 0) == even;
  EXPECT_TRUE(evenSeen);

  // With a year of no days there is no length to spread the months over, and the whole row must
  // fall to the first month's colour. Column 10 is emptied first, since its factor would hide the
  // row there.
  scenario.calendar.yearLength = 0;
  w.copy.chart[10] = 0;
  w.drawChart();
  for (Int x = 0; x < PriceChartPoints; ++x) ASSERT_EQ(pixel(x, 0), odd) << x;
}

TEST_F(ResourcesEditor, CountsRecipesNamingTheKeyInAnyCaseAndGivesAShortChartAHundredPoints) {
  BaseResources &flour = resource(u"flour", 1);
  flour.chart.clear();
  // A single point of 3 must not be stretched or padded: the expected chart is a hundred ones,
  // with nothing left of the 3. Selecting the resource is enough to repair the stored chart as
  // well as the copy.
  flour.chart.add(3.0f);
  recipe(u"bread", {u"FLOUR"});
  recipe(u"beer", {u"malt"});
  w.create();
  choose(w.list, String(u"flour"), [this] { w.onSelect(); });
  EXPECT_EQ(text(w, u"recNum"), "Used in 1 recipes.");
  ASSERT_EQ(w.usingRecipes.count(), 1);
  EXPECT_EQ(Text8(w.usingRecipes[0].key), "bread");
  ASSERT_EQ(w.copy.chart.count(), PriceChartPoints);
  for (Flt e : w.copy.chart) ASSERT_EQ(e, 1.0f);
  EXPECT_EQ(scenario.resources.find(String(u"flour"))->chart.count(), PriceChartPoints);
}

TEST_F(ResourcesEditor, FieldEditsReachTheResourceAndANewKeyLoadsAFreshCopy) {
  BaseResources &flour = resource(u"flour", 5);
  flour.fresh = 20;
  w.create();
  choose(w.list, String(u"flour"), [this] { w.onSelect(); });
  type(w, u"price", u"7.5");
  w.onField();
  // The groups are split at commas and trimmed, and the empty part between two commas is kept, so
  // this text gives three groups.
  typeBox(w, u"groups", u"food ,, grain ");
  w.onField();
  type(w, u"uRec", u"3");
  w.onField();
  const BaseResources &stored = *scenario.resources.find(String(u"flour"));
  EXPECT_EQ(stored.price, 7.5f);
  EXPECT_EQ(texts(stored.groups), (std::vector<std::string>{"food", "", "grain"}));
  // The typed "3" is stored as a number written with three decimals.
  EXPECT_EQ(Text8(stored.uRec), "3.000");

  // The key exists already, and adding it again replaces the record: the price of 7.5 and the
  // freshness of 20 give way to the defaults of 1, while the count stays at one.
  type(w, u"nr", u"flour");
  w.onAdd();
  EXPECT_EQ(w.copy.price, 1.0f);
  EXPECT_EQ(w.copy.fresh, 1);
  // The form shows the fresh copy at once, so that its next apply keeps it.
  EXPECT_EQ(line(w, u"price"), "1.0");
  EXPECT_EQ(scenario.resources.find(String(u"flour"))->price, 1.0f);
  // An empty key adds nothing but still closes the key field.
  type(w, u"nr", u"");
  w.onAdd();
  EXPECT_EQ(scenario.resources.count(), 1);
  EXPECT_FALSE(visible(w, u"nr"));
}

// ------------------------------------------------------------------------------------------
// Shop objects.

class ObjectsEditor : public EconomyEditors {
 protected:
  GUI_EditorObjects &w = guiEditorObjects;
  void SetUp() override {
    EconomyEditors::SetUp();
    if (HasFatalFailure()) return;
    // The trait catalogue is a global that these tests build for themselves; TearDown frees it
    // before the base fixture cleans up.
    buildObjectTraitCatalogue();
  }
  void TearDown() override {
    freeObjectTraitCatalogue();
    EconomyEditors::TearDown();
  }
  ObjectBase &object(const Char *key) {
    ObjectBase &o = scenario.furniture.New();
    o.key = key;
    o.name = String(u"N ") + key;
    return o;
  }
  void pick(const Char *key) { choose(w.objectList, String(key), [this] { w.onSelect(); }); }
  // Runs the whole dialogue: opening it for a new trait, filling in name and level, then pressing
  // its button. The refused cases use the same path as the accepted ones.
  void confirm(const String &key, const Char *level) {
    w.onAddTrait();
    type(w, u"nameT", key());
    type(w, u"valueT", level);
    call(w, u"confirmT");
  }
};

TEST_F(ObjectsEditor, TakesSixKnownTraitsAtMostWithTheirLevelKeptInRange) {
  // Five traits are given at the start, a sixth is accepted and a seventh refused, so at least
  // seven different ones are needed.
  ASSERT_GE(objectTraitCatalogue.count(), 7);
  ObjectBase &chair = object(u"chair");
  for (Int i = 0; i < 5; ++i) chair.addTrait(objectTraitCatalogue.key(i), 1);
  object(u"table");
  w.create();
  pick(u"chair");
  confirm(String(u"noSuchTrait"), u"1");
  EXPECT_EQ(w.copy.objectTraits.count(), 5);
  const String sixth = objectTraitCatalogue.key(5);
  // The level of 9 is cut to 3, the highest, and the icon is then that of the kept level and not
  // of the typed one.
  confirm(sixth, u"9");
  ASSERT_EQ(w.copy.objectTraits.count(), 6);
  const ObjectTrait &t = *w.copy.objectTraits.find(sixth);
  EXPECT_EQ(t.level, 3);
  ASSERT_TRUE(t.icon.is());
  EXPECT_EQ(t.icon.id(), objectTraitCatalogue[5].icons[6]);
  EXPECT_FALSE(visible(w, u"editTrait"));
  // The limit of six is reached, so a known trait is refused, and the dialogue closes all the
  // same.
  confirm(objectTraitCatalogue.key(6), u"1");
  EXPECT_EQ(w.copy.objectTraits.count(), 6);
  EXPECT_FALSE(visible(w, u"editTrait"));
  EXPECT_EQ(scenario.furniture[0].objectTraits.count(), 6);  // applied
  EXPECT_EQ(w.traitList.visCount, 6);
}

TEST_F(ObjectsEditor, UpdateKeepsTheEditorsLockWhereDefaultGivesTheTables) {
  buildFurnitureCatalogue(scenario);
  ASSERT_GT(scenario.furniture.count(), 0);
  // The key and the lock are copied out, because the buttons pressed later build the furniture
  // records again.
  const String key = scenario.furniture[0].key;
  const Byte table = scenario.furniture[0].locked;
  w.create();
  pick(key());
  // Ticks the opposite of the table's value, so the test can tell the two apart whichever value
  // the table has.
  tick(w, u"locked", !table);
  w.apply();
  ASSERT_EQ(scenario.furniture[0].locked, !table);
  call(w, u"update");
  EXPECT_EQ(scenario.furniture[0].locked, !table);
  call(w, u"default");
  EXPECT_EQ(scenario.furniture[0].locked, table);
}

TEST_F(ObjectsEditor, AnEditAfterLockAllPutsBackTheCopysLock) {
  object(u"chair");
  object(u"table");
  w.create();
  pick(u"chair");
  // Locks the stored objects directly and leaves the copy as it was loaded, unlocked. The next
  // apply writes the whole copy back, so chair loses its lock along with getting its groups, while
  // table, which is not chosen, keeps its lock.
  call(w, u"lockAll");
  EXPECT_EQ(scenario.furniture[0].locked, 1);
  EXPECT_EQ(scenario.furniture[1].locked, 1);
  typeBox(w, u"groups", u"seats");
  w.apply();
  EXPECT_EQ(scenario.furniture[0].locked, 0);
  EXPECT_EQ(Text8(scenario.furniture[0].groups), "seats");
  EXPECT_EQ(scenario.furniture[1].locked, 1);
}

// ------------------------------------------------------------------------------------------
// Translation.

class TranslationEditor : public EconomyEditors {
 protected:
  GUI_EditorTranslation &w = guiEditorTranslation;
  static std::vector<std::string> keys(List<ListElm> &list) {
    std::vector<std::string> out;
    for (Int v = 0; v < list.visCount; ++v) out.push_back(Text8(list.visToData(v)->key));
    return out;
  }
  // Reads the file into texts of its own, so the running language texts stay untouched. A missing
  // file gives a marker of its own, different from a file that lacks the key.
  static std::string fileText(const Char *file, const Char *key) {
    LangTexts t;
    if (!LangTexts::loadInto(t, String(file))) return "<no file>";
    return Text8(t.get(String(key), false));
  }
};

TEST_F(TranslationEditor, TypesTextsAndCleansTypographicCharacters) {
  struct Case {
    const Char *text;
    Int type;
  } cases[] = {{u"a_b1", 1}, {u"gui.key-2", 1}, {u"a b", 2}, {u"", 2}, {u"it\u2019s", 3}, {u"line\r\n", 3}, {u"a\tb\n", 2}};
  for (const Case &c : cases) EXPECT_EQ(textType(String(c.text)), c.type) << Text8(c.text);

  // Holds one of each kind: a curly apostrophe, a no-break space and an en dash. They become an
  // apostrophe, a space and a hyphen, and the spaces then make the result type 2 and not 1.
  langTexts.set(String(u"gui.q"), String(u"it\u2019s\u00A0here \u2013 now"), false);
  w.create();
  call(w, u"rIC");
  const String cleaned = langTexts.get(String(u"gui.q"), false);
  EXPECT_EQ(Text8(cleaned), "it's here - now");
  EXPECT_EQ(textType(cleaned), 2);
}

TEST_F(TranslationEditor, TheFilterFindsKeysAndTextsAndTheSelectionShowsItsText) {
  langTexts.set(String(u"gui.apple"), String(u"Fruit"), false);
  langTexts.set(String(u"gui.door"), String(u"Opens with a KEY"), false);
  langTexts.set(String(u"gui.key"), String(u"Key"), false);
  langTexts.set(String(u"gui.other"), String(u"Nothing"), false);
  w.create();
  w.open();
  EXPECT_EQ(keys(w.list).size(), 4u);
  // The search looks at keys and texts in any case: gui.door is found through the "KEY" in its
  // text. The line count checked below stays at 4, as it covers all texts and not the two rows
  // shown.
  type(w, u"search", u"key");
  w.onSearch();
  EXPECT_EQ(keys(w.list), (std::vector<std::string>{"gui.door", "gui.key"}));
  w.list.cursor = 0;
  w.refresh();
  EXPECT_EQ(line(w, u"key"), "gui.door");
  EXPECT_EQ(text(w, u"size"), "16");
  EXPECT_EQ(text(w, u"type"), "2");
  EXPECT_EQ(text(w, u"lines"), "Lines: 4");
  typeBox(w, u"value", u"Changed");
  w.onValue();
  EXPECT_EQ(Text8(langTexts.get(String(u"gui.door"), false)), "Changed");
}

TEST_F(TranslationEditor, IncludeAddsOnlyMissingKeysAndLoadOverwrites) {
  LangTexts file;
  file.set(String(u"gui.a"), String(u"from file"), false);
  file.set(String(u"gui.b"), String(u"new"), false);
  ASSERT_TRUE(file.save(String(u"other.lang")));
  langTexts.set(String(u"gui.a"), String(u"mine"), false);
  w.create();
  // The name is typed without its ending; the window adds ".lang".
  type(w, u"nameTxt", u"other");
  call(w, u"include");
  EXPECT_EQ(Text8(langTexts.get(String(u"gui.a"), false)), "mine");
  EXPECT_EQ(Text8(langTexts.get(String(u"gui.b"), false)), "new");
  call(w, u"loadFromFile");
  EXPECT_EQ(Text8(langTexts.get(String(u"gui.a"), false)), "from file");
  EXPECT_EQ(w.list.visCount, 2);
}

// The backups roll over for the file saved, and only for it.
TEST_F(TranslationEditor, SavesKeepThreeGenerationsOfTheFileSaved) {
  w.create();
  type(w, u"nameTxt", u"talks");
  // Four saves are the fewest that fill the file and all three backups. Each save moves the older
  // contents one place on, so "1" ends in the third backup.
  for (const Char *v : {u"1", u"2", u"3", u"4"}) {
    langTexts.set(String(u"gui.v"), String(v), false);
    call(w, u"saveToFile");
  }
  EXPECT_EQ(fileText(u"talks.lang", u"gui.v"), "4");
  EXPECT_EQ(fileText(u"talks_b.lang", u"gui.v"), "3");
  EXPECT_EQ(fileText(u"talks_b2.lang", u"gui.v"), "2");
  EXPECT_EQ(fileText(u"talks_b3.lang", u"gui.v"), "1");
  // The first save under a new name has nothing to back up, so no german_b.lang may appear, and
  // the files of the former name must not move.
  type(w, u"nameTxt", u"german");
  call(w, u"saveToFile");
  EXPECT_EQ(fileText(u"talks.lang", u"gui.v"), "4");
  EXPECT_EQ(fileText(u"german.lang", u"gui.v"), "4");
  EXPECT_FALSE(std::filesystem::exists("german_b.lang"));
}

TEST_F(TranslationEditor, NamesLeavingTheFolderAreRefused) {
  for (const Char *name : {u"", u"../x", u"sub/x", u"sub\\x", u"c:x", u"a..b", u"a\nb"})
    EXPECT_FALSE(editorFileNameOk(String(name))) << Text8(name);
  for (const Char *name : {u"talks", u"german 2", u"a.b"}) EXPECT_TRUE(editorFileNameOk(String(name))) << Text8(name);
  // Working from a folder inside the test's own makes "../x" a place that can be written to and
  // looked at. The inner folder must stay empty too, so a refused name is not saved under some
  // altered one.
  std::filesystem::create_directory("inner");
  std::filesystem::current_path("inner");
  langTexts.set(String(u"gui.v"), String(u"x"), false);
  w.create();
  type(w, u"nameTxt", u"../x");
  call(w, u"saveToFile");
  type(w, u"nameXML", u"../x");
  call(w, u"saveToXml");
  std::filesystem::current_path("..");
  EXPECT_FALSE(std::filesystem::exists("x.lang"));
  EXPECT_FALSE(std::filesystem::exists("x.xml"));
  EXPECT_TRUE(std::filesystem::is_empty("inner"));
}

TEST_F(TranslationEditor, TheComparisonSheetSetsTheOtherTextsBesideTheCurrentOnes) {
  LangTexts other;
  other.set(String(u"gui.a"), String(u"Andere"), false);
  ASSERT_TRUE(other.exportSpreadsheet(String(u"other.xml")));
  // The sheet has to be made without this file present.
  ASSERT_FALSE(std::filesystem::exists("tamplate.xml"));
  langTexts.set(String(u"gui.a"), String(u"A"), false);
  langTexts.set(String(u"gui.b"), String(u"B"), false);
  w.create();
  type(w, u"nameXML", u"other");
  call(w, u"comTwo");
  XmlData xml;
  ASSERT_TRUE(xml.load(String(u"missingKeys.xml")));
  const XmlNode *table = xml.findNode(String(u"Workbook"))->findNode(String(u"ss:Worksheet"))->findNode(String(u"Table"));
  ASSERT_TRUE(table);
  std::vector<std::vector<std::string>> rows;
  for (const XmlNode &row : table->nodes) {
    // A table may hold other nodes beside its rows.
    if (!Equal(row.name, u"Row")) continue;
    std::vector<std::string> cells;
    for (const XmlNode &cell : row.nodes) {
      const XmlNode *data = cell.findNode(String(u"Data"));
      // An empty cell may have no Data node or one without text; both read as an empty string, as
      // for gui.b, which the other file lacks.
      cells.push_back(data && data->data.count() ? Text8(data->data[0]) : "");
    }
    rows.push_back(cells);
  }
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"gui.a", "A", "Andere"}, {"gui.b", "B", ""}}));
}

// ------------------------------------------------------------------------------------------
// Upgrades.

class UpgradesEditor : public EconomyEditors {
 protected:
  GUI_EditorUpgrades &w = guiEditorUpgrades;
  static Upgrade &upgrade(const Char *key, Int x, Int y) {
    Upgrade &u = createRecord(scenario.upgrades, String(key));
    u.cell = VecI2(x, y);
    u.name = String(u"N ") + key;
    return u;
  }
  // A release of the button over the cell, in the view.
  void release(Byte button, Int x, Int y) {
    GUI.litObject = &w.get(u"v", GO_VIEWPORT);
    Mouse.buttons[button] = INPUT_RELEASED;
    Mouse.position = Vec2(Flt(x) * w.zoom, Flt(y) * w.zoom);
    w.updateView();
    // The release lasts one frame. Left set, it would act again on the next update of the view.
    Mouse.buttons[button] = 0;
  }
  static VecI2 cell(const Char *key) { return scenario.upgrades.find(String(key))->cell; }
};

TEST_F(UpgradesEditor, TheWheelZoomsByATenthWithinItsRange) {
  w.create();
  w.zoom = 0.1f;
  w.zoomBy(1);
  EXPECT_NEAR(w.zoom, 0.11f, 1e-6f);
  // A step down divides by 1.1 and so undoes a step up. Multiplying by 0.9 would give 0.099,
  // outside the tolerance.
  w.zoomBy(-1);
  EXPECT_NEAR(w.zoom, 0.1f, 1e-6f);
  // The steps would pass the ends, 0.49 x 1.1 = 0.539 and 0.00105 / 1.1 = 0.00095, and are held at
  // 0.5 and 0.001.
  w.zoom = 0.49f;
  w.zoomBy(1);
  EXPECT_EQ(w.zoom, 0.5f);
  w.zoom = 0.00105f;
  w.zoomBy(-1);
  EXPECT_EQ(w.zoom, 0.001f);
  // Only while the view is under the mouse.
  w.zoom = 0.1f;
  Mouse.wheel = Vec2(0, 1);
  w.updateView();
  EXPECT_EQ(w.zoom, 0.1f);
  GUI.litObject = &w.get(u"v", GO_VIEWPORT);
  w.updateView();
  EXPECT_NEAR(w.zoom, 0.11f, 1e-6f);
}

TEST_F(UpgradesEditor, ClicksSelectMoveAndSwapNodes) {
  upgrade(u"a", 1, 1);
  upgrade(u"b", 2, 1);
  w.create();
  release(0, 1, 1);
  ASSERT_EQ(w.selected, scenario.upgrades.find(String(u"a")));
  EXPECT_EQ(line(w, u"key"), "a");
  EXPECT_EQ(text(w, u"pos2"), "pos:1, 1");
  release(0, 5, 5);  // an empty cell keeps the selection
  EXPECT_EQ(w.selected, scenario.upgrades.find(String(u"a")));
  // Button 1 moves the selected node to the cell. Where another node lies there, as in the next
  // release, the two trade places, so no two nodes come to share a cell.
  release(1, 3, -2);
  EXPECT_EQ(cell(u"a"), VecI2(3, -2));
  release(1, 2, 1);
  EXPECT_EQ(cell(u"a"), VecI2(2, 1));
  EXPECT_EQ(cell(u"b"), VecI2(3, -2));
}

TEST_F(UpgradesEditor, TheFileKeepsAllButTheBlockedFlagAndAnEmptyNameIsUpgrades) {
  Upgrade &a = upgrade(u"a", 4, -3);
  a.desc = u"Desc";
  a.script = u"Hire()";
  a.locked = 1;
  a.hidden = 0;
  a.blocked = 1;
  upgrade(u"b", 0, 0);
  w.create();
  type(w, u"nameS", u"");
  ASSERT_TRUE(w.onSave());
  EXPECT_TRUE(std::filesystem::exists("upgrades.upgrades"));
  // The new contents pass through a file of this name, which must be gone once the save is done.
  EXPECT_FALSE(std::filesystem::exists("upgrades.upgrades@new"));
  scenario.upgrades.clear();
  // A node that is not in the file, to show that loading replaces the catalogue and does not add
  // to it.
  upgrade(u"c", 9, 9);
  ASSERT_TRUE(w.onLoad());
  ASSERT_EQ(scenario.upgrades.count(), 2);
  const Upgrade &back = *scenario.upgrades.find(String(u"a"));
  EXPECT_EQ(Text8(back.key), "a");
  EXPECT_EQ(back.cell, VecI2(4, -3));
  EXPECT_EQ(Text8(back.name), "N a");
  EXPECT_EQ(Text8(back.desc), "Desc");
  EXPECT_EQ(Text8(back.script), "Hire()");
  EXPECT_EQ(back.locked, 1);
  EXPECT_EQ(back.hidden, 0);
  EXPECT_EQ(back.blocked, 0);
  type(w, u"nameS", u"missing");
  EXPECT_FALSE(w.onLoad());
  EXPECT_EQ(scenario.upgrades.count(), 2);
}

// A damaged file is read whole into a catalogue of its own first, so a cut or a count too large
// for it leaves the running catalogue alone.
TEST_F(UpgradesEditor, ACutOrOvercountedFileLeavesTheCatalogue) {
  upgrade(u"a", 1, 2).desc = u"A long enough description";
  upgrade(u"b", 3, 4);
  File whole;
  whole.writeMem();
  ASSERT_TRUE(saveUpgradesFile(whole, scenario.upgrades));
  std::vector<Byte> bytes(size_t(whole.size()));
  // Writing left the position at the end, so it goes back to the start before the bytes are read.
  whole.pos(0);
  whole.get(bytes.data(), Long(bytes.size()));
  // Added after the file was written, so the catalogue has three nodes and the file two. Any load
  // that got through would change the count.
  upgrade(u"kept", 7, 7);
  // Tries every shorter length, from no bytes at all to one byte less than the whole.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    File f;
    f.readMem(bytes.data(), Int(cut));
    ASSERT_FALSE(loadUpgradesFile(f, scenario.upgrades)) << cut;
    ASSERT_EQ(scenario.upgrades.count(), 3) << cut;
  }
  std::vector<Byte> huge = bytes;
  const Int count = 0x7FFFFFFF;
  // The file begins with its count of nodes in four bytes, replaced here by the largest Int while
  // the rest stays as written.
  std::memcpy(huge.data(), &count, 4);
  File f;
  f.readMem(huge.data(), Int(huge.size()));
  EXPECT_FALSE(loadUpgradesFile(f, scenario.upgrades));
  EXPECT_EQ(scenario.upgrades.count(), 3);
  // The same bytes unharmed must still load, which shows that the refusals came from the damage.
  File good;
  good.readMem(bytes.data(), Int(bytes.size()));
  EXPECT_TRUE(loadUpgradesFile(good, scenario.upgrades));
  EXPECT_EQ(scenario.upgrades.count(), 2);
}

TEST_F(UpgradesEditor, UpdateKeepsTheLayoutAndFlagsAndRestoresTheTexts) {
  buildUpgradeCatalogue();
  ASSERT_GT(scenario.upgrades.count(), 0);
  // A copy and not a reference, as update and default build the records again. The key of the
  // selected node is copied below for the same reason.
  const Upgrade builtIn = scenario.upgrades[0];
  w.create();
  w.zoom = 0.1f;
  release(0, builtIn.cell.x, builtIn.cell.y);
  ASSERT_TRUE(w.selected);
  const String chosen = w.selected->key;
  release(1, 30, 30);
  type(w, u"name", u"Renamed");
  w.onName();
  typeBox(w, u"desc", u"Other");
  w.onDesc();
  tick(w, u"blocked", true);
  w.onFlags();
  call(w, u"update");
  // The selection pointed at a record that update has replaced, so it must be dropped.
  EXPECT_FALSE(w.selected);
  const Upgrade &after = *scenario.upgrades.find(chosen);
  EXPECT_EQ(after.cell, VecI2(30, 30));
  EXPECT_EQ(after.blocked, 1);
  EXPECT_NE(Text8(after.name), "Renamed");
  EXPECT_NE(Text8(after.desc), "Other");
  // Unlike update, this brings back the built-in layout too, so the node leaves the cell it was
  // moved to.
  call(w, u"default_R");
  EXPECT_NE(scenario.upgrades.find(chosen)->cell, VecI2(30, 30));
}

TEST_F(UpgradesEditor, TextsGoToTheLanguageTextsUnderTheUpgradesKeys) {
  upgrade(u"a", 0, 0).desc = u"D";
  // Neither a name nor a description is left on this node, and an empty text must not make an
  // entry.
  upgrade(u"b", 1, 0).name.clear();
  w.create();
  call(w, u"textFile");
  EXPECT_EQ(Text8(langTexts.get(String(u"upgrades.a@Name"), false)), "N a");
  EXPECT_EQ(Text8(langTexts.get(String(u"upgrades.a@Desc"), false)), "D");
  EXPECT_FALSE(langTexts.has(String(u"upgrades.b@Name")));
  EXPECT_FALSE(langTexts.has(String(u"upgrades.b@Desc")));
}
}  // namespace
