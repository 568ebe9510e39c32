// Random points on meshes: the software copy of a part (a real mesh base) and the render copy,
// both reached through the mesh point hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/uid.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/random_points.h"

namespace Ko {
namespace {
RandomGenerator Seeded(UInt k) {
  RandomGenerator r;
  r.seed(UID(k, 0x9E3779B9u, k * 7u, 1));
  return r;
}

// Steps taken between two states of one generator; -1 for more than 8.
Int StepsBetween(RandomGenerator before, const RandomGenerator &after) {
  for (Int n = 0; n <= 8; ++n) {
    if (before.s0 == after.s0 && before.s1 == after.s1) return n;
    before.next();
  }
  return -1;
}

// A mesh built in the test, reached through the hooks.
struct FakeRender {
  Int tris = 0, vtxs = 0, stride = 0;
  Bool index16 = false;
  Int posOfs = -1, matOfs = -1, blendOfs = -1;
  std::vector<Byte> vtx, ind;
  Bool readable = true;
  mutable Int locks = 0;
};
struct FakePart {
  const MeshBase *base = nullptr;
  const FakeRender *render = nullptr;
};
struct FakeMesh {
  std::vector<FakePart> parts;
};
const FakeMesh &AsFake(const Mesh &m) { return reinterpret_cast<const FakeMesh &>(m); }
const FakeRender &AsFake(const MeshRender &m) { return reinterpret_cast<const FakeRender &>(m); }
const Mesh &AsMesh(const FakeMesh &m) { return reinterpret_cast<const Mesh &>(m); }

class RandomMesh : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = MeshPointServices;
    MeshPointLink &l = MeshPointServices;
    l.parts = [](const Mesh &m) { return Int(AsFake(m).parts.size()); };
    l.partBase = [](const Mesh &m, Int i) { return AsFake(m).parts[size_t(i)].base; };
    l.partRender = [](const Mesh &m, Int i) {
      return reinterpret_cast<const MeshRender *>(AsFake(m).parts[size_t(i)].render);
    };
    l.renderTris = [](const MeshRender &r) { return AsFake(r).tris; };
    l.renderVtxs = [](const MeshRender &r) { return AsFake(r).vtxs; };
    l.vtxSize = [](const MeshRender &r) { return AsFake(r).stride; };
    l.index16 = [](const MeshRender &r) { return AsFake(r).index16; };
    l.vtxOfs = [](const MeshRender &r, UInt c) {
      const FakeRender &f = AsFake(r);
      return c == VTX_POS ? f.posOfs : (c == VTX_BONE_INDEX ? f.matOfs : (c == VTX_BONE_WEIGHT ? f.blendOfs : -1));
    };
    l.lockVtx = [](const MeshRender &r) -> const Byte * {
      const FakeRender &f = AsFake(r);
      if (!f.readable) return nullptr;
      ++f.locks;
      return f.vtx.data();
    };
    l.unlockVtx = [](const MeshRender &r) { --AsFake(r).locks; };
    l.lockInd = [](const MeshRender &r) -> const Byte * {
      const FakeRender &f = AsFake(r);
      ++f.locks;
      return f.ind.data();
    };
    l.unlockInd = [](const MeshRender &r) { --AsFake(r).locks; };
  }
  void TearDown() override { MeshPointServices = saved_; }

  // Render vertices of 24 bytes: 4 unused, the position, then bone numbers and weights.
  static FakeRender Render(const std::vector<Vec> &pos, const std::vector<VecB4> &bones,
                           const std::vector<UInt> &indices, Bool index16) {
    FakeRender r;
    r.tris = Int(indices.size() / 3);
    r.vtxs = Int(pos.size());
    r.stride = 24;
    r.index16 = index16;
    r.posOfs = 4;
    if (!bones.empty()) {
      r.matOfs = 16;
      r.blendOfs = 20;
    }
    r.vtx.assign(pos.size() * 24, 0);
    for (size_t i = 0; i < pos.size(); ++i) {
      std::memcpy(&r.vtx[i * 24 + 4], &pos[i], sizeof(Vec));
      if (!bones.empty()) {
        std::memcpy(&r.vtx[i * 24 + 16], &bones[i], 4);
        VecB4 weights(10, 200, 30, 15);  // the second bone number wins
        std::memcpy(&r.vtx[i * 24 + 20], &weights, 4);
      }
    }
    for (UInt i : indices) {
      if (index16) {
        UShort s = UShort(i);
        r.ind.insert(r.ind.end(), reinterpret_cast<Byte *>(&s), reinterpret_cast<Byte *>(&s) + 2);
      } else {
        r.ind.insert(r.ind.end(), reinterpret_cast<Byte *>(&i), reinterpret_cast<Byte *>(&i) + 4);
      }
    }
    return r;
  }

