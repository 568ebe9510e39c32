// The renderer's frame on the null device: the stages and views a recording callback sees, the
// frame's targets, the reflection pass and the shadow fade constants.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/draw_lists.h"
#include "engine/graphics/renderer/water.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/virtual_reality.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
struct Seen {
  Int stage, view;
  Bool reflection;
  VecI2 colourSize;
  Bool intoOutput;
};
std::vector<Seen> Log;
void (*OnPrepare)() = nullptr;
// The water's stage 11, kept apart from the frame's own stages: the pass the water calls it in
// (0 draw, 1 reflection requests, 2 under-water test), whether a reflection was there to read,
// and how many of the frame's own stages came before.
struct WaterSeen {
  Int pass;
  Bool reflection;
  size_t after;
  bool operator==(const WaterSeen &) const = default;
};
std::vector<WaterSeen> WaterLog;
// Set: the water's request pass asks for a reflection as a flat plane below the camera does.
Int ReflectionShift = -1;

void Record() {
  if (Renderer.stage == 11) {
    WaterLog.push_back({TheWater.pass, Renderer.reflection ? true : false, Log.size()});
    if (TheWater.pass == 1 && ReflectionShift >= 0) Renderer.requestReflection(PlaneM(), 0, false, ReflectionShift);
    return;
  }
  RenderTarget *c = Renderer.colour.target();
  Log.push_back({Renderer.stage, Renderer.viewIndex, Renderer.reflectionActive, c ? VecI2(c->w(), c->h()) : VecI2(),
                 Renderer.drawsIntoOutput()});
  if (Renderer.stage == 14 && OnPrepare) OnPrepare();
}

std::vector<Int> Stages(Bool reflection = false) {
  std::vector<Int> s;
  for (const Seen &e : Log)
    if (e.reflection == reflection) s.push_back(e.stage);
  return s;
}

class Frame : public Ko::Test::NullRenderer {
 protected:
  void SetUp() override {
    Ko::Test::NullRenderer::SetUp();
    Log.clear();
    WaterLog.clear();
    OnPrepare = nullptr;
    ReflectionShift = -1;
    Renderer.setType(1);
    ASSERT_EQ(Renderer.type, 1);
    // Bloom, on by default, gives the frame a colour of its own; these frames draw straight
    // into the output.
    D.bloomAllowed = false;
  }
  void TearDown() override {
    Renderer.combine = false;
    Renderer.debugShow = 0;
    Renderer.target = nullptr;
    Renderer.reflectionRequested = false;
    D.outlineMode = 2;
    D.bloomAllowed = true;
    D.shadowRangeFrac = D.shadowFadeFrac = 1;
    VirtualReality.setApi(nullptr);
    Ko::Test::NullRenderer::TearDown();
  }
  // A depth target as a device makes one whose format cannot be sampled.
  static void Unreadable(RenderTarget &t) {
    ASSERT_TRUE(t.create(VecI2(320, 180), D24S8, IMAGE_DS, 1));
    Platform::GpuRelease(t.view);
    ASSERT_FALSE(t.depthReadable());
  }
  void frame() {
    SyncLocker lock(D.lock());
    Renderer(Record);
  }
};

TEST_F(Frame, AForwardFrameCallsTheStagesInOrder) {
  frame();
  EXPECT_EQ(Stages(), (std::vector<Int>{14, 0, 3, 10, 7, 5, 4}));
  // The water's under-water test and reflection requests come before the frame, its draw after
  // the overlay and before the sky's clouds.
  EXPECT_EQ(WaterLog, (std::vector<WaterSeen>{{2, false, 0}, {1, false, 0}, {0, false, 3}}));
  EXPECT_EQ(Renderer.renderCallback, nullptr);
  EXPECT_FALSE(Renderer.colour);

  struct Case {
    const char *what;
    Byte outline, debugShow;
    Bool readableDepth;
    std::vector<Int> stages, waterPasses;
  } cases[] = {
      {"no outline", 0, 0, true, {14, 0, 3, 10, 7, 5}, {2, 1, 0}},
      {"no readable depth", 2, 0, false, {14, 0, 3, 7, 4}, {2, 1, 0}},
      {"debug show 2 is deferred only", 2, 2, true, {14, 0, 3, 10, 7, 5, 4}, {2, 1, 0}},
      {"debug show 1 ends after the overlay", 2, 1, true, {14, 0, 3}, {2, 1}},
  };
  RenderTarget plain;
  Unreadable(plain);
  RenderTarget *ownDepth = Renderer.defaultDepth;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Log.clear();
    WaterLog.clear();
    D.outlineMode = c.outline;
    Renderer.debugShow = c.debugShow;
    Renderer.defaultDepth = c.readableDepth ? ownDepth : &plain;
    frame();
    EXPECT_EQ(Stages(), c.stages);
    std::vector<Int> passes;
    for (const WaterSeen &w : WaterLog) passes.push_back(w.pass);
    EXPECT_EQ(passes, c.waterPasses);
  }
  Renderer.defaultDepth = ownDepth;
}

