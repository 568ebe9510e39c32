// The world-map editor's tabs, property windows, preview and zones worked by clicks in the real
// executable: what each leaves on the map is measured against the frame without it, and a map
// with a zone is saved and drawn alike by a second run that loads it.
#include <gtest/gtest.h>

#include <cmath>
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

const std::string kStart = std::string(EditorFrames::kEnterEditor) +
    "click EditorModeBar map 1 30\n"
    "frames 20\n";
// The tab strip's tabs are no elements: clicked where they show.
const char kLocationsTab[] = "click at 61 40\n";
const char kRoadsTab[] = "click at 252 40\n";
const char kZonesTab[] = "click at 347 40\n";

// A resource "eel" made in the data hub's resources window, back on the map.
const std::string kResource = std::string(EditorFrames::kResourcesWindow) +
    "click GUI_EditorResources new 1 30\n"
    "click GUI_EditorResources nr 17 30\n"
    "type eel\n"
    "click GUI_EditorResources addR 1 30\n"
    "frames 10\n"
    "click EditorModeBar map 1 30\n"
    "frames 20\n";

// A new map; the Zones tab while the scenario has no resource; two places and a road; back on
// Locations; the preview; then a resource "eel" and a zone of it placed by a click at (1200, 700),
// saved as "zones".
std::string MakingSteps() {
  return std::string(kStart) +
         "click GUI_EditorMap newMap 1 30\n"
         "frames 20\n"
         "capture plain.png\n" +
         kZonesTab +
         "frames 10\n"
         "capture zones_empty.png\n" +
         kLocationsTab +
         "frames 10\n"
         "click GUI_EditorMap new 1 30\n"
         "click row GUI_EditorMap l 0 30\n"
         "click at 900 400\n"
         "frames 10\n"
         "click at 1300 600\n"
         "frames 10\n"
         "capture places.png\n" +
         kRoadsTab +
         "frames 10\n"
         "click GUI_EditorMap new 1 30\n"
         "click at 900 400\n"
         "frames 10\n"
         "click at 1300 600\n"
         "frames 10\n"
         "capture road.png\n" +
         kLocationsTab +
         "frames 10\n"
         "capture locations.png\n"
         "click GUI_EditorMap preview 1 30\n"
         "frames 10\n"
         "capture preview.png\n"
         "click GUI_EditorMap preview 1 30\n"
         "frames 10\n" +
         kResource +
         kZonesTab +
         "frames 10\n"
         "click row GUI_EditorMap z 0 30\n"
         "frames 10\n"
         "capture no_zone.png\n"
         "click GUI_EditorMap new 1 30\n"
         "click at 1200 700\n"
         "frames 10\n"
         "capture zone.png\n"
         "click GUI_EditorMap save 1 30\n"
         "frames 10\n"
         "type zones\n"
         "key Enter\n"
         "frames 10\n"
         "close\n";
}

// The same resource made again (the map keeps the zone's resource by its key), the map loaded,
// its zones shown for that resource.
std::string LoadingSteps() {
  return std::string(kStart) + kResource +
         "click GUI_EditorMap load 1 30\n"
         "frames 10\n"
         "type zones.map\n"
         "key Enter\n"
         "frames 20\n" +
         kZonesTab +
         "frames 10\n"
         "click row GUI_EditorMap z 0 30\n"
         "frames 10\n"
         "capture zone_loaded.png\n"
         "close\n";
}

// The map's part of the frame: right of the map window, below the mode bar.
constexpr int kMapLeft = 420, kMapTop = 60;

