// The challenge editor as the game's archive holds it: new challenges, sub-challenges and their
// listing, removal, revert, the script keys it makes, and a typed script name kept across its
// jump to the scripts editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text_line.h"
#include "game/content/scenario.h"
#include "game/editor/editor_challenges.h"
#include "game/editor/editor_scripts.h"
#include "game/base/mode.h"
#include "tests/game/gui/menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// Runs the real challenge editor window on an emptied scenario and checks what its handlers leave
// in the stored challenges and in the listed rows. The helpers put text into named controls with
// QUIET and then call the matching handler by hand, so a test decides when an edit takes effect.
// Selection goes through the list cursor, and later calls work on the challenge picked last.
// Scenario data and the current mode are shared globals, so they are copied before a test and put
// back after the windows are closed.
class ChallengeEditing : public MenuTest::MenuWindows {
 protected:
  GUI_EditorChallange &w = guiEditorChallange;

  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    challenges_ = scenario.challenges;
    scripts_ = scenario.scripts;
    scenario.challenges.clear();
    scenario.scripts.clear();
    // A jump to the scripts editor switches the mode, so the old one is kept for TearDown.
    mode_ = currentMode;
    // The working copy belongs to the global window and would otherwise carry the last test's
    // challenge into this one.
    w.workingCopy = Challenge();
    w.create();
    w.open();
  }
  void TearDown() override {
    w.release();
    w.del();
    w.workingCopy = Challenge();
    // The jump test creates this second window. It is closed here so that a failed assertion in
    // that test can't leave it open.
    guiEditorScriptsText.release();
    guiEditorScriptsText.del();
    guiEditorScriptsText.workingCopy = Script();
    currentMode = mode_;
    scenario.challenges = challenges_;
    scenario.scripts = scripts_;
    MenuWindows::TearDown();
  }
  TextLine &line(const Char *name) { return w.get<TextLine>(name, GO_TEXTLINE); }
  // An empty key is allowed and gets a made one. A key already held renames that challenge instead
  // of adding a second.
  void add(const Char *key, const Char *name) {
    line(u"nck").set(String(key), QUIET);
    line(u"ncn").set(String(name), QUIET);
    w.onAddChallenge();
  }
  // The cursor must be set before onSelect, which takes the row from it. FAIL leaves just this
  // helper, so after a missing row the test goes on with the earlier selection.
  void select(const Char *key) {
    for (Int i = 0; i < w.challengeRows.count(); ++i)
      if (w.challengeRows[i].key == key) {
        w.challengeList.cursor = i;
        w.onSelect();
        return;
      }
    FAIL() << "no row " << Text8(String(key));
  }
  // The selected challenge becomes the parent and the key names the child: select "a", then
  // putUnder "new" lists "new" below "a".
  void putUnder(const Char *key) {
    line(u"setAsSub").set(String(key), QUIET);
    w.onSetAsSub();
  }
  // The rows as "key" or, indented under a parent, "  key".
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const ListElm &r : w.challengeRows) out.push_back((r.indent > 0 ? "  " : "") + Text8(r.key));
    return out;
  }
  // Gives null for a key the scenario lacks, which the tests use to check removal.
  Challenge *stored(const Char *key) { return scenario.challenges.find(String(key)); }

 private:
  ContentMap<Challenge> challenges_;
  ContentMap<Script> scripts_;
  Mode *mode_ = nullptr;
};

