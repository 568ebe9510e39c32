// The stored mesh bodies: software meshes ("MSHB") and GPU buffers ("MSHR") written, read back,
// read in their old versions, and refused when damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw_fixtures.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
// Reads the whole file from its start whatever the current position, and leaves the position at
// the end, so loading from the same file needs a rewind first.
std::vector<Byte> Bytes(File &f) {
  std::vector<Byte> b(size_t(f.size()));
  f.pos(0);
  f.get(b.data(), f.size());
  return b;
}
template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }

// Five vertices with every kind of vertex array, two edges, two triangles and a quad, with
// adjacency and duplicates.
MeshBase Sample() {
  MeshBase m(5, 2, 2, 1,
             VTX_ALL | EDGE_ALL | TRI_ALL | QUAD_ALL | ADJ_ALL);
  Byte *fill = nullptr;
  Int seed = 1;
  // The seed runs on from one call to the next. Multiplying by the odd number 37 repeats only
  // after 256 steps and the calls fill 230 bytes, so no two filled bytes are equal and a swapped
  // or shifted array shows up.
  auto bytes = [&](void *p, Long n) {
    fill = static_cast<Byte *>(p);
    for (Long i = 0; i < n; ++i) fill[i] = Byte(seed++ * 37);
  };
  bytes(m.vtx.pos, 5 * 12), bytes(m.vtx.nrm, 5 * 12), bytes(m.vtx.tex2, 5 * 8), bytes(m.vtx.color, 5 * 4);
  bytes(m.vtx.boneWeight, 20), bytes(m.vtx.flag, 5), bytes(m.tri.nrm, 24), bytes(m.quad.flag, 1);
  for (Int i = 0; i < 5; ++i) m.vtx.dup[i] = 0;
  m.edge.ind[0] = VecI2(0, 1), m.edge.ind[1] = VecI2(3, 4);
  m.tri.ind[0] = VecI(0, 1, 2), m.tri.ind[1] = VecI(2, 3, 4);
  m.quad.ind[0] = VecI4(0, 1, 3, 4);
  // In the face references -1 means no neighbour, a plain number is a triangle and QuadRef marks a
  // quad: edge 1 lies between quad 0 and triangle 1.
  m.edge.adjFace[0] = VecI2(0, -1), m.edge.adjFace[1] = VecI2(QuadRef(0), 1);
  m.tri.adjFace[0] = VecI(-1, 1, QuadRef(0)), m.tri.adjFace[1] = VecI(0, -1, -1);
  m.quad.adjFace[0] = VecI4(0, -1, -1, 1);
  m.tri.adjEdge[0] = VecI(0, -1, -1), m.tri.adjEdge[1] = VecI(-1, 1, -1);
  m.quad.adjEdge[0] = VecI4(-1, -1, 1, 0);
  m.edge.id[0] = 7, m.tri.id[1] = 9, m.quad.id[0] = 3;
  return m;
}

// Compares the counts, then the bytes saveData writes for each mesh. An array that is not stored,
// such as the vertex duplicates, therefore cannot make two meshes differ.
Bool SameArrays(const MeshBase &a, const MeshBase &b) {
  if (a.vtx.num != b.vtx.num || a.edge.num != b.edge.num || a.tri.num != b.tri.num || a.quad.num != b.quad.num)
    return false;
  File fa, fb;
  fa.writeMem(), fb.writeMem();
  a.saveData(fa), b.saveData(fb);
  return Bytes(fa) == Bytes(fb);
}

