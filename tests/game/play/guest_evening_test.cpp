// Guests in a tavern a player built, on the real start-up: the first part of the played day's
// step file builds, furnishes and staffs the room and prices the menu through the windows; the
// tavern then stays open for two game days at the fastest speed. Guests must come as the arrival
// rules promise, drinks must be served, and every sale must be paid at its menu price into the
// day's book. Every four game hours a line tells how the evening goes (who came, the orders by
// state, the goods still lying outside, what the menu offers), and the end tells what was served.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/task.h"
#include "game/characters/character.h"
#include "game/frame/game_clock.h"
#include "game/objects/game_object.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "support/play_session.h"

namespace {
using namespace Ko;

std::string Text(const String &s) { return std::string(String8(s)()); }

// The played day's steps up to the tavern's opening: the tavern as a player sets it up.
std::string SetUpSteps() {
  std::ifstream in(KO_SOURCE_DIR "/tests/play/sandbox_day.steps");
  std::string steps;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("click GUI_Hud openClose", 0) == 0) return steps;
    steps += line + "\n";
  }
  return std::string();
}

// Guests that must come in two open days. The chance guests of an open tavern come when their
// countdown runs out: it runs at 0.2, 0.4 and 0.8 of the game's time in the day's second, third
// and last quarter, and is set anew to at most 2 x G / fame seconds, G the guests present. From
// 8 o'clock of the first day to midnight of the second that is 200 + 210 = 410 seconds of
// countdown (an hour is 25 seconds: 4 h x 0.2 + 6 h x 1.2 on the first day, 6 h x 0.2 + 6 h x
// 1.2 on the second); with A arrivals G stays at most A, so A x 2A >= 410 and at least 15 come.
constexpr Int kLeastEntered = 15;

TEST(GuestEvening, TwoOpenDaysBringGuestsAndBookEverySaleAtItsMenuPrice) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  const std::string setUp = SetUpSteps();
  ASSERT_FALSE(setUp.empty()) << "the played day's step file has no opening";
  std::string error;
  ASSERT_TRUE(game.steps(setUp, &error)) << error;
  // A new sandbox tavern's guests only drink: hunger comes with fame. The need unlocked as a
  // scenario's script unlocks it, so that the menu's meal is ordered too.
  ASSERT_TRUE(game.steps("script NeedLock('Eat', false)\nclick GUI_Hud openClose 1 30\nscript GameSpeed(4)\nframes 2\n",
                         &error))
      << error;
  ASSERT_TRUE(tavernState.tavernOpen);
  // The menu's prices as the player set them; nothing changes them while the days run.
  std::vector<std::pair<String, Int>> prices;
  for (Int m = 0; m < tavernState.menuPositions.count(); ++m)
    prices.emplace_back(tavernState.menuPositions[m].key, tavernState.menuPositions[m].price);
  ASSERT_EQ(prices.size(), 2u);
  std::printf("hired:");
  for (Int i = 0; i < Workers.count(); ++i) std::printf(" %s", Text(Workers[i].professionKey).c_str());
  std::printf("\n");

  double nextLine = 0;
  const bool ran = game.until(
      [&] {
        if (gameClock.totalHours >= nextLine) {
          nextLine = gameClock.totalHours + 4;
          // Packs carry the group in their own list; the group catalogue does not hold them.
          Int lying = 0, status[6] = {};
          for (Int i = 0; i < orderList.count(); ++i) ++status[Max(0, Min(5, orderList[i].status))];
          for (Int i = 0; i < GameObjects.count(); ++i)
            for (Int k = 0; k < GameObjects[i].groups.count(); ++k) lying += GameObjects[i].groups[k] == u"resources";
          std::printf("day %d %05.2f: entered %d, income %d, orders %d %d %d %d %d %d, packs lying %d, menu", int(gameClock.day),
                      double(gameClock.hourOfDay), int(statistics.guestVisits.sumOfLast(-1)), int(tavernState.totalIncome),
                      int(status[0]), int(status[1]), int(status[2]), int(status[3]), int(status[4]), int(status[5]), int(lying));
          for (Int m = 0; m < tavernState.menuPositions.count(); ++m)
            std::printf(" %s %d", Text(tavernState.menuPositions[m].key).c_str(), int(tavernState.menuPositions[m].available));
          std::printf("\n");
          std::fflush(stdout);
        }
        return gameClock.day >= 3;
      },
      400000);
  ASSERT_TRUE(ran) << "the two days did not pass";

  const Int entered = statistics.guestVisits.sumOfLast(-1);
  // What was served, by the book of sales: closed orders leave the order list.
  Int meals = 0, drinks = 0;
  for (Int m = 0; m < tavernState.menuPositions.count(); ++m) {
    const MenuPosition &p = tavernState.menuPositions[m];
    (p.kind == 0 ? meals : drinks) += Max(0, statistics.recipeTotal(p.key, -1));
  }
  std::printf("entered %d, meals %d, drinks %d, income %d\n", int(entered), int(meals), int(drinks),
              int(tavernState.totalIncome));
  EXPECT_GE(entered, kLeastEntered);
  // The lager is carried in by the first afternoon, and the waiter takes orders from then on.
  EXPECT_GT(drinks, 0);

  // Every sale paid its menu price into the day's book, and nothing else came in (tips are
  // still locked in a new sandbox).
  ASSERT_FALSE(tavernState.tipsUnlocked);
  Int paid = 0;
  for (const auto &[key, price] : prices) paid += Max(0, statistics.recipeTotal(key, -1)) * price;
  EXPECT_EQ(tavernState.totalIncome, paid);
  double book = 0;
  for (Int i = 0; i < statistics.income.count(); ++i)
    for (Int d = 0; d < statistics.income[i].values.count(); ++d) book += statistics.income[i].values[d];
  EXPECT_EQ(book, double(paid));
}
}  // namespace
