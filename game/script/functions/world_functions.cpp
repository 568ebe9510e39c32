// Script functions over the world map's places, the tavern's markers and its entrances.
#include <lua.hpp>

#include "content/asset_ids.h"
#include "game/ai/virtual_target.h"
#include "game/characters/portal.h"
#include "game/content/scenario.h"
#include "game/base/image_get.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/script/script_records.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"

using namespace Ko;

namespace {
// The helpers below return pointers and references into this list itself, so whatever a script
// function sets through them changes the scenario's map directly.
Memx<Location> &Places() { return scenario.localMap.locations; }

// The earliest place of the key (scanned from the end, the last match kept).
Location *Earliest(const String &key) {
  // The loop has no early exit because each further match overwrites the previous one: with
  // matches at 5 and 2, found is first 5 and ends as 2.
  Location *found = nullptr;
  ScriptVisits(Places().count());
  for (Int i = Places().count() - 1; i >= 0; --i)
    if (Equal(Places()[i].key, key, true)) found = &Places()[i];
  return found;
}

// The last place of the key in the list.
Location *Last(const String &key) {
  // With matches at 2 and 5 this stops at 5, where Earliest gives 2. When keys repeat, functions
  // using different helpers therefore act on different places.
  ScriptVisits(Places().count());
  for (Int i = Places().count() - 1; i >= 0; --i)
    if (Equal(Places()[i].key, key, true)) return &Places()[i];
  return nullptr;
}

// Calls f on each place of the key, from the end of the list to its start, and returns how many
// matched; 0 means f never ran.
template <typename F> Int EachPlace(const String &key, F f) {
  ScriptVisits(Places().count());
  Int n = 0;
  for (Int i = Places().count() - 1; i >= 0; --i)
    if (Equal(Places()[i].key, key, true)) {
      f(Places()[i]);
      ++n;
    }
  return n;
}

// Null means either that the script gave no argument or that no place has the key, so callers need
// one check for both.
Location *KeyPlace(lua_State *L, Bool earliest) {
  if (ScriptArgCount(L) < 1) return nullptr;
  return earliest ? Earliest(ScriptArgText(L, 1)) : Last(ScriptArgText(L, 1));
}

void RefreshMarkets() {
  ScriptVisits(Places().count());
  for (Int i = 0; i < Places().count(); ++i)
    if (Places()[i].shop) Places()[i].restock();
}
}  // namespace

// Places

int Lua_LocationDiscover(lua_State *L) {
  Location *place = KeyPlace(L, true);
  if (!place) return 0;
  // Only the earliest match is revealed and unlocked. The notification follows on every successful
  // call, even if the place was visible already.
  place->visible = 1;
  place->locked = 0;
  addNotification(langTexts.get(String(u"basic.discoverLocation"_tk), false), NotificationKind::LocationFound,
                  place->icon, CacheRef<Image>(AssetIds::Image::world_roadMenuIcon));
  return 0;
}

int Lua_LocationShow(lua_State *L) {
  Byte visible = ScriptArgFlag(L, 2, true) ? 1 : 0;
  EachPlace(ScriptArgText(L, 1), [&](Location &p) { p.visible = visible; });
  return 0;
}

int Lua_LocationMark(lua_State *L) {
  Byte marked = ScriptArgFlag(L, 2, true) ? 1 : 0;
  EachPlace(ScriptArgText(L, 1), [&](Location &p) { p.marked = marked; });
  return ScriptReturnNumber(L, -1);
}

int Lua_LocationMarket(lua_State *L) {
  Location *place = KeyPlace(L, false);
  if (!place) return 0;
  // With one argument this only reads. Setting the flag does not restock the place; RefreshMarkets
  // does that for places whose shop is set.
  if (ScriptArgCount(L) >= 2) place->shop = ScriptArgFlag(L, 2) ? 1 : 0;
  return ScriptReturnFlag(L, place->shop != 0);
}

int Lua_LocationTown(lua_State *L) {
  String key = ScriptArgText(L, 1);
  if (ScriptArgCount(L) >= 2) {
    Byte town = ScriptArgFlag(L, 2) ? 1 : 0;
    // The flag goes to every match before the earliest one is read back, so the returned value
    // already reflects this call.
    EachPlace(key, [&](Location &p) { p.town = town; });
  }
  Location *place = ScriptArgCount(L) >= 1 ? Earliest(key) : nullptr;
  return place ? ScriptReturnFlag(L, place->town != 0) : ScriptReturnLast(L);
}

int Lua_LocationIsConnected(lua_State *L) {
  Location *place = KeyPlace(L, false);
  return place ? ScriptReturnFlag(L, place->tradeRoadOpen != 0) : 0;
}

