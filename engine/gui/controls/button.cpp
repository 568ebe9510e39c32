/*
 * Implements the push button, the check box and the tab strip: their input, state, drawing and
 * stored form. An update gathers mouse, keyboard and touch input, changes the state and then runs
 * the callback. A tab is a toggle button with a child list of its own; Tabs updates its tabs as
 * buttons, then compares their on flags with selected and moves the selection where they differ.
 * Looks come from the skin, and without one nothing is drawn. Loading starts from a cleared
 * control and clears it again on failure.
 */
#include "engine/gui/controls/button.h"

#include <cmath>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
// Button records of versions 0 and 1 hold red and blue the other way round.
Color SwapRB(Color c) { return Color(c.b, c.g, c.r, c.a); }

// An image named by the file (a name, or an id in its text form); empty names give none.
void SetImageByName(CacheRef<Image> &image, const String &name, const Char *path) {
  if (name.is()) image.set(name(), path);
  else image.clear();
}
void SetImageById(CacheRef<Image> &image, const UID &id, const Char *path) {
  if (id.valid()) image.set(id, path);
  else image.clear();
}

// The click sound of a button that fires: only plain-looking buttons that are not repeaters.
Bool ClickSounds(const Button &b) { return b.clickSound && b.mode != BUTTON_REPEAT && b.style == BUTTON_STYLE_DEFAULT; }
}  // namespace

// Button.
Button::~Button() { clearButton(); }

// Resets the button's own fields only; clear() resets the GuiObj part first. The two are separate
// so that the destructor can drop just this part.
void Button::clearButton() {
  skin.clear();
  mode = BUTTON_PUSH;
  clickSound = 1;
  color = Color(255, 255, 255, 255);
  textAlign = 0;
  textScale = 1;
  text.clear();
  image.clear();
  pushRequest = on = vertical = 0;
  focusable_ = 1;
  pixelAlign = 1;
  immediate = 0;
  style = BUTTON_STYLE_DEFAULT;
  highlight = 0;
  funcUser = nullptr;
  func_ = nullptr;
}

Button &Button::clear() {
  GuiObj::clear();
  clearButton();
  return *this;
}

namespace {
// A window's title button that showed or hid: the shown ones close up along the bar.
void TitleButtonToggled(Button &b) {
  GuiObj *p = b.parent();
  if (!p || p->kind != GO_WINDOW) return;
  Window *w = dynamic_cast<Window *>(p);
  // The address test picks out the window's own three title buttons; other buttons that are its
  // children change nothing in the bar.
  if (w && &b >= w->buttons && &b < w->buttons + 3) w->layoutTitleButtons();
}
}  // namespace

GuiObj &Button::hide() {
  // Compared afterwards, so that hiding a hidden button does not lay the title bar out again.
  Byte was = visible;
  GuiObj::hide();
  if (was != visible) TitleButtonToggled(*this);
  return *this;
}

GuiObj &Button::show() {
  Byte was = visible;
  GuiObj::show();
  if (was != visible) TitleButtonToggled(*this);
  return *this;
}

Button &Button::create(const String &t) {
  clear();
  kind = GO_BUTTON;
  style = BUTTON_STYLE_DEFAULT;
  visible = 1;
  // The rect hangs down from y = 0, since y runs up: 0.27 wide and 0.06 high.
  rect_ = Rect(0, -0.06f, 0.27f, 0);
  text = t;
  return *this;
}

Button &Button::func(GuiCallback f, void *user, Bool imm) {
  func_ = f;
  funcUser = user;
  immediate = imm;
  return *this;
}

// Works on toggle buttons only, and an unchanged value calls nothing. QUIET changes the state
// without the callback; NO_SOUND runs the callback without the click.
Button &Button::set(Bool value, Byte setMode) {
  if (mode != BUTTON_TOGGLE || Bool(on) == value) return *this;
  on = value;
  if (setMode != QUIET) call(setMode != NO_SOUND);
  return *this;
}

// The state has to be final before this runs, because the callback may read it. The sound argument
// only permits a click; ClickSounds still decides.
void Button::call(Bool sound) {
  if (sound && ClickSounds(*this)) GUI.playClickSound();
  RunControlCall(func_, funcUser, immediate);
}

Button &Button::setFocusable(Bool value) {
  if (Bool(focusable_) == value) return *this;
  focusable_ = value;
  // A button that can no longer take the focus must not go on holding the keyboard.
  if (!value && GUI.keyboard == this) deactivate();
  return *this;
}

Bool Button::keyboardHighlight() const {
  const GuiSkin *s = SkinOf(skin);
  return s && s->keyboardHighlightColor.a != 0;
}

