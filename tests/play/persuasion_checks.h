#pragma once
// What both persuasion games' played tests read and check alike: the trait table the rules give,
// the offer's line in a report, and the result on the applicant against its outcome's rule.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/report_lines.h"

namespace Play {
// How each trait takes the five skills (intimidation, oratory, passion, deception, wisdom).
inline const std::map<std::string, std::vector<int>> &TraitModifiers() {
  static const std::map<std::string, std::vector<int>> table = {
      {"religious", {-2, -2, 0, 3, -4}},     {"gossiper", {-1, 1, 3, -2, -3}}, {"drunkard", {-4, 4, 0, -1, -4}},
      {"smart", {-2, 0, 1, -2, 3}},          {"dull", {3, -3, -3, 1, -3}},     {"greedy", {0, -1, -3, 2, 3}},
      {"lazzy", {2, 0, -3, -1, 3}},          {"workaholic", {1, 0, 2, -3, 1}}, {"speedy", {-1, 0, 3, 0, -1}},
      {"slowpoke", {1, 2, -2, 0, 0}},        {"cheerful", {1, 2, -2, 0, 0}},   {"gloomy", {2, 0, 0, -1, -1}},
      {"lawful", {-3, 1, 2, -4, 4}},         {"loyal", {-2, 2, 2, -2, 0}},     {"sly", {2, 0, -1, 0, -1}},
      {"sickly", {1, -1, -1, 1, 0}},         {"tough", {3, 0, 1, -3, -1}},     {"chaotic", {1, 0, -2, 2, 1}},
      {"brave", {-3, 1, 1, 3, -2}},          {"coward", {3, -1, -2, 0, 0}},    {"instigator", {1, -1, -1, 1, 0}},
      {"perfectionist", {-1, 1, 3, -1, -2}}, {"slacker", {3, -1, -2, 2, -2}},
  };
  return table;
}

struct Offer {
  int salary = 0, motivation = 0, loyalty = 0, level = 0, persuaded = 0, shown = 0;
  std::vector<std::string> arrows;
  int term(int i) const { return i == 0 ? salary : i == 1 ? motivation : i == 2 ? loyalty : level; }
};
inline Offer ReadOffer(const std::string &report) {
  Offer o;
  std::istringstream in(Values(report).at("offer"));
  std::string word;
  in >> o.salary >> o.motivation >> o.loyalty >> o.level >> word >> o.persuaded >> word >> o.shown >> word;
  for (std::string a; in >> a;) o.arrows.push_back(a);
  return o;
}

// The applicant's traits in order: the key and whether it is hidden.
inline std::vector<std::pair<std::string, int>> OfferTraits(const std::string &report) {
  std::vector<std::pair<std::string, int>> traits;
  for (const std::string &line : Lines(report, "trait")) {
    std::istringstream in(line);
    std::pair<std::string, int> t;
    in >> t.first >> t.second;
    traits.push_back(t);
  }
  return traits;
}

// The result on the applicant after the game: on failure no term changed and no arrow; on
// success the term of its outcome changed within its range, the others kept, and the offer marks
// it by an up or a down arrow. The persuasion is spent either way. Gives the message box's words
// ("title|detail") the result must show, and the outcome's index in `index` (-1 on failure).
inline std::string CheckOutcome(const Offer &was, const std::string &outcome, bool success, int &index) {
  const Offer now = ReadOffer(outcome);
  std::istringstream result(Values(outcome).at("persuasion"));
  int kind = -1, change = 0;
  index = -1;
  result >> kind >> index >> change;
  std::string words;
  std::getline(result >> std::ws, words);
  EXPECT_EQ(now.persuaded, 1);
  EXPECT_EQ(now.shown, 1);
  if (!success) {
    index = -1;
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(words, "Failed to persuade the employee...|-");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(now.term(i), was.term(i)) << "term " << i;
    EXPECT_EQ(now.arrows, std::vector<std::string>(4, "-"));
    return "Failed to persuade the employee...";
  }
  struct Outcome {
    int kind;
    const char *detail;
  };
  const Outcome outcomes[4] = {{0, "Employee agreed to lower salary!"},
                               {1, "Employees morale improved!"},
                               {3, "Employees loyality improved!"},
                               {2, "Employees advanced to a higher level!"}};
  if (!(index >= 0 && index < 4)) {
    ADD_FAILURE() << "outcome index " << index;
    return std::string();
  }
  EXPECT_EQ(kind, outcomes[index].kind);
  EXPECT_EQ(words, std::string("Persuasion successful!|") + outcomes[index].detail);
  for (int i = 0; i < 4; ++i)
    if (i != index) EXPECT_EQ(now.term(i), was.term(i)) << "term " << i;
  const int from = was.term(index), to = now.term(index);
  EXPECT_EQ(change, to - from);
  if (index == 0) {
    EXPECT_GE(to, int(std::floor(from * 0.5)));
    EXPECT_LE(to, int(from * 0.8));
  } else if (index == 3) {
    EXPECT_EQ(to, from + 1);
  } else {
    EXPECT_GE(change, 3);
    EXPECT_LE(change, 6);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(now.arrows[i], i != index ? "-" : change >= 0 ? "up" : "down") << i;
  return std::string("Persuasion successful!|") + outcomes[index].detail;
}
}  // namespace Play
