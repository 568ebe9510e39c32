/*
 * Edits the scenario's custom workers through one working copy. Selecting a row loads a stored
 * worker into the copy; a change in the form runs apply, which reads the controls into the copy
 * and commits it, and refresh then writes the copy back into the controls. The copy and its record
 * are tied by key alone, so a commit whose key has no record does nothing. The lists show row
 * arrays held by the same object, and the rows carry the keys by which the handlers find the real
 * records. create comes first, as it loads the controls the handlers look up.
 */
#include "game/editor/editor_custom_workers.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/number_text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/math/random.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"
#include "game/content/name_database.h"
#include "game/content/scenario.h"
#include "game/base/image_get.h"
#include "game/editor/image_picker.h"

using namespace Ko;

GUI_EditorCustomWorkers guiEditorCustomWorkers;

namespace {
// The pointer must be the one create registers with each func, a GUI_EditorCustomWorkers passed as
// this; the cast checks nothing.
GUI_EditorCustomWorkers &Self(void *window) { return *static_cast<GUI_EditorCustomWorkers *>(window); }

struct FlagField {
  const Char *element;
  Bool WannabeWorker::*field;
};
// create and apply walk this table, but refresh sets the boxes one by one, so a new flag needs a
// row here and a line there.
const FlagField FlagFields[] = {{u"lock", &WannabeWorker::locked},
                                {u"eternal", &WannabeWorker::eternal},
                                {u"events", &WannabeWorker::hasEvents},
                                {u"level", &WannabeWorker::fixedLevel},
                                {u"salary", &WannabeWorker::fixedSalary}};

// The list reads its cells out of ListElm by byte offset and size, so these columns fit rows of
// that type alone, and the count given to setColumns must match the array.
void Columns(List<ListElm> &list) {
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.1f, String()),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.4f, String(u"Name")),
  };
  list.create().setColumns(columns, 2, false);
}

// A dialog window whose close button hides it.
void CloseHides(GuiObjs &w, const Char *name) {
  Window &dialog = w.get<Window>(name, GO_WINDOW);
  // Here the callback receives the dialog itself, not the editor, hence the cast to Window.
  dialog.buttons[2].func([](void *d) { static_cast<Window *>(d)->hide(); }, &dialog);
  dialog.buttons[2].show();
}
}  // namespace

// Releases first, so a second create starts from empty lists. The desktop gets the objects once
// they are loaded and wired, and the editor ends hidden until open.
void GUI_EditorCustomWorkers::create() {
  release();
  loadFile(AssetIds::Gui::EditorCustomWorkers);
  CloseHides(*this, u"at");
  CloseHides(*this, u"nw");
  Columns(workerList);
  Columns(professionList);
  Columns(traitList);
  Columns(catalogueList);
  get(u"cw", GO_REGION).add(workerList);
  get(u"pl", GO_REGION).add(professionList);
  get(u"at", GO_REGION).add(catalogueList);
  get(u"traits", GO_REGION).add(traitList);
  workerList.func([](void *w) { Self(w).onSelectWorker(); }, this);
  professionList.func([](void *w) { Self(w).onSelectProfession(); }, this);
  catalogueList.func([](void *w) { Self(w).onSelectCatalogueTrait(); }, this);

  for (const FlagField &f : FlagFields)
    get<CheckBox>(f.element, GO_CHECKBOX).func([](void *w) { Self(w).onField(); }, this);
  // A name is unique only within its control type: "level" and "salary" are each a text line and a
  // check box, and "prof" is a text line and a window. The GO_ code picks the one meant.
  for (const Char *name : {u"name", u"key", u"prof", u"level", u"salary", u"model", u"portrait"})
    get<TextLine>(name, GO_TEXTLINE).func([](void *w) { Self(w).onField(); }, this);
  get(u"prof", GO_TEXTLINE).disabled(true);
  get(u"portrait", GO_IMAGE);
  get<Button>(u"changeIcon", GO_BUTTON).func([](void *w) { Self(w).onChangePortrait(); }, this);
  get<Button>(u"new", GO_BUTTON).func([](void *w) { Self(w).onNew(); }, this);
  get<Button>(u"randN", GO_BUTTON).func([](void *w) { Self(w).onRandomName(); }, this);
  get(u"nw_key", GO_TEXTLINE);
  get(u"nw_name", GO_TEXTLINE);
  get<Button>(u"nw_create", GO_BUTTON).func([](void *w) { Self(w).onCreate(); }, this);
  get<Button>(u"addT", GO_BUTTON).func([](void *w) { Self(w).onShowTraits(); }, this);
  get(u"nt", GO_TEXTLINE);
  get<Button>(u"addTrait", GO_BUTTON).func([](void *w) { Self(w).onAddTrait(); }, this);
  get<Button>(u"removeT", GO_BUTTON).func([](void *w) { Self(w).onRemoveTrait(); }, this);
  get(u"prof", GO_WINDOW);
  get<Button>(u"showProf", GO_BUTTON).func([](void *w) { Self(w).onShowProfessions(); }, this);
  get<Button>(u"remove", GO_BUTTON).func([](void *w) { Self(w).onRemove(); }, this);
  get<Button>(u"random", GO_BUTTON).func([](void *w) { Self(w).onRandomTraits(); }, this);
  get(u"", GO_SLIDER);
  get<Button>(u"randomize", GO_BUTTON).func([](void *w) { Self(w).onRandomLook(); }, this);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  get(u"at", GO_WINDOW).hide();
  get(u"nw", GO_WINDOW).hide();
  hide();
}

