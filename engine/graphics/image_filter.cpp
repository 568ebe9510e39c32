/*
 * Computes filtered colours and values from images in two ways. The samples, such as colorFLinear,
 * gather a small window of pixels around a position and take its weighted sum; ImageInterpolate2D
 * applies the same 2D sums to a whole level and keeps converted source rows from one destination
 * row to the next. The area kernels instead widen their reach with the scale, for shrinking, and
 * read pixels one at a time through the reader in their Area record. The code works on data, pitch
 * and lockSize, so an image has to be locked beforehand; nothing here locks or unlocks.
 */
#include "engine/graphics/image_filter.h"

#include <cmath>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/graphics/image_pixel.h"

namespace Ko {
namespace {
constexpr Flt kInv255 = 1.0f / 255;
// Radius 2.5 windows evaluate the radius-2 cubics at 0.8 times the distance.
constexpr Flt kWideScale = 0.8f * 0.8f;

// floor(v) as an integer; positions far outside any image are held where they still wrap and
// clamp like the edge (and NaN counts as 0).
Int FloorInt(Flt v) {
  // Written as a negated comparison so that NaN, which fails every ordered comparison, ends up
  // here as well. The cast further down then sees only values an Int can hold.
  if (!(v > -16777216.0f)) return v != v ? 0 : -16777216;
  if (v > 16777216.0f) return 16777216;
  // The cast cuts towards zero, which is one too high for negative fractions: -0.25 becomes 0 and
  // is corrected to -1, while -2 stays -2.
  Int i = Int(v);
  return Flt(i) > v ? i - 1 : i;
}
Int Wrap(Int v, Int n) {
  // The remainder takes the sign of v: with n = 4, -1 gives -1 and is lifted to 3. n must be above
  // 0, which the callers make sure of by checking lockSize.
  Int r = v % n;
  return r < 0 ? r + n : r;
}
Int ClampIndex(Int v, Int n) { return v < 0 ? 0 : v >= n ? n - 1 : v; }

// `count` indices from `first` on an axis of n pixels: each clamped on its own, or the first
// wrapped and the next ones following it around.
void AxisIndices(Int *out, Int first, Int count, Int n, Bool clamp) {
  if (clamp) {
    for (Int k = 0; k < count; ++k) out[k] = ClampIndex(first + k, n);
    return;
  }
  // A window wider than the image goes round more than once: first = -1, count = 4 and n = 3 give
  // 2, 0, 1, 2, where clamping gives 0, 0, 1, 2.
  Int v = Wrap(first, n);
  for (Int k = 0; k < count; ++k) {
    out[k] = v;
    if (++v == n) v = 0;
  }
}

Bool HighPrecision(const Image &image) {
  return image.hwType < IMAGE_TYPE_NUM && ImageTypes[image.hwType].precision > 0;
}

// A block of scratch memory for one call.
template <typename T> class Scratch {
 public:
  // The memory is raw and no constructors run, so each element has to be written before it is
  // read.
  explicit Scratch(Long count) : data_(static_cast<T *>(Alloc(count * Long(sizeof(T))))) {}
  ~Scratch() { FreeRaw(data_); }
  // A copy would free the same block a second time.
  Scratch(const Scratch &) = delete;
  Scratch &operator=(const Scratch &) = delete;
  T *get() const { return data_; }
  T &operator[](Long i) const { return data_[i]; }

 private:
  T *data_;
};

// The radial filters 2 to 6 (and the substitutes of 7 and 9 up).
struct Radial {
  Int window;              // pixels per axis
  Flt limit;               // squared distances at or above it are left out
  Flt qScale;              // applied to the squared distance before the weight
  Flt (*weight)(Flt q);
};
const Radial kMitchell{4, 4, 1, FilterMitchell};
const Radial kBSpline{4, 4, 1, FilterBSpline};
const Radial kCatmullRom{4, 4, 1, FilterCatmullRom};
// Radius 2.5 can reach from 2 pixels before the base to 3 after it, so the window is six wide
// where radius 2 needs four.
const Radial kCubicWide{6, 6.25f, kWideScale, FilterCubicWide};
const Radial kCatmullRomWide{6, 6.25f, kWideScale, FilterCatmullRom};

// Answers for FILTER_LINEAR too: the samplers call it before they branch on the linear case and
// then leave the result unused.
const Radial &RadialOf(ImageFilter filter) {
  switch (filter) {
    case FILTER_MITCHELL: return kMitchell;
    case FILTER_BSPLINE: return kBSpline;
    case FILTER_CATMULL_ROM: return kCatmullRom;
    case FILTER_CATMULL_ROM_WIDE: return kCatmullRomWide;
    default: return kCubicWide;  // 5, 7 and 9 up
  }
}

// The weighted sum of a 2D window: rows[j][cols[i]] is window pixel (i, j), which lies at
// (i - lo, j - lo) from the base pixel; (fx, fy) is the position relative to the base pixel.
// Rows outer, columns inner, so every caller adds in the same order.
Vec4 RadialSum2D(const Vec4 *const *rows, const Int *cols, Flt fx, Flt fy, const Radial &f, Bool alphaWeight,
                 Bool highPrecision) {
  // lo is how many pixels of the window come before the base: 1 of 4, giving offsets -1 to 2, or 2
  // of 6, giving -2 to 3.
  Int n = f.window, lo = n / 2 - 1;
  Vec4 sum, plain;
  Flt w = 0;
  for (Int j = 0; j < n; ++j) {
    Flt dy = fy - Flt(j - lo), dy2 = dy * dy;
    const Vec4 *row = rows[j];
    for (Int i = 0; i < n; ++i) {
      Flt dx = fx - Flt(i - lo), s = dx * dx + dy2;
      // The window is square but the kernel is round. At fx = fy = 0.5 with radius 2, the first
      // corner is 1.5 away on both axes, 4.5 squared, and is left out.
      if (!(s < f.limit)) continue;
      Flt weight = f.weight(s * f.qScale);
      w += weight;
      ImageAccumulate(sum, plain, row[cols[i]], weight, alphaWeight);
    }
  }
  // A zero total cannot be divided by, so the result is a zero colour.
  if (w == 0) return Vec4();
  ImageNormalize(sum, plain, w, alphaWeight, highPrecision);
  return sum;
}

Vec4 LinearSum2D(const Vec4 *const *rows, const Int *cols, Flt fx, Flt fy, Bool alphaWeight, Bool highPrecision) {
  // The four products add up to 1, for example 0.375, 0.125, 0.375 and 0.125 at fx = 0.25 and fy =
  // 0.5, so ImageNormalizeUnit needs no total.
  Flt wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
  Vec4 sum, plain;
  for (Int j = 0; j < 2; ++j)
    for (Int i = 0; i < 2; ++i) ImageAccumulate(sum, plain, rows[j][cols[i]], wx[i] * wy[j], alphaWeight);
  ImageNormalizeUnit(sum, plain, alphaWeight, highPrecision);
  return sum;
}

Vec4 SampleColor2D(const Image &image, Flt x, Flt y, Bool clamp, Bool alphaWeight, ImageFilter filter) {
  // Besides missing data, a size of 0 has to stop here, since Wrap would divide by it.
  if (!image.data || image.lockSize.x <= 0 || image.lockSize.y <= 0) return Vec4();
  const Bool linear = filter == FILTER_LINEAR;
  const Radial &f = RadialOf(filter);
  const Int n = linear ? 2 : f.window, lo = linear ? 0 : n / 2 - 1;
  Int bx = FloorInt(x), by = FloorInt(y);
  Int xs[6], ys[6], cols[6];
  AxisIndices(xs, bx - lo, n, image.lockSize.x, clamp);
  AxisIndices(ys, by - lo, n, image.lockSize.y, clamp);
  Vec4 window[36];
  image.gatherColorF(window, xs, n, ys, n);
  const Vec4 *rows[6];
  for (Int k = 0; k < n; ++k) {
    rows[k] = window + k * n;
    // The window is already gathered in order, so the column list is the identity. The sums take a
    // list at all for ImageInterpolate2D, whose rows are whole source rows.
    cols[k] = k;
  }
  // The fraction is taken from the base before wrapping or clamping, so distances do not depend on
  // where AxisIndices sent the pixels.
  Flt fx = x - Flt(bx), fy = y - Flt(by);
  if (linear) return LinearSum2D(rows, cols, fx, fy, alphaWeight, HighPrecision(image));
  return RadialSum2D(rows, cols, fx, fy, f, alphaWeight, HighPrecision(image));
}

// Weights of a 3D window. Radial like the 2D window, except the Catmull-Rom kernels: over a
// sphere their negative lobes outweigh the centre (the weights sum to about -0.06 on a voxel
// centre and cross zero nearby), so normalising would blow results up and flip their sign.
// Those take the product of per-axis weights, which keeps the kernel's own 1D shape.
class Weights3D {
 public:
  // Squared distances are worked out once per axis, at most 18 of them, instead of for each of up
  // to 216 pixels. axis_ is filled only for the separable kernels and must not be read for the
  // others.
  Weights3D(const Radial &f, ImageFilter filter, Flt fx, Flt fy, Flt fz)
      : f_(f), separable_(filter == FILTER_CATMULL_ROM || filter == FILTER_CATMULL_ROM_WIDE) {
    const Int lo = f.window / 2 - 1;
    for (Int k = 0; k < f.window; ++k) {
      d2_[0][k] = Square(fx - Flt(k - lo));
      d2_[1][k] = Square(fy - Flt(k - lo));
      d2_[2][k] = Square(fz - Flt(k - lo));
      if (separable_)
        for (Int a = 0; a < 3; ++a) axis_[a][k] = d2_[a][k] < f.limit ? f.weight(d2_[a][k] * f.qScale) : 0.0f;
    }
  }
  // False when pixel (i, j, k) lies outside the kernel.
  Bool at(Int i, Int j, Int k, Flt &weight) const {
    if (separable_) {
      // A product of exactly 0 is reported as outside, which changes neither the sum nor the
      // total.
      weight = axis_[0][i] * axis_[1][j] * axis_[2][k];
      return weight != 0;
    }
    Flt s = d2_[0][i] + d2_[1][j] + d2_[2][k];
    if (!(s < f_.limit)) return false;
    weight = f_.weight(s * f_.qScale);
    return true;
  }

