// The social groups, professions, talks, map residents and gossips editors: each edits the scenario's catalogue in place
// through a working copy written back after every change.
#include "game/editor/people_editors.h"

#include <cmath>
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/ai/need.h"
#include "game/content/scenario.h"
#include "game/editor/editor_lists.h"
#include "game/base/lang_texts.h"
#include "game/gui/game_gui.h"

using namespace Ko;

GUI_EditorSocialGroups guiEditorSocialGroups;
GUI_EditorProfession guiEditorProfession;
GUI_EditorTalks guiEditorTalks;
GUI_EditorMapResidents guiEditorMapResidents;
GUI_EditorGossips guiEditorGossips;

namespace {
// The cast from void does no pointer adjustment, so T must be the very class whose this was given
// to func as user data.
template <typename T> T &Self(void *window) { return *static_cast<T *>(window); }

using namespace EditorLists;

// "Info", "Icon" and "Name" over a row's second image, icon and text.
void IconColumns(List<ListElm> &list, Flt nameWidth) {
  Columns(list, {ImageColumn(offsetof(ListElm, image2), 0.05f, u"Info"),
                 ImageColumn(offsetof(ListElm, image), 0.05f, u"Icon"),
                 TextColumn(offsetof(ListElm, text), nameWidth, u"Name")});
}


// A callback receives only the window pointer, so the index is baked into one function per button:
// Preset<2> calls onPreset(2), which sets a popularity of 30.
template <Int I> void Preset(void *w) { Self<GUI_EditorSocialGroups>(w).onPreset(I); }

// Whether the element lies in the array.
template <typename T> Bool Holds(const Memc<T> &array, const T *element) {
  // Compares addresses only and does not read through the element, so it can be asked about a
  // pointer whose array has since changed.
  for (const T &e : array)
    if (&e == element) return true;
  return false;
}
}  // namespace

// ------------------------------------------------------------------------------------------
// Social groups.

void GUI_EditorSocialGroups::create() {
  // Loading comes first because each get below looks up a control of that GUI file by name and
  // kind.
  Load(*this, AssetIds::Gui::EditorSocialGroups);
  IconColumns(groupList, 0.4f);
  get(u"sg", GO_REGION).add(groupList);
  groupList.func([](void *w) { Self<GUI_EditorSocialGroups>(w).onSelect(); }, this);
  IconColumns(ffList, 0.4f);
  get(u"ff", GO_REGION).add(ffList);
  IconColumns(chooserList, 0.4f);
  get(u"ffAdd", GO_REGION).add(chooserList);
  chooserList.func([](void *w) { Self<GUI_EditorSocialGroups>(w).onChooser(); }, this);
  Columns(needList, {ImageColumn(offsetof(ListElm, image2), 0.05f, u"Info"),
                     ImageColumn(offsetof(ListElm, image), 0.05f, u"Icon"),
                     TextColumn(offsetof(ListElm, text), 0.25f, u"Name"),
                     IntColumn(offsetof(ListElm, number), 0.1f, u"Value"),
                     TextColumn(offsetof(ListElm, text2), 0.12f, u"Value %")});
  get(u"needs", GO_REGION).add(needList);
  needList.func([](void *w) { Self<GUI_EditorSocialGroups>(w).onNeed(); }, this);
  Columns(likeList, {TextColumn(offsetof(ListElm, text), 0.4f, u"Name"),
                     IntColumn(offsetof(ListElm, number), 0.1f, u"Chance"),
                     TextColumn(offsetof(ListElm, text2), 0.1f, u"Value")});
  get(u"likes", GO_REGION).add(likeList);
  likeList.func([](void *w) { Self<GUI_EditorSocialGroups>(w).onLike(); }, this);
  get(u"icon", GO_IMAGE);
  get(u"needV", GO_TEXT);
  get(u"like", GO_TEXT);
  get(u"ff", GO_TEXTLINE);
  // needV and like share the callback although they edit no field of the group itself: apply sends
  // them to the need and the like last chosen in the lists.
  for (const Char *line : {u"key", u"name", u"favor", u"needV", u"like"})
    get<TextLine>(line, GO_TEXTLINE).func([](void *w) { Self<GUI_EditorSocialGroups>(w).onField(); }, this);
  get<Slider>(u"popularity", GO_SLIDER).func([](void *w) { Self<GUI_EditorSocialGroups>(w).onField(); }, this);
  get<CheckBox>(u"locked", GO_CHECKBOX).func([](void *w) { Self<GUI_EditorSocialGroups>(w).onField(); }, this);
  static const Char *const Presets[] = {u"p1", u"p2", u"p3", u"p4", u"p5"};
  static const GuiCallback PresetCalls[] = {Preset<0>, Preset<1>, Preset<2>, Preset<3>, Preset<4>};
  for (Int i = 0; i < 5; ++i) get<Button>(Presets[i], GO_BUTTON).func(PresetCalls[i], this);
  get<Button>(u"default", GO_BUTTON).func([](void *w) { Self<GUI_EditorSocialGroups>(w).onDefault(); }, this);
  get<Button>(u"addFF", GO_BUTTON).func([](void *w) { Self<GUI_EditorSocialGroups>(w).onAddFF(); }, this);
  // The name ff stands for a region, a text line and a window in this form; the kind argument
  // tells them apart. Closing the chooser hides that window alone and leaves the editor open.
  Window &chooser = get<Window>(u"ff", GO_WINDOW);
  chooser.buttons[2].func([](void *w) { Self<GUI_EditorSocialGroups>(w).get(u"ff", GO_WINDOW).hide(); }, this);
  chooser.buttons[2].show();
  rebuildGroups();
  hide();
}

