// The world tick over a full tavern of stand-ins with empty updates (200 guests, 30 workers, 500
// objects, 2,000 building pieces: 1,000 floor tiles, 800 walls, 200 doors) against a plain loop
// making the same calls: the clock's update, the tavern state's two ticks, and each container
// walked from its last element to its first through its list of the hook table, every element
// updated and the workers' and guests' remove flags asked. Every iteration runs both sides, taking turns
// at going first; the table's time is the tick's, "ratio" its mean over the loop's, "ratio_best"
// of the best times (target: at most 1.3).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/world/game_obj.h"
#include "game/frame/game_clock.h"
#include "game/frame/game_hooks.h"
#include "game/frame/mode.h"
#include "game/tavern/tavern_state.h"
#include "support/alternate.h"

namespace {
using KoBench::Alternate;

long updates = 0;

class StandIn final : public Ko::Game::Obj {
 public:
  void create(const Ko::Object &) override {}
  void pos(const Ko::Vec &) override {}
  Ko::Vec pos() override { return Ko::Vec(); }
  void matrix(const Ko::Matrix &) override {}
  Ko::Matrix matrix() override { return Ko::Matrix(); }
  Ko::Bool update() override {
    ++updates;
    return true;
  }
  Ko::UInt drawPrepare() override { return 0; }
};

// One container of stand-ins, reachable through a list of the hook table.
template <int Tag> struct StandIns {
  static inline std::vector<StandIn> items;
  static inline std::vector<Ko::Game::Obj *> objects;  // as a container hands them out
  static void fill(ObjList &list, int n) {
    items = std::vector<StandIn>(size_t(n));
    objects.clear();
    for (StandIn &s : items) objects.push_back(&s);
    benchmark::DoNotOptimize(objects.data());
    list.count = [] { return Ko::Int(objects.size()); };
    list.at = [](Ko::Int i) { return size_t(i) < objects.size() ? objects[size_t(i)] : nullptr; };
  }
  static void flagged(ObjList &list) {
    list.leaving = [](Ko::Int) { return Ko::Bool(false); };
    list.remove = [](Ko::Int) {};
  }
  static void updateAll(const ObjList &list) {
    for (Ko::Int i = list.count() - 1; i >= 0; --i) {
      bool keep = list.at(i)->update();
      if (list.leaving) keep = !list.leaving(i);
      benchmark::DoNotOptimize(keep);
    }
  }
};
using Doors = StandIns<0>;
using Tiles = StandIns<1>;
using Walls = StandIns<2>;
using Objects = StandIns<3>;
using Workers = StandIns<4>;
using Guests = StandIns<5>;

void WorldTick(benchmark::State &state) {
  GameStateHooks &h = gameStateHooks;
  Doors::fill(h.doors, 200);
  Tiles::fill(h.floorTiles, 1000);
  Walls::fill(h.walls, 800);
  Objects::fill(h.gameObjects, 500);
  Workers::fill(h.workers, 30);
  Workers::flagged(h.workers);
  Guests::fill(h.guests, 200);
  Guests::flagged(h.guests);
  gameClock.speed = 1;
  long tick_updates = 0, loop_updates = 0;
  Alternate(
      state, "loop_ms",
      [&] {
        long before = updates;
        worldTick();
        tick_updates = updates - before;
      },
      [&] {
        long before = updates;
        gameClock.update();
        tavernState.tick();
        Doors::updateAll(h.doors);
        Tiles::updateAll(h.floorTiles);
        Walls::updateAll(h.walls);
        Objects::updateAll(h.gameObjects);
        Workers::updateAll(h.workers);
        Guests::updateAll(h.guests);
        tavernState.tick();
        loop_updates = updates - before;
      });
  if (tick_updates != loop_updates || tick_updates != 2730) state.SkipWithError("the two sides made different calls");
  gameStateHooks = GameStateHooks();
}
BENCHMARK(WorldTick)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
