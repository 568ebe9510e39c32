/*
 * Saves images into Files and loads them back, and feeds the loader hand-built IMG and GFX bytes,
 * checking shape, type, pixels, file position and memory blocks. Software images run without a
 * device; one fixture puts a null device behind Display for the device modes, and another opens a
 * hidden window so that a load can run beside rendering. A counting cipher inside a File shows how
 * many transfers a save or load made and which bytes it skipped. Display::device, the type support
 * and the size limit are global, so the fixtures that set them must also reset them.
 */
#include "engine/graphics/image_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "engine/platform/gpu/gpu_null.h"
#include "engine/platform/sdl/window_sdl.h"
#include "support/temp_folder.h"
#include "image_file_fixtures.h"

namespace Ko {
namespace {
using Test::GfxFile;
using Test::ImgFile;
using Test::Pattern;

// Every get and put of a memory File passes its bytes through the cipher once, so the calls it
// sees are the File's reads and writes.
class CountingCipher : public Cipher {
 public:
  // One size per transfer, in order. Clear it between a save and a load to count them apart.
  std::vector<Long> calls;
  void encrypt(void *dest, const void *src, Long size, Int) override { pass(dest, src, size); }
  void decrypt(void *dest, const void *src, Long size, Int) override { pass(dest, src, size); }
  Long total() const {
    Long n = 0;
    for (Long c : calls) n += c;
    return n;
  }
  Int callsOf(Long size) const {
    Int n = 0;
    for (Long c : calls) n += c == size;
    return n;
  }

