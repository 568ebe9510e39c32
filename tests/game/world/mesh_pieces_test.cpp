// Destructible meshes over the real mesh library: cut, capped, split by connectivity and paired.
#include "game/world/mesh_pieces.h"

#include <gtest/gtest.h>

#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/random.h"
#include "engine/physics/destruct_mesh.h"
#include "engine/physics/physics.h"

namespace Ko {
namespace {
// Boxes as quads on vertices of their own, each face wound to face out, with face normals.
MeshBase Boxes(std::initializer_list<Box> boxes) {
  const Int n = Int(boxes.size());
  // Each box gets 24 vertices and 6 quads: corners are not shared between faces, so every face can
  // keep its own flat normal.
  MeshBase m(24 * n, 0, 0, 6 * n, VTX_NRM | QUAD_IND);
  const Vec axes[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  Int b = 0;
  for (const Box &box : boxes) {
    const Vec c = box.center(), h = (box.max - box.min) * 0.5f;
    for (Int f = 0; f < 6; ++f) {
      // The helper axis must not be parallel to the normal, or the cross product would be zero;
      // faces along Y therefore use X instead of Y.
      Vec nrm = axes[f], u = Abs(nrm.y) > 0.5f ? Vec(1, 0, 0) : Vec(0, 1, 0), v = Cross(nrm, u);
      const Vec corner[4] = {nrm + u + v, nrm + u - v, nrm - u - v, nrm - u + v};
      const Int a = b * 24 + f * 4;
      for (Int k = 0; k < 4; ++k) {
        m.vtx.pos[a + k] = c + Vec(corner[k].x * h.x, corner[k].y * h.y, corner[k].z * h.z);
        m.vtx.nrm[a + k] = nrm;
      }
      VecI4 q(a, a + 1, a + 2, a + 3);
      // Reverses the winding when it faces inward by swapping the second and fourth corners. On
      // the +X face the first edges run along (0, 0, -1) and (0, -1, 0), whose cross product
      // points to -X, so that quad is turned round.
      if (Dot(Cross(m.vtx.pos[a + 1] - m.vtx.pos[a], m.vtx.pos[a + 3] - m.vtx.pos[a]), nrm) < 0) q = VecI4(a, a + 3, a + 2, a + 1);
      m.quad.ind[b * 6 + f] = q;
    }
    ++b;
  }
  return m;
}

void OnePart(Mesh &mesh, MeshBase &&base) {
  mesh.lod0.parts.New().base.create(base, MESH_ALL);
  // The bounds come from the geometry, so they are set after the part has been filled.
  mesh.setBox(false);
}

// The cut that a test scripts in place of the drawn plane.
Plane Scripted;
// While false the wrapper passes the drawn plane through, so a test opts in to a fixed cut.
Bool UseScripted = false;
decltype(DestructMeshLink::cutCapped) RealCut = nullptr;

class MeshPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    MeshesInstall();
    MeshPiecesInstall();
    // Saved before the slot is overwritten; taken afterwards, the wrapper would call itself
    // without end.
    RealCut = DestructMeshServices.cutCapped;
    // The lambda captures nothing and finds the plane and the real cut in the variables above.
    DestructMeshServices.cutCapped = [](const Mesh &src, const Plane &plane, Mesh *&front, Mesh *&back, Material *m,
                                        Flt scale, Flt weld) {
      RealCut(src, UseScripted ? Scripted : plane, front, back, m, scale, weld);
    };
    Physics.create(u"Bin", 1, false);
    // A fixed seed makes the randomly drawn planes the same on each run.
    const Byte seed[16] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
    Random.seed(seed);
  }
  void TearDown() override {
    Physics.del();
    // Puts the default table back, so the wrapper does not stay installed after the test.
    DestructMeshServices = DestructMeshLink();
    UseScripted = false;
  }
};

TEST_F(MeshPieces, ABoxBreaksIntoTwoTouchingPieces) {
  Mesh box;
  OnePart(box, Boxes({Box(Vec(-0.5f, -0.5f, -0.5f), Vec(0.5f, 0.5f, 0.5f))}));
  DestructMesh pieces;
  pieces.create(box, 1, nullptr, 1, 64, false, false);
  ASSERT_EQ(pieces.parts.count(), 2);
  EXPECT_EQ(pieces.pairs.count(), 1);
  for (const DestructMesh::Part &p : pieces.parts) {
    ASSERT_NE(p.mesh, nullptr);
    // The cut half and its cap.
    EXPECT_EQ(p.mesh->lod0.parts.count(), 2);
    EXPECT_TRUE(p.phys.mesh);
    Vec centre;
    EXPECT_GT(MeshVolume(*p.mesh, centre), 0.01f);
  }
  Vec c0, c1;
  // The cube has volume 1 and a cut loses nothing. The sum holds only if both halves are closed by
  // their caps, since an open mesh has no proper volume.
  EXPECT_NEAR(MeshVolume(*pieces.parts[0].mesh, c0) + MeshVolume(*pieces.parts[1].mesh, c1), 1, 1e-3);
}

TEST_F(MeshPieces, AUCutAcrossBothArmsGivesThree) {
  // A bar with two arms standing on its ends, touching it at their corners.
  Mesh u;
  OnePart(u, Boxes({Box(Vec(0, 0, 0), Vec(3, 1, 1)), Box(Vec(0, 1, 0), Vec(1, 3, 1)), Box(Vec(2, 1, 0), Vec(3, 3, 1))}));
  // A level plane at y = 2 passes through both arms and misses the bar. Above it lie two separate
  // tips; below it the stubs and the bar touch and stay one piece, so one cut gives three parts.
  Scripted = Plane(Vec(1.5f, 2, 0.5f), Vec(0, 1, 0));
  UseScripted = true;
  DestructMesh pieces;
  pieces.create(u, 1, nullptr, 1, 64, false, false);
  ASSERT_EQ(pieces.parts.count(), 3);
  Int tips = 0;
  // The tips reach from y = 2 to 3 with their centre at 2.5, while the joined lower piece reaches
  // from 0 to 2 with its centre at 1.
  for (const DestructMesh::Part &p : pieces.parts) tips += p.mesh->extent.pos.y > 2;
  EXPECT_EQ(tips, 2);
}
}  // namespace
}  // namespace Ko
