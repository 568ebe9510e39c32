// The social groups, professions and talks editors made from the game's archive, driven through
// their elements and operations on a scenario of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../gui/menu_fixture.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "game/ai/need.h"
#include "game/content/scenario.h"
#include "game/editor/editor_windows.h"
#include "game/editor/people_editors.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// Gives each test empty social groups, professions and talks, and helpers that act for the user:
// choose puts the cursor on a row by its key and runs the window's select handler, while line and
// keys read back what is shown. The windows, the scenario and the need catalogue are global and
// outlive a test, so TearDown resets what these tests change in them most often. Residents, lore
// and recipes are not among that: a test that fills them clears them itself.
class PeopleEditors : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    scenario.socialGroups.clear();
    scenario.professions.clear();
    scenario.talks.clear();
  }
  void TearDown() override {
    for (const Char *k : {u"sit", u"drink", u"eat"}) needCatalogue.removeKey(String(k));
    scenario.socialGroups.clear();
    scenario.professions.clear();
    scenario.talks.clear();
    // The windows keep their own copy of the selected entry, apart from the scenario, so emptying
    // the maps alone would carry an edited group or profession into the next test.
    guiEditorSocialGroups.copy = SocialGroup();
    guiEditorProfession.working = Profession();
    // This one is a pointer into scenario.talks, whose entries have just been removed.
    guiEditorTalks.current = nullptr;
    MenuWindows::TearDown();
  }
  // Elements are found by name and type together, so one name can serve twice: in the social
  // groups window "needV" is both a caption and an input line.
  static std::string line(GuiObjs &w, const Char *name) {
    return Text8(w.get<TextLine>(name, GO_TEXTLINE).text);
  }
  // The row of the key chosen in the list, then the window's select.
  template <typename Select>
  static void choose(List<ListElm> &list, const String &key, Select select) {
    // The cursor counts visible rows, so the search goes through visToData and not through the
    // data's own order. A missing key is reported without ending the test, and select is then not
    // run.
    for (Int v = 0; v < list.visCount; ++v)
      if (list.visToData(v)->key == key) {
        list.cursor = v;
        select();
        return;
      }
    ADD_FAILURE() << "no row " << Text8(key);
  }
  // Gives the keys in the order the rows are shown, which the tests compare with the reversed
  // order of the map.
  static std::vector<std::string> keys(List<ListElm> &list) {
    std::vector<std::string> out;
    for (Int v = 0; v < list.visCount; ++v) out.push_back(Text8(list.visToData(v)->key));
    return out;
  }
};

// Every window of the table finds each element it binds in the archive's files and starts hidden;
// the map residents window has no open.
TEST_F(PeopleEditors, EveryWindowIsMadeFromTheArchiveAndHidden) {
  createEditorWindows();
  for (Int i = 0; i < EditorWindowCount; ++i) {
    if (!editorWindows[i].create) continue;  // not built yet
    const std::string name = Text8(editorWindows[i].name);
    SCOPED_TRACE(name);
    EXPECT_FALSE(visible(*editorWindows[i].window, u""));
    // The menu is shown by a right click with its entries, the event-file windows by the events
    // editor and by a loaded file, the map's item windows by the map editor mode with their record.
    const bool unopened = name == "GUI_EditorMapResidents" || name == "ImagePicker" ||
                          name == "EditorContextMenu" || name == "GUI_EditorEventsLoad" ||
                          name == "GUI_EditorEventsSave" || name == "GUI_EditorMapLocation" ||
                          name == "GUI_EditorMapMarker" || name == "GUI_EditorMapPath" || name == "GUI_EditorMapZone";
    // Compared both ways: a window that gains an open function while still named above fails, as
    // does one that lacks it without being named.
    EXPECT_EQ(editorWindows[i].open == nullptr, unopened);
    if (!editorWindows[i].open) continue;
    editorWindows[i].open();
    // These three windows are checked by a named part, the others by the empty name that the
    // hidden check above uses for every window.
    const Char *shown = name == "GUI_EditorScriptsText" || name == "GUI_EditorEvents" ? u"s"
                        : name == "GUI_EditorConversation"                            ? u"w1"
                                                                                      : u"";
    EXPECT_TRUE(visible(*editorWindows[i].window, shown));
  }
}

class SocialGroupsEditor : public PeopleEditors {
 protected:
  // The reference has to stay good while more groups are added: the first test fills "folk" after
  // creating two others.
  SocialGroup &group(const Char *key) {
    SocialGroup &g = *scenario.socialGroups.getOrCreate(String(key));
    g.key = key;
    g.title = String(u"T ") + key;
    return g;
  }
  GUI_EditorSocialGroups &w = guiEditorSocialGroups;
  void pick(const Char *key) { choose(w.groupList, String(key), [this] { w.onSelect(); }); }
};

