// Vertex sizes, element lists and packing of both vertex families.
#include "engine/graphics/vertex_formats.h"

#include <gtest/gtest.h>

#include <cmath>

#include "draw_fixtures.h"

namespace Ko {
namespace {
using Platform::GpuInputElement;
using Platform::GPU_SEMANTIC_BINORMAL;

// Offsets of the thirteen mesh elements in order (POS NRM TAN BIN POS2 TEX0 TEX1 TEX2 BONES
// WEIGHTS PSIZE COLOR0 COLOR1), -1 for one the list leaves out.
struct MeshCase {
  UInt flags, compress;
  Int size;
  Int offsets[13];
};

TEST(MeshVertex, SizesAndElementOffsetsFollowTheComponentOrder) {
  const MeshCase cases[] = {
      {0x1, 0, 12, {0, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}},
      // The packed tangent carries the binormal: no element of its own.
      {0xF, 2, 28, {0, 12, 24, -1, 28, 28, 28, 28, 28, 28, 28, 28, 28}},
      {0xFFFFFFFF, 0, 104, {0, 12, 24, 36, 48, 60, 68, 76, 84, 88, 92, 96, 100}},
      {VTX_POS | VTX_NRM | VTX_TAN | VTX_BIN | VTX_TEX0, 0, 56, {0, 12, 24, 36, 48, 48, 56, 56, 56, 56, 56, 56, 56}},
      {VTX_POS | VTX_NRM | VTX_TAN | VTX_BIN | VTX_TEX0, 3, 28, {0, 12, 16, -1, 20, 20, 28, 28, 28, 28, 28, 28, 28}},
      // Byte texture coordinates win over half floats.
      {VTX_POS | VTX_TEX0 | VTX_TEX1, 12, 20, {0, 12, 12, 12, 12, 12, 16, 20, 20, 20, 20, 20, 20}},
  };
  for (const MeshCase &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << " compress " << c.compress);
    EXPECT_EQ(MeshVtxSize(c.flags, c.compress), c.size);
    GpuInputElement e[13];
    Int n = MeshLayoutElements(e, c.flags, c.compress);
    Int k = 0;
    for (Int i = 0; i < 13; ++i) {
      if (c.offsets[i] < 0) continue;
      ASSERT_LT(k, n);
      EXPECT_EQ(e[k].offset, c.offsets[i]) << "element " << i;
      ++k;
    }
    EXPECT_EQ(k, n);
    EXPECT_TRUE(Platform::GpuInputLayoutValid(e, n));
  }
  GpuInputElement e[13];
  Int n = MeshLayoutElements(e, VTX_ALL, 2);
  for (Int i = 0; i < n; ++i) EXPECT_NE(e[i].semantic, GPU_SEMANTIC_BINORMAL);
  EXPECT_EQ(MeshLayoutElements(e, VTX_ALL, 1), 13);
  EXPECT_EQ(e[1].format, 31);  // the packed normal: signed bytes
}

TEST(MeshVertex, OffsetOfTheFirstAskedComponent) {
  const UInt pnt = VTX_POS | VTX_NRM | VTX_TAN | VTX_TEX0;
  EXPECT_EQ(MeshVtxOfs(pnt, 3, VTX_TEX0), 20);
  EXPECT_EQ(MeshVtxOfs(pnt | VTX_BIN, 0, VTX_TEX0), 48);
  EXPECT_EQ(MeshVtxOfs(pnt, 3, VTX_BIN), 16);  // the packed tangent answers for the binormal
  EXPECT_EQ(MeshVtxOfs(pnt, 0, VTX_BIN), -1);
  EXPECT_EQ(MeshVtxOfs(VTX_POS | VTX_MATERIAL | VTX_COLOR, 0, VTX_COLOR), 16);
  EXPECT_EQ(MeshVtxOfs(pnt, 0, VTX_COLOR | VTX_TEX0), 36);
}

TEST(Packing, NormalsRoundHalfAwayAndClampToSignedBytes) {
  struct Case {
    Vec in;
    VecSB4 out;
  } cases[] = {
      {Vec(1, 0, 0), VecSB4(127, 0, 0, 0)},
      {Vec(-1, 0, 0), VecSB4(-128, 0, 0, 0)},
      {Vec(0, 0.5f, -0.5f), VecSB4(0, 64, -64, 0)},  // 63.75 rounds to 64
      {Vec(0, 2, -2), VecSB4(0, 127, -128, 0)},
  };
  for (const Case &c : cases) EXPECT_EQ(PackNormal(c.in), c.out) << c.in.x << "," << c.in.y << "," << c.in.z;
  Vec n(0.48f, -0.6f, 0.64f);
  Vec back = UnpackNormal(PackNormal(n));
  EXPECT_NEAR(back.length(), 1, 1e-5f);
  EXPECT_NEAR(Dot(back, n), 1, 2e-4f);
}

TEST(Packing, TangentSignFollowsTheBinormal) {
  Vec t(1, 0, 0), n(0, 0, 1), b = Cross(n, t), flipped = -b;
  VecSB4 right = PackTangent(&t, &b, &n), left = PackTangent(&t, &flipped, &n);
  EXPECT_EQ(right.w, 127);
  EXPECT_EQ(left.w, -128);
  Vec t2, b2;
  UnpackTangent(left, &t2, &b2, &n);
  EXPECT_NEAR(Dot(t2, t), 1, 1e-4f);  // a zero byte unpacks to 1/255, not 0
  EXPECT_NEAR(Dot(b2, flipped), 1, 1e-4f);
  // Without a tangent it comes from binormal and normal; with nothing it is zero.
  EXPECT_EQ(PackTangent(nullptr, &b, &n), VecSB4(127, 0, 0, 127));
  EXPECT_EQ(PackTangent(nullptr, nullptr, nullptr), VecSB4(0, 0, 0, 127));
  UnpackTangent(right, &t2, &b2, nullptr);  // no normal: a perpendicular
  EXPECT_NEAR(Dot(t2, b2), 0, 1e-5f);
}

TEST(BatcherLayouts, EveryTypeFitsItsLayoutAndEveryLayoutIsAccepted) {
  const Int sizes[VI_TYPE_NUM] = {0, 8, 12, 16, 20, 24, 20, 20, 24, 12, 16, 20, 24, 32, 36, 24, 36, 52, 96};
  for (Int t = 1; t < VI_TYPE_NUM; ++t) {
    EXPECT_EQ(VtxIndTypeSize(t), sizes[t]) << t;
    EXPECT_EQ(VtxIndLayoutSize(VtxIndTypeLayout(t)), sizes[t]) << t;
  }
  for (Int l = 0; l < VTX_IND_LAYOUTS; ++l) {
    GpuInputElement e[VTX_IND_ELEMENTS];
    VtxIndLayoutElements(l, e);
    EXPECT_TRUE(Platform::GpuInputLayoutValid(e, VTX_IND_ELEMENTS)) << l;
    // Every carried element lies inside the vertex.
    for (const GpuInputElement &x : e)
      if (x.offset) {
        EXPECT_LE(x.offset + Platform::GpuVertexFormatSize(x.format), VtxIndLayoutSize(l)) << l;
      }
  }
  GpuInputElement e[VTX_IND_ELEMENTS];
  VtxIndLayoutElements(10, e);
  EXPECT_EQ(e[3].format, 10);  // four half floats
  EXPECT_EQ(e[4].format, 28);  // four bytes of uv
  EXPECT_EQ(e[7].offset, 24);
}

class MeshLayouts : public Test::NullDrawing {};

TEST_F(MeshLayouts, TheCacheMakesEachFormatOnceAndEmptiesWithTheBatcher) {
  // The formats of the renderer's own meshes, made with the display, out of the count.
  MeshLayoutsFree();
  Long before = Display::device->stats().layouts;
  Platform::GpuInputLayout *a = MeshLayout(VTX_POS | VTX_NRM, 3), *b = MeshLayout(VTX_POS | VTX_NRM, 3);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_NE(MeshLayout(VTX_POS | VTX_NRM, 0), a);
  EXPECT_EQ(Display::device->stats().layouts, before + 2);
  EXPECT_EQ(a->element(1).format, 31);
  D.inputLayout(a);
  MeshLayoutsFree();
  EXPECT_EQ(D.inputLayoutValue, nullptr);  // unbound before it went
  EXPECT_EQ(Display::device->stats().layouts, before);
}
}  // namespace
}  // namespace Ko
