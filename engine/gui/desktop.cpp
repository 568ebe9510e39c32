/*
 * Builds the first context that the children of a GUI tree get for hit tests, updates and drawing.
 * Only the desktop that GUI.desktop points to gives a visible one; while disabled it is still
 * drawn but passes on no updates. create() and load() both begin with clear(), so a reused desktop
 * drops its old children first.
 */
#include "engine/gui/desktop.h"

#include "engine/graphics/display.h"
#include "engine/gui/gui.h"

namespace Ko {
Desktop::~Desktop() { Desktop::clear(); }

Desktop &Desktop::create() {
  clear();
  kind = GO_DESKTOP;
  visible = 1;
  rect_ = Rect(-D.half.x, -D.half.y, D.half.x, D.half.y);
  return *this;
}

Desktop &Desktop::clear() {
  children_.clear();
  GuiObj::clear();
  return *this;
}

Bool Desktop::current() const { return GUI.desktop == this; }

GuiContext Desktop::rootContext() const {
  GuiContext ctx;
  ctx.visible = current();
  ctx.enabled = current() && !disabled_;
  ctx.offset = Vec2(0, 0);
  ctx.clip = ctx.client = rect_;
  return ctx;
}

GuiObj *Desktop::test(const GuiContext &, const Vec2 &pos, GuiObj *&mouseWheel) {
  // Set ahead of the early returns, so the wheel target is this desktop even when nothing is hit.
  mouseWheel = this;
  GuiContext ctx = rootContext();
  if (!visible || !ctx.visible) return nullptr;
  if (GuiObj *hit = children_.test(ctx, pos, mouseWheel)) return hit;
  return rect_.includes(pos) ? this : nullptr;
}

void Desktop::update(const GuiContext &) {
  if (!current() || disabled_) return;
  GuiContext ctx;
  ctx.visible = ctx.enabled = 1;
  ctx.clip = ctx.client = rect_;
  children_.update(ctx);
}

void Desktop::draw(const GuiContext &) {
  if (!visible) return;
  children_.draw(rootContext());
}

Bool Desktop::load(File &f, const Char *path) {
  clear();
  if (!GuiObj::load(f, path)) {
    clear();
    return false;
  }
  kind = GO_DESKTOP;
  return true;
}
}  // namespace Ko