TEST_F(SocialGroupsEditor, ListsInDescendingKeyOrderAndSharesTheTruncatedSum) {
  for (const Char *k : {u"sit", u"drink", u"eat"}) needCatalogue.getOrCreate(String(k))->text = String(u"N ") + k;
  SocialGroup &g = group(u"folk");
  group(u"nobles");
  group(u"artisans");
  // The sum of the needs is cut to a whole number after each addition: 1.5 gives 1, 1.4 gives 1,
  // 2.5 gives 2 and 4 stays 4. The shares divide the full values by that 4, so 1.5 is 37.5% and 2
  // is 50%; an exact sum of 5.4 would give other figures.
  g.needs.New().set(u"sit", 1.5f);
  g.needs.New().set(u"unknown", 0.4f);  // no row; the running sum truncates it away
  g.needs.New().set(u"drink", 1.5f);
  g.needs.New().set(u"eat", 2);
  // The two figures are shown differently: 42.9 is cut to 42, while 3.6 is rounded to 4.
  g.likes.getOrCreate(u"music")->set(42.9f, 3.6f, 1);
  w.create();
  EXPECT_EQ(keys(w.groupList), (std::vector<std::string>{"nobles", "folk", "artisans"}));
  pick(u"folk");
  EXPECT_EQ(line(w, u"key"), "folk");
  EXPECT_EQ(line(w, u"name"), "T folk");
  ASSERT_EQ(w.needList.visCount, 3);
  // The needs keep the order in which they were added, unlike the groups, which are listed by
  // descending key.
  const char *names[] = {"N sit", "N drink", "N eat"};
  // The number column cuts 1.5 to 1, although the share beside it is worked out from the full 1.5.
  const Int values[] = {1, 1, 2};
  const char *shares[] = {"37.5%", "37.5%", "50%"};
  for (Int i = 0; i < 3; ++i) {
    const ListElm &row = *w.needList.visToData(i);
    EXPECT_EQ(Text8(row.text), names[i]);
    EXPECT_EQ(row.number, values[i]);
    EXPECT_EQ(Text8(row.text2), shares[i]);
  }
  w.needList.cursor = 2;
  w.onNeed();
  EXPECT_EQ(text(w, u"needV"), "Need: N eat");
  EXPECT_EQ(line(w, u"needV"), "2");
  ASSERT_EQ(w.likeList.visCount, 1);
  EXPECT_EQ(w.likeList.visToData(0)->number, 42);
  EXPECT_EQ(Text8(w.likeList.visToData(0)->text2), "4");
  w.likeList.cursor = 0;
  w.onLike();
  EXPECT_EQ(text(w, u"like"), "music");
  EXPECT_EQ(line(w, u"like"), "4");
}

TEST_F(SocialGroupsEditor, PresetsAndFavourAreStoredAtOnce) {
  group(u"folk");
  w.create();
  w.open();
  pick(u"folk");
  call(w, u"p3");
  EXPECT_EQ(scenario.socialGroups.find(u"folk")->popularity, 30);
  // The slider runs on a scale where 1 stands for a popularity of 100, so the stored 30 puts it at
  // 0.3.
  EXPECT_FLOAT_EQ(w.get<Slider>(u"popularity", GO_SLIDER).value, 0.3f);
  // The refresh after the edit writes three decimals, and the line's own callback stores them.
  w.get<TextLine>(u"favor", GO_TEXTLINE).set(String(u"12.34567"));
  // One frame is not enough to rely on here: the edit has to be stored, the refresh has to rewrite
  // the line, and the rewritten text has to be stored in turn. Only then do the line and the group
  // agree on 12.346.
  frames(3);
  EXPECT_EQ(line(w, u"favor"), "12.346");
  EXPECT_FLOAT_EQ(scenario.socialGroups.find(u"folk")->favor, 12.346f);
  w.get<CheckBox>(u"locked", GO_CHECKBOX).set(true);
  frames(2);
  EXPECT_EQ(scenario.socialGroups.find(u"folk")->locked, 1);
}

