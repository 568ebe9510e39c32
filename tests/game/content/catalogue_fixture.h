#pragma once
// The catalogue tests build into a scenario record of their own while the placeholder assets
// stand in for the archives; the record goes first, so it lets go of its images before they do.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace CatalogueTest {
using Ko::Test::Text;

inline std::vector<std::string> List(const Ko::Memc<Ko::String> &list) {
  std::vector<std::string> out;
  for (const Ko::String &s : list) out.push_back(Text(s));
  return out;
}

// How often each text occurs.
template <typename Range, typename F> std::map<std::string, int> Tally(const Range &range, F text) {
  std::map<std::string, int> out;
  for (const auto &x : range) ++out[text(x)];
  return out;
}

class Catalogues : public ::testing::Test {
 protected:
  void TearDown() override {
    ScenarioBuildResources = ScenarioBuildDishes = ScenarioBuildSocialGroups = ScenarioBuildIcons = nullptr;
  }
  Ko::Test::PlaceholderAssets assets;
  Scenario s;
};
}  // namespace CatalogueTest
