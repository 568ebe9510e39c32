#pragma once
// The two screen effects of "Effects 2D": the frame through a colour matrix ("ColTrans"; the
// game's grey-out), and a picture drawn rippling into a rectangle ("Ripple"; windows fading in).
#include "engine/math/matrix.h"
#include "engine/math/rect.h"

namespace Ko {
class Image;

// The ripple's parameters, sent whole as "Rppl".
struct RippleFx {
  Flt xx = 60, xy = 40, yx = 60, yy = 35;  // wave frequencies
  Flt step = 0;                            // the time, in seconds
  Flt power = 0.005f;                      // how far the picture swings
  Flt alphaScale = 0, alphaAdd = 1;        // the alpha by the distance from the centre
  Vec2 center = Vec2(0.5f, 0.5f);

  // The time from the timer.
  RippleFx();
  void draw(Image &image, const Rect &rect) const;
};
static_assert(sizeof(RippleFx) == 40);

struct ColTransFx {
  Matrix matrix;  // output = r * x + g * y + b * z + pos

  // The grey matrix: every channel a third of each.
  ColTransFx();
  // Nothing for a strength of 0 or less.
  void draw(Flt strength) const;
};

// Forgets the effects' shaders with the display that made them.
void Effects2DRelease();
}  // namespace Ko
