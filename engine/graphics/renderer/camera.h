#pragma once
// The camera record with its stored form and its mouse step, the two global cameras, the view
// data the renderer derives from the active one (camera, view, eye and velocity matrices and
// their shader constants), and the conversions between world points and screen points.
//
// Screen points are in screen units (origin at the centre, y up); view space is the camera's:
// x right, y up, z forward.
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/math/solids.h"

namespace Ko {
class File;

// What Camera::transformByMouse does with this frame's mouse and wheel movement, in bit order.
enum CamMouseFlags : UInt {
  CamMouseZoom = 1,
  CamMouseYaw = 2,
  CamMousePitch = 4,
  CamMousePan = 8,
  CamMousePanGround = 16,
  CamMouseKeepVel = 32,    // the velocities stay
  CamMouseNoActivate = 64,  // the camera is not made the active one
};

struct Camera {
  // Fields up to angVel are the stored form, in this order.
  Flt yaw = 0, pitch = 0, roll = 0;
  Flt dist = 1;  // from the eye to the target
  VecD at;       // the target
  MatrixM matrix;
  Vec vel, angVel;  // per second; angVel is axis times radians
  MatrixM prevMatrix;  // at the last velocity update
  VecD prevPos;        // the eye of the update before that

  Camera();

  Camera &setSpherical(const VecD &at, Flt yaw, Flt pitch, Flt roll, Flt dist);
  // The matrix from the angles, the distance and the target.
  Camera &updateMatrix();
  // dir runs from the eye to the target.
  Camera &setFromAt(const VecD &from, const Vec &dir, const Vec &up = Vec(0, 1, 0));
  Camera &setFromMatrix(const MatrixM &m);
  // Makes this the active camera; the view is rebuilt only when the matrix differs.
  const Camera &set() const;
  Camera &transformByMouse(Flt minDist, Flt maxDist, UInt flags);

  // A version byte and the 124 bytes of the fields. A load that fails leaves the camera as it
  // was.
  Bool save(File &f) const;
  Bool load(File &f);
};
// The camera whose view the renderer uses, and the game's main camera.
extern Camera ActiveCam, Cam;

// The render view data, rebuilt from ActiveCam.
extern MatrixM CamMatrix;     // the active camera's matrix
extern MatrixM CamMatrixInv;  // world to view
extern MatrixM EyeMatrix[2];  // left and right, half the eye distance along x
extern Dbl CamForward;        // z axis . position
extern Matrix3 CamVelMatrix;  // the view orientation, every axis of the velocity scale's length

void UpdateCamView();
void UpdateCamVelScale();
// Shadow and light passes: the camera matrix and its inverse for a while, sent as "CamMatrix";
// the active camera, the eyes and the frustum stay.
void SetCamMatrix(const MatrixM &m);
// "CamMatrix" and "CamAngVel" as they are now.
void SendCamParams();

// World points to the screen: true when in front of the view's near distance (0 orthographic);
// the screen point is written either way. The double form uses the render-target scale.
Bool PosToScreen(const VecD &pos, Vec2 &screen);
Vec2 PosToScreen(const Vec &pos);
Vec2 PosToScreen(const VecD &pos);
// The world point at view depth z under the screen point; RT with the render-target scale.
VecD ScreenToPos(const Vec2 &screen, Flt z);
VecD ScreenToPosRT(const Vec2 &screen, Flt z);
// The ray through the screen point.
void ScreenToPosDir(const Vec2 &screen, VecD &pos, Vec &dir);

// The screen rectangle that a shape covers; false when nothing of it shows.
Bool ToScreenRect(const BallM &ball, Rect &rect);
Bool ToScreenRect(const PyramidM &pyramid, Rect &rect);
// Of the edges (pairs of point indices), each clipped by the near plane.
Bool ToScreenRect(const VecD *points, const VecI2 *edges, Int edgeCount, Rect &rect);
}  // namespace Ko
