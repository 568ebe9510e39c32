#pragma once
// Value smoothers: filters of a noisy per-frame value (frame times, pointer movement).
#include "engine/math/vec.h"

namespace Ko {
// Filters of a noisy per-frame value over the last 2, 3, 4 or 8 values.
// mode 0 (or above 8): none; 1-4: falling weights over 2, 3, 4, 8 values; 5-8: plain means.
struct SmoothValue {
  Byte mode = 0;
  Byte pos = 0;  // the history slot written next
  Flt history[8] = {};

  Flt update(Flt x);
};

struct SmoothValue2 {
  Byte mode = 0;
  Byte pos = 0;
  Vec2 history[8];

  Vec2 update(const Vec2 &v);
  // Restarts the filter from v; mode and pos stay.
  void fillHistory(const Vec2 &v) {
    for (Vec2 &h : history) h = v;
  }
};

// Time-weighted mean over about seven slots of slotTime seconds each.
struct SmoothValueTime {
  Byte pos = 0;         // the current slot
  Flt slotTime = 0;     // set by the owner, > 0
  Flt current = 0;      // seconds in the current slot
  Flt total = 0;        // seconds the history covers, at most 7 * slotTime
  Vec2 slots[8];        // value * seconds of each slot

  Vec2 update(const Vec2 &v, Flt dt);
};
}  // namespace Ko
