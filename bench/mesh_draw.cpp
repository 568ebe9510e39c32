// Queueing mesh draws into the renderer's lists against plain code doing the same work:
// 100,000 draws of a four-part mesh per iteration, each turned into its object-to-view matrix
// and one solid record per part chained after the part's previous one, against a direct loop
// appending the same records to std::vectors (target: at most 1.5 times the loop's time).
// Both sides run in turns in every iteration, each first emptying its lists as the renderer does
// after drawing (keeping their memory); the counters hold the loop's time and the ratios.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "support/alternate.h"

namespace {
using namespace Ko;
constexpr Int kDraws = 100000, kParts = 4;

MatrixM Placement(Int i) { return MatrixM(VecD(Dbl(i % 100), 0, Dbl(i / 100))); }

struct PlainPart {
  UInt drawMask = 1;
  Int link = -1;
};

void Queue(benchmark::State &state) {
  static Material material;
  static Shader technique;
  Mesh mesh;
  mesh.lod0.setParts(kParts);
  for (MeshPart &p : mesh.lod0.parts) {
    p.defaultVariation.material.set(&material);
    p.defaultVariation.techniques[MT_DEFERRED] = &technique;
  }
  ActiveView.viewMatrix = MatrixM(VecD(-5, 0, 20));
  PlainPart parts[kParts];
  std::vector<MeshDrawSolid> solids;
  std::vector<MeshDrawPart> firsts;
  const MatrixM view(VecD(-5, 0, 20));
  Int records = 0, plain_records = 0;
  KoBench::Alternate(
      state, "plain_ms",
      [&] {
        for (Memc<MeshDrawTechnique> &l : MeshDraws.techniques) l.clear();
        MeshDraws.materials.clear();
        MeshDraws.parts.clear();
        MeshDraws.solids.clear();
        for (MeshPart &p : mesh.lod0.parts) p.defaultVariation.queueLink[0] = -1;
        material.solidBucket.clear();
        technique.drawListIndex[0] = -1;
        for (Int i = 0; i < kDraws; ++i) mesh.draw(Placement(i));
        benchmark::DoNotOptimize(MeshDraws.solids.count());
        records = MeshDraws.solids.count();
      },
      [&] {
        solids.clear();
        firsts.clear();
        for (PlainPart &p : parts) p.link = -1;
        for (Int i = 0; i < kDraws; ++i) {
          Matrix m;
          Placement(i).mul(view, m);
          for (PlainPart &p : parts) {
            if (!(p.drawMask & Renderer.drawMask)) continue;
            Int index = Int(solids.size());
            if (p.link < 0) {
              MeshDrawPart first;
              first.firstEntry = index;
              firsts.push_back(first);
            } else {
              solids[size_t(p.link)].next = index;
            }
            p.link = index;
            MeshDrawSolid &s = solids.emplace_back();
            s.matrix = m;
            s.paramLink = Renderer.paramLink;
            s.highlight = Renderer.highlight;
            s.stencil = Renderer.entryStencil;
          }
        }
        benchmark::DoNotOptimize(solids.data());
        plain_records = Int(solids.size());
      });
  if (records != plain_records) state.SkipWithError("the two sides queue different record counts");
  state.counters["records"] = records;
  state.SetItemsProcessed(state.iterations() * kDraws);
}
}  // namespace

BENCHMARK(Queue)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
