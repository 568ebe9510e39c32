#include "engine/platform/gpu/gpu_gl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/platform/sdl/window_sdl.h"

namespace Ko::Platform {
namespace {
// One hidden OpenGL window and its device for each test.
class GpuGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(VideoInit());
    window = WindowCreate(u"gpu", 0, 0, 64, 32, WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    device = GpuCreateGL(window, false);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->createSwapChain(window, 64, 32, 29));
  }
  void TearDown() override {
    delete device;
    if (window) WindowDestroy(window);
  }
  GpuTexture *texture(Int w, Int h, Int format, UInt bind, const void *data, Int pitch) {
    GpuTextureDesc d;
    d.width = w;
    d.height = h;
    d.format = format;
    d.bind = bind;
    GpuSubresourceData init{data, pitch, 0};
    return device->createTexture(d, data ? &init : nullptr);
  }
  NativeWindow *window = nullptr;
  GpuDevice *device = nullptr;
};

TEST_F(GpuGl, ClearedSrgbBackBufferStoresEncodedValue) {
  GpuView *rtv = device->createRenderTargetView(device->backBuffer(), 29);
  const Flt half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  device->clearRenderTarget(rtv, half);
  std::vector<Byte> px(64 * 32 * 4);
  ASSERT_TRUE(device->readTexture(device->backBuffer(), 0, px.data(), 64 * 4, 0));
  EXPECT_EQ(px[0], 188);
  EXPECT_EQ(px[1], 188);
  EXPECT_EQ(px[2], 188);
  EXPECT_EQ(px[3], 128);  // alpha is never encoded
  EXPECT_EQ(px[px.size() - 4], 188);
  // A linear view of the same storage writes the value as it is.
  GpuView *linear = device->createRenderTargetView(device->backBuffer(), 28);
  device->clearRenderTarget(linear, half);
  ASSERT_TRUE(device->readTexture(device->backBuffer(), 0, px.data(), 64 * 4, 0));
  EXPECT_EQ(px[0], 128);
  EXPECT_TRUE(device->present(0));
  rtv->release();
  linear->release();
}
// Memory rows run from the top everywhere: an upload reads back in the same order, a copy into
// the back buffer keeps it, and the window shows memory row 0 as its top row.
TEST_F(GpuGl, RowZeroIsTheTopFromUploadToWindow) {
  std::vector<Byte> rows(64 * 32 * 4);
  for (Int y = 0; y < 32; ++y)
    for (Int x = 0; x < 64; ++x) {
      Byte *p = &rows[(y * 64 + x) * 4];
      p[0] = Byte(y * 8);
      p[1] = Byte(x * 4);
      p[2] = y == 0 ? 255 : 0;
      p[3] = 255;
    }
  GpuTexture *t = texture(64, 32, 28, GPU_BIND_SHADER_RESOURCE, rows.data(), 64 * 4);
  ASSERT_NE(t, nullptr);
  std::vector<Byte> back(rows.size());
  ASSERT_TRUE(device->readTexture(t, 0, back.data(), 64 * 4, 0));
  EXPECT_EQ(back, rows);

  // A linear back buffer so that the bytes go through unchanged.
  ASSERT_TRUE(device->createSwapChain(window, 64, 32, 28));
  device->copySubresource(device->backBuffer(), 0, t, 0);
  ASSERT_TRUE(device->readTexture(device->backBuffer(), 0, back.data(), 64 * 4, 0));
  EXPECT_EQ(back, rows);
  std::vector<Byte> shown(rows.size());
  ASSERT_TRUE(GpuGLReadWindow(device, shown.data(), 64, 32));
  EXPECT_EQ(shown, rows);
  EXPECT_EQ(shown[2], 255);  // the marked row is on top
  t->release();
}

