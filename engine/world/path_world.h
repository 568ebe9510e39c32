#pragma once
// A navigation mesh over a grid of square areas: one tile per area cell, each built beforehand as
// a PathMesh and put in while its area needs it. Movable obstacles are cut out of the tiles they
// touch by the "Ko.PathWorld" thread; finished tiles replace the old ones at the next update.
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/memptr.h"
#include "engine/core/sync.h"
#include "engine/core/thread.h"
#include "engine/core/types.h"
#include "engine/math/shape.h"
#include "engine/math/vec_int.h"
#include "engine/world/path_mesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Ko {
class PathWorld {
 public:
  // The navigation library's reference width limits a mesh to this many tiles and polygons.
  static constexpr Int MaxTiles = 2048;
  static constexpr Int MaxPolysPerTile = 2048;
  static constexpr Int MaxPathPolys = 2048;
  static constexpr Int SearchNodes = 4096;

  struct Request {
    rcCompactHeightfield *heightfield = nullptr;  // a copy, owned
    Memc<Shape> obstacles;
    VecI2 cell;
    PathMesh *mesh = nullptr;
    UInt serial = 0;  // the mesh's when the request was made
    Flt agentRadius = 0, agentHeight = 0, maxClimb = 0;

    Request() = default;
    Request(const Request &) = delete;
    Request &operator=(const Request &) = delete;
    ~Request() { clear(); }
    void clear();
    void swap(Request &other);
  };
  struct Result {
    Mema<Byte> tile;  // empty when no obstacle touches the tile
    VecI2 cell;
    PathMesh *mesh = nullptr;
    UInt serial = 0;
  };

  Flt areaSize = 0;
  Flt agentRadius = 0, agentHeight = 0, maxClimb = 0;  // from the first tile added
  dtNavMesh *navMesh = nullptr;
  dtNavMeshQuery *query = nullptr;
  dtQueryFilter *filters = nullptr;  // 4: filter k takes polygons whose flags share a bit with k
  Memc<PathMesh *> dirty;
  Memc<Request> requests;  // under lock
  Memc<Result> results;    // under lock
  Memx<Shape> obstacles{32};
  Thread thread;
  SyncEvent wake;
  SyncLock lock;
  // Each update first waits for the tiles of the requests made before it, so that they go in at
  // the same update whatever the machine's speed; for a test driver's frames.
  static inline Bool WaitForTiles = false;

  PathWorld() = default;
  PathWorld(const PathWorld &) = delete;
  PathWorld &operator=(const PathWorld &) = delete;
  ~PathWorld() { del(); }

  Bool init(Flt areaSize);
  void del();

  // Puts the mesh's tile in at the cell (none removes the tile there), cutting the obstacles
  // over it out at once.
  Bool setAreaPath(PathMesh *mesh, const VecI2 &cell) { return setTile(mesh, cell, true); }
  void update();
  Bool find(const Vec &start, const Vec &end, const MemPtr<Vec> &path, Int maxPoints = -1, Int filter = 1,
            Bool allowPartial = true, const Vec &endExtents = Vec(1, 16, 1));

  // The path mesh whose tile lies at the cell, or null.
  PathMesh *tileMesh(const VecI2 &cell) const;
  Int tiles() const;

  // The tile-setting step shared by setAreaPath, the updates and the meshes' own moves.
  Bool setTile(PathMesh *mesh, const VecI2 &cell, Bool cutNow);
  // Takes the mesh's tile out, when it is the one at its cell.
  void detach(PathMesh &mesh);
  // Adds the meshes whose tiles lie under the shape to the dirty list.
  void markDirty(const Shape &shape);

 private:
  Mema<PathMesh *> owners_;  // by tile index of the navigation mesh
  Bool building_ = false;    // the thread holds a request, under lock

  static Bool ThreadStep(Thread &thread);
  Bool rebuildStep();
  void stop();
  void removeTile(const VecI2 &cell);
  Box widened(const Shape &shape) const;
  void collect(PathMesh &mesh, Memc<Shape> &out);
};

// A movable obstacle in a path world, owned by the game object that it stands for.
struct PathObstacle {
  PathWorld *world = nullptr;
  Shape *element = nullptr;

  // Point, Edge, Box, OrientedBox, Ball, Capsule, Tube and Pyramid cut; other kinds are refused.
  static Bool Accepted(Byte kind);

  Bool set(const Shape &shape, PathWorld &world);
  void del();
};
}  // namespace Ko
