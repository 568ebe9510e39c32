/*
 * Runs a multi-line text field on top of a scroll area. Each change of text, width or wrapping
 * goes through relayout, which splits the text, sets the bars' totals and lets the area work out
 * the view; the other methods rely on the wrap width and view rectangle it leaves behind. Update
 * serves the bars first, then the keyboard if this box has it, then the mouse or a touch. Text
 * coordinates run down from the top of the content, while screen y grows upward, so the pointer
 * and drawing code convert between them.
 */
#include "engine/gui/controls/text_box.h"

#include <algorithm>
#include <cmath>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/core/chars.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/gui_skin.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
enum : Byte { KEY_PAGE_UP = 0x21, KEY_PAGE_DOWN = 0x22, KEY_UP = 0x26, KEY_DOWN = 0x28 };
}  // namespace

TextBox::~TextBox() { TextBox::clear(); }

TextBox &TextBox::clear() {
  GuiObj::clear();
  area.clear();
  showKeyboardFocus = 1;
  hint.clear();
  wordWrap = 1;
  pressArmed = 0;
  immediate = 0;
  maxLength = -1;
  text.clear();
  edit = TextEdit();
  edit.cursor = 0;
  funcUser = nullptr;
  func_ = nullptr;
  textRect = Rect();
  skin.clear();
  wrapWidth_ = 0;
  return *this;
}

TextBox &TextBox::create(const Rect &r, const String &t) {
  clear();
  kind = GO_TEXTBOX;
  visible = 1;
  // The bars must exist before set, which may already lay them out.
  area.create(*this);
  rect_ = r;
  set(t, QUIET);
  // Setting an empty text returns early as unchanged, so the layout is requested here too.
  return relayout();
}

TextBox &TextBox::func(GuiCallback f, void *user, Bool imm) {
  func_ = f;
  funcUser = user;
  immediate = imm;
  return *this;
}

const TextStyle *TextBox::style() const {
  const GuiSkin *s = SkinOf(skin);
  return s ? s->textline.textStyle.get() : nullptr;
}

TextBox &TextBox::set(const String &t, Byte setMode) {
  String s = t;
  // The limit is applied before the comparison, so a longer text that cuts down to the present one
  // counts as no change: cursor and selection stay and the callback is not run.
  if (maxLength >= 0 && s.length() > maxLength) s.truncate(TextEdit::wholeLength(s, maxLength));
  if (Equal(s, text, true)) return *this;
  text = s;
  edit.selection = -1;
  relayout();
  // A cursor at 9 in a new text of 4 characters moves to 4. The callback comes last and so finds
  // text, layout and cursor already in agreement.
  edit.cursor = std::min(edit.cursor, text.length());
  if (setMode != QUIET) RunControlCall(func_, funcUser, immediate);
  return *this;
}

TextBox &TextBox::setWordWrap(Bool on) {
  if (Byte(on) == wordWrap) return *this;
  wordWrap = on;
  return relayout();
}

// Wrapped text has nothing to reach sideways, so the horizontal bar is allowed just without word
// wrap.
void TextBox::layoutArea() { textRect = area.layout(*this, rect_, !wordWrap); }

TextBox &TextBox::relayout() {
  const TextStyle *ts = style();
  if (!ts) {
    wrapWidth_ = 0;
    // Without a style nothing can be measured; zero totals leave the bars no content to scroll.
    area.horizontal.total = area.vertical.total = 0;
  } else {
    // The inset is a margin of 0.16 of a character on both sides, the same 0.16 that draw, pointer
    // and scrollToCursor apply on the left.
    Flt inset = 0.32f * ts->size.x, lh = ts->lineHeight(), widest = 0;
    Flt w = rect_.w() - inset;
    Int lines = ts->lineCount(text(), w, wrapMode(), &widest);
    // Taller than the box, the text wraps again beside the vertical bar.
    if (wordWrap && lines * lh > rect_.h() + ScrollArea::Epsilon) {
      // With a height of 1 and lines of 0.1, 11 lines need 1.1, so the width shrinks by the bar's
      // thickness and the lines are counted anew. The narrower count is what sets the total.
      w -= area.size;
      lines = ts->lineCount(text(), w, 2, &widest);
    }
    wrapWidth_ = w;
    area.horizontal.total = widest + inset;
    area.vertical.total = lines * lh;
  }
  layoutArea();
  return *this;
}

