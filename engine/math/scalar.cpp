#include "engine/math/scalar.h"

namespace Ko {
Flt AngleCosSin(Flt c, Flt s) {
  // Near the poles of each inverse the other one is better conditioned.
  if (Dbl(s) >= 0.7071067811865475) return Acos(c);
  return c >= 0 ? Asin(s) : Pi - Asin(s);
}

Flt AngleNormalize(Flt x) {
  Flt q = x * 0.15915494f;
  q -= std::floor(q);
  q *= Pi2;
  if (q > Pi) q -= Pi2;
  return q;
}

Flt SmoothCube2(Flt s) {
  if (s <= 0) return 0;
  if (s >= 1) return 1;
  if (s <= 0.5f) return 4 * s * s * s;
  Flt r = 1 - s;
  return 1 - 4 * r * r * r;
}

Flt SmoothCubeInv(Flt s) {
  if (s <= 0) return 0;
  if (s >= 1) return 1;
  return 0.5f - std::sin(std::asin(1 - 2 * s) * 0.33333334f);
}

Flt SmoothSqr(Flt s) {
  if (s <= 0) return 0;
  if (s >= 1) return 1;
  if (s <= 0.5f) return 2 * s * s;
  Flt r = 1 - s;
  return 1 - 2 * r * r;
}

Flt SmoothSin(Flt s) {
  if (s <= 0) return 0;
  if (s >= 1) return 1;
  return 0.5f - std::cos(s * Pi) * 0.5f;
}

Flt SmoothSextic(Flt s) {
  if (s <= 0) return 0;
  if (s >= 1) return 1;
  Flt q = s * s;
  return q * 0.44444445f * q * q - q * 1.8888888f * q + q * 2.4444444f;
}

Flt SmoothPow(Flt s, Flt p) {
  if (s <= 0) return 0;
  if (s >= 1) return 1;
  if (s <= 0.5f) return std::pow(2 * s, p) * 0.5f;
  return 1 - std::pow(2 - 2 * s, p) * 0.5f;
}

Flt SmoothPinch(Flt s, Flt p) {
  if (s <= 0) return 0;
  if (s >= 1) return 1;
  if (s <= 0.5f) return Pinch(2 * s, p) * 0.5f;
  return 1 - Pinch(2 - 2 * s, p) * 0.5f;
}

Int Solve2x2(Flt ax, Flt ay, Flt bx, Flt by, Flt cx, Flt cy, Flt &x, Flt &y) {
  Flt det = ax * by - ay * bx;
  if (det == 0) return 0;
  Flt nx = by * cx - bx * cy, ny = ax * cy - ay * cx;
  if (nx == 0 && ny == 0) return -1;
  Flt inv = 1 / det;
  x = nx * inv;
  y = ny * inv;
  return 1;
}

void PrevFloat(Flt &x) {
  UInt u = std::bit_cast<UInt>(x);
  if ((u & 0x7F800000u) == 0x7F800000u) {
    // Minus infinity has no predecessor and a NaN stays a NaN; plus infinity steps down.
    if (u != 0x7F800000u) return;
    u = 0x7F7FFFFFu;
  } else if (u == 0) {
    u = 0x80000001u;  // the smallest negative denormal
  } else if (u & 0x80000000u) {
    ++u;  // one more unit of magnitude, carrying into the exponent
  } else {
    --u;
  }
  x = std::bit_cast<Flt>(u);
}

void StepTowardSign(Flt &v, Int dir, Flt change, Flt back) {
  if (dir) {
    v += Flt(dir) * change;
    v = v > 1 ? 1.0f : (v >= -1 ? v : -1.0f);  // NaN ends at -1
    return;
  }
  if (v == 0) return;
  Int sign = v > 0 ? 1 : -1;
  v -= Flt(sign) * back;
  if (Sign(v) != sign) v = 0;  // crossed or reached 0
}
}  // namespace Ko
