// The tavern view with the simulation running: the quick save, the ring, what lies under the
// mouse and the clicks on the world.
#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "game/editor/editor_windows.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"
#include "game/base/notifications.h"
#include "game/base/save_game.h"
#include "game/base/text_keys.h"
#include "game/frame/world_modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/interaction_ring.h"

using namespace Ko;

namespace {
constexpr Byte KeyF5 = 116;

void HideWindows(std::initializer_list<const Char *> names) {
  for (const Char *name : names) hideWindowByName(name);
}

// Saved first: the notice follows only a save that was written.
void QuickSave() {
  // The empty name stands for the quick save's fixed file, so each quick save replaces the one
  // before.
  if (saveGame(String())) {
    addNotification(langTexts.get(String(u"basic.quickSave"_tk), false), NotificationKind::QuickSave,
                    CacheRef<Image>(AssetIds::Image::QuickSave));
    return;
  }
  showAlertBox(String(u"The game could not be saved"));
}
}  // namespace

void Mode_play::enter() {
  unfreezeCharacters();
  inEditor = 0;
  modeId = ModeId::Play;
  // Comes before the task panel is reopened, so that the panel is not closed again with the rest.
  hideGameWindows();
  reopenHudTaskPanel();
  updateObjectReachability();
}

void Mode_play::leave() {
  HideWindows({u"GUI_TavernSummary", u"GUI_Warehouse", u"GUI_InnMenu", u"GUI_Recipes", u"GUI_ServiceMenu",
               u"GUI_SleepRoom", u"GUI_Gambling", u"GUI_SelectRecipe", u"GUI_JournalQuests", u"GUI_JournalInnkeeper",
               u"GUI_JournalGuide", u"GUI_JournalTaverns"});
}

// The order matters: the picks use the camera as the last frame left it, and the world moves on
// only after the clicks have been handled. updateCamera comes last, so its movement counts for the
// next frame's picks.
void Mode_play::update() {
  if (Keyboard.bp(KeyF5)) QuickSave();
  updatePresentation();
  interactionRing.update();
  cycleViewPreset();
  pickUnderMouse();
  worldTick();
  updateCamera();
}

void Mode_play::pickUnderMouse() {
  // Must come before the two click handlers, so that they run with this frame's mouseOver and not
  // with what lay under the mouse a frame ago.
  hoverPick(mouseOver, HoverRule::Play, &mouseWorldPos);
  leftClickPick(true, &pickedCharacter);
  rightClickPick();
}

void Mode_play::draw() { drawWorldModeOverlays(true); }

void Mode_play::drawGui() {
  drawWorkerOfferPreview();
}
