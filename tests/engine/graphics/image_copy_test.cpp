/*
 * Checks Image::copyCore, the routine that copies one image into another of a possibly different
 * size, type, depth or mode. Tests build software images with Soft, fill them with known or seeded
 * random pixels, run the copy and read the destination back. Expected values come from hand-worked
 * averages, from raw bytes, or from the image's own samplers and area kernel evaluated at the
 * mapped position. Several tests also show that a competing rule would give a different answer, so
 * that a match means something. The images are read and written directly, without taking a lock
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "engine/graphics/image.h"
#include "engine/graphics/image_filter.h"
#include "engine/graphics/image_pixel.h"

namespace Ko {
namespace {
// Depth comes after the type here, while create takes it before. The assertion returns only from
// this helper, so a failed create is reported but the calling test runs on.
void Soft(Image &image, Int w, Int h, ImageType type, Int d = 1, ImageMode mode = IMAGE_SOFT, Int mips = 1) {
  ASSERT_TRUE(image.create(w, h, d, type, mode, mips));
}
// The loops run over lockSize although no lock is taken, so they depend on create leaving it at
// the size of the whole first level of a software image. After a lock on a smaller level they
// would cover that level instead.
void Fill(Image &image, const std::function<Vec4(Int, Int, Int)> &f) {
  for (Int z = 0; z < image.lockSize.z; ++z)
    for (Int y = 0; y < image.lockSize.y; ++y)
      for (Int x = 0; x < image.lockSize.x; ++x) image.colorF3D(x, y, z, f(x, y, z));
}
void FillColors(Image &image, const std::function<Color(Int, Int)> &f) {
  for (Int y = 0; y < image.lockSize.y; ++y)
    for (Int x = 0; x < image.lockSize.x; ++x) image.color(x, y, f(x, y));
}
// C++ leaves the order of the four draws open, so which component gets which number may differ
// between compilers. Tests must therefore compare with the filled image and not with literal
// values.
Vec4 Random4(std::mt19937 &rng) {
  std::uniform_real_distribution<Flt> u(0, 1);
  return Vec4(u(rng), u(rng), u(rng), u(rng));
}
void ExpectNear(const Vec4 &got, const Vec4 &want, Flt tolerance, const std::string &what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
  EXPECT_NEAR(got.w, want.w, tolerance) << what;
}
// Compares the memory of all levels and faces, not just the first. The size test must come first,
// as it keeps memcmp from reading past the smaller image. For float images this is bitwise
// equality, stricter than a comparison within a tolerance.
Bool SameBytes(const Image &a, const Image &b) {
  return a.memUsage() == b.memUsage() && std::memcmp(a.memory, b.memory, size_t(a.memUsage())) == 0;
}
std::string Name(Int filter, Int x, Int y) {
  return "filter " + std::to_string(filter) + " at " + std::to_string(x) + "," + std::to_string(y);
}

// Covers how many levels are copied, the copy of an image onto itself, and the failure path when a
// level is already locked.
TEST(ImageCopy, LevelsAndTheSameObject) {
  Image source, dest;
  Soft(source, 8, 8, R8G8B8A8, 1, IMAGE_SOFT, 0);
  ASSERT_EQ(source.mips, 4);
  std::mt19937 rng(3);
  // Random bytes go into all four levels (8, 4, 2 and 1 pixels wide), so no level is a reduction
  // of the one above. A copy that rebuilt the small levels instead of copying them would be
  // noticed.
  for (Byte *p = source.memory; p < source.memory + source.memUsage(); ++p) *p = Byte(rng());
  Image before;
  Soft(before, 8, 8, R8G8B8A8, 1, IMAGE_SOFT, 0);
  std::memcpy(before.memory, source.memory, size_t(source.memUsage()));
  EXPECT_TRUE(source.copyCore(source, FILTER_LINEAR, 0));
  EXPECT_TRUE(SameBytes(source, before));

  Soft(dest, 8, 8, R8G8B8A8, 1, IMAGE_SOFT, 0);
  std::memset(dest.memory, 0x77, size_t(dest.memUsage()));
  // A level count of zero or less is a successful copy of nothing: the 0x77 marker bytes must all
  // survive.
  for (Int count : {0, -5}) EXPECT_TRUE(source.copyCore(dest, FILTER_LINEAR, 0, count));
  for (Int i = 0; i < dest.memUsage(); ++i) ASSERT_EQ(dest.memory[i], 0x77);
  // Two of four levels: level 2 stays as it was.
  EXPECT_TRUE(source.copyCore(dest, FILTER_LINEAR, 0, 2));
  // Two levels take 8 x 8 x 4 + 4 x 4 x 4 = 320 bytes, so the byte at index 320 is the first of
  // level 2 and must still hold the marker.
  const Long two = ImageSize(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 2);
  EXPECT_EQ(std::memcmp(dest.memory, source.memory, size_t(two)), 0);
  EXPECT_EQ(dest.memory[two], 0x77);

  // A destination with fewer levels receives only its own.
  Image shortChain;
  Soft(shortChain, 8, 8, R8G8B8A8, 1, IMAGE_SOFT, 2);
  EXPECT_TRUE(source.copyCore(shortChain, FILTER_LINEAR, 0));
  EXPECT_EQ(std::memcmp(shortChain.memory, source.memory, size_t(two)), 0);

  // A level that cannot be locked fails the copy.
  ASSERT_TRUE(source.lockRead(1));
  // Level 1 of the source is still held by the lock above, so the copy cannot finish its chain and
  // has to report it.
  EXPECT_FALSE(source.copyCore(shortChain, FILTER_LINEAR, 0));
  source.unlock();
  // One unlock matches the one lockRead, so a count of 0 on both images shows that the failed copy
  // gave back the locks it had taken itself.
  EXPECT_EQ(source.lockCount, 0);
  EXPECT_EQ(shortChain.lockCount, 0);
}

// Without scaling, pixel (x, y) goes to (x, y). The 6 x 2 destination drops source rows 2 and 3
// and needs two columns the source lacks. The second type, F32_4, sends the same rule through a
// pixel conversion.
TEST(ImageCopy, NoScaleCropsAndExtends) {
  Image source;
  Soft(source, 4, 4, R8G8B8A8);
  FillColors(source, [](Int x, Int y) { return Color(Byte(x), Byte(y), 0, 255); });
  for (Bool wrap : {false, true}) {
    for (ImageType type : {R8G8B8A8, F32_4}) {
      Image dest;
      Soft(dest, 6, 2, type);
      ASSERT_TRUE(source.copyCore(dest, FILTER_NO_SCALE, wrap ? ImageCopyFlags(COPY_WRAP) : 0u));
      for (Int y = 0; y < 2; ++y)
        for (Int x = 0; x < 6; ++x) {
          // Columns 4 and 5 read source columns 0 and 1 when wrapping, and column 3 twice when
          // clamping.
          const Int sx = x < 4 ? x : wrap ? x - 4 : 3;
          EXPECT_EQ(dest.color(x, y), Color(Byte(sx), Byte(y), 0, 255)) << wrap << " " << Int(type) << " " << x;
        }
    }
  }
  // Past the overlap signed pixels keep their stored bytes, negative values too.
  Image sign, wider;
  Soft(sign, 2, 1, R8G8B8A8_SIGN);
  Soft(wider, 3, 2, R8G8B8A8_SIGN);
  // The lowest byte is the first channel, so the second pixel holds -1, -16, -64 and -128. In the
  // usual signed normalised mapping -128 and -127 both mean -1, so a trip through floats could not
  // bring back the 0x80.
  sign.pixel(0, 0, 0x01020304u).pixel(1, 0, 0x80C0F0FFu);
  ASSERT_TRUE(sign.copyCore(wider, FILTER_NO_SCALE, 0));
  EXPECT_EQ(wider.pixel(2, 0), 0x80C0F0FFu);
  // Outside on both axes: x clamps to 1 and y to 0, which gives the second source pixel again.
  EXPECT_EQ(wider.pixel(2, 1), 0x80C0F0FFu);
  EXPECT_EQ(wider.pixel(0, 1), 0x01020304u);
  // So do 32-bit integers, which a float would round.
  Image big, bigger;
  Soft(big, 1, 1, I32);
  Soft(bigger, 2, 1, I32);
  // Read as unsigned this is 4294967041, which needs all 32 bits. A float keeps 24 and would give
  // 4294967040, losing the final 01.
  big.pixel(0, 0, 0xFFFFFF01u);
  ASSERT_TRUE(big.copyCore(bigger, FILTER_NO_SCALE, 0));
  EXPECT_EQ(bigger.pixel(1, 0), 0xFFFFFF01u);
}

TEST(ImageCopy, SameSizeConversions) {
  Image source;
  Soft(source, 3, 2, R8G8B8A8);
  FillColors(source, [](Int x, Int y) { return Color(Byte(40 * x), Byte(100 + 50 * y), 7, Byte(200 + x)); });
  Image srgb;
  Soft(srgb, 3, 2, R8G8B8A8_SRGB);
  // Only the type's label differs and no gamma conversion is asked for, so the stored bytes pass
  // through unchanged.
  ASSERT_TRUE(source.copyCore(srgb, FILTER_NO_SCALE, 0));
  EXPECT_EQ(std::memcmp(srgb.data, source.data, 3 * 2 * 4), 0);
  ASSERT_TRUE(source.copyCore(srgb, FILTER_LINEAR, COPY_CONVERT_GAMMA));
  for (Int y = 0; y < 2; ++y)
    for (Int x = 0; x < 3; ++x) {
      const Color c = source.color(x, y);
      // Gamma encoding applies to red, green and blue; alpha is linear in both types and must come
      // through as it was.
      EXPECT_EQ(srgb.color(x, y), Color(LinearToSRGBByte(c.r / 255.f), LinearToSRGBByte(c.g / 255.f),
                                        LinearToSRGBByte(c.b / 255.f), c.a));
    }
  // Byte shuffles and conversions.
  Image bgra, wide, rgb;
  Soft(bgra, 3, 2, B8G8R8A8);
  Soft(wide, 3, 2, F32_4);
  Soft(rgb, 3, 2, R8G8B8);
  ASSERT_TRUE(source.copyCore(bgra, FILTER_DEFAULT, 0));
  ASSERT_TRUE(source.copyCore(wide, FILTER_DEFAULT, 0));
  ASSERT_TRUE(source.copyCore(rgb, FILTER_DEFAULT, 0));
  for (Int y = 0; y < 2; ++y)
    for (Int x = 0; x < 3; ++x) {
      const Color c = source.color(x, y);
      // Blue sits in the lowest byte. Pixel (1, 0) is (40, 100, 7, 201), so the expected word is
      // 0xC9286407.
      EXPECT_EQ(bgra.pixel(x, y), UInt(c.b) | UInt(c.g) << 8 | UInt(c.r) << 16 | UInt(c.a) << 24);
      ExpectNear(wide.colorF3D(x, y, 0), c.asVec4(), 1e-6f, "to float");
      // The destination has no room for alpha, and reading it back reports 255 rather than the
      // stored 200 to 202.
      EXPECT_EQ(rgb.color(x, y), Color(c.r, c.g, c.b, 255));
    }
  // Storage that reports fewer channels still copies its stored alpha to a type that has it.
  Image narrow, full;
  Soft(narrow, 3, 2, R8G8B8A8);
  std::memcpy(narrow.data, source.data, 3 * 2 * 4);
  // Changes only the reported type after the pixels are in place; the storage still has four bytes
  // per pixel. Because the alphas are 200 to 202, a copy that went by the reported type and filled
  // in 255 would fail the comparison.
  narrow.type = R8G8B8;
  Soft(full, 3, 2, R8G8B8A8);
  ASSERT_TRUE(narrow.copyCore(full, FILTER_DEFAULT, 0));
  EXPECT_EQ(std::memcmp(full.data, source.data, 3 * 2 * 4), 0);
}

TEST(ImageCopy, DefaultHalvingOfEightBitImages) {
  Image source, dest;
  Soft(source, 16, 16, R8G8B8A8);
  Soft(dest, 8, 8, R8G8B8A8);
  // One white pixel on black: the integer Catmull-Rom table spreads it with negative lobes.
  FillColors(source, [](Int x, Int y) { return x == 8 && y == 8 ? Color(255, 255, 255, 255) : Color(0, 0, 0, 255); });
  ASSERT_TRUE(source.copyCore(dest, FILTER_DEFAULT, 0));
  // Destination pixel 4 covers source pixels 8 and 9, so its centre is half a pixel from the white
  // one. Pixel 3 is 1.5 away on the other side, and pixel 5 is 2.5 away, where the weight is
  // negative and the result is held at 0. That is why the neighbours at 3 and 5 differ.
  EXPECT_EQ(dest.color(4, 4), Color(65, 65, 65, 255));
  EXPECT_EQ(dest.color(3, 4), Color(16, 16, 16, 255));
  EXPECT_EQ(dest.color(5, 4), Color(0, 0, 0, 255));
  EXPECT_EQ(dest.color(0, 0), Color(0, 0, 0, 255));
  // A hard edge overshoots on both sides and is held at 0 and 255.
  FillColors(source, [](Int x, Int) { return x < 8 ? Color(0, 0, 0, 255) : Color(255, 255, 255, 255); });
  ASSERT_TRUE(source.copyCore(dest, FILTER_DEFAULT, 0));
  for (Int y = 0; y < 8; ++y)
    for (Int x = 0; x < 8; ++x) EXPECT_EQ(dest.color(x, y).r, x < 4 ? 0 : 255) << x << "," << y;
  // A uniform image stays exactly uniform.
  FillColors(source, [](Int, Int) { return Color(77, 140, 3, 201); });
  // The weights have to add up to exactly one in integer arithmetic, or flat areas would drift by
  // a step. The three flag sets repeat this with alpha weighting and with wrapping at the borders.
  for (ImageCopyFlags flags : {ImageCopyFlags(0), ImageCopyFlags(COPY_ALPHA_WEIGHT), ImageCopyFlags(COPY_WRAP)}) {
    ASSERT_TRUE(source.copyCore(dest, FILTER_DEFAULT, flags));
    for (Int y = 0; y < 8; ++y)
      for (Int x = 0; x < 8; ++x) ASSERT_EQ(dest.color(x, y), Color(77, 140, 3, 201)) << flags;
  }
  // Transparent blocks keep the unweighted colour rather than turning black.
  FillColors(source, [](Int, Int) { return Color(90, 10, 200, 0); });
  // With alpha 0 everywhere the weighted sum and its divisor are both zero, so there is no
  // weighted mean to take.
  ASSERT_TRUE(source.copyCore(dest, FILTER_DEFAULT, COPY_ALPHA_WEIGHT));
  EXPECT_EQ(dest.color(3, 3), Color(90, 10, 200, 0));
}

TEST(ImageCopy, HalvingWithoutEightBitsTakesTheAreaKernel) {
  // 16-bit floats halve with the stored-value Catmull-Rom area kernel, in both axes or in y alone.
  std::mt19937 rng(5);
  Image source;
  Soft(source, 8, 8, F16_4);
  Fill(source, [&](Int, Int, Int) { return Random4(rng); });
  struct Case {
    Int w, h;
  };
  // The second case keeps the width and reduces 8 rows to 3, a ratio of 2.667, so only one axis
  // shrinks.
  for (const Case &c : {Case{4, 4}, Case{8, 3}}) {
    Image dest;
    Soft(dest, c.w, c.h, F16_4);
    ASSERT_TRUE(source.copyCore(dest, FILTER_DEFAULT, 0));
    const Flt sx = 8.0f / c.w, sy = 8.0f / c.h;
    for (Int y = 0; y < c.h; ++y)
      for (Int x = 0; x < c.w; ++x) {
        Vec4 want;
        // The position is the centre of the destination pixel in source coordinates. For 8 rows
        // into 3, row 1 maps to 2.667 + 1.333 - 0.5 = 3.5, the middle of the source.
        ImageAreaCatmullRom(source, want, Vec2(x * sx + sx * 0.5f - 0.5f, y * sy + sy * 0.5f - 0.5f),
                            Vec2(sx, sy), true, false);
        // The tolerance leaves room for the half-float destination, whose values lie about 0.0005
        // apart just below 1.
        ExpectNear(dest.colorF3D(x, y, 0), want, 2e-3f, Name(FILTER_DEFAULT, x, y));
      }
  }
}

TEST(ImageCopy, BoxHalving) {
  Image source, dest;
  Soft(source, 3, 3, R8G8B8A8);
  Soft(dest, 1, 1, R8G8B8A8);
  FillColors(source, [](Int x, Int y) { return Color(Byte(10 * x + 100 * y), 0, 0, 255); });
  ASSERT_TRUE(source.copyCore(dest, FILTER_LINEAR, 0));
  // Half of 3 rounds down to 1, so the third row and column are dropped: (220 + 2) / 4 gives 55,
  // while a mean of all nine pixels would be 110.
  EXPECT_EQ(dest.color(0, 0).r, (0 + 10 + 100 + 110 + 2) / 4) << "rows and columns 0 and 1";

  // An 8-bit sRGB source halves in linear light and is encoded back for a linear destination
  // that keeps the stored values; converting gamma stores the linear result instead.
  Image srgb, twoByTwo;
  Soft(srgb, 2, 2, R8G8B8A8_SRGB);
  Soft(twoByTwo, 2, 2, R8G8B8A8);
  FillColors(srgb, [](Int x, Int y) { return (x + y) & 1 ? Color(255, 255, 255, 255) : Color(0, 0, 0, 255); });
  // The same bytes under a linear label, kept for the later case that must average them as stored.
  std::memcpy(twoByTwo.data, srgb.data, 16);
  ASSERT_TRUE(srgb.copyCore(dest, FILTER_LINEAR, 0));
  // Two black and two white pixels average to 0.5 in linear light, which encodes to 188. Stored
  // without encoding, as in the next case, 0.5 becomes 128.
  EXPECT_EQ(dest.color(0, 0), Color(188, 188, 188, 255));
  ASSERT_TRUE(srgb.copyCore(dest, FILTER_LINEAR, COPY_CONVERT_GAMMA));
  EXPECT_EQ(dest.color(0, 0), Color(128, 128, 128, 255));
  // A linear source into an sRGB destination averages the stored bytes.
  Image srgbDest;
  Soft(srgbDest, 1, 1, R8G8B8A8_SRGB);
  ASSERT_TRUE(twoByTwo.copyCore(srgbDest, FILTER_LINEAR, 0));
  EXPECT_EQ(srgbDest.color(0, 0), Color(128, 128, 128, 255));

  // Alpha weighting in integers: one opaque red pixel among transparent blue ones.
  FillColors(twoByTwo, [](Int x, Int y) { return x + y == 0 ? Color(255, 0, 0, 255) : Color(0, 0, 255, 0); });
  ASSERT_TRUE(twoByTwo.copyCore(dest, FILTER_LINEAR, COPY_ALPHA_WEIGHT));
  // Only the red pixel has weight, so the colour stays pure red, while alpha is still the plain
  // mean 255 / 4, rounded to 64. Unweighted, the three blue pixels pull the colour to 64 red and
  // 191 blue.
  EXPECT_EQ(dest.color(0, 0), Color(255, 0, 0, 64));
  ASSERT_TRUE(twoByTwo.copyCore(dest, FILTER_LINEAR, 0));
  EXPECT_EQ(dest.color(0, 0), Color(64, 0, 191, 64));

  // Signed pixels halve with their sign (8-bit colours would hold negative values at 0).
  Image sign, signHalf;
  Soft(sign, 2, 2, R8G8B8A8_SIGN);
  Soft(signHalf, 1, 1, R8G8B8A8_SIGN);
  for (Int y = 0; y < 2; ++y)
    for (Int x = 0; x < 2; ++x) sign.pixel(x, y, x ? 0x7F3CC4C4u : 0x7F3C9C9Cu);  // r, g: -100 / -60; b 60
  ASSERT_TRUE(sign.copyCore(signHalf, FILTER_LINEAR, 0));
  const UInt halved = signHalf.pixel(0, 0);
  // The cast to a signed byte restores the sign: -100 and -60 average to -80. One step of slack
  // allows for rounding in the conversion.
  EXPECT_NEAR(SByte(halved & 255), -80, 1);
  EXPECT_NEAR(SByte(halved >> 8 & 255), -80, 1);
  EXPECT_NEAR(SByte(halved >> 16 & 255), 60, 1);

  // Volumes halve in 2x2x2 boxes.
  Image volume, half;
  Soft(volume, 2, 2, R8G8B8A8, 2);
  Soft(half, 1, 1, R8G8B8A8, 1);
  for (Int z = 0; z < 2; ++z)
    for (Int y = 0; y < 2; ++y)
      for (Int x = 0; x < 2; ++x) volume.color3D(x, y, z, Color(Byte(x * 8 + y * 16 + z * 32), 0, 0, 255));
  ASSERT_TRUE(volume.copyCore(half, FILTER_LINEAR, 0));
  // The eight values add up to 224, so the mean is 28; the 4 is the rounding term for a division
  // by 8.
  EXPECT_EQ(half.color(0, 0).r, (0 + 8 + 16 + 24 + 32 + 40 + 48 + 56 + 4) / 8);
}

// With this flag the first and last pixels of both images coincide, so the step is (source - 1) /
// (destination - 1): 3 / 6 = 0.5 across and 3 / 4 = 0.75 down. Pixel (3, 2) then falls on (1.5,
// 1.5). Ordinary centre mapping would put column 0 at about -0.21 instead.
TEST(ImageCopy, KeepEdgesMapsTheEndPixels) {
  std::mt19937 rng(9);
  Image source, dest;
  Soft(source, 4, 4, F32_4);
  Fill(source, [&](Int, Int, Int) { return Random4(rng); });
  Soft(dest, 7, 5, F32_4);
  ASSERT_TRUE(source.copyCore(dest, FILTER_LINEAR, COPY_KEEP_EDGES));
  ExpectNear(dest.colorF3D(0, 0, 0), source.colorF3D(0, 0, 0), 1e-6f, "top left");
  ExpectNear(dest.colorF3D(6, 0, 0), source.colorF3D(3, 0, 0), 1e-6f, "top right");
  ExpectNear(dest.colorF3D(0, 4, 0), source.colorF3D(0, 3, 0), 1e-6f, "bottom left");
  ExpectNear(dest.colorF3D(6, 4, 0), source.colorF3D(3, 3, 0), 1e-6f, "bottom right");
  ExpectNear(dest.colorF3D(3, 2, 0), source.colorFLinear(1.5f, 1.5f), 1e-6f, "centre");

  // A destination side of 1 samples the first source pixel on that axis.
  Image column;
  Soft(column, 1, 4, F32_4);
  ASSERT_TRUE(source.copyCore(column, FILTER_LINEAR, COPY_KEEP_EDGES));
  // The step formula would divide by zero for a width of 1, so the column is pinned to source
  // column 0. The height is unchanged, so each row matches exactly.
  for (Int y = 0; y < 4; ++y) ExpectNear(column.colorF3D(0, y, 0), source.colorF3D(0, y, 0), 1e-6f, "column");
  // Shrinking the other axis at the same time goes through the area kernel with a finite
  // footprint: a source whose columns are alike gives what its first column alone gives.
  Image rows, firstColumn, a, b;
  Soft(rows, 8, 8, F32_4);
  Soft(firstColumn, 1, 8, F32_4);
  Fill(rows, [](Int, Int y, Int) { return Vec4(0.1f * y, 1 - 0.1f * y, 0.5f, 1); });
  Fill(firstColumn, [](Int, Int y, Int) { return Vec4(0.1f * y, 1 - 0.1f * y, 0.5f, 1); });
  Soft(a, 1, 3, F32_4);
  Soft(b, 1, 3, F32_4);
  ASSERT_TRUE(rows.copyCore(a, FILTER_CATMULL_ROM, COPY_KEEP_EDGES));
  ASSERT_TRUE(firstColumn.copyCore(b, FILTER_CATMULL_ROM, COPY_KEEP_EDGES));
  for (Int y = 0; y < 3; ++y) {
    EXPECT_TRUE(std::isfinite(a.colorF3D(0, y, 0).x));
    ExpectNear(a.colorF3D(0, y, 0), b.colorF3D(0, y, 0), 1e-5f, "finite footprint");
  }
}

// Filter 9 is passed as a bare number. Enlarging 5 x 4 to 9 x 7 and shrinking it to 3 x 3 must
// pick different kernels, and the results are compared byte for byte.
TEST(ImageCopy, FilterNineEnlargesLikeTheWideCubicAndShrinksLikeCatmullRom) {
  std::mt19937 rng(11);
  Image source;
  Soft(source, 5, 4, F32_4);
  Fill(source, [&](Int, Int, Int) { return Random4(rng); });
  struct Case {
    Int w, h;
    ImageFilter like;
  };
  for (const Case &c : {Case{9, 7, FILTER_CUBIC_WIDE}, Case{3, 3, FILTER_CATMULL_ROM}}) {
    Image nine, other;
    Soft(nine, c.w, c.h, F32_4);
    Soft(other, c.w, c.h, F32_4);
    ASSERT_TRUE(source.copyCore(nine, 9, 0));
    ASSERT_TRUE(source.copyCore(other, c.like, 0));
    EXPECT_TRUE(SameBytes(nine, other)) << c.w;
    // ... and unlike the other two.
    ASSERT_TRUE(source.copyCore(other, c.like == FILTER_CUBIC_WIDE ? FILTER_CATMULL_ROM : FILTER_CUBIC_WIDE, 0));
    // The other kernel must give other bytes, otherwise the equality above would not tell which
    // one was used.
    EXPECT_FALSE(SameBytes(nine, other)) << c.w;
  }
}

TEST(ImageCopy, VolumesAreInterpolatedWithoutAlphaWeighting) {
  std::mt19937 rng(13);
  Image volume;
  Soft(volume, 6, 5, F32_4, 4);
  Fill(volume, [&](Int, Int, Int) { return Random4(rng); });
  // Shrinking to 4x3 and to 2 slices or a single slice: a volume source never takes the area
  // kernels, whose footprint would be 1.5 x 1.67 here.
  for (Int depth : {2, 1}) {
    // The copy is asked for alpha weighting, but the expected value is the sampler's unweighted
    // result. Both variants are worked out so that the test can tell them apart.
    for (ImageFilter filter : {FILTER_LINEAR, FILTER_MITCHELL, FILTER_CATMULL_ROM, FILTER_DEFAULT}) {
      Image dest;
      Soft(dest, 4, 3, F32_4, depth);
      ASSERT_TRUE(volume.copyCore(dest, filter, COPY_ALPHA_WEIGHT));
      Int weightedDiffers = 0;
      const Flt zScale = 4.0f / depth;
      for (Int z = 0; z < depth; ++z)
        for (Int y = 0; y < 3; ++y)
          for (Int x = 0; x < 4; ++x) {
            // Centre mapping on three axes: 6 / 4 = 1.5 across with offset 0.25, and 5 / 3 down.
            // In depth, two slices read at 0.5 and 2.5, a single slice at 1.5.
            const Flt px = x * 1.5f + 0.25f, py = y * (5.0f / 3) + (5.0f / 6 - 0.5f),
                      pz = z * zScale + (zScale * 0.5f - 0.5f);
            Vec4 plain, weighted;
            switch (filter) {
              case FILTER_LINEAR:
                plain = volume.colorFLinear3D(px, py, pz, true, false);
                weighted = volume.colorFLinear3D(px, py, pz, true, true);
                break;
              case FILTER_MITCHELL:
                plain = volume.colorFMitchell3D(px, py, pz, true, false);
                weighted = volume.colorFMitchell3D(px, py, pz, true, true);
                break;
              case FILTER_CATMULL_ROM:
                plain = volume.colorFCatmullRom3D(px, py, pz, true, false);
                weighted = volume.colorFCatmullRom3D(px, py, pz, true, true);
                break;
              // FILTER_DEFAULT samples a volume with the wide cubic, even though the image shrinks
              // here.
              default:
                plain = volume.colorFCubicWide3D(px, py, pz, true, false);
                weighted = volume.colorFCubicWide3D(px, py, pz, true, true);
                break;
            }
            ExpectNear(dest.colorF3D(x, y, z), plain, 1e-5f, Name(filter, x, y));
            if (std::fabs(weighted.x - plain.x) > 1e-3f) ++weightedDiffers;
          }
      // At least one pixel must differ visibly between the two variants; without that, ignoring
      // the flag and obeying it would look the same.
      EXPECT_GT(weightedDiffers, 0) << Int(filter);
    }
  }
}

TEST(ImageCopy, CubeFaces) {
  std::mt19937 rng(17);
  Image flat, cube, smallCube;
  Soft(flat, 4, 4, R8G8B8A8);
  for (Int i = 0; i < 64; ++i) flat.data[i] = Byte(rng());
  Soft(cube, 4, 4, R8G8B8A8, 1, IMAGE_SOFT_CUBE);
  Soft(smallCube, 2, 2, R8G8B8A8, 1, IMAGE_SOFT_CUBE);
  ASSERT_TRUE(flat.copyCore(cube, FILTER_DEFAULT, 0));
  // A flat source is resized once per face; the separate flat halving below supplies the expected
  // bytes.
  ASSERT_TRUE(flat.copyCore(smallCube, FILTER_LINEAR, 0));
  Image halved;
  Soft(halved, 2, 2, R8G8B8A8);
  ASSERT_TRUE(flat.copyCore(halved, FILTER_LINEAR, 0));
  for (Int face = 0; face < 6; ++face) {
    EXPECT_EQ(std::memcmp(cube.softData(0, face), flat.data, 64), 0) << face;
    EXPECT_EQ(std::memcmp(smallCube.softData(0, face), halved.data, 16), 0) << face;
  }
  // A flat destination of a cube takes face 0.
  for (Int face = 0; face < 6; ++face) std::memset(cube.softData(0, face), 10 * face + 1, 64);
  // The faces are filled with 1, 11, 21, 31, 41 and 51, so a result of all ones can come only from
  // face 0.
  ASSERT_TRUE(cube.copyCore(flat, FILTER_DEFAULT, 0));
  for (Int i = 0; i < 64; ++i) ASSERT_EQ(flat.data[i], 1);
}

TEST(ImageCopy, UniformImagesStayUniformUnderEveryFilter) {
  Image source;
  Soft(source, 8, 6, R8G8B8A8);
  FillColors(source, [](Int, Int) { return Color(77, 140, 3, 201); });
  struct Size {
    Int w, h;
  };
  // Plain numbers, so that values without a dedicated branch are covered along with the named
  // filters.
  const ImageFilter filters[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 255};
  for (ImageFilter filter : filters)
    for (const Size &s : {Size{4, 3}, Size{3, 2}, Size{13, 9}, Size{8, 2}, Size{1, 1}})
      for (ImageCopyFlags flags : {ImageCopyFlags(0), ImageCopyFlags(COPY_ALPHA_WEIGHT | COPY_WRAP)}) {
        Image dest;
        Soft(dest, s.w, s.h, R8G8B8A8);
        ASSERT_TRUE(source.copyCore(dest, filter, flags));
        for (Int y = 0; y < s.h; ++y)
          for (Int x = 0; x < s.w; ++x) ASSERT_EQ(dest.color(x, y), Color(77, 140, 3, 201)) << Name(filter, x, y);
      }
}

// The copy core may resample whole rows at once; each pixel must still be the filter's own
// sample at the mapped position.
TEST(ImageCopy, ResampledPixelsEqualTheFilterSamples) {
  // The last two arguments are the clamp and the alpha weighting switches, in the order the call
  // below passes them.
  typedef Vec4 (Image::*ColorSample)(Flt, Flt, Bool, Bool) const;
  struct Filter {
    ImageFilter value;
    ColorSample sample;
  };
  // FILTER_DEFAULT, 9 and the arbitrary value 200 all resolve to the wide cubic when the area
  // kernels are not involved.
  const Filter filters[] = {
      {FILTER_LINEAR, &Image::colorFLinear},         {FILTER_MITCHELL, &Image::colorFMitchell},
      {FILTER_BSPLINE, &Image::colorFBSpline},       {FILTER_CATMULL_ROM, &Image::colorFCatmullRom},
      {FILTER_CUBIC_WIDE, &Image::colorFCubicWide},  {FILTER_CATMULL_ROM_WIDE, &Image::colorFCatmullRomWide},
      {FILTER_DEFAULT, &Image::colorFCubicWide},     {9, &Image::colorFCubicWide},
      {200, &Image::colorFCubicWide},
  };
  std::mt19937 rng(21);
  // The upper bound of pick is the last index of the filter table and must change with it. The
  // fixed seed above makes a failing round repeatable.
  std::uniform_int_distribution<Int> side(1, 9), pick(0, 8), coin(0, 1);
  for (Int round = 0; round < 300; ++round) {
    const Filter &f = filters[pick(rng)];
    const Int sw = side(rng), sh = side(rng);
    const Bool narrowBlur = coin(rng);  // blur 0.5 lets shrinking interpolate, skipping columns
    const Flt blur = narrowBlur ? 0.5f : 1.0f;
    // With blur 0.5 the side may be anything from 1 to 2n + 2; otherwise it is n to n + 7, so that
    // nothing shrinks.
    auto destSide = [&](Int n) { return narrowBlur ? 1 + Int(rng() % (2 * n + 2)) : n + Int(rng() % 8); };
    Int dw = destSide(sw), dh = destSide(sh);
    // Equal sizes need no resampling, so one more column keeps the round useful.
    if (dw == sw && dh == sh) ++dw;
    const Flt scaleX = Flt(sw) / Flt(dw), scaleY = Flt(sh) / Flt(dh);
    // With blur 0.5, 9 columns into 5 give 1.8 x 0.5 = 0.9 and are tested; 9 into 4 give 1.125 and
    // are skipped.
    if (scaleX * blur > 1 || scaleY * blur > 1) continue;  // the area kernels' case
    const Int dd = coin(rng) ? 1 : 3;
    const ImageCopyFlags flags = (coin(rng) ? ImageCopyFlags(COPY_WRAP) : 0u) | (coin(rng) ? ImageCopyFlags(COPY_ALPHA_WEIGHT) : 0u);

    Image source, dest;
    Soft(source, sw, sh, F32_4);
    Fill(source, [&](Int, Int, Int) { return Random4(rng); });
    Soft(dest, dw, dh, F32_4, dd);
    // The huge level count means no limit and is there only to reach the blur argument.
    ASSERT_TRUE(source.copyCore(dest, f.value, flags, 0x7FFFFFFF, blur));
    // Aligns pixel centres: doubling 4 columns gives scale 0.5 and offset -0.25, so the first
    // sample lies before the source and depends on clamping or wrapping.
    const Flt offX = scaleX * 0.5f - 0.5f, offY = scaleY * 0.5f - 0.5f;
    const Bool clamp = !(flags & COPY_WRAP), weighted = (flags & COPY_ALPHA_WEIGHT) != 0;
    for (Int z = 0; z < dd; ++z)
      for (Int y = 0; y < dh; ++y)
        for (Int x = 0; x < dw; ++x) {
          // The position has no z, so all three slices of a deep destination must repeat the flat
          // source. The outer parentheses are needed because a call binds tighter than the member
          // pointer operator.
          const Vec4 want = (source.*f.sample)(Flt(x) * scaleX + offX, Flt(y) * scaleY + offY, clamp, weighted);
          ExpectNear(dest.colorF3D(x, y, z), want, 1e-5f,
                     Name(f.value, x, y) + " of " + std::to_string(sw) + "x" + std::to_string(sh) + " into " +
                         std::to_string(dw) + "x" + std::to_string(dh) + " flags " + std::to_string(flags));
        }
  }
}
}  // namespace
}  // namespace Ko
