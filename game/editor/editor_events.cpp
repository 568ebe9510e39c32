/*
 * Edits the scenario's events through a working copy and moves events, with their conversations
 * and scripts, to and from files. A form change runs apply, which reads the controls and commits,
 * then refresh, which shows the copy again. For export, the save window lists what goes along, the
 * user marks rows, and the file dialog calls saveEventFile with them. For import, loadEventFile
 * reads into eventFileContents, the load window lists that, and importMarked copies the marked
 * records into the scenario. The file dialog reaches these functions once installEventFileDialog
 * has bound them.
 */
#include "game/editor/editor_events.h"

#include <cmath>
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/number_text.h"
#include "engine/app/mouse.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/editor/editor_conversation.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_state.h"
#include "game/base/mode.h"

using namespace Ko;

GUI_EditorEvents guiEditorEvents;
GUI_EditorEventsLoad guiEditorEventsLoad;
GUI_EditorEventsSave guiEditorEventsSave;

namespace {
// Valid just for callbacks registered with a GUI_EditorEvents pointer; the load and save windows
// cast to their own types.
GUI_EditorEvents &Self(void *w) { return *static_cast<GUI_EditorEvents *>(w); }

struct TextField {
  const Char *element;
  Byte kind;
  String EventDef::*field;
};
// create, refresh and apply all walk this table, so a further string field needs one row here. The
// kind must match the control, since it decides between TextBox and TextLine.
const TextField TextFields[] = {
    {u"name", GO_TEXTLINE, &EventDef::name},          {u"c_key", GO_TEXTLINE, &EventDef::c_key},
    {u"extra", GO_TEXTLINE, &EventDef::extra},        {u"specific", GO_TEXTLINE, &EventDef::specific},
    {u"cmdIcon", GO_TEXTLINE, &EventDef::cmdIcon},    {u"swIcon", GO_TEXTLINE, &EventDef::swIcon},
    {u"condition", GO_TEXTBOX, &EventDef::condition}, {u"extraEfect", GO_TEXTBOX, &EventDef::extraEfect},
    {u"ignore", GO_TEXTBOX, &EventDef::ignore},       {u"swDesc", GO_TEXTBOX, &EventDef::swDesc},
    {u"swName", GO_TEXTLINE, &EventDef::swName},
};
struct FlagField {
  const Char *element;
  Byte EventDef::*field;
};
const FlagField FlagFields[] = {{u"lock", &EventDef::lock},
                                {u"showP", &EventDef::showP},
                                {u"force", &EventDef::force},
                                {u"canBeignored", &EventDef::canBeignored}};
// The position is the value stored in an event's target ("Worker" is 2), so reordering the names
// would change the meaning of existing events. The count passed to setData must follow the array.
const Char *const TargetNames[] = {u"None",   u"Guest",  u"Worker",   u"Any Character",
                                   u"Object", u"Animal", u"Location", u"Road"};
// Weights for the five buttons, on the scale of EventDef's weight: 30 puts the slider at 0.3.
const Flt RareSteps[] = {1, 10, 30, 60, 100};

String Decimals(Dbl value, Int precision) {
  char buffer[NumberTextBuffer];
  return String(FormatReal(value, buffer, precision));
}

// Returns a reference into the control, which lasts only as long as the control and its text do;
// apply copies it at once.
const String &FieldText(GuiObjs &w, const TextField &f) {
  return f.kind == GO_TEXTBOX ? w.get<TextBox>(f.element, GO_TEXTBOX).text : w.get<TextLine>(f.element, GO_TEXTLINE).text;
}

void CloseHides(GuiObjs &w, const Char *name) {
  Window &dialog = w.get<Window>(name, GO_WINDOW);
  // The dialog is its own callback argument, so the handler needs no editor.
  dialog.buttons[2].func([](void *d) { static_cast<Window *>(d)->hide(); }, &dialog);
  dialog.buttons[2].show();
}

void SetIcon(GuiObjs &w, const Char *name, const String &key) {
  GuiImage &image = w.get<GuiImage>(name, GO_IMAGE);
  // An empty key is not looked up. It and an unknown key both give an empty reference, so the icon
  // of the event shown before does not linger.
  const ImageGet *entry = key.is() ? scenario.icons.find(key) : nullptr;
  CacheRef<Image> got = entry ? entry->image() : CacheRef<Image>();
  image.setImage(got.get());
}

// Shared by the load and the save window, whose rows are both HubElem; the offsets fit no other
// row type.
const ListColumn HubColumns[] = {
    ListColumn(MEMBER_IMAGE_REF, offsetof(HubElem, markIcon), sizeof(CacheRef<Image>), 0.025f, String(u"Info")),
    ListColumn(MEMBER_IMAGE_REF, offsetof(HubElem, image3), sizeof(CacheRef<Image>), 0.04f, String(u"Info")),
    ListColumn(MEMBER_IMAGE_REF, offsetof(HubElem, kindIcon), sizeof(CacheRef<Image>), 0.05f, String(u"Info")),
    ListColumn(MEMBER_STRING, offsetof(HubElem, name), sizeof(String), -3.0f, String(u"Name")),
};

// A row of the list clicked this frame toggles its mark: the button released, the list the one
// the keyboard goes to, a row under its cursor.
void ToggleClicked(Memc<HubElem> &rows, List<HubElem> &list) {
  if (!Mouse.br(MOUSE_LEFT) || GUI.keyboard != static_cast<GuiObj *>(&list)) return;
  const HubElem *row = list.visToData(list.cursor);
  if (!row) return;
  // The list hands out a const row, so the matching element is found by address to change it. This
  // relies on the list showing the elements of this very array.
  for (HubElem &r : rows)
    if (&r == row) r.toggle();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The events editor.

void GUI_EditorEvents::create() {
  // Drops the lists of an earlier create before the controls are loaded again.
  release();
  loadFile(AssetIds::Gui::EditorEvents);
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.05f, String(u"Info")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), -2.0f, String(u"Name")),
  };
  list.create().setColumns(columns, 2, false);
  get(u"el", GO_REGION).add(list);
  list.func([](void *w) { Self(w).onSelect(); }, this);
  CloseHides(*this, u"newEvent");
  CloseHides(*this, u"nc");
  for (const TextField &f : TextFields) {
    if (f.kind == GO_TEXTBOX) get<TextBox>(f.element, GO_TEXTBOX).func([](void *w) { Self(w).onField(); }, this);
    else get<TextLine>(f.element, GO_TEXTLINE).func([](void *w) { Self(w).onField(); }, this);
  }
  for (const Char *line : {u"minFame", u"ignoreWait", u"rest", u"key"})
    get<TextLine>(line, GO_TEXTLINE).func([](void *w) { Self(w).onField(); }, this);
  for (const FlagField &f : FlagFields)
    get<CheckBox>(f.element, GO_CHECKBOX).func([](void *w) { Self(w).onField(); }, this);
  // These dialog lines get no callback: they are read when the dialog's create button is pressed.
  for (const Char *shown : {u"nsk", u"nsn", u"nc_key", u"nc_name"}) get(shown, GO_TEXTLINE);
  get<TextBox>(u"text", GO_TEXTBOX).func([](void *w) { Self(w).onField(); }, this);
  get(u"cmdIcon", GO_IMAGE);
  get(u"swIcon", GO_IMAGE);
  get<Slider>(u"rare", GO_SLIDER).func([](void *w) { Self(w).onField(); }, this);
  ComboBox &target = get<ComboBox>(u"target", GO_COMBOBOX);
  target.menu.setData(TargetNames, 8);
  // Starts on "Guest", quietly and before the callback is attached, so that no apply runs while
  // the form is still being built.
  target.set(1, QUIET);
  target.func([](void *w) { Self(w).onField(); }, this);
  // A lambda must capture nothing to become a plain callback, so it cannot carry its step; hence
  // one lambda for each button.
  static const GuiCallback rares[] = {[](void *w) { Self(w).setRare(RareSteps[0]); },
                                      [](void *w) { Self(w).setRare(RareSteps[1]); },
                                      [](void *w) { Self(w).setRare(RareSteps[2]); },
                                      [](void *w) { Self(w).setRare(RareSteps[3]); },
                                      [](void *w) { Self(w).setRare(RareSteps[4]); }};
  const Char *const rareButtons[] = {u"r1", u"r2", u"r3", u"r4", u"r5"};
  for (Int i = 0; i < 5; ++i) get<Button>(rareButtons[i], GO_BUTTON).func(rares[i], this);
  static const struct {
    const Char *name;
    GuiCallback call;
  } buttons[] = {
      {u"new", [](void *w) { openEditorDialog(Self(w).get(u"newEvent", GO_WINDOW)); }},
      {u"Create", [](void *w) { Self(w).onCreate(); }},
      {u"new_con", [](void *w) { Self(w).onNewConversation(); }},
      {u"nc_create", [](void *w) { Self(w).onCreateConversation(); }},
      {u"moveTo", [](void *w) { Self(w).onMoveTo(); }},
      {u"remove", [](void *w) { Self(w).onRemove(); }},
      {u"default", [](void *w) { Self(w).onDefault(); }},
      {u"load", [](void *w) { Self(w).onLoad(); }},
      {u"save", [](void *w) { Self(w).onSave(false); }},
      {u"sall", [](void *w) { Self(w).onSave(true); }},
  };
  for (const auto &b : buttons) get<Button>(b.name, GO_BUTTON).func(b.call, this);
  get(u"newEvent", GO_WINDOW).hide();
  get(u"nc", GO_WINDOW).hide();
  rebuildList();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_EditorEvents::open() {
  get(u"s", GO_WINDOW).show();
  // Picks up events added, renamed or removed in the scenario while the window was hidden.
  rebuildList();
}

