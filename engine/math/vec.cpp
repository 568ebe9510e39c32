/*
 * Holds array forms of the vector operations and the repeat-tolerant texture coordinate test; the
 * array loops work in place, element by element, and leave null arrays alone.
 */
#include "engine/math/vec.h"

#include <utility>

#include "engine/math/bits.h"
#include "engine/math/vec_int.h"

namespace Ko {
namespace {
// Fraction of d in [0, 1); d - d (0, or NaN for infinities and NaNs) when d has no 32-bit floor.
Flt WrapFraction(Flt d) {
  if (!(d >= -2147483648.0f && d < 2147483648.0f)) return d - d;
  Int i = Int(d);
  // Int() cuts toward zero, so negative fractions need one step down: -1.25 gives -1, then -2, and
  // a fraction of 0.75.
  if (d < 0 && Flt(i) != d) --i;
  return d - Flt(i);
}
Bool WrapNear(Flt d) {
  Flt f = WrapFraction(d);
  // Near 0 and near 1 both mean an almost whole difference; the negated test also accepts NaN.
  return !(f > Eps && f < 0.999969482421875f);
}
}  // namespace

Bool EqualWrap(const Vec2 &a, const Vec2 &b) { return WrapNear(a.x - b.x) && WrapNear(a.y - b.y); }

void Normalize(Vec *v, Int n) {
  if (!v) return;
  for (Int i = 0; i < n; ++i) v[i].normalize();
}

void Chs(Vec *v, Int n) {
  if (!v) return;
  for (Int i = 0; i < n; ++i) v[i].chs();
}

VecI2 ScaleSize256(const VecI2 &size, Byte q) {
  return VecI2(Int(ScaleSize256(UInt(size.x), q)), Int(ScaleSize256(UInt(size.y), q)));
}
VecI2 ScaleSize128(const VecI2 &size, Byte q) {
  return VecI2(Int(ScaleSize128(UInt(size.x), q)), Int(ScaleSize128(UInt(size.y), q)));
}

void SwapXY(VecI2 *v, Int n) {
  if (!v) return;
  for (Int i = 0; i < n; ++i) std::swap(v[i].x, v[i].y);
}

void SwapXZ(VecI *v, Int n) {
  if (!v) return;
  for (Int i = 0; i < n; ++i) std::swap(v[i].x, v[i].z);
}

void SwapXZ(VecI4 *v, Int n) {
  if (!v) return;
  for (Int i = 0; i < n; ++i) std::swap(v[i].x, v[i].z);
}
}  // namespace Ko
