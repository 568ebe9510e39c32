// The tavern-template list and the windows the game creates and hides but never opens: the
// residents list, the item picker, the picture window and the merchant list.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/save_list.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }

// The GameControlClasses object is built before loadFile() and destroyed on return, so whatever it
// sets up covers just this one load. Keep it a named local: an unnamed temporary would be gone
// before loadFile() runs.
template <typename T> void Load(T &w, const UID &id) {
  GameControlClasses classes;
  w.loadFile(id);
}
}  // namespace

// ------------------------------------------------------------------------------------------
// The tavern-template list.

void GUI_TavernList::create() {
  // The list is a member of the window, not a control from the layout, so it is emptied here
  // before the layout is loaded, which also lets create() run again.
  list.clear();
  Load(*this, AssetIds::Gui::TavernList);
  // The list reads the name through a raw byte offset, so the rows given to setData() must be
  // tavernElement and the field must stay a String. The compiler checks neither.
  const ListColumn column(MEMBER_STRING, offsetof(tavernElement, name), sizeof(String), -2, String(u"name"));
  list.create().setColumns(&column, 1, true);
  get(u"tvrs", GO_REGION).add(list);
  // A lambda without captures is used because the window arrives as the void pointer given beside
  // it. The cast must name the same type as this had here.
  list.func([](void *w) { static_cast<GUI_TavernList *>(w)->onSelect(); }, this);
  get<Button>(u"yes", GO_BUTTON).func([](void *w) { static_cast<GUI_TavernList *>(w)->onLoad(); }, this);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  for (const Char *name : {u"name", u"author", u"desc"}) get(name, GO_TEXT);
  // Without a desktop the window is still loaded and wired, just not attached to anything.
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

// Rebuilds the rows from a new scan in a fixed order: detach, empty, scan, attach. setData() comes
// last because the scan changes the array that the list is to show.
void GUI_TavernList::fill() {
  // The rows go: the list lets go of them first.
  list.clearData(1);
  saveList.clearTavernsAndFiles();
  saveList.scanTaverns();
  list.setData(saveList.taverns);
}

// Works on the global guiTavernList, not on this. The scan runs first because the decision depends
// on it: with no templates found, absCount is 0 and the window stays hidden.
void GUI_TavernList::showFromSandboxStart() {
  if (!gameWindow(GameWindowId::GUI_TavernList).created) return;
  guiTavernList.fill();
  if (guiTavernList.list.absCount) guiTavernList.show();
}

// The cursor counts visible rows, so visToData() turns it into the data row. With no row under it
// the texts keep the last selection.
void GUI_TavernList::onSelect() {
  const tavernElement *row = list.visToData(list.cursor);
  if (!row) return;
  get<Text>(u"name", GO_TEXT).set(row->name);
  get<Text>(u"author", GO_TEXT).set(row->author);
  get<Text>(u"desc", GO_TEXT).set(row->description);
}

void GUI_TavernList::onLoad() {
  if (const tavernElement *row = list.visToData(list.cursor)) {
    // The path is copied out of the row before the load, so the warning can still print it even if
    // loading changes the list's rows.
    const String path = row->path;
    if (!loadTavernTemplate(path)) LogWarning(String(u"The tavern template could not be read: ") + path);
  }
  // The window closes in each case: template loaded, load failed or no row selected.
  hide();
}

// ------------------------------------------------------------------------------------------
// The residents list.

void GUI_Residents::create() {
  residentList.clear();
  list.clear();
  Load(*this, AssetIds::Gui::Residents);
  // Each column pairs a member kind with an offset into Resident, and the two must agree with the
  // field's real type. The visiting column is a MEMBER_BOOL with the size of a Byte, so that field
  // has to stay one byte wide.
  const ListColumn columns[] = {
      ListColumn(MEMBER_STRING, offsetof(Resident, name), sizeof(String), 0.45f, Lang(u"listbasic.altname"_tk)),
      ListColumn(MEMBER_INT, offsetof(Resident, visits), sizeof(Int), 0.15f, Lang(u"listbasic.visits"_tk)),
      ListColumn(MEMBER_STRING, offsetof(Resident, homePlace), sizeof(String), 0.25f, Lang(u"listbasic.homeplaceKey"_tk)),
      ListColumn(MEMBER_STRING, offsetof(Resident, socialGroup), sizeof(String), 0.15f, Lang(u"listbasic.sgKey"_tk)),
      ListColumn(MEMBER_IMAGE_REF, offsetof(Resident, portrait), sizeof(CacheRef<Image>), 0.2f, Lang(u"listbasic.icon"_tk)),
      ListColumn(MEMBER_BOOL, offsetof(Resident, visiting), sizeof(Byte), 0.15f, Lang(u"listbasic.visiting"_tk)),
      ListColumn(MEMBER_STRING, offsetof(Resident, special), sizeof(String), 0.15f, Lang(u"listbasic.special"_tk)),
  };
  // The count is worked out from the array, here 7, so a column can be added above without another
  // edit. The second list below passes its count of 2 by hand.
  residentList.create().setColumns(columns, Int(sizeof(columns) / sizeof(columns[0])), false);
  get(u"", GO_REGION).add(residentList);
  const ListColumn scenarioColumns[] = {
      ListColumn(MEMBER_STRING, offsetof(ListElm, key), sizeof(String), 0.45f, Lang(u"listbasic.special"_tk)),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.45f, Lang(u"listbasic.value"_tk)),
  };
  list.create().setColumns(scenarioColumns, 2, false);
  get(u"scenario", GO_REGION).add(list);
  Window &frame = get<Window>(u"", GO_WINDOW);
  frame.buttons[2].func(closeWindowCallback, this);
  frame.buttons[2].show();
  fill();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

// Copies the scenario's residents into the window's own array, last one first: with three
// residents the order is 2, 1, 0. Because they are copies, a later change to a resident does not
// show until fill() runs again. The list is detached before the array is emptied.
void GUI_Residents::fill() {
  residentList.clearData(1);
  residents.clear();
  ContentMap<Resident> &all = scenario.residents;
  for (Int i = all.count() - 1; i >= 0; --i) residents.New() = all[i];
  residentList.setData(residents);
}

// The lists go first, since residentList still refers to the array freed after it.
void GUI_Residents::release() {
  residentList.clear();
  list.clear();
  residents.freeAll();
  rows.freeAll();
}

// ------------------------------------------------------------------------------------------
// The item picker.

void GUI_BuildItems::create() {
  Load(*this, AssetIds::Gui::BuildItems);
  // Seven buttons are hidden, but just the first three get a callback, which matches the range
  // choose() accepts.
  const Char *const buttons[] = {u"i1", u"i2", u"i3", u"i4", u"i5", u"i6", u"i7"};
  for (const Char *name : buttons) get(name, GO_BUTTON).hide();
  // The choice is written into each lambda as a constant, because a callback receives nothing but
  // the window pointer.
  get<Button>(u"i1", GO_BUTTON).func([](void *w) { static_cast<GUI_BuildItems *>(w)->choose(0); }, this);
  get<Button>(u"i2", GO_BUTTON).func([](void *w) { static_cast<GUI_BuildItems *>(w)->choose(1); }, this);
  get<Button>(u"i3", GO_BUTTON).func([](void *w) { static_cast<GUI_BuildItems *>(w)->choose(2); }, this);
  get(u"icon", GO_IMAGE);
  get(u"name", GO_TEXT);
  get(u"price", GO_TEXT);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

// Turns a zero-based choice into a button name, so 1 means i2, and takes over the picture that
// button carries at that moment. Name and price come from the window's own members, whichever
// button was pressed.
void GUI_BuildItems::choose(Int choice) {
  static const Char *const buttons[] = {u"i1", u"i2", u"i3"};
  // The name table has three entries, so a choice of -1 or 3 must return before it is indexed.
  // Nothing is changed in that case, not even chosen.
  if (choice < 0 || choice > 2) return;
  chosen = choice;
  shown = get<Button>(buttons[choice], GO_BUTTON).image;
  get<GuiImage>(u"icon", GO_IMAGE).image = shown;
  get<Text>(u"name", GO_TEXT).set(text);
  get<Text>(u"price", GO_TEXT).set(String(price));
}

// ------------------------------------------------------------------------------------------
// The picture window.

void GUI_ResidentInfo::create() {
  Load(*this, AssetIds::Gui::ResidentInfo);
  // The picture area is kept in screen coordinates, measured once here while the window is being
  // set up. It does not follow a window that moves later.
  pictureRect = get(u"", GO_REGION).screenRect();
  const Rect &frame = get(u"", GO_WINDOW).rect_;
  // The y axis points up, so the top edge is max.y. A frame from (-0.5, -0.4) to (0.5, 0.3) gives
  // the corner (-0.5, 0.3).
  windowLeftTop = Vec2(frame.min.x, frame.max.y);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

// ------------------------------------------------------------------------------------------
// The merchant list.

void GUI_Market::create() {
  list.clear();
  Load(*this, AssetIds::Gui::Market);
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Merchandise, image), sizeof(CacheRef<Image>), 0.15f, String()),
      ListColumn(MEMBER_STRING, offsetof(Merchandise, name), sizeof(String), 0.45f, String(u"Name")),
      ListColumn(MEMBER_INT, offsetof(Merchandise, price), sizeof(Int), 0.15f, String(u"Price")),
      ListColumn(MEMBER_STRING, offsetof(Merchandise, limitText), sizeof(String), 0.15f, String(u"Limit")),
  };
  // The 4 is the length of the array above and has to change with it.
  list.create().setColumns(columns, 4, false);
  list.elmHeight(0.15f);
  list.textSize(0.05f);
  get(u"m", GO_REGION).add(list);
  get<Button>(u"R_next", GO_BUTTON).func([](void *w) { ++static_cast<GUI_Market *>(w)->page; }, this);
  get<Button>(u"R_prev", GO_BUTTON).func([](void *w) { --static_cast<GUI_Market *>(w)->page; }, this);
  Window &frame = get<Window>(u"loc", GO_WINDOW);
  frame.buttons[2].func(closeWindowCallback, this);
  frame.buttons[2].show();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

// The list is cleared before the panels' memory is freed.
void GUI_Market::release() {
  list.clear();
  panels.freeAll();
}
