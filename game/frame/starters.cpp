/*
 * Puts the game into the state in which a campaign, sandbox, scenario, next act, loaded save or
 * editor session begins. Apart from the editor's, which works on the scenario as it stands, the
 * run() methods fill the global scenario and tavernState, merge the base content where it is
 * wanted and then build what depends on both, such as chats and quests. The order matters, because
 * later steps read tables that earlier ones fill. baseContentMerged records that the base scenario
 * was added, and both the next act and the shut-down decide by it.
 */
#include "game/frame/starters.h"

#include <memory>

#include "content/asset_ids.h"
#include "engine/core/log.h"
#include "engine/core/memc.h"
#include "engine/core/text.h"
#include "engine/io/file.h"
#include "engine/physics/physics.h"
#include "engine/sound/music.h"
#include "game/characters/guest.h"
#include "game/content/catalogues.h"
#include "game/content/chat_catalogue.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/frame/new_day.h"
#include "game/base/game_helpers.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/loading.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/save_game.h"
#include "game/base/save_list.h"
#include "game/base/settings.h"
#include "game/base/states.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/gui/interaction_ring.h"
#include "game/objects/game_object.h"
#include "game/objects/display_lookups.h"
#include "game/objects/object_hooks.h"
#include "game/objects/overlap.h"
#include "game/script/script_records.h"
#include "game/tavern/resources_pack.h"
#include "game/tavern/tavern_state.h"
#include "game/base/challenge.h"
#include "game/base/challenge_progress.h"
#include "game/characters/job_market.h"
#include "game/characters/portal.h"
#include "game/characters/threats.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_map.h"
#include "game/editor/editor_map_items.h"
#include "game/base/notification_messages.h"
#include "game/script/script_timer.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/upgrade_catalogue.h"
#include "game/base/quest_base.h"
#include "game/content/special_guests.h"

using namespace Ko;

Initializer_Campain initializerCampaign;
Initializer_Editor initializerEditor;
Initializer_Load initializerLoad;
Initializer_Sandbox initializerSandbox;
Initializer_Scenario initializerScenario;
Initializer_ScenarioNext initializerScenarioNext;

namespace {
void Run(void (*step)()) {
  if (step) step();
}

// Every starter but the editor's opens the game's one world.
struct WorldIds {
  // Runs during static initialisation. The starters are defined above it in the same file, so they
  // are already constructed when their worldId is set.
  WorldIds() {
    for (Initializer *s : {static_cast<Initializer *>(&initializerCampaign), static_cast<Initializer *>(&initializerLoad),
                           static_cast<Initializer *>(&initializerSandbox),
                           static_cast<Initializer *>(&initializerScenario),
                           static_cast<Initializer *>(&initializerScenarioNext)})
      s->worldId = AssetIds::World::Tavern;
  }
} worldIds;

void PlayMode() { setMode(ModeId::Play); }
void SetTexts() { Run(frameHooks.setTexts); }
void ApplyLanguageAgain() { applyLanguage(userSettings.languageId); }

void SetDeliveryPoint() {
  tavernState.stagePosition.x = 2.0f;
  tavernState.stagePosition.z = -6.0f;
}

void SetKnownRecipes(const Memc<String> &keys) {
  // The old list is dropped first, so the result is exactly the keys given, in their order.
  tavernState.knownRecipes.known.clear();
  for (const String &key : keys) tavernState.knownRecipes.known.New() = key;
}

void ClearChallengesShown() {
  for (Int i = 0; i < scenario.challenges.count(); ++i) scenario.challenges[i].shown = 0;
}

void RunStartScript() {
  // An empty name, or one that no script has, means no start script. The lookup goes through
  // scenario.scripts, so a base script can be found only after mergeBaseContent.
  if (!scenario.loadGameScript.is()) return;
  if (Script *script = scenario.scripts.find(scenario.loadGameScript)) script->run();
}

void BuildChats() { buildChatCatalogue(scenario.talks); }

void NewJobMarket() { resetDayServices(); }

// What the player had selected in the last game: the ring closed and its object and the picked
// character forgotten.
void ClearSelection() {
  interactionRing.close();
  interactionRing.target.clear();
  modePlay.pickedCharacter.clear();
}

void RegisterStandingTasks() {
  for (Int i = GameObjects.count() - 1; i >= 0; --i) GameObjects[i].registerTasks();
}

// A sandbox begins with every challenge undone and the unlocked ones listed for the first check.
void ListActiveChallenges() {
  Map<String, Challenge> &table = scenario.challenges;
  for (Int i = 0; i < table.count(); ++i) table[i].completed = 0;
  challengeProgress.rebuild();
}

void RefreshTaskList() {
  if (gameWindow(GameWindowId::GUI_Hud).created) guiHud.refreshTasks();
}

// A save that did not load leaves a half-read game, which is not played.
void ReturnToMenu() {
  gameGui.hideAll();
  gameClock.speed = 1;
  MenuState.set(1.0f);
}

}  // namespace

