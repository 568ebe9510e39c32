#include "engine/platform/gpu/gpu.h"

#include <gtest/gtest.h>

namespace Ko::Platform {
namespace {
TEST(GpuDescription, MipChainLengthFollowsTheLargestDimension) {
  GpuCaps caps;
  caps.maxTextureSize = 16384;
  caps.maxSamples = 8;
  for (Int f = 0; f < GpuFormatCount; ++f) caps.support[f] = GpuFormatSupport(f, true, true);
  struct Case {
    Int width, height, depth, mips;
    Bool volume, valid;
  } cases[] = {
      {4, 4, 1, 3, false, true},    // 4, 2, 1
      {4, 4, 1, 4, false, false},   // one level too many
      {4, 4, 32, 6, true, true},    // a volume runs down its depth: 32 ... 1
      {4, 4, 32, 7, true, false},
      {4, 4, 32, 6, false, false},  // an array's layers are no dimension of the chain
  };
  for (const Case &c : cases) {
    GpuTextureDesc d;
    d.width = c.width;
    d.height = c.height;
    d.depth = c.depth;
    d.mips = c.mips;
    d.volume = c.volume;
    d.format = 28;  // R8G8B8A8_UNORM
    EXPECT_EQ(GpuDescriptionValid(d, caps), c.valid) << c.width << "x" << c.height << "x" << c.depth << " mips " << c.mips;
  }
}
}  // namespace
}  // namespace Ko::Platform
