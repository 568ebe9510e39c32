// The play screen's HUD and the build-mode window, drawn on the OpenGL device from the game's
// archive, and written as a picture into the test output folder to be looked at.
#include "gui_picture_fixture.h"

#include "game/gui/gui_element_images.h"
#include "game/tavern/room_types.h"
#include "game/tavern/tavern_state.h"

namespace {
using namespace Ko;

class PlayScreenPicture : public Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    // The buttons take their pictures from the element table, as at start-up.
    initGuiElementAssets();
    buildRoomTypeCatalogue();
    createWindows({GameWindowId::GUI_BuildMode, GameWindowId::GUI_Hud});
    layOut();
  }
  void TearDown() override {
    freeRoomCatalogues();
    guiElementImages.map.clear();
    GuiPicture::TearDown();
  }
};

TEST_F(PlayScreenPicture, TheHudAndTheBuildWindowShowOverTheScreen) {
  const std::vector<Byte> empty = draw();
  guiHud.show();
  tavernState.maxStorey = 1;
  guiHud.update();
  guiBuildMode.open();
  GUI.update();  // the queued rooms tab fills the tiles
  guiBuildMode.update();
  const std::vector<Byte> shown = draw();

  tavernState.maxStorey = 0;

  writePicture(shown, "play_screen_hud_build.png");
  // Where each window stands the frame changed.
  for (GuiObj *o : {static_cast<GuiObj *>(&guiHud.get(u"stop", GO_BUTTON)), static_cast<GuiObj *>(&guiBuildMode.tiles)}) {
    const Vec2 p = o->screenRect().center();
    EXPECT_NE(brightness(at(empty, p)), brightness(at(shown, p))) << p.x << ", " << p.y;
  }
}
}  // namespace
