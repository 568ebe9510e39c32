#pragma once
// The walls between floor cells: a body mesh, a painting on each side, a kind (plain wall, window
// or door frame), an optional extra mesh, the construction look for an hour after building, and
// the cutaway that fades a wall out while it stands between the camera and the rooms behind it.
// With the painting catalogue the sides are painted from, and the wall queries of the actions.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/graphics/renderer/renderer.h"
#include "game/base/cell_key.h"
#include "game/objects/object_base.h"
#include "game/objects/static_part.h"

// Every painting a side can take, by name; the empty name is the default. Old saves name a
// painting by its index in name order.
inline Ko::Map<Ko::String, PaintingInfo> paintingCatalogue;
// Empties the catalogue and fills its 63 rows.
void buildPaintingCatalogue();
// The catalogue row of an old save's index; the default painting for an index outside it.
const PaintingInfo *paintingAtIndex(Ko::Int index);

enum WALL_KIND : Ko::Int {
  WALL_PLAIN = 1,
  WALL_WINDOW = 2,
  WALL_DOOR_FRAME = 3,
};

class Wall final : public Static {
 public:
  Wall() = default;
  ~Wall();

  // The position, and the back side's matrix with it.
  void pos(const Ko::Vec &pos) override;
  using Static::pos;
  // Unlike other parts, the drawn matrix is the matrix itself, unscaled.
  void matrix(const Ko::Matrix &matrix) override;
  using Static::matrix;
  // The construction look's time runs down in game hours.
  Ko::Bool update() override;
  Ko::UInt drawPrepare() override { return draw(); }
  void drawShadow() override;
  // Version 3 and the end tag "Wall".
  Ko::Bool save(Ko::File &f) override;
  // Versions 1 to 3: the end tag decides whether it succeeds; any other version fails.
  Ko::Bool load(Ko::File &f) override;
  // The oldest record: no version and no tag; old-wall meshes instead of its own.
  Ko::Bool loadOld(Ko::File &f) override;
  void setObject(const Ko::Object &object) override;

  // A new wall from the Object: without the instant flag it shows the construction look for one
  // game hour (outside the decorate and build modes). Both sides get the default painting.
  virtual void place(const Ko::Object &object, Ko::Bool instant);

  // Side 1 or 2 takes the catalogue's painting of that name; a name it lacks changes nothing.
  void paint(const Ko::String &name, Ko::Int side);
  // Each side without its mesh takes its painting's object asset's mesh; a side whose painting
  // has no asset, or one that cannot be loaded, gets the default painting.
  void ensureSideMeshes();
  // The fade, the masks of the kind and every draw of one frame.
  Ko::UInt draw();

  Ko::ShaderParamChanges paramOverrides;
  Ko::Int kind = WALL_PLAIN;
  Ko::Int fadeMask = 1, baseMask = 2;  // the mesh parts that fade, and those that stay solid
  Ko::Int doorId = -1;
  PaintingInfo side1, side2;  // the front and the back
  Ko::LinkedRef side1Mesh{Ko::MeshAssetServices.meshes}, side2Mesh{Ko::MeshAssetServices.meshes};
  Ko::LinkedRef constructionMesh{Ko::MeshAssetServices.meshes};
  Ko::LinkedRef extraMesh{Ko::MeshAssetServices.meshes};  // saved by its name
  Ko::LinkedRef markerMesh{Ko::MeshAssetServices.meshes};
  Ko::Matrix backMatrix{1.0f};  // the drawn matrix turned half a turn about its own y axis
  Ko::Byte orientation = 1;
  Ko::Flt visibility = 0;  // 0..1
  Ko::Flt buildTimer = -1;  // game hours of the construction look left

 private:
  void setBackMatrix();
  void useMarkerMesh();
  // Whether the camera looks at the wall from outside, with a floor tile behind it.
  Ko::Bool hidesRooms() const;
  Ko::Bool sidePainted(Ko::Int side);
};

// The walls on the four sides of the floor cell, in the order +x, -x, +z, -z; only those of the
// kind unless it is -1.
Ko::Memc<Wall *> wallsAround(const CellKey &cell, Ko::Int kind);

// Every wall, by the cell between its two floor cells.
inline Ko::Map<CellKey, Wall> Walls;
