/*
 * Turns a camera record into the view state that drawing uses, and converts points between the
 * world and the screen with it. Angles, distance and target give a matrix, `set` copies the record
 * into ActiveCam, and UpdateCamView derives CamMatrix, its inverse, the eye matrices, the frustum,
 * the velocity matrix and the shader constants from that. The projection functions read those
 * globals and the scales in D, not a Camera, so they answer for the view put in place last,
 * including one from SetCamMatrix. Matrices act on row vectors, as in `p * CamMatrixInv`.
 */
#include "engine/graphics/renderer/camera.h"

#include <cmath>
#include <cstring>

#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/shader_main.h"
#include "engine/io/file.h"
#include "engine/math/render_link.h"

namespace Ko {
Camera ActiveCam, Cam;
MatrixM CamMatrix(0, 0, -1), CamMatrixInv(0, 0, 1), EyeMatrix[2] = {MatrixM(0, 0, -1), MatrixM(0, 0, -1)};
Dbl CamForward = -1;
Matrix3 CamVelMatrix(0.04f);

namespace {
constexpr Flt kHalfPi = 1.5707964f;
// 16 bytes of angles and distance, 24 for the target, 36 for the three axes, 24 for the eye and 24
// for the velocities make 124. Pack and Unpack must both add up to it.
constexpr Int kStoredBytes = 124;

// Rounding can leave a unit axis component slightly above 1, where asin would return NaN.
Flt ClampedAsin(Flt v) { return v >= 1 ? kHalfPi : v <= -1 ? -kHalfPi : std::asin(v); }

// The stored fields in their order, without gaps.
void Pack(const Camera &c, Byte (&out)[kStoredBytes]) {
  Byte *p = out;
  auto put = [&p](const void *src, size_t n) {
    std::memcpy(p, src, n);
    p += n;
  };
  put(&c.yaw, 4), put(&c.pitch, 4), put(&c.roll, 4), put(&c.dist, 4);
  put(&c.at, 24);
  put(&c.matrix.x, 12), put(&c.matrix.y, 12), put(&c.matrix.z, 12);
  put(&c.matrix.pos, 24);
  put(&c.vel, 12), put(&c.angVel, 12);
}
// Reads in exactly Pack's order; a field moved in one has to move in the other.
void Unpack(Camera &c, const Byte (&in)[kStoredBytes]) {
  const Byte *p = in;
  auto get = [&p](void *dst, size_t n) {
    std::memcpy(dst, p, n);
    p += n;
  };
  get(&c.yaw, 4), get(&c.pitch, 4), get(&c.roll, 4), get(&c.dist, 4);
  get(&c.at, 24);
  get(&c.matrix.x, 12), get(&c.matrix.y, 12), get(&c.matrix.z, 12);
  get(&c.matrix.pos, 24);
  get(&c.vel, 12), get(&c.angVel, 12);
}

// The velocity matrix: the view orientation with axes of the velocity scale's length.
void VelMatrixFromView() {
  Flt s = D.velocityScale;
  CamVelMatrix = Matrix3(CamMatrixInv);
  CamVelMatrix.x.setLength(s);
  CamVelMatrix.y.setLength(s);
  CamVelMatrix.z.setLength(s);
}

void SendAngVel() {
  if (MainShaders.CamAngVel) MainShaders.CamAngVel->set(ActiveCam.angVel * CamVelMatrix);
}

// The math layer's copy of the view, which the per-draw setters read.
void MirrorView() {
  ActiveView.camPos = CamMatrix.pos;
  ActiveView.viewMatrix = CamMatrixInv;
  ActiveView.viewRotation = Matrix3(CamMatrixInv);
}

// A view-space point to the screen with a scale.
Bool Project(const Vec &v, const Vec2 &scale, Vec2 &screen) {
  // Dividing by a negative depth mirrors the point through the centre, so a perspective result
  // from behind the eye is meaningless although it is still written.
  const Vec2 &c = D.viewCenter;
  if (D.viewActive.ortho())
    screen = Vec2(c.x + v.x / scale.x, c.y + v.y / scale.y);
  else
    screen = Vec2(c.x + v.x / (v.z * scale.x), c.y + v.y / (v.z * scale.y));
  return v.z > D.viewFrom;
}

Vec ToView(const VecD &p) { return Vec(p * CamMatrixInv); }

VecD ScreenToPosWith(const Vec2 &s, Flt z, const Vec2 &scale) {
  Vec2 u(s.x - D.viewCenter.x, s.y - D.viewCenter.y);
  if (!D.viewActive.ortho()) u *= z;
  return VecD(Vec(u.x * scale.x, u.y * scale.y, z)) * CamMatrix;
}

// One axis of a sphere's screen bounds: the low and high screen coordinates seen across the
// axis `side`; false when the sphere's outline does not reach the view there.
Bool SphereSpan(const BallM &ball, const Vec &side, Bool horizontal, Flt &low, Flt &high) {
  const Rect &view = D.viewRectUnits;
  low = horizontal ? view.min.x : view.min.y;
  high = horizontal ? view.max.x : view.max.y;
  Vec d(ball.pos - CamMatrix.pos);
  // Without its part along `side` the sphere becomes a circle, and h is the sine of the half angle
  // it fills. With radius 3 at distance 5, h is 0.6: the tangent points lie 1.8 nearer than the
  // centre and 2.4 to each side.
  Vec proj = d - side * Dot(d, side);
  Flt len = proj.length();
  // At 1 or more the eye is inside that circle and has no tangents, so the whole view span stands;
  // a length of 0 gets 2 to land here without a division.
  Flt h = len > 0 ? ball.r / len : 2;
  if (h >= 1) return true;
  Vec n = proj / len;
  VecD p = ball.pos - VecD(n * (h * ball.r));
  Vec w = Cross(side, n);
  w.setLength(ball.r * std::sqrt(1 - h * h));
  if (Renderer.mirrorStage) w = -w;
  Vec2 s;
  // Horizontally w points right; vertically it points down.
  if (horizontal) {
    // A tangent point not in front of the near distance leaves the view edge as the bound.
    if (PosToScreen(p + VecD(w), s)) high = s.x;
    if (PosToScreen(p - VecD(w), s)) low = s.x;
  } else {
    if (PosToScreen(p - VecD(w), s)) high = s.y;
    if (PosToScreen(p + VecD(w), s)) low = s.y;
  }
  return low <= high;
}
}  // namespace

// The camera record ---------------------------------------------------------------------------
Camera::Camera() : matrix(0, 0, -1), prevMatrix(0, 0, -1), prevPos(0, 0, -1) {}

Camera &Camera::setSpherical(const VecD &target, Flt y, Flt p, Flt r, Flt d) {
  at = target;
  yaw = y;
  pitch = p;
  roll = r;
  dist = d;
  return updateMatrix();
}

Camera &Camera::updateMatrix() {
  // The eye starts dist behind the origin, turns about it and moves to the target last, since
  // adding `at` earlier would turn the target as well. With all angles 0, dist 5 and the target at
  // the origin, the eye is at (0, 0, -5).
  matrix = MatrixM(0, 0, -dist);
  matrix.rotateZ(-roll);
  matrix.rotateXY(-pitch, -yaw);
  matrix.pos += at;
  return *this;
}

Camera &Camera::setFromAt(const VecD &from, const Vec &dir, const Vec &up) {
  Vec z = dir;
  dist = z.normalize();
  // A zero direction falls back to looking along +z, with dist 0 and the target on the eye.
  if (dist == 0) z = Vec(0, 0, 1);
  Vec y = up - z * Dot(up, z);
  // An `up` along the view direction leaves nothing after the projection, so some perpendicular is
  // taken.
  if (y.normalize() == 0) y = PerpN(z);
  matrix.z = z;
  matrix.y = y;
  matrix.x = Cross(y, z);
  matrix.pos = from;
  at = from + VecD(dir);
  yaw = -std::atan2(z.x, z.z);
  pitch = ClampedAsin(z.y);
  roll = 0;
  return *this;
}

Camera &Camera::setFromMatrix(const MatrixM &m) {
  dist = 1;
  at = m.pos + VecD(m.z);
  matrix = m;
  yaw = -std::atan2(m.z.x, m.z.z);
  pitch = ClampedAsin(m.z.y);
  roll = 0;
  return *this;
}

const Camera &Camera::set() const {
  // Compared before ActiveCam is overwritten. Only the matrix counts, so a changed eye distance or
  // velocity scale needs its own update call.
  Bool changed = matrix != ActiveCam.matrix;
  ActiveCam = *this;
  if (changed) {
    UpdateCamView();
  } else {
    ActiveView.camVel = ActiveCam.vel;
    SendAngVel();
  }
  return *this;
}

Camera &Camera::transformByMouse(Flt minDist, Flt maxDist, UInt flags) {
  Vec2 d = Mouse.delta;
  if (flags & CamMouseZoom) {
    // A wheel step of 1 divides dist by 1.3 and a step of -1 multiplies it by 1.3, so opposite
    // steps cancel unless a limit cuts in.
    Flt c = Mouse.wheel.y * -0.3f;
    dist *= c >= 0 ? 1 + c : 1 / (1 - c);
    if (dist < minDist) dist = minDist;
    else if (dist > maxDist) dist = maxDist;
  }
  if (flags & CamMouseYaw) yaw -= d.x;
  if (flags & CamMousePitch) pitch += d.y;
  if (flags & (CamMousePan | CamMousePanGround)) {
    Flt scale = DisplayScale();
    Flt mx = d.x / scale * D.viewScale.x, my = d.y / scale * D.viewScale.y;
    if (!D.viewActive.ortho()) mx *= dist, my *= dist;
    if (flags & CamMousePan) at -= VecD(matrix.x * mx + matrix.y * my);
    if (flags & CamMousePanGround) {
      Flt c = std::cos(yaw), s = std::sin(yaw);
      at.x -= mx * c - my * s;
      at.z -= mx * s + my * c;
    }
  }
  updateMatrix();
  if (!(flags & CamMouseKeepVel)) {
    GetVel(vel, angVel, prevPos, prevMatrix, matrix, Flt(Time.step()));
    // prevPos takes the old eye before prevMatrix is replaced; swapped, the two would hold the
    // same eye.
    prevPos = prevMatrix.pos;
    prevMatrix = matrix;
  }
  if (!(flags & CamMouseNoActivate)) set();
  return *this;
}

Bool Camera::save(File &f) const {
  Byte bytes[kStoredBytes];
  Pack(*this, bytes);
  f.putUInt(0);
  f.put(bytes, kStoredBytes);
  return f.ok;
}

Bool Camera::load(File &f) {
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version != 0) return false;
  // A short stream changes nothing: the record is taken only whole.
  Byte bytes[kStoredBytes];
  if (!f.get(bytes, kStoredBytes) || !f.ok) return false;
  Camera read = *this;
  Unpack(read, bytes);
  // The history starts at the loaded place, so the next velocity update sees no jump from the old
  // one.
  read.prevMatrix = read.matrix;
  read.prevPos = read.matrix.pos;
  *this = read;
  return true;
}