// Without a chosen starter, as after shutStarters, the sandbox one answers, so the reference is
// always bound to an object.
Initializer &currentStarter() { return chosenStarter ? *chosenStarter : initializerSandbox; }

void resetGameSession() {
  gameClock.reset();
  runOnMainThread(showPlayPanels);
  Run(initSteps.buildRoomTypeCatalogue);
  gameCamera.jumpTo(Vec(0, 0, 0));
  resetInnkeeperSkills();
  addSceneEntrances();
  runOnMainThread(ClearSelection);
}

// Reads the base scenario into a record of its own, so that loading it does not replace the
// running one, and then assigns the entries across. Events, scripts and conversations replace an
// entry with the same name or key, while residents and whims yield to one already there. A
// resident key found in both thus keeps the running scenario's record, but a conversation key
// found in both ends up with the base's.
void mergeBaseContent() {
  Scenario *base = new Scenario;
  loadScenarioAsset(*base, AssetIds::Scenario::Base);
  baseContentMerged = true;
  Scenario &s = scenario;
  for (Int i = base->events.count() - 1; i >= 0; --i) {
    const EventDef &e = base->events[i];
    *s.events.getOrCreate(e.name) = e;
  }
  for (Int i = base->scripts.count() - 1; i >= 0; --i) *s.scripts.getOrCreate(base->scripts.key(i)) = base->scripts[i];
  for (Int i = base->conversations.count() - 1; i >= 0; --i)
    *s.conversations.getOrCreate(base->conversations.key(i)) = base->conversations[i];
  for (Int i = base->residents.count() - 1; i >= 0; --i)
    if (!s.residents.find(base->residents.key(i))) *s.residents.getOrCreate(base->residents.key(i)) = base->residents[i];
  for (Int i = base->whims.count() - 1; i >= 0; --i)
    if (!s.whims.find(base->whims.key(i))) *s.whims.getOrCreate(base->whims.key(i)) = base->whims[i];
  delete base;
}

void placeStartingResources() {
  const Vec delivery = tavernState.stagePosition;
  // Shared by all goods: each one goes on from the step after the last one taken, so no step of
  // the spiral is tried twice.
  Int index = 0;
  for (Int g = scenario.startingRes.count() - 1; g >= 0; --g) {
    Vec point;
    for (;;) {
      VecI2 p = spiralPoint(index++);
      // With the delivery point at x 2 and z -6, the spiral step (2, -1) gives x = 2 + 0.5 * 2 = 3
      // and z = -6 - 0.5 = -6.5.
      point = Vec(delivery.x + 0.5f * Flt(p.x), delivery.y, delivery.z + 0.5f * Flt(p.y));
      // The probe sits 0.25 above the point, so with a radius of 0.15 it reaches from 0.10 to 0.40
      // over it. While the physics does not exist the furniture test is left out and only the room
      // test counts.
      Bool furniture = Physics.created() && findObjectInSphere(point + Vec(0, 0.25f, 0), nullptr, String(), 0.15f);
      Bool room = roomIdUnder(point) >= 0;
      if (!furniture && !room) break;
    }
    dropResourcePack(scenario.startingRes[g], 10, 2, point);
  }
}

