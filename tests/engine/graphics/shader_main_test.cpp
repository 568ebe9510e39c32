/*
 * Loads the main shader set and the effect sets on the null device and checks which techniques are
 * found, how tables and buffer variants are chosen, and which bytes reach the parameters. A test
 * first calls the fixture's create(), which brings up the display and with it the main set in the
 * global MainShaders. Tests that need a different main set drop the display's own with
 * DropTheDisplaysSet, change the feature class or the cached file, and call MainShaders.create()
 * again. D, MainShaders and the shader registries are shared between tests, so the fixture's
 * TearDown empties the registries.
 */
#include "engine/graphics/shader_main.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/graphics/color.h"
#include "engine/graphics/renderer/renderer.h"
#include "shader_fixtures.h"
#include "tools/lib/shader_defs.h"
#include "tools/lib/shader_set.h"

namespace Ko {
namespace {
using Platform::GPU_STAGE_PIXEL;

// Copies the bytes out instead of casting the pointer, so parameter data needs no particular
// alignment. At least sizeof(Vec4) bytes must follow p.
Vec4 Vec4At(const Byte *p) {
  Vec4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The generated shader files, on the null device.
class MainShaderSet : public Ko::Test::NullDisplay {};

TEST_F(MainShaderSet, MainAndEveryEffectSetLoad) {
  create();
  MainShaderClass &m = MainShaders;
  ASSERT_NE(m.main, nullptr);
  EXPECT_EQ(m.path, String(u"Shader\\4\\"));
  for (Shader *s : {m.Draw2DFlat, m.Simple, m.DrawTexPoint, m.DrawTexCubicFRGB[1], m.DrawMsM, m.Fog[2],
                    m.ApplyLight[2][1][1][1][1], m.ShdDir[1][5][1], m.DrawLightCone[1][0][1][1], m.Particle00000,
                    m.getSky(2, 0, 1, 0, 1, 1, 1, 1), m.getSky(0, 1, 0, 2, 0, 1, 0, 1)})
    ASSERT_NE(s, nullptr);
  EXPECT_EQ(m.DrawLightCone[1][1][1][0], nullptr);  // t is 1 only for o = 0
  ASSERT_NE(m.main->find("ShdCone0"), nullptr);
  EXPECT_TRUE(m.main->find("ShdCone0")->placeholder());  // cone lights
  EXPECT_FALSE(m.main->find("Combine2")->placeholder());
  EXPECT_FALSE(m.Draw->placeholder());
  EXPECT_FALSE(m.DrawA->placeholder());
  // The names the display options ask for exist too.
  for (const char *name : {"MaxX", "MaxY", "EdgeDetect", "EdgeDetectApply", "SMAAEdge0", "SMAAEdge1", "SMAABlend", "SMAA"})
    EXPECT_NE(m.main->find(name), nullptr) << name;
  ShaderFile *fxaa = ShaderFiles.acquire(u"FXAA");
  ASSERT_NE(fxaa, nullptr);
  EXPECT_NE(fxaa->find("FXAA1"), nullptr);

  DofShaders dof;
  HdrShaders hdr;
  MotionBlurShaders motion;
  VolCloudShaders clouds;
  VolLightShaders lights;
  WaterShaders water;
  dof.load();
  hdr.load();
  motion.load();
  clouds.load();
  lights.load();
  water.load();
  for (ShaderFile *f : {dof.file, hdr.file, motion.file, clouds.file, lights.file, water.file}) EXPECT_NE(f, nullptr);
  for (Shader *s : {dof.DofDS[1][1][1], hdr.Hdr[1], motion.Blur[1], clouds.CloudsDraw[1], lights.VolDir[5][1],
                    water.Ocean.lit[6][1][1], water.Lake.plain[1], water.Under[1]})
    EXPECT_NE(s, nullptr);
  EXPECT_NE(motion.MotionPixelSize, nullptr);
  ShaderFile *before = dof.file;
  dof.load();
  EXPECT_EQ(dof.file, before);
}

// The tables of the effect sets.
TEST_F(MainShaderSet, BlurAndDilateTables) {
  create();
  DofShaders dof;
  MotionBlurShaders motion;
  dof.load();
  motion.load();
  // Ranges above 12 are held to 12; 5 lies below that and gets a technique with its own number in
  // the name.
  EXPECT_EQ(dof.getBlur(20)->range, 12);
  DofShaders::Blur *five = dof.getBlur(5);
  EXPECT_EQ(five->range, 5);
  EXPECT_EQ(five->x, dof.file->find("DofBlurX5"));
  Long shaders = null->stats().calls;
  EXPECT_EQ(dof.getBlur(5), five);
  EXPECT_EQ(null->stats().calls, shaders);  // nothing made the second time
  EXPECT_EQ(motion.getDilate(0, false), nullptr);
  // The range asked for goes up to a size that exists: 3 gives 4, and 100 is held to 32. The flag
  // picks the index of x that is filled, so the other one stays null.
  MotionBlurShaders::DilateEntry *four = motion.getDilate(3, true);
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(four->range, 4);
  EXPECT_NE(four->x[1], nullptr);
  EXPECT_EQ(four->x[0], nullptr);
  EXPECT_EQ(motion.getDilate(100, false)->range, 32);
}

// What the device's feature class leaves out.
// The display's own set goes first, in the display's order: the renderer holds slots of it.
void DropTheDisplaysSet() {
  RendererDel();
  MainShaders.del();
}

TEST_F(MainShaderSet, FeatureClassFiveAsksForLess) {
  create();
  DropTheDisplaysSet();
  // Set before create(), which goes by the feature class when it decides which techniques to ask
  // for; the slots left out stay null.
  D.featureClass = 5;
  MainShaders.create();
  MainShaderClass &m = MainShaders;
  EXPECT_EQ(m.DrawMsM, nullptr);
  EXPECT_EQ(m.Fog[2], nullptr);
  EXPECT_NE(m.Fog[1], nullptr);
  EXPECT_NE(m.LinearizeDepth[1][1], nullptr);
  EXPECT_EQ(m.LinearizeDepth[2][0], nullptr);
  EXPECT_EQ(m.ShdDir[1][0][0], nullptr);
  EXPECT_EQ(m.ApplyLight[1][0][0][0][0], nullptr);
  EXPECT_EQ(m.DrawLightDir[0][1][0], nullptr);
  DofShaders dof;
  dof.load();
  EXPECT_EQ(dof.DofDS[0][0][0], dof.file->find("DofDS0000"));
  MainShaders.del();
  D.featureClass = 6;
  MainShaders.create();
  EXPECT_NE(m.DrawMsM, nullptr);
  EXPECT_NE(m.LinearizeDepth[2][0], nullptr);
  MainShaders.del();
}

// A main file that lacks an optional technique still loads.
TEST_F(MainShaderSet, AnOptionalTechniqueMayBeMissing) {
  create();
  DropTheDisplaysSet();
  namespace fs = std::filesystem;
  auto read = [](const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  fs::path src = fs::path(KO_SOURCE_DIR) / "shaders";
  std::vector<Tool::ShaderBufferDef> buffers = Tool::ParseShaderBuffers(read(src / "buffers.def"), "buffers.def");
  std::map<std::string, Tool::ShaderTemplate> templates;
  for (const auto &e : fs::directory_iterator(src / "glsl"))
    if (e.path().stem() != "ko") templates[e.path().stem().string()] = Tool::ParseShaderTemplate(e.path().stem().string(), read(e.path()));
  std::string list = read(src / "files" / "main.tech");
  // The trailing " =" keeps the search from stopping at a longer name such as DrawTexPointC, which
  // has to stay in the list.
  size_t at = list.find("DrawTexPoint =");
  ASSERT_NE(at, std::string::npos);
  list.erase(at, list.find('\n', at) - at);
  Tool::ShaderSet main = Tool::BuildShaderSet(list, "main.tech", templates, buffers);
  {
    // The display is still up, so leaving this scope restores only the path and keeps the
    // registries.
    Ko::Test::ShaderFolder folder;
    folder.write("Main", main.file);
    // Acquired before create(), which points the folder back at the program's shaders; create()
    // then finds this file in the cache by its name.
    ASSERT_NE(ShaderFiles.acquire(u"Main"), nullptr);  // now the cache's "Main"
    MainShaders.create();
    EXPECT_EQ(MainShaders.DrawTexPoint, nullptr);
    EXPECT_NE(MainShaders.DrawTexPointC, nullptr);
    MainShaders.del();
  }
}

TEST_F(MainShaderSet, ObjectMatrixVariantsFollowTheCount) {
  create();
  ShaderBuffer *matrices = GetShaderBuffer("ObjMatrix"), *vels = GetShaderBuffer("ObjVel"), *fur = GetShaderBuffer("FurVel");
  ASSERT_EQ(matrices->variants.count(), 13);
  EXPECT_EQ(matrices->size, 12288);  // the selection starts at full size
  null->resetCalls();
  SetMatrixCount(40);
  // 40 matrices need the 48-entry variant, at index 8. A matrix takes 48 bytes and a velocity 32,
  // so the sizes become 2304 and 1536; the full 256 matrices make the 12288 above.
  EXPECT_EQ(matrices->buffer, matrices->variants[8].buffer);
  EXPECT_EQ(matrices->size, 48 * 48);
  EXPECT_EQ(vels->size, 48 * 32);
  EXPECT_EQ(null->calls("setConstantBuffers"), 4);
  Platform::GpuNullDevice::Range r = null->lastRange("setConstantBuffers");
  EXPECT_EQ(r.slot, 1);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(null->boundConstantBuffer(GPU_STAGE_PIXEL, 2), vels->buffer);
  null->resetCalls();
  SetMatrixCount(48);
  // Both counts still pick 48 entries, so nothing is bound again.
  SetMatrixCount(41);
  EXPECT_EQ(null->calls(), 0);
  SetMatrixCount(1000);  // held to 256
  EXPECT_EQ(matrices->size, 12288);
  null->resetCalls();
  SetMatrixCount(256);
  EXPECT_EQ(null->calls(), 0);
  SetMatrixCount(-3);  // held to 0: one matrix
  EXPECT_EQ(matrices->size, 48);
  SetFurVelCount(9);
  EXPECT_EQ(fur->size, 16 * 16);
  // Counts on both sides of the steps between sizes: the chosen variant must hold n, and the next
  // smaller one must not. For 49 that is 56 entries, as 48 is too few.
  for (Int n : {0, 1, 2, 8, 9, 16, 17, 33, 48, 49, 56, 57, 64, 65, 80, 81, 96, 97, 128, 129, 160, 161, 192, 193, 256}) {
    Byte k = MatrixVariant(n);
    static const Int entries[13] = {256, 192, 160, 128, 96, 80, 64, 56, 48, 32, 16, 8, 1};
    EXPECT_GE(entries[k], n < 1 ? 1 : n) << n;
    // Variant 12 is the smallest and has no neighbour to compare with.
    if (k < 12) {
      EXPECT_LT(entries[k + 1], n) << n;
    }
  }
}

TEST_F(MainShaderSet, DisplayValuesAndColoursReachTheParameters) {
  create();
  MainShaderClass &m = MainShaders;
  Flt inv_sqr;
  std::memcpy(&inv_sqr, m.AmbientRangeInvSqr->data, 4);
  EXPECT_FLOAT_EQ(inv_sqr, 1 / (0.4f * 0.4f));
  EXPECT_NEAR(Vec4At(m.AmbColor->data).x, 0.1329f, 1e-4);
  EXPECT_FLOAT_EQ(Vec4At(m.HdrWeight->data).y, D.hdrWeight.y * 0.25f);
  D.linearColors(true);
  // With linear colours on, 128 / 255 goes through the sRGB curve to about 0.2158, while alpha
  // stays a plain 51 / 255 = 0.2.
  m.Color[0]->set(Ko::Color(128, 0, 255, 51));
  EXPECT_NEAR(Vec4At(m.Color[0]->data).x, 0.2158f, 1e-4);
  EXPECT_FLOAT_EQ(Vec4At(m.Color[0]->data).w, 0.2f);
  D.linearColors(false);
  m.Color[1]->set(Ko::Color(128, 0, 255, 51));
  EXPECT_FLOAT_EQ(Vec4At(m.Color[1]->data).x, 128 / 255.0f);
  // D outlives the test, so the setting goes back for those that follow.
  D.linearColors(true);
}

// Once the display is gone nothing points into the emptied registries.
TEST_F(MainShaderSet, ShutDownLeavesNoPointerIntoTheRegistries) {
  create();
  EXPECT_NE(MainShaders.ClipPlane, nullptr);
  D.del();
  EXPECT_EQ(MainShaders.ClipPlane, nullptr);
  EXPECT_EQ(MainShaders.AmbColor, &MainShaders.placeholder);
  EXPECT_EQ(MainShaders.Draw, nullptr);
  EXPECT_EQ(ShaderServices.viewMatrix, nullptr);
  D.clipPlane(VecD(0, 1, 0), Vec(0, 1, 0));  // the clip-plane hook finds nothing to write
  SetMatrixCount(12);
  MainShaders.AmbColor->set(Vec4(1, 1, 1, 1));  // into the scratch block
}
}  // namespace
}  // namespace Ko
