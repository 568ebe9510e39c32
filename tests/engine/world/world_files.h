#pragma once
// World files written in memory and on disk: area files chunk by chunk, bodies and object
// records as they are stored, and a folder with its "Settings" and area files "Area/x, y".
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/chunk_file.h"
#include "engine/io/file.h"
#include "engine/physics/phys_body.h"
#include "engine/world/object.h"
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
}  // namespace Ko::Test
