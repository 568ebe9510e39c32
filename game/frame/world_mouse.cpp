/*
 * Answers mouse questions about the world, such as the ray under the pointer or a short right
 * click, and starts floating texts at the mouse or at a world position. The functions that take a
 * key look up its text and then use the same path as those that take finished text.
 */
#include "game/base/world_mouse.h"

#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/gui.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/world_overlays.h"

using namespace Ko;

Bool mouseOverWorld() {
  const GuiObj *lit = GUI.litObject;
  return !lit || lit == GUI.desktop;
}

Vec mouseRayDirection() {
  VecD pos;
  Vec dir;
  ScreenToPosDir(Mouse.position, pos, dir);
  return dir;
}

Bool mouseRay(UInt groups, PhysHit &hit, const Vec &shift) {
  VecD pos;
  Vec dir;
  ScreenToPosDir(Mouse.position, pos, dir);
  // The shift moves only the start; the direction stays that of the mouse, so the ray runs
  // parallel to the unshifted one.
  Vec start = Vec(pos) + shift;
  return Physics.ray(start, dir * D.viewActive.range, &hit, groups);
}

Bool rightClick(Flt within) { return Mouse.br(MOUSE_RIGHT) && Time.appTime() - Mouse.lastPushTime < within; }

void floatTextAtMouse(const String &text) {
  floatingTexts.New().startOnScreen(text, Mouse.position, true);
}

void floatTextAt(const String &text, const Vec &pos) {
  floatingTexts.New().startAtWorldPos(text, pos, true);
}

void floatKeyAtMouse(const Char *key) { floatTextAtMouse(langTexts.get(String(key), false)); }

void floatKeyAt(const Char *key, const Vec &pos) { floatTextAt(langTexts.get(String(key), false), pos); }

// Expects the amount without a sign: 25 gives "-25", while -5 would give "--5".
String costText(Int amount) { return String(u"-") + String(amount); }

String incomeText(Int amount) { return String(u"+") + String(amount); }
