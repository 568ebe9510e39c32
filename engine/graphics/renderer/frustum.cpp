/*
 * Builds the planes, corners and edges of a view volume and tests balls, points, extents and other
 * volumes against them. set and setFromPyramid fill the matrix, the slopes or half sizes and the
 * outward planes, then run finishPlanes, which clears the flags and takes up a mirror's clip
 * plane. setLimitBall therefore has to come after them. Ball and point tests measure along the
 * matrix axes. The extent overloads first reduce the object to one half size per plane, pass these
 * to extentTest, and check the limit sphere themselves.
 */
#include "engine/graphics/renderer/frustum.h"

#include <cmath>

#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/renderer.h"

namespace Ko {
Frustum ViewFrustum, CamFrustum;

namespace {
// Indexes planes, absNormals and the radius arrays. CLIP is 6, so it fits the seven-entry arrays
// but not planes, which holds six.
enum : Int { RIGHT, LEFT, TOP, BOTTOM, FAR, NEAR, CLIP };

Vec AbsVec(const Vec &v) { return Vec(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// Positive on the side the normal points to, which is outside for this volume's planes. The
// subtraction is done in double, before the normal comes in.
Dbl Distance(const PlaneM &plane, const VecD &p) { return Dot(p - plane.pos, VecD(plane.normal)); }

// The farthest squared distance from p to the eight corners of an extent placed by m.
Dbl FarthestCorner2(const VecD &p, const Extent &e, const MatrixM &m) {
  Dbl best = 0;
  // The low three bits of i pick the sign on x, y and z: i = 5 gives +x, -y, +z.
  for (Int i = 0; i < BoxCorners; ++i) {
    Vec local(i & 1 ? e.pos.x + e.ext.x : e.pos.x - e.ext.x, i & 2 ? e.pos.y + e.ext.y : e.pos.y - e.ext.y,
              i & 4 ? e.pos.z + e.ext.z : e.pos.z - e.ext.z);
    Dbl d = Dist2(p, VecD(local) * m);
    if (d > best) best = d;
  }
  return best;
}
}  // namespace

// Set-up ----------------------------------------------------------------------------------------
void Frustum::set(Flt r, const Vec2 &fov, const MatrixM &camera) {
  range = r;
  matrix = camera;
  // The mode comes from the display's applied view, not from the arguments, so that view has to be
  // in place before the call.
  persp = !D.viewActive.ortho();
  Vec pos[6], normal[6];
  if (persp) {
    eyeOffset = Renderer.stereo ? D.eyeDistanceHalf : 0;
    Flt sx = std::sin(fov.x * 0.5f), cx = std::cos(fov.x * 0.5f), sy = std::sin(fov.y * 0.5f),
        cy = std::cos(fov.y * 0.5f);
    // fov holds full angles here: 90 degrees gives a tangent of 1 and an inverse cosine of about
    // 1.414.
    fovTan = Vec2(sx / cx, sy / cy);
    fovInvCos = Vec2(1 / cx, 1 / cy);
    Flt from = D.viewActive.from;
    nearCorner = Vec(from * fovTan.x, from * fovTan.y, from).length();
    // The normal (cx, 0, -sx) is perpendicular to the side's direction (sx, 0, cx) and has unit
    // length. In stereo the two side planes move apart by eyeOffset.
    pos[RIGHT] = Vec(eyeOffset, 0, 0), normal[RIGHT] = Vec(cx, 0, -sx);
    pos[LEFT] = Vec(-eyeOffset, 0, 0), normal[LEFT] = Vec(-cx, 0, -sx);
    pos[TOP] = Vec(), normal[TOP] = Vec(0, cy, -sy);
    pos[BOTTOM] = Vec(), normal[BOTTOM] = Vec(0, -cy, -sy);
    pos[FAR] = Vec(0, 0, range), normal[FAR] = Vec(0, 0, 1);
    // The near plane stands at the view's near distance, while the ball, point and extent tests
    // accept depth from the apex on.
    pos[NEAR] = Vec(0, 0, from), normal[NEAR] = Vec(0, 0, -1);
  } else {
    eyeOffset = nearCorner = 0;
    // In an orthographic view fov is the half width and half height themselves, not angles.
    fovTan = fov;
    fovInvCos = Vec2(1, 1);
    halfSize = fov;
    halfDepth = range * 0.5f;
    // Moves the origin to the middle of the box, so a range of 100 is tested as |z| <= 50. This
    // must precede the placing of planes and points below.
    matrix.pos += VecD(matrix.z) * Dbl(halfDepth);
    pos[RIGHT] = Vec(halfSize.x, 0, 0), normal[RIGHT] = Vec(1, 0, 0);
    pos[LEFT] = Vec(-halfSize.x, 0, 0), normal[LEFT] = Vec(-1, 0, 0);
    pos[TOP] = Vec(0, halfSize.y, 0), normal[TOP] = Vec(0, 1, 0);
    pos[BOTTOM] = Vec(0, -halfSize.y, 0), normal[BOTTOM] = Vec(0, -1, 0);
    pos[FAR] = Vec(0, 0, halfDepth), normal[FAR] = Vec(0, 0, 1);
    pos[NEAR] = Vec(0, 0, -halfDepth), normal[NEAR] = Vec(0, 0, -1);
  }
  for (Int k = 0; k < 6; ++k) planes[k] = PlaneM(VecD(pos[k]) * matrix, Rotate(normal[k], matrix));
  finishPlanes();

  if (persp) {
    Flt tx = range * fovTan.x, ty = range * fovTan.y;
    const Vec local[5] = {Vec(), Vec(-tx, ty, range), Vec(tx, ty, range), Vec(tx, -ty, range), Vec(-tx, -ty, range)};
    for (Int i = 0; i < 5; ++i) points[i] = VecD(local[i]) * matrix;
    pointCount = 5;
    // Four edges from the apex to the far corners, then the far rectangle in order.
    static constexpr VecI2 kEdges[8] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 3}, {3, 4}, {4, 1}};
    for (Int i = 0; i < 8; ++i) edges[i] = kEdges[i];
    edgeCount = 8;
  } else {
    Flt hx = halfSize.x, hy = halfSize.y, hz = halfDepth;
    // Near face first, then the far face in the same order, so corner i + 4 lies behind corner i.
    const Vec local[8] = {Vec(-hx, hy, -hz), Vec(hx, hy, -hz), Vec(hx, -hy, -hz), Vec(-hx, -hy, -hz),
                          Vec(-hx, hy, hz),  Vec(hx, hy, hz),  Vec(hx, -hy, hz),  Vec(-hx, -hy, hz)};
    for (Int i = 0; i < 8; ++i) points[i] = VecD(local[i]) * matrix;
    pointCount = 8;
    static constexpr VecI2 kEdges[12] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {0, 1}, {1, 2},
                                         {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
    for (Int i = 0; i < 12; ++i) edges[i] = kEdges[i];
    edgeCount = 12;
  }
}

void Frustum::finishPlanes() {
  // The dot product of a box's half size with |n| is its reach along n: half size (1, 2, 3) and n
  // = (0.6, 0, -0.8) give 0.6 + 2.4 = 3.
  for (Int k = 0; k < 6; ++k) absNormals[k] = AbsVec(planes[k].normal);
  flags = 0;  // a limit sphere belongs to one volume only
  if (Renderer.mirrorStage) {
    flags |= FRUSTUM_CLIP_PLANE;
    // The normal is turned round because a positive distance means outside: what lies on the side
    // the reflection plane faces is kept.
    clipPlane = PlaneM(Renderer.reflectionPlane.pos, -Renderer.reflectionPlane.normal);
    absNormals[CLIP] = AbsVec(clipPlane.normal);
  }
}

void Frustum::setFromView() {
  set(D.viewActive.range, D.viewActive.fov, CamMatrix);
  // Copies the flags and clip plane too. A limit sphere set on this volume afterwards does not
  // reach CamFrustum.
  if (this != &CamFrustum) CamFrustum = *this;
}

void Frustum::setFromPyramid(const PyramidM &pyramid) {
  // scale is the tangent of the half angle, so sine and cosine follow without trigonometry: s =
  // 0.75 gives k = 1.25, sn = 0.6 and cs = 0.8.
  Flt s = pyramid.scale, k = std::sqrt(s * s + 1);
  Flt sn = s / k, cs = 1 / k;
  persp = true;
  range = pyramid.h;
  eyeOffset = nearCorner = 0;
  fovTan = Vec2(s, s);
  fovInvCos = Vec2(k, k);
  matrix = MatrixM(pyramid);
  const Vec normal[6] = {Vec(cs, 0, -sn), Vec(-cs, 0, -sn), Vec(0, cs, -sn), Vec(0, -cs, -sn), Vec(0, 0, 1), Vec(0, 0, -1)};
  // The near distance is 0 here, so every plane except the far one passes through the apex.
  for (Int k2 = 0; k2 < 6; ++k2)
    planes[k2] = PlaneM(k2 == FAR ? VecD(Vec(0, 0, range)) * matrix : matrix.pos, Rotate(normal[k2], matrix));
  finishPlanes();
  Flt t = range * s;
  const Vec local[5] = {Vec(), Vec(-t, t, range), Vec(t, t, range), Vec(t, -t, range), Vec(-t, -t, range)};
  for (Int i = 0; i < 5; ++i) points[i] = VecD(local[i]) * matrix;
  pointCount = 5;
  static constexpr VecI2 kEdges[8] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 3}, {3, 4}, {4, 1}};
  for (Int i = 0; i < 8; ++i) edges[i] = kEdges[i];
  edgeCount = 8;
}

