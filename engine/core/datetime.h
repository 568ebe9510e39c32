#pragma once
// A calendar date and time of day to the second, as shown in logs and stored in saves.
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class File;

struct DateTime {
  Byte second = 0;  // 0-59
  Byte minute = 0;  // 0-59
  Byte hour = 0;    // 0-23
  Byte day = 0;     // 1-31
  Byte month = 0;   // 1-12
  Int year = 0;

  // The all-zero value is a missing date.
  DateTime &zero() { return *this = DateTime(); }

  DateTime &getLocal();
  DateTime &getUTC();

  // "2019-11-05 14:03:07", or "2019-11-05 14:03" without seconds.
  String toText(Bool seconds = false) const;
  // Reads the text form, seconds optional; anything else gives the zero value.
  DateTime &fromText(const String &text);

  // 9 bytes: second, minute, hour, day, month and the year as a little-endian Int.
  Bool save(File &f) const;
  // A short read leaves the zero value and returns false.
  Bool load(File &f);

  // -1 when this moment is earlier, +1 when later, 0 when equal.
  Int compare(const DateTime &other) const;

  Bool operator==(const DateTime &o) const { return compare(o) == 0; }
  Bool operator!=(const DateTime &o) const { return compare(o) != 0; }
};

inline Int Compare(const DateTime &a, const DateTime &b) { return a.compare(b); }
}  // namespace Ko
