// Stored vertex and index buffers from arbitrary bytes, as a mesh file holds them: a load either
// fails with the record empty or gives buffers the file really held, which the mesh's load
// fix-up, bounds and area then read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memc.h"
#include "engine/graphics/display.h"
#include "engine/graphics/mesh_render.h"
#include "engine/io/file.h"
#include "engine/platform/gpu/gpu_null.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "buffer", __LINE__)

namespace {
using namespace Ko;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Display::device = new Platform::GpuNullDevice;
  // The buffers of a small lit and textured mesh, packed and not, after the mesh's own flags.
  Fuzz::WriteSeedsWhenAsked([] {
    MeshBase base;
    base.create(6, 0, 4, 0, VTX_POS | VTX_NRM | VTX_TEX0 | TRI_IND);
    for (Int i = 0; i < 6; ++i) {
      base.vtx.pos[i] = Vec(Flt(i), Flt(i & 1), 0);
      base.vtx.nrm[i] = Vec(0, 0, 1);
      base.vtx.tex0[i] = Vec2(Flt(i) / 5, Flt(i & 1));
    }
    for (Int t = 0; t < 4; ++t) base.tri.ind[t] = VecI(t, t + 1, t + 2);
    Fuzz::Seeds out;
    for (Bool packed : {false, true}) {
      MeshRender mesh;
      mesh.create(base, VTX_ALL, false, packed);
      Fuzz::Seed head(5);
      std::memcpy(head.data(), &mesh.flags, 4);
      head[4] = mesh.compressed ? 1 : 0;
      out.push_back(Fuzz::Record([&](File &f) { mesh.vb.save(f) && mesh.ib.save(f); }, head));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 5 || size > (1u << 20)) return 0;
  // The mesh's own fields first, as the mesh file gives them.
  UInt flags;
  std::memcpy(&flags, data, 4);
  Byte packed = data[4] & 1;
  File f(data + 5, Int(size - 5));
  MeshRender mesh;
  Long left = f.left();
  if (!mesh.vb.load(f)) {
    Check(!mesh.vb.is() && mesh.vb.vtxNum == 0);
    return 0;
  }
  Check(Long(mesh.vb.vtxSize) * mesh.vb.vtxNum <= left);
  left = f.left();
  if (!mesh.ib.load(f)) {
    Check(!mesh.ib.is() && mesh.ib.indNum == 0);
    return 0;
  }
  Check(Long(mesh.ib.bytes()) <= left);
  mesh.flags = flags & 0xB80001FFu;
  mesh.compressed = packed;
  mesh.tris = mesh.ib.indNum / 3;
  if (!mesh.setLayout()) return 0;
  Memc<BoneSplit> splits;
  for (Int i = 0; i < 3; ++i) {
    BoneSplit &s = splits.New();
    for (Int b = 0; b < 256; ++b) s.table[b] = Byte(255 - b);
    s.vtxs = i == 2 ? 0x7FFFFFFF : mesh.vtxs() / 3;
  }
  mesh.fixLoaded(packed, data[4] & 2, true, splits);
  Box box;
  mesh.getBox(box);
  Vec centre;
  mesh.area(&centre);
  mesh.scaleMove(Vec(2, 2, 2), Vec(1, 1, 1));
  return 0;
}