int Lua_LocationInfluance(lua_State *L) {
  Location *place = KeyPlace(L, true);
  if (!place) return ScriptReturnNumber(L, -1);
  if (ScriptArgCount(L) >= 2) {
    // Only a real Lua number counts here: a text such as "50" gives 0. The result is then held to
    // 0 to 100, so 130 is stored as 100 and -5 as 0.
    Flt value = lua_type(L, 2) == LUA_TNUMBER ? ScriptArgFloat(L, 2) : 0;
    place->influence = value < 0 ? 0 : value > 100 ? 100 : value;
  }
  return ScriptReturnNumber(L, place->influence);
}

int Lua_LocationAddInfluance(lua_State *L) {
  if (ScriptArgCount(L) < 2) return 0;
  if (Location *place = KeyPlace(L, true)) place->addInfluence(ScriptArgFloat(L, 2));
  return 0;
}

int Lua_LocationName(lua_State *L) {
  Location *place = KeyPlace(L, false);
  if (!place) return 0;
  String name = ScriptArgText(L, 2);
  if (name.is()) place->name_ = name;
  return ScriptReturnText(L, place->name());
}

int Lua_LocationNation(lua_State *L) {
  String key = ScriptArgText(L, 1), nation = ScriptArgText(L, 2);
  // An empty nation makes the call a plain read, so a script cannot blank the field this way.
  if (nation.is()) EachPlace(key, [&](Location &p) { p.nation = nation; });
  Location *place = ScriptArgCount(L) >= 1 ? Earliest(key) : nullptr;
  return place ? ScriptReturnText(L, place->nation) : ScriptReturnLast(L);
}

int Lua_SetLocation(lua_State *L) {
  Location *place = KeyPlace(L, false);
  // A key without a place drops the current spot instead of keeping the earlier one, and the
  // script gets false.
  if (place) scriptList.currentSpot.set(place);
  else scriptList.currentSpot.clear();
  return ScriptReturnFlag(L, place != nullptr);
}

int Lua_getSpotKey(lua_State *L) {
  Location *spot = ScriptSpot();
  return ScriptReturnText(L, spot ? spot->key : String());
}

int Lua_UpdateMerchants(lua_State *) {
  RefreshMarkets();
  return 0;
}

// Markers

int Lua_CreateMarker(lua_State *L) {
  String name = ScriptArgText(L, 1);
  // The limit is checked only for a new name, so naming an existing marker again still works when
  // no more may be created.
  if (!virtualTargets.find(name) && !ScriptMayCreateObject("CreateMarker", virtualTargets.count(), ScriptEntryCost))
    return 0;
  virtualTargets.get(name).name = name;
  return 0;
}

int Lua_MarkerPos(lua_State *L) {
  VirtualTarget *marker = virtualTargets.find(ScriptArgText(L, 1));
  if (!marker) return ScriptReturnPos(L, 0, 0, 0);
  // The marker moves only when all three coordinates are given; with fewer the call just reports
  // its position.
  if (ScriptArgCount(L) >= 4) marker->position = Vec(ScriptArgFloat(L, 2), ScriptArgFloat(L, 3), ScriptArgFloat(L, 4));
  return ScriptReturnPos(L, marker->position.x, marker->position.y, marker->position.z);
}

int Lua_MarkerSetImage(lua_State *L) {
  VirtualTarget *marker = virtualTargets.find(ScriptArgText(L, 1));
  if (!marker) return 0;
  if (ScriptArgCount(L) < 2) {
    marker->image.clear();
    return 0;
  }
  // A key the picker does not hold leaves the image as it was.
  if (const ImageGet *entry = scenario.icons.find(ScriptArgText(L, 2))) marker->image = entry->image();
  return 0;
}

int Lua_MarkerSetText(lua_State *L) {
  VirtualTarget *marker = virtualTargets.find(ScriptArgText(L, 1));
  if (!marker) return 0;
  marker->label = ScriptArgCount(L) >= 2 ? langTexts.get(ScriptArgText(L, 2), false) : String();
  return 0;
}

int Lua_RemoveMarker(lua_State *L) {
  virtualTargets.remove(ScriptArgText(L, 1));
  return 0;
}

int Lua_RemoveAllMarkers(lua_State *) {
  virtualTargets.clear();
  return 0;
}

// Entrances

int Lua_OpenPortals(lua_State *) {
  ScriptVisits(Portals.count());
  // Restores each entrance's default, so one whose defaultOpen is 0 ends up closed even if it was
  // open before. The list is rebuilt after the loop so that it sees the final flags.
  for (Int i = 0; i < Portals.count(); ++i) Portals[i].open = Portals[i].defaultOpen;
  tavernState.rebuildOpenPortalList();
  return 0;
}

int Lua_ClosePortals(lua_State *) {
  ScriptVisits(Portals.count());
  // defaultOpen is left alone, which is what lets Lua_OpenPortals bring the earlier setup back.
  for (Int i = 0; i < Portals.count(); ++i) Portals[i].open = 0;
  tavernState.rebuildOpenPortalList();
  return 0;
}
