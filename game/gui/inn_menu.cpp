// The tavern menu's price list and the recipe naming prompt.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_skin.h"
#include "game/content/scenario.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/market_research.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
// A slider step of the price list is one 200th of its range.
constexpr Flt PriceRange = 200;

// Only for callbacks registered with a GUI_InnMenu pointer, as create does: a void pointer carries
// no type to check the cast against.
GUI_InnMenu &Self(void *window) { return *static_cast<GUI_InnMenu *>(window); }

void LoadWithClose(GuiObjs &w, const UID &file) {
  w.loadFile(file);
  Window &root = w.get<Window>(u"", GO_WINDOW);
  // The callback receives a GuiObjs pointer here, not the type of the window built on it.
  root.buttons[2].func(closeWindowCallback, &w);
  root.buttons[2].show();
  if (GUI.desktop) GUI.desktop->addObjs(w);
}

// The selection stays, so the name, price and slider can still belong to a position on another
// tab.
void SetTab(void *window, Int tab) {
  GUI_InnMenu &w = Self(window);
  w.tab = tab;
  w.refresh();
}
}  // namespace

// The price list ---------------------------------------------------------------------------------

Bool GUI_InnMenu::onTab(const MenuPosition &position, Int tab) {
  // The last tab takes every other kind, so each position falls on exactly one tab.
  switch (tab) {
    case 0: return position.kind == 0;
    case 1: return position.kind == 1;
    default: return position.kind != 0 && position.kind != 1;
  }
}

void GUI_InnMenu::create() {
  // Lets a repeated create start without the earlier list and rows.
  release();
  LoadWithClose(*this, AssetIds::Gui::InnMenu);
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(MenuPosition, icon), sizeof(CacheRef<Image>), 0.18f, String(u"Icon")),
      ListColumn(MEMBER_INT, offsetof(MenuPosition, price), sizeof(Int), 0.1f, String(u"Price")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(MenuPosition, warningIcon), sizeof(CacheRef<Image>), 0.07f,
                 String(u"Status")),
  };
  list.create().setColumns(columns, 3, true);
  get(u"menu", GO_REGION).add(list);
  get<Button>(u"s_food", GO_BUTTON).func(onTab0, this);
  get<Button>(u"s_drink", GO_BUTTON).func(onTab1, this);
  get<Button>(u"s_sleep", GO_BUTTON).func(onTab2, this);
  get<Button>(u"remove", GO_BUTTON).func(onRemove, this);
  get<Button>(u"mr", GO_BUTTON).func(onResearch, this);
  get<Slider>(u"p", GO_SLIDER).func(onPrice, this, true);
  for (const Char *name : {u"name", u"sug", u"price"}) get(name, GO_TEXT);
  list.elmHeight(0.15f);
  list.textSize(0.06f);
  list.setSkin(CacheRef<GuiSkin>(AssetIds::GuiSkin::innMenu_list));
  refresh();
  hide();
}

// The selection is kept as an id and looked up in both arrays, so it outlasts positions being
// moved or removed. Use the returned pointer only until either array changes.
MenuPosition *GUI_InnMenu::selected() const {
  if (!selectedId.valid()) return nullptr;
  for (Memx<MenuPosition> *menu : {&tavernState.menuPositions, &tavernState.roomServices})
    for (Int i = menu->count() - 1; i >= 0; --i)
      if ((*menu)[i].id == selectedId) return &(*menu)[i];
  return nullptr;
}

// The rows are pointers into the two arrays, so after an addition or removal there they must be
// bound again before the list is read.
void GUI_InnMenu::bindRows() {
  rows.clear();
  for (Memx<MenuPosition> *menu : {&tavernState.menuPositions, &tavernState.roomServices})
    for (Int i = 0; i < menu->count(); ++i)
      if (onTab((*menu)[i], tab)) rows.add(&(*menu)[i]);
  list.setRecords(rows, MemPtr<Bool>(), true);
}

void GUI_InnMenu::refresh() {
  // Comes before the binding and the lookup, so that both take their pointers from the menu as it
  // stands afterwards.
  tavernState.refreshMenu();
  bindRows();
  MenuPosition *p = selected();
  if (!p) return;
  get<Text>(u"name", GO_TEXT).set(recipeDisplayName(*p));
  if (const Recipe *recipe = p->key.is() ? scenario.recipes.find(p->key) : nullptr)
    get<Text>(u"sug", GO_TEXT).set(String(u"Suggested:  ") + recipe->computePrice());
  get<Text>(u"price", GO_TEXT).set(String(u"Price: ") + p->price);
  // A price of 50 puts the slider at 0.25. QUIET keeps onPrice out, which would set the price and
  // call refresh again.
  get<Slider>(u"p", GO_SLIDER).set(Flt(p->price) / PriceRange, QUIET);
  showResearch(*p);
}

void GUI_InnMenu::showResearch(const MenuPosition &p) {
  Button &mr = get<Button>(u"mr", GO_BUTTON);
  switch (p.researchState) {
    case 1:
      mr.setText(String(u"In Progress"));
      mr.disabled(true);
      break;
    case 2:
      mr.setText(String(u"View"));
      mr.disabled(false);
      break;
    default:
      mr.setText(String(u"Start"));
      // One research runs at a time, so while its timer runs the other positions cannot start
      // theirs.
      mr.disabled(marketResearch.timer > 0);
      break;
  }
}

