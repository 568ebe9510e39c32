// "DSTR" files from arbitrary bytes over the real mesh library (its meshes read from the stored
// mesh bodies; referenced materials, skeletons and enums load as empty assets): what loads saves
// to bytes that, when they load again, save the same, pairs stay inside the parts, and nothing of the
// pieces' physical meshes is left once they go.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/display.h"
#include "engine/graphics/mesh.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "engine/physics/destruct_mesh.h"
#include "engine/physics/physics.h"
#include "engine/platform/gpu/gpu_null.h"
#include "fuzz/destruct_mesh_round_trip.h"
#include "fuzz/fuzz_check.h"
#include "game/world/mesh_pieces.h"

using namespace Ko;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Display::device = new Platform::GpuNullDevice;
  Materials.setLoadUser([](Material &, const String &, void *) { return true; }, nullptr);
  Skeletons.setLoadUser([](Skeleton &, const String &, void *) { return true; }, nullptr);
  Enums.setLoadUser([](Enum &, const String &, void *) { return true; }, nullptr);
  MeshesInstall();
  MeshPiecesInstall();
  Physics.create(u"Bin", 1, false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  Fuzz::DestructMeshRoundTrip(data, size, "destruct pieces", false);
  return 0;
}
