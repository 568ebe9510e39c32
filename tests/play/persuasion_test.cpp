// The persuasion wheel played in the real executable by its step file, as a player comes to it:
// the staff list's hiring, the first applicant's offer and its wheel button, the help panel over
// the wheel, a spin and a stop for each known trait, each turn's result on its face. Every turn must score by the skills, the
// trait's modifiers and the sectors used before; the average decides the result, whose change
// must be the offer's and within its outcome's range; the offer marks the term, and the message
// box with the result is drawn over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "play/persuasion_checks.h"
#include "support/driven_game.h"
#include "support/picture_change.h"
#include "support/report_lines.h"
#include "support/temp_folder.h"

namespace {
using Play::ChangedShare;
using Play::Lines;
using Play::Offer;
using Play::ReadOffer;
using Play::Picture;
using Play::ReadFile;
using Play::Values;

struct Turn {
  std::string trait;
  int sector = 0, score = 0;
};

TEST(Persuasion, TheWheelFromAnOfferScoresByTheRulesAndItsResultComesBackToTheOffer) {
  Ko::Test::TempFolder folder("ko_persuasion_");
  std::ofstream(folder.path("steps.txt"), std::ios::binary) << ReadFile(KO_STEPS_DIR "/persuasion.steps");
  ASSERT_EQ(Play::RunDriven(folder, KO_GAME_PROGRAM, KO_PROJECT_PAK), 0) << ReadFile(folder.path("err.txt"));

  const std::string before = ReadFile(folder.path("offer.txt")), outcome = ReadFile(folder.path("outcome.txt"));
  const Offer was = ReadOffer(before);
  EXPECT_EQ(was.persuaded, 0);
  EXPECT_EQ(was.shown, 1);
  EXPECT_EQ(was.arrows, std::vector<std::string>(4, "-"));

  // One turn for each known trait, in the applicant's order.
  std::vector<std::string> known;
  for (const std::string &line : Lines(before, "trait")) {
    std::istringstream in(line);
    std::string key;
    int hidden = 0;
    in >> key >> hidden;
    if (!hidden) known.push_back(key);
  }
  std::vector<Turn> turns;
  for (const std::string &line : Lines(outcome, "wheel")) {
    Turn t;
    std::istringstream in(line);
    in >> t.trait >> t.sector >> t.score;
    turns.push_back(t);
  }
  ASSERT_FALSE(turns.empty());
  ASSERT_EQ(turns.size(), known.size());
  // The stopped turn's report already held the first, as it stood then.
  const std::vector<std::string> first = Lines(ReadFile(folder.path("stopped.txt")), "wheel");
  ASSERT_EQ(first.size(), 1u);

  // Each scores the innkeeper's level of the skill under the marker, the trait's modifier for it
  // and the applicant's level (the value subtracted is minus the level); a sector used by an
  // earlier turn scores -10.
  std::vector<int> skills;
  {
    std::istringstream in(Values(outcome).at("skills"));
    for (int level; in >> level;) skills.push_back(level);
  }
  ASSERT_EQ(skills.size(), 5u);
  double total = 0;
  std::vector<int> used;
  for (size_t i = 0; i < turns.size(); ++i) {
    const Turn &t = turns[i];
    EXPECT_EQ(t.trait, known[i]);
    ASSERT_TRUE(t.sector >= 0 && t.sector < 5) << t.sector;
    ASSERT_TRUE(Play::TraitModifiers().count(t.trait)) << t.trait;
    const bool again = std::find(used.begin(), used.end(), t.sector) != used.end();
    const int expected = again ? -10 : was.level + skills[t.sector] + Play::TraitModifiers().at(t.trait)[t.sector];
    EXPECT_EQ(t.score, expected) << "turn " << i << " " << t.trait << " on sector " << t.sector;
    if (i == 0) {
      std::ostringstream line;
      line << t.trait << " " << t.sector << " " << t.score;
      EXPECT_EQ(first[0], line.str());
    }
    used.push_back(t.sector);
    total += t.score;
  }
  const bool success = total / double(turns.size()) > 0.1;

  // The result on the applicant, and the offer's marks.
  int index = -1;
  const std::string message = Play::CheckOutcome(was, outcome, success, index);

  // The message box says it over the offer, and goes by its close button.
  EXPECT_EQ(Values(outcome).at("alert"), "1 " + message);
  const std::string after = ReadFile(folder.path("after.txt"));
  EXPECT_EQ(Values(after).at("alert").substr(0, 2), "0 ");
  EXPECT_EQ(ReadOffer(after).shown, 1);

  Picture offer, wheel, help, closed, turn2, boxed, unboxed;
  for (auto [picture, name] :
       {std::pair{&offer, "offer.png"}, {&wheel, "wheel.png"}, {&help, "help.png"}, {&closed, "closed.png"},
        {&turn2, "turn2.png"}, {&boxed, "outcome.png"}, {&unboxed, "offer_after.png"}}) {
    ASSERT_TRUE(picture->read(folder.path(name))) << name;
    ASSERT_EQ(picture->width, offer.width);
    ASSERT_EQ(picture->height, offer.height);
  }
  // The message box in the middle of the screen, against the offer without it: its frame and its
  // words (the box is of the offer's wood, so less than all of it differs); the offer's buttons
  // under it are as they were.
  EXPECT_GT(ChangedShare(boxed, unboxed, 0.28, 0.35, 0.72, 0.65), 0.1);
  EXPECT_LT(ChangedShare(boxed, unboxed, 0.25, 0.67, 0.75, 0.73), 0.02);
  // The offer's term that changed carries its arrow, which the offer before the game did not; the
  // arrows are 0.04 of the screen apart.
  if (success) {
    const double top = 0.42 + 0.0404 * index;
    EXPECT_GT(ChangedShare(offer, unboxed, 0.485, top, 0.505, top + 0.025), 0.5);
  }
  // The help panel over the wheel, against the wheel after it closed; the wheel stays the same
  // under and around it.
  EXPECT_GT(ChangedShare(help, closed, 0.32, 0.3, 0.68, 0.7), 0.3);
  EXPECT_LT(ChangedShare(wheel, closed, 0.05, 0.05, 0.95, 0.95), 0.02);
  // The first turn's result on its face, the top one of the column left of the wheel, empty
  // before the turn.
  EXPECT_GT(ChangedShare(closed, turn2, 0.19, 0.33, 0.225, 0.38), 0.3);
}
}  // namespace