 private:
  static Flt Square(Flt v) { return v * v; }
  // Held by reference, so the Radial has to outlive this object; the ones passed in are constants
  // of this namespace.
  const Radial &f_;
  Bool separable_;
  Flt d2_[3][6];
  Flt axis_[3][6];
};

Vec4 SampleColor3D(const Image &image, Flt x, Flt y, Flt z, Bool clamp, Bool alphaWeight, ImageFilter filter) {
  if (!image.data || image.lockSize.x <= 0 || image.lockSize.y <= 0 || image.lockSize.z <= 0) return Vec4();
  const Bool linear = filter == FILTER_LINEAR;
  const Radial &f = RadialOf(filter);
  const Int n = linear ? 2 : f.window, lo = linear ? 0 : n / 2 - 1;
  Int bx = FloorInt(x), by = FloorInt(y), bz = FloorInt(z);
  Int xs[6], ys[6], zs[6];
  AxisIndices(xs, bx - lo, n, image.lockSize.x, clamp);
  AxisIndices(ys, by - lo, n, image.lockSize.y, clamp);
  AxisIndices(zs, bz - lo, n, image.lockSize.z, clamp);
  // Filled with x fastest, then y, then z. The loops below walk it with one running pointer and
  // have to keep that nesting.
  Vec4 window[216];
  image.gatherColorF3D(window, xs, n, ys, n, zs, n);
  Flt fx = x - Flt(bx), fy = y - Flt(by), fz = z - Flt(bz);
  Vec4 sum, plain;
  const Bool hp = HighPrecision(image);
  if (linear) {
    Flt wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy}, wz[2] = {1 - fz, fz};
    const Vec4 *p = window;
    for (Int k = 0; k < 2; ++k)
      for (Int j = 0; j < 2; ++j)
        for (Int i = 0; i < 2; ++i) ImageAccumulate(sum, plain, *p++, wx[i] * wy[j] * wz[k], alphaWeight);
    ImageNormalizeUnit(sum, plain, alphaWeight, hp);
    return sum;
  }
  Flt w = 0;
  const Vec4 *p = window;
  Weights3D weights(f, filter, fx, fy, fz);
  for (Int k = 0; k < n; ++k)
    for (Int j = 0; j < n; ++j)
      for (Int i = 0; i < n; ++i, ++p) {
        Flt weight;
        // p moves on in the loop header, so skipping a pixel here keeps the pointer in step.
        if (!weights.at(i, j, k, weight)) continue;
        w += weight;
        ImageAccumulate(sum, plain, *p, weight, alphaWeight);
      }
  if (w == 0) return Vec4();
  ImageNormalize(sum, plain, w, alphaWeight, hp);
  return sum;
}

// First-channel samples: sum(w * value) / sum(w) (the linear filter's weights sum to 1).
Flt SamplePixel(const Image &image, Flt x, Flt y, Flt z, Bool is3D, Bool clamp, ImageFilter filter) {
  if (!image.data || image.lockSize.x <= 0 || image.lockSize.y <= 0 || (is3D && image.lockSize.z <= 0)) return 0;
  const Bool linear = filter == FILTER_LINEAR;
  const Radial &f = RadialOf(filter);
  const Int n = linear ? 2 : f.window, lo = linear ? 0 : n / 2 - 1;
  // A 2D sample uses a single slice: zs stays unset, fz is 0, and the linear sum takes 1 in place
  // of the z weight.
  const Int nz = is3D ? n : 1;
  Int bx = FloorInt(x), by = FloorInt(y), bz = is3D ? FloorInt(z) : 0;
  Int xs[6], ys[6], zs[6];
  AxisIndices(xs, bx - lo, n, image.lockSize.x, clamp);
  AxisIndices(ys, by - lo, n, image.lockSize.y, clamp);
  if (is3D) AxisIndices(zs, bz - lo, n, image.lockSize.z, clamp);
  Flt window[216];
  if (is3D)
    image.gatherPixelF3D(window, xs, n, ys, n, zs, n);
  else
    image.gatherPixelF(window, xs, n, ys, n);
  Flt fx = x - Flt(bx), fy = y - Flt(by), fz = is3D ? z - Flt(bz) : 0.0f;
  const Flt *p = window;
  if (linear) {
    Flt wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy}, wz[2] = {1 - fz, fz};
    Flt sum = 0;
    for (Int k = 0; k < nz; ++k)
      for (Int j = 0; j < 2; ++j)
        for (Int i = 0; i < 2; ++i) sum += wx[i] * wy[j] * (is3D ? wz[k] : 1.0f) * *p++;
    return sum;
  }
  Flt sum = 0, w = 0;
  if (is3D) {
    Weights3D weights(f, filter, fx, fy, fz);
    for (Int k = 0; k < n; ++k)
      for (Int j = 0; j < n; ++j)
        for (Int i = 0; i < n; ++i, ++p) {
          Flt weight;
          if (!weights.at(i, j, k, weight)) continue;
          w += weight;
          sum += weight * *p;
        }
    return w == 0 ? 0.0f : sum / w;
  }
  for (Int j = 0; j < n; ++j) {
    Flt dy = fy - Flt(j - lo), dy2 = dy * dy;
    for (Int i = 0; i < n; ++i, ++p) {
      Flt dx = fx - Flt(i - lo), s = dx * dx + dy2;
      if (!(s < f.limit)) continue;
      Flt weight = f.weight(s * f.qScale);
      w += weight;
      sum += weight * *p;
    }
  }
  return w == 0 ? 0.0f : sum / w;
}

