/*
 * Applies the keyboard's editing rules to a text and, on top of them, runs the single-line field.
 * EditText is called once per update by the control holding the keyboard: it repairs the cursor,
 * feeds the waiting key events one by one to EditKey and tells whether the text differs in the
 * end. The field then cuts to its limit, runs its callback, scrolls to the caret and handles mouse
 * or touch. A selection runs between its start and the cursor in either direction, and -1 means
 * none. The field's scroll is zero or negative and is added to text positions.
 */
#include "engine/gui/controls/text_line.h"

#include <algorithm>

#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/core/chars.h"
#include "engine/core/path.h"
#include "engine/core/text.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"

namespace Ko {
namespace {
enum : Byte { KEY_END = 0x23, KEY_HOME = 0x24, KEY_LEFT = 0x25, KEY_RIGHT = 0x27, KEY_INSERT = 0x2D,
              KEY_DELETE = 0x2E, KEY_A = 0x41, KEY_C = 0x43, KEY_V = 0x56, KEY_X = 0x58 };

Bool Combining(Char c) { return (CharFlags(c) & CHARF_COMBINING) != 0; }
// Characters above U+FFFF take two units, a high half and then a low half: U+1F600 is D83D DE00.
// The editing code keeps the two together.
Bool HighSurrogate(UShort c) { return c >= 0xD800 && c <= 0xDBFF; }
Bool LowSurrogate(UShort c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The selection start moves with the cursor when Shift begins one.
void StartSelection(TextEdit &e, Bool shift) {
  // Without Shift a move drops the selection; with Shift an existing start stays put, so this must
  // run before the cursor moves.
  if (!shift) e.selection = -1;
  else if (e.selection < 0) e.selection = e.cursor;
}

void InsertText(String &text, TextEdit &e, const String &s) {
  // Units go in one after another and the cursor ends behind them: "xy" put at 2 into "abcd" gives
  // "abxycd" with the cursor at 4.
  for (Int i = 0; i < s.length(); ++i) text.insert(e.cursor + i, s[i]);
  e.cursor += s.length();
}

void Cut(String &text, TextEdit &e, Bool &changed) {
  // A password is neither copied nor removed by a cut. Elsewhere a cut without a selection takes
  // the whole text, as both calls below fall back to it.
  if (e.password) return;
  TextEdit::copy(text, e);
  TextEdit::deleteSelection(text, e);
  changed = true;
}

// Characters that may still be added once the selection is gone; -1 without a limit.
Int Room(const String &text, const TextEdit &e, Int maxLength) {
  if (maxLength < 0) return -1;
  Int selected = e.hasSelection() ? std::abs(e.cursor - e.selection) : 0;
  // With a limit of 10, a length of 8 and 3 selected, 5 more fit. A text already over its limit
  // gives 0, not a negative number that would read as unlimited.
  return std::max(0, maxLength - (text.length() - selected));
}

void Paste(String &text, TextEdit &e, Bool &changed, Int maxLength) {
  String clip = ClipboardGet();
  clip.replaceChar(u'\r', 0);
  // The room is worked out while the selection still exists, since Room counts the selected
  // characters as freed.
  Int room = Room(text, e, maxLength);
  if (room >= 0 && clip.length() > room) clip.truncate(TextEdit::wholeLength(clip, room));
  // The selection goes even when the clipboard is empty or nothing of it fits, and that alone
  // counts as a change.
  if (e.hasSelection()) {
    TextEdit::deleteSelection(text, e);
    changed = true;
  }
  e.selection = -1;
  if (clip.is()) {
    InsertText(text, e, clip);
    changed = true;
  }
}
}  // namespace

// True when pos would split a pair: in D83D DE00 this holds for 1, not for 0 or 2. A pos of -1
// gives false, so an absent selection may be passed.
Bool TextEdit::insidePair(const String &text, Int pos) {
  return pos > 0 && pos < text.length() && HighSurrogate(text[pos - 1]) && LowSurrogate(text[pos]);
}

// Steps back to where a visible character starts. With an e followed by the combining U+0301,
// position 1 becomes 0, so the caret does not stop between a letter and its accent.
Int TextEdit::skipMarksLeft(const String &text, Int pos) {
  while (pos > 0 && (Combining(text[pos]) || insidePair(text, pos))) --pos;
  return pos;
}

// Steps forward past marks and second halves: after the e of e, U+0301, x, position 1 becomes 2.
Int TextEdit::skipMarksRight(const String &text, Int pos) {
  while (pos < text.length() && (Combining(text[pos]) || insidePair(text, pos))) ++pos;
  return pos;
}

// Without a selection the whole text is copied.
void TextEdit::copy(const String &text, const TextEdit &e) {
  if (e.hasSelection()) {
    Int a = std::min(e.cursor, e.selection), b = std::max(e.cursor, e.selection);
    String part = text;
    part.keep(a, b - a);
    ClipboardSet(part);
  } else {
    ClipboardSet(text);
  }
}

// Without a selection this empties the text, so callers that mean just the selection test
// hasSelection first.
void TextEdit::deleteSelection(String &text, TextEdit &e) {
  if (e.hasSelection()) {
    Int a = std::min(e.cursor, e.selection), b = std::max(e.cursor, e.selection);
    text.removeRange(a, b - a);
    e.cursor = a;
  } else {
    text.clear();
    e.cursor = 0;
  }
  e.selection = -1;
}

// The result says whether the key was taken, not whether it altered anything; `changed` is set on
// an edit and left as it was otherwise. A key that is not taken stays available to the caller,
// like Tab and Enter in a single-line field.
Bool EditKey(String &text, TextEdit &e, Bool multi, const KeyEvent &k, Bool &changed, Int maxLength,
             UShort following) {
  if (k.flags & KEY_FLAG_WIN) return false;
  Bool ctrl = k.flags & KEY_FLAG_CTRL, shift = k.flags & KEY_FLAG_SHIFT;
  Int len = text.length();
  switch (k.key) {
    case KEY_BACK:
      if (e.hasSelection()) {
        TextEdit::deleteSelection(text, e);
        changed = true;
      } else if (e.cursor > 0) {
        Int old = e.cursor;
        --e.cursor;
        // Ctrl removes the run of one kind before the cursor: at the end of "foo bar" it takes
        // "bar" and leaves the space.
        if (ctrl) {
          CHAR_KIND kind = CharKind(text[e.cursor]);
          while (e.cursor > 0 && CharKind(text[e.cursor - 1]) == kind) --e.cursor;
        }
        // A pair is removed whole, but marks are not skipped here: backspace after an accented
        // letter made of two characters takes the accent alone, while Delete in front of it takes
        // both.
        if (TextEdit::insidePair(text, e.cursor)) --e.cursor;
        text.removeRange(e.cursor, old - e.cursor);
        e.selection = -1;
        changed = true;
      }
      return true;
    case KEY_TAB:
    case KEY_ENTER:
      if (!multi) return false;
      // A full field swallows the key without inserting. An unlimited one reports -1 and passes.
      if (Room(text, e, maxLength) == 0) return true;
      if (e.hasSelection()) TextEdit::deleteSelection(text, e);
      e.selection = -1;
      text.insert(e.cursor++, Char(k.key == KEY_TAB ? u'\t' : u'\n'));
      changed = true;
      return true;
    case KEY_END:
      StartSelection(e, shift);
      // In multi-line text the plain key stops at the line break, and Ctrl goes to the end of the
      // whole text.
      if (!multi || ctrl) e.cursor = len;
      else
        while (e.cursor < len && text[e.cursor] != u'\n') ++e.cursor;
      return true;
    case KEY_HOME:
      StartSelection(e, shift);
      if (!multi || ctrl) e.cursor = 0;
      else
        while (e.cursor > 0 && text[e.cursor - 1] != u'\n') --e.cursor;
      return true;
    case KEY_LEFT:
      // Without Shift a selection collapses to its left edge and the cursor moves no further: 2 to
      // 5 leaves it at 2.
      if (e.hasSelection() && !shift) {
        e.cursor = std::min(e.cursor, e.selection);
        e.selection = -1;
      } else if (e.cursor > 0) {
        StartSelection(e, shift);
        e.cursor = TextEdit::skipMarksLeft(text, e.cursor - 1);
        if (ctrl)
          for (;;) {
            // Ctrl passes any spaces and then one run of a kind: from the end of "one two " the
            // cursor goes from 8 to 4, the start of "two".
            Char passed = text[e.cursor];
            if (e.cursor <= 0) break;
            CHAR_KIND pk = CharKind(passed);
            if (pk == CHAR_SPACE || CharKind(text[e.cursor - 1]) == pk)
              e.cursor = TextEdit::skipMarksLeft(text, e.cursor - 1);
            else break;
          }
      }
      return true;
    case KEY_RIGHT:
      // The mirror of the left key: the selection collapses to its right edge.
      if (e.hasSelection() && !shift) {
        e.cursor = std::max(e.cursor, e.selection);
        e.selection = -1;
      } else if (e.cursor < len) {
        StartSelection(e, shift);
        CHAR_KIND first = CharKind(text[e.cursor]);
        e.cursor = TextEdit::skipMarksRight(text, e.cursor + 1);
        // To the right the run comes first and the spaces after it: from 1 in "one  two" the
        // cursor reaches 3, then 5, where the next word starts.
        if (ctrl) {
          while (e.cursor < len && CharKind(text[e.cursor]) == first)
            e.cursor = TextEdit::skipMarksRight(text, e.cursor + 1);
          while (e.cursor < len && text[e.cursor] == u' ') ++e.cursor;
        }
      }
      return true;
    case KEY_INSERT:
      // Alone it switches overwriting, with Shift it pastes, with Ctrl it copies. Shift is tested
      // before Ctrl, so both together paste.
      if (!ctrl && !shift) e.overwrite = !e.overwrite;
      else if (shift) Paste(text, e, changed, maxLength);
      else if (!e.password) TextEdit::copy(text, e);
      return true;
    case KEY_DELETE:
      if (shift) {
        Cut(text, e, changed);
      } else if (e.hasSelection()) {
        TextEdit::deleteSelection(text, e);
        changed = true;
      } else if (e.cursor < len) {
        if (!ctrl) {
          // The character goes together with the marks and second half behind it, so no loose mark
          // attaches itself to the character before.
          Int end = TextEdit::skipMarksRight(text, e.cursor + 1);
          text.removeRange(e.cursor, end - e.cursor);
        } else {
          // Removes leading spaces, one run and the spaces after it: at the start of "foo bar"
          // four characters go and "bar" stays.
          Int start = e.cursor, p = e.cursor;
          for (;;) {
            Char passed = text[p];
            p = TextEdit::skipMarksRight(text, p + 1);
            // The end is checked before the next character is looked at.
            if (p >= len) break;
            CHAR_KIND pk = CharKind(passed);
            if (!(pk == CHAR_SPACE || CharKind(text[p]) == pk)) break;
          }
          while (p < len && text[p] == u' ') ++p;
          text.removeRange(start, p - start);
          e.cursor = start;
        }
        e.selection = -1;
        changed = true;
      }
      return true;
    default: break;
  }
  if (ctrl && k.key == KEY_C) {
    if (!e.password) TextEdit::copy(text, e);
    return true;
  }
  if (ctrl && k.key == KEY_A) {
    // An empty text has nothing to select; the key is taken all the same.
    if (len) {
      e.selection = 0;
      e.cursor = len;
    }
    return true;
  }
  if (ctrl && k.key == KEY_V) {
    Paste(text, e, changed, maxLength);
    return true;
  }
  if (ctrl && k.key == KEY_X) {
    Cut(text, e, changed);
    return true;
  }
  // Shortcuts not handled above and keys without a character are left to others.
  if (ctrl || (k.flags & KEY_FLAG_LALT) || !k.chr) return false;
  // Half a pair is no character: a second half was typed with its first (or the first was
  // refused), and a first half without its second goes nowhere.
  if (LowSurrogate(k.chr)) return true;
  const Bool pair = HighSurrogate(k.chr);
  if (pair && !LowSurrogate(following)) return true;
  const Int units = pair ? 2 : 1;
  // A full field still lets a character overwrite one in place.
  Bool inPlace = e.overwrite && !e.hasSelection() && e.cursor < text.length();
  Int room = Room(text, e, maxLength);
  if (room >= 0) {
    // In a full field of 5 characters with overwriting on, replacing one plain letter frees 1
    // unit, enough for another letter but not for a pair, which needs 2.
    Int freed = inPlace ? TextEdit::skipMarksRight(text, e.cursor + 1) - e.cursor : 0;
    if (room + freed < units) return true;
  }
  if (e.hasSelection()) TextEdit::deleteSelection(text, e);
  e.selection = -1;
  if (e.overwrite && e.cursor < text.length()) {
    // The overwritten character is removed with its marks, as Delete does.
    Int end = TextEdit::skipMarksRight(text, e.cursor + 1);
    text.removeRange(e.cursor, end - e.cursor);
  }
  text.insert(e.cursor++, Char(k.chr));
  // The second half comes from the next event and goes in at once. When that event's own turn
  // comes, it is taken without inserting anything.
  if (pair) text.insert(e.cursor++, Char(following));
  changed = true;
  return true;
}

Bool EditText(String &text, TextEdit &e, Bool multi, Int maxLength) {
  Int len = text.length();
  // The text may have been replaced since the last update, so an invalid cursor goes to the end
  // before any key uses it as an index.
  if (e.cursor < 0 || e.cursor > len) e.cursor = len;
  if (e.selection > len) e.selection = len;
  // A pointer may have put either end between the halves of a pair.
  if (TextEdit::insidePair(text, e.cursor)) --e.cursor;
  if (TextEdit::insidePair(text, e.selection)) --e.selection;
  // Kept to compare at the end: typing a letter and erasing it within one call reports no change.
  String before = text;
  Bool changed = false;
  if (Mouse.bp(3)) {
    // Mouse button 3 acts as a plain backspace, through the same path as the key.
    KeyEvent back;
    back.key = KEY_BACK;
    back.flags = KEY_FLAG_FIRST;
    EditKey(text, e, multi, back, changed, maxLength);
    Mouse.eat(3);
  }
  // The unit of the event after the current one, for a pair typed as two events.
  auto following = [] {
    KeyEvent n;
    return Keyboard.peek(n) ? n.chr : UShort(0);
  };
  if (Keyboard.current.is() && EditKey(text, e, multi, Keyboard.current, changed, maxLength, following())) {
    Keyboard.eat();
    KeyEvent next;
    // The other events waiting are handled in the same call, so fast typing is not spread over
    // several updates.
    while (Keyboard.peek(next)) {
      Bool dummy = false;
      // The next event is tried on copies first. If EditKey would not take it, the loop ends with
      // the event still waiting for whoever handles it. The trial passes no following unit, which
      // is enough because a first half is taken with or without its second.
      String probe = text;
      TextEdit probeEdit = e;
      if (!EditKey(probe, probeEdit, multi, next, dummy, maxLength)) break;
      // The event becomes the current one first, so that following() looks at the one after it.
      Keyboard.next();
      EditKey(text, e, multi, Keyboard.current, changed, maxLength, following());
      Keyboard.eat();
    }
  }
  // A start equal to the cursor selects nothing and is stored as no selection.
  if (e.selection == e.cursor) e.selection = -1;
  // An edit that leaves the text as it was changed nothing.
  return changed && !Equal(before, text, true);
}

// Text line.
TextLine::~TextLine() { TextLine::clear(); }

TextLine &TextLine::clear() {
  clearButton.clear();
  GuiObj::clear();
  skin.clear();
  showKeyboardFocus = 1;
  emptyImage = 0;
  hint.clear();
  armed = 1;
  immediate = 0;
  maxLength_ = -1;
  scroll = 0;
  text.clear();
  edit = TextEdit();
  edit.cursor = 0;
  funcUser = nullptr;
  func_ = nullptr;
  return *this;
}

TextLine &TextLine::setupButton() {
  clearButton.create();
  // The button keeps a pointer to this line for its callback and its parent, so both belong to
  // this object's address. The clear goes through clearText with the default mode.
  clearButton.func([](void *user) { static_cast<TextLine *>(user)->clearText(SET_DEFAULT); }, this, false);
  clearButton.focusable_ = 0;
  clearButton.visible = 0;
  clearButton.parent_ = this;
  clearButton.style = BUTTON_STYLE_TEXTLINE_CLEAR;
  clearButton.skin = skin;
  return *this;
}

TextLine &TextLine::create(const String &t) {
  clear();
  setupButton();
  kind = GO_TEXTLINE;
  visible = 1;
  // Goes through rect so that the clear button is placed as well.
  rect(Rect(0, -0.05f, 0.4f, 0));
  set(t, QUIET);
  return *this;
}

TextLine &TextLine::func(GuiCallback f, void *user, Bool imm) {
  func_ = f;
  funcUser = user;
  immediate = imm;
  return *this;
}

void TextLine::clampEdit() {
  Int len = text.length();
  // The cursor is brought into the text; a selection of -1 passes unchanged.
  edit.cursor = std::clamp(edit.cursor, 0, len);
  if (edit.selection > len) edit.selection = len;
}

TextLine &TextLine::set(const String &t, Byte setMode) {
  String s = t;
  if (maxLength_ >= 0 && s.length() > maxLength_) s.truncate(TextEdit::wholeLength(s, maxLength_));
  if (Equal(s, text, true)) return *this;
  text = s;
  edit.selection = -1;
  Int old = edit.cursor;
  // The old selection is gone and the cursor stays where it was if the new text reaches that far;
  // the view scrolls just when it had to move.
  clampEdit();
  if (edit.cursor != old) scrollToCursor();
  if (setMode != QUIET) RunControlCall(func_, funcUser, immediate);
  return *this;
}

TextLine &TextLine::maxLength(Int n) {
  // Negative limits all become -1, so the comparison sees them as the same.
  if (n < 0) n = -1;
  if (n == maxLength_) return *this;
  maxLength_ = n;
  if (n >= 0 && text.length() > n) {
    // A lower limit cuts the text at once, without running the callback.
    text.truncate(TextEdit::wholeLength(text, n));
    clampEdit();
  }
  return *this;
}

void TextLine::selectAll() {
  Int len = text.length();
  if (!len) return;
  // A text already selected whole is left alone, whichever end the cursor is at.
  if (std::min(edit.cursor, edit.selection) == 0 && std::max(edit.cursor, edit.selection) == len) return;
  edit.selection = 0;
  edit.cursor = len;
}

TextLine &TextLine::selectName() {
  Int len = text.length();
  if (!len) return *this;
  Int dot = TextPosI(text(), u'.');
  edit.selection = 0;
  // Selects a file's name without its extension: 0 to 5 in "photo.png". A dot in first place or no
  // dot selects everything.
  edit.cursor = dot > 0 ? dot : len;
  return *this;
}

Flt TextLine::clientWidth() const {
  Flt w = rect_.w();
  // The button takes room under the same condition under which it is hit and drawn: shown, and
  // with text to clear.
  if (text.is() && clearButton.visible) w -= clearButton.rect_.w();
  return w;
}

// The mask is requested with the text's length because cursor positions in the text are used on it
// too.
const String &TextLine::shownText() const { return edit.password ? GUI.passwordText(text.length()) : text; }

const TextStyle *TextLine::lineStyle(TextStyle &out) const {
  const GuiSkin *s = SkinOf(skin);
  if (!s || !s->textline.textStyle.is()) return nullptr;
  // The caller's style is filled, so the shared one in the skin keeps its size. A height of 0.05
  // with a factor of 0.8 gives characters of 0.04. On null `out` is untouched.
  out = *s->textline.textStyle;
  Flt size = rect_.h() * s->textline.factor;
  out.size = Vec2(size, size);
  return &out;
}

TextLine &TextLine::scrollToCursor() {
  TextStyle ts;
  if (!lineStyle(ts)) return *this;
  // Kept a character size from both edges; past them the caret comes to the middle.
  Flt size = ts.size.y, w = clientWidth();
  Flt x = ts.textWidth(shownText(), edit.cursor) + 0.16f * size + scroll;
  // With a width of 0.4, a scroll of -0.3 and the caret at 0.01, the scroll becomes -0.11 and the
  // caret stands at 0.2. The cap at 0 keeps the text's start from leaving the left edge. To the
  // right, a caret at 0.5 lowers the scroll by 0.3 and also lands at 0.2.
  if (x < size) scroll = std::min(scroll - x + w / 2, 0.0f);
  else if (x >= w - size) scroll -= x - w / 2;
  return *this;
}

GuiObj &TextLine::rect(const Rect &r) {
  GuiObj::rect(r);
  Flt h = rect_.h();
  // The button is a square at the right end, as wide as the line is high.
  clearButton.rect(Rect(rect_.max.x - h, rect_.min.y, rect_.max.x, rect_.max.y));
  return *this;
}

GuiObj &TextLine::move(const Vec2 &delta) {
  if (delta.x == 0 && delta.y == 0) return *this;
  GuiObj::move(delta);
  clearButton.move(delta);
  return *this;
}

GuiObj *TextLine::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&wheel) {
  GuiObj *hit = GuiObj::test(ctx, pos, wheel);
  // The button is tried just with a text and after the line itself was hit, and then wins over it.
  if (hit && text.is())
    if (GuiObj *b = clearButton.test(ctx, pos, wheel)) return b;
  return hit;
}

void TextLine::update(const GuiContext &ctx) {
  GuiContext c;
  c.copy(ctx, text.is(), !disabled_);
  if (!c.enabled) return;
  clearButton.update(c);
  GuiManager &g = GUI;
  if (g.keyboard == this) {
    // Both ends are remembered, so a move of the selection alone also brings the caret into view.
    Int cursor = edit.cursor, selection = edit.selection;
    Bool changed = EditText(text, edit, false, maxLength_);
    if (changed) {
      // A loaded or directly assigned text can exceed the limit; the first edit cuts it.
      if (maxLength_ >= 0 && text.length() > maxLength_) {
        text.truncate(TextEdit::wholeLength(text, maxLength_));
        clampEdit();
      }
      RunControlCall(func_, funcUser, immediate);
    }
    if (changed || cursor != edit.cursor || selection != edit.selection) scrollToCursor();
  }
  Bool pushed = false, held = false, doubleClick = false;
  Flt px = 0;
  if (g.mouseObject == this && (Mouse.b(MOUSE_LEFT) || Mouse.bp(MOUSE_LEFT))) {
    pushed = Mouse.bp(MOUSE_LEFT);
    held = Mouse.b(MOUSE_LEFT);
    doubleClick = Mouse.bd(MOUSE_LEFT);
    px = Mouse.position.x;
  }
  // Touches are looked at when the mouse is not pressing this line, and the first touch on it
  // decides.
  if (!pushed && !held) {
    for (Int i = 0; i < Touches.count(); ++i)
      if (Touches[i].guiObject == this && (Touches[i].on() || Touches[i].pd())) {
        pushed = Touches[i].pd();
        held = Touches[i].on();
        doubleClick = Touches[i].db();
        px = Touches[i].position.x;
        break;
      }
  }
  // Letting go arms the next press, which ends the pause after a double-click.
  if ((!pushed && !held) || text.is() == false) {
    armed = 1;
    return;
  }
  TextStyle ts;
  if (!lineStyle(ts)) return;
  const String &shown = shownText();
  Flt size = ts.size.y;
  // From the screen to the text: the line's left edge, the context's offset, the scroll and the
  // margin are taken off. As the scroll is negative, subtracting it adds the hidden part.
  Flt x = px - rect_.min.x - ctx.offset.x - scroll - 0.16f * size;
  pointerAt(ts.textPos(shown(), x, !doubleClick && !edit.overwrite), pushed, held, doubleClick);
  // After a double-click the view stays still, so the selected word does not slide away under the
  // pointer.
  if (!armed) return;
  // Dragging scrolls towards the cursor in real time, so it works while the game is paused.
  Flt cx = ts.textWidth(shown, edit.cursor) + 0.16f * size + scroll, w = clientWidth();
  // Two units for each unit of time: a step of 0.01 moves the text by 0.02.
  Flt step = 2 * Flt(Time.step());
  if (cx < size) scroll = std::min(scroll + step, 0.0f);
  else if (cx >= w - size) scroll -= std::min(cx - w / 2, step);
}

TextLine &TextLine::pointerAt(Int index, Bool pushed, Bool held, Bool doubleClick) {
  Int len = text.length();
  index = std::clamp(index, 0, len);
  if (doubleClick) {
    // At the very end the last character is meant: index 7 in "one two" looks at 6 and selects 4
    // to 7. An empty text has none and returns.
    Int at = index < len ? index : len - 1;
    if (at < 0) return *this;
    CHAR_KIND kind = CharKind(text[at]);
    Int from = at, to = at;
    while (from > 0 && CharKind(text[from - 1]) == kind) --from;
    while (to < len && CharKind(text[to]) == kind) ++to;
    edit.selection = from;
    edit.cursor = to;
    // Until the release the held pointer cannot change the word selection.
    armed = 0;
  } else if (armed) {
    if (pushed) {
      edit.cursor = index;
      edit.selection = -1;
    } else if (held) {
      // The first drag step anchors the selection at the pressed place.
      if (edit.selection < 0) edit.selection = edit.cursor;
      edit.cursor = index;
    }
  }
  return *this;
}

void TextLine::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  const GuiSkin *s = SkinOf(skin);
  if (!s) return;
  const GuiSkin::TextLine &look = s->textline;
  Rect r = rect_;
  r += ctx.offset;
  Bool enabled = ctx.enabled && !disabled_;
  const PanelImage *panel = enabled ? look.normal.get() : look.disabled.get();
  const Color &back = look.colors[enabled ? 0 : 2], &textColor = look.colors[enabled ? 1 : 3];
  Rect outer = r;
  // The panel may reach past the line, so visibility is judged by its extended rectangle.
  if (panel) panel->extendedRect(r, outer);
  if (!Cuts(outer, ctx.clip)) return;
  D.clip(&ctx.clip);
  if (panel) panel->draw(back, Color(), r);
  else if (back.a) r.draw(back);
  if (look.colors[4].a) r.draw(look.colors[4], false);

