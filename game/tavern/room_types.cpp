/*
 * Turns two constant tables into the room type and service catalogues and looks entries up in
 * them. A row's position is its number: the type id for rooms, the service index for services. The
 * language texts are read while the catalogues are built, so they have to be loaded by then.
 * RoomService entries take their name and icon from the service catalogue by index, so that
 * catalogue must be built before such an entry is initialised or loaded.
 */
#include "game/tavern/room_types.h"

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/objects/object_traits.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// Service flags in index order: food, drink, sleep, performance, gamble, bath, smoking, combat.
const struct {
  // Also the stem of the language keys: simpleRoom is looked up as basic.simpleRoom and
  // basic.simpleRoomDesc.
  const Char *key;
  // A ROOM_ACCESS value: the 1 of sleepRoom is ROOM_TENANT, the 3 of privateRoom is ROOM_OWNER.
  Int access;
  // One flag per service index: sleepRoom has positions 2 and 5 set, which are ServiceSleep and
  // ServiceBath.
  Byte services[RoomServiceCount];
  Int floorLook;
} RoomTypeRows[] = {
    {u"simpleRoom", 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0},     {u"restaurantRoom", 0, {1, 1, 0, 1, 0, 0, 0, 0}, 0},
    {u"kitchenRoom", 2, {0, 0, 0, 0, 0, 0, 0, 0}, 1},    {u"storageRoom", 2, {0, 0, 0, 0, 0, 0, 0, 0}, 3},
    {u"staffRoom", 2, {0, 0, 0, 0, 0, 0, 0, 0}, 1},      {u"sleepRoom", 1, {0, 0, 1, 0, 0, 1, 0, 0}, 2},
    {u"privateRoom", 3, {0, 0, 0, 0, 0, 0, 0, 0}, 4},    {u"gameRoom", 0, {0, 1, 0, 0, 1, 0, 1, 1}, 0},
};
// Valid ids run from 0 to this count less one, here 0 to 7. Room records store the id, so moving a
// row would change the type of rooms already saved.
constexpr Int RoomTypeRowCount = Int(sizeof(RoomTypeRows) / sizeof(RoomTypeRows[0]));

namespace Icon = AssetIds::Image;
// The row number becomes Service::index, so this order must agree with the flags in RoomTypeRows
// and with ServiceSleep and ServiceBath.
const struct {
  const Char *key;
  const Char *nameKey;
  UID icon;
} ServiceRows[RoomServiceCount] = {
    {u"food", u"gui.NeedsEat"_tk, Icon::need_Eat},
    {u"drink", u"gui.NeedsDrink"_tk, Icon::need_Drink},
    {u"sleep", u"gui.NeedsSleep"_tk, Icon::need_Sleep},
    {u"performance", u"gui.NeedsPerformance"_tk, Icon::need_Performance},
    {u"gamble", u"gui.NeedsGamble"_tk, Icon::need_Gamble},
    {u"bath", u"gui.NeedsBath"_tk, Icon::need_Bath},
    {u"smoking", u"gui.NeedsSmoke"_tk, Icon::need_Smoke},
    {u"combat", u"gui.NeedsFight"_tk, Icon::need_Fight},
};

// Each type's icon and its build button's two pictures, in the rows' order.
const UID RoomTypeImages[][3] = {
    {Icon::room_simpleRoom, Icon::roomButton_simpleRoom, Icon::roomButton_simpleRoomSelected},
    {Icon::room_restaurantRoom, Icon::roomButton_restaurantRoom, Icon::roomButton_restaurantRoomSelected},
    {Icon::room_kitchenRoom, Icon::roomButton_kitchenRoom, Icon::roomButton_kitchenRoomSelected},
    {Icon::room_storageRoom, Icon::roomButton_storageRoom, Icon::roomButton_storageRoomSelected},
    {Icon::room_staffRoom, Icon::roomButton_staffRoom, Icon::roomButton_staffRoomSelected},
    {Icon::room_sleepRoom, Icon::roomButton_sleepRoom, Icon::roomButton_sleepRoomSelected},
    {Icon::room_privateRoom, Icon::roomButton_privateRoom, Icon::roomButton_privateRoomSelected},
    {Icon::room_gameRoom, Icon::roomButton_gameRoom, Icon::roomButton_gameRoomSelected},
};
// Compares only the number of rows; their order has to be kept in step by hand.
static_assert(sizeof(RoomTypeImages) / sizeof(RoomTypeImages[0]) == RoomTypeRowCount);

