// The script functions over furniture, rooms, crops and upgrades, the world map's places, the
// markers and entrances, and the quests and challenges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "game/ai/virtual_target.h"
#include "game/characters/portal.h"
#include "game/content/scenario.h"
#include "game/base/game_state.h"
#include "game/base/notifications.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/script/script_records.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade.h"
#include "game/base/challenge.h"
#include "game/world/location.h"
#include "game/base/quest_adventurer.h"
#include "game/script/script_test_support.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;
using ScriptTest::Results;
using Strings = std::vector<std::string>;

// Writes an integer as Results reports a float result, so 7 becomes "f:7". Ids and counts known
// only while the test runs can then stand beside the literal expectations; a Lua integer would
// read "i:7" instead.
std::string Num(Int n) { return "f:" + std::to_string(n); }

// The script functions work on the game's global records, which outlive a test, so TearDown
// empties each list that these tests fill. A test that fills another global list has to empty it
// itself.
class ScriptFurnishing : public ::testing::Test {
 protected:
  void TearDown() override {
    scenario.furniture.clear();
    scenario.upgrades.clear();
    tavernState.unlockedCrops.clear();
    notificationLog.clear();
  }
  // Appends a furniture record that starts out locked. New() does not look the key up, so calling
  // this twice with one key leaves two records, and the bench test needs exactly that.
  static ObjectBase &Definition(const Char *key, const UID &object) {
    ObjectBase &def = scenario.furniture.New();
    def.key = key;
    def.objectId = object;
    def.locked = 1;
    return def;
  }
  // Members are built in order and destroyed in reverse, so the placeholder assets exist before
  // the tavern and outlast it.
  Ko::Test::PlaceholderAssets assets_;
  Ko::Test::FixtureTavern tavern_;
  ScriptTest::LogCapture log_;
};

TEST_F(ScriptFurnishing, RoomQueriesTakeTheirIdAndTruncatedPoint) {
  // The dirt of 37 below is a value that can be recognised: getRoomStats answers "f:37" even when
  // asked for 'size', so the expectation follows the room's dirt and not its extent.
  Room &hall = tavern_.room(0, 2, 2, 6, 6);  // x and z in [1, 7)
  hall.dirt = 37;
  tavern_.object(Vec(4, 0, 4), {u"tables"});
  const Int id = hall.id;
  struct Case {
    std::string call;
    Strings results;
  } cases[] = {
      {"hasRoomFurnitureType(99, 'x')", {"f:0"}},  // the number 0, not false
      {"hasRoomFurnitureType(" + std::to_string(id) + ", 'tables')", {"b:true"}},
      {"hasRoomFurnitureType(" + std::to_string(id) + ", 'Seats')", {"b:false"}},
      {"hasRoomFurnitureType(" + std::to_string(id) + ")", {"f:0"}},
      {"getRoomStats(" + std::to_string(id) + ", 'size')", {"f:37"}},
      {"getRoomStats(99, 'dirt')", {"f:-1"}},
      {"getRoomDirt(" + std::to_string(id) + ", 150)", {"f:100"}},
      {"getRoomDirt()", {"f:-1"}},
      {"getRoomID(0.9, 4.2)", {"f:-1"}},  // truncated to x 0, outside the hall
      {"getRoomID(1.7, 4.2)", {Num(id)}},
      {"getRoomID(1.7, 4.2, 1)", {"f:-1"}},  // the storey above
      {"getRoomID(1.7)", {"f:-1"}},
      {"RoomsNumber()", {Num(Rooms.count())}},
  };
  // A missing room is answered differently by each query: 0 for furniture and resources, -1 for
  // stats and the id. Scripts can tell these apart, so the values are compared exactly, type
  // letter included.
  for (const Case &c : cases) EXPECT_EQ(Results(c.call.c_str()), c.results) << c.call;
  // The hall's stores: what they hold of a resource, then that resource taken out.
  BaseResources &fish = *scenario.resources.getOrCreate(String(u"fish"));
  fish.key = u"fish";
  // The shelf at (2, 2) lies within the hall's [1, 7) square, which makes its stock count as the
  // hall's.
  GameObject &shelf = tavern_.object(Vec(2, 0, 2), {u"storages"});
  shelf.storagePart(STORAGE_STOCK).stackLimit = 50;
  // Of the two numbers passed here, the 6 is what getRoomResources reports below. The stack limit
  // is raised to 50 first, so that the stack has room for it.
  ASSERT_TRUE(shelf.storagePart(STORAGE_STOCK).items.New().setResource(String(u"fish"), 6, 2));
  const std::string hallId = std::to_string(id);
  EXPECT_EQ(Results(("getRoomResources(" + hallId + ", 'fish')").c_str()), Strings{"f:6"});
  EXPECT_EQ(Results("getRoomResources(99, 'fish')"), Strings{"f:0"});
  // Without an amount the call takes out everything the room holds of the resource, from 6 down to
  // 0.
  Results(("removeRoomResources(" + hallId + ", 'fish')").c_str());
  EXPECT_EQ(Results(("getRoomResources(" + hallId + ", 'fish')").c_str()), Strings{"f:0"});
  // TearDown leaves the resources alone, so the fish record is removed here and does not reach the
  // next test.
  scenario.resources.clear();

  // A clean tile takes its decoration's material, which the empty game lacks: the cells go.
  FloorTiles.clear();
  EXPECT_EQ(Results("CleanTavern()"), Strings{"f:-1"});
  // The dirt falls from 37 to 0 although the call itself answered -1.
  EXPECT_FLOAT_EQ(hall.dirt, 0);
}

