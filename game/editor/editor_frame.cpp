/*
 * Switches the editor between its modes and gives other editor code one way to reach its windows
 * and file dialogs. Mode buttons call setMode directly, while the open and close functions forward
 * to windows that are already made. Each file dialog is paired by index with a record in
 * editorState.fileDialogs: the window is made when first shown, and a chosen path comes back
 * through the record to its onLoad or onSave function. The install step fills those functions, and
 * the release step returns the windows to their unmade state.
 */
#include "game/editor/editor_frame.h"

#include <new>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/window_io.h"
#include "engine/gui/gui.h"
#include "engine/io/filesystem.h"
#include "game/editor/editor_conversation.h"
#include "game/editor/editor_data.h"
#include "game/editor/editor_events.h"
#include "game/editor/editor_map.h"
#include "game/editor/editor_map_items.h"
#include "game/editor/editor_scenario.h"
#include "game/editor/editor_support.h"
#include "game/editor/editor_windows.h"
#include "game/editor/editor_world.h"
#include "game/editor/image_picker.h"
#include "game/editor/editor_state.h"
#include "game/base/loading.h"
#include "game/base/mode.h"
#include "game/gui/game_gui.h"

using namespace Ko;

EditorModeBar editorModeBar;

namespace {
template <Int Id> void SetModeOf(void *) { setMode(Id); }

// One index picks the window, its made flag and its record in editorState.fileDialogs, so the
// three have to stay in step.
WindowIO fileDialogs[EditorFileDialogCount];
Bool fileDialogMade[EditorFileDialogCount] = {};

void LoadChosen(const String &path, void *dialog) {
  // The function is looked up when a path is chosen, so one installed after the dialog was made
  // still takes effect; with none set the choice does nothing.
  const EditorFileDialog &d = *static_cast<EditorFileDialog *>(dialog);
  if (d.onLoad) d.onLoad(path);
}
void SaveChosen(const String &path, void *dialog) {
  const EditorFileDialog &d = *static_cast<EditorFileDialog *>(dialog);
  if (d.onSave) d.onSave(path);
}
}  // namespace

void EditorModeBar::create() {
  loadFile(AssetIds::Gui::EditorModeBar);
  static const struct {
    const Char *name;
    GuiCallback call;
  } buttons[] = {{u"map", SetModeOf<ModeId::EditorMap>},
                 {u"local", SetModeOf<ModeId::EditorWorld>},
                 {u"options", SetModeOf<ModeId::EditorScenario>},
                 {u"story", SetModeOf<ModeId::EditorStory>},
                 {u"data", SetModeOf<ModeId::EditorData>}};
  for (const auto &b : buttons) get<Button>(b.name, GO_BUTTON).func(b.call, this);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void createEditorFrame() {
  editorModeBar.create();
  createEditorWindows();
}

void showEditorFrame() {
  editorModeBar.show();
  refreshEditorWindow(findEditorWindow(u"GUI_EditorScenario"));
  refreshEditorWindow(findEditorWindow(u"GUI_EditorConversation"));
}

WindowIO &editorFileDialog(Int index) { return fileDialogs[index]; }

void releaseEditorFileDialogs() {
  for (Int i = 0; i < EditorFileDialogCount; ++i) {
    // Rebuilt in place because the array is static and its destructors run again at program exit.
    // The cleared flag makes the next show call create again.
    fileDialogs[i].~WindowIO();
    new (&fileDialogs[i]) WindowIO();
    fileDialogMade[i] = false;
  }
}

void showEditorFileDialog(Int index, Bool save) {
  if (index < 0 || index >= EditorFileDialogCount) return;
  WindowIO &dialog = fileDialogs[index];
  EditorFileDialog &record = editorState.fileDialogs[index];
  if (!fileDialogMade[index]) {
    // The callbacks get the record's address as their argument, so the record must outlive the
    // dialog. The folder is read only here.
    dialog.create(record.extension, String(), MakeFullPath(record.folder), LoadChosen, SaveChosen, &record);
    if (GUI.desktop) GUI.desktop->add(dialog);
    fileDialogMade[index] = true;
  } else {
    // The extensions are taken from the record at every later show, so a change to them reaches a
    // dialog already made.
    dialog.setExtensions(record.extension);
  }
  if (save) dialog.save();
  else dialog.load();
}

void showEditorModeBar(Bool show) {
  if (show) editorModeBar.show();
  else editorModeBar.hide();
}

void openScenarioEditor() {
  if (guiEditorScenario.made()) guiEditorScenario.open();
}

void closeScenarioEditor() {
  if (guiEditorScenario.made()) guiEditorScenario.close();
}

void openDataEditor() {
  if (guiEditorData.made()) guiEditorData.open();
}

void closeDataEditors() {
  if (guiEditorData.made()) guiEditorData.close();
}

void installEditorFrame() {
  if (!gameGui.hideEditorMainWindow) gameGui.hideEditorMainWindow = [] { editorModeBar.hide(); };
  EditorFileDialog &scenarioFiles = editorState.fileDialogs[ScenarioFileDialog];
  if (!scenarioFiles.onLoad) scenarioFiles.onLoad = [](const String &path) { GUI_EditorScenario::loadScenarioFile(path); };
  if (!scenarioFiles.onSave) scenarioFiles.onSave = [](const String &path) { GUI_EditorScenario::saveScenarioFile(path); };
  EditorFileDialog &imageFiles = editorState.fileDialogs[ImageFileDialog];
  if (!imageFiles.onLoad) imageFiles.onLoad = ImagePicker::addImageFile;
  installEventFileDialog();
  installConversationEditor();
  installEditorMap();
  installWorldFileDialog();
}
