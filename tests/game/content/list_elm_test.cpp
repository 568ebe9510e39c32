/*
 * Drives a list row through each way it can be filled: set and setNumbered, a callback that copies
 * from a record, and a line of a conversation. Image checks compare the counts that the global
 * Images cache reports, so a reference taken by a test has to be given back. The DialogueRow
 * fixture supplies one line, one row and one dictionary icon; since the row reads global state,
 * its teardown empties that state after each test.
 */
#include "game/content/list_elm.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/asset_ids.h"
#include "engine/core/memc.h"
#include "game/content/scenario.h"
#include "game/base/settings.h"
#include "game/content/conversation.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;

TEST(ListElm, ANewRowIsEmptyUnindentedAndWhite) {
  Memc<ListElm> rows;
  ListElm &row = rows.New();
  EXPECT_FALSE(row.text.is());
  EXPECT_FALSE(row.text2.is());
  EXPECT_FALSE(row.key.is());
  EXPECT_FALSE(row.key2.is());
  EXPECT_FALSE(row.image.is() || row.image2.is() || row.image3.is());
  EXPECT_EQ(row.number, 0);
  EXPECT_EQ(row.indent, 0);
  EXPECT_EQ(row.colour, Color(255, 255, 255, 255));
}

TEST(ListElm, SetKeepsOneReferenceOfTheImageItHoldsAndLetsGoOfAnotherOne) {
  Ko::Test::PlaceholderAssets assets;
  ListElm row;
  // The test holds one reference of its own on each image, so the counts below start from 1 and
  // stay readable after the row lets go.
  Image *dice1 = Images.acquire(AssetIds::Image::dice_1);
  Image *dice2 = Images.acquire(AssetIds::Image::dice_2);
  ASSERT_TRUE(dice1 && dice2);
  ASSERT_TRUE(row.set(String(u"first"), CacheRef<Image>(AssetIds::Image::dice_1), String(u"k1")));
  EXPECT_EQ(Images.references(dice1), 2);  // ours and the row's
  // The same image set again must not be counted twice: the count stays 2 while the text and key
  // are replaced.
  ASSERT_TRUE(row.set(String(u"again"), CacheRef<Image>(AssetIds::Image::dice_1), String(u"k2")));
  EXPECT_EQ(Images.references(dice1), 2);
  EXPECT_EQ(row.image.get(), dice1);
  EXPECT_EQ(std::string(String8(row.text)()), "again");
  EXPECT_EQ(std::string(String8(row.key)()), "k2");

  // Changing images moves the row's reference: dice_1 falls from 2 to 1 and dice_2 rises from 1 to
  // 2.
  ASSERT_TRUE(row.setNumbered(String(u"other"), CacheRef<Image>(AssetIds::Image::dice_2), 7));
  EXPECT_EQ(Images.references(dice1), 1);
  EXPECT_EQ(Images.references(dice2), 2);
  EXPECT_EQ(row.number, 7);
  EXPECT_EQ(std::string(String8(row.key)()), "k2");  // setNumbered leaves the key
  row.image.clear();
  Images.releaseRef(dice1);
  Images.releaseRef(dice2);
}

TEST(ListElm, RowsSortAscendingByNumber) {
  Memc<ListElm> rows;
  for (Int n : {300, 100, 200}) rows.New().number = n;
  rows.sort(compareListElmByNumber);
  std::vector<Int> order;
  for (const ListElm &r : rows) order.push_back(r.number);
  EXPECT_EQ(order, (std::vector<Int>{100, 200, 300}));
  // The comparison gives 0 for equal numbers and 1 when the first is larger, here 300 against 100.
  EXPECT_EQ(compareListElmByNumber(rows[0], rows[0]), 0);
  EXPECT_EQ(compareListElmByNumber(rows[2], rows[0]), 1);
}

// A missing record is refused before the row is touched, so the row keeps what it held.
Bool FillFromNumber(ListElm &row, const Int *n) {
  if (!n) return false;
  row.number = *n;
  return true;
}

