// Mesh files from arbitrary bytes, through the dispatch by magic ("MESH", "MSHB", "MSHR",
// "MSHL", "MSHG") and the group reader: referenced materials, skeletons and enums load as
// empty assets here, so only the mesh reader's own handling is tried. A failed load leaves the
// mesh empty; a mesh that loads saves and loads again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/display.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/mesh.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "engine/io/pak_set.h"
#include "engine/platform/gpu/gpu_null.h"
#include "fuzz/fuzz_seeds.h"

namespace {
using namespace Ko;

void CheckAt(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "mesh file check failed at line %d\n", line);
  std::abort();
}
#define Check(condition) CheckAt((condition), __LINE__)
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Display::device = new Platform::GpuNullDevice;
  Paks.addExeResources();
  MainShaders.path = u"Shader\\4\\";  // where the display puts it
  Materials.setLoadUser([](Material &, const String &, void *) { return true; }, nullptr);
  Skeletons.setLoadUser([](Skeleton &, const String &, void *) { return true; }, nullptr);
  Enums.setLoadUser([](Enum &, const String &, void *) { return true; }, nullptr);
  // A box mesh as "MESH", its body as "MSHB", its buffers as "MSHR", and a group of two.
  Fuzz::WriteSeedsWhenAsked([] {
    auto box = [](Mesh &m, const Box &b) {
      m.lod0.parts.New().base.createBox(b);
      m.lod0.parts[0].base.setNormals();
      m.setBox(false);
      m.setRender(0);
    };
    Mesh mesh;
    box(mesh, Box(Vec(-1, 0, -1), Vec(1, 2, 1)));
    MeshGroup group;
    for (Int i = 0; i < 2; ++i) {
      group.meshes.add(new Mesh);
      box(*group.meshes.last(), Box(Vec(Flt(i), 0, 0), Vec(Flt(i + 1), 1, 1)));
    }
    const MeshBase &base = mesh.lod0.parts[0].base;
    MeshRender render;
    render.create(base, VTX_ALL, false, true);
    return Fuzz::Seeds{
        Fuzz::Prefixed(0, Fuzz::Record([&](File &f) { f.put("MESH", 4) && mesh.saveData(f); })),
        Fuzz::Prefixed(0, Fuzz::Record([&](File &f) { f.put("MSHB", 4) && base.saveData(f); })),
        Fuzz::Prefixed(0, Fuzz::Record([&](File &f) { f.put("MSHR", 4) && render.saveData(f); })),
        Fuzz::Prefixed(1, Fuzz::Record([&](File &f) { group.save(f); }))};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  File f(data + 1, Int(size - 1));
  if (data[0] & 1) {
    MeshGroup g;
    if (!g.load(f, u"")) Check(g.meshes.count() == 0);
    File out;
    out.writeMem();
    g.save(out);
  } else {
    Mesh m;
    if (!m.load(f, u"")) {
      Check(m.lod0.parts.count() == 0 && m.lods.count() == 0);
    } else {
      File out;
      out.writeMem();
      if (m.saveData(out)) {
        std::vector<Byte> b(size_t(out.size()));
        out.pos(0);
        out.get(b.data(), out.size());
        File again(b.data(), Int(b.size()));
        Mesh second;
        Check(second.loadData(again, u""));
        Check(second.lodCount() == m.lodCount() && second.lod0.parts.count() == m.lod0.parts.count());
      }
    }
  }
  Materials.freeAll();
  return 0;
}
