// Every editor window's form through the scenario file: each control set as the designer sets it,
// the form applied by the GUI's update, the scenario saved through the editor's save (the
// language texts with it), a fresh editor made (the record, the texts and the windows as new),
// the file loaded, the window opened on the same record and every control read back equal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../gui/menu_fixture.h"
#include "editor_form.h"
#include "map_item_windows.h"
#include "engine/gui/controls/list.h"
#include "content/asset_ids.h"
#include "engine/graphics/color.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/color_picker.h"
#include "game/ai/need.h"
#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "game/editor/economy_editors.h"
#include "game/editor/editor_challenges.h"
#include "game/editor/editor_custom_workers.h"
#include "game/editor/editor_events.h"
#include "game/editor/editor_map.h"
#include "game/editor/editor_map_items.h"
#include "game/editor/editor_quests.h"
#include "game/editor/editor_residents.h"
#include "game/editor/editor_scripts.h"
#include "game/editor/image_picker.h"
#include "game/editor/people_editors.h"
#include "game/editor/editor_scenario.h"
#include "game/base/lang_texts.h"
#include "game/script/script_records.h"

namespace {
using namespace Ko;
using EditorForm::Field;
using EditorForm::Fields;
using EditorForm::Text8;

// Supplies the shared path of the tests: make creates a window and books it for deletion, choose
// picks a row, and roundTrip sets the form, saves, wipes everything and loads again. Each test
// gives only its records, the values of the controls and how to reach the record before and after
// the load.
class EditorRoundTrip : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    scenario.del();
    langTexts.map.clear();
    // Saving and loading go through the scenario editor, so it is made before any other window.
    guiEditorScenario.create();
  }
  void TearDown() override {
    for (GuiObjs *w : made_) w->del();
    // The windows keep their working copies between opens; the next test's record of the same
    // key would take this test's form.
    guiEditorRecipes.copy = Recipe();
    guiEditorResources.copy = BaseResources();
    guiEditorObjects.copy = ObjectBase();
    guiEditorSocialGroups.copy = SocialGroup();
    guiEditorCustomWorkers.workingCopy = WannabeWorker();
    guiEditorResidents.workingCopy = Resident();
    guiEditorScenario.del();
    scenario.del();
    langTexts.map.clear();
    MenuWindows::TearDown();
  }
  // The window made as the editor's start makes it; deleted after the test.
  void make(GuiObjs &w, const std::function<void()> &create) {
    // Creation is passed as a function, because the object that is deleted later need not be the
    // one that is created, as with the image picker and its objs.
    create();
    made_.push_back(&w);
  }

  // The list's row of the key chosen, then the window's select.
  template <typename Row>
  static bool choose(List<Row> &list, const String &key, const std::function<void()> &select) {
    // Rows are searched by visible index, which is also what the cursor holds.
    for (Int v = 0; v < list.visCount; ++v)
      if (Equal(list.visToData(v)->key, key, true)) {
        list.cursor = v;
        select();
        return true;
      }
    // Not fatal, since the fatal assertions of the test library cannot be used in a function that
    // returns a value.
    ADD_FAILURE() << "no row " << Text8(key);
    return false;
  }

  // Set, applied by the GUI's update, saved and loaded into a fresh editor, opened again.
  // `forget` drops what the window keeps between opens, `create` makes it again and `open` shows
  // it on the record the fields were set on; `press` runs the window's own apply where its lines
  // have none.
  void roundTrip(GuiObjs &w, const Fields &fields, const std::function<void()> &forget,
                 const std::function<void()> &create, const std::function<void()> &openFirst,
                 const std::function<void()> &openAgain, const std::function<void()> &press = nullptr) {
    openFirst();
    EditorForm::SetAll(w, fields);
    // The press comes after all fields are set and before the frames, so one update handles both.
    if (press) press();
    frame();
    frame();
    // What the form shows after its apply is what was set.
    {
      SCOPED_TRACE("applied");
      EditorForm::ExpectAll(w, fields);
    }
    // A failed assertion here leaves only roundTrip. The checks that follow the call in the test
    // still run.
    ASSERT_TRUE(GUI_EditorScenario::saveScenarioFile(String(u"round.scenario")));
    ASSERT_TRUE(langTexts.save(String(u"round.lang")));
    // From here on nothing of the first half may survive: the records, the texts, the window's own
    // copy and the window itself are all dropped or made new. Whatever the form shows after the
    // load therefore comes from the two files.
    scenario.del();
    langTexts.map.clear();
    forget();
    create();
    guiEditorScenario.create();
    // The language texts are loaded from a file of their own, ahead of the scenario.
    ASSERT_TRUE(LangTexts::loadInto(langTexts, String(u"round.lang")));
    ASSERT_TRUE(GUI_EditorScenario::loadScenarioFile(String(u"round.scenario")));
    // Where the form changed the record's key, this has to look for the new key, which is why the
    // two open functions are separate.
    openAgain();
    frame();
    SCOPED_TRACE("loaded");
    EditorForm::ExpectAll(w, fields);
  }

 private:
  // Plain pointers to the global windows. TearDown calls del on them but does not free the
  // objects.
  std::vector<GuiObjs *> made_;
};

