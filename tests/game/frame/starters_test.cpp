// The game starters: the sandbox's starting goods on the spiral around the delivery point, its
// difficulty, the loaded game's scenario rules, the lock-keeping catalogue rebuild, the map file
// and the innkeeper's look.
#include "game/frame/starters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/state.h"
#include "engine/io/file.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "game/editor/editor_map.h"
#include "game/base/game_clock.h"
#include "game/base/modes.h"
#include "game/base/states.h"
#include "game/base/save_list.h"
#include "game/base/settings.h"
#include "game/gui/interaction_ring.h"
#include "game/ai/task_manager.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/floor_tile.h"
#include "game/script/script_runner.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/item.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/base/challenge_progress.h"
#include "save_support.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

using Ko::Test::Text;

// The starters work on the game's globals, so each test begins from difficulty 2 and the teardown
// empties what a start or a load filled.
class Starters : public SaveTest::SaveFolder {
 protected:
  void SetUp() override {
    SaveFolder::SetUp();
    sandboxDifficulty = 2;
  }
  void TearDown() override {
    Rooms.clear();
    FloorTiles.clear();
    // The flag tells that the base content is in the scenario. The scenario is emptied below, so
    // the flag has to go with it.
    baseContentMerged = false;
    sandboxDifficulty = 2;
    saveList.del();
    tavernState.resetState();
    scenario.del();
    SaveFolder::TearDown();
  }
  // A base scenario in the folder, written by the scenario's own writer as the archives hold
  // it: one script and one resident.
  void writeBaseScenario() {
    auto base = std::make_unique<Scenario>();
    // The script leaves a mark in a global number, by which the load test can tell that it ran and
    // was not just merged.
    base->addScript(String(u"00.functions"))->source = String8("baseRan = 1");
    base->residents.getOrCreate(String(u"Bard"))->name = u"Bard";
    File f;
    // The file is named by the text of its id. It is closed before the starter reads it.
    ASSERT_TRUE(f.write(AssetIds::Scenario::Base.toText()));
    ASSERT_TRUE(base->save(f));
    f.close();
  }
  Ko::Test::PlaceholderAssets assets_;
};

