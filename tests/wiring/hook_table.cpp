// Every hooks struct of the game and the engine, by its one instance.
#include "wiring/hook_table.h"

#include "engine/graphics/display.h"
#include "engine/graphics/display_states.h"
#include "engine/graphics/shader_main.h"
#include "engine/gui/gui.h"
#include "engine/video/video.h"
#include "game/ai/actions/guest_service_actions.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/actions/sleep_actions.h"
#include "game/ai/ai.h"
#include "game/characters/guest.h"
#include "game/characters/guest_menu.h"
#include "game/characters/inventory.h"
#include "game/characters/job_market.h"
#include "game/characters/worker_hooks.h"
#include "game/base/game_hooks.h"
#include "game/base/loading.h"
#include "game/base/minigame_hooks.h"
#include "game/base/notifications.h"
#include "game/base/save_game.h"
#include "game/base/save_list.h"
#include "game/base/story_hooks.h"
#include "game/frame/world_modes.h"
#include "game/gui/game_windows.h"
#include "game/objects/door.h"
#include "game/objects/load_obj.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade_manager.h"
#include "game/world/map/location_menu.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/map_screen.h"
#include "game/world/quests/challenge_hooks.h"
#include "game/world/quests/quest_hooks.h"

namespace Wiring {
// Each Collect call adds one struct's members to the same list, so the result is a picture of the
// hooks at the moment of the call. The wiring test takes it three times, at start-up, in the menu
// and in play, and compares the three.
Members AllHooks() {
  Members m;
  Collect(challengeHooks, m);
  // The one instance here whose name does not follow its struct's; HookStructs lists it as
  // DisplayHooks.
  Collect(Ko::DisplayServicesHooks, m);
  Collect(frameHooks, m);
  Collect(gameStateHooks, m);
  Collect(guestMenuHooks, m);
  Collect(jobMarketHooks, m);
  Collect(locationDrawHooks, m);
  Collect(locationMenuHooks, m);
  Collect(mapHooks, m);
  Collect(notificationHooks, m);
  Collect(objectHooks, m);
  Collect(persuasionHooks, m);
  Collect(questHooks, m);
  Collect(sleepActionHooks, m);
  Collect(storyHooks, m);
  Collect(tavernHooks, m);
  Collect(upgradeWindowHooks, m);
  Collect(visitHooks, m);
  Collect(workerHooks, m);
  return m;
}

// The list must name the same structs as the Collect calls above. The test compares these names,
// both ways, with the `struct ...Hooks {` lines in the headers of engine and game, so a new struct
// fails until it is named here and a removed one until its name goes. That comparison sees names
// only, so add the Collect line in the same change.
std::vector<std::string> HookStructs() {
  return {
      "ChallengeHooks",
      "DisplayHooks",
      "FrameHooks",
      "GameStateHooks",
      "GuestMenuHooks",
      "JobMarketHooks",
      "LocationDrawHooks",
      "LocationMenuHooks",
      "MapHooks",
      "NotificationHooks",
      "ObjectHooks",
      "PersuasionHooks",
      "QuestHooks",
      "SleepActionHooks",
      "StoryHooks",
      "TavernHooks",
      "UpgradeWindowHooks",
      "VisitHooks",
      "WorkerHooks",
  };
}
}  // namespace Wiring
