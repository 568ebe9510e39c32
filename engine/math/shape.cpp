/*
 * Implements a shape that holds one of several geometric kinds in shared storage, with kind
 * telling which member is live. Nearly every operation switches on kind and touches that member
 * alone, so changing kind without filling its member would reinterpret the old bytes. Saving and
 * loading copy the member's raw bytes, with sizes from one table; the conversions derive a box,
 * centre or matrix, and the operators move, scale or transform the shape in place. A new kind
 * needs an entry in both tables and a case in the switches it supports.
 */
#include "engine/math/shape.h"

#include <bit>

#include "engine/core/log.h"
#include "engine/core/string.h"
#include "engine/io/file.h"
#include "engine/math/text_vec.h"

namespace Ko {
// The stored form is the members' floats as they lie in memory.
static_assert(std::endian::native == std::endian::little);
// Stored files depend on these sizes. A member that grows or gains padding stops the build here
// instead of silently changing the format.
static_assert(sizeof(Vec) == 12 && sizeof(Edge) == 24 && sizeof(Rect) == 16 && sizeof(Box) == 24 &&
              sizeof(OBox) == 72 && sizeof(Circle) == 12 && sizeof(Ball) == 16 && sizeof(Capsule) == 32 &&
              sizeof(Tube) == 32 && sizeof(Torus) == 32 && sizeof(Cone) == 36 && sizeof(Pyramid) == 44 &&
              sizeof(Plane) == 24);

namespace {
// Indexed by kind, as is the name table below, so both must follow the order of the enumeration.
// Kind 0 has no member, hence size 0 and a null name.
constexpr Byte MemberSizes[SHAPE_KINDS] = {0, 12, 24, 16, 24, 72, 12, 16, 32, 32, 32, 36, 44, 24};
const Char *const KindNames[SHAPE_KINDS] = {
    nullptr,  u"Point",  u"Edge",    u"Rectangle", u"Box",  u"OrientedBox", u"Circle",
    u"Ball",  u"Capsule", u"Tube", u"Torus",     u"Cone", u"Pyramid",     u"Plane"};

inline Vec Mid(const Vec &a, const Vec &b) { return (a + b) * 0.5f; }
inline Vec2 Mid(const Vec2 &a, const Vec2 &b) { return (a + b) * 0.5f; }

// The box of two points.
Box Bounds(const Vec &a, const Vec &b) {
  Vec p[2] = {a, b};
  Box box;
  MinMax(p, 2, box.min, box.max);
  return box;
}

void AppendCapsuleText(String &s, const Capsule &c) {
  s += u"Radius: ";
  s += c.r;
  s += u", Height: ";
  s += c.h;
  s += u", Pos: ";
  s += c.pos;
  s += u", Up: ";
  s += c.up;
}
}  // namespace

const Char *Shape::KindName(Byte k) { return k < SHAPE_KINDS ? KindNames[k] : nullptr; }
Int Shape::MemberSize(Byte k) { return k < SHAPE_KINDS ? MemberSizes[k] : 0; }

// Writes a zero version byte, the kind and then the live member. An unknown kind returns false,
// though its two header bytes are already in the file by then.
Bool Shape::save(File &f) const {
  const Byte header[2] = {0, kind};
  f.put(header, 2);
  if (kind >= SHAPE_KINDS) return false;
  // The members share their storage, so the address of point is the start of whichever one is
  // live.
  if (Int n = MemberSize(kind)) f.put(&point, n);
  return f.ok;
}

// On failure the shape is reset to a default one and a line is logged; the previous value is not
// kept.
Bool Shape::load(File &f) {
  UInt version = 0;
  Byte k = 0;
  f.getUInt(version);
  f.get(&k, 1);
  if (f.ok && version == 0 && k < SHAPE_KINDS) {
    // Read into a temporary, so data that ends early never leaves a half-filled member in this
    // shape.
    Shape s;
    s.kind = ShapeKind(k);
    if (Int n = MemberSize(k)) f.get(&s.point, n);
    if (f.ok) {
      *this = s;
      return true;
    }
  }
  *this = Shape();
  WriteLogLine(String(u"Can't load Shape: version ") + version + u", kind " + Int(k) + (f.ok ? u"" : u", data ends early"));
  return false;
}

String Shape::asText(Bool withName) const {
  String s;
  switch (kind) {
    case SHAPE_POINT: s += point; break;
    case SHAPE_EDGE:
      s += u"Point0: ";
      s += edge.p0;
      s += u", Point1: ";
      s += edge.p1;
      break;
    case SHAPE_RECT:
      s += u"Min: ";
      s += rect.min;
      s += u", Max: ";
      s += rect.max;
      break;
    case SHAPE_BOX: s = AsText(box); break;
    case SHAPE_OBOX: s = AsText(obox.box); break;  // the matrix is not written
    case SHAPE_CIRCLE:
      s += u"Radius: ";
      s += circle.r;
      s += u", Pos: ";
      s += circle.pos;
      break;
    case SHAPE_BALL:
      s += u"Radius: ";
      s += ball.r;
      s += u", Pos: ";
      s += ball.pos;
      break;
    case SHAPE_CAPSULE: AppendCapsuleText(s, capsule); break;
    case SHAPE_TUBE: AppendCapsuleText(s, tube); break;
    case SHAPE_TORUS:
      s += u"MainRadius: ";
      s += torus.R;
      s += u", TubeRadius: ";
      s += torus.r;
      s += u", Pos: ";
      s += torus.pos;
      s += u", Up: ";
      s += torus.up;
      break;
    case SHAPE_CONE:
      s += u"LowerRadius: ";
      s += cone.r_low;
      s += u", HigherRadius: ";
      s += cone.r_high;
      s += u", Height: ";
      s += cone.h;
      s += u", Pos: ";
      s += cone.pos;
      s += u", Up: ";
      s += cone.up;
      break;
    case SHAPE_PYRAMID:  // perp is not written
      s += u"Scale: ";
      s += pyramid.scale;
      s += u", Height: ";
      s += pyramid.h;
      s += u", Pos: ";
      s += pyramid.pos;
      s += u", Dir: ";
      s += pyramid.dir;
      break;
    case SHAPE_PLANE:
      s += u"Pos: ";
      s += plane.pos;
      s += u", Normal: ";
      s += plane.normal;
      break;
    // Leaves before the name is looked up, since a kind without a case here may have a null name.
    default: return s;
  }
  if (!withName) return s;
  String named = KindName(kind);
  named += Char(u'(');
  named += s;
  named += Char(u')');
  return named;
}

Shape::operator Box() const {
  switch (kind) {
    case SHAPE_POINT: return Box(point, point);
    case SHAPE_EDGE: return Bounds(edge.p0, edge.p1);
    // Flat kinds lie in the plane z = 0, so their boxes have no depth.
    case SHAPE_RECT: return Box(Vec(rect.min, 0), Vec(rect.max, 0));
    case SHAPE_BOX: return box;
    case SHAPE_OBOX: return Box(obox);
    case SHAPE_CIRCLE:
      return Box(Vec(circle.pos.x - circle.r, circle.pos.y - circle.r, 0),
                 Vec(circle.pos.x + circle.r, circle.pos.y + circle.r, 0));
    case SHAPE_BALL: return Box(ball);
    case SHAPE_CAPSULE: {
      // The height includes both round caps, so the inner segment reaches h / 2 - r from the
      // centre. With h 4, r 1 and up along y the segment ends at y -1 and 1, and extending by r
      // gives -2 and 2.
      Vec d = capsule.up * (capsule.h * 0.5f - capsule.r);
      return Bounds(capsule.pos - d, capsule.pos + d).extend(capsule.r);
    }
    case SHAPE_TUBE: {
      Vec d = tube.up * (tube.h * 0.5f);
      Box b = Bounds(tube.pos - d, tube.pos + d);
      // A disc of radius r with unit normal up reaches r * sqrt(1 - up.x^2) along x, and likewise
      // for y and z. For up along y and r 1 this is (1, 0, 1): the flat ends add nothing along the
      // axis. SqrtS turns a slightly negative value from rounding into 0 rather than NaN.
      Vec w(tube.r * SqrtS(1 - tube.up.x * tube.up.x), tube.r * SqrtS(1 - tube.up.y * tube.up.y),
            tube.r * SqrtS(1 - tube.up.z * tube.up.z));
      b.min -= w;
      b.max += w;
      return b;
    }
    case SHAPE_TORUS: {
      const Vec &u = torus.up;
      // The ring of radius R reaches as far as a disc would, and the tube adds r on every axis.
      // With R 3, r 1 and up along z the half size is (4, 4, 1).
      Vec w(torus.R * SqrtS(1 - u.x * u.x) + torus.r, torus.R * SqrtS(1 - u.y * u.y) + torus.r,
            torus.R * SqrtS(1 - u.z * u.z) + torus.r);
      return Box(torus.pos - w, torus.pos + w);
    }
    case SHAPE_CONE: return Box(cone);
    case SHAPE_PYRAMID: {
      // The box of the five corner points encloses the whole pyramid, because it is convex.
      Vec c[5];
      pyramid.corners(c);
      Box b;
      MinMax(c, 5, b.min, b.max);
      return b;
    }
    // A plane has no finite extent and gets the default box, as does a shape without a kind.
    default: return Box();
  }
}

Vec Shape::center() const {
  switch (kind) {
    case SHAPE_POINT: return point;
    case SHAPE_EDGE: return Mid(edge.p0, edge.p1);
    case SHAPE_RECT: return Vec(Mid(rect.min, rect.max), 0);
    case SHAPE_BOX: return Mid(box.min, box.max);
    case SHAPE_OBOX: return obox.center();
    case SHAPE_CIRCLE: return Vec(circle.pos, 0);
    case SHAPE_BALL: return ball.pos;
    case SHAPE_CAPSULE: return capsule.pos;
    case SHAPE_TUBE: return tube.pos;
    case SHAPE_TORUS: return torus.pos;
    case SHAPE_CONE: return cone.pos;        // the base centre
    case SHAPE_PYRAMID: return pyramid.pos;  // the apex
    default: return Vec();
  }
}

// A placement whose origin matches center() for most kinds; an edge starts at p0 instead of its
// middle, and a plane gives its own position. Kinds with an axis are oriented by it, the oriented
// box by its own matrix, and the rest are only translated.
Matrix Shape::matrix() const {
  Matrix m;
  switch (kind) {
    case SHAPE_POINT: return Matrix(point);
    case SHAPE_EDGE: {
      Vec d = edge.p1 - edge.p0;
      // Only the direction enters the matrix; the length of the edge is dropped.
      d.normalize();
      return m.setPosDir(edge.p0, d);
    }
    case SHAPE_RECT: return Matrix(Vec(Mid(rect.min, rect.max), 0));
    case SHAPE_BOX: return Matrix(Mid(box.min, box.max));
    case SHAPE_OBOX: return Matrix(obox.matrix, obox.center());
    case SHAPE_CIRCLE: return Matrix(Vec(circle.pos, 0));
    case SHAPE_BALL: return Matrix(ball.pos);
    case SHAPE_CAPSULE: return m.setPosUp(capsule.pos, capsule.up);
    case SHAPE_TUBE: return m.setPosUp(tube.pos, tube.up);
    case SHAPE_TORUS: return m.setPosUp(torus.pos, torus.up);
    case SHAPE_CONE: return m.setPosUp(cone.pos, cone.up);
    case SHAPE_PYRAMID: return Matrix(static_cast<const OrientP &>(pyramid));
    case SHAPE_PLANE: return m.setPosUp(plane.pos, plane.normal);
    default: return m.identity();
  }
}

Shape &Shape::operator+=(const Vec &v) {
  switch (kind) {
    case SHAPE_POINT: point += v; break;
    case SHAPE_EDGE:
      edge.p0 += v;
      edge.p1 += v;
      break;
    case SHAPE_RECT: rect += v.xy(); break;
    case SHAPE_BOX:
      box.min += v;
      box.max += v;
      break;
    // The box inside is relative to the matrix, so moving the matrix alone moves the whole;
    // shifting the box too would count v twice.
    case SHAPE_OBOX: obox.matrix.pos += v; break;
    case SHAPE_CIRCLE: circle.pos += v.xy(); break;
    case SHAPE_BALL: ball.pos += v; break;
    case SHAPE_CAPSULE: capsule.pos += v; break;
    case SHAPE_TUBE: tube.pos += v; break;
    case SHAPE_TORUS: torus.pos += v; break;
    case SHAPE_CONE: cone.pos += v; break;
    case SHAPE_PYRAMID: pyramid.pos += v; break;
    default: break;
  }
  return *this;
}

Shape &Shape::operator*=(Flt s) {
  switch (kind) {
    case SHAPE_POINT: point *= s; break;
    case SHAPE_EDGE:
      edge.p0 *= s;
      edge.p1 *= s;
      break;
    case SHAPE_RECT:
      rect.min *= s;
      rect.max *= s;
      break;
    case SHAPE_BOX:
      box.min *= s;
      box.max *= s;
      break;
    case SHAPE_OBOX: obox *= s; break;
    case SHAPE_CIRCLE:
      circle.r *= s;
      circle.pos *= s;
      break;
    case SHAPE_BALL: ball *= s; break;
    case SHAPE_CAPSULE: capsule *= s; break;
    case SHAPE_TUBE: tube *= s; break;
    case SHAPE_TORUS: torus *= s; break;
    case SHAPE_CONE: cone *= s; break;
    case SHAPE_PYRAMID: pyramid *= s; break;
    default: break;
  }
  return *this;
}

// Scales by axis where the member can take it. Kinds that must keep a round or square section use
// the mean of the three factors, so (1, 2, 3) scales a ball by about 2.
Shape &Shape::operator*=(const Vec &s) {
  switch (kind) {
    case SHAPE_POINT: point *= s; break;
    case SHAPE_EDGE:
      edge.p0 *= s;
      edge.p1 *= s;
      break;
    case SHAPE_RECT:
      rect.min *= s.xy();
      rect.max *= s.xy();
      break;
    case SHAPE_BOX:
      box.min *= s;
      box.max *= s;
      break;
    case SHAPE_OBOX: obox *= s; break;
    case SHAPE_CAPSULE: capsule *= s; break;
    case SHAPE_TUBE: tube *= s; break;
    case SHAPE_CIRCLE:
    case SHAPE_BALL:
    case SHAPE_TORUS:
    case SHAPE_CONE:
    // Passes a single float, which selects the uniform operator above and not this one again.
    case SHAPE_PYRAMID: *this *= (s.x + s.y + s.z) * 0.33333334f; break;
    default: break;
  }
  return *this;
}

// The kind never changes, so a result that the member cannot express exactly, such as a rotated
// axis-aligned box, is left to that member's own operator.
Shape &Shape::operator*=(const Matrix &m) {
  switch (kind) {
    case SHAPE_POINT: point *= m; break;
    case SHAPE_EDGE:
      edge.p0 *= m;
      edge.p1 *= m;
      break;
    case SHAPE_BOX: box *= m; break;
    case SHAPE_OBOX: obox.mul(m, false); break;
    case SHAPE_BALL: ball *= m; break;
    case SHAPE_CAPSULE: capsule *= m; break;
    case SHAPE_TUBE: tube *= m; break;
    case SHAPE_TORUS: torus *= m; break;
    case SHAPE_CONE: cone *= m; break;
    case SHAPE_PYRAMID: pyramid *= m; break;
    default: break;  // rectangles, circles and planes stay
  }
  return *this;
}
}  // namespace Ko
