// Reading stored software meshes: an "MSHB" body of 1M vertices (positions, normals, texture
// coordinates) and 2M triangles read from a memory File into a fresh mesh base, which checks
// every count and index, against the same bytes read with one read into a freshly allocated
// buffer, the two in turns in every iteration. The reader should stay within 1.5 of the plain
// read (the counter "ratio").
#include <benchmark/benchmark.h>

#include <vector>

#include "support/alternate.h"

#include "engine/core/memory.h"
#include "engine/graphics/mesh.h"
#include "engine/io/file.h"

namespace {
using namespace Ko;

constexpr Int kVtxs = 1 << 20, kTris = 2 << 20;

const std::vector<Byte> &FileBytes() {
  static std::vector<Byte> bytes;
  if (bytes.empty()) {
    MeshBase m(kVtxs, 0, kTris, 0, VTX_NRM | VTX_TEX0);
    for (Int i = 0; i < kVtxs; ++i) {
      m.vtx.pos[i] = Vec(Flt(i & 1023), Flt(i >> 10), 0);
      m.vtx.nrm[i] = Vec(0, 0, 1);
      m.vtx.tex0[i] = Vec2(Flt(i & 1023) / 1024, Flt(i >> 10) / 1024);
    }
    for (Int t = 0; t < kTris; ++t) {
      Int a = (t / 2) % (kVtxs - 1026);
      m.tri.ind[t] = t & 1 ? VecI(a + 1, a + 1025, a + 1024) : VecI(a, a + 1, a + 1024);
    }
    File f;
    f.writeMem(1 << 24);
    m.saveData(f);
    f.pos(0);
    bytes.resize(size_t(f.size()));
    f.get(bytes.data(), f.size());
  }
  return bytes;
}

void LoadMeshData(benchmark::State &state) {
  const std::vector<Byte> &bytes = FileBytes();
  const Long n = Long(bytes.size());
  KoBench::Alternate(
      state, "plain_ms",
      [&] {
        File f(bytes.data(), Int(bytes.size()));
        MeshBase m;
        if (!m.loadData(f) || m.tri.num != kTris) return false;
        benchmark::DoNotOptimize(m.tri.ind[kTris - 1]);
        return true;
      },
      [&] {
        File f(bytes.data(), Int(bytes.size()));
        Byte *buffer = static_cast<Byte *>(Alloc(n));
        f.getFast(buffer, n);
        benchmark::DoNotOptimize(buffer[n - 1]);
        FreeRaw(buffer);
      },
      "load failed");
  state.SetBytesProcessed(Long(state.iterations()) * Long(bytes.size()));
}

BENCHMARK(LoadMeshData)->Unit(benchmark::kMillisecond)->UseManualTime();
}  // namespace

BENCHMARK_MAIN();
