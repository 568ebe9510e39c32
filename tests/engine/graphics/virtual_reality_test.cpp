// The virtual-reality holder on the null device: the base interface leaves everything as it is,
// the dummy interface's images fit the device, and a failing interface is replaced.
#include <gtest/gtest.h>

#include "draw_fixtures.h"
#include "engine/graphics/virtual_reality.h"

namespace Ko {
namespace {
class Headset : public Test::NullDrawing {
 protected:
  void SetUp() override {
    VirtualRealityInstall();
    Ko::Test::NullDrawing::SetUp();
  }
  void TearDown() override {
    VirtualReality.reset();
    VirtualReality.del();
    VirtualReality.guiImageSize = VecI2(1024, 1024);
    Ko::Test::NullDrawing::TearDown();
  }
};

TEST_F(Headset, TheBaseInterfaceIsInactiveEverywhere) {
  EXPECT_EQ(VirtualReality.api, &VirtualReality.base());
  EXPECT_FALSE(VirtualReality.active());
  EXPECT_EQ(Display::swapChainDesc.bufferCount, 3);  // vertical sync, no headset
  EXPECT_TRUE(VirtualReality.create());
  EXPECT_EQ(VirtualReality.guiImage(), nullptr);
  EXPECT_EQ(VirtualReality.eyeImage(0), nullptr);
  EXPECT_FALSE(VirtualReality.guiDepthTarget.is());
  D.fade(0.5f, false);
  EXPECT_TRUE(D.fadePending);  // fades run
  D.fadeRelease();
  VirtualReality.drawMirror();  // nothing to draw
}

TEST_F(Headset, TheGuiImageFitsTheLargestTexture) {
  VirtualRealityDummyApi dummy;
  VirtualReality.setApi(&dummy);
  VirtualReality.guiImageSize = VecI2(8192, 1024);
  Int largest = D.maxTextureSize;
  D.maxTextureSize = 4096;
  EXPECT_TRUE(dummy.init());
  D.maxTextureSize = largest;
  EXPECT_TRUE(VirtualReality.active());
  EXPECT_EQ(std::string(VirtualReality.name), "Dummy VR");
  RenderTarget *gui = VirtualReality.guiImage();
  ASSERT_EQ(gui, &dummy.gui);
  EXPECT_EQ(gui->hwSize.x, 4096);
  EXPECT_EQ(gui->hwSize.y, 512);
  EXPECT_EQ(gui->type, R8G8B8A8_SRGB);
  EXPECT_EQ(VirtualReality.guiDepthTarget.hwSize.x, 4096);
  EXPECT_EQ(VirtualReality.guiDepthTarget.type, D24S8);
  EXPECT_EQ(VirtualReality.eyeImage(0), &dummy.render);
  EXPECT_EQ(dummy.render.hwSize.x, 1280);
  // No fade while the headset shows.
  D.fade(0.5f, false);
  EXPECT_FALSE(D.fadePending);
  VirtualReality.reset();
  EXPECT_FALSE(dummy.on);
  EXPECT_FALSE(dummy.gui.is());
  EXPECT_FALSE(VirtualReality.active());
}

// An interface whose eye image cannot be made.
class NoEyes : public VirtualRealityDummyApi {
 public:
  Bool createRenderImage() override { return false; }
};

TEST_F(Headset, AFailingInterfaceIsReplacedByTheBase) {
  NoEyes broken;
  broken.on = true;
  VirtualReality.setApi(&broken);
  EXPECT_FALSE(VirtualReality.create());
  EXPECT_EQ(VirtualReality.api, &VirtualReality.base());
  EXPECT_FALSE(broken.on);  // shut on the way out
  EXPECT_FALSE(broken.gui.is());
  EXPECT_FALSE(VirtualReality.guiDepthTarget.is());
  EXPECT_FALSE(VirtualReality.active());
}
}  // namespace
}  // namespace Ko
