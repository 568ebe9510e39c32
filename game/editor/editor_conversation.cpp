/*
 * Edits the scenario's conversations and their dialogue lines through lists, a form and context
 * menus. The selection lives in shared editor state and is checked against the scenario whenever
 * it is read, so a removed record reads as no selection. List picks set the selection, the fill
 * methods rebuild rows and form from it, and field handlers write straight into the selected line.
 * Lines, answers and scripts refer to each other by key, which is why renaming and removing also
 * touch answer lists. The free functions at the end let the modes select a line, rebuild the
 * windows and route menu picks here.
 */
#include "game/editor/editor_conversation.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/number_text.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/editor/dialogue_sheet.h"
#include "game/editor/editor_scripts.h"
#include "game/editor/editor_support.h"
#include "game/editor/image_picker.h"
#include "game/editor/editor_state.h"
#include "game/base/settings.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"

using namespace Ko;

GUI_EditorConversation guiEditorConversation;

namespace {
// Callbacks carry the editor as an untyped pointer, so each one registered with a handler that
// calls this must be given the editor itself as its argument.
GUI_EditorConversation &Self(void *w) { return *static_cast<GUI_EditorConversation *>(w); }

const Color Highlight(0, 128, 255, 255);

// A text of a single space counts as blank, just like an empty one; removeEmptyLines deletes lines
// on this test.
Bool Blank(const String &text) { return !text.is() || Compare(text, u" ", true) == 0; }

// The entry at i taken out, the others keeping their order.
void RemoveKeepingOrder(Memc<String> &keys, Int i) {
  // Later entries slide down one place and the spare last slot is dropped: with a, b, c, d and i =
  // 1 the list becomes a, c, d, d and then a, c, d. The index must be a valid one.
  for (Int j = i; j + 1 < keys.count(); ++j) keys[j] = keys[j + 1];
  keys.removeLast();
}
// Moves one entry and shifts those between. A bad source index is ignored, while the destination
// is clamped into the list, so moving the first entry up or the last one down changes nothing.
void MoveEntry(Memc<String> &keys, Int from, Int to) {
  if (from < 0 || from >= keys.count()) return;
  if (to < 0) to = 0;
  if (to >= keys.count()) to = keys.count() - 1;
  if (to == from) return;
  // Copied first because the shift overwrites its slot. With a, b, c, d, from 3 to 1, the loop
  // gives a, b, b, c and the saved d then goes into slot 1: a, d, b, c.
  String moved = keys[from];
  if (to < from)
    for (Int j = from; j > to; --j) keys[j] = keys[j - 1];
  else
    for (Int j = from; j < to; ++j) keys[j] = keys[j + 1];
  keys[to] = moved;
}

// A key that may become a map key beside the others: not empty, not held by another entry.
template <typename T> Bool FreeKey(const Ko::Map<String, T> &map, const String &key, const T *self) {
  // An entry that already holds the key may keep it, hence the comparison with self; a different
  // holder refuses the key.
  if (!key.is()) return false;
  const T *holder = map.find(key);
  return !holder || holder == self;
}

// Makes the window's third button hide that same window. The window itself is the callback
// argument here, not the editor.
void CloseHides(GuiObjs &w, const Char *name) {
  Window &dialog = w.get<Window>(name, GO_WINDOW);
  dialog.buttons[2].func([](void *d) { static_cast<Window *>(d)->hide(); }, &dialog);
  dialog.buttons[2].show();
}

// An empty or unknown key gives an empty reference, so the form shows no picture instead of
// failing.
CacheRef<Image> IconOf(const String &key) {
  const ImageGet *entry = key.is() ? scenario.icons.find(key) : nullptr;
  return entry ? entry->image() : CacheRef<Image>();
}

// The number 1 marks this row as the one that makes a new record; onLineSelect and
// onResponseSelect test for it. Its key stays unset, so it cannot be mistaken for a stored line.
void NewEntryRow(Memc<ListElm> &rows) {
  ListElm &row = rows.New();
  row.number = 1;
  row.text = u"...";
}

// Ties a form element to the line member it edits. The member pointer lets fillForm and
// onLineField share one table, so reading and writing cannot drift apart.
struct LineText {
  const Char *element;
  Byte kind;
  String DialogueLine::*field;
};
// The order must match the calls array in create(), which is indexed by position in this table.
// The name "script" here means the text line with the script's key; the text box of the same name
// holds its source and is handled separately.
const LineText LineTexts[] = {
    {u"tb", GO_TEXTBOX, &DialogueLine::text},
    {u"con", GO_TEXTBOX, &DialogueLine::condition},
    {u"script", GO_TEXTLINE, &DialogueLine::scriptKey},
    {u"comment", GO_TEXTLINE, &DialogueLine::comment},
    {u"displayed", GO_TEXTLINE, &DialogueLine::displayedName},
    {u"tipScript", GO_TEXTBOX, &DialogueLine::tipScript},
    {u"imgKey", GO_TEXTLINE, &DialogueLine::imageKey},
    {u"infoIcon", GO_TEXTLINE, &DialogueLine::infoIconKey},
};
}  // namespace

