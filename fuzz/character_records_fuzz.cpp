// A character's body record, its state holder's "ChrState" record and the named float "Flt32"
// from arbitrary bytes: read, written and read again; what a record writes after reading must
// read back and write the same bytes, but for the capsule's actor, whose pose the physics kit
// may round on the way.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_body.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "game/characters/character_state.h"
#include "game/characters/chr_base.h"
#include "game/base/flt32.h"
#include "tests/support/file_bytes.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "character_records", __LINE__)

namespace {
using namespace Ko;

class FuzzBody : public ChrBase {
 public:
  Vec pos() const override { return skeleton.root.matrix.pos; }
  Int roomId() const override { return -1; }
  using ChrBase::pos;
};

template <typename T> std::vector<Byte> Saved(T &record) {
  File f;
  f.writeMem();
  record.save(f);
  return Test::FileBytes(f);
}

// A body's bytes without the capsule's record, which follows its first 41 bytes.
template <typename T> std::vector<Byte> Steady(T &record, std::vector<Byte> bytes) {
  if constexpr (std::is_base_of_v<ChrBase, T>) {
    const size_t head = 41, capsule = Saved(record.controller).size();
    if (bytes.size() >= head + capsule) bytes.erase(bytes.begin() + head, bytes.begin() + head + capsule);
  }
  return bytes;
}

// Loads the record, then checks that what it writes reads back and writes the same.
template <typename T> void RoundTrip(File &f) {
  T first;
  if (!first.load(f)) return;
  const std::vector<Byte> a = Saved(first);
  File g(a.data(), Int(a.size()));
  T second;
  Check(second.load(g));
  Check(Steady(second, Saved(second)) == Steady(first, a));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Fuzz::BodiesWithoutFiles();
  // A body, a state holder and named floats as the game writes them, behind their choice byte.
  Fuzz::WriteSeedsWhenAsked([] {
    using Fuzz::Record;
    Fuzz::Seeds seeds;
    {
      FuzzBody body;
      body.controller.create(0.3f, 1.8f, Vec(2, 0.9f, -3));  // a body without its capsule does not read
      seeds.push_back(Record([&](File &f) { body.save(f); }, {0}));
    }
    CharacterState state;
    state.currentKey = u"idle";
    state.previousKey = u"walk";
    state.timeInState = 2.5f;
    state.timeLimit = 10;
    state.runningTime = 31;
    seeds.push_back(Record([&](File &f) { state.save(f); }, {1}));
    for (const Bool flag : {true, false}) {
      Flt32 speed;
      speed.name = u"walkSpeed";
      speed.value = 1.25f;
      speed.flag = flag;
      seeds.push_back(Record([&](File &f) { speed.save(f); }, {2}));
    }
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > 8192) return 0;
  // The first byte chooses the reader; the rest is its record.
  File f(data + 1, Int(size - 1));
  switch (data[0] % 3) {
    case 0: RoundTrip<FuzzBody>(f); break;
    case 1: RoundTrip<CharacterState>(f); break;
    default: RoundTrip<Flt32>(f); break;
  }
  return 0;
}
