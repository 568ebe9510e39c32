#pragma once
// The passive controls: a label showing a text with inline colour and shadow codes, and a
// picture showing one image with colours, a blend mode and an outline.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/gui/gui_obj.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/text_style.h"

namespace Ko {

class Text : public GuiObj {
 public:
  CacheRef<TextStyle> textStyle;  // none: the skin's text style
  CacheRef<GuiSkin> skin;
  Byte wrapMode = 0;
  String text;
  Memc<TextCode> codes;

  ~Text() override;
  Text &create(const String &text = String());
  // Plain text; nothing on an object never created or loaded.
  Text &set(const String &text);
  // A text holding inline codes; nothing on an object never created or loaded.
  Text &code(const String &source);
  // A visible text and codes whose positions point into it.
  Text &setCoded(const String &visible, const Memc<TextCode> &codes);

  // Its own style, else its skin's text style; null without either.
  const TextStyle *style() const;

  Text &clear() override;
  void draw(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
};

class GuiImage : public GuiObj {
 public:
  Byte keepAspect = 0;
  Byte blendMode = 1;
  Color frameColor;
  Color color = Color(255, 255, 255, 255);
  Color colorAdd;
  CacheRef<Image> image;

  ~GuiImage() override;
  GuiImage &create(Image *image = nullptr);
  GuiImage &setImage(Image *img) {
    image.set(img);
    return *this;
  }

  GuiImage &clear() override;
  void draw(const GuiContext &ctx) override;
  Bool save(File &f) const override;
  Bool load(File &f, const Char *path) override;
};
}  // namespace Ko
