// The frame's lights on the null device: which are added, the limit and fade-in, the forward
// main light and variants, the deferred ball's faces, and the forward passes per light.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/display_states.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/water.h"
#include "engine/graphics/shader_main.h"
#include "engine/math/render_link.h"
#include "engine/platform/gpu/gpu.h"
#include "engine/platform/gpu/gpu_null.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
class LightList : public Ko::Test::NullRenderer {
 protected:
  void SetUp() override {
    Ko::Test::NullRenderer::SetUp();
    Lights.clear();
    Cam.setFromAt(VecD(0, 0, 0), Vec(0, 0, 1));
    Cam.set();
  }
  void TearDown() override {
    Lights.clear();
    D.maxLights = 0;
    D.shadowMode = 1;
    D.shadowSplits = 6;
    Renderer.lightVolumes = false;
    Ko::Test::NullRenderer::TearDown();
  }
  // The light buffers and the frame's colour and depths back to the pool, the main targets bound.
  static void ReleaseLitTargets() {
    Renderer.lightBuffer.clear();
    Renderer.lightBuffer1.clear();
    Renderer.colour.clear();
    Renderer.depth1.clear();
    Renderer.depth.clear();
    Renderer.setMainTargets();
  }
  static LightPoint Point(Flt power, const VecD &pos, const Vec &color = Vec(1, 1, 1)) {
    LightPoint p;
    p.power = power;
    p.pos = pos;
    p.color = color;
    return p;
  }
  static LightDir Dir(const Vec &color) {
    LightDir d;
    d.dir = Vec(0, -1, 0);
    d.color = color;
    return d;
  }
};

TEST_F(LightList, WeakOrHiddenLightsAreNotAdded) {
  Dir(Vec(0, 0, 0)).add();
  Point(0.4f, VecD(0, 0, 5), Vec(0.001f, 0.001f, 0.001f)).add();  // 0.0004 is below 1/2048
  Point(2, VecD(0, 0, -100)).add();                               // behind the camera, out of reach
  LightLinear hidden;
  hidden.range = 1;
  hidden.pos = VecD(0, 0, -10);
  hidden.color = Vec(1, 1, 1);
  hidden.add();
  EXPECT_EQ(Lights.count(), 0);

  Point(0.4f, VecD(0, 0, 5), Vec(0.002f, 0, 0)).add();
  Dir(Vec(0.5f, 0.5f, 0.5f)).add(false);
  ASSERT_EQ(Lights.count(), 2);
  EXPECT_EQ(Lights[0].kind, LIGHT_POINT);
  EXPECT_EQ(Lights[1].kind, LIGHT_DIR);
  EXPECT_EQ(Lights[1].rect.min, D.viewRectUnits.min);
  EXPECT_EQ(Lights[1].rect.max, D.viewRectUnits.max);
  EXPECT_FLOAT_EQ(LightPoint::Range(2), 32);

  // Further forward passes re-run the prepare stage: their lights are not added again.
  Renderer.firstPass = false;
  Dir(Vec(1, 1, 1)).add();
  Renderer.firstPass = true;
  EXPECT_EQ(Lights.count(), 2);
}

TEST_F(LightList, ShadowNeedsTheShadowModeAndOpacityIsClamped) {
  ASSERT_NE(Renderer.shadowMap, nullptr);
  Point(2, VecD(0, 0, 5)).add(3);
  Point(2, VecD(0, 0, 5)).add(0.0001f);
  Dir(Vec(1, 1, 1)).add(true);
  D.shadowMode = 0;
  Point(2, VecD(0, 0, 5)).add(1);
  ASSERT_EQ(Lights.count(), 4);
  EXPECT_TRUE(Lights[0].shadow);
  EXPECT_EQ(Lights[0].shadowOpacity, 1);
  EXPECT_FALSE(Lights[1].shadow);
  EXPECT_EQ(Lights[1].shadowOpacity, 0);
  EXPECT_TRUE(Lights[2].shadow);
  EXPECT_EQ(Lights[2].shadowOpacity, 1);
  EXPECT_FALSE(Lights[3].shadow);
}

