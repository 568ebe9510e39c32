#pragma once
// The editors of the scenario's people and lore: social groups, professions, talks, the map's
// residents and the gossips.
#include "engine/core/memc.h"
#include "engine/gui/controls/list.h"
#include "game/characters/profession.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/chat_catalogue.h"
#include "game/content/lore.h"
#include "game/editor/gui_editor.h"
#include "game/gui/list_elm.h"

class GUI_EditorSocialGroups : public GuiEditor {
 public:
  Ko::Memc<ListElm> groupRows, ffRows, chooserRows, needRows, likeRows;
  Ko::List<ListElm> groupList, ffList, chooserList, needList, likeList;
  SocialGroup copy;

  void create();
  void open();
  void refresh() override;
  // The catalogue's entry of the copy's key becomes the copy; nothing without one.
  void commit();
  void rebuildGroups();
  void onSelect();
  void onFavor();
  void onPreset(Ko::Int index);  // "p1" .. "p5"
  void onLocked();
  void onNeed();
  void onLike();
  void onDefault();
  void onAddFF();
  void onChooser();

 private:
  void rebuildNeeds();
  void rebuildLikes();
};
extern GUI_EditorSocialGroups guiEditorSocialGroups;

class GUI_EditorProfession : public GuiEditor {
 public:
  Profession working;
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;

  void create();
  void open();
  void refresh() override;
  void onSelect();
  void onDefault();
};
extern GUI_EditorProfession guiEditorProfession;

class GUI_EditorTalks : public GuiEditor {
 public:
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;
  Ko::List<ChatVariation> variationList;
  SingleTalk *current = nullptr;
  ChatVariation *currentVariation = nullptr;

  void create();
  void open();
  void refresh() override;
  void rebuildList();
  void onSelect();
  void onVariation();
  void onCreate();
};
extern GUI_EditorTalks guiEditorTalks;

// The scenario's residents listed, and new random ones added; no form of its own.
class GUI_EditorMapResidents : public GuiEditor {
 public:
  Ko::Memc<Resident> rows;
  Ko::List<Resident> list;

  void create();
  void rebuild();
  void onAdd();
};
extern GUI_EditorMapResidents guiEditorMapResidents;

// The scenario's gossips browsed and the built-in ones written back.
class GUI_EditorGossips : public GuiEditor {
 public:
  LoreEntry working;
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;

  void create();
  // The working entry written back over the entry of its key, then shown.
  void refresh() override;
  void onSelect();
  void onDefault();
};
extern GUI_EditorGossips guiEditorGossips;
