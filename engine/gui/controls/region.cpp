/*
 * Shows a list of children through a client rect that two slide bars scroll, with a corner button
 * that drags both ways at once. Child changes and explicit sizes set the bars' totals; layout then
 * decides which bars take room and yields the client rect, from which childContext derives the
 * children's offset and clip for testing, updating and drawing. The bars and the corner are not in
 * the child list: they name the region as parent but live in its parent's coordinates.
 * InstallTouchScrolling routes finger scrolling to the same bars.
 */
#include "engine/gui/controls/region.h"

#include <algorithm>

#include "engine/app/input_devices.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui_skin.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
// The parts' rect changes and visibility must not reach the owner as a child's.
class Detached {
 public:
  Detached(ScrollArea &a, GuiObj &owner) : parts_{&a.corner, &a.horizontal, &a.vertical}, owner_(owner) {
    for (GuiObj *p : parts_) p->parent_ = nullptr;
  }
  // The links are set to the given owner, not to what they were before, so it must be the owner
  // that link received.
  ~Detached() {
    for (GuiObj *p : parts_) p->parent_ = &owner_;
  }

 private:
  GuiObj *parts_[3];
  GuiObj &owner_;
};

void ShowIf(GuiObj &o, Bool on) {
  if (on) o.show();
  else o.hide();
}
}  // namespace

// False means that nothing of the region lies within the clip and the caller can skip the rest. A
// panel may reach beyond the rect, hence the test of its extended rect.
Bool DrawRegionBack(const GuiSkin *s, const Rect &r, const Rect &clip) {
  const Panel *panel = s ? s->region.panel.get() : nullptr;
  if (!Cuts(panel ? panel->extendedRect(r) : r, clip)) return false;
  D.clip(&clip);
  if (panel) panel->draw(s->region.color, r);
  else if (s && s->region.color.a) r.draw(s->region.color);
  return true;
}

// The scroll area.
void ScrollArea::create(GuiObj &owner) {
  corner.create();
  corner.mode = BUTTON_REPEAT;
  corner.style = BUTTON_STYLE_REGION_CORNER;
  corner.focusable_ = 0;
  for (SlideBar *b : {&horizontal, &vertical}) {
    b->create();
    b->setRange(0, 0);
    b->hide();
  }
  corner.hide();
  link(owner);
}

void ScrollArea::clear() {
  corner.clear();
  horizontal.clear();
  vertical.clear();
  size = 0.05f;
}

// Runs after both create and load, so the parts get their owner and the corner its style whichever
// way they were filled.
void ScrollArea::link(GuiObj &owner) {
  corner.style = BUTTON_STYLE_REGION_CORNER;
  corner.parent_ = horizontal.parent_ = vertical.parent_ = &owner;
}

Bool ScrollArea::owns(const GuiObj *obj) const { return obj == &corner || obj == &horizontal || obj == &vertical; }

Rect ScrollArea::layout(GuiObj &owner, const Rect &rect, Bool sideways) {
  Detached detached(*this, owner);
  Rect c = rect;
  Bool down = vertical.is() && vertical.total > c.h() + Epsilon;
  if (down) c.max.x -= size;
  // The width is tested after the vertical bar took its share. Leaving Epsilon aside, content 0.97
  // wide and 1.5 high in a 1 by 1 rect with size 0.05 needs both bars, since only 0.95 of the
  // width is left.
  Bool across = sideways && horizontal.is() && horizontal.total > c.w() + Epsilon;
  if (across) {
    c.min.y += size;
    // The room the horizontal bar takes may call for the vertical one.
    if (!down && vertical.is() && vertical.total > c.h() + Epsilon) {
      down = true;
      c.max.x -= size;
    }
  }
  if (horizontal.is()) {
    // A rect narrower than the vertical bar leaves a negative width, which must not become the
    // page.
    horizontal.setRange(std::max(c.w(), 0.0f), horizontal.total);
    horizontal.rect(Rect(rect.min.x, rect.min.y, rect.max.x - (down ? size : 0), rect.min.y + size));
    ShowIf(horizontal, sideways && horizontal.scrollable);
  }
  if (vertical.is()) {
    vertical.setRange(std::max(c.h(), 0.0f), vertical.total);
    vertical.rect(Rect(rect.max.x - size, rect.min.y + (across ? size : 0), rect.max.x, rect.max.y));
    ShowIf(vertical, vertical.scrollable);
  }
  if (corner.is()) {
    corner.rect(Rect(rect.max.x - size, rect.min.y, rect.max.x, rect.min.y + size));
    // Reads the visibility of both bars, so it has to come after they were shown or hidden above.
    ShowIf(corner, horizontal.visible && vertical.visible);
  }
  return c;
}

