#pragma once
// The game clock as the simulation reads it: total hours, the day and the frame's share of game
// time. The frame's clock update fills it; tests set it.
#include "engine/core/types.h"

struct GameClock {
  Ko::Dbl totalHours = 0;   // game hours since the game began
  Ko::Dbl timeUnits = 0;    // totalHours over the hours-per-second rate: base-speed seconds
  Ko::Int day = 0;          // the current game day
  Ko::Int speed = 1;        // 0 paused, 1 normal, higher faster
  Ko::Flt rate = 0.04f;     // game hours per base-speed second
  Ko::Flt frameHours = 0;   // game hours of this frame
  Ko::Flt frameTime = 0;    // the real frame time times the speed

  // Six-hour period of the day, 0 from midnight to 6:00.
  Ko::Int period() const {
    Ko::Dbl hour = totalHours - Ko::Dbl(Ko::Long(totalHours / 24)) * 24;
    return Ko::Int(hour / 6);
  }
};
inline GameClock gameClock;
