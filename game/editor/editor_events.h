#pragma once
// The events editor: the scenario's scripted events, one edited at a time in a working copy that
// every edit commits, new events and their conversations, the jump to the conversation, and the
// windows that list what an event file will hold or holds.
#include "engine/core/memc.h"
#include "engine/gui/controls/list.h"
#include "game/editor/event_file.h"
#include "game/editor/gui_editor.h"
#include "game/content/list_elm.h"

// The index of the event files' dialog among the editor's dialogs.
inline constexpr Ko::Int EventFileDialog = 2;

class GUI_EditorEvents : public GuiEditor {
 public:
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;
  EventDef workingCopy;

  void create();
  void open();
  // Commits, then shows the working copy.
  void refresh() override;
  // The events, last key first.
  void rebuildList();
  // The copy over the stored event of its key; nothing when the map lacks it.
  void commit();

  void onSelect();
  // Every control of the form into the copy (a new key renames the event, "text" goes into the
  // first line of its conversation), then the copy written back.
  void apply();
  // A control of the form changed: the form applied and shown again.
  void onField();
  void setRare(Ko::Flt rare);
  // The first line of the copy's conversation; null without one.
  DialogueLine *firstLine() const;
  void onCreate();
  void onNewConversation();
  void onCreateConversation();
  void onMoveTo();
  void onRemove();
  void onDefault();
  void onLoad();
  void onSave(Ko::Bool all);
  void release();
};
extern GUI_EditorEvents guiEditorEvents;

// What an event file holds, marked rows imported on "accept".
class GUI_EditorEventsLoad : public GuiEditor {
 public:
  Ko::Memc<HubElem> rows;
  Ko::List<HubElem> list;

  void create();
  // The file's events, conversations and scripts, each last key first, all marked.
  void rebuildList();
  // Marked rows copied into the scenario, overwriting what it holds under their keys.
  void importMarked();
  // A row clicked this frame toggles its mark.
  void update();
  void release();
};
extern GUI_EditorEventsLoad guiEditorEventsLoad;

// What an export will hold; accepting asks for the file name.
class GUI_EditorEventsSave : public GuiEditor {
 public:
  Ko::Memc<HubElem> rows;
  Ko::List<HubElem> list;

  void create();
  // Every event of the map (all) or the events editor's copy, with what they reach, all marked.
  void open(Ko::Bool all);
  void accept();
  void update();
  void release();
};
extern GUI_EditorEventsSave guiEditorEventsSave;

// The "event" dialog's load and save funcs filled where empty.
void installEventFileDialog();
