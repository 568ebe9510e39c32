// The build mode's windows from the game's archive: the tool window's tabs, costs and tile
// clicks (the remove tool, the stairs preview, the room types a script locked) and the roof
// sliders of the tool windows.
#include <gtest/gtest.h>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text.h"
#include "game/objects/game_object.h"
#include "game/objects/roof.h"
#include "game/tavern/room.h"
#include "game/tavern/room_types.h"
#include "play_screen_fixture.h"

namespace {
using namespace Ko;
using W = GameWindowId;

class BuildWindows : public PlayScreenTest::PlayScreen {
 protected:
  void SetUp() override {
    PlayScreen::SetUp();
    if (HasFatalFailure()) return;
    buildRoomTypeCatalogue();
    Mode_build &b = modeBuild;
    b.tool = 0;
    b.style = 0;
    b.removeMode = b.holdingStairs = false;
    b.stroke = true;
    roomCounter = 10;
    roof_[0] = roof.height;
    roof_[1] = roof.slope;
    roof_[2] = roof.offset;
    // In the start-up's order: the tool windows around the build-mode window.
    create({W::GUI_BuildLand, W::GUI_BuildRoof, W::GUI_BuildDoors, W::GUI_BuildTabs, W::GUI_BuildMode,
            W::GUI_BuildSurfaces});
  }
  void TearDown() override {
    modeBuild.releaseHeldStairs();
    modeBuild.holdingStairs = modeBuild.removeMode = false;
    roof.height = roof_[0];
    roof.slope = roof_[1];
    roof.offset = roof_[2];
    freeRoomCatalogues();
    PlayScreen::TearDown();
  }
  // A click on the tile of the visible index, with the window's frame after the GUI's.
  void clickTile(Int v) {
    frame();
    const Vec2 at = guiBuildMode.tiles.elementScreenRect(v).center();
    clickThen(at, [] { guiBuildMode.update(); });
  }
  static Bool on(GuiObjs &w, const Char *name) { return w.get<Button>(name, GO_BUTTON).on != 0; }
  static Bool hasRoomTile(Int type) {
    for (Int i = 0; i < guiBuildMode.rooms.count(); ++i)
      if (guiBuildMode.rooms[i].value == type) return true;
    return false;
  }

  Flt roof_[3] = {};
};

TEST_F(BuildWindows, TheStartUpEndsWithTheRoomsToolThoughTheToolWindowsChoseDoors) {
  EXPECT_EQ(modeBuild.tool, 2);  // the doors window's create
  const Int before = roomCounter;
  frame();  // the queued tab callback
  EXPECT_EQ(modeBuild.tool, 1);
  EXPECT_EQ(modeBuild.style, 1);
  EXPECT_EQ(modeBuild.roomId, before + 1);
  EXPECT_FALSE(modeBuild.stroke);
  EXPECT_TRUE(on(guiBuildMode, u"rooms"));
  EXPECT_FALSE(guiBuildMode.get(u"roof", GO_BUTTON).visible);
  EXPECT_EQ(guiBuildMode.tiles.visCount, roomTypeCatalogue.count());
}

TEST_F(BuildWindows, TheActiveTabStaysOnAndEachToolShowsItsCost) {
  frame();
  guiBuildMode.open();
  const Int room = modeBuild.roomId;
  // A click on the tab that is on turns the toggle off; its callback turns it on again.
  guiBuildMode.get<Button>(u"rooms", GO_BUTTON).set(false, QUIET);
  guiBuildMode.get<Button>(u"rooms", GO_BUTTON).call(false);
  frame();
  EXPECT_TRUE(on(guiBuildMode, u"rooms"));
  EXPECT_EQ(modeBuild.tool, 1);
  EXPECT_EQ(modeBuild.style, 1);
  EXPECT_EQ(modeBuild.roomId, room);

  const struct {
    const Char *tab;
    Int tool;
    const char *cost;
    Int tiles;
  } cases[] = {{u"doors", 2, "100", 23}, {u"windows", 3, "50", 5}, {u"floor", 4, "15", 54}, {u"stairs", 8, "1000", 7}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.cost);
    guiBuildMode.get<Button>(c.tab, GO_BUTTON).set(true, SET_DEFAULT);
    frame();
    EXPECT_EQ(modeBuild.tool, c.tool);
    EXPECT_EQ(text(guiBuildMode, u"cost"), c.cost);
    EXPECT_EQ(guiBuildMode.tiles.visCount, c.tiles);
    EXPECT_EQ(modeBuild.style, 0);
    EXPECT_FALSE(on(guiBuildMode, u"rooms"));
  }
}