// Area kernels --------------------------------------------------------------------------------
typedef Vec4 (*PixelReader)(const Byte *pixel, const Image &image, Bool is2D, Int x, Int y, Int z);

struct Area {
  Flt base;         // radius at a scale up to 1
  Bool tent;        // separable tent instead of a circular cubic
  Flt qScale;       // applied to the squared distance before the weight
  Flt (*weight)(Flt q);
  PixelReader read;
};

// Sums the pixels under a kernel centred on c and divides by the total weight. out is written on
// every path; an empty source or a zero total gives a zero colour.
void AreaKernel(const Area &k, const Image &s, Vec4 &out, const Vec2 &c, const Vec2 &scale, Bool clamp,
                Bool alphaWeight) {
  const Int w = s.lockSize.x, h = s.lockSize.y;
  if (!s.data || w <= 0 || h <= 0) {
    out = Vec4();
    return;
  }
  const Flt b = k.base;
  Flt rx = b * scale.x, ry = b * scale.y;
  // A scale below 1 must not shrink the radius under the base, or the kernel could fall between
  // pixels. The negated test also sends NaN to the base radius.
  if (!(rx > b)) rx = b;
  if (!(ry > b)) ry = b;
  // Pixels exactly on the edge add nothing and are left out of the range. For c.x = 10 and rx = 2
  // it runs from floor(9) = 9 to ceil(11) = 11; for c.x = 10.5, from 9 to 12. The ceiling is a
  // twice negated FloorInt, which gives it the same limits.
  const Int x0 = FloorInt(c.x - rx + 1), x1 = -FloorInt(-(c.x + rx - 1));
  const Int y0 = FloorInt(c.y - ry + 1), y1 = -FloorInt(-(c.y + ry - 1));
  // Brings distances back to the kernel's own units. With base 2 and scale 3 the radius is 6 and
  // ux is 1/3, so a pixel 3 away is weighted as if it were 1 away.
  const Flt ux = b / rx, uy = b / ry, limit = b * b;
  const Flt invRx = 1 / rx, invRy = 1 / ry;
  Vec4 sum, plain;
  Flt total = 0;
  for (Int y = y0; y <= y1; ++y) {
    const Int sy = clamp ? ClampIndex(y, h) : Wrap(y, h);
    // Compressed blocks have no address per pixel, so the reader gets the start of the data and
    // finds the pixel from sx and sy.
    const Byte *row = ImageTypeCompressed(s.hwType) ? s.data : s.data + Long(sy) * s.pitch;
    Flt dy = Flt(y) - c.y, v = dy * uy, v2 = v * v;
    Flt wy = 1 - std::fabs(dy * invRy);
    if (wy < 0) wy = 0;
    for (Int x = x0; x <= x1; ++x) {
      Flt dx = Flt(x) - c.x, weight;
      if (k.tent) {
        Flt wx = 1 - std::fabs(dx * invRx);
        weight = (wx < 0 ? 0.0f : wx) * wy;
      } else {
        // ux and uy differ when the two scales do, which makes the round kernel an ellipse in
        // source pixels.
        Flt u = dx * ux, q = u * u + v2;
        if (q >= limit) continue;
        weight = k.weight(q * k.qScale);
      }
      const Int sx = clamp ? ClampIndex(x, w) : Wrap(x, w);
      const Byte *pixel = ImageTypeCompressed(s.hwType) ? s.data : row + Long(sx) * s.bytePP;
      ImageAccumulate(sum, plain, k.read(pixel, s, true, sx, sy, 0), weight, alphaWeight);
      total += weight;
    }
  }
  if (total == 0) {
    out = Vec4();
    return;
  }
  ImageNormalize(sum, plain, total, alphaWeight, HighPrecision(s));
  out = sum;
}

