// Script functions that hang interactions on the current character and the current map spot:
// chat lines, menu commands and talks, a tenant's requirements, scripted events, and the spot's
// requested furniture and recipe.
#include <lua.hpp>

#include "content/asset_ids.h"
#include "game/content/scenario.h"
#include "game/base/image_get.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/script/functions/script_character.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/script/script_records.h"
#include "game/script/scripted_event.h"
#include "game/world/location.h"

using namespace Ko;

namespace {
// Attaches script content to two targets: the character that ScriptChr returns and the location
// held in scriptList.currentSpot. Arguments are read by position, and without a target nothing is
// changed. Functions that add something ask ScriptAddsEntry last, once their other conditions
// hold, and removals report the list size through ScriptVisits before walking it. Menu commands
// and talks take the same route into a commands list and differ by action number, 85 or 86, with
// the script's text carried in a Varible payload.
CacheRef<Image> IconOf(const String &key) {
  const ImageGet *entry = scenario.icons.find(key);
  return entry ? entry->image() : CacheRef<Image>();
}

// An entry of the kind on the character's own commands; four arguments or nothing.
void AddEntry(lua_State *L, Int action) {
  Character *character = ScriptChr();
  // The tests short-circuit, so ScriptAddsEntry is only asked once a character and all four
  // arguments are there.
  if (!character || ScriptArgCount(L) < 4 || !ScriptAddsEntry()) return;
  Varible payload;
  payload.set(ScriptArgText(L, 4));
  // Argument 2 is an icon key; one that scenario.icons lacks gives an empty image, and the entry
  // is still added.
  character->commands.New().setNamed(ScriptArgText(L, 1), action, IconOf(ScriptArgText(L, 2)), ScriptArgText(L, 3), payload);
}

Location *Spot() { return scriptList.currentSpot.get(); }

// The spot's text field: set by an argument, then returned; empty without a spot.
int SpotText(lua_State *L, String Location::*field) {
  Location *spot = Spot();
  if (!spot) return ScriptReturnText(L, String());
  // The argument count decides, not its content, so passing an empty string still overwrites the
  // field. Without arguments the call is a plain read.
  if (ScriptArgCount(L) >= 1) spot->*field = ScriptArgText(L, 1);
  return ScriptReturnText(L, spot->*field);
}

void ClearSpotText(String Location::*field) {
  // Without a spot this does nothing, so both clear functions may be called at any time.
  if (Location *spot = Spot()) (spot->*field).clear();
}
}  // namespace

int Lua_ChrAddChat(lua_State *L) {
  if (Character *character = ScriptChr(); character && ScriptAddsEntry()) character->chat.add(ScriptArgText(L, 1));
  return 0;
}

int Lua_ChrAddChatRandom(lua_State *L) {
  // The line goes into the random pool, apart from the lines that chat.add takes.
  if (Character *character = ScriptChr(); character && ScriptAddsEntry())
    character->chat.randomPool.New() = ScriptArgText(L, 1);
  return 0;
}

int Lua_ChrChatClear(lua_State *) {
  if (Character *character = ScriptChr()) character->chat.clear();
  return 0;
}

int Lua_ChrAddCommand(lua_State *L) {
  AddEntry(L, 85);
  return 0;
}

int Lua_ChrAddTalk(lua_State *L) {
  AddEntry(L, 86);
  return 0;
}

int Lua_ChrRemoveCmd(lua_State *L) {
  Character *character = ScriptChr();
  if (!character || ScriptArgCount(L) < 1) return 0;
  const String key = ScriptArgText(L, 1);
  Memc<CentextMenuElem> &commands = character->commands;
  ScriptVisits(commands.count());
  // Going from last to first keeps the unvisited indices valid after a removal, and there is no
  // early exit, so duplicates go too. With keys a, b, b and a request for b, indices 2 and 1 are
  // removed and a stays.
  for (Int i = commands.count() - 1; i >= 0; --i)
    if (Equal(commands[i].key, key)) commands.remove(i, true);
  return 0;
}

int Lua_ChrAddRequirement(lua_State *L) {
  // Only a Guest has tenantEntries, so any other kind of character is left alone.
  Guest *guest = asGuest(ScriptChr());
  if (!guest || ScriptArgCount(L) < 3 || !ScriptAddsEntry()) return 0;
  Requirement &r = guest->tenantEntries.New();
  r.kind = ScriptArgInt(L, 1);
  r.name = ScriptArgText(L, 2);
  r.value = ScriptArgFloat(L, 3);
  // Arguments 4 and 5 are optional: three are enough to pass the check above. An unknown icon key
  // leaves r.icon as New made it.
  if (const ImageGet *entry = scenario.icons.find(ScriptArgText(L, 4))) r.icon = entry->imageId;
  r.secondText = ScriptArgText(L, 5);
  return 0;
}

int Lua_ChrAddEvent(lua_State *L) {
  if (Character *character = ScriptChr(); character && ScriptAddsEntry()) eventManager.addToCharacter(ScriptArgText(L, 1), character);
  return 0;
}

int Lua_ChrRemoveEvents(lua_State *) {
  Character *character = ScriptChr();
  if (!character) return 0;
  Memx<ScriptedEventRef> &refs = character->events;
  ScriptVisits(refs.count());
  // Live events are marked finished before the list is cleared, since afterwards this character no
  // longer leads to them. The live test comes before the pointer is followed.
  for (Int i = refs.count() - 1; i >= 0; --i)
    if (EventManager::live(refs[i])) refs[i].event->finished = 1;
  refs.clear();
  // Reset together with the list, so the flag does not outlast the references.
  character->hasEvent = 0;
  return 0;
}

int Lua_SpotAddCmdTalk(lua_State *L) {
  Location *spot = Spot();
  const String conversation = ScriptArgText(L, 1);
  // An empty conversation key is refused here, before an entry is made that would lead nowhere.
  if (!spot || !conversation.is() || !ScriptAddsEntry()) return 0;
  Varible payload;
  payload.set(conversation);
  // Icon and label are fixed, so the script supplies only the conversation.
  spot->commands.New().set(86, CacheRef<Image>(AssetIds::Image::icon_talk), langTexts.get(String(u"basic.talk"_tk), false), payload);
  return 0;
}

int Lua_SpotAddCommand(lua_State *L) {
  Location *spot = Spot();
  if (spot && ScriptArgCount(L) >= 3 && ScriptAddsEntry()) {
    Varible payload;
    payload.set(ScriptArgText(L, 3));
    // The label is argument 2 and the payload argument 3; the entry carries an empty image.
    spot->commands.New().set(85, CacheRef<Image>(), ScriptArgText(L, 2), payload);
  }
  return ScriptReturnLast(L);
}

int Lua_SpotAddEvent(lua_State *L) {
  if (Location *spot = Spot(); spot && ScriptAddsEntry()) eventManager.addToObject(ScriptArgText(L, 1), spot);
  return 0;
}

int Lua_SpotFurniture(lua_State *L) { return SpotText(L, &Location::furniture); }
int Lua_SpotRecipe(lua_State *L) { return SpotText(L, &Location::recipe); }

int Lua_SpotFurnitureClear(lua_State *) {
  ClearSpotText(&Location::furniture);
  return 0;
}

int Lua_SpotRecipeClear(lua_State *) {
  ClearSpotText(&Location::recipe);
  return 0;
}
