#pragma once
// What the math layer reads of the renderer: the state of the active view, which the camera and
// the view setup fill, and the view descriptions that GUI viewports save and restore.
#include "engine/math/matrix.h"
#include "engine/math/rect.h"

namespace Ko {
struct ActiveViewState {
  VecD camPos;           // the camera's world position
  Vec camVel;            // world units per second
  Matrix3 viewRotation;  // world to view
  MatrixM viewMatrix;    // world to view, double translation
  Matrix4 projMatrix;
  Byte mode = 0;         // 3 and above: orthographic
  Flt lodFactor = 1;
  Flt furVelScale = 0;
  Flt furUp = 0;         // upward offset of the fur motion
  Flt nearZ = 0, farZ = 0;
  Flt fov = 0;
  Rect viewport;
};
inline ActiveViewState ActiveView;

struct ViewParams {
  Byte mode = 0;
  Flt nearZ = 0, farZ = 0;
  Flt fov = 0;
  Rect viewport;
  Bool viewportFlag = false;  // kept with the viewport

  // The active view's mode, range, fov and viewport into record.
  static void capture(ViewParams &record);
  // Everything but the viewport and its flag.
  static void copyView(ViewParams &dest, const ViewParams &src);
  // Makes the description current for the renderer.
  void set() const {
    if (ViewParamsSet) ViewParamsSet(*this);
  }

  // The renderer's setter; null until a renderer exists.
  static inline void (*ViewParamsSet)(const ViewParams &params) = nullptr;
};
}  // namespace Ko
