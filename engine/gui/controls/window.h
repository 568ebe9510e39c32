#pragma once
// Windows: the movable, resizable, fading panels that hold the other controls, with a title bar
// of a title and three buttons, edge and pinch resizing, maximising, docking to the parent's
// edges and an off-screen layer while they fade; the closable window that Escape, Browser Back
// or a middle click closes; the viewport that opens a 3D view in its rect; and the empty custom
// object user classes build on.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/gui_obj.h"
#include "engine/gui/gui_skin.h"

namespace Ko {
struct RippleFx;

enum WINDOW_FLAG : Byte { WIN_MOVABLE = 1, WIN_RESIZABLE = 2 };
// Sides resizing may move, and the edges under the mouse.
enum WINDOW_SIDE : Byte { WIN_RIGHT = 1, WIN_LEFT = 2, WIN_TOP = 4, WIN_BOTTOM = 8 };

class Window : public GuiObj {
 public:
  // Opacity at or above this draws straight to the target, below it through the layer.
  static constexpr Flt OpaqueAlpha = 0.99951171875f;

  Byte flags = WIN_MOVABLE;
  Byte resizeSides = 0x0F;
  String title;
  Button buttons[3];  // [0] no action of its own, [1] maximise, [2] close
  const RippleFx *effect = nullptr;  // not owned, never saved
  Byte bar = 1;
  Byte fadeState = GUI_FADE_NONE;
  Byte resizeEdges = 0;
  Int level = 0;
  Flt alpha = 0;
  Flt fade = 0;
  Flt currentAlpha = 0;
  Flt mouseHighlight = 0;
  Flt keyboardHighlight_ = 0;
  Rect clientRect_;  // in the parent's client space
  CacheRef<GuiSkin> skin;  // none: the GUI's default skin

  Window() = default;
  ~Window() override;

  Window &create(const String &title = String());
  // Kind, layer, the title buttons' links and callbacks; after create and after a load.
  Window &setup();
  Flt barHeight() const;
  Window &setTitle(const String &text);
  Window &setLevel(Int level);
  // The bar or no-bar panel; the client rect and the title buttons follow.
  Window &setBar(Bool on);
  Window &activateOrHide();
  Window &toggleMaximized();
  // Fades in for true, out for false.
  Window &fadeTo(Bool in);
  GuiObj &fadeToggle();

  // The shown title buttons right to left along the bar; a title button calls it when it shows
  // or hides.
  void layoutTitleButtons();
  // The skin drawn with: its own, else the default one; null without either.
  GuiSkin *usedSkin() const;
  // The context the children see.
  GuiContext childContext(const GuiContext &ctx) const;

  Window &clear() override;
  GuiObj &hide() override;
  GuiObj &show() override;
  GuiObj &rect(const Rect &rect) override;
  GuiObj &move(const Vec2 &delta) override;
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
  void parentClientRectChanged(const Rect *oldClient, const Rect &newClient) override;

  GuiObjChildren *children() override { return &children_; }
  Rect clientRect() const override { return clientRect_; }
  Int windowLevel() const override { return level; }
  GUI_FADE fading() const override { return GUI_FADE(fadeState); }
  GuiObj &fadeIn() override;
  GuiObj &fadeOut() override;

  // Minimum and maximum size.
  virtual Rect sizeLimit() const;
  // What the panel covers when drawn, in the parent's client space.
  virtual Rect drawArea() const;

 protected:
  // The client rect from the rect and the skin's panel; the title buttons laid out again.
  void updateClientRect();
  // The update; false when a fade-out ended in a hide, after which the window is not touched.
  Bool updateWindow(const GuiContext &ctx);

  GuiObjChildren children_;

 private:
  void reset();
  const Panel *panel(Bool active) const;
  Flt buttonAspect(Int i) const;
  void resize(const GuiContext &ctx);
  void pointerMove(const Rect &parentClient, Bool hasParent);
};

// A window that closes on Escape, Browser Back or a middle click while it holds the keyboard.
class ClosableWindow : public Window {
 public:
  void update(const GuiContext &ctx) override;
};

class Viewport;
using ViewportFunc = void (*)(Viewport &viewport);

class Viewport : public GuiObj {
 public:
  Color frameColor;  // an outline of the rect when its alpha is not 0
  Byte fovMode = 0;
  Flt fov = 0, from = 0, range = 0;
  ViewportFunc drawFunc = nullptr;

  ~Viewport() override;
  Viewport &create(const Rect &rect, ViewportFunc func = nullptr);

  Viewport &clear() override;
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void draw(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
};

class GuiCustom : public GuiObj {
 public:
  Byte option = 0;  // non-zero: the object may hold the keyboard focus

  ~GuiCustom() override;
  GuiCustom &create(void *user = nullptr);

  GuiCustom &clear() override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
  Bool focusable() const override { return option != 0; }
};
}  // namespace Ko
