/*
 * Implements a progress bar, a slider and a scroll bar on shared helpers that draw skin images
 * along either axis. Slider and scroll bar setters clamp the new value and run the callback only
 * when it really changed and the mode is not QUIET. The scroll bar owns three buttons, 0 the thumb
 * and 1 and 2 the arrows; its update() turns pointers, wheel and keys into offset changes that
 * pass through storeOffset(), which ends in layout() to place the buttons. Loading clears the
 * control first, reads by version, and clears again on failure.
 */
#include "engine/gui/controls/progress.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/application.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/core/number_text.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui_skin.h"
#include "engine/math/scalar.h"

namespace Ko {
namespace {
enum : Byte { KEY_PAGE_UP = 0x21, KEY_PAGE_DOWN = 0x22, KEY_END = 0x23, KEY_HOME = 0x24, KEY_LEFT = 0x25,
              KEY_UP = 0x26, KEY_RIGHT = 0x27, KEY_DOWN = 0x28 };

Flt Clamp(Flt v, Flt lo, Flt hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A panel image along the control, turned when the control stands vertically.
void DrawAlong(const PanelImage &p, const Color &color, const Rect &r, Bool vert) {
  if (vert) p.drawVertical(color, Color(), r);
  else p.draw(color, Color(), r);
}
void DrawAlong(const PanelImage &p, const Color &color, const Color &add, const Rect &r, Bool vert) {
  if (vert) p.drawVertical(color, add, r);
  else p.draw(color, add, r);
}
// A panel image along the control, else a plain rectangle when its colour shows.
void FillAlong(const PanelImage *p, const Color &color, const Rect &r, Bool vert) {
  if (p) DrawAlong(*p, color, r, vert);
  else if (color.a) r.draw(color);
}
// The part of r from its start up to the fraction v along the control.
Rect UpTo(const Rect &r, Flt v, Bool vert) {
  // A vertical control fills from the bottom up, a horizontal one from the left. A rect from x = 0
  // to 0.4 with v = 0.25 ends at 0.1.
  Rect b = r;
  if (vert) b.max.y = b.min.y + r.h() * v;
  else b.max.x = b.min.x + r.w() * v;
  return b;
}
// The slider's thumb over its rect r at value v: as long along the axis as the thumb image's
// width to height times the slider's thickness, centred on the value.
Rect SliderThumb(const PanelImage &thumb, const Rect &r, Flt v, Bool vert) {
  const Image &img = thumb.image;
  const Flt thick = vert ? r.w() : r.h();
  // An image without height counts as square. A 32 by 64 image on a slider 0.1 thick gives a thumb
  // 0.05 long, and at value 0 half of it, 0.025, lies before the start of the track.
  const Flt len = (img.h() ? Flt(img.w()) / img.h() : 1) * thick;
  Rect k = r;
  if (vert) {
    const Flt c = r.min.y + r.h() * v;
    k.min.y = c - len / 2, k.max.y = c + len / 2;
  } else {
    const Flt c = r.min.x + r.w() * v;
    k.min.x = c - len / 2, k.max.x = c + len / 2;
  }
  return k;
}
void DrawPartAlong(const PanelImage &p, const Color &color, const Rect &r, Flt fraction, Bool ofExtended, Bool vert) {
  if (vert) p.drawVerticalPart(color, Color(), r, fraction, ofExtended);
  else p.drawPart(color, Color(), r, fraction, ofExtended);
}
}  // namespace

// Progress.
Progress::~Progress() { Progress::clear(); }

Progress &Progress::clear() {
  GuiObj::clear();
  skin.clear();
  mode = PROGRESS_NONE;
  value = 0;
  return *this;
}

Progress &Progress::create(Byte m) {
  clear();
  kind = GO_PROGRESS;
  visible = 1;
  mode = m;
  rect_ = Rect(0, -0.05f, 0.4f, 0);
  return *this;
}

Progress &Progress::set(Int done, Int total) {
  // Divided as doubles, so large counts keep their precision. A total of zero or less gives 0
  // instead of a division by zero.
  value = total > 0 ? Sat(Flt(Dbl(done) / total)) : 0.0f;
  return *this;
}

Progress &Progress::set(Flt v) {
  value = Sat(v);
  return *this;
}

String Progress::text() const {
  String s;
  if (mode == PROGRESS_NONE) return s;
  if (mode == PROGRESS_PERCENT) {
    // Adding a half rounds to the nearest whole percent: 0.456 becomes 46.1 and is cut to 46.
    s = Int(value * 100 + 0.5f);
    s += u'%';
  } else {
    char buffer[NumberTextBuffer];
    s = FormatReal(value, buffer, 3);
  }
  return s;
}

void Progress::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  const GuiSkin *s = SkinOf(skin);
  if (!s) return;
  const GuiSkin::Progress &look = s->progress;
  const PanelImage *back = look.background.get(), *bar = look.progress.get();
  Rect r = rect_;
  r += ctx.offset;
  Bool vert = r.h() > r.w();
  // Panel images may reach past the control's rect, so the visibility test uses the union of their
  // extended rects.
  Rect outer = r;
  if (back) back->extendedRect(r, outer);
  if (bar) {
    Rect e;
    bar->extendedRect(r, e);
    outer = Rect(std::min(outer.min.x, e.min.x), std::min(outer.min.y, e.min.y), std::max(outer.max.x, e.max.x),
                 std::max(outer.max.y, e.max.y));
  }
  if (!Cuts(outer, ctx.clip)) return;
  D.clip(&ctx.clip);
  D.snapRect(r);
  FillAlong(back, look.color0, r, vert);
  // load() stores the file's value unclamped, so it is clamped here before it is drawn.
  Flt v = Sat(value);
  if (bar && look.mode) {
    DrawPartAlong(*bar, look.color1, r, v, true, vert);
  } else {
    Rect b = UpTo(r, v, vert);
    // A stretching panel shorter than its minimum narrows instead of squashing its ends.
    if (bar && bar->extend) {
      // The minimum length is first reduced by the panel's own scale for this rect. With a minimum
      // of 0.04, a filled length of 0.01 and a thickness of 0.05, each side loses (1 - 0.25) *
      // 0.05 / 2 = 0.01875, which leaves a quarter of the thickness, the same share as the length
      // has of its minimum.
      Flt m = vert ? bar->minSize.y : bar->minSize.x, shrink = 1;
      if (bar->scale(r, shrink)) m *= shrink;
      Flt len = vert ? b.h() : b.w();
      if (m > 0 && len < m) {
        Flt in = (1 - len / m) * (vert ? r.w() : r.h()) / 2;
        if (vert) b.min.x += in, b.max.x -= in;
        else b.min.y += in, b.max.y -= in;
      }
    }
    FillAlong(bar, look.color1, b, vert);
  }
  if (mode != PROGRESS_NONE && look.textStyle.is()) {
    // A copy, because size and alignment are changed for this bar while the skin's style is
    // shared.
    TextStyle ts(*look.textStyle);
    Flt size = look.factor * (vert ? r.w() / 2 : r.h());
    ts.size = Vec2(size, size);
    ts.align = Vec2(0, 0);
    ts.drawText(r.center().x, r.center().y, text()());
  }
}

Bool Progress::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  f.putUInt(4);
  f.put(&value, 4);
  f.put(&mode, 1);
  PutRefName(f, skin);
  return f.ok;
}

