#pragma once
// Helpers of the window tests: GUI object files written from descriptions as the content tool
// writes them, loaded into window objects or left on disk under a window's id; and a fixture that
// gives every window back empty, with the descriptor table as it found it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/asset_ids.h"
#include "engine/io/filesystem.h"
#include "engine/gui/gui_objs.h"
#include "engine/io/file.h"
#include "game/gui/game_gui.h"
#include "support/temp_folder.h"
#include "tools/kocontent/description.h"
#include "tools/kocontent/gui_files.h"

namespace GuiTest {
// The file of a description; image, style and skin fields name manifest keys.
inline std::string GuiFile(const std::string &description) {
  Ko::Tool::DescFile d;
  std::string error, out;
  EXPECT_TRUE(Ko::Tool::ParseDescription(description, "fixture", d, error)) << error;
  Ko::Tool::IdOf ids = [](const std::string &kind, const std::string &key, Ko::UID &id) {
    for (const AssetIds::Entry &e : AssetIds::Table)
      if (kind == e.kind && key == e.key) {
        id = e.id;
        return true;
      }
    return false;
  };
  EXPECT_TRUE(Ko::Tool::BuildGuiFile(d, ids, out, error)) << error;
  return out;
}

inline bool Load(Ko::GuiObjs &window, const std::string &description) {
  std::string bytes = GuiFile(description);
  Ko::File f(bytes.data(), Ko::Int(bytes.size()));
  return window.load(f, u"");
}

inline std::string NameOf(const Ko::GuiObjs &window) {
  for (const GameWindow &w : gameWindows)
    if (w.window == &window) return std::string(Ko::String8(Ko::String(w.name))());
  return "?";
}

// While it lives the windows' descriptor table is the test's: the creates are taken out (so
// nothing reads the archive) unless kept; at its end every window is empty again and the table,
// the manager and the registered classes are as they were.
class WindowTable {
 public:
  explicit WindowTable(bool keepCreates = false) {
    Ko::GuiRegisterClasses();
    for (Ko::Int i = 0; i < GameWindowCount; ++i) saved_[i] = gameWindows[i];
    if (!keepCreates)
      for (GameWindow &w : gameWindows) w.create = nullptr;
  }
  ~WindowTable() {
    gameGui.release();
    for (Ko::Int i = 0; i < GameWindowCount; ++i) gameWindows[i] = saved_[i];
    gameGui.created = 0;
    Ko::GuiRegisterClasses();
  }
  WindowTable(const WindowTable &) = delete;
  WindowTable &operator=(const WindowTable &) = delete;

 private:
  GameWindow saved_[GameWindowCount] = {};
};

class Windows : public ::testing::Test {
 protected:
  void SetUp() override { table_ = std::make_unique<WindowTable>(); }
  void TearDown() override { table_.reset(); }

 private:
  std::unique_ptr<WindowTable> table_;
};

// A folder that is the current one while it lives; a window's file written into it under the
// window's id is what the window's create loads.
class CurrentFolder {
 public:
  CurrentFolder() : old_(Ko::CurrentFolder()) { Ko::SetCurrentFolder(folder_.name("")); }
  ~CurrentFolder() { Ko::SetCurrentFolder(old_); }
  void write(const Ko::UID &id, const std::string &bytes) {
    std::ofstream out(folder_.path(std::string(Ko::String8(id.toText())())), std::ios::binary);
    out << bytes;
  }

 private:
  Ko::Test::TempFolder folder_{"ko_gui_files_"};
  Ko::String old_;
};
}  // namespace GuiTest
