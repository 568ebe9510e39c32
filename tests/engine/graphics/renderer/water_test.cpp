// Water, decals and fur on the null device: what the water material sends, which planes ask for
// reflections, how far under water the camera is, the ocean mesh, plane heights and the stored
// forms; which decal technique draws and what it sends; how many fur shells a density gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/decals.h"
#include "engine/graphics/renderer/fur.h"
#include "engine/graphics/renderer/water.h"
#include "engine/graphics/shader.h"
#include "engine/io/file.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
// The view direction the fixtures use: mostly along +z and a little down, made unit length, so a
// camera above the water looks at it from a slant.
Vec Ahead() {
  Vec d(0, -0.3f, 1);
  d.normalize();
  return d;
}

// Gives a pointer into the parameter's own data, not a copy, so one pointer kept by a test shows
// whatever a later set() writes. An unknown name fails the test and gives null, which the caller
// must check before reading through it.
const Flt *Floats(const Char8 *param) {
  ShaderParam *p = FindShaderParam(param);
  EXPECT_NE(p, nullptr) << param;
  return p ? reinterpret_cast<const Flt *>(p->data) : nullptr;
}

// A flat square plane of side 10 about the origin at height y, the box h high.
void MakePlane(Water &w, Flt y, Flt h) {
  // One quad and no triangles. The corner order makes the face point up.
  w.base.create(4, 0, 0, 1, VTX_POS);
  const Vec c[4] = {Vec(-5, y, -5), Vec(-5, y, 5), Vec(5, y, 5), Vec(5, y, -5)};
  for (Int i = 0; i < 4; ++i) w.base.vtx.pos[i] = c[i];
  w.base.quad.ind[0] = VecI4(0, 1, 2, 3);
  // The box starts at the surface and reaches h above it. Its height is what the reflection test
  // varies, while the quad itself stays flat at y.
  w.box = Box(Vec(-5, y, -5), Vec(5, y + h, 5));
  ASSERT_TRUE(w.render.create(w.base, ~0u, false, false));
}

// Runs the water passes without a picture. The callback notes the pass number each time stage 11
// is reached and draws the planes the test listed, so a test reads from Passes which passes ran
// and in what order.
class WaterNull : public Ko::Test::NullRenderer {
 protected:
  void SetUp() override {
    Ko::Test::NullRenderer::SetUp();
    Camera cam;
    cam.setFromAt(VecD(0, 3, -8), Ahead());
    cam.set();
    Planes.clear();
    Passes.clear();
    // The callback is a plain function pointer, so the lambda can capture nothing. That is why
    // Planes and Passes are static, and why they are emptied for each test.
    Renderer.renderCallback = [] {
      if (Renderer.stage != 11) return;
      Passes.push_back(TheWater.pass);
      for (const Water *w : Planes) w->draw();
    };
  }
  void TearDown() override {
    // The renderer and TheWater are globals shared by the tests, so whatever a test may have
    // changed is put back here, before the display goes.
    Renderer.renderCallback = nullptr;
    Renderer.reflectionRequested = false;
    TheWater.ocean = 0;
    TheWater.reflection = 1;
    TheWater.underMaterial = nullptr;
    TheWater.underMaterialRef.clear();
    // The last material sent is often a local of the test. Left here, its address could match a
    // later test's material, whose values would then not be sent.
    WaterMtrlLast = nullptr;
    // The listed planes are locals of the test and already destroyed, so the pointers must not
    // stay.
    Planes.clear();
    // Cached states outlive the display: back to how it starts.
    D.alpha(1);
    D.depthWrite(true);
    D.stencil(0);
    Ko::Test::NullRenderer::TearDown();
  }
  static inline std::vector<const Water *> Planes;
  static inline std::vector<Int> Passes;
};