const GuiSkin::Button *Button::textLook() const {
  const GuiSkin *s = SkinOf(skin);
  if (!s) return nullptr;
  // The tab looks share the text settings of the middle horizontal tab.
  if (style >= BUTTON_STYLE_TAB && style < BUTTON_STYLE_TAB + 10) return &s->tabs.buttons[1];
  if (style == BUTTON_STYLE_COMBOBOX || style == BUTTON_STYLE_LIST) return &s->buttonOf(style);
  return &s->button;
}

// The width of the text alone, without the margins. A negative height means the button's own. With
// a textSize of 0.5, a height of 0.06 and a textScale of 1, the text is measured at size 0.03.
Flt Button::textWidth(Flt height) const {
  if (!text.is()) return 0;
  const GuiSkin::Button *look = textLook();
  if (!look || !look->textStyle.is()) return 0;
  TextStyle ts(*look->textStyle);
  Flt size = look->textSize * (height < 0 ? rect_.h() : height) * textScale;
  ts.size = Vec2(size, size);
  return ts.textWidth(text);
}

Button &Button::copyFrom(const Button &src) {
  if (this == &src) return *this;
  // Copying from an empty button empties this one.
  if (!src.is()) {
    clear();
    return *this;
  }
  copyHeader(src);
  // The copy is a plain button even when the source is a tab.
  kind = GO_BUTTON;
  mode = src.mode;
  clickSound = src.clickSound;
  color = src.color;
  textAlign = src.textAlign;
  textScale = src.textScale;
  text = src.text;
  image = src.image;
  skin = src.skin;
  pushRequest = src.pushRequest;
  on = src.on;
  vertical = src.vertical;
  focusable_ = src.focusable_;
  pixelAlign = src.pixelAlign;
  immediate = src.immediate;
  style = src.style;
  highlight = src.highlight;
  funcUser = src.funcUser;
  func_ = src.func_;
  return *this;
}

GuiObj &Button::enabled(Bool value) {
  // A momentary button that is disabled while held would stay pressed, as update() returns early
  // for it, so it is let go here. A toggle keeps its value. The test precedes the base call, which
  // is what changes the flag.
  if (Bool(!disabled_) != value && !value && mode != BUTTON_TOGGLE) on = 0;
  return GuiObj::enabled(value);
}

GuiObj &Button::disabled(Bool value) {
  // The same release as in enabled(), with the sense of the value turned round.
  if (Bool(disabled_) != value && value && mode != BUTTON_TOGGLE) on = 0;
  return GuiObj::disabled(value);
}

void Button::update(const GuiContext &ctx) {
  Bool fire = pushRequest != 0;
  // The request is used up even when the button is disabled, so it cannot fire later when the
  // button is enabled again.
  pushRequest = 0;
  if (disabled_ || !ctx.enabled) return;

  // All three input sources feed the same bits, and the mode decides afterwards what they mean. A
  // bit set by two sources still counts once per update.
  enum : Byte { HELD = 1, PUSHED = 2, RELEASED = 4 };
  Byte bits = 0;
  Bool hover = false;
  GuiManager &g = GUI;
  if (g.mouseObject == this) {
    hover = true;
    // A push button counts as held only while it is also the lit object, so its pressed look goes
    // when that ends. The other modes stay held for as long as the mouse object is this button.
    if (Mouse.b(MOUSE_LEFT) && (mode != BUTTON_PUSH || g.litObject == this)) bits |= HELD;
    if (Mouse.br(MOUSE_LEFT) && g.litObject == this) bits |= RELEASED;
    if (Mouse.bp(MOUSE_LEFT)) bits |= PUSHED;
  }
  if (g.keyboard == this) {
    // Only a repeater follows the key for as long as it is down; the other modes act on its first
    // press below.
    if (mode == BUTTON_REPEAT && Keyboard.b(KEY_ENTER)) bits |= HELD;
    const KeyEvent &k = Keyboard.current;
    if (k.key == KEY_ENTER && (k.flags & KEY_FLAG_FIRST)) {
      // Taken out of the queue so that nothing else handles the same Enter. Setting all three bits
      // makes the key fire a button of any mode, push included, though that one fires on release.
      Keyboard.eat();
      bits |= HELD | PUSHED | RELEASED;
    }
  }
  for (Int i = Touches.count() - 1; i >= 0; --i) {
    Touch &t = Touches[i];
    if (t.guiObject != this) continue;
    // The touch belongs to the button it began on, which may not be the one under it now. Letting
    // go elsewhere therefore cancels a push.
    Bool under = GuiServices.objectAt && GuiServices.objectAt(t.position) == this;
    if (t.on() && (mode != BUTTON_PUSH || under)) bits |= HELD;
    if (t.rs() && under) bits |= RELEASED;
    if (t.pd()) bits |= PUSHED;
  }

  switch (mode) {
    case BUTTON_PUSH:
      // Fires on release. A pushRequest fires too, without the pressed look.
      if (bits & RELEASED) fire = true;
      on = (bits & HELD) != 0;
      break;
    case BUTTON_REPEAT:
      // Fires on every update while held. PUSHED is tested as well, so a press that ended within
      // one update still fires once.
      if (bits & (PUSHED | HELD) || fire) {
        fire = true;
        on = 1;
      } else {
        on = 0;
      }
      break;
    case BUTTON_TOGGLE:
      if (bits & PUSHED) fire = true;
      // Flipped before the call, so the callback sees the new value. A pushRequest flips it as
      // well.
      if (fire) on = !on;
      break;
    case BUTTON_PRESS:
      if (bits & PUSHED) fire = true;
      if (fire || (bits & HELD)) on = 1;
      else on = 0;
      break;
    // The mode byte comes unchecked from files; an unknown value makes a button that never fires.
    default: fire = false; break;
  }
  if (fire) call(true);
  // Full while hovered, then fading by one step per update down to zero. A step of 0.25 takes four
  // updates.
  highlight = hover ? 1.0f : std::max(0.0f, highlight - g.highlightStep);
}