TEST_F(BuildWindows, ATileClickTurnsTheRemoveToolOffAndStairsTilesMakeThePreview) {
  frame();
  guiBuildMode.open();
  guiBuildMode.get<Button>(u"stairs", GO_BUTTON).set(true, SET_DEFAULT);
  frame();
  GUI_BuildMode::onRemove(&guiBuildMode);
  ASSERT_TRUE(modeBuild.removeMode);
  ASSERT_TRUE(on(guiBuildMode, u"remove"));

  clickTile(3);
  EXPECT_FALSE(modeBuild.removeMode);
  EXPECT_FALSE(on(guiBuildMode, u"remove"));
  EXPECT_EQ(modeBuild.style, 3);
  EXPECT_TRUE(modeBuild.holdingStairs);
  GameObject &preview = modeBuild.heldStairs();
  EXPECT_EQ(preview.objectAsset.id(), AssetIds::Object::stairs_model3);

  // Another tool's tile leaves the preview alone.
  guiBuildMode.get<Button>(u"floor", GO_BUTTON).set(true, SET_DEFAULT);
  frame();
  clickTile(5);
  EXPECT_EQ(modeBuild.style, 5);
  EXPECT_EQ(preview.objectAsset.id(), AssetIds::Object::stairs_model3);
}

TEST_F(BuildWindows, ARoomTypeLockedByAScriptStaysOutAfterReopening) {
  frame();
  roomTypeCatalogue.find(2)->locked = 1;
  guiBuildMode.open();
  EXPECT_EQ(roomTypeCatalogue.find(2)->locked, 1);
  guiBuildMode.get<Button>(u"doors", GO_BUTTON).set(true, SET_DEFAULT);
  frame();
  guiBuildMode.get<Button>(u"rooms", GO_BUTTON).set(true, SET_DEFAULT);
  frame();
  EXPECT_FALSE(hasRoomTile(2));
  EXPECT_TRUE(hasRoomTile(1));
  // A room tile click rebuilds the types too: the lock holds.
  clickTile(0);
  EXPECT_EQ(modeBuild.style, guiBuildMode.rooms[0].value);
  EXPECT_EQ(roomTypeCatalogue.find(2)->locked, 1);
  EXPECT_FALSE(hasRoomTile(2));
}

TEST_F(BuildWindows, TheTabBarShowsOneToolWindowAndChoosesItsTool) {
  frame();
  const struct {
    void (*tab)(void *);
    const Char *button;
    GuiObjs *shown;
    Int tool;
  } cases[] = {{GUI_BuildTabs::onDoors, u"doors", &guiBuildDoors, 2},
               {GUI_BuildTabs::onPaint, u"paint", &guiBuildSurfaces, 5},
               {GUI_BuildTabs::onRooms, u"rooms", &guiBuildLand, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tool);
    const Int room = modeBuild.roomId;
    c.tab(&guiBuildTabs);
    EXPECT_EQ(modeBuild.tool, c.tool);
    EXPECT_TRUE(on(guiBuildTabs, c.button));
    for (GuiObjs *w : {static_cast<GuiObjs *>(&guiBuildLand), static_cast<GuiObjs *>(&guiBuildDoors),
                       static_cast<GuiObjs *>(&guiBuildSurfaces), static_cast<GuiObjs *>(&guiBuildRoof)})
      EXPECT_EQ(Bool(w->get(u"", GO_WINDOW).visible), w == c.shown);
    for (const Char *other : {u"rooms", u"doors", u"paint", u"roof"})
      if (String(other) != String(c.button)) {
        EXPECT_FALSE(on(guiBuildTabs, other));
      }
    // Only a change to the rooms tool starts a new room.
    EXPECT_EQ(modeBuild.roomId, c.tool == 1 ? room + 1 : room);
  }
  // The current tool's tab again: still on, no new room.
  const Int room = modeBuild.roomId;
  guiBuildTabs.get<Button>(u"rooms", GO_BUTTON).set(false, QUIET);
  GUI_BuildTabs::onRooms(&guiBuildTabs);
  EXPECT_TRUE(on(guiBuildTabs, u"rooms"));
  EXPECT_EQ(modeBuild.roomId, room);
  // The rooms window's remove button is the build mode's remove tool; the doors window's is its own.
  GUI_BuildLand::onRemove(&guiBuildLand);
  EXPECT_TRUE(modeBuild.removeMode);
  EXPECT_FALSE(on(guiBuildLand, u"new"));
  GUI_BuildLand::onExpand(&guiBuildLand);
  EXPECT_FALSE(modeBuild.removeMode);
  EXPECT_TRUE(on(guiBuildLand, u"expand"));
  GUI_BuildDoors::onRemove(&guiBuildDoors);
  EXPECT_EQ(guiBuildDoors.removeMode, 1);
  EXPECT_FALSE(modeBuild.removeMode);
  EXPECT_EQ(modeBuild.style, guiBuildLand.rooms[0].value);  // the first unlocked type
}

