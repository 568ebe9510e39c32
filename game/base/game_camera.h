#pragma once
// The player's one orbiting camera over the tavern: a target on the ground, a yaw, a pitch and
// a distance, turned once a frame from keys, the mouse, script commands and the locate buttons
// into the engine's camera.
#include "engine/graphics/renderer/camera.h"
#include "game/base/tul_object.h"

// The game's stored camera, and the bookmark End stores and Home recalls.
inline Ko::Camera gameCameraView, savedCameraView;
// The options' camera speed, a factor of the edge scrolling and the zoom keys.
inline Ko::Flt cameraSpeedOption = 1.0f;

class GameCamera {
 public:
  Ko::Byte locked = 0;          // keys and the mouse are ignored
  Ko::Vec goal;                 // where the target moves to
  Ko::Byte moving = 0;          // the target moves to goal
  Ko::Flt speed = 10.0f;        // units per second of the move and of the zoom tween
  Ko::Flt zoomGoal = 0;         // the distance the zoom tween goes to
  Ko::Byte zooming = 0;
  TulRef<TulObject> follow;     // its position becomes the goal every frame
  Ko::Byte followMode = 0;
  Ko::Flt minDistance = 4.0f;
  Ko::Flt zoomCurrent = 30.0f;  // the tween's distance
  Ko::Byte zoomOutLatch = 0;    // set while a distance above 50 is brought back

  // The frame: the top-down form or the orbit, by the current view preset.
  void update();
  void setFollowTarget(const TulRef<TulObject> &target, Ko::Byte mode);
  // A speed above 0 replaces speed.
  void moveTo(const Ko::Vec &point, Ko::Flt move_speed);
  // The speed that reaches the goal in that time, at least 0.1.
  void setMoveDuration(Ko::Flt seconds);
  void jumpTo(const Ko::Vec &point);
  void zoomTo(Ko::Flt distance, Ko::Flt zoom_speed);

  void updateMovement();
  void updateInput();
  void updateDistance();
};
inline GameCamera gameCamera;
