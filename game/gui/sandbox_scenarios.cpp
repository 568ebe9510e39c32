/*
 * Two windows that decide how the next game begins: one offers four sandbox levels, the other a
 * list of scenarios found on disk. Neither builds the game itself. Each stores the choice in
 * shared variables, points chosenStarter at the matching initializer and then switches the game
 * state. The create methods must run first, since they load the elements that the other methods
 * look up by name. Captions are looked up again on opening, so they follow the texts loaded at
 * that moment.
 */
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/base/game_state.h"
#include "game/base/intro_states.h"
#include "game/base/lang_texts.h"
#include "game/base/save_list.h"
#include "game/base/game_session.h"
#include "game/base/states.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"

using namespace Ko;

namespace {
String Lang(const String &key) { return langTexts.get(key, false); }
// Joins the parts of an element name: the prefix "d", 2 and "ObjectStatus" give "d2ObjectStatus".
// The suffix may be left out.
String Numbered(const Char *prefix, Int n, const Char *suffix = u"") {
  String s(prefix);
  s += n;
  return s + suffix;
}
}  // namespace

// ------------------------------------------------------------------------------------------
// The sandbox set-up.

void GUI_SandboxSetup::create() {
  {
    // Lives only for this block, so that it spans the load and nothing after it.
    GameControlClasses classes;
    loadFile(AssetIds::Gui::SandboxSetup);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  // The callbacks are plain functions that get nothing but the window pointer, so the level cannot
  // be passed along. Each level therefore has its own function with the number written in.
  static const GuiCallback levels[] = {
      [](void *w) { static_cast<GUI_SandboxSetup *>(w)->start(1); },
      [](void *w) { static_cast<GUI_SandboxSetup *>(w)->start(2); },
      [](void *w) { static_cast<GUI_SandboxSetup *>(w)->start(3); },
      [](void *w) { static_cast<GUI_SandboxSetup *>(w)->start(4); },
  };
  // Element names count from 1 and the table from 0: "bs1" takes levels[0], which calls start(1).
  for (Int level = 1; level <= 4; ++level)
    get<Button>(Numbered(u"bs", level)(), GO_BUTTON).func(levels[level - 1], this);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get(u"bg", GO_WINDOW);
  get(u"close", GO_WINDOW);
  hide();
  setTexts();
}

void GUI_SandboxSetup::open() {
  show();
  setTexts();
}

void GUI_SandboxSetup::update() { followCloseWindow(*this, u"close", 1.56f); }

// Holds no state of its own, so it can run any number of times; create and open both call it.
void GUI_SandboxSetup::setTexts() {
  auto text = [&](const String &name, const String &value) { get<Text>(name(), GO_TEXT).code(value); };
  static const Char *const Descs[4] = {u"gui.SandDesc1"_tk, u"gui.SandDesc2"_tk, u"gui.SandDesc3"_tk,
                                       u"gui.SandDesc4"_tk};
  for (Int n = 1; n <= 4; ++n) text(Numbered(u"descSand", n), Lang(Descs[n - 1]));
  // Level 1 alone has every object; levels 2 to 4 show the basic set.
  for (Int n = 1; n <= 4; ++n) text(Numbered(u"d", n, u"ObjectStatus"), Lang(String(n == 1 ? u"gui.objectAll"_tk : u"gui.objectBasic"_tk)));
  // Level 2 differs from the row above: it shows the literal "+4", which does not go through the
  // language texts.
  for (Int n = 1; n <= 4; ++n)
    text(Numbered(u"d", n, u"RecipeStatus"),
         n == 2 ? String(u"+4") : Lang(String(n == 1 ? u"gui.objectAll"_tk : u"gui.objectBasic"_tk)));
  text(String(u"titleT"), Lang(String(u"gui.SandStitleT"_tk)));
  static const Char *const Diffs[4] = {u"gui.SandSdiff1T"_tk, u"gui.SandSdiff2T"_tk, u"gui.SandSdiff3T"_tk,
                                       u"gui.SandSdiff4T"_tk};
  for (Int n = 1; n <= 4; ++n) text(Numbered(u"diff", n, u"T"), Lang(Diffs[n - 1]));
  // Each level's rows: the element "d<n><row>T" takes the key "gui.SandS" and the element's name.
  static const Char *const rows[] = {u"Fame", u"Guldens", u"Obj", u"Rec", u"Upgrade", u"Challenges", u"Extra"};
  // The keys are spelled out because the _tk suffix works on literals only, not on names joined at
  // run time. The columns must keep the order of rows: "d3ObjT" takes RowKeys[2][2].
  static const Char *const RowKeys[4][7] = {
      {u"gui.SandSd1FameT"_tk, u"gui.SandSd1GuldensT"_tk, u"gui.SandSd1ObjT"_tk, u"gui.SandSd1RecT"_tk,
       u"gui.SandSd1UpgradeT"_tk, u"gui.SandSd1ChallengesT"_tk, u"gui.SandSd1ExtraT"_tk},
      {u"gui.SandSd2FameT"_tk, u"gui.SandSd2GuldensT"_tk, u"gui.SandSd2ObjT"_tk, u"gui.SandSd2RecT"_tk,
       u"gui.SandSd2UpgradeT"_tk, u"gui.SandSd2ChallengesT"_tk, u"gui.SandSd2ExtraT"_tk},
      {u"gui.SandSd3FameT"_tk, u"gui.SandSd3GuldensT"_tk, u"gui.SandSd3ObjT"_tk, u"gui.SandSd3RecT"_tk,
       u"gui.SandSd3UpgradeT"_tk, u"gui.SandSd3ChallengesT"_tk, u"gui.SandSd3ExtraT"_tk},
      {u"gui.SandSd4FameT"_tk, u"gui.SandSd4GuldensT"_tk, u"gui.SandSd4ObjT"_tk, u"gui.SandSd4RecT"_tk,
       u"gui.SandSd4UpgradeT"_tk, u"gui.SandSd4ChallengesT"_tk, u"gui.SandSd4ExtraT"_tk}};
  for (Int n = 1; n <= 4; ++n)
    for (Int r = 0; r < 7; ++r) text(Numbered(u"d", n) + rows[r] + u"T", Lang(RowKeys[n - 1][r]));
  // All four buttons share the one caption key.
  for (Int n = 1; n <= 4; ++n) text(Numbered(u"choose", n, u"T"), Lang(String(u"gui.SandSchoose1T"_tk)));
}

// The level and the starter are stored before the state is set, so that they are in place whenever
// the switch takes effect. The level is not checked here; the buttons pass 1 to 4.
void GUI_SandboxSetup::start(Int level) {
  difficulty = level;
  sandboxDifficulty = level;
  chosenStarter = &initializerSandbox;
  RestartState.set(0.3f);
  hide();
}

// ------------------------------------------------------------------------------------------
// The scenario chooser.

void GUI_Scenarios::create() {
  // A list still in the controls of an earlier load leaves them first.
  list.clear();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Scenarios);
  }
  get<Button>(u"start", GO_BUTTON).func([](void *w) { static_cast<GUI_Scenarios *>(w)->start(); }, this);
  // The column reads the title straight out of each ScenarioElement by its offset, so the type of
  // that field and the column's type must change together.
  const ListColumn column(MEMBER_STRING, offsetof(ScenarioElement, title), sizeof(String), -1,
                          Lang(String(u"listbasic.altname"_tk)));
  list.create().setColumns(&column, 1, true);
  get(u"", GO_REGION).add(list);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  list.func([](void *w) { static_cast<GUI_Scenarios *>(w)->onSelect(); }, this);
  for (const Char *name : {u"name", u"desc"}) get(name, GO_TEXT);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