TEST_F(BuildWindows, TheRoofSlidersMapTheirEndsAndPullTheRoofIntoRange) {
  Slider &height = guiBuildRoof.get<Slider>(u"height", GO_SLIDER);
  Slider &slope = guiBuildRoof.get<Slider>(u"slope", GO_SLIDER);
  Slider &offset = guiBuildRoof.get<Slider>(u"offset", GO_SLIDER);
  const struct {
    Flt v, height, slope, offset;
  } ends[] = {{1, 1.0f, 1.0f, 0.75f}, {0, -1.75f, 0.25f, 0.25f}};
  for (const auto &e : ends) {
    SCOPED_TRACE(e.v);
    for (Slider *s : {&height, &slope, &offset}) s->set(e.v, SET_DEFAULT);
    EXPECT_NEAR(roof.height, e.height, 1e-5f);
    EXPECT_NEAR(roof.slope, e.slope, 1e-5f);
    EXPECT_NEAR(roof.offset, e.offset, 1e-5f);
  }
  roof.height = 2.0f;
  roof.slope = 0.5f;
  GUI_BuildTabs::onRoof(&guiBuildTabs);
  EXPECT_NEAR(roof.height, 1.0f, 1e-5f);
  EXPECT_NEAR(roof.slope, 0.5f, 1e-5f);
  EXPECT_EQ(modeBuild.tool, 6);
  EXPECT_TRUE(guiBuildRoof.get(u"", GO_WINDOW).visible);
}
}  // namespace

namespace {
// Each of the play screen's windows finds every element it uses in the archive's file (a missing
// one would end the program in its create).
TEST_F(BuildWindows, ThePlayScreenWindowsComeWholeFromTheArchive) {
  create({GameWindowId::GUI_Hud, GameWindowId::GUI_Decorate});
  for (GameWindowId id : {W::GUI_Hud, W::GUI_BuildMode, W::GUI_BuildTabs, W::GUI_BuildLand, W::GUI_BuildDoors,
                          W::GUI_BuildSurfaces, W::GUI_BuildRoof, W::GUI_Decorate}) {
    SCOPED_TRACE(Ko::Int(id));
    EXPECT_EQ(gameWindow(id).created, 1);
    EXPECT_FALSE(gameWindow(id).window->entries.count() == 0);
  }
  // Hidden until their modes open them; the tab bar sits 0.02 from the right edge.
  EXPECT_FALSE(visible(guiBuildMode, u"bg"));
  EXPECT_FALSE(visible(guiDecorate, u"bg"));
  Ko::GuiObj &bar = guiBuildTabs.get(u"", Ko::GO_WINDOW);
  EXPECT_NEAR(bar.screenRect().max.x, Ko::D.half.x - 0.02f, 1e-4f);
}
}  // namespace
