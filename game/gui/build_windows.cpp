// The build mode's windows: the tool window with its tabs and tiles, and the bar of tabs with the
// four small tool windows it shows. Their choices go into the build mode, which builds.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "engine/world/object.h"
#include "game/base/game_helpers.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"
#include "game/objects/game_object.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/objects/roof.h"
#include "game/objects/wall.h"
#include "game/tavern/room.h"
#include "game/tavern/room_types.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
namespace I = AssetIds::Image;
// A tile's position in these arrays becomes its row's value and, once clicked, modeBuild.style.
// Reordering or inserting in the middle therefore changes what a style number means; a new tile
// belongs at the end, with the count passed to Fixed raised too.
const UID DoorTiles[23] = {I::tile_door0,  I::tile_door1,  I::tile_door2,  I::tile_door3,  I::tile_door4,  I::tile_door5,
                           I::tile_door6,  I::tile_door7,  I::tile_door8,  I::tile_door9,  I::tile_door10, I::tile_door11,
                           I::tile_door12, I::tile_door13, I::tile_door14, I::tile_door15, I::tile_door16, I::tile_door17,
                           I::tile_door18, I::tile_door19, I::tile_door20, I::tile_door21, I::tile_door22};
const UID WindowTiles[5] = {I::tile_window0, I::tile_window1, I::tile_window2, I::tile_window3, I::tile_window4};
const UID FloorTiles54[54] = {
    I::tile_floor0,  I::tile_floor1,  I::tile_floor2,  I::tile_floor3,  I::tile_floor4,  I::tile_floor5,  I::tile_floor6,
    I::tile_floor7,  I::tile_floor8,  I::tile_floor9,  I::tile_floor10, I::tile_floor11, I::tile_floor12, I::tile_floor13,
    I::tile_floor14, I::tile_floor15, I::tile_floor16, I::tile_floor17, I::tile_floor18, I::tile_floor19, I::tile_floor20,
    I::tile_floor21, I::tile_floor22, I::tile_floor23, I::tile_floor24, I::tile_floor25, I::tile_floor26, I::tile_floor27,
    I::tile_floor28, I::tile_floor29, I::tile_floor30, I::tile_floor31, I::tile_floor32, I::tile_floor33, I::tile_floor34,
    I::tile_floor35, I::tile_floor36, I::tile_floor37, I::tile_floor38, I::tile_floor39, I::tile_floor40, I::tile_floor41,
    I::tile_floor42, I::tile_floor43, I::tile_floor44, I::tile_floor45, I::tile_floor46, I::tile_floor47, I::tile_floor48,
    I::tile_floor49, I::tile_floor50, I::tile_floor51, I::tile_floor52, I::tile_floor53};
const UID StairTiles[7] = {I::tile_stairs0, I::tile_stairs1, I::tile_stairs2, I::tile_stairs3,
                           I::tile_stairs4, I::tile_stairs5, I::tile_stairs6};
// Runs parallel to StairTiles: the tile at index 3 has style 3 and puts StairObjects[3] into the
// preview. Both arrays and the bound of 7 in GUI_BuildMode::update have to change together.
const UID StairObjects[7] = {AssetIds::Object::stairs_model0, AssetIds::Object::stairs_model1, AssetIds::Object::stairs_model2,
                             AssetIds::Object::stairs_model3, AssetIds::Object::stairs_model4, AssetIds::Object::stairs_model5,
                             AssetIds::Object::stairs_model6};
const UID ToolDoorTiles[5] = {I::tool_door0, I::tool_door1, I::tool_door2, I::tool_door3, I::tool_door4};
const UID ToolFloorTiles[13] = {I::tool_floor0, I::tool_floor1, I::tool_floor2,  I::tool_floor3,  I::tool_floor4,
                                I::tool_floor5, I::tool_floor6, I::tool_floor7,  I::tool_floor8,  I::tool_floor9,
                                I::tool_floor10, I::tool_floor11, I::tool_floor12};
