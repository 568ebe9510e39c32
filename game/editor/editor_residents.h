#pragma once
// The residents editor: the scenario's named residents, one edited at a time in a working copy
// that every field edit writes back into the catalogue, with a social-group chooser and a window
// that creates residents.
#include "engine/core/memc.h"
#include "engine/gui/controls/list.h"
#include "game/editor/gui_editor.h"
#include "game/characters/resident.h"
#include "game/content/list_elm.h"

class GUI_EditorResidents : public GuiEditor {
 public:
  Resident workingCopy;
  Ko::Memc<Resident> residentRows;
  Ko::List<Resident> residentList;
  Ko::Memc<ListElm> groupRows;
  Ko::List<ListElm> groupList;

  void create();
  void open();
  // Writes back, then fills every field from the working copy without running their callbacks.
  void refresh() override;
  // The catalogue's copies, last key first.
  void fillResidents();
  // The catalogue's entry of the working copy's key becomes the copy; nothing without one.
  void writeBack();

  void onSelectResident();
  void onSelectGroup();
  void openGroupChooser();
  void onNew();
  void onCreate();
  void onRemove();
  void onDefault();
  // Every control of the form into the copy (a new key renames the resident), then the copy
  // written back.
  void apply();
  // A control of the form changed: the form applied and shown again.
  void onField();
  // The image picker opened on the copy's portrait.
  void onChangePortrait();
  void release();
};
extern GUI_EditorResidents guiEditorResidents;

// The barks of a text cut at every comma, each part trimmed; empty parts are kept, so an empty
// text gives one empty bark.
void splitBarks(Ko::Memc<Ko::String> &barks, const Ko::String &text);