// ---------------------------------------------------------------------------------------------
// The selection.

Conversation *GUI_EditorConversation::conversation() const {
  // The stored pointer is returned only while the scenario still owns it, so callers need a null
  // check but not a check for a removed conversation.
  Conversation *c = editorState.conversation;
  return c && scenario.conversations.owns(c) ? c : nullptr;
}

// A line counts as selected only inside the selected conversation. A non-null result therefore
// also means that conversation() is non-null, which several callers rely on.
DialogueLine *GUI_EditorConversation::line() const {
  Conversation *c = conversation();
  return c && editorCurrentLine && c->lines.owns(editorCurrentLine) ? editorCurrentLine : nullptr;
}

// The conversation is set before selectLine runs, because selectLine reads it to work out the
// line's key. The line is cleared since it belonged to the previous choice.
void GUI_EditorConversation::select(Conversation *c) {
  editorState.conversation = editorCurrentConversation = c;
  editorState.conversationKey = c ? scenario.conversations.dataKey(c) : String();
  selectLine(nullptr);
}

// Pointer and key are kept together: rebuildConversationEditor finds the line again from the key.
// With no line or no conversation the key becomes empty.
void GUI_EditorConversation::selectLine(DialogueLine *l) {
  editorCurrentLine = l;
  Conversation *c = conversation();
  editorState.lineKey = l && c ? c->lines.dataKey(l) : String();
}

// ---------------------------------------------------------------------------------------------
// Create and the lists.