TextBox &TextBox::scrollToCursor() {
  const TextStyle *ts = style();
  if (!ts) return *this;
  Vec2 p = ts->textSize(text(), edit.cursor, wrapWidth_, wrapMode());
  // The caret keeps 2.5 character widths of room on both sides; vertically its own line just has
  // to fit.
  Flt x = p.x + 0.16f * ts->size.x, m = 2.5f * ts->size.x;
  SlideBar &h = area.horizontal, &v = area.vertical;
  if (x - m < h.offset || x + m > h.offset + h.page) h.scrollToShow(x - m, x + m, true);
  if (p.y < v.offset || p.y + ts->size.y > v.offset + v.page) v.scrollToShow(p.y, p.y + ts->size.y, true);
  return *this;
}

// Clamps first, so an index out of range means the nearer end of the text.
TextBox &TextBox::setCursor(Int index) {
  index = std::clamp(index, 0, text.length());
  if (index == edit.cursor) return *this;
  edit.cursor = index;
  return scrollToCursor();
}

TextBox &TextBox::moveCursor(Int lines, Int pages) {
  if (!Keyboard.shift) edit.selection = -1;
  else if (edit.selection < 0) edit.selection = edit.cursor;
  const TextStyle *ts = style();
  Flt lh = ts ? ts->lineHeight() : 0;
  if (lh <= 0) return *this;
  // A page is the number of whole lines in the view, at least one: a view of 0.52 with lines of
  // 0.1 moves by 5.
  Int move = lines + pages * std::max(1, Int(std::floor(textRect.h() / lh)));
  Vec2 p = ts->textSize(text(), edit.cursor, wrapWidth_, wrapMode());
  Bool past = false;
  // Half a line is added to aim at the middle of the target line, away from the border between two
  // lines. One line down looks 1.5 line heights below the top of the present line. Scrolling is
  // left to the caller.
  edit.cursor = ts->textIndex(text(), p.x, p.y + lh * (move + 0.5f), true, wrapWidth_, wrapMode(), past);
  return *this;
}

GuiObj &TextBox::rect(const Rect &r) {
  if (SameRect(r, rect_)) return *this;
  GuiObj::rect(r);
  // Wrapped lines depend on the width.
  if (wordWrap) relayout();
  else layoutArea();
  return *this;
}

GuiObj &TextBox::move(const Vec2 &delta) {
  if (delta.x == 0 && delta.y == 0) return *this;
  GuiObj::move(delta);
  // The size is unchanged, so view and bars are shifted without splitting the text again.
  textRect += delta;
  area.move(*this, delta);
  return *this;
}

GuiObj *TextBox::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) {
  if (!GuiObj::test(ctx, pos, mouseWheel)) return nullptr;
  // The box's bars are offered the wheel before the hit test of the parts; a part under the
  // pointer then wins over the box itself.
  area.takeWheel(mouseWheel);
  GuiContext own;
  own.copy(ctx, visible, !disabled_);
  if (GuiObj *hit = area.test(own, pos, mouseWheel)) return hit;
  return this;
}

