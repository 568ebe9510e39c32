// Script functions that read and set the current character's data and its resident's: names,
// origin, kind, position, room, level, drunkenness, injury, tenancy and adventurer attributes.
#include <lua.hpp>

#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/base/varible.h"
#include "game/script/functions/script_character.h"
#include "game/script/script_functions.h"

using namespace Ko;

namespace {
// A text of the current guest's resident, empty for anything else.
int ResidentText(lua_State *L, String Resident::*field) {
  // The member pointer picks the text, so the four functions that use this share one rule for a
  // missing guest or resident.
  Guest *guest = ScriptGuest();
  const Resident *r = guest ? guest->validResident() : nullptr;
  return ScriptReturnText(L, r ? r->*field : String());
}

// The array is in the order of the record, stat1 to stat5; each caller arranges its script
// arguments to fit.
void SetAttributes(Resident &r, const Flt (&a)[5]) {
  FavoriteFood &s = r.stats;
  s.stat1 = a[0];
  s.stat2 = a[1];
  s.stat3 = a[2];
  s.stat4 = a[3];
  s.stat5 = a[4];
}
}  // namespace

int Lua_ChrName(lua_State *L) {
  Character *character = ScriptChr();
  return ScriptReturnText(L, character ? character->name() : String());
}

int Lua_ChrIcon(lua_State *L) { return ScriptReturnText(L, String(u"portrait.default")); }

int Lua_ChrNation(lua_State *L) { return ResidentText(L, &Resident::nation); }
int Lua_ChrHomeLocation(lua_State *L) { return ResidentText(L, &Resident::homePlace); }
int Lua_ChrResidentKey(lua_State *L) { return ResidentText(L, &Resident::key); }
int Lua_ChrSocialGroup(lua_State *L) { return ResidentText(L, &Resident::socialGroup); }

int Lua_ChrSpecial(lua_State *L) {
  Guest *guest = ScriptGuest();
  // A single space means there is no guest, while a guest without a valid resident gives an empty
  // text, so a script can tell the two apart.
  if (!guest) return ScriptReturnText(L, String(u" "));
  const Resident *r = guest->validResident();
  return ScriptReturnText(L, r ? r->special : String());
}

int Lua_ChrPos(lua_State *L) {
  Character *character = ScriptChr();
  if (!character) return 0;
  // Read through the const base class, so the call cannot change the character.
  const Vec p = static_cast<const TulObject *>(character)->pos();
  return ScriptReturnPos(L, p.x, p.y, p.z);
}

int Lua_ChrData(lua_State *L) {
  Character *character = ScriptChr();
  if (!character) return 0;
  const String field = ScriptArgText(L, 1);
  const Vec p = static_cast<const TulObject *>(character)->pos();
  if (Equal(field, u"level")) {
    // For a character that is not a worker the chain ends here without an answer and falls through
    // to the last return, as an unknown field name does.
    if (const Worker *worker = asWorker(character)) return ScriptReturnNumber(L, worker->level);
  } else if (Equal(field, u"x")) {
    return ScriptReturnNumber(L, p.x);
  } else if (Equal(field, u"y")) {
    return ScriptReturnNumber(L, p.y);
  } else if (Equal(field, u"z")) {
    return ScriptReturnNumber(L, p.z);
  } else if (Equal(field, u"male")) {
    return ScriptReturnFlag(L, character->male != 0);
  }
  return ScriptReturnLast(L);
}

// The character's named value as Var gives a script variable; nil when it has none.
int Lua_ChrVar(lua_State *L) {
  Character *character = ScriptChr();
  const Varible *v = character ? character->variables.find(ScriptArgText(L, 1)) : nullptr;
  if (v) return ScriptReturnVariable(L, *v);
  // Room on the Lua stack is secured before the push; without it the call returns no value at all,
  // not even nil.
  if (!ScriptRoom(L, 1)) return 0;
  lua_pushnil(L);
  return 1;
}

int Lua_getChrRoomId(lua_State *L) {
  Character *character = ScriptChr();
  // -1 when there is no current character.
  return ScriptReturnInt(L, character ? character->roomId() : -1);
}