const UID ToolWallTiles[11] = {I::tool_wall0, I::tool_wall1, I::tool_wall2, I::tool_wall3, I::tool_wall4, I::tool_wall5,
                               I::tool_wall6, I::tool_wall7, I::tool_wall8, I::tool_wall9, I::tool_wall10};
const UID ToolRoofTiles[4] = {I::tool_roof0, I::tool_roof1, I::tool_roof2, I::tool_roof3};

String Lang(const Char *key) { return langTexts.get(String(key), false); }

// Undoes the conversion to a void pointer made when the callback was registered. T has to be the
// class of the window that registered it; nothing checks this at run time.
template <typename T> T &Self(void *window) { return *static_cast<T *>(window); }

// Row i gets value i and flag 0. count must not exceed the length of images, as the pointer
// carries no size. The old rows go, so a list still bound to them has to be detached first.
void Fixed(Memc<BuildListObject> &rows, const UID *images, Int count) {
  rows.clear();
  for (Int i = 0; i < count; ++i) rows.New().set(CacheRef<Image>(images[i]), i, 0);
}

// A room type's tile icon: its button image by id, else its own icon.
CacheRef<Image> RoomIcon(const RoomType &type, Bool highlighted) {
  const UID &id = highlighted ? type.buttonSelected : type.buttonNormal;
  CacheRef<Image> icon;
  if (id.valid() && acquireOptional(icon, id)) return icon;
  return type.icon;
}

// The room types rebuilt with their texts; a type a script locked stays locked.
void RebuildRoomTypes() {
  // Locks are remembered by key, not by position, because the catalogue is built again in between;
  // a key it no longer holds is skipped.
  Memc<Int> locked;
  for (Int i = 0; i < roomTypeCatalogue.count(); ++i)
    if (roomTypeCatalogue[i].locked) locked.add(roomTypeCatalogue.key(i));
  buildRoomTypeCatalogue();
  for (Int i = 0; i < locked.count(); ++i)
    if (RoomType *t = roomTypeCatalogue.find(locked[i])) t->locked = 1;
}

// QUIET matters here: onRemove flips removeMode, so a set that ran the button's callback would
// flip the mode back.
void ShowRemove(GuiObjs &window, Bool on) { window.get<Button>(u"remove", GO_BUTTON).set(on, QUIET); }

// One column of the tile's image in flow layout, with the cursor set by clicks and always lit.
void TileList(List<BuildListObject> &list, GuiObjs &window, Flt width, Flt pixelScale) {
  const ListColumn column(MEMBER_IMAGE_REF, offsetof(BuildListObject, image), sizeof(CacheRef<Image>), width,
                          String(u"icon"));
  list.create().setColumns(&column, 1, true);
  window.get(u"", GO_REGION).add(list);
  list.setLayoutFlag(LIST_FLOW);
  list.imageSize(Vec2(), pixelScale, Rect(0, 0, 0, 0));
  list.cursorMode = 2;
}

// The row under the list's cursor when the left button went down on the list this frame.
const BuildListObject *ClickedTile(List<BuildListObject> &list) {
  // Requires both the press and the list under the pointer, so a click on another control leaves
  // the tile choice alone.
  if (!Mouse.bp(MOUSE_LEFT) || GUI.litObject != &list) return nullptr;
  // The cursor counts visible entries; visToData turns it into the bound row, and update takes
  // null as no click.
  return list.visToData(list.cursor);
}

// Gives the build mode a fresh room id and ends the stroke in progress, so that what is drawn next
// does not go on under the former room's id.
void NewRoomStroke() {
  modeBuild.roomId = newRoomId();
  modeBuild.stroke = false;
}

// Same order as the callbacks array in GUI_BuildMode::create: index 0 pairs rooms with onRooms,
// index 6 stairs with onStairs. Index 5 is the roof tab, which create hides by that number.
const Char *const BuildModeTabs[] = {u"rooms", u"doors", u"windows", u"floor", u"walls", u"roof", u"stairs"};
}  // namespace

void BuildListObject::set(const CacheRef<Image> &icon, Int tileValue, Byte tileFlag) {
  if (image.get() != icon.get()) image = icon;
  value = tileValue;
  flag = tileFlag;
}

