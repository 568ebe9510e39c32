#pragma once
// Helpers of the save tests: a folder with "Save/", the row stand-ins installed and the state
// they reach at its start, and a save file taken apart into its header and its rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "engine/platform/os/system_linux.h"
#include "frame_test_support.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/mode.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/tavern_state.h"
#include "support/save_rows_fixture.h"

namespace SaveTest {
// A save's parts: what the save window lists, and everything after the picture.
struct SavedFile {
  bool read = false;
  int version = 0;
  std::string name;
  Ko::DateTime time;
  int pictureWidth = 0, pictureHeight = 0;
  std::string rest;
};

inline SavedFile Parse(const std::string &bytes) {
  SavedFile s;
  Ko::File f(bytes.data(), Ko::Int(bytes.size()));
  Ko::Int version = 0;
  f.get(&version, 4);
  s.version = version;
  s.name = Ko::Platform::ToUtf8(f.getStr()());
  s.time.load(f);
  Ko::Image picture;
  s.read = picture.load(f) && f.ok;
  s.pictureWidth = picture.size.x;
  s.pictureHeight = picture.size.y;
  s.rest = bytes.substr(size_t(f.pos()));
  return s;
}

// Two saves that differ at most in their time and picture.
inline ::testing::AssertionResult SameButTimeAndPicture(const std::string &a, const std::string &b) {
  SavedFile x = Parse(a), y = Parse(b);
  if (!x.read || !y.read) return ::testing::AssertionFailure() << "a header does not read";
  if (x.version != y.version || x.name != y.name) return ::testing::AssertionFailure() << "the headers differ";
  if (x.rest != y.rest) return ::testing::AssertionFailure() << "the game states differ";
  return ::testing::AssertionSuccess();
}

class SaveFolder : public FrameTest::FrameFolder {
 protected:
  void SetUp() override {
    FrameFolder::SetUp();
    // Tests that wire the whole game leave its load steps behind; a save test runs only its own.
    createGameFolders();
    tavernState.gold = 0;
    gameClock = GameClock();
    scenario.name.clear();
  }
  void TearDown() override {
    rows.uninstall();
    if (currentMode) currentMode->leave();
    currentMode = nullptr;
    gameStateHooks = GameStateHooks();
    tavernState.gold = 0;
    gameClock = GameClock();
    scenario.name.clear();
    // A load fills the residents' database.
    scenario.residents.clear();
    FrameFolder::TearDown();
  }

  std::string save(const std::string &name) const { return FrameTest::ReadFile(path("Save/" + name)); }
  bool exists(const std::string &name) const { return std::filesystem::exists(path(name)); }

  Ko::Test::SaveRowsFixture rows;
};
}  // namespace SaveTest
