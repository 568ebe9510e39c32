#include "game/base/path_manager.h"

#include <chrono>
#include <thread>

#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/graphics/mesh.h"
#include "engine/world/area_data.h"
#include "engine/world/world.h"
#include "game/ai/action.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/wall.h"

using namespace Ko;

namespace {
// Positions and faces: what the area meshes and pieces give the path builder.
constexpr MeshComponent PathFaces = MeshComponent(VTX_POS | TRI_IND | QUAD_IND);

void Log(const String &text) { WriteLog(text); }

String CellText(const VecI2 &cell) { return String() + cell.x + u":" + cell.y; }

// The mesh's faces placed by the matrix, one part of a later merge.
void Place(Memc<MeshBase> &parts, const Mesh &mesh, const Matrix &matrix) {
  MeshBase &part = parts.New();
  part.create(mesh.lod0, PathFaces, false);
  part.transform(matrix);
}

void AddPart(Memc<MeshBase> &parts, const LinkedRef &mesh, const Matrix &matrix) {
  if (const Mesh *m = MeshOf(mesh)) Place(parts, *m, matrix);
}

// One merge of the parts in their order: adding them one by one copies the whole so far each time.
void MergeInto(MeshBase &out, const Memc<MeshBase> &parts) {
  Memc<const MeshBase *> list;
  list.New() = &out;
  for (const MeshBase &part : parts) list.New() = &part;
  MeshBase::merge(out, list.data(), list.count(), PathFaces, false);
}

// The building's pieces that characters walk on or around: every wall, the floor tiles that are
// not opened for stairs, the furniture that blocks, and the locked doors.
void AddPieces(MeshBase &out) {
  Memc<MeshBase> parts;
  for (Int i = Walls.count() - 1; i >= 0; --i) AddPart(parts, Walls[i].mesh, Walls[i].scaled);
  for (Int i = FloorTiles.count() - 1; i >= 0; --i)
    if (!FloorTiles[i].hidden) AddPart(parts, FloorTiles[i].mesh, FloorTiles[i].scaled);
  for (Int i = GameObjects.count() - 1; i >= 0; --i) {
    GameObject &o = GameObjects[i];
    if (o.obstacle && o.mesh.is()) Place(parts, *static_cast<const Mesh *>(o.mesh.get()), o.matrix());
  }
  for (Int i = Doors.count() - 1; i >= 0; --i) {
    Door &door = Doors[i];
    if (!door.locked) continue;
    Matrix at = door.matrix();
    at.Matrix3::scale(door.scale);
    AddPart(parts, door.mesh, at);
  }
  MergeInto(out, parts);
}

// Every worker's, then every guest's current action looks for its path again.
void MarkRepath() {
  for (Int i = Workers.count() - 1; i >= 0; --i)
    if (Workers[i].ai.actions.count()) Workers[i].ai.actions.last().repathPending = 1;
  for (Int i = Guests.count() - 1; i >= 0; --i)
    if (Guests[i].ai.actions.count()) Guests[i].ai.actions.last().repathPending = 1;
}
}  // namespace

void addPlacedMesh(MeshBase &out, const Mesh &mesh, const Matrix &matrix) {
  MeshBase part;
  part.create(mesh.lod0, PathFaces, false);
  part.transform(matrix);
  out.add(part, PathFaces);
}

void PathManager::init() {
  stop();
  activeWorldIndex = 0;
  for (Int w = 0; w < 2; ++w) {
    for (Int i = 0; i < meshes[w].count(); ++i) PathMesh::Delete(meshes[w][i]);
    meshes[w].clear();
    worlds[w].del();
    worlds[w].init(32);
  }
  settings.reset();
  settings.setAreaSize(32).setAgentRadius(0.16f).setAgentHeight(1.3f).setMaxClimb(0.2f).setMaxSlope(0.61086524f);
  settings.setCellSize(0.08f).setCellHeight(0.1f);
  // Requests of the previous game were about its geometry: the new game's loading asks for its own.
  areasToRebuild.clear();
  areaPathsDirty = 0;
  delayedRebuildTime = 0;
}

void PathManager::del() {
  stop();
  for (Int w = 0; w < 2; ++w) {
    for (Int i = 0; i < meshes[w].count(); ++i) PathMesh::Delete(meshes[w][i]);
    meshes[w].freeAll();
    worlds[w].del();
  }
  areasToRebuild.freeAll();
  activeWorldIndex = 0;
  areaPathsDirty = 0;
  delayedRebuildTime = 0;
}

Bool PathManager::findPath(const Vec &from, const Vec &to, Memc<Vec> &points) {
  if (!activeWorld().find(from, to, points, -1, 1, true, Vec(1, 16, 1))) return false;
  ++pathSearchCount;
  return true;
}

Bool PathManager::rebuildReady() const {
  if (!job_) return false;
  if (!fixedFrames) return job_->done.load(std::memory_order_acquire);
  if (Time.frame() == job_->frame) return false;
  waitForRebuild();
  return true;
}

void PathManager::update() {
  if (rebuildReady()) finish();
  checkDelayedRebuild();
  activeWorld().update();
}

void PathManager::checkDelayedRebuild() {
  if (delayedRebuildTime != 0 && gameClock.timeUnits > Dbl(delayedRebuildTime) + 3) {
    areaPathsDirty = 1;
    delayedRebuildTime = 0;
  }
}

