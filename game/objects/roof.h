#pragma once
// The tavern's roof: generated, never placed. Every floor cell without a floor cell above it gets
// one block, shaped from its neighbours so that the blocks together make a hipped roof over the
// building's outline, with eaves and sloped faces. Drawn in the build and 3D map modes.
#include "engine/core/map.h"
#include "engine/core/uid.h"
#include "engine/graphics/mesh.h"
#include "engine/math/matrix.h"
#include "engine/math/mesh_base.h"
#include "game/base/cell_key.h"

// Triangles of a roof block: four sides of two, the bottom, and the top pyramid of four.
constexpr Ko::Int RoofTriangles = 14;
constexpr Ko::Int RoofVertices = 9;

struct RoofElement {
  // By bits: 1 the larger x, 2 the top, 4 the larger z; so 0, 1, 4, 5 are the bottom corners.
  Ko::Vec corners[8];
  Ko::Vec apex;  // the top face's centre, pulled toward a notch of the outline
  Ko::Matrix matrix{1.0f};
  // The block's part as built: the corners and the apex, and the triangles with their
  // coordinates per corner.
  Ko::MeshBase shape;
  Ko::Vec2 cornerTex[RoofTriangles][3];
  // What draws: the part with a vertex for every triangle corner, in world coordinates.
  Ko::Mesh mesh;
};

class Roof {
 public:
  Ko::Mesh unused;
  Ko::UID materialId;  // the zero id takes the default roof material
  Ko::Flt height = -0.5f, slope = 0.75f, offset = 0.25f;
  Ko::Map<CellKey, RoofElement> elements;

  // Every block again from the floor tiles, from the last key to the first: one above each tile
  // of storey 0 or higher that has no tile above it.
  void rebuild();
  // The block of the cell (x, y, z) (y the level above the tile) from the tiles of the level
  // below: h raises the top, s pulls the top in over an open side, o pushes the eaves out.
  void buildElement(RoofElement &element, const CellKey &cell, Ko::Flt h, Ko::Flt s, Ko::Flt o);
  // Every block, last to first, with the identity matrix.
  void draw();
  // Gives back every block and the values of a fresh start.
  void reset();
};
extern Roof roof;
