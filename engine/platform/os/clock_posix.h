#pragma once
// Calendar time of the system clock.
#include "engine/core/types.h"

namespace Ko::Platform {
struct CalendarTime {
  Int year = 0;
  Int month = 0;  // 1-12
  Int day = 0;    // 1-31
  Int hour = 0, minute = 0, second = 0;
};

// The current time in the local time zone, or in UTC. False (and all zero) when the clock
// cannot be read.
Bool LocalCalendarTime(CalendarTime &time);
Bool UTCCalendarTime(CalendarTime &time);
}  // namespace Ko::Platform
