#pragma once
// A small lit scene on the OpenGL device for the renderer's picture tests, 320 x 180: a unit cube
// standing on a 24 x 24 plane, seen from above and in front, lit by a shadowing directional light
// and two point lights (each can be switched off). A frame renders through the full renderer in
// the path asked for, reads back as 8-bit sRGB pixels (rows from the top) and is saved as a PNG
// under the test's output folder. World points map to pixels for probes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/shader_main.h"
#include "engine/io/file.h"
#include "engine/platform/gpu/gpu.h"
#include "renderer_fixtures.h"
#include "support/png_file.h"

namespace Ko::Test {
struct ScenePixels {
  Int width = 0, height = 0;
  std::vector<Byte> rgba;
  Color at(Int x, Int y) const {
    const Byte *p = &rgba[size_t(y * width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]);
  }
  Color at(const VecI2 &p) const { return at(p.x, p.y); }
  // The largest channel difference at a pixel.
  static Int Diff(const Color &a, const Color &b) {
    return std::max({std::abs(Int(a.r) - Int(b.r)), std::abs(Int(a.g) - Int(b.g)), std::abs(Int(a.b) - Int(b.b))});
  }
  static Int Sum(const Color &c) { return Int(c.r) + Int(c.g) + Int(c.b); }
};

class GlScene : public GlRenderer {
 public:
  static constexpr Int Width = 320, Height = 180;
  // What the frame holds; the tests change it before a frame.
  Bool drawCube = true;
  Vec cubeVel;  // the cube's motion, world units per second
  Bool sunOn = true, sunShadow = true;
  Bool pointOn[2] = {true, true};
  Flt pointShadow[2] = {0, 0};  // the shadow opacity each point light adds with
  LightDir sun;
  LightPoint points[2];

  static inline GlScene *Current = nullptr;
  // More drawing of the render callback, in whatever stage it asks for.
  void (*more)() = nullptr;

 protected:
  Material white;
  Mesh cube, plane;
  Camera camera;

  void SetUp() override {
    open(Width, Height);
    Current = this;
    D.setShadowMapSize(512);
    D.shadowSoft = 0;
    D.highPrecisionLights = true;
    make(cube, SceneBox(Vec(0.5f, 0.5f, 0.5f)), Matrix(Vec(0, 0.5f, 0)));
    make(plane, SceneBox(Vec(12, 0.05f, 12)), Matrix(Vec(0, -0.05f, 0)));
    // The sun comes down steeply from the left and behind, so the cube's shadow falls in view.
    sun.dir = Vec(1.2f, -1, 0.6f);
    sun.dir.normalize();
    sun.color = Vec(0.5f, 0.5f, 0.5f);
    points[0].power = 0.08f;  // reaches 6.4 units
    points[0].pos = VecD(-3, 0.5, -1);
    points[0].color = Vec(0.9f, 0.7f, 0.5f);
    points[1].power = 0.03f;  // reaches 3.9 units
    points[1].pos = VecD(3, 0.4, 1.5);
    points[1].color = Vec(0.4f, 0.5f, 0.7f);
    camera.setFromAt(VecD(0, 4, -5.5), Vec(0, -3.5f, 5.5f));
    camera.set();
  }
  void TearDown() override {
    Renderer.setType(1);
    Renderer.groundHeight = -1.7976931348623157e308;
    Current = nullptr;
    D.setShadowMapSize(1024);
    D.highPrecisionLights = false;
    D.shadowSoft = 0;
    cube.del();
    plane.del();
    GlRenderer::TearDown();
  }

  // A mesh of one part from the box, written and read back as a stored mesh, moved into place.
  void make(Mesh &mesh, MeshBase &&base, const Matrix &place) {
    for (Int i = 0; i < base.vtx.num; ++i) base.vtx.pos[i] = base.vtx.pos[i] * place;
    Mesh made;
    made.lod0.setParts(1);
    made.lod0.parts[0].base = std::move(base);
    made.setRender(0);
    File f;
    f.writeMem();
    ASSERT_TRUE(made.saveData(f));
    f.pos(0);
    ASSERT_TRUE(mesh.loadData(f, u""));
    mesh.lod0.parts[0].defaultVariation.material.set(&white);
    mesh.setShader();
  }

  static void Draw() {
    GlScene &s = *Current;
    if (Renderer.stage == 14) {
      if (s.drawCube) s.cube.draw(Matrix(1.0f), s.cubeVel, Vec());
      s.plane.draw(Matrix(1.0f));
      if (s.sunOn) s.sun.add(s.sunShadow);
      for (Int i = 0; i < 2; ++i)
        if (s.pointOn[i]) s.points[i].add(s.pointShadow[i]);
    } else if (Renderer.stage == 8) {
      if (s.drawCube) s.cube.drawShadow(Matrix(1.0f));
      s.plane.drawShadow(Matrix(1.0f));
    }
    if (s.more) s.more();
  }

  // One frame in the path (0 deferred, 1 forward), saved as "<suite>.<test>.<name>.png" in the
  // output folder; no placeholder may draw in it.
  ScenePixels frame(Int type, const std::string &name) {
    Renderer.setType(type);
    EXPECT_EQ(Renderer.type, type);
    // Meshes outside the mesh cache choose their techniques for the path themselves.
    cube.setShader();
    plane.setShader();
    Renderer.clearColour = VecB(0, 0, 0);  // as the deferred colour starts
    camera.set();
    const Long placeholders = Display::device->stats().placeholderDraws;
    Renderer(Draw);
    EXPECT_EQ(Display::device->stats().placeholderDraws - placeholders, 0) << name;
    ScenePixels p;
    p.width = width;
    p.height = height;
    p.rgba = Read(*RendererBackBuffer(), 4);
    const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "ko_renderer_frames";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string leaf = std::string(t->test_suite_name()) + "." + t->name() + "." + name + ".png";
    std::replace(leaf.begin(), leaf.end(), '/', '_');  // parametrized tests' names have slashes
    std::string file = (folder / leaf).string();
    std::vector<Byte> opaque = p.rgba;  // the picture, whatever the frame left in alpha
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    EXPECT_TRUE(WritePng(file, opaque.data(), p.width, p.height)) << file;
    return p;
  }

  // The pixel a world point lands on.
  VecI2 pixelOf(const VecD &world) const {
    Vec d(world - camera.matrix.pos);
    Flt x = Dot(d, camera.matrix.x), y = Dot(d, camera.matrix.y), z = Dot(d, camera.matrix.z);
    const Vec2 &t = D.viewActive.fovTan;
    VecI2 p(Int(std::floor((1 + x / z / t.x) * 0.5f * width)), Int(std::floor((1 - y / z / t.y) * 0.5f * height)));
    // Probes stay inside the picture.
    EXPECT_TRUE(z > 0 && p.x >= 0 && p.y >= 0 && p.x < width && p.y < height) << world.x << "," << world.z;
    return VecI2(std::clamp(p.x, 0, Int(width) - 1), std::clamp(p.y, 0, Int(height) - 1));
  }
};
}  // namespace Ko::Test
