/*
 * Edits the scenario's residents through one form backed by workingCopy, with small tables that
 * tie each control to a member of Resident. A control's change runs onField: apply reads the form
 * into the copy and stores it, then refresh shows the copy again. The list shows whole copies of
 * the residents, so adding, removing or renaming one has to be followed by fillResidents. The
 * group chooser changes the copy directly and then refreshes the form. create builds the lists and
 * connects the callbacks, so it comes before any use of the form.
 */
#include "game/editor/editor_residents.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/number_text.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/characters/social_group.h"
#include "game/content/name_database.h"
#include "game/content/scenario.h"
#include "game/content/special_guests.h"
#include "game/editor/image_picker.h"

using namespace Ko;

GUI_EditorResidents guiEditorResidents;

namespace {
GUI_EditorResidents &Self(void *window) { return *static_cast<GUI_EditorResidents *>(window); }

// The text lines and boxes that hold one text of the resident each.
struct TextField {
  // kind chooses between TextLine and TextBox, and has to match the element's type in the loaded
  // window because SetText and GetText look the element up by it.
  const Char *element;
  Byte kind;
  String Resident::*field;
};
// create, refresh and apply walk this table, so one new entry connects, shows and reads back
// another text.
const TextField TextFields[] = {
    {u"name", GO_TEXTLINE, &Resident::name},       {u"desc", GO_TEXTBOX, &Resident::desc},
    {u"special", GO_TEXTLINE, &Resident::special}, {u"welcome", GO_TEXTLINE, &Resident::welcome},
    {u"goodbay", GO_TEXTLINE, &Resident::goodbye},
};
// The flags are bytes: refresh shows any value but 0 as checked, and apply stores 1 or 0.
struct CheckField {
  const Char *element;
  Byte Resident::*field;
};
const CheckField CheckFields[] = {
    {u"lock", &Resident::locked}, {u"tenant", &Resident::tenant}, {u"gender", &Resident::isMale}};

// The ten number lines: the five stats, then the five companion values.
const Char *const NumberElements[] = {u"stat1", u"stat2", u"stat3", u"stat4", u"stat5",
                                      u"g1",    u"g2",    u"g3",    u"g4",    u"g5"};
// i runs from 0 to 9 in the order of NumberElements, so 0 is stat1 and 5 is g1; the two arrays
// must keep the same order. The result refers to the resident's own member, which lets apply
// assign through it.
Flt &NumberField(Resident &r, Int i) {
  FavoriteFood &s = r.stats;
  Flt *const fields[] = {&s.stat1, &s.stat2, &s.stat3, &s.stat4, &s.stat5, &s.g1, &s.g2, &s.g3, &s.g4, &s.g5};
  return *fields[i];
}

// The separator survives a round trip: "Hi" and "Bye" become "Hi , Bye", which splitBarks cuts at
// the comma and trims back to the same two barks. No barks give an empty text.
String JoinBarks(const Memc<String> &barks) {
  String out;
  for (Int i = 0; i < barks.count(); ++i) {
    if (i) out += u" , ";
    out += barks[i];
  }
  return out;
}

void SetText(GuiObjs &w, const Char *element, Byte kind, const String &text) {
  if (kind == GO_TEXTBOX) w.get<TextBox>(element, GO_TEXTBOX).set(text, QUIET);
  else w.get<TextLine>(element, GO_TEXTLINE).set(text, QUIET);
}
const String &GetText(GuiObjs &w, const Char *element, Byte kind) {
  if (kind == GO_TEXTBOX) return w.get<TextBox>(element, GO_TEXTBOX).text;
  return w.get<TextLine>(element, GO_TEXTLINE).text;
}
}  // namespace

void splitBarks(Memc<String> &barks, const String &text) {
  barks.clear();
  TextSplit(MemPtr<String>(barks), text(), u',');
  for (Int i = 0; i < barks.count(); ++i) barks[i].trim();
}

