// The renderer's passes between the stages on the null device: the occlusion's size and
// technique, the deferred apply's variant, the outline target, the palette stages and the
// neutral sky constants.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/stages.h"
#include "engine/graphics/shader_main.h"
#include "engine/platform/gpu/gpu.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
TEST(OcclusionLayout, SidesScaleByTheResolutionByteFromTheSmallerTarget) {
  struct Case {
    VecI2 colour, output;
    Int res;
    VecI2 size;
  } cases[] = {
      {{1280, 720}, {1280, 720}, 127, {640, 360}},
      {{1280, 720}, {1280, 720}, 0, {5, 3}},
      {{1280, 720}, {1280, 720}, 255, {1280, 720}},
      {{1280, 720}, {640, 720}, 127, {320, 360}},  // the narrower output bounds the width
      {{3, 1}, {3, 1}, 0, {1, 1}},                 // never below one pixel
      {{1280, 720}, {1280, 720}, 300, {1280, 720}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.res);
    EXPECT_EQ(OcclusionSize(c.colour, c.output, c.res), c.size);
  }
  EXPECT_EQ(ApplyLightVariant(false, Vec(0.5f, 0, 0), false, true), 10);
  EXPECT_EQ(ApplyLightVariant(true, Vec(0.0004f, 0, 0), true, false), 5);  // ambient below 1/2048
  EXPECT_EQ(ApplyLightVariant(true, Vec(0, 0, 1), true, true), 15);
}

Vec4 ParamValue(const ShaderParam *p) {
  Vec4 v;
  std::memcpy(&v, p->data, sizeof v);
  return v;
}

class Stages : public Ko::Test::NullRenderer {
 protected:
  Platform::GpuNullDevice *null = nullptr;
  void SetUp() override {
    Ko::Test::NullRenderer::SetUp();
    null = static_cast<Platform::GpuNullDevice *>(Display::device);
    Cam.setFromAt(VecD(0, 0, 0), Vec(0, 0, 1));
    Cam.set();
  }
  void TearDown() override {
    RendererClass &R = Renderer;
    R.colour.clear();
    R.output.clear();
    R.depth.clear();
    R.depth1.clear();
    R.normal.clear();
    R.ambientOcclusion.clear();
    R.lightBuffer.clear();
    R.lightBuffer1.clear();
    R.outline.clear();
    R.outlineViews = 0;
    R.setMainTargets();
    // The passes leave their blend and stencil states, which the next display starts with.
    D.alpha(1);
    D.stencil(0);
    D.depth(true);
    D.depthWrite(true);
    D.depthFunc(5);
    D.ambientMode = 0;
    D.ambientJitter = D.ambientNormal = D.ambientAllLight = true;
    D.ambientSoft = 1;
    D.ambientRes = 127;
    D.outlineMode = 2;
    D.paletteRef[0] = nullptr;
    D.volumetricMax = 1;
    D.volumetricAdd = false;
    R.debugShow = 0;
    R.volumetric.clear();
    Lights.clear();
    Renderer.setType(1);
    Ko::Test::NullRenderer::TearDown();
  }
  // A deferred frame's targets at 320 x 180, as the frame takes them.
  static void FrameTargets(Bool normals) {
    RendererClass &R = Renderer;
    R.output.get(320, 180, 1, RT_SRGBA);
    R.colour.get(320, 180, 1, RT_SRGBA);
    R.depth.getDepth(320, 180, 1, false);
    R.depth1 = R.depth.target();
    if (normals) R.normal.get(320, 180, 1, RT_RGBA_H);
  }
};