TEST_F(Starters, TheSandboxLaysItsGoodsOnTheSpiralAroundTheDeliveryPointAndPassesRooms) {
  // The first good lies at z -6.5 and the second at (2, -6), the middle of the spiral. From there
  // the points go 0.5 at a time: x up, z up, then x down twice.
  const Vec expected[] = {{2, 0, -6.5f}, {2, 0, -6}, {2.5f, 0, -6}, {2.5f, 0, -5.5f}, {2, 0, -5.5f}, {1.5f, 0, -5.5f}};
  // With a room over the delivery point's cell (x in [1, 3), z in (-7, -5]) the goods lie on the
  // first spiral points past it.
  const Vec pastRoom[] = {{3, 0, -6.5f}, {3, 0, -6}, {3, 0, -5.5f}, {3, 0, -5}, {1, 0, -7}, {1.5f, 0, -7}};
  const char *goods[] = {"firewood", "garlic", "bread", "plates", "mugs", "lager"};
  // The catalogue's goods, as the sandbox's scenario file lists them.
  for (const char *good : goods) {
    BaseResources &r = *scenario.resources.getOrCreate(String(good));
    r.key = String(good);
    r.setup(1, 10, CacheRef<Image>(), UID());
  }
  for (Bool room : {false, true}) {
    // Both passes start the sandbox afresh. The first checks the goods as the start laid them, the
    // second only borrows the world it made.
    initializerSandbox.run();
    if (room) {
      // The start clears the world, so the room comes after it and the goods are laid again.
      taskManager.clear();
      ObjectGroups::clear();
      GameObjects.clear();
      Room &r = *Rooms(4);
      // The link is made by hand in both directions: the room lists its cell, and the tile of the
      // cell names the room by its number.
      r.id = 4;
      r.cells.add(CellKey(2, 0, -6));
      FloorTiles(CellKey(2, 0, -6))->room = 4;
      placeStartingResources();
    }
    // The goods lie as resource objects in the order they were laid, ten of ordinary quality each.
    std::vector<GameObject *> laid;
    for (Int i = 0; i < GameObjects.count(); ++i)
      if (GameObjects[i].inGroup(u"resources")) laid.push_back(&GameObjects[i]);
    // The size must be right before the loop indexes six entries, so a wrong one ends the test.
    ASSERT_EQ(laid.size(), 6u) << room;
    for (Int i = 0; i < 6; ++i) {
      GameObject &pack = *laid[size_t(i)];
      EXPECT_EQ(Text(pack.key), goods[i]) << room;
      const Vec &want = room ? pastRoom[i] : expected[i];
      // The cast picks the const form of pos, since the pack itself is not const.
      EXPECT_NEAR(Dist(static_cast<const GameObject &>(pack).pos(), want), 0, 1e-5f) << room << " " << i;
      const Memx<Item> &items = pack.storagePart(STORAGE_OUTPUT).items;
      ASSERT_EQ(items.count(), 1) << i;
      EXPECT_EQ(items[0].value, 10) << i;
      ASSERT_EQ(items[0].contents.count(), 1) << i;
      EXPECT_EQ(items[0].contents[0].quality, 2) << i;
    }
  }
  EXPECT_EQ(Text(scenario.loadGameScript), "00.functions");
  EXPECT_EQ(tavernState.knownRecipes.known.count(), 6);
  // The gold of difficulty 2, which the fixture chose; the difficulty test has the other amounts.
  EXPECT_EQ(tavernState.gold, 50000);
  EXPECT_EQ(tavernState.tavernOpen, 0);
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_TRUE(baseContentMerged);
  EXPECT_EQ(currentScenarioId, AssetIds::Scenario::Sandbox);
  // The built-in challenges, none done, the unlocked ones (5 and every sub) listed for the check.
  EXPECT_EQ(scenario.challenges.count(), 74);
  EXPECT_EQ(challengeProgress.checkList.count(), 42);
}

TEST_F(Starters, EachSandboxDifficultySetsItsColumn) {
  // Some values, such as the brawl factor 1 and the threshold 10 of difficulty 3, equal the start
  // values set in the loop. They show that the difficulty leaves the field as it was.
  const struct {
    Int difficulty, gold, gossip;
    Flt brawl, threshold, sickness, wear;
  } table[] = {{1, 999999, 50, 1, 10, 1, 1}, {2, 50000, 25, 0.35f, 5, 0.35f, 2}, {3, 35000, 10, 1, 10, 1, 1},
               {4, 20000, 10, 2, 15, 2, 2}};
  for (const auto &row : table) {
    // What the columns leave unchanged stays as it was.
    TavernState &t = tavernState;
    // Set again for each row. Otherwise the 0.35 of difficulty 2 would still stand in the brawl
    // factor when difficulty 3 expects 1.
    t.gossipPolitical = t.gossipEconomic = t.gossipAdventure = 10;
    t.brawlFactor = t.sicknessFactor = t.fireFactor = 1;
    t.patronThreshold = 10;
    applySandboxDifficulty(row.difficulty);
    EXPECT_EQ(tavernState.gold, row.gold) << row.difficulty;
    EXPECT_EQ(tavernState.gossipEconomic, row.gossip) << row.difficulty;
    EXPECT_FLOAT_EQ(tavernState.brawlFactor, row.brawl) << row.difficulty;
    EXPECT_FLOAT_EQ(tavernState.patronThreshold, row.threshold) << row.difficulty;
    EXPECT_FLOAT_EQ(tavernState.sicknessFactor, row.sickness) << row.difficulty;
    // The furniture's wear and fire factor.
    EXPECT_FLOAT_EQ(tavernState.fireFactor, row.wear) << row.difficulty;
  }
}

