// Darts played in the real executable by its step file, as a player comes to them: the board
// unlocked in the upgrade tree, found by its name in the shop's search, bought and set down, its
// ring's entry, five rounds thrown by the mouse against the rival, the summaries clicked away. The throws the game reports must score
// by the distance rule, the totals and the rounds must follow from them, the scoreboard must show
// the totals, and back in play the result must be among the notifications, drawn in its popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/driven_game.h"
#include "support/picture_change.h"
#include "support/report_lines.h"
#include "support/temp_folder.h"

namespace {
using Play::Lines;
using Play::ReadFile;
using Play::Values;
using Play::ChangedShare;
using Play::Picture;

struct Throw {
  std::string side;
  int round = 0, board = 0, points = 0;
  double distance = 0;
};

std::vector<Throw> Throws(const std::string &report) {
  std::vector<Throw> throws;
  for (const std::string &line : Lines(report, "dart")) {
    Throw t;
    std::istringstream in(line);
    in >> t.side >> t.round >> t.board >> t.distance >> t.points;
    throws.push_back(t);
  }
  return throws;
}

// A dart on the board scores the nearest whole number to 1 over its distance from the centre,
// the distance taken as at least 0.02; one off the board scores nothing.
int Rule(const Throw &t) { return t.board ? int(std::floor(1 / std::max(t.distance, 0.02) + 0.5)) : 0; }

TEST(Darts, APlayedGameScoresByTheRulesAndItsResultComesBackToPlay) {
  Ko::Test::TempFolder folder("ko_darts_");
  std::ofstream(folder.path("steps.txt"), std::ios::binary) << ReadFile(KO_STEPS_DIR "/darts.steps");
  ASSERT_EQ(Play::RunDriven(folder, KO_GAME_PROGRAM, KO_PROJECT_PAK), 0) << ReadFile(folder.path("err.txt"));

  // Unlocked by the upgrade tree's clicks: its darts step bought after the beds beside it, a
  // point each, none bought at the start.
  EXPECT_EQ(Values(ReadFile(folder.path("start.txt"))).at("upgrades"), "10 0 bought");
  EXPECT_EQ(Values(ReadFile(folder.path("upgrades.txt"))).at("upgrades"), "10 2 bought beds darts");

  // Bought: the first dart board the search shows stands in the world, its price paid.
  const auto start = Values(ReadFile(folder.path("start.txt")));
  const auto bought = Values(ReadFile(folder.path("bought.txt")));
  const std::string boughtReport = ReadFile(folder.path("bought.txt"));
  std::vector<std::string> boards;
  for (const std::string &o : Lines(boughtReport, "object"))
    if (o.rfind("target", 0) == 0) boards.push_back(o.substr(0, o.find(' ')));
  EXPECT_EQ(boards, std::vector<std::string>{"target1"});
  EXPECT_EQ(std::atoi(start.at("gold").c_str()) - std::atoi(bought.at("gold").c_str()), 60);
  EXPECT_EQ(Values(ReadFile(folder.path("start_darts.txt"))).at("mode"), "6");

  // The game's summary: fifteen darts a side, five rounds of three each, every one scored by the
  // rule; the totals, the scoreboard's numbers and the rounds won follow from them.
  const std::string end = ReadFile(folder.path("end.txt"));
  const std::vector<Throw> throws = Throws(end);
  ASSERT_EQ(throws.size(), 30u);
  int total[2] = {}, byRound[5][2] = {}, onBoard = 0;
  for (const Throw &t : throws) {
    const int side = t.side == "player" ? 0 : 1;
    ASSERT_TRUE(t.side == "player" || t.side == "rival") << t.side;
    ASSERT_TRUE(t.round >= 0 && t.round < 5);
    EXPECT_EQ(t.points, Rule(t)) << t.side << " round " << t.round << " at " << t.distance;
    total[side] += t.points;
    byRound[t.round][side] += t.points;
    onBoard += t.board;
  }
  for (int r = 0; r < 5; ++r) {
    int darts[2] = {};
    for (const Throw &t : throws)
      if (t.round == r) ++darts[t.side == "player" ? 0 : 1];
    EXPECT_EQ(darts[0], 3) << "round " << r;
    EXPECT_EQ(darts[1], 3) << "round " << r;
  }
  // Most darts of both sides land on the board: the aim and the scatter are about its centre.
  EXPECT_GE(onBoard, 20);
  int won[2] = {};
  for (auto &r : byRound) {
    if (r[0] > r[1]) ++won[0];
    if (r[1] > r[0]) ++won[1];
  }
  std::ostringstream totals, board, rounds;
  totals << total[0] << " " << total[1] << " rounds " << won[0] << " " << won[1] << " solo 0";
  board << total[0] << " " << total[1];
  const auto endValues = Values(end);
  EXPECT_EQ(endValues.at("darts"), totals.str());
  EXPECT_EQ(endValues.at("scoreboard"), board.str());
  // The middle of the game shows the running totals of the darts thrown by then.
  const std::string middle = ReadFile(folder.path("middle.txt"));
  int sum[2] = {};
  for (const Throw &t : Throws(middle)) sum[t.side == "player" ? 0 : 1] += t.points;
  std::ostringstream running;
  running << sum[0] << " " << sum[1];
  EXPECT_EQ(Values(middle).at("scoreboard"), running.str());

  // Back in play: the board stands again where it was, the result is among the notifications,
  // and its popup is drawn over the play screen.
  const std::string played = ReadFile(folder.path("played.txt"));
  const auto playedValues = Values(played);
  EXPECT_EQ(playedValues.at("mode"), "1");
  std::ostringstream note;
  if (total[0] > total[1]) note << "You won at darts, " << total[0] << " to " << total[1] << ".";
  else if (total[0] < total[1]) note << "You lost at darts, " << total[0] << " to " << total[1] << ".";
  else note << "Darts ended in a draw, " << total[0] << " to " << total[1] << ".";
  // The game's own news comes after it (the clock runs), so the result is looked for by name: once
  // in play, and not before the game was left.
  const std::vector<std::string> notes = Lines(played, "note"), earlier = Lines(end, "note");
  EXPECT_EQ(std::count(notes.begin(), notes.end(), note.str()), 1) << note.str();
  EXPECT_EQ(std::count(earlier.begin(), earlier.end(), note.str()), 0);
  std::vector<std::string> standing;
  for (const std::string &o : Lines(played, "object"))
    if (o.rfind("target1 ", 0) == 0) standing.push_back(o);
  EXPECT_EQ(standing.size(), 1u);

  // The popup's box at the top right, against the same screen before the game, when no popup
  // showed.
  Picture before, after;
  ASSERT_TRUE(before.read(folder.path("bought.png")));
  ASSERT_TRUE(after.read(folder.path("played.png")));
  ASSERT_EQ(before.width, after.width);
  ASSERT_EQ(before.height, after.height);
  EXPECT_GT(ChangedShare(before, after, 0.64, 0.02, 0.92, 0.28), 0.3);
  // The rest of the play screen is as it was: the camera came back to where it stood.
  EXPECT_LT(ChangedShare(before, after, 0.2, 0.4, 0.8, 0.8), 0.02);
}
}  // namespace
