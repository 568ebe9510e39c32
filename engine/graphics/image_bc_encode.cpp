// Encoding into BC1 to BC5: endpoints by a Newton search along the points' main diagonal,
// indices by projection, both with the quantisation error spread over the block's later texels.
#include <cmath>

#include "engine/graphics/image.h"
#include "engine/graphics/image_bc.h"

namespace Ko {
// Being above 0 in every channel, this also keeps the weights of a black block from being zero,
// which EncodeBCColor divides by.
const Vec BCPerceptualLuma(0.2126f * 0.65f, 0.7152f * 0.65f, 0.0722f * 0.65f);

namespace {
constexpr Flt kSmallestNormal = 1.1754944e-38f;

// Truncation as the int conversion does it, saturating: float sources may hold any value,
// infinities and non-numbers included (those give 0).
Int ToInt(Flt v) {
  // The negated test is also true for a non-number, which then gives 0. The limit 2147483520 is
  // the largest float below 2^31, so what passes both tests fits the int conversion.
  if (!(v > -2147483520.0f)) return v != v ? 0 : -2147483647 - 1;
  if (v >= 2147483520.0f) return 2147483647;
  return Int(v);
}

Vec Mul(const Vec &a, const Vec &b) { return Vec(a.x * b.x, a.y * b.y, a.z * b.z); }
Vec Div(const Vec &a, const Vec &b) { return Vec(a.x / b.x, a.y / b.y, a.z / b.z); }
Vec Rgb(const Vec4 &v) { return Vec(v.x, v.y, v.z); }

// The error of texel i goes 7/16 right, 3/16 down-left, 5/16 down and 1/16 down-right, inside
// the block.
template <typename T> [[gnu::always_inline]] inline void Spread(T *error, Int i, const T &e) {
  // Only texels after i receive error, so one pass in index order suffices. Texel 5 feeds 6, 8, 9
  // and 10; shares that would leave the block are dropped, as on the right of texel 7.
  Bool last = (i & 3) == 3, first = (i & 3) == 0;
  if (!last) error[i + 1] += e * (7.0f / 16);
  if (i < 12) {
    if (!first) error[i + 3] += e * (3.0f / 16);
    error[i + 4] += e * (5.0f / 16);
    if (!last) error[i + 5] += e * (1.0f / 16);
  }
}

// Rounds to the nearest of 0..max, with the ends clamped first so that a field of To565 cannot
// spill into its neighbour. A non-number gives 0; 0.5 with max 31 gives 16.
Int Quantize(Flt v, Int max) {
  if (!(v > 0)) return 0;
  if (v >= 1) return max;
  return ToInt(v * max + 0.5f);
}
UInt To565(const Vec &v) { return UInt(Quantize(v.x, 31)) << 11 | UInt(Quantize(v.y, 63)) << 5 | UInt(Quantize(v.z, 31)); }
Vec From565(UInt v) { return Vec(Flt(v >> 11) / 31, Flt((v >> 5) & 63) / 63, Flt(v & 31) / 31); }

void Put16(Byte *p, UInt v) {
  p[0] = Byte(v);
  p[1] = Byte(v >> 8);
}
void Put32(Byte *p, UInt v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}
}  // namespace

// Starts from the bounding box of the points, picks the diagonal they follow, then repeatedly
// assigns each point to its nearest step and moves both ends to reduce the squared error. C and D
// hold the shares of X and Y in each step. The ends may leave 0..1, and their order carries no
// meaning.
void OptimizeRGB(Vec &x, Vec &y, const Vec points[16], Int steps) {
  static constexpr Flt C3[3] = {1, 0.5f, 0}, D3[3] = {0, 0.5f, 1};
  static constexpr Flt C4[4] = {1, 2.0f / 3, 1.0f / 3, 0}, D4[4] = {0, 1.0f / 3, 2.0f / 3, 1};
  const Flt *C = steps == 3 ? C3 : C4, *D = steps == 3 ? D3 : D4;
  Vec X = points[0], Y = points[0];
  for (Int i = 1; i < 16; ++i) {
    const Vec &p = points[i];
    X = Vec(p.x < X.x ? p.x : X.x, p.y < X.y ? p.y : X.y, p.z < X.z ? p.z : X.z);
    Y = Vec(p.x > Y.x ? p.x : Y.x, p.y > Y.y ? p.y : Y.y, p.z > Y.z ? p.z : Y.z);
  }
  Vec ab = Y - X;
  Flt f = Dot(ab, ab);
  // All points are practically equal; stopping here also avoids the division by f below.
  if (f <= kSmallestNormal) {
    x = X, y = Y;
    return;
  }
  // Which diagonal of the box the points follow.
  Vec dir = ab / f, mid = (X + Y) * 0.5f;
  // Each sum measures the spread along one diagonal of the box. In the index of the largest, bit 1
  // means green runs against red and bit 0 means blue does, so index 2 swaps only the green ends.
  Flt sums[4] = {};
  for (Int i = 0; i < 16; ++i) {
    Vec t = Mul(points[i] - mid, dir);
    Flt a = t.x + t.y + t.z, b = t.x + t.y - t.z, c = t.x - t.y + t.z, d = t.x - t.y - t.z;
    sums[0] += a * a, sums[1] += b * b, sums[2] += c * c, sums[3] += d * d;
  }
  Int best = 0;
  for (Int k = 1; k < 4; ++k)
    if (sums[k] > sums[best]) best = k;
  if (best & 2) std::swap(X.y, Y.y);
  if (best & 1) std::swap(X.z, Y.z);
  // f is a squared length, so this means a diagonal under 1/64, too short to be worth refining.
  if (f < 1.0f / 4096) {
    x = X, y = Y;
    return;
  }
  for (Int iteration = 0; iteration < 16; ++iteration) {
    Vec stepAt[4];
    for (Int k = 0; k < steps; ++k) stepAt[k] = X * C[k] + Y * D[k];
    Vec d = Y - X;
    Flt len = Dot(d, d);
    if (len < 1.0f / 4096) break;
    // Scaled so that the projection below gives 0 at X and steps - 1 at Y; rounding it then yields
    // the nearest step.
    d *= Flt(steps - 1) / len;
    Flt hX = 0, hY = 0;
    Vec gX, gY;
    for (Int i = 0; i < 16; ++i) {
      Flt t = Dot(points[i] - X, d);
      Int k = t <= 0 ? 0 : t >= steps - 1 ? steps - 1 : ToInt(t + 0.5f);
      Vec diff = stepAt[k] - points[i];
      // The division by 8 cancels out in gX / hX but not in the stopping test, which compares the
      // scaled gradients.
      Flt c = C[k] / 8, e = D[k] / 8;
      hX += c * C[k];
      hY += e * D[k];
      gX += diff * c;
      gY += diff * e;
    }
    // hX is 0 when every point was assigned to Y's end; X then has nothing to pull it and stays,
    // and dividing would fail. The same holds for Y.
    if (hX > 0) X -= gX / hX;
    if (hY > 0) Y -= gY / hY;
    if (Dot(gX, gX) < 1.0f / 65536 && Dot(gY, gY) < 1.0f / 65536) break;
  }
  x = X, y = Y;
}

// The one-dimensional counterpart of OptimizeRGB. With 6 steps the block also offers a fixed 0 and
// 1, so values nearer to those than to an end do not influence the search.
void OptimizeChannel(Flt &low, Flt &high, const Flt values[16], Int steps) {
  static constexpr Flt C6[6] = {1, 4.0f / 5, 3.0f / 5, 2.0f / 5, 1.0f / 5, 0};
  static constexpr Flt D6[6] = {0, 1.0f / 5, 2.0f / 5, 3.0f / 5, 4.0f / 5, 1};
  static constexpr Flt C8[8] = {1, 6.0f / 7, 5.0f / 7, 4.0f / 7, 3.0f / 7, 2.0f / 7, 1.0f / 7, 0};
  static constexpr Flt D8[8] = {0, 1.0f / 7, 2.0f / 7, 3.0f / 7, 4.0f / 7, 5.0f / 7, 6.0f / 7, 1};
  const Flt *C = steps == 6 ? C6 : C8, *D = steps == 6 ? D6 : D8;
  Flt X, Y;
  if (steps == 8) {
    X = 1, Y = 0;
    for (Int i = 0; i < 16; ++i) {
      if (values[i] < X) X = values[i];
      if (values[i] > Y) Y = values[i];
    }
  } else {
    // Exact 0 and 1 are left out because the fixed entries cover them. If nothing lies between, X
    // stays 1 and Y stays 0, the loop ends at once and the caller gets low = 1 and high = 0, in
    // that reversed order.
    X = 1, Y = 0;
    for (Int i = 0; i < 16; ++i) {
      Flt v = values[i];
      if (v > 0 && v < 1) {
        if (v < X) X = v;
        if (v > Y) Y = v;
      }
    }
    // A single inner value would leave an empty range: values 0 and 0.5 give X = Y = 0.5, so Y
    // becomes 1.
    if (X == Y) Y = 1;
  }
  for (Int iteration = 0; iteration < 8; ++iteration) {
    if (Y - X < 1.0f / 256) break;
    Flt stepAt[8];
    for (Int k = 0; k < steps; ++k) stepAt[k] = C[k] * X + D[k] * Y;
    if (steps == 6) stepAt[6] = 0, stepAt[7] = 1;
    Flt gX = 0, hX = 0, gY = 0, hY = 0;
    Flt scale = Flt(steps - 1) / (Y - X);
    for (Int i = 0; i < 16; ++i) {
      Flt v = values[i], d = (v - X) * scale;
      Int k;
      // Below half of X a value is nearer to the fixed 0 than to X, and above the middle of Y and
      // 1 it is nearer to 1. Steps 6 and 7 mark these, and they are skipped before the sums.
      if (d <= 0) k = steps == 6 && v <= X * 0.5f ? 6 : 0;
      else if (d >= steps - 1) k = steps == 6 && v >= (Y + 1) * 0.5f ? 7 : steps - 1;
      else k = ToInt(d + 0.5f);
      if (k >= steps) continue;
      Flt diff = stepAt[k] - v;
      gX += C[k] * diff, hX += C[k] * C[k];
      gY += D[k] * diff, hY += D[k] * D[k];
    }
    if (hX > 0) X -= gX / hX;
    if (hY > 0) Y -= gY / hY;
    // The two ends move independently and may cross; the projection and the loop's length test
    // need X to be the lower one.
    if (X > Y) std::swap(X, Y);
    if (gX * gX < 1.0f / 64 && gY * gY < 1.0f / 64) break;
  }
  low = X < 0 ? 0 : X > 1 ? 1 : X;
  high = Y < 0 ? 0 : Y > 1 ? 1 : Y;
}

// Runs in two passes: the first rounds the texels to 5:6:5 and searches for endpoints among them,
// the second picks an index for each original texel. Distances are measured in weighted space, and
// the endpoints are divided back before storing, so no weight may be 0.
void EncodeBCColor(Byte *part, const Vec4 texels[16], const Vec *weightsOrNull, Bool dither) {
  const Vec weights = weightsOrNull ? *weightsOrNull : Vec(1, 1, 1);
  Vec points[16], error[16];
  for (Int i = 0; i < 16; ++i) {
    Vec c = Rgb(texels[i]);
    if (dither) c += error[i];
    Vec q(Flt(ToInt(c.x * 31 + 0.5f)) / 31, Flt(ToInt(c.y * 63 + 0.5f)) / 63, Flt(ToInt(c.z * 31 + 0.5f)) / 31);
    if (dither) Spread(error, i, c - q);
    points[i] = Mul(q, weights);
  }
  Vec X, Y;
  OptimizeRGB(X, Y, points, 4);
  UInt a = To565(Div(X, weights)), b = To565(Div(Y, weights));
  // No line is left to project on. With every index 0 the block reads as c0 in either BC1 mode.
  if (a == b) {
    Put16(part, a);
    Put16(part + 2, b);
    Put32(part + 4, 0);
    return;
  }
  // The larger value goes first, which selects the four-colour mode in BC1; the two differ here,
  // so the order is strict.
  UInt c0 = a > b ? a : b, c1 = a > b ? b : a;
  Vec stepAt[4];
  stepAt[0] = Mul(From565(c0), weights);
  stepAt[1] = Mul(From565(c1), weights);
  stepAt[2] = stepAt[0] + (stepAt[1] - stepAt[0]) / 3;
  stepAt[3] = stepAt[0] + (stepAt[1] - stepAt[0]) * (2.0f / 3);
  Vec span = stepAt[1] - stepAt[0];
  // Gives a texel's position between c0 and c1 on a scale of 0 to 3; span is not zero because the
  // endpoints differ.
  Vec dir = span * (3 / Dot(span, span));
  // Along the line the palette runs c0, entry 2, entry 3, c1, so a position of 1.2 rounds to 1 and
  // stores index 2.
  static constexpr Int kIndexOfPosition[4] = {0, 2, 3, 1};
  UInt indices = 0;
  // The errors of the first pass belong to 5:6:5 rounding and must not leak into the choice of
  // indices.
  for (Vec &e : error) e = Vec();
  for (Int i = 0; i < 16; ++i) {
    Vec p = Mul(Rgb(texels[i]), weights);
    if (dither) p += error[i];
    Flt d = Dot(p - stepAt[0], dir);
    Int position = d <= 0 ? 0 : d >= 3 ? 3 : ToInt(d + 0.5f);
    Int index = kIndexOfPosition[position];
    // New indices enter at the top, so after 16 shifts texel 0 sits in the lowest two bits, where
    // the decoder expects it.
    indices = indices >> 2 | UInt(index) << 30;
    if (dither) Spread(error, i, p - stepAt[index]);
  }
  Put16(part, c0);
  Put16(part + 2, c1);
  Put32(part + 4, indices);
}

// Reads every fourth float, which lets the caller select a channel by the address it passes. The
// range comes from values rounded to 8 bits, the indices from the unrounded ones.
void EncodeBCChannel(Byte *part, const Flt *first) {
  Flt x[16], q[16];
  for (Int i = 0; i < 16; ++i) {
    x[i] = first[4 * i];
    q[i] = Flt(ToInt(x[i] * 255 + 0.5f)) / 255;
  }
  Flt low = x[0], high = x[0];
  for (Int i = 0; i < 16; ++i) {
    if (q[i] > high) high = q[i];
    if (q[i] < low) low = q[i];
  }
  // Index 0 throughout selects the first endpoint for all 16 texels.
  auto flat = [part](Int e0, Int e1) {
    part[0] = Byte(e0);
    part[1] = Byte(e1);
    for (Int i = 2; i < 8; ++i) part[i] = 0;
  };
  if (low >= 1) return flat(255, 255);
  // A block touching exactly 0 or 1 takes the six-step mode, whose fixed entries hit those values
  // and leave the endpoints to the rest.
  const Int steps = low == 0 || high == 1 ? 6 : 8;
  Flt A, B;
  OptimizeChannel(A, B, q, steps);
  Int a = ToInt(A * 255 + 0.5f), b = ToInt(B * 255 + 0.5f);
  A = Flt(a) / 255, B = Flt(b) / 255;
  // Equal endpoints would be decoded in six-step mode, so indices chosen for eight steps would be
  // misread.
  if (steps == 8 && a == b) return flat(a, b);
  static constexpr Int kSix[6] = {0, 2, 3, 4, 5, 1}, kEight[8] = {0, 2, 3, 4, 5, 6, 7, 1};
  const Int *table = steps == 6 ? kSix : kEight;
  // The order of the endpoints tells the decoder the mode: larger first means eight steps. The
  // reversed pair from a block of only 0s and 1s stores 255, 0 and uses indices 0 and 1, which
  // mean the endpoints in both modes.
  Flt step0 = steps == 6 ? A : B, step1 = steps == 6 ? B : A;
  part[0] = Byte(steps == 6 ? a : b);
  part[1] = Byte(steps == 6 ? b : a);
  // Equal endpoints give a scale of 0 instead of a division by zero.
  Flt scale = step1 != step0 ? Flt(steps - 1) / (step1 - step0) : 0;
  for (Int group = 0; group < 2; ++group) {
    UInt bits = 0;
    for (Int j = 0; j < 8; ++j) {
      Flt v = x[group * 8 + j], d = (v - step0) * scale;
      Int index;
      if (d <= 0) index = steps == 6 && v <= step0 * 0.5f ? 6 : 0;
      else if (d >= steps - 1) index = steps == 6 && v >= (step1 + 1) * 0.5f ? 7 : 1;
      else index = table[ToInt(d + 0.5f)];
      // Eight 3-bit indices fill 24 bits, first texel lowest; the second group of eight goes into
      // bytes 5 to 7.
      bits = bits >> 3 | UInt(index) << 21;
    }
    part[2 + group * 3] = Byte(bits);
    part[3 + group * 3] = Byte(bits >> 8);
    part[4 + group * 3] = Byte(bits >> 16);
  }
}

// Alpha is not stored: EncodeBCColor either puts the larger endpoint first or uses index 0 alone,
// so no texel reads as transparent.
void EncodeBC1Block(Byte *block, const Vec4 texels[16], const Vec &weights, Bool ditherColor, Bool) {
  EncodeBCColor(block, texels, &weights, ditherColor);
}

void EncodeBC2Block(Byte *block, const Vec4 texels[16], const Vec &weights, Bool ditherColor, Bool ditherAlpha) {
  EncodeBCColor(block + 8, texels, &weights, ditherColor);
  Flt error[16] = {};
  UInt words[2] = {};
  for (Int i = 0; i < 16; ++i) {
    Flt a = texels[i].w;
    if (ditherAlpha) a += error[i];
    // Values outside 0..1 (float sources) would spill into the neighbouring texels' bits.
    Int v = ToInt(a * 15 + 0.5f);
    v = v < 0 ? 0 : v > 15 ? 15 : v;
    // Eight 4-bit values per word, shifted in from the top so that the first texel ends in the
    // lowest bits.
    words[i >> 3] = words[i >> 3] >> 4 | UInt(v) << 28;
    // The error is taken after clamping, against the stored value: 0.5 is stored as 8, that is 8 /
    // 15, and passes on about -0.033.
    if (ditherAlpha) Spread(error, i, a - Flt(v) / 15);
  }
  Put32(block, words[0]);
  Put32(block + 4, words[1]);
}

void EncodeBC3Block(Byte *block, const Vec4 texels[16], const Vec &weights, Bool ditherColor, Bool) {
  EncodeBCColor(block + 8, texels, &weights, ditherColor);
  EncodeBCChannel(block, &texels[0].w);
}

void EncodeBC4Block(Byte *block, const Vec4 texels[16], const Vec &, Bool, Bool) {
  EncodeBCChannel(block, &texels[0].x);
}

void EncodeBC5Block(Byte *block, const Vec4 texels[16], const Vec &, Bool, Bool) {
  EncodeBCChannel(block, &texels[0].x);
  EncodeBCChannel(block + 8, &texels[0].y);
}

// Encodes each level both images have, block by block, into dest; false for an unsupported type
// pair or a failed lock, in which case earlier faces are already written.
Bool Image::compressBC(Image &dest, Bool fixedWeights) {
  typedef void (*Encoder)(Byte *, const Vec4 *, const Vec &, Bool, Bool);
  Encoder encode;
  Int blockBytes = 16;
  switch (dest.hwType) {
    case BC1: case BC1_SRGB: encode = EncodeBC1Block, blockBytes = 8; break;
    case BC2: case BC2_SRGB: encode = EncodeBC2Block; break;
    case BC3: case BC3_SRGB: encode = EncodeBC3Block; break;
    case BC4: encode = EncodeBC4Block, blockBytes = 8; break;
    case BC5: encode = EncodeBC5Block; break;
    default: return false;
  }
  if (ImageTypeCompressed(hwType)) return false;
  const Int levels = mips < dest.mips ? mips : dest.mips;
  for (Int level = 0; level < levels; ++level)
    for (Int face = 0; face < dest.faces(); ++face) {
      // A source with fewer faces than dest repeats its last one.
      if (!lock(LOCK_READ, level, face < faces() ? face : faces() - 1)) return false;
      if (!dest.lock(LOCK_WRITE, level, face)) {
        // The source is already locked at this point and must be released before leaving.
        unlock();
        return false;
      }
      const Int bw = ImageHwWidth(dest.hwSize.x, dest.hwSize.y, level, dest.hwType) / 4;
      const Int bh = ImageHwHeight(dest.hwSize.x, dest.hwSize.y, level, dest.hwType) / 4;
      const Int slices = dest.mode == IMAGE_3D || dest.mode == IMAGE_SOFT ? dest.lockSize.z : 1;
      const Int sw = lockSize.x, sh = lockSize.y, sd = mode == IMAGE_3D || mode == IMAGE_SOFT ? lockSize.z : 1;
      for (Int z = 0; z < slices; ++z) {
        // Slices beyond the source's depth repeat its last slice.
        const Int zs[1] = {z < sd ? z : sd - 1};
        for (Int by = 0; by < bh; ++by)
          for (Int bx = 0; bx < bw; ++bx) {
            Int xs[4], ys[4];
            for (Int k = 0; k < 4; ++k) {
              // Texels past the edge repeat the last column or row: with a width of 5, block 1
              // reads column 4 four times.
              xs[k] = 4 * bx + k < sw ? 4 * bx + k : sw - 1;
              ys[k] = 4 * by + k < sh ? 4 * by + k : sh - 1;
            }
            Vec4 texels[16];
            gatherColorF3D(texels, xs, 4, ys, 4, zs, 1);
            Vec weights(1, 1, 0.5f);
            if (!fixedWeights) {
              Vec lo = Rgb(texels[0]), hi = lo;
              for (Int i = 1; i < 16; ++i) {
                Vec c = Rgb(texels[i]);
                lo = Vec(c.x < lo.x ? c.x : lo.x, c.y < lo.y ? c.y : lo.y, c.z < lo.z ? c.z : lo.z);
                hi = Vec(c.x > hi.x ? c.x : hi.x, c.y > hi.y ? c.y : hi.y, c.z > hi.z ? c.z : hi.z);
              }
              // Bright and strongly varying channels count more: red from 0.2 to 0.8 weighs 0.8 +
              // 0.6 + 0.138 = 1.538.
              weights = hi + (hi - lo) + BCPerceptualLuma;
            }
            encode(dest.data + Long(z) * dest.slicePitch + Long(by) * dest.pitch + Long(bx) * blockBytes, texels,
                   weights, true, true);
          }
      }
      // Both locks cover one face of one level, so they are released before the next pair is
      // taken.
      dest.unlock();
      unlock();
    }
  return true;
}
}  // namespace Ko