void GUI_EditorCustomWorkers::open() {
  get(u"", GO_WINDOW).show();
  rebuildWorkerList();
}

void GUI_EditorCustomWorkers::commit() {
  // After a removal the copy still holds the old key; the lookup then fails, so a late commit
  // cannot bring the removed worker back.
  if (WannabeWorker *stored = scenario.customWorkers.find(workingCopy.key)) *stored = workingCopy;
}

namespace {
// The key of the icon dictionary's entry that shows the image; empty for none.
String IconKeyOf(const CacheRef<Image> &image) {
  // Walks the icons from index 0 and stops at the first match, so where two icons share an image
  // the lower index gives the key, whichever key was typed.
  if (!image.is()) return String();
  const UID id = image.id();
  for (Int i = 0; i < scenario.icons.count(); ++i)
    if (scenario.icons[i].imageId == id) return scenario.icons.key(i);
  return String();
}
}  // namespace

void GUI_EditorCustomWorkers::apply() {
  // Without a stored worker under the copy's key, as before the first selection, the form is
  // ignored.
  if (!scenario.customWorkers.find(workingCopy.key)) return;
  WannabeWorker &c = workingCopy;
  // The rename comes before the other fields because the closing commit finds the record by the
  // copy's key. The worker rows carry keys too, so they are rebuilt after it.
  if (renameWorkingCopy(scenario.customWorkers, c, get<TextLine>(u"key", GO_TEXTLINE).text)) rebuildWorkerList();
  for (const FlagField &f : FlagFields) c.*f.field = get<CheckBox>(f.element, GO_CHECKBOX).on != 0;
  c.name = get<TextLine>(u"name", GO_TEXTLINE).text;
  c.professionKey = get<TextLine>(u"prof", GO_TEXTLINE).text;
  // Truncated toward zero, as the cast does.
  const String &level = get<TextLine>(u"level", GO_TEXTLINE).text, &salary = get<TextLine>(u"salary", GO_TEXTLINE).text;
  // The typed text is compared with the text the stored number would show, so an untouched line
  // never rewrites the number. A level of 3 with "4.7" typed becomes 4.
  if (formChanged(String(c.level), level)) c.level = Int(ParseFloat(level()));
  if (formChanged(String(c.salary), salary)) c.salary = Int(ParseFloat(salary()));
  const String &model = get<TextLine>(u"model", GO_TEXTLINE).text;
  if (formChanged(c.model.valid() ? c.model.toUidText() : String(), model)) {
    UID id;
    // Text that does not parse as an id, an emptied line included, leaves the worker with a zero
    // id.
    if (!id.fromUidText(model())) id.zero();
    c.model = id;
  }
  // The portrait by the key of its icon.
  const String &portrait = get<TextLine>(u"portrait", GO_TEXTLINE).text;
  // An image without an icon shows as an empty line. That line then compares as unchanged, so such
  // a portrait survives other edits. A changed line sets the portrait for a known key, clears it
  // when emptied and keeps it for an unknown key.
  if (formChanged(IconKeyOf(c.portrait), portrait)) {
    if (const ImageGet *icon = scenario.icons.find(portrait)) c.portrait = icon->image();
    else if (!portrait.is()) c.portrait.clear();
  }
  commit();
}

void GUI_EditorCustomWorkers::onField() {
  apply();
  refresh();
}

