#pragma once
// The one-line text field and the text editor it shares with the multi-line text box: typing,
// the editing keys, word steps, selection and the clipboard.
#include "engine/app/keyboard.h"
#include "engine/core/string.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/control_call.h"
#include "engine/gui/gui_obj.h"
#include "engine/gui/text_style.h"

namespace Ko {

// This frame's key events for a focused field; true when the text changed. With a maximum
// length, typing and pasting take only the room left once the selection is removed.
Bool EditText(String &text, TextEdit &edit, Bool multiLine, Int maxLength = -1);
// One key event; true when it was an editing key. A character that opens a surrogate pair is
// typed with `following`, the unit of the event after it, or not at all; the event carrying the
// pair's second half is then taken without typing anything.
Bool EditKey(String &text, TextEdit &edit, Bool multiLine, const KeyEvent &key, Bool &changed,
             Int maxLength = -1, UShort following = 0);

class TextLine : public GuiObj {
 public:
  CacheRef<GuiSkin> skin;
  Byte showKeyboardFocus = 1;
  Byte emptyImage = 0;
  String hint;
  Button clearButton;
  Byte armed = 1;  // a press may place the cursor or drag a selection
  Byte immediate = 0;
  Int maxLength_ = -1;
  Flt scroll = 0;
  String text;
  TextEdit edit;
  void *funcUser = nullptr;
  GuiCallback func_ = nullptr;

  ~TextLine() override;
  TextLine &create(const String &text = String());
  TextLine &setupButton();
  TextLine &func(GuiCallback func, void *user = nullptr, Bool immediate = false);
  TextLine &set(const String &text, Byte setMode = SET_DEFAULT);
  TextLine &clearText(Byte setMode = SET_DEFAULT) { return set(String(), setMode); }
  TextLine &maxLength(Int n);
  Int maxLength() const { return maxLength_; }
  TextLine &selectName();
  Flt clientWidth() const;
  // The skin's text-line style at the line's character size; null without one.
  const TextStyle *lineStyle(TextStyle &out) const;
  TextLine &scrollToCursor();
  // What the line shows: the mask of a password line, else the text.
  const String &shownText() const;
  // A pointer over the character boundary `index` this frame: a double-click selects the word
  // there until every pointer is released; otherwise a push places the cursor and a drag
  // selects from the old cursor.
  TextLine &pointerAt(Int index, Bool pushed, Bool held, Bool doubleClick);

  TextLine &clear() override;
  GuiObj &rect(const Rect &r) override;
  GuiObj &move(const Vec2 &delta) override;
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
  void selectAll() override;

 private:
  void clampEdit();
};
}  // namespace Ko
