// Stored path meshes from arbitrary bytes: a mesh that loads is unpacked, set into a path world
// under an obstacle (so its heightfield is built into a tile at once), searched, and taken out.
// The same bytes read as a heightfield record are, when they read, built into a tile as well.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/world/path_world.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/world/path_floor.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "path mesh", __LINE__)

namespace {
using namespace Ko;

PathWorld *World = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  World = new PathWorld;
  Check(World->init(32));
  // Stored meshes of a corridor and of two floors joined by a ramp, and the raw heightfield
  // record of the first.
  Fuzz::WriteSeedsWhenAsked([] {
    Test::Floor corridor, ramp;
    corridor.rect(1, 14, 31, 18);
    ramp.rect(1, 1, 12, 12).rect(18, 1, 31, 12, PATH_AREA_OTHER, 1.5f);
    ramp.quad(Vec(12, 0, 4), Vec(12, 0, 8), Vec(18, 1.5f, 8), Vec(18, 1.5f, 4));
    Fuzz::Seeds out;
    for (Test::Floor *floor : {&corridor, &ramp}) {
      PathMesh mesh;
      if (!floor->build(mesh, VecI2(0, 0))) continue;
      if (floor == &corridor)
        out.push_back(Fuzz::Record([&](File &f) { PathMesh::SaveHeightfield(*mesh.heightfield, f); }));
      mesh.pack();
      out.push_back(Fuzz::Record([&](File &f) { mesh.save(f); }));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  {
    File raw(data, Int(size));
    rcCompactHeightfield *chf = PathMesh::NewHeightfield();
    if (PathMesh::LoadHeightfield(*chf, raw)) {
      Shape cut[1] = {Shape(Ball(1, Vec(1, 1, 1)))};
      Mema<Byte> tile;
      if (PathMesh::BuildTile(*chf, MemPtr<Shape>(cut, 1), 0.33f, 2, 0.7f, VecI2(0, 0), 0, tile))
        Check(PathMesh::ValidTile(tile.data(), tile.count()));
    }
    PathMesh::FreeHeightfield(chf);
  }
  File f(data, Int(size));
  PathMesh mesh;
  if (!mesh.load(f)) {
    Check(mesh.tile.count() == 0 && mesh.packedHeightfield.count() == 0 && !mesh.hasHeightfield());
    return 0;
  }
  Box b = mesh.bounds();
  const Bool unpacked = mesh.unpack();
  PathObstacle cut;
  if (unpacked) {
    const Vec c = b.center();
    cut.set(Shape(Box(c - Vec(1), c + Vec(1))), *World);
  }
  if (World->setAreaPath(&mesh, mesh.cell)) {
    Check(mesh.tile.count() == 0 || World->tileMesh(mesh.cell) == &mesh);
    Memc<Vec> path;
    const Vec from(b.min.x + 1, b.min.y, b.min.z + 1), to(b.max.x - 1, b.max.y, b.max.z - 1);
    for (Int filter = 0; filter < 4; ++filter) World->find(from, to, path, 16, filter, filter == 1);
  }
  cut.del();
  World->update();
  mesh.del();
  Check(World->tiles() == 0);
  return 0;
}