void GUI_EditorSocialGroups::open() {
  get(u"", GO_WINDOW).show();
  rebuildGroups();
}

void GUI_EditorSocialGroups::commit() {
  // The whole record is overwritten, so code that changes the stored group directly must change
  // the copy too, or the next commit undoes it.
  if (SocialGroup *stored = scenario.socialGroups.find(copy.key)) *stored = copy;
}

void GUI_EditorSocialGroups::rebuildGroups() {
  groupRows.clear();
  for (Int i = scenario.socialGroups.count() - 1; i >= 0; --i) {
    SocialGroup &g = scenario.socialGroups[i];
    // The row carries the catalogue's key, which is what onSelect looks the group up by; the title
    // is only for display.
    groupRows.New().set(g.title, g.icon, scenario.socialGroups.key(i));
  }
  groupList.setData(groupRows);
}

void GUI_EditorSocialGroups::rebuildNeeds() {
  needRows.clear();
  Int sum = 0;
  // The sum takes in needs the need catalogue lacks, though they get no row below. Weights of 30
  // and 10 make 40, so the rows show 75 and 25 percent; if the second need is unknown, the first
  // still shows 75.
  for (const WeightedName &n : copy.needs) sum = Int(Flt(sum) + n.weight);
  for (const WeightedName &n : copy.needs) {
    const NeedBase *need = needCatalogue.find(n.name);
    if (!need) continue;
    ListElm &row = needRows.New();
    row.set(need->text, need->icon, n.name);
    row.number = Int(n.weight);
    row.text2 = Real(Dbl(n.weight) / Dbl(sum) * 100.0, -1) + u"%";
  }
  needList.setData(needRows);
}

void GUI_EditorSocialGroups::rebuildLikes() {
  likeRows.clear();
  for (Int i = 0; i < copy.likes.count(); ++i) {
    const LikeBase &like = copy.likes[i];
    const String &name = copy.likes.key(i);
    ListElm &row = likeRows.New();
    row.text = name;
    row.key = name;
    row.number = Int(like.indifference);
    row.text2 = Real(like.value, 0);
  }
  likeList.setData(likeRows);
}

void GUI_EditorSocialGroups::refresh() {
  // Stores the copy before showing it. ImagePicker::onSet calls refresh after writing its target,
  // so a value picked into the copy reaches the catalogue here.
  commit();
  // QUIET sets the text without the control's callback, so that filling the form does not count as
  // an edit and lead back here through onField.
  get<TextLine>(u"key", GO_TEXTLINE).set(copy.key, QUIET);
  get<TextLine>(u"name", GO_TEXTLINE).set(copy.title, QUIET);
  get<GuiImage>(u"icon", GO_IMAGE).image = copy.icon;
  // With callbacks: a changed favour text or flag is stored again from the GUI's queue.
  get<TextLine>(u"favor", GO_TEXTLINE).set(Real(copy.favor, 3));
  get<Slider>(u"popularity", GO_SLIDER).set(copy.popularity * 0.01f, QUIET);
  get<CheckBox>(u"locked", GO_CHECKBOX).set(copy.locked != 0);
  rebuildNeeds();
  rebuildLikes();
  showSelectedValues();
}

