#pragma once
// The value controls: a progress bar showing a fraction, a slider choosing one, and the slide
// bar that scrolls a content of length total of which page is visible from offset on.
#include "engine/core/string.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/control_call.h"
#include "engine/gui/gui_obj.h"

namespace Ko {
enum PROGRESS_MODE : Byte { PROGRESS_NONE = 0, PROGRESS_PERCENT = 1, PROGRESS_VALUE = 2 };

class Progress : public GuiObj {
 public:
  CacheRef<GuiSkin> skin;
  Byte mode = PROGRESS_NONE;
  Flt value = 0;

  ~Progress() override;
  Progress &create(Byte mode = PROGRESS_PERCENT);
  // done / total; 0 when total is 0 or less.
  Progress &set(Int done, Int total);
  Progress &set(Flt v);
  // "34%" for 0.335 in percent mode, "0.335" in value mode, empty without a text mode.
  String text() const;
  void draw(const GuiContext &ctx) override;

  Progress &clear() override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
};

class Slider : public GuiObj {
 public:
  CacheRef<GuiSkin> skin;
  Byte vertical = 0;
  Byte focusable_ = 0;
  Byte immediate = 0;
  Flt value = 0;
  Flt highlight = 0;
  void *funcUser = nullptr;
  GuiCallback func_ = nullptr;

  ~Slider() override;
  Slider &create(const Rect &r, Flt value = 0);
  Slider &func(GuiCallback func, void *user = nullptr, Bool immediate = false);
  Slider &set(Flt v, Byte setMode = SET_DEFAULT);

  Slider &clear() override;
  GuiObj &rect(const Rect &r) override;
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
  Bool focusable() const override { return focusable_ != 0; }

 private:
  void change(Flt v);
};

class SlideBar : public GuiObj {
 public:
  CacheRef<GuiSkin> skin;
  // Thumb, first arrow (left or top), second arrow (right or bottom).
  Button button[3];
  Byte clickMode = 1;
  Byte instantScroll = 0;
  Byte smooth = 0;
  Byte vertical = 0;
  Byte scrollable = 0;
  Byte focusable_ = 1;
  Byte immediate = 0;
  Flt target = 0, offset = 0, page = 0, total = 0;
  Flt pageFactor = 0.5f, pageAdd = 0, arrowSpeed = 1.5f, thickness = 0;
  void *funcUser = nullptr;
  GuiCallback func_ = nullptr;

  ~SlideBar() override;
  SlideBar &create();
  SlideBar &create(const Rect &r) {
    create();
    rect(r);
    return *this;
  }
  SlideBar &func(GuiCallback func, void *user = nullptr, Bool immediate = false);
  SlideBar &setRange(Flt page, Flt total);
  SlideBar &setOffset(Flt offset, Bool stopSmooth = true, Byte setMode = SET_DEFAULT);
  SlideBar &setRelative(Flt fraction, Byte setMode = SET_DEFAULT);
  SlideBar &scrollBy(Flt delta, Bool atOnce = false);
  SlideBar &scrollToShow(Flt from, Flt to, Bool atOnce = false);
  SlideBar &scrollToShow(Flt pos, Bool atOnce = false) { return scrollToShow(pos, pos, atOnce); }
  Flt wantedOffset() const { return smooth ? target : offset; }
  Flt maxOffset() const { return total > page ? total - page : 0; }
  Flt pageStep() const { return page * pageFactor + pageAdd; }
  SlideBar &layout();
  SlideBar &relink();

  SlideBar &clear() override;
  GuiObj &setTooltip(const String &text) override;
  GuiObj &rect(const Rect &r) override;
  GuiObj &move(const Vec2 &delta) override;
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void draw(const GuiContext &ctx) override;
  void update(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
  Bool focusable() const override { return focusable_ != 0; }

 private:
  // Stores a clamped offset; the callback when it changed (unless quiet), then the layout.
  void storeOffset(Flt v, Byte setMode = SET_DEFAULT);
  void setStyles();
  void drawGhost(const GuiContext &ctx);
};
}  // namespace Ko
