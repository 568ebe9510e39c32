/*
 * Moves the game's camera each frame from three sources: a scripted goal or followed object, a
 * scripted zoom, and the player's mouse and keys. In the normal view, update loads Cam from
 * gameCameraView, applies movement, input and limits in that order, and stores the result back, so
 * the view persists between frames. Scripted movement and zoom run on game time, the player's
 * input on real time. Panning by hand cancels the goal and the follow target.
 */
#include "game/base/game_camera.h"

#include <cmath>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "game/base/game_state.h"
#include "game/base/mode.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
constexpr Byte KeyGrave = 192, KeyPlus = 187, KeyMinus = 189, KeyEnd = 35, KeyHome = 36;
constexpr Byte Numpad2 = 98, Numpad4 = 100, Numpad5 = 101, Numpad6 = 102, Numpad8 = 104;
// The pitch runs from straight down (-90 degrees) to 15 degrees below the horizon.
constexpr Flt HalfPi = 1.5707964f, MinPitch = -1.5707964f, MaxPitch = -0.2617994f;

Flt ZoomFactor(Flt z) { return z >= 0 ? z + 1 : 1 / (1 - z); }

Bool MouseOverWorld() { return !GUI.litObject || GUI.litObject == GUI.desktop; }

// Moves the target along the ground, forward by f and sideways by s in the camera's frame.
void Pan(Camera &cam, Flt f, Flt s, Flt k) {
  // At yaw 0 this reduces to x -= k * s and z -= k * f, so a negative f moves towards +z; that is
  // why W subtracts its step.
  Flt c = std::cos(cam.yaw), n = std::sin(cam.yaw);
  cam.at.x -= k * (s * c - f * n);
  cam.at.z -= k * (s * n + f * c);
}

// The keyboard pan (with the view's camera keys) and the screen-edge scroll.
void PanByKeysAndEdges(Camera &cam) {
  Flt real = Flt(Time.step());
  Flt k = D.viewFovGiven / (D.guiScale > 0 ? D.guiScale : 1);
  if (currentViewPreset().cameraKeys) {
    Flt step = (Keyboard.shift ? 20.0f : 8.0f) * real;
    Flt f = 0, s = 0;
    Bool any = false;
    if (Keyboard.b('W')) f -= step, any = true;
    if (Keyboard.b('S')) f += step, any = true;
    if (Keyboard.b('D')) s -= step, any = true;
    if (Keyboard.b('A')) s += step, any = true;
    if (any) {
      gameCamera.moving = 0;
      gameCamera.follow.clear();
      Pan(cam, f, s, k);
    }
  }
  Vec2 half = D.half, m = Mouse.position;
  Flt edge = real * cameraSpeedOption, ex = 0, ey = 0;
  if (m.x <= -half.x + 0.01f) ex = edge;
  else if (m.x >= half.x - 0.01f) ex = -edge;
  if (m.y <= -half.y + 0.01f) ey = edge;
  else if (m.y >= half.y - 0.01f) ey = -edge;
  if (ex != 0 || ey != 0) {
    // Without dropping both, the next updateMovement would pull the camera back to its goal.
    gameCamera.moving = 0;
    gameCamera.follow.clear();
    // Edge scrolling scales with the distance, so a far view moves faster over the ground; the key
    // pan above does not.
    Pan(cam, ey, ex, k * cam.dist);
  }
}

void WheelZoom(Camera &cam) {
  if (Mouse.wheel.y == 0 || !MouseOverWorld()) return;
  // One notch forward gives 1 / 1.2, so a distance of 30 becomes 25; one notch back restores it.
  cam.dist *= ZoomFactor(Mouse.wheel.y * -0.2f);
}