void GUI_EditorSocialGroups::onSelect() {
  // Stores what was typed for the old group before the copy is replaced. The row is read only
  // afterwards, because a rename in apply rebuilds groupRows and a pointer taken earlier could be
  // stale.
  apply();
  const ListElm *row = Selected(groupList);
  if (row)
    if (const SocialGroup *g = scenario.socialGroups.find(row->key)) copy = *g;
  // Both keys were chosen in the previous group. Once cleared, the two value lines turn empty and
  // apply leaves weights and likes alone until a row is chosen again.
  selectedNeed.clear();
  selectedLike.clear();
  refresh();
}

namespace {
// Finds the need inside the group given, so the pointer holds only while that group's needs stay
// unchanged. An empty key matches nothing, which is how "no need chosen" gives null.
WeightedName *NeedOf(SocialGroup &g, const String &key) {
  for (WeightedName &n : g.needs)
    if (key.is() && Equal(n.name, key)) return &n;
  return nullptr;
}
}  // namespace

void GUI_EditorSocialGroups::apply() {
  // With no stored group behind the copy, the form is not read at all.
  if (!scenario.socialGroups.find(copy.key)) return;
  // The rename goes first so that the commit at the end finds the record under its new key. A
  // refused key, such as one another group holds, leaves the copy's key as it was, and the refresh
  // in onField puts the old text back.
  if (renameWorkingCopy(scenario.socialGroups, copy, get<TextLine>(u"key", GO_TEXTLINE).text)) rebuildGroups();
  copy.title = get<TextLine>(u"name", GO_TEXTLINE).text;
  // The favour as its line shows it, three decimals.
  copy.favor = ParseFloat(get<TextLine>(u"favor", GO_TEXTLINE).text());
  // The slider shows a hundredth of the popularity: only a moved one changes it.
  const Flt popularity = get<Slider>(u"popularity", GO_SLIDER).value;
  // The tolerance absorbs the float rounding of the factor 0.01. A popularity of 30 shows as 0.3;
  // left there it stays 30, moved to 0.45 it becomes 45.
  if (std::fabs(popularity - copy.popularity * 0.01f) > 1e-5f) copy.popularity = popularity * 100;
  copy.locked = get<CheckBox>(u"locked", GO_CHECKBOX).on ? 1 : 0;
  // The weight of the need and the value of the like chosen in their lists.
  if (WeightedName *need = NeedOf(copy, selectedNeed)) {
    const String &weight = get<TextLine>(u"needV", GO_TEXTLINE).text;
    // The line shows whole numbers only. A weight of 12.7 reads "12", and an untouched "12" keeps
    // 12.7, while typing 13 stores 13.
    if (formChanged(String(Int(need->weight)), weight)) need->weight = ParseFloat(weight());
  }
  if (LikeBase *like = selectedLike.is() ? copy.likes.find(selectedLike) : nullptr) {
    const String &value = get<TextLine>(u"like", GO_TEXTLINE).text;
    if (formChanged(Real(like->value, 0), value)) like->value = ParseFloat(value());
  }
  commit();
}

void GUI_EditorSocialGroups::onField() {
  apply();
  refresh();
}

void GUI_EditorSocialGroups::onPreset(Int index) {
  static const Flt Values[5] = {5, 15, 30, 60, 100};
  if (index < 0 || index >= 5) return;
  // The form has to be applied before the preset is set. Applied afterwards, a slider still at 0.3
  // would differ from a new popularity of 60 and turn it back into 30.
  apply();
  copy.popularity = Values[index];
  commit();
  refresh();
}

void GUI_EditorSocialGroups::onNeed() {
  // Runs while selectedNeed still names the old need, so a number typed for that need is stored
  // there and not in the one just clicked.
  apply();
  if (const ListElm *row = Selected(needList)) {
    selectedNeed = row->key;
    get<Text>(u"needV", GO_TEXT).set(String(u"Need: ") + row->text);
  }
  showSelectedValues();
}

