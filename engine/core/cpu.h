#pragma once
// The processor the program runs on: usable processors, instruction-set extensions and name.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/platform/os/cpu_x86.h"

namespace Ko {
enum CPU_FLAG : UInt {
  CPU_MMX = 0x1,
  CPU_3DNOW = 0x2,
  CPU_SSE = 0x4,
  CPU_SSE2 = 0x8,
  CPU_SSE3 = 0x10,
  CPU_SSE4_1 = 0x20,
  CPU_SSE4_2 = 0x40,
  CPU_AVX = 0x80,
  CPU_AVX2 = 0x100,
  CPU_AES = 0x200,
};

class CPU {
 public:
  // Reads this machine.
  CPU() { create(); }
  explicit CPU(const Platform::CpuReadings &readings) { create(readings); }

  Int cores() const { return cores_; }
  UInt flags() const { return flags_; }
  Bool has(UInt flag) const { return (flags_ & flag) == flag; }
  const String8 &name() const { return name_; }

  // Fills the record from this machine, and sets denormals-are-zero for the calling thread.
  void create();
  // Fills the record from given readings; bits set before stay set.
  void create(const Platform::CpuReadings &readings);

 private:
  Int cores_ = 0;
  UInt flags_ = 0;
  String8 name_;
};

// The running processor, read among the global initialisers. Being also the class's name, the
// type is spelled `class CPU` where one more is needed.
extern class CPU CPU;

// Sets the denormals-are-zero bit of the calling thread's SSE control register.
void SetDenormalsAreZero();
}  // namespace Ko
