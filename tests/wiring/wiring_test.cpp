// The game's hooks in its real start-up: the installs the executable runs, a sandbox game reached
// through the menu as a player reaches it, then every member of every hooks struct checked
// against pending.txt and empty.txt beside this file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/hook_list.h"
#include "support/play_session.h"
#include "wiring/hook_check.h"
#include "wiring/hook_table.h"

namespace {
std::string ReadSource(const std::string &name) {
  std::ifstream in(std::string(KO_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The work that wires what is still pending, by title.
const std::set<std::string> kTitles = {
    "Guests come in, are served and pay",
    "The staff work a shift",
    "Saves hold the whole game",
    "The world and everything built in it draw and stand",
    "The player's screen works by mouse and key",
    "Side menu windows, the world map, quests and challenges in play",
    "Minigames and the editor usable from the game",
};

std::vector<const void *> Conflicts() {
  std::vector<const void *> c;
  for (Ko::Int i = 0; i < Ko::HookFillConflicts(); ++i) c.push_back(Ko::HookFillConflictAt(i));
  return c;
}

TEST(Wiring, EveryHookIsFilledByTheStartUpOrListedWithItsReason) {
  std::vector<Wiring::Point> points;
  {
    Play::Session game;
    ASSERT_TRUE(game.started());
    points.push_back({"start-up", Wiring::AllHooks()});
    ASSERT_TRUE(game.toMenu());
    points.push_back({"menu", Wiring::AllHooks()});
    ASSERT_TRUE(game.startSandbox());
    ASSERT_TRUE(game.frames(30));
    points.push_back({"play", Wiring::AllHooks()});

    Wiring::Lists lists;
    lists.pending = Wiring::ReadList(ReadSource("tests/wiring/pending.txt"), "pending.txt");
    lists.empty = Wiring::ReadList(ReadSource("tests/wiring/empty.txt"), "empty.txt");
    lists.titles = kTitles;
    std::vector<std::string> faults = Wiring::Check(points, lists, Conflicts());
    // The figure the move from hooks to direct calls is measured by.
    std::printf("hook members: %zu\n", points.back().members.size());
    std::string all;
    for (const std::string &f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
  }
}

// Every hooks struct of the sources is in the table the check walks.
TEST(Wiring, TheTableHoldsEveryHooksStructOfTheSources) {
  std::set<std::string> table;
  for (const std::string &s : Wiring::HookStructs()) table.insert(s);
  std::set<std::string> declared;
  const std::regex kStruct(R"(^struct (\w+Hooks) \{)");
  for (const char *folder : {"engine", "game"})
    for (const auto &entry : std::filesystem::recursive_directory_iterator(std::string(KO_SOURCE_DIR) + "/" + folder)) {
      if (entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, kStruct)) declared.insert(m[1]);
      }
    }
  ASSERT_FALSE(declared.empty());
  for (const std::string &s : declared) EXPECT_TRUE(table.count(s)) << s << " is not in tests/wiring/hook_table.cpp";
  for (const std::string &s : table) EXPECT_TRUE(declared.count(s)) << s << " is in the table but declared nowhere";
}
}  // namespace
