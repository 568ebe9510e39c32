// The conversation editor made from the game's archive, on a scenario of its own: its three
// lists, the operations that reshape a conversation's lines, the right-click menu and double
// click over rows where the lists draw them, test runs on a copy, and the translators' sheets.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/app/services.h"
#include "engine/app/mouse.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/editor/dialogue_sheet.h"
#include "game/editor/editor_conversation.h"
#include "game/editor/editor_support.h"
#include "game/editor/editor_state.h"
#include "game/base/settings.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "tests/game/gui/menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// Drives the conversation editor on a scenario cleared before and after each test, and compares
// its lists and stored lines as plain strings. Conversations and lines are built straight in the
// scenario, then picked through the visible list rows, which sets the selection that menu actions
// and renames work on. A derived fixture adds frames with mouse input for the right-click menu and
// the double click. The remaining tests play a copy of a conversation and write and read the
// sheets as files in the working directory.
std::vector<std::string> Texts(const Memc<String> &keys) {
  std::vector<std::string> out;
  for (const String &k : keys) out.push_back(Text8(k));
  return out;
}
// Takes the text a row shows, which is the line's key or its spoken text depending on the list's
// show-text switch.
std::vector<std::string> RowTexts(const Memc<ListElm> &rows) {
  std::vector<std::string> out;
  for (const ListElm &r : rows) out.push_back(Text8(r.text));
  return out;
}

class ConversationEditor : public MenuTest::MenuWindows {
 protected:
  GUI_EditorConversation &w = guiEditorConversation;

  // The scenario is cleared before the window opens, so it starts with no conversation. The menu's
  // action hook is saved and emptied before installConversationEditor runs, and TearDown puts the
  // saved one back.
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    Clear();
    // With a language set, lists that show text would pick translations instead of the base text.
    userSettings.languageName.clear();
    w.create();
    w.open();
    editorContextMenu.create();
    runAction_ = editorContextMenu.runAction;
    editorContextMenu.runAction = nullptr;
    installConversationEditor();
  }
  // The selection is dropped before Clear empties the scenario, so the editor doesn't keep hold of
  // a conversation that is gone. Filters, switches and the test copy sit in a global window and
  // are reset by hand.
  void TearDown() override {
    editorContextMenu.runAction = runAction_;
    editorContextMenu.release();
    editorContextMenu.objs.del();
    w.select(nullptr);
    w.release();
    w.del();
    w.menuEntries.clear();
    // The copied answers live outside the window and would otherwise be there to paste in the next
    // test.
    answerClipboard.clear();
    w.conversationFilter.clear();
    w.lineFilter.clear();
    w.linesShowText = w.responsesShowText = false;
    w.testConversation = Conversation();
    // A test run can leave a snapshot waiting, and a later mode change must not act on it.
    editorState.snapshotPending = false;
    currentMode = nullptr;
    Clear();
    MenuWindows::TearDown();
  }
  void (*runAction_)(Int, void *) = nullptr;
  // Variables are cleared too, since a script run by a test can create them.
  static void Clear() {
    scenario.conversations.clear();
    scenario.scripts.clear();
    scenario.variables.clear();
  }
  TextLine &line(const Char *name) { return w.get<TextLine>(name, GO_TEXTLINE); }
  // An existing key is reused and its name overwritten. The lists don't know of the entry until
  // they are filled again, which pick does.
  static Conversation &talk(const Char *key, const Char *name) {
    Conversation &c = *scenario.conversations.getOrCreate(String(key));
    c.key = key;
    c.name = name;
    return c;
  }
  // The new line is not linked from anywhere and is not made the start line. Tests set both by
  // hand where they matter.
  static DialogueLine &said(Conversation &c, const Char *key, const Char *text) {
    DialogueLine &l = *c.lines.getOrCreate(String(key));
    l.key = key;
    l.text = text;
    return l;
  }
  // Fills the lists first because the tests add conversations behind the editor's back. The cursor
  // counts visible rows, so visToData is needed to get from a row position to its data.
  void pick(Conversation &c) {
    w.fillLists();
    for (Int v = 0; v < w.conversationList.visCount; ++v)
      if (w.conversationList.visToData(v)->key == c.key) {
        w.conversationList.cursor = v;
        w.onConversationSelect();
        return;
      }
    FAIL() << "no conversation row " << Text8(c.key);
  }
  // The row of the line list with that text, as the list shows it ("..." is the new-entry row).
  void pickLine(const Char *text) {
    // Matches the rows as last filled, without filling them again. Picking "..." does more than
    // select: it creates a line and selects it.
    for (Int v = 0; v < w.lineList.visCount; ++v)
      if (w.lineList.visToData(v)->text == text) {
        w.lineList.cursor = v;
        w.onLineSelect();
        return;
      }
    FAIL() << "no line row " << Text8(String(text));
  }
  // The new-entry row is known by its number 1 rather than by its text. Selecting it adds an
  // answer to the selected line.
  void newResponse() {
    for (Int v = 0; v < w.responseList.visCount; ++v)
      if (w.responseList.visToData(v)->number == 1) {
        w.responseList.cursor = v;
        w.onResponseSelect();
        return;
      }
    FAIL() << "no new-entry response row";
  }
  // The response list's menu entry of that code run on the response row of that key.
  void responseAction(Int action, const Char *key) {
    w.menuKey = key;
    // The two moves take the answer's key as their target, while the other actions take the line
    // itself. A conversation must be selected for that lookup.
    void *target = action == CONV_MOVE_UP || action == CONV_MOVE_DOWN
                       ? static_cast<void *>(&w.menuKey)
                       : static_cast<void *>(w.conversation()->lines.find(String(key)));
    w.menuAction(action, target);
  }
};