  MeshPointLink saved_;
};

TEST_F(RandomMesh, WithoutPartsTheOriginAndNoStep) {
  FakeMesh empty;
  RandomGenerator r = Seeded(1), before = r;
  EXPECT_EQ(r.pointOnMesh(AsMesh(empty)), Vec());
  EXPECT_EQ(StepsBetween(before, r), 0);
  // Without a mesh system the hooks are null: the same.
  MeshPointServices = MeshPointLink();
  FakeMesh one;
  one.parts.push_back(FakePart());
  EXPECT_EQ(r.pointOnMesh(AsMesh(one)), Vec());
  EXPECT_EQ(StepsBetween(before, r), 0);
}

TEST_F(RandomMesh, SoftwareFacesByIndex) {
  Vec pos[7] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0),                    // triangle at z = 0
                Vec(0, 0, 5), Vec(2, 0, 5), Vec(2, 2, 5), Vec(0, 2, 5)};     // quad at z = 5
  VecI tri[1] = {VecI(0, 1, 2)};
  VecI4 quad[1] = {VecI4(3, 4, 5, 6)};
  MeshBase base(7, 0, 1, 1, MESH_NONE);
  std::copy(pos, pos + 7, base.vtx.pos);
  base.tri.ind[0] = tri[0];
  base.quad.ind[0] = quad[0];
  FakeMesh mesh;
  mesh.parts.push_back(FakePart{&base, nullptr});
  Int on_tri = 0, on_quad = 0;
  for (UInt k = 0; k < 100; ++k) {
    RandomGenerator r = Seeded(k), copy = r;
    Vec p = r.pointOnMesh(AsMesh(mesh));
    copy.next();                        // the part, of one
    Bool quad_face = copy.next() % 2;   // the face: triangles first
    EXPECT_EQ(StepsBetween(Seeded(k), r), quad_face ? 5 : 4);
    if (quad_face) {
      ++on_quad;
      EXPECT_EQ(p.z, 5);
      EXPECT_TRUE(p.x >= 0 && p.x <= 2 && p.y >= 0 && p.y <= 2);
    } else {
      ++on_tri;
      EXPECT_EQ(p.z, 0);
      EXPECT_LE(p.x + p.y, 1 + 1e-5f);
    }
  }
  EXPECT_GT(on_tri, 20);
  EXPECT_GT(on_quad, 20);

  // Faces but no positions: the origin after the part step only.
  MeshBase hollow(base, MESH_ALL);
  hollow.exclude(VTX_POS);
  mesh.parts[0].base = &hollow;
  RandomGenerator r = Seeded(5);
  EXPECT_EQ(r.pointOnMesh(AsMesh(mesh)), Vec());
  EXPECT_EQ(StepsBetween(Seeded(5), r), 1);

  // An index past the vertices is not followed.
  MeshBase broken(base, MESH_ALL);
  broken.tri.ind[0] = VecI(0, 1, 70);
  broken.exclude(QUAD_ALL);
  mesh.parts[0].base = &broken;
  EXPECT_EQ(r.pointOnMesh(AsMesh(mesh)), Vec());
}

TEST_F(RandomMesh, SkinnedByTheHeaviestBone) {
  Vec pos[3] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)};
  VecB4 bones[3] = {VecB4(1, 2, 3, 4), VecB4(1, 2, 3, 4), VecB4(1, 2, 3, 4)};
  VecB4 weights[3] = {VecB4(0, 255, 0, 0), VecB4(0, 255, 0, 0), VecB4(9, 9, 0, 0)};  // ties: the first
  VecI tri[1] = {VecI(0, 1, 2)};
  MeshBase base(3, 0, 1, 0, VTX_BONE_INDEX | VTX_BONE_WEIGHT);
  std::copy(pos, pos + 3, base.vtx.pos);
  std::copy(bones, bones + 3, base.vtx.boneIndex);
  std::copy(weights, weights + 3, base.vtx.boneWeight);
  base.tri.ind[0] = tri[0];
  FakeMesh mesh;
  mesh.parts.push_back(FakePart{&base, nullptr});

  AnimatedSkeleton skeleton;
  skeleton.bones.setNum(2);
  skeleton.bones[0].matrix = Matrix(Matrix3(1), Vec(0, 0, 100));  // bone number 1
  skeleton.bones[1].matrix = Matrix(Matrix3(1), Vec(0, 0, 10));   // bone number 2
  skeleton.root.matrix = Matrix(Matrix3(1), Vec(0, 0, -1));

  // Corners 0 and 1 follow bone 2 (+10), corner 2 bone 1 (+100): the point's height is their blend.
  RandomGenerator r = Seeded(2), copy = r;
  Vec p = r.pointOnMesh(AsMesh(mesh), &skeleton);
  copy.next();
  copy.next();
  Flt a = copy.unitFloat(), b = copy.unitFloat();
  if (a + b > 1) {
    a = 1 - a;
    b = 1 - b;
  }
  EXPECT_NEAR(p.z, 10 + 90 * b, 1e-3f);
  // Without a skeleton the positions are taken as they are.
  r = Seeded(2);
  EXPECT_EQ(r.pointOnMesh(AsMesh(mesh)).z, 0);
  // Bone number 0 and numbers beyond the skeleton use the root matrix.
  VecB4 outside[3] = {VecB4(0, 0, 0, 0), VecB4(0, 3, 0, 0), VecB4(0, 0, 200, 0)};
  std::copy(outside, outside + 3, base.vtx.boneIndex);
  r = Seeded(2);
  EXPECT_NEAR(r.pointOnMesh(AsMesh(mesh), &skeleton).z, -1, 1e-5f);
}