Bool Progress::load(File &f, const Char *path) {
  clear();
  if (GuiObj::load(f, path)) {
    UInt version = 0;
    f.getUInt(version);
    kind = GO_PROGRESS;
    Bool known = true;
    // Versions 0 to 3 hold fields and names that are no longer kept. They are still read or
    // skipped in full so that the following reads start at the right byte; only version 4 restores
    // the skin. An unknown version counts as a failed load.
    switch (version) {
      case 0:
        f.get(&mode, 1);
        SkipBytes(f, 8);
        f.get(&value, 4);
        f.getStr8Z();
        break;
      case 1:
        f.get(&mode, 1);
        SkipBytes(f, 12);
        f.get(&value, 4);
        f.getStr8Z();
        f.getStr8Z();
        break;
      case 2: case 3:
        f.get(&mode, 1);
        SkipBytes(f, 13);
        f.get(&value, 4);
        f.getStr32();
        f.getStr32();
        break;
      case 4:
        f.get(&value, 4);
        f.get(&mode, 1);
        GetRefName(f, skin, path);
        break;
      default: known = false;
    }
    if (known && f.ok) return true;
  }
  clear();
  return false;
}

// Slider.
Slider::~Slider() { Slider::clear(); }

Slider &Slider::clear() {
  GuiObj::clear();
  skin.clear();
  vertical = focusable_ = immediate = 0;
  value = highlight = 0;
  funcUser = nullptr;
  func_ = nullptr;
  return *this;
}

Slider &Slider::create(const Rect &r, Flt v) {
  clear();
  kind = GO_SLIDER;
  visible = 1;
  // Goes through rect() rather than setting rect_, because that also derives the orientation.
  rect(r);
  value = Sat(v);
  return *this;
}

