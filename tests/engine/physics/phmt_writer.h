#pragma once
// "PHMT" physics material records as the tools write them.
#include <vector>

#include "engine/core/types.h"
#include "engine/physics/phys_mtrl.h"

namespace Ko::Test {
// A "PHMT" record as the tools write it.
struct Phmt {
  const char *magic = "PHMT";
  Byte version = 0;
  Flt values[6] = {0.5f, 0.6f, 0.4f, 2, 0.1f, 0.2f};  // bounce, static, dynamic, density, dampings
  Byte modes[2] = {PHYS_MTRL_MAXIMUM, PHYS_MTRL_MINIMUM};
  Byte extra = 0;
  Int extraBytes = 20;  // of the extra block, when the flag is set

  std::vector<Byte> bytes() const {
    std::vector<Byte> out(magic, magic + 4);
    out.push_back(version);
    const Byte *v = reinterpret_cast<const Byte *>(values);
    out.insert(out.end(), v, v + sizeof(values));
    out.insert(out.end(), modes, modes + 2);
    out.push_back(extra);
    if (extra) out.insert(out.end(), size_t(extraBytes), Byte(0xEE));
    return out;
  }
};
}  // namespace Ko::Test
