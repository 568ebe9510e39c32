// Loading the tavern's people and furniture from a saved game in memory: 500 placed objects, each
// with its box body, and 200 guests with their bodies, needs, moods, traits and impressions, read
// from their records, against creating the same objects and bodies from their assets. Every
// iteration runs both sides, taking turns at going first; "ratio" is the mean of the load over
// the creation, "ratio_best" of the best times (target: at most 1.5).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/io/file.h"
#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "support/alternate.h"
#include "tests/game/characters/body_assets.h"
#include "tests/support/placeholder_assets.h"
#include "tests/support/unit_box_bodies.h"

namespace {
using namespace Ko;
using KoBench::Alternate;

constexpr Int kObjects = 500, kGuests = 200;

Vec Spot(Int i) { return Vec(Flt(i % 25) * 3, 0, Flt(i / 25) * 3); }

void WorldRecords(benchmark::State &state) {
  Physics.create(u"Bin", 1, false);
  Time.create();
  {
    Ko::Test::PlaceholderAssets assets;
    ChrAssets::Animations animations;
    // The in-memory body asset and mesh have no cache ids, so every body read logs them as
    // missing: the log file is off, so that its writes are not what is timed.
    const String log = LogFileName();
    SetLogFileName(String());
    Resident &resident = *scenario.residents.getOrCreate(String(u"mira"));
    resident.key = u"mira";
    // Every body the furniture names is a box.
    Ko::Test::BodiesAsUnitBoxes();
    Skeleton skeleton;
    ChrAssets::MakeSkeleton(skeleton);
    Mesh mesh;
    ChrAssets::MakeMesh(mesh, skeleton);
    Object furniture;
    furniture.alignment = 0;
    furniture.physBody.set(UID().makeNew().toText(), nullptr);
    furniture.flags |= OBJ_OWN_PHYS_BODY;
    Object person;
    ChrAssets::MakeObject(person, &mesh, Matrix(Vec()));

    auto create = [&] {
      GameObjects.clear();
      Guests.clear();
      for (Int i = 0; i < kObjects; ++i) {
        GameObject &g = GameObjects.New();
        furniture.matrix = Matrix(Spot(i));
        g.create(furniture);
      }
      for (Int i = 0; i < kGuests; ++i) {
        person.matrix = Matrix(Spot(i) + Vec(1, 0, 1));
        Guests.New().create(person);
      }
      return true;
    };
    // The saved game's bytes, written once from what creation made.
    create();
    for (Int i = 0; i < kGuests; ++i) {
      Guest &g = Guests[i];
      g.kind = u"adventurer";
      g.resident = &resident;
      g.residentKey = resident.key;
      g.needs.New();
      g.moods.New().set(String(u"happy"), 2, 3, CacheRef<Image>());
      g.traits.New().key = u"smart";
      g.impressions.New().key = u"rats";
      g.setSpeedFactor(String(u"tired"), 0.8f, true);
    }
    File saved;
    saved.writeMem();
    for (Int i = 0; i < kObjects; ++i) GameObjects[i].save(saved);
    for (Int i = 0; i < kGuests; ++i) Guests[i].save(saved);
    std::vector<Byte> bytes(size_t(saved.size()));
    saved.pos(0);
    saved.get(bytes.data(), Long(bytes.size()));

    Alternate(
        state, "create_ms",
        [&] {
          GameObjects.clear();
          Guests.clear();
          File f(bytes.data(), Int(bytes.size()));
          for (Int i = 0; i < kObjects; ++i)
            if (!GameObjects.New().load(f)) return false;
          for (Int i = 0; i < kGuests; ++i)
            if (!Guests.New().load(f)) return false;
          return f.end();
        },
        create, "the records did not load", "the assets did not create");
    state.counters["bytes"] = Dbl(bytes.size());
    Int bodies = 0;
    for (Int i = 0; i < GameObjects.count(); ++i) bodies += GameObjects[i].actor.is();
    if (bodies != kObjects) state.SkipWithError("an object lost its body");
    GameObjects.clear();
    Guests.clear();
    scenario.residents.clear();
    SetLogFileName(log);
  }
  Physics.del();
}
BENCHMARK(WorldRecords)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