struct TwoEyes : VirtualRealityApi {
  RenderTarget eyes;
  Bool active() const override { return true; }
  RenderTarget *getRender() override { return &eyes; }
};

TEST_F(Frame, StereoDrawsEveryViewStageTwiceFromTheLastView) {
  TwoEyes vr;
  ASSERT_TRUE(vr.eyes.create(VecI2(640, 180), R8G8B8A8_SRGB, IMAGE_RT, 1));
  VirtualReality.setApi(&vr);
  frame();
  std::vector<std::pair<Int, Int>> seen;
  for (const Seen &e : Log) seen.emplace_back(e.stage, e.view);
  EXPECT_EQ(seen, (std::vector<std::pair<Int, Int>>{
                      {14, 0}, {0, 1}, {0, 0}, {3, 1}, {3, 0}, {10, 1}, {10, 0}, {7, 1}, {7, 0}, {5, 1}, {5, 0}, {4, 1}, {4, 0}}));
  EXPECT_EQ(Renderer.viewCount, 1);  // single view again after the frame
  VirtualReality.setApi(nullptr);
}

TEST_F(Frame, ACombinedFrameKeepsTheOutput) {
  RenderTarget &out = *Renderer.defaultColor;
  const Flt held[4] = {0.5f, 0.5f, 0.5f, 1};
  auto corner = [&out] {
    std::vector<Byte> rows(size_t(out.hwSize.x) * out.hwSize.y * 4);
    EXPECT_TRUE(Display::device->readTexture(out.texture, 0, rows.data(), out.hwSize.x * 4, Int(rows.size())));
    return Int(rows[0]);
  };
  Renderer.combine = true;
  Display::device->clearRenderTarget(out.rtv, held);
  frame();
  EXPECT_EQ(corner(), 188);  // what the output held, stored in sRGB
  EXPECT_EQ(Stages(), (std::vector<Int>{14, 0, 3, 10, 7, 5, 4}));
  EXPECT_TRUE(Log[0].intoOutput);
  // Not combining: the first pass clears the colour.
  Renderer.combine = false;
  Display::device->clearRenderTarget(out.rtv, held);
  frame();
  EXPECT_EQ(corner(), 0);
}

TEST_F(Frame, ShadowFadeConstants) {
  ShaderParam *p = MainShaders.ShdRangeMulAdd;
  ASSERT_TRUE(p && p->data);
  D.viewRange(100);
  struct Case {
    Flt fade;
    Vec2 expected;
  } cases[] = {{1.0f, Vec2(0, 0)}, {0.5f, Vec2(1.0f / 7500, -1.0f / 3)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fade);
    D.shadowFadeFrac = c.fade;
    frame();
    Vec2 v;
    std::memcpy(&v, p->data, sizeof(v));
    EXPECT_NEAR(v.x, c.expected.x, 1e-9);
    EXPECT_NEAR(v.y, c.expected.y, 1e-6);
    EXPECT_EQ(Renderer.shadowRange, 100);
  }
}

TEST_F(Frame, TheForwardPathDrawsIntoTheOutputUnlessTheDensityDiffers) {
  frame();
  ASSERT_FALSE(Log.empty());
  EXPECT_TRUE(Log[0].intoOutput);
  EXPECT_EQ(Log[0].colourSize, VecI2(320, 180));

  Log.clear();
  ASSERT_TRUE(D.setDensityByte(63));
  frame();
  EXPECT_FALSE(Log[0].intoOutput);
  EXPECT_EQ(Log[0].colourSize, VecI2(160, 90));
  D.setDensityByte(127);
}

