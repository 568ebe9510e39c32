/*
 * Holds what the modes share: one tick of the world, stopping and starting the game, freezing
 * characters, view presets and the upkeep of the listener and floating texts. gameClock.speed is
 * the switch that ties these together: at zero worldTick() skips the simulation and
 * unfreezeCharacters() does nothing. stopGame() and playGame() set it together with the speed of
 * Time. Within a tick the clock moves before the characters, objects and timers, and a last group
 * of updates runs even while the game stands.
 */
#include "game/base/mode.h"

#include <cmath>

#include "engine/app/keyboard.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/physics/actor.h"
#include "engine/sound/sound_device.h"
#include "engine/world/game_obj.h"
#include "game/editor/editor_windows.h"
#include "game/characters/animal.h"
#include "game/characters/character.h"
#include "game/characters/chr_base.h"
#include "game/characters/guest.h"
#include "game/frame/world_lists.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/tul_particles.h"
#include "game/objects/wall.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/ai/brawl_fights.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/task_manager.h"
#include "game/characters/portal.h"
#include "game/base/notifications.h"
#include "game/base/world_overlays.h"
#include "game/script/script_timer.h"
#include "game/tavern/tavern_fire.h"
#include "game/base/challenge.h"
#include "game/world/map/market_research.h"
#include "game/world/map/transport.h"
#include "game/characters/stuck_characters.h"
#include "game/characters/threats.h"
#include "game/content/special_guests.h"
#include "game/script/scripted_event.h"
#include "game/base/tutorial_pointer.h"
#include "game/base/sound_bank.h"
#include "game/gui/game_windows.h"

using namespace Ko;

namespace {
// Goes backwards so that removing an element does not shift those still to come. If arrivals cut
// the count from 5 to 2, indexes 3 and 2 are passed over.
void UpdateTransports() {
  for (Int i = transports.count() - 1; i >= 0; --i) {
    if (i >= transports.count()) continue;  // an arrival removed others
    // Only a caravan that has arrived comes to its update.
    if (transports[i].advance()) continue;
    if (transports[i].arrive()) transports.removeElement(&transports[i], true);
  }
}

// A character's or an animal's body: its controller's capsule.
Actor *ActorOf(ChrBase &body) { return body.controller.actor.is() ? &body.controller.actor : nullptr; }

// Workers and guests become kinematic and sleep; animals just sleep. A body whose controller has
// no actor is passed over.
void SetCharacters(Bool frozen) {
  auto kinematic = [frozen](auto &body) {
    if (Actor *actor = ActorOf(body)) actor->kinematic(frozen);
  };
  auto sleep = [frozen](auto &body) {
    if (Actor *actor = ActorOf(body)) actor->sleep(frozen);
  };
  WorldLists::each(Workers, kinematic);
  WorldLists::each(Guests, kinematic);
  WorldLists::each(Workers, sleep);
  WorldLists::each(Guests, sleep);
  WorldLists::each(Animals, sleep);
}

const ViewPreset NoPreset;
}  // namespace

void Mode::updateCamera() { gameCamera.update(); }

// An index out of range gives the default preset. The reference may point into viewPresets, so it
// must not be kept across createViewPresets(), which clears the list.
const ViewPreset &currentViewPreset() {
  if (viewPresetIndex < 0 || viewPresetIndex >= viewPresets.count()) return NoPreset;
  return viewPresets[viewPresetIndex];
}

void createViewPresets() {
  viewPresets.clear();
  viewPresets.New();
  ViewPreset &all = viewPresets.New();
  all.cameraKeys = all.workerIcons = all.roomOverlays = all.objectIcons = 1;
  viewPresetIndex = 0;
}

void cycleViewPreset() {
  if (!Keyboard.br(KEY_TAB) || viewPresets.count() <= 0) return;
  viewPresetIndex = viewPresetIndex + 1 >= viewPresets.count() ? 0 : viewPresetIndex + 1;
}

