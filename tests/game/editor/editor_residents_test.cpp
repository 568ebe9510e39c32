// The residents editor made from the game's archive: its fields write into the catalogue's
// entry, the barks and id texts read back as shown, and new residents get their keys.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/editor/editor_residents.h"
#include "tests/game/gui/menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// Replaces the residents and social groups with a small set of their own, one resident named bob,
// and selects him in the global editor. Both catalogues are copied in SetUp and put back in
// TearDown. Most tests change a control without QUIET, which writes to the catalogue at once, and
// then read the entry there.
class ResidentsEditor : public MenuTest::MenuWindows {
 protected:
  GUI_EditorResidents &w = guiEditorResidents;

  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    residents_ = scenario.residents;
    groups_ = scenario.socialGroups;
    scenario.residents.clear();
    scenario.socialGroups.clear();
    Resident &r = *scenario.residents.getOrCreate(String(u"bob"));
    r.key = u"bob";
    r.name = u"Bob";
    // No such group exists in the emptied catalogue. The resident holds only its key as text.
    r.socialGroup = u"farmers";
    w.create();
    select(u"bob");
  }
  void TearDown() override {
    w.release();
    w.del();
    // Reset because the window is global and would otherwise keep this test's resident.
    w.workingCopy = Resident();
    scenario.residents = residents_;
    scenario.socialGroups = groups_;
    MenuWindows::TearDown();
  }
  // Fills the list anew before searching it, so residents added since the last fill are found. A
  // missing row is a fatal failure, and when that happens in SetUp the test body is not run.
  void select(const Char *key) {
    w.fillResidents();
    for (Int v = 0; v < w.residentList.visCount; ++v)
      if (Equal(w.residentList.visToData(v)->key, key)) {
        w.residentList.cursor = v;
        w.onSelectResident();
        return;
      }
    FAIL() << "no row " << Text8(String(key));
  }
  // Looks bob up in the catalogue at every call, so tests see what was stored and not the window's
  // working copy. Bob must still exist, because the result of the search is dereferenced
  // unchecked.
  Resident &stored() { return *scenario.residents.find(String(u"bob")); }
  TextLine &line(const Char *name) { return w.get<TextLine>(name, GO_TEXTLINE); }
  TextBox &box(const Char *name) { return w.get<TextBox>(name, GO_TEXTBOX); }

 private:
  ContentMap<Resident> residents_;
  ContentMap<SocialGroup> groups_;
};

TEST_F(ResidentsEditor, BarksSplitAtEveryCommaTrimmedAndReadBackAsShown) {
  // Three commas make four parts, " a ", " b " and two empty ones. Trimming leaves "a" and "b",
  // and the empty parts are kept as barks.
  box(u"barks").set(String(u" a , b ,,"));
  ASSERT_EQ(stored().barks.count(), 4);
  const char *const want[] = {"a", "b", "", ""};
  for (Int i = 0; i < 4; ++i) EXPECT_EQ(Text8(stored().barks[i]), want[i]) << i;

  box(u"barks").set(String(u"x,y"));
  w.refresh();
  // The barks are joined with a space on both sides of the comma, so the text shown differs from
  // the one typed.
  EXPECT_EQ(Text8(box(u"barks").text), "x , y");
  // Emptied quietly, so the stored barks stay while the next line is a real change of text. It
  // feeds the shown form back in and must give the same two barks.
  box(u"barks").set(String(u""), QUIET);
  box(u"barks").set(String(u"x , y"));
  ASSERT_EQ(stored().barks.count(), 2);
  EXPECT_EQ(Text8(stored().barks[0]), "x");
  EXPECT_EQ(Text8(stored().barks[1]), "y");
}

TEST_F(ResidentsEditor, CustomIdTextStoresTheIdOrTheZeroId) {
  line(u"custom").set(String(u"UID(1, 2, 3, 4)"));
  EXPECT_TRUE(stored().customModel == UID(1, 2, 3, 4));
  w.refresh();
  EXPECT_EQ(Text8(line(u"custom").text), "UID(1, 2, 3, 4)");

  // Text that is no id is stored as the zero id, and the zero id is shown as an empty line.
  line(u"custom").set(String(u"the model"));
  EXPECT_FALSE(stored().customModel.valid());
  w.refresh();
  EXPECT_EQ(Text8(line(u"custom").text), "");
}

