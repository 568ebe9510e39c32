#include "game/base/game_hooks.h"

#include "game/ai/brawl_fights.h"
#include "game/ai/fighting_module.h"
#include "game/base/intro_states.h"
#include "game/frame/editor_start_state.h"
#include "game/base/end_states.h"
#include "game/frame/menu_states.h"
#include "game/frame/world_modes.h"

#include <new>

#include "content/asset_ids.h"
#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/app/mouse.h"
#include "engine/app/services.h"
#include "engine/core/path.h"
#include "engine/core/text.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/gui/gui.h"
#include "engine/io/filesystem.h"
#include "engine/io/pak_set.h"
#include "engine/physics/physics.h"
#include "engine/world/object.h"
#include "engine/world/world.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/actions/symptom_actions.h"
#include "game/ai/actions/travel_actions.h"
#include "game/ai/task_manager.h"
#include "game/characters/portal.h"
#include "game/characters/animation_catalogue.h"
#include "game/characters/guest.h"
#include "game/objects/load_obj.h"
#include "game/characters/social_group.h"
#include "game/characters/stuck_characters.h"
#include "game/characters/worker_hooks.h"
#include "game/content/catalogues.h"
#include "game/content/name_database.h"
#include "game/content/scenario.h"
#include "game/content/calendar_defaults.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_windows.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/frame/new_day.h"
#include "game/base/game_helpers.h"
#include "game/base/game_lookups.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/loading.h"
#include "game/base/modes.h"
#include "game/objects/object_hooks.h"
#include "game/base/path_manager.h"
#include "game/base/save_game.h"
#include "game/base/save_list.h"
#include "game/base/settings.h"
#include "game/base/shortcuts.h"
#include "game/frame/starters.h"
#include "game/base/steam.h"
#include "game/base/story_hooks.h"
#include "game/base/world_overlays.h"
#include "game/base/notifications.h"
#include "game/gui/game_gui.h"
#include "game/base/notification_messages.h"
#include "game/world/map/map_screen.h"
#include "game/gui/gui_element_images.h"
#include "game/objects/building.h"
#include "game/objects/object_groups.h"
#include "game/objects/object_traits.h"
#include "game/objects/object_work.h"
#include "game/objects/stain.h"
#include "game/presentation/darts_minigame.h"
#include "game/presentation/persuasion_cards.h"
#include "game/presentation/persuasion_wheel.h"
#include "game/presentation/dice_game.h"
#include "game/presentation/cutscenes.h"
#include "game/base/sound_bank.h"
#include "game/base/challenge.h"
#include "game/world/quests/challenge_hooks.h"
#include "game/base/challenge_progress.h"
#include "game/base/quest_manager.h"
#include "game/base/challenge_progress.h"
#include "game/base/quest_manager.h"
#include "game/script/script_records.h"
#include "game/tavern/permits.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade_catalogue.h"
#include "game/world/map/map_path.h"
#include "game/world/map/market_research.h"
#include "game/script/script_runner.h"
#include "game/script/scripted_event.h"
#include "game/characters/status_catalogue.h"
#include "game/characters/threats.h"
#include "game/characters/animal.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/job_market.h"
#include "game/content/special_guests.h"
#include "game/gui/interaction_ring.h"

using namespace Ko;

Enum ObjTypes;
ScreenEffects screenEffects;
Memc<UID> loadingModels;
InitSteps initSteps;
FrameHooks frameHooks;
GameStateHooks gameStateHooks;

namespace {
void Run(void (*step)()) {
  if (step) step();
}
}  // namespace

void defineObjectTypes() {
  struct Type {
    const Char8 *name;
    UID id;
  };
  static const Type types[OBJ_TYPE_COUNT] = {
      {"ANIMAL", AssetIds::ObjType::ANIMAL},
      {"HELP_OBJECT", AssetIds::ObjType::HELP_OBJECT},
      {"MAP", AssetIds::ObjType::MAP},
      {"OBJECT", AssetIds::ObjType::OBJECT},
      {"OBJ_CHARACTER", AssetIds::ObjType::OBJ_CHARACTER},
      {"OBJ_ENEMY", AssetIds::ObjType::OBJ_ENEMY},
      {"OBJ_GRASS", AssetIds::ObjType::OBJ_GRASS},
      {"OBJ_LOAD", AssetIds::ObjType::OBJ_LOAD},
      {"OBJ_PARTICLES", AssetIds::ObjType::OBJ_PARTICLES},
      {"STATIC", AssetIds::ObjType::STATIC},
  };
  Enum::Elm elms[OBJ_TYPE_COUNT] = {};
  for (Int i = 0; i < OBJ_TYPE_COUNT; ++i) {
    CopyText(elms[i].name, types[i].name, Int(sizeof(elms[i].name)));
    elms[i].id = types[i].id;
  }
  ObjTypes.create(u"OBJ_TYPE", MemPtr<Enum::Elm>(elms, OBJ_TYPE_COUNT));
  // The world and the object assets look types up in it.
  ObjTypeEnum = &ObjTypes;
}

