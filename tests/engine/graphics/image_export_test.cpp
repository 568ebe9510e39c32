// Image export, read back by the formats' own libraries, and image atlases.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <tiffio.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_atlas.h"
#include "engine/io/file.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
using Bytes = std::vector<Byte>;

// The file is read in binary so no byte is changed on the way. A path that can't be opened gives
// an empty vector, not an error, which is why the callers assert the export, the size or a
// decoder's result before they index.
Bytes ReadAll(const std::filesystem::path &p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
// Each byte is widened before its shift, so a high byte of 0x80 or more stays unsigned. The caller
// must make sure that at + 3 is inside. Bytes 36 04 00 00 give 0x436, which is 1078.
UInt LE32(const Bytes &b, size_t at) { return UInt(b[at]) | UInt(b[at + 1]) << 8 | UInt(b[at + 2]) << 16 | UInt(b[at + 3]) << 24; }
UInt LE16(const Bytes &b, size_t at) { return UInt(b[at]) | UInt(b[at + 1]) << 8; }
// PNG chunk lengths and ICNS sizes are stored high byte first, unlike the BMP and ICO fields.
UInt BE32(const Bytes &b, size_t at) { return UInt(b[at]) << 24 | UInt(b[at + 1]) << 16 | UInt(b[at + 2]) << 8 | b[at + 3]; }

// A failed ASSERT returns from this function alone, so the calling test goes on. The loops follow
// lockSize, which is set by the lock.
void Fill(Image &image, const std::function<Color(Int, Int)> &f) {
  ASSERT_TRUE(image.lock(LOCK_WRITE));
  for (Int y = 0; y < image.lockSize.y; ++y)
    for (Int x = 0; x < image.lockSize.x; ++x) image.color(x, y, f(x, y));
  image.unlock();
}
// The four channels follow different formulas, so a swapped channel or a shifted row shows up.
// Pixel(3, 5) is 21, 25, 8, 15; alpha is 0 along the whole first row and column.
Color Pixel(Int x, Int y) { return Color(Byte(x * 7), Byte(y * 5), Byte(x + y), Byte(x * y % 256)); }

class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(image.create(24, 16, 1, R8G8B8A8, IMAGE_SOFT, 1));
    Fill(image, Pixel);
  }
  // name() gives the form the engine's file calls take, path() the one for the standard library
  // and TIFFOpen.
  Ko::Test::TempFolder temp;
  Image image;
};

// FLEVEL of the zlib stream in the first IDAT chunk.
Int PngZlibLevel(const Bytes &png) {
  // The walk starts after the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the
  // data and a 4-byte CRC, hence the step of 12 + length. In IDAT the data begins at +8 with the
  // two zlib header bytes, and the top two bits of the second are the level: 0x9C gives 2, 0xDA
  // gives 3.
  for (size_t at = 8; at + 12 <= png.size();) {
    UInt length = BE32(png, at);
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) return png[at + 9] >> 6;
    at += 12 + length;
  }
  // No IDAT was found; -1 can't equal a real level, which is 0 to 3.
  return -1;
}

TEST_F(Export, ExtensionsAndPngLevels) {
  ASSERT_TRUE(image.exportFile(temp.name("a.png")));
  EXPECT_EQ(PngZlibLevel(ReadAll(temp.path("a.png"))), 2);  // the library's default level
  // The upper-case extension must be recognised too. The fourth argument is the compression, and
  // -1 leaves a setting at its default.
  ASSERT_TRUE(image.exportFile(temp.name("X.PNG"), -1, -1, 1.0f));
  EXPECT_EQ(PngZlibLevel(ReadAll(temp.path("X.PNG"))), 3);  // level 9
  // A refused extension has to be noticed before the file is created, so nothing may be left on
  // disk.
  for (const char *name : {"b.jpeg", "c.dds", "none"}) {
    EXPECT_FALSE(image.exportFile(temp.name(name))) << name;
    EXPECT_FALSE(std::filesystem::exists(temp.path(name))) << name;
  }
  // TGA keeps its alpha, top row first.
  ASSERT_TRUE(image.exportFile(temp.name("t.tga")));
  Bytes tga = ReadAll(temp.path("t.tga"));
  // An 18-byte header and 4 bytes per pixel, with no footer: 18 + 1536 = 1554.
  ASSERT_EQ(tga.size(), 18u + 24 * 16 * 4);
  EXPECT_EQ(tga[16], 32);
  // Bit 5 of the descriptor says that the rows run from the top down.
  EXPECT_EQ(tga[17], 0x20);
  Color p = Pixel(3, 0);
  // Pixels are stored as blue, green, red, alpha. Pixel 3 of the first row starts 12 bytes after
  // the header, so its blue is at +12 and its alpha at +15.
  EXPECT_EQ(tga[18 + 12], p.b);
  EXPECT_EQ(tga[18 + 15], p.a);
}

