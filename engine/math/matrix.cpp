/*
 * Inverts, re-expresses, builds and rotates 3x3 row matrices and their positioned forms, Matrix
 * with a float position and MatrixM with a double one. The inverses share one helper for the rows
 * and then derive the position from the rows it wrote. Builders overwrite the rows, while in-place
 * rotations either turn pairs of components directly or build a temporary rotation and pass it to
 * mul. Angles are read back by undoing the turns in reverse order.
 */
#include "engine/math/matrix.h"

namespace Ko {
namespace {
// Rows of the transpose, each divided by its squared length unless normalized.
void InverseRotation(const Matrix3 &m, Matrix3 &dest, Bool normalized) {
  // The columns are copied out before dest is written, so dest may be m itself.
  Vec nx(m.x.x, m.y.x, m.z.x), ny(m.x.y, m.y.y, m.z.y), nz(m.x.z, m.y.z, m.z.z);
  if (!normalized) {
    // A world-axis scale of 2 makes this column 2 long, so (2, 0, 0) / 4 gives the inverse (0.5,
    // 0, 0). A zero column stays zero instead of dividing by zero.
    if (Flt l = nx.length2()) nx /= l;
    if (Flt l = ny.length2()) ny /= l;
    if (Flt l = nz.length2()) nz /= l;
  }
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
}

// The rotation about a unit axis with a given cosine and sine.
void SetRotateCosSin(Matrix3 &m, const Vec &axis, Flt c, Flt s) {
  Flt x = axis.x, y = axis.y, z = axis.z, t = 1 - c;
  m.x = Vec(t * x * x + c, t * x * y + z * s, t * x * z - y * s);
  m.y = Vec(t * x * y - z * s, t * y * y + c, t * y * z + x * s);
  m.z = Vec(t * x * z + y * s, t * y * z - x * s, t * z * z + c);
}

// (a, b) -> (a*c - b*s, a*s + b*c) of one row's pair of components.
inline void Turn(Flt &a, Flt &b, Flt c, Flt s) {
  // b still needs the old a, so the new one waits in a local.
  Flt na = a * c - b * s;
  b = a * s + b * c;
  a = na;
}
inline void Turn(Dbl &a, Dbl &b, Dbl c, Dbl s) {
  Dbl na = a * c - b * s;
  b = a * s + b * c;
  a = na;
}
// About y the pair (x, z) turns the other way round: (x*c + z*s, z*c - x*s).
inline void TurnY(Vec &v, Flt c, Flt s) { Turn(v.z, v.x, c, s); }
}  // namespace

// Algebra.
void Matrix3::divNormalized(const Matrix3 &b, Matrix3 &dest) const {
  // All nine dots are taken before dest is written, because dest may be this or b.
  Vec nx(Dot(x, b.x), Dot(x, b.y), Dot(x, b.z));
  Vec ny(Dot(y, b.x), Dot(y, b.y), Dot(y, b.z));
  Vec nz(Dot(z, b.x), Dot(z, b.y), Dot(z, b.z));
  dest.x = nx;
  dest.y = ny;
  dest.z = nz;
}

void Matrix::divNormalized(const Matrix &b, Matrix &dest) const {
  // The position needs b's rows, which the rotation step overwrites when dest is b, so it comes
  // first.
  Vec d = pos - b.pos;
  Vec np(Dot(d, b.x), Dot(d, b.y), Dot(d, b.z));
  Matrix3::divNormalized(b, dest);
  dest.pos = np;
}

void MatrixM::divNormalized(const MatrixM &b, Matrix &dest) const {
  // The subtraction happens in double before rounding: 10000000.25 minus 10000000 keeps its 0.25,
  // although floats of that size are 1 apart.
  Vec np = DivNormalized(pos, b);
  Matrix3::divNormalized(b, dest);
  dest.pos = np;
}

void Matrix3::inverse(Matrix3 &dest, Bool normalized) const { InverseRotation(*this, dest, normalized); }

void Matrix::inverse(Matrix &dest, Bool normalized) const {
  Vec p = pos;
  InverseRotation(*this, dest, normalized);
  // The inverse must send pos to the origin, so its offset is minus pos turned by the already
  // inverted rows.
  dest.pos = -Rotate(p, dest);
}

void MatrixM::inverse(MatrixM &dest, Bool normalized) const {
  VecD p = pos;
  InverseRotation(*this, dest, normalized);
  dest.pos = -Rotate(p, dest);
}

Matrix GetTransform(const Matrix &from, const Matrix &to) {
  Matrix t;
  // Passing false lets from carry a scale along the world axes.
  from.inverse(t, false);
  return t.mul(to);
}

Matrix &Matrix::mulAround(const Vec &c, const Matrix &m) {
  pos -= c;
  mul(m);
  pos += c;
  return *this;
}

Matrix &Matrix::setPosAround(const Vec &p) {
  // Solves p * R + pos = p. For a half turn about z and p = (1, 0, 0), the rotated p is (-1, 0, 0)
  // and pos becomes (2, 0, 0).
  pos = p - Rotate(p, *this);
  return *this;
}

Matrix3 &Matrix3::normalize() {
  // Only the lengths change; rows that are not perpendicular stay that way.
  Flt lx = x.normalize(), ly = y.normalize(), lz = z.normalize();
  if (lx == 0 || ly == 0 || lz == 0) identity();
  return *this;
}

Matrix3 &Matrix3::inverseScale() {
  // A row of length 3 is divided by 9 and ends with length 1/3, its direction kept.
  if (Flt l = x.length2()) x /= l;
  if (Flt l = y.length2()) y /= l;
  if (Flt l = z.length2()) z /= l;
  return *this;
}

// Builders.
Matrix3 &Matrix3::setRotateX(Flt angle) {
  Flt c, s;
  CosSin(c, s, angle);
  x = Vec(1, 0, 0);
  y = Vec(0, c, s);
  z = Vec(0, -s, c);
  return *this;
}

Matrix3 &Matrix3::setRotateY(Flt angle) {
  Flt c, s;
  CosSin(c, s, angle);
  x = Vec(c, 0, -s);
  y = Vec(0, 1, 0);
  z = Vec(s, 0, c);
  return *this;
}

Matrix3 &Matrix3::setRotateZ(Flt angle) {
  Flt c, s;
  CosSin(c, s, angle);
  x = Vec(c, s, 0);
  y = Vec(-s, c, 0);
  z = Vec(0, 0, 1);
  return *this;
}

Matrix3 &Matrix3::setRotateXY(Flt a, Flt b) {
  Flt ca, sa, cb, sb;
  CosSin(ca, sa, a);
  CosSin(cb, sb, b);
  // The product of setRotateX(a) and setRotateY(b) written out, which saves a matrix
  // multiplication.
  x = Vec(cb, 0, -sb);
  y = Vec(sb * sa, ca, cb * sa);
  z = Vec(sb * ca, -sa, cb * ca);
  return *this;
}

Matrix3 &Matrix3::setRotate(const Vec &axis, Flt angle) {
  Flt c, s;
  CosSin(c, s, angle);
  SetRotateCosSin(*this, axis, c, s);
  return *this;
}

Matrix3 &Matrix3::setRotation(const Vec &from, const Vec &to) {
  Vec axis = Cross(from, to);
  // For unit inputs the cross product's length is the sine and the dot product the cosine, so no
  // angle is computed. From (1, 0, 0) to (0, 1, 0) gives axis z, sine 1 and cosine 0.
  Flt s = axis.normalize();
  if (s == 0) return identity();  // parallel, opposite or zero: no axis to turn about
  SetRotateCosSin(*this, axis, Dot(from, to), s);
  return *this;
}

Matrix3 &Matrix3::setDir(const Vec &dir) {
  z = dir;
  y = PerpN(dir);
  // This operand order keeps the frame right-handed; swapping it would mirror the frame.
  x = Cross(y, z);
  return *this;
}

Matrix3 &Matrix3::setUp(const Vec &up) {
  y = up;
  z = PerpN(up);
  x = Cross(y, z);
  return *this;
}

Matrix3 &Matrix3::setRight(const Vec &right) {
  x = right;
  y = PerpN(right);
  z = Cross(x, y);
  return *this;
}

Matrix3 &Matrix3::setDirUp(const Vec &dir, const Vec &up) {
  // Both vectors are stored as given, so they must already be perpendicular unit vectors for the
  // result to be a rotation.
  z = dir;
  y = up;
  x = Cross(y, z);
  return *this;
}

Matrix3 &Matrix3::setCubeFace(Byte face) {
  // The z row is the face's axis: +x, -x, +y, -y, +z, -z for 0 to 5. Each x row is chosen so that
  // cross(x, y) = z, hence no face is mirrored.
  switch (face) {
    case 0: *this = Matrix3(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0)); break;
    case 1: *this = Matrix3(Vec(0, 0, 1), Vec(0, 1, 0), Vec(-1, 0, 0)); break;
    case 2: *this = Matrix3(Vec(1, 0, 0), Vec(0, 0, -1), Vec(0, 1, 0)); break;
    case 3: *this = Matrix3(Vec(1, 0, 0), Vec(0, 0, 1), Vec(0, -1, 0)); break;
    case 5: *this = Matrix3(Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, 0, -1)); break;
    default: identity(); break;
  }
  return *this;
}

