#pragma once
// What both "DSTR" targets check of one input, over whichever mesh library is linked: what loads
// saves to bytes that, when they load again, save the same; pairs stay inside the parts; a failed
// load leaves nothing; no pooled physical mesh outlives the pieces.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/io/file.h"
#include "engine/physics/destruct_mesh.h"
#include "engine/physics/phys_mesh.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/file_bytes.h"

namespace Ko::Fuzz {
inline std::vector<Byte> SavedDestructMesh(const DestructMesh &m) {
  File f;
  f.writeMem();
  m.save(f);
  return Test::FileBytes(f);
}

// Pairs are rebuilt from the loaded pieces as well when asked.
inline void DestructMeshRoundTrip(const std::uint8_t *data, std::size_t size, const char *target, bool rebuildPairs) {
  const Int pooled = PhysMeshes.count();
  {
    File f(data, Int(size));
    DestructMesh m;
    if (m.load(f)) {
      for (const VecI2 &p : m.pairs) CheckAt(p.y >= 0 && p.x > p.y && p.x < m.parts.count(), target, __LINE__);
      std::vector<Byte> saved = SavedDestructMesh(m);
      DestructMesh again;
      File g(saved.data(), Int(saved.size()));
      if (again.load(g)) {
        CheckAt(again.parts.count() == m.parts.count(), target, __LINE__);
        CheckAt(SavedDestructMesh(again) == saved, target, __LINE__);
      }
      if (rebuildPairs) m.setPairs();
    } else {
      CheckAt(m.parts.count() == 0 && m.pairs.count() == 0, target, __LINE__);
    }
  }
  CheckAt(PhysMeshes.count() == pooled, target, __LINE__);
}
}  // namespace Ko::Fuzz
