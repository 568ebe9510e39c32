// Material surfaces in the lit scene on the OpenGL device, in both lighting paths: the wind sways
// a windy material's vertices as the world advances its phases while a calm one stands still;
// detail and reflection images change the surface as their materials say.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/image.h"
#include "engine/math/area_link.h"
#include "gl_scene.h"

namespace Ko {
namespace {
using Test::ScenePixels;

// A 2 x 2 image of one colour, or of two in a checker.
void Solid(Image &image, const Color &a, const Color &b) {
  ASSERT_TRUE(image.create(2, 2, 1, R8G8B8A8_SRGB, IMAGE_2D, 1));
  const Color texels[4] = {a, b, b, a};
  ASSERT_TRUE(image.setMipData(texels, 8, 0));
}

class SurfacesGl : public Test::GlScene, public ::testing::WithParamInterface<Int> {
 protected:
  static inline std::vector<Mesh *> Extra;
  void SetUp() override {
    GlScene::SetUp();
    pointOn[0] = pointOn[1] = false;
    Solid(white1, Color(255, 255, 255, 255), Color(255, 255, 255, 255));
    more = [] {
      if (Renderer.stage == 14)
        for (Mesh *m : Extra) m->draw(Matrix(1.0f));
    };
  }
  void TearDown() override {
    Extra.clear();  // the test's own meshes, gone with it
    for (Material *m : {&windy, &calm, &plain, &detailed}) m->del();
    white1.del();
    GlScene::TearDown();
  }
  // A mesh of the box in the material; drawn every frame after the scene.
  void add(Mesh &mesh, const Vec &half, const Vec &at, Material &material) {
    make(mesh, Ko::Test::SceneBox(half), Matrix(at));
    mesh.lod0.parts[0].defaultVariation.material.set(&material);
    Extra.push_back(&mesh);
  }
  ScenePixels shot(const std::string &name) {
    Renderer.setType(GetParam());
    for (Mesh *m : Extra) m->setShader();
    return frame(GetParam(), name);
  }
  Image white1;
  Material windy, calm, plain, detailed;
};

TEST_P(SurfacesGl, AWindyMaterialSwaysAsTheWorldAdvancesItsPhasesAndACalmOneStands) {
  for (Material *m : {&windy, &calm}) m->setImage(MATERIAL_COL, &white1);
  windy.setTechnique(3);  // leaves and grass: swayed by height
  sunShadow = false;      // the poles' shadows would move over their feet
  Mesh tall, still;
  // Two poles rising from the plane, each 3 high, the windy one left of the cube.
  add(still, Vec(0.08f, 1.5f, 0.08f), Vec(1.6f, 1.5f, 0), calm);
  add(tall, Vec(0.08f, 1.5f, 0.08f), Vec(-1.6f, 1.5f, 0), windy);
  ASSERT_NE(WorldDrawServices.advanceAnimationPhases, nullptr);  // the renderer's start-up fills it
  WorldDrawServices.advanceAnimationPhases(0.3f);
  ScenePixels before = shot("before");
  WorldDrawServices.advanceAnimationPhases(0.9f);
  ScenePixels after = shot("after");
  auto changed = [&](const VecD &at, Int rows) {
    VecI2 p = pixelOf(at);
    Int n = 0;
    for (Int y = p.y - rows; y <= p.y + rows; ++y)
      for (Int x = p.x - 6; x <= p.x + 6; ++x) n += ScenePixels::Diff(before.at(x, y), after.at(x, y)) > 24;
    return n;
  };
  // Each pole shows its own white image: the first material a technique draws binds its images.
  for (const VecD &mid : {VecD(-1.6, 1.0, -0.08), VecD(1.6, 1.0, -0.08)})
    EXPECT_GT(ScenePixels::Sum(before.at(pixelOf(mid))), 300) << mid.x;
  EXPECT_GT(changed(VecD(-1.6, 2.9, 0), 4), 4);  // the windy pole's top moved
  EXPECT_EQ(changed(VecD(-1.6, 0.05, 0), 0), 0); // its foot stays where it stands
  EXPECT_EQ(changed(VecD(1.6, 2.9, 0), 4), 0);   // the calm pole did not move
}

TEST_P(SurfacesGl, DetailAndReflectionImagesShowAsTheirMaterialsSay) {
  Image checker, grey, light;
  Solid(checker, Color(255, 255, 255, 255), Color(0, 0, 0, 255));
  Solid(grey, Color(64, 64, 64, 255), Color(64, 64, 64, 255));
  Solid(light, Color(255, 255, 255, 255), Color(255, 255, 255, 255));
  D.detailMode = 2;  // on for every part
  D.macroOn = true;
  D.reflectionMode = 2;
  const Flt base[4] = {0.5f, 0.5f, 0.5f, 1};
  for (Material *m : {&plain, &detailed}) {
    for (Int i = 0; i < 4; ++i) m->params[i] = base[i];
    m->setImage(MATERIAL_COL, &white1);
  }
  Mesh box;
  add(box, Vec(0.4f, 0.4f, 0.4f), Vec(-1.6f, 0.4f, -0.6f), plain);
  ScenePixels without = shot("plain");
  const VecD face(-1.6, 0.35, -1.0);  // amid the box's front face
  const VecI2 at = pixelOf(face);
  auto spread = [&](const ScenePixels &p) {
    Int lo = 765, hi = 0;
    for (Int y = at.y - 2; y <= at.y + 2; ++y)
      for (Int x = at.x - 2; x <= at.x + 2; ++x) {
        Int s = ScenePixels::Sum(p.at(x, y));
        lo = std::min(lo, s), hi = std::max(hi, s);
      }
    return hi - lo;
  };
  EXPECT_LE(spread(without), 24);  // the light falls off a little over the face
  struct Case {
    const char *name;
    MaterialImage slot;
    Image *image;
  } cases[] = {{"detail", MATERIAL_DET, &checker}, {"macro", MATERIAL_MAC, &grey}, {"reflection", MATERIAL_RFL, &light}};
  // Macro images apply to the farther levels only: on level 0 the surface stays as it is.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    detailed = plain;
    detailed.params[13] = 8;    // detail repeats
    detailed.params[14] = 0.8f;  // detail strength
    detailed.params[15] = 0.3f;  // reflection share
    detailed.setImage(c.slot, c.image);
    detailed.update();
    box.lod0.parts[0].defaultVariation.material.set(&detailed);
    ScenePixels with = shot(c.name);
    box.lod0.parts[0].defaultVariation.material.set(&plain);
    Int a = ScenePixels::Sum(without.at(at)), b = ScenePixels::Sum(with.at(at));
    if (c.slot == MATERIAL_DET) {
      EXPECT_GT(spread(with), 120);  // the checker shows in the face
    }
    if (c.slot == MATERIAL_MAC) {
      EXPECT_NEAR(b, a, 3);
    }
    if (c.slot == MATERIAL_RFL) {
      EXPECT_GT(b, a + 30);  // the white surroundings add
    }
    detailed.setImage(c.slot, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, SurfacesGl, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<Int> &i) { return i.param ? "Forward" : "Deferred"; });
}  // namespace
}  // namespace Ko