void setupProject(const String &, Bool addProjectPak) {
  MainApp.name(u"Quellmarsh Inn");
  ProjectID = AssetIds::Project::Game;
  // The GUI is created with the display, after this.
  GUI.defaultSkinId = AssetIds::GuiSkin::Default;
  GUI.clickSound = AssetIds::Sound::gui_click;
  defineObjectTypes();
  Paks.addExeResources();
  // Its entries win over the executable's of the same name.
  if (addProjectPak) Paks.addOrExit(u"Bin/Project.pak");
}

void fillLoadingModels() {
  static const UID models[] = {
      AssetIds::Object::LoadingModel1,  AssetIds::Object::LoadingModel2,  AssetIds::Object::LoadingModel3,
      AssetIds::Object::LoadingModel4,  AssetIds::Object::LoadingModel5,  AssetIds::Object::LoadingModel6,
      AssetIds::Object::LoadingModel7,  AssetIds::Object::LoadingModel8,  AssetIds::Object::LoadingModel9,
      AssetIds::Object::LoadingModel10, AssetIds::Object::LoadingModel11, AssetIds::Object::LoadingModel12,
      AssetIds::Object::LoadingModel13, AssetIds::Object::LoadingModel14, AssetIds::Object::LoadingModel15,
  };
  loadingModels.clear();
  for (const UID &id : models) loadingModels.add(id);
}

void defineMusic() {
  for (const UID &id : {AssetIds::Song::Game1, AssetIds::Song::Game2, AssetIds::Song::Game3, AssetIds::Song::Game4})
    screenEffects.gamePlaylist.add(id);
  screenEffects.menuPlaylist.add(AssetIds::Song::Menu);
}

void InitPre() {
  setupProject(String(), true);
  MainApp.flags |= MinimizeBox | MaximizeBox | ResizableFrame | AltEnterFullScreen | RunInBackground | LeakReport |
                   BreakOnFatalError | CallStackOnFatalError;
  DisplayServices.mode(1920, 1080, true);
  // A walker turns at a corner of its way in one frame and walks on in the next: at the fastest
  // speed on a slow machine each stuck check spans a frame or two that only turned, so the game
  // falls behind the clock there instead.
  Time.setMaxGameStep(0.4);
}

void setGameCursor() {
  Image *image = Images.acquireOrExit(AssetIds::Image::Cursor);
  Mouse.setCursor(image, VecI2(0, 0), true);
  // The mouse holds the image from now on; until images count for the mouse, the start-up's
  // reference stays so the image is never unloaded under it.
  if (CursorImageServices.addRef) Images.releaseRef(image);
}

void createGameFolders() {
  String exe_folder = MainApp.exePath.is() ? PathFolder(MainApp.exePath) : String();
  FCreateDirs(exe_folder.is() ? exe_folder + u"/Save/" : String(u"Save/"));
  FCreateDirs(u"Scenarios/");
  FCreateDirs(u"Taverns/");
}

void stainContact(const ActorInfo &a, const ActorInfo &b, const PhysContact *, Int) {
  // The kit reports a pair in either order: the step-in tells the character from the stain.
  Stain::onCharacterContact(a, b);
  Stain::onCharacterContact(b, a);
}

void initPhysics() {
  Physics.create(u"Bin", 1, false);
  static const Byte pairs[][2] = {{3, 2},  {3, 3},   {1, 10},  {10, 10}, {2, 10}, {1, 9},   {1, 7},  {1, 15},
                                  {15, 1}, {15, 15}, {15, 10}, {1, 1},   {13, 1}, {13, 15}, {13, 10}};
  for (const auto &p : pairs) Physics.ignore(p[0], p[1]);
  Physics.groundGroups |= 1u << GROUP_FURNITURE;
  Physics.reportContact(GROUP_STAIN, GROUP_CHARACTER, true);
  Physics.contactCallback(stainContact);
}

