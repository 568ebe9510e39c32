// The lit scene multisampled: the display's sample count switched at run time reaches the
// frame's targets, the flat insides agree with the single-sample frame and the edges are
// smoothed, and no pass draws with a placeholder.
#include <gtest/gtest.h>

#include "engine/graphics/render_target.h"
#include "gl_scene.h"

namespace Ko {
namespace {
using Test::ScenePixels;

class MultisampleGl : public Test::GlScene {
 protected:
  void TearDown() override {
    D.setSamples(1);
    GlScene::TearDown();
  }
};

// Whether a pixel differs from a neighbour by more than `step` in the picture.
Bool OnEdge(const ScenePixels &p, Int x, Int y, Int step) {
  for (Int j = -1; j <= 1; ++j)
    for (Int i = -1; i <= 1; ++i)
      if (ScenePixels::Diff(p.at(x, y), p.at(x + i, y + j)) > step) return true;
  return false;
}

TEST_F(MultisampleGl, FourSamplesSmoothTheEdgesAndKeepTheInsides) {
  ScenePixels one = frame(1, "one");
  D.setSamples(4);
  ASSERT_EQ(D.samples, 4);
  ScenePixels four = frame(1, "four");
  Bool multisampled = false;
  for (Int i = 0; i < RenderTargetPool.count(); ++i) multisampled |= RenderTargetPool[i].samples == 4;
  EXPECT_TRUE(multisampled);
  // Off the edges the two pictures agree; on the cube's edges four samples give values between
  // the two sides, so some edge pixels differ.
  Int flat = 0, worst = 0, smoothed = 0;
  for (Int y = 1; y < Height - 1; ++y)
    for (Int x = 1; x < Width - 1; ++x) {
      Int diff = ScenePixels::Diff(one.at(x, y), four.at(x, y));
      if (OnEdge(one, x, y, 6)) {
        smoothed += diff > 12;
        continue;
      }
      ++flat;
      worst = std::max(worst, diff);
    }
  EXPECT_GT(flat, Width * Height / 2);
  // The multisampled colour is stored at another precision, so gradients differ by a little.
  EXPECT_LE(worst, 8);
  EXPECT_GT(smoothed, 20);
  // Back to one sample without a restart: the same picture as before.
  D.setSamples(1);
  ScenePixels again = frame(1, "again");
  Int apart = 0;
  for (Int y = 0; y < Height; ++y)
    for (Int x = 0; x < Width; ++x) apart += ScenePixels::Diff(one.at(x, y), again.at(x, y)) > 1;
  EXPECT_EQ(apart, 0);
}

TEST_F(MultisampleGl, TheDeferredPathDropsToOneSample) {
  Renderer.setType(1);
  D.setSamples(4);
  ASSERT_EQ(D.samples, 4);
  Renderer.setType(0);
  EXPECT_EQ(D.samples, 1);
}
}  // namespace
}  // namespace Ko

namespace Ko {
namespace {
class MultisampleCombineGl : public Test::GlScene {
 protected:
  void TearDown() override {
    Renderer.combine = false;
    D.setSamples(1);
    GlScene::TearDown();
  }
};
// Drawn over what the output holds, the multisampled colour resolves onto it: the picture is the
// one drawn into a frame of its own, and the device reports no fault.
TEST_F(MultisampleCombineGl, AFrameCombinedOverTheOutputResolvesItsSamples) {
  D.setSamples(4);
  ScenePixels own = frame(1, "own");
  Renderer.combine = true;
  ScenePixels combined = frame(1, "combined");
  Int flat = 0, worst = 0;
  for (Int y = 1; y < Height - 1; ++y)
    for (Int x = 1; x < Width - 1; ++x) {
      if (OnEdge(own, x, y, 6)) continue;
      ++flat;
      worst = std::max(worst, ScenePixels::Diff(own.at(x, y), combined.at(x, y)));
    }
  EXPECT_GT(flat, Width * Height / 2);
  EXPECT_LE(worst, 8);
}
}  // namespace
}  // namespace Ko
