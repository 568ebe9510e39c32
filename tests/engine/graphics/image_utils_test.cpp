/*
 * Exercises image editing and the conversion of images to icons and mouse cursors on small images
 * kept in system memory. FillLevel writes a pattern through a write lock, the operation under test
 * runs, and At and CountOf read the result back through read locks. The cursor test also swaps the
 * global CursorImageServices link and puts the saved one back at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/app/mouse.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_bc.h"
#include "engine/graphics/image_icon.h"
#include "engine/platform/sdl/input_sdl.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
namespace {
// The loops use lockSize, the size of the locked level, because higher mips are smaller than the
// image. A failed ASSERT returns from this helper only; the calling test carries on.
void FillLevel(Image &image, Int mip, const std::function<Color(Int, Int)> &f) {
  ASSERT_TRUE(image.lock(LOCK_WRITE, mip, 0));
  for (Int y = 0; y < image.lockSize.y; ++y)
    for (Int x = 0; x < image.lockSize.x; ++x) image.color(x, y, f(x, y));
  image.unlock();
}
// Uses EXPECT because the fatal ASSERT macros need a function returning void. Each call takes and
// releases its own lock, so it must not depend on one held by the caller.
Color At(Image &image, Int x, Int y, Int mip = 0) {
  EXPECT_TRUE(image.lock(LOCK_READ, mip, 0));
  Color c = image.color(x, y);
  image.unlock();
  return c;
}
Int CountOf(Image &image, const Color &c) {
  Int n = 0;
  for (Int y = 0; y < image.h(); ++y)
    for (Int x = 0; x < image.w(); ++x) n += At(image, x, y) == c;
  return n;
}

const Color kRed(255, 0, 0, 255), kDark(10, 10, 10, 255), kLight(200, 200, 200, 255);

TEST(ImageUtils, FloodFillFollowsFourOrEightNeighbours) {
  struct Case {
    const char *what;
    Bool checker, diagonal;
    Int x, y;
    Int filled;
  };
  // On the checkerboard the four direct neighbours all have the other colour, so a 4-way fill
  // changes just the start pixel. Diagonal steps reach every pixel of the same colour, 64 / 2 =
  // 32. A start outside the image changes nothing.
  const Case cases[] = {
      {"uniform, 4", false, false, 0, 0, 64},   {"uniform, 8", false, true, 0, 0, 64},
      {"checker, 4", true, false, 0, 0, 1},     {"checker, 8", true, true, 0, 0, 32},
      {"checker, 8, other colour", true, true, 1, 0, 32},
      {"x at the width", false, true, 8, 0, 0}, {"negative y", false, true, 0, -1, 0},
  };
  for (const Case &c : cases) {
    Image image;
    ASSERT_TRUE(image.create(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 1));
    FillLevel(image, 0, [&](Int x, Int y) { return c.checker && (x + y) % 2 ? kLight : kDark; });
    EXPECT_EQ(&image.floodFill(c.x, c.y, kRed, c.diagonal), &image);
    EXPECT_EQ(CountOf(image, kRed), c.filled) << c.what;
    // A start outside the image has no start colour to compare with, so those cases skip this
    // check.
    if (c.filled) {
      // Only pixels of the start colour changed.
      const Color start = c.checker && (c.x + c.y) % 2 ? kLight : kDark;
      const Color other = start == kDark ? kLight : kDark;
      EXPECT_EQ(CountOf(image, other), c.checker ? 32 : 0) << c.what;
    }
  }
}

TEST(ImageUtils, FloodFillStopsAtABorderAndRemakesTheMips) {
  // A light ring splits the image in an inside and an outside; the fill from a corner stays out.
  Image image;
  ASSERT_TRUE(image.create(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 0));
  // The conditional operator binds loosest, so this reads as the left and right sides or else the
  // top and bottom sides of the square from 2 to 5.
  auto ring = [](Int x, Int y) { return (x == 2 || x == 5) && y >= 2 && y <= 5 ? true : (y == 2 || y == 5) && x >= 2 && x <= 5; };
  FillLevel(image, 0, [&](Int x, Int y) { return ring(x, y) ? kLight : kDark; });
  // Builds the smaller levels from the unfilled picture, so the check on level 3 passes only if
  // floodFill rebuilds them.
  image.updateMipMaps();
  image.floodFill(0, 0, kRed, false);
  // The 16 untouched pixels are the 12 of the ring and the 4 it encloses.
  EXPECT_EQ(CountOf(image, kRed), 64 - 16);
  EXPECT_EQ(At(image, 3, 3), kDark);
  // The last level now mixes mostly red.
  Color last = At(image, 0, 0, 3);
  // Plain averaging would give red (48 * 255 + 12 * 200 + 4 * 10) / 64, about 229, and green about
  // 38. The loose bounds leave room for another filter, while stale mips would have a red of only
  // about 46.
  EXPECT_GT(last.r, 150);
  EXPECT_LT(last.g, 120);
}

TEST(ImageUtils, DownSampleAndResize) {
  Image image;
  ASSERT_TRUE(image.create(5, 1, 1, R8G8B8A8, IMAGE_SOFT, 1));
  FillLevel(image, 0, [](Int, Int) { return kDark; });
  image.downSample();
  // Halving rounds down, 5 to 2, and dimensions already at 1 stay there.
  EXPECT_EQ(image.size, VecI(2, 1, 1));
  EXPECT_EQ(At(image, 1, 0), kDark);

  Image one;
  ASSERT_TRUE(one.create(1, 1, 1, R8G8B8A8, IMAGE_SOFT, 1));
  const Byte *memory = one.memory;
  one.downSample();
  one.resize(1, 1);
  EXPECT_EQ(one.memory, memory);  // nothing to do: the storage stays

  // Zero sizes are raised to 1, so resizing cannot empty an image.
  image.resize(0, 0);
  EXPECT_EQ(image.size, VecI(1, 1, 1));
  EXPECT_EQ(image.type, R8G8B8A8);
  image.resize(3, 7);
  EXPECT_EQ(image.size, VecI(3, 7, 1));
  // A uniform image keeps its colour under any normalised filter, so the exact comparison holds
  // after enlarging.
  EXPECT_EQ(At(image, 2, 6), kDark);

  Image empty;
  empty.resize(4, 4);
  EXPECT_FALSE(empty.is());
}

TEST(ImageUtils, ClearZeroesEveryLevelAndFace) {
  Image cube;
  ASSERT_TRUE(cube.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT_CUBE, 0));
  // Fills the storage with a non-zero byte first, so that any level or face the clear misses is
  // visible.
  std::memset(cube.memory, 0xAB, size_t(cube.memUsage()));
  EXPECT_EQ(&cube.clear(), &cube);
  for (Long i = 0; i < cube.memUsage(); ++i) ASSERT_EQ(cube.memory[i], 0) << i;
}

TEST(ImageUtils, IconsAndCursorsAreUprightCopies) {
  Image image;
  ASSERT_TRUE(image.create(32, 32, 1, R8G8B8A8, IMAGE_SOFT, 1));
  // Each pixel encodes its own position, so a flipped or shifted copy gives different bytes.
  FillLevel(image, 0, [](Int x, Int y) { return Color(Byte(x), Byte(y), 7, Byte(255 - y)); });
  const VecI2 hot(3, 5);
  // Passing a hot spot makes the record a cursor; without one it is an icon with the hot spot at
  // 0, 0. The caller releases either with IconDestroy, which also accepts null.
  IconRecord *cursor = image.toIcon(&hot);
  ASSERT_NE(cursor, nullptr);
  EXPECT_TRUE(cursor->cursor);
  EXPECT_EQ(cursor->hotSpot, hot);
  EXPECT_EQ(cursor->width, 32);
  EXPECT_EQ(cursor->height, 32);
  // Row 0 of the record is the image's top row.
  const Byte *p = cursor->pixels + (1 * 32 + 4) * 4;
  EXPECT_EQ(p[0], 4);
  EXPECT_EQ(p[1], 1);
  EXPECT_EQ(p[2], 7);
  EXPECT_EQ(p[3], 254);
  IconDestroy(cursor);

  IconRecord *icon = image.toIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->cursor);
  EXPECT_EQ(icon->hotSpot, VecI2(0, 0));
  IconDestroy(icon);
  IconDestroy(nullptr);

  // Block-compressed images are decoded first: one BC1 block of a single colour.
  Image blocks;
  ASSERT_TRUE(blocks.create(4, 4, 1, BC1, IMAGE_SOFT, 1));
  const Byte block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};  // red in both end points
  // The level is exactly one block, 16 pixels * 4 bits = 8 bytes, so this copy fills it
  // completely.
  std::memcpy(blocks.memory, block, 8);
  IconRecord *decoded = blocks.toIcon();
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->pixels[0], 255);
  EXPECT_EQ(decoded->pixels[1], 0);
  EXPECT_EQ(decoded->pixels[3], 255);
  IconDestroy(decoded);

  Image none;
  // An empty image yields null, so callers must check the result before using it.
  EXPECT_EQ(none.toIcon(), nullptr);
}

TEST(ImageUtils, MouseLinkSizesImagesAndMakesCursorsFromIcons) {
  // The link is global, so it is saved before installing and restored below to keep other tests
  // independent of this one.
  const CursorImageLink saved = CursorImageServices;
  CursorImagesInstall();
  Image image;
  ASSERT_TRUE(image.create(16, 8, 1, R8G8B8A8, IMAGE_SOFT, 1));
  FillLevel(image, 0, [](Int, Int) { return kRed; });
  EXPECT_EQ(CursorImageServices.size(&image), VecI2(16, 8));
  if (Platform::VideoInit()) {
    // Headless video drivers may have no colour cursors; where they do, the hot spot must lie
    // inside the image.
    if (Platform::NativeCursor *cursor = CursorImageServices.toCursor(&image, VecI2(2, 3)))
      Platform::CursorDestroy(cursor);
    // Columns run from 0 to 15, so 16 is the first one outside and must be refused whether or not
    // the driver offers colour cursors.
    EXPECT_EQ(CursorImageServices.toCursor(&image, VecI2(16, 0)), nullptr);
  }
  CursorImageServices = saved;
}
}  // namespace
}  // namespace Ko