TEST_F(Starters, ALoadedSandboxGetsItsScriptBaseContentAndDresserAKampaniaOnlyTheBase) {
  writeBaseScenario();
  // The three names stand for three rules: the sandbox gets the base content, its start script and
  // an unlocked dresser, the kampania gets the base content only, and another scenario gets none
  // of these.
  for (const char *name : {"SANDBOX", "kampania", "Tale"}) {
    scenario.del();
    scenario.furniture.New().key = u"dresser1";
    // Saved as locked, so a 0 after the load is the starter's work and not the file's.
    scenario.furniture[0].locked = 1;
    scenario.name = String(name);
    // Dropped for each name, so that a true afterwards comes from this load and not from the pass
    // before.
    baseContentMerged = false;
    ASSERT_TRUE(saveGame(String(u"loaded")));
    // Cleared after the save, so the name checked below can only have come from the file.
    scenario.name.clear();
    saveList.chosenSavePath = saveFilePath(String(u"loaded"));
    // The number outlives a load. Without the reset, the 1 left by the sandbox would be read again
    // for the kampania.
    scriptRunner.setGlobalNumber("baseRan", 0);
    initializerLoad.run();
    std::string n = name;
    Bool sandbox = n == "SANDBOX", base = n != "Tale";
    EXPECT_EQ(Text(scenario.name), n);
    EXPECT_EQ(Text(scenario.loadGameScript), sandbox ? "00.functions" : "") << n;
    EXPECT_EQ(scenario.scripts.find(String(u"00.functions")) != nullptr, base) << n;
    EXPECT_EQ(scenario.residents.find(String(u"Bard")) != nullptr, base) << n;
    EXPECT_EQ(baseContentMerged, base) << n;
    // The kampania keeps its lock although it gets the base content, so the unlocking is tied to
    // the sandbox and not to the merge.
    EXPECT_EQ(scenario.furniture[0].locked, sandbox ? 0 : 1) << n;
    // The start script is the base's, run once the scenario names it.
    EXPECT_EQ(scriptRunner.getGlobalInt("baseRan"), sandbox ? 1 : 0) << n;
    EXPECT_EQ(currentModeId(), 1) << n;
  }
}

TEST_F(Starters, ALoadThatFailsGoesBackToTheMenu) {
  // The pending state is a global of the program, so it is kept aside and put back; a menu left
  // pending would reach later tests.
  State *pending = PendingState;
  PendingState = nullptr;
  // A stopped clock, so the 1 found afterwards shows that the failed load set the speed again.
  gameClock.speed = 0;
  saveList.chosenSavePath = saveFilePath(String(u"missing"));
  initializerLoad.run();
  EXPECT_EQ(PendingState, &MenuState);
  EXPECT_EQ(gameClock.speed, 1);
  EXPECT_NE(currentModeId(), 1);
  EXPECT_NE(log().find("WARRINING: The save could not be opened"), std::string::npos);
  PendingState = pending;
}

TEST_F(Starters, ANewGameForgetsWhatThePlayerSelected) {
  // The guest is local to this test, so both references to it have to be dropped before it goes.
  Guest picked;
  picked.setId(UID().makeNew());
  interactionRing.isOpen = 1;
  interactionRing.target.set(&picked);
  modePlay.pickedCharacter.set(&picked);
  resetGameSession();
  EXPECT_FALSE(interactionRing.isOpen);
  EXPECT_EQ(interactionRing.target.get(), nullptr);
  EXPECT_EQ(modePlay.pickedCharacter.get(), nullptr);
}