TEST_F(ResidentsEditor, EachNumberLineHoldsItsOwnValue) {
  line(u"g4").set(String(u"7.25"));
  const FavoriteFood &s = stored().stats;
  // Only g4 has changed. Its neighbours still hold their defaults, 100 for the g values and 1 for
  // the stats, which would reveal a line bound to the wrong field.
  EXPECT_FLOAT_EQ(s.g4, 7.25f);
  EXPECT_FLOAT_EQ(s.g1, 100);
  EXPECT_FLOAT_EQ(s.g3, 100);
  EXPECT_FLOAT_EQ(s.g5, 100);
  EXPECT_FLOAT_EQ(s.stat4, 1);
  // Negative numbers are taken as typed, without a lower limit at 0.
  line(u"stat2").set(String(u"-3"));
  EXPECT_FLOAT_EQ(stored().stats.stat2, -3);
  EXPECT_FLOAT_EQ(stored().stats.g4, 7.25f);
  w.refresh();
  EXPECT_EQ(Text8(line(u"g4").text), "7.250");
  EXPECT_EQ(Text8(line(u"g1").text), "100.000");
  EXPECT_EQ(Text8(line(u"stat2").text), "-3.000");
}

TEST_F(ResidentsEditor, TextsAndFlagsWriteIntoTheSelectedResidentOnly) {
  line(u"name").set(String(u"Robert"));
  box(u"desc").set(String(u"A miller"));
  // The element is called "goodbay" while the record's field is goodbye.
  line(u"goodbay").set(String(u"bye.script"));
  w.get<CheckBox>(u"tenant", GO_CHECKBOX).set(true);
  EXPECT_EQ(Text8(stored().name), "Robert");
  EXPECT_EQ(Text8(stored().desc), "A miller");
  EXPECT_EQ(Text8(stored().goodbye), "bye.script");
  EXPECT_EQ(stored().tenant, 1);
  EXPECT_EQ(stored().locked, 0);
  // A copy whose key left the catalogue writes nowhere.
  w.workingCopy.key = u"gone";
  line(u"name").set(String(u"Nobody"));
  EXPECT_EQ(Text8(stored().name), "Robert");
  EXPECT_FALSE(scenario.residents.contains(String(u"gone")));
}

TEST_F(ResidentsEditor, CreateMakesAKeyWhenNoneOrATakenOneIsGiven) {
  line(u"nName").set(String(u"Ann"), QUIET);
  // First no key, then one that is taken. Each press must still add one resident, under a key made
  // for it.
  for (const Char *typed : {u"", u"bob"}) {
    line(u"nKey").set(String(typed), QUIET);
    const Int before = scenario.residents.count();
    w.get<Button>(u"create", GO_BUTTON).call(false);
    ASSERT_EQ(scenario.residents.count(), before + 1);
  }
  // The resident whose key was typed again has not been overwritten.
  EXPECT_EQ(Text8(stored().name), "Bob");
  Int made = 0;
  for (Int i = 0; i < scenario.residents.count(); ++i) {
    const Resident &r = scenario.residents[i];
    if (Equal(r.key, u"bob")) continue;
    ++made;
    // A generated key has the length of an id's text, and the record carries the same key it is
    // filed under.
    EXPECT_EQ(r.key.length(), UIDTextLength);
    EXPECT_EQ(Text8(r.key), Text8(scenario.residents.key(i)));
    EXPECT_EQ(Text8(r.name), "Ann");
  }
  EXPECT_EQ(made, 2);
  // Three rows: bob and the two new residents.
  EXPECT_EQ(w.residentRows.count(), 3);
  EXPECT_EQ(Text8(w.workingCopy.key), "bob");  // the new ones are not selected

  // A key that is still free is used as it was typed.
  line(u"nKey").set(String(u"cid"), QUIET);
  w.get<Button>(u"create", GO_BUTTON).call(false);
  EXPECT_TRUE(scenario.residents.contains(String(u"cid")));
}

TEST_F(ResidentsEditor, TheGroupChooserSetsOrEmptiesTheGroup) {
  // The group is added after the window was created, so the button has to build the chooser's rows
  // when it is pressed.
  SocialGroup &g = *scenario.socialGroups.getOrCreate(String(u"nobles"));
  g.key = u"nobles";
  w.get<Button>(u"setSg", GO_BUTTON).call(false);
  ASSERT_EQ(w.groupRows.count(), 2);
  EXPECT_EQ(Text8(w.groupRows[0].text), "None");
  EXPECT_EQ(Text8(w.groupRows[1].key), "nobles");
  // Row 0 is the extra "None" row, so the first real group is row 1.
  w.groupList.cursor = 1;
  w.onSelectGroup();
  EXPECT_EQ(Text8(stored().socialGroup), "nobles");
  EXPECT_EQ(Text8(line(u"group").text), "nobles");
  // Choosing "None" stores an empty group key, and the chooser closes after a choice.
  w.groupList.cursor = 0;
  w.onSelectGroup();
  EXPECT_EQ(Text8(stored().socialGroup), "");
  EXPECT_TRUE(w.get(u"sg", GO_WINDOW).hidden());
}

TEST_F(ResidentsEditor, RemoveTakesTheCurrentRowsResidentOut) {
  // SetUp left the cursor on bob's row, so no selection is needed here.
  w.get<Button>(u"remove", GO_BUTTON).call(false);
  EXPECT_FALSE(scenario.residents.contains(String(u"bob")));
  EXPECT_EQ(w.residentRows.count(), 0);
}
}  // namespace
