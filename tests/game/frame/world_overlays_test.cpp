// The world overlays: floating texts' key frames and fades, a world text behind the camera,
// screen texts that wait while the game stands, and the animated strip's frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/timer.h"
#include "engine/graphics/renderer/camera.h"
#include "game/base/game_state.h"
#include "game/base/world_overlays.h"
#include "game/characters/world_shows.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;

Int Alpha(const WorldFloatingText &t) { return t.style.color.a; }

TEST(FloatingText, ATitleFadesLinearlyInItsLastSecond) {
  Ko::Test::PlaceholderAssets assets;
  WorldFloatingText t;
  t.startTitle(String(u"Day 2"), Vec2(0, 0.5f), 2);
  EXPECT_NEAR(t.life, 5, 1e-6f);
  EXPECT_TRUE(t.update(4.0f));
  EXPECT_EQ(Alpha(t), 255);  // one second left: full
  const struct {
    Flt step;
    Int alpha;
  } steps[] = {{0.25f, 191}, {0.25f, 128}, {0.25f, 64}};
  for (const auto &s : steps) {
    EXPECT_TRUE(t.update(s.step));
    EXPECT_NEAR(Alpha(t), s.alpha, 1);
  }
  EXPECT_FALSE(t.update(0.25f));
  EXPECT_EQ(Alpha(t), 0);
  // The title's own colour, with no motion.
  EXPECT_EQ(Int(t.style.color.r), 177);
  EXPECT_EQ(t.offset.y, 0);
}

TEST(FloatingText, TheStyleColourHoldsUntilAKeyFrameChangesIt) {
  WorldFloatingText t;
  t.startOnScreen(String(u"+5"), Vec2(), false);
  t.style.color = Color(200, 150, 50, 255);
  t.colour = Vec4(200 / 255.0f, 150 / 255.0f, 50 / 255.0f, 1);
  FloatingTextKey &redden = t.keys.New();
  redden.time = 0.5f;
  redden.green = -1;
  for (Int i = 0; i < 4; ++i) {
    t.update(0.1f);
    EXPECT_EQ(Int(t.style.color.r), 200);
    EXPECT_EQ(Int(t.style.color.g), 150);
    EXPECT_EQ(Int(t.style.color.b), 50);
  }
  EXPECT_NEAR(t.offset.y, 0.08f, 1e-5f);  // risen at 0.2 a second
  t.update(0.2f);  // life 0.4: the key took over the motion
  EXPECT_EQ(Int(t.style.color.r), 200);
  EXPECT_LT(Int(t.style.color.g), 150);
  EXPECT_NEAR(t.offset.y, 0.08f, 1e-5f);
}

TEST(FloatingText, AKeyAboveTheStartingLifeAppliesOnTheFirstUpdate) {
  WorldFloatingText t;
  t.startOnScreen(String(u"x"), Vec2(), false);
  FloatingTextKey &k = t.keys.New();
  k.time = 2;
  k.velocityX = 1;
  t.update(0.1f);
  EXPECT_EQ(t.keys.count(), 0);
  EXPECT_NEAR(t.offset.x, 0.1f, 1e-6f);
  EXPECT_NEAR(t.offset.y, 0, 1e-6f);
}

TEST(FloatingText, AWorldTextBehindTheCameraIsNotDrawnButExpires) {
  Cam.setSpherical(VecD(0, 0, 0), 0, -0.3f, 0, 10).set();
  const Vec eye(Cam.matrix.pos), ahead(Cam.matrix.z);
  WorldFloatingText front, behind;
  front.startAtWorldPos(String(u"a"), eye + ahead * 5, false);
  behind.startAtWorldPos(String(u"b"), eye - ahead * 5, false);
  EXPECT_TRUE(front.draw());
  EXPECT_FALSE(behind.draw());
  EXPECT_TRUE(behind.update(0.5f));
  EXPECT_FALSE(behind.update(0.6f));
}

// A millisecond clock the test moves by 20 ms a frame.
ULong ClockMs = 0;
ULong ReadClockMs() { return ClockMs; }

TEST(ScreenTexts, TheyWaitWhileTheGameStands) {
  screenTexts.clear();
  screenTexts.New().set(String(u"Hello"), Vec2(), 1.0f);
  ClockMs = 1000;
  Time.setClock(TimeClock{ReadClockMs, 0});
  Time.create();
  Time.setSpeed(0);
  for (Int i = 0; i < 3; ++i) {
    ClockMs += 20;
    Time.update();
    drawScreenTexts();
  }
  ASSERT_EQ(screenTexts.count(), 1);
  EXPECT_EQ(screenTexts[0].seconds, 1.0f);
  // Running again, the text ages by the game step and goes once its time ran out.
  Time.setSpeed(1);
  for (Int i = 0; i < 100 && screenTexts.count(); ++i) {
    ClockMs += 20;
    Time.update();
    drawScreenTexts();
  }
  EXPECT_EQ(screenTexts.count(), 0);
  screenTexts.clear();
  Time.setClock(SystemClock());
  Time.create();
}

// What the world queued becomes bubbles and texts at the overlay tick, in the order it was queued;
// a shut-down drops what is still waiting.
TEST(WorldShows, TheOverlayTickTakesThemInTheirOrder) {
  Ko::Test::PlaceholderAssets assets;
  freeOverlays();
  queueStrip(UID(1, 2, 3, 4), 12, 6, true, Vec(1, 2, 3));
  queueFloatingText(String(u"+7"), Vec(4, 5, 6));
  queueEmote(UID(), Vec(7, 8, 9));
  EXPECT_EQ(bubbles.count(), 0) << "shown only once the presentation takes them";
  updateBubbles();
  EXPECT_EQ(worldShows.count(), 0);
  ASSERT_EQ(bubbles.count(), 2);
  EXPECT_TRUE(bubbles[0].animated);
  EXPECT_EQ(bubbles[0].strip.frames, 12);
  EXPECT_TRUE(bubbles[0].strip.pingPong);
  EXPECT_EQ(bubbles[0].worldPos, Vec(1, 2, 3));
  EXPECT_FALSE(bubbles[1].animated);
  EXPECT_FALSE(bubbles[1].icon.is());
  EXPECT_EQ(bubbles[1].worldPos, Vec(7, 8, 9));
  ASSERT_EQ(floatingTexts.count(), 1);
  EXPECT_TRUE(floatingTexts[0].text == String(u"+7"));
  EXPECT_EQ(floatingTexts[0].worldPos, Vec(4, 5, 6));
  EXPECT_TRUE(floatingTexts[0].atWorld);

  queueEmote(UID(), Vec());
  freeOverlays();
  EXPECT_EQ(worldShows.count(), 0);
  updateBubbles();
  EXPECT_EQ(bubbles.count(), 0);
}

TEST(AnimatedStrip, APingPongStripTurnsAtBothEnds) {
  AnimatedStrip s;
  s.frames = 10;
  s.pingPong = 1;
  std::vector<Int> seen;
  for (Int p = 0; p < 20; ++p) {
    s.position = Flt(p) + 0.5f;
    seen.push_back(s.frame());
  }
  EXPECT_EQ(seen, (std::vector<Int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  AnimatedStrip one;
  one.frames = 1;
  for (Flt p : {0.0f, 3.5f, 11.0f}) {
    one.position = p;
    EXPECT_EQ(one.frame(), 0);
  }
  AnimatedStrip loop;
  loop.position = 12.2f;
  EXPECT_EQ(loop.frame(), 2);
}
}  // namespace