void GUI_EditorSocialGroups::onLike() {
  // Same order as in onNeed: the typed value goes to the previous like before the selection moves.
  apply();
  if (const ListElm *row = Selected(likeList)) {
    selectedLike = row->key;
    get<Text>(u"like", GO_TEXT).set(row->text);
  }
  showSelectedValues();
}

// Fills the two value lines from the chosen need and like, or empties them. The number formats
// must match those apply compares with; otherwise an untouched line would look edited and its
// rounded text would replace the stored value.
void GUI_EditorSocialGroups::showSelectedValues() {
  const WeightedName *need = NeedOf(copy, selectedNeed);
  get<TextLine>(u"needV", GO_TEXTLINE).set(need ? String(Int(need->weight)) : String(), QUIET);
  const LikeBase *like = selectedLike.is() ? copy.likes.find(selectedLike) : nullptr;
  get<TextLine>(u"like", GO_TEXTLINE).set(like ? Real(like->value, 0) : String(), QUIET);
}

void GUI_EditorSocialGroups::onDefault() {
  createSocialGroups(scenario.socialGroups);
  rebuildGroups();
}

void GUI_EditorSocialGroups::onAddFF() {
  openEditorDialog(get(u"ff", GO_WINDOW));
  chooserRows.clear();
  // This row's key is the plain word and not a recipe key; onChooser copies either kind into the
  // ff line as it stands.
  chooserRows.New().set(u"Random", CacheRef<Image>(AssetIds::Image::random), u"random");
  for (Int i = 0; i < scenario.recipes.count(); ++i) {
    Recipe &r = scenario.recipes[i];
    chooserRows.New().set(r.displayName(), r.icon, scenario.recipes.key(i));
  }
  chooserList.setData(chooserRows);
}

void GUI_EditorSocialGroups::onChooser() {
  if (const ListElm *row = Selected(chooserList)) get<TextLine>(u"ff", GO_TEXTLINE).set(row->key);
}

// ------------------------------------------------------------------------------------------
// Professions.

void GUI_EditorProfession::create() {
  Load(*this, AssetIds::Gui::EditorProfession);
  Columns(list, {TextColumn(offsetof(ListElm, text), 0.4f, u"Name")});
  get(u"cw", GO_REGION).add(list);
  list.func([](void *w) { Self<GUI_EditorProfession>(w).onSelect(); }, this);
  for (const Char *line : {u"name", u"key", u"salary"})
    get<TextLine>(line, GO_TEXTLINE).func([](void *w) { Self<GUI_EditorProfession>(w).onField(); }, this);
  get<CheckBox>(u"lock", GO_CHECKBOX).func([](void *w) { Self<GUI_EditorProfession>(w).onField(); }, this);
  get<Button>(u"default", GO_BUTTON).func([](void *w) { Self<GUI_EditorProfession>(w).onDefault(); }, this);
  rebuildList();
  hide();
}

void GUI_EditorProfession::open() {
  get(u"", GO_WINDOW).show();
  // The catalogue may have changed while the window was hidden, so the rows are made anew at each
  // opening.
  rebuildList();
}

void GUI_EditorProfession::rebuildList() {
  rows.clear();
  for (Int i = scenario.professions.count() - 1; i >= 0; --i) {
    ListElm &row = rows.New();
    row.key = scenario.professions.key(i);
    row.text = scenario.professions[i].title;
  }
  list.setData(rows);
}

// The title is the language text of "profession." and the key: a new name goes there, and a new
// key takes the text along.
void GUI_EditorProfession::apply() {
  if (!scenario.professions.find(working.key)) return;
  // Built before the rename, which changes working.key; afterwards the old name of the text could
  // no longer be formed.
  const String oldTitle = String(u"profession.") + working.key;
  if (renameWorkingCopy(scenario.professions, working, get<TextLine>(u"key", GO_TEXTLINE).text)) {
    if (const LangEntry *t = langTexts.map.find(oldTitle)) {
      // Copied out because t points into the map the next line removes from. Renaming baker to
      // cook moves the text from "profession.baker" to "profession.cook".
      const String text = t->text;
      langTexts.map.removeKey(oldTitle);
      langTexts.set(String(u"profession.") + working.key, text, false);
    }
    rebuildList();
  }
  const String &name = get<TextLine>(u"name", GO_TEXTLINE).text;
  if (formChanged(working.title, name)) {
    // Uses the key as it is after the rename, so a name and a key changed together end up under
    // the new key. The text is set first, because the title is then taken from the language texts.
    langTexts.set(String(u"profession.") + working.key, name, false);
    working.localizeTitle();
  }
  const String &salary = get<TextLine>(u"salary", GO_TEXTLINE).text;
  if (formChanged(String(working.wage), salary)) working.wage = ParseInt(salary());
  working.locked = get<CheckBox>(u"lock", GO_CHECKBOX).on != 0;
  // Stored last, once every control has been taken into the copy; refresh does not store anything
  // in this window.
  if (Profession *stored = scenario.professions.find(working.key)) *stored = working;
}