 private:
  void pass(void *dest, const void *src, Long size) {
    // The bytes pass through unchanged, so the file stays readable as plain IMG. Source and
    // destination may be the same buffer or overlap.
    if (dest != src) std::memmove(dest, src, size_t(size));
    calls.push_back(size);
  }
};

// The 4-byte magic, then 16 bytes for version, three 4-byte sides, type, mode and levels, then the
// pixels. It holds where the image's memory has the same layout as the file, as with software
// images.
Long FileBytes(Image &image) { return 4 + 16 + image.memUsage(); }

// Device images on the null device.
class NullDeviceImages : public ::testing::Test {
 protected:
  void SetUp() override {
    Display::device = &device;
    ImageTypesSetSupport(&device);
  }
  void TearDown() override {
    // Tests set the limit and don't restore it; left in place, it would shrink the images of later
    // tests.
    ImageLoadSizeLimit = 0;
    // The device is a member of the fixture and dies with it, so the global pointer must be
    // cleared first.
    Display::device = nullptr;
    ImageTypesSetSupport(nullptr);
  }
  Platform::GpuNullDevice device;
};

TEST(ImageFile, SoftImagesRoundTripWithOneWriteAndOneRead) {
  struct Case {
    const char *what;
    Int w, h, d;
    ImageType type;
    ImageMode mode;
    Int mips;
  };
  // Levels of 0 ask for the full chain. The first case has 8x4, 4x2, 2x1 and 1x1, which is 43
  // texels or 172 bytes, so its file takes 192. The others cover faces, depth and rows of an odd
  // length.
  const Case cases[] = {
      {"RGBA chain", 8, 4, 1, R8G8B8A8, IMAGE_SOFT, 0},
      {"BC1 cube", 8, 8, 1, BC1, IMAGE_SOFT_CUBE, 0},
      {"F32 volume", 4, 4, 4, F32, IMAGE_SOFT, 2},
      {"odd RGB", 5, 3, 1, R8G8B8, IMAGE_SOFT, 0},
  };
  for (const Case &c : cases) {
    Image image;
    ASSERT_TRUE(image.create(c.w, c.h, c.d, c.type, c.mode, c.mips)) << c.what;
    // Varying bytes reveal a level or face written to the wrong place, which a constant fill would
    // hide.
    const std::vector<Byte> bytes = Pattern(image.memUsage(), 5);
    std::memcpy(image.memory, bytes.data(), bytes.size());

    CountingCipher cipher;
    File f;
    // The memory file is opened at exactly the expected size.
    f.writeMemFixed(Int(FileBytes(image)), &cipher);
    ASSERT_TRUE(image.save(f)) << c.what;
    EXPECT_EQ(f.pos(), FileBytes(image)) << c.what;
    // One transfer has the size of all the pixels, so the levels were not written one by one. The
    // total then leaves just 20 bytes for the magic and the header.
    EXPECT_EQ(cipher.callsOf(image.memUsage()), 1) << c.what;
    EXPECT_EQ(cipher.total(), FileBytes(image)) << c.what;
    // Known from the shape alone, by a writer that leaves the image's place to fill in later.
    ImageHeader shape;
    // The levels come from the image, not the case, where 0 only stands for a full chain.
    shape.width = c.w, shape.height = c.h, shape.depth = c.d, shape.mips = image.mips;
    shape.type = c.type, shape.mode = c.mode;
    EXPECT_EQ(ImageFileBytes(shape), f.pos()) << c.what;
    // The header at its fixed offsets.
    const Byte *file = f.memory();
    EXPECT_EQ(file[4], 0);
    // The sides are little-endian, so the low byte of the width is at 5 and holds these small
    // widths whole. Height and depth follow at 9 and 13.
    EXPECT_EQ(file[5], c.w);
    EXPECT_EQ(file[17], c.type);
    EXPECT_EQ(file[18], c.mode);
    EXPECT_EQ(file[19], image.mips);

    cipher.calls.clear();
    ASSERT_TRUE(f.pos(0));
    Image back;
    ASSERT_TRUE(back.load(f)) << c.what;
    EXPECT_EQ(f.pos(), FileBytes(image)) << c.what;
    EXPECT_EQ(cipher.callsOf(image.memUsage()), 1) << c.what;
    EXPECT_EQ(cipher.total(), FileBytes(image)) << c.what;
    EXPECT_EQ(back.type, c.type);
    EXPECT_EQ(back.mode, c.mode);
    EXPECT_EQ(back.mips, image.mips);
    EXPECT_EQ(back.size, image.size);
    ASSERT_EQ(back.memUsage(), image.memUsage());
    EXPECT_EQ(std::memcmp(back.memory, bytes.data(), bytes.size()), 0) << c.what;
  }
}

TEST(ImageFile, BlockImagesStoreWholeBlocks) {
  Image image;
  ASSERT_TRUE(image.create(5, 5, 1, BC1, IMAGE_SOFT, 1));
  // BC1 stores blocks of 4x4 texels in 8 bytes, so 5x5 is rounded up to 8x8: two by two blocks, 32
  // bytes.
  EXPECT_EQ(image.hwSize, VecI(8, 8, 1));
  const std::vector<Byte> blocks = Pattern(32, 9);
  std::memcpy(image.memory, blocks.data(), 32);
  File f;
  f.writeMem();
  ASSERT_TRUE(image.save(f));
  // Level 0 is two rows of two 8-byte blocks.
  EXPECT_EQ(f.size(), 4 + 16 + 2 * 16);
  ASSERT_TRUE(f.pos(0));
  Image back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.size, VecI(5, 5, 1));
  EXPECT_EQ(std::memcmp(back.memory, blocks.data(), 32), 0);
}

// An empty image saves a header of nothing, which loads as an empty image again (an area file
// writes one for a missing heightmap); a header of no size but a type or levels stays damaged.
TEST(ImageFile, AnEmptyImageSavesAndLoadsBackEmpty) {
  Image empty;
  File f;
  f.writeMem();
  ASSERT_TRUE(empty.save(f));
  // Bytes after the header show that load stops at 20 and leaves the rest to the next reader.
  f.put("after", 5);
  ASSERT_TRUE(f.pos(0));
  Image back;
  // The target holds pixels beforehand, so a load that succeeds without emptying it would be
  // noticed.
  ASSERT_TRUE(back.create(2, 2, 1, R8G8B8A8, IMAGE_SOFT, 1));
  ASSERT_TRUE(back.load(f));
  EXPECT_FALSE(back.is());
  EXPECT_EQ(f.pos(), 20);
  for (const std::vector<Byte> &bytes : {ImgFile(0, 0, 0, R8, IMAGE_SOFT, 0), ImgFile(0, 0, 0, 0, IMAGE_SOFT, 1)}) {
    File g(bytes.data(), Int(bytes.size()));
    Image damaged;
    EXPECT_FALSE(damaged.load(g));
  }
}

TEST(ImageFile, NoStoredLevelsGiveAZeroedFullChain) {
  Image image;
  ASSERT_TRUE(image.create(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 0));
  std::memset(image.memory, 0xFF, size_t(image.memUsage()));  // a same-shaped image keeps its memory
  const std::vector<Byte> bytes = ImgFile(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 0);
  File f(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(image.load(f));
  // The levels are 8, 4, 2 and 1. None of them is in the file, so the position ends right after
  // the 20-byte header.
  EXPECT_EQ(image.mips, 4);
  EXPECT_EQ(f.pos(), 20);
  for (Long i = 0; i < image.memUsage(); ++i) ASSERT_EQ(image.memory[i], 0) << i;
}

TEST(ImageFile, DamagedFilesFailWithoutAllocating) {
  struct Case {
    const char *what;
    std::vector<Byte> bytes;
  };
  // 16384 * 16384 texels of 16 bytes are 2^32 bytes. The size must be computed without wrapping in
  // 32 bits, or it would seem to fit.
  std::vector<Byte> huge = ImgFile(16384, 16384, 1, F32_4, IMAGE_SOFT, 1);
  huge.resize(100);  // 4 GB asked of a 100-byte file
  // Most cases spoil one header field and carry enough pixels, so that the field itself is the
  // reason for the failure. The short-pixel case is one byte below the 64 that 4 * 4 * 4 needs.
  const Case cases[] = {
      {"width 0", ImgFile(0, 4, 1, R8G8B8A8, IMAGE_SOFT, 1, Pattern(64))},
      {"width beyond the largest side", ImgFile(16385, 1, 1, R8, IMAGE_SOFT, 1, Pattern(16385))},
      {"type 48", ImgFile(4, 4, 1, 48, IMAGE_SOFT, 1, Pattern(64))},
      {"type 66", ImgFile(4, 4, 1, 66, IMAGE_SOFT, 1, Pattern(64))},
      {"mode 5", ImgFile(4, 4, 1, R8G8B8A8, 5, 1, Pattern(64))},
      {"depth of a flat image", ImgFile(4, 4, 2, R8G8B8A8, IMAGE_2D, 1, Pattern(128))},
      {"cube of 3 x 2 faces", ImgFile(3, 2, 1, R8G8B8A8, IMAGE_SOFT_CUBE, 1, Pattern(144))},
      {"4 GB of 100 bytes", huge},
      {"empty chain of 4 GB", ImgFile(16384, 16384, 1, F32_4, IMAGE_SOFT, 0)},
      // 170 million texels of nothing stored, which once were decoded into a soft image
      {"empty chain of 16 x 2588 x 4107 BC1", ImgFile(16, 2588, 4107, BC1, IMAGE_SOFT, 0)},
      {"empty chain of 1024 x 1024 RGBA", ImgFile(1024, 1024, 1, R8G8B8A8, IMAGE_SOFT, 0)},
      {"short pixels", ImgFile(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1, Pattern(63))},
      {"version 1", [] {
         std::vector<Byte> b = ImgFile(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1, Pattern(64));
         // Byte 4, right after the magic, is the version; IMG is accepted with version 0.
         b[4] = 1;
         return b;
       }()},
      {"short header", std::vector<Byte>{'I', 'M', 'G', 0, 0, 4, 0}},
      {"no magic", std::vector<Byte>{'I', 'M', 'X', 0, 0}},
      {"GFX version 5", GfxFile(5, 4, 4, 1, 2, IMAGE_SOFT, 1, Pattern(64))},
      {"GFX 1 of 4 GB", GfxFile(1, 16384, 16384, 1, 26, IMAGE_SOFT, 1, Pattern(100))},
      {"GFX 2 mode 7", GfxFile(2, 4, 4, 1, 2, 7, 1, Pattern(64))},
      {"GFX 4 unknown code", GfxFile(4, 4, 4, 1, 32, IMAGE_SOFT, 1, Pattern(64))},
  };
  {  // the log's first line opens its file; that block stays
    Image warm;
    File f(cases[0].bytes.data(), Int(cases[0].bytes.size()));
    warm.load(f);
  }
  for (const Case &c : cases) {
    Image image;
    // The count is taken after the Image exists and must be the same after the failed load, so
    // everything allocated on the way has to be freed again.
    const Int blocks = MemBlocks();
    File f(c.bytes.data(), Int(c.bytes.size()));
    EXPECT_FALSE(image.load(f)) << c.what;
    EXPECT_FALSE(image.is()) << c.what;
    EXPECT_EQ(MemBlocks(), blocks) << c.what;
  }
  // A failed load releases what the image held.
  Image held;
  // An image that already has pixels must not keep them after a failure, or the caller would take
  // the old content for the new.
  ASSERT_TRUE(held.create(2, 2, 1, R8G8B8A8, IMAGE_SOFT, 1));
  File f(cases[2].bytes.data(), Int(cases[2].bytes.size()));
  EXPECT_FALSE(held.load(f));
  EXPECT_FALSE(held.is());
  EXPECT_EQ(held.memory, nullptr);
}

TEST(ImageFile, ReaderOpensNamedFiles) {
  Ko::Test::TempFolder folder("ko_image_file_");
  // The reader is a global function pointer. It is put back at the end so that other tests see
  // what they had before.
  const ImageFileReaderFunc saved = ImageFileReader;
  ImageFilesInstall();
  Image image;
  ASSERT_TRUE(image.create(3, 2, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1));
  std::memset(image.memory, 0x5A, size_t(image.memUsage()));
  File f;
  ASSERT_TRUE(f.write(folder.name("a.img")));
  ASSERT_TRUE(image.save(f));
  // The file is closed before it is loaded by name, so that all its bytes are written out.
  ASSERT_TRUE(f.close());
  Image back;
  EXPECT_TRUE(back.load(folder.name("a.img")));
  EXPECT_EQ(back.type, R8G8B8A8_SRGB);
  // 3 * 2 pixels of 4 bytes are 24 bytes, so index 23 is the last one.
  EXPECT_EQ(back.memory[23], 0x5A);
  // The image still holds a.img here, so the check that follows also covers its release when the
  // file is missing.
  EXPECT_FALSE(back.load(folder.name("missing.img")));
  EXPECT_FALSE(back.is());
  ImageFileReader = saved;
}

TEST_F(NullDeviceImages, TheSizeLimitSkipsStoredLevels) {
  // 2048 x 2048 with 12 levels, each level's bytes marked with its number.
  std::vector<Byte> pixels;
  // ImageMipFaceSize gives the bytes of one level, and resize appends that many copies of the
  // level's number plus one.
  for (Int m = 0; m < 12; ++m) pixels.resize(pixels.size() + size_t(ImageMipFaceSize(2048, 2048, 1, m, R8G8B8A8)), Byte(m + 1));
  std::vector<Byte> bytes = ImgFile(2048, 2048, 1, R8G8B8A8, IMAGE_2D, 12, pixels);
  const Long level0 = ImageMipFaceSize(2048, 2048, 1, 0, R8G8B8A8);

  // The 2048 level is over the limit and the 1024 level just meets it, so loading starts at stored
  // level 1 and 11 of the 12 levels remain.
  ImageLoadSizeLimit = 1024;
  CountingCipher cipher;
  File f;
  f.readMem(bytes.data(), Int(bytes.size()), &cipher);
  Image image;
  ASSERT_TRUE(image.load(f));
  EXPECT_EQ(image.mode, IMAGE_2D);
  EXPECT_EQ(image.size, VecI(1024, 1024, 1));
  EXPECT_EQ(image.mips, 11);
  EXPECT_EQ(f.pos(), Long(bytes.size()));
  // Level 0 was skipped by seeking, the other eleven came in one read.
  EXPECT_EQ(cipher.total(), Long(bytes.size()) - level0);
  EXPECT_EQ(cipher.callsOf(ImageSize(1024, 1024, 1, R8G8B8A8, IMAGE_2D, 11)), 1);
  ASSERT_TRUE(image.lockRead(0));
  // The image's level 0 is the file's level 1, marked 2; its level 10 is the file's last, marked
  // 12.
  EXPECT_EQ(image.data[0], 2);
  image.unlock();
  ASSERT_TRUE(image.lockRead(10));
  EXPECT_EQ(image.data[0], 12);
  image.unlock();

  // Software images and a limit of 0 keep the stored size.
  bytes[18] = IMAGE_SOFT;
  File soft(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(image.load(soft));
  EXPECT_EQ(image.size, VecI(2048, 2048, 1));
  bytes[18] = IMAGE_2D;
  ImageLoadSizeLimit = 0;
  File unlimited(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(image.load(unlimited));
  EXPECT_EQ(image.size, VecI(2048, 2048, 1));
  EXPECT_EQ(image.mips, 12);
}

TEST_F(NullDeviceImages, ALevelTooLargeIsResampled) {
  std::vector<Byte> pixels;
  for (Int i = 0; i < 1000 * 1000; ++i) pixels.insert(pixels.end(), {30, 60, 90, 255});
  const std::vector<Byte> bytes = ImgFile(1000, 1000, 1, R8G8B8A8, IMAGE_2D, 1, pixels);
  // The file has a single level, so there is no smaller one to start from. The side is halved from
  // 1000 to 500, which is within 512.
  ImageLoadSizeLimit = 512;
  File f(bytes.data(), Int(bytes.size()));
  Image image;
  ASSERT_TRUE(image.load(f));
  EXPECT_EQ(image.size, VecI(500, 500, 1));
  EXPECT_EQ(image.mips, 1);
  ASSERT_TRUE(image.lockRead());
  // The first, middle and last pixels. The index treats rows as unpadded, 500 * 4 = 2000 bytes
  // each. Filtering may round a colour by one, but full alpha must stay exact.
  for (Int at : {0, 250 * 500 + 250, 500 * 500 - 1}) {
    const Byte *p = image.data + Long(at) * 4;
    EXPECT_NEAR(p[0], 30, 1) << at;
    EXPECT_NEAR(p[1], 60, 1) << at;
    EXPECT_NEAR(p[2], 90, 1) << at;
    EXPECT_EQ(p[3], 255) << at;
  }
  image.unlock();
}

TEST_F(NullDeviceImages, TypesTheDeviceRefusesTakeTheirSubstitute) {
  const std::vector<Byte> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  const std::vector<Byte> bytes = ImgFile(4, 2, 1, R8G8B8, IMAGE_2D, 1, rgb);
  File f(bytes.data(), Int(bytes.size()));
  Image image;
  ASSERT_TRUE(image.load(f));
  EXPECT_EQ(image.type, R8G8B8);
  // The type stays what the file said, while hwType is what the device really holds.
  EXPECT_EQ(image.hwType, R8G8B8A8);
  EXPECT_EQ(image.mode, IMAGE_2D);
  ASSERT_TRUE(image.lockRead());
  for (Int i = 0; i < 8; ++i) {
    // Source pixels take 3 bytes and loaded ones 4. Pixel 5 is row 1, column 1: its red comes from
    // rgb[15], which is 16, and its alpha is filled in as 255.
    const Byte *p = image.data + (i / 4) * image.pitch + (i % 4) * 4;
    EXPECT_EQ(p[0], rgb[size_t(i * 3)]) << i;
    EXPECT_EQ(p[2], rgb[size_t(i * 3 + 2)]) << i;
    EXPECT_EQ(p[3], 255) << i;
  }
  image.unlock();

  // Without an encoder a substitute's pixels are what is saved, under the substitute's type.
  Image etc;
  ASSERT_TRUE(etc.createTry(10, 6, 1, ETC2, IMAGE_2D, 1, true));
  ASSERT_EQ(etc.hwType, R8G8B8A8);
  // The ETC2 image is 10x6 but covers whole 4x4 blocks, so the substitute's data is given as 12x8
  // pixels with a pitch of 48.
  const std::vector<Byte> padded = Pattern(12 * 8 * 4, 3);
  ASSERT_TRUE(etc.setMipData(padded.data(), 12 * 4, 0));
  File out;
  out.writeMem();
  ASSERT_TRUE(etc.save(out));
  // The padding isn't saved: 10 * 4 bytes in 6 rows are 240, and 260 with the header.
  EXPECT_EQ(out.size(), 4 + 16 + 10 * 4 * 6);
  ASSERT_TRUE(out.pos(0));
  Image back;
  ASSERT_TRUE(back.load(out));
  EXPECT_EQ(back.type, R8G8B8A8);
  EXPECT_EQ(back.size, VecI(10, 6, 1));
  ASSERT_TRUE(back.lockRead());
  // Just the first 40 bytes of each 48-byte source row are image; the last 8 are padding.
  for (Int y = 0; y < 6; ++y) EXPECT_EQ(std::memcmp(back.data + y * back.pitch, padded.data() + y * 48, 40), 0) << y;
  back.unlock();
}

TEST_F(NullDeviceImages, RenderTargetsAreNotSaved) {
  Image target;
  ASSERT_TRUE(target.create(8, 8, 1, R8G8B8A8, IMAGE_RT, 1));
  File f;
  f.writeMem();
  EXPECT_FALSE(target.save(f));
  // The magic is written before the image is refused, so a failed save still leaves these 4 bytes
  // in the file. The fourth is the string's terminating zero.
  ASSERT_EQ(f.size(), 4);
  ASSERT_TRUE(f.pos(0));
  Byte magic[4];
  ASSERT_TRUE(f.get(magic, 4));
  EXPECT_EQ(std::memcmp(magic, "IMG", 4), 0);
}

TEST_F(NullDeviceImages, LegacyCubesOfVersionsOneAndTwo) {
  for (Int version : {1, 2}) {
    std::vector<Byte> faces;
    // A face is 2 * 2 * 4 = 16 bytes filled with its number plus one, so a face in the wrong place
    // is seen at once.
    for (Int face = 0; face < 6; ++face) faces.insert(faces.end(), 16, Byte(face + 1));
    // These versions store the six faces as the depth; the loaded cube has a depth of 1.
    const std::vector<Byte> bytes = GfxFile(version, 2, 2, 6, 2, IMAGE_CUBE, 1, faces);
    File f(bytes.data(), Int(bytes.size()));
    Image image;
    ASSERT_TRUE(image.load(f)) << version;
    EXPECT_EQ(image.mode, IMAGE_CUBE);
    EXPECT_EQ(image.size, VecI(2, 2, 1));
    EXPECT_EQ(image.type, B8G8R8A8_SRGB);
    EXPECT_EQ(f.pos(), Long(bytes.size()));
    ASSERT_TRUE(image.lockRead(0, 5));
    EXPECT_EQ(image.data[0], 6);
    // The last byte of the second row, to show that the whole face was copied and not just its
    // first row.
    EXPECT_EQ(image.data[image.pitch + 7], 6);
    image.unlock();
  }
}

TEST(ImageFileLegacy, VersionZeroSoftwareRowsAreStoredBlueFirst) {
  const std::vector<Byte> bytes = GfxFile(0, 2, 1, 1, 3, IMAGE_3D, 1, {1, 2, 3, 4, 5, 6});
  File f(bytes.data(), Int(bytes.size()));
  Image image;
  ASSERT_TRUE(image.load(f));
  // In a version 0 header this mode value loads as a software image. The first and third bytes of
  // each pixel are exchanged: 1, 2, 3 becomes 3, 2, 1.
  EXPECT_EQ(image.mode, IMAGE_SOFT);
  EXPECT_EQ(image.type, R8G8B8_SRGB);
  const Byte want[6] = {3, 2, 1, 6, 5, 4};
  EXPECT_EQ(std::memcmp(image.memory, want, 6), 0);
}

TEST(ImageFileLegacy, TypeCodesDependOnTheVersion) {
  struct Case {
    Int version, code;
    ImageType type;
    Int bytes;
  };
  // The same code names different types: 9 is L8 in version 2, BC2 in version 3 and BC1 in version
  // 4. The byte counts are those of one 4x4 level, for example 8 for a BC1 block and 16 * 16 = 256
  // for F32_4.
  const Case cases[] = {{3, 9, BC2_SRGB, 16}, {4, 9, BC1_SRGB, 8}, {3, 25, ETC1, 8}, {4, 31, R10G10B10A2, 64},
                        {2, 9, L8_SRGB, 16}, {1, 13, BC2_SRGB, 16}, {0, 26, F32_4, 256}};
  for (const Case &c : cases) {
    const std::vector<Byte> bytes = GfxFile(c.version, 4, 4, 1, Byte(c.code), IMAGE_SOFT, 1, Pattern(c.bytes));
    File f(bytes.data(), Int(bytes.size()));
    Image image;
    ASSERT_TRUE(image.load(f)) << c.version << " " << c.code;
    EXPECT_EQ(image.type, c.type) << c.version << " " << c.code;
    EXPECT_EQ(f.pos(), Long(bytes.size())) << c.version << " " << c.code;
    EXPECT_EQ(std::memcmp(image.memory, Pattern(c.bytes).data(), size_t(c.bytes)), 0) << c.version << " " << c.code;
  }
  EXPECT_EQ(ImageTypeFromGfx(2), B8G8R8A8_SRGB);
  EXPECT_EQ(ImageTypeFromGfx(27), None);
}

TEST(ImageFileLegacy, CodeSixFailsAfterItsTable) {
  for (Int version : {0, 1, 2}) {
    // 1024 bytes of table and one byte for each of the 16 pixels.
    std::vector<Byte> bytes = GfxFile(version, 4, 4, 1, 6, IMAGE_SOFT, 1, Pattern(1024 + 16));
    File f(bytes.data(), Int(bytes.size()));
    Image image;
    EXPECT_FALSE(image.load(f)) << version;
    // The position ends after the table and before the pixels: 5 + 13 + 1024 = 1042 for version 0,
    // and 1046 for versions 1 and 2.
    EXPECT_EQ(f.pos(), 5 + Ko::Test::GfxHeaderBytes(version) + 1024) << version;
  }
}

// A display on a hidden OpenGL window, presenting frames while a loader thread works.
class GLImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves out the test body, but TearDown still runs, so it has to cope with a null
    // window and a display that was never created.
    if (!Platform::VideoInit()) GTEST_SKIP() << "no video driver";
    window = Platform::WindowCreate(u"image files", 0, 0, 64, 32, Platform::WINDOW_HIDDEN);
    if (!window || !Platform::WindowOpenGL(window)) GTEST_SKIP() << "no OpenGL window";
    // The window and the sizes have to be set before D.create(), which takes no arguments.
    MainApp.window = window;
    MainApp.windowSize = VecI2(64, 32);
    D.asked = VecI2(64, 32);
    D.fullScreen = false;
    Display::useNullDevice = false;
    ASSERT_TRUE(D.create());
  }
  void TearDown() override {
    // The display is deleted while its window still exists; the window goes last.
    if (D.created()) D.del();
    DisplayServicesHooks = DisplayHooks();
    MainApp.window = nullptr;
    if (window) Platform::WindowDestroy(window);
  }
  void frame() {
    // The lock is held for the whole frame, so code on the loader thread that takes the same lock
    // runs between frames, not in the middle of one.
    SyncLocker lock(D.lock());
    const Flt black[4] = {0, 0, 0, 1};
    Display::device->clearRenderTarget(D.backBufferView(), black);
    D.present();
  }
  Platform::NativeWindow *window = nullptr;
};

// Types the device takes stay as stored; the others arrive as R8G8B8A8 of the CPU decode.
TEST_F(GLImageFiles, BlockTexturesLoadOnALoaderThread) {
  struct Case {
    ImageType type;
    Int w, h;
    Bool native;
  };
  for (const Case &c : {Case{BC1, 12, 8, true}, Case{BC7, 12, 8, true}, Case{ETC2, 12, 8, false},
                        Case{PVRTC1_4, 16, 16, false}}) {
    Image soft;
    ASSERT_TRUE(soft.create(c.w, c.h, 1, c.type, IMAGE_SOFT, 1));
    const std::vector<Byte> blocks = Pattern(Int(soft.memUsage()), 11);
    std::memcpy(soft.memory, blocks.data(), blocks.size());
    const std::vector<Byte> bytes = ImgFile(c.w, c.h, 1, c.type, IMAGE_2D, 1, blocks);
    Image image;
    // ok is stored before done, so once the frame loop sees done the result is already there.
    std::atomic<Bool> done{false}, ok{false};
    std::thread loader([&] {
      File f(bytes.data(), Int(bytes.size()));
      ok = image.load(f);
      done = true;
    });
    while (!done) frame();
    loader.join();
    ASSERT_TRUE(ok) << Int(c.type);
    EXPECT_EQ(image.type, c.type);
    EXPECT_EQ(image.hwType, c.native ? c.type : ImageType(R8G8B8A8)) << Int(c.type);
    EXPECT_EQ(image.mode, IMAGE_2D);
    Image decoded;
    // The expected pixels come from decoding the same blocks on the CPU, so the test needs no
    // table of its own for ETC2 or PVRTC.
    ASSERT_TRUE(soft.decompress(decoded));
    ASSERT_TRUE(image.lockRead());
    ASSERT_TRUE(decoded.lockRead());
    if (c.native) {
      // A locked block texture has one row per four pixel rows. For BC1 at 12x8 that is 2 rows of
      // 3 * 8 = 24 bytes, all 48 bytes of the source.
      EXPECT_EQ(std::memcmp(image.data, blocks.data(), size_t(image.pitch) * (c.h / 4)), 0) << Int(c.type);
    } else {
      // The two images may have different pitches, so they are compared row by row over the
      // visible width.
      for (Int y = 0; y < c.h; ++y)
        EXPECT_EQ(std::memcmp(image.data + y * image.pitch, decoded.data + y * decoded.pitch, size_t(c.w) * 4), 0)
            << Int(c.type) << " row " << y;
    }
    decoded.unlock();
    image.unlock();
    image.del();
  }
}
}  // namespace
}  // namespace Ko
