#pragma once
// The one GUI manager: the desktops, the toolkit-wide settings, and once a frame the object under
// the mouse, activation on clicks and touches, Tab focus moves, the update of the current
// desktop's tree, the queued control callbacks, message-box requests from any thread and the
// tooltip timing; its draw paints the current desktop, the tooltips and the composition box.
#include "engine/core/cache.h"
#include "engine/core/hook_list.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/graphics/color.h"
#include "engine/gui/desktop.h"
#include "engine/gui/gui_obj.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace Ko {
class Image;
class GuiSkin;
class TextStyle;
template <> Cache<GuiSkin> &CacheOf<GuiSkin>();
template <> Cache<TextStyle> &CacheOf<TextStyle>();
// The default draws, with the default skin.
void GuiDrawTooltip(GuiObj &obj, const Vec2 &pos, const String &text, Bool mouse);
void GuiDrawComposition(GuiObj &obj);
void GuiDrawKeyboardHighlight(const Rect &rect, const GuiSkin *skin);

class GuiManager {
 public:
  using PlainCall = void (*)();
  using UserCall = void (*)(void *user);
  using TooltipFunc = void (*)(GuiObj &obj, const Vec2 &pos, const String &text, Bool mouse);
  using ImmFunc = void (*)(GuiObj &obj);
  using KeyboardHighlightFunc = void (*)(const Rect &rect, const GuiSkin *skin);

  // Settings; the application may change them between frames.
  Byte windowFade = 1;
  Byte closeFade = 0;
  Flt fadeInSpeed = 9;
  Flt fadeOutSpeed = 6;
  Flt fadeScale = 0.85f;
  Flt dialogMargin = 0.03f;
  Flt dialogButtonHeight = 0.06f;
  Flt dialogButtonWidth = 0.12f;
  Flt dialogButtonSpacing = 0.06f;
  Flt resizeBorder = 0.022f;
  Flt tooltipDelay = 0.3f;
  UID clickSound;  // zero plays nothing
  Char passwordChar = u'*';
  // Null draws nothing.
  TooltipFunc tooltipFunc = GuiDrawTooltip;
  ImmFunc immFunc = GuiDrawComposition;
  KeyboardHighlightFunc keyboardHighlightFunc = GuiDrawKeyboardHighlight;
  // Read by window drawing; set at construction and never changed.
  Bool windowShadow = true;

  // The default skin's asset id, set by the project before the GUI is created; the zero id
  // names no skin.
  UID defaultSkinId;
  CacheRef<GuiSkin> defaultSkin;
  // "Gui/shadow.img", "Gui/drag.img", "Gui/resize_x.img", "Gui/resize_y.img",
  // "Gui/resize_ru.img", "Gui/resize_rd.img", then the last two again for the other diagonal;
  // null where missing.
  static constexpr Int ImageCount = 8;
  Image *images[ImageCount] = {};

  GuiObj *keyboard = nullptr;
  GuiObj *mouseObject = nullptr;  // held while a mouse button is down
  GuiObj *litObject = nullptr;    // this frame's hit under the mouse
  GuiObj *wheelObject = nullptr;  // takes this frame's mouse wheel
  GuiObj *mouseWindow = nullptr;
  GuiObj *menu = nullptr;  // the open menu
  GuiObj *keyboardWindow = nullptr;
  Desktop *desktop = nullptr;  // the current one
  GuiObj *tooltipObject = nullptr;
  GuiObj *touchTooltipObject = nullptr;
  Dbl tooltipTime = 0, touchTooltipTime = 0;
  Flt highlightStep = 0;  // 14 x the frame step
  Flt updateTime = 0;     // seconds the last update took
  Memx<Desktop> desktops;
  SyncLock lock;

  GuiManager();
  ~GuiManager();

  // Log "GUI.create", the default skin (with a device) and the images, then one more desktop,
  // which becomes the current one.
  void create();
  void update();
  void draw();
  void del();
  // After a display size change, given the old half width.
  void resize(Flt oldHalfWidth);

  GuiObj *objectAt(const Vec2 &pos);
  // Null functions are not queued; duplicates are.
  void queueCall(UserCall func, void *user);
  void queueCallPlain(PlainCall func);
  // From any thread; a request equal to a pending one is dropped.
  void msgBox(const String &title, const String &text, const TextStyle *style = nullptr);
  void playClickSound();
  Color borderColor() const;
  // The mask text of a password line, exactly length characters.
  const String &passwordText(Int length);

  // Pending message-box requests, for the request lock's holders.
  Int msgBoxRequests();

 private:
  struct Call {
    UserCall func;
    void *user;
  };
  struct Request {
    String title, text;
    CacheRef<TextStyle> style;  // held until the request is handled
  };
  void releaseImages();
  void tabNavigation();
  void runCalls();
  void processRequests();

  Memc<PlainCall> plain_, plain_running_;
  Memc<Call> calls_, calls_running_;
  String password_;
  Memc<Request> requests_;
  SyncLock request_lock_;
};
extern GuiManager GUI;

// Fills the application's, the keyboard's, the touches' and the display's links to the GUI.
void GuiInstall();
}  // namespace Ko
