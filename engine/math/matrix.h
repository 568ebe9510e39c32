#pragma once
// Affine transforms. Rows are the images of the unit axes and a vector is a row:
// v.x*x + v.y*y + v.z*z (+ pos for a point). a.mul(b) applies a first and then b.
// MatrixM keeps its rotation in float and its position in double, for placement far from the
// origin. Every product may write into either of its inputs.
#include "engine/math/vec.h"

namespace Ko {
struct Matrix;
struct MatrixM;
struct Matrix4;
struct Orient;
struct OrientP;
struct OrientM;
struct Quaternion;
struct PlaneM;

struct Matrix3 {
  Vec x, y, z;

  constexpr Matrix3() = default;
  constexpr Matrix3(const Vec &x, const Vec &y, const Vec &z) : x(x), y(y), z(z) {}
  // Diagonal (s, s, s).
  constexpr explicit Matrix3(Flt s) : x(s, 0, 0), y(0, s, 0), z(0, 0, s) {}
  // x = cross(perp, dir), y = perp, z = dir.
  explicit Matrix3(const Orient &o);
  // Need not be a unit quaternion: the norm is divided out.
  explicit Matrix3(const Quaternion &q);

  Matrix3 &identity() {
    x = Vec(1, 0, 0);
    y = Vec(0, 1, 0);
    z = Vec(0, 0, 1);
    return *this;
  }
  Matrix3 &zero() {
    x = y = z = Vec();
    return *this;
  }

  // This, then b.
  void mul(const Matrix3 &b, Matrix3 &dest) const;
  Matrix3 &mul(const Matrix3 &b) {
    mul(b, *this);
    return *this;
  }
  // This times the transpose of b: this expressed in the space of an orthonormal b.
  void divNormalized(const Matrix3 &b, Matrix3 &dest) const;
  Matrix3 &divNormalized(const Matrix3 &b) {
    divNormalized(b, *this);
    return *this;
  }
  // The transpose; unless normalized, each of its rows divided by its squared length (rows of
  // length 0 stay). Exact for rotations followed by a scale along the world axes.
  void inverse(Matrix3 &dest, Bool normalized = false) const;
  Matrix3 &inverse(Bool normalized = false) {
    inverse(*this, normalized);
    return *this;
  }

  // Unit rows, x first; a zero row makes the whole matrix the identity.
  Matrix3 &normalize();
  // Rows divided by their squared lengths (zero rows stay): the matrix for normals.
  Matrix3 &inverseScale();

