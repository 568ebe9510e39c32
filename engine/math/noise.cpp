/*
 * Computes repeatable gradient noise from a seeded permutation of 0 to 255: lattice noise in two
 * and three dimensions, a tiled form of the latter, Perlin noise in one dimension, and sums over
 * octaves. The constructors shuffle the permutation into the tables, and the const methods only
 * read them, so one object gives the same value for the same input. A lattice evaluation skews the
 * input onto a grid, finds its cell, picks the nearby lattice points and sums a faded gradient
 * product for each. The tiled form blends several such evaluations near the end of a period, and
 * the octave methods repeat theirs at doubled coordinates.
 */
#include "engine/math/noise.h"

#include "engine/math/random.h"

namespace Ko {
namespace {
// Stretch and squish undo each other: adding (sum of coordinates) * stretch goes to the lattice,
// adding (sum) * squish comes back. In three dimensions (1, 1, 1) stretches by 3 * -1/6 to (0.5,
// 0.5, 0.5), and 1.5 * 1/3 brings it back to (1, 1, 1). Changing one constant without its partner
// puts the lattice corners in the wrong place.
constexpr Dbl kStretch2 = -0.211324865405187;  // (1 / sqrt(3) - 1) / 2
constexpr Dbl kSquish2 = 0.366025403784439;    // (sqrt(3) - 1) / 2
constexpr Dbl kStretch3 = -1.0 / 6;
constexpr Dbl kSquish3 = 1.0 / 3;
constexpr Dbl kScale2 = 0.017274226729000412;
constexpr Dbl kScale3 = 0.009408583674810822;

// Gradients spread evenly in direction, as pairs and as triples.
constexpr SByte kGrad2[16] = {5, 2, 2, 5, -5, 2, -2, 5, 5, -2, 2, -5, -5, -2, -2, -5};
constexpr SByte kGrad3[72] = {
    -11, 4,  4,   -4,  11,  4,  -4,  4,   11,  11, 4,   4,  4,   11, 4,   4,  4,   11,
    -11, -4, 4,   -4,  -11, 4,  -4,  -4,  11,  11, -4,  4,  4,   -11, 4,  4,  -4,  11,
    -11, 4,  -4,  -4,  11,  -4, -4,  4,   -11, 11, 4,   -4, 4,   11, -4,  4,  4,   -11,
    -11, -4, -4,  -4,  -11, -4, -4,  -4,  -11, 11, -4,  -4, 4,   -11, -4, 4,  -4,  -11,
};

// Truncation to 64 bits, one down for negative fractions. Values beyond the 64-bit range (and
// NaN) give 0, which is what the processor's conversion leaves in the low 32 bits.
Int FastFloor(Dbl x) {
  // Written as a negated comparison so that NaN, which fails every comparison, also leaves here;
  // converting such values to an integer would be undefined.
  if (!(Abs(x) < 9.2e18)) return 0;
  // The conversion truncates towards zero, so only negative fractions need the step down: -1.5
  // becomes -1 and then -2, while -2.0 stays -2.
  Long i = Long(x);
  return Int(x < Dbl(i) ? i - 1 : i);
}

// The identity permutation shuffled by a generator seeded with (seed, 0, 0, 0).
template <typename T> void Shuffle(T (&perm)[256], UInt seed) {
  // The remaining twelve bytes are zero by aggregate initialisation, so the order depends on the
  // seed alone.
  Byte bytes[16] = {Byte(seed), Byte(seed >> 8), Byte(seed >> 16), Byte(seed >> 24)};
  RandomGenerator random;
  random.seed(bytes);
  for (Int i = 0; i < 256; ++i) perm[i] = T(i);
  // Fisher-Yates: slot i swaps with a slot from i to 255, which needs random(n) to stay below n.
  // The last slot has no partner left, hence the end at 254. Swapping keeps each value present
  // exactly once.
  for (UInt i = 0; i < 255; ++i) {
    UInt j = i + random(256 - i);
    T t = perm[i];
    perm[i] = perm[j];
    perm[j] = t;
  }
}

// Weight of the lattice offset d with attenuation 2 - |d|^2, to the fourth power.
inline Bool Attn(Dbl &a) {
  // False leaves the argument as it was and tells the caller to skip the point. Because the fourth
  // power falls smoothly to 0 at |d|^2 = 2, dropping points beyond that leaves no step in the sum.
  // On the point itself the 2 becomes 4, then 16.
  if (!(a > 0)) return false;
  a *= a;
  a *= a;
  return true;
}

// The smooth blend weight of the tiled noise.
inline Flt Fade(Flt t) { return (3 - 2 * t) * t * t; }
}  // namespace

SimplexNoise::SimplexNoise(UInt seed) {
  Shuffle(perm, seed);
  // Stores the start of a gradient triple directly: a permutation value of 50 gives 50 % 24 = 2
  // and so index 6. The largest start is 69, which keeps the third component at 71, the end of the
  // table.
  for (Int i = 0; i < 256; ++i) permGradIndex3D[i] = UShort((perm[i] % 24) * 3);
}

// Hashes the lattice point to a gradient and returns its dot product with the offset from that
// point to the input. The masks make the lattice repeat every 256 steps and keep both lookups
// inside the table.
Dbl SimplexNoise::extrapolate(UInt xsb, UInt ysb, Dbl dx, Dbl dy) const {
  // Masking with 14 clears the lowest bit, so the index is an even number from 0 to 14 and names
  // the first half of a pair.
  UInt index = perm[(perm[xsb & 255] + ysb) & 255] & 14;
  return kGrad2[index] * dx + kGrad2[index + 1] * dy;
}

// As in two dimensions, with one more hashing step for z; the last lookup yields the start of a
// triple instead of a permutation value.
Dbl SimplexNoise::extrapolate(UInt xsb, UInt ysb, UInt zsb, Dbl dx, Dbl dy, Dbl dz) const {
  UInt index = permGradIndex3D[(perm[(perm[xsb & 255] + ysb) & 255] + zsb) & 255];
  return kGrad3[index] * dx + kGrad3[index + 1] * dy + kGrad3[index + 2] * dz;
}

// Sums four lattice points: the two corners shared by both triangles of the rhombus, the third
// corner of the triangle holding the input, and one extra point outside it that may still reach
// the input.
Flt SimplexNoise::noise(Dbl x, Dbl y) const {
  // The input on the stretched (simplectic) lattice, and the rhombus it falls in.
  Dbl s = (x + y) * kStretch2;
  Dbl xs = x + s, ys = y + s;
  Int xsb = FastFloor(xs), ysb = FastFloor(ys);
  // Squishing the cell's corner back gives its place in input space: cell (1, 0) has q = 0.366 and
  // lies at (1.366, 0.366).
  Dbl q = (Dbl(xsb) + Dbl(ysb)) * kSquish2;
  Dbl xins = xs - xsb, yins = ys - ysb, inSum = xins + yins;
  // Offset from the cell's corner to the input, in input space. The offset of a point (i, j) steps
  // further is this minus (i, j) minus (i + j) * squish on both axes; each hard-coded offset below
  // follows that rule and has to match the lattice indices passed with it.
  Dbl dx0 = x - (xsb + q), dy0 = y - (ysb + q);
  UInt xb = UInt(xsb), yb = UInt(ysb);  // lattice indices wrap; only their low bits are used
  Dbl value = 0;

  // (1, 0) and (0, 1).
  Dbl dx1 = dx0 - 1 - kSquish2, dy1 = dy0 - kSquish2;
  Dbl a1 = 2 - dx1 * dx1 - dy1 * dy1;
  if (Attn(a1)) value += a1 * extrapolate(xb + 1, yb, dx1, dy1);
  Dbl dx2 = dx0 - kSquish2, dy2 = dy0 - 1 - kSquish2;
  Dbl a2 = 2 - dx2 * dx2 - dy2 * dy2;
  if (Attn(a2)) value += a2 * extrapolate(xb, yb + 1, dx2, dy2);

  // Each branch below sets all four of these; they have no default.
  UInt xe, ye;
  Dbl dxe, dye;
  if (inSum <= 1) {  // the triangle at (0, 0)
    // The weight of corner (0, 0), as xins is that of (1, 0) and yins that of (0, 1); a larger
    // weight means a closer corner.
    Dbl zins = 1 - inSum;
    if (zins > xins || zins > yins) {  // (0, 0) is one of the two closest corners
      if (xins > yins) {
        // With xins 0.6 and yins 0.1, zins is 0.3 and beats yins, so the extra point is (1, -1).
        // Its steps add up to 0, so no squish term appears. An index below 0 wraps as unsigned and
        // still masks to the right table slot.
        xe = xb + 1;
        ye = yb - 1;
        dxe = dx0 - 1;
        dye = dy0 + 1;
      } else {
        xe = xb - 1;
        ye = yb + 1;
        dxe = dx0 + 1;
        dye = dy0 - 1;
      }
    } else {
      // The closest two are (1, 0) and (0, 1), so the extra point lies across their shared edge,
      // at (1, 1).
      xe = xb + 1;
      ye = yb + 1;
      dxe = dx0 - 1 - 2 * kSquish2;
      dye = dy0 - 1 - 2 * kSquish2;
    }
  } else {  // the triangle at (1, 1)
    // Here the measure is reversed: 2 - inSum is one minus the weight of (1, 1), so smaller means
    // closer.
    Dbl zins = 2 - inSum;
    if (zins < xins || zins < yins) {
      if (xins > yins) {
        xe = xb + 2;
        ye = yb;
        dxe = dx0 - 2 - 2 * kSquish2;
        dye = dy0 - 2 * kSquish2;
      } else {
        xe = xb;
        ye = yb + 2;
        dxe = dx0 - 2 * kSquish2;
        dye = dy0 - 2 - 2 * kSquish2;
      }
    } else {
      // (1, 1) is the farthest of the three corners, so the extra point is (0, 0) across the
      // diagonal.
      dxe = dx0;
      dye = dy0;
      xe = xb;
      ye = yb;
    }
    // The base moves to (1, 1) only now, because the extra point above is expressed relative to
    // the unmoved corner.
    xb += 1;
    yb += 1;
    dx0 = dx0 - 1 - 2 * kSquish2;
    dy0 = dy0 - 1 - 2 * kSquish2;
  }

  // The base corner and the extra one.
  Dbl a0 = 2 - dx0 * dx0 - dy0 * dy0;
  if (Attn(a0)) value += a0 * extrapolate(xb, yb, dx0, dy0);
  Dbl ae = 2 - dxe * dxe - dye * dye;
  if (Attn(ae)) value += ae * extrapolate(xe, ye, dxe, dye);
  return Flt(value * kScale2);
}

// The sum of the fractions splits the cell into a tetrahedron at each end and an octahedron
// between them. Each branch adds the corners of its own solid and chooses two extra points, which
// are added at the end for all three.
Flt SimplexNoise::noise(Dbl x, Dbl y, Dbl z) const {
  // The input on the stretched lattice, and the rhombohedron (stretched cube) it falls in.
  Dbl s = (x + y + z) * kStretch3;
  Dbl xs = x + s, ys = y + s, zs = z + s;
  Int xsi = FastFloor(xs), ysi = FastFloor(ys), zsi = FastFloor(zs);
  Dbl q = (Dbl(xsi) + Dbl(ysi) + Dbl(zsi)) * kSquish3;
  Dbl xins = xs - xsi, yins = ys - ysi, zins = zs - zsi;
  Dbl inSum = xins + yins + zins;
  // A point (i, j, k) steps from the cell's corner has this offset minus (i, j, k) minus (i + j +
  // k) * squish on each axis. Corners with equal step counts share components, which is why later
  // offsets reuse earlier ones.
  Dbl dx0 = x - (xsi + q), dy0 = y - (ysi + q), dz0 = z - (zsi + q);
  UInt xsb = UInt(xsi), ysb = UInt(ysi), zsb = UInt(zsi);

  // The two lattice points outside the cell's simplex that may still reach the input.
  Dbl dx_ext0, dy_ext0, dz_ext0, dx_ext1, dy_ext1, dz_ext1;
  UInt xsv_ext0, ysv_ext0, zsv_ext0, xsv_ext1, ysv_ext1, zsv_ext1;
  Dbl value = 0;

  if (inSum <= 1) {  // the tetrahedron at (0, 0, 0)
    // Which two of (1, 0, 0), (0, 1, 0) and (0, 0, 1) are closest.
    Byte aPoint = 0x01, bPoint = 0x02;
    // Points are bit sets: 1 is a step in x, 2 in y, 4 in z. The score is the fraction along that
    // axis, larger being closer, and z replaces the weaker of the first two when it beats it.
    Dbl aScore = xins, bScore = yins;
    if (aScore >= bScore && zins > bScore) {
      bScore = zins;
      bPoint = 0x04;
    } else if (aScore < bScore && zins > aScore) {
      aScore = zins;
      aPoint = 0x04;
    }

    // Weight of (0, 0, 0), on the same scale as the two scores.
    Dbl wins = 1 - inSum;
    if (wins > aScore || wins > bScore) {  // (0, 0, 0) is one of the two closest corners
      // The extra points step from the closest axis corner backwards along each of the other two
      // axes: for x they are (1, -1, 0) and (1, 0, -1). Their steps add up to 0, so the offsets
      // have no squish term.
      Byte c = bScore > aScore ? bPoint : aPoint;
      if ((c & 0x01) == 0) {
        xsv_ext0 = xsb - 1;
        xsv_ext1 = xsb;
        dx_ext0 = dx0 + 1;
        dx_ext1 = dx0;
      } else {
        xsv_ext0 = xsv_ext1 = xsb + 1;
        dx_ext0 = dx_ext1 = dx0 - 1;
      }
      if ((c & 0x02) == 0) {
        ysv_ext0 = ysv_ext1 = ysb;
        dy_ext0 = dy_ext1 = dy0;
        // The two backward steps must land in different points. z always takes the second when it
        // is free, and x the first, so y takes whichever one is left.
        if ((c & 0x01) == 0) {
          ysv_ext1 -= 1;
          dy_ext1 += 1;
        } else {
          ysv_ext0 -= 1;
          dy_ext0 += 1;
        }
      } else {
        ysv_ext0 = ysv_ext1 = ysb + 1;
        dy_ext0 = dy_ext1 = dy0 - 1;
      }
      if ((c & 0x04) == 0) {
        zsv_ext0 = zsb;
        zsv_ext1 = zsb - 1;
        dz_ext0 = dz0;
        dz_ext1 = dz0 + 1;
      } else {
        zsv_ext0 = zsv_ext1 = zsb + 1;
        dz_ext0 = dz_ext1 = dz0 - 1;
      }
    } else {  // the two extra points follow from the two closest
      // The extra points are the sum of the two corners, and that sum moved back along the unused
      // axis. Fractions (0.5, 0.1, 0.3) pick x and z, giving (1, 0, 1) with two squish terms and
      // (1, -1, 1) with one.
      Byte c = Byte(aPoint | bPoint);
      if ((c & 0x01) == 0) {
        xsv_ext0 = xsb;
        xsv_ext1 = xsb - 1;
        dx_ext0 = dx0 - 2 * kSquish3;
        dx_ext1 = dx0 + 1 - kSquish3;
      } else {
        xsv_ext0 = xsv_ext1 = xsb + 1;
        dx_ext0 = dx0 - 1 - 2 * kSquish3;
        dx_ext1 = dx0 - 1 - kSquish3;
      }
      if ((c & 0x02) == 0) {
        ysv_ext0 = ysb;
        ysv_ext1 = ysb - 1;
        dy_ext0 = dy0 - 2 * kSquish3;
        dy_ext1 = dy0 + 1 - kSquish3;
      } else {
        ysv_ext0 = ysv_ext1 = ysb + 1;
        dy_ext0 = dy0 - 1 - 2 * kSquish3;
        dy_ext1 = dy0 - 1 - kSquish3;
      }
      if ((c & 0x04) == 0) {
        zsv_ext0 = zsb;
        zsv_ext1 = zsb - 1;
        dz_ext0 = dz0 - 2 * kSquish3;
        dz_ext1 = dz0 + 1 - kSquish3;
      } else {
        zsv_ext0 = zsv_ext1 = zsb + 1;
        dz_ext0 = dz0 - 1 - 2 * kSquish3;
        dz_ext1 = dz0 - 1 - kSquish3;
      }
    }

    // (0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1).
    Dbl a0 = 2 - dx0 * dx0 - dy0 * dy0 - dz0 * dz0;
    if (Attn(a0)) value += a0 * extrapolate(xsb, ysb, zsb, dx0, dy0, dz0);
    Dbl dx1 = dx0 - 1 - kSquish3, dy1 = dy0 - kSquish3, dz1 = dz0 - kSquish3;
    Dbl a1 = 2 - dx1 * dx1 - dy1 * dy1 - dz1 * dz1;
    if (Attn(a1)) value += a1 * extrapolate(xsb + 1, ysb, zsb, dx1, dy1, dz1);
    Dbl dx2 = dx0 - kSquish3, dy2 = dy0 - 1 - kSquish3, dz2 = dz1;
    Dbl a2 = 2 - dx2 * dx2 - dy2 * dy2 - dz2 * dz2;
    if (Attn(a2)) value += a2 * extrapolate(xsb, ysb + 1, zsb, dx2, dy2, dz2);
    Dbl dx3 = dx2, dy3 = dy1, dz3 = dz0 - 1 - kSquish3;
    Dbl a3 = 2 - dx3 * dx3 - dy3 * dy3 - dz3 * dz3;
    if (Attn(a3)) value += a3 * extrapolate(xsb, ysb, zsb + 1, dx3, dy3, dz3);
  } else if (inSum >= 2) {  // the tetrahedron at (1, 1, 1)
    // Which two of (1, 1, 0), (1, 0, 1) and (0, 1, 1) are closest.
    Byte aPoint = 0x06, bPoint = 0x05;
    // Scores run the other way here: each is the fraction on the axis its point lacks, so the
    // smaller one is closer. A small xins favours (0, 1, 1).
    Dbl aScore = xins, bScore = yins;
    if (aScore <= bScore && zins < bScore) {
      bScore = zins;
      bPoint = 0x03;
    } else if (aScore > bScore && zins < aScore) {
      aScore = zins;
      aPoint = 0x03;
    }

    // One minus the weight of (1, 1, 1), so it too is closer when smaller.
    Dbl wins = 3 - inSum;
    if (wins < aScore || wins < bScore) {  // (1, 1, 1) is one of the two closest corners
      // The extra points double one of the two axes of the closest corner in turn: for (0, 1, 1)
      // they are (0, 2, 1) and (0, 1, 2), each with three squish terms.
      Byte c = bScore < aScore ? bPoint : aPoint;
      if ((c & 0x01) != 0) {
        xsv_ext0 = xsb + 2;
        xsv_ext1 = xsb + 1;
        dx_ext0 = dx0 - 2 - 3 * kSquish3;
        dx_ext1 = dx0 - 1 - 3 * kSquish3;
      } else {
        xsv_ext0 = xsv_ext1 = xsb;
        dx_ext0 = dx_ext1 = dx0 - 3 * kSquish3;
      }
      if ((c & 0x02) != 0) {
        ysv_ext0 = ysv_ext1 = ysb + 1;
        dy_ext0 = dy_ext1 = dy0 - 1 - 3 * kSquish3;
        if ((c & 0x01) != 0) {
          ysv_ext1 += 1;
          dy_ext1 -= 1;
        } else {
          ysv_ext0 += 1;
          dy_ext0 -= 1;
        }
      } else {
        ysv_ext0 = ysv_ext1 = ysb;
        dy_ext0 = dy_ext1 = dy0 - 3 * kSquish3;
      }
      if ((c & 0x04) != 0) {
        zsv_ext0 = zsb + 1;
        zsv_ext1 = zsb + 2;
        dz_ext0 = dz0 - 1 - 3 * kSquish3;
        dz_ext1 = dz0 - 2 - 3 * kSquish3;
      } else {
        zsv_ext0 = zsv_ext1 = zsb;
        dz_ext0 = dz_ext1 = dz0 - 3 * kSquish3;
      }
    } else {
      // Two different corners with two steps each share exactly one axis. The extra points are one
      // and two steps along it: (0, 1, 1) and (1, 0, 1) give (0, 0, 1) and (0, 0, 2).
      Byte c = Byte(aPoint & bPoint);
      if ((c & 0x01) != 0) {
        xsv_ext0 = xsb + 1;
        xsv_ext1 = xsb + 2;
        dx_ext0 = dx0 - 1 - kSquish3;
        dx_ext1 = dx0 - 2 - 2 * kSquish3;
      } else {
        xsv_ext0 = xsv_ext1 = xsb;
        dx_ext0 = dx0 - kSquish3;
        dx_ext1 = dx0 - 2 * kSquish3;
      }
      if ((c & 0x02) != 0) {
        ysv_ext0 = ysb + 1;
        ysv_ext1 = ysb + 2;
        dy_ext0 = dy0 - 1 - kSquish3;
        dy_ext1 = dy0 - 2 - 2 * kSquish3;
      } else {
        ysv_ext0 = ysv_ext1 = ysb;
        dy_ext0 = dy0 - kSquish3;
        dy_ext1 = dy0 - 2 * kSquish3;
      }
      if ((c & 0x04) != 0) {
        zsv_ext0 = zsb + 1;
        zsv_ext1 = zsb + 2;
        dz_ext0 = dz0 - 1 - kSquish3;
        dz_ext1 = dz0 - 2 - 2 * kSquish3;
      } else {
        zsv_ext0 = zsv_ext1 = zsb;
        dz_ext0 = dz0 - kSquish3;
        dz_ext1 = dz0 - 2 * kSquish3;
      }
    }

    // (1, 1, 0), (1, 0, 1), (0, 1, 1), (1, 1, 1).
    Dbl dx3 = dx0 - 1 - 2 * kSquish3, dy3 = dy0 - 1 - 2 * kSquish3, dz3 = dz0 - 2 * kSquish3;
    Dbl a3 = 2 - dx3 * dx3 - dy3 * dy3 - dz3 * dz3;
    if (Attn(a3)) value += a3 * extrapolate(xsb + 1, ysb + 1, zsb, dx3, dy3, dz3);
    Dbl dx2 = dx3, dy2 = dy0 - 2 * kSquish3, dz2 = dz0 - 1 - 2 * kSquish3;
    Dbl a2 = 2 - dx2 * dx2 - dy2 * dy2 - dz2 * dz2;
    if (Attn(a2)) value += a2 * extrapolate(xsb + 1, ysb, zsb + 1, dx2, dy2, dz2);
    Dbl dx1 = dx0 - 2 * kSquish3, dy1 = dy3, dz1 = dz2;
    Dbl a1 = 2 - dx1 * dx1 - dy1 * dy1 - dz1 * dz1;
    if (Attn(a1)) value += a1 * extrapolate(xsb, ysb + 1, zsb + 1, dx1, dy1, dz1);
    // Overwrites the base offset with that of (1, 1, 1), so it has to follow every offset derived
    // from the cell's corner.
    dx0 = dx0 - 1 - 3 * kSquish3;
    dy0 = dy0 - 1 - 3 * kSquish3;
    dz0 = dz0 - 1 - 3 * kSquish3;
    Dbl a0 = 2 - dx0 * dx0 - dy0 * dy0 - dz0 * dz0;
    if (Attn(a0)) value += a0 * extrapolate(xsb + 1, ysb + 1, zsb + 1, dx0, dy0, dz0);
  } else {  // the octahedron between the two tetrahedra
    // Between (0, 0, 1) and (1, 1, 0), and between (0, 1, 0) and (1, 0, 1): the closer of each.
    Dbl aScore, bScore;
    Byte aPoint, bPoint;
    Bool aFar, bFar;  // on the (1, 1, 1) side
    // The two points of a pair are opposite corners, and the sum of two fractions tells which is
    // nearer: above 1 it is the far one. The distance from 1 is the score, larger being closer.
    Dbl p1 = xins + yins;
    if (p1 > 1) {
      aScore = p1 - 1;
      aPoint = 0x03;
      aFar = true;
    } else {
      aScore = 1 - p1;
      aPoint = 0x04;
      aFar = false;
    }
    Dbl p2 = xins + zins;
    if (p2 > 1) {
      bScore = p2 - 1;
      bPoint = 0x05;
      bFar = true;
    } else {
      bScore = 1 - p2;
      bPoint = 0x02;
      bFar = false;
    }
    // The closer of (1, 0, 0) and (0, 1, 1) replaces the weaker of the two, when closer.
    Dbl p3 = yins + zins;
    if (p3 > 1) {
      Dbl score = p3 - 1;
      // Fractions (0.7, 0.6, 0.2) score 0.3 for (1, 1, 0) and 0.1 for (0, 1, 0). The third pair
      // sums to 0.8, so (1, 0, 0) scores 0.2 and replaces the weaker second one.
      if (aScore <= bScore && aScore < score) {
        aScore = score;
        aPoint = 0x06;
        aFar = true;
      } else if (aScore > bScore && bScore < score) {
        bScore = score;
        bPoint = 0x06;
        bFar = true;
      }
    } else {
      Dbl score = 1 - p3;
      if (aScore <= bScore && aScore < score) {
        aScore = score;
        aPoint = 0x01;
        aFar = false;
      } else if (aScore > bScore && bScore < score) {
        bScore = score;
        bPoint = 0x01;
        bFar = false;
      }
    }

    if (aFar == bFar) {
      if (aFar) {  // both on the (1, 1, 1) side: (1, 1, 1) and two steps along the shared axis
        dx_ext0 = dx0 - 1 - 3 * kSquish3;
        dy_ext0 = dy0 - 1 - 3 * kSquish3;
        dz_ext0 = dz0 - 1 - 3 * kSquish3;
        xsv_ext0 = xsb + 1;
        ysv_ext0 = ysb + 1;
        zsv_ext0 = zsb + 1;
        // Two different far points share one axis, the only bit left by the intersection.
        Byte c = Byte(aPoint & bPoint);
        if ((c & 0x01) != 0) {
          dx_ext1 = dx0 - 2 - 2 * kSquish3;
          dy_ext1 = dy0 - 2 * kSquish3;
          dz_ext1 = dz0 - 2 * kSquish3;
          xsv_ext1 = xsb + 2;
          ysv_ext1 = ysb;
          zsv_ext1 = zsb;
        } else if ((c & 0x02) != 0) {
          dx_ext1 = dx0 - 2 * kSquish3;
          dy_ext1 = dy0 - 2 - 2 * kSquish3;
          dz_ext1 = dz0 - 2 * kSquish3;
          xsv_ext1 = xsb;
          ysv_ext1 = ysb + 2;
          zsv_ext1 = zsb;
        } else {
          dx_ext1 = dx0 - 2 * kSquish3;
          dy_ext1 = dy0 - 2 * kSquish3;
          dz_ext1 = dz0 - 2 - 2 * kSquish3;
          xsv_ext1 = xsb;
          ysv_ext1 = ysb;
          zsv_ext1 = zsb + 2;
        }
      } else {  // both on the (0, 0, 0) side: (0, 0, 0) and a turn of (-1, 1, 1)
        dx_ext0 = dx0;
        dy_ext0 = dy0;
        dz_ext0 = dz0;
        xsv_ext0 = xsb;
        ysv_ext0 = ysb;
        zsv_ext0 = zsb;
        // Near points have one bit each, so the union leaves one axis clear; that axis takes the
        // step of -1 and the other two +1.
        Byte c = Byte(aPoint | bPoint);
        if ((c & 0x01) == 0) {
          dx_ext1 = dx0 + 1 - kSquish3;
          dy_ext1 = dy0 - 1 - kSquish3;
          dz_ext1 = dz0 - 1 - kSquish3;
          xsv_ext1 = xsb - 1;
          ysv_ext1 = ysb + 1;
          zsv_ext1 = zsb + 1;
        } else if ((c & 0x02) == 0) {
          dx_ext1 = dx0 - 1 - kSquish3;
          dy_ext1 = dy0 + 1 - kSquish3;
          dz_ext1 = dz0 - 1 - kSquish3;
          xsv_ext1 = xsb + 1;
          ysv_ext1 = ysb - 1;
          zsv_ext1 = zsb + 1;
        } else {
          dx_ext1 = dx0 - 1 - kSquish3;
          dy_ext1 = dy0 - 1 - kSquish3;
          dz_ext1 = dz0 + 1 - kSquish3;
          xsv_ext1 = xsb + 1;
          ysv_ext1 = ysb + 1;
          zsv_ext1 = zsb - 1;
        }
      }
    } else {  // one on each side: a turn of (1, 1, -1) and two steps along an axis
      // Sorts the pair so that c1 is the far point, with one axis missing, and c2 the near point,
      // with one axis set. For c1 = (1, 1, 0) and c2 = (1, 0, 0) the extra points are (1, 1, -1)
      // and (2, 0, 0).
      Byte c1 = aFar ? aPoint : bPoint, c2 = aFar ? bPoint : aPoint;
      if ((c1 & 0x01) == 0) {
        dx_ext0 = dx0 + 1 - kSquish3;
        dy_ext0 = dy0 - 1 - kSquish3;
        dz_ext0 = dz0 - 1 - kSquish3;
        xsv_ext0 = xsb - 1;
        ysv_ext0 = ysb + 1;
        zsv_ext0 = zsb + 1;
      } else if ((c1 & 0x02) == 0) {
        dx_ext0 = dx0 - 1 - kSquish3;
        dy_ext0 = dy0 + 1 - kSquish3;
        dz_ext0 = dz0 - 1 - kSquish3;
        xsv_ext0 = xsb + 1;
        ysv_ext0 = ysb - 1;
        zsv_ext0 = zsb + 1;
      } else {
        dx_ext0 = dx0 - 1 - kSquish3;
        dy_ext0 = dy0 - 1 - kSquish3;
        dz_ext0 = dz0 + 1 - kSquish3;
        xsv_ext0 = xsb + 1;
        ysv_ext0 = ysb + 1;
        zsv_ext0 = zsb - 1;
      }
      // Two squish terms apply whichever axis is taken, so they are set first and only the double
      // step depends on c2.
      dx_ext1 = dx0 - 2 * kSquish3;
      dy_ext1 = dy0 - 2 * kSquish3;
      dz_ext1 = dz0 - 2 * kSquish3;
      xsv_ext1 = xsb;
      ysv_ext1 = ysb;
      zsv_ext1 = zsb;
      if ((c2 & 0x01) != 0) {
        dx_ext1 -= 2;
        xsv_ext1 += 2;
      } else if ((c2 & 0x02) != 0) {
        dy_ext1 -= 2;
        ysv_ext1 += 2;
      } else {
        dz_ext1 -= 2;
        zsv_ext1 += 2;
      }
    }

    // (1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 0), (1, 0, 1), (0, 1, 1).
    Dbl dx1 = dx0 - 1 - kSquish3, dy1 = dy0 - kSquish3, dz1 = dz0 - kSquish3;
    Dbl a1 = 2 - dx1 * dx1 - dy1 * dy1 - dz1 * dz1;
    if (Attn(a1)) value += a1 * extrapolate(xsb + 1, ysb, zsb, dx1, dy1, dz1);
    Dbl dx2 = dx0 - kSquish3, dy2 = dy0 - 1 - kSquish3, dz2 = dz1;
    Dbl a2 = 2 - dx2 * dx2 - dy2 * dy2 - dz2 * dz2;
    if (Attn(a2)) value += a2 * extrapolate(xsb, ysb + 1, zsb, dx2, dy2, dz2);
    Dbl dx3 = dx2, dy3 = dy1, dz3 = dz0 - 1 - kSquish3;
    Dbl a3 = 2 - dx3 * dx3 - dy3 * dy3 - dz3 * dz3;
    if (Attn(a3)) value += a3 * extrapolate(xsb, ysb, zsb + 1, dx3, dy3, dz3);
    Dbl dx4 = dx0 - 1 - 2 * kSquish3, dy4 = dy0 - 1 - 2 * kSquish3, dz4 = dz0 - 2 * kSquish3;
    Dbl a4 = 2 - dx4 * dx4 - dy4 * dy4 - dz4 * dz4;
    if (Attn(a4)) value += a4 * extrapolate(xsb + 1, ysb + 1, zsb, dx4, dy4, dz4);
    Dbl dx5 = dx4, dy5 = dy0 - 2 * kSquish3, dz5 = dz0 - 1 - 2 * kSquish3;
    Dbl a5 = 2 - dx5 * dx5 - dy5 * dy5 - dz5 * dz5;
    if (Attn(a5)) value += a5 * extrapolate(xsb + 1, ysb, zsb + 1, dx5, dy5, dz5);
    Dbl dx6 = dx0 - 2 * kSquish3, dy6 = dy4, dz6 = dz5;
    Dbl a6 = 2 - dx6 * dx6 - dy6 * dy6 - dz6 * dz6;
    if (Attn(a6)) value += a6 * extrapolate(xsb, ysb + 1, zsb + 1, dx6, dy6, dz6);
  }

  // The extra points use offsets stored before any change of base, so this works for all three
  // solids. One that is out of reach adds nothing.
  Dbl ae0 = 2 - dx_ext0 * dx_ext0 - dy_ext0 * dy_ext0 - dz_ext0 * dz_ext0;
  if (Attn(ae0)) value += ae0 * extrapolate(xsv_ext0, ysv_ext0, zsv_ext0, dx_ext0, dy_ext0, dz_ext0);
  Dbl ae1 = 2 - dx_ext1 * dx_ext1 - dy_ext1 * dy_ext1 - dz_ext1 * dz_ext1;
  if (Attn(ae1)) value += ae1 * extrapolate(xsv_ext1, ysv_ext1, zsv_ext1, dx_ext1, dy_ext1, dz_ext1);
  return Flt(value * kScale3);
}

// Evaluates the noise once when no axis is near the end of its period, and up to eight times when
// all three are. Each period component has to be positive, since it divides the coordinate.
Flt SimplexNoise::tiledNoise(Dbl x, Dbl y, Dbl z, const VecI &period) const {
  const Dbl p[3] = {Dbl(period.x), Dbl(period.y), Dbl(period.z)};
  Dbl near[3] = {x, y, z}, far[3];
  Flt w[3];
  Bool blend[3];
  for (Int i = 0; i < 3; ++i) {
    Dbl f = near[i] / p[i];
    // Subtracting the floor also wraps negative input: -0.5 with period 4 gives -0.125, then
    // 0.875, then 3.5.
    near[i] = (f - std::floor(f)) * p[i];
    // Within one unit of the period's end the value fades into that at coord - period, which
    // continues smoothly from the start of the next tile.
    blend[i] = near[i] > p[i] - 1;
    if (blend[i]) {
      // For 3.5 of 4 the far coordinate is -0.5 and the weight of the near value 0.5. At the
      // period's end the weight reaches 0, leaving the value at coordinate 0, where the next tile
      // starts. Axes that do not blend leave both entries unset, so the early returns below must
      // come before any use of them.
      far[i] = Flt(near[i] - p[i]);
      w[i] = Fade(Flt(p[i] - near[i]));
    }
  }
  // The value with x and y chosen, blended along z.
  auto alongZ = [&](Dbl sx, Dbl sy) {
    Flt v = noise(sx, sy, near[2]);
    if (!blend[2]) return v;
    Flt f = noise(sx, sy, far[2]);
    return f * (1 - w[2]) + v * w[2];
  };
  auto alongY = [&](Dbl sx) {
    Flt v = alongZ(sx, near[1]);
    if (!blend[1]) return v;
    Flt f = alongZ(sx, far[1]);
    return f * (1 - w[1]) + v * w[1];
  };
  Flt v = alongY(near[0]);
  if (!blend[0]) return v;
  Flt f = alongY(far[0]);
  return f + w[0] * (v - f);
}

// Adds noise at doubling frequency, each octave weighted by gain times the previous weight. The
// sum is not normalised: three octaves at gain 0.5 have weights adding up to 1.75. The transform,
// when given, acts on each octave before weighting; zero or fewer octaves return 0.
Flt SimplexNoise::noiseOctaves(Dbl x, Dbl y, Dbl z, Int octaves, Flt gain, Flt (*transform)(Flt)) const {
  Flt total = 0, amplitude = 1;
  for (Int i = 0; i < octaves; ++i) {
    Flt n = noise(x, y, z);
    if (transform) n = transform(n);
    total += n * amplitude;
    amplitude *= gain;
    x *= 2;
    y *= 2;
    z *= 2;
  }
  return total;
}

// Works like the plain octave sum, but period is a reference that is changed: after three octaves
// a caller's 4 has become 32.
Flt SimplexNoise::tiledNoiseOctaves(Dbl x, Dbl y, Dbl z, VecI &period, Int octaves, Flt gain,
                                    Flt (*transform)(Flt)) const {
  Flt total = 0, amplitude = 1;
  for (Int i = 0; i < octaves; ++i) {
    Flt n = tiledNoise(x, y, z, period);
    if (transform) n = transform(n);
    total += n * amplitude;
    amplitude *= gain;
    x *= 2;
    y *= 2;
    z *= 2;
    // Doubling the period along with the coordinates keeps the tile the same size in the caller's
    // units: 1 of 4 becomes 2 of 8.
    period = VecI(MulWrap(period.x, 2), MulWrap(period.y, 2), MulWrap(period.z, 2));
  }
  return total;
}

PerlinNoise::PerlinNoise(UInt seed) {
  Byte half[256];
  Shuffle(half, seed);
  // The second copy lets an index of 256 read the same value as index 0, so a lookup one past the
  // end needs no mask.
  for (Int i = 0; i < 256; ++i) perm[i] = perm[i + 256] = half[i];
}

// Blends the gradient values of the two whole numbers around x and doubles the result. At a whole
// x the fraction is 0, and so is the left gradient value.
Flt PerlinNoise::noise(Dbl x) const {
  Int xi = FastFloor(x);
  Flt f = Flt(x - xi);
  Flt u = SmoothQuintic(f);
  UInt i = UInt(xi) & 255;
  // i + 1 can be 256, which the doubled table covers. The inner values are at most 255, and the
  // mask keeps 16 gradient cases.
  Int h0 = perm[perm[perm[i]]] & 15, h1 = perm[perm[perm[i + 1]]] & 15;
  // The improved-noise gradient of hash h, evaluated along the x axis only.
  auto grad = [](Int h, Flt d) {
    // Hashes 0 to 7 give d or, when odd, -d; 12 gives d and 14 gives -d. The other six give 0,
    // standing for directions with no part along x.
    Flt a = h < 8 ? d : 0.0f;
    if (h & 1) a = -a;
    Flt b = (h == 12 || h == 14) ? d : 0.0f;
    if (h & 2) b = -b;
    return a + b;
  };
  Flt g0 = grad(h0, f), g1 = grad(h1, f - 1);
  return 2 * (g1 - g0) * u + 2 * g0;
}
}  // namespace Ko