TEST(MeshDataFile, ARoundTripKeepsEverythingButTheDuplicates) {
  MeshBase m = Sample();
  File f;
  f.writeMem();
  ASSERT_TRUE(m.save(f));
  f.pos(0);
  MeshBase back;
  ASSERT_TRUE(back.load(f, u""));
  EXPECT_EQ(back.flag(), m.flag() & ~VTX_DUP);
  EXPECT_EQ(back.vtx.num, 5);
  EXPECT_EQ(std::memcmp(back.vtx.pos, m.vtx.pos, 60), 0);
  EXPECT_EQ(std::memcmp(back.vtx.color, m.vtx.color, 20), 0);
  EXPECT_EQ(back.quad.adjFace[0], m.quad.adjFace[0]);
  EXPECT_EQ(back.tri.adjEdge[1], m.tri.adjEdge[1]);
  EXPECT_EQ(back.edge.id[0], 7);
  EXPECT_TRUE(SameArrays(m, back));
  // Small meshes store a byte per vertex index.
  File small;
  small.writeMem();
  MeshBase tri(3, 0, 1, 0, MESH_NONE);
  tri.tri.ind[0] = VecI(0, 1, 2);
  tri.saveData(small);
  // 49 bytes in all. Three positions take 3 * 12 = 36, and the triangle takes one byte for each of
  // its 3 corners after a leading byte, so a wider index or header field breaks the sum.
  EXPECT_EQ(small.size(), 1 + 4 + 4 + 36 + 1 + 3);  // header, positions, the triangles' indices
}

TEST(MeshDataFile, AFileCutInsideAnyArrayFails) {
  MeshBase m = Sample();
  File f;
  f.writeMem();
  m.saveData(f);
  std::vector<Byte> b = Bytes(f);
  for (size_t cut = 0; cut < b.size(); ++cut) {
    File part(b.data(), Int(cut));
    // Starts with positions and a triangle, so the empty flags below prove that a failed load
    // clears what the mesh held before.
    MeshBase back(3, 0, 1, 0, MESH_NONE);
    EXPECT_FALSE(back.loadData(part)) << cut;
    EXPECT_EQ(back.flag(), MESH_NONE) << cut;
  }
}

// A body of an old version: header, then the raw arrays given.
std::vector<Byte> Old(UInt version, UInt flags, Int vtxs, const std::vector<Byte> &arrays) {
  File f;
  f.writeMem();
  f.putUInt(version);
  // Version 0 has one more byte between the version and the flags.
  if (version == 0) Put(f, Byte(0));
  Put(f, flags);
  // Only vertices are counted; a body with edges, triangles or quads has to be put together by
  // hand, as the ids case in the next test does.
  Int counts[4] = {vtxs, 0, 0, 0};
  f.put(counts, 16);
  f.put(arrays.data(), Long(arrays.size()));
  return Bytes(f);
}

TEST(MeshDataFile, OldWeightsAndColoursAreConverted) {
  std::vector<Byte> arrays(24, 0);  // two positions
  Flt w[2] = {0.6f, 1.0f};
  arrays.insert(arrays.end(), reinterpret_cast<Byte *>(w), reinterpret_cast<Byte *>(w) + 8);
  std::vector<Byte> b = Old(1, VTX_POS | VTX_BONE_WEIGHT, 2, arrays);
  File f(b.data(), Int(b.size()));
  MeshBase m;
  ASSERT_TRUE(m.loadData(f));
  // One stored float becomes four bytes that sum to 255: 0.6 * 255 = 153 for the first bone and
  // the remaining 102 for the second. A weight of 1 leaves nothing over.
  EXPECT_EQ(m.vtx.boneWeight[0], VecB4(153, 102, 0, 0));
  EXPECT_EQ(m.vtx.boneWeight[1], VecB4(255, 0, 0, 0));

  std::vector<Byte> colour(12, 0);
  for (Byte c : {10, 20, 30, 40}) colour.push_back(c);
  b = Old(0, VTX_POS | VTX_COLOR, 1, colour);
  File g(b.data(), Int(b.size()));
  ASSERT_TRUE(m.loadData(g));
  // The stored bytes 10, 20, 30, 40 come back with the first and third swapped.
  EXPECT_EQ(m.vtx.color[0], Color(30, 20, 10, 40));

  // Version 2 stores ids at 8 bytes and drops them.
  std::vector<Byte> ids(12 * 2 + 16, 0);
  File h;
  h.writeMem();
  h.putUInt(2);
  Put(h, UInt(VTX_POS | EDGE_ID));
  Int counts[4] = {2, 2, 0, 0};
  h.put(counts, 16);
  h.put(ids.data(), Long(ids.size()));
  b = Bytes(h);
  File k(b.data(), Int(b.size()));
  ASSERT_TRUE(m.loadData(k));
  EXPECT_EQ(m.edge.id, nullptr);
  EXPECT_EQ(m.edge.num, 2);
}