Flt Clamp(Flt v, Flt lo, Flt hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

void GameCamera::setFollowTarget(const TulRef<TulObject> &target, Byte mode) {
  follow = target;
  followMode = mode;
  moving = 1;
}

void GameCamera::moveTo(const Vec &point, Flt move_speed) {
  goal = point;
  moving = 1;
  if (move_speed > 0) speed = move_speed;
}

// Needs the goal set beforehand, since the speed comes from the remaining distance: 20 units in 4
// seconds give 5. The floor of 0.1 also covers zero seconds.
void GameCamera::setMoveDuration(Flt seconds) {
  Flt d = (goal - Vec(Cam.at)).length();
  Flt s = seconds > 0 ? d / seconds : 0;
  speed = s > 0.1f ? s : 0.1f;
}

void GameCamera::jumpTo(const Vec &point) {
  Cam.at = VecD(point);
  // Both are written because update reloads Cam from gameCameraView and would otherwise undo the
  // jump.
  gameCameraView.at = Cam.at;
}

void GameCamera::zoomTo(Flt distance, Flt zoom_speed) {
  zoomCurrent = Cam.dist;
  zoomGoal = distance;
  zooming = 1;
  // The speed is shared with moveTo, so setting it here also changes a movement under way.
  if (zoom_speed > 0) speed = zoom_speed;
}

void GameCamera::updateMovement() {
  if (Mouse.b(MOUSE_MIDDLE) && (std::fabs(Mouse.delta.x) > 1.0f / 32768 || std::fabs(Mouse.delta.y) > 1.0f / 32768)) {
    moving = 0;
    follow.clear();
  }
  if (follow.valid()) {
    moving = 1;
    // Read again each frame, so the goal keeps up with a moving object.
    goal = follow.get()->pos();
  } else if (follow.pointer() || follow.storedId().valid()) {
    // The followed object is gone: the camera stops where it is.
    follow.clear();
    moving = 0;
  }
  if (!moving) return;
  Vec target(Cam.at), d = goal - target;
  Flt step = speed * Flt(Time.gameStep()), length = d.length();
  if (length >= step) {
    // With game time stopped, step and length can both be 0; the test keeps that from dividing by
    // zero.
    if (length > 0) Cam.at = VecD(target + d * (step / length));
  } else {
    Cam.at = VecD(goal);
    moving = 0;
  }
}

void GameCamera::updateInput() {
  Flt real = Flt(Time.step());
  UInt flags = 0;
  if (Mouse.b(MOUSE_RIGHT) || Keyboard.b(KeyGrave)) flags |= CamMouseYaw | CamMousePitch;
  if (Mouse.b(MOUSE_MIDDLE)) flags |= CamMousePanGround;
  Cam.transformByMouse(3, 100, flags);
  if (!Keyboard.ctrl) WheelZoom(Cam);
  if (Keyboard.b(KeyPlus)) Cam.dist *= ZoomFactor(real * cameraSpeedOption * -0.4f);
  if (Keyboard.b(KeyMinus)) Cam.dist *= ZoomFactor(real * cameraSpeedOption * 0.4f);
  if (Keyboard.bp(KeyEnd)) savedCameraView = Cam;
  if (Keyboard.bp(KeyHome)) Cam = savedCameraView;
  if (currentViewPreset().cameraKeys) {
    if (Keyboard.b(Numpad4)) Cam.yaw -= 0.5f * real;
    if (Keyboard.b(Numpad6)) Cam.yaw += 0.5f * real;
    if (Keyboard.b(Numpad8)) Cam.pitch -= real;
    if (Keyboard.b(Numpad2)) Cam.pitch += real;
  }
  PanByKeysAndEdges(Cam);
}

void GameCamera::updateDistance() {
  Flt real = Flt(Time.step());
  if (Cam.dist > 50) zoomOutLatch = 1;
  if (zoomOutLatch) {
    if (Cam.dist > 50) {
      Cam.dist -= 200 * real;
    } else {
      Cam.dist = 50;
      zoomOutLatch = 0;
    }
  } else {
    if (zooming) {
      Flt step = speed * Flt(Time.gameStep()), diff = zoomGoal - zoomCurrent;
      // The last step lands exactly on the goal instead of swinging around it.
      if (std::fabs(diff) < step) {
        zoomCurrent = zoomGoal;
        zooming = 0;
      } else {
        zoomCurrent += diff > 0 ? step : -step;
      }
      // Overwrites what the wheel or keys did to the distance this frame, so a scripted zoom wins
      // until it ends.
      Cam.dist = zoomCurrent;
    }
    Cam.dist = Clamp(Cam.dist, minDistance, 100);
  }
  Vec centre = tavernState.origin, target(Cam.at), away = target - centre;
  Flt far = away.length();
  // Pulls the target back onto a sphere of radius 50 around the tavern's origin: at 80 away the
  // offset is scaled by 0.625.
  if (far > 50) Cam.at = VecD(centre + away * (50 / far));
  // Applies after either branch above, so the distance leaves here at 50 or less.
  if (Cam.dist > 50) Cam.dist = 50;
}

void GameCamera::update() {
  // The top-down view works on Cam alone and returns before gameCameraView is written, so the
  // normal view is kept for later.
  if (currentViewPreset().topDown) {
    if (Mouse.b(MOUSE_MIDDLE)) Cam.transformByMouse(8, 100, CamMousePanGround);
    PanByKeysAndEdges(Cam);
    WheelZoom(Cam);
    Cam.dist = Clamp(Cam.dist, minDistance, 100);
    Cam.setSpherical(Cam.at, 0, -HalfPi, 0, Cam.dist);
    Cam.set();
    return;
  }
  Cam = gameCameraView;
  // The round trip through Vec drops the target to single precision.
  Cam.at = VecD(Vec(Cam.at));
  updateMovement();
  if (!locked) {
    updateInput();
    Cam.set();
  }
  updateDistance();
  // While a script hides the GUI the pitch is left free, so scripted views may go beyond the
  // player's range.
  if (!guiHiddenByScript) Cam.pitch = Clamp(Cam.pitch, MinPitch, MaxPitch);
  if (Keyboard.b(Numpad5)) Cam.setSpherical(Cam.at, 0, -HalfPi, Cam.roll, Cam.dist);
  else Cam.setSpherical(Cam.at, Cam.yaw, Cam.pitch, Cam.roll, Cam.dist);
  Cam.set();
  gameCameraView = Cam;
}