void GUI_EditorResidents::create() {
  release();
  loadFile(AssetIds::Gui::EditorResidents);
  // The columns read members of Resident by offset, so the list needs no separate row type.
  const ListColumn columns[] = {
      ListColumn(MEMBER_STRING, offsetof(Resident, name), sizeof(String), 0.45f, String(u"Name")),
      ListColumn(MEMBER_STRING, offsetof(Resident, socialGroup), sizeof(String), 0.2f, String(u"Social Group")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(Resident, portrait), sizeof(CacheRef<Image>), 0.1f, String(u"Icon")),
  };
  residentList.create().setColumns(columns, Int(sizeof(columns) / sizeof(columns[0])), false);
  residentList.cursorMode = 2;
  get(u"r", GO_REGION).add(residentList);
  residentList.func([](void *w) { Self(w).onSelectResident(); }, this);
  const ListColumn groupColumns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.1f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.3f, String(u"Name")),
  };
  groupList.create().setColumns(groupColumns, 2, false);
  get(u"sg", GO_REGION).add(groupList);
  groupList.func([](void *w) { Self(w).onSelectGroup(); }, this);
  get(u"sg", GO_WINDOW).hide();

  // Every callback runs as the control changes, so the copy never lags behind what is shown.
  get<Button>(u"setSg", GO_BUTTON).func([](void *w) { Self(w).openGroupChooser(); }, this, true);
  for (const Char *line : {u"key", u"group", u"custom"})
    get<TextLine>(line, GO_TEXTLINE).func([](void *w) { Self(w).onField(); }, this, true);
  for (const TextField &f : TextFields) {
    if (f.kind == GO_TEXTBOX) get<TextBox>(f.element, GO_TEXTBOX).func([](void *w) { Self(w).onField(); }, this, true);
    else get<TextLine>(f.element, GO_TEXTLINE).func([](void *w) { Self(w).onField(); }, this, true);
  }
  for (const CheckField &f : CheckFields)
    get<CheckBox>(f.element, GO_CHECKBOX).func([](void *w) { Self(w).onField(); }, this, true);
  for (const Char *element : NumberElements)
    get<TextLine>(element, GO_TEXTLINE).func([](void *w) { Self(w).onField(); }, this, true);
  get<TextBox>(u"barks", GO_TEXTBOX).func([](void *w) { Self(w).onField(); }, this, true);
  get(u"portrait", GO_IMAGE);
  get<Button>(u"portrait", GO_BUTTON).func([](void *w) { Self(w).onChangePortrait(); }, this, true);
  get<Button>(u"new", GO_BUTTON).func([](void *w) { Self(w).onNew(); }, this, true);
  get(u"nw", GO_WINDOW);
  get(u"nKey", GO_TEXTLINE);
  get(u"nName", GO_TEXTLINE);
  get<Button>(u"create", GO_BUTTON).func([](void *w) { Self(w).onCreate(); }, this, true);
  get<Button>(u"remove", GO_BUTTON).func([](void *w) { Self(w).onRemove(); }, this, true);
  get<Button>(u"default", GO_BUTTON).func([](void *w) { Self(w).onDefault(); }, this, true);
  get<Button>(u"AddRR", GO_BUTTON).func([](void *w) { openEditorDialog(Self(w).get(u"rr", GO_WINDOW)); }, this, true);
  get(u"rr", GO_WINDOW);
  get<Button>(u"confirmRR", GO_BUTTON).func([](void *) {}, this, true);
  // Filled here and again in open, since the rows do not follow later changes to the catalogue.
  fillResidents();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_EditorResidents::open() {
  get(u"", GO_WINDOW).show();
  fillResidents();
}

void GUI_EditorResidents::writeBack() {
  // Nothing is stored when the key has no entry, so a removed resident does not come back through
  // a later refresh.
  if (Resident *stored = scenario.residents.find(workingCopy.key)) *stored = workingCopy;
}

void GUI_EditorResidents::refresh() {
  // Storing first means that a caller which changed only the copy, such as onSelectGroup, needs
  // nothing more to save it.
  writeBack();
  get<TextLine>(u"key", GO_TEXTLINE).set(workingCopy.key, QUIET);
  get<TextLine>(u"group", GO_TEXTLINE).set(workingCopy.socialGroup, QUIET);
  for (const TextField &f : TextFields) SetText(*this, f.element, f.kind, workingCopy.*f.field);
  for (const CheckField &f : CheckFields) get<CheckBox>(f.element, GO_CHECKBOX).set(workingCopy.*f.field != 0, QUIET);
  for (Int i = 0; i < 10; ++i)
    get<TextLine>(NumberElements[i], GO_TEXTLINE).set(String(NumberField(workingCopy, i)), QUIET);
  get<TextBox>(u"barks", GO_TEXTBOX).set(JoinBarks(workingCopy.barks), QUIET);
  get<GuiImage>(u"portrait", GO_IMAGE).image = workingCopy.portrait;
  // An invalid model id shows as an empty line; apply builds the same text when it checks whether
  // the line was edited.
  get<TextLine>(u"custom", GO_TEXTLINE)
      .set(workingCopy.customModel.valid() ? workingCopy.customModel.toUidText() : String(), QUIET);
}

void GUI_EditorResidents::fillResidents() {
  residentList.clearData(1);
  residentRows.clear();
  const ContentMap<Resident> &all = scenario.residents;
  // Each row is a full copy taken now, so a changed name or portrait appears in the list only
  // after the next fill.
  for (Int i = all.count() - 1; i >= 0; --i) residentRows.New() = all[i];
  residentList.setData(residentRows);
}

void GUI_EditorResidents::onSelectResident() {
  apply();
  // Looked up after apply, since a rename in there rebuilds the rows. The row may be older than
  // the catalogue, so only its key is used and the current entry is loaded; if that key is gone,
  // the working copy stays as it was.
  const Resident *row = residentList.visToData(residentList.cursor);
  if (row)
    if (const Resident *stored = scenario.residents.find(row->key)) workingCopy = *stored;
  refresh();
}