// The first three kernels read through ImageReadColorL and the last three through ImageReadColorF,
// the readers behind gatherColorL and gatherColorF. For sRGB types they therefore average linear
// values in one case and stored ones in the other.
const Area kAreaTent{1, true, 1, nullptr, ImageReadColorL};
const Area kAreaMitchell{2, false, 1, FilterMitchell, ImageReadColorL};
const Area kAreaBSpline{2, false, 1, FilterBSpline, ImageReadColorL};
const Area kAreaCatmullRom{2, false, 1, FilterCatmullRom, ImageReadColorF};
const Area kAreaCubicWide{2.5f, false, kWideScale, FilterCubicWide, ImageReadColorF};
const Area kAreaCatmullRomWide{2.5f, false, kWideScale, FilterCatmullRom, ImageReadColorF};
}  // namespace

// For a scale of 4 the tent reaches 3 pixels to each side; for a scale of 1 the 0.75 is raised to
// the base radius 1 in AreaKernel.
void ImageAreaTent(const Image &s, Vec4 &out, const Vec2 &c, const Vec2 &scale, Bool clamp, Bool alphaWeight) {
  // The tent reaches max(1, 0.75 x scale) pixels.
  AreaKernel(kAreaTent, s, out, c, Vec2(scale.x * 0.75f, scale.y * 0.75f), clamp, alphaWeight);
}
void ImageAreaMitchell(const Image &s, Vec4 &out, const Vec2 &c, const Vec2 &scale, Bool clamp, Bool alphaWeight) {
  AreaKernel(kAreaMitchell, s, out, c, scale, clamp, alphaWeight);
}
void ImageAreaBSpline(const Image &s, Vec4 &out, const Vec2 &c, const Vec2 &scale, Bool clamp, Bool alphaWeight) {
  AreaKernel(kAreaBSpline, s, out, c, scale, clamp, alphaWeight);
}
void ImageAreaCatmullRom(const Image &s, Vec4 &out, const Vec2 &c, const Vec2 &scale, Bool clamp, Bool alphaWeight) {
  AreaKernel(kAreaCatmullRom, s, out, c, scale, clamp, alphaWeight);
}
void ImageAreaCubicWide(const Image &s, Vec4 &out, const Vec2 &c, const Vec2 &scale, Bool clamp, Bool alphaWeight) {
  AreaKernel(kAreaCubicWide, s, out, c, scale, clamp, alphaWeight);
}
void ImageAreaCatmullRomWide(const Image &s, Vec4 &out, const Vec2 &c, const Vec2 &scale, Bool clamp,
                             Bool alphaWeight) {
  AreaKernel(kAreaCatmullRomWide, s, out, c, scale, clamp, alphaWeight);
}

