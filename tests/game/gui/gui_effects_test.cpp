/*
 * Steps each GUI effect frame by frame on a test clock and compares the control it drives with
 * values worked out from the effect's duration and delay. A frame moves the clock first and then
 * updates the effect, so an update sees the new time. Effects timed by real time go through the
 * fixture's runUntil, while the image tween follows game time and has loops of its own. Completion
 * callbacks meet in one file-wide counter, which has to be zero before a test or case starts.
 */
#include "game/gui/gui_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/gui/controls/text.h"
#include "game/frame/play_fixture.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;

Int Completions = 0;
void Complete() { ++Completions; }

// The timer on a clock of a hundredth of a second a frame; each frame runs the effect's update.
class Effects : public ::testing::Test {
 protected:
  // The counter outlives a test, so a count left by the one before would spoil the next.
  void SetUp() override { Completions = 0; }
  // Frames until `seconds` of real time have passed since the call began counting at `from`.
  void runUntil(GuiEffect &e, Dbl from, Dbl seconds) {
    // Time is measured from `from`, so calls with the same start carry on from each other and a
    // moment already past runs no frame. The 1e-9 keeps a sum of hundredths that falls just short
    // of the goal from costing one more frame.
    while (Time.now() - from < seconds - 1e-9) {
      clock.frames(1);
      e.update();
    }
  }
  PlayTest::TestClock clock{100};
};

std::string Shown(const Text &t) { return std::string(String8(t.text)()); }

TEST_F(Effects, ANumberCountsAfterItsDelayAndEndsExactlyOnItsTarget) {
  Text text;
  text.create();
  GuiNumberTween tween;
  Dbl start = Time.now();
  tween.start(text, 0, 10, Complete, 1, 0.5f, 0, String(u" g"));
  struct Probe {
    Dbl at;
    const char *shows;
  };
  // The delay is 0.5 s and the count takes 1 s: 0.4 s is still in the delay, 1.0 s is half way (5
  // of 10), and from 1.5 s on the target stays.
  for (const Probe &p : {Probe{0.4, "0 g"}, Probe{1.0, "5 g"}, Probe{1.6, "10 g"}, Probe{3.0, "10 g"}}) {
    runUntil(tween, start, p.at);
    EXPECT_EQ(Shown(text), p.shows) << "at " << p.at << " s";
  }
  // About 150 updates follow the end, and none of them may call Complete again.
  EXPECT_EQ(Completions, 1);
  EXPECT_FALSE(tween.active);
}

TEST_F(Effects, ASpinSwapsItsImageHalfWayAndEndsAsItBegan) {
  Ko::Test::PlaceholderAssets assets;
  GuiImage card;
  card.create();
  card.rect(Rect(0.1f, 0.2f, 0.5f, 0.4f));
  CacheRef<Image> back(AssetIds::Image::dice_6);
  GUISpinEffect spin;
  Dbl start = Time.now();
  spin.start(card, 1, back);
  runUntil(spin, start, 0.25);
  EXPECT_NEAR(card.rect_.w(), 0, 0.01f);  // edge-on at a quarter
  EXPECT_NEAR(card.rect_.center().x, 0.3f, 1e-5f);
  runUntil(spin, start, 0.49);
  // The card was never given an image, so null here means that the swap has not happened yet.
  EXPECT_EQ(card.image.get(), nullptr);
  runUntil(spin, start, 0.51);
  EXPECT_EQ(card.image.get(), back.get());
  runUntil(spin, start, 1.02);
  EXPECT_FALSE(spin.active);
  EXPECT_FLOAT_EQ(card.rect_.w(), 0.4f);
  EXPECT_FLOAT_EQ(card.rect_.h(), 0.2f);
  EXPECT_NEAR(card.rect_.center().x, 0.3f, 1e-5f);
  EXPECT_NEAR(card.rect_.center().y, 0.3f, 1e-5f);
  // The finished effect must let go of its reference to the swapped image.
  EXPECT_FALSE(spin.swapImage.is());
  card.clear();
}

TEST_F(Effects, AFloatingObjectHidesThroughItsDelayAndEndsHiddenWhereItBegan) {
  GuiImage label;
  label.create();
  label.rect(Rect(0, -0.1f, 0.2f, 0));
  GuiFloatingText slide;
  Dbl start = Time.now();
  slide.start(label, Vec2(0, 0.5f), 1, 0.5f);
  runUntil(slide, start, 0.3);
  EXPECT_FALSE(label.visible);
  runUntil(slide, start, 1.0);
  EXPECT_TRUE(label.visible);
  // The slide covers 0.5 in 1 s after a delay of 0.5 s, so at 1.0 s the top edge has risen from 0
  // to 0.25.
  EXPECT_NEAR(label.rect_.max.y, 0.25f, 0.01f);
  runUntil(slide, start, 1.6);
  EXPECT_FALSE(label.visible);
  EXPECT_FLOAT_EQ(label.rect_.max.y, 0);
  EXPECT_FALSE(slide.active);
}

