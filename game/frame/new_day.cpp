/*
 * Advances the game clock and runs the bookkeeping of each day that passes. GameClock::update adds
 * the frame's hours and calls newDay for every midnight crossed; newDay then works through its
 * steps in a fixed order over the scenario, the tavern, the workers and the guests, and ends with
 * the autosave. Some steps are functions of their own so that a game start can run them without a
 * rollover.
 */
#include "game/frame/new_day.h"

#include "engine/graphics/renderer/clouds.h"
#include "game/editor/editor_windows.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/season_music.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/characters/job_market.h"
#include "game/characters/resident.h"
#include "game/characters/status_catalogue.h"
#include "game/content/scenario.h"
#include "game/base/save_game.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/objects/game_object.h"
#include "game/script/script_records.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/transport.h"

using namespace Ko;

Playlist seasonPlaylists[4];

void GameClock::update() {
  frame();
  Flt d = frameHours;
  totalHours += d;
  hourOfDay += d;
  // Worked out from the total each time instead of being added up, so rounding does not pile up;
  // rate must not be zero.
  timeUnits = totalHours / rate;
  // Exactly 24 stays until the next step passes it.
  while (hourOfDay > 24) {
    // A long step runs one newDay per day: hour 73 becomes 49, 25 and then 1, with three calls.
    // Day, hour and date move on first, so newDay already sees the new day.
    ++day;
    hourOfDay -= 24;
    tavernState.calendarDate.addDays(1);
    newDay();
  }
  // Quarters of the day: hour 5.9 gives 0 and hour 13 gives 2. Exactly 24, which the loop lets
  // stand, gives 4 until the next step.
  Int p = Int(hourOfDay) / 6;
  if (p != period) {
    period = p;
    guiWarehouse.recount();
  }
  applyLight();
  Clouds.layered.update(frameTime);
}

void driftPrices() {
  for (Int i = 0; i < scenario.resources.count(); ++i) scenario.resources[i].updatePrice();
}

void runLocationDays() { scenario.localMap.newDay(); }

void resetDayServices() {
  taskManager.clear();
  jobMarket.fillInitial();
}

namespace {
// A caravan names the character it takes along by pointer and id.
Bool OnACaravan(const Character &c) {
  for (Int i = 0; i < transports.count(); ++i) {
    const Transport &t = transports[i];
    // The id is compared as well, since another character may later lie at the same address.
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
    // A guest without a resident, without a reserved quest, or whose quest the tavern no longer
    // has, comes back into view.
    if (!r || !r->reservedId1.valid() || !tavernState.findQuest(r->reservedId1)) g.hidden = 0;
  }
}

void clearPresentMarks() {
  for (Int i = scenario.residents.count() - 1; i >= 0; --i) {
    Resident &r = scenario.residents[i];
    if (!r.visiting) continue;
    Bool here = false;
    for (Int k = Guests.count() - 1; k >= 0 && !here; --k) here = Guests[k].validResident() == &r;
    if (!here) r.visiting = 0;
  }
}

void dropStaleUsers() {
  for (Int i = GameObjects.count() - 1; i >= 0; --i) GameObjects[i].dropStaleUsers();
}

void newDay() {
  NewDay &r = newDayReport;
  hideWindowByName(u"GUI_NewDayPage1");
  r.report.setNum(r.today.count());
  // The finished day's lines are copied before today is emptied; whatever the steps below add to
  // today belongs to the next report.
  for (Int i = 0; i < r.today.count(); ++i) r.report[i] = r.today[i];
  r.today.clear();
  if (gameWindow(GameWindowId::GUI_NewDayPage2).created) guiNewDayPage2.list.setData(r.report);
  driftPrices();
  runLocationDays();
  statistics.newDay();
  // Comes before tavernState.newDay, so the quests are looked up as the old day left them.
  checkAwayMarks();
  taskManager.validateAssignments();
  tavernState.newDay();
  jobMarket.refreshDaily();
  markSalariesDue();
  dropOldOrders(gameClock.totalHours - 48);
  dropStaleUsers();
  workersFallSick();
  tavernState.updateNeeds();
  clearPresentMarks();
  if (scenario.newDayScript.is())
    if (Script *script = scenario.scripts.find(scenario.newDayScript)) script->run();
  scenario.playMusicTheme();
  // Last, so that the save holds the results of every step above, the script's included. The day
  // in the name gives each day its own file.
  saveGame(String(u"Autosave day ") + gameClock.day);
}

// A hook that is already set is kept, so calling this again changes nothing.
void installSeasonMusic() {
  if (!PlaySeasonPlaylist) PlaySeasonPlaylist = [](SEASON_PLAYLIST season) { Music.play(&seasonPlaylists[season]); };
}