void GUI_EditorCustomWorkers::onChangePortrait() {
  // Typed text goes into the copy before the picker opens, since the next refresh overwrites the
  // form from the copy.
  apply();
  imagePicker.pickImage(workingCopy.portrait, this);
}

void GUI_EditorCustomWorkers::refresh() {
  // The copy reaches its record first: the picker's pick lands in the copy.
  commit();
  const WannabeWorker &c = workingCopy;
  // The sets are quiet because a callback here would run onField, which would apply a form only
  // half filled from the copy.
  get<CheckBox>(u"lock", GO_CHECKBOX).set(c.locked, QUIET);
  get<CheckBox>(u"eternal", GO_CHECKBOX).set(c.eternal, QUIET);
  get<TextLine>(u"name", GO_TEXTLINE).set(c.name, QUIET);
  get<TextLine>(u"key", GO_TEXTLINE).set(c.key, QUIET);
  get<TextLine>(u"prof", GO_TEXTLINE).set(c.professionKey, QUIET);
  // The shown numbers and id read back to what they show, so they are set quietly.
  get<TextLine>(u"salary", GO_TEXTLINE).set(String(c.salary), QUIET);
  get<CheckBox>(u"salary", GO_CHECKBOX).set(c.fixedSalary, QUIET);
  get<TextLine>(u"level", GO_TEXTLINE).set(String(c.level), QUIET);
  get<CheckBox>(u"level", GO_CHECKBOX).set(c.fixedLevel, QUIET);
  get<CheckBox>(u"events", GO_CHECKBOX).set(c.hasEvents, QUIET);
  get<TextLine>(u"model", GO_TEXTLINE).set(c.model.valid() ? c.model.toUidText() : String(), QUIET);
  get<GuiImage>(u"portrait", GO_IMAGE).image = c.portrait;
  get<TextLine>(u"portrait", GO_TEXTLINE).set(IconKeyOf(c.portrait), QUIET);
  rebuildTraitList();
}

void GUI_EditorCustomWorkers::rebuildWorkerList() {
  // The list lets go of its data before the rows it shows are cleared, then takes the new ones.
  // The rows run from the last worker to the first: indexes 0, 1, 2 appear as 2, 1, 0.
  workerList.clearData(1);
  workerRows.clear();
  const ContentMap<WannabeWorker> &all = scenario.customWorkers;
  for (Int i = all.count() - 1; i >= 0; --i) WannabeWorker::copyToListRow(workerRows.New(), &all[i]);
  workerList.setData(workerRows);
}

void GUI_EditorCustomWorkers::rebuildTraitList() {
  traitList.clearData(1);
  traitRows.clear();
  // Unlike the other lists, the traits keep their stored order. The key in the row is what
  // onRemoveTrait later uses.
  for (Int i = 0; i < workingCopy.traits.count(); ++i) {
    const Trait &t = workingCopy.traits[i];
    traitRows.New().set(t.name, t.icon, t.key);
  }
  traitList.setData(traitRows);
}

void GUI_EditorCustomWorkers::onSelectWorker() {
  // Edits to the old worker are stored before the copy is replaced. The row is looked up
  // afterwards because a rename in apply rebuilds the rows.
  apply();
  if (const ListElm *row = workerList.visToData(workerList.cursor))
    if (const WannabeWorker *stored = scenario.customWorkers.find(row->key)) workingCopy = *stored;
  refresh();
}

void GUI_EditorCustomWorkers::onSelectProfession() {
  const ListElm *row = professionList.visToData(professionList.cursor);
  if (!row) return;
  workingCopy.professionKey = row->key;
  // The refresh puts the new key into the "prof" line; otherwise the next apply would read the old
  // key from that line and undo the choice.
  refresh();
  commit();
  get(u"prof", GO_WINDOW).hide();
}

// Adds nothing yet: it fills the "nt" line, which onAddTrait reads.
void GUI_EditorCustomWorkers::onSelectCatalogueTrait() {
  if (const ListElm *row = catalogueList.visToData(catalogueList.cursor))
    get<TextLine>(u"nt", GO_TEXTLINE).set(row->key, QUIET);
}

// Makes no record; it opens the dialog with a proposed name, and onCreate does the rest.
void GUI_EditorCustomWorkers::onNew() {
  openEditorDialog(get(u"nw", GO_WINDOW));
  String name;
  pickRandomName(NameDatabase, name, String(u"chr"), String(u"firstName"));
  get<TextLine>(u"nw_name", GO_TEXTLINE).set(name, QUIET);
  rebuildWorkerList();
}

