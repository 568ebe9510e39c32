// The furniture shop from the game's archive: the filter by search and category, a tile click
// that puts the furniture in the decorate mode's hand, its traits and its action icon.
#include <gtest/gtest.h>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text_line.h"
#include "game/content/scenario.h"
#include "game/objects/display_lookups.h"
#include "game/objects/game_object.h"
#include "game/objects/object_traits.h"
#include "play_screen_fixture.h"

namespace {
using namespace Ko;

// Fixture with four pieces of furniture chosen so that the filters tell them apart, and the
// decorate window opened on them. The window, the decorate mode and the scenario are globals, so
// TearDown undoes each.
class DecorateWindow : public PlayScreenTest::PlayScreen {
 protected:
  void SetUp() override {
    PlayScreen::SetUp();
    // A fatal failure in the base SetUp returns from that function alone; without this check the
    // set-up here would go on with a half-made screen.
    if (HasFatalFailure()) return;
    buildObjectTraitCatalogue();
    scenario.furniture.clear();
    // Categories as bit masks of bits 1 to 5.
    add(u"table", AssetIds::Object::furniture_table, 1 << 1 | 1 << 3, 120);
    // "stove1" is in category 2 alone, so choosing 3 removes it. "stove2" is in 3 but locked,
    // which shows the lock winning over a matching category. "stove3" has bits 3 and 5, a mask of
    // 8 + 32 = 40, and is found under both.
    add(u"stove1", AssetIds::Object::furniture_stove1, 1 << 2, 300);
    add(u"stove2", AssetIds::Object::furniture_stove2, 1 << 3, 310).locked = 1;
    add(u"stove3", AssetIds::Object::furniture_stove3, 1 << 3 | 1 << 5, 320);
    for (const Char *key : {u"table", u"stove1", u"stove2", u"stove3"})
      langTexts.set(String(u"object.") + key, String(key == String(u"table") ? u"Oak Table" : u"Stove"), false);
    create({GameWindowId::GUI_Decorate});
    modeDecorate.sellMode = modeDecorate.placing = false;
    // 6 lies outside the category bits 1 to 5; with it the list shows the unlocked furniture of
    // all categories. It and the search are set before open.
    guiDecorate.category = 6;
    guiDecorate.search.clear();
    guiDecorate.open();
  }
  void TearDown() override {
    // The piece in hand is let go before the furniture and the trait catalogue are cleared away.
    modeDecorate.releaseTemplate();
    modeDecorate.sellMode = modeDecorate.placing = false;
    scenario.furniture.clear();
    freeObjectTraitCatalogue();
    PlayScreen::TearDown();
  }
  // Appends to the scenario and returns the new entry itself, so a caller can still change it, as
  // is done for the locked stove. The group "decor" has no action icon, which one test relies on.
  static ObjectBase &add(const Char *key, const UID &object, Int categories, Int price) {
    ObjectBase &e = scenario.furniture.New();
    e.createFromAsset(0, String(key), object, categories, 0);
    e.price = price;
    e.groups = u"decor";
    return e;
  }
  // Reads the keys through the list's visible rows, so it gives what the filter let through in
  // display order. A visible row is not a furniture index: under category 3, row 1 is "stove3",
  // the fourth entry.
  static std::vector<std::string> shownKeys() {
    std::vector<std::string> keys;
    for (Int v = 0; v < guiDecorate.shopList.visCount; ++v) keys.push_back(MenuTest::Text8(guiDecorate.shopList.visToData(v)->key));
    return keys;
  }
  // v counts visible tiles. A frame goes first so that the tile's place is up to date after a
  // filter change, and the window's update runs as part of the click.
  void clickTile(Int v) {
    frame();
    const Vec2 at = guiDecorate.shopList.elementScreenRect(v).center();
    clickThen(at, [] { guiDecorate.update(); });
  }
};

TEST_F(DecorateWindow, TheSearchAndTheCategoriesFilterAndLockedEntriesNeverShow) {
  // "stove2" is missing although no filter is set: the lock alone keeps it out.
  EXPECT_EQ(shownKeys(), (std::vector<std::string>{"table", "stove1", "stove3"}));
  // The search looks in the displayed name, "Oak Table", and ignores case.
  guiDecorate.get<TextLine>(u"search", GO_TEXTLINE).set(String(u"oAK"), SET_DEFAULT);
  frame();
  EXPECT_EQ(shownKeys(), std::vector<std::string>{"table"});

  // Cleared first, so that from here on the category alone decides.
  guiDecorate.get<TextLine>(u"search", GO_TEXTLINE).set(String(), SET_DEFAULT);
  frame();
  guiDecorate.get<Button>(u"b3", GO_BUTTON).set(true, SET_DEFAULT);
  frame();
  EXPECT_EQ(guiDecorate.category, 3);
  EXPECT_EQ(shownKeys(), (std::vector<std::string>{"table", "stove3"}));
  // The active category clicked again stays on.
  guiDecorate.get<Button>(u"b3", GO_BUTTON).set(false, SET_DEFAULT);
  frame();
  EXPECT_TRUE(guiDecorate.get<Button>(u"b3", GO_BUTTON).on);
  EXPECT_FALSE(guiDecorate.get<Button>(u"ba", GO_BUTTON).on);
  guiDecorate.get<Button>(u"b6", GO_BUTTON).set(true, SET_DEFAULT);  // category 5
  frame();
  EXPECT_EQ(shownKeys(), std::vector<std::string>{"stove3"});
  // Choosing a category turns the previous one's button off, so the buttons act as one group.
  EXPECT_FALSE(guiDecorate.get<Button>(u"b3", GO_BUTTON).on);
}

TEST_F(DecorateWindow, ASearchNoNameHoldsEmptiesTheGridAndStopsPlacing) {
  clickTile(0);
  ASSERT_TRUE(modeDecorate.placing);
  guiDecorate.get<TextLine>(u"search", GO_TEXTLINE).set(String(u"harp"), SET_DEFAULT);
  frame();
  EXPECT_EQ(guiDecorate.shopList.visCount, 0);
  // Called by hand, as clickTile does within its click. With no tile left to stand for the piece
  // in hand, placing ends and the name goes blank.
  guiDecorate.update();
  EXPECT_FALSE(modeDecorate.placing);
  EXPECT_EQ(text(guiDecorate, u"name"), "");
  // Clearing the search shows the category's rows again.
  guiDecorate.get<TextLine>(u"search", GO_TEXTLINE).set(String(), SET_DEFAULT);
  frame();
  EXPECT_EQ(guiDecorate.shopList.visCount, 3);
}

TEST_F(DecorateWindow, ATileClickPutsTheFurnitureInHandAndShowsItsTraits) {
  ObjectBase &table = scenario.furniture[0];
  // Two traits at 0, one positive and one negative: those at 0 are skipped without leaving a gap,
  // so "comfy" takes the first image and "quality" the second. A negative value still counts as a
  // trait to show.
  table.addTrait(String(u"cleaning"), 0).addTrait(String(u"comfy"), 2).addTrait(String(u"fancy"), 0);
  table.addTrait(String(u"quality"), -1);
  // Puts the mode into selling first, so that the click has something to undo: picking a tile must
  // switch selling off and release its button.
  GUI_Decorate::onRemove(&guiDecorate);
  ASSERT_TRUE(modeDecorate.sellMode);
  clickTile(0);
  EXPECT_TRUE(modeDecorate.placing);
  EXPECT_FALSE(modeDecorate.sellMode);
  EXPECT_FALSE(guiDecorate.get<Button>(u"remove", GO_BUTTON).on);
  EXPECT_EQ(modeDecorate.price, 120);
  GameObject &preview = modeDecorate.templateObject();
  EXPECT_EQ(MenuTest::Text8(preview.key), "table");
  EXPECT_EQ(preview.objectAsset.id(), AssetIds::Object::furniture_table);
  EXPECT_EQ(text(guiDecorate, u"name"), "Oak Table");
  EXPECT_EQ(text(guiDecorate, u"price"), "120");
  // The traits not at 0, in order, from the first image on.
  auto image = [](const Char *name) { return guiDecorate.get<GuiImage>(name, GO_IMAGE).image.get(); };
  EXPECT_EQ(image(u"tt1"), table.objectTraits.find(String(u"comfy"))->icon.get());
  EXPECT_EQ(image(u"tt2"), table.objectTraits.find(String(u"quality"))->icon.get());
  EXPECT_NE(image(u"tt1"), nullptr);
  for (const Char *empty : {u"tt3", u"tt4", u"tt5", u"tt6"}) EXPECT_EQ(image(empty), nullptr);
  EXPECT_EQ(image(u"action"), nullptr);  // "decor" has no action icon
}

TEST_F(DecorateWindow, TheLastActionGroupOfTheFurnitureGivesItsIcon) {
  // The spaces and the capital are deliberate, to show that the list of groups is read leniently.
  // The icon comes from the last entry, "grill".
  scenario.furniture[0].groups = u" Stoves ,grill";
  clickTile(0);
  const CacheRef<Image> grill = cookingStationIcon(String(u"grill"));
  // Must hold before the comparison, or two missing icons would compare equal as null and the test
  // would pass for nothing.
  ASSERT_TRUE(grill.is());
  EXPECT_EQ(guiDecorate.get<GuiImage>(u"action", GO_IMAGE).image.get(), grill.get());
}
}  // namespace
