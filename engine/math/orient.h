#pragma once
// Compact rotations: an orientation is a forward and an up vector (the matrix z and y axes),
// a quaternion the physics kit's form. Also the motion between two poses, for motion blur, fur
// and the camera, and the blend stepping of a played animation layer.
#include "engine/math/matrix.h"

namespace Ko {
struct AnimatedSkeleton;
struct SkelAnim;
struct UID;

struct Orient {
  Vec dir{0, 0, 1};   // forward, the z axis
  Vec perp{0, 1, 0};  // up, the y axis

  constexpr Orient() = default;
  constexpr Orient(const Vec &dir, const Vec &perp) : dir(dir), perp(perp) {}
  // The z and y rows of a rotation.
  constexpr explicit Orient(const Matrix3 &m) : dir(m.z), perp(m.y) {}

  Orient &zero() {
    dir = perp = Vec();
    return *this;
  }
  // The x axis of the matrix form.
  Vec cross() const { return Cross(perp, dir); }

  Bool operator!=(const Orient &o) const { return dir != o.dir || perp != o.perp; }
  Bool operator==(const Orient &o) const { return !(*this != o); }
  // Weighted blending of bone orientations; fix the sum afterwards.
  Orient &operator*=(Flt s) {
    dir *= s;
    perp *= s;
    return *this;
  }
  Orient &operator+=(const Orient &o) {
    dir += o.dir;
    perp += o.perp;
    return *this;
  }

  // Makes dir unit and perp a unit perpendicular of it. False, perp untouched, for a zero dir.
  Bool fix();
  // The same for a dir that is already unit.
  Orient &fixPerp();

  // Both vectors rotated; unless normalized they are made unit again.
  Orient &mul(const Matrix3 &m, Bool normalized);
  Orient &operator*=(const Matrix3 &m) { return mul(m, false); }
};

struct OrientP : Orient {
  Vec pos;

  constexpr OrientP() = default;
  constexpr OrientP(const Orient &o, const Vec &pos) : Orient(o), pos(pos) {}
  // perp = PerpN(dir); dir is taken as given.
  OrientP(const Vec &pos, const Vec &dir) : Orient(dir, PerpN(dir)), pos(pos) {}

  OrientP &zero() {
    Orient::zero();
    pos = Vec();
    return *this;
  }
  // dir and perp by the rotation, pos as a point.
  OrientP &mul(const Matrix &m, Bool normalized);
};

struct OrientM : Orient {
  VecD pos;

  constexpr OrientM() = default;
  constexpr OrientM(const Orient &o, const VecD &pos) : Orient(o), pos(pos) {}
};

// The Matrix3 t with a.mul(t) = b, for orthonormal a: transpose(a) times b.
Matrix3 GetTransform(const Orient &a, const Orient &b);

// Vector part first, the physics kit's layout. Transforming v by the matrix form equals
// q v q* (Hamilton).
struct Quaternion {
  Flt x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(Flt x, Flt y, Flt z, Flt w) : x(x), y(y), z(z), w(w) {}
  // The matrix must be a rotation; q and -q are not folded into one hemisphere.
  explicit Quaternion(const Matrix3 &m);

  Quaternion conj() const { return Quaternion(-x, -y, -z, w); }
  // This rotation, then q: the Hamilton product q * this.
  void mul(const Quaternion &q, Quaternion &dest) const;
  Quaternion &mul(const Quaternion &q) {
    mul(q, *this);
    return *this;
  }
  // Axis times angle, the angle in (-pi, pi].
  Vec angleVector() const;
};

// Linear motion and rotation (axis times angle, in world space) that carry from into to.
void GetVel(Vec &linear, Vec &angular, const Matrix &from, const Matrix &to);
void GetAngVel(Vec &angular, const Matrix3 &from, const Matrix3 &to);
// As GetVel, with the straight displacement bent into an arc about pivot (the orbit target of
// a camera).
void GetDelta(Vec &linear, Vec &angular, const VecD &pivot, const MatrixM &from, const MatrixM &to);
// GetDelta per second; a step not above 2^-15 s gives zero vectors.
void GetVel(Vec &linear, Vec &angular, const VecD &pivot, const MatrixM &from, const MatrixM &to, Flt dt);

// One animation layer of a character. All zeros is a layer that plays nothing.
struct AnimLayer {
  Flt time = 0;                       // in the animation
  Flt blend = 0;                      // weight 0..1
  const SkelAnim *skelAnim = nullptr;  // the binding played, not owned
  Flt prevTime = 0;
  Flt timeStep = 0;                   // of the last advance

  void clear() { *this = AnimLayer(); }
  // Cleared, then playing the skeleton's binding of the animation (none when it has none).
  void set(const AnimatedSkeleton &skeleton, const UID &animation);

  // Blends in by dt*in while the animation runs (time advances only once fully in, by
  // dt*speed) and out by dt*out once it has ended. False when nothing plays or the layer has
  // just finished blending out (the binding is then dropped).
  Bool stepBlend(Flt in, Flt out, Flt speed);
};
}  // namespace Ko
