#include "tools/smaa/smaa_tables.h"

#include <algorithm>
#include <cmath>

namespace Ko::Tool {
namespace {
// The height of an end above the edge, in pixels towards the near side.
float EndHeight(int crossings) {
  if (crossings == 1) return 0.5f;
  if (crossings == 2) return -0.5f;
  return 0;
}
std::uint8_t Byte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

SmaaArea SmaaAreaOf(int d1, int d2, int crossings1, int crossings2) {
  SmaaArea a;
  const float h1 = EndHeight(crossings1), h2 = EndHeight(crossings2);
  if (h1 == 0 && h2 == 0) return a;
  const float length = float(d1 + d2 + 1);
  const bool twoLines = h1 != 0 && h2 != 0 && (h1 > 0) == (h2 > 0);
  auto height = [&](float x) {
    if (!twoLines) return h1 + (h2 - h1) * x / length;
    const float middle = length / 2;
    return x < middle ? h1 * (1 - x / middle) : h2 * (x - middle) / middle;
  };
  // The pixel spans [d1, d1 + 1] along the run; the silhouette's height integrated over it, the
  // parts on either side apart. The midpoint rule on fine steps is exact for the straight pieces
  // and within 1/512 where a line crosses the edge.
  constexpr int steps = 256;
  for (int i = 0; i < steps; ++i) {
    const float h = height(float(d1) + (float(i) + 0.5f) / steps);
    if (h > 0) a.nearSide += h / steps;
    else a.farSide -= h / steps;
  }
  return a;
}

std::vector<std::uint8_t> SmaaAreaTexels() {
  std::vector<std::uint8_t> out(size_t(SmaaAreaSide) * SmaaAreaSide * 2);
  for (int c2 = 0; c2 < SmaaCrossings; ++c2)
    for (int c1 = 0; c1 < SmaaCrossings; ++c1)
      for (int d2 = 0; d2 < SmaaMaxDistance; ++d2)
        for (int d1 = 0; d1 < SmaaMaxDistance; ++d1) {
          const SmaaArea a = SmaaAreaOf(d1, d2, c1, c2);
          const int x = c1 * SmaaMaxDistance + d1, y = c2 * SmaaMaxDistance + d2;
          std::uint8_t *t = &out[(size_t(y) * SmaaAreaSide + size_t(x)) * 2];
          t[0] = Byte(a.nearSide * 2);
          t[1] = Byte(a.farSide * 2);
        }
  return out;
}

int SmaaSearchCount(float fetched) {
  // The pair whose weighted sum lies nearest the value fetched.
  int best = 0;
  float bestDistance = 2;
  for (int near = 0; near <= 1; ++near)
    for (int far = 0; far <= 1; ++far) {
      const float d = std::fabs(fetched - (0.75f * float(near) + 0.25f * float(far)));
      if (d < bestDistance) bestDistance = d, best = near ? 1 + far : 0;
    }
  return best;
}

std::vector<std::uint8_t> SmaaSearchTexels() {
  std::vector<std::uint8_t> out(SmaaSearchSide);
  for (int i = 0; i < SmaaSearchSide; ++i)
    out[size_t(i)] = Byte(float(SmaaSearchCount(float(i) / float(SmaaSearchSide - 1))) / 2);
  return out;
}
}  // namespace Ko::Tool
