// Screen units, the view and the screen fade of the display, on the null device at 320 x 180.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>

#include "draw_fixtures.h"
#include "engine/app/mouse.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/render_target.h"

namespace Ko {
namespace {
class ScreenUnits : public Test::NullDrawing {};

TEST_F(ScreenUnits, TheScreenIsTwoUnitsHighAndTheGuiScaleDividesIt) {
  EXPECT_FLOAT_EQ(D.half.x, 1.7777778f);
  EXPECT_FLOAT_EQ(D.half.y, 1);
  EXPECT_FLOAT_EQ(D.pixelAspect, 1);
  EXPECT_FLOAT_EQ(D.unitsPerPixel.y, 2.0f / 180);
  static Vec2 told;
  told = Vec2();
  MainApp.onDisplayChange = [](const Vec2 &old) { told = old; };
  D.setGuiScale(2);
  MainApp.onDisplayChange = nullptr;
  EXPECT_FLOAT_EQ(D.half.x, 0.8888889f);
  EXPECT_FLOAT_EQ(D.half.y, 0.5f);
  EXPECT_FLOAT_EQ(told.x, 1.7777778f);  // told with the old half extents
  EXPECT_FLOAT_EQ(D.pixelsPerUnit.y, 180);
}

TEST_F(ScreenUnits, EdgeRoundingTakesExactHalvesDown) {
  const struct {
    Flt v;
    Int edge, centre;
  } cases[] = {{0.5f, 0, 1}, {1.5f, 1, 2}, {-0.5f, -1, -1}, {0.00005f, 0, 0}, {2.6f, 3, 3}, {-1.4f, -1, -1}};
  for (const auto &c : cases) {
    EXPECT_EQ(Display::RoundEdge(c.v), c.edge) << c.v;
    EXPECT_EQ(Display::RoundCentre(c.v), c.centre) << c.v;
  }
}

// The display gives input its conversions: the mouse put on a pixel's position takes that
// pixel, and its cursor is drawn from that pixel's corner, across the whole screen.
TEST_F(ScreenUnits, TheMouseMovesToAndDrawsItsCursorOnTheDisplaysPixels) {
  static Rect drawn;
  static Int token = 0;
  CursorImageLink saved = CursorImageServices;
  CursorImageServices = CursorImageLink();
  CursorImageServices.size = [](const Image *) { return VecI2(16, 16); };
  CursorImageServices.draw = [](const Image *, const Rect &r) { drawn = r; };
  Mouse.~MouseClass();
  new (&Mouse) MouseClass();
  Mouse.setCursor(reinterpret_cast<Image *>(&token), VecI2(3, 4), false);
  Mouse.present = Mouse.cursorInClient = true;
  for (VecI2 p : {VecI2(0, 0), VecI2(17, 43), VecI2(200, 90), VecI2(319, 179)}) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    Mouse.setPosition(D.pixelToScreen(p));
    EXPECT_EQ(Mouse.pixel, p);
    drawn = Rect();
    Mouse.draw();
    EXPECT_EQ(D.screenToPixelRect(drawn), RectI(p.x - 3, p.y - 4, p.x + 13, p.y + 12));
  }
  // Snapped drawing lands on the edges the rasteriser rounds to.
  Vec2 inside(-D.half.x + 10.3f * D.unitsPerPixel.x, D.half.y - 20.6f * D.unitsPerPixel.y);
  Vec2 s = SnapToPixel(inside);
  EXPECT_NEAR(s.x, -D.half.x + 10 * D.unitsPerPixel.x, 1e-5f);
  EXPECT_NEAR(s.y, D.half.y - 21 * D.unitsPerPixel.y, 1e-5f);
  EXPECT_EQ(PixelToScreenSize(VecI2(9, 18)), D.pixelToScreenSize(VecI2(9, 18)));
  Mouse.del();
  CursorImageServices = saved;
}

TEST_F(ScreenUnits, ConversionsBetweenUnitsAndPixels) {
  Rect screen(-D.half.x, -D.half.y, D.half.x, D.half.y);
  EXPECT_EQ(D.screenToPixelRect(screen), RectI(0, 0, 320, 180));
  EXPECT_EQ(ScreenToTargetPixel(screen), RectI(0, 0, 320, 180));
  EXPECT_EQ(D.screenToPixelCentres(screen), RectI(0, 0, 319, 179));
  EXPECT_EQ(D.screenToPixelCentres(D.pixelToScreen(VecI2(17, 43))), VecI2(17, 43));
  // A pixel corner snaps to itself; a point inside a pixel to the nearest corner.
  Vec2 corner(-D.half.x + 10 * D.unitsPerPixel.x, D.half.y - 20 * D.unitsPerPixel.y);
  Vec2 s = D.snap(corner);
  EXPECT_NEAR(s.x, corner.x, 1e-6f);
  EXPECT_NEAR(s.y, corner.y, 1e-6f);
  Vec2 off = D.snapOffset(corner + D.unitsPerPixel * 0.3f);
  EXPECT_NEAR(off.x, -0.3f * D.unitsPerPixel.x, 1e-6f);
  EXPECT_EQ(D.screenToUV(Vec2(-D.half.x, D.half.y)), Vec2(0, 0));
  EXPECT_EQ(D.screenToUV(Rect(0, -1, D.half.x, 0)), Rect(0.5f, 0.5f, 1, 1));
  Vec2 one = ScreenToPixelSize(Vec2(1, 1));
  EXPECT_NEAR(one.x, 90, 1e-4f);
  EXPECT_NEAR(one.y, 90, 1e-4f);
}

TEST_F(ScreenUnits, APartialViewMapsScreenUnitsIntoItsViewport) {
  SyncLocker locker(D.lock());
  RectI part(80, 45, 240, 135);  // the middle half
  D.viewPixels(&part);
  EXPECT_FALSE(D.viewActive.full);
  EXPECT_EQ(null->boundViewport().width, 160);
  Vec4 coords;
  std::memcpy(&coords, MainShaders.Coords->data, sizeof coords);
  // Screen x = 0 is the view's centre; its left edge lies at -half.x / 2.
  EXPECT_FLOAT_EQ(coords.x * (-D.half.x / 2) + coords.z, -1);
  EXPECT_FLOAT_EQ(coords.y * (D.half.y / 2) + coords.w, 1);
  EXPECT_NEAR(D.viewCenter.x, 0, 1e-6f);
  EXPECT_FLOAT_EQ(D.viewRectUnits.max.y, 0.5f);
  // The horizontal angle follows the rectangle's aspect.
  EXPECT_NEAR(std::tan(D.viewActive.fov.x / 2), std::tan(1.2217305f / 2) * 160 / 90, 1e-5f);
  D.viewFov(1.0f, FovHorizontal);
  EXPECT_FLOAT_EQ(D.viewActive.fov.x, 1.0f);
  EXPECT_FLOAT_EQ(D.viewFovGiven, 1.0f);
  D.lodFactors(-1, 3);
  EXPECT_EQ(D.lodFactor2[0], 0);
  D.lodFactors(2, 3);
  EXPECT_EQ(D.lodFactor2[1], 36);
  EXPECT_FLOAT_EQ(D.lodSelect(), 4 * D.viewActive.fovTan.y * D.viewActive.fovTan.y);
  D.viewPixels(nullptr);
  EXPECT_TRUE(D.viewActive.full);
  std::memcpy(&coords, MainShaders.Coords->data, sizeof coords);
  EXPECT_EQ(coords, Vec4(1 / D.half.x, 1, 0, 0));
}

// The fade's pictures come from the render-target pool and go back to it.
TEST_F(ScreenUnits, AFadeCapturesTheFrameAndStepsByTheFrameTime) {
  D.fade(0.5f, false);
  EXPECT_TRUE(D.fadePending);
  D.fadeUpdate(1.0 / 60);  // nothing to step before the capture
  EXPECT_EQ(D.fadeStep, 0);
  D.fadeDraw();
  EXPECT_FALSE(D.fadePending);
  ASSERT_NE(D.fadeTarget, nullptr);
  auto *picture = static_cast<RenderTarget *>(D.fadeTarget);
  EXPECT_EQ(picture->useCount, 1);
  Int frames = 0;
  while (D.fadeTarget && frames < 100) {
    D.fadeUpdate(1.0 / 60);
    ++frames;
    if (frames == 1) {
      EXPECT_FLOAT_EQ(D.fadeStep, 1.0f / 30);
    }
  }
  EXPECT_EQ(frames, 30);  // ends on the frame at which the step reaches 1
  EXPECT_EQ(picture->useCount, 0);
  EXPECT_EQ(D.fadeStep, 0);
  // A fade of no time drops a running one at once.
  D.fade(0.5f, false);
  D.fadeDraw();
  ASSERT_NE(D.fadeTarget, nullptr);
  auto *second = static_cast<RenderTarget *>(D.fadeTarget);
  EXPECT_EQ(second->useCount, 1);
  D.fade(0, false);
  EXPECT_EQ(D.fadeTarget, nullptr);
  EXPECT_EQ(second->useCount, 0);
}
}  // namespace
}  // namespace Ko
