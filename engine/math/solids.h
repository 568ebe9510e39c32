#pragma once
// Small solid records: extents, oriented boxes, balls, capsules, tubes, tori, cones, pyramids
// and planes, with their bounding boxes, corners, transforms, a few overlap and distance tests,
// areas and volumes. Their field order is the stored order of the shape record.
#include "engine/math/geometry.h"  // segments, triangles and quads
#include "engine/math/orient.h"
#include "engine/math/rect.h"

namespace Ko {
class String;
struct Color;
struct MeshBase;

// Eight-corner order everywhere: bit 0 of the index takes x from max, bit 1 y, bit 2 z.
constexpr Int BoxCorners = 8;

struct Extent {
  Vec ext;  // half sizes
  Vec pos;  // centre

  constexpr Extent() = default;
  constexpr Extent(const Vec &ext, const Vec &pos) : ext(ext), pos(pos) {}
  explicit Extent(const Box &box) : ext((box.max - box.min) * 0.5f), pos(box.min + ext) {}

  explicit operator Box() const { return Box(pos - ext, pos + ext); }

  // The extent of n points; false and the zero extent when there are none.
  Bool fromPoints(const Vec *points, Int n);
  // Grows to hold the box too.
  Extent &include(const Box &box);
  void corners(Vec (&out)[BoxCorners]) const;
  // The extent of the eight transformed corners.
  Extent &operator*=(const Matrix &m);
  // Touching extents overlap.
  Bool overlaps(const Extent &e) const {
    return Abs(pos.x - e.pos.x) <= ext.x + e.ext.x && Abs(pos.y - e.pos.y) <= ext.y + e.ext.y &&
           Abs(pos.z - e.pos.z) <= ext.z + e.ext.z;
  }
};

// Box operations beside the box record itself.
// The box of n points; false and the zero box when there are none.
Bool FromPoints(Box &box, const Vec *points, Int n);
// The box of a mesh part's positions; false and the zero box when it has none.
Bool FromMesh(Box &box, const MeshBase &mesh);
inline Box &Include(Box &box, const Box &other) { return box |= other; }
// Per axis: below min moves min, otherwise above max moves max.
inline Box &Include(Box &box, const Vec &p) {
  if (p.x < box.min.x) box.min.x = p.x; else if (p.x > box.max.x) box.max.x = p.x;
  if (p.y < box.min.y) box.min.y = p.y; else if (p.y > box.max.y) box.max.y = p.y;
  if (p.z < box.min.z) box.min.z = p.z; else if (p.z > box.max.z) box.max.z = p.z;
  return box;
}
inline Box &ExtendX(Box &box, Flt d) { box.min.x -= d; box.max.x += d; return box; }
inline Box &ExtendY(Box &box, Flt d) { box.min.y -= d; box.max.y += d; return box; }
inline Box &ExtendZ(Box &box, Flt d) { box.min.z -= d; box.max.z += d; return box; }
void Corners(const Box &box, Vec (&out)[BoxCorners]);
// The box of the eight transformed corners.
Box &operator*=(Box &box, const Matrix &m);
// Touching boxes overlap; a NaN coordinate fails.
inline Bool Overlaps(const Box &a, const Box &b) {
  return b.max.x >= a.min.x && !(b.min.x > a.max.x) && b.max.y >= a.min.y && !(b.min.y > a.max.y) &&
         b.max.z >= a.min.z && !(b.min.z > a.max.z);
}
// "Min: " min ", Max: " max.
String AsText(const Box &box);

// Squared distance from p to an extent placed by m, in world units (exact for perpendicular
// axes of any length).
Flt Dist2(const VecD &p, const Extent &e, const Matrix &m);
Flt Dist2(const VecD &p, const Extent &e, const MatrixM &m);
Dbl Dist2(const VecD &p, const Extent &e);

struct OBox {
  Box box;        // local
  Matrix matrix;  // local to world

  constexpr OBox() = default;
  constexpr OBox(const Box &box, const Matrix &matrix) : box(box), matrix(matrix) {}

  // The box of the transformed box, without going through the corners.
  explicit operator Box() const;
  Vec center() const { return box.center() * matrix; }
  void corners(Vec (&out)[BoxCorners]) const;
  // Along the world axes: the box takes the length each local axis gets, pos is scaled.
  OBox &operator*=(const Vec &s);
  OBox &operator*=(Flt s) {
    box.min *= s;
    box.max *= s;
    matrix.pos *= s;
    return *this;
  }
  // matrix = matrix.mul(m); unless normalized the axis lengths move into the box.
  OBox &mul(const Matrix3 &m, Bool normalized);
  OBox &mul(const Matrix &m, Bool normalized);
};

struct Ball {
  Flt r = 0;
  Vec pos;

  constexpr Ball() = default;
  constexpr Ball(Flt r, const Vec &pos) : r(r), pos(pos) {}
  explicit Ball(const Extent &e) : r(e.ext.length()), pos(e.pos) {}

  explicit operator Box() const { return Box(pos - Vec(r), pos + Vec(r)); }
  Ball &operator*=(const Matrix &m) {
    pos *= m;
    r *= m.maxScale();
    return *this;
  }
  Ball &operator*=(Flt s) {
    r *= s;
    pos *= s;
    return *this;
  }
};

// A ball with a double-precision centre, for the world's far-away positions.
struct BallM {
  Flt r = 0;
  VecD pos;

