#pragma once
// What the content editor's modes share: the copy of the scenario a data editor hands back, the
// dirty flag, the selections the modes read when they are entered, the world editor's brush and
// the six file dialogs. The editor's windows belong to the editor frame, the data hub and the
// editors after them; the modes call them, and each leaves its window alone until it is made.
#include <memory>

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

class Scenario;
struct Conversation;

// A file dialog of the editor: what its files end with ("a|b" lists several, empty takes any),
// and what the editor does with the file chosen to load or to save.
struct EditorFileDialog {
  Ko::String extension;
  Ko::String folder;  // where the dialog first opens, below the game's working folder
  void (*onLoad)(const Ko::String &path) = nullptr;
  void (*onSave)(const Ko::String &path) = nullptr;
};
inline constexpr Ko::Int EditorFileDialogCount = 6;

struct EditorState {
  // A data editor's copy of the scenario, taken over at the next editor mode's entry.
  Ko::Bool snapshotPending = false;
  Ko::Bool dirty = false;  // edited since the last save
  // The conversation editor's: the key of the conversation it shows, the one selected and its
  // selected line (empty: none).
  Ko::String conversationKey;
  Conversation *conversation = nullptr;
  Ko::String lineKey;
  // The resource chosen in the map window's list; the map editor's zones are its zones.
  Ko::String resourceKey;
  // The world editor's brush decal.
  Ko::Byte brushColor[4] = {255, 255, 255, 255};
  Ko::Flt brushSize = 1.0f;
  // The pictures a new marker may take when the map window's "clouds" box is set.
  Ko::UID cloudPictures[5];
  EditorFileDialog fileDialogs[EditorFileDialogCount];

  // The copy, made on first use.
  Scenario &snapshot();
  void del();

 private:
  std::unique_ptr<Scenario> snapshot_;
};
extern EditorState editorState;

// The scenario editor's automatic copy: a pending copy first replaces the scenario, then the
// scenario's content goes through its save row into "<file path>_a", through "@new": false, and
// the old file kept, when the scenario has no path, the row writes nothing or the write fails.
Ko::Bool editorAutosave();
// What every editor mode's entry begins with: a pending copy replaces the scenario, then the
// autosave. True when a copy was taken.
Ko::Bool editorEnter();
// The brush decal where the mouse's ray meets the terrain, while the GUI leaves the mouse free.
void drawEditorBrush();
