/*
 * Refills a calendar with its default seasons and months. Both fillers empty their list first, so
 * a repeated call does not pile up entries. Only the months count towards the year length, so only
 * their filler recomputes it.
 */
#include "game/content/calendar_defaults.h"

#include "game/content/calendar.h"
#include "game/content/scenario.h"

using namespace Ko;

void fillDefaultSeasons(Calendar &calendar) {
  static const struct {
    const Char8 *name, *key;
  } seasons[] = {{"Spring", "spring"}, {"Summer", "summer"}, {"Autumn", "autumn"}, {"Winter", "winter"}};
  calendar.seasons.clear();
  for (const auto &s : seasons) {
    Season &season = calendar.seasons.New();
    season.name = s.name;
    season.key = s.key;
  }
}

void fillDefaultMonths(Calendar &calendar) {
  calendar.months.clear();
  for (const Char8 *name : DefaultMonthNames) calendar.months.New().name = name;
  // yearLength is a cached sum and would still describe the old months; eight months of 15 days
  // give 120.
  calendar.computeYearLength();
}

void fillDefaultCalendar(Calendar &calendar) {
  fillDefaultSeasons(calendar);
  fillDefaultMonths(calendar);
}

void fillDefaultCalendar() { fillDefaultCalendar(scenario.calendar); }
