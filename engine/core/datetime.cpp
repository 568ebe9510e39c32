/*
 * Moves a calendar moment between the platform clock, a text form, a nine-byte record and an
 * ordering. Both clock readers share one field copy. The text writer and reader mirror each other,
 * as do save and load, so a format change has to touch both halves of a pair. Text that splits
 * into the wrong number of parts and a short file read both end in the all-zero value.
 */
#include "engine/core/datetime.h"

#include "engine/core/number_text.h"
#include "engine/core/text.h"
#include "engine/io/file.h"
#include "engine/platform/os/clock_posix.h"

namespace Ko {
namespace {
void FromCalendar(DateTime &d, const Platform::CalendarTime &t) {
  d.second = Byte(t.second);
  d.minute = Byte(t.minute);
  d.hour = Byte(t.hour);
  d.day = Byte(t.day);
  d.month = Byte(t.month);
  d.year = t.year;
}

void AppendNumber(String &s, Int value, Int digits) {
  char buffer[NumberTextBuffer];
  s += FormatInt(value, buffer, digits);
}

template <typename T> Int Sign(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }
}  // namespace

DateTime &DateTime::getLocal() {
  Platform::CalendarTime t;
  Platform::LocalCalendarTime(t);
  FromCalendar(*this, t);
  return *this;
}

DateTime &DateTime::getUTC() {
  Platform::CalendarTime t;
  Platform::UTCCalendarTime(t);
  FromCalendar(*this, t);
  return *this;
}

String DateTime::toText(Bool seconds) const {
  String s;
  // Sized for a four-digit year: "2019-11-05 14:03:07" is 19 characters, 16 without ":07".
  s.reserve(seconds ? 19 : 16);
  AppendNumber(s, year, -1);
  s += Char('-');
  AppendNumber(s, month, 2);
  s += Char('-');
  AppendNumber(s, day, 2);
  s += Char(' ');
  AppendNumber(s, hour, 2);
  s += Char(':');
  AppendNumber(s, minute, 2);
  if (seconds) {
    s += Char(':');
    AppendNumber(s, second, 2);
  }
  return s;
}

DateTime &DateTime::fromText(const String &text) {
  // Cleared first, so the early returns leave a missing date and omitted seconds stay 0.
  zero();
  Memc<String> halves = TextSplit(text, Char(' '));
  if (halves.count() != 2) return *this;
  Memc<String> date = TextSplit(halves[0], Char('-'));
  Memc<String> time = TextSplit(halves[1], Char(':'));
  if (date.count() != 3 || time.count() < 2 || time.count() > 3) return *this;
  year = ParseInt(date[0]());
  month = Byte(ParseInt(date[1]()));
  day = Byte(ParseInt(date[2]()));
  hour = Byte(ParseInt(time[0]()));
  minute = Byte(ParseInt(time[1]()));
  if (time.count() == 3) second = Byte(ParseInt(time[2]()));
  return *this;
}

Bool DateTime::save(File &f) const {
  // The year is shifted as unsigned, low byte first: 2019 is 0x7E3 and is stored as E3 07 00 00.
  Byte bytes[9] = {second, minute, hour, day, month, Byte(UInt(year)), Byte(UInt(year) >> 8), Byte(UInt(year) >> 16),
                   Byte(UInt(year) >> 24)};
  f.put(bytes, 9);
  return f.ok;
}

Bool DateTime::load(File &f) {
  Byte bytes[9];
  f.get(bytes, 9);
  if (!f.ok) return zero(), false;
  second = bytes[0];
  minute = bytes[1];
  hour = bytes[2];
  day = bytes[3];
  month = bytes[4];
  year = Int(UInt(bytes[5]) | UInt(bytes[6]) << 8 | UInt(bytes[7]) << 16 | UInt(bytes[8]) << 24);
  return true;
}

Int DateTime::compare(const DateTime &o) const {
  // Years are compared as values: their difference could overflow.
  if (Int c = Sign(year, o.year)) return c;
  // Reached only for equal years. The largest differing unit decides, so December 2019 stays
  // before January 2020 despite its higher month.
  if (Int c = Sign(month, o.month)) return c;
  if (Int c = Sign(day, o.day)) return c;
  if (Int c = Sign(hour, o.hour)) return c;
  if (Int c = Sign(minute, o.minute)) return c;
  return Sign(second, o.second);
}
}  // namespace Ko
