#pragma once
// What a played day's tests read of it, kept while the driver plays: every order as it was taken
// (whether the goods of its dish were in stock then) and how it ended, the visits that got to a
// seat, the longest a character whose walk was under way stood in one spot, and the income taken
// in. Written into the driver's report as "tally" lines.
#include <string>

namespace DayTally {
// Once a frame while the game runs.
void frame();
// The "tally" lines of the report.
std::string lines();
// Everything forgotten, with its memory.
void reset();
}  // namespace DayTally