Bool Button::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  // Packed by hand because the offsets are unaligned: version, mode and sound in bytes 0 to 2,
  // color at 3, align at 7, scale at 11, then on and focusable at 15 and 16. The layout has to
  // match cases 6 and 7 of loadButton. The callback, style and vertical flag are not stored.
  Byte head[17];
  head[0] = 7;
  head[1] = mode;
  head[2] = clickSound;
  std::memcpy(head + 3, &color, 4);
  std::memcpy(head + 7, &textAlign, 4);
  std::memcpy(head + 11, &textScale, 4);
  head[15] = on;
  head[16] = focusable_;
  f.put(head, 17);
  f.putStr(text);
  f.putUID(image.id());
  PutRefId(f, skin);
  return f.ok;
}

// Reads every stored version. A failure can leave the button half filled, which is why load()
// wraps it and clears.
Bool Button::loadButton(File &f, const Char *path) {
  clear();
  if (!GuiObj::load(f, path)) return false;
  UInt version = 0;
  f.getUInt(version);
  // Set after the base load, together with the fields that older versions do not store.
  kind = GO_BUTTON;
  style = BUTTON_STYLE_DEFAULT;
  textScale = 1;
  // The four flag bytes of versions 0 to 4; the second and fourth are read past.
  auto flags = [&] {
    f.get(&mode, 1);
    SkipBytes(f, 1);
    f.get(&focusable_, 1);
    SkipBytes(f, 1);
  };
  switch (version) {
    case 0: {
      // One byte more than is read, so the text ends in a zero even when all 32 bytes are used.
      Char8 fixed[33] = {};
      f.get(fixed, 32);
      text = fixed;
      flags();
      f.get(&color, 4);
      color = SwapRB(color);
      f.get(&textAlign, 4);
      SkipBytes(f, 4);
      f.get(&on, 1);
      f.getStr8Z();
      break;
    }
    case 1: case 2: case 3: case 4:
      flags();
      f.get(&color, 4);
      if (version == 1) color = SwapRB(color);
      f.get(&textAlign, 4);
      // Only version 4 of this group stores the scale; the others keep the 1 set above.
      if (version == 4) f.get(&textScale, 4);
      SkipBytes(f, 4);
      f.get(&on, 1);
      if (version == 1) {
        text = f.getStrZ();
        f.getStrZ();
      } else {
        f.getStr32(text);
        // Skips the strings that follow the text: two from version 3 on, one in version 2.
        for (UInt i = version >= 3 ? 2 : 1; i; --i) f.getStr32();
      }
      break;
    case 5: {
      f.get(&mode, 1);
      f.get(&color, 4);
      f.get(&textAlign, 4);
      f.get(&textScale, 4);
      f.get(&on, 1);
      f.get(&focusable_, 1);
      f.getStr(text);
      String name = f.getNameTagged();
      String skinName = f.getNameTagged();
      // Image and skin are looked up only after the whole record was read, so a cut-off file loads
      // no resources.
      if (f.ok) SetImageByName(image, name, path), SetRefByName(skin, skinName, path);
      break;
    }
    case 6: case 7: {
      f.get(&mode, 1);
      f.get(&clickSound, 1);
      f.get(&color, 4);
      f.get(&textAlign, 4);
      f.get(&textScale, 4);
      f.get(&on, 1);
      f.get(&focusable_, 1);
      f.getStr(text);
      // Stored as ids from version 6 on, image before skin, as save() writes them.
      UID id = f.getUID();
      UID skinId = f.getUID();
      if (f.ok) SetImageById(image, id, path), SetRefById(skin, skinId, path);
      break;
    }
    default: return false;
  }
  return f.ok;
}

Bool Button::load(File &f, const Char *path) {
  if (loadButton(f, path)) return true;
  clear();
  return false;
}

// Check box.
CheckBox::~CheckBox() { CheckBox::clear(); }

