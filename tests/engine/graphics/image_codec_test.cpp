// Block codecs: BC1 to BC7, ETC and PVRTC decoding, BC1 to BC5 encoding and the copies that
// run through them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/image_bc.h"

namespace Ko {
namespace {
// Writes fields into a 16-byte block from its lowest bit up.
struct BitWriter {
  Byte bytes[16] = {};
  Int at = 0;
  BitWriter &put(UInt value, Int bits) {
    for (Int i = 0; i < bits; ++i, ++at)
      if (value >> i & 1) bytes[at >> 3] |= Byte(1 << (at & 7));
    return *this;
  }
};

void Fill(Image &image, const std::function<Color(Int, Int)> &f) {
  ASSERT_TRUE(image.lock(LOCK_WRITE));
  for (Int y = 0; y < image.lockSize.y; ++y)
    for (Int x = 0; x < image.lockSize.x; ++x) image.color(x, y, f(x, y));
  image.unlock();
}
Color At(Image &image, Int x, Int y) {
  EXPECT_TRUE(image.lockRead());
  Color c = image.color(x, y);
  image.unlock();
  return c;
}

TEST(BlockDecoding, TheFormatsChoices) {
  struct Case {
    const char *what;
    ImageType type;
    std::vector<Byte> block;
    Int x, y;
    Color expected;
  };
  // c0 == c1 (red 3, green 1, blue 30): BC1's three-colour mode; the colour halves of BC2 and
  // BC3 with c0 < c1 keep four colours.
  const Byte e = 0x3E, f = 0x18;  // 565 endpoint 0x183E: red 3, green 1, blue 30
  const std::vector<Byte> same = {e, f, e, f, 0xFF, 0xFF, 0xFF, 0xFF};  // every index 3
  std::vector<Byte> bc3Rising = {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xFF, 0xFF, 0xAA, 0xAA, 0xAA, 0xAA};
  // e0 == e1 == 100, texels 0..7 take indices 0..7.
  std::vector<Byte> flat = {100, 100, 0x88, 0xC6, 0xFA, 0, 0, 0};
  std::vector<Byte> bc5 = flat;
  bc5.insert(bc5.end(), flat.begin(), flat.end());
  const Case cases[] = {
      {"BC1 c0 == c1, index 3", BC1, same, 0, 0, Color(0, 0, 0, 0)},
      {"BC1 endpoint expansion", BC1, {e, f, e, f, 0, 0, 0, 0}, 1, 1, Color(25, 4, 247, 255)},
      {"BC3 c0 < c1, index 2", BC3, bc3Rising, 0, 0, Color(85, 85, 85, 0)},
      {"BC4 six values: 0", BC4, flat, 0, 0, Color(100, 0, 0, 255)},
      {"BC4 six values: 2", BC4, flat, 2, 0, Color(100, 0, 0, 255)},
      {"BC4 six values: 5", BC4, flat, 1, 1, Color(100, 0, 0, 255)},
      {"BC4 six values: 6", BC4, flat, 2, 1, Color(0, 0, 0, 255)},
      {"BC4 six values: 7", BC4, flat, 3, 1, Color(255, 0, 0, 255)},
      {"BC5 six values: 7", BC5, bc5, 3, 1, Color(255, 255, 0, 255)},
      {"BC7 reserved", BC7, std::vector<Byte>(16, 0), 2, 3, Color(0, 0, 0, 0)},
      {"BC6 reserved", BC6, {0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       1, 2, Color(0, 0, 0, 255)},
  };
  for (const Case &c : cases) {
    Color texels[16];
    ImageBlockDecoders[c.type].colors(c.block.data(), texels);
    EXPECT_EQ(texels[c.y * 4 + c.x], c.expected) << c.what;
    EXPECT_EQ(ImageTexelDecoders[c.type](c.block.data(), c.x, c.y), c.expected) << c.what;
    Byte rows[4 * 16];
    ImageBlockDecoders[c.type].rows(c.block.data(), rows, 16);
    EXPECT_EQ(std::memcmp(rows + c.y * 16 + c.x * 4, &c.expected, 4), 0) << c.what;
  }
  Color texels[16];
  VecH halves[16];
  EXPECT_FALSE(DecodeBC7(std::vector<Byte>(16, 0).data(), texels));
  EXPECT_FALSE(DecodeBC6(cases[10].block.data(), halves));
  EXPECT_EQ(halves[5].x.data, 0);
}

TEST(BlockDecoding, BC6KeepsValuesAboveOneInHalves) {
  // Mode 0b00011 (one region, 10-bit endpoints stored as they are), both endpoints 1023.
  BitWriter w;
  w.put(0b00011, 5);
  for (Int k = 0; k < 6; ++k) w.put(1023, 10);
  VecH halves[16];
  ASSERT_TRUE(DecodeBC6(w.bytes, halves));
  EXPECT_EQ(halves[7].y.data, 0x7BFF);  // 65504
  EXPECT_EQ(DecodeBC6Texel(w.bytes, 3, 1).z.data, 0x7BFF);
  Color colors[16];
  DecodeBC6Colors(w.bytes, colors);
  EXPECT_EQ(colors[7], Color(255, 255, 255, 255));
}

TEST(BlockDecoding, BC7ModeSixWidensEndpointsWithTheirBit) {
  BitWriter w;
  w.put(1 << 6, 7);                      // mode 6
  for (UInt v : {127u, 0u, 0u, 127u, 64u, 64u, 100u, 100u}) w.put(v, 7);  // r0 r1 g0 g1 b0 b1 a0 a1
  w.put(1, 1).put(0, 1);                 // p-bits of e0 and e1
  w.put(15, 3);                          // texel 0 (anchor): index 7 of 15
  Color texels[16];
  ASSERT_TRUE(DecodeBC7(w.bytes, texels));
  // e0 = (255, 1, 129, 201), e1 = (0, 254, 128, 200); texel 0 mixes them by 30/64, the others
  // take e0.
  EXPECT_EQ(texels[1], Color(255, 1, 129, 201));
  EXPECT_EQ(texels[0], Color(135, 120, 129, 201));
}

// The texel of an encoded block, through the decoder of its type.
Color Decoded(ImageType type, const Byte *block, Int i) { return ImageTexelDecoders[type](block, i % 4, i / 4); }

TEST(BlockEncoding, EndpointsAndIndicesOfSpecialBlocks) {
  Vec4 texels[16];
  Byte block[16];
  const Vec weights(1, 1, 0.5f);
  // A colour 5:6:5 holds exactly.
  for (Vec4 &t : texels) t = Vec4(10.0f / 31, 20.0f / 63, 5.0f / 31, 1);
  EncodeBC1Block(block, texels, weights, true, true);
  const UInt c = 10 << 11 | 20 << 5 | 5;
  const Byte exact[8] = {Byte(c), Byte(c >> 8), Byte(c), Byte(c >> 8), 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(block, exact, 8), 0);
  // Opaque alpha in BC3 and white in BC4: e0 = e1 = 255, indices 0.
  for (Vec4 &t : texels) t = Vec4(1, 1, 1, 1);
  EncodeBC3Block(block, texels, weights, true, true);
  const Byte white[8] = {255, 255, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(block, white, 8), 0);
  EncodeBC4Block(block, texels, weights, true, true);
  EXPECT_EQ(std::memcmp(block, white, 8), 0);
  // Values between and at 0 and 1: the six-value table, 0 and 1 at indices 6 and 7.
  for (Int i = 0; i < 16; ++i) texels[i] = Vec4(i == 0 ? 0.0f : i == 1 ? 1.0f : 0.3f + 0.02f * i, 0, 0, 1);
  EncodeBC4Block(block, texels, weights, true, true);
  EXPECT_LT(block[0], block[1]);
  EXPECT_EQ(block[2] & 7, 6);
  EXPECT_EQ((block[2] >> 3) & 7, 7);
  EXPECT_EQ(Decoded(BC4, block, 0).r, 0);
  EXPECT_EQ(Decoded(BC4, block, 1).r, 255);
  // Only 0s and 1s: e0 = 255, e1 = 0, index 0 for 1 and 1 for 0.
  for (Int i = 0; i < 16; ++i) texels[i] = Vec4(Flt(i & 1), 0, 0, 1);
  EncodeBC4Block(block, texels, weights, true, true);
  EXPECT_EQ(block[0], 255);
  EXPECT_EQ(block[1], 0);
  for (Int i = 0; i < 16; ++i) EXPECT_EQ(Decoded(BC4, block, i).r, (i & 1) * 255) << i;
  EXPECT_EQ(block[2] & 7, 1);
  EXPECT_EQ((block[2] >> 3) & 7, 0);
  // BC2 alpha beyond 0..1 stays at the ends instead of spilling into the neighbours' bits.
  for (Flt a : {1.1f, -0.1f}) {
    for (Vec4 &t : texels) t = Vec4(0.5f, 0.5f, 0.5f, a);
    EncodeBC2Block(block, texels, weights, true, true);
    for (Int i = 0; i < 16; ++i) EXPECT_EQ(Decoded(BC2, block, i).a, a > 0 ? 255 : 0) << a << " " << i;
  }
}

TEST(BlockEncoding, FloatSourcesBeyondTheRangeSaturate) {
  Image source;
  ASSERT_TRUE(source.create(4, 4, 1, F32_4, IMAGE_SOFT, 1));
  ASSERT_TRUE(source.lock(LOCK_WRITE));
  for (Int i = 0; i < 16; ++i)
    source.colorF3D(i % 4, i / 4, 0, i < 8 ? Vec4(1e30f, -1e30f, 1e30f, 1e30f) : Vec4(-1e30f, 1e30f, -1e30f, -1e30f));
  source.unlock();
  // Every type encodes (the colour parts' spread errors make no picture of such values); the
  // single-channel parts keep the ends.
  for (ImageType type : {BC1, BC2, BC3, BC4, BC5}) {
    Image blocks, back;
    ASSERT_TRUE(source.copy(blocks, -1, -1, -1, type, IMAGE_SOFT, 1)) << Int(type);
    ASSERT_TRUE(blocks.copy(back, -1, -1, -1, R8G8B8A8, IMAGE_SOFT, 1));
    if (type < BC4) continue;
    EXPECT_EQ(At(back, 1, 0).r, 255) << Int(type);
    EXPECT_EQ(At(back, 1, 3).r, 0) << Int(type);
  }
}

TEST(BlockEncoding, EdgeBlocksRepeatTheLastRowAndColumn) {
  Image source;
  ASSERT_TRUE(source.create(5, 5, 1, R8G8B8A8, IMAGE_SOFT, 1));
  Fill(source, [](Int x, Int y) { return Color(Byte(x * 50), Byte(y * 60), Byte(x * y * 10), 255); });
  Image bc1;
  ASSERT_TRUE(source.copy(bc1, -1, -1, -1, BC1, IMAGE_SOFT, 1, FILTER_DEFAULT, 0x40));
  ASSERT_EQ(bc1.hwSize.x, 8);
  // Block (1, 0) is column 4 repeated, block (1, 1) pixel (4, 4).
  for (Int by = 0; by < 2; ++by) {
    Vec4 texels[16];
    for (Int i = 0; i < 16; ++i) {
      Int y = by ? 4 : i / 4;
      texels[i] = Color(200, Byte(y * 60), Byte(4 * y * 10), 255).asVec4();
    }
    Byte expected[8];
    EncodeBC1Block(expected, texels, Vec(1, 1, 0.5f), true, true);
    EXPECT_EQ(std::memcmp(bc1.memory + by * bc1.pitch + 8, expected, 8), 0) << by;
  }
  // The sRGB twin gets the same blocks; every BC1 texel is opaque.
  Image srgb;
  ASSERT_TRUE(source.copy(srgb, -1, -1, -1, BC1_SRGB, IMAGE_SOFT, 1, FILTER_DEFAULT, 0x40));
  EXPECT_EQ(std::memcmp(srgb.memory, bc1.memory, size_t(bc1.memUsage())), 0);
  EXPECT_EQ(At(bc1, 4, 4).a, 255);
}

// Peak signal to noise of the channels kept, over two 8-bit images.
Dbl Psnr(Image &a, Image &b, Int channels) {
  EXPECT_TRUE(a.lockRead());
  EXPECT_TRUE(b.lockRead());
  Dbl sum = 0;
  for (Int y = 0; y < a.h(); ++y)
    for (Int x = 0; x < a.w(); ++x) {
      Color p = a.color(x, y), q = b.color(x, y);
      const Byte *u = &p.r, *v = &q.r;
      for (Int c = 0; c < channels; ++c) sum += Dbl(u[c] - v[c]) * (u[c] - v[c]);
    }
  a.unlock();
  b.unlock();
  Dbl mse = sum / (Dbl(a.w()) * a.h() * channels);
  return 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(BlockEncoding, RoundTripsKeepTheirChannels) {
  auto waves = [](Int x, Int y) {
    auto b = [](Dbl v) { return Byte(v * 255 + 0.5); };
    return Color(b(0.5 + 0.5 * std::sin(x / 10.0)), b(0.5 + 0.5 * std::sin(y / 7.0)),
                 b(0.5 + 0.5 * std::sin((x + y) / 13.0)), 255);
  };
  auto ramps = [](Int x, Int y) { return Color(Byte(x), Byte(y), Byte((x + y + 1) / 2), 255); };
  struct Case {
    const char *what;
    std::function<Color(Int, Int)> pixels;
    ImageType type;
    ImageCopyFlags flags;
    Int channels;
    Dbl least;
  };
  const Case cases[] = {
      {"waves BC1 perceptual", waves, BC1, 0, 3, 30},  {"waves BC1 fixed", waves, BC1, 0x40, 3, 30},
      {"waves BC4", waves, BC4, 0, 1, 45},             {"waves BC5", waves, BC5, 0, 2, 45},
      {"ramps BC1", ramps, BC1, 0, 3, 42},
  };
  for (const Case &c : cases) {
    Image source, blocks, back;
    ASSERT_TRUE(source.create(256, 256, 1, R8G8B8A8, IMAGE_SOFT, 1));
    Fill(source, c.pixels);
    ASSERT_TRUE(source.copy(blocks, -1, -1, -1, c.type, IMAGE_SOFT, 1, FILTER_DEFAULT, c.flags)) << c.what;
    ASSERT_TRUE(blocks.copy(back, -1, -1, -1, R8G8B8A8, IMAGE_SOFT, 1)) << c.what;
    EXPECT_GE(Psnr(source, back, c.channels), c.least) << c.what;
  }
}

TEST(BlockCopies, CropsFillsAndConversionsOfBlockImagesWork) {
  Image source;
  ASSERT_TRUE(source.create(16, 16, 1, R8G8B8A8, IMAGE_SOFT, 1));
  Fill(source, [](Int x, Int) { return x < 8 ? Color(255, 0, 0, 255) : Color(0, 0, 255, 255); });
  Image bc3;
  ASSERT_TRUE(source.copy(bc3, -1, -1, -1, BC3, IMAGE_SOFT, 1));
  Image part;
  ASSERT_TRUE(bc3.crop(part, 6, 0, 4, 4));
  EXPECT_EQ(part.type, BC3);
  EXPECT_EQ(At(part, 0, 0), Color(255, 0, 0, 255));
  EXPECT_EQ(At(part, 3, 0), Color(0, 0, 255, 255));
  bc3.floodFill(0, 0, Color(0, 255, 0, 255), false);
  EXPECT_EQ(At(bc3, 5, 9), Color(0, 255, 0, 255));
  EXPECT_EQ(At(bc3, 12, 9), Color(0, 0, 255, 255));
  // Without an installed encoder the other block types still refuse.
  Image bc7;
  EXPECT_FALSE(source.copy(bc7, -1, -1, -1, BC7, IMAGE_SOFT, 1));
}

// ETC ------------------------------------------------------------------------------------------
TEST(EtcDecoding, ModesAlphaAndTexelOrder) {
  Color t[16];
  // Red overflows (31 + 1): T mode. C1 = 13 x 17, C2 = 8 x 17, distance 11; index value 1
  // everywhere is C2 + 11.
  const Byte tBlock[8] = {0xF9, 0x00, 0x80, 0x06, 0x00, 0x00, 0xFF, 0xFF};
  DecodeETC2(tBlock, t);
  EXPECT_EQ(t[5], Color(147, 11, 11, 255));
  // Green overflows: H mode. C1 = (0, 17, 170) >= C2 = 0 gives distance 6; index value 0 is C1 + 6.
  const Byte hBlock[8] = {0x00, 0xF9, 0x00, 0x02, 0, 0, 0, 0};
  DecodeETC2(hBlock, t);
  EXPECT_EQ(t[5], Color(6, 23, 176, 255));
  // Blue overflows: planar, blue O = 105 falling to 0 at H and V.
  const Byte pBlock[8] = {0x00, 0x00, 0xF9, 0x02, 0, 0, 0, 0};
  DecodeETC2(pBlock, t);
  EXPECT_EQ(t[0], Color(0, 0, 105, 255));
  EXPECT_EQ(t[1], Color(0, 0, 79, 255));
  EXPECT_EQ(t[4], Color(0, 0, 79, 255));
  // Such a block is no ETC1 block; its texels are those of ETC2.
  Color etc1[16];
  EXPECT_FALSE(DecodeETC1(tBlock, etc1));
  DecodeETC2(tBlock, t);
  EXPECT_EQ(std::memcmp(etc1, t, sizeof t), 0);

  // Individual mode, 136 everywhere, table 0; texel (1, 0) reads bit 4 of each index half.
  const Byte individual[8] = {0x88, 0x88, 0x88, 0x00, 0x00, 0x10, 0x00, 0x10};
  EXPECT_TRUE(DecodeETC1(individual, t));
  EXPECT_EQ(t[1], Color(128, 128, 128, 255));  // index value 3: -8
  EXPECT_EQ(t[4], Color(138, 138, 138, 255));  // texel (0, 1), bit 1: value 0, +2
  EXPECT_EQ(DecodeETC1Texel(individual, 1, 0), t[1]);

  // Punch-through: index value 2 is transparent without the opaque flag, whatever the colours.
  const Byte clear[8] = {0x80, 0x40, 0x20, 0x00, 0xFF, 0xFF, 0x00, 0x00};
  DecodeETC2A1(clear, t);
  for (Int i = 0; i < 16; ++i) EXPECT_EQ(t[i], Color(0, 0, 0, 0)) << i;
  Byte opaque[8];
  std::memcpy(opaque, clear, 8);
  opaque[3] |= 2;
  DecodeETC2A1(opaque, t);
  EXPECT_EQ(t[0].a, 255);
  EXPECT_NE(t[0], Color(0, 0, 0, 0));

  // EAC alpha with multiplier 0 gives its base everywhere; the colour half follows.
  Byte a8[16] = {77, 0x0B, 0xFF, 0x12, 0x34, 0x56, 0x78, 0x9A};
  std::memcpy(a8 + 8, individual, 8);
  DecodeETC2A8(a8, t);
  for (Int i = 0; i < 16; ++i) EXPECT_EQ(t[i].a, 77) << i;
  EXPECT_EQ(t[1].r, 128);
}

// PVRTC ----------------------------------------------------------------------------------------
// An opaque colour word with A = B = (r, g, b) at full 5 bits each, and the modulation mode bit.
UInt OpaqueWord(Bool r, Bool g, Bool b, Bool punchMode) {
  UInt a = 0x8000 | (r ? 31u << 10 : 0) | (g ? 31u << 5 : 0) | (b ? 15u << 1 : 0) | (punchMode ? 1 : 0);
  UInt bb = 0x80000000u | (r ? 31u << 26 : 0) | (g ? 31u << 21 : 0) | (b ? 31u << 16 : 0);
  return bb | a;
}
void PutWord(Byte *words, Int index, UInt modulation, UInt color) {
  for (Int i = 0; i < 4; ++i) {
    words[index * 8 + i] = Byte(modulation >> (8 * i));
    words[index * 8 + 4 + i] = Byte(color >> (8 * i));
  }
}
Color Texel(const std::vector<Byte> &rgba, Int width, Int x, Int y) {
  const Byte *p = rgba.data() + (y * width + x) * 4;
  return Color(p[0], p[1], p[2], p[3]);
}

TEST(PvrtcDecoding, WordCentresAndWrapping) {
  Byte words[32] = {};
  const Bool colours[4][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const Int at[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (Int k = 0; k < 4; ++k)
    PutWord(words, PVRTCWordIndex(at[k][0], at[k][1], 2, 2), 0,
            OpaqueWord(colours[k][0], colours[k][1], colours[k][2], false));
  std::vector<Byte> out(8 * 8 * 4);
  EXPECT_EQ(DecodePVRTC(words, out.data(), 8, 8, 4), 32);
  EXPECT_EQ(Texel(out, 8, 2, 2), Color(255, 255, 255, 255));
  EXPECT_EQ(Texel(out, 8, 6, 2), Color(255, 0, 0, 255));
  EXPECT_EQ(Texel(out, 8, 2, 6), Color(0, 255, 0, 255));
  EXPECT_EQ(Texel(out, 8, 6, 6), Color(0, 0, 255, 255));
  // Between the four centres either way round: the same mixture.
  EXPECT_EQ(Texel(out, 8, 0, 0), Texel(out, 8, 4, 4));
  EXPECT_EQ(Texel(out, 8, 4, 4), Color(127, 127, 127, 255));

  // Punch-through texels keep their colour with alpha 0.
  for (Int k = 0; k < 4; ++k) PutWord(words, k, 0xAAAAAAAA, OpaqueWord(true, true, true, true));
  DecodePVRTC(words, out.data(), 8, 8, 4);
  EXPECT_EQ(Texel(out, 8, 3, 5), Color(255, 255, 255, 0));
}

TEST(PvrtcDecoding, ImagesOfOtherSizesGoThroughTheSquare) {
  for (ImageType type : {PVRTC1_4, PVRTC1_4_SRGB}) {
    Image pvrtc;
    ASSERT_TRUE(pvrtc.create(100, 50, 1, type, IMAGE_SOFT, 1));
    ASSERT_EQ(pvrtc.hwSize.x, 128);
    ASSERT_EQ(pvrtc.hwSize.y, 128);
    for (Long i = 0; i < pvrtc.memUsage(); ++i) pvrtc.memory[i] = Byte(i * 2654435761u >> 13);
    std::vector<Byte> square(128 * 128 * 4);
    DecodePVRTC(pvrtc.memory, square.data(), 128, 128, 4);
    Image out;
    ASSERT_TRUE(pvrtc.decompress(out));
    EXPECT_EQ(out.type, type == PVRTC1_4 ? R8G8B8A8 : R8G8B8A8_SRGB);
    ASSERT_EQ(out.w(), 100);
    ASSERT_EQ(out.h(), 50);
    for (Int y = 0; y < 50; y += 7)
      for (Int x = 0; x < 100; x += 9) EXPECT_EQ(At(out, x, y), Texel(square, 128, x, y)) << x << "," << y;
  }
  // 2 bits per texel, smallest level: 16 x 8 from two words.
  Image two;
  ASSERT_TRUE(two.create(16, 8, 1, PVRTC1_2, IMAGE_SOFT, 1));
  for (Int k = 0; k < 4; ++k) PutWord(two.memory, k, 0xFFFFFFFF, OpaqueWord(true, false, false, false));
  Image out;
  ASSERT_TRUE(two.decompress(out));
  EXPECT_EQ(At(out, 3, 3), Color(255, 0, 0, 255));
}
}  // namespace
}  // namespace Ko
