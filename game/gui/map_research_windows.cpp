// The tavern summary panel's openers, the world map's layer switches, and the two windows of a
// dish's market research: the prompt that starts it and the groups' views it found.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/market_research.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }

using W = GameWindowId;
// The window objects are globals that can be named at any time, so this flag tells whether one has
// been built and may be opened.
Bool Made(W id) { return gameWindow(id).created != 0; }

// The panel's buttons, top to bottom, with how far below the screen's top edge each starts.
const struct {
  // The name serves twice: it finds the button in the layout and is handed to onButton as the
  // callback's argument.
  const Char *name;
  Flt y;
} SummaryButtons[] = {{u"res", 0.9f},  {u"menu", 1.0f},   {u"cook", 1.1f},
                      {u"wrks", 1.2f}, {u"tavern", 1.3f}, {u"gossips", 1.4f}};

// The root window's close button hides the window.
void BindClose(GuiObjs &window) {
  // The empty name stands for the root window. The window's address is stored with the button, so
  // the window has to live as long as the button can be pressed.
  Window &frame = window.get<Window>(u"", GO_WINDOW);
  frame.buttons[2].func(closeWindowCallback, &window);
  frame.buttons[2].show();
}
}  // namespace

// ------------------------------------------------------------------------------------------
// The tavern summary panel.

void GUI_TavernSummary::create() {
  loadFile(AssetIds::Gui::TavernSummary);
  GuiObj &panel = get(u"", GO_IMAGE);
  const Flt w = panel.rect_.w();
  // The left edge is the screen's right edge less the panel's width and a gap of 0.02. With half.x
  // at 1.78 and a width of 0.4 the panel spans 1.36 to 1.76.
  panel.moveLeftTopTo(Vec2(D.half.x - w - 0.02f, D.half.y - 0.6f));
  for (const auto &b : SummaryButtons) {
    Button &button = get<Button>(b.name, GO_BUTTON);
    // Heights grow upwards from the centre, so subtracting from half.y counts down from the top
    // edge: with half.y at 1, a y of 0.9 lies at 0.1 and 1.2 at -0.2.
    button.moveLeftTopTo(Vec2(D.half.x - w + 0.115f, D.half.y - b.y));
    // The argument is the button's name and not the window, so the callback goes through the
    // global guiTavernSummary. The name is a string literal and lasts for the whole run; the const
    // taken off for the void pointer is put back in the callback.
    button.func([](void *name) { guiTavernSummary.onButton(static_cast<const Char *>(name)); },
                const_cast<Char *>(b.name));
  }
  GuiObj &frame = get(u"", GO_WINDOW);
  // moveLeftTopTo takes the top edge, so the height is added to the wanted position of the bottom
  // edge, which ends up 0.19 above the bottom of the screen.
  frame.moveLeftTopTo(Vec2(D.half.x - 0.02f - frame.rect_.w(), 0.02f - D.half.y + frame.rect_.h() + 0.17f));
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_TavernSummary::hideBackground() { get(u"", GO_WINDOW).hide(); }

// Compares the text and not the pointer, so another caller may pass an equal name of its own. An
// unknown name does nothing, and neither does a button whose window has not been made.
void GUI_TavernSummary::onButton(const Char *button) {
  const String b(button);
  if (b == u"res") {
    GUI_Warehouse::openFresh();
  } else if (b == u"menu") {
    if (Made(W::GUI_InnMenu)) guiInnMenu.open();
  } else if (b == u"cook") {
    // The stock is counted again before the kitchen refreshes, and also when there is no kitchen
    // window to refresh.
    guiWarehouse.recount();
    if (Made(W::GUI_Kitchen)) {
      guiKitchen.refresh();
      guiKitchen.activate();
    }
  } else if (b == u"wrks") {
    if (Made(W::GUI_WorkerList)) {
      guiWorkerList.refresh();
      guiWorkerList.show();
    }
  } else if (b == u"tavern") {
    if (Made(W::GUI_Concessions)) {
      // The rows are filled before the window appears.
      guiConcessions.fill();
      guiConcessions.show();
    }
  } else if (b == u"gossips") {
    if (Made(W::GUI_Gossips)) guiGossips.open();
  }
}

// ------------------------------------------------------------------------------------------
// The map's layer switches.

void GUI_MapLists::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::MapLists);
  }
  GuiObj &bar = get(u"", GO_WINDOW);
  // The same sum as for the summary's frame: the bar's bottom edge lies 0.19 above the bottom of
  // the screen, whatever its height.
  bar.moveLeftTopTo(Vec2(0, 0.02f - D.half.y + bar.rect_.h() + 0.17f));
  bar.show();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  // Pairs each button with its handler, so one loop can set mode and callback for all three. Each
  // lambda gets the window back from the void pointer.
  const struct {
    const Char *name;
    GuiCallback op;
  } binds[] = {{u"res", [](void *w) { static_cast<GUI_MapLists *>(w)->onRes(); }},
               {u"recipes", [](void *w) { static_cast<GUI_MapLists *>(w)->onRecipes(); }},
               {u"objects", [](void *w) { static_cast<GUI_MapLists *>(w)->onObjects(); }}};
  for (const auto &bind : binds) {
    Button &button = get<Button>(bind.name, GO_BUTTON);
    button.mode = BUTTON_TOGGLE;
    button.func(bind.op, this);
  }
  // Gives the buttons the map's present state before the bar is first seen.
  refresh();
  hide();
}