void ScrollArea::update(const GuiContext &own) {
  corner.update(own);
  if (corner.on) {
    // The content moves twice as far as the pointer. Offsets grow downward while y grows upward,
    // hence the minus: dragging down by 0.1 raises the vertical offset by 0.2.
    auto drag = [&](const Vec2 &d) {
      horizontal.setOffset(horizontal.offset + 2 * d.x);
      vertical.setOffset(vertical.offset - 2 * d.y);
    };
    if (GUI.mouseObject == &corner) {
      Mouse.freeze();
      drag(Mouse.delta);
    }
    for (Int i = 0; i < Touches.count(); ++i)
      if (Touches[i].guiObject == &corner && Touches[i].on()) drag(Touches[i].delta);
  }
  GuiObj *wheel = GUI.wheelObject;
  // Sideways wheel movement goes to the horizontal bar even when the vertical one holds the wheel,
  // as takeWheel hands out just one of them.
  if (Mouse.wheel.x != 0 && (wheel == &horizontal || wheel == &vertical) && horizontal.scrollable)
    horizontal.scrollBy(horizontal.pageStep() * Mouse.wheel.x, horizontal.instantScroll != 0);
  horizontal.update(own);
  vertical.update(own);
}

// Shift prefers the horizontal bar, but the other one steps in if the preferred one is not in use.
// With neither in use mouseWheel stays as it was, so an enclosing region can keep the wheel.
void ScrollArea::takeWheel(GuiObj *&mouseWheel) const {
  const SlideBar *first = Keyboard.shift ? &horizontal : &vertical;
  const SlideBar *second = first == &horizontal ? &vertical : &horizontal;
  for (const SlideBar *b : {first, second})
    if (InUse(*b)) {
      mouseWheel = const_cast<SlideBar *>(b);
      return;
    }
}

GuiObj *ScrollArea::test(const GuiContext &own, const Vec2 &pos, GuiObj *&mouseWheel) {
  for (GuiObj *p : {static_cast<GuiObj *>(&horizontal), static_cast<GuiObj *>(&vertical), static_cast<GuiObj *>(&corner)})
    if (GuiObj *hit = p->test(own, pos, mouseWheel)) return hit;
  return nullptr;
}

void ScrollArea::draw(const GuiContext &own) {
  corner.draw(own);
  horizontal.draw(own);
  vertical.draw(own);
}

void ScrollArea::move(GuiObj &owner, const Vec2 &delta) {
  Detached detached(*this, owner);
  corner.move(delta);
  horizontal.move(delta);
  vertical.move(delta);
}

// load reads the parts in this same order; a change here must be made there too.
Bool ScrollArea::save(File &f) const { return corner.save(f) && horizontal.save(f) && vertical.save(f); }

Bool ScrollArea::load(File &f, const Char *path) {
  return corner.load(f, path) && horizontal.load(f, path) && vertical.load(f, path);
}

// The region.
Region::~Region() { Region::clear(); }

Region &Region::clear() {
  GuiObj::clear();
  list.clear();
  area.clear();
  skin.clear();
  showKeyboardFocus = 1;
  options = 0;
  client = Rect();
  return *this;
}

Region &Region::create(const Rect &r) {
  clear();
  kind = GO_REGION;
  visible = 1;
  area.create(*this);
  rect_ = r;
  layout();
  return *this;
}

Region &Region::layout() {
  client = area.layout(*this, rect_, !(options & NO_HORIZONTAL_BAR));
  return *this;
}

Region &Region::setNoHorizontalBar(Bool on) {
  Byte o = on ? Byte(options | NO_HORIZONTAL_BAR) : Byte(options & ~NO_HORIZONTAL_BAR);
  if (o == options) return *this;
  options = o;
  return layout();
}

Region &Region::setSize(Flt s) {
  s = std::max(s, 0.0f);
  if (s == area.size) return *this;
  area.size = s;
  return layout();
}

