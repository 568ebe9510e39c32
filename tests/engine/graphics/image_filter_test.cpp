/*
 * Checks the resampling filters of Image: the point samplers, the area kernels that take a scale,
 * and the gather functions that fetch a block of pixels at once. Images are built in software
 * memory by Soft and filled by Fill, so no graphics device takes part. Expected values come from
 * weights worked out by hand, or from the same filter run on an image whose columns are rearranged
 * so that no edge is met. Samplers are held as member pointers, which lets one table of cases
 * drive several filters.
 */
#include "engine/graphics/image_filter.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/graphics/image_pixel.h"

namespace Ko {
namespace {
// ASSERT_TRUE returns from this helper only: a failed create marks the test as failed, but the
// caller goes on to its next statement.
void Soft(Image &image, Int w, Int h, ImageType type, Int d = 1) {
  ASSERT_TRUE(image.create(w, h, d, type, IMAGE_SOFT, 1));
}
// Walks lockSize, the level that is accessible now, and hands f the integer pixel coordinates.
void Fill(Image &image, const std::function<Vec4(Int, Int, Int)> &f) {
  for (Int z = 0; z < image.lockSize.z; ++z)
    for (Int y = 0; y < image.lockSize.y; ++y)
      for (Int x = 0; x < image.lockSize.x; ++x) image.colorF3D(x, y, z, f(x, y, z));
}
void ExpectNear(const Vec4 &got, const Vec4 &want, Flt tolerance, const std::string &what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
  EXPECT_NEAR(got.w, want.w, tolerance) << what;
}

// The two flags are clamp (false wraps around the edges) and alpha weighting, in that order; the
// pixel samplers take only clamp.
typedef Vec4 (Image::*ColorSample)(Flt, Flt, Bool, Bool) const;
typedef Flt (Image::*PixelSample)(Flt, Flt, Bool) const;

TEST(ImageFilter, RadialWeightsAroundAPixelCentre) {
  // One bright pixel at an offset from the sample point (2, 2) of a 5x5 image shows the
  // normalised weight of that offset.
  const Flt crSum = 1 + 4 * FilterCatmullRom(2);  // axis neighbours weigh 0
  // The kernel functions take the squared distance, so a diagonal neighbour passes 1 + 1 = 2. For
  // the B-spline the nine weights add up to 0.6667 + 0.6667 + 0.1340 = 1.4673 rather than 1, which
  // is why each expected weight below is divided by its sum.
  const Flt bsSum = 0.6666667f + 4 * 0.16666667f + 4 * FilterBSpline(2);
  EXPECT_NEAR(FilterCatmullRom(2), -0.0711f, 1e-4f);
  EXPECT_NEAR(crSum, 0.7157f, 1e-4f);
  EXPECT_NEAR(FilterBSpline(2), 0.0335f, 1e-4f);
  struct Case {
    const char *what;
    ColorSample color;
    PixelSample pixel;
    Int dx, dy;
    Flt result;
  };
  // The B-spline centre, for example, expects 0.6667 / 1.4673 = 0.454. The offsets differ in sign
  // so that both sides of the window are exercised.
  const Case cases[] = {
      {"Catmull-Rom centre", &Image::colorFCatmullRom, &Image::pixelFCatmullRom, 0, 0, 1 / crSum},
      {"Catmull-Rom axis", &Image::colorFCatmullRom, &Image::pixelFCatmullRom, 1, 0, 0},
      {"Catmull-Rom diagonal", &Image::colorFCatmullRom, &Image::pixelFCatmullRom, -1, 1, -0.0710678f / crSum},
      {"Catmull-Rom 2 away", &Image::colorFCatmullRom, &Image::pixelFCatmullRom, 0, 2, 0},
      {"B-spline centre", &Image::colorFBSpline, &Image::pixelFBSpline, 0, 0, 0.6666667f / bsSum},
      {"B-spline axis", &Image::colorFBSpline, &Image::pixelFBSpline, 0, -1, 0.16666667f / bsSum},
      {"B-spline diagonal", &Image::colorFBSpline, &Image::pixelFBSpline, 1, 1, 0.0335018f / bsSum},
  };
  for (const Case &c : cases) {
    Image image;
    Soft(image, 5, 5, F32_4);
    // Alpha is 1 everywhere and weighting is off, so the red result is the weight itself.
    Fill(image, [&](Int x, Int y, Int) { return x == 2 + c.dx && y == 2 + c.dy ? Vec4(1, 0, 0, 1) : Vec4(0, 0, 0, 1); });
    EXPECT_NEAR((image.*c.color)(2, 2, true, false).x, c.result, 1e-5f) << c.what;
    Image grey;
    Soft(grey, 5, 5, F32);
    Fill(grey, [&](Int x, Int y, Int) { return Vec4(x == 2 + c.dx && y == 2 + c.dy ? 1.0f : 0.0f, 0, 0, 1); });
    EXPECT_NEAR((grey.*c.pixel)(2, 2, true), c.result, 1e-5f) << c.what;
  }
}

TEST(ImageFilter, WindowEdgesClampOrWrap) {
  // Columns 10, 20, 30, 40 sampled at x = -0.4: the window left of the image repeats column 0
  // when clamping and continues from the last column when wrapping, as if the image were
  // (10, 10, 10, 20) or (30, 40, 10, 20) sampled at 1.6.
  auto make = [](Image &image, std::initializer_list<Flt> columns) {
    Soft(image, Int(columns.size()), 1, F32);
    Int x = 0;
    for (Flt v : columns) image.colorF3D(x++, 0, 0, Vec4(v, 0, 0, 1));
  };
  Image image, clamped, wrapped;
  make(image, {10, 20, 30, 40});
  make(clamped, {10, 10, 10, 20});
  make(wrapped, {30, 40, 10, 20});
  // Position -0.4 lies between columns -1 and 0 with fraction 0.6. Clamping reads 10 twice;
  // wrapping reads column 3 as column -1 and gives 0.4 * 40 + 0.6 * 10 = 22.
  EXPECT_NEAR(image.pixelFLinear(-0.4f, 0, true), 10, 1e-5f);
  EXPECT_NEAR(image.pixelFLinear(-0.4f, 0, false), 0.4f * 40 + 0.6f * 10, 1e-4f);
  const ColorSample samples[] = {&Image::colorFCatmullRom, &Image::colorFMitchell, &Image::colorFBSpline};
  for (ColorSample sample : samples) {
    // The four columns around -0.4 are -2..1 and those around 1.6 are 0..3, with the same fraction
    // 0.6. The weights therefore match, and only the edge rule can make the two sides differ.
    EXPECT_NEAR((image.*sample)(-0.4f, 0, true, false).x, (clamped.*sample)(1.6f, 0, true, false).x, 1e-4f);
    EXPECT_NEAR((image.*sample)(-0.4f, 0, false, false).x, (wrapped.*sample)(1.6f, 0, false, false).x, 1e-4f);
  }
}

TEST(ImageFilter, VolumeCatmullRomInterpolates) {
  // On voxel centres the Catmull-Rom samples of a volume give the voxels themselves, and
  // between them stay within the overshoot of the 1D kernel.
  Image volume;
  Soft(volume, 4, 4, F32, 4);
  Fill(volume, [](Int x, Int y, Int z) { return Vec4(x == 1 && y == 2 && z == 1 ? 1.0f : 0.0f, 0, 0, 1); });
  for (Int z = 0; z < 4; ++z)
    for (Int y = 0; y < 4; ++y)
      for (Int x = 0; x < 4; ++x) {
        const Flt want = x == 1 && y == 2 && z == 1 ? 1.0f : 0.0f;
        // The 2D sampler would not pass this: its diagonal neighbours have weight, so a lone pixel
        // of 1 reads 1 / 0.7157 = 1.397 at its own centre. In a volume the neighbours must weigh 0
        // on voxel centres.
        EXPECT_NEAR(volume.colorFCatmullRom3D(Flt(x), Flt(y), Flt(z)).x, want, 1e-6f);
        EXPECT_NEAR(volume.pixelFCatmullRom3D(Flt(x), Flt(y), Flt(z)), want, 1e-6f);
      }
  for (Flt p : {0.3f, 1.5f, 2.7f}) {
    // Only bounds are checked here. The kernel has negative lobes, so a value slightly below 0 is
    // allowed.
    const Flt v = volume.colorFCatmullRomWide3D(p, p + 0.4f, p, true, false).x;
    EXPECT_GT(v, -0.2f);
    EXPECT_LT(v, 1.0f);
  }
}

TEST(ImageFilter, AreaCatmullRomVisitsWrappedAndClampedColumns) {
  // Around x = -0.5 at scale 1 the kernel covers columns -2..1: as if it sampled the columns
  // (2, 3, 0, 1) wrapping and (0, 0, 0, 1) clamping around x = 1.5 of a rearranged image.
  const Flt column[4] = {1, 10, 100, 1000};
  auto make = [&](Image &image, const Int order[4]) {
    Soft(image, 4, 1, F32);
    Fill(image, [&](Int x, Int, Int) { return Vec4(column[order[x]], 0, 0, 1); });
  };
  // Column -2 wraps to 2 and -1 to 3, while clamping sends both to 0; the entries are the source
  // columns to copy.
  const Int identity[4] = {0, 1, 2, 3}, wrapped[4] = {2, 3, 0, 1}, clamped[4] = {0, 0, 0, 1};
  Image source, wrapView, clampView;
  make(source, identity);
  make(wrapView, wrapped);
  make(clampView, clamped);
  for (Bool clamp : {false, true}) {
    Vec4 got, want;
    ImageAreaCatmullRom(source, got, Vec2(-0.5f, 0), Vec2(1, 1), clamp, false);
    ImageAreaCatmullRom(clamp ? clampView : wrapView, want, Vec2(1.5f, 0), Vec2(1, 1), clamp, false);
    EXPECT_NEAR(got.x, want.x, 1e-3f) << clamp;
  }
  Vec4 wrap, clamp;
  ImageAreaCatmullRom(source, wrap, Vec2(-0.5f, 0), Vec2(1, 1), false, false);
  ImageAreaCatmullRom(source, clamp, Vec2(-0.5f, 0), Vec2(1, 1), true, false);
  // Wrapping puts column 3 (1000) and column 0 (1) nearest to the sample point, so the result is
  // in the hundreds. Clamping sees only the values 1, 1, 1 and 10.
  EXPECT_GT(wrap.x, 300.0f);
  EXPECT_LT(clamp.x, 10.0f);
}

TEST(ImageFilter, AreaKernelRadiusGrowsWithTheScale) {
  // At scale 4 the Mitchell kernel reaches 8 source pixels; inside, one bright pixel weighs the
  // cubic at its distance over 8 against the centre pixel.
  auto mitchell = [](Flt r) {
    return r <= 1 ? 1.1666667f * r * r * r - 2 * r * r + 0.88888896f
                  : -0.3888889f * r * r * r + 2 * r * r - 3.3333335f * r + 1.7777779f;
  };
  // Sampling at (16, 16) of a 32x32 image leaves room for the 8 pixel reach on both sides, so the
  // edge rule plays no part at scale 4.
  auto response = [](Int dx, Int dy, const Vec2 &scale) {
    Image image;
    Soft(image, 32, 32, F32);
    Fill(image, [&](Int x, Int y, Int) { return Vec4(x == 16 + dx && y == 16 + dy ? 1.0f : 0.0f, 0, 0, 1); });
    Vec4 out;
    ImageAreaMitchell(image, out, Vec2(16, 16), scale, true, false);
    return out.x;
  };
  // Dividing by the centre response cancels the normalisation, which is the same for every
  // position of the bright pixel.
  const Flt centre = response(0, 0, Vec2(4, 4));
  EXPECT_NEAR(response(7, 0, Vec2(4, 4)) / centre, mitchell(1.75f) / mitchell(0), 1e-4f);
  EXPECT_NEAR(response(-4, -4, Vec2(4, 4)) / centre, mitchell(std::sqrt(32.0f) / 4) / mitchell(0), 1e-4f);
  // Distance 8 is the radius itself and weighs exactly 0. Offset (6, 6) is 8.49 away, so it is
  // outside too, although each axis alone is within 8: the kernel is round, not square.
  EXPECT_EQ(response(8, 0, Vec2(4, 4)), 0.0f);
  EXPECT_EQ(response(6, 6, Vec2(4, 4)), 0.0f);
  // Enlarging keeps the base radius of 2 pixels.
  EXPECT_NE(response(1, 1, Vec2(0.5f, 0.5f)), 0.0f);
  EXPECT_EQ(response(2, 0, Vec2(0.5f, 0.5f)), 0.0f);
  // An empty level reads as zero.
  Image none;
  // Starts at 1 so that the kernel has to write the zero itself.
  Vec4 out(1, 1, 1, 1);
  ImageAreaTent(none, out, Vec2(0, 0), Vec2(2, 2), true, false);
  EXPECT_EQ(out, Vec4());
}

TEST(ImageFilter, AlphaWeighting) {
  // Pixel 0 red with alpha a0, pixel 1 blue and fully transparent.
  struct Case {
    const char *what;
    ImageType type;
    Byte a0;
    Bool area;     // the tent kernel at the halving position (weights 1/2), else linear at 0.85
    Vec4 result;
  };
  // Pixel 0 has alpha 51 / 255 = 0.2 and weighs 0.15 at x = 0.85. For 8-bit types t blends from
  // the plain average to the alpha-weighted colour: red is 0.48 + 0.52 * 0.15 = 0.558 and blue
  // 0.52 * 0.85 = 0.442.
  const Flt t1 = 16 * 0.15f * 0.2f;                  // average alpha 0.03: t = 0.48
  const Flt a2 = 0.5f * 15 / 255, t2 = 16 * a2;      // average alpha 0.0294
  // The float type takes the alpha-weighted colour in full, so it stays pure red however low the
  // alpha is. With no alpha at all there is nothing to weigh by, and both kinds give the plain
  // average.
  const Case cases[] = {
      {"8-bit, linear", R8G8B8A8, 51, false, Vec4(t1 + (1 - t1) * 0.15f, 0, (1 - t1) * 0.85f, 0.03f)},
      {"16-bit float, linear", F16_4, 51, false, Vec4(1, 0, 0, 0.03f)},
      {"8-bit, area", R8G8B8A8, 15, true, Vec4(t2 + (1 - t2) * 0.5f, 0, (1 - t2) * 0.5f, a2)},
      {"16-bit float, area", F16_4, 15, true, Vec4(1, 0, 0, a2)},
      {"transparent, linear", R8G8B8A8, 0, false, Vec4(0.15f, 0, 0.85f, 0)},
      {"transparent, area", F16_4, 0, true, Vec4(0.5f, 0, 0.5f, 0)},
  };
  EXPECT_NEAR(t1, 0.48f, 1e-6f);
  for (const Case &c : cases) {
    Image image;
    Soft(image, 2, 1, c.type);
    image.color(0, 0, Color(255, 0, 0, c.a0)).color(1, 0, Color(0, 0, 255, 0));
    Vec4 got;
    if (c.area)
      ImageAreaTent(image, got, Vec2(0.5f, 0), Vec2(2, 2), true, true);
    else
      got = image.colorFLinear(0.85f, 0, true, true);
    ExpectNear(got, c.result, 2e-3f, c.what);
  }
}

TEST(ImageFilter, UniformImagesStayUniform) {
  const Vec4 colour(0.2f, 0.6f, 0.8f, 0.4f);
  // Entry k of each table is the same filter in another form, so the tables must keep the same
  // order and length as the loop over k.
  const ImageAreaKernel kernels[] = {ImageAreaTent,       ImageAreaMitchell,  ImageAreaBSpline,
                                     ImageAreaCatmullRom, ImageAreaCubicWide, ImageAreaCatmullRomWide};
  const ColorSample samples[] = {&Image::colorFLinear,     &Image::colorFMitchell,  &Image::colorFBSpline,
                                 &Image::colorFCatmullRom, &Image::colorFCubicWide, &Image::colorFCatmullRomWide};
  typedef Vec4 (Image::*ColorSample3D)(Flt, Flt, Flt, Bool, Bool) const;
  const ColorSample3D samples3D[] = {&Image::colorFLinear3D,     &Image::colorFMitchell3D,  &Image::colorFBSpline3D,
                                     &Image::colorFCatmullRom3D, &Image::colorFCubicWide3D, &Image::colorFCatmullRomWide3D};
  const PixelSample pixels[] = {&Image::pixelFLinear,     &Image::pixelFMitchell,  &Image::pixelFBSpline,
                                &Image::pixelFCatmullRom, &Image::pixelFCubicWide, &Image::pixelFCatmullRomWide};
  // The last two points lie outside the image on one axis, and 4.9 is past the last row, so
  // clamping and wrapping are both used.
  const Vec2 points[] = {{0, 0}, {2.3f, 4.9f}, {-1.7f, 3.2f}, {6.5f, 0.5f}};
  for (ImageType type : {F32_4, R8G8B8A8}) {
    Image image, volume;
    Soft(image, 7, 5, type);
    Soft(volume, 3, 4, type, 3);
    Fill(image, [&](Int, Int, Int) { return colour; });
    Fill(volume, [&](Int, Int, Int) { return colour; });
    // Compares with the value read back, since an 8-bit type may hold a rounded colour.
    const Vec4 stored = image.colorF3D(0, 0, 0);
    for (Int k = 0; k < 6; ++k)
      for (const Vec2 &p : points)
        for (Bool clamp : {true, false})
          for (Bool aw : {false, true}) {
            const std::string what = "type " + std::to_string(type) + " filter " + std::to_string(k + 1);
            Vec4 area;
            kernels[k](image, area, p, Vec2(3.7f, 1.4f), clamp, aw);
            ExpectNear(area, stored, 1e-5f, what + " area");
            ExpectNear((image.*samples[k])(p.x, p.y, clamp, aw), stored, 1e-5f, what + " 2D");
            ExpectNear((volume.*samples3D[k])(p.x, p.y, p.x - p.y, clamp, aw), stored, 1e-5f, what + " 3D");
            EXPECT_NEAR((image.*pixels[k])(p.x, p.y, clamp), stored.x, 1e-5f) << what;
          }
  }
  // A single pixel answers every position.
  Image one;
  Soft(one, 1, 1, F32_4);
  Fill(one, [&](Int, Int, Int) { return colour; });
  ExpectNear(one.colorFCubicWide(-3.2f, 7.7f, false, false), colour, 1e-5f, "1x1");
}

TEST(ImageFilter, GathersEqualTheirReaders) {
  const ImageType types[] = {R8G8B8A8, R8G8B8A8_SRGB, R8G8B8,  R8G8B8_SRGB, L8A8_SRGB, F32_3_SRGB, F32_4,
                             B8G8R8A8_SRGB, R8,       L8,      F32,         I16,       I32,        R10G10B10A2};
  // The indices are not in ascending order, so a gather may not assume neighbouring pixels.
  const Int xs[3] = {2, 0, 1}, ys[2] = {1, 0}, zs[2] = {1, 0};
  for (ImageType type : types) {
    Image image;
    Soft(image, 3, 2, type, 2);
    Fill(image, [](Int x, Int y, Int z) { return Vec4(0.1f * x + 0.3f * z, 0.4f * y, 0.9f - 0.2f * x, 0.5f + 0.1f * y); });
    Vec4 f[12], l[6];
    Color c[12];
    Flt v[12];
    image.gatherColorF3D(f, xs, 3, ys, 2, zs, 2);
    image.gatherColor3D(c, xs, 3, ys, 2, zs, 2);
    image.gatherPixelF3D(v, xs, 3, ys, 2, zs, 2);
    image.gatherColorL(l, xs, 3, ys, 2);
    // Results are packed with x fastest, then y, then z, following the order of the index lists
    // and not that of memory.
    Int i = 0;
    for (Int k = 0; k < 2; ++k)
      for (Int j = 0; j < 2; ++j)
        for (Int n = 0; n < 3; ++n, ++i) {
          const Byte *p = ImagePixelAddress(image, xs[n], ys[j], zs[k]);
          const std::string what = "type " + std::to_string(type) + " pixel " + std::to_string(i);
          const Vec4 rf = ImageReadColorF(p, image, false, xs[n], ys[j], zs[k]);
          // Equality is exact: a gather must give the same floats as the reader, not merely close
          // ones.
          EXPECT_TRUE(f[i].x == rf.x && f[i].y == rf.y && f[i].z == rf.z && f[i].w == rf.w) << what;
          EXPECT_EQ(c[i], ImageReadColor(p, image, false, xs[n], ys[j], zs[k])) << what;
          EXPECT_EQ(v[i], ImageReadValue(p, image, false, xs[n], ys[j], zs[k])) << what;
          if (k == 1) {  // the 2D gather reads slice 0
            const Byte *q = ImagePixelAddress(image, xs[n], ys[j], 0);
            const Vec4 rl = ImageReadColorL(q, image, true, xs[n], ys[j], 0);
            const Vec4 &g = l[j * 3 + n];
            EXPECT_TRUE(g.x == rl.x && g.y == rl.y && g.z == rl.z && g.w == rl.w) << what;
          }
        }
  }
}
}  // namespace
}  // namespace Ko