TEST_F(EditorRoundTrip, Recipes) {
  GUI_EditorRecipes &w = guiEditorRecipes;
  // The recipe's ingredient refers to this resource by key. It is not part of the form, so it
  // shows whether an edit keeps the rest of the record.
  createRecord(scenario.resources, String(u"flour")).setup(10, 0, CacheRef<Image>(), UID());
  Recipe &bread = createRecord(scenario.recipes, String(u"bread"));
  bread.ingredients.add(String(u"flour"));
  make(w, [&] { w.create(); });
  // Values are written the way the control shows them, such as "2.500", because the same text is
  // set and later compared. The name "effect" stands twice, once for a text line and once for a
  // text box; the type tells them apart.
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
  // Opening comes before choosing, so that the row is searched in the list of the opened window.
  auto open = [&](const Char *key) {
    w.open();
    choose(w.recipeList, String(key), [&] { w.onSelect(); });
  };
  roundTrip(
      w, fields, [&] { w.copy = Recipe(); }, [&] { w.create(); }, [&] { open(u"bread"); }, [&] { open(u"rye"); });
  // Changing the key renames the recipe: the old key is gone, and the ingredient that the form did
  // not touch is found under the new one.
  EXPECT_EQ(scenario.recipes.find(String(u"bread")), nullptr);
  ASSERT_NE(scenario.recipes.find(String(u"rye")), nullptr);
  ASSERT_EQ(scenario.recipes.find(String(u"rye"))->ingredients.count(), 1);
  EXPECT_EQ(Text8(scenario.recipes.find(String(u"rye"))->ingredients[0]), "flour");
}

// The editor's load over a window still holding a record of the same key: the window's next
// select shows the file's record, not the form that was left from before.
TEST_F(EditorRoundTrip, ALoadShowsTheFilesRecordOverTheFormLeftFromBefore) {
  GUI_EditorRecipes &w = guiEditorRecipes;
  createRecord(scenario.recipes, String(u"bread"));
  make(w, [&] { w.create(); });
  auto open = [&] {
    w.open();
    choose(w.recipeList, String(u"bread"), [&] { w.onSelect(); });
  };
  open();
  // Only these two values are saved to the file. The second form, set after the save, exists in
  // memory alone.
  const Fields saved = {{u"equip", GO_TEXTLINE, "Ovens"}, {u"lock", GO_CHECKBOX, "1"}};
  EditorForm::SetAll(w, saved);
  // The frame applies the form to the record. Without it the save below would write the old
  // values.
  frame();
  ASSERT_TRUE(GUI_EditorScenario::saveScenarioFile(String(u"round.scenario")));
  EditorForm::SetAll(w, {{u"equip", GO_TEXTLINE, "Stoves"}, {u"lock", GO_CHECKBOX, "0"}});
  frame();
  // Makes sure the later values really reached the record, otherwise the load would have nothing
  // to replace.
  ASSERT_EQ(Text8(scenario.recipes.find(String(u"bread"))->equipment), "Stoves");
  // Unlike roundTrip, this neither clears the working copy nor makes the window again, which is
  // the very state the test is about.
  ASSERT_TRUE(GUI_EditorScenario::loadScenarioFile(String(u"round.scenario")));
  open();
  EditorForm::ExpectAll(w, saved);
  EXPECT_EQ(Text8(scenario.recipes.find(String(u"bread"))->equipment), "Ovens");
}

TEST_F(EditorRoundTrip, Resources) {
  GUI_EditorResources &w = guiEditorResources;
  createRecord(scenario.resources, String(u"flour")).setup(10, 0, CacheRef<Image>(), UID());
  make(w, [&] { w.create(); });
  // The groups are given as "dry , grain", with spaces around the comma, so that the text typed
  // and the text shown can be equal.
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
  // The resource was renamed from "flour" to "meal", not copied.
  EXPECT_EQ(scenario.resources.find(String(u"flour")), nullptr);
}

