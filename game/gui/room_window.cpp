// The room window: one room's name, type, access, services, tenant and ratings.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/characters/guest.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/base/game_hooks.h"
#include "game/gui/game_gui.h"
#include "game/objects/display_lookups.h"
#include "game/objects/object_hooks.h"
#include "game/objects/stain.h"
#include "game/tavern/room.h"
#include "game/tavern/upgrade_manager.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;
using W = GameWindowId;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }
String Numbered(const Char *prefix, Int n) { return String(prefix) + n; }

// The position in this array is the value kept in Room::access: "Staff" is 2. Reordering the texts
// would change the meaning of values already stored in rooms.
const Char *const AccessTexts[] = {u"Everybody", u"Tenant", u"Staff", u"Owner", u"Closed"};
// The position is the tab number that ShowPanel() receives.
const Char *const RoomPanels[] = {u"main", u"manage", u"secret", u"hidden"};

// An element the layout doesn't have is passed over, so layout() can run through its names without
// checks.
void MoveTo(GuiObjs &w, const Char *name, Byte kind, Flt x, Flt y) {
  if (GuiObj *o = w.find(name, kind)) o->moveLeftTopTo(Vec2(x, y));
}

// A tab shows its panel alone; the tabs themselves stay hidden, so this runs only if they are
// ever shown.
void ShowPanel(GUI_Room &w, Int tab) {
  for (Int i = 0; i < 4; ++i) {
    GuiObj &panel = w.get(RoomPanels[i], GO_WINDOW);
    if (i == tab) panel.show();
    else panel.hide();
  }
}

// The menu shows the name field of the rows it is given, so the array has to outlive the menu's
// use of it. For this reason the window keeps the types as a member, and open() hands them over
// again after rebuilding them.
void SetTypeColumn(ComboBox &box, Memc<RoomType> &types) {
  const ListColumn column(MEMBER_STRING, offsetof(RoomType, name), sizeof(String), -1, String());
  box.menu.setColumns(&column, 1, true);
  box.menu.list.setData(types);
}
}  // namespace

// Five points for each tile above four, at most 100: 4 tiles give 0, 10 give 30, and 24 or more
// give 100. There is no lower bound, so 3 tiles give -5.
Flt GUI_Room::sizeRating(Int tiles) { return Flt(Min(5 * (tiles - 4), 100)); }

// Null has two meanings here, no room set or a room without a renter. Anything but null therefore
// also proves that room is set, which terminate() relies on.
Character *GUI_Room::tenant() const { return room ? room->renter.get() : nullptr; }

