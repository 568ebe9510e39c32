#pragma once
// The game's two path worlds: searches use the active one while the area paths of the tavern
// are rebuilt into the other, which then becomes active. The main thread collects the geometry
// of the areas to build into the job, a background thread puts each area's mesh together and
// builds its path mesh, and the main thread puts them into the other world, swaps and asks the characters to
// look for their paths again. An area that fails keeps the active world and stays to be built;
// a change made while a rebuild runs starts another when it ends.
#include <atomic>

#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/thread.h"
#include "engine/math/mesh_base.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"
#include "engine/world/path_mesh.h"
#include "engine/world/path_world.h"

namespace Ko {
struct Matrix;
struct Mesh;
}  // namespace Ko

// The mesh's faces (positions and faces only), placed by the matrix, added to the mesh base.
void addPlacedMesh(Ko::MeshBase &out, const Ko::Mesh &mesh, const Ko::Matrix &matrix);

class PathManager {
 public:
  Ko::PathWorld worlds[2];
  Ko::Byte activeWorldIndex = 0;  // the world searches use
  Ko::Byte areaPathsDirty = 0;    // set on the main thread by whatever changes walkable geometry
  Ko::Flt delayedRebuildTime = 0;
  Ko::Int pathSearchCount = 0;
  Ko::PathSettings settings;
  // A rebuild is waited for and put in place at the first update of a frame after its start, not
  // whenever its thread happens to end, so that a test driver's frames meet the same paths
  // whatever the machine's speed.
  Ko::Bool fixedFrames = false;
  // The areas to rebuild, each with its dirty byte.
  Ko::Map<Ko::VecI2, Ko::Byte> areasToRebuild;
  // Per world, the area path meshes its tiles come from (owned).
  Ko::Map<Ko::VecI2, Ko::PathMesh *> meshes[2];

  PathManager() = default;
  PathManager(const PathManager &) = delete;
  PathManager &operator=(const PathManager &) = delete;
  ~PathManager() { del(); }

  // World 0 active, both worlds started again with 32-unit areas, the tavern's path settings, and
  // no rebuild asked for.
  void init();
  // Waits for a running rebuild and frees both worlds and every mesh.
  void del();

  // On the active world, partial paths allowed; counts the searches that find one.
  Ko::Bool findPath(const Ko::Vec &from, const Ko::Vec &to, Ko::Memc<Ko::Vec> &points);
  Ko::PathWorld &activeWorld() { return worlds[activeWorldIndex == 1 ? 1 : 0]; }
  void resetActiveWorld() { activeWorldIndex = 0; }

  // The frame's step: a finished rebuild is put in place, and a delayed request comes due.
  void update();
  void checkDelayedRebuild();
  // Starts a rebuild unless one runs; a thread the system refuses is fatal.
  void rebuildInBackground();
  Ko::Bool rebuilding() const { return thread_.created(); }
  // Blocks until a running rebuild has built its areas; the next update puts them in place.
  void waitForRebuild() const;
  // Whether a finished rebuild is there to put in place now.
  Ko::Bool rebuildReady() const;
  // Waits for a running rebuild to end and drops what it built.
  void stop();

 private:
  struct Area {
    Ko::VecI2 cell;
    Ko::Memc<Ko::Int> parts;        // the job's world parts around it, in order
    Ko::MeshBase mesh;              // put together by the thread
    Ko::PathMesh *built = nullptr;  // made by the thread, null when the build failed
    Ko::Bool unloaded = false;      // a world area around it had no data yet
  };
  struct Job {
    Ko::Memc<Area> areas;
    Ko::Memc<Ko::Memc<Ko::MeshBase>> world;  // each area's world meshes, once
    Ko::MeshBase pieces;                     // the building's pieces, once for all areas
    std::atomic<Ko::Bool> done{false};
    Ko::UInt frame = 0;  // the timer's frame at the start
  };

  static Ko::Bool ThreadBody(Ko::Thread &thread);
  void collect(Job &job);
  void finish();

  Ko::Thread thread_;
  Job *job_ = nullptr;
};
inline PathManager pathManager;