TEST_F(LightList, TheLimitKeepsTheMostImportant) {
  Point(2, VecD(0, 0, 3)).add(0);
  Dir(Vec(0.5f, 0.5f, 0.5f)).add(false);
  Point(2, VecD(0, 0, 1)).add(0);
  D.maxLights = 0;
  LimitLights(1 / 60.0f);
  EXPECT_EQ(Lights.count(), 3);  // no limit
  D.maxLights = 2;
  LimitLights(1 / 60.0f);
  ASSERT_EQ(Lights.count(), 2);
  EXPECT_EQ(Lights[0].kind, LIGHT_DIR);  // importance 0.5
  EXPECT_EQ(Lights[1].kind, LIGHT_POINT);
  EXPECT_EQ(Lights[1].point.pos, VecD(0, 0, 1));  // 2 against 10
  // Unkeyed lights are not faded.
  EXPECT_EQ(Lights[1].point.color, Vec(1, 1, 1));
}

TEST_F(LightList, KeyedLightsFadeInAndRestartAfterAFrameAway) {
  D.maxLights = 8;
  Int key = 0;
  auto frame = [&](Bool present) {
    Lights.clear();
    Point(2, VecD(0, 0, 3)).add(0, nullptr);
    if (present) Point(2, VecD(0, 0, 4)).add(0, &key);
    LimitLights(1 / 60.0f);
    return present ? Lights[1].point.color.x : 0;
  };
  EXPECT_NEAR(frame(true), 0.0025f, 1e-6f);
  EXPECT_NEAR(frame(true), 0.01f, 1e-6f);
  for (Int i = 3; i < 20; ++i) frame(true);
  EXPECT_NEAR(frame(true), 1, 1e-5f);  // the 20th
  EXPECT_NEAR(frame(true), 1, 1e-6f);
  frame(false);
  EXPECT_NEAR(frame(true), 0.0025f, 1e-6f);
}

TEST_F(LightList, TheBrightestDirectionalGoesFirst) {
  Point(2, VecD(0, 0, 3)).add(0);
  Dir(Vec(0.3f, 0.3f, 0.3f)).add(false);
  Dir(Vec(0.6f, 0.2f, 0.2f)).add(false);
  Dir(Vec(0.6f, 0.1f, 0.1f)).add(false);  // a tie: the later one
  BrightestDirectionalFirst();
  EXPECT_EQ(Lights[0].kind, LIGHT_DIR);
  EXPECT_EQ(Lights[0].dir.color.y, 0.1f);
  EXPECT_EQ(Lights[3].kind, LIGHT_POINT);
}

TEST_F(LightList, AShadowingPointLightIsMainOverAShadowingDirectional) {
  Dir(Vec(1, 1, 1)).add(true);
  Point(2, VecD(0, 0, 60)).add(1);
  BrightestDirectionalFirst();
  ASSERT_TRUE(Lights[0].shadow && Lights[1].shadow);
  EXPECT_EQ(ForwardMainLight(), 1);
  // Without the point's shadow the directional light wins by covering the whole view.
  Lights[1].shadow = false;
  EXPECT_EQ(ForwardMainLight(), 0);
  Lights.clear();
  EXPECT_EQ(ForwardMainLight(), -1);
}