void GUI_EditorEvents::commit() { commitWorkingCopy(scenario.events, workingCopy); }

void GUI_EditorEvents::refresh() {
  // The copy is stored before it is shown, so a handler that changes the copy needs just a refresh
  // to save the change as well.
  commit();
  const EventDef &e = workingCopy;
  get<TextLine>(u"minFame", GO_TEXTLINE).set(String(e.minFame), QUIET);
  get<TextLine>(u"name", GO_TEXTLINE).set(e.name, QUIET);
  get<TextLine>(u"key", GO_TEXTLINE).set(e.key, QUIET);
  // The slider holds a hundredth of the weight: 60 is shown as 0.6. All sets here are quiet, as a
  // callback would apply a half-filled form.
  get<Slider>(u"rare", GO_SLIDER).set(e.weight * 0.01f, QUIET);
  for (const FlagField &f : FlagFields) get<CheckBox>(f.element, GO_CHECKBOX).set(e.*f.field != 0, QUIET);
  get<TextLine>(u"rest", GO_TEXTLINE).set(Decimals(e.rest, 1), QUIET);
  get<ComboBox>(u"target", GO_COMBOBOX).set(e.target, QUIET);
  for (const TextField &f : TextFields) {
    if (f.kind == GO_TEXTBOX) get<TextBox>(f.element, GO_TEXTBOX).set(e.*f.field, QUIET);
    else get<TextLine>(f.element, GO_TEXTLINE).set(e.*f.field, QUIET);
  }
  get<TextLine>(u"ignoreWait", GO_TEXTLINE).set(String(e.ignoreWait), QUIET);
  SetIcon(*this, u"cmdIcon", e.cmdIcon);
  SetIcon(*this, u"swIcon", e.swIcon);
  const DialogueLine *first = firstLine();
  // Empty when the event has no conversation or the conversation has no start line.
  get<TextBox>(u"text", GO_TEXTBOX).set(first ? first->text : String(), QUIET);
}

