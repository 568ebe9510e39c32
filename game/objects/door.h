#pragma once
// A door leaf standing in a door-frame wall: a world object the player can select, keyed in the
// door map by its id. It knows the rooms on its two sides, which tells rooms whether they have
// doors and whether a door leads outside.
#include "engine/core/map.h"
#include "engine/math/matrix.h"
#include "engine/math/solids.h"
#include "engine/math/vec.h"
#include "engine/physics/actor.h"
#include "engine/physics/joint.h"
#include "engine/world/game_obj.h"
#include "engine/world/object.h"
#include "engine/world/path_world.h"
#include "game/base/cell_key.h"
#include "game/base/tul_object.h"

class Door final : public Ko::Game::Obj, public TulObject {
 public:
  Door() = default;
  ~Door();

  // From the Object's own matrix, or from the one given (the frame wall's): scale, mesh, body and
  // variation of the Object; with a body, the leaf's actor (kinematic, the doors' group) turns
  // about the hinge at the leaf's far edge.
  void create(const Ko::Object &object) override;
  void createAt(const Ko::Object &object, const Ko::Matrix &matrix);

  void pos(const Ko::Vec &pos) override { actor.pos(pos); }
  Ko::Vec pos() override { return actor.is() ? actor.pos() : closedMatrix.pos; }
  void matrix(const Ko::Matrix &matrix) override { actor.matrix(matrix); }
  Ko::Matrix matrix() override { return actor.is() ? actor.matrix() : closedMatrix; }
  void memoryAddressChanged() override { actor.obj(this); }
  // Opens for a worker or guest near the hinge, swings shut with nobody near; collisions off.
  Ko::Bool update() override;
  Ko::UInt drawPrepare() override;
  void drawShadow() override;
  void deactivate() override;
  void activate() override;
  Ko::Bool save(Ko::File &f) override;
  // Versions 0 and 1; false when the engine part, the version, an asset name or the actor
  // record fails.
  Ko::Bool load(Ko::File &f) override;

  // The selectable part.
  Ko::Vec pos() const override { return actor.is() ? actor.pos() : closedMatrix.pos; }
  // -1 between two rooms; else the room on either side.
  Ko::Int roomId() const override;
  Ko::Memc<CentextMenuElem> menu() override;
  void onMenuChoice(CentextMenuElem choice) override { onMenuAction(choice.action); }
  // 10 locks, 11 unlocks: the frame wall's look follows and the paths are built again.
  void onMenuAction(Ko::Int action);
  // The door sound, and the leaf set swinging open (once per approach).
  void open();
  // Locked, the leaf's box blocks paths; either way the workers look for new paths.
  void updatePathObstacle();

  // The rooms of the floor tiles on both sides (a side without a tile keeps its room), and
  // whether one side lies outside the rooms.
  Ko::Bool isOuter();
  void refreshRooms();

  // The door map's key (the selectable id is TulObject::id()).
  Ko::Int id = 0;
  Ko::Flt maxAngle = 1.5707964f;
  Ko::Int roomA = -1, roomB = -1;
  Ko::Int level = 0;
  CellKey cell;
  Ko::Byte locked = 0;
  Ko::Byte outer = 0;
  Ko::Byte unusedByte = 0;
  Ko::Byte orientation = 0;  // set: the sides are along z, else along x
  Ko::Int unusedInt = 0;
  Ko::Byte openRequest = 0;
  Ko::Byte swing = 0;  // 0 shut, 1 open, 2 moving
  Ko::Flt lastAngle = 3.1415927f;
  Ko::Flt width = 0;           // from the hinge to the leaf's origin
  Ko::Matrix closedMatrix{1.0f};  // the shut leaf, at the hinge point
  Ko::Vec hinge;
  Ko::Flt scale = 1;
  Ko::LinkedRef mesh{Ko::MeshAssetServices.meshes};
  Ko::Int variation = 0;
  Ko::LinkedRef physBody{Ko::PhysBodyServices.bodies};
  Ko::Actor actor;
  Ko::Joint joint;
  Ko::PathObstacle obstacle;  // in a path world while locked

 private:
  // The opening angle of the leaf about the hinge: 0 shut.
  Ko::Flt currentAngle() const;
  void restAt(Ko::Flt angle);
  Ko::Int sideRoom(const CellKey &side, Ko::Int kept) const;
};

// Every door, by its id; and the last id given out (the next is one more).
inline Ko::Map<Ko::Int, Door> Doors;
inline Ko::Int lastDoorId = 0;
Ko::Int nextDoorId();
// The door of the id taken out of the door map and out of every room's door list.
void removeDoor(Ko::Int id);

// The door map as the game state walks it and as the world-objects block stores it.
void installDoorHooks();
