/*
 * Covers the life of an Image: creation and refusal, the layout of levels and faces, locking,
 * copying, device storage and loading through the cache. The SoftImage fixture runs without a
 * device, DeviceImage uses the null device, whose call counts and statistics show what reached it,
 * and GLImage repeats the key cases on OpenGL. Images find their device through the global
 * Display::device, so a test binds one first, lets its images go while it is still bound, and
 * unbinds it before the device is destroyed.
 */
#include "engine/graphics/image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/app/application.h"
#include "engine/graphics/display.h"
#include "engine/platform/gpu/gpu_gl.h"
#include "engine/platform/gpu/gpu_null.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
namespace {

// Device images reach the device through the display; tests bind one there directly.
void BindDevice(Platform::GpuDevice *device) {
  Display::device = device;
  // The support flags in ImageTypes belong to the bound device, so they are refreshed together
  // with the pointer.
  ImageTypesSetSupport(device);
}

// The step 7 is odd, so with wrapping at 256 no value repeats within 256 bytes, and a shifted row
// or block shows up. Different seeds tell an old content from a new one.
std::vector<Byte> Pattern(Int n, Byte seed = 1) {
  std::vector<Byte> bytes(static_cast<size_t>(n));
  for (Int i = 0; i < n; ++i) bytes[size_t(i)] = Byte(seed + i * 7);
  return bytes;
}

// Software images need no device; the fixture makes sure none is bound.
class SoftImage : public ::testing::Test {
 protected:
  void SetUp() override { BindDevice(nullptr); }
};

TEST_F(SoftImage, CreateRules) {
  Image image;
  ASSERT_TRUE(image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT));
  // All three sizes zero is a valid request that empties the image. A single zero, as in 0x5
  // below, is an error, yet it empties the image too.
  EXPECT_TRUE(image.create(0, 0, 0, R8G8B8A8, IMAGE_SOFT));
  EXPECT_EQ(image.type, None);
  EXPECT_EQ(image.memory, nullptr);

  ASSERT_TRUE(image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT));
  EXPECT_FALSE(image.create(0, 5, 1, R8G8B8A8, IMAGE_SOFT));
  EXPECT_EQ(image.type, None);

  struct Case {
    Int w, h, d;
    ImageType type;
    ImageMode mode;
    Bool ok;
  };
  // Volumes are refused for cube and 2D modes. The size 60000 * 60000 * 16 bytes is 57.6 billion,
  // more than 32-bit arithmetic holds.
  const Case cases[] = {
      {4, 4, 4, R8, IMAGE_SOFT, true},
      {4, 4, 4, R8, IMAGE_SOFT_CUBE, false},
      {4, 4, 4, R8, IMAGE_2D, false},
      {4, 4, 1, R8, IMAGE_SOFT_CUBE, true},
      {4, 4, 1, None, IMAGE_SOFT, false},
      {4, 4, 1, IMAGE_TYPE_UNUSED, IMAGE_SOFT, false},  // the row without a type
      {4, 4, 1, IMAGE_TYPE_NUM, IMAGE_SOFT, false},
      {4, 4, 1, R8, IMAGE_MODE_NUM, false},
      {-1, 4, 1, R8, IMAGE_SOFT, false},
      // Sizes the arithmetic cannot hold, or memory cannot, fail instead of ending the program.
      {60000, 60000, 1, F32_4, IMAGE_SOFT, false},
      {1 << 30, 1, 1, R8, IMAGE_SOFT, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(image.create(c.w, c.h, c.d, c.type, c.mode), c.ok) << c.w << "x" << c.h << "x" << c.d << " type "
                                                                 << Int(c.type) << " mode " << Int(c.mode);
    // One image serves all cases, so a refused request is also shown to drop what an earlier one
    // left behind.
    if (!c.ok) {
      EXPECT_EQ(image.type, None);
    }
  }
}

