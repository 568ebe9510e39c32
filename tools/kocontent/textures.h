#pragma once
// Surfaces drawn from noise: wood grain, stone, bricks, plaster, cloth, straw, leaves, metal,
// fur, soil, and the parchment and wood of the skin. Every one tiles, and the same name and
// size give the same pixels on every build. The pictures are light and nearly grey where a
// material's colour tints them.
#include <string>
#include <vector>

#include "tools/kocontent/images.h"

namespace Ko::Tool {
// Value noise that repeats every `period` cells, in 0 to 1.
float TileNoise(float x, float y, int period, unsigned seed);
// Several octaves of it, in 0 to 1.
float TileFbm(float x, float y, int period, unsigned seed, int octaves = 4);

// The names of the surface textures, in order.
const std::vector<std::string> &TextureNames();
// The texture of that name, `size` pixels a side; false for an unknown name.
bool DrawTexture(const std::string &name, int size, Canvas &out);
}  // namespace Ko::Tool
