/*
 * Edits the scenario's challenges through one working copy. Selecting a row loads a challenge into
 * the copy and shows it in the form; a changed control reads the whole form back, commits the copy
 * and publishes its texts. Tables pair form elements with record members, so that showing and
 * storing run over the same fields. A challenge names its subs by key, and they are records of the
 * same catalogue, flagged as subs and listed indented under their parents. Showing the form
 * commits the copy first, so a handler changes the copy before it refreshes.
 */
#include "game/editor/editor_challenges.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/editor/editor_scripts.h"
#include "game/editor/editor_support.h"
#include "game/editor/image_picker.h"
#include "game/base/mode.h"

using namespace Ko;

GUI_EditorChallange guiEditorChallange;

namespace {
GUI_EditorChallange &Self(void *window) { return *static_cast<GUI_EditorChallange *>(window); }

// Pairs a form element with the String member it edits; the kind tells TextOf and SetText which
// control class to ask for. A row added to the table is bound by create(), shown by refresh() and
// stored by onStore() without further code.
struct TextField {
  const Char *element;
  Byte kind;
  String Challenge::*field;
};
const TextField TextFields[] = {
    {u"name", GO_TEXTLINE, &Challenge::title},
    {u"desc", GO_TEXTBOX, &Challenge::description},
    {u"condition", GO_TEXTBOX, &Challenge::condition},
    {u"rewardScript", GO_TEXTBOX, &Challenge::rewardScript},
    {u"rewardText", GO_TEXTBOX, &Challenge::rewardText},
    {u"fullS", GO_TEXTLINE, &Challenge::completionScript},
    {u"unlockS", GO_TEXTLINE, &Challenge::unlockScript},
    {u"repeatS", GO_TEXTLINE, &Challenge::repeatScript},
};
// The same pairing for the check boxes. The members are bytes, so onStore() writes 1 or 0 and
// refresh() takes anything but 0 as checked.
struct FlagField {
  const Char *element;
  Byte Challenge::*field;
};
const FlagField FlagFields[] = {
    {u"lock", &Challenge::locked},         {u"showR", &Challenge::showReward},
    {u"showN", &Challenge::showNotification}, {u"optional", &Challenge::optional},
    {u"autoFocus", &Challenge::autoFocus},
};
// By the three "auto"/"move" buttons: the key's ending, the copy's field and its text line.
struct ScriptSlot {
  const Char *ending;
  String Challenge::*field;
  const Char *element;
};
// The position in this table is the number create() passes to onAutoScript() and onJump(), so the
// order must match the buttons. For a challenge with the key "a" the slots name the scripts
// "chall.a.full", "chall.a" and "chall.a.repeat".
const ScriptSlot ScriptSlots[] = {
    {u".full", &Challenge::completionScript, u"fullS"},
    {u"", &Challenge::unlockScript, u"unlockS"},
    {u".repeat", &Challenge::repeatScript, u"repeatS"},
};

ContentMap<Challenge> &Challenges() { return scenario.challenges; }

// Returns the control's own text by reference, so a caller that needs the old value after the
// control changes has to copy it.
const String &TextOf(GuiObjs &w, const Char *name, Byte kind) {
  if (kind == GO_TEXTBOX) return w.get<TextBox>(name, GO_TEXTBOX).text;
  return w.get<TextLine>(name, GO_TEXTLINE).text;
}

void SetText(GuiObjs &w, const Char *name, Byte kind, const String &text) {
  if (kind == GO_TEXTBOX) w.get<TextBox>(name, GO_TEXTBOX).set(text, QUIET);
  else w.get<TextLine>(name, GO_TEXTLINE).set(text, QUIET);
}

// Both lists share this layout. The first column shows image2, which fillChallenges() sets to the
// lock mark; the unlock rows leave it empty.
void ListColumns(Ko::List<ListElm> &list) {
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.05f, String(u"Info")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.05f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.4f, String(u"Name")),
  };
  list.create().setColumns(columns, 3, false);
}
}  // namespace