// ------------------------------------------------------------------------------------------
// The build-mode window.

void GUI_BuildMode::create() {
  tiles.clear();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::BuildMode);
  }
  get(u"bg", GO_WINDOW);
  get(u"close", GO_WINDOW);
  get(u"paint", GO_WINDOW);
  for (const Char *name : {u"title", u"costT", u"sellT", u"cost", u"name", u"desc"}) get(name, GO_TEXT);
  get<Button>(u"close", GO_BUTTON).func(onClose, this);
  const GuiCallback callbacks[] = {onRooms, onDoors, onWindows, onFloor, onWalls, onRoof, onStairs};
  for (Int i = 0; i < 7; ++i) {
    Button &tab = get<Button>(BuildModeTabs[i], GO_BUTTON);
    tab.func(callbacks[i], this);
    tab.mode = BUTTON_TOGGLE;
    if (i == 5) tab.hide();
  }
  Button &remove = get<Button>(u"remove", GO_BUTTON);
  remove.func(onRemove, this);
  remove.mode = BUTTON_TOGGLE;
  // Queued: the rooms tool is chosen when the toolkit next runs its calls.
  get<Button>(u"rooms", GO_BUTTON).set(true, SET_DEFAULT);
  get(u"paint", GO_WINDOW).hide();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  TileList(tiles, *this, -3, 1.0f / 1720);
  fillLists();
  showToolList();
  hide();
}

void GUI_BuildMode::setTexts() {
  get<Text>(u"title", GO_TEXT).code(Lang(u"gui.buildMode"_tk));
  get<Text>(u"costT", GO_TEXT).code(Lang(u"gui.BMcost"_tk));
  get<Text>(u"sellT", GO_TEXT).code(Lang(u"gui.BMsell"_tk));
  static const struct {
    const Char *button, *key;
  } tips[] = {{u"rooms", u"gui.rooms"_tk}, {u"doors", u"gui.doors"_tk}, {u"windows", u"gui.windows"_tk}, {u"floor", u"gui.floor"_tk},
              {u"walls", u"gui.walls"_tk}, {u"roof", u"gui.roof"_tk},   {u"remove", u"gui.remove"_tk}};
  for (const auto &t : tips) get(t.button, GO_BUTTON).setTooltip(Lang(t.key));
}

// Builds the rows for the tabs without detaching tiles, so it has to run before a list is bound,
// as it does in create. Room rows here include locked types; fillRooms builds them anew without
// those when the rooms tab is chosen.
void GUI_BuildMode::fillLists() {
  rooms.clear();
  for (Int i = 0; i < roomTypeCatalogue.count(); ++i)
    rooms.New().set(RoomIcon(roomTypeCatalogue[i], false), roomTypeCatalogue.key(i), 0);
  Fixed(doors, DoorTiles, 23);
  Fixed(windows, WindowTiles, 5);
  Fixed(floors, FloorTiles54, 54);
  buildPaintingCatalogue();
  walls.clear();
  for (Int i = 0; i < paintingCatalogue.count(); ++i) {
    BuildListObject &row = walls.New();
    row.set(paintingCatalogue[i].icon, i, 0);
    // The painting's key travels with the row: update copies it to modeBuild.wallMaterial, while
    // the position goes to style.
    row.name = paintingCatalogue.key(i);
  }
  Fixed(stairs, StairTiles, 7);
}

void GUI_BuildMode::fillRooms() {
  // Detached first because tiles may still point at the rows cleared next. The caller binds rooms
  // again with setData.
  tiles.clearData();
  rooms.clear();
  for (Int i = 0; i < roomTypeCatalogue.count(); ++i) {
    const RoomType &t = roomTypeCatalogue[i];
    if (t.locked) continue;
    const Int key = roomTypeCatalogue.key(i);
    // The type whose key equals modeBuild.style gets its selected picture, so style has to be set
    // before this runs.
    rooms.New().set(RoomIcon(t, key == modeBuild.style), key, 0);
  }
}