void TextBox::update(const GuiContext &ctx) {
  GuiContext own;
  own.copy(ctx, visible, !disabled_);
  if (!own.enabled) return;
  area.update(own);
  if (GUI.keyboard == this) {
    Int cursor = edit.cursor;
    // A full box takes no more characters, and a paste only what still fits.
    Bool changed = EditText(text, edit, true, maxLength);
    if (changed) {
      // EditText limits what is added, but a text may already be too long, since load and a direct
      // write to maxLength do not cut it. The first edit then does.
      if (maxLength >= 0 && text.length() > maxLength) {
        text.truncate(TextEdit::wholeLength(text, maxLength));
        edit.cursor = std::min(edit.cursor, text.length());
        edit.selection = std::min(edit.selection, text.length());
      }
      relayout();
      RunControlCall(func_, funcUser, immediate);
    }
    // This refers to the live event, so it is read after EditText has eaten what it handled.
    // EditKey has no case for the vertical moves, which are handled here.
    const KeyEvent &k = Keyboard.current;
    struct Step {
      Byte key;
      Int lines, pages;
    } steps[] = {{KEY_UP, -1, 0}, {KEY_DOWN, 1, 0}, {KEY_PAGE_UP, 0, -1}, {KEY_PAGE_DOWN, 0, 1}};
    for (const Step &s : steps)
      if (k.key == s.key) {
        moveCursor(s.lines, s.pages);
        Keyboard.eat(s.key);
        break;
      }
    if (changed || cursor != edit.cursor) scrollToCursor();
  }
  pointer(ctx);
}

void TextBox::pointer(const GuiContext &ctx) {
  Bool pushed = false, held = false, doubleClick = false;
  Vec2 at;
  if (GUI.mouseObject == this && (Mouse.b(MOUSE_LEFT) || Mouse.bp(MOUSE_LEFT))) {
    pushed = Mouse.bp(MOUSE_LEFT);
    held = Mouse.b(MOUSE_LEFT);
    doubleClick = Mouse.bd(MOUSE_LEFT);
    at = Mouse.position;
  } else {
    for (Int i = 0; i < Touches.count(); ++i) {
      const Touch &t = Touches[i];
      if (t.guiObject == this && (t.on() || t.pd())) {
        pushed = t.pd();
        held = t.on();
        doubleClick = t.db();
        at = t.position;
        break;
      }
    }
  }
  // A release, or an empty text, ends the gesture and arms the next one.
  if ((!pushed && !held) || !text.is()) {
    pressArmed = 1;
    return;
  }
  const TextStyle *ts = style();
  if (!ts) return;
  Vec2 local = at - ctx.offset;
  // The point is held inside the view, so a drag beyond an edge picks the nearest visible text;
  // the unclamped `local` still tells below which side to scroll.
  Vec2 p(std::clamp(local.x, textRect.min.x, textRect.max.x), std::clamp(local.y, textRect.min.y, textRect.max.y));
  Flt x = p.x - textRect.min.x + area.horizontal.offset - 0.16f * ts->size.x;
  // Depth in the text: with the view's top at 0, the pointer at -0.2 and a scroll of 0.3, the
  // result is 0.5.
  Flt y = textRect.max.y - p.y + area.vertical.offset;
  Bool past = false;
  Int index = ts->textIndex(text(), x, y, !doubleClick && !edit.overwrite, wrapWidth_, wrapMode(), past);
  Int len = text.length();
  if (doubleClick) {
    // Past a line's end the word before it is meant.
    if (past && index > 0 && text[index - 1] != u'\n') --index;
    // Beyond the last character the last one is taken: index 3 in a text of 3 looks at character
    // 2.
    Char c = len ? text[std::min(index, len - 1)] : Char(0);
    if (!c || c == u'\n') {
      edit.cursor = index;
      edit.selection = -1;
    } else {
      // The selection grows both ways over characters of one kind: a double-click at index 5 of
      // "one two" selects 4 to 7.
      CHAR_KIND kind = CharKind(c);
      Int from = index, to = index;
      while (from > 0 && CharKind(text[from - 1]) == kind) --from;
      while (to < len && CharKind(text[to]) == kind) ++to;
      edit.selection = from == to ? -1 : from;
      edit.cursor = to;
    }
    // While disarmed, the button still held from the double-click cannot drag the new selection.
    pressArmed = 0;
    return;
  }
  if (!pressArmed) return;
  if (pushed) {
    if (index != edit.cursor || edit.hasSelection()) {
      // The cursor is made invalid first because setCursor does nothing for an unchanged index,
      // and a click at the cursor that drops a selection should still scroll to it.
      edit.cursor = edit.selection = -1;
      setCursor(index);
    }
  } else if (held && index != edit.cursor) {
    // The first drag step anchors the selection at the pressed position; later steps move just the
    // cursor.
    if (edit.selection < 0) edit.selection = edit.cursor;
    edit.cursor = index;
  }
  // Held outside the view, the arrows of that side scroll.
  if (local.x < textRect.min.x) area.horizontal.button[1].push();
  if (local.x > textRect.max.x) area.horizontal.button[2].push();
  // Screen y grows upward, so a pointer under min.y is below the view and pushes the forward
  // arrow.
  if (local.y < textRect.min.y) area.vertical.button[2].push();
  if (local.y > textRect.max.y) area.vertical.button[1].push();
}

