// The copy core: converts and resamples every level of one image into another that already
// has its final size, type and mode.
#include "engine/graphics/image_copy.h"

#include <cmath>

#include "engine/core/memory.h"
#include "engine/graphics/image_filter.h"

namespace Ko {
namespace {
Bool SignedType(ImageType t) { return t == R8G8B8A8_SIGN || t == R8G8_SIGN || t == R8_SIGN; }
// Types at or past IMAGE_TYPE_NUM have no row in the table, so the range test comes before the
// lookup and gives them precision 0, which the switches read as not high precision.
Byte Precision(ImageType t) { return t < IMAGE_TYPE_NUM ? ImageTypes[t].precision : 0; }
}  // namespace

// Encoding and precision are judged by the stored hwType of each image, but alpha by the logical
// type. Nothing here depends on a level, so copyCore calls this once before its loop.
ImageCopySwitches ImageCopySwitchesOf(const Image &src, const Image &dst, ImageCopyFlags flags) {
  ImageCopySwitches s;
  s.clamp = !(flags & COPY_WRAP);
  s.keepEdges = (flags & COPY_KEEP_EDGES) != 0;
  s.alphaWeight = (flags & COPY_ALPHA_WEIGHT) && src.type < IMAGE_TYPE_NUM && ImageTypes[src.type].a > 0;
  s.keepValues = ImageIgnoreGamma(flags, src.hwType, dst.hwType);
  s.srcSRGB = ImageTypeIsSRGB(src.hwType);
  s.dstSRGB = ImageTypeIsSRGB(dst.hwType);
  s.srcHighPrecision = Precision(src.hwType) != 0;
  // 8-bit colours cannot hold negative values, so two signed types keep to floats.
  s.floatPath = (s.srcHighPrecision && Precision(dst.hwType) != 0) || !s.keepValues ||
                (SignedType(src.hwType) && SignedType(dst.hwType));
  // With values kept, a pair of sRGB images is left out: a kernel that averages in linear light
  // can then hand its result to the linear writer.
  s.rawPair = s.keepValues && !(s.srcSRGB && s.dstSRGB);
  // True only for an sRGB source going into a destination that is not sRGB with values kept. The
  // destination must then receive the sRGB-coded numbers as they stand.
  s.reencode = s.rawPair && s.srcSRGB;
  s.writer = s.keepValues ? ImageWriteColorF : s.srcSRGB ? ImageWriteColorS : ImageWriteColorL;
  return s;
}

namespace {
// Copies the bytes of a level whose storage both images share.
void RawLevelCopy(const Image &src, Image &dst, Int mip) {
  const UInt pitch = src.pitch < dst.pitch ? src.pitch : dst.pitch;
  const UInt slice = src.slicePitch < dst.slicePitch ? src.slicePitch : dst.slicePitch;
  Int rows = ImageRows(src.size.x, src.size.y, mip, src.hwType);
  // The row loop must stay inside the smaller slice: with a pitch of 256 and a slice of 1000 bytes
  // at most 3 rows are copied. The test of pitch also prevents a division by zero.
  if (pitch && UInt(rows) * pitch > slice) rows = Int(slice / pitch);
  for (Int z = 0; z < src.lockSize.z && z < dst.lockSize.z; ++z) {
    const Byte *from = src.data + Long(z) * src.slicePitch;
    Byte *to = dst.data + Long(z) * dst.slicePitch;
    // Equal pitches put every row at the same offset in both slices, so one block copy does;
    // otherwise rows are copied singly and the longer pitch's tail is left alone.
    if (src.pitch == dst.pitch) {
      CopyMem(to, from, slice);
      continue;
    }
    for (Int y = 0; y < rows; ++y) CopyMem(to + Long(y) * dst.pitch, from + Long(y) * src.pitch, pitch);
  }
}

// Reorders 8-bit channels of equal-size levels; false when the pair has no shuffle.
Bool ShuffleLevel(const Image &src, Image &dst) {
  // A shuffle moves bytes without touching their encoding, so sRGB twins count as equal and the
  // caller must want values kept. The destination's logical type has to match its storage too, or
  // the pair goes pixel by pixel.
  ImageType from = ImageTypeExcludeSRGB(src.hwType), to = ImageTypeExcludeSRGB(dst.hwType),
            dstType = ImageTypeExcludeSRGB(dst.type);
  // order[k] is the source byte that lands in destination byte k, and -1 stands for a constant
  // 255. R8G8B8 bytes 10, 20, 30 become 30, 20, 10, 255 in B8G8R8A8.
  Int order[4];
  Int in;
  if (from == R8G8B8 && to == R8G8B8A8 && dstType == R8G8B8A8) {
    in = 3, order[0] = 0, order[1] = 1, order[2] = 2, order[3] = -1;
  } else if (from == R8G8B8 && to == B8G8R8A8 && dstType == B8G8R8A8) {
    in = 3, order[0] = 2, order[1] = 1, order[2] = 0, order[3] = -1;
  } else if (from == R8G8B8A8 && to == B8G8R8A8 && dstType == B8G8R8A8) {
    in = 4, order[0] = 2, order[1] = 1, order[2] = 0, order[3] = 3;
  } else {
    return false;
  }
  for (Int z = 0; z < src.lockSize.z; ++z)
    for (Int y = 0; y < src.lockSize.y; ++y) {
      const Byte *s = src.data + Long(z) * src.slicePitch + Long(y) * src.pitch;
      Byte *d = dst.data + Long(z) * dst.slicePitch + Long(y) * dst.pitch;
      for (Int x = 0; x < src.lockSize.x; ++x, s += in, d += 4)
        for (Int k = 0; k < 4; ++k) d[k] = order[k] < 0 ? Byte(255) : s[order[k]];
    }
  return true;
}

// One pixel converted by the readers and writers the copy's switches pick.
enum Convert { CONVERT_LINEAR, CONVERT_COLOR, CONVERT_RAW };
// Coordinates are not clamped here; callers pass positions inside both locked levels. Each case
// pairs a reader with the writer of the same kind, so a value is encoded from the form it was
// decoded to.
void ConvertPixel(const Image &src, Int sx, Int sy, Int sz, Image &dst, Int dx, Int dy, Int dz, Convert how) {
  const Bool is2D = src.lockSize.z <= 1;
  const Byte *from = ImagePixelAddress(src, sx, sy, sz);
  Byte *to = ImagePixelAddress(dst, dx, dy, dz);
  switch (how) {
    case CONVERT_LINEAR:
      ImageWriteColorL(to, dst.type, dst.hwType, ImageReadColorL(from, src, is2D, sx, sy, sz));
      break;
    case CONVERT_COLOR:
      ImageWriteColor(to, dst.type, dst.hwType, ImageReadColor(from, src, is2D, sx, sy, sz));
      break;
    case CONVERT_RAW:
      ImageWriteColorF(to, dst.type, dst.hwType, ImageReadColorF(from, src, is2D, sx, sy, sz));
      break;
  }
}

// Tries the cheapest way first: stored bytes, then a channel shuffle, then single pixels.
// ShuffleLevel refuses before it writes, so the loop below can take over. Both levels must have
// equal sizes, as the source's extents drive the loops.
void SameSizeLevel(const Image &src, Image &dst, Int mip, const ImageCopySwitches &s) {
  if (src.sameStorage(dst, s.keepValues)) return RawLevelCopy(src, dst, mip);
  if (s.keepValues && ShuffleLevel(src, dst)) return;
  // The keepValues test has to come first: floatPath is also true when values are converted, and
  // would otherwise pick the raw pair.
  const Convert how = !s.keepValues ? CONVERT_LINEAR : !s.floatPath ? CONVERT_COLOR : CONVERT_RAW;
  const VecI n = src.lockSize;
  for (Int z = 0; z < n.z; ++z)
    for (Int y = 0; y < n.y; ++y)
      for (Int x = 0; x < n.x; ++x) ConvertPixel(src, x, y, z, dst, x, y, z, how);
}

// Source position of a destination pixel on one axis: d x scale + offset.
struct Axis {
  Flt scale, offset;
};
// Without keepEdges pixel centres are aligned: 8 pixels to 4 give scale 2 and offset 0.5, so pixel
// 0 samples 0.5 and pixel 3 samples 6.5. With keepEdges the scale is 7/3 and pixel 3 lands exactly
// on 7. The destination extent m must not be zero.
Axis MapAxis(Int n, Int m, Bool keepEdges) {
  if (keepEdges) return {m > 1 ? Flt(n - 1) / Flt(m - 1) : 0.0f, 0};  // one pixel samples the first
  Flt scale = Flt(n) / Flt(m);
  return {scale, scale * 0.5f - 0.5f};
}

typedef Flt (Image::*PixelSample2D)(Flt, Flt, Bool) const;
typedef Flt (Image::*PixelSample3D)(Flt, Flt, Flt, Bool) const;
typedef Vec4 (Image::*ColorSample3D)(Flt, Flt, Flt, Bool, Bool) const;

// There is no 2D colour sampler because ResampleLevel hands flat images with several channels to
// ImageInterpolate2D.
struct Samplers {
  PixelSample2D pixel2D;
  PixelSample3D pixel3D;
  ColorSample3D color3D;
};
Samplers SamplersOf(ImageFilter filter) {
  switch (filter) {
    case FILTER_LINEAR: return {&Image::pixelFLinear, &Image::pixelFLinear3D, &Image::colorFLinear3D};
    case FILTER_MITCHELL: return {&Image::pixelFMitchell, &Image::pixelFMitchell3D, &Image::colorFMitchell3D};
    case FILTER_BSPLINE: return {&Image::pixelFBSpline, &Image::pixelFBSpline3D, &Image::colorFBSpline3D};
    case FILTER_CATMULL_ROM:
      return {&Image::pixelFCatmullRom, &Image::pixelFCatmullRom3D, &Image::colorFCatmullRom3D};
    case FILTER_CATMULL_ROM_WIDE:
      return {&Image::pixelFCatmullRomWide, &Image::pixelFCatmullRomWide3D, &Image::colorFCatmullRomWide3D};
    default: return {&Image::pixelFCubicWide, &Image::pixelFCubicWide3D, &Image::colorFCubicWide3D};
  }
}

// Picks one of three ways: an area kernel for flat images that shrink, the nearest pixel for
// FILTER_POINT, or interpolation between source pixels.
void ResampleLevel(const Image &src, Image &dst, ImageFilter filter, Flt blur, const ImageCopySwitches &s) {
  const VecI n = src.lockSize, m = dst.lockSize;
  const Axis ax = MapAxis(n.x, m.x, s.keepEdges), ay = MapAxis(n.y, m.y, s.keepEdges),
             az = MapAxis(n.z, m.z, s.keepEdges);
  // The largest image side bounds the footprint, so the kernels' loops stay finite.
  constexpr Flt kMaxFootprint = Flt(1 << 20);
  // Source pixels covered by one destination pixel: 1024 to 256 with blur 1 gives 4. Blur acts
  // only through this value, so it changes nothing unless the area kernel below is chosen.
  Vec2 footprint(ax.scale * blur, ay.scale * blur);
  if (footprint.x > kMaxFootprint) footprint.x = kMaxFootprint;
  if (footprint.y > kMaxFootprint) footprint.y = kMaxFootprint;

  // One shrinking axis is enough, even if the other one grows. Volumes are excluded because the
  // kernel takes a 2D position and footprint.
  if (filter != FILTER_POINT && (footprint.x > 1 || footprint.y > 1) && n.z == 1 && m.z == 1) {
    const ImageAreaKernel kernel = ImageAreaKernelOf(filter);
    const Bool linear = ImageAreaKernelLinear(filter);
    const ImageVec4Writer writer = !linear ? s.writer : s.rawPair ? ImageWriteColorF : ImageWriteColorL;
    for (Int y = 0; y < m.y; ++y)
      for (Int x = 0; x < m.x; ++x) {
        Vec4 v;
        kernel(src, v, Vec2(Flt(x) * ax.scale + ax.offset, Flt(y) * ay.scale + ay.offset), footprint, s.clamp,
               s.alphaWeight);
        // The kernel averaged in linear light, but the raw writer stores numbers unchanged, so the
        // result must return to gamma first.
        if (linear && s.reencode) v = LinearToGamma(v);
        writer(ImagePixelAddress(dst, x, y), dst.type, dst.hwType, v);
      }
    return;
  }

  // One-channel images of the same logical type pass a single number from sampler to
  // ImageWriteValue and bypass the colour writers.
  const Bool single = src.type < IMAGE_TYPE_NUM && ImageTypes[src.type].channels <= 1 && src.type == dst.type;
  const Bool is2D = n.z == 1;
  if (filter == FILTER_POINT) {
    for (Int z = 0; z < m.z; ++z) {
      // Adding 0.5 before truncation rounds to the nearest pixel. From 4 pixels to 8, the scale is
      // 0.5 and the offset -0.25, so destinations 0 and 1 read pixel 0 and destination 2 reads
      // pixel 1. A flat source repeats its only slice.
      const Int pz = is2D ? 0 : Int(Flt(z) * az.scale + az.offset + 0.5f);
      for (Int y = 0; y < m.y; ++y) {
        const Int py = Int(Flt(y) * ay.scale + ay.offset + 0.5f);
        for (Int x = 0; x < m.x; ++x) {
          const Int px = Int(Flt(x) * ax.scale + ax.offset + 0.5f);
          Byte *to = ImagePixelAddress(dst, x, y, z);
          if (single)
            ImageWriteValue(to, dst.hwType, src.pixelF3D(px, py, pz));
          else
            s.writer(to, dst.type, dst.hwType, src.colorF3D(px, py, pz));
        }
      }
    }
    return;
  }

  const Samplers sample = SamplersOf(filter);
  // After this return the loop below serves one-channel images and volumes only.
  if (is2D && !single) {
    ImageInterpolate2D(src, dst, filter, Vec2(ax.scale, ay.scale), Vec2(ax.offset, ay.offset), s.clamp,
                       s.alphaWeight, s.writer);
    return;
  }
  for (Int z = 0; z < m.z; ++z) {
    const Flt sz = Flt(z) * az.scale + az.offset;
    for (Int y = 0; y < m.y; ++y) {
      const Flt sy = Flt(y) * ay.scale + ay.offset;
      for (Int x = 0; x < m.x; ++x) {
        const Flt sx = Flt(x) * ax.scale + ax.offset;
        Byte *to = ImagePixelAddress(dst, x, y, z);
        if (single)
          ImageWriteValue(to, dst.hwType, is2D ? (src.*sample.pixel2D)(sx, sy, s.clamp)
                                               : (src.*sample.pixel3D)(sx, sy, sz, s.clamp));
        else  // volumes are never weighted by alpha
          s.writer(to, dst.type, dst.hwType, (src.*sample.color3D)(sx, sy, sz, s.clamp, false));
      }
    }
  }
}

// Halving rounds down but never below 1, so 5x1x1 to 2x1x1 counts as a half.
Bool IsHalf(const VecI &src, const VecI &dst) {
  auto half = [](Int v) { return v >> 1 < 1 ? 1 : v >> 1; };
  return dst.x == half(src.x) && dst.y == half(src.y) && dst.z == half(src.z);
}
}  // namespace

Bool Image::copyNoScale(Image &dest, Bool clamp, Bool keepValues) const {
  if (!data || !dest.data || ImageTypeCompressed(dest.hwType)) return false;
  const VecI n = lockSize, m = dest.lockSize;
  // An empty source has no pixel to repeat, and the modulo below would divide by zero.
  if (n.x <= 0 || n.y <= 0 || n.z <= 0) return false;
  // Maps a destination position to the source pixel it takes. With 4 source pixels, positions 4
  // and 5 read pixel 3 twice when clamped, or 0 and 1 when wrapped. A smaller destination is
  // simply cropped.
  auto fx = [&](Int d) { return clamp ? (d < n.x ? d : n.x - 1) : d % n.x; };
  auto fy = [&](Int d) { return clamp ? (d < n.y ? d : n.y - 1) : d % n.y; };
  auto fz = [&](Int d) { return clamp ? (d < n.z ? d : n.z - 1) : d % n.z; };
  const Bool useVec4 = Precision(hwType) > 0 && Precision(dest.hwType) > 0;
  const Bool match = sameStorage(dest, keepValues);

  if (!match) {
    const Convert how = !keepValues ? CONVERT_LINEAR : useVec4 ? CONVERT_RAW : CONVERT_COLOR;
    for (Int z = 0; z < m.z; ++z)
      for (Int y = 0; y < m.y; ++y)
        for (Int x = 0; x < m.x; ++x) ConvertPixel(*this, fx(x), fy(y), fz(z), dest, x, y, z, how);
    return false;
  }
  // Shared storage: the pixels past the overlap take the stored bytes of the source pixel they
  // repeat, exactly as the overlap is copied (no trip through colours, which would lose
  // negative signed values and the low bits of 32-bit integers).
  const Int bpp = bytePP;
  auto fill = [&](Int x, Int y, Int z) {
    CopyMem(ImagePixelAddress(dest, x, y, z), ImagePixelAddress(*this, fx(x), fy(y), fz(z)), bpp);
  };
  // The overlap of both levels is copied in row runs. For 4x4 into 6x6, rows 0 to 3 copy 4 pixels
  // and fill 2, and rows 4 and 5 are filled whole.
  const Int mw = n.x < m.x ? n.x : m.x, mh = n.y < m.y ? n.y : m.y, md = n.z < m.z ? n.z : m.z;
  for (Int z = 0; z < md; ++z) {
    for (Int y = 0; y < mh; ++y) {
      CopyMem(ImagePixelAddress(dest, 0, y, z), ImagePixelAddress(*this, 0, y, z), Long(mw) * bpp);
      for (Int x = mw; x < m.x; ++x) fill(x, y, z);
    }
    for (Int y = mh; y < m.y; ++y)
      for (Int x = 0; x < m.x; ++x) fill(x, y, z);
  }
  for (Int z = md; z < m.z; ++z)
    for (Int y = 0; y < m.y; ++y)
      for (Int x = 0; x < m.x; ++x) fill(x, y, z);
  return true;
}

Bool Image::copyCore(Image &dest, ImageFilter filter, ImageCopyFlags flags, Int mipCount, Flt blur) {
  if (&dest == this) return true;
  const ImageCopySwitches s = ImageCopySwitchesOf(*this, dest, flags);
  // The count is cut to the levels both images have; having none left to copy counts as success.
  Int levels = mipCount;
  if (dest.mips < levels) levels = dest.mips;
  if (mips < levels) levels = mips;
  if (levels <= 0) return true;
  const Bool sameSizes = size.x == dest.size.x && size.y == dest.size.y && size.z == dest.size.z;
  // Block-compressed destinations are filled by their encoder; only a copy of shared storage
  // may go straight into one.
  if (ImageTypeCompressed(dest.hwType) && !(sameSizes && sameStorage(dest, s.keepValues))) return false;
  // The negated comparison also catches NaN, so zero, negative, NaN and infinite blurs all become
  // 1.
  if (!(blur > 0) || !std::isfinite(blur)) blur = 1;
  // ImageHalve takes no blur, so its reductions may replace the resampler only when blur is
  // practically 1, or for the point filter, which ignores it.
  const Bool unitBlur = std::fabs(blur - 1) <= 1.0f / 32768;
  const Int srcFaces = faces(), dstFaces = dest.faces();

  for (Int mip = levels - 1; mip >= 0; --mip)
    for (Int face = dstFaces - 1; face >= 0; --face) {
      // Destination faces beyond the source's last one repeat that face: a source with one face
      // fills all six faces of a cube.
      if (!lockRead(mip, face < srcFaces ? face : srcFaces - 1)) return false;
      if (!dest.lock(LOCK_WRITE, mip, face)) {
        // The source level is already locked here and must be released before leaving. Levels
        // copied in earlier rounds stay in the destination.
        unlock();
        return false;
      }
      if (sameSizes) {
        SameSizeLevel(*this, dest, mip, s);
      } else if (filter == FILTER_NO_SCALE) {
        copyNoScale(dest, s.clamp, s.keepValues);
      } else if (!(IsHalf(lockSize, dest.lockSize) && !s.keepEdges && (unitBlur || filter == FILTER_POINT) &&
                   ImageHalve(*this, dest, filter, s))) {
        // Also reached when ImageHalve declines, so every filter needs a working path in here.
        ResampleLevel(*this, dest, filter, blur, s);
      }
      dest.unlock();
      unlock();
    }
  return true;
}
}  // namespace Ko
