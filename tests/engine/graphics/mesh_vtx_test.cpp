/*
 * Checks work on whole vertices: packing lists of bone weights into a vertex's four byte slots,
 * reading, writing and blending a vertex as one MeshVtx, judging whether interpolation could
 * rebuild an attribute, and transforming complete meshes. The skin cases go through SetSkin and
 * compare bytes exactly, because the stored weights must sum to 255. Blending with lerp is held to
 * the same limits, so its result also has at most three bones and unit normals. The transform
 * cases start from one small triangle and check positions, directions and winding together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/memc.h"
#include "engine/graphics/mesh_data.h"
#include "engine/graphics/skeleton.h"

namespace Ko {
namespace {
struct Skin {
  VecB4 indices, weights;
};
// Takes the pairs by value because SetSkin receives a writable view of them.
Skin SkinOf(std::vector<IndexWeight> pairs, const Skeleton *skeleton = nullptr) {
  Skin s;
  SetSkin(MemPtr<IndexWeight>(pairs.data(), Int(pairs.size())), s.indices, s.weights, skeleton);
  return s;
}

// Bones 0 <- 1 <- 2, and 3 under 0; 10 bones in all.
struct SkinSkeleton : Skeleton {
  SkinSkeleton() {
    // Bones 4 to 9 are given no parent, so they are roots beside bone 0.
    setBoneNum(10);
    bones[1].parent = 0;
    bones[2].parent = 1;
    bones[3].parent = 0;
  }
};

TEST(Skin, WeightsSumTo255OnAtMostThreeBones) {
  struct Case {
    std::vector<IndexWeight> pairs;
    VecB4 indices, weights;
  };
  // Pairs with the same index count once, and weights of zero or less are ignored; with nothing
  // left, slot 0 takes the full 255. For 0.1 and 0.6 the shares are 0.1 / 0.7 * 255 = 36.4 and 0.6
  // / 0.7 * 255 = 218.6, stored as 36 and 219.
  const Case cases[] = {
      {{}, VecB4(0, 0, 0, 0), VecB4(255, 0, 0, 0)},
      {{{5, 1}}, VecB4(5, 0, 0, 0), VecB4(255, 0, 0, 0)},
      {{{5, 1}, {5, 1}}, VecB4(5, 0, 0, 0), VecB4(255, 0, 0, 0)},
      {{{5, 0}, {6, -1}}, VecB4(0, 0, 0, 0), VecB4(255, 0, 0, 0)},
      {{{2, 0.1f}, {3, 0.6f}}, VecB4(3, 2, 0, 0), VecB4(219, 36, 0, 0)},
      // The lightest of four goes; three keep 255 between them, heaviest first.
      {{{1, 0.1f}, {2, 0.4f}, {3, 0.3f}, {4, 0.2f}}, VecB4(2, 3, 4, 0), VecB4(113, 85, 57, 0)},
  };
  for (const Case &c : cases) {
    Skin s = SkinOf(c.pairs);
    EXPECT_EQ(s.indices, c.indices) << c.pairs.size();
    EXPECT_EQ(s.weights, c.weights) << c.pairs.size();
  }
  // Two equal halves: 128 and 127, each with its bone.
  Skin halves = SkinOf({{5, 0.5f}, {7, 0.5f}});
  // Each half is 127.5; rounding both up would give 256, so one has to take 127.
  EXPECT_EQ(halves.weights, VecB4(128, 127, 0, 0));
  // Which of two equal bones comes first is left open.
  EXPECT_TRUE((halves.indices == VecB4(5, 7, 0, 0)) || (halves.indices == VecB4(7, 5, 0, 0)));
}

TEST(Skin, SkeletonLimitsBonesAndHandsOnTheLightest) {
  SkinSkeleton skeleton;
  // Index n is bone n - 1: 10 is the last bone, 11 is past it.
  EXPECT_EQ(SkinOf({{11, 1}, {10, 0.5f}}, &skeleton).indices, VecB4(10, 0, 0, 0));

  // The lightest (bone 2) goes to its nearest bone in the hierarchy, its parent bone 1; the two
  // equal weights then order by the higher index.
  Skin s = SkinOf({{1, 0.4f}, {2, 0.3f}, {4, 0.2f}, {3, 0.1f}}, &skeleton);
  // Index 3 hands its 0.1 to index 2, which rises from 0.3 to 0.4 and ties with index 1. Of 255
  // that makes 102, 102 and 51.
  EXPECT_EQ(s.indices, VecB4(2, 1, 4, 0));
  EXPECT_EQ(s.weights, VecB4(102, 102, 51, 0));

  // The distance counts steps up and down the hierarchy, with -1 as the common place above the
  // roots: 2 to 3 runs over 1 and 0, and 4 to 5 over -1.
  EXPECT_EQ(skeleton.hierarchyDistance(2, 1), 1);
  EXPECT_EQ(skeleton.hierarchyDistance(2, 3), 3);
  EXPECT_EQ(skeleton.hierarchyDistance(4, 5), 2);  // two roots
  EXPECT_EQ(skeleton.hierarchyDistance(-1, 2), 3);
}

TEST(Skin, AddSkinScalesTheSlotsLastFirst) {
  Memc<IndexWeight> list;
  // The slot with weight 0 is skipped, and the weights are only scaled, not normalised: 105 * 0.5
  // = 52.5.
  AddSkin(list, VecB4(1, 2, 3, 4), VecB4(100, 0, 50, 105), 0.5f);
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list[0].index, 4);
  EXPECT_FLOAT_EQ(list[0].weight, 52.5f);
  EXPECT_EQ(list[1].index, 3);
  EXPECT_EQ(list[2].index, 1);
}

TEST(MeshVtx, ReadAndWriteWholeVertices) {
  MeshBase empty;
  // A mesh without vertices gives the defaults. Material and bone weights start with 255 in the
  // first slot, so that they already sum to 255.
  MeshVtx d = empty.getVtx(0);
  EXPECT_EQ(d.color, Color(255, 255, 255, 255));
  EXPECT_EQ(d.material, VecB4(255, 0, 0, 0));
  EXPECT_EQ(d.boneWeight, VecB4(255, 0, 0, 0));
  EXPECT_EQ(d.boneIndex, VecB4(0, 0, 0, 0));
  EXPECT_EQ(d.pos, Vec());

  MeshBase m(3, 0, 0, 0, VTX_NRM | VTX_TEX1 | VTX_COLOR | VTX_SIZE | VTX_DUP);
  MeshVtx v;
  v.pos = Vec(1, 2, 3);
  v.nrm = Vec(0, 1, 0);
  v.tex1 = Vec2(0.5f, 0.25f);
  v.color = Color(1, 2, 3, 4);
  v.size = 7;
  v.tan = Vec(9, 9, 9);  // no array: not stored
  // A link to vertex 0 goes stale once vertex 2 is overwritten, so setVtx must point it back to
  // itself.
  m.vtx.dup[2] = 0;
  m.setVtx(v, 2);
  m.setVtx(v, 3);  // past the count: nothing
  MeshVtx back = m.getVtx(2);
  EXPECT_EQ(back.pos, v.pos);
  EXPECT_EQ(back.tex1, v.tex1);
  EXPECT_EQ(back.color, v.color);
  EXPECT_EQ(back.size, 7);
  EXPECT_EQ(back.tan, Vec());
  EXPECT_EQ(m.vtx.dup[2], 2);
}

TEST(MeshVtx, LerpRenormalisesAndReskins) {
  MeshVtx a, b;
  a.pos = Vec(0, 0, 0);
  b.pos = Vec(2, 4, 0);
  a.nrm = Vec(0, 0, 2);
  b.nrm = Vec(2, 0, 0);
  a.color = Color(0, 100, 255, 10);
  b.color = Color(255, 100, 0, 11);
  a.boneIndex = VecB4(1, 2, 3, 4);
  a.boneWeight = VecB4(64, 64, 64, 63);
  // The weights of b stay at their default, all 255 on the first slot.
  b.boneIndex = VecB4(9, 0, 0, 0);

  MeshVtx at0;
  // Even at 0 the result is no plain copy of a: the normal of length 2 is brought to 1 and the
  // fourth bone is dropped.
  at0.lerp(a, b, 0);
  EXPECT_EQ(at0.pos, a.pos);
  EXPECT_EQ(at0.nrm, Vec(0, 0, 1));
  EXPECT_EQ(at0.color, a.color);
  EXPECT_EQ(at0.boneWeight, VecB4(85, 85, 85, 0));  // three of the four equal bones
  EXPECT_EQ(at0.boneIndex.w, 0);

  MeshVtx half;
  half.lerp(a, b, 0.5f);
  EXPECT_EQ(half.pos, Vec(1, 2, 0));
  EXPECT_NEAR(half.nrm.x, 0.70710677f, 1e-6f);
  // Halves round up: 127.5 gives 128 and 10.5 gives 11.
  EXPECT_EQ(half.color, Color(128, 100, 128, 11));
  EXPECT_EQ(half.boneIndex.x, 9);  // bone 9 holds half, the others a quarter of the rest each
}

TEST(MeshVtx, AttributesThatInterpolationCannotRebuild) {
  MeshBase m(4, 0, 0, 0, VTX_TEX0 | VTX_MATERIAL);
  // Vertex 0 lies midway between 1 and 2, so its attributes are expected to be the average of
  // theirs.
  const Vec pos[4] = {Vec(0.5f, 0, 0), Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 0, 0)};
  for (Int i = 0; i < 4; ++i) {
    m.vtx.pos[i] = pos[i];
    m.vtx.tex0[i] = Vec2(pos[i].x, 0);
    m.vtx.material[i] = VecB4(255, 0, 0, 0);
  }
  EXPECT_FALSE(m.vtxAttrDiffers(0, 1, 2));
  m.vtx.tex0[0] = Vec2(0.5f, 0.02f);
  EXPECT_TRUE(m.vtxAttrDiffers(0, 1, 2));
  m.vtx.tex0[0] = Vec2(0.5f, 0);
  m.vtx.material[2] = VecB4(245, 10, 0, 0);  // the middle expects 250, 5: within 5
  EXPECT_FALSE(m.vtxAttrDiffers(0, 1, 2));
  // The middle now expects 245, 10 but holds 255, 0: off by 10, too much.
  m.vtx.material[2] = VecB4(235, 20, 0, 0);
  EXPECT_TRUE(m.vtxAttrDiffers(0, 1, 2));
  EXPECT_FALSE(m.vtxAttrDiffers(0, 2, 3));  // b and c at one place: anything goes
}

TEST(MeshVtx, Transforms) {
  auto build = [] {
    MeshBase m(3, 1, 1, 0, VTX_NRM | VTX_TAN | VTX_TEX0 | VTX_POS2 | TRI_NRM);
    const Vec pos[3] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)};
    for (Int i = 0; i < 3; ++i) {
      m.vtx.pos[i] = m.vtx.pos2[i] = pos[i];
      m.vtx.nrm[i] = Vec(0, 0, 1);
      m.vtx.tan[i] = Vec(1, 0, 0);
      m.vtx.tex0[i] = pos[i].xy();
    }
    m.edge.ind[0] = VecI2(0, 1);
    m.tri.ind[0] = VecI(0, 1, 2);
    m.tri.nrm[0] = Vec(0, 0, 1);
    return m;
  };
  MeshBase m = build();
  // Turning the faces over reverses the corner order and negates the normals together, so that
  // winding and normals still agree.
  m.reverse();
  EXPECT_EQ(m.tri.ind[0], VecI(2, 1, 0));
  EXPECT_EQ(m.edge.ind[0], VecI2(1, 0));
  EXPECT_EQ(m.vtx.nrm[1], Vec(0, 0, -1));
  EXPECT_EQ(m.tri.nrm[0], Vec(0, 0, -1));
  EXPECT_TRUE(m.flag() & VTX_BIN);  // tangents without binormals gain them
  m.reverse();
  EXPECT_EQ(m.tri.ind[0], VecI(0, 1, 2));
  EXPECT_EQ(m.vtx.nrm[1], Vec(0, 0, 1));

  MeshBase s = build();
  s.scale(Vec(2, 2, 2));
  EXPECT_EQ(s.vtx.pos[1], Vec(2, 0, 0));
  EXPECT_EQ(s.vtx.pos2[2], Vec(0, 2, 0));
  // Scaling must not stretch the normals.
  EXPECT_EQ(s.vtx.nrm[0], Vec(0, 0, 1));
  // Works on the mesh already doubled, scale first: (0, 2, 0) becomes (0, 4, 0) and then (1, 4,
  // 0).
  s.scaleMove(Vec(1, 2, 3), Vec(1, 0, 0));
  EXPECT_EQ(s.vtx.pos[2], Vec(1, 4, 0));

  // A squashing transform keeps directions unit and normals perpendicular to the surface.
  MeshBase t = build();
  Matrix3 squash(1);
  squash.scale(Vec(1, 1, 0.5f));
  squash.rotateZ(PiHalf);
  t.transform(Matrix(squash, Vec(0, 0, 5)));
  // The quarter turn about z takes the x axis to the y axis, so vertex 1 ends at (0, 1, 5) and the
  // tangent points along y.
  EXPECT_NEAR(t.vtx.pos[1].y, 1, 1e-6f);
  EXPECT_NEAR(t.vtx.pos[1].z, 5, 1e-6f);
  EXPECT_NEAR(t.vtx.nrm[0].length(), 1, 1e-6f);
  EXPECT_NEAR(t.vtx.nrm[0].z, 1, 1e-6f);
  EXPECT_NEAR(t.vtx.tan[0].y, 1, 1e-6f);
  MeshBase u = build();
  // A uniform scale by 3 moves the positions but must leave the normals at length 1.
  u.transform(Matrix3(3));
  EXPECT_EQ(u.vtx.pos[1], Vec(3, 0, 0));
  EXPECT_EQ(u.vtx.nrm[0], Vec(0, 0, 1));
}
}  // namespace
}  // namespace Ko