void TextBox::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  Rect r = rect_;
  r += ctx.offset;
  const GuiSkin *s = SkinOf(skin);
  if (!DrawRegionBack(s, r, ctx.clip)) return;
  if (const TextStyle *style = s ? s->textline.textStyle.get() : nullptr) {
    Bool enabled = ctx.enabled && !disabled_;
    Bool editing = GUI.keyboard == this && enabled;
    Rect a = textRect;
    a += ctx.offset;
    Flt inset = 0.16f * style->size.x;
    TextStyle ts(*style);
    ts.align = Vec2(1, -1);
    ts.color = ColorMul(ts.color, s->textline.colors[enabled ? 1 : 3]);
    Rect clip = a;
    clip &= ctx.clip;
    D.clip(&clip);
    if (text.is() || editing) {
      // Scrolling down raises the top edge past the view and scrolling right moves the left edge
      // out; the clip cuts off both.
      Flt left = a.min.x + inset - area.horizontal.offset, top = a.max.y + area.vertical.offset;
      TextEdit shown = edit;
      ts.edit = editing ? &shown : nullptr;
      ts.drawWrapped(Rect(left, top - area.vertical.total, left + wrapWidth_, top), text(), wrapMode());
      ts.edit = nullptr;
    } else if (hint.is()) {
      // The hint keeps 96/256 of its opacity: alpha 255 becomes 95.
      ts.color.a = Byte(ts.color.a * 96 / 256);
      ts.size *= 0.85f;
      ts.drawWrapped(Rect(a.min.x + inset, a.min.y + inset, a.max.x - inset, a.max.y - inset), hint(), 2);
    }
    D.clip(&ctx.clip);
  }
  GuiContext own;
  own.copy(ctx, visible, !disabled_);
  area.draw(own);
  if (showKeyboardFocus && GUI.keyboard == this && GUI.keyboardHighlightFunc) {
    D.clip(&ctx.clip);
    GUI.keyboardHighlightFunc(r, s);
  }
}

Bool TextBox::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  Byte head[3] = {1, showKeyboardFocus, wordWrap};
  f.put(head, 3);
  f.put(&maxLength, 4);
  f.put(&area.size, 4);
  f.putStr(hint);
  f.putStr(text);
  PutRefId(f, skin);
  return area.save(f) && f.ok;
}

Bool TextBox::load(File &f, const Char *path) {
  clear();
  if (GuiObj::load(f, path)) {
    // The preset 255 is refused below, and versions 0 and 1 share one layout.
    Byte version = 255;
    f.get(&version, 1);
    if (f.ok && version <= 1) {
      f.get(&showKeyboardFocus, 1);
      f.get(&wordWrap, 1);
      f.get(&maxLength, 4);
      f.get(&area.size, 4);
      f.getStr(hint);
      f.getStr(text);
      GetRefId(f, skin, path);
      if (f.ok && area.load(f, path) && f.ok) {
        kind = GO_TEXTBOX;
        if (maxLength < 0) maxLength = -1;
        // The bars are tied to this box before the layout uses them. View and wrap width are not
        // in the file, so relayout works them out again.
        area.link(*this);
        relayout();
        return true;
      }
    }
  }
  clear();
  return false;
}
}  // namespace Ko