void GUI_EditorProfession::onField() {
  apply();
  refresh();
}

// Only fills the form, unlike the refresh of the social groups: whoever changes working must store
// it, as apply does.
void GUI_EditorProfession::refresh() {
  get<TextLine>(u"name", GO_TEXTLINE).set(working.title, QUIET);
  get<TextLine>(u"key", GO_TEXTLINE).set(working.key, QUIET);
  get<TextLine>(u"salary", GO_TEXTLINE).set(String(working.wage), QUIET);
  get<CheckBox>(u"lock", GO_CHECKBOX).set(working.locked, QUIET);
}

void GUI_EditorProfession::onSelect() {
  // The edits of the old profession are stored before working is replaced, and the row is read
  // after a possible rename has rebuilt the rows. A row whose key is gone leaves working as it
  // was.
  apply();
  if (const ListElm *row = Selected(list))
    if (const Profession *p = scenario.professions.find(row->key)) working = *p;
  refresh();
}

void GUI_EditorProfession::onDefault() { createProfessions(); }

// ------------------------------------------------------------------------------------------
// Talks.

void GUI_EditorTalks::create() {
  Load(*this, AssetIds::Gui::EditorTalks);
  Columns(list, {TextColumn(offsetof(ListElm, key), 0.45f, u"key"), TextColumn(offsetof(ListElm, text), 1.25f, u"key")});
  get(u"l", GO_REGION).add(list);
  list.func([](void *w) { Self<GUI_EditorTalks>(w).onSelect(); }, this);
  // The columns are offsets into ChatVariation itself, since this list is given the talk's own
  // array and not rows made for display.
  Columns(variationList, {TextColumn(offsetof(ChatVariation, label), 0.45f, u"key"),
                          TextColumn(offsetof(ChatVariation, textKey), 0.45f, u"key")});
  get(u"variations", GO_REGION).add(variationList);
  variationList.func([](void *w) { Self<GUI_EditorTalks>(w).onVariation(); }, this);
  for (const Char *line : {u"key", u"topic"})
    get<TextLine>(line, GO_TEXTLINE).func([](void *w) { Self<GUI_EditorTalks>(w).onField(); }, this);
  get<TextBox>(u"value", GO_TEXTBOX).func([](void *w) { Self<GUI_EditorTalks>(w).onField(); }, this);
  get(u"text_key", GO_TEXTLINE);
  get(u"addV", GO_WINDOW);
  get<Button>(u"add", GO_BUTTON).func([](void *w) { openEditorDialog(Self<GUI_EditorTalks>(w).get(u"addtext", GO_WINDOW)); }, this);
  get<Button>(u"create_At", GO_BUTTON).func([](void *w) { Self<GUI_EditorTalks>(w).onCreate(); }, this);
  get<Button>(u"addV", GO_BUTTON).func([](void *) {}, this);
  Window &root = get<Window>(u"", GO_WINDOW);
  // The dialogs are windows of their own, so hiding the main window alone would leave them on the
  // desktop.
  root.buttons[2].func([](void *w) {
    auto &self = Self<GUI_EditorTalks>(w);
    self.get(u"addText", GO_WINDOW).hide();
    self.get(u"addV", GO_WINDOW).hide();
    self.get(u"", GO_WINDOW).hide();
  }, this);
  root.buttons[2].show();
  // The built-in chats the scenario lacks: the chats it carries stay as they are.
  {
    TalkMap builtIn;
    buildChatCatalogue(builtIn);
    for (Int i = 0; i < builtIn.count(); ++i)
      if (!scenario.talks.find(builtIn.key(i))) *scenario.talks.getOrCreate(builtIn.key(i)) = builtIn[i];
  }
  // Both point into scenario data and are not valid across a new create; null means nothing is
  // chosen.
  current = nullptr;
  currentVariation = nullptr;
  rebuildList();
  hide();
}

