// The world tick's object step over 500 placed pieces of furniture of mixed groups: beehives and
// gardens on their production timers, lamps burning fuel from their supply, brewing tubs with
// progress records, fireplaces with particle slots, guard posts, and one in ten burning. Every
// object runs its frame, last to first, as the world tick walks its list. "frame_share" is the
// step's mean time as a share of a 16.7 ms frame (target: at most 0.05).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/graphics/image.h"
#include "engine/math/random.h"
#include "frame_share.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/object_hooks.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/crops.h"
#include "game/tavern/tavern_state.h"

namespace {
using namespace Ko;

void Supply(GameObject &g, const Char *key, Int amount) {
  Item &item = g.storages.getOrCreate(STORAGE_SUPPLY)->items.New();
  item.key = key;
  item.value = amount;
}

void Furnish(GameObject &g, Int i) {
  g.setId(UID().makeNew());
  g.switchedOn = 1;
  g.var(String(u"update")).set(Flt(1 + i % 24));
  g.var(String(u"updateMax")).set(24.0f);
  g.var(String(u"updateFuel")).set(Flt(1 + i % 24));
  switch (i % 5) {
    case 0:
      g.groups.New() = u"beehives";
      g.storages.getOrCreate(STORAGE_OUTPUT);
      break;
    case 1:
      g.groups.New() = u"gardens";
      g.var(String(u"crop")).set(String(u"cereals"));
      g.var(String(u"cropsIndex")).set(Int(8));
      g.storages.getOrCreate(STORAGE_OUTPUT);
      break;
    case 2:
      g.groups.New() = u"lights";
      g.groups.New() = u"fuelCandles";
      Supply(g, u"candle", 1000000);
      break;
    case 3:
      g.groups.New() = u"brewery";
      g.productionInfos.New().total = 48;
      g.productionInfos[0].left = 48;
      break;
    default:
      g.groups.New() = u"fireplaces";
      g.groups.New() = u"guardPosts";
      Supply(g, u"firewood", 1000000);
      for (Int s = 0; s < 2; ++s) {
        SlotParticle &slot = g.particleSlots.New();
        slot.timed = s;
        slot.timeLeft = 1e9f;
      }
      break;
  }
  g.groups.New() = u"flammable";
  if (i % 10 == 9) {
    // It burns for good: it never breaks and never spreads.
    g.maxCondition = g.condition = 1e9f;
    g.var(String(u"onFire")).set(true);
    g.burning.spreadChance = 0;
  }
  g.pos(Vec(Flt(i % 25) * 3, 0, Flt(i / 25) * 3));
  ObjectGroups::add(g);
}

void ObjectTick(benchmark::State &state) {
  Random.seed(UID(1, 2, 3, 4));
  Objects.setLoadUser([](Object &o, const String &, void *) { return o.del(), true; }, nullptr);
  buildCropCatalogue();
  tavernState.resetState();
  gameClock = GameClock();
  gameClock.totalHours = 10;
  gameClock.frameTime = 1.0f / 60;
  gameClock.frameHours = gameClock.frameTime * gameClock.rate;
  for (Int i = 0; i < 500; ++i) Furnish(GameObjects.New(), i);

  auto frame = [&] {
    gameClock.totalHours += gameClock.frameHours;
    gameClock.timeUnits = gameClock.totalHours / gameClock.rate;
    for (Int i = GameObjects.count() - 1; i >= 0; --i) benchmark::DoNotOptimize(GameObjects[i].update());
  };
  for (Int i = 0; i < 60; ++i) frame();

  TimeFrameShare(state, frame);
  Int burning = 0;
  for (Int i = 0; i < GameObjects.count(); ++i) burning += GameObjects[i].varBool(u"onFire");
  if (GameObjects.count() != 500 || burning != 50) state.SkipWithError(("the tavern did not keep its shape: " + std::to_string(burning)).c_str());
  GameObjects.clear();
  effectList.clear();
  ObjectGroups::freeAll();
  cropCatalogue.freeAll();
  gameClock = GameClock();
}
BENCHMARK(ObjectTick)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
