#include "engine/math/noise.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/uid.h"
#include "engine/math/random.h"

namespace Ko {
namespace {
constexpr Int kGrad2[16] = {5, 2, 2, 5, -5, 2, -2, 5, 5, -2, 2, -5, -5, -2, -2, -5};
constexpr Int kGrad3[72] = {-11, 4,  4,  -4, 11,  4,  -4, 4,  11,  11, 4,  4,  4,  11,  4,  4,  4,  11,
                            -11, -4, 4,  -4, -11, 4,  -4, -4, 11,  11, -4, 4,  4,  -11, 4,  4,  -4, 11,
                            -11, 4,  -4, -4, 11,  -4, -4, 4,  -11, 11, 4,  -4, 4,  11,  -4, 4,  4,  -11,
                            -11, -4, -4, -4, -11, -4, -4, -4, -11, 11, -4, -4, 4,  -11, -4, 4,  -4, -11};

// The noise as a plain sum over every lattice point near the input whose attenuation is
// positive, without the region logic that picks the few that matter: a second derivation to
// hold the evaluation against. In 3D the algorithm's choice of points leaves out a few faint
// ones (attenuation below 0.17); slack receives what points below 0.2 add, the most the two
// may differ by.
Dbl Reference2(const SimplexNoise &n, Dbl x, Dbl y) {
  const Dbl squish = 0.366025403784439, stretch = -0.211324865405187;
  Int xb = Int(std::floor(x + (x + y) * stretch)), yb = Int(std::floor(y + (x + y) * stretch));
  Dbl sum = 0;
  for (Int i = xb - 2; i <= xb + 3; ++i)
    for (Int j = yb - 2; j <= yb + 3; ++j) {
      Dbl dx = x - (i + (i + j) * squish), dy = y - (j + (i + j) * squish);
      Dbl a = 2 - dx * dx - dy * dy;
      if (a <= 0) continue;
      Int g = n.perm[(n.perm[i & 255] + j) & 255] & 14;
      sum += a * a * a * a * (kGrad2[g] * dx + kGrad2[g + 1] * dy);
    }
  return sum * 0.017274226729000412;
}

Dbl Reference3(const SimplexNoise &n, Dbl x, Dbl y, Dbl z, Dbl &slack) {
  const Dbl squish = 1.0 / 3, stretch = -1.0 / 6;
  Dbl s = (x + y + z) * stretch;
  Int xb = Int(std::floor(x + s)), yb = Int(std::floor(y + s)), zb = Int(std::floor(z + s));
  Dbl sum = 0;
  slack = 0;
  for (Int i = xb - 2; i <= xb + 3; ++i)
    for (Int j = yb - 2; j <= yb + 3; ++j)
      for (Int k = zb - 2; k <= zb + 3; ++k) {
        Dbl q = (i + j + k) * squish;
        Dbl dx = x - (i + q), dy = y - (j + q), dz = z - (k + q);
        Dbl a = 2 - dx * dx - dy * dy - dz * dz;
        if (a <= 0) continue;
        Int g = n.permGradIndex3D[(n.perm[(n.perm[i & 255] + j) & 255] + k) & 255];
        Dbl c = a * a * a * a * (kGrad3[g] * dx + kGrad3[g + 1] * dy + kGrad3[g + 2] * dz);
        sum += c;
        if (a < 0.2) slack += Abs(c);
      }
  slack *= 0.009408583674810822;
  return sum * 0.009408583674810822;
}

TEST(Noise, TablesFromTheSeed) {
  // Seed 0 acts as seed 1.
  SimplexNoise zero(0), one(1), two(2);
  PerlinNoise perlin_zero(0), perlin_one(1);
  for (Int i = 0; i < 256; ++i) {
    EXPECT_EQ(zero.perm[i], one.perm[i]);
    EXPECT_EQ(zero.permGradIndex3D[i], one.permGradIndex3D[i]);
    EXPECT_EQ(perlin_zero.perm[i], perlin_one.perm[i]);
  }

  for (UInt seed : {1u, 2u, 0xDEADBEEFu}) {
    SCOPED_TRACE(seed);
    SimplexNoise n(seed);
    PerlinNoise p(seed);
    // The identity shuffled: for i = 0..254, swap i with i + (draw below 256 - i) of a generator
    // seeded with the id (seed, 0, 0, 0).
    RandomGenerator random;
    random.seed(UID(seed, 0, 0, 0));
    Int expected[256];
    for (Int i = 0; i < 256; ++i) expected[i] = i;
    for (UInt i = 0; i < 255; ++i) std::swap(expected[i], expected[i + random(256 - i)]);
    Bool seen[256] = {};
    for (Int i = 0; i < 256; ++i) {
      EXPECT_EQ(n.perm[i], expected[i]) << i;
      seen[n.perm[i]] = true;
      EXPECT_EQ(n.permGradIndex3D[i], (n.perm[i] % 24) * 3);
      EXPECT_EQ(n.permGradIndex3D[i] % 3, 0);
      EXPECT_LE(n.permGradIndex3D[i], 69);
      EXPECT_EQ(p.perm[i], n.perm[i]);
      EXPECT_EQ(p.perm[i + 256], p.perm[i]);
    }
    for (Bool s : seen) EXPECT_TRUE(s);
  }
  Int same = 0;
  for (Int i = 0; i < 256; ++i) same += one.perm[i] == two.perm[i];
  EXPECT_LT(same, 16);
}

TEST(Noise, SimplexMatchesTheLatticeSum) {
  RandomGenerator random;
  random.seed(UID(99, 0, 0, 0));
  for (UInt seed : {0u, 77u}) {
    SimplexNoise n(seed);
    for (Int i = 0; i < 3000; ++i) {
      // Mostly near the origin, some far out and some on lattice lines.
      Dbl range = i % 3 == 0 ? 2000.0 : 8.0;
      Dbl x = (random.unitFloat() * 2 - 1) * range, y = (random.unitFloat() * 2 - 1) * range,
          z = (random.unitFloat() * 2 - 1) * range;
      if (i % 7 == 0) x = std::floor(x);
      if (i % 11 == 0) y = std::floor(y) * 0.5;
      Flt v2 = n.noise(x, y), v3 = n.noise(x, y, z);
      ASSERT_NEAR(v2, Reference2(n, x, y), 2e-7) << x << ", " << y;
      Dbl slack;
      Dbl r3 = Reference3(n, x, y, z, slack);
      ASSERT_NEAR(v3, r3, slack + 2e-7) << x << ", " << y << ", " << z;
      ASSERT_LE(Abs(v2), 1.0f);
      ASSERT_LE(Abs(v3), 1.0f);
    }
    EXPECT_EQ(n.noise(3.25), n.noise(3.25, 0.0));
  }
}

TEST(Noise, SimplexValuesArePinned) {
  // Terrain and clouds must come out the same on every machine and in every build.
  struct Case {
    UInt seed;
    Dbl x, y, z;
    Flt v2, v3;
  } cases[] = {
      {0, 0.3, 0.7, 0.1, 0x1.1a4e28p-3f, -0x1.1ebda4p-2f},
      {0, -12.25, 3.5, 100.125, -0x1.2d2818p-1f, -0x1.fff67ep-3f},
      {0, 1000.9, -77.3, 0.6, 0x1.90a8dp-2f, 0x1.8f1e9p-1f},
      {0, 2.5, 2.5, 2.5, 0x1.32e066p-1f, -0x1.9f8bb8p-2f},
      {0, -0.01, 0.02, -0.03, -0x1.0f6b52p-5f, 0x1.0232e6p-5f},
      {12345, 0.3, 0.7, 0.1, -0x1.46672p-1f, 0x1.85eab6p-7f},
      {12345, -12.25, 3.5, 100.125, 0x1.cbe5eap-2f, -0x1.ceebfcp-4f},
      {12345, 1000.9, -77.3, 0.6, -0x1.227312p-2f, -0x1.088d74p-2f},
      {12345, 2.5, 2.5, 2.5, -0x1.58f2d6p-5f, -0x1.126ac2p-2f},
      {12345, -0.01, 0.02, -0.03, -0x1.69ecd8p-6f, -0x1.57f324p-7f},
  };
  for (const Case &c : cases) {
    SimplexNoise n(c.seed);
    EXPECT_EQ(n.noise(c.x, c.y), c.v2) << c.seed << ": " << c.x << ", " << c.y;
    EXPECT_EQ(n.noise(c.x, c.y, c.z), c.v3) << c.seed << ": " << c.x << ", " << c.y << ", " << c.z;
  }
}

TEST(Noise, PerlinIsZeroAtWholeNumbers) {
  for (UInt seed : {0u, 3u, 123456u}) {
    PerlinNoise p(seed);
    Flt lo = 0, hi = 0;
    for (Int x = -1000; x <= 1000; ++x) {
      ASSERT_EQ(p.noise(Dbl(x)), 0.0f) << x;
      for (Int k = 1; k < 8; ++k) {
        Flt v = p.noise(x + k / 8.0);
        lo = Min(lo, v);
        hi = Max(hi, v);
      }
    }
    EXPECT_GE(lo, -2.0f);
    EXPECT_LE(hi, 2.0f);
    EXPECT_LT(lo, -0.1f);  // not flat
    EXPECT_GT(hi, 0.1f);
    // Continuous across a whole number.
    EXPECT_NEAR(p.noise(5 - 1e-6), p.noise(5 + 1e-6), 1e-4f);
  }
}

TEST(Noise, PerlinGradients) {
  // Between two whole numbers the value blends the two end gradients: g0 = grad(h0, f) and
  // g1 = grad(h1, f - 1), with the gradient +-d for hashes below 8, +-d for 12 and 14, else 0.
  PerlinNoise p(5);
  auto grad = [](Int h, Flt d) {
    Flt a = h < 8 ? d : 0.0f;
    Flt b = (h == 12 || h == 14) ? d : 0.0f;
    return ((h & 1) ? -a : a) + ((h & 2) ? -b : b);
  };
  for (Int x = -20; x < 20; ++x) {
    Int i = x & 255;
    Int h0 = p.perm[p.perm[p.perm[i]]] & 15, h1 = p.perm[p.perm[p.perm[i + 1]]] & 15;
    Flt f = 0.25f;
    Flt u = ((6 * f - 15) * f + 10) * f * f * f;
    Flt g0 = grad(h0, f), g1 = grad(h1, f - 1);
    EXPECT_FLOAT_EQ(p.noise(x + 0.25), 2 * (g1 - g0) * u + 2 * g0) << x;
  }
}

TEST(Noise, TiledNoiseRepeats) {
  SimplexNoise n(4);
  VecI period(4, 4, 4);
  // One period apart: the same value.
  EXPECT_EQ(n.tiledNoise(0, 1.25, 2.5, period), n.tiledNoise(4, 1.25, 2.5, period));
  EXPECT_EQ(n.tiledNoise(0.5, 3.5, 3.75, period), n.tiledNoise(4.5, -0.5, 7.75, period));
  EXPECT_EQ(n.tiledNoise(-7.5, 0.25, 0.5, period), n.tiledNoise(0.5, 0.25, 0.5, period));
  // Outside the blend zones it is the plain noise.
  EXPECT_EQ(n.tiledNoise(1.5, 2.25, 0.75, period), n.noise(1.5, 2.25, 0.75));
  // In the x zone: the samples at 3.5 and 3.5 - 4, weight 0.5 each.
  Flt near = n.noise(3.5, 1.5, 2.5), far = n.noise(-0.5, 1.5, 2.5);
  EXPECT_EQ(n.tiledNoise(3.5, 1.5, 2.5, period), far + 0.5f * (near - far));
  // In the y and z zones: z blended first, then y; weight s(4 - 3.25) = 0.84375 on the near side.
  Flt w = (3 - 2 * 0.75f) * 0.75f * 0.75f;
  auto z_blend = [&](Dbl y) { return n.noise(1.5, y, -0.75) * (1 - w) + n.noise(1.5, y, 3.25) * w; };
  EXPECT_EQ(n.tiledNoise(1.5, 3.25, 3.25, period), z_blend(-0.75) * (1 - w) + z_blend(3.25) * w);
  // Smooth across the seam.
  for (Dbl y : {0.3, 2.9, 3.6}) {
    EXPECT_NEAR(n.tiledNoise(3.9999, y, 1.7, period), n.tiledNoise(0, y, 1.7, period), 1e-3f);
    EXPECT_NEAR(n.tiledNoise(3.5, y, 3.9999, period), n.tiledNoise(3.5, y, 0, period), 1e-3f);
  }
}

TEST(Noise, OctaveSums) {
  SimplexNoise n(8);
  Dbl x = 0.37, y = -1.2, z = 5.5;
  EXPECT_EQ(n.noiseOctaves(x, y, z, 1, 0.5f), n.noise(x, y, z));
  EXPECT_EQ(n.noiseOctaves(x, y, z, 0, 0.5f), 0.0f);
  EXPECT_EQ(n.noiseOctaves(x, y, z, -3, 0.5f), 0.0f);
  Flt expected = 0;
  expected += n.noise(x, y, z);
  expected += n.noise(2 * x, 2 * y, 2 * z) * 0.6f;
  expected += n.noise(4 * x, 4 * y, 4 * z) * (0.6f * 0.6f);
  EXPECT_EQ(n.noiseOctaves(x, y, z, 3, 0.6f), expected);
  Flt (*absolute)(Flt) = [](Flt v) { return Abs(v); };
  EXPECT_EQ(n.noiseOctaves(x, y, z, 2, 0.5f, absolute), Abs(n.noise(x, y, z)) + Abs(n.noise(2 * x, 2 * y, 2 * z)) * 0.5f);

  // The tiled sum doubles the caller's periods with every octave.
  VecI period(3, 5, 4);
  Flt one = n.tiledNoiseOctaves(x, y, z, period, 1, 0.5f);
  EXPECT_EQ(one, n.tiledNoise(x, y, z, VecI(3, 5, 4)));
  EXPECT_EQ(period, VecI(6, 10, 8));
  period = VecI(3, 5, 4);
  Flt two = n.tiledNoiseOctaves(x, y, z, period, 2, 0.5f);
  EXPECT_EQ(two, n.tiledNoise(x, y, z, VecI(3, 5, 4)) + n.tiledNoise(2 * x, 2 * y, 2 * z, VecI(6, 10, 8)) * 0.5f);
  EXPECT_EQ(period, VecI(12, 20, 16));
  EXPECT_EQ(n.tiledNoiseOctaves(x, y, z, period, 0, 0.5f), 0.0f);
  EXPECT_EQ(period, VecI(12, 20, 16));
}

TEST(Noise, OddInputsStayFinite) {
  SimplexNoise n(1);
  PerlinNoise p(1);
  // Beyond the 64-bit range and NaN: no undefined conversion, and a number comes out.
  for (Dbl v : {1e300, -1e300, std::nan("")}) {
    EXPECT_FALSE(std::isinf(n.noise(v, 1.0)));
    EXPECT_FALSE(std::isinf(n.noise(1.0, v, 2.0)));
    EXPECT_FALSE(std::isinf(p.noise(v)));
  }
  EXPECT_FALSE(std::isinf(n.tiledNoise(1, 2, 3, VecI(0, 4, 4))));
}
}  // namespace
}  // namespace Ko
