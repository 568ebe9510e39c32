#pragma once
// Generated worlds: a folder with its "Settings" and area files "Area/x, y" written chunk by
// chunk, a walking world object of a registered test type, and waits for the world thread.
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
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace Ko::Test {
// A body of one box part, as stored.
inline std::vector<Byte> BodyBytes(const Box &box) {
  PhysBody body;
  body.parts.setNum(1);
  body.parts[0].type = PHYS_SHAPE;
  body.parts[0].density = 1;
  body.parts[0].shape = Shape(box);
  body.setBox();
  File f;
  f.writeMem();
  body.save(f, String());
  return FileBytes(f);
}

// A chunk file built in memory.
class Chunks {
 public:
  Chunks() {
    file_.writeMem();
    writer_.create(file_);
  }
  File &chunk(const Char *name, UInt version) { return *writer_.beginChunk(name, version); }
  // The bytes with the end mark.
  std::vector<Byte> bytes() {
    writer_.endChunkList();
    return FileBytes(file_);
  }

 private:
  File file_;
  ChunkWriter writer_;
};

inline void WriteFile(const std::filesystem::path &path, const std::vector<Byte> &bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// "Settings" of version 0: the area size, heightmap and path resolutions.
inline std::vector<Byte> SettingsV0(Flt areaSize = 32, Int heightmap = 65, Int path = 32) {
  File f;
  f.writeMem();
  f.putUInt(0);
  f.put(&areaSize, 4);
  f.put(&heightmap, 4);
  f.put(&path, 4);
  return FileBytes(f);
}

class WorldFolder {
 public:
  explicit WorldFolder(const std::vector<Byte> &settings = SettingsV0()) {
    WriteFile(temp_.path("Settings"), settings);
    std::filesystem::create_directories(temp_.path("Area"));
  }
  String path() const { return String(temp_.str().c_str()); }
  std::filesystem::path file(const std::string &name) const { return temp_.path(name); }
  std::filesystem::path areaFile(const VecI2 &cell) const {
    return temp_.path("Area") / (std::to_string(cell.x) + ", " + std::to_string(cell.y));
  }
  void area(const VecI2 &cell, const std::vector<Byte> &bytes) const { WriteFile(areaFile(cell), bytes); }

 private:
  TempFolder temp_{"ko_world_"};
};

// An "Object" chunk record of version 1: the instance id, then the Object.
inline void PutRecord(File &chunk, const UID &id, const Object &o) {
  chunk.putUInt(0);
  chunk.put(id.b, 16);
  o.save(chunk);
}
inline Object Placed(const UID &type, const Vec &pos, Byte placement = OBJ_PLACE_WORLD_OBJECT) {
  Object o;
  o.flags = OBJ_OWN_TYPE | OBJ_OWN_PLACEMENT | OBJ_OWN_ALIGNMENT;
  o.type = type;
  o.placement = placement;
  o.alignment = 0;
  o.matrix = Matrix(pos);
  return o;
}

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
}  // namespace Ko::Test