CheckBox &CheckBox::clear() {
  GuiObj::clear();
  skin.clear();
  // Unlike a button, a check box starts out unable to take the focus.
  on = mixed = immediate = focusable_ = 0;
  highlight = 0;
  funcUser = nullptr;
  func_ = nullptr;
  return *this;
}

CheckBox &CheckBox::create(Bool value) {
  clear();
  on = value;
  kind = GO_CHECKBOX;
  visible = 1;
  rect_ = Rect(0, -0.04f, 0.04f, 0);
  return *this;
}

CheckBox &CheckBox::func(GuiCallback f, void *user, Bool imm) {
  func_ = f;
  funcUser = user;
  immediate = imm;
  return *this;
}

CheckBox &CheckBox::set(Bool value, Byte setMode) {
  // A mixed box always counts as changed: setting it to the value it already holds clears the
  // mixed state and runs the callback.
  if (Bool(on) == value && !mixed) return *this;
  on = value;
  mixed = 0;
  if (setMode != QUIET) {
    if (setMode != NO_SOUND) GUI.playClickSound();
    RunControlCall(func_, funcUser, immediate);
  }
  return *this;
}

void CheckBox::toggle() {
  // A mixed box flips the value beneath: mixed with on set becomes plainly off.
  on = !on;
  mixed = 0;
  GUI.playClickSound();
  RunControlCall(func_, funcUser, immediate);
}

void CheckBox::update(const GuiContext &ctx) {
  if (disabled_ || !ctx.enabled) return;
  GuiManager &g = GUI;
  // The box acts on the press, not on the release. Touches are looked at only when neither the
  // space key nor the mouse flipped it in this update.
  Bool flip = false;
  if (g.keyboard == this && Keyboard.current.chr == u' ') flip = true;
  else if (g.mouseObject == this && Mouse.bp(MOUSE_LEFT)) flip = true;
  if (flip) {
    toggle();
  } else {
    for (Int i = 0; i < Touches.count(); ++i) {
      Touch &t = Touches[i];
      // Each touch that began in this update flips the box, so two at once put it back.
      if (t.guiObject == this && t.pd()) toggle();
    }
  }
  highlight = g.mouseObject == this ? 1.0f : std::max(0.0f, highlight - g.highlightStep);
}

void Button::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  const GuiSkin *s = SkinOf(skin);
  if (!s) return;
  drawLook(ctx, *s, s->buttonOf(style), s->buttonImageOf(style));
}

void Button::drawLook(const GuiContext &ctx, const GuiSkin &skin, const GuiSkin::Button &look,
                      const GuiSkin::ButtonImage *extra) {
  if (!visible || !ctx.visible) return;
  const GuiSkin *s = &skin;
  Rect r = rect_;
  r += ctx.offset;
  // Disabled by itself or through any parent, which the context carries.
  Bool enabled = ctx.enabled && !disabled_;
  const PanelImage *panel = enabled ? (on ? look.pushed.get() : look.normal.get())
                                    : (on ? look.pushedDisabled.get() : look.disabled.get());
  Color lookColor = enabled ? (on ? look.pushedColor : look.normalColor)
                            : (on ? look.pushedDisabledColor : look.disabledColor);
  Rect outer = r;
  // A panel may draw outside the button's rect, so the clip test uses the larger one. Testing the
  // plain rect would drop a panel whose border is still in view.
  if (panel) panel->extendedRect(r, outer);
  if (!Cuts(outer, ctx.clip)) return;
  D.clip(&ctx.clip);
  // Done after the clip test and before anything is measured, so the text, image and panel share
  // the snapped rect. Tabs switch it off for their tabs.
  if (pixelAlign) D.snapRect(r);
  Color add = ColorScaleRGB(s->mouseHighlightColor, highlight);
  // The highlight brightens the color and adds no opacity.
  add.a = 0;
  const GuiSkin::Button *textSet = textLook();
  Flt size = 0;
  Rect textRect = r;
  if (text.is() && textSet) {
    // Sizes follow the height. For a height of 0.06, a textSize of 0.5 gives text of 0.03, and a
    // textMargin of 0.2 takes 0.012 off each side.
    size = textSet->textSize * r.h() * textScale;
    Flt pad = textSet->textMargin * r.h();
    if (textSet->textStyle.is()) textRect.min.x += pad, textRect.max.x -= pad;
  }
  if (panel) {
    if (vertical) panel->drawVertical(lookColor, add, r);
    else panel->draw(lookColor, add, r);
  }
  // Beside text, the image stands at the left of the text rect at full height: 64 by 32 pixels in
  // a height of 0.06 is 0.12 wide. Alone on a panel it is fitted inside. Without a panel it is
  // stretched over the whole button.
  if (Image *img = image.get()) {
    Color c = ColorMul(color, lookColor);
    Flt aspect = img->h() ? Flt(img->w()) / img->h() : 1;
    Rect to = r;
    if (panel && text.is()) to = Rect(textRect.min.x, textRect.min.y, textRect.min.x + textRect.h() * aspect, textRect.max.y);
    else if (panel) to = Rect::fitAspect(r, aspect, 0);
    img->draw(c, add, to);
  }
  if (text.is() && textSet && textSet->textStyle.is()) {
    TextStyle ts(*textSet->textStyle);
    ts.color = ColorMul(ts.color, lookColor);
    ts.align.x = textAlign;
    ts.size = Vec2(size, size);
    ts.drawWrapped(textRect, text(), 0);
  }
  // The style's own image is drawn last, over the panel and text.
  if (extra && extra->image.is()) {
    const Image &img = *extra->image;
    Color c = ColorMul(extra->imageColor, lookColor);
    Flt aspect = img.h() ? Flt(img.w()) / img.h() : 1;
    Rect to;
    if (vertical) {
      // Turned a quarter, the image's width runs up the rect.
      if (style == BUTTON_STYLE_COMBOBOX) to = Rect(r.min.x, r.max.y - aspect * r.w(), r.max.x, r.max.y);
      else to = Rect::fitAspect(r, aspect > 0 ? 1 / aspect : 1, 0);
      img.drawQuarterTurn(c, Color(), to);
    } else {
      if (style == BUTTON_STYLE_COMBOBOX) {
        // The combo box image takes the full height at the right end. With an aspect of 1 and a
        // height of 0.06, a button 0.27 wide gives it the last 0.06. One only 0.04 wide gets it
        // centred, reaching 0.01 past each side.
        Flt w = r.h() * aspect;
        to = r.w() >= w ? Rect(r.max.x - w, r.min.y, r.max.x, r.max.y)
                        : Rect(r.center().x - w / 2, r.min.y, r.center().x + w / 2, r.max.y);
      } else {
        to = Rect::fitAspect(r, aspect, 0);
      }
      img.draw(c, Color(), to);
    }
  }
  if (GUI.keyboard == this && GUI.keyboardHighlightFunc) GUI.keyboardHighlightFunc(r, s);
}