TEST_F(EditorRoundTrip, Objects) {
  GUI_EditorObjects &w = guiEditorObjects;
  // Furniture is a plain list and not a map by key, so the key is written by hand and the check at
  // the end has to walk through all objects.
  ObjectBase &bench = scenario.furniture.New();
  bench.key = u"bench";
  bench.name = u"Bench";
  make(w, [&] { w.create(); });
  const Fields fields = {
      {u"key", GO_TEXTLINE, "longBench"},   {u"name", GO_TEXTLINE, "Long Bench"},
      {u"price", GO_TEXTLINE, "75"},        {u"locked", GO_CHECKBOX, "1"},
      {u"style", GO_TEXTLINE, "rustic"},    {u"sTime", GO_TEXTLINE, "1.500"},
      {u"groups", GO_TEXTBOX, "seats"},     {u"scriptCreate", GO_TEXTBOX, "AddGold(1)"},
      {u"scriptUpdate", GO_TEXTBOX, "x = 1"}, {u"scriptRemove", GO_TEXTBOX, "AddGold(-1)"},
  };
  auto open = [&](const Char *key) {
    w.open();
    choose(w.objectList, String(key), [&] { w.onSelect(); });
  };
  roundTrip(
      w, fields, [&] { w.copy = ObjectBase(); }, [&] { w.create(); }, [&] { open(u"bench"); },
      [&] { open(u"longBench"); });
  // No object may keep the old key. A rename that left the first one behind would show here.
  for (const ObjectBase &o : scenario.furniture) EXPECT_NE(Text8(o.key), "bench");
}

// The built-in icon dictionary, which every scenario file carries; the key of an entry whose
// image no other entry shows.
std::string BuiltInIcon() {
  buildIcons(scenario);
  const ContentMap<ImageGet> &icons = scenario.icons;
  for (Int i = 0; i < icons.count(); ++i) {
    // The inner loop also meets the entry itself, so a count of 1 means that no other entry has
    // the image. An image shared by two entries could not show which of the two keys was chosen.
    Int same = 0;
    for (Int k = 0; k < icons.count(); ++k) same += icons[k].imageId == icons[i].imageId;
    if (icons[i].imageId.valid() && same == 1) return Text8(icons.key(i));
  }
  ADD_FAILURE() << "no icon of its own";
  // The failure is already recorded. The empty name only lets the caller finish.
  return std::string();
}

TEST_F(EditorRoundTrip, Challenges) {
  GUI_EditorChallange &w = guiEditorChallange;
  createRecord(scenario.challenges, String(u"c1"));
  make(w, [&] { w.create(); });
  // The check boxes cover both directions: "lock" and "optional" are switched on, "showR", "showN"
  // and "autoFocus" off.
  const Fields fields = {
      {u"key", GO_TEXTLINE, "c2"},
      {u"name", GO_TEXTLINE, "Grand opening"},
      {u"desc", GO_TEXTBOX, "Open a kitchen."},
      {u"condition", GO_TEXTBOX, "RoomsNumber(\"kitchenRoom\") > 0"},
      {u"rewardScript", GO_TEXTBOX, "AddGold(500)"},
      {u"rewardText", GO_TEXTBOX, "500 gold"},
      {u"fullS", GO_TEXTLINE, "chall.c2.full"},
      {u"unlockS", GO_TEXTLINE, "chall.c2"},
      {u"repeatS", GO_TEXTLINE, "chall.c2.repeat"},
      {u"lock", GO_CHECKBOX, "1"},
      {u"showR", GO_CHECKBOX, "0"},
      {u"showN", GO_CHECKBOX, "0"},
      {u"optional", GO_CHECKBOX, "1"},
      {u"autoFocus", GO_CHECKBOX, "0"},
  };
  // The record is found as "c1" before the form is applied and as "c2" after the load, since the
  // key is one of the fields.
  auto open = [&](const Char *key) {
    w.open();
    choose(w.challengeList, String(key), [&] { w.onSelect(); });
  };
  roundTrip(
      w, fields, [&] { w.workingCopy = Challenge(); }, [&] { w.create(); }, [&] { open(u"c1"); },
      [&] { open(u"c2"); });
}