// Writes only what a level changes, so everything else keeps the value it had after resetProgress,
// which has to run before. Level 3, for instance, sets just gold and patronThreshold, and a number
// outside 1 to 4 alters nothing.
void applySandboxDifficulty(Int difficulty) {
  TavernState &t = tavernState;
  auto factors = [](Flt v) {
    TavernState &s = tavernState;
    s.reservedFactor1 = s.reservedFactor2 = s.sicknessFactor = s.reservedFactor3 = v;
  };
  auto gossip = [](Int v) { tavernState.gossipPolitical = tavernState.gossipEconomic = tavernState.gossipAdventure = v; };
  // The fire factor scales what wear and fire do to the furniture.
  auto wear = [](Flt v) { tavernState.fireFactor = v; };
  switch (difficulty) {
    case 1:
      t.gold = 999999;
      gossip(50);
      t.addFame(1.9f, true);
      break;
    case 2:
      t.gold = 50000;
      gossip(25);
      t.bonusFoodMargin = 10.0f;
      t.guestPatience = 3.5f;
      t.tileCost = 450;
      factors(0.35f);
      t.brawlFactor = 0.35f;
      wear(2.0f);
      t.patronThreshold = 5.0f;
      t.addFame(0.9f, true);
      break;
    case 3:
      t.gold = 35000;
      t.patronThreshold = 10.0f;
      break;
    case 4:
      t.gold = 20000;
      factors(2.0f);
      t.brawlFactor = 2.0f;
      wear(2.0f);
      t.patronThreshold = 15.0f;
      break;
    default: break;
  }
  // Only level 1 goes on from here, to make every recipe known, unlock the upgrades and offer the
  // stored taverns.
  if (difficulty != 1) return;
  for (Int i = 0; i < scenario.recipes.count(); ++i) {
    const String &key = scenario.recipes.key(i);
    Bool known = false;
    for (Int k = 0; k < t.knownRecipes.known.count() && !known; ++k) known = Equal(t.knownRecipes.known[k], key);
    if (!known) t.knownRecipes.known.New() = key;
  }
  // The same condition guards buildUpgradeCatalogue in the sandbox's run(), so the upgrades are
  // unlocked only where that catalogue was built first.
  if (ImageFileReader) unlockAllUpgrades();
  challengeProgress.reset();
  saveList.clearTavernsAndFiles();
  saveList.scanTaverns();
  if (saveList.taverns.count()) runOnMainThread(GUI_TavernList::showFromSandboxStart);
}

void applyInnkeeperLook(Bool loadedGame) {
  Bool alternative = userSettings.vedadeSkin;
  const UID chr = alternative ? AssetIds::Image::innkeeper_altChr : AssetIds::Image::chr_vedade;
  const UID portrait = alternative ? AssetIds::Image::innkeeper_altPortrait : AssetIds::Image::portrait_vedade;
  const UID worker = alternative ? AssetIds::Object::innkeeper_altWorker : AssetIds::Object::innkeeper_worker;
  for (const Char *key : {u"chr.vedade", u"portrait.vedade"}) {
    ImageGet *icon = scenario.icons.getOrCreate(String(key));
    icon->name = key;
    icon->imageId = key[0] == 'c' ? chr : portrait;
  }
  if (loadedGame) {
    // For a loaded game the resident's record is changed if there is one, and nothing is added. A
    // new game makes the worker entry when it is missing.
    if (Resident *r = scenario.residents.find(String(u"vedade"))) r->customModel = worker;
  } else {
    scenario.customWorkers.getOrCreate(String(u"vedade"))->model = worker;
  }
}

void Initializer_Campain::run() {
  resetGameSession();
  placeholderFurnitureEnabled = false;
  tavernState.resetProgress();
  NewJobMarket();
  loadScenarioAsset(AssetIds::Scenario::Campaign);
  // The running scenario is named either by this id or by currentScenarioFile: each starter that
  // sets one empties the other.
  currentScenarioId = AssetIds::Scenario::Campaign;
  currentScenarioFile.clear();
  baseContentMerged = false;
  mergeBaseContent();
  rebuildKeepingLocks();
  relinkFurnitureRooms();
  RegisterStandingTasks();
  tavernState.updateNeeds();
  statistics.clear();
  statistics.reset();
  BuildChats();
  Run(initSteps.createSocialGroups);
  SetUpSpecialResidents();
  // Has to come before placeStartingResources, which lays the goods out around this point.
  SetDeliveryPoint();
  placeStartingResources();
  SetKnownRecipes(scenario.startingRec);
  runOnMainThread(PlayMode);
  Run(initSteps.createProfessions);
  scenario.localMap.newDay();
  tavernState.gold = scenario.gold;
  // Built after the merge, so that the base scripts are in the list too.
  scriptList.rebuild(scenario.scripts);
  ClearChallengesShown();
  createCampaignQuests();
  applyInnkeeperLook(false);
  // Last in run(), so the script finds the tables filled and no later step here replaces what it
  // sets.
  RunStartScript();
}