TEST_F(WaterNull, TheMaterialClampsItsDensityAndIsSentOnce) {
  WaterMtrl m;
  m.density = 1.2f;
  m.densityAdd = 0.3f;
  m.set();
  const Flt *dns = Floats("WaterDns");
  ASSERT_NE(dns, nullptr);
  // A density of 1.2 ends just under 1, while the added 0.3 passes through unchanged.
  EXPECT_EQ(dns[0], 0.9999999f);
  EXPECT_EQ(dns[1], 0.3f);
  EXPECT_NEAR(Floats("WaterRgh_2")[0], 0.5f, 1e-6f);
  EXPECT_EQ(Floats("WaterRfl")[0], 0);  // no reflection image this frame

  // Sent again in a row: nothing is written.
  Flt *raw = const_cast<Flt *>(dns);
  // A marker that set() would never write. If it survives the next set(), that call skipped the
  // upload; once WaterMtrlLast is cleared, the same call overwrites it.
  raw[0] = 7;
  m.set();
  EXPECT_EQ(dns[0], 7);
  WaterMtrlLast = nullptr;
  m.set();
  EXPECT_EQ(dns[0], 0.9999999f);
  // Resetting also forgets the last sent material. Otherwise the next set() of this same object
  // would be skipped although its values have changed.
  m.reset();
  EXPECT_EQ(WaterMtrlLast, nullptr);
  EXPECT_EQ(m.density, 0.3f);
}

TEST_F(WaterNull, FlatPlanesBelowTheCameraAndTheOceanAskForReflections) {
  // Both planes lie under the camera at height 3 and differ only in box height: 0.02 is too thick
  // to count as flat, 0.005 is flat enough.
  Water thick, flat;
  MakePlane(thick, 0, 0.02f);
  MakePlane(flat, 0, 0.005f);
  Planes = {&thick};
  TheWater.update();
  EXPECT_FALSE(Renderer.reflectionRequested);
  // update() runs the under-water test as pass 2 and then lets the planes ask for reflections in
  // pass 1. The thick plane gets both passes but asks for nothing.
  EXPECT_EQ(Passes, (std::vector<Int>{2, 1}));

  Planes = {&flat};
  TheWater.update();
  ASSERT_TRUE(Renderer.reflectionRequested);
  EXPECT_EQ(Renderer.reflectionPriority, 0);
  // The mirror plane lies at the top of the box, 0 + 0.005, not at the quad's own height.
  EXPECT_NEAR(Flt(Renderer.reflectionPlane.pos.y), 0.005f, 1e-6f);

  // A camera below the box asks for nothing.
  Renderer.reflectionRequested = false;
  // Flat as well, but at height 4 over the camera's 3, so only the camera's side of the plane
  // decides here.
  Water high;
  MakePlane(high, 4, 0);
  Planes = {&high};
  TheWater.update();
  EXPECT_FALSE(Renderer.reflectionRequested);

  Renderer.reflectionRequested = false;
  TheWater.ocean = 1;
  TheWater.plane = PlaneM(VecD(0, -1, 0), Vec(0, 1, 0));
  Planes = {};
  TheWater.update();
  ASSERT_TRUE(Renderer.reflectionRequested);
  // The ocean asks with priority 1 where a plane asks with 0.
  EXPECT_EQ(Renderer.reflectionPriority, 1);
  EXPECT_TRUE(TheWater.oceanVisible);
}

TEST_F(WaterNull, WithReflectionsOffNoPlaneIsAsked) {
  Water flat;
  MakePlane(flat, 0, 0);
  Planes = {&flat};
  TheWater.reflection = 0;
  TheWater.update();
  EXPECT_FALSE(Renderer.reflectionRequested);
  // With reflections off the asking pass is left out altogether, and the under-water test still
  // runs.
  EXPECT_EQ(Passes, (std::vector<Int>{2}));
}

