// The kit's cooked-mesh reader and the reader of older cooked layouts from arbitrary bytes:
// whatever the kit accepts becomes a shape of a body that steps, and cooks again to bytes it
// reads the same way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/physics/phys_mesh.h"
#include "engine/physics/physics.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/physics/mesh_fixture.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "cooked", __LINE__)

namespace {
using namespace Ko;
using namespace Ko::Platform;

// The convex mesh on a body that takes one step.
void Simulate(KitConvexMesh &mesh) {
  KitRigidDynamic *body = Physx.physics->createRigidDynamic(KitTransform());
  body->createShape(KitGeometry::ConvexMesh(&mesh), *Physics.defaultMaterial.kit(), KIT_SHAPE_SIMULATION);
  Flt density = 1;
  body->updateMassAndInertia(&density, 1);
  Physx.scene->addActor(*body);
  Physics.startSimulation(1.0f / 60);
  Physics.stopSimulation();
  body->release();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Fixture::Link();
  Physics.create(u"Bin", 1, false);
  // A cube cooked by the kit as a convex hull (of its points and of its faces) and as a
  // triangle mesh.
  Fuzz::WriteSeedsWhenAsked([] {
    MeshBase *cube = Fixture::Cube();
    Fuzz::Seeds out;
    for (Int kind = 0; kind < 3; ++kind) {
      PhysMesh m;
      const Bool cooked = kind < 2 ? m.cookConvex(*cube, kind == 1) : m.cookMesh(*cube, 0);
      if (cooked && m.kitData) out.push_back(Fuzz::Seed(m.kitData, m.kitData + m.kitSize));
    }
    Fixture::Release(cube);
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  {
    InputStream in(data, UInt(size));
    if (KitConvexMesh *mesh = Physx.physics->createConvexMesh(in)) {
      Check(mesh->getNbVertices() >= 4 && mesh->getNbVertices() <= 255);
      for (UInt i = 0; i < mesh->getNbPolygons(); ++i) {
        KitHullPolygon p;
        Check(mesh->getPolygonData(i, p));
        for (UInt k = 0; k < p.nbVerts; ++k) Check(mesh->getIndexBuffer()[p.indexBase + k] < mesh->getNbVertices());
      }
      Simulate(*mesh);
      mesh->release();
    }
  }
  {
    InputStream in(data, UInt(size));
    if (KitTriangleMesh *mesh = Physx.physics->createTriangleMesh(in)) {
      KitRigidStatic *ground = Physx.physics->createRigidStatic(KitTransform());
      ground->createShape(KitGeometry::TriangleMesh(mesh), *Physics.defaultMaterial.kit(), KIT_SHAPE_SIMULATION);
      Physx.scene->addActor(*ground);
      Physics.startSimulation(1.0f / 60);
      Physics.stopSimulation();
      ground->release();
      mesh->release();
    }
  }
  {
    File f(data, Int(size));
    if (MeshBase *mesh = ReadCooked(f)) {
      const UInt vtxs = UInt(mesh->vtx.num);
      Check(vtxs > 0 && mesh->tri.num > 0);
      for (Int t = 0; t < mesh->tri.num; ++t) {
        const VecI &c = mesh->tri.ind[t];
        Check(UInt(c.x) < vtxs && UInt(c.y) < vtxs && UInt(c.z) < vtxs);
      }
      PhysMesh cooked;
      cooked.type = PHYS_MESH;
      if (cooked.cookMesh(*mesh, 0)) cooked.createKitMesh();
      MeshBaseServices.free(mesh);
    }
  }
  Check(Physx.physics->getNbConvexMeshes() == 0 && Physx.physics->getNbTriangleMeshes() == 0);
  return 0;
}
