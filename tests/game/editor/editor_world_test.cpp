// The world editor's window made from the game's archive, over stand-in owners of the
// world-objects block: emptying the world, the ".dat" files (their safe save, a read that fails
// part-way), the two entrances and the switches into the build and decorate modes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/gui/controls/button.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/characters/portal.h"
#include "game/editor/editor_map.h"
#include "game/editor/editor_windows.h"
#include "game/editor/editor_world.h"
#include "game/editor/editor_state.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/world_objects.h"
#include "game/tavern/tavern_state.h"
#include "support/save_rows_fixture.h"
#include "tests/game/gui/menu_fixture.h"

namespace {
using namespace Ko;

std::string Bytes(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void Write(const char *path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
// The block as the owners hold it now.
std::string Block() {
  File f;
  f.writeMem();
  EXPECT_TRUE(saveWorldObjects(f));
  std::string out(size_t(f.size()), '\0');
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Long(out.size()));
  return out;
}
Int IntAt(const std::string &bytes, size_t offset) {
  Int v = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

class WorldEditorWindow : public MenuTest::MenuWindows {
 protected:
  GUI_EditorWorld &w = guiEditorWorld;
  std::unique_ptr<Ko::Test::SaveRowsFixture> rows;

  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    worldRows_ = worldObjectRows;
    stateRows_ = gameStateRows;
    rows = std::make_unique<Ko::Test::SaveRowsFixture>();
    ASSERT_EQ(Portals.count(), 0);
    w.create();
  }
  void TearDown() override {
    w.del();
    rows.reset();
    worldObjectRows = worldRows_;
    gameStateRows = stateRows_;
    Portals.clear();
    tavernState.rebuildOpenPortalList();
    modeBuild.freeBuild = false;
    modeDecorate.freeDecorate = false;
    FailNextFileOp(FILE_FAULT_NONE);
    MenuWindows::TearDown();
  }
  // As a click runs it: through the queue of the next frame.
  void press(const Char *button) { call(w, button); }

 private:
  WorldObjectRows worldRows_;
  GameStateRows stateRows_;
};

TEST_F(WorldEditorWindow, IsMadeFromTheArchiveWithEveryButtonAndOpensFromItsRow) {
  for (const Char *name : {u"create", u"build", u"decore", u"debris", u"portals", u"save", u"load", u"clear"})
    EXPECT_NE(w.find(name, GO_BUTTON), nullptr) << String8(String(name))();
  EXPECT_FALSE(visible(w, u""));
  const EditorWindow *row = findEditorWindow(u"GUI_EditorWorld");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->window, &w);
  openEditorWindow(row);
  EXPECT_TRUE(visible(w, u""));
  hideEditorWindow(row);
  EXPECT_FALSE(visible(w, u""));
}

// The world editor mode shows its window by its class name, which the editor's window table holds.
TEST_F(WorldEditorWindow, TheWorldEditorModeShowsAndHidesItsWindow) {
  modeEditorWorld.enter();
  EXPECT_TRUE(visible(w, u""));
  modeEditorWorld.leave();
  EXPECT_FALSE(visible(w, u""));
}

// "clear" empties every map and the objects but keeps the counters; the save then writes exactly
// the empty block with them.
TEST_F(WorldEditorWindow, ClearThenSaveWritesAnEmptyBlockWithTheOldCounters) {
  rows->fill(1);
  press(u"clear");
  ASSERT_TRUE(saveWorldFile(u"empty.dat"));
  const std::string b = Bytes("empty.dat");
  ASSERT_EQ(b.size(), 40u);
  EXPECT_EQ(IntAt(b, 0), WorldObjectsVersion);
  for (size_t at : {4u, 8u, 12u, 16u}) EXPECT_EQ(IntAt(b, at), 0) << "piece count at " << at;
  EXPECT_EQ(IntAt(b, 20), 8);  // next door id
  EXPECT_EQ(IntAt(b, 24), 0);
  EXPECT_EQ(IntAt(b, 28), 9);  // next room id
  EXPECT_EQ(IntAt(b, 32), 0);
  EXPECT_EQ(IntAt(b, 36), 0);  // objects
  EXPECT_FALSE(FExistSystem(u"empty.dat@new"));
}

TEST_F(WorldEditorWindow, SaveThenLoadGivesTheSameBlockAndAFailedWriteKeepsTheOldFile) {
  rows->fill(1);
  const std::string saved = Block();
  ASSERT_TRUE(saveWorldFile(u"tavern.dat"));
  EXPECT_EQ(Bytes("tavern.dat"), saved);

  rows->fill(500);
  ASSERT_NE(Block(), saved);
  ASSERT_TRUE(loadWorldFile(u"tavern.dat"));
  EXPECT_EQ(Block(), saved);
  EXPECT_EQ(rows->furniture.count(), 3);

  FailNextFileOp(FILE_FAULT_CREATE);
  rows->fill(900);
  EXPECT_FALSE(saveWorldFile(u"tavern.dat"));
  EXPECT_EQ(Bytes("tavern.dat"), saved);
  EXPECT_FALSE(FExistSystem(u"tavern.dat@new"));
}

// A file cut at any byte leaves every piece, counter and object as it was before the load.
TEST_F(WorldEditorWindow, ADatCutShortLeavesTheWorldsBlockAsItWas) {
  rows->fill(1);
  const std::string file = Block();
  rows->fill(300);
  rows->nextDoor = 31;
  rows->nextRoom = 32;
  const std::string before = Block();
  ASSERT_NE(file, before);
  for (size_t cut = 0; cut < file.size(); ++cut) {
    Write("cut.dat", file.substr(0, cut));
    ASSERT_FALSE(loadWorldFile(u"cut.dat")) << cut;
    ASSERT_EQ(Block(), before) << "cut at " << cut;
  }
  // A file that does not open changes nothing either.
  EXPECT_FALSE(loadWorldFile(u"missing.dat"));
  EXPECT_EQ(Block(), before);
}

TEST_F(WorldEditorWindow, PortalsTwiceGivesFourOpenEntrancesAtTwoPlaces) {
  press(u"portals");
  press(u"portals");
  ASSERT_EQ(Portals.count(), 4);
  const Vec at[2] = {Vec(-24.613f, 0, -3.686f), Vec(27.029f, 0, -3.867f)};
  for (Int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Portal &p = Portals[i];
    EXPECT_FLOAT_EQ(p.position.x, at[i % 2].x);
    EXPECT_FLOAT_EQ(p.position.y, 0);
    EXPECT_FLOAT_EQ(p.position.z, at[i % 2].z);
    EXPECT_EQ(p.open, 1);
  }
  EXPECT_EQ(tavernState.openPortals.count(), 4);
}

// "debris" is "decore": both free the decorate mode and switch to it; "build" frees the build mode.
TEST_F(WorldEditorWindow, BuildDecoreAndDebrisFreeTheirModeAndSwitchToIt) {
  const GameStateHooks hooks = gameStateHooks;
  Mode *const mode = currentMode;
  gameStateHooks = GameStateHooks();
  const struct {
    const Char *button;
    Int mode;
  } cases[] = {{u"build", 4}, {u"decore", 3}, {u"debris", 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(String8(String(c.button))());
    modeBuild.freeBuild = modeDecorate.freeDecorate = false;
    currentMode = nullptr;
    press(c.button);
    EXPECT_EQ(currentModeId(), c.mode);
    EXPECT_EQ(Bool(modeBuild.freeBuild), c.mode == 4);
    EXPECT_EQ(Bool(modeDecorate.freeDecorate), c.mode == 3);
  }
  currentMode = mode;
  gameStateHooks = hooks;
}

TEST_F(WorldEditorWindow, SaveAndLoadOpenTheWorldFilesDialog) {
  installWorldFileDialog();
  const EditorFileDialog &d = editorState.fileDialogs[WorldFileDialog];
  ASSERT_NE(d.onSave, nullptr);
  ASSERT_NE(d.onLoad, nullptr);
  rows->fill(1);
  const std::string saved = Block();
  d.onSave(u"dialog.dat");
  rows->fill(70);
  d.onLoad(u"dialog.dat");
  EXPECT_EQ(Block(), saved);
}
}  // namespace
