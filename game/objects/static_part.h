#pragma once
// The fixed parts of the tavern building: one mesh of an object asset, an optional physics
// actor, the storey it belongs to and its save record; with the small kinds built on it
// (ceilings, pillars, props placed by hand and vegetation). Walls and floor tiles are parts too.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/math/matrix.h"
#include "engine/math/vec.h"
#include "engine/physics/actor.h"
#include "engine/world/game_obj.h"
#include "engine/world/object.h"
#include "game/base/cell_key.h"

namespace Ko {
class File;
struct Mesh;
}  // namespace Ko

// The highlight colour of a part's one-frame highlight.
constexpr Ko::UInt PartHighlightColour = 0xff197d19;

// The mesh behind a reference into the "Mesh" cache; null without one or without that cache.
Ko::Mesh *MeshOf(const Ko::LinkedRef &ref);

class Static : public Ko::Game::Obj {
 public:
  Static() = default;
  ~Static();

  // The first stored object asset of the Object's base chain, its axis lengths as the scale, its
  // aligned matrix with unit axes and its mesh variation; then refresh.
  void create(const Ko::Object &object) override;
  void pos(const Ko::Vec &pos) override;
  Ko::Vec pos() override { return placement.pos; }
  void matrix(const Ko::Matrix &matrix) override;
  Ko::Matrix matrix() override { return placement; }
  void memoryAddressChanged() override { actor.obj(this); }
  Ko::Bool update() override { return true; }
  // The main draw: not above the viewed storey, not hidden, inside the view.
  Ko::UInt drawPrepare() override;
  // Not tested against the storey or the hidden flag.
  void drawShadow() override;
  // The translucent draw in white at 0.3 opacity, hidden or not.
  void drawBlend() override;
  Ko::Bool save(Ko::File &f) override;
  // False when the engine part, the object asset or the actor record fails; the whole record is
  // read either way.
  Ko::Bool load(Ko::File &f) override;

  virtual Ko::Matrix drawMatrix() { return scaled; }
  // The Object's first stored asset, then refresh.
  virtual void setObject(const Ko::Object &object);
  // Moves by the offset; the position read back.
  virtual Ko::Vec move(const Ko::Vec &offset);
  // The record of older saves: no version and no hidden byte.
  virtual Ko::Bool loadOld(Ko::File &f);

  // Mesh and body again from the object asset, and the actor from the body: static, scaled,
  // posed, owned by the part and in group 31.
  void refresh();
  // The mesh's box under the draw matrix lies in the view.
  Ko::Bool inView() const;
  // The storey is shown: the part is not above the viewed one.
  Ko::Bool onShownStorey() const;

  Ko::Int level = 0;
  Ko::Flt savedValue = 5;
  Ko::Byte hidden = 0;
  Ko::Matrix placement{1.0f};  // unscaled
  Ko::Matrix scaled{1.0f};     // placement with its axes times scale: drawn and tested with
  Ko::CacheRef<Ko::Object> objectAsset;
  Ko::Vec scale{1, 1, 1};
  Ko::LinkedRef mesh{Ko::MeshAssetServices.meshes};
  Ko::Int variation = 0;  // 0 none, -1 one the mesh lacks
  Ko::LinkedRef physBody{Ko::PhysBodyServices.bodies};
  Ko::Actor actor;
  Ko::Byte highlightOnce = 0;

 protected:
  // The record's fields after the engine part; current: with the version and the hidden byte.
  Ko::Bool readFields(Ko::File &f, Ko::Bool current);
  void setScaled() {
    scaled = placement;
    scaled.scaleL(scale);
  }
};

// A ceiling under a storey: drawn only in darts and possession, never casting a shadow while the
// sun stands still.
class Ceiling final : public Static {
 public:
  Ko::Byte flag = 0;  // set with hidden where the floor above was opened

  Ko::UInt drawPrepare() override;
  void drawShadow() override;
  Ko::Bool save(Ko::File &f) override;
  // A version-1 record leaves the actor without collision, out of scene queries, kinematic and
  // asleep.
  Ko::Bool load(Ko::File &f) override;
};

// A pillar where walls meet: always the fixed pillar mesh, in the walls' group.
class Pilar final : public Static {
 public:
  Ko::Byte flag = 0;

  void create(const Ko::Object &object) override;
  Ko::Bool save(Ko::File &f) override;
  Ko::Bool load(Ko::File &f) override;
  Ko::Bool loadOld(Ko::File &f) override;

 private:
  void usePillarMesh();
};

// A prop placed by hand from the developer window.
class SpecialItem final : public Static {
 public:
  Ko::Flt timeLeft = 4;  // game hours
  Ko::Flt size = 1.5f;
  Ko::ParticleSettings particles;

  Ko::Bool update() override;
};

// Kept with the building parts; nothing places it.
class Vegetation final : public Static {
 public:
  Ko::Int value = 0;
  Ko::Byte flag = 0;
};

// The ceilings, pillars and vegetation by their cells, and the props placed by hand.
inline Ko::Map<CellKey, Ceiling> Ceilings;
inline Ko::Map<CellKey, Pilar> Pillars;
inline Ko::Map<CellKey, Vegetation> Vegetations;
inline Ko::Memx<SpecialItem> SpecialItems{32};
