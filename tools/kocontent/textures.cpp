/*
 * Draws square greyscale or lightly tinted surface pictures, pixel by pixel, from hashed noise.
 * DrawTexture sizes the canvas and picks a painter by name; the painter scales pixel positions
 * into noise cells, mixes noise into a brightness and stores it through Put. The noise builds up
 * in layers: Hash scrambles a cell's coordinates, Cell wraps them and gives a value, TileNoise
 * blends four cells and TileFbm sums octaves of that. No state is kept between calls, so pixels
 * depend only on the name and size. The fixed seeds in the painters keep their patterns apart.
 */
#include "tools/kocontent/textures.h"

#include <algorithm>
#include <cmath>

namespace Ko::Tool {
namespace {
// Relies on unsigned arithmetic wrapping around, which is well defined; signed products would
// overflow. Changing a constant changes the pixels of all the textures.
unsigned Hash(int x, int y, unsigned seed) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
float Cell(int x, int y, int period, unsigned seed) {
  // The second modulo brings negative cells into range, as % keeps the sign: for x = -1 and period
  // 4, -1 + 4 = 3, and 3 % 4 = 3. The period must not be zero.
  const int px = ((x % period) + period) % period, py = ((y % period) + period) % period;
  return float(Hash(px, py, seed) & 0xFFFF) / 65535.0f;
}
// Eases 0 to 1 with zero slope at both ends, so neighbouring noise cells join without a visible
// crease; 0.25 becomes 0.15625.
float Smooth(float t) { return t * t * (3 - 2 * t); }
// Clamping first lets painters overshoot 0 to 1 without wrapping the byte. The added half rounds
// to nearest: 0.5 gives 128, 1 gives 255.
std::uint8_t Byte8(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

void Put(Canvas &c, int x, int y, float r, float g, float b) { c.set(x, y, Byte8(r), Byte8(g), Byte8(b), 255); }
void Put(Canvas &c, int x, int y, float v) { Put(c, x, y, v, v, v); }

// Wood: rings stretched along the grain (u), wobbled by noise, with darker lines between planks.
void Wood(Canvas &c) {
  const int n = c.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = float(x) / n, v = float(y) / n;
      const float wobble = TileFbm(u * 4, v * 4, 4, 11) * 2.5f;
      // 18 is a whole number of rings, so the sine is in phase again at the opposite edge; a
      // fraction would cut the rings there. The wobble shifts them by up to 2.5 rings.
      const float rings = 0.5f + 0.5f * std::sin((v * 18 + wobble) * 6.2831853f);
      const float streak = TileFbm(u * 32, v * 4, 32, 12, 2);
      float k = 0.72f + 0.16f * rings + 0.12f * (streak - 0.5f);
      // Four planks a tile, with a dark seam.
      const float across = std::fmod(v * 4, 1.0f);
      // At 256 pixels a plank is 64 rows high, and the seam falls on its first two rows (0/64 and
      // 1/64 lie below 0.03).
      if (across < 0.03f || across > 0.985f) k *= 0.55f;
      Put(c, x, y, k * 1.0f, k * 0.97f, k * 0.93f);
    }
}

// Stones laid in a loose grid, each its own shade, mortar between.
void Stone(Canvas &c, bool bricks) {
  const int n = c.w;
  const int rows = bricks ? 8 : 4, cols = bricks ? 4 : 3;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float v = float(y) / n * rows;
      const int row = int(v);
      const float shift = (row % 2) ? 0.5f : 0.0f;
      // Odd rows move by half a stone. Loose stones also get their upright joints bent by up to
      // 0.075 of a column, while bricks stay straight.
      const float u = float(x) / n * cols + shift + (bricks ? 0 : (TileNoise(float(x) / n * 8, float(y) / n * 8, 8, 21) - 0.5f) * 0.15f);
      // floor, not a cast: the bending can push u below 0, and -0.05 must give column -1 with fu
      // 0.95.
      const int col = int(std::floor(u));
      const float fu = u - std::floor(u), fv = v - row;
      // A brick is twice as wide as high, so doubling the sideways distance keeps the joints even:
      // at 256 pixels a brick is 64 by 32, and the 0.06 limit is 1.92 pixels both ways.
      const float edge = std::min(std::min(fu, 1 - fu) * (bricks ? 2.0f : 1.0f), std::min(fv, 1 - fv));
      const float shade = 0.72f + 0.2f * Cell(col, row, 1 << 10, bricks ? 31 : 32);
      const float grain = TileFbm(float(x) / n * 16, float(y) / n * 16, 16, 33);
      float k = shade + 0.15f * (grain - 0.5f);
      // Mortar replaces the stone's shade altogether; the narrow band just inside it, up to 0.09,
      // only darkens the stone to suggest a worn edge.
      if (edge < (bricks ? 0.06f : 0.05f)) k = 0.45f + 0.1f * grain;
      else if (edge < 0.09f) k *= 0.85f;
      Put(c, x, y, k);
    }
}

void Plaster(Canvas &c) {
  const int n = c.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float f = TileFbm(float(x) / n * 8, float(y) / n * 8, 8, 41, 5);
      // Cell takes whole pixels here, with no blending, so about 3 in 100 single pixels come out
      // darker.
      const float speck = Cell(x, y, n, 42) > 0.97f ? -0.08f : 0.0f;
      Put(c, x, y, 0.84f + 0.14f * (f - 0.5f) + speck);
    }
}