TEST(MeshDataFile, DamagedBodiesFailCleanly) {
  struct Case {
    const char *what;
    std::vector<Byte> bytes;
  };
  std::vector<Case> cases;
  // Counts far beyond the bytes.
  cases.push_back({"counts", Old(2, VTX_POS | VTX_NRM, 1 << 30, std::vector<Byte>(64, 0))});
  cases.push_back({"negative", Old(2, VTX_POS, -5, {})});
  // The edit is made on the mesh passed in, not on a copy, so each case needs a fresh Sample or it
  // would carry the damage of the one before.
  auto patched = [](MeshBase &m, auto &&edit) {
    File f;
    f.writeMem();
    edit(m);
    m.saveData(f);
    return Bytes(f);
  };
  MeshBase a = Sample();
  // Valid vertex indices are 0 to 4, so 5 is the first one out of range. The cases after it
  // overstep by one in the same way: triangle 2 of two, quad 1 of one, edge 2 of two.
  cases.push_back({"vertex index", patched(a, [](MeshBase &m) { m.tri.ind[1].z = 5; })});
  MeshBase b = Sample();
  cases.push_back({"face reference", patched(b, [](MeshBase &m) { m.tri.adjFace[0].y = 2; })});
  MeshBase c = Sample();
  cases.push_back({"quad reference", patched(c, [](MeshBase &m) { m.edge.adjFace[1].x = QuadRef(1); })});
  MeshBase d = Sample();
  cases.push_back({"edge reference", patched(d, [](MeshBase &m) { m.quad.adjEdge[0].x = 2; })});
  for (Case &k : cases) {
    File f(k.bytes.data(), Int(k.bytes.size()));
    MeshBase m(3, 0, 1, 0, MESH_NONE);
    EXPECT_FALSE(m.loadData(f)) << k.what;
    EXPECT_EQ(m.flag(), MESH_NONE) << k.what;
  }
  // A stored duplicate flag names no stored array: masked, and the body reads.
  MeshBase e = Sample();
  File f;
  f.writeMem();
  e.saveData(f);
  std::vector<Byte> bytes = Bytes(f);
  UInt flags;
  // The flags start at offset 1, right after the version byte, so they are not aligned and are
  // copied rather than read through a pointer.
  std::memcpy(&flags, &bytes[1], 4);
  flags |= VTX_DUP;
  std::memcpy(&bytes[1], &flags, 4);
  File g(bytes.data(), Int(bytes.size()));
  MeshBase m;
  ASSERT_TRUE(m.loadData(g));
  EXPECT_EQ(m.vtx.dup, nullptr);
  EXPECT_TRUE(SameArrays(m, e));
}

// GPU buffers ------------------------------------------------------------------------------------------
class MeshRenderFile : public Test::NullDrawing {
 protected:
  static MeshBase Quad() {
    MeshBase m(4, 0, 0, 1, VTX_POS | VTX_NRM | VTX_TEX0 | VTX_COLOR | VTX_BONE_INDEX | VTX_BONE_WEIGHT);
    for (Int i = 0; i < 4; ++i) {
      // The bits of i give the corners (0,0), (1,0), (0,1), (1,1), which is why the quad's index
      // order is 0, 1, 3, 2: it walks round the outline instead of crossing the middle.
      m.vtx.pos[i] = Vec(Flt(i & 1), Flt(i >> 1), 0);
      m.vtx.nrm[i] = Vec(0, 0, 1);
      m.vtx.tex0[i] = Vec2(0.25f * i, 0);
      m.vtx.color[i] = Color(10, 20, 30, 40);
      m.vtx.boneIndex[i] = VecB4(1, 2, 0, 0);
      m.vtx.boneWeight[i] = VecB4(200, 55, 0, 0);
    }
    m.quad.ind[0] = VecI4(0, 1, 3, 2);
    return m;
  }
  static std::vector<Byte> VertexBytes(MeshRender &r) {
    std::vector<Byte> b(size_t(r.vb.bytes()));
    if (const Byte *p = r.vb.lockRead()) {
      std::memcpy(b.data(), p, b.size());
      r.vb.unlock();
    }
    return b;
  }
};