void Initializer_Editor::run() {
  resetGameSession();
  // A scenario that was never built or read has no icon dictionary, and the image picker would
  // offer nothing: its fixed icons at least are there to choose.
  if (!scenario.icons.count() && ScenarioBuildIcons) ScenarioBuildIcons(scenario);
  runOnMainThread([] { gameGui.hideAll(); });
  runOnMainThread(createEditorFrame);
  runOnMainThread([] { setMode(ModeId::EditorScenario); });
  statistics.clear();
  statistics.reset();
  runOnMainThread(showEditorFrame);
  runOnMainThread([] { Music.play(nullptr); });
}

void Initializer_Load::run() {
  tavernState.resetState();
  resetGameSession();
  placeholderFurnitureEnabled = false;
  Run(initSteps.createSocialGroups);
  if (!loadSaveFile(saveList.chosenSavePath)) {
    // The half-read game is not played: back to the menu.
    runOnMainThread(ReturnToMenu);
    return;
  }
  runOnMainThread(PlayMode);
  // Tested after the load, when the scenario is that of the save. "Sandbox" has to match as a
  // whole, while the campaign test below takes a prefix, so "Kamp 2" passes. A scenario with
  // another name gets no merge here and runs with the content it was loaded with.
  if (Equal(scenario.name, u"Sandbox")) {
    scenario.loadGameScript = u"00.functions";
    baseContentMerged = false;
    mergeBaseContent();
    raiseJobMarketLevel();
    for (ObjectBase &o : scenario.furniture)
      if (Equal(o.key, u"dresser1")) o.locked = 0;
  }
  if (TextStartsWith(scenario.name, u"Kamp")) {
    baseContentMerged = false;
    mergeBaseContent();
  }
  Run(initSteps.createProfessions);
  tavernState.rebuildOpenPortalList();
  RunStartScript();
  createCampaignQuests();
  BuildChats();
  // A copy: showing it writes the key again.
  Challenge::show(String(tavernState.currentChallengeKey));
  runOnMainThread(RefreshTaskList);
  applyInnkeeperLook(true);
  runOnMainThread(SetTexts);
  runOnMainThread(refreshNotificationPanel);
  relinkFurnitureRooms();
}

void Initializer_Sandbox::run() {
  resetGameSession();
  tavernState.resetProgress();
  NewJobMarket();
  loadScenarioAsset(AssetIds::Scenario::Sandbox);
  currentScenarioId = AssetIds::Scenario::Sandbox;
  currentScenarioFile.clear();
  mergeBaseContent();
  RegisterStandingTasks();
  Challenge::buildTable();
  tavernState.updateNeeds();
  scenario.loadGameScript = u"00.functions";
  buildFurnitureCatalogue(scenario);
  BuildChats();
  Run(initSteps.createSocialGroups);
  Run(initSteps.createProfessions);
  SetUpSpecialResidents();
  // The sandbox uses its own fixed goods in place of the scenario's. They are laid out from the
  // end of the list, so firewood takes the first free point and lager the last.
  scenario.startingRes.clear();
  for (const Char *good : {u"lager", u"mugs", u"plates", u"bread", u"garlic", u"firewood"})
    scenario.startingRes.New() = good;
  placeStartingResources();
  Memc<String> recipes;
  for (const Char *recipe : {u"oatmeal", u"breadSoup", u"friedEggs", u"tableWine", u"garlicBread", u"lager"})
    recipes.New() = recipe;
  SetKnownRecipes(recipes);
  if (ImageFileReader) buildUpgradeCatalogue();
  runOnMainThread(PlayMode);
  SetDeliveryPoint();
  ListActiveChallenges();
  tavernState.setLandRect(0, -32, -32, 64, 64);
  tavernState.setLandRect(1, 11, 16, 10, 8);
  // Comes after SetKnownRecipes and buildUpgradeCatalogue: level 1 adds to the recipe list, which
  // SetKnownRecipes would empty again, and unlocks the upgrades.
  applySandboxDifficulty(sandboxDifficulty);
  tavernState.tavernOpen = 0;
  statistics.reset();
  scenario.localMap.randomizeLocations();
  scenario.localMap.newDay();
  // Seven rounds in advance, so the game begins with prices that have already moved.
  for (Int i = 0; i < 7; ++i) driftPrices();
  createCampaignQuests();
  scriptList.rebuild(scenario.scripts);
  ClearChallengesShown();
  Challenge::translateAll();
  RunStartScript();
}