// The catalogue's last service of the index; null when none has it.
const Service *ServiceOfIndex(Int index) {
  // The map is keyed by text, so finding an index takes a scan.
  for (Int i = serviceCatalogue.count() - 1; i >= 0; --i)
    if (serviceCatalogue[i].index == index) return &serviceCatalogue[i];
  return nullptr;
}
}  // namespace

// Reads the constant table, so it answers even before the catalogue is built; -1 and 8 both give
// the empty text.
const Char *roomTypeKey(Int type) { return type >= 0 && type < RoomTypeRowCount ? RoomTypeRows[type].key : u""; }

// An id outside the table gets 0, which is also simpleRoom's look.
Int roomTypeFloorLook(Int type) { return type >= 0 && type < RoomTypeRowCount ? RoomTypeRows[type].floorLook : 0; }

void RoomType::applyTexts() {
  name = langTexts.get(String(u"basic.") + key, false);
  description = langTexts.get(String(u"basic.") + key + u"Desc", false);
}

RoomType &roomType(Int id) { return *roomTypeCatalogue(id); }

const RoomType &findRoomType(Int id) {
  // Its id is 0, the same as simpleRoom's, so callers can recognise it only by the empty key.
  static const RoomType none;
  const RoomType *t = roomTypeCatalogue.find(id);
  return t ? *t : none;
}

void buildRoomTypeCatalogue() {
  roomTypeCatalogue.clear();
  for (Int i = 0; i < RoomTypeRowCount; ++i) {
    RoomType &t = roomType(i);
    t.id = i;
    t.key = RoomTypeRows[i].key;
    // Needs the key set above, since both text lookups are built from it.
    t.applyTexts();
    t.access = RoomTypeRows[i].access;
    t.floorLook = RoomTypeRows[i].floorLook;
    SetStoredImage(t.icon, RoomTypeImages[i][0]);
    t.buttonNormal = RoomTypeImages[i][1];
    t.buttonSelected = RoomTypeImages[i][2];
    for (Int s = 0; s < RoomServiceCount; ++s) t.serviceFlags[s] = RoomTypeRows[i].services[s];
  }
}

void freeRoomCatalogues() {
  roomTypeCatalogue.freeAll();
  serviceCatalogue.freeAll();
}

void Service::set(const String &name_text, const CacheRef<Image> &icon_image, Int service_index) {
  name = name_text;
  icon = icon_image;
  index = service_index;
}

// Nothing is cleared first: an entry already there under its key is filled again with the current
// text and icon.
void buildServiceCatalogue() {
  for (Int i = 0; i < RoomServiceCount; ++i) {
    const String key = ServiceRows[i].key;
    Service &s = *serviceCatalogue(key);
    s.key = key;
    CacheRef<Image> icon;
    SetStoredImage(icon, ServiceRows[i].icon);
    s.set(langTexts.get(String(ServiceRows[i].nameKey), false), icon, i);
  }
}

// The enabled switch is left alone; on a fresh entry it is 0, which agrees with the grey tint. An
// index without a service leaves name and icon as they were.
void RoomService::init(Int service_index) {
  index = service_index;
  if (const Service *s = ServiceOfIndex(index)) {
    name = s->name;
    icon = s->icon;
  }
  tint = ServiceTintOff;
}

void RoomService::toggle(Room &room) {
  enabled = !enabled;
  tint = enabled ? ServiceTintOn : ServiceTintOff;
  // Only these two services have positions in the tavern state; for the others the switch and tint
  // are the whole change.
  if (index == ServiceSleep || index == ServiceBath) {
    if (enabled) tavernState.addRoomService(room, index);
    else tavernState.removeRoomService(room, index);
  }
  // Comes last so that the menu is refreshed from the new state; the hook may be unset.
  if (tavernHooks.refreshInnMenu) tavernHooks.refreshInnMenu();
}

// Writes 4 + 1 + 4 = 9 bytes, the entry size Room::loadServices checks its count against. There is
// no version here, so a changed layout needs a new version of the Room record.
void RoomService::save(File &f) const {
  f.put(&index, 4);
  f.put(&enabled, 1);
  f.put(&tint, 4);
}

// Restores the entry only; Room::load adds the sleep and bath positions afterwards from the loaded
// switches.
Bool RoomService::load(File &f) {
  f.get(&index, 4);
  f.get(&enabled, 1);
  f.get(&tint, 4);
  if (!f.ok) return false;
  // Emptied first, so an index the catalogue does not know ends without a name or icon.
  name.clear();
  icon.clear();
  if (const Service *s = ServiceOfIndex(index)) {
    name = s->name;
    icon = s->icon;
  }
  return true;
}