// The result points into the scenario's own record, so a write through it takes effect without a
// commit. It is null when the conversation or its start line is not found.
DialogueLine *GUI_EditorEvents::firstLine() const {
  Conversation *talk = scenario.conversations.find(workingCopy.c_key);
  return talk ? talk->lines.find(talk->startLineKey) : nullptr;
}

void GUI_EditorEvents::rebuildList() {
  list.clearData(1);
  rows.clear();
  const ContentMap<EventDef> &all = scenario.events;
  for (Int i = all.count() - 1; i >= 0; --i) {
    ListElm &row = rows.New();
    row.text = all[i].name;
    // The map's key identifies the event, as names may repeat.
    row.key = all.key(i);
    if (all[i].lock) row.image2 = AssetIds::Image::recipe_lock;
  }
  list.setData(rows);
}

void GUI_EditorEvents::onSelect() {
  // Saves the old event's pending edits before the copy is replaced; the row is read afterwards,
  // since a rename rebuilds the rows.
  apply();
  selectWorkingCopy(list.visToData(list.cursor), scenario.events, workingCopy);
  refresh();
}

void GUI_EditorEvents::apply() {
  // Ignores the form while the copy has no stored event, as after a removal.
  if (!scenario.events.find(workingCopy.key)) return;
  EventDef &e = workingCopy;
  // The rename goes first, so that the commit at the end meets the record under its new key.
  if (renameWorkingCopy(scenario.events, e, get<TextLine>(u"key", GO_TEXTLINE).text)) rebuildList();
  // "text" shows the line of the conversation the form showed: not of one chosen now.
  const Bool sameConversation = Equal(e.c_key, get<TextLine>(u"c_key", GO_TEXTLINE).text);
  for (const TextField &f : TextFields) e.*f.field = FieldText(*this, f);
  for (const FlagField &f : FlagFields) e.*f.field = get<CheckBox>(f.element, GO_CHECKBOX).on ? 1 : 0;
  const String &minFame = get<TextLine>(u"minFame", GO_TEXTLINE).text;
  // Parsed only when the text differs from what the stored value shows, so an untouched line
  // cannot alter the value by a round trip through text.
  if (formChanged(String(e.minFame), minFame)) e.minFame = ParseFloat(minFame());
  const String &ignoreWait = get<TextLine>(u"ignoreWait", GO_TEXTLINE).text;
  if (formChanged(String(e.ignoreWait), ignoreWait)) e.ignoreWait = ParseFloat(ignoreWait());
  const String &restText = get<TextLine>(u"rest", GO_TEXTLINE).text;
  if (formChanged(Decimals(e.rest, 1), restText)) {
    // Parsed as a double so that the range can be checked before the cast, which is undefined for
    // values an int cannot hold. "2.9" gives 2 and "3000000000" gives 0.
    Dbl rest = ParseDbl(restText());
    // Truncated toward zero; what no int holds stays 0.
    e.rest = std::isfinite(rest) && std::fabs(rest) < 2147483647.0 ? Int(rest) : 0;
  }
  const Int target = get<ComboBox>(u"target", GO_COMBOBOX).selected;
  // A negative index means that no entry is selected, and the old target stays.
  if (target >= 0) e.target = target;
  // The slider shows a hundredth of the weight: only a moved one changes it.
  const Flt rare = get<Slider>(u"rare", GO_SLIDER).value;
  // The tolerance absorbs float rounding: 0.00001 on the slider is 0.001 of weight. A slider moved
  // to 0.45 stores about 45.
  if (std::fabs(rare - e.weight * 0.01f) > 1e-5f) e.weight = rare * 100;
  // "text" is the first line of the event's conversation.
  const String &text = get<TextBox>(u"text", GO_TEXTBOX).text;
  // Null when the conversation was just changed or has no first line; the text is then dropped,
  // and refresh shows the right one.
  if (DialogueLine *first = sameConversation ? firstLine() : nullptr)
    if (formChanged(first->text, text)) first->text = text;
  commit();
}