TEST_F(Effects, AnImageTweenPopsOnArrivalOrAfterASecondAndCompletesOnce) {
  struct Case {
    const char *what;
    Vec2 from;
    Flt maxSpeedPercent;
    Dbl flyingUntil;  // still flying just before, popping after
    Dbl doneBy;
  };
  // Started on its target it pops on the first frame; one too slow to arrive pops once a second
  // of game time has passed, well before the time-out.
  for (const Case &c : {Case{"on its target", Vec2(1, 1), 2, 0, 0.52},
                        Case{"far away", Vec2(-5, -5), 0.1f, 1.0, 1.52}}) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole test, so the second case has to clear the first one's count.
    Completions = 0;
    GuiImageTween tween;
    Dbl start = Time.gameTime();
    tween.start(nullptr, c.from, Vec2(1, 1), Complete, 0.1f, 1.5f, c.maxSpeedPercent, 0.04f, 0.5f);
    // Counts game time, which this tween follows, where runUntil counts real time.
    auto until = [&](Dbl seconds) {
      while (Time.gameTime() - start < seconds - 1e-9) {
        clock.frames(1);
        tween.update();
      }
    };
    if (c.flyingUntil > 0) {
      until(c.flyingUntil - 0.02);
      EXPECT_TRUE(tween.flying);
      until(c.flyingUntil + 0.02);
    } else {
      // Runs a single frame, the one on which a tween already at its target must start its pop.
      until(0.01);
    }
    EXPECT_FALSE(tween.flying);
    EXPECT_TRUE(tween.popping);
    EXPECT_EQ(Completions, 0);
    until(c.doneBy);
    EXPECT_FALSE(tween.isRunning());
    EXPECT_EQ(Completions, 1);
    for (Int i = 0; i < 400; ++i) {
      clock.frames(1);
      tween.update();
    }
    EXPECT_EQ(Completions, 1);
  }
}

TEST_F(Effects, WithTheGameStoppedOnlyImageTweensHold) {
  Text text;
  text.create();
  GuiNumberTween count;
  GuiImageTween pop;
  // Stops game time while real time runs on, so the 500 frames are five seconds for the count and
  // none for the pop.
  Time.setSpeed(0);
  count.start(text, 0, 1, Complete, 0.5f, 0, 0, String());
  pop.start(nullptr, Vec2(1, 1), Vec2(1, 1), Complete, 0.1f, 1.5f, 2, 0.04f, 0.5f);
  for (Int i = 0; i < 500; ++i) {
    clock.frames(1);
    count.update();
    pop.update();
  }
  EXPECT_FALSE(count.active);
  EXPECT_EQ(Shown(text), "1");
  EXPECT_TRUE(pop.popping);
  EXPECT_EQ(Completions, 1);  // the count's alone
  Time.setSpeed(1);
  // 0.6 s of game time, enough for the half second of popping that was held back.
  for (Int i = 0; i < 60; ++i) {
    clock.frames(1);
    pop.update();
  }
  EXPECT_EQ(Completions, 2);
}
TEST_F(Effects, AWobbleKeepsTheSizeNearWhereItBeganAndMovesIt) {
  GuiImage target;
  target.create();
  target.rect(Rect(0, -0.2f, 0.4f, 0));
  GuiObjNoise wobble;
  wobble.start(target, 0.05f, 3, 0);
  // Starting values outside the expected range of 0.35 to 0.45, so the first frame replaces both.
  Flt lowW = 1, highW = 0;
  for (Int i = 0; i < 300; ++i) {
    clock.frames(1);
    wobble.update();
    lowW = std::min(lowW, target.rect_.w());
    highW = std::max(highW, target.rect_.w());
    EXPECT_NEAR(target.rect_.h(), 0.2f, 0.05f * 1.01f);
    EXPECT_FLOAT_EQ(target.rect_.min.x, 0);  // the left-top corner stays
  }
  EXPECT_GE(lowW, 0.4f - 0.05f * 1.01f);
  EXPECT_LE(highW, 0.4f + 0.05f * 1.01f);
  // An effect that did nothing would pass the bounds above; this asks for real movement.
  EXPECT_GT(highW - lowW, 0.01f);
}
}  // namespace
