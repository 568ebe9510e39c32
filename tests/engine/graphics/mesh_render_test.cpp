// GPU mesh buffers: made from software meshes and merged on the null device, fixed up after
// loading, queried, and drawn on the OpenGL device like the batcher's cube.
#include "engine/graphics/mesh_render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "draw_fixtures.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/mesh_data.h"

namespace Ko {
namespace {
// A cube of 24 vertices and 6 quads about centre, turned as the picture's cube, each quad wound
// clockwise when seen from outside; with normals, texture coordinates and colours.
MeshBase TurnedCubeBase(const Vec &centre, Flt half, Flt yaw, Flt pitch) {
  MeshBase m(24, 0, 0, 6, VTX_POS | VTX_NRM | VTX_TEX0 | VTX_COLOR | QUAD_IND);
  // Turns about the y axis by yaw, then about the x axis by pitch. The second step works on the
  // result of the first, so their order matters.
  auto turn = [&](Vec v) {
    Flt c = std::cos(yaw), s = std::sin(yaw);
    v = Vec(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
    c = std::cos(pitch), s = std::sin(pitch);
    return Vec(v.x, v.y * c - v.z * s, v.y * s + v.z * c);
  };
  const Vec axes[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  for (Int f = 0; f < 6; ++f) {
    // u must not be parallel to n, or the cross product would vanish: the two y faces take the x
    // axis, the others the y axis.
    Vec n = axes[f], u = Abs(n.y) > 0.5f ? Vec(1, 0, 0) : Vec(0, 1, 0), v = Cross(n, u);
    // Neighbouring corners differ in one sign only, so the four go round the face instead of
    // crossing it.
    Vec corner[4] = {n + u + v, n + u - v, n - u - v, n - u + v};
    Vec tn = turn(n);
    for (Int k = 0; k < 4; ++k) {
      Int i = f * 4 + k;
      m.vtx.pos[i] = turn(corner[k]) * half + centre;
      m.vtx.nrm[i] = tn;
      m.vtx.tex0[i] = Vec2(0.5f, 0.5f);
      m.vtx.color[i] = Color(230, 160, 60, 255);
    }
    Int a = f * 4;
    // If the first half's cross product points against the normal, q1 and q3 change places. That
    // reverses the winding but leaves q0 and the splitting diagonal where they were.
    VecI4 q(a, a + 1, a + 2, a + 3);
    // The mesh splits a quad as (q0, q1, q3) and (q3, q1, q2).
    if (Dot(Cross(m.vtx.pos[a + 1] - m.vtx.pos[a], m.vtx.pos[a + 3] - m.vtx.pos[a]), tn) < 0) q = VecI4(a, a + 3, a + 2, a + 1);
    m.quad.ind[f] = q;
  }
  return m;
}

// Reads the index buffer back as 32-bit values whatever its width. A failed lock gives an empty
// list, so the caller's comparison fails instead of reading through null.
std::vector<UInt> Indexes(IndBuf &ib) {
  std::vector<UInt> out;
  const Byte *p = ib.lockRead();
  if (!p) return out;
  for (Int i = 0; i < ib.indNum; ++i) {
    // A 16-bit index fills only the two low bytes of a little-endian value, so the rest must be
    // zero beforehand.
    UInt v = 0;
    std::memcpy(&v, p + i * ib.indexSize(), size_t(ib.indexSize()));
    out.push_back(v);
  }
  ib.unlock();
  return out;
}

class MeshBuffers : public Test::NullDrawing {};

TEST_F(MeshBuffers, IndexWidthFollowsTheVertexCountAndQuadsSplitInTwo) {
  // The highest index is n - 1: 65535 still fits into 16 bits, 65536 does not.
  for (Int n : {65536, 65537}) {
    MeshBase m(n, 0, 1, 1, VTX_POS | TRI_IND | QUAD_IND);
    for (Int i = 0; i < n; ++i) m.vtx.pos[i] = Vec(Flt(i), 0, 0);
    m.tri.ind[0] = VecI(0, 1, 2);
    // The quad sits on the last four vertices, so an index cut to 16 bits would show up: 65536
    // would read back as 0.
    m.quad.ind[0] = VecI4(n - 4, n - 3, n - 2, n - 1);
    MeshRender r;
    ASSERT_TRUE(r.create(m, VTX_ALL, false, true));
    EXPECT_EQ(r.ib.bit16, n <= 65536) << n;
    EXPECT_EQ(r.tris, 3);
    UInt a = UInt(n - 4);
    EXPECT_EQ(Indexes(r.ib), (std::vector<UInt>{0, 1, 2, a, a + 1, a + 3, a + 3, a + 1, a + 2})) << n;
    EXPECT_NE(r.layout, nullptr);
  }
}

TEST_F(MeshBuffers, ComponentOffsetsOfCompressedAndPlainMeshes) {
  MeshBase m(3, 0, 1, 0, VTX_POS | VTX_NRM | VTX_TAN | VTX_TEX0 | TRI_IND);
  MeshRender packed, plain;
  ASSERT_TRUE(packed.create(m, VTX_ALL, false, true));
  // Binormals join only after the packed mesh is made. The plain one then has four vectors of 12
  // bytes before its texture coordinates, hence 48.
  m.include(VTX_BIN);
  ASSERT_TRUE(plain.create(m, VTX_ALL, false, false));
  // 12 bytes of position and 4 each for the packed normal and tangent make 20; the 8 bytes of
  // texture coordinates end the vertex at 28.
  EXPECT_EQ(packed.vtxOfs(VTX_TEX0), 20);
  EXPECT_EQ(plain.vtxOfs(VTX_TEX0), 48);
  EXPECT_EQ(packed.vtxSize(), 28);
  EXPECT_EQ(packed.vtxOfs(VTX_COLOR), -1);
}

TEST_F(MeshBuffers, MergingConvertsFormatsAndOffsetsIndexes) {
  MeshBase a(3, 0, 1, 0, VTX_POS | VTX_NRM | TRI_IND), b(3, 0, 1, 0, VTX_POS | VTX_NRM | VTX_COLOR | TRI_IND);
  for (Int i = 0; i < 3; ++i) {
    a.vtx.pos[i] = Vec(Flt(i), 0, 0), a.vtx.nrm[i] = Vec(0.6f, 0, 0.8f);
    b.vtx.pos[i] = Vec(0, Flt(i), 0), b.vtx.nrm[i] = Vec(0, 1, 0), b.vtx.color[i] = Color(1, 2, 3, 4);
  }
  a.tri.ind[0] = b.tri.ind[0] = VecI(0, 1, 2);
  MeshRender ra, rb, merged;
  ASSERT_TRUE(ra.create(a, VTX_ALL, false, true));   // packed normals
  ASSERT_TRUE(rb.create(b, VTX_ALL, false, false));  // plain, with colours
  MeshRender *sources[2] = {&ra, &rb};
  // The merged mesh has every component that either source has, in the plain format, so the first
  // source's normals must be unpacked and its missing colours filled in.
  ASSERT_TRUE(merged.create(sources, 2, VTX_ALL, false, false));
  EXPECT_EQ(merged.flags, UInt(VTX_POS | VTX_NRM | VTX_COLOR));
  EXPECT_EQ(merged.vtxs(), 6);
  // The second source's indexes are raised by the 3 vertices before them: 0, 1, 2 become 3, 4, 5.
  EXPECT_EQ(Indexes(merged.ib), (std::vector<UInt>{0, 1, 2, 3, 4, 5}));
  const Byte *p = merged.vb.lockRead();
  ASSERT_NE(p, nullptr);
  Vec n;
  Color c;
  std::memcpy(&n, p + merged.vtxOfs(VTX_NRM), sizeof n);
  std::memcpy(&c, p + merged.vtxOfs(VTX_COLOR), sizeof c);
  EXPECT_NEAR(n.length(), 1, 1e-5f);  // unpacked to a unit vector
  // Packing into bytes costs precision, so the direction gets a wide tolerance, while the length
  // above is held tightly.
  EXPECT_NEAR(n.x, 0.6f, 0.01f);
  EXPECT_EQ(c, Color(255, 255, 255, 255));  // the source without colours gives white
  // Vertex 3 is the first one of the second source.
  std::memcpy(&c, p + merged.vtxSize() * 3 + merged.vtxOfs(VTX_COLOR), sizeof c);
  EXPECT_EQ(c, Color(1, 2, 3, 4));
  merged.vb.unlock();
  // A source may be the destination.
  MeshRender *self[2] = {&merged, &ra};
  // Works only if the old buffers are read before they are replaced. 6 + 3 vertices and 2 + 1
  // triangles come out.
  ASSERT_TRUE(merged.create(self, 2, VTX_ALL, false, false));
  EXPECT_EQ(merged.vtxs(), 9);
  EXPECT_EQ(merged.tris, 3);
}

TEST_F(MeshBuffers, BoxAreaAndMove) {
  MeshRender empty;
  // Starts away from zero, as does the box below, to prove that an empty mesh overwrites both
  // rather than leaving them.
  Vec centre(1, 1, 1);
  EXPECT_EQ(empty.area(&centre), 0);
  EXPECT_EQ(centre, Vec());
  Box box(Vec(1, 1, 1), Vec(2, 2, 2));
  EXPECT_FALSE(empty.getBox(box));
  EXPECT_EQ(box, Box());

  MeshBase cube = TurnedCubeBase(Vec(1, 2, 3), 0.5f, 0, 0);
  MeshRender r;
  ASSERT_TRUE(r.create(cube, VTX_ALL, false, true));
  // Half size 0.5 gives faces of 1 x 1, six in all, and the centre of the area is the centre of
  // the cube.
  EXPECT_NEAR(r.area(&centre), 6, 1e-4f);
  EXPECT_NEAR(centre.x, 1, 1e-5f);
  EXPECT_NEAR(centre.z, 3, 1e-5f);
  ASSERT_TRUE(r.getBox(box));
  EXPECT_EQ(box, Box(Vec(0.5f, 1.5f, 2.5f), Vec(1.5f, 2.5f, 3.5f)));
  // The scale comes before the move: z from 2.5 to 3.5 becomes 5 to 7, then 2 to 4.
  r.scaleMove(Vec(2, 2, 2), Vec(0, 0, -3));
  ASSERT_TRUE(r.getBox(box));
  EXPECT_EQ(box, Box(Vec(1, 3, 2), Vec(3, 5, 4)));
}

TEST_F(MeshBuffers, LoadFixUpsFlipPackedBytesAndRemapBonesByRuns) {
  MeshBase m(4, 0, 0, 0, VTX_POS | VTX_NRM | VTX_BONE_INDEX);
  for (Int i = 0; i < 4; ++i) m.vtx.nrm[i] = Vec(1, 0, 0), m.vtx.boneIndex[i] = VecB4(1, 2, 0, 0);
  MeshRender r;
  ASSERT_TRUE(r.create(m, VTX_ALL, false, true));
  Memc<BoneSplit> splits;
  splits.setNum(2);
  BoneSplit &first = splits[0], &second = splits[1];
  // The two tables add different amounts, so each remapped index tells which run its vertex fell
  // into.
  for (Int b = 0; b < 256; ++b) first.table[b] = Byte(b + 10), second.table[b] = Byte(b + 20);
  // The runs follow each other through the vertices: vertex 0 uses the first table, vertices 1 to
  // 3 the second.
  first.vtxs = 1;
  second.vtxs = 99;  // more vertices than are left: the rest is ignored
  r.fixLoaded(true, false, true, splits);
  const Byte *p = r.vb.lockRead();
  ASSERT_NE(p, nullptr);
  auto at = [&](Int v, Int o) { return p[v * r.vtxSize() + o]; };
  Int nrm = r.vtxOfs(VTX_NRM), bones = r.vtxOfs(VTX_BONE_INDEX);
  // The fix-up flips the top bit of each packed byte: 1 is stored as 127 and becomes 255, 0
  // becomes 128.
  EXPECT_EQ(at(0, nrm), Byte(127 - 128));
  EXPECT_EQ(at(0, nrm + 1), 128);
  EXPECT_EQ(at(0, bones), 11);
  // An unused slot goes through the table as well: 0 becomes 10.
  EXPECT_EQ(at(0, bones + 2), 10);
  EXPECT_EQ(at(3, bones + 1), 22);
  r.vb.unlock();
  // Done already, or a plain mesh: the normals stay.
  r.fixLoaded(true, true, false, splits);
  p = r.vb.lockRead();
  // A second flip would have turned 255 back into 127.
  EXPECT_EQ(p[nrm], Byte(127 - 128));
  r.vb.unlock();
}

// On the OpenGL device ----------------------------------------------------------------------------
class MeshDrawing : public Test::GlDrawing {
 protected:
  void SetUp() override { open(160, 120); }
};

TEST_F(MeshDrawing, AMeshCubeDrawsLikeTheBatchersCubeAndItsBoxNeedsNoDeviceCall) {
  // Both draws share this one white pixel, so the image cannot cause a difference between them.
  Image white;
  ASSERT_TRUE(white.create(1, 1, 1, R8G8B8A8_SRGB, IMAGE_2D, 1));
  const Byte one[4] = {255, 255, 255, 255};
  ASSERT_TRUE(white.setMipData(one, 4, 0));
  Matrix identity;
  identity.identity();
  MainShaders.ViewMatrix->set(identity);
  Matrix4 proj;
  proj.identity();
  // Scaling by the inverse half extents makes the view's edges land on 1 in both axes.
  proj.x.x = 1 / D.half.x;
  proj.y.y = 1 / D.half.y;
  proj.z.z = 0.05f;
  proj.w.z = 0.5f;
  GetShaderParam("ProjMatrix")->set(proj);
  FindShaderParam("LightDir[0]")->set(Vec4(0, 0, 1, 0));
  FindShaderParam("LightDir[1]")->set(Vec4(1, 1, 1, 0));
  MainShaders.AmbColor->set(Vec(0.1f, 0.1f, 0.1f));
  const Color clear(20, 24, 48, 255);
  MeshBase base = TurnedCubeBase(Vec(0, 0, 2), 0.5f, 0.6f, 0.35f);

  // The batcher's cube from the same vertices.
  D.clear(clear);
  Batcher.image(&white);
  Batcher.cull(true);
  Batcher.setType(VI_3D_SIMPLE, 0);
  // 6 faces of 2 triangles with 3 corners each.
  Vtx3DSimple *v = static_cast<Vtx3DSimple *>(Batcher.addVtx(36));
  ASSERT_NE(v, nullptr);
  for (Int f = 0; f < 6; ++f) {
    const VecI4 &q = base.quad.ind[f];
    // The same split as in the mesh, (q0, q1, q3) and (q3, q1, q2), so both cubes have identical
    // triangles.
    for (Int k : {q.x, q.y, q.w, q.w, q.y, q.z})
      *v++ = {base.vtx.pos[k], base.vtx.nrm[k], base.vtx.tex0[k], base.vtx.color[k]};
  }
  Batcher.end();
  // Has to be read before the next clear wipes the frame.
  std::vector<Byte> batched = pixels();

  MeshRender mesh;
  ASSERT_TRUE(mesh.create(base, VTX_ALL, false, true));
  EXPECT_TRUE(mesh.ib.bit16);
  D.clear(clear);
  // A direct draw bypasses the batcher, so culling, depth, image and shader are set by hand here.
  D.cull(true);
  D.depth(true);
  MainShaders.Img->image = &white;
  MainShaders.Simple->begin();
  mesh.set();
  Display::device->drawIndexed(mesh.tris * 3, 0, 0);
  std::vector<Byte> meshed = pixels();
  D.cull(false);

  Int drawn = 0, worst = 0;
  for (size_t i = 0; i < meshed.size(); i += 4) {
    // Counts pixels that left the clear colour, since two blank frames would also match each
    // other.
    if (meshed[i] != clear.r) ++drawn;
    for (size_t c = 0; c < 3; ++c) worst = Max(worst, std::abs(Int(meshed[i + c]) - Int(batched[i + c])));
  }
  EXPECT_GT(drawn, 1000);
  EXPECT_LE(worst, 3);  // only the packed normals differ
  EXPECT_EQ(Display::device->stats().placeholderDraws, 0);

  // The box from another thread: read from the device's copy, nothing reaches the driver.
  D.lock().leave();
  // The counters are read on both sides of the worker's run, which ends at the join, so a device
  // call made by getBox would show in the difference.
  Platform::GpuStats before = Display::device->stats();
  Box box;
  Bool ok = false;
  std::thread worker([&] { ok = mesh.getBox(box); });
  worker.join();
  D.lock().enter();
  Platform::GpuStats after = Display::device->stats();
  EXPECT_TRUE(ok);
  EXPECT_EQ(after.calls, before.calls);
  EXPECT_EQ(after.queued, before.queued);
  Box want;
  // The software mesh gives the expected box. It is compared exactly because positions are not
  // packed.
  ASSERT_TRUE(base.getBox(want));
  EXPECT_EQ(box, want);
  // The image is a local of this test, so pointers to it must not outlive the test.
  Batcher.image(nullptr);
  MainShaders.Img->image = nullptr;
}
}  // namespace
}  // namespace Ko
