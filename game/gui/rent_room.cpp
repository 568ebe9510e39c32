// Renting a private room to a guest: the guest's requirements, the private rooms with their
// quality and status, the chosen room's failed requirements and the rent itself; and the hooks
// through which the modes, menus and scripts reach the object, offer and rent windows.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/ai/action.h"
#include "game/characters/guest.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/gui/interaction_ring.h"
#include "game/objects/display_lookups.h"
#include "game/tavern/room.h"
#include "game/characters/guest_menu.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"

// The list columns read fields of the rows in place.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }
String Named(const Char *prefix, Int n) { return String(prefix) + n; }

// The order is that of the columns in create(): setTexts() writes key i to column i, so a column
// added or moved there has to move here too.
const Char *const ColumnKeys[] = {u"listbasic.altname"_tk, u"listbasic.status"_tk, u"listbasic.icon"_tk};
}  // namespace

// Starts from release(), so a second call begins with an empty list, no guest and no chosen room,
// and ends with the window hidden until openRentRoomFor() shows it.
void GUI_RentRoom::create() {
  release();
  {
    // The braces end the life of this object as soon as the layout has been loaded.
    GameControlClasses classes;
    loadFile(AssetIds::Gui::RentRoom);
  }
  // Each column names a field by byte offset and size, so the MEMBER_ constant has to match the
  // real type of that field: a String read as an image reference would be garbage.
  const ListColumn columns[] = {
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.3f, Lang(ColumnKeys[0])),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text2), sizeof(String), 0.25f, Lang(ColumnKeys[1])),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.2f, Lang(ColumnKeys[2])),
  };
  list.create().setColumns(columns, 3, false);
  get(u"m", GO_REGION).add(list);
  list.func([](void *) { guiRentRoom.onSelect(); });
  get<Button>(u"rent", GO_BUTTON).func([](void *) { guiRentRoom.rent(); });
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get(u"icon", GO_IMAGE);
  for (const Char *name : {u"name", u"meetReqT", u"reqT", u"selectT"}) get(name, GO_TEXT);
  for (Int i = 1; i <= Requirements; ++i) {
    get(Named(u"r", i)(), GO_IMAGE);
    get(Named(u"c", i)(), GO_IMAGE);
  }
  get(u"", GO_WINDOW);
  // Without a desktop the window is still built and filled, just not attached to anything.
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  // release() has cleared the guest, so this call takes the branch for no guest and fills just the
  // room list.
  refresh();
  hide();
}

void GUI_RentRoom::setTexts() {
  get<Text>(u"reqT", GO_TEXT).code(Lang(u"gui.RRreqT"_tk));
  get<Text>(u"selectT", GO_TEXT).code(Lang(u"gui.RRselectT"_tk));
  get<Text>(u"meetReqT", GO_TEXT).code(Lang(u"gui.RRmeetReqT"_tk));
  for (Int i = 0; i < 3; ++i) list.column(i).setText(Lang(ColumnKeys[i]));
}

// The chosen room survives a change of guest; refresh() then tests it against the requirements of
// the new one.
void GUI_RentRoom::setGuest(Guest &g) {
  guest.set(&g);
  refresh();
}

// A renter outranks the other two answers: a rented room is "owned" whatever isRentable() says.
const Char *GUI_RentRoom::statusKey(const Room &room) {
  if (room.renter.get()) return u"owned";
  return room.isRentable() ? u"empty" : u"noR";
}

void GUI_RentRoom::fillRooms() {
  // The refill keeps the chosen row: a cleared cursor would run the selection callback again and
  // lose the room just chosen.
  const Int cursor = list.cursor;
  // The columns read the rows in place, so the list lets go of its data before the rows are
  // cleared.
  list.clearData(1);
  rows.clear();
  for (Int i = Rooms.count() - 1; i >= 0; --i) {
    Room &room = Rooms[i];
    if (Compare(room.typeKey, u"privateRoom", false) != 0) continue;
    ListElm &row = rows.New();
    row.text = room.name;
    // The id ties the row to its room: onSelect() finds the room by it and doesn't depend on the
    // row's position.
    row.number = room.id;
    row.image = levelIconOfValue(room.computeQuality());
    row.key = statusKey(room);
    // The status column shows the tenant's name for a rented room, and otherwise one of two texts
    // chosen by the key set just above.
    if (Character *tenant = room.renter.get()) row.text2 = tenant->name();
    else row.text2 = Lang(Equal(row.key, u"empty") ? u"basic.empty"_tk : u"basic.noRequirements"_tk);
  }
  list.setData(rows);
  // The position is kept, not the room. With 3 visible rows a cursor of 2 stays, while 3 would
  // point past the end and becomes -1.
  list.cursor = cursor < list.visCount ? cursor : -1;
}

void GUI_RentRoom::refresh() {
  Guest *g = guest.get();
  if (!g) {
    hide();
    fillRooms();
    return;
  }
  get<GuiImage>(u"icon", GO_IMAGE).image = g->icon;
  get<Text>(u"name", GO_TEXT).set(g->name());
  // The room is looked up by id each time, so an id that no longer finds a room gives null and the
  // rent button is disabled.
  Room *room = selectedRoom >= 0 ? Rooms.find(selectedRoom) : nullptr;
  get(u"rent", GO_BUTTON).enabled(room && testRoom(*room));
  // All slots are emptied first; otherwise a guest with two requirements would still show the
  // third icon of the guest before.
  for (Int i = 1; i <= Requirements; ++i) {
    GuiImage &r = get<GuiImage>(Named(u"r", i)(), GO_IMAGE);
    r.image.clear();
    r.setTooltip(String());
  }
  // Entries count from 0 and slots from 1, so entry 0 goes to "r1". Entries beyond the last slot
  // are not shown, and testRoom() stops at the same limit.
  for (Int i = 0; i < g->tenantEntries.count() && i < Requirements; ++i) {
    const Requirement &entry = g->tenantEntries[i];
    GuiImage &r = get<GuiImage>(Named(u"r", i + 1)(), GO_IMAGE);
    // An entry with the default picture leaves its slot without an icon but still gets its
    // tooltip.
    if (entry.icon.valid() && entry.icon != AssetIds::Image::rentRoom_defaultRequirement)
      r.image = CacheRef<Image>(entry.icon);
    r.setTooltip(entry.text);
  }
  fillRooms();
}