void Frustum::setLimitBall(const BallM &ball) {
  flags |= FRUSTUM_LIMIT_BALL;
  limitBall = ball;
  limitR2 = ball.r * ball.r;
}

Dbl Frustum::volume() const {
  // The whole pyramid from the apex, with no near, clip or sphere cut: tangents of 1 and range 3
  // give a 6 by 6 base and a volume of 36.
  if (persp) return Dbl(fovTan.x) * fovTan.y * 1.3333334f * Dbl(range) * range * range;
  return 8.0 * halfSize.x * halfSize.y * halfDepth;
}

// Tests -----------------------------------------------------------------------------------------
Bool Frustum::operator()(const Ball &ball) const { return (*this)(BallM(ball)); }

Bool Frustum::operator()(const BallM &ball) const {
  Vec d(ball.pos - matrix.pos);
  Flt r = ball.r, x = Dot(d, matrix.x), y = Dot(d, matrix.y), z = Dot(d, matrix.z);
  // A box is decided here, so the clip plane and limit sphere below bear on perspective volumes
  // only.
  if (!persp) return !(std::fabs(y) > r + halfSize.y || std::fabs(x) > r + halfSize.x || std::fabs(z) > r + halfDepth);
  if (z < -r || z > r + range) return false;
  // A ball just behind the apex is judged by the width at the apex, since a negative z would
  // shrink the limits below.
  if (z < 0) z = 0;
  // Dividing r by the cosine turns a distance square to the slanted side into one along x. With
  // tangent 1, z = 10 and r = 1 the limit is 11.414.
  if (std::fabs(x) > r * fovInvCos.x + z * fovTan.x + eyeOffset) return false;
  if (std::fabs(y) > r * fovInvCos.y + z * fovTan.y) return false;
  if ((flags & FRUSTUM_CLIP_PLANE) && Distance(clipPlane, ball.pos) - r > 0) return false;
  if ((flags & FRUSTUM_LIMIT_BALL) && Dist2(ball.pos, limitBall.pos) > Sqr(Dbl(r) + limitBall.r)) return false;
  return true;
}