void GUI_EditorCustomWorkers::onRandomName() {
  const Bool female = Random(2u) == 1;
  String name;
  pickRandomName(NameDatabase, name, String(u"chr"), String(female ? u"female" : u"male"));
  workingCopy.name = name;
  // Shows the name in the form at once, as the next apply takes the name from the control.
  refresh();
  commit();
}

void GUI_EditorCustomWorkers::onCreate() {
  String key = get<TextLine>(u"nw_key", GO_TEXTLINE).text;
  // An empty or taken key is replaced by the text of a fresh id, so getOrCreate below makes a new
  // record and an existing worker is not overwritten.
  if (!key.is() || scenario.customWorkers.contains(key)) {
    UID id;
    key = id.makeNew().toText();
  }
  WannabeWorker &made = *scenario.customWorkers.getOrCreate(key);
  made.key = key;
  made.name = get<TextLine>(u"nw_name", GO_TEXTLINE).text;
  get(u"nw", GO_WINDOW).hide();
  // The working copy stays on the worker edited before; the new one is edited once its row is
  // selected.
  refresh();
  rebuildWorkerList();
}

void GUI_EditorCustomWorkers::onShowTraits() {
  openEditorDialog(get(u"at", GO_WINDOW));
  catalogueList.clearData(1);
  catalogueRows.clear();
  for (Int i = WorkerTraitCatalogue.count() - 1; i >= 0; --i) {
    const TraitDefinition &t = WorkerTraitCatalogue[i];
    catalogueRows.New().set(t.name, t.icon, t.key);
  }
  catalogueList.setData(catalogueRows);
  commit();
}

void GUI_EditorCustomWorkers::onAddTrait() {
  const String &wanted = get<TextLine>(u"nt", GO_TEXTLINE).text;
  for (Int i = WorkerTraitCatalogue.count() - 1; i >= 0; --i) {
    const TraitDefinition &t = WorkerTraitCatalogue[i];
    if (!Equal(t.key, wanted)) continue;
    // A trait already held is fetched and filled again, so adding it twice leaves one entry.
    Trait &held = *workingCopy.traits.getOrCreate(t.key);
    held.key = t.key;
    held.icon = t.icon;
    held.name = t.name;
    held.desc = t.desc;
    break;
  }
  commit();
  refresh();
  get(u"at", GO_WINDOW).hide();
}

void GUI_EditorCustomWorkers::onRemoveTrait() {
  if (const ListElm *row = traitList.visToData(traitList.cursor)) {
    const String key = row->key;
    workingCopy.traits.removeKey(key);
  }
  commit();
  rebuildTraitList();
}

void GUI_EditorCustomWorkers::onShowProfessions() {
  openEditorDialog(get(u"prof", GO_WINDOW));
  professionList.clearData(1);
  professionRows.clear();
  const ContentMap<Profession> &all = scenario.professions;
  for (Int i = all.count() - 1; i >= 0; --i) professionRows.New().set(all[i].title, CacheRef<Image>(), all.key(i));
  professionList.setData(professionRows);
}

void GUI_EditorCustomWorkers::onRemove() {
  if (const ListElm *row = workerList.visToData(workerList.cursor)) {
    const String key = row->key;
    scenario.customWorkers.removeKey(key);
  }
  rebuildWorkerList();
}

void GUI_EditorCustomWorkers::onRandomTraits() {
  // Clearing first means the new draw replaces the old traits. A slider value of 0.5 passes 20 to
  // generateTraits.
  workingCopy.traits.clear();
  workingCopy.generateTraits(40 * get<Slider>(u"", GO_SLIDER).value);
  commit();
  rebuildTraitList();
}

void GUI_EditorCustomWorkers::onRandomLook() {
  const Profession *job = scenario.professions.find(workingCopy.professionKey);
  // Without a known profession nothing is drawn and both looks stay as they were.
  if (!job) return;
  workingCopy.headVariant = Int(Random(7u));
  // The outfit is drawn at hiring; the draw keeps the generator's order of the three looks.
  Random(UInt(job->outfits.count()));
  workingCopy.bodyVariant = Int(Random(5u));
}

// The lists are cleared before the row arrays they show are freed.
void GUI_EditorCustomWorkers::release() {
  for (List<ListElm> *list : {&workerList, &professionList, &traitList, &catalogueList}) list->clear();
  for (Memc<ListElm> *rows : {&workerRows, &professionRows, &traitRows, &catalogueRows}) rows->freeAll();
}
