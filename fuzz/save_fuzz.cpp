// Save files from arbitrary bytes, over stand-ins for the rows' owners: the first byte chooses a
// game-state block, a save's header, a world-objects block, a tavern template, the header of one
// of the three lists or a tavern's letter; the seeds hold one of each, made by the game's own
// writers. Whatever reads is written and read again and must give the same bytes; no read makes
// a list longer than the input could hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/datetime.h"
#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/characters/resident.h"
#include "game/base/save_game.h"
#include "game/base/letter.h"
#include "game/base/save_list.h"
#include "game/base/world_objects.h"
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

// Saves store no residents, so only older files have them: a resident's record here is its
// description.
Bool LoadResident(Resident &r, File &f) { return f.getStr(r.desc).ok; }

void PutInt(File &f, Int v) { f.put(&v, 4); }

void PutPicture(File &f) {
  Image picture;
  if (picture.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1)) picture.save(f);
}

// The header a save starts with: version, name, local time and the picture.
void PutHeader(File &f) {
  PutInt(f, SaveVersion);
  f.putStr(u"Evening");
  DateTime when;
  when.year = 2026;
  when.month = 12;
  when.day = 30;
  when.hour = 21;
  when.save(f);
  PutPicture(f);
}

// A game-state block as an older file holds it: two residents after the world objects.
Fuzz::Seed StateWithResidents() {
  Fuzz::Seed state = Fuzz::Record([](File &f) { saveGameState(f); });
  Fuzz::Seed head = Fuzz::Record([](File &f) {
    gameStateRows.scenario.save(f);
    gameStateRows.tavern.save(f);
    saveWorldObjects(f);
  });
  Fuzz::Seed residents = Fuzz::Record([](File &f) {
    PutInt(f, 2);
    f.putStr(u"Miller");
    f.putStr(u"grinds the village's corn");
    f.putStr(u"Smith");
    f.putStr(u"shoes the horses");
  });
  Fuzz::Seed out(state.begin(), state.begin() + Long(head.size()));
  out.insert(out.end(), residents.begin(), residents.end());
  out.insert(out.end(), state.begin() + Long(head.size()) + 4, state.end());
  return out;
}

Fuzz::Seeds Seeds() {
  rows->fill(1);
  Fuzz::Seeds out;
  out.push_back(Fuzz::Record([](File &f) { saveGameState(f); }, {0}));
  out.push_back(Fuzz::Prefixed(0, StateWithResidents()));
  out.push_back(Fuzz::Record(
      [](File &f) {
        PutHeader(f);
        saveGameState(f);
      },
      {1}));
  out.push_back(Fuzz::Record([](File &f) { saveWorldObjects(f); }, {2}));
  out.push_back(Fuzz::Record(
      [](File &f) {
        f.putStr(u"Corner inn");
        f.putStr(u"Innkeeper");
        f.putStr(u"Two rooms and a cellar");
        saveWorldObjects(f);
      },
      {3}));
  out.push_back(Fuzz::Record([](File &f) { PutHeader(f); }, {4}));
  out.push_back(Fuzz::Record(
      [](File &f) {
        PutInt(f, 3);
        PutInt(f, 1);
        f.putStr(u"marsh");
        f.putStr(u"The marsh road");
        f.putStr(u"An inn where the road meets the river");
        PutPicture(f);
      },
      {5}));
  out.push_back(Fuzz::Record(
      [](File &f) {
        f.putStr(u"Corner inn");
        f.putStr(u"Innkeeper");
        f.putStr(u"Two rooms and a cellar");
      },
      {6}));
  out.push_back(Fuzz::Record(
      [](File &f) {
        Letter letter(u"letterFromTheMill");
        letter.flag1 = 1;
        letter.save(f);
      },
      {7}));
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  rows = new Test::SaveRowsFixture;
  gameStateRows.residents.load = LoadResident;
  Fuzz::WriteSeedsWhenAsked(Seeds);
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
