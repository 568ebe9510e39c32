#pragma once
// The challenge editor: the scenario's sandbox challenges with their sub-challenges listed under
// them, one edited at a time in a working copy that every edit commits, new challenges under a
// typed or generated key, the unlock list, the three script keys made or jumped to, the reward
// icon picked, and the built-in table, the text export and the translations.
#include "engine/core/memc.h"
#include "engine/gui/controls/list.h"
#include "game/editor/gui_editor.h"
#include "game/content/list_elm.h"
#include "game/base/challenge.h"

class GUI_EditorChallange : public GuiEditor {
 public:
  Challenge workingCopy;
  Ko::Memc<ListElm> challengeRows;
  Ko::List<ListElm> challengeList;
  Ko::Memc<ListElm> unlockRows;
  Ko::List<ListElm> unlockList;

  void create();
  void open();
  // Commits, then shows the copy.
  void refresh() override;
  // The copy written over the stored challenge of its key; nothing when the key names none.
  void commit();
  // Top-level challenges last key first, each followed by its subs (a sub key that names no
  // challenge is dropped from the stored parent).
  void fillChallenges();
  void fillUnlocks();

  void onSelect();
  // Every field of the form into the copy, then committed.
  void onStore();
  void onAddChallenge();
  void onRemoveChallenge();
  void onSetAsSub();
  void onRevert();
  void onAddUnlock();
  void onRemoveUnlock();
  // 0 the fulfilment, 1 the unlock, 2 the repeat script.
  void onAutoScript(Ko::Int which);
  void onJump(Ko::Int which);
  void onRewardIcon();
  void onDefault();
  void release();
};
extern GUI_EditorChallange guiEditorChallange;
