#pragma once
// Furniture that falls apart: a world object holding a mesh and its actors whole, breakable (one
// sleeping actor per piece of a destruct mesh), as one piece or shattered, and the destructible
// part every game object owns, which cuts the owner's mesh into pieces, turns the owner into
// burning debris and stands it up again once it is repaired.
#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/math/matrix.h"
#include "engine/math/mesh_link.h"
#include "engine/physics/actor.h"
#include "engine/physics/destruct_mesh.h"
#include "engine/physics/joint.h"
#include "engine/world/game_obj.h"
#include "engine/world/object.h"

namespace Ko {
class File;
}
class DestroyedObjectPiece;
class GameObject;

// How a destructible object stands.
enum DESTRUCT_MODE : Ko::Byte {
  DESTRUCT_WHOLE = 0,
  DESTRUCT_BREAKABLE = 1,
  DESTRUCT_PIECE = 2,
  DESTRUCT_SHATTERED = 3,
};

// The physics group a new destructible's actors take, and its debris's.
constexpr Ko::Int DestructibleGroup = 0;
constexpr Ko::Int DebrisGroup = 10;

class OrvikDestructible : public Ko::Game::Obj {
 public:
  OrvikDestructible() = default;
  ~OrvikDestructible();

  // Breakable from the asset: its scale, mesh variation and destruct mesh, one sleeping actor per
  // piece under the asset's matrix, group 0.
  void create(const Ko::Object &object) override;
  Ko::Bool canBeSaved() override { return actors.count() > 0; }
  // The first actor's; every actor moves.
  void pos(const Ko::Vec &p) override;
  Ko::Vec pos() override;
  void matrix(const Ko::Matrix &m) override;
  Ko::Matrix matrix() override;
  // A lone piece whose number the destruct mesh lacks goes; a faster one is slowed to 100.
  Ko::Bool update() override;
  Ko::UInt drawPrepare() override;
  void drawShadow() override;
  void deactivate() override;
  void activate() override;
  // After the world object's record: the mode, the piece, the scale, the asset and the actors'
  // placement by mode, then the variation's id. Modes 3 and above, and a piece the destruct
  // mesh lacks, do not load (logged).
  Ko::Bool save(Ko::File &f) override;
  Ko::Bool load(Ko::File &f) override;

  // The destruct mesh of the asset's "destruct" value (kept when it has none), then the mesh:
  // the piece's in mode 2, else the asset's.
  void setupMeshes();
  // Mode 1: one actor per piece, placed by the matrix, asleep.
  void setupBreakable(const Ko::Matrix &m, Ko::Int group);
  // Mode 0: one actor from the asset's body.
  void setupWhole(const Ko::Matrix &m, Ko::Int group);
  // A breakable one becomes whole where it stands.
  void becomeWhole();
  // Shattered into debris pieces appended to the container, each taking the placement and
  // motion of its actor (only below mode 2, with a destruct mesh of pieces).
  void breakIntoPieces(Ko::Memx<DestroyedObjectPiece> &pieces);
  Ko::Int pieceCount() const { return destructMesh ? destructMesh->parts.count() : 0; }
  void freeActors();

  Ko::Byte mode = DESTRUCT_WHOLE;
  Ko::Int pieceIndex = -1;
  Ko::Flt scale = 0;
  Ko::CacheRef<Ko::Object> objectAsset;
  Ko::LinkedRef mesh{Ko::MeshAssetServices.meshes};
  Ko::Int meshVariation = 0;
  const Ko::DestructMesh *destructMesh = nullptr;  // the asset's, or a part's own split mesh
  Ko::Memx<Ko::Actor> actors{8};
  Ko::Memx<Ko::Joint> joints{8};

 protected:
  Ko::Bool loadRecord(Ko::File &f);
  // The mesh drawn: a lone piece's, else the asset's.
  Ko::Mesh *drawnMesh() const;
  // The first actor's matrix with its 3x3 part scaled.
  Ko::Matrix drawMatrix() const;

  // The asset's destruct mesh, held while it is used.
  Ko::CacheRef<Ko::DestructMesh> assetDestructMesh;
  Ko::Mesh *pieceMesh_ = nullptr;  // a lone piece's, owned by the destruct mesh
};

// The breakable part of a game object.
class DestructibleObj : public OrvikDestructible {
 public:
  DestructibleObj();
  ~DestructibleObj();

  // Made from the owner's asset, with its own split mesh, actors set up as the owner stands;
  // a missing asset leaves it unprepared.
  void prepare(GameObject &owner);
  void createFromAsset(const Ko::Object &object, GameObject &owner);
  virtual void useOwnSplitMesh();
  // The owner's mesh cut into its destruction kind plus its mass in pieces.
  void buildSplitMesh();
  void shatter();
  // The whole owner as one debris piece, started with the push point.
  void fallAsOnePiece(const Ko::Vec &push);
  // The last piece whose centre lies nearer than the distance; 100 when none does.
  Ko::Int pieceNear(const Ko::Vec &point, Ko::Flt distance) const;
  // Whole again once the owner is repaired.
  void restore(GameObject &owner);
  // The pieces' updates, then the actors follow the owner.
  Ko::Bool update() override;
  // Version 1 and the end tag "destructibleObject"; a prepared part that is not shattered is
  // prepared again after loading.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f, GameObject &owner);

  Ko::String text;
  Ko::DestructMesh splitMesh;
  GameObject *owner = nullptr;
  Ko::UID objectId;  // the owner's object asset
  Ko::Memx<DestroyedObjectPiece> pieces;
  Ko::Byte lift = 1;  // new pieces jump up
  Ko::Byte push = 1;  // new pieces are pushed away from a point
  Ko::Byte prepared = 0;
};