TEST_F(Stages, TheOcclusionTechniqueFollowsTheModeJitterAndNormals) {
  D.ambientMode = 2;
  D.ambientSoft = 0;  // the occlusion draw is the pass's last
  struct Case {
    Bool jitter, normalOption, normalTarget;
    const char *name;
  } cases[] = {
      {true, true, true, "AO111"},
      {true, true, false, "AO110"},  // no normal target: the depth gives the normals
      {false, true, true, "AO101"},
      {true, false, true, "AO110"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FrameTargets(c.normalTarget);
    D.ambientJitter = c.jitter;
    D.ambientNormal = c.normalOption;
    ASSERT_TRUE(OcclusionPass());
    Shader *t = OcclusionTechnique(2, c.jitter, c.normalOption && c.normalTarget);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, String8(c.name));
    EXPECT_FALSE(t->placeholder());
    EXPECT_EQ(null->lastDraw().pixelShader, t->shaders[3]);
    ASSERT_TRUE(Renderer.ambientOcclusion);
    EXPECT_EQ(Renderer.ambientOcclusion->w(), 160);
    EXPECT_EQ(Renderer.ambientOcclusion->h(), 90);
    Renderer.normal.clear();
  }
  EXPECT_EQ(OcclusionTechnique(0, true, true), nullptr);
  EXPECT_EQ(OcclusionTechnique(5, true, true), nullptr);

  // Off, without a readable depth, or drawn straight into the output: no occlusion.
  Renderer.ambientOcclusion.clear();
  D.ambientMode = 0;
  EXPECT_FALSE(OcclusionPass());
  D.ambientMode = 2;
  Renderer.colour = Renderer.output;
  EXPECT_FALSE(OcclusionPass());
  EXPECT_FALSE(Renderer.ambientOcclusion);
}

TEST_F(Stages, TheBlurOptionAddsItsPassesOverTheOcclusion) {
  D.ambientMode = 1;
  FrameTargets(true);
  struct Case {
    Byte soft;
    Long draws;
  } cases[] = {{0, 2}, {3, 3}, {5, 4}};  // linear depth and occlusion, then the blurs
  for (const Case &c : cases) {
    SCOPED_TRACE(Int(c.soft));
    D.ambientSoft = c.soft;
    Long before = Display::device->stats().draws;
    ASSERT_TRUE(OcclusionPass());
    EXPECT_EQ(Display::device->stats().draws - before, c.draws);
  }
}

TEST_F(Stages, TheDeferredApplyTakesTheVariantOfAmbientAndOcclusion) {
  Renderer.setType(0);
  FrameTargets(true);
  D.ambientMode = 1;
  D.ambientAllLight = false;  // the light buffer starts dark; the apply adds the occluded ambient
  ASSERT_TRUE(OcclusionPass());
  RenderTarget *material = Renderer.colour.target();
  Shader *t = ApplyLights();
  EXPECT_EQ(t, MainShaders.ApplyLight[0][1][0][1][0]);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name, String8("ApplyLight01010"));
  // The lit colour is a new target; the light buffers are given back.
  EXPECT_NE(Renderer.colour.target(), material);
  EXPECT_FALSE(Renderer.lightBuffer);
  EXPECT_FALSE(Renderer.lightBuffer1);

  // Occlusion darkening every light: the buffer starts with the ambient light, which is not
  // added a second time.
  D.ambientAllLight = true;
  EXPECT_EQ(ApplyLights(), MainShaders.ApplyLight[0][1][0][0][0]);
  // Without occlusion and with black ambient light the plain variant draws.
  Renderer.ambientOcclusion.clear();
  Vec ambient = D.ambientColor;
  D.ambientColor = Vec(0, 0, 0);
  EXPECT_EQ(ApplyLights(), MainShaders.ApplyLight[0][0][0][0][0]);
  D.ambientColor = ambient;
}

struct Outlined {
  Int stage;
  Bool outlineTaken;
};
std::vector<Outlined> Seen;
void OutlineRecord() {
  // A silhouette drawn in the outline stage starts the view's outline, as mesh drawing does.
  if (Renderer.stage == 4) {
    OutlineBegin();
    Seen.push_back({4, Renderer.outline ? true : false});
  }
}

