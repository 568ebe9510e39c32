#include "game/base/game_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/world/world.h"
#include "game/base/game_session.h"
#include "engine/graphics/color.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/io/pak_set.h"
#include "engine/graphics/renderer/renderer_fixtures.h"
#include "engine/sound/music.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/loading.h"
#include "game/base/path_manager.h"
#include "game/base/season_music.h"
#include "game/frame/new_day.h"
#include "game/characters/character.h"
#include "game/objects/game_object.h"
#include "game/objects/hold_progress.h"
#include "game/objects/tul_particles.h"
#include "support/utf8_text.h"
#include "play_fixture.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;
using PlayTest::Call;
using PlayTest::calls;
using Tiles = PlayTest::Pieces<12>;

// An effect of the game's real list that records its draws under its name.
class RecordingEffect final : public TulParticles {
 public:
  std::string name;
  void drawBlend() override { Call(name + ".blend"); }
  void drawPalette() override { Call(name + ".palette"); }
  void drawPalette1() override { Call(name + ".palette1"); }
};

// A mode that records its stage draws.
class RecordingMode : public Mode {
 public:
  void drawPrepare() override { Call("mode.prepare"); }
  void drawBlend() override { Call("mode.blend"); }
  void drawOutline() override { Call("mode.outline"); }
  void drawShadow() override { Call("mode.shadow"); }
  void draw() override { Call("mode.draw"); }
  void drawGui() override { Call("mode.gui"); }
};
RecordingMode recording;

// A load that runs on the loading thread until it goes; the loading screen's draw then ends it
// as it ends a real one.
class HoldLoad {
 public:
  HoldLoad() {
    running = true;
    EXPECT_TRUE(loading.thread.start(Hold));
  }
  ~HoldLoad() {
    running = false;
    while (loading.thread.active()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(loading.draw());
    EXPECT_FALSE(loading.thread.created());
  }

 private:
  static Bool Hold(Thread &) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return running;
  }
  inline static std::atomic<bool> running{false};
};

void FillContainers() {
  GameStateHooks &h = gameStateHooks;
  PlayTest::FillRecording(GameObjects, "o", 2);
  Tiles::fill(h.floorTiles, "t", 1);
  effectList.replaceClass<RecordingEffect>();
  for (int i = 0; i < 4; ++i) static_cast<RecordingEffect &>(effectList.New()).name = "p" + std::to_string(i);
  PlayTest::FillRecording(Workers, "w", 1);
}

void ClearContainers() {
  Tiles::clear();
  effectList.replaceClass<TulParticles>();
  PlayTest::Restore(GameObjects);
  PlayTest::Restore(Workers);
}

std::vector<std::string> Stage(Int stage) {
  calls.clear();
  Renderer.stage = stage;
  GameState::renderStage();
  Renderer.stage = 0;
  return calls;
}

class GameStateDraw : public PlayTest::PlayFixture {
 protected:
  void TearDown() override {
    ClearContainers();
    PlayTest::PlayFixture::TearDown();
  }
};

TEST_F(GameStateDraw, TheStagesCallTheModeAndWalkTheContainersLastToFirst) {
  FillContainers();
  currentMode = &recording;
  EXPECT_EQ(Stage(14), (std::vector<std::string>{"t0.prepare", "o1.prepare", "o0.prepare", "w0.prepare", "mode.prepare"}));
  EXPECT_EQ(Stage(7), (std::vector<std::string>{"mode.blend", "o1.blend", "o0.blend", "t0.blend", "p3.blend", "p2.blend",
                                                "p1.blend", "p0.blend"}));
  // A character's highlight is its outline.
  EXPECT_EQ(Stage(4), (std::vector<std::string>{"mode.outline", "w0.outline", "o1.outline", "o0.outline"}));
  EXPECT_EQ(Stage(8), (std::vector<std::string>{"mode.shadow", "t0.shadow", "o1.shadow", "o0.shadow", "w0.shadow"}));
  EXPECT_EQ(Stage(3), (std::vector<std::string>{"t0.overlay"}));
  EXPECT_EQ(Stage(12), (std::vector<std::string>{"o1.palette", "o0.palette", "p3.palette", "p2.palette", "p1.palette",
                                                 "p0.palette"}));
  EXPECT_TRUE(Stage(11).empty());
}

