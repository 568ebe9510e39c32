#pragma once
// Helpers of the game-state tests: the timer on a clock that moves only when told, keys fed as
// the message procedure feeds them, world-object stand-ins in recorded containers, and a fixture
// that puts the game state's globals back to a fresh start around each test.
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/memb.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/world/game_obj.h"
#include "engine/world/world.h"
#include "frame_test_support.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/base/game_session.h"
#include "game/base/game_state.h"
#include "game/base/loading.h"
#include "game/base/mode.h"
#include "game/base/path_manager.h"
#include "game/base/modes.h"
#include "game/base/notifications.h"
#include "game/base/shortcuts.h"
#include "game/ai/task_manager.h"
#include "game/characters/stuck_characters.h"
#include "game/content/scenario.h"
#include "game/tavern/tavern_state.h"
#include "support/placeholder_assets.h"

namespace PlayTest {
// What the recorders saw, in order.
inline std::vector<std::string> calls;
inline void Call(const std::string &what) { calls.push_back(what); }

// The engine's timer on a clock of `perSecond` ticks a second that moves one tick a frame.
class TestClock {
 public:
  explicit TestClock(Ko::ULong perSecond = 60) {
    ticks_ = 0;
    Ko::Time.setClock(Ko::TimeClock{Ticks, perSecond});
    Ko::Time.create();
    Ko::Time.setSpeed(1);
    frames(8);  // the smoothed step settles on one tick
  }
  ~TestClock() {
    Ko::Time.setClock(Ko::SystemClock());
    Ko::Time.create();
    Ko::Time.setSpeed(1);
  }
  TestClock(const TestClock &) = delete;
  TestClock &operator=(const TestClock &) = delete;

  void frames(int n) {
    for (; n > 0; --n) {
      ++ticks_;
      Ko::Time.update();
    }
  }

 private:
  static inline Ko::ULong ticks_ = 0;
  static Ko::ULong Ticks() { return ticks_; }
};

// Keys pushed at the start of a frame (the keyboard's update follows), and the frame's end.
inline void Push(std::initializer_list<Ko::Byte> keys) {
  for (Ko::Byte k : keys) Ko::Keyboard.push(k, -1);
  Ko::Keyboard.update();
}
inline void Release(std::initializer_list<Ko::Byte> keys) {
  for (Ko::Byte k : keys) Ko::Keyboard.release(k);
  Ko::Keyboard.update();
}
inline void EndFrame() { Ko::Keyboard.clear(); }
inline void ReleaseAll() {
  Ko::Keyboard.releaseAll(false);
  Ko::Keyboard.clear();
  Ko::Keyboard.queueStart = Ko::Keyboard.queueCount = 0;
  Ko::Keyboard.update();
  Ko::Keyboard.clear();
}

// An element of a world list (a game object, a worker) that records its update and draws under
// its name; its update answers `keep`.
template <typename Base> class Recording : public Base {
 public:
  std::string name;
  Ko::Bool keep = true;

  Ko::Bool update() override {
    Call(name + ".update");
    return keep;
  }
  Ko::UInt drawPrepare() override {
    Call(name + ".prepare");
    return 0;
  }
  void drawShadow() override { Call(name + ".shadow"); }
  void drawBlend() override { Call(name + ".blend"); }
  void drawPalette() override { Call(name + ".palette"); }
  void drawPalette1() override { Call(name + ".palette1"); }
  void drawOverlay() override { Call(name + ".overlay"); }
  void drawOutline() override { Call(name + ".outline"); }
};

// A bare world object that records as above and stands where it is put.
class Piece final : public Recording<Ko::Game::Obj> {
 public:
  Ko::Vec position;

  void create(const Ko::Object &) override {}
  void pos(const Ko::Vec &p) override { position = p; }
  Ko::Vec pos() override { return position; }
  void matrix(const Ko::Matrix &) override {}
  Ko::Matrix matrix() override { return Ko::Matrix(position.x, position.y, position.z); }
};

// The list emptied and made of recording elements from now on, then n of them named by `prefix`
// and their index; Restore makes it of its own class again (emptied).
// What a test before left referring into the list goes first.
template <typename Base> void FillRecording(Ko::Memx<Base> &list, const std::string &prefix, int n) {
  taskManager.clear();
  stuckCharacters.clear();
  list.template replaceClass<Recording<Base>>();
  for (int i = 0; i < n; ++i) static_cast<Recording<Base> &>(list.New()).name = prefix + std::to_string(i);
}
template <typename Base> Recording<Base> &Recorded(Ko::Memx<Base> &list, Ko::Int i) {
  return static_cast<Recording<Base> &>(list[i]);
}
template <typename Base> void Restore(Ko::Memx<Base> &list) { list.template replaceClass<Base>(); }

// The starter chosen, with the tavern's world saved in the current folder for it, so that the game
// state's init starts a real load; the load and its world go with it.
class ChosenStarter {
 public:
  explicit ChosenStarter(Initializer &starter) {
    starter.worldId = AssetIds::World::Tavern;
    EXPECT_TRUE(Ko::Game::World::Settings().save(AssetIds::World::Tavern.toText()));
    chosenStarter = &starter;
  }
  ~ChosenStarter() {
    finish();
    endGameLoad();
    Ko::Game::TheWorld.del();
    chosenStarter = nullptr;
  }
  ChosenStarter(const ChosenStarter &) = delete;
  ChosenStarter &operator=(const ChosenStarter &) = delete;
  // Once the starter has returned, the loading screen's draw ends the load (false: none ran).
  static bool finish() {
    while (loading.thread.active()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return loading.draw();
  }
};

// The game state's globals as a fresh start finds them, in a folder of the test's own.
class PlayFixture : public FrameTest::FrameFolder {
 protected:
  void SetUp() override {
    FrameTest::FrameFolder::SetUp();
    Reset();
  }
  void TearDown() override {
    // The game state's update starts the real background path rebuild: it ends with the test.
    pathManager.stop();
    Reset();
    FrameTest::FrameFolder::TearDown();
  }

  static void Reset() {
    calls.clear();
    gameStateHooks = GameStateHooks();
    tavernHooks = TavernHooks();
    gameClock = GameClock();
    tavernState.wallsVisible = 0;
    tavernState.viewedStorey = 0;
    tavernState.origin = Ko::Vec();
    for (Ko::Int id : {1, 2, 3, 4}) modeOfId(id)->locked = 0;
    currentMode = nullptr;
    pathRebuildPending = hideGui = inEditor = guiHiddenByScript = 0;
    viewPresets.clear();
    viewPresetIndex = 0;
    shortcuts.del();
    screenEffects.mono = screenEffects.sepia = screenEffects.sepiaTarget = screenEffects.sepiaFadeTime = 0;
    screenEffects.blackWhite = 0;
    screenTexts.clear();
    notificationLog.clear();
    gameCamera = GameCamera();
    gameCameraView = savedCameraView = Ko::Cam = Ko::ActiveCam = Ko::Camera();
    cameraSpeedOption = 1;
    Ko::Mouse.position = Ko::Mouse.delta = Ko::Mouse.wheel = Ko::Vec2();
    for (Ko::Byte &b : Ko::Mouse.buttons) b = 0;
    ReleaseAll();
    scenario.localMap.background.clear();
  }

  // The images the modes acquire by id (the map's background among them).
  Ko::Test::PlaceholderAssets assets;
};
}  // namespace PlayTest