TEST_F(Stages, OutlineModeZeroNeverTakesTheOutline) {
  for (Byte mode : {Byte(0), Byte(2)}) {
    SCOPED_TRACE(Int(mode));
    D.outlineMode = mode;
    Seen.clear();
    {
      SyncLocker lock(D.lock());
      Renderer(OutlineRecord);
    }
    if (mode == 0) {
      EXPECT_TRUE(Seen.empty());
    } else {
      ASSERT_EQ(Seen.size(), 1u);
      EXPECT_TRUE(Seen[0].outlineTaken);
    }
    EXPECT_FALSE(Renderer.outline);  // released by its composition
    EXPECT_EQ(Renderer.outlineViews, mode ? 1 : 0);
  }
  // Begun directly in mode 0 nothing is taken and no view is marked.
  Renderer.outlineViews = 0;  // as at the start of a frame
  FrameTargets(false);
  D.outlineMode = 0;
  OutlineBegin();
  EXPECT_FALSE(Renderer.outline);
  EXPECT_EQ(Renderer.outlineViews, 0);
  OutlineApply();
  EXPECT_FALSE(Renderer.outline);

  // Mode 2 takes the colour's size, marks the view once and writes the outline stencil.
  D.outlineMode = 2;
  OutlineBegin();
  ASSERT_TRUE(Renderer.outline);
  EXPECT_EQ(Renderer.outline->w(), 320);
  EXPECT_EQ(Renderer.outlineViews, 1);
  null->resetCalls();
  OutlineBegin();  // the same view again: the outline drawn so far stays
  EXPECT_EQ(null->calls("clearRenderTarget"), 0);
  EXPECT_EQ(D.stencilMode, 9);
  EXPECT_EQ(D.stencilRefValue, 16);
  OutlineApply();
  EXPECT_FALSE(Renderer.outline);
  EXPECT_EQ(D.stencilMode, 0);
}

// The stage passes' own stages: the water's stage 11 is tested with the water.
std::vector<Int> StagesSeen;
void StageRecord() {
  if (Renderer.stage != 11) StagesSeen.push_back(Renderer.stage);
}

TEST_F(Stages, PaletteStagesRunOnlyWithTheirImage) {
  Image palette;
  ASSERT_TRUE(palette.create(4, 1, 1, R8G8B8A8_SRGB, IMAGE_2D, 1));
  struct Case {
    Bool image, option;
    Bool ran;
  } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.image * 2 + c.option);
    D.paletteRef[0] = c.image ? &palette : nullptr;
    D.paletteOn = c.option;
    StagesSeen.clear();
    {
      SyncLocker lock(D.lock());
      Renderer(StageRecord);
    }
    Bool ran = false;
    for (Int s : StagesSeen) ran |= s == 12;
    EXPECT_EQ(ran, c.ran);
    for (Int s : StagesSeen) EXPECT_NE(s, 13);  // palette 1 has no image
  }
  D.paletteOn = true;
}