// View data -------------------------------------------------------------------------------------
void SendCamParams() {
  if (MainShaders.CamMatrix) MainShaders.CamMatrix->set(CamMatrix);
  SendAngVel();
}

void UpdateCamView() {
  CamMatrix = ActiveCam.matrix;
  EyeMatrix[0] = EyeMatrix[1] = CamMatrix;
  VecD half = VecD(CamMatrix.x) * Dbl(D.eyeDistanceHalf);
  EyeMatrix[0].pos -= half;
  EyeMatrix[1].pos += half;
  // The inverse has to precede MirrorView and VelMatrixFromView, which copy it.
  CamMatrix.inverse(CamMatrixInv, true);
  MirrorView();
  ActiveView.camVel = ActiveCam.vel;
  if (MainShaders.CamMatrix) MainShaders.CamMatrix->set(CamMatrix);
  ViewFrustum.setFromView();
  CamForward = Dot(VecD(CamMatrix.z), CamMatrix.pos);
  VelMatrixFromView();
  SendAngVel();
}

void UpdateCamVelScale() {
  Flt s = D.velocityScale;
  CamVelMatrix.x.setLength(s);
  CamVelMatrix.y.setLength(s);
  CamVelMatrix.z.setLength(s);
  SendAngVel();
}

// ActiveCam is not touched, so setting the same camera again does not undo this; UpdateCamView
// does.
void SetCamMatrix(const MatrixM &m) {
  CamMatrix = m;
  CamMatrix.inverse(CamMatrixInv, true);
  MirrorView();
  if (MainShaders.CamMatrix) MainShaders.CamMatrix->set(CamMatrix);
}

