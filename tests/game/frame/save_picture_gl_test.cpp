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
  // Colour waves a few picture pixels long on both axes over a ramp, so that a picture taken
  // from another frame, flipped or moved differs by far more than the tolerance.
  void drawPattern() {
    auto wave = [](Int v, Int period) { return Byte(std::lround(127.5 + 127.4 * std::sin(2 * PiD * v / period))); };
    Image pattern;
    ASSERT_TRUE(pattern.create(kW, kH, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1));
    ASSERT_TRUE(pattern.lock(LOCK_WRITE));
    for (Int y = 0; y < kH; ++y)
      for (Int x = 0; x < kW; ++x) pattern.color(x, y, Color(wave(x, 90), wave(y, 70), Byte(y * 255 / kH), 255));
    pattern.unlock();
    ASSERT_TRUE(pattern.copy(pattern, -1, -1, -1, -1, IMAGE_2D, 1));
    pattern.drawCopy(*RendererBackBuffer(), true);
  }
  // The largest difference of a colour channel, or 255 for pictures of other sizes.
  static Int MaxDifference(Image &a, Image &b) {
    if (a.w() != b.w() || a.h() != b.h() || !a.lockRead()) return 255;
    if (!b.lockRead()) {
      a.unlock();
      return 255;
    }
    Int worst = 0;
    for (Int y = 0; y < a.h(); ++y)
      for (Int x = 0; x < a.w(); ++x) {
        Color p = a.color(x, y), q = b.color(x, y);
        for (Int d : {p.r - q.r, p.g - q.g, p.b - q.b}) worst = std::max(worst, std::abs(d));
      }
    b.unlock();
    a.unlock();
    return worst;
  }

 private:
  Ko::Test::TempFolder folder_{"ko_save_picture_"};
  String old_;
  Ko::Test::SaveRowsFixture rows_;
};

TEST_F(SavePictureOnGl, TheSavedPictureIsTheFrameAsACaptureGivesItAndTheGameStateFollowsIt) {
  Renderer.setMainTargets();
  drawPattern();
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