TEST_F(EditorRoundTrip, CustomWorkers) {
  GUI_EditorCustomWorkers &w = guiEditorCustomWorkers;
  createRecord(scenario.customWorkers, String(u"w1"));
  // Taken before the window is made, so the icons exist by then. The name is used both to fill the
  // portrait line and to check it after the load.
  const std::string face = BuiltInIcon();
  make(w, [&] { w.create(); });
  // "level" and "salary" each name a text line and a check box, so both kinds have to be listed.
  // The model is given as an id's text and the portrait as an icon's key.
  const Fields fields = {
      {u"key", GO_TEXTLINE, "w2"},
      {u"name", GO_TEXTLINE, "Ada"},
      {u"prof", GO_TEXTLINE, "cook"},
      {u"level", GO_TEXTLINE, "3"},
      {u"salary", GO_TEXTLINE, "40"},
      {u"model", GO_TEXTLINE, Text8(UID(1, 2, 3, 4).toUidText())},
      {u"portrait", GO_TEXTLINE, face},
      {u"lock", GO_CHECKBOX, "1"},
      {u"eternal", GO_CHECKBOX, "1"},
      {u"events", GO_CHECKBOX, "1"},
      {u"level", GO_CHECKBOX, "1"},
      {u"salary", GO_CHECKBOX, "1"},
  };
  auto open = [&](const Char *key) {
    w.open();
    choose(w.workerList, String(key), [&] { w.onSelectWorker(); });
  };
  roundTrip(
      w, fields, [&] { w.workingCopy = WannabeWorker(); }, [&] { w.create(); }, [&] { open(u"w1"); },
      [&] { open(u"w2"); });

}

TEST_F(EditorRoundTrip, EventsWithTheirConditions) {
  GUI_EditorEvents &w = guiEditorEvents;
  createRecord(scenario.events, String(u"e1"));
  // The event refers to this conversation through "c_key". It needs a start line, because that
  // line's text is edited in the second half of the test.
  Conversation &talk = createRecord(scenario.conversations, String(u"talk1"));
  // The key of the start line must be the key of a line in the same conversation, so the next line
  // uses this field to create it.
  talk.startLineKey = u"talk1.d1";
  createRecord(talk.lines, talk.startLineKey).text = u"Hello";
  make(w, [&] { w.create(); });
  const Fields fields = {
      {u"key", GO_TEXTLINE, "e2"},
      {u"name", GO_TEXTLINE, "A visitor"},
      {u"c_key", GO_TEXTLINE, "talk1"},
      {u"condition", GO_TEXTBOX, "GetGold() > 10"},
      {u"extraEfect", GO_TEXTBOX, "AddGold(1)"},
      {u"ignore", GO_TEXTBOX, "AddGold(-1)"},
      {u"canBeignored", GO_CHECKBOX, "1"},
      {u"ignoreWait", GO_TEXTLINE, "6.500"},
      {u"minFame", GO_TEXTLINE, "20.000"},
      {u"rest", GO_TEXTLINE, "3.0"},
      {u"target", GO_COMBOBOX, "4"},
      {u"extra", GO_TEXTLINE, "nobles"},
      {u"specific", GO_TEXTLINE, "note"},
      {u"showP", GO_CHECKBOX, "1"},
      {u"lock", GO_CHECKBOX, "1"},
      {u"force", GO_CHECKBOX, "1"},
      {u"rare", GO_SLIDER, "0.600"},
      {u"swName", GO_TEXTLINE, "Send a worker"},
      {u"swDesc", GO_TEXTBOX, "Someone must go."},
      {u"swIcon", GO_TEXTLINE, "icon.send"},
      {u"cmdIcon", GO_TEXTLINE, "icon.cmd"},
  };
  auto open = [&](const Char *key) {
    w.open();
    choose(w.list, String(key), [&] { w.onSelect(); });
  };
  // The first line of the conversation is shown and edited once the conversation is chosen.
  auto first = [&](const Char *key) {
    open(key);
    w.get<TextBox>(u"text", GO_TEXTBOX).set(String(u"Hello there"));
    // The update carries the typed text into the line before the file is written.
    frame();
  };
  roundTrip(
      w, fields, [&] { w.workingCopy = EventDef(); }, [&] { w.create(); }, [&] { open(u"e1"); },
      [&] { open(u"e2"); });
  // A second, shorter save and load for the spoken text. The window is not made again here; only
  // the scenario and the working copy are dropped.
  first(u"e2");
  ASSERT_TRUE(GUI_EditorScenario::saveScenarioFile(String(u"round.scenario")));
  scenario.del();
  w.workingCopy = EventDef();
  ASSERT_TRUE(GUI_EditorScenario::loadScenarioFile(String(u"round.scenario")));
  open(u"e2");
  EXPECT_EQ(Text8(w.get<TextBox>(u"text", GO_TEXTBOX).text), "Hello there");
  // The event's own fields must have survived the second save as well.
  EXPECT_EQ(Text8(scenario.events.find(String(u"e2"))->condition), "GetGold() > 10");
}

