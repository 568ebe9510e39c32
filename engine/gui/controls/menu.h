#pragma once
// Pop-up menus with sub-menus, check marks and shortcuts, shown through a list and reporting the
// chosen element as a path of names joined by backslashes; the bar of named menus along a
// window's top; and the combo box, a toggle button that opens its menu below itself.
#include "engine/app/keyboard.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"

namespace Ko {
class Menu;

enum MENU_ELM_FLAG : Byte {
  MENU_CHECKABLE = 1,  // choosing toggles `on` and keeps the menu open
  MENU_LABEL = 2,      // never chosen; opens its sub-menu when it has one
  MENU_HIDDEN = 4,     // not listed
  MENU_KEEP_OPEN = 8,  // the menu stays open after choosing
};

struct MenuElm {
  String name;  // a component of the callback path
  String text;  // shown
  Byte on = 0, disabled = 0, immediate = 0, flags = 0;
  void *user = nullptr;
  void (*func)() = nullptr;
  void (*funcUser)(void *user) = nullptr;
  String desc;
  KeyShortcut kbsc, kbsc2;
  Menu *menu = nullptr;  // owned sub-menu

  MenuElm() = default;
  MenuElm(const MenuElm &src) { *this = src; }
  // Every field; the sub-menu is copied deeply.
  MenuElm &operator=(const MenuElm &src);
  ~MenuElm();
  MenuElm &create(const String &name, void (*func)() = nullptr, Bool immediate = false);
  MenuElm &setFlags(Byte f) {
    flags = f;
    return *this;
  }
  // Toggles a checkable element, then runs its functions.
  void push();
};

// The source tree a menu is built from.
struct MenuNode {
  MenuElm elm;
  Memc<MenuNode> children;

  MenuNode() = default;
  MenuNode(const MenuNode &src) : elm(src.elm), children(src.children) {}
  MenuNode &operator=(const MenuNode &src) {
    elm = src.elm;
    children = src.children;
    return *this;
  }
  // A new child named (and shown as) name.
  MenuNode &add(const String &name, void (*func)() = nullptr, Bool immediate = false);
  MenuNode &operator+=(const String &name) {
    add(name);
    return *this;
  }
};

class Menu : public GuiObj {
 public:
  using Func = void (*)(const String &path, void *user);

  _List list;
  Byte keyboardMode = 0;  // sub-menus open only by Right or Enter while set
  Int enabledMember = -1;
  Rect client;            // screen space
  GuiObj *keyboardChild = nullptr;
  GuiObj *owner = nullptr;  // reported as the parent
  Memc<MenuElm> elms;
  CacheRef<GuiSkin> skin;
  void *funcUser = nullptr;
  Func func_ = nullptr;

  Menu();
  ~Menu() override;
  Menu &create();
  Menu &setData(const MenuNode &node);
  // Rows of text pointers; the filter may be empty.
  Menu &setData(const Char *const *texts, Int count, MemPtr<Bool> visibility = MemPtr<Bool>(), Bool keep = false);
  Menu &setColumns(const ListColumn *columns, Int count, Bool hidden = false);
  Menu &func(Func f, void *user = nullptr) {
    func_ = f;
    funcUser = user;
    return *this;
  }
  Menu &setSkin(const CacheRef<GuiSkin> &s, Bool propagate = true);
  Menu &setRowHeight(Flt extra);
  Menu &resizeToList();
  // Next to the opener's screen rect: a = 1 client left edges aligned, -1 client right edges.
  virtual Menu &placeBeside(const Rect &opener, Flt align);
  virtual Menu &moveOnScreen(const Vec2 &delta);
  // Reports the element's path to the first menu up the chain with a callback.
  void notify(const MenuElm &elm);
  void notify(const String &name);
  // Closes this menu and every menu above it.
  void closeTree();
  Menu *parentMenu() const { return parent_ && parent_->kind == GO_MENU ? static_cast<Menu *>(parent_) : nullptr; }
  Menu &rootMenu();
  // The row's element, null for data rows.
  MenuElm *elmOfRow(Int v);
  // The text of the name column for visible row v.
  String rowName(Int v) const;
  Int nameColumn() const { return elms.count() && list.columnCount() > 1 ? 1 : 0; }