void GUI_BuildMode::releaseTab(Int tool) {
  const Char *name = nullptr;
  switch (tool) {
    case 1: name = u"rooms"; break;
    case 2: name = u"doors"; break;
    case 3: name = u"windows"; break;
    case 4: name = u"floor"; break;
    case 5: name = u"walls"; break;
    case 8: name = u"stairs"; break;
    // The roof's tool 6 and unknown numbers end here, before a null name could reach get.
    default: return;
  }
  get<Button>(name, GO_BUTTON).set(false, QUIET);
}

void GUI_BuildMode::showToolList() {
  // Style 0 is the start for each tool; a caller that wants another, such as onRooms with 1, has
  // to set it after this call.
  modeBuild.style = 0;
  tiles.clearData();
  get<Text>(u"name", GO_TEXT).set(String());
  get<Text>(u"desc", GO_TEXT).set(String());
  switch (modeBuild.tool) {
    case 1: tiles.setData(rooms); break;
    case 2: tiles.setData(doors); break;
    case 3: tiles.setData(windows); break;
    case 4: tiles.setData(floors); break;
    case 5: tiles.setData(walls); break;
    case 8: tiles.setData(stairs); break;
    default: break;
  }
}

namespace {
// A tab pressed again stays on and changes nothing; true when the tab is the current tool's.
Bool SameTool(GUI_BuildMode &w, const Char *tab, Int tool) {
  if (modeBuild.tool != tool) return false;
  // The second press has already switched the toggle off, so it is put back on.
  w.get<Button>(tab, GO_BUTTON).set(true, QUIET);
  return true;
}
void ShowRoomType(GUI_BuildMode &w, Int type) {
  if (const RoomType *t = roomTypeCatalogue.find(type)) {
    w.get<Text>(u"name", GO_TEXT).set(t->name);
    w.get<Text>(u"desc", GO_TEXT).set(t->description);
  }
}
// releaseTab needs the old tool and showToolList the new one, so the assignment stands between
// them. The cost given here goes only to the label.
void FixedTool(void *window, const Char *tab, Int tool, Int cost) {
  auto &w = Self<GUI_BuildMode>(window);
  if (SameTool(w, tab, tool)) return;
  w.releaseTab(modeBuild.tool);
  modeBuild.tool = tool;
  w.get<Text>(u"cost", GO_TEXT).set(String(cost));
  w.showToolList();
}
}  // namespace

void GUI_BuildMode::onRooms(void *window) {
  auto &w = Self<GUI_BuildMode>(window);
  if (SameTool(w, u"rooms", 1)) return;
  w.get<Text>(u"cost", GO_TEXT).set(String(tavernState.tileCost));
  w.releaseTab(modeBuild.tool);
  modeBuild.tool = 1;
  w.showToolList();
  // showToolList has just reset style to 0 and bound the former rows. Style 1 comes next, then
  // fillRooms, which highlights by it and unbinds, and last setData to bind the new rows.
  modeBuild.style = 1;
  NewRoomStroke();
  w.fillRooms();
  w.tiles.setData(w.rooms);
  ShowRoomType(w, 1);
}
void GUI_BuildMode::onDoors(void *window) { FixedTool(window, u"doors", 2, 100); }
void GUI_BuildMode::onWindows(void *window) { FixedTool(window, u"windows", 3, 50); }
void GUI_BuildMode::onFloor(void *window) { FixedTool(window, u"floor", 4, 15); }
void GUI_BuildMode::onWalls(void *window) { FixedTool(window, u"walls", 5, 15); }
void GUI_BuildMode::onStairs(void *window) { FixedTool(window, u"stairs", 8, 1000); }
void GUI_BuildMode::onRoof(void *window) {
  auto &w = Self<GUI_BuildMode>(window);
  if (SameTool(w, u"roof", 6)) return;
  w.releaseTab(modeBuild.tool);
  modeBuild.tool = 6;
  w.showToolList();
}

void GUI_BuildMode::onRemove(void *window) {
  modeBuild.removeMode = !modeBuild.removeMode;
  setCursor(modeBuild.removeMode ? 1 : 0);
  ShowRemove(Self<GUI_BuildMode>(window), modeBuild.removeMode);
}

