#include "engine/core/cpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace Ko {
namespace {
// `CPU` alone names the global object, so another record is spelled `class CPU`.
class CPU Detect(const Platform::CpuReadings &readings) {
  class CPU cpu(readings);
  return cpu;
}

// Readings with a brand text spread over the leaves as the processor reports it.
Platform::CpuReadings WithBrand(const char *text, UInt ext_max) {
  Platform::CpuReadings r;
  r.ext_max = ext_max;
  char bytes[48] = {};
  std::memcpy(bytes, text, std::min(std::strlen(text), sizeof bytes));
  std::memcpy(r.brand, bytes, sizeof bytes);
  return r;
}

TEST(CpuTest, CoresComeFromTheAffinityMaskAndAreAtLeastOne) {
  for (auto [mask, cores] : {std::pair{0, 1}, {1, 1}, {6, 6}, {-2, 1}}) {
    Platform::CpuReadings r;
    r.usable_cores = mask;
    EXPECT_EQ(Detect(r).cores(), cores) << mask;
  }
}

TEST(CpuTest, EachFeatureBitComesFromItsRegister) {
  struct Case {
    UInt Platform::CpuReadings::*word;
    Int bit;
    UInt flag;
  } cases[] = {
      {&Platform::CpuReadings::leaf1_edx, 23, CPU_MMX},    {&Platform::CpuReadings::ext1_edx, 31, CPU_3DNOW},
      {&Platform::CpuReadings::leaf1_edx, 25, CPU_SSE},    {&Platform::CpuReadings::leaf1_edx, 26, CPU_SSE2},
      {&Platform::CpuReadings::leaf1_ecx, 0, CPU_SSE3},    {&Platform::CpuReadings::leaf1_ecx, 19, CPU_SSE4_1},
      {&Platform::CpuReadings::leaf1_ecx, 20, CPU_SSE4_2}, {&Platform::CpuReadings::leaf1_ecx, 28, CPU_AVX},
      {&Platform::CpuReadings::leaf7_ebx, 5, CPU_AVX2},    {&Platform::CpuReadings::leaf1_ecx, 25, CPU_AES},
  };
  for (const Case &c : cases) {
    Platform::CpuReadings r;
    r.*c.word = 1u << c.bit;
    EXPECT_EQ(Detect(r).flags(), c.flag) << c.bit;
  }
}

TEST(CpuTest, BitsAlreadyFoundStaySet) {
  Platform::CpuReadings with, without;
  with.leaf1_edx = 1u << 26;
  class CPU cpu(with);
  cpu.create(without);
  EXPECT_TRUE(cpu.has(CPU_SSE2));
}

TEST(CpuTest, BrandTextLosesLeadingBlanksAndNeedsItsLeaves) {
  struct Case {
    const char *brand;
    UInt ext_max;
    const char *name;
  } cases[] = {
      {"       Quell Processor @ 3.00GHz", 0x80000004u, "Quell Processor @ 3.00GHz"},
      {"\t\xa0 Tabbed", 0x80000004u, "Tabbed"},
      {"", 0x80000004u, ""},
      {"Whatever is there", 0x80000001u, ""},  // no brand leaves
      {"0123456789abcdef0123456789ABCDEFtail of the text", 0x80000003u, "0123456789abcdef0123456789ABCDEF"},
      {"0123456789abcdef0123456789ABCDEF0123456789abcdef", 0x80000004u,
       "0123456789abcdef0123456789ABCDEF0123456789abcdef"},  // 48 characters without a terminator
  };
  for (const Case &c : cases) EXPECT_STREQ(Detect(WithBrand(c.brand, c.ext_max)).name()(), c.name) << c.brand;
}

TEST(CpuTest, ThisMachine) {
  Platform::CpuReadings r;
  Platform::ReadCpu(r);
  EXPECT_EQ(Ko::CPU.cores(), r.usable_cores > 0 ? r.usable_cores : 1);
  EXPECT_TRUE(Ko::CPU.has(CPU_SSE | CPU_SSE2));  // every 64-bit x86 has both
  EXPECT_NE(Ko::CPU.name().first(), ' ');
  // The global was made on this thread before main, and set its floating-point mode.
  EXPECT_TRUE(Platform::FloatControl() & 0x40u);
}
}  // namespace
}  // namespace Ko
