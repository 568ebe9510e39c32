#pragma once
// The game's own controls, made in place of the toolkit's when a window loads its file with
// them: the skinned button, whose look comes from the element table by the key it was saved with
// and which pulses while the tutorial points at it; the HUD's open and close labels, which follow
// whether the tavern is open; and the window that lets the mouse through when its saved title
// starts with "%".
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui_objs.h"

class TulButton : public Ko::Button {
 public:
  Ko::CacheRef<Ko::Image> attentionImage;
  Ko::UID textStyle;  // of the label; zero: the default text drawing
  Ko::String key;     // the text the button was saved with
  Ko::Byte wrap = 1;
  Ko::Byte hasImages = 0;  // the key is in the element table
  enum : Ko::Int { NORMAL, LIT, ON, DISABLED };
  Ko::CacheRef<Ko::Image> images[4];
  Ko::Byte attention = 0;  // pulsing overlay, set by the tutorial pointer
  Ko::Byte alert = 0;      // the on image pulsing, while news wait behind a collapsed panel
  Ko::Flt pulse = 1;       // 0.5 to 1
  Ko::String scriptName;   // run by the next press under the mouse, then forgotten

  TulButton &clear() override;
  void update(const Ko::GuiContext &ctx) override;
  void draw(const Ko::GuiContext &ctx) override;
  Ko::Bool load(Ko::File &f, const Ko::Char *path) override;

 private:
  void clearTul();
  Ko::CacheRef<Ko::TextStyle> labelStyle_;
  Ko::Byte labelStyleTried_ = 0;
};

class VoskCustomText : public Ko::Text {
 public:
  Ko::Byte openLabel = 0, closeLabel = 0;
  Ko::String key;

  VoskCustomText &clear() override;
  Ko::GuiObj *test(const Ko::GuiContext &ctx, const Ko::Vec2 &pos, Ko::GuiObj *&mouseWheel) override;
  void draw(const Ko::GuiContext &ctx) override;
  Ko::Bool load(Ko::File &f, const Ko::Char *path) override;

 private:
  // The label's translated text and the style of the tavern's state.
  void refresh();
};

class VoskCustomWindow : public Ko::Window {
 public:
  Ko::Byte ignoreMouse = 0;
  Ko::String savedTitle;

  VoskCustomWindow &clear() override;
  Ko::GuiObj *test(const Ko::GuiContext &ctx, const Ko::Vec2 &pos, Ko::GuiObj *&mouseWheel) override;
  Ko::Bool load(Ko::File &f, const Ko::Char *path) override;
};

// While it lives, the object files loaded make their buttons TulButtons and, when asked, their
// texts and windows the HUD's classes; the classes registered before come back when it goes.
class GameControlClasses {
 public:
  explicit GameControlClasses(Ko::Bool hudClasses = false);
  ~GameControlClasses();
  GameControlClasses(const GameControlClasses &) = delete;
  GameControlClasses &operator=(const GameControlClasses &) = delete;

 private:
  Ko::GuiClass button_, text_, window_;
};