TEST_F(LightList, ForwardVariants) {
  Dir(Vec(1, 1, 1)).add(false);
  Dir(Vec(1, 1, 1)).add(true);
  Point(2, VecD(0, 0, 5)).add(0);
  Point(2, VecD(0, 0, 5)).add(1);
  LightLinear l;
  l.range = 5;
  l.pos = VecD(0, 0, 5);
  l.color = Vec(1, 1, 1);
  l.add(0);
  l.add(1);
  ASSERT_EQ(Lights.count(), 6);
  D.shadowSplits = 4;
  const Int expected[] = {2, 6, 9, 10, 11, 12};
  for (Int i = 0; i < 6; ++i) EXPECT_EQ(ForwardVariant(&Lights[i]), expected[i]) << i;
  EXPECT_EQ(ForwardVariant(nullptr), 1);
  // The forward path rounds the cascades up to even.
  struct {
    Byte option;
    Int deferred, forward;
  } cascades[] = {{1, 1, 2}, {3, 3, 4}, {6, 6, 6}};
  for (auto &c : cascades) {
    D.shadowSplits = c.option;
    EXPECT_EQ(ShadowCascades(false), c.deferred);
    EXPECT_EQ(ShadowCascades(true), c.forward);
  }
}

TEST_F(LightList, ABallSeenFromOutsideDrawsItsFrontFaces) {
  Point(2, VecD(0, 0, 96)).add(0);  // range 32, seen from 3 r
  ASSERT_EQ(Lights.count(), 1);
  Renderer.lightVolumes = true;
  LightVolumeDraw out = LightVolume(Lights[0]);
  EXPECT_TRUE(out.front);
  EXPECT_EQ(out.depthFunc, Platform::GPU_GREATER);
  EXPECT_TRUE(out.depthClip);
  EXPECT_NEAR(out.scale, 32 * LightBallRadius, 1e-4f);

  Lights[0].point.pos = VecD(0, 0, 10);  // the camera inside
  LightVolumeDraw in = LightVolume(Lights[0]);
  EXPECT_FALSE(in.front);
  EXPECT_EQ(in.depthFunc, Platform::GPU_LESS);
  EXPECT_FALSE(in.depthClip);
  EXPECT_NEAR(in.scale, -32 * LightBallRadius, 1e-4f);

  // Without light volumes every ball is drawn from inside.
  Renderer.lightVolumes = false;
  Lights[0].point.pos = VecD(0, 0, 96);
  EXPECT_FALSE(LightVolume(Lights[0]).front);
}

TEST_F(LightList, InStereoALightIsClippedToTheEyesHalf) {
  Point(2, VecD(0, 0, 60)).add(0);
  ASSERT_EQ(Lights.count(), 1);
  CurrentLight = Lights[0];
  ASSERT_TRUE(LightRect());
  Rect mono = CurrentLight.rect;
  Renderer.stereo = 1;
  for (Int eye = 0; eye < 2; ++eye) {
    Renderer.viewIndex = eye;
    CurrentLight = Lights[0];
    ASSERT_TRUE(LightRect()) << eye;
    Rect half = Renderer.eyeRect(eye);
    EXPECT_GE(CurrentLight.rect.min.x, half.min.x);
    EXPECT_LE(CurrentLight.rect.max.x, half.max.x);
    EXPECT_LT(CurrentLight.rect.w(), mono.w() + 1e-4f);
  }
  // A light wholly in the other eye's half is not visible in this one.
  CurrentLight = Lights[0];
  CurrentLight.point.pos = VecD(-40, 0, 60);
  Renderer.viewIndex = 1;
  Rect other = Renderer.eyeRect(1);
  Rect at;
  ASSERT_TRUE(ToScreenRect(BallM(CurrentLight.range(), CurrentLight.point.pos), at));
  ASSERT_LT(at.max.x, other.min.x);
  EXPECT_FALSE(LightRect());
  Renderer.viewIndex = 0;
  Renderer.stereo = 0;
}

TEST_F(LightList, TheWorldsPointLightsComeAsLinearLights) {
  ASSERT_NE(WorldRenderServices.addPointLight, nullptr);
  Int owner = 0;
  WorldRenderServices.addPointLight(4, 0.2f, 0.5f, VecD(0, 0, 6), Vec(1, 0.5f, 0), 1, &owner);
  ASSERT_EQ(Lights.count(), 1);
  EXPECT_EQ(Lights[0].kind, LIGHT_LINEAR);
  EXPECT_EQ(Lights[0].linear.range, 4);
  EXPECT_EQ(Lights[0].key, &owner);
  EXPECT_TRUE(Lights[0].shadow);
}