void GUI_InnMenu::open() {
  refresh();
  activate();
}

void GUI_InnMenu::update() {
  // Positions come and go elsewhere: the rows are bound afresh before a click is read.
  bindRows();
  // A click elsewhere, such as on the slider or a button, must not change the selection.
  if (!Mouse.bp(MOUSE_LEFT) || GUI.litObject != &list) return;
  // The cursor counts visible rows, and visToData turns it into the record. A click on no row
  // gives null and clears the selection.
  const MenuPosition *row = list.visToData(list.cursor);
  if (!row) {
    selectedId = UID();
    return;
  }
  selectedId = row->id;
  refresh();
}

void GUI_InnMenu::onTab0(void *window) { SetTab(window, 0); }
void GUI_InnMenu::onTab1(void *window) { SetTab(window, 1); }
void GUI_InnMenu::onTab2(void *window) { SetTab(window, 2); }

// Removes the row at the list's cursor, which need not be the selected position.
void GUI_InnMenu::onRemove(void *window) {
  GUI_InnMenu &w = Self(window);
  w.bindRows();
  MenuPosition *p = const_cast<MenuPosition *>(w.list.visToData(w.list.cursor));
  if (!p) return;
  // Copied now because p no longer points to this position once it is removed.
  const String key = p->key;
  // Has to run while the position still exists.
  marketResearch.forget(*p);
  // An index of 0 or more means that p lies in menuPositions; otherwise it came from roomServices,
  // the only other source of rows.
  if (tavernState.menuPositions.validIndex(p) >= 0) {
    tavernState.menuPositions.removeElement(p, true);
    // The recipe goes off the menu only if no other position with the same key remains, which is
    // why this follows the removal.
    if (Recipe *recipe = key.is() ? scenario.recipes.find(key) : nullptr)
      if (!menuContains(key)) recipe->onMenu = 0;
  } else {
    // A room's service goes off with its position, so the room window does not show it on.
    const Int roomId = p->roomId, kind = p->kind;
    tavernState.roomServices.removeElement(p, true);
    if (Room *room = Rooms.find(roomId))
      for (RoomService &service : room->services)
        if (service.index == kind) {
          service.enabled = 0;
          service.tint = ServiceTintOff;
        }
  }
  w.selectedId = UID();
  // Binds the list again, as its rows still point into the array that just changed.
  w.refresh();
}

void GUI_InnMenu::onPrice(void *window) {
  GUI_InnMenu &w = Self(window);
  MenuPosition *p = w.selected();
  if (!p) return;
  // Cut to a whole number: a slider at 0.333 gives 66, and refresh then moves it back to 0.33.
  p->price = Int(w.get<Slider>(u"p", GO_SLIDER).value * PriceRange);
  w.refresh();
}

void GUI_InnMenu::onResearch(void *window) {
  MenuPosition *p = Self(window).selected();
  if (!p) return;
  // A second research would take over the running one and leave its position running for good.
  if (p->researchState == 0) {
    // Repeats the button's own condition at the time of the click.
    if (!(marketResearch.timer > 0) && gameWindow(GameWindowId::GUI_MapResearch).created) {
      guiMapResearch.activate();
      guiMapResearch.open(p);
    }
  } else if (p->researchState == 2 && gameWindow(GameWindowId::GUI_RecipePopularity).created) {
    guiRecipePopularity.activate();
    guiRecipePopularity.open(p);
  }
}

// The list is cleared before the rows it is bound to are freed.
void GUI_InnMenu::release() {
  list.clear();
  rows.freeAll();
}

// The naming prompt ------------------------------------------------------------------------------

void GUI_RecipeName::create() {
  {
    GameControlClasses classes;
    LoadWithClose(*this, AssetIds::Gui::RecipeName);
  }
  get(u"name", GO_TEXTLINE);
  get<Button>(u"yes", GO_BUTTON).func(onYes, this);
  hide();
}

// Keeps the key and not the recipe; onYes looks it up when the name is confirmed.
void GUI_RecipeName::open(const String &key) {
  recipeKey = key;
  activate();
}

void GUI_RecipeName::onYes(void *window) {
  GUI_RecipeName &w = *static_cast<GUI_RecipeName *>(window);
  // With an empty or unknown key nothing is renamed, and the prompt still closes.
  if (Recipe *recipe = w.recipeKey.is() ? scenario.recipes.find(w.recipeKey) : nullptr)
    recipe->customName = w.get<TextLine>(u"name", GO_TEXTLINE).text;
  w.hide();
}

namespace {
Bool Made(GameWindowId id) { return gameWindow(id).created; }
}  // namespace

void installInnMenuHooks() {
  using W = GameWindowId;
  // The window is checked on each call of the hook, so it can be installed before the menu's
  // create.
  Fill(tavernHooks.refreshInnMenu, [] {
    if (Made(W::GUI_InnMenu)) guiInnMenu.refresh();
  });
}
