#pragma once
// The game clock: total hours since the game began, the hour of the day, the day, whether it
// runs and how fast game hours pass; the frame's share of game time that timed game code reads;
// the day's rollover with the new day's bookkeeping, and the day-night light.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}

struct GameClock {
  Ko::Dbl totalHours = 0;    // game hours since the game began
  Ko::Flt hourOfDay = 7;     // 0 to 24
  Ko::Int day = 1;           // the current game day
  Ko::Int speed = 1;         // 0 stopped, 1 running
  Ko::Flt rate = 0.04f;      // game hours per base-speed second
  Ko::Int period = 0;        // six-hour period of the day, 0 from midnight to 6:00
  // The sun stands still: ceilings cast no shadow. Nothing in the game stops it yet.
  Ko::Byte fixedSun = 0;
  // The frame's values, filled by update (and by frame alone while the clock stands).
  Ko::Dbl timeUnits = 0;     // totalHours over the rate: base-speed seconds
  Ko::Flt frameHours = 0;    // game hours of this frame
  Ko::Flt frameTime = 0;     // the engine's game step times the speed

  Ko::Int hour() const { return Ko::Int(hourOfDay); }
  // The minute of the total hours' fraction.
  Ko::Int minute() const;

  // A new game: hour 7 of hour 0; the day, speed and rate stay.
  void reset();
  // The frame's values from the engine's game step, without advancing.
  void frame();
  // Advances by the frame: rolls days over past hour 24 (each with its new day), tells the
  // warehouse a new quarter of the day, and sets the day-night light. Defined beside the new
  // day's bookkeeping (game/frame/new_day.cpp), which each rollover runs.
  void update();
  // The sun, the ambient grey, the sky's colours and the clouds of the hour.
  void applyLight() const;

  // "Time" version 1: the total hours as a float, the hour, the day.
  void save(Ko::File &f) const;
  // False, logged, for a wrong end tag or values no clock can hold (those leave it unchanged).
  Ko::Bool load(Ko::File &f);
  // The old tavern records' total hours alone.
  Ko::Bool loadOld(Ko::File &f);
};
inline GameClock gameClock;

// A countdown that ran out starts its next period from where it ran out, so that a run of periods
// keeps its length whatever the frames' steps; one that lay idle past a whole period starts the
// period afresh.
inline void restartCountdown(Ko::Flt &countdown, Ko::Flt period) {
  countdown = countdown + period > 0 ? countdown + period : period;
}

// One line of the new-day report's guest summaries.
struct GuestSummary {
  Ko::String text;
  Ko::CacheRef<Ko::Image> image;
  Ko::Int number = 0;
  Ko::Long value1 = 0, value2 = 0;
  Ko::Int number2 = 0;
  Ko::String text2;
  Ko::String reason;  // why the guest went: the key of its "leave." text
  Ko::String key;  // whose visit it was: a copy, as the guest is gone by the report
  Ko::CacheRef<Ko::Image> moodImage;  // the face of the final opinion value
  Ko::CacheRef<Ko::Image> groupIcon;  // the resident's social group's; none for an unknown group
};

// The day's guest summaries, filled as guests leave, and the report's copy of the last day.
struct NewDay {
  Ko::Memc<GuestSummary> today, report;
};
inline NewDay newDayReport;
