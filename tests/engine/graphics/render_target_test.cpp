// Render targets: the pool's reuse and kind resolution on the null device; twin views, resolves,
// device copies and read-only depth on OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "draw_fixtures.h"
#include "engine/graphics/image_bc.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/render_target.h"

namespace Ko {
namespace {
using Platform::GPU_SUPPORT_MSRT;
using Platform::GPU_SUPPORT_RT;

class TargetPool : public Test::NullDrawing {
 protected:
  // The device reports `format` without some of its support; the kinds are resolved again.
  void withhold(Int format, Byte bits) {
    null->setFormatSupport(format, null->formatSupport(format) & ~bits);
    D.getCaps();
  }
};

TEST_F(TargetPool, HeldTargetsAreNotSharedAndReleasedOnesAreReused) {
  RenderTargetPtr a, b;
  a.get(64, 32, 1, RT_RGBA);
  b.get(64, 32, 1, RT_RGBA);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.target(), b.target());
  EXPECT_EQ(a->useCount, 1);
  EXPECT_EQ(a->hwSize.x, 64);
  EXPECT_EQ(a->type, R8G8B8A8);
  RenderTarget *first = a.target(), *second = b.target();
  a.clear();
  b.clear();
  EXPECT_EQ(RenderTargetPool.count(), 2);  // released targets stay for the next request
  EXPECT_EQ(first->useCount, 0);
  RenderTargetPtr c;
  c.get(64, 32, 1, RT_RGBA);
  EXPECT_TRUE(c.target() == first || c.target() == second);
  EXPECT_EQ(RenderTargetPool.count(), 2);
  // Copies count; drop lowers the count and empties the pointer.
  {
    RenderTargetPtr d = c;
    EXPECT_EQ(c->useCount, 2);
  }
  RenderTarget *t = c.target();
  EXPECT_EQ(t->useCount, 1);
  c.drop();
  EXPECT_FALSE(c);
  EXPECT_EQ(t->useCount, 0);
  // Other sizes and kinds are other entries, kept in order.
  RenderTargetPtr small, depth;
  small.get(16, 16, 1, RT_ONE);
  depth.getDepth(64, 32, 1, true);
  EXPECT_EQ(RenderTargetPool.count(), 4);
  EXPECT_EQ(&RenderTargetPool[0], small.target());
  EXPECT_EQ(depth->type, D24S8);
  EXPECT_TRUE(depth->depthReadable());
  EXPECT_NE(depth->dsvReadOnly, nullptr);
  EXPECT_TRUE(depth->dsvReadOnly->readOnly());
}

TEST_F(TargetPool, AnSrgbRequestTogglesTheLinearStorage) {
  RenderTargetPtr p;
  p.get(8, 8, 1, RT_SRGBA);
  RenderTarget *t = p.target();
  EXPECT_EQ(t->type, R8G8B8A8_SRGB);
  EXPECT_EQ(t->hwType, R8G8B8A8);
  EXPECT_EQ(t->rtv->format(), 29);
  p.clear();
  p.get(8, 8, 1, RT_RGBA);
  EXPECT_EQ(p.target(), t);
  EXPECT_EQ(t->type, R8G8B8A8);
  EXPECT_EQ(t->rtv->format(), 28);
  EXPECT_EQ(t->view->format(), 28);
}

TEST_F(TargetPool, MultisampledKindsUseTheirOwnTable) {
  withhold(24, GPU_SUPPORT_MSRT);  // R10G10B10A2 renders but cannot multisample
  RenderTargetPtr single, multi;
  single.get(32, 32, 1, RT_RGB);
  multi.get(32, 32, 4, RT_RGB);
  EXPECT_EQ(single->type, R10G10B10A2);
  EXPECT_EQ(multi->type, R8G8B8A8);
  EXPECT_EQ(multi->samples, 4);
}

using TargetPoolDeathTest = TargetPool;
TEST_F(TargetPoolDeathTest, AKindWithoutATypeEndsTheProgram) {
  withhold(29, GPU_SUPPORT_RT | GPU_SUPPORT_MSRT);
  EXPECT_EQ(RenderTargetKindTypes[0][RT_SRGB], None);
  EXPECT_EQ(RenderTargetKindTypes[0][RT_SRGB_H], F16_4);  // the next candidate serves the others
  RenderTargetPtr p;
  EXPECT_EXIT(p.get(64, 32, 1, RT_SRGB), ::testing::ExitedWithCode(255),
              "Can't create Render Target 64x32 SRGB, samples:1");
}

TEST(TargetKinds, PrecisionAndAlphaPickTheColourKind) {
  struct Case {
    ImageType type;
    RenderTargetKind kind;
  } cases[] = {{R8G8B8A8, RT_SRGBA},   {R8G8B8, RT_SRGB},      {R10G10B10A2, RT_SRGB_P},
               {F16_4, RT_SRGBA_H},    {F16_3, RT_SRGB_H},     {F32_4, RT_SRGBA_F},
               {F32, RT_SRGB_F},       {R11G11B10F, RT_SRGB_P}};
  for (const Case &c : cases) EXPECT_EQ(RenderTargetKindOf(c.type), c.kind) << Int(c.type);
  EXPECT_EQ(std::u16string(RenderTargetKindName(RT_ONE_S)), u"ONE_S");
}

// On OpenGL -----------------------------------------------------------------------------------------
class GlTargets : public Test::GlDrawing {
 protected:
  void SetUp() override { open(32, 32); }
  // Texel (x, y) of a target as stored.
  static Color Texel(RenderTarget &t, Int x, Int y) {
    EXPECT_TRUE(t.lockRead());
    Color c = t.color(x, y);
    t.unlock();
    return c;
  }
};

TEST_F(GlTargets, TheTwinViewsShareOneTexture) {
  RenderTargetPtr p;
  p.get(8, 8, 1, RT_SRGBA);
  RenderTarget *t = p.target();
  t->clearView(Vec4(0.5f, 0.5f, 0.5f, 1));
  p.clear();
  p.get(8, 8, 1, RT_RGBA);
  ASSERT_EQ(p.target(), t);
  EXPECT_EQ(Texel(*t, 3, 3), Color(188, 188, 188, 255));  // encoded by the sRGB view, read raw
  t->clearView(Vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Texel(*t, 3, 3).r, 128);
}

TEST_F(GlTargets, AMultisampledTargetResolvesThroughCapture) {
  RenderTargetPtr p;
  p.get(8, 8, 4, RT_RGBA);
  ASSERT_EQ(p->samples, 4);
  p->clearView(Vec4(0.25f, 0.5f, 0.75f, 1));
  Image copy;
  ASSERT_TRUE(copy.capture(*p));
  EXPECT_EQ(copy.samples, 1);
  ASSERT_TRUE(copy.lockRead());
  Color c = copy.color(5, 2);
  copy.unlock();
  EXPECT_NEAR(c.r, 64, 1);
  EXPECT_NEAR(c.g, 128, 1);
  EXPECT_NEAR(c.b, 191, 1);
}

TEST_F(GlTargets, DrawCopyTakesTheImagesTexels) {
  Image source;
  ASSERT_TRUE(source.create(2, 2, 1, R8G8B8A8, IMAGE_2D, 1));
  const Color texels[4] = {Color(255, 0, 0, 255), Color(0, 255, 0, 255), Color(0, 0, 255, 255),
                           Color(20, 40, 60, 80)};
  ASSERT_TRUE(source.lock(LOCK_WRITE));
  for (Int i = 0; i < 4; ++i) source.color(i % 2, i / 2, texels[i]);
  source.unlock();
  RenderTargetPtr p;
  p.get(2, 2, 1, RT_RGBA);
  RendererTargets before = Renderer.bound();
  source.drawCopy(*p, true);
  EXPECT_EQ(Renderer.boundColor[0], before.color[0]);  // the targets are back
  for (Int i = 0; i < 4; ++i) EXPECT_EQ(Texel(*p, i % 2, i / 2), texels[i]) << i;

  // Only a part: the top-right texel onto the bottom-left pixel of a cleared 4 x 4 target.
  RenderTargetPtr big;
  big.get(4, 4, 1, RT_RGBA);
  big->clearView(Vec4(0, 0, 0, 0));
  RectI from(1, 0, 2, 1), to(0, 3, 1, 4);
  source.drawCopy(*big, true, &from, &to);
  EXPECT_EQ(Texel(*big, 0, 3), texels[1]);
  EXPECT_EQ(Texel(*big, 1, 3), Color(0, 0, 0, 0));
}

// 4096 seeded random blocks of every BC type drawn by the device, against the CPU decoders:
// devices may widen BC1 to BC5 endpoints by repeating bits (+/-2), BC7 rounds once (+/-1), BC6
// half floats are exact.
TEST_F(GlTargets, DeviceBlockDecodingMatchesTheDecoders) {
  UInt seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return Byte(seed >> 24);
  };
  for (ImageType type : {BC1, BC2, BC3, BC4, BC5, BC6, BC7}) {
    const Int side = 256, bytes = ImageBlockBytes(type);
    Image blocks;
    if (!blocks.create(side, side, 1, type, IMAGE_2D, 1)) {
      ADD_FAILURE() << "the device takes no " << Int(type);
      continue;
    }
    std::vector<Byte> data(size_t(side / 4) * (side / 4) * bytes);
    for (size_t at = 0; at < data.size(); at += size_t(bytes)) {
      VecH halves[16];
      do {
        for (Int k = 0; k < bytes; ++k) data[at + k] = next();
      } while ((type == BC7 && data[at] == 0) || (type == BC6 && !DecodeBC6(&data[at], halves)));
    }
    ASSERT_TRUE(blocks.setMipData(data.data(), side / 4 * bytes, 0));
    RenderTargetPtr p;
    p.get(side, side, 1, type == BC6 ? RT_RGBA_H : RT_RGBA);
    ASSERT_EQ(p->hwType, type == BC6 ? F16_4 : R8G8B8A8);
    blocks.drawCopy(*p, true);
    ASSERT_TRUE(p->lockRead());
    const Int tolerance = type == BC7 ? 1 : 2;
    Int bad = 0;
    for (Int by = 0; by < side / 4 && bad < 5; ++by)
      for (Int bx = 0; bx < side / 4 && bad < 5; ++bx) {
        const Byte *block = &data[(size_t(by) * (side / 4) + bx) * bytes];
        Color colors[16];
        VecH halves[16];
        if (type == BC6) DecodeBC6(block, halves);
        else ImageBlockDecoders[type].colors(block, colors);
        for (Int i = 0; i < 16; ++i) {
          const Byte *px = p->data + Long(by * 4 + i / 4) * p->pitch + Long(bx * 4 + i % 4) * p->bytePP;
          Bool same = true;
          if (type == BC6) {
            same = std::memcmp(px, &halves[i], 6) == 0;
          } else {
            const Byte *want = &colors[i].r;
            for (Int c = 0; c < 4; ++c) same &= std::abs(Int(px[c]) - Int(want[c])) <= tolerance;
          }
          if (!same) {
            ++bad;
            ADD_FAILURE() << "type " << Int(type) << " block " << bx << "," << by << " texel " << i;
            break;
          }
        }
      }
    p->unlock();
  }
}

