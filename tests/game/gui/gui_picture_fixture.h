// Game windows drawn on the OpenGL device from the game's archive, read back as pixels and
// written as pictures into the test output folder to be looked at.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/gui/gui.h"
#include "engine/io/pak_set.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/settings.h"
#include "game/gui/game_gui.h"
#include "gui_test_support.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace Ko::Test {

// A test calls openGui, then createWindows and layOut, and then draw for the pixels. The GUI, the
// descriptor table, the hooks and the settings are globals, so openGui saves what it replaces and
// TearDown puts it back.
class GuiPicture : public GlDrawing {
 protected:
  // Opens a 640 x 360 display over the archive and a fresh GUI; the windows come after.
  void openGui() {
    InitSRGB();
    reader_ = ImageFileReader;
    ImageFilesInstall();
    Paks.addExeResources();
    ASSERT_TRUE(Paks.addFile(String(KO_PROJECT_PAK)));
    openDisplay(640, 360, u"menu", RendererInstall);
    // A failed ASSERT in a called function returns from that function only, so the failure has to
    // be looked for here.
    if (HasFatalFailure()) return;
    Platform::GpuView *target = D.backBufferView();
    Display::device->setRenderTargets(1, &target, nullptr);
    D.viewPixels(nullptr);
    GUI.del();
    // Destroying and rebuilding the manager in place gives its members their initial values, while
    // its address stays the same for whoever refers to it.
    GUI.~GuiManager();
    new (&GUI) GuiManager();
    GuiInstall();
    GUI.defaultSkinId = AssetIds::GuiSkin::Default;
    GUI.create();
    folder_ = std::make_unique<GuiTest::CurrentFolder>();
    // True keeps the windows' create functions, so that they load from the archive; by default the
    // table nulls them.
    table_ = std::make_unique<GuiTest::WindowTable>(true);
    settings_ = userSettings;
    setTexts_ = frameHooks.setTexts;
    frameHooks.setTexts = [] { gameGui.setTexts(); };
  }
  void createWindows(std::initializer_list<GameWindowId> ids) {
    for (GameWindowId id : ids) gameGui.create(id);
  }
  void layOut() {
    // Set by hand because createWindows makes only the listed windows; the table's destructor sets
    // it back to 0.
    gameGui.created = 1;
    gameGui.relayout();
  }
  void TearDown() override {
    // The table goes first, since its destructor releases the windows, which needs the GUI and the
    // images still there.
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
    // Screen points run from -half to +half with y upwards, pixel rows from the top down, hence
    // the flipped y. In a 640 x 360 frame the centre (0, 0) is pixel (320, 180). The point must
    // lie short of the right and bottom edges: p.x = half.x would give column 640.
    Int x = Int((p.x / D.half.x + 1) * 0.5f * width), y = Int((1 - p.y / D.half.y) * 0.5f * height);
    const Byte *c = &px[size_t(y * width + x) * 4];
    return Color(c[0], c[1], c[2], c[3]);
  }
  // From 0 for black to 765 for white; alpha is left out.
  static Int brightness(const Color &c) { return Int(c.r) + c.g + c.b; }
  // Writes the frame as a PNG of the test output folder.
  void writePicture(const std::vector<Byte> &px, const char *name) {
    Image picture;
    ASSERT_TRUE(picture.create(width, height, 1, R8G8B8A8, IMAGE_SOFT, 1));
    ASSERT_TRUE(picture.setMipData(px.data(), width * 4, 0));
    std::filesystem::create_directories(KO_TEST_OUTPUT);
    const std::string file = std::string(KO_TEST_OUTPUT) + "/" + name;
    ASSERT_TRUE(picture.exportPNG(String(file.c_str())));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
  }

 private:
  std::unique_ptr<GuiTest::CurrentFolder> folder_;
  std::unique_ptr<GuiTest::WindowTable> table_;
  UserSettings settings_;
  ImageFileReaderFunc reader_ = nullptr;
  void (*setTexts_)() = nullptr;
};

}  // namespace Ko::Test