  if (const TextStyle *style = look.textStyle.get()) {
    Bool focused = GUI.keyboard == this && enabled;
    Bool showImage = emptyImage && look.image.is();
    if (text.is() || focused || hint.is() || showImage) {
      // The text's clip ends before the clear button, so long text does not run under it.
      Rect clip(r.min.x, r.min.y, r.min.x + clientWidth(), r.max.y);
      clip &= ctx.clip;
      D.clip(&clip);
      TextStyle ts(*style);
      ts.color = ColorMul(ts.color, textColor);
      ts.align = Vec2(1, 0);
      Flt size = r.h() * look.factor;
      ts.size = Vec2(size, size);
      Flt y = r.center().y;
      // The style gets a copy of the edit state, and just while the line is focused; otherwise no
      // cursor or selection is passed.
      TextEdit shown = edit;
      if (text.is() || focused) {
        ts.edit = focused ? &shown : nullptr;
        ts.drawLine(r.min.x + 0.16f * size + scroll, y, shownText()());
      } else {
        if (showImage) {
          const Image &img = *look.image;
          // The width follows the picture's proportions at the line's height; a picture of height
          // 0 is drawn square.
          Flt w = img.h() ? r.h() * img.w() / img.h() : r.h();
          img.draw(Rect(r.min.x, r.min.y, r.min.x + w, r.max.y));
        }
        // The hint may share the empty line with the picture. It starts at the margin regardless
        // of the scroll.
        if (hint.is()) {
          ts.size *= 0.85f;
          ts.color.a = Byte(ts.color.a * 96 / 256);
          ts.drawLine(r.min.x + 0.16f * size, y, hint());
        }
      }
      ts.edit = nullptr;
    }
  }
  // The clip is widened again first, as the button lies outside the text's part.
  D.clip(&ctx.clip);
  if (text.is()) clearButton.draw(ctx);
  if (showKeyboardFocus && GUI.keyboard == this && GUI.keyboardHighlightFunc) GUI.keyboardHighlightFunc(r, s);
}