TEST_F(MeshRenderFile, ARoundTripKeepsTheBuffersAndFormat) {
  MeshBase base = Quad();
  MeshRender r;
  ASSERT_TRUE(r.create(base, VTX_ALL, false, true));
  File f;
  f.writeMem();
  ASSERT_TRUE(r.save(f));
  f.pos(0);
  MeshRender back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.flags, r.flags);
  EXPECT_EQ(back.compressed, 1);
  EXPECT_EQ(back.tris, 2);
  EXPECT_NE(back.layout, nullptr);
  EXPECT_EQ(VertexBytes(back), VertexBytes(r));

  // Read back into software data: 4 vertices and 6 indices give 2 triangles.
  MeshBase soft(back, MESH_ALL);
  EXPECT_EQ(soft.vtx.num, 4);
  EXPECT_EQ(soft.tri.num, 2);
  // The quad 0, 1, 3, 2 splits between its second and fourth corners into (0, 1, 2) and (2, 1, 3).
  EXPECT_EQ(soft.tri.ind[1], VecI(2, 1, 3));
  EXPECT_NEAR(soft.vtx.nrm[2].z, 1, 0.01f);
  EXPECT_EQ(soft.vtx.color[3], Color(10, 20, 30, 40));
  MeshBase none(back, MESH_NONE);  // no vertex array, the triangles still read
  EXPECT_EQ(none.vtx.num, 4);
  EXPECT_EQ(none.vtx.nrm, nullptr);
  EXPECT_EQ(none.tri.num, 2);

  // Cut anywhere, the body fails and the mesh is empty.
  std::vector<Byte> b = Bytes(f);
  // Starts at 4 so that the tag is whole and each cut falls in the body behind it.
  for (size_t cut = 4; cut < b.size(); ++cut) {
    File part(b.data(), Int(cut));
    MeshRender m;
    EXPECT_FALSE(m.load(part)) << cut;
    EXPECT_EQ(m.vtxs(), 0) << cut;
  }
}

TEST_F(MeshRenderFile, AnEmptyRenderMeshHasNoTrailer) {
  MeshRender empty;
  File f;
  f.writeMem();
  ASSERT_TRUE(empty.saveData(f));
  // One byte of version, 9 ahead of the vertex data and 6 ahead of the index data, with nothing
  // behind them. A mesh with vertices ends in a trailer that closes with its flags.
  EXPECT_EQ(f.size(), 1 + 9 + 6);
  f.pos(0);
  MeshRender back;
  EXPECT_TRUE(back.loadData(f));
  EXPECT_EQ(back.layout, nullptr);
}

// A version-5 body of the base's vertices with the legacy bits and bone splits given.
std::vector<Byte> Version5(MeshRender &r, Byte bits, const std::vector<std::pair<Int, Byte>> &splits,
                           UInt splitCount = UInt(-1)) {
  File f;
  f.writeMem();
  f.putUInt(5);
  r.vb.save(f);
  r.ib.save(f);
  Put(f, bits);
  Put(f, r.flags);
  // The default writes the true number of splits; another value makes the body claim splits that
  // do not follow.
  Put(f, splitCount == UInt(-1) ? UInt(splits.size()) : splitCount);
  for (auto &s : splits) {
    Byte table[256];
    for (Int i = 0; i < 256; ++i) table[i] = Byte(i + s.second);
    f.put(table, 256);
    Put(f, s.first);
    f.put(nullptr, 8);
  }
  return Bytes(f);
}

