// The post chain on the null device: which technique writes the output, the bloom targets and
// constants, the motion-blur height and the eye adaptation's levels, read from the draws.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/renderer/post.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
using Platform::GpuNullDevice;
using Platform::GpuView;

// Renders empty frames and judges them by the draws that the null device records. frame() clears
// the record, runs the renderer and returns the draws in order; outputDraws then keeps those that
// wrote the output, and PixelOf gives the pixel shader by which a technique is recognised.
// Settings go into the global display and renderer before the frame, and shader constants are read
// after it, when they hold the last values set. TearDown puts the shared settings back.
Platform::GpuShader *PixelOf(const Shader *s) { return s ? s->shaders[Platform::GPU_STAGE_PIXEL] : nullptr; }

class Post : public Ko::Test::NullRenderer {
 protected:
  void SetUp() override {
    Ko::Test::NullRenderer::SetUp();
    // A fatal failure in the base SetUp ends only that function, so it has to be checked before
    // the renderer is used.
    if (HasFatalFailure()) return;
    Renderer.setType(0);
    // Confirms that the deferred type, 0, was really taken, since the draw counts below depend on
    // it.
    ASSERT_EQ(Renderer.type, 0);
  }
  void TearDown() override {
    D.bloomAllowed = true;
    D.bloomHalf = true;
    D.eyeAdapt = false;
    D.motionMode = 0;
    D.motionRes = 84;
    D.upscaleFilter = 2;
    D.dither = true;
    D.setDensityByte(127);
    // A test may have pointed the renderer at a target of its own, which is gone by now.
    Renderer.target = nullptr;
    // The eye adaptation test counts on starting from image 0.
    Renderer.luminanceCurrent = 0;
    Renderer.setType(1);
    Ko::Test::NullRenderer::TearDown();
  }
  void resize(Int w, Int h) { ASSERT_TRUE(D.mode(w, h, 0)); }
  // One frame with nothing queued; the draws it made.
  std::vector<GpuNullDevice::Draw> frame() {
    // The device keeps adding to its record, so it is cleared to leave this frame's draws alone.
    null->resetCalls();
    SyncLocker lock(D.lock());
    // The callback queues nothing, so each recorded draw comes from the renderer itself.
    Renderer([] {});
    return null->draws();
  }
  RenderTarget &out() const { return Renderer.target ? *Renderer.target : *Renderer.defaultColor; }
  // Either view of the output: bloom may write through its other one.
  Bool intoOutput(const GpuNullDevice::Draw &d) const {
    // A draw without a target is ruled out first: where the output has no second view, rtvAlt may
    // be null and would match it.
    return d.target && (d.target == out().rtv || d.target == out().rtvAlt);
  }
  std::vector<GpuNullDevice::Draw> outputDraws(const std::vector<GpuNullDevice::Draw> &all) const {
    std::vector<GpuNullDevice::Draw> r;
    for (const auto &d : all)
      if (intoOutput(d)) r.push_back(d);
    return r;
  }
  // Reads the constant as the frame left it, so it must be called after frame(). The expectation
  // does not stop the function, hence the second check before the copy.
  static Vec4 Value(ShaderParam *p) {
    Vec4 v;
    EXPECT_TRUE(p && p->data);
    if (p && p->data) std::memcpy(&v, p->data, sizeof(v));
    return v;
  }
};

TEST_F(Post, WithEveryEffectOffOneCopyWritesTheOutput) {
  D.bloomAllowed = false;
  // The dither setting must make no difference here, so both rounds expect the same technique.
  for (Bool dither : {true, false}) {
    SCOPED_TRACE(dither);
    D.dither = dither;
    auto draws = frame();
    auto into = outputDraws(draws);
    ASSERT_EQ(into.size(), 1u);
    EXPECT_EQ(draws.size(), 2u);  // the deferred light apply, then the copy
    // The deferred colour is 8-bit and of the output's size: no dithering, alpha made 1.
    EXPECT_EQ(into[0].pixelShader, PixelOf(MainShaders.DrawA));
    Flt step = 0;
    std::memcpy(&step, MainShaders.Step->data, sizeof(step));
    EXPECT_EQ(step, 1);
  }
}