// Covers three rules: a furniture function acts on every record of its key, a record whose object
// does not exist builds nothing, and the path rebuild is asked for only when something was built.
TEST_F(ScriptFurnishing, FurnitureOfOneKeyChangesTogetherAndAMissingObjectIsSkipped) {
  Definition(u"bench", AssetIds::Object::furniture_table).icon = CacheRef<Image>();
  Definition(u"bench", AssetIds::Object::furniture_table);
  Definition(u"ghost", UID(1, 2, 3, 4));  // no such Object: skipped, not fatal
  const Int before = GameObjects.count();
  pathRebuildPending = 0;
  // The key and three coordinates are the least the call accepts; with one coordinate missing it
  // returns without building.
  Results("FurnitureCreate('bench', 1, 0)");  // three arguments build nothing
  EXPECT_EQ(GameObjects.count(), before);
  Results("FurnitureCreate('ghost', 1, 0, 2, 9)");
  EXPECT_EQ(GameObjects.count(), before);
  Results("FurnitureCreate('ghost', 1, 0, 2)");
  EXPECT_EQ(GameObjects.count(), before);
  EXPECT_EQ(pathRebuildPending, 0) << "nothing built, and yet the ways are to be rebuilt";
  // Both benches stand, and the next frame takes them into the ways.
  Results("FurnitureCreate('bench', 1, 0, 2)");
  // One call builds one object for each record of the key, hence two benches.
  EXPECT_EQ(GameObjects.count(), before + 2);
  EXPECT_EQ(pathRebuildPending, 1);
  // Cleared by hand, since no frame runs in this test to use up the request.
  pathRebuildPending = 0;
  // A key without any record counts as locked, so a script cannot take a misspelt key for unlocked
  // furniture.
  EXPECT_EQ(Results("FurnitureLockCheck('nothing')"), Strings{"b:true"});
  // The false keeps the notification log empty, but the unlock still happens, as the lock check
  // after it shows.
  Results("FurnitureUnlock('bench', false)");
  EXPECT_EQ(notificationLog.entries.count(), 0);
  EXPECT_EQ(Results("FurnitureLockCheck('bench')"), Strings{"b:false"});
  Results("FurnitureLock('bench')");
  Results("FurnitureUnlock('bench')");
  // Without the second argument the unlock is announced. Both bench records change from locked to
  // unlocked, which gives two entries, and the quiet unlock before added none.
  ASSERT_EQ(notificationLog.entries.count(), 2);
  EXPECT_EQ(notificationLog.entries[0].kind, 14);
  // When no locked furniture has the type, the answer is an empty string and not a missing result.
  EXPECT_EQ(Results("getRandomObjectType('plot')"), Strings{"s:"});
  EXPECT_EQ(Results("getRandomObject('')"), Strings{"s:ghost"});  // the only locked one
}