Slider &Slider::func(GuiCallback f, void *user, Bool imm) {
  func_ = f;
  funcUser = user;
  immediate = imm;
  return *this;
}

Slider &Slider::set(Flt v, Byte setMode) {
  v = Sat(v);
  if (v != value) {
    // Stored before the callback runs, so a callback that reads the slider sees the new value.
    value = v;
    if (setMode != QUIET) RunControlCall(func_, funcUser, immediate);
  }
  return *this;
}

void Slider::change(Flt v) { set(v, SET_DEFAULT); }

GuiObj &Slider::rect(const Rect &r) {
  GuiObj::rect(r);
  // The orientation follows from the shape; a square slider is horizontal.
  vertical = rect_.h() > rect_.w();
  return *this;
}

GuiObj *Slider::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&wheel) {
  if (!visible || !ctx.visible) return nullptr;
  // The thumb may stand out past the ends of the track; it is part of the slider.
  Rect r = rect_;
  const GuiSkin *s = SkinOf(skin);
  if (const PanelImage *thumb = s ? s->slider.slider.get() : nullptr) {
    // Uses the same thumb geometry as draw(), so the area that reacts matches the thumb that is
    // seen.
    const Rect k = SliderThumb(*thumb, rect_, Sat(value), vertical);
    if (vertical) r.includeY(k.min.y, k.max.y);
    else r.includeX(k.min.x, k.max.x);
  }
  r += ctx.offset;
  r &= ctx.clip;
  if (!r.includes(pos)) return nullptr;
  // A slide bar that has already claimed the wheel keeps it; any other claim passes to this
  // slider.
  if (!wheel || wheel->kind != GO_SLIDEBAR) wheel = this;
  return this;
}

void Slider::update(const GuiContext &ctx) {
  if (disabled_ || !ctx.enabled) return;
  GuiManager &g = GUI;
  if (g.wheelObject == this && (Mouse.wheel.x != 0 || Mouse.wheel.y != 0))
    change(value + (Mouse.wheel.y + Mouse.wheel.x) * 0.1f);
  if (g.keyboard == this) {
    // The real-time step: a paused game still moves its option sliders.
    Flt step = Flt(0.2 * Time.step());
    // Held keys move the value by 0.2 per unit of Time.step(), so five units cross the whole
    // track. Holding both keys cancels out.
    Byte down = vertical ? KEY_DOWN : KEY_LEFT, up = vertical ? KEY_UP : KEY_RIGHT;
    if (Keyboard.b(down)) change(value - step);
    if (Keyboard.b(up)) change(value + step);
  }
  const Vec2 *pointer = nullptr;
  // A held mouse button wins over touches, and among touches the first one held on this slider
  // counts.
  if (g.mouseObject == this && Mouse.b(MOUSE_LEFT)) {
    pointer = &Mouse.position;
  } else {
    for (Int i = 0; i < Touches.count(); ++i)
      if (Touches[i].guiObject == this && Touches[i].on()) {
        pointer = &Touches[i].position;
        break;
      }
  }
  if (pointer) {
    // The value is the pointer's place on the track, so a press jumps there at once: on a track
    // from 0.2 to 0.6 a pointer at 0.3 gives 0.25. set() clamps positions beyond the ends.
    Flt v = vertical ? (pointer->y - (rect_.min.y + ctx.offset.y)) / rect_.h()
                     : (pointer->x - (rect_.min.x + ctx.offset.x)) / rect_.w();
    // A rect of zero size makes the division give infinity or NaN, which is ignored.
    if (std::isfinite(v)) change(v);
  }
  // Full while the mouse is on the slider, then falling by highlightStep each update until it
  // reaches 0.
  highlight = g.mouseObject == this ? 1.0f : std::max(0.0f, highlight - g.highlightStep);
}

