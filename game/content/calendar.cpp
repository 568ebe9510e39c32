#include "game/content/calendar.h"

#include "engine/core/memc.h"
#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/base/game_log.h"

using namespace Ko;

const Char8 *const DefaultMonthNames[8] = {"Mistmorns", "Bloomsky",  "Warmbright", "Ryerun",
                                           "Moorning",  "Goldbought", "Snowskies",  "Frostrim"};
const Char8 CalendarModuleName[] = "Calendar";

namespace {
// The smallest stored season (an empty name and an empty compact id) and month (an empty name
// and its length).
constexpr ULong SeasonMinBytes = 2, MonthMinBytes = 5;

// A counted list, its elements reused: false (and the list empty) when the count cannot be in
// the bytes left; a list whose records run out is emptied.
template <typename T> Bool LoadList(File &f, Memx<T> &list, ULong minBytes) {
  UInt n = 0;
  f.getUInt(n);
  if (!f.ok || !CountFits(f, n, minBytes)) {
    list.clear();
    return false;
  }
  list.setNum(Int(n));
  for (Int i = 0; i < list.count(); ++i) list[i].load(f);
  if (!f.ok) list.clear();
  return true;
}

Int ClampDays(Int days) { return days < MonthDaysMin ? MonthDaysMin : (days > MonthDaysMax ? MonthDaysMax : days); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Months and seasons

Bool Month::save(File &f) const {
  f.putStr(name);
  f.put(&days, 4);
  return true;
}

Bool Month::load(File &f) {
  f.getStr(name);
  Int stored = 0;
  f.get(&stored, 4);
  days = ClampDays(stored);
  return true;
}

Bool Season::save(File &f) const {
  f.putStr(name);
  f.putUID(image.id());
  return true;
}

Bool Season::load(File &f) {
  f.getStr(name);
  UID id = f.getUID();
  Image *picture = f.ok ? Images.acquire(id) : nullptr;
  if (id.valid() && f.ok && !picture) LogWarning(String(u"Season image not found: ") + id.toText());
  if (picture) {
    image.set(picture);  // the new reference is taken before the old one goes
    Images.releaseRef(picture);
  } else {
    image.clear();
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Calendar

Calendar::Calendar() { reset(); }

void Calendar::reset() {
  seasons.freeAll();
  months.freeAll();
  yearLength = 0;
  for (Int i = 0; i < 4; ++i) seasons.New();
  for (const Char8 *name : DefaultMonthNames) months.New().name = name;
}

void Calendar::computeYearLength() {
  Long sum = 0;
  for (Int i = 0; i < months.count(); ++i) sum += months[i].days;
  yearLength = sum > 0x7FFFFFFF ? 0x7FFFFFFF : (sum < -0x7FFFFFFFll - 1 ? -0x7FFFFFFF - 1 : Int(sum));
}

Bool Calendar::save(File &f) const {
  Int version = 0;
  f.put(&version, 4);
  f.putUInt(UInt(seasons.count()));
  for (Int i = 0; i < seasons.count(); ++i) seasons[i].save(f);
  f.putUInt(UInt(months.count()));
  for (Int i = 0; i < months.count(); ++i) months[i].save(f);
  f.putStr(CalendarModuleName);
  return true;
}

Bool Calendar::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  Bool fits = true;
  if (version == 0) fits = LoadList(f, seasons, SeasonMinBytes) && LoadList(f, months, MonthMinBytes);
  // A list that cannot be in the bytes left leaves nothing to read a tag from.
  if (!fits || !f.getStrEqual(CalendarModuleName)) {
    LogWarning(String(u"Loading failed at data: ") + CalendarModuleName);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// GameDate

void GameDate::addDays(Int n, const Calendar &calendar) {
  day = Int(UInt(day) + UInt(n));
  Int count = calendar.months.count();
  if (count <= 0) return;
  if (month < 1) month = 1;
  else if (month > count) month = count;
  for (;;) {
    // Months held in memory may come from the editor or code; a month is never shorter than a day.
    Int length = calendar.months[month - 1].days;
    if (length < 1) length = 1;
    if (day <= length) break;
    day -= length;
    if (++month > count) {
      month = 1;
      ++year;
    }
  }
}

void GameDate::addDays(Int n) { addDays(n, scenario.calendar); }

String GameDate::text(const Calendar &calendar) const {
  String t;
  t += day;
  t += u' ';
  if (month >= 1 && month <= calendar.months.count()) t += calendar.months[month - 1].name;
  return t;
}

String GameDate::text() const { return text(scenario.calendar); }

GameDate &GameDate::fromDayOfYear(Int n, const Calendar &calendar) {
  if (n < 1) {
    day = 1;
    month = 1;
    return *this;
  }
  for (Int m = 0; m < calendar.months.count(); ++m) {
    Int length = calendar.months[m].days;
    if (n <= length) {
      day = n;
      month = m + 1;
      return *this;
    }
    n -= length;
  }
  beyondYear = true;
  return *this;
}

GameDate &GameDate::fromDayOfYear(Int n) { return fromDayOfYear(n, scenario.calendar); }
