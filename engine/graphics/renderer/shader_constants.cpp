/*
 * Sends the transforms and velocities of what is drawn next to the shader constants, relative to
 * the camera of ActiveView, so that view must be set before any call. The Matrix overload and the
 * skinned path also record the placement in ObjMatrix, while the other two leave it as it was. In
 * the skinned path the root takes slot 0 and bone i takes slot i + 1.
 */
#include "engine/graphics/renderer/shader_constants.h"

#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/math/mesh_link.h"
#include "engine/math/shader_matrix.h"

namespace Ko {
MatrixM ObjMatrix(1.0f, VecD());

namespace {
// With the root in slot 0 this comes to at most 256 matrices; bones past the limit are not
// uploaded.
constexpr Int kSkinBones = 255;

// A world velocity relative to the camera, and an angular one, in view orientation through the
// velocity matrix, as the draw lists send theirs: the shaders read one scale.
Vec ViewVel(const Vec &vel) { return (vel - ActiveView.camVel) * CamVelMatrix; }
Vec ViewAngVel(const Vec &angVel) { return angVel * CamVelMatrix; }
}  // namespace

void SetMatrix(const Matrix &matrix) {
  ObjMatrix = MatrixM(matrix);
  SetMatrixKeepVel(matrix);
  // An object at rest in the world still moves against the camera, by minus the camera's velocity,
  // so a zero world velocity goes through ViewVel as well.
  if (ShaderParam *p = ShaderServices.objVel) p->setConditional(ViewVel(Vec()), Vec(), 0);
}

void SetMatrix(const MatrixM &matrix) {
  SetMatrixCount(1);
  SetMatrixOnly(matrix);
}

void SetMatrix() {
  SetMatrixCount(1);
  if (ShaderParam *p = ShaderServices.viewMatrix) p->set(ActiveView.viewMatrix);
}

void SetSkinMatrices(const AnimatedSkeleton &skel) {
  const Int n = Min(skel.bones.count(), kSkinBones);
  SetMatrixCount(n + 1);
  ObjMatrix = MatrixM(skel.root.matrix);
  ShaderParam *view = ShaderServices.viewMatrix, *vel = ShaderServices.objVel;
  const MatrixM &cam = ActiveView.viewMatrix;
  if (view) view->set(GpuMatrix().set(skel.root.matrix, cam), 0);
  Bool velocities = Renderer.velocityStage && vel;
  if (velocities) vel->setConditional(ViewVel(skel.root.vel), ViewAngVel(skel.root.angVel), 0);
  for (Int i = n - 1; i >= 0; --i) {
    const AnimSkelBone &b = skel.bones[i];
    if (view) view->set(GpuMatrix().set(b.matrix, cam), i + 1);
    if (velocities) vel->setConditional(ViewVel(b.vel), ViewAngVel(b.angVel), i + 1);
  }
  if (velocities && vel->changed) *vel->changed = true;
  if (view && view->changed) *view->changed = true;
}

String8 ShaderNameOf(const Char8 *prefix, std::initializer_list<Int> numbers) {
  String8 s(prefix);
  for (Int v : numbers) s += v;
  return s;
}
}  // namespace Ko