void Slider::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  const GuiSkin *s = SkinOf(skin);
  if (!s) return;
  const GuiSkin::Slider &look = s->slider;
  const PanelImage *track = look.background.get(), *fill = look.progress.get(), *thumb = look.slider.get();
  Rect r = rect_;
  r += ctx.offset;
  Bool vert = vertical;
  Rect outer = r;
  for (const PanelImage *p : {track, fill}) {
    if (!p) continue;
    Rect e;
    p->extendedRect(r, e);
    outer = Rect(std::min(outer.min.x, e.min.x), std::min(outer.min.y, e.min.y), std::max(outer.max.x, e.max.x),
                 std::max(outer.max.y, e.max.y));
  }
  if (!Cuts(outer, ctx.clip)) return;
  D.clip(&ctx.clip);
  D.snapRect(r);
  // The skin's value is the share of the thickness cut from each side of the track: 0.2 on a
  // slider 0.1 thick takes 0.02 off both sides and leaves 0.06. The fill is not inset.
  Flt thick = vert ? r.w() : r.h(), inset = look.value * thick;
  Rect t = r;
  if (vert) t.min.x += inset, t.max.x -= inset;
  else t.min.y += inset, t.max.y -= inset;
  FillAlong(track, look.color0, t, vert);
  Flt v = Sat(value);
  if (fill && look.mode) DrawPartAlong(*fill, look.color1, r, v, false, vert);
  else FillAlong(fill, look.color1, UpTo(r, v, vert), vert);
  if (thumb) {
    Rect k = SliderThumb(*thumb, r, v, vert);
    D.snapRect(k);
    DrawAlong(*thumb, look.color2, ColorScaleRGB(s->mouseHighlightColor, highlight), k, vert);
  }
  if (GUI.keyboard == this && GUI.keyboardHighlightFunc) GUI.keyboardHighlightFunc(r, s);
}

Bool Slider::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  f.putUInt(2);
  f.put(&focusable_, 1);
  f.put(&value, 4);
  f.put(&highlight, 4);
  PutRefName(f, skin);
  return f.ok;
}

Bool Slider::load(File &f, const Char *path) {
  clear();
  if (GuiObj::load(f, path)) {
    UInt version = 0;
    f.getUInt(version);
    kind = GO_SLIDER;
    // Versions 0 and 1 carry names that are read and dropped, and version 0 has four more bytes to
    // skip. The callback is not part of the file, so it has to be set again after loading.
    if (version <= 2) {
      f.get(&focusable_, 1);
      if (version == 0) SkipBytes(f, 4);
      f.get(&value, 4);
      f.get(&highlight, 4);
      if (version == 0) f.getStr8Z();
      else if (version == 1) f.getStr32(), f.getStr32();
      else GetRefName(f, skin, path);
      // Not stored in the file, so it is derived again from the loaded rect.
      vertical = rect_.h() > rect_.w();
      if (f.ok) return true;
    }
  }
  clear();
  return false;
}

// Slide bar.
SlideBar::~SlideBar() { SlideBar::clear(); }

SlideBar &SlideBar::clear() {
  for (Button &b : button) b.clear();
  GuiObj::clear();
  skin.clear();
  clickMode = 1;
  instantScroll = smooth = vertical = scrollable = 0;
  focusable_ = 1;
  immediate = 0;
  target = offset = page = total = 0;
  pageFactor = 0.5f;
  pageAdd = 0;
  arrowSpeed = 1.5f;
  thickness = 0;
  funcUser = nullptr;
  func_ = nullptr;
  return *this;
}

// Button 1 is the arrow towards offset 0, at the left or the top. Images of a vertical control run
// from the bottom up, so the top arrow takes the RIGHT look and the bottom one the LEFT look.
void SlideBar::setStyles() {
  button[0].style = BUTTON_STYLE_SLIDEBAR_CENTER;
  button[1].style = vertical ? BUTTON_STYLE_SLIDEBAR_RIGHT : BUTTON_STYLE_SLIDEBAR_LEFT;
  button[2].style = vertical ? BUTTON_STYLE_SLIDEBAR_LEFT : BUTTON_STYLE_SLIDEBAR_RIGHT;
  for (Button &b : button) b.vertical = vertical;
}

SlideBar &SlideBar::create() {
  clear();
  visible = 1;
  scrollable = 1;
  page = 1;
  total = 11;
  for (Button &b : button) {
    b.create();
    b.mode = BUTTON_REPEAT;
    // Keyboard focus belongs to the bar itself, whose update() passes the arrow keys on to the
    // buttons.
    b.focusable_ = 0;
  }
  relink();
  return *this;
}

// Sets what the buttons need from their owner: the parent pointer, the styles and the orientation.
// Both create() and load() end with it.
SlideBar &SlideBar::relink() {
  kind = GO_SLIDEBAR;
  for (Button &b : button) b.parent_ = this;
  setStyles();
  return *this;
}

SlideBar &SlideBar::func(GuiCallback f, void *user, Bool imm) {
  func_ = f;
  funcUser = user;
  immediate = imm;
  return *this;
}

void SlideBar::storeOffset(Flt v, Byte setMode) {
  v = Clamp(v, 0, maxOffset());
  if (v != offset) {
    offset = v;
    if (setMode != QUIET) RunControlCall(func_, funcUser, immediate);
  }
  // Runs even when the offset stayed the same, because setRange() may have changed the page or
  // total that decide the thumb's length.
  layout();
}

