#pragma once
// A bare room of 5 x 4 cells built on the sandbox's plot by the build window, with its door in
// the wall that faces the road at (-4, 1), and the game back in play mode.
#include <string>

namespace BuiltRoom {
inline std::string Steps() {
  std::string s = "click GUI_SideMenu build 1 30\nwait mode 4 30\nwait shown GUI_BuildMode rooms 1 30\nframes 5\n";
  for (int z = 2; z <= 8; z += 2)
    for (int x = -8; x <= 0; x += 2) s += "click world " + std::to_string(x) + " " + std::to_string(z) + "\n";
  s += "frames 5\nclick GUI_BuildMode doors 1 30\nclick row GUI_BuildMode \"\" 0 30\nclick world -4 1\nframes 5\n";
  s += "click GUI_SideMenu build 1 30\nwait mode 1 30\n";
  return s;
}
}  // namespace BuiltRoom