void CheckBox::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  const GuiSkin *s = SkinOf(skin);
  if (!s) return;
  const GuiSkin::CheckBox &look = s->checkbox;
  // Mixed wins over on. A skin without the panel for the current state draws nothing, not even the
  // keyboard highlight.
  const PanelImage *panel = mixed ? look.multi.get() : on ? look.on.get() : look.off.get();
  if (!panel) return;
  Rect r = rect_;
  r += ctx.offset;
  Rect outer;
  panel->extendedRect(r, outer);
  if (!Cuts(outer, ctx.clip)) return;
  D.clip(&ctx.clip);
  D.snapRect(r);
  Color color = disabled_ || !ctx.enabled ? look.disabledColor : look.normalColor;
  panel->draw(color, ColorScaleRGB(s->mouseHighlightColor, highlight), r);
  if (GUI.keyboard == this && GUI.keyboardHighlightFunc) GUI.keyboardHighlightFunc(r, s);
}

Bool CheckBox::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  // The first byte is the version; load() reads the rest in this order, followed by the skin's
  // name.
  Byte b[4] = {1, focusable_, on, mixed};
  f.put(b, 4);
  PutRefName(f, skin);
  return f.ok;
}

Bool CheckBox::load(File &f, const Char *path) {
  clear();
  if (GuiObj::load(f, path)) {
    UInt version = 0;
    f.getUInt(version);
    kind = GO_CHECKBOX;
    if (version == 0) {
      // Version 0 ends after these two bytes, so mixed and the skin keep their cleared values.
      f.get(&focusable_, 1);
      f.get(&on, 1);
      if (f.ok) return true;
    } else if (version == 1) {
      f.get(&focusable_, 1);
      f.get(&on, 1);
      f.get(&mixed, 1);
      GetRefName(f, skin, path);
      if (f.ok) return true;
    }
  }
  // Reached by a failed base load, an unknown version or a short file; the good paths have
  // returned.
  clear();
  return false;
}

// Tab.
Tab::~Tab() { list.clear(); }

Tab &Tab::clear() {
  list.clear();
  Button::clear();
  return *this;
}

Bool Tab::load(File &f, const Char *path) {
  if (!Button::load(f, path)) return false;
  // Button::load marks the object as a plain button, so the kind is set afterwards.
  kind = GO_TAB;
  return true;
}

void Tab::parentClientRectChanged(const Rect *oldClient, const Rect &newClient) {
  for (Int i = list.count() - 1; i >= 0; --i)
    if (GuiObj *c = list[i]) c->parentClientRectChanged(oldClient, newClient);
}