void GUI_Room::create() {
  release();
  loadFile(AssetIds::Gui::Room);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(RoomService, icon), sizeof(CacheRef<Image>), 0.12f, String()),
      ListColumn(MEMBER_STRING, offsetof(RoomService, name), sizeof(String), 0.3f, String()),
  };
  services.create().setColumns(columns, 2, true);
  services.elmHeight(0.06f);
  services.textSize(0.045f);
  // The row's colour is read from the service itself, so a change of its tint shows without new
  // list data.
  services.setColorMember(offsetof(RoomService, tint));
  get(u"serv", GO_REGION).add(services);
  get<Button>(u"terminate", GO_BUTTON).func([](void *w) { static_cast<GUI_Room *>(w)->terminate(); }, this);
  // The callback's pointer argument already carries the window, so the tab number is fixed in a
  // separate function for each tab.
  static const GuiCallback tabs[] = {
      [](void *w) { ShowPanel(*static_cast<GUI_Room *>(w), 0); },
      [](void *w) { ShowPanel(*static_cast<GUI_Room *>(w), 1); },
      [](void *w) { ShowPanel(*static_cast<GUI_Room *>(w), 2); },
      [](void *w) { ShowPanel(*static_cast<GUI_Room *>(w), 3); },
  };
  for (Int k = 1; k <= 4; ++k) {
    get<Button>(Numbered(u"b", k)(), GO_BUTTON).func(tabs[k - 1], this);
    get(Numbered(u"ic", k)(), GO_IMAGE);
  }
  types.clear();
  // The catalogue is copied in reverse. The combo box's index counts in this copy, not in the
  // catalogue, so onType() and refresh() both have to go through types.
  for (Int i = roomTypeCatalogue.count() - 1; i >= 0; --i) types.add(roomTypeCatalogue[i]);
  ComboBox &type = get<ComboBox>(u"type", GO_COMBOBOX);
  SetTypeColumn(type, types);
  type.func([](void *w) { static_cast<GUI_Room *>(w)->onType(); }, this);
  ComboBox &access = get<ComboBox>(u"access", GO_COMBOBOX);
  access.menu.setData(AccessTexts, 5);
  access.set(0, QUIET);
  access.func([](void *w) { static_cast<GUI_Room *>(w)->onAccess(); }, this);
  get<TextLine>(u"name", GO_TEXTLINE).func([](void *w) { static_cast<GUI_Room *>(w)->onName(); }, this);
  for (const Char *name : RoomPanels) get(name, GO_WINDOW);
  get(u"close", GO_WINDOW);
  get(u"rent", GO_TEXT);
  get(u"rent", GO_IMAGE);
  get(u"access", GO_TEXT);
  get(u"tipProhibitD", GO_BUTTON);
  get(u"ico", GO_IMAGE);
  get(u"style", GO_IMAGE);
  get(u"style", GO_TEXT);
  for (Int k = 1; k <= 4; ++k) {
    get(Numbered(u"s", k)(), GO_IMAGE);
    get(Numbered(u"s", k)(), GO_PROGRESS);
    get(Numbered(u"s", k)(), GO_TEXT);
  }
  for (const Char *name : {u"roomInfoT", u"nameT", u"typeT", u"qualityT", u"styleTypeT", u"appT", u"sizeT", u"cl",
                           u"safeT", u"serviceT", u"permiT", u"permisedT", u"loyalT", u"manageT", u"smokeT",
                           u"preferenceT", u"prohibitT", u"rentedT", u"secretT"})
    get(name, GO_TEXT);
  // Does nothing as long as no room has been set.
  refresh();
  hide();
}

void GUI_Room::setTexts() {
  // These elements have language keys that can be built from their names. "rentedT" is missing
  // here because its key doesn't follow the pattern; it is set below.
  for (const Char *name : {u"roomInfoT", u"nameT", u"typeT", u"qualityT", u"styleTypeT", u"appT", u"sizeT", u"cl",
                           u"safeT", u"serviceT", u"permiT", u"permisedT", u"loyalT", u"manageT", u"smokeT",
                           u"preferenceT", u"prohibitT", u"secretT"}) {
    // "gui.Room" and the element name with its first letter upper-cased.
    String key(u"gui.Room");
    // "nameT" becomes "gui.RoomNameT" and "cl" becomes "gui.RoomCl". Just the letters a to z are
    // changed.
    key += Char(name[0] >= u'a' && name[0] <= u'z' ? name[0] - (u'a' - u'A') : name[0]);
    key += name + 1;
    get<Text>(name, GO_TEXT).code(langTexts.get(key, false));
  }
  get<Text>(u"style", GO_TEXT).code(Lang(u"gui.RoomStyle"_tk));
  get<Text>(u"rentedT", GO_TEXT).code(Lang(u"gui.RoomRent"_tk));
  get<Text>(u"access", GO_TEXT).code(Lang(u"gui.RoomAccess"_tk));
  get<Button>(u"terminate", GO_BUTTON).setText(Lang(u"gui.RoomTerminate"_tk));
  get(u"tipProhibitD", GO_BUTTON).setTooltip(Lang(u"gui.RoomAccess"_tk));
}

// Shows the window for the room already set in it, after hiding the guest, worker and object
// windows. Panels other than "main" and the tabs with their icons are hidden again at each
// opening.
void GUI_Room::open() {
  gameGui.hide(W::GUI_Guest);
  gameGui.hide(W::GUI_Worker);
  gameGui.hide(W::GUI_Object);
  // Rebuilt at each opening, so a type that joined the catalogue after create() is offered too.
  types.clear();
  for (Int i = roomTypeCatalogue.count() - 1; i >= 0; --i) types.add(roomTypeCatalogue[i]);
  show();
  refresh();
  for (const Char *name : {u"manage", u"secret", u"hidden"}) get(name, GO_WINDOW).hide();
  for (Int k = 1; k <= 4; ++k) {
    get(Numbered(u"b", k)(), GO_BUTTON).hide();
    get(Numbered(u"ic", k)(), GO_IMAGE).hide();
  }
  SetTypeColumn(get<ComboBox>(u"type", GO_COMBOBOX), types);
}

