// Skin panels: the "GSTL" reader with what older versions complete, the decoration layout, the
// pixel border, and what drawing does with the shadow.
#include "engine/gui/panel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Test {
using namespace Tool;
namespace {
// Every image a panel names is a small picture twice as wide as high.
Bool AnyImage(Image &image, const String &) { return image.create(8, 4, 1, R8G8B8A8, IMAGE_SOFT, 1); }

// Loading goes through memory: load() has the fixture written in the asked version and reads the
// bytes straight back. The image reader is swapped meanwhile, so image references need no files on
// disk.
class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = ImageFileReader;
    ImageFileReader = AnyImage;
  }
  void TearDown() override {
    // The stub's pictures leave the cache before the saved reader returns, so that no later test
    // finds one under the same name.
    Images.freeAll();
    ImageFileReader = saved;
  }
  Bool load(Panel &p, const PanelFixture &fx, UInt version) {
    AssetBytes b = PanelFile(fx, version);
    File f(b.data(), Int(b.size()));
    return p.load(f, nullptr);
  }
  ImageFileReaderFunc saved = nullptr;
};

TEST_F(Panels, OlderVersionsShowTheTopCornersUpsideDownBelow) {
  PanelFixture fx;
  fx.names[5] = u"corner.img";
  fx.names[2] = u"top.img";
  fx.topCornerOffset = Vec2(0.01f, 0.02f);
  for (UInt v = 0; v <= 4; ++v) {
    Panel p;
    ASSERT_TRUE(load(p, fx, v)) << v;
    ASSERT_NE(p.topCornerImage.get(), nullptr) << v;
    EXPECT_EQ(p.bottomCornerImage.get(), p.topCornerImage.get()) << v;
    EXPECT_EQ(p.bottomCornerSize, p.topCornerSize) << v;
    EXPECT_EQ(p.decorColor, p.borderColor) << v;
    EXPECT_EQ(p.panelImage.get(), nullptr);
    // The stored offset counts only from version 2 on; before that it is zero. Mirroring turns
    // (0.01, 0.02) into (0.01, -0.02).
    const Vec2 offset = v >= 2 ? fx.topCornerOffset : Vec2(0, 0);
    EXPECT_EQ(p.bottomCornerOffset, Vec2(offset.x, -offset.y)) << v;
    Panel::Piece pieces[10];
    const Rect r(-0.5f, -0.4f, 0.5f, 0.4f);
    Int n = p.pieces(r, pieces);
    Int flipped = 0;
    for (Int i = 0; i < n; ++i)
      if (pieces[i].image == p.topCornerImage.get() && pieces[i].flip) {
        ++flipped;
        // A flipped corner is centred on the bottom edge moved by the mirrored offset: -0.4 - 0.02
        // = -0.42 from version 2 on, -0.4 before.
        EXPECT_NEAR((pieces[i].rect.min.y + pieces[i].rect.max.y) / 2, r.min.y - offset.y, 1e-6f) << v;
      }
    EXPECT_EQ(flipped, 2) << v;
  }
}

TEST_F(Panels, OlderShadowOffsetsScaleWithTheShadow) {
  PanelFixture fx;
  fx.shadowOffset = 0.5f;
  fx.shadowSize = 0.04f;
  Panel p;
  ASSERT_TRUE(load(p, fx, 3));
  // Version 3 holds the offset as a fraction of the shadow size, so 0.5 of 0.04 becomes 0.02. The
  // offsetShadow flag follows from the offset not being zero.
  EXPECT_NEAR(p.shadowOffset, 0.02f, 1e-7f);
  EXPECT_EQ(p.offsetShadow, 1);
  EXPECT_EQ(p.bottomSize, 0.1f);
  EXPECT_EQ(p.centerColor, fx.center);  // stored r, g, b, a from version 3
  ASSERT_TRUE(load(p, fx, 2));
  EXPECT_EQ(p.centerColor, fx.center);  // stored b, g, r, a
  fx.shadowOffset = 0;
  ASSERT_TRUE(load(p, fx, 4));
  EXPECT_EQ(p.offsetShadow, 0);
  // The newest versions store what they mean.
  fx.shadowOffset = 0.5f;
  ASSERT_TRUE(load(p, fx, 6));
  EXPECT_EQ(p.shadowOffset, 0.5f);
  EXPECT_EQ(p.decorColor, fx.decor);
}

