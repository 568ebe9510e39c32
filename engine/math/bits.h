#pragma once
// Bit and size functions. Kept free of the vector headers: the containers include it.
#include <bit>

#include "engine/core/types.h"

namespace Ko {
struct VecI2;

// The smallest power of two >= n (1 for n <= 1); doubling stops at 2^31.
constexpr UInt CeilPow2(UInt n) {
  UInt p = 1;
  while (p < n && p < 0x80000000u) p <<= 1;
  return p;
}

// Index of the highest set bit; 0 for 0.
constexpr Int BitHi(UInt n) { return n ? 31 - std::countl_zero(n) : 0; }
// Bytes an unsigned value needs: 0 for 0, 1 up to 255 ... 8.
constexpr Int ByteNeeded(ULong n) { return (64 - std::countl_zero(n) + 7) / 8; }
// Rounded up to a multiple of 2, 4 or 8, wrapping.
constexpr UInt Ceil2(UInt n) { return (n + 1) & ~1u; }
constexpr UInt Ceil4(UInt n) { return (n + 3) & ~3u; }
constexpr UInt Ceil8(UInt n) { return (n + 7) & ~7u; }

// A size scaled by (q + 1) / 256 or (q + 1) / 128, rounded, never 0.
constexpr UInt ScaleSize256(UInt n, Byte q) {
  UInt s = (n * (q + 1u) + 128u) >> 8;
  return s ? s : 1u;
}
constexpr UInt ScaleSize128(UInt n, Byte q) {
  UInt s = (n * (q + 1u) + 64u) >> 7;
  return s ? s : 1u;
}
// The same per component of a size (defined with the vectors).
VecI2 ScaleSize256(const VecI2 &size, Byte q);
VecI2 ScaleSize128(const VecI2 &size, Byte q);
}  // namespace Ko