TEST_F(EditorRoundTrip, Quests) {
  GUI_EditorQuests &w = guiEditorQuests;
  createRecord(scenario.quests, String(u"q1"));
  make(w, [&] { w.create(); });
  // The test adds no place called "mill". The location line only has to keep the key as text.
  const Fields fields = {
      {u"key", GO_TEXTLINE, "q2"},
      {u"name", GO_TEXTLINE, "The lost cart"},
      {u"lock", GO_CHECKBOX, "1"},
      {u"scriptArrival", GO_TEXTBOX, "AddGold(1)"},
      {u"scriptFinishS", GO_TEXTBOX, "AddGold(2)"},
      {u"scriptFinishF", GO_TEXTBOX, "AddGold(3)"},
      {u"location", GO_TEXTLINE, "mill"},
      {u"popular", GO_TEXTLINE, "50.000"},
      {u"rest", GO_TEXTLINE, "60.000"},
      {u"repeat", GO_TEXTLINE, "2"},
  };
  auto open = [&](const Char *key) {
    w.open();
    choose(w.questList, String(key), [&] { w.onSelect(); });
  };
  roundTrip(
      w, fields, [&] { w.workingCopy = QuestBase(); }, [&] { w.create(); }, [&] { open(u"q1"); },
      [&] { open(u"q2"); });
}

TEST_F(EditorRoundTrip, Residents) {
  GUI_EditorResidents &w = guiEditorResidents;
  createRecord(scenario.residents, String(u"r1"));
  make(w, [&] { w.create(); });
  // Every number is different, 1.500 up to 10.500, so two lines that swapped their values on the
  // way through the file would be noticed.
  const Fields fields = {
      {u"key", GO_TEXTLINE, "r2"},          {u"group", GO_TEXTLINE, "nobles"},
      {u"name", GO_TEXTLINE, "Baron Ulm"},  {u"desc", GO_TEXTBOX, "Rich and rude."},
      {u"special", GO_TEXTLINE, "baron"},   {u"welcome", GO_TEXTLINE, "hello"},
      {u"goodbay", GO_TEXTLINE, "bye"},     {u"lock", GO_CHECKBOX, "1"},
      {u"tenant", GO_CHECKBOX, "1"},        {u"gender", GO_CHECKBOX, "1"},
      {u"stat1", GO_TEXTLINE, "1.500"},       {u"stat2", GO_TEXTLINE, "2.500"},
      {u"stat3", GO_TEXTLINE, "3.500"},       {u"stat4", GO_TEXTLINE, "4.500"},
      {u"stat5", GO_TEXTLINE, "5.500"},       {u"g1", GO_TEXTLINE, "6.500"},
      {u"g2", GO_TEXTLINE, "7.500"},          {u"g3", GO_TEXTLINE, "8.500"},
      {u"g4", GO_TEXTLINE, "9.500"},          {u"g5", GO_TEXTLINE, "10.500"},
      {u"barks", GO_TEXTBOX, "Baron1 , Baron2"},
      {u"custom", GO_TEXTLINE, Text8(UID(5, 6, 7, 8).toUidText())},
  };
  // This window's handler is onSelectResident, where most of the other editors have onSelect.
  auto open = [&](const Char *key) {
    w.open();
    choose(w.residentList, String(key), [&] { w.onSelectResident(); });
  };
  roundTrip(
      w, fields, [&] { w.workingCopy = Resident(); }, [&] { w.create(); }, [&] { open(u"r1"); },
      [&] { open(u"r2"); });
}

TEST_F(EditorRoundTrip, Scripts) {
  GUI_EditorScriptsText &w = guiEditorScriptsText;
  createRecord(scenario.scripts, String(u"s1"));
  make(w, [&] { w.create(); });
  // The code is only stored and compared as text here; the test does not run it.
  const Fields fields = {
      {u"key", GO_TEXTLINE, "s2"},
      {u"name", GO_TEXTLINE, "Pay the rent"},
      {u"lock", GO_CHECKBOX, "1"},
      {u"code", GO_TEXTBOX, "AddGold(-10)"},
  };
  auto open = [&](const Char *key) {
    w.open();
    choose(w.scriptList, String(key), [&] { w.onSelect(); });
  };
  roundTrip(
      w, fields, [&] { w.workingCopy = Script(); }, [&] { w.create(); }, [&] { open(u"s1"); },
      [&] { open(u"s2"); });
}

