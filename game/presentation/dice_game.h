#pragma once
// The dice table: the camera flies to a spot beside the table, then the game is set up with its
// die asset and two ball bodies at the camera. Then the innkeeper throws two dice with a click,
// the house throws its two, and the higher sum wins; a click after the result leaves the table.
#include <memory>

#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/math/vec.h"
#include "engine/physics/actor.h"
#include "engine/gui/controls/text.h"
#include "engine/math/matrix.h"
#include "engine/world/object.h"
#include "game/objects/game_object.h"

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

// One thrown die: it flies from before the camera onto the table top, turning, and lands with
// its rolled face up.
struct ThrownDie {
  GameObject object;
  Ko::Int face = 1;  // 1..6
  Ko::Vec from, to;
  Ko::Matrix3 spinFrom, rest;  // the turn it starts with and the one it lands in
  Ko::Vec spinAxis;
};

struct DiceGame {
  static constexpr Ko::Flt BallRadius = 0.5f, BallDensity = 1.0f;
  static constexpr Ko::Int DicePerThrow = 2;
  // The steps of a game: the player's throw waited for, the dice of one side in the air, the
  // pause before the house throws, and the result on screen until a click.
  enum Step : Ko::Int { Idle, AwaitThrow, PlayerRolling, HousePause, HouseRolling, Result };
  // Real seconds: the world stands paused around the table.
  static constexpr Ko::Flt RollTime = 0.8f, HousePauseTime = 0.5f;

  GameObject *table = nullptr;
  Ko::Memc<GameObject *> dice;  // drawn every frame
  Ko::CacheRef<Ko::Object> dieAsset;
  Ko::Bool active = false;
  Ko::Actor balls[2];

  Ko::Int step = Idle;
  Ko::Flt stepTime = 0;
  Ko::Int playerFaces[DicePerThrow] = {}, houseFaces[DicePerThrow] = {};
  // The last game's result: both sums and +1 won, 0 a draw, -1 lost; games played and won.
  Ko::Int playerSum = 0, houseSum = 0, outcome = 0;
  Ko::Int gamesPlayed = 0, gamesWon = 0;
  Ko::Text text;  // the prompt and the result
  std::unique_ptr<ThrownDie> thrown[2 * DicePerThrow];

  // The die asset, the physics and two balls half a unit before and behind the camera; then
  // the player's throw is awaited.
  void setUp(GameObject &table);
  // The game's frame: the throws, the flights, the result and the click that ends it.
  void update();
  void drawDice();
  // The balls, the dice and the text gone and the die asset released.
  void release();

  // Where the dice of a side come to rest on the table, die i of the side.
  Ko::Vec restingPoint(Ko::Bool house, Ko::Int i) const;
  // A die's turn that shows the face up, turned about the vertical by the angle.
  static Ko::Matrix3 faceUp(Ko::Int face, Ko::Flt yaw);
  // The face of a die's turn that looks up the most.
  static Ko::Int faceShown(const Ko::Matrix3 &turn);

 private:
  void throwDice(Ko::Bool house);
  // The side's dice along their flights; true once they all lie.
  Ko::Bool fly(Ko::Bool house);
  void showText(const Ko::String &shown);
  void showResult();
};

extern DiceCameraStates diceCamera;
extern DiceGame diceGame;

// The dice mode left: the game's bodies and die asset let go, the camera state none.
void leaveDiceGame();