// Null means that no area kernel applies, and the caller has to test for it. Filters not listed
// get Catmull-Rom here, while RadialOf gives them the wide cubic.
ImageAreaKernel ImageAreaKernelOf(ImageFilter filter) {
  switch (filter) {
    case FILTER_POINT: case FILTER_NO_SCALE: return nullptr;
    case FILTER_LINEAR: return ImageAreaTent;
    case FILTER_MITCHELL: return ImageAreaMitchell;
    case FILTER_BSPLINE: return ImageAreaBSpline;
    case FILTER_CUBIC_WIDE: return ImageAreaCubicWide;
    case FILTER_CATMULL_ROM_WIDE: return ImageAreaCatmullRomWide;
    default: return ImageAreaCatmullRom;  // 4, 7 and 9 up
  }
}

// Interpolating samples -------------------------------------------------------------------------
#define KO_IMAGE_SAMPLES(Name, filter)                                                                 \
  Vec4 Image::colorF##Name(Flt x, Flt y, Bool clamp, Bool alphaWeight) const {                         \
    return SampleColor2D(*this, x, y, clamp, alphaWeight, filter);                                     \
  }                                                                                                    \
  Vec4 Image::colorF##Name##3D(Flt x, Flt y, Flt z, Bool clamp, Bool alphaWeight) const {              \
    return SampleColor3D(*this, x, y, z, clamp, alphaWeight, filter);                                  \
  }                                                                                                    \
  Flt Image::pixelF##Name(Flt x, Flt y, Bool clamp) const { return SamplePixel(*this, x, y, 0, false, clamp, filter); } \
  Flt Image::pixelF##Name##3D(Flt x, Flt y, Flt z, Bool clamp) const {                                 \
    return SamplePixel(*this, x, y, z, true, clamp, filter);                                           \
  }
