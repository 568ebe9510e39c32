// BC1 to BC5 blocks, and the decoder tables of every block-compressed type.
#include "engine/graphics/image_bc.h"

#include <cstring>

namespace Ko {
namespace {
// Assembled byte by byte, so the result is little-endian on every host and the block needs no
// alignment.
UInt Read16(const Byte *p) { return UInt(p[0]) | UInt(p[1]) << 8; }
UInt Read32(const Byte *p) { return Read16(p) | Read16(p + 2) << 16; }
ULong Read48(const Byte *p) { return ULong(Read32(p)) | ULong(Read16(p + 4)) << 32; }

// A 5:6:5 endpoint widened by rounding, not by repeating bits.
struct Rgb {
  Int r, g, b;
};
// The added half divisor rounds to nearest: a 5-bit 3 gives (765 + 15) / 31 = 25, where repeating
// its bits would give 24.
Rgb Expand565(UInt v) {
  return {Int(((v >> 11) & 31) * 255 + 15) / 31, Int(((v >> 5) & 63) * 255 + 31) / 63, Int((v & 31) * 255 + 15) / 31};
}

// Two thirds of a and one third of b, rounded: 255 and 0 give 511 / 3 = 170. The order of the
// arguments decides which endpoint dominates.
Color Mix3(const Rgb &a, const Rgb &b) {
  return Color(Byte((2 * a.r + b.r + 1) / 3), Byte((2 * a.g + b.g + 1) / 3), Byte((2 * a.b + b.b + 1) / 3), 255);
}

// Entry `index` of a colour half; `threeColor` allows BC1's mode with a transparent entry.
Color ColorEntry(const Byte *half, Int index, Bool threeColor) {
  UInt v0 = Read16(half), v1 = Read16(half + 2);
  Rgb c0 = Expand565(v0);
  if (index == 0) return Color(Byte(c0.r), Byte(c0.g), Byte(c0.b), 255);
  Rgb c1 = Expand565(v1);
  if (index == 1) return Color(Byte(c1.r), Byte(c1.g), Byte(c1.b), 255);
  // The mode depends on the raw 16-bit values, not on the widened colours, and equal endpoints
  // select the three-colour mode too.
  if (threeColor && v0 <= v1) {
    if (index == 3) return Color();
    return Color(Byte((c0.r + c1.r + 1) / 2), Byte((c0.g + c1.g + 1) / 2), Byte((c0.b + c1.b + 1) / 2), 255);
  }
  // Entry 2 lies nearer c0 and entry 3 nearer c1: with reds 255 and 0 they are 170 and 85.
  return index == 2 ? Mix3(c0, c1) : Mix3(c1, c0);
}

void Palette(const Byte *half, Color out[4], UInt &indices, Bool threeColor) {
  for (Int i = 0; i < 4; ++i) out[i] = ColorEntry(half, i, threeColor);
  indices = Read32(half + 4);
}

// Two bits per texel, row by row from the lowest bits: texel (1, 2) is number 9, so its index
// starts at bit 18.
Int ColorIndex(const Byte *half, Int x, Int y) { return Int(Read32(half + 4) >> (2 * (y * 4 + x))) & 3; }

// Entry k of a single-channel palette; the order of the endpoints picks the mode. With e0 = 255
// and e1 = 0 there are eight steps, and k = 2 gives (6 * 255 + 3) / 7 = 219. With e0 = 0 and e1 =
// 255 there are six steps plus a fixed 0 and 255, and k = 2 gives (255 + 2) / 5 = 51.
Byte ChannelValue(Int e0, Int e1, Int k) {
  if (k == 0) return Byte(e0);
  if (k == 1) return Byte(e1);
  if (e0 > e1) return Byte(((8 - k) * e0 + (k - 1) * e1 + 3) / 7);
  if (k == 6) return 0;
  if (k == 7) return 255;
  return Byte(((6 - k) * e0 + (k - 1) * e1 + 2) / 5);
}

// Value of texel (x, y) of an 8-byte single-channel block.
Byte ChannelTexel(const Byte *block, Int x, Int y) {
  // Three bits per texel after the two endpoint bytes; texel (3, 3) uses the top ones, bits 45 to
  // 47.
  return ChannelValue(block[0], block[1], Int(Read48(block + 2) >> (3 * (y * 4 + x))) & 7);
}

// The 16 values of a single-channel half.
void Channel(const Byte *half, Byte out[16]) {
  Byte values[8];
  ULong indices;
  BC4Palette(half, values, indices);
  for (Int i = 0; i < 16; ++i, indices >>= 3) out[i] = values[indices & 7];
}

// Writes 16 bytes per row and leaves any bytes between the rows untouched, so dest needs 3 * pitch
// + 16 bytes.
void PutRows(const Color in[16], Byte *dest, Int pitch) {
  for (Int y = 0; y < 4; ++y) std::memcpy(dest + Long(y) * pitch, in + y * 4, 16);
}
static_assert(sizeof(Color) == 4, "rows of colours are rows of R8G8B8A8 pixels");
}  // namespace

void BC1Palette(const Byte *block, Color out[4], UInt &indices) { Palette(block, out, indices, true); }
void BC3ColorPalette(const Byte *half, Color out[4], UInt &indices) { Palette(half, out, indices, false); }
void BC4Palette(const Byte *half, Byte out[8], ULong &indices) {
  for (Int k = 0; k < 8; ++k) out[k] = ChannelValue(half[0], half[1], k);
  indices = Read48(half + 2);
}

Bool DecodeBC1(const Byte *block, Color out[16]) {
  Color p[4];
  UInt indices;
  BC1Palette(block, p, indices);
  // Shifting two bits per texel visits the indices in the same order as ColorIndex, so whole-block
  // and single-texel reads agree.
  for (Int i = 0; i < 16; ++i, indices >>= 2) out[i] = p[indices & 3];
  return true;
}
Bool DecodeBC2(const Byte *block, Color out[16]) {
  Color p[4];
  UInt indices;
  // The colour half follows the 8 alpha bytes and is read in four-colour mode whatever the order
  // of its endpoints.
  BC3ColorPalette(block + 8, p, indices);
  for (Int i = 0; i < 16; ++i, indices >>= 2) {
    out[i] = p[indices & 3];
    // Alpha is 4 bits per texel, low half of the byte first: texel 5 is the high half of byte 2.
    // Multiplying by 17 maps 0..15 onto 0..255 exactly, so 8 becomes 136.
    out[i].a = Byte(((block[i >> 1] >> ((i & 1) * 4)) & 15) * 17);
  }
  return true;
}
Bool DecodeBC3(const Byte *block, Color out[16]) {
  Color p[4];
  UInt indices;
  BC3ColorPalette(block + 8, p, indices);
  Byte alpha[16];
  // Alpha is decoded apart from colour, then replaces the 255 that the palette entries carry.
  Channel(block, alpha);
  for (Int i = 0; i < 16; ++i, indices >>= 2) {
    out[i] = p[indices & 3];
    out[i].a = alpha[i];
  }
  return true;
}
Bool DecodeBC4(const Byte *block, Color out[16]) {
  Byte red[16];
  Channel(block, red);
  for (Int i = 0; i < 16; ++i) out[i] = Color(red[i], 0, 0, 255);
  return true;
}
Bool DecodeBC5(const Byte *block, Color out[16]) {
  Byte red[16], green[16];
  Channel(block, red);
  // The second channel is an independent half with its own endpoints, so its mode may differ from
  // the first one's.
  Channel(block + 8, green);
  for (Int i = 0; i < 16; ++i) out[i] = Color(red[i], green[i], 0, 255);
  return true;
}

// The decoder's result is dropped here: a reserved block still writes its defined texels, and a
// caller who must know about it has to use the colour form.
#define KO_BLOCK_ROWS(name)                                    \
  void name##Rows(const Byte *block, Byte *dest, Int pitch) { \
    Color c[16];                                               \
    name(block, c);                                            \
    PutRows(c, dest, pitch);                                   \
  }
