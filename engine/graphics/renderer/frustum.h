#pragma once
// The visibility volume of a view: a pyramid cut by a far plane for a perspective view, a box
// for an orthographic one. Every draw tests its bounds against ViewFrustum; CamFrustum keeps the
// camera's own, which light passes copy back after replacing ViewFrustum by a light's volume.
// The frustum also lists the ground cells it covers, for the streamed world.
//
// Tests work in single precision on differences taken from double positions, and stop at the
// first plane that puts the object outside. A true answer means "may be visible".
#include "engine/core/memptr.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/math/solids.h"

namespace Ko {
enum FrustumFlags : Byte {
  FRUSTUM_CLIP_PLANE = 1,  // a reflection's plane cuts the volume
  FRUSTUM_LIMIT_BALL = 2,  // a point light's sphere limits it
};

struct Frustum {
  VecD points[8];  // perspective: the apex, then the four far corners; orthographic: eight
  UInt pointCount = 0;
  VecI2 edges[12];
  UInt edgeCount = 0;
  Bool persp = true;
  Byte flags = 0;
  Flt range = 0;      // far distance, or the whole depth of a box
  Flt eyeOffset = 0;  // extra half width at the apex
  Flt nearCorner = 0;  // apex to a corner of the near rectangle
  Vec2 fovTan, fovInvCos;
  Vec2 halfSize;  // orthographic
  Flt halfDepth = 0;
  Vec absNormals[7];  // of the six planes and of the clip plane
  PlaneM planes[6];   // outwards: right, left, top, bottom, far, near
  PlaneM clipPlane;
  BallM limitBall;
  Flt limitR2 = 0;
  MatrixM matrix;  // the apex, or the centre of the box

  Frustum() = default;

  // The volume of the display's applied view (its mode and near distance) with this range and
  // fov pair, placed by the camera matrix. The limit sphere goes.
  void set(Flt range, const Vec2 &fov, const MatrixM &camera);
  // set with the applied view and the renderer's camera matrix; CamFrustum becomes a copy.
  void setFromView();
  // A spot light's volume: the apex, axes, half-angle tangent and height of the pyramid.
  void setFromPyramid(const PyramidM &pyramid);
  void setLimitBall(const BallM &ball);
  Dbl volume() const;

  Bool operator()(const Ball &ball) const;
  Bool operator()(const BallM &ball) const;
  Bool operator()(const VecD &point) const;
  Bool operator()(const Extent &ext) const;
  Bool operator()(const Box &box) const { return (*this)(Extent(box)); }
  // fullyInside: true only when the whole object lies within.
  Bool operator()(const Extent &ext, Bool &fullyInside) const;
  Bool operator()(const Box &box, Bool &fullyInside) const { return (*this)(Extent(box), fullyInside); }
  // An extent placed by a matrix.
  Bool operator()(const Extent &ext, const Matrix &matrix) const;
  Bool operator()(const Extent &ext, const MatrixM &matrix) const;
  Bool operator()(const Box &box, const MatrixM &matrix) const { return (*this)(Extent(box), matrix); }

  // The (x, z) cells of side cellSize that the volume covers, column in x and row in y. The
  // distance check drops cells beyond the range of a perspective volume, ordered lists nearer
  // cells first (by lines across the view direction), padded grows the volume by half a cell,
  // and limit (min x, min y, max x, max y, inclusive) bounds the cells.
  void getIntersectingAreas(const MemPtr<VecI2> &cells, Flt cellSize, Bool distanceCheck, Bool ordered, Bool padded,
                            const RectI *limit = nullptr) const;

  // Whether an edge of either volume crosses a plane of the other at a point inside that
  // other volume.
  Bool cutsFrustum(const Frustum &other) const;

 private:
  // The extent test with the object's half size along each plane's normal.
  Bool extentTest(const VecD &centre, const Flt (&radius)[7], Bool *fullyInside) const;
  void finishPlanes();
};

// The volume draws test against, and the camera's own.
extern Frustum ViewFrustum, CamFrustum;
}  // namespace Ko