// Each use defines four members: a colour and a first-channel value, both in 2D and 3D. The
// filters share the same code and differ only in the constant passed on.
KO_IMAGE_SAMPLES(Linear, FILTER_LINEAR)
KO_IMAGE_SAMPLES(Mitchell, FILTER_MITCHELL)
KO_IMAGE_SAMPLES(BSpline, FILTER_BSPLINE)
KO_IMAGE_SAMPLES(CatmullRom, FILTER_CATMULL_ROM)
KO_IMAGE_SAMPLES(CubicWide, FILTER_CUBIC_WIDE)
KO_IMAGE_SAMPLES(CatmullRomWide, FILTER_CATMULL_ROM_WIDE)
#undef KO_IMAGE_SAMPLES

// Gathers ---------------------------------------------------------------------------------------
namespace {
// Calls read(pixel, x, y, z) for every listed pixel, slice by slice, row by row, column by column.
template <typename T, typename Read>
void Gather(const Image &image, T *out, const Int *xs, Int nx, const Int *ys, Int ny, const Int *zs, Int nz,
            Read read) {
  const Bool packed = !ImageTypeCompressed(image.hwType);
  for (Int k = 0; k < nz; ++k) {
    // A null zs stands for slice 0, which is how the 2D gathers call this.
    const Int z = zs ? zs[k] : 0;
    for (Int j = 0; j < ny; ++j) {
      const Int y = ys[j];
      const Byte *row = packed ? image.data + Long(z) * image.slicePitch + Long(y) * image.pitch : image.data;
      for (Int i = 0; i < nx; ++i) {
        const Int x = xs[i];
        *out++ = read(packed ? row + Long(x) * image.bytePP : image.data, x, y, z);
      }
    }
  }
}

template <typename Read>
void GatherF(const Image &image, Vec4 *out, const Int *xs, Int nx, const Int *ys, Int ny, const Int *zs, Int nz,
             Bool linear, Bool allowL8A8, Read general) {
  const Flt *t = linear ? SRGBToLinearFltTable : nullptr;
  // t is captured by reference, so the cases below can still turn the table off for types that are
  // not sRGB by setting it to null. Captured by value, it would keep converting them.
  auto c8 = [&t](Byte v) { return t ? t[v] : v * kInv255; };
  switch (image.hwType) {
    case R8G8B8A8: case R8G8B8A8_SRGB:
      if (image.hwType == R8G8B8A8) t = nullptr;
      return Gather(image, out, xs, nx, ys, ny, zs, nz, [&](const Byte *p, Int, Int, Int) {
        // Alpha does not go through the table, because sRGB types store it linearly.
        return Vec4(c8(p[0]), c8(p[1]), c8(p[2]), p[3] * kInv255);
      });
    case R8G8B8: case R8G8B8_SRGB:
      if (image.hwType == R8G8B8) t = nullptr;
      return Gather(image, out, xs, nx, ys, ny, zs, nz,
                    [&](const Byte *p, Int, Int, Int) { return Vec4(c8(p[0]), c8(p[1]), c8(p[2]), 1); });
    case L8A8: case L8A8_SRGB:
      if (!allowL8A8) break;
      if (image.hwType == L8A8) t = nullptr;
      return Gather(image, out, xs, nx, ys, ny, zs, nz, [&](const Byte *p, Int, Int, Int) {
        Flt l = c8(p[0]);
        return Vec4(l, l, l, p[1] * kInv255);
      });
    case B8G8R8A8: case B8G8R8A8_SRGB:
      if (image.hwType == B8G8R8A8) t = nullptr;
      return Gather(image, out, xs, nx, ys, ny, zs, nz, [&](const Byte *p, Int, Int, Int) {
        return Vec4(c8(p[2]), c8(p[1]), c8(p[0]), p[3] * kInv255);
      });
    case F32_3: case F32_4:
      return Gather(image, out, xs, nx, ys, ny, zs, nz, [&](const Byte *p, Int, Int, Int) {
        Vec4 v;
        // Copying only 12 bytes for the three-float types keeps the read inside the pixel; at the
        // end of the data 16 would run past it. memcpy also makes no demand on the alignment of p.
        std::memcpy(&v, p, image.hwType == F32_4 ? 16 : 12);
        if (image.hwType == F32_3) v.w = 1;
        return v;
      });
    case F32_3_SRGB: case F32_4_SRGB:
      return Gather(image, out, xs, nx, ys, ny, zs, nz, [&](const Byte *p, Int, Int, Int) {
        Vec4 v;
        std::memcpy(&v, p, image.hwType == F32_4_SRGB ? 16 : 12);
        if (image.hwType == F32_3_SRGB) v.w = 1;
        return linear ? GammaToLinear(v) : v;
      });
    default: break;
  }
  Gather(image, out, xs, nx, ys, ny, zs, nz, general);
}
}  // namespace

