#pragma once
// The shape of the game's year, months with their lengths and seasons with their pictures, and
// the game date that counts through those months.
#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}

class Calendar;

// Month lengths a calendar keeps to, the editor's range.
inline constexpr Ko::Int MonthDaysMin = 1, MonthDaysMax = 9999;

struct Month {
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);  // lengths outside the range are brought into it

  Ko::String key;  // set by the calendar editor only; not stored
  Ko::String name;
  Ko::Int days = 15;
};

struct Season {
  Ko::Bool save(Ko::File &f) const;
  // A picture the package set cannot supply is logged and left out.
  Ko::Bool load(Ko::File &f);

  Ko::String key;  // set by the calendar editor only; not stored
  Ko::String name;
  Ko::CacheRef<Ko::Image> image;
};

class Calendar {
 public:
  // Four nameless seasons and the eight default months; the year length waits for
  // computeYearLength.
  Calendar();

  // Back to the constructed calendar, every other season and month freed.
  void reset();

  // The sum of the month lengths, cached in yearLength.
  void computeYearLength();

  Ko::Bool save(Ko::File &f) const;
  // Replaces the seasons and months by those of the stored block, reusing existing elements (and
  // so their keys). False when the block's end tag does not match or a list does not fit in the
  // bytes left; such a list is emptied.
  Ko::Bool load(Ko::File &f);

  Ko::Memx<Season> seasons{32};
  Ko::Memx<Month> months{32};
  Ko::Int yearLength = 0;  // current only after computeYearLength
};

// The default month names, in calendar order.
extern const Ko::Char8 *const DefaultMonthNames[8];

// The end tag of a stored calendar block.
extern const Ko::Char8 CalendarModuleName[];

// A day, month and year of the scenario's calendar. The operations without a calendar use the
// calendar of the running scenario.
struct GameDate {
  // Advances by n days, carrying whole months into the next month and year. A date outside the
  // calendar is first brought into it; a calendar without months only moves the day.
  void addDays(Ko::Int n, const Calendar &calendar);
  void addDays(Ko::Int n);
  // The day number, a blank and the month's name (no name for a calendar without months).
  Ko::String text(const Calendar &calendar) const;
  Ko::String text() const;
  // The day and month of day number n of the year, counted from 1; past the last month only
  // beyondYear is set. The year stays.
  GameDate &fromDayOfYear(Ko::Int n, const Calendar &calendar);
  GameDate &fromDayOfYear(Ko::Int n);

  Ko::Int day = 1;
  Ko::Int month = 1;
  Ko::Int year = 1347;
  Ko::Bool beyondYear = false;
};