// Rotations in place. The zero tests skip even the cosine and sine, so nothing changes a bit.
Matrix3 &Matrix3::rotateX(Flt angle) {
  if (angle == 0) return *this;
  Flt c, s;
  CosSin(c, s, angle);
  // Equals multiplying by setRotateX on the right, but touches only the two components that
  // change.
  Turn(x.y, x.z, c, s);
  Turn(y.y, y.z, c, s);
  Turn(z.y, z.z, c, s);
  return *this;
}

Matrix3 &Matrix3::rotateY(Flt angle) {
  if (angle == 0) return *this;
  Flt c, s;
  CosSin(c, s, angle);
  TurnY(x, c, s);
  TurnY(y, c, s);
  TurnY(z, c, s);
  return *this;
}

Matrix3 &Matrix3::rotateZ(Flt angle) {
  if (angle == 0) return *this;
  Flt c, s;
  CosSin(c, s, angle);
  Turn(x.x, x.y, c, s);
  Turn(y.x, y.y, c, s);
  Turn(z.x, z.y, c, s);
  return *this;
}

// Hides the Matrix3 version rather than overriding it: a call through a Matrix3 reference turns
// the rows and leaves pos alone.
Matrix &Matrix::rotateY(Flt angle) {
  if (angle == 0) return *this;
  Flt c, s;
  CosSin(c, s, angle);
  TurnY(x, c, s);
  TurnY(y, c, s);
  TurnY(z, c, s);
  TurnY(pos, c, s);
  return *this;
}