// The decompressor keeps pointers to err and to the caller's bytes, so the bytes must outlive this
// object and the object must not be copied.
struct JpegRead {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  explicit JpegRead(const Bytes &bytes) {
    // The error manager has to be in place before the decompressor is created, because creation
    // can already report errors.
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, bytes.data(), bytes.size());
    // Reading the header is enough to fill the quantisation tables and sampling factors; no pixels
    // are decoded.
    jpeg_read_header(&d, TRUE);
  }
  ~JpegRead() { jpeg_destroy_decompress(&d); }
};
// The luminance table a compressor makes at this quality.
std::vector<UInt> QualityTable(Int quality) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // The input colour space must be set before jpeg_set_defaults, which chooses the file's colour
  // space and components from it.
  c.in_color_space = JCS_RGB;
  c.input_components = 3;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  // The table belongs to the compressor, so it is copied out before the compressor is destroyed.
  std::vector<UInt> table(c.quant_tbl_ptrs[0]->quantval, c.quant_tbl_ptrs[0]->quantval + 64);
  jpeg_destroy_compress(&c);
  return table;
}

TEST_F(Export, JpegQualityAndSampling) {
  struct Case {
    Flt quality;
    Int subsampling, expectedQuality, h, v;
  };
  // Quality is a fraction of 1 and -1 means the default of 80. 0.004 would be 0.4 percent and is
  // raised to 1, while 1.2 is cut to 100. Subsampling 0 keeps full colour resolution, 1 halves it
  // across, and the default halves it both ways.
  for (const Case &c : {Case{-1, -1, 80, 2, 2}, Case{0.004f, 0, 1, 1, 1}, Case{1.2f, 1, 100, 2, 1}}) {
    ASSERT_TRUE(image.exportFile(temp.name("q.jpg"), c.quality, -1, -1, c.subsampling));
    Bytes bytes = ReadAll(temp.path("q.jpg"));
    JpegRead read(bytes);
    ASSERT_NE(read.d.quant_tbl_ptrs[0], nullptr);
    std::vector<UInt> table(read.d.quant_tbl_ptrs[0]->quantval, read.d.quant_tbl_ptrs[0]->quantval + 64);
    // A JPEG doesn't store its quality number, so the quality is recognised by the table it
    // produces.
    EXPECT_EQ(table, QualityTable(c.expectedQuality)) << c.quality;
    EXPECT_EQ(read.d.comp_info[0].h_samp_factor, c.h) << c.quality;
    EXPECT_EQ(read.d.comp_info[0].v_samp_factor, c.v) << c.quality;
    EXPECT_EQ(read.d.image_width, 24u);
  }
}

TEST_F(Export, WebpIsLosslessByDefaultAndKeepsHiddenColours) {
  // The first four columns are fully transparent but still coloured. An encoder that cleans up
  // invisible pixels would change them and fail the comparison below.
  Fill(image, [](Int x, Int y) { return Color(Byte(x * 9), Byte(y * 11), 77, x < 4 ? 0 : 255); });
  ASSERT_TRUE(image.exportFile(temp.name("w.webp")));
  Bytes bytes = ReadAll(temp.path("w.webp"));
  WebPBitstreamFeatures features;
  ASSERT_EQ(WebPGetFeatures(bytes.data(), bytes.size(), &features), VP8_STATUS_OK);
  EXPECT_EQ(features.format, 2);  // lossless
  int w = 0, h = 0;
  uint8_t *rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h);
  ASSERT_NE(rgba, nullptr);
  ASSERT_EQ(w, 24);
  for (Int y = 0; y < h; ++y)
    for (Int x = 0; x < w; ++x) {
      const uint8_t *p = rgba + (y * w + x) * 4;
      ASSERT_EQ(Color(p[0], p[1], p[2], p[3]), Color(Byte(x * 9), Byte(y * 11), 77, x < 4 ? 0 : 255)) << x << "," << y;
    }
  WebPFree(rgba);

  // A failing export leaves the old file as it was.
  { std::ofstream(temp.path("old.webp")) << "old"; }
  Image wide;
  // WebP allows at most 16383 pixels on a side, so this width is one too many and the encoder must
  // refuse it.
  ASSERT_TRUE(wide.create(16384, 1, 1, B8G8R8A8, IMAGE_SOFT, 1));
  EXPECT_FALSE(wide.exportFile(temp.name("old.webp")));
  Bytes old = ReadAll(temp.path("old.webp"));
  EXPECT_EQ(std::string(old.begin(), old.end()), "old");
  // The two entries are w.webp and old.webp.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path("")), {}), 2);  // no temporary left
}