// The room is set first, because refresh() returns at once without one.
void GUI_Room::openOn(Room &r) {
  if (!gameWindow(W::GUI_Room).created) return;
  guiRoom.room = &r;
  guiRoom.open();
  // open() ends by giving the type menu its rows again, so the room's values are written once more
  // on top of that.
  guiRoom.refresh();
}

// Copies the room's state into the controls and changes nothing in the room. onType() and
// terminate() call it after their change to bring the window up to date.
void GUI_Room::refresh() {
  if (!room) return;
  Room &r = *room;
  services.setData(r.services, MemPtr<Bool>(), true);
  Text &rent = get<Text>(u"rent", GO_TEXT);
  GuiImage &rentIcon = get<GuiImage>(u"rent", GO_IMAGE);
  Button &terminateButton = get<Button>(u"terminate", GO_BUTTON);
  if (Character *who = tenant()) {
    rent.set(Lang(u"gui.RoomRent"_tk) + u" " + who->name());
    rentIcon.image = who->icon;
    rentIcon.show();
    terminateButton.show();
  } else {
    rent.set(Lang(u"gui.RoomNotRented"_tk));
    rentIcon.hide();
    // The image is emptied as well as hidden, so the former tenant's picture isn't held on to.
    rentIcon.image.clear();
    terminateButton.hide();
  }
  get<TextLine>(u"name", GO_TEXTLINE).set(r.name, QUIET);
  get(u"style", GO_TEXT).hide();
  const Flt quality = r.computeQuality();
  // The tile count goes through sizeRating(), so a room of 14 tiles rates 50 here.
  const Flt size = sizeRating(r.area());
  const Flt furnishing = r.furnitureValue() + 1;
  // Dirt counts against 100: a dirt value of 30 leaves a cleanliness of 70.
  const Flt cleanliness = 100 - r.dirt;
  const Flt fourth = r.safety;
  // Icons and bars have separate orders, and slot 2 alone shows the same value, the size, in both.
  // Changing one array doesn't change the other.
  const Flt icons[4] = {quality, size, furnishing, cleanliness};
  const Flt bars[4] = {furnishing, size, cleanliness, fourth};
  for (Int k = 0; k < 4; ++k) {
    const String name = Numbered(u"s", k + 1);
    get<GuiImage>(name(), GO_IMAGE).image = levelIconOfValue(icons[k]);
    // The bar takes a fraction while the text shows whole points: 70 sets the bar to 0.7 and
    // prints 70.
    get<Progress>(name(), GO_PROGRESS).set(bars[k] * 0.01f);
    get<Text>(name(), GO_TEXT).set(String() + Int(bars[k]));
  }
  get<GuiImage>(u"ico", GO_IMAGE).image = findRoomType(r.typeId).icon;
  ComboBox &type = get<ComboBox>(u"type", GO_COMBOBOX);
  for (Int i = types.count() - 1; i >= 0; --i)
    if (types[i].id == r.typeId) {
      // QUIET keeps the box from calling onType(), which would call refresh() again without end. A
      // type id not found in types leaves the selection as it was.
      type.set(i, QUIET);
      break;
    }
  get<ComboBox>(u"access", GO_COMBOBOX).set(r.access, QUIET);
  const String style = r.styleName(35);
  get<GuiImage>(u"style", GO_IMAGE).image = styleIcon(style);
  get<Text>(u"style", GO_TEXT).set(style);
}

void GUI_Room::onType() {
  if (!room) return;
  const Int i = get<ComboBox>(u"type", GO_COMBOBOX).selected;
  // The box can have nothing selected, and the index must lie within types before it is used.
  if (i < 0 || i >= types.count()) return;
  room->setType(types[i].id);
  refresh();
}

void GUI_Room::onAccess() {
  if (!room) return;
  const Int i = get<ComboBox>(u"access", GO_COMBOBOX).selected;
  // With nothing selected the index is negative and the room keeps its access.
  if (i >= 0) room->access = i;
}