int Lua_WorkerLevel(lua_State *L) {
  Worker *worker = ScriptWorker();
  return ScriptReturnInt(L, worker ? worker->level : -1);
}

int Lua_IsChrSitting(lua_State *L) {
  Character *character = ScriptChr();
  // The argument must be present, but its value is not read.
  if (!character || ScriptArgCount(L) < 1) return 0;
  // Any object in use counts as sitting; its kind is not tested.
  return ScriptReturnInt(L, character->usedObject.get() ? 1 : 0);
}

int Lua_ChrDrunkLevel(lua_State *L) {
  Character *character = ScriptChr();
  if (!character) return ScriptReturnNumber(L, 0);
  if (ScriptArgCount(L) >= 1) {
    character->setDrunkenness(ScriptArgFloat(L, 1));
    // The walk is chosen after the new level is stored, so that it can follow that level.
    character->chooseWalkAnimation();
  }
  // Returns the level the character now holds, which need not be the number passed in.
  return ScriptReturnNumber(L, character->drunkLevel);
}

int Lua_ChrHurtLevel(lua_State *L) {
  Character *character = ScriptChr();
  if (!character) return ScriptReturnNumber(L, 0);
  if (ScriptArgCount(L) >= 1) {
    // Stored directly, without a setter such as drunkenness has, so the value is not limited here.
    character->hurtLevel = ScriptArgFloat(L, 1);
    character->chooseWalkAnimation();
  }
  return ScriptReturnNumber(L, character->hurtLevel);
}

int Lua_ChrTenant(lua_State *L) {
  Guest *guest = ScriptGuest();
  Resident *r = guest ? guest->validResident() : nullptr;
  // With no valid resident the argument is echoed, or the flag's default when there is none, and
  // nothing is stored.
  if (!r) return ScriptReturnFlag(L, ScriptArgFlag(L, 1));
  // The flag belongs to the resident, not to the guest that stands for it in play.
  if (ScriptArgCount(L) >= 1) r->tenant = ScriptArgFlag(L, 1) ? 1 : 0;
  return ScriptReturnFlag(L, r->tenant != 0);
}

int Lua_WorkerEternal(lua_State *L) {
  Worker *worker = ScriptWorker();
  if (!worker) return ScriptReturnFlag(L, ScriptArgFlag(L, 1));
  // Changed only when an argument is given; a bare call reads the flag.
  if (ScriptArgCount(L) >= 1) worker->eternal = ScriptArgFlag(L, 1) ? 1 : 0;
  return ScriptReturnFlag(L, worker->eternal != 0);
}

int Lua_ChrSetAttributes(lua_State *L) {
  Guest *guest = ScriptGuest();
  Resident *r = guest ? guest->validResident() : nullptr;
  if (!r || ScriptArgCount(L) < 5) return 0;
  // The script's order is not the record's: the fourth comes first and the first last.
  const Flt a[5] = {Flt(ScriptArgInt(L, 4)), Flt(ScriptArgInt(L, 2)), Flt(ScriptArgInt(L, 3)), Flt(ScriptArgInt(L, 5)),
                    Flt(ScriptArgInt(L, 1))};
  // A call with (10, 20, 30, 40, 50) arrives here as {40, 20, 30, 50, 10}: stat1 is 40, stat4 is
  // 50 and stat5 is 10.
  SetAttributes(*r, a);
  return 0;
}

int Lua_SetAdventurerAttr(lua_State *L) {
  if (ScriptArgCount(L) < 6) return 0;
  // Looked up by key among the scenario's residents, so no current character is needed.
  Resident *r = scenario.residents.find(ScriptArgText(L, 1));
  if (!r) return 0;
  // After the key the arguments follow the record's order, unlike in ChrSetAttributes: 10, 20, 30,
  // 40, 50 fill stat1 to stat5 just so.
  const Flt a[5] = {Flt(ScriptArgInt(L, 2)), Flt(ScriptArgInt(L, 3)), Flt(ScriptArgInt(L, 4)), Flt(ScriptArgInt(L, 5)),
                    Flt(ScriptArgInt(L, 6))};
  SetAttributes(*r, a);
  return 0;
}
