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
#include "game/content/list_elm.h"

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
  // Every control of the form into the copy (a new key renames the group; "needV" and "like"
  // are the weight and the value of the need and the like chosen in their lists), then the copy
  // written back.
  void apply();
  void onSelect();
  // A control of the form changed: the form applied and shown again.
  void onField();
  void onPreset(Ko::Int index);  // "p1" .. "p5"
  void onNeed();
  void onLike();
  Ko::String selectedNeed, selectedLike;  // keys; empty: none chosen
  void onDefault();
  void onAddFF();
  void onChooser();

 private:
  void rebuildNeeds();
  void rebuildLikes();
  void showSelectedValues();
};
extern GUI_EditorSocialGroups guiEditorSocialGroups;

class GUI_EditorProfession : public GuiEditor {
 public:
  Profession working;
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;

  void create();
  void open();
  void rebuildList();
  void refresh() override;
  // Every control of the form into the working record (a new key renames the profession; the
  // name is the language text of its key), then written back.
  void apply();
  void onField();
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
  // The key (renaming the chat), the topic and the chosen variation's text into the chat.
  void apply();
  void onField();
  void onSelect();
  void onVariation();
  void onCreate();

 private:
  void showVariation();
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
  // Shown, with the scenario's entries listed.
  void open();
  // The working entry written back over the entry of its key, then shown.
  void refresh() override;
  void onSelect();
  void onDefault();
  // One row per entry, from the last to the first.
  void fillRows();
};
extern GUI_EditorGossips guiEditorGossips;