void GUI_EditorChallange::create() {
  release();
  loadFile(AssetIds::Gui::EditorChallange);
  get(u"newC", GO_WINDOW).hide();
  ListColumns(challengeList);
  get(u"l", GO_REGION).add(challengeList);
  challengeList.func([](void *w) { Self(w).onSelect(); }, this);
  // The list takes each row's indentation from this member, which fillChallenges() sets to 0.05
  // for subs.
  challengeList.setOffsetMember(Int(offsetof(ListElm, indent)));
  ListColumns(unlockList);
  get(u"uc", GO_REGION).add(unlockList);
  unlockList.func([](void *) {}, this);

  for (const FlagField &f : FlagFields)
    get<CheckBox>(f.element, GO_CHECKBOX).func([](void *w) { Self(w).onStore(); }, this);
  get<Button>(u"newC", GO_BUTTON).func([](void *w) { openEditorDialog(Self(w).get(u"newC", GO_WINDOW)); }, this);
  get(u"nck", GO_TEXTLINE);
  get(u"ncn", GO_TEXTLINE);
  get<Button>(u"addC", GO_BUTTON).func([](void *w) { Self(w).onAddChallenge(); }, this);
  get<Button>(u"default", GO_BUTTON).func([](void *w) { Self(w).onDefault(); }, this);
  get<Button>(u"removeC", GO_BUTTON).func([](void *w) { Self(w).onRemoveChallenge(); }, this);
  get(u"AddUC", GO_TEXTLINE);
  get<Button>(u"addUC", GO_BUTTON).func([](void *w) { Self(w).onAddUnlock(); }, this);
  get<Button>(u"removeUC", GO_BUTTON).func([](void *w) { Self(w).onRemoveUnlock(); }, this);
  for (const TextField &f : TextFields) {
    if (f.kind == GO_TEXTBOX) get<TextBox>(f.element, GO_TEXTBOX).func([](void *w) { Self(w).onStore(); }, this);
    else get<TextLine>(f.element, GO_TEXTLINE).func([](void *w) { Self(w).onStore(); }, this);
  }
  get<TextLine>(u"key", GO_TEXTLINE).func([](void *w) { Self(w).onStore(); }, this);
  get<Button>(u"export", GO_BUTTON).func([](void *) { Challenge::exportTexts(); }, this);
  get<Button>(u"lang", GO_BUTTON).func([](void *w) {
    Challenge::translateAll();
    Self(w).refresh();
  }, this);
  get(u"icon", GO_IMAGE);
  get(u"iconReward", GO_IMAGE);
  get<Button>(u"iconReward", GO_BUTTON).func([](void *w) { Self(w).onRewardIcon(); }, this);
  get<Button>(u"revert", GO_BUTTON).func([](void *w) { Self(w).onRevert(); }, this);
  get(u"sub", GO_REGION);
  get(u"setAsSub", GO_TEXTLINE);
  get<Button>(u"setAsSub", GO_BUTTON).func([](void *w) { Self(w).onSetAsSub(); }, this);
  get<Button>(u"move", GO_BUTTON).func([](void *w) { Self(w).onJump(0); }, this);
  get<Button>(u"move2", GO_BUTTON).func([](void *w) { Self(w).onJump(1); }, this);
  get<Button>(u"move3", GO_BUTTON).func([](void *w) { Self(w).onJump(2); }, this);
  get<Button>(u"auto", GO_BUTTON).func([](void *w) { Self(w).onAutoScript(0); }, this);
  get<Button>(u"auto2", GO_BUTTON).func([](void *w) { Self(w).onAutoScript(1); }, this);
  get<Button>(u"auto3", GO_BUTTON).func([](void *w) { Self(w).onAutoScript(2); }, this);
  fillChallenges();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_EditorChallange::open() {
  get(u"", GO_WINDOW).show();
  fillChallenges();
}

void GUI_EditorChallange::commit() { commitWorkingCopy(Challenges(), workingCopy); }

void GUI_EditorChallange::refresh() {
  commit();
  const Challenge &c = workingCopy;
  for (const FlagField &f : FlagFields) get<CheckBox>(f.element, GO_CHECKBOX).set(c.*f.field != 0, QUIET);
  // The record has no icon of its own.
  get<GuiImage>(u"icon", GO_IMAGE).image.clear();
  // The call needs this argument, but its result is not used here.
  Bool missing = false;
  get<GuiImage>(u"iconReward", GO_IMAGE).image = iconImageOfId(c.rewardIcon, missing);
  get<TextLine>(u"key", GO_TEXTLINE).set(c.key, QUIET);
  for (const TextField &f : TextFields) SetText(*this, f.element, f.kind, c.*f.field);
  GuiObj &sub = get(u"sub", GO_REGION);
  GuiObj &subKey = get(u"setAsSub", GO_TEXTLINE);
  GuiObj &subButton = get(u"setAsSub", GO_BUTTON);
  // A sub gets the "sub" region in place of the controls that add subs, so the form offers no way
  // to give a sub its own subs.
  if (c.isSub) {
    sub.show();
    subKey.hide();
    subButton.hide();
  } else {
    sub.hide();
    subKey.show();
    subButton.show();
  }
  fillUnlocks();
}

// Rebuilds the rows from the catalogue, not from the working copy, so changes in the copy must be
// committed first to show. Both loops run backwards: with challenges a and b, where b has the subs
// x and y, the rows are b, y, x, a.
void GUI_EditorChallange::fillChallenges() {
  challengeList.clearData(1);
  challengeRows.clear();
  CacheRef<Image> lockMark;
  ContentMap<Challenge> &all = Challenges();
  for (Int i = all.count() - 1; i >= 0; --i) {
    Challenge &c = all[i];
    // A sub gets its row under each parent that lists it, not at the top level.
    if (c.isSub) continue;
    ListElm &row = challengeRows.New();
    row.set(all.key(i), CacheRef<Image>(), all.key(i));
    if (c.locked) {
      // The image is set when the first locked challenge turns up, and the later ones share it.
      if (!lockMark.is()) lockMark.set(AssetIds::Image::recipe_lock);
      row.image2 = lockMark;
    }
    // Keys without a record are dropped from the parent on the way, so filling the list also
    // changes the catalogue. Going backwards keeps the indices still to be visited valid after a
    // removal.
    for (Int s = c.subChallenges.count() - 1; s >= 0; --s) {
      const String key = c.subChallenges[s];
      if (!all.find(key)) {
        c.subChallenges.remove(s, true);
        continue;
      }
      ListElm &subRow = challengeRows.New();
      subRow.set(key, CacheRef<Image>(), key);
      subRow.indent = 0.05f;
    }
  }
  challengeList.setData(challengeRows);
}

void GUI_EditorChallange::fillUnlocks() {
  unlockList.clearData(1);
  unlockRows.clear();
  for (Int i = workingCopy.unlocks.count() - 1; i >= 0; --i)
    unlockRows.New().set(workingCopy.unlocks[i], CacheRef<Image>(), workingCopy.unlocks[i]);
  unlockList.setData(unlockRows);
}

// The form is stored before the copy is replaced; the other way round, the old challenge's input
// would be written into the newly selected one.
void GUI_EditorChallange::onSelect() {
  onStore();
  selectWorkingCopy(challengeList.visToData(challengeList.cursor), Challenges(), workingCopy);
  refresh();
}

void GUI_EditorChallange::onStore() {
  // Nothing is stored when the copy's key has no record, as after the challenge was removed; the
  // form may still show it then.
  if (!Challenges().find(workingCopy.key)) return;
  // A new key renames the challenge; its parents follow it.
  const String old = workingCopy.key;
  if (renameWorkingCopy(Challenges(), workingCopy, get<TextLine>(u"key", GO_TEXTLINE).text)) {
    // The texts under the old key go.
    Challenge gone;
    gone.key = old;
    Challenge::publishTexts(gone);
    ContentMap<Challenge> &all = Challenges();
    for (Int i = 0; i < all.count(); ++i)
      for (String &sub : all[i].subChallenges)
        if (Equal(sub, old)) sub = workingCopy.key;
    fillChallenges();
  }
  // The fields are read whether or not the key changed, so a rename that does not take place still
  // leaves the other input stored under the old key.
  for (const FlagField &f : FlagFields) workingCopy.*f.field = get<CheckBox>(f.element, GO_CHECKBOX).on ? 1 : 0;
  for (const TextField &f : TextFields) workingCopy.*f.field = TextOf(*this, f.element, f.kind);
  commit();
  // The texts the game reads are the language texts of the key.
  Challenge::publishTexts(workingCopy);
}

// The new challenge is not selected: the working copy stays as it was, and the form goes on
// showing the challenge chosen before.
void GUI_EditorChallange::onAddChallenge() {
  commit();
  const String key = newRecordKey(get<TextLine>(u"nck", GO_TEXTLINE).text);
  Challenge &c = createRecord(Challenges(), key);
  c.title = get<TextLine>(u"ncn", GO_TEXTLINE).text;
  fillChallenges();
  get(u"newC", GO_WINDOW).hide();
}

// Removes the selected challenge together with its subs. A sub that another parent lists goes too,
// and fillChallenges() then takes its key out of that parent.
void GUI_EditorChallange::onRemoveChallenge() {
  const ListElm *row = challengeList.visToData(challengeList.cursor);
  if (!row) return;
  const String key = row->key;
  ContentMap<Challenge> &all = Challenges();
  if (Challenge *c = all.find(key)) {
    // A copy of the list, because removing records changes the map that holds this challenge, and
    // the loop must not depend on it.
    const Memc<String> subs = c->subChallenges;
    for (Int i = subs.count() - 1; i >= 0; --i) all.removeKey(subs[i]);
  }
  all.removeKey(key);
  fillChallenges();
}

void GUI_EditorChallange::onSetAsSub() {
  const String key = get<TextLine>(u"setAsSub", GO_TEXTLINE).text;
  // An empty key would make a challenge no list or script can name.
  if (!key.is()) return;
  ContentMap<Challenge> &all = Challenges();
  workingCopy.subChallenges.New() = key;
  if (Challenge *c = all.find(key)) {
    // Only a challenge without subs of its own is flagged. One that has some keeps its top-level
    // row, since fillChallenges() skips flagged records there.
    if (!c->subChallenges.count()) c->isSub = 1;
  } else {
    // An unknown key creates the sub on the spot, as an empty record that has just its key and the
    // flag.
    Challenge &made = *all.getOrCreate(key);
    made = Challenge();
    made.key = key;
    made.isSub = 1;
  }
  // The new sub so far stands only in the copy, and fillChallenges() reads the catalogue, so the
  // commit comes first.
  commit();
  fillChallenges();
}

// Turns a sub back into a top-level challenge: the flag is cleared in the copy and the key is
// taken out of the parents' lists. For a challenge that is no sub it does nothing.
void GUI_EditorChallange::onRevert() {
  if (!workingCopy.isSub) return;
  workingCopy.isSub = 0;
  ContentMap<Challenge> &all = Challenges();
  for (Int i = 0; i < all.count(); ++i) {
    Memc<String> &subs = all[i].subChallenges;
    // Runs on after a match, so a key listed twice goes completely; the backward walk skips no
    // entry when one is removed.
    for (Int s = subs.count() - 1; s >= 0; --s)
      if (Compare(subs[s], workingCopy.key, false) == 0) subs.remove(s, true);
  }
  // The copy's own subs stay as they are; only the parents lose it.
  commit();
  fillChallenges();
}

void GUI_EditorChallange::onAddUnlock() {
  const String key = get<TextLine>(u"AddUC", GO_TEXTLINE).text;
  if (key.is()) includeText(workingCopy.unlocks, key);
  // Unlike the challenge rows, the unlock rows come from the working copy, so they can be filled
  // before the commit.
  fillUnlocks();
  commit();
}

void GUI_EditorChallange::onRemoveUnlock() {
  if (const ListElm *row = unlockList.visToData(unlockList.cursor)) {
    // Looked up by key, because the rows stand in the reverse order of the unlocks: of three, row
    // 0 is unlock 2.
    const Int at = findText(workingCopy.unlocks, row->key);
    if (at >= 0) workingCopy.unlocks.remove(at, true);
  }
  fillUnlocks();
  commit();
}

void GUI_EditorChallange::onAutoScript(Int which) {
  const ScriptSlot &slot = ScriptSlots[which];
  const String key = String(u"chall.") + workingCopy.key + slot.ending;
  workingCopy.*slot.field = key;
  // A script that already has this key is kept and only has its key and name set; otherwise a new
  // one is created.
  Script &script = *scenario.scripts.getOrCreate(key);
  script.key = key;
  script.name = key;
  // Commits the copy with its new script key and shows that key in the form.
  refresh();
}

void GUI_EditorChallange::onJump(Int which) {
  const String key = get<TextLine>(ScriptSlots[which].element, GO_TEXTLINE).text;
  // The key comes from the text line, not from the copy. If no script has it, the editor stays in
  // its present mode.
  if (!scenario.scripts.find(key)) return;
  setMode(ModeId::EditorData);
  guiEditorScriptsText.jumpToScript(key);
}

void GUI_EditorChallange::onRewardIcon() {
  imagePicker.pickId(workingCopy.rewardIcon, this);
  commit();
}

void GUI_EditorChallange::onDefault() {
  Challenge::buildTable();
  fillChallenges();
}

// The lists are cleared before the rows they were given are freed, so they are not left holding
// rows that are gone.
void GUI_EditorChallange::release() {
  challengeList.clear();
  unlockList.clear();
  challengeRows.freeAll();
  unlockRows.freeAll();
}
