#pragma once
// The cubic weights, weighted colour sums with optional alpha weighting, and the area kernels
// that shrink images. The interpolating samples are members of Image (colorF..., pixelF...).
#include "engine/core/types.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"

#include <cmath>

namespace Ko {
// Mitchell-Netravali cubics of the squared distance q (r = sqrt(q) below 2).
inline Flt FilterMitchell(Flt q) {
  Flt r = std::sqrt(q);
  if (r <= 1) return (1.1666667f * r - 2) * q + 0.88888896f;
  return (-0.3888889f * r + 2) * q - 3.3333335f * r + 1.7777779f;
}
inline Flt FilterCatmullRom(Flt q) {
  Flt r = std::sqrt(q);
  if (r <= 1) return (1.5f * r - 2.5f) * q + 1;
  return (-0.5f * r + 2.5f) * q - 4 * r + 2;
}
inline Flt FilterBSpline(Flt q) {
  Flt r = std::sqrt(q);
  if (r <= 1) return (0.5f * r - 1) * q + 0.6666667f;
  return (-0.16666667f * r + 1) * q - 2 * r + 1.3333334f;
}
inline Flt FilterCubicWide(Flt q) {
  Flt r = std::sqrt(q);
  if (r <= 1) return (1.6000001f * r - 2.6000001f) * q + 1;
  return (-0.40000004f * r + 2) * q - 3.2000003f * r + 1.6000001f;
}

// Adds one sample with its weight. With alpha weighting `plain` collects the colour weighted
// by the filter alone and `sum` the alpha-weighted colour and the weighted alpha.
inline void ImageAccumulate(Vec4 &sum, Vec4 &plain, const Vec4 &c, Flt weight, Bool alphaWeight) {
  if (!alphaWeight) {
    sum.x += weight * c.x;
    sum.y += weight * c.y;
    sum.z += weight * c.z;
    sum.w += weight * c.w;
    return;
  }
  plain.x += weight * c.x;
  plain.y += weight * c.y;
  plain.z += weight * c.z;
  Flt k = weight * c.w;
  sum.x += k * c.x;
  sum.y += k * c.y;
  sum.z += k * c.z;
  sum.w += k;
}

namespace ImageFilterDetail {
// Below an average alpha of 1/16 the colour fades to the plain average, so nearly transparent
// results of 8-bit images do not take the noisy colour of a few faint pixels.
constexpr Flt kFadeAlpha = 1.0f / 16;
inline void FinishAlpha(Vec4 &sum, Flt a, const Vec &plainAverage, Bool highPrecision) {
  if (!(a > 0)) {
    a = 0;
    sum.x = plainAverage.x;
    sum.y = plainAverage.y;
    sum.z = plainAverage.z;
  } else if (!highPrecision) {
    Flt t = 16 * a, u = 1 - t;
    sum.x = t * sum.x + u * plainAverage.x;
    sum.y = t * sum.y + u * plainAverage.y;
    sum.z = t * sum.z + u * plainAverage.z;
  }
  sum.w = a;
}
}  // namespace ImageFilterDetail

// Turns the sums into the result colour (in `sum`); `weightSum` is the sum of the weights.
inline void ImageNormalize(Vec4 &sum, const Vec4 &plain, Flt weightSum, Bool alphaWeight, Bool highPrecision) {
  Flt d = 1.0f / weightSum;
  d = d * (2 - d * weightSum);
  if (!alphaWeight) {
    sum *= d;
    return;
  }
  Flt a = sum.w;
  if (a > 0) {
    Flt inv = 1.0f / a;
    sum.x *= inv;
    sum.y *= inv;
    sum.z *= inv;
    a *= d;
  }
  if (a >= ImageFilterDetail::kFadeAlpha) {
    sum.w = a;
    return;
  }
  ImageFilterDetail::FinishAlpha(sum, a, Vec(plain.x * d, plain.y * d, plain.z * d), highPrecision);
}

// The same for weights that already sum to 1.
inline void ImageNormalizeUnit(Vec4 &sum, const Vec4 &plain, Bool alphaWeight, Bool highPrecision) {
  if (!alphaWeight) return;
  Flt a = sum.w;
  if (a > 0) {
    Flt inv = 1.0f / a;
    sum.x *= inv;
    sum.y *= inv;
    sum.z *= inv;
  }
  if (a >= ImageFilterDetail::kFadeAlpha) return;
  ImageFilterDetail::FinishAlpha(sum, a, plain.xyz(), highPrecision);
}

// Area kernels: the weighted average of every pixel of the locked 2D level `source` within a
// radius that grows with `scale` (source pixels per destination pixel) around `centre`
// (pixel centres on integers). Filters 1 to 3 read linear light, 4 to 6 stored values.
typedef void (*ImageAreaKernel)(const Image &source, Vec4 &out, const Vec2 &centre, const Vec2 &scale, Bool clamp,
                                Bool alphaWeight);
void ImageAreaTent(const Image &source, Vec4 &out, const Vec2 &centre, const Vec2 &scale, Bool clamp,
                   Bool alphaWeight);
void ImageAreaMitchell(const Image &source, Vec4 &out, const Vec2 &centre, const Vec2 &scale, Bool clamp,
                       Bool alphaWeight);
void ImageAreaBSpline(const Image &source, Vec4 &out, const Vec2 &centre, const Vec2 &scale, Bool clamp,
                      Bool alphaWeight);
void ImageAreaCatmullRom(const Image &source, Vec4 &out, const Vec2 &centre, const Vec2 &scale, Bool clamp,
                         Bool alphaWeight);
void ImageAreaCubicWide(const Image &source, Vec4 &out, const Vec2 &centre, const Vec2 &scale, Bool clamp,
                        Bool alphaWeight);
void ImageAreaCatmullRomWide(const Image &source, Vec4 &out, const Vec2 &centre, const Vec2 &scale, Bool clamp,
                             Bool alphaWeight);
// The kernel that shrinks with `filter` (FILTER_DEFAULT and values from 9 up as Catmull-Rom);
// null for FILTER_POINT and FILTER_NO_SCALE.
ImageAreaKernel ImageAreaKernelOf(ImageFilter filter);
// Whether that kernel returns linear light (filters 1 to 3) rather than stored values.
inline Bool ImageAreaKernelLinear(ImageFilter filter) { return filter >= FILTER_LINEAR && filter <= FILTER_BSPLINE; }

// Resamples the locked 2D level `source` into the rows of the locked level `dest` with one of
// the interpolating filters 1 to 7 and 9 up, in the stored encoding: destination pixel (x, y)
// samples at (x * scale.x + offset.x, y * scale.y + offset.y) and is written with `writer` into
// every slice. Equals the per-pixel colorF samples.
void ImageInterpolate2D(const Image &source, Image &dest, ImageFilter filter, const Vec2 &scale, const Vec2 &offset,
                        Bool clamp, Bool alphaWeight, void (*writer)(Byte *, ImageType, ImageType, const Vec4 &));
}  // namespace Ko
