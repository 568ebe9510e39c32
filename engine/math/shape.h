#pragma once
// One value that holds any of the geometric records: physics actors, particle emitters, mesh
// primitives and object assets are built from it. The kind numbers are stored in files.
#include <new>

#include "engine/math/solids.h"

namespace Ko {
class File;
class String;

enum ShapeKind : Byte {
  SHAPE_NONE = 0,
  SHAPE_POINT = 1,
  SHAPE_EDGE = 2,
  SHAPE_RECT = 3,
  SHAPE_BOX = 4,
  SHAPE_OBOX = 5,
  SHAPE_CIRCLE = 6,
  SHAPE_BALL = 7,
  SHAPE_CAPSULE = 8,
  SHAPE_TUBE = 9,
  SHAPE_TORUS = 10,
  SHAPE_CONE = 11,
  SHAPE_PYRAMID = 12,
  SHAPE_PLANE = 13,
  SHAPE_KINDS = 14,  // 14 to 255 are invalid
};

struct Shape {
  ShapeKind kind;
  union {
    Vec point;
    Edge edge;
    Rect rect;
    Box box;
    OBox obox;
    Circle circle;
    Ball ball;
    Capsule capsule;
    Tube tube;
    Torus torus;
    Cone cone;
    Pyramid pyramid;
    Plane plane;
  };

  // None, with every member byte zero.
  Shape() : kind(SHAPE_NONE), obox() {}
  Shape(const Vec &v) : Shape() { set(SHAPE_POINT, point, v); }
  Shape(const Edge &e) : Shape() { set(SHAPE_EDGE, edge, e); }
  Shape(const Rect &r) : Shape() { set(SHAPE_RECT, rect, r); }
  Shape(const Box &b) : Shape() { set(SHAPE_BOX, box, b); }
  Shape(const OBox &o) : Shape() { set(SHAPE_OBOX, obox, o); }
  Shape(const Circle &c) : Shape() { set(SHAPE_CIRCLE, circle, c); }
  Shape(const Ball &b) : Shape() { set(SHAPE_BALL, ball, b); }
  Shape(const Capsule &c) : Shape() { set(SHAPE_CAPSULE, capsule, c); }
  Shape(const Tube &t) : Shape() { set(SHAPE_TUBE, tube, t); }
  Shape(const Torus &t) : Shape() { set(SHAPE_TORUS, torus, t); }
  Shape(const Cone &c) : Shape() { set(SHAPE_CONE, cone, c); }
  Shape(const Pyramid &p) : Shape() { set(SHAPE_PYRAMID, pyramid, p); }
  Shape(const Plane &p) : Shape() { set(SHAPE_PLANE, plane, p); }

  // "Point", "Edge" ... for kinds 1 to 13, else null.
  static const Char *KindName(Byte kind);
  // Bytes of the member in the stored form; 0 for none and invalid kinds.
  static Int MemberSize(Byte kind);
  // Circle, Ball, Capsule, Tube, Torus and Cone, which mesh builders tessellate.
  static Bool isCurved(Byte kind) { return kind >= SHAPE_CIRCLE && kind <= SHAPE_CONE; }
  Bool isCurved() const { return isCurved(kind); }

  // A version byte 0, the kind byte and the member's floats. False (after the two header bytes)
  // for an invalid kind, else the file's ok state.
  Bool save(File &f) const;
  // True only for version 0, a valid kind and every byte read; any failure leaves kind none.
  Bool load(File &f);

  // Numbers with three decimals; with the name: "Ball(Radius: ...)". None gives the empty text.
  String asText(Bool withName = false) const;

  explicit operator Box() const;
  Vec center() const;
  // Moves the shape so that its centre lands on p.
  Shape &setCenter(const Vec &p) { return *this += p - center(); }
  // The placement of the shape's frame.
  Matrix matrix() const;

  // A plane never moves, scales or turns; rectangles and circles do not turn.
  Shape &operator+=(const Vec &v);
  Shape &operator*=(Flt s);
  // Along the world axes; the round kinds take the average factor.
  Shape &operator*=(const Vec &s);
  Shape &operator*=(const Matrix &m);
  Shape operator*(const Vec &s) const {
    Shape r(*this);
    return r *= s;
  }
  Shape operator*(const Matrix &m) const {
    Shape r(*this);
    return r *= m;
  }

 private:
  // Makes member the active one; the bytes past it stay as they were (zero from construction).
  template <typename T> void set(ShapeKind k, T &member, const T &value) {
    kind = k;
    new (&member) T(value);
  }
};
}  // namespace Ko