// A fixed list: a window not named here stays as it is, such as GUI_SideMenu and GUI_Tip, which
// the minigame modes handle themselves.
void hideGameWindows() {
  static const Char *const windows[] = {
      u"GUI_Room",          u"GUI_WorkerList",       u"GUI_OrdersGroups",    u"GUI_WorkerHire",
      u"GUI_StorageSettings", u"GUI_ServiceMenu",    u"GUI_SleepRoom",       u"GUI_Gambling",
      u"GUI_SelectRecipe",  u"GUI_Object",           u"GUI_Orders",          u"GUI_OrdersList",
      u"GUI_JournalQuests", u"GUI_JournalInnkeeper", u"GUI_JournalGuide",    u"GUI_JournalTaverns",
      u"GUI_NewDayPage1",   u"GUI_NewDayPage2",      u"GUI_NewDayPage3",     u"GUI_NewDayPage4",
      u"GUI_NewDaySales",
  };
  for (const Char *name : windows) hideWindowByName(name);
}

void freezeCharacters() { SetCharacters(true); }

void unfreezeCharacters() {
  // Modes call this without checking for a pause; in a stopped game the characters must stay
  // frozen until playGame().
  if (!gameClock.speed) return;
  SetCharacters(false);
}

void updatePresentation() {
  Tutorial.update();
  // A quarter turn takes the yaw to the viewing direction: yaw 0 gives (0, 0, 1). The y part stays
  // 0, so tilting the camera does not tilt the listener.
  Flt a = Cam.yaw + 1.5707964f;
  Listener.pos(Vec(Cam.matrix.pos));
  Listener.orient(Vec(std::cos(a), 0, std::sin(a)), Vec(0, 1, 0));
  updateFloatingTexts();
  updateBubbles();
  pumpNotificationPopup();
  ageOpinionMessages();
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The cast cuts towards zero, so adding
// 0.5 to -2.5 would give -2.
Int roundToInt(Flt x) { return x >= 0 ? Int(x + 0.5f) : Int(x - 0.5f); }

void stopGame() {
  gameClock.speed = 0;
  Time.setSpeed(0);
  freezeCharacters();
  soundBank.applyGameSpeed();
}

void playGame(Flt speed) {
  // A switch, not the rate, which goes to Time. It must be set before unfreezeCharacters(), which
  // returns while it is 0.
  gameClock.speed = 1;
  Time.setSpeed(speed);
  Int id = currentModeId();
  if (id == ModeId::Play || id == ModeId::Map || id == ModeId::Possession) unfreezeCharacters();
  // Normal speed leaves building and decorating for play; another speed keeps the mode.
  if (speed == 1 && (id == ModeId::Decorate || id == ModeId::Build)) setMode(ModeId::Play);
  soundBank.applyGameSpeed();
}

void worldTick() {
  using namespace WorldLists;
  if (Keyboard.bp(KEY_SPACE)) {
    if (gameClock.speed) GUI_Hud::pause();
    else GUI_Hud::play();
  }
  if (gameClock.speed) {
    gameClock.update();
    specialGuestTimer.update();
    tavernState.tick();
    threats.update();
    updatePortals();
    updateAll(Doors);
    updateDropping(FloorTiles);
    updateDropping(Walls);
    updateAll(GameObjects);
    updateScriptTimers();
    taskManager.update();
    delayedActionController.run();
    updateFlagged(Workers, removeWorkerAt);
    updateFlagged(Guests, [](Int i) { removeAt(Guests, i); });
    updateCharacters(Animals);
    UpdateTransports();
    eventManager.update();
  } else {
    // The timers that run while the game stands read a frame without game time; the light
    // follows the hour all the same (a script may set it).
    gameClock.frame();
    gameClock.applyLight();
  }
  tavernState.tick();
  updateDropping(effectList);
  updateRoomStains();
  // Reads the hours of this frame from the clock, so it must stay below the branch that runs
  // update() or frame().
  marketResearch.update(gameClock.frameHours);
  Challenge::tick();
  spawnRandomCaravans();
  brawlController.update();
  tavernFire.update();
  stuckCharacters.update();
}