TEST_F(ChallengeEditing, AddMakesAnIdKeyForAnEmptyKeyAndOnlyRenamesAnExistingOne) {
  add(u"", u"Fresh");
  ASSERT_EQ(scenario.challenges.count(), 1);
  // The made key serves both as the map key and as the challenge's own key field, and the two must
  // agree.
  EXPECT_EQ(scenario.challenges.key(0).length(), 24);
  EXPECT_EQ(Text8(scenario.challenges[0].title), "Fresh");
  EXPECT_EQ(Text8(scenario.challenges[0].key), Text8(scenario.challenges.key(0)));

  add(u"a", u"First");
  // Written straight into the stored entry, so that an add which rebuilt the challenge instead of
  // renaming it would lose these values.
  stored(u"a")->condition = u"Gold() > 5";
  stored(u"a")->locked = 0;
  add(u"a", u"Renamed");
  EXPECT_EQ(scenario.challenges.count(), 2);
  EXPECT_EQ(Text8(stored(u"a")->title), "Renamed");
  EXPECT_EQ(Text8(stored(u"a")->condition), "Gold() > 5");
  EXPECT_EQ(stored(u"a")->locked, 0);
  EXPECT_TRUE(w.get(u"newC", GO_WINDOW).hidden());
}

TEST_F(ChallengeEditing, SubsAreListedUnderTheirParentsInFallingKeyOrder) {
  add(u"a", u"A");
  add(u"b", u"B");
  add(u"c", u"C");
  EXPECT_EQ(rows(), (std::vector<std::string>{"c", "b", "a"}));
  // An unknown key becomes an empty sub-challenge under the copy.
  select(u"a");
  putUnder(u"new");
  ASSERT_NE(stored(u"new"), nullptr);
  EXPECT_EQ(stored(u"new")->isSub, 1);
  EXPECT_FALSE(stored(u"new")->title.is());
  EXPECT_EQ(rows(), (std::vector<std::string>{"c", "b", "a", "  new"}));
  // An empty key puts nothing under it.
  putUnder(u"");
  // The four are a, b, c and new, so the empty key created no entry either.
  EXPECT_EQ(scenario.challenges.count(), 4);
  EXPECT_EQ(stored(u"a")->subChallenges.count(), 1);
  // A challenge with subs of its own stays at top level as well.
  select(u"c");
  putUnder(u"a");
  EXPECT_EQ(stored(u"a")->isSub, 0);
  // "a" now shows twice, and its own sub "new" is listed under its top-level row but not under its
  // row below "c".
  EXPECT_EQ(rows(), (std::vector<std::string>{"c", "  a", "b", "a", "  new"}));
  // A plain challenge put under another leaves the top level.
  putUnder(u"b");
  EXPECT_EQ(rows(), (std::vector<std::string>{"c", "  b", "  a", "a", "  new"}));
  // A sub whose challenge is gone is dropped from its parent.
  scenario.challenges.removeKey(String(u"b"));
  w.fillChallenges();
  EXPECT_EQ(rows(), (std::vector<std::string>{"c", "  a", "a", "  new"}));
  EXPECT_EQ(stored(u"c")->subChallenges.count(), 1);
}

TEST_F(ChallengeEditing, RemovingAParentRemovesItsSubsAndRevertListsASubAtTopLevelOnly) {
  add(u"p", u"P");
  add(u"q", u"Q");
  select(u"p");
  // Neither key exists yet, so both subs are created here and belong to "p" alone.
  putUnder(u"s1");
  putUnder(u"s2");
  select(u"q");
  putUnder(u"s3");
  EXPECT_EQ(rows(), (std::vector<std::string>{"q", "  s3", "p", "  s2", "  s1"}));

  select(u"s3");
  EXPECT_FALSE(w.get(u"sub", GO_REGION).hidden());
  EXPECT_TRUE(w.get(u"setAsSub", GO_BUTTON).hidden());
  // Revert has to change both sides, the sub's own flag and the parent's list. Otherwise "s3"
  // would be listed twice or nowhere.
  w.onRevert();
  EXPECT_EQ(stored(u"s3")->isSub, 0);
  EXPECT_EQ(stored(u"q")->subChallenges.count(), 0);
  EXPECT_EQ(rows(), (std::vector<std::string>{"s3", "q", "p", "  s2", "  s1"}));

  select(u"p");
  // The subs leave the scenario along with their parent, while "q" and the reverted "s3" stay.
  w.onRemoveChallenge();
  EXPECT_EQ(stored(u"p"), nullptr);
  EXPECT_EQ(stored(u"s1"), nullptr);
  EXPECT_EQ(stored(u"s2"), nullptr);
  EXPECT_EQ(rows(), (std::vector<std::string>{"s3", "q"}));
}

