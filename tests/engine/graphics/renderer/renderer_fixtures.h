#pragma once
// The display with the renderer's hooks, on the null device or on a hidden OpenGL window, and
// the renderer's globals back to how the program starts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/draw_fixtures.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/math/render_link.h"

namespace Ko::Test {
inline void ResetRendererGlobals() {
  ActiveCam = Camera();
  Cam = Camera();
  ViewFrustum = Frustum();
  CamFrustum = Frustum();
  ActiveView = ActiveViewState();
  Renderer.mirrorStage = Renderer.velocityStage = Renderer.combine = false;
  Renderer.stage = 0;
  Renderer.firstPass = true;
  Renderer.stereo = 0;
  Renderer.reflectionPlane = PlaneM();
}

// 320 x 180 on the null device, with the renderer's targets made by the display.
class NullRenderer : public NullDrawing {
 protected:
  void SetUp() override {
    ResetRendererGlobals();
    RendererInstall();
    NullDrawing::SetUp();
  }
  void TearDown() override {
    NullDrawing::TearDown();
    ResetRendererGlobals();
  }
};

// A hidden OpenGL window with the display and the renderer's targets on it, under the lock the
// frame holds.
class GlRenderer : public ::testing::Test {
 protected:
  void open(Int w, Int h) {
    width = w;
    height = h;
    ResetDisplayView();
    ResetRendererGlobals();
    ASSERT_TRUE(Platform::VideoInit());
    window = Platform::WindowCreate(u"renderer", 0, 0, w, h, Platform::WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    MainApp.window = window;
    MainApp.windowSize = VecI2(w, h);
    D.asked = VecI2(w, h);
    D.fullScreen = false;
    Display::useNullDevice = false;
    errors = Platform::GpuGLErrors();
    RendererInstall();
    ShadersInstall();
    ImmediateInstall();
    ASSERT_TRUE(D.create());
    D.lock().enter();
    locked = true;
  }
  void TearDown() override {
    EXPECT_EQ(Platform::GpuGLErrors(), errors);
    if (locked) D.lock().leave();
    DropDrawing();
    MainApp.window = nullptr;
    if (window) Platform::WindowDestroy(window);
    ResetRendererGlobals();
  }
  // A target's level 0 as stored, rows from the top.
  static std::vector<Byte> Read(const Image &image, Int bytesPerPixel) {
    std::vector<Byte> rows(size_t(image.hwSize.x) * image.hwSize.y * bytesPerPixel);
    EXPECT_TRUE(Display::device->readTexture(image.texture, 0, rows.data(), image.hwSize.x * bytesPerPixel,
                                             Int(rows.size())));
    return rows;
  }
  Platform::NativeWindow *window = nullptr;
  Int width = 0, height = 0;
  Long errors = 0;
  Bool locked = false;
};
}  // namespace Ko::Test