SlideBar &SlideBar::setRange(Flt p, Flt t) {
  if (!is()) return *this;
  page = std::max(0.0f, p);
  total = std::max(0.0f, t);
  // The small margin keeps rounding errors in the sizes from making content that just fits
  // scrollable.
  scrollable = total > page + 1.0f / 32768;
  if (smooth) target = Clamp(target, 0, maxOffset());
  storeOffset(offset);
  return *this;
}

SlideBar &SlideBar::setOffset(Flt v, Bool stopSmooth, Byte setMode) {
  if (stopSmooth) smooth = 0;
  storeOffset(v, setMode);
  return *this;
}

SlideBar &SlideBar::setRelative(Flt fraction, Byte setMode) {
  // A smooth scroll left running would pull the offset back to its old target in the next update.
  smooth = 0;
  storeOffset(maxOffset() * Sat(fraction), setMode);
  return *this;
}

SlideBar &SlideBar::scrollBy(Flt delta, Bool atOnce) {
  if (atOnce) {
    // A running smooth scroll has its target shifted by the same amount, so the distance it still
    // has to go is kept.
    if (smooth) target = Clamp(target + delta, 0, maxOffset());
    storeOffset(offset + delta);
    return *this;
  }
  // Repeated scrolls in one direction add up from the target, while a reversal starts from the
  // current offset. With offset 2 and target 5, a delta of 3 gives target 8, but a delta of -1
  // gives target 1.
  Flt base = smooth && Sign(target - offset) == Sign(delta) ? target : offset;
  target = Clamp(base + delta, 0, maxOffset());
  smooth = 1;
  return *this;
}

// Moves no further than needed to bring the range into view. With offset 5 and page 10, the range
// 12 to 18 ends beyond 15, so the target becomes 18 - 10 = 8; the range 3 to 4 starts before the
// page, so it becomes 3. A range already in view stops any running scroll.
SlideBar &SlideBar::scrollToShow(Flt from, Flt to, Bool atOnce) {
  Flt lo = Clamp(from, 0, maxOffset()), hi = Clamp(to, 0, total);
  if (offset > lo) {
    target = lo;
    smooth = 1;
  } else if (hi > offset + page) {
    target = hi - page;
    smooth = 1;
  } else {
    smooth = 0;
    target = offset;
  }
  if (atOnce) {
    smooth = 0;
    storeOffset(target);
  }
  return *this;
}

GuiObj &SlideBar::setTooltip(const String &t) {
  GuiObj::setTooltip(t);
  // test() returns a button when the pointer is over one, so the buttons need the tooltip as well.
  for (Button &b : button) b.setTooltip(t);
  return *this;
}

GuiObj &SlideBar::rect(const Rect &r) {
  if (r.min.x == rect_.min.x && r.min.y == rect_.min.y && r.max.x == rect_.max.x && r.max.y == rect_.max.y) return *this;
  GuiObj::rect(r);
  Byte v = rect_.h() > rect_.w();
  if (v != vertical) {
    vertical = v;
    setStyles();
  }
  // Set before layout(), which takes the arrow size and the smallest thumb length from it.
  thickness = vertical ? rect_.w() : rect_.h();
  layout();
  return *this;
}

void SlideBar::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  const GuiSkin *s = SkinOf(skin);
  if (!s) return;
  const GuiSkin::SlideBar &look = s->slidebar;
  Rect r = rect_;
  r += ctx.offset;
  Rect outer = r;
  if (look.background) look.background->extendedRect(r, outer);
  if (!Cuts(outer, ctx.clip)) return;
  D.clip(&ctx.clip);
  // The track runs between the arrows.
  Rect t = r;
  if (vertical) {
    t.max.y = button[1].rect_.min.y + ctx.offset.y;
    t.min.y = button[2].rect_.max.y + ctx.offset.y;
  } else {
    t.min.x = button[1].rect_.max.x + ctx.offset.x;
    t.max.x = button[2].rect_.min.x + ctx.offset.x;
  }
  FillAlong(look.background.get(), look.color, t, vertical);
  // Drawn before the buttons so that it lies beneath them. The test for total != page protects the
  // division in drawGhost().
  if (smooth && scrollable && total != page) drawGhost(ctx);
  for (Button &b : button) b.draw(ctx);
  if (GUI.keyboard == this && GUI.keyboardHighlightFunc) GUI.keyboardHighlightFunc(r, s);
}