TEST_F(Stages, WithoutASkyItsDepthConstantsAreNeutral) {
  MainShaders.SkyFracMulAdd->set(Vec2(3, 4));
  FrameTargets(false);
  BlendPrepare();
  Vec4 v = ParamValue(MainShaders.SkyFracMulAdd);
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 1);
  // A directional shadowing light gives the blended materials its cascade variant.
  LightDir d;
  d.dir = Vec(0, -1, 0);
  d.color = Vec(1, 1, 1);
  d.add(true);
  ASSERT_EQ(Lights.count(), 1);
  BlendPrepare();
  EXPECT_EQ(Renderer.blendLightVariant, ShadowCascades(true));
  Lights.clear();
  BlendPrepare();
  EXPECT_EQ(Renderer.blendLightVariant, 0);
}
TEST_F(Stages, DebugSevenShowsTheOcclusionWithoutTheDepthTest) {
  FrameTargets(true);
  D.ambientMode = 1;
  D.ambientSoft = 0;
  D.ambientRes = 255;  // at the depth's size, so its test can skip the sky's pixels
  ASSERT_TRUE(OcclusionPass());
  EXPECT_NE(null->boundDepth(), nullptr);
  Renderer.debugShow = 7;
  ASSERT_TRUE(OcclusionPass());
  EXPECT_EQ(null->boundDepth(), nullptr);
  D.ambientRes = 127;

  // A deferred frame ends after the lights with the occlusion in the output.
  Renderer.colour.clear();
  Renderer.output.clear();
  Renderer.depth.clear();
  Renderer.depth1.clear();
  Renderer.normal.clear();
  Renderer.ambientOcclusion.clear();
  Renderer.setType(0);
  StagesSeen.clear();
  {
    SyncLocker lock(D.lock());
    Renderer(StageRecord);
  }
  EXPECT_EQ(StagesSeen, (std::vector<Int>{14, 0, 3, 2}));
  // Single-channel linear occlusion into the sRGB output keeps its stored values.
  EXPECT_EQ(null->lastDraw().pixelShader, MainShaders.DrawG->shaders[3]);

  // The depth shows as brightness, the normals mapped into colours.
  Shader *drawDepth = MainShaders.main->find("DrawDepth");
  ASSERT_NE(drawDepth, nullptr);
  struct Case {
    Byte show;
    Shader *technique;
    std::vector<Int> stages;
  } cases[] = {{1, drawDepth, {14, 0, 3}}, {3, MainShaders.DrawCG, {14, 0, 3}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(Int(c.show));
    Renderer.debugShow = c.show;
    StagesSeen.clear();
    {
      SyncLocker lock(D.lock());
      Renderer(StageRecord);
    }
    EXPECT_EQ(StagesSeen, c.stages);
    EXPECT_EQ(null->lastDraw().pixelShader, c.technique->shaders[3]);
  }
}

TEST_F(Stages, TheVolumetricLightIsComposedUpToItsMaximumAndReleased) {
  FrameTargets(false);
  Renderer.volumetric.get(80, 45, 1, RT_RGBA_H);
  D.volumetricMax = 0.25f;
  Long draws = Display::device->stats().draws;
  ApplyVolumetric();
  EXPECT_EQ(Display::device->stats().draws - draws, 1);
  EXPECT_FALSE(Renderer.volumetric);
  ShaderParam *max = FindShaderParam("VolMax");
  ASSERT_NE(max, nullptr);
  EXPECT_EQ(ParamValue(max).x, 0.25f);
  EXPECT_EQ(ParamValue(MainShaders.ImgSize).z, 80);
  EXPECT_EQ(D.blend, 2);
  D.volumetricAdd = true;
  Renderer.volumetric.get(80, 45, 1, RT_RGBA_H);
  ApplyVolumetric();
  EXPECT_EQ(D.blend, 3);
  // Nothing gathered, nothing drawn.
  draws = Display::device->stats().draws;
  ApplyVolumetric();
  EXPECT_EQ(Display::device->stats().draws - draws, 0);
}
Bool SolidIntoOutput = false;
void SolidRecord() {
  if (Renderer.stage == 0) SolidIntoOutput = Renderer.drawsIntoOutput();
}

TEST_F(Stages, ForwardOcclusionTakesAColourOfItsOwnAndMultipliesOnce) {
  Renderer.setType(1);
  D.ambientSoft = 0;
  D.bloomAllowed = false;  // bloom would want a colour of the frame's own too
  struct Case {
    Byte mode;
    Bool allLight;
    Bool intoOutput;
    Int multiplies;
  } cases[] = {{0, true, true, 0}, {1, true, false, 1}, {1, false, false, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(Int(c.mode) * 2 + c.allLight);
    D.ambientMode = c.mode;
    D.ambientAllLight = c.allLight;
    null->resetCalls();
    {
      SyncLocker lock(D.lock());
      Renderer(SolidRecord);
    }
    EXPECT_EQ(SolidIntoOutput, c.intoOutput);
    Int multiplies = 0;
    for (const auto &d : null->draws()) multiplies += d.pixelShader == MainShaders.DrawX->shaders[3];
    EXPECT_EQ(multiplies, c.multiplies);
  }
  D.bloomAllowed = true;
}
}  // namespace
}  // namespace Ko