TEST_F(ConversationEditor, ListsShowLinesInKeyOrderWithTheNewEntryRowLast) {
  EXPECT_EQ(w.lineRows.count(), 0);  // no conversation: not even "..."
  Conversation &c = talk(u"inn", u"Inn");
  said(c, u"b", u"Bee");
  // The answer flag is what indents the row, giving 0.05 for "a" against 0 for the spoken "b".
  said(c, u"a", u"Ay").answer = 1;
  said(c, u"c", u"See");
  c.startLineKey = u"c";
  c.lines.find(String(u"c"))->reachable = 0;
  // A line that is added and then removed must leave no row behind.
  said(c, u"d", u"Gone").answers.add(String(u"missing"));
  c.lines.removeKey(String(u"d"));
  pick(c);
  EXPECT_EQ(RowTexts(w.lineRows), (std::vector<std::string>{"a", "b", "c", "..."}));
  EXPECT_FLOAT_EQ(w.lineRows[0].indent, 0.05f);
  EXPECT_FLOAT_EQ(w.lineRows[1].indent, 0.0f);
  // The start line shows the start mark although it is unlinked.
  EXPECT_EQ(w.lineRows[2].image.get(), CacheRef<Image>(AssetIds::Image::dialogue_startMark).get());

  pickLine(u"b");
  DialogueLine &b = *c.lines.find(String(u"b"));
  // The answers go straight into the line, so fillResponses has to run before the rows show them.
  // "missing" names no line and gets no row.
  b.answers.add(String(u"a"));
  b.answers.add(String(u"missing"));
  w.fillResponses();
  EXPECT_EQ(RowTexts(w.responseRows), (std::vector<std::string>{"a", "..."}));
  EXPECT_FLOAT_EQ(w.responseRows[0].indent, 0.05f);  // the row carries it; the response list reads no offset
  EXPECT_EQ(w.responseList.indentMember, -1);
  EXPECT_GE(w.lineList.indentMember, 0);

  // With "dad" on, a language the line lacks shows its base text.
  *c.lines.find(String(u"a"))->variants.getOrCreate(String(u"german")) = u"Ah";
  w.linesShowText = true;
  userSettings.languageName = u"german";
  // Neither the switch nor the language changes rows that are already filled. Only "a" has a
  // German text, so "Bee" and "See" stay.
  w.fillLines();
  EXPECT_EQ(RowTexts(w.lineRows), (std::vector<std::string>{"Ah", "Bee", "See", "..."}));
}

TEST_F(ConversationEditor, TheConversationFilterMatchesKeysAndNamesInAnyCase) {
  talk(u"tavernTalk", u"First");
  talk(u"other", u"The Old Tavern");
  talk(u"third", u"Market");
  // Finds "tavernTalk" by its key and "other" by its name "The Old Tavern", while "third" matches
  // in neither. The hits come in key order.
  w.conversationFilter = u"TAVer";
  w.fillLists();
  std::vector<std::string> keys;
  for (const ListElm &r : w.conversationRows) keys.push_back(Text8(r.key));
  EXPECT_EQ(keys, (std::vector<std::string>{"other", "tavernTalk"}));
}

