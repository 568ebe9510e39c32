#pragma once
// A placeholder the map places where the tavern must own the real thing: a guest entrance made at
// once, or a river, removable rubble or map furniture that the loading thread turns into a game
// object once the world is loaded. It draws nothing and leaves the world after its conversion.
#include "engine/math/matrix.h"
#include "engine/world/game_obj.h"
#include "engine/world/object.h"
#include "engine/world/world.h"

class GameObject;

enum LOAD_OBJ_TYPE : Ko::Int {
  LOAD_OBJ_NONE = 0,
  LOAD_OBJ_ENTRANCE = 1,
  LOAD_OBJ_RIVER = 2,
  LOAD_OBJ_REMOVABLE = 3,
  LOAD_OBJ_FURNITURE = 4,
};

class LoadObj : public Ko::Game::Obj {
 public:
  // The asset's placement and its "type" (missing or negative: 0); an entrance is made at once,
  // the kinds that convert keep a copy of the asset.
  void create(const Ko::Object &object) override;
  void pos(const Ko::Vec &p) override { matrix_.pos = p; }
  Ko::Vec pos() override { return matrix_.pos; }
  void matrix(const Ko::Matrix &m) override { matrix_ = m; }
  Ko::Matrix matrix() override { return matrix_; }
  // False once converted, so that the world deletes it.
  Ko::Bool update() override { return !converted; }
  Ko::UInt drawPrepare() override { return 0; }

  // The game object of its kind; null when nothing was made (no asset kept, another kind, or
  // removable rubble after the first start).
  GameObject *convert();

  Ko::Matrix matrix_{1.0f};
  Ko::Int type = LOAD_OBJ_NONE;
  Ko::Object source;
  Ko::Byte hasSource = 0;
  Ko::Byte converted = 0;
};

// The placeholders of the loaded world.
inline Ko::Game::ObjMap<LoadObj> LoadObjs;

// The loading thread's steps: the placeholders' container registered with the world, and every
// placeholder made its real object, last to first.
void registerLoadObjType(Ko::Game::World &world);
void convertPlaceholders();