TEST_F(EditorRoundTrip, SocialGroupsWithTheChosenNeedAndLike) {
  GUI_EditorSocialGroups &w = guiEditorSocialGroups;
  // The catalogue of needs is global and not part of the scenario, so the entry survives
  // scenario.del and has to be removed at the end of the test.
  needCatalogue.getOrCreate(String(u"eat"))->text = u"Eat";
  SocialGroup &g = createRecord(scenario.socialGroups, String(u"folk"));
  // The need starts at 2 and the like at 42, while the form sets 5 and 7, so values left unchanged
  // would fail the comparison.
  g.needs.New().set(u"eat", 2);
  g.likes.getOrCreate(u"music")->set(42, 3, 1);
  make(w, [&] { w.create(); });
  const Fields fields = {
      {u"key", GO_TEXTLINE, "townsfolk"}, {u"name", GO_TEXTLINE, "Townsfolk"},
      {u"favor", GO_TEXTLINE, "12.500"},   {u"popularity", GO_SLIDER, "0.250"},
      {u"locked", GO_CHECKBOX, "1"},       {u"needV", GO_TEXTLINE, "5"},
      {u"like", GO_TEXTLINE, "7"},
  };
  auto open = [&](const Char *key) {
    w.open();
    choose(w.groupList, String(key), [&] { w.onSelect(); });
    // "needV" and "like" edit the entry under the cursor of their lists. Row 0 is chosen on every
    // opening, before the form is set and again before it is read.
    w.needList.cursor = 0;
    w.onNeed();
    w.likeList.cursor = 0;
    w.onLike();
  };
  roundTrip(
      w, fields, [&] { w.copy = SocialGroup(); }, [&] { w.create(); }, [&] { open(u"folk"); },
      [&] { open(u"townsfolk"); });
  // Undoes the entry made at the start, which the fixture's cleanup does not cover.
  needCatalogue.removeKey(String(u"eat"));
}

TEST_F(EditorRoundTrip, Professions) {
  GUI_EditorProfession &w = guiEditorProfession;
  createRecord(scenario.professions, String(u"cook1"));
  make(w, [&] { w.create(); });
  // The key is changed along with the other fields, so the profession is opened as "cook1" first
  // and as "chef1" after the load.
  const Fields fields = {
      {u"key", GO_TEXTLINE, "chef1"},
      {u"name", GO_TEXTLINE, "Chef"},
      {u"salary", GO_TEXTLINE, "75"},
      {u"lock", GO_CHECKBOX, "1"},
  };
  auto open = [&](const Char *key) {
    w.open();
    choose(w.list, String(key), [&] { w.onSelect(); });
  };
  roundTrip(
      w, fields, [&] { w.working = Profession(); }, [&] { w.create(); }, [&] { open(u"cook1"); },
      [&] { open(u"chef1"); });
}

TEST_F(EditorRoundTrip, TalksWithTheChosenVariationsText) {
  GUI_EditorTalks &w = guiEditorTalks;
  // The test adds no talk of its own. "takeOrder" has to be among the rows that the window offers
  // once it is created and opened.
  make(w, [&] { w.create(); });
  const Fields fields = {
      {u"key", GO_TEXTLINE, "takeAnOrder"},
      {u"topic", GO_TEXTLINE, "service"},
      {u"value", GO_TEXTBOX, "What will it be?"},
  };
  auto open = [&](const Char *key) {
    w.open();
    choose(w.list, String(key), [&] { w.onSelect(); });
    // Row 1 is the second variation, and the text box belongs to the chosen one. The same row has
    // to be chosen after the load, or another variation's text would be compared.
    w.variationList.cursor = 1;
    w.onVariation();
  };
  // This window holds a pointer and not a copy. It is set to null after scenario.del, so it cannot
  // lead to a deleted talk.
  roundTrip(
      w, fields, [&] { w.current = nullptr; }, [&] { w.create(); }, [&] { open(u"takeOrder"); },
      [&] { open(u"takeAnOrder"); });
}

// ---------------------------------------------------------------------------------------------
// The world map's windows: the tool window's background and the property windows of a location,
// a marker, a road and a zone, each on its record of the scenario's map.

