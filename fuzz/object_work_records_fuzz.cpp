// Stored stains, destructible parts of furniture and destructible world objects from arbitrary
// bytes. What a record that reads writes must read back, and write the same bytes.
// The first byte chooses the record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/io/file.h"
#include "engine/physics/physics.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/objects/destructible.h"
#include "game/objects/game_object.h"
#include "game/objects/stain.h"

namespace {
const char Target[] = "object_work_records";

// The owner every destructible part is read for.
GameObject *Owner = nullptr;

// Writing leaves the position at the end, so it goes back to 0 before the read. An empty file
// skips the read and gives an empty vector.
std::vector<Ko::Byte> Bytes(Ko::File &f) {
  std::vector<Ko::Byte> out(size_t(f.size()));
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Ko::Long(out.size()));
  return out;
}

template <typename T> std::vector<Ko::Byte> Written(T &record) {
  Ko::File f;
  f.writeMem();
  record.save(f);
  return Bytes(f);
}

// These overloads give the three records one call shape for the template below. Only the
// destructible part needs an owner, so Owner must be set before its first load.
Ko::Bool Load(Stain &s, Ko::File &f) { return s.load(f); }
Ko::Bool Load(OrvikDestructible &d, Ko::File &f) { return d.load(f); }
Ko::Bool Load(DestructibleObj &d, Ko::File &f) { return d.load(f, *Owner); }

// A record that reads is written, read into a fresh one and written again to the same bytes.
template <typename T> void Read(Ko::File &f) {
  // Input that the reader refuses ends here without a check. The comparison is between two
  // writings, never with the input, so input bytes that the reader drops or converts do not count
  // as a difference.
  T first;
  if (!Load(first, f)) return;
  const std::vector<Ko::Byte> bytes = Written(first);
  Ko::File again(bytes.data(), Ko::Int(bytes.size()));
  T back;
  Ko::Fuzz::CheckThat(Load(back, again), Target, "a written record reads back");
  Ko::Fuzz::CheckThat(Written(back) == bytes, Target, "the second record has the first one's bytes");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // Physics is created ahead of the owner's actor further down.
  Ko::Physics.create(u"Bin", 1, false);
  Ko::MeshesInstall();
  Ko::Objects.setLoadUser(
      [](Ko::Object &o, const Ko::String &, void *) {
        o.del();
        return true;
      },
      nullptr);
  // Mesh loads fail here, while objects, images and materials load as empty ones.
  Ko::Meshes.setLoadUser([](Ko::Mesh &, const Ko::String &, void *) { return false; }, nullptr);
  Ko::Images.setLoadUser([](Ko::Image &, const Ko::String &, void *) { return true; }, nullptr);
  Ko::Materials.setLoadUser([](Ko::Material &, const Ko::String &, void *) { return true; }, nullptr);
  // Static, because Owner keeps its address after this function returns. As a local it is also
  // constructed only when control gets here, after the physics and the loaders are set up.
  static GameObject owner;
  owner.actor.create(Ko::Box(Ko::Vec(-0.5f), Ko::Vec(0.5f)), 1, nullptr, true);
  Owner = &owner;

  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    using Ko::Fuzz::Record;
    Stain stain;
    stain.room = 3;
    stain.size = 0.6f;
    stain.created = 2;
    stain.position = Ko::Vec(1, 0, 2);
    // The decal sits at the stain's x and z, 0.02 above its y of 0.
    stain.decal.matrix = Ko::Matrix(Ko::Vec(1, 0.02f, 2));
    stain.opacity = 0.5f;
    DestructibleObj part;
    part.text = u"part";
    part.prepared = 1;
    part.mode = DESTRUCT_SHATTERED;
    part.objectId = Ko::UID(1, 2, 3, 4);
    // Two seeds share choice byte 2: one leaves the mode as constructed, the other sets it to
    // breakable.
    OrvikDestructible whole;
    whole.scale = 1;
    OrvikDestructible breakable;
    breakable.scale = 2;
    breakable.mode = DESTRUCT_BREAKABLE;
    return Ko::Fuzz::Seeds{
        Prefixed(0, Record([&](Ko::File &f) { stain.save(f); })),
        Prefixed(1, Record([&](Ko::File &f) { part.save(f); })),
        Prefixed(2, Record([&](Ko::File &f) { whole.save(f); })),
        Prefixed(2, Record([&](Ko::File &f) { breakable.save(f); })),
    };
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Without a first byte there is no choice, and size - 1 would wrap round.
  if (!size) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  // The remainder maps every byte value to a record: 7 gives 1, a destructible part. The seeds'
  // prefixes 0, 1 and 2 must follow the order of these cases.
  switch (data[0] % 3) {
    case 0: Read<Stain>(f); break;
    case 1: Read<DestructibleObj>(f); break;
    default: Read<OrvikDestructible>(f); break;
  }
  return 0;
}
