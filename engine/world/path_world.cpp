/*
 * Keeps a Detour navigation mesh of square tiles, re-cuts tiles when obstacles move and answers
 * path queries. Moving an obstacle puts the meshes under it on the dirty list. update turns that
 * list into requests holding their own copy of the heightfield and shapes, rebuildStep builds them
 * on the worker thread, and a later update puts the results in. Requests, results and building_
 * are shared with that thread under lock, while navMesh, owners_, dirty and obstacles are used
 * without it and belong to the calling side. init must succeed before tiles can go in or paths be
 * found.
 */
#include "engine/world/path_world.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/exit.h"
#include "engine/core/log.h"

namespace Ko {
namespace {
// Room for this many shapes before an obstacle list goes to the heap.
constexpr Int kInlineObstacles = 862;

// Detour keeps its tiles in one array, so the distance from tile 0 is the index. setTile gets the
// same number from decodePolyIdTile.
Int TileIndex(const dtNavMesh &mesh, const dtMeshTile *tile) { return Int(tile - mesh.getTile(0)); }

// Floor of v / size as a cell number, held inside the range a tile grid can use.
Int CellOf(Flt v, Flt size) {
  // Floor, not truncation, keeps negative positions in their own cell: -0.5 with size 32 gives -1,
  // where a plain cast would give 0.
  Flt c = std::floor(v / size);
  // Written as a negated comparison so that NaN ends here too and never reaches the cast.
  if (!(c > -1e9f)) return -1000000000;
  if (c > 1e9f) return 1000000000;
  return Int(c);
}
}  // namespace

// Requests

void PathWorld::Request::clear() {
  if (heightfield) {
    PathMesh::FreeHeightfield(heightfield);
    heightfield = nullptr;
  }
  obstacles.clear();
  mesh = nullptr;
}

void PathWorld::Request::swap(Request &other) {
  std::swap(heightfield, other.heightfield);
  std::swap(obstacles, other.obstacles);
  std::swap(cell, other.cell);
  std::swap(mesh, other.mesh);
  std::swap(serial, other.serial);
  std::swap(agentRadius, other.agentRadius);
  std::swap(agentHeight, other.agentHeight);
  std::swap(maxClimb, other.maxClimb);
}

// Set-up and tear-down

void PathWorld::stop() {
  // The stop request and the emptied queue come before the signal, so a thread roused from its
  // wait finds both in place.
  thread.requestStop();
  {
    SyncLocker locker(lock);
    requests.clear();
  }
  wake.signal();
  thread.kill(-1);
}

void PathWorld::del() {
  // The thread must be stopped first, since it appends to results, which is emptied below.
  stop();
  if (navMesh) {
    // Meshes can outlive the world. Without this their world pointers would lead to a destroyed
    // object.
    for (Int i = 0; i < owners_.count(); ++i)
      if (owners_[i]) owners_[i]->world = nullptr;
  }
  owners_.del();
  dirty.clear();
  {
    SyncLocker locker(lock);
    requests.clear();
    results.clear();
  }
  obstacles.clear();
  if (query) dtFreeNavMeshQuery(query);
  if (navMesh) dtFreeNavMesh(navMesh);
  delete[] filters;
  query = nullptr;
  navMesh = nullptr;
  filters = nullptr;
  areaSize = agentRadius = agentHeight = maxClimb = 0;
}

Bool PathWorld::init(Flt size) {
  del();
  filters = new dtQueryFilter[4];
  for (Int k = 0; k < 4; ++k) {
    // The index is itself the flag mask: filter 1 takes flag 1, filter 2 flag 2, filter 3 either,
    // and filter 0 nothing.
    filters[k].setIncludeFlags(UShort(k));
    filters[k].setExcludeFlags(0);
  }
  navMesh = dtAllocNavMesh();
  query = dtAllocNavMeshQuery();
  if (!navMesh || !query) Exit("Out of Memory");
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  params.tileWidth = size;
  params.tileHeight = size;
  params.maxTiles = MaxTiles;
  params.maxPolys = MaxPolysPerTile;
  if (dtStatusFailed(navMesh->init(&params)) || dtStatusFailed(query->init(navMesh, SearchNodes))) {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(navMesh);
    query = nullptr;
    navMesh = nullptr;
    return false;
  }
  // One owner slot for each tile slot of navMesh, so a tile index is always a valid index here.
  owners_.setNum(navMesh->getMaxTiles());
  for (Int i = 0; i < owners_.count(); ++i) owners_[i] = nullptr;
  areaSize = size;
  return thread.start(ThreadStep, this, 0, false, "Ko.PathWorld");
}

// Tiles

PathMesh *PathWorld::tileMesh(const VecI2 &cell) const {
  if (!navMesh) return nullptr;
  const dtMeshTile *tile = navMesh->getTileAt(cell.x, cell.y, 0);
  if (!tile) return nullptr;
  return owners_[TileIndex(*navMesh, tile)];
}

Int PathWorld::tiles() const {
  Int n = 0;
  for (Int i = 0; i < owners_.count(); ++i) n += owners_[i] != nullptr;
  return n;
}

void PathWorld::removeTile(const VecI2 &cell) {
  const dtMeshTile *tile = navMesh->getTileAt(cell.x, cell.y, 0);
  if (!tile) return;
  owners_[TileIndex(*navMesh, tile)] = nullptr;
  navMesh->removeTile(navMesh->getTileRef(tile), nullptr, nullptr);
}

Box PathWorld::widened(const Shape &shape) const {
  Box b(shape);
  b.min.x -= agentRadius;
  // Height grows only downwards, because an obstacle overhead takes away headroom. With an agent 2
  // high, a box whose underside is at 1.5 reaches down to -0.5 and so touches ground at 0.
  b.max.x += agentRadius;
  b.min.z -= agentRadius;
  b.max.z += agentRadius;
  b.min.y -= agentHeight;
  return b;
}

void PathWorld::collect(PathMesh &mesh, Memc<Shape> &out) {
  const Box bounds = mesh.bounds();
  for (Int i = 0; i < obstacles.count(); ++i)
    if (Overlaps(widened(obstacles[i]), bounds)) out.add(obstacles[i]);
}

// Once removeTile has run, a failure leaves the cell empty, with the former owner already
// released.
Bool PathWorld::setTile(PathMesh *mesh, const VecI2 &cell, Bool cutNow) {
  PathMesh *owner = tileMesh(cell);
  if (owner == mesh) return true;
  if (owner) {
    owner->world = nullptr;
    // The displaced mesh may be freed after this, so no list that update would follow may still
    // name it. Its queued requests can stay: the thread only passes their mesh pointer on, and
    // update compares it before using it.
    for (Int i = dirty.count() - 1; i >= 0; --i)
      if (dirty[i] == owner) dirty.remove(i);
    SyncLocker locker(lock);
    for (Int i = results.count() - 1; i >= 0; --i)
      if (results[i].mesh == owner) results.remove(i, true);
  }
  // A mesh has one world pointer and so lies in one world at most; it leaves the old one before
  // going in here.
  if (mesh && mesh->world) mesh->world->detach(*mesh);
  if (!navMesh) return !mesh;
  removeTile(cell);
  if (!mesh || !mesh->tile.count()) return true;
  if (mesh->cell != cell) return false;

  dtMeshHeader header;
  std::memcpy(&header, mesh->tile.data(), sizeof(header));
  // The first tile fixes the agent's measures, which then widen obstacles and drive rebuilds for
  // the tiles of this world.
  if (agentRadius == 0) {
    agentRadius = header.walkableRadius;
    agentHeight = header.walkableHeight;
    maxClimb = header.walkableClimb;
  }
  // This cut runs on the calling thread. update passes false, because the obstacle tile it brings
  // is already built.
  if (cutNow) {
    Memt<Shape, kInlineObstacles> cuts;
    const Box bounds = mesh->bounds();
    for (Int i = 0; i < obstacles.count(); ++i)
      if (Overlaps(widened(obstacles[i]), bounds)) cuts.New() = obstacles[i];
    if (cuts.count()) {
      if (!mesh->unpack()) return false;
      rcCompactHeightfield *copy = PathMesh::NewHeightfield();
      PathMesh::CopyHeightfield(*mesh->heightfield, *copy);
      Bool built = PathMesh::BuildTile(*copy, cuts, agentRadius, agentHeight, maxClimb, cell, 0, mesh->obstacleTile);
      PathMesh::FreeHeightfield(copy);
      if (!built) return false;
    } else {
      // A cut tile left from earlier would otherwise be chosen below over the plain one.
      mesh->obstacleTile.del();
    }
  }
  Mema<Byte> &data = mesh->obstacleTile.count() ? mesh->obstacleTile : mesh->tile;
  dtMeshHeader used;
  std::memcpy(&used, data.data(), sizeof(used));
  if (used.polyCount > MaxPolysPerTile) {
    WriteLogLine(String(u"Path tile ") + cell.x + ", " + cell.y + " has more polygons than a tile may hold");
    return false;
  }
  dtTileRef ref = 0;
  // With flags 0 Detour does not take over the bytes but goes on using them in place. The mesh
  // must therefore keep this buffer unchanged until the tile has been removed.
  dtStatus status = navMesh->addTile(data.data(), data.count(), 0, 0, &ref);
  if (dtStatusFailed(status)) {
    WriteLogLine(String(u"Path tile ") + cell.x + ", " + cell.y + " does not fit into the path world");
    return false;
  }
  owners_[Int(navMesh->decodePolyIdTile(ref))] = mesh;
  mesh->world = this;
  return true;
}

void PathWorld::detach(PathMesh &mesh) {
  // When another mesh, or none, holds the cell, only the back pointer is cleared and the tile
  // there stays.
  if (tileMesh(mesh.cell) == &mesh)
    setTile(nullptr, mesh.cell, false);
  else
    mesh.world = nullptr;
}

void PathWorld::markDirty(const Shape &shape) {
  if (!navMesh || areaSize <= 0) return;
  const Box b = widened(shape);
  // With areas of 32, a widened box from x = -5 to 40 covers cells -1 to 1.
  const Int x0 = CellOf(b.min.x, areaSize), x1 = CellOf(b.max.x, areaSize);
  const Int z0 = CellOf(b.min.z, areaSize), z1 = CellOf(b.max.z, areaSize);
  auto mark = [&](PathMesh *mesh) {
    if (!mesh || !Overlaps(b, mesh->bounds())) return;
    // Keeps each mesh in the list once, however many shapes touch it.
    for (PathMesh *d : dirty)
      if (d == mesh) return;
    dirty.add(mesh);
  };
  // A shape wider than the tiles there are is matched against the tiles instead of its cells.
  if (ULong(Long(x1) - x0 + 1) * ULong(Long(z1) - z0 + 1) > ULong(owners_.count())) {
    for (Int i = 0; i < owners_.count(); ++i) {
      PathMesh *mesh = owners_[i];
      if (mesh && mesh->cell.x >= x0 && mesh->cell.x <= x1 && mesh->cell.y >= z0 && mesh->cell.y <= z1)
        mark(mesh);
    }
    return;
  }
  for (Int z = z0; z <= z1; ++z)
    for (Int x = x0; x <= x1; ++x) mark(tileMesh(VecI2(x, z)));
}

// Updates and the rebuild thread

void PathWorld::update() {
  if (WaitForTiles && thread.created())
    for (;;) {
      {
        SyncLocker locker(lock);
        // Both are checked because a request being built has already left the queue.
        if (!requests.count() && !building_) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  SyncLocker locker(lock);
  if (!dirty.count() && !results.count()) return;
  const Bool queued = dirty.count() > 0;
  for (PathMesh *mesh : dirty) {
    if (!mesh->tile.count() || !mesh->unpack()) continue;
    Request *request = nullptr;
    // A request still waiting for the same cell is overwritten, so a fast-moving obstacle does not
    // pile up outdated builds.
    for (Int i = requests.count() - 1; i >= 0; --i)
      if (requests[i].cell == mesh->cell) {
        request = &requests[i];
        break;
      }
    if (!request) request = &requests.New();
    request->clear();
    request->heightfield = PathMesh::NewHeightfield();
    PathMesh::CopyHeightfield(*mesh->heightfield, *request->heightfield);
    collect(*mesh, request->obstacles);
    request->cell = mesh->cell;
    request->mesh = mesh;
    request->serial = mesh->serial;
    request->agentRadius = agentRadius;
    request->agentHeight = agentHeight;
    request->maxClimb = maxClimb;
  }
  dirty.clear();
  // The newest result of a mesh wins: older ones for the same mesh are dropped.
  Memt<PathMesh *, 64> applied;
  for (Int i = results.count() - 1; i >= 0; --i) {
    Result &r = results[i];
    PathMesh *mesh = r.mesh;
    Bool seen = false;
    for (PathMesh *m : applied) seen |= m == mesh;
    // The order matters: r.mesh may point to a mesh that is gone, so it is compared with the
    // cell's owner before its serial is read.
    if (seen || tileMesh(r.cell) != mesh || mesh->serial != r.serial) continue;
    applied.New() = mesh;
    // The tile goes out before its bytes are replaced, as navMesh still points into them. The
    // emptied cell also takes setTile past its early return and past the branch that takes the
    // lock, already held here.
    removeTile(r.cell);
    mesh->world = nullptr;
    mesh->obstacleTile = static_cast<Mema<Byte> &&>(r.tile);
    setTile(mesh, r.cell, false);
  }
  results.clear();
  if (queued) wake.signal();
}

Bool PathWorld::ThreadStep(Thread &t) { return static_cast<PathWorld *>(t.user)->rebuildStep(); }

Bool PathWorld::rebuildStep() {
  Request request;
  {
    SyncLocker locker(lock);
    if (requests.count()) {
      // Swapping moves the owned heightfield out, so removing the queue entry does not free it.
      // The build then runs without the lock on data that only this thread holds.
      request.swap(requests[0]);
      requests.remove(0, true);
      building_ = true;
    }
  }
  if (!request.mesh) {
    wake.wait();
    return true;
  }
  Result result;
  result.cell = request.cell;
  result.mesh = request.mesh;
  result.serial = request.serial;
  // Without obstacles the empty result is still posted, which brings the plain tile back. After a
  // failed build nothing is posted, and the mesh keeps its present tile.
  if (request.obstacles.count() &&
      !PathMesh::BuildTile(*request.heightfield, request.obstacles, request.agentRadius, request.agentHeight,
                           request.maxClimb, request.cell, 0, result.tile)) {
    SyncLocker locker(lock);
    building_ = false;
    return true;
  }
  SyncLocker locker(lock);
  // Cleared under the same lock that adds the result, so an update waiting for tiles cannot go on
  // before the result is there.
  building_ = false;
  Result &slot = results.New();
  slot.tile = static_cast<Mema<Byte> &&>(result.tile);
  slot.cell = result.cell;
  slot.mesh = result.mesh;
  slot.serial = result.serial;
  return true;
}

// Queries

Bool PathWorld::find(const Vec &start, const Vec &end, const MemPtr<Vec> &path, Int maxPoints, Int filterIndex,
                     Bool allowPartial, const Vec &endExtents) {
  path.clear();
  if (!query) return false;
  // Finished tiles go in now, but tiles dirtied since the last update are only queued, so this
  // path may still cross a newly placed obstacle.
  update();
  const dtQueryFilter &filter = filters[filterIndex & 3];
  const Flt startExtents[3] = {1, 16, 1};
  const Flt s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
  const Flt ext[3] = {endExtents.x, endExtents.y, endExtents.z};
  dtPolyRef startRef = 0, endRef = 0;
  query->findNearestPoly(s, startExtents, &filter, &startRef, nullptr);
  if (!startRef) return false;
  // With partial paths allowed, the end may lie on a polygon the path's own filter refuses; the
  // route then stops short of it.
  query->findNearestPoly(e, ext, allowPartial ? &filters[3] : &filter, &endRef, nullptr);
  if (!endRef) return false;
  dtPolyRef corridor[MaxPathPolys];
  Int count = 0;
  query->findPath(startRef, endRef, s, e, &filter, corridor, &count, MaxPathPolys);
  if (count <= 0) return false;
  Flt target[3] = {e[0], e[1], e[2]};
  // A corridor ending elsewhere is a partial route. Its target moves to the point of the last
  // polygon nearest the wanted end.
  if (corridor[count - 1] != endRef) {
    if (!allowPartial) return false;
    query->closestPointOnPoly(corridor[count - 1], e, target, nullptr);
  }
  // -1 or 5000 gives the full 2048 points, 10 gives 10. A path cut off at the limit still counts
  // as success, so its last point can lie before the target.
  const Int limit = (maxPoints >= 1 && maxPoints <= MaxPathPolys - 1) ? maxPoints : MaxPathPolys;
  Flt points[MaxPathPolys * 3];
  Int n = 0;
  dtStatus status = query->findStraightPath(s, target, corridor, count, points, nullptr, nullptr, &n, limit, 0);
  if (!dtStatusSucceed(status)) return false;
  path.setNum(n);
  for (Int i = 0; i < n; ++i) path[i] = Vec(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
  return true;
}

// Obstacles

Bool PathObstacle::Accepted(Byte kind) {
  switch (kind) {
    case SHAPE_POINT:
    case SHAPE_EDGE:
    case SHAPE_BOX:
    case SHAPE_OBOX:
    case SHAPE_BALL:
    case SHAPE_CAPSULE:
    case SHAPE_TUBE:
    case SHAPE_PYRAMID: return true;
    default: return false;
  }
}

Bool PathObstacle::set(const Shape &shape, PathWorld &target) {
  if (world == &target) {
    if (Accepted(shape.kind) && element && world->obstacles.validIndex(element) >= 0) {
      // Both the old and the new place are marked, so the tiles left behind are healed as well as
      // the new ones cut.
      world->markDirty(*element);
      *element = shape;
      world->markDirty(shape);
      return true;
    }
    del();
    return shape.kind == SHAPE_NONE;
  }
  del();
  if (!Accepted(shape.kind)) return shape.kind == SHAPE_NONE;
  Shape &e = target.obstacles.New();
  e = shape;
  world = &target;
  element = &e;
  target.markDirty(e);
  return true;
}

void PathObstacle::del() {
  // The index check skips an element the world no longer holds. Marking comes before removal
  // because it reads the shape.
  if (world && element && world->obstacles.validIndex(element) >= 0) {
    world->markDirty(*element);
    world->obstacles.removeElement(element);
  }
  world = nullptr;
  element = nullptr;
}
}  // namespace Ko
