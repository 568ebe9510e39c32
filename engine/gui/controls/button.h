#pragma once
// The clickable controls: buttons (push, repeat, toggle and press), check boxes with a mixed
// state, and tab strips whose tabs each own the objects shown while they are selected.
#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/control_call.h"
#include "engine/gui/gui_obj.h"
#include "engine/gui/gui_skin.h"

namespace Ko {
enum BUTTON_MODE : Byte { BUTTON_PUSH = 0, BUTTON_REPEAT = 1, BUTTON_TOGGLE = 2, BUTTON_PRESS = 3 };

// How a setter reports a change: 0 with the click sound and the callback, 1 silently, 2 the
// callback without the sound.
enum SET_MODE : Byte { SET_DEFAULT = 0, QUIET = 1, NO_SOUND = 2 };

class Button : public GuiObj {
 public:
  CacheRef<GuiSkin> skin;  // none: the GUI's default skin
  Byte mode = BUTTON_PUSH;
  Byte clickSound = 1;
  Color color = Color(255, 255, 255, 255);
  Flt textAlign = 0;
  Flt textScale = 1;
  String text;
  CacheRef<Image> image;
  Byte pushRequest = 0;
  Byte on = 0;
  Byte vertical = 0;
  Byte focusable_ = 1;
  Byte pixelAlign = 1;
  Byte immediate = 0;
  Byte style = BUTTON_STYLE_DEFAULT;
  Flt highlight = 0;
  void *funcUser = nullptr;
  GuiCallback func_ = nullptr;

  Button() = default;
  ~Button() override;
  Button &create(const String &text = String());
  Button &func(GuiCallback func, void *user = nullptr, Bool immediate = false);
  // Toggle buttons only; nothing when the value is the same.
  Button &set(Bool on, Byte setMode = SET_DEFAULT);
  // The click sound (when asked and the button plays it), then the callback.
  void call(Bool sound);
  Button &push() {
    pushRequest = 1;
    return *this;
  }
  Button &setText(const String &t) {
    text = t;
    return *this;
  }
  Button &setImage(Image *img) {
    image.set(img);
    return *this;
  }
  Button &setFocusable(Bool on);
  // The skin record whose text settings this button's look uses; null without a skin.
  const GuiSkin::Button *textLook() const;
  // Width of the text at the look's text size for that height (negative: the button's own).
  Flt textWidth(Flt height = -1) const;
  // Copies a button (its callback too); a source of kind 0 clears this one.
  Button &copyFrom(const Button &src);

  Button &clear() override;
  GuiObj &hide() override;
  GuiObj &show() override;
  GuiObj &enabled(Bool on) override;
  GuiObj &disabled(Bool on) override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  // The draw with a look given in place of the one the style names; extra is its extra image
  // record, null for none.
  void drawLook(const GuiContext &ctx, const GuiSkin &skin, const GuiSkin::Button &look,
                const GuiSkin::ButtonImage *extra);
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
  Bool focusable() const override { return focusable_ != 0; }
  // Its skin (own, else the default one) draws a visible keyboard highlight.
  Bool keyboardHighlight() const override;

 protected:
  void clearButton();
  Bool loadButton(File &f, const Char *path);
};

class CheckBox : public GuiObj {
 public:
  CacheRef<GuiSkin> skin;
  Byte on = 0;
  Byte mixed = 0;
  Byte immediate = 0;
  Byte focusable_ = 0;
  Flt highlight = 0;
  void *funcUser = nullptr;
  GuiCallback func_ = nullptr;

  CheckBox() = default;
  ~CheckBox() override;
  CheckBox &create(Bool on = false);
  CheckBox &func(GuiCallback func, void *user = nullptr, Bool immediate = false);
  CheckBox &set(Bool on, Byte setMode = SET_DEFAULT);

  CheckBox &clear() override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
  Bool focusable() const override { return focusable_ != 0; }

 private:
  void toggle();
};

class Tabs;

class Tab : public Button {
 public:
  GuiObjChildren list;

  ~Tab() override;
  Tab &clear() override;
  Bool load(File &f, const Char *path) override;
  GuiObjChildren *children() override { return &list; }
  void parentClientRectChanged(const Rect *oldClient, const Rect &newClient) override;
  // A changed text lays out a Tabs that fits its tabs to their texts.
  Tab &setText(const String &t);
  Tabs *owner() const;
};

enum TABS_LAYOUT : Byte { TABS_AUTO = 0, TABS_HORIZONTAL = 1, TABS_VERTICAL = 2 };

class Tabs : public GuiObj {
 public:
  CacheRef<GuiSkin> skin;
  Byte lockSelected = 0;
  Byte fitToText = 0;
  Byte immediate = 0;
  Byte layoutSetting = TABS_AUTO;
  Byte layoutInEffect = TABS_HORIZONTAL;
  Int selected = -1;
  Flt spacing = 0;
  void *funcUser = nullptr;
  GuiCallback func_ = nullptr;
  Memx<Tab> tabs;

  Tabs();
  ~Tabs() override;
  // n tabs with these texts (null for none) over the rect.
  Tabs &create(const Rect &rect, const Char *const *texts, Int n, Int selected = -1);
  Tabs &func(GuiCallback func, void *user = nullptr, Bool immediate = false);
  Tabs &select(Int index, Byte setMode = SET_DEFAULT);
  Tab &operator[](Int i) { return tabs[i]; }
  Int count() const { return tabs.count(); }

  // The orientation the strip takes with its setting, size and tab count.
  Byte orientation() const;
  Tabs &setLooks();
  Tabs &layout();
  Tabs &relink();

  Tabs &clear() override;
  GuiObj &setTooltip(const String &text) override;
  GuiObj &rect(const Rect &rect) override;
  GuiObj &move(const Vec2 &delta) override;
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
  Bool removeChild(GuiObj &child) override;
  void parentClientRectChanged(const Rect *oldClient, const Rect &newClient) override;
  Int tabCount() const override { return tabs.count(); }
  GuiObj *tab(Int i) const override;
  Int selectedTab() const override { return selected; }

  // The context the children of the tabs see.
  GuiContext childContext(const GuiContext &ctx) const;
};
}  // namespace Ko