TEST_F(LightList, LightParametersAreInViewSpace) {
  Cam.setFromAt(VecD(10, 0, 0), Vec(0, 0, 1));
  Cam.set();
  Point(2, VecD(10, 0, 5), Vec(0.25f, 0.5f, 0.125f)).add(0);
  ASSERT_EQ(Lights.count(), 1);
  CurrentLight = Lights[0];
  ShaderParam *p = MainShaders.LightPoint;
  ASSERT_TRUE(p && p->data);
  SetLightShaderParams();
  Flt got[8];
  std::memcpy(got, p->data, sizeof got);
  EXPECT_NEAR(got[0], 0, 1e-5f);
  EXPECT_NEAR(got[2], 5, 1e-5f);
  EXPECT_EQ(got[3], 2);     // power
  EXPECT_EQ(got[5], 0.5f);  // colour's green
  EXPECT_EQ(got[7], 0.5f);  // its largest component

  // A linear light fills its three rows: position and -1 / range, colour and its largest
  // component, then the volumetric amount and limit.
  LightLinear l;
  l.range = 4;
  l.vol = 0.25f;
  l.volMax = 0.75f;
  l.pos = VecD(10, 0, 3);
  l.color = Vec(0.5f, 1, 0.25f);
  l.add(0);
  ASSERT_EQ(Lights.count(), 2);
  CurrentLight = Lights[1];
  ShaderParam *linear = MainShaders.LightLinear;
  ASSERT_TRUE(linear && linear->data);
  EXPECT_EQ(linear->cpuSize, 48u);
  SetLightShaderParams();
  Flt rows[10];
  std::memcpy(rows, linear->data, sizeof rows);
  EXPECT_NEAR(rows[2], 3, 1e-5f);
  EXPECT_EQ(rows[3], -0.25f);
  EXPECT_EQ(rows[5], 1);
  EXPECT_EQ(rows[7], 1);
  EXPECT_EQ(rows[8], 0.25f);
  EXPECT_EQ(rows[9], 0.75f);
}

// The light buffer: made once, cleared to the ambient colour while nothing else adds it.
TEST_F(LightList, TheLightBufferStartsWithTheAmbientLight) {
  SyncLocker lock(D.lock());
  Renderer.colour.get(32, 16, 1, RT_RGBA);
  Renderer.depth.getDepth(32, 16, 1, false);
  Renderer.depth1 = Renderer.depth.target();
  D.ambientColor = Vec(0.25f, 0.5f, 0.75f);
  BindLightBuffer();
  ASSERT_TRUE(Renderer.lightBuffer);
  EXPECT_EQ(Renderer.lightBuffer1.target(), Renderer.lightBuffer.target());
  EXPECT_EQ(Renderer.lightBuffer->w(), 32);
  EXPECT_EQ(Renderer.boundColor[0], Renderer.lightBuffer.target());
  EXPECT_EQ(Renderer.boundDepthMode, DEPTH_READ_ONLY);
  Image &img = *Renderer.lightBuffer;
  std::vector<Byte> px(size_t(img.hwSize.x) * img.hwSize.y * 4);
  ASSERT_TRUE(Display::device->readTexture(img.texture, 0, px.data(), img.hwSize.x * 4, Int(px.size())));
  EXPECT_NEAR(px[0], 64, 1);
  EXPECT_NEAR(px[1], 128, 1);
  EXPECT_NEAR(px[2], 191, 1);
  EXPECT_EQ(px[3], 0);
  // Bound again within the frame it keeps what it holds.
  null->resetCalls();
  BindLightBuffer();
  EXPECT_EQ(null->calls("clearRenderTarget"), 0);
  // With an occlusion target darkening the ambient light alone it starts black.
  Renderer.lightBuffer.clear();
  Renderer.lightBuffer1.clear();
  Renderer.ambientOcclusion.get(16, 8, 1, RT_RGBA);
  D.ambientAllLight = false;
  BindLightBuffer();
  ASSERT_TRUE(Display::device->readTexture(Renderer.lightBuffer->texture, 0, px.data(), img.hwSize.x * 4,
                                           Int(px.size())));
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 0);
  D.ambientAllLight = true;
  D.ambientColor = Vec(0.13286832f, 0.13286832f, 0.13286832f);
  Renderer.ambientOcclusion.clear();
  ReleaseLitTargets();
}

