// Panel images: the "PIMG" reader, the nine-part grid with shrinking, extension and cuts, and
// the index lists the draws use.
#include "engine/gui/panel_image.h"

#include <gtest/gtest.h>

#include "engine/io/file.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Test {
using namespace Tool;
namespace {
Bool Load(PanelImage &p, const PanelImageFixture &fx, UInt version) {
  Image img;
  img.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1);
  img.clear();
  AssetBytes b = PanelImageFile(fx, version, img);
  File f(b.data(), Int(b.size()));
  return p.load(f);
}

TEST(PanelImages, VersionsAndPadding) {
  PanelImageFixture fx;
  const Flt borders[6] = {0.1f, 0.11f, 0.12f, 0.13f, 0.14f, 0.15f};
  std::copy(borders, borders + 6, fx.columnBorders);
  fx.rowBorders[0] = 0.2f, fx.rowBorders[1] = 0.3f;
  PanelImage p;
  ASSERT_TRUE(Load(p, fx, 0));
  EXPECT_EQ(p.padding[0], 0.12f);  // the middle row's left border
  EXPECT_EQ(p.padding[1], 0.3f);   // the bottom border
  EXPECT_EQ(p.padding[2], 0.13f);
  EXPECT_EQ(p.padding[3], 0.2f);
  EXPECT_EQ(p.image.w(), 4);
  ASSERT_TRUE(Load(p, fx, 1));
  EXPECT_EQ(p.padding[1], 0.02f);

  Image blank;
  blank.create(2, 2, 1, R8G8B8A8, IMAGE_SOFT, 1);
  AssetBytes bad = PanelImageFile(fx, 2, blank);
  File f(bad.data(), Int(bad.size()));
  EXPECT_FALSE(p.load(f));
  EXPECT_FALSE(p.image.is());
  EXPECT_EQ(p.columnBorders[0], 0.0f);
  AssetBytes cut = PanelImageFile(fx, 1, blank);
  cut.resize(60);
  File g(cut.data(), Int(cut.size()));
  EXPECT_FALSE(p.load(g));
}

TEST(PanelImages, SmallRectanglesShrinkBordersAndExtension) {
  PanelImage p;
  p.uniformColumns = 1;
  for (Flt &b : p.columnBorders) b = 0.1f;
  p.rowBorders[0] = p.rowBorders[1] = 0.1f;
  p.minSize = Vec2(0.4f, 0.4f);
  p.extend = 1;
  p.extension = Vec2(0.02f, 0.04f);
  PanelImage::Grid g;
  // Wider and taller than minSize: the stored sizes.
  p.grid(Rect(0, 0, 1, 1), false, nullptr, g);
  ASSERT_EQ(g.count, 16);
  EXPECT_NEAR(g.pos[1].x, 0.1f, 1e-6f);
  EXPECT_NEAR(g.pos[0].x, -0.02f, 1e-6f);
  EXPECT_NEAR(g.pos[0].y, 1.04f, 1e-6f);
  // Half as wide and more than half as tall: everything at half size.
  Flt factor;
  ASSERT_TRUE(p.scale(Rect(0, 0, 0.2f, 0.3f), factor));
  EXPECT_NEAR(factor, 0.5f, 1e-6f);
  p.grid(Rect(0, 0, 0.2f, 0.3f), false, nullptr, g);
  EXPECT_NEAR(g.pos[1].x, 0.05f, 1e-6f);   // inner left
  EXPECT_NEAR(g.pos[2].x, 0.15f, 1e-6f);   // inner right
  EXPECT_NEAR(g.pos[4].y, 0.25f, 1e-6f);   // inner top
  EXPECT_NEAR(g.pos[0].x, -0.01f, 1e-6f);  // outer left
  EXPECT_NEAR(g.pos[0].y, 0.32f, 1e-6f);   // outer top
  Rect pad;
  p.padding[0] = 0.04f;
  p.paddingFor(Rect(0, 0, 0.2f, 0.3f), pad);
  EXPECT_NEAR(pad.min.x, 0.02f, 1e-6f);
  // Smaller still in height: that decides.
  ASSERT_TRUE(p.scale(Rect(0, 0, 0.2f, 0.1f), factor));
  EXPECT_NEAR(factor, 0.25f, 1e-6f);
}