void GUI_EditorConversation::create() {
  // Drops rows and list contents left by an earlier create, so building the windows again starts
  // from empty lists.
  release();
  loadFile(AssetIds::Gui::EditorConversation);
  CloseHides(*this, u"nc");
  CloseHides(*this, u"ns");
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  for (const Char *w : {u"w1", u"w2", u"tipHelper"}) get(w, GO_WINDOW);
  // The lists read their cells from ListElm by byte offset and size, so each column's type tag
  // must agree with the member it points at.
  const ListColumn lineColumns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.1f, String(u"icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.8f, String(u"name")),
  };
  lineList.create().setColumns(lineColumns, 2, true);
  get(u"list", GO_REGION).add(lineList);
  lineList.func([](void *w) { Self(w).onLineSelect(); }, this);
  lineList.setSelChanged([](void *w) { Self(w).onLineSelect(); }, this);
  lineList.cursorMode = 2;
  // Indent and colour are taken from each row's own members, so whoever fills a row decides how it
  // is drawn.
  lineList.setOffsetMember(offsetof(ListElm, indent)).setColorMember(offsetof(ListElm, colour));
  const ListColumn nameColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.9f, String(u"name"));
  conversationList.create().setColumns(&nameColumn, 1, false);
  get(u"c", GO_REGION).add(conversationList);
  conversationList.func([](void *w) { Self(w).onConversationSelect(); }, this);
  conversationList.cursorMode = 2;
  conversationList.setColorMember(offsetof(ListElm, colour));
  responseList.create().setColumns(lineColumns, 2, true);
  get(u"r", GO_REGION).add(responseList);
  responseList.func([](void *w) { Self(w).onResponseSelect(); }, this);
  responseList.cursorMode = 2;

  for (const LineText &f : LineTexts) {
    // The callbacks are plain functions that receive one pointer and cannot capture the element
    // name, so each table row needs its own lambda with the name written in.
    static const GuiCallback calls[] = {
        [](void *w) { Self(w).onLineField(u"tb", GO_TEXTBOX); },
        [](void *w) { Self(w).onLineField(u"con", GO_TEXTBOX); },
        [](void *w) { Self(w).onLineField(u"script", GO_TEXTLINE); },
        [](void *w) { Self(w).onLineField(u"comment", GO_TEXTLINE); },
        [](void *w) { Self(w).onLineField(u"displayed", GO_TEXTLINE); },
        [](void *w) { Self(w).onLineField(u"tipScript", GO_TEXTBOX); },
        [](void *w) { Self(w).onLineField(u"imgKey", GO_TEXTLINE); },
        [](void *w) { Self(w).onLineField(u"infoIcon", GO_TEXTLINE); },
    };
    // The address difference gives the row's index, for example 3 for "comment". This works only
    // while the loop variable is a reference into the table and not a copy.
    GuiCallback call = calls[&f - LineTexts];
    if (f.kind == GO_TEXTBOX) get<TextBox>(f.element, GO_TEXTBOX).func(call, this);
    else get<TextLine>(f.element, GO_TEXTLINE).func(call, this);
  }
  get<TextBox>(u"tipScript", GO_TEXTBOX).wordWrap = 0;
  // This is the text box with the script's source. The text line of the same name was hooked up in
  // the loop above; the element kind tells them apart.
  get<TextBox>(u"script", GO_TEXTBOX).func([](void *w) { Self(w).onScriptSource(); }, this);
  static const struct {
    const Char *name;
    GuiCallback call;
  } buttons[] = {
      {u"test", [](void *w) { Self(w).testRun(false); }},
      {u"testE", [](void *w) { Self(w).testRun(true); }},
      {u"tree", [](void *w) { Self(w).showTree(); }},
      {u"clear", [](void *) {}},
      {u"chngImg", [](void *w) { if (DialogueLine *l = Self(w).line()) imagePicker.pickName(l->imageKey, &Self(w)); }},
      {u"chngInfo", [](void *w) { if (DialogueLine *l = Self(w).line()) imagePicker.pickName(l->infoIconKey, &Self(w)); }},
      {u"move", [](void *w) { guiEditorScriptsText.jumpToScript(Self(w).get<TextLine>(u"script", GO_TEXTLINE).text); }},
      {u"nc", [](void *w) {
         openEditorDialog(Self(w).get(u"nc", GO_WINDOW));
         Self(w).fillLists();
       }},
      {u"create_con", [](void *w) { Self(w).onCreateConversation(); }},
      {u"changeKey", [](void *w) { Self(w).renameConversation(); }},
      {u"save con", [](void *w) { Self(w).saveSheet(); }},
      {u"load con", [](void *w) { Self(w).loadSheet(); }},
      {u"tries1", [](void *w) { Self(w).onTries(1); }},
      {u"triesUN", [](void *w) { Self(w).onTries(-1); }},
      {u"lang", [](void *w) { Self(w).importLanguage(); }},
      {u"auto", [](void *w) { Self(w).autoScriptKey(); }},
      {u"newSCRIPT", [](void *w) {
         openEditorDialog(Self(w).get(u"ns", GO_WINDOW));
         Self(w).refresh();
       }},
      {u"ns_create", [](void *w) { Self(w).onCreateScript(); }},
      {u"change", [](void *w) { Self(w).renameLine(); }},
      {u"addTip", [](void *w) { openEditorDialog(Self(w).get(u"tipHelper", GO_WINDOW)); }},
      {u"cancelTH", [](void *w) { Self(w).get(u"tipHelper", GO_WINDOW).hide(); }},
      {u"removeEmpty", [](void *w) { Self(w).removeEmptyLines(); }},
      {u"ss0", [](void *) {}},
  };
  for (const auto &b : buttons) get<Button>(b.name, GO_BUTTON).func(b.call, this);
  get<TextLine>(u"tries", GO_TEXTLINE).func([](void *w) {
    if (DialogueLine *l = Self(w).line()) l->tries = ParseInt(Self(w).get<TextLine>(u"tries", GO_TEXTLINE).text());
  }, this);
  get<TextLine>(u"searchD", GO_TEXTLINE).func([](void *w) {
    Self(w).lineFilter = Self(w).get<TextLine>(u"searchD", GO_TEXTLINE).text;
    Self(w).fillLines();
  }, this);
  get<TextLine>(u"search", GO_TEXTLINE).func([](void *w) {
    Self(w).conversationFilter = Self(w).get<TextLine>(u"search", GO_TEXTLINE).text;
    Self(w).fillLists();
  }, this);
  // The list rows hold a copy of the name, so they are rebuilt after each change.
  get<TextLine>(u"nameC", GO_TEXTLINE).func([](void *w) {
    if (Conversation *c = Self(w).conversation()) c->name = Self(w).get<TextLine>(u"nameC", GO_TEXTLINE).text;
    Self(w).fillLists();
  }, this);
  get<TextLine>(u"changeLang", GO_TEXTLINE).func([](void *w) {
    userSettings.languageName = Self(w).get<TextLine>(u"changeLang", GO_TEXTLINE).text;
  }, this);
  get<CheckBox>(u"dad", GO_CHECKBOX).func([](void *w) {
    Self(w).linesShowText = Self(w).get<CheckBox>(u"dad", GO_CHECKBOX).on != 0;
    Self(w).fillLines();
  }, this);
  get<CheckBox>(u"rad", GO_CHECKBOX).func([](void *w) {
    Self(w).responsesShowText = Self(w).get<CheckBox>(u"rad", GO_CHECKBOX).on != 0;
    Self(w).fillResponses();
  }, this);
  // Stored as exactly 1 or 0, the two values createResponseLine switches between.
  get<CheckBox>(u"answer", GO_CHECKBOX).func([](void *w) {
    if (DialogueLine *l = Self(w).line()) l->answer = Self(w).get<CheckBox>(u"answer", GO_CHECKBOX).on ? 1 : 0;
    Self(w).fillLines();
  }, this);
  for (const Char *shown : {u"key", u"c_name", u"c_key", u"name", u"ns_key", u"ns_name", u"lang", u"fileName"})
    get(shown, GO_TEXTLINE);
  get(u"img", GO_IMAGE);
  get(u"info", GO_IMAGE);
  // The lists are ready before the windows are hidden, and they stay out of sight until open()
  // runs.
  fillLists();
  hide();
}

void GUI_EditorConversation::open() {
  get(u"w1", GO_WINDOW).show();
  get(u"w2", GO_WINDOW).show();
}

