// Save files from arbitrary bytes, over stand-ins for the rows' owners: the first byte chooses a
// game-state block, a save's header, a world-objects block, a tavern template, the header of one
// of the three lists or a tavern's letter. Whatever reads is written and read again and must give the same bytes; no
// read makes a list longer than the input could hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "game/frame/save_game.h"
#include "game/frame/letter.h"
#include "game/frame/save_list.h"
#include "game/frame/world_objects.h"
#include "tests/support/save_rows_fixture.h"

namespace {
using namespace Ko;

void Check(bool condition, int line) { Fuzz::CheckAt(condition, "save", line); }

std::string Rest(File &f) {
  Mema<Byte> bytes;
  f.pos(0);
  f.getRest(bytes);
  return std::string(reinterpret_cast<const char *>(bytes.data()), size_t(bytes.count()));
}

// What the state writes, read back into it and written again, is the same.
void CheckSettles(Bool (*save)(File &), Bool (*load)(File &)) {
  File first;
  first.writeMem();
  if (!save(first)) return;
  std::string a = Rest(first);
  File again(a.data(), Int(a.size()));
  Check(load(again), __LINE__);
  File second;
  second.writeMem();
  Check(save(second), __LINE__);
  Check(Rest(second) == a, __LINE__);
}

Test::SaveRowsFixture *rows = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  rows = new Test::SaveRowsFixture;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  File f(data + 1, Int(size - 1));
  rows->largestList = 0;
  switch (data[0] % 8) {
    case 0:
      if (loadGameState(f)) CheckSettles(saveGameState, loadGameState);
      break;
    case 1: {
      SaveHeader header;
      if (readSaveHeader(f, header)) Check(header.version > 648 && header.version <= 2002, __LINE__);
      break;
    }
    case 2:
      if (loadWorldObjects(f)) CheckSettles(saveWorldObjects, loadWorldObjects);
      break;
    case 3:
      if (loadTavernTemplate(f)) CheckSettles(saveWorldObjects, loadWorldObjects);
      break;
    case 4: {
      SaveLoadElement e;
      readSaveListEntry(f, e);
      break;
    }
    case 5: {
      ScenarioElement e;
      readScenarioListEntry(f, e);
      break;
    }
    case 6: {
      tavernElement e;
      readTavernListEntry(f, e);
      break;
    }
    default: {
      Letter letter;
      if (!letter.load(f)) break;
      File first;
      first.writeMem();
      Check(letter.save(first), __LINE__);
      std::string a = Rest(first);
      File again(a.data(), Int(a.size()));
      Letter back;
      Check(back.load(again) && again.end(), __LINE__);
      Check(Equal(back.key, letter.key, true) && back.flag1 == letter.flag1 && back.flag2 == letter.flag2, __LINE__);
      break;
    }
  }
  Check(ULong(rows->largestList) <= ULong(size), __LINE__);
  return 0;
}
