/*
 * Converts rotations between axis pairs, matrices and quaternions, measures the motion from one
 * pose to another and steps the blend weight of an animation layer. Vectors are rows, so the left
 * factor of a matrix product applies first. For rotation between poses, both become quaternions
 * and their relative turn becomes an axis times angle; the pivot form adds an arc and, with a time
 * step, a division.
 */
#include "engine/math/orient.h"

#include "engine/core/timer.h"
#include "engine/math/mesh_link.h"

namespace Ko {
// Matrix forms.
Matrix3::Matrix3(const Orient &o) : x(o.cross()), y(o.perp), z(o.dir) {}
Matrix::Matrix(const OrientP &o) : Matrix3(static_cast<const Orient &>(o)), pos(o.pos) {}
MatrixM::MatrixM(const OrientM &o) : Matrix3(static_cast<const Orient &>(o)), pos(o.pos) {}

Bool Orient::fix() {
  if (dir.normalize() == 0) return false;
  fixPerp();
  return true;
}

Orient &Orient::fixPerp() {
  // Subtracting the part along dir leaves a right angle only while dir is unit, which is why fix()
  // normalizes dir first. A perp parallel to dir leaves nothing to normalize, and PerpN(dir) takes
  // its place.
  perp -= dir * Dot(perp, dir);
  if (!(perp.normalize() > Eps)) perp = PerpN(dir);
  return *this;
}

Orient &Orient::mul(const Matrix3 &m, Bool normalized) {
  dir *= m;
  perp *= m;
  if (!normalized) {
    dir.normalize();
    perp.normalize();
  }
  return *this;
}

OrientP &OrientP::mul(const Matrix &m, Bool normalized) {
  Orient::mul(m, normalized);
  pos *= m;
  return *this;
}

Matrix3 GetTransform(const Orient &a, const Orient &b) {
  Matrix3 ma(a), mb(b), t;
  t.x = mb.x * ma.x.x + mb.y * ma.y.x + mb.z * ma.z.x;
  t.y = mb.x * ma.x.y + mb.y * ma.y.y + mb.z * ma.z.y;
  t.z = mb.x * ma.x.z + mb.y * ma.y.z + mb.z * ma.z.z;
  return t;
}

// Quaternions.
Matrix3::Matrix3(const Quaternion &q) {
  Flt xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, ww = q.w * q.w;
  Flt n = 1 / (xx + yy + zz + ww), m = 2 * n;
  x = Vec((xx - yy - zz + ww) * n, (q.x * q.y + q.w * q.z) * m, (q.x * q.z - q.w * q.y) * m);
  y = Vec((q.x * q.y - q.w * q.z) * m, (yy - xx - zz + ww) * n, (q.y * q.z + q.w * q.x) * m);
  z = Vec((q.x * q.z + q.w * q.y) * m, (q.y * q.z - q.w * q.x) * m, (zz - xx - yy + ww) * n);
}

Quaternion::Quaternion(const Matrix3 &m) {
  Flt t;
  // For a rotation, each branch picks a t of at least 1, four times the square of one component,
  // so the division by its root stays well conditioned. The identity gives t = 4, f = 0.25 and w =
  // 1.
  if (m.z.z >= 0) {
    if (m.x.x >= -m.y.y) {
      t = 1 + m.x.x + m.y.y + m.z.z;
      *this = Quaternion(m.y.z - m.z.y, m.z.x - m.x.z, m.x.y - m.y.x, t);
    } else {
      t = 1 - m.x.x - m.y.y + m.z.z;
      *this = Quaternion(m.z.x + m.x.z, m.y.z + m.z.y, t, m.x.y - m.y.x);
    }
  } else if (m.x.x > m.y.y) {
    t = 1 + m.x.x - m.y.y - m.z.z;
    *this = Quaternion(t, m.x.y + m.y.x, m.z.x + m.x.z, m.y.z - m.z.y);
  } else {
    t = 1 - m.x.x + m.y.y - m.z.z;
    *this = Quaternion(m.x.y + m.y.x, t, m.y.z + m.z.y, m.z.x - m.x.z);
  }
  Flt f = 0.5f / std::sqrt(t);
  x *= f;
  y *= f;
  z *= f;
  w *= f;
}

void Quaternion::mul(const Quaternion &q, Quaternion &dest) const {
  // Built aside because dest may be this very quaternion, as in the one-argument form.
  Quaternion r(x * q.w + q.x * w + z * q.y - q.z * y,
               q.z * x + q.y * w + y * q.w - z * q.x,
               y * q.x + q.z * w + z * q.w - q.y * x,
               w * q.w - x * q.x - y * q.y - z * q.z);
  dest = r;
}

Vec Quaternion::angleVector() const {
  Vec axis(x, y, z);
  Flt l = axis.length();
  if (l == 0) return Vec();
  Flt angle = 2 * AngleCosSin(w, l);
  // w and l are the cosine and sine of half the angle, so the doubled angle can pass pi; 270
  // degrees becomes -90, the shorter way round.
  if (angle > Pi) angle -= Pi2;
  return axis * (angle / l);
}

// Motion between poses.
void GetAngVel(Vec &angular, const Matrix3 &from, const Matrix3 &to) {
  angular = Quaternion(from).conj().mul(Quaternion(to)).angleVector();
}

void GetVel(Vec &linear, Vec &angular, const Matrix &from, const Matrix &to) {
  linear = to.pos - from.pos;
  GetAngVel(angular, from, to);
}

void GetDelta(Vec &linear, Vec &angular, const VecD &pivot, const MatrixM &from, const MatrixM &to) {
  Vec d = Vec(to.pos - from.pos), arm = Vec(from.pos - pivot);
  Vec axis = Cross(arm, d);
  Flt s = axis.normalize();
  if (s > Eps) {
    Flt theta = std::atan2(s, Dot(arm, d));
    Flt la = arm.length2(), ld = d.length2();
    // The angle between arm and d, scaled by the shorter length over the longer: an arm of 10 and
    // a perpendicular d of 1 give pi/2 * 0.1 = 0.157.
    Flt phi = theta * std::sqrt(Min(la, ld) / Max(la, ld));
    d *= Matrix3().setRotate(axis, phi * 0.5f);
    Flt c, sn;
    CosSin(c, sn, phi);
    d *= phi / std::sqrt(Sqr(c - 1) + sn * sn);  // chord of phi on the unit circle to its arc
  }
  linear = d;
  GetAngVel(angular, from, to);
}

void GetVel(Vec &linear, Vec &angular, const VecD &pivot, const MatrixM &from, const MatrixM &to, Flt dt) {
  if (!(dt > Eps)) {
    linear = angular = Vec();
    return;
  }
  GetDelta(linear, angular, pivot, from, to);
  linear /= dt;
  angular /= dt;
}

// Animation layer.
Bool AnimLayer::stepBlend(Flt in, Flt out, Flt speed) {
  if (!skelAnim) return false;
  Flt dt = Flt(Time.step());
  Flt duration = SkelAnimDuration ? SkelAnimDuration(*skelAnim) : 0;
  if (time >= duration) {
    blend -= dt * out;
    if (blend > 0) return true;
    blend = 0;
    skelAnim = nullptr;
    return false;
  }
  // With in = 4 and steps of 0.1 s the weight goes 0.4, 0.8, 1; time stands still for the first
  // two calls and moves in the third.
  blend += dt * in;
  if (blend < 1) return true;
  prevTime = time;
  blend = 1;
  timeStep = dt * speed;
  time += timeStep;
  return true;
}
}  // namespace Ko
