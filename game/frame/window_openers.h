#pragma once
// The windows a player opens in a running game, each with the way the game opens it: the button
// of another window pushed (its callback runs at the next update, as a click's does) or the
// opener that a ring entry, a list row or a notification calls, on the first thing of the
// running game it can be shown for. The test driver's "open" step plays them; the windows of the
// main menu and the play screen are reached by clicks.
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace WindowOpeners {
// What opens a window: false while the game has nothing to show it for (no guest yet, no
// caravan on the road) or is not in the state that opens it.
struct Opener {
  const char *window;  // the class name
  Ko::Bool (*open)();
};
const std::vector<Opener> &all();
// The opener of the window of that class name; null for one without.
const Opener *find(const std::string &window);
// The window's root shows: its "bg" window, else its unnamed one, else any top-level object.
Ko::Bool shows(const std::string &window);
}  // namespace WindowOpeners