void GUI_MapLists::setTexts() {
  get(u"res", GO_BUTTON).setTooltip(Lang(u"gui.MapRes"_tk));
  get(u"recipes", GO_BUTTON).setTooltip(Lang(u"gui.MapRecipes"_tk));
  get(u"objects", GO_BUTTON).setTooltip(Lang(u"gui.MapObjects"_tk));
}

// The switches live in modeMap and the buttons only mirror them, so any code that changes a flag
// there has to call this to keep the bar true.
void GUI_MapLists::refresh() {
  get<Button>(u"recipes", GO_BUTTON).set(modeMap.showRecipes != 0, QUIET);
  get<Button>(u"res", GO_BUTTON).set(modeMap.showZones != 0, QUIET);
  get<Button>(u"objects", GO_BUTTON).set(modeMap.showObjects != 0, QUIET);
}

void GUI_MapLists::onRecipes() {
  // The flag is flipped from its own value, not read from the button; refresh then sets all three
  // buttons from the flags, so a button that had drifted is corrected by any press.
  modeMap.showRecipes = !modeMap.showRecipes;
  refresh();
}

void GUI_MapLists::onRes() {
  modeMap.showZones = !modeMap.showZones;
  refresh();
}

void GUI_MapLists::onObjects() {
  modeMap.showObjects = !modeMap.showObjects;
  refresh();
}

// ------------------------------------------------------------------------------------------
// The market research prompt.

void GUI_MapResearch::create() {
  loadFile(AssetIds::Gui::MapResearch);
  BindClose(*this);
  get<Button>(u"res", GO_BUTTON).func([](void *w) { static_cast<GUI_MapResearch *>(w)->onStart(); }, this);
  get(u"icon", GO_IMAGE);
  get(u"name", GO_TEXT);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_MapResearch::open(MenuPosition *p) {
  if (!p) return;
  // The dish is kept by id and not by pointer, because the menu's array can change between opening
  // the prompt and pressing the button. Only the content is filled here; showing the window is
  // left to the caller.
  positionId = p->id;
  get<GuiImage>(u"icon", GO_IMAGE).image = p->icon;
  get<Text>(u"name", GO_TEXT).set(recipeDisplayName(*p));
}

// Searches the present menu for the id. Null means that no dish was ever set or that it has since
// left the menu.
MenuPosition *GUI_MapResearch::position() const {
  if (!positionId.valid()) return nullptr;
  Memx<MenuPosition> &menu = tavernState.menuPositions;
  for (Int i = 0; i < menu.count(); ++i)
    if (menu[i].id == positionId) return &menu[i];
  return nullptr;
}

void GUI_MapResearch::onStart() {
  // A dish that is no longer on the menu starts no research, but the prompt closes all the same.
  if (MenuPosition *p = position()) marketResearch.start(*p);
  hide();
}

// ------------------------------------------------------------------------------------------
// The research's result.

void GUI_RecipePopularity::create() {
  list.clear();
  loadFile(AssetIds::Gui::RecipePopularity);
  BindClose(*this);
  // Popularity and price each take two columns, an icon without a heading and the text beside it.
  // The offsets are those of Opinions, so rows must hold that type.
  const ListColumn columns[] = {
      ListColumn(MEMBER_STRING, offsetof(Opinions, group), sizeof(String), 0.5f, String(u"Name")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(Opinions, popularityIcon), sizeof(CacheRef<Image>), 0.1f, String()),
      ListColumn(MEMBER_STRING, offsetof(Opinions, popularityText), sizeof(String), 0.3f, String(u"Popularity")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(Opinions, priceIcon), sizeof(CacheRef<Image>), 0.1f, String()),
      ListColumn(MEMBER_STRING, offsetof(Opinions, priceText), sizeof(String), 0.3f, String(u"Price")),
  };
  list.create().setColumns(columns, 5, false);
  get(u"r", GO_REGION).add(list);
  for (const Char *name : {u"name", u"test"}) get(name, GO_TEXT);
  get(u"icon", GO_IMAGE);
  hide();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
}

void GUI_RecipePopularity::open(MenuPosition *p) {
  if (!p) return;
  // The list releases its rows before they are overwritten with the new results. A null dish
  // returns earlier and leaves the former results in place.
  list.clearData(1);
  rows = p->results;
  list.setData(rows);
  get<Text>(u"name", GO_TEXT).set(recipeDisplayName(*p));
  get<Text>(u"test", GO_TEXT).set(String());
  get<GuiImage>(u"icon", GO_IMAGE).image = p->icon;
}

void GUI_RecipePopularity::release() {
  // The list goes first because it still refers to the rows freed next.
  list.clear();
  rows.freeAll();
}
