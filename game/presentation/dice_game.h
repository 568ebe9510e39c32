#pragma once
// The dice table: the camera flies to a spot beside the table, then the game is set up with its
// die asset and two ball bodies at the camera. Nothing throws a die yet.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/math/vec.h"
#include "engine/physics/actor.h"
#include "engine/world/object.h"

class GameObject;
struct DiceCameraStates;

class DiceModeCameraState {
 public:
  virtual ~DiceModeCameraState() = default;
  Ko::Dbl startTime = 0;  // seconds of the game clock
  GameObject *table = nullptr;
  DiceCameraStates *owner = nullptr;

  virtual void enter(GameObject &table, DiceCameraStates &owner);
  virtual void finish() {}
  virtual void checkDone() {}
  virtual void update() {}
};

class DiceModeCameraState_Approach : public DiceModeCameraState {
 public:
  Ko::Vec positionScale{1, 1, -0.1f};
  Ko::Vec lookScale{-1, 0, 0};
  Ko::Vec startPosition, startDirection;
  Ko::Vec endPosition, endDirection;
  Ko::Flt duration = 1.1f;

  void enter(GameObject &table, DiceCameraStates &owner) override;
  void finish() override;
  void checkDone() override;
  void update() override;
};

class DiceModeCameraState_Gameplay : public DiceModeCameraState {};

struct DiceCameraStates {
  GameObject *table = nullptr;
  DiceModeCameraState_Approach approach;
  DiceModeCameraState_Gameplay gameplay;
  DiceModeCameraState *current = nullptr;

  void start(GameObject &table);
  void switchTo(DiceModeCameraState &state);
  void update();
};

struct DiceGame {
  static constexpr Ko::Flt BallRadius = 0.5f, BallDensity = 1.0f;
  GameObject *table = nullptr;
  Ko::Memc<GameObject *> dice;  // drawn every frame
  Ko::CacheRef<Ko::Object> dieAsset;
  Ko::Bool active = false;
  Ko::Actor balls[2];

  // The die asset, the physics and two balls half a unit before and behind the camera.
  void setUp(GameObject &table);
  void drawDice();
  // The balls deleted and the die asset released.
  void release();
};

extern DiceCameraStates diceCamera;
extern DiceGame diceGame;

// The dice mode's hooks filled with these.
void installDiceHooks();