TEST_F(WaterNull, HowFarUnderTheCameraIsFollowsItsHeightOverThePlane) {
  D.viewActive.from = 0.1f;
  WaterMtrl m;
  struct Case {
    Flt above, amount;
    Bool set;
  };
  // The amounts follow 2 - above / from. With from at 0.1, a height of 0.15 gives 2 - 1.5 = 0.5
  // and a height of 0 gives 2. At 0.2 the amount reaches 0 and no material is set.
  for (const Case &c : {Case{0.2f, 0, false}, Case{0.15f, 0.5f, true}, Case{0.1f, 1, true}, Case{0, 2, true}}) {
    // Cleared for each case, since setUnder() keeps the larger amount and an earlier case would
    // hide a later one.
    TheWater.underMaterial = nullptr;
    TheWater.underAmount = 0;
    ActiveView.camPos = VecD(0, c.above, 0);
    TheWater.setUnder(PlaneM(VecD(0, 0, 0), Vec(0, 1, 0)), m, nullptr);
    EXPECT_EQ(TheWater.underMaterial == &m, c.set) << c.above;
    if (c.set) {
      EXPECT_NEAR(TheWater.underAmount, c.amount, 1e-5f) << c.above;
    }
  }
  // Fully under (amount 1): the planes are not drawn.
  ActiveView.camPos = VecD(0, 0.1, 0);
  TheWater.underMaterial = nullptr;
  TheWater.setUnder(PlaneM(VecD(0, 0, 0), Vec(0, 1, 0)), m, nullptr);
  EXPECT_TRUE(TheWater.fullyUnder());
  Passes.clear();
  // draw() returns before it reaches the callback, so not even a pass number is noted.
  TheWater.draw();
  EXPECT_TRUE(Passes.empty());
  // A smaller amount does not replace a larger one.
  TheWater.setUnder(PlaneM(VecD(0, -0.02, 0), Vec(0, 1, 0)), m, nullptr);
  EXPECT_NEAR(TheWater.underAmount, 1, 1e-5f);
  D.viewActive.from = 0.05f;
}

TEST_F(WaterNull, TheUnderWaterTestFindsThePlaneUnderTheLoweredCamera) {
  Water w;
  MakePlane(w, 0, 0);
  // The water reaches 2 below its surface, so the camera at -0.5 is inside it.
  w.depth = 2;
  Planes = {&w};
  Camera cam;
  cam.setFromAt(VecD(1, -0.5, 1), Vec(0, 0, 1));
  cam.set();
  // Leaves the under-water test as the one pass update() runs.
  TheWater.reflection = 0;
  TheWater.update();
  // TheWater is itself a water material and stands in for planes that have none.
  EXPECT_EQ(TheWater.underMaterial, &TheWater);  // the plane has no material of its own
  EXPECT_GT(TheWater.underAmount, 1);
}

TEST_F(WaterNull, OnlyDeferredFramesWithDrawLateOffDrawTheWaterEarly) {
  Water flat;
  MakePlane(flat, 0, 0);
  Planes = {&flat};
  TheWater.reflection = 0;
  void (*callback)() = Renderer.renderCallback;  // the frame forgets it at its end
  struct Case {
    Int type;
    Byte drawLate;
    Byte early;
  };
  // Type 0 is the deferred path and type 1 the forward one. Only the deferred frame with drawLate
  // at 0 draws early; the forward frame ignores that setting.
  for (const Case &c : {Case{0, 0, 1}, Case{0, 1, 0}, Case{1, 0, 0}}) {
    Renderer.setType(c.type);
    // Checks that the type was really taken, as the case would otherwise test the wrong path.
    ASSERT_EQ(Renderer.type, c.type);
    TheWater.drawLate = c.drawLate;
    Passes.clear();
    {
      // The frame runs with the display's lock held, and the inner block releases it before the
      // results are checked.
      SyncLocker lock(D.lock());
      Renderer(callback);
    }
    EXPECT_EQ(TheWater.earlyDrawn, c.early) << c.type << Int(c.drawLate);
    // The under-water test, then the draw pass, early or after the lights.
    EXPECT_EQ(Passes, (std::vector<Int>{2, 0})) << c.type << Int(c.drawLate);
    // The water's own buffers are released by the end of the frame, also after an early draw.
    EXPECT_FALSE(Renderer.waterColour);
    EXPECT_FALSE(Renderer.waterDepth);
  }
  TheWater.drawLate = 1;
  Renderer.setType(1);
  Renderer.renderCallback = callback;
}

TEST_F(WaterNull, TheOceanIsDrawnWhereTheViewSeesIt) {
  TheWater.reflection = 0;
  TheWater.plane = PlaneM(VecD(0, -1, 0), Vec(0, 1, 0));
  // Kept aside because a frame clears the renderer's callback, and draws() runs several frames.
  void (*callback)() = Renderer.renderCallback;
  auto draws = [&] {
    const Long before = null->calls("drawIndexed");
    SyncLocker lock(D.lock());
    Renderer(callback);
    return null->calls("drawIndexed") - before;
  };
  // The scene's own draws are the baseline, so the ocean shows as exactly one indexed draw more.
  const Long without = draws();
  TheWater.ocean = 1;
  const Long with = draws();
  EXPECT_TRUE(TheWater.oceanVisible);
  EXPECT_EQ(with, without + 1);
  // Looking up at the sky from above it, the ocean is out of view.
  Camera cam;
  // The view runs along the y axis here, so the camera gets an up vector that is not parallel to
  // it.
  cam.setFromAt(VecD(0, 3, 0), Vec(0, 1, 0), Vec(0, 0, 1));
  cam.set();
  EXPECT_EQ(draws(), without);
  EXPECT_FALSE(TheWater.oceanVisible);
  Renderer.renderCallback = callback;
}