class MapRoundTrip : public EditorRoundTrip {
 protected:
  void SetUp() override {
    EditorRoundTrip::SetUp();
    if (HasFatalFailure()) return;
    InitSRGB();  // the colour picker's conversions
  }
  void TearDown() override {
    // The item windows let go of their records before the base class deletes the windows and then
    // the scenario.
    ReleaseMapItemWindows();
    // The image picker is global and remembers who opened it. Both pointers are cleared before the
    // windows they may lead into are deleted.
    imagePicker.caller = nullptr;
    imagePicker.nameTarget = nullptr;
    EditorRoundTrip::TearDown();
  }
  // The colour chosen in the window's picker as the designer chooses it.
  void pickColor(MapColorWindow &w, const Color &c) {
    // The press takes effect in the next frame, so the picker can be checked only after that.
    w.get<Button>(u"color", GO_BUTTON).call(false);
    frame();
    ASSERT_TRUE(w.picker && w.picker->visible);
    // The picker takes a linear colour, while the tests compare the button's colour in sRGB, so
    // the value is converted on the way in.
    w.picker->setColor(SRGBToLinear(c));
    frame();
  }
  // Searches the scenario's map at each call, so after a load the window gets the newly made place
  // and not an old address. Without a match it records a failure and returns null.
  static Location *place(const Char *key) {
    Memx<Location> &places = scenario.localMap.locations;
    for (Int i = 0; i < places.count(); ++i)
      if (Equal(places[i].key, key, true)) return &places[i];
    ADD_FAILURE() << "no place " << Text8(String(key));
    return nullptr;
  }
};

TEST_F(MapRoundTrip, TheMapWindowsBackground) {
  GUI_EditorMap &w = guiEditorMap;
  make(w, [&] { w.create(); });
  const Fields fields = {
      {u"bgUpdate", GO_TEXTLINE, Text8(AssetIds::Image::MapBackground.toText())},
      {u"bgSize", GO_TEXTLINE, "2.500"},
  };
  // The two lines change nothing by themselves; the button applies them. There is nothing to
  // forget, since the background belongs to the map and not to the window.
  roundTrip(
      w, fields, [] {}, [&] { w.create(); }, [&] { w.open(); }, [&] { w.open(); },
      [&] { w.get<Button>(u"bgUpdate", GO_BUTTON).call(false); });
  EXPECT_TRUE(scenario.localMap.background.is());
  // The typed "2.500" becomes the map's height.
  EXPECT_FLOAT_EQ(scenario.localMap.size.y, 2.5f);
}

TEST_F(MapRoundTrip, Location) {
  GUI_EditorMapLocation &w = guiEditorMapLocation;
  scenario.localMap.locations.New().key = u"mill";
  // The icon line takes the key of a built-in icon, which the scenario file brings back with the
  // rest.
  const std::string icon = BuiltInIcon();
  make(w, [&] { w.create(); });
  const Fields fields = {
      {u"id", GO_TEXTLINE, "oldMill"},       {u"name", GO_TEXTLINE, "The Old Mill"},
      {u"desc", GO_TEXTBOX, "Flour and dust."}, {u"nation", GO_TEXTLINE, "Sambria"},
      {u"iconL", GO_TEXTLINE, icon},         {u"rec", GO_TEXTLINE, "bread"},
      {u"fur", GO_TEXTLINE, "bench"},        {u"hidden", GO_CHECKBOX, "1"},
      {u"locked", GO_CHECKBOX, "1"},         {u"tr", GO_CHECKBOX, "1"},
      {u"shop", GO_CHECKBOX, "1"},           {u"town", GO_CHECKBOX, "1"},
      {u"randomRecipeSet", GO_CHECKBOX, "1"}, {u"randomObjectSet", GO_CHECKBOX, "1"},
  };
  // The rewards "gen" draws are listed again from the file.
  std::vector<std::string> rewards;
  // Reads the reward rows as texts, once right after they are drawn and once after the load.
  auto listed = [&] {
    std::vector<std::string> out;
    for (Int v = 0; v < w.influenceList.visCount; ++v) out.push_back(Text8(w.influenceList.visToData(v)->text));
    return out;
  };
  roundTrip(
      w, fields, [&] { w.location = nullptr; }, [&] { w.create(); }, [&] { w.open(place(u"mill")); },
      [&] { w.open(place(u"oldMill")); },
      [&] {
        // The rewards are drawn by the button, so they cannot be written down in advance. They are
        // noted after the frame that runs the press and compared with the list read from the file.
        w.get<Button>(u"gen", GO_BUTTON).call(false);
        frame();
        rewards = listed();
      });
  // Rules out that two empty lists are compared as equal.
  EXPECT_FALSE(rewards.empty());
  EXPECT_EQ(listed(), rewards);
}