TEST_F(SoftImage, MipCountsAndLayout) {
  Image image;
  ASSERT_TRUE(image.create(16, 16, 1, R8G8B8A8, IMAGE_SOFT, 0));
  // A count of 0 asks for the full chain, 16, 8, 4, 2, 1, and a count beyond it is cut to the same
  // 5.
  EXPECT_EQ(image.mips, 5);
  ASSERT_TRUE(image.create(16, 16, 1, R8G8B8A8, IMAGE_SOFT, 20));
  EXPECT_EQ(image.mips, 5);
  ASSERT_TRUE(image.create(16, 16, 1, R8G8B8A8, IMAGE_SOFT, 2));
  EXPECT_EQ(image.mips, 2);
  EXPECT_EQ(image.memUsage(), 16 * 16 * 4 + 8 * 8 * 4);

  // Cube layout: every face of level 0, then every face of level 1.
  ASSERT_TRUE(image.create(4, 4, 1, R8, IMAGE_SOFT_CUBE, 2));
  EXPECT_EQ(image.faces(), 6);
  EXPECT_EQ(image.memUsage(), (16 + 4) * 6);
  // softData takes the level, then the face. Faces of level 0 are 16 bytes each, so level 1 starts
  // at 6 * 16 = 96 and its face 3, at 4 bytes per face, at 108.
  EXPECT_EQ(image.softData(0, 5) - image.memory, 5 * 16);
  EXPECT_EQ(image.softData(1, 0) - image.memory, 6 * 16);
  EXPECT_EQ(image.softData(1, 3) - image.memory, 6 * 16 + 3 * 4);

  // Block types: the stored size rounds up to whole blocks and the visible size is kept.
  ASSERT_TRUE(image.create(10, 6, 1, BC1, IMAGE_SOFT, 1));
  EXPECT_EQ(image.hwSize.x, 12);
  EXPECT_EQ(image.hwSize.y, 8);
  EXPECT_EQ(image.size.x, 10);
  // The stored 12 x 8 pixels are 3 x 2 blocks of 8 bytes: 24 bytes per block row and 48 in all.
  EXPECT_EQ(image.pitch, 24u);
  EXPECT_EQ(image.memUsage(), 48);
  EXPECT_TRUE(image.partial);
  EXPECT_FLOAT_EQ(image.partFraction.x, 10.0f / 12.0f);
  EXPECT_FLOAT_EQ(image.partFraction.y, 0.75f);
}

TEST_F(SoftImage, RecreatingWithTheSameShapeKeepsTheMemory) {
  Image image;
  ASSERT_TRUE(image.create(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 1));
  Byte *memory = image.memory;
  // This mark must survive the next create: an equal request neither allocates nor clears.
  image.memory[0] = 0x5a;
  ASSERT_TRUE(image.create(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 1));
  EXPECT_EQ(image.memory, memory);
  EXPECT_EQ(image.memory[0], 0x5a);
  // The sRGB variant has the same byte size but is another type, so the request must not be taken
  // for an equal one.
  ASSERT_TRUE(image.create(8, 8, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1));
  EXPECT_EQ(image.type, R8G8B8A8_SRGB);
}

TEST_F(SoftImage, SourceBecomesTheContentsAndMustMatch) {
  Image source;
  ASSERT_TRUE(source.create(4, 2, 1, R8, IMAGE_SOFT, 1));
  std::vector<Byte> bytes = Pattern(8);
  std::memcpy(source.memory, bytes.data(), 8);
  Image copy;
  // The last argument is the source whose levels are copied in.
  ASSERT_TRUE(copy.create(4, 2, 1, R8, IMAGE_SOFT, 1, 1, &source));
  EXPECT_EQ(std::memcmp(copy.memory, bytes.data(), 8), 0);
  // Another type, size or mip count, or a cube for a flat image, is refused and empties.
  EXPECT_FALSE(copy.create(4, 2, 1, R8G8, IMAGE_SOFT, 1, 1, &source));
  EXPECT_EQ(copy.type, None);
  EXPECT_FALSE(copy.create(4, 4, 1, R8, IMAGE_SOFT, 1, 1, &source));
  EXPECT_FALSE(copy.create(4, 2, 1, R8, IMAGE_SOFT, 2, 1, &source));
}

TEST_F(SoftImage, OneLevelLocksCountNothing) {
  Image image(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1);
  // With one level and one face the data is always accessible. A lock then has nothing to switch,
  // returns true and leaves the count at 0, while a level or face out of range is still refused.
  EXPECT_TRUE(image.lock(LOCK_WRITE, 0, 0));
  EXPECT_TRUE(image.lock(LOCK_READ, 0, 0));
  EXPECT_EQ(image.lockCount, 0);
  EXPECT_EQ(image.data, image.memory);
  image.unlock();
  EXPECT_EQ(image.lockCount, 0);
  EXPECT_EQ(image.data, image.memory);
  EXPECT_FALSE(image.lock(LOCK_READ, 1, 0));
  EXPECT_FALSE(image.lock(LOCK_READ, 0, 6));
}

