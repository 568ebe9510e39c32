// 1,000 path searches over 4 x 4 generated tiles: through PathWorld::find (its update, filters
// and point copy) against the same nearest-polygon, path and straight-path queries made on the
// Detour mesh directly. The ratio line gives PathWorld's time over Detour's (target: at most 1.1).
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/memc.h"
#include "engine/math/mesh_base.h"
#include "engine/world/path_world.h"
#include "support/ratio_reporter.h"

namespace {
using namespace Ko;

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
            if ((x + 3 * z + cx + cz) % 3 == 2 && x % 7 && z % 7) continue;  // borders stay whole
            Flt x0 = cx * kArea + x * 4, z0 = cz * kArea + z * 4;
            Int a = pos.count();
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
        if (!mesh.create(base, VecI2(cx, cz), PathSettings()) || !world.setAreaPath(&mesh, mesh.cell))
          std::fprintf(stderr, "tile %d, %d was not built\n", int(cx), int(cz));
      }
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coord(1, kSide * kArea - 1);
    for (Int i = 0; i < kQueries; ++i)
      queries.push_back({Vec(coord(random), 0, coord(random)), Vec(coord(random), 0, coord(random))});
  }
};

Scene &TheScene() {
  static Scene scene;
  return scene;
}

void KoFind1000(benchmark::State &state) {
  Scene &s = TheScene();
  Memc<Vec> path;
  Long points = 0;
  for (auto _ : state) {
    for (const auto &[from, to] : s.queries) {
      s.world.find(from, to, path, -1, 1, true);
      points += path.count();
    }
  }
  state.counters["points"] = double(points) / double(state.iterations());
}

void DetourFind1000(benchmark::State &state) {
  Scene &s = TheScene();
  dtNavMeshQuery query;
  query.init(s.world.navMesh, PathWorld::SearchNodes);
  dtQueryFilter filter, any;
  filter.setIncludeFlags(1);
  filter.setExcludeFlags(0);
  any.setIncludeFlags(3);
  any.setExcludeFlags(0);
  const float extents[3] = {1, 16, 1};
  std::vector<dtPolyRef> corridor(PathWorld::MaxPathPolys);
  std::vector<float> straight(PathWorld::MaxPathPolys * 3);
  std::vector<Vec> path;
  path.reserve(PathWorld::MaxPathPolys);
  Long points = 0;
  for (auto _ : state) {
    for (const auto &[from, to] : s.queries) {
      path.clear();
      const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
      dtPolyRef start = 0, end = 0;
      query.findNearestPoly(a, extents, &filter, &start, nullptr);
      if (!start) continue;
      query.findNearestPoly(b, extents, &any, &end, nullptr);
      if (!end) continue;
      int n = 0;
      query.findPath(start, end, a, b, &filter, corridor.data(), &n, PathWorld::MaxPathPolys);
      if (n <= 0) continue;
      float target[3] = {b[0], b[1], b[2]};
      if (corridor[n - 1] != end) query.closestPointOnPoly(corridor[n - 1], b, target, nullptr);
      int count = 0;
      if (dtStatusSucceed(query.findStraightPath(a, target, corridor.data(), n, straight.data(), nullptr, nullptr,
                                                 &count, PathWorld::MaxPathPolys, 0)))
        for (int i = 0; i < count; ++i) path.push_back(Vec(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]));
      points += Long(path.size());
    }
  }
  state.counters["points"] = double(points) / double(state.iterations());
}
}  // namespace

BENCHMARK(DetourFind1000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(KoFind1000)->Unit(benchmark::kMillisecond)->MinTime(1);

int main(int argc, char **argv) { return KoBench::RunWithRatios(argc, argv, "Detour", "Detour"); }
