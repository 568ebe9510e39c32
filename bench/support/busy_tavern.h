#pragma once
// A busy tavern on the real start-up, for the benchmarks that time the game itself: the sandbox
// reached as a player reaches it, then rooms built with the build mode's tile painting,
// furniture bought through the decorate mode, workers of every profession hired from the job
// market, guests brought in through the entrances and goods put into the stores, all by the
// game's own functions. One game a process (see Play::Session).
#include <map>
#include <string>

namespace Play {
class Session;
}

namespace BusyTavern {
struct Scene {
  int rooms = 0, floorTiles = 0, walls = 0, doors = 0;
  int furniture = 0;  // bought pieces standing in the rooms
  int objects = 0;    // every game object, goods lying about included
  int workers = 0, professions = 0;
  int guests = 0;
  std::map<std::string, int> guestStates, workerStates;  // by the AI's state key
  std::map<std::string, int> guestActions;  // by the key of the action on top, "-" for none
  std::map<std::string, int> workerActions;  // by profession and the key of the action on top
  int menu = 0;  // positions on the menu
  int goods = 0;  // units in the stores
  double gameHour = 0;  // the clock's total hours when the scene stood
  std::string text() const;
};

// The running game; null when the start-up or the way to the sandbox failed (`why` tells).
Play::Session *Game(std::string &why);
// The game shut down as the executable ends it; nothing when it never ran.
void End();
// The scene, built on the first call in the running game; false, with the reason, when a step
// did not take.
bool Build(Scene &scene, std::string &why);
// The crowd brought to `guests` and through two game hours of visits at double speed, topped
// up as some leave, the clock then back at normal speed; false, with the reason, when the game
// quit or a step did not take.
bool Settle(int guests, std::string &why);
// Guests brought in through the entrances until `count` are in (as far as the spawn allows).
void TopUpGuests(int count);
// One turn of the main loop that draws nothing, as when the window is minimised: the frame's
// update alone. Paced, the turn then waits out the rest of a 60 Hz frame, as a synchronised
// display would make it. False once the program quits. The turn's own wall time, the wait left
// out, into `turnSeconds` when given.
bool Frame(bool paced, double *turnSeconds = nullptr);
// The counts of what stands now.
Scene Count();

// What the service did over a span of frames, watched between the measured ones.
struct Service {
  int frames = 0;
  double gameHours = 0;  // the clock's hours over the span
  int ordersTaken = 0, ordersCompleted = 0, ordersFailed = 0;
  int guestsSeated = 0;  // guests seen on a seat
  int guestsServed = 0;  // of those, the ones with an order completed in the span
  int waiting = 0;       // guests in the "waiting" state at the end
  int openTaken = 0, openPreparing = 0, openToServe = 0;  // the span's orders still open at the end, by status
  std::map<std::string, int> failures;  // the span's failed orders by their reason
  double idleWorkers = 0;  // workers with nothing to do, a frame on average
  std::string text() const;
};
// Forgets what was watched; the span starts with the next watched frame.
void StartService();
// Once a frame, outside the measured time.
void WatchService();
Service ServiceSoFar();

// The resident memory of the process in bytes, from /proc/self/statm; 0 when unreadable.
long ResidentBytes();
}  // namespace BusyTavern
