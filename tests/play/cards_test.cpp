// The persuasion cards played in the real executable by their step file, as a player comes to
// them: the staff list's hiring, the first applicant's offer and its cards button, the start, cards
// laid on skills for each trait and the bet. Every bet must score the cards by the trait's
// factors and win exactly when it reaches the trait's target; more than half of the traits won
// persuades, and the result must be the offer's, shown in the cards window and in the message
// box over the offer. The card laid and the result are checked by what is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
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
using Play::Picture;
using Play::ReadFile;
using Play::Values;

struct Bet {
  std::string trait;
  int hidden = 0, threshold = 0, won = 0;
  int played[5] = {};
  double score = 0;
};
std::vector<Bet> Bets(const std::string &report) {
  std::vector<Bet> bets;
  for (const std::string &line : Lines(report, "cards")) {
    Bet b;
    std::istringstream in(line);
    in >> b.trait >> b.hidden;
    for (int &n : b.played) in >> n;
    in >> b.threshold >> b.score >> b.won;
    bets.push_back(b);
  }
  return bets;
}
std::vector<int> Hand(const std::string &report) {
  std::vector<int> left(5);
  std::istringstream in(Values(report).at("hand"));
  for (int &n : left) in >> n;
  return left;
}

// How much a card on a skill counts against a trait, by the trait's modifier for the skill.
double Factor(int m) { return m >= 3 ? 2.0 : m >= 1 ? 1.25 : m >= -1 ? 1.0 : m >= -3 ? 0.5 : 0.0; }

// A box of the cards window (its own coordinates: right from its left edge, down from its top
// as negative y) as fractions of the 1024 x 768 screen; the window spans -0.9..0.9 by -0.6..0.6.
struct Box {
  double x0, y0, x1, y1;
};
Box InWindow(double left, double top, double right, double bottom) {
  auto fx = [](double lx) { return (-0.9 + lx + 4.0 / 3) / (8.0 / 3); };
  auto fy = [](double ly) { return (1 - (0.6 + ly)) / 2; };
  return {fx(left), fy(top), fx(right), fy(bottom)};
}
double Changed(const Picture &a, const Picture &b, const Box &box) {
  return ChangedShare(a, b, box.x0, box.y0, box.x1, box.y1);
}
// Of the pixels in the box that differ from the other picture, the mean green less the mean red.
double GreenOverRed(const Picture &a, const Picture &without, const Box &box) {
  const int ax = int(box.x0 * a.width), ay = int(box.y0 * a.height), bx = int(box.x1 * a.width),
            by = int(box.y1 * a.height);
  double sum = 0;
  int n = 0;
  for (int y = ay; y < by; ++y)
    for (int x = ax; x < bx; ++x) {
      const size_t i = (size_t(y) * a.width + x) * 3;
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.rgb[i + c]) - int(without.rgb[i + c])));
      if (most <= 60) continue;
      sum += int(a.rgb[i + 1]) - int(a.rgb[i]);
      ++n;
    }
  return n ? sum / n : 0;
}

