// Stored building parts and paintings from arbitrary bytes: static parts (current and older
// layout), ceilings, pillars, floor tiles, walls of every version and the oldest layout, and
// paintings. What a record that reads writes must read back, and write the same bytes.
// The first byte chooses the record.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/io/file.h"
#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "tests/support/unit_box_bodies.h"
#include "game/objects/floor_tile.h"
#include "game/objects/object_base.h"
#include "game/objects/static_part.h"
#include "game/objects/wall.h"

namespace {
const char Target[] = "building_records";

// Every object asset has this mesh (with two variations) and a box body.
Ko::Mesh FuzzMesh;

template <typename T> std::vector<Ko::Byte> Written(T &record) {
  Ko::File f;
  f.writeMem();
  record.save(f);
  return Ko::Fuzz::Written(f);
}

// Writes the record and reads it into a fresh one, which must take it and write the same bytes.
// A ceiling of another version than the current takes a loaded ceiling's actor flags only when
// its current record is read, so for it the second round is the one that must repeat itself.
template <typename T> void Again(T &record) {
  std::vector<Ko::Byte> first = Written(record);
  Ko::File f(first.data(), Ko::Int(first.size()));
  T back;
  Ko::Fuzz::CheckThat(back.load(f), Target, "a written record reads back");
  std::vector<Ko::Byte> second = Written(back);
  if constexpr (std::is_same_v<T, Ceiling>) {
    Ko::File g(second.data(), Ko::Int(second.size()));
    T third;
    Ko::Fuzz::CheckThat(third.load(g), Target, "a written ceiling reads back");
    first = second;
    second = Written(third);
  }
  Ko::Fuzz::CheckThat(second == first, Target, "the second record has the first one's bytes");
}

// A part made from the object as placing makes it, written behind its reader's choice byte.
template <typename T> Ko::Fuzz::Seed Part(const Ko::Object &o, Ko::Byte choice) {
  T made;
  made.create(o);
  made.level = 1;
  return Ko::Fuzz::Prefixed(choice, Written(made));
}

// A record that reads goes round again.
template <typename T> void Read(Ko::File &f, Ko::Bool old) {
  T part;
  if (old ? part.loadOld(f) : part.load(f)) Again(part);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Physics.create(u"Bin", 1, false);
  Ko::MeshesInstall();
  FuzzMesh.lod0.setParts(1);
  FuzzMesh.variations.entries.setNum(2);
  FuzzMesh.variations.entries[0].id = 5;
  FuzzMesh.variations.entries[1].id = 9;
  FuzzMesh.extent = Ko::Extent(Ko::Vec(1), Ko::Vec());
  Ko::Test::BodiesAsUnitBoxes();
  Ko::Objects.setLoadUser(
      [](Ko::Object &o, const Ko::String &, void *) {
        o.del();
        o.mesh.set(&FuzzMesh);
        o.physBody.set(Ko::String(u"box"), nullptr);
        return true;
      },
      nullptr);
  Ko::Meshes.setLoadUser([](Ko::Mesh &, const Ko::String &, void *) { return false; }, nullptr);
  Ko::Images.setLoadUser([](Ko::Image &, const Ko::String &, void *) { return true; }, nullptr);
  Ko::Materials.setLoadUser([](Ko::Material &, const Ko::String &, void *) { return true; }, nullptr);
  buildPaintingCatalogue();
  // Each part made from an object asset as placing makes it, then written, behind the choice
  // byte of its reader; and a painting.
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    Ko::Object *asset = Ko::Objects.acquire(Ko::UID(1, 2, 3, 4), nullptr, true);
    Ko::Object o;
    if (asset) o.setBase(asset);
    o.matrix.pos = Ko::Vec(2, 0, 3);
    o.variation = 9;
    PaintingInfo painting;
    painting.name = u"harbour";
    painting.iconId = Ko::UID(5, 6, 7, 8);
    painting.objectId = Ko::UID(1, 2, 3, 4);
    painting.value = 40;
    Ko::Fuzz::Seeds seeds{Part<Static>(o, 0), Part<Ceiling>(o, 2), Part<Pilar>(o, 3), Part<FloorTile>(o, 4),
                          Part<Wall>(o, 6), Prefixed(8, Written(painting))};
    if (asset) Ko::Objects.releaseRef(asset);
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  switch (data[0] % 9) {
    case 0: Read<Static>(f, false); break;
    case 1: Read<Static>(f, true); break;
    case 2: Read<Ceiling>(f, false); break;
    case 3: Read<Pilar>(f, data[0] & 0x80); break;
    case 4: Read<FloorTile>(f, false); break;
    case 5: Read<FloorTile>(f, true); break;
    case 6: Read<Wall>(f, false); break;
    case 7: Read<Wall>(f, true); break;
    default: {
      PaintingInfo painting;
      if (!painting.load(f)) break;
      std::vector<Ko::Byte> first = Written(painting);
      Ko::File again(first.data(), Ko::Int(first.size()));
      PaintingInfo back;
      Ko::Fuzz::CheckThat(back.load(again), Target, "a written painting reads back");
      Ko::Fuzz::CheckThat(Written(back) == first, Target, "the second painting has the first one's bytes");
      break;
    }
  }
  return 0;
}
