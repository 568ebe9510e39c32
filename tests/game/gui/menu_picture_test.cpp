// The main menu with the options window open, drawn on the OpenGL device from the game's
// archive, and written as a picture into the test output folder to be looked at.
#include "gui_picture_fixture.h"

namespace {
using namespace Ko;

class MenuPicture : public Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    createWindows({GameWindowId::GUI_Alert, GameWindowId::GUI_SaveLoad, GameWindowId::GUI_Media,
                   GameWindowId::GUI_MenuPanel, GameWindowId::GUI_Credits, GameWindowId::GUI_Options,
                   GameWindowId::GUI_MainMenu});
    guiSaveLoad.hide();
    layOut();
  }
};

TEST_F(MenuPicture, TheOptionsWindowStandsBesideTheMenuButtons) {
  const std::vector<Byte> menuOnly = draw();
  guiOptions.inGame = 0;
  guiOptions.open();
  const std::vector<Byte> withOptions = draw();

  // On the options window's first page the frame changed; on the menu's buttons it did not.
  const Vec2 inside = guiOptions.get(u"icon_size", GO_SLIDER).screenRect().center();
  EXPECT_NE(brightness(at(menuOnly, inside)), brightness(at(withOptions, inside)));
  const Vec2 button = guiMainMenu.get(u"Campaign", GO_BUTTON).screenRect().center();
  EXPECT_EQ(brightness(at(menuOnly, button)), brightness(at(withOptions, button)));

  writePicture(withOptions, "main_menu_options.png");
}
}  // namespace