void Initializer_Scenario::run() {
  resetGameSession();
  placeholderFurnitureEnabled = false;
  tavernState.resetProgress();
  NewJobMarket();
  loadScenarioFile(chosenScenarioPath);
  baseContentMerged = false;
  currentScenarioFile = chosenScenarioPath;
  currentScenarioId.zero();
  mergeBaseContent();
  RegisterStandingTasks();
  tavernState.updateNeeds();
  statistics.clear();
  statistics.reset();
  BuildChats();
  Run(initSteps.createSocialGroups);
  SetDeliveryPoint();
  placeStartingResources();
  Run(initSteps.createProfessions);
  SetKnownRecipes(scenario.startingRec);
  runOnMainThread(PlayMode);
  scenario.localMap.newDay();
  tavernState.gold = scenario.gold;
  scriptList.rebuild(scenario.scripts);
  ClearChallengesShown();
  createCampaignQuests();
  RunStartScript();
}

void Initializer_ScenarioNext::run() {
  GameClock clock = gameClock;
  // Remembered now because mergeBaseContent below sets the flag to true. True here means a full
  // start with the tavern's progress reset and new goods and recipes; false keeps the tavern state
  // and reads the map back from TempMap.map.
  Bool merged = baseContentMerged;
  if (merged) {
    resetGameSession();
    placeholderFurnitureEnabled = false;
    tavernState.resetProgress();
    NewJobMarket();
  }
  runOnMainThread(showPlayPanels);
  KeptLocks locks;
  locks.keep();
  // Residents and upgrades are held aside because the load below writes into the same global
  // scenario. The residents are later laid over the new act's: one with the same key is replaced,
  // one that only the new act has stays. The upgrades replace the new act's table as a whole.
  ContentMap<Resident> *residents = new ContentMap<Resident>;
  *residents = scenario.residents;
  ContentMap<Upgrade> *upgrades = new ContentMap<Upgrade>;
  *upgrades = scenario.upgrades;

  loadScenarioAsset(nextActScenarioId);
  currentScenarioId = nextActScenarioId;
  currentScenarioFile.clear();
  mergeBaseContent();
  if (!merged) loadMapFile(u"TempMap.map");

  for (Int i = 0; i < residents->count(); ++i) *scenario.residents.getOrCreate(residents->key(i)) = (*residents)[i];
  locks.giveBack();
  scenario.upgrades = *upgrades;
  delete residents;
  delete upgrades;
  // Done only now, when the resident table has the entries of both acts.
  rebindGuestResidents();
  tavernState.updateNeeds();
  if (merged) {
    RegisterStandingTasks();
    statistics.reset();
    BuildChats();
    Run(initSteps.createSocialGroups);
    SetDeliveryPoint();
    placeStartingResources();
    SetKnownRecipes(scenario.startingRec);
  }
  runOnMainThread(PlayMode);
  createCampaignQuests();
  scenario.localMap.newDay();
  scriptList.rebuild(scenario.scripts);
  ClearChallengesShown();
  RunStartScript();
  gameCamera.jumpTo(tavernState.origin);
  // When merged is false, this is the first time the chats are built from the new act's talks.
  BuildChats();
  runOnMainThread(ApplyLanguageAgain);
  // Undoes the clock reset in resetGameSession, so the time goes on from the previous act.
  gameClock = clock;
}

void shutBaseContent() {
  // Without merged base content nothing is cleared. The flag itself is not changed here;
  // shutStarters lowers it.
  if (!baseContentMerged) return;
  tavernState.resetState();
  scenario.reset();
  scriptTimers.clear();
}

void shutStarters() {
  currentScenarioFile.free();
  chosenScenarioPath.free();
  currentScenarioId.zero();
  nextActScenarioId.zero();
  chosenStarter = nullptr;
  baseContentMerged = false;
}

void installSaveAndLoad() {
  // The world map of a save is read over a copy: a record that does not read leaves the map.
  SaveRecordRow &map = gameStateRows.localMap;
  if (!map.filled()) {
    map.save = [](File &f) { return scenario.localMap.save(f) && f.ok; };
    map.load = loadMapFrom;
  }
}