  Menu &clear() override;
  GuiObj &show() override;
  GuiObj &rect(const Rect &r) override;
  GuiObj &moveLeftTopTo(const Vec2 &p) override;
  GuiObj &moveRightTopTo(const Vec2 &p) override;
  GuiObj &moveLeftBottomTo(const Vec2 &p) override;
  GuiObj &moveLeftCenterTo(const Vec2 &p) override;
  GuiObj &moveRightCenterTo(const Vec2 &p) override;
  GuiObj &moveBottomCenterTo(const Vec2 &p) override;
  GuiObj &moveTopCenterTo(const Vec2 &p) override;
  GuiObj &moveCenterTo(const Vec2 &p) override;
  GuiObj &move(const Vec2 &delta) override;
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  void childRectChanged(const Rect *oldRect, const Rect *newRect, GuiObj &child) override;
  // Only the header is stored; the rows come from code.
  Bool load(File &f, const Char *path) override;
  GuiObj *parent() const override { return owner ? owner : parent_; }
  GuiObj **keyboardPointer() override { return &keyboardChild; }
  GuiObj *keyboardFallback() override { return &list; }
  Rect clientRect() const override { return client; }
  GuiObj *menuOwner() const override { return owner; }

 private:
  GuiContext listContext(const GuiContext &ctx) const;
  Bool ownerEnabled() const;
  void choose(Int row, Bool byRight, Bool byTouch, Bool byKeyboard);
  void openSub(MenuElm &e, Int row, Bool byRight, Bool byTouch, Bool byKeyboard);
  void placeSub(Menu &sub, Int row);
  Bool shortcuts();
  void barPick(Int direction);
  void edgeScroll();
  Rect menuPadding(const Rect &r) const;
};

struct MenuBarElm {
  String name, text;
  Menu menu;
  Byte hidden = 0;
  Flt x = 0, width = 0;
};

class MenuBar : public GuiObj {
 public:
  Byte altArmed = 0;
  Int lit = -1, keyboardPick = -1, open = -1;
  CacheRef<GuiSkin> skin;
  Memx<MenuBarElm> elms;

  MenuBar() = default;
  ~MenuBar() override;
  MenuBar &create(const MenuNode &node);
  // Places the entry's menu below the bar (above when more of it shows there) and opens it.
  MenuBar &openEntry(Int i);
  MenuBar &layout();
  Int entryAt(const Vec2 &screen) const;

  MenuBar &clear() override;
  GuiObj &rect(const Rect &r) override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  void parentClientRectChanged(const Rect *oldClient, const Rect &newClient) override;
  Bool load(File &f, const Char *path) override;
  GuiObj *selectedMenu() const override;
};

enum COMBO_FLAG : Byte { COMBO_WHEEL = 1, COMBO_KEEP_TEXT = 2, COMBO_CLAMP = 4 };

class ComboBox : public Button {
 public:
  Byte comboFlags = COMBO_WHEEL;
  Flt menuAlign = 1;
  Menu menu;
  Byte comboImmediate = 0;
  Int selected = -1;  // element index, -1 none
  void *comboUser = nullptr;
  GuiCallback comboFunc = nullptr;

  ComboBox() = default;
  ~ComboBox() override;
  ComboBox &create();
  ComboBox &setup();
  ComboBox &func(GuiCallback f, void *user = nullptr, Bool immediate = false);
  // Mode 1 runs no callback.
  ComboBox &set(Int index, Byte mode = SET_DEFAULT);
  ComboBox &step(Int n);
  Int rows() const { return menu.list.visCount; }

  static void ToggleMenu(void *combo);
  static void MenuChosen(const String &path, void *combo);

  ComboBox &clear() override;
  GuiObj &rect(const Rect &r) override;
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void update(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;

 private:
  Bool selectable(Int row) const;
  void refreshText();
  void call();
};
}  // namespace Ko
