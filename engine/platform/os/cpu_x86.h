#pragma once
// What the processor reports about itself, and the floating-point mode of the calling thread.
#include "engine/core/types.h"

namespace Ko::Platform {
// Raw cpuid words; a leaf the processor lacks reads as zeros.
struct CpuReadings {
  UInt leaf1_ecx = 0, leaf1_edx = 0;
  UInt leaf7_ebx = 0;      // leaf 7, sub-leaf 0
  UInt ext1_edx = 0;       // leaf 0x80000001
  UInt ext_max = 0;        // eax of leaf 0x80000000: the highest extended leaf
  UInt brand[3][4] = {};   // leaves 0x80000002..4: eax, ebx, ecx, edx
  Int usable_cores = 0;    // processors in the affinity mask (0 when it cannot be read)
};
void ReadCpu(CpuReadings &readings);

// Sets the denormals-are-zero bit (0x40) of the calling thread's SSE control register.
void SetDenormalsAreZero();
// The calling thread's SSE control and status register.
UInt FloatControl();
void SetFloatControl(UInt value);
}  // namespace Ko::Platform