TEST_F(ConversationEditor, NewLinesFollowTheCounterAndTheFirstBecomesTheStart) {
  Conversation &c = talk(u"c", u"Inn");
  pick(c);
  pickLine(u"...");
  ASSERT_NE(w.line(), nullptr);
  // A made key is the conversation's key, then ".d" and the counter, here "c" and 1.
  EXPECT_EQ(Text8(w.line()->key), "c.d1");
  EXPECT_EQ(Text8(w.line()->reservedText1), "Dialogue1");
  EXPECT_EQ(Text8(c.startLineKey), "c.d1");
  pickLine(u"...");
  EXPECT_EQ(Text8(w.line()->key), "c.d2");
  // The second line must not take over the start, which went to the first one.
  EXPECT_EQ(Text8(c.startLineKey), "c.d1");
  // Removing the selected line clears the selection. The counter does not go back, so the next key
  // is "c.d3" and an old reference to "c.d2" can't land on a new line.
  w.menuAction(CONV_REMOVE_LINE, c.lines.find(String(u"c.d2")));
  EXPECT_EQ(w.line(), nullptr);
  pickLine(u"...");
  EXPECT_EQ(Text8(w.line()->key), "c.d3");

  // "..." among a spoken line's responses appends an answer and keeps the selection.
  DialogueLine *spoken = w.line();
  // Answers draw on the same counter as spoken lines, hence "c.d4" after "c.d3".
  newResponse();
  EXPECT_EQ(w.line(), spoken);
  EXPECT_EQ(Texts(spoken->answers), (std::vector<std::string>{"c.d4"}));
  EXPECT_EQ(c.lines.find(String(u"c.d4"))->answer, 1);
}