TEST_F(WaterNull, TheReflectionsRenderTypeIsClampedAndAutomaticBelowZero) {
  TheWater.reflectionRenderType(5);
  // Type 5 is over the highest type, 1, and is brought down to it. A negative type leaves 0 in
  // both the renderer and TheWater.
  EXPECT_EQ(Renderer.typeAlt, 1);
  TheWater.reflectionRenderType(-1);
  EXPECT_EQ(Renderer.typeAlt, 0);
  EXPECT_EQ(TheWater.reflectionType, 0);
}

TEST(Water, TheOceanMeshSpreadsItsOuterRing) {
  // The two ends land 3 beyond the unit range's edges measured from the middle: 0.5 + 3 and 0.5 -
  // 3, while 0.5 stays in place.
  EXPECT_EQ(WaterOceanTex(1), 3.5f);
  EXPECT_EQ(WaterOceanTex(0), -2.5f);
  EXPECT_EQ(WaterOceanTex(0.5f), 0.5f);
  WaterClass w;
  w.create();
  ASSERT_GT(w.oceanBase.vtx.num, 4);
  // Each minimum starts at 1 and each maximum at 0, so the checks below pass only if some vertex
  // really reaches each end.
  Flt lo = 1, hi = 0, ylo = 1, yhi = 0;
  for (Int i = 0; i < w.oceanBase.vtx.num; ++i) {
    lo = Min(lo, w.oceanBase.vtx.tex0[i].x);
    hi = Max(hi, w.oceanBase.vtx.tex0[i].x);
    ylo = Min(ylo, w.oceanBase.vtx.pos[i].y);
    yhi = Max(yhi, w.oceanBase.vtx.pos[i].y);
  }
  EXPECT_EQ(lo, -2.5f);
  EXPECT_EQ(hi, 3.5f);
  EXPECT_EQ(ylo, 0);
  EXPECT_EQ(yhi, 1);
  w.del();
}

// A 20 x 20 patch of four by four quads at height 0, the eye 2 above its near edge (z = 0).
MeshBase Patch() {
  // 25 vertices in five rows of five, 5 apart, with x from -10 to 10 and z from 0 to 20.
  MeshBase m(25, 0, 0, 16, VTX_POS | QUAD_IND);
  for (Int z = 0; z <= 4; ++z)
    for (Int x = 0; x <= 4; ++x) m.vtx.pos[z * 5 + x] = Vec(x * 5.0f - 10, 0, z * 5.0f);
  for (Int z = 0; z < 4; ++z)
    for (Int x = 0; x < 4; ++x) {
      Int a = z * 5 + x;
      // From a corner the order goes one row on, across, and back, so the normals point up. For a
      // = 0 the quad is 0, 5, 6, 1.
      m.quad.ind[z * 4 + x] = VecI4(a, a + 5, a + 6, a + 1);
    }
  return m;
}
Flt Area(const MeshBase &m, Int t) {
  const VecI &f = m.tri.ind[t];
  // Half the length of the cross product of two edges, so the winding does not matter here; it is
  // checked separately.
  return Cross(m.vtx.pos[f.y] - m.vtx.pos[f.x], m.vtx.pos[f.z] - m.vtx.pos[f.x]).length() * 0.5f;
}