void wireLandedInitSteps() {
  InitSteps &s = initSteps;
  // The cursor needs its image read from the archive.
  if (!s.cursor && ImageFileReader) s.cursor = setGameCursor;
  if (!s.buildNameDatabase) s.buildNameDatabase = [] { buildNameDatabase(NameDatabase); };
  if (!s.fillDefaultCalendar) s.fillDefaultCalendar = [] { fillDefaultCalendar(); };
  if (!s.buildActionRegistry) s.buildActionRegistry = buildActionRegistry;
  if (!s.buildPermits) s.buildPermits = buildPermitCatalogue;
  if (!s.buildAnimations) s.buildAnimations = buildAnimationCatalogue;
  if (!s.buildRoadKinds) s.buildRoadKinds = MapPath::buildKinds;
  if (!s.defineCutscenes) s.defineCutscenes = Cutscene::defineAll;
  if (!s.defineVoiceLines) s.defineVoiceLines = [] { soundBank.defineVoiceLines(); };
  installBuildingHooks();
  installDoorHooks();
  installFurnitureRecords();
  installGuestRecords();
  installWorkerHooks();
  installWorkerList();
  installJobMarketHooks();
  installRoomHooks();
  installGoodsHooks();
  if (!s.buildRoomTypeCatalogue) s.buildRoomTypeCatalogue = buildRoomTypeCatalogue;
  if (!s.buildRoomServices) s.buildRoomServices = buildServiceCatalogue;
  if (!s.buildObjectTraits) s.buildObjectTraits = buildObjectTraitCatalogue;
  installAIHooks();
  installObjectWorkHooks();
  installSocialGroupHooks();
  installStatusCatalogues();
  installThreatHooks();
  installTavernRecordHooks();
  installQuestHooks();
  if (!s.createViewPresets) s.createViewPresets = createViewPresets;
  if (!s.showFirstSplash) s.showFirstSplash = showFirstSplash;
  if (!s.startIntro) s.startIntro = startIntro;
  installIntroMedia();
  installPersuasionCardsHooks();
  installPersuasionWheelHooks();
  // Free decorating lets every object be moved and sold.
  Fill(objectHooks.editingOverride, [] { return Bool(modeDecorate.freeDecorate); });
  installSeasonMusic();
  // The built-in catalogues acquire their images from the archive too.
  if (ImageFileReader) {
    if (!s.buildDishCatalogue) s.buildDishCatalogue = [] { buildDishCatalogue(scenario); };
    installCatalogueBuilders();
  }
  installSaveAndLoad();
  installScenarioData();
  wireNotificationsAndTutorialPointer();
  installScriptEventHooks();
  installSpecialGuestHooks();
  if (!s.preloadGuiAssets && ImageFileReader) s.preloadGuiAssets = preloadGuiAssets;
  FrameHooks &f = frameHooks;
  if (!s.initGuiElementAssets) s.initGuiElementAssets = initGuiElementAssets;
  // The windows load their files and their buttons' images from the archive onto the desktop.
  if (ImageFileReader && GUI.desktop) {
    if (!s.createAlert) s.createAlert = [] { gameGui.create(GameWindowId::GUI_Alert); };
    if (!s.createAllWindows) s.createAllWindows = [] { gameGui.createAll(); };
    Fill(f.setTexts, [] { gameGui.setTexts(); });
    if (!s.createSaveLoad) s.createSaveLoad = [] {
      gameGui.create(GameWindowId::GUI_SaveLoad);
      guiSaveLoad.hide();
    };
    MenuScreens &m = menuScreens;
    if (!m.showMainMenu) m.showMainMenu = GUI_MainMenu::openFromMenuState;
    if (!m.updateMainMenu) m.updateMainMenu = GUI_MainMenu::updateFromMenuState;
    if (!m.hideMenuWindows) m.hideMenuWindows = GUI_MainMenu::closeFromMenuState;
    if (!m.hideCampaignWindows)
      m.hideCampaignWindows = [] {
        gameGui.hide(GameWindowId::GUI_MainMenu);
        gameGui.hide(GameWindowId::GUI_MenuPanel);
      };
    if (!GUI_MainMenu::campaignIntro) GUI_MainMenu::campaignIntro = &CampaignVideoState;
    EndScreens &e = endScreens;
    if (!e.showEndWindow) e.showEndWindow = GUI_EndGameMenu::showFromEndGameState;
    // The credits state is already running: showing the window must not queue it again.
    if (!e.showCredits) e.showCredits = GUI_Credits::showFromCreditsState;
    if (!e.updateCredits) e.updateCredits = [] { guiCredits.scroll(); };
    if (!e.leaveMedia) e.leaveMedia = GUI_Media::returnFromFilm;
    if (!introMedia.resetSaveLoadPending) introMedia.resetSaveLoadPending = [] { saveList.loadRequested = 0; };
    StoryHooks &st = storyHooks;
    Fill(st.openPose, GUI_CharacterPose::openOn);
  }
  if (!menuScreens.editorStart) menuScreens.editorStart = &EditorStartState;
  installPlayScreenHooks();
  installDevWindowHooks();
  installStaffWindowHooks();
  installWarehouseHooks();
  installLocationMenuHooks();
  if (!s.buildLocationKinds && ImageFileReader) s.buildLocationKinds = Location::buildCatalogue;
  installObjectWindowHooks();
  installConversationHooks();
  installRoomWindowHooks();
  installGuestWindowHooks();
  installInnMenuHooks();
  installEditorFrame();
}

