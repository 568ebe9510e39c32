// Script functions that steer the camera, read the mouse, hide the GUI and tint the screen.
#include <lua.hpp>

#include <cmath>

#include "engine/app/mouse.h"
#include "engine/graphics/renderer/camera.h"
#include "game/characters/character.h"
#include "game/characters/weather.h"
#include "game/base/game_camera.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/modes.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/script/functions/script_character.h"
#include "game/script/script_functions.h"

using namespace Ko;

namespace {
// Supplies the present height to the moves that are given only x and z.
Flt CameraHeight() { return Flt(Cam.at.y); }

// A number argument clamped to 0..1 into the strength; anything else leaves it.
void SetStrength(lua_State *L, Flt &strength) {
  if (ScriptArgCount(L) >= 1 && lua_type(L, 1) == LUA_TNUMBER) {
    Flt v = ScriptArgFloat(L, 1);
    // NaN fails both comparisons and reaches the last test, which makes it 0; 1.7 becomes 1 and
    // -0.2 becomes 0.
    strength = v < 0 ? 0 : v > 1 ? 1 : (std::isnan(v) ? 0 : v);
  }
}
}  // namespace

int Lua_CameraLock(lua_State *L) {
  gameCamera.locked = ScriptArgFlag(L, 1, true) ? 1 : 0;
  return 0;
}

int Lua_CameraJumpTo(lua_State *L) {
  if (ScriptArgCount(L) < 2) return 0;
  // The second argument is z, not y, and both are taken as whole numbers: (12, 40) with the camera
  // at height 5 jumps to (12, 5, 40).
  gameCamera.jumpTo(Vec(Flt(ScriptArgInt(L, 1)), CameraHeight(), Flt(ScriptArgInt(L, 2))));
  return 0;
}

int Lua_CameraMoveTo(lua_State *L) {
  if (ScriptArgCount(L) < 2) return 0;
  gameCamera.moveTo(Vec(Flt(ScriptArgInt(L, 1)), CameraHeight(), Flt(ScriptArgInt(L, 2))), 0);
  Flt time = ScriptArgFloat(L, 3);
  // A time that is missing, zero or negative leaves the duration alone.
  if (time > 0) gameCamera.setMoveDuration(time);
  return 0;
}

int Lua_CameraMoveToSpeed(lua_State *L) {
  if (ScriptArgCount(L) < 2) return 0;
  // Unlike CameraMoveTo, this keeps fractions in the coordinates and hands the third argument to
  // the move itself instead of setting a duration.
  gameCamera.moveTo(Vec(ScriptArgFloat(L, 1), CameraHeight(), ScriptArgFloat(L, 2)), ScriptArgFloat(L, 3));
  return 0;
}

int Lua_CameraMoveToChr(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  if (Character *c = ScriptChr()) gameCamera.moveTo(c->pos(), 0);
  Flt time = ScriptArgFloat(L, 1);
  if (time > 0) gameCamera.setMoveDuration(time);
  return 0;
}

int Lua_CameraFollowChr(lua_State *L) {
  if (Character *c = ScriptChr()) gameCamera.setFollowTarget(TulRef<TulObject>(c), 1);
  Flt time = ScriptArgFloat(L, 1, 1);
  if (time > 0) gameCamera.setMoveDuration(time);
  return 0;
}

int Lua_CameraNearestObj(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  // The search starts from the world's zero point, so the camera's own position has no say in
  // which object is found.
  if (GameObject *o = findNearestObjectByPath(Vec(0, 0, 0), ScriptArgText(L, 1))) {
    gameCamera.moveTo(o->pos(), 0);
    gameCamera.setMoveDuration(1);
  }
  return 0;
}

int Lua_CameraZoom(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  gameCamera.zoomTo(ScriptArgFloat(L, 1), ScriptArgFloat(L, 2));
  return 0;
}

int Lua_CursorVisable(lua_State *L) {
  Mouse.setVisible(ScriptArgFlag(L, 1, true));
  return 0;
}

// The button's state bits as 1 pushed, 2 released, 3 double, 4 down, else 0.
int Lua_MouseClicked(lua_State *L) {
  if (ScriptArgCount(L) < 1 || lua_type(L, 1) != LUA_TNUMBER) return ScriptReturnInt(L, 0);
  Dbl b = ScriptArgNumber(L, 1);
  // The range is tested before the cast to Int, and in a form that NaN fails as well; 1.9 passes
  // and reads button 1.
  if (!(b >= 0 && b < Dbl(MOUSE_BUTTONS))) return ScriptReturnInt(L, 0);
  Byte bits = Mouse.buttons[Int(b)];
  // The order of the tests decides when several bits are set: pushed and down together, 4 + 1 = 5,
  // give 1 and not 4.
  Int code = (bits & 4) ? 1 : (bits & 8) ? 2 : (bits & 2) ? 3 : (bits & 1) ? 4 : 0;
  return ScriptReturnInt(L, code);
}

// Only the distance is returned, without direction: a movement of (3, 4) gives 5.
int Lua_MouseDelta(lua_State *L) { return ScriptReturnNumber(L, Mouse.delta.length()); }

int Lua_MouseOverKey(lua_State *L) { return ScriptReturnText(L, modePlay.mouseOver.mouseOverKey); }

int Lua_MouseOverType(lua_State *L) { return ScriptReturnText(L, modePlay.mouseOver.mouseOverType); }

int Lua_MouseWorldPos(lua_State *L) {
  const Vec &p = modePlay.mouseWorldPos;
  return ScriptReturnPos(L, p.x, p.y, p.z);
}

// The game draw skips the GUI on hideGui; the camera's pitch is free on guiHiddenByScript.
int Lua_HideGUI(lua_State *) {
  hideGui = 1;
  guiHiddenByScript = 1;
  return 0;
}

int Lua_ShowGUI(lua_State *) {
  // Both flags go back together, or the GUI would return with the pitch still free.
  hideGui = 0;
  guiHiddenByScript = 0;
  return 0;
}

int Lua_SetSepia(lua_State *L) {
  // Tested here as well as in SetStrength, so that a call without a usable strength leaves the
  // fade time untouched too.
  if (ScriptArgCount(L) < 1 || lua_type(L, 1) != LUA_TNUMBER) return 0;
  SetStrength(L, screenEffects.sepiaTarget);
  Flt time = ScriptArgCount(L) >= 2 && lua_type(L, 2) == LUA_TNUMBER ? ScriptArgFloat(L, 2) : 0;
  // The time is replaced on each accepted call; a missing, non-numeric or infinite one becomes 0
  // and does not keep the previous value.
  screenEffects.sepiaFadeTime = std::isfinite(time) ? time : 0;
  return 0;
}

int Lua_SetMono(lua_State *L) {
  // Written straight into the effect, whereas sepia gets a target and a fade time.
  SetStrength(L, screenEffects.mono);
  return 0;
}

int Lua_SetBlackWhite(lua_State *L) {
  SetStrength(L, screenEffects.blackWhite);
  return 0;
}

int Lua_FadeOut(lua_State *) { return 0; }

int Lua_Rain(lua_State *) {
  weather.setState(WEATHER_RAIN);
  return 0;
}

int Lua_Sunny(lua_State *) {
  weather.setState(WEATHER_SUNNY);
  return 0;
}
