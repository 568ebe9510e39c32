#include "game/base/game_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <ostream>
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
#include "../objects/building_fixture.h"
#include "game/objects/floor_tile.h"
#include "game/objects/static_part.h"
#include "game/tavern/room.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;
using PlayTest::Call;
using PlayTest::calls;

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
  PlayTest::FillRecording(GameObjects, "o", 2);
  effectList.replaceClass<RecordingEffect>();
  for (int i = 0; i < 4; ++i) static_cast<RecordingEffect &>(effectList.New()).name = "p" + std::to_string(i);
  PlayTest::FillRecording(Workers, "w", 1);
}

void ClearContainers() {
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
  EXPECT_EQ(Stage(14), (std::vector<std::string>{"o1.prepare", "o0.prepare", "w0.prepare", "mode.prepare"}));
  EXPECT_EQ(Stage(7), (std::vector<std::string>{"mode.blend", "o1.blend", "o0.blend", "p3.blend", "p2.blend", "p1.blend",
                                                "p0.blend"}));
  // A character's highlight is its outline.
  EXPECT_EQ(Stage(4), (std::vector<std::string>{"mode.outline", "w0.outline", "o1.outline", "o0.outline"}));
  EXPECT_EQ(Stage(8), (std::vector<std::string>{"mode.shadow", "o1.shadow", "o0.shadow", "w0.shadow"}));
  EXPECT_TRUE(Stage(3).empty());
  EXPECT_EQ(Stage(12), (std::vector<std::string>{"o1.palette", "o0.palette", "p3.palette", "p2.palette", "p1.palette",
                                                 "p0.palette"}));
  EXPECT_TRUE(Stage(11).empty());
}

// A mode that notes at each of its stage draws what the tile's draws had left by then.
class NotingMode : public Mode {
 public:
  std::string (*seen)() = nullptr;
  void drawPrepare() override { Call("mode.prepare: " + seen()); }
  void drawBlend() override { Call("mode.blend: " + seen()); }
  void drawOutline() override { Call("mode.outline: " + seen()); }
  void drawShadow() override { Call("mode.shadow: " + seen()); }
};

// The render stages over real building parts in their own maps: a tile of a room beside a
// pillar, on the null device with a view over both.
class GameStateTiles : public BuildingTest::BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    asset("floor", &floorLook.mesh, true);
    asset("pillar", &pillarLook.mesh);
    Room &r = *Rooms(3);
    r.id = 3;
    r.cells.add(CellKey(0, 0, 0));
    room = &r;
    Object o;
    placing(o, object("floor"), Matrix(Vec(0, 0, 0)));
    tile = FloorTiles(CellKey(0, 0, 0));
    tile->place(o, true);
    tile->room = 3;
    placing(o, object("pillar"), Matrix(Vec(1, 0, 1)));
    Pillars(CellKey(1, 0, 1))->create(o);
    noting.seen = Seen;
    noting.modeId = 1;
    currentMode = &noting;
    calls.clear();
  }
  void TearDown() override {
    calls.clear();
    BuildingWorld::TearDown();
  }
  // What one stage left of the tile: its look or its shadow queued, its flash handed to its room,
  // its dirt decal put on it. The flash and the decal start from marks of their own each time.
  struct Left {
    bool look, shadow, flash, decal;
    bool operator==(const Left &) const = default;
    friend std::ostream &operator<<(std::ostream &o, const Left &l) {
      return o << "look " << l.look << ", shadow " << l.shadow << ", flash " << l.flash << ", decal " << l.decal;
    }
  };
  Left stage(Int s) {
    ClearDrawLists();
    tile->flash = 0.5f;
    room->flash = -1;
    tile->decal.matrix = Matrix(Vec(50, 50, 50));
    Renderer.stage = s;
    GameState::renderStage();
    Renderer.stage = 0;
    // A stage queues either kind; the shadows share the parts' list with the solids.
    const bool shadowed = MeshDraws.shadows.count() > 0;
    (shadowed ? shadows : solids) = takeParts(shadowed);
    (shadowed ? solids : shadows).clear();
    return {Has(solids, floorLook), Has(shadows, floorLook), tile->flash == -1 && room->flash > 0,
            tile->decal.matrix.pos == tile->pos()};
  }
  // The parts queued, in the order they were first queued, then the lists emptied.
  static std::vector<const MeshPart *> takeParts(bool shadow) {
    std::vector<const MeshPart *> parts;
    for (const BuildingTest::Queued &q : shadow ? BuildingWorld::takeShadows() : BuildingWorld::takeSolids())
      if (parts.empty() || parts.back() != q.part) parts.push_back(q.part);
    return parts;
  }
  static bool Has(const std::vector<const MeshPart *> &parts, const BuildingTest::TestMesh &m) {
    return std::count(parts.begin(), parts.end(), &m.mesh.lod0.parts[0]) > 0;
  }
  static std::string Seen() {
    const MeshDrawLists &l = MeshDraws;
    return std::to_string(l.solids.count()) + " solid " + std::to_string(l.shadows.count()) + " shadow, flash " +
           (self->tile->flash == -1 ? "taken" : "kept");
  }

  static inline GameStateTiles *self = nullptr;
  BuildingTest::TestMesh floorLook, pillarLook;
  NotingMode noting;
  FloorTile *tile = nullptr;
  Room *room = nullptr;
  std::vector<const MeshPart *> solids, shadows;
};

TEST_F(GameStateTiles, EachStageDrawsTheRealTileWithItsOwnDrawInItsPlace) {
  self = this;
  const struct {
    Int stage;
    Left left;
  } cases[] = {
      {14, {true, false, false, false}}, {8, {false, true, false, false}},  {7, {false, false, true, false}},
      {3, {false, false, false, true}},  {12, {false, false, false, false}}, {13, {false, false, false, false}},
      {4, {false, false, false, false}}, {11, {false, false, false, false}},
  };
  for (const auto &c : cases) EXPECT_EQ(stage(c.stage), c.left) << c.stage;

  // The tiles come before the pillars in the main and the shadow stage, the mode after the
  // lists in the first and before them in the second.
  const std::vector<const MeshPart *> tileThenPillar{&floorLook.mesh.lod0.parts[0], &pillarLook.mesh.lod0.parts[0]};
  calls.clear();
  stage(14);
  EXPECT_EQ(solids, tileThenPillar);
  stage(8);
  EXPECT_EQ(shadows, tileThenPillar);
  // The mode's translucent pass goes before the tile hands its flash on.
  stage(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"mode.prepare: 2 solid 0 shadow, flash kept",
                                             "mode.shadow: 0 solid 0 shadow, flash kept",
                                             "mode.blend: 0 solid 0 shadow, flash kept"}));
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

TEST_F(GameStateDraw, AHiddenGuiSkipsTheModesDrawsAndALoadDrawsOnlyItsScreen) {
  currentMode = &recording;
  GameState::draw();
  EXPECT_EQ(calls, (std::vector<std::string>{"mode.draw", "mode.gui"}));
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
