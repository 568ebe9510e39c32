#pragma once
// The kinds that take a character off the tavern's grounds: a worker sent to a place of the
// world map, an adventurer leaving on a quest and a worker who vanishes for a while.
#include "engine/core/string.h"

class Action;
class Location;
class Worker;

// The three kinds take over their rows.
void registerTravelActionKinds();
// The map window's send command: the trip goes to the bottom of the worker's actions, so it runs
// after those already queued; the place and purpose are set once it started. The new Action.
Action &sendWorkerAction(Worker &worker, Location *place, const Ko::String &purpose);