TEST_F(MapRoundTrip, MarkerWithItsColourAndPicture) {
  GUI_EditorMapMarker &w = guiEditorMapMarker;
  scenario.localMap.markers.New();
  const std::string icon = BuiltInIcon();
  make(w, [&] { w.create(); });
  // The picker is a window of its own and has to exist before "changeImg" opens it. Registering it
  // here lets TearDown delete it too.
  make(imagePicker.objs, [] { imagePicker.create(); });
  // An alpha of 128 shows that transparency is stored along with the three colour parts.
  const Color colour(10, 200, 30, 128);
  const Fields fields = {
      {u"text", GO_TEXTLINE, "Old well"},
      {u"size", GO_SLIDER, "0.500"},
      {u"show", GO_SLIDER, "0.800"},
      {u"show2", GO_SLIDER, "0.300"},
      {u"image", GO_TEXTLINE, Text8(AssetIds::Image::MapBackground.toUidText())},
  };
  // A marker is reached by its index, not by a key. The first one is looked up at each opening,
  // because the load makes the records again.
  auto open = [&] { openMapObjectEditor(w, &scenario.localMap.markers[0]); };
  roundTrip(
      w, fields, [&] { w.item = nullptr; }, [&] { w.create(); }, open, open, [&] {
        pickColor(w, colour);
        w.get<Button>(u"changeImg", GO_BUTTON).call(false);
        frame();
        // The picker's row of the icon chosen, then its "set".
        Int row = -1;
        for (Int v = 0; v < imagePicker.list.visCount; ++v)
          if (Text8(imagePicker.list.visToData(v)->name) == icon) row = v;
        // Leaves only this lambda when it fails. It keeps -1 from being used as the cursor.
        ASSERT_GE(row, 0) << icon;
        imagePicker.list.cursor = row;
        imagePicker.onSet();
      });
  EXPECT_EQ(w.get<Button>(u"color", GO_BUTTON).color, colour);
  ASSERT_TRUE(w.get<GuiImage>(u"image", GO_IMAGE).image.is());
  // The picture must be the one filed under the chosen icon in the dictionary that came back with
  // the scenario.
  EXPECT_EQ(w.get<GuiImage>(u"image", GO_IMAGE).image.id(), scenario.icons.find(String(icon.c_str()))->imageId);
}

TEST_F(MapRoundTrip, RoadWithItsColour) {
  GUI_EditorMapPath &w = guiEditorMapPath;
  MapPath &road = *scenario.localMap.paths(String(u"r1"));
  road.name = u"r1";
  // Two points give the road a length, and they are resampled after the second one is in, as the
  // map tests do.
  road.points.add(Vec2(0, 0));
  road.points.add(Vec2(1, 0));
  road.resample();
  make(w, [&] { w.create(); });
  const Color colour(200, 20, 40, 255);
  const Fields fields = {
      {u"key", GO_TEXTLINE, "northRoad"},
      {u"density", GO_SLIDER, "0.250"},
      {u"size", GO_SLIDER, "0.600"},
      {u"hidden", GO_CHECKBOX, "1"},
      {u"water", GO_CHECKBOX, "1"},
  };
  auto open = [&](const Char *key) {
    MapPath *found = scenario.localMap.paths.find(String(key));
    // Ends only the lambda, so on a failure the window is not opened on a null road.
    ASSERT_NE(found, nullptr) << Text8(String(key));
    openMapObjectEditor(w, found);
  };
  roundTrip(
      w, fields, [&] { w.item = nullptr; }, [&] { w.create(); }, [&] { open(u"r1"); }, [&] { open(u"northRoad"); },
      [&] { pickColor(w, colour); });
  // The colour is chosen through the picker and is not in the list of fields, so it is compared
  // separately after the load.
  EXPECT_EQ(w.get<Button>(u"color", GO_BUTTON).color, colour);
  // The road was renamed to "northRoad", and nothing may be left under its old key.
  EXPECT_EQ(scenario.localMap.paths.find(String(u"r1")), nullptr);
}

TEST_F(MapRoundTrip, Zone) {
  GUI_EditorMapZone &w = guiEditorMapZone;
  // The radius starts at a value other than the one the slider sets, so a slider without effect
  // would be noticed.
  scenario.localMap.zones.New().radius = 0.5f;
  make(w, [&] { w.create(); });
  const Fields fields = {{u"size", GO_SLIDER, "0.700"}};
  auto open = [&] { openMapObjectEditor(w, &scenario.localMap.zones[0]); };
  roundTrip(w, fields, [&] { w.item = nullptr; }, [&] { w.create(); }, open, open);
  // The slider holds half the radius: 0.700 on the slider is 1.4 on the map.
  EXPECT_FLOAT_EQ(scenario.localMap.zones[0].radius, 1.4f);
}
}  // namespace
