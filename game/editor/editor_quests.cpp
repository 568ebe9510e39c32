/*
 * Edits the scenario's quests through one form backed by workingCopy, while the entries themselves
 * stay in scenario.quests. A changed control runs onField, which pulls the form into the copy,
 * stores the copy under its key and shows the result again. Selecting a row first applies the
 * form, then loads the chosen entry into the copy. The row arrays are rebuilt from the catalogue
 * or from the copy and handed to the lists. create has to run before the form is used, since it
 * builds the lists and connects the callbacks.
 */
#include "game/editor/editor_quests.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/number_text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"

using namespace Ko;

GUI_EditorQuests guiEditorQuests;

namespace {
// The cast holds only for a callback registered with the editor's own this, so a callback that
// calls Self must be given that pointer.
GUI_EditorQuests &Self(void *window) { return *static_cast<GUI_EditorQuests *>(window); }

struct ScriptField {
  const Char *element;
  String QuestBase::*field;
};
// create, refresh and apply all walk this table, so a script added here is connected, shown and
// read back without further code.
const ScriptField ScriptFields[] = {{u"scriptArrival", &QuestBase::scriptArrival},
                                    {u"scriptFinishS", &QuestBase::scriptFinishS},
                                    {u"scriptFinishF", &QuestBase::scriptFinishF}};

// The callback's pointer is the dialog itself rather than the editor, hence the cast to Window
// instead of a call to Self.
void CloseHides(GuiObjs &w, const Char *name) {
  Window &dialog = w.get<Window>(name, GO_WINDOW);
  dialog.buttons[2].func([](void *d) { static_cast<Window *>(d)->hide(); }, &dialog);
  dialog.buttons[2].show();
}
}  // namespace

void GUI_EditorQuests::create() {
  // Running create again starts from empty lists and rows.
  release();
  loadFile(AssetIds::Gui::EditorQuests);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.05f, String(u"Info")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.05f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.4f, String(u"Name")),
  };
  questList.create().setColumns(columns, 3, false);
  get(u"g", GO_REGION).add(questList);
  questList.func([](void *w) { Self(w).onSelect(); }, this);
  const ListColumn rewardColumns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.05f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.4f, String(u"Name")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text2), sizeof(String), 0.1f, String(u"Name")),
  };
  rewardList.create().setColumns(rewardColumns, 3, false);
  get(u"rewardsList", GO_REGION).add(rewardList);
  get(u"addRew", GO_WINDOW).hide();
  CloseHides(*this, u"addRew");
  CloseHides(*this, u"nr");

  for (const Char *line : {u"key", u"name", u"location", u"popular", u"rest", u"repeat"})
    get<TextLine>(line, GO_TEXTLINE).func([](void *w) { Self(w).onField(); }, this);
  get<CheckBox>(u"lock", GO_CHECKBOX).func([](void *w) { Self(w).onField(); }, this);
  for (const ScriptField &f : ScriptFields)
    get<TextBox>(f.element, GO_TEXTBOX).func([](void *w) { Self(w).onField(); }, this);
  get<TextLine>(u"max", GO_TEXTLINE).func([](void *w) { Self(w).rebuildList(); }, this);
  get<Button>(u"new", GO_BUTTON).func([](void *w) { openEditorDialog(Self(w).get(u"nr", GO_WINDOW)); }, this);
  get(u"nr", GO_TEXTLINE);
  get<Button>(u"addQ", GO_BUTTON).func([](void *w) { Self(w).onAddQuest(); }, this);
  get<Button>(u"remove", GO_BUTTON).func([](void *w) { Self(w).onRemove(); }, this);
  get<Button>(u"default", GO_BUTTON).func([](void *w) { Self(w).onDefault(); }, this);
  // Two elements are called addRew, as with nr, and the type constant tells them apart: this
  // button opens the window of the same name.
  get<Button>(u"addRew", GO_BUTTON).func([](void *w) { openEditorDialog(Self(w).get(u"addRew", GO_WINDOW)); }, this);
  for (const Char *field : {u"rewName", u"rewScript", u"rewChance", u"rewIcon"}) get(field, GO_TEXTLINE);
  get<Button>(u"ConfirmR", GO_BUTTON).func([](void *w) { Self(w).onConfirmReward(); }, this);
  get(u"removeR", GO_BUTTON);
  hide();
}

void GUI_EditorQuests::open() {
  get(u"", GO_WINDOW).show();
  rebuildList();
}

void GUI_EditorQuests::commit() {
  // find adds nothing, so a copy whose quest was removed is not put back into the catalogue.
  if (QuestBase *stored = scenario.quests.find(workingCopy.key)) *stored = workingCopy;
}

