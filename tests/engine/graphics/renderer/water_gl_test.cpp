// Water, decals, particles and fur in frames of the lit scene on the OpenGL device, in the
// forward and the deferred path: each effect is drawn by the scene's callback in its stage, and
// the pixels where it lies are compared with a frame without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer/decals.h"
#include "engine/graphics/renderer/fur.h"
#include "engine/graphics/renderer/particles.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/renderer/water.h"
#include "engine/graphics/shader.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "gl_scene.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
using Ko::Test::ScenePixels;
Int Dist(Int a, Int b) { return a > b ? a - b : b - a; }

// What a test adds to the scene: water planes for stage 11, and drawing of the overlay and the
// blend stage.
struct Effects {
  std::vector<const Water *> waters;
  std::function<void()> overlay, blend;
};
Effects *Added = nullptr;

void DrawAdded() {
  Effects &e = *Added;
  if (Renderer.stage == 11)
    for (const Water *w : e.waters) w->draw();
  if (Renderer.stage == 3 && e.overlay) e.overlay();
  if (Renderer.stage == 7 && e.blend) e.blend();
}

// A flat water plane 0.02 over the scene's plane on its half at x > 0, reaching 1 below it.
void HalfPlane(Water &w) {
  w.base.create(4, 0, 0, 1, VTX_POS);
  const Vec c[4] = {Vec(0, 0.02f, -12), Vec(0, 0.02f, 12), Vec(12, 0.02f, 12), Vec(12, 0.02f, -12)};
  for (Int i = 0; i < 4; ++i) w.base.vtx.pos[i] = c[i];
  w.base.quad.ind[0] = VecI4(0, 1, 2, 3);
  w.box = Box(Vec(0, 0.02f, -12), Vec(12, 0.02f, 12));
  w.depth = 1;
  ASSERT_TRUE(w.render.create(w.base, ~0u, false, false));
}

void SolidImage(Image &img, const Color &c) {
  ASSERT_TRUE(img.create(2, 2, 1, R8G8B8A8, IMAGE_2D, 1));
  std::vector<Byte> texels(16);
  for (size_t i = 0; i < texels.size(); i += 4) texels[i] = c.r, texels[i + 1] = c.g, texels[i + 2] = c.b, texels[i + 3] = c.a;
  ASSERT_TRUE(img.setMipData(texels.data(), 8, 0));
}

// Pixels of a square of half size r about p that differ by more than `by` in some channel.
Int Changed(const ScenePixels &a, const ScenePixels &b, VecI2 p, Int r, Int by) {
  Int n = 0;
  for (Int y = Max(p.y - r, 0); y <= Min(p.y + r, a.height - 1); ++y)
    for (Int x = Max(p.x - r, 0); x <= Min(p.x + r, a.width - 1); ++x)
      if (ScenePixels::Diff(a.at(x, y), b.at(x, y)) > by) ++n;
  return n;
}

// Each frame in the forward (1) and the deferred (0) path.
class EffectsGl : public Ko::Test::GlScene, public ::testing::WithParamInterface<Int> {
 protected:
  void SetUp() override {
    Ko::Test::GlScene::SetUp();
    if (HasFatalFailure()) return;
    Added = &effects;
    more = DrawAdded;
    // Bloom and dithering would spread and speckle the pixels compared.
    D.bloomAllowed = false;
    D.dither = false;
    TheWater.reflection = 0;
  }
  void TearDown() override {
    more = nullptr;
    Added = nullptr;
    TheWater.underMaterial = nullptr;
    TheWater.underMaterialRef.clear();
    TheWater.reflection = 1;
    TheWater.drawLate = 1;
    Renderer.debugShow = 0;
    WaterMtrls.freeAll();
    D.setDensityByte(127);
    D.bloomAllowed = true;
    D.dither = true;
    Ko::Test::GlScene::TearDown();
  }
  ScenePixels shot(const std::string &name) { return frame(GetParam(), name); }
  Effects effects;
};

