// The save's picture on the OpenGL device: the frame shrunk as a capture shrinks it, read back
// after the game state was written and filled into its place before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/renderer_fixtures.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "engine/io/pak_set.h"
#include "game/base/save_game.h"
#include "support/save_rows_fixture.h"
#include "support/temp_folder.h"

namespace {
using namespace Ko;

class SavePictureOnGl : public Ko::Test::GlRenderer {
 protected:
  static constexpr Int kW = 800, kH = 600;
  void SetUp() override {
    Paks.addExeResources();
    open(kW, kH);
    if (HasFatalFailure()) return;
    old_ = CurrentFolder();
    std::filesystem::create_directories(folder_.path("Save"));
    ASSERT_TRUE(SetCurrentFolder(folder_.name("")));
    for (Int i = 0; i < 40; ++i) {
      Ko::Test::RowRecord &r = *rows_.floorTiles.getOrCreate(VecI(i, 0, 0));
      r.value = i + 1;
      r.text = u"tile";
    }
  }
  void TearDown() override {
    rows_.uninstall();
    SetCurrentFolder(old_);
    GlRenderer::TearDown();
    Paks.del();
  }

 private:
  Ko::Test::TempFolder folder_{"ko_save_picture_"};
  String old_;
  Ko::Test::SaveRowsFixture rows_;
};

TEST_F(SavePictureOnGl, TheSavedPictureIsTheFrameAsACaptureGivesItAndTheGameStateFollowsIt) {
  Renderer.setMainTargets();
  drawWaves(90, 70);
  if (HasFatalFailure()) return;
  // What the save stored before it read its picture back late: one capture of the frame.
  Image captured;
  ASSERT_TRUE(Renderer.capture(captured, SavePictureWidth, SavePictureHeight, R8G8B8A8, IMAGE_SOFT, 1, false));
  const String path = saveFilePath(u"pictured");
  ASSERT_TRUE(writeSaveFile(path, u"pictured"));

  File f;
  ASSERT_TRUE(f.read(path));
  SaveHeader header;
  Image picture;
  ASSERT_TRUE(readSaveHeader(f, header, &picture));
  EXPECT_TRUE(Equal(header.name, u"pictured", true));
  EXPECT_EQ(picture.type, R8G8B8A8);
  EXPECT_LE(MaxDifference(picture, captured), 1);
  // A picture of zeros, the one a save without a frame stores, is far from it.
  Image zeros;
  ASSERT_TRUE(zeros.create(SavePictureWidth, SavePictureHeight, 1, R8G8B8A8, IMAGE_SOFT, 1));
  zeros.clear();
  EXPECT_GT(MaxDifference(picture, zeros), 100);

  // The game state written while the device shrank the frame lies whole after the picture.
  Mema<Byte> rest, state;
  ASSERT_TRUE(f.getRest(rest));
  File expected;
  expected.writeMem();
  ASSERT_TRUE(saveGameState(expected));
  expected.pos(0);
  ASSERT_TRUE(expected.getRest(state));
  ASSERT_EQ(rest.count(), state.count());
  EXPECT_TRUE(std::equal(rest.data(), rest.data() + rest.count(), state.data()));
}
}  // namespace
