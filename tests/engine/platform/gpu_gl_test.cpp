#include "engine/platform/gpu_gl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/platform/window_sdl.h"

namespace Ko::Platform {
namespace {
// One hidden OpenGL window and its device for each test.
class GpuGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(VideoInit());
    window = WindowCreate(u"gpu", 0, 0, 64, 32, WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    device = GpuCreateGL(window, false);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->createSwapChain(window, 64, 32, 29));
  }
  void TearDown() override {
    delete device;
    if (window) WindowDestroy(window);
  }
  GpuTexture *texture(Int w, Int h, Int format, UInt bind, const void *data, Int pitch) {
    GpuTextureDesc d;
    d.width = w;
    d.height = h;
    d.format = format;
    d.bind = bind;
    GpuSubresourceData init{data, pitch, 0};
    return device->createTexture(d, data ? &init : nullptr);
  }
  NativeWindow *window = nullptr;
  GpuDevice *device = nullptr;
};

TEST_F(GpuGl, ClearedSrgbBackBufferStoresEncodedValue) {
  GpuView *rtv = device->createRenderTargetView(device->backBuffer(), 29);
  const Flt half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  device->clearRenderTarget(rtv, half);
  std::vector<Byte> px(64 * 32 * 4);
  ASSERT_TRUE(device->readTexture(device->backBuffer(), 0, px.data(), 64 * 4, 0));
  EXPECT_EQ(px[0], 188);
  EXPECT_EQ(px[1], 188);
  EXPECT_EQ(px[2], 188);
  EXPECT_EQ(px[3], 128);  // alpha is never encoded
  EXPECT_EQ(px[px.size() - 4], 188);
  // A linear view of the same storage writes the value as it is.
  GpuView *linear = device->createRenderTargetView(device->backBuffer(), 28);
  device->clearRenderTarget(linear, half);
  ASSERT_TRUE(device->readTexture(device->backBuffer(), 0, px.data(), 64 * 4, 0));
  EXPECT_EQ(px[0], 128);
  EXPECT_TRUE(device->present(0));
  rtv->release();
  linear->release();
}
}  // namespace
}  // namespace Ko::Platform
