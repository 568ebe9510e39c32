/*
 * Defines the shared generator, seeds it from the operating system at startup and adds its
 * normally distributed draw.
 */
#include "engine/math/random.h"

#include <cmath>
#include <cstring>

#include "engine/core/uid.h"
#include "engine/platform/os/system_linux.h"

namespace Ko {
namespace {
ULong ReadLE64(const Byte *b) {
  ULong v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

struct RandomInit {
  RandomInit() { Random.randomize(); }
};
}  // namespace

RandomGenerator Random;
// Another file's static initialiser may run first and draw from the default state, s0 = 1, s1 = 0.
static RandomInit random_init;

void RandomGenerator::seed(const Byte (&bytes)[16]) {
  s0 = ReadLE64(bytes);
  s1 = ReadLE64(bytes + 8);
  fixZero();
}

void RandomGenerator::seed(const UID &id) { seed(id.b); }

void RandomGenerator::randomize() {
  Byte bytes[16];
  Platform::NewUUID(bytes);
  seed(bytes);
}

Flt RandomGenerator::gaussian() {
  Flt u1 = unitFloat();
  Flt u2 = unitFloat();
  // The tiny addend keeps log finite at u1 = 0, which caps the magnitude near 13.2.
  return std::sqrt(-2.0f * std::log(u1 + 1.1754943508222875e-38f)) * std::cos(u2 * 6.2831855f);
}
}  // namespace Ko
