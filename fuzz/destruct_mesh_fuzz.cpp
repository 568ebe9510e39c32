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
#include "fuzz/fuzz_check.h"
#include "tests/engine/physics/piece_fixture.h"
#include "tests/support/file_bytes.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "destruct mesh", __LINE__)

namespace {
using namespace Ko;

std::vector<Byte> Saved(const DestructMesh &m) {
  File f;
  f.writeMem();
  m.save(f);
  return Test::FileBytes(f);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Fixture::LinkPieces();
  Physics.create(u"Bin", 1, false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  Int pooled = PhysMeshes.count();
  {
    File f(data, Int(size));
    DestructMesh m;
    if (m.load(f)) {
      for (const VecI2 &p : m.pairs) Check(p.y >= 0 && p.x > p.y && p.x < m.parts.count());
      std::vector<Byte> saved = Saved(m);
      DestructMesh again;
      File g(saved.data(), Int(saved.size()));
      if (again.load(g)) {
        Check(again.parts.count() == m.parts.count());
        Check(Saved(again) == saved);
      }
      m.setPairs();
    } else {
      Check(m.parts.count() == 0 && m.pairs.count() == 0);
    }
  }
  Check(PhysMeshes.count() == pooled);
  Check(Fixture::Pieces().meshes == 0);
  return 0;
}