TEST_F(Starters, TheNextActBindsEveryGuestAgainByItsResidentsKey) {
  Resident &ada = *scenario.residents.getOrCreate(String(u"ada"));
  ada.key = u"ada";
  ada.name = u"Ada Reed";
  // Same key but another object and another name, so the checks can tell a new binding from one
  // left as it was.
  Resident old;
  old.key = u"ada";
  old.name = u"Ada of the last act";
  Guest &kept = Guests.New(), &gone = Guests.New(), &none = Guests.New();
  kept.resident = &old;
  kept.residentKey = u"ada";
  gone.resident = &old;
  gone.residentKey = u"bert";
  // The key decides, not the old pointer: "ada" finds the new resident, "bert" finds nobody and
  // loses its old one, and a guest without a key stays without a resident.
  rebindGuestResidents();
  EXPECT_EQ(kept.resident, &ada);
  EXPECT_EQ(Text(kept.name()), "Ada Reed");
  EXPECT_EQ(gone.resident, nullptr);
  EXPECT_EQ(none.resident, nullptr);
  // The kept guest still points at a resident that the teardown deletes with the scenario, so the
  // guests go first.
  Guests.clear();
}

TEST_F(Starters, TheCatalogueRebuildKeepsEveryLockFlag) {
  buildFurnitureCatalogue(scenario);
  ASSERT_GT(scenario.furniture.count(), 2);
  ObjectBase *first = &scenario.furniture[0], *second = &scenario.furniture[1];
  // The keys are copied because the rebuild replaces the entries. The two pointers must not be
  // used after it, and the entries are looked up again by key.
  String a = first->key, b = second->key;
  Byte aLocked = first->locked;
  // Turned to the opposite of what the catalogue gives, so a rebuild that forgot the flag would
  // show. A lock of 7 comes back as 1: only locked or not is kept.
  first->locked = aLocked ? 0 : 7;
  second->locked = 0;
  rebuildKeepingLocks();
  EXPECT_EQ(scenario.findFurniture(a)->locked, aLocked ? 0 : 1);
  EXPECT_EQ(scenario.findFurniture(b)->locked, 0);
}

TEST_F(Starters, TheMapFileGivesBackTheWorldMap) {
  scenario.localMap.name = u"Marsh";
  File f;
  ASSERT_TRUE(f.write(String(u"TempMap.map")));
  ASSERT_TRUE(scenario.localMap.save(f));
  f.close();
  // Emptied after writing, so the name can come back only from the file.
  scenario.localMap.clear();
  ASSERT_TRUE(loadMapFile(String(u"TempMap.map")));
  EXPECT_EQ(Text(scenario.localMap.name), "Marsh");
  EXPECT_FALSE(loadMapFile(String(u"NoMap.map")));
}

TEST_F(Starters, TheInnkeepersLookFollowsTheSetting) {
  for (Bool alternative : {false, true})
    for (Bool loaded : {false, true}) {
      userSettings.vedadeSkin = alternative;
      // Emptied in each pass, so no icon or worker of the pass before can answer the searches
      // below.
      scenario.del();
      scenario.residents.getOrCreate(String(u"vedade"));
      applyInnkeeperLook(loaded);
      EXPECT_EQ(scenario.icons.find(String(u"chr.vedade"))->imageId,
                alternative ? AssetIds::Image::innkeeper_altChr : AssetIds::Image::chr_vedade);
      EXPECT_EQ(scenario.icons.find(String(u"portrait.vedade"))->imageId,
                alternative ? AssetIds::Image::innkeeper_altPortrait : AssetIds::Image::portrait_vedade);
      const UID worker = alternative ? AssetIds::Object::innkeeper_altWorker : AssetIds::Object::innkeeper_worker;
      // The model goes to different places: a loaded game already has its resident, who gets it
      // directly, while a new game gets an entry among the custom workers.
      if (loaded) {
        EXPECT_EQ(scenario.residents.find(String(u"vedade"))->customModel, worker);
        EXPECT_EQ(scenario.customWorkers.find(String(u"vedade")), nullptr);
      } else {
        EXPECT_EQ(scenario.customWorkers.find(String(u"vedade"))->model, worker);
      }
    }
  userSettings.vedadeSkin = true;
}
}  // namespace
