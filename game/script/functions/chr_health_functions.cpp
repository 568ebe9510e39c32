// Script functions over the current character's needs, moods, traits and hand, and the
// sicknesses and positive statuses of the workers and guests.
#include <lua.hpp>

#include "engine/math/random.h"
#include "game/ai/need.h"
#include "game/characters/character.h"
#include "game/characters/inventory.h"
#include "game/characters/status_catalogue.h"
#include "game/base/modes.h"
#include "game/script/functions/script_character.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// Every worker of the list, last to first.
template <typename F> void EachWorker(F f) {
  // The whole list is counted once, before the first call of f.
  ScriptVisits(Workers.count());
  // The index is compared with the live count again because f may shorten the list: if the call
  // for index 4 leaves three workers, index 3 is skipped and index 2 comes next.
  for (Int i = Workers.count() - 1; i >= 0; --i)
    if (i < Workers.count()) f(Workers[i]);
}

void EndSicknesses(Character &character) {
  // Goes backwards, so a cure that takes entry i out shifts only entries already dealt with.
  for (Int i = character.sicknesses.count() - 1; i >= 0; --i) character.cureSickness(i);
}

// The sickness of the key, made empty under the key when the catalogue lacks it; every worker
// that has none of its name gets it.
void InfectWorkers(const String &key) {
  Sickness &sickness = sicknessOf(key);
  sickness.key = key;
  EachWorker([&](Worker &w) { w.addStatus(sickness); });
}
}  // namespace

int Lua_ChrAddNeed(lua_State *L) {
  Character *character = ScriptChr();
  const String key = ScriptArgText(L, 1);
  // A key the need catalogue lacks adds nothing; the entry is asked for last, once the rest is
  // known to be valid.
  if (!character || !needCatalogue.find(key) || !ScriptAddsEntry()) return 0;
  character->needs.New() = Need(key, asGuest(character));
  return 0;
}

int Lua_ChrClearNeeds(lua_State *) {
  if (Character *character = ScriptChr()) character->needs.clear();
  return 0;
}

int Lua_ChrAddMood(lua_State *L) {
  Character *character = ScriptChr();
  if (!character || ScriptArgCount(L) < 3 || !ScriptAddsEntry()) return 0;
  // Takes a text, a whole number and a fraction from the script; the image reference is left
  // empty.
  character->moods.New().set(ScriptArgText(L, 1), ScriptArgInt(L, 2), ScriptArgFloat(L, 3), CacheRef<Image>());
  return 0;
}

int Lua_ChrClearMood(lua_State *) {
  if (Character *character = ScriptChr()) character->moods.clear();
  return 0;
}

int Lua_ChrAddTrait(lua_State *L) {
  Worker *worker = ScriptWorker();
  // Without a current worker the answer is false and addTrait is not called.
  return ScriptReturnFlag(L, worker && worker->addTrait(ScriptArgText(L, 1)));
}

int Lua_ChrRemoveTrait(lua_State *L) {
  Worker *worker = ScriptWorker();
  return ScriptReturnFlag(L, worker && worker->removeTrait(ScriptArgText(L, 1)));
}

int Lua_ChrHaveTrait(lua_State *L) {
  Worker *worker = ScriptWorker();
  return ScriptReturnFlag(L, worker && worker->hasTrait(ScriptArgText(L, 1)));
}

int Lua_ChrAddItem(lua_State *L) {
  Character *character = ScriptChr();
  const PropEntry *item = character ? PropCatalogue.find(ScriptArgText(L, 1)) : nullptr;
  // An unknown key leaves the hand as it is.
  if (item) character->holdInHand(item->model, 1, -1);
  return 0;
}

int Lua_Heal(lua_State *) {
  if (Worker *worker = ScriptWorker()) EndSicknesses(*worker);
  return 0;
}

int Lua_goToPhysician(lua_State *) {
  Worker *worker = ScriptWorker();
  if (!worker) return 0;
  EndSicknesses(*worker);
  // A flat 150 gold, whatever the number of sicknesses; without a current worker the function has
  // returned before paying.
  tavernState.removeGold(150, CostKind::Other);
  return 0;
}

int Lua_AddMaxCure(lua_State *) {
  EachWorker([](Worker &w) {
    // Sets the cure value and leaves the sickness on the list, whereas Heal goes through
    // cureSickness.
    for (Int i = 0; i < w.sicknesses.count(); ++i) w.sicknesses[i].cure = 1.0f;
  });
  return 0;
}

int Lua_Infect(lua_State *L) {
  // A key leads to the catalogue's sickness; without one the workers get debugSickness.
  if (ScriptArgCount(L) >= 1) InfectWorkers(ScriptArgText(L, 1));
  else EachWorker([](Worker &w) { w.addStatus(debugSickness); });
  return 0;
}

int Lua_InfectWithHangover(lua_State *) {
  InfectWorkers(String(u"Hangover"));
  return 0;
}

int Lua_AddPositiveEffect(lua_State *L) {
  const Bool keyed = ScriptArgCount(L) >= 1;
  const String key = ScriptArgText(L, 1);
  // Shared by workers and guests, so both follow the same rule for a given or missing key.
  auto give = [&](Character &c) {
    if (keyed) {
      PositiveStatus &status = positiveStatusOf(key);
      status.key = key;
      c.addStatus(status);
    } else if (positiveStatusCatalogue.count()) {
      // Drawn anew for each character, so two of them can get different statuses. The count test
      // before it keeps an empty catalogue from being indexed.
      c.addStatus(positiveStatusCatalogue[Int(Random(UInt(positiveStatusCatalogue.count())))]);
    }
  };
  EachWorker(give);
  ScriptVisits(Guests.count());
  for (Int i = Guests.count() - 1; i >= 0; --i) give(Guests[i]);
  return 0;
}

int Lua_ChrUndress(lua_State *L) {
  // Uses the character picked in play mode, not the script's current one.
  Guest *guest = asGuest(modePlay.pickedCharacter.get());
  if (guest && Equal(guest->kind, u"lady")) {
    guest->bodyDrawMask = 8;
  } else if (guest) {
    guest->undressed = 1;
    // Underwear is chosen only while the guest has none, so a repeated call keeps the first
    // choice.
    if (!guest->underwearMesh.is()) guest->chooseUnderwear();
  }
  return ScriptReturnText(L, String());
}