// Null measures the visible children. A size given here is not pinned: childRectChanged may later
// grow it or measure again.
Region &Region::setContentSize(const Vec2 *size) {
  Vec2 e = size ? *size : childrenSize();
  area.horizontal.total = e.x;
  area.vertical.total = e.y;
  return layout();
}

Region &Region::removeSlideBars() {
  area.corner.clear();
  area.horizontal.clear();
  area.vertical.clear();
  return layout();
}

// Children are placed from the content's top left corner with y pointing up, so depth is the
// negated lower edge: a child reaching x 0.5 and y -0.8 gives (0.5, 0.8). Hidden children do not
// count.
Vec2 Region::childrenSize() const {
  Vec2 e(0, 0);
  for (const GuiObj *c : list.children)
    if (c->visible) {
      e.x = std::max(e.x, c->rect_.max.x);
      e.y = std::max(e.y, -c->rect_.min.y);
    }
  return e;
}

GuiContext Region::childContext(const GuiContext &ctx) const {
  GuiContext c;
  c.copy(ctx, visible, !disabled_);
  Rect a = client;
  a += ctx.offset;
  c.client = a;
  // Scrolling shifts the origin, not the children: with the client's left edge at 1.0 and a
  // horizontal offset of 0.3, a child at x 0.5 appears at 1.2.
  c.offset = Vec2(a.min.x - area.horizontal.offset, a.max.y + area.vertical.offset);
  // A one-pixel outline stays outside what the children may cover.
  const GuiSkin *s = SkinOf(skin);
  if (s && s->region.panel && s->region.panel->pixelBorder()) {
    a.min += D.unitsPerPixel;
    a.max -= D.unitsPerPixel;
  }
  // Cutting with the outer clip keeps children of nested regions inside every region around them.
  a &= ctx.clip;
  c.clip = a;
  return c;
}

GuiObj &Region::rect(const Rect &r) {
  if (SameRect(r, rect_)) return *this;
  // The old client rect must be taken before layout replaces it, because the children get both to
  // adapt to the change. The parent hears of it last, and a hidden region passes null for both
  // rects.
  Rect oldClient = clientRectLocal(), old = rect_;
  rect_ = r;
  layout();
  Rect newClient = clientRectLocal();
  for (GuiObj *c : list.children) c->parentClientRectChanged(&oldClient, newClient);
  if (parent_) {
    Rect now = rect_;
    parent_->childRectChanged(visible ? &old : nullptr, visible ? &now : nullptr, *this);
  }
  return *this;
}

GuiObj &Region::move(const Vec2 &delta) {
  if (delta.x == 0 && delta.y == 0) return *this;
  GuiObj::move(delta);
  // The size is unchanged, so shifting the client rect and the parts replaces a layout. Children
  // follow by themselves, as their offset derives from the client rect.
  client += delta;
  area.move(*this, delta);
  return *this;
}

GuiObj *Region::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) {
  // The region claims the wheel first, so that a nested region under the pointer can replace the
  // claim during the list's test.
  if (!GuiObj::test(ctx, pos, mouseWheel)) return nullptr;
  // With Ctrl the wheel passes on to what lies behind.
  if (!Keyboard.ctrl) area.takeWheel(mouseWheel);
  if (GuiObj *hit = list.test(childContext(ctx), pos, mouseWheel)) return hit;
  GuiContext own;
  own.copy(ctx, visible, !disabled_);
  if (GuiObj *hit = area.test(own, pos, mouseWheel)) return hit;
  return this;
}

void Region::update(const GuiContext &ctx) {
  GuiContext own;
  own.copy(ctx, visible, !disabled_);
  if (!own.enabled) return;
  area.update(own);
  // The context is built after the bars were updated, so the children already see this frame's
  // scroll offsets.
  list.update(childContext(ctx));
}

void Region::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  Rect r = rect_;
  r += ctx.offset;
  const GuiSkin *s = SkinOf(skin);
  if (!DrawRegionBack(s, r, ctx.clip)) return;
  GuiContext own;
  own.copy(ctx, visible, !disabled_);
  area.draw(own);
  list.draw(childContext(ctx));
  if (showKeyboardFocus && GUI.keyboard && isAncestorOf(GUI.keyboard) && GUI.keyboardHighlightFunc) {
    // Drawing the children may leave a narrower clip set, which would cut the highlight around the
    // region.
    D.clip(&ctx.clip);
    GUI.keyboardHighlightFunc(r, s);
  }
}

