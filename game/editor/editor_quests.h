#pragma once
// The quest editor: the scenario's quest definitions, one edited at a time in a working copy
// that every edit commits into the catalogue, new quests under a typed key, rewards added to the
// copy, and the built-in lore refilled.
#include "engine/core/memc.h"
#include "engine/gui/controls/list.h"
#include "game/editor/gui_editor.h"
#include "game/content/list_elm.h"
#include "game/base/quest_base.h"

class GUI_EditorQuests : public GuiEditor {
 public:
  QuestBase workingCopy;
  Ko::Memc<ListElm> questRows;
  Ko::List<ListElm> questList;
  // The copy's rewards as shown: icon, key and the chance with three decimals.
  Ko::Memc<ListElm> rewardRows;
  Ko::List<ListElm> rewardList;

  void create();
  void open();
  // Commits, then shows the working copy.
  void refresh() override;
  // The quests' keys, last key first.
  void rebuildList();
  void rebuildRewards();
  void commit();

  void onSelect();
  // Every control of the form into the copy (a new key renames the quest), then the copy
  // written back.
  void apply();
  // A control of the form changed: the form applied and shown again.
  void onField();
  void onAddQuest();
  void onRemove();
  void onDefault();
  void onConfirmReward();
  void release();
};
extern GUI_EditorQuests guiEditorQuests;
