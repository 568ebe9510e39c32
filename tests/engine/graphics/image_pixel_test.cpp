/*
 * Checks how single pixels of the stored types are read, written and converted, and how texels are
 * decoded from compressed blocks. Readers get raw bytes through OnePixel, while writers are judged
 * by the bytes they leave or by reading the pixel back. The F functions work on stored values, the
 * L functions on linear light and the S functions on sRGB values, so results differ only where the
 * type's own encoding differs. Coordinates outside the level, and types without a reader for the
 * request, give zero and leave memory alone.
 */
#include "engine/graphics/image_pixel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "engine/graphics/image_bc.h"

namespace Ko {
namespace {
void ExpectVec4(const Vec4 &got, const Vec4 &want, Flt tolerance, const char *what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
  EXPECT_NEAR(got.w, want.w, tolerance) << what;
}

// One software pixel of `type` holding `bytes`.
struct OnePixel {
  Image image;
  // The bytes go in by rising address, so packed types are given low byte first: {0x00, 0x80} is
  // the 16-bit value 0x8000, the alpha bit of B5G5R5A1.
  OnePixel(ImageType type, std::initializer_list<Byte> bytes) {
    EXPECT_TRUE(image.create(1, 1, 1, type, IMAGE_SOFT, 1));
    Int i = 0;
    for (Byte b : bytes) image.data[i++] = b;
  }
  Color color() const { return image.color(0, 0); }
  Vec4 colorF() const { return ImageReadColorF(image.data, image, true, 0, 0, 0); }
  Vec4 colorL() const { return ImageReadColorL(image.data, image, true, 0, 0, 0); }
};

TEST(ImagePixel, ReadersByStoredType) {
  struct Case {
    const char *what;
    ImageType type;
    std::initializer_list<Byte> bytes;
    Color color;
    Vec4 colorF;
  };
  // An empty Vec4 beside a real Color marks a type that only the 8-bit reader handles. Signed
  // bytes read as floats by (2v + 1) / 255, so -128 is -1, 127 is 1 and 0 is 0.0039 rather than 0;
  // the 8-bit reader turns negatives into 0. B5G6R5 {0x20, 0x18} is 0x1820, with red 3 * 255 / 31
  // = 25 and green 1 * 255 / 63 = 4.
  const Case cases[] = {
      // Red bits 0..9 and both alpha bits set.
      {"R10G10B10A2", R10G10B10A2, {0xFF, 0x03, 0x00, 0xC0}, Color(255, 0, 0, 255), Vec4(1, 0, 0, 1)},
      {"B5G5R5A1 alpha bit only", B5G5R5A1, {0x00, 0x80}, Color(0, 0, 0, 255), Vec4()},
      {"B5G5R5A1 colour bits only", B5G5R5A1, {0xFF, 0x7F}, Color(255, 255, 255, 0), Vec4()},
      {"B5G6R5 red 3, green 1", B5G6R5, {0x20, 0x18}, Color(25, 4, 0, 255), Vec4()},
      {"B4G4R4A4", B4G4R4A4, {0x21, 0x43}, Color(51, 34, 17, 68), Vec4()},
      {"R8G8B8A8_SIGN -128 and 127", R8G8B8A8_SIGN, {0x80, 0x7F, 0x00, 0x40}, Color(0, 255, 0, 129),
       Vec4(-1, 1, 0.003921628f, 0.50588238f)},
      {"R8_SIGN", R8_SIGN, {0x80}, Color(0, 0, 0, 255), Vec4(-1, 0, 0, 1)},
      {"B8G8R8A8 reorders", B8G8R8A8, {1, 2, 3, 4}, Color(3, 2, 1, 4), Vec4(3 / 255.f, 2 / 255.f, 1 / 255.f, 4 / 255.f)},
      {"L8A8", L8A8, {51, 102}, Color(51, 51, 51, 102), Vec4(0.2f, 0.2f, 0.2f, 0.4f)},
      {"A8", A8, {255}, Color(0, 0, 0, 255), Vec4(0, 0, 0, 1)},
      {"I16 reads its high byte", I16, {0xFF, 0x80}, Color(128, 128, 128, 255),
       Vec4(0x80FF / 65535.f, 0x80FF / 65535.f, 0x80FF / 65535.f, 1)},
      {"R11G11B10F is not read", R11G11B10F, {1, 2, 3, 4}, Color(), Vec4()},
  };
  for (const Case &c : cases) {
    OnePixel p(c.type, c.bytes);
    EXPECT_EQ(p.color(), c.color) << c.what;
    ExpectVec4(p.colorF(), c.colorF, 1e-6f, c.what);
  }
}

TEST(ImagePixel, LinearReaderDecodesOnlySrgbTypes) {
  OnePixel srgb(R8G8B8A8_SRGB, {188, 0, 255, 128});
  // Only the colour channels are decoded; alpha is linear already and stays 128 / 255.
  ExpectVec4(srgb.colorL(), Vec4(SRGBToLinearFltTable[188], 0, 1, 128 / 255.f), 1e-6f, "8-bit sRGB");
  OnePixel linear(R8G8B8A8, {188, 0, 255, 128});
  // Tolerance 0: for a linear type both readers must return the same floats.
  ExpectVec4(linear.colorL(), linear.colorF(), 0, "8-bit linear");
  OnePixel grey(L8A8_SRGB, {188, 51});
  const Flt l = SRGBToLinearFltTable[188];
  ExpectVec4(grey.colorL(), Vec4(l, l, l, 0.2f), 1e-6f, "grey sRGB");
  Image wide;
  ASSERT_TRUE(wide.create(1, 1, 1, F32_4_SRGB, IMAGE_SOFT, 1));
  const Vec4 stored(0.5f, 1, 0, 0.25f);
  std::memcpy(wide.data, &stored, sizeof stored);
  // Float types are decoded by the function, since the 256-entry table serves only 8-bit values.
  ExpectVec4(ImageReadColorL(wide.data, wide, true, 0, 0, 0), Vec4(GammaToLinear(0.5f), 1, 0, 0.25f), 1e-6f,
             "float sRGB");
}

TEST(ImagePixel, FloatWriters) {
  const Vec4 grey(0.5f, 0.5f, 0.5f, 1);
  Byte p[4] = {};
  // 0.5 * 255 = 127.5 rounds up to 128.
  ImageWriteColorF(p, R8G8B8A8, R8G8B8A8, grey);
  EXPECT_EQ(p[0], 128);
  ImageWriteColorL(p, R8G8B8A8, R8G8B8A8, grey);
  EXPECT_EQ(p[0], 128) << "linear light into a linear type is stored as it is";
  // Linear 0.5 is about 0.735 in sRGB, which is stored as 188. In the opposite direction sRGB 0.5
  // is about 0.214 in linear light, hence the 55 below.
  ImageWriteColorL(p, R8G8B8A8_SRGB, R8G8B8A8_SRGB, grey);
  EXPECT_EQ(p[0], 188);
  EXPECT_EQ(p[3], 255);
  ImageWriteColorS(p, R8G8B8A8, R8G8B8A8, grey);
  EXPECT_EQ(p[0], 55) << "sRGB values into a linear type are decoded";
  ImageWriteColorS(p, R8G8B8A8_SRGB, R8G8B8A8_SRGB, grey);
  EXPECT_EQ(p[0], 128);

  struct I32Case {
    Flt in;
    UInt out;
  };
  // Input is clamped to 0..1 before it is spread over the 32-bit range: 2 gives the same maximum
  // as 1, and -1 gives 0. The 7 in v shows that the 0 is really written.
  for (const I32Case &c : {I32Case{1.0f, 4294967295u}, I32Case{2.0f, 4294967295u}, I32Case{-1.0f, 0},
                           I32Case{0.5f, 2147483648u}}) {
    UInt v = 7;
    ImageWriteColorF(reinterpret_cast<Byte *>(&v), I32, I32, Vec4(c.in, 0, 0, 1));
    EXPECT_EQ(v, c.out) << c.in;
  }

  Byte s[4] = {};
  ImageWriteColorF(s, R8G8B8A8_SIGN, R8G8B8A8_SIGN, Vec4(-1, 1, 0.5f, -0.5f));
  EXPECT_EQ(SByte(s[0]), -128);
  EXPECT_EQ(SByte(s[1]), 127);
  EXPECT_EQ(SByte(s[2]), 64);
  EXPECT_EQ(SByte(s[3]), -64);
  Byte before[4] = {1, 2, 3, 4};
  std::memcpy(s, before, 4);
  ImageWriteColorS(s, R8G8B8A8_SIGN, R8G8B8A8_SIGN, grey);
  EXPECT_EQ(std::memcmp(s, before, 4), 0) << "signed types take no sRGB values";

  UInt packed = 0;
  // Each channel is rounded to its own width: 0.5 * 1023 = 511.5 becomes 512, and 0.34 * 3 = 1.02
  // becomes alpha 1 in the top two bits.
  ImageWriteColorF(reinterpret_cast<Byte *>(&packed), R10G10B10A2, R10G10B10A2, Vec4(1, 0.5f, 0, 0.34f));
  EXPECT_EQ(packed, 1023u | 512u << 10 | 1u << 30);
}

TEST(ImagePixel, ColorWritersRoundTripEachLayout) {
  // Each stored type written with one colour reads back what its channels and bits keep.
  struct Case {
    ImageType type;
    Color back;
  };
  const Color c(10, 200, 30, 40);
  // Packed types drop the low bits when written and widen with rounding when read. Green 200 in 6
  // bits is 50, which reads as 50 * 255 / 63 = 202; in 5 bits it is 25, which reads as 206. Alpha
  // 40 is too small to set any bit of a 1-bit or 2-bit alpha. Colour channels that are absent read
  // 0, and absent alpha reads 255.
  const Case cases[] = {
      {R8G8B8A8, Color(10, 200, 30, 40)},  {R8G8B8, Color(10, 200, 30, 255)},
      {R8G8, Color(10, 200, 0, 255)},      {R8, Color(10, 0, 0, 255)},
      {A8, Color(0, 0, 0, 40)},            {L8, Color(200, 200, 200, 255)},
      {L8A8, Color(200, 200, 200, 40)},    {I8, Color(10, 10, 10, 255)},
      {I16, Color(10, 10, 10, 255)},       {I24, Color(10, 10, 10, 255)},
      {I32, Color(10, 10, 10, 255)},       {F16_4, Color(10, 200, 30, 40)},
      {F32_3, Color(10, 200, 30, 255)},    {R10G10B10A2, Color(10, 200, 30, 0)},
      {B8G8R8A8, Color(10, 200, 30, 40)},  {B8G8R8, Color(10, 200, 30, 255)},
      {B5G6R5, Color(8, 202, 25, 255)},    {B5G5R5A1, Color(8, 206, 25, 0)},
      {B4G4R4A4, Color(0, 204, 17, 34)},   {R8G8B8A8_SIGN, Color(10, 201, 30, 40)},
  };
  for (const Case &k : cases) {
    Image image;
    ASSERT_TRUE(image.create(2, 2, 1, k.type, IMAGE_SOFT, 1));
    image.color(1, 1, c);
    EXPECT_EQ(image.color(1, 1), k.back) << Int(k.type);
  }
}

TEST(ImagePixel, StoredFallbackKeepsWhatItsTypeHolds) {
  Image image;
  ASSERT_TRUE(image.create(2, 1, 1, R8G8B8A8, IMAGE_SOFT, 1));
  image.type = L8;  // stored in a wider type, as a device fall-back is
  image.color(0, 0, Color(10, 200, 30, 40));
  // 0xC8 is 200: the writer reduces the colour to what L8 can hold, then spreads it over the wider
  // pixel with full alpha.
  EXPECT_EQ(image.pixel(0, 0), 0xFFC8C8C8u);
  image.type = R8G8;
  // Blue 1 and alpha 0 are given on purpose. R8G8 has neither, so they must come back as 0 and
  // 255.
  ImageWriteColorF(ImagePixelAddress(image, 1, 0), image.type, image.hwType, Vec4(0.2f, 0.4f, 1, 0));
  EXPECT_EQ(image.color(1, 0), Color(51, 102, 0, 255));
  // Single values ignore the reduction and fill the colour channels.
  ImageWriteValue(ImagePixelAddress(image, 1, 0), image.hwType, 0.2f);
  EXPECT_EQ(image.color(1, 0), Color(51, 51, 51, 255));
}

TEST(ImagePixel, ValueReadsTheFirstChannel) {
  struct Case {
    ImageType type;
    std::initializer_list<Byte> bytes;
    Flt value;
  };
  // For A8 the first channel is the alpha, and for B8G8R8A8 it is red, the third byte in memory.
  // D24S8 gives the depth alone, unaffected by its stencil byte 0x12.
  const Case cases[] = {
      {L8A8, {51, 255}, 0.2f},
      {A8, {102}, 0.4f},
      {B8G8R8A8, {0, 0, 51, 0}, 0.2f},
      {D24S8, {0xFF, 0xFF, 0xFF, 0x12}, 1.0f},
      {R10G10B10A2, {0xFF, 0x03, 0xFF, 0xFF}, 1.0f},
      {B4G4R4A4, {0x00, 0x0F}, 1.0f},
      {R8_SIGN, {0x80}, -1.0f},
      {R11G11B10F, {1, 2, 3, 4}, 0.0f},
  };
  for (const Case &c : cases) {
    OnePixel p(c.type, c.bytes);
    EXPECT_NEAR(p.image.value(0, 0), c.value, 1e-6f) << Int(c.type);
  }
}

TEST(ImagePixel, AccessOutsideTheLockedLevel) {
  Image image;
  ASSERT_TRUE(image.create(3, 2, 1, R8G8B8A8, IMAGE_SOFT, 1));
  // A known pattern in all 24 bytes reveals a write that lands anywhere in the level.
  std::memset(image.memory, 0x55, 3 * 2 * 4);
  EXPECT_EQ(image.color(3, 0), Color());
  EXPECT_EQ(image.color(-1, 0), Color());
  EXPECT_EQ(image.pixel(0, 2), 0u);
  EXPECT_EQ(image.value(0, -1), 0.0f);
  // The setters return the image even when they ignore the write, so the chain reaches all three
  // bad coordinates: x past the end, x below 0 and z past the only slice.
  image.color(3, 0, Color(1, 2, 3, 4)).pixel(-1, 1, 7).pixel3D(0, 0, 1, 9);
  for (Int i = 0; i < 3 * 2 * 4; ++i) EXPECT_EQ(image.memory[i], 0x55) << i;
}

TEST(ImagePixel, RawPixelsOfThreeBytes) {
  Image image;
  ASSERT_TRUE(image.create(2, 2, 1, R8G8B8, IMAGE_SOFT, 1));
  // The top byte 0xAA has no place in a three byte pixel and is dropped. The rest is stored low
  // byte first, so 0x56 becomes red.
  image.pixel3D(1, 1, 0, 0xAA123456u);
  const Byte *p = ImagePixelAddress(image, 1, 1);
  EXPECT_EQ(p[0], 0x56);
  EXPECT_EQ(p[1], 0x34);
  EXPECT_EQ(p[2], 0x12);
  EXPECT_EQ(image.pixel(1, 1), 0x123456u);
  EXPECT_EQ(image.color(1, 1), Color(0x56, 0x34, 0x12, 255));
  // Pixels wider than four bytes have no raw value.
  Image wide;
  ASSERT_TRUE(wide.create(1, 1, 1, F32_4, IMAGE_SOFT, 1));
  std::memset(wide.data, 0, 16);
  // The write has to be ignored as a whole; storing just four of the sixteen bytes would damage
  // one channel.
  wide.pixel(0, 0, 0xFFFFFFFFu);
  EXPECT_EQ(wide.colorF3D(0, 0, 0), Vec4());
  EXPECT_EQ(wide.pixel(0, 0), 0u);
}

// BC1 block: two 5:6:5 endpoints, then 2-bit indices of the 16 texels (texel i at bits 2i).
std::array<Byte, 8> BC1Block(UShort c0, UShort c1, UInt indices) {
  std::array<Byte, 8> b{Byte(c0), Byte(c0 >> 8), Byte(c1), Byte(c1 >> 8)};
  for (Int i = 0; i < 4; ++i) b[size_t(4 + i)] = Byte(indices >> (8 * i));
  return b;
}

TEST(ImageBC, BC1Texels) {
  // Texel (x, y) = index x of row 0: indices 0, 1, 2, 3.
  const UInt indices = 0 | 1 << 2 | 2 << 4 | 3 << 6;
  // The order of the endpoints as integers picks the mode. 0xF800 > 0x001F gives four colours,
  // with index 2 at (2 * 255 + 0) / 3 = 170 red. Swapped, there are three colours: index 2 is the
  // midpoint 128 and index 3 is transparent black.
  std::array<Byte, 8> fourColour = BC1Block(0xF800, 0x001F, indices), threeColour = BC1Block(0x001F, 0xF800, indices);
  EXPECT_EQ(DecodeBC1Texel(fourColour.data(), 0, 0), Color(255, 0, 0, 255));
  EXPECT_EQ(DecodeBC1Texel(fourColour.data(), 1, 0), Color(0, 0, 255, 255));
  EXPECT_EQ(DecodeBC1Texel(fourColour.data(), 2, 0), Color(170, 0, 85, 255));
  EXPECT_EQ(DecodeBC1Texel(fourColour.data(), 3, 0), Color(85, 0, 170, 255));
  EXPECT_EQ(DecodeBC1Texel(threeColour.data(), 2, 0), Color(128, 0, 128, 255));
  EXPECT_EQ(DecodeBC1Texel(threeColour.data(), 3, 0), Color(0, 0, 0, 0));
  // Endpoints widen by rounding: 5-bit 3 is 25, 30 is 247; 6-bit 1 is 4.
  fourColour = BC1Block(3 << 11 | 1 << 5 | 30, 0, 0);
  EXPECT_EQ(DecodeBC1Texel(fourColour.data(), 0, 0), Color(25, 4, 247, 255));
}

TEST(ImageBC, ChannelBlocksAndBC2Alpha) {
  // e0 > e1: eight values; texel 1 takes index 2, texel 2 index 7.
  Byte block[16] = {200, 60};
  // Indices are 3 bits wide, with texel i at bit 3i, and fill the six bytes after the two
  // endpoints.
  ULong bits = ULong(2) << 3 | ULong(7) << 6;
  for (Int k = 0; k < 6; ++k) block[2 + k] = Byte(bits >> (8 * k));
  // Adding 3 before dividing by 7 rounds to nearest: (1200 + 60 + 3) / 7 = 180. With six values
  // the divisor is 5 and the rounding term 2.
  EXPECT_EQ(DecodeBC4Texel(block, 1, 0), Color((6 * 200 + 1 * 60 + 3) / 7, 0, 0, 255));
  EXPECT_EQ(DecodeBC4Texel(block, 2, 0), Color((200 + 6 * 60 + 3) / 7, 0, 0, 255));
  // e0 <= e1: six values and the ends 0 and 255.
  block[0] = 60, block[1] = 200;
  EXPECT_EQ(DecodeBC4Texel(block, 1, 0), Color((4 * 60 + 1 * 200 + 2) / 5, 0, 0, 255));
  EXPECT_EQ(DecodeBC4Texel(block, 2, 0), Color(255, 0, 0, 255));
  block[1] = 60;
  EXPECT_EQ(DecodeBC4Texel(block, 1, 0), Color(60, 0, 0, 255));
  // BC5: the second channel block follows at byte 8.
  Byte two[16] = {10, 20, 0, 0, 0, 0, 0, 0, 30, 40, 0, 0, 0, 0, 0, 0};
  // All index bits are 0, so each channel returns its own first endpoint.
  EXPECT_EQ(DecodeBC5Texel(two, 3, 3), Color(10, 30, 0, 255));
  // BC2: 4-bit alpha of texel i at bits 4i; the colour half never has a transparent entry.
  Byte bc2[16] = {0x0F, 0xA0};
  // In BC1 this endpoint order would make index 3 transparent. BC2 uses four colours regardless,
  // so index 3 is two thirds red, and the alpha 0xA * 17 = 170 comes from the first half.
  const std::array<Byte, 8> colours = BC1Block(0x001F, 0xF800, 3u << 6);
  std::memcpy(bc2 + 8, colours.data(), 8);
  EXPECT_EQ(DecodeBC2Texel(bc2, 0, 0), Color(0, 0, 255, 255));
  EXPECT_EQ(DecodeBC2Texel(bc2, 3, 0), Color(170, 0, 85, 170));
}

TEST(ImageBC, TexelLookUpInTheLockedLevel) {
  Image image;
  ASSERT_TRUE(image.create(8, 8, 1, BC4, IMAGE_SOFT, 1));
  // Two blocks of 8 bytes per row of blocks; the pitch counts block rows, not pixel rows.
  ASSERT_EQ(image.pitch, 16u);
  std::memset(image.data, 0, 32);
  // Block row 0, block 1 (8 bytes in): e0 = 90, e1 = 10, texel (1, 2) takes index 1.
  Byte *block = image.data + 8;
  block[0] = 90, block[1] = 10;
  // Texel (1, 2) is number 2 * 4 + 1 = 9 and so starts at bit 27. Pixel (5, 2) falls on it because
  // x = 5 is column 1 of block 1.
  ULong bits = ULong(1) << (3 * (2 * 4 + 1));
  for (Int k = 0; k < 6; ++k) block[2 + k] = Byte(bits >> (8 * k));
  EXPECT_EQ(image.color(5, 2), Color(10, 0, 0, 255));
  EXPECT_EQ(image.color(4, 2), Color(90, 0, 0, 255));
  EXPECT_EQ(image.color(1, 2), Color(0, 0, 0, 255));
  EXPECT_NEAR(image.value(5, 2), 10 / 255.f, 1e-6f);

  // Raw pixel access and writes leave compressed data alone.
  Image bc1;
  ASSERT_TRUE(bc1.create(4, 4, 1, BC1, IMAGE_SOFT, 1));
  std::memset(bc1.data, 0x33, 8);
  // Both setters must be ignored: a single pixel has no bytes of its own in a block.
  bc1.pixel(0, 0, 0x12345678u).color(1, 1, Color(1, 2, 3, 4));
  for (Int k = 0; k < 8; ++k) EXPECT_EQ(bc1.data[k], 0x33) << k;
  EXPECT_EQ(bc1.pixel(0, 0), 0u);

  // PVRTC decodes only as whole levels: its texels read transparent black.
  Image pvrtc;
  ASSERT_TRUE(pvrtc.create(8, 8, 1, PVRTC1_4, IMAGE_SOFT, 1));
  std::memset(pvrtc.data, 0xFF, 32);
  EXPECT_EQ(pvrtc.color(0, 0), Color());
}
}  // namespace
}  // namespace Ko
