// The icon table's pictures: a row read from the table, drawn on its badge or bare.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tools/kocontent/glyph_icons.h"

namespace Ko::ContentTest {
namespace {
// The table's rows read from a file of the text.
std::map<std::string, Tool::IconRow> Rows(const std::string &text) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ko_icons_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt");
  std::ofstream(file, std::ios::binary) << text;
  std::map<std::string, Tool::IconRow> rows;
  std::string error;
  EXPECT_TRUE(Tool::ReadIconTable(file.string(), rows, error)) << error;
  std::filesystem::remove(file);
  return rows;
}

// The lowest row of the column with a nearly white, opaque pixel; -1 for none.
int LowestWhite(Tool::Canvas &c, int x) {
  for (int y = c.h - 1; y >= 0; --y) {
    const std::uint8_t *p = c.at(x, y);
    if (p[0] > 200 && p[1] > 200 && p[2] > 200 && p[3] > 200) return y;
  }
  return -1;
}

// A bare picture stands alone, filling the icon, for the game to tint: no badge around it, where
// the badged one has its disc; and its glyph is drawn larger, as the badge's margin goes.
TEST(IconTable, ABareRowDrawsItsPictureAloneAndLarger) {
  auto rows = Rows("m={symbol=arrow dir=down bare=1}\nb={symbol=arrow dir=down tint=[0.3 0.6 0.3]}\n"
                   "z={symbol=arrow dir=down bare=0}\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows["m"].bare);
  EXPECT_FALSE(rows["b"].bare);
  EXPECT_FALSE(rows["z"].bare);
  Tool::Canvas bare, badged;
  std::string reason;
  ASSERT_TRUE(Tool::DrawTableIcon(rows["m"], 64, bare, reason)) << reason;
  ASSERT_TRUE(Tool::DrawTableIcon(rows["b"], 64, badged, reason)) << reason;
  // Left of the arrow's shaft, inside the badge's disc: the badge's green there, nothing bare.
  for (auto [x, y] : {std::pair{10, 32}, {54, 32}, {32, 4}}) {
    EXPECT_EQ(bare.at(x, y)[3], 0) << x << "," << y;
    EXPECT_EQ(badged.at(x, y)[3], 255) << x << "," << y;
    EXPECT_GT(badged.at(x, y)[1], badged.at(x, y)[0]) << x << "," << y;
  }
  // The arrow's tip reaches further down the icon bare than on the badge.
  const int bareTip = LowestWhite(bare, 32), badgedTip = LowestWhite(badged, 32);
  ASSERT_GE(badgedTip, 0);
  EXPECT_GT(bareTip, badgedTip + 4);
}
}  // namespace
}  // namespace Ko::ContentTest