TEST_F(ScriptFurnishing, CropsStayUniqueAndUpgradesRevealOnlyTheirNeighbours) {
  Results("UnlockCrops('beet')");
  Results("UnlockCrops('beet')");
  Results("UnlockCrops('hops')");
  EXPECT_EQ(tavernState.unlockedCrops.count(), 2);
  // An empty key gives no result at all, while an unknown or locked crop gives false.
  EXPECT_EQ(Results("CropsIs('')"), Strings{});
  Results("LockCrops('beet')");
  EXPECT_EQ(Results("CropsIs('beet')"), Strings{"b:false"});
  EXPECT_EQ(Results("CropsIs('hops')"), Strings{"b:true"});

  // Adds an upgrade at a grid cell. The cells matter below, because whether an upgrade stays
  // hidden depends on how near it lies to the others.
  auto add = [](const Char *key, Int x, Int y) -> Upgrade & {
    Upgrade &u = *scenario.upgrades.getOrCreate(String(key));
    u.key = key;
    u.cell = VecI2(x, y);
    return u;
  };
  Upgrade &a = add(u"a", 0, 0), &b = add(u"b", 1, 1), &far = add(u"far", 3, 0);
  // Buying does not depend on the cell, but revealing does. Cells (0, 0) and (1, 1) differ by one
  // on each axis and reveal each other, so a diagonal neighbour counts; (3, 0) is two columns from
  // the nearest and stays hidden.
  Results("UnlockAllUpgrades()");
  EXPECT_TRUE(a.bought && b.bought && far.bought);
  EXPECT_EQ(a.hidden, 0);
  EXPECT_EQ(b.hidden, 0);
  EXPECT_EQ(far.hidden, 1);  // two cells from the others
  EXPECT_EQ(Results("UpgradeBlock('a', 1)"), Strings{"b:true"});
  EXPECT_EQ(Results("UpgradeBlock('none', 1)"), Strings{});
}

// Unlike the furnishing fixture this one builds no tavern, as the map, markers and challenges need
// none; the entrance test makes its own.
class ScriptWorld : public ::testing::Test {
 protected:
  void TearDown() override {
    scenario.localMap.locations.clear();
    scenario.challenges.clear();
    tavernState.adventurerQuests.clear();
    scriptList.currentSpot.clear();
    virtualTargets.clear();
  }
  static Location &Place(const Char *key) {
    Location &p = scenario.localMap.locations.New();
    p.key = key;
    return p;
  }
  Ko::Test::PlaceholderAssets assets_;
  ScriptTest::LogCapture log_;
};

TEST_F(ScriptWorld, PlacesClampTheirInfluenceAndKeepTheirName) {
  Location &mill = Place(u"mill");
  mill.name_ = u"Old mill";
  // The rows run in order on one place, and some depend on earlier ones: getSpotKey answers "mill"
  // after the first SetLocation, and "" after the second, because an unknown key also clears the
  // current spot. Influence is held to 0 through 100, so 150 becomes 100 and -5 becomes 0, and a
  // text that is no number reads as 0.
  struct Case {
    const char *call;
    Strings results;
  } cases[] = {
      {"LocationInfluance('mill', 150)", {"f:100"}},
      {"LocationInfluance('mill', -5)", {"f:0"}},
      {"LocationInfluance('mill', 'x')", {"f:0"}},
      {"LocationInfluance('nowhere', 5)", {"f:-1"}},
      {"LocationName('mill', '')", {"s:Old mill"}},
      {"LocationName('nowhere', 'x')", {}},
      {"LocationTown('mill')", {"b:false"}},
      {"LocationTown('nowhere', true)", {"b:true"}},  // the last argument comes back
      {"SetLocation('mill')", {"b:true"}},
      {"getSpotKey()", {"s:mill"}},
      {"SetLocation('none')", {"b:false"}},
      {"getSpotKey()", {"s:"}},
      {"LocationMark('mill')", {"f:-1"}},
  };
  for (const Case &c : cases) EXPECT_EQ(Results(c.call), c.results) << c.call;
  // LocationMark answers -1 even when it succeeds, so the flag has to be checked on the record
  // itself.
  EXPECT_EQ(mill.marked, 1);
  // With the key alone LocationTown just reads. The row that passes true names an unknown place
  // and leaves the mill untouched.
  EXPECT_EQ(mill.town, 0);
}

