// The renderer's targets on the null device: what binding sends, the shadow atlas's size,
// screen units to target pixels, numbered screenshots and the colour transform's idle case.
#include "engine/graphics/renderer/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/sync.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/effects_2d.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
class RendererTargetsNull : public Test::NullRenderer {
 protected:
  // A screen rectangle whose edges land on those target pixel coordinates (fractions allowed).
  static Rect Units(Flt left, Flt top, Flt right, Flt bottom) {
    VecI2 rs = RenderTargetSize();
    Flt sx = D.screenSize.x / rs.x, sy = D.screenSize.y / rs.y;
    return Rect(left * sx - D.half.x, D.half.y - bottom * sy, right * sx - D.half.x, D.half.y - top * sy);
  }
};

TEST_F(RendererTargetsNull, TheDisplayMakesTheTargetsAndBindsTheMainOnes) {
  ASSERT_NE(Renderer.defaultColor, nullptr);
  EXPECT_EQ(Renderer.defaultColor, RendererBackBuffer());
  EXPECT_EQ(Renderer.defaultDepth, &Renderer.ownDepth);
  EXPECT_EQ(Renderer.ownDepth.type, D24S8);
  EXPECT_EQ(Renderer.ownDepth.w(), 320);
  EXPECT_EQ(Renderer.boundColor[0], Renderer.defaultColor);
  EXPECT_TRUE(Renderer.outputBound);
  EXPECT_EQ(Renderer.resolution, VecI2(320, 180));
  EXPECT_EQ(null->boundTarget(0), Renderer.defaultColor->rtv);
  EXPECT_EQ(null->boundDepth(), Renderer.ownDepth.dsv);
  EXPECT_TRUE(Renderer.luminance[0].is() && Renderer.luminance[1].is());
  EXPECT_EQ(Renderer.luminance[0].w(), 1);
  EXPECT_EQ(Renderer.shadowMapSizeUsed, 1024);
  EXPECT_EQ(VecI2(Renderer.shadowAtlas.w(), Renderer.shadowAtlas.h()), VecI2(2048, 3072));
  EXPECT_EQ(VecI2(Renderer.cloudShadowAtlas.w(), Renderer.cloudShadowAtlas.h()), VecI2(256, 384));

  // Released with the display's targets: the next bind goes out again.
  Renderer.rtDel();
  EXPECT_EQ(Renderer.boundColor[0], nullptr);
  EXPECT_FALSE(Renderer.ownDepth.is());
  null->resetCalls();
  Renderer.set(RendererBackBuffer(), nullptr, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(null->calls("setRenderTargets"), 1);
}

TEST_F(RendererTargetsNull, TheSameTargetsReachTheDeviceOnceAndAViewChangeOnlyMovesTheViewport) {
  SyncLocker frame(D.lock());  // as the frame holds it: applied views reach the device
  RenderTarget colour;
  ASSERT_TRUE(colour.create(VecI2(320, 180), R8G8B8A8, IMAGE_RT, 1));
  null->resetCalls();
  Renderer.set(&colour, nullptr, nullptr, nullptr, &Renderer.ownDepth, true);
  Renderer.set(&colour, nullptr, nullptr, nullptr, &Renderer.ownDepth, true);
  EXPECT_EQ(null->calls("setRenderTargets"), 1);
  EXPECT_EQ(null->calls("setViewport"), 0);  // the whole view already
  EXPECT_FALSE(Renderer.outputBound);

  // The view becomes the left half: the same binding again moves the viewport alone.
  Rect left(-D.half.x, -D.half.y, 0, D.half.y);
  D.viewRect(&left, 0.05f, 100, Vec2(1, 1), FovVertical);
  Renderer.set(&colour, nullptr, nullptr, nullptr, &Renderer.ownDepth, true);
  EXPECT_EQ(null->calls("setRenderTargets"), 1);
  EXPECT_EQ(null->calls("setViewport"), 1);
  EXPECT_EQ(null->boundViewport().width, 160);
  // The whole target instead of the view.
  Renderer.set(&colour, nullptr, nullptr, nullptr, &Renderer.ownDepth, false);
  EXPECT_EQ(null->calls("setRenderTargets"), 1);
  EXPECT_EQ(null->calls("setViewport"), 2);
  EXPECT_EQ(null->boundViewport().width, 320);

  // A smaller target: its own size and constants, the view in its pixels.
  RenderTarget small;
  ASSERT_TRUE(small.create(VecI2(64, 32), R8G8B8A8, IMAGE_RT, 1));
  Renderer.set(&small, nullptr, nullptr, nullptr, nullptr, true);
  EXPECT_EQ(null->calls("setRenderTargets"), 2);
  EXPECT_EQ(null->boundDepth(), nullptr);
  EXPECT_EQ(Renderer.resolution, VecI2(64, 32));
  EXPECT_EQ(D.viewActive.rect, RectI(0, 0, 32, 32));
  Vec4 rtSize;
  std::memcpy(&rtSize, MainShaders.RTSize->data, sizeof rtSize);
  EXPECT_EQ(rtSize, Vec4(1 / 64.0f, 1 / 32.0f, 64, 32));

  // A saved binding comes back with its viewport.
  RendererTargets saved = Renderer.bound();
  Renderer.setMainTargets();
  EXPECT_TRUE(Renderer.outputBound);
  Renderer.set(saved);
  EXPECT_EQ(Renderer.boundColor[0], &small);
  EXPECT_EQ(D.viewActive.rect, RectI(0, 0, 32, 32));
  Renderer.setMainTargets();
  Renderer.forget(&colour);
  Renderer.forget(&small);
}

TEST_F(RendererTargetsNull, TheShadowAtlasIsSixCellsWithinTheLargestTexture) {
  struct Case {
    Int requested, maxTexture, cell;
  } cases[] = {{2048, 4096, 1365}, {1024, 16384, 1024}, {256, 4096, 256}, {-5, 4096, 0}};
  for (const Case &c : cases) {
    D.maxTextureSize = c.maxTexture;
    D.shadowMapSize = c.requested;
    Renderer.createShadowTargets();
    EXPECT_EQ(Renderer.shadowMapSizeUsed, c.cell) << c.requested;
    if (c.cell) {
      EXPECT_EQ(VecI2(Renderer.shadowAtlas.w(), Renderer.shadowAtlas.h()), VecI2(2 * c.cell, 3 * c.cell));
      EXPECT_EQ(Renderer.shadowAtlas.type, D32);
      EXPECT_EQ(Renderer.shadowMap, &Renderer.shadowAtlas);
    } else {
      EXPECT_FALSE(Renderer.shadowAtlas.is());
      EXPECT_EQ(Renderer.shadowMap, nullptr);
    }
  }
  // Without the best depth formats the next one that can be made serves.
  null->setFormatSupport(ImageTypes[D32].format, 0);
  null->setFormatSupport(ImageTypes[D24S8].format, 0);
  D.shadowMapSize = 512;
  Renderer.createShadowTargets();
  EXPECT_EQ(Renderer.shadowMapSizeUsed, 512);
  EXPECT_EQ(Renderer.shadowAtlas.type, D16);
  null->setFormatSupport(ImageTypes[D32].format, -1);
  null->setFormatSupport(ImageTypes[D24S8].format, -1);
  D.shadowMapSize = 1024;  // the display's option outlives the display
}

TEST_F(RendererTargetsNull, ScreenUnitsRoundToTargetPixels) {
  Rect screen(-D.half.x, -D.half.y, D.half.x, D.half.y);
  EXPECT_EQ(ScreenToTargetPixel(screen), RectI(0, 0, 320, 180));
  EXPECT_NEAR(PixelToScreen(RectI(0, 0, 320, 180)).max.x, screen.max.x, 1e-6f);
  EXPECT_NEAR(PixelToScreen(RectI(0, 0, 320, 180)).min.y, screen.min.y, 1e-6f);
  // Each edge by itself: a little below zero is 0, from 0.0001 on up to just below the half
  // rounds down, beyond it up, and below -0.5 down.
  struct Case {
    Flt pixel;
    Int want;
  } cases[] = {{-0.4f, 0}, {0.6f, 1}, {-0.6f, -1}, {2.3f, 2}, {2.7f, 3}, {0.00005f, 0}};
  for (const Case &c : cases) {
    RectI r = ScreenToTargetPixel(Units(c.pixel, c.pixel, 100 + c.pixel, 50 + c.pixel));
    EXPECT_EQ(r.min.x, c.want) << c.pixel;
    EXPECT_EQ(r.min.y, c.want) << c.pixel;
    EXPECT_EQ(r.max.x, 100 + c.want) << c.pixel;
    EXPECT_EQ(r.max.y, 50 + c.want) << c.pixel;
  }
  // Sizes both ways.
  Vec2 one = PixelToScreenSize(1);
  EXPECT_NEAR(one.x, D.screenSize.x / 320, 1e-6f);
  Vec2 back = ScreenToPixelSize(Vec2(one.x * 10, one.y * 4));
  EXPECT_NEAR(back.x, 10, 1e-4f);
  EXPECT_NEAR(back.y, 4, 1e-4f);
  // The view's pixel centres as coordinates.
  Rect uv = ViewRectToTargetUV();
  EXPECT_NEAR(uv.min.x, 0.5f / 320, 1e-6f);
  EXPECT_NEAR(uv.max.y, 179.5f / 180, 1e-6f);
}

// A screenshot's file written by a stand-in of the image export, which keeps the name.
std::vector<std::string> Exported;
Bool RecordExport(Image &image, const String &name) {
  if (!image.is()) return false;
  std::string path = String8(name)();
  Exported.push_back(path);
  std::ofstream(path) << image.w() << "x" << image.h();
  return true;
}

class Screenshots : public RendererTargetsNull {
 protected:
  void SetUp() override {
    RendererTargetsNull::SetUp();
    root = std::filesystem::temp_directory_path() /
           ("ko_screenshots_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root);
    Exported.clear();
    ImageExportHook = RecordExport;
  }
  void TearDown() override {
    ImageExportHook = nullptr;
    std::filesystem::remove_all(root);
    RendererTargetsNull::TearDown();
  }
  String folder() const { return String(((root / "Screenshot").string() + "/").c_str()); }
  std::filesystem::path root;
};

TEST_F(Screenshots, TheFirstFreeNumberIsTakenAndTheFolderMade) {
  // No folder yet: it is made, and the first name is 0.
  ASSERT_TRUE(Renderer.screenshot(folder(), u"png", false));
  ASSERT_EQ(Exported.size(), 1u);
  EXPECT_EQ(Exported[0], (root / "Screenshot" / "0.png").string());
  std::ifstream written(Exported[0]);
  std::string size;
  written >> size;
  EXPECT_EQ(size, "320x180");

  std::ofstream(root / "Screenshot" / "1.png") << "taken";
  ASSERT_TRUE(Renderer.screenshot(folder(), u"png", false));
  EXPECT_EQ(Exported.back(), (root / "Screenshot" / "2.png").string());
  // Without an extension the names have no dot.
  std::ofstream(root / "Screenshot" / "0") << "taken";
  std::ofstream(root / "Screenshot" / "1") << "taken";
  ASSERT_TRUE(Renderer.screenshot(folder(), u"", true));
  EXPECT_EQ(Exported.back(), (root / "Screenshot" / "2").string());
  EXPECT_EQ(RendererClass::ScreenshotName(folder(), u""), String((root / "Screenshot" / "3").string().c_str()));
}

TEST_F(Screenshots, TheInstalledExportWritesThePicture) {
  ImageExportInstall();
  ASSERT_TRUE(Renderer.screenshot(folder(), u"png", false));
  std::ifstream written(root / "Screenshot" / "0.png", std::ios::binary);
  char magic[4] = {};
  written.read(magic, 4);
  EXPECT_EQ(std::string(magic, 4), "\x89PNG");
}

TEST_F(Screenshots, WithoutAnExportNothingIsWritten) {
  ImageExportHook = nullptr;
  EXPECT_FALSE(Renderer.screenshot(folder(), u"png", false));
  EXPECT_FALSE(std::filesystem::exists(root / "Screenshot"));
}

TEST_F(RendererTargetsNull, TheColourTransformDrawsOnlyWithAStrength) {
  null->resetCalls();
  ColTransFx grey;
  EXPECT_EQ(grey.matrix.x, Vec(0.33333334f, 0.33333334f, 0.33333334f));
  EXPECT_EQ(grey.matrix.pos, Vec());
  grey.draw(0);
  grey.draw(-1);
  EXPECT_EQ(null->calls(), 0);
  grey.draw(0.5f);
  EXPECT_GT(null->calls("draw") + null->calls("drawIndexed"), 0);
  // The frame's targets are bound again afterwards.
  EXPECT_EQ(Renderer.boundColor[0], Renderer.defaultColor);

  RippleFx ripple;
  EXPECT_EQ(ripple.xx, 60);
  EXPECT_EQ(ripple.yy, 35);
  EXPECT_EQ(ripple.power, 0.005f);
  EXPECT_EQ(ripple.alphaAdd, 1);
  EXPECT_EQ(ripple.center, Vec2(0.5f, 0.5f));
}
}  // namespace
}  // namespace Ko
