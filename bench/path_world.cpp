// 1,000 path searches over 4 x 4 generated tiles: through PathWorld::find (its update, filters
// and point copy) against the same nearest-polygon, path and straight-path queries made on the
// Detour mesh directly, the two sides in turns. "ratio" is PathWorld's time over Detour's
// (target: at most 1.1); both sides must find the same number of path points.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/memc.h"
#include "engine/math/mesh_base.h"
#include "engine/world/path_world.h"
#include "support/alternate.h"

namespace {
using namespace Ko;

// The world is 4 x 4 tiles of 32, so it spans 0 to 128 along x and z.
constexpr Int kSide = 4;
constexpr Int kQueries = 1000;
constexpr Flt kArea = 32;

// Every cell floored with 4 x 4 squares, one square in three left out, so paths wind.
struct Scene {
  PathWorld world;
  PathMesh meshes[kSide * kSide];
  std::vector<std::pair<Vec, Vec>> queries;

  Scene() {
    world.init(kArea);
    for (Int cz = 0; cz < kSide; ++cz)
      for (Int cx = 0; cx < kSide; ++cx) {
        Memc<Vec> pos;
        Memc<VecI4> quads;
        for (Int z = 0; z < 8; ++z)
          for (Int x = 0; x < 8; ++x) {
            // In tile (0, 0), x = 2, z = 1 gives 5 % 3 == 2 and is left out, while x = 2, z = 0
            // stays because z % 7 is 0. Rows and columns 0 and 7 are kept this way, so
            // neighbouring tiles meet along unbroken floor.
            if ((x + 3 * z + cx + cz) % 3 == 2 && x % 7 && z % 7) continue;  // borders stay whole
            Flt x0 = cx * kArea + x * 4, z0 = cz * kArea + z * 4;
            Int a = pos.count();
            // Squares share no vertices: each adds its own four corners, so its quad is simply a
            // to a + 3. The corners run in the order that makes the right-hand normal point up.
            pos.add(Vec(x0, 0, z0));
            pos.add(Vec(x0, 0, z0 + 4));
            pos.add(Vec(x0 + 4, 0, z0 + 4));
            pos.add(Vec(x0 + 4, 0, z0));
            quads.add(VecI4(a, a + 1, a + 2, a + 3));
          }
        MeshBase base(pos.count(), 0, 0, quads.count(), VTX_POS | QUAD_IND);
        for (Int i = 0; i < pos.count(); ++i) base.vtx.pos[i] = pos[i];
        for (Int i = 0; i < quads.count(); ++i) base.quad.ind[i] = quads[i];
        PathMesh &mesh = meshes[cx + cz * kSide];
        // A tile that fails is only reported. The run goes on without it, and both sides then
        // search the same incomplete mesh.
        if (!mesh.create(base, VecI2(cx, cz), PathSettings()) || !world.setAreaPath(&mesh, mesh.cell))
          std::fprintf(stderr, "tile %d, %d was not built\n", int(cx), int(cz));
      }
    // The fixed seed repeats the same queries in every run, and the range of 1 to 127 keeps the
    // end points off the world's outer edge.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coord(1, kSide * kArea - 1);
    for (Int i = 0; i < kQueries; ++i)
      queries.push_back({Vec(coord(random), 0, coord(random)), Vec(coord(random), 0, coord(random))});
  }
};

// Built on the first call and then kept, since the library may call the benchmark function several
// times while it settles the iteration count.
Scene &TheScene() {
  static Scene scene;
  return scene;
}

// Each side's 1,000 searches; the points found along all paths.
Long KoFind(Scene &s, Memc<Vec> &path) {
  Long points = 0;
  for (const auto &[from, to] : s.queries) {
    s.world.find(from, to, path, -1, 1, true);
    points += path.count();
  }
  return points;
}

class DetourSide {
 public:
  explicit DetourSide(Scene &s) : s_(s), corridor_(PathWorld::MaxPathPolys), straight_(PathWorld::MaxPathPolys * 3) {
    query_.init(s.world.navMesh, PathWorld::SearchNodes);
    // Starts and corridors may use only polygons with flag bit 1, but an end may also snap to one
    // that has just bit 2.
    filter_.setIncludeFlags(1);
    filter_.setExcludeFlags(0);
    any_.setIncludeFlags(3);
    any_.setExcludeFlags(0);
    path_.reserve(PathWorld::MaxPathPolys);
  }
  Long find() {
    // Half sizes: a point snaps to polygons within 1 sideways and 16 up or down. With none there
    // the reference stays 0 and the query adds no points.
    const float extents[3] = {1, 16, 1};
    Long points = 0;
    for (const auto &[from, to] : s_.queries) {
      path_.clear();
      const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
      dtPolyRef start = 0, end = 0;
      query_.findNearestPoly(a, extents, &filter_, &start, nullptr);
      if (!start) continue;
      query_.findNearestPoly(b, extents, &any_, &end, nullptr);
      if (!end) continue;
      int n = 0;
      query_.findPath(start, end, a, b, &filter_, corridor_.data(), &n, PathWorld::MaxPathPolys);
      if (n <= 0) continue;
      float target[3] = {b[0], b[1], b[2]};
      // When the end can't be reached, findPath still succeeds with a corridor to the nearest
      // polygon it found. The target then moves onto that last polygon, so the straight path stays
      // inside the corridor.
      if (corridor_[n - 1] != end) query_.closestPointOnPoly(corridor_[n - 1], b, target, nullptr);
      int count = 0;
      if (dtStatusSucceed(query_.findStraightPath(a, target, corridor_.data(), n, straight_.data(), nullptr, nullptr,
                                                  &count, PathWorld::MaxPathPolys, 0)))
        for (int i = 0; i < count; ++i)
          path_.push_back(Vec(straight_[i * 3], straight_[i * 3 + 1], straight_[i * 3 + 2]));
      points += Long(path_.size());
    }
    return points;
  }

 private:
  Scene &s_;
  dtNavMeshQuery query_;
  dtQueryFilter filter_, any_;
  std::vector<dtPolyRef> corridor_;
  std::vector<float> straight_;
  std::vector<Vec> path_;
};

// Outlives the benchmark state so that main can print it; it stays 0 if a filter skips the
// benchmark.
double LastRatio = 0;

void Find1000(benchmark::State &state) {
  Scene &s = TheScene();
  DetourSide detour(s);
  Memc<Vec> path;
  Long ko_points = 0, detour_points = 0;
  // The lambdas assign their totals instead of adding them up, so the check below compares one
  // pass of each side, however many iterations ran.
  KoBench::Alternate(
      state, "detour_ms", [&] { ko_points = KoFind(s, path); }, [&] { detour_points = detour.find(); });
  if (ko_points != detour_points) state.SkipWithError("the two sides found different paths");
  state.counters["points"] = double(ko_points);
  LastRatio = state.counters["ratio"];
}
BENCHMARK(Find1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
}  // namespace

int main(int argc, char **argv) {
  // Initialize removes the flags it knows from argv, so whatever is left after it is reported as
  // unrecognized and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("PathWorld::find / Detour, 1,000 searches: %.3f (target: at most 1.1)\n", LastRatio);
  return 0;
}
