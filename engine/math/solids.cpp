/*
 * Computes bounding boxes, corner points, distances, areas and transforms for the solid records.
 * Boxes and extents are transformed by expanding them to eight corners, moving those and measuring
 * the result, while oriented boxes and cones get their world box axis by axis. A curved solid
 * cannot hold an uneven scale, so its transform folds the scale into its height and radii. The
 * formulas take axis vectors as unit length, so the matrix transforms of curved solids normalise
 * the axis again.
 */
#include "engine/math/solids.h"

#include "engine/core/string.h"
#include "engine/math/mesh_base.h"
#include "engine/math/text_vec.h"

namespace Ko {
namespace {
void CornersOf(const Vec &min, const Vec &max, Vec (&out)[BoxCorners]) {
  for (Int i = 0; i < BoxCorners; ++i)
    out[i] = Vec((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
}

// The result of MinMax needs no check here, as the count is fixed at eight.
Box BoxOfCorners(const Vec (&c)[BoxCorners]) {
  Box b;
  MinMax(c, BoxCorners, b.min, b.max);
  return b;
}

// Widens [lo, hi] to hold v.
inline void Widen(Flt &lo, Flt &hi, Flt v) {
  if (v < lo) lo = v;
  if (v > hi) hi = v;
}

// Dividing by s, the squared axis lengths, gives local units, and multiplying the squared excess
// by s returns to world units. With s.x 4, l.x 12 and a half size of 1 about 0: 12 / 4 is 3, the
// excess is 2, and 2 * 2 * 4 = 16, or 4 world units squared.
Flt Dist2Local(const Vec &l, const Extent &e, const Vec &s) {
  Flt dx = Max(Abs(l.x / s.x - e.pos.x) - e.ext.x, 0.0f);
  Flt dy = Max(Abs(l.y / s.y - e.pos.y) - e.ext.y, 0.0f);
  Flt dz = Max(Abs(l.z / s.z - e.pos.z) - e.ext.z, 0.0f);
  return dx * dx * s.x + dy * dy * s.y + dz * dz * s.z;
}
}  // namespace

// Boxes and extents.
Bool FromPoints(Box &box, const Vec *points, Int n) {
  if (MinMax(points, n, box.min, box.max)) return true;
  box = Box();
  return false;
}

// A null position array counts as zero points, whatever vtx.num says.
Bool FromMesh(Box &box, const MeshBase &mesh) { return FromPoints(box, mesh.vtx.pos, mesh.vtx.pos ? mesh.vtx.num : 0); }

void Corners(const Box &box, Vec (&out)[BoxCorners]) { CornersOf(box.min, box.max, out); }

Box &operator*=(Box &box, const Matrix &m) {
  Vec c[BoxCorners];
  CornersOf(box.min, box.max, c);
  for (Vec &v : c) v *= m;
  return box = BoxOfCorners(c);
}

String AsText(const Box &box) {
  String s = u"Min: ";
  s += box.min;
  s += u", Max: ";
  s += box.max;
  return s;
}

Bool Extent::fromPoints(const Vec *points, Int n) {
  Box b;
  Bool found = FromPoints(b, points, n);
  *this = Extent(b);
  return found;
}

// A zero extent counts as a point at the origin: including 2..4 on an axis gives 0..4, so centre 2
// and half size 2.
Extent &Extent::include(const Box &box) {
  Vec lo = pos - ext, hi = pos + ext;
  lo = Vec(Min(box.min.x, lo.x), Min(box.min.y, lo.y), Min(box.min.z, lo.z));
  hi = Vec(Max(box.max.x, hi.x), Max(box.max.y, hi.y), Max(box.max.z, hi.z));
  ext = (hi - lo) * 0.5f;
  pos = lo + ext;
  return *this;
}

void Extent::corners(Vec (&out)[BoxCorners]) const { CornersOf(pos - ext, pos + ext, out); }

Extent &Extent::operator*=(const Matrix &m) {
  Vec c[BoxCorners];
  corners(c);
  for (Vec &v : c) v *= m;
  return *this = Extent(BoxOfCorners(c));
}

Flt Dist2(const VecD &p, const Extent &e, const Matrix &m) { return Dist2Local(DivNormalized(p, m), e, m.scale2()); }
Flt Dist2(const VecD &p, const Extent &e, const MatrixM &m) { return Dist2Local(DivNormalized(p, m), e, m.scale2()); }

Dbl Dist2(const VecD &p, const Extent &e) {
  Dbl dx = Max(Abs(p.x - e.pos.x) - e.ext.x, 0.0);
  Dbl dy = Max(Abs(p.y - e.pos.y) - e.ext.y, 0.0);
  Dbl dz = Max(Abs(p.z - e.pos.z) - e.ext.z, 0.0);
  return dx * dx + dy * dy + dz * dz;
}

// Oriented boxes.
OBox::operator Box() const {
  // Starts at one transformed corner and adds the three edge vectors, positive parts to max and
  // the others to min. From x = 5, edges of 3 and -2 give 3..8. This needs box.min <= box.max.
  Vec p = box.min * matrix;
  Box b(p, p);
  Vec s = box.size();
  const Vec *rows[3] = {&matrix.x, &matrix.y, &matrix.z};
  const Flt sizes[3] = {s.x, s.y, s.z};
  for (Int k = 0; k < 3; ++k) {
    const Vec &row = *rows[k];
    const Flt r[3] = {row.x, row.y, row.z};
    Flt *lo[3] = {&b.min.x, &b.min.y, &b.min.z}, *hi[3] = {&b.max.x, &b.max.y, &b.max.z};
    for (Int j = 0; j < 3; ++j) {
      Flt v = r[j] * sizes[k];
      if (r[j] > 0) *hi[j] += v;
      else *lo[j] += v;
    }
  }
  return b;
}

void OBox::corners(Vec (&out)[BoxCorners]) const {
  CornersOf(box.min, box.max, out);
  for (Vec &v : out) v *= matrix;
}

OBox &OBox::operator*=(const Vec &s) {
  // These lengths are growth factors only while the matrix axes are unit length. The axes keep
  // their directions, so a tilted box is not sheared.
  Flt ex = (matrix.x * s).length(), ey = (matrix.y * s).length(), ez = (matrix.z * s).length();
  Vec e(ex, ey, ez);
  box.min *= e;
  box.max *= e;
  matrix.pos *= s;
  return *this;
}

namespace {
// Moves the lengths of the matrix axes into the box, so the matrix stays orthonormal.
void NormalizeInto(OBox &o) {
  // normalize() returns the old length, so the world placement is kept: an axis of length 2 over
  // local 1..3 becomes a unit axis over 2..6.
  Vec e(o.matrix.x.normalize(), o.matrix.y.normalize(), o.matrix.z.normalize());
  o.box.min *= e;
  o.box.max *= e;
}
}  // namespace

OBox &OBox::mul(const Matrix3 &m, Bool normalized) {
  matrix.mul(m);
  if (!normalized) NormalizeInto(*this);
  return *this;
}

OBox &OBox::mul(const Matrix &m, Bool normalized) {
  matrix.mul(m);
  if (!normalized) NormalizeInto(*this);
  return *this;
}

// Curved solids.
Capsule &Capsule::operator*=(const Matrix &m) {
  pos *= m;
  // The axis is a direction, so only the 3x3 part applies; its stretch then goes into h.
  up *= static_cast<const Matrix3 &>(m);
  h *= up.normalize();
  r *= m.avgScale();
  return *this;
}

Capsule &Capsule::operator*=(const Vec &s) {
  Matrix3 frame;
  // The frame's y axis follows up and measures the height factor; x and z measure the radius. An
  // upright capsule scaled by (2, 3, 2) gets h * 3 and r * 2.
  frame.setUp(up).scale(s);
  h *= frame.y.length();
  r *= (frame.z.length() + frame.x.length()) / 2;
  pos *= s;
  return *this;
}

Torus &Torus::operator*=(const Matrix &m) {
  pos *= m;
  up *= static_cast<const Matrix3 &>(m);
  up.normalize();
  Flt s = m.maxScale();
  R *= s;
  r *= s;
  return *this;
}

Cone::operator Box() const {
  Box b(pos, pos);
  Vec top = pos + up * h;
  // A disc of radius r facing up reaches r * f along each axis: up (0.6, 0.8, 0) gives f (0.8,
  // 0.6, 1).
  Flt f[3] = {SqrtS(1 - up.x * up.x), SqrtS(1 - up.y * up.y), SqrtS(1 - up.z * up.z)};
  Flt p[3] = {pos.x, pos.y, pos.z}, t[3] = {top.x, top.y, top.z};
  Flt *lo[3] = {&b.min.x, &b.min.y, &b.min.z}, *hi[3] = {&b.max.x, &b.max.y, &b.max.z};
  for (Int i = 0; i < 3; ++i) {
    Widen(*lo[i], *hi[i], p[i] - r_low * f[i]);
    Widen(*lo[i], *hi[i], p[i] + r_low * f[i]);
    Widen(*lo[i], *hi[i], t[i] - r_high * f[i]);
    Widen(*lo[i], *hi[i], t[i] + r_high * f[i]);
  }
  return b;
}

Cone &Cone::operator*=(const Matrix &m) {
  pos *= m;
  up *= static_cast<const Matrix3 &>(m);
  h *= up.normalize();
  Flt s = m.maxScale();
  r_low *= s;
  r_high *= s;
  return *this;
}

Flt Cone::area() const {
  Flt lo = Min(r_low, r_high), hi = Max(r_low, r_high);
  // The pointed and the equal-radius cases come first, as the general one divides by hi - lo.
  if (lo == 0) return Pi * hi * (hi + std::sqrt(hi * hi + h * h));
  if (lo == hi) return 2 * Pi * hi * (hi + h);
  Flt d = lo * h / (hi - lo);  // the height of the missing tip
  Flt e = std::sqrt(hi * hi + Sqr(h + d));
  // The completed cone less its tip's side, plus the small cap. Radii 3 and 6 with h 4 give d 4, e
  // 10 and Pi * (96 - 6) = 90 Pi.
  return Pi * (hi * (e + hi) + lo * (lo - std::sqrt(lo * lo + d * d)));
}

// Pyramids.
void Pyramid::corners(Vec (&out)[5]) const {
  Vec b = pos + dir * h, right = Cross(perp, dir);
  Flt w = scale * h;
  Vec rw = right * w, pw = perp * w;
  out[0] = pos;
  // The base corners run around the square, so neighbours in the array share an edge.
  out[1] = b - rw + pw;
  out[2] = b + rw + pw;
  out[3] = b + rw - pw;
  out[4] = b - rw - pw;
}

void PyramidM::corners(VecD (&out)[5]) const {
  VecD d(dir), p(perp);
  VecD b = pos + d * Dbl(h), right = Cross(p, d);
  Dbl w = Dbl(scale) * h;
  VecD rw = right * w, pw = p * w;
  out[0] = pos;
  out[1] = b - rw + pw;
  out[2] = b + rw + pw;
  out[3] = b + rw - pw;
  out[4] = b - rw - pw;
}

Pyramid &Pyramid::operator*=(const Matrix &m) {
  OrientP::mul(m, false);
  fix();
  // scale is a ratio, so growing h alone widens the base in step.
  h *= m.maxScale();
  return *this;
}

Flt Pyramid::area() const {
  Flt b = 2 * scale * h;
  return b * (2 * std::sqrt(Sqr(b / 2) + h * h) + b);
}

Bool Cuts(const VecD &p, const PyramidM &pyramid) {
  VecD v = p - pyramid.pos;
  Dbl a = Dot(v, VecD(pyramid.dir));
  // The negated test also rejects a NaN distance.
  if (!(a >= 0) || a > pyramid.h) return false;
  Dbl limit = a * pyramid.scale;
  if (Abs(Dot(v, VecD(pyramid.perp))) > limit) return false;
  if (Abs(Dot(v, VecD(pyramid.cross()))) > limit) return false;
  return true;
}

// Triangles.
Tri::operator Box() const {
  Vec p[3] = {p0, p1, p2};
  Box b;
  FromPoints(b, p, 3);
  return b;
}

Tri2::operator Rect() const {
  Vec2 p[3] = {p0, p1, p2};
  Rect r;
  MinMax(p, 3, r.min, r.max);
  return r;
}

// The mirror of a placement; here because it needs the plane record.
MatrixM &MatrixM::mirror(const PlaneM &plane) {
  Matrix3::mirror(plane.normal);
  VecD n(plane.normal);
  // Signed distance to the plane; removing it twice takes a point from 3 in front to 3 behind,
  // given a unit normal.
  Dbl d = Dot(pos - plane.pos, n);
  pos -= n * (2 * d);
  return *this;
}
}  // namespace Ko
