// Object motion through the deferred frame: a moving cube writes its screen motion into the
// velocity target, the still background keeps none, and the motion blur smears the cube only
// while it moves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/renderer/camera.h"
#include "gl_scene.h"

namespace Ko {
namespace {
using Test::ScenePixels;

class VelocityGl : public Test::GlScene {
 protected:
  static inline std::vector<Byte> Velocities;
  void TearDown() override {
    D.setMotionMode(0);
    Velocities.clear();
    GlScene::TearDown();
  }
  // The velocity target as the blend stage finds it, after every solid draw and the background.
  static void KeepVelocities() {
    if (Renderer.stage != 7 || !Renderer.velocity || !Velocities.empty()) return;
    Velocities = Read(*Renderer.velocity, 4);
  }
  // The stored screen motion at a pixel (signed 8-bit, -1 .. 1).
  static Vec2 At(const VecI2 &p) {
    const Byte *v = &Velocities[size_t(p.y * Width + p.x) * 4];
    return Vec2(Flt(static_cast<signed char>(v[0])) / 127, Flt(static_cast<signed char>(v[1])) / 127);
  }
  // The motion a world point moving at `vel` has on the view plane, in the velocity scale's
  // units: the change of x/z and y/z in view space.
  Vec2 expected(const VecD &world, const Vec &vel) const {
    Vec d(world - camera.matrix.pos);
    Vec p(Dot(d, camera.matrix.x), Dot(d, camera.matrix.y), Dot(d, camera.matrix.z));
    Vec v = Vec(Dot(vel, camera.matrix.x), Dot(vel, camera.matrix.y), Dot(vel, camera.matrix.z)) * D.velocityScale;
    return Vec2((v.x * p.z - p.x * v.z) / (p.z * p.z), (v.y * p.z - p.y * v.z) / (p.z * p.z));
  }
};

TEST_F(VelocityGl, AMovingCubesVelocityTargetHoldsItsScreenMotion) {
  D.setMotionMode(2);
  more = KeepVelocities;
  cubeVel = Vec(20, 0, 0);
  frame(0, "moving");
  ASSERT_FALSE(Velocities.empty());
  const VecD top(0, 1, 0), front(0.2, 0.6, -0.5), ground(-3, 0, 3);
  for (const VecD &at : {top, front}) {
    Vec2 want = expected(at, cubeVel), got = At(pixelOf(at));
    EXPECT_GT(want.x, 0.1f);
    EXPECT_NEAR(got.x, want.x, want.x * 0.1f + 1.0f / 127) << at.x << "," << at.y << "," << at.z;
    EXPECT_NEAR(got.y, want.y, 2.0f / 127);
  }
  // The plane and the sky stand still before a still camera.
  EXPECT_EQ(At(pixelOf(ground)), Vec2(0, 0));
  EXPECT_EQ(At(VecI2(Width / 2, 2)), Vec2(0, 0));
}

TEST_F(VelocityGl, MotionBlurSmearsTheCubeOnlyWhileItMoves) {
  ScenePixels plain = frame(0, "plain");
  D.setMotionMode(2);
  ScenePixels still = frame(0, "still");
  cubeVel = Vec(120, 0, 0);  // fast enough for a smear of several pixels
  ScenePixels moving = frame(0, "moving");
  // About the cube the smear changes many pixels when it moves, none while it stands.
  VecI2 lo = pixelOf(VecD(-0.5, 1, 0.5)), hi = pixelOf(VecD(0.5, 0, -0.5));
  Int stillChanged = 0, movingChanged = 0;
  for (Int y = std::min(lo.y, hi.y) - 4; y <= std::max(lo.y, hi.y) + 4; ++y)
    for (Int x = std::min(lo.x, hi.x) - 12; x <= std::max(lo.x, hi.x) + 12; ++x) {
      stillChanged += ScenePixels::Diff(plain.at(x, y), still.at(x, y)) > 6;
      movingChanged += ScenePixels::Diff(plain.at(x, y), moving.at(x, y)) > 12;
    }
  EXPECT_EQ(stillChanged, 0);
  EXPECT_GT(movingChanged, 40);
  // Far from the cube the picture stays as it is.
  VecI2 far = pixelOf(VecD(-4, 0, 2));
  EXPECT_LE(ScenePixels::Diff(moving.at(far), plain.at(far)), 3);
}
}  // namespace
}  // namespace Ko
