#pragma once
// Block decoders of the block-compressed types (BC1 to BC7, the ETC family, PVRTC) and the
// tables the image core reads them through. Every decoder is a pure function of its block.
#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image_type.h"
#include "engine/math/half.h"

namespace Ko {
// The 8-bit colour of texel (x, y), both 0..3, of the block at `block`.
typedef Color (*ImageTexelDecoder)(const Byte *block, Int x, Int y);
// Red, green and blue of texel (x, y) of a half-float block.
typedef VecH (*ImageTexelDecoderHalf)(const Byte *block, Int x, Int y);

// One entry per stored type; an empty entry (PVRTC, plain types) reads as transparent black.
// sRGB twins share their linear type's decoder: the bytes come out as stored.
extern ImageTexelDecoder ImageTexelDecoders[IMAGE_TYPE_NUM];
// The half-float decoder of BC6.
extern ImageTexelDecoderHalf ImageTexelDecoderBC6;

// Bytes of one 4x4 block of a block-compressed type (0 for other types).
inline Int ImageBlockBytes(ImageType type) {
  return type < IMAGE_TYPE_NUM && ImageTypes[type].compressed ? ImageTypes[type].bitPP * 2 : 0;
}

// Whole-block decoders of a block-compressed type: into 16 colours (rows of 4 from the top;
// false for a block the format reserves, whose texels are still defined), and straight into 4
// rows of R8G8B8A8 pixels `pitch` bytes apart. Empty for PVRTC, which decodes only whole levels.
struct ImageBlockDecoder {
  Bool (*colors)(const Byte *block, Color out[16]) = nullptr;
  void (*rows)(const Byte *block, Byte *dest, Int pitch) = nullptr;
};
extern ImageBlockDecoder ImageBlockDecoders[IMAGE_TYPE_NUM];
// BC6: into 16 half-float RGB texels, and straight into 4 rows of F16_3 pixels.
struct ImageBlockDecoderHalf {
  Bool (*texels)(const Byte *block, VecH out[16]) = nullptr;
  void (*rows)(const Byte *block, Byte *dest, Int pitch) = nullptr;
};
extern ImageBlockDecoderHalf ImageBlockDecoderBC6;

class Image;
// Encoders a program may install for the types without a built-in one; each fills every level
// the two images share and returns true on success. Empty (this program sets none): conversions
// into those types fail.
extern Bool (*ImageEncoderBC67)(Image &source, Image &dest);
extern Bool (*ImageEncoderETC)(Image &source, Image &dest, Int quality, Bool perceptual);
extern Bool (*ImageEncoderPVRTC)(Image &source, Image &dest, Int quality);

// Palettes. A colour half (BC1, or bytes 8..15 of BC2/BC3) gives four entries and its 32 index
// bits; BC1 takes its three-colour mode (entry 3 transparent black) when c0 <= c1, the colour
// half of BC2 and BC3 never does. A single-channel half gives eight values and 48 index bits.
void BC1Palette(const Byte *block, Color out[4], UInt &indices);
void BC3ColorPalette(const Byte *half, Color out[4], UInt &indices);
void BC4Palette(const Byte *half, Byte out[8], ULong &indices);

Bool DecodeBC1(const Byte *block, Color out[16]);
Bool DecodeBC2(const Byte *block, Color out[16]);
Bool DecodeBC3(const Byte *block, Color out[16]);
Bool DecodeBC4(const Byte *block, Color out[16]);
Bool DecodeBC5(const Byte *block, Color out[16]);
void DecodeBC1Rows(const Byte *block, Byte *dest, Int pitch);
void DecodeBC2Rows(const Byte *block, Byte *dest, Int pitch);
void DecodeBC3Rows(const Byte *block, Byte *dest, Int pitch);
void DecodeBC4Rows(const Byte *block, Byte *dest, Int pitch);
void DecodeBC5Rows(const Byte *block, Byte *dest, Int pitch);
Color DecodeBC1Texel(const Byte *block, Int x, Int y);
Color DecodeBC2Texel(const Byte *block, Int x, Int y);
Color DecodeBC3Texel(const Byte *block, Int x, Int y);
Color DecodeBC4Texel(const Byte *block, Int x, Int y);
Color DecodeBC5Texel(const Byte *block, Int x, Int y);

// BC6 (unsigned half floats): the halves themselves, or 8-bit colours (values at or above 1
// give 255, alpha 255). A reserved mode gives zero halves and false.
Bool DecodeBC6(const Byte *block, VecH out[16]);
Bool DecodeBC6Colors(const Byte *block, Color out[16]);
void DecodeBC6Rows(const Byte *block, Byte *dest, Int pitch);
void DecodeBC6HalfRows(const Byte *block, Byte *dest, Int pitch);
VecH DecodeBC6Texel(const Byte *block, Int x, Int y);

// BC7; the reserved mode (byte 0 is 0) gives transparent black and false.
Bool DecodeBC7(const Byte *block, Color out[16]);
void DecodeBC7Rows(const Byte *block, Byte *dest, Int pitch);
Color DecodeBC7Texel(const Byte *block, Int x, Int y);

// The ETC family. DecodeETC1 answers false for a differential block whose colour leaves the
// 5-bit range (no ETC1 block); its texels are then those of the same block read as ETC2.
Bool DecodeETC1(const Byte *block, Color out[16]);
Bool DecodeETC2(const Byte *block, Color out[16]);
Bool DecodeETC2A1(const Byte *block, Color out[16]);
Bool DecodeETC2A8(const Byte *block, Color out[16]);
void DecodeETC1Rows(const Byte *block, Byte *dest, Int pitch);
void DecodeETC2Rows(const Byte *block, Byte *dest, Int pitch);
void DecodeETC2A1Rows(const Byte *block, Byte *dest, Int pitch);
void DecodeETC2A8Rows(const Byte *block, Byte *dest, Int pitch);
Color DecodeETC1Texel(const Byte *block, Int x, Int y);
Color DecodeETC2Texel(const Byte *block, Int x, Int y);
Color DecodeETC2A1Texel(const Byte *block, Int x, Int y);
Color DecodeETC2A8Texel(const Byte *block, Int x, Int y);

// One PVRTC1 level slice of width x height texels (its stored size: powers of two, at least
// 8 x 8 for 4 bits per pixel, 16 x 8 for 2) into R8G8B8A8 texels, rows of width x 4 bytes. The
// words wrap at every edge. Returns the bytes of words read.
Long DecodePVRTC(const Byte *words, Byte *out, Int width, Int height, Int bitsPerPixel);
// Index of word (x, y) of a level of xWords by yWords in the stored (twiddled) order.
Int PVRTCWordIndex(Int x, Int y, Int xWords, Int yWords);

// Block encoders of BC1 to BC5. Texels are 16 RGBA floats (0..1, rows of 4 from the top);
// `weights` scale red, green and blue for the endpoint search. Colour parts always have four
// colours (c0 > c1, or c0 == c1 with every index 0); the dither flags spread each texel's
// quantisation error over its neighbours in the block.
void EncodeBC1Block(Byte *block, const Vec4 texels[16], const Vec &weights, Bool ditherColor, Bool ditherAlpha);
void EncodeBC2Block(Byte *block, const Vec4 texels[16], const Vec &weights, Bool ditherColor, Bool ditherAlpha);
void EncodeBC3Block(Byte *block, const Vec4 texels[16], const Vec &weights, Bool ditherColor, Bool ditherAlpha);
void EncodeBC4Block(Byte *block, const Vec4 texels[16], const Vec &weights, Bool ditherColor, Bool ditherAlpha);
void EncodeBC5Block(Byte *block, const Vec4 texels[16], const Vec &weights, Bool ditherColor, Bool ditherAlpha);
// One colour part (8 bytes); weights null: (1, 1, 1).
void EncodeBCColor(Byte *part, const Vec4 texels[16], const Vec *weights, Bool dither);
// One single-channel part (8 bytes) of the 16 values `first`, `first + 4`, ... (one channel of
// 16 RGBA texels).
void EncodeBCChannel(Byte *part, const Flt *first);
// Endpoint searches: of 16 colour points along 3 or 4 steps, and of 16 values along 6 or 8.
void OptimizeRGB(Vec &x, Vec &y, const Vec points[16], Int steps);
void OptimizeChannel(Flt &low, Flt &high, const Flt values[16], Int steps);
// Luminance coefficients (red, green, blue) scaled by 0.65, added to each block's perceptual weights.
extern const Vec BCPerceptualLuma;
}  // namespace Ko