MatrixM &MatrixM::rotateZ(Flt angle) {
  if (angle == 0) return *this;
  Flt c, s;
  CosSin(c, s, angle);
  Turn(x.x, x.y, c, s);
  Turn(y.x, y.y, c, s);
  Turn(z.x, z.y, c, s);
  // The position stays in double, though the cosine and sine carry only float precision.
  Turn(pos.x, pos.y, Dbl(c), Dbl(s));
  return *this;
}

Matrix3 &Matrix3::rotateYL(Flt angle) {
  if (angle == 0) return *this;
  // A copy is normalized because setRotate needs a unit axis while the row may be scaled; the row
  // keeps its length.
  Vec axis = y;
  axis.normalize();
  return mul(Matrix3().setRotate(axis, angle));
}

Matrix3 &Matrix3::rotateZL(Flt angle) {
  if (angle == 0) return *this;
  Vec axis = z;
  axis.normalize();
  return mul(Matrix3().setRotate(axis, angle));
}

Matrix3 &Matrix3::rotate(const Vec &axis, Flt angle) {
  if (angle == 0) return *this;
  return mul(Matrix3().setRotate(axis, angle));
}

Matrix &Matrix::rotate(const Vec &axis, Flt angle) {
  if (angle == 0) return *this;
  // The Matrix3 argument selects the mul that rotates pos and adds no offset.
  return mul(Matrix3().setRotate(axis, angle));
}

Matrix3 &Matrix3::rotateXY(Flt a, Flt b) {
  if (a == 0 && b == 0) return *this;
  return mul(Matrix3().setRotateXY(a, b));
}

MatrixM &MatrixM::rotateXY(Flt a, Flt b) {
  if (a == 0 && b == 0) return *this;
  return mul(Matrix3().setRotateXY(a, b));
}

Vec Matrix3::angles() const {
  // With this = Z * X * Y, the z row is (cos x * sin y, -sin x, cos x * cos y), so its x and z
  // components give the y angle. Each atan2 uses components of a single row, so positive row
  // lengths cancel out.
  Flt ay = std::atan2(z.x, z.z);
  // Undo the turn about y on the x and z rows.
  Vec rx = x, rz = z;
  Flt back = -ay;
  if (back != 0) {
    Flt c, s;
    CosSin(c, s, back);
    TurnY(rx, c, s);
    TurnY(rz, c, s);
  }
  // With the y turn undone, rz.z is not negative apart from rounding, so the x angle lies within a
  // quarter turn either way. A larger x comes back as an equivalent triple.
  Flt ax = -std::atan2(rz.y, rz.z);
  // Undo the turn about x on the x row; only its y component is needed.
  Flt xy = rx.y, a = -ax;
  if (a != 0) {
    Flt c, s;
    CosSin(c, s, a);
    xy = rx.y * c - rx.z * s;
  }
  // The x row is now (cos z, sin z, 0) up to its length.
  Flt az = std::atan2(xy, rx.x);
  return Vec(ax, ay, az);
}
}  // namespace Ko