TEST_F(Post, TheOnlyEffectWritesTheOutputItself) {
  struct Case {
    const char *what;
    Int type;
    Bool bloom, eye;
    Shader *last;
  } cases[] = {
      {"deferred bloom", 0, true, false, MainShaders.Bloom[1][1]},
      {"forward bloom", 1, true, false, MainShaders.Bloom[1][1]},
      {"eye adaptation", 0, false, true, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Renderer.setType(c.type);
    D.bloomAllowed = c.bloom;
    D.eyeAdapt = c.eye;
    auto draws = frame();
    auto into = outputDraws(draws);
    ASSERT_EQ(into.size(), 1u);
    ASSERT_FALSE(draws.empty());
    // The last draw of the frame is the effect itself, which saves a copy through an intermediate
    // target.
    EXPECT_TRUE(intoOutput(draws.back()));  // nothing copies after it
    // A null in the table stands for the eye adaptation technique, which is looked up only now,
    // after the frame has run.
    Shader *last = c.last ? c.last : HdrFx.Hdr[0];
    EXPECT_EQ(into[0].pixelShader, PixelOf(last));
    EXPECT_NE(into[0].pixelShader, PixelOf(MainShaders.DrawA));
  }
}

TEST_F(Post, ASmallerColourEndsWithTheUpscaleFilter) {
  // Makes the colour smaller than the output, so that a filter has to bring it up to size.
  ASSERT_TRUE(D.setDensityByte(63));
  struct Case {
    Byte filter;
    Shader *technique;
    Platform::GpuState *sampler;
  } cases[] = {
      {0, MainShaders.Draw, SamplerPoint},
      {1, MainShaders.Draw, SamplerLinearClamp},
      {2, MainShaders.DrawTexCubicFast[1], SamplerLinearClamp},
      {5, MainShaders.DrawTexCubic[1], SamplerLinearClamp},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Int(c.filter));
    D.upscaleFilter = c.filter;
    auto draws = frame();
    auto into = outputDraws(draws);
    // Bloom ran into a target of the colour's size; only the filter wrote the output.
    ASSERT_EQ(into.size(), 1u);
    ASSERT_GT(draws.size(), 1u);
    EXPECT_TRUE(intoOutput(draws.back()));
    EXPECT_EQ(into[0].pixelShader, PixelOf(c.technique));
    EXPECT_EQ(into[0].samplers[2], c.sampler);
    // Only the point filter binds another sampler, so the first case is the one that would show a
    // sampler left behind.
    EXPECT_EQ(null->boundSampler(Platform::GPU_STAGE_PIXEL, 2), SamplerLinearClamp);  // restored
  }
}