TEST_F(ConversationEditor, ResponsesMoveRemoveAndPasteKeepingTheirOrder) {
  Conversation &c = talk(u"c", u"Inn");
  for (const Char *k : {u"A", u"B", u"C", u"D"}) said(c, k, u"x");
  DialogueLine &d = *c.lines.find(String(u"D"));
  for (const Char *k : {u"A", u"B", u"C"}) d.answers.add(String(k));
  pick(c);
  pickLine(u"D");
  // The first answer can't go further up nor the last further down. Both calls leave the order as
  // it was instead of wrapping round.
  responseAction(CONV_MOVE_UP, u"A");
  responseAction(CONV_MOVE_DOWN, u"C");
  EXPECT_EQ(Texts(d.answers), (std::vector<std::string>{"A", "B", "C"}));
  responseAction(CONV_MOVE_DOWN, u"A");
  EXPECT_EQ(Texts(d.answers), (std::vector<std::string>{"B", "A", "C"}));
  responseAction(CONV_MOVE_UP, u"A");
  // Takes "A" out of the answers of "D" while the line "A" itself stays in the conversation, as
  // the next steps use it.
  responseAction(CONV_REMOVE_RESPONSE, u"A");
  EXPECT_EQ(Texts(d.answers), (std::vector<std::string>{"B", "C"}));

  DialogueLine &a = *c.lines.find(String(u"A"));
  a.answers.add(String(u"A"));
  a.answers.add(String(u"B"));
  // Copying reads the selected line, still "D", so no target is needed. Pasting likewise writes to
  // whichever line is selected then.
  w.menuAction(CONV_COPY_ANSWERS, nullptr);  // copies D's: B, C
  pickLine(u"A");
  w.menuAction(CONV_PASTE_ANSWERS, nullptr);
  // Pasting B and C into A and B adds C alone: held answers stay where they are and new ones go to
  // the end.
  EXPECT_EQ(Texts(a.answers), (std::vector<std::string>{"A", "B", "C"}));
  w.menuAction(CONV_SET_FIRST, &a);
  EXPECT_EQ(Text8(c.startLineKey), "A");
  // The target is the line to add, and it becomes an answer of the selected line "A".
  w.menuAction(CONV_ADD_RESPONSE, c.lines.find(String(u"D")));
  EXPECT_EQ(Texts(a.answers), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(ConversationEditor, CopiesRenamesAndAutomaticScripts) {
  Conversation &c = talk(u"c", u"Inn");
  said(c, u"x", u"Hi").answers.add(String(u"y"));
  said(c, u"y", u"Bye").answers.add(String(u"x"));
  c.startLineKey = u"x";
  w.menuAction(CONV_MAKE_COPY, &c);
  Conversation *copy = scenario.conversations.find(String(u"c.copy"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Text8(copy->name), "Inn Copy");
  EXPECT_EQ(Text8(copy->key), "c.copy");
  EXPECT_EQ(copy->lines.count(), 2);
  // The edit marks the first copy. The second copy takes the same key "c.copy" and replaces it, so
  // the name is "Inn Copy" again and the count stays 2.
  copy->name = u"Edited";
  w.menuAction(CONV_MAKE_COPY, scenario.conversations.find(String(u"c")));
  EXPECT_EQ(scenario.conversations.count(), 2);
  EXPECT_EQ(Text8(scenario.conversations.find(String(u"c.copy"))->name), "Inn Copy");

  // Found by key again, because the map has gained an entry since the first reference was taken.
  Conversation &inn = *scenario.conversations.find(String(u"c"));
  pick(inn);
  pickLine(u"x");
  // The control called "name" holds the line's key. Renaming also rewrites answers that point to
  // the old key, so "y" now leads to "hello" instead of to nothing.
  line(u"name").set(String(u"hello"), QUIET);
  EXPECT_TRUE(w.renameLine());
  EXPECT_EQ(Texts(inn.lines.find(String(u"y"))->answers), (std::vector<std::string>{"hello"}));
  EXPECT_EQ(Text8(inn.lines.find(String(u"hello"))->key), "hello");
  // Onto the other line's key or the empty key: refused, both keep theirs.
  for (const Char *taken : {u"Y", u""}) {
    // "Y" collides with "y" because keys are compared without regard to case.
    line(u"name").set(String(taken), QUIET);
    EXPECT_FALSE(w.renameLine());
    EXPECT_EQ(Text8(inn.lines.find(String(u"hello"))->key), "hello");
    EXPECT_EQ(Text8(inn.lines.find(String(u"y"))->key), "y");
  }
  // A key held by another conversation is refused and the field goes back to the old key.
  // Accepting it would make two conversations share one key.
  line(u"key").set(String(u"c.copy"), QUIET);
  EXPECT_FALSE(w.renameConversation());
  EXPECT_EQ(Text8(line(u"key").text), "c");
  line(u"key").set(String(u"tavern"), QUIET);
  EXPECT_TRUE(w.renameConversation());
  EXPECT_EQ(Text8(w.conversation()->key), "tavern");
  EXPECT_TRUE(scenario.conversations.contains(String(u"c.copy")));

  Conversation &c2 = talk(u"c2", u"Inn");
  pick(c2);
  pickLine(u"...");
  w.autoScriptKey();
  // The script key is "as.", the conversation key "c2", a dot and the line key "c2.d1". The
  // script's name joins "Inn" and "Dialogue1" instead.
  EXPECT_EQ(Text8(w.line()->scriptKey), "as.c2.c2.d1");
  ASSERT_NE(scenario.scripts.find(String(u"as.c2.c2.d1")), nullptr);
  EXPECT_EQ(Text8(scenario.scripts.find(String(u"as.c2.c2.d1"))->name), "as.InnDialogue1");
}

TEST_F(ConversationEditor, RemoveEmptyDropsBlankLinesAndEveryResponseToThem) {
  Conversation &c = talk(u"c", u"Inn");
  DialogueLine &a = said(c, u"a", u"Hi");
  // Answers to be dropped stand between ones to be kept, so a removal that skips the entry after a
  // dropped one would show. "none" never was a line.
  for (const Char *k : {u"b", u"blank", u"c", u"none", u"d"}) a.answers.add(String(k));
  said(c, u"b", u"B");
  // A text of nothing but a space counts as empty, just like the one with no characters.
  said(c, u"blank", u" ");
  said(c, u"c", u"C");
  said(c, u"d", u"D");
  said(c, u"empty", u"");
  // Works with no conversation selected. Of the six lines "blank" and "empty" go, which leaves
  // four.
  w.removeEmptyLines();
  EXPECT_EQ(w.conversation(), nullptr);
  EXPECT_EQ(Texts(c.lines.find(String(u"a"))->answers), (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_FALSE(c.lines.contains(String(u"blank")));
  EXPECT_FALSE(c.lines.contains(String(u"empty")));
  EXPECT_EQ(c.lines.count(), 4);
}

// Adds real mouse input to the editor tests: rowAt finds a point, pointAt moves there, and press
// sends the button through whole frames.
class ConversationEditorMouse : public ConversationEditor {
 protected:
  // A frame in which the story mode's check runs between the GUI's update and the input's end.
  void checkedFrame() {
    // The clock is advanced by hand, 10 a frame, so click timing does not depend on how fast the
    // test runs.
    Ko::Test::FakeMs += 10;
    Time.update();
    Keyboard.update();
    Mouse.update();
    GUI.update();
    // Must come after GUI.update, which settles what lies under the pointer, and before
    // Mouse.clear, which ends the frame's button input.
    w.mouseCheck();
    Keyboard.clear();
    Mouse.clear();
  }
  // A point of the list where the row of that key lies.
  static Vec2 rowAt(List<ListElm> &list, const Char *key) {
    // Steps down the middle of the list from just inside its top edge and asks the list what lies
    // there, so no row height or scroll position is assumed. The step of 0.005 must stay smaller
    // than a row.
    const Rect r = list.screenRect();
    for (Flt y = r.max.y - 0.005f; y > r.min.y; y -= 0.005f) {
      const Vec2 p((r.min.x + r.max.x) / 2, y);
      const ListElm *row = static_cast<const ListElm *>(list.dataAtPos(p));
      if (row && row->key == key) return p;
    }
    // FAIL can't be used in a function that returns a value, so the failure is noted and the
    // centre is returned to let the test go on.
    ADD_FAILURE() << "no drawn row " << Text8(String(key));
    return r.center();
  }
  // Press and release fall in separate frames so that both are seen. Two presses start 20 apart on
  // the hand-driven clock, close enough for a double click.
  void press(Byte button, Int times) {
    for (Int i = 0; i < times; ++i) {
      InputServices.mouseButton(button, true);
      checkedFrame();
      InputServices.mouseButton(button, false);
      checkedFrame();
    }
  }
};

TEST_F(ConversationEditorMouse, ARightReleaseOverALineOpensItsMenuAndADoubleClickSelectsAResponse) {
  Conversation &c = talk(u"c", u"Inn");
  said(c, u"a", u"A").answers.add(String(u"b"));
  said(c, u"b", u"B");
  pick(c);
  pickLine(u"a");
  // A frame runs before rowAt asks the lists for positions, since the lists have just been filled.
  checkedFrame();
  pointAt(rowAt(w.lineList, u"b"));
  checkedFrame();
  press(MOUSE_RIGHT, 1);
  ASSERT_EQ(w.menuEntries.count(), 5);
  const char *texts[] = {"Set As First", "Add to Responses", "Remove", "Copy Answers", "Paste Answers"};
  // The codes are written out as numbers, so renumbering the menu actions fails here.
  const Int codes[] = {1, 4, 5, 11, 12};
  for (Int i = 0; i < 5; ++i) {
    EXPECT_EQ(Text8(w.menuEntries[i].label), texts[i]);
    EXPECT_EQ(w.menuEntries[i].action, codes[i]);
    // The target is the line under the pointer, "b", although "a" is the selected one.
    EXPECT_EQ(w.menuEntries[i].target, c.lines.find(String(u"b")));
  }
  // The menu shows them, and the entry picked runs on its target.
  EXPECT_TRUE(editorContextMenu.shown());
  // Entry 0 is "Set As First", so running it moves the start to "b" and closes the menu.
  editorContextMenu.list.cursor = 0;
  editorContextMenu.dispatch();
  EXPECT_EQ(Text8(c.startLineKey), "b");
  EXPECT_FALSE(editorContextMenu.shown());
  pointAt(rowAt(w.responseList, u"b"));
  checkedFrame();
  // With the menu closed, the response list must be the object under the pointer, or the clicks
  // below would go elsewhere.
  EXPECT_EQ(GUI.litObject, static_cast<GuiObj *>(&w.responseList));
  press(MOUSE_LEFT, 2);
  EXPECT_EQ(w.line(), c.lines.find(String(u"b")));
}

TEST_F(ConversationEditor, ATestRunPlaysACopyAndTheDataModeUndoesItsScripts) {
  Conversation &c = talk(u"c", u"Inn");
  said(c, u"a", u"Hi").scriptKey = u"s";
  c.startLineKey = u"a";
  Script &s = *scenario.scripts.getOrCreate(String(u"s"));
  s.key = u"s";
  // Gives the run a side effect on the scenario that can be checked, a variable that did not exist
  // before.
  s.source = "Var(\"visited\", 3)";
  pick(c);
  w.testRun(false);
  EXPECT_EQ(currentMode, modeOfId(10));
  // The mode must play the copy. Playing the stored conversation would let the run write into the
  // edited data.
  EXPECT_NE(modeConversation.conversation, &c);
  EXPECT_EQ(Text8(w.testConversation.key), "c");
  // Run after testRun has started, so the variable is a change made during the run and has to be
  // gone on return to mode 18.
  scenario.scripts.find(String(u"s"))->run();
  w.testConversation.lines.find(String(u"a"))->text = u"Changed in the run";
  ASSERT_TRUE(scenario.variables.contains(String(u"visited")));
  setMode(18);
  EXPECT_FALSE(scenario.variables.contains(String(u"visited")));
  // The conversation is found by key again, as the return to the data mode restores scenario data
  // and the old reference may not hold.
  ASSERT_NE(scenario.conversations.find(String(u"c")), nullptr);
  EXPECT_EQ(Text8(scenario.conversations.find(String(u"c"))->lines.find(String(u"a"))->text), "Hi");
}

TEST_F(ConversationEditor, SheetsCarryTextsAndTranslationsBack) {
  Conversation &c = talk(u"c", u"Inn");
  said(c, u"a", u"Good day");
  said(c, u"b", u"Farewell friend");
  said(c, u"e", u"#end");
  ASSERT_TRUE(exportDialogueSheet(sheetFileName(String())));
  // Both texts are spoiled after the export, so the right ones can come back only from the file.
  c.lines.find(String(u"a"))->text = u"x";
  c.lines.find(String(u"b"))->text = u"y";
  ASSERT_TRUE(importDialogueSheet(u"Dialogues.xml"));
  EXPECT_EQ(Text8(c.lines.find(String(u"a"))->text), "Good day");
  EXPECT_EQ(Text8(c.lines.find(String(u"b"))->text), "Farewell friend");

  auto write = [](const char *file, const std::string &rows) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before an import reads it.
    std::ofstream(file) << "<Workbook><ss:Worksheet><Table>" << rows << "</Table></ss:Worksheet></Workbook>";
  };
  auto row = [](const char *conv, const char *key, const char *text) {
    // The cells are conversation key, line key and text. Spaces around the line key check that the
    // import trims it.
    return std::string("<Row><Cell><Data>") + conv + "</Data></Cell><Cell><Data> " + key +
           " </Data></Cell><Cell><Data>" + text + "</Data></Cell></Row>";
  };
  // The second row names an unknown conversation and the third an unknown line. Both are skipped
  // without creating entries, and the translation is stored beside the base text instead of
  // replacing it.
  write("german.xml", row("c", "a", "Guten Tag") + row("nobody", "a", "Nein") + row("c", "zz", "Nein"));
  ASSERT_TRUE(importDialogueLanguage(u"german"));
  EXPECT_EQ(Text8(*c.lines.find(String(u"a"))->variants.find(String(u"german"))), "Guten Tag");
  EXPECT_EQ(c.lines.count(), 3);
  EXPECT_EQ(scenario.conversations.count(), 1);
  EXPECT_EQ(Text8(c.lines.find(String(u"a"))->text), "Good day");

  // Cut off in the middle of a row: the import reports failure and leaves the texts as they were.
  std::ofstream("broken.xml") << "<Workbook><ss:Worksheet><Table><Row><Cell><Data>c</Data>";
  EXPECT_FALSE(importDialogueSheet(u"broken.xml"));
  EXPECT_EQ(Text8(c.lines.find(String(u"a"))->text), "Good day");
  for (const Char *bad : {u"../up", u"a/b", u"..", u"c:\\x"}) {
    // A name with a separator, a drive or ".." gives an empty file name, and an import under it
    // fails.
    EXPECT_EQ(Text8(sheetFileName(String(bad))), "") << Text8(String(bad));
    EXPECT_FALSE(importDialogueLanguage(String(bad)));
  }
}
}  // namespace