  // Along the world axes, after the rotation: every row times s component-wise.
  Matrix3 &scale(const Vec &s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Matrix3 &scale(Flt s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // Along the matrix's own axes: row x times s.x and so on.
  Matrix3 &scaleL(const Vec &s) {
    x *= s.x;
    y *= s.y;
    z *= s.z;
    return *this;
  }
  // The component of every row along the unit direction d times s.
  Matrix3 &scale(const Vec &d, Flt s) {
    Flt f = s - 1;
    x += d * (Dot(x, d) * f);
    y += d * (Dot(y, d) * f);
    z += d * (Dot(z, d) * f);
    return *this;
  }

  Vec scale2() const { return Vec(x.length2(), y.length2(), z.length2()); }
  Vec axisLengths() const { return Vec(x.length(), y.length(), z.length()); }
  Flt maxScale() const { return std::sqrt(Max(x.length2(), Max(y.length2(), z.length2()))); }
  Flt avgScale() const { return (x.length() + y.length() + z.length()) * 0.33333334f; }

  // Sums of weighted bone matrices.
  Matrix3 &operator+=(const Matrix3 &m) {
    x += m.x;
    y += m.y;
    z += m.z;
    return *this;
  }

  // Each row reflected across the plane through the origin of unit normal n.
  Matrix3 &mirror(const Vec &n) {
    x = Reflect(x, n);
    y = Reflect(y, n);
    z = Reflect(z, n);
    return *this;
  }

  // Builders: each overwrites the rotation.
  Matrix3 &setRotateX(Flt angle);
  Matrix3 &setRotateY(Flt angle);
  Matrix3 &setRotateZ(Flt angle);
  // setRotateX(a), then a turn about the world y axis by b.
  Matrix3 &setRotateXY(Flt a, Flt b);
  // About an axis of unit length; positive turns counter-clockwise seen from its tip.
  Matrix3 &setRotate(const Vec &axis, Flt angle);
  // Turns the unit vector from onto to. Parallel or opposite vectors give the identity.
  Matrix3 &setRotation(const Vec &from, const Vec &to);
  // Frames from unit vectors; the missing axis comes from PerpN, the third is a cross product.
  Matrix3 &setDir(const Vec &dir);
  Matrix3 &setUp(const Vec &up);
  Matrix3 &setRight(const Vec &right);
  Matrix3 &setDirUp(const Vec &dir, const Vec &up);
  // The six faces of primitive meshes; 4 and anything above 5 is the identity.
  Matrix3 &setCubeFace(Byte face);

  // Rotations in place about the world axes. A zero angle of either sign leaves every bit.
  Matrix3 &rotateX(Flt angle);
  Matrix3 &rotateY(Flt angle);
  Matrix3 &rotateZ(Flt angle);
  // About the matrix's own y or z axis.
  Matrix3 &rotateYL(Flt angle);
  Matrix3 &rotateZL(Flt angle);
  Matrix3 &rotate(const Vec &axis, Flt angle);
  Matrix3 &rotateXY(Flt a, Flt b);

  // (x, y, z) with this = setRotateZ(z), then about world x by x, then about world y by y.
  Vec angles() const;
};

struct Matrix : Matrix3 {
  Vec pos;

  constexpr Matrix() = default;
  constexpr Matrix(const Matrix3 &m, const Vec &pos) : Matrix3(m), pos(pos) {}
  // Identity rotation at pos.
  constexpr explicit Matrix(const Vec &pos) : Matrix3(1.0f), pos(pos) {}
  constexpr Matrix(Flt x, Flt y, Flt z) : Matrix3(1.0f), pos(x, y, z) {}
  constexpr explicit Matrix(const Matrix3 &m) : Matrix3(m) {}
  // Diagonal scale at the origin.
  constexpr explicit Matrix(Flt s) : Matrix3(s) {}
  // Diagonal (scale.x, scale.y, scale.z) at pos.
  constexpr Matrix(const Vec &scale, const Vec &pos)
      : Matrix3(Vec(scale.x, 0, 0), Vec(0, scale.y, 0), Vec(0, 0, scale.z)), pos(pos) {}
  explicit Matrix(const OrientP &o);

  Matrix &identity() {
    Matrix3::identity();
    pos = Vec();
    return *this;
  }
  Matrix &zero() {
    Matrix3::zero();
    pos = Vec();
    return *this;
  }
  Matrix &setScalePos(Flt scale, const Vec &p) {
    x = Vec(scale, 0, 0);
    y = Vec(0, scale, 0);
    z = Vec(0, 0, scale);
    pos = p;
    return *this;
  }

  void mul(const Matrix &b, Matrix &dest) const;
  Matrix &mul(const Matrix &b) {
    mul(b, *this);
    return *this;
  }
  // The position is rotated, nothing is added.
  void mul(const Matrix3 &b, Matrix &dest) const;
  Matrix &mul(const Matrix3 &b) {
    mul(b, *this);
    return *this;
  }
  // b's position is added in double and the sum rounded to float.
  void mul(const MatrixM &b, Matrix &dest) const;
  Matrix &mul(const MatrixM &b) {
    mul(b, *this);
    return *this;
  }
  // As a 4x4 with the last column (0, 0, 0, 1).
  void mul(const Matrix4 &b, Matrix4 &dest) const;

  void divNormalized(const Matrix &b, Matrix &dest) const;
  Matrix &divNormalized(const Matrix &b) {
    divNormalized(b, *this);
    return *this;
  }
  void inverse(Matrix &dest, Bool normalized = false) const;
  Matrix &inverse(Bool normalized = false) {
    inverse(*this, normalized);
    return *this;
  }

  // Applies m about the point c.
  Matrix &mulAround(const Vec &c, const Matrix &m);
  // The position that makes the rotation turn about p and keep p in place.
  Matrix &setPosAround(const Vec &p);

  using Matrix3::scale;
  // All twelve values, the position included.
  Matrix &scale(Flt s) {
    Matrix3::scale(s);
    pos *= s;
    return *this;
  }

  Matrix &setPosDir(const Vec &p, const Vec &dir) {
    setDir(dir);
    pos = p;
    return *this;
  }
  Matrix &setPosUp(const Vec &p, const Vec &up) {
    setUp(up);
    pos = p;
    return *this;
  }
  Matrix &setPosRight(const Vec &p, const Vec &right) {
    setRight(right);
    pos = p;
    return *this;
  }
  Matrix &setPosDirUp(const Vec &p, const Vec &dir, const Vec &up) {
    setDirUp(dir, up);
    pos = p;
    return *this;
  }

  // About the world y axis, the position included.
  Matrix &rotateY(Flt angle);
  // About a unit axis through the origin, the position included.
  Matrix &rotate(const Vec &axis, Flt angle);
};

struct MatrixM : Matrix3 {
  VecD pos;

  constexpr MatrixM() = default;
  constexpr MatrixM(const Matrix3 &m, const VecD &pos) : Matrix3(m), pos(pos) {}
  constexpr explicit MatrixM(const Matrix &m) : Matrix3(m), pos(m.pos) {}
  constexpr explicit MatrixM(const VecD &pos) : Matrix3(1.0f), pos(pos) {}
  constexpr MatrixM(Dbl x, Dbl y, Dbl z) : Matrix3(1.0f), pos(x, y, z) {}
  // Diagonal scale at pos.
  constexpr MatrixM(Flt scale, const VecD &pos) : Matrix3(scale), pos(pos) {}
  explicit MatrixM(const OrientM &o);

  MatrixM &identity() {
    Matrix3::identity();
    pos = VecD();
    return *this;
  }

  // The position in double.
  void mul(const MatrixM &b, MatrixM &dest) const;
  MatrixM &mul(const MatrixM &b) {
    mul(b, *this);
    return *this;
  }
  // In double, rounded to float at the end.
  void mul(const MatrixM &b, Matrix &dest) const;
  // b's position added in double (without this form a Matrix would bind to the Matrix3 one).
  void mul(const Matrix &b, MatrixM &dest) const;
  MatrixM &mul(const Matrix &b) {
    mul(b, *this);
    return *this;
  }
  // The position is rotated in double, nothing is added.
  void mul(const Matrix3 &b, MatrixM &dest) const;
  MatrixM &mul(const Matrix3 &b) {
    mul(b, *this);
    return *this;
  }
  // The placement of this relative to an orthonormal b, in float.
  void divNormalized(const MatrixM &b, Matrix &dest) const;
  void inverse(MatrixM &dest, Bool normalized = false) const;
  MatrixM &inverse(Bool normalized = false) {
    inverse(*this, normalized);
    return *this;
  }

  // The rotation and the position reflected across the plane.
  MatrixM &mirror(const PlaneM &plane);

  MatrixM &setPosDirUp(const VecD &p, const Vec &dir, const Vec &up) {
    setDirUp(dir, up);
    pos = p;
    return *this;
  }
  // About the world z axis, the position included (in double).
  MatrixM &rotateZ(Flt angle);
  // The position is turned with the rows, in double.
  MatrixM &rotateXY(Flt a, Flt b);

  // Exact; an unordered pair (a NaN) counts as equal.
  Bool operator!=(const MatrixM &m) const {
    return x != m.x || y != m.y || z != m.z || pos != m.pos;
  }
  Bool operator==(const MatrixM &m) const { return !(*this != m); }
};

// Projection and shadow-map matrices: a point (x, y, z, 1) times the four rows.
struct Matrix4 {
  Vec4 x, y, z, w;

  constexpr Matrix4() = default;
  constexpr Matrix4(const Vec4 &x, const Vec4 &y, const Vec4 &z, const Vec4 &w) : x(x), y(y), z(z), w(w) {}

  Matrix4 &identity() {
    x = Vec4(1, 0, 0, 0);
    y = Vec4(0, 1, 0, 0);
    z = Vec4(0, 0, 1, 0);
    w = Vec4(0, 0, 0, 1);
    return *this;
  }

  void mul(const Matrix4 &b, Matrix4 &dest) const;
  Matrix4 &mul(const Matrix4 &b) {
    mul(b, *this);
    return *this;
  }
};

// The Matrix t with from.mul(t) = to.
Matrix GetTransform(const Matrix &from, const Matrix &to);

// Transforms of vectors. These are the hot operations of the engine, so they live here, inline,
// where the matrix types are complete.
inline Vec Rotate(const Vec &v, const Matrix3 &m) {
  return Vec(v.x * m.x.x + v.y * m.y.x + v.z * m.z.x,
             v.x * m.x.y + v.y * m.y.y + v.z * m.z.y,
             v.x * m.x.z + v.y * m.y.z + v.z * m.z.z);
}
// Double vector, float rows widened.
inline VecD Rotate(const VecD &v, const Matrix3 &m) {
  return VecD(v.x * m.x.x + v.y * m.y.x + v.z * m.z.x,
              v.x * m.x.y + v.y * m.y.y + v.z * m.z.y,
              v.x * m.x.z + v.y * m.y.z + v.z * m.z.z);
}
inline Vec operator*(const Vec &v, const Matrix3 &m) { return Rotate(v, m); }
inline Vec operator*(const Vec &v, const Matrix &m) { return Rotate(v, m) + m.pos; }
inline VecD operator*(const VecD &v, const MatrixM &m) { return Rotate(v, m) + m.pos; }

inline Vec &Vec::operator*=(const Matrix3 &m) { return *this = Rotate(*this, m); }
inline Vec &Vec::operator*=(const Matrix &m) { return *this = Rotate(*this, m) + m.pos; }
inline VecD &VecD::operator*=(const MatrixM &m) { return *this = Rotate(*this, m) + m.pos; }
// The x and y parts of the first two rows; z is ignored.
inline Vec2 &Vec2::operator*=(const Matrix3 &m) {
  Flt nx = x * m.x.x + y * m.y.x;
  y = x * m.x.y + y * m.y.y;
  x = nx;
  return *this;
}
inline Vec2 &Vec2::operator*=(const Matrix &m) {
  Flt nx = x * m.x.x + y * m.y.x + m.pos.x;
  y = x * m.x.y + y * m.y.y + m.pos.y;
  x = nx;
  return *this;
}

// The inverse transform of an orthonormal matrix: the dots with the rows.
inline Vec DivNormalized(const Vec &v, const Matrix3 &m) { return Vec(Dot(v, m.x), Dot(v, m.y), Dot(v, m.z)); }
// The difference from the position in double, then the dots with the float rows.
inline Vec DivNormalized(const VecD &p, const Matrix &m) {
  VecD d = p - VecD(m.pos);
  return Vec(Flt(d.x * m.x.x + d.y * m.x.y + d.z * m.x.z),
             Flt(d.x * m.y.x + d.y * m.y.y + d.z * m.y.z),
             Flt(d.x * m.z.x + d.y * m.z.y + d.z * m.z.z));
}
inline Vec DivNormalized(const VecD &p, const MatrixM &m) {
  VecD d = p - m.pos;
  return Vec(Flt(d.x * m.x.x + d.y * m.x.y + d.z * m.x.z),
             Flt(d.x * m.y.x + d.y * m.y.y + d.z * m.y.z),
             Flt(d.x * m.z.x + d.y * m.z.y + d.z * m.z.z));
}
inline Vec &Vec::divNormalized(const Matrix3 &m) { return *this = DivNormalized(*this, m); }
inline Vec &Vec::divNormalized(const Matrix &m) { return *this = DivNormalized(*this - m.pos, static_cast<const Matrix3 &>(m)); }
// The inverse of orthogonal rows of any length.
inline Vec &Vec::div(const Matrix3 &m) {
  return *this = Vec(Dot(*this, m.x) / m.x.length2(), Dot(*this, m.y) / m.y.length2(), Dot(*this, m.z) / m.z.length2());
}

// In place over an array; a null array or n <= 0 does nothing.
inline void Transform(Vec *v, const Matrix3 &m, Int n) {
  if (v)
    for (Int i = 0; i < n; ++i) v[i] = Rotate(v[i], m);
}
inline void Transform(Vec *v, const Matrix &m, Int n) {
  if (v)
    for (Int i = 0; i < n; ++i) v[i] = Rotate(v[i], m) + m.pos;
}
inline void Transform(VecD *v, const MatrixM &m, Int n) {
  if (v)
    for (Int i = 0; i < n; ++i) v[i] = Rotate(v[i], m) + m.pos;
}

// Products. Each result is formed in locals first, so dest may be either input or both.
inline void Matrix3::mul(const Matrix3 &b, Matrix3 &dest) const {
  Vec nx = Rotate(x, b), ny = Rotate(y, b), nz = Rotate(z, b);
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
}
inline void Matrix::mul(const Matrix &b, Matrix &dest) const {
  Vec np = Rotate(pos, b) + b.pos;
  Vec nx = Rotate(x, b), ny = Rotate(y, b), nz = Rotate(z, b);
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
  dest.pos = np;
}
inline void Matrix::mul(const Matrix3 &b, Matrix &dest) const {
  Vec np = Rotate(pos, b);
  Vec nx = Rotate(x, b), ny = Rotate(y, b), nz = Rotate(z, b);
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
  dest.pos = np;
}
inline void Matrix::mul(const MatrixM &b, Matrix &dest) const {
  Vec np = Vec(VecD(Rotate(pos, b)) + b.pos);
  Vec nx = Rotate(x, b), ny = Rotate(y, b), nz = Rotate(z, b);
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
  dest.pos = np;
}
inline void MatrixM::mul(const MatrixM &b, MatrixM &dest) const {
  VecD np = Rotate(pos, b) + b.pos;
  Vec nx = Rotate(x, b), ny = Rotate(y, b), nz = Rotate(z, b);
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
  dest.pos = np;
}
inline void MatrixM::mul(const MatrixM &b, Matrix &dest) const {
  Vec np = Vec(Rotate(pos, b) + b.pos);
  Vec nx = Rotate(x, b), ny = Rotate(y, b), nz = Rotate(z, b);
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
  dest.pos = np;
}
inline void MatrixM::mul(const Matrix &b, MatrixM &dest) const {
  VecD np = Rotate(pos, b) + VecD(b.pos);
  Vec nx = Rotate(x, b), ny = Rotate(y, b), nz = Rotate(z, b);
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
  dest.pos = np;
}
inline void MatrixM::mul(const Matrix3 &b, MatrixM &dest) const {
  VecD np = Rotate(pos, b);
  Vec nx = Rotate(x, b), ny = Rotate(y, b), nz = Rotate(z, b);
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
  dest.pos = np;
}
inline void Matrix::mul(const Matrix4 &b, Matrix4 &dest) const {
  Vec4 nx = b.x * x.x + b.y * x.y + b.z * x.z;
  Vec4 ny = b.x * y.x + b.y * y.y + b.z * y.z;
  Vec4 nz = b.x * z.x + b.y * z.y + b.z * z.z;
  Vec4 nw = b.x * pos.x + b.y * pos.y + b.z * pos.z + b.w;
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
  dest.w = nw;
}
inline void Matrix4::mul(const Matrix4 &b, Matrix4 &dest) const {
  Vec4 nx = b.x * x.x + b.y * x.y + b.z * x.z + b.w * x.w;
  Vec4 ny = b.x * y.x + b.y * y.y + b.z * y.z + b.w * y.w;
  Vec4 nz = b.x * z.x + b.y * z.y + b.z * z.z + b.w * z.w;
  Vec4 nw = b.x * w.x + b.y * w.y + b.z * w.z + b.w * w.w;
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
  dest.w = nw;
}
}  // namespace Ko