// Colours come back as stored, so those of sRGB types stay in gamma form, unlike in gatherColorL.
void Image::gatherColorF(Vec4 *out, const Int *xs, Int nx, const Int *ys, Int ny) const {
  GatherF(*this, out, xs, nx, ys, ny, nullptr, 1, false, true, [this](const Byte *p, Int x, Int y, Int) {
    return ImageReadColorF(p, *this, true, x, y, 0);
  });
}
void Image::gatherColorF3D(Vec4 *out, const Int *xs, Int nx, const Int *ys, Int ny, const Int *zs, Int nz) const {
  GatherF(*this, out, xs, nx, ys, ny, zs, nz, false, false, [this](const Byte *p, Int x, Int y, Int z) {
    return ImageReadColorF(p, *this, false, x, y, z);
  });
}
void Image::gatherColorL(Vec4 *out, const Int *xs, Int nx, const Int *ys, Int ny) const {
  GatherF(*this, out, xs, nx, ys, ny, nullptr, 1, true, true, [this](const Byte *p, Int x, Int y, Int) {
    return ImageReadColorL(p, *this, true, x, y, 0);
  });
}

namespace {
// Bytes are passed on as stored, so an sRGB type shares its case with the plain one. Types without
// alpha get 255.
void GatherC(const Image &image, Color *out, const Int *xs, Int nx, const Int *ys, Int ny, const Int *zs, Int nz) {
  switch (image.hwType) {
    case R8G8B8A8: case R8G8B8A8_SRGB:
      return Gather(image, out, xs, nx, ys, ny, zs, nz,
                    [](const Byte *p, Int, Int, Int) { return Color(p[0], p[1], p[2], p[3]); });
    case R8G8B8: case R8G8B8_SRGB:
      return Gather(image, out, xs, nx, ys, ny, zs, nz,
                    [](const Byte *p, Int, Int, Int) { return Color(p[0], p[1], p[2], 255); });
    case B8G8R8A8: case B8G8R8A8_SRGB:
      return Gather(image, out, xs, nx, ys, ny, zs, nz,
                    [](const Byte *p, Int, Int, Int) { return Color(p[2], p[1], p[0], p[3]); });
    default:
      // The missing zs also tells the reader to treat the image as 2D.
      return Gather(image, out, xs, nx, ys, ny, zs, nz, [&image, zs](const Byte *p, Int x, Int y, Int z) {
        return ImageReadColor(p, image, zs == nullptr, x, y, z);
      });
  }
}

// Gives the first channel with no gamma conversion. 8-bit values are scaled to 0 to 1, while F32
// is passed on unscaled and may lie outside that range.
void GatherP(const Image &image, Flt *out, const Int *xs, Int nx, const Int *ys, Int ny, const Int *zs, Int nz) {
  switch (image.hwType) {
    case R8G8B8A8: case R8G8B8A8_SRGB: case R8G8B8: case R8G8B8_SRGB: case R8: case A8: case L8: case L8_SRGB:
    case I8:
      return Gather(image, out, xs, nx, ys, ny, zs, nz, [](const Byte *p, Int, Int, Int) { return p[0] * kInv255; });
    case B8G8R8A8: case B8G8R8A8_SRGB:
      return Gather(image, out, xs, nx, ys, ny, zs, nz, [](const Byte *p, Int, Int, Int) { return p[2] * kInv255; });
    case F32:
      return Gather(image, out, xs, nx, ys, ny, zs, nz, [](const Byte *p, Int, Int, Int) {
        Flt v;
        std::memcpy(&v, p, 4);
        return v;
      });
    default:
      return Gather(image, out, xs, nx, ys, ny, zs, nz, [&image, zs](const Byte *p, Int x, Int y, Int z) {
        return ImageReadValue(p, image, zs == nullptr, x, y, z);
      });
  }
}
}  // namespace

void Image::gatherColor(Color *out, const Int *xs, Int nx, const Int *ys, Int ny) const {
  GatherC(*this, out, xs, nx, ys, ny, nullptr, 1);
}
void Image::gatherColor3D(Color *out, const Int *xs, Int nx, const Int *ys, Int ny, const Int *zs, Int nz) const {
  GatherC(*this, out, xs, nx, ys, ny, zs, nz);
}
void Image::gatherPixelF(Flt *out, const Int *xs, Int nx, const Int *ys, Int ny) const {
  GatherP(*this, out, xs, nx, ys, ny, nullptr, 1);
}
void Image::gatherPixelF3D(Flt *out, const Int *xs, Int nx, const Int *ys, Int ny, const Int *zs, Int nz) const {
  GatherP(*this, out, xs, nx, ys, ny, zs, nz);
}

