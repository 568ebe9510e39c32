#pragma once
// The custom workers editor: the scenario's hand-made job seekers, one edited at a time in a
// working copy that every field edit commits into the catalogue, with the profession and trait
// choosers, new workers, random names, traits and looks.
#include "engine/core/memc.h"
#include "engine/gui/controls/list.h"
#include "game/editor/gui_editor.h"
#include "game/characters/wannabe_worker.h"
#include "game/content/list_elm.h"

class GUI_EditorCustomWorkers : public GuiEditor {
 public:
  Ko::Memc<ListElm> workerRows, professionRows, traitRows, catalogueRows;
  Ko::List<ListElm> workerList, professionList, traitList, catalogueList;
  WannabeWorker workingCopy;

  void create();
  void open();
  // Shows the working copy and rebuilds its trait list; writes nothing back.
  void refresh() override;
  void rebuildWorkerList();
  void rebuildTraitList();
  // The catalogue's entry of the working copy's key becomes the copy; nothing without one.
  void commit();

  void onSelectWorker();
  void onSelectProfession();
  void onSelectCatalogueTrait();
  // Every control of the form into the copy (a new key renames the worker, the portrait line
  // takes an icon's key), then the copy written back.
  void apply();
  // A control of the form changed: the form applied and shown again.
  void onField();
  // The image picker opened on the copy's portrait.
  void onChangePortrait();
  void onNew();
  void onRandomName();
  void onCreate();
  void onShowTraits();
  void onAddTrait();
  void onRemoveTrait();
  void onShowProfessions();
  void onRemove();
  void onRandomTraits();
  void onRandomLook();
  void release();
};
extern GUI_EditorCustomWorkers guiEditorCustomWorkers;
