#include "game/base/modes.h"

#include "game/editor/editor_windows.h"
#include "game/base/game_lookups.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/settings.h"
#include "game/gui/game_gui.h"
#include "game/presentation/darts_minigame.h"
#include "game/presentation/persuasion_cards.h"
#include "game/presentation/persuasion_wheel.h"

using namespace Ko;

// In the table's order, so that they are built in it.
Mode_play modePlay;
Mode_map modeMap;
Mode_decorate modeDecorate;
Mode_build modeBuild;
Mode_options modeOptions;
Mode_minigameDarts modeDarts;
Mode_PersuassionMinigame modeWheel;
Mode_PersuassionMinigameCards modeCards;
Mode_DicesMiniGame modeDice;
Mode_conversation modeConversation;
Mode_Narration modeNarration;
Mode_office modeOffice;
Mode_EditorMap modeEditorMap;
Mode_EditorWorld modeEditorWorld;
Mode_EditorScenario modeEditorScenario;
Mode_EditorStory modeEditorStory;
Mode_EditorData modeEditorData;
Mode_SetScene modeSetScene;
Mode_possesion modePossesion;
Mode_Cutscene modeCutscene;
Mode_choose modeChoose;
Mode_Editor modeEditor;
Mode_god modeGod;
Mode_map3d modeMap3d;

namespace {
void HideWindow(const Char *name) {
  hideWindowByName(name);
}
}  // namespace

Mode *modeOfId(Int id) {
  switch (id) {
    case 1: return &modePlay;
    case 2: return &modeMap;
    case 3: return &modeDecorate;
    case 4: return &modeBuild;
    case 5: return &modeOptions;
    case 6: return &modeDarts;
    case 7: return &modeWheel;
    case 8: return &modeCards;
    case 9: return &modeDice;
    case 10: return &modeConversation;
    case 11: return &modeNarration;
    case 12: return &modeOffice;
    case 14: return &modeEditorMap;
    case 15: return &modeEditorWorld;
    case 16: return &modeEditorScenario;
    case 17: return &modeEditorStory;
    case 18: return &modeEditorData;
    case 19: return &modeSetScene;
    case 20: return &modePossesion;
    case 22: return &modeCutscene;
    default: return nullptr;
  }
}

void setMode(Int id) {
  if (currentMode) currentMode->leave();
  Mode *next = modeOfId(id);
  // Play is never locked out; a locked map, decorate or build mode leaves the current one.
  if (next && id >= 2 && id <= 4 && next->locked) next = nullptr;
  if (next) {
    currentMode = next;
    if (id == 1) restartWorkerActions();
  }
  if (currentMode) currentMode->enter();
}

void clearModeLocks() {
  for (Mode *mode : {static_cast<Mode *>(&modePlay), static_cast<Mode *>(&modeMap),
                     static_cast<Mode *>(&modeDecorate), static_cast<Mode *>(&modeBuild)})
    mode->locked = 0;
}

// ---------------------------------------------------------------------------------------------
// What every mode shares: its id, the characters, the windows, the presentation, the view
// presets, the world tick and the camera.

void Mode_options::enter() {
  freezeCharacters();
  modeId = 5;
  showGameMenu();
  HideWindow(u"GUI_SaveLoad");
  HideWindow(u"GUI_Tip");
}

void Mode_options::update() {
  if (gameWindow(GameWindowId::GUI_Options).created) guiOptions.showPendingShortcut();
}

void Mode_options::leave() {
  // Every way out of the menu keeps what the options hold.
  writeSettings(SettingsFileName);
  closeOptionsWindow();
  HideWindow(u"GUI_SaveLoad");
  HideWindow(u"GUI_GameMenu");
}


void Mode_Narration::enter() {
  unfreezeCharacters();
  modeId = 11;
}


void shutModes() {
  currentMode = nullptr;
  modeDecorate.attachedStart.freeAll();
  modeDecorate.attachedNow.freeAll();
  modeDecorate.moving = nullptr;
  modeDecorate.placing = false;
  modeDecorate.hovered.clear();
  modeDecorate.marker.reset();
  modeDecorate.arrowObject.clear();
  // The templates hold actors, so they go while physics still exists.
  modeDecorate.releaseTemplate();
  modeBuild.releaseHeldStairs();
  modeBuild.holdingStairs = false;
  modeDarts.playerScores.freeAll();
  modeDarts.rivalScores.freeAll();
  modeDarts.board.clear();
  dartsGame.release();
  modeWheel.results.freeAll();
  modeWheel.sectors.freeAll();
  persuasionWheel.release();
  modeCards.skillValues.freeAll();
  persuasionCards.release();
  modeDice.table.clear();
  modeConversation.portrait.clear();
  modeConversation.lineReplacements.freeAll();
  modeConversation.replacements.freeAll();
  modeConversation.conversation = nullptr;
  shutEditorModes();
  modeSetScene.heldCharacter = nullptr;
  modeSetScene.heldProp = nullptr;
  modeCutscene.queue.freeAll();
  modeCutscene.overlayImage.clear();
  modeCutscene.subtitle.free();
  modeBuild.wallMaterial.free();
  modePossesion.possessed.clear();
  for (MouseOver *m : {&modePlay.mouseOver, &modeSetScene.mouseOver, &modePossesion.mouseOver, &modeChoose.mouseOver}) {
    m->mouseOverKey.free();
    m->mouseOverType.free();
  }
  viewPresets.freeAll();
  viewPresetIndex = 0;
}