void GUI_EditorTalks::open() {
  rebuildList();
  get(u"", GO_WINDOW).show();
}

void GUI_EditorTalks::rebuildList() {
  rows.clear();
  for (Int i = scenario.talks.count() - 1; i >= 0; --i) {
    const SingleTalk &t = scenario.talks[i];
    ListElm &row = rows.New();
    row.key = scenario.talks.key(i);
    // Shows the text of the first variation as a sample of the talk. A talk without variations
    // keeps an empty text and is recognised by its key alone.
    if (t.variations.count()) row.text = langTexts.get(String(u"chats.") + t.variations[0].textKey, true);
  }
  list.setData(rows);
}

void GUI_EditorTalks::refresh() {
  // With no talk chosen the form keeps what it shows.
  if (!current) return;
  get<TextLine>(u"key", GO_TEXTLINE).set(scenario.talks.dataKey(current), QUIET);
  get<TextLine>(u"topic", GO_TEXTLINE).set(current->topic, QUIET);
  // The list works on the live array, so the pointer onVariation takes from it leads straight into
  // the talk.
  variationList.setData(current->variations);
  showVariation();
}

void GUI_EditorTalks::showVariation() {
  // The array may have changed since the variation was chosen, so a pointer that no longer lies in
  // it is dropped before it is read.
  if (current && currentVariation && !Holds(current->variations, currentVariation)) currentVariation = nullptr;
  get<TextBox>(u"value", GO_TEXTBOX)
      .set(currentVariation ? langTexts.get(String(u"chats.") + currentVariation->textKey, true) : String(), QUIET);
}

// The chat's key and topic, and the text of the variation chosen (a language text).
void GUI_EditorTalks::apply() {
  // This window edits the stored talk directly through current, without a working copy. The map is
  // therefore asked whether it still owns the record before anything is written through the
  // pointer.
  if (!current || !scenario.talks.owns(current)) {
    current = nullptr;
    return;
  }
  const String old = scenario.talks.dataKey(current);
  const String &typed = get<TextLine>(u"key", GO_TEXTLINE).text;
  // swapKeys stands last because it alone changes the map; the tests before it turn away an empty
  // key, the talk's own key and one another talk holds. In these cases the talk keeps its key, and
  // refresh shows it again.
  if (typed.is() && !Equal(typed, old) && !scenario.talks.find(typed) && scenario.talks.swapKeys(old, typed)) {
    // Looked up again under the new key, so nothing depends on the old pointer surviving the swap.
    current = scenario.talks.find(typed);
    current->name = typed;
    rebuildList();
  }
  current->topic = get<TextLine>(u"topic", GO_TEXTLINE).text;
  if (currentVariation && Holds(current->variations, currentVariation)) {
    const String key = String(u"chats.") + currentVariation->textKey;
    const String &text = get<TextBox>(u"value", GO_TEXTBOX).text;
    // Written only when the text differs, so merely clicking through variations sets no language
    // text.
    if (formChanged(langTexts.get(key, true), text)) langTexts.set(key, text, false);
  }
}

void GUI_EditorTalks::onField() {
  apply();
  refresh();
}

void GUI_EditorTalks::onSelect() {
  // Writes the form into the old talk while current still points at it; a rename there also
  // rebuilds the rows, so the row is read afterwards.
  apply();
  const ListElm *row = Selected(list);
  if (!row) return;
  const String key = row->key;
  current = scenario.talks.find(key);
  // The old variation belongs to the previous talk, and its text must not be applied to this one.
  currentVariation = nullptr;
  refresh();
  // refresh returns at once when the key was not found, so the key line is set here as well.
  get<TextLine>(u"key", GO_TEXTLINE).set(key, QUIET);
}

void GUI_EditorTalks::onVariation() {
  if (!current) return;
  // The text box still holds the previous variation's text, which must be stored before the
  // pointer moves on.
  apply();
  // The list hands out const data, but the element lies in the talk's own array, which may be
  // changed. With no row under the cursor the pointer is null and the text box is emptied.
  currentVariation = const_cast<ChatVariation *>(variationList.visToData(variationList.cursor));
  showVariation();
}