TEST_F(GlTargets, ReadOnlyDepthIsSampledAfterABarrier) {
  RenderTargetPtr colour, depth;
  colour.get(8, 8, 1, RT_RGBA);
  depth.getDepth(8, 8, 1, false);
  ASSERT_TRUE(depth->depthReadable());
  Renderer.set(colour.target(), nullptr, nullptr, nullptr, depth.target(), false);
  D.clearDepth();
  colour->clearView(Vec4(1, 1, 1, 1));
  Long barriers = Display::device->stats().barriers;
  // Bound read-only, the depth target is sampled by a copy into the colour target.
  Platform::GpuView *rtv = colour->rtv;
  Display::device->setRenderTargets(1, &rtv, depth->dsvReadOnly);
  EXPECT_EQ(Display::device->stats().barriers, barriers + 1);
  Batcher.image(depth.target());
  MainShaders.Draw->draw(nullptr);
  // Nothing was written since: binding it again needs no barrier.
  Display::device->setRenderTargets(1, &rtv, depth->dsvReadOnly);
  EXPECT_EQ(Display::device->stats().barriers, barriers + 1);
  EXPECT_EQ(Texel(*colour, 4, 4).r, 0);  // the cleared depth, 0
  Batcher.image(nullptr);
  Renderer.set(RendererBackBuffer(), nullptr, nullptr, nullptr, nullptr, false);
}
}  // namespace
}  // namespace Ko

