#pragma once
// The start-up's wiring for the length of a test: wireLandedInitSteps fills the hooks of the
// game's parts, which the rest of the test program would otherwise run with (the windows' texts
// would build the catalogues, the menus and films would load the archive's pictures). Each struct
// it fills is given back as the test found it.
#include "engine/graphics/display.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/actions/sleep_actions.h"
#include "game/base/end_states.h"
#include "game/base/game_hooks.h"
#include "game/base/intro_states.h"
#include "game/base/minigame_hooks.h"
#include "game/base/notifications.h"
#include "game/base/story_hooks.h"
#include "game/characters/guest_menu.h"
#include "game/characters/job_market.h"
#include "game/characters/worker_hooks.h"
#include "game/frame/menu_states.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade_manager.h"
#include "game/world/map/location_menu.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/map_screen.h"
#include "game/world/quests/challenge_hooks.h"
#include "game/world/quests/quest_hooks.h"

namespace FrameTest {
class WiredStartUp {
 public:
  WiredStartUp() { wireLandedInitSteps(); }
  ~WiredStartUp() {
    initSteps = steps_;
    frameHooks = frame_;
    gameStateHooks = gameState_;
    menuScreens = menus_;
    endScreens = ends_;
    introMedia = media_;
    storyHooks = story_;
    notificationHooks = notes_;
    objectHooks = objects_;
    tavernHooks = tavern_;
    challengeHooks = challenges_;
    questHooks = quests_;
    mapHooks = map_;
    locationDrawHooks = locationDraw_;
    locationMenuHooks = locationMenu_;
    guestMenuHooks = guestMenu_;
    jobMarketHooks = jobMarket_;
    workerHooks = workers_;
    visitHooks = visits_;
    sleepActionHooks = sleep_;
    persuasionHooks = persuasion_;
    upgradeWindowHooks = upgrades_;
    Ko::DisplayServicesHooks = display_;
  }
  WiredStartUp(const WiredStartUp &) = delete;
  WiredStartUp &operator=(const WiredStartUp &) = delete;

 private:
  // Taken before the constructor's body wires anything.
  const InitSteps steps_ = initSteps;
  const FrameHooks frame_ = frameHooks;
  const GameStateHooks gameState_ = gameStateHooks;
  const MenuScreens menus_ = menuScreens;
  const EndScreens ends_ = endScreens;
  const IntroMedia media_ = introMedia;
  const StoryHooks story_ = storyHooks;
  const NotificationHooks notes_ = notificationHooks;
  const ObjectHooks objects_ = objectHooks;
  const TavernHooks tavern_ = tavernHooks;
  const ChallengeHooks challenges_ = challengeHooks;
  const QuestHooks quests_ = questHooks;
  const MapHooks map_ = mapHooks;
  const LocationDrawHooks locationDraw_ = locationDrawHooks;
  const LocationMenuHooks locationMenu_ = locationMenuHooks;
  const GuestMenuHooks guestMenu_ = guestMenuHooks;
  const JobMarketHooks jobMarket_ = jobMarketHooks;
  const WorkerHooks workers_ = workerHooks;
  const VisitHooks visits_ = visitHooks;
  const SleepActionHooks sleep_ = sleepActionHooks;
  const PersuasionHooks persuasion_ = persuasionHooks;
  const UpgradeWindowHooks upgrades_ = upgradeWindowHooks;
  const Ko::DisplayHooks display_ = Ko::DisplayServicesHooks;
};
}  // namespace FrameTest