// Deferred lights: from the last to the first into the light buffer, each over its rectangle
// on the pixels with geometry, added; the normal target goes afterwards.
TEST_F(LightList, DeferredLightsAddIntoTheLightBuffer) {
  SyncLocker lock(D.lock());
  Renderer.colour.get(320, 180, 1, RT_RGBA);
  Renderer.normal.get(320, 180, 1, RT_RGBA_H);
  Renderer.depth.getDepth(320, 180, 1, false);
  Renderer.depth1 = Renderer.depth.target();
  LightDir sun;
  sun.dir = Vec(0, -1, 0);
  sun.color = Vec(0.5f, 0.5f, 0.5f);
  sun.add(false);
  LightPoint bulb;
  bulb.power = 0.02f;  // reaches 3.2
  bulb.pos = VecD(0, 0, 40);
  bulb.color = Vec(1, 1, 1);
  bulb.add(0);
  ASSERT_EQ(Lights.count(), 2);
  const Rect bulbRect = Lights[1].rect;
  null->resetCalls();
  EXPECT_EQ(DrawLights(), 2);
  std::vector<Platform::GpuNullDevice::Draw> draws = null->draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].pixelShader, MainShaders.DrawLightPoint[0][0][0]->shaders[Platform::GPU_STAGE_PIXEL]);
  EXPECT_EQ(draws[1].pixelShader, MainShaders.DrawLightDir[0][0][0]->shaders[Platform::GPU_STAGE_PIXEL]);
  ASSERT_TRUE(Renderer.lightBuffer1);
  for (const auto &d : draws) {
    EXPECT_EQ(d.target, Renderer.lightBuffer1->rtv);
    EXPECT_EQ(d.blend, BlendStates[3]);
  }
  // The bulb 40 ahead covers a small part of the view.
  EXPECT_LT(bulbRect.w(), D.viewRectUnits.w());
  EXPECT_FALSE(Renderer.normal);
  EXPECT_EQ(MainShaders.Depth->image, Renderer.depth1.target());
  // Without lights the apply still finds the buffer, holding the ambient light.
  Renderer.lightBuffer.clear();
  Renderer.lightBuffer1.clear();
  Lights.clear();
  null->resetCalls();
  EXPECT_EQ(DrawLights(), 0);
  EXPECT_TRUE(Renderer.lightBuffer1);
  EXPECT_EQ(null->draws().size(), 0u);
  ReleaseLitTargets();
  MainShaders.Depth->image = MainShaders.Img->image = MainShaders.ImgMS->image = nullptr;
}

