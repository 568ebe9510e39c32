/*
 * Scales the engine's step into game time, turns the hour into sun, ambient and sky light, and
 * stores the clock. The light follows hourOfDay alone, while minute and timeUnits come from
 * totalHours; frame moves neither of the two.
 */
#include "game/base/game_clock.h"

#include <cmath>

#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/sky.h"
#include "engine/io/file.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
constexpr const Char *ClockTag = u"Time";

void LogFailed() { LogWarning(String(u"Loading failed at data: ") + ClockTag); }
}  // namespace

// Drops the whole hours, so 5.25 total hours give minute 15.
Int GameClock::minute() const { return Int((totalHours - std::floor(totalHours)) * 60); }

void GameClock::reset() {
  totalHours = 0;
  hourOfDay = 7;
}

void GameClock::frame() {
  frameTime = Flt(Time.gameStep()) * Flt(speed);
  // Needs this frame's frameTime: a step of 0.5 at speed 1 and rate 0.04 gives 0.02 hours.
  frameHours = frameTime * rate;
  timeUnits = totalHours / rate;
}

void GameClock::applyLight() const {
  // 15 degrees an hour less a quarter turn: hour 6 gives 0, hour 12 straight up, hour 18 half a
  // turn.
  Flt a = hourOfDay * 0.2617994f - 1.5707964f;
  // The sun turns about the vertical by three eighths of a turn and stands a little higher.
  Flt x = std::cos(a), y = std::sin(a);
  const Flt turn = 2.3561945f, c = std::cos(turn), s = std::sin(turn);
  Vec dir(x * c, y + 0.2f, -x * s);
  dir.normalize();
  Sun.direction = dir;

  // The cube root keeps the sign, so a sun below the horizon clamps to 0 and the grey stays
  // between 0.2 and 0.4.
  Flt b = Flt(std::cbrt(dir.y));
  if (b < 0) b = 0;
  if (b > 1) b = 1;
  Flt grey = (b + 1) * 0.2f;
  D.setAmbientColorS(Vec(grey, grey, grey));
  Vec ambient = LinearToGamma(D.ambientColor);
  // The sun adds what the ambient leaves up to 1, scaled by b, so it goes black below the horizon.
  Sun.lightColor(Vec((1 - ambient.x) * b, (1 - ambient.y) * b, (1 - ambient.z) * b));

  Flt up = dir.y > 0 ? std::sqrt(dir.y) : 0;
  Sun.highlightFront = 0.8f - 0.6f * up;
  Flt rays = 0.15f + 0.29f * up;
  Sun.raysColor = Vec(rays, rays, rays);

  // Never under 0.13, so the night sky keeps a little colour.
  Flt t = Flt(std::cbrt(dir.y > 0 ? dir.y : 0)) * 0.87f + 0.13f;
  Sky.horizonColor(Vec4(0.32f * t, 0.46f * t, 0.58f * t, 1));
  Sky.skyColor(Vec4(0.16f * t, 0.36f * t, 0.54f * t, 1));
}

void GameClock::save(File &f) const {
  Int version = 1;
  Flt total = Flt(totalHours);
  f.put(&version, 4);
  f.put(&total, 4);
  f.put(&hourOfDay, 4);
  f.put(&day, 4);
  f.putStr(ClockTag);
}

Bool GameClock::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  // Read into locals, so that a refused value has not yet touched the clock.
  Flt total = Flt(totalHours), hour = hourOfDay;
  Int d = day;
  if (version == 1) {
    f.get(&total, 4);
    f.get(&hour, 4);
    f.get(&d, 4);
  }
  // An infinite or stray hour would roll days over for ever.
  if (!f.ok || !std::isfinite(total) || !(hour >= 0 && hour <= 24)) {
    LogFailed();
    return false;
  }
  totalHours = total;
  hourOfDay = hour;
  day = d;
  if (!f.getStrEqual(ClockTag) || !f.ok) {
    LogFailed();
    return false;
  }
  return true;
}

Bool GameClock::loadOld(File &f) {
  Flt total = 0;
  if (!f.get(&total, 4) || !std::isfinite(total)) {
    LogFailed();
    return false;
  }
  totalHours = total;
  return true;
}
