/*
 * Advances the game clock, lights the world by the hour and runs the work of each new day.
 * update() drives it: frame() turns the real step into game hours, the hour rolls over at midnight
 * into newDay(), and applyLight() then follows the resulting hour. The work of other modules is
 * reached through the hooks in gameStateHooks, and an unset hook is skipped. totalHours and
 * hourOfDay advance by the same step but are kept apart, since reset() starts them at 0 and 7.
 */
#include "game/frame/game_clock.h"

#include <cmath>

#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/clouds.h"
#include "engine/graphics/renderer/sky.h"
#include "engine/io/file.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/frame/game_hooks.h"
#include "game/frame/season_music.h"
#include "game/objects/game_object.h"
#include "game/script/game_links.h"
#include "game/script/script_records.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/transport.h"

using namespace Ko;

Playlist seasonPlaylists[4];

namespace {
constexpr const Char *ClockTag = u"Time";

void Run(void (*step)()) {
  if (step) step();
}

void LogFailed() { LogWarning(String(u"Loading failed at data: ") + ClockTag); }
}  // namespace

// Takes the fraction of totalHours, so 7.75 gives 45. This agrees with hourOfDay because reset()
// starts both on a whole hour.
Int GameClock::minute() const { return Int((totalHours - std::floor(totalHours)) * 60); }

void GameClock::reset() {
  totalHours = 0;
  hourOfDay = 7;
}

void GameClock::frame() {
  // At speed 0 the frame has no length, so hours and clouds stand still. A step of 0.02 at speed 3
  // gives 0.06, which at a rate of 0.04 is 0.0024 game hours.
  frameTime = Flt(Time.gameStep()) * Flt(speed);
  frameHours = frameTime * rate;
  timeUnits = totalHours / rate;
}

void GameClock::update() {
  frame();
  Flt d = frameHours;
  totalHours += d;
  hourOfDay += d;
  // frame() worked this out from the old total, so it is refreshed before the daily steps can read
  // it.
  timeUnits = totalHours / rate;
  // Exactly 24 stays until the next step passes it.
  while (hourOfDay > 24) {
    // Day, hour and calendar move on before newDay(), whose script and autosave then see the new
    // date.
    ++day;
    hourOfDay -= 24;
    tavernState.calendarDate.addDays(1);
    newDay();
  }
  // Whole hours over six: 17.9 gives 2, 18.0 gives 3. The warehouse is recounted only when this
  // changes.
  Int p = Int(hourOfDay) / 6;
  if (p != period) {
    period = p;
    Run(gameStateHooks.recountWarehouse);
  }
  applyLight();
  Clouds.layered.update(frameTime);
}

void GameClock::applyLight() const {
  // The factor is a full turn over 24 hours: 6:00 gives angle 0 and noon a quarter turn, the
  // highest point.
  Flt a = hourOfDay * 0.2617994f - 1.5707964f;
  // The sun turns about the vertical by three eighths of a turn and stands a little higher.
  Flt x = std::cos(a), y = std::sin(a);
  const Flt turn = 2.3561945f, c = std::cos(turn), s = std::sin(turn);
  // The added 0.2 keeps the sun above the horizon from about 5:14 to 18:46.
  Vec dir(x * c, y + 0.2f, -x * s);
  dir.normalize();
  Sun.direction = dir;

  // The cube root brightens quickly at dawn: a height of 0.125 already gives 0.5. It keeps the
  // sign, so a sun below the horizon clamps to 0.
  Flt b = Flt(std::cbrt(dir.y));
  if (b < 0) b = 0;
  if (b > 1) b = 1;
  Flt grey = (b + 1) * 0.2f;
  D.setAmbientColorS(Vec(grey, grey, grey));
  // Read back after being set above; the sun fills what the ambient leaves, so 0.4 at full b gives
  // 0.6.
  Vec ambient = LinearToGamma(D.ambientColor);
  Sun.lightColor(Vec((1 - ambient.x) * b, (1 - ambient.y) * b, (1 - ambient.z) * b));

  Flt up = dir.y > 0 ? std::sqrt(dir.y) : 0;
  Sun.highlightFront = 0.8f - 0.6f * up;
  Flt rays = 0.15f + 0.29f * up;
  Sun.raysColor = Vec(rays, rays, rays);

  Flt t = Flt(std::cbrt(dir.y > 0 ? dir.y : 0)) * 0.87f + 0.13f;
  Sky.horizonColor(Vec4(0.32f * t, 0.46f * t, 0.58f * t, 1));
  Sky.skyColor(Vec4(0.16f * t, 0.36f * t, 0.54f * t, 1));
}

