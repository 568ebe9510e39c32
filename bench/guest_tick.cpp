// The world tick's step of the people in a busy tavern: 200 guests and 30 workers with bodies
// walking to and fro in one room. Each frame every one runs its character frame (follow point,
// fade, countdown, the room under it, idle sound, the grounds, chat bubbles, the sidestep query
// and statuses, then the body's steering, blend and pose), the guests their fighting, tenancy and
// AI steps around it, and the stuck characters' controller runs once. "frame_share" is the
// step's mean time as a share of a 16.7 ms frame (target: at most 0.25).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/timer.h"
#include "engine/physics/physics.h"
#include "frame_share.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/guest.h"
#include "game/characters/stuck_characters.h"
#include "game/base/game_clock.h"
#include "game/base/cell_key.h"
#include "game/objects/floor_tile.h"
#include "game/objects/object_hooks.h"
#include "tests/support/path_floor_world.h"
#include "tests/game/characters/body_assets.h"
#include "tests/support/placeholder_assets.h"

namespace {
using namespace Ko;

constexpr Int kGuests = 200, kWorkers = 30;
constexpr Flt kRoom = 14;  // the room's half width

// Whatever it does, it takes all evening: the AI has an Action on top and leaves the body alone.
class Lingering : public ActionBase {
 public:
  Bool perform(Action &action) const override {
    action.waitTimer = 1e9f;
    return true;
  }
  Bool finish(Action &) const override { return true; }
};

// A point of the room, different for each person and each time it is asked.
Vec Somewhere(Int who, Int turn) {
  const UInt h = UInt(who) * 2654435761u + UInt(turn) * 40503u;
  return Vec(Flt(h % 1000) / 1000 * 2 * kRoom - kRoom, 0, Flt((h / 1000) % 1000) / 1000 * 2 * kRoom - kRoom);
}

void GuestTick(benchmark::State &state) {
  Physics.create(u"Bin", 1, false);
  Time.create();
  {
    Ko::Test::PlaceholderAssets assets;
    ChrAssets::Animations animations;
    Skeleton skeleton;
    ChrAssets::MakeSkeleton(skeleton);
    Mesh mesh;
    ChrAssets::MakeMesh(mesh, skeleton);
    buildActionRegistry();
    gameClock = GameClock();
    gameClock.speed = 1;
    gameClock.totalHours = 10;
    gameClock.frameTime = 1.0f / 60;
    gameClock.frameHours = gameClock.frameTime * gameClock.rate;
    // Open ground over the whole room.
    Ko::Test::PathFloorWorld paths({{-18, -18, 18, 18}});
    if (!paths.built()) state.SkipWithError("no path world");
    // One room under the whole floor.
    for (Int x = -Int(kRoom) - 2; x <= Int(kRoom) + 2; x += 2)
      for (Int z = -Int(kRoom) - 2; z <= Int(kRoom) + 2; z += 2) FloorTiles.getOrCreate(CellKey(x, 0, z))->room = 1;

    Lingering lingering;
    std::vector<Character *> people;
    auto place = [&](Character &c, Int i) {
      Object o;
      ChrAssets::MakeObject(o, &mesh, Matrix(Somewhere(i, 0)));
      c.create(o);
      c.setId(UID().makeNew());
      c.moveTo(Somewhere(i, 1));
      if (i % 5 == 0) c.chat.add(String(u"waiting"));
      people.push_back(&c);
    };
    for (Int i = 0; i < kGuests; ++i) {
      Guest &g = Guests.New();
      place(g, i);
      g.timeLeft = 1e6f;
      g.mood = Flt(i % 11);
      Action &action = g.ai.pushAction();
      action.setup(lingering, g);
      action.start(false);
    }
    std::vector<std::unique_ptr<Worker>> workers;
    for (Int i = 0; i < kWorkers; ++i) {
      workers.push_back(std::make_unique<Worker>());
      place(*workers.back(), kGuests + i);
    }
    std::vector<Int> turns(people.size(), 1);
    auto frame = [&] {
      Time.update();
      gameClock.totalHours += gameClock.frameHours;
      gameClock.timeUnits = gameClock.totalHours / gameClock.rate;
      for (auto &w : workers) w->update();
      for (Int i = 0; i < Guests.count(); ++i) Guests[i].update();
      stuckCharacters.update();
      // Whoever got where it was going sets off again.
      for (size_t i = 0; i < people.size(); ++i)
        if (people[i]->moveState != MOVE_FOLLOWING) people[i]->moveTo(Somewhere(Int(i), ++turns[i]));
    };
    for (Int i = 0; i < 60; ++i) frame();  // weights settle and the crowd mixes

    TimeFrameShare(state, frame);
    Int inside = 0, walking = 0;
    for (Character *c : people) {
      inside += c->roomId() == 1;
      walking += c->moveState == MOVE_FOLLOWING;
    }
    state.counters["in_room"] = Dbl(inside);
    state.counters["walking"] = Dbl(walking);
    if (inside < (kGuests + kWorkers) / 2) state.SkipWithError("the crowd left the room");

    stuckCharacters.clear();
    Guests.clear();
    workers.clear();
    FloorTiles.clear();
    objectHooks = ObjectHooks();
    gameClock = GameClock();
  }
  Physics.del();
}
BENCHMARK(GuestTick)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