TEST_F(SoftImage, NestedLocksStayOnOneLevel) {
  Image image(8, 4, 1, R8G8B8A8, IMAGE_SOFT, 2);
  ASSERT_TRUE(image.lock(LOCK_READ_WRITE, 1, 0));
  // Level 1 follows the 8 * 4 * 4 = 128 bytes of level 0, and its 4 pixel rows take 16 bytes.
  EXPECT_EQ(image.data, image.memory + 8 * 4 * 4);
  EXPECT_EQ(image.pitch, 16u);
  EXPECT_EQ(image.lockSize.x, 4);
  EXPECT_EQ(image.lockSize.y, 2);
  // An image has one data pointer, so while level 1 is locked a request for level 0 must fail
  // rather than move the pointer under the first holder.
  EXPECT_FALSE(image.lock(LOCK_READ, 0, 0));
  EXPECT_TRUE(image.lock(LOCK_READ, 1, 3));  // the face of a flat image is ignored
  EXPECT_EQ(image.lockCount, 2);
  // An inner unlock only lowers the count; the last one returns data, pitch and size to level 0.
  image.unlock();
  EXPECT_EQ(image.data, image.memory + 8 * 4 * 4);
  image.unlock();
  EXPECT_EQ(image.lockCount, 0);
  EXPECT_EQ(image.data, image.memory);
  EXPECT_EQ(image.pitch, 32u);
  image.unlock();  // not locked: nothing
  EXPECT_EQ(image.lockCount, 0);

  // A cube has six faces even with a single level, so here locks count and another face is
  // refused.
  Image cube(4, 4, 1, R8, IMAGE_SOFT_CUBE, 1);
  ASSERT_TRUE(cube.lock(LOCK_READ, 0, 2));
  EXPECT_EQ(cube.data, cube.softData(0, 2));
  EXPECT_FALSE(cube.lock(LOCK_READ, 0, 3));
  cube.unlock();
  EXPECT_EQ(cube.data, cube.memory);
}

TEST_F(SoftImage, LockCountsHoldAcrossThreads) {
  Image image(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 2);
  std::atomic<Int> refused{0};
  // Between the two threads the count moves through 0, 1 and 2, and each return to 0 switches the
  // view back to level 0. A lost update would leave the count or the data pointer wrong after the
  // joins.
  auto worker = [&] {
    for (Int i = 0; i < 20000; ++i) {
      if (image.lock(LOCK_READ, 1, 0))
        image.unlock();
      else
        ++refused;
    }
  };
  std::thread a(worker), b(worker);
  a.join();
  b.join();
  EXPECT_EQ(refused.load(), 0);  // both ask for the same level, so nesting always succeeds
  EXPECT_EQ(image.lockCount, 0);
  EXPECT_EQ(image.data, image.memory);
}