// Lists first, then the form: filling the lists also clears a line pointer that is no longer
// valid.
void GUI_EditorConversation::refresh() {
  fillLists();
  fillForm();
}

// Refills all three lists, so a caller that changes conversations, lines or answers needs just
// this one call.
void GUI_EditorConversation::fillLists() {
  // The list is emptied before its rows are cleared and gets them back only when they are
  // complete; the other two fills keep the same order.
  conversationList.clearData(1);
  conversationRows.clear();
  const Conversation *current = conversation();
  const ContentMap<Conversation> &all = scenario.conversations;
  for (Int i = 0; i < all.count(); ++i) {
    const Conversation &c = all[i];
    // A conversation is skipped only when neither its key nor its name contains the filter text.
    // An empty filter shows them all.
    if (conversationFilter.is() && !TextContains(all.key(i), conversationFilter()) &&
        !TextContains(c.name, conversationFilter()))
      continue;
    ListElm &row = conversationRows.New();
    row.text = c.name;
    // Handlers find the record by this key and not by row position, since filtering makes the two
    // differ: if only conversations 0 and 4 match, row 1 stands for conversation 4.
    row.key = all.key(i);
    if (&c == current) row.colour = Highlight;
  }
  conversationList.setData(conversationRows);
  fillLines();
  fillResponses();
}

void GUI_EditorConversation::fillLines() {
  lineList.clearData(1);
  lineRows.clear();
  // Writes the checked result back, so a pointer to a line that has been removed or belongs
  // elsewhere becomes null.
  editorCurrentLine = line();
  if (const Conversation *c = conversation()) {
    for (Int i = 0; i < c->lines.count(); ++i) {
      const DialogueLine &l = c->lines[i];
      // The search looks at the label that newConversationLine gives, such as "Dialogue5", and not
      // at the spoken text.
      if (lineFilter.is() && !TextContains(l.reservedText1, lineFilter())) continue;
      // The last argument is true for the line whose key the conversation names as its start.
      lineRows.New().setFromDialogueLine(&l, linesShowText, Compare(c->lines.key(i), c->startLineKey) == 0);
    }
    // Added after the filtered rows whatever the filter says, so a new line can be made even when
    // nothing matches.
    NewEntryRow(lineRows);
  }
  lineList.setData(lineRows);
}

void GUI_EditorConversation::fillResponses() {
  responseList.clearData(1);
  responseRows.clear();
  const Conversation *c = conversation();
  if (const DialogueLine *current = line()) {
    // Answers are stored as keys, and one that names no line of this conversation gets no row. Row
    // numbers can therefore differ from answer indices, so the menu actions look answers up by
    // key.
    for (const String &key : current->answers)
      if (const DialogueLine *l = c->lines.find(key)) {
        ListElm &row = responseRows.New();
        row.setFromDialogueLine(l, responsesShowText, false);
      }
    NewEntryRow(responseRows);
  }
  responseList.setData(responseRows);
}

void GUI_EditorConversation::fillForm() {
  DialogueLine *l = line();
  TextBox &source = get<TextBox>(u"script", GO_TEXTBOX);
  if (!l) {
    // With no line selected every field is emptied, so text of the former line is not left
    // standing. QUIET keeps the field handlers from running.
    for (const LineText &f : LineTexts) {
      if (f.kind == GO_TEXTBOX) get<TextBox>(f.element, GO_TEXTBOX).set(String(), QUIET);
      else get<TextLine>(f.element, GO_TEXTLINE).set(String(), QUIET);
    }
    source.set(String(), QUIET);
    get<TextLine>(u"name", GO_TEXTLINE).set(String(), QUIET);
    get<TextLine>(u"tries", GO_TEXTLINE).set(String(), QUIET);
    get<CheckBox>(u"answer", GO_CHECKBOX).set(false, QUIET);
    source.disabled(true);
    get<GuiImage>(u"img", GO_IMAGE).setImage(nullptr);
    get<GuiImage>(u"info", GO_IMAGE).setImage(nullptr);
    fillResponses();
    return;
  }
  // The form shows the line as it stands: setting it runs no handler, so nothing is written back.
  for (const LineText &f : LineTexts) {
    if (f.kind == GO_TEXTBOX) get<TextBox>(f.element, GO_TEXTBOX).set(l->*f.field, QUIET);
    else get<TextLine>(f.element, GO_TEXTLINE).set(l->*f.field, QUIET);
  }
  // A line may name a script that does not exist; the source box is then empty while the key stays
  // visible in its own field.
  const Script *script = l->scriptKey.is() ? scenario.scripts.find(l->scriptKey) : nullptr;
  source.set(script ? String(script->source) : String(), QUIET);
  source.disabled(true);
  get<CheckBox>(u"answer", GO_CHECKBOX).set(l->answer != 0, QUIET);
  get<TextLine>(u"name", GO_TEXTLINE).set(l->key, QUIET);
  get<TextLine>(u"tries", GO_TEXTLINE).set(String(l->tries), QUIET);
  get<GuiImage>(u"img", GO_IMAGE).setImage(IconOf(l->imageKey).get());
  get<GuiImage>(u"info", GO_IMAGE).setImage(IconOf(l->infoIconKey).get());
  fillResponses();
}