TEST_F(GpuGl, SupportFollowsTheTypeRulesAndRefusalsAreImmediate) {
  const GpuCaps &caps = device->caps();
  EXPECT_EQ(caps.featureLevel, 0xa100);
  // This driver has every format the device maps, so the probe finds all that is allowed.
  for (Int f = 0; f < GpuFormatCount; ++f)
    EXPECT_EQ(device->formatSupport(f), GpuFormatSupport(f, caps.compressedS3TC, caps.bptc)) << f;
  EXPECT_EQ(device->formatSupport(67) & GPU_SUPPORT_RT, 0);  // shared exponent: no target
  EXPECT_NE(device->formatSupport(67) & GPU_SUPPORT_2D, 0);
  EXPECT_EQ(device->formatSupport(71) & GPU_SUPPORT_3D, 0);  // BC1 has no volume form
  EXPECT_EQ(device->formatSupport(0), 0);                    // ETC2 and the other CPU-only types

  struct Case {
    Int format;
    UInt bind;
    Bool volume;
    Bool made;
  } cases[] = {
      {67, GPU_BIND_SHADER_RESOURCE, false, true},
      {67, GPU_BIND_RENDER_TARGET, false, false},
      {71, GPU_BIND_SHADER_RESOURCE, true, false},
      {98, GPU_BIND_SHADER_RESOURCE, true, true},
      {0, GPU_BIND_SHADER_RESOURCE, false, false},
      {45, GPU_BIND_DEPTH_STENCIL, false, true},
  };
  for (const Case &c : cases) {
    GpuTextureDesc d;
    d.width = d.height = 8;
    d.depth = c.volume ? 4 : 1;
    d.volume = c.volume;
    d.format = c.format;
    d.bind = c.bind;
    GpuTexture *t = device->createTexture(d, nullptr);
    EXPECT_EQ(t != nullptr, c.made) << c.format;
    if (t) t->release();
  }
}

// A driver without a format: the probe sees it, and textures of it are refused at once.
TEST_F(GpuGl, AFormatTheDriverLacksHasNoSupport) {
  SetGpuGLProbeRefusal(26);  // R11G11B10F
  GpuDevice *lacking = GpuCreateGL(window, false);
  SetGpuGLProbeRefusal(-1);
  ASSERT_NE(lacking, nullptr);
  EXPECT_EQ(lacking->formatSupport(26), 0);
  for (Int f = 0; f < GpuFormatCount; ++f) {
    if (f == 26) continue;
    EXPECT_EQ(lacking->formatSupport(f), device->formatSupport(f)) << f;
  }
  GpuTextureDesc d;
  d.width = d.height = 4;
  d.format = 26;
  EXPECT_EQ(lacking->createTexture(d, nullptr), nullptr);
  delete lacking;
  EXPECT_NE(device->formatSupport(26) & GPU_SUPPORT_RT, 0);
}

TEST_F(GpuGl, BlockCompressedLevelReadsBackItsBytes) {
  // 10x6 pixels are 3x2 blocks of 8 bytes.
  std::vector<Byte> blocks(48);
  for (Int i = 0; i < 48; ++i) blocks[i] = Byte(i * 37 + 1);
  GpuTexture *t = texture(10, 6, 71, GPU_BIND_SHADER_RESOURCE, blocks.data(), 24);
  ASSERT_NE(t, nullptr);
  std::vector<Byte> back(48);
  ASSERT_TRUE(device->readTexture(t, 0, back.data(), 24, 0));
  EXPECT_EQ(back, blocks);
  t->release();
}

