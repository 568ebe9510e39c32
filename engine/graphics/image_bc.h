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

Color DecodeBC1Texel(const Byte *block, Int x, Int y);
Color DecodeBC2Texel(const Byte *block, Int x, Int y);
Color DecodeBC3Texel(const Byte *block, Int x, Int y);
Color DecodeBC4Texel(const Byte *block, Int x, Int y);
Color DecodeBC5Texel(const Byte *block, Int x, Int y);
}  // namespace Ko
