#pragma once
// The display with the renderer's hooks, on the null device or on a hidden OpenGL window, and
// the renderer's globals back to how the program starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/graphics/draw_fixtures.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/math/mesh_base.h"
#include "engine/math/render_link.h"

namespace Ko::Test {
inline void ResetRendererGlobals() {
  ActiveCam = Camera();
  Cam = Camera();
  ViewFrustum = Frustum();
  CamFrustum = Frustum();
  ActiveView = ActiveViewState();
  CamVelMatrix = Matrix3(0.04f);
  Renderer.mirrorStage = Renderer.velocityStage = Renderer.combine = false;
  Renderer.stage = 0;
  Renderer.lightKindOffset = 0;
  Renderer.firstPass = true;
  Renderer.stereo = 0;
  Renderer.reflectionPlane = PlaneM();
  // A display made by a later test without the renderer calls none of its hooks.
  Renderer.shadowTargetsCreate = Renderer.rebindTargets = Renderer.updateFrustum = Renderer.cameraShaderValues = nullptr;
}

// A box of 24 vertices and 6 quads about the origin, each quad wound clockwise from outside and
// mapped over the whole of an image.
inline MeshBase SceneBox(const Vec &half) {
  MeshBase m(24, 0, 0, 6, VTX_POS | VTX_NRM | VTX_TEX0 | QUAD_IND);
  const Vec axes[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  for (Int f = 0; f < 6; ++f) {
    Vec n = axes[f], u = Abs(n.y) > 0.5f ? Vec(1, 0, 0) : Vec(0, 1, 0), v = Cross(n, u);
    Vec corner[4] = {n + u + v, n + u - v, n - u - v, n - u + v};
    const Vec2 mapped[4] = {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)};
    for (Int k = 0; k < 4; ++k) {
      Vec c = corner[k];
      m.vtx.pos[f * 4 + k] = Vec(c.x * half.x, c.y * half.y, c.z * half.z);
      m.vtx.nrm[f * 4 + k] = n;
      m.vtx.tex0[f * 4 + k] = mapped[k];
    }
    Int a = f * 4;
    VecI4 q(a, a + 1, a + 2, a + 3);
    if (Dot(Cross(m.vtx.pos[a + 1] - m.vtx.pos[a], m.vtx.pos[a + 3] - m.vtx.pos[a]), n) < 0) q = VecI4(a, a + 3, a + 2, a + 1);
    m.quad.ind[f] = q;
  }
  return m;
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
  // Colour waves of the periods on both axes over a vertical ramp, drawn over the whole back
  // buffer: a picture flipped, moved or taken from another frame differs from it by far more
  // than filters of one footprint do.
  void drawWaves(Int periodX, Int periodY) {
    auto wave = [](Int v, Int period) { return Byte(std::lround(127.5 + 127.4 * std::sin(2 * PiD * v / period))); };
    Image pattern;
    ASSERT_TRUE(pattern.create(width, height, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1));
    ASSERT_TRUE(pattern.lock(LOCK_WRITE));
    for (Int y = 0; y < height; ++y)
      for (Int x = 0; x < width; ++x)
        pattern.color(x, y, Color(wave(x, periodX), wave(y, periodY), Byte(y * 255 / height), 255));
    pattern.unlock();
    ASSERT_TRUE(pattern.copy(pattern, -1, -1, -1, -1, IMAGE_2D, 1));
    pattern.drawCopy(*RendererBackBuffer(), true);
  }
  // The largest difference of a colour channel over two pictures, or 255 for other sizes.
  static Int MaxDifference(Image &a, Image &b) {
    if (a.w() != b.w() || a.h() != b.h() || !a.lockRead()) return 255;
    if (!b.lockRead()) {
      a.unlock();
      return 255;
    }
    Int worst = 0;
    for (Int y = 0; y < a.h(); ++y)
      for (Int x = 0; x < a.w(); ++x) {
        Color p = a.color(x, y), q = b.color(x, y);
        for (Int d : {p.r - q.r, p.g - q.g, p.b - q.b}) worst = std::max(worst, std::abs(d));
      }
    b.unlock();
    a.unlock();
    return worst;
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