KO_BLOCK_ROWS(DecodeBC1)
KO_BLOCK_ROWS(DecodeBC2)
KO_BLOCK_ROWS(DecodeBC3)
KO_BLOCK_ROWS(DecodeBC4)
KO_BLOCK_ROWS(DecodeBC5)
KO_BLOCK_ROWS(DecodeBC7)
KO_BLOCK_ROWS(DecodeETC1)
KO_BLOCK_ROWS(DecodeETC2)
KO_BLOCK_ROWS(DecodeETC2A1)
KO_BLOCK_ROWS(DecodeETC2A8)
#undef KO_BLOCK_ROWS

Color DecodeBC1Texel(const Byte *block, Int x, Int y) { return ColorEntry(block, ColorIndex(block, x, y), true); }

// Computes one palette entry instead of all four; the alpha arithmetic must stay the same as in
// DecodeBC2, or the two reads of a texel would differ.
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

namespace {
// The whole block decoded, one texel taken.
template <Bool (*Decode)(const Byte *, Color *)> Color WholeBlockTexel(const Byte *block, Int x, Int y) {
  // All 16 texels are decoded for each call, so reading a whole block through this costs 16 full
  // decodes; use the block decoders for that.
  Color c[16];
  Decode(block, c);
  // The masks keep the index in 0..15, so image coordinates work as well as block ones: x = 6
  // reads column 2.
  return c[(y & 3) * 4 + (x & 3)];
}
}  // namespace
Color DecodeBC7Texel(const Byte *block, Int x, Int y) { return WholeBlockTexel<DecodeBC7>(block, x, y); }
Color DecodeETC1Texel(const Byte *block, Int x, Int y) { return WholeBlockTexel<DecodeETC1>(block, x, y); }
Color DecodeETC2Texel(const Byte *block, Int x, Int y) { return WholeBlockTexel<DecodeETC2>(block, x, y); }
Color DecodeETC2A1Texel(const Byte *block, Int x, Int y) { return WholeBlockTexel<DecodeETC2A1>(block, x, y); }
Color DecodeETC2A8Texel(const Byte *block, Int x, Int y) { return WholeBlockTexel<DecodeETC2A8>(block, x, y); }