namespace {
Bool startUpWindowsPending = false;
}  // namespace

Bool Init() {
  wireLandedInitSteps();
  UserSettings &s = userSettings;
  GameOptions &o = gameOptions;
  const InitSteps &steps = initSteps;

  readSettings(SettingsFileName);
  if (!s.settingsLoaded) DisplayServices.mode(DisplayServices.resolution.x, DisplayServices.resolution.y, true);
  DisplayServices.changed = onDisplayChange;
  Run(steps.cursor);
  createGameFolders();

  o.viewFov.apply(0.7853982f);
  o.displayState.apply(1);
  o.rangedOption.apply(4);
  o.antiAlias.apply(1);
  o.edgeSoften.apply(2);
  Run(steps.defineCutscenes);
  Run(steps.defineVoiceLines);
  o.effectOption.apply(0);
  o.shadowSoftening.apply(0);
  o.grassRange.apply(50.0f);
  o.waterFlag.apply(false);

  if (!s.settingsLoaded) {
    o.shadowMode.apply(1);
    o.mixOption.apply(0.2f);
    o.rendererOption.apply(false);
    o.rendererFlag.apply(true);
    applyPreset(2);
    o.volumeGlobal.apply(0.3f);
    o.volumeMusic.apply(0.3f);
    s.verticalSync = false;
  }
  D.vsync = s.verticalSync;

  Run(steps.buildActionRegistry);
  Run(steps.buildTaskRegistry);
  defineMusic();
  initPhysics();
  // The element images before the alert: a button takes its images from the table as it loads,
  // and without them the box's close button came up as a bare plank.
  Run(steps.initGuiElementAssets);
  Run(steps.createAlert);

  Run(steps.buildNeedCatalogue);
  Run(steps.createProfessions);
  Run(steps.createWorkerTraits);
  Run(steps.createGuestTraits);
  Run(steps.buildRoomTypeCatalogue);
  Run(steps.buildRoomServices);
  Run(steps.createNegativeStatuses);
  Run(steps.createSicknesses);
  Run(steps.createPositiveStatuses);
  Run(steps.buildCrops);
  Run(steps.buildPermits);
  Run(steps.buildLocationKinds);
  Run(steps.buildNameDatabase);
  Run(steps.buildRoadKinds);
  Run(steps.buildProps);
  Run(steps.buildAnimations);
  Run(steps.buildQuestPlaces);
  Run(steps.buildCampaignQuests);
  Run(steps.buildQuestThreats);
  Run(steps.buildQuestRewards);
  Run(steps.fillDefaultCalendar);
  Run(steps.buildDishCatalogue);
  Run(steps.createSocialGroups);
  Run(steps.preloadGuiAssets);

  // The rest loads behind the first splash, which no input leaves before its first second.
  startUpWindowsPending = true;
  Run(steps.showFirstSplash);
  Run(steps.startIntro);
  steamInit();
  return true;
}

void createStartUpWindows() {
  if (!startUpWindowsPending) return;
  startUpWindowsPending = false;
  const InitSteps &steps = initSteps;
  Run(steps.createAllWindows);
  applyLanguage(userSettings.languageId);  // the language's texts, then every window's
  Run(frameHooks.setTexts);
  Run(steps.createViewPresets);
  Run(steps.loadGuiRecordImages);
  Run(steps.fillNeighbourOffsets);
  Run(steps.buildObjectTraits);
  Run(steps.createSaveLoad);
}