TEST_F(Export, BmpChannelsPaletteAndPadding) {
  struct Case {
    ImageType type;
    Int bits, offset;
  };
  // R8 is written with a palette, so its pixels start at 54 + 256 * 4 = 1078. BC3 has alpha and
  // becomes 32-bit; BC1 becomes 24-bit.
  for (const Case &c : {Case{R8, 8, 1078}, Case{BC3, 32, 54}, Case{BC1, 24, 54}}) {
    Image source;
    ASSERT_TRUE(image.copy(source, c.type == R8 ? 5 : 8, 8, 1, c.type, IMAGE_SOFT, 1));
    ASSERT_TRUE(source.exportFile(temp.name("i.bmp")));
    Bytes bmp = ReadAll(temp.path("i.bmp"));
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(LE32(bmp, 10), UInt(c.offset)) << Int(c.type);
    EXPECT_EQ(LE16(bmp, 28), UInt(c.bits)) << Int(c.type);
    // BMP rows are padded to a multiple of 4 bytes. The R8 image is 5 wide on purpose, so its rows
    // grow to 8; the rows of 24 and 32 bytes need no padding.
    const UInt row = c.type == R8 ? 8 : UInt(8 * c.bits / 8);
    EXPECT_EQ(LE32(bmp, 2), row * 8 + UInt(c.offset)) << Int(c.type);
    EXPECT_EQ(bmp.size(), row * 8 + c.offset);
    if (c.type == R8) {
      EXPECT_EQ(LE32(bmp, 54 + 4 * 200), 0xFFC8C8C8u);  // grey palette entry 200
      Image check;
      ASSERT_TRUE(source.lockRead());
      EXPECT_EQ(bmp[1078], source.data[7 * source.pitch]);  // bottom row first
      source.unlock();
    }
  }
}

TEST_F(Export, TiffCompressionAndAlpha) {
  // 0.5 and 0.6 lie on either side of the switch: compression above one half selects LZW, one half
  // itself doesn't.
  for (Flt compression : {0.5f, 0.6f}) {
    ASSERT_TRUE(image.exportFile(temp.name("t.tif"), -1, -1, compression));
    TIFF *tif = TIFFOpen(temp.path("t.tif").c_str(), "r");
    ASSERT_NE(tif, nullptr);
    uint16_t method = 0, samples = 0, count = 0;
    uint16_t *extra = nullptr;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &method);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    EXPECT_EQ(method, compression > 0.5f ? COMPRESSION_LZW : COMPRESSION_NONE);
    EXPECT_EQ(samples, 4);
    // The extra-sample array belongs to the TIFF handle and is read before TIFFClose. Unassociated
    // alpha means the colours aren't multiplied by it.
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &extra));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(extra[0], EXTRASAMPLE_UNASSALPHA);
    std::vector<Byte> row(size_t(TIFFScanlineSize(tif)));
    // Rows are read in order from 0, because a compressed strip can only be decoded from its
    // start.
    for (uint32_t y = 0; y <= 5; ++y) ASSERT_EQ(TIFFReadScanline(tif, row.data(), y), 1) << compression;
    Color p = Pixel(3, 5);
    EXPECT_EQ(Color(row[12], row[13], row[14], row[15]), p);
    TIFFClose(tif);
  }
}