namespace Ko {
namespace {
class Pictures : public Test::NullDrawing {};

TEST_F(Pictures, TheFadeCapturesIntoAPoolTargetAndGivesItBack) {
  D.fade(0.5f, false);
  D.fadeDraw();
  ASSERT_NE(D.fadeTarget, nullptr);
  auto *picture = static_cast<RenderTarget *>(D.fadeTarget);
  EXPECT_EQ(picture->hwSize, VecI(320, 180, 1));
  EXPECT_EQ(picture->useCount, 1);
  EXPECT_EQ(picture->type, R8G8B8A8_SRGB);
  EXPECT_EQ(Renderer.boundColor[0], RendererBackBuffer());  // the bound targets are kept
  // A second capture replaces the first, which goes back to the pool.
  D.fade(0.5f, false);
  D.fadeDraw();
  EXPECT_EQ(picture->useCount, 0);
  ASSERT_NE(D.fadeTarget, nullptr);
  auto *second = static_cast<RenderTarget *>(D.fadeTarget);
  EXPECT_EQ(second->useCount, 1);
  D.fadeRelease();
  EXPECT_EQ(second->useCount, 0);
  EXPECT_EQ(RenderTargetPool.count(), 2);
}

TEST_F(Pictures, APaletteIsCopiedAsOneSrgbLevel) {
  Image source;
  ASSERT_TRUE(source.create(16, 4, 1, R8G8B8A8, IMAGE_SOFT, 0));
  ASSERT_TRUE(source.lock(LOCK_WRITE));
  source.color(3, 2, Color(10, 20, 30, 40));
  source.unlock();
  D.setPalette(0, &source);
  ASSERT_NE(D.palette[0], nullptr);
  Image &copy = *D.palette[0];
  EXPECT_EQ(copy.type, R8G8B8A8_SRGB);
  EXPECT_EQ(copy.mode, IMAGE_SOFT);
  EXPECT_EQ(copy.mips, 1);
  EXPECT_EQ(copy.color(3, 2), Color(10, 20, 30, 40));  // 8-bit colours keep their bytes
  D.setPalette(0, nullptr);
  EXPECT_EQ(D.palette[0], nullptr);
}
}  // namespace
}  // namespace Ko

