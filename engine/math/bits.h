#pragma once
// Bit and size functions.
#include "engine/core/types.h"

namespace Ko {
// The smallest power of two >= n (1 for n <= 1); doubling stops at 2^31.
constexpr UInt CeilPow2(UInt n) {
  UInt p = 1;
  while (p < n && p < 0x80000000u) p <<= 1;
  return p;
}
}  // namespace Ko