// Projection ------------------------------------------------------------------------------------
Bool PosToScreen(const Vec &pos, Vec2 &screen) { return Project(ToView(VecD(pos)), D.viewScale, screen); }
Bool PosToScreen(const VecD &pos, Vec2 &screen) { return Project(ToView(pos), D.viewScaleRT, screen); }
Bool PosToScreenM(const Vec &pos, Vec2 &screen) {
  return Project(ToView(VecD(pos) * ObjMatrix), D.viewScale, screen);
}
Vec2 PosToScreen(const Vec &pos) {
  Vec2 s;
  PosToScreen(pos, s);
  return s;
}
Vec2 PosToScreen(const VecD &pos) {
  Vec2 s;
  PosToScreen(pos, s);
  return s;
}

VecD ScreenToPos(const Vec2 &screen, Flt z) { return ScreenToPosWith(screen, z, D.viewScale); }
VecD ScreenToPosRT(const Vec2 &screen, Flt z) { return ScreenToPosWith(screen, z, D.viewScaleRT); }

void ScreenToPosDir(const Vec2 &s, VecD &pos, Vec &dir) {
  Flt ux = (s.x - D.viewCenter.x) * D.viewScale.x, uy = (s.y - D.viewCenter.y) * D.viewScale.y;
  const MatrixM &m = CamMatrix;
  if (D.viewActive.ortho()) {
    pos = m.pos + VecD(m.x * ux + m.y * uy);
    dir = m.z;
  } else {
    pos = m.pos;
    dir = m.x * ux + m.y * uy + m.z;
    dir.normalize();
  }
}

