// Every editor window's controls through the scenario file in the real game: the editor entered
// from the main menu, each window opened from the data hub on a record its own new or defaults
// button made, every control set as the designer sets it, one a frame, the scenario saved through
// the scenario window's save and its file dialog, cleared by its new scenario, loaded through its
// load, and each window opened again on the record, every control read back equal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../editor/editor_form.h"
#include "editor_play.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window_io.h"
#include "game/content/scenario.h"
#include "game/editor/economy_editors.h"
#include "game/editor/editor_calendar.h"
#include "game/editor/editor_challenges.h"
#include "game/editor/editor_conversation.h"
#include "game/editor/editor_custom_workers.h"
#include "game/editor/editor_events.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_quests.h"
#include "game/editor/editor_residents.h"
#include "game/editor/editor_scenario.h"
#include "game/editor/editor_scripts.h"
#include "game/editor/people_editors.h"
#include "game/base/lang_texts.h"
#include "sidemenu_play.h"
#include "support/play_session.h"

namespace {
using namespace Ko;
using EditorForm::Fields;
using EditorForm::Text8;
using SideMenuPlay::Press;

// A step of a window's own way to a record: its button pressed, or its name line typed into.
struct MakeStep {
  // The name of the control on the window. The same name is pressed as a button or looked up as a
  // GO_TEXTLINE, depending on whether typed is null.
  const Char *control;
  const char *typed = nullptr;  // null: a button
};

// A window of the data hub: its category, the steps that give it a record and that record's key
// (empty: the list's first row), the key the form renames it to, its controls and the way its list
// chooses a row (a key, or the first row for an empty one); false when the list lacks it.
struct WindowRow {
  // Looked up by CategoryRow in the hub's own table, so it must carry that table's spelling,
  // "Challanges" and "Textes" included; a name the table lacks gives row -1.
  const Char *category;
  GuiObjs *window;
  // Run in order before a record is chosen. For recipes: new_R is pressed, "rtNew" goes into nKey,
  // then add_R is pressed. Windows with a defaults button need just that one step.
  std::vector<MakeStep> make;
  // Two keys, because the first pass renames the record: it is chosen by made before its controls
  // are set, and by key after the load. Where the window has a key field, key must equal the value
  // given to that field, or the second pass looks for a record that was never saved.
  std::string made, key;
  // One set of values serves three times: to set the controls, to check them before the save, and
  // to check them after the load. The order is the order in which they are set.
  Fields fields;
  // Must also run the window's select callback, since the controls are set and read straight after
  // it with no other call to fill the form.
  std::function<bool(const std::string &key)> choose;
};

// The list's row of the key (the first row for none) chosen, then the list's callback.
template <typename Row> bool Choose(List<Row> &list, const std::string &key, const std::function<void()> &select) {
  // Walks the rows the list shows, in shown order, and turns each into its record with visToData.
  // A key in the third shown row is found at v = 2, which becomes the cursor. With an empty key
  // the first row matches at once; an empty list gives false for any key. If two rows have the
  // same key, the upper one is chosen.
  for (Int v = 0; v < list.visCount; ++v)
    if (key.empty() || Text8(list.visToData(v)->key) == key) {
      // The callback takes no argument, so the cursor has to be in place before it runs; moving
      // the cursor here does not call it.
      list.cursor = v;
      select();
      return true;
    }
  return false;
}

// The controls set one a frame, as the designer changes one after another, each callback run by
// the frame after its change.
::testing::AssertionResult SetOneAFrame(Play::Session &game, GuiObjs &window, const Fields &fields) {
  // Stops at the first frame the game does not survive, so a caller's ASSERT_TRUE ends the test
  // there and the remaining controls are not touched.
  for (const EditorForm::Field &f : fields) {
    EditorForm::Set(window, f);
    if (!game.frames(1)) return ::testing::AssertionFailure() << "the game quit";
  }
  return ::testing::AssertionSuccess();
}

// The scenario window's button, then the file dialog's name line and its OK.
::testing::AssertionResult ThroughFileDialog(Play::Session &game, const Char *button, const Char *name) {
  // Serves both save and load, which differ in the button and in the form of the name: "roundTrip"
  // when saving, "roundTrip.scenario" when loading. A failed press is handed back with its own
  // message.
  if (auto r = Press(game, guiEditorScenario, button); !r) return r;
  WindowIO &dialog = editorFileDialog(ScenarioFileDialog);
  // Checked before the name is typed, so a button that opened nothing is reported by its name and
  // not as a wrong file later on.
  if (!dialog.visible) return ::testing::AssertionFailure() << "no file dialog for " << Text8(String(button));
  dialog.textline.set(String(name));
  dialog.buttonOk.push();
  // Callers look at scenario.filePath and the loaded records as soon as this returns, so the
  // frames that follow the OK are run here.
  if (!game.frames(3)) return ::testing::AssertionFailure() << "the game quit";
  return ::testing::AssertionSuccess();
}

// Whether the calendar window's lists show a season and a month of these names, the month with
// that many days.
bool CalendarShows(const std::string &season, const std::string &month, Int days) {
  // The two are searched for separately: this does not tell whether the month belongs to that
  // season. Both must be found for true.
  bool s = false, m = false;
  for (Int v = 0; v < guiEditorCalendar.seasonList.visCount; ++v)
    s |= Text8(guiEditorCalendar.seasonList.visToData(v)->name) == season;
  for (Int v = 0; v < guiEditorCalendar.monthList.visCount; ++v) {
    const Month &row = *guiEditorCalendar.monthList.visToData(v);
    // Name and length must match on the same row: a "Thaw" of 30 days beside another month of 45
    // does not count.
    m |= Text8(row.name) == month && row.days == days;
  }
  return s && m;
}

// All the windows work on one scenario, so a single save, clearing and load covers every record of
// the table, the calendar and the settings. Records made by earlier windows stay in place while
// later ones are edited, and the steps below depend on their order.
TEST(EditorRoundTrip, EveryWindowsControlsComeBackFromTheSavedScenarioInTheRealGame) {
  Play::Session game;
  // The editor's keys are pressed from the main menu, so the menu has to be reached before
  // ToDataHub is called.
  ASSERT_TRUE(game.started() && game.toMenu());
  ASSERT_TRUE(EditorPlay::ToDataHub(game));

  // A control is identified by its name and its kind together: recipes have an "effect" text line
  // and an "effect" text box, and custom workers have "level" and "salary" each as a text line and
  // as a check box. Dropping the kind would mix these up. The choosers capture nothing and name
  // their window directly, so a new row must name the same window in its second member and in its
  // chooser.
  const std::vector<WindowRow> windows = {
      {u"Recipes", &guiEditorRecipes,
       {{u"new_R"}, {u"nKey", "rtNew"}, {u"add_R"}}, "rtNew", "rtRecipe",
       {{u"key", GO_TEXTLINE, "rtRecipe"},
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
        {u"desc", GO_TEXTBOX, "A dark bread."}},
       [](const std::string &k) { return Choose(guiEditorRecipes.recipeList, k, [] { guiEditorRecipes.onSelect(); }); }},
      {u"Resources", &guiEditorResources,
       {{u"new"}, {u"nr", "rtNew"}, {u"addR"}}, "rtNew", "rtResource",
       {{u"key", GO_TEXTLINE, "rtResource"},
        {u"name", GO_TEXTLINE, "Fine Meal"},
        {u"uRec", GO_TEXTLINE, "4.000"},
        {u"fresh", GO_TEXTLINE, "3"},
        {u"price", GO_TEXTLINE, "12.5"},
        {u"lock", GO_CHECKBOX, "1"},
        {u"groups", GO_TEXTBOX, "dry , grain"}},
       [](const std::string &k) { return Choose(guiEditorResources.list, k, [] { guiEditorResources.onSelect(); }); }},
      {u"Shop Objects", &guiEditorObjects,
       {{u"default"}}, "", "rtObject",
       {{u"key", GO_TEXTLINE, "rtObject"},
        {u"name", GO_TEXTLINE, "Long Bench"},
        {u"price", GO_TEXTLINE, "75"},
        {u"locked", GO_CHECKBOX, "1"},
        {u"style", GO_TEXTLINE, "rustic"},
        {u"sTime", GO_TEXTLINE, "1.500"},
        {u"groups", GO_TEXTBOX, "seats"},
        {u"scriptCreate", GO_TEXTBOX, "AddGold(1)"},
        {u"scriptUpdate", GO_TEXTBOX, "x = 1"},
        {u"scriptRemove", GO_TEXTBOX, "AddGold(-1)"}},
       [](const std::string &k) { return Choose(guiEditorObjects.objectList, k, [] { guiEditorObjects.onSelect(); }); }},
      {u"Challanges", &guiEditorChallange,
       {{u"newC"}, {u"nck", "rtNew"}, {u"addC"}}, "rtNew", "rtChallenge",
       {{u"key", GO_TEXTLINE, "rtChallenge"},
        {u"name", GO_TEXTLINE, "Grand opening"},
        {u"desc", GO_TEXTBOX, "Open a kitchen."},
        {u"condition", GO_TEXTBOX, "RoomsNumber(\"kitchenRoom\") > 0"},
        {u"rewardScript", GO_TEXTBOX, "AddGold(500)"},
        {u"rewardText", GO_TEXTBOX, "500 gold"},
        {u"fullS", GO_TEXTLINE, "chall.rt.full"},
        {u"unlockS", GO_TEXTLINE, "chall.rt"},
        {u"repeatS", GO_TEXTLINE, "chall.rt.repeat"},
        {u"lock", GO_CHECKBOX, "1"},
        {u"showR", GO_CHECKBOX, "0"},
        {u"showN", GO_CHECKBOX, "0"},
        {u"optional", GO_CHECKBOX, "1"},
        {u"autoFocus", GO_CHECKBOX, "0"}},
       [](const std::string &k) { return Choose(guiEditorChallange.challengeList, k, [] { guiEditorChallange.onSelect(); }); }},
      {u"Quests", &guiEditorQuests,
       {{u"new"}, {u"nr", "rtNew"}, {u"addQ"}}, "rtNew", "rtQuest",
       {{u"key", GO_TEXTLINE, "rtQuest"},
        {u"name", GO_TEXTLINE, "The lost cart"},
        {u"lock", GO_CHECKBOX, "1"},
        {u"scriptArrival", GO_TEXTBOX, "AddGold(1)"},
        {u"scriptFinishS", GO_TEXTBOX, "AddGold(2)"},
        {u"scriptFinishF", GO_TEXTBOX, "AddGold(3)"},
        {u"location", GO_TEXTLINE, "mill"},
        {u"popular", GO_TEXTLINE, "50.000"},
        {u"rest", GO_TEXTLINE, "60.000"},
        {u"repeat", GO_TEXTLINE, "2"}},
       [](const std::string &k) { return Choose(guiEditorQuests.questList, k, [] { guiEditorQuests.onSelect(); }); }},
      {u"Custom Residents", &guiEditorResidents,
       {{u"new"}, {u"nKey", "rtNew"}, {u"create"}}, "rtNew", "rtResident",
       {{u"key", GO_TEXTLINE, "rtResident"},  {u"group", GO_TEXTLINE, "nobles"},
        {u"name", GO_TEXTLINE, "Baron Ulm"},  {u"desc", GO_TEXTBOX, "Rich and rude."},
        {u"special", GO_TEXTLINE, "baron"},   {u"welcome", GO_TEXTLINE, "hello"},
        {u"goodbay", GO_TEXTLINE, "bye"},     {u"lock", GO_CHECKBOX, "1"},
        {u"tenant", GO_CHECKBOX, "1"},        {u"gender", GO_CHECKBOX, "1"},
        {u"stat1", GO_TEXTLINE, "1.500"},     {u"stat2", GO_TEXTLINE, "2.500"},
        {u"stat3", GO_TEXTLINE, "3.500"},     {u"stat4", GO_TEXTLINE, "4.500"},
        {u"stat5", GO_TEXTLINE, "5.500"},     {u"g1", GO_TEXTLINE, "6.500"},
        {u"g2", GO_TEXTLINE, "7.500"},        {u"g3", GO_TEXTLINE, "8.500"},
        {u"g4", GO_TEXTLINE, "9.500"},        {u"g5", GO_TEXTLINE, "10.500"},
        {u"barks", GO_TEXTBOX, "Baron1 , Baron2"}},
       [](const std::string &k) { return Choose(guiEditorResidents.residentList, k, [] { guiEditorResidents.onSelectResident(); }); }},
      {u"Custom Workers", &guiEditorCustomWorkers,
       {{u"new"}, {u"nw_key", "rtNew"}, {u"nw_create"}}, "rtNew", "rtWorker",
       {{u"key", GO_TEXTLINE, "rtWorker"},
        {u"name", GO_TEXTLINE, "Ada"},
        {u"prof", GO_TEXTLINE, "cook"},
        {u"level", GO_TEXTLINE, "3"},
        {u"salary", GO_TEXTLINE, "40"},
        {u"lock", GO_CHECKBOX, "1"},
        {u"eternal", GO_CHECKBOX, "1"},
        {u"events", GO_CHECKBOX, "1"},
        {u"level", GO_CHECKBOX, "1"},
        {u"salary", GO_CHECKBOX, "1"}},
       [](const std::string &k) { return Choose(guiEditorCustomWorkers.workerList, k, [] { guiEditorCustomWorkers.onSelectWorker(); }); }},
      {u"Scripts", &guiEditorScriptsText,
       {{u"new"}, {u"nsk", "rtNew"}, {u"nsCreate"}}, "rtNew", "rtScript",
       {{u"key", GO_TEXTLINE, "rtScript"},
        {u"name", GO_TEXTLINE, "Pay the rent"},
        {u"lock", GO_CHECKBOX, "1"},
        {u"code", GO_TEXTBOX, "AddGold(-10)"}},
       [](const std::string &k) { return Choose(guiEditorScriptsText.scriptList, k, [] { guiEditorScriptsText.onSelect(); }); }},
      {u"Professions", &guiEditorProfession,
       {{u"default"}}, "", "rtProfession",
       {{u"key", GO_TEXTLINE, "rtProfession"},
        {u"name", GO_TEXTLINE, "Chef"},
        {u"salary", GO_TEXTLINE, "75"},
        {u"lock", GO_CHECKBOX, "1"}},
       [](const std::string &k) { return Choose(guiEditorProfession.list, k, [] { guiEditorProfession.onSelect(); }); }},
      {u"Events", &guiEditorEvents,
       {{u"new"}, {u"nsk", "rtNew"}, {u"Create"}}, "rtNew", "rtEvent",
       {{u"key", GO_TEXTLINE, "rtEvent"},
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
        {u"cmdIcon", GO_TEXTLINE, "icon.cmd"}},
       [](const std::string &k) { return Choose(guiEditorEvents.list, k, [] { guiEditorEvents.onSelect(); }); }},
      // A group's need and like are edited once chosen in their lists.
      {u"Social Groups", &guiEditorSocialGroups,
       {{u"default"}}, "", "rtGroup",
       {{u"key", GO_TEXTLINE, "rtGroup"}, {u"name", GO_TEXTLINE, "Townsfolk"},
        {u"favor", GO_TEXTLINE, "12.500"},  {u"popularity", GO_SLIDER, "0.250"},
        {u"locked", GO_CHECKBOX, "1"},      {u"needV", GO_TEXTLINE, "5"},
        {u"like", GO_TEXTLINE, "7"}},
       [](const std::string &k) {
         GUI_EditorSocialGroups &w = guiEditorSocialGroups;
         // The group comes first; without it there is no point in choosing a need or a like, so a
         // missing group returns false before the other lists are touched.
         if (!Choose(w.groupList, k, [] { guiEditorSocialGroups.onSelect(); })) return false;
         // Row 0 is taken in both lists on both passes, so needV 5 and like 7 are written to and
         // read from the same places in the group. The cursor is set before each callback, as in
         // Choose.
         w.needList.cursor = 0;
         w.onNeed();
         w.likeList.cursor = 0;
         w.onLike();
         return true;
       }},
      {u"Talks", &guiEditorTalks,
       {{u"add"}, {u"text_key", "rtNew"}, {u"create_At"}}, "rtNew", "rtTalk",
       {{u"key", GO_TEXTLINE, "rtTalk"}, {u"topic", GO_TEXTLINE, "service"}},
       [](const std::string &k) { return Choose(guiEditorTalks.list, k, [] { guiEditorTalks.onSelect(); }); }},
      // An upgrade is chosen by a click on its cell of the tree; its key is not edited, and its
      // blocked flag belongs to the running game, which no file keeps.
      {u"Upgrades", &guiEditorUpgrades,
       {{u"default_R"}}, "", "",
       {{u"name", GO_TEXTLINE, "Better beds"},
        {u"desc", GO_TEXTBOX, "Guests sleep well."},
        {u"effect", GO_TEXTBOX, "AddGold(3)"},
        {u"locked", GO_CHECKBOX, "1"},
        {u"hidden", GO_CHECKBOX, "1"}},
       [](const std::string &) {
         // Guards the index below: with no upgrades there is no element 0, and false is reported
         // as a missing record.
         if (!scenario.upgrades.count()) return false;
         guiEditorUpgrades.selectAt(scenario.upgrades[0].cell);
         // Compares addresses, so the choice counts only when the cell led to this very upgrade
         // and not to none or to another one.
         return guiEditorUpgrades.selected == &scenario.upgrades[0];
       }},
  };
  // The scenario window's own controls, on the scenario mode's screen.
  const Fields settings = {
      {u"name", GO_TEXTLINE, "Marsh Inn"},          {u"desc", GO_TEXTBOX, "A tavern by the fen."},
      {u"gold", GO_TEXTLINE, "1234"},               {u"ver", GO_TEXTLINE, "7"},
      {u"newDayScript", GO_TEXTLINE, "rtNewDay"},   {u"loadGameScript", GO_TEXTLINE, "rtLoaded"},
  };

  // First pass: each window gets its record, is filled in and is read back, all before anything is
  // saved.
  for (const WindowRow &w : windows) {
    SCOPED_TRACE(Text8(String(w.category)) + " set");
    ASSERT_TRUE(EditorPlay::ChooseCategory(game, EditorPlay::CategoryRow(w.category)));
    // The controls are reached through the window object whether or not it shows, so this is what
    // ties them to a window the hub really opened.
    ASSERT_TRUE(EditorPlay::Shown(*w.window));
    for (const MakeStep &step : w.make) {
      // A typed step only fills the line and runs no frame here; the button step after it is what
      // uses the text. The else belongs to the test of step.typed, since ASSERT_TRUE is a complete
      // statement with its own else.
      if (!step.typed) ASSERT_TRUE(Press(game, *w.window, step.control));
      else w.window->get<TextLine>(step.control, GO_TEXTLINE).set(String(step.typed));
    }
    // An empty made takes the first row, which is how the windows with a defaults button get their
    // record.
    ASSERT_TRUE(w.choose(w.made)) << "no record " << w.made << " to edit";
    ASSERT_TRUE(game.frames(2));
    ASSERT_TRUE(SetOneAFrame(game, *w.window, w.fields));
    ASSERT_TRUE(game.frames(3));
    // Reading back before the save separates two kinds of failure: a control that does not hold
    // its value fails under the trace "set", one the file loses fails under "loaded".
    EditorForm::ExpectAll(*w.window, w.fields);
  }
  // The calendar keeps no form: a season and a month are added through its two input windows.
  {
    // The block limits the trace to the calendar, so later failures are not labelled with it.
    SCOPED_TRACE("Calendar set");
    GUI_EditorCalendar &c = guiEditorCalendar;
    ASSERT_TRUE(EditorPlay::ChooseCategory(game, EditorPlay::CategoryRow(u"Calendar")));
    ASSERT_TRUE(EditorPlay::Shown(c));
    // Shows that neither the scenario nor the defaults already hold this pair, so the check after
    // the adding proves the adding.
    ASSERT_FALSE(CalendarShows("Mud time", "Thaw", 45));
    ASSERT_TRUE(Press(game, c, u"addS"));
    ASSERT_TRUE(c.get(u"as", GO_WINDOW).visible);
    // The key is typed but not looked up afterwards; CalendarShows goes by the names and the
    // month's days.
    c.get<TextLine>(u"seasonKey", GO_TEXTLINE).set(String(u"rtSeason"));
    c.get<TextLine>(u"seasonName", GO_TEXTLINE).set(String(u"Mud time"));
    ASSERT_TRUE(Press(game, c, u"scf"));
    ASSERT_TRUE(Press(game, c, u"addM"));
    ASSERT_TRUE(c.get(u"am", GO_WINDOW).visible);
    c.get<TextLine>(u"monthKey", GO_TEXTLINE).set(String(u"rtMonth"));
    c.get<TextLine>(u"monthName", GO_TEXTLINE).set(String(u"Thaw"));
    c.get<TextLine>(u"monthDays", GO_TEXTLINE).set(String(u"45"));
    ASSERT_TRUE(Press(game, c, u"mcf"));
    EXPECT_TRUE(CalendarShows("Mud time", "Thaw", 45));
  }
  // Saving and loading belong to the scenario window, which is shown in another mode than the data
  // hub, so the mode is changed and checked before its controls are used.
  ASSERT_TRUE(game.steps("click EditorModeBar options 1 30\nframes 5\n"));
  ASSERT_EQ(currentMode, static_cast<Mode *>(&modeEditorScenario));
  ASSERT_TRUE(SetOneAFrame(game, guiEditorScenario, settings));
  ASSERT_TRUE(game.frames(3));
  ASSERT_TRUE(ThroughFileDialog(game, u"save", u"roundTrip"));
  // The path is the evidence that the dialog's OK led to a save; the name alone was typed by the
  // test.
  ASSERT_TRUE(scenario.filePath.is());
  // Kept as a separate text because the new scenario empties filePath; it is compared with the
  // path after the load.
  const std::string saved = Text8(scenario.filePath);

  // A new scenario first, so that what comes back is the file's and not what was left behind.
  ASSERT_TRUE(Press(game, guiEditorScenario, u"new"));
  // The new button is followed by a confirming one, and the empty path below shows that the
  // clearing took place.
  ASSERT_TRUE(Press(game, guiEditorScenario, u"confirm"));
  ASSERT_FALSE(scenario.filePath.is());
  {
    SCOPED_TRACE("Calendar new");
    // The calendar can only be opened from the data hub, so the test goes there to see that the
    // month is gone and then returns to the options, where the load button is.
    ASSERT_TRUE(game.steps("click EditorModeBar data 1 30\nframes 5\n"));
    ASSERT_TRUE(EditorPlay::ChooseCategory(game, EditorPlay::CategoryRow(u"Calendar")));
    EXPECT_FALSE(CalendarShows("Mud time", "Thaw", 45));
    ASSERT_TRUE(game.steps("click EditorModeBar options 1 30\nframes 5\n"));
  }
  // The name set before the save must be gone, or finding it after the load would prove nothing.
  EXPECT_NE(Text8(scenario.name), "Marsh Inn");
  // A load names the file whole, as its row in the dialog's list does.
  ASSERT_TRUE(ThroughFileDialog(game, u"load", u"roundTrip.scenario"));
  EXPECT_EQ(Text8(scenario.filePath), saved);
  {
    SCOPED_TRACE("scenario settings loaded");
    // Read while the scenario mode is still on, before the test goes back to the data hub for the
    // other windows.
    EditorForm::ExpectAll(guiEditorScenario, settings);
  }

  ASSERT_TRUE(game.steps("click EditorModeBar data 1 30\nframes 5\n"));
  // Second pass: nothing is made or set any more, so any value that matches came from the file.
  for (const WindowRow &w : windows) {
    SCOPED_TRACE(Text8(String(w.category)) + " loaded");
    ASSERT_TRUE(EditorPlay::ChooseCategory(game, EditorPlay::CategoryRow(w.category)));
    // Looks for the renamed key: the recipe made as "rtNew" is now sought as "rtRecipe". A missing
    // record is noted and skipped rather than ending the test, so one run reports on every window.
    if (!w.choose(w.key)) {
      ADD_FAILURE() << "no record " << w.key << " in the loaded scenario";
      continue;
    }
    ASSERT_TRUE(game.frames(2));
    EditorForm::ExpectAll(*w.window, w.fields);
  }
  ASSERT_TRUE(EditorPlay::ChooseCategory(game, EditorPlay::CategoryRow(u"Calendar")));
  EXPECT_TRUE(CalendarShows("Mud time", "Thaw", 45)) << "the calendar came back without the added season and month";
}

// The order is what makes this a proof: one text is typed and saved, a second is typed over it,
// and the load has to bring the first one back. Texts go through the window's own file buttons and
// not through the scenario file.
TEST(EditorRoundTrip, AnEditedTextComesBackFromTheLanguageFileTheTextsWindowSaved) {
  Play::Session game;
  ASSERT_TRUE(game.started() && game.toMenu());
  ASSERT_TRUE(EditorPlay::ToDataHub(game));
  GUI_EditorTranslation &w = guiEditorTranslation;
  ASSERT_TRUE(EditorPlay::ChooseCategory(game, EditorPlay::CategoryRow(u"Textes")));
  ASSERT_TRUE(EditorPlay::Shown(w));
  ASSERT_GT(w.list.visCount, 0) << "the texts window lists no text";
  // Taken as a String of its own, because the rows may be others once the texts are loaded. Any
  // listed text will do, so the first one is used.
  const String key = w.list.visToData(0)->key;
  // The list's row chosen, as its click chooses it; the row of the key after the list is rebuilt.
  const auto chooseKey = [&] {
    return Choose(w.list, Text8(key), [&] { w.refresh(); });
  };
  const auto typeValue = [&](const char *text) {
    EditorForm::Set(w, {u"value", GO_TEXTBOX, text});
    return game.frames(2);
  };
  // Looks in the game's table of texts and not in the window's text box, so it shows what the edit
  // or the load did to the stored text. A key that is gone gives "<no text>", which fails the
  // comparison readably instead of following a null pointer.
  const auto held = [&] {
    const LangEntry *e = langTexts.map.find(key);
    return e ? Text8(e->text) : std::string("<no text>");
  };

  ASSERT_TRUE(chooseKey());
  ASSERT_TRUE(typeValue("A round-trip text."));
  EXPECT_EQ(held(), "A round-trip text.");
  // Typed once: the save and the load below both rely on this same name, so it must be set before
  // the first of them.
  w.get<TextLine>(u"nameTxt", GO_TEXTLINE).set(String(u"rtTexts"));
  ASSERT_TRUE(Press(game, w, u"saveToFile"));
  // Without this change a load that did nothing would still leave the expected text in place.
  ASSERT_TRUE(typeValue("Changed after the save."));
  ASSERT_EQ(held(), "Changed after the save.");

  ASSERT_TRUE(Press(game, w, u"loadFromFile"));
  EXPECT_EQ(held(), "A round-trip text.");
  // The load is checked first in the table and then in the window: the key must be listed again,
  // and choosing it must fill both the text box and the key line.
  ASSERT_TRUE(chooseKey()) << "the loaded texts lack " << Text8(key);
  ASSERT_TRUE(game.frames(2));
  EXPECT_EQ(EditorForm::Read(w, {u"value", GO_TEXTBOX, ""}), "A round-trip text.");
  EXPECT_EQ(Text8(w.get<TextLine>(u"key", GO_TEXTLINE).text), Text8(key));
}

// Conversations are edited in the story mode and saved in the scenario mode, so this test goes
// from story to options and back around the save, the clearing and the load.
TEST(EditorRoundTrip, AConversationsLineComesBackFromTheSavedScenarioInTheStoryMode) {
  Play::Session game;
  ASSERT_TRUE(game.started() && game.toMenu());
  ASSERT_TRUE(EditorPlay::ToDataHub(game));
  // Used before the editing and again after the load; it holds only if the steps ran and the mode
  // really changed.
  const auto toStory = [&] { return game.steps("click EditorModeBar story 1 30\nframes 5\n") && currentMode == &modeEditorStory; };
  ASSERT_TRUE(toStory());
  GUI_EditorConversation &w = guiEditorConversation;
  ASSERT_TRUE(EditorPlay::Shown(w));
  ASSERT_TRUE(Press(game, w, u"nc"));
  ASSERT_TRUE(w.get(u"nc", GO_WINDOW).visible);
  w.get<TextLine>(u"c_key", GO_TEXTLINE).set(String(u"rtTalk"));
  w.get<TextLine>(u"c_name", GO_TEXTLINE).set(String(u"At the door"));
  ASSERT_TRUE(Press(game, w, u"create_con"));
  // Chosen by key, because the name does not last: nameC below turns "At the door" into "At the
  // gate" while the key stays "rtTalk".
  const auto chooseTalk = [&] { return Choose(w.conversationList, "rtTalk", [&] { w.onConversationSelect(); }); };
  ASSERT_TRUE(chooseTalk()) << "the new conversation is not listed";
  // The line list's last row, "...", makes a line.
  ASSERT_GT(w.lineList.visCount, 0);
  // The cursor counts from 0, so the last of visCount rows is visCount - 1; if "..." is the only
  // row, that is 0. The number 1 checked next marks the line to be made as the conversation's
  // first.
  w.lineList.cursor = w.lineList.visCount - 1;
  ASSERT_EQ(w.lineList.visToData(w.lineList.cursor)->number, 1);
  w.onLineSelect();
  ASSERT_TRUE(w.line()) << "no line was made";
  // The test did not choose this key, so it is noted here; the new scenario discards the line
  // itself, and the key is the way to find it again in the loaded list.
  const std::string line = Text8(w.line()->key);
  ASSERT_TRUE(game.frames(2));

  const Fields fields = {
      {u"nameC", GO_TEXTLINE, "At the gate"},        {u"tb", GO_TEXTBOX, "Welcome, stranger."},
      {u"con", GO_TEXTBOX, "GetGold() > 5"},         {u"script", GO_TEXTLINE, "rtGreet"},
      {u"comment", GO_TEXTLINE, "the first words"},  {u"displayed", GO_TEXTLINE, "Innkeeper"},
      {u"tipScript", GO_TEXTBOX, "AddGold(1)"},      {u"imgKey", GO_TEXTLINE, "icon.door"},
      {u"infoIcon", GO_TEXTLINE, "icon.info"},       {u"answer", GO_CHECKBOX, "1"},
      {u"tries", GO_TEXTLINE, "3"},
  };
  ASSERT_TRUE(SetOneAFrame(game, w, fields));
  ASSERT_TRUE(game.frames(3));
  // As in the first test, the values are checked before the save, so that a later mismatch points
  // to the file.
  EditorForm::ExpectAll(w, fields);

  ASSERT_TRUE(game.steps("click EditorModeBar options 1 30\nframes 5\n"));
  ASSERT_TRUE(ThroughFileDialog(game, u"save", u"talkTrip"));
  ASSERT_TRUE(Press(game, guiEditorScenario, u"new"));
  ASSERT_TRUE(Press(game, guiEditorScenario, u"confirm"));
  // The conversation must be gone here, or finding it after the load would not show that the file
  // held it.
  ASSERT_FALSE(scenario.conversations.find(String(u"rtTalk")));
  ASSERT_TRUE(ThroughFileDialog(game, u"load", u"talkTrip.scenario"));
  ASSERT_TRUE(scenario.conversations.find(String(u"rtTalk"))) << "the loaded scenario lacks the conversation";

  ASSERT_TRUE(toStory());
  // The conversation is chosen before the line, since the line list is searched for a line of that
  // conversation.
  ASSERT_TRUE(chooseTalk());
  ASSERT_TRUE(Choose(w.lineList, line, [&] { w.onLineSelect(); })) << "the loaded conversation lacks " << line;
  ASSERT_TRUE(game.frames(2));
  EditorForm::ExpectAll(w, fields);
}
}  // namespace