// A plain weave: threads over and under, with some noise.
void Cloth(Canvas &c) {
  const int n = c.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Threads are two pixels wide, so the over and under pattern repeats every four pixels
      // whatever the texture's size.
      const int tx = x / 2, ty = y / 2;
      const bool over = ((tx + ty) & 1) != 0;
      const float thread = over ? 0.9f : 0.78f;
      const float f = TileFbm(float(x) / n * 6, float(y) / n * 6, 6, 51);
      Put(c, x, y, thread + 0.1f * (f - 0.5f));
    }
}

void Straw(Canvas &c) {
  const int n = c.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The uneven scales make the stalks: a noise cell is n/48 wide but n/3 high, so at 192
      // pixels it is 4 by 64 and the streaks run up and down.
      const float f = TileFbm(float(x) / n * 48, float(y) / n * 3, 48, 61, 3);
      const float g = TileNoise(float(x) / n * 16, float(y) / n * 16, 16, 62);
      Put(c, x, y, 0.7f + 0.3f * f - 0.1f * g);
    }
}

void Leaves(Canvas &c) {
  const int n = c.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float f = TileFbm(float(x) / n * 12, float(y) / n * 12, 12, 71, 4);
      const float blob = TileNoise(float(x) / n * 24, float(y) / n * 24, 24, 72);
      // The coarse noise is multiplied by the fine blobs, so k stays between 0.55 and 1. Green
      // keeps all of k below, red and blue less.
      const float k = 0.55f + 0.45f * f * (0.6f + 0.4f * blob);
      Put(c, x, y, k * 0.85f, k, k * 0.8f);
    }
}

void Metal(Canvas &c) {
  const int n = c.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float brush = TileFbm(float(x) / n * 64, float(y) / n * 2, 64, 81, 2);
      const float spot = TileFbm(float(x) / n * 6, float(y) / n * 6, 6, 82);
      // Spots start with a step, not a fade: 0.6 takes nothing off, 0.7 takes off 0.07.
      Put(c, x, y, 0.78f + 0.12f * brush - 0.1f * (spot > 0.62f ? spot : 0));
    }
}

void Fur(Canvas &c) {
  const int n = c.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Strands are four times as long as they are wide, by the 40 to 10 scales.
      const float f = TileFbm(float(x) / n * 40, float(y) / n * 10, 40, 91, 3);
      Put(c, x, y, 0.6f + 0.4f * f);
    }
}

void Soil(Canvas &c) {
  const int n = c.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float f = TileFbm(float(x) / n * 10, float(y) / n * 10, 10, 101, 5);
      const float pebble = Cell(x / 3, y / 3, n / 3, 102) > 0.93f ? 0.15f : 0.0f;
      // The sum can reach 0.6 + 0.35 + 0.15 = 1.1; Byte8 cuts it to white.
      Put(c, x, y, 0.6f + 0.35f * f + pebble);
    }
}