TEST_F(LightList, VolumetricLightNeedsTheOptionDepthAndAnAmount) {
  Renderer.colour.get(320, 180, 1, RT_RGBA);
  Renderer.output.get(200, 400, 1, RT_RGBA);
  Renderer.depth.getDepth(320, 180, 1, false);
  Light l;
  l.kind = LIGHT_POINT;
  l.point.vol = 0.5f;
  struct {
    const char *what;
    Bool option, depth;
    Flt vol;
    Bool expected;
  } cases[] = {
      {"on", true, true, 0.5f, true},
      {"option off", false, true, 0.5f, false},
      {"no readable depth", true, false, 0.5f, false},
      {"negligible amount", true, true, 0.0004f, false},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    D.volumetricLights = c.option;
    if (!c.depth) Renderer.depth.clear();
    l.point.vol = c.vol;
    EXPECT_EQ(LightVolumetric(l), c.expected);
    if (!c.depth) Renderer.depth.getDepth(320, 180, 1, false);
  }
  EXPECT_EQ(VolumetricSize(), VecI2(50, 45));
  D.volumetricLights = false;
  Renderer.colour.clear();
  Renderer.output.clear();
  Renderer.depth.clear();
}

// Forward frames ----------------------------------------------------------------------------------
struct Pass {
  Int stage;
  Bool firstPass;
  UInt variant;
  RectI viewport;
  Bool ortho;
};
std::vector<Pass> Passes;
void (*AddLights)() = nullptr;
Bool AskReflection = false;  // the water's request pass asks for one, as a flat plane below does
void Record() {
  // Only the lights' passes: the water's stage 11 is tested with the water.
  if (Renderer.stage == 11) {
    if (AskReflection && TheWater.pass == 1) Renderer.requestReflection(PlaneM(VecD(0, -1, 0), Vec(0, 1, 0)), 1, false, 0);
    return;
  }
  Passes.push_back({Renderer.stage, Renderer.firstPass, Renderer.lightKindOffset + 1, D.viewportRect, D.viewActive.ortho()});
  if (Renderer.stage == 14 && AddLights) AddLights();
}

class ForwardFrame : public LightList {
 protected:
  void SetUp() override {
    LightList::SetUp();
    Renderer.setType(1);
    Passes.clear();
  }
  void TearDown() override {
    AddLights = nullptr;
    AskReflection = false;
    LightList::TearDown();
  }
  void frame() {
    SyncLocker lock(D.lock());
    Renderer(Record);
  }
};

TEST_F(ForwardFrame, EveryLightGetsItsPassWithItsVariant) {
  AddLights = [] {
    LightPoint p;
    p.power = 2;
    p.pos = VecD(0, 0, 8);
    p.color = Vec(1, 1, 1);
    p.add(0);
    LightDir d;
    d.dir = Vec(0, -1, 0);
    d.color = Vec(0.5f, 0.5f, 0.5f);
    d.add(false);
  };
  frame();
  std::vector<Int> solid;
  for (const Pass &p : Passes)
    if (p.stage == 0 || p.stage == 14) solid.push_back(p.stage * 100 + Int(p.variant) * 2 + p.firstPass);
  // The directional light is main (first after the ordering), the point light follows with its
  // own prepare stage and without the first-pass flag.
  EXPECT_EQ(solid, (std::vector<Int>{1400 + 2 + 1, 0 + 4 + 1, 1400 + 18, 0 + 18}));
  EXPECT_EQ(Lights.count(), 0);  // gone with the frame
  EXPECT_TRUE(Renderer.firstPass);

  // Without lights the solid stage draws once, unlit.
  AddLights = nullptr;
  Passes.clear();
  frame();
  std::vector<Int> stages;
  for (const Pass &p : Passes) stages.push_back(p.stage);
  EXPECT_EQ(stages, (std::vector<Int>{14, 0, 3, 10, 7, 5, 4}));
  EXPECT_EQ(Passes[1].variant, 1u);
}
TEST_F(ForwardFrame, AReflectionsLightsAreNotLitAgainInTheMainView) {
  AddLights = [] {
    LightPoint p;
    p.power = 2;
    p.pos = VecD(0, 0, 8);
    p.color = Vec(1, 1, 1);
    p.add(0);
  };
  AskReflection = true;
  frame();
  Int mainViewSolid = 0;
  Bool afterReflection = false;
  for (const Pass &p : Passes) {
    if (p.stage == 3) afterReflection = true;  // the overlay stage is the main view's
    if (p.stage == 0) ++mainViewSolid;
  }
  ASSERT_TRUE(afterReflection);
  // One lit solid pass in the reflection and one in the main view: one light each time.
  EXPECT_EQ(mainViewSolid, 2);
}

