#pragma once
// One-texel decoders of block-compressed images and the table the texel look-up reads.
#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image_type.h"
#include "engine/math/half.h"

namespace Ko {
// The 8-bit colour of texel (x, y), both 0..3, of the block at `block`.
typedef Color (*ImageTexelDecoder)(const Byte *block, Int x, Int y);
// Red, green and blue of texel (x, y) of a half-float block.
typedef VecH (*ImageTexelDecoderHalf)(const Byte *block, Int x, Int y);

// One entry per stored type; an empty entry reads as transparent black. sRGB twins share their
// linear type's decoder: the bytes come out as stored.
extern ImageTexelDecoder ImageTexelDecoders[IMAGE_TYPE_NUM];
// The half-float decoder of BC6; empty until that codec exists.
extern ImageTexelDecoderHalf ImageTexelDecoderBC6;

// Bytes of one 4x4 block of a block-compressed type (0 for other types).
inline Int ImageBlockBytes(ImageType type) {
  return type < IMAGE_TYPE_NUM && ImageTypes[type].compressed ? ImageTypes[type].bitPP * 2 : 0;
}

// Whole-block decoders of a block-compressed type: into 16 colours (rows of 4 from the top),
// and straight into 4 rows of R8G8B8A8 pixels `pitch` bytes apart. Empty entries: no decoder of
// that type yet.
struct ImageBlockDecoder {
  void (*colors)(const Byte *block, Color out[16]) = nullptr;
  void (*rows)(const Byte *block, Byte *dest, Int pitch) = nullptr;
};
extern ImageBlockDecoder ImageBlockDecoders[IMAGE_TYPE_NUM];
// BC6: into 16 half-float RGB texels, and straight into 4 rows of F16_3 pixels.
struct ImageBlockDecoderHalf {
  void (*texels)(const Byte *block, VecH out[16]) = nullptr;
  void (*rows)(const Byte *block, Byte *dest, Int pitch) = nullptr;
};
extern ImageBlockDecoderHalf ImageBlockDecoderBC6;

class Image;
// Codecs a program may install for the types without a built-in one; each fills every level
// the two images share and returns true on success. Empty: conversions into (or, for PVRTC,
// out of) those types fail.
extern Bool (*ImageCompressBC67)(Image &source, Image &dest);
extern Bool (*ImageCompressETC)(Image &source, Image &dest, Int quality, Bool perceptual);
extern Bool (*ImageCompressPVRTC)(Image &source, Image &dest, Int quality);
extern Bool (*ImageDecompressPVRTC)(Image &source, Image &dest);

Color DecodeBC1Texel(const Byte *block, Int x, Int y);
Color DecodeBC2Texel(const Byte *block, Int x, Int y);
Color DecodeBC3Texel(const Byte *block, Int x, Int y);
Color DecodeBC4Texel(const Byte *block, Int x, Int y);
Color DecodeBC5Texel(const Byte *block, Int x, Int y);
}  // namespace Ko