TEST_F(Panels, ReferencesByNameAndByIdAndDamagedFiles) {
  PanelFixture fx;
  fx.names[0] = u"centre.img";
  Panel p;
  ASSERT_TRUE(load(p, fx, 5));
  EXPECT_NE(p.centerImage.get(), nullptr);
  EXPECT_EQ(p.borderImage.get(), nullptr);
  // Version 5 went by name, version 6 goes by id: names[0] is still set, yet this load must leave
  // the centre image empty.
  fx.ids[1] = UID(1, 2, 3, 4);
  ASSERT_TRUE(load(p, fx, 6));
  EXPECT_EQ(p.centerImage.get(), nullptr);
  EXPECT_NE(p.borderImage.get(), nullptr);
  AssetBytes b = PanelFile(fx, 6);
  b.resize(b.size() - 20);
  File f(b.data(), Int(b.size()));
  // The 9 makes the reset visible: the failed load must put back 0.035 and let go of the border
  // image from the load before.
  p.shadowSize = 9;
  EXPECT_FALSE(p.load(f, nullptr));
  EXPECT_EQ(p.shadowSize, 0.035f);
  EXPECT_EQ(p.borderImage.get(), nullptr);
  AssetBytes v7 = PanelFile(fx, 6);
  // Byte 4 is the version, right after the four characters of the tag; 7 is one past the 6 that
  // loaded above.
  v7[4] = 7;
  File g(v7.data(), Int(v7.size()));
  EXPECT_FALSE(p.load(g, nullptr));
}

TEST_F(Panels, AZeroBorderIsOnePixel) {
  Panel p;
  p.borderColor = Color(0, 0, 0, 255);
  // Two conditions must hold together: a width of zero and a border colour that is not fully
  // transparent. Width 0.01 or alpha 0 each turn it off.
  EXPECT_TRUE(p.pixelBorder());
  p.borderWidth = 0.01f;
  EXPECT_FALSE(p.pixelBorder());
  p.borderWidth = 0;
  p.borderColor.a = 0;
  EXPECT_FALSE(p.pixelBorder());
  // A border drawn outside the rectangle widens the covered area.
  p.borderColor.a = 255;
  // With the shadow off, the border alone moves the edges: 0 becomes -0.05 and 1 becomes 1.05.
  p.borderWidth = -0.05f;
  p.shadowOpacity = 0;
  Rect e = p.extendedRect(Rect(0, 0, 1, 1));
  EXPECT_NEAR(e.min.x, -0.05f, 1e-6f);
  EXPECT_NEAR(e.max.y, 1.05f, 1e-6f);
}

class PanelDraws : public NullDrawing {
 protected:
  void SetUp() override {
    NullDrawing::SetUp();
    shadow.create(8, 8, 1, R8G8B8A8, IMAGE_2D, 1);
    GuiShadowImage = &shadow;
  }
  void TearDown() override {
    GuiShadowImage = nullptr;
    shadow.del();  // its texture goes back to the device before the device goes
    NullDrawing::TearDown();
  }
  Image shadow;
};

TEST_F(PanelDraws, NoShadowUnderATransparentColour) {
  Panel p;
  p.centerColor = Color(255, 255, 255, 0);
  p.borderColor = Color(255, 255, 255, 0);
  p.shadowOpacity = 200;
  null->resetCalls();
  p.draw(Color(255, 255, 255, 0), Rect(0, 0, 0.5f, 0.5f));
  EXPECT_EQ(null->calls("draw") + null->calls("drawIndexed"), 0);
  // The panel is unchanged; only the colour passed in goes from alpha 0 to 255. The counts need no
  // reset, having just been 0.
  p.draw(Color(255, 255, 255, 255), Rect(0, 0, 0.5f, 0.5f));
  EXPECT_GT(null->calls("draw") + null->calls("drawIndexed"), 0);
}
}  // namespace
}  // namespace Ko::Test

namespace Ko::Test {
namespace {
TEST_F(PanelDraws, AZeroBorderDrawsAnOutline) {
  Panel p;
  // Centre, shadow and decoration are made invisible, so that the single draw counted below can
  // only be the border.
  p.centerColor.a = 0;
  p.shadowOpacity = 0;
  p.decorColor.a = 0;
  p.borderColor = Color(0, 0, 0, 255);
  ASSERT_TRUE(p.pixelBorder());
  null->resetCalls();
  p.draw(Rect(0, 0, 0.5f, 0.5f));
  EXPECT_EQ(null->calls("draw"), 1);
  // Four corners, and the first one again to close the strip.
  EXPECT_EQ(null->lastDraw().count, 5);
  EXPECT_EQ(null->boundTopology(), UInt(Platform::GPU_TOPOLOGY_LINE_STRIP));
  // A width draws a band instead.
  p.borderWidth = 0.02f;
  p.draw(Rect(0, 0, 0.5f, 0.5f));
  EXPECT_NE(null->boundTopology(), UInt(Platform::GPU_TOPOLOGY_LINE_STRIP));
}
}  // namespace
}  // namespace Ko::Test
