// The passes between the stages on the OpenGL device, forward and deferred, over a cube standing
// on a plane under a shadowing directional light and two point lights: ambient occlusion at the
// cube's foot, outlines beside its silhouette, edge softening and FXAA only along the
// silhouettes, the palette stage's colour and the volumetric light of a point light. Every frame
// is saved as a PNG and draws no placeholder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/stages.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/technique.h"
#include "engine/platform/gpu/gpu.h"
#include "renderer_fixtures.h"
#include "support/png_file.h"

namespace Ko {
namespace {
constexpr Int W = 320, H = 180;

// A box of 24 vertices and 6 quads about the origin with the given half extents, each quad
// wound clockwise from outside.
MeshBase BoxBase(const Vec &half) {
  MeshBase m(24, 0, 0, 6, VTX_POS | VTX_NRM | VTX_TEX0 | QUAD_IND);
  const Vec axes[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  for (Int f = 0; f < 6; ++f) {
    Vec n = axes[f], u = Abs(n.y) > 0.5f ? Vec(1, 0, 0) : Vec(0, 1, 0), v = Cross(n, u);
    Vec corner[4] = {n + u + v, n + u - v, n - u - v, n - u + v};
    for (Int k = 0; k < 4; ++k) {
      m.vtx.pos[f * 4 + k] = Vec(corner[k].x * half.x, corner[k].y * half.y, corner[k].z * half.z);
      m.vtx.nrm[f * 4 + k] = n;
      m.vtx.tex0[f * 4 + k] = Vec2(0.5f, 0.5f);
    }
    Int a = f * 4;
    VecI4 q(a, a + 1, a + 2, a + 3);
    if (Dot(Cross(m.vtx.pos[a + 1] - m.vtx.pos[a], m.vtx.pos[a + 3] - m.vtx.pos[a]), n) < 0) q = VecI4(a, a + 3, a + 2, a + 1);
    m.quad.ind[f] = q;
  }
  return m;
}

struct Picture {
  std::vector<Byte> px;
  Color at(Int x, Int y) const {
    const Byte *p = &px[size_t(y * W + x) * 4];
    return Color(p[0], p[1], p[2], p[3]);
  }
  static Int Diff(const Color &a, const Color &b) {
    auto d = [](Byte x, Byte y) { return x > y ? Int(x) - Int(y) : Int(y) - Int(x); };
    return Max(d(a.r, b.r), Max(d(a.g, b.g), d(a.b, b.b)));
  }
};

// The red cube against the white plane, under any light.
Bool IsCube(const Color &c) { return Int(c.r) > Int(c.g) + 40; }
Bool IsSky(const Color &c) { return Int(c.r) + Int(c.g) + Int(c.b) < 30; }

class StagesGl : public Ko::Test::GlRenderer {
 public:
  Material white, red;
  Mesh cube, plane;
  static StagesGl *Self;
  void (*extra)(StagesGl &) = nullptr;  // more drawing of the callback, by stage

  Bool lit = true;
  Bool volumetricLight = false;
  const char *path = "Forward";

  void SetUp() override {
    open(W, H);
    if (HasFatalFailure()) return;
    Self = this;
    Renderer.setType(1);
    ASSERT_TRUE(Renderer.deferredSupported());
    red.params[0] = 1, red.params[1] = 0.1f, red.params[2] = 0.1f;
    Make(cube, BoxBase(Vec(0.5f, 0.5f, 0.5f)), red);
    Make(plane, BoxBase(Vec(6, 0.01f, 6)), white);
    D.setAmbientColor(Vec(0.3f, 0.3f, 0.3f));
    // The post chain spreads and dithers whatever it gets: off, so frames differ by the pass
    // alone.
    D.bloomAllowed = false;
    D.dither = false;
    Renderer.clearColour = VecB(0, 0, 0);
    Camera cam;
    cam.setFromAt(VecD(0.3, 2.2, -3.6), Vec(-0.3f, -1.9f, 3.6f));  // towards (0, 0.3, 0)
    cam.set();
  }
  void TearDown() override {
    Self = nullptr;
    D.setDensityByte(127);
    D.ambientMode = 0;
    D.ambientSoft = 1;
    D.setAmbientColor(Vec(0.13286832f, 0.13286832f, 0.13286832f));
    D.outlineMode = 2;
    D.setEdgeDetect(0);
    D.setEdgeSoften(0);
    D.paletteRef[0] = nullptr;
    D.volumetricLights = false;
    D.bloomAllowed = true;
    D.dither = true;
    Renderer.setType(1);
    Ko::Test::GlRenderer::TearDown();
  }
  // The two paths in turn: each test body runs once per path.
  template <typename F> void eachPath(F &&body) {
    for (Int type : {1, 0}) {
      Renderer.setType(type);
      ASSERT_EQ(Renderer.type, type);
      path = type ? "Forward" : "Deferred";
      SCOPED_TRACE(path);
      body();
    }
  }
  static void AddLights() {
    LightDir sun;
    sun.dir = Vec(0.35f, -1, 0.55f);
    sun.dir.normalize();
    sun.color = Vec(0.4f, 0.4f, 0.4f);
    sun.add(true);
    LightPoint a, b;
    a.power = 0.25f, a.pos = VecD(2.5, 1, -0.5), a.color = Vec(0.25f, 0.2f, 0.15f);
    b.power = 0.25f, b.pos = VecD(-2.5, 1, 1.5), b.color = Vec(0.15f, 0.2f, 0.25f);
    a.add(0);
    b.add(0);
    if (Self->volumetricLight) {
      LightPoint air;
      air.power = 0.05f, air.pos = VecD(-1.4, 1.4, 0.2), air.color = Vec(1, 0.8f, 0.5f);
      air.vol = 0.5f;
      air.volMax = 0.5f;
      air.add(0);
    }
  }
  static void Make(Mesh &m, MeshBase &&base, Material &material) {
    m.lod0.setParts(1);
    m.lod0.parts[0].base = std::move(base);
    m.lod0.parts[0].defaultVariation.material.set(&material);
    m.setBox(false);
    m.setRender(0);
    m.setShader();
  }
  static void Draw() {
    StagesGl &t = *Self;
    Matrix on(1.0f);
    on.pos = Vec(0, 0.5f, 0);
    Matrix under(1.0f);
    under.pos = Vec(0, -0.01f, 0);
    if (Renderer.stage == 14) {
      t.cube.draw(on);
      t.plane.draw(under);
      if (t.lit) AddLights();
    }
    if (t.extra) t.extra(t);
  }
  // One frame into the back buffer, saved as a PNG under the given name.
  Picture frame(const char *name) {
    const Long placeholders = Display::device->stats().placeholderDraws;
    Renderer(Draw);
    EXPECT_EQ(Display::device->stats().placeholderDraws - placeholders, 0) << name;
    Picture p{Read(*RendererBackBuffer(), 4)};
    // Opaque in the picture: the frame leaves alpha as the materials wrote it.
    std::vector<Byte> shown = p.px;
    for (size_t i = 3; i < shown.size(); i += 4) shown[i] = 255;
    std::string file = std::string("StagesGl.") + path + "." + name + ".png";
    EXPECT_TRUE(Ko::Test::WritePng(file, shown.data(), W, H));
    return p;
  }
  // Each pixel's class in a plain frame: nothing, or the cube or the plane in steps of
  // brightness, so that shadow edges and the cube's creases part classes too.
  static std::vector<Byte> Classes(const Picture &p) {
    std::vector<Byte> c(size_t(W) * H);
    for (Int y = 0; y < H; ++y)
      for (Int x = 0; x < W; ++x) {
        Color k = p.at(x, y);
        c[size_t(y * W + x)] = IsSky(k) ? 0 : Byte((IsCube(k) ? 128 : 1) + k.r / 24 * 11 + k.g / 24);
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
  // The lowest cube pixel of a column and the first plane pixel under it.
  static Int Foot(const Picture &p, Int x) {
    for (Int y = H - 1; y > 0; --y)
      if (IsCube(p.at(x, y - 1)) && !IsCube(p.at(x, y)) && !IsSky(p.at(x, y))) return y;
    return -1;
  }
};
StagesGl *StagesGl::Self = nullptr;

TEST_F(StagesGl, OcclusionDarkensThePlaneAtTheCubesFootOnly) {
  eachPath([this] {
    // Forward, occlusion needs a colour target apart from the output: just below screen size.
    D.setDensityByte(Renderer.type == 1 ? 126 : 127);
    D.ambientMode = 0;
    Picture plain = frame("NoOcclusion");
    Int x = W / 2, foot = Foot(plain, x);
    ASSERT_GT(foot, 0);
    ASSERT_LT(foot + 22, H);
    ASSERT_FALSE(IsCube(plain.at(x, foot + 20)));

    D.ambientMode = 1;
    D.ambientSoft = 0;
    Picture occluded = frame("Occlusion");
    Color atFoot = occluded.at(x, foot + 1), before = plain.at(x, foot + 1);
    EXPECT_LT(Int(atFoot.g) + 12, Int(before.g)) << Int(atFoot.g) << " against " << Int(before.g);
    // 20 pixels away the open plane keeps its colour.
    EXPECT_LE(Picture::Diff(occluded.at(x, foot + 20), plain.at(x, foot + 20)), 2);
    EXPECT_LE(Picture::Diff(occluded.at(8, H - 8), plain.at(8, H - 8)), 2);
  });
}

TEST_F(StagesGl, OutlineColoursThePixelBesideTheSilhouette) {
  // The outline stage draws the cube's silhouette in red.
  extra = [](StagesGl &t) {
    if (Renderer.stage != 4) return;
    Matrix on(1.0f);
    on.pos = Vec(0, 0.5f, 0);
    MainShaders.Color[0]->set(Vec4(1, 0.02f, 0.02f, 1));
    t.cube.drawColor(MatrixM(on));
  };
  eachPath([this] {
    D.outlineMode = 0;
    Picture plain = frame("NoOutline");
    Int x = W / 2, foot = Foot(plain, x);
    ASSERT_GT(foot, 0);
    // Mode 1 composes an expanded copy, mode 2 draws around the stencil marks directly.
    for (Byte mode : {Byte(2), Byte(1)}) {
      SCOPED_TRACE(Int(mode));
      D.outlineMode = mode;
      Picture outlined = frame(mode == 2 ? "Outline2" : "Outline1");
      Color beside = outlined.at(x, foot + 1);
      EXPECT_GT(Picture::Diff(beside, plain.at(x, foot + 1)), 60);
      EXPECT_GT(Int(beside.r), Int(beside.g) + 60);
      EXPECT_EQ(Picture::Diff(outlined.at(x, foot + 10), plain.at(x, foot + 10)), 0);
      // The silhouette itself keeps the cube's own colour.
      EXPECT_EQ(Picture::Diff(outlined.at(x, foot - 3), plain.at(x, foot - 3)), 0);
      Int cubeChanged = 0;
      for (Int y = 1; y < H - 1; ++y)
        for (Int px = 1; px < W - 1; ++px)
          if (IsCube(plain.at(px, y)) && IsCube(plain.at(px - 1, y)) && IsCube(plain.at(px + 1, y)) &&
              IsCube(plain.at(px, y - 1)) && IsCube(plain.at(px, y + 1)))
            cubeChanged += Picture::Diff(outlined.at(px, y), plain.at(px, y)) > 0;
      EXPECT_EQ(cubeChanged, 0);
    }
  });
}

// A pass that may change pixels only along the silhouettes: none farther than the radius from
// a change of class, and some near one.
void ExpectOnlyAlongSilhouettes(const Picture &plain, const Picture &changed, Int radius) {
  std::vector<Byte> classes = StagesGl::Classes(plain);
  std::vector<Bool> inside = StagesGl::Inside(classes, radius);
  Int insideChanged = 0, edgeChanged = 0, insideCount = 0;
  for (Int y = 0; y < H; ++y)
    for (Int x = 0; x < W; ++x) {
      Bool d = Picture::Diff(plain.at(x, y), changed.at(x, y)) > 0;
      if (inside[size_t(y * W + x)])
        insideChanged += d, ++insideCount;
      else
        edgeChanged += d;
    }
  EXPECT_GT(insideCount, W * H / 4);  // most of the picture lies inside its classes
  EXPECT_EQ(insideChanged, 0);
  EXPECT_GT(edgeChanged, 10);
}

TEST_F(StagesGl, EdgeSofteningChangesOnlyTheSilhouettes) {
  eachPath([this] {
    D.setEdgeDetect(0);
    Picture plain = frame("NoEdgeSoftening");
    for (Int mode : {1, 2}) {
      SCOPED_TRACE(mode);
      D.setEdgeDetect(mode);
      Picture soft = frame(mode == 1 ? "EdgeSoftening1" : "EdgeSoftening2");
      ExpectOnlyAlongSilhouettes(plain, soft, 2);
    }
  });
}

TEST_F(StagesGl, FxaaLeavesThePlaneAndTheCubeFacesAlone) {
  eachPath([this] {
    D.setEdgeSoften(0);
    Picture plain = frame("NoFxaa");
    D.setEdgeSoften(1);
    ASSERT_NE(D.fxaa[1], nullptr);
    Picture smooth = frame("Fxaa");
    ExpectOnlyAlongSilhouettes(plain, smooth, 2);
  });
}

TEST_F(StagesGl, AStage12ShapeShowsThePaletteColour) {
  Image soft, palette;
  ASSERT_TRUE(soft.create(4, 1, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1));
  ASSERT_TRUE(soft.lock(LOCK_WRITE));
  for (Int x = 0; x < 4; ++x) soft.color(x, 0, Color(20, 200, 40, 255));
  soft.unlock();
  ASSERT_TRUE(palette.create(4, 1, 1, R8G8B8A8_SRGB, IMAGE_2D, 1, 1, &soft));
  extra = [](StagesGl &) {
    if (Renderer.stage != 12) return;
    // A shape over the screen's left half, in front of everything.
    D.depth(false);
    Rect r(-D.half.x, -D.half.y, 0, D.half.y);
    DrawColorRect(Vec4(1, 1, 1, 1), &r);
    D.depth(true);
  };
  eachPath([&] {
    D.paletteRef[0] = &palette;
    Picture shaped = frame("Palette");
    EXPECT_LE(Picture::Diff(shaped.at(W / 4, 10), Color(20, 200, 40, 255)), 2);
    EXPECT_LE(Picture::Diff(shaped.at(W / 4, H - 10), Color(20, 200, 40, 255)), 2);
    // The right half shows the scene as it is.
    D.paletteRef[0] = nullptr;
    Picture plain = frame("NoPalette");
    EXPECT_EQ(Picture::Diff(shaped.at(W * 3 / 4, H - 10), plain.at(W * 3 / 4, H - 10)), 0);
  });
}

TEST_F(StagesGl, DeferredVolumetricLightBrightensTheAirByAPointLight) {
  Renderer.setType(0);
  path = "Deferred";
  volumetricLight = true;
  Picture plain = frame("NoVolumetric");
  D.volumetricLights = true;
  Picture lit = frame("Volumetric");
  Vec2 screen;
  ASSERT_TRUE(PosToScreen(Vec(-1.4f, 1.4f, 0.2f), screen));
  VecI2 at = D.screenToPixelCentres(screen);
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
