/*
 * Turns the placement and motion of drawn things into shader parameters by combining them with
 * ActiveView. The setters take their parameter from ShaderServices and write nothing while its
 * pointer is null, so they may run without those shaders. The measures at the end only compute,
 * and the ViewDesc functions copy fields between descriptions and the active view.
 */
#include "engine/math/shader_matrix.h"

#include <cmath>
#include <initializer_list>

#include "engine/math/mesh_link.h"

namespace Ko {
namespace {
constexpr Int SkinFurBones = 255;

// v in the axes of m, over the length of m's x axis.
Vec InAxes(const Vec &v, const Matrix3 &m) { return DivNormalized(v, m) / m.x.length(); }

// The difference is taken in world axes and then rotated into view, so a still object yields the
// camera's velocity reversed.
Vec RelativeVel(const Vec &vel) { return (vel - ActiveView.camVel) * ActiveView.viewRotation; }
}  // namespace

// Per-draw setters.
void SetMatrixOnly(const MatrixM &object) {
  if (ShaderParam *p = ShaderServices.viewMatrix) p->set(object, ActiveView.viewMatrix);
}

void SetMatrixKeepVel(const Matrix &object) {
  SetMatrixCount(1);
  if (ShaderParam *p = ShaderServices.viewMatrix) p->set(object, ActiveView.viewMatrix);
}

void SetVel(const Vec &vel, const Vec &angVel) { SetVelAt(0, vel, angVel); }

void SetVelAt(Byte index, const Vec &vel, const Vec &angVel) {
  if (ShaderParam *p = ShaderServices.objVel) p->setConditional(RelativeVel(vel), angVel, index);
}

void SetNoVel() {
  if (ShaderParam *p = ShaderServices.objVel) p->setConditional(RelativeVel(Vec()), Vec(), 0);
}

void SetProjMatrix() {
  if (ShaderParam *p = ShaderServices.projMatrix) p->set(ActiveView.projMatrix);
}

void SetProjMatrix(Flt x) {
  ShaderParam *p = ShaderServices.projMatrix;
  if (!p) return;
  Matrix4 m = ActiveView.projMatrix;
  // Adding w * x to clip x becomes a shift of x after the divide by w: clip x 1 with w 2 and a
  // shift of 0.5 gives 2 / 2 = 1 instead of 0.5.
  for (Vec4 *row : {&m.x, &m.y, &m.z, &m.w}) row->x += row->w * x;
  p->set(m);
}

void SetFurVel(const Vec &vel, const Matrix3 &m) {
  ShaderParam *p = ShaderServices.furVel;
  if (!p) return;
  Flt s = ActiveView.furVelScale;
  // The upward offset is in world axes, so it has to be added before the rotation into view.
  Vec f(s * vel.x, s * vel.y + ActiveView.furUp, s * vel.z);
  f.clipLength(0.92f);
  f *= static_cast<const Matrix3 &>(ActiveView.viewMatrix);
  p->set(InAxes(f, m));
}

void SetSkinFurVel(const AnimatedSkeleton &skel) {
  Int count = Min(skel.bones.count(), SkinFurBones);
  // The root takes element 0, hence one more than the bones: 300 bones give 255 written and a
  // count of 256.
  SetFurVelCount(count + 1);
  ShaderParam *p = ShaderServices.furVel;
  if (!p) return;
  p->set(InAxes(skel.root.furVel, skel.root.matrix), 0);
  for (Int b = count - 1; b >= 0; --b) p->set(InAxes(skel.bones[b].furVel, skel.bones[b].matrix), b + 1);
}

// Measures.
Flt LodDist2(const Vec &center, const Matrix &m) {
  Flt f = ActiveView.lodFactor / m.x.length2();
  if (ActiveView.mode >= 3) return f;
  return Flt(Dist2(center * m, ActiveView.camPos) * f);
}

Flt LodDist2(const Vec &center, const MatrixM &m) {
  Flt f = ActiveView.lodFactor / m.x.length2();
  if (ActiveView.mode >= 3) return f;
  return Flt(Dist2(VecD(center) * m, ActiveView.camPos) * f);
}

// Computes the depth at dist, adds one step of 2^-bits and solves the same formula back for the
// distance. Orthographic with farZ 100 and 16 bits gives 100 / 65536, about 0.0015, at any
// distance; in perspective the step grows roughly with the square of the distance.
Flt DepthStep(Dbl nearZ, Dbl farZ, Dbl dist, Bool perspective, Int bits) {
  Dbl step = std::ldexp(1.0, -bits), other;
  if (perspective) {
    Dbl g = farZ / (farZ - nearZ);
    Dbl z = (1 - g) + g * nearZ / dist + step;
    other = g * nearZ / (z - (1 - g));
  } else {
    Dbl g = 1 / farZ;
    Dbl z = 1 - g * dist + step;
    other = (z - 1) / -g;
  }
  return Flt(std::fabs(other - dist));
}

// View descriptions.
void ViewDesc::capture(ViewDesc &record) {
  record.mode = ActiveView.mode;
  record.nearZ = ActiveView.nearZ;
  record.farZ = ActiveView.farZ;
  record.fov = ActiveView.fov;
  record.viewport = ActiveView.viewport;
}

void ViewDesc::copyView(ViewDesc &dest, const ViewDesc &src) {
  dest.mode = src.mode;
  dest.nearZ = src.nearZ;
  dest.farZ = src.farZ;
  dest.fov = src.fov;
}
}  // namespace Ko
