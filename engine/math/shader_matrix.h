#pragma once
// Matrices in the layout the shaders read, the per-draw shader constants of placement, motion
// and fur, and view-dependent measures. Placement is handed over relative to the camera and
// formed in double, so objects far from the origin do not jitter.
#include "engine/math/graphics_link.h"
#include "engine/math/render_link.h"

namespace Ko {
struct AnimatedSkeleton;

// Row i is (x_i, y_i, z_i, pos_i) of a Matrix: the transpose of its 3x4 form, which a shader
// multiplies by the column (x, y, z, 1).
struct GpuMatrix {
  Vec4 x, y, z;

  constexpr GpuMatrix() = default;
  explicit GpuMatrix(const Matrix &m) { setRows(m, m.pos); }

  // a.mul(b): rotations in float, a.pos rotated by b in float, b.pos added in double.
  GpuMatrix &set(const Matrix &a, const MatrixM &b) {
    setProduct(a, b, Vec(VecD(Rotate(a.pos, b)) + b.pos));
    return *this;
  }
  // The same with a's double position rotated in double.
  GpuMatrix &set(const MatrixM &a, const MatrixM &b) {
    setProduct(a, b, Vec(Rotate(a.pos, b) + b.pos));
    return *this;
  }

 private:
  void setRows(const Matrix3 &m, const Vec &p) {
    x = Vec4(m.x.x, m.y.x, m.z.x, p.x);
    y = Vec4(m.x.y, m.y.y, m.z.y, p.y);
    z = Vec4(m.x.z, m.y.z, m.z.z, p.z);
  }
  void setProduct(const Matrix3 &a, const Matrix3 &b, const Vec &p) {
    Matrix3 r;
    a.mul(b, r);
    setRows(r, p);
  }
};
static_assert(sizeof(GpuMatrix) == 48);

// One element of "ObjVel" as a CPU record: the velocity relative to the camera in view
// orientation, and the angular velocity. The shaders hold each in a 16-byte slot.
struct ObjectVelocity {
  Vec vel, angVel;
};

// "ViewMatrix" element 0 = the object in view space; the matrix count and velocities stay.
void SetMatrixOnly(const MatrixM &object);
// One matrix (count 1) and element 0 as above; velocities stay (decals).
void SetMatrixKeepVel(const Matrix &object);
// "ObjVel" element 0 (or index): the velocity relative to the camera in view orientation and
// the angular velocity. Written only when changed.
void SetVel(const Vec &vel, const Vec &angVel);
void SetVelAt(Byte index, const Vec &vel, const Vec &angVel);
// A still object: only the camera's own motion.
void SetNoVel();
// "ProjMatrix", as it is or shifted by x in normalised device units.
void SetProjMatrix();
void SetProjMatrix(Flt x);
// "FurVel" element 0: the fur motion of an object drawn with the rotation m.
void SetFurVel(const Vec &vel, const Matrix3 &m);
// "FurVel" of the root and of the first 255 bones (bone b at element b + 1).
void SetSkinFurVel(const AnimatedSkeleton &skel);

// The level-of-detail measure of a local centre placed by m: squared distance to the camera
// over the squared scale, times the view's factor.
Flt LodDist2(const Vec &center, const Matrix &m);
Flt LodDist2(const Vec &center, const MatrixM &m);

// The world size of one step of a bits-deep reversed depth buffer (1 at near, 0 at far) at
// distance dist.
Flt DepthStep(Dbl nearZ, Dbl farZ, Dbl dist, Bool perspective, Int bits);
}  // namespace Ko
