#include "engine/platform/os/cpu_x86.h"

#include <cpuid.h>
#include <sched.h>
#include <unistd.h>
#include <xmmintrin.h>

namespace Ko::Platform {
void ReadCpu(CpuReadings &r) {
  r = CpuReadings{};
  unsigned a, b, c, d;
  if (__get_cpuid_count(1, 0, &a, &b, &c, &d)) {
    r.leaf1_ecx = c;
    r.leaf1_edx = d;
  }
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) r.leaf7_ebx = b;
  if (__get_cpuid_count(0x80000000u, 0, &a, &b, &c, &d)) r.ext_max = a;
  if (r.ext_max >= 0x80000001u && __get_cpuid_count(0x80000001u, 0, &a, &b, &c, &d)) r.ext1_edx = d;
  for (unsigned i = 0; i < 3; ++i) {
    unsigned leaf = 0x80000002u + i;
    if (r.ext_max < leaf || !__get_cpuid_count(leaf, 0, &a, &b, &c, &d)) break;
    r.brand[i][0] = a;
    r.brand[i][1] = b;
    r.brand[i][2] = c;
    r.brand[i][3] = d;
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) r.usable_cores = CPU_COUNT(&set);
  else r.usable_cores = Int(sysconf(_SC_NPROCESSORS_ONLN));  // more processors than the set holds
}

void SetDenormalsAreZero() { _mm_setcsr(_mm_getcsr() | 0x40); }
UInt FloatControl() { return _mm_getcsr(); }
void SetFloatControl(UInt value) { _mm_setcsr(value); }
}  // namespace Ko::Platform