void GUI_EditorResidents::openGroupChooser() {
  openEditorDialog(get(u"sg", GO_WINDOW));
  groupList.clearData(1);
  groupRows.clear();
  // The first row has an empty key, so choosing it takes the resident out of its group.
  groupRows.New().set(String(u"None"), CacheRef<Image>(), String());
  const ContentMap<SocialGroup> &groups = scenario.socialGroups;
  for (Int i = 0; i < groups.count(); ++i) SocialGroup::toListElement(groupRows.New(), &groups[i]);
  groupList.setData(groupRows);
}

void GUI_EditorResidents::onSelectGroup() {
  const ListElm *row = groupList.visToData(groupList.cursor);
  if (!row) return;
  workingCopy.socialGroup = row->key;
  // The form has to be refreshed before any apply, which would read the old group from its line
  // and undo the choice.
  refresh();
  get(u"sg", GO_WINDOW).hide();
  writeBack();
}

void GUI_EditorResidents::onNew() {
  openEditorDialog(get(u"nw", GO_WINDOW));
  String name;
  // A random name is only a suggestion in the line; onCreate takes whatever stands there when the
  // resident is made.
  pickRandomName(NameDatabase, name, String(u"chr"), String(u"firstName"), String(), String());
  get<TextLine>(u"nName", GO_TEXTLINE).set(name, QUIET);
  fillResidents();
}

void GUI_EditorResidents::onCreate() {
  String key = get<TextLine>(u"nKey", GO_TEXTLINE).text;
  // An empty or already used key is replaced by the text of a new id, so creating never overwrites
  // a resident: typing "anna" twice gives one entry under "anna" and one under an id.
  if (!key.is() || scenario.residents.contains(key)) {
    UID id;
    key = id.makeNew().toText();
  }
  Resident &made = *scenario.residents.getOrCreate(key);
  // The entry carries its own key because the list rows are copies of it, and selecting or
  // removing a row goes by that member.
  made.key = key;
  made.name = get<TextLine>(u"nName", GO_TEXTLINE).text;
  get(u"nw", GO_WINDOW).hide();
  // The working copy is still the resident edited before; the new one is loaded once its row is
  // selected.
  refresh();
  fillResidents();
}

void GUI_EditorResidents::onRemove() {
  const Resident *row = residentList.visToData(residentList.cursor);
  if (!row) return;
  // The key is copied out of the row, which is gone once the list is refilled.
  const String key = row->key;
  scenario.residents.removeKey(key);
  fillResidents();
}

void GUI_EditorResidents::onDefault() {
  buildSpecialGuests();
  fillResidents();
}

void GUI_EditorResidents::apply() {
  // Without a stored entry, as after onRemove, the form is not read at all.
  if (!scenario.residents.find(workingCopy.key)) return;
  Resident &r = workingCopy;
  // The rename precedes writeBack, which looks for the entry under the copy's key. The list is
  // refilled because its rows still carry the old key.
  if (renameWorkingCopy(scenario.residents, r, get<TextLine>(u"key", GO_TEXTLINE).text)) fillResidents();
  r.socialGroup = get<TextLine>(u"group", GO_TEXTLINE).text;
  for (const TextField &f : TextFields) r.*f.field = GetText(*this, f.element, f.kind);
  for (const CheckField &f : CheckFields) r.*f.field = get<CheckBox>(f.element, GO_CHECKBOX).on ? 1 : 0;
  for (Int i = 0; i < 10; ++i) {
    const String &number = get<TextLine>(NumberElements[i], GO_TEXTLINE).text;
    // An untouched line is not parsed, so a stat of 1.2345 shown with fewer decimals keeps its
    // full value while another field is edited.
    if (formChanged(String(NumberField(r, i)), number)) NumberField(r, i) = ParseFloat(number());
  }
  const String &barks = get<TextBox>(u"barks", GO_TEXTBOX).text;
  // Splitting only an edited text keeps a bark that contains a comma in one piece, and keeps an
  // empty list from turning into one empty bark.
  if (formChanged(JoinBarks(r.barks), barks)) splitBarks(r.barks, barks);
  const String &custom = get<TextLine>(u"custom", GO_TEXTLINE).text;
  if (formChanged(r.customModel.valid() ? r.customModel.toUidText() : String(), custom)) {
    UID id;
    // A text that is not an id clears the model instead of leaving the former one in place.
    if (!id.fromUidText(custom())) id.zero();
    r.customModel = id;
  }
  writeBack();
}

void GUI_EditorResidents::onField() {
  apply();
  refresh();
}

void GUI_EditorResidents::onChangePortrait() {
  // Puts the form's values into the copy and the catalogue before the picker is given the copy's
  // portrait.
  apply();
  imagePicker.pickImage(workingCopy.portrait, this);
}

void GUI_EditorResidents::release() {
  residentList.clear();
  groupList.clear();
  residentRows.freeAll();
  groupRows.freeAll();
}