// Where a smooth scroll is heading, a faint copy of the thumb shows beyond the real one.
void SlideBar::drawGhost(const GuiContext &ctx) {
  Button &thumb = button[0];
  const GuiSkin *s = SkinOf(thumb.skin);
  if (!s) return;
  Flt track = vertical ? button[1].rect_.min.y - button[2].rect_.max.y : button[2].rect_.min.x - button[1].rect_.max.x;
  Flt length = vertical ? thumb.rect_.h() : thumb.rect_.w();
  // Converts the remaining scroll into a distance on screen. With total 11, page 1, offset 2,
  // target 7, a track of 1 and a thumb of 0.2, it is 5 / 10 * 0.8 = 0.4.
  Flt shift = (target - offset) / (total - page) * (track - length);
  if (shift == 0) return;
  Rect real = thumb.rect_;
  real += ctx.offset;
  GuiContext c = ctx;
  // A growing offset moves a vertical thumb down, hence the minus. The clip is cut at the real
  // thumb's edge so that the two never overlap.
  if (vertical) {
    c.offset.y -= shift;
    if (shift > 0) c.clip.max.y = std::min(c.clip.max.y, real.min.y);
    else c.clip.min.y = std::max(c.clip.min.y, real.max.y);
  } else {
    c.offset.x += shift;
    if (shift > 0) c.clip.min.x = std::max(c.clip.min.x, real.max.x);
    else c.clip.max.x = std::min(c.clip.max.x, real.min.x);
  }
  if (c.clip.min.x >= c.clip.max.x || c.clip.min.y >= c.clip.max.y) return;
  const GuiSkin::ButtonImage *extra = s->buttonImageOf(thumb.style);
  GuiSkin::ButtonImage ghost;
  if (extra) ghost = *extra;
  else static_cast<GuiSkin::Button &>(ghost) = s->buttonOf(thumb.style);
  ghost.normalColor.a = Byte(ghost.normalColor.a * 96 / 256);
  ghost.pushedColor.a = Byte(ghost.pushedColor.a * 96 / 256);
  thumb.drawLook(c, *s, ghost, extra ? &ghost : nullptr);
  // Puts the bar's own clip back for what is drawn after the ghost.
  D.clip(&ctx.clip);
}

GuiObj &SlideBar::move(const Vec2 &delta) {
  if (delta.x == 0 && delta.y == 0) return *this;
  GuiObj::move(delta);
  // The buttons' rects share the bar's coordinate space, so they have to move along with it.
  for (Button &b : button) b.move(delta);
  return *this;
}

SlideBar &SlideBar::layout() {
  if (MainApp.closed) return *this;
  // An arrow shows when its look has a panel or an extra image.
  Int n = 0;
  for (Int i = 1; i <= 2; ++i) {
    Button &b = button[i];
    const GuiSkin *s = SkinOf(b.skin);
    const GuiSkin::ButtonImage *img = s ? s->buttonImageOf(b.style) : nullptr;
    if (s && (s->buttonOf(b.style).normal.is() || (img && img->image.is()))) {
      b.show();
      ++n;
    } else {
      b.hide();
    }
  }
  Flt along = vertical ? rect_.h() : rect_.w();
  // Arrows are square unless the bar is too short for them. Take a bar 1 long and 0.1 thick with
  // two arrows, page 2, total 10 and offset 4. The arrows take 0.1 each and leave a track of 0.8;
  // the thumb is 0.16 long, and half of the free 0.64 puts it from 0.42 to 0.58.
  Flt a = n ? std::min(along / n, thickness) : 0;
  Flt track = along - n * a;
  Flt p = total > 0 ? Sat(page / total) * track : 0;
  Flt range = total - page;
  Flt f = range != 0 ? offset / range : 0;
  // The thumb keeps a length of 0.9 times the thickness however small the page is, but it never
  // outgrows the track.
  Flt t = std::max(std::min(0.9f * thickness, track), p);
  // A hidden arrow shrinks to its corner.
  Flt first = button[1].visible ? a : 0, second = button[2].visible ? a : 0;
  if (vertical) {
    // Offset 0 is at the top, so a vertical thumb moves down from there as the offset grows.
    Flt top = rect_.max.y - first - (track - t) * f;
    button[0].rect(Rect(rect_.min.x, top - t, rect_.max.x, top));
    button[1].rect(Rect(rect_.min.x, rect_.max.y - first, rect_.max.x, rect_.max.y));
    button[2].rect(Rect(rect_.min.x, rect_.min.y, rect_.max.x, rect_.min.y + second));
  } else {
    Flt left = rect_.min.x + first + (track - t) * f;
    button[0].rect(Rect(left, rect_.min.y, left + t, rect_.max.y));
    button[1].rect(Rect(rect_.min.x, rect_.min.y, rect_.min.x + first, rect_.max.y));
    button[2].rect(Rect(rect_.max.x - second, rect_.min.y, rect_.max.x, rect_.max.y));
  }
  for (Button &b : button) b.vertical = vertical;
  return *this;
}