// The kind is checked before the static cast; a tab outside a strip has no owner.
Tabs *Tab::owner() const { return parent_ && parent_->kind == GO_TABS ? static_cast<Tabs *>(parent_) : nullptr; }

Tab &Tab::setText(const String &t) {
  if (Equal(text, t, true)) return *this;
  text = t;
  // Text changes the tab widths only in a horizontal strip fitted to its text, so the others need
  // no new layout.
  if (Tabs *o = owner(); o && o->fitToText && o->layoutInEffect == TABS_HORIZONTAL) o->layout();
  return *this;
}

// Tabs.
Tabs::Tabs() : tabs(32) {}
Tabs::~Tabs() { Tabs::clear(); }

Tabs &Tabs::clear() {
  // Each tab first gives up what the GUI holds of it (a keyboard holder above the strip may
  // point at it), then leaves without telling the strip, which is freeing them.
  for (Int i = 0; i < tabs.count(); ++i) {
    tabs[i].deactivate();
    tabs[i].parent_ = nullptr;
  }
  tabs.clear();
  GuiObj::clear();
  skin.clear();
  lockSelected = fitToText = immediate = 0;
  layoutSetting = TABS_AUTO;
  layoutInEffect = TABS_HORIZONTAL;
  selected = -1;
  spacing = 0;
  funcUser = nullptr;
  func_ = nullptr;
  return *this;
}

Tabs &Tabs::create(const Rect &r, const Char *const *texts, Int n, Int sel) {
  clear();
  kind = GO_TABS;
  visible = 1;
  for (Int i = 0; i < n; ++i) {
    Tab &t = tabs.New();
    t.create(texts && texts[i] ? String(texts[i]) : String());
    t.kind = GO_TAB;
    // Tabs::update depends on this mode: a click flips the tab's on flag, and the strip reads the
    // change from there.
    t.mode = BUTTON_TOGGLE;
  }
  relink();
  // rect() ignores an unchanged rect, so the strip starts from the default one to have the tabs
  // laid out by the call below.
  rect_ = Rect();
  rect(r);
  select(sel, QUIET);
  return *this;
}

Tabs &Tabs::func(GuiCallback f, void *user, Bool imm) {
  func_ = f;
  funcUser = user;
  immediate = imm;
  return *this;
}

GuiObj *Tabs::tab(Int i) const {
  // The unsigned compare turns negative indexes away along with those past the end.
  return UInt(i) < UInt(tabs.count()) ? const_cast<Tab *>(&tabs[i]) : nullptr;
}

// For the automatic setting, works out one tab's width to height ratio both ways and takes the way
// nearer to 2.8, where twice and half as much count as equally far. Four tabs in 1.2 by 0.1 have
// 0.3 / 0.1 = 3 side by side and 1.2 / 0.025 = 48 stacked, so they go side by side. A tie, as with
// a single tab, gives vertical.
Byte Tabs::orientation() const {
  if (layoutSetting == TABS_HORIZONTAL || layoutSetting == TABS_VERTICAL) return layoutSetting;
  Int n = tabs.count();
  Flt w = rect_.w(), h = rect_.h();
  if (n <= 0 || w <= 0 || h <= 0) return TABS_HORIZONTAL;
  auto distance = [](Flt ratio) { return ratio > 2.8f ? ratio / 2.8f : 2.8f / ratio; };
  Flt a = (w / n) / h, b = w / (h / n);
  return distance(a) < distance(b) ? TABS_HORIZONTAL : TABS_VERTICAL;
}

Tabs &Tabs::setLooks() {
  // The end looks go to the first and last visible tabs, so hiding an end tab passes its look to
  // its neighbour. A single visible tab gets the first look.
  Int first = -1, last = -1;
  for (Int i = 0; i < tabs.count(); ++i)
    if (tabs[i].visible) {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0) first = last = 0;
  Bool vert = layoutInEffect == TABS_VERTICAL;
  for (Int i = 0; i < tabs.count(); ++i) {
    Tab &t = tabs[i];
    // Tabs given a corner look keep it.
    if (t.style >= BUTTON_STYLE_TAB_TOP_LEFT && t.style <= BUTTON_STYLE_TAB_BOTTOM_RIGHT) continue;
    Byte base = vert ? BUTTON_STYLE_TAB_VERTICAL_TOP : BUTTON_STYLE_TAB_HORIZONTAL_LEFT;
    // Relies on the first, middle and last styles being consecutive values.
    t.style = Byte(base + (i == first ? 0 : i == last ? 2 : 1));
  }
  return *this;
}

