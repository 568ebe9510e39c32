#pragma once
// Named places on a game object, made from its mesh skeleton's points: where a light hangs,
// particles rise, a worker stands, a guest or an animal waits, goods are shown, a plate is put
// down or someone sits. Every kind but the particle slot is selectable.
#include "engine/math/matrix.h"
#include "engine/math/mesh_link.h"
#include "engine/math/render_link.h"
#include "engine/world/object.h"
#include "game/objects/tul_object.h"

namespace Ko {
class File;
}
class Character;
class GameObject;

class Slot : public TulObject {
 public:
  // Where the point is in the object's own space.
  Ko::Vec pos() const override { return position; }
  // The owner's room; -1 without an owner.
  Ko::Int roomId() const override;
  virtual Ko::Bool save(Ko::File &f) const;
  virtual Ko::Bool load(Ko::File &f);

  Ko::Vec position;
  mutable Ko::Vec worldPos;  // kept for seats and table spots only
  GameObject *owner = nullptr;  // seats and table spots only
};

class SlotLight : public Slot {};
class SlotAction : public Slot {};
class SlotGuest : public Slot {};
class SlotAnimal : public Slot {};

// Where a plate is put down at a table.
class SlotTable : public Slot {
 public:
  Ko::Bool save(Ko::File &f) const override;
  Ko::Bool load(Ko::File &f) override;
  // Stores the owner and its world position from the owner's matrix.
  void setOwner(GameObject *object);

  Ko::Byte taken = 0;
};

// Where goods are shown.
class SlotItem : public Slot {
 public:
  Ko::Bool save(Ko::File &f) const override;
  // The stored mesh name must stay inside the data folders; one refused or missing is logged
  // and the slot shows nothing.
  Ko::Bool load(Ko::File &f) override;

  Ko::LinkedRef shownMesh{Ko::MeshAssetServices.meshes};
  Ko::Int slotValue = 1;
};

enum SEAT_KIND : Ko::Int {
  SEAT_NONE = 0,
  SEAT_AT_TABLE = 1,
  SEAT_AT_GAME_TABLE = 3,
};

// Where someone sits.
class SlotSeat : public Slot {
 public:
  // The world position from the owner's matrix, also kept in worldPos; the origin without an
  // owner (worldPos untouched).
  Ko::Vec pos() const override;
  const Ko::Matrix &placementMatrix() const { return placement; }
  // The kind of seat and the nearest table spot of the table the owner is linked to.
  void linkToTable();
  // After loading: a character still carrying the stored user id sits here again.
  void relinkUser(Character *character);
  Ko::Bool save(Ko::File &f) const override;
  Ko::Bool load(Ko::File &f) override;
  // Seats inside the oldest object records: the position and the taken flag.
  Ko::Bool loadOld(Ko::File &f);

  SlotTable *tableSpot = nullptr;
  Ko::Int seatKind = SEAT_NONE;
  Ko::Byte taken = 0;
  ObjRef<Character> user;
  Ko::Matrix placement{1.0f};
  Ko::Vec direction;
};

// Particles of an object, as the world's particle record until the renderer's effects exist.
class SlotParticle {
 public:
  virtual ~SlotParticle() = default;
  virtual Ko::Bool save(Ko::File &f) const;
  virtual Ko::Bool load(Ko::File &f);

  Ko::Byte autoStart = 1;  // the particles start again when the object is switched on
  Ko::Byte timed = 0;
  Ko::Flt timeLeft = 0;    // game hours
  Ko::ParticleSettings emitter;
  // The emitter's images, held while it names them.
  Ko::LinkedRef image{Ko::WorldRenderServices.images}, paletteImage{Ko::WorldRenderServices.images};
};