TEST(EditorMapTools, TabsWindowsPreviewAndAClickedZoneDrawWhatTheyHoldAndTheZoneComesBack) {
  Ko::Test::XServer x(1920, 1200);
  ASSERT_TRUE(x.started()) << x.why();
  Ko::Test::TempFolder making("ko_editor_map_make_"), loading("ko_editor_map_load_");
  ASSERT_EQ(RunSteps(making, x, MakingSteps()), 0) << ReadFile(making.path("err.txt"));
  const std::filesystem::path map = making.path("zones.map");
  ASSERT_TRUE(std::filesystem::exists(map));
  std::filesystem::copy_file(map, loading.path("zones.map"));
  ASSERT_EQ(RunSteps(loading, x, LoadingSteps()), 0) << ReadFile(loading.path("err.txt"));
  for (const Ko::Test::TempFolder *run : {&making, &loading}) EditorFrames::ExpectCleanLog(ReadFile(run->path("log.txt")));

  auto frame = [](const Ko::Test::TempFolder &run, const char *name) {
    Frame f = ReadFrame(run.path(name));
    EXPECT_EQ(f.width, 1856) << name;
    EXPECT_EQ(f.height, 1044) << name;
    return f;
  };
  const Frame plain = frame(making, "plain.png"), zonesEmpty = frame(making, "zones_empty.png"),
              places = frame(making, "places.png"), road = frame(making, "road.png"),
              locations = frame(making, "locations.png"), preview = frame(making, "preview.png"),
              noZone = frame(making, "no_zone.png"), zone = frame(making, "zone.png"),
              zoneLoaded = frame(loading, "zone_loaded.png");
  ASSERT_EQ(zoneLoaded.width, 1856);
  const long mapArea = long(plain.width - kMapLeft) * (plain.height - kMapTop);

  // The Zones tab of a scenario without resources shows an empty list; the map under it keeps
  // its colours (the list's drawing once tinted the whole ground).
  EXPECT_LT(Changed(plain, zonesEmpty, kMapLeft, plain.width, kMapTop).pixels * 100, mapArea);

  // The road's window opens beside the map window while its points are placed, and closes with
  // the Locations tab: its rect is the frame before the road again.
  const int wx0 = 407, wx1 = 669, wy0 = 262, wy1 = 578;
  const long windowArea = long(wx1 - wx0) * (wy1 - wy0);
  EXPECT_GT(Changed(places, road, wx0, wx1, wy0, wy1).pixels * 2, windowArea);
  EXPECT_LT(Changed(places, locations, wx0, wx1, wy0, wy1).pixels * 50, windowArea);

  // The preview draws the places and the road as the game does, on the same ground: outside
  // the box around them the map is unchanged, inside it something is.
  const int bx0 = 860, bx1 = 1340, by0 = 360, by1 = 640;
  const long inBox = Changed(locations, preview, bx0, bx1, by0, by1).pixels;
  EXPECT_GT(inBox, 100);
  EXPECT_LT(Changed(locations, preview, kMapLeft, plain.width, kMapTop).pixels - inBox, mapArea / 100);

  // A zone placed by a click keeps its radius of one map unit, a soft disc half the screen's
  // height across, denser toward its centre: the ground changed at its centre and at 400
  // pixels from it, more at the centre, and not at 620.
  const int cx = 1200, cy = 700;
  auto darkening = [&](const Frame &with, int x, int y) {
    const unsigned char *a = &noZone.rgb[(size_t(y) * noZone.width + x) * 3], *b = &with.rgb[(size_t(y) * with.width + x) * 3];
    return (a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2]);
  };
  for (const auto &[dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}}) {
    EXPECT_GT(darkening(zone, cx + 12 * dx, cy + 12 * dy), 60) << dx << "," << dy;
    EXPECT_GT(darkening(zone, cx + 400 * dx, cy + 400 * dy), 8) << dx << "," << dy;
    EXPECT_GT(darkening(zone, cx + 12 * dx, cy + 12 * dy), darkening(zone, cx + 400 * dx, cy + 400 * dy) + 30);
    EXPECT_FALSE(noZone.differs(zone, cx + 620 * dx, cy + 620 * dy)) << dx << "," << dy;
  }
  // Saved and loaded, the zone is drawn alike.
  const long discBox = long(800) * 600;
  EXPECT_GT(Changed(noZone, zone, cx - 400, cx + 400, cy - 400, cy + 200).pixels * 2, discBox);
  EXPECT_LT(Changed(zone, zoneLoaded, cx - 400, cx + 400, cy - 400, cy + 200).pixels * 50, discBox);
}
}  // namespace