Bool TextLine::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  f.putUInt(7);
  Byte b[3] = {showKeyboardFocus, emptyImage, edit.password};
  f.put(b, 3);
  f.put(&maxLength_, 4);
  f.putStr(hint);
  // A password stays out of the file.
  f.putStr(edit.password ? String() : text);
  f.put(&clearButton.visible, 1);
  PutRefName(f, skin);
  return f.ok;
}

Bool TextLine::load(File &f, const Char *path) {
  clear();
  // The button is set up before the record is read, since the record holds its visibility and the
  // rectangle places it.
  setupButton();
  if (GuiObj::load(f, path)) {
    UInt version = 0;
    f.getUInt(version);
    kind = GO_TEXTLINE;
    Bool known = true;
    switch (version) {
      case 0: case 1:
        f.get(&showKeyboardFocus, 1);
        SkipBytes(f, 8);
        // Versions 0 and 1 are the ones that store the scroll; the others start at 0.
        f.get(&scroll, 4);
        if (version == 0) text = f.getStr8Z();
        else text = f.getStrZ();
        break;
      case 2: case 3: case 4: case 5:
        f.get(&showKeyboardFocus, 1);
        SkipBytes(f, 8);
        f.get(&edit.password, 1);
        if (version >= 3) f.get(&maxLength_, 4);
        if (version == 5) {
          f.getStr(text);
          GetRefName(f, skin, path);
        } else {
          f.getStr32(text);
        }
        break;
      case 6: case 7: {
        // Version 6 has one more byte in front and otherwise the layout of version 7.
        if (version == 6) SkipBytes(f, 1);
        f.get(&showKeyboardFocus, 1);
        f.get(&emptyImage, 1);
        f.get(&edit.password, 1);
        f.get(&maxLength_, 4);
        f.getStr(hint);
        f.getStr(text);
        Byte shown = 0;
        f.get(&shown, 1);
        clearButton.visible = shown == 1;
        GetRefName(f, skin, path);
        break;
      }
      default: known = false;
    }
    if (known && f.ok) {
      if (maxLength_ < 0) maxLength_ = -1;
      // A scroll above zero would push the text's start inward from the left edge, against the
      // rule the other methods keep.
      if (scroll > 0) scroll = 0;
      GuiObj::rect(rect_);
      Flt h = rect_.h();
      // The button's rectangle is not in the record, so it is worked out from the loaded one.
      clearButton.rect(Rect(rect_.max.x - h, rect_.min.y, rect_.max.x, rect_.max.y));
      return true;
    }
  }
  clear();
  return false;
}
}  // namespace Ko
