// A frame on the OpenGL device: a stored cube mesh queued by the render callback in the prepare
// stage draws forward through the real programs, and only where the cube is.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/draw_lists.h"
#include "engine/io/file.h"
#include "engine/platform/gpu/gpu.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
Mesh *Cube = nullptr;

class FrameGl : public Ko::Test::GlRenderer {
 protected:
  void SetUp() override { open(96, 64); }
  void TearDown() override {
    Renderer.setType(1);
    Ko::Test::GlRenderer::TearDown();
  }
};

TEST_F(FrameGl, AStoredCubeQueuedInThePrepareStageRendersForward) {
  // Colour and normal go out through one framebuffer, so the device takes the deferred path.
  ASSERT_GE(Display::device->caps().maxColorTargets, 2);
  EXPECT_TRUE(Renderer.deferredSupported());
  Renderer.setType(0);
  EXPECT_EQ(Renderer.type, 0);
  Renderer.setType(1);
  EXPECT_EQ(Renderer.type, 1);

  // Written as a mesh file and read back.
  Mesh made;
  made.lod0.setParts(1);
  made.lod0.parts[0].base = Ko::Test::SceneBox(Vec(0.5f, 0.5f, 0.5f));
  made.setRender(0);
  File f;
  f.writeMem();
  ASSERT_TRUE(made.saveData(f));
  f.pos(0);
  Material white;
  Mesh cube;
  ASSERT_TRUE(cube.loadData(f, u""));
  cube.lod0.parts[0].defaultVariation.material.set(&white);
  cube.setShader();
  ASSERT_EQ(cube.lod0.parts.count(), 1);
  ASSERT_NE(cube.lod0.parts[0].variation().forward, nullptr);
  Cube = &cube;

  Camera cam;
  cam.setFromAt(VecD(0, 0, -3), Vec(0, 0, 1));
  cam.set();
  Renderer.clearColour = VecB(0, 0, 0);
  const Long placeholders = Display::device->stats().placeholderDraws;
  Renderer([] {
    if (Renderer.stage == 14) Cube->draw(Matrix(1.0f));
  });
  EXPECT_EQ(Display::device->stats().placeholderDraws - placeholders, 0);

  std::vector<Byte> px = Read(*RendererBackBuffer(), 4);
  auto at = [&](Int x, Int y) {
    const Byte *p = &px[size_t(y * width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]);
  };
  Color centre = at(width / 2, height / 2);
  EXPECT_TRUE(centre.r > 0 || centre.g > 0 || centre.b > 0) << Int(centre.r);
  for (VecI2 p : {VecI2(1, 1), VecI2(width - 2, 1), VecI2(1, height - 2), VecI2(width - 2, height - 2)}) {
    Color c = at(p.x, p.y);
    EXPECT_EQ(Int(c.r) + Int(c.g) + Int(c.b), 0) << p.x << "," << p.y;
  }
  Cube = nullptr;
}
}  // namespace
}  // namespace Ko