Tabs &Tabs::layout() {
  Int n = tabs.count();
  if (!n) return *this;
  layoutInEffect = orientation();
  setLooks();
  Flt w = rect_.w(), h = rect_.h(), s = spacing;
  if (layoutInEffect == TABS_VERTICAL) {
    // Hidden tabs keep their place: n counts them all. The first tab is at the top, as y runs up.
    Flt t = (h - (n - 1) * s) / n;
    for (Int i = 0; i < n; ++i) {
      Flt top = rect_.max.y - (t + s) * i;
      tabs[i].rect(Rect(rect_.min.x, top - t, rect_.max.x, top));
    }
  } else if (!fitToText) {
    // The gaps are taken off first. Four tabs in a width of 1 with a spacing of 0.04 are (1 -
    // 0.12) / 4 = 0.22 wide and start 0.26 apart, so the last ends at 1.
    Flt u = (w - (n - 1) * s) / n;
    for (Int i = 0; i < n; ++i) {
      Flt left = rect_.min.x + (u + s) * i;
      tabs[i].rect(Rect(left, rect_.min.y, left + u, rect_.max.y));
    }
  } else {
    Flt free = w - (n - 1) * s, sum = 0;
    for (Int i = 0; i < n; ++i) sum += tabs[i].textWidth(h);
    // The room left after the texts is split evenly. Texts of 0.1, 0.2 and 0.3 in 0.9 leave 0.1
    // each, giving widths of 0.2, 0.3 and 0.4. When the texts need more than there is, the share
    // is negative and the tabs shrink alike.
    Flt share = (free - sum) / n;
    Flt x = rect_.min.x;
    for (Int i = 0; i < n; ++i) {
      Flt width = tabs[i].textWidth(h) + share;
      tabs[i].rect(Rect(x, rect_.min.y, x + width, rect_.max.y));
      x += width + s;
    }
  }
  return *this;
}

// Ties freshly made or loaded tabs to the strip: parent, pixel alignment and looks. It moves no
// rects, so loaded tabs keep the stored ones.
Tabs &Tabs::relink() {
  kind = GO_TABS;
  for (Int i = 0; i < tabs.count(); ++i) {
    tabs[i].parent_ = this;
    tabs[i].pixelAlign = 0;
  }
  layoutInEffect = orientation();
  setLooks();
  return *this;
}

Tabs &Tabs::select(Int index, Byte setMode) {
  if (UInt(index) >= UInt(tabs.count())) index = -1;
  if (index == selected) return *this;
  GuiManager &g = GUI;
  // Asked before anything changes; the focus follows the selection further down.
  Bool keyboardInside = isAncestorOf(g.keyboard);
  if (lockSelected && UInt(selected) < UInt(tabs.count())) {
    Tab &old = tabs[selected];
    // A locked selected tab is updated as disabled, so its highlight stood still. It gets the
    // value that fits the mouse now, and fades from there.
    old.highlight = (g.mouseObject == &old && !disabled_) ? 1.0f : 0.0f;
  }
  selected = index;
  for (Int i = 0; i < tabs.count(); ++i) {
    Tab &t = tabs[i];
    Bool want = i == selected;
    // The tabs toggle; their looks follow the selection without calling anything.
    if (Bool(t.on) != want) t.on = want;
  }
  // From now on this tab is not updated as enabled, so a highlight left on it would never fade.
  if (lockSelected && index >= 0) tabs[index].highlight = 0;
  if (keyboardInside) {
    // The focus may have been inside the old tab's contents, which are now hidden; it goes to the
    // new tab, or to the strip when none is selected.
    if (index >= 0) tabs[index].setKeyboardPath();
    else setKeyboardPath();
  }
  if (setMode == QUIET) return *this;
  if (setMode != NO_SOUND) g.playClickSound();
  RunControlCall(func_, funcUser, immediate);
  return *this;
}

GuiObj &Tabs::setTooltip(const String &t) {
  GuiObj::setTooltip(t);
  // Hit tests return the tabs and never the strip itself, so the tooltip has to be on each tab.
  for (Int i = 0; i < tabs.count(); ++i) tabs[i].setTooltip(t);
  return *this;
}

GuiObj &Tabs::rect(const Rect &r) {
  // An equal rect skips the layout too, so a change of spacing or of the layout setting needs its
  // own layout() call.
  if (r.min.x == rect_.min.x && r.min.y == rect_.min.y && r.max.x == rect_.max.x && r.max.y == rect_.max.y) return *this;
  GuiObj::rect(r);
  layout();
  return *this;
}

GuiObj &Tabs::move(const Vec2 &delta) {
  if (delta.x == 0 && delta.y == 0) return *this;
  GuiObj::move(delta);
  // The size is unchanged, so shifting the tabs is enough and no layout is needed.
  for (Int i = 0; i < tabs.count(); ++i) tabs[i].move(delta);
  return *this;
}

GuiContext Tabs::childContext(const GuiContext &ctx) const {
  GuiContext c;
  c.copy(ctx, visible, !disabled_);
  return c;
}