// ---------------------------------------------------------------------------------------------
// The handlers.

void GUI_EditorConversation::onConversationSelect() {
  const ListElm *row = conversationList.visToData(conversationList.cursor);
  if (!row) return;
  // The row supplies only a key; the record itself comes from the scenario, since the row is just
  // a display copy.
  const String key = row->key;
  Conversation &c = createRecord(scenario.conversations, key);
  select(&c);
  // Set quietly, because the name field's handler would otherwise write the name back and rebuild
  // the lists in the middle of a selection.
  get<TextLine>(u"nameC", GO_TEXTLINE).set(c.name, QUIET);
  get<TextLine>(u"key", GO_TEXTLINE).set(c.key, QUIET);
  fillLines();
  fillForm();
}

void GUI_EditorConversation::onLineSelect() {
  if (const ListElm *row = lineList.visToData(lineList.cursor)) {
    // The "..." row creates a line and selects it; other rows select by key. Either way the form
    // is refilled afterwards, even when the cursor is on no row.
    if (row->number == 1) {
      createLine();
    } else if (Conversation *c = conversation()) {
      const String key = row->key;
      selectLine(&createRecord(c->lines, key));
    }
  }
  fillForm();
}

void GUI_EditorConversation::onResponseSelect() {
  const ListElm *row = responseList.visToData(responseList.cursor);
  // Only the "..." row acts here. Existing responses are opened through mouseCheck or the menu's
  // edit entry.
  if (row && row->number == 1) createResponseLine();
}

// Copies one form field into the selected line. Name and kind must both match a table row, because
// a name alone can belong to two elements.
void GUI_EditorConversation::onLineField(const Char *element, Byte kind) {
  DialogueLine *l = line();
  if (!l) return;
  for (const LineText &f : LineTexts) {
    if (f.kind != kind || Compare(f.element, element, true) != 0) continue;
    l->*f.field = kind == GO_TEXTBOX ? get<TextBox>(element, GO_TEXTBOX).text : get<TextLine>(element, GO_TEXTLINE).text;
  }
  // The spoken text can appear in the lists, so they are rebuilt; an icon key changes a preview
  // picture, so the form is refilled. Other fields need no redraw.
  if (Compare(element, u"tb", true) == 0) fillLists();
  else if (Compare(element, u"imgKey", true) == 0 || Compare(element, u"infoIcon", true) == 0) fillForm();
}

void GUI_EditorConversation::onTries(Int tries) {
  if (DialogueLine *l = line()) l->tries = tries;
  refresh();
}

void GUI_EditorConversation::onCreateConversation() {
  String name = get<TextLine>(u"c_name", GO_TEXTLINE).text;
  // The count is read before the record is made, so with three conversations present an unnamed
  // one becomes "Conversation3".
  if (!name.is()) name = String(u"Conversation") + String(scenario.conversations.count());
  const String key = newRecordKey(get<TextLine>(u"c_key", GO_TEXTLINE).text);
  Conversation &c = createRecord(scenario.conversations, key);
  c.name = name;
  get(u"nc", GO_WINDOW).hide();
  // The new conversation is listed but not selected; the current selection stays.
  fillLists();
}

void GUI_EditorConversation::onCreateScript() {
  if (DialogueLine *l = line()) {
    l->scriptKey = get<TextLine>(u"ns_key", GO_TEXTLINE).text;
    Script &s = createRecord(scenario.scripts, l->scriptKey);
    s.name = get<TextLine>(u"ns_name", GO_TEXTLINE).text;
  }
  refresh();
}

void GUI_EditorConversation::onScriptSource() {
  if (DialogueLine *l = line()) {
    if (!l->scriptKey.is()) autoScriptKey();
    if (Script *s = scenario.scripts.find(l->scriptKey)) {
      // Script source is stored as 8-bit text and widened again in fillForm.
      s->source = String8(get<TextBox>(u"script", GO_TEXTBOX).text);
      // New code is compiled before it next runs.
      s->compiled = false;
    }
  }
  refresh();
}

void GUI_EditorConversation::testRun(Bool asEvent) {
  Conversation *c = conversation();
  if (!c) return;
  // The whole scenario is copied before the test starts, so the state from before the run is kept,
  // and the flag marks that copy as pending.
  editorState.snapshot() = scenario;
  editorState.snapshotPending = true;
  // The test plays a separate conversation filled field by field, with the map key standing in
  // when the record's own key is empty. Changes made to that object during play do not reach the
  // stored one.
  testConversation.key = c->key.is() ? c->key : scenario.conversations.dataKey(c);
  testConversation.name = c->name;
  testConversation.currentLineKey = c->currentLineKey;
  testConversation.reserved = c->reserved;
  testConversation.startLineKey = c->startLineKey;
  testConversation.lines = c->lines;
  editorState.conversationKey = testConversation.key;
  // Used answers are dropped only in the window that will show this run, the event window or the
  // normal one.
  if (asEvent) windowConversationEvent.dropUsedAnswers();
  else windowConversation.dropUsedAnswers();
  modeConversation.eventConversation = asEvent ? 1 : 0;
  modeConversation.conversation = &testConversation;
  // Last, because the mode must find its conversation and event flag already set.
  setMode(ModeId::Conversation);
}

