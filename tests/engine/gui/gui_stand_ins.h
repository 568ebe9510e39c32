#pragma once
// Small header-only GUI classes standing in for the controls: the header is their whole stored
// form, containers hold children and two tabs act as children of their tab set.
#include <functional>

#include "engine/gui/gui.h"
#include "engine/gui/gui_objs.h"
#include "engine/io/file.h"

namespace Ko::Test {
// A control of kind K with the header as its whole stored form; it records its updates.
template <Byte K> class Plain : public GuiObj {
 public:
  Bool focus = false;      // the class's focus byte
  Bool highlight = false;  // a skin that draws the keyboard highlight
  Int updates = 0, selectAlls = 0;
  std::function<void(GuiObj &)> onUpdate;

  Plain &create(const Rect &r, const Char *tip = nullptr) {
    kind = K;
    visible = 1;
    rect_ = r;
    if (tip) desc = tip;
    return *this;
  }
  Bool load(File &f, const Char *path) override {
    if (!GuiObj::load(f, path)) {
      clear();
      return false;
    }
    kind = K;
    return true;
  }
  void update(const GuiContext &) override {
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  Bool focusable() const override { return focus; }
  Bool keyboardHighlight() const override { return highlight; }
  void selectAll() override { ++selectAlls; }
};
using Button = Plain<GO_BUTTON>;
using CheckBox = Plain<GO_CHECKBOX>;
using GuiImage = Plain<GO_IMAGE>;
using Text = Plain<GO_TEXT>;
using TextLine = Plain<GO_TEXTLINE>;

// A container of kind K: its client area is its rect, children are updated, drawn and tested
// inside it.
template <Byte K, Byte Layer> class Holder : public GuiObj {
 public:
  GuiObjChildren list;
  Int level = 0;
  GUI_FADE fade = GUI_FADE_NONE;
  Int fadeIns = 0, fadeOuts = 0, childMoves = 0, updates = 0;
  std::function<void(GuiObj &)> onUpdate;

  ~Holder() override { Holder::clear(); }
  Holder &create(const Rect &r) {
    kind = K;
    layer = Layer;
    visible = 1;
    rect_ = r;
    return *this;
  }
  Holder &clear() override {
    list.clear();
    GuiObj::clear();
    return *this;
  }
  Bool load(File &f, const Char *path) override {
    if (!GuiObj::load(f, path)) {
      clear();
      return false;
    }
    kind = K;
    layer = Layer;
    return true;
  }
  GuiObjChildren *children() override { return &list; }
  Int windowLevel() const override { return level; }
  GUI_FADE fading() const override { return fade; }
  GuiObj &fadeIn() override {
    ++fadeIns;
    fade = GUI_FADE_IN;
    visible = 1;
    return *this;
  }
  GuiObj &fadeOut() override {
    ++fadeOuts;
    fade = GUI_FADE_OUT;
    return *this;
  }
  void childRectChanged(const Rect *, const Rect *, GuiObj &) override { ++childMoves; }

  GuiContext inner(const GuiContext &ctx) const {
    GuiContext c;
    c.copy(ctx, visible, !disabled_);
    c.offset = ctx.offset + Vec2(rect_.min.x, rect_.max.y);
    c.client = rect_;
    c.client += ctx.offset;
    c.clip &= c.client;
    return c;
  }
  void update(const GuiContext &ctx) override {
    ++updates;
    if (onUpdate) onUpdate(*this);
    list.update(inner(ctx));
  }
  void draw(const GuiContext &ctx) override { list.draw(inner(ctx)); }
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&wheel) override {
    GuiObj *self = GuiObj::test(ctx, pos, wheel);
    if (!self) return nullptr;
    wheel = this;
    GuiObj *hit = list.test(inner(ctx), pos, wheel);
    return hit ? hit : self;
  }
};
using Window = Holder<GO_WINDOW, GUI_LAYER_WINDOW>;
using Tab = Holder<GO_TAB, GUI_LAYER_OBJECT>;

// A menu: in front of windows, holding only a keyboard pointer.
class Menu : public GuiObj {
 public:
  GuiObj *keyboardChild = nullptr;
  Menu &create(const Rect &r) {
    kind = GO_MENU;
    layer = GUI_LAYER_MENU;
    visible = 1;
    rect_ = r;
    return *this;
  }
  GuiObj **keyboardPointer() override { return &keyboardChild; }
};

// Two tabs that act as its children.
class Tabs : public GuiObj {
 public:
  Tab tabs[2];
  Int selected = 0;

  Tabs() {
    for (Tab &t : tabs) {
      t.create(Rect());
      t.parent_ = this;
    }
  }
  ~Tabs() override {
    for (Tab &t : tabs) t.clear();
  }
  Bool load(File &f, const Char *path) override {
    if (!GuiObj::load(f, path)) return false;
    kind = GO_TABS;
    return true;
  }
  Int tabCount() const override { return 2; }
  GuiObj *tab(Int i) const override { return UInt(i) < 2u ? const_cast<Tab *>(&tabs[i]) : nullptr; }
  Int selectedTab() const override { return selected; }
};

// Registers the stand-ins as the classes of their kinds.
inline void RegisterTestClasses() {
  GuiClearClasses();
  GuiRegisterClasses();
  GuiSetClass<Button>(GO_BUTTON);
  GuiSetClass<CheckBox>(GO_CHECKBOX);
  GuiSetClass<GuiImage>(GO_IMAGE);
  GuiSetClass<Text>(GO_TEXT);
  GuiSetClass<TextLine>(GO_TEXTLINE);
  GuiSetClass<Tabs>(GO_TABS);
  GuiSetClass<Window>(GO_WINDOW);
}
}  // namespace Ko::Test
