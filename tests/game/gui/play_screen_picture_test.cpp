// The play screen's HUD and the build-mode window, drawn on the OpenGL device from the game's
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
#include "game/tavern/room_types.h"
#include "game/tavern/tavern_state.h"
#include "gui_test_support.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace {
using namespace Ko;

class PlayScreenPicture : public Test::GlDrawing {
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
    buildRoomTypeCatalogue();
    for (GameWindowId id : {GameWindowId::GUI_BuildMode, GameWindowId::GUI_Hud}) gameGui.create(id);
    gameGui.created = 1;
    gameGui.relayout();
  }
  void TearDown() override {
    table_.reset();
    freeRoomCatalogues();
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

  Image picture;
  ASSERT_TRUE(picture.create(width, height, 1, R8G8B8A8, IMAGE_SOFT, 1));
  ASSERT_TRUE(picture.setMipData(shown.data(), width * 4, 0));
  std::filesystem::create_directories(KO_TEST_OUTPUT);
  const std::string file = std::string(KO_TEST_OUTPUT) + "/play_screen_hud_build.png";
  ASSERT_TRUE(picture.exportPNG(String(file.c_str())));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  // Where each window stands the frame changed.
  for (GuiObj *o : {static_cast<GuiObj *>(&guiHud.get(u"stop", GO_BUTTON)), static_cast<GuiObj *>(&guiBuildMode.tiles)}) {
    const Vec2 p = o->screenRect().center();
    Color before = at(empty, p), after = at(shown, p);
    EXPECT_NE(Int(before.r) + before.g + before.b, Int(after.r) + after.g + after.b) << p.x << ", " << p.y;
  }
}
}  // namespace