void GUI_EditorEvents::onField() {
  apply();
  refresh();
}

void GUI_EditorEvents::setRare(Flt rare) {
  // Comes before the new weight is set, because apply may take the weight from the slider. The
  // refresh then moves the slider to match, so a later apply leaves the weight alone.
  apply();
  workingCopy.weight = rare;
  refresh();
}

void GUI_EditorEvents::onCreate() {
  commit();
  const String key = newRecordKey(get<TextLine>(u"nsk", GO_TEXTLINE).text);
  // A key already in use returns the existing event, and then just its name is replaced.
  EventDef &event = *scenario.events.getOrCreate(key);
  // An existing event keeps the key it was stored under, whatever letter case was typed.
  if (!event.key.is()) event.key = key;
  event.name = get<TextLine>(u"nsn", GO_TEXTLINE).text;
  rebuildList();
  get(u"newEvent", GO_WINDOW).hide();
}

void GUI_EditorEvents::onNewConversation() {
  openEditorDialog(get(u"nc", GO_WINDOW));
  // Proposals the user can change: an event with the key "fire" gets "event.fire". Nothing is made
  // until onCreateConversation.
  get<TextLine>(u"nc_name", GO_TEXTLINE).set(String(u"Event ") + workingCopy.name, QUIET);
  get<TextLine>(u"nc_key", GO_TEXTLINE).set(String(u"event.") + workingCopy.key, QUIET);
}

void GUI_EditorEvents::onCreateConversation() {
  const String key = get<TextLine>(u"nc_key", GO_TEXTLINE).text;
  // With a key already in use the event is linked to that conversation, whose lines stay while its
  // name is replaced.
  Conversation &talk = *scenario.conversations.getOrCreate(key);
  talk.key = key;
  talk.name = get<TextLine>(u"nc_name", GO_TEXTLINE).text;
  workingCopy.c_key = talk.key;
  get(u"nc", GO_WINDOW).hide();
  // Puts the new c_key into the form, since the next apply reads the key back from that line, and
  // commits the link.
  refresh();
}