TEST(Water, TessellationIsFinerNearTheEyeAndCoversThePatchOnce) {
  MeshBase fine;
  const Vec eye(0, 2, 0);
  WaterTessellate(Patch(), eye, 60, fine);
  Int nearHalf = 0, farHalf = 0;
  Flt covered = 0;
  for (Int t = 0; t < fine.tri.num; ++t) {
    const VecI &f = fine.tri.ind[t];
    Flt z = (fine.vtx.pos[f.x].z + fine.vtx.pos[f.y].z + fine.vtx.pos[f.z].z) / 3;
    (z < 10 ? nearHalf : farHalf)++;
    covered += Area(fine, t);
    // Each kept triangle's longest edge is short for its distance, or the levels ran out.
    Flt edge = Max(Dist(fine.vtx.pos[f.x], fine.vtx.pos[f.y]),
                   Max(Dist(fine.vtx.pos[f.y], fine.vtx.pos[f.z]), Dist(fine.vtx.pos[f.z], fine.vtx.pos[f.x])));
    // Halving the longest edge of such a right triangle shortens it by the square root of 2, so
    // eight halvings leave a sixteenth: about 7.07 / 16 = 0.44.
    EXPECT_GE(edge, 5.0f * std::sqrt(2.0f) / 16 - 1e-3f);  // at most 8 halvings of a quad's diagonal
  }
  EXPECT_GT(nearHalf, farHalf * 3) << nearHalf << " near, " << farHalf << " far";
  // The patch measures 20 by 20. Overlapping triangles would raise the sum over 400 and gaps would
  // lower it.
  EXPECT_NEAR(covered, 400, 1e-2f);
  // The winding stays: every normal points up, as the quads' do.
  for (Int t = 0; t < fine.tri.num; ++t) {
    const VecI &f = fine.tri.ind[t];
    EXPECT_GT(Cross(fine.vtx.pos[f.y] - fine.vtx.pos[f.x], fine.vtx.pos[f.z] - fine.vtx.pos[f.x]).y, 0) << t;
  }
  // Seen from far away nothing is split: two triangles a quad.
  MeshBase coarse;
  WaterTessellate(Patch(), Vec(0, 5000, 0), 60, coarse);
  EXPECT_EQ(coarse.tri.num, 32);
}

TEST(Water, HeightAtInterpolatesASlopedQuadInsideItsBox) {
  Water w;
  w.base.create(4, 0, 0, 1, VTX_POS);
  // The surface rises with z alone, as z / 2, so each expected height can be read from the point's
  // z: 1.5 gives 0.75.
  const Vec c[4] = {Vec(0, 0, 0), Vec(0, 1, 2), Vec(2, 1, 2), Vec(2, 0, 0)};
  for (Int i = 0; i < 4; ++i) w.base.vtx.pos[i] = c[i];
  w.base.quad.ind[0] = VecI4(0, 1, 2, 3);
  w.box = Box(Vec(0, 0, 0), Vec(2, 1, 2));
  // Points count down to 1 under the box, so y = -0.9 still hits and y = -1.5 misses.
  w.depth = 1;
  struct Case {
    Vec p;
    Bool hit;
    Flt h;
  };
  // The second and third points lie on opposite sides of the diagonal from the first to the third
  // corner, so both halves of the quad are tried. The point's own y decides only whether it hits,
  // not the height returned.
  for (const Case &k : {Case{Vec(1, 0.4f, 1), true, 0.5f}, Case{Vec(0.5f, -0.9f, 1.5f), true, 0.75f},
                        Case{Vec(1, 0.2f, 0.25f), true, 0.125f}, Case{Vec(3, 0.5f, 1), false, 0},
                        Case{Vec(1, 1.5f, 1), false, 0}, Case{Vec(1, -1.5f, 1), false, 0}}) {
    // A height the slope cannot have, so a hit that stored nothing would show.
    Flt h = -9;
    EXPECT_EQ(w.heightAt(k.p, h), k.hit) << k.p.x << "," << k.p.y << "," << k.p.z;
    if (k.hit) {
      EXPECT_NEAR(h, k.h, 1e-5f);
    }
  }
}

std::vector<Byte> MaterialBytes(const WaterMtrl &m) {
  File f;
  f.writeMem();
  EXPECT_TRUE(m.save(f, nullptr));
  std::vector<Byte> b(size_t(f.size()));
  // Writing leaves the position at the end, so it goes back to the start before the bytes are
  // read.
  f.pos(0);
  f.get(b.data(), Long(b.size()));
  return b;
}