void Shut() {
  steamShutdown();
  // Tasks refer to the objects they are bound to: they go first, filled hooks or not.
  taskManager.clear();
  // The dishes waiting for their guests, with the list's memory.
  preparedDishes.entries.freeAll();
  // Game objects hold actors, which go with physics after this.
  clearObjectWork();
  // The stuck list refers to characters by id; it goes before them, with its memory.
  stuckCharacters.entries.freeAll();
  // Animals hold controllers too.
  Animals.freeAll();
  // Workers hold controllers and images, applicants their portraits; guests the same.
  Workers.freeAll();
  Guests.freeAll();
  freeJobMarket();
  shutObjectWork();
  // The notes of the run, with their memory.
  notificationLog.clear();
  notificationLog.entries.freeAll();
  notificationLog.queue.freeAll();
  notificationLog.popup.background.clear();
  notificationLog.popup.frame.clear();
  notificationMessages.visibleRows.freeAll();
  notificationMessages.entries.freeAll();
  // A guest's opinion shown when it left: the list keeps its memory after the last one aged out.
  opinionMessages.freeAll();
  freeBuildingParts();
  // The rooms the floor tiles made, with their stains and their memory.
  Rooms.freeAll();
  ObjectGroups::freeAll();
  freeObjectTraitCatalogue();
  freeWorkerCatalogues();
  freeStatusCatalogues();
  freeAnimationCatalogue();
  Game::TheWorld.clear();
  // Its areas and objects go while the containers they live in still exist.
  Game::TheWorld.del();
  // The editor's windows let go of their controls and the images these hold.
  releaseEditorWindows();
  // The rings hold the menu they last showed and their images.
  InteractionRing::release();
  MapActionRing::release();
  gameGui.release();
  guiElementImages.map.freeAll();
  // What Init and InitPre filled goes back to its start, with its memory: the leak report
  // counts every block the run still holds once the engine's own shut-down is through. The
  // images and objects these hold are released here, before the engine frees their caches.
  scriptList.del();
  scriptRunner.close();
  scenario.del();
  freeQuestCatalogues();
  challengeProgress.checkList.freeAll();
  NameDatabase.freeAll();
  langTexts.map.freeAll();
  userSettings.languageName.free();
  userSettings.damagedFile.free();
  loadingModels.freeAll();
  releaseGuiAssets();
  shutLoading();
  shutIntroMedia();
  pathManager.del();
  saveList.del();
  shutStarters();
  // The tavern state a game filled goes back to its start, with its memory.
  tavernState.~TavernState();
  new (&tavernState) TavernState();
  statistics.~Statistics();
  new (&statistics) Statistics();
  screenEffects.gamePlaylist.del();
  screenEffects.menuPlaylist.del();
  if (ObjTypeEnum == &ObjTypes) ObjTypeEnum = nullptr;
  ObjTypes.del();
  releaseTaskBoard();
  releaseActionRegistry();
  permitCatalogue.freeAll();
  freeRoomCatalogues();
  MapPath::freeKinds();
  locationKinds.freeAll();
  // Its sounds are let go while the sound layer still runs.
  soundBank.freeAll();
  // The layers let go of their meshes before the engine frees the cache.
  currentCutscene = nullptr;
  cutscenes.freeAll();
  shutModes();
  shortcuts.del();
  screenTexts.freeAll();
  freeOverlays();
  newDayReport.today.freeAll();
  newDayReport.report.freeAll();
  gameCamera.follow.clear();
  for (Playlist &list : seasonPlaylists) list.del();
  freePortals();
  innkeeperSkills.skills.freeAll();
  // References to game objects (tasks, modes, windows) read their ids while they go, so the
  // objects' storage goes last.
  GameObjects.freeAll();
}

void onDisplayChange() { gameGui.relayout(); }

void startStateDraw() {
  static const Flt black[4] = {0, 0, 0, 1};
  if (D.created() && D.backBufferView()) D.device->clearRenderTarget(D.backBufferView(), black);
  Game::TheWorld.clear();
}

void InstallGameHooks() {
  GameServices.initPre = InitPre;
  GameServices.init = Init;
  GameServices.shut = Shut;
  GameServices.defaultDraw = startStateDraw;
}
