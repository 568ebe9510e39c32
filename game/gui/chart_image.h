#pragma once
// A bar chart drawn into an image that a window's image control shows: one coloured column per
// value, the largest value filling the height. Owners fill the columns, then ask for the maximum
// and the rendering.
#include "engine/core/memc.h"
#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"

struct ChartValue {
  Ko::Flt value = 0;
  Ko::Color colour;
};

class ChartImage : public Ko::Image {
 public:
  Ko::Int width = 0, height = 0;  // pixels
  Ko::Memc<ChartValue> columns;
  Ko::Flt maximum = 0;
  Ko::Int margin = 0;  // pixels

  // 600 x 200, opaque black.
  void create();
  // The largest value, at least 0.
  void updateMax();
  // Every pixel column of the plot takes its column's colour up to the value's share of the
  // height and is clear above; with no columns the image keeps what it shows.
  void render();
};
