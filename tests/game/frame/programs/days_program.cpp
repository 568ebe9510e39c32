// The game as it runs, on a clock of a sixtieth of a second per frame at game-time speed 60: the
// real InitPre, Init and main loop, then the game state entered as the game enters it: the
// loading thread opens a generated world under the starters' world id and runs the sandbox
// starter, which ends in play mode. The save rows are stand-ins (the tavern's holds the gold and
// the clock). After `KO_TEST_DAY_FRAMES` frames of the world tick (1800 by default: 72 game
// hours) the program ends as if its window had been closed and writes what it saw on one line
// of standard output. With `KO_TEST_ROUND_TRIP` set it first quick saves (a copy of that save
// goes to "Save/first.bin"), changes the gold, the clock and the furniture, quick loads and quick
// saves again. A run whose frames draw nothing ends after three times as many frames.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/application.h"
#include "engine/app/input_devices.h"
#include "engine/app/services.h"
#include "engine/app/window.h"
#include "engine/core/timer.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/image_icon.h"
#include "engine/graphics/mesh.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_objs.h"
#include "engine/platform/os/system_linux.h"
#include "engine/sound/sound_install.h"
#include "engine/video/video.h"
#include "engine/world/game_obj.h"
#include "engine/world/world.h"
#include "game/frame/engine_parts.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/loading.h"
#include "game/base/mode.h"
#include "game/base/save_game.h"
#include "game/objects/game_object.h"
#include "game/world/mesh_pieces.h"
#include "content/asset_ids.h"
#include "support/save_rows_fixture.h"

namespace {
using namespace Ko;

int day_frames = 1800;
int warm_up = 10;  // frames before the game starts, so the smoothed step has settled
// Read by the sound thread through the engine clock too.
std::atomic<ULong> ticks{0};
int ticked = 0, drawn = 0, frames = 0;
int saves = 0;  // the autosaves in the save folder at the end
char lastSave[64] = "";  // no block of the heap: the leak report counts those
bool loaded = false;
bool round_trip = false;
int trips = 0;
int loadedGold = 0;  // the tavern's gold once loaded again
Test::SaveRowsFixture *rows = nullptr;

ULong Ticks() { return ticks; }

// The class of every object of the game's furniture list: each is the game's own furniture but
// the probe, which the program puts in whenever the list lacks it and no load runs (a load
// empties the list): the world tick updates it, the prepare stage draws it. The loaded game
// starts at the HUD's speed of play; the program's own speed takes over at the first tick, which
// ran at the HUD's and counts for nothing.
class Furniture final : public GameObject {
 public:
  ~Furniture() {
    Furniture *self = this;
    probe.compare_exchange_strong(self, nullptr);
  }
  Bool update() override {
    if (this != probe) return GameObject::update();
    if (Time.speed() != 60) {
      Time.setSpeed(60);
      return true;
    }
    ++ticked;
    return true;
  }
  UInt drawPrepare() override {
    if (this != probe) return GameObject::drawPrepare();
    if (ticked > 0 && ++drawn == day_frames && !round_trip) PostCloseMessage();
    return 0;
  }
  // Cleared by the loading thread when a load empties the list.
  static inline std::atomic<Furniture *> probe{nullptr};
};

// Quick save, a change to every kind of row, quick load, quick save again.
void RoundTrip() {
  ++trips;
  rows->fill(0);
  tavernState.gold = 1250;
  if (!saveGame(String())) return;
  File first;
  if (!first.read(saveFilePath(String())) || !CopyToSafe(first, saveFolder() + u"first.bin")) return;
  tavernState.gold = 3;
  gameClock.hourOfDay = 2;
  gameClock.day = 9;
  rows->furniture.removeLast();
  rows->furniture[0].value = -1;
  if (quickLoad()) ++trips;
  loadedGold = tavernState.gold;
  if (saveGame(String())) ++trips;
}

// The clock moves one tick a frame, whatever the frame cost.
void Tick() {
  ++ticks;
  if (!Furniture::probe && !isGameLoading()) Furniture::probe = &static_cast<Furniture &>(GameObjects.New());
  if (round_trip && trips == 0 && ticked >= day_frames) {
    RoundTrip();
    PostCloseMessage();
  }
  if (++frames == 3 * day_frames + warm_up) PostCloseMessage();
  if (warm_up > 0 && --warm_up == 0) GameState::state.set();
  MainApp.calls.add(Tick);
}

Bool TestInit() {
  GameObjects.replaceClass<Furniture>();
  if (!Init()) return false;
  // The world the starters open, generated in the program's folder.
  loaded = Game::World::Settings().save(AssetIds::World::Tavern.toText());
  rows = new Test::SaveRowsFixture;
  Time.setSpeed(60);
  // A whole game second a frame, past the game's own limit of a frame's step.
  Time.setMaxGameStep(0);
  MainApp.calls.add(Tick);
  return true;
}

// The day's autosaves the game wrote: how many, and the name of the latest day's.
void CountAutosaves() {
  const std::string prefix = "Autosave day ", suffix = ".sav";
  int latest = -1;
  std::error_code e;
  for (const auto &entry : std::filesystem::directory_iterator(Platform::ToUtf8(saveFolder()()), e)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    ++saves;
    const int day = std::atoi(name.c_str() + prefix.size());
    if (day > latest) {
      latest = day;
      std::snprintf(lastSave, sizeof lastSave, "%s", name.substr(0, name.size() - suffix.size()).c_str());
    }
  }
}

void TestShut() {
  loaded = loaded && Game::TheWorld.is();
  CountAutosaves();
  std::printf("loaded=%d ticked=%d drawn=%d day=%d hour=%.3f total=%.3f saves=%d trips=%d gold=%d last=%s\n",
              loaded ? 1 : 0, ticked, drawn, gameClock.day, gameClock.hourOfDay, gameClock.totalHours, saves, trips,
              loadedGold, lastSave);
  std::fflush(stdout);
  delete rows;
  gameStateHooks = GameStateHooks();
  Shut();
}
}  // namespace

int main(int argc, char **argv) {
  if (const char *n = std::getenv("KO_TEST_DAY_FRAMES")) day_frames = std::atoi(n);
  round_trip = std::getenv("KO_TEST_ROUND_TRIP") != nullptr;
  Ko::Time.setClock(Ko::TimeClock{Ticks, 60});
  InstallGameHooks();
  Ko::GameServices.init = TestInit;
  Ko::GameServices.shut = TestShut;
  InstallEngineParts();
  return Ko::Main(argc, argv);
}