TEST_F(Export, IconsHoldTheirSizes) {
  Image big;
  ASSERT_TRUE(image.copy(big, 256, 256, 1, R8G8B8A8, IMAGE_SOFT, 1));
  ASSERT_TRUE(big.exportFile(temp.name("i.ico")));
  Bytes ico = ReadAll(temp.path("i.ico"));
  ASSERT_EQ(LE16(ico, 4), 5u);
  // Sides in the order of the icon's entries; 48 is the one size stored as a bitmap instead of a
  // PNG.
  const struct {
    Int side;
    Bool png;
  } want[5] = {{256, true}, {128, true}, {64, true}, {48, false}, {32, true}};
  for (Int i = 0; i < 5; ++i) {
    // A 6-byte header is followed by 16-byte entries, each with its data size at +8 and data
    // offset at +12.
    size_t e = 6 + 16 * size_t(i);
    EXPECT_EQ(ico[e], want[i].side & 255) << i;  // 256 is stored as 0
    UInt offset = LE32(ico, e + 12), bytes = LE32(ico, e + 8);
    ASSERT_LE(size_t(offset) + bytes, ico.size());
    if (want[i].png) EXPECT_EQ(std::memcmp(&ico[offset], "\x89PNG", 4), 0) << i;
    else {
      EXPECT_EQ(LE32(ico, offset), 40u);
      EXPECT_EQ(LE32(ico, offset + 8), 96u);  // twice the height: the mask follows
    }
  }

  Image mid;
  ASSERT_TRUE(image.copy(mid, 128, 128, 1, R8G8B8A8, IMAGE_SOFT, 1));
  ASSERT_TRUE(mid.exportFile(temp.name("i.icns")));
  Bytes icns = ReadAll(temp.path("i.icns"));
  ASSERT_EQ(std::memcmp(icns.data(), "icns", 4), 0);
  EXPECT_EQ(BE32(icns, 4), icns.size());
  std::vector<std::string> codes;
  // An element's length includes its own 8-byte header, so adding it lands on the next code.
  for (size_t at = 8; at + 8 <= icns.size(); at += BE32(icns, at + 4)) codes.emplace_back(&icns[at], &icns[at] + 4);
  // The 128 size is a single PNG element; 48 and 32 are each a colour element followed by its
  // mask.
  EXPECT_EQ(codes, (std::vector<std::string>{"ic07", "ih32", "h8mk", "il32", "l8mk"}));
}

// Unpacks one channel of the ICNS run-length form.
Bytes UnpackChannel(const Bytes &packed, size_t &at, size_t n) {
  Bytes out;
  while (out.size() < n && at < packed.size()) {
    Byte control = packed[at++];
    if (control < 128) {
      out.insert(out.end(), packed.begin() + long(at), packed.begin() + long(at) + control + 1);
      at += control + 1;
    } else {
      out.insert(out.end(), size_t(control - 125), packed[at++]);
    }
  }
  return out;
}

TEST(IcnsPacking, ChannelsUnpackToTheirBytes) {
  // Runs, literals longer than 128, runs longer than 130, and a run right after a literal.
  const Int n = 700;
  Bytes pixels(size_t(n) * 4);
  for (Int i = 0; i < n; ++i)
    for (Int k = 0; k < 4; ++k) pixels[size_t(i) * 4 + k] = Byte(i < 200 ? i * (k + 1) : i < 500 ? 9 + k : i / 3 + k);
  File f;
  f.writeMem();
  PackICNSChannels(f, pixels.data(), n * 4);
  ASSERT_TRUE(f.pos(0));
  Bytes packed(size_t(f.size()));
  f.get(packed.data(), f.size());
  size_t at = 0;
  for (Int k = 0; k < 3; ++k) {
    Bytes channel = UnpackChannel(packed, at, size_t(n));
    ASSERT_EQ(channel.size(), size_t(n)) << k;
    for (Int i = 0; i < n; ++i) ASSERT_EQ(channel[size_t(i)], pixels[size_t(i) * 4 + k]) << k << " " << i;
  }
  // Only three channels are packed; a stored alpha would leave bytes over.
  EXPECT_EQ(at, packed.size());
}

// Atlases ---------------------------------------------------------------------------------------
void PutImage(File &f) {
  Image image;
  ASSERT_TRUE(image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1));
  Fill(image, Pixel);
  ASSERT_TRUE(image.save(f));
}