// Roof shingles: rows of rounded tiles, each row overlapping the one below.
void Shingles(Canvas &c) {
  const int n = c.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float v = float(y) / n * 8, row = std::floor(v), fv = v - row;
      const float u = float(x) / n * 8 + (int(row) % 2 ? 0.5f : 0.0f), fu = u - std::floor(u);
      // A half circle across the tile: 1 at its middle, 0 at its sides.
      const float round = std::sqrt(std::max(0.0f, 1 - (2 * fu - 1) * (2 * fu - 1)));
      float k = 0.65f + 0.3f * Cell(int(std::floor(u)), int(row), 1 << 10, 111);
      // Tiles are dark at the top, as if in the shadow of the row above, and brighten downwards.
      // The middle reaches full brightness at fv 0.4375, the sides at 0.625, which gives the
      // shadow its curved edge.
      k *= 0.55f + 0.45f * std::min(1.0f, fv * 1.6f + 0.3f * round);
      if (fu < 0.04f || fu > 0.96f) k *= 0.6f;
      Put(c, x, y, k);
    }
}

// Parchment for the skin: warm, blotched, fibres.
void Parchment(Canvas &c) {
  const int n = c.w;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float f = TileFbm(float(x) / n * 6, float(y) / n * 6, 6, 121, 5);
      const float fibre = TileFbm(float(x) / n * 40, float(y) / n * 40, 40, 122, 2);
      const float k = 0.86f + 0.12f * (f - 0.5f) + 0.04f * (fibre - 0.5f);
      // Unequal factors turn the grey into a warm yellow; blue is lowered the most.
      Put(c, x, y, k * 0.98f, k * 0.9f, k * 0.72f);
    }
}
}  // namespace

float TileNoise(float x, float y, int period, unsigned seed) {
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = Smooth(x - float(x0)), fy = Smooth(y - float(y0));
  const float a = Cell(x0, y0, period, seed), b = Cell(x0 + 1, y0, period, seed);
  const float c = Cell(x0, y0 + 1, period, seed), d = Cell(x0 + 1, y0 + 1, period, seed);
  // Blends along x on the cell's upper and lower sides, then along y. The result never leaves the
  // range of the four corner values.
  return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// For a seamless result the caller's coordinates must span a whole number of periods across the
// picture. `octaves` must be at least 1, or the weight is zero.
float TileFbm(float x, float y, int period, unsigned seed, int octaves) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * TileNoise(x, y, period, seed + unsigned(o) * 7919u);
    weight += amp;
    // The period doubles with the coordinates, so finer octaves wrap at the same place as the
    // first. Four octaves weigh 1 + 0.5 + 0.25 + 0.125 = 1.875, which the division takes out
    // again.
    x *= 2, y *= 2, period *= 2, amp *= 0.5f;
  }
  return sum / weight;
}

const std::vector<std::string> &TextureNames() {
  // These names must match the chain in DrawTexture; a new texture needs an entry in both.
  static const std::vector<std::string> names = {"wood",  "stone", "brick",  "plaster", "cloth",    "straw",
                                                 "leaves", "metal", "fur",   "soil",    "shingles", "parchment"};
  return names;
}

bool DrawTexture(const std::string &name, int size, Canvas &out) {
  // The canvas is replaced before the name is checked, so an unknown name also loses the caller's
  // old picture. The painters rely on the square shape: they use the width for both axes.
  out = Canvas(size, size);
  if (name == "wood") Wood(out);
  else if (name == "stone") Stone(out, false);
  else if (name == "brick") Stone(out, true);
  else if (name == "plaster") Plaster(out);
  else if (name == "cloth") Cloth(out);
  else if (name == "straw") Straw(out);
  else if (name == "leaves") Leaves(out);
  else if (name == "metal") Metal(out);
  else if (name == "fur") Fur(out);
  else if (name == "soil") Soil(out);
  else if (name == "shingles") Shingles(out);
  else if (name == "parchment") Parchment(out);
  else return false;
  return true;
}
}  // namespace Ko::Tool
