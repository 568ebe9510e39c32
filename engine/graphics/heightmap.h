#pragma once
// A terrain cell as a square grid of heights with per-vertex material choices and weights, an
// optional colour image and a small material list; created flat or matched to the borders of
// its eight neighbours, and built into a mesh with levels of detail, one part per combination
// of up to four materials, normals continuous across cell borders and baked occlusion.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/graphics/image.h"
#include "engine/math/vec_int.h"

namespace Ko {
struct Material;
struct Mesh;
struct Heightmap;

// Build flags.
enum HeightmapBuild : UInt {
  HEIGHTMAP_OCCLUSION = 1,   // ambient occlusion baked into the vertex colour
  HEIGHTMAP_SOFTWARE = 2,    // parts as software mesh data with float normals, not GPU buffers
  HEIGHTMAP_KEEP_EMPTY = 4,  // cells without a material form a part instead of a hole
};

// The eight neighbours of a cell, any of them null: x-, x+, y-, y+, then the corners x-y-,
// x-y+, x+y-, x+y+. A neighbour's grid shares its border line with ours.
struct HeightmapNeighbours {
  const Heightmap *at[8] = {};

  HeightmapNeighbours() = default;
  HeightmapNeighbours(const Heightmap *l, const Heightmap *r, const Heightmap *b, const Heightmap *f,
                      const Heightmap *lb = nullptr, const Heightmap *lf = nullptr, const Heightmap *rb = nullptr,
                      const Heightmap *rf = nullptr)
      : at{l, r, b, f, lb, lf, rb, rf} {}
};

struct Heightmap {
  Image height;           // F32, software, S x S: pixel (x, y) is vertex column x, row y
  Image color;            // optional vertex colours (type None when absent)
  Image materialIds;      // R8G8B8A8: four indices into materials, 0 none
  Image materialWeights;  // R8G8B8A8 or F32_4: the weights of those four indices
  Memc<CacheRef<Material>> materials;  // entry 0 stays empty; at most 255 entries
  UInt materialLast = 0;               // the last index found by materialIndex

  Heightmap() = default;
  Heightmap(const Heightmap &) = delete;
  Heightmap &operator=(const Heightmap &) = delete;

  Heightmap &del();
  // S x S for the resolution rounded to the nearest 2^k, then + 1 (3 to 129); flat, or with
  // matched borders interpolated inwards. Neighbours of another size count as absent. A
  // resolution below 1 empties the heightmap.
  Heightmap &create(Int resolution, Flt height, Material *material, Bool matchBorders,
                    const HeightmapNeighbours &neighbours = HeightmapNeighbours());

  // The mesh of the cell: positions (x/(S-1), height, y/(S-1)). The work buffer (kept by the
  // caller between builds, or null) is sized to exactly what the build needs. A heightmap that
  // is not a square F32 grid of side 2^k + 1 (3 to 129), or whose id or weight image differs in
  // size, empties the mesh.
  void buildMesh(Mesh &mesh, Int reduction, Flt texScale, UInt flags,
                 const HeightmapNeighbours &neighbours = HeightmapNeighbours(), Mema<Byte> *workBuffer = nullptr);
  Bool buildLevels(Mesh &mesh, Int reduction, Flt texScale, UInt flags, const HeightmapNeighbours &neighbours,
                   Byte *work);

  // The material's index in the list, added when missing; 0 for none and when the list is full.
  Int materialIndex(Material *material);
  // The material of an index; null at or past the end of the list.
  Material *materialAt(Int index) const { return UInt(index) < UInt(materials.count()) ? materials[index].get() : nullptr; }
  // Pixel (x, y) of a weight image as four bytes (R8G8B8A8, or F32_4 scaled to sum 255).
  static VecB4 weightsAt(const Image &weights, Int x, Int y);

  // The grid side the build accepts, or 0 for a heightmap it refuses.
  Int buildSize() const;
};

// Bytes of the build's work buffer.
constexpr Int HeightmapWorkBytes(UInt flags) { return flags & HEIGHTMAP_SOFTWARE ? 1264716 : 1065024; }
}  // namespace Ko