void GUI_EditorConversation::showTree() {
  modeEditorStory.graphShown = 1;
  modeEditorStory.refreshFromStory();
  hide();
}

void GUI_EditorConversation::saveSheet() {
  exportDialogueSheet(sheetFileName(get<TextLine>(u"fileName", GO_TEXTLINE).text));
}

void GUI_EditorConversation::loadSheet() {
  importDialogueSheet(sheetFileName(get<TextLine>(u"fileName", GO_TEXTLINE).text));
  // The import may have changed conversations and lines, so lists and form are read again from the
  // scenario.
  refresh();
}

void GUI_EditorConversation::importLanguage() {
  importDialogueLanguage(get<TextLine>(u"lang", GO_TEXTLINE).text);
  refresh();
}

// ---------------------------------------------------------------------------------------------
// The tree operations.

DialogueLine &newConversationLine(Conversation &c) {
  // The counter belongs to the conversation and only goes up here, so a removed line's number is
  // not handed out again. If it stood at 4 for the conversation "intro", the new line gets the key
  // "intro.d5" and the label "Dialogue5".
  const Int n = ++c.reserved;
  // The conversation's map key is used when its own key field is empty, so the prefix is right in
  // both cases.
  const String key = (c.key.is() ? c.key : scenario.conversations.dataKey(&c)) + u".d" + String(n);
  DialogueLine &l = createRecord(c.lines, key);
  l.reservedText1 = String(u"Dialogue") + String(n);
  return l;
}

void GUI_EditorConversation::createLine() {
  Conversation *c = conversation();
  if (!c) return;
  DialogueLine &l = newConversationLine(*c);
  selectLine(&l);
  // The first line made becomes the start; later ones leave an existing start alone.
  if (!c->startLineKey.is()) c->startLineKey = l.key;
  fillLines();
}

// Adds a new line as an answer to the selected one. The selection does not move, so several
// responses can be added in a row.
void GUI_EditorConversation::createResponseLine() {
  Conversation *c = conversation();
  DialogueLine *current = line();
  if (!c || !current) return;
  DialogueLine &l = newConversationLine(*c);
  current->answers.add(l.key);
  // The flag alternates down the tree: a response to an answer is not an answer, and a response to
  // any other line is.
  l.answer = current->answer ? 0 : 1;
  fillLists();
}

// Renames the selected conversation to the typed key and returns whether it happened. An
// unchanged, empty or taken key is refused.
Bool GUI_EditorConversation::renameConversation() {
  TextLine &field = get<TextLine>(u"key", GO_TEXTLINE);
  const String typed = field.text;
  Conversation *c = conversation();
  Bool renamed = false;
  if (c) {
    const String old = scenario.conversations.dataKey(c);
    // Tested from left to right, so the map is touched only once the typed key is known to be new
    // and free.
    if (Compare(typed, old, true) != 0 && FreeKey(scenario.conversations, typed, c) &&
        scenario.conversations.swapKeys(old, typed)) {
      // The record's own key and the editor's remembered key must follow the map key, since other
      // code reads each of them.
      c->key = typed;
      editorState.conversationKey = typed;
      renamed = true;
    }
  }
  // Runs after a refusal too, so the field goes back to the key the conversation really has.
  field.set(c ? c->key : String(), QUIET);
  if (renamed) fillLists();
  return renamed;
}

Bool GUI_EditorConversation::renameLine() {
  Conversation *c = conversation();
  DialogueLine *l = line();
  if (!c || !l) return false;
  const String old = c->lines.dataKey(l);
  const String typed = get<TextLine>(u"name", GO_TEXTLINE).text;
  Bool renamed = false;
  if (Compare(typed, old, true) != 0 && FreeKey(c->lines, typed, l) && c->lines.swapKeys(old, typed)) {
    l->key = typed;
    editorState.lineKey = typed;
    // Answers point at lines by key, so each answer list in the conversation has the old key
    // replaced. If "intro.d1" lists "intro.d2" and that line becomes "bye", the list then holds
    // "bye".
    for (Int i = c->lines.count() - 1; i >= 0; --i) {
      Memc<String> &answers = c->lines[i].answers;
      for (Int j = answers.count() - 1; j >= 0; --j)
        if (Compare(answers[j], old) == 0) answers[j] = typed;
    }
    renamed = true;
  }
  fillLines();
  return renamed;
}