TEST_F(GameStateDraw, EffectsAtOrAboveTheViewedStoreysTopAreSkipped) {
  FillContainers();
  tavernState.viewedStorey = 1;  // its top lies at 4
  const Flt heights[] = {3.99f, 4.0f, 7.0f, 0};
  for (Int i = 0; i < effectList.count(); ++i) effectList[i].pos(Vec(0, heights[i], 0));
  EXPECT_EQ(Stage(13), (std::vector<std::string>{"o1.palette1", "o0.palette1", "p3.palette1", "p0.palette1"}));
}

TEST_F(GameStateDraw, ThePausedBannerShowsWhileStoppedAndWhileBuildingNeverWithTheGuiHidden) {
  const struct {
    Int speed, mode;
    bool hidden, shown;
  } cases[] = {
      {0, 1, false, true}, {1, 1, false, false}, {1, 3, false, true}, {1, 4, false, true},
      {1, 5, false, false}, {0, 5, false, true}, {0, 1, true, false}, {1, 4, true, false},
  };
  for (const auto &c : cases) {
    gameClock.speed = c.speed;
    setMode(c.mode);
    hideGui = c.hidden;
    EXPECT_EQ(GameState::pausedBannerShown(), c.shown) << c.speed << " " << c.mode << " " << c.hidden;
  }
}

TEST_F(GameStateDraw, ASepiaFadeLandsOnItsTargetWhenItsTimeRunsOut) {
  PlayTest::TestClock time;
  screenEffects.sepiaTarget = 0.5f;
  screenEffects.sepiaFadeTime = 2;
  Flt highest = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    time.frames(1);
    GameState::stepScreenEffects();
    highest = std::max(highest, screenEffects.sepia);
    if (frame == 60) {
      EXPECT_NEAR(screenEffects.sepia, 0.25f, 1e-4f);
    }
  }
  EXPECT_FLOAT_EQ(screenEffects.sepia, 0.5f);
  EXPECT_LE(highest, 0.5f);
  time.frames(1);
  GameState::stepScreenEffects();
  EXPECT_FLOAT_EQ(screenEffects.sepia, 0.5f);
  // Without a fade time the target applies at once; strengths stay within 0..1.
  screenEffects.sepiaTarget = 1.5f;
  screenEffects.sepiaFadeTime = 0;
  GameState::stepScreenEffects();
  EXPECT_EQ(screenEffects.sepia, 1);
}

TEST_F(GameStateDraw, HiddenGuiDrawsNoOverlaysModeDrawsOrWindows) {
  currentMode = &recording;
  GameStateHooks &h = gameStateHooks;
  h.drawFloatingTexts = [] { Call("texts"); };
  h.drawGameWindows = [] { Call("windows"); };
  h.drawClockPanel = [] { Call("clock"); };
  h.drawHudPointer = [] { Call("pointer"); };
  GameState::draw();
  EXPECT_EQ(calls, (std::vector<std::string>{"texts", "mode.draw", "windows", "clock", "mode.gui", "pointer"}));
  calls.clear();
  hideGui = 1;
  GameState::draw();
  EXPECT_TRUE(calls.empty());
  // While a load runs, its screen is all there is.
  hideGui = 0;
  HoldLoad load;
  GameState::draw();
  EXPECT_TRUE(calls.empty());
}

