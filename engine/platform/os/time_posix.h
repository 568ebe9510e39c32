#pragma once
// Clocks and sleeping.
#include "engine/core/types.h"

namespace Ko::Platform {
// Ticks of the monotonic clock (nanoseconds since an unspecified start).
ULong MonotonicTicks();
constexpr ULong MonotonicFrequency = 1000000000ull;
// Sleeps the calling thread; nothing for 0 or less.
void SleepMs(Int milliseconds);
}  // namespace Ko::Platform
