// The image picker over the built-in icon dictionary, made from the game's archive: the search,
// the one target of the last pick, the caller's refresh and a missing image that is only marked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "game/editor/image_picker.h"
#include "tests/game/gui/menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// Stands in for the editor that opens the picker and counts the refreshes it is asked for. The
// tests hand it to a pick call together with a target, choose a row and end with set or close. Set
// asks for one refresh even when nothing is selected and close asks for none, so the count tells
// which way the window was left.
struct CountingEditor : GuiEditor {
  Int refreshes = 0;
  void refresh() override { ++refreshes; }
};

class ImagePicking : public MenuTest::MenuWindows {
 protected:
  ImagePicker &p = imagePicker;
  CountingEditor caller;

  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    // The scenario's own icons are kept aside, so the rows hold only what buildIcons makes and
    // TearDown can put the old ones back.
    icons_ = scenario.icons;
    scenario.icons.clear();
    buildIcons(scenario);
    // The picker is a global object: a search left by an earlier test would narrow the rows listed
    // here.
    p.search.clear();
    p.create();
  }
  void TearDown() override {
    p.release();
    p.objs.del();
    // The targets point at locals of the test body, which are gone by now, and the caller dies
    // with the fixture. The picker outlives them all, so it must not keep the pointers.
    p.caller = nullptr;
    p.imageTarget = nullptr;
    p.nameTarget = nullptr;
    p.idTarget = nullptr;
    scenario.icons = icons_;
    MenuWindows::TearDown();
  }
  void searchFor(const Char *text) {
    p.objs.get<TextLine>(u"search", GO_TEXTLINE).set(String(text), QUIET);
    p.onSearch();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const ImageGet &row : p.rows) out.push_back(Text8(row.name));
    return out;
  }
  // The row of that name selected.
  void select(const Char *name) {
    // The index into rows serves as the list's cursor too. FAIL leaves only this function, so
    // after a missing name the test goes on with the old cursor.
    for (Int i = 0; i < p.rows.count(); ++i)
      if (Text8(p.rows[i].name) == Text8(String(name))) {
        p.list.cursor = i;
        return;
      }
    FAIL() << "no row " << Text8(String(name));
  }
  void press(Button &b) {
    b.push();
    frame();
  }
  Bool shown() { return !p.objs.get(u"s", GO_WINDOW).hidden(); }

 private:
  ContentMap<ImageGet> icons_;
};

TEST_F(ImagePicking, TheSearchMatchesKeysInAnyCaseAndNeverTags) {
  ASSERT_GT(scenario.icons.count(), 6);
  std::vector<std::string> all = names();
  ASSERT_EQ(Int(all.size()), scenario.icons.count());
  // Rows run against the order of the dictionary: with n icons, row 0 is key n - 1 and the last
  // row is key 0. That is why star5 comes before star0 below.
  EXPECT_EQ(all.front(), Text8(scenario.icons.key(scenario.icons.count() - 1)));
  EXPECT_EQ(all.back(), Text8(scenario.icons.key(0)));

  searchFor(u"STAR");
  EXPECT_EQ(names(), (std::vector<std::string>{"icon.star5", "icon.star4", "icon.star3", "icon.star2",
                                               "icon.star1", "icon.star0"}));
  searchFor(u"stars");  // only in the tags "icon, stars"
  EXPECT_TRUE(names().empty());
  searchFor(u"");
  EXPECT_EQ(names(), all);
}

TEST_F(ImagePicking, APickForANameAfterOneForAnImageWritesOnlyTheName) {
  CacheRef<Image> image;
  String name(u"before");
  p.pickImage(image, &caller);
  // No set comes between the two picks, so the second must replace the image target: the one press
  // writes the name and leaves the image empty.
  p.pickName(name, &caller);
  EXPECT_TRUE(shown());
  select(u"icon.star3");
  press(p.objs.get<Button>(u"set", GO_BUTTON));
  EXPECT_EQ(Text8(name), "icon.star3");
  EXPECT_FALSE(image.is());
  EXPECT_EQ(caller.refreshes, 1);
  EXPECT_FALSE(shown());

  UID id;
  p.pickId(id, &caller);
  select(u"icon.star3");
  p.onSet();
  EXPECT_EQ(id, scenario.icons.find(String(u"icon.star3"))->imageId);
  EXPECT_EQ(Text8(name), "icon.star3");
}

TEST_F(ImagePicking, ClosingChangesNothingAndSetWithoutASelectionStillRefreshes) {
  String name(u"kept");
  p.pickName(name, &caller);
  select(u"icon.star1");
  press(p.objs.get<Window>(u"s", GO_WINDOW).buttons[2]);
  EXPECT_FALSE(shown());
  EXPECT_EQ(Text8(name), "kept");
  EXPECT_EQ(caller.refreshes, 0);

  p.pickName(name, &caller);
  // With the cursor at -1 there is no row to take a value from, so the target keeps its text while
  // the refresh and the hiding still happen.
  p.list.cursor = -1;
  p.onSet();
  EXPECT_EQ(Text8(name), "kept");
  EXPECT_EQ(caller.refreshes, 1);
  EXPECT_FALSE(shown());
}

TEST_F(ImagePicking, AnIdThePackagesLackIsMarkedAndGivesNoImage) {
  UID lacking;
  lacking.makeNew();
  // The key is added after create has listed the rows; select finds it because pickImage lists
  // them again.
  scenario.icons.getOrCreate(String(u"zz.lost"))->set(lacking, "icon");
  // The reference starts out set, so finding it empty after onSet proves that the pick cleared it.
  CacheRef<Image> image(AssetIds::Image::editor_missingMark);
  p.pickImage(image, &caller);
  select(u"zz.lost");
  p.onPreview();
  GuiImage &preview = p.objs.get<GuiImage>(u"img", GO_IMAGE);
  EXPECT_EQ(preview.image.id(), AssetIds::Image::editor_missingMark);
  p.onSet();
  EXPECT_FALSE(image.is());
  EXPECT_EQ(caller.refreshes, 1);

  // A present id previews its own image.
  p.pickImage(image, &caller);
  select(u"icon.star0");
  p.onPreview();
  EXPECT_EQ(preview.image.id(), scenario.icons.find(String(u"icon.star0"))->imageId);
}
}  // namespace

namespace {
// Opened, previewed and closed again and again, by "set" and by the close button in turn: the
// chosen image and the preview stay the one loaded image, drawn after every close.
TEST_F(ImagePicking, OpenedAndClosedAHundredTimesKeepsTheChosenImageAlive) {
  CacheRef<Image> image;
  const Image *first = nullptr;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    p.pickImage(image, &caller);
    select(u"icon.star2");
    p.onPreview();
    // Even rounds end with set and odd ones with close. Round 0 must be a set, since the closing
    // rounds only keep the image chosen before; 50 of the 100 rounds refresh the caller.
    if (round % 2) press(p.objs.get<Window>(u"s", GO_WINDOW).buttons[2]);
    else press(p.objs.get<Button>(u"set", GO_BUTTON));
    ASSERT_FALSE(shown());
    frame();
    ASSERT_TRUE(image.is());
    if (!first) first = image.get();
    EXPECT_EQ(image.get(), first);
    EXPECT_GT(image->w(), 0);
    EXPECT_EQ(p.objs.get<GuiImage>(u"img", GO_IMAGE).image.get(), first);
  }
  EXPECT_EQ(caller.refreshes, 50);
}
}  // namespace