TEST_F(Post, BloomTargetsAndParametersFollowTheResolutionAndTheViewSwap) {
  resize(1280, 720);
  // An output with no sRGB twin keeps bloom off the swap path.
  RenderTarget plain;
  // A float format has no sRGB counterpart, which is what leaves this target without a second
  // view.
  ASSERT_TRUE(plain.create(VecI2(1280, 720), F16_4, IMAGE_RT, 1));
  ASSERT_FALSE(plain.hasSecondView());
  struct Case {
    const char *what;
    Bool half, swap;
    VecI2 size;
    Vec4 params;
  } cases[] = {
      {"half", true, true, VecI2(640, 360), Vec4(1, 0.5f, -0.15f, 0)},
      {"quarter, views swapped", false, true, VecI2(320, 180), Vec4(1, 0.125f, -0.15f, 0)},
      {"quarter, not swapped", false, false, VecI2(320, 180), Vec4(1, 0.25f, -0.15f, 0)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    D.bloomHalf = c.half;
    // With no target set the renderer writes its default colour, whose second view allows the
    // swap.
    Renderer.target = c.swap ? nullptr : &plain;
    auto draws = frame();
    RenderTargetPtr &t = Renderer.bloomTargets[c.half][0];
    ASSERT_TRUE(t);
    EXPECT_EQ(VecI2(t->w(), t->h()), c.size);
    Vec4 p = Value(MainShaders.BloomParams);
    EXPECT_FLOAT_EQ(p.x, c.params.x);
    // The last two cases differ in the swap alone, and the swapped one has half the value: 0.125
    // against 0.25.
    EXPECT_FLOAT_EQ(p.y, c.params.y);
    EXPECT_FLOAT_EQ(p.z, c.params.z);
    // The downsample variant names the swap and the half-size read.
    Shader *ds = MainShaders.BloomDS[c.swap][0][0][0][c.half];
    Bool found = false;
    for (const auto &d : draws)
      if (d.pixelShader == PixelOf(ds)) {
        found = true;
        EXPECT_EQ(Int(d.viewport.height), c.size.y);
      }
    EXPECT_TRUE(found);
    // The views are back as they were.
    EXPECT_EQ(Renderer.defaultColor->type, R8G8B8A8_SRGB);
  }
  // A quarter of either side is less than one pixel, so both are raised to 1.
  EXPECT_EQ(BloomSize(VecI2(1, 3), false), VecI2(1, 1));
}

TEST_F(Post, APartialViewKeepsTheEffectsInsideIt) {
  const RectI left(0, 0, 160, 180);
  D.viewPixels(&left);
  auto draws = frame();
  // Back to the full view before anything is checked, so that a failed assertion cannot leave the
  // partial one set.
  D.viewPixels(nullptr);
  Vec4 clamp = Value(MainShaders.ImgClamp);
  EXPECT_FLOAT_EQ(clamp.x, 0.5f / 320);
  // The limits are pixel centres. The view's last column is 159, with its centre at 159.5 of 320;
  // sampling further right would blend in colour from outside the view.
  EXPECT_FLOAT_EQ(clamp.z, 159.5f / 320);
  EXPECT_FLOAT_EQ(clamp.w, 179.5f / 180);
  Bool clamped = false;
  for (const auto &d : draws) {
    if (d.pixelShader == PixelOf(MainShaders.BloomDS[1][0][1][0][1])) clamped = true;
    // Nothing is drawn right of the view, in the output or in the half-size bloom targets.
    Bool half = d.target == Renderer.bloomTargets[1][0]->rtv || d.target == Renderer.bloomTargets[1][1]->rtv;
    // The half-size targets hold the 160 pixel view in 80 columns.
    EXPECT_LE(d.viewport.x + d.viewport.width, half ? 80 : 160);
  }
  EXPECT_TRUE(clamped);
  auto into = outputDraws(draws);
  ASSERT_EQ(into.size(), 1u);
  EXPECT_EQ(Int(into[0].viewport.width), 160);
}

TEST_F(Post, MotionBlurWorksAtItsResolutionOfTheRowsUpTo1080) {
  struct Case {
    Int rows, resolution, height;
  } heights[] = {{720, 84, 239}, {720, 255, 720}, {2160, 255, 1080}, {1, 0, 1}};
  // The heights match rows * (resolution + 1) / 256: 720 * 85 / 256 gives 239, and 256 / 256 keeps
  // all 720 rows. 2160 rows are first limited to 1080, and a result below one row is raised to 1.
  for (const Case &c : heights) EXPECT_EQ(MotionBlurHeight(c.rows, c.resolution), c.height) << c.rows;

  resize(1280, 720);
  D.bloomAllowed = false;
  D.motionMode = 1;
  auto draws = frame();
  ASSERT_TRUE(MotionBlurFx.file);
  Bool converted = false;
  for (const auto &d : draws)
    if (d.pixelShader == PixelOf(MotionBlurFx.Convert[1][0])) {
      converted = true;
      EXPECT_EQ(Int(d.viewport.height), 239);
      EXPECT_EQ(Int(d.viewport.width), 425);  // 239 at 16:9
    }
  EXPECT_TRUE(converted);
  auto into = outputDraws(draws);
  ASSERT_EQ(into.size(), 1u);
  // The blur writes the output itself, with no copy after it.
  EXPECT_EQ(into[0].pixelShader, PixelOf(MotionBlurFx.Blur[1]));
}

TEST_F(Post, EyeAdaptationDownsamplesInPowersOfFourAndAlternatesTheLuminanceImages) {
  Int sides[16];
  ASSERT_EQ(EyeAdaptationLevels(VecI2(1280, 720), sides), 4);
  // Each level has a quarter of the side before it, down to the single pixel that holds the
  // average.
  EXPECT_EQ(std::vector<Int>(sides, sides + 4), (std::vector<Int>{64, 16, 4, 1}));
  ASSERT_EQ(EyeAdaptationLevels(VecI2(7, 3), sides), 1);
  EXPECT_EQ(sides[0], 1);

  resize(1280, 720);
  D.bloomAllowed = false;
  D.eyeAdapt = true;
  for (Int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    auto draws = frame();
    std::vector<Int> levels;
    GpuView *updated = nullptr;
    for (const auto &d : draws) {
      // Either downsample technique counts as a level, so the sides are collected in the order in
      // which they were drawn.
      if (d.pixelShader == PixelOf(HdrFx.HdrDS[0]) || d.pixelShader == PixelOf(HdrFx.HdrDS[1])) {
        EXPECT_EQ(d.viewport.width, d.viewport.height);
        levels.push_back(Int(d.viewport.width));
      }
      if (d.pixelShader == PixelOf(HdrFx.HdrUpdate)) updated = d.target;
    }
    EXPECT_EQ(levels, (std::vector<Int>{64, 16, 4, 1}));
    // The first frame writes the second image, reading the first; the next one the other way.
    Int written = f == 0 ? 1 : 0;
    // The index starts at 0 and flips once a frame: 1 after the first, 0 after the second. One
    // image can then be read while the other is written.
    EXPECT_EQ(Renderer.luminanceCurrent, written);
    EXPECT_EQ(updated, Renderer.luminance[written].rtv);
  }
}
}  // namespace
}  // namespace Ko