void GUI_EditorQuests::refresh() {
  commit();
  const QuestBase &q = workingCopy;
  // QUIET keeps the callbacks from running. Otherwise the first set would reach onField, and apply
  // would read the lines still showing the previous quest into the new copy.
  get<TextLine>(u"key", GO_TEXTLINE).set(q.key, QUIET);
  get<TextLine>(u"name", GO_TEXTLINE).set(q.name, QUIET);
  get<CheckBox>(u"lock", GO_CHECKBOX).set(q.lock != 0, QUIET);
  get<TextLine>(u"location", GO_TEXTLINE).set(q.location, QUIET);
  for (const ScriptField &f : ScriptFields) get<TextBox>(f.element, GO_TEXTBOX).set(q.*f.field, QUIET);
  get<TextLine>(u"popular", GO_TEXTLINE).set(String(q.popular), QUIET);
  get<TextLine>(u"rest", GO_TEXTLINE).set(String(q.rest), QUIET);
  get<TextLine>(u"repeat", GO_TEXTLINE).set(String(q.repeat), QUIET);
  rebuildRewards();
}

void GUI_EditorQuests::rebuildList() {
  questList.clearData(1);
  questRows.clear();
  const ContentMap<QuestBase> &all = scenario.quests;
  // Counting down needs a signed index: three quests give 2, 1, 0, while an empty catalogue starts
  // at -1 and adds no row.
  for (Int i = all.count() - 1; i >= 0; --i) questRows.New().set(all.key(i), CacheRef<Image>(), all.key(i));
  questList.setData(questRows);
}

void GUI_EditorQuests::rebuildRewards() {
  rewardList.clearData(1);
  rewardRows.clear();
  for (const QuestReward &r : workingCopy.rewards) {
    ListElm &row = rewardRows.New();
    row.set(r.key, r.icon, r.key);
    row.text2 = String(Flt(r.chance));
  }
  rewardList.setData(rewardRows);
}

void GUI_EditorQuests::onSelect() {
  apply();
  // The row is looked up only after apply, because a rename in there rebuilds questRows.
  if (const ListElm *row = questList.visToData(questList.cursor)) {
    const String key = row->key;
    QuestBase &stored = *scenario.quests.getOrCreate(key);
    stored.key = key;
    workingCopy = stored;
  }
  refresh();
}

void GUI_EditorQuests::apply() {
  // After onRemove the copy's key has no entry. Typed text is then ignored, and the refresh in
  // onField puts the copy's values back on the form.
  if (!scenario.quests.find(workingCopy.key)) return;
  QuestBase &q = workingCopy;
  // The rename comes before the commit below, which finds the entry by the copy's key.
  if (renameWorkingCopy(scenario.quests, q, get<TextLine>(u"key", GO_TEXTLINE).text)) rebuildList();
  q.name = get<TextLine>(u"name", GO_TEXTLINE).text;
  q.lock = get<CheckBox>(u"lock", GO_CHECKBOX).on ? 1 : 0;
  q.location = get<TextLine>(u"location", GO_TEXTLINE).text;
  for (const ScriptField &f : ScriptFields) q.*f.field = get<TextBox>(f.element, GO_TEXTBOX).text;
  const String &popular = get<TextLine>(u"popular", GO_TEXTLINE).text, &rest = get<TextLine>(u"rest", GO_TEXTLINE).text,
               &repeat = get<TextLine>(u"repeat", GO_TEXTLINE).text;
  // A number is parsed only when its text was edited. A value of 0.1234 shows as 0.123, and
  // parsing the untouched line again would cut the stored value down to that.
  if (formChanged(String(q.popular), popular)) q.popular = ParseFloat(popular());
  if (formChanged(String(q.rest), rest)) q.rest = ParseFloat(rest());
  if (formChanged(String(q.repeat), repeat)) q.repeat = ParseInt(repeat());
  commit();
}

void GUI_EditorQuests::onField() {
  apply();
  refresh();
}

void GUI_EditorQuests::onAddQuest() {
  const String key = get<TextLine>(u"nr", GO_TEXTLINE).text;
  // A typed key that is already in the catalogue opens the existing quest for editing instead of
  // replacing it.
  QuestBase &stored = *scenario.quests.getOrCreate(key);
  stored.key = key;
  workingCopy = stored;
  refresh();
  rebuildList();
  get(u"nr", GO_WINDOW).hide();
}

void GUI_EditorQuests::onRemove() {
  if (const ListElm *row = questList.visToData(questList.cursor)) {
    const String key = row->key;
    scenario.quests.removeKey(key);
  }
  rebuildList();
}

void GUI_EditorQuests::onDefault() {
  scenario.addDefaultLore();
  rebuildList();
}

void GUI_EditorQuests::onConfirmReward() {
  // The reward is added to the working copy alone and reaches the catalogue with the commit at the
  // end.
  QuestReward &r = workingCopy.rewards.New();
  r.name = get<TextLine>(u"rewName", GO_TEXTLINE).text;
  r.script = get<TextLine>(u"rewScript", GO_TEXTLINE).text;
  r.flag1 = 0;
  // The chance is a whole number: the typed one is truncated.
  r.chance = Int(ParseFloat(get<TextLine>(u"rewChance", GO_TEXTLINE).text()));
  rebuildRewards();
  get(u"addRew", GO_WINDOW).hide();
  commit();
}

void GUI_EditorQuests::release() {
  // The lists are emptied before the row arrays that setData handed them are freed.
  questList.clear();
  rewardList.clear();
  questRows.freeAll();
  rewardRows.freeAll();
}