TEST(ListElm, TheEntryCallbackFillsFromTheRecordAndRefusesNone) {
  ListElm row;
  const Int five = 5;
  EXPECT_TRUE(invokeEntryCallback(row, FillFromNumber, &five));
  EXPECT_EQ(row.number, 5);
  // A bare nullptr carries no record type, so Int has to be named for the template.
  EXPECT_FALSE(invokeEntryCallback<Int>(row, FillFromNumber, nullptr));
  EXPECT_EQ(row.number, 5);
}
// A line of the conversation editor's lists, with the dictionary icon "icon.info".
class DialogueRow : public ::testing::Test {
 protected:
  void SetUp() override {
    line.key = u"greet";
    line.text = u"Hello";
    *line.variants.getOrCreate(u"polish") = u"Witaj";
    scenario.icons.getOrCreate(u"icon.info")->set(AssetIds::Image::dice_2, u"icon");
  }
  // These globals outlive the fixture, and editorCurrentLine may point at its line member, which
  // is destroyed after the test.
  void TearDown() override {
    scenario.icons.clear();
    userSettings.languageName.clear();
    editorCurrentLine = nullptr;
  }
  Image *image(const UID &id) { return CacheRef<Image>(id).get(); }

  // Declared before the row so that it is destroyed after it: the row may still hold an image.
  Ko::Test::PlaceholderAssets assets;
  DialogueLine line;
  ListElm row;
};

TEST_F(DialogueRow, NoLineLeavesTheRow) {
  row.text = u"kept";
  row.indent = 0.3f;
  EXPECT_FALSE(row.setFromDialogueLine(nullptr, true, true));
  EXPECT_EQ(String8(row.text)(), std::string("kept"));
  EXPECT_EQ(row.indent, 0.3f);
}

// The second argument chooses text or key. Polish has a variant, "Witaj"; German has none and
// falls back to "Hello"; with false the key "greet" is shown.
TEST_F(DialogueRow, TextInTheCurrentLanguageOrTheName) {
  userSettings.languageName = u"polish";
  ASSERT_TRUE(row.setFromDialogueLine(&line, true, false));
  EXPECT_EQ(String8(row.text)(), std::string("Witaj"));
  EXPECT_EQ(String8(row.key)(), std::string("greet"));
  userSettings.languageName = u"german";
  row.setFromDialogueLine(&line, true, false);
  EXPECT_EQ(String8(row.text)(), std::string("Hello"));
  row.setFromDialogueLine(&line, false, false);
  EXPECT_EQ(String8(row.text)(), std::string("greet"));
}

TEST_F(DialogueRow, IconsMarksIndentAndSelection) {
  // The dictionary's icon, or the row's own image for a key it lacks.
  row.image = AssetIds::Image::dice_1;
  line.infoIconKey = u"icon.none";
  row.setFromDialogueLine(&line, false, false);
  EXPECT_EQ(row.image.get(), image(AssetIds::Image::dice_1));
  // The dictionary is searched without regard to letter case, so this finds "icon.info".
  line.infoIconKey = u"ICON.info";
  row.setFromDialogueLine(&line, false, false);
  EXPECT_EQ(row.image.get(), image(AssetIds::Image::dice_2));
  EXPECT_EQ(row.indent, 0);
  EXPECT_EQ(row.colour, Color(255, 255, 255, 255));

  // The unlinked mark, the start mark over it; answers indented; the selected line blue.
  line.reachable = 0;
  row.setFromDialogueLine(&line, false, false);
  EXPECT_EQ(row.image.get(), image(AssetIds::Image::dialogue_unlinkedMark));
  line.answer = 1;
  editorCurrentLine = &line;
  // The line is still unreachable here, so the result shows that the start mark asked for by the
  // third argument wins over the unlinked one.
  row.setFromDialogueLine(&line, false, true);
  EXPECT_EQ(row.image.get(), image(AssetIds::Image::dialogue_startMark));
  EXPECT_FLOAT_EQ(row.indent, 0.05f);
  EXPECT_EQ(row.colour, Color(0, 128, 255, 255));
  // A fresh line is linked.
  EXPECT_EQ(DialogueLine().reachable, 1);
}
}  // namespace
