#include "engine/platform/store/store_local.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "support/temp_folder.h"

namespace Ko::Platform {
namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const Names Defined = {"ACH_A", "ACH_B", "ACH_C"};

std::string Read(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void Write(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }

TEST(StoreFile, LinesOfDefinedNamesAreReadAndAnythingElseMarksTheFileDamaged) {
  const struct {
    std::string text;
    bool sound;
    Names names;
  } cases[] = {
      {"", true, {}},
      {"ACH_B\nACH_A\n", true, {"ACH_B", "ACH_A"}},
      {"ACH_A\r\n\r\n\nACH_C", true, {"ACH_A", "ACH_C"}},
      {"ACH_A\nACH_A\n", true, {"ACH_A"}},
      {"ACH_A\nACH_UNKNOWN\nACH_B\n", false, {"ACH_A", "ACH_B"}},
      {"ach_a\n", false, {}},  // names are exact
      {"ACH_A \n", false, {}},
      {std::string("ACH_\0B\n", 7), false, {}},
      {"ACH_A\n" + std::string(StoreMaxFileSize, 'A'), false, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    Names names = {"stale"};
    EXPECT_EQ(StoreReadNames(c.text, Defined, names), c.sound);
    EXPECT_EQ(names, c.names);
  }
}

class LocalStore : public ::testing::Test {
 protected:
  void SetUp() override {
    old_log_ = LogFileName();
    SetLogFileName(String(folder.path("log.txt").c_str()));
    setenv("XDG_DATA_HOME", folder.path("data").c_str(), 1);
    StoreApp app;
    app.id = 77;
    app.folder = u"Game";
    app.achievements = Defined;
    StoreSetApp(app);
  }
  void TearDown() override {
    StoreShutdown();
    unsetenv("XDG_DATA_HOME");
    SetLogFileName(old_log_);
  }
  fs::path file() const { return folder.path("data/Game/achievements.txt"); }
  StoreUserStatsInterface *stats() const {
    return StoreFindUserStats(StoreUser(), "STEAMUSERSTATS_INTERFACE_VERSION011");
  }

  Ko::Test::TempFolder folder{"ko_store_"};
  String old_log_;
};

TEST_F(LocalStore, InterfacesComeByTheirVersionsWhileTheStoreIsOpen) {
  EXPECT_EQ(StoreUser(), 0);
  EXPECT_EQ(StoreFindUtils("SteamUtils009"), nullptr);
  ASSERT_TRUE(StoreInit());
  ASSERT_NE(StoreUser(), 0);
  ASSERT_NE(StoreFindUtils("SteamUtils009"), nullptr);
  EXPECT_EQ(StoreFindUtils("SteamUtils009")->appId(), 77u);
  ASSERT_NE(StoreFindUser(StoreUser(), "SteamUser020"), nullptr);
  EXPECT_TRUE(StoreFindUser(StoreUser(), "SteamUser020")->loggedOn());
  EXPECT_NE(stats(), nullptr);
  EXPECT_EQ(StoreFindUser(StoreUser(), "SteamUser019"), nullptr);
  EXPECT_EQ(StoreFindUserStats(StoreUser() + 1, "STEAMUSERSTATS_INTERFACE_VERSION011"), nullptr);
  StoreShutdown();
  EXPECT_EQ(stats(), nullptr);
}

TEST_F(LocalStore, UnlocksNeedTheStatisticsAndADefinedNameAndLastAcrossRuns) {
  ASSERT_TRUE(StoreInit());
  EXPECT_FALSE(stats()->setAchievement("ACH_A"));  // the statistics were not read yet
  ASSERT_TRUE(stats()->requestCurrentStats());
  EXPECT_TRUE(stats()->setAchievement("ACH_C"));
  EXPECT_TRUE(stats()->setAchievement("ACH_A"));
  EXPECT_FALSE(stats()->setAchievement("ACH_Z"));
  EXPECT_FALSE(stats()->setAchievement(nullptr));
  EXPECT_FALSE(fs::exists(file()));  // nothing is written before the statistics are stored
  EXPECT_TRUE(stats()->storeStats());
  EXPECT_EQ(Read(file()), "ACH_C\nACH_A\n");
  EXPECT_TRUE(stats()->setAchievement("ACH_B"));
  StoreShutdown();  // the unlock that was not stored is dropped

  ASSERT_TRUE(StoreInit());
  ASSERT_TRUE(stats()->requestCurrentStats());
  EXPECT_TRUE(stats()->achieved("ACH_A") && stats()->achieved("ACH_C"));
  EXPECT_FALSE(stats()->achieved("ACH_B"));
  EXPECT_FALSE(fs::exists(folder.path("data/Game/achievements.txt.new")));
}

// The game's shut-down closes the store and forgets the app: nothing the store took stays held.
TEST_F(LocalStore, AClosedStoreWithAnEmptyAppHoldsNoBlock) {
  StoreSetApp(StoreApp());
  Int before = MemBlocks();
  {
    StoreApp app;
    app.id = 77;
    app.folder = u"A folder name longer than a short text";
    app.achievements = Defined;
    StoreSetApp(app);
  }
  ASSERT_TRUE(StoreInit());
  ASSERT_TRUE(stats()->requestCurrentStats());
  EXPECT_TRUE(stats()->setAchievement("ACH_B"));
  EXPECT_TRUE(stats()->storeStats());
  StoreShutdown();
  EXPECT_GT(MemBlocks(), before);  // the app stays for the next open
  StoreSetApp(StoreApp());
  EXPECT_EQ(MemBlocks(), before);
  EXPECT_FALSE(StoreInit());  // no app folder: the store stays closed
}

TEST_F(LocalStore, ADamagedFileIsKeptAsideAndItsSoundNamesStay) {
  fs::create_directories(folder.path("data/Game"));
  const std::string damaged = "ACH_B\n\x01garbage\nACH_C\n";
  Write(file(), damaged);
  ASSERT_TRUE(StoreInit());
  ASSERT_TRUE(stats()->requestCurrentStats());
  EXPECT_TRUE(stats()->achieved("ACH_B") && stats()->achieved("ACH_C"));
  EXPECT_EQ(Read(folder.path("data/Game/achievements.txt.bad")), damaged);
  EXPECT_EQ(Read(file()), "ACH_B\nACH_C\n");
  EXPECT_NE(Read(folder.path("log.txt")).find("achievements.txt.bad"), std::string::npos);
}

TEST_F(LocalStore, AFolderThatCannotBeMadeKeepsTheStoreClosed) {
  Write(folder.path("data"), "");
  EXPECT_FALSE(StoreInit());
  EXPECT_EQ(StoreUser(), 0);
  EXPECT_EQ(stats(), nullptr);
  StoreShutdown();  // safe when it never opened
  EXPECT_NE(Read(folder.path("log.txt")).find("can't be used"), std::string::npos);
}
}  // namespace
}  // namespace Ko::Platform
