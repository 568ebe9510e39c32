// The main menu with the options window open, drawn on the OpenGL device from the game's
// archive, and written as a picture into the test output folder to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "content/asset_ids.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/gui/gui.h"
#include "engine/io/pak_set.h"
#include "game/frame/game_hooks.h"
#include "game/frame/lang_texts.h"
#include "game/frame/settings.h"
#include "game/gui/game_gui.h"
#include "gui_test_support.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace {
using namespace Ko;

class MenuPicture : public Test::GlDrawing {
 protected:
  void SetUp() override {
    InitSRGB();
    reader_ = ImageFileReader;
    ImageFilesInstall();
    Paks.addExeResources();
    ASSERT_TRUE(Paks.addFile(String(KO_PROJECT_PAK)));
    openDisplay(640, 360, u"menu", RendererInstall);
    if (HasFatalFailure()) return;
    Platform::GpuView *target = D.backBufferView();
    Display::device->setRenderTargets(1, &target, nullptr);
    D.viewPixels(nullptr);
    GUI.del();
    GUI.~GuiManager();
    new (&GUI) GuiManager();
    GuiInstall();
    GUI.defaultSkinId = AssetIds::GuiSkin::Default;
    GUI.create();
    folder_ = std::make_unique<GuiTest::CurrentFolder>();
    table_ = std::make_unique<GuiTest::WindowTable>(true);
    settings_ = userSettings;
    setTexts_ = frameHooks.setTexts;
    frameHooks.setTexts = [] { gameGui.setTexts(); };
    for (GameWindowId id : {GameWindowId::GUI_Alert, GameWindowId::GUI_SaveLoad, GameWindowId::GUI_Media,
                            GameWindowId::GUI_MenuPanel, GameWindowId::GUI_Credits, GameWindowId::GUI_Options,
                            GameWindowId::GUI_MainMenu})
      gameGui.create(id);
    guiSaveLoad.hide();
    gameGui.created = 1;
    gameGui.relayout();
  }
  void TearDown() override {
    table_.reset();
    folder_.reset();
    userSettings = settings_;
    frameHooks.setTexts = setTexts_;
    langTexts.map.clear();
    GUI.del();
    Images.freeAll();
    ImageFileReader = reader_;
    D.clip(nullptr);
    D.scissorRect = RectI(-1, -1, -1, -1);
    GlDrawing::TearDown();
    Paks.del();
  }
  std::vector<Byte> draw() {
    D.clear(Color(0, 0, 0, 255));
    GUI.draw();
    Batcher.end();
    return pixels();
  }
  // The pixel at a screen point.
  Color at(const std::vector<Byte> &px, const Vec2 &p) const {
    Int x = Int((p.x / D.half.x + 1) * 0.5f * width), y = Int((1 - p.y / D.half.y) * 0.5f * height);
    const Byte *c = &px[size_t(y * width + x) * 4];
    return Color(c[0], c[1], c[2], c[3]);
  }

 private:
  std::unique_ptr<GuiTest::CurrentFolder> folder_;
  std::unique_ptr<GuiTest::WindowTable> table_;
  UserSettings settings_;
  ImageFileReaderFunc reader_ = nullptr;
  void (*setTexts_)() = nullptr;
};

TEST_F(MenuPicture, TheOptionsWindowStandsBesideTheMenuButtons) {
  const std::vector<Byte> menuOnly = draw();
  guiOptions.inGame = 0;
  guiOptions.open();
  const std::vector<Byte> withOptions = draw();

  // On the options window's first page the frame changed; on the menu's buttons it did not.
  const Vec2 inside = guiOptions.get(u"icon_size", GO_SLIDER).screenRect().center();
  Color before = at(menuOnly, inside), after = at(withOptions, inside);
  EXPECT_NE(Int(before.r) + before.g + before.b, Int(after.r) + after.g + after.b);
  const Vec2 button = guiMainMenu.get(u"Campaign", GO_BUTTON).screenRect().center();
  Color b1 = at(menuOnly, button), b2 = at(withOptions, button);
  EXPECT_EQ(Int(b1.r) + b1.g + b1.b, Int(b2.r) + b2.g + b2.b);

  Image picture;
  ASSERT_TRUE(picture.create(width, height, 1, R8G8B8A8, IMAGE_SOFT, 1));
  ASSERT_TRUE(picture.setMipData(withOptions.data(), width * 4, 0));
  std::filesystem::create_directories(KO_TEST_OUTPUT);
  const std::string file = std::string(KO_TEST_OUTPUT) + "/main_menu_options.png";
  ASSERT_TRUE(picture.exportPNG(String(file.c_str())));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
}
}  // namespace
