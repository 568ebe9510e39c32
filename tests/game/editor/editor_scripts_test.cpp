// The scripts editor made from the game's archive: the name filter and the code search, keys made
// for new scripts, the syntax check, and commits that keep every entry running its own code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "game/content/scenario.h"
#include "game/editor/editor_scripts.h"
#include "game/script/script_runner.h"
#include "tests/game/gui/menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// The matches are gathered in the order they are found, so the comparison checks their number and
// order as well as their positions.
TEST(ScriptCodeSearch, FindsEveryMatchInAnyCaseWithoutOverlap) {
  struct Case {
    const Char *text, *pattern;
    std::vector<Int> at;
  };
  // After a match the search goes on behind its end: "aa" in "aaaa" gives 0 and 2, where a search
  // moving on by one character would also give 1. An empty pattern, or one longer than the text,
  // gives no match.
  const Case cases[] = {{u"xxABab", u"ab", {2, 4}},
                        {u"aaaa", u"aa", {0, 2}},
                        {u"abc", u"", {}},
                        {u"abc", u"abcd", {}},
                        {u"Ab", u"aB", {0}}};
  for (const Case &c : cases) {
    std::vector<Int> got;
    for (Int i : findInCode(String(c.text), String(c.pattern))) got.push_back(i);
    EXPECT_EQ(got, c.at) << Text8(String(c.text)) << " / " << Text8(String(c.pattern));
  }
}

// Runs each test on an empty script map and plays the user by hand: a helper sets a control with
// QUIET, then calls the window's handler itself. The window is a global object, so what one test
// leaves in it would reach the next.
class ScriptsEditing : public MenuTest::MenuWindows {
 protected:
  GUI_EditorScriptsText &w = guiEditorScriptsText;

  void SetUp() override {
    MenuWindows::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be asked
    // for here before going on.
    if (HasFatalFailure()) return;
    scripts_ = scenario.scripts;
    scenario.scripts.clear();
    // A filter left from before would keep rows out of scriptRows, and select() would not find
    // them.
    w.nameFilter.clear();
    w.create();
    w.open();
  }
  void TearDown() override {
    w.release();
    w.del();
    // Selecting a row commits the working copy, so a copy left with key "a" could be written into
    // the next test's script of that key.
    w.workingCopy = Script();
    scenario.scripts = scripts_;
    MenuWindows::TearDown();
  }
  TextLine &line(const Char *name) { return w.get<TextLine>(name, GO_TEXTLINE); }
  TextBox &box(const Char *name) { return w.get<TextBox>(name, GO_TEXTBOX); }
  void create(const Char *key, const Char *name) {
    line(u"nsk").set(String(key), QUIET);
    line(u"nsn").set(String(name), QUIET);
    w.onCreate();
  }
  // Looks the row up by key, since rows do not stand in order of creation and the filter can hide
  // some. FAIL returns from this helper only; the test itself goes on.
  void select(const Char *key) {
    for (Int i = 0; i < w.scriptRows.count(); ++i)
      if (w.scriptRows[i].key == key) {
        w.scriptList.cursor = i;
        w.onSelect();
        return;
      }
    FAIL() << "no row " << Text8(String(key));
  }
  // Changes the code of the script last selected, so a select() has to come first.
  void type(const Char *code) {
    box(u"code").set(String(code), QUIET);
    w.onField();
  }
  // Runs the entry in the scenario and not the window's copy, so the value shows that an edit got
  // through to the map. The key must exist, as the found pointer is used unchecked.
  Int ranValue(const Char *key) {
    scriptRunner.run(*scenario.scripts.find(String(key)));
    return scriptRunner.getGlobalInt("editedValue");
  }

 private:
  ContentMap<Script> scripts_;
};

TEST_F(ScriptsEditing, TheFilterMatchesDisplayNamesInAnyCaseButNotKeys) {
  create(u"k1", u"Open The Tavern");
  create(u"zz", u"Close up");
  // Only the key holds the searched word, so a filter that looked at keys would leave two rows
  // instead of one.
  create(u"tavernKey", u"Other");
  line(u"search").set(String(u"tavern"), QUIET);
  w.onFilter();
  ASSERT_EQ(w.scriptRows.count(), 1);
  EXPECT_EQ(Text8(w.scriptRows[0].key), "k1");
  line(u"search").set(String(u""), QUIET);
  w.onFilter();
  ASSERT_EQ(w.scriptRows.count(), 3);
  EXPECT_EQ(Text8(w.scriptRows[0].key), "zz");  // last key first
}