TEST_F(MeshRenderFile, OldVersionsRemapBonesAndConvertWeights) {
  MeshBase base = Quad();
  MeshRender r;
  ASSERT_TRUE(r.create(base, VTX_ALL, false, false));
  Int bones = r.vtxOfs(VTX_BONE_INDEX);
  // The splits name more vertices than there are: the runs stop at the buffer's end.
  std::vector<Byte> b = Version5(r, 4, {{1, 10}, {9, 20}});
  File f(b.data(), Int(b.size()));
  MeshRender back;
  ASSERT_TRUE(back.loadData(f));
  std::vector<Byte> v = VertexBytes(back);
  // All vertices start with bone 1. The first run covers vertex 0 and adds 10, giving 11; the
  // second claims 9 vertices, reaches the remaining three and adds 20, giving 21 at vertex 3.
  EXPECT_EQ(v[size_t(bones)], 11);
  EXPECT_EQ(v[size_t(back.vtxSize() * 3 + bones)], 21);

  // Version 4 holds weights as one float.
  Int weights = r.vtxOfs(VTX_BONE_WEIGHT);
  if (Byte *p = r.vb.lock(LOCK_READ_WRITE)) {
    Flt w = 0.6f;
    // A float takes the same 4 bytes as the four byte weights, so it overwrites them in place and
    // the vertex size does not change.
    for (Int i = 0; i < 4; ++i) std::memcpy(p + i * r.vtxSize() + weights, &w, 4);
    r.vb.unlock();
  }
  b = Version5(r, 0, {});
  b[0] = 4;
  File g(b.data(), Int(b.size()));
  ASSERT_TRUE(back.loadData(g));
  v = VertexBytes(back);
  EXPECT_EQ(std::vector<Byte>(v.begin() + weights, v.begin() + weights + 4), (std::vector<Byte>{153, 102, 0, 0}));
}

TEST_F(MeshRenderFile, DamagedBuffersFailCleanly) {
  MeshBase base = Quad();
  MeshRender r;
  ASSERT_TRUE(r.create(base, VTX_ALL, false, true));
  File f;
  f.writeMem();
  r.saveData(f);
  const std::vector<Byte> good = Bytes(f);
  auto fails = [&](std::vector<Byte> b, const char *what) {
    File in(b.data(), Int(b.size()));
    MeshRender m;
    EXPECT_FALSE(m.loadData(in)) << what;
    EXPECT_EQ(m.vtxs(), 0) << what;
    EXPECT_EQ(m.flags, 0u) << what;
  };
  // The trailer's flags claim another format than the vertex size holds.
  std::vector<Byte> b = good;
  UInt other = r.flags | VTX_TEX1;
  std::memcpy(&b[b.size() - 4], &other, 4);
  fails(b, "vertex size");
  b = good;
  // Unlike a software mesh body, where this flag is masked, a vertex buffer that claims duplicates
  // is refused.
  other = r.flags | VTX_DUP;
  std::memcpy(&b[b.size() - 4], &other, 4);
  fails(b, "component");
  // An index past the four vertices (16-bit indices follow the vertex data).
  b = good;
  size_t indices = 1 + 9 + size_t(r.vb.bytes()) + 6;
  // Two bytes in is the low byte of the second index, which changes from 1 to 9.
  b[indices + 2] = 9;
  fails(b, "index");
  // More bone splits than the file holds.
  MeshRender plain;
  ASSERT_TRUE(plain.create(base, VTX_ALL, false, false));
  fails(Version5(plain, 4, {}, 1000000), "splits");
  // A version above the newest.
  b = good;
  b[0] = 7;
  fails(b, "version");
}
}  // namespace
}  // namespace Ko