void GUI_BuildMode::onClose(void *window) {
  auto &w = Self<GUI_BuildMode>(window);
  w.hide();
  // Closing does not end remove mode; the button is set to match the mode that stays on.
  ShowRemove(w, modeBuild.removeMode);
}

void GUI_BuildMode::open() {
  RebuildRoomTypes();
  show();
  get<Text>(u"name", GO_TEXT).set(String());
  get<Text>(u"desc", GO_TEXT).set(String());
  get(u"paint", GO_WINDOW).hide();
  // The mode may have changed while the window was hidden: the rooms tool window writes removeMode
  // without touching this button.
  ShowRemove(*this, modeBuild.removeMode);
}

void GUI_BuildMode::update() {
  // Kept because binding the rows again for the rooms tool can move the cursor; it is put back
  // after the click is handled.
  const Int cursor = tiles.cursor;
  if (const BuildListObject *row = ClickedTile(tiles)) {
    Mode_build &b = modeBuild;
    // Copied out of the row before anything else: for the rooms tool row points into rooms, which
    // fillRooms clears below.
    b.style = row->value;
    b.wallMaterial = row->name;
    b.removeMode = false;
    setCursor(0);
    ShowRemove(*this, false);
    if (b.tool == 1) {
      NewRoomStroke();
      fillRooms();
      // The rows already hold their own image references and keys, so they outlast the rebuild;
      // the name and description are read after it.
      RebuildRoomTypes();
      tiles.setData(rooms);
      if (roomTypeCatalogue.find(b.style)) {
        ShowRoomType(*this, b.style);
        b.removeMode = false;
        setCursor(0);
      }
    } else if (b.tool == 8) {
      GameObject &preview = b.heldStairs();
      preview.clearSlotLists();
      // Styles 0 to 6 index StairObjects; any other value gets an empty object, so that the stairs
      // held before do not stay in hand.
      if (b.style >= 0 && b.style < 7) {
        CacheRef<Object> model(StairObjects[b.style]);
        preview.create(*model);
        preview.objectAsset = model;
      } else {
        preview.create(Object());
        preview.objectAsset.clear();
      }
      // Comes after create, which sets the preview up anew; the stairs in hand take no part in
      // collisions.
      preview.actor.collision(false).group(3);
      b.holdingStairs = true;
    }
    tiles.cursor = cursor;
  }
  followCloseWindow(*this, u"close", 0.77f);
}

void GUI_BuildMode::release() {
  // The list goes first, since it refers to the rows freed next. The same order holds in the
  // release methods of the tool windows.
  tiles.clear();
  for (Memc<BuildListObject> *rows : {&rooms, &doors, &windows, &floors, &walls, &stairs}) rows->freeAll();
}

// ------------------------------------------------------------------------------------------
// The tab bar and the four tool windows.

namespace {
void LoadToolWindow(GuiObjs &window, const UID &file) {
  GameControlClasses classes;
  window.loadFile(file);
}
// The callbacks receive this GuiObjs address and cast it to the concrete window with Self, so
// GuiObjs has to stay at the start of those classes.
void ToggleButtons(GuiObjs &window, std::initializer_list<std::pair<const Char *, GuiCallback>> buttons) {
  for (const auto &b : buttons) {
    Button &button = window.get<Button>(b.first, GO_BUTTON);
    button.func(b.second, &window);
    button.mode = BUTTON_TOGGLE;
  }
}
// The buttons of a window form a one-of-many choice: the callbacks release the whole group, then
// SwitchOn lights one. Both sets are QUIET, so that lighting a button does not count as a press.
void Release(GuiObjs &window, std::initializer_list<const Char *> names) {
  for (const Char *name : names) window.get<Button>(name, GO_BUTTON).set(false, QUIET);
}
void SwitchOn(GuiObjs &window, const Char *name) { window.get<Button>(name, GO_BUTTON).set(true, QUIET); }
// Room type 0's icon and name on the header.
void RoomTypeHeader(GuiObjs &window) {
  const RoomType &t = findRoomType(0);
  window.get<GuiImage>(u"icon", GO_IMAGE).image = RoomIcon(t, false);
  window.get<Text>(u"name", GO_TEXT).set(t.name);
}
}  // namespace