// Neither the children nor options are written, and load starts from clear, so a loaded region has
// no children and no options set. A change of the format needs a new version number and a branch
// in load.
Bool Region::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  Byte head[2] = {3, showKeyboardFocus};
  f.put(head, 2);
  f.put(&area.size, 4);
  f.put(&client, 16);
  PutRefId(f, skin);
  return area.save(f) && f.ok;
}

Bool Region::load(File &f, const Char *path) {
  clear();
  if (GuiObj::load(f, path)) {
    UInt version = 0;
    f.getUInt(version);
    if (f.ok && version <= 3) {
      f.get(&showKeyboardFocus, 1);
      f.get(&area.size, 4);
      f.get(&client, 16);
      if (version == 3) GetRefId(f, skin, path);
      else if (version == 2) GetRefName(f, skin, path);
      if (f.ok && area.load(f, path)) {
        // The two oldest versions end with a string that is read only to move past it; the skin
        // stays unset.
        if (version == 1) f.getStr32();
        else if (version == 0) f.getStr8Z();
        if (f.ok) {
          kind = GO_REGION;
          area.link(*this);
          return true;
        }
      }
    }
  }
  clear();
  return false;
}

void Region::childRectChanged(const Rect *oldRect, const Rect *newRect, GuiObj &child) {
  // layout changes the parts itself, so reacting to them here could call it again from within.
  if (area.owns(&child)) return;
  const Flt e = ScrollArea::Epsilon;
  Flt a = newRect ? newRect->max.x : 0, b = newRect ? -newRect->min.y : 0;
  Flt c = oldRect ? oldRect->max.x : 0, d = oldRect ? -oldRect->min.y : 0;
  Flt &width = area.horizontal.total, &depth = area.vertical.total;
  Bool changed = false;
  // Only the child that reached the edge moving inward needs a scan of them all.
  if ((c >= width - e && a < width - e) || (d >= depth - e && b < depth - e)) {
    // Example: the total width is 1.0 and the child reaching it shrinks to 0.6. If another child
    // reaches 0.8, only the scan can find that 0.8 is the new width.
    Vec2 s = childrenSize();
    changed = s.x != width || s.y != depth;
    width = s.x;
    depth = s.y;
  } else {
    if (a > width + e) width = a, changed = true;
    if (b > depth + e) depth = b, changed = true;
  }
  if (changed) layout();
}

Bool Region::removeChild(GuiObj &child) {
  // The child has to leave the list first, or the scan in childRectChanged would still measure it.
  if (!list.remove(child)) return false;
  if (child.visible) {
    Rect r = child.rect_;
    childRectChanged(&r, nullptr, child);
  }
  return true;
}

void Region::InstallTouchScrolling() {
  GuiInputServices.regionPart = [](GuiObj *region, GuiObj *obj) {
    Region *r = dynamic_cast<Region *>(region);
    if (!r || obj == region || obj == &r->area.corner) return REGION_VIEW;
    // The object hit may be a button inside a bar, so the parents are climbed until a bar or the
    // region is met.
    for (GuiObj *o = obj; o && o != region; o = o->parent_) {
      if (o == &r->area.horizontal) return REGION_SCROLL_X;
      if (o == &r->area.vertical) return REGION_SCROLL_Y;
    }
    return REGION_CONTENT;
  };
  // Only a bar in use moves: a region without its horizontal bar never scrolls sideways.
  GuiInputServices.scroll = [](GuiObj *region, Int axis, Flt delta) {
    Region *r = dynamic_cast<Region *>(region);
    SlideBar *bar = r ? (axis ? &r->area.vertical : &r->area.horizontal) : nullptr;
    if (bar && ScrollArea::InUse(*bar)) bar->scrollBy(delta, true);
  };
  // The bar glides on by the given amount (a tenth of the finger's velocity): a smooth scroll,
  // whose opening pace comes close to the finger's.
  GuiInputServices.slide = [](GuiObj *region, Int axis, Flt speed) {
    Region *r = dynamic_cast<Region *>(region);
    SlideBar *bar = r ? (axis ? &r->area.vertical : &r->area.horizontal) : nullptr;
    if (bar && speed != 0 && ScrollArea::InUse(*bar)) bar->scrollBy(speed);
  };
}
}  // namespace Ko
