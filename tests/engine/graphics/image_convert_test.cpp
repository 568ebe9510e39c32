#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/graphics/image.h"
#include "engine/graphics/image_bc.h"
#include "engine/graphics/image_pixel.h"

namespace Ko {
namespace {
// The face each slot of a six-face strip shows: -X, +Z, +X, -Z, -Y, +Y.
constexpr Int StripFace[6] = {1, 4, 0, 5, 3, 2};

void FillLevel(Image &image, Int mip, Int face, const std::function<Color(Int, Int)> &f) {
  ASSERT_TRUE(image.lock(LOCK_WRITE, mip, face));
  for (Int y = 0; y < image.lockSize.y; ++y)
    for (Int x = 0; x < image.lockSize.x; ++x) image.color(x, y, f(x, y));
  image.unlock();
}
Color At(Image &image, Int x, Int y, Int mip = 0, Int face = 0) {
  EXPECT_TRUE(image.lock(LOCK_READ, mip, face));
  Color c = image.color(x, y);
  image.unlock();
  return c;
}

TEST(ImageConvert, SrgbIsRelabelledInPlaceUnlessGammaIsConverted) {
  for (ImageCopyFlags flags : {ImageCopyFlags(0), ImageCopyFlags(COPY_CONVERT_GAMMA)}) {
    Image image;
    ASSERT_TRUE(image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1));
    FillLevel(image, 0, 0, [](Int, Int) { return Color(128, 64, 255, 200); });
    Byte *memory = image.memory;
    ASSERT_TRUE(image.copy(image, -1, -1, -1, R8G8B8A8_SRGB, -1, -1, FILTER_DEFAULT, flags));
    EXPECT_EQ(image.type, R8G8B8A8_SRGB);
    EXPECT_EQ(image.hwType, R8G8B8A8_SRGB);
    Color c = At(image, 1, 2);
    if (!flags) {
      EXPECT_EQ(image.memory, memory);  // the same bytes, only their meaning changed
      EXPECT_EQ(c, Color(128, 64, 255, 200));
    } else {
      EXPECT_NEAR(c.r, 188, 1);  // linear 0.5 encoded
      EXPECT_NEAR(c.g, 137, 1);
      EXPECT_EQ(c.b, 255);
      EXPECT_EQ(c.a, 200);
    }
  }
  // The same type, size, mode and levels: nothing to do.
  Image same;
  ASSERT_TRUE(same.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1));
  Byte *memory = same.memory;
  EXPECT_TRUE(same.copy(same));
  EXPECT_EQ(same.memory, memory);
}

// A 512 x 512 chain whose level k is uniformly k * 20 in red.
void LevelChain(Image &image) {
  ASSERT_TRUE(image.create(512, 512, 1, R8G8B8A8, IMAGE_SOFT, 0));
  ASSERT_EQ(image.mips, 10);
  for (Int k = 0; k < 10; ++k) FillLevel(image, k, 0, [k](Int, Int) { return Color(Byte(k * 20), 90, 0, 255); });
}

TEST(ImageConvert, AnExactLevelIsTakenUnlessEdgesAreKept) {
  Image source;
  LevelChain(source);
  Image dest;
  ASSERT_TRUE(source.copy(dest, 128, 128, 1, -1, -1, -1, FILTER_DEFAULT, 0));
  ASSERT_EQ(dest.mips, 8);
  for (Int k = 0; k < 8; ++k) EXPECT_EQ(At(dest, 0, 0, k).r, (k + 2) * 20) << "level " << k;

  Image kept;
  ASSERT_TRUE(source.copy(kept, 128, 128, 1, -1, -1, -1, FILTER_DEFAULT, COPY_KEEP_EDGES));
  ASSERT_EQ(kept.mips, 8);
  // Resampled from level 0, and the chain generated from the result.
  for (Int k = 0; k < 8; ++k) EXPECT_EQ(At(kept, 0, 0, k).r, 0) << "level " << k;
  // A filter other than the default and Catmull-Rom resamples too.
  Image linear;
  ASSERT_TRUE(source.copy(linear, 128, 128, 1, -1, -1, -1, FILTER_LINEAR, 0));
  EXPECT_EQ(At(linear, 2, 2).r, 0);
}

