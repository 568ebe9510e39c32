// Script functions over adventurer quests and the sandbox challenges.
#include <lua.hpp>

#include "game/content/scenario.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/tavern/tavern_state.h"
#include "game/base/challenge.h"
#include "game/world/location.h"
#include "game/base/quest_adventurer.h"
#include "game/base/quest_base.h"
#include "game/base/quest_manager.h"

using namespace Ko;

namespace {
// A missing argument and an unknown key both give null, and each caller decides what that means.
Challenge *ChallengeArg(lua_State *L) {
  return ScriptArgCount(L) >= 1 ? scenario.challenges.find(ScriptArgText(L, 1)) : nullptr;
}

Location *PlaceOfKey(const String &key) {
  Memx<Location> &places = scenario.localMap.locations;
  ScriptVisits(places.count());
  // Walks from the end, so of several places with an equal key the last one is returned.
  for (Int i = places.count() - 1; i >= 0; --i)
    if (Equal(places[i].key, key, true)) return &places[i];
  return nullptr;
}
}  // namespace

// Quests

int Lua_GenerateQuest(lua_State *L) {
  UID id;
  // When creation is refused the script still gets a text, the hex form of the untouched id.
  if (!ScriptMayCreateObject("GenerateQuest", tavernState.adventurerQuests.count())) return ScriptReturnText(L, id.toHex());
  // The three-argument form passes the number in second place first, then the first and third
  // texts. With fewer than three arguments they are all ignored and the quest manager chooses.
  if (ScriptArgCount(L) >= 3) {
    QuestAdventurer &quest = tavernState.adventurerQuests.New();
    QuestAdventurer::generate(quest, ScriptArgInt(L, 2), ScriptArgText(L, 1), ScriptArgText(L, 3));
    id = quest.id;
  } else {
    id = questManager.generate();
  }
  return ScriptReturnText(L, id.toHex());
}

int Lua_RecallQuest(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  QuestBase *base = scenario.quests.find(ScriptArgText(L, 1));
  if (base) {
    String place = ScriptArgText(L, 2);
    // Writes into the scenario's own quest record before the copy is made, so a later recall
    // without a place uses this place too.
    if (place.is()) base->location = place;
    if (ScriptMayCreateObject("RecallQuest", tavernState.adventurerQuests.count()))
      QuestAdventurer::fromBase(tavernState.adventurerQuests.New(), *base);
  }
  return ScriptReturnLast(L);
}

int Lua_RemoveQuest(lua_State *L) {
  String key = ScriptArgText(L, 1);
  Memx<QuestAdventurer> &quests = tavernState.adventurerQuests;
  ScriptVisits(quests.count());
  // Goes backwards because a removal moves later entries down; all quests made from the key are
  // removed, not just one.
  for (Int i = quests.count() - 1; i >= 0; --i)
    if (Equal(quests[i].baseKey, key, true)) quests.remove(i, true);
  return 0;
}

int Lua_RemoveAllQuestsSafe(lua_State *) {
  Memx<QuestAdventurer> &quests = tavernState.adventurerQuests;
  ScriptVisits(quests.count());
  for (Int i = quests.count() - 1; i >= 0; --i) {
    if (quests[i].assigned) continue;  // an adventurer is on it
    // The place must let go of the quest before the removal, since the quest's location is what
    // leads to it.
    if (Location *place = PlaceOfKey(quests[i].location)) place->questId.zero();
    quests.remove(i, true);
  }
  return 0;
}

// Challenges

int Lua_ChallangeActive(lua_State *L) {
  Challenge *c = ChallengeArg(L);
  // An unknown challenge counts as not active.
  return ScriptReturnFlag(L, c && !c->locked && !c->completed);
}

int Lua_ChallangeCheck(lua_State *L) {
  Challenge *c = ChallengeArg(L);
  return ScriptReturnFlag(L, c && c->completed);
}

int Lua_ChallangeIsLocked(lua_State *L) {
  Challenge *c = ChallengeArg(L);
  // An unknown challenge counts as locked, while ChallangeCheck reports it as not completed.
  return ScriptReturnFlag(L, !c || c->locked);
}

int Lua_ChallangeRename(lua_State *L) {
  if (ScriptArgCount(L) < 2) return 0;
  Challenge *c = ChallengeArg(L);
  if (!c) return 0;
  c->title = ScriptArgText(L, 2);
  return ScriptReturnLast(L);
}

int Lua_ChallShow(lua_State *L) {
  if (ChallengeArg(L)) Challenge::show(ScriptArgText(L, 1));
  return 0;
}

int Lua_ChallangeFulfill(lua_State *L) {
  Challenge *c = ChallengeArg(L);
  if (!c) return 0;
  // A missing second argument means true, so ChallangeFulfill(key) completes and
  // ChallangeFulfill(key, false) takes the completion back.
  if (ScriptArgFlag(L, 2, true)) Challenge::complete(*c);
  else Challenge::clearCompleted(*c);
  return 0;
}

int Lua_AllChallFull(lua_State *) {
  ContentMap<Challenge> &all = scenario.challenges;
  ScriptVisits(all.count());
  // Completed challenges are passed over so that completing doesn't run on them a second time;
  // locked ones stay as they are.
  for (Int i = 0; i < all.count(); ++i)
    if (!all[i].locked && !all[i].completed) Challenge::complete(all[i]);
  return 0;
}

int Lua_ChallangeUnlock(lua_State *L) {
  Challenge *c = ChallengeArg(L);
  if (!c) return 0;
  // Locking and unlocking go by key, so the lookup above serves just to turn away unknown keys.
  if (ScriptArgFlag(L, 2, true)) Challenge::unlock(ScriptArgText(L, 1));
  else Challenge::lock(ScriptArgText(L, 1));
  return 0;
}
