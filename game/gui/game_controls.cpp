/*
 * Draws and drives the game's own button, label and window controls, and swaps them in for the
 * toolkit's while a window file loads. Each load first lets the base class read the saved data,
 * then looks at the saved text: a button finds its skin by it, a label its role, a window whether
 * it ignores the mouse. Afterwards the update, test and draw calls work from those stored results.
 * clear puts them back, base class first.
 */
#include "game/gui/game_controls.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_style.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/gui_element_images.h"
#include "game/script/script_records.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
Bool StartsWith(const String &text, const Char *start) {
  for (Int i = 0; start[i]; ++i)
    if (i >= text.length() || text[i] != start[i]) return false;
  return true;
}

void TakeImage(CacheRef<Image> &ref, const UID &id) {
  if (id.valid()) ref.set(id);
  else ref.clear();
}

// White at an alpha factor, rounded as colours are.
Color White(Flt alpha) {
  // Rounding and truncation differ by a step: 0.65 x 255 is 165.75, which gives 166 here and 165
  // in WhiteTruncated. Both clamp to 0..255 before the cast to Byte, which would wrap.
  Int a = Int(std::lround(alpha * 255));
  return Color(255, 255, 255, Byte(a < 0 ? 0 : a > 255 ? 255 : a));
}
// White at alpha = factor x 255, truncated.
Color WhiteTruncated(Flt factor) {
  Int a = Int(factor * 255);
  return Color(255, 255, 255, Byte(a < 0 ? 0 : a > 255 ? 255 : a));
}
const Color NoColourAdded(0, 0, 0, 0);
}  // namespace

// TulButton.
void TulButton::clearTul() {
  attentionImage.clear();
  textStyle = UID();
  key.clear();
  wrap = 1;
  hasImages = 0;
  for (CacheRef<Image> &i : images) i.clear();
  attention = alert = 0;
  pulse = 1;
  scriptName.clear();
  labelStyle_.clear();
  labelStyleTried_ = 0;
}

TulButton &TulButton::clear() {
  Button::clear();
  clearTul();
  return *this;
}

Bool TulButton::load(File &f, const Char *path) {
  if (!Button::load(f, path)) return false;
  // The key is copied before the text may be emptied: a text starting with # is a key alone and is
  // not drawn as a label, but the table is still searched by it.
  key = text;
  if (StartsWith(key, u"#")) text.clear();
  if (const GuiElementEntry *e = guiElementImages.find(key)) {
    hasImages = 1;
    TakeImage(images[NORMAL], e->normal);
    TakeImage(images[LIT], e->lit);
    TakeImage(images[ON], e->on);
    TakeImage(images[DISABLED], e->disabled);
    textStyle = e->textStyle;
    wrap = e->wrap;
  }
  attentionImage.set(AssetIds::Image::button_attention);
  return true;
}

void TulButton::update(const GuiContext &ctx) {
  if (GUI.mouseObject == this && Mouse.bp(MOUSE_LEFT)) {
    attention = 0;
    if (scriptName.is()) {
      Script *script = scenario.scripts.find(scriptName);
      // One lesson step a pointer: the name goes before the script runs, which may point again.
      scriptName.clear();
      if (script) script->run();
    }
  }
  pulse = Flt(std::sin(Time.appTime() * 15) * 0.25 + 0.75);
  // Button::update may turn the button on without a left press over it, so on is compared before
  // and after to end the attention then too.
  Byte was_on = on;
  Button::update(ctx);
  if (!was_on && on) attention = 0;
}

