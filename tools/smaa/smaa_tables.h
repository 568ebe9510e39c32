#pragma once
// The lookup tables of the morphological anti-aliasing pass, computed from the shapes the pass
// reconstructs, and the tool writes them as the images "SMAA Area" and "SMAA Search".
//
// Edges: each pixel marks a left edge (to the pixel before it in its row) and a top edge (to the
// pixel above). An edge run is followed both ways from a pixel, at most SmaaMaxDistance - 1
// pixels each way. At each end of the run the edges crossing it tell which way the silhouette
// steps: a crossing on the near side of the run (the row above a horizontal run, the column to
// the left of a vertical one) lifts the end half a pixel to that side, a crossing on the far
// side lowers it, both or none leave it on the edge. The silhouette is the line between the two
// ends, or for two ends stepping the same way, two lines meeting on the edge at the run's middle.
#include <cstdint>
#include <vector>

namespace Ko::Tool {
constexpr int SmaaMaxDistance = 16;
// Crossings of an end: bit 0 the near side, bit 1 the far side.
constexpr int SmaaCrossings = 4;
// The area image: SmaaCrossings x SmaaCrossings tiles (the first end's crossings across, the
// second's down), each of SmaaMaxDistance x SmaaMaxDistance texels (the distance to the first
// end across, to the second down).
constexpr int SmaaAreaSide = SmaaCrossings * SmaaMaxDistance;

struct SmaaArea {
  // How much of the pixel lies beyond the silhouette on the near side (to be taken from the far
  // pixel) and on the far side (the near pixel's share taken from this one); each 0 .. 0.5.
  float nearSide = 0, farSide = 0;
};
// The pixel at distance d1 from the first end and d2 from the second, the ends crossed so.
SmaaArea SmaaAreaOf(int d1, int d2, int crossings1, int crossings2);
// The area image as R8G8 texels, rows from the top: red the near side, green the far side, each
// as the area times 2.
std::vector<std::uint8_t> SmaaAreaTexels();

// The search reads two pixels' edges in one filtered fetch: the nearer pixel weighted 3/4, the
// farther 1/4. The search image maps that value, scaled to 0 .. SmaaSearchSide - 1, to how many
// of the two pixels the run goes on into, over 2: 0, 1/2 or 1.
constexpr int SmaaSearchSide = 33;
int SmaaSearchCount(float fetched);
std::vector<std::uint8_t> SmaaSearchTexels();
}  // namespace Ko::Tool
