// A played sandbox game saved, loaded back through the game's own load paths and saved again:
// the game comes back as it was, and its second save holds the same bytes after the header.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/path.h"
#include "engine/physics/physics.h"
#include "engine/platform/physics/physics_bullet.h"
#include "game/base/game_clock.h"
#include "game/base/loading.h"
#include "game/base/mode.h"
#include "game/base/path_manager.h"
#include "game/base/save_game.h"
#include "game/base/save_list.h"
#include "game/frame/starters.h"
#include "engine/app/state.h"
#include "game/base/end_states.h"
#include "game/base/game_state.h"
#include "game/objects/building.h"
#include "game/objects/game_object.h"
#include "game/tavern/tavern_state.h"
#include "game/play/saves_played_game.h"
#include "support/play_session.h"

using namespace Ko;
using namespace SavesPlay;

namespace {
// A sandbox game in play mode with the room, its furniture and the workers, the clock stopped.
class SavesRoundTrip : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(StartStoppedSandbox(game));
    std::string why;
    ASSERT_TRUE(BuildPlayedGame(why)) << why;
    // A few frames of play settle what the purchases started.
    ASSERT_TRUE(game.frames(30));
  }

  // The game changed in every row's way: another day, gold, no building, no workers.
  void Spoil() {
    tavernState.gold += 999;
    gameClock.day += 3;
    for (Int i = FloorTiles.count() - 1; i >= 0; --i) FloorTiles.removeAt(i);
    Walls.clear();
    GameObjects.clear();
  }

  bool QuickLoad(const String &) {
    // The bodies take their read places with the next step of the simulation.
    return quickLoad() && game.frames(3);
  }

  bool LoadThroughThread(const String &path) {
    saveList.chosenSavePath = path;
    saveList.loadRequested = 1;
    chosenStarter = &initializerLoad;
    LoadTransitState.set(1.0f);
    // The transit state hands over to the game state, whose init starts the thread: once the
    // transit ran, the game state runs again and no thread is left, the load ran and ended. A
    // small save can load within the frame that started it, so the thread may never be seen.
    // A load ends with the clock running: it is stopped as soon as the game runs.
    bool transit = false;
    int frames = 0;
    const bool done = game.until(
        [&] {
          ++frames;
          if (CurrentState == &LoadTransitState) transit = true;
          const bool ended = transit && CurrentState == &GameState::state && !isGameLoading() && currentModeId() == 1;
          if (ended) gameClock.speed = 0;
          return ended;
        },
        3000);
    if (!done)
      ADD_FAILURE() << "after " << frames << " frames: transit seen " << transit << ", loading " << isGameLoading()
                    << ", mode " << currentModeId() << ", game state " << (CurrentState == &GameState::state);
    return done && game.steps("script GameSpeed(0)\nframes 3\n");
  }

  Play::Session game;
};



// Saved under the name, spoiled and loaded back: the played game's checks come back. The first
// load makes what every load makes anew (the hostesses' default services, rebuilt by their
// re-link), so the bytes are compared from the save of a loaded game on: that save, loaded into
// a spoiled game and saved again before a frame runs (the frames of play move the bodies on),
// holds the same bytes after its header.
void RoundTrip(SavesRoundTrip &t, const String &name, bool (SavesRoundTrip::*load)(const String &)) {
  const String path = saveFilePath(name);
  std::vector<std::string> before = Checks();
  ASSERT_TRUE(saveGame(name));
  t.Spoil();
  ASSERT_TRUE((t.*load)(path));
  std::vector<std::string> after = Checks();
  EXPECT_EQ(before, after) << Differences(before, after);

  // No step of the simulation runs in the background from here to the second save.
  Physics.stopSimulation();
  ASSERT_TRUE(saveGame(name));
  const std::string first = StateBytes(path);
  ASSERT_FALSE(first.empty());
  t.Spoil();
  if (name.is()) {
    // What the loading thread runs, here on the main thread: no frame passes.
    saveList.chosenSavePath = path;
    initializerLoad.run();
    ASSERT_EQ(currentModeId(), 1);
  } else {
    ASSERT_TRUE(quickLoad());
  }
  ASSERT_TRUE(saveGame(name));
  const std::string second = StateBytes(path);
  EXPECT_TRUE(first == second) << ByteDifference(first, second);
  ASSERT_TRUE(t.game.steps("script GameSpeed(0)\nframes 3\n"));
  after = Checks();
  EXPECT_EQ(before, after) << Differences(before, after);
}

TEST_F(SavesRoundTrip, QuickSaveAndQuickLoadGiveTheGameBack) {
  RoundTrip(*this, String(), &SavesRoundTrip::QuickLoad);
}

TEST_F(SavesRoundTrip, TheLoadingThreadGivesTheGameBack) {
  RoundTrip(*this, String(u"round trip"), &SavesRoundTrip::LoadThroughThread);
}

// A quick load, taken between frames while the step runs, gives bodies that can walk: their
// capsules stand upright as they were saved, and the loaded plot's ways are built again. The
// ways the game had are dropped before the save, so that only a rebuild after the load has any.
TEST_F(SavesRoundTrip, AfterAQuickLoadTheWorkersStandAndFindTheirWays) {
  ASSERT_GE(Workers.count(), 2);
  pathManager.init();
  ASSERT_TRUE(saveGame(String()));
  Spoil();
  // F7 is read in a frame while the step that the last frame started still runs.
  Physics.stopSimulation();
  Physics.startSimulation(1.0f / 60);
  ASSERT_TRUE(quickLoad());
  ASSERT_TRUE(game.frames(3));
  pathManager.waitForRebuild();
  ASSERT_TRUE(game.frames(3));
  constexpr Byte kUpright = Platform::KIT_LOCK_ANGULAR_X | Platform::KIT_LOCK_ANGULAR_Y | Platform::KIT_LOCK_ANGULAR_Z;
  for (Int i = 0; i < Workers.count(); ++i) {
    auto *body = static_cast<Platform::KitRigidDynamic *>(Workers[i].controller.actor.actor);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getLockFlags() & kUpright, kUpright) << "worker " << i;
  }
  Memc<Vec> points;
  EXPECT_TRUE(pathManager.findPath(Workers[0].controller.actor.pos(), Workers[1].controller.actor.pos(), points));
}
}  // namespace
