// The loading screen: the rotation of its pictures, its tips, and a load drawn through from its
// start to its release on the null device, with the starter's main-thread steps kept for the end.
#include "game/base/loading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/draw_fixtures.h"
#include "engine/io/filesystem.h"
#include "engine/io/pak_set.h"
#include "engine/world/world.h"
#include "frame_test_support.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/path_manager.h"
#include "game/frame/starters.h"
#include "support/placeholder_assets.h"
#include "support/temp_folder.h"
#include "engine/graphics/renderer/sky_fixtures.h"

namespace {
using namespace Ko;

const UID &LoadingImage(Int i) {
  static const UID ids[] = {AssetIds::Image::loading_image0, AssetIds::Image::loading_image1,
                            AssetIds::Image::loading_image2, AssetIds::Image::loading_image3,
                            AssetIds::Image::loading_image4, AssetIds::Image::loading_image5};
  return ids[i];
}

TEST(LoadingScreen, PicturesFollowEachOtherInACycleAndTipsWrapToTheFirst) {
  Ko::Test::PlaceholderAssets assets;
  loading.imageIndex = 4;
  for (Int expected : {4, 5, 0, 1}) {
    Image *image = nextLoadingImage();
    EXPECT_EQ(Images.idOf(image), LoadingImage(expected)) << expected;
    Images.releaseRef(image);
  }
  for (Int i = 1; i <= 8; ++i) langTexts.set(String(u"gui.loadingTip") + i, String(u"tip ") + i, false);
  const struct {
    Int index;
    const char *shown;
  } tips[] = {{0, "tip 1"}, {7, "tip 8"}, {8, "tip 1"}, {-3, "tip 1"}};
  for (const auto &t : tips) {
    loading.tipIndex = t.index;
    EXPECT_EQ(Platform::ToUtf8(loadingTipText()()), t.shown) << t.index;
  }
  loading.tipIndex = 8;
  advanceLoadingTip();
  EXPECT_EQ(loading.tipIndex, 0);
  langTexts.map.clear();
}

// A starter that works for a while on the loading thread and leaves one step to the main thread.
std::atomic<Int> mainSteps{0};
std::atomic<Bool> stepOnMain{false};
std::atomic<Bool> ran{false};
std::thread::id mainThread;
class SlowStarter : public Initializer {
 public:
  void run() override {
    runOnMainThread([] {
      stepOnMain = std::this_thread::get_id() == mainThread && ran;
      ++mainSteps;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    ran = true;
  }
} slowStarter;

class LoadingDraw : public Ko::Test::NullDrawing {
 protected:
  void SetUp() override {
    InitSRGB();
    Paks.addExeResources();
    NullDrawing::SetUp();
    old_ = CurrentFolder();
    ASSERT_TRUE(SetCurrentFolder(folder_.name("")));
    slowStarter.worldId = AssetIds::World::Tavern;
    ASSERT_TRUE(Game::World::Settings().save(AssetIds::World::Tavern.toText()));
    chosenStarter = &slowStarter;
    mainThread = std::this_thread::get_id();
    // The starter's counts are the program's: each test counts its own load.
    mainSteps = 0;
    stepOnMain = false;
    ran = false;
  }
  void TearDown() override {
    loading.fixedFrames = false;
    endGameLoad();
    chosenStarter = nullptr;
    currentMode = nullptr;
    Game::TheWorld.del();
    // The load set the loading screen's sky and light: the next test starts without them.
    Ko::Test::ResetSkyGlobals();
    SetCurrentFolder(old_);
    NullDrawing::TearDown();
    Paks.del();
  }
  Ko::Test::PlaceholderAssets assets_;
  Ko::Test::TempFolder folder_{"ko_loading_"};
  String old_;
};

TEST_F(LoadingDraw, TheScreenDrawsThroughTheLoadAndTheStartersStepsRunOnTheMainThreadAtItsEnd) {
  gameClock.speed = 0;
  startGameLoad();
  // The thread takes the picture after the first one in the rotation.
  Int first = -1;
  for (Int i = 0; i < 6; ++i)
    if (loading.image.id() == LoadingImage(i)) first = i;
  ASSERT_GE(first, 0);
  Int frames = 0;
  for (;;) {
    Bool drew;
    {
      SyncLocker lock(D.lock());
      drew = loading.draw();
    }
    if (!drew) break;
    EXPECT_TRUE(mainSteps == 0 || !loading.thread.created());
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GE(frames, 10);
  EXPECT_EQ(mainSteps, 1);
  EXPECT_TRUE(stepOnMain);
  EXPECT_FALSE(isGameLoading());
  EXPECT_EQ(loading.image.id(), LoadingImage((first + 1) % 6));
  EXPECT_EQ(pathManager.areaPathsDirty, 1);
  EXPECT_TRUE(Game::TheWorld.is());
  EXPECT_EQ(gameClock.speed, 1);  // the loaded game runs, as the HUD's play does
  pathManager.areaPathsDirty = 0;
}
// On fixed frames the screen draws the load, in the frame that started it, without releasing it;
// the game's update in a later frame waits for the slow starter and releases the load, and that
// frame still draws the loading screen.
TEST_F(LoadingDraw, OnFixedFramesTheLoadIsReleasedByTheUpdateOfTheNextFrame) {
  loading.fixedFrames = true;
  mainSteps = 0;
  ran = false;
  gameClock.speed = 0;
  startGameLoad();
  loading.releaseOnFixedFrames();
  for (Int i = 0; i < 3; ++i) {
    SyncLocker lock(D.lock());
    EXPECT_TRUE(loading.draw());
  }
  EXPECT_TRUE(isGameLoading());
  EXPECT_EQ(mainSteps, 0);
  Time.update();
  loading.releaseOnFixedFrames();
  EXPECT_TRUE(ran);
  EXPECT_EQ(mainSteps, 1);
  EXPECT_TRUE(stepOnMain);
  EXPECT_FALSE(isGameLoading());
  EXPECT_EQ(gameClock.speed, 1);
  {
    SyncLocker lock(D.lock());
    EXPECT_TRUE(loading.draw());
  }
  Time.update();
  {
    SyncLocker lock(D.lock());
    EXPECT_FALSE(loading.draw());
  }
  loading.fixedFrames = false;
  pathManager.areaPathsDirty = 0;
}
}  // namespace