TEST_F(ForwardFrame, AShadowingDirectionalRendersItsCascadesIntoTheirCellsFirst) {
  AddLights = [] {
    LightDir d;
    d.dir = Vec(0.2f, -1, 0.3f);
    d.color = Vec(1, 1, 1);
    d.add(true);
  };
  D.shadowSplits = 3;  // four in the forward path
  frame();
  Int s = Renderer.shadowMapSizeUsed;
  ASSERT_GT(s, 0);
  std::vector<RectI> maps;
  size_t firstSolid = Passes.size();
  for (size_t i = 0; i < Passes.size(); ++i) {
    if (Passes[i].stage == 8) {
      maps.push_back(Passes[i].viewport);
      EXPECT_TRUE(Passes[i].ortho);
      EXPECT_LT(i, firstSolid);
    }
    if (Passes[i].stage == 0 && firstSolid == Passes.size()) firstSolid = i;
  }
  const Int cells[4] = {4, 5, 0, 1};
  ASSERT_EQ(maps.size(), 4u);
  for (Int i = 0; i < 4; ++i) {
    Int c = cells[i];
    EXPECT_EQ(maps[i].min, VecI2(s * (c & 1), s * (c / 2))) << i;
    EXPECT_EQ(maps[i].max, VecI2(s * ((c & 1) + 1), s * (c / 2 + 1))) << i;
  }
  // The main pass draws with the four cascades' variant, in the camera's own view.
  ASSERT_LT(firstSolid, Passes.size());
  EXPECT_EQ(Passes[firstSolid].variant, 6u);
  EXPECT_FALSE(Passes[firstSolid].ortho);
  EXPECT_FALSE(D.viewActive.ortho());
}
TEST_F(ForwardFrame, AShadowingPointLightRendersItsSixFaces) {
  static Flt reach;
  static VecD at;
  AddLights = [] {
    LightLinear l;
    l.range = reach;
    l.pos = at;
    l.color = Vec(1, 1, 1);
    l.add(1);
  };
  auto faces = [&] {
    Passes.clear();
    frame();
    std::vector<RectI> v;
    for (const Pass &p : Passes)
      if (p.stage == 8) v.push_back(p.viewport);
    return v;
  };
  Int s = Renderer.shadowMapSizeUsed;
  ASSERT_GT(s, 0);
  // Around the camera the light fills the screen: six whole cells, +z first in cell 4.
  reach = 20;
  at = VecD(0, 0, 2);
  std::vector<RectI> around = faces();
  ASSERT_EQ(around.size(), 6u);
  EXPECT_EQ(around[0].min, VecI2(0, 2 * s));
  EXPECT_EQ(around[0].max, VecI2(s, 3 * s));
  EXPECT_EQ(around[3].min, VecI2(0, 0));  // +x in cell 0
  // Small and far ahead: the faces shrink.
  reach = 0.5f;
  at = VecD(0, 0, 80);
  std::vector<RectI> small = faces();
  ASSERT_EQ(small.size(), 6u);
  for (const RectI &r : small) EXPECT_LT(r.max.x - r.min.x, s / 4);
  // Behind the camera, reaching into the view: the face looking away (-z, cell 5) is skipped.
  reach = 5;
  at = VecD(0, 0, -3);
  std::vector<RectI> behind = faces();
  ASSERT_FALSE(behind.empty());
  EXPECT_LT(behind.size(), 6u);
  for (const RectI &r : behind) EXPECT_FALSE(r.min.x >= s && r.min.y >= 2 * s);  // cell 5
}
}  // namespace
}  // namespace Ko
