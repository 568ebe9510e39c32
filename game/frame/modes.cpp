/*
 * Defines the mode objects as globals and switches between them. currentMode points at one of
 * these globals or at nothing; setMode leaves it, finds the next one through modeOfId and enters
 * the result. Entering a mode sets modeId and decides whether the characters stand frozen, as the
 * options and the narration do here. At shutdown shutModes takes apart by hand what the modes
 * hold.
 */
#include "game/base/modes.h"

#include "game/editor/editor_windows.h"
#include "game/base/game_lookups.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/settings.h"
#include "game/gui/game_gui.h"
#include "game/presentation/darts_minigame.h"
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

// An id without a case gives null, which setMode treats as a refused switch. modeChoose,
// modeEditor, modeGod and modeMap3d have no case, so setMode cannot reach them. The pointers lead
// to globals and must not be deleted.
Mode *modeOfId(Int id) {
  switch (id) {
    case ModeId::Play: return &modePlay;
    case ModeId::Map: return &modeMap;
    case ModeId::Decorate: return &modeDecorate;
    case ModeId::Build: return &modeBuild;
    case ModeId::Options: return &modeOptions;
    case ModeId::Darts: return &modeDarts;
    case ModeId::Wheel: return &modeWheel;
    case ModeId::Cards: return &modeCards;
    case ModeId::Dice: return &modeDice;
    case ModeId::Conversation: return &modeConversation;
    case ModeId::Narration: return &modeNarration;
    case ModeId::Office: return &modeOffice;
    case ModeId::EditorMap: return &modeEditorMap;
    case ModeId::EditorWorld: return &modeEditorWorld;
    case ModeId::EditorScenario: return &modeEditorScenario;
    case ModeId::EditorStory: return &modeEditorStory;
    case ModeId::EditorData: return &modeEditorData;
    case ModeId::SetScene: return &modeSetScene;
    case ModeId::Possession: return &modePossesion;
    case ModeId::Cutscene: return &modeCutscene;
    default: return nullptr;
  }
}

// leave runs before the id is looked up, so a refused switch still leaves and re-enters the
// current mode. With the office current and modeBuild locked, setMode(ModeId::Build) runs the
// office's leave and then its enter again.
void setMode(Int id) {
  if (currentMode) currentMode->leave();
  // The lock test below takes Map to Build as a range of ids, so a mode whose id is put between
  // them becomes lockable too.
  Mode *next = modeOfId(id);
  // Play is never locked out; a locked map, decorate or build mode leaves the current one.
  if (next && id >= ModeId::Map && id <= ModeId::Build && next->locked) next = nullptr;
  if (next) {
    currentMode = next;
    // Runs with currentMode already switched but before enter, and also when Play is chosen while
    // it is current.
    if (id == ModeId::Play) restartWorkerActions();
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
  // leave does not undo this; the characters move again when a mode such as Play or Narration is
  // entered.
  freezeCharacters();
  modeId = ModeId::Options;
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
  modeId = ModeId::Narration;
}


// Drops currentMode without calling its leave, so no settings are written and no windows closed
// here. The modes are globals: whatever is not released here lives on until static destruction.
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
  modeDice.table.clear();
  modeConversation.portrait.clear();
  modeConversation.lineReplacements.freeAll();
  modeConversation.replacements.freeAll();
  modeConversation.conversation = nullptr;
  shutEditorModes();
  // Plain pointers, only forgotten here; the character and the prop are not deleted.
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
  // Goes back to 0 with the emptied list, so that the index does not point past its end.
  viewPresetIndex = 0;
}
