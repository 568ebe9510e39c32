// Saving and quick loading a tavern of 2,000 building pieces (1,000 floor tiles, 800 walls, 200
// doors) and 500 furniture objects, each a stand-in record of about its real size, against the
// same bytes through Ko::File alone: the save's bytes written with CopyToSafe, and the file read
// back value by value in its layout into locals, as the records read it but with no table, map or
// list behind them. The quick load also keeps the game as it stood in memory first. Every
// iteration runs both sides, taking turns at going first; "ratio" is the mean of ours over
// theirs, "ratio_best" of the best times (target: at most 2).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/datetime.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/base/game_hooks.h"
#include "game/base/save_game.h"
#include "support/alternate.h"
#include "support/save_tavern.h"
#include "tests/support/save_rows_fixture.h"

namespace {
using namespace Ko;
using KoBench::Alternate;
using KoBench::BenchFolder;
using KoBench::FillTavern;

// The file's values in their order, each read as its record reads it, kept nowhere.
struct FlatReader {
  File &f;
  Long sum = 0;
  Int i32() {
    Int v = 0;
    f.get(&v, 4);
    sum += v;
    return v;
  }
  void str() { sum += f.getStr().length(); }
  void record() {
    i32();
    i32();
    str();
    str();
  }
  void cells() {
    for (Int n = i32(); n > 0 && f.ok; --n) {
      i32();
      i32();
      i32();
      record();
    }
  }
  void ids() {
    i32();
    for (Int n = i32(); n > 0 && f.ok; --n) {
      i32();
      record();
    }
  }
  void list() {
    UInt n = 0;
    f.getUInt(n);
    for (; n > 0 && f.ok; --n) record();
  }
  Bool read() {
    i32();
    str();
    DateTime time;
    time.load(f);
    Image picture;
    picture.load(f);
    str();
    str();  // the scenario
    for (Int k = 0; k < 5; ++k) i32();  // the tavern's gold and the clock's version, hours and day
    str();
    str();
    i32();
    for (Int k = 0; k < 4; ++k) cells();
    ids();
    ids();
    for (Int n = i32(); n > 0 && f.ok; --n) record();
    i32();  // residents
    record();
    record();
    list();
    record();
    list();
    list();
    list();
    record();
    return f.ok && f.end();
  }
};

std::string ReadAll(const String &path) {
  File f;
  Mema<Byte> bytes;
  if (!f.read(path) || !f.getRest(bytes)) return std::string();
  return std::string(reinterpret_cast<const char *>(bytes.data()), size_t(bytes.count()));
}

void SaveGame(benchmark::State &state) {
  BenchFolder folder;
  Test::SaveRowsFixture rows;
  FillTavern(rows);
  if (!saveGame(String())) return state.SkipWithError("the game does not save");
  std::string bytes = ReadAll(saveFilePath(String()));
  Alternate(
      state, "file_ms", [] { return saveGame(String()); },
      [&bytes] {
        File f;
        f.writeMem(65536);
        f.put(bytes.data(), Long(bytes.size()));
        f.pos(0);
        return CopyToSafe(f, String(u"Save/same.sav"));
      },
      "the save failed", "the file failed");
  state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(SaveGame)->UseManualTime()->Unit(benchmark::kMillisecond);

void QuickLoad(benchmark::State &state) {
  // The special residents the load sets up name their portraits: a stand-in answers them, as the
  // content's images would, and is then cached.
  Images.setLoadUser([](Image &image, const String &, void *) { return image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1); },
                     nullptr);
  BenchFolder folder;
  Test::SaveRowsFixture rows;
  FillTavern(rows);
  if (!saveGame(String())) return state.SkipWithError("the game does not save");
  const String path = saveFilePath(String());
  Long size = 0;
  Alternate(
      state, "file_ms", [] { return quickLoad(); },
      [&] {
        File f;
        if (!f.read(path)) return false;
        size = f.size();
        FlatReader reader{f};
        bool read = reader.read();
        benchmark::DoNotOptimize(reader.sum);
        return read;
      },
      "the quick load failed", "the file failed");
  if (rows.floorTiles.count() != 1000 || rows.furniture.count() != 500) state.SkipWithError("the load lost records");
  state.counters["bytes"] = double(size);
  gameStateHooks = GameStateHooks();
}
BENCHMARK(QuickLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