TEST_F(SocialGroupsEditor, DefaultKeepsTheCopyThatTheNextEditWritesBack) {
  createSocialGroups(scenario.socialGroups);
  ASSERT_GT(scenario.socialGroups.count(), 0);
  // The key is copied and the group looked up again at each check, so nothing here depends on the
  // entry surviving the rebuild by "default".
  const String key = scenario.socialGroups.key(0);
  const Flt builtInFavor = scenario.socialGroups[0].favor;
  w.create();
  pick(key());
  w.get<TextLine>(u"favor", GO_TEXTLINE).set(String(builtInFavor + 7));
  frames(3);
  ASSERT_FLOAT_EQ(scenario.socialGroups.find(key)->favor, builtInFavor + 7);
  call(w, u"default");
  EXPECT_FLOAT_EQ(scenario.socialGroups.find(key)->favor, builtInFavor);
  // The preset changes only the popularity, but the window writes its whole copy back. That copy
  // still holds the favour typed before "default", so the built-in value gives way to builtInFavor
  // + 7 again.
  call(w, u"p1");
  EXPECT_EQ(scenario.socialGroups.find(key)->popularity, 5);
  EXPECT_FLOAT_EQ(scenario.socialGroups.find(key)->favor, builtInFavor + 7);
}

TEST_F(SocialGroupsEditor, ChooserOffersRandomThenRecipesAndFillsItsLine) {
  group(u"folk");
  Recipe &r = *scenario.recipes.getOrCreate(u"stew");
  r.key = u"stew";
  w.create();
  call(w, u"addFF");
  EXPECT_TRUE(visible(w, u"ff"));
  // One row for "Random" and one for the stew: the count holds only while the scenario has no
  // other recipes.
  ASSERT_EQ(w.chooserList.visCount, 2);
  EXPECT_EQ(Text8(w.chooserList.visToData(0)->text), "Random");
  EXPECT_EQ(keys(w.chooserList)[0], "random");
  EXPECT_NE(w.chooserList.visToData(0)->image.get(), nullptr);
  w.chooserList.cursor = 1;
  w.onChooser();
  EXPECT_EQ(line(w, u"ff"), "stew");
  // Choosing a row only fills the input line; nothing has been added to the group's list yet.
  EXPECT_EQ(w.ffList.visCount, 0);
  w.get<Ko::Window>(u"ff", GO_WINDOW).buttons[2].call(false);
  frame();
  EXPECT_FALSE(visible(w, u"ff"));
  // The fixture does not empty the recipes, and one left here would add a row to a later chooser.
  scenario.recipes.clear();
}

TEST_F(PeopleEditors, ProfessionsShowTheSelectionUntilTheNextOne) {
  GUI_EditorProfession &w = guiEditorProfession;
  createProfessions();
  ASSERT_GT(scenario.professions.count(), 1);
  const String key = scenario.professions.key(0);
  Profession &p = scenario.professions[0];
  // A wage unlike the built-in one lets the checks tell the window's copy from the rebuilt entry.
  p.wage = -25;
  p.title = u"Renamed";
  w.create();
  choose(w.list, key, [&] { w.onSelect(); });
  EXPECT_EQ(line(w, u"salary"), "-25");
  EXPECT_EQ(line(w, u"name"), "Renamed");
  EXPECT_EQ(line(w, u"key"), Text8(key));
  call(w, u"default");
  // "default" rebuilds the scenario's professions but leaves the window's lines alone, so the old
  // -25 stays in view while the entry itself has already changed.
  EXPECT_EQ(line(w, u"salary"), "-25");
  EXPECT_NE(scenario.professions.find(key)->wage, -25);
  // The rows keep what they showed at create; selecting again shows the rebuilt entry.
  choose(w.list, key, [&] { w.onSelect(); });
  EXPECT_EQ(line(w, u"salary"), std::to_string(scenario.professions.find(key)->wage));
}