Bool ToScreenRect(const BallM &ball, Rect &rect) {
  if (!CamFrustum(ball)) return false;
  if (Dist2(CamMatrix.pos, ball.pos) <= Dbl(ball.r) * ball.r) {
    rect = D.viewRectUnits;
    return true;
  }
  if (!SphereSpan(ball, CamMatrix.y, true, rect.min.x, rect.max.x)) return false;
  return SphereSpan(ball, CamMatrix.x, false, rect.min.y, rect.max.y);
}

Bool ToScreenRect(const PyramidM &pyramid, Rect &rect) {
  if (Cuts(CamMatrix.pos, pyramid)) {
    rect = D.viewRectUnits;
    return true;
  }
  VecD points[5];
  pyramid.corners(points);
  static constexpr VecI2 kEdges[8] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 3}, {3, 4}, {4, 1}};
  return ToScreenRect(points, kEdges, 8, rect);
}

Bool ToScreenRect(const VecD *points, const VecI2 *edges, Int edgeCount, Rect &rect) {
  constexpr Flt kBig = 3.4028235e38f;
  // Starts inside out, so the first point sets all sides and a rectangle that no edge reached
  // fails the final test.
  rect = Rect(kBig, kBig, -kBig, -kBig);
  VecD z(CamMatrix.z);
  Dbl nearD = Dot(z, CamMatrix.pos + z * Dbl(D.viewFrom));
  for (Int i = edgeCount - 1; i >= 0; --i) {
    const VecD &a = points[edges[i].x], &b = points[edges[i].y];
    Dbl da = Dot(z, a) - nearD, db = Dot(z, b) - nearD;
    if (da < 0 && db < 0) continue;
    // The signed depths give the crossing: -1 and 3 cut the edge a quarter of the way from a to b.
    VecD cross = da < 0 || db < 0 ? a + (b - a) * (da / (da - db)) : a;
    VecD ends[2] = {da >= 0 ? a : cross, db >= 0 ? b : cross};
    for (const VecD &p : ends) {
      Vec2 s;
      // The result is ignored because a point clipped onto the near plane is not beyond it, yet
      // its screen position is valid.
      PosToScreen(p, s);
      rect.include(s);
    }
  }
  return rect.max.x >= rect.min.x;
}
}  // namespace Ko
