#pragma once
// Reading and writing single pixels of every stored type, and the number conversions they use.
// Readers take the pixel's address in the locked level, the image (its types and, for
// block-compressed images, its locked level) and the pixel's coordinates, which only the
// block-compressed types use; `is2D` makes them ignore z.
#include "engine/core/shared.h"
#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/math/half.h"
#include "engine/math/vec.h"

namespace Ko {
// x * 127.5 rounded half away from zero, clamped to -128..127.
SByte SByteFromFlt(Flt x);
// trunc(x * 1023 + 0.5) clamped to 0..1023, and the same for 2 bits.
UInt FltToBits10(Flt x);
UInt FltToBits2(Flt x);
// 0 for v <= 0, else (v * 255 + 63) / 127.
inline Byte SByteToByte(SByte v) { return v <= 0 ? Byte(0) : Byte((Int(v) * 255 + 63) / 127); }
// -128 gives -1 and 127 gives 1.
inline Flt SByteToFlt(SByte v) { return Flt(Int(v) + 128) * 0.007843138f - 1; }
VecH4 Vec4ToHalf4(const Vec4 &v);

// First byte of pixel (x, y, z) of the locked level; the level's own address for
// block-compressed types, whose texels are found from the coordinates.
inline Byte *ImagePixelAddress(const Image &image, Int x, Int y, Int z = 0) {
  if (ImageTypeCompressed(image.hwType)) return image.data;
  return image.data + Long(z) * image.slicePitch + Long(y) * image.pitch + Long(x) * image.bytePP;
}

// 8-bit colour as stored (no sRGB conversion).
Color ImageReadColor(const Byte *pixel, const Image &image, Bool is2D, Int x, Int y, Int z);
// Float colour as stored.
Vec4 ImageReadColorF(const Byte *pixel, const Image &image, Bool is2D, Int x, Int y, Int z);
// Float colour in linear light: sRGB types are decoded.
Vec4 ImageReadColorL(const Byte *pixel, const Image &image, Bool is2D, Int x, Int y, Int z);
// The first channel (grey, depth, red) as one float.
Flt ImageReadValue(const Byte *pixel, const Image &image, Bool is2D, Int x, Int y, Int z);

// Writers store into `hwType`; when `type` differs (a stored fall-back), the colour is first
// reduced to what `type` holds, so the pixel reads back as `type` would.
void ImageWriteColor(Byte *pixel, ImageType type, ImageType hwType, const Color &c);
// Floats stored without sRGB conversion.
void ImageWriteColorF(Byte *pixel, ImageType type, ImageType hwType, const Vec4 &c);
// Floats given in linear light: sRGB types are encoded.
void ImageWriteColorL(Byte *pixel, ImageType type, ImageType hwType, const Vec4 &c);
// Floats given sRGB-encoded: linear types are decoded.
void ImageWriteColorS(Byte *pixel, ImageType type, ImageType hwType, const Vec4 &c);
// One value into every colour channel (alpha full where the type has one).
void ImageWriteValue(Byte *pixel, ImageType hwType, Flt x);

typedef void (*ImageVec4Writer)(Byte *pixel, ImageType type, ImageType hwType, const Vec4 &c);
}  // namespace Ko
