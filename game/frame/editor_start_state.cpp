/*
 * Bridges the main menu and the game state: init sets the globals the editor needs, and the first
 * update already requests the game state.
 */
#include "game/frame/editor_start_state.h"

#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/sound/music.h"
#include "game/editor/editor_state.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/frame/starters.h"
#include "game/gui/game_gui.h"

using namespace Ko;

namespace {
// Indexed together with DialogFolders, so a new dialog needs its entry at the same place in both:
// entry 4 pairs the scenario extensions with Scenarios/.
const Char *const DialogExtensions[EditorFileDialogCount] = {u"map", u"dat", u"event", u"dialog",
                                                             u"scenario|scenario_b|scenario_a", u""};
// Scenario files go where the main menu lists them from; the rest beside the game.
const Char *const DialogFolders[EditorFileDialogCount] = {u"", u"", u"", u"", u"Scenarios/", u""};

Bool EditorStartInit() {
  Music.play(&screenEffects.gamePlaylist);
  gameGui.hideAll();
  inEditor = 1;
  chosenStarter = &initializerEditor;
  for (Int i = 0; i < EditorFileDialogCount; ++i) {
    editorState.fileDialogs[i].extension = DialogExtensions[i];
    editorState.fileDialogs[i].folder = DialogFolders[i];
  }
  return true;
}

Bool EditorStartUpdate() {
  GameState::state.set();
  return true;
}

void EditorStartDraw() { D.clear(Color(0, 0, 0, 255)); }

// The autosave first takes back a pending copy, so changes from a test run stay out of the file.
void EditorStartShut() { editorAutosave(); }
}  // namespace

State EditorStartState(EditorStartUpdate, EditorStartDraw, EditorStartInit, EditorStartShut);
