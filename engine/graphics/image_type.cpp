/*
 * Describes each pixel type in one table and answers questions about types: name, device support,
 * gamma, replacement types and stored sizes. The type mappings are switches that send unlisted
 * types to a default. The size functions build on each other: a level's width and height give its
 * pitch and rows, those give its bytes, and the sum over levels gives the image. The table is
 * global and indexed by type number, so row order must match the enumerators. Only the support
 * column is written here at run time.
 */
#include "engine/graphics/image_type.h"

#include "engine/math/bits.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
// name, compressed, bytePP, bitPP, r, g, b, a, d, s, channels, precision, support, format
ImageTypeInfo ImageTypes[IMAGE_TYPE_NUM] = {
    {u"None", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0
    {u"R8G8B8A8", 0, 4, 32, 8, 8, 8, 8, 0, 0, 4, 0, 0, 28},  // 1
    {u"R8G8B8A8_SRGB", 0, 4, 32, 8, 8, 8, 8, 0, 0, 4, 0, 0, 29},  // 2
    {u"R8G8B8", 0, 3, 24, 8, 8, 8, 0, 0, 0, 3, 0, 0, 0},  // 3
    {u"R8G8B8_SRGB", 0, 3, 24, 8, 8, 8, 0, 0, 0, 3, 0, 0, 0},  // 4
    {u"R8G8", 0, 2, 16, 8, 8, 0, 0, 0, 0, 2, 0, 0, 49},  // 5
    {u"R8", 0, 1, 8, 8, 0, 0, 0, 0, 0, 1, 0, 0, 61},  // 6
    {u"A8", 0, 1, 8, 0, 0, 0, 8, 0, 0, 1, 0, 0, 65},  // 7
    {u"L8", 0, 1, 8, 8, 8, 8, 0, 0, 0, 1, 0, 0, 0},  // 8
    {u"L8_SRGB", 0, 1, 8, 8, 8, 8, 0, 0, 0, 1, 0, 0, 0},  // 9
    {u"L8A8", 0, 2, 16, 8, 8, 8, 8, 0, 0, 2, 0, 0, 0},  // 10
    {u"L8A8_SRGB", 0, 2, 16, 8, 8, 8, 8, 0, 0, 2, 0, 0, 0},  // 11
    {u"R10G10B10A2", 0, 4, 32, 10, 10, 10, 2, 0, 0, 4, 1, 0, 24},  // 12
    {u"I8", 0, 1, 8, 8, 0, 0, 0, 0, 0, 1, 0, 0, 0},  // 13
    {u"I16", 0, 2, 16, 16, 0, 0, 0, 0, 0, 1, 2, 0, 0},  // 14
    {u"I24", 0, 3, 24, 24, 0, 0, 0, 0, 0, 1, 3, 0, 0},  // 15
    {u"I32", 0, 4, 32, 32, 0, 0, 0, 0, 0, 1, 4, 0, 0},  // 16
    {u"F16", 0, 2, 16, 16, 0, 0, 0, 0, 0, 1, 2, 0, 54},  // 17
    {u"F32", 0, 4, 32, 32, 0, 0, 0, 0, 0, 1, 4, 0, 41},  // 18
    {u"F16_2", 0, 4, 32, 16, 16, 0, 0, 0, 0, 2, 2, 0, 34},  // 19
    {u"F32_2", 0, 8, 64, 32, 32, 0, 0, 0, 0, 2, 4, 0, 16},  // 20
    {u"F16_3", 0, 6, 48, 16, 16, 16, 0, 0, 0, 3, 2, 0, 0},  // 21
    {u"F32_3", 0, 12, 96, 32, 32, 32, 0, 0, 0, 3, 4, 0, 6},  // 22
    {u"F16_4", 0, 8, 64, 16, 16, 16, 16, 0, 0, 4, 2, 0, 10},  // 23
    {u"F32_4", 0, 16, 128, 32, 32, 32, 32, 0, 0, 4, 4, 0, 2},  // 24
    {u"F32_3_SRGB", 0, 12, 96, 32, 32, 32, 0, 0, 0, 3, 4, 0, 0},  // 25
    {u"F32_4_SRGB", 0, 16, 128, 32, 32, 32, 32, 0, 0, 4, 4, 0, 0},  // 26
    {u"BC1", 1, 0, 4, 5, 6, 5, 0, 0, 0, 4, 0, 0, 71},  // 27
    {u"BC1_SRGB", 1, 0, 4, 5, 6, 5, 0, 0, 0, 4, 0, 0, 72},  // 28
    {u"BC2", 1, 1, 8, 5, 6, 5, 4, 0, 0, 4, 0, 0, 74},  // 29
    {u"BC2_SRGB", 1, 1, 8, 5, 6, 5, 4, 0, 0, 4, 0, 0, 75},  // 30
    {u"BC3", 1, 1, 8, 5, 6, 5, 8, 0, 0, 4, 0, 0, 77},  // 31
    {u"BC3_SRGB", 1, 1, 8, 5, 6, 5, 8, 0, 0, 4, 0, 0, 78},  // 32
    {u"BC4", 1, 1, 4, 8, 0, 0, 0, 0, 0, 1, 0, 0, 80},  // 33
    {u"BC5", 1, 1, 8, 8, 8, 0, 0, 0, 0, 2, 0, 0, 83},  // 34
    {u"BC6", 1, 1, 8, 16, 16, 16, 0, 0, 0, 3, 2, 0, 95},  // 35
    {u"BC7", 1, 1, 8, 7, 7, 7, 8, 0, 0, 4, 0, 0, 98},  // 36
    {u"BC7_SRGB", 1, 1, 8, 7, 7, 7, 8, 0, 0, 4, 0, 0, 99},  // 37
    {u"ETC2", 1, 0, 4, 8, 8, 8, 0, 0, 0, 3, 0, 0, 0},  // 38
    {u"ETC2_SRGB", 1, 0, 4, 8, 8, 8, 0, 0, 0, 3, 0, 0, 0},  // 39
    {u"ETC2_A1", 1, 0, 4, 8, 8, 8, 1, 0, 0, 4, 0, 0, 0},  // 40
    {u"ETC2_A1_SRGB", 1, 0, 4, 8, 8, 8, 1, 0, 0, 4, 0, 0, 0},  // 41
    {u"ETC2_A8", 1, 1, 8, 8, 8, 8, 8, 0, 0, 4, 0, 0, 0},  // 42
    {u"ETC2_A8_SRGB", 1, 1, 8, 8, 8, 8, 8, 0, 0, 4, 0, 0, 0},  // 43
    {u"PVRTC1_2", 1, 0, 2, 8, 8, 8, 8, 0, 0, 4, 0, 0, 0},  // 44
    {u"PVRTC1_2_SRGB", 1, 0, 2, 8, 8, 8, 8, 0, 0, 4, 0, 0, 0},  // 45
    {u"PVRTC1_4", 1, 0, 4, 8, 8, 8, 8, 0, 0, 4, 0, 0, 0},  // 46
    {u"PVRTC1_4_SRGB", 1, 0, 4, 8, 8, 8, 8, 0, 0, 4, 0, 0, 0},  // 47
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 48
    {u"R8G8B8A8_SIGN", 0, 4, 32, 8, 8, 8, 8, 0, 0, 4, 0, 0, 31},  // 49
    {u"R8G8_SIGN", 0, 2, 16, 8, 8, 0, 0, 0, 0, 2, 0, 0, 51},  // 50
    {u"R8_SIGN", 0, 1, 8, 8, 0, 0, 0, 0, 0, 1, 0, 0, 63},  // 51
    {u"B8G8R8A8", 0, 4, 32, 8, 8, 8, 8, 0, 0, 4, 0, 0, 87},  // 52
    {u"B8G8R8A8_SRGB", 0, 4, 32, 8, 8, 8, 8, 0, 0, 4, 0, 0, 91},  // 53
    {u"B8G8R8", 0, 3, 24, 8, 8, 8, 0, 0, 0, 3, 0, 0, 0},  // 54
    {u"B8G8R8_SRGB", 0, 3, 24, 8, 8, 8, 0, 0, 0, 3, 0, 0, 0},  // 55
    {u"B5G6R5", 0, 2, 16, 5, 6, 5, 0, 0, 0, 3, 0, 0, 85},  // 56
    {u"B5G5R5A1", 0, 2, 16, 5, 5, 5, 1, 0, 0, 4, 0, 0, 86},  // 57
    {u"B4G4R4A4", 0, 2, 16, 4, 4, 4, 4, 0, 0, 4, 0, 0, 0},  // 58
    {u"D16", 0, 2, 16, 0, 0, 0, 0, 16, 0, 1, 2, 0, 55},  // 59
    {u"D24X8", 0, 4, 32, 0, 0, 0, 0, 24, 0, 1, 3, 0, 0},  // 60
    {u"D24S8", 0, 4, 32, 0, 0, 0, 0, 24, 8, 2, 3, 0, 45},  // 61
    {u"D32", 0, 4, 32, 0, 0, 0, 0, 32, 0, 1, 4, 0, 40},  // 62
    {u"ETC1", 1, 0, 4, 8, 8, 8, 0, 0, 0, 3, 0, 0, 0},  // 63
    {u"R11G11B10F", 0, 4, 32, 11, 11, 10, 0, 0, 0, 3, 1, 0, 26},  // 64
    {u"R9G9B9E5F", 0, 4, 32, 14, 14, 14, 0, 0, 0, 3, 1, 0, 67},  // 65
};

// Takes an Int, so negative and too large numbers can be rejected before they index the table; row
// 48 passes the range test and is caught by its null name.
const Char *ImageTypeName(Int type) {
  if (type < 0 || type >= IMAGE_TYPE_NUM || !ImageTypes[type].name) return u"?";
  return ImageTypes[type].name;
}

void ImageTypesSetSupport(Platform::GpuDevice *device) {
  // The order of the tests matters: the device is not touched when it is null, and it is not asked
  // about rows whose format is 0.
  for (ImageTypeInfo &t : ImageTypes) t.support = device && t.format ? device->formatSupport(t.format) : 0;
}

void ImageTypesClearSupport() {
  for (ImageTypeInfo &t : ImageTypes) t.support = 0;
}

// These cases must stay in step with ImageTypeExcludeSRGB and ImageTypeToggleSRGB, since
// ImageIgnoreGamma and the mappings rely on the same pairs.
Bool ImageTypeIsSRGB(ImageType type) {
  switch (type) {
    case R8G8B8A8_SRGB: case R8G8B8_SRGB: case L8_SRGB: case L8A8_SRGB: case F32_3_SRGB:
    case F32_4_SRGB: case BC1_SRGB: case BC2_SRGB: case BC3_SRGB: case BC7_SRGB: case ETC2_SRGB:
    case ETC2_A1_SRGB: case ETC2_A8_SRGB: case PVRTC1_2_SRGB: case PVRTC1_4_SRGB:
    case B8G8R8A8_SRGB: case B8G8R8_SRGB:
      return true;
    default: return false;
  }
}

ImageType ImageTypeExcludeSRGB(ImageType type) {
  switch (type) {
    case R8G8B8A8_SRGB: return R8G8B8A8;
    case R8G8B8_SRGB: return R8G8B8;
    case L8_SRGB: return L8;
    case L8A8_SRGB: return L8A8;
    case F32_3_SRGB: return F32_3;
    case F32_4_SRGB: return F32_4;
    case BC1_SRGB: return BC1;
    case BC2_SRGB: return BC2;
    case BC3_SRGB: return BC3;
    case BC7_SRGB: return BC7;
    case ETC2_SRGB: return ETC2;
    case ETC2_A1_SRGB: return ETC2_A1;
    case ETC2_A8_SRGB: return ETC2_A8;
    case PVRTC1_2_SRGB: return PVRTC1_2;
    case PVRTC1_4_SRGB: return PVRTC1_4;
    case B8G8R8A8_SRGB: return B8G8R8A8;
    case B8G8R8_SRGB: return B8G8R8;
    default: return type;
  }
}

// Works both ways: linear types with a partner are listed here, and the default sends sRGB types
// back to linear. A type without a partner, such as BC4 or ETC1, comes back unchanged.
ImageType ImageTypeToggleSRGB(ImageType type) {
  switch (type) {
    case R8G8B8A8: return R8G8B8A8_SRGB;
    case R8G8B8: return R8G8B8_SRGB;
    case L8: return L8_SRGB;
    case L8A8: return L8A8_SRGB;
    case F32_3: return F32_3_SRGB;
    case F32_4: return F32_4_SRGB;
    case BC1: return BC1_SRGB;
    case BC2: return BC2_SRGB;
    case BC3: return BC3_SRGB;
    case BC7: return BC7_SRGB;
    case ETC2: return ETC2_SRGB;
    case ETC2_A1: return ETC2_A1_SRGB;
    case ETC2_A8: return ETC2_A8_SRGB;
    case PVRTC1_2: return PVRTC1_2_SRGB;
    case PVRTC1_4: return PVRTC1_4_SRGB;
    case B8G8R8A8: return B8G8R8A8_SRGB;
    case B8G8R8: return B8G8R8_SRGB;
    default: return ImageTypeExcludeSRGB(type);
  }
}

// Keeps the gamma of the source, so an sRGB block type gives an sRGB result. Types that are not
// compressed map to themselves.
ImageType ImageTypeUncompressed(ImageType type) {
  switch (type) {
    case BC1: case ETC2: case ETC1: return R8G8B8;
    case BC1_SRGB: case ETC2_SRGB: return R8G8B8_SRGB;
    case BC2: case BC3: case BC7: case ETC2_A1: case ETC2_A8: case PVRTC1_2: case PVRTC1_4:
      return R8G8B8A8;
    case BC2_SRGB: case BC3_SRGB: case BC7_SRGB: case ETC2_A1_SRGB: case ETC2_A8_SRGB:
    case PVRTC1_2_SRGB: case PVRTC1_4_SRGB:
      return R8G8B8A8_SRGB;
    case BC4: return R8;
    case BC5: return R8G8;
    case BC6: return F16_3;
    default: return type;
  }
}

// Gives one step of a chain that ends at None, so a caller can repeat it until a type works:
// F32_3_SRGB gives F32_3, then R8G8B8A8, then None.
ImageType ImageTypeFallback(ImageType type) {
  switch (type) {
    case None: case R8G8B8A8: case R8G8B8A8_SRGB: return None;
    case R8G8B8_SRGB: case L8_SRGB: case L8A8_SRGB: case BC1_SRGB: case BC2_SRGB: case BC3_SRGB:
    case BC7_SRGB: case ETC2_SRGB: case ETC2_A1_SRGB: case ETC2_A8_SRGB: case PVRTC1_2_SRGB:
    case PVRTC1_4_SRGB: case B8G8R8A8_SRGB: case B8G8R8_SRGB:
      return R8G8B8A8_SRGB;
    case F32_3_SRGB: return F32_3;
    case F32_4_SRGB: return F32_4;
    case BC4: return R8;
    case BC5: return R8G8;
    // Four channels, unlike ImageTypeUncompressed, because F16_3 has no device format in the table
    // while F16_4 has one.
    case BC6: return F16_4;
    default: return R8G8B8A8;
  }
}

// Linear and sRGB partners share a typeless family, so one texture can be viewed as either; the
// depth types likewise allow both a depth view and a shader view. Other types use their table
// format, which is 0 where there is none.
Int ImageTypeTypelessFormat(ImageType type) {
  switch (type) {
    case R8G8B8A8: case R8G8B8A8_SRGB: return DXGI_R8G8B8A8_TYPELESS;
    case BC1: case BC1_SRGB: return DXGI_BC1_TYPELESS;
    case BC2: case BC2_SRGB: return DXGI_BC2_TYPELESS;
    case BC3: case BC3_SRGB: return DXGI_BC3_TYPELESS;
    case BC7: case BC7_SRGB: return DXGI_BC7_TYPELESS;
    case B8G8R8A8: case B8G8R8A8_SRGB: return DXGI_B8G8R8A8_TYPELESS;
    case D16: return DXGI_R16_TYPELESS;
    case D24S8: return DXGI_R24G8_TYPELESS;
    case D32: return DXGI_R32_TYPELESS;
    default: return type < IMAGE_TYPE_NUM ? ImageTypes[type].format : 0;
  }
}

// True means values are copied without gamma conversion. With flags 0, R8G8B8A8_SRGB to R8G8B8A8
// gives true, but R8G8B8A8_SRGB to F32_4 gives false because F32_4 has precision 4.
Bool ImageIgnoreGamma(ImageCopyFlags flags, ImageType typeA, ImageType typeB) {
  if (ImageTypeIsSRGB(typeA) == ImageTypeIsSRGB(typeB)) return true;
  Bool ignore = (flags & COPY_IGNORE_GAMMA) != 0, convert = (flags & COPY_CONVERT_GAMMA) != 0;
  // A single flag decides; with both or neither set, the precision of the types does.
  if (ignore != convert) return ignore;
  if (typeA >= IMAGE_TYPE_NUM || typeB >= IMAGE_TYPE_NUM) return false;
  if (ImageTypes[typeA].precision > 0 || ImageTypes[typeB].precision > 0) return false;
  return true;
}

namespace {
// base >> mip, at least 1; negative sizes count as 0 and huge levels as 1.
Int MipDim(Int base, Int mip) {
  // Stops before the shift, as shifting an Int by its full width or more is undefined; at 31 any
  // positive size is already down to 0.
  if (base <= 0 || mip >= 31) return 1;
  if (mip < 0) mip = 0;
  Int v = base >> mip;
  return v < 1 ? 1 : v;
}
// PVRTC levels are stored square with power-of-two sides, so both sides come from the larger one:
// 200 x 100 is stored as 256 x 256.
Int SquareBase(Int w, Int h) {
  Int m = w > h ? w : h;
  if (m < 0) m = 0;
  return Int(CeilPow2(UInt(m)));
}
// The sum is made in Long so that a size near the Int limit does not overflow; 50 to a multiple of
// 4 is 53 / 4 * 4 = 52.
Int RoundUp(Int v, Int multiple) { return Int((Long(v) + multiple - 1) / multiple * multiple); }
}  // namespace

// Width in texels as stored, padding included. Types outside the table are treated as uncompressed
// and get the plain level width.
Int ImageHwWidth(Int w, Int h, Int mip, ImageType type) {
  if (type >= IMAGE_TYPE_NUM || !ImageTypes[type].compressed) return MipDim(w, mip);
  if (ImageTypePVRTC(type)) {
    // The base is squared before the level is taken, so padding does not build up from level to
    // level.
    Int v = MipDim(SquareBase(w, h), mip);
    // A word covers 8 texels across at 2 bits and 4 at 4 bits, and at least two words are kept: a
    // 100 x 50 image has base 128, and level 4 is 8 wide but stored as 16.
    if (type == PVRTC1_2 || type == PVRTC1_2_SRGB) return v < 16 ? 16 : RoundUp(v, 8);
    return v < 8 ? 8 : RoundUp(v, 4);
  }
  return RoundUp(MipDim(w, mip), 4);
}

Int ImageHwHeight(Int w, Int h, Int mip, ImageType type) {
  if (type >= IMAGE_TYPE_NUM || !ImageTypes[type].compressed) return MipDim(h, mip);
  if (ImageTypePVRTC(type)) {
    Int v = MipDim(SquareBase(w, h), mip);
    // Words are 4 texels high in both PVRTC variants, so the minimum of two words is 8 here for
    // either.
    return v < 8 ? 8 : RoundUp(v, 4);
  }
  return RoundUp(MipDim(h, mip), 4);
}

Int ImageTotalMips(Int w, Int h, Int d, ImageType type) {
  // The chain has to follow the stored square, which can be larger than the image and so have more
  // levels.
  if (ImageTypePVRTC(type)) w = h = SquareBase(w, h);
  Int m = w;
  if (h > m) m = h;
  if (d > m) m = d;
  // An image without any extent has no levels, and zero does not reach BitHi.
  if (m < 1) return 0;
  return BitHi(UInt(m)) + 1;
}

Int ImageRows(Int w, Int h, Int mip, ImageType type) {
  Int hh = ImageHwHeight(w, h, mip, type);
  return ImageTypeCompressed(type) ? hh / 4 : hh;
}

Int ImagePitch(Int w, Int h, Int mip, ImageType type) {
  if (type >= IMAGE_TYPE_NUM) return 0;
  Int hw = ImageHwWidth(w, h, mip, type);
  const ImageTypeInfo &t = ImageTypes[type];
  // Bytes of a row of blocks: four texel rows times bitPP over 8 bits is bitPP / 2 per texel of
  // width. BC1 at width 100 gives 100 * 4 / 2 = 200, or 25 blocks of 8 bytes. bytePP would not do,
  // being 0 for BC1.
  return t.compressed ? hw * t.bitPP / 2 : hw * t.bytePP;
}

// The first factor is widened to Long so the whole product is. BC1 at 100 x 50 is 200 bytes times
// 13 block rows, 2600 per slice; a depth of 0 counts as one slice.
Long ImageMipFaceSize(Int w, Int h, Int d, Int mip, ImageType type) {
  return Long(ImagePitch(w, h, mip, type)) * ImageRows(w, h, mip, type) * MipDim(d, mip);
}

// The six faces of a cube have equal sizes, so one is summed and multiplied. A mips of 0 or less
// gives 0.
Long ImageSize(Int w, Int h, Int d, ImageType type, ImageMode mode, Int mips) {
  Long size = 0;
  for (Int m = 0; m < mips; ++m) size += ImageMipFaceSize(w, h, d, m, type);
  return ImageModeIsCube(mode) ? size * 6 : size;
}
}  // namespace Ko