TEST_F(GpuGl, CubeFacesAndStagingCopiesKeepTheirOrder) {
  GpuTextureDesc d;
  d.width = d.height = 4;
  d.arraySize = 6;
  d.cube = true;
  d.format = 28;
  std::vector<std::vector<Byte>> faces(6, std::vector<Byte>(4 * 4 * 4));
  GpuSubresourceData init[6];
  for (Int f = 0; f < 6; ++f) {
    for (size_t i = 0; i < faces[f].size(); ++i) faces[f][i] = Byte(f * 40 + i);
    init[f] = {faces[f].data(), 16, 0};
  }
  GpuTexture *cube = device->createTexture(d, init);
  ASSERT_NE(cube, nullptr);
  GpuTextureDesc sd = d;
  sd.usage = GPU_USAGE_STAGING;
  sd.bind = 0;
  GpuTexture *staging = device->createTexture(sd, nullptr);
  ASSERT_NE(staging, nullptr);
  device->copyResource(staging, cube);
  for (Int f = 0; f < 6; ++f) {
    GpuMapped m;
    ASSERT_TRUE(device->map(staging, f, GPU_MAP_READ, m));
    EXPECT_EQ(m.rowPitch, 16);
    EXPECT_EQ(std::vector<Byte>(static_cast<Byte *>(m.data), static_cast<Byte *>(m.data) + 64), faces[f]) << f;
    device->unmap(staging, f);
  }
  // Back up through a staging source into face 2 only.
  GpuMapped m;
  ASSERT_TRUE(device->map(staging, 2, GPU_MAP_WRITE, m));
  static_cast<Byte *>(m.data)[0] = 99;
  device->unmap(staging, 2);
  device->copySubresource(cube, 2, staging, 2);
  std::vector<Byte> back(64);
  ASSERT_TRUE(device->readTexture(cube, 2, back.data(), 16, 0));
  EXPECT_EQ(back[0], 99);
  ASSERT_TRUE(device->readTexture(cube, 3, back.data(), 16, 0));
  EXPECT_EQ(back, faces[3]);
  staging->release();
  cube->release();
}

TEST_F(GpuGl, BuffersKeepACopyReadableFromAnyThread) {
  std::vector<Byte> data(256);
  for (Int i = 0; i < 256; ++i) data[i] = Byte(255 - i);
  GpuBufferDesc d;
  d.byteWidth = 256;
  d.bind = GPU_BIND_VERTEX_BUFFER;
  GpuBuffer *b = device->createBuffer(d, data.data());
  ASSERT_NE(b, nullptr);
  Byte patch[4] = {1, 2, 3, 4};
  device->updateBuffer(b, 10, 4, patch);
  std::vector<Byte> back(256);
  Bool ok = false;
  Long calls_before = device->stats().calls;
  std::thread([&] { ok = device->readBuffer(b, 0, 256, back.data()); }).join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(device->stats().calls, calls_before);  // no driver work for the read
  EXPECT_EQ(back[10], 1);
  EXPECT_EQ(back[13], 4);
  EXPECT_EQ(back[0], 255);
  EXPECT_FALSE(device->readBuffer(b, 250, 10, back.data()));  // past the end
  b->release();
}

TEST_F(GpuGl, ReleasedObjectsGiveTheirDriverNamesBack) {
  Long before = GpuGLLiveObjects();
  GpuTexture *t = texture(8, 8, 27, GPU_BIND_SHADER_RESOURCE | GPU_BIND_RENDER_TARGET, nullptr, 0);
  GpuView *srgb = device->createShaderView(t, 29);
  GpuView *rtv = device->createRenderTargetView(t, 29);
  GpuState *sampler = device->createSamplerState(GpuSamplerDesc());
  device->setRenderTargets(1, &rtv, nullptr);
  device->drain();
  EXPECT_EQ(GpuGLLiveObjects(), before + 4);  // storage, two views, the sampler
  srgb->release();
  rtv->release();
  t->release();
  sampler->release();
  EXPECT_EQ(GpuGLLiveObjects(), before);
  // A worker's release waits in the queue for the device thread.
  GpuTexture *late = texture(4, 4, 28, GPU_BIND_SHADER_RESOURCE, nullptr, 0);
  device->drain();
  std::thread([&] { late->release(); }).join();
  EXPECT_EQ(GpuGLLiveObjects(), before + 1);
  device->drain();
  EXPECT_EQ(GpuGLLiveObjects(), before);
}