void GUI_BuildTabs::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::BuildTabs);
  }
  GuiObj &bar = get(u"", GO_WINDOW);
  const Flt w = bar.rect_.w(), h = bar.rect_.h();
  // Puts the bar's right edge 0.02 from the right of the screen and its bottom edge 0.19 above the
  // lower one. With half 1.6 by 0.9 and a bar of 0.5 by 0.1, left is 1.08 and top -0.61, so the
  // bottom lies at -0.71.
  bar.moveLeftTopTo(Vec2(D.half.x - 0.02f - w, 0.02f - D.half.y + h + 0.17f));
  bar.show();
  ToggleButtons(*this, {{u"rooms", onRooms}, {u"doors", onDoors}, {u"paint", onPaint}, {u"roof", onRoof}});
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_BuildTabs::releaseButtons() { Release(*this, {u"rooms", u"paint", u"doors", u"roof"}); }

namespace {
// The tab's windows, then the tool unless it is the current one.
void ChooseTab(void *window, const Char *tab, Int tool) {
  auto &w = Self<GUI_BuildTabs>(window);
  // The callback has already swapped the windows. For the current tool only the toggle is put back
  // on, so a repeated press on rooms does not start a new room.
  if (modeBuild.tool == tool) {
    SwitchOn(w, tab);
    return;
  }
  w.releaseButtons();
  SwitchOn(w, tab);
  modeBuild.tool = tool;
  if (tool == 1) NewRoomStroke();
}
}  // namespace

void GUI_BuildTabs::onRooms(void *window) {
  // open and not show: it fills the tiles again, so that types locked or unlocked meanwhile are
  // right.
  guiBuildLand.open();
  for (GuiObjs *o : {static_cast<GuiObjs *>(&guiBuildDoors), static_cast<GuiObjs *>(&guiBuildSurfaces),
                     static_cast<GuiObjs *>(&guiBuildRoof)})
    o->hide();
  ChooseTab(window, u"rooms", 1);
}
void GUI_BuildTabs::onDoors(void *window) {
  guiBuildDoors.show();
  for (GuiObjs *o : {static_cast<GuiObjs *>(&guiBuildLand), static_cast<GuiObjs *>(&guiBuildSurfaces),
                     static_cast<GuiObjs *>(&guiBuildRoof)})
    o->hide();
  ChooseTab(window, u"doors", 2);
}
void GUI_BuildTabs::onPaint(void *window) {
  guiBuildSurfaces.show();
  for (GuiObjs *o : {static_cast<GuiObjs *>(&guiBuildLand), static_cast<GuiObjs *>(&guiBuildDoors),
                     static_cast<GuiObjs *>(&guiBuildRoof)})
    o->hide();
  ChooseTab(window, u"paint", 5);
}
void GUI_BuildTabs::onRoof(void *window) {
  roof.rebuild();
  guiBuildRoof.show();
  // The sliders take the roof's present values each time the tab is pressed, whatever they showed
  // before.
  guiBuildRoof.refresh();
  for (GuiObjs *o : {static_cast<GuiObjs *>(&guiBuildLand), static_cast<GuiObjs *>(&guiBuildDoors),
                     static_cast<GuiObjs *>(&guiBuildSurfaces)})
    o->hide();
  ChooseTab(window, u"roof", 6);
}

// The rooms tool window.
void GUI_BuildLand::create() {
  tiles.clear();
  LoadToolWindow(*this, AssetIds::Gui::BuildLand);
  ToggleButtons(*this, {{u"new", onNew}, {u"expand", onExpand}, {u"remove", onRemove}});
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  TileList(tiles, *this, 0.3f, 1.0f / 1720);
  fillRooms();
  // Called directly, not by a press, to begin with the new button lit and removeMode off.
  onNew(this);
  tiles.cursor = 0;
  hide();
}

