#pragma once
// The display's view record: a pixel rectangle of the render target, its near and far
// distances, and the field of view with how it is given. The display keeps the one asked for
// and the one applied; the renderer builds its projection and viewport constants from it.
#include "engine/core/types.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace Ko {
// Which angle a view gives (the other follows from the rectangle's aspect); the last two are
// orthographic, with half sizes in world units in place of angles.
enum FovMode : Byte {
  FovVertical = 0,
  FovHorizontal = 1,
  FovBoth = 2,
  FovOrthoVertical = 3,
  FovOrthoHorizontal = 4,
};

struct ViewParams {
  RectI rect;  // pixels: min x, min y, max x, max y
  Bool full = true;  // the rectangle covers the whole render target
  Byte fovMode = FovVertical;
  Flt from = 0.05f, range = 100;
  Vec2 fov = Vec2(1.2217305f, 1.2217305f);  // radians, or half sizes
  Vec2 fovSin, fovCos, fovTan;              // of the half angles; orthographic: fovTan = fov

  Bool ortho() const { return fovMode >= FovOrthoVertical; }

  // Each returns the record; setView and setFov end with computeFov.
  ViewParams &setView(const RectI &rect, Flt from, Flt range, const Vec2 &fov, Byte mode);
  ViewParams &setFov(const Vec2 &fov, Byte mode);
  ViewParams &setFrom(Flt from);
  ViewParams &setRange(Flt range);
  // Clamped to the render size; full when it covers it.
  ViewParams &setRect(const RectI &rect);
  // Angles clamped to [2^-15, 3.1415622]; the missing one from the rectangle's aspect times the
  // display's pixel aspect (a rectangle without height counts as square).
  ViewParams &computeFov();
  // The projection (reversed depth: near at 1, far at 0) into the active view's matrix and
  // "ProjMatrix".
  void setProjMatrix() const;
  // The 80-byte "Viewport" constant; an eye offset moves the view sideways.
  void setShaderViewport(const Flt *eyeOffset) const;
  // The rectangle as the device viewport.
  void set() const;
};
}  // namespace Ko
