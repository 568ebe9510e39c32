#pragma once
// The base of every GUI object: kind, visibility, parent, rectangle and tooltip; the sorted child
// lists of the containers with their remembered keyboard child; activation and keyboard focus;
// geometry in screen units; the hit test; and the stored header every control writes first.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace Ko {
class File;
class GuiObj;
class GuiObjs;

// The kind byte; the same numbers are stored in object files.
enum GuiObjType : Byte {
  GO_NONE = 0,  // never created, or cleared: the tree operations ignore it
  GO_BUTTON = 1,
  GO_CHECKBOX = 2,
  GO_COMBOBOX = 3,
  GO_MENU = 4,
  GO_CUSTOM = 5,
  GO_DESKTOP = 6,
  GO_IMAGE = 7,
  GO_LIST = 8,
  GO_MENU_BAR = 9,
  GO_PROGRESS = 10,
  GO_REGION = 11,
  GO_SLIDEBAR = 12,
  GO_SLIDER = 13,
  GO_TABS = 14,
  GO_TEXT = 15,
  GO_TEXTBOX = 16,
  GO_TEXTLINE = 17,
  GO_VIEWPORT = 18,
  GO_WINDOW = 19,
  GO_TAB = 20,
  GO_NUM = 21,
};

// Sibling layers: ordinary objects behind windows, windows behind menus.
enum GUI_LAYER : Byte { GUI_LAYER_OBJECT = 0, GUI_LAYER_WINDOW = 1, GUI_LAYER_MENU = 2 };

// The state of a window's fade.
enum GUI_FADE : Byte { GUI_FADE_NONE = 0, GUI_FADE_IN = 1, GUI_FADE_OUT = 2 };

// Every corner equal (a NaN corner never is, unlike with Rect's ==): a rect set again to what it
// is changes nothing.
inline Bool SameRect(const Rect &a, const Rect &b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}

// What update, draw and hit test hand down: the parent's view of its children.
struct GuiContext {
  Byte visible = 0;  // the parent chain is visible
  Byte enabled = 0;  // the parent chain is enabled
  Vec2 offset;       // screen position of the parent's client left-top corner
  Rect clip;         // screen space; drawing and hits are clipped to it
  Rect client;       // the parent's client rect in screen space

  // All fields of src, with visible and enabled ANDed with the given values.
  GuiContext &copy(const GuiContext &src, Bool visible, Bool enabled) {
    *this = src;
    this->visible = src.visible && visible;
    this->enabled = src.enabled && enabled;
    return *this;
  }
};

// The children of a container, back (drawn first) to front.
class GuiObjChildren {
 public:
  Byte changed = 0;                // set whenever a child is added, removed or moved
  GuiObj *keyboardChild = nullptr;  // holds the keyboard inside this container (or deeper)
  Memc<GuiObj *> children;

  GuiObjChildren() = default;
  GuiObjChildren(const GuiObjChildren &) = delete;
  GuiObjChildren &operator=(const GuiObjChildren &) = delete;

  Int count() const { return children.count(); }
  GuiObj *operator[](Int i) const { return UInt(i) < UInt(children.count()) ? children[i] : nullptr; }

  // Puts child into this list with `owner` as its parent (taking it from another parent) at
  // the end of its order group; returns its index.
  Int add(GuiObj &child, GuiObj &owner);
  // False when child is not in the list.
  Bool remove(GuiObj &child);
  // Detaches every child without telling it.
  void clear();
  // From the end; -1 when absent.
  Int indexOf(const GuiObj *child) const;
  // The index child would take among the others: after every sibling that sorts with it.
  Int insertIndex(const GuiObj &child) const;

  void draw(const GuiContext &ctx);
  // Every child once, even when an update adds, removes or moves children.
  void update(const GuiContext &ctx);
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel);
  // Moves the keyboard to the next (or previous) child that takes it, cyclically from current;
  // false when nothing took it.
  Bool nextKeyboard(GuiObj *current, Bool forward);
};

class GuiObj {
 public:
  void *user = nullptr;  // custom objects keep their owner here
  Byte visible = 0;
  Byte disabled_ = 0;
  Byte updated = 0;  // this frame's mark of the container update walk
  Byte layer = GUI_LAYER_OBJECT;
  Byte kind = GO_NONE;
  GuiObj *parent_ = nullptr;
  Rect rect_;  // in the parent's client space, relative to its left-top corner
  String desc;  // the tooltip

  GuiObj() = default;
  GuiObj(const GuiObj &) = delete;
  GuiObj &operator=(const GuiObj &) = delete;
  virtual ~GuiObj();

