// World files (".dat") from arbitrary bytes, through the world editor's load over stand-ins for
// the rows' owners that hold a world of their own: a read that fails leaves that world's block
// exactly as it was; one that goes through is written and read again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "game/editor/editor_world.h"
#include "game/base/world_objects.h"
#include "tests/support/save_rows_fixture.h"

namespace {
using namespace Ko;

void Check(bool condition, int line) { Fuzz::CheckAt(condition, "world file", line); }

std::string Block() {
  File f;
  f.writeMem();
  if (!saveWorldObjects(f)) return std::string();
  Mema<Byte> bytes;
  f.pos(0);
  f.getRest(bytes);
  return std::string(reinterpret_cast<const char *>(bytes.data()), size_t(bytes.count()));
}

Test::SaveRowsFixture *rows = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  rows = new Test::SaveRowsFixture;
  Fuzz::WriteSeedsWhenAsked([] {
    Fuzz::Seeds seeds;
    for (Int seed : {1, 40}) {
      rows->fill(seed);
      seeds.push_back(Fuzz::Record([](File &f) { saveWorldObjects(f); }));
    }
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  rows->fill(7);
  rows->nextDoor = 21;
  rows->nextRoom = 22;
  const std::string before = Block();
  File f(data, Int(size));
  if (!loadWorldBlock(f)) {
    Check(Block() == before, __LINE__);
    return 0;
  }
  const std::string read = Block();
  File again(read.data(), Int(read.size()));
  Check(loadWorldBlock(again), __LINE__);
  Check(Block() == read, __LINE__);
  return 0;
}