void GUI_EditorConversation::removeEmptyLines() {
  // The selection is dropped first, because the selected line may be among those deleted.
  select(nullptr);
  fillLists();
  ContentMap<Conversation> &all = scenario.conversations;
  // Works through every conversation, not just the one that was selected.
  for (Int i = all.count() - 1; i >= 0; --i) {
    Conversation &c = all[i];
    for (Int j = c.lines.count() - 1; j >= 0; --j) {
      Memc<String> &answers = c.lines[j].answers;
      // Counting down means that removing entry k shifts only entries already checked, so none is
      // skipped.
      for (Int k = answers.count() - 1; k >= 0; --k) {
        const DialogueLine *next = c.lines.find(answers[k]);
        // An answer goes when its line is missing or blank. If A answers with B and C, and B's
        // text is one space, A keeps only C and the loop below then deletes B.
        if (!next || Blank(next->text)) RemoveKeepingOrder(answers, k);
      }
    }
    for (Int j = c.lines.count() - 1; j >= 0; --j)
      if (Blank(c.lines[j].text)) c.lines.removeAt(j);
  }
  fillLists();
}

void GUI_EditorConversation::autoScriptKey() {
  Conversation *c = conversation();
  if (DialogueLine *l = line()) {
    const String conversationKey = c->key.is() ? c->key : scenario.conversations.dataKey(c);
    // The key joins the prefix, the conversation key and the line key. Line "intro.d5" of "intro"
    // gives "as.intro.intro.d5", because the line's key already contains the conversation's.
    l->scriptKey = String(u"as.") + conversationKey + u"." + l->key;
    Script &s = createRecord(scenario.scripts, l->scriptKey);
    // Name and label are joined without a separator, so "Greeting" and "Dialogue5" give
    // "as.GreetingDialogue5".
    s.name = String(u"as.") + c->name + l->reservedText1;
  }
  refresh();
}

void GUI_EditorConversation::mouseCheck() {
  if (Mouse.bd(MOUSE_LEFT) && GUI.litObject == static_cast<GuiObj *>(&responseList)) {
    if (const ListElm *row = static_cast<const ListElm *>(responseList.dataAtPos(Mouse.position))) {
      Conversation *c = conversation();
      selectLine(c ? c->lines.find(row->key) : nullptr);
      fillForm();
      fillLines();
      Mouse.eat(MOUSE_LEFT);
    }
  }
  if (!Mouse.br(MOUSE_RIGHT)) return;
  GuiObj *over = GUI.litObject;
  const Bool onLines = over == static_cast<GuiObj *>(&lineList);
  const Bool onConversations = over == static_cast<GuiObj *>(&conversationList);
  const Bool onResponses = over == static_cast<GuiObj *>(&responseList);
  // The menu belongs to these three lists; over anything else the right button is left alone.
  if (!onLines && !onConversations && !onResponses) return;
  List<ListElm> &list = onLines ? lineList : onConversations ? conversationList : responseList;
  const ListElm *row = static_cast<const ListElm *>(list.dataAtPos(Mouse.position));
  if (!row) return;
  menuEntries.clear();
  Conversation *c = conversation();
  // The "..." row has no key, so its target is null and menuAction ignores the entries that need
  // one.
  DialogueLine *target = c && row->key.is() ? c->lines.find(row->key) : nullptr;
  auto add = [this](const Char *text, Int action, void *on) { menuEntries.New().setEntry(String(text), action, on); };
  if (onLines) {
    add(u"Set As First", CONV_SET_FIRST, target);
    add(u"Add to Responses", CONV_ADD_RESPONSE, target);
    add(u"Remove", CONV_REMOVE_LINE, target);
    add(u"Copy Answers", CONV_COPY_ANSWERS, target);
    add(u"Paste Answers", CONV_PASTE_ANSWERS, target);
  } else if (onConversations) {
    Conversation *picked = row->key.is() ? scenario.conversations.find(row->key) : nullptr;
    add(u"Remove", CONV_REMOVE_CONVERSATION, picked);
    add(u"Make Copy", CONV_MAKE_COPY, picked);
  } else {
    // Kept in a member because the menu holds its address until an entry is picked, by which time
    // the row may have been rebuilt.
    menuKey = row->key;
    void *key = row->key.is() ? &menuKey : nullptr;
    add(u"Edit...", CONV_EDIT_RESPONSE, target);
    add(u"Move Up", CONV_MOVE_UP, key);
    add(u"Move Down", CONV_MOVE_DOWN, key);
    add(u"Remove", CONV_REMOVE_RESPONSE, target);
  }
  editorContextMenu.show(menuEntries);
}