// Points exactly on a boundary count as inside.
Bool Frustum::operator()(const VecD &point) const {
  Vec d(point - matrix.pos);
  Flt x = Dot(d, matrix.x), y = Dot(d, matrix.y), z = Dot(d, matrix.z);
  if (!persp) return !(std::fabs(y) > halfSize.y || std::fabs(x) > halfSize.x || std::fabs(z) > halfDepth);
  if (z < 0 || z > range) return false;
  if (std::fabs(x) > z * fovTan.x + eyeOffset || std::fabs(y) > z * fovTan.y) return false;
  if ((flags & FRUSTUM_CLIP_PLANE) && Distance(clipPlane, point) > 0) return false;
  if ((flags & FRUSTUM_LIMIT_BALL) && Dist2(point, limitBall.pos) > limitR2) return false;
  return true;
}

// Leaves fullyInside unwritten when it returns false, and leaves the limit sphere to the callers.
Bool Frustum::extentTest(const VecD &centre, const Flt (&radius)[7], Bool *fullyInside) const {
  Vec d(centre - matrix.pos);
  Flt x = Dot(d, matrix.x), y = Dot(d, matrix.y), z = Dot(d, matrix.z);
  Bool inside = true;
  if (!persp) {
    // One radius per axis is enough, as opposite planes of a box have opposite normals and so
    // equal radii.
    const Flt along[3] = {y, x, z}, half[3] = {halfSize.y, halfSize.x, halfDepth}, r[3] = {radius[TOP], radius[RIGHT], radius[FAR]};
    for (Int i = 0; i < 3; ++i) {
      Flt a = std::fabs(along[i]);
      if (a > half[i] && a > r[i] + half[i]) return false;
      if (a + r[i] > half[i]) inside = false;
    }
    if (fullyInside) *fullyInside = inside;
    return true;
  }
  Flt rz = radius[FAR];
  if ((z < 0 || z > range) && (z < -rz || z > rz + range)) return false;
  // Has to use the real z: after the clamp below, an overhang behind the apex would no longer
  // show.
  if (z - rz < 0 || z + rz > range) inside = false;
  if (z < 0) z = 0;
  // Radii are measured along the slanted normals, and the inverse cosine converts them to
  // distances along x.
  Flt f = z * fovTan.x + eyeOffset, right = radius[RIGHT] * fovInvCos.x, left = radius[LEFT] * fovInvCos.x;
  if (std::fabs(x) > f && (x > right + f || x < -f - left)) return false;
  if (x + right > f || x - left < -f) inside = false;
  Flt g = z * fovTan.y, top = radius[TOP] * fovInvCos.y, bottom = radius[BOTTOM] * fovInvCos.y;
  if (std::fabs(y) > g && (y > top + g || y < -g - bottom)) return false;
  if (y + top > g || y - bottom < -g) inside = false;
  if (flags & FRUSTUM_CLIP_PLANE) {
    Dbl q = Distance(clipPlane, centre);
    if (q > 0 && q > radius[CLIP]) return false;
    if (q + radius[CLIP] > 0) inside = false;
  }
  if (fullyInside) *fullyInside = inside;
  return true;
}

