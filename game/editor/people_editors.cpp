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
#include "game/frame/lang_texts.h"
#include "game/gui/game_gui.h"

using namespace Ko;

GUI_EditorSocialGroups guiEditorSocialGroups;
GUI_EditorProfession guiEditorProfession;
GUI_EditorTalks guiEditorTalks;
GUI_EditorMapResidents guiEditorMapResidents;
GUI_EditorGossips guiEditorGossips;

namespace {
template <typename T> T &Self(void *window) { return *static_cast<T *>(window); }

using namespace EditorLists;

// "Info", "Icon" and "Name" over a row's second image, icon and text.
void IconColumns(List<ListElm> &list, Flt nameWidth) {
  Columns(list, {ImageColumn(offsetof(ListElm, image2), 0.05f, u"Info"),
                 ImageColumn(offsetof(ListElm, image), 0.05f, u"Icon"),
                 TextColumn(offsetof(ListElm, text), nameWidth, u"Name")});
}


template <Int I> void Preset(void *w) { Self<GUI_EditorSocialGroups>(w).onPreset(I); }
}  // namespace

// ------------------------------------------------------------------------------------------
// Social groups.

void GUI_EditorSocialGroups::create() {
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
  get(u"key", GO_TEXTLINE);
  get(u"name", GO_TEXTLINE);
  get(u"icon", GO_IMAGE);
  get(u"popularity", GO_SLIDER);
  get(u"needV", GO_TEXT);
  get(u"needV", GO_TEXTLINE);
  get(u"like", GO_TEXT);
  get(u"like", GO_TEXTLINE);
  get(u"ff", GO_TEXTLINE);
  get<TextLine>(u"favor", GO_TEXTLINE).func([](void *w) { Self<GUI_EditorSocialGroups>(w).onFavor(); }, this);
  get<CheckBox>(u"locked", GO_CHECKBOX).func([](void *w) { Self<GUI_EditorSocialGroups>(w).onLocked(); }, this);
  static const Char *const Presets[] = {u"p1", u"p2", u"p3", u"p4", u"p5"};
  static const GuiCallback PresetCalls[] = {Preset<0>, Preset<1>, Preset<2>, Preset<3>, Preset<4>};
  for (Int i = 0; i < 5; ++i) get<Button>(Presets[i], GO_BUTTON).func(PresetCalls[i], this);
  get<Button>(u"default", GO_BUTTON).func([](void *w) { Self<GUI_EditorSocialGroups>(w).onDefault(); }, this);
  get<Button>(u"addFF", GO_BUTTON).func([](void *w) { Self<GUI_EditorSocialGroups>(w).onAddFF(); }, this);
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
  if (SocialGroup *stored = scenario.socialGroups.find(copy.key)) *stored = copy;
}

void GUI_EditorSocialGroups::rebuildGroups() {
  groupRows.clear();
  for (Int i = scenario.socialGroups.count() - 1; i >= 0; --i) {
    SocialGroup &g = scenario.socialGroups[i];
    groupRows.New().set(g.title, g.icon, scenario.socialGroups.key(i));
  }
  groupList.setData(groupRows);
}

void GUI_EditorSocialGroups::rebuildNeeds() {
  needRows.clear();
  Int sum = 0;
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
  get<TextLine>(u"key", GO_TEXTLINE).set(copy.key, QUIET);
  get<TextLine>(u"name", GO_TEXTLINE).set(copy.title, QUIET);
  get<GuiImage>(u"icon", GO_IMAGE).image = copy.icon;
  // With callbacks: a changed favour text or flag is stored again from the GUI's queue.
  get<TextLine>(u"favor", GO_TEXTLINE).set(String(copy.favor));
  get<Slider>(u"popularity", GO_SLIDER).set(copy.popularity * 0.01f, QUIET);
  get<CheckBox>(u"locked", GO_CHECKBOX).set(copy.locked != 0);
  rebuildNeeds();
  rebuildLikes();
}

void GUI_EditorSocialGroups::onSelect() {
  const ListElm *row = Selected(groupList);
  if (row)
    if (const SocialGroup *g = scenario.socialGroups.find(row->key)) copy = *g;
  refresh();
}

void GUI_EditorSocialGroups::onFavor() {
  copy.favor = ParseFloat(get<TextLine>(u"favor", GO_TEXTLINE).text());
  commit();
  refresh();
}

void GUI_EditorSocialGroups::onPreset(Int index) {
  static const Flt Values[5] = {5, 15, 30, 60, 100};
  if (index < 0 || index >= 5) return;
  copy.popularity = Values[index];
  commit();
  refresh();
}

void GUI_EditorSocialGroups::onLocked() {
  copy.locked = get<CheckBox>(u"locked", GO_CHECKBOX).on ? 1 : 0;
  commit();
  refresh();
}

void GUI_EditorSocialGroups::onNeed() {
  if (const ListElm *row = Selected(needList)) {
    get<Text>(u"needV", GO_TEXT).set(String(u"Need: ") + row->text);
    get<TextLine>(u"needV", GO_TEXTLINE).set(String(row->number), QUIET);
  }
  commit();
}

void GUI_EditorSocialGroups::onLike() {
  if (const ListElm *row = Selected(likeList)) {
    get<Text>(u"like", GO_TEXT).set(row->text);
    get<TextLine>(u"like", GO_TEXTLINE).set(row->text2, QUIET);
  }
  commit();
}

