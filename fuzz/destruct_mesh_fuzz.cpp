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
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/physics/piece_fixture.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "destruct mesh", __LINE__)

using namespace Ko;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Fixture::LinkPieces();
  Physics.create(u"Bin", 1, false);
  // Two boxes side by side, broken once and twice.
  Fuzz::WriteSeedsWhenAsked([] {
    Fuzz::Seeds out;
    for (Int rounds : {1, 2}) {
      Mesh *source = Fixture::NewMesh({Fixture::BoxBase(Vec(-1, 0, 0), Vec(0, 1, 1)), Fixture::BoxBase(Vec(0, 0, 0), Vec(1, 1, 1))});
      DestructMesh m;
      m.create(*source, rounds, nullptr, 1, 64, true, false);
      out.push_back(Fuzz::Record([&](File &f) { m.save(f); }));
      m.del();
      Fixture::FreeMesh(source);
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  Fuzz::DestructMeshRoundTrip(data, size, "destruct mesh", true);
  Check(Fixture::Pieces().meshes == 0);
  return 0;
}
