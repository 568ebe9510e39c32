#pragma once
// Helpers of the game-frame tests: the frame's globals as a fresh start finds them, a temporary
// working folder with its own user data folder, and the log sent to a file there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/display_link.h"
#include "engine/app/mouse.h"
#include "engine/core/log.h"
#include "engine/core/program.h"
#include "engine/graphics/display.h"
#include "engine/io/filesystem.h"
#include "engine/io/pak_set.h"
#include "engine/physics/physics.h"
#include "engine/sound/sound_record.h"
#include "game/base/steam_stats.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/settings.h"
#include "game/base/steam.h"
#include "support/temp_folder.h"

namespace FrameTest {
inline std::string ReadFile(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void WriteFile(const std::filesystem::path &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A program of the build run from a copy in `folder` (its current and user data folder), with
// its standard output and error read back.
struct GameRun {
  int status;
  std::string out, err;
};
inline GameRun RunProgram(const std::filesystem::path &program, const std::filesystem::path &folder,
                          const std::string &env) {
  std::filesystem::path exe = folder / program.filename();
  if (!std::filesystem::exists(exe)) std::filesystem::copy_file(program, exe);
  std::string cmd = "cd '" + folder.string() + "' && env KO_NO_MSGBOX=1 SDL_VIDEODRIVER=offscreen " +
                    "SDL_AUDIODRIVER=dummy HOME='" + folder.string() + "' XDG_DATA_HOME='" +
                    (folder / "data").string() + "' " + env + " ./" + program.filename().string() +
                    " >out.txt 2>err.txt";
  int rc = std::system(cmd.c_str());
  return GameRun{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadFile(folder / "out.txt"), ReadFile(folder / "err.txt")};
}

// The display's options that the settings reach, as the display starts.
inline void ResetDisplayOptions() {
  Ko::Display &d = Ko::D;
  d.setShadowMode(1);
  d.setShadowMapSize(1024);
  d.setShadowSoft(0);
  d.setShadowJitter(false);
  d.setShadowExtraA(false);
  d.setShadowExtraB(false);
  d.setDensity(1);
  d.maxLights = 0;
  d.setBumpMode(2);
  d.setTextureMinLod(0);
  d.setEdgeSoften(0);
  d.setGrassRange(50);
  d.setGamma(0);
  d.setGuiScale(1);
  d.viewRange(100);
}

inline void ResetFrame() {
  userSettings = UserSettings();
  gameOptions = StartGameOptions();
  initSteps = InitSteps();
  frameHooks = FrameHooks();
  ScenarioBuildResources = ScenarioBuildDishes = ScenarioBuildSocialGroups = ScenarioBuildIcons = nullptr;
  for (Ko::Playlist *list : {&screenEffects.gamePlaylist, &screenEffects.menuPlaylist}) {
    list->songs.clear();
    list->current = -1;
  }
  Ko::SoundVolume.global(1);
  for (auto set : {&Ko::SoundVolumeClass::fx, &Ko::SoundVolumeClass::music, &Ko::SoundVolumeClass::ambient})
    (Ko::SoundVolume.*set)(1);
  langTexts.map.clear();
  steamShutdown();
  Ko::Mouse.speedFactor = 0.005f;
  Ko::DisplayServices = Ko::DisplayLink();
  Ko::D.vsync = true;
  ResetDisplayOptions();
  Ko::ProgramServices.language = 9;
}

// Each test runs in a folder of its own, which is also the user's data folder, with the log in
// it and the frame's globals reset before and after.
class FrameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    old_folder_ = Ko::CurrentFolder();
    ASSERT_TRUE(Ko::SetCurrentFolder(folder.name("")));
    const char *data = std::getenv("XDG_DATA_HOME");
    had_data_ = data != nullptr;
    if (data) old_data_ = data;
    setenv("XDG_DATA_HOME", folder.path("data").c_str(), 1);
    old_log_ = Ko::LogFileName();
    Ko::SetLogFileName(folder.name("log.txt"));
    ResetFrame();
  }
  void TearDown() override {
    ResetFrame();
    if (Ko::Physics.created()) Ko::Physics.del();
    Ko::Paks.del();
    Ko::SetLogFileName(old_log_);
    if (had_data_) setenv("XDG_DATA_HOME", old_data_.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    Ko::SetCurrentFolder(old_folder_);
  }

  std::string log() const { return ReadFile(folder.path("log.txt")); }
  std::filesystem::path path(const std::string &name) const { return folder.path(name); }

  Ko::Test::TempFolder folder{"ko_frame_"};

 private:
  Ko::String old_folder_, old_log_;
  std::string old_data_;
  bool had_data_ = false;
};
}  // namespace FrameTest