void GUI_EditorSocialGroups::onDefault() {
  createSocialGroups(scenario.socialGroups);
  rebuildGroups();
}

void GUI_EditorSocialGroups::onAddFF() {
  get(u"ff", GO_WINDOW).show();
  chooserRows.clear();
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
  get(u"name", GO_TEXTLINE);
  get(u"key", GO_TEXTLINE);
  get(u"salary", GO_TEXTLINE);
  get(u"lock", GO_CHECKBOX);
  get<Button>(u"default", GO_BUTTON).func([](void *w) { Self<GUI_EditorProfession>(w).onDefault(); }, this);
  // Filled once: after "default" the rows keep the keys and names taken here.
  rows.clear();
  for (Int i = scenario.professions.count() - 1; i >= 0; --i) {
    ListElm &row = rows.New();
    row.key = scenario.professions.key(i);
    row.text = scenario.professions[i].title;
  }
  list.setData(rows);
  hide();
}

void GUI_EditorProfession::open() { get(u"", GO_WINDOW).show(); }

void GUI_EditorProfession::refresh() {
  get<TextLine>(u"name", GO_TEXTLINE).set(working.title, QUIET);
  get<TextLine>(u"key", GO_TEXTLINE).set(working.key, QUIET);
  get<TextLine>(u"salary", GO_TEXTLINE).set(String(working.wage), QUIET);
  get<CheckBox>(u"lock", GO_CHECKBOX).set(working.locked, QUIET);
}

void GUI_EditorProfession::onSelect() {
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
  Columns(variationList, {TextColumn(offsetof(ChatVariation, label), 0.45f, u"key"),
                          TextColumn(offsetof(ChatVariation, textKey), 0.45f, u"key")});
  get(u"variations", GO_REGION).add(variationList);
  variationList.func([](void *w) { Self<GUI_EditorTalks>(w).onVariation(); }, this);
  get(u"key", GO_TEXTLINE);
  get(u"topic", GO_TEXTLINE);
  get(u"value", GO_TEXTBOX);
  get(u"text_key", GO_TEXTLINE);
  get(u"addV", GO_WINDOW);
  get<Button>(u"add", GO_BUTTON).func([](void *w) { Self<GUI_EditorTalks>(w).get(u"addtext", GO_WINDOW).show(); }, this);
  get<Button>(u"create_At", GO_BUTTON).func([](void *w) { Self<GUI_EditorTalks>(w).onCreate(); }, this);
  get<Button>(u"addV", GO_BUTTON).func([](void *) {}, this);
  Window &root = get<Window>(u"", GO_WINDOW);
  root.buttons[2].func([](void *w) {
    auto &self = Self<GUI_EditorTalks>(w);
    self.get(u"addText", GO_WINDOW).hide();
    self.get(u"addV", GO_WINDOW).hide();
    self.get(u"", GO_WINDOW).hide();
  }, this);
  root.buttons[2].show();
  // Chats the run added before are dropped here.
  buildChatCatalogue(scenario.talks);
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
    if (t.variations.count()) row.text = langTexts.get(String(u"chats.") + t.variations[0].textKey, true);
  }
  list.setData(rows);
}

void GUI_EditorTalks::refresh() {
  if (!current) return;
  get<TextLine>(u"key", GO_TEXTLINE).set(current->name, QUIET);
  get<TextLine>(u"topic", GO_TEXTLINE).set(current->topic, QUIET);
  currentVariation = nullptr;
  variationList.setData(current->variations);
}

void GUI_EditorTalks::onSelect() {
  const ListElm *row = Selected(list);
  if (!row) return;
  const String key = row->key;
  current = scenario.talks.find(key);
  refresh();
  get<TextLine>(u"key", GO_TEXTLINE).set(key, QUIET);
}

void GUI_EditorTalks::onVariation() {
  if (!current) return;
  currentVariation = const_cast<ChatVariation *>(variationList.visToData(variationList.cursor));
  if (currentVariation)
    get<TextBox>(u"value", GO_TEXTBOX).set(langTexts.get(String(u"chats.") + currentVariation->textKey, true), QUIET);
}

void GUI_EditorTalks::onCreate() {
  const String key = get<TextLine>(u"text_key", GO_TEXTLINE).text;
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
  for (Int i = scenario.residents.count() - 1; i >= 0; --i) rows.New() = scenario.residents[i];
  list.setData(rows);
  get<Text>(u"total", GO_TEXT).set(String(u"Total: ") + String(scenario.residents.count()));
}

void GUI_EditorMapResidents::onAdd() {
  UID id;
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

void GUI_EditorGossips::refresh() {
  if (LoreEntry *stored = scenario.lore.find(working.key)) *stored = working;
  get<TextLine>(u"key", GO_TEXTLINE).set(working.key, QUIET);
  get<TextBox>(u"text", GO_TEXTBOX).set(working.text, QUIET);
}

void GUI_EditorGossips::onSelect() {
  const ListElm *row = Selected(list);
  if (!row) return;
  const String key = row->key;
  LoreEntry &entry = *scenario.lore.getOrCreate(key);
  entry.key = key;
  working = entry;
  refresh();
}

void GUI_EditorGossips::onDefault() {
  scenario.addDefaultLore();
  rows.clear();
  for (Int i = scenario.lore.count() - 1; i >= 0; --i) LoreEntry::toListElm(rows.New(), &scenario.lore[i]);
  list.setData(rows);
}