TEST_F(Frame, AReflectionRendersFirstAtItsReducedDensity) {
  EXPECT_EQ(RendererClass::ReflectionDensity(127, 2), 31);
  EXPECT_EQ(RendererClass::ReflectionDensity(0, 2), 0);
  ReflectionShift = 2;
  frame();
  // The reflection renders deferred, with its ambient stage after the lights.
  EXPECT_EQ(Stages(true), (std::vector<Int>{14, 0, 2, 10, 7}));
  EXPECT_EQ(Stages(false), (std::vector<Int>{14, 0, 3, 10, 7, 5, 4}));
  ASSERT_FALSE(Log.empty());
  EXPECT_EQ(Log[0].colourSize, VecI2(80, 45));  // density 31 of 320 x 180
  // The water draws over the reflection, which goes with the water's pass.
  EXPECT_EQ(WaterLog, (std::vector<WaterSeen>{{2, false, 0}, {1, false, 0}, {0, true, 8}}));
  EXPECT_FALSE(Renderer.reflection);
  EXPECT_FALSE(Renderer.reflectionActive);

  // A request of lower or equal priority than the pending one is ignored.
  Renderer.reflectionRequested = false;
  Renderer.requestReflection(PlaneM(), 5, false, 1);
  Renderer.requestReflection(PlaneM(), 5, true, 3);
  Renderer.requestReflection(PlaneM(), 4, true, 3);
  EXPECT_EQ(Renderer.reflectionShift, 1);
  EXPECT_FALSE(Renderer.reflectionShadows);
  Renderer.requestReflection(PlaneM(), 6, true, 3);
  EXPECT_EQ(Renderer.reflectionShift, 3);
  Renderer.reflectionRequested = false;
}

TEST_F(Frame, EarlyZEntriesClearTheDepthOnce) {
  static Mesh cube;
  cube.lod0.setParts(1);
  EXPECT_NE(Renderer.earlyZTechnique, nullptr);  // the default material's, from the renderer's creation
  OnPrepare = [] { MeshDraws.earlyZ[1].New().render = &cube.lod0.parts[0].render; };
  null->resetCalls();
  frame();
  EXPECT_EQ(null->calls("clearDepthStencil"), 1);
  EXPECT_EQ(null->drawnInstances(), std::vector<Int>{1});
  EXPECT_FALSE(HasEarlyZ());
}

TEST_F(Frame, DeferredWithoutAReadableDepthFinishesForward) {
  Renderer.setType(0);
  ASSERT_EQ(Renderer.type, 0);  // the null device answers that it can
  // The pool's depth of the frame's size loses its shader view, as on a device whose depth
  // format cannot be sampled; the frame takes that free target again.
  {
    RenderTargetPtr pooled;
    pooled.getDepth(320, 180, 1, false);
    Platform::GpuRelease(pooled->view);
  }
  frame();
  // Forward again: into the output with the display's own depth.
  EXPECT_EQ(Stages(), (std::vector<Int>{14, 0, 3, 10, 7, 5, 4}));
  EXPECT_TRUE(Log[0].intoOutput);
  EXPECT_EQ(Renderer.type, 1);
  EXPECT_EQ(Renderer.typeActive, 1);
  // The pooled depth without its view would stay for later displays' frames.
  RenderTargetPoolDropIdle();
  Renderer.typeAlt = 0;
}
}  // namespace
}  // namespace Ko

namespace Ko {
namespace {
TEST_F(Frame, ADeferredFrameClearsItsColourAndNormalTargets) {
  Renderer.setType(0);
  ASSERT_EQ(Renderer.type, 0);
  frame();  // the pool makes (and clears) its targets once
  Log.clear();
  null->resetCalls();
  frame();
  EXPECT_EQ(Stages(), (std::vector<Int>{14, 0, 3, 2, 10, 7, 5, 4}));
  EXPECT_FALSE(Log[0].intoOutput);  // deferred always takes a colour target of its own
  // Colour, normals, and the light buffer that carries the ambient light of a frame without
  // lights.
  EXPECT_EQ(null->calls("clearRenderTarget"), 3);
  EXPECT_EQ(null->calls("clearDepthStencil"), 1);
  EXPECT_EQ(Renderer.typeActive, 0);
  EXPECT_FALSE(Renderer.normal);  // released with the frame
}
}  // namespace
}  // namespace Ko