TEST_F(PeopleEditors, TalksListVariantsAndAddChats) {
  GUI_EditorTalks &w = guiEditorTalks;
  scenario.talks.getOrCreate(u"kept")->name = u"kept";
  w.create();
  // The scenario's own chats stay beside the built-in ones.
  EXPECT_NE(scenario.talks.find(u"kept"), nullptr);
  choose(w.list, String(u"takeOrder"), [&] { w.onSelect(); });
  ASSERT_NE(w.current, nullptr);
  EXPECT_EQ(line(w, u"key"), "takeOrder");
  std::vector<std::string> variants;
  for (Int v = 0; v < w.variationList.visCount; ++v) variants.push_back(Text8(w.variationList.visToData(v)->textKey));
  // Variants are listed last first, as the talks are.
  EXPECT_EQ(variants, (std::vector<std::string>{"takeOrder5", "takeOrder4", "takeOrder3", "takeOrder2", "takeOrder1"}));
  // The variant holds only a text key; its words are looked up under that key with "chats." in
  // front, so the entry must exist before onVariation reads it.
  langTexts.map.getOrCreate(u"chats.takeOrder3")->text = u"What will it be?";
  // Row 2 of five is takeOrder3 counted from either end, which is why it matches variations[2]
  // although the list runs backwards.
  w.variationList.cursor = 2;
  w.onVariation();
  EXPECT_EQ(w.currentVariation, &w.current->variations[2]);
  EXPECT_EQ(Text8(w.get<TextBox>(u"value", GO_TEXTBOX).text), "What will it be?");

  const Int before = scenario.talks.count();
  call(w, u"addV");
  EXPECT_EQ(scenario.talks.count(), before);
  call(w, u"add");
  EXPECT_TRUE(visible(w, u"addtext"));
  call(w, u"create_At");
  EXPECT_FALSE(visible(w, u"addtext"));
  ASSERT_EQ(scenario.talks.count(), before + 1);
  // The new talk becomes entry 0 of the map and, because the list is reversed, its last row.
  EXPECT_EQ(scenario.talks.key(0), String());
  EXPECT_EQ(keys(w.list).back(), "");
  EXPECT_EQ(scenario.talks[0].variations.count(), 0);
}
TEST_F(PeopleEditors, MapResidentsCountAndAddGeneratedResidents) {
  GUI_EditorMapResidents &w = guiEditorMapResidents;
  scenario.residents.clear();
  // Each generated resident must name a group that exists in the scenario, as checked below, so
  // the groups are made first.
  createSocialGroups(scenario.socialGroups);
  // A fixed seed makes the generated residents the same on every run.
  Random.seed(UID(7, 7, 7, 7));
  w.create();
  EXPECT_EQ(w.list.visCount, 0);
  EXPECT_EQ(text(w, u"total"), "Total: 0");
  call(w, u"add");
  call(w, u"add");
  EXPECT_EQ(text(w, u"total"), "Total: 2");
  ASSERT_EQ(scenario.residents.count(), 2);
  ASSERT_EQ(w.list.visCount, 2);
  const String a = scenario.residents.key(0), b = scenario.residents.key(1);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.length(), 24);
  for (Int i = 0; i < 2; ++i) {
    // The key is held twice, in the entry and in the map, and both must agree for a later lookup
    // by the entry's own key to work.
    EXPECT_EQ(scenario.residents[i].key, scenario.residents.key(i));
    EXPECT_TRUE(scenario.socialGroups.find(scenario.residents[i].socialGroup));
  }
  // Copies, last key first.
  EXPECT_EQ(w.list.visToData(0)->key, b);
  EXPECT_NE(w.list.visToData(0), scenario.residents.find(b));
  scenario.residents.clear();
}

TEST_F(PeopleEditors, GossipsCreateMissingEntriesAndDefaultResetsOnlyBuiltIns) {
  GUI_EditorGossips &w = guiEditorGossips;
  scenario.lore.clear();
  w.create();
  EXPECT_EQ(w.list.visCount, 0);
  LoreEntry &own = *scenario.lore.getOrCreate(u"zzOwn");
  own.key = u"zzOwn";
  own.text = u"kept";
  scenario.addDefaultLore();
  // More than one entry means that at least one built-in was added beside zzOwn, which sorts last;
  // key(0) is therefore a built-in.
  ASSERT_GT(scenario.lore.count(), 1);
  const String builtIn = scenario.lore.key(0);
  const String builtInText = scenario.lore[0].text;
  // The edit goes straight into the scenario, so "default" has something to undo, while zzOwn has
  // no built-in text to go back to.
  scenario.lore[0].text = u"edited";
  call(w, u"default");
  EXPECT_EQ(scenario.lore.find(builtIn)->text, builtInText);
  EXPECT_EQ(Text8(scenario.lore.find(u"zzOwn")->text), "kept");
  // The list was empty at create; "default" also fills it again from the scenario, the user's own
  // entry included.
  EXPECT_EQ(w.list.visCount, scenario.lore.count());
  EXPECT_EQ(keys(w.list).front(), "zzOwn");

  choose(w.list, builtIn, [&] { w.onSelect(); });
  EXPECT_EQ(line(w, u"key"), Text8(builtIn));
  EXPECT_EQ(Text8(w.get<TextBox>(u"text", GO_TEXTBOX).text), Text8(builtInText));
  // A row whose entry went meanwhile brings back an empty entry of its key.
  scenario.lore.removeKey(u"zzOwn");
  choose(w.list, String(u"zzOwn"), [&] { w.onSelect(); });
  ASSERT_NE(scenario.lore.find(u"zzOwn"), nullptr);
  EXPECT_EQ(Text8(scenario.lore.find(u"zzOwn")->key), "zzOwn");
  EXPECT_FALSE(scenario.lore.find(u"zzOwn")->text.is());
  EXPECT_EQ(line(w, u"key"), "zzOwn");
  // The fixture leaves the lore alone, so the entries made here are removed by hand.
  scenario.lore.clear();
}
}  // namespace
