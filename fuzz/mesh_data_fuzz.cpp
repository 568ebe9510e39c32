// The stored mesh bodies from arbitrary bytes: the first byte picks the software body ("MSHB")
// or the GPU buffers ("MSHR"). A load either fails with the record empty or gives data whose
// every index lies in range, which then saves and loads again to the same result.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/display.h"
#include "engine/graphics/mesh.h"
#include "engine/io/file.h"
#include "engine/platform/gpu/gpu_null.h"
#include "fuzz/fuzz_seeds.h"

namespace {
using namespace Ko;

void CheckAt(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "mesh data check failed at line %d\n", line);
  std::abort();
}
#define Check(condition) CheckAt((condition), __LINE__)

std::vector<Byte> Saved(File &f) {
  std::vector<Byte> b(size_t(f.size()));
  f.pos(0);
  f.get(b.data(), f.size());
  return b;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Display::device = new Platform::GpuNullDevice;
  // A box's software body and its GPU buffers, plain and packed.
  Fuzz::WriteSeedsWhenAsked([] {
    MeshBase box;
    box.createBox(Box(Vec(-1, 0, -1), Vec(1, 2, 1)));
    box.setNormals();
    Fuzz::Seeds out = {Fuzz::Prefixed(0, Fuzz::Record([&](File &f) { box.saveData(f); }))};
    for (Bool packed : {false, true}) {
      MeshRender r;
      r.create(box, VTX_ALL, false, packed);
      out.push_back(Fuzz::Prefixed(1, Fuzz::Record([&](File &f) { r.saveData(f); })));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  File f(data + 1, Int(size - 1));
  if (data[0] & 1) {
    MeshRender r;
    if (!r.loadData(f)) {
      Check(r.vtxs() == 0 && r.ib.indNum == 0 && r.flags == 0);
      return 0;
    }
    Check(r.vtxs() == 0 || r.formatFits());
    Box box;
    r.getBox(box);
    MeshBase back(r, MESH_ALL);
    for (Int i = 0; i < back.tri.num * 3; ++i) Check(UInt((&back.tri.ind->x)[i]) < UInt(back.vtx.num));
    File out;
    out.writeMem();
    Check(r.saveData(out));
    std::vector<Byte> saved = Saved(out);
    File again(saved.data(), Int(saved.size()));
    MeshRender second;
    Check(second.loadData(again));
    Check(second.vtxs() == r.vtxs() && second.flags == r.flags && second.tris == r.tris);
    return 0;
  }
  MeshBase m;
  if (!m.loadData(f)) {
    Check(m.flag() == MESH_NONE);
    return 0;
  }
  Check(!(m.flag() & VTX_DUP));
  m.setNormals();
  File out;
  out.writeMem();
  Check(m.saveData(out));
  std::vector<Byte> saved = Saved(out);
  File again(saved.data(), Int(saved.size()));
  MeshBase second;
  Check(second.loadData(again));
  Check(second.flag() == m.flag() && second.vtx.num == m.vtx.num && second.tri.num == m.tri.num);
  return 0;
}