TEST(PanelImages, ACutShowsTheTextureLeftOfIt) {
  PanelImage p;
  p.uniformColumns = 0;
  p.columnBorders[0] = 0.2f, p.columnBorders[1] = 0.05f;  // a top row with a wide left border
  p.columnTex[0] = 0.4f, p.columnTex[1] = 0.9f;
  Flt cut = 0.15f;  // half of a 0.3 wide rectangle
  PanelImage::Grid g;
  p.grid(Rect(0, 0, 0.3f, 0.3f), false, &cut, g);
  ASSERT_EQ(g.count, 20);
  EXPECT_NEAR(g.pos[1].x, 0.15f, 1e-6f);
  EXPECT_NEAR(g.tex[1].x, 0.3f, 1e-6f);  // 0.4 of the texture over 0.2, cut at 0.15
  EXPECT_NEAR(g.pos[2].x, 0.15f, 1e-6f);
  EXPECT_NEAR(g.pos[3].x, 0.15f, 1e-6f);
  EXPECT_NEAR(g.tex[3].x, 0.3f, 1e-6f);
  // Before the outer left nothing shows; past the outer right all of it.
  cut = -1;
  p.grid(Rect(0, 0, 0.3f, 0.3f), false, &cut, g);
  EXPECT_EQ(g.pos[3].x, g.pos[0].x);
  PanelImage::Grid whole, past;
  p.grid(Rect(0, 0, 0.3f, 0.3f), false, nullptr, whole);
  cut = 5;
  p.grid(Rect(0, 0, 0.3f, 0.3f), false, &cut, past);
  for (Int i = 0; i < 20; ++i) EXPECT_EQ(whole.pos[i].x, past.pos[i].x);
}

TEST(PanelImages, TurnedImagesRunUpTheRectangle) {
  PanelImage p;
  p.uniformColumns = 1;
  for (Flt &b : p.columnBorders) b = 0.1f;
  p.rowBorders[0] = 0.05f, p.rowBorders[1] = 0.02f;
  PanelImage::Grid g;
  p.grid(Rect(0, 0, 0.2f, 1), true, nullptr, g);
  // The image's top-left corner lies at the rectangle's left bottom, its top edge on the left.
  EXPECT_NEAR(g.pos[0].x, 0, 1e-6f);
  EXPECT_NEAR(g.pos[0].y, 0, 1e-6f);
  EXPECT_EQ(g.tex[0], Vec2(0, 0));
  EXPECT_NEAR(g.pos[1].y, 0.1f, 1e-6f);   // the left border as the bottom inset
  EXPECT_NEAR(g.pos[4].x, 0.05f, 1e-6f);  // the top border as the left inset
  EXPECT_NEAR(g.pos[15].x, 0.2f, 1e-6f);
  EXPECT_NEAR(g.pos[15].y, 1, 1e-6f);
}

class PanelImageDraws : public NullDrawing {};

TEST_F(PanelImageDraws, BordersLeaveOutTheCentre) {
  PanelImage p;
  p.image.create(4, 4, 1, R8G8B8A8, IMAGE_2D, 1);
  p.uniformColumns = 1;
  const Color white(255, 255, 255, 255), none(0, 0, 0, 0);
  p.draw(white, none, Rect(0, 0, 0.5f, 0.5f));
  EXPECT_TRUE(null->lastDraw().indexed);
  EXPECT_EQ(null->lastDraw().count, 54);
  p.drawBorders(white, none, Rect(0, 0, 0.5f, 0.5f));
  EXPECT_EQ(null->lastDraw().count, 48);
  p.uniformColumns = 0;
  p.draw(white, none, Rect(0, 0, 0.5f, 0.5f));
  EXPECT_EQ(null->lastDraw().count, 54);
  EXPECT_EQ(null->boundIndexBuffer(), Batcher.ind9GridSplit.buffer);

  // Drawing half of a rectangle with a wide left border sends the grid cut at its middle.
  PanelImage q;
  q.image.create(4, 4, 1, R8G8B8A8, IMAGE_2D, 1);
  q.uniformColumns = 0;
  q.columnBorders[0] = 0.2f, q.columnBorders[1] = 0.05f;
  q.columnTex[0] = 0.4f, q.columnTex[1] = 0.9f;
  q.drawPart(white, none, Rect(0, 0, 0.3f, 0.3f), 0.5f, false);
  std::vector<Vtx2DTex> half = drawn<Vtx2DTex>(20);
  ASSERT_EQ(half.size(), 20u);
  EXPECT_EQ(null->lastDraw().count, 54);
  EXPECT_NEAR(half[1].pos.x, 0.15f, 1e-6f);
  EXPECT_NEAR(half[1].tex.x, 0.3f, 1e-6f);
  for (const Vtx2DTex &v : half) EXPECT_LE(v.pos.x, 0.15f + 1e-6f);

  // A vertical part of the whole extended height is the vertical image; of the rectangle it
  // stops at the top and leaves the extension out.
  p.extend = 1;
  p.extension = Vec2(0.03f, 0.01f);
  const Rect r(0, 0, 0.2f, 0.6f);
  p.drawVertical(white, none, r);
  std::vector<Vtx2DTex> full = drawn<Vtx2DTex>(20);
  p.drawVerticalPart(white, none, r, 1, true);
  std::vector<Vtx2DTex> part = drawn<Vtx2DTex>(20);
  for (Int i = 0; i < 20; ++i) EXPECT_NEAR(full[i].pos.y, part[i].pos.y, 1e-6f) << i;
  p.drawVerticalPart(white, none, r, 1, false);
  part = drawn<Vtx2DTex>(20);
  Flt top = -10;
  for (const Vtx2DTex &v : part) top = Max(top, v.pos.y);
  EXPECT_NEAR(top, 0.6f, 1e-6f);
}
}  // namespace
}  // namespace Ko::Test