GuiObj *Tabs::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&wheel) {
  if (!visible || !ctx.visible || !ctx.clip.includes(pos)) return nullptr;
  GuiContext c = childContext(ctx);
  // The selected tab's contents are tested before the strip's rect, because they may lie outside
  // it.
  if (UInt(selected) < UInt(tabs.count()))
    if (GuiObj *hit = tabs[selected].list.test(c, pos, wheel)) return hit;
  Rect r = rect_;
  r += ctx.offset;
  if (!r.includes(pos)) return nullptr;
  for (Int i = tabs.count() - 1; i >= 0; --i)
    if (GuiObj *hit = tabs[i].test(c, pos, wheel)) return hit;
  return nullptr;
}

void Tabs::update(const GuiContext &ctx) {
  GuiContext c = childContext(ctx);
  for (Int i = 0; i < tabs.count(); ++i) {
    Tab &t = tabs[i];
    GuiContext tc = c;
    // Clicking the selected tab would otherwise switch it off and leave nothing selected.
    if (lockSelected && i == selected) tc.enabled = 0;
    t.update(tc);
    Bool isSel = i == selected;
    // A flag that differs from the selection means the tab was toggled. With tab 0 selected, a
    // click on tab 2 sets its flag, and select(2) then clears that of tab 0. Clicking the selected
    // tab of an unlocked strip gives -1. The click sound comes from select(), as the tab styles
    // are silent in Button::call.
    if (Bool(t.on) != isSel) select(isSel ? (lockSelected ? i : -1) : i, SET_DEFAULT);
  }
  // A second pass, once the selection is settled, so the contents of a newly chosen tab are
  // visible in the same update. The other lists are updated too, as hidden.
  for (Int i = 0; i < tabs.count(); ++i) {
    GuiContext tc = c;
    tc.visible = c.visible && i == selected;
    tabs[i].list.update(tc);
  }
}

void Tabs::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  // Tabs may have been shown or hidden since the last draw, which changes who gets the end looks.
  setLooks();
  GuiContext c = childContext(ctx);
  for (Int i = 0; i < tabs.count(); ++i) tabs[i].draw(c);
  if (UInt(selected) < UInt(tabs.count())) tabs[selected].list.draw(ctx);
}

Bool Tabs::removeChild(GuiObj &child) {
  if (child.kind == GO_TAB && child.parent_ == this) return false;  // its own tabs
  Bool removed = false;
  // Every list is asked, even after one has removed the child.
  for (Int i = 0; i < tabs.count(); ++i) removed |= tabs[i].list.remove(child);
  return removed;
}

void Tabs::parentClientRectChanged(const Rect *oldClient, const Rect &newClient) {
  for (Int i = 0; i < tabs.count(); ++i) tabs[i].parentClientRectChanged(oldClient, newClient);
}

Bool Tabs::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  // Twelve packed bytes: version, the two flags, selected at 3, spacing at 7 and the layout
  // setting at 11. load() reads the fields one by one in the same order.
  Byte b[12];
  b[0] = 1;
  b[1] = lockSelected;
  b[2] = fitToText;
  std::memcpy(b + 3, &selected, 4);
  std::memcpy(b + 7, &spacing, 4);
  b[11] = layoutSetting;
  f.put(b, 12);
  PutRefName(f, skin);
  f.putUInt(UInt(tabs.count()));
  for (Int i = 0; i < tabs.count() && f.ok; ++i) tabs[i].save(f);
  return f.ok;
}

Bool Tabs::load(File &f, const Char *path) {
  clear();
  if (!GuiObj::load(f, path)) return false;
  UInt version = 0;
  f.getUInt(version);
  UInt n = 0;
  if (version == 0) {
    // Version 0 has a string here that is read past, and no skin name later.
    f.getStr32();
  } else if (version != 1) {
    clear();
    return false;
  }
  f.get(&lockSelected, 1);
  f.get(&fitToText, 1);
  f.get(&selected, 4);
  f.get(&spacing, 4);
  f.get(&layoutSetting, 1);
  if (version == 0) {
    Int count = 0;
    f.get(&count, 4);
    // A negative count turns into a huge one and fails the size test below.
    n = UInt(count);
  } else {
    GetRefName(f, skin, path);
    f.getUInt(n);
  }
  // The smallest tab record is its 19-byte header and a version byte.
  if (!f.ok || n > ULong(f.left()) / 20) {
    // Tested before any tab is made, so a damaged count cannot ask for more tabs than the rest of
    // the file could hold.
    clear();
    return false;
  }
  for (UInt i = 0; i < n; ++i) {
    Tab &t = tabs.New();
    if (!t.load(f, path)) {
      clear();
      return false;
    }
    // The disabled flag of tabs in version 0 files is ignored.
    if (version == 0) t.disabled_ = 0;
  }
  if (!f.ok) {
    clear();
    return false;
  }
  // The selection is kept as stored; one past the last tab acts as none, since its uses compare it
  // with the tab count or with real indexes.
  relink();
  return true;
}
}  // namespace Ko
