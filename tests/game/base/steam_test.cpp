/*
 * Unlocks achievements from script and from code, and compares the result with the text file that
 * stores them. Each test calls steamInit on the fixture's own folder first. One then shuts down
 * and starts again to read the file back, the other makes the folder unusable beforehand.
 */
#include "game/base/steam.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/store/store_local.h"
#include "engine/world/world.h"
#include "game/frame/frame_test_support.h"
#include "game/script/script_runner.h"

namespace {
using namespace Ko;
namespace fs = std::filesystem;
using FrameTest::ReadFile;
using FrameTest::WriteFile;

class Steam : public FrameTest::FrameFolder {
 protected:
  // Runs one script line; the value it returns as text, "nil" for none.
  std::string script(const std::string &line) {
    lua_State *L = scriptRunner.state();
    int top = lua_gettop(L);
    EXPECT_EQ(luaL_loadbufferx(L, line.data(), line.size(), "test", "t"), 0);
    EXPECT_EQ(lua_pcall(L, 0, 1, 0), 0);
    // A call that returns nothing also gives "nil", since lua_pcall is asked for one result and
    // pads it. "?" stands for a value with no text form, such as a table.
    std::string out = lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_settop(L, top);
    return out;
  }
  fs::path file() const { return path("data/Quellmarsh Inn/achievements.txt"); }
};

TEST_F(Steam, AnAchievementUnlockedTwiceIsStoredOnceAndANewRunReadsIt) {
  steamInit();
  ASSERT_TRUE(steamStats.isInitialized());
  EXPECT_EQ(steamStats.count, 4);
  EXPECT_NE(steamStats.appId, 0u);
  EXPECT_EQ(script("return UnlockAchievement('ACH_ACT_1_COMPLETE')"), "ACH_ACT_1_COMPLETE");
  EXPECT_EQ(script("return UnlockAchievement('ACH_ACT_1_COMPLETE')"), "ACH_ACT_1_COMPLETE");
  // The script function hands back its argument even for an unknown name, so only the file shows
  // what was stored.
  EXPECT_EQ(script("return UnlockAchievement('ACH_NOT_IN_THE_TABLE')"), "ACH_NOT_IN_THE_TABLE");
  EXPECT_EQ(script("return UnlockAchievement('')"), "");
  EXPECT_EQ(script("return UnlockAchievement()"), "nil");
  EXPECT_EQ(ReadFile(file()), "ACH_ACT_1_COMPLETE\n");
  steamShutdown();

  steamInit();
  Platform::StoreUserStatsInterface *stats = steamUserStats();
  ASSERT_NE(stats, nullptr);
  EXPECT_TRUE(stats->achieved("ACH_ACT_1_COMPLETE"));
  EXPECT_FALSE(stats->achieved("ACH_ACT_2_COMPLETE"));
  steamUnlockAchievement("ACH_TRAVEL_FAR_ACCUM");
  EXPECT_EQ(ReadFile(file()), "ACH_ACT_1_COMPLETE\nACH_TRAVEL_FAR_ACCUM\n");
}

TEST_F(Steam, WithAnUnusableDataFolderUnlockingDoesNothingAndShutStillRuns) {
  // Must come before steamInit: a plain file of that name keeps the folder from being created.
  WriteFile(path("data"), "a file where the folder should be");
  steamInit();
  EXPECT_FALSE(steamStats.isInitialized());
  EXPECT_EQ(steamUserStats(), nullptr);
  EXPECT_EQ(script("return UnlockAchievement('ACH_ACT_2_COMPLETE')"), "ACH_ACT_2_COMPLETE");
  steamRunCallbacks();
  // Gives Shut a world to clear, so the check after it shows that it got that far.
  Game::TheWorld.name = u"Worlds/Open";
  Shut();
  EXPECT_FALSE(Game::TheWorld.is());
  EXPECT_TRUE(fs::is_regular_file(path("data")));
  EXPECT_NE(log().find("can't be used"), std::string::npos);
}
}  // namespace