TEST_F(SoftImage, SetMipDataCopiesTheTightWidthAndZeroFills) {
  Image image(4, 2, 1, R8, IMAGE_SOFT, 1);
  // Only the visible size shrinks; the rows in memory stay 4 bytes wide.
  image.setSize(2, 2, 1, R8);  // 2 visible of 4 stored columns
  std::memset(image.memory, 0xee, 8);
  const Byte src[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // The source rows are 8 bytes apart, so row 1 starts at value 9. Two visible bytes are copied
  // per row, and the rest of each stored row becomes 0 instead of keeping 0xee.
  ASSERT_TRUE(image.setMipData(src, 8, 0, 0));
  const Byte expected[8] = {1, 2, 0, 0, 9, 10, 0, 0};
  EXPECT_EQ(std::memcmp(image.memory, expected, 8), 0);

  // Matching pitches copy the level as it is.
  Image full(4, 2, 1, R8, IMAGE_SOFT, 2);
  ASSERT_TRUE(full.setMipData(src, 4, 0, 0));
  EXPECT_EQ(std::memcmp(full.memory, src, 8), 0);
  // Level 1 is 2 x 1, so its tight pitch is 2.
  ASSERT_TRUE(full.setMipData(src + 8, 2, 1, 0));
  EXPECT_EQ(full.softData(1)[0], 9);
  EXPECT_EQ(full.softData(1)[1], 10);
  // setMipData may not leave a lock of its own behind.
  EXPECT_EQ(full.lockCount, 0);
  EXPECT_FALSE(full.setMipData(nullptr, 4, 0, 0));
  EXPECT_FALSE(full.setMipData(src, 4, 2, 0));
}

TEST_F(SoftImage, SetSizeAndStorageChecks) {
  Image a(12, 8, 1, R8G8B8A8, IMAGE_SOFT, 1);
  // Each size is limited by what is stored: 20 is cut to 12 and depth 3 to 1, while 5 fits and is
  // taken. The lock size follows at once.
  a.setSize(20, 5, 3, BC1);
  EXPECT_EQ(a.size.x, 12);
  EXPECT_EQ(a.size.y, 5);
  EXPECT_EQ(a.size.z, 1);
  EXPECT_EQ(a.lockSize.y, 5);
  EXPECT_TRUE(a.partial);
  a.setSize(12, 8, 1, R8G8B8A8);
  EXPECT_FALSE(a.partial);
  EXPECT_FLOAT_EQ(a.partFraction.y, 1.0f);

  Image b(12, 8, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1);
  EXPECT_FALSE(a.sameStorage(b));
  // The second argument makes the comparison ignore an sRGB difference between the types.
  EXPECT_TRUE(a.sameStorage(b, true));
  EXPECT_TRUE(a.sameSize(b));
  Image c(12, 7, 1, R8G8B8A8, IMAGE_SOFT, 1);
  // The visible heights 8 and 7 make sameSize false, while sameStorage still holds.
  EXPECT_FALSE(a.sameSize(c));
  EXPECT_TRUE(a.sameStorage(c));
}

TEST_F(SoftImage, DeviceModesNeedTheDevice) {
  Image image;
  // Without a device the request has to fail normally and leave the image empty.
  EXPECT_FALSE(image.create(4, 4, 1, R8G8B8A8, IMAGE_2D));
  EXPECT_FALSE(image.createTry(4, 4, 1, ETC2, IMAGE_2D));
  EXPECT_EQ(image.type, None);
}

TEST(ImageErrors, MustCreateNamesTheRequest) {
  EXPECT_EQ(std::u16string(Image::CreateErrorText(300, 200, 1, R8G8B8A8, IMAGE_2D)()),
            u"Can't create texture 300x200x1, type R8G8B8A8, mode 0.");
  EXPECT_EQ(std::u16string(Image::CreateErrorText(4, 4, 1, IMAGE_TYPE_UNUSED, IMAGE_SOFT)()),
            u"Can't create texture 4x4x1, type ?, mode 3.");
  // The language is a global of the application, so it is saved here and put back for the tests
  // that follow.
  Byte language = MainApp.language;
  MainApp.language = 21;
  EXPECT_EQ(std::u16string(Image::CreateErrorText(300, 200, 1, R8G8B8A8, IMAGE_2D)()),
            u"Nie można utworzyć tekstury 300x200x1, typ R8G8B8A8, tryb 0.");
  MainApp.language = language;
}

TEST(ImageErrorsDeathTest, MustCreateEndsTheProgram) {
  BindDevice(nullptr);
  // The statement runs in a child process, so ending the program does not end the test run. The
  // text is matched as a regular expression against the child's error output, hence the escaped
  // dot.
  EXPECT_EXIT(Image().mustCreate(300, 200, 1, R8G8B8A8, IMAGE_2D, 1),
              ::testing::ExitedWithCode(255), "Can't create texture 300x200x1, type R8G8B8A8, mode 0\\.");
}

// Device images on the null device, guarded by a stand-in display lock.
class DeviceImage : public ::testing::Test {
 protected:
  void SetUp() override { BindDevice(&device); }
  void TearDown() override { BindDevice(nullptr); }
  // Images inside a test body are destroyed before TearDown unbinds this device, and the device
  // itself goes last, with the fixture.
  Platform::GpuNullDevice device;
};

TEST_F(DeviceImage, BC1ReadsBackItsBlocks) {
  Image source(10, 6, 1, BC1, IMAGE_SOFT, 1);
  std::vector<Byte> blocks = Pattern(48, 3);
  std::memcpy(source.memory, blocks.data(), 48);

  Image image;
  ASSERT_TRUE(image.create(10, 6, 1, BC1, IMAGE_2D, 1, 1, &source));
  EXPECT_EQ(image.hwType, BC1);
  EXPECT_EQ(image.hwSize.x, 12);
  EXPECT_EQ(image.hwSize.y, 8);
  EXPECT_NE(image.texture, nullptr);
  EXPECT_NE(image.view, nullptr);
  // A device image has no CPU pointer except while it is locked.
  EXPECT_EQ(image.data, nullptr);

  ASSERT_TRUE(image.lockRead());
  EXPECT_EQ(image.pitch, 24u);
  // One slice is 2 block rows of 24 bytes.
  EXPECT_EQ(image.slicePitch, 48u);
  EXPECT_EQ(std::memcmp(image.data, blocks.data(), 48), 0);
  image.unlock();
  EXPECT_EQ(image.data, nullptr);

  // Written through setMipData, read back the same.
  std::vector<Byte> other = Pattern(48, 100);
  ASSERT_TRUE(image.setMipData(other.data(), 24, 0, 0));
  ASSERT_TRUE(image.lockRead());
  EXPECT_EQ(std::memcmp(image.data, other.data(), 48), 0);
  image.unlock();
}

TEST_F(DeviceImage, ETC2FallsBackToRGBA) {
  Image image;
  // The last argument allows another stored type when the device lacks the requested one; with
  // false, below, the same request fails.
  ASSERT_TRUE(image.createTry(10, 6, 1, ETC2, IMAGE_2D, 1, true));
  EXPECT_EQ(image.type, ETC2);
  EXPECT_EQ(image.hwType, R8G8B8A8);
  // The size is still rounded to the 4 x 4 blocks of ETC2, although the stored type has no blocks.
  EXPECT_EQ(image.hwSize.x, 12);
  EXPECT_EQ(image.hwSize.y, 8);
  EXPECT_EQ(image.size.x, 10);
  EXPECT_EQ(image.size.y, 6);
  EXPECT_TRUE(image.partial);
  EXPECT_EQ(image.bytePP, 4);

  // Rows of the visible 10 x 6 only: the device never reads past them, the padding is zero.
  std::vector<Byte> pixels = Pattern(10 * 6 * 4, 9);
  // The vector holds exactly 6 rows of 40 bytes, while the stored level has 8 rows of 48. Copying
  // by the stored size would read past its end.
  ASSERT_TRUE(image.setMipData(pixels.data(), 40, 0, 0));
  ASSERT_TRUE(image.lockRead());
  EXPECT_EQ(image.pitch, 48u);
  for (Int y = 0; y < 8; ++y) {
    const Byte *row = image.data + y * 48;
    if (y < 6) {
      EXPECT_EQ(std::memcmp(row, pixels.data() + y * 40, 40), 0) << y;
    }
    // Visible rows are checked from byte 40, the two padding rows from byte 0.
    for (Int x = (y < 6 ? 40 : 0); x < 48; ++x) ASSERT_EQ(row[x], 0) << x << "," << y;
  }
  image.unlock();

  Image srgb;
  ASSERT_TRUE(srgb.createTry(10, 6, 1, ETC2_SRGB, IMAGE_2D, 1, true));
  EXPECT_EQ(srgb.hwType, R8G8B8A8_SRGB);
  EXPECT_FALSE(srgb.createTry(10, 6, 1, ETC2, IMAGE_2D, 1, false));
  EXPECT_EQ(srgb.type, None);
}

TEST_F(DeviceImage, LockNesting) {
  Image image(4, 4, 1, R8G8B8A8, IMAGE_2D, 1);
  ASSERT_TRUE(image.lock(LOCK_WRITE));
  for (Int i = 0; i < 64; ++i) image.data[i] = Byte(i);
  image.unlock();

  // Clears the call counts, so the upload made by the write lock above is not counted.
  device.resetCalls();
  ASSERT_TRUE(image.lock(LOCK_READ));
  EXPECT_EQ(image.data[5], 5);
  // A read lock writes nothing back when it ends, so a nested request to write would lose its
  // changes and is refused. The refusal must not touch the count.
  EXPECT_FALSE(image.lock(LOCK_WRITE));
  EXPECT_FALSE(image.lock(LOCK_READ_WRITE));
  EXPECT_EQ(image.lockCount, 1);
  image.unlock();
  EXPECT_EQ(device.calls("updateTexture"), 0);  // a read lock writes nothing back

  ASSERT_TRUE(image.lock(LOCK_READ_WRITE));
  // Reading inside a read-write lock is fine, since the outer lock already covers it.
  EXPECT_TRUE(image.lock(LOCK_READ));
  EXPECT_FALSE(image.lock(LOCK_NONE));
  EXPECT_EQ(image.lockCount, 2);
  image.data[0] = 200;
  image.unlock();
  EXPECT_EQ(device.calls("updateTexture"), 0);
  // Only the last unlock uploads, and it does so once for all nested locks.
  image.unlock();
  EXPECT_EQ(image.lockCount, 0);
  EXPECT_EQ(device.calls("updateTexture"), 1);
  ASSERT_TRUE(image.lockRead());
  EXPECT_EQ(image.data[0], 200);
  image.unlock();
}

TEST_F(DeviceImage, ModesThatCannotBeLockedAndStaging) {
  Image rtCube;
  ASSERT_TRUE(rtCube.create(4, 4, 1, R8G8B8A8, IMAGE_RT_CUBE, 1));
  EXPECT_FALSE(rtCube.lock(LOCK_READ));
  Image depth;
  ASSERT_TRUE(depth.create(4, 4, 1, D24S8, IMAGE_DS_TEX, 1));
  EXPECT_NE(depth.view, nullptr);
  EXPECT_FALSE(depth.lock(LOCK_READ));

  Image staging;
  ASSERT_TRUE(staging.create(4, 4, 1, R8G8B8A8, IMAGE_STAGING, 1));
  EXPECT_EQ(staging.view, nullptr);
  device.resetCalls();
  // A staging image is mapped in place: one map on lock, one unmap on unlock, after which the
  // pointer is gone.
  ASSERT_TRUE(staging.lock(LOCK_WRITE));
  EXPECT_EQ(device.calls("map"), 1);
  EXPECT_EQ(staging.pitch, 16u);
  staging.data[0] = 9;
  staging.unlock();
  EXPECT_EQ(device.calls("unmap"), 1);
  EXPECT_EQ(staging.data, nullptr);
  ASSERT_TRUE(staging.lockRead());
  EXPECT_EQ(staging.data[0], 9);
  staging.unlock();
}

TEST_F(DeviceImage, CubeFacesAndVolumeSlices) {
  Image source(4, 4, 1, R8, IMAGE_SOFT_CUBE, 1);
  // Each face gets its own value, 10 plus its number, so face 4 must read 14.
  for (Int f = 0; f < 6; ++f) std::memset(source.softData(0, f), 10 + f, 16);
  Image cube;
  ASSERT_TRUE(cube.create(4, 4, 1, R8, IMAGE_CUBE, 1, 1, &source));
  ASSERT_TRUE(cube.lockRead(0, 4));
  EXPECT_EQ(cube.lockFace, 4);
  EXPECT_EQ(cube.data[15], 14);
  EXPECT_FALSE(cube.lockRead(0, 3));
  cube.unlock();

  Image volumeSource(4, 4, 2, R8, IMAGE_SOFT, 1);
  std::memset(volumeSource.memory, 1, 16);
  std::memset(volumeSource.memory + 16, 2, 16);
  Image volume;
  ASSERT_TRUE(volume.create(4, 4, 2, R8, IMAGE_3D, 1, 1, &volumeSource));
  ASSERT_TRUE(volume.lockRead());
  EXPECT_EQ(volume.lockSize.z, 2);
  // Slices of 4 x 4 one-byte pixels lie 16 bytes apart, so data[16] is the first pixel of slice 1.
  EXPECT_EQ(volume.slicePitch, 16u);
  EXPECT_EQ(volume.data[0], 1);
  EXPECT_EQ(volume.data[16], 2);
  volume.unlock();
}

TEST_F(DeviceImage, CaptureCopiesLevelZero) {
  Image source(4, 2, 1, R8G8B8A8, IMAGE_2D, 1);
  std::vector<Byte> bytes = Pattern(32, 5);
  ASSERT_TRUE(source.setMipData(bytes.data(), 16, 0, 0));
  Image shot;
  ASSERT_TRUE(shot.capture(source));
  // The capture turns the target into a staging image, which the CPU can then lock for reading.
  EXPECT_EQ(shot.mode, IMAGE_STAGING);
  ASSERT_TRUE(shot.lockRead());
  EXPECT_EQ(std::memcmp(shot.data, bytes.data(), 32), 0);
  shot.unlock();
  Image soft(4, 2, 1, R8G8B8A8, IMAGE_SOFT, 1);
  // A software image has no texture to copy from.
  EXPECT_FALSE(shot.capture(soft));
}

TEST_F(DeviceImage, DeleteReleasesAndWritesBack) {
  Platform::GpuStats before = device.stats();
  {
    Image image(4, 4, 1, R8G8B8A8, IMAGE_2D, 1);
    EXPECT_EQ(device.stats().textures, before.textures + 1);
    ASSERT_TRUE(image.lock(LOCK_WRITE));
    // Counting starts with the lock still held, so the one update seen after the scope is the
    // destructor's write-back.
    device.resetCalls();
  }
  EXPECT_EQ(device.calls("updateTexture"), 1);
  EXPECT_EQ(device.stats().textures, before.textures);
  EXPECT_EQ(device.stats().views, before.views);
}

TEST_F(DeviceImage, VolumesAndFullChains) {
  Image image;
  EXPECT_FALSE(image.create(4, 4, 4, R8, IMAGE_2D, 1));
  ASSERT_TRUE(image.create(4, 4, 4, R8, IMAGE_3D, 1));
  EXPECT_EQ(image.hwSize.z, 4);
  ASSERT_TRUE(image.create(16, 16, 1, R8G8B8A8, IMAGE_2D, 0));
  EXPECT_EQ(image.mips, 5);
  ASSERT_TRUE(image.create(16, 16, 1, R8G8B8A8, IMAGE_2D, 20));
  EXPECT_EQ(image.mips, 5);
  // Same shape again: no device work.
  device.resetCalls();
  // The request says 20 levels and the image has 5. The count must be cut before the two are
  // compared, or each repeated call would build the texture anew.
  ASSERT_TRUE(image.create(16, 16, 1, R8G8B8A8, IMAGE_2D, 20));
  EXPECT_EQ(device.calls(), 0);
}

// A device without the single-channel block format and without sampled depth buffers.
class PickyDevice : public Platform::GpuNullDevice {
 public:
  Platform::GpuTexture *createTexture(const Platform::GpuTextureDesc &desc,
                                      const Platform::GpuSubresourceData *init) override {
    // A null texture is how a device refuses a request; everything else goes to the null device.
    if (desc.format == 80 || desc.format == 79) return nullptr;
    // Refuses the combination of the two uses only, so a depth buffer without a shader view can
    // still be made.
    if ((desc.bind & Platform::GPU_BIND_DEPTH_STENCIL) && (desc.bind & Platform::GPU_BIND_SHADER_RESOURCE))
      return nullptr;
    return GpuNullDevice::createTexture(desc, init);
  }
};

TEST(DeviceImageFallback, RefusedFormatsAndDepthViews) {
  PickyDevice device;
  BindDevice(&device);
  {
    Image bc4;
    ASSERT_TRUE(bc4.createTry(10, 6, 1, BC4, IMAGE_2D, 1, true));
    EXPECT_EQ(bc4.type, BC4);
    // BC4 holds one channel, so its replacement is the one channel type R8, at the size rounded
    // for blocks.
    EXPECT_EQ(bc4.hwType, R8);
    EXPECT_EQ(bc4.hwSize.x, 12);
    EXPECT_EQ(bc4.hwSize.y, 8);
    EXPECT_EQ(bc4.size.x, 10);

    // A plain depth buffer does without its shader view; the sampled kind needs it.
    Image depth;
    // The first attempt, with a shader view, is refused by this device, and creation goes on
    // without the view.
    ASSERT_TRUE(depth.create(8, 8, 1, D24S8, IMAGE_DS, 1));
    EXPECT_NE(depth.texture, nullptr);
    EXPECT_EQ(depth.view, nullptr);
    EXPECT_FALSE(depth.create(8, 8, 1, D24S8, IMAGE_DS_TEX, 1));
    EXPECT_EQ(depth.texture, nullptr);
  }
  BindDevice(nullptr);
  // The scope above has ended, so its images must have given back their textures, including those
  // of failed attempts.
  EXPECT_EQ(device.stats().textures, 0);
}

// Stands in for the file reader: it knows one path, fills a 2 x 2 image, and returns false for
// others as a missing file would.
Bool FakeReader(Image &image, const String &path) {
  if (std::u16string(path()) != u"Img/red.img") return false;
  if (!image.create(2, 2, 1, R8G8B8A8, IMAGE_SOFT, 1)) return false;
  std::memset(image.memory, 0x7f, 16);
  return true;
}

TEST(ImageCache, LoadsThroughTheInstalledReader) {
  BindDevice(nullptr);
  Image image;
  // With no reader installed, load reports failure instead of calling a null pointer.
  ImageFileReader = nullptr;
  EXPECT_FALSE(image.load(String(u"Img/red.img")));
  ImageFileReader = FakeReader;
  EXPECT_FALSE(image.load(String(u"Img/blue.img")));
  Image *cached = Images.acquire(u"Img/red.img");
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->type, R8G8B8A8);
  EXPECT_EQ(cached->memory[3], 0x7f);
  EXPECT_EQ(Images.acquire(u"Img/blue.img"), nullptr);
  // Gives back the reference taken by acquire. The failed acquire returned null and has nothing to
  // release.
  Images.releaseRef(cached);
  // The reader is a global, so it is removed again for later tests.
  ImageFileReader = nullptr;
}