namespace Ko {
namespace {
// A thin white sliver over black, drawn into a target of the sample count and read back
// single-sample: resolved (the average of the samples) or as the first sample alone.
std::vector<Byte> Sliver(Byte samples, Bool average) {
  RenderTargetPtr drawn, single;
  drawn.get(32, 32, samples, RT_RGBA);
  EXPECT_EQ(drawn->samples, samples);
  single.get(32, 32, 1, RT_RGBA);
  Renderer.set(drawn.target(), nullptr, nullptr, nullptr, nullptr, false);
  D.clearCol(Vec4(0, 0, 0, 1));
  Vec2 h = D.half;
  Batcher.color(Color(255, 255, 255, 255));
  Batcher.addTri(Vec2(-h.x, -h.y * 0.9f), Vec2(h.x, h.y * 0.55f), Vec2(h.x, h.y * 0.75f));
  Batcher.end();
  if (samples > 1)
    drawn->drawCopyMs(*single, false, average);
  else
    drawn->drawCopy(*single, false);
  std::vector<Byte> red(32 * 32);
  EXPECT_TRUE(single->lockRead());
  for (Int y = 0; y < 32; ++y)
    for (Int x = 0; x < 32; ++x) red[size_t(y * 32 + x)] = single->color(x, y).r;
  single->unlock();
  Renderer.set(RendererBackBuffer(), nullptr, nullptr, nullptr, nullptr, false);
  return red;
}
Int Between(const std::vector<Byte> &v) {
  Int n = 0;
  for (Byte b : v) n += b > 8 && b < 247;
  return n;
}
Int Lit(const std::vector<Byte> &v) {
  Int n = 0;
  for (Byte b : v) n += b >= 247;
  return n;
}

TEST_F(GlTargets, AThinEdgeAtFourSamplesHasCoverageBetweenWhereOneSampleHasNone) {
  std::vector<Byte> one = Sliver(1, false), four = Sliver(4, true), first = Sliver(4, false);
  EXPECT_GT(Lit(one), 20);
  EXPECT_EQ(Between(one), 0);
  EXPECT_GT(Between(four), 20);  // along both long edges
  // The first sample alone is a hard edge again, as covered as the single-sample sliver.
  EXPECT_EQ(Between(first), 0);
  EXPECT_GT(Lit(first), 20);
  // The resolve keeps the sliver's area: the sum of coverage agrees with one sample's within 10%.
  Long a = 0, b = 0;
  for (size_t i = 0; i < one.size(); ++i) a += one[i], b += four[i];
  EXPECT_NEAR(Flt(b), Flt(a), a * 0.1f);
}

TEST_F(GlTargets, AMultisampledCopyKeepsEachSample) {
  RenderTargetPtr a, b, single;
  a.get(8, 8, 4, RT_RGBA);
  b.get(8, 8, 4, RT_RGBA);
  single.get(8, 8, 1, RT_RGBA);
  a->clearView(Vec4(0.25f, 0.5f, 0.75f, 1));
  b->clearView(Vec4(0, 0, 0, 0));
  a->drawCopyMs(*b, false, true);  // sample for sample
  b->drawCopyMs(*single, false, true);
  EXPECT_EQ(Texel(*single, 3, 5), Color(64, 128, 191, 255));
  Renderer.set(RendererBackBuffer(), nullptr, nullptr, nullptr, nullptr, false);
}
}  // namespace
}  // namespace Ko