void PathManager::rebuildInBackground() {
  Log(u"Try Background \n");
  // A run that ended is put in place first; one that still runs takes no second.
  if (rebuildReady()) finish();
  if (!job_) {
    job_ = new Job;
    job_->frame = Time.frame();
    if (areaPathsDirty) {
      areaPathsDirty = 0;
      collect(*job_);
    }
    if (!thread_.start(ThreadBody, this)) {
      Log(u"Failed, Try manually \n");
      Exit(u"Path recalculation failed");
    }
  }
  Log(u"In Backgroung Thread \n");
}

void PathManager::waitForRebuild() const {
  while (job_ && !job_->done.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PathManager::collect(Job &job) {
  for (const VecI2 &cell : {VecI2(0, 0), VecI2(0, -1), VecI2(-1, 0), VecI2(-1, -1)}) *areasToRebuild.getOrCreate(cell) = 1;
  // The pieces are the same for every area, and neighbouring areas share their neighbours: each is
  // copied once here, and the thread puts every area's mesh together from them.
  AddPieces(job.pieces);
  Map<VecI2, Int> worldParts;
  for (Int i = areasToRebuild.count() - 1; i >= 0; --i) {
    if (!areasToRebuild[i]) continue;
    Area &area = job.areas.New();
    area.cell = areasToRebuild.key(i);
    for (Int dx = -1; dx <= 1; ++dx)
      for (Int dy = -1; dy <= 1; ++dy) {
        VecI2 near(area.cell.x + dx, area.cell.y + dy);
        if (const Int *known = worldParts.find(near)) {
          if (*known >= 0) area.parts.add(*known);
          continue;
        }
        Int &index = *worldParts.getOrCreate(near);
        index = -1;
        Game::Area *a = Game::TheWorld.is() ? Game::TheWorld.findArea(near) : nullptr;
        if (!a) continue;
        Game::Area::Data *data = a->currentData();
        if (!data || !data->mesh) {
          area.unloaded = true;
          Log(String(u"Error, no data in area \n") + CellText(near) + u"\n");
          continue;
        }
        index = job.world.count();
        Memc<MeshBase> &parts = job.world.New();
        for (const Mesh *m : data->mesh->meshes)
          if (m) parts.New().create(m->lod0, PathFaces, false);
        area.parts.add(index);
      }
    area.built = PathMesh::New();
  }
}

Bool PathManager::ThreadBody(Thread &thread) {
  PathManager &m = *static_cast<PathManager *>(thread.user);
  Job &job = *m.job_;
  Log(u"startRefershInBackground\n");
  if (!job.areas.count()) {
    Log(u"NoNeedForPathRefersh\n");
  } else {
    Log(u"InitRefreshing\n");
    Log(u"CalculateAreas\n");
    for (Area &area : job.areas) {
      // In the order the areas were always put together: the world around, then the pieces.
      Memc<const MeshBase *> list;
      for (Int part : area.parts)
        for (const MeshBase &mesh : job.world[part]) list.New() = &mesh;
      list.New() = &job.pieces;
      MeshBase::merge(area.mesh, list.data(), list.count(), PathFaces, false);
      Log(String(u"Area:") + CellText(area.cell) + u" calculated\n");
      const Int faces = (area.mesh.tri.ind ? area.mesh.tri.num : 0) + (area.mesh.quad.ind ? area.mesh.quad.num : 0);
      if (!faces && !area.unloaded) {
        // No ground at all (the editor's world before a map is made): nothing to walk there, so
        // the area's path is empty, not failed, and is not asked for again. Ground still to
        // load fails, and is asked for again.
        Log(u"Area Path Empty\n");
      } else if (area.built->create(area.mesh, area.cell, m.settings)) {
        Log(u"Area Path Finished\n");
      } else {
        Log(u"Unable to create paths.\n");
        PathMesh::Delete(area.built);
        area.built = nullptr;
      }
    }
  }
  job.done.store(true, std::memory_order_release);
  return false;
}

void PathManager::finish() {
  thread_.kill();
  Job *job = job_;
  job_ = nullptr;
  if (!job) return;
  Bool changed = areaPathsDirty != 0;
  if (job->areas.count()) {
    Int target = activeWorldIndex == 1 ? 0 : 1;
    Bool all = true;
    for (Area &area : job->areas) {
      if (!area.built) {
        all = false;
        continue;
      }
      PathMesh **slot = meshes[target].getOrCreate(area.cell);
      if (*slot) PathMesh::Delete(*slot);
      *slot = area.built;
      area.built = nullptr;
      if (worlds[target].setAreaPath(*slot, area.cell)) {
        Log(u"Area Path Set\n");
        if (Byte *dirty = areasToRebuild.find(area.cell)) *dirty = 0;
      } else {
        Log(u"Unable to set Area Path\n");
        all = false;
      }
    }
    if (all) {
      activeWorldIndex = Byte(target);
      MarkRepath();
    } else {
      // The searches keep the world they had; the areas that failed wait for the next request.
      areaPathsDirty = 1;
    }
  }
  for (Area &area : job->areas)
    if (area.built) PathMesh::Delete(area.built);
  delete job;
  if (changed) rebuildInBackground();
}

void PathManager::stop() {
  thread_.kill();
  if (job_) {
    for (Area &area : job_->areas)
      if (area.built) PathMesh::Delete(area.built);
    delete job_;
    job_ = nullptr;
  }
}