TEST_F(ScriptsEditing, EmptyKeysGiveNewGeneratedKeysAndATakenKeyOnlyRenames) {
  create(u"", u"one");
  create(u"", u"two");
  ASSERT_EQ(scenario.scripts.count(), 2);
  for (Int i = 0; i < 2; ++i) EXPECT_EQ(scenario.scripts.key(i).length(), 24);
  EXPECT_NE(Text8(scenario.scripts.key(0)), Text8(scenario.scripts.key(1)));
  EXPECT_TRUE(scenario.scripts[0].locked);
  create(u"a", u"first");
  create(u"a", u"renamed");
  // Two generated keys and "a" make three: the second create with "a" changed the name of the
  // entry already there.
  EXPECT_EQ(scenario.scripts.count(), 3);
  EXPECT_EQ(Text8(scenario.scripts.find(String(u"a"))->name), "renamed");
  EXPECT_TRUE(w.get(u"newScript", GO_WINDOW).hidden());
}

TEST_F(ScriptsEditing, ASyntaxErrorIsShownAndEditingGoesOn) {
  create(u"a", u"A");
  select(u"a");
  type(u"if then");
  EXPECT_FALSE(Text8(box(u"error").text).empty());
  EXPECT_NE(Text8(box(u"error").text).find("near"), std::string::npos);
  // Code that does not compile is still stored, so the user's text is kept while the error shows.
  EXPECT_EQ(std::string(scenario.scripts.find(String(u"a"))->source()), "if then");
  type(u"x = 1");
  EXPECT_EQ(Text8(box(u"error").text), "");
}

TEST_F(ScriptsEditing, TheCodeSearchJumpsToItsHit) {
  create(u"a", u"A");
  create(u"b", u"B");
  select(u"a");
  type(u"xxABab");
  select(u"b");
  type(u"ab");
  line(u"searchC").set(String(u"ab"), QUIET);
  w.onSearchCode();
  // Hits follow the rows, last key first: "b" gives one, then "xxABab" in "a" gives those at 2 and
  // 4.
  ASSERT_EQ(w.hits.count(), 3);
  EXPECT_EQ(Text8(w.hits[0].key), "b");
  EXPECT_EQ(w.hits[1].position, 2);
  EXPECT_EQ(w.hits[2].position, 4);
  // The third hit lies in "a" while "b" is being edited, so the jump has to change the script as
  // well as place the cursor.
  w.hitList.cursor = 2;
  w.onHit();
  EXPECT_EQ(Text8(w.workingCopy.key), "a");
  EXPECT_EQ(box(u"code").edit.cursor, 4);
}

TEST_F(ScriptsEditing, EditedScriptsRunTheirNewCode) {
  create(u"a", u"A");
  create(u"b", u"B");
  select(u"a");
  type(u"editedValue = 1");
  EXPECT_EQ(ranValue(u"a"), 1);
  select(u"b");
  select(u"a");  // the copy holds the entry's chunk of the first code
  type(u"editedValue = 2");
  EXPECT_EQ(ranValue(u"a"), 2);
  // Only the lock changes here, so the commit that follows carries code that was already stored.
  w.get<CheckBox>(u"lock", GO_CHECKBOX).set(false, QUIET);
  w.onField();
  select(u"b");  // commits the copy, chunk and all
  // A commit that brought back the chunk of the first code would give 1 here.
  EXPECT_EQ(ranValue(u"a"), 2);

  // Removed and made again under its key: the old copy's commit finds nothing to write.
  select(u"a");
  w.onRemove();
  create(u"a", u"A again");
  EXPECT_EQ(Text8(scenario.scripts.find(String(u"a"))->name), "A again");
  select(u"a");
  type(u"editedValue = 3");
  EXPECT_EQ(ranValue(u"a"), 3);
}

TEST_F(ScriptsEditing, ATypedNameSurvivesAJumpFromAnotherWindow) {
  create(u"a", u"A");
  create(u"b", u"B");
  select(u"a");
  line(u"name").set(String(u"Typed"), QUIET);
  w.onField();
  // No row is selected in between, so the jump itself must commit the typed name before it loads
  // "b".
  w.jumpToScript(String(u"b"));
  EXPECT_EQ(Text8(scenario.scripts.find(String(u"a"))->name), "Typed");
  EXPECT_EQ(Text8(w.workingCopy.key), "b");
  EXPECT_EQ(Text8(line(u"name").text), "B");
}
}  // namespace