// A starter that holds its load on the loading thread until let go; its scenario plays the winter
// theme, and its mode follows on the main thread at the load's end, as a real starter's does.
std::atomic<bool> starterHeld{false};
class HeldStarter : public Initializer {
 public:
  void run() override {
    scenario.musicTheme = u"winter";
    runOnMainThread([] { setMode(1); });
    while (starterHeld) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
} heldStarter;

TEST_F(GameStateDraw, WhileAGameLoadsNothingOfItRunsAndOnceLoadedItsSeasonMusicPlays) {
  PlayTest::ChosenStarter chosen(heldStarter);
  starterHeld = true;
  installSeasonMusic();
  ASSERT_TRUE(GameState::init());
  EXPECT_EQ(Music.playlist, &screenEffects.gamePlaylist);
  EXPECT_EQ(currentMode, nullptr);
  // A rebuild that starts takes the areas marked for it.
  pathManager.areaPathsDirty = 1;
  EXPECT_TRUE(GameState::update());
  EXPECT_EQ(pathManager.areaPathsDirty, 1);
  EXPECT_EQ(pathRebuildPending, 1);
  EXPECT_EQ(Music.playlist, &screenEffects.gamePlaylist);
  // Let go, the load ends at the loading screen's next draw, with the starter's mode.
  starterHeld = false;
  EXPECT_TRUE(PlayTest::ChosenStarter::finish());
  EXPECT_FALSE(loading.thread.created());
  EXPECT_EQ(currentModeId(), 1);
  pathManager.areaPathsDirty = 1;
  EXPECT_TRUE(GameState::update());
  EXPECT_EQ(pathManager.areaPathsDirty, 0);
  EXPECT_EQ(pathRebuildPending, 0);
  pathManager.stop();
  EXPECT_EQ(Music.playlist, &seasonPlaylists[SEASON_WINTER]);
  // The shut leaves no music playing and keeps the settings.
  GameState::shut();
  EXPECT_EQ(Music.playlist, nullptr);
  EXPECT_TRUE(std::filesystem::exists(path("Settings.txt")));
  scenario.musicTheme.clear();
  PlaySeasonPlaylist = nullptr;
}

// The real frame on the null device: the renderer calls back once per stage.
class GameStateFrame : public Ko::Test::NullRenderer {
 protected:
  void SetUp() override {
    InitSRGB();
    Paks.addExeResources();  // the shader files linked into the program
    Ko::Test::NullRenderer::SetUp();
    gameStateHooks = GameStateHooks();
    gameClock = GameClock();
    PlayTest::FillRecording(GameObjects, "o", 1);
  }
  void TearDown() override {
    ClearContainers();
    scenario.localMap.background.clear();
    gameStateHooks = GameStateHooks();
    currentMode = nullptr;
    calls.clear();
    Ko::Test::NullRenderer::TearDown();
    Paks.del();
  }
  static int Prepared() {
    calls.clear();
    {
      SyncLocker lock(D.lock());
      GameState::draw();
    }
    return int(std::count(calls.begin(), calls.end(), "o0.prepare"));
  }
  // The map's background among them.
  Ko::Test::PlaceholderAssets assets;
};

TEST_F(GameStateFrame, TheMapAndTheCutsceneRenderNoWorld) {
  // The cutscene's screen draws the hold-to-skip progress while the mouse is held.
  const std::string holdPicture = Ko::Test::Text(holdProgressPicture(0.5f).toText());
  auto holdDrawn = [&] { return std::count(assets.asked.begin(), assets.asked.end(), holdPicture) > 0; };
  setMode(1);
  modeCutscene.holdTime = 0.5f;
  EXPECT_EQ(Prepared(), 1);
  setMode(2);
  EXPECT_EQ(Prepared(), 0);
  setMode(14);  // the map editor carries the map's id
  EXPECT_EQ(Prepared(), 0);
  EXPECT_FALSE(holdDrawn());
  setMode(22);
  modeCutscene.holdTime = 0.5f;
  EXPECT_EQ(Prepared(), 0);
  EXPECT_TRUE(holdDrawn());
  modeCutscene.holdTime = 0;
}
}  // namespace