TEST(ImageAtlas, VersionsLoadTheirParts) {
  for (UInt version : {0u, 1u, 2u}) {
    File f;
    f.writeMem();
    f.put("IMGA", 4);
    f.putUInt(version).putUInt(2);
    for (Int i = 0; i < 2; ++i) {
      Byte fixed[50];
      for (Int k = 0; k < 50; ++k) fixed[k] = Byte(i * 100 + k + 1);
      // Each byte is its offset plus 1, with 100 more for the second part, so a field's value
      // tells where it was read from.
      if (version == 0) {
        f.put(fixed, 1);
        // Version 0 has no second flag: byte 1 is left out and the loaded flag1 must be 0.
        f.put(fixed + 2, 48);
        f.putStr32(String(u"part"));
      } else {
        f.put(fixed, 50);
        if (version == 1) {
          f.putSInt(-4);  // the older form: a negative count for 8-bit text
          f.put("part", 4);
        } else {
          f.putStr(String(u"part"));
        }
      }
    }
    if (version == 0) {
      Int one = 1;
      f.put(&one, 4);
    } else {
      f.putUInt(1);
    }
    PutImage(f);
    // Writing leaves the position at the end, and load reads from the current position.
    ASSERT_TRUE(f.pos(0));
    ImageAtlas atlas;
    ASSERT_TRUE(atlas.load(f)) << version;
    ASSERT_EQ(atlas.parts.count(), 2);
    ASSERT_EQ(atlas.images.count(), 1);
    EXPECT_EQ(atlas.images[0].w(), 4);
    for (Int i = 0; i < 2; ++i) {
      const ImageAtlas::Part &p = atlas.parts[i];
      EXPECT_EQ(p.flag0, i * 100 + 1) << version;
      EXPECT_EQ(p.flag1, version == 0 ? 0 : i * 100 + 2) << version;
      EXPECT_EQ(p.rect[0], i * 100 + 3) << version;
      // The last of the 50 bytes, 50 or 150, proves that the whole block was read in place.
      EXPECT_EQ(p.value[3][7], i * 100 + 50) << version;
      EXPECT_TRUE(Equal(p.name, u"part", true)) << version;
    }
  }
}

TEST(ImageAtlas, DamagedFilesLeaveItEmpty) {
  auto start = [](File &f, UInt version, UInt parts) {
    f.writeMem();
    f.put("IMGA", 4);
    f.putUInt(version).putUInt(parts);
  };
  std::vector<std::function<void(File &)>> files = {
      [&](File &f) { start(f, 3, 0), f.putUInt(0); },  // unknown version
      [&](File &f) {                                    // an image without its pixels
        start(f, 2, 0);
        f.putUInt(1);
        f.put("IMG", 4);
      },
      [&](File &f) {  // 10^9 parts in 60 bytes
        start(f, 2, 1000000000);
        f.put(nullptr, 54);
      },
      [&](File &f) {  // more images than bytes
        start(f, 1, 0);
        f.putUInt(0x7FFFFFFF);
      },
      [&](File &f) {  // a negative count of version 0
        start(f, 0, 0);
        Int n = -5;
        f.put(&n, 4);
      },
  };
  for (size_t i = 0; i < files.size(); ++i) {
    File f;
    files[i](f);
    ASSERT_TRUE(f.pos(0));
    ImageAtlas atlas;
    // The atlas starts with three parts, so a failed load must also drop what was there before.
    atlas.setPartCount(3);
    // Counted after those parts were made. Releasing them may lower the number, hence the
    // comparison with at most.
    const Int blocks = MemBlocks();
    EXPECT_FALSE(atlas.load(f)) << i;
    EXPECT_EQ(atlas.parts.count(), 0) << i;
    EXPECT_EQ(atlas.images.count(), 0) << i;
    EXPECT_LE(MemBlocks(), blocks) << i;  // nothing kept of what the load made
  }
  // Empty counts give an empty atlas and true.
  File f;
  start(f, 2, 0);
  f.putUInt(0);
  ASSERT_TRUE(f.pos(0));
  ImageAtlas atlas;
  EXPECT_TRUE(atlas.load(f));
}
}  // namespace
}  // namespace Ko