  constexpr BallM() = default;
  constexpr BallM(Flt r, const VecD &pos) : r(r), pos(pos) {}
  explicit BallM(const Ball &b) : r(b.r), pos(b.pos) {}
};
// Overlaps, touching included.
inline Bool Cuts(const Ball &a, const BallM &b) { return Dist2(VecD(a.pos), b.pos) <= Dbl(a.r + b.r) * (a.r + b.r); }
inline Bool Cuts(const BallM &a, const BallM &b) { return Dist2(a.pos, b.pos) <= Dbl(a.r + b.r) * (a.r + b.r); }
inline Bool Cuts(const VecD &point, const BallM &b) { return Dist2(point, b.pos) <= Dbl(b.r) * b.r; }
// Signed distance of the ball from the plane through point with the unit normal.
inline Flt DistPlane(const Ball &b, const Vec &point, const Vec &normal) { return Dot(b.pos - point, normal) - b.r; }
inline Dbl DistPlane(const BallM &b, const VecD &point, const Vec &normal) {
  return Dot(b.pos - point, VecD(normal)) - b.r;
}

struct Circle {
  Flt r = 0;
  Vec2 pos;

  constexpr Circle() = default;
  constexpr Circle(Flt r, const Vec2 &pos) : r(r), pos(pos) {}

  // Through the immediate-mode batcher, in screen units, joining an open 2D flat batch: a fan of
  // triangles or a closed line; 96 segments for a negative count, at least 3.
  void draw(const Color &color, Bool fill = true, Int segments = -1) const;
};

// Capsule and tube share their layout and their transforms.
struct Capsule {
  Flt r = 0, h = 0;  // a capsule's h includes both caps
  Vec pos;           // centre
  Vec up;            // unit axis

  constexpr Capsule() = default;
  constexpr Capsule(Flt r, Flt h, const Vec &pos, const Vec &up) : r(r), h(h), pos(pos), up(up) {}

  Capsule &operator*=(const Matrix &m);
  // Along the world axes; up keeps its direction.
  Capsule &operator*=(const Vec &s);
  Capsule &operator*=(Flt s) {
    r *= s;
    h *= s;
    pos *= s;
    return *this;
  }
};

struct Tube : Capsule {
  using Capsule::Capsule;
  Tube &operator*=(const Matrix &m) { return static_cast<Tube &>(Capsule::operator*=(m)); }
  Tube &operator*=(const Vec &s) { return static_cast<Tube &>(Capsule::operator*=(s)); }
  Tube &operator*=(Flt s) { return static_cast<Tube &>(Capsule::operator*=(s)); }
};

struct Torus {
  Flt R = 0;  // main radius
  Flt r = 0;  // tube radius
  Vec pos;
  Vec up;

  constexpr Torus() = default;
  constexpr Torus(Flt R, Flt r, const Vec &pos, const Vec &up) : R(R), r(r), pos(pos), up(up) {}

  Torus &operator*=(const Matrix &m);
  Torus &operator*=(Flt s) {
    R *= s;
    r *= s;
    pos *= s;
    return *this;
  }
};

struct Cone {
  Flt r_low = 0;   // at pos
  Flt r_high = 0;  // at pos + up*h
  Flt h = 0;
  Vec pos;  // base centre
  Vec up;

  constexpr Cone() = default;
  constexpr Cone(Flt r_low, Flt r_high, Flt h, const Vec &pos, const Vec &up)
      : r_low(r_low), r_high(r_high), h(h), pos(pos), up(up) {}

  explicit operator Box() const;
  Cone &operator*=(const Matrix &m);
  Cone &operator*=(Flt s) {
    r_low *= s;
    r_high *= s;
    h *= s;
    pos *= s;
    return *this;
  }
  // The whole surface, both caps included.
  Flt area() const;
};

// dir points from the apex (pos) to the base; scale is the half side of the base per unit of
// height.
struct Pyramid : OrientP {
  Flt scale = 0, h = 0;

  constexpr Pyramid() = default;
  constexpr Pyramid(const OrientP &o, Flt scale, Flt h) : OrientP(o), scale(scale), h(h) {}

  // The apex, then the four base corners.
  void corners(Vec (&out)[5]) const;
  Pyramid &operator*=(const Matrix &m);
  Pyramid &operator*=(Flt s) {
    pos *= s;
    h *= s;
    return *this;
  }
  // Base plus the four sides.
  Flt area() const;
};

struct PyramidM : OrientM {
  Flt scale = 0, h = 0;

  constexpr PyramidM() = default;
  constexpr PyramidM(const OrientM &o, Flt scale, Flt h) : OrientM(o), scale(scale), h(h) {}

  void corners(VecD (&out)[5]) const;
  Flt volume() const { return Sqr(2 * scale * h) * h * 0.33333334f; }
};
// Inside or on the surface.
Bool Cuts(const VecD &p, const PyramidM &pyramid);

struct Plane {
  Vec pos;
  Vec normal;  // unit

  constexpr Plane() = default;
  constexpr Plane(const Vec &pos, const Vec &normal) : pos(pos), normal(normal) {}
};

struct PlaneM {
  VecD pos;
  Vec normal;

  constexpr PlaneM() = default;
  constexpr PlaneM(const VecD &pos, const Vec &normal) : pos(pos), normal(normal) {}
};
}  // namespace Ko
