#pragma once
// Helpers of the quest and transport tests: a world map of home and a cave joined by a road, the
// catalogues built, a guest with stats, hooks that record what quests and transports ask of
// the characters, and a tick of the world's and the tavern's passes.
#include <lua.hpp>

#include <string>
#include <vector>

#include "../world_test_support.h"
#include "engine/math/random.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/base/game_clock.h"
#include "game/base/notifications.h"
#include "game/script/script_records.h"
#include "game/objects/floor_tile.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/transport.h"
#include "game/base/quest_adventurer.h"
#include "game/world/quests/quest_hooks.h"
#include "game/base/quest_manager.h"

namespace QuestTest {
using namespace WorldTest;

inline void SetText(const Ko::Char *key, const Ko::Char *text) { langTexts.map.getOrCreate(Ko::String(key))->text = text; }

inline double Global(const char *name) {
  lua_getglobal(ScriptTest::L(), name);
  double v = lua_tonumber(ScriptTest::L(), -1);
  lua_pop(ScriptTest::L(), 1);
  return v;
}

class Quests : public World {
 protected:
  Quests() {
    Clear();
    QuestThreat::buildTable();
    QuestReward::buildTable();
    createQuestPlaces();
    // The hero's resident holds his adventurer stats and the quest he is on.
    heroResident.key = u"hero";
    heroResident.name = u"Bram";
    for (Ko::Flt *s : stats()) *s = 9;
    hero.setId(Ko::UID().makeNew());
    hero.bindResident(&heroResident);
    gameClock.totalHours = 100;
    gameClock.frameHours = 0;
    tavernState.questsRatio = 1;
    Ko::Byte seed[16] = {9, 2, 7};
    Ko::Random.seed(seed);
  }
  ~Quests() override {
    Clear();
    Guests.clear();
    questHooks = QuestHooks();
    Rooms.clear();
    FloorTiles.clear();
    tavernState.openPortals.clear();
    Portals.clear();
    scenario.residents.clear();
  }
  static void Clear() {
    transports.clear();
    tavernState.adventurerQuests.clear();
    scenario.localMap.clear();
    scenario.localMap.homeKey.clear();
    scenario.localMap.routes.clear();
    scenario.quests.clear();
    scenario.scripts.clear();
    questThreatCatalogue.clear();
    questRewardCatalogue.clear();
    questPlaceCatalogue.clear();
    notificationLog.clear();
  }

  // Home at the origin and "cave1" the distance east, joined by a road.
  void joinHomeAndCave(Ko::Flt distance) {
    LocalMap &map = scenario.localMap;
    AddPlace(map, u"home", Ko::Vec2(0, 0));
    AddPlace(map, u"cave1", Ko::Vec2(distance, 0));
    AddRoad(map, u"r", {Ko::Vec2(0.01f, 0), Ko::Vec2(distance / 2, 0.05f), Ko::Vec2(distance - 0.01f, 0)});
    map.homeKey = u"home";
    map.relink();
  }
  Location &place(const Ko::Char *key) { return *scenario.localMap.findLocation(key); }

  // A scenario script that counts its runs in the Lua global of the name.
  void countingScript(const Ko::Char *key, const char *global) {
    Script &s = *scenario.scripts.getOrCreate(Ko::String(key));
    s.key = key;
    s.source = (std::string(global) + " = (" + global + " or 0) + 1").c_str();
    ScriptTest::SetNil(global);
  }

  // The quests' ticks, then the world's pass over the transports, as a frame runs them.
  void tick(Ko::Flt hours) {
    gameClock.frameHours = hours;
    gameClock.totalHours += hours;
    Ko::Memx<QuestAdventurer> &quests = tavernState.adventurerQuests;
    for (Ko::Int i = quests.count() - 1; i >= 0; --i)
      if (!quests[i].update()) quests.removeElement(&quests[i], true);
    updateTransports();
  }

  // A guest of the guest list, as the quests and transports find their adventurer by its id.
  Resident &heroResident = *scenario.residents.getOrCreate(Ko::String(u"hero"));
  Guest &hero = Guests.New();
  // The resident's five stats, strength to endurance, as the quests read them.
  std::vector<Ko::Flt *> stats() {
    FavoriteFood &s = heroResident.stats;
    return {&s.stat1, &s.stat2, &s.stat3, &s.stat4, &s.stat5};
  }
};
}  // namespace QuestTest
