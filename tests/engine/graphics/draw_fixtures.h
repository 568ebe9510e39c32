#pragma once
// The display with the main shader set and the batcher, for the drawing tests: on the null
// device, or on a hidden OpenGL window.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/app/application.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/platform/gpu/gpu_gl.h"
#include "engine/platform/gpu/gpu_null.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko::Test {
// What the display keeps between tests goes back to how the program starts.
inline void ResetDisplayView() {
  D.guiScale = 1;
  D.viewAsked = ViewParams();
  D.viewActive = ViewParams();
  D.viewScreenRect = Rect();
  D.aspect = 0;
  D.half = D.extent = D.screenSize = Vec2();
}

inline void DropDrawing() {
  // A batch the test left open goes unsent.
  if (D.created()) Batcher.reset();
  // The display first: its shut-down still reads the shader registries it filled.
  if (D.created()) D.del();
  // The pipeline state a test set (blending, depth, clip...) would hold for the next display,
  // which takes the cached state on: back to the values before any device.
  static_cast<DisplayState &>(D) = DisplayState();
  // And the object matrix the last draw set, which 3D points drawn on the screen go through.
  ObjMatrix = MatrixM(1.0f, VecD());
  ShaderFiles.freeAll();
  ShaderParams.freeAll();
  ShaderBuffers.freeAll();
  ShaderImages.freeAll();
  ResetShaderCaches();
  DisplayServicesHooks = DisplayHooks();
  Display::useNullDevice = false;
  D.featureClass = 0;
  ResetDisplayView();
}

// 320 x 180 on the null device: every call is recorded and buffers live in memory.
class NullDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDisplayView();
    MainApp.window = nullptr;
    D.asked = VecI2(320, 180);
    D.fullScreen = false;
    Display::useNullDevice = true;
    ShadersInstall();
    ASSERT_TRUE(D.create());
    null = static_cast<Platform::GpuNullDevice *>(Display::device);
  }
  void TearDown() override { DropDrawing(); }

  // Vertex i of the batcher's buffer, as the last batch of that vertex size wrote it.
  template <typename T> T vertex(Int i) const {
    T v{};
    Display::device->readBuffer(Batcher.vb.buffer, i * Int(sizeof(T)), Int(sizeof(T)), &v);
    return v;
  }
  // The n vertices the last draw of that vertex size took.
  template <typename T> std::vector<T> drawn(Int n) const {
    std::vector<T> out;
    for (Int i = Batcher.start - n; i < Batcher.start; ++i) out.push_back(vertex<T>(i));
    return out;
  }
  Platform::GpuNullDevice *null = nullptr;
};

// A hidden OpenGL window of that size with the display on it, drawing into the back buffer.
class GlDrawing : public ::testing::Test {
 protected:
  void open(Int w, Int h) {
    openDisplay(w, h, u"drawing", nullptr);
    if (HasFatalFailure()) return;
    Platform::GpuView *target = D.backBufferView();
    Display::device->setRenderTargets(1, &target, nullptr);
    D.viewPixels(nullptr);
  }
  // The window and the display on it, under the lock the frame's draw holds; install, when
  // given, runs before the shaders are installed.
  void openDisplay(Int w, Int h, const Char *title, void (*install)()) {
    width = w;
    height = h;
    ResetDisplayView();
    ASSERT_TRUE(Platform::VideoInit());
    window = Platform::WindowCreate(title, 0, 0, w, h, Platform::WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    MainApp.window = window;
    MainApp.windowSize = VecI2(w, h);
    D.asked = VecI2(w, h);
    D.fullScreen = false;
    Display::useNullDevice = false;
    errors = Platform::GpuGLErrors();
    live = Platform::GpuGLLiveObjects();
    if (install) install();
    ShadersInstall();
    ASSERT_TRUE(D.create());
    D.lock().enter();
    locked = true;
  }
  void TearDown() override {
    EXPECT_EQ(Platform::GpuGLErrors(), errors);
    if (locked) D.lock().leave();
    DropDrawing();
    // The display's release gives back every driver object made since it was opened.
    if (window) {
      EXPECT_EQ(Platform::GpuGLLiveObjects(), live);
    }
    MainApp.window = nullptr;
    if (window) Platform::WindowDestroy(window);
  }
  // The back buffer as stored: sRGB bytes, rows from the top.
  std::vector<Byte> pixels() const {
    std::vector<Byte> rows(size_t(width) * height * 4);
    EXPECT_TRUE(Display::device->readTexture(D.backBufferTexture(), 0, rows.data(), width * 4, width * height * 4));
    return rows;
  }
  Platform::NativeWindow *window = nullptr;
  Int width = 0, height = 0;
  Long errors = 0, live = 0;
  Bool locked = false;
};
}  // namespace Ko::Test
