// "DSTR" files from arbitrary bytes, over the stand-in mesh library and with physics created so
// that the pieces' physical parts reach the kit: what loads saves to bytes that load to the
// same bytes again, and nothing of it is left once it goes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/physics/destruct_mesh.h"
#include "engine/physics/physics.h"
#include "fuzz/destruct_mesh_round_trip.h"
#include "fuzz/fuzz_check.h"
#include "tests/engine/physics/piece_fixture.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "destruct mesh", __LINE__)

using namespace Ko;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Fixture::LinkPieces();
  Physics.create(u"Bin", 1, false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  Fuzz::DestructMeshRoundTrip(data, size, "destruct mesh", true);
  Check(Fixture::Pieces().meshes == 0);
  return 0;
}
