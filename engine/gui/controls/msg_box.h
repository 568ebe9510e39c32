#pragma once
// Dialogs: a window with a wrapped message and a row of buttons laid out to a pleasant shape;
// and the message boxes the GUI manager makes from the requests of any thread, one "OK" button
// each, in front of every ordinary window, ending when they are hidden.
#include "engine/core/memb.h"
#include "engine/core/memptr.h"
#include "engine/core/string.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"

namespace Ko {
class Dialog : public Window {
 public:
  // The message: clicks on it fall through to the window.
  class Text2 : public Text {
   public:
    GuiObj *test(const GuiContext &, const Vec2 &, GuiObj *&) override { return nullptr; }
  };

  Text2 message;
  Memx<Button> buttonList;

  Dialog();
  ~Dialog() override;
  // The title (a bar only when it is not empty), the message in that style (none: the skin's)
  // and one button per text; then the layout.
  Dialog &set(const String &title, const String &text, MemPtr<String> buttonTexts, const TextStyle *style = nullptr);
  // Sizes the window about its parent's client origin and places the message and the buttons.
  Dialog &layout();

  Dialog &clear() override;
};

class MsgBox : public Dialog {
 public:
  // Hidden once: off its desktop, waiting for the GUI update to destroy it.
  Bool closed = false;

  GuiObj &hide() override;
  GuiObj &show() override;
};

// The message boxes, closed ones included until the next GUI update destroys them.
Int MsgBoxCount();
MsgBox *MsgBoxAt(Int i);
// What the GUI manager's hooks call: the box for a request, whether one is on screen, the
// destruction of the closed ones (between the queued callbacks and the requests of an update)
// and of all.
void MsgBoxCreate(const String &title, const String &text, const TextStyle *style);
Bool MsgBoxExists(const String &title, const String &text, const TextStyle *style);
void MsgBoxSweep();
void MsgBoxDelAll();
}  // namespace Ko