VecH DecodeBC6Texel(const Byte *block, Int x, Int y) {
  VecH h[16];
  DecodeBC6(block, h);
  return h[(y & 3) * 4 + (x & 3)];
}

Bool DecodeBC6Colors(const Byte *block, Color out[16]) {
  VecH h[16];
  Bool ok = DecodeBC6(block, h);
  // The conversion runs even when the block is reserved, because its texels are defined and out
  // must be filled in either case.
  for (Int i = 0; i < 16; ++i) out[i] = Color(Vec(h[i]));
  return ok;
}
void DecodeBC6Rows(const Byte *block, Byte *dest, Int pitch) {
  Color c[16];
  DecodeBC6Colors(block, c);
  PutRows(c, dest, pitch);
}
void DecodeBC6HalfRows(const Byte *block, Byte *dest, Int pitch) {
  VecH h[16];
  DecodeBC6(block, h);
  // Rows are copied as packed halves without conversion, so values above 1 survive, unlike in
  // DecodeBC6Rows.
  for (Int y = 0; y < 4; ++y) std::memcpy(dest + Long(y) * pitch, h + y * 4, 4 * sizeof(VecH));
}

// Both tables start as null by constant initialisation, before any constructor runs. Types that
// FillTables does not set stay null, so test an entry before calling through it.
ImageTexelDecoder ImageTexelDecoders[IMAGE_TYPE_NUM] = {};
ImageBlockDecoder ImageBlockDecoders[IMAGE_TYPE_NUM] = {};
ImageTexelDecoderHalf ImageTexelDecoderBC6 = DecodeBC6Texel;
ImageBlockDecoderHalf ImageBlockDecoderBC6 = {DecodeBC6, DecodeBC6HalfRows};

namespace {
// The tables by type, filled before anything runs; sRGB twins share their linear type's entry.
struct FillTables {
  // Sets both tables together, so that a type cannot gain a texel decoder without its block
  // decoders.
  static void Set(ImageType t, ImageTexelDecoder texel, Bool (*colors)(const Byte *, Color *),
                  void (*rows)(const Byte *, Byte *, Int)) {
    ImageTexelDecoders[t] = texel;
    ImageBlockDecoders[t] = {colors, rows};
  }
  FillTables() {
    for (ImageType t : {BC1, BC1_SRGB}) Set(t, DecodeBC1Texel, DecodeBC1, DecodeBC1Rows);
    for (ImageType t : {BC2, BC2_SRGB}) Set(t, DecodeBC2Texel, DecodeBC2, DecodeBC2Rows);
    for (ImageType t : {BC3, BC3_SRGB}) Set(t, DecodeBC3Texel, DecodeBC3, DecodeBC3Rows);
    Set(BC4, DecodeBC4Texel, DecodeBC4, DecodeBC4Rows);
    Set(BC5, DecodeBC5Texel, DecodeBC5, DecodeBC5Rows);
    // 8-bit reads of BC6 go through the colour form; its halves have their own decoders.
    Set(BC6, [](const Byte *b, Int x, Int y) { return Color(Vec(DecodeBC6Texel(b, x, y))); }, DecodeBC6Colors,
        DecodeBC6Rows);
    for (ImageType t : {BC7, BC7_SRGB}) Set(t, DecodeBC7Texel, DecodeBC7, DecodeBC7Rows);
    Set(ETC1, DecodeETC1Texel, DecodeETC1, DecodeETC1Rows);
    for (ImageType t : {ETC2, ETC2_SRGB}) Set(t, DecodeETC2Texel, DecodeETC2, DecodeETC2Rows);
    for (ImageType t : {ETC2_A1, ETC2_A1_SRGB}) Set(t, DecodeETC2A1Texel, DecodeETC2A1, DecodeETC2A1Rows);
    for (ImageType t : {ETC2_A8, ETC2_A8_SRGB}) Set(t, DecodeETC2A8Texel, DecodeETC2A8, DecodeETC2A8Rows);
  }
};
// Exists for its constructor's side effect, which fills the tables during static initialisation;
// nothing reads the object itself.
const FillTables kFillTables;
}  // namespace

Bool (*ImageEncoderBC67)(Image &, Image &) = nullptr;
Bool (*ImageEncoderETC)(Image &, Image &, Int, Bool) = nullptr;
Bool (*ImageEncoderPVRTC)(Image &, Image &, Int) = nullptr;
}  // namespace Ko