TEST_F(ScriptWorld, MarkersReadWithoutAPointAndEntrancesReopenByDefault) {
  Results("CreateMarker('well')");
  // Three coordinates move the marker and come back as its position. The next call has just two,
  // so it moves nothing and answers with the same 1, 2, 3.
  EXPECT_EQ(Results("MarkerPos('well', 1, 2, 3)"), (Strings{"f:1", "f:2", "f:3"}));
  EXPECT_EQ(Results("MarkerPos('well', 9, 9)"), (Strings{"f:1", "f:2", "f:3"}));
  // A missing marker still gives three numbers, so a script that assigns x, y and z gets no nil,
  // but it cannot tell this from a marker at the origin.
  EXPECT_EQ(Results("MarkerPos('gone')"), (Strings{"f:0", "f:0", "f:0"}));
  Results("RemoveMarker('well')");
  EXPECT_EQ(virtualTargets.find(String(u"well")), nullptr);

  Ko::Test::FixtureTavern tavern;
  Portal &front = tavern.portal(Vec(0, 0, 0), true);
  Portal &back = tavern.portal(Vec(8, 0, 0), true);
  // Only this entrance is marked to open by default. That is what separates it from the other one
  // when OpenPortals is called without arguments.
  front.defaultOpen = 1;
  Results("ClosePortals()");
  EXPECT_EQ(tavernState.openPortals.count(), 0);
  Results("OpenPortals()");
  EXPECT_EQ(front.open, 1);
  EXPECT_EQ(back.open, 0);
  ASSERT_EQ(tavernState.openPortals.count(), 1);
  // The list holds the address of the portal itself, so being open is recorded twice, in the
  // portal's flag and in this list, and both have to agree.
  EXPECT_EQ(tavernState.openPortals[0], &front);
}

TEST_F(ScriptWorld, ChallengesAnswerForMissingKeysAndQuestsInProgressStay) {
  Challenge &c = *scenario.challenges.getOrCreate(String(u"brew"));
  c.key = u"brew";
  c.locked = 0;
  c.completed = 1;
  // The order of the rows matters. The challenge starts out unlocked but completed, so it is not
  // active; once ChallangeFulfill takes the completion back, the same question answers true. A
  // missing key counts as locked and inactive, and renaming it gives no result.
  struct Case {
    const char *call;
    Strings results;
  } cases[] = {
      {"ChallangeIsLocked('none')", {"b:true"}}, {"ChallangeActive('none')", {"b:false"}},
      {"ChallangeCheck('brew')", {"b:true"}},    {"ChallangeActive('brew')", {"b:false"}},
      {"ChallangeFulfill('brew', false)", {}},   {"ChallangeActive('brew')", {"b:true"}},
      {"ChallangeRename('brew', 'Brew it')", {"s:Brew it"}}, {"ChallangeRename('none', 'x')", {}},
  };
  for (const Case &cs : cases) EXPECT_EQ(Results(cs.call), cs.results) << cs.call;

  Location &cave = Place(u"cave");
  QuestAdventurer &busy = tavernState.adventurerQuests.New();
  busy.location = u"cave";
  // This flag marks the quest as in progress, and it is what keeps the quest through
  // RemoveAllQuestsSafe.
  busy.assigned = 1;
  busy.id = UID(1, 1, 1, 1);
  QuestAdventurer &open = tavernState.adventurerQuests.New();
  open.location = u"cave";
  open.id = UID(2, 2, 2, 2);
  // The place refers to the quest that is about to be removed, so the removal has to clear this id
  // too.
  cave.questId = open.id;
  Results("RemoveAllQuestsSafe()");
  ASSERT_EQ(tavernState.adventurerQuests.count(), 1);
  EXPECT_EQ(tavernState.adventurerQuests[0].id, UID(1, 1, 1, 1));
  // The remaining quest names the same cave, yet it does not take over the place's id, which is
  // left invalid.
  EXPECT_FALSE(cave.questId.valid());
}
}  // namespace