void GUI_Room::onName() {
  if (!room) return;
  room->name = get<TextLine>(u"name", GO_TEXTLINE).text;
  // Marks the name as one typed in here; refresh() writes the field with QUIET, so showing a room
  // doesn't set this.
  room->customName = 1;
}

// The reverse of GUI_RentRoom::rent(): the character gets a new default state and is switched to
// it, then both ends of the tie, the guest's room id and the room's renter, are cleared.
void GUI_Room::terminate() {
  Character *who = tenant();
  if (!who) return;
  who->setDefaultState(String(u"wonderGuest"));
  who->ai.state.switchToDefault(false);
  // The renter is held as a Character, and the rented room and the needs belong to Guest, so
  // another kind of character skips this part.
  if (Guest *guest = dynamic_cast<Guest *>(who)) {
    guest->rentedRoom = -1;
    guest->requirements.needs.clear();
  }
  // The renter goes last, since tenant() reads it and refresh() must then find the room free.
  room->renter.clear();
  refresh();
}

void GUI_Room::toggleSelectedService() {
  // Called from update() on a left click anywhere, so the keyboard focus decides whether the click
  // was meant for the list of services.
  if (!room || GUI.keyboard != &services) return;
  // The list hands out its rows as const, but it was given the room's own services, which are not
  // const, so the cast may take that away.
  RoomService *service = const_cast<RoomService *>(static_cast<const RoomService *>(services.visToData(services.cursor)));
  if (service) service->toggle(*room);
}

void GUI_Room::layout() {
  // The background is the anchor for the other parts: panels, close button and tabs are placed by
  // its top left corner.
  const Rect bg = get(u"bg", GO_WINDOW).rect_;
  const Flt L = bg.min.x, T = bg.max.y;
  for (const Char *name : RoomPanels) MoveTo(*this, name, GO_WINDOW, L + 0.01f, T - 0.1f);
  MoveTo(*this, u"close", GO_WINDOW, L + 0.7f, T);
  for (Int k = 1; k <= 4; ++k) {
    // The spacing is 0.15, so the icon of tab 1 lies 0.3 below the top and that of tab 4 0.75
    // below.
    MoveTo(*this, Numbered(u"ic", k)(), GO_IMAGE, L + 0.81f, T - 0.15f - 0.15f * k);
    MoveTo(*this, Numbered(u"b", k)(), GO_BUTTON, L + 0.845f, T - 0.17f - 0.15f * k);
  }
}

void GUI_Room::update() {
  // Runs at each update, so the parts stay with the background when it is moved.
  layout();
  if (Mouse.bd(MOUSE_LEFT)) toggleSelectedService();
}

void GUI_Room::release() {
  services.clear();
  types.freeAll();
}

void openRoomWindowOf(Int id) {
  // An id that finds no room opens nothing.
  if (Room *r = Rooms.find(id)) GUI_Room::openOn(*r);
}

void openServiceMenu() {
  if (!gameWindow(W::GUI_ServiceMenu).created) return;
  // The menu is rebuilt before it shows, so it doesn't appear with the content of its last
  // opening.
  guiServiceMenu.rebuild();
  guiServiceMenu.show();
}

void installRoomWindowHooks() {
  Fill(objectHooks.openRoomWindow, GUI_Room::openOn);
  Fill(objectHooks.openStainCard, [](Stain &stain) {
    if (gameWindow(W::GUI_Stains).created) guiStains.open(stain);
  });
  // The flag that comes with the call is not used: the panel opens either way.
  Fill(upgradeWindowHooks.show, [](Bool) {
    if (gameWindow(W::GUI_Upgrades).created) guiUpgrades.open();
  });
  // The node clicked in the tree: the journal's taverns page, which draws the tree, and the
  // upgrades panel both show it and offer it to buy.
  Fill(upgradeWindowHooks.select, [](Upgrade &upgrade) {
    // The two windows are checked one by one, so the choice reaches whichever of them has been
    // created.
    if (gameWindow(W::GUI_JournalTaverns).created) guiJournalTaverns.selectUpgrade(upgrade);
    if (gameWindow(W::GUI_Upgrades).created) guiUpgrades.select(upgrade);
  });
}