TEST_P(EffectsGl, WaterTintsThePlaneItCoversAndReflectsTheCube) {
  ScenePixels dry = shot("dry");
  Water w;
  HalfPlane(w);
  effects.waters = {&w};
  const VecI2 wet = pixelOf(VecD(3, 0, -2)), bare = pixelOf(VecD(-3, 0, -2));
  // Drawn after the lights, and in the deferred path also early into the water's own buffers.
  struct Case {
    Byte drawLate;
    const char *name;
  };
  std::vector<Case> cases = {{1, "late"}};
  if (GetParam() == 0) cases.push_back({0, "early"});
  for (const Case &c : cases) {
    TheWater.drawLate = c.drawLate;
    ScenePixels p = shot(c.name);
    EXPECT_EQ(TheWater.earlyDrawn, c.drawLate ? 0 : 1) << c.name;
    // The covered half moves towards the water's colour (stored as given, gamma-encoded).
    const Color water(107, 128, 148, 255);
    auto away = [&](const Color &x) { return Dist(x.r, water.r) + Dist(x.g, water.g) + Dist(x.b, water.b); };
    EXPECT_LT(away(p.at(wet)) + 40, away(dry.at(wet))) << c.name;
    EXPECT_EQ(ScenePixels::Diff(dry.at(bare), p.at(bare)), 0) << c.name;
  }

  // With reflections the bare half stays as it was.
  TheWater.drawLate = 1;
  ScenePixels plain = shot("late");
  TheWater.reflection = 1;
  ScenePixels mirrored = shot("reflected");
  EXPECT_FALSE(Renderer.reflection);  // released after the water
  EXPECT_EQ(Changed(plain, mirrored, bare, 4, 2), 0);

  // The reflection itself, shown over the frame: seen from below the water, the floor under it
  // is clipped away, so the cube's mirror image shows where the cube's front face mirrored in
  // the water plane lies, against the same place with the cube removed.
  Renderer.debugShow = 9;
  ScenePixels reflection = shot("reflection");
  // The reflection takes the water's own path, whichever path the frame takes.
  ScenePixels otherPath = frame(1 - GetParam(), "reflection in the other path");
  const VecI2 image = pixelOf(VecD(0, 2 * 0.02 - 0.5, -0.5));
  EXPECT_LE(ScenePixels::Diff(reflection.at(image), otherPath.at(image)), 2);
  drawCube = false;
  ScenePixels empty = shot("reflection without the cube");
  EXPECT_GT(ScenePixels::Diff(reflection.at(image), empty.at(image)), 20);
}

TEST_P(EffectsGl, TessellatedWaterDrawsMoreTrianglesAndLooksTheSame) {
  Water w;
  HalfPlane(w);
  effects.waters = {&w};
  ScenePixels plain = shot("plain");
  D.tessellationOn = true;
  ScenePixels fine = shot("tessellated");
  D.tessellationOn = false;
  ASSERT_GT(w.tessellated.ib.indNum, w.render.ib.indNum * 8);
  // Flat water split finer covers the same pixels with the same colour: no gaps at the splits.
  Int apart = 0;
  for (Int y = 0; y < Height; ++y)
    for (Int x = 0; x < Width; ++x) apart += ScenePixels::Diff(plain.at(x, y), fine.at(x, y)) > 2;
  EXPECT_LE(apart, 3);
  // Off again, the plane's own mesh draws.
  ScenePixels again = shot("again");
  EXPECT_EQ(Changed(plain, again, pixelOf(VecD(3, 0, -2)), 8, 0), 0);
}

