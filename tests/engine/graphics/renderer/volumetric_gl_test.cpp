// Volumetric light of the shadowing sun in the deferred frame: the light it scatters along a
// view ray is less where the ray runs through the cube's shadow, and the same in the open.
#include <gtest/gtest.h>

#include <cmath>

#include "gl_scene.h"

namespace Ko {
namespace {
using Test::ScenePixels;

class VolumetricGl : public Test::GlScene {
 protected:
  Flt range = 0;
  void SetUp() override {
    GlScene::SetUp();
    pointOn[0] = pointOn[1] = false;
    sun.color = Vec(0.12f, 0.12f, 0.12f);  // a dim plane, which the scattering does not saturate
    D.volumetricMax = 4;
    D.volumetricAdd = true;  // added onto the colour, so what it adds compares between places
    D.bloomAllowed = false;  // which would spread the brighter places further
    range = D.viewAsked.range;
    D.viewRange(12);  // the rays to the plane are most of the range, so the scattering shows
  }
  void TearDown() override {
    D.volumetricLights = false;
    D.volumetricMax = 1;
    D.volumetricAdd = false;
    D.bloomAllowed = true;
    D.viewRange(range);
    GlScene::TearDown();
  }
  // A point on the plane deep in the cube's shadow (the sun's ray to it passes through the cube's
  // upper part), off the cube on the screen; and one in the open as far from the camera.
  VecD shadowed() const { return VecD(0.3, 0.9, 0.3) + VecD(sun.dir) * (0.9 / -sun.dir.y); }
  VecD open() const {
    VecD s = shadowed();
    return VecD(-s.x, 0, s.z);
  }
  // The share of the view ray to a point whose way to the sun the cube blocks.
  Flt shadowedShare(const VecD &at) const {
    const Int n = 400;
    Int blocked = 0;
    VecD from = camera.matrix.pos;
    for (Int i = 0; i < n; ++i) {
      VecD q = from + (at - from) * ((i + 0.5) / n);
      // The ray from q towards the sun against the cube's box, slab by slab.
      Dbl lo = 0, hi = 1e9;
      const Dbl o[3] = {q.x, q.y, q.z}, d[3] = {-sun.dir.x, -sun.dir.y, -sun.dir.z};
      const Dbl bmin[3] = {-0.5, 0, -0.5}, bmax[3] = {0.5, 1, 0.5};
      for (Int k = 0; k < 3 && lo <= hi; ++k) {
        if (std::abs(d[k]) < 1e-12) {
          if (o[k] < bmin[k] || o[k] > bmax[k]) hi = -1;
          continue;
        }
        Dbl t0 = (bmin[k] - o[k]) / d[k], t1 = (bmax[k] - o[k]) / d[k];
        lo = std::max(lo, std::min(t0, t1));
        hi = std::min(hi, std::max(t0, t1));
      }
      blocked += lo <= hi;
    }
    return Flt(blocked) / n;
  }
  // What the sun's scattering adds at a point of the plane, in linear light (the shadowed
  // plane is darker, so the same light is more steps of its encoding there).
  static Flt Linear(Byte v) {
    Flt c = v / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  }
  Flt added(const ScenePixels &with, const ScenePixels &without, const VecD &at) {
    VecI2 p = pixelOf(at);
    Color a = with.at(p), b = without.at(p);
    return Linear(a.r) + Linear(a.g) + Linear(a.b) - Linear(b.r) - Linear(b.g) - Linear(b.b);
  }
};

TEST_F(VolumetricGl, AShadowedVolumetricLightIsDarkerBehindAnOccluder) {
  ScenePixels plain = frame(0, "plain");
  D.volumetricLights = true;
  sun.vol = 3;
  ScenePixels shadowedRays = frame(0, "shadowed");
  sunShadow = false;  // the same light unshadowed: its rays scatter all the way
  ScenePixels unshadowedRays = frame(0, "unshadowed");
  D.volumetricLights = false;
  ScenePixels unshadowedPlain = frame(0, "unshadowedPlain");

  // Against the same light without the shadow, at the same places.
  Flt inShadow = added(shadowedRays, plain, shadowed()), inOpen = added(shadowedRays, plain, open());
  Flt inShadowUnshadowed = added(unshadowedRays, unshadowedPlain, shadowed());
  Flt inOpenUnshadowed = added(unshadowedRays, unshadowedPlain, open());
  EXPECT_GT(inOpen, 0.05f) << "the scattering shows";
  // Scattering grows with the lit length of the ray: what the cube shadows of it is missing.
  Flt share = shadowedShare(shadowed());
  EXPECT_GT(share, 0.05f);
  EXPECT_EQ(shadowedShare(open()), 0);
  EXPECT_NEAR(inShadow / inShadowUnshadowed, 1 - share, 0.03f) << inShadow << " vs " << inShadowUnshadowed;
  EXPECT_NEAR(inOpen, inOpenUnshadowed, inOpenUnshadowed * 0.02f);
}
}  // namespace
}  // namespace Ko