TEST(Water, AMaterialOfAnotherVersionOrCutShortLoadsTheDefaults) {
  WaterMtrl src;
  src.density = 0.8f;
  src.color = Vec(1, 0, 0);
  std::vector<Byte> good = MaterialBytes(src);
  {
    File f(good.data(), Int(good.size()));
    WaterMtrl m;
    ASSERT_TRUE(m.load(f, nullptr));
    EXPECT_EQ(m.density, 0.8f);
    EXPECT_EQ(m.color.x, 1);
  }
  // Two ways to fail: a changed first byte, which belongs to the version, and data that stops
  // after 40 bytes with the version intact.
  std::vector<Byte> v1 = good, cut(good.begin(), good.begin() + 40);
  v1[0] = 1;
  for (const std::vector<Byte> *b : {&v1, &cut}) {
    File f(b->data(), Int(b->size()));
    WaterMtrl m;
    // Neither the default nor the stored value, so finding 0.3 afterwards proves that the failed
    // load reset the material instead of leaving it alone.
    m.density = 0.9f;
    EXPECT_FALSE(m.load(f, nullptr));
    EXPECT_EQ(m.density, 0.3f);
    EXPECT_EQ(m.color.y, 0.5f);
  }
}

TEST(Water, APlaneRoundTripsAndAFailedReadClearsIt) {
  Water w;
  w.base.create(3, 0, 1, 0, VTX_POS);
  w.base.vtx.pos[1] = Vec(1, 0, 0);
  w.base.vtx.pos[2] = Vec(0, 0, 1);
  w.base.tri.ind[0] = VecI(0, 1, 2);
  w.kind = 1;
  w.depth = 3;
  w.box = Box(Vec(0, 0, 0), Vec(1, 0, 1));
  File f;
  f.writeMem();
  ASSERT_TRUE(w.save(f, nullptr));
  Long size = f.size();
  f.pos(0);
  Water r;
  ASSERT_TRUE(r.load(f, nullptr));
  EXPECT_EQ(r.kind, 1);
  EXPECT_EQ(r.depth, 3);
  EXPECT_EQ(r.base.tri.num, 1);
  std::vector<Byte> b(static_cast<size_t>(size));
  f.pos(0);
  f.get(b.data(), size);
  // Without its last 6 bytes the read must fail. It goes into r, which still holds the good plane,
  // so kind and depth have to drop from 1 and 3 to 0.
  b.resize(b.size() - 6);
  File g(b.data(), Int(b.size()));
  EXPECT_FALSE(r.load(g, nullptr));
  EXPECT_EQ(r.kind, 0);
  EXPECT_EQ(r.depth, 0);
}

// Decals and fur ----------------------------------------------------------------------------------
class DecalNull : public Ko::Test::NullRenderer {
 protected:
  void SetUp() override {
    Ko::Test::NullRenderer::SetUp();
    ASSERT_TRUE(colour.create(2, 2, 1, R8G8B8A8, IMAGE_2D, 1));
    // Decals read the scene's depth, so the fixture provides a target and makes sure it can be
    // read. TearDown lets go of it before the display goes.
    Renderer.depth = Renderer.defaultDepth;
    ASSERT_TRUE(Renderer.depthIsReadable());
    Camera cam;
    cam.setFromAt(VecD(0, 2, -6), Ahead());
    cam.set();
    // The overlay stage, in which static decals are drawn.
    Renderer.stage = 3;
  }
  void TearDown() override {
    Renderer.depth.clear();
    Renderer.stage = 0;
    colour.del();
    // Cached states outlive the display: back to how it starts.
    D.alpha(1);
    D.depthWrite(true);
    D.stencil(0);
    Ko::Test::NullRenderer::TearDown();
  }
  Image colour;
};

TEST_F(DecalNull, AMaterialWithoutAColourImageNeverDraws) {
  Material plain;
  Decal d;
  d.material(&plain);
  const Long draws = null->calls("drawIndexed");
  d.drawStatic(1);
  EXPECT_EQ(null->calls("drawIndexed"), draws);
  // Without a colour image no shader is chosen at all, and that is what keeps drawStatic() from
  // drawing.
  for (auto &row : d.shaders) EXPECT_TRUE(row[0] == nullptr && row[1] == nullptr);
}

