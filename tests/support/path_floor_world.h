#pragma once
// The path manager's active world laid at once over flat rectangles of ground, one path mesh per
// area they touch, for tests and benches that walk over real paths. The path manager is emptied
// again when the world goes, so the next test starts without paths.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/math/vec_int.h"
#include "engine/world/path_mesh.h"
#include "game/base/path_manager.h"
#include "tests/engine/world/path_floor.h"

namespace Ko::Test {

// The ground x0..x1, z0..z1 at height 0.
struct GroundRect {
  Flt x0, z0, x1, z1;
};

class PathFloorWorld {
 public:
  // No path world at all until lay.
  PathFloorWorld() { pathManager.del(); }
  explicit PathFloorWorld(std::initializer_list<GroundRect> ground) { lay(ground); }
  ~PathFloorWorld() { pathManager.del(); }
  PathFloorWorld(const PathFloorWorld &) = delete;
  PathFloorWorld &operator=(const PathFloorWorld &) = delete;

  // The path manager started afresh with only this ground; false when an area fails to build.
  Bool lay(std::initializer_list<GroundRect> ground) { return lay(std::vector<GroundRect>(ground)); }
  Bool lay(const std::vector<GroundRect> &ground) {
    pathManager.init();
    Floor floor;
    Memc<VecI2> cells;  // every area a rectangle touches, once
    const Flt area = pathManager.settings.areaSize;
    for (const GroundRect &r : ground) {
      floor.rect(r.x0, r.z0, r.x1, r.z1);
      for (Int x = Int(std::floor(r.x0 / area)); x < Int(std::ceil(r.x1 / area)); ++x)
        for (Int z = Int(std::floor(r.z0 / area)); z < Int(std::ceil(r.z1 / area)); ++z) {
          Bool known = false;
          for (const VecI2 &c : cells) known |= c.x == x && c.y == z;
          if (!known) cells.add(VecI2(x, z));
        }
    }
    built_ = cells.count() > 0;
    for (const VecI2 &cell : cells) {
      PathMesh *mesh = PathMesh::New();
      if (!floor.build(*mesh, cell, pathManager.settings)) {
        PathMesh::Delete(mesh);
        built_ = false;
        continue;
      }
      *pathManager.meshes[pathManager.activeWorldIndex].getOrCreate(cell) = mesh;
      if (!pathManager.activeWorld().setAreaPath(mesh, cell)) built_ = false;
    }
    return built_;
  }
  Bool built() const { return built_; }

 private:
  Bool built_ = false;
};

}  // namespace Ko::Test
