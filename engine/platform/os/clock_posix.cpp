#include "engine/platform/os/clock_posix.h"

#include <time.h>

namespace Ko::Platform {
namespace {
Bool Calendar(CalendarTime &out, Bool local) {
  out = CalendarTime();
  struct timespec now;
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  time_t seconds = now.tv_sec;
  struct tm parts;
  if (!(local ? localtime_r(&seconds, &parts) : gmtime_r(&seconds, &parts))) return false;
  out.year = parts.tm_year + 1900;
  out.month = parts.tm_mon + 1;
  out.day = parts.tm_mday;
  out.hour = parts.tm_hour;
  out.minute = parts.tm_min;
  // A leap second is shown as the last ordinary one.
  out.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
  return true;
}
}  // namespace

Bool LocalCalendarTime(CalendarTime &time) { return Calendar(time, true); }
Bool UTCCalendarTime(CalendarTime &time) { return Calendar(time, false); }
}  // namespace Ko::Platform