TEST_F(RandomMesh, RenderBuffers) {
  std::vector<Vec> pos = {Vec(0, 0, 7), Vec(3, 0, 7), Vec(0, 3, 7), Vec(9, 9, 9)};
  for (Bool index16 : {true, false}) {
    SCOPED_TRACE(index16 ? "16-bit" : "32-bit");
    FakeRender render = Render(pos, {}, {3, 3, 3, 0, 1, 2}, index16);  // a point triangle, then a real one
    FakeMesh mesh;
    mesh.parts.push_back(FakePart{nullptr, &render});
    Int real = 0;
    for (UInt k = 0; k < 60; ++k) {
      RandomGenerator r = Seeded(k), copy = r;
      Vec p = r.pointOnMesh(AsMesh(mesh));
      copy.next();
      UInt face = copy(2u);
      EXPECT_EQ(StepsBetween(Seeded(k), r), 4);
      if (face == 0) {
        EXPECT_EQ(p, Vec(9, 9, 9));
      } else {
        ++real;
        EXPECT_EQ(p.z, 7);
        EXPECT_LE(p.x + p.y, 3 + 1e-5f);
      }
      EXPECT_EQ(render.locks, 0);  // every lock undone
    }
    EXPECT_GT(real, 10);
  }

  // Skinned render vertices: the second bone number has the largest weight.
  FakeRender skinned = Render(pos, {VecB4(1, 2, 0, 0), VecB4(1, 2, 0, 0), VecB4(1, 2, 0, 0), VecB4(1, 2, 0, 0)},
                              {0, 1, 2}, false);
  FakeMesh mesh;
  mesh.parts.push_back(FakePart{nullptr, &skinned});
  AnimatedSkeleton skeleton;
  skeleton.bones.setNum(2);
  skeleton.bones[1].matrix = Matrix(Matrix3(1), Vec(0, 0, 10));
  RandomGenerator r = Seeded(4);
  EXPECT_NEAR(r.pointOnMesh(AsMesh(mesh), &skeleton).z, 17, 1e-5f);

  // Unreadable buffers, a missing position and a broken index give the origin, and the locks
  // taken are undone.
  FakeRender locked = Render(pos, {}, {0, 1, 2}, false);
  locked.readable = false;
  mesh.parts[0].render = &locked;
  r = Seeded(4);
  EXPECT_EQ(r.pointOnMesh(AsMesh(mesh)), Vec());
  EXPECT_EQ(StepsBetween(Seeded(4), r), 1);
  EXPECT_EQ(locked.locks, 0);
  FakeRender no_pos = Render(pos, {}, {0, 1, 2}, false);
  no_pos.posOfs = -1;
  mesh.parts[0].render = &no_pos;
  EXPECT_EQ(r.pointOnMesh(AsMesh(mesh)), Vec());
  FakeRender broken = Render(pos, {}, {0, 1, 40}, true);
  mesh.parts[0].render = &broken;
  EXPECT_EQ(r.pointOnMesh(AsMesh(mesh)), Vec());
  EXPECT_EQ(broken.locks, 0);
  FakeRender none = Render(pos, {}, {}, false);
  mesh.parts[0].render = &none;
  EXPECT_EQ(r.pointOnMesh(AsMesh(mesh)), Vec());
}
}  // namespace
}  // namespace Ko