void GUI_BuildLand::open() {
  show();
  fillRooms();
}

void GUI_BuildLand::fillRooms() {
  tiles.clearData();
  rooms.clear();
  for (Int i = 0; i < roomTypeCatalogue.count(); ++i)
    if (!roomTypeCatalogue[i].locked) rooms.New().set(RoomIcon(roomTypeCatalogue[i], false), roomTypeCatalogue.key(i), 0);
  modeBuild.style = 0;
  tiles.setData(rooms);
  // The style is the type's key, not the row number: if the first type is locked, the key of the
  // first unlocked one is taken. With no unlocked type it stays 0.
  if (rooms.count()) modeBuild.style = rooms[0].value;
}

void GUI_BuildLand::releaseButtons() { Release(*this, {u"new", u"expand", u"remove"}); }

namespace {
void LandButton(void *window, const Char *name, Bool remove) {
  auto &w = Self<GUI_BuildLand>(window);
  w.releaseButtons();
  modeBuild.removeMode = remove;
  SwitchOn(w, name);
}
}  // namespace
void GUI_BuildLand::onNew(void *window) { LandButton(window, u"new", false); }
void GUI_BuildLand::onExpand(void *window) { LandButton(window, u"expand", false); }
void GUI_BuildLand::onRemove(void *window) { LandButton(window, u"remove", true); }

void GUI_BuildLand::release() {
  tiles.clear();
  rooms.freeAll();
}

// The doors and windows tool window.
void GUI_BuildDoors::create() {
  tiles.clear();
  LoadToolWindow(*this, AssetIds::Gui::BuildDoors);
  get(u"icon", GO_IMAGE);
  get(u"name", GO_TEXT);
  ToggleButtons(*this, {{u"door", onDoor}, {u"window", onWindow}, {u"remove", onRemove}});
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  TileList(tiles, *this, 0.3f, 1.0f / 1720);
  Fixed(doors, ToolDoorTiles, 5);
  windows.clear();
  for (Int i = 0; i < 2; ++i) windows.New().set(CacheRef<Image>(AssetIds::Image::tool_window0), i, 0);
  modeBuild.style = 0;
  // Needed for tool 2, because onDoor below returns early for the current tool and would leave the
  // tiles unbound. With tool 3 the binding is brief: onDoor then switches to tool 2 and the doors.
  if (modeBuild.tool == 2) tiles.setData(doors);
  else if (modeBuild.tool == 3) tiles.setData(windows);
  onDoor(this);
  tiles.cursor = 0;
  RoomTypeHeader(*this);
  hide();
}

void GUI_BuildDoors::releaseButtons() { Release(*this, {u"door", u"window", u"remove"}); }

void GUI_BuildDoors::onDoor(void *window) {
  auto &w = Self<GUI_BuildDoors>(window);
  w.releaseButtons();
  w.removeMode = 0;
  SwitchOn(w, u"door");
  // Remove leaves the tool alone, so going from remove back to door arrives here with tool 2 and
  // keeps the chosen style and list.
  if (modeBuild.tool == 2) return;
  modeBuild.tool = 2;
  modeBuild.style = 0;
  w.tiles.setData(w.doors);
}

void GUI_BuildDoors::onWindow(void *window) {
  auto &w = Self<GUI_BuildDoors>(window);
  w.releaseButtons();
  SwitchOn(w, u"window");
  w.removeMode = 0;
  if (modeBuild.tool == 3) return;
  modeBuild.tool = 3;
  modeBuild.style = 0;
  w.tiles.setData(w.windows);
}

void GUI_BuildDoors::onRemove(void *window) {
  auto &w = Self<GUI_BuildDoors>(window);
  w.releaseButtons();
  w.removeMode = 1;
  SwitchOn(w, u"remove");
}

void GUI_BuildDoors::release() {
  tiles.clear();
  doors.freeAll();
  windows.freeAll();
}