void GUI_EditorTalks::onCreate() {
  const String key = get<TextLine>(u"text_key", GO_TEXTLINE).text;
  // A key already in use gives the existing talk, whose topic and variations stay as they are.
  SingleTalk *t = scenario.talks.getOrCreate(key);
  t->name = key;
  get(u"addText", GO_WINDOW).hide();
  rebuildList();
}

// ------------------------------------------------------------------------------------------
// The map's residents.

void GUI_EditorMapResidents::create() {
  Load(*this, AssetIds::Gui::EditorMapResidents);
  Window &root = get<Window>(u"", GO_WINDOW);
  root.buttons[2].func([](void *w) { Self<GUI_EditorMapResidents>(w).hide(); }, this);
  root.buttons[2].show();
  // The rows here are whole Resident records, so the columns are offsets into Resident and not
  // into ListElm.
  Columns(list, {TextColumn(offsetof(Resident, name), 0.45f, u"Name"),
                 TextColumn(offsetof(Resident, homePlace), 0.25f, u"LocationID"),
                 TextColumn(offsetof(Resident, socialGroup), 0.2f, u"Social Group"),
                 ImageColumn(offsetof(Resident, portrait), 0.1f, u"Icon")});
  get(u"", GO_REGION).add(list);
  get(u"total", GO_TEXT);
  get<Button>(u"add", GO_BUTTON).func([](void *w) { Self<GUI_EditorMapResidents>(w).onAdd(); }, this);
  rebuild();
  hide();
}

void GUI_EditorMapResidents::rebuild() {
  rows.clear();
  // The rows are copies: changing one does not change the resident in the scenario.
  for (Int i = scenario.residents.count() - 1; i >= 0; --i) rows.New() = scenario.residents[i];
  list.setData(rows);
  get<Text>(u"total", GO_TEXT).set(String(u"Total: ") + String(scenario.residents.count()));
}

void GUI_EditorMapResidents::onAdd() {
  UID id;
  // The text of a new random id serves as the key, so getOrCreate makes a new resident instead of
  // returning one already there.
  id.makeNew();
  const String key = id.toText();
  Resident &r = *scenario.residents.getOrCreate(key);
  r.key = key;
  r.generate(String(), String());
  rebuild();
}

// ------------------------------------------------------------------------------------------
// Gossips.

void GUI_EditorGossips::create() {
  Load(*this, AssetIds::Gui::EditorGossips);
  IconColumns(list, 0.4f);
  get(u"g", GO_REGION).add(list);
  list.func([](void *w) { Self<GUI_EditorGossips>(w).onSelect(); }, this);
  get(u"key", GO_TEXTLINE);
  get(u"text", GO_TEXTBOX);
  get<Button>(u"default", GO_BUTTON).func([](void *w) { Self<GUI_EditorGossips>(w).onDefault(); }, this);
  hide();
}

void GUI_EditorGossips::open() {
  get(u"", GO_WINDOW).show();
  // create leaves the list empty; the rows are first made here, and again at each opening.
  fillRows();
}

void GUI_EditorGossips::refresh() {
  // Stores before showing. Straight after onSelect this writes the entry over itself, so it
  // matters only when working has changed since.
  if (LoreEntry *stored = scenario.lore.find(working.key)) *stored = working;
  get<TextLine>(u"key", GO_TEXTLINE).set(working.key, QUIET);
  get<TextBox>(u"text", GO_TEXTBOX).set(working.text, QUIET);
}

void GUI_EditorGossips::onSelect() {
  const ListElm *row = Selected(list);
  if (!row) return;
  const String key = row->key;
  // A row can outlive its entry, as the list is rebuilt only by open and onDefault; getOrCreate
  // then makes an entry for that key again.
  LoreEntry &entry = *scenario.lore.getOrCreate(key);
  entry.key = key;
  working = entry;
  refresh();
}

void GUI_EditorGossips::onDefault() {
  scenario.addDefaultLore();
  // The list does not follow the catalogue by itself, so added entries show only after the rows
  // are rebuilt.
  fillRows();
}

void GUI_EditorGossips::fillRows() {
  rows.clear();
  for (Int i = scenario.lore.count() - 1; i >= 0; --i) LoreEntry::toListElm(rows.New(), &scenario.lore[i]);
  list.setData(rows);
}
