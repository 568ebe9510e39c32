#pragma once
// How text looks and where it goes: the text style with its font, colours, shadow, size,
// alignment and spacing; the "TXDS" files of shared styles; measuring, wrapping and caret
// positions; the inline colour and shadow codes; and the drawing of lines and wrapped blocks with
// their caret and selection.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/gui/font.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace Ko {
class File;

// The caret and selection of an edited text, owned by the control being drawn.
struct TextEdit {
  Byte overwrite = 0;  // a block caret
  Byte password = 0;   // the text shows masked: no copy or cut
  Int cursor = -1;     // character indexes into the whole text; -1 none
  Int selection = -1;  // the other end of the selection

  Bool hasSelection() const { return selection >= 0 && selection != cursor; }
  // The editor's steps, with the text line: the selected characters (or the whole text when
  // nothing is selected) to the clipboard, or removed; combining marks skipped from pos.
  static void copy(const String &text, const TextEdit &edit);
  static void deleteSelection(String &text, TextEdit &edit);
  static Int skipMarksLeft(const String &text, Int pos);
  static Int skipMarksRight(const String &text, Int pos);
  // The two halves of a surrogate pair are one character to the editor: pos lies between them.
  static Bool insidePair(const String &text, Int pos);
  // The longest length up to n that keeps every pair whole.
  static Int wholeLength(const String &text, Int n) { return insidePair(text, n) ? n - 1 : n; }
};

// One inline code: the modes are 0 carried over, 1 set here, 2 restored by a closing code, 3 the
// style's own value.
struct TextCode {
  Byte shadowMode = 3, colorMode = 3, nocodeMode = 0;
  Byte shadow = 255;
  Color color = Color(255, 255, 255, 255);
  const Char *position = nullptr;  // the character it takes effect at
};
static_assert(sizeof(TextCode) == 16);

// One line of a split text; length -1 runs to the terminator.
struct TextSpan {
  const Char *start = nullptr;
  Int length = 0;
  Int offset = 0;  // index of start in the whole text
};

// Removes the codes of `source` into records beside the visible text; their positions point into
// `visible`, so they hold only while it is not changed.
void ParseTextCodes(const Char *source, String &visible, Memc<TextCode> &codes);
// The record in effect at a character: the first at it, else the last before it; null for none.
const TextCode *TextCodeAt(const TextCode *codes, Int count, const Char *at);
// Where a line that may hold `fit` characters ends in wrap mode 0..3.
Int TextWrapPoint(const Char *text, Int wrap, Int fit);

class TextStyle;
// A text with codes outside a text control.
struct CodedText {
  String text;
  Memc<TextCode> codes;
  CodedText &set(const Char *source);
  void draw(const TextStyle &style, const Rect &rect, Int wrap) const;
};

// Wrap modes: 0 line feeds only, 1 at spaces (long words overflow), 2 at spaces (long words
// cut), 3 at any character.
class TextStyle {
 public:
  Byte spacingMode = 2;  // 0 fixed cells, 1 advances plus spacing, 2 with pair spacing
  Byte pixelAlign = 1;
  Byte shadow = 255;
  Byte shade = 230;
  Color color = Color(255, 255, 255, 255);
  Color selectionColor = Color(51, 153, 255, 64);
  Vec2 align = Vec2(0, 0);  // x 1 extends right, -1 left; y 1 up, -1 down; 0 centred
  Vec2 size = Vec2(0.08f, 0.08f);
  Flt spacing = 0.06f;      // in units of size x
  Flt lineSpacing = 1;      // in units of size y
  TextEdit *edit = nullptr; // not owned
  CacheRef<Font> font;

  // The default skin's style, else the built-in values.
  TextStyle();
  TextStyle(const TextStyle &src) { *this = src; }
  TextStyle &operator=(const TextStyle &src);
  // Variant 0 the default skin's style, 1 its style for texts; else the built-in values.
  TextStyle &reset(Int variant = 0);

  // "TXDS"; the font is found relative to `folder`. A failure resets (variant 0).
  Bool load(File &f, const Char *folder);
  Bool load(const String &path);

  // Its own font, else the default skin's.
  Font *usedFont() const;
  Flt lineHeight() const { return lineSpacing * size.y; }

  Flt textWidth(const String &text, Int limit = -1) const { return textWidth(text(), limit); }
  Flt textWidth(const Char *text, Int limit = -1) const;
  Flt textWidth(const Char8 *text, Int limit = -1) const;
  // UTF-16 units from the start whose drawing fits in width.
  Int textPos(const Char *text, Flt width, Bool round) const;
  void split(const Char *text, Flt width, Int wrap, Memc<TextSpan> &spans) const;
  Int lineCount(const Char *text, Flt width, Int wrap, Flt *maxWidth = nullptr) const;
  // The caret offset of a character: x from the line start, y down from the first line.
  Vec2 textSize(const Char *text, Int index, Flt width, Int wrap) const;
  // The character at a point, y below the first line's top.
  Int textIndex(const Char *text, Flt x, Flt y, Bool round, Flt width, Int wrap, Bool &past) const;
  Flt textTop(Flt y) const;

  // The colours of a record (the style's own without one) to the batch and the font constants.
  void setColors(const TextCode *code) const;
  void drawLine(Flt x, Flt y, const Char *text, Int count = -1, const TextCode *codes = nullptr, Int codeCount = 0,
                Int offset = 0) const;
  // 8-bit text, through the font's 8-bit character table.
  void drawLine(Flt x, Flt y, const Char8 *text, Int count = -1, const TextCode *codes = nullptr, Int codeCount = 0,
                Int offset = 0) const;
  void drawLines(const Rect &rect, const TextSpan *spans, Int spanCount, const TextCode *codes = nullptr,
                 Int codeCount = 0) const;
  void drawWrapped(const Rect &rect, const Char *text, Int wrap, const TextCode *codes = nullptr,
                   Int codeCount = 0) const;
  void drawText(Flt x, Flt y, const Char *text) const { drawLine(x, y, text); }
  void drawText(Flt x, Flt y, const Char8 *text) const { drawLine(x, y, text); }
  // The lines of drawLines that can meet the clip, for spanCount lines in rect; false for none.
  Bool visibleLines(const Rect &rect, Int spanCount, Int &first, Int &last) const;

 private:
  void copyParams(const TextStyle &src);
  template <typename C>
  void drawChars(Flt x, Flt y, const C *text, Int count, const TextCode *codes, Int codeCount, Int offset) const;
};

// With the default skin's text style; nothing without one.
void drawText(Flt x, Flt y, const Char *text);
void drawTextWrapped(const Rect &rect, const Char *text, Int wrap);

extern Cache<TextStyle> TextStyles;
template <> Cache<TextStyle> &CacheOf<TextStyle>();

// Frees the line list wrapped drawing splits into (the GUI's release does).
void TextSpansDel();

// The renderer draws a frame now (its stage callback is set): text blends for that target.
Bool RendererInsideFrame();
}  // namespace Ko
