// The passes between the stages on the OpenGL device, forward and deferred, over the lit scene
// with its cube made red: ambient occlusion at the cube's foot, outlines beside its silhouette,
// edge softening and FXAA only along the silhouettes, the palette stage's colour and the
// volumetric light of a point light. Every frame is saved as a PNG and draws no placeholder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/stages.h"
#include "engine/graphics/shader_main.h"
#include "gl_scene.h"

namespace Ko {
namespace {
using Test::ScenePixels;
constexpr Int W = Test::GlScene::Width, H = Test::GlScene::Height;

// The red cube against the grey plane and the black background, under any light.
Bool IsCube(const Color &c) { return Int(c.r) > Int(c.g) + 40; }
Bool IsEmpty(const Color &c) { return ScenePixels::Sum(c) < 30; }

class StagesGl : public Test::GlScene {
 public:
  Mesh &theCube() { return cube; }

 protected:
  Material red;
  Bool airLight = false;

  void SetUp() override {
    Ko::Test::GlScene::SetUp();
    if (HasFatalFailure()) return;
    red.params[0] = 1, red.params[1] = 0.1f, red.params[2] = 0.1f;
    cube.lod0.parts[0].defaultVariation.material.set(&red);
    // The post chain spreads and dithers whatever it gets: off, so frames differ by the pass
    // alone.
    D.bloomAllowed = false;
    D.dither = false;
  }
  void TearDown() override {
    more = nullptr;
    D.ambientMode = 0;
    D.ambientSoft = 1;
    D.outlineMode = 2;
    D.setEdgeDetect(0);
    D.setEdgeSoften(0);
    D.paletteRef[0] = nullptr;
    D.volumetricLights = false;
    D.bloomAllowed = true;
    D.dither = true;
    Ko::Test::GlScene::TearDown();
  }
  static const char *Path(Int type) { return type ? "forward" : "deferred"; }
  std::string name(Int type, const char *what) { return std::string(Path(type)) + "-" + what; }