// An 8 x 8 BC1 image of four uniform blocks: red, green, blue, white.
void Bc1Quadrants(Image &image) {
  ASSERT_TRUE(image.create(8, 8, 1, BC1, IMAGE_SOFT, 1));
  const UShort colors[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  for (Int b = 0; b < 4; ++b) {
    Byte *block = image.memory + (b / 2) * image.pitch + (b % 2) * 8;
    // color0 above color1 with every index 0: four colours, all texels color0.
    block[0] = Byte(colors[b]);
    block[1] = Byte(colors[b] >> 8);
    block[2] = block[3] = 0;
    std::memset(block + 4, 0, 4);
  }
}

TEST(ImageConvert, BlockCompressedSourcesDecode) {
  Image bc1;
  Bc1Quadrants(bc1);
  Image same;
  ASSERT_TRUE(bc1.copy(same, -1, -1, -1, R8G8B8A8, -1, -1, FILTER_DEFAULT, 0));
  ASSERT_EQ(same.hwType, R8G8B8A8);
  for (Int y = 0; y < 8; ++y)
    for (Int x = 0; x < 8; ++x) {
      const Byte *block = bc1.memory + (y / 4) * bc1.pitch + (x / 4) * 8;
      EXPECT_EQ(At(same, x, y), DecodeBC1Texel(block, x % 4, y % 4)) << x << "," << y;
    }
  EXPECT_EQ(At(same, 5, 1), Color(0, 255, 0, 255));

  // Twice the size: decoded first, then resampled; the blocks' inner texels keep their colours.
  Image twice;
  ASSERT_TRUE(bc1.copy(twice, 16, 16, 1, R8G8B8A8, -1, -1, FILTER_DEFAULT, 0));
  ASSERT_EQ(twice.w(), 16);
  EXPECT_EQ(At(twice, 3, 3), Color(255, 0, 0, 255));
  EXPECT_EQ(At(twice, 12, 3), Color(0, 255, 0, 255));
  EXPECT_EQ(At(twice, 3, 12), Color(0, 0, 255, 255));
  EXPECT_EQ(At(twice, 12, 12), Color(255, 255, 255, 255));
}

TEST(ImageConvert, TypesWithoutAnEncoderFail) {
  Image source;
  ASSERT_TRUE(source.create(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 1));
  for (ImageType type : {BC7, ETC2, PVRTC1_4}) {
    Image dest;
    EXPECT_FALSE(source.copy(dest, -1, -1, -1, type, -1, -1, FILTER_DEFAULT, 0)) << Int(type);
  }
}

TEST(ImageConvert, CubesAndStrips) {
  Image cube;
  ASSERT_TRUE(cube.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT_CUBE, 1));
  for (Int f = 0; f < 6; ++f) FillLevel(cube, 0, f, [f](Int, Int) { return Color(Byte(f * 40), 1, 2, 255); });
  Image strip;
  ASSERT_TRUE(cube.copy(strip, -1, -1, -1, -1, IMAGE_SOFT));
  ASSERT_EQ(strip.w(), 24);
  ASSERT_EQ(strip.h(), 4);
  for (Int n = 0; n < 6; ++n) EXPECT_EQ(At(strip, n * 4 + 2, 1).r, StripFace[n] * 40) << "slot " << n;

  // A 600 x 100 image is read as a strip, a square one fills every face.
  Image wide;
  ASSERT_TRUE(wide.create(600, 100, 1, R8G8B8A8, IMAGE_SOFT, 1));
  FillLevel(wide, 0, 0, [](Int x, Int) { return Color(Byte(x / 100 * 30), 0, 0, 255); });
  Image fromStrip;
  ASSERT_TRUE(wide.copy(fromStrip, -1, -1, -1, -1, IMAGE_SOFT_CUBE));
  ASSERT_EQ(fromStrip.w(), 100);
  ASSERT_EQ(fromStrip.mode, IMAGE_SOFT_CUBE);
  for (Int n = 0; n < 6; ++n) EXPECT_EQ(At(fromStrip, 50, 50, 0, StripFace[n]).r, n * 30) << "slot " << n;

  Image square;
  ASSERT_TRUE(square.create(256, 256, 1, R8G8B8A8, IMAGE_SOFT, 1));
  FillLevel(square, 0, 0, [](Int x, Int y) { return Color(Byte(x), Byte(y), 7, 255); });
  Image everyFace;
  ASSERT_TRUE(square.copy(everyFace, -1, -1, -1, -1, IMAGE_SOFT_CUBE));
  ASSERT_EQ(everyFace.w(), 256);
  for (Int f = 0; f < 6; ++f) EXPECT_EQ(At(everyFace, 200, 17, 0, f), Color(200, 17, 7, 255)) << "face " << f;
}

TEST(ImageConvert, MipsAreMadeFromTheLevelBefore) {
  Image image;
  ASSERT_TRUE(image.create(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 0));
  FillLevel(image, 0, 0, [](Int x, Int) { return x < 4 ? Color(0, 0, 0, 255) : Color(200, 200, 200, 255); });
  for (Int k = 1; k < 4; ++k) FillLevel(image, k, 0, [](Int, Int) { return Color(9, 9, 9, 9); });
  // Box halving shows which level each one came from.
  EXPECT_EQ(&image.updateMipMaps(FILTER_LINEAR), &image);
  EXPECT_EQ(At(image, 0, 0, 1).r, 0);
  EXPECT_EQ(At(image, 3, 0, 1).r, 200);
  // The last level averages the two halves.
  EXPECT_NEAR(At(image, 0, 0, 3).r, 100, 1);
  EXPECT_EQ(At(image, 0, 0, 3).a, 255);

  Image single;
  ASSERT_TRUE(single.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1));
  EXPECT_EQ(&single.updateMipMaps(), &single);
}

TEST(ImageConvert, CropFillsWhatLiesOutsideWithTheGettersValue) {
  Image source;
  ASSERT_TRUE(source.create(16, 16, 1, R8G8B8A8, IMAGE_SOFT, 1));
  FillLevel(source, 0, 0, [](Int x, Int y) { return Color(Byte(x), Byte(y), 1, 255); });
  Image part;
  ASSERT_TRUE(source.crop(part, 10, 10, 0, 20, 20, 1));
  ASSERT_EQ(part.w(), 20);
  EXPECT_EQ(At(part, 0, 0), Color(10, 10, 1, 255));
  EXPECT_EQ(At(part, 5, 2), Color(15, 12, 1, 255));
  EXPECT_EQ(At(part, 6, 0), Color(0, 0, 0, 0));
  // An empty box releases the destination.
  EXPECT_TRUE(source.crop(part, 0, 0, 0, 4));
  EXPECT_FALSE(part.is());
}
}  // namespace
}  // namespace Ko
