/*
 * Turns mouse and keys into a zoom and pan over the upgrade grid and draws the nodes through them.
 * A screen point is (cell + pan + centre) * zoom in nodeCentre, and cellAt inverts this for
 * clicks, so the two must change together. update moves the view and picks the node; draw only
 * reads that state. Calls to the window go through hooks, tested for null first.
 */
#include "game/tavern/upgrade_manager.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "game/content/scenario.h"
#include "game/tavern/upgrade.h"

using namespace Ko;

UpgradeManager upgradeManager;

namespace {
constexpr Color White(255, 255, 255, 255), Grey(128, 128, 128, 255), NoAdd(0, 0, 0, 0);

Flt Clamp(Flt v, Flt lo, Flt hi) { return v < lo ? lo : v > hi ? hi : v; }
// Halves away from zero.
Int RoundAway(Flt v) { return Int(v >= 0 ? std::floor(v + 0.5f) : -std::floor(-v + 0.5f)); }

void Square(const Image *image, const Color &colour, const Vec2 &at, Flt half) {
  if (image) image->draw(colour, NoAdd, Rect(at.x - half, at.y - half, at.x + half, at.y + half));
}
}  // namespace

void UpgradeManager::reset() {
  pan = Vec2();
  centre = Vec2(6.0f, 2.5f);
  zoom = 0.1f;
}

void UpgradeManager::open() {
  if (upgradeWindowHooks.show) upgradeWindowHooks.show(showAll != 0);
  background = AssetIds::Image::upgrade_background;
}

VecI2 UpgradeManager::cellAt(const Vec2 &screen) const {
  return VecI2(RoundAway(screen.x / zoom - (pan.x + centre.x)), RoundAway(screen.y / zoom - (pan.y + centre.y)));
}

Vec2 UpgradeManager::nodeCentre(const VecI2 &cell) const {
  return Vec2((Flt(cell.x) + pan.x + centre.x) * zoom, (Flt(cell.y) + pan.y + centre.y) * zoom);
}

void UpgradeManager::update() {
  const Flt dt = Flt(Time.step());
  const Flt w = Mouse.wheel.y;
  if (w != 0) {
    const Flt x = 0.1f * w;
    // A notch up and a notch down cancel out: a wheel value of 1 gives the factor 1.1, -1 gives 1
    // / 1.1.
    zoom *= x >= 0 ? 1 + x : 1 / (1 - x);
    centre = Vec2(0.6f / zoom, 0.25f / zoom);
  }
  // Also keeps the divisions by zoom below away from zero.
  zoom = Clamp(zoom, 0.001f, 0.5f);

  if (Mouse.br(MOUSE_LEFT)) {
    const VecI2 at = cellAt(Mouse.position);
    for (Int i = 0; i < scenario.upgrades.count(); ++i) {
      Upgrade &u = scenario.upgrades[i];
      if (u.cell.x != at.x || u.cell.y != at.y) continue;
      if (upgradeWindowHooks.select) upgradeWindowHooks.select(u);
      selected = &u;
    }
  }
  if (Mouse.b(MOUSE_MIDDLE)) {
    pan.x += Mouse.delta.x * 0.5f / zoom;
    pan.y += Mouse.delta.y * 0.5f / zoom;
  }

  // Divided by zoom, so the speed on the screen is the same at any zoom: a dt of 0.5 at zoom 0.1
  // gives 1 cell.
  const Flt step = 0.2f * dt / zoom;
  if (Keyboard.b(UPGRADE_KEY_UP)) pan.y -= step;
  if (Keyboard.b(UPGRADE_KEY_DOWN)) pan.y += step;
  if (Keyboard.b(UPGRADE_KEY_LEFT)) pan.x += step;
  if (Keyboard.b(UPGRADE_KEY_RIGHT)) pan.x -= step;
  if (Keyboard.b(UPGRADE_KEY_NUMPAD3)) {
    pan.x -= step;
    pan.y += step;
  }
  // The keys zoom about the same centre, unclamped until the next frame.
  if (Keyboard.b(UPGRADE_KEY_PLUS)) zoom *= 1 + 0.2f * dt;
  if (Keyboard.b(UPGRADE_KEY_MINUS)) zoom *= 1 / (1 + 0.2f * dt);
  pan.x = Clamp(pan.x, -40, 40);
  pan.y = Clamp(pan.y, -40, 40);
}

void UpgradeManager::draw() {
  if (background) background->draw(Rect(-D.half.x, -D.half.y, D.half.x, D.half.y));
  // Backwards, so where nodes overlap the earlier entry ends on top.
  for (Int i = scenario.upgrades.count() - 1; i >= 0; --i) {
    const Upgrade &u = scenario.upgrades[i];
    const Vec2 c = nodeCentre(u.cell);
    // With showAll, hidden or locked nodes get an icon but no frame.
    if (!u.hidden && !u.locked)
      Square(u.bought ? u.frameBought.get() : u.frame.get(), White, c, 0.45f * zoom);
    else if (!showAll)
      continue;
    const Flt half = 0.4f * zoom;
    if (u.bought)
      Square(u.icon.get(), White, c, half);
    else if (u.locked)
      Square(u.icon2.get(), Color(Grey, 0.35f), c, half);
    else
      Square(u.icon2.get(), u.hidden ? Color(White, 0.35f) : White, c, half);
  }
}

void drawUpgradeNodeForEditor(const Upgrade &upgrade, const Vec2 &offset, Flt zoom) {
  const Vec2 c((Flt(upgrade.cell.x) + offset.x) * zoom, (Flt(upgrade.cell.y) + offset.y) * zoom);
  Square(upgrade.frame.get(), White, c, 0.45f * zoom);
  Square(upgrade.icon2.get(), White, c, 0.4f * zoom);
}
