#pragma once
// The scrollable container: a clipped client area whose children may reach past it, with a
// horizontal and a vertical slide bar that show only while the content is larger than the view
// and a corner button that scrolls by dragging. The text box scrolls its text the same way.
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/control_call.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/gui_obj.h"

namespace Ko {
// The bars and the corner button of a scrolling control; their parent is the owner. The bars'
// totals are the content's width and depth.
class ScrollArea {
 public:
  static constexpr Flt Epsilon = 1.0f / 32768;

  Button corner;
  SlideBar horizontal, vertical;
  Flt size = 0.05f;  // the bars' thickness and the corner's side

  void create(GuiObj &owner);
  void clear();
  void link(GuiObj &owner);
  // Places the bars and the corner in rect and gives the view left for the content; without
  // `sideways` the horizontal bar never shows nor takes room.
  Rect layout(GuiObj &owner, const Rect &rect, Bool sideways);
  Vec2 scroll() const { return Vec2(horizontal.offset, vertical.offset); }
  // A bar in use: shown and scrollable.
  static Bool InUse(const SlideBar &b) { return b.visible && b.scrollable; }
  Bool scrolling() const { return InUse(horizontal) || InUse(vertical); }
  Bool owns(const GuiObj *obj) const;
  // Dragging the corner and the tilt wheel scroll; then both bars take their input.
  void update(const GuiContext &own);
  // The wheel goes to a scrollable bar, the horizontal first with Shift.
  void takeWheel(GuiObj *&mouseWheel) const;
  GuiObj *test(const GuiContext &own, const Vec2 &pos, GuiObj *&mouseWheel);
  void draw(const GuiContext &own);
  void move(GuiObj &owner, const Vec2 &delta);
  Bool save(File &f) const;
  Bool load(File &f, const Char *path);
};

// The skin's region panel, or else its colour, drawn at r (screen space) within clip; false, and
// nothing drawn, when the panel with its extent lies outside the clip.
Bool DrawRegionBack(const GuiSkin *skin, const Rect &r, const Rect &clip);

class Region : public GuiObj {
 public:
  enum : Byte { NO_HORIZONTAL_BAR = 1 };

  Byte showKeyboardFocus = 1;
  ScrollArea area;
  Byte options = 0;
  Rect client;  // the rect less the room of the shown bars
  CacheRef<GuiSkin> skin;
  GuiObjChildren list;

  Region() = default;
  ~Region() override;
  Region &create(const Rect &r = Rect());
  Region &setNoHorizontalBar(Bool on);
  Region &setSize(Flt size);
  // The content's width and depth; null measures the visible children.
  Region &setContentSize(const Vec2 *size = nullptr);
  // The bars and the corner go for good: the client area is the whole rect.
  Region &removeSlideBars();
  Region &layout();
  // The extent of the visible children: the largest right edge and depth below the top.
  Vec2 childrenSize() const;
  // What the children see: the client area scrolled, clipped to it.
  GuiContext childContext(const GuiContext &ctx) const;

  Region &clear() override;
  GuiObj &rect(const Rect &r) override;
  GuiObj &move(const Vec2 &delta) override;
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
  void childRectChanged(const Rect *oldRect, const Rect *newRect, GuiObj &child) override;
  GuiObjChildren *children() override { return &list; }
  Bool removeChild(GuiObj &child) override;
  Rect clientRect() const override { return client; }
  Vec2 scroll() const override { return area.scroll(); }
  Bool scrolling() const override { return area.scrolling(); }

  // Fills the links touches use to scroll regions: the part of a region an object is, and the
  // bars' scroll at once and glide.
  static void InstallTouchScrolling();
};
}  // namespace Ko