GuiObj *SlideBar::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&wheel) {
  GuiObj *self = GuiObj::test(ctx, pos, wheel);
  if (!self) return nullptr;
  // A bar with nothing to scroll leaves the wheel to whatever claimed it before.
  if (scrollable) wheel = this;
  GuiContext c;
  c.copy(ctx, visible, !disabled_);
  // The reverse of the drawing order, so the button drawn last is hit first.
  for (Int i : {2, 1, 0})
    if (GuiObj *hit = button[i].test(c, pos, wheel)) return hit;
  return self;
}

void SlideBar::update(const GuiContext &ctx) {
  GuiContext c;
  c.copy(ctx, visible, !disabled_);
  if (!c.enabled) return;
  GuiManager &g = GUI;
  Flt steps = 0, wheel = 0;

  struct Pointer {
    GuiObj *object;
    Bool pushed, held;
    Vec2 pos, delta;
    Int touch;  // -1 the mouse
  };
  // The touch loop stops at 63, which leaves room for the mouse in the last slot.
  Pointer pointers[64];
  Int np = 0;
  for (Int i = Touches.count() - 1; i >= 0 && np < 63; --i) {
    Touch &t = Touches[i];
    pointers[np++] = {t.guiObject, t.pd(), t.on(), t.position, t.delta, i};
  }
  if (Mouse.present || g.mouseObject)
    pointers[np++] = {g.mouseObject, Mouse.bp(MOUSE_LEFT), Mouse.b(MOUSE_LEFT), Mouse.position, Mouse.delta, -1};

  Rect thumb = button[0].rect_;
  thumb += ctx.offset;
  Vec2 thumbCenter = thumb.center();
  for (Int i = 0; i < np; ++i) {
    Pointer &p = pointers[i];
    // Only pointers on the bare track count here; those on the thumb or an arrow belong to the
    // buttons.
    if (p.object != this) continue;
    switch (clickMode) {
      case 1:
        if (p.pushed) {
          // Steps one page towards the pointer. The vertical sign is turned because y grows
          // upwards while the offset grows downwards.
          if (vertical) steps -= Sign(p.pos.y - thumbCenter.y);
          else steps += Sign(p.pos.x - thumbCenter.x);
        }
        break;
      case 3:
        if (p.pushed || p.held) {
          Flt half = (vertical ? thumb.h() : thumb.w()) / 2;
          Rect a = button[1].rect_, b = button[2].rect_;
          a += ctx.offset;
          b += ctx.offset;
          // These are the thumb centre's positions at both ends of the range, so the thumb centres
          // itself on the pointer. With arrows ending at 0.1 and 0.9 and a half thumb of 0.08 they
          // are 0.18 and 0.82, and a pointer at 0.5 gives the fraction 0.5. On a vertical bar lo
          // is the upper end, and the two signs cancel.
          Flt lo = vertical ? a.min.y - half : a.max.x + half;
          Flt hi = vertical ? b.max.y + half : b.min.x - half;
          if (hi != lo) setRelative(((vertical ? p.pos.y : p.pos.x) - lo) / (hi - lo));
        }
        break;
      case 2:
        // The arrow on the pointer's side takes the pointer and repeats while it is held.
        if (p.pushed) {
          Bool before = vertical ? thumbCenter.y < p.pos.y : thumbCenter.x > p.pos.x;
          GuiObj *arrow = before ? &button[1] : &button[2];
          Touch::setGuiObject(p.touch, arrow);
          // The local copy is changed too, so the rest of this update sees the pointer on the
          // arrow.
          p.object = arrow;
        }
        break;
      default: break;
    }
  }
  if (g.wheelObject == this) wheel = -Mouse.wheel.y;
  if (g.keyboard == this) {
    Byte first = vertical ? KEY_UP : KEY_LEFT, second = vertical ? KEY_DOWN : KEY_RIGHT;
    // Keys work through the arrow buttons, so they scroll by the same code as a held arrow further
    // down.
    if (Keyboard.b(first)) button[1].push();
    if (Keyboard.b(second)) button[2].push();
    const KeyEvent &k = Keyboard.current;
    if (k.key == KEY_PAGE_DOWN) ++steps;
    if (k.key == KEY_PAGE_UP) --steps;
    if (k.key == KEY_HOME) {
      scrollToShow(0.0f, instantScroll != 0);
      // Home and End replace the page steps gathered so far in this update.
      steps = 0;
    }
    if (k.key == KEY_END) {
      scrollToShow(total, instantScroll != 0);
      steps = 0;
    }
  }
  // Updated before their on states are read below.
  for (Button &b : button) b.update(c);

  if (scrollable && (button[0].on || button[1].on || button[2].on)) {
    Flt delta = 0;
    Rect a = button[1].rect_, b = button[2].rect_;
    for (Int i = 0; i < np; ++i) {
      Pointer &p = pointers[i];
      if (p.object != &button[0] || !p.held) continue;
      if (vertical) {
        Flt len = a.min.y - b.max.y;
        // Moving by the whole gap between the arrows scrolls by total. With a gap of 0.8 and total
        // 10, a drag of 0.08 changes the offset by 1, which keeps a thumb of proportional length
        // under the pointer.
        if (len > 0) delta -= p.delta.y / len * total;
      } else {
        Flt len = b.min.x - a.max.x;
        if (len > 0) delta += p.delta.x / len * total;
      }
    }
    Flt step = Flt(Time.step());
    if (button[1].on) delta -= step * arrowSpeed;
    if (button[2].on) delta += step * arrowSpeed;
    // Direct control ends a smooth scroll, which would otherwise work against the drag.
    smooth = 0;
    storeOffset(offset + delta);
  }

  if (steps != 0 || wheel != 0) {
    Flt amount = pageStep() * (steps + wheel);
    if (instantScroll) scrollBy(amount, true);
    else scrollBy(amount, false);
  }

  if (smooth) {
    Flt v = offset;
    // The approach only creeps closer, so within 0.001 the offset is set to the target exactly and
    // the scroll ends.
    if (!instantScroll && std::fabs(v - target) > 0.001f) {
      ApproachExp(v, target, 0.0001f, Flt(Time.step()));
    } else {
      smooth = 0;
      v = target;
    }
    storeOffset(v);
  }
}

