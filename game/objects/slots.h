#pragma once
// Named places on a game object, made from its mesh skeleton's points: where a light hangs,
// particles rise, a worker stands, a guest or an animal waits, goods are shown, a plate is put
// down or someone sits. Every kind but the particle slot is selectable.
#include "engine/math/matrix.h"
#include "engine/math/mesh_link.h"
#include "engine/math/render_link.h"
#include "engine/world/object.h"
#include "game/base/tul_object.h"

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

// Particles of an object: the emitter's settings as stored, and the renderer's live emitter once
// the object first shows them.
class SlotParticle {
 public:
  SlotParticle() = default;
  // A copy has the settings and no live emitter of its own yet.
  SlotParticle(const SlotParticle &src);
  SlotParticle &operator=(const SlotParticle &src);
  virtual ~SlotParticle();
  virtual Ko::Bool save(Ko::File &f) const;
  virtual Ko::Bool load(Ko::File &f);

  // The live emitter from the settings, every particle spawned anew.
  void start();
  // The live emitter goes; the slot is not started any more.
  void stop();
  // The emitter's on byte: whether particles are born again.
  void setEmitting(Ko::Bool on);
  // Placed by the matrix and advanced by dt seconds.
  void advance(const Ko::Matrix &m, Ko::Flt dt);
  // How strongly it emits, 0..1 (fully until it has started).
  Ko::Flt emission() const;
  void draw() const;
  // Where the particles rise in the object's own space.
  Ko::Vec offset() const { return emitter.source.center(); }

  Ko::Byte autoStart = 1;  // the particles start again when the object is switched on
  Ko::Byte timed = 0;
  Ko::Flt timeLeft = 0;    // game hours
  Ko::ParticleSettings emitter;
  // The emitter's images, held while it names them.
  Ko::LinkedRef image{Ko::WorldRenderServices.images}, paletteImage{Ko::WorldRenderServices.images};
  Ko::Byte started = 0;
  Ko::Particles *live = nullptr;  // owned; null until started, and without a renderer
};