void TulButton::draw(const GuiContext &ctx) {
  if (!hasImages) {
    Button::draw(ctx);
    return;
  }
  if (!visible || !ctx.visible) return;
  D.clip(&ctx.clip);
  Rect r = rect_;
  r += ctx.offset;
  Bool enabled = ctx.enabled && !disabled_;
  // Each picture is tried in turn and a missing one falls through: a disabled button without a
  // disabled image gets the on image if it is on, otherwise the normal one, as the lit one needs
  // enabled.
  if (!enabled && images[DISABLED]) images[DISABLED]->draw(White(0.65f), NoColourAdded, r);
  else if (on && images[ON]) images[ON]->draw(White(1), NoColourAdded, r);
  else if (highlight != 0 && images[LIT] && enabled) images[LIT]->draw(WhiteTruncated(highlight), NoColourAdded, r);
  else if (images[NORMAL]) images[NORMAL]->draw(White(1), NoColourAdded, r);

  if (attention && attentionImage) attentionImage->draw(WhiteTruncated(pulse), NoColourAdded, r);
  if (alert && images[ON]) images[ON]->draw(WhiteTruncated(pulse), NoColourAdded, r);

  if (!text.is()) return;
  Rect label = r;
  label.min.x += 0.075f;
  label.max.x -= 0.075f;
  if (!labelStyleTried_) {
    // The flag is set before the lookup, so a style that cannot be had is asked for once and not
    // on each draw; clearTul allows another try.
    labelStyleTried_ = 1;
    if (TextStyle *s = TextStyles.acquire(textStyle)) {
      labelStyle_.set(s);
      // The reference from acquire is given back only once labelStyle_ has been set.
      TextStyles.releaseRef(s);
    }
  }
  if (labelStyle_) labelStyle_->drawWrapped(label, text(), wrap ? 2 : 0);
  else drawTextWrapped(label, text(), 0);
}

// VoskCustomText.
VoskCustomText &VoskCustomText::clear() {
  Text::clear();
  openLabel = closeLabel = 0;
  key.clear();
  return *this;
}

Bool VoskCustomText::load(File &f, const Char *path) {
  if (!Text::load(f, path)) return false;
  openLabel = closeLabel = 0;
  key = text;
  if (StartsWith(key, u"#Open")) {
    set(langTexts.get(String(u"gui.open"_tk), false));
    openLabel = 1;
  } else if (StartsWith(key, u"#Close")) {
    set(langTexts.get(String(u"gui.close"_tk), false));
    closeLabel = 1;
  }
  return true;
}

void VoskCustomText::refresh() {
  if (!openLabel && !closeLabel) return;
  Bool open = tavernState.tavernOpen != 0;
  set(langTexts.get(String(closeLabel ? u"gui.close"_tk : u"gui.open"_tk), false));
  if (closeLabel)
    textStyle.set(open ? AssetIds::TextStyle::label_close_tavernOpen : AssetIds::TextStyle::label_close_tavernClosed);
  else
    textStyle.set(open ? AssetIds::TextStyle::label_open_tavernOpen : AssetIds::TextStyle::label_open_tavernClosed);
}

GuiObj *VoskCustomText::test(const GuiContext &, const Vec2 &, GuiObj *&) {
  refresh();
  return nullptr;
}

void VoskCustomText::draw(const GuiContext &ctx) {
  refresh();
  Text::draw(ctx);
}

// VoskCustomWindow.
VoskCustomWindow &VoskCustomWindow::clear() {
  Window::clear();
  ignoreMouse = 0;
  savedTitle.clear();
  return *this;
}

Bool VoskCustomWindow::load(File &f, const Char *path) {
  ignoreMouse = 0;
  if (!Window::load(f, path)) return false;
  savedTitle = title;
  ignoreMouse = StartsWith(savedTitle, u"%");
  return true;
}

GuiObj *VoskCustomWindow::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) {
  // Window::test is not reached, so this call offers the mouse to nothing inside the window
  // either.
  if (ignoreMouse) return nullptr;
  return Window::test(ctx, pos, mouseWheel);
}

// GameControlClasses.
GameControlClasses::GameControlClasses(Bool hudClasses)
    : button_(GuiClassOf(GO_BUTTON)), text_(GuiClassOf(GO_TEXT)), window_(GuiClassOf(GO_WINDOW)) {
  // The classes in force were saved in the initialiser list, before this body replaces them, so
  // scopes may nest: the inner one gives back what the outer one set.
  GuiSetClass<TulButton>(GO_BUTTON);
  if (hudClasses) {
    GuiSetClass<VoskCustomText>(GO_TEXT);
    GuiSetClass<VoskCustomWindow>(GO_WINDOW);
  }
}

GameControlClasses::~GameControlClasses() {
  GuiSetClass(GO_BUTTON, button_);
  GuiSetClass(GO_TEXT, text_);
  GuiSetClass(GO_WINDOW, window_);
}
