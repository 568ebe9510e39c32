// The lit scene on the OpenGL device through both lighting paths: the deferred frame reads back
// as the forward one, the cube's shadow darkens the plane, and a point light brightens only what
// it reaches.
#include <gtest/gtest.h>

#include "gl_scene.h"

namespace Ko {
namespace {
using Test::ScenePixels;

class LightsGl : public Test::GlScene {
 protected:
  // A point on the plane that the cube shadows: the sun's ray from it passes through the cube.
  VecD shadowed() const { return VecD(0, 0.6, 0) + VecD(sun.dir) * (0.6 / -sun.dir.y); }
  // Open plane in the sun, out of the point lights' reach.
  VecD open() const { return VecD(-1.5, 0, 3); }
};

TEST_F(LightsGl, TheDeferredFrameReadsBackAsTheForwardOne) {
  ScenePixels f = frame(1, "forward");
  ScenePixels d = frame(0, "deferred");
  // Off the edges, where the forward picture is flat over the 3 x 3 around a pixel, the two
  // agree within 3 per channel; at most 1% of all pixels differ by more than 8.
  Int worst = 0, flat = 0, apart = 0;
  VecI2 worstAt;
  for (Int y = 0; y < Height; ++y)
    for (Int x = 0; x < Width; ++x) {
      Int diff = ScenePixels::Diff(f.at(x, y), d.at(x, y));
      apart += diff > 8;
      if (x == 0 || y == 0 || x == Width - 1 || y == Height - 1) continue;
      Bool edge = false;
      for (Int j = -1; j <= 1 && !edge; ++j)
        for (Int i = -1; i <= 1; ++i)
          if (ScenePixels::Diff(f.at(x, y), f.at(x + i, y + j)) > 4) edge = true;
      if (edge) continue;
      ++flat;
      if (diff > worst) worst = diff, worstAt = VecI2(x, y);
    }
  EXPECT_GT(flat, Width * Height / 2);
  EXPECT_LE(worst, 3) << worstAt.x << "," << worstAt.y;
  EXPECT_LE(apart, Width * Height / 100);
  // The scene is lit at all: the cube's top is brighter than the shadowed plane.
  EXPECT_GT(ScenePixels::Sum(f.at(pixelOf(VecD(0, 1, 0)))), ScenePixels::Sum(f.at(pixelOf(shadowed()))));
}

TEST_F(LightsGl, TheCubesShadowIsAThirdDarkerThanOpenPlaneInBothPaths) {
  pointOn[0] = pointOn[1] = false;
  for (Int type : {1, 0}) {
    SCOPED_TRACE(type ? "forward" : "deferred");
    sunShadow = true;
    ScenePixels lit = frame(type, type ? "forward" : "deferred");
    sunShadow = false;
    ScenePixels plain = frame(type, type ? "forward-no-shadow" : "deferred-no-shadow");
    Color shade = lit.at(pixelOf(shadowed())), sunny = lit.at(pixelOf(open()));
    EXPECT_LE(ScenePixels::Sum(shade) * 3, ScenePixels::Sum(sunny) * 2) << Int(shade.r) << " " << Int(sunny.r);
    EXPECT_GT(ScenePixels::Sum(shade), 0);
    // Open plane is as a frame without shadows has it, and the shadow is the shadow's alone.
    EXPECT_LE(ScenePixels::Diff(sunny, plain.at(pixelOf(open()))), 2);
    EXPECT_GT(ScenePixels::Diff(shade, plain.at(pixelOf(shadowed()))), 20);
  }
}

TEST_F(LightsGl, ASoftenedShadowKeepsItsInsideDarkInBothPaths) {
  // The sun's shadow blurred in two passes keeps its inside dark and the open plane lit.
  pointOn[0] = pointOn[1] = false;
  D.shadowSoft = 5;
  for (Int type : {1, 0}) {
    SCOPED_TRACE(type ? "forward" : "deferred");
    ScenePixels p = frame(type, type ? "forward-soft" : "deferred-soft");
    EXPECT_LE(ScenePixels::Sum(p.at(pixelOf(shadowed()))) * 3, ScenePixels::Sum(p.at(pixelOf(open()))) * 2);
  }
  D.shadowSoft = 0;
}

TEST_F(LightsGl, AShadowingPointLightDarkensTheGroundBehindTheCube) {
  sunOn = false;
  pointOn[1] = false;
  points[0].pos = VecD(-1.2, 1.6, -0.6);
  points[0].power = 0.5f;
  points[0].color = Vec(3, 2.5f, 2);
  // The light's ray through a point of the cube meets the ground here, in view beside the cube.
  const VecD through(0.3, 0.7, 0.2);
  const VecD behind = through + (through - points[0].pos) * (0.7 / 0.9), aside(1.5, 0, -1.5);
  for (Int type : {1, 0}) {
    SCOPED_TRACE(type ? "forward" : "deferred");
    pointShadow[0] = 1;
    ScenePixels shaded = frame(type, type ? "forward-shadow" : "deferred-shadow");
    pointShadow[0] = 0;
    ScenePixels plain = frame(type, type ? "forward-plain" : "deferred-plain");
    EXPECT_GT(ScenePixels::Sum(plain.at(pixelOf(behind))), ScenePixels::Sum(shaded.at(pixelOf(behind))) + 30);
    EXPECT_LE(ScenePixels::Diff(plain.at(pixelOf(aside)), shaded.at(pixelOf(aside))), 2);
  }
}

TEST_F(LightsGl, APointLightBrightensWhatItReachesAndNothingBeyond) {
  sunOn = false;
  pointOn[1] = false;
  const Flt reach = points[0].range();
  const VecD inRange = VecD(points[0].pos.x + 0.5, 0, points[0].pos.z), beyond = VecD(points[0].pos.x + reach + 1.5, 0, points[0].pos.z);
  for (Int type : {1, 0}) {
    SCOPED_TRACE(type ? "forward" : "deferred");
    pointOn[0] = true;
    ScenePixels on = frame(type, type ? "forward-point" : "deferred-point");
    pointOn[0] = false;
    ScenePixels off = frame(type, type ? "forward-dark" : "deferred-dark");
    EXPECT_GT(ScenePixels::Sum(on.at(pixelOf(inRange))), ScenePixels::Sum(off.at(pixelOf(inRange))) + 45);
    EXPECT_LE(ScenePixels::Diff(on.at(pixelOf(beyond)), off.at(pixelOf(beyond))), 1);
  }
}
}  // namespace
}  // namespace Ko
