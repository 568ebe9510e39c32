// The sky, fog, sun and clouds on the null device: the values they send, which passes draw, the
// sun's light and rays, and the volumetric build on the CPU.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/thread.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/shadows.h"
#include "engine/graphics/shader_main.h"
#include "engine/platform/gpu/gpu.h"
#include "renderer_fixtures.h"
#include "sky_fixtures.h"

namespace Ko {
namespace {
// Reads back the parameter's copy in main memory, so a test sees what a setter sent without any
// draw. Copying the bytes avoids reading them through a pointer of another type.
Vec2 Sent2(ShaderParam *p) {
  Vec2 v;
  std::memcpy(&v, p->data, sizeof v);
  return v;
}
Flt Sent1(ShaderParam *p) {
  Flt v;
  std::memcpy(&v, p->data, sizeof v);
  return v;
}
// A running total for the device; tests take it before and after a step and compare the
// difference.
Long Draws() { return Display::device->stats().draws; }

class SkyNull : public Ko::Test::NullRenderer {
 protected:
  void SetUp() override {
    Ko::Test::NullRenderer::SetUp();
    if (HasFatalFailure()) return;
    Ko::Test::ResetSkyGlobals();
    Ko::Test::MakeImagesByName();
    Lights.clear();
    Camera cam;
    cam.setFromAt(VecD(0, 0, 0), Vec(0, 0, 1));
    cam.set();
  }
  // Targets, lights and images are released while the device still exists; the base class closes
  // it last.
  void TearDown() override {
    Renderer.colour.clear();
    Renderer.depth.clear();
    Lights.clear();
    Ko::Test::ImagesFromFiles();
    Ko::Test::NullRenderer::TearDown();
  }
  // The frame's colour and readable depth, as the sky step finds them.
  void targets() {
    // Not part of SetUp because some tests need no targets and others clear the depth to see a
    // step do without it. The fractional sky, the rays and the cloud stage all depend on readable
    // depth.
    Renderer.colour.get(320, 180, 1, RT_SRGBA);
    Renderer.depth.getDepth(320, 180, 1, false);
    ASSERT_TRUE(Renderer.depthIsReadable());
  }
  static Image *Picture(const Char *name) { return Images.acquire(name); }
  // The sun shows "sun.img", which it alone holds.
  static void SunPicture() {
    // Acquiring gives this function a reference of its own. The sun takes its reference first and
    // this one is released after, so the count does not drop to zero in between; clearing
    // Sun.image later gives up the last one.
    Image *sun = Picture(u"sun.img");
    Sun.image.set(sun);
    Images.releaseRef(sun);
  }
};

TEST_F(SkyNull, DensityExponentSendsItsMultiplyAndAdd) {
  Sky.densityExponent(0.5f);
  EXPECT_EQ(Sent2(MainShaders.SkyDnsMulAdd), Vec2(-2, 2));
  EXPECT_FLOAT_EQ(Sent1(MainShaders.SkyDnsExp), 0.5f);
  Sky.densityExponent(1.0f);
  // An exponent of 1 is the plain case and sends zeros for both numbers.
  EXPECT_EQ(Sent2(MainShaders.SkyDnsMulAdd), Vec2(0, 0));
  Sky.densityExponent(7);  // clamped to 1: nothing changes
  EXPECT_EQ(Sky.densityExp, 1.0f);
  // Zero is raised to 2 to the power of -23, so the exponent sent stays above zero.
  Sky.densityExponent(0);
  EXPECT_FLOAT_EQ(Sent1(MainShaders.SkyDnsExp), 1.0f / 8388608);
}

TEST_F(SkyNull, StarsShowOnlyThroughAColourNotWhollyOpaque) {
  Image *stars = Picture(u"stars.img");
  ASSERT_NE(stars, nullptr);
  Sky.starsImage(stars);
  Images.releaseRef(stars);
  Sky.horizonColor(Vec4(0.3f, 0.4f, 0.5f, 1)).skyColor(Vec4(0.1f, 0.2f, 0.3f, 1));
  EXPECT_FALSE(Sky.starsShown());
  // Either colour letting a little through is enough, so each is tried alone with the other
  // opaque. The last check keeps a see-through horizon and removes the image, which hides the
  // stars by itself.
  Sky.skyColor(Vec4(0.1f, 0.2f, 0.3f, 0.999f));
  EXPECT_TRUE(Sky.starsShown());
  Sky.skyColor(Vec4(0.1f, 0.2f, 0.3f, 1)).horizonColor(Vec4(0.3f, 0.4f, 0.5f, 0.999f));
  EXPECT_TRUE(Sky.starsShown());
  Sky.starsImage(nullptr);
  EXPECT_FALSE(Sky.starsShown());
}

TEST_F(SkyNull, OnlyAFractionBelowOneDrawsTheFractionalSky) {
  targets();
  Sky.atmospheric();
  struct Case {
    Flt frac;
    Bool readable;
    Vec2 sent;  // the sentinel stays when the sky is not fractional
  } cases[] = {{1.0f, true, Vec2(7, 7)}, {0.8f, true, Vec2(1.0f / 20, 80.0f / -20)}, {0.8f, false, Vec2(7, 7)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frac);
    // The depth is not made again afterwards, so the unreadable case has to stay last in the
    // table.
    if (!c.readable) Renderer.depth.clear();
    // The sentinel is written anew for each case; otherwise the values left by the 0.8 case would
    // pass for ones sent by the next.
    MainShaders.SkyFracMulAdd->set(Vec2(7, 7));
    Sky.frac(c.frac);
    Long before = Draws();
    Sky.draw();
    EXPECT_EQ(Draws() - before, 1);
    Vec2 s = Sent2(MainShaders.SkyFracMulAdd);
    EXPECT_NEAR(s.x, c.sent.x, 1e-6f);
    EXPECT_NEAR(s.y, c.sent.y, 1e-5f);
  }
  // Off, or an orthographic view: nothing.
  Sky.clear();
  Long before = Draws();
  Sky.draw();
  EXPECT_EQ(Draws(), before);
}

// This is the reverse of the sky's own fade: -0.05 times depth plus 5 gives 1 at 80 and 0 at 100,
// so later passes vanish as the sky takes over. With the sky off the pair (0, 1) gives 1 at any
// depth, which means no fade.
TEST_F(SkyNull, TheDepthFadeForLaterPasses) {
  targets();
  Sky.atmospheric().frac(0.8f);
  Sky.setFracMulAdd();
  Vec2 s = Sent2(MainShaders.SkyFracMulAdd);
  EXPECT_NEAR(s.x, -0.05f, 1e-6f);
  EXPECT_NEAR(s.y, 5.0f, 1e-5f);
  Sky.clear();
  Sky.setFracMulAdd();
  EXPECT_EQ(Sent2(MainShaders.SkyFracMulAdd), Vec2(0, 1));
}

TEST_F(SkyNull, FogDrawsInThePassItsSkyRuleNames) {
  targets();
  Fog.on = true;
  Fog.density = 1.5f;
  for (Bool affectSky : {true, false}) {
    SCOPED_TRACE(affectSky);
    Fog.affectSky = affectSky;
    Long before = Draws();
    // Pass 0 belongs to a fog that leaves the sky alone and pass 1 to one that covers it. Each
    // setting draws in exactly one of them, so the fog is never laid on twice.
    Fog.draw(0);
    EXPECT_EQ(Draws() - before, affectSky ? 0 : 1);
    before = Draws();
    Fog.draw(1);
    EXPECT_EQ(Draws() - before, affectSky ? 1 : 0);
    // The density of 1.5 set above is limited to 0.98 on its way to the shader.
    EXPECT_FLOAT_EQ(Sent1(MainShaders.FogDensity), 0.98f);
  }
  // Off: the shader's fog is cleared.
  Fog.on = false;
  Fog.draw(0);
  EXPECT_EQ(Sent1(MainShaders.FogDensity), 0.0f);
}

TEST_F(SkyNull, TheSunWithAnImageLightsTheSceneAndTheSky) {
  targets();
  Sky.atmospheric();
  SunPicture();
  // Preparing the rays is also what adds the sun to the light list, so it has to run before the
  // lights are looked at.
  Sun.raysPrepare();
  ASSERT_EQ(Lights.count(), 1);
  EXPECT_EQ(Lights[0].kind, LIGHT_DIR);
  EXPECT_NEAR(Lights[0].dir.dir.x, 0.577350f, 1e-5f);
  EXPECT_NEAR(Lights[0].dir.dir.y, -0.577350f, 1e-5f);
  EXPECT_NEAR(Lights[0].dir.dir.z, 0.577350f, 1e-5f);
  // The colour 0.7 is a gamma value and the light holds it in linear form: ((0.7 + 0.055) / 1.055)
  // to the power 2.4 is about 0.448.
  EXPECT_NEAR(Lights[0].dir.color.x, 0.448f, 5e-4f);
  Sky.draw();
  EXPECT_EQ(Sent2(MainShaders.SkySunHighlight), Vec2(0.2f, 0.15f));

  // Without an image: no light, no highlight, no rays, no billboard.
  Lights.clear();
  Sun.image.clear();
  Sun.raysPrepare();
  EXPECT_EQ(Lights.count(), 0);
  EXPECT_FALSE(Sun.raysVisible());
  EXPECT_EQ(Sun.raysActive, 0);
  Sky.draw();
  EXPECT_EQ(Sent2(MainShaders.SkySunHighlight), Vec2(0, 0));
  Long before = Draws();
  AstrosDraw();
  EXPECT_EQ(Draws(), before);
}

TEST_F(SkyNull, TheBillboardDrawsWhereTheSunIsInView) {
  targets();
  SunPicture();
  Sun.direction = Vec(0, 0, 1);
  Long before = Draws();
  AstrosDraw();
  EXPECT_EQ(Draws() - before, 1);
  EXPECT_TRUE(Renderer.glow);  // glow 128
  // Drawing the billboard raises this flag, so it is put back by hand before the second case.
  Renderer.glow = false;
  Sun.direction = Vec(0, 0, -1);  // behind: outside the frustum
  before = Draws();
  AstrosDraw();
  EXPECT_EQ(Draws(), before);
}

// The strength follows the sun's z towards the camera's front, multiplied by 5.5555553 (1 / 0.18)
// and held at 1. At z 0.09 that is half, so a rays colour of 0.12 gives 0.06; behind the camera it
// is zero.
TEST_F(SkyNull, RaysFadeAsTheSunLeavesTheFrontAndJitterWhenBright) {
  Sun.direction = Vec(0, 0, -1);
  EXPECT_EQ(Sun.raysStrength(), Vec(0, 0, 0));
  Sun.direction = Vec(0, std::sin(0.1f), std::cos(0.1f));
  Vec half = Sun.raysStrength();
  EXPECT_NEAR(half.x, 0.12f, 1e-6f);  // z above 0.18 is full strength
  // The y component is worked out from z so that the direction keeps a length of 1.
  Sun.direction = Vec(0, std::sqrt(1 - 0.09f * 0.09f), 0.09f);
  EXPECT_NEAR(Sun.raysStrength().x, 0.12f * 0.09f * 5.5555553f, 1e-5f);

  // At 255, raising one channel from 0.1 to 0.2 is enough to switch the jitter on. A byte of 0
  // keeps it off even at full strength, while 5 switches it on with no strength at all.
  struct Case {
    Byte jitter;
    Vec strength;
    Bool on;
  } cases[] = {{255, Vec(0.1f, 0.1f, 0.1f), false}, {255, Vec(0.2f, 0.1f, 0.1f), true},
               {0, Vec(1, 1, 1), false},             {5, Vec(0, 0, 0), true}};
  for (const Case &c : cases) {
    Sun.raysJitter = c.jitter;
    EXPECT_EQ(Sun.raysJittered(c.strength), c.on) << Int(c.jitter) << " " << c.strength.x;
  }
}

TEST_F(SkyNull, TheRaysRunOnlyForASunInFrontWithReadableDepth) {
  targets();
  SunPicture();
  Sun.direction = Vec(0, 0.3f, 1);
  Sun.direction.normalize();
  Sun.raysPrepare();
  EXPECT_EQ(Sun.raysActive, 1);
  Long before = Draws();
  EXPECT_TRUE(Sun.raysDraw());
  EXPECT_EQ(Draws() - before, 2);  // the rays at a quarter, then added onto the colour
  // Drawing uses up the prepared state, so each frame has to call raysPrepare again before
  // raysDraw.
  EXPECT_EQ(Sun.raysActive, 0);

  Sun.direction = Vec(0, 0, -1);  // behind the camera: it does not project
  Sun.raysPrepare();
  EXPECT_EQ(Sun.raysActive, 0);
  Fog.on = Fog.affectSky = true;  // a fog that hides the sky hides the rays
  Fog.density = 0.5f;
  // The sun is back in front, which leaves the fog as the only reason for the rays to stay off.
  Sun.direction = Vec(0, 0, 1);
  Sun.raysPrepare();
  EXPECT_EQ(Sun.raysActive, 0);
  EXPECT_FALSE(Sun.raysDraw());
}

// The results fit side * (byte + 1) / 256: 1280 * 64 / 256 is 320, and 255 keeps the full size.
// The last two cases come out below one pixel and are raised to 1, so a target never has an empty
// side.
TEST(SunRays, SidesScaleByTheirResolutionByte) {
  EXPECT_EQ(SunClass::ScaledSide(1280, 63), 320);
  EXPECT_EQ(SunClass::ScaledSide(1280, 255), 1280);
  EXPECT_EQ(SunClass::ScaledSide(3, 0), 1);
  EXPECT_EQ(SunClass::ScaledSide(0, 255), 1);
}

// Clouds -------------------------------------------------------------------------------------------
TEST_F(SkyNull, LayerCountAndVerticalScaleAreClamped) {
  // Counts are held to 0 to 4 and the vertical scale to 1 to 2. Both setters return the object,
  // which lets the result be read in the same expression.
  LayeredClouds &l = Clouds.layered;
  EXPECT_EQ(l.setLayers(7).count, 4);
  EXPECT_EQ(l.setLayers(-1).count, 0);
  for (auto [in, out] : {std::pair{0.5f, 1.0f}, {3.0f, 2.0f}, {1.5f, 1.5f}}) EXPECT_EQ(l.scaleY(in).scaleYValue, out);
  Image *white = Picture(u"cloud.img");
  l.setLayers(2, white);
  Images.releaseRef(white);
  EXPECT_EQ(l.layers[0].image.get(), white);
  EXPECT_EQ(l.layers[1].image.get(), white);
  // Only the layers within the count receive the image; the third keeps none.
  EXPECT_EQ(l.layers[2].image.get(), nullptr);
}

// The radius is the range times the fraction, but at least the near distance divided by 0.98, here
// 1.0204. A range of 1.2 gives 1.08 and passes, while 1.1 gives 0.99 and is raised.
TEST(LayeredClouds, TheDomeStaysBeyondTheNearClip) {
  EXPECT_FLOAT_EQ(LayeredClouds::DomeRadius(100, 0.9f, 1), 90);
  EXPECT_FLOAT_EQ(LayeredClouds::DomeRadius(1.2f, 0.9f, 1), 1.08f);
  EXPECT_FLOAT_EQ(LayeredClouds::DomeRadius(1.1f, 0.9f, 1), 1.0204082f);
  EXPECT_FLOAT_EQ(LayeredClouds::DomeRadius(0.5f, 0.9f, 1), 1.0204082f);
}

TEST(LayeredClouds, UsedLayersScrollByTheGameTime) {
  LayeredClouds l;
  l.setLayers(1);
  l.update(2.0f);
  // The layer's x velocity of 0.01 over 2 seconds moves it by 0.02.
  EXPECT_FLOAT_EQ(l.layers[0].position.x, 0.02f);
  EXPECT_EQ(l.layers[1].position, Vec2(0.25f, 0.2f));  // unused: stands still
  l.update(0.0f);                                       // a paused game
  EXPECT_FLOAT_EQ(l.layers[0].position.x, 0.02f);
}

// At file scope because the callback below captures nothing.
std::vector<Int> CloudStages;
TEST_F(SkyNull, TheCloudStepCallsStageTenOncePerViewWithoutLayers) {
  targets();
  ASSERT_TRUE(Clouds.on);
  CloudStages.clear();
  Renderer.renderCallback = [] { CloudStages.push_back(Renderer.stage); };
  Clouds.draw();
  EXPECT_EQ(CloudStages, std::vector<Int>{10});
  Renderer.depth.clear();  // without readable depth: no stage
  Clouds.draw();
  // Still one entry: the second draw added no stage.
  EXPECT_EQ(CloudStages.size(), 1u);
  // The renderer is global, so the callback is taken off before another test can run it.
  Renderer.renderCallback = nullptr;
}

TEST_F(SkyNull, LayersDrawTheirOwnPassUnlessMergedIntoTheSky) {
  targets();
  Image *white = Picture(u"cloud.img");
  Clouds.layered.setLayers(1, white);
  Images.releaseRef(white);
  Long before = Draws();
  Clouds.layered.draw();
  EXPECT_EQ(Draws() - before, 1);
  // Merged layers are drawn by the sky's own pass, so drawing them here as well would show them
  // twice.
  Clouds.layered.mergeWithSky = true;
  before = Draws();
  Clouds.layered.draw();
  EXPECT_EQ(Draws(), before);
  EXPECT_TRUE(Sky.mergedClouds());
  Clouds.layered.layers[0].colorL.w = 0;  // a clear first layer is not merged
  EXPECT_FALSE(Sky.mergedClouds());
}

// Volumetric build -----------------------------------------------------------------------------------
TEST(VolumetricClouds, LightStepsFollowTheLightDirection) {
  CloudLightStep s[3];
  Int n = VolumetricClouds::LightSteps(Vec(0.3826834f, 0.9238795f, 0), true, 16, 8, s);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(s[0].dx, 0);
  EXPECT_EQ(s[0].dz, 0);
  EXPECT_NEAR(s[0].weight, 0.5f, 1e-5f);
  EXPECT_EQ(s[1].dx, 1);
  EXPECT_EQ(s[1].dz, 0);
  EXPECT_NEAR(s[1].weight, 0.5f, 1e-5f);
  // Mirrored in x: the step wraps to the other side of a tiled grid, stays -1 on a sphere.
  n = VolumetricClouds::LightSteps(Vec(-0.3826834f, 0.9238795f, 0), true, 16, 8, s);
  ASSERT_EQ(n, 2);
  // On a tiled grid 16 cells wide, -1 becomes 15, so an index plus the step needs only wrapping at
  // the upper end.
  EXPECT_EQ(s[1].dx, 15);
  n = VolumetricClouds::LightSteps(Vec(-0.3826834f, 0.9238795f, 0), false, 16, 8, s);
  EXPECT_EQ(s[1].dx, -1);
  // Straight above: one step of the whole light; diagonal: one step of the rest.
  n = VolumetricClouds::LightSteps(Vec(0, 1, 0), true, 16, 8, s);
  ASSERT_EQ(n, 1);
  EXPECT_FLOAT_EQ(s[0].weight, 1);
  n = VolumetricClouds::LightSteps(Vec(0.5f, 0, 0.5f), false, 16, 8, s);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(s[0].dx, 1);
  EXPECT_EQ(s[0].dz, 1);
  EXPECT_NEAR(s[0].weight, 1, 1e-5f);
}

// Ambient and light strength add up to 1, so a clear cell in full light reaches exactly 255.
VolumetricCloudParams SomeClouds() {
  VolumetricCloudParams p;
  p.detail = 2;
  p.density = 1;
  p.start = -0.2f;
  p.end = 0.6f;
  p.ambient = 0.25f;
  p.lightStrength = 0.75f;
  p.lightDir = Vec(0.3826834f, 0.9238795f, 0);
  return p;
}

TEST(VolumetricClouds, TheBuildOnThePoolEqualsTheBuildHere) {
  VolumetricClouds here, pooled;
  // Without a pool the work is done inside the call, so the state is back at 0 and the output can
  // be read at once.
  here.build(SomeClouds(), 16, 12, 6, false, nullptr);
  EXPECT_EQ(here.state.load(), 0);
  EXPECT_FLOAT_EQ(here.current.density, 1);  // the result is taken
  ThreadPool pool;
  pool.create(false, 3);
  pooled.build(SomeClouds(), 16, 12, 6, false, &pool);
  // The pool's threads may still be writing the output until finish returns; reading it earlier
  // would race with them.
  pooled.finish();
  EXPECT_EQ(pooled.state.load(), 0);
  ASSERT_EQ(pooled.output.count(), here.output.count());
  EXPECT_EQ(std::vector<Byte>(pooled.output.data(), pooled.output.data() + pooled.output.count()),
            std::vector<Byte>(here.output.data(), here.output.data() + here.output.count()));
  // The clouds are deleted before the pool they were built on is stopped.
  pooled.del();
  pool.stop();

  // Some cells are dense and some clear; the clear ones pass the light and keep the ambient.
  Int dense = 0, clear = 0;
  // Each cell takes two bytes, light first and density second, hence the step of 2.
  for (Int i = 0; i < here.output.count(); i += 2) {
    if (here.output[i + 1]) ++dense;
    else ++clear;
  }
  EXPECT_GT(dense, 0);
  EXPECT_GT(clear, 0);
  // Layer 0 gets the full light: a clear cell there reads ambient + strength.
  for (Int x = 0; x < 16; ++x)
    if (!here.output[x * 2 + 1]) {  // 0.25 + 0.75
      EXPECT_EQ(here.output[x * 2], 255) << x;
    }
}

TEST(VolumetricClouds, ASphericalBuildIsDenseOnlyNearTheCentre) {
  VolumetricClouds v;
  VolumetricCloudParams p = SomeClouds();
  p.detail = 0;
  v.build(p, 9, 9, 9, true, nullptr);
  // Height is the outermost index, then z, then x. The centre cell (4, 4, 4) is number (4 * 9 + 4)
  // * 9 + 4 = 364, with its density at byte 729.
  auto density = [&](Int x, Int y, Int z) { return v.output[((y * 9 + z) * 9 + x) * 2 + 1]; };
  EXPECT_EQ(density(0, 0, 0), 0);  // a corner lies over a unit away
  Int centre = 0;
  // Three cells are added up because the noise may leave any single one clear.
  for (Int y = 3; y <= 5; ++y) centre += density(4, y, 4);
  EXPECT_GT(centre, 0);
}

TEST_F(SkyNull, TheLightsFindNoCloudShadowWhileNothingIsBuilt) {
  // The hook has to be installed for the lights to ask at all; its answer of false is what tells
  // them there is no cloud shadow.
  ASSERT_NE(ShadowCloudHook, nullptr);
  EXPECT_FALSE(ShadowCloudHook(0, ShadowCascadeView()));
}

TEST(VolumetricClouds, NothingStartsABuildSoNothingIsVisible) {
  VolumetricClouds v;
  EXPECT_FALSE(v.visible());
  v.build(SomeClouds(), 4, 4, 2, false, nullptr);
  EXPECT_TRUE(v.visible());
  v.del();
  EXPECT_FALSE(v.visible());
  // The global clouds are a separate object, so building and deleting the local one leaves them
  // untouched.
  EXPECT_FALSE(Clouds.volumetric.visible());
}
}  // namespace
}  // namespace Ko
