// The hiring window opened from the worker list of a sandbox game on the real start-up: each of
// its five profession filters takes a click at its middle, as a player gives it, and a filter
// clicked off takes its profession's applicants off the list while the others stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "game/characters/job_market.h"
#include "game/gui/game_gui.h"
#include "game/play/played_day.h"
#include "support/play_session.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

// How many listed applicants' profession keys start with the word.
Int Listed(const char16_t *word) {
  Int n = 0;
  for (Int v = 0; v < guiWorkerHire.list.visCount; ++v)
    if (const WannabeWorker *a = guiWorkerHire.list.visToData(v); a && TextStartsWith(a->professionKey(), word, true)) ++n;
  return n;
}

TEST(StaffHiring, EachFilterOfTheHiringWindowTakesAClickAndHidesItsProfession) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  std::string error;
  ASSERT_TRUE(game.steps(PlayedDay::Steps("sandbox_day.steps", "# A room of 5"), &error)) << error;
  ASSERT_TRUE(game.steps("click GUI_SideMenu wrks 1 30\nclick GUI_WorkerList hire 1 30\nwait shown GUI_WorkerHire hire 1 30\n",
                         &error))
      << error;
  // The button of each filter and the word its profession keys start with; the croupiers are
  // left out, since a new sandbox has none to hire.
  const struct {
    const char16_t *button;
    const char16_t *word;
  } filters[] = {{u"w1", u"laborer"}, {u"w2", u"waiter"}, {u"w3", u"guard"}, {u"w4", u"cook"}};
  for (const auto &f : filters) ASSERT_GT(Listed(f.word), 0) << "no " << Ko::Test::Text(String(f.word)) << " to hire";
  for (const auto &f : filters) {
    const std::string click = "click GUI_WorkerHire " + Ko::Test::Text(String(f.button)) + " 1 30\n";
    SCOPED_TRACE(click);
    std::vector<Int> before;
    for (const auto &g : filters) before.push_back(Listed(g.word));
    ASSERT_TRUE(game.steps(click, &error)) << error;
    EXPECT_FALSE(guiWorkerHire.get<Button>(f.button, GO_BUTTON).on);
    for (size_t k = 0; k < std::size(filters); ++k)
      EXPECT_EQ(Listed(filters[k].word), filters[k].word == f.word ? 0 : before[k]) << Ko::Test::Text(String(filters[k].word));
    ASSERT_TRUE(game.steps(click, &error)) << error;
    EXPECT_EQ(Listed(f.word), before[&f - filters]);
  }
}
}  // namespace