Bool SlideBar::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  // One version byte, five flags and three floats packed by hand, the floats at bytes 6, 10 and
  // 14. Together with the four floats written next they form the block of seven that load() reads
  // at once, so both orders must agree. A smooth scroll in progress is not saved.
  Byte b[18];
  b[0] = 6;
  b[1] = clickMode;
  b[2] = instantScroll;
  b[3] = vertical;
  b[4] = scrollable;
  b[5] = focusable_;
  std::memcpy(b + 6, &offset, 4);
  std::memcpy(b + 10, &page, 4);
  std::memcpy(b + 14, &total, 4);
  f.put(b, 18);
  Flt more[4] = {pageFactor, pageAdd, arrowSpeed, thickness};
  f.put(more, 16);
  PutRefId(f, skin);
  for (const Button &btn : button) btn.save(f);
  return f.ok;
}

Bool SlideBar::load(File &f, const Char *path) {
  clear();
  if (GuiObj::load(f, path)) {
    UInt version = 0;
    f.getUInt(version);
    Bool known = version <= 6;
    // Up to version 4 the fields come in another order and some appear only from a certain version
    // on. Versions 5 and 6 share one layout and differ only in whether the skin is stored by name
    // or by id.
    if (version <= 4) {
      f.get(&focusable_, 1);
      SkipBytes(f, 4);
      f.get(&instantScroll, 1);
      f.get(&vertical, 1);
      f.get(&scrollable, 1);
      f.get(&offset, 4);
      f.get(&page, 4);
      f.get(&total, 4);
      f.get(&pageFactor, 4);
      f.get(&pageAdd, 4);
      if (version >= 3) f.get(&arrowSpeed, 4);
      f.get(&thickness, 4);
      clickMode = 1;
      if (version == 4) f.get(&clickMode, 1);
      if (version >= 1) f.getStr32();
    } else if (version <= 6) {
      f.get(&clickMode, 1);
      f.get(&instantScroll, 1);
      f.get(&vertical, 1);
      f.get(&scrollable, 1);
      f.get(&focusable_, 1);
      Flt v[7];
      f.get(v, 28);
      offset = v[0];
      page = v[1];
      total = v[2];
      pageFactor = v[3];
      pageAdd = v[4];
      arrowSpeed = v[5];
      thickness = v[6];
      if (version == 5) GetRefName(f, skin, path);
      else GetRefId(f, skin, path);
    }
    if (known && f.ok) {
      Bool ok = true;
      // After the first button that fails, the others are not read, and the whole bar is cleared.
      for (Button &b : button) ok = ok && b.load(f, path);
      if (ok && f.ok) {
        relink();
        return true;
      }
    }
  }
  clear();
  return false;
}
}  // namespace Ko