TEST_P(EffectsGl, UnderWaterTheFrameTakesTheMaterialsUnderWaterColour) {
  // Its own material file, red below the surface, apart from the other path's.
  std::filesystem::create_directories("Water");
  const String name = String(u"Water/red under ") + GetParam() + u".wmtl";
  {
    WaterMtrl m;
    m.underColor0 = m.underColor1 = Vec(1, 0, 0);
    m.underDensityAdd = 0.8f;
    File f;
    ASSERT_TRUE(f.write(name));
    ASSERT_TRUE(m.save(f, nullptr));
    ASSERT_TRUE(f.flush());
  }
  Water w;
  HalfPlane(w);
  w.material.set(name);
  ASSERT_EQ(w.material->underColor0.x, 1);
  D.setDensityByte(126);  // the frame has a colour of its own, apart from the output
  camera.setFromAt(VecD(3, 0.02 - 0.05, -4), Vec(0, 0.1f, 1));
  ScenePixels dry = shot("dry");
  effects.waters = {&w};
  ScenePixels under = shot("under");
  EXPECT_EQ(TheWater.underMaterial, w.material.get());
  EXPECT_GT(TheWater.underAmount, 1);  // wholly under: the planes are not drawn
  Long redder = 0;
  for (Int y = 0; y < height; y += 4)
    for (Int x = 0; x < width; x += 4) {
      Color a = dry.at(x, y), b = under.at(x, y);
      redder += (Int(b.r) - Int(b.b)) - (Int(a.r) - Int(a.b)) > 60;
    }
  EXPECT_GT(redder, (width / 4) * (height / 4) * 9 / 10);
}

TEST_P(EffectsGl, ARedDecalColoursThePlaneInsideItsBoxAndATattooOverlaysIt) {
  Image red, blue;
  SolidImage(red, Color(255, 0, 0, 255));
  SolidImage(blue, Color(0, 0, 255, 255));
  Material decalMaterial, tattooMaterial;
  decalMaterial.images[MATERIAL_COL] = &red;
  tattooMaterial.images[MATERIAL_COL] = &blue;
  Decal d;
  d.material(&decalMaterial);
  // Over the plane left of the cube: x and y across, z through the plane.
  d.matrix.x = Vec(0.8f, 0, 0);
  d.matrix.y = Vec(0, 0, 0.8f);
  d.matrix.z = Vec(0, 0.5f, 0);
  d.matrix.pos = Vec(-2.5f, 0, -1);
  ScenePixels plain = shot("plain");
  effects.overlay = [&] { d.drawStatic(1); };
  ScenePixels decal = shot("decal");
  const VecI2 inside = pixelOf(VecD(-2.5, 0, -1)), edge = pixelOf(VecD(-2.5, 0, -1.6)),
              outside = pixelOf(VecD(-2.5, 0, -2.2)), far = pixelOf(VecD(2.5, 0, -1));
  for (VecI2 p : {inside, edge}) {
    Color c = decal.at(p);
    EXPECT_GT(Int(c.r), Int(c.g) + 80) << p.x << "," << p.y;
  }
  for (VecI2 p : {outside, far}) EXPECT_EQ(ScenePixels::Diff(plain.at(p), decal.at(p)), 0) << p.x << "," << p.y;
  // The decal takes the light of the surface beneath it in either path: the deferred lights
  // light it with the plane, the forward path by the plane's light.
  ScenePixels otherPath = frame(1 - GetParam(), "decal in the other path");
  for (VecI2 p : {inside, edge}) {
    EXPECT_LE(ScenePixels::Diff(decal.at(p), otherPath.at(p)), 3) << p.x << "," << p.y;
    EXPECT_LT(Int(decal.at(p).r), 250) << p.x << "," << p.y;  // lit, not the image's full red
  }

  // A small quad just over the decal's middle, drawn with the tattoo technique in stage 3.
  MeshBase quad(4, 0, 0, 1, VTX_POS | VTX_NRM | VTX_TEX0 | QUAD_IND);
  const Vec c[4] = {Vec(-2.7f, 0.002f, -1.2f), Vec(-2.7f, 0.002f, -0.8f), Vec(-2.3f, 0.002f, -0.8f),
                    Vec(-2.3f, 0.002f, -1.2f)};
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
  effects.overlay = [&] {
    d.drawStatic(1);
    SetMatrix(Matrix(1.0f));
    tattooMaterial.set();
    D.cull(false);
    tattoo->begin();
    render.set();
    Display::device->drawIndexed(render.ib.indNum, 0, 0);
  };
  ScenePixels tattooed = shot("tattoo");
  Color t = tattooed.at(inside);
  EXPECT_GT(Int(t.b), Int(t.r) + 80);
  EXPECT_LE(ScenePixels::Diff(t, frame(1 - GetParam(), "tattoo in the other path").at(inside)), 3);
  EXPECT_EQ(ScenePixels::Diff(decal.at(edge), tattooed.at(edge)), 0);
  decalMaterial.images[MATERIAL_COL] = tattooMaterial.images[MATERIAL_COL] = nullptr;
  d.materialRef.clear();
}