// Vertices through a layout: a mapped dynamic buffer drawn with indexes and a base vertex; an
// element whose bytes run past the stride reads the constant (0, 0, 0, 1) instead.
TEST_F(GpuGl, VertexInputFollowsTheLayoutAndTheStride) {
  static const char vs[] =
      "layout(location = 0) in vec2 p;\nlayout(location = 11) in vec4 c;\nout vec4 col;\n"
      "void main() { col = c; gl_Position = vec4(p.x, -p.y, 0.0, 1.0); }\n";
  static const char ps[] = "in vec4 col;\nlayout(location = 0) out vec4 o;\nvoid main() { o = col; }\n";
  GpuShader *v = device->createShader(GPU_STAGE_VERTEX, vs, Int(sizeof vs - 1), "input vs");
  GpuShader *f = device->createShader(GPU_STAGE_PIXEL, ps, Int(sizeof ps - 1), "input ps");
  GpuView *rtv = device->createRenderTargetView(device->backBuffer(), 28);
  device->setRenderTargets(1, &rtv, nullptr);
  device->setViewport(GpuViewport{0, 0, 64, 32, 0, 1});
  device->setShader(GPU_STAGE_VERTEX, v);
  device->setShader(GPU_STAGE_PIXEL, f);
  device->setTopology(GPU_TOPOLOGY_TRIANGLES);

  struct Vertex {
    Flt x, y;
    Byte c[4];
  };
  GpuBufferDesc d;
  d.byteWidth = 8 * sizeof(Vertex);
  d.usage = GPU_USAGE_DYNAMIC;
  GpuBuffer *vb = device->createBuffer(d, nullptr);
  const UShort quad[6] = {0, 1, 3, 3, 1, 2};
  d.byteWidth = sizeof quad;
  d.usage = GPU_USAGE_DEFAULT;
  d.bind = GPU_BIND_INDEX_BUFFER;
  GpuBuffer *ib = device->createBuffer(d, quad);
  ASSERT_TRUE(vb && ib);
  GpuMapped m;
  ASSERT_TRUE(device->mapBuffer(vb, GPU_MAP_WRITE_DISCARD, m));
  Vertex *w = static_cast<Vertex *>(m.data);
  const Flt corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  for (Int i = 0; i < 4; ++i) w[i] = {corners[i][0], corners[i][1], {0, 0, 255, 255}};  // blue, unused
  device->unmapBuffer(vb, 0, 4 * sizeof(Vertex));
  // The second quad is written without overwriting the first.
  ASSERT_TRUE(device->mapBuffer(vb, GPU_MAP_WRITE_NO_OVERWRITE, m));
  w = static_cast<Vertex *>(m.data);
  for (Int i = 0; i < 4; ++i) w[4 + i] = {corners[i][0], corners[i][1], {255, 128, 0, 255}};
  device->unmapBuffer(vb, 4 * sizeof(Vertex), 4 * sizeof(Vertex));
  EXPECT_FALSE(device->mapBuffer(ib, GPU_MAP_WRITE_DISCARD, m));  // only dynamic buffers map

  const GpuInputElement carried[2] = {{GPU_SEMANTIC_POSITION, 0, 16, 0, 0}, {GPU_SEMANTIC_COLOR, 1, 28, 0, 8}};
  const GpuInputElement past[2] = {{GPU_SEMANTIC_POSITION, 0, 16, 0, 0}, {GPU_SEMANTIC_COLOR, 1, 28, 0, 12}};
  const GpuInputElement wrong[1] = {{GPU_SEMANTIC_POSITION, 2, 16, 0, 0}};
  GpuInputLayout *a = device->createInputLayout(carried, 2), *b = device->createInputLayout(past, 2);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(device->createInputLayout(wrong, 1), nullptr);
  device->setVertexBuffer(0, vb, sizeof(Vertex), 0);
  device->setIndexBuffer(ib, GPU_INDEX_16, 0);
  std::vector<Byte> px(64 * 32 * 4);
  device->setInputLayout(a);
  device->drawIndexed(6, 0, 4);
  ASSERT_TRUE(device->readTexture(device->backBuffer(), 0, px.data(), 64 * 4, 0));
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 128);
  EXPECT_EQ(px[2], 0);
  device->setInputLayout(b);
  device->drawIndexed(6, 0, 0);
  ASSERT_TRUE(device->readTexture(device->backBuffer(), 0, px.data(), 64 * 4, 0));
  EXPECT_EQ(px[(31 * 64 + 63) * 4 + 0], 0);
  EXPECT_EQ(px[(31 * 64 + 63) * 4 + 2], 0);
  EXPECT_EQ(px[(31 * 64 + 63) * 4 + 3], 255);
  EXPECT_EQ(device->stats().layouts, 2);
  a->release();
  b->release();
  vb->release();
  ib->release();
  rtv->release();
  v->release();
  f->release();
}
// While the user clip plane is on, the draws whose vertex shader writes the clip distance (it
// says so with KO_CLIP_PLANE) lose what lies below it; a shader without the distance is never
// cut. (Off, the engine writes a distance that keeps everything.)
TEST_F(GpuGl, TheClipPlaneCutsOnlyShadersThatWriteTheDistance) {
  // A quad over the target whose distance is its x: the left half lies below the plane.
  static const char clipping[] =
      "#define KO_CLIP_PLANE 1\n"
      "void main() {\n"
      "  vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;\n"
      "  gl_ClipDistance[0] = p.x;\n"
      "  gl_Position = vec4(p, 0.0, 1.0);\n"
      "}\n";
  static const char plain[] =
      "void main() {\n"
      "  vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;\n"
      "  gl_Position = vec4(p, 0.0, 1.0);\n"
      "}\n";
  static const char white[] = "layout(location = 0) out vec4 o;\nvoid main() { o = vec4(1.0); }\n";
  GpuShader *cut = device->createShader(GPU_STAGE_VERTEX, clipping, Int(sizeof clipping - 1), "clip vs");
  GpuShader *whole = device->createShader(GPU_STAGE_VERTEX, plain, Int(sizeof plain - 1), "plain vs");
  GpuShader *f = device->createShader(GPU_STAGE_PIXEL, white, Int(sizeof white - 1), "white ps");
  ASSERT_TRUE(cut && whole && f);
  EXPECT_TRUE(cut->clips());
  EXPECT_FALSE(whole->clips());
  GpuView *rtv = device->createRenderTargetView(device->backBuffer(), 28);
  device->setRenderTargets(1, &rtv, nullptr);
  device->setViewport(GpuViewport{0, 0, 64, 32, 0, 1});
  device->setShader(GPU_STAGE_PIXEL, f);
  device->setTopology(GPU_TOPOLOGY_TRIANGLE_STRIP);
  device->setClipPlane(true);
  struct Case {
    const char *what;
    GpuShader *vs;
    Bool leftDrawn;
  } cases[] = {
      {"writes the distance", cut, false},
      {"no distance", whole, true},
  };
  std::vector<Byte> px(64 * 32 * 4);
  const Flt black[4] = {0, 0, 0, 0};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    device->clearRenderTarget(rtv, black);
    device->setShader(GPU_STAGE_VERTEX, c.vs);
    device->draw(4, 0);
    ASSERT_TRUE(device->readTexture(device->backBuffer(), 0, px.data(), 64 * 4, 0));
    EXPECT_EQ(px[(16 * 64 + 8) * 4], c.leftDrawn ? 255 : 0);
    EXPECT_EQ(px[(16 * 64 + 56) * 4], 255);
  }
  device->setClipPlane(false);
  rtv->release();
  cut->release();
  whole->release();
  f->release();
}
}  // namespace
}  // namespace Ko::Platform
