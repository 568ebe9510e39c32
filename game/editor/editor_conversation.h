#pragma once
// The conversation editor: the scenario's conversations, the lines of the one selected and the
// responses of the selected line, a form that writes into that line at once, the operations
// that change the shape of the line graph, test runs on a copy, and the translators' sheets.
// The window keeps no working copy: the selection points into the scenario's records.
#include "engine/core/memc.h"
#include "engine/gui/controls/list.h"
#include "game/editor/gui_editor.h"
#include "game/content/conversation.h"
#include "game/content/list_elm.h"
#include "game/base/tul_object.h"

// The menu's action codes.
enum CONVERSATION_ACTION : Ko::Int {
  CONV_SET_FIRST = 1,
  CONV_MAKE_COPY = 2,
  CONV_ADD_RESPONSE = 4,
  CONV_REMOVE_LINE = 5,
  CONV_REMOVE_CONVERSATION = 6,
  CONV_EDIT_RESPONSE = 7,
  CONV_MOVE_UP = 8,
  CONV_MOVE_DOWN = 9,
  CONV_REMOVE_RESPONSE = 10,
  CONV_COPY_ANSWERS = 11,
  CONV_PASTE_ANSWERS = 12,
};

class GUI_EditorConversation : public GuiEditor {
 public:
  Ko::String lineFilter, conversationFilter;
  Ko::Memc<ListElm> conversationRows, lineRows, responseRows;
  Ko::List<ListElm> conversationList, lineList, responseList;
  Ko::Bool responsesShowText = false, linesShowText = false;
  // The copy a test run plays; its key picks the conversation again when the story mode opens.
  Conversation testConversation;
  // The entries of the last right-click, as the menu was given them; a key text target lives
  // here.
  Ko::Memc<CentextMenuElem> menuEntries;
  Ko::String menuKey;

  void create();
  void open();
  void refresh() override;
  void fillLists();
  void fillLines();
  void fillResponses();
  void fillForm();

  // The selection: the conversation (its line cleared) and a line of it; null for none.
  Conversation *conversation() const;
  DialogueLine *line() const;
  void select(Conversation *conversation);
  void selectLine(DialogueLine *line);

  void onConversationSelect();
  void onLineSelect();
  void onResponseSelect();
  void onCreateConversation();
  void onCreateScript();
  void onScriptSource();
  void onLineField(const Ko::Char *element, Ko::Byte kind);
  void onTries(Ko::Int tries);
  void testRun(Ko::Bool asEvent);
  void showTree();
  void saveSheet();
  void loadSheet();
  void importLanguage();

  // The tree operations.
  void createLine();
  void createResponseLine();
  // False, nothing changed, for no selection, the key it has, the empty key or a key another
  // entry holds.
  Ko::Bool renameConversation();
  Ko::Bool renameLine();
  void removeEmptyLines();
  void autoScriptKey();
  // The mouse over the lists this frame: a double click on a response selects its line, a right
  // release over a row opens the editor's menu for it.
  void mouseCheck();
  void menuAction(Ko::Int action, void *target);
  void release();
};
extern GUI_EditorConversation guiEditorConversation;

// The new line of a conversation: its counter raised, the line made under "<key>.d<n>" with the
// label "Dialogue<n>".
DialogueLine &newConversationLine(Conversation &conversation);

// The story mode's and the events editor's reach into the window: the line of the key selected in
// the conversation of the editor state (a key without a line adds the line), the lists rebuilt
// for that conversation and its selected line, and the form refreshed. The selection changes
// without the window; the window is shown and filled once the editor's start has made it.
void selectConversationLine(const Ko::String &key);
void rebuildConversationEditor();
void refreshConversationEditor();
// The context menu's actions bound to the window, where unbound.
void installConversationEditor();