// The OpenGL device on a hidden window (the test runner sets SDL_VIDEODRIVER=offscreen).
class GLImage : public ::testing::Test {
 protected:
  // A skip here leaves out the test body, but TearDown still runs. Both pointers therefore start
  // as null, and TearDown has to cope with either of them missing.
  void SetUp() override {
    if (!Platform::VideoInit()) GTEST_SKIP() << "no video driver";
    window = Platform::WindowCreate(u"image test", 0, 0, 64, 64, Platform::WINDOW_HIDDEN);
    if (!window || !Platform::WindowOpenGL(window)) GTEST_SKIP() << "no OpenGL window";
    device = Platform::GpuCreateGL(window, true);
    if (!device) GTEST_SKIP() << "no OpenGL context";
    BindDevice(device);
  }
  void TearDown() override {
    // The order matters: unbind first, then delete the device, and destroy the window last,
    // because the OpenGL context was created on it.
    BindDevice(nullptr);
    delete device;
    if (window) Platform::WindowDestroy(window);
  }
  Platform::NativeWindow *window = nullptr;
  Platform::GpuDevice *device = nullptr;
};

TEST_F(GLImage, SupportBC1AndETC2) {
  EXPECT_FALSE(ImageTypes[R9G9B9E5F].support & IMAGE_SUPPORT_RT);
  EXPECT_FALSE(ImageTypes[BC1].support & IMAGE_SUPPORT_3D);
  // No use of ETC2 is supported on this device, which is what forces the fallback tested below.
  EXPECT_EQ(ImageTypes[ETC2].support, 0);
  {
    Image source(10, 6, 1, BC1, IMAGE_SOFT, 1);
    std::vector<Byte> blocks = Pattern(48, 11);
    std::memcpy(source.memory, blocks.data(), 48);
    Image image;
    ASSERT_TRUE(image.create(10, 6, 1, BC1, IMAGE_2D, 1, 1, &source));
    EXPECT_EQ(image.hwType, BC1);
    ASSERT_TRUE(image.lockRead());
    EXPECT_EQ(image.pitch, 24u);
    EXPECT_EQ(std::memcmp(image.data, blocks.data(), 48), 0);
    image.unlock();

    Image etc;
    ASSERT_TRUE(etc.createTry(10, 6, 1, ETC2, IMAGE_2D, 1, true));
    EXPECT_EQ(etc.type, ETC2);
    EXPECT_EQ(etc.hwType, R8G8B8A8);
    // This source has the full stored width, 12 pixels or 48 bytes per row, unlike the tight rows
    // in the null device test.
    std::vector<Byte> pixels = Pattern(12 * 8 * 4, 2);
    ASSERT_TRUE(etc.setMipData(pixels.data(), 12 * 4, 0, 0));
    ASSERT_TRUE(etc.lockRead());
    // The visible 10 x 6 part comes back; the padding was written as zero.
    for (Int y = 0; y < 6; ++y)
      EXPECT_EQ(std::memcmp(etc.data + y * etc.pitch, pixels.data() + y * 48, 40), 0) << y;
    // Byte 40 is the first padding byte of row 0. The pattern holds (2 + 40 * 7) mod 256 = 26
    // there, so a 0 proves that the padding was not copied.
    EXPECT_EQ(etc.data[40], 0);
    etc.unlock();
  }
}

}  // namespace
}  // namespace Ko
