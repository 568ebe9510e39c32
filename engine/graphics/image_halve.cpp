// Reductions of a level to exactly half its size: 8-bit images in integers, the others in
// linear-light floats where the filter asks for it.
#include "engine/graphics/image_copy.h"
#include "engine/graphics/image_filter.h"

namespace Ko {
namespace {
// Upper-left quadrants (row j, column i) of the 8x8 weights; the rest mirrors them.
constexpr Flt kBSplineQuadrant[4][4] = {
    {0, 0, 0.000025184f, 0.000355931f},
    {0, 0.000355931f, 0.004531289f, 0.01084049f},
    {0.000025184f, 0.004531289f, 0.02355387f, 0.04922905f},
    {0.000355931f, 0.01084049f, 0.04922905f, 0.09612632f},
};
// Catmull-Rom at half the distance, scaled to kCatmullRomDivisor.
constexpr Int kCatmullRomQuadrant[4][4] = {
    {0, 0, -1321, -6558},
    {0, -6558, -21317, -22888},
    {-1321, -21317, -8477, 56591},
    {-6558, -22888, 56591, 238767},
};
// The quadrant entries add up to 232746, so the full 8x8 kernel weighs 930984, two more than this
// divisor. Rounding absorbs the difference: a flat area of 255 gives (930984 * 255 + 465491) /
// 930982 = 255.
constexpr Int kCatmullRomDivisor = 930982;
// The same kernel scaled to 21848, for weighting colours by alpha.
constexpr Int kAlphaQuadrant[4][4] = {
    {0, 0, -31, -154},
    {0, -154, -500, -537},
    {-31, -500, -199, 1328},
    {-154, -537, 1328, 5603},
};

// Folds a window index 0..7 onto a quadrant index: 3 and 4 both give 3, the heavy centre, while 0
// and 7 both give 0, the outer edge.
constexpr Int Mirror(Int i) { return i < 4 ? i : 7 - i; }

// The Catmull-Rom weights have negative lobes, so a quotient can fall below 0 or above 255 next to
// a hard edge. Without the clamp the cast to Byte would wrap.
Int ClampByte(Long v) { return v < 0 ? 0 : v > 255 ? 255 : Int(v); }
// The right or lower partner of pixel i. Past the end it repeats the last pixel or wraps to the
// start: for i = 4 and n = 5 that is 4 with clamp and 0 without. With n = 1 both modes return 0,
// so the single pixel is its own partner.
Int Next(Int i, Int n, Bool clamp) {
  Int v = i + 1;
  if (v < n) return v;
  return clamp ? n - 1 : v % n;
}
// The 8 indices 2d - 3 .. 2d + 4 around a destination pixel d.
void Window8(Int *out, Int d, Int n, Bool clamp) {
  for (Int k = 0; k < 8; ++k) {
    // Pixel d covers source pixels 2d and 2d + 1, which land at k = 3 and k = 4, so the window is
    // symmetric about their shared edge and Mirror applies.
    Int v = 2 * d - 3 + k;
    if (clamp) {
      out[k] = v < 0 ? 0 : v >= n ? n - 1 : v;
    } else {
      // The remainder keeps the sign of v, hence the correction on the next line. For d = 0 and n
      // = 16 the window is 13, 14, 15, 0, 1, 2, 3, 4, and with clamp 0, 0, 0, 0, 1, 2, 3, 4. n
      // must be positive, which ImageHalve checks.
      v %= n;
      out[k] = v < 0 ? v + n : v;
    }
  }
}

Byte *Pixel(Image &image, Int x, Int y, Int z = 0) { return ImagePixelAddress(image, x, y, z); }
const Byte *Pixel(const Image &image, Int x, Int y, Int z = 0) { return ImagePixelAddress(image, x, y, z); }

// Linear-light results back to the stored encoding the copy keeps.
void WriteLinearResult(Image &dst, Int x, Int y, Int z, Vec4 v, const ImageCopySwitches &s) {
  // The conversion has to happen on the float value, before the write stores it in the format of
  // the level.
  if (s.reencode) v = LinearToGamma(v);
  Byte *p = Pixel(dst, x, y, z);
  if (s.rawPair)
    ImageWriteColorF(p, dst.type, dst.hwType, v);
  else
    ImageWriteColorL(p, dst.type, dst.hwType, v);
}

// Keeps the pixel at the even coordinates and drops its neighbours, so no blending takes place.
// The switches choose a matching reader and writer: linear light when values need not be kept,
// otherwise stored values as 8-bit colour or as floats.
void HalvePoint(const Image &src, Image &dst, Bool is2D, const ImageCopySwitches &s) {
  const VecI n = dst.lockSize;
  for (Int z = 0; z < n.z; ++z)
    for (Int y = 0; y < n.y; ++y)
      for (Int x = 0; x < n.x; ++x) {
        // A source 8 wide supplies columns 0, 2, 4 and 6. In the 2D case the slice stays 0
        // whatever z is.
        const Int sx = 2 * x, sy = 2 * y, sz = is2D ? 0 : 2 * z;
        const Byte *from = Pixel(src, sx, sy, sz);
        Byte *to = Pixel(dst, x, y, z);
        if (!s.keepValues)
          ImageWriteColorL(to, dst.type, dst.hwType, ImageReadColorL(from, src, is2D, sx, sy, sz));
        else if (!s.floatPath)
          ImageWriteColor(to, dst.type, dst.hwType, ImageReadColor(from, src, is2D, sx, sy, sz));
        else
          ImageWriteColorF(to, dst.type, dst.hwType, ImageReadColorF(from, src, is2D, sx, sy, sz));
      }
}

// Stored types whose 8-bit colour is each stored byte, so averaging colours averages bytes.
Bool BytewiseType(ImageType t) {
  // A type belongs here only if each of its bytes is a separate 8-bit channel. Packed or wider
  // channels would carry between fields when averaged bytewise, so they take the gatherColor path.
  switch (t) {
    case R8G8B8A8: case R8G8B8A8_SRGB: case R8G8B8: case R8G8B8_SRGB: case R8G8: case R8: case A8: case L8:
    case L8_SRGB: case L8A8: case L8A8_SRGB: case I8: case B8G8R8A8: case B8G8R8A8_SRGB: case B8G8R8:
    case B8G8R8_SRGB:
      return true;
    default: return false;
  }
}

// Averages 2x2 blocks directly on the stored bytes, B bytes per pixel, with no conversion. That
// requires source and destination to share one layout, which BoxInteger tests before calling.
template <Int B> void BoxBytes(const Image &src, Image &dst, Bool clamp) {
  const Int sw = src.lockSize.x, sh = src.lockSize.y, dw = dst.lockSize.x, dh = dst.lockSize.y;
  // Columns whose pair lies inside the row take the plain loop; an odd or wrapped end does not.
  const Int inner = (sw >= 2 * dw) ? dw : dw - 1;
  for (Int y = 0; y < dh; ++y) {
    const Byte *r0 = src.data + Long(2 * y) * src.pitch;
    const Byte *r1 = src.data + Long(Next(2 * y, sh, clamp)) * src.pitch;
    Byte *out = dst.data + Long(y) * dst.pitch;
    for (Int x = 0; x < inner; ++x) {
      // a and c point at the left pixels of the upper and lower pair; B bytes further on is the
      // right one. Adding 2 before the shift rounds to nearest: 1, 2, 2, 2 gives 9 >> 2 = 2.
      const Byte *a = r0 + 2 * B * x, *c = r1 + 2 * B * x;
      for (Int k = 0; k < B; ++k) out[B * x + k] = Byte((a[k] + a[B + k] + c[k] + c[B + k] + 2) >> 2);
    }
    // Handles a last column whose partner is outside the row. For a source one pixel wide, inner
    // is 0 and x0 = x1 = 0, so that column simply counts twice.
    for (Int x = inner; x < dw; ++x) {
      const Int x0 = 2 * x, x1 = Next(x0, sw, clamp);
      for (Int k = 0; k < B; ++k)
        out[B * x + k] = Byte((r0[B * x0 + k] + r0[B * x1 + k] + r1[B * x0 + k] + r1[B * x1 + k] + 2) >> 2);
    }
  }
}

void BoxInteger(const Image &src, Image &dst, const ImageCopySwitches &s) {
  // Bytes can be averaged independently only if no channel depends on alpha and nothing is
  // converted between reading and writing. A pixel size outside 1 to 4 falls through to the
  // general loop.
  if (!s.alphaWeight && src.hwType == dst.hwType && dst.type == dst.hwType && BytewiseType(src.hwType)) {
    switch (src.bytePP) {
      case 1: return BoxBytes<1>(src, dst, s.clamp);
      case 2: return BoxBytes<2>(src, dst, s.clamp);
      case 3: return BoxBytes<3>(src, dst, s.clamp);
      case 4: return BoxBytes<4>(src, dst, s.clamp);
      default: break;
    }
  }
  const Int sw = src.lockSize.x, sh = src.lockSize.y;
  for (Int y = 0; y < dst.lockSize.y; ++y)
    for (Int x = 0; x < dst.lockSize.x; ++x) {
      Int xs[2] = {2 * x, Next(2 * x, sw, s.clamp)}, ys[2] = {2 * y, Next(2 * y, sh, s.clamp)};
      Color c[4];
      src.gatherColor(c, xs, 2, ys, 2);
      Int r = 0, g = 0, b = 0, a = 0;
      for (const Color &p : c) r += p.r, g += p.g, b += p.b, a += p.a;
      Color out;
      if (!s.alphaWeight) {
        out = Color(Byte((r + 2) >> 2), Byte((g + 2) >> 2), Byte((b + 2) >> 2), Byte((a + 2) >> 2));
      } else if (a == 0) {
        // With all four alphas zero the weighted division would be by zero, so the plain average
        // keeps a colour under the transparent pixel.
        out = Color(Byte((r + 2) >> 2), Byte((g + 2) >> 2), Byte((b + 2) >> 2), 0);
      } else {
        // Colours are divided by the alpha total, not by 4, so transparent pixels do not darken
        // the result. Reds 200, 0, 0, 0 with alphas 255, 0, 0, 0 give (51000 + 127) / 255 = 200
        // and an alpha of 257 >> 2 = 64.
        UInt wr = 0, wg = 0, wb = 0, S = UInt(a);
        for (const Color &p : c) wr += UInt(p.r) * p.a, wg += UInt(p.g) * p.a, wb += UInt(p.b) * p.a;
        out = Color(Byte((wr + S / 2) / S), Byte((wg + S / 2) / S), Byte((wb + S / 2) / S), Byte((S + 2) >> 2));
      }
      ImageWriteColor(Pixel(dst, x, y), dst.type, dst.hwType, out);
    }
}

// The float counterpart of BoxInteger: it averages linear light, then leaves the return to the
// stored encoding to WriteLinearResult.
void BoxFloat(const Image &src, Image &dst, const ImageCopySwitches &s) {
  const Int sw = src.lockSize.x, sh = src.lockSize.y;
  for (Int y = 0; y < dst.lockSize.y; ++y)
    for (Int x = 0; x < dst.lockSize.x; ++x) {
      Int xs[2] = {2 * x, Next(2 * x, sw, s.clamp)}, ys[2] = {2 * y, Next(2 * y, sh, s.clamp)};
      Vec4 c[4];
      src.gatherColorL(c, xs, 2, ys, 2);
      Vec4 sum;
      for (const Vec4 &p : c) sum += p;
      Vec4 out;
      if (!s.alphaWeight) {
        out = sum;
        out *= 0.25f;
      } else if (sum.w == 0) {
        out = Vec4(sum.x * 0.25f, sum.y * 0.25f, sum.z * 0.25f, 0);
      } else {
        Vec weighted;
        for (const Vec4 &p : c) weighted += Vec(p.x * p.w, p.y * p.w, p.z * p.w);
        Flt inv = 1 / sum.w;
        out = Vec4(weighted.x * inv, weighted.y * inv, weighted.z * inv, 0.25f * sum.w);
      }
      WriteLinearResult(dst, x, y, 0, out, s);
    }
}

// The mirrored weights sum to 1, which is why ImageNormalizeUnit can finish the pixel without a
// weight total. Changing the table means keeping that sum.
void HalveBSpline(const Image &src, Image &dst, const ImageCopySwitches &s) {
  for (Int y = 0; y < dst.lockSize.y; ++y) {
    Int ys[8];
    Window8(ys, y, src.lockSize.y, s.clamp);
    for (Int x = 0; x < dst.lockSize.x; ++x) {
      Int xs[8];
      Window8(xs, x, src.lockSize.x, s.clamp);
      Vec4 window[64];
      src.gatherColorL(window, xs, 8, ys, 8);
      Vec4 sum, plain;
      for (Int j = 0; j < 8; ++j)
        for (Int i = 0; i < 8; ++i) {
          Flt w = kBSplineQuadrant[Mirror(j)][Mirror(i)];
          // Twelve corner weights are zero. Skipping them also keeps an infinite or NaN sample
          // there out of the sum, since zero times either is NaN.
          if (w != 0) ImageAccumulate(sum, plain, window[j * 8 + i], w, s.alphaWeight);
        }
      ImageNormalizeUnit(sum, plain, s.alphaWeight, s.srcHighPrecision);
      WriteLinearResult(dst, x, y, 0, sum, s);
    }
  }
}

void HalveCatmullRom(const Image &src, Image &dst, const ImageCopySwitches &s) {
  constexpr Int kHalf = kCatmullRomDivisor / 2;  // 465491
  for (Int y = 0; y < dst.lockSize.y; ++y) {
    Int ys[8];
    Window8(ys, y, src.lockSize.y, s.clamp);
    for (Int x = 0; x < dst.lockSize.x; ++x) {
      Int xs[8];
      Window8(xs, x, src.lockSize.x, s.clamp);
      Color window[64];
      src.gatherColor(window, xs, 8, ys, 8);
      Long r = 0, g = 0, b = 0, a = 0;
      for (Int k = 0; k < 64; ++k) {
        // k runs through the window row by row: k >> 3 is the row and k & 7 the column. k = 27 and
        // k = 36 both reach the centre weight 238767.
        const Long w = kCatmullRomQuadrant[Mirror(k >> 3)][Mirror(k & 7)];
        const Color &c = window[k];
        r += w * c.r, g += w * c.g, b += w * c.b, a += w * c.a;
      }
      // This unweighted colour is also the fallback for the alpha branch below, which overwrites
      // it only when there is usable alpha.
      Color out(Byte(ClampByte((r + kHalf) / kCatmullRomDivisor)), Byte(ClampByte((g + kHalf) / kCatmullRomDivisor)),
                Byte(ClampByte((b + kHalf) / kCatmullRomDivisor)), Byte(ClampByte((a + kHalf) / kCatmullRomDivisor)));
      if (s.alphaWeight) {
        Long t[64], S = 0;
        for (Int k = 0; k < 64; ++k) {
          t[k] = Long(window[k].a) * kAlphaQuadrant[Mirror(k >> 3)][Mirror(k & 7)];
          S += t[k];
        }
        // Negative weights can bring the total to zero or below even if some pixels are opaque,
        // for example when these lie only under the outer lobes.
        if (S < 1) {
          out.a = 0;  // colour as without alpha weighting
        } else {
          Long alpha = (S + 10923) / 21847;
          out.a = Byte(alpha > 255 ? 255 : alpha);
          // Uniform alpha 15 gives S = 327720 and is blended; alpha 16 gives 349568 and is not. At
          // the limit u is 1360, so the unweighted share has already reached zero and the colour
          // does not jump.
          if (S < 348186) {
            // Blend the weights from unweighted towards alpha-weighted as the total alpha grows.
            const Long u = S >> 8, a1 = out.a > 0 ? out.a : 1;
            // a1 brings the unweighted kernel to the scale of t[k]. It is at least 1 because an
            // alpha that rounds to 0 would otherwise erase that share. out.a must therefore be set
            // before this loop.
            for (Int k = 0; k < 64; ++k)
              t[k] = (Long(kAlphaQuadrant[Mirror(k >> 3)][Mirror(k & 7)]) * a1 * (1360 - u) + t[k] * u) >> 10;
          }
          Long W = 0, wr = 0, wg = 0, wb = 0;
          for (Int k = 0; k < 64; ++k) {
            // The blend rescales and truncates the weights, so their total is taken again here
            // instead of reusing S.
            W += t[k];
            wr += t[k] * window[k].r, wg += t[k] * window[k].g, wb += t[k] * window[k].b;
          }
          if (W != 0) {
            out.r = Byte(ClampByte((wr + (W >> 1)) / W));
            out.g = Byte(ClampByte((wg + (W >> 1)) / W));
            out.b = Byte(ClampByte((wb + (W >> 1)) / W));
          }
        }
      }
      ImageWriteColor(Pixel(dst, x, y), dst.type, dst.hwType, out);
    }
  }
}

// The 2x2x2 version of BoxInteger, with eight pixels, so it rounds by 4 and shifts by 3. An axis
// of size 1 yields the same index twice, which leaves the average correct.
void BoxInteger3D(const Image &src, Image &dst, const ImageCopySwitches &s) {
  const VecI n = src.lockSize;
  for (Int z = 0; z < dst.lockSize.z; ++z)
    for (Int y = 0; y < dst.lockSize.y; ++y)
      for (Int x = 0; x < dst.lockSize.x; ++x) {
        Int xs[2] = {2 * x, Next(2 * x, n.x, s.clamp)}, ys[2] = {2 * y, Next(2 * y, n.y, s.clamp)},
            zs[2] = {2 * z, Next(2 * z, n.z, s.clamp)};
        Color c[8];
        src.gatherColor3D(c, xs, 2, ys, 2, zs, 2);
        UInt r = 0, g = 0, b = 0, a = 0;
        for (const Color &p : c) r += p.r, g += p.g, b += p.b, a += p.a;
        Color out;
        if (!s.alphaWeight) {
          out = Color(Byte((r + 4) >> 3), Byte((g + 4) >> 3), Byte((b + 4) >> 3), Byte((a + 4) >> 3));
        } else if (a == 0) {
          out = Color(Byte((r + 4) >> 3), Byte((g + 4) >> 3), Byte((b + 4) >> 3), 0);
        } else {
          UInt wr = 0, wg = 0, wb = 0;
          for (const Color &p : c) wr += UInt(p.r) * p.a, wg += UInt(p.g) * p.a, wb += UInt(p.b) * p.a;
          out = Color(Byte((wr + a / 2) / a), Byte((wg + a / 2) / a), Byte((wb + a / 2) / a), Byte((a + 4) >> 3));
        }
        ImageWriteColor(Pixel(dst, x, y, z), dst.type, dst.hwType, out);
      }
}
}  // namespace

// Returns false when no exact halving exists for the filter and switches, and does so before
// writing to dst. The caller sizes dst: on each axis 2 * (size - 1) must still be a valid source
// index.
Bool ImageHalve(const Image &src, Image &dst, ImageFilter filter, const ImageCopySwitches &s) {
  if (!src.data || !dst.data || src.lockSize.x <= 0 || src.lockSize.y <= 0 || src.lockSize.z <= 0) return false;
  if (src.lockSize.z < 2) {
    switch (filter) {
      case FILTER_POINT: HalvePoint(src, dst, true, s); return true;
      case FILTER_LINEAR:
        // Integer averaging works on stored values, so sRGB sources go to BoxFloat to be averaged
        // as light.
        if (!s.floatPath && !s.srcSRGB)
          BoxInteger(src, dst, s);
        else
          BoxFloat(src, dst, s);
        return true;
      case FILTER_BSPLINE: HalveBSpline(src, dst, s); return true;
      case FILTER_CATMULL_ROM: case FILTER_DEFAULT:
        // HalveCatmullRom reads 8-bit colours and would lose the precision of float data.
        if (s.floatPath) return false;
        HalveCatmullRom(src, dst, s);
        return true;
      default: return false;
    }
  }
  if (filter == FILTER_POINT) {
    HalvePoint(src, dst, false, s);
    return true;
  }
  // Volumes have just the point and integer box reductions; an sRGB or float source with the
  // linear filter is reported as not handled.
  if (filter == FILTER_LINEAR && !s.floatPath && !s.srcSRGB) {
    BoxInteger3D(src, dst, s);
    return true;
  }
  return false;
}
}  // namespace Ko