TEST(PersuasionCards, TheCardsFromAnOfferScoreByTheTraitsAndTheirResultComesBackToTheOffer) {
  Ko::Test::TempFolder folder("ko_cards_");
  std::ofstream(folder.path("steps.txt"), std::ios::binary) << ReadFile(KO_STEPS_DIR "/cards.steps");
  ASSERT_EQ(Play::RunDriven(folder, KO_GAME_PROGRAM, KO_PROJECT_PAK), 0) << ReadFile(folder.path("err.txt"));

  const std::string before = ReadFile(folder.path("offer.txt")), outcome = ReadFile(folder.path("outcome.txt"));
  const Play::Offer was = Play::ReadOffer(before);
  EXPECT_EQ(was.persuaded, 0);
  EXPECT_EQ(was.arrows, std::vector<std::string>(4, "-"));
  std::vector<int> skills;
  {
    std::istringstream in(Values(before).at("skills"));
    for (int level; in >> level;) skills.push_back(level);
  }
  ASSERT_EQ(skills.size(), 5u);

  // A card laid on wisdom leaves its hand; the right button takes it back.
  const std::string laid = ReadFile(folder.path("laid.txt")), taken = ReadFile(folder.path("taken.txt"));
  std::vector<int> hand = skills;
  hand[4] -= 1;
  EXPECT_EQ(Hand(laid), hand);
  EXPECT_EQ(Hand(taken), skills);

  // Every trait of the applicant bet on in its order, hidden ones too, while cards were left.
  const auto traits = Play::OfferTraits(before);
  const std::vector<Bet> bets = Bets(outcome);
  ASSERT_EQ(traits.size(), 4u) << "the step file lays cards for four traits";
  ASSERT_EQ(bets.size(), traits.size());
  // The cards the step file lays: deception and oratory (wisdom taken back), intimidation twice
  // on its only card, passion, wisdom.
  const int laidOn[4][5] = {{0, 1, 0, 1, 0}, {1, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 1}};
  std::vector<int> left = skills;
  int won = 0;
  for (size_t i = 0; i < bets.size(); ++i) {
    const Bet &b = bets[i];
    SCOPED_TRACE("bet " + std::to_string(i) + " on " + b.trait);
    EXPECT_EQ(b.trait, traits[i].first);
    EXPECT_EQ(b.hidden, traits[i].second);
    ASSERT_TRUE(Play::TraitModifiers().count(b.trait));
    const std::vector<int> &m = Play::TraitModifiers().at(b.trait);
    double score = 0;
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(b.played[k], laidOn[i][k]) << "skill " << k;
      score += b.played[k] * Factor(m[k]);
      left[k] -= b.played[k];
    }
    // The target is the applicant's level and up to two more.
    EXPECT_GE(b.threshold, was.level);
    EXPECT_LE(b.threshold, was.level + 2);
    EXPECT_NEAR(b.score, score, 1e-3);
    EXPECT_EQ(b.won, score >= b.threshold ? 1 : 0);
    won += b.won;
  }
  EXPECT_EQ(Hand(outcome), left);
  std::istringstream wonLine(Values(outcome).at("hand"));
  std::string word;
  int counted = -1;
  for (int k = 0; k < 5; ++k) wonLine >> word;
  wonLine >> word >> counted;
  EXPECT_EQ(counted, won);
  const bool success = 2 * won - int(traits.size()) > 0;

  // The cards window said it before it closed; the offer has the result, and the message box too.
  const std::string result = ReadFile(folder.path("result.txt"));
  EXPECT_EQ(Values(result).at("cardsresult"), success ? "1 Persuasion successful!" : "1 Persuasion failed...");
  int index = -1;
  const std::string message = Play::CheckOutcome(was, outcome, success, index);
  EXPECT_EQ(Values(outcome).at("alert"), "1 " + message);
  const std::string after = ReadFile(folder.path("after.txt"));
  EXPECT_EQ(Values(after).at("alert").substr(0, 2), "0 ");
  EXPECT_EQ(Play::ReadOffer(after).shown, 1);

  Picture offer, cards, trait0, laidPic, takenPic, score0, resultPic, boxed, unboxed;
  for (auto [picture, name] : {std::pair{&offer, "offer.png"}, {&cards, "cards.png"}, {&trait0, "trait0.png"},
                               {&laidPic, "laid.png"}, {&takenPic, "taken.png"}, {&score0, "score0.png"},
                               {&resultPic, "result.png"}, {&boxed, "outcome.png"}, {&unboxed, "offer_after.png"}}) {
    ASSERT_TRUE(picture->read(folder.path(name))) << name;
    ASSERT_EQ(picture->width, 1024);
    ASSERT_EQ(picture->height, 768);
  }
  // The card laid on wisdom: its card picture lit and "x1" beside it, against the trait before;
  // taken back, both are as before; the oratory row beside it never changed.
  const Box wisdomCard = InWindow(0.42, -0.92, 0.64, -1.02), oratoryCard = InWindow(0.42, -0.53, 0.64, -0.63);
  EXPECT_GT(Changed(laidPic, trait0, wisdomCard), 0.15);
  EXPECT_LT(Changed(takenPic, trait0, wisdomCard), 0.02);
  EXPECT_LT(Changed(laidPic, trait0, oratoryCard), 0.02);
  // The first bet's score under the trait, green when it won and red when it lost.
  const Box scoreBox = InWindow(1.1, -0.92, 1.5, -1.0);
  EXPECT_GT(Changed(score0, trait0, scoreBox), 0.03);
  const double green = GreenOverRed(score0, trait0, scoreBox);
  if (bets[0].won) EXPECT_GT(green, 60);
  else EXPECT_LT(green, -60);
  // The result's words on the window's right, where nothing was before the start.
  EXPECT_GT(Changed(resultPic, cards, InWindow(1.0, -0.5, 1.7, -0.72)), 0.03);
  // The message box over the offer, against the offer without it; the offer's buttons under it
  // are as they were; the term that changed carries its arrow.
  EXPECT_GT(ChangedShare(boxed, unboxed, 0.28, 0.35, 0.72, 0.65), 0.1);
  EXPECT_LT(ChangedShare(boxed, unboxed, 0.25, 0.67, 0.75, 0.73), 0.02);
  if (success) {
    const double top = 0.42 + 0.0404 * index;
    EXPECT_GT(ChangedShare(offer, unboxed, 0.485, top, 0.505, top + 0.025), 0.5);
  }
}
}  // namespace
