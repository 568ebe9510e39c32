// The display's options: the density byte and render size, the shader values the options write,
// and the resources the edge-softening modes load, on the null device.
#include <gtest/gtest.h>

#include <cstring>

#include "draw_fixtures.h"
#include "engine/graphics/render_target.h"

namespace Ko {
namespace {
Vec4 ParamValue(const ShaderParam *p) {
  Vec4 v;
  std::memcpy(&v, p->data, sizeof v);
  return v;
}

// Options kept by the global display go back to their defaults after every test.
class Options : public Test::NullDrawing {
 protected:
  void TearDown() override {
    D.optionsRelease();
    D.density = 127;
    D.edgeSoften = D.edgeDetect = 0;
    D.bloomMaximum = false;
    D.grassRange = 50;
    D.grassRange2 = 2500;
    D.shadowJitter = false;
    D.ambientColor = Vec(0.13286832f, 0.13286832f, 0.13286832f);
    D.size = VecI2(320, 180);
    Ko::Test::NullDrawing::TearDown();
  }
};

TEST_F(Options, DensityByteOfAScale) {
  struct Case {
    Flt scale;
    Byte byte;
  } cases[] = {{1.0f, 127}, {2.0f, 255}, {3.0f, 255}, {0.01f, 0}, {1.25f, 159}, {0.5f, 63}};
  for (const Case &c : cases) {
    D.setDensity(c.scale);
    EXPECT_EQ(D.density, c.byte) << c.scale;
  }
  // 1/128 of the display, at least one pixel.
  D.setDensity(0.01f);
  EXPECT_EQ(D.renderSize, VecI2(3, 1));
  D.setDensity(1);
  EXPECT_EQ(D.renderSize, VecI2(320, 180));
  EXPECT_TRUE(D.setDensityByte(255));
  EXPECT_FALSE(D.setDensityByte(255));
  EXPECT_EQ(D.renderSize, VecI2(640, 360));
}

TEST_F(Options, TheRenderSizeKeepsWithinTheLargestTexture) {
  Int largest = D.maxTextureSize;
  D.maxTextureSize = 4096;
  D.size = VecI2(3840, 2160);
  D.density = 255;
  D.renderDensity();
  EXPECT_EQ(D.density, 135);  // 136 still gives 4110
  EXPECT_EQ(D.renderSize.x, 4080);
  // Below 128 the size is never lowered.
  D.maxTextureSize = 1024;
  D.density = 127;
  D.renderDensity();
  EXPECT_EQ(D.density, 127);
  D.maxTextureSize = largest;
}

TEST_F(Options, DensityChangesDropIdlePooledTargets) {
  RenderTargetPtr held, idle;
  held.get(16, 16, 1, RT_RGBA);
  idle.get(16, 16, 1, RT_RGBA);
  idle.clear();
  ASSERT_EQ(RenderTargetPool.count(), 2);
  D.setDensity(1.5f);
  EXPECT_EQ(RenderTargetPool.count(), 1);
  EXPECT_EQ(&RenderTargetPool[0], held.target());
}

TEST_F(Options, GrassRangeAndJitterParameters) {
  D.setGrassRange(10);
  Vec4 v = ParamValue(MainShaders.GrassRangeMulAdd);
  EXPECT_FLOAT_EQ(v.x, 1 / 36.0f);  // the fade starts at 80 % of the range
  EXPECT_FLOAT_EQ(v.y, -64 / 36.0f);
  D.setGrassRange(-5);
  EXPECT_EQ(D.grassRange, 0);
  v = ParamValue(MainShaders.GrassRangeMulAdd);
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 1);
  // The jitter spreads over one texel of the renderer's shadow map; without a map it has
  // nothing to spread over.
  D.setShadowJitter(true);
  ASSERT_NE(Renderer.shadowMap, nullptr);
  VecI size = Renderer.shadowMap->hwSize;
  v = ParamValue(MainShaders.ShdJitter);
  EXPECT_EQ(v, Vec4(1.0f / size.x, 1.0f / size.y, -0.5f / size.x, -0.5f / size.y));
  D.shadowMapSize = 0;
  Renderer.createShadowTargets();
  EXPECT_EQ(Renderer.shadowMap, nullptr);
  v = ParamValue(MainShaders.ShdJitter);
  EXPECT_EQ(v, Vec4(0, 0, 0, 0));
  D.shadowMapSize = 1024;  // the display's option outlives the display
}

TEST_F(Options, AnEdgeSofteningModeLoadsItsResourcesOnce) {
  D.setEdgeSoften(1);
  ASSERT_NE(D.fxaaFile, nullptr);
  ASSERT_NE(D.fxaa[0], nullptr);
  EXPECT_NE(D.fxaa[1], nullptr);
  Int refs = ShaderFiles.references(D.fxaaFile);
  ShaderFile *file = D.fxaaFile;
  D.setEdgeSoften(1);
  D.setEdgeSoften(0);
  D.setEdgeSoften(1);
  EXPECT_EQ(D.fxaaFile, file);
  EXPECT_EQ(ShaderFiles.references(file), refs);
  // The SMAA techniques come from the main set; without its images (no image reader here) the
  // images are given back and the option stays set.
  D.setEdgeSoften(2);
  EXPECT_EQ(D.edgeSoften, 2);
  EXPECT_NE(MainShaders.SMAA, nullptr);
  EXPECT_EQ(D.smaaArea, nullptr);
  EXPECT_EQ(D.smaaSearch, nullptr);
  EXPECT_FLOAT_EQ(ParamValue(MainShaders.SMAAThreshold).x, 0.1f);
  D.setEdgeSoften(7);
  EXPECT_EQ(D.edgeSoften, 2);  // clamped, and no change
}

TEST_F(Options, ClampsAndQueries) {
  D.setSamples(0);
  EXPECT_EQ(D.samples, 1);
  D.setSamples(2);
  EXPECT_EQ(D.samples, 4);
  D.setSamples(1);
  D.setBloomBlurs(9);
  EXPECT_EQ(D.bloomBlurs, 4);
  D.setRendererMix(1.5f);
  EXPECT_EQ(D.rendererMix, 1);
  D.setShadowSoft(-1);
  EXPECT_EQ(D.shadowSoft, 0);
  EXPECT_TRUE(D.bloomActive());
  D.setBloomScale(0.0001f);
  EXPECT_FALSE(D.bloomActive());  // the picture alone, within 2^-11
  D.setBloomScale(0.5f);
  D.ambientMode = 1;
  EXPECT_TRUE(D.ambientOcclusionActive());
  D.ambientAlways = false;
  D.setAmbientPower(0);
  EXPECT_FALSE(D.ambientOcclusionActive());  // black ambient light
  D.setAmbientColorS(Vec(0.4f, 0.4f, 0.4f));
  EXPECT_NEAR(D.ambientColor.x, 0.13286832f, 1e-5f);
  EXPECT_TRUE(D.ambientOcclusionActive());
  D.ambientMode = 0;
  D.ambientAlways = true;
  D.shadowSplits = 5;
  EXPECT_EQ(D.shadowSplitsUsed(), 5);
  Renderer.stereo = 1;
  EXPECT_EQ(D.shadowSplitsUsed(), 6);
  Renderer.stereo = 0;
  D.shadowSplits = 6;
}
}  // namespace
}  // namespace Ko