void GUI_RentRoom::onSelect() {
  const ListElm *row = list.visToData(list.cursor);
  if (!row) {
    selectedRoom = -1;
    return;
  }
  Room *room = Rooms.find(row->number);
  selectedRoom = room ? room->id : -1;
  if (room) testRoom(*room);
  refresh();
}

// Returns whether the current guest may rent the room and, on the way, redraws the crosses and the
// verdict text. refresh() uses the result for the button, rent() as its last check.
Bool GUI_RentRoom::testRoom(Room &room) {
  for (Int i = 1; i <= Requirements; ++i) get<GuiImage>(Named(u"c", i)(), GO_IMAGE).image.clear();
  Text &verdict = get<Text>(u"meetReqT", GO_TEXT);
  // A room without doors fails at once, before any single requirement is looked at, so no crosses
  // appear.
  if (room.doorCount() == 0) {
    verdict.code(Lang(u"gui.RRmeetReqT"_tk));
    return false;
  }
  Bool passed = true;
  if (Guest *g = guest.get())
    for (Int i = 0; i < g->tenantEntries.count() && i < Requirements; ++i) {
      // The loop goes on after a failure so that each unmet requirement gets its cross, in the
      // slot with the same number as its icon.
      if (g->tenantEntries[i].isMetBy(room)) continue;
      get<GuiImage>(Named(u"c", i + 1)(), GO_IMAGE).image = CacheRef<Image>(AssetIds::Image::rentRoom_cross);
      verdict.code(Lang(u"gui.RRmeetReqT"_tk));
      passed = false;
    }
  // Tested after the requirements: a rented room still shows its crosses, but this text replaces
  // the verdict they wrote.
  if (room.renter.get()) {
    verdict.code(Lang(u"gui.RRmeetReqTNO"_tk));
    return false;
  }
  if (passed) verdict.set(String());
  return passed;
}

void GUI_RentRoom::rent() {
  Guest *g = guest.get();
  Room *room = selectedRoom >= 0 ? Rooms.find(selectedRoom) : nullptr;
  // Tested again here, because the button may still be enabled from an earlier selection.
  if (!g || !room || !testRoom(*room)) return;
  // The tie has two ends, the room's id here and the room's renter below. GUI_Room::terminate()
  // undoes both.
  g->rentedRoom = room->id;
  // Backwards, so a removal doesn't shift the entries still to be visited. The key refers into the
  // action and must not be used once that is removed.
  for (Int i = g->ai.actions.count() - 1; i >= 0; --i) {
    const String &key = g->ai.actions[i].key;
    if (!Equal(key, u"guestLeave") && !Equal(key, u"guestFlee")) continue;
    g->ai.actions.remove(i, true);
    g->stopMove();
  }
  // The new default has to be in place before the next call, which switches the guest to it.
  g->setDefaultState(String(u"rent"));
  g->ai.state.switchToDefault(false);
  g->setupRequirements();
  room->renter.set(g);
  hide();
}

void GUI_RentRoom::release() {
  list.clear();
  rows.freeAll();
  guest.clear();
  selectedRoom = -1;
}

// The hooks of the four windows ------------------------------------------------------------------


void showObjectWindowFor(GameObject &object) {
  if (gameWindow(GameWindowId::GUI_Object).created) guiObject.openOn(object);
}

void drawWorkerOfferPreview() {
  // The lookup can give null, in which case nothing is drawn.
  GuiObj *root = guiWorkerOffer.find(u"", GO_WINDOW);
  if (root && root->visible) guiWorkerOffer.drawEffect();
}

void openRentRoomFor(Guest &guest) {
  if (!gameWindow(GameWindowId::GUI_RentRoom).created) return;
  // The guest is set before the window shows, so the first picture already has the right
  // requirements.
  guiRentRoom.setGuest(guest);
  guiRentRoom.show();
}

void installObjectWindowHooks() {
  using W = GameWindowId;
  ObjectHooks &objects = objectHooks;
  Fill(objects.openObjectWindow, [](TulObject &o) {
    // An object that is not a GameObject is ignored without a message.
    if (GameObject *g = dynamic_cast<GameObject *>(&o))
      if (gameWindow(W::GUI_Object).created) guiObject.openOn(*g);
  });
  // A menu page or a floor tile's submenu shows at once: the ring opens again where it stood.
  Fill(objects.openContextMenu, [](TulObject &o) { interactionRing.open(&o, interactionRing.centre); });
  // The notice board's quests: the adventurer window with nothing chosen and its lists afresh.
  Fill(objects.openQuestWindow, [] {
    if (gameWindow(W::GUI_QuestAdventurer).created) guiQuestAdventurer.openFromNotification();
  });
  Fill(guestMenuHooks.openRentWindow, openRentRoomFor);
}
