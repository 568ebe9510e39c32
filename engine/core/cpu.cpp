#include "engine/core/cpu.h"

#include "engine/core/log.h"

namespace Ko {
static Bool BrandWhite(Char8 c) {
  Byte b = static_cast<Byte>(c);
  return b == 0x09 || b == 0x0A || b == 0x0D || b == 0x20 || b == 0xA0;
}

void CPU::create() {
  // The global runs before main, while the switch still reads false; a later create may log.
  if (LogStartup) WriteLogLine(u"CPU.create");
  Platform::CpuReadings readings;
  Platform::ReadCpu(readings);
  create(readings);
  SetDenormalsAreZero();
}

void CPU::create(const Platform::CpuReadings &r) {
  struct Bit {
    UInt flag;
    const UInt *word;
    Int bit;
  };
  const Bit bits[] = {
      {CPU_MMX, &r.leaf1_edx, 23},    {CPU_3DNOW, &r.ext1_edx, 31},   {CPU_SSE, &r.leaf1_edx, 25},
      {CPU_SSE2, &r.leaf1_edx, 26},   {CPU_SSE3, &r.leaf1_ecx, 0},    {CPU_SSE4_1, &r.leaf1_ecx, 19},
      {CPU_SSE4_2, &r.leaf1_ecx, 20}, {CPU_AVX, &r.leaf1_ecx, 28},    {CPU_AVX2, &r.leaf7_ebx, 5},
      {CPU_AES, &r.leaf1_ecx, 25},
  };
  for (const Bit &b : bits)
    if ((*b.word >> b.bit) & 1) flags_ |= b.flag;

  cores_ = r.usable_cores;

  // The brand text: 16 bytes from each leaf up to the highest one the processor has.
  Char8 brand[49] = {};
  Int n = 0;
  for (UInt i = 0; i < 3 && r.ext_max >= 0x80000002u + i; ++i)
    for (UInt word : r.brand[i])
      for (Int k = 0; k < 4; ++k) brand[n++] = Char8((word >> (8 * k)) & 0xFF);
  const Char8 *text = brand;
  while (*text && BrandWhite(*text)) ++text;
  name_ = text;

  if (cores_ < 1) cores_ = 1;
}

void SetDenormalsAreZero() { Platform::SetDenormalsAreZero(); }

class CPU CPU;
}  // namespace Ko
