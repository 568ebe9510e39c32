// Every editor window's form through the scenario file: each control set as the designer sets it,
// the form applied by the GUI's update, the scenario saved through the editor's save (the
// language texts with it), a fresh editor made (the record, the texts and the windows as new),
// the file loaded, the window opened on the same record and every control read back equal.
#include <gtest/gtest.h>

#include <functional>

#include "../gui/menu_fixture.h"
#include "editor_form.h"
#include "engine/gui/controls/list.h"
#include "game/content/scenario.h"
#include "game/editor/economy_editors.h"
#include "game/editor/editor_scenario.h"
#include "game/frame/lang_texts.h"
#include "game/script/script_records.h"

namespace {
using namespace Ko;
using EditorForm::Field;
using EditorForm::Fields;
using EditorForm::Text8;

class EditorRoundTrip : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    scenario.del();
    langTexts.map.clear();
    guiEditorScenario.create();
  }
  void TearDown() override {
    for (GuiObjs *w : made_) w->del();
    guiEditorScenario.del();
    scenario.del();
    langTexts.map.clear();
    MenuWindows::TearDown();
  }
  // The window made as the editor's start makes it; deleted after the test.
  void make(GuiObjs &w, const std::function<void()> &create) {
    create();
    made_.push_back(&w);
  }

  // The list's row of the key chosen, then the window's select.
  static bool choose(List<ListElm> &list, const String &key, const std::function<void()> &select) {
    for (Int v = 0; v < list.visCount; ++v)
      if (Equal(list.visToData(v)->key, key, true)) {
        list.cursor = v;
        select();
        return true;
      }
    ADD_FAILURE() << "no row " << Text8(key);
    return false;
  }

  // Set, applied by the GUI's update, saved and loaded into a fresh editor, opened again.
  // `forget` drops what the window keeps between opens, `create` makes it again and `open` shows
  // it on the record the fields were set on.
  void roundTrip(GuiObjs &w, const Fields &fields, const std::function<void()> &forget,
                 const std::function<void()> &create, const std::function<void()> &openFirst,
                 const std::function<void()> &openAgain) {
    openFirst();
    EditorForm::SetAll(w, fields);
    frame();
    frame();
    // What the form shows after its apply is what was set.
    {
      SCOPED_TRACE("applied");
      EditorForm::ExpectAll(w, fields);
    }
    ASSERT_TRUE(GUI_EditorScenario::saveScenarioFile(String(u"round.scenario")));
    ASSERT_TRUE(langTexts.save(String(u"round.lang")));
    scenario.del();
    langTexts.map.clear();
    forget();
    create();
    guiEditorScenario.create();
    ASSERT_TRUE(LangTexts::loadInto(langTexts, String(u"round.lang")));
    ASSERT_TRUE(GUI_EditorScenario::loadScenarioFile(String(u"round.scenario")));
    openAgain();
    frame();
    SCOPED_TRACE("loaded");
    EditorForm::ExpectAll(w, fields);
  }

 private:
  std::vector<GuiObjs *> made_;
};

TEST_F(EditorRoundTrip, Recipes) {
  GUI_EditorRecipes &w = guiEditorRecipes;
  createRecord(scenario.resources, String(u"flour")).setup(10, 0, CacheRef<Image>(), UID());
  Recipe &bread = createRecord(scenario.recipes, String(u"bread"));
  bread.ingredients.add(String(u"flour"));
  make(w, [&] { w.create(); });
  const Fields fields = {
      {u"key", GO_TEXTLINE, "rye"},
      {u"name", GO_TEXTLINE, "Rye Loaf"},
      {u"equip", GO_TEXTLINE, "Ovens"},
      {u"time", GO_TEXTLINE, "2.500"},
      {u"price", GO_TEXTLINE, "42.000"},
      {u"rare", GO_SLIDER, "0.300"},
      {u"lock", GO_CHECKBOX, "1"},
      {u"illegal", GO_CHECKBOX, "1"},
      {u"sgLiked", GO_TEXTLINE, "Nobles"},
      {u"effect", GO_TEXTLINE, "fx.rye"},
      {u"effect", GO_TEXTBOX, "AddGold(5)"},
      {u"desc", GO_TEXTBOX, "A dark bread."},
  };
  auto open = [&](const Char *key) {
    w.open();
    choose(w.recipeList, String(key), [&] { w.onSelect(); });
  };
  roundTrip(
      w, fields, [&] { w.copy = Recipe(); }, [&] { w.create(); }, [&] { open(u"bread"); }, [&] { open(u"rye"); });
  EXPECT_EQ(scenario.recipes.find(String(u"bread")), nullptr);
  ASSERT_NE(scenario.recipes.find(String(u"rye")), nullptr);
  EXPECT_EQ(Text8(scenario.recipes.find(String(u"rye"))->ingredients[0]), "flour");
}

TEST_F(EditorRoundTrip, Resources) {
  GUI_EditorResources &w = guiEditorResources;
  createRecord(scenario.resources, String(u"flour")).setup(10, 0, CacheRef<Image>(), UID());
  make(w, [&] { w.create(); });
  const Fields fields = {
      {u"key", GO_TEXTLINE, "meal"},     {u"name", GO_TEXTLINE, "Fine Meal"},
      {u"uRec", GO_TEXTLINE, "4.000"},   {u"fresh", GO_TEXTLINE, "3"},
      {u"price", GO_TEXTLINE, "12.5"},   {u"lock", GO_CHECKBOX, "1"},
      {u"groups", GO_TEXTBOX, "dry , grain"},
  };
  auto open = [&](const Char *key) {
    w.open();
    choose(w.list, String(key), [&] { w.onSelect(); });
  };
  roundTrip(
      w, fields, [&] { w.copy = BaseResources(); }, [&] { w.create(); }, [&] { open(u"flour"); },
      [&] { open(u"meal"); });
  EXPECT_EQ(scenario.resources.find(String(u"flour")), nullptr);
}
}  // namespace
