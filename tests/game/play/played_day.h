#pragma once
// The step files of the played day (tests/play): the tavern as the player sets it up, read from
// the day's own file up to its opening, and the steps of other files whole.
#include <fstream>
#include <string>

#include "support/sandbox_steps.h"

namespace PlayedDay {
// The file's lines up to the first that starts with `stop` (all of them when it is null); empty
// when the file does not open or the stop never comes. Nothing looks at the pictures of a set-up,
// so its frames are drawn as a long wait's are, and every frame after it.
inline std::string Steps(const char *file, const char *stop = nullptr) {
  std::ifstream in(std::string(KO_SOURCE_DIR "/tests/play/") + file);
  if (!in) return std::string();
  std::string steps = Play::kWaitDraw;
  for (std::string line; std::getline(in, line);) {
    if (stop && line.rfind(stop, 0) == 0) return steps + "draw 1\n";
    steps += line + "\n";
  }
  return stop ? std::string() : steps + "draw 1\n";
}

// The played day's steps up to the tavern's opening.
inline std::string SetUp() { return Steps("sandbox_day.steps", "click GUI_Hud openClose"); }

// The played day's steps from the opening to the fastest speed: the table's ring opened and
// closed, two packs of lager bought at the village, the speed raised.
inline std::string OpenAndShop() {
  const std::string all = Steps("sandbox_day.steps"), open = "click GUI_Hud openClose", fast = "report open.txt\n";
  const size_t from = all.find(open), to = all.find(fast, from);
  return from == std::string::npos || to == std::string::npos ? std::string() : all.substr(from, to + fast.size() - from);
}
}  // namespace PlayedDay
