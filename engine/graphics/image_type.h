#pragma once
// Pixel types of images, their table, the type mappings and the stored-size arithmetic.
#include "engine/core/types.h"

namespace Ko {
namespace Platform {
class GpuDevice;
}

// One byte, indexing ImageTypes. Row 48 has no enumerator: it is never a valid type.
typedef Byte ImageType;
enum : ImageType {
  None = 0,
  R8G8B8A8 = 1,
  R8G8B8A8_SRGB = 2,
  R8G8B8 = 3,
  R8G8B8_SRGB = 4,
  R8G8 = 5,
  R8 = 6,
  A8 = 7,
  L8 = 8,
  L8_SRGB = 9,
  L8A8 = 10,
  L8A8_SRGB = 11,
  R10G10B10A2 = 12,
  I8 = 13,
  I16 = 14,
  I24 = 15,
  I32 = 16,
  F16 = 17,
  F32 = 18,
  F16_2 = 19,
  F32_2 = 20,
  F16_3 = 21,
  F32_3 = 22,
  F16_4 = 23,
  F32_4 = 24,
  F32_3_SRGB = 25,
  F32_4_SRGB = 26,
  BC1 = 27,
  BC1_SRGB = 28,
  BC2 = 29,
  BC2_SRGB = 30,
  BC3 = 31,
  BC3_SRGB = 32,
  BC4 = 33,
  BC5 = 34,
  BC6 = 35,
  BC7 = 36,
  BC7_SRGB = 37,
  ETC2 = 38,
  ETC2_SRGB = 39,
  ETC2_A1 = 40,
  ETC2_A1_SRGB = 41,
  ETC2_A8 = 42,
  ETC2_A8_SRGB = 43,
  PVRTC1_2 = 44,
  PVRTC1_2_SRGB = 45,
  PVRTC1_4 = 46,
  PVRTC1_4_SRGB = 47,
  // 48 unused
  R8G8B8A8_SIGN = 49,
  R8G8_SIGN = 50,
  R8_SIGN = 51,
  B8G8R8A8 = 52,
  B8G8R8A8_SRGB = 53,
  B8G8R8 = 54,
  B8G8R8_SRGB = 55,
  B5G6R5 = 56,
  B5G5R5A1 = 57,
  B4G4R4A4 = 58,
  D16 = 59,
  D24X8 = 60,
  D24S8 = 61,
  D32 = 62,
  ETC1 = 63,
  R11G11B10F = 64,
  R9G9B9E5F = 65,
  IMAGE_TYPE_NUM = 66,
};
// The row without a type.
constexpr ImageType IMAGE_TYPE_UNUSED = 48;

// Where an image's pixels live.
typedef Byte ImageMode;
enum : ImageMode {
  IMAGE_2D = 0,
  IMAGE_3D = 1,
  IMAGE_CUBE = 2,
  IMAGE_SOFT = 3,
  IMAGE_SOFT_CUBE = 4,
  IMAGE_RT = 5,
  IMAGE_RT_CUBE = 6,
  IMAGE_DS = 7,
  IMAGE_DS_TEX = 8,
  IMAGE_STAGING = 9,
  IMAGE_MODE_NUM = 10,
};

// CPU access to images and buffers; 1 to 3 are numbered as the device's map types.
typedef Byte LockMode;
enum : LockMode {
  LOCK_NONE = 0,
  LOCK_READ = 1,
  LOCK_WRITE = 2,  // previous contents are not fetched
  LOCK_READ_WRITE = 3,
  LOCK_WRITE_KEEP = 4,
};
// Whether a lock of mode `requested` may nest inside a held lock of mode `current`.
constexpr Bool LockModeCompatible(LockMode current, LockMode requested) {
  switch (current) {
    case LOCK_READ: return requested == LOCK_READ;
    case LOCK_WRITE:
    case LOCK_WRITE_KEEP: return requested == LOCK_WRITE || requested == LOCK_WRITE_KEEP;
    default: return true;
  }
}

// Device support bits of a type, filled when the graphics device is created.
enum : Byte {
  IMAGE_SUPPORT_VERTEX = 1 << 0,
  IMAGE_SUPPORT_2D = 1 << 1,
  IMAGE_SUPPORT_3D = 1 << 2,
  IMAGE_SUPPORT_CUBE = 1 << 3,
  IMAGE_SUPPORT_RT = 1 << 4,
  IMAGE_SUPPORT_DS = 1 << 5,
  IMAGE_SUPPORT_MSRT = 1 << 6,
};

// Resampling filters of the image copies. Values from 9 up are accepted: they interpolate like
// FILTER_CUBIC_WIDE and shrink like FILTER_CATMULL_ROM.
typedef Byte ImageFilter;
enum : ImageFilter {
  FILTER_POINT = 0,
  FILTER_LINEAR = 1,
  FILTER_MITCHELL = 2,
  FILTER_BSPLINE = 3,
  FILTER_CATMULL_ROM = 4,
  FILTER_CUBIC_WIDE = 5,
  FILTER_CATMULL_ROM_WIDE = 6,
  FILTER_DEFAULT = 7,
  FILTER_NO_SCALE = 8,
};

// Copy flags shared by the image copies.
typedef UInt ImageCopyFlags;
enum : ImageCopyFlags {
  COPY_WRAP = 0x01,
  COPY_ALPHA_WEIGHT = 0x02,
  COPY_KEEP_EDGES = 0x04,
  COPY_NO_FALLBACK = 0x08,
  COPY_CONVERT_GAMMA = 0x10,
  COPY_IGNORE_GAMMA = 0x20,
};

// One row of the type table.
struct ImageTypeInfo {
  const Char *name;  // null for the unused row
  Byte compressed;   // 1 for block-compressed types
  Byte bytePP;       // for block-compressed types not used for addressing
  Byte bitPP;        // for block-compressed types the average over a block
  Byte r, g, b, a, d, s;
  Byte channels;
  Byte precision;  // 0: <= 8 bits, 1: 10/11-bit and shared exponent, 2: 16, 3: 24-bit depth, 4: 32
  Byte support;    // IMAGE_SUPPORT_* bits
  Int format;      // DXGI format number of views and typed copies; 0 without a device format
};

// The table. `support` is 0 until the graphics device fills it.
extern ImageTypeInfo ImageTypes[IMAGE_TYPE_NUM];

// The table's DXGI number of the typeless family a device texture is created with.
constexpr Int DXGI_R8G8B8A8_TYPELESS = 27, DXGI_BC1_TYPELESS = 70, DXGI_BC2_TYPELESS = 73,
              DXGI_BC3_TYPELESS = 76, DXGI_BC7_TYPELESS = 97, DXGI_B8G8R8A8_TYPELESS = 90,
              DXGI_R16_TYPELESS = 53, DXGI_R24G8_TYPELESS = 44, DXGI_R32_TYPELESS = 39;
// Shader-view formats of the depth types.
constexpr Int DXGI_R16_UNORM = 56, DXGI_R24_UNORM_X8_TYPELESS = 46, DXGI_R32_FLOAT = 41;

// Fills `support` of every row from the device's answer for the row's format (rows without a
// device format get 0); a null device clears every row.
void ImageTypesSetSupport(Platform::GpuDevice *device);
// Clears every row's `support` (the device is gone).
void ImageTypesClearSupport();

inline Bool ImageTypeValid(Int type) { return type > 0 && type < IMAGE_TYPE_NUM && type != IMAGE_TYPE_UNUSED; }
// The row's name, or "?" for a type without one (row 48 and out of range).
const Char *ImageTypeName(Int type);

Bool ImageTypeIsSRGB(ImageType type);
ImageType ImageTypeExcludeSRGB(ImageType type);
ImageType ImageTypeToggleSRGB(ImageType type);
inline Bool ImageTypesEqual(ImageType a, ImageType b, Bool ignoreSRGB) {
  return ignoreSRGB ? ImageTypeExcludeSRGB(a) == ImageTypeExcludeSRGB(b) : a == b;
}
inline Bool ImageTypeCompressed(ImageType type) { return type < IMAGE_TYPE_NUM && ImageTypes[type].compressed; }
inline Bool ImageTypePVRTC(ImageType type) { return type >= PVRTC1_2 && type <= PVRTC1_4_SRGB; }
ImageType ImageTypeUncompressed(ImageType type);
ImageType ImageTypeFallback(ImageType type);
Int ImageTypeTypelessFormat(ImageType type);
Bool ImageIgnoreGamma(ImageCopyFlags flags, ImageType typeA, ImageType typeB);

inline Bool ImageModeIsCube(ImageMode mode) { return mode == IMAGE_CUBE || mode == IMAGE_SOFT_CUBE || mode == IMAGE_RT_CUBE; }
inline Bool ImageModeIsSoft(ImageMode mode) { return mode == IMAGE_SOFT || mode == IMAGE_SOFT_CUBE; }
inline Bool ImageModeIsHw(ImageMode mode) { return !ImageModeIsSoft(mode); }

// Sizes take the level-0 width, height and depth and derive the level themselves.
Int ImageHwWidth(Int w, Int h, Int mip, ImageType type);
Int ImageHwHeight(Int w, Int h, Int mip, ImageType type);
Int ImageTotalMips(Int w, Int h, Int d, ImageType type);
// Stored rows of a level: one per row of blocks for block-compressed types.
Int ImageRows(Int w, Int h, Int mip, ImageType type);
Int ImagePitch(Int w, Int h, Int mip, ImageType type);
// Bytes of one level of one face (all its slices).
Long ImageMipFaceSize(Int w, Int h, Int d, Int mip, ImageType type);
// Bytes of levels 0 .. mips-1 of every face.
Long ImageSize(Int w, Int h, Int d, ImageType type, ImageMode mode, Int mips);
}  // namespace Ko
