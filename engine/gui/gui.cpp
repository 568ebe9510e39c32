/*
 * Once a frame, update finds the object under the mouse, activates what was pressed, moves the
 * focus on Tab, updates the desktops, runs the queued callbacks and opens the requested message
 * boxes. Both update and draw hold the manager's lock for their whole run. Message-box requests
 * have a lock of their own, so another thread can add one while a frame is in progress. The
 * function links filled at the end let lower layers ask about the focus or a hit without including
 * the GUI.
 */
#include "engine/gui/gui.h"

#include <utility>

#include "engine/app/application.h"
#include "engine/app/input_devices.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/services.h"
#include "engine/app/sound_link.h"
#include "engine/app/touch.h"
#include "engine/core/cache.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/msg_box.h"
#include "engine/gui/controls/window_io.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/text_style.h"

namespace Ko {
GuiManager GUI;

namespace {
// The order matches the images array: index 0 becomes the shadow image, and the repeated names
// give slots 6 and 7 references of their own, which are released separately.
const Char *const ImageNames[GuiManager::ImageCount] = {
    u"Gui/shadow.img",    u"Gui/drag.img",      u"Gui/resize_x.img",  u"Gui/resize_y.img",
    u"Gui/resize_ru.img", u"Gui/resize_rd.img", u"Gui/resize_ru.img", u"Gui/resize_rd.img",
};

// The states are ORed, so a bit in the result means that at least one button has it.
Byte ButtonsState() {
  Byte b = 0;
  for (Byte s : Mouse.buttons) b |= s;
  return b;
}

// The cursor moved or the left button went down this frame.
Bool MouseMoved() { return Mouse.delta.x != 0 || Mouse.delta.y != 0 || Mouse.bp(MOUSE_LEFT); }

// Tab moves the focus only when no Ctrl, Alt or Windows key goes with it.
Bool TabPressed() {
  // Shift is let through because tabNavigation reads it as the direction.
  const KeyEvent &e = Keyboard.current;
  return e.key == KEY_TAB && !(e.flags & (KEY_FLAG_CTRL | KEY_FLAG_ALT | KEY_FLAG_WIN));
}
}  // namespace

GuiManager::GuiManager() = default;

GuiManager::~GuiManager() {
  defaultSkin.clear();
  // Objects destroyed after this (other static sets) must find no pointers into freed desktops.
  desktop = nullptr;
  // Destroying a desktop runs deactivate, which reads the pointers below, so they are nulled after
  // it.
  desktops.freeAll();
  keyboard = mouseObject = litObject = wheelObject = mouseWindow = menu = keyboardWindow = nullptr;
  tooltipObject = touchTooltipObject = nullptr;
}

// Emptied slots are nulled, so a second call releases nothing.
void GuiManager::releaseImages() {
  for (Image *&image : images)
    if (image) {
      Images.releaseRef(image);
      image = nullptr;
    }
  GuiShadowImage = nullptr;
}

void GuiManager::create() {
  if (LogStartup) WriteLogLine(u"GUI.create");
  // Without a device or a valid id the skin reference is left as it was.
  if (D.created() && defaultSkinId.valid()) defaultSkin.set(defaultSkinId);
  // New references are taken before the old ones go, so an image held already stays referenced
  // throughout.
  Image *fresh[ImageCount];
  for (Int i = 0; i < ImageCount; ++i) fresh[i] = Images.acquire(ImageNames[i]);
  releaseImages();
  for (Int i = 0; i < ImageCount; ++i) images[i] = fresh[i];
  GuiShadowImage = images[0];
  // Earlier desktops stay in the list; activate makes the new one current.
  desktops.New().create().activate();
}

// The wheel target found on the way is dropped, so a query from outside does not disturb
// wheelObject.
GuiObj *GuiManager::objectAt(const Vec2 &pos) {
  if (!desktop) return nullptr;
  GuiObj *wheel = nullptr;
  return desktop->test(GuiContext(), pos, wheel);
}

// k is the object to step from and p the parent whose children are walked; both move up a level
// for lists and for the text line of a combo box.
void GuiManager::tabNavigation() {
  GuiObj *k = keyboard;
  GuiObj *p = k ? k->parent() : nullptr;
  if (!p || !TabPressed()) return;
  // With the focus on one of these kinds, Tab is left uneaten for others to read.
  switch (k->kind) {
    case GO_MENU: case GO_CUSTOM: case GO_DESKTOP: case GO_REGION: case GO_TEXTBOX: case GO_VIEWPORT:
    case GO_WINDOW:
      return;
    case GO_LIST:
      if (p->kind == GO_MENU) return;
      // A list moves among its parent's siblings.
      k = p;
      p = k->parent();
      if (!p) return;
      break;
    case GO_TEXTLINE:
      if (p->kind == GO_COMBOBOX) {
        k = p;
        p = k->parent();
        if (!p) return;
      }
      break;
  }
  GuiObjChildren *list = nullptr;
  switch (p->kind) {
    case GO_DESKTOP: case GO_REGION: case GO_WINDOW: case GO_TAB: list = p->children(); break;
    case GO_TABS: {
      Int s = p->selectedTab();
      GuiObj *tab = s >= 0 && s < p->tabCount() ? p->tab(s) : nullptr;
      list = tab ? tab->children() : nullptr;
      break;
    }
  }
  // The key is eaten only if the focus really moved.
  if (list && list->nextKeyboard(k, !(Keyboard.current.flags & KEY_FLAG_SHIFT))) Keyboard.eat(KEY_TAB);
}

// Both queues are swapped with their empty twins before anything runs. A callback that queues
// another call therefore adds to the waiting list, not the one being walked, and that call runs in
// the next update.
void GuiManager::runCalls() {
  std::swap(plain_, plain_running_);
  std::swap(calls_, calls_running_);
  for (Int i = 0; i < plain_running_.count(); ++i) plain_running_[i]();
  plain_running_.clear();
  for (Int i = 0; i < calls_running_.count(); ++i) calls_running_[i].func(calls_running_[i].user);
  calls_running_.clear();
}

// msgBox drops repeats of waiting requests; this drops repeats of boxes already open.
void GuiManager::processRequests() {
  SyncLocker locker(request_lock_);
  for (const Request &r : requests_) {
    if (MsgBoxExists(r.title, r.text, r.style)) continue;
    MsgBoxCreate(r.title, r.text, r.style);
  }
  requests_.clear();
}

void GuiManager::update() {
  Dbl start = Time.now();
  Dbl now = Time.appTime();
  highlightStep = Flt(14 * Time.step());
  SyncLocker locker(lock);

  // Cleared first, so a hidden or outside cursor leaves no hit from the last frame.
  litObject = wheelObject = nullptr;
  if (desktop && Mouse.present && Mouse.cursorInClient && Mouse.visible)
    litObject = desktop->test(GuiContext(), Mouse.position, wheelObject);

  Byte buttons = ButtonsState();
  // The release frame still counts as held, so the object that was pressed can see the release
  // even if the cursor has left it.
  if (!(buttons & (INPUT_DOWN | INPUT_RELEASED))) mouseObject = litObject;

  if (MainApp.active) {
    if ((buttons & INPUT_PUSHED) && litObject) litObject->activate();
    for (Int i = Touches.count() - 1; i >= 0; --i) {
      Touch &t = Touches[i];
      if (t.pd() && t.guiObject) t.guiObject->activate();
    }
    tabNavigation();
  }

  // Read after activation, because a menu closed there can move litObject to its parent.
  mouseWindow = litObject ? litObject->firstAncestorOfKind(GO_WINDOW) : nullptr;

  // Desktops other than the current one are updated too; draw paints just the current one.
  for (Int i = 0; i < desktops.count(); ++i) desktops[i].update(GuiContext());

  // Callbacks wait until the trees are done, so they can change child lists that no update loop is
  // walking.
  runCalls();
  MsgBoxSweep();

  Bool pending;
  {
    // The scope ends before processRequests takes the same lock.
    SyncLocker requests(request_lock_);
    pending = requests_.count() > 0;
  }
  if (pending) processRequests();

  // A new object gets a tooltip only after the mouse moves or the left button goes down; one that
  // appears under a resting cursor gets none. On the same object, movement or a button restarts
  // the delay.
  if (mouseObject != tooltipObject) {
    if (MouseMoved()) {
      tooltipObject = mouseObject;
      tooltipTime = now;
    } else {
      tooltipObject = nullptr;
    }
  } else if (MouseMoved() || (buttons & (INPUT_DOWN | INPUT_PUSHED | INPUT_RELEASED))) {
    tooltipTime = now;
  }

  GuiObj *touch_tip = nullptr;
  for (Int i = Touches.count() - 1; i >= 0; --i) {
    Touch &t = Touches[i];
    if (!t.removed && !(t.state & (TOUCH_DOWN | TOUCH_RELEASED))) {
      touch_tip = t.guiObject;
      break;
    }
  }
  // Unlike the mouse, a touch moving over the same object does not restart its delay.
  if (touch_tip != touchTooltipObject) {
    touchTooltipObject = touch_tip;
    touchTooltipTime = now;
  }

  // The clock was read before locking, so waiting for the lock is included.
  updateTime = Flt(Time.now() - start);
}

void GuiManager::draw() {
  SyncLocker locker(lock);
  if (!desktop) return;
  desktop->draw(GuiContext());
  // Tooltips may reach outside the clip left by the last control drawn.
  D.clip(nullptr);
  if (tooltipFunc) {
    GuiObj::DrawTooltip(tooltipObject, Mouse.position, tooltipTime, true);
    if (touchTooltipObject)
      for (Int i = Touches.count() - 1; i >= 0; --i) {
        Touch &t = Touches[i];
        if (!t.removed && t.guiObject == touchTooltipObject) {
          GuiObj::DrawTooltip(touchTooltipObject, t.position, touchTooltipTime, false);
          break;
        }
      }
  }
  if (immFunc && keyboard && keyboard->kind == GO_TEXTLINE) immFunc(*keyboard);
}

void GuiManager::del() {
  SyncLocker locker(lock);
  MsgBoxDelAll();
  // The file dialogs' folders are kept for the run only, and go with it.
  FileDialog::Favorites().freeAll();
  FileDialog::Recent().freeAll();
  desktops.freeAll();
  desktop = nullptr;
  plain_.freeAll();
  plain_running_.freeAll();
  calls_.freeAll();
  calls_running_.freeAll();
  TextSpansDel();
  defaultSkin.clear();
  releaseImages();
  // Controls and the default skin are gone by now, so the caches can go, holders before what they
  // hold.
  CacheFree("Gui Skin");
  CacheFree("Panel");
  CacheFree("Panel Image");
  ShutTextCaches();
}

// A menu opened from a desktop's menu bar follows the left screen edge: if the half width goes
// from 1.6 to 1.2, the edge moves from -1.6 to -1.2 and the menu moves right by 0.4.
void GuiManager::resize(Flt oldHalfWidth) {
  Rect screen(-D.half.x, -D.half.y, D.half.x, D.half.y);
  for (Int i = 0; i < desktops.count(); ++i) desktops[i].rect(screen);
  if (menu && menu->kind == GO_MENU) {
    GuiObj *owner = menu->menuOwner();
    if (!owner) owner = menu->parent();
    if (owner && owner->kind == GO_MENU_BAR && owner->parent() && owner->parent()->kind == GO_DESKTOP)
      menu->move(Vec2(oldHalfWidth - D.half.x, 0));
  }
}

// No lock is taken here, and user is kept as a bare pointer, so it must stay valid until the call
// has run.
void GuiManager::queueCall(UserCall func, void *user) {
  if (func) calls_.add(Call{func, user});
}

void GuiManager::queueCallPlain(PlainCall func) {
  if (func) plain_.add(func);
}

void GuiManager::msgBox(const String &title, const String &text, const TextStyle *style) {
  SyncLocker locker(request_lock_);
  for (const Request &r : requests_)
    if (r.style.get() == style && Compare(r.title(), title(), true) == 0 && Compare(r.text(), text(), true) == 0) return;
  Request &r = requests_.New();
  r.title = title;
  r.text = text;
  r.style.set(const_cast<TextStyle *>(style));
}

Int GuiManager::msgBoxRequests() {
  SyncLocker locker(request_lock_);
  return requests_.count();
}

void GuiManager::playClickSound() {
  if (clickSound.valid() && SoundPlayHook) SoundPlayHook(clickSound, 1.0f, 4, 1.0f);
}

Color GuiManager::borderColor() const {
  return defaultSkin ? defaultSkin->borderColor : Color(0, 0, 0, 112);
}

// The buffer is reused: going from 5 to 3 characters truncates it, going to 7 appends four. The
// reference returned therefore changes with the next call for another length.
const String &GuiManager::passwordText(Int length) {
  if (length < 0) length = 0;
  if (password_.length() > length) password_.truncate(length);
  while (password_.length() < length) password_ += passwordChar;
  return password_;
}

// The links of the lower layers.
void GuiInstall() {
  GuiServices.objectAt = [](const Vec2 &pos) { return GUI.objectAt(pos); };
  // Kind 0 stands for no focused object.
  KeyboardGuiServices.focusKind = []() -> Byte { return GUI.keyboard ? GUI.keyboard->kind : 0; };
  GuiInputServices.objectKind = [](const GuiObj *obj) -> Byte { return obj ? obj->kind : 0; };
  GuiInputServices.setMouseFocus = [](GuiObj *obj) { GUI.mouseObject = GUI.litObject = obj; };
  GuiInputServices.regionOf = [](GuiObj *obj) { return obj ? obj->scrollingRegion() : nullptr; };
  Fill(DisplayServicesHooks.guiCreate, [] { GUI.create(); });
  Fill(DisplayServicesHooks.guiDelDevice, [] { GUI.del(); });
  Fill(DisplayServicesHooks.guiScreenChanged, [](Flt oldHalfWidth) { GUI.resize(oldHalfWidth); });
}
}  // namespace Ko