  // Each pixel's class: nothing, or the cube or the plane in steps of brightness, so that
  // shadow edges and the cube's creases part classes too.
  static std::vector<Byte> Classes(const ScenePixels &p) {
    std::vector<Byte> c(size_t(W) * H);
    for (Int y = 0; y < H; ++y)
      for (Int x = 0; x < W; ++x) {
        Color k = p.at(x, y);
        c[size_t(y * W + x)] = IsEmpty(k) ? 0 : Byte((IsCube(k) ? 128 : 1) + k.r / 24 * 11 + k.g / 24);
      }
    return c;
  }
  // Pixels whose neighbourhood of the radius holds one class only.
  static std::vector<Bool> Inside(const std::vector<Byte> &c, Int radius) {
    std::vector<Bool> in(c.size(), false);
    for (Int y = radius; y < H - radius; ++y)
      for (Int x = radius; x < W - radius; ++x) {
        Byte k = c[size_t(y * W + x)];
        Bool same = true;
        for (Int dy = -radius; dy <= radius && same; ++dy)
          for (Int dx = -radius; dx <= radius && same; ++dx) same = c[size_t((y + dy) * W + x + dx)] == k;
        in[size_t(y * W + x)] = same;
      }
    return in;
  }
  // The first plane pixel under the cube in a column.
  static Int Foot(const ScenePixels &p, Int x) {
    for (Int y = H - 1; y > 0; --y)
      if (IsCube(p.at(x, y - 1)) && !IsCube(p.at(x, y)) && !IsEmpty(p.at(x, y))) return y;
    return -1;
  }
  // A pass that may change pixels only along the silhouettes: none farther than the radius from
  // a change of class, and some near one.
  static void ExpectOnlyAlongSilhouettes(const ScenePixels &plain, const ScenePixels &changed, Int radius) {
    std::vector<Bool> inside = Inside(Classes(plain), radius);
    Int insideChanged = 0, edgeChanged = 0, insideCount = 0;
    for (Int y = 0; y < H; ++y)
      for (Int x = 0; x < W; ++x) {
        Bool d = ScenePixels::Diff(plain.at(x, y), changed.at(x, y)) > 0;
        if (inside[size_t(y * W + x)])
          insideChanged += d, ++insideCount;
        else
          edgeChanged += d;
      }
    EXPECT_GT(insideCount, W * H / 4);  // most of the picture lies inside its classes
    EXPECT_EQ(insideChanged, 0);
    EXPECT_GT(edgeChanged, 10);
  }
};

TEST_F(StagesGl, OcclusionDarkensThePlaneAtTheCubesFootOnly) {
  std::vector<Int> darkening[2];  // by path, per pixel
  Int top = -1;                   // the cube's first row
  for (Int type : {1, 0}) {
    SCOPED_TRACE(Path(type));
    D.ambientMode = 0;
    ScenePixels plain = frame(type, name(type, "plain"));
    Int x = pixelOf(VecD(0, 0, -0.5)).x, foot = Foot(plain, x);
    ASSERT_GT(foot, 0);
    ASSERT_LT(foot + 20, H);

    D.ambientMode = 1;
    D.ambientSoft = 0;
    ScenePixels occluded = frame(type, name(type, "occlusion"));
    // Right at the foot the plane darkens well beyond any rounding.
    Int darker = 0;
    for (Int y = foot; y < foot + 3; ++y) darker = Max(darker, Int(plain.at(x, y).g) - Int(occluded.at(x, y).g));
    EXPECT_GE(darker, 8);
    // 20 pixels away the open plane keeps its colour.
    EXPECT_LE(ScenePixels::Diff(occluded.at(x, foot + 20), plain.at(x, foot + 20)), 2);
    EXPECT_LE(ScenePixels::Diff(occluded.at(8, H - 8), plain.at(8, H - 8)), 2);
    for (Int y = 0; y < H; ++y)
      for (Int px = 0; px < W; ++px) {
        darkening[type].push_back(Int(plain.at(px, y).g) - Int(occluded.at(px, y).g));
        if (top < 0 && IsCube(plain.at(px, y))) top = y;
      }
  }
  // Beside the cube's top corners the plane behind lies far from it: the forward path, whose
  // normals come from the depth alone, leaves it as open as the deferred path does.
  ASSERT_GT(top, 2);
  for (Int y = top - 2; y <= top + 6; ++y) {
    Int worst = 0;
    for (Int x = 0; x < W; ++x) {
      size_t i = size_t(y * W + x);
      worst = Max(worst, std::abs(darkening[1][i] - darkening[0][i]));
    }
    EXPECT_LE(worst, 3) << "row " << y;
  }
}

TEST_F(StagesGl, OutlineColoursThePixelBesideTheSilhouette) {
  // The outline stage draws the cube's silhouette in red.
  more = [] {
    if (Renderer.stage != 4) return;
    MainShaders.Color[0]->set(Vec4(1, 0.02f, 0.02f, 1));
    static_cast<StagesGl *>(Current)->theCube().drawColor(MatrixM(Matrix(1.0f)));
  };
  for (Int type : {1, 0}) {
    SCOPED_TRACE(Path(type));
    D.outlineMode = 0;
    ScenePixels plain = frame(type, name(type, "plain"));
    Int x = pixelOf(VecD(0, 0, -0.5)).x, foot = Foot(plain, x);
    ASSERT_GT(foot, 0);
    // Mode 1 composes an expanded copy, mode 2 draws around the stencil marks directly.
    for (Byte mode : {Byte(2), Byte(1)}) {
      SCOPED_TRACE(Int(mode));
      D.outlineMode = mode;
      ScenePixels outlined = frame(type, name(type, mode == 2 ? "outline2" : "outline1"));
      Color beside = outlined.at(x, foot + 1);
      EXPECT_GT(ScenePixels::Diff(beside, plain.at(x, foot + 1)), 40);
      EXPECT_GT(Int(beside.r), Int(beside.g) + 60);
      EXPECT_EQ(ScenePixels::Diff(outlined.at(x, foot + 10), plain.at(x, foot + 10)), 0);
      // The silhouette itself keeps the cube's own colours.
      Int cubeChanged = 0;
      for (Int y = 1; y < H - 1; ++y)
        for (Int px = 1; px < W - 1; ++px)
          if (IsCube(plain.at(px, y)) && IsCube(plain.at(px - 1, y)) && IsCube(plain.at(px + 1, y)) &&
              IsCube(plain.at(px, y - 1)) && IsCube(plain.at(px, y + 1)))
            cubeChanged += ScenePixels::Diff(outlined.at(px, y), plain.at(px, y)) > 0;
      EXPECT_EQ(cubeChanged, 0);
    }
  }
}

TEST_F(StagesGl, EdgeSofteningChangesOnlyTheSilhouettes) {
  for (Int type : {1, 0}) {
    SCOPED_TRACE(Path(type));
    D.setEdgeDetect(0);
    ScenePixels plain = frame(type, name(type, "plain"));
    for (Int mode : {1, 2}) {
      SCOPED_TRACE(mode);
      D.setEdgeDetect(mode);
      ScenePixels soft = frame(type, name(type, mode == 1 ? "edges1" : "edges2"));
      ExpectOnlyAlongSilhouettes(plain, soft, 2);
    }
  }
}

TEST_F(StagesGl, FxaaLeavesThePlaneAndTheCubeFacesAlone) {
  for (Int type : {1, 0}) {
    SCOPED_TRACE(Path(type));
    D.setEdgeSoften(0);
    ScenePixels plain = frame(type, name(type, "plain"));
    D.setEdgeSoften(1);
    ASSERT_NE(D.fxaa[1], nullptr);
    ScenePixels smooth = frame(type, name(type, "fxaa"));
    ExpectOnlyAlongSilhouettes(plain, smooth, 2);
  }
}

TEST_F(StagesGl, AStage12ShapeShowsThePaletteColour) {
  Image soft, palette;
  ASSERT_TRUE(soft.create(4, 1, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1));
  ASSERT_TRUE(soft.lock(LOCK_WRITE));
  for (Int x = 0; x < 4; ++x) soft.color(x, 0, Color(20, 200, 40, 255));
  soft.unlock();
  ASSERT_TRUE(palette.create(4, 1, 1, R8G8B8A8_SRGB, IMAGE_2D, 1, 1, &soft));
  more = [] {
    if (Renderer.stage != 12) return;
    // A shape over the screen's left half, in front of everything.
    D.depth(false);
    Rect r(-D.half.x, -D.half.y, 0, D.half.y);
    DrawColorRect(Vec4(1, 1, 1, 1), &r);
    D.depth(true);
  };
  for (Int type : {1, 0}) {
    SCOPED_TRACE(Path(type));
    D.paletteRef[0] = &palette;
    ScenePixels shaped = frame(type, name(type, "palette"));
    EXPECT_LE(ScenePixels::Diff(shaped.at(W / 4, 10), Color(20, 200, 40, 255)), 2);
    EXPECT_LE(ScenePixels::Diff(shaped.at(W / 4, H - 10), Color(20, 200, 40, 255)), 2);
    // The right half shows the scene as it is.
    D.paletteRef[0] = nullptr;
    ScenePixels plain = frame(type, name(type, "plain"));
    EXPECT_EQ(ScenePixels::Diff(shaped.at(W * 3 / 4, H - 10), plain.at(W * 3 / 4, H - 10)), 0);
  }
}

TEST_F(StagesGl, ABlendMaterialLaysItsColourOverWhatLiesBehindIt) {
  // A pane of the blended, unlit technique standing before the cube's left half, drawn by the
  // blend list from the prepare stage's queue.
  Material glass;
  Mesh pane;
  static Mesh *drawn;
  drawn = &pane;
  glass.params[0] = 0.1f, glass.params[1] = 0.3f, glass.params[2] = 1, glass.params[3] = 0.5f;
  glass.setTechnique(5);
  make(pane, Ko::Test::SceneBox(Vec(0.3f, 0.3f, 0.02f)), Matrix(Vec(-0.4f, 0.5f, -1.2f)));
  pane.lod0.parts[0].defaultVariation.material.set(&glass);
  const VecI2 at = pixelOf(VecD(-0.4, 0.5, -1.22));
  for (Int type : {1, 0}) {
    SCOPED_TRACE(Path(type));
    more = nullptr;
    ScenePixels plain = frame(type, name(type, "plain"));
    more = [] {
      if (Renderer.stage == 14) drawn->draw(Matrix(1.0f));
    };
    Renderer.setType(type);
    pane.setShader();
    ScenePixels paned = frame(type, name(type, "blend"));
    // Half the pane's colour over half of what lay behind, in linear light.
    Vec4 behind = SRGBToLinear(plain.at(at));
    const Flt c[3] = {0.1f, 0.3f, 1};
    const Flt b[3] = {behind.x, behind.y, behind.z};
    const Byte got[3] = {paned.at(at).r, paned.at(at).g, paned.at(at).b};
    for (Int i = 0; i < 3; ++i)
      EXPECT_NEAR(Int(got[i]), Int(LinearToSRGBByte(0.5f * c[i] + 0.5f * b[i])), 3) << "channel " << i;
  }
  more = nullptr;
}

TEST_F(StagesGl, DeferredVolumetricLightBrightensTheAirByAPointLight) {
  // A faint point light in the air beside the cube, with volumetric light of its own.
  const VecD air(-1.6, 1.6, 0.3);
  more = [] {
    if (Renderer.stage != 14) return;
    LightPoint p;
    p.power = 0.05f, p.pos = VecD(-1.6, 1.6, 0.3), p.color = Vec(1, 0.8f, 0.5f);
    p.vol = 0.5f;
    p.volMax = 0.5f;
    p.add(0);
  };
  ScenePixels plain = frame(0, "deferred-plain");
  D.volumetricLights = true;
  ScenePixels lit = frame(0, "deferred-volumetric");
  VecI2 at = pixelOf(air);
  ASSERT_TRUE(at.x > 4 && at.x < W - 5 && at.y > 4 && at.y < H - 5);
  // Far from the light the air gains much less.
  Int far = Int(lit.at(W - 6, 4).r) - Int(plain.at(W - 6, 4).r);
  for (VecI2 d : {VecI2(0, 0), VecI2(3, 0), VecI2(0, -3)}) {
    Color a = lit.at(at.x + d.x, at.y + d.y), b = plain.at(at.x + d.x, at.y + d.y);
    EXPECT_GT(Int(a.r), Int(b.r) + 8) << d.x << "," << d.y;
    EXPECT_GT(Int(a.r) - Int(b.r), far + 8) << d.x << "," << d.y;
  }
}
}  // namespace
}  // namespace Ko
