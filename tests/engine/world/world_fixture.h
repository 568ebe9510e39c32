#pragma once
// Generated worlds over the world files: a walking world object of a registered test type, waits
// for the world thread and the world set back to its start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/shared.h"
#include "engine/io/chunk_file.h"
#include "engine/io/file.h"
#include "engine/world/area_data.h"
#include "engine/world/world.h"
#include "tests/engine/world/asset_fixture.h"
#include "tests/engine/world/world_files.h"

namespace Ko::Test {
// Walks by its velocity every update; its record carries its position and velocity.
class Walker : public Game::Obj {
 public:
  Vec at, vel;
  Game::Obj *first = nullptr;
  Bool saveable = true;
  Bool keep = true;
  Walker *victim = nullptr;  // deleted by this walker's update
  Int updates = 0, links = 0;
  static inline Int updateCount = 0;
  static inline std::vector<Walker *> order;

  void create(const Object &o) override { at = o.matrixFinal().pos; }
  Bool canBeSaved() override { return saveable; }
  Obj *reliesOn() override { return first; }
  void pos(const Vec &p) override { at = p; }
  Vec pos() override { return at; }
  void matrix(const Matrix &m) override { at = m.pos; }
  Matrix matrix() override { return Matrix(at); }
  Bool update() override;
  UInt drawPrepare() override { return RENDER_SOLID; }
  void linkReferences() override { ++links; }
  Bool save(File &f) override {
    if (!Obj::save(f)) return false;
    f.put(&at, 12);
    f.put(&vel, 12);
    return f.ok;
  }
  Bool load(File &f) override { return Obj::load(f) && f.get(&at, 12) && f.get(&vel, 12); }
};

inline Game::ObjMap<Walker> &Walkers() {
  static Game::ObjMap<Walker> walkers;
  return walkers;
}
// The walkers' type in the test object-type enum.
constexpr Int kWalkerIndex = 2;

inline Bool Walker::update() {
  ++updates;
  ++updateCount;
  order.push_back(this);
  at += vel;
  if (victim) {
    Walker *v = victim;
    victim = nullptr;
    Game::TheWorld.deleteObj(*v);
  }
  return keep;
}

// Waits (a few seconds at most) until the world thread has read every queued area.
inline Bool QueueEmptied(Game::World &w = Game::TheWorld) {
  for (Int i = 0; i < 4000; ++i) {
    {
      SyncLocker locker(w.lock);
      if (!w.loadQueue.count()) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

inline Int StateAt(const VecI2 &cell, Game::World &w = Game::TheWorld) {
  _Cell *c = w.grid.find(cell);
  return c && c->data ? Int(static_cast<Game::Area *>(c->data)->state) : -1;
}

// The world back to its start: closed, mode 0, view range 100, the walkers registered.
inline void ResetWorld() {
  Game::World &w = Game::TheWorld;
  w.clear();
  w.setMode(0);
  w.clearAreas();
  w.objTypes.clear();
  w.dataFactory = Game::World::DefaultData;
  w.setViewRange(100);
  w.stamp = 0;
  TestObjTypes();
  w.setObjType(Walkers(), kWalkerIndex);
  Walker::order.clear();
  Walker::updateCount = 0;
}

// After the last test the world lets go of the walkers' container, which the program's exit
// destroys before the world.
class WorldEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    Game::TheWorld.del();
    Game::TheWorld.objTypes.freeAll();
  }
};
inline ::testing::Environment *const world_environment = ::testing::AddGlobalTestEnvironment(new WorldEnvironment);
}  // namespace Ko::Test
