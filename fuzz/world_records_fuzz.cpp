// Stored doors, placed objects, favourite foods, bard repertoires, characters and guests from
// arbitrary bytes; the first byte chooses the record. Every asset id names a box body, so that
// actor records are read; nothing may crash or allocate past the input, and a record that reads
// writes one that reads back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/graphics/mesh.h"
#include "engine/io/file.h"
#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "tests/support/unit_box_bodies.h"
#include "game/characters/bard_repertoire.h"
#include "game/characters/guest.h"
#include "game/characters/favorite_food.h"
#include "game/characters/resident.h"
#include "game/objects/door.h"
#include "game/objects/game_object.h"
#include "tests/game/characters/body_assets.h"

namespace {
const char Target[] = "world_records";

// Takes the door by non-const reference and puts it into a fresh memory file; `writeMem` has to
// open that file before `save` can write to it.
std::vector<Ko::Byte> Written(Door &door) {
  Ko::File f;
  f.writeMem();
  door.save(f);
  return Ko::Fuzz::Written(f);
}

// A record that reads must write one that reads back.
template <typename T> void RoundTrip(Ko::File &f, const char *what) {
  T first;
  // A refused record ends the run quietly. Only one that loads has to be writable again, so the
  // check below never sees a half-read object.
  if (!first.load(f)) return;
  Ko::File out;
  out.writeMem();
  first.save(out);
  std::vector<Ko::Byte> bytes = Ko::Fuzz::Written(out);
  // Reads from `bytes`, which is declared first and so outlives this file.
  Ko::File again(bytes.data(), Ko::Int(bytes.size()));
  T back;
  // Asks only that the second load succeeds; neither the fields nor the bytes of the two records
  // are compared.
  Ko::Fuzz::CheckThat(back.load(again), Target, what);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Physics.create(u"Bin", 1, false);
  Ko::MeshesInstall();
  Ko::Test::BodiesAsUnitBoxes();
  // The mesh callback refuses each name and the image callback accepts each one without touching
  // the image, so neither opens a file while records load.
  Ko::Meshes.setLoadUser([](Ko::Mesh &, const Ko::String &, void *) { return false; }, nullptr);
  Ko::Images.setLoadUser([](Ko::Image &, const Ko::String &, void *) { return true; }, nullptr);
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    using Ko::Fuzz::Record;
    Ko::Fuzz::Seeds out;
    GameObject &g = GameObjects.New();
    g.scale = 1;
    g.key = u"table";
    g.groups.add(Ko::String(u"tables"));
    g.seats.New().position = Ko::Vec(1, 0, 0);
    g.var(u"fuel").set(Ko::Int(3));
    // The prefix is the choice byte that the fuzz entry takes modulo 6; 1 has no branch of its own
    // there and reaches the final else. The record must be taken before the clear below, because
    // `g` refers to an element of the global list.
    out.push_back(Prefixed(1, Record([&](Ko::File &f) { g.save(f); })));
    GameObjects.clear();
    Door door;
    door.cell = CellKey(1, 0, 0);
    out.push_back(Prefixed(0, Record([&](Ko::File &f) { door.save(f); })));
    FavoriteFood food;
    // The same key as the owner built for kind 2 in the fuzz entry.
    food.ownerKey = u"mira";
    out.push_back(Prefixed(2, Record([&](Ko::File &f) { food.save(f); })));
    BardRepertoire bard;
    bard.songs.New().key = u"ballad";
    bard.values.getOrCreate(u"cheer")->value = 2;
    out.push_back(Prefixed(3, Record([&](Ko::File &f) { bard.save(f); })));
    // A character and a guest made from an in-memory body, with a list of each kind.
    Ko::Skeleton skeleton;
    // The asset is given this mesh's address, so both stay in scope until the guest has been
    // saved.
    Ko::Mesh mesh;
    ChrAssets::MakeSkeleton(skeleton);
    ChrAssets::MakeMesh(mesh, skeleton);
    Ko::Object asset;
    ChrAssets::MakeObject(asset, &mesh, Ko::Matrix(Ko::Vec(1, 0, 2)));
    Guest guest;
    guest.create(asset);
    guest.needs.New();
    guest.moods.New().set(Ko::String(u"happy"), 2, 3, Ko::CacheRef<Ko::Image>());
    // The carried reference points at an entry of the guest's own inventory, so the seed holds a
    // link between two of its parts.
    guest.carried.set(&guest.inventory.New());
    guest.traits.New().key = u"smart";
    guest.impressions.New().key = u"rats";
    guest.setSpeedFactor(Ko::String(u"tired"), 0.8f, true);
    guest.commands.New().param.set(Ko::Int(4));
    guest.kind = u"bard";
    guest.tenantEntries.New().name = u"beds";
    // The qualified call writes only the Character part, so one guest gives both the seed for kind
    // 4 and the full one for kind 5.
    out.push_back(Prefixed(4, Record([&](Ko::File &f) { guest.Character::save(f); })));
    out.push_back(Prefixed(5, Record([&](Ko::File &f) { guest.save(f); })));
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Without a first byte there is no choice to read, and `size - 1` would wrap around.
  if (!size) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  // Any byte value picks a record: 8 gives 2, a favourite food, and 7 gives 1, a placed object.
  const int kind = data[0] % 6;
  if (kind == 0) {
    Door door;
    if (door.load(f)) {
      std::vector<Ko::Byte> first = Written(door);
      Ko::File again(first.data(), Ko::Int(first.size()));
      Door back;
      Ko::Fuzz::CheckThat(back.load(again), Target, "a written door reads back");
    }
  } else if (kind == 2) {
    Resident owner;
    owner.key = u"mira";
    // Made with an owner, unlike the default-constructed objects in `RoundTrip`; the second read
    // below gets the same owner, so both loads run under equal conditions.
    FavoriteFood food(&owner);
    if (food.load(f)) {
      Ko::File first;
      first.writeMem();
      food.save(first);
      std::vector<Ko::Byte> bytes = Ko::Fuzz::Written(first);
      Ko::File again(bytes.data(), Ko::Int(bytes.size()));
      Ko::Fuzz::CheckThat(FavoriteFood(&owner).load(again), Target, "a written favourite food reads back");
    }
  } else if (kind == 3) {
    BardRepertoire bard;
    if (bard.load(f)) {
      Ko::File first;
      first.writeMem();
      bard.save(first);
      std::vector<Ko::Byte> bytes = Ko::Fuzz::Written(first);
      Ko::File again(bytes.data(), Ko::Int(bytes.size()));
      BardRepertoire back;
      Ko::Fuzz::CheckThat(back.load(again), Target, "a written bard repertoire reads back");
    }
  } else if (kind == 4) {
    RoundTrip<Character>(f, "a written character reads back");
  } else if (kind == 5) {
    RoundTrip<Guest>(f, "a written guest reads back");
  } else {
    // Read inside the global list, as the seed's object was made. The result of the load is
    // ignored and nothing is written back; the clear runs either way, so no entry carries over to
    // the next input.
    GameObject &g = GameObjects.New();
    g.load(f);
    GameObjects.clear();
  }
  return 0;
}