// Resampling a whole level ----------------------------------------------------------------------
void ImageInterpolate2D(const Image &source, Image &dest, ImageFilter filter, const Vec2 &scale, const Vec2 &offset,
                        Bool clamp, Bool alphaWeight, void (*writer)(Byte *, ImageType, ImageType, const Vec4 &)) {
  const Int sw = source.lockSize.x, sh = source.lockSize.y;
  const Int dw = dest.lockSize.x, dh = dest.lockSize.y, dd = dest.lockSize.z;
  if (dw <= 0 || dh <= 0 || dd <= 0 || !dest.data) return;
  // An empty source does not leave dest untouched: its pixels are written with a zero colour
  // below.
  const Bool empty = sw <= 0 || sh <= 0 || !source.data;
  const Bool linear = filter == FILTER_LINEAR;
  const Radial &f = RadialOf(filter);
  const Int n = linear ? 2 : f.window, lo = linear ? 0 : n / 2 - 1;
  const Bool hp = HighPrecision(source);

  // Per destination column: the window's source columns and the position within the base pixel.
  Scratch<Int> cols(Long(dw) * n);
  Scratch<Flt> fxs(dw);
  // Source rows converted once to stored-value colours and kept while windows still use them.
  Scratch<Vec4> rowData(empty ? 1 : Long(sw) * n);
  // Lists the source columns in order, so that one gather call converts a whole row.
  Scratch<Int> all(empty ? 1 : sw);
  // Which source row each slot holds. -1 matches nothing, because AxisIndices yields only indices
  // from 0 up.
  Int rowOf[6] = {-1, -1, -1, -1, -1, -1};
  if (!empty) {
    for (Int x = 0; x < dw; ++x) {
      // Maps a destination column to a source position: with scale 0.5 and offset -0.25, x = 3
      // lands on 1.25, so the base is 1 and the fraction 0.25.
      Flt sx = Flt(x) * scale.x + offset.x;
      Int bx = FloorInt(sx);
      AxisIndices(&cols[Long(x) * n], bx - lo, n, sw, clamp);
      fxs[x] = sx - Flt(bx);
    }
    for (Int x = 0; x < sw; ++x) all[x] = x;
  }

  const Int dstBytes = ImageTypeCompressed(dest.hwType) ? 0 : dest.bytePP;
  for (Int y = 0; y < dh; ++y) {
    Byte *dstRow = dest.data + Long(y) * dest.pitch;
    if (empty) {
      for (Int z = 0; z < dd; ++z)
        for (Int x = 0; x < dw; ++x)
          writer(dstRow + Long(z) * dest.slicePitch + Long(x) * dstBytes, dest.type, dest.hwType, Vec4());
      continue;
    }
    Flt sy = Flt(y) * scale.y + offset.y;
    Int by = FloorInt(sy);
    Int ys[6];
    AxisIndices(ys, by - lo, n, sh, clamp);
    // Keep the slots whose rows this window still needs, refill the others.
    Bool used[6] = {};
    const Vec4 *rows[6] = {};
    // Marks the slots still in use before any refill, so that the next pass cannot overwrite a row
    // that a later window entry needs. Going down one source row with a window of 4, away from the
    // edges, keeps three rows and converts one.
    for (Int j = 0; j < n; ++j)
      for (Int s = 0; s < n; ++s)
        if (rowOf[s] == ys[j]) {
          used[s] = true;
          rows[j] = rowData.get() + Long(s) * sw;
          break;
        }
    for (Int j = 0; j < n; ++j) {
      if (rows[j]) continue;
      // A free slot is certain to exist: the used slots hold different rows of this window and row
      // j is in none of them, so at most n - 1 are taken.
      Int s = 0;
      while (used[s]) ++s;
      used[s] = true;
      rowOf[s] = ys[j];
      Vec4 *slot = rowData.get() + Long(s) * sw;
      source.gatherColorF(slot, all.get(), sw, &ys[j], 1);
      // Clamping at an edge repeats rows. For ys of 0, 0, 1, 2 row 0 is converted once and both
      // entries point to the same slot, which also keeps two slots from holding the same row.
      for (Int k = j; k < n; ++k)
        if (!rows[k] && ys[k] == ys[j]) rows[k] = slot;
    }
    Flt fy = sy - Flt(by);
    for (Int x = 0; x < dw; ++x) {
      const Int *c = &cols[Long(x) * n];
      // These are the sums SampleColor2D uses, with c picking columns out of whole source rows, so
      // changes to the sums affect single samples and resampled levels alike.
      Vec4 v = linear ? LinearSum2D(rows, c, fxs[x], fy, alphaWeight, hp)
                      : RadialSum2D(rows, c, fxs[x], fy, f, alphaWeight, hp);
      // A destination with depth gets the same 2D result in each slice; the source is read from
      // slice 0 only.
      for (Int z = 0; z < dd; ++z)
        writer(dstRow + Long(z) * dest.slicePitch + Long(x) * dstBytes, dest.type, dest.hwType, v);
    }
  }
}
}  // namespace Ko
