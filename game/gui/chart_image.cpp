/*
 * Paints a bar per value into an image; updateMax() has to run after the values change and before
 * render(), which divides by the maximum.
 */
#include "game/gui/chart_image.h"

using namespace Ko;

void ChartImage::create() {
  width = 600;
  height = 200;
  mustCreate(width, height, 1, R8G8B8A8, IMAGE_2D, 1);
  clear();
  floodFill(1, 1, Color(0, 0, 0, 255), true);
}

void ChartImage::updateMax() {
  maximum = 0;
  for (const ChartValue &c : columns)
    if (c.value > maximum) maximum = c.value;
}

void ChartImage::render() {
  Int n = columns.count();
  if (n <= 0 || !lock(LOCK_WRITE)) return;
  const Int m = margin, plotW = width - 2 * m, plotH = height - 2 * m;
  const Color clear(0, 0, 0, 0);
  for (Int x = 0; x < plotW; ++x) {
    // Long keeps the product from overflowing. With 3 values on 600 pixels, x = 199 gives column 0
    // and x = 200 gives column 1.
    const ChartValue &c = columns[Int(Long(n) * x / plotW)];
    // With a maximum of 0 the share is no number: no comparison holds and the column fills.
    Flt top = c.value / maximum * Flt(plotH);
    // Here i counts upwards from the bottom margin: a half share of 200 pixels colours i = 0 to
    // 99.
    for (Int i = 0; i < plotH; ++i) color(x + m, height - 1 - m - i, Flt(i) >= top ? clear : c.colour);
  }
  unlock();
}