void GameClock::save(File &f) const {
  Int version = 1;
  Flt total = Flt(totalHours);
  f.put(&version, 4);
  // load() reads these fields back in the same order and sizes, with the tag closing the record.
  f.put(&total, 4);
  f.put(&hourOfDay, 4);
  f.put(&day, 4);
  f.putStr(ClockTag);
}

Bool GameClock::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  // Read into locals, so values refused by the range check leave the clock untouched.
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
  if (!Equal(f.getStr(), ClockTag) || !f.ok) {
    LogFailed();
    return false;
  }
  return true;
}

// This record holds only the total; hourOfDay and day stay as they are.
Bool GameClock::loadOld(File &f) {
  Flt total = 0;
  if (!f.get(&total, 4) || !std::isfinite(total)) {
    LogFailed();
    return false;
  }
  totalHours = total;
  return true;
}

void runLocationDays() { Run(gameStateHooks.locationsNewDay); }

void resetDayServices() {
  Run(gameStateHooks.clearTaskManager);
  Run(gameStateHooks.resetJobApplicants);
}

namespace {
// A caravan names the character it takes along by pointer and id.
Bool OnACaravan(const Character &c) {
  for (Int i = 0; i < transports.count(); ++i) {
    const Transport &t = transports[i];
    // Both must match: the same address with another stored id does not count.
    for (const TulRef<Character> *who : {&t.worker, &t.traveller})
      if (who->pointer() == &c && who->storedId() == c.id()) return true;
  }
  return false;
}
}  // namespace

void checkAwayMarks() {
  for (Int i = Workers.count() - 1; i >= 0; --i)
    if (Workers[i].hidden && !OnACaravan(Workers[i])) Workers[i].hidden = 0;
  for (Int i = Guests.count() - 1; i >= 0; --i) {
    Guest &g = Guests[i];
    if (!g.hidden || OnACaravan(g)) continue;
    // An adventurer is away on its quest while the tavern still has that quest.
    const Resident *r = g.validResident();
    if (!r || !r->reservedId1.valid() || !tavernState.findQuest(r->reservedId1)) g.hidden = 0;
  }
}

void clearPresentMarks() {
  for (Int i = scenario.residents.count() - 1; i >= 0; --i) {
    Resident &r = scenario.residents[i];
    if (!r.visiting) continue;
    Bool here = false;
    // The mark stays only while some guest resolves to this very resident.
    for (Int k = Guests.count() - 1; k >= 0 && !here; --k) here = Guests[k].validResident() == &r;
    if (!here) r.visiting = 0;
  }
}

void dropStaleUsers() {
  for (Int i = GameObjects.count() - 1; i >= 0; --i) GameObjects[i].dropStaleUsers();
}

void newDay() {
  GameStateHooks &h = gameStateHooks;
  NewDay &r = newDayReport;
  if (h.hideWindow) h.hideWindow(u"GUI_NewDayPage1");
  // The day's notes are copied to the report and cleared before the hooks below run.
  r.report.setNum(r.today.count());
  for (Int i = 0; i < r.today.count(); ++i) r.report[i] = r.today[i];
  r.today.clear();
  Run(h.fillNewDayReport);
  Run(h.driftPrices);
  runLocationDays();
  Run(h.openStatisticsDay);
  checkAwayMarks();
  Run(h.validateTaskAssignments);
  tavernState.newDay();
  Run(h.jobMarketNewDay);
  Run(h.markPayReviews);
  // Passes the total 48 hours back as the cut-off, which is negative early in a game.
  if (h.dropOldOrders) h.dropOldOrders(gameClock.totalHours - 48);
  dropStaleUsers();
  Run(h.workersFallSick);
  tavernState.updateNeeds();
  clearPresentMarks();
  if (scenario.newDayScript.is())
    if (Script *script = scenario.scripts.find(scenario.newDayScript)) script->run();
  scenario.playMusicTheme();
  // Comes last, so the autosave holds the results of the steps above.
  if (h.saveGame) h.saveGame(String(u"Autosave day ") + gameClock.day);
}

void installSeasonMusic() {
  // The list is looked up at each call, so the playlists may be filled after this. A player
  // already set is kept.
  if (!PlaySeasonPlaylist) PlaySeasonPlaylist = [](SEASON_PLAYLIST season) { Music.play(&seasonPlaylists[season]); };
}
