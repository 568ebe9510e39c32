// Water, decals, particles and fur in frames on the OpenGL device: a floor and a cube lit by the
// ambient light, drawn forward, with each effect added by the render callback in its stage.
// Every frame is written as a PNG into the working folder and draws no placeholder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/decals.h"
#include "engine/graphics/renderer/fur.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/particles.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/renderer/water.h"
#include "engine/graphics/shader.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "engine/platform/gpu/gpu.h"
#include "renderer_fixtures.h"
#include "support/png_file.h"

namespace Ko {
namespace {
Int Dist(Int a, Int b) { return a > b ? a - b : b - a; }

// A box of 24 vertices and 6 quads, each quad wound clockwise from outside.
MeshBase BoxBase(const Vec &half) {
  MeshBase m(24, 0, 0, 6, VTX_POS | VTX_NRM | VTX_TEX0 | QUAD_IND);
  const Vec axes[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  const Vec2 uv[4] = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
  for (Int f = 0; f < 6; ++f) {
    Vec n = axes[f], u = Abs(n.y) > 0.5f ? Vec(1, 0, 0) : Vec(0, 1, 0), v = Cross(n, u);
    Vec corner[4] = {n + u + v, n + u - v, n - u - v, n - u + v};
    for (Int k = 0; k < 4; ++k) {
      m.vtx.pos[f * 4 + k] = Vec(corner[k].x * half.x, corner[k].y * half.y, corner[k].z * half.z);
      m.vtx.nrm[f * 4 + k] = n;
      m.vtx.tex0[f * 4 + k] = uv[k];
    }
    Int a = f * 4;
    VecI4 q(a, a + 1, a + 2, a + 3);
    if (Dot(Cross(m.vtx.pos[a + 1] - m.vtx.pos[a], m.vtx.pos[a + 3] - m.vtx.pos[a]), n) < 0) q = VecI4(a, a + 3, a + 2, a + 1);
    m.quad.ind[f] = q;
  }
  return m;
}

// The scene's draws and the effects of a test, called by the render callback.
struct Scene {
  Mesh cube, floor;
  Matrix cubeAt = Matrix(1.0f), floorAt = Matrix(1.0f);
  std::vector<const Water *> waters;
  std::function<void()> overlay, blend;
};
Scene *Current = nullptr;

void Callback() {
  Scene &s = *Current;
  switch (Renderer.stage) {
    case 14: {
      LightDir sun;
      sun.dir = Vec(0.3f, -1, 0.5f);
      sun.dir.normalize();
      sun.color = Vec(0.45f, 0.45f, 0.45f);
      sun.add(false);
      s.cube.draw(s.cubeAt);
      s.floor.draw(s.floorAt);
    } break;
    case 11:
      for (const Water *w : s.waters) w->draw();
      break;
    case 3:
      if (s.overlay) s.overlay();
      break;
    case 7:
      if (s.blend) s.blend();
      break;
    default: break;
  }
}

// Each frame in the forward (1) and the deferred (0) path.
class EffectsGl : public Ko::Test::GlRenderer, public ::testing::WithParamInterface<Int> {
 protected:
  void SetUp() override {
    open(128, 96);
    if (HasFatalFailure()) return;
    Renderer.setType(GetParam());
    ASSERT_EQ(Renderer.type, GetParam());
    // Bloom and dithering would spread and speckle the pixels compared.
    D.bloomAllowed = false;
    D.dither = false;
    D.setAmbientColor(Vec(0.3f, 0.3f, 0.3f));
    white.params[0] = white.params[1] = white.params[2] = 1;
    scene = new Scene;
    build(scene->cube, BoxBase(Vec(0.3f, 0.3f, 0.3f)));
    build(scene->floor, BoxBase(Vec(4, 0.05f, 4)));
    scene->cubeAt.pos = Vec(1.5f, 0.45f, -1.0f);
    scene->floorAt.pos = Vec(0, -0.05f, 0);
    Current = scene;
    look(VecD(0, 2.5, -4.5), Vec(0, -0.45f, 1));
    Renderer.clearColour = VecB(0, 0, 0);
  }
  void TearDown() override {
    Current = nullptr;
    delete scene;
    TheWater.underMaterial = nullptr;
    TheWater.underMaterialRef.clear();
    TheWater.reflection = 1;
    TheWater.drawLate = 1;
    WaterMtrls.freeAll();
    D.setDensityByte(127);
    D.bloomAllowed = true;
    D.dither = true;
    Renderer.setType(1);
    Ko::Test::GlRenderer::TearDown();
  }
  void build(Mesh &m, MeshBase base) {
    m.lod0.setParts(1);
    m.lod0.parts[0].base = std::move(base);
    m.setRender(0);
    m.lod0.parts[0].defaultVariation.material.set(&white);
    m.setShader();
  }
  static void look(const VecD &from, Vec dir) {
    dir.normalize();
    Camera cam;
    cam.setFromAt(from, dir);
    cam.set();
  }
  // One frame into the back buffer, written as <suite>.<test><tag>.png; returns its pixels.
  std::vector<Byte> frame(const char *tag) {
    const Long placeholders = Display::device->stats().placeholderDraws;
    Renderer(Callback);
    EXPECT_EQ(Display::device->stats().placeholderDraws - placeholders, 0) << tag;
    std::vector<Byte> px = Read(*RendererBackBuffer(), 4);
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + tag + ".png";
    for (char &c : name)
      if (c == '/') c = '_';
    EXPECT_TRUE(Ko::Test::WritePng(name, px.data(), width, height));
    return px;
  }
  Color at(const std::vector<Byte> &px, Int x, Int y) const {
    const Byte *p = &px[size_t(y * width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]);
  }
  // Summed channels over a rectangle of pixels.
  Vec sum(const std::vector<Byte> &px, Int x0, Int y0, Int x1, Int y1) const {
    Vec s;
    for (Int y = y0; y < y1; ++y)
      for (Int x = x0; x < x1; ++x) {
        Color c = at(px, x, y);
        s += Vec(c.r, c.g, c.b);
      }
    return s;
  }
  static Int Differing(const std::vector<Byte> &a, const std::vector<Byte> &b) {
    Int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
      if (Dist(a[i], b[i]) + Dist(a[i + 1], b[i + 1]) + Dist(a[i + 2], b[i + 2]) > 6) ++n;
    return n;
  }
  static void SolidImage(Image &img, const Color &c, Int side = 2) {
    ASSERT_TRUE(img.create(side, side, 1, R8G8B8A8, IMAGE_2D, 1));
    std::vector<Byte> texels(size_t(side) * side * 4);
    for (size_t i = 0; i < texels.size(); i += 4) texels[i] = c.r, texels[i + 1] = c.g, texels[i + 2] = c.b, texels[i + 3] = c.a;
    ASSERT_TRUE(img.setMipData(texels.data(), side * 4, 0));
  }
  Material white;
  Scene *scene = nullptr;
};

// A flat water plane over the floor's half at x > 0.
void HalfPlane(Water &w) {
  w.base.create(4, 0, 0, 1, VTX_POS);
  const Vec c[4] = {Vec(0, 0.02f, -4), Vec(0, 0.02f, 4), Vec(4, 0.02f, 4), Vec(4, 0.02f, -4)};
  for (Int i = 0; i < 4; ++i) w.base.vtx.pos[i] = c[i];
  w.base.quad.ind[0] = VecI4(0, 1, 2, 3);
  w.box = Box(Vec(0, 0.02f, -4), Vec(4, 0.02f, 4));
  w.depth = 1;
  ASSERT_TRUE(w.render.create(w.base, ~0u, false, false));
}

TEST_P(EffectsGl, WaterTintsTheFloorItCoversAndReflectsTheCube) {
  TheWater.reflection = 0;
  std::vector<Byte> dry = frame("_dry");
  Water w;
  HalfPlane(w);
  scene->waters = {&w};
  // Drawn after the lights, and in the deferred path also early into the water's own buffers.
  struct Case {
    Byte drawLate;
    const char *tag;
  };
  std::vector<Case> cases = {{1, "_late"}};
  if (GetParam() == 0) cases.push_back({0, "_early"});
  std::vector<Byte> wet;
  for (const Case &c : cases) {
    TheWater.drawLate = c.drawLate;
    wet = frame(c.tag);
    EXPECT_EQ(TheWater.earlyDrawn, c.drawLate ? 0 : 1) << c.tag;
    // The water colour is bluer than the grey floor: the covered half turns bluer, the other
    // stays as it was.
    Vec dryRight = sum(dry, 96, 70, 124, 92), wetRight = sum(wet, 96, 70, 124, 92);
    EXPECT_GT(wetRight.z - wetRight.x, dryRight.z - dryRight.x + 28 * 22 * 8) << c.tag;
    Vec dryLeft = sum(dry, 4, 70, 32, 92), wetLeft = sum(wet, 4, 70, 32, 92);
    EXPECT_EQ(dryLeft.x, wetLeft.x) << c.tag;
    EXPECT_EQ(dryLeft.z, wetLeft.z) << c.tag;
  }

  TheWater.drawLate = 1;
  wet = frame("_late");
  TheWater.reflection = 1;
  std::vector<Byte> mirrored = frame("_reflected");
  EXPECT_FALSE(Renderer.reflection);  // released after the water
  // The cube's mirror image lies on the water below the cube: there the frames differ.
  Int changed = 0, changedLeft = 0;
  for (Int y = height / 2; y < height; ++y)
    for (Int x = 0; x < width; ++x) {
      Color a = at(wet, x, y), b = at(mirrored, x, y);
      if (Dist(a.r, b.r) + Dist(a.g, b.g) + Dist(a.b, b.b) > 6) (x < width / 2 ? changedLeft : changed)++;
    }
  EXPECT_GT(changed, 20);
  EXPECT_EQ(changedLeft, 0);
}

TEST_P(EffectsGl, UnderWaterTheFrameTakesTheMaterialsUnderWaterColour) {
  // Its own material file, red below the surface.
  std::filesystem::create_directories("Water");
  {
    WaterMtrl m;
    m.underColor0 = m.underColor1 = Vec(1, 0, 0);
    m.underDensityAdd = 0.8f;
    File f;
    ASSERT_TRUE(f.write(String(u"Water/red under ") + GetParam() + u".wmtl"));
    ASSERT_TRUE(m.save(f, nullptr));
    ASSERT_TRUE(f.flush());
  }
  Water w;
  HalfPlane(w);
  w.material.set(String(u"Water/red under ") + GetParam() + u".wmtl");
  ASSERT_EQ(w.material->underColor0.x, 1);
  scene->waters = {&w};
  D.setDensityByte(126);  // the frame is drawn apart from the output
  look(VecD(2, 0.02 - 0.05, -2), Vec(0, 0.1f, 1));
  TheWater.reflection = 0;
  std::vector<Byte> under = frame("_under");
  EXPECT_EQ(TheWater.underMaterial, w.material.get());
  scene->waters = {};
  std::vector<Byte> dry = frame("_dry");
  Vec a = sum(under, 0, 0, width, height), b = sum(dry, 0, 0, width, height);
  EXPECT_GT(a.x - a.z, b.x - b.z + width * height * 60);
}

TEST_P(EffectsGl, ARedDecalColoursTheFloorInsideItsBoxAndATattooOverlaysIt) {
  Image red, blue;
  SolidImage(red, Color(255, 0, 0, 255));
  SolidImage(blue, Color(0, 0, 255, 255));
  Material decalMaterial, tattooMaterial;
  decalMaterial.images[MATERIAL_COL] = &red;
  tattooMaterial.images[MATERIAL_COL] = &blue;
  Decal d;
  d.material(&decalMaterial);
  // Over the floor left of the middle: x and y across, z through the floor.
  d.matrix.x = Vec(0.8f, 0, 0);
  d.matrix.y = Vec(0, 0, 0.8f);
  d.matrix.z = Vec(0, 0.5f, 0);
  d.matrix.pos = Vec(-1, 0, 0);
  std::vector<Byte> plain = frame("_plain");
  scene->overlay = [&] { d.drawStatic(1); };
  std::vector<Byte> decal = frame("_decal");
  Int redder = 0, redderRight = 0;
  for (Int y = 0; y < height; ++y)
    for (Int x = 0; x < width; ++x) {
      Color a = at(plain, x, y), b = at(decal, x, y);
      if (Int(b.r) - Int(b.g) > Int(a.r) - Int(a.g) + 30) (x < width / 2 ? redder : redderRight)++;
    }
  EXPECT_GT(redder, 30);
  EXPECT_EQ(redderRight, 0);

  // A small quad just over the decal's middle, drawn with the tattoo technique.
  MeshBase quad(4, 0, 0, 1, VTX_POS | VTX_NRM | VTX_TEX0 | QUAD_IND);
  const Vec c[4] = {Vec(-1.2f, 0.002f, -0.2f), Vec(-1.2f, 0.002f, 0.2f), Vec(-0.8f, 0.002f, 0.2f), Vec(-0.8f, 0.002f, -0.2f)};
  for (Int i = 0; i < 4; ++i) {
    quad.vtx.pos[i] = c[i];
    quad.vtx.nrm[i] = Vec(0, 1, 0);
    quad.vtx.tex0[i] = Vec2(0.5f, 0.5f);
  }
  quad.quad.ind[0] = VecI4(0, 1, 2, 3);
  MeshRender render;
  ASSERT_TRUE(render.create(quad, ~0u, false, false));
  ShaderFile *tattoos = ShaderFiles.acquire(u"Tattoo");
  ASSERT_NE(tattoos, nullptr);
  Shader *tattoo = tattoos->get("00");
  scene->overlay = [&] {
    d.drawStatic(1);
    SetMatrix(Matrix(1.0f));
    tattooMaterial.set();
    D.cull(false);
    tattoo->begin();
    render.set();
    Display::device->drawIndexed(render.ib.indNum, 0, 0);
  };
  std::vector<Byte> tattooed = frame("_tattoo");
  Int bluer = 0;
  for (Int y = 0; y < height; ++y)
    for (Int x = 0; x < width; ++x) {
      Color a = at(decal, x, y), b = at(tattooed, x, y);
      if (Int(b.b) > Int(a.b) + 60 && b.r < a.r) ++bluer;
    }
  EXPECT_GT(bluer, 4);
  decalMaterial.images[MATERIAL_COL] = tattooMaterial.images[MATERIAL_COL] = nullptr;
  d.materialRef.clear();
}

TEST_P(EffectsGl, WhiteParticlesBrightenThePixelsAtTheirCentres) {
  Image white;
  SolidImage(white, Color(255, 255, 255, 255));
  Particles p;
  p.setSourceShape(Shape(Ball(0.1f, Vec())));
  p.elements(1);
  p.image.set(&white);
  p.particles[0] = Particle();
  p.particles[0].life = 1;
  p.particles[0].age = 0.1f;  // the fade's peak
  p.particles[0].size = 0.35f;
  p.particles[0].pos = Vec(-2, 1.6f, 1);  // over the black beyond the floor, on the left
  std::vector<Byte> plain = frame("_plain");
  scene->blend = [&] { p.draw(); };
  std::vector<Byte> lit = frame("_particle");
  Int brighter = 0, elsewhere = 0;
  for (Int y = 0; y < height; ++y)
    for (Int x = 0; x < width; ++x) {
      Color a = at(plain, x, y), b = at(lit, x, y);
      if (Int(b.r) + b.g + b.b > Int(a.r) + a.g + a.b + 60) (x < width / 2 ? brighter : elsewhere)++;
    }
  EXPECT_GT(brighter, 20);
  EXPECT_EQ(elsewhere, 0);
  p.image.clear();
}

TEST_P(EffectsGl, FurShellsChangeTheCubesPixels) {
  // The tests' own fur image: strands of noise.
  std::filesystem::create_directories("Img");
  {
    Image strands;
    ASSERT_TRUE(strands.create(16, 16, 1, R8G8B8A8, IMAGE_2D, 1));
    RandomGenerator r;
    std::vector<Byte> texels(16 * 16 * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
      Byte v = Byte(r(256u));
      texels[i] = texels[i + 1] = texels[i + 2] = v;
      texels[i + 3] = 255;
    }
    ASSERT_TRUE(strands.setMipData(texels.data(), 16 * 4, 0));
    // Written aside and renamed: the other path's test may read it meanwhile.
    File f;
    ASSERT_TRUE(f.write(String(u"Img/fur.img.") + GetParam()));
    ASSERT_TRUE(strands.save(f));
    ASSERT_TRUE(f.flush());
    f.del();
    std::filesystem::rename("Img/fur.img." + std::to_string(GetParam()), "Img/fur.img");
  }
  ImageFilesInstall();
  Fur.create();
  ASSERT_NE(Fur.image, nullptr);
  ShaderFile *furs = ShaderFiles.acquire(u"Fur");
  ASSERT_NE(furs, nullptr);
  Shader *shells = furs->get("Base000");
  std::vector<Byte> bare = frame("_bare");
  const MeshRender &render = scene->cube.lod0.parts[0].render;
  scene->blend = [&] {
    SetMatrix(scene->cubeAt);
    white.set();
    D.alpha(8);
    shells->begin();
    render.set();
    Fur.draw(*shells, 1, render.ib.indNum);
  };
  std::vector<Byte> furry = frame("_fur");
  EXPECT_GT(Differing(bare, furry), 30);
}
INSTANTIATE_TEST_SUITE_P(Paths, EffectsGl, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<Int> &i) { return i.param ? "Forward" : "Deferred"; });
}  // namespace
}  // namespace Ko
