#pragma once
// The save benches' tavern: 1,000 floor tiles, 800 walls, 200 doors and 500 furniture objects as
// stand-in records of about their real size, saved in a folder of their own.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/io/filesystem.h"
#include "tests/support/save_rows_fixture.h"

namespace KoBench {
// A folder of its own with "Save/" in it, the current folder while it lives.
struct BenchFolder {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("ko_bench_save_" + std::to_string(::getpid()));
  Ko::String old = Ko::CurrentFolder();
  BenchFolder() {
    std::filesystem::create_directories(root / "Save");
    Ko::SetCurrentFolder(Ko::String(root.string().c_str()));
  }
  ~BenchFolder() {
    Ko::SetCurrentFolder(old);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

inline void FillTavern(Ko::Test::SaveRowsFixture &rows) {
  Ko::String piece, object;
  for (Ko::Int i = 0; i < 96; ++i) piece += u"p";
  for (Ko::Int i = 0; i < 480; ++i) object += u"o";
  Ko::Int v = 0;
  for (Ko::Int i = 0; i < 1000; ++i) {
    Ko::Test::RowRecord &r = *rows.floorTiles.getOrCreate(Ko::VecI(2 * (i % 32), 0, 2 * (i / 32)));
    r.value = ++v;
    r.text = piece;
  }
  for (Ko::Int i = 0; i < 800; ++i) {
    Ko::Test::RowRecord &r = *rows.walls.getOrCreate(Ko::VecI(2 * (i % 40) + 1, 0, 2 * (i / 40)));
    r.value = ++v;
    r.text = piece;
  }
  for (Ko::Int i = 0; i < 200; ++i) {
    Ko::Test::RowRecord &r = *rows.doors.getOrCreate(i);
    r.value = ++v;
    r.text = piece;
  }
  rows.nextDoor = 200;
  for (Ko::Int i = 0; i < 500; ++i) {
    Ko::Test::RowRecord &r = rows.furniture.New();
    r.value = ++v;
    r.text = object;
  }
}
}  // namespace KoBench
