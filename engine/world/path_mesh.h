#pragma once
// The navigation data of one area cell: a navigation tile for the path world and the compact
// heightfield it was built from, kept so that the tile can be rebuilt with obstacles cut out.
#include "engine/core/memc.h"
#include "engine/core/memptr.h"
#include "engine/core/types.h"
#include "engine/math/mesh_base.h"
#include "engine/math/shape.h"
#include "engine/math/vec_int.h"

struct rcCompactHeightfield;

namespace Ko {
class File;
class PathWorld;

// Surface kinds of the source faces and the polygon flags they become. Obstacles mark the spans
// they cover with the cut area, whose polygons get no flags, so no filter crosses them.
enum PathArea : Byte {
  PATH_AREA_NONE = 0,
  PATH_AREA_GROUND = 1,
  PATH_AREA_OTHER = 2,
  PATH_AREA_CUT = 63,
};

struct PathSettings {
  Flt areaSize = 32;
  Flt agentRadius = 0.33f;
  Flt agentHeight = 2;
  Flt maxClimb = 0.7f;
  Flt maxSlope = 0.7853982f;  // radians
  Flt cellSize = 1.0f / 3;
  Flt cellHeight = 0.1f;

  PathSettings &reset() { return *this = PathSettings(); }

  PathSettings &setAreaSize(Flt v);
  PathSettings &setAgentRadius(Flt v) { agentRadius = v < 0 ? 0 : v; return *this; }
  PathSettings &setAgentHeight(Flt v) { agentHeight = v < 0 ? 0 : v; return *this; }
  PathSettings &setMaxClimb(Flt v) { maxClimb = v < 0 ? 0 : v; return *this; }
  PathSettings &setMaxSlope(Flt v);
  PathSettings &setCellSize(Flt v) { cellSize = v > 0.001f ? v : 0.001f; return *this; }
  PathSettings &setCellHeight(Flt v) { cellHeight = v; return *this; }

  // Cells along one side of an area, at least 1, and the cell size that makes them fill it.
  Int cells() const;
  Flt cellSizeFit() const { return areaSize / Flt(cells()); }
};

// The build values derived from the cell size, the cell height and the agent.
struct PathConfig {
  Flt cs = 0, ch = 0;
  Int walkableRadius = 0, walkableHeight = 0, walkableClimb = 0;
  Int borderSize = 0;
  Int maxEdgeLen = 0;
  Flt maxSimplificationError = 0;
  Int minRegionArea = 0, mergeRegionArea = 0;
  Int maxVertsPerPoly = 0;
};

class PathMesh {
 public:
  VecI2 cell;
  PathWorld *world = nullptr;
  Mema<Byte> tile;              // built without obstacles
  Mema<Byte> obstacleTile;      // built with the obstacles over the cell; empty when none
  Mema<Byte> packedHeightfield;  // empty when not packed
  rcCompactHeightfield *heightfield = nullptr;  // null while only the packed form exists
  // New whenever the mesh is emptied: a rebuild made for earlier contents, or for a mesh that
  // went and left its address to another, is never taken for this one.
  UInt serial;

  PathMesh() : serial(NextSerial()) {}
  PathMesh(const PathMesh &) = delete;
  PathMesh &operator=(const PathMesh &) = delete;
  ~PathMesh() { del(); }

  static PathMesh *New() { return new PathMesh; }
  static void Delete(PathMesh *mesh) { delete mesh; }

  static PathConfig Config(Flt cs, Flt ch, Flt agentRadius, Flt agentHeight, Flt maxClimb);

  // Builds the heightfield and the tile of the cell from the mesh's faces.
  Bool create(const MeshBase &mesh, const VecI2 &cell, const PathSettings &settings);
  // Leaves the path world, then frees everything.
  void del();
  // True when the heightfield is present, reading it from the packed bytes when needed.
  Bool unpack();
  // The tile's bounds, else the heightfield's, else the empty box at the origin.
  Box bounds();
  Bool hasHeightfield() const;

  // Detour tile data from a copy of the heightfield with the obstacles cut out. The copy is
  // consumed (regions and distances are built into it).
  static Bool BuildTile(rcCompactHeightfield &chf, const MemPtr<Shape> &obstacles, Flt agentRadius,
                        Flt agentHeight, Flt maxClimb, const VecI2 &cell, UInt userValue, Mema<Byte> &out);

  // Drops the spans of area 0 left by erosion and links the rest again.
  static void Compact(rcCompactHeightfield &chf, Int walkableHeight, Int walkableClimb);

  // The heightfield record, compressed, into packedHeightfield.
  void pack();

  Bool save(File &f);
  Bool load(File &f);

  // Moves the tile out of its path world and into another one at the mesh's cell.
  void setWorld(PathWorld *world);

  // Heightfield records: read checks every index before the record is handed on.
  static Bool SaveHeightfield(const rcCompactHeightfield &chf, File &f);
  static Bool LoadHeightfield(rcCompactHeightfield &chf, File &f);
  static Bool CopyHeightfield(const rcCompactHeightfield &src, rcCompactHeightfield &dest);
  static rcCompactHeightfield *NewHeightfield();
  static void FreeHeightfield(rcCompactHeightfield *chf);
  // A tile the navigation library can take: magic, version, sizes and indices checked.
  static Bool ValidTile(const Byte *data, Int size);

 private:
  static UInt NextSerial();
};
}  // namespace Ko
