// The world editor's buttons clicked in the real executable: a new world, a room built in the
// build mode, the world saved as a world file, emptied and saved again; the decorate buttons'
// mode; and a second run that loads the first file into its own new world and draws the room.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "boot/editor_frames.h"
#include "support/driven_game.h"
#include "support/temp_folder.h"
#include "support/x_server.h"

namespace {
using EditorFrames::Changed;
using EditorFrames::Frame;
using EditorFrames::ReadFrame;
using EditorFrames::RunSteps;
using Play::ReadFile;

// The editor's world tool; a new world follows in both runs.
const std::string kStart = std::string(EditorFrames::kEnterEditor) +
    "click EditorModeBar local 1 30\n"
    "frames 20\n";
// The build mode's camera zoomed out and backed up until the ground fills the screen below the
// horizon: the same in both runs.
const char kCamera[] =
    "click GUI_EditorWorld build 1 30\n"
    "frames 20\n"
    "wheel -10\n"
    "frames 20\n"
    "key S\n"
    "key S\n"
    "key S\n"
    "frames 20\n";

// A room of the first kind dragged out on the ground, back in the world tool, saved as "marsh";
// the world emptied and saved under the name the dialog offers with "_clear" after it; the two
// decorate buttons each reported in their mode.
std::string MakingSteps() {
  return std::string(kStart) +
         "click GUI_EditorWorld create 1 30\n"
         "frames 20\n" +
         kCamera +
         "click at 1243 362\n"
         "frames 10\n"
         "drag at 600 600 900 850\n"
         "frames 30\n"
         "click EditorModeBar local 1 30\n"
         "frames 120\n"
         "capture built.png\n"
         "click GUI_EditorWorld save 1 30\n"
         "frames 10\n"
         "type marsh\n"
         "key Enter\n"
         "frames 10\n"
         "click GUI_EditorWorld clear 1 30\n"
         "frames 20\n"
         "capture cleared.png\n"
         "click GUI_EditorWorld save 1 30\n"
         "frames 10\n"
         "type _clear\n"
         "key Enter\n"
         "frames 10\n"
         "click GUI_EditorWorld decore 1 30\n"
         "frames 10\n"
         "report decorate.txt\n"
         "click EditorModeBar local 1 30\n"
         "frames 10\n"
         "click GUI_EditorWorld debris 1 30\n"
         "frames 10\n"
         "report debris.txt\n"
         "click EditorModeBar local 1 30\n"
         "frames 10\n"
         "report world.txt\n"
         "close\n";
}

std::string LoadingSteps() {
  return std::string(kStart) +
         "click GUI_EditorWorld create 1 30\n"
         "frames 20\n" +
         kCamera +
         "click EditorModeBar local 1 30\n"
         "frames 120\n"
         "capture empty.png\n"
         "click GUI_EditorWorld load 1 30\n"
         "frames 10\n"
         "type marsh.dat\n"
         "key Enter\n"
         "frames 30\n"
         "capture loaded.png\n"
         "close\n";
}

int32_t Word(const std::string &file, size_t at) {
  int32_t v = 0;
  if (at + 4 <= file.size()) std::memcpy(&v, file.data() + at, 4);
  return v;
}

TEST(EditorWorldDrive, ARoomBuiltInTheEditorsWorldIsSavedEmptiedAndLoadedBackWhereItStood) {
  Ko::Test::XServer x(1920, 1200);
  ASSERT_TRUE(x.started()) << x.why();
  Ko::Test::TempFolder making("ko_editor_world_make_"), loading("ko_editor_world_load_");
  EXPECT_EQ(RunSteps(making, x, MakingSteps()), 0) << ReadFile(making.path("err.txt"));

  // The block: version 1, then the floor tiles' count, which the room gave; emptied, every
  // count is 0 (floor, walls, ceilings, pillars, doors, rooms, objects) and the door and room
  // counters are the built world's.
  const std::string built = ReadFile(making.path("marsh.dat")), cleared = ReadFile(making.path("marsh_clear.dat"));
  ASSERT_GT(built.size(), 40u);
  EXPECT_EQ(Word(built, 0), 1);
  EXPECT_GT(Word(built, 4), 0);
  ASSERT_EQ(cleared.size(), 40u);
  EXPECT_EQ(Word(cleared, 0), 1);
  for (size_t at : {4u, 8u, 12u, 16u, 24u, 32u, 36u}) EXPECT_EQ(Word(cleared, at), 0) << at;
  EXPECT_GE(Word(cleared, 20), 1);
  EXPECT_GT(Word(cleared, 28), 2) << "the room counter of a world one room was built in";
  // Both decorate buttons switch to the decorate mode; the world tool is mode 15.
  for (const char *report : {"decorate.txt", "debris.txt"})
    EXPECT_NE(ReadFile(making.path(report)).find("\nmode 3\n"), std::string::npos) << report;
  EXPECT_NE(ReadFile(making.path("world.txt")).find("\nmode 15\n"), std::string::npos);

  std::filesystem::copy_file(making.path("marsh.dat"), loading.path("marsh.dat"));
  EXPECT_EQ(RunSteps(loading, x, LoadingSteps()), 0) << ReadFile(loading.path("err.txt"));
  for (const Ko::Test::TempFolder *run : {&making, &loading}) EditorFrames::ExpectCleanLog(ReadFile(run->path("log.txt")));

  const Frame builtFrame = ReadFrame(making.path("built.png")), clearedFrame = ReadFrame(making.path("cleared.png")),
              empty = ReadFrame(loading.path("empty.png")), loaded = ReadFrame(loading.path("loaded.png"));
  for (const Frame *f : {&builtFrame, &clearedFrame, &empty, &loaded}) {
    ASSERT_EQ(f->width, 1856);
    ASSERT_EQ(f->height, 1044);
  }
  // The room's walls, below where its cost floated up: drawn after the build and gone after the
  // clear. The second run's load draws a room into its empty new world (its camera stands
  // elsewhere: the room is measured on the whole ground).
  const int x0 = 574, x1 = 737, y0 = 645, y1 = 730;
  const long area = long(x1 - x0) * (y1 - y0);
  EXPECT_GT(Changed(clearedFrame, builtFrame, x0, x1, y0, y1).pixels * 4, area);
  EXPECT_LT(Changed(clearedFrame, empty, x0, x1, y0, y1).pixels * 50, area);
  EXPECT_GT(Changed(empty, loaded, 0, loaded.width, 250).pixels * 100, long(loaded.width) * (loaded.height - 250));
}
}  // namespace