TEST_P(EffectsGl, WhiteParticlesBrightenThePixelsAtTheirCentres) {
  Image white;
  SolidImage(white, Color(255, 255, 255, 255));
  Particles p;
  p.setSourceShape(Shape(Ball(0.1f, Vec())));
  p.elements(2);
  p.image.set(&white);
  const Vec at[2] = {Vec(-2, 1.2f, 0), Vec(2.5f, 0.6f, -2)};
  for (Int i = 0; i < 2; ++i) {
    Particle &q = p.particles[i];
    q = Particle();
    q.life = 1;
    q.age = 0.1f;  // the fade's peak
    q.size = 0.2f;
    q.pos = at[i];
  }
  ScenePixels plain = shot("plain");
  effects.blend = [&] { p.draw(); };
  ScenePixels lit = shot("particles");
  for (const Vec &v : at) {
    VecI2 c = pixelOf(VecD(v));
    EXPECT_GT(ScenePixels::Sum(lit.at(c)), ScenePixels::Sum(plain.at(c)) + 60) << v.x;
    EXPECT_GE(ScenePixels::Sum(lit.at(c)), 3 * 250) << v.x;
  }
  EXPECT_EQ(ScenePixels::Diff(plain.at(pixelOf(VecD(0, 0, -3))), lit.at(pixelOf(VecD(0, 0, -3)))), 0);
  p.image.clear();
}

TEST_P(EffectsGl, FurShellsChangeTheCubesPixels) {
  // The tests' own fur image: strands of noise, in a folder of the test's own, which is the
  // current folder meanwhile (a fur image left in the tests' folder would be every later
  // display's).
  struct InOwnFolder {
    std::filesystem::path before = std::filesystem::current_path();
    Ko::Test::TempFolder folder{"ko_fur_"};
    InOwnFolder() { std::filesystem::current_path(folder.str()); }
    ~InOwnFolder() { std::filesystem::current_path(before); }
  } inOwnFolder;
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
  ScenePixels bare = shot("bare");
  const MeshRender &render = cube.lod0.parts[0].render;
  effects.blend = [&] {
    SetMatrix(Matrix(1.0f));
    white.set();
    D.alpha(8);
    shells->begin();
    render.set();
    Fur.draw(*shells, 1, render.ib.indNum);
  };
  ScenePixels furry = shot("fur");
  EXPECT_GT(Changed(bare, furry, pixelOf(VecD(0, 0.5, -0.5)), 6, 6), 30);
  EXPECT_EQ(Changed(bare, furry, pixelOf(VecD(-4, 0, -2)), 4, 0), 0);
  // Strands, not a tint: over the cube's front face the shells cover some places and leave
  // others, so the furry face's pixels spread far apart where the bare face is even.
  Int bareLo = 3 * 255, bareHi = 0, furLo = 3 * 255, furHi = 0;
  for (Int i = 0; i <= 12; ++i)
    for (Int j = 0; j <= 12; ++j) {
      VecI2 p = pixelOf(VecD(-0.3 + 0.05 * i, 0.2 + 0.05 * j, -0.5));
      Int b = ScenePixels::Sum(bare.at(p)), f = ScenePixels::Sum(furry.at(p));
      bareLo = Min(bareLo, b), bareHi = Max(bareHi, b);
      furLo = Min(furLo, f), furHi = Max(furHi, f);
    }
  EXPECT_LE(bareHi - bareLo, 6);
  EXPECT_GE(furHi - furLo, 24);
}

INSTANTIATE_TEST_SUITE_P(Paths, EffectsGl, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<Int> &i) { return i.param ? "Forward" : "Deferred"; });
}  // namespace
}  // namespace Ko
