#pragma once
// The captured frames of the editor's played tests: their pixels, where two of them differ, and
// the editor's windows' places on a frame (a window of w by h screen units about the centre, its
// controls measured from its client area's top left, half the frame's height to a unit); and
// the check of the editor's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/driven_game.h"
#include "support/png_file.h"
#include "support/temp_folder.h"
#include "support/x_server.h"

namespace EditorFrames {
// The editor entered from the main menu by its developer keys, its mode bar on screen.
inline constexpr char kEnterEditor[] =
    "press Space until MenuState 120\n"
    "wait shown GUI_MainMenu Sandbox 1 60\n"
    "key LeftControl+F2\n"
    "wait state GameState 60\n"
    "wait shown EditorModeBar data 1 120\n";
// The resources window from the data hub's first row.
inline constexpr char kResourcesWindow[] =
    "click EditorModeBar data 1 30\n"
    "frames 10\n"
    "click row GUI_EditorData \"\" 0 30\n"
    "wait shown GUI_EditorResources new 1 30\n"
    "frames 10\n";

// The steps played by the real executable in the folder, on the X display; its exit status.
inline int RunSteps(const Ko::Test::TempFolder &folder, const Ko::Test::XServer &x, const std::string &steps) {
  std::ofstream(folder.path("steps.txt")) << steps;
  return Play::RunDriven(folder, KO_GAME_PROGRAM, KO_PROJECT_PAK, "SDL_VIDEODRIVER=x11 DISPLAY=" + x.display());
}

// A captured frame's pixels, RGB from the top row; empty when it does not read.
struct Frame {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool differs(const Frame &o, int x, int y) const {
    const size_t at = (size_t(y) * width + x) * 3;
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(rgb[at + c]) - int(o.rgb[at + c])) > 8) return true;
    return false;
  }
};

inline Frame ReadFrame(const std::string &path) {
  Frame f;
  if (!Ko::Test::ReadPng(path, PNG_FORMAT_RGB, f.rgb, f.width, f.height)) return Frame();
  return f;
}

// Where two frames differ inside the columns [x0, x1) and rows [y0, y1): the rows of the first
// and last pixel that does, and how many do.
struct Change {
  int top = -1, bottom = -1;
  long pixels = 0;
};
inline Change Changed(const Frame &a, const Frame &b, int x0, int x1, int y0 = 0, int y1 = -1) {
  Change c;
  if (y1 < 0) y1 = a.height;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (a.differs(b, x, y)) {
        if (c.top < 0) c.top = y;
        c.bottom = y;
        ++c.pixels;
      }
  return c;
}

// A window of the editor on a frame of that size.
struct Place {
  double unit, left, top;
  Place(const Frame &f, double width, double height)
      : unit(f.height / 2.0), left(f.width / 2.0 - width / 2 * unit), top(f.height / 2.0 - height / 2 * unit) {}
  int x(double units) const { return int(left + units * unit); }
  int y(double units) const { return int(top - units * unit); }
  // The pixels of a control's rect (its corners in either order, as its file gives them) that
  // differ, and how many it has.
  long changed(const Frame &a, const Frame &b, double x0, double y0, double x1, double y1) const {
    return Changed(a, b, x(std::min(x0, x1)), x(std::max(x0, x1)), y(std::max(y0, y1)), y(std::min(y0, y1))).pixels;
  }
  long area(double x0, double y0, double x1, double y1) const {
    return long(std::abs(x(x1) - x(x0))) * std::abs(y(y0) - y(y1));
  }
};
// The editor's log: no path build that failed for want of ground, no need the catalogue lacks,
// and each message on a line of its own.
inline void ExpectCleanLog(std::string log) {
  if (log.rfind("\xEF\xBB\xBF", 0) == 0) log.erase(0, 3);
  EXPECT_EQ(log.find("Unable to create paths"), std::string::npos) << log;
  EXPECT_EQ(log.find("Incorrect need base"), std::string::npos) << log;
  EXPECT_NE(log.find("Area Path Set\n"), std::string::npos) << log;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), '\n');
  for (const char *start : {"Area:", "Area Path", "Try Background", "In Backgroung Thread"})
    for (size_t at = log.find(start); at != std::string::npos; at = log.find(start, at + 1))
      EXPECT_TRUE(at == 0 || log[at - 1] == '\n') << "glued at " << at << ":\n" << log;
}
}  // namespace EditorFrames