Bool Frustum::operator()(const Extent &ext) const {
  Flt radius[7];
  for (Int k = 0; k < 7; ++k) radius[k] = Dot(ext.ext, absNormals[k]);
  if (!extentTest(VecD(ext.pos), radius, nullptr)) return false;
  return !(persp && (flags & FRUSTUM_LIMIT_BALL) && Dist2(limitBall.pos, ext) > limitR2);
}

Bool Frustum::operator()(const Extent &ext, Bool &fullyInside) const {
  Flt radius[7];
  for (Int k = 0; k < 7; ++k) radius[k] = Dot(ext.ext, absNormals[k]);
  if (!extentTest(VecD(ext.pos), radius, &fullyInside)) return false;
  if (persp && (flags & FRUSTUM_LIMIT_BALL)) {
    if (Dist2(limitBall.pos, ext) > limitR2) return false;
    // A sphere is convex, so the extent lies within it when its farthest corner does. The matrix
    // is the identity because ext is already in world space.
    if (fullyInside && FarthestCorner2(limitBall.pos, ext, MatrixM(1.0f, VecD())) > limitR2) fullyInside = false;
  }
  return true;
}

Bool Frustum::operator()(const Extent &ext, const MatrixM &m) const {
  // A placed box need not follow the world axes, so absNormals cannot serve. Its reach along a
  // normal is the sum of the absolute projections of its three half axes.
  Vec a = m.x * ext.ext.x, b = m.y * ext.ext.y, c = m.z * ext.ext.z;
  Flt radius[7];
  for (Int k = 0; k < 6; ++k) {
    const Vec &n = planes[k].normal;
    radius[k] = std::fabs(Dot(a, n)) + std::fabs(Dot(b, n)) + std::fabs(Dot(c, n));
  }
  const Vec &n = clipPlane.normal;
  radius[CLIP] = std::fabs(Dot(a, n)) + std::fabs(Dot(b, n)) + std::fabs(Dot(c, n));
  if (!extentTest(VecD(ext.pos) * m, radius, nullptr)) return false;
  return !(persp && (flags & FRUSTUM_LIMIT_BALL) && Dist2(limitBall.pos, ext, m) > limitR2);
}

Bool Frustum::operator()(const Extent &ext, const Matrix &m) const { return (*this)(ext, MatrixM(m)); }

// The pair test ---------------------------------------------------------------------------------
namespace {
// An edge of a crossing a plane of b at a point b holds.
Bool EdgeCrossesInside(const Frustum &a, const Frustum &b) {
  for (UInt e = 0; e < a.edgeCount; ++e) {
    const VecD &p = a.points[a.edges[e].x], &q = a.points[a.edges[e].y];
    for (const PlaneM &plane : b.planes) {
      Dbl dp = Distance(plane, p), dq = Distance(plane, q);
      // Ends on the same side mean no crossing. Past this line dp and dq differ, so the division
      // below has a nonzero divisor.
      if ((dp < 0) == (dq < 0)) continue;
      // With dp = -1 and dq = 3 the cut lies a quarter of the way along. It is then moved 1/128
      // inwards so that rounding on the plane itself does not make b reject it.
      VecD cut = p + (q - p) * (dp / (dp - dq)) - VecD(plane.normal) * (1.0 / 128);
      if (b(cut)) return true;
    }
  }
  return false;
}
}  // namespace

Bool Frustum::cutsFrustum(const Frustum &other) const {
  // Both directions are needed: a thin volume's edges may pierce a face of the other while the
  // other's edges miss it.
  return EdgeCrossesInside(*this, other) || EdgeCrossesInside(other, *this);
}
}  // namespace Ko
