// The content editor as a designer meets it in the real executable: entered from the main menu by
// its developer keys on a display that offers its wide window, its hub's category row clicked where
// it shows, its five modes switched, and its log read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "boot/editor_frames.h"
#include "support/driven_game.h"
#include "support/temp_folder.h"
#include "support/x_server.h"

namespace {
using EditorFrames::Change;
using EditorFrames::Changed;
using EditorFrames::Frame;
using EditorFrames::ReadFrame;
using Play::ReadFile;

const std::string kSteps = std::string(EditorFrames::kEnterEditor) +
    "click EditorModeBar map 1 30\n"
    "frames 10\n"
    "capture nohub.png\n"
    "click EditorModeBar data 1 30\n"
    "frames 10\n"
    "capture hub.png\n"
    // The hub's second row, the recipes, clicked where it shows.
    "click row GUI_EditorData \"\" 1 30\n"
    "wait shown GUI_EditorRecipes new_R 1 30\n"
    "frames 5\n"
    "capture recipes.png\n"
    "click EditorModeBar local 1 30\n"
    "frames 10\n"
    "click EditorModeBar options 1 30\n"
    "frames 10\n"
    "click EditorModeBar story 1 30\n"
    "frames 10\n"
    "click EditorModeBar map 1 30\n"
    "frames 10\n"
    "click EditorModeBar data 1 30\n"
    "frames 10\n"
    "report editor.txt\n"
    "close\n";

TEST(EditorDrive, TheWideEditorShowsItsHubWhereARowIsClickedAndItsModesLogNoFault) {
  Ko::Test::XServer x(1920, 1200);
  ASSERT_TRUE(x.started()) << x.why();
  Ko::Test::TempFolder folder("ko_editor_");
  std::ofstream(folder.path("steps.txt")) << kSteps;
  const int status = Play::RunDriven(folder, KO_GAME_PROGRAM, KO_PROJECT_PAK,
                                     "SDL_VIDEODRIVER=x11 DISPLAY=" + x.display());
  // Every step ran, the row click too, which waits for the row inside the window, and the
  // editor's close ended the program cleanly: no block its windows held was left for the leak
  // check (status 255) and no wait passed its limit (3).
  const std::string err = ReadFile(folder.path("err.txt"));
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(err.find("Test drive:"), std::string::npos) << err;
  EXPECT_NE(ReadFile(folder.path("editor.txt")).find("\nmode 18\n"), std::string::npos);

  // The window the editor asks for, on a display that offers it.
  const Frame without = ReadFrame(folder.path("nohub.png")), hub = ReadFrame(folder.path("hub.png")),
              chosen = ReadFrame(folder.path("recipes.png"));
  for (const Frame *f : {&without, &hub, &chosen}) {
    ASSERT_EQ(f->width, 1856);
    ASSERT_EQ(f->height, 1044);
  }
  // The hub stands on the screen at its left: against the map mode's frame most of the strip
  // changed, from near the top to near the bottom.
  const int strip = 240;
  const Change shown = Changed(without, hub, 0, strip);
  EXPECT_GT(shown.pixels, long(strip) * hub.height / 2);
  EXPECT_LT(shown.top, 100);
  EXPECT_GT(shown.bottom, hub.height - 100);
  // The click lit its row, the second one, near the top: the longest run of pixel rows of the
  // strip that mostly changed is one list row high (the list's focus outline around it is a
  // line), and the recipes window came beside the hub.
  int run = 0, longest = 0, longestEnd = -1;
  for (int y = 0; y < hub.height; ++y) {
    int changed = 0;
    for (int x = 30; x < strip - 30; ++x) changed += hub.differs(chosen, x, y);
    run = changed * 2 > strip - 60 ? run + 1 : 0;
    if (run > longest) longest = run, longestEnd = y;
  }
  EXPECT_GT(longest, 12);
  EXPECT_LT(longest, 40);
  // Rows are some 26 pixels high from about 70 down: the second starts below 85, ends above 140.
  EXPECT_GT(longestEnd - longest, 85);
  EXPECT_LT(longestEnd, 140);
  EXPECT_GT(Changed(hub, chosen, strip, hub.width).pixels, long(hub.width) * hub.height / 4);

  // The recipes window's form, placed as its file gives it. Each field has its word in the column left of it: the white words
  // there make ten bands of rows (Name to Effect), none of which the hub's frame has.
  const EditorFrames::Place form(chosen, 2.4, 1.6);
  auto px = [&](double x) { return form.x(x); };
  auto py = [&](double y) { return form.y(y); };
  auto white = [](const Frame &f, int x, int y, int floor) {
    const unsigned char *p = &f.rgb[(size_t(y) * f.width + x) * 3];
    return p[0] > floor && p[1] > floor && p[2] > floor;
  };
  auto bands = [&](const Frame &f) {
    int n = 0;
    bool was = false;
    for (int y = py(-0.02); y < py(-1.45); ++y) {
      bool on = false;
      for (int x = px(0.65); x < px(0.87) && !on; ++x) on = white(f, x, y, 200);
      n += on && !was;
      was = on;
    }
    return n;
  };
  EXPECT_EQ(bands(chosen), 10);
  EXPECT_EQ(bands(hub), 0);
  // A button's word reads to its foot: in the ingredients' "Add" the lower half of the word's
  // rows holds about as many white pixels as the upper half (a glyph shaded dark towards its
  // bottom left some 1 in 6 there).
  int wordTop = -1, wordBottom = -1;
  for (int y = py(-1.12); y < py(-1.19); ++y)
    for (int x = px(0.88); x < px(1.12); ++x)
      if (white(chosen, x, y, 120)) {
        if (wordTop < 0) wordTop = y;
        wordBottom = y;
      }
  ASSERT_GT(wordBottom - wordTop, 8);
  long upper = 0, lower = 0;
  for (int y = wordTop; y <= wordBottom; ++y)
    for (int x = px(0.88); x < px(1.12); ++x)
      if (white(chosen, x, y, 200)) (2 * y <= wordTop + wordBottom ? upper : lower)++;
  EXPECT_GT(upper, 40);
  EXPECT_GT(lower * 3, upper * 2);

  // The log: no path build that failed for want of ground, no need the catalogue lacks, and
  // each message on a line of its own.
  EditorFrames::ExpectCleanLog(ReadFile(folder.path("log.txt")));
}
}  // namespace
