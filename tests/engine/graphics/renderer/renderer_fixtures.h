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
class GlRenderer : public GlDrawing {
 protected:
  void open(Int w, Int h) {
    ResetRendererGlobals();
    openDisplay(w, h, u"renderer", RendererInstall);
  }
  void TearDown() override {
    GlDrawing::TearDown();
    ResetRendererGlobals();
  }
  // A target's level 0 as stored, rows from the top.
  static std::vector<Byte> Read(const Image &image, Int bytesPerPixel) {
    std::vector<Byte> rows(size_t(image.hwSize.x) * image.hwSize.y * bytesPerPixel);
    EXPECT_TRUE(Display::device->readTexture(image.texture, 0, rows.data(), image.hwSize.x * bytesPerPixel,
                                             Int(rows.size())));
    return rows;
  }
};
}  // namespace Ko::Test
