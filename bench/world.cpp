// Three measures of the streamed world.
// - Reading one area file of 200 object records (placed singles, batched instances and world
//   objects) with a physical body: the chunks, the records and the draw lists.
// - One frame of 4,000 walking objects over 25 active areas: area membership, the update order
//   and the updates, with the streaming idle.
// - The centre crossing an area side and back in a world of area files with 20 records each:
//   the streaming step, the areas that come and go, and the world thread reading ahead.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/enum_file.h"
#include "engine/world/area_data.h"
#include "engine/world/world.h"
#include "tests/engine/world/world_files.h"

namespace {
using namespace Ko;
using namespace Ko::Game;

const UID kWalkerType(3, 0, 0, 41), kStaticType(4, 0, 0, 41);

class Walker : public Obj {
 public:
  Vec at, vel;
  void create(const Object &o) override { at = o.matrix.pos; }
  void pos(const Vec &p) override { at = p; }
  Vec pos() override { return at; }
  void matrix(const Matrix &m) override { at = m.pos; }
  Matrix matrix() override { return Matrix(at); }
  Bool update() override {
    at += vel;
    return true;
  }
  UInt drawPrepare() override { return 0; }
  Bool save(File &f) override { return Obj::save(f) && f.put(&at, 12) && f.put(&vel, 12); }
  Bool load(File &f) override { return Obj::load(f) && f.get(&at, 12) && f.get(&vel, 12); }
};
ObjMap<Walker> Walkers;

void Setup() {
  static Bool done = false;
  if (done) return;
  done = true;
  SetLogFileName(String());
  static Enum types;
  Enum::Elm e[2] = {};
  std::strcpy(e[0].name, "STATIC");
  e[0].id = kStaticType;
  std::strcpy(e[1].name, "WALKER");
  e[1].id = kWalkerType;
  types.create(u"OBJ_TYPE", MemPtr<Enum::Elm>(e, 2));
  ObjTypeEnum = &types;
  TheWorld.setObjType(Walkers, 1);
}

std::vector<Byte> AreaFile(const VecI2 &cell, Int records) {
  const Vec corner(Flt(cell.x) * 32, 0, Flt(cell.y) * 32);
  Test::Chunks chunks;
  const std::vector<Byte> body = Test::BodyBytes(Box(corner, corner + Vec(32, 1, 32)));
  chunks.chunk(u"Phys", 0).put(body.data(), Long(body.size()));
  File &c = chunks.chunk(u"Object", 1);
  for (Int i = 0; i < records; ++i) {
    const Byte placement = i % 4 == 0 ? OBJ_PLACE_WORLD_OBJECT : i % 4 == 1 ? OBJ_PLACE_STATIC : OBJ_PLACE_INSTANCE;
    UID id;
    id.randomize();
    const Vec pos = corner + Vec(Flt(i % 30) + 1, 0, Flt(i / 30) + 1);
    Test::PutRecord(c, id, Test::Placed(placement ? kStaticType : kWalkerType, pos, placement));
  }
  return chunks.bytes();
}

void BM_AreaFileRead(benchmark::State &state) {
  Setup();
  const std::vector<Byte> bytes = AreaFile(VecI2(0, 0), 200);
  for (auto _ : state) {
    File f(bytes.data(), Int(bytes.size()));
    Area::Data data(TheWorld);
    data.load(f);
    benchmark::DoNotOptimize(data.objects.count());
  }
  state.SetBytesProcessed(Long(state.iterations()) * Long(bytes.size()));
}
BENCHMARK(BM_AreaFileRead)->Unit(benchmark::kMicrosecond);

// A world folder of side x side area files of `records` records each (none for 0).
struct TempWorld {
  Test::WorldFolder folder;
  explicit TempWorld(Int side, Int records) {
    if (!records) return;
    for (Int z = 0; z < side; ++z)
      for (Int x = 0; x < side; ++x) folder.area(VecI2(x, z), AreaFile(VecI2(x, z), records));
  }
  String path() const { return folder.path(); }
};

void BM_FrameOfWalkers(benchmark::State &state) {
  Setup();
  TempWorld world(0, 0);
  TheWorld.setViewRange(64);  // radius 4: 49 active cells
  TheWorld.init(world.path());
  TheWorld.update(16, 16);
  std::mt19937 rng(7);
  std::uniform_real_distribution<Flt> pos(-64, 96), step(-0.01f, 0.01f);
  for (Int i = 0; i < 4000; ++i) {
    Walker &w = *Walkers.map(UID().randomize());
    w.at = Vec(pos(rng), 0, pos(rng));
    w.vel = Vec(step(rng), 0, step(rng));
    w.setArea(TheWorld.area(TheWorld.cellOf(w.at)));
    w.activate();
  }
  for (auto _ : state) TheWorld.update(16, 16);
  state.SetItemsProcessed(Long(state.iterations()) * Walkers.count());
  TheWorld.clear();
  TheWorld.setViewRange(100);
}
BENCHMARK(BM_FrameOfWalkers)->Unit(benchmark::kMicrosecond);

void BM_CentreCrossing(benchmark::State &state) {
  Setup();
  TempWorld world(16, 20);
  TheWorld.init(world.path());
  TheWorld.update(8 * 32 + 16, 8 * 32 + 16);
  Int side = 0;
  for (auto _ : state) {
    side ^= 1;
    TheWorld.update(Flt(8 + side * 2) * 32 + 16, 8 * 32 + 16);
    // The world thread's reading belongs to the step.
    for (;;) {
      {
        SyncLocker locker(TheWorld.lock);
        if (!TheWorld.loadQueue.count()) break;
      }
      std::this_thread::yield();
    }
  }
  TheWorld.clear();
}
BENCHMARK(BM_CentreCrossing)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
