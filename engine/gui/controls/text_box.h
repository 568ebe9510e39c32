#pragma once
// The multi-line text field: word-wrapped text with cursor and selection, a dim hint while it is
// empty, a maximum length and a change callback, scrolled by the bars of a scroll area.
#include "engine/core/string.h"
#include "engine/gui/controls/control_call.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/gui_obj.h"
#include "engine/gui/text_style.h"

namespace Ko {
class TextBox : public GuiObj {
 public:
  Byte showKeyboardFocus = 1;
  String hint;
  ScrollArea area;
  Byte wordWrap = 1;
  Byte pressArmed = 0;  // no pointer is down; a double-click disarms until the release
  Byte immediate = 0;
  Int maxLength = -1;
  String text;
  TextEdit edit;
  void *funcUser = nullptr;
  GuiCallback func_ = nullptr;
  Rect textRect;  // the view of the text
  CacheRef<GuiSkin> skin;

  TextBox() { edit.cursor = 0; }
  ~TextBox() override;
  TextBox &create(const Rect &r, const String &text = String());
  TextBox &func(GuiCallback func, void *user = nullptr, Bool immediate = false);
  TextBox &set(const String &text, Byte setMode = SET_DEFAULT);
  TextBox &setWordWrap(Bool on);
  // Scrolls the new cursor into view; nothing when it stays.
  TextBox &setCursor(Int index);
  // By lines and pages; Shift extends the selection.
  TextBox &moveCursor(Int lines, Int pages);
  TextBox &scrollToCursor();
  // Splits the text again and lays out the bars.
  TextBox &relayout();
  // The skin's text-line style; null without one.
  const TextStyle *style() const;
  Int wrapMode() const { return wordWrap ? 2 : 0; }
  // The width the text is split at.
  Flt wrapWidth() const { return wrapWidth_; }

  TextBox &clear() override;
  GuiObj &rect(const Rect &r) override;
  GuiObj &move(const Vec2 &delta) override;
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;

 private:
  void layoutArea();
  void pointer(const GuiContext &ctx);
  Flt wrapWidth_ = 0;
};
}  // namespace Ko