// The floor and wall tool window.
void GUI_BuildSurfaces::create() {
  tiles.clear();
  LoadToolWindow(*this, AssetIds::Gui::BuildSurfaces);
  get(u"icon", GO_IMAGE);
  get(u"name", GO_TEXT);
  ToggleButtons(*this, {{u"wall", onWall}, {u"floor", onFloor}, {u"roof", onRoof}});
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  TileList(tiles, *this, 0.3f, 1.0f / 1720);
  Fixed(floors, ToolFloorTiles, 13);
  Fixed(walls, ToolWallTiles, 11);
  bindForTool();
  tiles.cursor = 0;
  RoomTypeHeader(*this);
  hide();
}

void GUI_BuildSurfaces::releaseButtons() { Release(*this, {u"wall", u"floor", u"roof"}); }

// Reads modeBuild.tool, so the callbacks set the tool before calling it. Tools other than 5 and 4
// keep whatever list is bound, which during create is none.
void GUI_BuildSurfaces::bindForTool() {
  modeBuild.style = 0;
  if (modeBuild.tool == 5) tiles.setData(walls);
  else if (modeBuild.tool == 4) tiles.setData(floors);
}

void GUI_BuildSurfaces::onFloor(void *window) {
  auto &w = Self<GUI_BuildSurfaces>(window);
  w.releaseButtons();
  modeBuild.tool = 4;
  SwitchOn(w, u"floor");
  w.bindForTool();
}
void GUI_BuildSurfaces::onWall(void *window) {
  auto &w = Self<GUI_BuildSurfaces>(window);
  w.releaseButtons();
  SwitchOn(w, u"wall");
  modeBuild.tool = 5;
  w.bindForTool();
}
void GUI_BuildSurfaces::onRoof(void *window) {
  auto &w = Self<GUI_BuildSurfaces>(window);
  w.releaseButtons();
  modeBuild.tool = 6;
  SwitchOn(w, u"roof");
}

void GUI_BuildSurfaces::release() {
  tiles.clear();
  floors.freeAll();
  walls.freeAll();
}

// The roof tool window.
void GUI_BuildRoof::create() {
  tiles.clear();
  LoadToolWindow(*this, AssetIds::Gui::BuildRoof);
  const GuiCallback callbacks[] = {onHeight, onSlope, onOffset};
  const Char *const names[] = {u"height", u"slope", u"offset"};
  for (Int i = 0; i < 3; ++i) get<Slider>(names[i], GO_SLIDER).func(callbacks[i], this, true);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  TileList(tiles, *this, 0.3f, 1.0f / 1720);
  Fixed(roofs, ToolRoofTiles, 4);
  modeBuild.style = 0;
  tiles.setData(roofs);
  tiles.cursor = 0;
  hide();
}

void GUI_BuildRoof::refresh() {
  // Each value passes through a position function here and through heightOf, slopeOf or offsetOf
  // on the way back. The pairs have to undo each other, or the sliders would misstate the roof.
  get<Slider>(u"height", GO_SLIDER).set(heightPosition(roof.height), SET_DEFAULT);
  get<Slider>(u"slope", GO_SLIDER).set(slopePosition(roof.slope), SET_DEFAULT);
  get<Slider>(u"offset", GO_SLIDER).set(offsetPosition(roof.offset), SET_DEFAULT);
}

void GUI_BuildRoof::onHeight(void *window) {
  // The slider position becomes a roof measure first; the rebuild has to come second to use the
  // new value.
  roof.height = heightOf(Self<GUI_BuildRoof>(window).get<Slider>(u"height", GO_SLIDER).value);
  roof.rebuild();
}
void GUI_BuildRoof::onSlope(void *window) {
  roof.slope = slopeOf(Self<GUI_BuildRoof>(window).get<Slider>(u"slope", GO_SLIDER).value);
  roof.rebuild();
}
void GUI_BuildRoof::onOffset(void *window) {
  roof.offset = offsetOf(Self<GUI_BuildRoof>(window).get<Slider>(u"offset", GO_SLIDER).value);
  roof.rebuild();
}

void GUI_BuildRoof::release() {
  tiles.clear();
  roofs.freeAll();
}
