#pragma once
// What stands at a place, asked of the physics scene: the callbacks that filter its overlap
// reports and the queries built on them. Each query builds its own shape, so a callback may
// query again.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/math/vec.h"
#include "engine/physics/physics.h"

class Character;
class GameObject;

// Collision masks of the queries.
constexpr Ko::UInt MaskAll = ~0u;
constexpr Ko::UInt MaskCharacters = 1u << 1;
constexpr Ko::UInt MaskNarrow = ~0x70u;  // every group but 4, 5 and 6

// The first owner other than the ignored object.
class DetectCuts : public Ko::PhysCutsCallback {
 public:
  Ko::Bool hit(Ko::ActorInfo &info) override;

  Ko::Byte found = 0;
  const Ko::Game::Obj *ignored = nullptr;
  Ko::Game::Obj *hitObj = nullptr;
};

// The first game object of the group (any group for an empty name) that is not the ignored
// object nor a seat linked to it; rugs are passed over while skipRugs is set.
class DetectObjectCuts : public Ko::PhysCutsCallback {
 public:
  Ko::Bool hit(Ko::ActorInfo &info) override;

  Ko::Byte found = 0;
  Ko::Byte skipRugs = 1;
  Ko::String group;
  const GameObject *ignored = nullptr;
  GameObject *hitObj = nullptr;
};

// Every game object touched.
class DetectAllObjectCuts : public Ko::PhysCutsCallback {
 public:
  Ko::Bool hit(Ko::ActorInfo &info) override;

  Ko::Memc<GameObject *> objects;
};

// Every character touched but the excluded one.
class DetectCharactersCuts : public Ko::PhysCutsCallback {
 public:
  Ko::Bool hit(Ko::ActorInfo &info) override;

  const Character *excluded = nullptr;
  Ko::Memc<Character *> characters;
};

Ko::Memc<Character *> findCharactersInSphere(const Ko::Vec &centre, const Character *excluded, Ko::Flt radius);
Ko::Memc<GameObject *> findObjectsInSphere(const Ko::Vec &centre, Ko::Flt radius);
Ko::Game::Obj *findCutAtPoint(const Ko::Vec &centre, Ko::Flt radius, Ko::UInt mask);
// The cube from centre - half to centre + half; narrow leaves out groups 4 to 6.
GameObject *findObjectInBox(const Ko::Vec &centre, Ko::Flt half, const Ko::String &group, Ko::Bool narrow);
GameObject *findObjectInSphere(const Ko::Vec &centre, const GameObject *ignored, const Ko::String &group,
                               Ko::Flt radius);