void GUI_EditorEvents::onMoveTo() {
  // An event without a known conversation causes no change of mode; the window is still rebuilt
  // and refreshed below.
  if (scenario.conversations.contains(workingCopy.c_key)) {
    // The story mode's entry may replace the scenario from a test run's copy: look again after.
    const String key = workingCopy.c_key;
    setMode(ModeId::EditorStory);
    Conversation *talk = scenario.conversations.find(key);
    // The conversation is put into the editor state first, because selectConversationLine works on
    // the one found there.
    editorState.conversation = talk;
    editorState.conversationKey = talk ? scenario.conversations.dataKey(talk) : String();
    editorState.lineKey.free();
    // The line is selected only if it exists, as selecting an unknown key would add a line.
    if (talk && talk->lines.contains(talk->startLineKey)) editorState.lineKey = talk->startLineKey;
    if (editorState.lineKey.is()) selectConversationLine(editorState.lineKey);
  }
  rebuildConversationEditor();
  refreshConversationEditor();
}

void GUI_EditorEvents::onRemove() {
  commit();
  if (const ListElm *row = list.visToData(list.cursor)) {
    // Copied off the row, so the key does not depend on the list while the record goes.
    const String key = row->key;
    scenario.events.removeKey(key);
  }
  // Emptied before the refresh, which would otherwise commit and show the removed event again.
  workingCopy = EventDef();
  refresh();
  rebuildList();
}

void GUI_EditorEvents::onDefault() {
  scenario.addDefaultEvents();
  refresh();
}

void GUI_EditorEvents::onLoad() {
  // The dialog comes back through onLoad, bound to loadEventFile, which opens the load window.
  showEditorFileDialog(EventFileDialog, false);
  refresh();
}

void GUI_EditorEvents::onSave(Bool all) {
  // The export collects from the scenario's records, so pending form edits must be stored first.
  apply();
  guiEditorEventsSave.show();
  openEditorDialog(guiEditorEventsSave.get(u"", GO_WINDOW));
  // Fills the rows: with all set they cover each event of the scenario, otherwise just the one
  // being edited.
  guiEditorEventsSave.open(all);
}

void GUI_EditorEvents::release() {
  list.clear();
  rows.freeAll();
}

// ---------------------------------------------------------------------------------------------
// The load window.

