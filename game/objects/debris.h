#pragma once
// A piece of a shattered object: a small game object with its own actor that jumps off, may burn
// for a while and set flammable furniture alight, and comes to rest after a few moments. The
// destructible part that made it keeps and updates it; pieces are never saved with the game.
#include "game/objects/game_object.h"
#include "game/objects/tul_particles.h"

// Time units a piece burns, and after which it lies still.
constexpr Ko::Flt DebrisBurnTime = 10.0f;
constexpr Ko::Flt DebrisSettleAge = 4.0f;

class DestroyedObjectPiece : public GameObject {
 public:
  DestroyedObjectPiece();
  ~DestroyedObjectPiece();

  // Made from the piece's own copy of the mesh and an actor of its physical part (group 10),
  // with the object's scale and variation; the temporary asset has the type given.
  void makeFrom(const Ko::Mesh &pieceMesh, const Ko::PhysPart &phys, Ko::Flt pieceScale, Ko::Int variation,
                const Ko::UID &type);
  // Made from the whole owner: its mesh, a convex part of it and an actor of the owner's shape.
  void makeFromOwner(GameObject &owner);

  // Takes the owner's fire, then jumps up, spins and moves away from the push point.
  void start(DestructibleObj &part, const Ko::Vec &pushPoint);
  void takeFireFrom(GameObject &burning);
  // Burns at once, with the fire of a light.
  void igniteAtLight();

  Ko::Flt age() const;
  Ko::Bool update() override;
  Ko::UInt drawPrepare() override;
  void drawShadow() override;
  void updateFire() override;
  void extinguish() override;
  // Its own record: settled, the position and the matrix's three angles.
  Ko::Bool save(Ko::File &f) override;
  Ko::Bool load(Ko::File &f) override;

  // The fire at a light, then the fires of growing pieces.
  Ko::CacheRef<Ko::Object> fireAssets[6];
  DestructibleObj *part = nullptr;
  Ko::Mesh *pieceMesh = nullptr;  // owned copy
  Ko::Flt created = 0;            // time units
  Ko::Byte settled = 0;
  EffectRef fireEffect;
  Ko::Flt burnTime = DebrisBurnTime;

 private:
  void attachFire(const Ko::UID &asset, Ko::Bool oriented);
  Ko::Matrix placedMatrix() const;
};

// The fire asset a burning piece of that box volume takes: 1 the smallest to 5 the largest.
Ko::Int DebrisFireIndex(Ko::Flt volume);