  // The virtual operations every class may answer.
  virtual GuiObj &clear();
  virtual GuiObj &hide();
  virtual GuiObj &show();
  virtual GuiObj &activate();
  virtual GuiObj &deactivate();
  virtual GuiObj &propagate();
  virtual GuiObj &enabled(Bool on);
  virtual GuiObj &disabled(Bool on);
  virtual GuiObj &setTooltip(const String &text);
  virtual GuiObj &rect(const Rect &rect);
  // Keeps the left-top corner; negative sizes become 0.
  virtual GuiObj &size(Flt w, Flt h);
  virtual GuiObj &moveLeftTopTo(const Vec2 &point);
  virtual GuiObj &moveRightTopTo(const Vec2 &point);
  virtual GuiObj &moveLeftBottomTo(const Vec2 &point);
  virtual GuiObj &moveLeftCenterTo(const Vec2 &point);
  virtual GuiObj &moveRightCenterTo(const Vec2 &point);
  virtual GuiObj &moveBottomCenterTo(const Vec2 &point);
  virtual GuiObj &moveTopCenterTo(const Vec2 &point);
  virtual GuiObj &moveCenterTo(const Vec2 &point);
  virtual GuiObj &move(const Vec2 &delta);
  // The object under pos (none when hidden or outside the clipped rect); containers and the
  // controls that take the mouse wheel also set mouseWheel.
  virtual GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel);
  virtual void update(const GuiContext &ctx);
  virtual void draw(const GuiContext &ctx);
  // The stored header; classes write theirs after it.
  virtual Bool save(File &f) const;
  virtual Bool load(File &f, const Char *path);
  // Client rects are given as rects in the object's own client space; null stands for none.
  virtual void parentClientRectChanged(const Rect *oldClient, const Rect &newClient);
  virtual void childRectChanged(const Rect *oldRect, const Rect *newRect, GuiObj &child);
  // How every tree walk climbs (a menu answers its owner).
  virtual GuiObj *parent() const { return parent_; }

  // What the tree asks of the classes built on the base; a plain object answers these.
  // The child list of a container kind (a region's client list), else null.
  virtual GuiObjChildren *children() { return nullptr; }
  // Takes a child out; the containers with lists of their own answer for themselves.
  virtual Bool removeChild(GuiObj &child);
  // The keyboard pointer of the kinds that hold one, else null.
  virtual GuiObj **keyboardPointer();
  // What the keyboard pointer falls back to when its object leaves (a menu: its list).
  virtual GuiObj *keyboardFallback() { return nullptr; }
  // Menus, regions and windows: the client rect in the rect's space (a menu: screen space).
  virtual Rect clientRect() const { return rect_; }
  virtual Int windowLevel() const { return 0; }
  virtual GUI_FADE fading() const { return GUI_FADE_NONE; }
  // Windows fade; everything else shows or hides at once.
  virtual GuiObj &fadeIn() { return show(); }
  virtual GuiObj &fadeOut() { return hide(); }
  // The focus byte of buttons, check boxes, combo boxes, custom objects, slide bars, sliders
  // and tabs.
  virtual Bool focusable() const { return false; }
  // A button whose skin draws a keyboard highlight; Tab moves only onto those buttons.
  virtual Bool keyboardHighlight() const { return false; }
  // Tabs: the tabs, and the selected one (-1 none).
  virtual Int tabCount() const { return 0; }
  virtual GuiObj *tab(Int) const { return nullptr; }
  virtual Int selectedTab() const { return -1; }
  // A menu bar: the menu of its selected entry.
  virtual GuiObj *selectedMenu() const { return nullptr; }
  // A menu: the object that opened it.
  virtual GuiObj *menuOwner() const { return nullptr; }
  // A region: horizontal and vertical scroll, and whether a slide bar is in use.
  virtual Vec2 scroll() const { return Vec2(); }
  virtual Bool scrolling() const { return false; }
  // A list: the offset of the cell that holds `child` (a direct child of the list).
  virtual Vec2 cellOffset(const GuiObj &) const { return Vec2(); }
  // A text line: selects its whole text.
  virtual void selectAll() {}
  // The tooltip shown at pos (a list may name an element's text) and whether it shows at once.
  virtual void tooltipAt(const Vec2 &pos, String &text, Bool &atOnce) const;

  // Tree operations.
  // Adds child to a desktop, region, window or tab; kind 0, itself and its ancestors are ignored.
  GuiObj &add(GuiObj &child);
  // The top-level objects of a loaded file.
  GuiObj &addObjs(GuiObjs &objs);
  Int childCount();
  GuiObj *child(Int i);

  Bool is() const { return kind != GO_NONE; }
  Bool isKind(Byte k) const { return kind == k; }
  Bool hidden() const { return !visible; }
  Bool isDisabled() const { return disabled_ != 0; }
  // Neither this nor an ancestor (through the parent field) is disabled.
  Bool kbCheck() const;
  Bool canTakeKeyboard() const;
  // The first (nearest) and the last (outermost) object of that kind on the path from this
  // object (itself included) to the root, climbing through parent().
  GuiObj *firstAncestorOfKind(Byte k);
  GuiObj *lastOfKind(Byte k);
  // This object lies on the path from other to the root (other itself included).
  Bool isAncestorOf(const GuiObj *other) const;
  GuiObj *scrollingRegion();
  Rect clientRectLocal();
  Vec2 screenPos();
  Rect screenRect();
  Rect screenClientRect();
  Bool coveredBySibling();
  // Shown with every ancestor; a tab of a tab set only while it is the selected one.
  Bool visibleOnScreen() const;
  // Grows right and down; never turns over.
  GuiObj &resizeBy(const Vec2 &delta);
  GuiObj &copyHeader(const GuiObj &from);
  Int menuDepth() const;
  // Moves this object within its parent's children after its order key changed.
  GuiObj &resort();
  GuiObj &bringToFront(GuiObj &child);
  GuiObj &setKeyboardPath();

  // Shows the tooltip through the manager's tooltip function once the delay passed.
  static void DrawTooltip(GuiObj *obj, const Vec2 &pos, Dbl startTime, Bool mouse);
};

// Sibling order: negative when a sorts before (behind) b.
Int CompareOrder(const GuiObj &a, const GuiObj &b);
// The nearest object of that kind strictly above obj (climbing through parent()), or null.
GuiObj *AncestorOfKindAbove(const GuiObj *obj, Byte kind);
}  // namespace Ko
