// 1,000 route searches between random place pairs of a generated world map (60 places, 120 roads,
// and ten times that): LocalMap::findRoute against a plain Dijkstra with std::priority_queue over
// the same nodes and segments, both finding their start and goal nodes the same way. The two run
// in turns; "ratio" is the map's time over Dijkstra's (target: at most 2). "worse" counts routes
// dearer than Dijkstra's (0 expected).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/world/local_map.h"
#include "support/alternate.h"

namespace {
using namespace Ko;
using KoBench::Alternate;

constexpr Int kQueries = 1000;

struct World {
  LocalMap map;
  std::vector<std::pair<Vec2, Vec2>> queries;
  // The graph as plain arrays: positions, and per node its (neighbour, cost) pairs.
  std::vector<Vec2> position;
  std::vector<std::vector<std::pair<Int, Flt>>> edges;

  World(Int places, Int roads, Flt side) {
    std::mt19937 random(77);
    std::uniform_real_distribution<float> coord(0.1f, side - 0.1f), jitter(-0.03f, 0.03f), bend(-0.3f, 0.3f);
    std::uniform_int_distribution<int> pick(0, int(places) - 1);
    for (Int i = 0; i < places; ++i) {
      Location &l = map.locations.New();
      l.key = u"place";
      l.key += i;
      l.mapPos = Vec2(coord(random), coord(random));
    }
    // Roads between two places, their ends on the places, bent on the way.
    for (Int i = 0; i < roads; ++i) {
      const Vec2 a = map.locations[pick(random)].mapPos, b = map.locations[pick(random)].mapPos;
      String name(u"road");
      name += i;
      MapPath &road = *map.paths.mapGetOrAdd(name);
      road.points.add(a + Vec2(jitter(random), jitter(random)));
      road.points.add((a + b) * 0.5f + Vec2(bend(random), bend(random)));
      road.points.add(b + Vec2(jitter(random), jitter(random)));
      road.resample();
    }
    map.relink();
    for (Int i = 0; i < kQueries; ++i)
      queries.push_back({map.locations[pick(random)].mapPos, map.locations[pick(random)].mapPos});

    const RouteGraph &g = map.routes;
    std::unordered_map<const RouteNode *, Int> index;
    for (Int i = 0; i < g.nodes.count(); ++i) {
      index[&g.nodes[i]] = i;
      position.push_back(g.nodes[i].position);
    }
    edges.resize(position.size());
    for (Int i = 0; i < g.nodes.count(); ++i)
      for (const RouteSegment *s : g.nodes[i].edges) edges[i].push_back({index[s->other(&g.nodes[i])], s->cost});
  }

  // Nearest nodes to the two points, visited as the map's search visits them, then Dijkstra.
  Flt dijkstra(const Vec2 &from, const Vec2 &to, std::vector<Int> &route, std::vector<Flt> &dist,
               std::vector<Int> &parent) const {
    route.clear();
    const Int n = Int(position.size());
    Int s = -1, t = -1;
    Flt ds = 0, dt = 0;
    for (Int i = n - 1; i >= 0; --i) {
      Flt a = Dist(position[i], from), b = Dist(position[i], to);
      if (s < 0 || a < ds) s = i, ds = a;
      if (t < 0 || b < dt) t = i, dt = b;
    }
    if (s < 0) return 0;
    dist.assign(size_t(n), std::numeric_limits<Flt>::max());
    parent.assign(size_t(n), -1);
    using Item = std::pair<Flt, Int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[s] = 0;
    open.push({0, s});
    while (!open.empty()) {
      auto [d, v] = open.top();
      open.pop();
      if (d > dist[v]) continue;
      if (v == t) break;
      for (const auto &[w, c] : edges[v])
        if (d + c < dist[w]) {
          dist[w] = d + c;
          parent[w] = v;
          open.push({dist[w], w});
        }
    }
    if (parent[t] < 0 && t != s) {
      route = {t, s};
      return -1;
    }
    for (Int v = t; v >= 0; v = parent[v]) route.push_back(v);
    return dist[t];
  }
};

// The cost of a found route along its segments; -1 for the straight fallback.
Flt RouteCost(const Memc<RouteNode *> &route) {
  Flt sum = 0;
  for (Int i = 1; i < route.count(); ++i) {
    Flt best = -1;
    for (const RouteSegment *s : route[i]->edges)
      if (s->other(route[i]) == route[i - 1] && (best < 0 || s->cost < best)) best = s->cost;
    if (best < 0) return -1;
    sum += best;
  }
  return sum;
}

void Routes(benchmark::State &state, Int places, Int roads, Flt side) {
  World w(places, roads, side);
  Memc<RouteNode *> route;
  std::vector<Int> plain;
  std::vector<Flt> dist;
  std::vector<Int> parent;
  Long worse = 0, fallbacks = 0;
  for (const auto &[from, to] : w.queries) {
    w.map.findRoute(route, from, to);
    Flt ours = RouteCost(route), theirs = w.dijkstra(from, to, plain, dist, parent);
    if (theirs < 0) ++fallbacks;
    if ((ours < 0) != (theirs < 0) || (theirs >= 0 && ours > theirs * 1.0001f + 1e-5f)) ++worse;
  }
  Long nodes = 0;
  Alternate(
      state, "dijkstra_ms",
      [&] {
        for (const auto &[from, to] : w.queries) {
          w.map.findRoute(route, from, to);
          nodes += route.count();
        }
      },
      [&] {
        for (const auto &[from, to] : w.queries) {
          w.dijkstra(from, to, plain, dist, parent);
          nodes += Long(plain.size());
        }
      });
  state.counters["graph_nodes"] = double(w.position.size());
  state.counters["worse"] = double(worse);
  state.counters["unreachable"] = double(fallbacks);
  state.counters["route_nodes"] = double(nodes) / double(state.iterations());
}

void Routes1000(benchmark::State &state) { Routes(state, 60, 120, 4); }
void Routes1000OnATenTimesLargerMap(benchmark::State &state) { Routes(state, 600, 1200, 12.65f); }
}  // namespace

BENCHMARK(Routes1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Routes1000OnATenTimesLargerMap)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("ratio: the map's search time over Dijkstra's, per benchmark (target on the first: at most 2)\n");
  return 0;
}