// The selection is dropped before the scenarios are cleared and scanned, and the list is given the
// new rows last.
void GUI_Scenarios::open() {
  setTexts();
  // The rows go now: nothing may keep pointing at them.
  selected = nullptr;
  saveList.clearSavesAndFiles();
  saveList.scanScenarios();
  list.setData(saveList.scenarios);
}

void GUI_Scenarios::setTexts() {
  // Fame, guldens and objects borrow their captions from sandbox level 4; a change to those texts
  // shows in both windows.
  static const struct {
    const Char *text, *key;
  } texts[] = {{u"titleT", u"gui.ScenarioTitleT"_tk}, {u"fameT", u"gui.SandSd4FameT"_tk}, {u"guldensT", u"gui.SandSd4GuldensT"_tk},
               {u"objT", u"gui.SandSd4ObjT"_tk},      {u"recT", u"gui.ScenarioRecT"_tk},  {u"confirmT", u"gui.FWconfirm"_tk}};
  for (const auto &t : texts) get<Text>(t.text, GO_TEXT).code(Lang(String(t.key)));
}

// The pointer leads into saveList.scenarios and holds until the next open. With no row under the
// cursor it becomes null, which makes start do nothing, while the name and description keep their
// last texts.
void GUI_Scenarios::onSelect() {
  selected = const_cast<ScenarioElement *>(list.visToData(list.cursor));
  if (!selected) return;
  get<Text>(u"name", GO_TEXT).set(selected->title);
  get<Text>(u"desc", GO_TEXT).set(selected->description);
}

// The path and the starter must both be set before the state changes, as for the sandbox.
void GUI_Scenarios::start() {
  if (!selected) return;
  chosenScenarioPath = selected->path;
  chosenStarter = &initializerScenario;
  GameState::state.set();
}