// Carries out a picked menu entry. The target is an untyped pointer taken when the menu opened, so
// it is checked again here before it is used.
void GUI_EditorConversation::menuAction(Int action, void *target) {
  Conversation *c = conversation();
  DialogueLine *current = line();
  // Line targets belong to the selected conversation; anything else is stale and ignored.
  DialogueLine *targetLine = c && target && c->lines.owns(static_cast<const DialogueLine *>(target)) ? static_cast<DialogueLine *>(target) : nullptr;
  Conversation *targetConversation =
      target && scenario.conversations.owns(static_cast<const Conversation *>(target)) ? static_cast<Conversation *>(target) : nullptr;
  // Recognised by address: moving an answer passes the editor's own key member, not a record.
  const String *targetKey = target == &menuKey ? &menuKey : nullptr;
  switch (action) {
    case CONV_SET_FIRST:
      if (c && targetLine) {
        c->startLineKey = c->lines.dataKey(targetLine);
        fillLists();
      }
      break;
    case CONV_MAKE_COPY:
      if (targetConversation) {
        // Copied by value before the map gains an entry, so nothing is read through the old
        // pointer after the map has changed.
        const Conversation from = *targetConversation;
        const String fromKey = scenario.conversations.dataKey(targetConversation);
        const String key = fromKey + u".copy";
        Conversation &to = *scenario.conversations.getOrCreate(key);
        to.currentLineKey = from.currentLineKey;
        to.reserved = from.reserved;
        to.startLineKey = from.startLineKey;
        // Lines keep their keys in the copy, so the start key and the answer lists still match
        // them. The line counter is copied as well, so numbering goes on from where the source
        // stood.
        to.lines = from.lines;
        to.key = key;
        to.name = from.name + u" Copy";
        fillLists();
      }
      break;
    case CONV_ADD_RESPONSE:
      if (current && targetLine) {
        includeText(current->answers, c->lines.dataKey(targetLine));
        fillLists();
      }
      break;
    case CONV_REMOVE_LINE:
      if (c && targetLine) {
        // The selection and form are cleared before the line is deleted, so neither refers to a
        // removed record.
        if (targetLine == current) {
          selectLine(nullptr);
          fillForm();
        }
        const String key = c->lines.dataKey(targetLine);
        c->lines.removeKey(key);
        fillLines();
      }
      break;
    case CONV_REMOVE_CONVERSATION:
      if (targetConversation) {
        // As with lines, a selected conversation is deselected before it is deleted.
        if (targetConversation == c) {
          select(nullptr);
          fillForm();
        }
        const String key = scenario.conversations.dataKey(targetConversation);
        scenario.conversations.removeKey(key);
        fillLists();
      }
      break;
    case CONV_EDIT_RESPONSE:
      if (current && targetLine) {
        selectLine(targetLine);
        fillForm();
        fillLists();
      }
      break;
    case CONV_MOVE_UP:
    case CONV_MOVE_DOWN:
      if (current && targetKey) {
        const Int i = findText(current->answers, *targetKey);
        // A key no longer among the answers gives a negative index and is skipped. Moving up from
        // index 0 asks for -1, which MoveEntry clamps to 0, so the order stays.
        if (i >= 0) MoveEntry(current->answers, i, action == CONV_MOVE_UP ? i - 1 : i + 1);
        fillForm();
      }
      break;
    case CONV_REMOVE_RESPONSE:
      if (current && targetLine) {
        const Int i = findText(current->answers, c->lines.dataKey(targetLine));
        // Only the link is removed; the line itself stays in the conversation.
        if (i >= 0) RemoveKeepingOrder(current->answers, i);
        fillForm();
      }
      break;
    case CONV_COPY_ANSWERS:
      if (current) {
        // The clipboard holds keys, not lines. Pasted into another conversation, a key that names
        // no line there gets no row in the response list.
        answerClipboard = current->answers;
        fillLists();
      }
      break;
    case CONV_PASTE_ANSWERS:
      if (current && answerClipboard.count()) {
        const Memc<String> keys = answerClipboard;
        for (const String &key : keys) {
          includeText(current->answers, key);
          fillLists();
        }
      }
      break;
    default: break;
  }
}

// The lists are emptied before the rows that supplied their data are freed.
void GUI_EditorConversation::release() {
  conversationList.clear();
  lineList.clear();
  responseList.clear();
  conversationRows.freeAll();
  lineRows.freeAll();
  responseRows.freeAll();
}

// ---------------------------------------------------------------------------------------------
// What the modes ask of the editor.

void selectConversationLine(const String &key) {
  GUI_EditorConversation &w = guiEditorConversation;
  Conversation *c = w.conversation();
  if (!c) return;
  // The windows are shown only if they have been created, but the selection is set either way.
  if (w.made()) w.open();
  w.selectLine(&createRecord(c->lines, key));
}

void rebuildConversationEditor() {
  GUI_EditorConversation &w = guiEditorConversation;
  // The mode picked its conversation through the editor state; the line goes with it.
  Conversation *c = w.conversation();
  editorCurrentConversation = c;
  // Found again by key, because only the key is sure to describe the line the editor state means.
  // An empty or unknown key leaves no line selected.
  editorCurrentLine = c && editorState.lineKey.is() ? c->lines.find(editorState.lineKey) : nullptr;
  // The selection above is restored even without windows; only the display work needs them.
  if (!w.made()) return;
  w.open();
  w.fillLists();
}

void refreshConversationEditor() {
  // Refills the form and, through it, the responses; the conversation and line lists are left as
  // they are.
  if (guiEditorConversation.made()) guiEditorConversation.fillForm();
}

void installConversationEditor() {
  // An action already installed on the shared menu is kept, so calling this again changes nothing.
  if (!editorContextMenu.runAction)
    editorContextMenu.runAction = [](Int action, void *target) { guiEditorConversation.menuAction(action, target); };
}
