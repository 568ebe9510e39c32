/*
 * Checks loading and emptying of cloth meshes. The fixture builds a triangle strip as base and
 * render mesh, ClothWriter stores them in a chosen version, and the load result is compared with
 * the strip or with an empty cloth. Index buffers are either rebuilt from the base triangles or
 * taken from the file, depending on the version. The last test covers the order in which simulated
 * instances are released.
 */
#include "engine/graphics/cloth_mesh.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/io/file.h"
#include "tests/engine/graphics/cloth_writer.h"
#include "tests/engine/graphics/draw_fixtures.h"

namespace Ko {
namespace {
class ClothMeshes : public Test::NullDrawing {
 protected:
  // The buffers go back to the device before it goes.
  void TearDown() override {
    // The fixture's own render mesh would otherwise outlive the device that NullDrawing takes
    // down.
    render.del();
    NullDrawing::TearDown();
  }
  // A strip of triangles over n vertices.
  void Make(Int n) {
    // A strip over n vertices has n - 2 triangles, so n must be at least 3 to give any.
    base.create(n, 0, n - 2, 0, VTX_POS | VTX_NRM | VTX_TEX0 | TRI_IND);
    for (Int i = 0; i < n; ++i) {
      base.vtx.pos[i] = Vec(Flt(i), Flt(i & 1), 0);
      base.vtx.nrm[i] = Vec(0, 0, 1);
    }
    for (Int t = 0; t < n - 2; ++t) base.tri.ind[t] = VecI(t, t + 1, t + 2);
    ASSERT_TRUE(render.create(base, VTX_ALL, false, true));
  }
  Bool Load(ClothMesh &cloth, UInt ver, const ClothWriter::Content &c) {
    File f;
    f.writeMem();
    ClothWriter::Write(f, ver, c);
    f.pos(0);
    return cloth.load(f, u"");
  }
  // Widens both index formats to 32 bits so that tests compare one type. A failed lock gives an
  // empty list.
  static std::vector<UInt> Indexes(IndBuf &ib) {
    std::vector<UInt> out;
    const Byte *p = ib.lockRead();
    if (!p) return out;
    for (Int i = 0; i < ib.indNum; ++i)
      out.push_back(ib.bit16 ? reinterpret_cast<const UShort *>(p)[i] : reinterpret_cast<const UInt *>(p)[i]);
    ib.unlock();
    return out;
  }
  static void ExpectEmpty(ClothMesh &cloth) {
    EXPECT_EQ(cloth.base.vtx.num, 0);
    EXPECT_EQ(cloth.render.vtxs(), 0);
    EXPECT_EQ(cloth.indices.indNum, 0);
    EXPECT_FALSE(cloth.material.is());
    EXPECT_EQ(cloth.skeleton, nullptr);
  }
  MeshBase base;
  MeshRender render;
};

TEST_F(ClothMeshes, Version0IndexWidthFollowsTheVertexCount) {
  // The two sizes lie on either side of 65536, the number of vertices that 16-bit indexes can
  // address.
  for (Int n : {1000, 70000}) {
    SCOPED_TRACE(n);
    Make(n);
    ClothMesh cloth;
    ASSERT_TRUE(Load(cloth, 0, {u"", &base, &render}));
    EXPECT_EQ(cloth.indices.bit16, n < 65536);
    EXPECT_EQ(cloth.render.vtxs(), n);
    std::vector<UInt> got = Indexes(cloth.indices);
    ASSERT_EQ(got.size(), size_t(3 * (n - 2)));
    // The last triangle is t = n - 3, and its third corner is t + 2 = n - 1. For 70000 vertices
    // that is 69999, which would not survive in 16 bits.
    EXPECT_EQ(got[3 * (n - 3) + 2], UInt(n - 1));
    EXPECT_EQ(got[4], 2u);
  }
}

TEST_F(ClothMeshes, LaterVersionsAndDamagedFiles) {
  Make(8);
  IndBuf stored;
  const UShort ind[3] = {7, 6, 5};
  ASSERT_TRUE(stored.create(3, true, false, ind));
  ClothMesh cloth;
  ASSERT_TRUE(Load(cloth, 2, {u"", &base, &render, &stored}));
  EXPECT_EQ(Indexes(cloth.indices), (std::vector<UInt>{7, 6, 5}));  // taken as stored
  IndBuf past;
  const UShort far[3] = {7, 8, 5};  // 8 is past the eight vertices
  ASSERT_TRUE(past.create(3, true, false, far));
  EXPECT_FALSE(Load(cloth, 2, {u"", &base, &render, &past}));
  ExpectEmpty(cloth);
  // Version 1 stores no index buffer, so the indexes come from the base mesh: 6 triangles of 3
  // make 18. It also shows that a cloth emptied by a failed load can be loaded again.
  ASSERT_TRUE(Load(cloth, 1, {u"", &base, &render}));
  EXPECT_EQ(cloth.indices.indNum, 18);
  EXPECT_EQ(cloth.skeleton, nullptr);

  // Version 3, names leaving the asset folders, and every cut of a file fail, leaving it empty.
  EXPECT_FALSE(Load(cloth, 3, {u"", &base, &render}));
  ExpectEmpty(cloth);
  EXPECT_FALSE(Load(cloth, 0, {u"../../secret", &base, &render}));
  ExpectEmpty(cloth);
  EXPECT_FALSE(Load(cloth, 1, {u"", &base, &render, nullptr, nullptr, u"/etc/skeleton"}));
  ExpectEmpty(cloth);
  File f;
  f.writeMem();
  ClothWriter::Write(f, 2, {u"", &base, &render, &stored});
  Mema<Byte> bytes;
  f.pos(0);
  ASSERT_TRUE(f.getRest(bytes));
  for (Int n = 0; n < bytes.count(); ++n) {
    File cut(bytes.data(), n);
    // Each round first loads a good cloth, so the empty state afterwards proves that the failed
    // load cleared it.
    ASSERT_TRUE(Load(cloth, 0, {u"", &base, &render}));
    EXPECT_FALSE(cloth.load(cut, u"")) << n;
    ExpectEmpty(cloth);
  }
}

// Records its id on release and frees nothing, as the test keeps the objects on the stack.
struct CountingSimulation : ClothSimulation {
  std::vector<Int> *order;
  Int id;
  CountingSimulation(std::vector<Int> *o, Int i) : order(o), id(i) {}
  void release() override { order->push_back(id); }
};

TEST_F(ClothMeshes, EmptyingReleasesTheSimulatedInstancesLastFirst) {
  std::vector<Int> released;
  CountingSimulation a(&released, 1), b(&released, 2);
  ClothMesh cloth;
  cloth.instances.New() = {0, &a};
  cloth.instances.New() = {1, &b};
  cloth.del();
  EXPECT_EQ(released, (std::vector<Int>{2, 1}));
  EXPECT_EQ(cloth.instances.count(), 0);
}
}  // namespace
}  // namespace Ko