void GUI_EditorEventsLoad::create() {
  release();
  loadFile(AssetIds::Gui::EditorEventsLoad);
  list.create().setColumns(HubColumns, 4, false);
  get(u"", GO_REGION).add(list);
  get<Button>(u"accept", GO_BUTTON).func([](void *w) { static_cast<GUI_EditorEventsLoad *>(w)->importMarked(); }, this);
  get<Button>(u"cancel", GO_BUTTON).func([](void *w) { static_cast<GUI_EditorEventsLoad *>(w)->hide(); }, this);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_EditorEventsLoad::rebuildList() {
  list.clearData(1);
  rows.clear();
  const EventFileContents &c = eventFileContents;
  // Events, conversations and scripts share one list. The kind is stored beside the key because
  // the same key may occur in more than one of the three maps.
  for (Int i = c.events.count() - 1; i >= 0; --i) rows.New().set(c.events[i].name, EVENT_FILE_EVENT, c.events.key(i));
  for (Int i = c.conversations.count() - 1; i >= 0; --i)
    rows.New().set(c.conversations[i].name, EVENT_FILE_CONVERSATION, c.conversations.key(i));
  for (Int i = c.scripts.count() - 1; i >= 0; --i)
    rows.New().set(c.scripts[i].name, EVENT_FILE_SCRIPT, c.scripts.key(i));
  list.setData(rows);
}

void GUI_EditorEventsLoad::importMarked() {
  const EventFileContents &c = eventFileContents;
  for (Int i = rows.count() - 1; i >= 0; --i) {
    const HubElem &row = rows[i];
    // Each record is imported on its own mark; marking an event does not bring its conversation
    // along.
    if (!row.marked) continue;
    switch (row.kind) {
      case EVENT_FILE_EVENT:
        if (const EventDef *from = c.events.find(row.key)) {
          EventDef &to = createRecord(scenario.events, row.key);
          to = *from;
          // The assignment replaces the whole record, key included, so the key is set again to the
          // one it is stored under.
          to.key = row.key;
        }
        break;
      case EVENT_FILE_CONVERSATION:
        if (const Conversation *from = c.conversations.find(row.key)) {
          Conversation &to = createRecord(scenario.conversations, row.key);
          to = *from;
          to.key = row.key;
        }
        break;
      case EVENT_FILE_SCRIPT:
        if (const Script *from = c.scripts.find(row.key)) {
          // The whole record, so the script runs the imported code: a read record has no chunk.
          Script &to = createRecord(scenario.scripts, row.key);
          to = *from;
          to.key = row.key;
        }
        break;
      default: break;
    }
  }
  // Imported events may be new or renamed, so the editor's list is built again.
  guiEditorEvents.rebuildList();
  hide();
}

// Meant to run each frame, as a click is seen just in the frame in which the button is released.
void GUI_EditorEventsLoad::update() { ToggleClicked(rows, list); }

void GUI_EditorEventsLoad::release() {
  list.clear();
  rows.freeAll();
}

// ---------------------------------------------------------------------------------------------
// The save window.

void GUI_EditorEventsSave::create() {
  release();
  loadFile(AssetIds::Gui::EditorEventsSave);
  list.create().setColumns(HubColumns, 4, false);
  get(u"", GO_REGION).add(list);
  get<Button>(u"accept", GO_BUTTON).func([](void *w) { static_cast<GUI_EditorEventsSave *>(w)->accept(); }, this);
  get<Button>(u"cancel", GO_BUTTON).func([](void *w) { static_cast<GUI_EditorEventsSave *>(w)->hide(); }, this);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_EditorEventsSave::open(Bool all) {
  list.clearData(1);
  rows.clear();
  EventExportSet set;
  if (all) {
    for (Int i = 0; i < scenario.events.count(); ++i) set.collectEvent(scenario.events.key(i));
  } else {
    // Goes by the key of the working copy, which onSave has just applied.
    set.collectEvent(guiEditorEvents.workingCopy.key);
  }
  // The export set holds plain keys, so the key also serves as the name shown; the load window has
  // the records and shows their names.
  for (Int i = set.events.count() - 1; i >= 0; --i) rows.New().set(set.events[i], EVENT_FILE_EVENT, set.events[i]);
  for (Int i = set.conversations.count() - 1; i >= 0; --i)
    rows.New().set(set.conversations[i], EVENT_FILE_CONVERSATION, set.conversations[i]);
  for (Int i = set.scripts.count() - 1; i >= 0; --i)
    rows.New().set(set.scripts[i], EVENT_FILE_SCRIPT, set.scripts[i]);
  list.setData(rows);
}

void GUI_EditorEventsSave::accept() {
  // Hiding leaves the rows in place. They must stay until the dialog calls saveEventFile, which
  // reads them.
  hide();
  showEditorFileDialog(EventFileDialog, true);
}

void GUI_EditorEventsSave::update() { ToggleClicked(rows, list); }

void GUI_EditorEventsSave::release() {
  list.clear();
  rows.freeAll();
}

// ---------------------------------------------------------------------------------------------
// The file dialog's funcs.

Bool saveEventFile(const String &path) {
  File f;
  // The data is built in memory first, so a failure in writeEventFile leaves the file at the path
  // untouched.
  f.writeMem(65536);
  Bool ok = writeEventFile(f, guiEditorEventsSave.rows, scenario);
  // Writing leaves the position at the end; the copy has to start from the beginning.
  f.pos(0);
  if (ok) ok = CopyToSafe(f, path);
  if (!ok) LogWarning(String(u"The event file could not be written to ") + path);
  return ok;
}

Bool loadEventFile(const String &path) {
  File f;
  if (!f.read(path)) {
    LogWarning(String(u"The event file does not open: ") + path);
    return false;
  }
  Bool ok = readEventFile(f, eventFileContents);
  if (!ok) LogWarning(String(u"Loading failed at data: the event file is damaged, nothing is imported: ") + path);
  // The window opens for a complete read alone. The rows are rebuilt either way, so they match
  // what eventFileContents holds after a failure too.
  if (ok) openEditorDialog(guiEditorEventsLoad.get(u"", GO_WINDOW));
  guiEditorEventsLoad.rebuildList();
  return ok;
}

void installEventFileDialog() {
  EditorFileDialog &d = editorState.fileDialogs[EventFileDialog];
  // A handler already bound is kept, so repeated calls change nothing. The lambda drops the Bool,
  // and a failure shows in the log alone.
  if (!d.onLoad) d.onLoad = [](const String &path) { loadEventFile(path); };
  if (!d.onSave) d.onSave = [](const String &path) { saveEventFile(path); };
}
