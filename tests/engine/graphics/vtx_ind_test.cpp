// The immediate-mode batcher, the 2D shapes and the technique quads on the null device: where
// batches land in the shared buffer, what each draw asks of the device, and the state a batch
// leaves behind.
#include "engine/graphics/vtx_ind.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "draw_fixtures.h"
#include "engine/graphics/color.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/shader_main.h"
#include "engine/math/render_link.h"
#include "engine/math/solids.h"

namespace Ko {
namespace {
using Draw = Platform::GpuNullDevice::Draw;

class Batching : public Test::NullDrawing {};

TEST_F(Batching, TheFlatBufferHolds4096VerticesAndAFullBufferStartsAgain) {
  Batcher.setType(VI_2D_FLAT, 0);
  EXPECT_EQ(Batcher.vb.vtxNum, 4096);
  EXPECT_EQ(Batcher.addVtx(4097), nullptr);
  ASSERT_NE(Batcher.addVtx(1), nullptr);
  Long draws = null->calls("draw");
  Byte *all = static_cast<Byte *>(Batcher.addVtx(4096));
  ASSERT_NE(all, nullptr);
  // The pending vertex was drawn first; the reservation starts at the front, discarding.
  EXPECT_EQ(null->calls("draw"), draws + 1);
  EXPECT_EQ(null->lastDraw().count, 1);
  EXPECT_EQ(Batcher.start, 0);
  EXPECT_EQ(Batcher.count, 4096);
  EXPECT_EQ(null->lastMapMode(), Platform::GPU_MAP_WRITE_DISCARD);
  Batcher.end();
  EXPECT_EQ(null->lastDraw().count, 4096);
  EXPECT_EQ(Batcher.type, VI_NONE);
}

TEST_F(Batching, BatchesOfOtherSizesStartAfterTheBytesInUse) {
  EXPECT_EQ(Batcher.byteOffset, 0);  // a new display's buffer is empty
  Batcher.setType(VI_2D_FLAT, 0);
  ASSERT_NE(Batcher.addVtx(3), nullptr);
  Batcher.end();
  EXPECT_EQ(Batcher.byteOffset, 24);
  Batcher.setType(VI_2D_COL, 0);
  EXPECT_EQ(Batcher.start, 2);
  ASSERT_NE(Batcher.addVtx(2), nullptr);
  EXPECT_EQ(null->lastMapMode(), Platform::GPU_MAP_WRITE_NO_OVERWRITE);
  Batcher.end();
  EXPECT_EQ(null->lastDraw().start, 2);
  EXPECT_EQ(Batcher.byteOffset, 48);
  Batcher.setType(VI_2D_TEX, 0);
  EXPECT_EQ(Batcher.start, 3);
  Batcher.reset();
}

TEST_F(Batching, QuadsDrawSixIndexesPerFourVertices) {
  Batcher.setType(VI_2D_FLAT, VI_QUAD_IND);
  Int before = Batcher.start;
  ASSERT_NE(Batcher.addVtx(6), nullptr);
  Batcher.end();
  Draw d = null->lastDraw();
  EXPECT_TRUE(d.indexed);
  EXPECT_EQ(d.count, 6);  // one quad; the two vertices over are skipped
  EXPECT_EQ(d.baseVertex, before);
  EXPECT_EQ(Batcher.start, before + 6);
  EXPECT_EQ(null->boundIndexBuffer(), Batcher.quadIndBuf.buffer);
  EXPECT_EQ(null->boundIndexFormat(), Platform::GPU_INDEX_16);
  EXPECT_EQ(Batcher.quadIndBuf.indNum, 98304);
  // Quad k covers a, a+1, a+3 and a+3, a+1, a+2.
  const Byte *q = Batcher.quadIndBuf.lockRead();
  ASSERT_NE(q, nullptr);
  UShort k1[6];
  std::memcpy(k1, q + 12, sizeof k1);
  EXPECT_EQ(std::vector<UShort>(k1, k1 + 6), (std::vector<UShort>{4, 5, 7, 7, 5, 6}));
  Batcher.quadIndBuf.unlock();
}

TEST_F(Batching, ResetRestoresTheSamplerAndClearsTheOptions) {
  Batcher.wrap();
  EXPECT_EQ(null->boundSampler(Platform::GPU_STAGE_PIXEL, 0), SamplerLinearWrap);
  Batcher.end();  // nothing reserved: still a reset
  EXPECT_EQ(null->boundSampler(Platform::GPU_STAGE_PIXEL, 0), SamplerLinearClamp);
  EXPECT_EQ(Batcher.options, 0);

  Batcher.cull(true);
  Batcher.setType(VI_3D_FLAT, 0);
  EXPECT_TRUE(D.cullBack);
  Batcher.end();
  Batcher.setType(VI_3D_FLAT, 0);
  EXPECT_FALSE(D.cullBack);  // the option went with the reset
  EXPECT_TRUE(D.depthTest);
  Batcher.reset();
  Batcher.setType(VI_2D_FLAT, 0);
  EXPECT_FALSE(D.depthTest);
  Batcher.reset();
}

TEST_F(Batching, AnIndexListTooShortDrawsNothingAndDropsTheVertices) {
  Batcher.setType(VI_2D_FLAT, 0);
  Int start = Batcher.start;
  ASSERT_NE(Batcher.addVtx(8), nullptr);
  Long draws = null->calls("drawIndexed");
  Batcher.flushIndexed(Batcher.indFrame, 25);
  EXPECT_EQ(null->calls("drawIndexed"), draws);
  EXPECT_EQ(Batcher.count, 0);
  EXPECT_EQ(Batcher.start, start);
  ASSERT_NE(Batcher.addVtx(8), nullptr);
  Batcher.flushIndexed(Batcher.indFrame, 24);
  EXPECT_EQ(null->lastDraw().count, 24);
  EXPECT_EQ(null->lastDraw().baseVertex, start);
  Batcher.reset();
}

TEST_F(Batching, TypesTakeTheirDefaultTechniqueUnlessOneWasNamed) {
  struct Case {
    Int type, flags;
    Shader *shader;
  } cases[] = {
      {VI_2D_FLAT, 0, MainShaders.Draw2DFlat},       {VI_2D_TEX, 0, MainShaders.Draw2DTex},
      {VI_2D_TEX, VI_COLOR_ADD, MainShaders.Draw2DTexC}, {VI_2D_FONT, 0, MainShaders.Font[0][1]},
      {VI_3D_TEX_COL, 0, MainShaders.Draw3DTex[0][1][0]}, {VI_3D_SIMPLE, 0, MainShaders.Simple},
      {VI_3D_STANDARD, 0, nullptr},
  };
  for (const Case &c : cases) {
    Batcher.setType(c.type, c.flags);
    EXPECT_EQ(Batcher.shaderValue, c.shader) << c.type;
    EXPECT_EQ(D.inputLayoutValue, Batcher.formats[VtxIndTypeLayout(c.type)]) << c.type;
    Batcher.reset();
  }
  Batcher.shader(MainShaders.SetCol);
  Batcher.setType(VI_2D_TEX, 0);
  EXPECT_EQ(Batcher.shaderValue, MainShaders.SetCol);
  Batcher.reset();
  EXPECT_EQ(Batcher.shaderValue, nullptr);
  // Without a technique the vertices are lost.
  Batcher.setType(VI_3D_STANDARD, 0);
  Int start = Batcher.start;
  Long draws = null->calls("draw");
  ASSERT_NE(Batcher.addVtx(3), nullptr);
  Batcher.end();
  EXPECT_EQ(null->calls("draw"), draws);
  EXPECT_EQ(Batcher.start, start);
}

// The main image slot changes only under the display lock: a thread that sets it while the
// frame holds the lock waits, and its image is there once the frame lets go.
TEST_F(Batching, TheImageSlotIsSetUnderTheDisplayLock) {
  ASSERT_NE(MainShaders.Img, nullptr);
  Image img;
  ASSERT_TRUE(img.create(4, 4, 1, R8G8B8A8, IMAGE_2D, 1));
  Batcher.image(nullptr);
  std::atomic<Bool> started{false}, set{false};
  Display::lock().enter();
  std::thread other([&] {
    started = true;
    Batcher.image(&img);
    set = true;
  });
  while (!started) std::this_thread::yield();
  for (Int i = 0; i < 1000 && !set; ++i) std::this_thread::yield();
  EXPECT_FALSE(set);
  EXPECT_EQ(MainShaders.Img->image, nullptr);
  Display::lock().leave();
  other.join();
  EXPECT_EQ(MainShaders.Img->image, &img);
  EXPECT_EQ(Batcher.imageValue, &img);
  Batcher.image(nullptr);
}

TEST_F(Batching, GlyphsAndTexturedQuadsScaleTheirUvsToAPaddedImage) {
  Image img;
  ASSERT_TRUE(img.create(256, 256, 1, R8G8B8A8, IMAGE_2D, 1));
  img.setSize(200, 100, 1, R8G8B8A8);
  Batcher.image(&img);
  Batcher.byteOffset = 0;
  Batcher.addGlyph(Rect(0, 0, 1, 1), Rect(0, 0, 1, 1));
  Batcher.end();
  Vtx2DFont v0 = vertex<Vtx2DFont>(0), v2 = vertex<Vtx2DFont>(2);
  EXPECT_EQ(v0.pos, Vec2(0, 1));
  EXPECT_EQ(v0.shade, 3.5f);
  EXPECT_FLOAT_EQ(v2.tex.x, 0.78125f);
  EXPECT_FLOAT_EQ(v2.tex.y, 0.390625f);
  EXPECT_EQ(v2.shade, -1.5f);
  EXPECT_EQ(null->lastDraw().count, 6);
  Batcher.image(nullptr);
}

TEST_F(Batching, DotsOnlyForPointsInFrontOfTheCamera) {
  ActiveView.viewMatrix.identity();
  Long maps = null->calls("mapBuffer");
  Batcher.addDot(Vec(0, 0, -1), 0.1f);
  EXPECT_EQ(Batcher.type, VI_NONE);  // behind: not even a batch
  Batcher.addDot(Vec(0, 0, 2), 0.1f);
  EXPECT_EQ(Batcher.type, VI_2D_FLAT);
  EXPECT_EQ(Batcher.count, 4);
  EXPECT_EQ(null->calls("mapBuffer"), maps + 1);
  Batcher.end();
  ActiveView = ActiveViewState();
}

// 2D shapes --------------------------------------------------------------------------------------
TEST_F(Batching, CirclesHaveAtLeastThreeSegmentsAnd96ForANegativeCount) {
  struct Case {
    Int segments;
    Bool fill;
    Int vertices;
  } cases[] = {{0, true, 9}, {1, true, 9}, {2, false, 6}, {-1, true, 288}, {-1, false, 192}, {7, true, 21}};
  for (const Case &c : cases) {
    Circle(0.5f, Vec2(0, 0)).draw(Color(255, 255, 255, 255), c.fill, c.segments);
    Draw d = null->lastDraw();
    EXPECT_FALSE(d.indexed);
    EXPECT_EQ(d.count, c.vertices) << c.segments << " " << c.fill;
    EXPECT_EQ(null->boundTopology(), c.fill ? Platform::GPU_TOPOLOGY_TRIANGLES : Platform::GPU_TOPOLOGY_LINES);
  }
  // The outline closes on its first point.
  Batcher.byteOffset = 0;
  Circle(1, Vec2(2, 0)).draw(Color(), false, 4);
  EXPECT_EQ(vertex<Vec2>(0), Vec2(3, 0));
  Vec2 last = vertex<Vec2>(7);
  EXPECT_NEAR(last.x, 3, 1e-6f);
  EXPECT_NEAR(last.y, 0, 1e-6f);
}

TEST_F(Batching, OutlinesRunThroughEdgePixelCentresAndAOnePixelRectIsAPoint) {
  Vec2 px = D.unitsPerPixel;
  Batcher.byteOffset = 0;
  Rect(0, 0, px.x, px.y).draw(Color(255, 0, 0, 255), false);
  EXPECT_EQ(null->lastDraw().count, 5);
  EXPECT_EQ(null->boundTopology(), Platform::GPU_TOPOLOGY_LINE_STRIP);
  for (Int i = 0; i < 5; ++i) {
    Vec2 v = vertex<Vec2>(i);
    EXPECT_FLOAT_EQ(v.x, px.x / 2) << i;
    EXPECT_FLOAT_EQ(v.y, px.y / 2) << i;
  }
  Rect(0, 0, 1, 1).drawShaded(Color(255, 255, 255, 255), Color(0, 0, 0, 255), 0.25f);
  EXPECT_EQ(null->lastDraw().count, 30);
  EXPECT_EQ(null->boundIndexBuffer(), Batcher.indFrameFill.buffer);
  Rect(0, 0, 1, 1).drawBorder(Color(0, 0, 0, 255), 0.1f);
  EXPECT_EQ(null->lastDraw().count, 24);
  EXPECT_EQ(Batcher.type, VI_NONE);
}

// Technique quads ---------------------------------------------------------------------------------
TEST_F(Batching, QuadsOverARectangleClipToTheViewAndMirrorReversedRanges) {
  Batcher.byteOffset = 0;
  Long draws = null->calls("draw");
  Rect outside(D.half.x + 0.1f, 0, D.half.x + 0.5f, 0.5f);
  MainShaders.SetCol->draw(&outside);
  EXPECT_EQ(null->calls("draw"), draws);
  EXPECT_EQ(Batcher.type, VI_NONE);

  Rect left(-D.half.x, -1, 0, 1), mirrored(0, -1, -D.half.x, 1);
  Batcher.byteOffset = 0;
  MainShaders.SetCol->draw(&left);
  Vtx2DTex a = vertex<Vtx2DTex>(0), b = vertex<Vtx2DTex>(1);
  Batcher.byteOffset = 0;
  MainShaders.SetCol->draw(&mirrored);
  Vtx2DTex ma = vertex<Vtx2DTex>(0), mb = vertex<Vtx2DTex>(1);
  EXPECT_EQ(a.pos, Vec2(-1, 1));
  EXPECT_EQ(b.pos, Vec2(0, 1));
  EXPECT_EQ(ma.pos, b.pos);  // x exchanged
  EXPECT_EQ(mb.pos, a.pos);
  EXPECT_EQ(ma.tex, a.tex);  // the texture keeps the sorted pixels
  EXPECT_FLOAT_EQ(b.tex.x, 0.5f);
  EXPECT_EQ(null->lastDraw().count, 4);
  EXPECT_EQ(null->boundTopology(), Platform::GPU_TOPOLOGY_TRIANGLE_STRIP);
}

TEST_F(Batching, ClearsOfAPartialViewDrawAQuadUnblendedAndUnclipped) {
  SyncLocker locker(D.lock());  // as the frame holds it: the view reaches the device
  Long clears = null->calls("clearRenderTarget");
  D.clear(Color(10, 20, 30, 255));
  EXPECT_EQ(null->calls("clearRenderTarget"), clears + 1);
  RectI part(20, 10, 120, 90);
  D.viewPixels(&part);
  EXPECT_FALSE(D.viewActive.full);
  EXPECT_EQ(null->boundViewport().x, 20);
  EXPECT_EQ(null->boundViewport().width, 100);
  Long draws = null->calls("draw");
  Rect clip(0, 0, 0.1f, 0.1f);
  D.clip(&clip);
  D.clearCol(Color(255, 0, 0, 255));
  EXPECT_EQ(null->calls("clearRenderTarget"), clears + 1);
  EXPECT_EQ(null->calls("draw"), draws + 1);
  EXPECT_EQ(null->boundShader(Platform::GPU_STAGE_PIXEL), MainShaders.SetCol->shaders[Platform::GPU_STAGE_PIXEL]);
  EXPECT_EQ(D.blend, 1);        // restored after the unblended quad
  EXPECT_TRUE(D.clipAllowed);   // and clipping allowed again
  D.clip(nullptr);
  D.viewPixels(nullptr);
}
}  // namespace
}  // namespace Ko
