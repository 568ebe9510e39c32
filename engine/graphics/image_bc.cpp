#include "engine/graphics/image_bc.h"

namespace Ko {
namespace {
UInt Read16(const Byte *p) { return UInt(p[0]) | UInt(p[1]) << 8; }
UInt Read32(const Byte *p) { return Read16(p) | Read16(p + 2) << 16; }
ULong Read48(const Byte *p) { return ULong(Read32(p)) | ULong(Read16(p + 4)) << 32; }

// A 5:6:5 endpoint widened by rounding, not by repeating bits.
struct Rgb {
  Int r, g, b;
};
Rgb Expand565(UInt v) {
  return {Int(((v >> 11) & 31) * 255 + 15) / 31, Int(((v >> 5) & 63) * 255 + 31) / 63, Int((v & 31) * 255 + 15) / 31};
}

// Entry `index` of a colour half; `threeColor` allows BC1's mode with a transparent entry.
Color ColorEntry(const Byte *half, Int index, Bool threeColor) {
  UInt v0 = Read16(half), v1 = Read16(half + 2);
  Rgb c0 = Expand565(v0);
  if (index == 0) return Color(Byte(c0.r), Byte(c0.g), Byte(c0.b), 255);
  Rgb c1 = Expand565(v1);
  if (index == 1) return Color(Byte(c1.r), Byte(c1.g), Byte(c1.b), 255);
  if (threeColor && v0 <= v1) {
    if (index == 3) return Color();
    return Color(Byte((c0.r + c1.r + 1) / 2), Byte((c0.g + c1.g + 1) / 2), Byte((c0.b + c1.b + 1) / 2), 255);
  }
  if (index == 2)
    return Color(Byte((2 * c0.r + c1.r + 1) / 3), Byte((2 * c0.g + c1.g + 1) / 3), Byte((2 * c0.b + c1.b + 1) / 3),
                 255);
  return Color(Byte((c0.r + 2 * c1.r + 1) / 3), Byte((c0.g + 2 * c1.g + 1) / 3), Byte((c0.b + 2 * c1.b + 1) / 3), 255);
}

Int ColorIndex(const Byte *half, Int x, Int y) { return Int(Read32(half + 4) >> (2 * (y * 4 + x))) & 3; }

// Value of texel (x, y) of an 8-byte single-channel block.
Byte ChannelTexel(const Byte *block, Int x, Int y) {
  Int e0 = block[0], e1 = block[1];
  Int k = Int(Read48(block + 2) >> (3 * (y * 4 + x))) & 7;
  if (k == 0) return Byte(e0);
  if (k == 1) return Byte(e1);
  if (e0 > e1) return Byte(((8 - k) * e0 + (k - 1) * e1 + 3) / 7);
  if (k == 6) return 0;
  if (k == 7) return 255;
  return Byte(((6 - k) * e0 + (k - 1) * e1 + 2) / 5);
}
}  // namespace

Color DecodeBC1Texel(const Byte *block, Int x, Int y) { return ColorEntry(block, ColorIndex(block, x, y), true); }

Color DecodeBC2Texel(const Byte *block, Int x, Int y) {
  Color c = ColorEntry(block + 8, ColorIndex(block + 8, x, y), false);
  Int i = y * 4 + x;
  c.a = Byte(((block[i >> 1] >> ((i & 1) * 4)) & 15) * 17);
  return c;
}

Color DecodeBC3Texel(const Byte *block, Int x, Int y) {
  Color c = ColorEntry(block + 8, ColorIndex(block + 8, x, y), false);
  c.a = ChannelTexel(block, x, y);
  return c;
}

Color DecodeBC4Texel(const Byte *block, Int x, Int y) { return Color(ChannelTexel(block, x, y), 0, 0, 255); }

Color DecodeBC5Texel(const Byte *block, Int x, Int y) {
  return Color(ChannelTexel(block, x, y), ChannelTexel(block + 8, x, y), 0, 255);
}

ImageTexelDecoder ImageTexelDecoders[IMAGE_TYPE_NUM] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0..8
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 9..17
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 18..26
    DecodeBC1Texel, DecodeBC1Texel,  // BC1, BC1_SRGB
    DecodeBC2Texel, DecodeBC2Texel,  // BC2, BC2_SRGB
    DecodeBC3Texel, DecodeBC3Texel,  // BC3, BC3_SRGB
    DecodeBC4Texel, DecodeBC5Texel,  // BC4, BC5
    // BC6 (halves, below), BC7, the ETC family and the rest have no texel decoder yet.
};
ImageTexelDecoderHalf ImageTexelDecoderBC6 = nullptr;

static_assert(BC1 == 27 && BC5 == 34, "the table's rows follow the type numbers");

namespace {
// Whole blocks through the texel decoder of the type.
template <Color (*Texel)(const Byte *, Int, Int)> void BlockColors(const Byte *block, Color out[16]) {
  for (Int y = 0; y < 4; ++y)
    for (Int x = 0; x < 4; ++x) out[y * 4 + x] = Texel(block, x, y);
}
template <Color (*Texel)(const Byte *, Int, Int)> void BlockRows(const Byte *block, Byte *dest, Int pitch) {
  for (Int y = 0; y < 4; ++y) {
    Byte *row = dest + Long(y) * pitch;
    for (Int x = 0; x < 4; ++x) {
      Color c = Texel(block, x, y);
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = c.a;
    }
  }
}
}  // namespace

ImageBlockDecoder ImageBlockDecoders[IMAGE_TYPE_NUM] = {
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 0..26
    {BlockColors<DecodeBC1Texel>, BlockRows<DecodeBC1Texel>}, {BlockColors<DecodeBC1Texel>, BlockRows<DecodeBC1Texel>},
    {BlockColors<DecodeBC2Texel>, BlockRows<DecodeBC2Texel>}, {BlockColors<DecodeBC2Texel>, BlockRows<DecodeBC2Texel>},
    {BlockColors<DecodeBC3Texel>, BlockRows<DecodeBC3Texel>}, {BlockColors<DecodeBC3Texel>, BlockRows<DecodeBC3Texel>},
    {BlockColors<DecodeBC4Texel>, BlockRows<DecodeBC4Texel>}, {BlockColors<DecodeBC5Texel>, BlockRows<DecodeBC5Texel>},
    // BC6 (halves, below), BC7, the ETC family and PVRTC get theirs with their codecs.
};
ImageBlockDecoderHalf ImageBlockDecoderBC6;
Bool (*ImageCompressBC67)(Image &, Image &) = nullptr;
Bool (*ImageCompressETC)(Image &, Image &, Int, Bool) = nullptr;
Bool (*ImageCompressPVRTC)(Image &, Image &, Int) = nullptr;
Bool (*ImageDecompressPVRTC)(Image &, Image &) = nullptr;
}  // namespace Ko