TEST_F(ChallengeEditing, EditsReachTheStoredChallengeAndTheUnlockListKeepsKeysOnce) {
  add(u"a", u"A");
  select(u"a");
  line(u"name").set(String(u"Typed title"), QUIET);
  w.get<CheckBox>(u"optional", GO_CHECKBOX).set(true, QUIET);
  w.onStore();
  EXPECT_EQ(Text8(stored(u"a")->title), "Typed title");
  EXPECT_EQ(stored(u"a")->optional, 1);

  // "X" differs from "x" in case alone and counts as the same key, so three adds leave two
  // unlocks.
  for (const Char *k : {u"x", u"y", u"X"}) {
    line(u"AddUC").set(String(k), QUIET);
    w.onAddUnlock();
  }
  ASSERT_EQ(stored(u"a")->unlocks.count(), 2);
  ASSERT_EQ(w.unlockRows.count(), 2);
  EXPECT_EQ(Text8(w.unlockRows[0].key), "y");
  // Unlock rows fall by key as well, so row 0 is "y" and row 1 is "x".
  w.unlockList.cursor = 1;  // "x"
  w.onRemoveUnlock();
  ASSERT_EQ(stored(u"a")->unlocks.count(), 1);
  EXPECT_EQ(Text8(stored(u"a")->unlocks[0]), "y");
}

TEST_F(ChallengeEditing, AutoMakesTheScriptKeyAndItsScriptOnce) {
  add(u"tavern", u"T");
  select(u"tavern");
  // The number picks the script slot: 0 completion with ".full", 1 unlock with no suffix, 2 repeat
  // with ".repeat".
  w.onAutoScript(1);
  EXPECT_EQ(Text8(stored(u"tavern")->unlockScript), "chall.tavern");
  EXPECT_EQ(Text8(line(u"unlockS").text), "chall.tavern");
  ASSERT_EQ(scenario.scripts.count(), 1);
  const Script *s = scenario.scripts.find(String(u"chall.tavern"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Text8(s->name), "chall.tavern");
  // A second call finds the key and script in place and must not make another.
  w.onAutoScript(1);
  EXPECT_EQ(scenario.scripts.count(), 1);
  EXPECT_EQ(Text8(stored(u"tavern")->unlockScript), "chall.tavern");

  w.onAutoScript(0);
  w.onAutoScript(2);
  EXPECT_EQ(Text8(stored(u"tavern")->completionScript), "chall.tavern.full");
  EXPECT_EQ(Text8(stored(u"tavern")->repeatScript), "chall.tavern.repeat");
  EXPECT_EQ(scenario.scripts.count(), 3);
}

TEST_F(ChallengeEditing, ATypedScriptNameSurvivesTheJumpToAChallengeScript) {
  GUI_EditorScriptsText &scripts = guiEditorScriptsText;
  scripts.create();
  add(u"c", u"C");
  select(u"c");
  // Makes "chall.c.full", the script that onJump(0) goes to below.
  w.onAutoScript(0);
  Script &other = *scenario.scripts.getOrCreate(String(u"other"));
  other.key = u"other";
  other.name = u"Other";
  scripts.jumpToScript(String(u"other"));
  scripts.get<TextLine>(u"name", GO_TEXTLINE).set(String(u"Typed"), QUIET);
  // The typed name has to reach "other" before the jump replaces the working copy with another
  // script.
  scripts.onField();

  w.onJump(0);
  EXPECT_EQ(Text8(scenario.scripts.find(String(u"other"))->name), "Typed");
  EXPECT_EQ(Text8(scripts.workingCopy.key), "chall.c.full");
  EXPECT_EQ(currentMode, modeOfId(18));
  // A key the scripts lack jumps nowhere.
  line(u"unlockS").set(String(u"missing"), QUIET);
  w.onJump(1);
  EXPECT_EQ(Text8(scripts.workingCopy.key), "chall.c.full");
}
}  // namespace
