// The passes between the stages on the OpenGL device, over a cube standing on a plane: ambient
// occlusion at the cube's foot, outlines beside its silhouette, edge softening and FXAA only
// along the silhouettes, and the palette stage's colour. Every frame is saved as a PNG and draws
// no placeholder.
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

// What a pixel of the plain frame shows: 0 nothing, 1 the plane, 2 the cube.
enum : Byte { SKY, PLANE, CUBE };

class StagesGl : public Ko::Test::GlRenderer {
 public:
  Material white, red;
  Mesh cube, plane;
  static StagesGl *Self;
  void (*extra)(StagesGl &) = nullptr;  // more drawing of the callback, by stage

  void SetUp() override {
    open(W, H);
    if (HasFatalFailure()) return;
    Self = this;
    Renderer.setType(1);
    red.params[0] = 1, red.params[1] = 0.1f, red.params[2] = 0.1f;
    Make(cube, BoxBase(Vec(0.5f, 0.5f, 0.5f)), red);
    Make(plane, BoxBase(Vec(6, 0.01f, 6)), white);
    // Ambient light alone, at full strength, so the colours are the materials'.
    D.setAmbientColor(Vec(1, 1, 1));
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
    Renderer.setType(1);
    Ko::Test::GlRenderer::TearDown();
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
    std::string file = std::string("StagesGl.") + name + ".png";
    EXPECT_TRUE(Ko::Test::WritePng(file, shown.data(), W, H));
    return p;
  }
  // Each pixel's class in a plain frame, by colour.
  static std::vector<Byte> Classes(const Picture &p) {
    std::vector<Byte> c(size_t(W) * H);
    for (Int y = 0; y < H; ++y)
      for (Int x = 0; x < W; ++x) {
        Color k = p.at(x, y);
        c[size_t(y * W + x)] = k.r + k.g + k.b < 30 ? SKY : k.g > 200 ? PLANE : CUBE;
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
  static Int Foot(const std::vector<Byte> &c, Int x) {
    for (Int y = H - 1; y > 0; --y)
      if (c[size_t((y - 1) * W + x)] == CUBE && c[size_t(y * W + x)] == PLANE) return y;
    return -1;
  }
};
StagesGl *StagesGl::Self = nullptr;

TEST_F(StagesGl, OcclusionDarkensThePlaneAtTheCubesFootOnly) {
  // Occlusion needs a colour target apart from the output: rendered just below screen size.
  ASSERT_TRUE(D.setDensityByte(126));
  Picture plain = frame("NoOcclusion");
  std::vector<Byte> classes = Classes(plain);
  Int x = W / 2, foot = Foot(classes, x);
  ASSERT_GT(foot, 0);
  ASSERT_LT(foot + 22, H);
  ASSERT_EQ(classes[size_t((foot + 20) * W + x)], PLANE);

  D.ambientMode = 1;
  D.ambientSoft = 0;
  Picture occluded = frame("Occlusion");
  Color atFoot = occluded.at(x, foot + 1), before = plain.at(x, foot + 1);
  EXPECT_LT(Int(atFoot.g) + 12, Int(before.g)) << Int(atFoot.g) << " against " << Int(before.g);
  EXPECT_LE(Picture::Diff(occluded.at(x, foot + 21), plain.at(x, foot + 21)), 2);
  // Far from the cube every open pixel of the plane keeps its colour.
  EXPECT_LE(Picture::Diff(occluded.at(8, H - 8), plain.at(8, H - 8)), 2);
}

TEST_F(StagesGl, OutlineModeTwoColoursThePixelBesideTheSilhouette) {
  // The outline stage draws the cube's silhouette in its colour.
  cube.lod0.parts[0].defaultVariation.techniques[MT_SET_COLOR] = cube.lod0.parts[0].defaultVariation.forward->techniques[0];
  extra = [](StagesGl &t) {
    if (Renderer.stage != 4) return;
    Matrix on(1.0f);
    on.pos = Vec(0, 0.5f, 0);
    t.cube.drawColor(MatrixM(on));
  };
  D.outlineMode = 0;
  Picture plain = frame("NoOutline");
  std::vector<Byte> classes = Classes(plain);
  Int x = W / 2, foot = Foot(classes, x);
  ASSERT_GT(foot, 0);
  // Mode 1 composes an expanded copy, mode 2 draws around the stencil marks directly.
  for (Byte mode : {Byte(2), Byte(1)}) {
    SCOPED_TRACE(Int(mode));
    D.outlineMode = mode;
    Picture outlined = frame(mode == 2 ? "Outline2" : "Outline1");
    Color beside = outlined.at(x, foot + 1);
    EXPECT_GT(Picture::Diff(beside, plain.at(x, foot + 1)), 60);
    EXPECT_GT(Int(beside.r), Int(beside.g) + 60);  // the cube's red
    EXPECT_EQ(Picture::Diff(outlined.at(x, foot + 10), plain.at(x, foot + 10)), 0);
    // The silhouette itself keeps the cube's own colour.
    EXPECT_EQ(Picture::Diff(outlined.at(x, foot - 3), plain.at(x, foot - 3)), 0);
  }
}

// A pass that may change pixels only along the silhouettes: none farther than the radius from
// a change of class, and some near one.
void ExpectOnlyAlongSilhouettes(const Picture &plain, const Picture &changed, Int radius) {
  std::vector<Byte> classes = StagesGl::Classes(plain);
  std::vector<Bool> inside = StagesGl::Inside(classes, radius);
  Int insideChanged = 0, edgeChanged = 0;
  for (Int y = 0; y < H; ++y)
    for (Int x = 0; x < W; ++x) {
      Bool d = Picture::Diff(plain.at(x, y), changed.at(x, y)) > 0;
      if (inside[size_t(y * W + x)])
        insideChanged += d;
      else
        edgeChanged += d;
    }
  EXPECT_EQ(insideChanged, 0);
  EXPECT_GT(edgeChanged, 10);
}

TEST_F(StagesGl, EdgeSofteningChangesOnlyTheSilhouettes) {
  Picture plain = frame("NoEdgeSoftening");
  for (Int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    D.setEdgeDetect(mode);
    Picture soft = frame(mode == 1 ? "EdgeSoftening1" : "EdgeSoftening2");
    ExpectOnlyAlongSilhouettes(plain, soft, 2);
  }
}

TEST_F(StagesGl, FxaaLeavesThePlaneAndTheCubeFacesAlone) {
  Picture plain = frame("NoFxaa");
  D.setEdgeSoften(1);
  ASSERT_NE(D.fxaa[1], nullptr);
  Picture smooth = frame("Fxaa");
  ExpectOnlyAlongSilhouettes(plain, smooth, 2);
}

TEST_F(StagesGl, AStage12ShapeShowsThePaletteColour) {
  Image soft, palette;
  ASSERT_TRUE(soft.create(4, 1, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1));
  ASSERT_TRUE(soft.lock(LOCK_WRITE));
  for (Int x = 0; x < 4; ++x) soft.color(x, 0, Color(20, 200, 40, 255));
  soft.unlock();
  ASSERT_TRUE(palette.create(4, 1, 1, R8G8B8A8_SRGB, IMAGE_2D, 1, 1, &soft));
  D.paletteRef[0] = &palette;
  extra = [](StagesGl &) {
    if (Renderer.stage != 12) return;
    // A shape over the screen's left half, in front of everything.
    D.depth(false);
    Rect r(-D.half.x, -D.half.y, 0, D.half.y);
    DrawColorRect(Vec4(1, 1, 1, 1), &r);
    D.depth(true);
  };
  Picture shaped = frame("Palette");
  EXPECT_LE(Picture::Diff(shaped.at(W / 4, 10), Color(20, 200, 40, 255)), 2);
  EXPECT_LE(Picture::Diff(shaped.at(W / 4, H - 10), Color(20, 200, 40, 255)), 2);
  // The right half shows the scene as it is.
  D.paletteRef[0] = nullptr;
  Picture plain = frame("NoPalette");
  EXPECT_EQ(Picture::Diff(shaped.at(W * 3 / 4, H - 10), plain.at(W * 3 / 4, H - 10)), 0);
}
}  // namespace
}  // namespace Ko
