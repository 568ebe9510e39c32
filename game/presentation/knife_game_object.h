#pragma once
// The thrown dart: flies straight from the thrower's hand to the aimed point while spinning,
// sticks on a board hit, drops with physics when it touches anything else, vanishes past its
// flight limit, then floats the points it scored above the landing point.
#include "engine/math/matrix.h"
#include "engine/math/vec.h"
#include "game/base/world_overlays.h"
#include "game/objects/game_object.h"

class KnifeGameObject : public GameObject {
 public:
  Ko::Flt spinSpeedMin = 0.2f, spinSpeedMax = 1.2f;
  Ko::Flt bounceSpread = 0.5f;
  Ko::Flt bounceSpin = 6.2831855f;
  Ko::Vec holdPos{0.1f, -0.1f, 0.5f};  // camera space: right, down, ahead
  Ko::Vec4 missColour{1, 0, 0, 1};
  Ko::Flt bounceImpulse = 0.04f;
  Ko::Flt flightSpeed = 7.0f;  // units a second

  Ko::Vec start, target;
  Ko::Vec surfaceNormal;  // on a miss the throw's origin stands in
  Ko::Vec spinAxis;
  Ko::Flt spinSpeed = 0;
  Ko::Flt progress = 0;
  Ko::Flt flightLength = 0;
  Ko::Flt flightLimit = 0;
  Ko::Int points = 0;
  Ko::Bool hit = false, flying = false, vanished = false;
  Ko::Matrix holdMatrix;
  WorldFloatingText scoreText;
  Ko::Bool scoreTextActive = false;

  // The object, then an actor of its own group that neither collides nor answers rays yet.
  void create(const Ko::Object &object) override;
  // From the hand (held before the active camera) towards the target.
  void launch(const Ko::Vec &target, const Ko::Vec &normal, Ko::Flt flightLimit, Ko::Int points, Ko::Bool hit);
  // The flight on the real clock, the score text, then the object's own frame.
  Ko::Bool update() override;
  // The flight and the score text by that many seconds.
  void fly(Ko::Flt seconds);
  virtual void drawScoreText();

  Ko::Bool landed() const { return !flying; }

 private:
  void bounce();
  void startScoreText();
};