TEST_F(DecalNull, TheCameraInsideTheBoxTakesTheFullScreenVariant) {
  Material m;
  m.images[MATERIAL_COL] = &colour;
  Decal d;
  d.material(&m);
  ASSERT_NE(d.shaders[1][0], nullptr);
  // The first index of shaders tells whether the camera is inside the box: 1 holds the full-screen
  // variant, 0 the one that draws the box.
  EXPECT_EQ(d.shaders[1][0], DecalShaders.Decal[0][2]);
  EXPECT_EQ(d.shaders[0][0], DecalShaders.Decal[0][0]);
  d.matrix = Matrix(1.0f);
  // The box is stretched along x only. The camera at (0, 2, -6) is outside it and the one at (0,
  // 0.5, 0) is inside.
  d.matrix.x *= 2;
  d.matrix.pos = Vec(0, 0, 0);
  struct Case {
    VecD cam;
    Shader *expected;
  };
  for (const Case &c : {Case{VecD(0, 2, -6), DecalShaders.Decal[0][0]}, Case{VecD(0, 0.5, 0), DecalShaders.Decal[0][2]}}) {
    Camera cam;
    cam.setFromAt(c.cam, Ahead());
    cam.set();
    // The two variants may draw with different calls, so both kinds are counted together and
    // exactly one more is expected.
    const Long draws = null->calls("drawIndexed") + null->calls("draw");
    d.drawStatic(0.75f);
    EXPECT_EQ(null->calls("drawIndexed") + null->calls("draw"), draws + 1) << c.cam.y;
    EXPECT_EQ(null->boundShader(Platform::GPU_STAGE_PIXEL), c.expected->shaders[3]);
  }
  const Flt *p = Floats("DecalParams");
  EXPECT_EQ(p[0], -5.0000005f);
  EXPECT_EQ(p[1], 5.0000005f);
  // The third value is the alpha handed to drawStatic().
  EXPECT_EQ(p[2], 0.75f);
  // The material and its image belong to the test, so both links are cut before the destructors
  // run.
  m.images[MATERIAL_COL] = nullptr;
  d.materialRef.clear();
}

TEST_F(DecalNull, AnUnknownVersionFailsAndResets) {
  Decal d;
  d.flags = 1;
  d.color = Vec4(1, 0, 0, 0.5f);
  d.matrix.pos = Vec(3, 0, 0);
  File f;
  f.writeMem();
  ASSERT_TRUE(d.save(f));
  f.pos(0);
  Decal r;
  ASSERT_TRUE(r.load(f));
  EXPECT_EQ(r.flags, 1);
  EXPECT_EQ(r.matrix.pos.x, 3);
  File bad;
  bad.writeMem();
  bad.putUInt(1);
  bad.put(&d.color, sizeof(d.color));
  bad.pos(0);
  // r still holds the good decal, so the checks below show a reset. The alpha going from 0.5 to 1
  // is telling, while the red of 1 is the same in both.
  EXPECT_FALSE(r.load(bad));
  EXPECT_EQ(r.flags, 0);
  EXPECT_EQ(r.color.x, 1);
  EXPECT_EQ(r.color.w, 1);
  EXPECT_EQ(r.matrix.pos.x, 0);
}

TEST_F(DecalNull, FurShellsFollowTheDensity) {
  EXPECT_EQ(Fur.image, nullptr);  // no "Img/fur.img" here: no error either
  ASSERT_NE(Fur.FurStep, nullptr);
  Shader *t = MainShaders.Simple;
  struct Case {
    Flt x;
    Int draws;
    Flt last;
  };
  // At 0.25, 23 draws ending at shell 46 fit steps of two: 2, 4 and so on to 46. At 1 each shell
  // from 1 to 47 is drawn, and a density of 0 or less gives the same.
  for (const Case &c : {Case{0.25f, 23, 46}, Case{1, 47, 47}, Case{0, 47, 47}, Case{-1, 47, 47}}) {
    EXPECT_EQ(FurClass::Shells(c.x), c.draws);
    const Long draws = null->calls("drawIndexed");
    Fur.draw(*t, c.x, 36);
    EXPECT_EQ(null->calls("drawIndexed") - draws, c.draws) << c.x;
    // Each shell overwrites the parameter, so after draw() it holds the last one: 46 / 48 for the
    // sparse case, with 1 added in the second value.
    const Flt *s = Floats("FurStep");
    EXPECT_NEAR(s[0], c.last / 48, 1e-6f);
    EXPECT_NEAR(s[1], 1 + c.last / 48, 1e-6f);
  }
}
}  // namespace
}  // namespace Ko
