// "DSTR" files from arbitrary bytes over the real mesh library (its meshes read from the stored
// mesh bodies; referenced materials, skeletons and enums load as empty assets): what loads saves
// to bytes that, when they load again, save the same, pairs stay inside the parts, and nothing of the
// pieces' physical meshes is left once they go.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/display.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/mesh.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "engine/io/pak_set.h"
#include "engine/physics/destruct_mesh.h"
#include "engine/physics/physics.h"
#include "engine/platform/gpu/gpu_null.h"
#include "fuzz/destruct_mesh_round_trip.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "game/world/mesh_pieces.h"

using namespace Ko;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Display::device = new Platform::GpuNullDevice;
  Paks.addExeResources();
  MainShaders.path = u"Shader\\4\\";  // where the display puts it
  Materials.setLoadUser([](Material &, const String &, void *) { return true; }, nullptr);
  Skeletons.setLoadUser([](Skeleton &, const String &, void *) { return true; }, nullptr);
  Enums.setLoadUser([](Enum &, const String &, void *) { return true; }, nullptr);
  MeshesInstall();
  MeshPiecesInstall();
  Physics.create(u"Bin", 1, false);
  // A box of the real mesh library broken once and twice.
  Fuzz::WriteSeedsWhenAsked([] {
    Fuzz::Seeds out;
    for (Int rounds : {1, 2}) {
      Mesh box;
      box.lod0.parts.New().base.createBox(Box(Vec(-0.5f), Vec(0.5f)));
      box.setBox(false);
      DestructMesh m;
      m.create(box, rounds, nullptr, 1, 64, false, false);
      out.push_back(Fuzz::Record([&](File &f) { m.save(f); }));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  Fuzz::DestructMeshRoundTrip(data, size, "destruct pieces", false);
  return 0;
}
